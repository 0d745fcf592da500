// plxCursor.h — the hourglass while the framework works. The window layer installs the routine
// that shows it; without one nothing is shown.
#pragma once
#include <functional>

namespace plx {

// Called with true when a wait begins and with false when the last one ends.
void plxFijarCursorEspera(std::function<void(bool ocupado)> mostrar);

// Shows the hourglass for its lifetime; nested guards show it once.
class TCursorEspera {
 public:
  TCursorEspera();
  ~TCursorEspera();
  TCursorEspera(const TCursorEspera&) = delete;
  TCursorEspera& operator=(const TCursorEspera&) = delete;
};

}  // namespace plx
