// bench_arranque — the program's start-up against two floors, in child processes, alternating
// rounds. Every side goes through the same two spans, each child reporting its windows' first
// exposes on the monotonic clock: from the process's start to a login dialog shown, and from the
// sign-in to the main window shown. A floor shows an empty dialog, then, as the sign-in starts,
// connects through libpq as the same user, sends the sign-in's queries and shows an empty main
// window: the bare floor on one connection; the fair floor on the four connections ours opens
// for this user (the session's, the management database's, the model database's and the
// teacher-record model database's, each database's with its search path set), one after another
// where ours needs them, as a careful program on libpq would
// open them. Ours runs the program's own start-up (the shared routine) with the first use and
// release notes already seen, signing in through the login dialog. Printed: each span's medians
// and spreads on every side, ours' ratio to each floor (goal 1.2 to the fair one for the sign-in),
// and the round trips and connections of one start on each side (ours counted by the statement
// log, untimed). Runs offscreen, then under a virtual X server when xvfb-run is present.
#include <libpq-fe.h>
#include <time.h>

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "bench/Rondas.h"
#include "bench/e2e/Repeticion.h"
#include "core/qvAplicacion.h"
#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "core/qvFinalizar.h"
#include "core/qvMensaje.h"
#include "shell/qvArranque.h"
#include "tests/shell/Robot.h"
#include "tests/support/ServidorPrueba.h"

namespace {

double ahora() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void marcar(const char* nombre) {
  std::printf("T %s %.9f\n", nombre, ahora());
  std::fflush(stdout);
}

constexpr double kMetaSesion = 1.2;

// The sign-in's requests as the session module makes them, on the management database: the
// checks of the server and its models; once the model database is open, the user's rights; once
// the teacher-record model database is open, the rest.
const char* const kComprobaciones[] = {
    "SELECT * FROM Informacion",
    "SELECT * FROM Modelos",
};
const char* const kDerechos[] = {
    "SELECT * FROM qUsuarios",
    "SELECT * FROM qUsuariosModelos",
};
const char* const kConsultas[] = {
    "SELECT * FROM qEsquemas",
    "SELECT * FROM qGruposUsuarios",
    "SELECT * FROM Provincias ORDER BY Provincia",
    "SELECT * FROM InstitucionesUniversitarias ORDER BY InstitucionUniversitaria",
    "SELECT * FROM TitulosTroncales",
    "SELECT * FROM TiposCarrera",
};

// Calls back at the first expose of one window.
class Exposicion : public QObject {
 public:
  Exposicion(QWidget& w, std::function<void()> alExponer)
      : w_(w), alExponer_(std::move(alExponer)) {
    qApp->installEventFilter(this);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Expose && !visto_ && o == w_.windowHandle()) {
      visto_ = true;
      QTimer::singleShot(0, qApp, alExponer_);
    }
    return false;
  }

 private:
  QWidget& w_;
  std::function<void()> alExponer_;
  bool visto_ = false;
};

// A connection of the floor; with a schema, its search path set to it.
PGconn* conectar(const char* conexion, const char* esquema = nullptr) {
  PGconn* c = PQconnectdb(conexion);
  if (PQstatus(c) == CONNECTION_OK && esquema)
    PQclear(PQexec(c, (std::string("SET search_path = ") + esquema).c_str()));
  return c;
}

// A floor: a login dialog shown; then the sign-in (its connections, one or four, and its
// queries) and the main window shown, marked as ours marks them.
int desnudo(int argc, char* argv[], const char* conexion, bool todas) {
  QApplication app(argc, argv);
  QDialog login;
  login.resize(400, 260);
  QMainWindow ventana;
  ventana.resize(1024, 700);
  PGconn* c = nullptr;
  PGconn* sesion = nullptr;
  PGconn* modelo = nullptr;
  PGconn* ficha = nullptr;
  int codigo = 0;
  const Exposicion principal(ventana, [] {
    marcar("PRINCIPAL");
    QCoreApplication::quit();
  });
  const Exposicion dialogo(login, [&] {
    marcar("LOGIN");
    login.hide();
    marcar("SESION");
    if (todas) sesion = conectar(conexion);
    c = conectar(conexion, "sis_mirtel");
    for (const char* sql : kComprobaciones) PQclear(PQexec(c, sql));
    if (todas) modelo = conectar(conexion, "sis_32");
    for (const char* sql : kDerechos) PQclear(PQexec(c, sql));
    if (todas) ficha = conectar(conexion, "sis_1");
    for (PGconn* abierta : {sesion, c, modelo, ficha})
      if (abierta && PQstatus(abierta) != CONNECTION_OK) {
        codigo = 1;
        QCoreApplication::quit();
        return;
      }
    for (const char* sql : kConsultas) PQclear(PQexec(c, sql));
    ventana.show();
  });
  login.show();
  app.exec();
  for (PGconn* abierta : {sesion, c, modelo, ficha}) PQfinish(abierta);
  return codigo;
}

int nuestro(int argc, char* argv[], const QString& trabajo, const QString& usuario, int puerto) {
  qv::TqvAplicacion app(argc, argv);
  qv::qvFijarCarpetaTrabajo(trabajo);
  qv::qvFijarCarpetaSistema(QStringLiteral(FORMALIA_CARPETA_PROGRAMA));
  qv::qvUsarConfiguracion(trabajo + QStringLiteral("/config.ini"));
  qv::qvFijarPresentadorMensajes([](const QString&, const QString&, int) { return qv::IDOK; });
  prueba::Robot robot(prueba::Robot::Credenciales{usuario, QStringLiteral("clave"),
                                                  QStringLiteral("VELD@127.0.0.1"), puerto});
  robot.AlEvento = [](const QString& evento) {
    marcar(evento.toLatin1().constData());
    if (evento == QLatin1String("PRINCIPAL"))
      QTimer::singleShot(0, [] { qv::qvFinalizarAplicacion(); });
  };
  return qvEjecutarPrograma({QStringLiteral("formalia")});
}

// One child: its marks, relative to its start.
std::map<std::string, double> correr(const QStringList& argumentos, const QString& plataforma) {
  QProcess p;
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), plataforma);
  p.setProcessEnvironment(entorno);
  const double inicio = ahora();
  p.start(QCoreApplication::applicationFilePath(), argumentos);
  p.waitForFinished(120000);
  std::map<std::string, double> marcas;
  for (const QByteArray& linea : p.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> partes = linea.split(' ');
    if (partes.size() == 3 && partes[0] == "T")
      marcas[partes[1].toStdString()] = partes[2].toDouble() - inicio;
  }
  return marcas;
}

int medir(const QString& plataforma, int rondas) {
  QTemporaryDir trabajo, runtime;
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  qv::qvUsarConfiguracion(trabajo.filePath(QStringLiteral("config.ini")));
  auto& conf = qv::qvConfiguracion();
  conf.Escribir(qv::ajustes::PrimerUso, false);
  conf.Escribir(qv::ajustes::PrimerUsoRevision(), false);
  conf.Escribir(qv::ajustes::TipDelDia, false);

  prueba::ServidorPrueba servidor;
  servidor.grupo("Banco", "IniciarClientes,AdministrarClientes");
  const std::string usuario = servidor.usuario("banco", "clave", "Banco");
  try {
    servidor.consultar(
        "INSERT INTO sis_32.InstitucionDatosGenerales (idInstitucionesUniversitarias) "
        "SELECT min(idInstitucionesUniversitarias) FROM sis_mirtel.InstitucionesUniversitarias");
  } catch (const std::exception& e) {
    std::printf("(sin fila de institución: %s)\n", e.what());
  }
  const QString conexion = QString::fromStdString(servidor.conexion(usuario, "clave"));
  // Each side's spans, the login dialog's and the sign-in's.
  struct Lado {
    const char* nombre;
    QStringList argumentos;
    std::vector<double> login, principal;
  };
  Lado lados[] = {
      {"ours",
       {QStringLiteral("--nuestro"), trabajo.path(), QString::fromStdString(usuario),
        QString::number(servidor.puerto())}},
      {"fair", {QStringLiteral("--par"), conexion}},
      {"bare", {QStringLiteral("--desnudo"), conexion}},
  };
  for (int ronda = 0; ronda < rondas; ++ronda)
    for (int k = 0; k < 3; ++k) {
      Lado& lado = lados[(ronda + k) % 3];
      auto m = correr(lado.argumentos, plataforma);
      if (!m.count("LOGIN") || !m.count("PRINCIPAL"))
        return std::printf("the %s child failed\n", lado.nombre), 1;
      lado.login.push_back(m["LOGIN"]);
      lado.principal.push_back(m["PRINCIPAL"] - m["SESION"]);
    }
  const auto& [nuestro, justo, piso] = lados;
  std::printf("start-up, %s, %d rounds\n", plataforma.toLatin1().constData(), rondas);
  std::printf("start -> login dialog:\n");
  bch::imprimirLados("ours", bch::resumir(nuestro.login), "bare", bch::resumir(piso.login), 3);
  std::printf("sign-in -> main window, against the fair floor (4 connections):\n");
  bch::imprimirLados("ours", bch::resumir(nuestro.principal), "fair",
                     bch::resumir(justo.principal), kMetaSesion);
  std::printf("sign-in -> main window, against the bare floor (1 connection):\n");
  bch::imprimirLados("ours", bch::resumir(nuestro.principal), "bare",
                     bch::resumir(piso.principal), 0);
  // One more start of ours, untimed, with the statement log on: its round trips.
  const bch::Tiempos registrados = bch::tiemposRegistrados(bch::registrar([&] {
    correr({QStringLiteral("--nuestro"), trabajo.path(), QString::fromStdString(usuario),
            QString::number(servidor.puerto())},
           plataforma);
  }));
  const long long consultas =
      std::size(kComprobaciones) + std::size(kDerechos) + std::size(kConsultas);
  std::printf("fair floor: ");
  bch::imprimirViajes(registrados.viajes, 3 + consultas, registrados.conexiones, 4);
  std::printf("bare floor: ");
  bch::imprimirViajes(registrados.viajes, 1 + consultas, registrados.conexiones, 1);
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  const QString modo = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
  if (modo == QLatin1String("--desnudo") && argc == 3) return desnudo(argc, argv, argv[2], false);
  if (modo == QLatin1String("--par") && argc == 3) return desnudo(argc, argv, argv[2], true);
  if (modo == QLatin1String("--nuestro") && argc == 5)
    return nuestro(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                   atoi(argv[4]));
  const int rondas = bch::rondasPedidas(argc, argv, 9, "uso: bench_arranque [--rondas N]");
  QCoreApplication app(argc, argv);
  if (modo == QLatin1String("--xcb")) return medir(QStringLiteral("xcb"), rondas);
  if (const int codigo = medir(QStringLiteral("offscreen"), rondas)) return codigo;
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
  if (xvfb.isEmpty()) {
    std::printf("xcb: skipped, xvfb-run is not installed\n");
    return 0;
  }
  QProcess x;
  x.setProcessChannelMode(QProcess::ForwardedChannels);
  x.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"),
                 QStringLiteral("-screen 0 1280x800x24"), QCoreApplication::applicationFilePath(),
                 QStringLiteral("--xcb"), QStringLiteral("--rondas"), QString::number(rondas)});
  x.waitForFinished(-1);
  return x.exitCode();
}
