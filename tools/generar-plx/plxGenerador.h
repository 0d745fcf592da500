// plxGenerador.h — turns the source table of a sheet into its definition file: each row is
// expanded into items of the item model and the file is written by the framework's writer.
#pragma once
#include "tools/generar-plx/plxFuente.h"

#include <QByteArray>

namespace plx {

// The bytes of the definition file (Windows-1252, CR LF) that the framework writes for the
// sheet. EplxFuente naming the source line of a row that cannot be expanded, or of a text with a
// character that Windows-1252 lacks.
QByteArray plxGenerarArchivo(const TFuenteFicha& fuente);

}  // namespace plx
