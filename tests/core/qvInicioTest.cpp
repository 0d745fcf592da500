/*
 * Drives the whole start-up through TqvInicio with every window replaced by hooks that record what
 * was shown, and checks the order of screens, the first-run and news marks, exit codes, removal of
 * the work folders, the working directory, the debug window and the single-instance lock. Each
 * test builds a prueba::Arranque for its own settings and files. The last group starts real helper
 * processes to test the lock between two instances.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "core/FfrmDebug.h"
#include "core/qvConfiguracion.h"
#include "core/qvFinalizar.h"
#include "core/qvFunciones.h"
#include "core/qvInicio.h"
#include "tests/core/Arranque.h"

namespace {

namespace aj = qv::ajustes;
using prueba::kMB;

// Runs the start-up with hooks that note what was shown; the login answers `aceptar`.
struct Recorrido {
  // aceptarSesion is what the login hook returns; modo is set as the execution mode from inside
  // the login hook, so the code after the login sees it.
  explicit Recorrido(bool aceptarSesion = true, int modo = qv::meNormal)
      : aceptar(aceptarSesion), modoTrasSesion(modo) {}

  // Labels of each screen and splash status, in the order they appeared.
  QStringList vistos;
  bool aceptar;
  int modoTrasSesion;
  bool debugAlIniciarSesion = false;
  bool debugEnPrincipal = false;
  QString carpetaActual;
  QStringList temporales, plx;                    // what the work folders held at the login
  bool conPrimerUso = true, conNovedades = true;  // whether those windows exist
  // Extra actions run inside the splash, login and window-release hooks, used to request the end
  // at a chosen point.
  std::function<void()> enSplash, enSesion, enLiberar;
  std::function<std::unique_ptr<QWidget>()> principal;  // replaces the main window that quits
  int liberadas = 0;

  int ejecutar(const QStringList& argumentos = {"formalia"}) {
    qv::TqvInicio inicio;
    // Leaving these hooks unset models a start in which the first-run or news window does not
    // exist.
    if (conPrimerUso) inicio.MostrarPrimerUso = [this] { vistos << "primer uso"; };
    inicio.MostrarSplash = [this] {
      vistos << "splash";
      if (enSplash) enSplash();
    };
    inicio.EstadoSplash = [this](const QString& estado) { vistos << estado; };
    if (conNovedades) inicio.MostrarNovedades = [this] { vistos << "novedades"; };
    inicio.LiberarVentanas = [this] {
      ++liberadas;
      if (enLiberar) enLiberar();
    };
    inicio.IniciarSesion = [this] {
      if (enSesion) enSesion();
      vistos << "sesión";
      // Snapshots taken during the login show what the start-up has set up by then: working
      // directory, contents of the work folders and whether the debug window already exists.
      carpetaActual = QDir::currentPath() + '/';
      temporales =
          QDir(qv::qvCarpetaTemporales()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
      plx = QDir(qv::qvCarpetaPLX()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
      debugAlIniciarSesion = qv::TfrmDebug::Instancia() != nullptr;
      qv::qvFijarModoEjecucion(modoTrasSesion);
      return aceptar;
    };
    inicio.CrearVentanaPrincipal = [this] {
      vistos << "principal";
      debugEnPrincipal = qv::TfrmDebug::Instancia() != nullptr;
      if (principal) return principal();
      // Quits the event loop as soon as it runs, so Ejecutar returns right after the main window
      // is made instead of waiting for a user.
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
      return std::make_unique<QWidget>();
    };
    return inicio.Ejecutar(argumentos, QSize(1024, 768));
  }
};

TEST(Inicio, PrimerUsoYNovedadesHastaLlegarALaVentanaPrincipal) {
  prueba::Arranque arranque;
  Recorrido cancelado(false);
  // A cancelled login still ends with code 0 and stops before the environment and the main window.
  EXPECT_EQ(cancelado.ejecutar(), 0);
  EXPECT_EQ(cancelado.vistos,
            QStringList({"primer uso", "splash", "novedades", "Iniciando sesión", "sesión"}));
  EXPECT_TRUE(qv::qvConfiguracion().Leer(aj::PrimerUso)) << "a cancelled login writes nothing";

  Recorrido completo;
  EXPECT_EQ(completo.ejecutar(), 0);
  EXPECT_EQ(completo.vistos, QStringList({"primer uso", "splash", "novedades", "Iniciando sesión",
                                          "sesión", "Iniciando el entorno", "principal"}));
  // Reaching the main window clears the first-run flag and its per-revision flag and writes 0
  // under Novedades1.
  EXPECT_FALSE(qv::qvConfiguracion().Leer(aj::PrimerUso));
  EXPECT_FALSE(qv::qvConfiguracion().Leer(aj::PrimerUsoRevision()));
  EXPECT_EQ(qv::qvConfiguracion().LeerTexto("General", "Novedades1", ""), "0");

  Recorrido siguiente;
  siguiente.ejecutar();
  // The next start, with the marks written, goes straight to the splash.
  EXPECT_EQ(siguiente.vistos.mid(0, 2), QStringList({"splash", "Iniciando sesión"}));
}

// Only a window this start showed is marked as seen; a start without it leaves its mark alone.
TEST(Inicio, MarcaVistasSoloLasVentanasQueMostro) {
  struct Caso {
    const char* nombre;
    bool primerUso, novedades;
    const char *marcaPrimerUso, *marcaRevision, *marcaNovedades;  // "" when never written
  };
  // Each mark is written only when its window hook exists; the per-revision mark PrimerUso1
  // follows the news window, not the first-run one, as the second and third rows show.
  const Caso casos[] = {
      {"ambas", true, true, "0", "0", "0"},
      {"sin primer uso", false, true, "", "0", "0"},
      {"sin novedades", true, false, "0", "", ""},
      {"ninguna", false, false, "", "", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    prueba::Arranque arranque;
    Recorrido recorrido;
    recorrido.conPrimerUso = c.primerUso;
    recorrido.conNovedades = c.novedades;
    EXPECT_EQ(recorrido.ejecutar(), 0);
    const auto& conf = qv::qvConfiguracion();
    EXPECT_EQ(conf.LeerTexto("General", "PrimerUso", ""), c.marcaPrimerUso);
    EXPECT_EQ(conf.LeerTexto("General", "PrimerUso1", ""), c.marcaRevision);
    EXPECT_EQ(conf.LeerTexto("General", "Novedades1", ""), c.marcaNovedades);
  }
}

// A window that refuses to close unless the program is ending.
class VentanaQueSePregunta : public QWidget {
 protected:
  void closeEvent(QCloseEvent* evento) override {
    // Ignoring the event keeps the window open, so only a close made once qvFinalizacionSolicitada
    // is true can remove it.
    if (!qv::qvFinalizacionSolicitada()) evento->ignore();
  }
};

// The end requested anywhere in the start-up leaves by the ordinary path: the windows are freed
// and the work folders removed; an open dialog ends with it.
TEST(Inicio, FinalizarTerminaElInicioEnCualquierPunto) {
  struct Caso {
    const char* nombre;
    std::function<void(Recorrido&)> preparar;
    QStringList vistos;
  };
  // An open dialog ends with the request (the nested loops of a real run are the shell's test).
  const auto finalizarEnDialogo = [] {
    QDialog dialogo;
    dialogo.setModal(true);
    dialogo.show();
    qv::qvFinalizarAplicacion();
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(dialogo.result(), QDialog::Rejected);
  };

  const Caso casos[] = {
      {"en el splash",
       [](Recorrido& r) { r.enSplash = [] { qv::qvFinalizarAplicacion(); }; },
       {"primer uso", "splash"}},
      {"con un diálogo abierto en la sesión",
       [&](Recorrido& r) { r.enSesion = finalizarEnDialogo; },
       {"primer uso", "splash", "novedades", "Iniciando sesión", "sesión"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    prueba::Arranque arranque;
    Recorrido recorrido;
    c.preparar(recorrido);
    EXPECT_EQ(recorrido.ejecutar(), 0);
    EXPECT_EQ(recorrido.vistos, c.vistos);
    // Wherever the end comes, the windows are released once and the temporary folder is gone.
    EXPECT_EQ(recorrido.liberadas, 1);
    EXPECT_FALSE(QFileInfo::exists(qv::qvCarpetaTemporales()));
    EXPECT_TRUE(qv::qvConfiguracion().Leer(aj::PrimerUso)) << "the main window was not reached";
  }
}

TEST(Inicio, FinalizarEnElBucleCierraLaVentanaSinPreguntarYTermina) {
  prueba::Arranque arranque;
  Recorrido recorrido;
  QPointer<QWidget> ventana;
  // The main window refuses ordinary closes; the end request fires once the loop starts, and a
  // 5-second fallback exits with 7 so a failure shows as a wrong code rather than a hang.
  recorrido.principal = [&] {
    auto v = std::make_unique<VentanaQueSePregunta>();
    ventana = v.get();
    QTimer::singleShot(0, v.get(), [] { qv::qvFinalizarAplicacion(); });
    QTimer::singleShot(5000, v.get(), [] { QCoreApplication::exit(7); });
    return v;
  };
  bool libre = false;
  // Checked at release time: the main window must already be destroyed while the PLX folder still
  // exists.
  recorrido.enLiberar = [&] { libre = ventana.isNull() && QFileInfo::exists(qv::qvCarpetaPLX()); };
  EXPECT_EQ(recorrido.ejecutar(), 0);
  EXPECT_EQ(recorrido.liberadas, 1);
  EXPECT_TRUE(libre) << "the main window goes before the core's clean-up";
  EXPECT_FALSE(qv::qvConfiguracion().Leer(aj::PrimerUso));
}

TEST(Inicio, CarpetasDeTrabajoSeBorranAlTerminarAunTrasUnInicioFallido) {
  struct Caso {
    const char* nombre;
    qint64 libres;
    bool aceptar;
    int codigo;
  };
  // 60 MB free is not enough and gives code 1; the work folders and the leftover files written
  // below are removed in every case.
  const Caso casos[] = {{"sin espacio", 60 * kMB, true, 1},
                        {"sesión cancelada", 1024 * kMB, false, 0},
                        {"completo", 1024 * kMB, true, 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    prueba::Arranque arranque;
    arranque.libres(c.libres);
    prueba::escribir(qv::qvCarpetaTemporales() + "previo.tmp", "x");
    prueba::escribir(qv::qvCarpetaPLX() + "viejo.plx", "x");
    Recorrido recorrido(c.aceptar);
    EXPECT_EQ(recorrido.ejecutar(), c.codigo);
    EXPECT_FALSE(QFileInfo::exists(qv::qvCarpetaTemporales()));
    EXPECT_FALSE(QFileInfo::exists(qv::qvCarpetaPLX()));
    EXPECT_TRUE(QFileInfo(qv::qvCarpetaRegistro()).isDir()) << "the audit log stays";
  }
}

// A killed instance leaves its work behind; the next start clears it before using the folders.
TEST(Inicio, ElInicioVaciaLoQueDejoUnaInstanciaTerminadaAlaFuerza) {
  prueba::Arranque arranque;
  prueba::escribir(qv::qvCarpetaTemporales() + "previo.tmp", "x");
  prueba::escribir(qv::qvCarpetaTemporales() + "TemporaryStorage0000ABCD/a.txt", "x");
  prueba::escribir(qv::qvCarpetaPLX() + "viejo.plx", "x");
  Recorrido recorrido(false);
  EXPECT_EQ(recorrido.ejecutar(), 0);
  // At the login the temporary folder is empty, its TemporaryStorage subfolder included, and the
  // PLX folder holds only Punto1.plx, not the old file.
  EXPECT_EQ(recorrido.temporales, QStringList());
  EXPECT_EQ(recorrido.plx, QStringList{"Punto1.plx"});
}

TEST(Inicio, UnCerrojoImposibleDiceSuCausaYTermina) {
  prueba::Arranque arranque;
  // A folder named like the lock file in the runtime folder makes the lock impossible to create.
  ASSERT_TRUE(QDir(arranque.runtime.path()).mkdir("FmlGradoGal"));
  Recorrido recorrido;
  EXPECT_EQ(recorrido.ejecutar(), 1);
  // No hook runs: the only output is one message naming the path and the cause, with exit code 1.
  EXPECT_TRUE(recorrido.vistos.isEmpty());
  ASSERT_EQ(arranque.mensajes.vistos.size(), 1);
  EXPECT_EQ(arranque.mensajes.vistos[0].texto,
            "No se pudo crear el archivo de bloqueo " + arranque.runtime.filePath("FmlGradoGal") +
                ", que impide que el programa se ejecute más de una vez en un mismo equipo: en su "
                "lugar hay una carpeta u otro objeto que no es un archivo.\r\n\r\nEl programa "
                "finalizará su ejecución. Ante cualquier duda consulte con el administrador.");
}

TEST(Inicio, LaCarpetaActualEsLaDeTrabajoMientrasCorre) {
  prueba::Arranque arranque;
  const QString antes = QDir::currentPath();
  Recorrido recorrido(false);
  recorrido.ejecutar();
  // During the run the working directory is the work folder (the hook adds the trailing slash);
  // afterwards the previous one is back.
  EXPECT_EQ(recorrido.carpetaActual, qv::qvCarpetaTrabajo());
  EXPECT_EQ(QDir::currentPath(), antes);
}

TEST(Inicio, SinDefinicionesNiEspacioMuestraAmbosErroresYTermina) {
  prueba::Arranque arranque;
  QFile::remove(arranque.definiciones());
  arranque.libres(10 * kMB);
  Recorrido recorrido;
  EXPECT_EQ(recorrido.ejecutar(), 1);
  // Both problems are reported, definitions first and disk space second, before any window; 10 MB
  // is below the 100 MB the message names.
  ASSERT_EQ(arranque.mensajes.vistos.size(), 2);
  EXPECT_TRUE(arranque.mensajes.vistos[0].texto.contains("32.plx.base"));
  EXPECT_TRUE(arranque.mensajes.vistos[1].texto.contains("100 MB"));
  EXPECT_TRUE(recorrido.vistos.isEmpty());
}

TEST(Inicio, ArgumentoDebugSoloComoPrimero) {
  struct Caso {
    QStringList argumentos;
    bool ventana;
  };
  // -debug counts in any case, but only as the first argument after the program name; a later
  // position or a missing dash does not open the window.
  const Caso casos[] = {
      {{"formalia", "-debug"}, true},         {{"formalia", "-DEBUG"}, true},
      {{"formalia", "-DeBuG", "otro"}, true}, {{"formalia", "otro", "-debug"}, false},
      {{"formalia", "debug"}, false},         {{"formalia"}, false}};
  for (const auto& c : casos) {
    prueba::Arranque arranque;
    Recorrido recorrido(false);
    recorrido.ejecutar(c.argumentos);
    EXPECT_EQ(recorrido.debugAlIniciarSesion, c.ventana) << c.argumentos.join(' ').toStdString();
    EXPECT_EQ(qv::TfrmDebug::Instancia(), nullptr) << "freed at the end";
  }
}

TEST(Inicio, ModoComprobadorAbreLaVentanaTrasLaSesion) {
  prueba::Arranque arranque;
  Recorrido recorrido(true, qv::meComprobador);
  recorrido.ejecutar();
  // In checker mode, set during the login, the debug window is absent at the login but exists by
  // the time the main window is built.
  EXPECT_FALSE(recorrido.debugAlIniciarSesion);
  EXPECT_TRUE(recorrido.debugEnPrincipal);
  // The mode is process-wide, so it is put back for later tests.
  qv::qvFijarModoEjecucion(qv::meNormal);
}

// ---- one instance per user session, with two real processes

class DosInstancias : public ::testing::Test {
 protected:
  prueba::Arranque arranque;

  // Starts the helper program with the test's runtime folder as XDG_RUNTIME_DIR, where the lock
  // lives, and the offscreen platform so no display is needed; its arguments are the work and
  // system folders, and procesos owns the process.
  QProcess* iniciar() {
    auto* p = new QProcess;
    procesos.emplace_back(p);
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert("XDG_RUNTIME_DIR", arranque.runtime.path());
    entorno.insert("QT_QPA_PLATFORM", "offscreen");
    p->setProcessEnvironment(entorno);
    p->start(INSTANCIA_PRUEBA, {arranque.trabajo.ruta(), arranque.sistema.path()});
    EXPECT_TRUE(p->waitForStarted());
    return p;
  }

  // Output is accumulated because a line may arrive split across reads; it gives up when 20
  // seconds pass with no new output, which also covers the process ending.
  static bool esperarLinea(QProcess* p, const QByteArray& linea) {
    QByteArray salida;
    while (!salida.contains(linea))
      if (!p->waitForReadyRead(20000))
        return false;
      else
        salida += p->readAllStandardOutput();
    return true;
  }

  std::vector<std::unique_ptr<QProcess>> procesos;
};

TEST_F(DosInstancias, LaSegundaAvisaYTerminaSinTocarLaPrimera) {
  QProcess* primera = iniciar();
  // SESION on the helper's output marks that the instance has passed the login.
  ASSERT_TRUE(esperarLinea(primera, "SESION"));
  const QString marca = qv::qvCarpetaTemporales() + "de-la-primera.tmp";
  prueba::escribir(marca, "x");
  ASSERT_TRUE(QFileInfo::exists(qv::qvCarpetaPLX() + "Punto1.plx"));

  QProcess* segunda = iniciar();
  ASSERT_TRUE(segunda->waitForFinished(20000));
  EXPECT_EQ(segunda->exitCode(), 0);
  // The second instance prints the already-running message, exits with code 0 and leaves the first
  // running with its files in place.
  EXPECT_EQ(QString::fromUtf8(segunda->readAllStandardOutput()),
            "MENSAJE: Formalia - Galenia ya está ejecutándose. No puede iniciarse más de una vez "
            "en un mismo equipo.\n");
  EXPECT_EQ(primera->state(), QProcess::Running);
  EXPECT_TRUE(QFileInfo::exists(marca));
  EXPECT_TRUE(QFileInfo::exists(qv::qvCarpetaPLX() + "Punto1.plx"));

  // Writing an empty file named fin in the work folder is how the test ends a running helper.
  prueba::escribir(arranque.trabajo.ruta() + "fin", "");
  ASSERT_TRUE(primera->waitForFinished(20000));
  EXPECT_FALSE(QFileInfo::exists(qv::qvCarpetaTemporales()));

  QProcess* tercera = iniciar();
  EXPECT_TRUE(esperarLinea(tercera, "SESION")) << "the lock went with the first instance";
  prueba::escribir(arranque.trabajo.ruta() + "fin", "");
  EXPECT_TRUE(tercera->waitForFinished(20000));
}

TEST_F(DosInstancias, UnCerrojoAntiguoDeUnaInstanciaVivaSigueValiendo) {
  QProcess* primera = iniciar();
  ASSERT_TRUE(esperarLinea(primera, "SESION"));
  // The lock's modification time is set two days back; an old lock still stops a second start
  // while its owner lives.
  QFile cerrojo(arranque.runtime.filePath("FmlGradoGal"));
  ASSERT_TRUE(cerrojo.open(QIODevice::ReadWrite));
  ASSERT_TRUE(cerrojo.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                  QFileDevice::FileModificationTime));
  cerrojo.close();

  QProcess* segunda = iniciar();
  ASSERT_TRUE(segunda->waitForFinished(20000));
  EXPECT_TRUE(segunda->readAllStandardOutput().contains("ya está ejecutándose"));
  EXPECT_EQ(primera->state(), QProcess::Running);
  prueba::escribir(arranque.trabajo.ruta() + "fin", "");
  EXPECT_TRUE(primera->waitForFinished(20000));
}

TEST_F(DosInstancias, CerrojoDeUnaInstanciaMuertaNoImpideIniciar) {
  QProcess* primera = iniciar();
  ASSERT_TRUE(esperarLinea(primera, "SESION"));
  // A killed process cannot remove its lock, yet the next instance still reaches the login.
  primera->kill();
  primera->waitForFinished();
  QProcess* segunda = iniciar();
  EXPECT_TRUE(esperarLinea(segunda, "SESION"));
  prueba::escribir(arranque.trabajo.ruta() + "fin", "");
  EXPECT_TRUE(segunda->waitForFinished(20000));
}

}  // namespace
