// The statement log against the real server: off by default, one line per request with its
// connection, text, values and time, administration marked, and no password ever written.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include "platform/nx/nxErrores.h"
#include "platform/nx/nxQuery.h"
#include "platform/nx/nxRegistroSentencias.h"
#include "tests/platform/nx/ClientePrueba.h"

namespace {

using prueba::servidorCompartido;

// Each test gets its own temporary folder and log path. Logging is turned on by an environment
// variable holding that path, and TearDown clears it so a test that stops early does not leave
// later ones logging.
class NxRegistro : public ::testing::Test {
 protected:
  // The group and user are made once for the whole suite. The user's name is kept in a static that
  // every test reads.
  static void SetUpTestSuite() {
    auto& s = servidorCompartido();
    s.grupo("Registrados", "IniciarClientes,AdministrarClientes");
    usuario = s.usuario("registrado", kClave, "Registrados");
  }
  void TearDown() override { qunsetenv(kVariableRegistroSentencias); }
  void Encender() { qputenv(kVariableRegistroSentencias, QFile::encodeName(ruta)); }
  QByteArray Texto() const {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The log holds one JSON object per line. The empty piece after the final newline is skipped,
  // and a line that does not parse becomes an empty object.
  QList<QJsonObject> Lineas() const {
    QList<QJsonObject> lineas;
    for (const QByteArray& l : Texto().split('\n'))
      if (!l.isEmpty()) lineas << QJsonDocument::fromJson(l).object();
    return lineas;
  }
  // The requests whose first statement holds the text.
  QList<QJsonObject> Pedidos(const QString& texto) const {
    QList<QJsonObject> pedidos;
    for (const auto& l : Lineas())
      if (l["s"].toArray().first().toObject()["sql"].toString().contains(texto)) pedidos << l;
    return pedidos;
  }

  static constexpr const char* kClave = "clave-que-no-se-escribe";
  static inline std::string usuario;
  QTemporaryDir carpeta;
  // Members initialise in declaration order, so carpeta must stay above ruta or filePath would run
  // on an unconstructed QTemporaryDir.
  const QString ruta = carpeta.filePath(QStringLiteral("sentencias.jsonl"));
};

// The variable is read at each request, not once per connection. Turning it on after the
// connection is open still logs "encendido", and unsetting it stops "apagado".
TEST_F(NxRegistro, WritesNothingUntilTurnedOn) {
  ClientePrueba cliente(usuario, kClave);
  cliente.sesion.Open();
  auto db = cliente.abrir(QStringLiteral("SIS_MIRTEL"));
  db->Ejecutar("SELECT 1");
  EXPECT_FALSE(QFile::exists(ruta));
  Encender();
  db->Ejecutar("SELECT 2 AS encendido");
  qunsetenv(kVariableRegistroSentencias);
  db->Ejecutar("SELECT 3 AS apagado");
  EXPECT_EQ(Pedidos(QStringLiteral("encendido")).size(), 1);
  EXPECT_TRUE(Pedidos(QStringLiteral("apagado")).isEmpty());
}

TEST_F(NxRegistro, ALineHoldsConnectionTextValuesTimeAndOutcome) {
  Encender();
  ClientePrueba cliente(usuario, kClave);
  cliente.sesion.Open();
  auto db = cliente.abrir(QStringLiteral("SIS_MIRTEL"));
  TnxQuery q;
  q.Database = db.get();
  // Four parameters of integer, text, null and bytea over three rows. The alias
  // marca_de_la_consulta tags the request so Pedidos can find it.
  q.SQL << "SELECT :entero::integer AS n, :texto::text AS t, :nulo::integer AS z, "
           ":bytes::bytea AS b FROM generate_series(1, 3) marca_de_la_consulta";
  q.Params().ParamByName("entero").SetValue(42);
  q.Params().ParamByName("texto").SetValue(QStringLiteral("Córdoba"));
  q.Params().ParamByName("nulo").SetValue(QVariant(QMetaType(QMetaType::Int)));
  q.Params().ParamByName("bytes").SetValue(QByteArray("\0\1\xff", 3));
  q.Open();
  ASSERT_EQ(q.RecordCount(), 3);
  // A statement sent straight through the connection goes unprepared, so its line must lack
  // "preparadas".
  db->Conexion().Ejecutar(QStringLiteral("SELECT 4 AS marca_sin_preparar"));
  db->StartTransaction();
  // Inside a transaction the failing statement is logged as one request: a SAVEPOINT first, then
  // the division, with "fallo" set. The savepoint's rollback plus the transaction's own give the
  // two ROLLBACK requests counted below.
  EXPECT_NE(codigoDe([&] { db->Ejecutar("SELECT 1 / 0 AS division_que_falla"); }), 0);
  db->Rollback();
  // Destroying the database closes its connection, which must write the "cierre" line checked
  // below.
  db.reset();

  const auto lineas = Lineas();
  ASSERT_FALSE(lineas.isEmpty());
  // The log's first line describes the connection rather than a request.
  const QJsonObject conexion = lineas.first();
  EXPECT_EQ(conexion["usuario"].toString().toStdString(), usuario);
  EXPECT_EQ(conexion["base"].toString().toStdString(), servidorCompartido().base());
  EXPECT_EQ(conexion["puerto"].toInt(), servidorCompartido().puerto());

  const auto consulta = Pedidos(QStringLiteral("marca_de_la_consulta"));
  ASSERT_EQ(consulta.size(), 1);
  EXPECT_GT(consulta[0]["ns"].toDouble(), 0);
  EXPECT_FALSE(consulta[0].contains("fallo"));
  EXPECT_TRUE(consulta[0]["preparadas"].toBool()) << "a data set's query goes prepared";
  const auto sinPreparar = Pedidos(QStringLiteral("marca_sin_preparar"));
  ASSERT_EQ(sinPreparar.size(), 1);
  EXPECT_FALSE(sinPreparar[0].contains("preparadas"));
  // The wait for the server's answers is a part of the request's time, pipelined or not.
  for (const QJsonObject& pedido : {consulta[0], sinPreparar[0]}) {
    EXPECT_GT(pedido["espera"].toDouble(), 0);
    EXPECT_LE(pedido["espera"].toDouble(), pedido["ns"].toDouble());
  }
  const QJsonArray p = consulta[0]["s"].toArray().first().toObject()["p"].toArray();
  ASSERT_EQ(p.size(), 4);
  // "t" is 23, PostgreSQL's type OID for integer, and the value is written as text. Bytes go as
  // base64 under "b" instead of "v".
  EXPECT_EQ(p[0].toObject(), (QJsonObject{{"t", 23}, {"v", "42"}}));
  EXPECT_EQ(p[1].toObject()["v"].toString(), QStringLiteral("Córdoba"));
  EXPECT_TRUE(p[2].toObject()["v"].isNull());
  EXPECT_EQ(QByteArray::fromBase64(p[3].toObject()["b"].toString().toLatin1()),
            QByteArray("\0\1\xff", 3));

  const auto fallida = Pedidos(QStringLiteral("SAVEPOINT"));
  const auto falla = std::find_if(fallida.begin(), fallida.end(), [](const QJsonObject& l) {
    return l["s"].toArray().size() > 1 &&
           l["s"].toArray()[1].toObject()["sql"].toString().contains("division_que_falla");
  });
  ASSERT_NE(falla, fallida.end());
  EXPECT_TRUE((*falla)["fallo"].toBool());
  EXPECT_EQ(Pedidos(QStringLiteral("ROLLBACK")).size(), 2)
      << "the statement's savepoint undone, then the transaction";

  // "c" numbers the connection, and a line whose "cierre" holds the same number marks its closing.
  const int numero = consulta[0]["c"].toInt();
  const auto cierre = std::find_if(lineas.begin(), lineas.end(), [&](const QJsonObject& l) {
    return l["cierre"].toInt() == numero;
  });
  EXPECT_NE(cierre, lineas.end());
  // Each request says when it was sent: in order, each after the previous one ended.
  double finAnterior = 0;
  // Only request lines carry "s"; connection and closing lines are skipped. The end of a request
  // is t0 plus ns, and the next request may not start before it.
  for (const auto& l : lineas) {
    if (l.contains("s")) {
      EXPECT_FALSE(l.contains("tarea")) << "data statements";
      EXPECT_GE(l["t0"].toDouble(), finAnterior);
      finAnterior = l["t0"].toDouble() + l["ns"].toDouble();
    }
  }
  EXPECT_GT(finAnterior, 0);
}

// Alias creation and deletion, table optimisation and the schema copies out and in must each carry
// their "tarea". A plain data statement must carry none.
TEST_F(NxRegistro, AdministrationIsMarkedAndKeepsWhatItSent) {
  Encender();
  ClientePrueba cliente(usuario, kClave);
  auto& ses = cliente.sesion;
  ses.Open();
  const QString origen = QStringLiteral("USR_Registro de prueba"),
                destino = QStringLiteral("USR_Registro recibido");
  const char* tabla = "CREATE TABLE Carreras (idCarreras integer PRIMARY KEY, Carrera text)";
  ses.AddAlias(origen, "a");
  comoPropietario(ses.EsquemaServidor(origen),
                  std::string(tabla) + "; INSERT INTO Carreras VALUES (7, 'Agronomía')");
  auto db = cliente.abrir(origen);
  auto tarea = db->PackTable("Carreras");
  while (!tarea->Completada()) QThread::msleep(1);
  ses.ModifyAlias(origen, nxMsjCompactarEsquema, ses.UserName);
  auto gestion = cliente.abrir(QStringLiteral("SIS_MIRTEL"));
  // An ordinary data statement issued during the administration steps. The last case below expects
  // its line to have no "tarea".
  gestion->Ejecutar(
      "SELECT veld.agregar_transferencia(1, Usuario, Binario, NULL) FROM qTransferencias");
  ses.AddAlias(destino, "s");
  comoPropietario(ses.EsquemaServidor(destino), tabla);
  ses.ModifyAlias(destino, nxMsjDescompactarEsquema, ses.UserName);
  db.reset();
  ses.DeleteAlias(origen);
  ses.DeleteAlias(destino);

  const struct {
    const char* texto;
    const char* tarea;
  } casos[] = {
      {"veld.agregar_alias", "alias"},
      {"veld.eliminar_alias", "alias"},
      {"veld.optimizar_tabla", "optimizacion"},
      {"TO STDOUT", "empaque"},
      {"FROM STDIN", "desempaque"},
      {"Binario, NULL) FROM qTransferencias", nullptr},
  };
  for (const auto& c : casos) {
    const auto pedidos = Pedidos(QString::fromLatin1(c.texto));
    ASSERT_FALSE(pedidos.isEmpty()) << c.texto;
    // For the case without a task, a null QString equals the empty string a missing "tarea" key
    // reads as.
    EXPECT_EQ(pedidos[0]["tarea"].toString(), QString::fromLatin1(c.tarea)) << c.texto;
  }
  // The data a COPY sent is kept base64 under "d" of its statement. So the row inserted into the
  // source schema shows up as "7,Agronomía".
  const QJsonObject copia = Pedidos(QStringLiteral("FROM STDIN"))[0]["s"][0].toObject();
  EXPECT_TRUE(QByteArray::fromBase64(copia["d"].toString().toLatin1()).contains("7,Agronomía"));
}

TEST_F(NxRegistro, NoPasswordIsWritten) {
  auto& s = servidorCompartido();
  // A separate user, so changing its password leaves the shared user's sign-in working for the
  // other tests.
  const auto propio = s.usuario("cambia_clave", kClave, "Registrados");
  Encender();
  ClientePrueba cliente(propio, kClave);
  cliente.sesion.Open();
  auto db = cliente.abrir(QStringLiteral("SIS_MIRTEL"));
  // Comando sends the text as given, so only the log's masking keeps this password literal out of
  // the file.
  db->Conexion().Comando("ALTER ROLE CURRENT_USER PASSWORD 'secreto-nuevo-1'");
  // Bound values are normally written to the log. This one is a password, and it must stay out all
  // the same.
  db->Ejecutar("SELECT set_config('formalia.clave', :secreto, false)",
               {{"secreto", QStringLiteral("secreto-nuevo-2")}});
  db.reset();

  const QByteArray texto = Texto();
  for (const char* secreto : {kClave, "secreto-nuevo-1", "secreto-nuevo-2"})
    EXPECT_FALSE(texto.contains(secreto)) << secreto;
  ASSERT_EQ(Pedidos(QStringLiteral("ALTER ROLE")).size(), 1);
  // Only the literal is replaced by '***'; the rest of the statement is kept word for word.
  EXPECT_EQ(Pedidos(QStringLiteral("ALTER ROLE"))[0]["s"].toArray()[0].toObject()["sql"],
            QStringLiteral("ALTER ROLE CURRENT_USER PASSWORD '***'"));
}

}  // namespace
