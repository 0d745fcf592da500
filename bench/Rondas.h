// Rondas.h — what every benchmark measures its alternating rounds with.
#pragma once
#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <vector>

namespace bch {

// Wall-clock seconds the work took.
inline double segundos(const std::function<void()>& trabajo) {
  QElapsedTimer reloj;
  reloj.start();
  trabajo();
  return double(reloj.nsecsElapsed()) / 1e9;
}

// The median (of an even count, the mean of the middle two) and the spread of a side's rounds.
struct Resumen {
  double mediana, minimo, maximo;
};

inline Resumen resumir(std::vector<double> tiempos) {
  std::sort(tiempos.begin(), tiempos.end());
  const size_t n = tiempos.size();
  const double mediana = n % 2 ? tiempos[n / 2] : (tiempos[n / 2 - 1] + tiempos[n / 2]) / 2;
  return {mediana, tiempos.front(), tiempos.back()};
}

}  // namespace bch
