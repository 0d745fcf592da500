// plxGlifos.h — the small pictures the view's buttons and dialogs carry, looked up by name.
#pragma once
#include <QIcon>
#include <QString>

namespace plx {

// The picture named "AGREGAR", "MODIFICAR", "ELIMINAR", "AYUDARAPIDA", "VISUALIZAR", "PRIMERO",
// "ANTERIOR", "SIGUIENTE", "ULTIMO", "RZCOMMON_OK" or "RZCOMMON_CANCEL"; an empty icon for any
// other name.
QIcon plxGlifo(const QString& nombre);

}  // namespace plx
