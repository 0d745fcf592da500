// bench_schema — creates presentation databases one after another (50 unless told), as the
// client's "new presentation" does, and lists them with the union over every presentation that the
// main window runs. The measure has no peer: it prints the median and spread of the creations and
// the time of the listing, against the goal of under half a second each.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/Rondas.h"
#include "tests/schema/BasesPrueba.h"

int main(int argc, char** argv) {
  const int bases = bch::rondasPedidas(argc, argv, 50, "uso: bench_schema [--rondas BASES]");
  std::vector<double> tiempos;
  std::string listado;
  for (int i = 1; i <= bases; ++i) {
    const auto alias = "USR_32_Medida" + std::to_string(i);
    std::string esquema;
    tiempos.push_back(bch::segundos([&] { esquema = prueba::crearBase(alias); }));
    std::printf("creación %2d: %8.1f ms\n", i, tiempos.back() * 1000);
    prueba::enBase(esquema,
                   "INSERT INTO UnidadesAcademicas (idUnidadesAcademicas, UnidadAcademica)"
                   " VALUES (1, 'Unidad " +
                       std::to_string(i) + "')");
    listado +=
        std::string(listado.empty() ? "" : "\nUNION ALL\n") + prueba::listadoUnidad(alias, esquema);
  }
  prueba::Filas filas;
  const double listar = bch::segundos([&] { filas = prueba::consultar(listado); });
  bch::imprimir("creación", bch::resumir(tiempos));
  std::printf("listado de %zu presentaciones: %.1f ms (meta < 500 ms cada una)\n", filas.size(),
              listar * 1000);
  return filas.size() == size_t(bases) ? 0 : 1;
}
