#include "framework/plxPaletas.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace plx;

namespace {

void Fondo(QWidget& control, const QColor& color) {
  plxColorear(control, [&](QPalette& paleta) { paleta.setColor(QPalette::Base, color); });
}

QColor Color(const QWidget& control, QPalette::ColorRole rol) {
  return control.palette().color(QPalette::Active, rol);
}

void Pintar(QWidget& control, QPalette::ColorRole rol, const QColor& color) {
  QPalette paleta = control.palette();
  paleta.setColor(rol, color);
  control.setPalette(paleta);
}

}  // namespace

// The style keeps the pixmaps it draws by palette: controls given the same colours hold one.
TEST(Paletas, LosControlesDeIgualesColoresCompartenUnaPaleta) {
  QWidget padre;
  QLineEdit uno(&padre), otro(&padre), azul(&padre);
  Fondo(uno, Qt::red);
  Fondo(otro, Qt::red);
  Fondo(azul, Qt::blue);
  EXPECT_EQ(uno.palette().cacheKey(), otro.palette().cacheKey());
  EXPECT_NE(uno.palette().cacheKey(), azul.palette().cacheKey());
  EXPECT_EQ(Color(uno, QPalette::Base), QColor(Qt::red));
  EXPECT_EQ(Color(azul, QPalette::Base), QColor(Qt::blue));
  EXPECT_EQ(Color(uno, QPalette::Window), Color(padre, QPalette::Window));
}

// As with Qt's own palettes, the roles given stay (with those the control had before the first
// colouring) and the rest follow later changes of the parents' palettes and the application's.
TEST(Paletas, LosRolesNoDadosSiguenALosPadresYALaAplicacion) {
  QWidget abuelo;
  auto* padre = new QWidget(&abuelo);
  auto* control = new QLineEdit(padre);
  Pintar(*control, QPalette::Highlight, Qt::darkGreen);
  plxColorear(*control, [](QPalette& paleta) { paleta.setColor(QPalette::Text, Qt::blue); });
  Fondo(*control, Qt::red);
  abuelo.show();

  Pintar(abuelo, QPalette::Window, Qt::green);
  EXPECT_EQ(Color(*control, QPalette::Window), QColor(Qt::green));
  Pintar(*padre, QPalette::Button, Qt::cyan);
  EXPECT_EQ(Color(*control, QPalette::Button), QColor(Qt::cyan));

  const QPalette original = QApplication::palette();
  QPalette amarilla = original;
  amarilla.setColor(QPalette::Dark, Qt::yellow);
  QApplication::setPalette(amarilla);
  QApplication::processEvents();  // a window hears of it through its queue
  EXPECT_EQ(Color(*control, QPalette::Dark), QColor(Qt::yellow));
  QApplication::setPalette(original);
  QApplication::processEvents();
  EXPECT_EQ(Color(*control, QPalette::Dark), original.color(QPalette::Active, QPalette::Dark));

  EXPECT_EQ(Color(*control, QPalette::Base), QColor(Qt::red));
  EXPECT_EQ(Color(*control, QPalette::Text), QColor(Qt::blue));
  EXPECT_EQ(Color(*control, QPalette::Highlight), QColor(Qt::darkGreen));
}

// A colouring that starts the palette again gives the control back to its parent's colours.
TEST(Paletas, UnaPaletaNuevaDevuelveLosRolesAlPadre) {
  QWidget padre;
  QLabel control(&padre);
  Fondo(control, Qt::red);
  plxColorear(control, [](QPalette& paleta) { paleta = QPalette(); });
  EXPECT_EQ(Color(control, QPalette::Base), Color(padre, QPalette::Base));
  Pintar(padre, QPalette::Base, Qt::magenta);
  EXPECT_EQ(Color(control, QPalette::Base), QColor(Qt::magenta));
}
