// The wizards' base: its captions, the close rule for Cancel, Escape and the close box, the guard
// that keeps it open while a step runs, the buttons of each page, page changes whose errors are
// handled, and the status strip's guard.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/qvAplicacion.h"
#include "core/qvExcepciones.h"
#include "shell/qvAsistente.h"
#include "tests/core/Prueba.h"

namespace {

// The exact exit question; the close test compares the one message seen against it in full.
const QString kSalir = QStringLiteral("¿Está seguro que desea salir del asistente?");

// Three pages, 0 to 2. Page 0 is set to Next and Cancel, page 2 to Back and Finish, and page 1
// keeps the base's buttons. Siguiente lets a test decide whether a page may be left, and Cerrar
// counts how many times the closing ran.
class Asistente : public TqvAsistente {
 public:
  Asistente() {
    AgregarPagina(0);
    AgregarPagina(1, QStringLiteral("Uno"), QStringLiteral("La página uno."));
    AgregarPagina(2, QStringLiteral("Fin"));
    FijarBotones(0, {NextButton, CancelButton});
    FijarBotones(2, {BackButton, FinishButton});
  }
  // When empty, every page change is allowed.
  std::function<bool(int)> siguiente;
  int cierres = 0;

 protected:
  bool Siguiente(int id) override { return siguiente ? siguiente(id) : true; }
  void Cerrar() override { ++cierres; }
};

// The three ways a user can close the wizard, all of which must follow the same rule.
enum class Via { Cancelar, Escape, Cuadro };

// Cancel is clicked, Escape is sent as a key press to the wizard, and the close box is reached
// through close().
void cerrarPor(Asistente& a, Via via) {
  switch (via) {
    case Via::Cancelar:
      a.button(QWizard::CancelButton)->click();
      break;
    case Via::Escape: {
      QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(&a, &tecla);
      break;
    }
    case Via::Cuadro:
      a.close();
      break;
  }
}

// The captions default to Spanish ones, and a TqvTextosAsistente given to the constructor replaces
// them button by button.
TEST(Asistente, TextosDeLosBotones) {
  Asistente a;
  EXPECT_EQ(a.buttonText(QWizard::BackButton), QStringLiteral("< Anterior"));
  EXPECT_EQ(a.buttonText(QWizard::NextButton), QStringLiteral("Siguiente >"));
  EXPECT_EQ(a.buttonText(QWizard::FinishButton), QStringLiteral("&Finalizar"));
  EXPECT_EQ(a.buttonText(QWizard::CancelButton), QStringLiteral("Cancelar"));
  TqvTextosAsistente otros;
  otros.Anterior = QStringLiteral("< &Anterior");
  TqvAsistente b(otros);
  EXPECT_EQ(b.buttonText(QWizard::BackButton), QStringLiteral("< &Anterior"));
}

TEST(Asistente, CerrarPreguntaSalvoEnLaUltimaPaginaOConLaMarca) {
  struct Caso {
    int pagina;
    bool marca;
    int respuesta;
    bool pregunta, cierra;
  };
  // The wizard asks before closing, except on the last page or when Cerrando is set. The answer
  // decides the outcome: Yes on page 0 closes it, No on page 1 keeps it open, and with the mark or
  // on page 2 it closes without asking.
  const Caso casos[] = {
      {0, false, qv::IDYES, true, true},
      {1, false, qv::IDNO, true, false},
      {1, true, qv::IDNO, false, true},
      {2, false, qv::IDNO, false, true},
  };
  for (const Via via : {Via::Cancelar, Via::Escape, Via::Cuadro})
    for (const Caso& c : casos) {
      Asistente a;
      a.show();
      while (a.currentId() < c.pagina) a.next();
      a.Cerrando = c.marca;
      prueba::Mensajes mensajes(c.respuesta);
      // Page 2 shows no Cancel button, so for that way Finish is pressed instead.
      if (via == Via::Cancelar && c.pagina == 2) {
        a.button(QWizard::FinishButton)->click();  // no Cancel on the last page
      } else {
        cerrarPor(a, via);
      }
      const auto donde = ::testing::Message() << "vía " << int(via) << ", página " << c.pagina;
      EXPECT_EQ(a.isVisible(), !c.cierra) << donde;
      EXPECT_EQ(a.cierres, c.cierra ? 1 : 0) << donde;
      ASSERT_EQ(mensajes.vistos.size(), c.pregunta ? 1 : 0) << donde;
      if (c.pregunta) {
        EXPECT_EQ(mensajes.vistos[0].texto, kSalir);
      }
    }
}

// While a TOcupado lives, neither the user nor Terminar can close the wizard. Once the guard is
// gone, Terminar closes it and the closing runs once.
TEST(Asistente, OcupadoNoSeCierraNiPregunta) {
  for (const Via via : {Via::Escape, Via::Cuadro}) {
    Asistente a;
    a.show();
    a.next();
    // The answer is Yes, so any question would close the wizard; none is expected.
    prueba::Mensajes mensajes(qv::IDYES);
    {
      const TqvAsistente::TOcupado ocupado(a);
      cerrarPor(a, via);
      EXPECT_TRUE(a.isVisible());
      a.Terminar(QDialog::Rejected);
      EXPECT_TRUE(a.isVisible()) << "not even by the code while busy";
    }
    EXPECT_TRUE(mensajes.vistos.isEmpty());
    EXPECT_EQ(a.cierres, 0);
    a.Terminar(QDialog::Rejected);
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(a.cierres, 1);
  }
}

// Enter presses the page's default button: Next, then Finish on the last page; in a memo it
// breaks the line and the page stays.
TEST(Asistente, EnterPulsaSiguienteYFinalizarSalvoEnUnMemo) {
  Asistente a;
  QHash<int, QLineEdit*> cuadros;
  QPlainTextEdit* memo = nullptr;
  // Each page gets a line edit, and page 1 also a memo, so Enter can be tried on both kinds.
  for (const int id : {0, 1, 2}) {
    auto* disposicion = new QVBoxLayout(a.page(id));
    cuadros[id] = new QLineEdit;
    disposicion->addWidget(cuadros[id]);
    if (id == 1) disposicion->addWidget(memo = new QPlainTextEdit);
  }
  a.show();
  const auto enter = [](QWidget* control) {
    control->setFocus();
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(control, &tecla);
  };
  enter(cuadros[0]);
  EXPECT_EQ(a.currentId(), 1);
  enter(memo);
  EXPECT_EQ(a.currentId(), 1);
  // The Return went into the memo as a line break instead of moving the page.
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("\n"));
  enter(cuadros[1]);
  EXPECT_EQ(a.currentId(), 2);
  enter(cuadros[2]);
  EXPECT_FALSE(a.isVisible());
  EXPECT_EQ(a.result(), QDialog::Accepted);
}

TEST(Asistente, BotonesVisiblesPorPagina) {
  using B = QWizard::WizardButton;
  struct Caso {
    int pagina;
    QList<B> visibles;
  };
  const Caso casos[] = {
      {0, {QWizard::NextButton, QWizard::CancelButton}},
      {1, {QWizard::BackButton, QWizard::NextButton, QWizard::CancelButton}},
      {2, {QWizard::BackButton, QWizard::FinishButton}},
  };
  Asistente a;
  a.show();
  // Walks forward only, checking on each page that exactly the listed buttons show.
  for (const Caso& c : casos) {
    while (a.currentId() < c.pagina) a.next();
    for (const B b :
         {QWizard::BackButton, QWizard::NextButton, QWizard::FinishButton, QWizard::CancelButton})
      EXPECT_EQ(a.button(b)->isVisible(), c.visibles.contains(b))
          << "página " << c.pagina << ", botón " << int(b);
  }
  // Going back to page 1 and forward to page 2 again must apply page 2's buttons again, so Cancel
  // stays hidden.
  a.back();
  a.next();
  EXPECT_FALSE(a.button(QWizard::CancelButton)->isVisible()) << "again after Back";
  // HabilitarSolo enables the listed buttons and disables the rest.
  a.HabilitarSolo({QWizard::FinishButton});
  EXPECT_FALSE(a.button(QWizard::BackButton)->isEnabled());
  EXPECT_TRUE(a.button(QWizard::FinishButton)->isEnabled());
}

TEST(Asistente, SiguienteRechazadoOFallidoQuedaEnLaPagina) {
  QStringList manejados;
  // Every exception the page change meets is collected here instead of shown.
  const auto anterior = qv::qvFijarManejadorExcepciones([&](std::exception_ptr e) {
    manejados << qv::qvNombreClase(e) + ": " + qv::qvMensajeExcepcion(e);
  });
  struct Caso {
    std::function<bool(int)> siguiente;
    int pagina;
  };
  // Accepting moves to page 1; refusing stays on page 0. Both exceptions also keep page 0, and
  // each one, even EAbort, reaches the handler: that gives the two entries checked below.
  const Caso casos[] = {
      {[](int) { return true; }, 1},
      {[](int) { return false; }, 0},
      {[](int) -> bool { throw qv::EAbort(); }, 0},
      {[](int) -> bool { throw qv::EInOutError(QStringLiteral("Disco lleno")); }, 0},
  };
  for (const Caso& c : casos) {
    Asistente a;
    a.show();
    a.siguiente = c.siguiente;
    a.next();
    EXPECT_EQ(a.currentId(), c.pagina);
  }
  // Restored before the assertions, so a failing ASSERT does not leave the collector in place.
  qv::qvFijarManejadorExcepciones(anterior);
  ASSERT_EQ(manejados.size(), 2);
  EXPECT_TRUE(manejados[0].startsWith(QStringLiteral("EAbort"))) << manejados[0].toStdString();
  EXPECT_EQ(manejados[1], QStringLiteral("EInOutError: Disco lleno"));
}

// Finish runs the last page's check once: refused, the wizard stays open and nothing of its
// closing ran; accepted, it closes once.
TEST(Asistente, FinalizarRechazadoQuedaAbiertoSinCerrar) {
  Asistente a;
  a.show();
  a.next();
  a.next();
  ASSERT_EQ(a.currentId(), 2);
  int chequeos = 0;
  bool acepta = false;
  a.siguiente = [&](int) {
    ++chequeos;
    return acepta;
  };
  // Refused: the check ran once, the wizard is still shown and Cerrar never ran.
  a.button(QWizard::FinishButton)->click();
  EXPECT_TRUE(a.isVisible());
  EXPECT_EQ(a.cierres, 0);
  EXPECT_EQ(chequeos, 1);
  acepta = true;
  a.button(QWizard::FinishButton)->click();
  EXPECT_FALSE(a.isVisible());
  EXPECT_EQ(a.result(), QDialog::Accepted);
  EXPECT_EQ(a.cierres, 1);
  EXPECT_EQ(chequeos, 2);
}

// TMostrar shows the strip with its text and hides it again when it is destroyed, here while an
// exception unwinds. The label is left white.
TEST(Asistente, LaFranjaSeMuestraMientrasViveSuGuarda) {
  QWidget padre;
  padre.show();
  auto* franja = new TqvFranjaEstado(&padre);
  franja->hide();
  try {
    const TqvFranjaEstado::TMostrar mostrar(*franja, QStringLiteral("Guardando..."));
    EXPECT_TRUE(franja->isVisible());
    EXPECT_EQ(franja->Texto(), QStringLiteral("Guardando..."));
    throw qv::EAbort();
  } catch (const qv::EAbort&) {
  }
  EXPECT_FALSE(franja->isVisible());
  EXPECT_EQ(franja->Etiqueta()->palette().color(QPalette::WindowText), QColor(Qt::white));
}

}  // namespace
