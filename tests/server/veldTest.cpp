// The veld tool against the real server: layout and upgrades, users and groups, rights the server
// enforces on its own, and the answer to a broadcast search.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "tests/support/ServidorPrueba.h"

namespace {

namespace fs = std::filesystem;
using prueba::servidorCompartido;

struct Usuario {
  std::unique_ptr<PGconn, decltype(&PQfinish)> conn{nullptr, &PQfinish};
  // Runs SQL as this user; returns the SQLSTATE of the failure, or "" when it succeeded.
  std::string ejecutar(const std::string& sql) {
    std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(conn.get(), sql.c_str()), &PQclear);
    const auto estado = PQresultStatus(r.get());
    if (estado == PGRES_COMMAND_OK || estado == PGRES_TUPLES_OK) return "";
    const char* s = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
    return s ? s : "?";
  }
  std::string valor(const std::string& sql) {
    std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(conn.get(), sql.c_str()), &PQclear);
    return PQntuples(r.get()) ? PQgetvalue(r.get(), 0, 0) : "";
  }
};

Usuario entrar(const std::string& usuario, const std::string& clave) {
  Usuario u;
  u.conn.reset(PQconnectdb(servidorCompartido().conexion(usuario, clave).c_str()));
  return u;
}

class Veld : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto& s = servidorCompartido();
    s.grupo("Operadores", "IniciarClientes");
    s.grupo("Invitados", "");
    operador = s.usuario("operador", "clave-operador", "Operadores");
    otro = s.usuario("otro", "clave-otro", "Operadores");
    invitado = s.usuario("invitado", "clave-invitado", "Invitados");
  }
  static inline std::string operador, otro, invitado;
};

TEST_F(Veld, InitLaysOutTheManagementDatabase) {
  auto& s = servidorCompartido();
  const auto info = s.consultar(
      "SELECT CodeName, Estado, AnioActual = to_char(current_date, 'YYYY') "
      "FROM sis_mirtel.Informacion");
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(*info[0][0], "VELD");
  EXPECT_EQ(*info[0][1], "6");
  EXPECT_EQ(*info[0][2], "t");
  const auto modelos =
      s.consultar("SELECT idConvocatorias, Revision FROM sis_mirtel.Modelos ORDER BY 1");
  ASSERT_EQ(modelos.size(), 2u);
  EXPECT_EQ(*modelos[0][0], "0");
  EXPECT_EQ(*modelos[1][0], "32");
  EXPECT_EQ(*modelos[1][1], "1");
  const auto alias =
      s.consultar("SELECT Esquema, EsquemaServidor FROM sis_mirtel.Esquemas ORDER BY 1");
  ASSERT_EQ(alias.size(), 3u);
  EXPECT_EQ(*alias[0][1], "sis_1");
  EXPECT_EQ(*alias[1][1], "sis_32");
  EXPECT_EQ(*alias[2][1], "sis_mirtel");
}

TEST_F(Veld, InitAgainAppliesNothingAndOwnerIsTheNoLoginRole) {
  auto& s = servidorCompartido();
  std::string salida;
  ASSERT_EQ(s.veld({"init"}, "", &salida), 0) << salida;
  EXPECT_NE(salida.find(" 0 archivos"), std::string::npos) << salida;
  const auto duenios = s.consultar(
      "SELECT DISTINCT r.rolcanlogin, r.rolname FROM pg_class c JOIN pg_namespace n ON n.oid = "
      "c.relnamespace "
      "JOIN pg_roles r ON r.oid = c.relowner WHERE n.nspname IN ('veld', 'sis_mirtel', 'sis_32', "
      "'sis_1')");
  ASSERT_EQ(duenios.size(), 1u);
  EXPECT_EQ(*duenios[0][0], "f");
  EXPECT_EQ(*duenios[0][1], s.base() + "_propietario");
}

TEST_F(Veld, UsersKeepNoPasswordAndSignInWithTheirOwn) {
  auto& s = servidorCompartido();
  const auto fila = s.consultar(
      "SELECT Contrasenia, Grupo, IniciarClientes FROM sis_mirtel.qUsuarios "
      "WHERE Usuario = '" +
      operador + "'");
  ASSERT_EQ(fila.size(), 1u);
  EXPECT_FALSE(fila[0][0].has_value());
  EXPECT_EQ(*fila[0][1], "Operadores");
  EXPECT_EQ(*fila[0][2], "t");
  EXPECT_EQ(PQstatus(entrar(operador, "clave-operador").conn.get()), CONNECTION_OK);
  EXPECT_NE(PQstatus(entrar(operador, "otra").conn.get()), CONNECTION_OK);
  const auto permisos = s.consultar(
      "SELECT idConvocatorias, Permiso FROM sis_mirtel.qUsuariosModelos M "
      "JOIN sis_mirtel.Usuarios U USING (idUsuarios) WHERE U.Usuario = '" +
      operador + "' ORDER BY 1");
  ASSERT_EQ(permisos.size(), 2u);
  EXPECT_EQ(*permisos[1][0], "32");
  EXPECT_EQ(*permisos[1][1], "t");
}

TEST_F(Veld, UserAndGroupChangesAndRemoval) {
  auto& s = servidorCompartido();
  s.grupo("Temporales", "ModoDebug");
  const auto nombre = s.usuario("pasajero", "clave-1", "Temporales", "32");
  std::string salida;
  EXPECT_EQ(s.veld({"group", "set", "Temporales", "--derechos", "IniciarClientes,ModoSeguro"}), 0);
  EXPECT_EQ(
      s.veld({"user", "set", nombre, "--bloqueado", "si", "--contrasenia"}, "clave-2\n", &salida),
      0)
      << salida;
  const auto fila = s.consultar(
      "SELECT Bloqueado, ModoDebug, ModoSeguro FROM sis_mirtel.qUsuarios "
      "WHERE Usuario = '" +
      nombre + "'");
  EXPECT_EQ(*fila.at(0)[0], "t");
  EXPECT_EQ(*fila.at(0)[1], "f");
  EXPECT_EQ(*fila.at(0)[2], "t");
  EXPECT_EQ(PQstatus(entrar(nombre, "clave-2").conn.get()), CONNECTION_OK);
  EXPECT_NE(s.veld({"group", "set", "Temporales", "--derechos", "Volar"}), 0);
  EXPECT_NE(s.veld({"group", "remove", "Temporales"}), 0) << "a group with users stays";
  EXPECT_EQ(s.veld({"user", "remove", nombre}), 0);
  EXPECT_EQ(s.veld({"group", "remove", "Temporales"}), 0);
  EXPECT_TRUE(s.consultar("SELECT 1 FROM pg_roles WHERE rolname = '" + nombre + "'").empty());
}

TEST_F(Veld, APasswordNeverComesFromTheCommandLine) {
  auto& s = servidorCompartido();
  std::string salida;
  EXPECT_NE(s.veld({"user", "add", s.base() + "_sinclave", "--grupo", "Operadores"}, "", &salida),
            0);
  EXPECT_NE(
      s.veld({"user", "add", s.base() + "_x", "--grupo", "Operadores", "--contrasenia", "abc"}, "",
             &salida),
      0);
}

TEST_F(Veld, ServerRefusesWhatTheUserMayNotDo) {
  auto op = entrar(operador, "clave-operador");
  auto ot = entrar(otro, "clave-otro");
  auto inv = entrar(invitado, "clave-invitado");
  struct Caso {
    Usuario* quien;
    const char* sql;
    const char* sqlstate;
  } casos[] = {
      {&op, "UPDATE sis_mirtel.GruposUsuarios SET AdministrarVeld = true", "42501"},
      {&op, "INSERT INTO sis_mirtel.Usuarios (idGruposUsuarios, Usuario) VALUES (1, 'x')", "42501"},
      {&op, "DROP SCHEMA sis_32 CASCADE", "42501"},
      {&op, "CREATE TABLE sis_mirtel.Intrusa (a integer)", "42501"},
      {&op, "SELECT veld.aplicar_plantillas('sis_32', 'sis32')", "42501"},
      {&inv, "SELECT veld.agregar_alias('USR_32_Invitado', 'a')", "42501"},
      {&op, "SELECT veld.agregar_alias('SIS_Propio', 'a')", "42501"},
      {&op, "SELECT veld.eliminar_alias('SIS_32')", "42501"},
      {&op, "SELECT veld.agregar_alias('USR_32_De Operador', 'a')", ""},
      {&op, "SELECT veld.agregar_alias('usr_32_de operador', 'a')", "42P06"},
      {&op, "SELECT veld.agregar_alias('msjCompactarEsquema', 'a')", "42602"},
      {&op, "SELECT veld.agregar_alias('   ', 'a')", "42602"},
      {&op, "SELECT veld.eliminar_alias('USR_32_Ninguno')", "3F000"},
      {&op, "INSERT INTO sis_32.PermisosEsquemas VALUES (1, 1, 'E')", "42501"},
      {&op, "UPDATE sis_mirtel.Modelos SET Revision = 9", "42501"},
      {&op,
       "INSERT INTO sis_32.InstitucionDatosGenerales (idInstitucionesUniversitarias) VALUES (1)",
       ""},
      {&op,
       "INSERT INTO sis_mirtel.Transferencias (idTiposTransferencias, Usuario, Texto) "
       "VALUES (1, current_user, 'mio')",
       ""},
      {&ot,
       "INSERT INTO sis_mirtel.Transferencias (idTiposTransferencias, Usuario, Texto) VALUES (1, "
       "'ajeno', 'de otro')",
       "42501"},
  };
  for (const auto& c : casos) EXPECT_EQ(c.quien->ejecutar(c.sql), c.sqlstate) << c.sql;
  EXPECT_EQ(ot.valor("SELECT count(*) FROM sis_mirtel.qTransferencias"), "0");
  EXPECT_EQ(ot.valor("SELECT count(*) FROM sis_mirtel.Transferencias"), "0");
  EXPECT_EQ(op.valor("SELECT count(*) FROM sis_mirtel.qTransferencias"), "1");
  EXPECT_EQ(ot.ejecutar("DELETE FROM sis_mirtel.Transferencias"), "");
  EXPECT_EQ(op.valor("SELECT count(*) FROM sis_mirtel.Transferencias"), "1");
  const auto esquema = op.valor("SELECT veld.esquema_alias('USR_32_DE OPERADOR')");
  EXPECT_EQ(ot.ejecutar("DROP SCHEMA \"" + esquema + "\""), "42501");
  EXPECT_EQ(op.ejecutar("SELECT veld.eliminar_alias('USR_32_De Operador')"), "");
}

TEST(VeldInit, AFileAddedLaterUpgradesEveryDatabaseOfItsModel) {
  const fs::path copia = fs::temp_directory_path() / ("veld-esquemas-" + std::to_string(getpid()));
  fs::remove_all(copia);
  fs::create_directories(copia);
  fs::copy(VELD_FUENTE "/schema", copia / "schema", fs::copy_options::recursive);
  fs::copy_file(VELD_FUENTE "/veld.sql", copia / "veld.sql");
  fs::create_directories(copia / "schema" / "presentacion");
  std::ofstream(copia / "schema" / "presentacion" / "000-uno.sql")
      << "CREATE TABLE Uno (idUno integer);\n";

  prueba::ServidorPrueba s;
  const std::string esquemas = (copia / "schema").string();
  ASSERT_EQ(s.veld({"--esquemas", esquemas, "init"}), 0);
  s.consultar(
      "SELECT veld.agregar_alias('USR_32_Vieja', 'a'); SELECT veld.agregar_alias('TMP_0_0000ABCD', "
      "'a')");
  std::ofstream(copia / "schema" / "presentacion" / "001-dos.sql")
      << "CREATE TABLE Dos (idDos integer);\n";
  std::string salida;
  ASSERT_EQ(s.veld({"--esquemas", esquemas, "init"}, "", &salida), 0) << salida;
  EXPECT_NE(salida.find(" 1 archivos"), std::string::npos) << salida;
  const auto tablas = s.consultar(
      "SELECT E.Esquema, string_agg(t.tablename, ',' ORDER BY t.tablename) FROM "
      "sis_mirtel.Esquemas E "
      "LEFT JOIN pg_tables t ON t.schemaname = E.EsquemaServidor WHERE E.idTiposEsquemas <> 1 "
      "GROUP BY E.Esquema ORDER BY 1");
  ASSERT_EQ(tablas.size(), 2u);
  // The model files of the real questionnaire are there too: look only for the two test tables.
  const auto tiene = [&](std::size_t fila, const std::string& tabla) {
    const std::string lista = "," + tablas[fila][1].value_or("") + ",";
    return lista.find("," + tabla + ",") != std::string::npos;
  };
  EXPECT_FALSE(tiene(0, "uno") || tiene(0, "dos"))
      << "a teacher-record database takes no presentation table";
  EXPECT_TRUE(tiene(1, "uno") && tiene(1, "dos"));
  fs::remove_all(copia);
}

TEST_F(Veld, ServeAnswersABroadcastOnLoopback) {
  auto& s = servidorCompartido();
  const int puerto = 20000 + getpid() % 20000;
  const pid_t hijo = fork();
  if (hijo == 0) {
    execl(VELD_PROGRAMA, VELD_PROGRAMA, "--base", s.base().c_str(), "serve", "--difusion",
          std::to_string(puerto).c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const int sock = socket(AF_INET, SOCK_DGRAM, 0);
  const int si = 1;
  setsockopt(sock, SOL_SOCKET, SO_BROADCAST, &si, sizeof si);
  timeval espera{0, 200000};
  setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &espera, sizeof espera);
  sockaddr_in destino{};
  destino.sin_family = AF_INET;
  destino.sin_port = htons(static_cast<uint16_t>(puerto));
  inet_pton(AF_INET, "127.255.255.255", &destino.sin_addr);
  std::string respuesta;
  for (int intento = 0; intento < 50 && respuesta.empty(); ++intento) {
    sendto(sock, "VELD?", 5, 0, reinterpret_cast<sockaddr*>(&destino), sizeof destino);
    char buf[1024];
    const auto n = recv(sock, buf, sizeof buf, 0);
    if (n > 0) respuesta.assign(buf, static_cast<size_t>(n));
  }
  close(sock);
  kill(hijo, SIGTERM);
  waitpid(hijo, nullptr, 0);
  EXPECT_EQ(respuesta.rfind("VELD\n", 0), 0u) << respuesta;
  EXPECT_NE(respuesta.find("Sistema=Formalia - Galenia\n"), std::string::npos) << respuesta;
  EXPECT_NE(respuesta.find("Revision=1\n"), std::string::npos) << respuesta;
  EXPECT_NE(respuesta.find("Puerto=" + std::to_string(s.puerto()) + "\n"), std::string::npos)
      << respuesta;
}

}  // namespace
