// The progress window: each transfer with its status, title and parameters, the window visible
// and animated while the operation works, closing by itself after success and after failure.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <tuple>

#include "core/qvAplicacion.h"
#include "core/qvExcepciones.h"
#include "session/FdmCliente.h"
#include "shell/FfrmProgreso.h"
#include "shell/wdEstandarVista.h"
#include "tests/core/Prueba.h"

namespace {

using Ops = TOperacionesTransferencia;

TfrmProgreso* ventanaVisible() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* v = dynamic_cast<TfrmProgreso*>(w); v && v->isVisible()) return v;
  return nullptr;
}

// What the window showed while its operation ran.
struct Vista {
  bool visible = false;
  QString titulo, caption, estado;
  int porcentaje = -1;
  bool animada = false;
  bool cancelarHabilitado = true;
  int espera = -1;  // ms the window stays once its operation ends
};

class Progreso : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saves the program's six operations before any test replaces them; TearDown puts them back in
    // the same order. It also routes the main window's status text into estados.
    programa_ = {Ops::ImportarFicha,           Ops::ImportarCarrera, Ops::ImportarUnidadAcademica,
                 Ops::ExportarUnidadAcademica, Ops::ExportarCarrera, Ops::ExportarFicha};
    TdmClienteGanchos::EstadoVentanaPrincipal = [this](const QString& t) { estados << t; };
    // The handler records each message. It also reads the status label of any progress window
    // still shown at that moment, so estadoAlFallar shows what the window said when the failure
    // arrived. The previous handler is kept in anterior_ for TearDown.
    anterior_ = qv::qvFijarManejadorExcepciones([this](std::exception_ptr e) {
      errores << qv::qvMensajeExcepcion(e);
      if (TfrmProgreso* v = ventanaVisible()) estadoAlFallar = v->lblEstado->text();
    });
  }
  void TearDown() override {
    TdmClienteGanchos::EstadoVentanaPrincipal = {};
    qv::qvFijarManejadorExcepciones(anterior_);
    // Assigning the tuple through std::tie restores all six operations, including one a test
    // emptied or replaced with its own lambda.
    std::tie(Ops::ImportarFicha, Ops::ImportarCarrera, Ops::ImportarUnidadAcademica,
             Ops::ExportarUnidadAcademica, Ops::ExportarCarrera, Ops::ExportarFicha) = programa_;
  }
  // A long operation: reports twice, looks at the window, then fails when asked.
  void trabajar(const QString& llamada, const TProgresoTransferencia& progreso) {
    llamadas << llamada;
    progreso(QStringLiteral("Copiando..."), 10);
    progreso(QStringLiteral("Copiando..."), 60);
    if (TfrmProgreso* v = ventanaVisible()) {
      vista = {true,
               v->lblTitulo->Titulo(),
               v->windowTitle(),
               v->lblEstado->text(),
               v->prgEstado->value(),
               v->Animate1->maximum() == 0,
               v->btnCancelar->isEnabled(),
               v->tmr1->interval()};
    }
    if (fallar) throw qv::Exception(QStringLiteral("No se pudo leer el archivo."));
  }
  void instalar() {
    // archivo builds fakes taking (base, file, progress). clave builds fakes with an integer key
    // before the file. Each fake records its name and arguments, then runs trabajar.
    const auto archivo = [this](const char* nombre) {
      return [this, nombre](const QString& b, const QString& a, const TProgresoTransferencia& p) {
        trabajar(QStringLiteral("%1(%2, %3)").arg(QLatin1String(nombre), b, a), p);
      };
    };
    const auto clave = [this](const char* nombre) {
      return [this, nombre](const QString& b, int k, const QString& a,
                            const TProgresoTransferencia& p) {
        // The chained arg calls fill %1 and %2 with the name and base, then %3 with the key and %4
        // with the file. For example, ("USR_32_A", 7, "/d/c.fgc") gives "ExportarCarrera(USR_32_A,
        // 7, /d/c.fgc)".
        trabajar(QStringLiteral("%1(%2, %3, %4)").arg(QLatin1String(nombre), b).arg(k).arg(a), p);
      };
    };
    Ops::ImportarFicha = archivo("ImportarFicha");
    Ops::ImportarCarrera = archivo("ImportarCarrera");
    Ops::ImportarUnidadAcademica = archivo("ImportarUnidadAcademica");
    Ops::ExportarUnidadAcademica = archivo("ExportarUnidadAcademica");
    Ops::ExportarCarrera = clave("ExportarCarrera");
    Ops::ExportarFicha = clave("ExportarFicha");
  }

  // estados holds main-window status texts in order, llamadas the calls made to the fakes, and
  // errores the messages that reached the exception handler.
  QStringList estados, llamadas, errores;
  QString estadoAlFallar;
  Vista vista;
  bool fallar = false;

 private:
  qv::ManejadorExcepciones anterior_;
  // The program's own operations, put back after each test.
  std::tuple<Ops::Archivo, Ops::Archivo, Ops::Archivo, Ops::Archivo, Ops::Clave, Ops::Clave>
      programa_;
};

// One entry point per case. estado is the main-window status expected before "Listo", titulo the
// window heading, and llamada the single call the fake should record.
struct Caso {
  std::function<void()> ejecutar;
  const char *estado, *titulo, *llamada;
};

// The ImportarUA case passes no base. The expected call shows the base built from the file name,
// as the last test checks for BaseImportada.
const Caso kCasos[] = {
    {[] { TfrmProgreso::ImportarFicha("USR_32_A", "/d/f.fd06"); }, "Importando...",
     "Importando ficha de docente...", "ImportarFicha(USR_32_A, /d/f.fd06)"},
    {[] { TfrmProgreso::ImportarCarrera("USR_32_A", "/d/c.fgc"); }, "Importando...",
     "Importando carrera...", "ImportarCarrera(USR_32_A, /d/c.fgc)"},
    {[] { TfrmProgreso::ImportarUA("/d/Facultad.fgu"); }, "Importando...",
     "Importando Unidad Académica...", "ImportarUnidadAcademica(USR_32_Facultad, /d/Facultad.fgu)"},
    {[] { TfrmProgreso::ExportarUA("USR_32_A", "/d/u.fgu"); }, "Exportando...",
     "Exportando Unidad Académica...", "ExportarUnidadAcademica(USR_32_A, /d/u.fgu)"},
    {[] { TfrmProgreso::ExportarCarrera("USR_32_A", 7, "/d/c.fgc"); }, "Exportando...",
     "Exportando carrera...", "ExportarCarrera(USR_32_A, 7, /d/c.fgc)"},
    {[] { TfrmProgreso::ExportarFicha("USR_32_A", 12, "/d/f.fd06"); }, "Exportando...",
     "Exportando ficha de docente...", "ExportarFicha(USR_32_A, 12, /d/f.fd06)"},
};

TEST_F(Progreso, CadaTransferenciaCorreEnSuVentanaYLaVentanaSeCierraSola) {
  instalar();
  for (const Caso& c : kCasos) {
    // State is cleared per case so each entry point is judged on its own calls and status texts.
    estados.clear();
    llamadas.clear();
    vista = {};
    c.ejecutar();
    EXPECT_EQ(llamadas, QStringList{QString::fromUtf8(c.llamada)});
    EXPECT_EQ(estados, (QStringList{QString::fromUtf8(c.estado), QStringLiteral("Listo")}));
    EXPECT_TRUE(vista.visible) << c.titulo;
    EXPECT_EQ(vista.titulo, QString::fromUtf8(c.titulo));
    EXPECT_EQ(vista.caption, QStringLiteral("Progreso"));
    EXPECT_EQ(vista.estado, QStringLiteral("Copiando..."));
    EXPECT_EQ(vista.porcentaje, 60);
    EXPECT_TRUE(vista.animada);
    EXPECT_FALSE(vista.cancelarHabilitado);
    EXPECT_EQ(vista.espera, 1000);
    // The entry call has returned by this point, and the window shown during the operation is
    // already gone.
    EXPECT_EQ(ventanaVisible(), nullptr) << "closed by its timer";
  }
  EXPECT_TRUE(errores.isEmpty());
}

TEST_F(Progreso, UnaFallaLlegaUnaVezAlManejadorYLaVentanaSeCierraIgual) {
  instalar();
  fallar = true;
  TfrmProgreso::ImportarCarrera(QStringLiteral("USR_32_A"), QStringLiteral("/d/roto.fgc"));
  // The failure reaches the handler exactly once. The status is still followed by "Listo", so the
  // main window is reset after a failure too.
  EXPECT_EQ(errores, QStringList{QStringLiteral("No se pudo leer el archivo.")});
  EXPECT_EQ(estadoAlFallar, QStringLiteral("Error en la operación."));
  EXPECT_EQ(ventanaVisible(), nullptr);
  EXPECT_EQ(estados, (QStringList{QStringLiteral("Importando..."), QStringLiteral("Listo")}));
}

// Neither Escape nor the close box takes the window away while its operation runs: another
// command, or leaving the program, could start under it.
TEST_F(Progreso, LaVentanaQuedaModalHastaQueTerminaLaOperacion) {
  QStringList vistos;
  Ops::ExportarUnidadAcademica = [&](const QString&, const QString&,
                                     const TProgresoTransferencia& progreso) {
    TfrmProgreso* v = ventanaVisible();
    // A failed ASSERT here returns only from the lambda. That leaves vistos empty, so the check
    // after ExportarUA fails as well.
    ASSERT_NE(v, nullptr);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape and close are both tried between two progress reports. The later report shows the
    // operation carries on with the window still up.
    QApplication::sendEvent(v, &escape);
    progreso(QStringLiteral("Copiando..."), 40);
    v->close();
    progreso(QStringLiteral("Copiando..."), 80);
    vistos << (v->isVisible() ? "visible" : "oculta")
           << (QApplication::activeModalWidget() == v ? "modal" : "no modal");
  };
  TfrmProgreso::ExportarUA(QStringLiteral("USR_32_A"), QStringLiteral("/d/u.fgu"));
  EXPECT_EQ(vistos, (QStringList{"visible", "modal"}));
  EXPECT_EQ(ventanaVisible(), nullptr) << "closed by its timer";
}

TEST_F(Progreso, UnaTransferenciaQueNoExisteEsUnError) {
  // An empty operation takes the same failure path as a thrown error: the message reaches the
  // handler and the window still closes.
  Ops::ExportarUnidadAcademica = {};
  TfrmProgreso::ExportarUA(QStringLiteral("USR_32_A"), QStringLiteral("/d/u.fgu"));
  EXPECT_EQ(errores,
            QStringList{QStringLiteral("La operación de transferencia no está disponible.")});
  EXPECT_EQ(estadoAlFallar, QStringLiteral("Error en la operación."));
  EXPECT_EQ(ventanaVisible(), nullptr);
}

TEST(ProgresoBase, LaBaseImportadaTomaElNombreHastaSuPrimerPunto) {
  // The base is the file name after the last slash, cut at its first dot and trimmed, with USR_32_
  // in front. For example, "/a.b/ Sur .fgu32" gives " Sur ", then "Sur". A dot in the directory,
  // as in "/a.b/", is ignored, and a name with no dot is kept whole.
  const std::pair<const char*, const char*> casos[] = {
      {"/home/ana/Facultad.fgu", "USR_32_Facultad"},
      {"Facultad.de.Medicina.fgu", "USR_32_Facultad"},
      {"/a.b/Sin punto", "USR_32_Sin punto"},
      {"/a.b/ Sur .fgu32", "USR_32_Sur"},
  };
  for (const auto& [archivo, base] : casos)
    EXPECT_EQ(TfrmProgreso::BaseImportada(QString::fromUtf8(archivo)), QString::fromUtf8(base));
}

}  // namespace
