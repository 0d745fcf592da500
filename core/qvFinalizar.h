// qvFinalizar.h — the one way to end the program on request: before the message loop the
// start-up sees the request at its checkpoints and leaves by its ordinary path; in the loop the
// main window closes without its question and the loop ends. Either way any open dialog ends.
#pragma once

class QWidget;

namespace qv {

// Records the request and ends every open dialog (cancelled, without its own checks); in the
// message loop it then closes the main window, whose exit question the request skips, and ends
// the loop.
void qvFinalizarAplicacion();
// True once the end was requested.
bool qvFinalizacionSolicitada();

// The start-up's side: a new run starts without a request...
void qvIniciarFinalizacion();
// ...and hands over the main window while the message loop runs (nullptr when it ends).
void qvFijarVentanaBucle(QWidget* principal);

}  // namespace qv
