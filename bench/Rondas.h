// Rondas.h — what every benchmark measures its alternating rounds with.
#pragma once
#include <QElapsedTimer>
#include <algorithm>
#include <ctime>
#include <cstdio>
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

// The processor seconds this thread spent on the work: unlike the wall clock, it leaves out the
// time other programs of a busy machine took the processor.
inline double segundosDeProceso(const std::function<void()>& trabajo) {
  const auto ahora = [] {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
  };
  const double inicio = ahora();
  trabajo();
  return ahora() - inicio;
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

// One line of a side's figures in milliseconds: median, and spread from the fastest to the slowest.
inline void imprimir(const char* nombre, const Resumen& medida) {
  std::printf("%-10s median %8.1f ms  spread %6.1f ms (%.1f to %.1f)\n", nombre,
              medida.mediana * 1000, (medida.maximo - medida.minimo) * 1000, medida.minimo * 1000,
              medida.maximo * 1000);
}

}  // namespace bch
