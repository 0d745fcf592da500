// qvRelojArena.h — the hourglass pointer while a long step runs.
#pragma once

namespace qv {

// Shows the hourglass while it lives and restores the previous pointer on every way out. Without
// a graphical application (command-line tools, tests without a screen) it does nothing.
class TqvRelojArena {
 public:
  TqvRelojArena();
  ~TqvRelojArena();
  TqvRelojArena(const TqvRelojArena&) = delete;
  TqvRelojArena& operator=(const TqvRelojArena&) = delete;

 private:
  bool activo_;
};

}  // namespace qv
