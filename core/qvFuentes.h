// qvFuentes.h — makes the fonts the windows ask for by name ("Tahoma") known to the program.
#pragma once

namespace qv {

// Registers the installed Tahoma files with the application (once; needs the application
// object). "Times New Roman" and "Courier New" reach their metric-compatible fonts through the
// system's font aliases.
void qvRegistrarFuentes();

}  // namespace qv
