// The veld tool against the real server: layout and upgrades, users and groups, rights the server
// enforces on its own, and the answer to a broadcast search.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include "tests/support/ServidorPrueba.h"

namespace {

namespace fs = std::filesystem;
using prueba::servidorCompartido;

// One signed-in session of a user. Tests use it to run SQL under that user's own role, so the
// server's own rights decide each outcome rather than veld's checks.
struct Usuario {
  // Empty until entrar fills it. PQfinish closes the session when the Usuario goes away, and
  // reset() closes it sooner, which a test relies on to end a backend on demand.
  std::unique_ptr<PGconn, decltype(&PQfinish)> conn{nullptr, &PQfinish};
  // Runs SQL as this user; returns the SQLSTATE of the failure, or "" when it succeeded.
  std::string ejecutar(const std::string& sql) {
    // The result is freed by PQclear when this scope ends, on success and on failure alike.
    std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(conn.get(), sql.c_str()), &PQclear);
    const auto estado = PQresultStatus(r.get());
    // Both statuses count as success, so DDL and DML (COMMAND_OK) and SELECT (TUPLES_OK) all give
    // the same empty string.
    if (estado == PGRES_COMMAND_OK || estado == PGRES_TUPLES_OK) return "";
    const char* s = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
    // A failure that carries no SQLSTATE field still yields a non-empty "?", so it can never
    // compare equal to the empty string of success.
    return s ? s : "?";
  }
  // Returns the text of the first column of the first row, or "" when there is no row. A failed
  // statement also has no rows, so callers compare the value instead of checking errors.
  std::string valor(const std::string& sql) {
    std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(conn.get(), sql.c_str()), &PQclear);
    return PQntuples(r.get()) ? PQgetvalue(r.get(), 0, 0) : "";
  }
};

// Connects with the shared server's connection string for this user and returns the session
// whether or not the sign-in worked; callers decide by checking PQstatus on conn, as the
// wrong-password checks do.
Usuario entrar(const std::string& usuario, const std::string& clave) {
  Usuario u;
  u.conn.reset(PQconnectdb(servidorCompartido().conexion(usuario, clave).c_str()));
  return u;
}

// Builds the groups and users once for the whole suite on the shared server. The names stored here
// are the ones every TEST_F signs in with, and tests may change those users' state.
class Veld : public ::testing::Test {
 protected:
  // Groups come first because each user is created into a group by name. The rights list is
  // comma-separated, and Invitados gets none at all.
  static void SetUpTestSuite() {
    auto& s = servidorCompartido();
    s.grupo("Operadores", "IniciarClientes");
    s.grupo("Invitados", "");
    s.grupo("Administradores", "IniciarClientes,AdministrarVeld");
    s.grupo("Gestores", "IniciarClientes,AdministrarClientes");
    // Later tests use the name s.usuario returns, not the literal given here, both to sign in and
    // to match rows.
    operador = s.usuario("operador", "clave-operador", "Operadores");
    gestor = s.usuario("gestor", "clave-gestor", "Gestores");
    otro = s.usuario("otro", "clave-otro", "Operadores");
    invitado = s.usuario("invitado", "clave-invitado", "Invitados");
    administrador = s.usuario("administrador", "clave-admin", "Administradores");
  }
  // static inline, so the suite-level setup can fill them before any test instance exists.
  static inline std::string operador, otro, invitado, administrador, gestor;
};

TEST_F(Veld, InitLaysOutTheManagementDatabase) {
  auto& s = servidorCompartido();
  // The third column compares the stored year with the current year on the server, so it reads "t"
  // only when they match.
  const auto info = s.consultar(
      "SELECT CodeName, Estado, AnioActual = to_char(current_date, 'YYYY') "
      "FROM sis_mirtel.Informacion");
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(*info[0][0], "VELD");
  EXPECT_EQ(*info[0][1], "6");
  EXPECT_EQ(*info[0][2], "t");
  // Ordered by id, the two models are 0 and 32, and model 32 is expected at revision 1.
  const auto modelos =
      s.consultar("SELECT idConvocatorias, Revision FROM sis_mirtel.Modelos ORDER BY 1");
  ASSERT_EQ(modelos.size(), 2u);
  EXPECT_EQ(*modelos[0][0], "0");
  EXPECT_EQ(*modelos[1][0], "32");
  EXPECT_EQ(*modelos[1][1], "1");
  // Ordered by alias, each of the three aliases must map to its own server schema.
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
  // Runs a second init over an already laid-out database. Its report must count zero files
  // applied.
  ASSERT_EQ(s.veld({"init"}, "", &salida), 0) << salida;
  EXPECT_NE(salida.find(" 0 archivos"), std::string::npos) << salida;
  // DISTINCT over the owners of every relation in the four schemas. Exactly one row means a single
  // role owns them all, and rolcanlogin "f" means that role cannot sign in.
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
  // The password column of the management view stays null. Only the server role keeps the
  // password.
  EXPECT_FALSE(fila[0][0].has_value());
  EXPECT_EQ(*fila[0][1], "Operadores");
  EXPECT_EQ(*fila[0][2], "t");
  EXPECT_EQ(PQstatus(entrar(operador, "clave-operador").conn.get()), CONNECTION_OK);
  // The same user with a wrong password must not connect.
  EXPECT_NE(PQstatus(entrar(operador, "otra").conn.get()), CONNECTION_OK);
  // Ordered by model id, the second row is model 32, which must show the permission as "t".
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
  // The fourth argument "32" goes to s.usuario along with the group, so the user is made with
  // model 32.
  const auto nombre = s.usuario("pasajero", "clave-1", "Temporales", "32");
  std::string salida;
  EXPECT_EQ(s.veld({"group", "set", "Temporales", "--derechos", "IniciarClientes,ModoSeguro"}), 0);
  // The same rights set again with spaces around the names: veld trims them and exits 0.
  EXPECT_EQ(s.veld({"group", "set", "Temporales", "--derechos", " IniciarClientes , ModoSeguro"},
                   "", &salida),
            0)
      << salida;
  // --contrasenia takes no value, so the new password comes from the input line "clave-dos\n".
  EXPECT_EQ(
      s.veld({"user", "set", nombre, "--bloqueado", "si", "--contrasenia"}, "clave-dos\n", &salida),
      0)
      << salida;
  const auto fila = s.consultar(
      "SELECT Bloqueado, ModoDebug, ModoSeguro FROM sis_mirtel.qUsuarios "
      "WHERE Usuario = '" +
      nombre + "'");
  // ModoDebug reads "f" because group set replaces the whole rights list: the ModoDebug given at
  // creation is gone, and ModoSeguro has come in.
  EXPECT_EQ(*fila.at(0)[0], "t");
  EXPECT_EQ(*fila.at(0)[1], "f");
  EXPECT_EQ(*fila.at(0)[2], "t");
  EXPECT_EQ(PQstatus(entrar(nombre, "clave-dos").conn.get()), CONNECTION_OK);
  // A right name veld does not know makes group set exit non-zero.
  EXPECT_NE(s.veld({"group", "set", "Temporales", "--derechos", "Volar"}), 0);
  EXPECT_NE(s.veld({"group", "remove", "Temporales"}), 0) << "a group with users stays";
  // The group can only be removed once its only user is gone, so the order of these two steps
  // matters.
  EXPECT_EQ(s.veld({"user", "remove", nombre}), 0);
  EXPECT_EQ(s.veld({"group", "remove", "Temporales"}), 0);
  // After removal, no role of that name remains on the cluster.
  EXPECT_TRUE(s.consultar("SELECT 1 FROM pg_roles WHERE rolname = '" + nombre + "'").empty());
}

// A removed user's large objects in the database go with him; what else keeps his role (a right
// on a database of the cluster) is named below the refusal.
TEST_F(Veld, UserRemovalTakesHisLargeObjectsAndNamesWhatElseKeepsHim) {
  auto& s = servidorCompartido();
  const auto nombre = s.usuario("coleccionista", "clave-1", "Operadores");
  // lo_from_bytea with oid 0 lets the server choose the oid. The returned oid is then handed to
  // the user's role.
  const auto objeto = *s.consultar("SELECT lo_from_bytea(0, 'x')").at(0).at(0);
  s.consultar("ALTER LARGE OBJECT " + objeto + " OWNER TO " + nombre);
  // The right on the database is what still keeps the role alive after his own objects go.
  s.consultar("GRANT TEMPORARY ON DATABASE " + s.base() + " TO " + nombre);
  std::string salida;
  // Exit status 1 is the refusal. The grant is revoked right after, so the second removal below
  // can succeed, while the output already captured still names the database right.
  EXPECT_EQ(s.veld({"user", "remove", nombre}, "", &salida), 1);
  s.consultar("REVOKE TEMPORARY ON DATABASE " + s.base() + " FROM " + nombre);
  EXPECT_NE(salida.find("Otros objetos del servidor dependen del rol"), std::string::npos)
      << salida;
  EXPECT_NE(salida.find("detalle del servidor: privileges for database " + s.base()),
            std::string::npos)
      << salida;
  // Once nothing else depends on the role, removal succeeds, and the large object left with him.
  EXPECT_EQ(s.veld({"user", "remove", nombre}, "", &salida), 0) << salida;
  EXPECT_EQ(s.consultar("SELECT count(*) FROM pg_largeobject_metadata WHERE oid = " + objeto),
            (prueba::Filas{{"0"}}));
}

// The line of the usage text that shows a command.
std::string lineaDeUso(const std::string& uso, const std::string& orden) {
  // Looks for a line that starts with two spaces, the command and a space. For "uso: veld\n  user
  // add NOMBRE\n" and "user add" it returns "  user add NOMBRE". On the last line, with no newline
  // after it, find gives npos and substr runs to the end.
  const auto i = uso.find("\n  " + orden + " ");
  return i == std::string::npos ? "" : uso.substr(i + 1, uso.find('\n', i + 1) - i - 1);
}

TEST_F(Veld, HelpListsEachCommandWithTheOptionsItTakes) {
  std::string uso;
  ASSERT_EQ(servidorCompartido().veld({"--help"}, "", &uso), 0) << uso;
  // For each command, the texts its usage line must contain and the texts it must not. "--" under
  // user remove means that line lists no option at all.
  const struct {
    const char* orden;
    std::vector<std::string> tiene, noTiene;
  } casos[] = {
      {"user add",
       {"--grupo GRUPO", "[--bloqueado si|no]", "[--sistema si|no]"},
       {"--contrasenia"}},
      {"user set", {"[--contrasenia]", "[--sistema si|no]", "[--grupo GRUPO]"}, {"--derechos"}},
      {"user remove", {"NOMBRE"}, {"--"}},
      {"group set", {"[--derechos IniciarClientes,...]"}, {"--grupo"}},
      {"serve", {"[--difusion PUERTO]", "[--reservas N]"}, {"--grupo"}},
  };
  for (const auto& c : casos) {
    const auto linea = lineaDeUso(uso, c.orden);
    // A missing line stops the test here, before the substring checks run on an empty string.
    ASSERT_FALSE(linea.empty()) << c.orden << "\n" << uso;
    for (const auto& t : c.tiene) EXPECT_NE(linea.find(t), std::string::npos) << linea;
    for (const auto& t : c.noTiene) EXPECT_EQ(linea.find(t), std::string::npos) << linea;
  }
}

// Wrong options and values, and what the server refuses, are told in a sentence of veld's own.
TEST_F(Veld, RefusalsAreSpanishSentences) {
  auto& s = servidorCompartido();
  // Its three roles' names would pass the 63 bytes kept of a name: refused before any is made.
  const std::string baseLarga = s.base() + std::string(52 - s.base().size(), 'b');
  // A user's login role bearing the name of a new base's owner role.
  const std::string adoptado = s.base() + "_adoptada_propietario";
  // Dropped first in case an earlier run left it, then made as a LOGIN role, so init of the base
  // "_adoptada" finds its owner name taken by a user.
  s.consultar("DROP ROLE IF EXISTS " + adoptado);
  s.consultar("CREATE ROLE " + adoptado + " LOGIN");
  // Each case pairs a veld command line with a sentence its output must contain.
  const struct {
    std::vector<std::string> argumentos;
    std::string frase;
  } casos[] = {
      {{"user", "remove", operador, "--grupo", "Operadores"},
       "La orden «user remove» no admite la opción --grupo."},
      {{"user", "add", s.base() + "_sin_grupo"}, "La orden «user add» necesita --grupo GRUPO."},
      {{"user", "add", s.base() + "_x", "--grupo", "Operadores", "--volar", "si"},
       "veld no tiene la opción --volar."},
      {{"user", "set", operador, "--bloqueado", "quizas"}, "--bloqueado espera si o no: quizas"},
      {{"user", "set", operador, "--sistema"}, "Falta el valor de --sistema."},
      {{"group", "set", "Operadores", "--derechos", "--descripcion", "x"},
       "Falta el valor de --derechos."},
      {{"--puerto", "abc", "init"}, "--puerto debe ser un número entero entre 1 y 65535: abc"},
      {{"serve", "--difusion", "puerto"},
       "--difusion debe ser un número entero entre 1 y 65535: puerto"},
      {{"reponer", "--reservas", "10000"},
       "--reservas debe ser un número entero entre 0 y 9999: 10000"},
      {{"copiar"}, "La orden «copiar» necesita --plantilla BASE."},
      {{"--base", s.base() + "_copia", "copiar", "--plantilla", s.base()},
       "no es una plantilla hecha con veld plantilla"},
      {{"group", "add", "Operadores"}, "El grupo ya existe: Operadores"},
      {{"group", "remove", "Operadores"}, "El grupo Operadores tiene usuarios"},
      {{"user", "add", operador, "--grupo", "Operadores"}, "El usuario ya existe: "},
      {{"--base", s.base() + "_ninguna", "user", "remove", operador},
       "La base de datos no existe en el servidor"},
      {{"--socket", "/nonexistent", "user", "remove", operador},
       "No se pudo conectar al servidor de base de datos"},
      {{"user", "add", "pg_" + s.base(), "--grupo", "Operadores"},
       "El nombre está reservado por el servidor"},
      {{"user", "add", s.base() + "x_Propietario", "--grupo", "Operadores"},
       "termina como los roles propios de una base"},
      {{"user", "add", s.base() + "x_usuarios", "--grupo", "Operadores"},
       "termina como los roles propios de una base"},
      {{"--base", s.base() + "_adoptada", "init"},
       "es el de un usuario que inicia sesión: la base no puede tomarlo"},
      {{"user", "add", s.base() + "_prolijo", "--grupo", "Operadores", "--descripcion",
        std::string(128, 'd')},
       "Un texto dado es más largo de lo que el servidor guarda en su campo (hasta 127 "
       "caracteres)."},
      {{"group", "add", "Grupo\xff"}, "Un texto dado no es UTF-8 válido"},
      {{"--base", baseLarga, "init"},
       "es demasiado largo: el de su rol «" + baseLarga +
           "_propietario» pasaría de los 63 bytes que el servidor guarda de un nombre. Use hasta "
           "51 bytes."},
  };
  // Every case must exit 1 and show its own sentence. None may show the raw words of the server,
  // of std::stoi or of the system's error text, which would mean an error escaped untranslated.
  for (const auto& c : casos) {
    std::string salida;
    // "clave-larga\n" answers any password prompt with a valid password, so each case fails only
    // for its own reason.
    EXPECT_EQ(s.veld(c.argumentos, "clave-larga\n", &salida), 1) << salida;
    EXPECT_NE(salida.find(c.frase), std::string::npos) << salida;
    for (const char* crudo : {"ERROR", "FATAL", "stoi", "duplicate", "violates", "does not exist",
                              "detalle", "No such file"})
      EXPECT_EQ(salida.find(crudo), std::string::npos) << salida;
  }
  // The adopted role is dropped once the cases have run. Then no database "_adoptada" may exist,
  // which shows the refused init made none.
  s.consultar("DROP ROLE " + adoptado);
  EXPECT_TRUE(s.consultar("SELECT 1 FROM pg_database WHERE datname = '" + s.base() + "_adoptada'")
                  .empty());
  std::string salida;
  // An unknown subcommand is a usage error: exit status 2 and the usage text, unlike the status 1
  // of the refusals.
  EXPECT_EQ(s.veld({"user", "frob", operador}, "", &salida), 2);
  EXPECT_NE(salida.find("uso: veld"), std::string::npos) << salida;
  // None of the refused names left a role behind: no role of the long base, no reserved pg_ name,
  // no _prolijo user.
  EXPECT_EQ(s.consultar("SELECT count(*) FROM pg_roles WHERE rolname LIKE '" + baseLarga +
                        "%' OR rolname IN ('pg_" + s.base() + "', '" + s.base() + "_prolijo')"),
            (prueba::Filas{{"0"}}));
}

// A schema file the server cannot apply is named in a sentence, the server's words below it, and
// nothing of the run stays.
TEST_F(Veld, InitNamesTheSchemaFileItCouldNotApply) {
  auto& s = servidorCompartido();
  // The folder name carries the process id, so parallel test programs do not share it. Any
  // leftover from an earlier run is removed before it is made again.
  const fs::path copia = fs::temp_directory_path() / ("veld-malo-" + std::to_string(getpid()));
  fs::remove_all(copia);
  fs::create_directories(copia);
  // Copies the schema folder and both root SQL files, so the file that is not SQL goes only into
  // this copy.
  fs::copy(VELD_FUENTE "/schema", copia / "schema", fs::copy_options::recursive);
  fs::copy_file(VELD_FUENTE "/veld.sql", copia / "veld.sql");
  fs::copy_file(VELD_FUENTE "/rutinas.sql", copia / "rutinas.sql");
  // Adds a file to the veld folder whose content the server cannot parse.
  std::ofstream(copia / "schema" / "veld" / "999-malo.sql") << "ESTO NO ES SQL;\n";
  std::string salida;
  EXPECT_EQ(s.veld({"--esquemas", (copia / "schema").string(), "init"}, "", &salida), 1);
  // The copy is removed right after the run, before any check, so a failing check does not leave
  // it behind.
  fs::remove_all(copia);
  // rfind(text, 0) == 0 means the output starts with this text: first veld's sentence naming the
  // file, then the server's detail on the next line.
  EXPECT_EQ(salida.rfind("veld: No se pudo aplicar el archivo veld/999-malo.sql de la carpeta de "
                         "esquemas.\nveld: detalle del servidor: ",
                         0),
            0u)
      << salida;
  // The "veld: " prefix must not be doubled on any line.
  EXPECT_EQ(salida.find("veld: veld"), std::string::npos) << salida;
  // No record of the bad file is kept, so the failed run left nothing applied.
  EXPECT_EQ(s.consultar("SELECT count(*) FROM veld.plantillas WHERE archivo = '999-malo.sql'"),
            (prueba::Filas{{"0"}}));
}

// An empty password is refused whether it comes from the input of veld or from a caller of its
// routines, and the user is not added.
TEST_F(Veld, AnEmptyPasswordIsRefusedFromAnySource) {
  auto& s = servidorCompartido();
  std::string salida;
  // The input "\n" gives an empty line as the password.
  EXPECT_EQ(s.veld({"user", "add", s.base() + "_vacio", "--grupo", "Operadores"}, "\n", &salida),
            1);
  EXPECT_NE(salida.find("La contraseña no puede estar vacía."), std::string::npos) << salida;
  EXPECT_EQ(s.veld({"user", "set", operador, "--contrasenia"}, "\n", &salida), 1);
  EXPECT_NE(salida.find("La contraseña no puede estar vacía."), std::string::npos) << salida;
  try {
    // s.usuario reaches the same check through the server routines, and it must throw with veld's
    // exact sentence.
    s.usuario("vacio_rutina", "", "Operadores");
    ADD_FAILURE() << "an empty password was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "La contraseña no puede estar vacía.");
  }
  // The backslash escapes the LIKE underscore, so "_vacio" matches literally. No role of either
  // attempt may exist.
  EXPECT_EQ(
      s.consultar("SELECT count(*) FROM pg_roles WHERE rolname LIKE '" + s.base() + "\\_vacio%'"),
      (prueba::Filas{{"0"}}));
}

// A password veld reads has at least eight characters, however many bytes they take; a refused
// one adds or changes nothing.
TEST_F(Veld, APasswordShorterThanEightCharactersIsRefused) {
  auto& s = servidorCompartido();
  const std::string nuevo = s.base() + "_clave_corta";
  const auto cambiante = s.usuario("cambiante", "clave-inicial", "Operadores");
  const struct {
    const char* clave;
    bool admitida;
  } casos[] = {{"corta12", false}, {"ñandú12", false}, {"clave-12", true}, {"ñandú123", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.clave);
    std::string salida;
    // The same password goes to both set and add, so the two paths are held to one rule.
    EXPECT_EQ(s.veld({"user", "set", cambiante, "--contrasenia"}, c.clave + std::string("\n"), &salida),
              c.admitida ? 0 : 1)
        << salida;
    EXPECT_EQ(s.veld({"user", "add", nuevo, "--grupo", "Operadores"}, c.clave + std::string("\n"),
                     &salida),
              c.admitida ? 0 : 1)
        << salida;
    if (!c.admitida) {
      EXPECT_NE(salida.find("La contraseña es demasiado corta: debe tener al menos 8 caracteres."),
                std::string::npos)
          << salida;
    }
    // Sign-in works only with an admitted password. After a refusal the user keeps his earlier
    // password, so the refused one does not connect.
    EXPECT_EQ(PQstatus(entrar(cambiante, c.clave).conn.get()) == CONNECTION_OK, c.admitida);
    EXPECT_EQ(PQstatus(entrar(nuevo, c.clave).conn.get()) == CONNECTION_OK, c.admitida);
    if (c.admitida) {
      // The user added in an admitted case is removed, so the next case's add of the same name
      // does not meet "already exists".
      EXPECT_EQ(s.veld({"user", "remove", nuevo}), 0);
    }
  }
}

TEST_F(Veld, UserAddAndSetHonourEveryOptionTheyList) {
  auto& s = servidorCompartido();
  const std::string bloqueado = s.base() + "_nace_bloqueado", libre = s.base() + "_nace_libre";
  std::string salida;
  // One user is added with every option add lists, the other with only --sistema no, so each
  // column's default and given value can be compared.
  ASSERT_EQ(s.veld({"user", "add", bloqueado, "--grupo", "Operadores", "--bloqueado", "si",
                    "--sistema", "si", "--descripcion", "Nuevo", "--modelos", "32"},
                   "clave-larga\n", &salida),
            0)
      << salida;
  ASSERT_EQ(s.veld({"user", "add", libre, "--grupo", "Operadores", "--sistema", "no"}, "clave-larga\n",
                   &salida),
            0)
      << salida;
  // The fourth column asks whether the lower-case role of the user belongs to the enabled users'
  // role. A blocked user must not.
  const auto fila = [&](const std::string& usuario) {
    return s.consultar(
        "SELECT Bloqueado, Sistema, coalesce(Descripcion, ''), pg_has_role(lower(Usuario), '" +
        s.base() + "_habilitados', 'MEMBER') FROM sis_mirtel.Usuarios WHERE Usuario = '" + usuario +
        "'");
  };
  // Blocked, system and described, this user is not enabled. The free one is enabled, not a system
  // user, and has no description.
  EXPECT_EQ(fila(bloqueado), (prueba::Filas{{"t", "t", "Nuevo", "f"}}));
  EXPECT_EQ(fila(libre), (prueba::Filas{{"f", "f", "", "t"}}));
  // set changes only the options given: the description "Nuevo" stays, and unblocking makes the
  // first user enabled again.
  ASSERT_EQ(s.veld({"user", "set", bloqueado, "--sistema", "no", "--bloqueado", "no"}), 0);
  ASSERT_EQ(s.veld({"user", "set", libre, "--sistema", "si"}), 0);
  EXPECT_EQ(fila(bloqueado), (prueba::Filas{{"f", "f", "Nuevo", "t"}}));
  EXPECT_EQ(fila(libre), (prueba::Filas{{"f", "t", "", "t"}}));
  EXPECT_EQ(s.veld({"user", "remove", bloqueado}), 0);
  EXPECT_EQ(s.veld({"user", "remove", libre}), 0);
}

TEST_F(Veld, APasswordNeverComesFromTheCommandLine) {
  auto& s = servidorCompartido();
  std::string salida;
  // With no input there is no password, so add fails.
  EXPECT_NE(s.veld({"user", "add", s.base() + "_sinclave", "--grupo", "Operadores"}, "", &salida),
            0);
  // A password given after --contrasenia on the command line is refused as well.
  EXPECT_NE(
      s.veld({"user", "add", s.base() + "_x", "--grupo", "Operadores", "--contrasenia", "abc"}, "",
             &salida),
      0);
}

TEST_F(Veld, ServerRefusesWhatTheUserMayNotDo) {
  auto op = entrar(operador, "clave-operador");
  auto ot = entrar(otro, "clave-otro");
  auto inv = entrar(invitado, "clave-invitado");
  auto ge = entrar(gestor, "clave-gestor");
  // Who runs the SQL, and the SQLSTATE expected: "" for success, 42501 for insufficient privilege,
  // 42P06 for a duplicate schema, 22023 for an invalid parameter value, 42602 for an invalid name,
  // 3F000 for an invalid schema name.
  struct Caso {
    Usuario* quien;
    std::string sql;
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
      {&op, "SELECT veld.agregar_alias('USR_32_De Operador', 'a')", "42501"},
      {&ge, "SELECT veld.agregar_alias('USR_32_De Operador', 'a')", ""},
      {&ge, "SELECT veld.agregar_alias('usr_32_de operador', 'a')", "42P06"},
      {&ge, "SELECT veld.renombrar_alias('USR_32_De Operador', 'USR_32_De Operador', 's')",
       "22023"},
      {&ge,
       "SELECT veld.renombrar_alias('USR_32_De Operador', 'USR_32_De Operador', repeat('x', 300))",
       "22023"},
      {&ge, "SELECT veld.renombrar_alias('USR_32_De Operador', 'USR_32_De Operador', '')", ""},
      {&op, "SELECT veld.renombrar_alias('USR_32_De Operador', 'USR_32_Del Operador', '')",
       "42501"},
      {&op, "SELECT veld.eliminar_alias('USR_32_De Operador')", "42501"},
      {&op, "SELECT veld.agregar_alias('msjCompactarEsquema', 'a')", "42602"},
      {&op, "SELECT veld.agregar_alias('   ', 'a')", "42602"},
      {&ge, "SELECT veld.agregar_alias('USR_99999999999_x', 'a')", "42602"},
      {&ge, "SELECT veld.renombrar_alias('USR_32_De Operador', 'TMP_99999999999_x', '')",
       "42602"},
      {&op, "SELECT veld.eliminar_alias('USR_32_Ninguno')", "3F000"},
      {&op, "INSERT INTO sis_32.PermisosEsquemas VALUES (1, 1, 'E')", "42501"},
      {&op, "UPDATE sis_mirtel.Modelos SET Revision = 9", "42501"},
      {&op,
       "INSERT INTO sis_32.InstitucionDatosGenerales (idInstitucionesUniversitarias) VALUES (1)",
       ""},
      {&op, "SELECT veld.agregar_transferencia(1, current_user, 'mio', localtimestamp)", ""},
      {&ot,
       "INSERT INTO sis_mirtel.Transferencias (idTiposTransferencias, Usuario, Texto) VALUES (1, "
       "'ajeno', 'de otro')",
       "42501"},
      {&ot, "SELECT veld.agregar_transferencia(1, 'ajeno', 'de otro', localtimestamp)", "42501"},
      {&ot, "SELECT veld.borrar_transferencias('" + operador + "', NULL, NULL)", "42501"},
      {&ot, "SELECT veld.tomar_transferencia(1, '" + operador + "', 0, 0, '')", "42501"},
      {&inv, "SELECT veld.agregar_transferencia(1, current_user, 'mio', localtimestamp)", "42501"},
  };
  // Each case's SQL travels with its failure message, so the failing case can be told apart.
  for (const auto& c : casos) EXPECT_EQ(c.quien->ejecutar(c.sql), c.sqlstate) << c.sql;
  // The other user sees none of the operator's transfers, neither in the view nor in the table,
  // while the operator sees his one.
  EXPECT_EQ(ot.valor("SELECT count(*) FROM sis_mirtel.qTransferencias"), "0");
  EXPECT_EQ(ot.valor("SELECT count(*) FROM sis_mirtel.Transferencias"), "0");
  EXPECT_EQ(op.valor("SELECT count(*) FROM sis_mirtel.qTransferencias"), "1");
  // Deleting straight from the table is refused. The routine with every argument NULL succeeds,
  // yet the operator's row is still there afterwards.
  EXPECT_EQ(ot.ejecutar("DELETE FROM sis_mirtel.Transferencias"), "42501");
  EXPECT_EQ(ot.ejecutar("SELECT veld.borrar_transferencias(NULL, NULL, NULL)"), "");
  EXPECT_EQ(op.valor("SELECT count(*) FROM sis_mirtel.Transferencias"), "1");
  // The path an alias stores is the second argument given when it was added.
  EXPECT_EQ(ge.valor("SELECT veld.ruta_alias('USR_32_De Operador')"), "a");
  // An alias is looked up without regard to case. The server schema name is quoted in DROP, so any
  // case in it is kept.
  const auto esquema = op.valor("SELECT veld.esquema_alias('USR_32_DE OPERADOR')");
  EXPECT_EQ(ot.ejecutar("DROP SCHEMA \"" + esquema + "\""), "42501");
  // The manager removes the alias he added, so later tests see no trace of it.
  EXPECT_EQ(ge.ejecutar("SELECT veld.eliminar_alias('USR_32_De Operador')"), "");
}

// A blocked user and a user whose group may not start clients still sign in and read what the
// sign-in checks need, but reach no presentation or model data; a change by veld gives it back.
TEST_F(Veld, OnlyEnabledUsersReachTheData) {
  auto& s = servidorCompartido();
  // This group has IniciarVeld but not IniciarClientes.
  s.grupo("Mirones", "IniciarVeld");
  const auto bloqueado = s.usuario("bloqueado", "clave", "Operadores");
  ASSERT_EQ(s.veld({"user", "set", bloqueado, "--bloqueado", "si"}), 0);
  const auto miron = s.usuario("miron", "clave", "Mirones");
  auto op = entrar(operador, "clave-operador");
  auto ge = entrar(gestor, "clave-gestor");
  // The manager adds a presentation whose data the two users below must not reach. Its server
  // schema name is quoted for use in SQL.
  ASSERT_EQ(ge.ejecutar("SELECT veld.agregar_alias('USR_32_Ajena', 'a')"), "");
  const auto esquema = "\"" + op.valor("SELECT veld.esquema_alias('USR_32_Ajena')") + "\"";
  // Reads and writes of presentation, model and transfer data, each of which must fail with 42501
  // for a user who is not enabled.
  const std::string datos[] = {
      "SELECT * FROM " + esquema + ".Carreras",
      "INSERT INTO " + esquema + ".Carreras (Carrera) VALUES ('Intrusa')",
      "UPDATE " + esquema + ".Puntos SET Punto = 'x'",
      "DELETE FROM " + esquema + ".Puntos",
      "SELECT * FROM sis_32.TiposPublicacion",
      "INSERT INTO sis_32.InstitucionDatosGenerales (idInstitucionesUniversitarias) VALUES (1)",
      "SELECT * FROM sis_32.PermisosEsquemas",
      "SELECT * FROM sis_1.FI_TiposCargo",
      "INSERT INTO sis_mirtel.Transferencias (idTiposTransferencias) VALUES (1)",
  };
  // What the sign-in checks read. Each of these must succeed even for a blocked user.
  const std::string ingreso[] = {
      "SELECT * FROM sis_mirtel.Informacion", "SELECT * FROM sis_mirtel.Modelos",
      "SELECT * FROM sis_mirtel.qUsuarios",   "SELECT * FROM sis_mirtel.qUsuariosModelos",
      "SELECT veld.esquema_alias('SIS_32')",
  };
  for (const auto& usuario : {bloqueado, miron}) {
    SCOPED_TRACE(usuario);
    auto u = entrar(usuario, "clave");
    ASSERT_EQ(PQstatus(u.conn.get()), CONNECTION_OK);
    for (const auto& sql : datos) EXPECT_EQ(u.ejecutar(sql), "42501") << sql;
    for (const auto& sql : ingreso) EXPECT_EQ(u.ejecutar(sql), "") << sql;
  }
  // An enabled operator reads the same table, so the refusals above come from the user, not from
  // the table.
  EXPECT_EQ(op.ejecutar("SELECT * FROM " + esquema + ".Carreras"), "");
  ASSERT_EQ(s.veld({"user", "set", bloqueado, "--bloqueado", "no"}), 0);
  // Giving the group IniciarClientes enables its member, as unblocking enabled the other.
  ASSERT_EQ(s.veld({"group", "set", "Mirones", "--derechos", "IniciarClientes"}), 0);
  for (const auto& usuario : {bloqueado, miron})
    EXPECT_EQ(entrar(usuario, "clave").ejecutar("SELECT * FROM " + esquema + ".Carreras"), "")
        << usuario;
  // Moving him to Invitados, a group with no rights, makes the read fail again.
  ASSERT_EQ(s.veld({"user", "set", miron, "--grupo", "Invitados"}), 0);
  EXPECT_EQ(entrar(miron, "clave").ejecutar("SELECT * FROM " + esquema + ".Carreras"), "42501");
  EXPECT_EQ(ge.ejecutar("SELECT veld.eliminar_alias('USR_32_Ajena')"), "");
}

// A user whom a change leaves no longer enabled, made by veld or written in the management tables
// (a manager's psql), loses his connections once it commits, and with them the point locks he
// held, and his role the connections of an enabled user; a change that leaves him enabled, or
// that is rolled back, leaves them. Undoing the change gives him the limit of an enabled user.
TEST_F(Veld, AUserNoLongerEnabledLosesHisSessionsAndPointLocks) {
  auto& s = servidorCompartido();
  s.grupo("Pasajeros", "IniciarClientes");
  const auto pasajero = s.usuario("pasajero_sesiones", "clave-pasajero", "Pasajeros");
  // A change made by veld (its arguments) or written in the tables (SQL of the cluster owner).
  struct Cambio {
    std::vector<std::string> veld;
    std::string sql;
  };
  const auto veld = [](std::vector<std::string> argumentos) {
    return Cambio{std::move(argumentos), ""};
  };
  const auto tablas = [](std::string sql) { return Cambio{{}, std::move(sql)}; };
  // Runs veld with the change's arguments or the SQL as cluster owner, whichever is set.
  const auto hacer = [&](const Cambio& c) {
    if (!c.veld.empty()) {
      ASSERT_EQ(s.veld(c.veld), 0);
    }
    if (!c.sql.empty()) s.consultar(c.sql);
  };
  // The same WHERE clause picks this user's row in every UPDATE, the rolled-back block included.
  const std::string usuario = "WHERE Usuario = '" + pasajero + "'";
  const std::string bloqueo = "UPDATE sis_mirtel.Usuarios SET Bloqueado = true " + usuario;
  // Each case pairs a change with its undo and says whether the user's sessions must end.
  const struct {
    const char* que;
    Cambio cambio, vuelta;
    bool termina;
  } casos[] = {
      {"veld takes the group's right to start clients",
       veld({"group", "set", "Pasajeros", "--derechos", ""}),
       veld({"group", "set", "Pasajeros", "--derechos", "IniciarClientes"}), true},
      {"veld takes the models", veld({"user", "set", pasajero, "--modelos", ""}),
       veld({"user", "set", pasajero, "--modelos", "32,0"}), true},
      {"veld moves him to a group without rights",
       veld({"user", "set", pasajero, "--grupo", "Invitados"}),
       veld({"user", "set", pasajero, "--grupo", "Pasajeros"}), true},
      {"veld changes the group's description",
       veld({"group", "set", "Pasajeros", "--descripcion", "Siguen"}),
       {},
       false},
      {"veld writes his models again as they were",
       veld({"user", "set", pasajero, "--modelos", "32,0"}),
       {},
       false},
      {"the tables block him", tablas(bloqueo),
       tablas("UPDATE sis_mirtel.Usuarios SET Bloqueado = false " + usuario), true},
      {"the tables take the group's right to start clients",
       tablas("UPDATE sis_mirtel.GruposUsuarios SET IniciarClientes = false WHERE Grupo = "
              "'Pasajeros'"),
       tablas(
           "UPDATE sis_mirtel.GruposUsuarios SET IniciarClientes = true WHERE Grupo = 'Pasajeros'"),
       true},
      {"the tables take his models",
       tablas("DELETE FROM sis_mirtel.UsuariosModelos WHERE idUsuarios = (SELECT idUsuarios FROM "
              "sis_mirtel.Usuarios " +
              usuario + ")"),
       veld({"user", "set", pasajero, "--modelos", "32,0"}), true},
      {"the tables change his description",
       tablas("UPDATE sis_mirtel.Usuarios SET Descripcion = 'Sigue' " + usuario),
       {},
       false},
      {"a block in the tables rolled back", tablas("BEGIN; " + bloqueo + "; ROLLBACK"), {}, false},
  };
  // Counts the advisory locks on point 7 held by sessions of this user's role. The role name is
  // lower case, hence lower(). The 7 is the same one passed to intentar_bloqueo_registro below.
  const std::string bloqueos =
      "SELECT count(*) FROM pg_locks L JOIN pg_stat_activity A ON A.pid = L.pid "
      "WHERE L.locktype = 'advisory' AND L.objid = 7 AND A.usename = lower('" +
      pasajero + "')";
  const auto limite = [&] {
    return *s.consultar("SELECT rolconnlimit FROM pg_roles WHERE rolname = '" + pasajero + "'")
                .at(0)
                .at(0);
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    // Each case opens a fresh session and takes the point lock, so there is a live session and
    // lock for the change to end or leave.
    auto u = entrar(pasajero, "clave-pasajero");
    ASSERT_EQ(
        u.valor("SELECT veld.intentar_bloqueo_registro('sis_32.instituciondatosgenerales', 7)"),
        "t");
    // The limit before the change, which a case that leaves him enabled must keep.
    const auto antes = limite();
    hacer(c.cambio);
    const std::string esperados = c.termina ? "0" : "1";
    // The lock count is polled every 20 ms for up to 10 seconds until it reaches the expected
    // value, then checked once more.
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (s.consultar(bloqueos).at(0).at(0) != esperados && std::chrono::steady_clock::now() < fin)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(s.consultar(bloqueos).at(0).at(0), esperados);
    // A session the server ended fails even "SELECT 1", so an empty result means it is still
    // alive.
    EXPECT_EQ(u.ejecutar("SELECT 1").empty(), !c.termina);
    // A user who is no longer enabled gets a limit of 4; any other case leaves the limit it had.
    EXPECT_EQ(limite(), c.termina ? "4" : antes);
    if (c.termina) {
      // The undo makes him enabled again with a limit of 30, so the next case starts from the same
      // state.
      hacer(c.vuelta);
      EXPECT_EQ(limite(), "30");
    }
  }
}

// Each user's role has the connection limit of what he may do: room for three programs with
// several presentations open while he is enabled (a higher limit set by hand is kept), a few
// connections to read his refusal otherwise; veld init brings older users to it.
TEST_F(Veld, ConnectionLimitsFollowWhatTheUserMayDo) {
  auto& s = servidorCompartido();
  const std::string nombre = s.base() + "_limitado";
  // The steps run in order, each from the state the previous one left.
  const struct {
    // A hand-set limit of 100 survives a description change. Moving to Invitados drops it to 4,
    // and coming back gives 30, not 100. With only model 0 he gets 4. A limit of -1 set by hand is
    // brought back to 30 by init.
    std::string aMano;  // SQL the cluster owner runs first
    std::vector<std::string> orden;
    const char* limite;
  } pasos[] = {
      {"", {"user", "add", nombre, "--grupo", "Operadores"}, "30"},
      {"", {"user", "set", nombre, "--bloqueado", "si"}, "4"},
      {"", {"user", "set", nombre, "--bloqueado", "no"}, "30"},
      {"ALTER ROLE " + nombre + " CONNECTION LIMIT 100",
       {"user", "set", nombre, "--descripcion", "Atiende un aula"},
       "100"},
      {"", {"user", "set", nombre, "--grupo", "Invitados"}, "4"},
      {"", {"user", "set", nombre, "--grupo", "Operadores"}, "30"},
      {"", {"user", "set", nombre, "--modelos", "0"}, "4"},
      {"", {"user", "set", nombre, "--modelos", "32"}, "30"},
      {"ALTER ROLE " + nombre + " CONNECTION LIMIT -1", {"init"}, "30"},
  };
  for (const auto& p : pasos) {
    SCOPED_TRACE(p.orden.back());
    if (!p.aMano.empty()) s.consultar(p.aMano);
    std::string salida;
    // "clave-larga\n" feeds the password that add reads. The other steps take no input.
    ASSERT_EQ(s.veld(p.orden, "clave-larga\n", &salida), 0) << salida;
    EXPECT_EQ(s.consultar("SELECT rolconnlimit FROM pg_roles WHERE rolname = '" + nombre + "'"),
              (prueba::Filas{{p.limite}}));
  }
  EXPECT_EQ(s.veld({"user", "remove", nombre}), 0);
}

// Administrators at work at once: rounds of six veld user add side by side, and the program
// blocking and unblocking a user meanwhile, each changing the rights on the same presentation
// schemas, all succeed.
TEST_F(Veld, ConcurrentAdministrationSucceeds) {
  auto& s = servidorCompartido();
  // The alias exists before the rounds start, so every add changes rights on it while the others
  // do too.
  s.consultar("SELECT veld.agregar_alias('USR_32_Concurrida', 'a')");
  // Five rounds of six adds make 30 users, the count checked at the end.
  for (int ronda = 0; ronda < 5; ++ronda) {
    std::vector<int> estados(6);
    std::vector<std::string> salidas(6);
    std::vector<std::thread> hilos;
    for (int i = 0; i < 6; ++i)
      hilos.emplace_back([&, i] {
        // The round and the index make each name unique, so no two adds collide on a name.
        estados[i] = s.veld({"user", "add",
                             s.base() + "_junto_" + std::to_string(ronda) + "_" + std::to_string(i),
                             "--grupo", "Operadores"},
                            "clave-larga\n", &salidas[i]);
      });
    // The program changes the management tables meanwhile, as the users' screen does.
    std::string cambio;
    // A seventh thread flips the other user's block six times. An even number of flips leaves him
    // as he was at the start of each round.
    hilos.emplace_back([&] {
      try {
        for (int i = 0; i < 6; ++i)
          s.consultar("UPDATE sis_mirtel.Usuarios SET Bloqueado = NOT Bloqueado WHERE "
                      "lower(Usuario) = '" + otro + "'");
      } catch (const std::exception& e) {
        cambio = e.what();
      }
    });
    // Every thread is joined before the results are read.
    for (auto& h : hilos) h.join();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(estados[i], 0) << salidas[i];
    EXPECT_EQ(cambio, "");
  }
  // All 30 users added, 5 rounds × 6, must be members of the enabled users' role. The backslashes
  // make the LIKE underscores literal.
  EXPECT_EQ(s.consultar("SELECT count(*) FROM pg_roles WHERE rolname LIKE '" + s.base() +
                        "\\_junto\\_%' AND pg_has_role(oid, '" + s.base() +
                        "_habilitados', 'MEMBER')"),
            (prueba::Filas{{"30"}}));
}

// veld blocking and unblocking a user while a manager's psql writes the same user's row: each side
// waits for the other, and neither is chosen to break a deadlock.
TEST_F(Veld, VeldAndTheTablesChangingOneUserAtOnceNeverDeadlock) {
  auto& s = servidorCompartido();
  const auto vaiven = s.usuario("vaiven", "clave-vaiven", "Operadores");
  // Both threads append failures, so the list is guarded by the mutex.
  std::vector<std::string> fallas;
  std::mutex m;
  const auto anotar = [&](const std::string& falla) {
    std::lock_guard<std::mutex> l(m);
    fallas.push_back(falla);
  };
  // Sixty flips of the same row by the cluster owner, each retried on its own, run alongside the
  // twenty veld calls.
  std::thread tablas([&] {
    for (int i = 0; i < 60; ++i) try {
        s.consultar("UPDATE sis_mirtel.Usuarios SET Bloqueado = NOT Bloqueado WHERE Usuario = '" +
                    vaiven + "'");
      } catch (const std::exception& e) {
        anotar(e.what());
      }
  });
  for (int i = 0; i < 20; ++i) {
    std::string salida;
    // i = 0 blocks, i = 1 unblocks, and so on: twenty alternating calls that end unblocked. Each
    // failing call's output is kept.
    if (s.veld({"user", "set", vaiven, "--bloqueado", i % 2 ? "no" : "si"}, "", &salida) != 0)
      anotar(salida);
  }
  tablas.join();
  // The list must stay empty: no statement on either side failed, a broken deadlock included.
  EXPECT_EQ(fallas, std::vector<std::string>{});
}

// A database added or finished in a transaction that is rolled back is as it was before: the next
// add, handed the same spare again, does not wait for the first session, and the one whose rename
// was rolled back stays its session's until that session ends.
TEST_F(Veld, AnAddOrAFinishRolledBackLeavesThePendingDatabasesAsTheyWere) {
  auto& s = servidorCompartido();
  // One spare is kept ready, so both adds below are handed the same one.
  ASSERT_EQ(s.veld({"reponer", "--reservas", "1"}), 0);
  // Runs the pending-database cleanup and then counts the rows of one alias. Its value shows
  // whether the cleanup dropped the alias.
  const auto quedan = [&](const std::string& alias) {
    s.consultar("SELECT veld.limpiar_pendientes()");
    return s.consultar("SELECT count(*) FROM sis_mirtel.Esquemas WHERE Esquema = '" + alias + "'")
        .at(0)
        .at(0);
  };
  // Two sessions of the same manager.
  Usuario primero = entrar(gestor, "clave-gestor"), segundo = entrar(gestor, "clave-gestor");
  ASSERT_EQ(primero.ejecutar("BEGIN"), "");
  ASSERT_EQ(primero.ejecutar("SELECT veld.agregar_alias('TMP_32_Deshecha', 'a')"), "");
  ASSERT_EQ(primero.ejecutar("ROLLBACK"), "");
  // If the add waited on the first session, the 20-second limit would make it fail instead of
  // hanging.
  ASSERT_EQ(segundo.ejecutar("SET statement_timeout = '20s'"), "");
  ASSERT_EQ(segundo.ejecutar("SELECT veld.agregar_alias('TMP_32_Retenida', 'a')"), "");

  // A rename rolled back inside a transaction. The temporary alias stays after the cleanup while
  // its session lives.
  ASSERT_EQ(segundo.ejecutar("BEGIN"), "");
  ASSERT_EQ(segundo.ejecutar("SELECT veld.renombrar_alias('TMP_32_Retenida', 'USR_32_Deshecha', "
                             "'')"),
            "");
  ASSERT_EQ(segundo.ejecutar("ROLLBACK"), "");
  EXPECT_EQ(quedan("TMP_32_Retenida"), "1");

  // The backend pid is read before the connection closes, to watch for it.
  const std::string pid = segundo.valor("SELECT pg_backend_pid()");
  segundo.conn.reset();
  // Polls every 50 ms, up to 200 times or about 10 seconds, until the closed session's backend is
  // gone.
  for (int i = 0; i < 200 && s.consultar("SELECT 1 FROM pg_stat_activity WHERE pid = " + pid).size();
       ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // With its session ended, the cleanup drops the temporary alias.
  EXPECT_EQ(quedan("TMP_32_Retenida"), "0");
}

// A session holds one lock for all the work databases it adds, an add rolled back included, and
// keeps each of them while it lives.
TEST_F(Veld, ASessionHoldsOneLockForTheWorkDatabasesItAdds) {
  auto& s = servidorCompartido();
  Usuario u = entrar(gestor, "clave-gestor");
  // The first add is rolled back, yet the adds after it in the same session must not leave a
  // second lock.
  ASSERT_EQ(u.ejecutar("BEGIN"), "");
  ASSERT_EQ(u.ejecutar("SELECT veld.agregar_alias('TMP_32_UnaLlave0', 'a')"), "");
  ASSERT_EQ(u.ejecutar("ROLLBACK"), "");
  // A USR_ alias is given "s" and a TMP_ alias "a", so both kinds of add are counted.
  for (const char* alias : {"TMP_32_UnaLlave1", "TMP_32_UnaLlave2", "USR_32_UnaLlave3"})
    ASSERT_EQ(u.ejecutar(std::string("SELECT veld.agregar_alias('") + alias + "', " +
                         (alias[0] == 'U' ? "'s'" : "'a'") + ")"),
              "");
  // The session holds exactly one advisory lock of this class, however many adds it made.
  EXPECT_EQ(u.valor("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = "
                    "pg_backend_pid() AND classid = x'56454C44'::bigint::oid"),
            "1");
  // Cleanup run from another session leaves all three while this session lives.
  s.consultar("SELECT veld.limpiar_pendientes()");
  EXPECT_EQ(s.consultar("SELECT count(*) FROM sis_mirtel.Esquemas WHERE Esquema LIKE '%UnaLlave%'"),
            (prueba::Filas{{"3"}}));
  // Each alias is removed under the session that added it.
  for (const char* alias : {"TMP_32_UnaLlave1", "TMP_32_UnaLlave2", "USR_32_UnaLlave3"})
    EXPECT_EQ(u.ejecutar(std::string("SELECT veld.eliminar_alias('") + alias + "')"), "");
}

TEST_F(Veld, SystemAliasesAreNeitherDeletedNorRenamed) {
  auto admin = entrar(administrador, "clave-admin");
  // Removing or renaming a system alias is refused even for an administrator, whatever its case.
  for (const char* sql : {
           "SELECT veld.eliminar_alias('SIS_1')",
           "SELECT veld.eliminar_alias('sis_32')",
           "SELECT veld.eliminar_alias('SIS_MIRTEL')",
           "SELECT veld.renombrar_alias('SIS_1', 'SIS_Viejo', '')",
           "SELECT veld.renombrar_alias('SIS_32', 'USR_32_Robado', '')",
       })
    EXPECT_EQ(admin.ejecutar(sql), "42501") << sql;
  // A SIS_ alias the administrator added himself can be renamed and removed.
  EXPECT_EQ(admin.ejecutar("SELECT veld.agregar_alias('SIS_Propio', 'a')"), "");
  EXPECT_EQ(admin.ejecutar("SELECT veld.renombrar_alias('SIS_Propio', 'SIS_Otro', '')"), "");
  EXPECT_EQ(admin.ejecutar("SELECT veld.eliminar_alias('SIS_Otro')"), "");
  // Afterwards three aliases of type 1 remain, the type SIS_1 has when init lays it out.
  EXPECT_EQ(admin.valor("SELECT count(*) FROM sis_mirtel.Esquemas WHERE idTiposEsquemas = 1"), "3");
}

TEST_F(Veld, UserNamesUpToTheRoleNameLimit) {
  auto& s = servidorCompartido();
  const std::string prefijo = s.base() + "_";
  // The name fills exactly 63 bytes: the prefix plus 'n' up to the limit. One more byte is
  // refused.
  const std::string largo = prefijo + std::string(63 - prefijo.size(), 'n');
  std::string salida;
  ASSERT_EQ(s.veld({"user", "add", largo, "--grupo", "Operadores"}, "clave-larga\n", &salida), 0)
      << salida;
  EXPECT_EQ(PQstatus(entrar(largo, "clave-larga").conn.get()), CONNECTION_OK);
  // One byte over, add must fail and name both "demasiado largo" and the 63-byte limit.
  EXPECT_NE(
      s.veld({"user", "add", largo + "x", "--grupo", "Operadores"}, "clave-larga\n", &salida), 0);
  EXPECT_NE(salida.find("demasiado largo"), std::string::npos) << salida;
  EXPECT_NE(salida.find("63 bytes"), std::string::npos) << salida;
  EXPECT_EQ(s.veld({"user", "remove", largo}), 0);
}

TEST(VeldInit, RestoresAMissingSystemSchemaWithItsAlias) {
  // A server of its own, since the test drops a system schema.
  prueba::ServidorPrueba s;
  // Drops the schema, the records of its applied files and its alias, so init finds it wholly
  // missing.
  s.consultar(
      "DROP SCHEMA sis_1 CASCADE; DELETE FROM veld.aplicados WHERE esquema = 'sis_1';"
      "DELETE FROM sis_mirtel.Esquemas WHERE EsquemaServidor = 'sis_1'");
  std::string salida;
  ASSERT_EQ(s.veld({"init"}, "", &salida), 0) << salida;
  // Init lays out the schema again with an alias "SIS_1" of type 1 and model 2.
  EXPECT_EQ(s.consultar("SELECT Esquema, idTiposEsquemas, idModelos FROM sis_mirtel.Esquemas "
                        "WHERE EsquemaServidor = 'sis_1'"),
            (prueba::Filas{{"SIS_1", "1", "2"}}));
  // The restored schema holds data again.
  EXPECT_EQ(s.consultar("SELECT count(*) > 0 FROM sis_1.FI_TiposCargo"), (prueba::Filas{{"t"}}));
  // An alias of model 0 can be added afterwards.
  EXPECT_NO_THROW(s.consultar("SELECT veld.agregar_alias('TMP_0_0000ABCD', 'a')"));
}

// The name of a scratch database of a test program that has ended (of the process that made a
// copy ahead, with prefijo "prueba_copia_").
std::string baseDeUnMuerto(const std::string& nombre, const std::string& prefijo = "prueba_") {
  // The child exits at once and is reaped, so its pid names a process that has ended. For pid
  // 12345 and "abandonada" the result is "prueba_12345_abandonada".
  const pid_t muerto = fork();
  if (muerto == 0) _exit(0);
  waitpid(muerto, nullptr, 0);
  return prefijo + std::to_string(muerto) + "_" + nombre;
}

// A test program that died leaves its scratch database, or only its roles; the next one drops
// them.
TEST(ServidorPrueba, DropsWhatDeadTestProgramsLeft) {
  const std::string base = baseDeUnMuerto("abandonada");
  auto& s = servidorCompartido();
  // Makes the three roles of a scratch database of that dead process, with no database at all.
  s.consultar("CREATE ROLE " + base + "_propietario NOLOGIN; CREATE ROLE " + base +
              "_usuarios NOLOGIN; CREATE ROLE " + base + "_cliente LOGIN IN ROLE " + base +
              "_usuarios");
  // Building a new server runs the sweep, which must drop them.
  prueba::ServidorPrueba otra;
  EXPECT_TRUE(
      s.consultar("SELECT rolname FROM pg_roles WHERE rolname LIKE '" + base + "%'").empty());
}

// A database whose test program has ended is still being dropped while the lock file it handed
// to its drop is held: the sweep leaves it alone until that lock is let go.
TEST(ServidorPrueba, LeavesADatabaseWhoseDropStillRuns) {
  const std::string base = baseDeUnMuerto("soltandose");
  auto& s = servidorCompartido();
  const auto roles = "SELECT 1 FROM pg_roles WHERE rolname LIKE '" + base + "%'";
  {
    // The lock file for that base is taken and held in this scope, as a drop in progress holds it.
    const prueba::CandadoArchivo candado(prueba::rutaCandado(base), true);
    ASSERT_TRUE(candado.tomado());
    s.consultar("CREATE ROLE " + base + "_propietario NOLOGIN");
    { prueba::ServidorPrueba otra; }
    EXPECT_FALSE(s.consultar(roles).empty());
  }
  { prueba::ServidorPrueba otra; }
  EXPECT_TRUE(s.consultar(roles).empty());
}

// A copy made ahead is ready while the template its comment names is there, though the process
// that made it has ended; once that template is gone, the sweep drops it. Each is made under its
// lock, as copies are made ahead, so that the sweep of another test program, which may come
// between its making and its comment, leaves it alone.
TEST(ServidorPrueba, DropsACopyMadeAheadOnlyOnceItsTemplateIsGone) {
  auto& s = servidorCompartido();
  const std::string lista = baseDeUnMuerto("lista", "prueba_copia_");
  const std::string huerfana = baseDeUnMuerto("huerfana", "prueba_copia_");
  // The shared template's oid, which the comment of the ready copy names.
  const auto plantilla =
      s.consultar("SELECT oid FROM pg_database WHERE datname = '" + s.base() + "'").at(0).at(0);
  // One copy names the live template; the other names "0", which no database has as its oid.
  for (const auto& [base, comentario] :
       {std::pair{lista, *plantilla}, std::pair{huerfana, std::string("0")}}) {
    // Each copy is made under its lock file, which is held across the sweep run before its comment
    // is set.
    const prueba::CandadoArchivo suyo(prueba::rutaCandado(base), true);
    s.consultar("CREATE DATABASE " + base + " TEMPLATE template0");
    // A sweep between making and comment must leave the copy alone while its lock is held.
    prueba::barrerAbandonadas();
    s.consultar("COMMENT ON DATABASE " + base + " IS '" + comentario + "'");
  }
  { prueba::ServidorPrueba otra; }
  EXPECT_EQ(s.consultar("SELECT datname FROM pg_database WHERE datname IN ('" + lista + "', '" +
                        huerfana + "')"),
            (prueba::Filas{{lista}}));
  // The kept copy and its lock file are removed by hand.
  s.consultar("DROP DATABASE " + lista);
  unlink(prueba::rutaCandado(lista).c_str());
}

// A copy made ahead once its template is gone, at the end of a run, makes nothing: neither the
// template again nor a copy.
TEST(ServidorPrueba, MakesNoCopyAheadOfATemplateThatIsGone) {
  auto& s = servidorCompartido();
  // PRUEBA_PLANTILLA is saved here and restored after the call, so later tests see it as it was.
  const char* antes = std::getenv("PRUEBA_PLANTILLA");
  const std::string vigente = antes ? antes : "";
  const std::string ida = "prueba_" + std::to_string(getpid()) + "_ida_plantilla";
  // Points at a template name that exists on no server.
  setenv("PRUEBA_PLANTILLA", ida.c_str(), 1);
  // reservarCopia must throw instead of making the template or a copy.
  EXPECT_THROW(prueba::reservarCopia(), std::runtime_error);
  if (antes)
    setenv("PRUEBA_PLANTILLA", vigente.c_str(), 1);
  else
    unsetenv("PRUEBA_PLANTILLA");
  // Neither the template name nor any copy carrying this process id is on the server.
  EXPECT_EQ(
      s.consultar("SELECT count(*) FROM pg_database WHERE datname = '" + ida +
                  "' OR datname LIKE 'prueba\\_copia\\_" + std::to_string(getpid()) + "\\_%'"),
      (prueba::Filas{{"0"}}));
}

// Every routine of the server's SQL is written once: a second body in a later file would be the
// live one, and a reader mending the first would mend nothing. Unqualified names belong to their
// folder's schema.
TEST(VeldFuentes, EachRoutineHasOneBody) {
  // Root files get an empty prefix, so their routine names stand as written.
  std::vector<std::pair<std::string, fs::path>> archivos{{"", VELD_FUENTE "/veld.sql"},
                                                         {"", VELD_FUENTE "/rutinas.sql"}};
  // Each file under a schema folder is tagged with its folder name and a colon.
  for (const auto& carpeta : fs::directory_iterator(VELD_FUENTE "/schema"))
    for (const auto& archivo : fs::directory_iterator(carpeta.path()))
      archivos.emplace_back(carpeta.path().filename().string() + ":", archivo.path());
  // Group 3 captures the routine name and group 4 its parameters up to the first ")".
  const std::regex rutina(R"(create\s+(or\s+replace\s+)?(function|procedure)\s+([\w.]+)\s*\(([^)]*)\))",
                          std::regex::icase);
  std::map<std::string, std::vector<std::string>> cuerpos;
  for (const auto& [esquema, archivo] : archivos) {
    std::ifstream in(archivo);
    std::ostringstream texto;
    texto << in.rdbuf();
    const auto s = texto.str();
    for (std::sregex_iterator i(s.begin(), s.end(), rutina), fin; i != fin; ++i) {
      // Each run of whitespace in the parameters becomes one space, so the same signature written
      // on several lines matches.
      auto nombre = (*i)[3].str() + "(" + std::regex_replace((*i)[4].str(), std::regex(R"(\s+)"), " ") + ")";
      std::transform(nombre.begin(), nombre.end(), nombre.begin(), ::tolower);
      // find('.') gives npos when there is no dot, which is larger than any position. A name with
      // no dot before "(" gets its folder prefix, so "agregar(p text)" in folder veld becomes
      // "veld:agregar(p text)".
      if (nombre.find('.') > nombre.find('(')) nombre = esquema + nombre;
      // Each body is recorded as a path under the source folder.
      cuerpos[nombre].push_back(archivo.lexically_relative(VELD_FUENTE).string());
    }
  }
  // The pattern must find this one routine exactly once, so a regex that matches nothing cannot
  // pass.
  ASSERT_EQ(cuerpos.count("veld.buscar_alias(p_alias text)"), 1u);
  std::string repetidas;
  // Every name with more than one body is listed with each of its files.
  for (const auto& [nombre, donde] : cuerpos)
    if (donde.size() > 1) {
      repetidas += nombre + ":";
      for (const auto& a : donde) repetidas += " " + a;
      repetidas += "\n";
    }
  EXPECT_EQ(repetidas, "");
}

TEST(VeldInit, AFileAddedLaterUpgradesEveryDatabaseOfItsModel) {
  const fs::path copia = fs::temp_directory_path() / ("veld-esquemas-" + std::to_string(getpid()));
  fs::remove_all(copia);
  fs::create_directories(copia);
  fs::copy(VELD_FUENTE "/schema", copia / "schema", fs::copy_options::recursive);
  fs::copy_file(VELD_FUENTE "/veld.sql", copia / "veld.sql");
  fs::copy_file(VELD_FUENTE "/rutinas.sql", copia / "rutinas.sql");
  // A presentacion folder with one file goes into the copy before the first init.
  fs::create_directories(copia / "schema" / "presentacion");
  std::ofstream(copia / "schema" / "presentacion" / "000-uno.sql")
      << "CREATE TABLE Uno (idUno integer);\n";

  prueba::ServidorPrueba s;
  const std::string esquemas = (copia / "schema").string();
  ASSERT_EQ(s.veld({"--esquemas", esquemas, "init"}), 0);
  // One presentation of model 32 and one database of model 0.
  s.consultar(
      "SELECT veld.agregar_alias('USR_32_Vieja', 'a'); SELECT veld.agregar_alias('TMP_0_0000ABCD', "
      "'a')");
  // A second file added after init must reach the databases that already exist.
  std::ofstream(copia / "schema" / "presentacion" / "001-dos.sql")
      << "CREATE TABLE Dos (idDos integer);\n";
  std::string salida;
  ASSERT_EQ(s.veld({"--esquemas", esquemas, "init"}, "", &salida), 0) << salida;
  // The second init reports exactly one file applied.
  EXPECT_NE(salida.find(" 1 archivos"), std::string::npos) << salida;
  // Lists the tables of each non-system alias. The LEFT JOIN keeps an alias with no tables, whose
  // list is then null.
  const auto tablas = s.consultar(
      "SELECT E.Esquema, string_agg(t.tablename, ',' ORDER BY t.tablename) FROM "
      "sis_mirtel.Esquemas E "
      "LEFT JOIN pg_tables t ON t.schemaname = E.EsquemaServidor WHERE E.idTiposEsquemas <> 1 "
      "GROUP BY E.Esquema ORDER BY 1");
  // Ordered by alias, row 0 is the model 0 database and row 1 the model 32 presentation.
  ASSERT_EQ(tablas.size(), 2u);
  // The model files of the real questionnaire are there too: look only for the two test tables.
  const auto tiene = [&](std::size_t fila, const std::string& tabla) {
    // Wrapping the list in commas means "uno" matches only a whole table name, never part of a
    // longer one. Unquoted names were folded to lower case.
    const std::string lista = "," + tablas[fila][1].value_or("") + ",";
    return lista.find("," + tabla + ",") != std::string::npos;
  };
  EXPECT_FALSE(tiene(0, "uno") || tiene(0, "dos"))
      << "a teacher-record database takes no presentation table";
  EXPECT_TRUE(tiene(1, "uno") && tiene(1, "dos"));
  fs::remove_all(copia);
}

// A presentation whose rights were laid out for the enabled users' role as a whole, and a table
// added to it since, come out of init with each user's own rights on every table: none for a
// user with "D", and none left to the role.
TEST(VeldInit, ThePresentationsRightsBecomeEachUsersOwn) {
  prueba::ServidorPrueba s;
  s.grupo("Clientes", "IniciarClientes");
  // Two enabled users of one group.
  const auto uno = s.usuario("uno", "clave", "Clientes");
  const auto negado = s.usuario("negado", "clave", "Clientes");
  s.consultar("SELECT veld.agregar_alias('USR_32_Vieja', 'a')");
  const auto esquema = *s.consultar("SELECT veld.esquema_alias('USR_32_Vieja')").at(0).at(0);
  // Gives negado the permission "D" on the presentation.
  s.consultar(
      "INSERT INTO sis_32.PermisosEsquemas (idUsuarios, idEsquemas, Permiso) SELECT U.idUsuarios, "
      "E.idEsquemas, 'D' FROM sis_mirtel.Usuarios U, sis_mirtel.Esquemas E WHERE U.Usuario = '" +
      negado + "' AND E.Esquema = 'USR_32_Vieja'");
  // Lays out the older rights: uno's own access and schema usage, every table and sequence granted
  // to the enabled users' role as a whole, and a table created afterwards as the owner.
  s.consultar("SELECT veld.dar_accesos('" + esquema + "', '" + uno + "', false); " +
              "GRANT USAGE ON SCHEMA " + esquema + " TO " + uno + "; " +
              "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA " + esquema + " TO " +
              s.base() + "_habilitados; GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA " + esquema +
              " TO " + s.base() + "_habilitados; SET ROLE " + s.base() +
              "_propietario; CREATE TABLE " + esquema + ".Nueva (idNueva integer)");
  std::string salida;
  ASSERT_EQ(s.veld({"init"}, "", &salida), 0) << salida;
  // Returns "selectable/total" over the schema's tables and sequences for a role, such as "0/12"
  // for a role with none.
  const auto derechos = [&](const std::string& rol) {
    return *s.consultar("SELECT count(*) FILTER (WHERE has_table_privilege('" + rol +
                        "', c.oid, 'SELECT')) || '/' || count(*) FROM pg_class c WHERE "
                        "c.relnamespace = '" +
                        esquema + "'::regnamespace AND c.relkind IN ('r', 'S')")
                .at(0)
                .at(0);
  };
  // The owner can select every relation, so his count equals the total.
  const auto total = derechos(s.base() + "_propietario");
  EXPECT_EQ(derechos(uno), total);
  // A "0/" prefix holds only when the count is zero, since counts have no leading zeros.
  EXPECT_EQ(derechos(negado).substr(0, 2), "0/");
  EXPECT_EQ(derechos(s.base() + "_habilitados").substr(0, 2), "0/");
}

// The enabled users of an older server, who changed the tables shared by every user themselves,
// come out of init able to change none of them (such a right lets a user lock the table against
// everyone's sign-in); they still add the institution's first row.
TEST(VeldInit, NoUserKeepsAWriteThatLocksASharedTable) {
  prueba::ServidorPrueba s;
  const auto habilitados = s.base() + "_habilitados";
  // Gives the enabled users' role every write on two shared tables and on the institution table.
  s.consultar(
      "GRANT SELECT, INSERT, UPDATE, DELETE ON sis_mirtel.Sesiones, sis_mirtel.Transferencias, "
      "sis_32.InstitucionDatosGenerales TO " +
      habilitados);
  std::string salida;
  ASSERT_EQ(s.veld({"init"}, "", &salida), 0) << salida;
  // has_table_privilege with a list is true when any right in it is held. The result lists every
  // table where the role has one, or "" when there is none.
  const auto tablas = [&](const std::string& derecho) {
    return s
        .consultar("SELECT coalesce(string_agg(c.oid::regclass::text, ', '), '') "
                   "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE "
                   "n.nspname IN ('veld', 'sis_mirtel', 'sis_32', 'sis_1') AND c.relkind = 'r' "
                   "AND has_table_privilege('" +
                   habilitados + "', c.oid, '" + derecho + "')")
        .at(0)
        .at(0)
        .value_or("");
  };
  // No table is left with update, delete or truncate for the enabled users' role.
  EXPECT_EQ(tablas("UPDATE, DELETE, TRUNCATE"), "");
  // Insert remains only on the institution table.
  EXPECT_EQ(tablas("INSERT"), "sis_32.instituciondatosgenerales");
}

TEST_F(Veld, ServeAnswersABroadcastOnLoopback) {
  auto& s = servidorCompartido();
  // A port between 20000 and 39999 derived from the pid, so parallel test programs rarely collide.
  const int puerto = 20000 + getpid() % 20000;
  // The child runs veld serve with no spares. If exec fails it exits with 127.
  const pid_t hijo = fork();
  if (hijo == 0) {
    execl(VELD_PROGRAMA, VELD_PROGRAMA, "--base", s.base().c_str(), "serve", "--difusion",
          std::to_string(puerto).c_str(), "--reservas", "0", static_cast<char*>(nullptr));
    _exit(127);
  }
  const int sock = socket(AF_INET, SOCK_DGRAM, 0);
  const int si = 1;
  // SO_BROADCAST is needed to send to a broadcast address.
  setsockopt(sock, SOL_SOCKET, SO_BROADCAST, &si, sizeof si);
  // A receive waits 200 ms, so 50 tries give the server about ten seconds to start answering.
  timeval espera{0, 200000};
  setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &espera, sizeof espera);
  sockaddr_in destino{};
  destino.sin_family = AF_INET;
  destino.sin_port = htons(static_cast<uint16_t>(puerto));
  // The loopback broadcast address keeps the query on this host.
  inet_pton(AF_INET, "127.255.255.255", &destino.sin_addr);
  std::string respuesta;
  for (int intento = 0; intento < 50 && respuesta.empty(); ++intento) {
    // Sends the five bytes "VELD?", once per try.
    sendto(sock, "VELD?", 5, 0, reinterpret_cast<sockaddr*>(&destino), sizeof destino);
    char buf[1024];
    const auto n = recv(sock, buf, sizeof buf, 0);
    if (n > 0) respuesta.assign(buf, static_cast<size_t>(n));
  }
  close(sock);
  // serve is stopped and reaped before the checks, so a failed check leaves no process behind.
  kill(hijo, SIGTERM);
  waitpid(hijo, nullptr, 0);
  // The answer starts with "VELD\n" and carries key=value lines: the system, the revision and the
  // database server's port.
  EXPECT_EQ(respuesta.rfind("VELD\n", 0), 0u) << respuesta;
  EXPECT_NE(respuesta.find("Sistema=Formalia - Galenia\n"), std::string::npos) << respuesta;
  EXPECT_NE(respuesta.find("Revision=1\n"), std::string::npos) << respuesta;
  EXPECT_NE(respuesta.find("Puerto=" + std::to_string(s.puerto()) + "\n"), std::string::npos)
      << respuesta;
}

// veld serve lays out the spares at start and replaces each one taken, without being asked: on
// the take's notice, even one that comes while it lays out spares of another model, not on its
// timer of a minute.
TEST(VeldServe, KeepsASpareReadyAndReplacesTheOneTaken) {
  prueba::ServidorPrueba s;
  // The spares of the model, once there are at least as many as asked, within the time given.
  const auto reservas = [&](const std::string& modelo, std::size_t cuantas,
                            std::chrono::seconds plazo) {
    const auto fin = std::chrono::steady_clock::now() + plazo;
    for (;;) {
      auto filas = s.consultar("SELECT esquema FROM veld.reservas WHERE modelo = '" + modelo +
                               "' ORDER BY esquema");
      if (filas.size() >= cuantas || std::chrono::steady_clock::now() > fin) return filas;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  };
  // The presentations' spares are laid out here beforehand and the teacher records' are left four
  // short: the serve's first round lays out teacher records only, and the take comes once the
  // first of them is there, three layouts before the round ends.
  s.consultar("SELECT veld.descartar_reservas()");
  // The teacher records' spares left after the discard, read once.
  const std::size_t docentes = reservas("docentes", 0, {}).size();
  // Four more than the larger of the two counts, so the teacher records fall at least four short.
  // With counts 1 and 2, pedidas is 6.
  const std::size_t pedidas = std::max(reservas("presentacion", 0, {}).size(), docentes) + 4;
  // Lays out the presentations' spares up to pedidas here, so serve has none to make for them.
  s.consultar("SELECT veld.reponer_reserva('presentacion', " + std::to_string(pedidas) +
              ") FROM generate_series(1, " + std::to_string(pedidas) + ")");
  const pid_t hijo = fork();
  if (hijo == 0) {
    // The +7 keeps this port apart from the broadcast test's. serve is asked for pedidas spares of
    // each model.
    execl(VELD_PROGRAMA, VELD_PROGRAMA, "--base", s.base().c_str(), "serve", "--difusion",
          std::to_string(20000 + (getpid() + 7) % 20000).c_str(), "--reservas",
          std::to_string(pedidas).c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // A single read of the presentations' spares at the start. It must already be pedidas.
  const auto antes = reservas("presentacion", pedidas, {});
  // Waits up to two minutes for serve's first new teacher-record spare.
  reservas("docentes", docentes + 1, std::chrono::seconds(120));
  // Taking a presentation spare sends the notice.
  s.consultar("SELECT veld.agregar_alias('USR_32_Tomada', 'a')");
  // Still short when read right after the take means the take came while serve was laying out
  // teacher records.
  const bool enCurso = reservas("docentes", pedidas, {}).size() < pedidas;
  // Waits up to 30 seconds for the presentations' spares to be back at pedidas.
  const auto despues = reservas("presentacion", pedidas, std::chrono::seconds(30));
  kill(hijo, SIGTERM);
  waitpid(hijo, nullptr, 0);
  ASSERT_EQ(antes.size(), pedidas);
  EXPECT_TRUE(enCurso) << "the take came after the serve had laid out every spare";
  const auto tomada = s.consultar(
      "SELECT EsquemaServidor FROM sis_mirtel.Esquemas WHERE Esquema = 'USR_32_Tomada'");
  ASSERT_EQ(tomada.size(), 1u);
  // The taken schema was one of the spares before the take.
  EXPECT_NE(std::find(antes.begin(), antes.end(), tomada.at(0)), antes.end());
  EXPECT_EQ(despues.size(), pedidas) << "the spare taken is replaced on its notice";
  // It is no longer a spare afterwards, and a new one stands in the count in its place.
  EXPECT_EQ(std::find(despues.begin(), despues.end(), tomada.at(0)), despues.end());
}

// Any user, a blocked one too, may send notices on the spares' channel: however many come, veld
// serve makes one round of refilling a second (two calls, one per model, while every spare is
// ready).
TEST(VeldServe, ABurstOfNoticesMakesOneRoundASecond) {
  prueba::ServidorPrueba s;
  s.grupo("Ruidosos", "IniciarClientes");
  // agregar makes the user in this group with models 32 and 0; the last field of the row is true.
  const auto ruidoso =
      s.agregar({}, {{"ruidoso", "clave-ruidoso", "Ruidosos", "32,0", true}}).at(0);
  // Makes the server count calls of PL functions in pg_stat_user_functions.
  s.consultar("ALTER DATABASE " + s.base() + " SET track_functions = 'pl'");
  // The calls of the round's routine the statistics show, once they hold at least desde.
  const auto llamadas = [&](int desde, std::chrono::seconds plazo) {
    const auto fin = std::chrono::steady_clock::now() + plazo;
    for (;;) {
      const int n = std::stoi(*s.consultar("SELECT coalesce(sum(calls), 0) FROM "
                                           "pg_stat_user_functions WHERE funcname = "
                                           "'reponer_reserva'")
                                   .at(0)
                                   .at(0));
      if (n >= desde || std::chrono::steady_clock::now() > fin) return n;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  };
  const pid_t hijo = fork();
  if (hijo == 0) {
    execl(VELD_PROGRAMA, VELD_PROGRAMA, "--base", s.base().c_str(), "serve", "--difusion",
          std::to_string(20000 + (getpid() + 11) % 20000).c_str(), "--reservas", "2",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // serve's first round is two calls, one per model.
  const int antes = llamadas(2, std::chrono::seconds(60));
  Usuario u;
  // A session of the noisy user on this test's own server.
  u.conn.reset(PQconnectdb(s.conexion(ruidoso, "clave-ruidoso").c_str()));
  ASSERT_EQ(PQstatus(u.conn.get()), CONNECTION_OK);
  int enviados = 0;
  const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // Two seconds of NOTIFY every 2 ms, which must be over 100 notices.
  while (std::chrono::steady_clock::now() < fin) {
    EXPECT_EQ(u.ejecutar("NOTIFY veld_reservas"), "");
    ++enviados;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A server process hands its statistics on as it ends: once veld serve's have ended, every
  // call it made is counted.
  kill(hijo, SIGTERM);
  waitpid(hijo, nullptr, 0);
  // serve's own sessions are counted by its application name.
  const std::string deVeld = "SELECT count(*) FROM pg_stat_activity WHERE datname = '" + s.base() +
                             "' AND application_name = 'veld'";
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Waits up to a minute for serve's sessions to end, so their statistics are counted.
  while (*s.consultar(deVeld).at(0).at(0) != "0" && std::chrono::steady_clock::now() < limite)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(*s.consultar(deVeld).at(0).at(0), "0") << "veld serve's connections ended";
  const int despues = llamadas(0, {});
  ASSERT_GE(antes, 2);
  EXPECT_GT(enviados, 100);
  // At most eight more calls, two per round over four rounds, however many notices were sent.
  EXPECT_LE(despues - antes, 2 * 4) << enviados << " notices";
}

TEST_F(Veld, AWrongNumberOfSparesIsRefused) {
  // A negative number, a word, an empty value and one past 9999 all fail with the same range
  // sentence.
  for (const std::string cantidad : {"-1", "dos", "", "10000"}) {
    std::string salida;
    EXPECT_EQ(servidorCompartido().veld({"reponer", "--reservas", cantidad}, "", &salida), 1)
        << cantidad;
    EXPECT_NE(salida.find("--reservas debe ser un número entero entre 0 y 9999"), std::string::npos)
        << salida;
  }
}

}  // namespace

// The one-institution rule reaches a server that already holds several rows: the first stays
// where the program reads it, the others are kept aside, none is lost.
TEST(VeldInit, TheOneInstitutionRuleKeepsTheRowsBeyondTheFirstAside) {
  prueba::ServidorPrueba s;
  // Undoes the one-institution rule: drops its index and the aside table, forgets the applied
  // record of the institution file, and leaves three rows inserted in the order 7, 9, 8.
  s.consultar(
      "DROP INDEX sis_32.institucion_una_fila; DROP TABLE "
      "sis_32.InstitucionDatosGeneralesAnteriores;"
      "DELETE FROM veld.aplicados WHERE esquema = 'sis_32' AND archivo LIKE '%570-institucion%';"
      "DELETE FROM sis_32.InstitucionDatosGenerales;"
      "INSERT INTO sis_32.InstitucionDatosGenerales (idInstitucionDatosGenerales, Calle) VALUES "
      "(7, 'Primera'), (9, 'Segunda'), (8, 'Tercera')");
  std::string salida;
  // init applies the institution file again over the three rows.
  ASSERT_EQ(s.veld({"init"}, "", &salida), 0) << salida;
  // Row 7 with "Primera" stays in the main table.
  EXPECT_EQ(s.consultar("SELECT idInstitucionDatosGenerales, Calle FROM "
                        "sis_32.InstitucionDatosGenerales"),
            (prueba::Filas{{"7", "Primera"}}));
  // The other two rows are in the aside table, ordered by id.
  EXPECT_EQ(s.consultar("SELECT idInstitucionDatosGenerales, Calle FROM "
                        "sis_32.InstitucionDatosGeneralesAnteriores ORDER BY 1"),
            (prueba::Filas{{"8", "Tercera"}, {"9", "Segunda"}}));
  // With the rule back in place, a second row cannot be inserted.
  EXPECT_ANY_THROW(
      s.consultar("INSERT INTO sis_32.InstitucionDatosGenerales (Calle) VALUES ('x')"));
}
