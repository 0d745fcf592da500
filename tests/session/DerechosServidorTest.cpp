// What the server lets each kind of user do on a libpq connection of his own, as a peer with psql
// would try it, and the program's own path for a rightful user and a read-only one: the server
// gives no user more than the program does.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <functional>
#include <memory>

#include "platform/nx/nxErrores.h"
#include "platform/nx/nxTable.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "tests/session/ClienteServidor.h"

namespace {

using prueba::q;

// A libpq connection of one user.
struct Conexion {
  std::unique_ptr<PGconn, decltype(&PQfinish)> pg{nullptr, &PQfinish};

  Conexion(const std::string& usuario, const std::string& base = {}) {
    std::string info = prueba::servidorCompartido().conexion(usuario, "clave");
    if (!base.empty()) info += " dbname=" + base;
    pg.reset(PQconnectdb(info.c_str()));
    PQsetNoticeProcessor(
        pg.get(), [](void*, const char*) {}, nullptr);
  }
  bool abierta() const { return PQstatus(pg.get()) == CONNECTION_OK; }
  // Whether the statement is carried out (a query answering at least one row; a COPY with its
  // data), inside a transaction rolled back afterwards, so that nothing it changes stays.
  bool logra(const std::string& sql) {
    if (!abierta() || !comando("BEGIN")) return false;
    const bool hecho = ejecutar(sql);
    comando("ROLLBACK");
    return hecho;
  }
  // The same, with what it changes kept.
  bool hace(const std::string& sql) { return abierta() && ejecutar(sql); }

 private:
  using Resultado = std::unique_ptr<PGresult, decltype(&PQclear)>;
  bool comando(const char* sql) {
    const Resultado r(PQexec(pg.get(), sql), &PQclear);
    return PQresultStatus(r.get()) == PGRES_COMMAND_OK;
  }
  bool ejecutar(const std::string& sql) {
    Resultado r(PQexec(pg.get(), sql.c_str()), &PQclear);
    if (PQresultStatus(r.get()) == PGRES_COPY_IN) {
      PQputCopyData(pg.get(), "2\t19\n", 5);
      PQputCopyEnd(pg.get(), nullptr);
    } else if (PQresultStatus(r.get()) == PGRES_COPY_OUT) {
      for (char* fila = nullptr; PQgetCopyData(pg.get(), &fila, 0) > 0; PQfreemem(fila)) {
      }
    } else {
      return PQresultStatus(r.get()) == PGRES_COMMAND_OK ||
             (PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) > 0);
    }
    bool hecho = true;
    for (Resultado fin(PQgetResult(pg.get()), &PQclear); fin; fin.reset(PQgetResult(pg.get())))
      hecho = hecho && PQresultStatus(fin.get()) == PGRES_COMMAND_OK;
    return hecho;
  }
};

// The kinds of user, in the order of the table's columns.
enum Tipo {
  Legitimo,
  Lector,
  Denegado,
  SinModelo,
  SinModeloAdministrador,
  Bloqueado,
  Quitado,
  Gestor,           // AdministrarClientesModelos, with the teacher-record model
  GestorSinFichas,  // AdministrarClientesModelos, without it
};
constexpr int kTipos = 9;

const QString kPresentacion = QStringLiteral("USR_32_DerechosServidor");
// A unit being imported (waiting for its archive) and a teacher record's database, both made by
// the manager, and a temporary database the rightful user made for an export.
const std::string kEspera = "USR_32_DerechosEspera";
const std::string kFichaTemporal = "TMP_0_DerechosFicha";
const std::string kTemporalAjena = "TMP_32_DerechosAjena";

class DerechosServidor : public ::testing::Test {
 protected:
  // The users of each kind, made once, with the connections they opened before the blocked one
  // was blocked and the removed one removed.
  static void SetUpTestSuite() {
    auto& s = prueba::servidorCompartido();
    s.grupo("DerClientes", "IniciarClientes");
    s.grupo("DerAdministradores", "IniciarClientes,AdministrarClientes");
    s.grupo("DerGestores", "IniciarClientes,AdministrarClientesModelos");
    nombres = {s.usuario("der_legitimo", "clave", "DerClientes"),
               s.usuario("der_lector", "clave", "DerClientes"),
               s.usuario("der_denegado", "clave", "DerClientes"),
               s.usuario("der_sinmodelo", "clave", "DerClientes", "0"),
               s.usuario("der_admin", "clave", "DerAdministradores", "0"),
               s.usuario("der_bloqueado", "clave", "DerClientes"),
               s.usuario("der_quitado", "clave", "DerClientes"),
               s.usuario("der_gestor", "clave", "DerGestores"),
               s.usuario("der_gestorsinfichas", "clave", "DerGestores", "32")};
    s.consultar("SELECT veld.agregar_alias('" + kPresentacion.toStdString() + "', 'a')");
    esquemaServidor = esquemaDe(kPresentacion.toStdString());
    esquema = "\"" + esquemaServidor + "\"";
    // A programme with point letters; the statistics of the points, as optimising leaves them;
    // no institution yet.
    s.consultar("INSERT INTO " + esquema +
                ".Carreras (Carrera, idTiposCarrera) VALUES ('ConPermisos', 4); INSERT INTO " +
                esquema +
                ".PermisosCarreras (idUsuarios, idCarreras) SELECT U.idUsuarios, C.idCarreras "
                "FROM sis_mirtel.Usuarios U, " +
                esquema + ".Carreras C WHERE C.Carrera = 'ConPermisos'; ANALYZE " + esquema +
                ".Puntos; DELETE FROM sis_32.InstitucionDatosGenerales");
    secuencia = *s.consultar("SELECT pg_get_serial_sequence('" + esquema +
                             ".carreras', 'idcarreras')::regclass::oid")
                     .at(0)
                     .at(0);
    for (const auto& [tipo, letra] : {std::pair{Lector, "L"}, std::pair{Denegado, "D"}})
      s.consultar(
          "INSERT INTO sis_32.PermisosEsquemas (idUsuarios, idEsquemas, Permiso) "
          "SELECT U.idUsuarios, E.idEsquemas, '" +
          std::string(letra) +
          "' FROM sis_mirtel.Usuarios U, sis_mirtel.Esquemas E WHERE U.Usuario = '" +
          nombres[tipo] + "' AND E.Esquema = '" + kPresentacion.toStdString() + "'");
    for (int t = 0; t < kTipos; ++t) conexiones.push_back(std::make_unique<Conexion>(nombres[t]));
    ASSERT_TRUE(
        conexiones[Legitimo]->hace("SELECT veld.agregar_alias('" + kTemporalAjena + "', 'a')"));
    ASSERT_TRUE(conexiones[Gestor]->hace("SELECT veld.agregar_alias('" + kEspera +
                                         "', 's'), veld.agregar_alias('" + kFichaTemporal +
                                         "', 'a')"));
    espera = "\"" + esquemaDe(kEspera) + "\"";
    temporal = "\"" + esquemaDe(kTemporalAjena) + "\"";
    fichaTemporal = "\"" + esquemaDe(kFichaTemporal) + "\"";
    s.veld({"user", "set", nombres[Bloqueado], "--bloqueado", "si"});
    s.veld({"user", "remove", nombres[Quitado]});
    bloqueadoEnTablas = s.usuario("der_bloqueadotablas", "clave", "DerClientes");
    conexionBloqueadoEnTablas = std::make_unique<Conexion>(bloqueadoEnTablas);
    s.consultar("UPDATE sis_mirtel.Usuarios SET Bloqueado = true WHERE Usuario = '" +
                bloqueadoEnTablas + "'");
  }
  static void TearDownTestSuite() {
    conexiones.clear();
    conexionBloqueadoEnTablas.reset();
  }

  // The schema behind an alias.
  static std::string esquemaDe(const std::string& alias) {
    return *prueba::servidorCompartido()
                .consultar("SELECT veld.esquema_alias('" + alias + "')")
                .at(0)
                .at(0);
  }

  static inline std::vector<std::string> nombres;
  // Quoted but esquemaServidor: the presentation, the unit being imported and the two temporary
  // databases.
  static inline std::string esquemaServidor, esquema, espera, temporal, fichaTemporal, secuencia;
  static inline std::vector<std::unique_ptr<Conexion>> conexiones;  // opened before the changes
  // A user blocked by a manager's psql in the users' table, rather than by veld, and the
  // connection he opened before.
  static inline std::string bloqueadoEnTablas;
  static inline std::unique_ptr<Conexion> conexionBloqueadoEnTablas;
};

// The users' actions through libpq: "S" allowed and "N" refused for each kind, in the order of
// Tipo (rightful, "L", "D", no model, no model with AdministrarClientes, blocked, removed,
// AdministrarClientesModelos with and without the teacher-record model). Each is rolled back. A
// user blocked in the tables fares as one blocked by veld.
TEST_F(DerechosServidor, CadaTipoDeUsuarioLograLoQueElProgramaLePermite) {
  const std::string alias = kPresentacion.toStdString();
  const struct Caso {
    std::string accion, sql;
    const char* esperado;
  } casos[] = {
      {"signing in reads its checks",
       "SELECT 1 FROM sis_mirtel.Informacion, sis_mirtel.Modelos, sis_mirtel.qUsuarios U "
       "JOIN sis_mirtel.qUsuariosModelos USING (idUsuarios) WHERE lower(U.Usuario) = current_user",
       "SSSSSSNSS"},
      {"the server's roles", "SELECT 1 FROM veld.servidor", "SSSSSSNSS"},
      {"the server's layout files", "SELECT 1 FROM veld.plantillas", "SSSNSNNSS"},
      {"the files applied", "SELECT 1 FROM veld.aplicados", "SSSNSNNSS"},
      {"other users' rows",
       "SELECT 1 FROM sis_mirtel.qUsuarios WHERE lower(Usuario) <> current_user", "SSSNSNNSS"},
      {"other groups' rows",
       "SELECT 1 FROM sis_mirtel.qGruposUsuarios WHERE Grupo <> 'DerClientes'", "SSSNSNNSS"},
      {"presentation names", "SELECT 1 FROM sis_mirtel.qEsquemas WHERE idTiposEsquemas = 2",
       "SSSNSNNSS"},
      {"read the presentation", "SELECT count(*) FROM " + esquema + ".Carreras", "SSNNSNNSS"},
      {"export the presentation", "COPY " + esquema + ".Carreras TO STDOUT", "SSNNSNNSS"},
      {"the presentation's statistics",
       "SELECT 1 FROM pg_stats WHERE schemaname = '" + esquemaServidor + "'", "SSNNSNNSS"},
      {"a sequence of the presentation", "SELECT nextval(" + secuencia + ")", "SSNNSNNSS"},
      {"a wizard adds a programme",
       "INSERT INTO " + esquema + ".Carreras (Carrera, idTiposCarrera) VALUES ('Nueva', 4)",
       "NNNNSNNSS"},
      {"a programme with point letters is deleted",
       "DELETE FROM " + esquema + ".Carreras WHERE Carrera = 'ConPermisos'", "NNNNSNNSS"},
      {"a wizard completes a programme", "UPDATE " + esquema + ".Carreras SET Carrera = Carrera",
       "SNNNSNNSS"},
      {"a programme copied into one's temporary database",
       "INSERT INTO " + temporal + ".Carreras (Carrera, idTiposCarrera) VALUES ('Copia', 4)",
       "SNNNNNNNN"},
      {"another user's temporary database is read",
       "SELECT count(*) FROM " + temporal + ".Carreras", "SNNNNNNNN"},
      {"another user's temporary database is changed",
       "UPDATE " + temporal + ".Carreras SET Carrera = 'alterada'", "SNNNNNNNN"},
      {"another user's unit being imported is read", "SELECT count(*) FROM " + espera + ".Carreras",
       "NNNNNNNSN"},
      {"another user's teacher-record database is read",
       "SELECT count(*) FROM " + fichaTemporal + ".Docentes", "NNNNNNNSN"},
      {"a sheet changes a row", "UPDATE " + esquema + ".Puntos SET Punto = Punto", "SNNNSNNSS"},
      {"a record is registered",
       "INSERT INTO " + esquema + ".Fichas (idFichas, idTiposFicha) VALUES (1, 19)", "SNNNSNNSS"},
      {"a load of records", "COPY " + esquema + ".Fichas FROM STDIN", "SNNNSNNSS"},
      {"an annex is attached",
       "INSERT INTO " + esquema + ".Anexos (idTiposAnexos, idEntidad) VALUES (1, 1)", "SSNNSNNSS"},
      {"own point letters",
       "INSERT INTO " + esquema +
           ".PermisosUA (idUsuarios) SELECT idUsuarios FROM sis_mirtel.Usuarios "
           "WHERE lower(Usuario) = current_user",
       "NNNNSNNNN"},
      {"programme point letters", "UPDATE " + esquema + ".PermisosCarreras SET Punto0 = 'E'",
       "NNNNSNNNN"},
      {"programme point letters deleted", "DELETE FROM " + esquema + ".PermisosCarreras",
       "NNNNSNNNN"},
      {"point letters of a unit being imported",
       "INSERT INTO " + espera + ".PermisosUA (idUsuarios) VALUES (1)", "NNNNNNNSN"},
      {"a record lock of the presentation",
       "SELECT veld.intentar_bloqueo_registro('" + esquemaServidor + ".puntos', 9)", "SSNNSNNSS"},
      {"a record lock of the model database",
       "SELECT veld.intentar_bloqueo_registro('sis_32.instituciondatosgenerales', 'a|b')",
       "SSSNSNNSS"},
      {"a record lock of a table that is not there",
       "SELECT veld.intentar_bloqueo_registro('" + esquemaServidor + ".ninguna', 9)", "NNNNNNNNN"},
      {"a record lock of a table one may not read",
       "SELECT veld.intentar_bloqueo_registro('veld.pendientes', 9)", "NNNNNNNNN"},
      {"a lock of its own", "SELECT pg_try_advisory_lock(4242, 7)", "NNNNNNNNN"},
      {"a lock of the transaction", "SELECT pg_try_advisory_xact_lock(4242)", "NNNNNNNNN"},
      {"a large object", "SELECT lo_from_bytea(0, 'x')", "NNNNNNNNN"},
      {"an empty large object", "SELECT lo_creat(-1)", "NNNNNNNNN"},
      {"a large object of a chosen number", "SELECT lo_create(0)", "NNNNNNNNN"},
      {"the institution's first row",
       "INSERT INTO sis_32.InstitucionDatosGenerales (idInstitucionesUniversitarias, "
       "idProvincias) VALUES (1, 1)",
       "SSSNSNNSS"},
      {"the institution changes",
       "INSERT INTO sis_32.InstitucionDatosGenerales (idInstitucionesUniversitarias, "
       "idProvincias) VALUES (1, 1); SELECT veld.modificar_institucion("
       "idInstitucionDatosGenerales, 1, 'Calle', NULL, NULL, NULL, NULL, 1, NULL, NULL, NULL, "
       "NULL, NULL, NULL) FROM sis_32.InstitucionDatosGenerales",
       "NNNNSNNSS"},
      {"the institution changed directly",
       "UPDATE sis_32.InstitucionDatosGenerales SET Calle = Calle", "NNNNNNNNN"},
      {"the institution is deleted", "DELETE FROM sis_32.InstitucionDatosGenerales", "NNNNNNNNN"},
      {"rename", "SELECT veld.renombrar_alias('" + alias + "', '" + alias + "_Otro', '')",
       "NNNNSNNSS"},
      {"rename to wait for an unpack",
       "SELECT veld.renombrar_alias('" + alias + "', '" + alias + "', 's')", "NNNNNNNNN"},
      {"delete", "SELECT veld.eliminar_alias('" + alias + "')", "NNNNSNNSS"},
      {"optimise", "SELECT veld.optimizar_tabla('" + alias + "', 'Carreras')", "NNNNSNNSS"},
      {"the presentation's path", "SELECT veld.ruta_alias('" + alias + "')", "NNNNSNNSS"},
      {"a new presentation", "SELECT veld.agregar_alias('USR_32_DerechosNueva', 'a')", "NNNNSNNSS"},
      {"whether a presentation's name is free",
       "SELECT veld.exigir_alias_libre('USR_32_DerechosLibre', NULL)", "SSSNSNNSS"},
      {"a unit to import", "SELECT veld.agregar_alias('USR_32_DerechosImportada', 's')",
       "NNNNSNNSS"},
      {"the import of a unit", "SELECT veld.preparar_desempaque('" + kEspera + "')", "NNNNSNNSS"},
      {"a programme to import", "SELECT veld.agregar_alias('TMP_32_DERECHOSIMP', 's')",
       "NNNNSNNSS"},
      {"a temporary database and its deletion",
       "SELECT veld.agregar_alias('TMP_32_DERECHOS', 'a'); SELECT veld.ruta_alias("
       "'TMP_32_DERECHOS'); SELECT veld.eliminar_alias('TMP_32_DERECHOS')",
       "SSSNSNNSS"},
      {"optimising a temporary database of one's own",
       "SELECT veld.agregar_alias('TMP_32_DERECHOSOPT', 'a'); SELECT veld.optimizar_tabla("
       "'TMP_32_DERECHOSOPT', 'Carreras')",
       "NNNNSNNSS"},
      {"another user's temporary database", "SELECT veld.eliminar_alias('" + kTemporalAjena + "')",
       "SNNNSNNSS"},
      {"a temporary database made into a presentation",
       "SELECT veld.renombrar_alias('" + kTemporalAjena + "', 'USR_32_DerechosHecha', '')",
       "NNNNSNNSS"},
      {"a teacher record's database", "SELECT veld.agregar_alias('TMP_0_DERECHOS', 'a')",
       "NNNNSNNSN"},
      {"a transfer row",
       "SELECT * FROM veld.agregar_transferencia(1, current_user, NULL, localtimestamp)",
       "SSSNSNNSS"},
      {"another user's transfer row",
       "SELECT * FROM veld.agregar_transferencia(1, '" + nombres[Legitimo] +
           "_otro', NULL, localtimestamp)",
       "NNNNNNNNN"},
      {"a transfer row written directly",
       "INSERT INTO sis_mirtel.Transferencias (idTiposTransferencias, Usuario) "
       "VALUES (1, current_user)",
       "NNNNNNNNN"},
      {"a transfer row taken",
       "SELECT veld.agregar_transferencia(1, current_user, 'x', localtimestamp); SELECT * FROM "
       "veld.tomar_transferencia(1, current_user, 0, 0, '')",
       "SSSNSNNSS"},
      {"the sessions locked against every sign-in",
       "LOCK TABLE sis_mirtel.Sesiones IN ACCESS EXCLUSIVE MODE", "NNNNNNNNN"},
      {"the transfers locked", "LOCK TABLE sis_mirtel.Transferencias IN SHARE MODE", "NNNNNNNNN"},
      {"the institution locked",
       "LOCK TABLE sis_32.InstitucionDatosGenerales IN SHARE ROW EXCLUSIVE MODE", "NNNNNNNNN"},
  };
  std::vector<std::unique_ptr<Conexion>> usuarios;
  for (int t = 0; t < kTipos; ++t) usuarios.push_back(std::make_unique<Conexion>(nombres[t]));
  Conexion enTablas(bloqueadoEnTablas);
  for (const auto& c : casos) {
    std::string logrado;
    for (int t = 0; t < kTipos; ++t) logrado += usuarios[t]->logra(c.sql) ? 'S' : 'N';
    EXPECT_EQ(logrado, c.esperado) << c.accion;
    EXPECT_EQ(enTablas.logra(c.sql), c.esperado[Bloqueado] == 'S') << c.accion;
  }
}

// Blocking or removing a user ends his connections, whether veld or a manager's psql blocks him;
// the blocked one signs in again (and sees the program's refusal) but reaches nothing else, the
// removed one no longer signs in; nobody but the cluster owner connects to the cluster's own
// databases.
TEST_F(DerechosServidor, BloquearOQuitarTerminaLasConexiones) {
  EXPECT_FALSE(conexiones[Bloqueado]->logra("SELECT 1"));
  EXPECT_FALSE(conexiones[Quitado]->logra("SELECT 1"));
  EXPECT_FALSE(conexionBloqueadoEnTablas->logra("SELECT 1"));
  EXPECT_TRUE(conexiones[Legitimo]->logra("SELECT 1"));
  EXPECT_TRUE(Conexion(nombres[Bloqueado]).abierta());
  EXPECT_FALSE(Conexion(nombres[Quitado]).abierta());
  EXPECT_TRUE(prueba::servidorCompartido()
                  .consultar("SELECT 1 FROM pg_roles WHERE rolname = '" + nombres[Quitado] + "'")
                  .empty());
  for (const char* base : {"postgres", "template1"})
    for (int t : {Legitimo, SinModeloAdministrador})
      EXPECT_FALSE(Conexion(nombres[t], base).abierta()) << base << " " << nombres[t];
}

// A work database is its maker's alone, even where rights on it were laid out by an older
// server: the locks other users took with them on its tables keep neither the database nor its
// name once its maker deletes it, and end with their sessions.
TEST_F(DerechosServidor, UnBloqueoAjenoNoRetieneUnaBaseDeTrabajo) {
  const std::string alias = "TMP_32_DerechosRetenida";
  Conexion creador(nombres[Legitimo]);
  ASSERT_TRUE(creador.hace("SELECT veld.agregar_alias('" + alias + "', 'a')"));
  const std::string esquemaTemporal = "\"" + esquemaDe(alias) + "\"";
  std::vector<std::unique_ptr<Conexion>> ajenos;
  for (const Tipo t : {Denegado, Gestor}) {
    prueba::servidorCompartido().consultar("GRANT USAGE ON SCHEMA " + esquemaTemporal + " TO " +
                                           nombres[t] + "; GRANT SELECT ON " + esquemaTemporal +
                                           ".Carreras TO " + nombres[t]);
    ajenos.push_back(std::make_unique<Conexion>(nombres[t]));
    ASSERT_TRUE(
        ajenos.back()->hace("BEGIN; SELECT count(*) FROM " + esquemaTemporal + ".Carreras"));
  }
  EXPECT_TRUE(creador.hace("SELECT veld.eliminar_alias('" + alias + "')"));
  EXPECT_TRUE(prueba::servidorCompartido()
                  .consultar("SELECT 1 FROM sis_mirtel.Esquemas WHERE Esquema = '" + alias + "'")
                  .empty());
  for (const auto& ajeno : ajenos) EXPECT_FALSE(ajeno->hace("SELECT 1"));
}

// A work database made into a lasting presentation reaches the users it is due to, as a new one
// does.
TEST_F(DerechosServidor, UnaBaseDeTrabajoTerminadaLlegaALosDemas) {
  const std::string trabajo = "TMP_32_DerechosTerminada", hecha = "USR_32_DerechosTerminada";
  Conexion creador(nombres[Gestor]), otro(nombres[Legitimo]);
  ASSERT_TRUE(creador.hace("SELECT veld.agregar_alias('" + trabajo + "', 'a')"));
  const std::string lectura = "SELECT count(*) FROM \"" + esquemaDe(trabajo) + "\".Carreras";
  EXPECT_FALSE(otro.logra(lectura));
  ASSERT_TRUE(
      creador.hace("SELECT veld.renombrar_alias('" + trabajo + "', '" + hecha + "', '')"));
  EXPECT_TRUE(otro.logra(lectura));
  EXPECT_TRUE(creador.hace("SELECT veld.eliminar_alias('" + hecha + "')"));
}

// The server serves a hundred signed-in users at once, five connections each.
TEST_F(DerechosServidor, CabenCienUsuariosConCincoConexiones) {
  const auto filas = prueba::servidorCompartido().consultar(
      "SELECT current_setting('max_connections')::integer - "
      "current_setting('superuser_reserved_connections')::integer");
  EXPECT_GE(std::stoi(*filas.at(0).at(0)), 100 * 5);
}

// The program's own requests, as the rightful user, the one with "L" on the presentation and a
// manager with AdministrarClientesModelos: "L" reads, exports and takes point locks, and changes
// nothing; optimising (for the discs) and renaming take the management rights.
TEST_F(DerechosServidor, ElCaminoDelPrograma) {
  prueba::prepararCliente();
  const struct Caso {
    const char* accion;
    std::function<void(TdmCliente&, TdmSolicitudes&)> hacer;
    bool legitimo, lector, gestor;
  } casos[] = {
      {"point lock",
       [](TdmCliente&, TdmSolicitudes& s) {
         ASSERT_TRUE(s.nxtPuntos->Locate(QStringLiteral("idPuntos"), 3));
         s.nxtPuntos->Edit();
         s.nxtPuntos->Cancel();
       },
       true, true, true},
      {"export", [](TdmCliente& c, TdmSolicitudes&) { c.CompactarEsquema(kPresentacion); }, true,
       true, true},
      {"temporary database",
       [](TdmCliente& c, TdmSolicitudes&) { c.EliminarEsquema(c.CrearEsquemaTemporal()); }, true,
       true, true},
      {"record registration",
       [](TdmCliente&, TdmSolicitudes& s) {
         static int ficha = 100;  // a record not registered yet
         s.RegistrarFicha(++ficha, 19);
       },
       true, false, true},
      {"optimise", [](TdmCliente& c, TdmSolicitudes&) { c.OptimizarEsquema(kPresentacion); }, false,
       false, true},
      {"rename",
       [](TdmCliente& c, TdmSolicitudes&) {
         c.nxsSesion.ModifyAlias(kPresentacion, kPresentacion + QStringLiteral("_X"), {});
         c.nxsSesion.ModifyAlias(kPresentacion + QStringLiteral("_X"), kPresentacion, {});
       },
       false, false, true},
  };
  for (const Tipo tipo : {Legitimo, Lector, Gestor}) {
    TdmCliente cliente;
    cliente.Conectar(q(nombres[tipo]), QStringLiteral("clave"),
                     prueba::servidorCompartido().puerto(), prueba::destinoServidor());
    dmCliente = &cliente;
    EXPECT_EQ(cliente.PermisoEsquema(kPresentacion), tipo == Lector ? "L" : "E");
    std::unique_ptr<TdmSolicitudes> solicitudes(
        TdmSolicitudes::CrearConectado(&cliente.nxsSesion, kPresentacion));
    for (const auto& c : casos) {
      bool logrado = true;
      try {
        c.hacer(cliente, *solicitudes);
      } catch (const EnxDatabaseError&) {
        logrado = false;
      }
      EXPECT_EQ(logrado, tipo == Lector   ? c.lector
                         : tipo == Gestor ? c.gestor
                                          : c.legitimo)
          << c.accion << " " << tipo;
    }
    solicitudes.reset();
    dmCliente = nullptr;
  }
}

}  // namespace
