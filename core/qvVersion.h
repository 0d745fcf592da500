// qvVersion.h — the program's name and version as the windows show them.
#pragma once
#include <QString>

namespace qv {

// "Formalia - Galenia": the application title.
QString qvTituloAplicacion();

// "3.0.0.1".
QString qvVersionPrograma();

}  // namespace qv
