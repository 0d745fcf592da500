// ClientePrueba.h — a signed-in client of the scratch server for the client-layer tests.
#pragma once
#include <memory>

#include "platform/nx/nxDatabase.h"
#include "platform/nx/nxSesion.h"
#include "platform/nx/nxTransporte.h"
#include "tests/support/ServidorPrueba.h"

struct ClientePrueba {
  TnxWinsockTransport transporte;
  TnxRemoteServerEngine motor;
  TnxSession sesion;

  ClientePrueba(const std::string& usuario, const std::string& contrasenia) {
    auto& s = prueba::servidorCompartido();
    transporte.ServerName = QStringLiteral("VELD@") + QString::fromStdString(s.host());
    transporte.Port = s.puerto();
    motor.Transport = &transporte;
    sesion.ServerEngine = &motor;
    sesion.UserName = QString::fromStdString(usuario);
    sesion.Password = QString::fromStdString(contrasenia);
  }

  // A database of this session, opened.
  std::unique_ptr<TnxDatabase> abrir(const QString& alias) {
    auto db = std::make_unique<TnxDatabase>();
    db->Session = &sesion;
    db->AliasName = alias;
    db->Open();
    return db;
  }
};

// Runs SQL as the server's owner in a schema, then gives the users their rights on what it made.
inline void comoPropietario(const QString& esquema, const std::string& sql) {
  auto& s = prueba::servidorCompartido();
  const std::string e = esquema.toStdString();
  s.consultar("SET ROLE " + s.base() + "_propietario; SET search_path = \"" + e + "\"; " + sql +
              "; SELECT veld.otorgar_derechos('" + e + "', 'presentacion')");
}

// The error code a call raises as EnxDatabaseError, or 0 when it raises nothing.
template <typename Fn>
int codigoDe(Fn&& fn) {
  try {
    fn();
  } catch (const EnxDatabaseError& e) {
    return e.ErrorCode();
  }
  return 0;
}
