// Each rule of the layout check names its offender in a small window, and a window laid out by
// its layouts has none.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

#include "framework/plxBarraLateral.h"
#include "framework/plxNavegador.h"
#include "tests/disposicion/Disposicion.h"

namespace {

// Each case builds one offender in a fresh 400×300 window named "ventana". It runs the check with
// the place "prueba" and expects either no line or exactly one line starting with "prueba: " and
// the case's text.
TEST(DisposicionReglas, CadaReglaNombraASuInfractor) {
  const QString largo = QStringLiteral("Mostrar este cuadro al iniciar el ciclo lectivo");
  struct Caso {
    const char* regla;
    std::function<void(QWidget&)> armar;
    // Compared only as a prefix, so the text may stop before the sizes measured from fonts and
    // style.
    const char* falta;  // what the offender's line says; empty: none
  };
  // The first two cases act on the window itself. The rest place children by setGeometry with no
  // layout, so each keeps the size given.
  const Caso casos[] = {
      {"ventana", [](QWidget& v) { v.resize(1100, 500); }, "ventana QWidget: la ventana mide 11"},
      {"ventana corrida", [](QWidget& v) { v.move(-60, 10); },
       "ventana QWidget: la ventana sale de la pantalla (está en -60,10)"},
      {"casilla", [&](QWidget& v) { (new QCheckBox(largo, &v))->setGeometry(0, 0, 60, 20); },
       "QCheckBox «Mostrar este cuadro al iniciar el ciclo …»: 60×20 es menor"},
      {"etiqueta",
       [&](QWidget& v) {
         auto* e = new QLabel(largo, &v);
         e->setWordWrap(true);
         // At 100 px the long text wraps into several lines, so heightForWidth(100) is above the
         // 15 px given.
         e->setGeometry(0, 0, 100, 15);
       },
       "QLabel «Mostrar este cuadro al iniciar el ciclo …»: texto de"},
      {"fuera",
       [](QWidget& v) {
         auto* g = new QGroupBox(&v);
         g->setObjectName(QStringLiteral("grupo"));
         // The box is 40 px high while the radio button spans y 30 to 50, so it reaches 10 px
         // below the box.
         g->setGeometry(0, 0, 200, 40);
         (new QRadioButton(QStringLiteral("Sí"), g))->setGeometry(0, 30, 60, 20);
       },
       "grupo/… QRadioButton «Sí»: sale de grupo"},
      {"título",
       [](QWidget& v) {
         auto* g = new QGroupBox(QStringLiteral(" Estado de la carrera "), &v);
         g->setObjectName(QStringLiteral("grupo"));
         // The button at y 0 sits in the band where the box draws its title.
         g->setGeometry(0, 0, 300, 60);
         (new QRadioButton(QStringLiteral("Proyecto"), g))->setGeometry(6, 0, 100, 20);
       },
       "grupo QGroupBox «Estado de la carrera»: el título se dibuja sobre grupo/… QRadioButton"},
      {"cuadro",
       [](QWidget& v) {
         auto* c = new QLineEdit(&v);
         c->setObjectName(QStringLiteral("edtCalle"));
         // 34 px of text area holds fewer than min(32767 default, 10) = 10 digits.
         c->setGeometry(0, 0, 34, 21);
       },
       "edtCalle QLineEdit: muestra"},
      {"cuadro corto",
       [](QWidget& v) {
         auto* c = new QLineEdit(&v);
         // With maximum length 2 the rule asks for min(2, 10) = 2 digits, which the same 34 px
         // holds, so no line is expected.
         c->setMaxLength(2);
         c->setGeometry(0, 0, 34, 21);
       },
       ""},
      {"botón",
       [](QWidget& v) {
         (new QPushButton(QStringLiteral("Agregar"), &v))->setGeometry(0, 0, 30, 24);
       },
       "QPushButton «Agregar»: 30×24 es menor"},
      {"botón que parte su texto",
       [](QWidget& v) {
         auto* b = new plx::TBotonLateral(&v);
         b->setText(QStringLiteral("Centros de atención de la salud"));
         // The expected "texto de" matches the wrapped label's rule, so this button is measured by
         // heightForWidth(90) against its 50 px.
         b->setGeometry(0, 0, 90, 50);
       },
       "plx::TBotonLateral «Centros de atención de la salud»: texto de"},
      {"botón de 75",
       [](QWidget& v) {
         (new QPushButton(QStringLiteral("&Aceptar"), &v))->setGeometry(0, 0, 75, 24);
       },
       ""},
      {"lista",
       [&](QWidget& v) {
         auto* c = new QComboBox(&v);
         c->setObjectName(QStringLiteral("cmbAutoridad"));
         c->addItems({QStringLiteral("Sí"), largo});
         c->setGeometry(0, 0, 250, 22);
         // Capping the view at 60 px keeps the open list narrower than the long item.
         c->view()->setMaximumWidth(60);
       },
       "cmbAutoridad QComboBox: la lista abierta mide"},
      {"encabezado",
       [](QWidget& v) {
         auto* t = new QTableWidget(1, 1, &v);
         t->setHorizontalHeaderLabels({QStringLiteral("Ciclo inicial común")});
         // Lowering the minimum section size lets the 40 px width stand, below what the header
         // text needs even wrapped.
         t->horizontalHeader()->setMinimumSectionSize(10);
         t->setColumnWidth(0, 40);
         t->setGeometry(0, 0, 200, 100);
       },
       "QTableWidget: el encabezado «Ciclo inicial común» no cabe"},
      {"fila",
       [](QWidget& v) {
         auto* a = new QTreeWidget(&v);
         auto* fila = new QTreeWidgetItem(a, {QStringLiteral("9.1")});
         // A 6 px row is lower than the tree font's line height.
         fila->setSizeHint(0, QSize(20, 6));
         a->setGeometry(0, 0, 200, 100);
       },
       "QTreeWidget: la fila «9.1» mide 6 px"},
      {"navegador fuera de la vista",
       [](QWidget& v) {
         auto* area = new QScrollArea(&v);
         area->setGeometry(0, 0, 200, 100);
         auto* superficie = new QWidget;
         superficie->resize(300, 60);
         auto* navegador = new plx::TPanelNavegador(nullptr, superficie);
         navegador->setGeometry(0, 0, 300, 30);
         auto* ultimo = new QToolButton(navegador);
         ultimo->setObjectName(QStringLiteral("btnUltimo"));
         // The button reaches 250 + 24 = 274 px, the number the line names, past the 200 px the
         // area shows.
         ultimo->setGeometry(250, 4, 24, 24);
         // Set after the surface is built, so the area takes a surface already 300 px wide.
         area->setWidget(superficie);
       },
       "btnUltimo QToolButton: el navegador lo lleva hasta 274 px y la vista muestra"},
      {"filas de dos alturas",
       [](QWidget& v) {
         auto* a = new QTreeWidget(&v);
         // This row keeps its default height while the next asks for 40 px, giving the tree rows
         // of two heights.
         new QTreeWidgetItem(a, {QStringLiteral("9.1")});
         (new QTreeWidgetItem(a, {QStringLiteral("9.2")}))->setSizeHint(0, QSize(20, 40));
         a->setGeometry(0, 0, 200, 100);
       },
       "QTreeWidget: las filas del árbol miden de"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.regla);
    // A new window per case keeps one case's controls out of the next case's check.
    QWidget ventana;
    ventana.setObjectName(QStringLiteral("ventana"));
    ventana.resize(400, 300);
    c.armar(ventana);
    // Shown before the check, since only visible widgets are judged.
    ventana.show();
    const QStringList faltas = prueba::Infractores(ventana, QStringLiteral("prueba"));
    // An empty text means the window must produce no line at all.
    if (QLatin1String(c.falta).isEmpty()) {
      EXPECT_EQ(faltas, QStringList());
      continue;
    }
    // ASSERT stops the case before faltas[0] is read on an empty list, and prints every line found
    // when the count differs.
    ASSERT_EQ(faltas.size(), 1) << faltas.join('\n').toStdString();
    EXPECT_TRUE(faltas[0].startsWith(QStringLiteral("prueba: ") + QString::fromUtf8(c.falta)))
        << faltas[0].toStdString();
  }
}

// A window whose layouts gave each control its size has no offender.
TEST(DisposicionReglas, UnaVentanaConDisenioNoTieneInfractores) {
  QWidget ventana;
  // The layout sizes every control from its hints, including the wrapped label's height for its
  // width.
  auto* disenio = new QVBoxLayout(&ventana);
  auto* etiqueta = new QLabel(QStringLiteral("Una etiqueta que se parte en varias líneas cuando la "
                                             "ventana es angosta, como las de las fichas."));
  etiqueta->setWordWrap(true);
  disenio->addWidget(etiqueta);
  disenio->addWidget(new QCheckBox(QStringLiteral("Mostrar este cuadro al iniciar")));
  disenio->addWidget(new QLineEdit);
  auto* lista = new QComboBox;
  lista->addItems({QStringLiteral("Completada"), QStringLiteral("En curso")});
  disenio->addWidget(lista);
  // Resized before showing, so the layout's result at 300×200 is what the check sees.
  ventana.resize(300, 200);
  ventana.show();
  EXPECT_EQ(prueba::Infractores(ventana, QStringLiteral("prueba")), QStringList());
}

}  // namespace
