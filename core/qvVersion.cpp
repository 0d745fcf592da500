/*
 * Returns the application title and program version as fixed strings.
 */
#include "core/qvVersion.h"

namespace qv {

QString qvTituloAplicacion() { return QStringLiteral("Formalia - Galenia"); }

QString qvVersionPrograma() { return QStringLiteral("3.0.0.1"); }

}  // namespace qv
