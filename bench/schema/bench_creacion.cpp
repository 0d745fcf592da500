// bench_creacion — times the creation of a presentation's temporary database as the client makes
// it (a signed-in session adds a "TMP_32_…" alias and reads its path back) against psql running
// one plain SQL script that lays out the same schema from the model's files and gives it the same
// rights. Rounds alternate (ours, psql, ours, ...). Before each of ours the spares are replenished
// as veld serve does in the background between two requests (not timed); the creation with no
// spare ready, the layout the server falls back on, is timed too. Prints each side's median with
// its spread (lowest to highest) and the ratio of the medians.
#include <QString>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/Rondas.h"
#include "core/qvFunciones.h"
#include "platform/nx/nxErrores.h"
#include "tests/platform/nx/ClientePrueba.h"

namespace {

constexpr int kRondas = 7;

std::string leer(const std::string& archivo) {
  std::ifstream in(archivo, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The plain script: the model's files in name order inside one transaction, as the owner, with
// the new schema as search path, and the rights the server grants a new database.
std::string guionPlano(const std::string& propietario, const std::string& esquema) {
  std::string guion = "\\set ON_ERROR_STOP on\nBEGIN;\nSET LOCAL ROLE " + propietario +
                      ";\nCREATE SCHEMA " + esquema + ";\nSET LOCAL search_path = " + esquema +
                      ";\n";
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

int main() {
  auto& s = prueba::servidorCompartido();
  s.grupo("Medida", "IniciarClientes");
  const auto usuario = s.usuario("medida", "clave-medida", "Medida");
  ClientePrueba cliente(usuario, "clave-medida");
  cliente.sesion.Open();
  const auto crear = [&] {
    const QString nombre = qv::qvNombreEsquemaTemporal();
    cliente.sesion.AddAlias(nombre, QStringLiteral("a"));
    cliente.sesion.GetAliasPath(nombre);
  };
  const std::string veld = std::string(VELD_PROGRAMA) + " --base " + s.base() + " --puerto " +
                           std::to_string(s.puerto());
  const std::string psql = "psql -X -q -h /var/run/postgresql -U postgres -p " +
                           std::to_string(s.puerto()) + " -d " + s.base() + " -f ";
  const std::string guion = "/tmp/bench_creacion_" + std::to_string(getpid()) + ".sql";

  std::vector<double> nuestra, sinReserva, plana;
  for (int i = 0; i < kRondas; ++i) {
    correr(veld + " reponer --reservas 1 >/dev/null");
    nuestra.push_back(bch::segundos(crear));
    std::ofstream(guion) << guionPlano(s.base() + "_propietario", "plano_" + std::to_string(i));
    plana.push_back(bch::segundos([&] { correr(psql + guion + " >/dev/null"); }));
    sinReserva.push_back(bch::segundos(crear));
    std::printf("ronda %d: cliente %.3f s, psql %.3f s, cliente sin reserva %.3f s\n", i + 1,
                nuestra.back(), plana.back(), sinReserva.back());
  }
  std::remove(guion.c_str());
  const auto mostrar = [](const char* lado, const bch::Resumen& r) {
    std::printf("%-34s mediana %.3f s (%.3f–%.3f)\n", lado, r.mediana, r.minimo, r.maximo);
  };
  const auto a = bch::resumir(nuestra), b = bch::resumir(plana), c = bch::resumir(sinReserva);
  mostrar("creación del cliente (reserva):", a);
  mostrar("psql con el SQL plano:", b);
  mostrar("creación del cliente sin reserva:", c);
  std::printf("razón cliente/psql: %.3f; sin reserva/psql: %.3f\n", a.mediana / b.mediana,
              c.mediana / b.mediana);
  return 0;
}
