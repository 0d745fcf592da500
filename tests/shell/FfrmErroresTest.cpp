// The error dialogs: their texts, the details panel, Esc, ending the application from the
// exception dialog, and the support buttons' hooks.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

#include "shell/FfrmErrorGeneral.h"
#include "shell/FfrmExcepcion.h"
#include "tests/shell/Dialogos.h"

namespace {

// Sends Escape straight to the dialog as a key press with no modifiers, without going through a
// real keyboard.
void pulsarEsc(QDialog& d) {
  QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&d, &tecla);
}

// Both dialogs show the two strings in TfrmErrorBase's lblClase and edtMensaje. The argument order
// differs: TfrmExcepcion::Mostrar takes the class then the details, TfrmErrorGeneral::Mostrar
// takes the details then the class.
TEST(FfrmErrores, MostrarPasaClaseYDetalles) {
  prueba::aplicacion();
  QString clase, detalles, titulo;
  prueba::Dialogos dialogos([&](QDialog& d) {
    auto& e = static_cast<TfrmErrorBase&>(d);
    clase = e.lblClase->text();
    detalles = e.edtMensaje->toPlainText();
    titulo = d.windowTitle();
    // Accepting makes Mostrar return true.
    d.accept();
  });
  EXPECT_TRUE(TfrmExcepcion::Mostrar(QStringLiteral("EplxError"),
                                     QStringLiteral("Falló (Dirección: 0000ABCD)")));
  EXPECT_EQ(clase, QStringLiteral("EplxError"));
  EXPECT_EQ(detalles, QStringLiteral("Falló (Dirección: 0000ABCD)"));
  EXPECT_EQ(titulo, QStringLiteral("Se ha encontrado un problema"));
  EXPECT_TRUE(TfrmErrorGeneral::Mostrar(QStringLiteral("Texto (Dirección: 1)"),
                                        QStringLiteral("Error desconocido: EDatabaseError")));
  EXPECT_EQ(clase, QStringLiteral("Error desconocido: EDatabaseError"));
  EXPECT_EQ(detalles, QStringLiteral("Texto (Dirección: 1)"));
  EXPECT_EQ(titulo, QStringLiteral("Error general"));
}

TEST(FfrmErrores, EscContinuaEnAmbosDialogos) {
  prueba::aplicacion();
  prueba::Mensajes mensajes;
  // In this test every dialog gets only the Escape key.
  prueba::Dialogos dialogos(pulsarEsc);
  EXPECT_TRUE(TfrmExcepcion::Mostrar({}, {}));
  EXPECT_TRUE(TfrmErrorGeneral::Mostrar({}, {}));
  EXPECT_TRUE(mensajes.vistos.isEmpty()) << "Esc never asks to end the application";
}

TEST(FfrmErrores, FinalizarPreguntaAntesDeTerminar) {
  prueba::aplicacion();
  const QString pregunta = QStringLiteral(
      "Esta acción puede causar la pérdida de información no almacenada. ¿Está seguro que desea "
      "finalizar la aplicación?");
  struct Caso {
    const char* como;
    std::function<void(TfrmExcepcion&)> accion;
  };
  // The Finalizar button and the close box must raise the same single question.
  const Caso casos[] = {
      {"Finalizar", [](TfrmExcepcion& d) { d.RzBitBtn1->click(); }},
      {"close box", [](TfrmExcepcion& d) { d.close(); }},
  };
  for (const auto& c : casos) {
    // No keeps the dialog open and Yes closes it. Either way Mostrar returns false.
    for (int respuesta : {qv::IDNO, qv::IDYES}) {
      prueba::Mensajes mensajes(respuesta);
      bool abierto = false;
      prueba::Dialogos dialogos([&](QDialog& d) {
        c.accion(static_cast<TfrmExcepcion&>(d));
        abierto = d.isVisible();
      });
      EXPECT_FALSE(TfrmExcepcion::Mostrar({}, {})) << c.como;
      // Exactly one question per attempt, whichever the answer.
      ASSERT_EQ(mensajes.vistos.size(), 1) << c.como;
      EXPECT_EQ(mensajes.vistos[0].texto, pregunta);
      EXPECT_EQ(abierto, respuesta == qv::IDNO) << c.como;
    }
  }
}

TEST(FfrmErrores, DetallesMostradosYOcultadosDosVecesVuelvenAlLugar) {
  prueba::aplicacion();
  struct Caso {
    std::function<std::unique_ptr<TfrmErrorBase>()> crear;
    QSize cliente;
    int panel;
  };
  // The expected client size and the height the details panel adds, for each dialog.
  const Caso casos[] = {
      {[] { return std::make_unique<TfrmExcepcion>(); }, {464, 141}, 148},
      {[] { return std::make_unique<TfrmErrorGeneral>(); }, {439, 129}, 176},
  };
  for (const auto& c : casos) {
    auto d = c.crear();
    // Shown at a known place so the position after each toggle can be compared with it.
    d->move(100, 300);
    d->show();
    const QPoint lugar = d->pos();
    // The client area is the given one, heightened where the program's font needs more lines.
    const QSize cliente = d->size();
    EXPECT_EQ(cliente.width(), c.cliente.width());
    EXPECT_GE(cliente.height(), c.cliente.height());
    // The panel starts just below the client area, out of view.
    EXPECT_EQ(d->pnlAvanzadas->y(), cliente.height());
    // Two rounds check that showing and hiding return exactly to the first size and place, with no
    // drift.
    for (int vez = 0; vez < 2; ++vez) {
      d->btnMostrarAvanzadas->click();
      EXPECT_TRUE(d->pnlAvanzadas->isVisible());
      EXPECT_TRUE(d->btnOcultarAvanzadas->isVisible());
      EXPECT_FALSE(d->btnMostrarAvanzadas->isVisible());
      EXPECT_EQ(d->height(), cliente.height() + c.panel);
      // Showing grows the dialog by the panel's height and raises it by half of that. For the
      // exception dialog that is 148 taller and 74 higher.
      EXPECT_EQ(d->pos().y(), lugar.y() - c.panel / 2);
      d->btnOcultarAvanzadas->click();
      EXPECT_TRUE(d->btnMostrarAvanzadas->isVisible());
      EXPECT_FALSE(d->btnOcultarAvanzadas->isVisible());
      EXPECT_EQ(d->size(), cliente);
      EXPECT_EQ(d->pos(), lugar);
    }
  }
}

TEST(FfrmErrores, DetallesDeVariasLineasSeDesplazan) {
  prueba::aplicacion();
  TfrmExcepcion d;
  QStringList lineas;
  // Forty lines are more than the details box shows, so its scroll bar gets a range.
  for (int i = 0; i < 40; ++i) lineas << QStringLiteral("línea %1").arg(i);
  d.edtMensaje->setPlainText(lineas.join('\n'));
  d.show();
  d.btnMostrarAvanzadas->click();
  EXPECT_TRUE(d.edtMensaje->isReadOnly());
  EXPECT_GT(d.edtMensaje->verticalScrollBar()->maximum(), 0);
}

TEST(FfrmErrores, SoporteLlamaASuGancho) {
  prueba::aplicacion();
  int informes = 0, comandos = 0;
  // The hooks are static, so both are cleared at the end to keep later tests from reaching these
  // counters.
  TGanchosSoporte::EnviarInforme = [&] { ++informes; };
  TGanchosSoporte::SoporteTecnico = [&] { ++comandos; };
  // Across the two dialogs each hook is called exactly once.
  TfrmExcepcion().btnSoporte->click();
  TfrmErrorGeneral().btnSoporte->click();
  EXPECT_EQ(informes, 1);
  EXPECT_EQ(comandos, 1);
  TGanchosSoporte::EnviarInforme = nullptr;
  TGanchosSoporte::SoporteTecnico = nullptr;
}

}  // namespace
