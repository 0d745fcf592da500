// The session module against the real server: signing in, the destinations, the checks of the
// server, its models and the user with their exact messages, run modes, the presentation
// listings and the users' permission letters.
#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <time.h>

#include <QDate>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "core/qvExcepciones.h"
#include "core/qvMensaje.h"
#include "platform/nx/nxErrores.h"
#include "session/FdmCliente.h"
#include "session/qmtMemTable.h"
#include "tests/session/ClienteServidor.h"

namespace {

using prueba::q;

// The connections the server holds for the user, once they are as many as expected (a closed one
// goes within a moment), else after five seconds.
int conexionesDe(const std::string& usuario, int esperadas) {
  // Starting at -1 makes the loop query at least once for any expected count of zero or more.
  int cuantas = -1;
  // At most 100 queries, 50 ms apart, which gives the roughly five seconds the caller is promised.
  for (int vez = 0; vez < 100 && cuantas != esperadas; ++vez) {
    if (vez) usleep(50000);
    const auto filas = prueba::servidorCompartido().consultar(
        "SELECT count(*) FROM pg_stat_activity WHERE usename = lower('" + usuario + "')");
    cuantas = std::stoi(filas.at(0).at(0).value_or("-1"));
  }
  return cuantas;
}

// True once the server holds no connection of the user.
bool sinConexiones(const std::string& usuario) {
  return conexionesDe(usuario, 0) == 0;
}

// Run mode and hidden code are process-wide settings that several tests change. SetUp and TearDown
// both reset them so that no test inherits another's mode.
class FdmClienteServidor : public ::testing::Test {
 protected:
  void SetUp() override {
    qv::qvFijarModoEjecucion(qv::meNormal);
    qv::qvFijarCodigoOculto(false);
  }
  // Undoes every server change the refusal cases make: the server's code name and state, both
  // model rows and the user's connection limit. RechazosDelServidorConSuMensaje also calls it
  // after each case, so the cases do not pile up.
  void TearDown() override {
    servidor().consultar(
        "UPDATE sis_mirtel.InformacionServidor SET CodeName = 'VELD', Estado = 6;"
        "UPDATE sis_mirtel.Modelos SET Revision = 1, idConvocatorias = 32 WHERE idModelos = 1;"
        "UPDATE sis_mirtel.Modelos SET idConvocatorias = 0 WHERE idModelos = 2;"
        "ALTER ROLE " + u->cliente + " CONNECTION LIMIT -1;");
    qv::qvFijarModoEjecucion(qv::meNormal);
    qv::qvFijarCodigoOculto(false);
  }
  static prueba::ServidorPrueba& servidor() { return prueba::servidorCompartido(); }

  // Connects, sending a failure to the central handler as the login dialog does.
  bool conectar(const std::string& usuario, const QString& clave = QStringLiteral("clave"),
                const QString& destino = prueba::destinoServidor()) {
    try {
      cliente.Conectar(q(usuario), clave, servidor().puerto(), destino);
      return true;
    } catch (...) {
      cliente.ManejarError(std::current_exception());
      return false;
    }
  }

  // The scratch server first: the module's transport takes its database when it is made.
  const prueba::Usuarios* u = (prueba::prepararCliente(), &prueba::usuarios());
  TdmCliente cliente;
};

TEST_F(FdmClienteServidor, IniciaSesionYAbreLoNecesario) {
  prueba::Mensajes mensajes;
  // If the sign-in fails, value(0) prints the first message shown, or an empty text if there was
  // none.
  ASSERT_TRUE(conectar(u->cliente)) << mensajes.vistos.value(0).texto.toStdString();
  // A normal sign-in must show no message at all.
  EXPECT_TRUE(mensajes.vistos.isEmpty());
  EXPECT_EQ(cliente.ObtenerUsuarioActual(), q(u->cliente));
  EXPECT_EQ(cliente.ObtenerAnioActual(), QDate::currentDate().year());
  EXPECT_TRUE(cliente.FichaDocente());
  EXPECT_TRUE(cliente.ndbModelo.Active());
  EXPECT_TRUE(cliente.ndbModeloFD.Active());
  // Each data set is named in the failure output, so it is clear which one stayed closed.
  for (auto* d :
       {cliente.nxqSesiones, cliente.nxqModelos, cliente.nxqEsquemas, cliente.nxqPermisosEsquemas})
    EXPECT_TRUE(d->Active()) << d->Name().toStdString();
  EXPECT_FALSE(cliente.AdministraClientes());
  EXPECT_EQ(qv::qvModoEjecucion(), qv::meNormal);
  EXPECT_EQ(cliente.nwsTransporteWinsock.ServerName, prueba::destinoServidor());
}

TEST_F(FdmClienteServidor, DestinoConYSinArroba) {
  struct Caso {
    QString destino, servidor;
  };
  for (const auto& c : {Caso{QStringLiteral("127.0.0.1"), QStringLiteral("VELD@127.0.0.1")},
                        Caso{QStringLiteral("VELD@127.0.0.1"), QStringLiteral("VELD@127.0.0.1")}}) {
    // The same module reconnects in each case, so the second case also shows that reconnecting
    // replaces the earlier server name.
    ASSERT_TRUE(conectar(u->cliente, QStringLiteral("clave"), c.destino));
    EXPECT_EQ(cliente.nwsTransporteWinsock.ServerName, c.servidor);
  }
}

TEST_F(FdmClienteServidor, DestinoVacioBuscaPorDifusionYNombraAlServidor) {
  prueba::Difusion difusion;
  prueba::Mensajes mensajes;
  // An empty destination, with the broadcast helper's port, makes the client search by broadcast.
  // It then names the server it found and reports its address in one message.
  ASSERT_NO_THROW(cliente.Conectar(q(u->cliente), QStringLiteral("clave"), difusion.puerto, {}));
  EXPECT_EQ(cliente.nwsTransporteWinsock.ServerName, QStringLiteral("VELD@127.0.0.1"));
  ASSERT_FALSE(mensajes.vistos.isEmpty());
  EXPECT_EQ(mensajes.vistos[0].texto,
            QStringLiteral("Se ha realizado exitosamente la conexión al servidor ubicado en "
                           "127.0.0.1."));
}

TEST_F(FdmClienteServidor, CompresionSegunElAjuste) {
  struct Caso {
    int ajuste, nivel;
  };
  // Starting at level 1, unlike the first expected 9, shows that connecting really sets the level.
  cliente.nwsTransporteWinsock.CompressionLevel = 1;
  // The traced mapping: settings 3 and 7 give 9, 0 gives 0, 2 and -1 give 5, and 1 gives 1. Values
  // above 3 therefore saturate at 9, and a negative value falls to 5.
  for (const Caso c : {Caso{3, 9}, Caso{7, 9}, Caso{0, 0}, Caso{2, 5}, Caso{-1, 5}, Caso{1, 1}}) {
    qv::qvConfiguracion().Escribir(qv::ajustes::Compresion, c.ajuste);
    ASSERT_TRUE(conectar(u->cliente));
    EXPECT_EQ(cliente.nwsTransporteWinsock.CompressionLevel, c.nivel) << c.ajuste;
  }
  // Puts the setting back to 2 so later connections in the process use level 5.
  qv::qvConfiguracion().Escribir(qv::ajustes::Compresion, 2);
}

TEST_F(FdmClienteServidor, ElTiempoMaximoDeConsultasLlegaALasConsultasEnMemoria) {
  // The setting is read while connecting, so it is written before conectar. It is restored right
  // after, before the assertion, so a failed sign-in cannot leave the one-unit timeout behind.
  qv::qvConfiguracion().Escribir(qv::ajustes::TimeoutQuery, 1);
  const bool conectado = conectar(u->cliente);
  qv::qvConfiguracion().Escribir(qv::ajustes::TimeoutQuery, 60);
  ASSERT_TRUE(conectado);
  TnxMemQuery lenta;
  lenta.Database = &cliente.ndbGestion;
  // Sleeping three seconds outlasts the timeout taken from the setting of 1.
  lenta.SQL = {"SELECT pg_sleep(3)"};
  int codigo = 0;
  try {
    lenta.Open();
  } catch (const EnxDatabaseError& e) {
    codigo = e.ErrorCode();
  }
  // The timeout is static and shared by every memory query, so it is reset here for the rest of
  // the process.
  TnxMemQuery::FijarTimeoutConsulta(60000);
  EXPECT_EQ(codigo, nxCodigo::TiempoAgotado);
}

TEST_F(FdmClienteServidor, RechazosDelServidorConSuMensaje) {
  const QString modelo32 =
      QStringLiteral("El servidor al que se ha conectado no tiene instalado el modelo ") +
      qv::qvTituloCompleto() +
      QStringLiteral(
          " necesario para iniciar este sistema. Seleccione otro servidor o "
          "contáctese con el administrador para coordinar la instalación del modelo "
          "necesario.");
  // The connections the user keeps on the server after each refusal: the session's and the
  // management database's once they were open, never one the refusal came before.
  struct Caso {
    const char* nombre;
    std::string sql;
    QString clave, destino, mensaje;
    // Two is the default because, in most cases, the session and the management database are
    // already open when the refusal comes.
    int abiertas = 2;
  };
  // The first two cases change only the password or the destination, so they run no SQL. Both are
  // refused before any connection is opened, hence 0.
  const Caso casos[] = {
      {"contraseña", "", QStringLiteral("equivocada"), prueba::destinoServidor(),
       QStringLiteral("El nombre de usuario o la contraseña son incorrectos. Por favor intente "
                      "nuevamente. (10036)"),
       0},
      {"servidor desconocido", "", QStringLiteral("clave"),
       QStringLiteral("servidor-inexistente.invalid"),
       QStringLiteral("No se pudo localizar un servidor en el destino que ha especificado. "
                      "Verifique que el equipo y puerto de destino sean correctos, que el mismo "
                      "esté activo y que la red esté funcionando sin inconvenientes. (11278)"),
       0},
      // The third connection, the model database's, is one too many for the user.
      {"límite de conexiones", "ALTER ROLE " + u->cliente + " CONNECTION LIMIT 2",
       QStringLiteral("clave"), prueba::destinoServidor(),
       QStringLiteral("No es posible iniciar la sesión porque se alcanzó la cantidad máxima de "
                      "sesiones establecidas en el servidor. Ante cualquier duda contáctese con "
                      "el administrador. (9486)")},
      {"otro servidor", "UPDATE sis_mirtel.InformacionServidor SET CodeName = 'veld'",
       QStringLiteral("clave"), prueba::destinoServidor(),
       QStringLiteral("La versión del servidor a la que está intentando conectarse no es "
                      "compatible o no es un servidor unificado. Seleccione otro servidor de "
                      "destino o contáctese con el administrador para obtener mas información.")},
      {"pausado", "UPDATE sis_mirtel.InformacionServidor SET Estado = 8", QStringLiteral("clave"),
       prueba::destinoServidor(),
       QStringLiteral("No se puede conectar al servidor debido a que el mismo está pausado. Ante "
                      "cualquier duda, contáctese con el administrador.")},
      {"inactivo", "UPDATE sis_mirtel.InformacionServidor SET Estado = 0", QStringLiteral("clave"),
       prueba::destinoServidor(),
       QStringLiteral("No se puede conectar al servidor debido a que el mismo está inactivo. Ante "
                      "cualquier duda, contáctese con el administrador.")},
      {"sin modelo", "UPDATE sis_mirtel.Modelos SET idConvocatorias = 99 WHERE idModelos = 1",
       QStringLiteral("clave"), prueba::destinoServidor(), modelo32},
      {"revisión 0", "UPDATE sis_mirtel.Modelos SET Revision = 0 WHERE idModelos = 1",
       QStringLiteral("clave"), prueba::destinoServidor(),
       QStringLiteral("La versión del modelo instalado en el servidor es incompatible con la "
                      "versión del sistema. Deberá actualizarlo antes de poder iniciar sesión. "
                      "Contáctese con el administrador para informarle este problema.")},
      {"sin ficha docente",
       "UPDATE sis_mirtel.Modelos SET idConvocatorias = 98 WHERE idModelos = 2",
       QStringLiteral("clave"), prueba::destinoServidor(),
       QStringLiteral("El servidor al que se ha conectado no tiene instalado el modelo Ficha del "
                      "Docente Unificada, el cual es necesario para iniciar este sistema. "
                      "Seleccione otro servidor o contáctese con el administrador para coordinar "
                      "la instalación del modelo necesario.")},
  };
  // Each case applies its SQL, expects exactly one error message with OK and the error icon, and
  // waits for the expected connection count. It then calls TearDown so the next case starts from
  // an untouched server.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    if (!c.sql.empty()) servidor().consultar(c.sql);
    prueba::Mensajes mensajes;
    EXPECT_FALSE(conectar(u->cliente, c.clave, c.destino));
    ASSERT_EQ(mensajes.vistos.size(), 1);
    EXPECT_EQ(mensajes.vistos[0].texto, c.mensaje);
    EXPECT_EQ(mensajes.vistos[0].banderas, qv::MB_OK | qv::MB_ICONERROR);
    // conexionesDe keeps polling until the count matches, so a connection that closes late still
    // passes, within five seconds.
    EXPECT_EQ(conexionesDe(u->cliente, c.abiertas), c.abiertas);
    TearDown();
  }
}

// Revisions 1 and 2 are accepted, while the refusal cases show that revision 0 is rejected.
// TearDown puts revision 1 back.
TEST_F(FdmClienteServidor, RevisionesAceptadasDelModelo) {
  for (int revision : {1, 2}) {
    servidor().consultar("UPDATE sis_mirtel.Modelos SET Revision = " + std::to_string(revision) +
                         " WHERE idModelos = 1");
    EXPECT_TRUE(conectar(u->cliente)) << revision;
  }
}

// Users whose privileges are refused after sign-in. Every database and the session must be closed
// again, and the server must drop their connections.
TEST_F(FdmClienteServidor, PrivilegiosRechazadosCierranLaSesion) {
  struct Caso {
    std::string usuario;
    QString mensaje;
  };
  const Caso casos[] = {
      {u->bloqueado,
       QStringLiteral("El usuario ingresado ha sido bloqueado por el administrador del sistema. "
                      "No podrá iniciar sesión hasta que sea desbloqueado. Ante cualquier duda, "
                      "consulte con el administrador.")},
      {u->sinInicio,
       QStringLiteral("El usuario ingresado no tiene privilegios suficientes para iniciar este "
                      "sistema. Deberá tener asignado el permiso de inicio de clientes para poder "
                      "ingresar. Ante cualquier duda, consulte con el administrador.")},
      {u->sinModelo,
       QStringLiteral("El usuario ingresado no tiene privilegios suficientes para trabajar con "
                      "este sistema. Deberá tener asignado el permiso de acceso al modelo "
                      "correspondiente. Ante cualquier duda, consulte con el administrador.")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.usuario);
    prueba::Mensajes mensajes;
    EXPECT_FALSE(conectar(c.usuario));
    ASSERT_EQ(mensajes.vistos.size(), 1);
    EXPECT_EQ(mensajes.vistos[0].texto, c.mensaje);
    // These refusals use the title "Error", besides their own text.
    EXPECT_EQ(mensajes.vistos[0].titulo, QStringLiteral("Error"));
    for (const TnxDatabase* base : {&cliente.ndbGestion, &cliente.ndbModelo, &cliente.ndbModeloFD})
      EXPECT_FALSE(base->Active()) << base->AliasName.toStdString();
    EXPECT_FALSE(cliente.nxsSesion.Active());
    // sinConexiones waits up to five seconds, as the server may take a moment to drop a closed
    // connection.
    EXPECT_TRUE(sinConexiones(c.usuario)) << "the server still serves the refused user";
  }
}

// The administrator gets in even though the fixture's users give him no model permission. He is
// reported as administrating clients.
TEST_F(FdmClienteServidor, AdministradorSinPermisoDeModeloIgualIngresa) {
  ASSERT_TRUE(conectar(u->administrador));
  EXPECT_TRUE(cliente.AdministraClientes());
  EXPECT_TRUE(cliente.FichaDocente()) << "the teacher-record model is his";
}

TEST_F(FdmClienteServidor, ModoDeEjecucionSegunGrupoOCodigoOculto) {
  const QString depurador = QStringLiteral(
      "El sistema se iniciará desde el comprobador de errores. El mismo permitirá diagnosticar "
      "problemas mas precisos, pero no se recomienda trabajar normalmente en esta modalidad. "
      "Cuando haya terminado, reinicie este sistema.");
  // modoOculto is the mode preset before connecting. comienzo is the expected start of the single
  // message, or null when none may appear.
  struct Caso {
    std::string usuario;
    bool oculto;
    int modoOculto, modo;
    const char* comienzo;
  };
  // With hidden code off, the user's group decides: depurador gives comprobador, seguro gives
  // seguro, and cliente ignores the preset 2 and runs normally. With hidden code on, the preset
  // mode wins over the group, as depurador ends in seguro.
  const Caso casos[] = {
      {u->depurador, false, 0, qv::meComprobador, "El sistema se iniciará desde el comprobador"},
      {u->seguro, false, 0, qv::meSeguro, "El sistema se iniciará en modo seguro."},
      {u->cliente, false, 2, qv::meNormal, nullptr},
      {u->cliente, true, qv::meSilencioso, qv::meSilencioso,
       "El sistema se iniciará en modo silencioso."},
      {u->depurador, true, qv::meSeguro, qv::meSeguro, "El sistema se iniciará en modo seguro."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.usuario + (c.oculto ? " oculto" : ""));
    // Both settings are written before each connection because the module reads them while signing
    // in.
    qv::qvFijarCodigoOculto(c.oculto);
    qv::qvFijarModoEjecucion(c.modoOculto);
    prueba::Mensajes mensajes;
    ASSERT_TRUE(conectar(c.usuario));
    EXPECT_EQ(qv::qvModoEjecucion(), c.modo);
    if (c.comienzo) {
      ASSERT_EQ(mensajes.vistos.size(), 1);
      EXPECT_TRUE(mensajes.vistos[0].texto.startsWith(QString::fromUtf8(c.comienzo)));
    } else {
      EXPECT_TRUE(mensajes.vistos.isEmpty());
    }
  }
  // Finally, with everything reset, checks the whole text of the debugger notice rather than only
  // its start.
  qv::qvFijarCodigoOculto(false);
  qv::qvFijarModoEjecucion(qv::meNormal);
  prueba::Mensajes mensajes;
  ASSERT_TRUE(conectar(u->depurador));
  ASSERT_EQ(mensajes.vistos.size(), 1);
  EXPECT_EQ(mensajes.vistos[0].texto, depurador);
}

// While the server cannot analyse a table (another session holds it), the optimisation waits for
// the server's answer without keeping the processor busy.
TEST_F(FdmClienteServidor, OptimizarEsperaAlServidorSinOcuparElProcesador) {
  ASSERT_TRUE(conectar(u->administrador));
  const QString alias = QStringLiteral("USR_32_Espera");
  cliente.nxsSesion.AddAlias(alias, QStringLiteral("a"));
  const std::string tabla =
      cliente.nxsSesion.IdentificadorEsquema(alias).toStdString() + ".Carreras";
  std::atomic<bool> tomada{false};
  // A second connection, opened with libpq directly, holds an exclusive lock on the table for 1.5
  // s inside a transaction. The rollback then releases the lock.
  std::thread bloqueo([&] {
    PGconn* conn = PQconnectdb(servidor().conexion(u->administrador, "clave").c_str());
    PQclear(PQexec(conn, ("BEGIN; LOCK TABLE " + tabla + " IN ACCESS EXCLUSIVE MODE").c_str()));
    tomada = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    PQclear(PQexec(conn, "ROLLBACK"));
    PQfinish(conn);
  });
  while (!tomada) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // CPU seconds of the whole process, including the locking thread, which spends its time asleep.
  const auto procesador = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
  };
  const double cpuAntes = procesador();
  QElapsedTimer reloj;
  reloj.start();
  EXPECT_NO_THROW(cliente.OptimizarEsquema(alias));
  const double espera = double(reloj.elapsed()) / 1000, cpu = procesador() - cpuAntes;
  // The join comes before the alias is deleted, so the lock is gone by then.
  bloqueo.join();
  cliente.nxsSesion.DeleteAlias(alias);
  EXPECT_GT(espera, 1.0) << "the table was held";
  // For example, a 1.5 s wait allows under 0.375 s of processor time. A busy loop polling the
  // server would use far more.
  EXPECT_LT(cpu, espera / 4) << "processor seconds while waiting " << espera << " s";
}

TEST_F(FdmClienteServidor, ReconectarNoRepiteLaRestriccionDeTitulos) {
  // Three sign-ins on the same module must not append the title restriction again each time.
  for (int vez = 0; vez < 3; ++vez) ASSERT_TRUE(conectar(u->cliente));
  EXPECT_EQ(cliente.nxqTitulosTroncales->SQL.count(QStringLiteral("WHERE idTitulosTroncales")), 1);
  EXPECT_TRUE(cliente.nxqTitulosTroncales->SQL.endsWith(
      QStringLiteral("\n WHERE idTitulosTroncales IN (19, 1000)")));
  // Opening the query shows that the SQL built after several reconnections is still valid.
  EXPECT_NO_THROW(cliente.nxqTitulosTroncales->Open());
}

// Presentation databases of every kind that the listings must take or leave out.
class Listados : public FdmClienteServidor {
 protected:
  void SetUp() override {
    FdmClienteServidor::SetUp();
    ASSERT_TRUE(conectar(u->administrador));
  }
  void TearDown() override {
    for (const auto& alias : creados_) {
      try {
        cliente.nxsSesion.DeleteAlias(alias);
      } catch (...) {
      }
    }
    FdmClienteServidor::TearDown();
  }
  // A database with its academic unit and programmes (name, completed).
  void presentacion(const QString& alias, const QString& ua,
                    const std::vector<std::pair<QString, bool>>& carreras) {
    cliente.nxsSesion.AddAlias(alias, QStringLiteral("a"));
    creados_ << alias;
    TnxDatabase base;
    base.Session = &cliente.nxsSesion;
    base.AliasName = alias;
    base.Open();
    base.Ejecutar(QStringLiteral("INSERT INTO UnidadesAcademicas (UnidadAcademica) VALUES (:ua)"),
                  {{QStringLiteral("ua"), ua}});
    for (const auto& [carrera, completada] : carreras)
      base.Ejecutar(QStringLiteral("INSERT INTO Carreras (Carrera, Completada, idTiposCarrera) "
                                   "VALUES (:c, :completada, 4)"),
                    {{QStringLiteral("c"), carrera}, {QStringLiteral("completada"), completada}});
  }
  // Walks the data set from its first row to the end and leaves it positioned at the end.
  QStringList columna(TDataSet* d, const char* campo) {
    QStringList valores;
    for (d->First(); !d->Eof(); d->Next())
      valores << d->FieldByName(QString::fromLatin1(campo))->AsString();
    return valores;
  }
  QStringList creados_;
};

// One database each for: two plain ones, one in quarantine, one with letter D, one with letter L,
// and a temporary one.
TEST_F(Listados, SoloPresentacionesDelModeloPermitidasYFueraDeCuarentena) {
  presentacion(QStringLiteral("USR_32_Medicina"), QStringLiteral("Facultad de Medicina"),
               {{QStringLiteral("Medicina"), true}, {QStringLiteral("Enfermería"), false}});
  presentacion(QStringLiteral("USR_32_O'Higgins \"Sur\""), QStringLiteral("Sede O'Higgins"),
               {{QStringLiteral("Odontología"), true}});
  presentacion(QStringLiteral("USR_32_Cuarentena"), QStringLiteral("En cuarentena"), {});
  presentacion(QStringLiteral("USR_32_Denegada"), QStringLiteral("Denegada"), {});
  presentacion(QStringLiteral("USR_32_Lectura"), QStringLiteral("Solo lectura"), {});
  // The TMP_ prefix marks a database the listings must leave out, like the quarantined and the D
  // ones.
  presentacion(QStringLiteral("TMP_32_0000ABCD"), QStringLiteral("Temporal"), {});
  servidor().consultar(
      "UPDATE sis_mirtel.Esquemas SET Cuarentena = true WHERE Esquema = 'USR_32_Cuarentena'");
  const std::string idUsuario =
      "(SELECT idUsuarios FROM sis_mirtel.Usuarios WHERE Usuario = '" + u->administrador + "')";
  const auto permiso = [&](const char* alias, const char* letra) {
    servidor().consultar(
        "INSERT INTO sis_32.PermisosEsquemas (idUsuarios, idEsquemas, Permiso) SELECT " +
        idUsuario + ", idEsquemas, '" + letra + "' FROM sis_mirtel.Esquemas WHERE Esquema = '" +
        alias + "'");
  };
  permiso("USR_32_Denegada", "D");
  permiso("USR_32_Lectura", "L");
  // The client caches permissions and schemas, so both are refreshed after the direct SQL.
  cliente.nxqPermisosEsquemas->Refresh();
  cliente.nxqEsquemas->Refresh();

  // The look-up ignores case: the lowercase alias still finds letter D. Databases without a row,
  // and aliases that do not exist, read E.
  EXPECT_EQ(cliente.PermisoEsquema(QStringLiteral("usr_32_denegada")), QStringLiteral("D"));
  EXPECT_EQ(cliente.PermisoEsquema(QStringLiteral("USR_32_Lectura")), QStringLiteral("L"));
  EXPECT_EQ(cliente.PermisoEsquema(QStringLiteral("USR_32_Medicina")), QStringLiteral("E"));
  EXPECT_EQ(cliente.PermisoEsquema(QStringLiteral("USR_32_Ninguna")), QStringLiteral("E"));

  // Only Medicina, O'Higgins and Lectura are listed. cNombreEsquema is the alias without its
  // "USR_32_" prefix.
  cliente.CargarPresentaciones(false);
  EXPECT_EQ(
      columna(cliente.nxqListadoUAs, "Esquema"),
      (QStringList{QStringLiteral("USR_32_Medicina"), QStringLiteral("USR_32_O'Higgins \"Sur\""),
                   QStringLiteral("USR_32_Lectura")}));
  EXPECT_EQ(columna(cliente.nxqListadoUAs, "cNombreEsquema"),
            (QStringList{QStringLiteral("Medicina"), QStringLiteral("O'Higgins \"Sur\""),
                         QStringLiteral("Lectura")}));
  EXPECT_EQ(columna(cliente.nxqListadoUAs, "UnidadAcademica")[1], QStringLiteral("Sede O'Higgins"));

  // The programme listing follows the current row of the unit listing: the first unit gives
  // Medicina's two programmes, and Next gives O'Higgins' one.
  cliente.nxqListadoUAs->First();
  EXPECT_EQ(columna(cliente.nxqListadoCarreras, "Carrera"),
            (QStringList{QStringLiteral("Medicina"), QStringLiteral("Enfermería")}));
  cliente.nxqListadoUAs->Next();
  EXPECT_EQ(columna(cliente.nxqListadoCarreras, "Carrera"),
            QStringList{QStringLiteral("Odontología")});

  // Passing true keeps only completed programmes, so Enfermería, not completed, drops out.
  cliente.CargarPresentaciones(true);
  cliente.nxqListadoUAs->First();
  EXPECT_EQ(columna(cliente.nxqListadoCarreras, "Carrera"),
            QStringList{QStringLiteral("Medicina")});
  cliente.CerrarPresentaciones();
  EXPECT_FALSE(cliente.nxqListadoUAs->Active());
  EXPECT_FALSE(cliente.nxqListadoCarreras->Active());
}

TEST_F(Listados, SinPresentacionesAvisaYAbortaEnSilencio) {
  prueba::Mensajes mensajes;
  // Because this test created no presentation, the load shows one notice and then throws EAbort,
  // which carries no message of its own.
  EXPECT_THROW(cliente.CargarPresentaciones(false), qv::EAbort);
  ASSERT_EQ(mensajes.vistos.size(), 1);
  EXPECT_EQ(mensajes.vistos[0].texto,
            QStringLiteral("No se puede continuar la operación porque no existen presentaciones "
                           "cargadas."));
}

}  // namespace
