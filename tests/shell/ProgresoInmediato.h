// ProgresoInmediato.h — transfer windows that close as soon as their operation ends, for the
// tests that run many transfers; the program's wait comes back when the object goes.
#pragma once
#include <utility>

#include "shell/FfrmProgreso.h"

namespace prueba {

class ProgresoInmediato {
 public:
  ProgresoInmediato() : antes_(std::exchange(TfrmProgreso::EsperaCierreMs, 0)) {}
  ~ProgresoInmediato() { TfrmProgreso::EsperaCierreMs = antes_; }
  ProgresoInmediato(const ProgresoInmediato&) = delete;
  ProgresoInmediato& operator=(const ProgresoInmediato&) = delete;

 private:
  int antes_;
};

}  // namespace prueba
