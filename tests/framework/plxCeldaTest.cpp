// The cells of a grid of components: what they paint, and when they open their inner editor.
#include "framework/plxCelda.h"
#include "framework/plxEstilo.h"
#include "framework/plxFunciones.h"
#include "platform/db/DBCtrls.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using namespace plx;

namespace {

// A record of every type a cell shows, and a cell on a parent widget.
class Celdas : public ::testing::Test {
 protected:
  // Builds one record holding a field of each type the cell formats and posts it, so every
  // FieldByName read sees those values. The cell is a child of padre at (20, 30), 160 by 24, so
  // later tests can compare the geometry of the inner controls with the cell's in padre's
  // coordinates.
  void SetUp() override {
    datos.AddField("Importe", ftCurrency);
    datos.AddField("Promedio", ftFloat);
    datos.AddField("Cantidad", ftInteger);
    datos.AddField("Edad", ftSmallint);
    datos.AddField("Grande", ftLargeint);
    datos.AddField("Nombre", ftString, 40);
    datos.Open();
    datos.Append();
    datos.FieldByName("Importe")->SetAsCurrency(1234.5);
    datos.FieldByName("Promedio")->SetAsFloat(3.14159);
    datos.FieldByName("Cantidad")->SetAsInteger(42);
    datos.FieldByName("Edad")->SetAsInteger(7);
    datos.FieldByName("Grande")->SetAsLargeInt(9000000000LL);
    datos.FieldByName("Nombre")->SetAsString("Ana");
    datos.Post();
    fuente.SetDataSet(&datos);
    padre.resize(400, 200);
    celda = new TvfCelda(&padre);
    celda->setGeometry(20, 30, 160, 24);
  }

  // Sets the kind first and then the source and the field. Calling it again rebinds the same cell,
  // which is how the loops below move one cell across fields and kinds.
  void Enlazar(const char* campo, int tipo = tcTexto) {
    celda->SetTipo(tipo);
    celda->SetDataSource(&fuente);
    celda->SetDataField(campo);
  }

  // Clicks at (5, 5) in the cell's own coordinates, well inside its 160 by 24 area.
  void Pulsar() { QTest::mouseClick(celda, Qt::LeftButton, {}, QPoint(5, 5)); }

  // The columns of the cell's picture that hold text, as the leftmost and the rightmost.
  std::pair<int, int> ColumnasConTexto() {
    // Scans the cell as it is painted now and treats any pixel with gray below 128 as text. With
    // no such pixel the result stays {width, -1}, and the list test relies on that -1 to mean the
    // cell is empty.
    const QImage imagen = celda->grab().toImage();
    int izquierda = imagen.width(), derecha = -1;
    // Skips two pixels on every side, so the cell's border is never counted as text.
    for (int x = 2; x < imagen.width() - 2; ++x)
      for (int y = 2; y < imagen.height() - 2; ++y)
        if (qGray(imagen.pixel(x, y)) < 128) {
          izquierda = std::min(izquierda, x);
          derecha = std::max(derecha, x);
        }
    return {izquierda, derecha};
  }

  // Members are destroyed in reverse order, so padre, and with it the cell, goes before fuente and
  // datos that the cell is bound to.
  TDataSet datos;
  TDataSource fuente;
  QWidget padre;
  // Owned by padre through its Qt parent, so it is never deleted by hand.
  TvfCelda* celda = nullptr;
};

// plxTextoCelda yields both the text and its alignment. For example 3.14159 becomes "3,14", with a
// comma and two decimals. The large integer is expected left-aligned like the string, unlike the
// other numbers.
TEST_F(Celdas, ElTextoSigueAlTipoDelCampo) {
  const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
  const Qt::Alignment izquierda = Qt::AlignLeft | Qt::AlignVCenter;
  const struct {
    const char* campo;
    TplxTextoCelda esperado;
  } casos[] = {
      {"Importe", {"$ 1234,5", derecha}},    {"Promedio", {"3,14", derecha}},
      {"Cantidad", {"42", derecha}},         {"Edad", {"7", derecha}},
      {"Grande", {"9000000000", izquierda}}, {"Nombre", {"Ana", izquierda}},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(plxTextoCelda(*datos.FieldByName(caso.campo)), caso.esperado) << caso.campo;

  // Edit puts the record back into editing so the setters below take effect. A whole float prints
  // as "2" with no decimals.
  datos.Edit();
  datos.FieldByName("Promedio")->SetAsFloat(2.0);
  EXPECT_EQ(plxTextoCelda(*datos.FieldByName("Promedio")).Texto, "2");
  datos.FieldByName("Importe")->Clear();
  // A cleared currency field must give empty text, not the bare prefix.
  EXPECT_EQ(plxTextoCelda(*datos.FieldByName("Importe")).Texto, "") << "no value, no \"$ \"";
}

TEST_F(Celdas, LosNumerosSePintanALaDerechaYElTextoALaIzquierda) {
  for (const char* campo : {"Importe", "Promedio", "Cantidad"}) {
    Enlazar(campo);
    const auto [desde, hasta] = ColumnasConTexto();
    // The text must begin right of the middle, past column 80 for a 160-wide cell.
    EXPECT_GT(desde, celda->width() / 2) << campo;
    // For width 160 the last dark column must be at least 153, allowing the 4-pixel inset plus 3
    // pixels of slack.
    EXPECT_GE(hasta, celda->width() - 4 - 3) << campo << ": inset 4 from the right edge";
  }
  Enlazar("Nombre");
  const auto [desde, hasta] = ColumnasConTexto();
  // Text starts within the same 4-plus-3 pixel allowance, this time from the left edge.
  EXPECT_LE(desde, 4 + 3);
  EXPECT_LT(hasta, celda->width() / 2);
}

TEST_F(Celdas, ElFondoDiceSiLaCeldaSeEditaONo) {
  Enlazar("Nombre");
  // Pixel (1, 1) lies inside the border that ColumnasConTexto skips, so it shows only the
  // background.
  const auto fondo = [&] { return celda->grab().toImage().pixelColor(1, 1); };
  EXPECT_EQ(fondo(), QColor(255, 255, 255));
  celda->SetBloqueada(true);
  EXPECT_EQ(fondo(), QColor(0xF4, 0xF3, 0xE7));
  celda->SetSoloLectura(true);
  // Both flags are on here, and the read-only colour is expected.
  EXPECT_EQ(fondo(), QColor(0xEC, 0xE9, 0xD8)) << "read-only wins over locked";
  celda->SetSoloLectura(false);
  celda->SetBloqueada(false);
  // Sending the enter event directly sets the hover state without moving the real mouse.
  QEnterEvent entrada(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(celda, &entrada);
  EXPECT_TRUE(celda->Sobre());
  EXPECT_EQ(fondo(), QColor(0xFB, 0xF4, 0xF0));
  // No leave event is sent, so the title colour is expected even though the cell is still hovered.
  celda->SetTipo(tcTitulo);
  EXPECT_EQ(fondo(), QColor(0xE6, 0xDB, 0xC8));
}

// Only checks that some text is drawn starting at column 4 or earlier; the drawn content is not
// compared.
TEST_F(Celdas, ElTituloMuestraSuTextoConElAnio) {
  auto item = std::make_shared<THojaTitulo>();
  item->Escribir(Propiedad::Titulo, QStringLiteral("Matrícula $A"));
  celda->SetItem(item);
  celda->SetTipo(tcTitulo);
  const auto [desde, hasta] = ColumnasConTexto();
  EXPECT_LE(desde, 4);
  EXPECT_GT(hasta, desde);
}

// The inner editors are children of padre, not of the cell, carry a name ending in a number, and
// stay hidden until a click opens them.
TEST_F(Celdas, LosControlesInternosVivenJuntoALaCeldaYOcultos) {
  ASSERT_NE(celda->CuadroInterno(), nullptr);
  ASSERT_NE(celda->ListaInterna(), nullptr);
  EXPECT_TRUE(QRegularExpression("^CuadroInterno\\d+$")
                  .match(celda->CuadroInterno()->objectName())
                  .hasMatch());
  EXPECT_TRUE(QRegularExpression("^ListaInterna\\d+$")
                  .match(celda->ListaInterna()->objectName())
                  .hasMatch());
  EXPECT_EQ(celda->CuadroInterno()->parentWidget(), &padre);
  EXPECT_EQ(celda->ListaInterna()->parentWidget(), &padre);
  EXPECT_TRUE(celda->CuadroInterno()->isHidden());
  EXPECT_TRUE(celda->ListaInterna()->isHidden());

  Enlazar("Nombre");
  EXPECT_EQ(celda->CuadroInterno()->Field(), datos.FieldByName("Nombre"));
  // Before this, with kind tcTexto only the text box is bound; switching to tcLista moves the
  // binding to the list and unbinds the box.
  EXPECT_EQ(celda->ListaInterna()->DataSource(), nullptr) << "only the kind's own control binds";
  celda->SetTipo(tcLista);
  EXPECT_EQ(celda->ListaInterna()->Field(), datos.FieldByName("Nombre"));
  EXPECT_EQ(celda->CuadroInterno()->DataSource(), nullptr);
}

// The cursor predicts what a click will do: a pointing hand only when the editor would open. A
// title never opens one.
TEST_F(Celdas, UnaCeldaBloqueadaOSoloLecturaNoAbreEditor) {
  const struct {
    int tipo;
    bool soloLectura, bloqueada, abre;
  } casos[] = {
      {tcTexto, false, false, true}, {tcTexto, true, false, false}, {tcTexto, false, true, false},
      {tcLista, false, false, true}, {tcLista, false, true, false}, {tcTitulo, false, false, false},
  };
  for (const auto& caso : casos) {
    Enlazar("Nombre", caso.tipo);
    celda->SetSoloLectura(caso.soloLectura);
    celda->SetBloqueada(caso.bloqueada);
    EXPECT_EQ(celda->cursor().shape(), caso.abre ? Qt::PointingHandCursor : Qt::ArrowCursor)
        << caso.tipo << caso.soloLectura << caso.bloqueada;
    Pulsar();
    // Picks the editor the kind would open, so the test checks the control that was meant to
    // appear.
    QWidget* interno = caso.tipo == tcLista ? static_cast<QWidget*>(celda->ListaInterna())
                                            : celda->CuadroInterno();
    EXPECT_EQ(!interno->isHidden(), caso.abre) << caso.tipo << caso.soloLectura << caso.bloqueada;
    // Hides the editor again so the next case starts from the hidden state.
    interno->hide();
  }
}

TEST_F(Celdas, ElEditorSeAbreSobreLaCeldaYSeOcultaAlSalir) {
  // padre must be shown, because isVisible is false for any child of a hidden widget.
  padre.show();
  Enlazar("Nombre");
  QStringList salidas;
  celda->CuadroInterno()->OnExit = [&](TDBControl*) { salidas << "salida"; };

  // The flag is cleared right after the click so that later clicks may open the editor.
  plxVerificandoRequeridos = true;
  Pulsar();
  plxVerificandoRequeridos = false;
  EXPECT_FALSE(celda->CuadroInterno()->isVisible()) << "no editing while the required check runs";

  Pulsar();
  TDBEdit* cuadro = celda->CuadroInterno();
  ASSERT_TRUE(cuadro->isVisible());
  // Equal geometries mean the editor covers the cell exactly, since both share padre's
  // coordinates.
  EXPECT_EQ(cuadro->geometry(), celda->geometry());
  // Focus is sent by hand, so the test does not depend on the window being active.
  QFocusEvent entrada(QEvent::FocusIn), salida(QEvent::FocusOut);
  QApplication::sendEvent(cuadro, &entrada);
  QTest::keyClicks(cuadro, "ita");
  QApplication::sendEvent(cuadro, &salida);
  EXPECT_FALSE(cuadro->isVisible());
  EXPECT_EQ(salidas, QStringList{"salida"}) << "the control's own exit handler still runs";
  // The typed "ita" follows the existing "Ana", giving "Anaita".
  EXPECT_EQ(datos.FieldByName("Nombre")->AsString(), "Anaita");

  Pulsar();
  QApplication::sendEvent(cuadro, &entrada);
  QApplication::sendEvent(cuadro, &salida);
  // A second open and exit raises the count to 2, not 3, so the hook is not added again on each
  // opening.
  EXPECT_EQ(salidas.size(), 2) << "the exit is hooked once";
}

// A click opens the editor with the cell's value selected, as Tab does: typing over a 0 replaces
// it.
TEST_F(Celdas, UnClicAbreElEditorConSuValorSeleccionado) {
  datos.Edit();
  // Stores 0 so the test can tell replacing the value from appending to it.
  datos.FieldByName("Cantidad")->SetAsInteger(0);
  datos.Post();
  Enlazar("Cantidad");
  padre.show();
  padre.activateWindow();
  // The window must be active for the click to give the editor real focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&padre));
  Pulsar();
  TDBEdit* cuadro = celda->CuadroInterno();
  ASSERT_TRUE(cuadro->hasFocus());
  EXPECT_EQ(cuadro->selectedText(), "0");
  QTest::keyClicks(cuadro, "5");
  datos.Post();
  // With "0" selected, typing "5" replaces it, so the field holds 5 rather than 50.
  EXPECT_EQ(datos.FieldByName("Cantidad")->AsInteger(), 5);
}

}  // namespace

namespace {

// Counts the paints a widget receives.
class ContadorPintadas : public QObject {
 public:
  // Watches the widget through an event filter instead of a subclass, so the cell stays a plain
  // TvfCelda.
  explicit ContadorPintadas(QWidget* control) { control->installEventFilter(this); }
  int pintadas = 0;

 protected:
  bool eventFilter(QObject*, QEvent* evento) override {
    if (evento->type() == QEvent::Paint) ++pintadas;
    // Returning false lets every paint still reach the widget.
    return false;
  }
};

TEST_F(Celdas, UnCambioDelDatoRepintaSalvoDuranteLosCambios) {
  Enlazar("Nombre");
  padre.show();
  // Flushes pending paints so the counter only sees paints caused by the steps below.
  QApplication::processEvents();
  ContadorPintadas contador(celda);
  datos.Edit();
  datos.FieldByName("Nombre")->SetAsString("Eva");
  QApplication::processEvents();
  EXPECT_GT(contador.pintadas, 0);

  contador.pintadas = 0;
  // Between IniciarCambios and TerminarCambios, neither the field change nor SetBloqueada may
  // paint.
  celda->IniciarCambios();
  datos.FieldByName("Nombre")->SetAsString("Luz");
  celda->SetBloqueada(true);
  QApplication::processEvents();
  EXPECT_EQ(contador.pintadas, 0) << "nothing is painted while changes run";
  celda->TerminarCambios();
  QApplication::processEvents();
  EXPECT_GT(contador.pintadas, 0) << "the last end paints";

  contador.pintadas = 0;
  // The record is still in edit mode from the Edit call above, so this setter applies without
  // another Edit.
  datos.FieldByName("Cantidad")->SetAsInteger(5);
  QApplication::processEvents();
  EXPECT_EQ(contador.pintadas, 0) << "another field's change leaves the cell alone";
}

TEST_F(Celdas, LaCeldaDeListaMuestraElTextoDeSuLista) {
  TDataSet cursos;
  cursos.AddField("Codigo", ftString, 10);
  cursos.AddField("Descripcion", ftString, 60);
  cursos.Open();
  cursos.Append();
  cursos.FieldByName("Codigo")->SetAsString("Ana");
  cursos.FieldByName("Descripcion")->SetAsString("Primer curso");
  cursos.Post();
  TDataSource lista;
  lista.SetDataSet(&cursos);
  // The cell holds "Ana", and the list is expected to show the Descripcion of the cursos row whose
  // Codigo equals it.
  Enlazar("Nombre", tcLista);
  celda->ListaInterna()->SetKeyField("Codigo");
  celda->ListaInterna()->SetListField("Descripcion");
  celda->ListaInterna()->SetListSource(&lista);
  EXPECT_EQ(celda->ListaInterna()->currentText(), "Primer curso");
  const auto [desde, hasta] = ColumnasConTexto();
  EXPECT_LE(desde, 4 + 3);
  EXPECT_GT(hasta, desde);

  datos.Edit();
  datos.FieldByName("Nombre")->SetAsString("Otro");
  // "Otro" has no row in cursos, so no dark pixel remains and the rightmost column stays -1.
  EXPECT_EQ(ColumnasConTexto().second, -1) << "a key the list lacks shows nothing";
}

}  // namespace

namespace {

TEST_F(Celdas, ElTituloTomaElFondoDeLaPlantillaSalvoQueLaIgnore) {
  auto item = std::make_shared<THojaTitulo>();
  item->Escribir(Propiedad::Titulo, QString());
  celda->SetItem(item);
  celda->SetTipo(tcTitulo);
  // Saves both globals so they can be restored at the end; no ASSERT sits between here and the
  // restore.
  const bool activa = plxPlantillaActiva;
  const TColor fondo = plxColorFondo;
  plxPlantillaActiva = true;
  plxColorFondo = 0x00123456;
  const auto pixel = [&] { return celda->grab().toImage().pixelColor(1, 1); };
  // The colour is read with its low byte as red, so 0x00123456 gives red 0x56, green 0x34 and blue
  // 0x12.
  EXPECT_EQ(pixel(), QColor(0x56, 0x34, 0x12));
  item->Escribir(Propiedad::IgnorarPlantilla, true);
  // With IgnorarPlantilla set, the expected colour is the same one the earlier test expects for a
  // read-only cell.
  EXPECT_EQ(pixel(), QColor(0xEC, 0xE9, 0xD8));
  plxPlantillaActiva = activa;
  plxColorFondo = fondo;
}

}  // namespace

namespace {

// plxRenglonesCelda fits text into a box given as width and height. It returns the lines that fit,
// and the last shown line ends in an ellipsis when words are left over.
TEST(RenglonesCelda, ElTextoSeParteEnRenglonesYElUltimoTerminaEnElipsis) {
  const QFont fuente(QStringLiteral("Tahoma"), 8);
  const int alto = QFontMetrics(fuente).lineSpacing();
  const QString largo = QStringLiteral("Licenciatura en ciencias de la educación con orientación");
  const QStringList uno = plxRenglonesCelda(QStringLiteral("Primer curso"), fuente, {150, alto});
  EXPECT_EQ(uno, QStringList{"Primer curso"});

  // The height 2 * alto + 3 leaves room for exactly two lines, so the second one carries the
  // ellipsis.
  const QStringList dos = plxRenglonesCelda(largo, fuente, {120, 2 * alto + 3});
  ASSERT_EQ(dos.size(), 2);
  EXPECT_FALSE(dos[0].endsWith(QChar(0x2026)));
  EXPECT_TRUE(dos[1].endsWith(QChar(0x2026))) << dos[1].toStdString();
  // The first line must be an unchanged prefix of the text.
  EXPECT_TRUE(largo.startsWith(dos[0]));

  const QStringList todos = plxRenglonesCelda(largo, fuente, {120, 20 * alto});
  // Joining with single spaces gives back the text, so the lines break only at spaces.
  EXPECT_EQ(todos.join(' '), largo) << "room enough: every word, no ellipsis";
  // A height below one line spacing fits no line at all and yields an empty list.
  EXPECT_TRUE(plxRenglonesCelda(largo, fuente, {120, alto - 1}).isEmpty());
}

}  // namespace
