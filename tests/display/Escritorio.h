// Escritorio.h — what a window looks like on a desktop with a window manager (the virtual one of
// scripts/escritorio): whether the manager runs, which window it made active, and whether the
// screen shows a window as the window itself draws it (nothing of another window over it).
#pragma once
#include <QString>

class QWidget;

namespace prueba {

// Whether an EWMH window manager runs: the root window names its check window
// (_NET_SUPPORTING_WM_CHECK).
bool AdministradorListo();

// The window the manager made active (_NET_ACTIVE_WINDOW of the root window); 0 when none.
quint64 VentanaActiva();

// Empty when the screen, grabbed from the root window over the window's rectangle, equals the
// window's own rendering, the manager shows the window's own caption and made it the active
// window; else what differs.
QString DiferenciaEnPantalla(QWidget& ventana);

// Waits, serving events, until DiferenciaEnPantalla is empty or limiteMs pass (the window manager
// must be running first); returns the last difference seen, empty when it matched.
QString EsperarEnPantalla(QWidget& ventana, int limiteMs = 15000);

}  // namespace prueba
