// The conductor's own answers to message boxes: a box it was told of is answered by the button
// named (this bare application has no translation), and one nobody expected fails the test with its
// text instead of blocking the walk.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>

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
