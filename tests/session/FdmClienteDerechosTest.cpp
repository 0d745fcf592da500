// Signing in as a user who loses the right to work, and gets it back, through veld: the program
// shows its own refusal, the server keeps the user's data out of reach of any other client, and
// the user signs in again once the right is back.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>

#include "session/FdmCliente.h"
#include "tests/session/ClienteServidor.h"

namespace {

using prueba::q;

// The SQLSTATE with which the server answers the user's statement on a libpq connection of his
// own, or "" when it is carried out.
std::string comoUsuario(const std::string& usuario, const std::string& sql) {
  std::unique_ptr<PGconn, decltype(&PQfinish)> c(
      PQconnectdb(prueba::servidorCompartido().conexion(usuario, "clave").c_str()), &PQfinish);
  if (PQstatus(c.get()) != CONNECTION_OK) return "sin conexión";
  std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(c.get(), sql.c_str()), &PQclear);
  const auto estado = PQresultStatus(r.get());
  if (estado == PGRES_COMMAND_OK || estado == PGRES_TUPLES_OK) return "";
  const char* s = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
  return s ? s : "?";
}

class FdmClienteDerechos : public ::testing::Test {
 protected:
  bool conectar(const std::string& usuario) {
    try {
      cliente.Conectar(q(usuario), QStringLiteral("clave"), servidor().puerto(),
                       prueba::destinoServidor());
      return true;
    } catch (...) {
      cliente.ManejarError(std::current_exception());
      return false;
    }
  }
  static prueba::ServidorPrueba& servidor() { return prueba::servidorCompartido(); }

  const prueba::Usuarios* u = (prueba::prepararCliente(), &prueba::usuarios());
  TdmCliente cliente;
};

TEST_F(FdmClienteDerechos, QuienPierdeElDerechoVeSuRechazoYNoAlcanzaLosDatos) {
  auto& s = servidor();
  s.grupo("Cambiantes", "IniciarClientes");
  const auto vaiven = s.usuario("vaiven", "clave", "Cambiantes");
  const auto sinDerecho = s.usuario("sinderecho", "clave", "Cambiantes");
  struct Caso {
    std::string usuario;
    std::vector<std::string> quitar, devolver;
    QString mensaje;
  };
  const Caso casos[] = {
      {vaiven,
       {"user", "set", vaiven, "--bloqueado", "si"},
       {"user", "set", vaiven, "--bloqueado", "no"},
       QStringLiteral("El usuario ingresado ha sido bloqueado por el administrador del sistema. "
                      "No podrá iniciar sesión hasta que sea desbloqueado. Ante cualquier duda, "
                      "consulte con el administrador.")},
      {sinDerecho,
       {"user", "set", sinDerecho, "--grupo", "SinInicio"},
       {"user", "set", sinDerecho, "--grupo", "Cambiantes"},
       QStringLiteral("El usuario ingresado no tiene privilegios suficientes para iniciar este "
                      "sistema. Deberá tener asignado el permiso de inicio de clientes para poder "
                      "ingresar. Ante cualquier duda, consulte con el administrador.")},
  };
  s.consultar("SELECT veld.agregar_alias('USR_32_Derechos', 'a')");
  const auto esquema =
      "\"" + *s.consultar("SELECT veld.esquema_alias('USR_32_Derechos')").at(0).at(0) + "\"";
  const std::string datos[] = {
      "SELECT * FROM " + esquema + ".Carreras",
      "INSERT INTO " + esquema + ".Carreras (Carrera) VALUES ('Ajena')",
      "SELECT * FROM sis_32.TiposPublicacion",
      "UPDATE sis_32.InstitucionDatosGenerales SET idProvincias = 1",
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.usuario);
    ASSERT_EQ(s.veld(c.quitar), 0);
    {
      prueba::Mensajes mensajes;
      EXPECT_FALSE(conectar(c.usuario));
      ASSERT_EQ(mensajes.vistos.size(), 1);
      EXPECT_EQ(mensajes.vistos[0].texto, c.mensaje);
    }
    for (const auto& sql : datos) EXPECT_EQ(comoUsuario(c.usuario, sql), "42501") << sql;
    ASSERT_EQ(s.veld(c.devolver), 0);
    prueba::Mensajes mensajes;
    EXPECT_TRUE(conectar(c.usuario)) << mensajes.vistos.value(0).texto.toStdString();
    EXPECT_EQ(comoUsuario(c.usuario, datos[0]), "");
  }
}

}  // namespace
