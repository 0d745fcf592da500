// bench_schema — creates 50 presentation databases one after another, as the client's "new
// presentation" does, and lists them with the union over every presentation that the main window
// runs. Prints the time of each creation and of the listing; the goal is under half a second each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/schema/BasesPrueba.h"

namespace {

using Reloj = std::chrono::steady_clock;

double milisegundos(Reloj::time_point desde) {
  return std::chrono::duration<double, std::milli>(Reloj::now() - desde).count();
}

}  // namespace

int main() {
  constexpr int kBases = 50;
  std::vector<double> tiempos;
  std::string listado;
  for (int i = 1; i <= kBases; ++i) {
    const auto alias = "USR_32_Medida" + std::to_string(i);
    const auto inicio = Reloj::now();
    const auto esquema = prueba::crearBase(alias);
    tiempos.push_back(milisegundos(inicio));
    std::printf("creación %2d: %8.1f ms\n", i, tiempos.back());
    prueba::enBase(esquema,
                   "INSERT INTO UnidadesAcademicas (idUnidadesAcademicas, UnidadAcademica)"
                   " VALUES (1, 'Unidad " +
                       std::to_string(i) + "')");
    listado +=
        std::string(listado.empty() ? "" : "\nUNION ALL\n") + prueba::listadoUnidad(alias, esquema);
  }
  const auto inicio = Reloj::now();
  const auto filas = prueba::consultar(listado);
  const double listar = milisegundos(inicio);
  double suma = 0;
  for (double t : tiempos) suma += t;
  std::printf("creación: media %.1f ms, máxima %.1f ms\n", suma / kBases,
              *std::max_element(tiempos.begin(), tiempos.end()));
  std::printf("listado de %zu presentaciones: %.1f ms\n", filas.size(), listar);
  return filas.size() == kBases ? 0 : 1;
}
