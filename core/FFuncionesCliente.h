// FFuncionesCliente.h — the audit log "UsuarioLog.txt" in "Registro": one line per user action,
// cut to a configured number of lines.
#pragma once
#include <QString>

namespace qv {

// Creates "Registro" and empties the line buffer (start-up).
void qvIniciarRegistroUsuario();

// The line cap of the audit log: 100 until the main window applies the setting.
int LineasLogUsuario();
void FijarLineasLogUsuario(int lineas);

// Writes one audit line for the user to "Registro/UsuarioLog.txt".
void RegistrarAccionUsuario(const QString& usuario, const QString& texto, bool separador = false);

// Cuts the file's lines to the cap, appends "date time - Usuario user - text." when the text is
// not empty and a line of 73 "-" when asked, and saves. A call made while a write is in progress
// is dropped; a file that cannot be read skips the write; a failed save leaves the file as it was,
// is logged, and is told to the user once per run.
void RegistrarLineaLog(const QString& texto, const QString& usuario, const QString& archivo,
                       bool separador);

}  // namespace qv
