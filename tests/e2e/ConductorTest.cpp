// The conductor's own answers to message boxes: a box it was told of is answered by the button
// named (this bare application has no translation), and one nobody expected fails the test with its
// text instead of blocking the walk.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWizard>
#include <functional>
#include <memory>

#include "core/qvAplicacion.h"
#include "core/qvMensaje.h"
#include "tests/support/Conductor.h"

namespace {

class ConductorMensajes : public ::testing::Test {
 protected:
  static inline int argc_ = 1;
  static inline char nombre_[] = "conductor";
  static inline char* argv_[] = {nombre_, nullptr};
  QApplication aplicacion_{argc_, argv_};
  prueba::Conductor c{60000};
};

TEST_F(ConductorMensajes, RespondeConElBotonNombrado) {
  for (const auto& [boton, esperado] : {std::pair{"Yes", qv::IDYES}, std::pair{"No", qv::IDNO}}) {
    int respuesta = 0;
    c.Responder(
        [&] {
          respuesta = qv::qvCuadroMensaje(QStringLiteral("¿Desea continuar?"),
                                          QStringLiteral("Confirmación"), qv::MB_YESNO);
        },
        QStringLiteral("continuar"), QString::fromUtf8(boton));
    EXPECT_EQ(respuesta, esperado) << boton;
  }
}

TEST_F(ConductorMensajes, UnMensajeInesperadoFallaConSuTextoYSeCierra) {
  ::testing::TestPartResultArray fallas;
  {
    const ::testing::ScopedFakeTestPartResultReporter informe(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &fallas);
    qv::qvCuadroMensaje(QStringLiteral("Algo salió mal"), QStringLiteral("Aviso"), qv::MB_OK);
  }
  ASSERT_GT(fallas.size(), 0);
  EXPECT_NE(std::string(fallas.GetTestPartResult(0).message()).find("Algo salió mal"),
            std::string::npos)
      << fallas.GetTestPartResult(0).message();
}

// An option far down a scrolled sheet and laid out wider than its text: the conductor scrolls to
// it and clicks it where it takes a click, as a user does.
TEST_F(ConductorMensajes, MarcaUnaOpcionFueraDeVistaYMasAnchaQueSuTexto) {
  QScrollArea area;
  area.resize(300, 200);
  auto* hoja = new QWidget;
  hoja->resize(700, 2000);
  auto* grupo = new QGroupBox(hoja);
  grupo->setGeometry(10, 1800, 650, 60);
  auto* disposicion = new QHBoxLayout(grupo);
  for (const char* opcion : {"Sí", "No"})
    disposicion->addWidget(new QRadioButton(QString::fromUtf8(opcion), grupo));
  area.setWidget(hoja);
  area.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  c.Marcar(*grupo, QStringLiteral("Sí"));
  EXPECT_TRUE(grupo->findChildren<QRadioButton*>().front()->isChecked());
}

}  // namespace

// The walk's pictures: with a capture folder in the environment, each step leaves a numbered
// picture of the screen named after it, and a picture that shows nothing fails its step.
namespace {

class ConductorCapturas : public ::testing::Test {
 protected:
  ConductorCapturas() { qputenv("FORMALIA_CAPTURAS", QFile::encodeName(carpeta_)); }
  ~ConductorCapturas() override { qunsetenv("FORMALIA_CAPTURAS"); }

  // The failures of one step, with their messages.
  static std::vector<std::string> FallasDe(
      prueba::Conductor& c, const QString& paso, const std::function<void()>& pasos = [] {}) {
    ::testing::TestPartResultArray fallas;
    {
      const ::testing::ScopedFakeTestPartResultReporter informe(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &fallas);
      c.Paso(paso, pasos);
    }
    std::vector<std::string> mensajes;
    for (int i = 0; i < fallas.size(); ++i)
      mensajes.push_back(fallas.GetTestPartResult(i).message());
    return mensajes;
  }

  static inline int argc_ = 1;
  static inline char nombre_[] = "conductor";
  static inline char* argv_[] = {nombre_, nullptr};
  QApplication aplicacion_{argc_, argv_};
  QTemporaryDir temporal_;
  QString carpeta_ = temporal_.filePath(QStringLiteral("capturas"));
};

TEST_F(ConductorCapturas, CadaPasoDejaSuCapturaNumeradaYNombrada) {
  QLabel pantalla(QStringLiteral("Facultad Norte"));
  pantalla.showFullScreen();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pantalla));
  prueba::Conductor c{60000};
  EXPECT_FALSE(qEnvironmentVariableIsSet("FORMALIA_CAPTURAS"))
      << "los programas que el recorrido inicie no deben escribir en la carpeta";
  EXPECT_TRUE(c.Paso(QStringLiteral("1 inicio de sesión"), [] {}));
  EXPECT_TRUE(c.Paso(QStringLiteral("2 Nueva unidad  Académica ▸ Año"), [] {}));
  EXPECT_TRUE(c.Paso(QStringLiteral("paso sin número"), [] {}));
  EXPECT_EQ(QDir(carpeta_).entryList(QDir::Files),
            QStringList({"01-inicio-de-sesion.png", "02-nueva-unidad-academica-ano.png",
                         "03-paso-sin-numero.png"}));
}

// A dialog the walk answers leaves its picture as it comes, and a wizard one of each page it
// leaves; the step's own picture comes last.
TEST_F(ConductorCapturas, CadaDialogoAtendidoYCadaPaginaDeAsistenteDejanSuCaptura) {
  QLabel pantalla(QStringLiteral("Facultad Norte"));
  pantalla.showFullScreen();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pantalla));
  prueba::Conductor c{60000};
  EXPECT_TRUE(c.Paso(QStringLiteral("4 carreras"), [&] {
    QWizard asistente;
    asistente.setWindowTitle(QStringLiteral("Nueva carrera"));
    for (const char* texto : {"Datos", "Plan"}) {
      auto* pagina = new QWizardPage;
      (new QVBoxLayout(pagina))->addWidget(new QLabel(QString::fromLatin1(texto)));
      asistente.addPage(pagina);
    }
    c.ConDialogo([&] { asistente.exec(); }, QStringLiteral("el asistente"),
                 [](QDialog& d) { return dynamic_cast<QWizard*>(&d) != nullptr; },
                 [&](QDialog&) {
                   c.Siguiente(asistente);
                   c.Finalizar(asistente);
                 });
  }));
  EXPECT_EQ(QDir(carpeta_).entryList(QDir::Files),
            QStringList({"01-carreras-nueva-carrera.png", "02-carreras-nueva-carrera-pagina-0.png",
                         "03-carreras-nueva-carrera-pagina-1.png", "04-carreras.png"}));
}

TEST_F(ConductorCapturas, UnPasoFallidoTambienDejaSuCaptura) {
  QLabel pantalla(QStringLiteral("Facultad Norte"));
  pantalla.showFullScreen();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pantalla));
  prueba::Conductor c{60000};
  const auto fallas = FallasDe(c, QStringLiteral("3 carrera completada"),
                               [] { throw prueba::FallaConductor(QStringLiteral("no se llegó")); });
  ASSERT_EQ(fallas.size(), 1u);
  EXPECT_TRUE(QFileInfo::exists(QDir(carpeta_).filePath("01-carrera-completada.png")));
}

// The picture lays the windows as the screen stacks them: a modal window over the main window, a
// splash over both, whatever order they were made in. (A modal QDialog would be the conductor's
// to answer.)
TEST_F(ConductorCapturas, LaCapturaApilaLasVentanasComoLaPantalla) {
  const auto ventana = [](QWidget* w, Qt::GlobalColor color, QRect lugar) {
    QPalette paleta = w->palette();
    paleta.setColor(QPalette::Window, color);
    w->setPalette(paleta);
    w->setAutoFillBackground(true);
    w->setGeometry(lugar);
    return std::unique_ptr<QWidget>(w);
  };
  const auto inicio =
      ventana(new QWidget(nullptr, Qt::SplashScreen), Qt::blue, {150, 150, 100, 100});
  const auto dialogo = ventana(new QWidget(nullptr, Qt::Dialog), Qt::red, {100, 100, 200, 200});
  const auto principal = ventana(new QWidget, Qt::gray, {0, 0, 400, 400});
  dialogo->setWindowModality(Qt::ApplicationModal);
  for (QWidget* w : {principal.get(), dialogo.get(), inicio.get()}) {
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  }
  prueba::Conductor c{60000};
  EXPECT_TRUE(c.Paso(QStringLiteral("1 inicio de sesión"), [] {}));
  const QImage imagen(QDir(carpeta_).filePath(QStringLiteral("01-inicio-de-sesion.png")));
  EXPECT_EQ(QColor(imagen.pixel(50, 50)), QColor(Qt::gray));
  EXPECT_EQ(QColor(imagen.pixel(120, 120)), QColor(Qt::red));
  EXPECT_EQ(QColor(imagen.pixel(200, 200)), QColor(Qt::blue));
}

// The step that leaves the program ends with nothing on screen: it takes no picture, and the
// next step's picture keeps the count.
TEST_F(ConductorCapturas, UnPasoQueCierraElProgramaNoDejaCaptura) {
  prueba::Conductor c{60000};
  EXPECT_TRUE(c.Paso(QStringLiteral("9 salida"), [&] { c.SinPantalla(); }));
  QLabel pantalla(QStringLiteral("Facultad Norte"));
  pantalla.showFullScreen();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pantalla));
  EXPECT_TRUE(c.Paso(QStringLiteral("1 inicio de sesión"), [] {}));
  EXPECT_EQ(QDir(carpeta_).entryList(QDir::Files), QStringList({"01-inicio-de-sesion.png"}));
}

// A step may end inside a dialog's loop: its picture must not run what is waiting there (the
// rest of the walk) before it is taken.
TEST_F(ConductorCapturas, LaCapturaNoAtiendeLoQueEspera) {
  QLabel pantalla(QStringLiteral("Facultad Norte"));
  pantalla.showFullScreen();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pantalla));
  prueba::Conductor c{60000};
  bool atendido = false;
  EXPECT_TRUE(c.Paso(QStringLiteral("1 inicio de sesión"),
                     [&] { QTimer::singleShot(0, [&] { atendido = true; }); }));
  EXPECT_FALSE(atendido);
  QTest::qWait(50);
  EXPECT_TRUE(atendido);
}

TEST_F(ConductorCapturas, UnaCapturaEnBlancoONoGuardadaFallaElPaso) {
  struct Caso {
    const char* que;
    std::function<QWidget*()> pantalla;
    bool carpetaEsArchivo;
    const char* falla;
  };
  const Caso casos[] = {
      {"nada en pantalla", [] { return nullptr; }, false, "en blanco"},
      {"una ventana de un solo color",
       [] {
         auto* w = new QWidget;
         w->setAutoFillBackground(true);
         return w;
       },
       false, "en blanco"},
      {"una carpeta que es un archivo", [] { return new QLabel(QStringLiteral("Facultad Norte")); },
       true, "no se pudo guardar"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.que);
    std::unique_ptr<QWidget> pantalla(caso.pantalla());
    if (pantalla) {
      pantalla->showFullScreen();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(pantalla.get()));
    }
    QDir(carpeta_).removeRecursively();
    QFile::remove(carpeta_);
    if (caso.carpetaEsArchivo) QFile(carpeta_).open(QIODevice::WriteOnly);
    qputenv("FORMALIA_CAPTURAS", QFile::encodeName(carpeta_));
    prueba::Conductor c{60000};
    const auto fallas = FallasDe(c, QStringLiteral("1 inicio de sesión"));
    ASSERT_EQ(fallas.size(), 1u);
    EXPECT_NE(fallas[0].find(caso.falla), std::string::npos) << fallas[0];
    EXPECT_NE(fallas[0].find("01-inicio-de-sesion.png"), std::string::npos) << fallas[0];
  }
}

}  // namespace

// ---- File dialogs through the dialog seam, and dialogs that close by themselves.

namespace {

// A save dialog proposing a name, run as the program runs it; the file chosen, or "" when
// cancelled.
QString guardar(const QString& propuesto) {
  QFileDialog dialogo;
  dialogo.setOption(QFileDialog::DontUseNativeDialog);
  dialogo.setAcceptMode(QFileDialog::AcceptSave);
  dialogo.selectFile(propuesto);
  if (qv::qvEjecutarDialogo(dialogo) != QDialog::Accepted) return {};
  return dialogo.selectedFiles().value(0);
}

TEST_F(ConductorMensajes, LosDialogosDeArchivoSeRespondenPorLaCostura) {
  const QTemporaryDir carpeta;
  const QString elegido = carpeta.filePath(QStringLiteral("elegido.fgu32"));
  for (const QString& respuesta : {elegido, QString()}) {
    QString resultado = QStringLiteral("(sin correr)");
    const QStringList propuestos =
        c.ConArchivos([&] { resultado = guardar(QStringLiteral("Facultad Norte.fgu32")); },
                      [&](QFileDialog&) { return respuesta; });
    EXPECT_EQ(propuestos, QStringList{QStringLiteral("Facultad Norte.fgu32")});
    EXPECT_EQ(resultado, respuesta);
  }
}

TEST_F(ConductorMensajes, UnDialogoQueSeCierraSoloCorreSinFallar) {
  QDialog progreso;
  progreso.setWindowTitle(QStringLiteral("Progreso"));
  QTimer::singleShot(300, &progreso, &QDialog::accept);
  int resultado = -1;
  c.ConArchivos([&] { resultado = qv::qvEjecutarDialogo(progreso); },
                [](QFileDialog&) { return QString(); },
                [](QDialog& d) { return d.windowTitle() == QStringLiteral("Progreso"); });
  EXPECT_EQ(resultado, QDialog::Accepted);
}

}  // namespace
