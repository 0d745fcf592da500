// qvArranque.h — the program's start-up wired to its windows (splash, first use, release notes,
// login, main window) and the hooks through which the session module, the error dialogs and the
// module list reach them. The program, its display check and its start-up benchmark all run
// through here.
#pragma once
#include <QStringList>

namespace qv {
class TqvInicio;
}

// Fills the hooks of the session module, the error dialogs and the module list with the shell's
// windows.
void qvConectarVentanas();
// The start-up with the program's windows; the windows and the session module are freed before
// the core's clean-up.
qv::TqvInicio qvInicioPrograma();
// Prepares the application (names, translations, fonts, hooks) and runs the program with its
// command line; returns the exit code.
int qvEjecutarPrograma(const QStringList& argumentos);
