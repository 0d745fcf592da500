// plxCarpeta.h — the source folder of the questionnaire: its sheets' sources and shared sets, and
// the definition files they give.
#pragma once
#include "tools/generar-plx/plxGenerador.h"

#include <QString>
#include <QStringList>

namespace plx {

// The shared sets of every sheet.
inline constexpr char kComunes[] = "Comunes.md";

// The source files of the sheets in the folder ("*.md" but kComunes), by name.
QStringList plxFuentesDeCarpeta(const QString& carpeta);

// The definition file of one source of the folder (with the folder's shared sets).
QByteArray plxGenerarDeCarpeta(const QString& carpeta, const QString& fuente);

// Writes "<Hoja>.plx" into destino for every source; a file whose bytes are already those is left
// untouched. EplxFuente for a source that cannot be expanded, qv::EInOutError for a file that
// cannot be read or written.
void plxGenerarCarpeta(const QString& carpeta, const QString& destino);

}  // namespace plx
