// ServidorMedida.h — what the benchmarks against the PostgreSQL tools share: a presentation of a
// scratch database signed into and filled by SQL, the tools run by command line, and the line of
// two sides' figures in seconds.
#pragma once
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/Rondas.h"
#include "platform/nx/nxDatabase.h"
#include "session/FdmCliente.h"
#include "tests/support/ServidorPrueba.h"

namespace bch {

// Signs the client in as a new user of its own group on the scratch server, makes it the session
// module and creates the presentation of the alias filled by the SQL; the presentation's schema.
inline std::string presentacionLlena(prueba::ServidorPrueba& servidor, TdmCliente& cliente,
                                     const std::string& nombre, const QString& alias,
                                     const char* llenado) {
  servidor.grupo(nombre, "IniciarClientes,AdministrarClientes");
  const std::string clave = "clave-" + nombre;
  const auto usuario = servidor.usuario(nombre, clave, nombre, "32,0");
  cliente.Conectar(QString::fromStdString(usuario), QString::fromStdString(clave),
                   servidor.puerto(),
                   QStringLiteral("VELD@") + QString::fromStdString(servidor.host()));
  dmCliente = &cliente;
  cliente.nxsSesion.AddAlias(alias, QStringLiteral("a"));
  TnxDatabase base;
  base.Session = &cliente.nxsSesion;
  base.AliasName = alias;
  base.Open();
  base.EjecutarTexto(QString::fromUtf8(llenado));
  return cliente.nxsSesion.EsquemaServidor(alias).toStdString();
}

// The connection options of the PostgreSQL tools to the scratch server.
inline std::string conexionHerramientas(const prueba::ServidorPrueba& servidor) {
  return " -h /var/run/postgresql -p " + std::to_string(servidor.puerto()) + " -U postgres ";
}

// Runs a command line; the program ends when it fails.
inline void correr(const std::string& orden) {
  if (std::system(orden.c_str()) != 0) {
    std::fprintf(stderr, "falló: %s\n", orden.c_str());
    std::exit(1);
  }
}

// Ours' round trips and connections, counted over all the program's connections: taken before a
// piece of work, `desde` gives what the work made.
struct CuentaNuestra {
  qint64 viajes = TnxConexion::ViajesDelPrograma();
  qint64 conexiones = TnxConexion::ConexionesDelPrograma();
  CuentaNuestra desde() const {
    return {TnxConexion::ViajesDelPrograma() - viajes,
            TnxConexion::ConexionesDelPrograma() - conexiones};
  }
};

// A role of the PostgreSQL tools that signs in as the client layer does: over TCP to the
// loopback with a password and the client's link (cifradoLocal: in clear unless PGSSLMODE says
// otherwise); the cluster owner signs in only through the local socket. A superuser, so that a
// restore lays out every object as the dump has it. Dropped at the end.
class RolHerramientas {
 public:
  explicit RolHerramientas(const prueba::ServidorPrueba& servidor)
      : servidor_(servidor), nombre_(servidor.base() + "_herramientas") {
    servidor_.consultar("CREATE ROLE " + nombre_ + " LOGIN SUPERUSER PASSWORD 'herramientas'");
  }
  ~RolHerramientas() { servidor_.consultar("DROP ROLE IF EXISTS " + nombre_); }
  RolHerramientas(const RolHerramientas&) = delete;
  RolHerramientas& operator=(const RolHerramientas&) = delete;
  // The tools' option naming the database to connect to, quoted for the shell.
  std::string conexion(const std::string& base) const {
    return " -d 'host=" + servidor_.host() + " port=" + std::to_string(servidor_.puerto()) +
           " user=" + nombre_ + " password=herramientas dbname=" + base + prueba::cifradoLocal() +
           "' ";
  }

 private:
  const prueba::ServidorPrueba& servidor_;
  std::string nombre_;
};

// A new database of the cluster for a timed restore, with the server's routines that the
// schemas' triggers name laid in untimed from their dump (routines of the server's catalogue that
// the new database lacks are left out).
inline void crearDestino(const prueba::ServidorPrueba& servidor, const RolHerramientas& rol,
                         const std::string& base, const std::string& rutinas) {
  servidor.consultar("CREATE DATABASE \"" + base + "\"");
  std::system(("pg_restore" + rol.conexion(base) + rutinas + " 2>/dev/null").c_str());
}

// The round trips a command line's connections to the server made after signing in, and the
// connections it opened, read from its system calls (strace, in a run of its own): each time a
// connection reads after it wrote counts one, from its first message after the sign-in. A link
// in TLS hides the messages: then the trips are -1.
struct ViajesHerramienta {
  long long viajes = 0;
  int conexiones = 0;
};

// The count of a trace written by strace -f -s 1 of connect, sendto and recvfrom.
inline ViajesHerramienta viajesEnTraza(const std::string& traza, int puerto) {
  struct Enlace {
    bool dentro = false, escribio = false;  // signed in; its last call wrote
  };
  std::map<std::string, Enlace> enlaces;  // by process and socket
  ViajesHerramienta cuenta;
  std::ifstream entrada(traza);
  for (std::string linea; std::getline(entrada, linea);) {
    // "<pid> <call>(<socket>, ...", the process number padded with spaces.
    const auto espacio = linea.find(' '), nombre = linea.find_first_not_of(' ', espacio),
               parentesis = linea.find('('), coma = linea.find(',', parentesis);
    if (nombre == std::string::npos || parentesis == std::string::npos ||
        coma == std::string::npos || parentesis < nombre)
      continue;
    const std::string llamada = linea.substr(nombre, parentesis - nombre);
    const std::string clave =
        linea.substr(0, espacio) + ':' + linea.substr(parentesis + 1, coma - parentesis - 1);
    if (llamada == "connect") {
      if (linea.find("htons(" + std::to_string(puerto) + ")") == std::string::npos) continue;
      enlaces[clave] = {};
      ++cuenta.conexiones;
      continue;
    }
    const auto e = enlaces.find(clave);
    if (e == enlaces.end()) continue;
    if (llamada == "sendto") {
      const char primero = linea[coma + 3];
      e->second.dentro |= linea[coma + 2] == '"' && primero != '\\' && primero != 'p';
      e->second.escribio = true;
    } else if (llamada == "recvfrom") {
      if (e->second.dentro && e->second.escribio) ++cuenta.viajes;
      e->second.escribio = false;
    }
  }
  return cuenta;
}

inline ViajesHerramienta viajesDe(const std::string& orden, int puerto) {
  const std::string traza = "/tmp/viajes-" + std::to_string(getpid());
  correr("strace -f -qq -s 1 -e trace=connect,sendto,recvfrom -o " + traza + " " + orden +
         " >/dev/null");
  ViajesHerramienta cuenta = viajesEnTraza(traza, puerto);
  std::remove(traza.c_str());
  if (prueba::cifradoLocal().empty()) cuenta.viajes = -1;
  return cuenta;
}

// The transfer layer's own share of a path: the median of each round's whole path less its part
// measured beside it (the pack or the unpack alone), and its share of the whole path's median.
inline void imprimirCapa(const std::vector<double>& todo, const std::vector<double>& parte) {
  std::vector<double> resto;
  for (size_t i = 0; i < todo.size(); ++i) resto.push_back(todo[i] - parte[i]);
  const double r = resumir(resto).mediana;
  std::printf("capa de transferencias (fuera del empaque): %.1f ms, %.0f %% del total\n", r * 1000,
              r / resumir(todo).mediana * 100);
}

// Both sides' medians and spreads in seconds, and the ratio ours / peer.
inline void informar(const char* nombre, const std::vector<double>& nuestro, const char* par,
                     const std::vector<double>& suyo) {
  const Resumen a = resumir(nuestro), b = resumir(suyo);
  std::printf(
      "%-24s mediana %7.3f s (%7.3f-%7.3f)   %-20s mediana %7.3f s (%7.3f-%7.3f)   "
      "relación %.2f\n",
      nombre, a.mediana, a.minimo, a.maximo, par, b.mediana, b.minimo, b.maximo,
      a.mediana / b.mediana);
}

}  // namespace bch
