// ServidorMedida.h — what the benchmarks against the PostgreSQL tools share: a presentation of a
// scratch database signed into and filled by SQL, the tools run by command line, and the line of
// two sides' figures in seconds.
#pragma once
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>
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
