// The client layer against the real server: sign-in, aliases, transactions, record locks, errors.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <limits>

#include "platform/nx/nxErrores.h"
#include "tests/platform/nx/ClientePrueba.h"
#include "tests/support/PuertoLocal.h"

namespace {

using prueba::servidorCompartido;

// Two groups and their users are created once on the shared server. Every test then starts with a
// new client signed in as the plain user, made in SetUp and destroyed with the fixture.
class NxServidor : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto& s = servidorCompartido();
    s.grupo("Clientes", "IniciarClientes,AdministrarClientes");
    s.grupo("Administradores", "IniciarClientes,AdministrarVeld");
    usuario = s.usuario("cliente", "clave-cliente", "Clientes");
    admin = s.usuario("admin", "clave-admin", "Administradores");
  }
  void SetUp() override {
    cliente = std::make_unique<ClientePrueba>(usuario, "clave-cliente");
    cliente->sesion.Open();
  }
  // Static so that SetUpTestSuite can fill them before any test object exists.
  static inline std::string usuario, admin;
  std::unique_ptr<ClientePrueba> cliente;
};

// Each case changes one thing from a good sign-in, and code 0 means it must succeed. Port 1 has no
// listener, so the refused connection means the server was not found. A base name with a suffix
// the server lacks gives BaseInexistente.
TEST_F(NxServidor, SignInRefusalsCarryTheirCodes) {
  auto& s = servidorCompartido();
  struct Caso {
    std::string usuario, clave, servidor;
    int puerto;
    int codigo;
    // The default lets the first four cases leave base out.
    std::string base = {};  // the database signed in to, when not the server's own
  } casos[] = {
      {usuario, "clave-cliente", "VELD@127.0.0.1", s.puerto(), 0},
      {usuario, "equivocada", "VELD@127.0.0.1", s.puerto(), nxCodigo::AccesoDenegado},
      {"nadie_" + s.base(), "x", "VELD@127.0.0.1", s.puerto(), nxCodigo::AccesoDenegado},
      {usuario, "clave-cliente", "VELD@127.0.0.1", 1, nxCodigo::ServidorNoEncontrado},
      {usuario, "clave-cliente", "VELD@127.0.0.1", s.puerto(), nxCodigo::BaseInexistente,
       s.base() + "_ninguna"},
  };
  for (const auto& c : casos) {
    ClientePrueba otro(c.usuario, c.clave);
    otro.transporte.ServerName = QString::fromStdString(c.servidor);
    otro.transporte.Port = c.puerto;
    // The base is set only when a case gives one; otherwise the transport keeps what the
    // constructor set.
    if (!c.base.empty()) otro.transporte.Base = QString::fromStdString(c.base);
    EXPECT_EQ(codigoDe([&] { otro.sesion.Open(); }), c.codigo) << c.usuario << " " << c.puerto;
    // A refused sign-in must leave the session inactive.
    EXPECT_EQ(otro.sesion.Active(), c.codigo == 0);
  }
}

// A server that takes the connection and then says nothing within the time-out (one slow under
// load) is a time-out, not a server that could not be found.
TEST_F(NxServidor, ASignInThatRunsOutOfTimeIsATimeOut) {
  int puerto = 0;
  // The kernel completes the TCP handshake for a listening socket without any accept. So the
  // client connects and then hears nothing.
  const int mudo = prueba::socketLocal(SOCK_STREAM, &puerto);
  ASSERT_EQ(listen(mudo, 4), 0);
  ClientePrueba otro(usuario, "clave-cliente");
  otro.transporte.ServerName = QStringLiteral("VELD@127.0.0.1");
  otro.transporte.Port = puerto;
  // A short time-out keeps the test quick; the expected code is TiempoAgotado, not
  // ServidorNoEncontrado.
  otro.transporte.Timeout = 500;
  EXPECT_EQ(codigoDe([&] { otro.sesion.Open(); }), nxCodigo::TiempoAgotado);
  EXPECT_FALSE(otro.sesion.Active());
  // The socket is closed only after the client has given up.
  close(mudo);
}

TEST_F(NxServidor, TooManySessionsOfOneUser) {
  auto& s = servidorCompartido();
  const auto limitado = s.usuario("limitado", "clave", "Clientes");
  // The server's own per-role limit. The first session takes the only slot, so the second must be
  // refused with SesionesAgotadas.
  s.consultar("ALTER ROLE \"" + limitado + "\" CONNECTION LIMIT 1");
  ClientePrueba uno(limitado, "clave"), dos(limitado, "clave");
  uno.sesion.Open();
  EXPECT_EQ(codigoDe([&] { dos.sesion.Open(); }), nxCodigo::SesionesAgotadas);
}

TEST_F(NxServidor, AliasLifeCycleWithOddNames) {
  // 7 + 80 + 6 = 93 characters. The ñ takes two bytes in UTF-8, so the name is 173 bytes, far past
  // PostgreSQL's 63-byte identifier limit. The other names carry quotes, a semicolon and a comment
  // marker.
  const QString largo =
      QStringLiteral("USR_32_") + QString(80, QChar(0x00F1)) + QStringLiteral(" \"fin\"");
  const QString nombres[] = {QStringLiteral("USR_32_Facultad de Ingeniería 'Norte'"), largo,
                             QStringLiteral("Ñandú; DROP TABLE x; --")};
  auto& ses = cliente->sesion;
  for (const auto& alias : nombres) {
    SCOPED_TRACE(alias.toStdString());
    ASSERT_EQ(codigoDe([&] { ses.AddAlias(alias, "a"); }), 0);
    EXPECT_EQ(ses.GetAliasPath(alias), "a");
    // Alias names compare ignoring case, so the upper-case form already exists.
    EXPECT_EQ(codigoDe([&] { ses.AddAlias(alias.toUpper(), "a"); }), nxCodigo::NombreExistente);
    comoPropietario(ses.EsquemaServidor(alias),
                    "CREATE TABLE Notas (idNotas integer PRIMARY KEY, Texto varchar(40))");
    auto abierta = cliente->abrir(alias);
    // "texto" binds :Texto because parameter names match ignoring case.
    abierta->Ejecutar("INSERT INTO Notas VALUES (1, :Texto)", {{"texto", QStringLiteral("antes")}});

    const QString nuevo = alias + QStringLiteral(" (2)");
    // After the rename the old name stops resolving at once. The already-open database keeps
    // working, as the next two statements show.
    ses.ModifyAlias(alias, nuevo, "");
    EXPECT_EQ(codigoDe([&] { ses.GetAliasPath(alias); }), nxCodigo::AliasInexistente);
    abierta->Ejecutar("INSERT INTO Notas VALUES (2, 'después')");
    EXPECT_EQ(nxValor(abierta->Ejecutar("SELECT count(*) FROM Notas")).toInt(), 2)
        << "open connections survive";
    // Lower case opens the same alias as "SIS_MIRTEL". IdentificadorEsquema gives the renamed
    // schema as written into SQL, so its table is reachable from another database.
    auto otra = cliente->abrir(QStringLiteral("sis_mirtel"));
    const auto r = otra->Ejecutar("SELECT Texto FROM " + ses.IdentificadorEsquema(nuevo) +
                                  ".Notas ORDER BY 1");
    ASSERT_EQ(r.Filas.size(), 2);
    EXPECT_EQ(r.Filas[0][0].toString(), "antes");

    // Once deleted, the alias can be neither opened nor deleted again; both give AliasInexistente.
    ses.DeleteAlias(nuevo);
    EXPECT_EQ(codigoDe([&] { cliente->abrir(nuevo); }), nxCodigo::AliasInexistente);
    EXPECT_EQ(codigoDe([&] { ses.DeleteAlias(nuevo); }), nxCodigo::AliasInexistente);
  }
}

TEST_F(NxServidor, BadAliasNamesAndRights) {
  auto& ses = cliente->sesion;
  // Empty, blank, a reserved message name, a tab, and 256 characters are all refused as invalid
  // names.
  for (const char* malo : {"", "   ", "msjCompactarEsquema", "con\ttab"})
    EXPECT_EQ(codigoDe([&] { ses.AddAlias(malo, "a"); }), nxCodigo::NombreInvalido) << malo;
  EXPECT_EQ(codigoDe([&] { ses.AddAlias(QString(256, 'x'), "a"); }), nxCodigo::NombreInvalido);
  // This user may not delete or rename these two aliases; the server refuses with ErrorServidor.
  EXPECT_EQ(codigoDe([&] { ses.DeleteAlias("SIS_32"); }), nxCodigo::ErrorServidor);
  EXPECT_EQ(codigoDe([&] { ses.ModifyAlias("SIS_MIRTEL", "Mia", ""); }), nxCodigo::ErrorServidor);
  EXPECT_EQ(codigoDe([&] { cliente->abrir("SIS_32")->Ejecutar("SELECT * FROM NoEsta"); }),
            nxCodigo::TablaInexistente);
}

// The first StartTransaction opens the transaction and the second a savepoint. Row 2's Commit only
// releases the savepoint and row 3's Rollback undoes only row 3, leaving "1,2". The outer Rollback
// then undoes everything, and a Commit with no transaction is a client error.
TEST_F(NxServidor, NestedTransactionsAreSavepoints) {
  cliente->sesion.AddAlias("Anidadas", "a");
  comoPropietario(cliente->sesion.EsquemaServidor("Anidadas"),
                  "CREATE TABLE T (id integer PRIMARY KEY)");
  auto db = cliente->abrir("Anidadas");
  db->StartTransaction();
  db->Ejecutar("INSERT INTO T VALUES (1)");
  db->StartTransaction();
  EXPECT_EQ(db->TransactionLevel(), 2);
  db->Ejecutar("INSERT INTO T VALUES (2)");
  db->Commit();
  db->StartTransaction();
  db->Ejecutar("INSERT INTO T VALUES (3)");
  db->Rollback();
  EXPECT_TRUE(db->InTransaction());
  EXPECT_EQ(nxValor(db->Ejecutar("SELECT string_agg(id::text, ',' ORDER BY id) FROM T")).toString(),
            "1,2");
  db->Rollback();
  EXPECT_FALSE(db->InTransaction());
  EXPECT_EQ(nxValor(db->Ejecutar("SELECT count(*) FROM T")).toInt(), 0)
      << "the outer rollback undoes the inner commit";
  EXPECT_EQ(codigoDe([&] { db->Commit(); }), nxCodigo::ErrorCliente);
  cliente->sesion.DeleteAlias("Anidadas");
}

TEST_F(NxServidor, RefusedStatementsLeaveTheTransactionUsable) {
  cliente->sesion.AddAlias("Refusadas", "a");
  comoPropietario(cliente->sesion.EsquemaServidor("Refusadas"),
                  "CREATE TABLE T (id integer PRIMARY KEY)");
  auto db = cliente->abrir("Refusadas");
  auto otra = cliente->abrir("Refusadas");
  // The other database holds key 7, so db's attempt with time-out 0 is refused at once.
  otra->LockRecord("T", 7, 0);
  db->StartTransaction();
  db->Ejecutar("INSERT INTO T VALUES (1)");
  EXPECT_EQ(codigoDe([&] {
              // Key 1 is already inserted; "ID" binds :id because names ignore case.
              db->Ejecutar("INSERT INTO T VALUES (:id)", {{"ID", 1}});
            }),
            nxCodigo::ClaveDuplicada);
  db->Ejecutar("INSERT INTO T VALUES (2)");
  EXPECT_EQ(codigoDe([&] { db->LockRecord("T", 7, 0); }), nxCodigo::RegistroBloqueado);
  db->Ejecutar("INSERT INTO T VALUES (3)");
  // The third argument is this call's time-out, far shorter than the two-second sleep.
  EXPECT_EQ(codigoDe([&] { db->Ejecutar("SELECT pg_sleep(2)", {}, 100); }),
            nxCodigo::TiempoAgotado);
  db->Ejecutar("INSERT INTO T VALUES (4)");
  // All four rows commit, so each refusal undid only its own statement and the transaction stayed
  // usable.
  db->Commit();
  EXPECT_EQ(
      nxValor(otra->Ejecutar("SELECT string_agg(id::text, ',' ORDER BY id) FROM T")).toString(),
      "1,2,3,4");
  cliente->sesion.DeleteAlias("Refusadas");
}

// Locks are per table and key. Table names ignore case, and a composite key goes as a list. A
// positive time-out waits and then gives EsperaBloqueo, while 0 refuses at once with
// RegistroBloqueado.
TEST_F(NxServidor, RecordLocksWaitRefuseAndFreeOnUnlock) {
  cliente->sesion.AddAlias("Bloqueos", "a");
  comoPropietario(cliente->sesion.EsquemaServidor("Bloqueos"),
                  "CREATE TABLE Carreras (idCarreras integer); CREATE TABLE Fichas (a integer); "
                  "CREATE TABLE Docentes (idDocentes integer)");
  auto uno = cliente->abrir("Bloqueos");
  ClientePrueba segundo(usuario, "clave-cliente");
  segundo.sesion.Open();
  auto dos = segundo.abrir("Bloqueos");
  uno->LockRecord("Carreras", 5, 0);
  uno->LockRecord("Fichas", QVariantList{5, 2}, 0);
  EXPECT_EQ(codigoDe([&] { dos->LockRecord("carreras", 5, 300); }), nxCodigo::EsperaBloqueo);
  EXPECT_EQ(codigoDe([&] {
              dos->LockRecord("Fichas", QVariantList{5, 2}, 0);
            }),
            nxCodigo::RegistroBloqueado);
  EXPECT_EQ(codigoDe([&] { dos->LockRecord("Carreras", 6, 0); }), 0) << "another key";
  EXPECT_EQ(codigoDe([&] { dos->LockRecord("Docentes", 5, 0); }), 0) << "another table";
  uno->UnlockRecord("Carreras", 5);
  EXPECT_EQ(codigoDe([&] { dos->LockRecord("Carreras", 5, 0); }), 0);
  cliente->sesion.DeleteAlias("Bloqueos");
}

// A wait for a record lock is the server's, in one round trip however long it lasts: it takes a
// lock freed during the wait, runs out after its time-out, reads the record in the same round
// trip, and leaves neither its time-out nor a broken transaction behind, in a transaction or not.
TEST_F(NxServidor, ARecordLockWaitIsOneRoundTrip) {
  cliente->sesion.AddAlias("Esperas", "a");
  comoPropietario(cliente->sesion.EsquemaServidor("Esperas"),
                  "CREATE TABLE T (id integer PRIMARY KEY, nombre text); "
                  "INSERT INTO T VALUES (7, 'siete')");
  auto db = cliente->abrir("Esperas");
  auto otra = cliente->abrir("Esperas");
  // The other database's raw libpq connection, used to send a query without waiting for it.
  PGconn* ajena = otra->Conexion().pg();
  const auto tiempoDeEspera = [&] { return nxValor(db->Ejecutar("SHOW lock_timeout")); };
  for (const bool enTransaccion : {false, true}) {
    SCOPED_TRACE(enTransaccion ? "in a transaction" : "outside a transaction");
    if (enTransaccion) db->StartTransaction();
    otra->LockRecord("T", 7, 0);
    // The other session lets the lock go while this one waits.
    ASSERT_EQ(PQsendQuery(ajena, "SELECT pg_sleep(0.4); SELECT pg_advisory_unlock_all()"), 1);
    // The read travels with the lock request, so LockRecord returns its result and nxValor gives
    // "siete".
    const TnxLlamada leer{QStringLiteral("SELECT nombre FROM T WHERE id = $1"), {7}};
    // Viajes counts round trips: a difference of 1 shows the wait and the read took a single trip.
    const qint64 viajes = db->Conexion().Viajes();
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_EQ(nxValor(db->LockRecord("T", 7, 10000, &leer)).toString(), "siete");
    // At least 300 of the 400 ms sleep must pass, showing the call really waited.
    EXPECT_GE(reloj.elapsed(), 300);
    EXPECT_EQ(db->Conexion().Viajes() - viajes, 1);
    while (PGresult* r = PQgetResult(ajena)) PQclear(r);

    // Now this session holds it: the other one's wait runs out.
    const qint64 suyos = otra->Conexion().Viajes();
    reloj.restart();
    // 300 waited, at least 250 measured: the margin allows for timer slack.
    EXPECT_EQ(codigoDe([&] { otra->LockRecord("T", 7, 300); }), nxCodigo::EsperaBloqueo);
    EXPECT_GE(reloj.elapsed(), 250);
    EXPECT_EQ(otra->Conexion().Viajes() - suyos, 1);
    db->UnlockRecord("T", 7);
    // After the waits lock_timeout is back to 0, so no wait's time-out stays on the session.
    EXPECT_EQ(tiempoDeEspera().toString(), "0");
    if (enTransaccion) db->Rollback();
  }
  // In a transaction, the timed-out wait must not break it. The insert after it commits, and db
  // sees "7,9".
  otra->StartTransaction();
  db->LockRecord("T", 7, 0);
  EXPECT_EQ(codigoDe([&] { otra->LockRecord("T", 7, 200); }), nxCodigo::EsperaBloqueo);
  EXPECT_EQ(nxValor(otra->Ejecutar("SHOW lock_timeout")).toString(), "0");
  otra->Ejecutar("INSERT INTO T VALUES (9, 'nueve')");
  otra->Commit();
  EXPECT_EQ(nxValor(db->Ejecutar("SELECT string_agg(id::text, ',' ORDER BY id) FROM T")).toString(),
            "7,9");
  cliente->sesion.DeleteAlias("Esperas");
}

// The child signs in, takes record 1, signals the parent through the pipe and blocks in pause
// until it is killed. Reading the byte makes the parent try only once the lock is held.
TEST_F(NxServidor, ALockOfAKilledClientIsFreed) {
  cliente->sesion.AddAlias("Abandonos", "a");
  comoPropietario(cliente->sesion.EsquemaServidor("Abandonos"),
                  "CREATE TABLE Puntos (idPuntos integer)");
  int tubo[2];
  ASSERT_EQ(pipe(tubo), 0);
  const pid_t hijo = fork();
  if (hijo == 0) {
    ClientePrueba otro(usuario, "clave-cliente");
    otro.sesion.Open();
    auto db = otro.abrir("Abandonos");
    db->LockRecord("Puntos", 1, 0);
    (void)!write(tubo[1], "x", 1);
    pause();
    // Only reached if pause returns. _exit skips the atexit handlers and stream flushes the child
    // inherited.
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(tubo[0], &c, 1), 1);
  auto db = cliente->abrir("Abandonos");
  EXPECT_EQ(codigoDe([&] { db->LockRecord("Puntos", 1, 200); }), nxCodigo::EsperaBloqueo);
  // SIGKILL gives the child no chance to close its connection. The long time-out covers how long
  // the server takes to notice and free the lock.
  kill(hijo, SIGKILL);
  waitpid(hijo, nullptr, 0);
  EXPECT_EQ(codigoDe([&] { db->LockRecord("Puntos", 1, 10000); }), 0);
  cliente->sesion.DeleteAlias("Abandonos");
}

// The server's owner ends this connection's backend. The client may not see it at once, so calls
// are retried, up to 50, until one fails. The first failure must be SesionFinalizada and every
// later one ConexionCaida.
TEST_F(NxServidor, ASessionEndedByTheServerAsksForReconnection) {
  auto db = cliente->abrir("SIS_MIRTEL");
  const int pid = nxValor(db->Ejecutar("SELECT pg_backend_pid()")).toInt();
  servidorCompartido().consultar("SELECT pg_terminate_backend(" + std::to_string(pid) + ")");
  int codigo = 0;
  for (int i = 0; i < 50 && codigo == 0; ++i) codigo = codigoDe([&] { db->Ejecutar("SELECT 1"); });
  EXPECT_EQ(codigo, nxCodigo::SesionFinalizada);
  EXPECT_EQ(codigoDe([&] { db->Ejecutar("SELECT 1"); }), nxCodigo::ConexionCaida);
}

// Parameter names ignore case and fields are looked up in upper case. Tamanio is the varchar
// length and 0 for other types. A typed null QVariant binds an integer NULL. "zona", a
// timestamptz, comes back in UTC while "momento" has no zone.
TEST_F(NxServidor, QueriesReturnTypedFieldsAndBindTypedParameters) {
  auto db = cliente->abrir("SIS_MIRTEL");
  const auto r = db->Ejecutar(
      "SELECT CAST(:entero AS integer) AS Entero, CAST('abc' AS varchar(30)) AS Texto, :real AS "
      "Real, "
      ":si AS Si, :fecha AS Fecha, :nulo::integer AS Nulo, :bytes AS Bytes, :momento AS Momento, "
      "CAST(NULL AS varchar(5)) AS Vacio, CAST('2024-02-29 23:59:58.125+00' AS timestamptz) AS "
      "Zona",
      {{"ENTERO", 42},
       {"real", 2.5},
       {"si", true},
       {"fecha", QDate(2024, 2, 29)},
       {"nulo", QVariant(QMetaType(QMetaType::Int))},
       {"bytes", QByteArray("\0\1\xff", 3)},
       {"momento", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 125))}});
  ASSERT_EQ(r.Filas.size(), 1);
  struct Campo {
    const char* nombre;
    QMetaType::Type tipo;
    int tamanio;
    QVariant valor;
  } campos[] = {
      {"entero", QMetaType::Int, 0, 42},
      {"texto", QMetaType::QString, 30, QStringLiteral("abc")},
      {"real", QMetaType::Double, 0, 2.5},
      {"si", QMetaType::Bool, 0, true},
      {"fecha", QMetaType::QDate, 0, QDate(2024, 2, 29)},
      {"nulo", QMetaType::Int, 0, QVariant()},
      {"bytes", QMetaType::QByteArray, 0, QByteArray("\0\1\xff", 3)},
      {"momento", QMetaType::QDateTime, 0, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 125))},
      {"vacio", QMetaType::QString, 5, QVariant()},
      {"zona", QMetaType::QDateTime, 0,
       QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 125), Qt::UTC)},
  };
  for (const auto& c : campos) {
    const int i = r.IndiceCampo(QString::fromLatin1(c.nombre).toUpper());
    ASSERT_GE(i, 0) << c.nombre;
    EXPECT_EQ(r.Campos[i].Tipo, c.tipo) << c.nombre;
    EXPECT_EQ(r.Campos[i].Tamanio, c.tamanio) << c.nombre;
    EXPECT_EQ(r.Filas[0][i].isNull(), c.valor.isNull()) << c.nombre;
    if (!c.valor.isNull()) {
      EXPECT_EQ(r.Filas[0][i], c.valor) << c.nombre;
    }
  }
  // A parameter with no value is refused by the client as ErrorCliente.
  EXPECT_EQ(codigoDe([&] { db->Ejecutar("SELECT :falta"); }), nxCodigo::ErrorCliente);
}

// The server casts each received double to text, and its shortest exact text shows which bits
// arrived. For example, 0.1 + 0.2 must read "0.30000000000000004", not "0.3".
TEST_F(NxServidor, DoublesReachTheServerExactly) {
  auto db = cliente->abrir("SIS_MIRTEL");
  const double infinito = std::numeric_limits<double>::infinity();
  const struct {
    double valor;
    const char* texto;  // as the server writes the value it received
  } casos[] = {
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3, "0.3333333333333333"},
      {123456789.125, "123456789.125"},
      // a few decimals, written from their digits: signs, zeros after the point, whole numbers,
      // the nearest double to a decimal that has none of its own, and digits past the sixth
      {0.5, "0.5"},
      {-0.05, "-0.05"},
      {0.000001, "1e-06"},
      {100, "100"},
      {2.675, "2.675"},
      {-98765.4321, "-98765.4321"},
      {999999999.999999, "999999999.999999"},
      {0.001953125, "0.001953125"},
      {12345678901234567.0, "1.2345678901234568e+16"},
      {1e300, "1e+300"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {-0.0, "-0"},
      {infinito, "Infinity"},
      {-infinito, "-Infinity"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(nxValor(db->Ejecutar("SELECT CAST(:v AS text)", {{"v", c.valor}})).toString(),
              QString::fromLatin1(c.texto));
}

TEST_F(NxServidor, EachCallOfABatchSendsItsOwnValues) {
  // The calls of a batch go one after another through the same arrays: a long text of
  // characters of two to four bytes, a binary value with NUL bytes, fewer values after more, a
  // NULL, and texts of the server's sent as they are.
  auto db = cliente->abrir("SIS_MIRTEL");
  // Repeated 40 times. ñ and ú take two bytes in UTF-8, € three, and the character outside the
  // Basic Multilingual Plane four.
  const QString largo = QStringLiteral("ñandú \U0001D11E € ").repeated(40);
  const QString tres = QStringLiteral("SELECT $1::text, $2::text, $3::text");
  // The third call has no QVariant values but texts with their types, sent as they are. Three
  // values come first, then one, then two, so stale values left in the arrays would show.
  const QVector<TnxLlamada> lote{
      {tres, {largo, QByteArray("\0\1\xff\0", 4), 2.5}},
      {QStringLiteral("SELECT $1::text"), {QVariant(QMetaType(QMetaType::Int))}},
      {QStringLiteral("SELECT $1::text, $2::text"),
       {},
       {{"123", QMetaType::Int}, {"del servidor", QMetaType::QString}}},
      {tres, {42, true, QStringLiteral("fin")}},
  };
  const auto r = db->Conexion().EjecutarLote(lote);
  ASSERT_EQ(r.size(), 4);
  const auto fila = [&](int i) {
    QStringList valores;
    for (const QVariant& v : r[i].Filas.value(0))
      valores << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    return valores;
  };
  // The bytes go as bytea, whose text form is hex, NULs included. The double 2.5 reads "2.5".
  EXPECT_EQ(fila(0), (QStringList{largo, "\\x0001ff00", "2.5"}));
  EXPECT_EQ(fila(1), QStringList{"NULL"});
  EXPECT_EQ(fila(2), (QStringList{"123", "del servidor"}));
  EXPECT_EQ(fila(3), (QStringList{"42", "true", "fin"}));
}

// Afectadas counts rows inserted, updated, deleted or returned. NOTIFY and DO touch none and give
// 0. For example, of 1, 2, 3 the UPDATE touches 2 and 3, giving 2.
TEST_F(NxServidor, EachCommandCountsTheRowsItTouched) {
  cliente->sesion.AddAlias("Cuentas", "a");
  comoPropietario(cliente->sesion.EsquemaServidor("Cuentas"), "CREATE TABLE Cuentas (id integer)");
  auto db = cliente->abrir("Cuentas");
  const struct {
    const char* sql;
    qint64 filas;
  } casos[] = {
      {"INSERT INTO Cuentas VALUES (1), (2), (3)", 3},
      {"UPDATE Cuentas SET id = id + 10 WHERE id > 1", 2},
      {"DELETE FROM Cuentas WHERE id = 99", 0},
      {"SELECT * FROM Cuentas", 3},
      {"INSERT INTO Cuentas VALUES (4) RETURNING id", 1},
      {"DELETE FROM Cuentas WHERE id = 4", 1},
      {"SELECT 1 WHERE false", 0},
      {"NOTIFY cuentas", 0},
      {"DO $$BEGIN PERFORM 1; END$$", 0},
  };
  // Each alone, and all in one batch of prepared statements.
  for (const auto& c : casos) EXPECT_EQ(db->Ejecutar(c.sql).Afectadas, c.filas) << c.sql;
  // Emptying the table lets the batch see the same rows the single runs saw, so the counts repeat.
  db->Ejecutar("DELETE FROM Cuentas");
  QVector<TnxLlamada> lote;
  for (const auto& c : casos) lote.push_back({c.sql, {}});
  const auto r = db->Conexion().EjecutarLote(lote);
  ASSERT_EQ(r.size(), std::size(casos));
  for (size_t i = 0; i < std::size(casos); ++i)
    EXPECT_EQ(r[qsizetype(i)].Afectadas, casos[i].filas) << casos[i].sql;
  db.reset();
  cliente->sesion.DeleteAlias("Cuentas");
}

// pg_prepared_statements lists this session's prepared statements. Three calls of one text must
// add exactly one, and the last gives 3 * 2 = 6.
TEST_F(NxServidor, AStatementRepeatedInABatchIsPreparedOnce) {
  auto db = cliente->abrir("SIS_MIRTEL");
  TnxConexion& c = db->Conexion();
  const auto preparadas = [&] {
    return nxValor(c.Ejecutar("SELECT count(*) FROM pg_prepared_statements")).toInt();
  };
  const int antes = preparadas();
  const QString doble = QStringLiteral("SELECT $1::integer * 2 AS doble");
  const auto r = c.EjecutarLote({{doble, {1}}, {doble, {2}}, {doble, {3}}});
  ASSERT_EQ(r.size(), 3);
  EXPECT_EQ(nxValor(r[2]).toInt(), 6);
  EXPECT_EQ(preparadas() - antes, 1);
}

// The first batch fails because the table does not exist yet. Once it exists, the same text must
// be prepared again instead of reusing the failed attempt.
TEST_F(NxServidor, AStatementThatFailedToPrepareIsPreparedAgainLater) {
  cliente->sesion.AddAlias("Tardia", "a");
  auto db = cliente->abrir("Tardia");
  TnxConexion& c = db->Conexion();
  const TnxLlamada lectura{QStringLiteral("SELECT count(*) FROM Tardia"), {}};
  EXPECT_EQ(codigoDe([&] { c.EjecutarLote({lectura, lectura}); }), nxCodigo::TablaInexistente);
  comoPropietario(cliente->sesion.EsquemaServidor("Tardia"), "CREATE TABLE Tardia (id integer)");
  EXPECT_EQ(nxValor(c.EjecutarLote({lectura}).value(0)).toInt(), 0);
  db.reset();
  cliente->sesion.DeleteAlias("Tardia");
}

// Table names come back in lower case, "_sistema" before "carreras". TomarTablas replaces the
// known names with a given result, so "carreras" is no longer known. A missing table's
// TablaInexistente is raised from PackTable or while waiting on its task.
TEST_F(NxServidor, TableNamesAndPackTasks) {
  cliente->sesion.AddAlias("Optimizar", "a");
  const QString esquema = cliente->sesion.EsquemaServidor("Optimizar");
  comoPropietario(esquema,
                  "CREATE TABLE Carreras (id integer); CREATE TABLE _Sistema (id integer)");
  auto db = cliente->abrir("Optimizar");
  EXPECT_EQ(db->GetTableNames(), (QStringList{"_sistema", "carreras"}));
  // The names read last answer ignoring case, each as it was asked too, until the next read.
  EXPECT_TRUE(db->TieneTabla("CARRERAS"));
  EXPECT_TRUE(db->TablaConocida("CARRERAS"));
  EXPECT_TRUE(db->TablaConocida("Carreras"));
  db->TomarTablas(TnxResultado{{}, {{QStringLiteral("_sistema")}}});
  EXPECT_FALSE(db->TablaConocida("CARRERAS"));
  EXPECT_TRUE(db->TablaConocida("_SISTEMA"));
  auto tarea = db->PackTable("Carreras");
  while (!tarea->Completada()) usleep(1000);
  EXPECT_EQ(codigoDe([&] {
              auto t = db->PackTable("NoEsta");
              while (!t->Completada()) usleep(1000);
            }),
            nxCodigo::TablaInexistente);
  cliente->sesion.DeleteAlias("Optimizar");
}

TEST_F(NxServidor, BroadcastFindsTheServer) {
  auto& s = servidorCompartido();
  // A port from 20000 to 39999 taken from the process id. For example, pid 12345 gives 20000 +
  // 12352 % 20000 = 32352.
  const int puerto = 20000 + (getpid() + 7) % 20000;
  const pid_t hijo = fork();
  if (hijo == 0) {
    // The child runs the server answering broadcasts on that port; _exit(127) is reached only if
    // execl fails.
    execl(VELD_PROGRAMA, VELD_PROGRAMA, "--base", s.base().c_str(), "serve", "--difusion",
          std::to_string(puerto).c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ClientePrueba buscador(usuario, "clave-cliente");
  // With no server name the transport asks by broadcast on Port. The answer must replace the name,
  // the port and the placeholder base "otra" with the shared server's own.
  buscador.transporte.ServerName.clear();
  buscador.transporte.Port = puerto;
  buscador.transporte.Base = "otra";
  buscador.transporte.BroadcastAddress = "127.255.255.255";
  const int codigo = codigoDe([&] { buscador.sesion.Open(); });
  // The child is stopped before the checks so a failed expectation cannot leave it running.
  kill(hijo, SIGTERM);
  waitpid(hijo, nullptr, 0);
  EXPECT_EQ(codigo, 0);
  EXPECT_EQ(buscador.transporte.ServerName, "VELD@127.0.0.1");
  EXPECT_EQ(buscador.transporte.Port, s.puerto());
  EXPECT_EQ(buscador.transporte.Base.toStdString(), s.base());

  ClientePrueba solo(usuario, "clave-cliente");
  // Nothing answers broadcasts any more. The sign-in must end with ServidorNoEncontrado after the
  // short time-out, and succeeding is a failure.
  solo.transporte.ServerName.clear();
  solo.transporte.Port = puerto;
  solo.transporte.Timeout = 300;
  solo.transporte.BroadcastAddress = "127.255.255.255";
  try {
    solo.sesion.Open();
    ADD_FAILURE() << "no server should answer";
  } catch (const EnxBaseException& e) {
    EXPECT_EQ(e.ErrorCode(), nxCodigo::ServidorNoEncontrado);
  }
}

}  // namespace
