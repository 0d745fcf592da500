// captura_principal — the display check: the program's own start-up on the screen it is given
// (a virtual X server under xvfb-run), signed in through the login dialog as a scratch user of a
// scratch server database; once the main window shows, the whole screen is saved as a PNG.
// Argument: the picture's path. Exits 0 when the main window was reached and the picture saved.
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>

#include "core/qvAplicacion.h"
#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "core/qvFinalizar.h"
#include "core/qvMensaje.h"
#include "shell/qvArranque.h"
#include "tests/shell/Robot.h"
#include "tests/support/ServidorPrueba.h"

int main(int argc, char* argv[]) {
  qv::TqvAplicacion app(argc, argv);
  if (argc != 2) return 2;
  const QString imagen = QString::fromLocal8Bit(argv[1]);
  QTemporaryDir trabajo, runtime;
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  qv::qvFijarCarpetaTrabajo(trabajo.path());
  qv::qvFijarCarpetaSistema(QStringLiteral(FORMALIA_CARPETA_PROGRAMA));
  qv::qvUsarConfiguracion(trabajo.filePath(QStringLiteral("config.ini")));
  auto& conf = qv::qvConfiguracion();
  conf.Escribir(qv::ajustes::PrimerUso, false);
  conf.Escribir(qv::ajustes::PrimerUsoRevision(), false);
  conf.Escribir(qv::ajustes::TipDelDia, false);
  qv::qvFijarPresentadorMensajes([](const QString& texto, const QString&, int) {
    std::printf("MENSAJE: %s\n", texto.toUtf8().constData());
    std::fflush(stdout);
    return qv::IDOK;
  });

  prueba::ServidorPrueba servidor;
  servidor.grupo("Pantalla", "IniciarClientes,AdministrarClientes");
  const std::string usuario = servidor.usuario("pantalla", "clave", "Pantalla");
  prueba::Robot robot(
      prueba::Robot::Credenciales{QString::fromStdString(usuario), QStringLiteral("clave"),
                                  QStringLiteral("VELD@127.0.0.1"), servidor.puerto()});
  bool guardada = false;
  robot.AlEvento = [&](const QString& evento) {
    if (evento != QLatin1String("PRINCIPAL")) return;
    // The first paint hides the splash after half a second; the picture comes after it.
    QTimer::singleShot(1500, [&] {
      QDir().mkpath(QFileInfo(imagen).absolutePath());
      guardada = QApplication::primaryScreen()->grabWindow(0).save(imagen, "PNG");
      std::printf("%s: %s\n", guardada ? "GUARDADA" : "FALLIDA", imagen.toUtf8().constData());
      std::fflush(stdout);
      qv::qvFinalizarAplicacion();
    });
  };
  QTimer::singleShot(120000, [] {
    std::printf("TIEMPO AGOTADO\n");
    qv::qvFinalizarAplicacion();
  });
  const int codigo = qvEjecutarPrograma({QStringLiteral("formalia")});
  return codigo == 0 && guardada ? 0 : 1;
}
