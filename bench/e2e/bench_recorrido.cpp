// The end-to-end walk against bare libpq. Each round runs in a process of its own (the walk's
// scratch database lives as long as its process): the program's walk, every step it has, runs
// on a scratch database with the statement log on (ours: each request's time in the client
// layer, until its rows were in the data set, or converted when no data set takes them); then
// the logged requests are replayed in order through bare libpq, one libpq connection per logged
// connection with ours' connection options, the statements ours sent prepared prepared and
// reused as ours does, every value of every result touched (the peer: the time from sending
// each request, its values ready, until each value was touched). The replay runs twice, each
// time on its own twin of the scratch database in the walk's starting state: once sending each
// request as soon as the last was answered, and once paced, waiting before each request as long
// as ours was away doing its own work (the wait is in neither side's time), so that both sides
// find the server's backends as warm or as cold; the two replays take turns going first.
// Figures for every request and for the data requests alone (without alias creation, pack,
// unpack, optimisation and the waits for another session's record lock, which the server makes
// in one request); the ratios are ours / libpq, with the round trips of one walk, and the data
// requests' times grouped by how long ours was away before sending each. Rounds alternate ours
// and the peer:
//   bench_recorrido [--rondas N]   (3 unless told)
// FORMALIA_DETALLE_RECORRIDO=<archivo> also writes each request's time on both sides (the replay
// that is not paced), to profile by.
// Needs the running server (scripts/server start).
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/ResultadoPQ.h"
#include "bench/Rondas.h"
#include "bench/e2e/Repeticion.h"
#include "platform/nx/nxConexion.h"
#include "tests/support/ServidorPrueba.h"

namespace {

constexpr auto kMarca = "RONDA", kMarcaPausa = "PAUSA", kMarcaPausado = "PAUSADO";

// A connection as the cluster's owner to one of its databases; the program ends on a failure.
class Propietario {
 public:
  Propietario(int puerto, const std::string& base)
      : c_(PQconnectdb(("host=/var/run/postgresql user=postgres port=" + std::to_string(puerto) +
                        " dbname=" + base)
                           .c_str()),
           &PQfinish) {
    if (PQstatus(c_.get()) != CONNECTION_OK) falla();
  }
  void ejecutar(const std::string& sql) { bch::ResultadoPQ r(PQexec(c_.get(), sql.c_str())); }
  bool intentar(const std::string& sql) {
    std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(c_.get(), sql.c_str()), &PQclear);
    return PQresultStatus(r.get()) == PGRES_COMMAND_OK;
  }
  // The rows of a query as COPY text.
  std::string copiarDesde(const std::string& consulta) {
    std::unique_ptr<PGresult, decltype(&PQclear)> r(
        PQexec(c_.get(), ("COPY (" + consulta + ") TO STDOUT").c_str()), &PQclear);
    if (PQresultStatus(r.get()) != PGRES_COPY_OUT) falla();
    std::string datos;
    char* trozo = nullptr;
    for (int n; (n = PQgetCopyData(c_.get(), &trozo, 0)) > 0; PQfreemem(trozo))
      datos.append(trozo, size_t(n));
    while (PGresult* resto = PQgetResult(c_.get())) PQclear(resto);
    return datos;
  }
  void copiarHacia(const std::string& tabla, const std::string& datos) {
    std::unique_ptr<PGresult, decltype(&PQclear)> r(
        PQexec(c_.get(), ("COPY " + tabla + " FROM STDIN").c_str()), &PQclear);
    if (PQresultStatus(r.get()) != PGRES_COPY_IN) falla();
    PQputCopyData(c_.get(), datos.data(), int(datos.size()));
    PQputCopyEnd(c_.get(), nullptr);
    while (PGresult* fin = PQgetResult(c_.get())) bch::ResultadoPQ comprobado(fin);
  }
  std::string literal(const std::string& texto) {
    std::unique_ptr<char, decltype(&PQfreemem)> s(
        PQescapeLiteral(c_.get(), texto.data(), texto.size()), &PQfreemem);
    return s.get();
  }
  std::string identificador(const std::string& texto) {
    std::unique_ptr<char, decltype(&PQfreemem)> s(
        PQescapeIdentifier(c_.get(), texto.data(), texto.size()), &PQfreemem);
    return s.get();
  }

 private:
  [[noreturn]] void falla() {
    std::fprintf(stderr, "%s\n", PQerrorMessage(c_.get()));
    std::exit(1);
  }
  std::unique_ptr<PGconn, decltype(&PQfinish)> c_;
};

// The users' tables the walk's own set-up fills before the program starts, with their keys.
constexpr std::pair<const char*, const char*> kTablasUsuarios[] = {
    {"sis_mirtel.GruposUsuarios", "idGruposUsuarios"},
    {"sis_mirtel.Usuarios", "idUsuarios"},
    {"sis_mirtel.UsuariosModelos", "idUsuariosModelos"}};

// A copy of the scratch database as laid out, made before the walk touches it and dropped with
// this object. It belongs to the scratch database's roles, so the walk's users reach it.
class Gemela {
 public:
  Gemela(const prueba::ServidorPrueba& servidor, const std::string& nombre)
      : servidor_(servidor), base_(servidor.base() + "_" + nombre) {
    Propietario p(servidor.puerto(), "postgres");
    const std::string base = p.identificador(base_);
    const std::string crear = "CREATE DATABASE " + base + " TEMPLATE " +
                              p.identificador(servidor.base()) + " OWNER " +
                              p.identificador(servidor.base() + "_propietario");
    // A passing connection to the original (the server's own housekeeping) makes the copy wait.
    for (int intento = 1; !p.intentar(crear); ++intento) {
      if (intento == 20) p.ejecutar(crear);
      QThread::msleep(250);
    }
    p.ejecutar("REVOKE ALL ON DATABASE " + base + " FROM PUBLIC");
    p.ejecutar("GRANT CONNECT ON DATABASE " + base + " TO " +
               p.identificador(servidor.base() + "_usuarios"));
  }
  ~Gemela() {
    Propietario p(servidor_.puerto(), "postgres");
    p.ejecutar("DROP DATABASE IF EXISTS " + p.identificador(base_) + " WITH (FORCE)");
  }
  Gemela(const Gemela&) = delete;
  Gemela& operator=(const Gemela&) = delete;

  // Brings the twin to the state the program found: the users and groups the walk's set-up
  // added (the program never writes them), and no institution's data, as the walk starts.
  void comoAlEmpezar() {
    Propietario origen(servidor_.puerto(), servidor_.base()), destino(servidor_.puerto(), base_);
    for (const auto& [nombre, clave] : kTablasUsuarios) {
      const std::string tabla = nombre;
      destino.ejecutar("CREATE TEMP TABLE faltantes AS SELECT * FROM " + tabla + " LIMIT 0");
      destino.copiarHacia("faltantes", origen.copiarDesde("SELECT * FROM " + tabla));
      destino.ejecutar("INSERT INTO " + tabla + " SELECT * FROM faltantes EXCEPT SELECT * FROM " +
                       tabla + "; DROP TABLE faltantes");
      destino.ejecutar("SELECT setval(pg_get_serial_sequence('" + tabla + "', lower('" + clave +
                       "')), max(" + clave + ")) FROM " + tabla);
    }
    destino.ejecutar("DELETE FROM sis_32.InstitucionDatosGenerales");
  }

  // A libpq connection string of a logged connection, moved to the twin, with the session
  // settings and keep-alives the client layer signs in with; its user signs in with a password
  // the benchmark sets.
  std::string conexion(const bch::ConexionRegistrada& c) {
    const std::string usuario = c.usuario.toStdString();
    auto clave = claves_.find(usuario);
    if (clave == claves_.end()) {
      std::random_device azar;
      const std::string nueva = "repeticion-" + std::to_string(azar());
      Propietario p(servidor_.puerto(), "postgres");
      p.ejecutar("ALTER ROLE " + p.identificador(usuario) + " PASSWORD " + p.literal(nueva));
      clave = claves_.emplace(usuario, nueva).first;
    }
    return "host=" + c.host.toStdString() + " port=" + std::to_string(c.puerto) +
           " dbname=" + base_ + " user=" + usuario + " password=" + clave->second +
           " application_name=repeticion client_encoding=UTF8 options='" + kNxAjustesSesion +
           "' keepalives=1 keepalives_idle=5 keepalives_interval=5 keepalives_count=3" +
           prueba::cifradoLocal();
  }

 private:
  const prueba::ServidorPrueba& servidor_;
  std::string base_;
  std::map<std::string, std::string> claves_;
};

// With FORMALIA_DETALLE_RECORRIDO naming a file, each request's two times, its statements and
// the first one's text are appended to it, one line each, to find where ours loses.
void detallar(const bch::Registro& registro) {
  const QString archivo = qEnvironmentVariable("FORMALIA_DETALLE_RECORRIDO");
  if (archivo.isEmpty()) return;
  QFile f(archivo);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  for (const auto& p : registro.pedidos)
    if (!p.cierre)
      f.write(QStringLiteral("%1\t%2\t%3\t%4\n")
                  .arg(p.segundos * 1e6, 0, 'f', 0)
                  .arg(p.repetido * 1e6, 0, 'f', 0)
                  .arg(p.sentencias.size())
                  .arg(p.sentencias.first().toObject()["sql"].toString().simplified().left(150))
                  .toUtf8());
}

// A replay of the log on a twin, paced or not; prints the data requests' seconds by the pause
// before each under the mark.
bch::Tiempos repetirEn(Gemela& gemela, bch::Registro& registro, bool pausado) {
  const bch::Tiempos suyo = bch::repetir(
      registro, [&](const bch::ConexionRegistrada& c) { return gemela.conexion(c); }, pausado);
  for (const auto& g : bch::porPausa(registro))
    std::printf("%s %d %.6f %.6f\n", pausado ? kMarcaPausado : kMarcaPausa, g.pedidos, g.nuestro,
                g.suyo);
  return suyo;
}

// One round in this process: the walk with the log on, then its two replays, the paced one
// first when `pausadoPrimero`. Prints the marked line of both sides' seconds.
int ronda(int argc, char** argv, bool pausadoPrimero) {
  auto& servidor = prueba::servidorCompartido();
  int resultado = 1;
  {
    Gemela seguida(servidor, "gemela"), pausada(servidor, "gemela_pausada");
    ::testing::GTEST_FLAG(filter) = "Recorrido.*";
    ::testing::InitGoogleTest(&argc, argv);
    bool recorrido = false;
    bch::Registro leido = bch::registrar([&] { recorrido = RUN_ALL_TESTS() == 0; });
    if (recorrido) {
      seguida.comoAlEmpezar();
      pausada.comoAlEmpezar();
      const bch::Tiempos nuestro = bch::tiemposRegistrados(leido);
      bch::Tiempos suyo, suyoPausado;
      if (pausadoPrimero) suyoPausado = repetirEn(pausada, leido, true);
      suyo = repetirEn(seguida, leido, false);
      detallar(leido);
      if (!pausadoPrimero) suyoPausado = repetirEn(pausada, leido, true);
      std::printf("%s %.6f %.6f %.6f %.6f %d %d %d %lld %lld %d %d %.6f %.6f %d\n", kMarca,
                  nuestro.todo, nuestro.datos, suyo.todo, suyo.datos, nuestro.pedidos,
                  nuestro.pedidosDatos, suyo.diferencias, nuestro.viajes, suyo.viajes,
                  nuestro.conexiones, suyo.conexiones, suyoPausado.todo, suyoPausado.datos,
                  suyoPausado.diferencias);
      std::fflush(stdout);
      resultado = 0;
    }
  }
  return resultado;
}

// Groups of pauses summed over the rounds.
struct Pausas {
  std::vector<bch::GrupoPausa> grupos = bch::porPausa({});
  size_t siguiente = 0;  // the group the round's next line adds to
  // Adds a round's line of a group, in the order porPausa gives them.
  void sumar(const QStringList& cifras) {
    if (siguiente >= grupos.size()) return;
    bch::GrupoPausa& g = grupos[siguiente++];
    g.pedidos += cifras[1].toInt();
    g.nuestro += cifras[2].toDouble();
    g.suyo += cifras[3].toDouble();
  }
};

struct Lados {
  std::vector<double> nuestroTodo, nuestroDatos, suyoTodo, suyoDatos, pausadoTodo, pausadoDatos;
  Pausas seguidas, pausadas;
};

// The data requests' seconds by the pause before each: where the replay that sends the next
// request at once gains on ours, which was away doing its own work.
void imprimirPausas(const char* replay, const std::vector<bch::GrupoPausa>& pausas) {
  std::printf(
      "sentencias de datos según la pausa de nuestro antes de cada una, repetición %s (todas las "
      "rondas):\n",
      replay);
  for (const auto& g : pausas)
    if (g.pedidos > 0)
      std::printf(
          "  pausa %s: %5d pedidos, nuestro %7.1f us, libpq %7.1f us cada uno, razón %.2f\n",
          g.hasta > 1
              ? qPrintable(QStringLiteral(">= %1 ms").arg(g.desde * 1e3))
              : qPrintable(QStringLiteral("%1-%2 ms").arg(g.desde * 1e3).arg(g.hasta * 1e3)),
          g.pedidos, g.nuestro / g.pedidos * 1e6, g.suyo / g.pedidos * 1e6,
          g.suyo > 0 ? g.nuestro / g.suyo : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--ronda")
    return ronda(argc, argv, std::string(argv[2]) == "pausada");
  const int rondas = bch::rondasPedidas(argc, argv, 3, "uso: bench_recorrido [--rondas N]");
  QCoreApplication aplicacion(argc, argv);
  Lados lados;
  QStringList cifras;
  for (int i = 0; i < rondas; ++i) {
    QProcess hijo;
    hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hijo.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--ronda"), i % 2 ? QStringLiteral("pausada") : QStringLiteral("seguida")});
    hijo.waitForFinished(-1);
    const QByteArray salida = hijo.readAllStandardOutput();
    cifras.clear();
    lados.seguidas.siguiente = lados.pausadas.siguiente = 0;
    for (const QByteArray& linea : salida.split('\n')) {
      const QStringList partes = QString::fromLatin1(linea).split(' ');
      if (partes[0] == kMarca) cifras = partes;
      if (partes[0] == kMarcaPausa) lados.seguidas.sumar(partes);
      if (partes[0] == kMarcaPausado) lados.pausadas.sumar(partes);
    }
    if (hijo.exitCode() != 0 || cifras.size() != 15) {
      std::fprintf(stderr, "%s\nLa ronda %d falló.\n", salida.constData(), i + 1);
      return 1;
    }
    lados.nuestroTodo.push_back(cifras[1].toDouble());
    lados.nuestroDatos.push_back(cifras[2].toDouble());
    lados.suyoTodo.push_back(cifras[3].toDouble());
    lados.suyoDatos.push_back(cifras[4].toDouble());
    lados.pausadoTodo.push_back(cifras[12].toDouble());
    lados.pausadoDatos.push_back(cifras[13].toDouble());
    std::printf(
        "ronda %d: nuestro %.3f s (datos %.3f s), libpq seguido %.3f s (datos %.3f s), libpq "
        "pausado %.3f s (datos %.3f s); %s pedidos, %s de datos, %s y %s con otro resultado al "
        "repetirlos\n",
        i + 1, lados.nuestroTodo.back(), lados.nuestroDatos.back(), lados.suyoTodo.back(),
        lados.suyoDatos.back(), lados.pausadoTodo.back(), lados.pausadoDatos.back(),
        qPrintable(cifras[5]), qPrintable(cifras[6]), qPrintable(cifras[7]),
        qPrintable(cifras[14]));
    std::fflush(stdout);
  }
  std::printf(
      "%d rondas alternadas (el recorrido, luego sus dos repeticiones, cada ronda empezando por "
      "la otra)\n",
      rondas);
  for (const auto& [replay, todo, datos] :
       {std::tuple{"seguida", &lados.suyoTodo, &lados.suyoDatos},
        std::tuple{"pausada como nuestro", &lados.pausadoTodo, &lados.pausadoDatos}}) {
    std::printf("repetición %s, todas las sentencias:\n", replay);
    bch::imprimirLados("nuestro", bch::resumir(lados.nuestroTodo), "libpq", bch::resumir(*todo),
                       1.2);
    std::printf("repetición %s, sentencias de datos:\n", replay);
    bch::imprimirLados("nuestro", bch::resumir(lados.nuestroDatos), "libpq", bch::resumir(*datos),
                       1.2);
    // Each round's own ratio: a busy machine slows both sides of a round alike.
    std::vector<double> razones;
    for (size_t k = 0; k < datos->size(); ++k)
      razones.push_back(lados.nuestroDatos[k] / (*datos)[k]);
    const bch::Resumen r = bch::resumir(razones);
    std::printf("razón de datos de cada ronda: mediana %.2f (%.2f a %.2f)\n", r.mediana, r.minimo,
                r.maximo);
  }
  imprimirPausas("seguida", lados.seguidas.grupos);
  imprimirPausas("pausada", lados.pausadas.grupos);
  bch::imprimirViajes(cifras[8].toLongLong(), cifras[9].toLongLong(), cifras[10].toInt(),
                      cifras[11].toInt());
  return 0;
}
