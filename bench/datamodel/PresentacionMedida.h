// PresentacionMedida.h — what the data-model benchmarks share: the application the main topic
// module's builders need, and a presentation of the shared test server filled by plain SQL.
#pragma once
#include <QApplication>
#include <string>

#include "session/FdmCliente.h"
#include "tests/platform/nx/ClientePrueba.h"
#include "tests/session/ClienteServidor.h"

namespace medida {

// The builders own widgets: the application, on the platform bch::rondasPedidas picked.
inline QApplication& aplicacion(int& argc, char** argv) {
  static QApplication app(argc, argv);
  return app;
}

// Signs the client (made after the shared server and its users) in as the server's administrator,
// makes it the session module and fills the presentation of the alias with the SQL.
inline void prepararPresentacion(TdmCliente& cliente, const QString& alias,
                                 const std::string& sql) {
  const prueba::Usuarios& u = prueba::usuarios();
  auto& s = prueba::servidorCompartido();
  dmCliente = &cliente;
  cliente.Conectar(prueba::q(u.administrador), QStringLiteral("clave"), s.puerto(),
                   prueba::destinoServidor());
  cliente.nxsSesion.AddAlias(alias, QStringLiteral("a"));
  comoPropietario(cliente.nxsSesion.EsquemaServidor(alias), sql);
}

}  // namespace medida
