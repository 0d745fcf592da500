// Rondas.h — what every benchmark measures its alternating rounds with.
#pragma once
#include <QElapsedTimer>
#include <sys/resource.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The processor seconds the work took from this process, all its threads counted, and from the
// child processes it waited for (a tool it ran): each side's own processor time, whatever the
// number of threads it worked on.
struct Procesador {
  double propio = 0, hijos = 0;
};

inline Procesador procesadorDe(const std::function<void()>& trabajo) {
  const auto uso = [](int quien) {
    rusage u{};
    getrusage(quien, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  };
  const double propio = uso(RUSAGE_SELF), hijos = uso(RUSAGE_CHILDREN);
  trabajo();
  return {uso(RUSAGE_SELF) - propio, uso(RUSAGE_CHILDREN) - hijos};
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

// The value the command line gives after the option `nombre`, or nullptr.
inline const char* opcionPedida(int argc, char** argv, const char* nombre) {
  for (int i = 1; i + 1 < argc; ++i)
    if (!std::strcmp(argv[i], nombre)) return argv[i + 1];
  return nullptr;
}

// The rounds the command line asks for with --rondas N (at least one), else `porOmision`; --help
// prints the usage line and ends the program. Every benchmark starts with it, so it also picks the
// offscreen platform unless the environment names another: no benchmark needs a desktop.
inline int rondasPedidas(int argc, char** argv, int porOmision, const char* uso) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "--help")) {
      std::printf("%s\n", uso);
      std::exit(0);
    }
  const char* rondas = opcionPedida(argc, argv, "--rondas");
  return rondas ? std::max(1, std::atoi(rondas)) : porOmision;
}

// The ratio of our median to the peer's, with its goal (0: the measure has none).
inline void imprimirRazon(const Resumen& nuestro, const Resumen& par, double meta) {
  if (meta > 0)
    std::printf("razón %.2f (meta <= %.1f)\n", nuestro.mediana / par.mediana, meta);
  else
    std::printf("razón %.2f (sin meta)\n", nuestro.mediana / par.mediana);
}

// Both sides' lines and the ratio of their medians, with its goal (0: none).
inline void imprimirLados(const char* nuestro, const Resumen& a, const char* par, const Resumen& b,
                          double meta) {
  imprimir(nuestro, a);
  imprimir(par, b);
  imprimirRazon(a, b, meta);
}

// The round trips each side made after its connections were opened (each wait for an answer; a
// pipeline's sync counts one), and the connections each opened, counted apart.
inline void imprimirViajes(long long nuestros, long long par, int conexionesNuestras,
                           int conexionesPar) {
  std::printf("viajes tras conectar: nuestro %lld, par %lld (conexiones: nuestro %d, par %d)\n",
              nuestros, par, conexionesNuestras, conexionesPar);
}

}  // namespace bch
