// SesionMedida.h — what the benchmarks of the platform layer work through: a new user of its own
// group on the scratch server, signed in by a platform session with its management database open,
// and SQL run in an alias's schema as the schema's owner.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <string>

#include "platform/nx/nxDatabase.h"
#include "platform/nx/nxEmpaquetado.h"
#include "platform/nx/nxSesion.h"
#include "tests/support/ServidorPrueba.h"

namespace bch {

class SesionMedida {
 public:
  // Adds the group and the user named `nombre` and signs in.
  SesionMedida(const prueba::ServidorPrueba& servidor, const std::string& nombre)
      : servidor_(servidor), propietario_(servidor.base() + "_propietario") {
    servidor.grupo(nombre, "IniciarClientes,AdministrarClientes");
    const std::string clave = "clave-" + nombre;
    transporte_.ServerName = "VELD@" + QString::fromStdString(servidor.host());
    transporte_.Port = servidor.puerto();
    motor_.Transport = &transporte_;
    sesion.ServerEngine = &motor_;
    sesion.UserName = QString::fromStdString(servidor.usuario(nombre, clave, nombre));
    sesion.Password = QString::fromStdString(clave);
    sesion.Open();
    gestion.Session = &sesion;
    gestion.AliasName = "SIS_MIRTEL";
    gestion.Open();
  }

  // Sends an archive for an unpack, as the user's transfer row of type 1.
  void enviar(const QByteArray& archivo) {
    nxEnviarTransferencia(gestion, sesion.UserName, archivo, QDateTime::currentDateTime());
  }

  // Runs the SQL in the alias's schema as its owner; the rows of its last statement.
  prueba::Filas comoPropietario(const QString& alias, const std::string& sql) {
    return servidor_.consultar("SET ROLE " + propietario_ + "; SET search_path = \"" +
                               sesion.EsquemaServidor(alias).toStdString() + "\";\n" + sql);
  }

 private:
  const prueba::ServidorPrueba& servidor_;
  std::string propietario_;
  TnxWinsockTransport transporte_;
  TnxRemoteServerEngine motor_;

 public:
  TnxSession sesion;
  TnxDatabase gestion;
};

}  // namespace bch
