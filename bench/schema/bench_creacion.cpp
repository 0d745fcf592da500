// bench_creacion — times the creation of a presentation's temporary database as the client makes
// it (a signed-in session adds a "TMP_32_…" alias, its path read back in the same request) against
// one plain SQL script that lays out the same schema from the model's files and gives it the same
// rights, sent as one request on a bare libpq connection kept across rounds (as the client keeps
// its session's).
// Rounds alternate (ours, the script, ours, ...). Before each of ours the spares are replenished
// as veld serve does in the background between two requests (not timed); the creation with no
// spare ready, the layout the server falls back on, is timed too. Prints each side's median with
// its spread, the ratios of the medians, and the round trips of one creation on each side.
#include <QString>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ConexionPQ.h"
#include "bench/Rondas.h"
#include "bench/e2e/Repeticion.h"
#include "core/qvFunciones.h"
#include "platform/nx/nxErrores.h"
#include "tests/platform/nx/ClientePrueba.h"

namespace {

std::string leer(const std::string& archivo) {
  std::ifstream in(archivo, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The plain script: the model's files in name order inside one transaction, as the owner, with
// the new schema as search path, and the rights the server grants a new database.
std::string guionPlano(const std::string& propietario, const std::string& esquema) {
  std::string guion = "BEGIN;\nSET LOCAL ROLE " + propietario + ";\nCREATE SCHEMA " + esquema +
                      ";\nSET LOCAL search_path = " + esquema + ";\n";
  for (const char* archivo : {"500-tablas.sql", "510-vinculos.sql", "520-puntos.sql",
                              "530-rutinas.sql", "540-vinculos.sql", "550-duracion.sql"})
    guion += leer(std::string(VELD_FUENTE) + "/schema/presentacion/" + archivo) + "\n";
  return guion + "SET LOCAL search_path = pg_catalog;\nSELECT veld.otorgar_derechos('" + esquema +
         "', 'presentacion');\nCOMMIT;\n";
}

void correr(const std::string& orden) {
  if (std::system(orden.c_str()) != 0) {
    std::fprintf(stderr, "falló: %s\n", orden.c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int rondas = bch::rondasPedidas(argc, argv, 7, "uso: bench_creacion [--rondas N]");
  auto& s = prueba::servidorCompartido();
  s.grupo("Medida", "IniciarClientes");
  const auto usuario = s.usuario("medida", "clave-medida", "Medida");
  ClientePrueba cliente(usuario, "clave-medida");
  cliente.sesion.Open();
  const auto crear = [&] {
    const QString nombre = qv::qvNombreEsquemaTemporal();
    cliente.sesion.AddAlias(nombre, QStringLiteral("a"));
  };
  const std::string veld = std::string(VELD_PROGRAMA) + " --base " + s.base() + " --puerto " +
                           std::to_string(s.puerto());
  const auto reponer = [&] { correr(veld + " reponer --reservas 1 >/dev/null"); };
  bch::ConexionPQ par("host=/var/run/postgresql user=postgres port=" + std::to_string(s.puerto()) +
                      " dbname=" + s.base() + prueba::cifradoLocal());

  std::vector<double> nuestra, sinReserva, plana;
  long long viajesPar = 0;
  for (int i = 0; i < rondas; ++i) {
    reponer();
    nuestra.push_back(bch::segundos(crear));
    const std::string guion = guionPlano(s.base() + "_propietario", "plano_" + std::to_string(i));
    const long long antes = par.viajes();
    plana.push_back(bch::segundos([&] { par.texto(guion); }));
    viajesPar = par.viajes() - antes;
    sinReserva.push_back(bch::segundos(crear));
    std::printf("ronda %d: cliente %.3f s, SQL plano %.3f s, cliente sin reserva %.3f s\n", i + 1,
                nuestra.back(), plana.back(), sinReserva.back());
  }
  reponer();
  const bch::Tiempos registrados = bch::tiemposRegistrados(bch::registrar(crear));
  const auto a = bch::resumir(nuestra), b = bch::resumir(plana), c = bch::resumir(sinReserva);
  bch::imprimirLados("cliente", a, "SQL plano", b, 0);
  std::printf("sin reserva contra el SQL plano:\n");
  bch::imprimirLados("sin reserva", c, "SQL plano", b, 0);
  bch::imprimirViajes(registrados.viajes, viajesPar, registrados.conexiones, 1);
  return 0;
}
