// bench_arranque — the program's start-up against a bare floor, in child processes, alternating
// rounds. Both sides go through the same two spans, each child reporting its windows' first
// exposes on the monotonic clock: from the process's start to a login dialog shown, and from the
// sign-in to the main window shown. The floor shows an empty dialog, then, as the sign-in starts,
// connects through libpq as the same user, sends the sign-in's queries and shows an empty main
// window; ours runs the program's own start-up (the shared routine) with the first use and release
// notes already seen, signing in through the login dialog. Printed: each span's medians and
// spreads on both sides, its ratio, and the round trips of one start on each side (ours counted by
// the statement log, untimed). Runs offscreen, then under a virtual X server when xvfb-run is
// present.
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

// The sign-in's requests as the session module makes them, on the management database.
const char* const kConsultas[] = {
    "SELECT * FROM Informacion",
    "SELECT * FROM qUsuarios",
    "SELECT * FROM qUsuariosModelos",
    "SELECT * FROM Modelos",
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

// The floor: a login dialog shown; then the sign-in (the connection and its queries) and the main
// window shown, marked as ours marks them.
int desnudo(int argc, char* argv[], const char* conexion) {
  QApplication app(argc, argv);
  QDialog login;
  login.resize(400, 260);
  QMainWindow ventana;
  ventana.resize(1024, 700);
  PGconn* c = nullptr;
  int codigo = 0;
  const Exposicion principal(ventana, [] {
    marcar("PRINCIPAL");
    QCoreApplication::quit();
  });
  const Exposicion dialogo(login, [&] {
    marcar("LOGIN");
    login.hide();
    marcar("SESION");
    c = PQconnectdb(conexion);
    if (PQstatus(c) != CONNECTION_OK) {
      codigo = 1;
      QCoreApplication::quit();
      return;
    }
    PQclear(PQexec(c, "SET search_path = sis_mirtel"));
    for (const char* sql : kConsultas) PQclear(PQexec(c, sql));
    ventana.show();
  });
  login.show();
  app.exec();
  PQfinish(c);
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
  std::vector<double> loginPiso, principalPiso, login, principal;
  for (int ronda = 0; ronda < rondas; ++ronda) {
    auto m = correr({QStringLiteral("--desnudo"), conexion}, plataforma);
    if (!m.count("LOGIN") || !m.count("PRINCIPAL"))
      return std::printf("the bare child failed\n"), 1;
    loginPiso.push_back(m["LOGIN"]);
    principalPiso.push_back(m["PRINCIPAL"] - m["SESION"]);
    m = correr({QStringLiteral("--nuestro"), trabajo.path(), QString::fromStdString(usuario),
                QString::number(servidor.puerto())},
               plataforma);
    if (!m.count("LOGIN") || !m.count("PRINCIPAL")) return std::printf("our child failed\n"), 1;
    login.push_back(m["LOGIN"]);
    principal.push_back(m["PRINCIPAL"] - m["SESION"]);
  }
  std::printf("start-up, %s, %d rounds\n", plataforma.toLatin1().constData(), rondas);
  std::printf("start -> login dialog:\n");
  bch::imprimirLados("ours", bch::resumir(login), "bare", bch::resumir(loginPiso), 3);
  std::printf("sign-in -> main window:\n");
  bch::imprimirLados("ours", bch::resumir(principal), "bare", bch::resumir(principalPiso), 3);
  // One more start of ours, untimed, with the statement log on: its round trips.
  const bch::Tiempos registrados = bch::tiemposRegistrados(bch::registrar([&] {
    correr({QStringLiteral("--nuestro"), trabajo.path(), QString::fromStdString(usuario),
            QString::number(servidor.puerto())},
           plataforma);
  }));
  bch::imprimirViajes(registrados.viajes, 1 + (long long)std::size(kConsultas),
                      registrados.conexiones, 1);
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  const QString modo = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
  if (modo == QLatin1String("--desnudo") && argc == 3) return desnudo(argc, argv, argv[2]);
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
