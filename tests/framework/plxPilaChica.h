// plxPilaChica.h — runs work on a thread with a small stack: work whose stack grows with its
// input (recursion over nesting or chains) overflows it and ends the test program.
#pragma once
#include <QThread>
#include <functional>
#include <memory>

namespace plx {

inline void EnPilaChica(const std::function<void()>& trabajo) {
  const std::unique_ptr<QThread> hilo(QThread::create(trabajo));
  hilo->setStackSize(128 * 1024);
  hilo->start();
  hilo->wait();
}

}  // namespace plx
