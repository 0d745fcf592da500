// Esperar.h — a wait on a state: the event loop runs in short steps until the condition holds or
// the bound passes.
#pragma once
#include <QDeadlineTimer>
#include <QTest>
#include <functional>

namespace prueba {

// Whether the condition came to hold within limiteMs.
inline bool esperarQue(const std::function<bool()>& condicion, int limiteMs = 60000) {
  const QDeadlineTimer limite(limiteMs);
  while (!condicion()) {
    if (limite.hasExpired()) return false;
    QTest::qWait(20);
  }
  return true;
}

}  // namespace prueba
