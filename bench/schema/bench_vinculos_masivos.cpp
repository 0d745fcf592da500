// Unpacks a presentation whose Convenios holds a million rows of one academic unit (every row
// shares the value of its link column idUnidadesAcademicas), against the same unpack into a
// target whose Convenios has no link indexes, in alternating rounds. Both sides take the same
// archive through the transfer table into a new database laid out from the model's files; only
// the unpack is timed. Needs the running server (scripts/server start); makes and drops its own
// scratch database.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/Rondas.h"
#include "bench/ServidorMedida.h"
#include "bench/SesionMedida.h"
#include "platform/nx/nxDatabase.h"
#include "platform/nx/nxEmpaquetado.h"
#include "platform/nx/nxSesion.h"
#include "tests/support/ServidorPrueba.h"

namespace {

constexpr const char* kUso =
    "uso: bench_vinculos_masivos [--rondas N] [--filas F]\n"
    "Desempaqueta F filas de Convenios (1.000.000 por omisión) que comparten su unidad "
    "académica, frente a la misma tabla sin sus índices de vínculo, en N rondas alternadas (5 "
    "por omisión).";

int filasPedidas(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (!std::strcmp(argv[i], "--filas")) return std::max(1, std::atoi(argv[i + 1]));
  return 1000000;
}

}  // namespace

int main(int argc, char** argv) {
  const int rondas = bch::rondasPedidas(argc, argv, 5, kUso);
  const int filas = filasPedidas(argc, argv);
  prueba::ServidorPrueba servidor;
  bch::SesionMedida medida(servidor, "vinculos");
  TnxSession& sesion = medida.sesion;

  const QString origen = "USR_32_Vinculos", destino = "USR_32_Vinculos desempaquetados";
  const auto comoPropietario = [&](const QString& alias, const std::string& sql) {
    return medida.comoPropietario(alias, sql);
  };
  sesion.AddAlias(origen, "a");
  comoPropietario(origen,
                  "INSERT INTO UnidadesAcademicas (idUnidadesAcademicas, UnidadAcademica) "
                  "VALUES (1, 'Unidad');\n"
                  "INSERT INTO Convenios (idUnidadesAcademicas, Convenio, FechaInicio) "
                  "SELECT 1, 'Convenio ' || g, date '2020-01-01' + g % 1000 "
                  "FROM generate_series(1, " +
                      std::to_string(filas) + ") g");
  sesion.ModifyAlias(origen, nxMsjCompactarEsquema, sesion.UserName);
  const QByteArray archivo =
      *nxTomarTransferencia(sesion, nxTipoTransferencia::Comprimido, sesion.UserName);
  const auto indices = comoPropietario(
      origen,
      "SELECT string_agg(quote_ident(indexname), ', ') FROM pg_indexes WHERE schemaname = "
      "current_schema() AND tablename = 'convenios' AND indexdef NOT LIKE 'CREATE UNIQUE%'");
  const std::string vinculos = indices.at(0).at(0).value_or("");

  // The unpack into a new target, which `preparar` readies first, untimed.
  bch::CuentaNuestra viajes;
  const auto desempaquetar = [&](const std::function<void()>& preparar) {
    medida.enviar(archivo);
    sesion.AddAlias(destino, "s");
    preparar();
    const bch::CuentaNuestra antes;
    const double t = bch::segundos(
        [&] { sesion.ModifyAlias(destino, nxMsjDescompactarEsquema, sesion.UserName); });
    viajes = antes.desde();
    sesion.DeleteAlias(destino);
    return t;
  };
  std::vector<double> nuestro, par;
  bch::CuentaNuestra viajesNuestros;
  for (int ronda = 0; ronda < rondas; ++ronda) {
    nuestro.push_back(desempaquetar([] {}));
    viajesNuestros = viajes;
    par.push_back(desempaquetar([&] { comoPropietario(destino, "DROP INDEX " + vinculos); }));
  }

  std::printf(
      "%d filas de Convenios con un mismo vínculo (índices de vínculo: %s), %d rondas "
      "alternadas; archivo de %lld bytes\n",
      filas, vinculos.c_str(), rondas, static_cast<long long>(archivo.size()));
  bch::imprimir("vínculos", bch::resumir(nuestro));
  bch::imprimir("sin ellos", bch::resumir(par));
  bch::imprimirRazon(bch::resumir(nuestro), bch::resumir(par), 1.2);
  bch::imprimirViajes(viajesNuestros.viajes, viajes.viajes, int(viajesNuestros.conexiones),
                      int(viajes.conexiones));
  sesion.DeleteAlias(origen);
  return 0;
}
