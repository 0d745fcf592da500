// plxRevisionDatos.h — the checks of a questionnaire definition file against the data modules of
// an open presentation: every source resolves through the module list, every named field exists,
// every editable control writes a field its data set saves, with a type the control can edit, and
// the sheet's table list holds the dialogs' and the builder's sources. Each fault names the file,
// the 1-based line and the attribute.
#pragma once
#include <QString>
#include <QStringList>

#include "framework/plxDBFunciones.h"

namespace plx {

// The faults of the file at the path, read by the framework against the modules in list order;
// fuente is the builder's data source of a multi-record sheet (empty for one record).
QStringList plxRevisarDatos(const QString& ruta, const TListaModulos& modulos,
                            const QString& fuente = {});

}  // namespace plx
