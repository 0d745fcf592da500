// The title strip: its defaults and the title's layout with and without the icon.
#include <gtest/gtest.h>

#include <QLabel>

#include "shell/wdEstandarVista.h"
#include "tests/core/Prueba.h"

namespace {

// Defaults: 32 pixels high, bold Tahoma in white, the icon shown, no title, and a label that
// wraps.
TEST(TwdVistaTitulo, ValoresIniciales) {
  prueba::aplicacion();
  TwdVistaTitulo titulo;
  EXPECT_EQ(titulo.height(), 32);
  EXPECT_EQ(titulo.Font().family(), QStringLiteral("Tahoma"));
  EXPECT_TRUE(titulo.Font().bold());
  EXPECT_EQ(titulo.FontColor(), QColor(Qt::white));
  EXPECT_TRUE(titulo.MostrarIcono());
  EXPECT_TRUE(titulo.Titulo().isEmpty());
  EXPECT_TRUE(titulo.Etiqueta()->wordWrap());
}

TEST(TwdVistaTitulo, ElTituloSeCorreSegunElIcono) {
  prueba::aplicacion();
  TwdVistaTitulo titulo;
  titulo.resize(300, 32);
  titulo.show();
  titulo.SetTitulo(QStringLiteral("Bienvenido a Formalia"));
  EXPECT_EQ(titulo.Etiqueta()->text(), QStringLiteral("Bienvenido a Formalia"));
  struct Caso {
    bool icono;
    int izquierda;
  };
  // The label starts at 38 with the icon and at 4 without. The third case turns the icon back on
  // and must return to 38. In every case the right edge stays 4 short of the width and the height
  // is 32 - 4.
  for (const Caso c : {Caso{true, 2 + 32 + 4}, Caso{false, 4}, Caso{true, 38}}) {
    titulo.SetMostrarIcono(c.icono);
    const QRect lugar = titulo.Etiqueta()->geometry();
    EXPECT_EQ(lugar.left(), c.izquierda) << c.icono;
    EXPECT_EQ(lugar.right() + 1, 300 - 4) << c.icono;
    EXPECT_EQ(lugar.height(), 32 - 4) << c.icono;
  }
  // After a resize the label still ends 4 pixels before the new width.
  titulo.resize(500, 32);
  EXPECT_EQ(titulo.Etiqueta()->geometry().right() + 1, 500 - 4);
}

}  // namespace
