// The controls of a view's items on real widgets over data sets in memory: the control of each
// kind, its binding, colours and read-only state, its place in the container, grid columns and
// totals, titles, buttons and frames.
#include "framework/plxFabricas.h"

#include "core/qvMensaje.h"
#include "framework/plxClasses.h"
#include "framework/plxBarraLateral.h"
#include "framework/plxCelda.h"
#include "framework/plxControl.h"
#include "framework/plxFunciones.h"
#include "framework/plxGlifos.h"
#include "framework/plxMedidas.h"
#include "framework/plxNavegador.h"
#include "framework/plxPresentador.h"
#include "platform/db/DBCtrls.h"
#include "platform/db/DBGrids.h"
#include "platform/db/DBText.h"
#include "tests/framework/plxVistaDePrueba.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace plx;
using P = Propiedad;

namespace {

using Propiedades = std::vector<std::pair<Propiedad, QVariant>>;

// Creates an item of the given kind and writes the properties in list order, so a later pair for a
// property is written after an earlier one.
TItem Nuevo(int tipo, const Propiedades& propiedades = {}) {
  TItem item = plxCrearItem(tipo);
  for (const auto& [propiedad, valor] : propiedades) item->Escribir(propiedad, valor);
  return item;
}

// Converts each entry from UTF-8, so accented entries reach the items intact.
QStringList Lista(std::initializer_list<const char*> entradas) {
  QStringList lista;
  for (const char* entrada : entradas) lista << QString::fromUtf8(entrada);
  return lista;
}

// A widget that counts as the container: a one-pixel frame, so that its client area differs.
class TContenedorDePrueba : public QFrame {
 public:
  // 302×42 with a one-pixel box frame leaves a client area 300 wide that starts at x 1. The
  // placement expectations below count on this: new rows start at x 1 and full width is 300.
  TContenedorDePrueba() {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    resize(302, 42);
  }
  // The placement tests read the client height to see how much room a control claimed, margins
  // included.
  int AltoCliente() const { return contentsRect().height(); }
};

// Two in-memory data sets sit behind sources named ndsDatos and ndsLista, and both are registered
// with a presenter over the test view. Items find their sources by those names through P::Tabla.
class Fabricas : public ::testing::Test {
 protected:
  void SetUp() override {
    // Six fields cover every control choice below: string, currency, integer, date, boolean, and
    // an integer key for the lookup list.
    datos.SetName("nxqDatos");
    datos.FieldDefs().Add("Nombre", ftString, 30);
    datos.FieldDefs().Add("Importe", ftCurrency);
    datos.FieldDefs().Add("Cantidad", ftInteger);
    datos.FieldDefs().Add("Fecha", ftDate);
    datos.FieldDefs().Add("Activo", ftBoolean);
    datos.FieldDefs().Add("Clave", ftInteger);
    // There is one record: Nombre Ana, Importe 12.5, Cantidad 3, Clave 2, with Fecha and Activo
    // unset. The grid totals, the option index and the lookup text depend on these values.
    datos.Open();
    datos.Append();
    datos.FieldByName("Nombre")->SetAsString("Ana");
    datos.FieldByName("Importe")->SetAsFloat(12.5);
    datos.FieldByName("Cantidad")->SetAsInteger(3);
    datos.FieldByName("Clave")->SetAsInteger(2);
    datos.Post();
    fuente.SetName("ndsDatos");
    fuente.SetDataSet(&datos);

    lista.SetName("nxqLista");
    lista.FieldDefs().Add("id", ftInteger);
    lista.FieldDefs().Add("Descripcion", ftString, 20);
    lista.Open();
    // Three rows with ids 1 to 3, so the record's Clave 2 shows as "opción 2".
    for (int i = 1; i <= 3; ++i) {
      lista.Append();
      lista.FieldByName("id")->SetAsInteger(i);
      lista.FieldByName("Descripcion")->SetAsString(QStringLiteral("opción %1").arg(i));
      lista.Post();
    }
    fuenteLista.SetName("ndsLista");
    fuenteLista.SetDataSet(&lista);

    // Both sources are put in the presenter's table list so the factories can resolve table names.
    // A name missing from it gives a control with no source, as the "sin fuente" cases show.
    presentador = std::make_unique<TComponentePresentadorMVP>(modelo, &vista);
    presentador->GetTablas() << &fuente << &fuenteLista;
  }
  // Detaches the view from the presenter and resets the globals the tests change, so the next test
  // starts from the defaults.
  void TearDown() override {
    presentador->SetVista(nullptr);
    plxPlantillaActiva = false;
    plxVerificandoRequeridos = false;
    plxFijarEstiloGrilla(std::nullopt);
  }

  // The item as a child of the point's group, so that it has siblings and a parent.
  TItem Hijo(int tipo, const Propiedades& propiedades = {}) {
    // Adding the item to grupo gives it siblings and a parent, which placement, margins and the
    // first-child rules read.
    TItem item = Nuevo(tipo, propiedades);
    grupo->Agregar(item);
    return item;
  }
  // anterior is the rectangle of the control placed before this one; the default empty rectangle
  // means none.
  TplxControlCreado Crear(const TItem& item, TplxRectangulo anterior = {}) {
    return plxCrearControlItem(vista, item, &contenedor, anterior);
  }
  template <class Control>
  Control* CrearComo(const TItem& item) {
    // Returns null when the factory made no control or made one of another class.
    return dynamic_cast<Control*>(Crear(item).Control);
  }
  // A point that holds the items of IDs 1 to 998.
  void PuntoQueContiene(bool siempreActivado) {
    auto punto = std::make_shared<TPunto>(nullptr);
    presentador->GetArchivo().AgregarPunto(punto);
    punto->LineaInicial = 0;
    punto->CantidadLineas = 1000;
    punto->SiempreActivado = siempreActivado;
  }

  TDataSet datos, lista;
  TDataSource fuente, fuenteLista;
  TVistaDePrueba vista;
  std::shared_ptr<TItemPuntoCompuesto> modelo = std::make_shared<TItemPuntoCompuesto>();
  std::shared_ptr<TItemPuntoCompuesto> grupo = std::make_shared<TItemPuntoCompuesto>();
  std::unique_ptr<TComponentePresentadorMVP> presentador;
  // Declared last, so it is destroyed first, taking the controls built in it before the presenter,
  // the sources and the data sets go.
  TContenedorDePrueba contenedor;
};

// ---- kinds and binding

TEST_F(Fabricas, CadaTipoCreaSuControlEnlazadoPorNombre) {
  // es tells whether the widget has the expected class. fuenteEsperada is the source a bound
  // control must carry, or null where none should be bound.
  struct Caso {
    const char* nombre;
    int tipo;
    Propiedades propiedades;
    std::function<bool(QWidget*)> es;
    TDataSource* fuenteEsperada;  // for the data-aware controls
  };
  // Turns a typed null pointer into a class test, so each case names its class with a cast instead
  // of a hand-written lambda.
  auto clase = [](auto* muestra) {
    using Clase = std::remove_pointer_t<decltype(muestra)>;
    return [](QWidget* w) { return dynamic_cast<Clase*>(w) != nullptr; };
  };
  const Caso casos[] = {
      {"titulo", tiTitulo, {{P::Titulo, "Nombre"}}, clase((QLabel*)nullptr), nullptr},
      {"cuadro",
       tiCuadro,
       {{P::Tabla, "ndsDatos"}, {P::Campo, "Nombre"}},
       [](QWidget* w) {
         // A TDBEdit that is neither numeric nor a button edit: the plain text box a string field
         // gets.
         return dynamic_cast<TDBEdit*>(w) && !dynamic_cast<TDBNumericEdit*>(w) &&
                !dynamic_cast<TDBButtonEdit*>(w);
       },
       &fuente},
      {"cuadro alto 31",
       tiCuadro,
       {{P::Tabla, "ndsDatos"}, {P::Campo, "Nombre"}, {P::Alto, 31}},
       clase((TDBMemo*)nullptr),
       &fuente},
      {"cuadro alto 30",
       tiCuadro,
       {{P::Tabla, "ndsDatos"}, {P::Campo, "Nombre"}, {P::Alto, 30}},
       [](QWidget* w) { return dynamic_cast<TDBEdit*>(w) != nullptr; },
       &fuente},
      {"cuadro moneda",
       tiCuadro,
       {{P::Tabla, "ndsDatos"}, {P::Campo, "Importe"}},
       clase((TDBCurrencyEdit*)nullptr),
       &fuente},
      {"cuadro entero",
       tiCuadro,
       {{P::Tabla, "ndsDatos"}, {P::Campo, "Cantidad"}},
       [](QWidget* w) {
         return dynamic_cast<TDBNumericEdit*>(w) && !dynamic_cast<TDBCurrencyEdit*>(w);
       },
       &fuente},
      {"cuadro sin fuente",
       tiCuadro,
       {{P::Tabla, "ndsNinguna"}, {P::Campo, "Nombre"}},
       clase((TDBEdit*)nullptr),
       nullptr},
      {"lista",
       tiLista,
       {{P::Tabla, "ndsDatos"}, {P::Campo, "Nombre"}},
       clase((TDBComboBox*)nullptr),
       &fuente},
      {"lista de fecha",
       tiLista,
       {{P::Tabla, "ndsDatos"}, {P::Campo, "Fecha"}},
       clase((TDBDateEdit*)nullptr),
       &fuente},
      {"casilla",
       tiCasilla,
       {{P::Tabla, "ndsDatos"}, {P::Campo, "Activo"}},
       clase((TDBCheckBox*)nullptr),
       &fuente},
      {"casilla sin fuente",
       tiCasilla,
       {{P::Tabla, "ndsOtra"}, {P::Campo, "Activo"}},
       [](QWidget* w) { return dynamic_cast<QCheckBox*>(w) && !dynamic_cast<TDBCheckBox*>(w); },
       nullptr},
      {"opciones",
       tiOpciones,
       {{P::Tabla, "ndsDatos"}, {P::Campo, "Cantidad"}},
       clase((TDBRadioGroup*)nullptr),
       &fuente},
      {"grilla", tiGrilla, {{P::Tabla, "ndsDatos"}}, clase((TDBGrid*)nullptr), &fuente},
      {"boton", tiBoton, {{P::Titulo, "Aceptar"}}, clase((QPushButton*)nullptr), nullptr},
      {"separador", tiSeparador, {}, clase((QFrame*)nullptr), nullptr},
      {"lista clave",
       tiListaClave,
       {{P::Tabla, "ndsDatos"}, {P::Campo, "Clave"}},
       clase((TDBLookupComboBox*)nullptr),
       &fuente},
      {"cuadro seleccion",
       tiCuadroSeleccion,
       {{P::Tabla, "ndsDatos"}, {P::Campo, "Nombre"}},
       clase((TDBButtonEdit*)nullptr),
       &fuente},
  };
  // For every case the control must be parented to the container, left unnamed and tagged with its
  // item. Its reported rectangle must equal its geometry.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const TItem item = Hijo(c.tipo, c.propiedades);
    const TplxControlCreado creado = Crear(item);
    ASSERT_NE(creado.Control, nullptr);
    EXPECT_TRUE(c.es(creado.Control));
    EXPECT_EQ(creado.Control->parentWidget(), &contenedor);
    EXPECT_TRUE(creado.Control->objectName().isEmpty());
    // plxDatosControl returns the data attached to a control; null here would mean the factory
    // attached none.
    ASSERT_NE(plxDatosControl(creado.Control), nullptr);
    EXPECT_EQ(plxDatosControl(creado.Control)->Item, item);
    const QRect r = creado.Control->geometry();
    // The rectangle is Left, Top, Right, Bottom, where right and bottom are x + width and y +
    // height, one past the last pixel.
    EXPECT_EQ(creado.Rectangulo,
              (TplxRectangulo{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}));
    // A bound control must carry the expected source and, when it has one, a resolved field. A
    // grid is checked for its source only.
    if (auto* enlazado = dynamic_cast<TDBControl*>(creado.Control)) {
      EXPECT_EQ(enlazado->DataSource(), c.fuenteEsperada);
      if (c.fuenteEsperada) {
        EXPECT_NE(enlazado->Field(), nullptr);
      }
    } else if (auto* grilla = dynamic_cast<TDBGrid*>(creado.Control)) {
      EXPECT_EQ(grilla->DataSource(), c.fuenteEsperada);
    }
  }
  EXPECT_EQ(Crear(Hijo(tiTituloCuadro)).Control, nullptr) << "composites get no control";
}

// The currency field limits input to 7 characters in both a plain box and a selection box. The
// string field takes its declared size of 30.
TEST_F(Fabricas, UnaEdicionDeMonedaTomaSieteCaracteres) {
  auto* moneda =
      CrearComo<TDBEdit>(Hijo(tiCuadro, {{P::Tabla, "ndsDatos"}, {P::Campo, "Importe"}}));
  auto* texto = CrearComo<TDBEdit>(Hijo(tiCuadro, {{P::Tabla, "ndsDatos"}, {P::Campo, "Nombre"}}));
  auto* seleccion =
      CrearComo<TDBEdit>(Hijo(tiCuadroSeleccion, {{P::Tabla, "ndsDatos"}, {P::Campo, "Importe"}}));
  ASSERT_TRUE(moneda && texto && seleccion);
  EXPECT_EQ(TextLimit(*moneda), 7);
  EXPECT_EQ(TextLimit(*seleccion), 7);
  EXPECT_EQ(TextLimit(*texto), 30);
}

// ---- colours and read-only state

TEST_F(Fabricas, ColoresYSoloLecturaDeLosCuadros) {
  // vistaSoloLectura sets the view's state. color is the expected ColorNormal and soloLectura the
  // expected ReadOnly.
  struct Caso {
    const char* nombre;
    Propiedades propiedades;
    bool vistaSoloLectura;
    TColor color;
    bool soloLectura;
  };
  // Two colours are in play. calculado serves calculated items and every disabled palette; lectura
  // serves autofilled items and read-only views.
  const TColor calculado = 0x00D8E9EC, lectura = 0x00E7F3F4;
  const Caso casos[] = {
      {"editable", {}, false, clWindow, false},
      {"calculado", {{P::Calculado, true}}, false, calculado, true},
      {"autollenado", {{P::Autollenado, true}}, false, lectura, true},
      {"vista de solo lectura", {}, true, lectura, true},
      {"calculado en vista de solo lectura", {{P::Calculado, true}}, true, calculado, true},
  };
  // Height 40 makes tiCuadro a memo (heights over 30 do, as the kind test shows), so both the edit
  // and the memo are covered. The selection box runs only at 21.
  for (const int tipo : {int(tiCuadro), int(tiCuadroSeleccion)}) {
    for (const int alto : {21, 40}) {
      if (tipo == tiCuadroSeleccion && alto == 40) continue;
      for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.nombre).arg(tipo).arg(alto).toStdString());
        vista.soloLectura = c.vistaSoloLectura;
        // Autollenado false is written first, so a case that sets it true writes after it and
        // wins.
        Propiedades propiedades{{P::Autollenado, false}};
        propiedades.insert(propiedades.end(), c.propiedades.begin(), c.propiedades.end());
        propiedades.insert(propiedades.end(),
                           {{P::Tabla, "ndsDatos"}, {P::Campo, "Nombre"}, {P::Alto, alto}});
        QWidget* control = Crear(Hijo(tipo, propiedades)).Control;
        auto* enlazado = dynamic_cast<TDBControl*>(control);
        ASSERT_NE(enlazado, nullptr);
        EXPECT_EQ(enlazado->ReadOnly(), c.soloLectura);
        // Calculado wins over the read-only view: the last case keeps the calculated colour.
        EXPECT_EQ(plxDatosControl(control)->ColorNormal, c.color);
        // The active Base colour follows ColorNormal, while the disabled Base is the calculated
        // colour in every case.
        EXPECT_EQ(control->palette().color(QPalette::Active, QPalette::Base), plxColor(c.color));
        EXPECT_EQ(control->palette().color(QPalette::Disabled, QPalette::Base),
                  plxColor(calculado));
      }
    }
  }
}

TEST_F(Fabricas, ElBordePlanoEsUnMarcoDeUnColorSobreElFondoDelControl) {
  struct Caso {
    const char* nombre;
    Propiedades propiedades;
    bool vistaSoloLectura;
    TColor marco, fondo;
  };
  // marco is the one-colour frame and fondo the background. A calculated box gets its own frame
  // colour; editable and read-only boxes share one.
  const Caso casos[] = {
      {"calculado", {{P::Calculado, true}}, false, 0x0099A8AC, 0x00D8E9EC},
      {"editable", {}, false, 0x00C49D84, clWindow},
      {"solo lectura", {}, true, 0x00C49D84, 0x00E7F3F4},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    vista.soloLectura = c.vistaSoloLectura;
    Propiedades propiedades{{P::BordePlano, true}, {P::Alineacion, 1}, {P::Ancho, 100}};
    propiedades.insert(propiedades.end(), c.propiedades.begin(), c.propiedades.end());
    QWidget* control = Crear(Hijo(tiCuadro, propiedades)).Control;
    const QImage imagen = control->grab().toImage();
    // Column 0 at mid height lies on the drawn frame; the centre pixel shows the background.
    EXPECT_EQ(imagen.pixelColor(0, imagen.height() / 2), plxColor(c.marco));
    EXPECT_EQ(imagen.pixelColor(imagen.width() / 2, imagen.height() / 2), plxColor(c.fondo));
  }
  const TItem item = Hijo(tiCuadro, {{P::Calculado, true}, {P::BordePlano, true}});
  auto* edicion = dynamic_cast<QLineEdit*>(Crear(item).Control);
  EXPECT_FALSE(edicion->hasFrame());
  // Clearing BordePlano and placing the same control again must restore the style's frame. The
  // background stays the calculated colour.
  item->Escribir(P::BordePlano, false);
  plxUbicarYConfigurar(vista, edicion, item, &contenedor, {});
  EXPECT_TRUE(edicion->hasFrame()) << "without BordePlano the style's own frame";
  const QImage imagen = edicion->grab().toImage();
  EXPECT_EQ(imagen.pixelColor(imagen.width() / 2, imagen.height() / 2), plxColor(0x00D8E9EC));
}

TEST_F(Fabricas, UnPuntoSiempreActivadoQuedaEditableEnUnaVistaDeSoloLectura) {
  // The view is read-only from the start. The first pass has no point, so every control must be
  // read-only; the second pass adds a SiempreActivado point that covers ID 5.
  vista.soloLectura = true;
  struct Caso {
    int tipo;
    Propiedades propiedades;
  };
  const Caso casos[] = {
      {tiCuadro, {{P::Tabla, "ndsDatos"}, {P::Campo, "Nombre"}}},
      {tiLista, {{P::Tabla, "ndsDatos"}, {P::Campo, "Nombre"}}},
      {tiLista, {{P::Tabla, "ndsDatos"}, {P::Campo, "Fecha"}}},
      {tiListaClave, {{P::Tabla, "ndsDatos"}, {P::Campo, "Clave"}}},
      {tiCasilla, {{P::Tabla, "ndsDatos"}, {P::Campo, "Activo"}}},
      {tiCasilla, {}},
      {tiOpciones, {{P::Tabla, "ndsDatos"}, {P::Campo, "Cantidad"}}},
      {tiCuadroSeleccion, {{P::Tabla, "ndsDatos"}, {P::Campo, "Nombre"}, {P::Autollenado, false}}},
      {tiBoton, {{P::Titulo, "Guardar"}}},
  };
  // Bound controls report ReadOnly. Plain ones, such as a check box without a source or a button,
  // count as read-only when disabled.
  auto soloLectura = [](QWidget* control) {
    if (auto* enlazado = dynamic_cast<TDBControl*>(control)) return enlazado->ReadOnly();
    return !control->isEnabled();
  };
  for (const bool siempre : {false, true}) {
    // The point is added once, before the second pass, and stays for the rest of the test.
    if (siempre) PuntoQueContiene(true);
    for (const Caso& c : casos) {
      SCOPED_TRACE(QStringLiteral("tipo %1 siempre %2").arg(c.tipo).arg(siempre).toStdString());
      const TItem item = Hijo(c.tipo, c.propiedades);
      item->SetID(5);
      QWidget* control = Crear(item).Control;
      // The factory writes SoloLectura into the item as well as applying it to the control.
      EXPECT_EQ(item->Logico(P::SoloLectura), !siempre);
      EXPECT_EQ(soloLectura(control), !siempre);
    }
  }
  // BotonTipo 4 takes the AYUDARAPIDA glyph, as the picture test below shows.
  const TItem ayuda = Hijo(tiBoton, {{P::Titulo, "?"}, {P::BotonTipo, 4}});
  EXPECT_TRUE(Crear(ayuda).Control->isEnabled()) << "a help button is always enabled";
}

TEST_F(Fabricas, ElSoloLecturaDeLaVistaSeAplicaAunSinPuntoQueContengaAlItem) {
  // The point covers IDs up to 998, so ID 2000 lies outside it and the view's read-only state
  // applies.
  PuntoQueContiene(true);
  vista.soloLectura = true;
  const TItem fuera = Hijo(tiCuadro, {{P::Tabla, "ndsDatos"}, {P::Campo, "Nombre"}});
  fuera->SetID(2000);
  auto* control = dynamic_cast<TDBEdit*>(Crear(fuera).Control);
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(control->ReadOnly());
}

TEST_F(Fabricas, CasillasListasYOpcionesSeConfiguranDesdeElItem) {
  // A check box with no table is a plain QCheckBox: it takes Marcado and drops its Titulo text.
  auto* casilla = CrearComo<QCheckBox>(Hijo(tiCasilla, {{P::Marcado, true}, {P::Titulo, "x"}}));
  ASSERT_NE(casilla, nullptr);
  EXPECT_TRUE(casilla->isChecked()) << "a plain check box takes Marcado";
  EXPECT_TRUE(casilla->text().isEmpty());

  // Items keep their given order. The list is not editable and shows up to 16 rows.
  auto* lista = CrearComo<TDBComboBox>(Hijo(
      tiLista, {{P::Tabla, "ndsDatos"}, {P::Campo, "Nombre"}, {P::Items, Lista({"b", "a", "c"})}}));
  ASSERT_NE(lista, nullptr);
  EXPECT_EQ(lista->count(), 3);
  EXPECT_EQ(lista->itemText(0), "b") << "not sorted";
  EXPECT_FALSE(lista->isEditable());
  EXPECT_EQ(lista->maxVisibleItems(), 16);

  // Three captions are given against two values, so buttons are made only up to the shorter list.
  // Cantidad 3 matches the value "3" at index 1, and the group takes Alto 44.
  auto* opciones =
      CrearComo<TDBRadioGroup>(Hijo(tiOpciones, {{P::Tabla, "ndsDatos"},
                                                 {P::Campo, "Cantidad"},
                                                 {P::Items, Lista({"uno", "dos", "tres"})},
                                                 {P::Valores, Lista({"1", "3"})},
                                                 {P::Alto, 44}}));
  ASSERT_NE(opciones, nullptr);
  EXPECT_EQ(opciones->Buttons()->buttons().size(), 2) << "up to the shorter list";
  EXPECT_EQ(opciones->ItemIndex(), 1) << "Cantidad 3 is the second value";
  EXPECT_EQ(opciones->height(), 44);
}

TEST_F(Fabricas, LosBotonesLlamanALaVista) {
  // The button keeps its Punto for the view to open and shows its Titulo as text.
  auto* boton = CrearComo<QPushButton>(Hijo(tiBoton, {{P::Titulo, "Ir"}, {P::Punto, 7}}));
  ASSERT_NE(boton, nullptr);
  EXPECT_EQ(plxDatosControl(boton)->Punto, 7);
  EXPECT_EQ(boton->text(), "Ir");
  boton->click();
  auto* cuadro = CrearComo<TDBButtonEdit>(
      Hijo(tiCuadroSeleccion, {{P::Tabla, "ndsDatos"}, {P::Campo, "Nombre"}}));
  ASSERT_NE(cuadro, nullptr);
  EXPECT_TRUE(cuadro->ButtonVisible());
  cuadro->Button()->click();
  // Both clicks reach the view in order: the button's first, then the selection box's button.
  EXPECT_EQ(vista.llamadas, (QStringList{"boton", "seleccion"}));

  // Under a read-only view the selection box hides its button.
  vista.soloLectura = true;
  auto* cerrado = CrearComo<TDBButtonEdit>(
      Hijo(tiCuadroSeleccion, {{P::Tabla, "ndsDatos"}, {P::Campo, "Nombre"}}));
  EXPECT_FALSE(cerrado->ButtonVisible()) << "no button while read-only";
}

TEST_F(Fabricas, LasListasSoloSonDeLecturaPorSoloLectura) {
  // Calculado and Autollenado lock text boxes but leave lists editable. Only the view's read-only
  // state locks text and date lists alike.
  for (const bool vistaSoloLectura : {false, true}) {
    SCOPED_TRACE(vistaSoloLectura);
    vista.soloLectura = vistaSoloLectura;
    for (const char* campo : {"Nombre", "Fecha"}) {
      auto* lista = dynamic_cast<TDBControl*>(Crear(Hijo(tiLista, {{P::Tabla, "ndsDatos"},
                                                                   {P::Campo, campo},
                                                                   {P::Calculado, true},
                                                                   {P::Autollenado, true}}))
                                                  .Control);
      ASSERT_NE(lista, nullptr);
      EXPECT_EQ(lista->ReadOnly(), vistaSoloLectura) << campo;
      EXPECT_EQ(plxDatosControl(lista->Widget())->ColorNormal,
                vistaSoloLectura ? 0x00E7F3F4 : clWindow);
    }
  }
}

TEST_F(Fabricas, LaFuenteEsLaDelItemOLaDeLaPlantilla) {
  // Template font settings; they count only while plxPlantillaActiva is true.
  plxFuenteNombre = "Times New Roman";
  plxFuenteSize = 10;
  plxFuenteColor = 0x000000FF;
  struct Caso {
    const char* nombre;
    bool plantilla;
    Propiedades propiedades;
    const char* familia;
    int pixeles;
    QColor color;
    const char* estilos;  // N bold, C italic, S underlined
  };
  // texto is the palette's window text, the colour used when no template applies. rojo is
  // plxFuenteColor 0x000000FF read with red in the low byte.
  const QColor texto = plxColor(clWindowText), rojo(255, 0, 0);
  // Pixel sizes are points at 96 dots per inch: 12 gives 16, 8 gives 11 (10.67 rounded) and 10
  // gives 13. A size of 0 is taken as 8.
  const Caso casos[] = {
      {"del item", false, {{P::Fuente, "Tahoma"}, {P::FuenteSize, 12}}, "Tahoma", 16, texto, ""},
      {"tamaño 0 es 8",
       false,
       {{P::Fuente, "Tahoma"}, {P::FuenteSize, 0}},
       "Tahoma",
       11,
       texto,
       ""},
      {"estilos",
       false,
       {{P::Negrita, true}, {P::Italica, true}, {P::Subrayado, true}},
       nullptr,
       11,
       texto,
       "NCS"},
      {"de la plantilla",
       true,
       {{P::Fuente, "Tahoma"}, {P::Negrita, true}},
       "Times New Roman",
       13,
       rojo,
       "N"},
      {"ignorando la plantilla",
       true,
       {{P::Fuente, "Tahoma"}, {P::IgnorarPlantilla, true}},
       "Tahoma",
       11,
       texto,
       ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // With the template on, its family, size and colour replace the item's, but the item's bold
    // remains. IgnorarPlantilla keeps the item's own font.
    plxPlantillaActiva = c.plantilla;
    // Titles, text boxes and buttons are held to the same expectations.
    for (const int tipo : {int(tiTitulo), int(tiCuadro), int(tiBoton)}) {
      QWidget* control = Crear(Hijo(tipo, c.propiedades)).Control;
      const QFont fuente = control->font();
      // A null familia skips the family check.
      if (c.familia) {
        EXPECT_EQ(fuente.family(), c.familia) << tipo;
      }
      EXPECT_EQ(fuente.pixelSize(), c.pixeles) << tipo;
      const QString estilos = QString::fromLatin1(c.estilos);
      EXPECT_EQ(fuente.bold(), estilos.contains('N')) << tipo;
      EXPECT_EQ(fuente.italic(), estilos.contains('C')) << tipo;
      EXPECT_EQ(fuente.underline(), estilos.contains('S')) << tipo;
      // The text colour is read through each control's own foregroundRole, because that role
      // differs by control kind.
      EXPECT_EQ(control->palette().color(QPalette::Active, control->foregroundRole()), c.color)
          << tipo;
    }
  }
}

TEST_F(Fabricas, ConPlantillaElMemoYElBotonDeAyudaTomanSusMedidas) {
  plxPlantillaActiva = true;
  plxFuenteNombre = "Tahoma";
  plxFuenteSize = 8;
  // Template measures: a memo 57 high and a help button of 23×22.
  plxMemoAlto = 57;
  plxBotonAyudaAncho = 23;
  plxBotonAyudaAlto = 22;

  QWidget* memo =
      Crear(Hijo(tiCuadro, {{P::Alto, 40}, {P::Alineacion, 1}, {P::Margen, 4}})).Control;
  EXPECT_EQ(memo->height(), 57);
  // Outer height 63 = margin 4 + memo 57 + 2.
  EXPECT_EQ(contenedor.height(), 4 + 57 + 2);
  // With enlarged heights the memo ignores the template and grows to three times its Alto 40, as
  // in AlturasAmpliadas below.
  vista.alturasAmpliadas = true;
  QWidget* grande =
      Crear(Hijo(tiCuadro, {{P::Alto, 40}, {P::Alineacion, 1}, {P::Margen, 4}})).Control;
  EXPECT_EQ(grande->height(), 120) << "enlarged heights leave the template's height";
  vista.alturasAmpliadas = false;

  struct Caso {
    int alineacion, margen;
    QSize contenedor;  // outer width, client height
  };
  // With alineacion 0 (to the right), the outer width is 6 + 23 + 1 = 30 and the client height 9 +
  // 22 + 1 = 32, the title's margin 9 counting for the height. With alineacion 1 (new row), the
  // outer width is 24 and the outer height 6 + 22 + 1 = 29.
  const Caso casos[] = {{0, 6, QSize(6 + 23 + 1, 9 + 22 + 1)}, {1, 6, QSize(23 + 1, 6 + 22 + 1)}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.alineacion);
    // Each case starts from an empty group with a title of margin 9 before the help button.
    grupo->Limpiar(false);
    Hijo(tiTitulo, {{P::Margen, 9}});
    QWidget* ayuda =
        Crear(Hijo(tiBoton,
                   {{P::BotonTipo, 4}, {P::Alineacion, c.alineacion}, {P::Margen, c.margen}}))
            .Control;
    EXPECT_EQ(ayuda->size(), QSize(23, 22));
    // The help button takes no keyboard focus.
    EXPECT_EQ(ayuda->focusPolicy(), Qt::NoFocus);
    const int alto = c.alineacion == 0 ? contenedor.AltoCliente() : contenedor.height();
    EXPECT_EQ(QSize(contenedor.width(), alto), c.contenedor);
  }
}

// The flat check box gets its own highlight colour; a plain one keeps a different one.
TEST_F(Fabricas, LaCasillaDeBordePlanoTomaSusColores) {
  auto* plana = CrearComo<QCheckBox>(Hijo(tiCasilla, {{P::BordePlano, true}}));
  auto* comun = CrearComo<QCheckBox>(Hijo(tiCasilla, {{P::BordePlano, false}}));
  EXPECT_EQ(plana->palette().color(QPalette::Highlight), plxColor(0x0021A121));
  EXPECT_NE(comun->palette().color(QPalette::Highlight), plxColor(0x0021A121));
}

// ---- placement

TEST_F(Fabricas, UbicacionPorAlineacionMargenYAnclasDelContenedor) {
  // anclasContenedor goes onto the container; anclas is what the control must end with.
  struct Caso {
    const char* nombre;
    unsigned char anclasContenedor;
    int alineacion, margen, margenPrevio;  // margenPrevio < 0: no previous sibling
    TplxRectangulo anterior;
    QRect esperado;
    unsigned char anclas;
  };
  // la is left and top; lad adds the right anchor, which stretches the control to the client's
  // right edge.
  const unsigned char la = akIzquierda | akArriba, lad = la | akDerecha;
  const int kMax = plxMedidaMaxima;
  // The frame puts x at 1. New row: y = 10 + 5 + 1 = 16. To the right: x = 50 + 4 = 54 and y = 10
  // + 7 + 1 = 18, using the previous sibling's margin 7, or 10 + 4 + 1 = 15 without a sibling.
  // Full width ends at 301, giving 300 from x 1 and 247 from x 54. Below keeps x 50.
  const Caso casos[] = {
      {"fila nueva", la, 1, 5, 2, {0, 10, 0, 0}, QRect(1, 16, 120, 22), la},
      {"fila nueva a todo el ancho", lad, 1, 5, 2, {0, 10, 0, 0}, QRect(1, 16, 300, 22), lad},
      {"a la derecha", la, 0, 4, 7, {50, 10, 0, 0}, QRect(54, 18, 120, 22), la},
      {"a la derecha a todo el ancho", lad, 0, 4, 7, {50, 10, 0, 0}, QRect(54, 18, 247, 22), lad},
      {"a la derecha sin hermano previo", la, 0, 4, -1, {50, 10, 0, 0}, QRect(54, 15, 120, 22), la},
      {"debajo", la, 2, 4, 7, {50, 10, 0, 0}, QRect(50, 18, 120, 22), la},
      // a control at the edge of the range: the sums stay in it
      {"fila nueva al borde", la, 1, kMax, kMax, {0, INT_MAX, 0, 0}, QRect(1, kMax, 120, 22), la},
      {"a la derecha al borde", la, 0, kMax, kMax, {INT_MAX, INT_MAX, 0, 0},
       QRect(kMax, kMax, 120, 22), la},
      {"anclas abajo se copian",
       la | akAbajo,
       1,
       0,
       0,
       {0, 0, 0, 0},
       QRect(1, 1, 120, 22),
       la | akAbajo},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Clearing the group each time means a previous sibling exists only when margenPrevio asks for
    // one.
    grupo->Limpiar(false);
    if (c.margenPrevio >= 0) Hijo(tiTitulo, {{P::Margen, c.margenPrevio}});
    const TItem item = Hijo(
        tiLista,
        {{P::Alineacion, c.alineacion}, {P::Margen, c.margen}, {P::Ancho, 120}, {P::Alto, 22}});
    // The container's anchors are set through its attached data, which is where the factory reads
    // them.
    plxAsignarDatosControl(&contenedor).Anclas = c.anclasContenedor;
    QWidget* control = Crear(item, c.anterior).Control;
    EXPECT_EQ(control->geometry(), c.esperado);
    EXPECT_EQ(plxDatosControl(control)->Anclas, c.anclas);
  }
}

TEST_F(Fabricas, TitulosYBotonesConservanLasAnclasPorDefectoEnUnaFilaNueva) {
  // The container stretches to the right. A button on a new row keeps left and top anchors, yet
  // its width still follows the container, at 300.
  plxAsignarDatosControl(&contenedor).Anclas = akIzquierda | akArriba | akDerecha;
  QWidget* boton = Crear(Hijo(tiBoton, {{P::Alineacion, 1}, {P::Ancho, 80}})).Control;
  EXPECT_EQ(plxDatosControl(boton)->Anclas, akIzquierda | akArriba);
  EXPECT_EQ(boton->width(), 300) << "the width follows the container";
}

TEST_F(Fabricas, UbicacionDentroDeUnCompuestoConHijosFijos) {
  struct Caso {
    const char* nombre;
    int tipoCompuesto, alineacionCompuesto, margenCompuesto;
    int hijo, alineacion, margen, alineacionPrevio;
    QRect esperado;  // with the previous rectangle at (50, 10)
  };
  // A first child on a new row takes x from the composite's margin 6 when the composite sits to
  // the right, or 0 when the composite is on a new row, with y = 10 + 6. A later child on a new
  // row after a right-aligned sibling gets x 6 and y 10 + 3. To the right, or below a new-row
  // sibling, gives x 50 + 3 at y 10. Below a right-aligned sibling keeps x 50 at y 10 + 3.
  const Caso casos[] = {
      {"primer hijo en fila nueva, compuesto a la derecha", tiTituloLista, 0, 6, 0, 1, 3, -1,
       QRect(6, 16, 90, 22)},
      {"primer hijo en fila nueva, compuesto en fila nueva", tiTituloLista, 1, 6, 0, 1, 3, -1,
       QRect(0, 16, 90, 22)},
      {"segundo hijo en fila nueva", tiTituloLista, 2, 6, 1, 1, 3, 0, QRect(6, 13, 90, 22)},
      {"a la derecha", tiTituloLista, 1, 6, 1, 0, 3, 1, QRect(53, 10, 90, 22)},
      {"debajo de una fila nueva", tiTituloLista, 1, 6, 1, 2, 3, 1, QRect(53, 10, 90, 22)},
      {"debajo de otro a la derecha", tiTituloLista, 1, 6, 1, 2, 3, 0, QRect(50, 13, 90, 22)},
      {"hijo de una grilla ABM", tiGrillaABM, 0, 5, 0, 1, 3, -1, QRect(5, 15, 90, 22)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const TItem compuesto = Nuevo(
        c.tipoCompuesto, {{P::Alineacion, c.alineacionCompuesto}, {P::Margen, c.margenCompuesto}});
    // Nuevo builds the composite's children. The test rewrites the chosen child's layout and, when
    // alineacionPrevio is set, its predecessor's alignment.
    auto& hijos = static_cast<TItemPuntoCompuesto&>(*compuesto);
    const TItem item = hijos.GetItem(c.hijo);
    item->Escribir(P::Alineacion, c.alineacion);
    item->Escribir(P::Margen, c.margen);
    item->Escribir(P::Ancho, 90);
    item->Escribir(P::Alto, 22);
    if (c.alineacionPrevio >= 0)
      hijos.GetItem(c.hijo - 1)->Escribir(P::Alineacion, c.alineacionPrevio);
    // The kind is only printed when a check fails.
    const int tipo = plxTipoComponente(*item);
    // A plain widget is enough, since plxUbicarYConfigurar places whatever control it is handed.
    auto control = std::make_unique<QWidget>(&contenedor);
    plxUbicarYConfigurar(vista, control.get(), item, &contenedor, {50, 10, 0, 0});
    EXPECT_EQ(control->geometry(), c.esperado) << tipo;
  }
}

TEST_F(Fabricas, AlturasAmpliadasYAltoDeLaEdicion) {
  // Enlarged heights double a grid (100 to 200) and triple a memo (40 to 120), while lists keep
  // their Alto.
  vista.alturasAmpliadas = true;
  QWidget* grilla = Crear(Hijo(tiGrilla, {{P::Alto, 100}, {P::Alineacion, 1}})).Control;
  EXPECT_EQ(grilla->height(), 200);
  QWidget* memo = Crear(Hijo(tiCuadro, {{P::Alto, 40}, {P::Alineacion, 1}})).Control;
  EXPECT_EQ(memo->height(), 120);
  QWidget* lista = Crear(Hijo(tiLista, {{P::Alto, 40}, {P::Alineacion, 1}})).Control;
  EXPECT_EQ(lista->height(), 40) << "only grids and text boxes grow";
  // A one-line text box takes its height from its font, 21 for size 8, whatever its Alto; size 12
  // gives 31.
  for (const int alto : {10, 21, 28}) {
    QWidget* edicion = Crear(Hijo(tiCuadro, {{P::Alto, alto}, {P::Alineacion, 1}})).Control;
    EXPECT_EQ(edicion->height(), 21) << "Tahoma 8 at 96 dots per inch, whatever the Alto";
  }
  QWidget* grande = Crear(Hijo(tiCuadro, {{P::FuenteSize, 12}, {P::Alineacion, 1}})).Control;
  EXPECT_EQ(grande->height(), 31);
}

TEST_F(Fabricas, LaEdicionDaAlContenedorSuAltoConElMargenQueCorresponde) {
  struct Caso {
    const char* nombre;
    int alineacion, margen, margenPrevio;  // margenPrevio < 0: no previous sibling
    int altoCliente;
  };
  // The client height is margin + 21 + 3. That gives 29 on a new row with its own margin 5, 33 to
  // the right with the previous sibling's margin 9, and 31 to the right with no sibling and its
  // own margin 7.
  const Caso casos[] = {
      {"fila nueva: su propio margen", 1, 5, 9, 5 + 21 + 3},
      {"a la derecha: el margen del hermano previo", 0, 5, 9, 9 + 21 + 3},
      {"a la derecha sin hermano previo: su propio margen", 0, 7, -1, 7 + 21 + 3},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    grupo->Limpiar(false);
    if (c.margenPrevio >= 0) Hijo(tiTitulo, {{P::Margen, c.margenPrevio}});
    Crear(Hijo(tiCuadro, {{P::Alineacion, c.alineacion}, {P::Margen, c.margen}}));
    EXPECT_EQ(contenedor.AltoCliente(), c.altoCliente);
  }
}

// ---- text boxes that change class

TEST_F(Fabricas, UnCuadroQueCruzaElAlto30CambiaDeControlYElAnteriorSeVa) {
  // Alto 30 still makes a one-line box; 31 crosses into a memo.
  const TItem item = Hijo(tiCuadro, {{P::Tabla, "ndsDatos"}, {P::Campo, "Nombre"}, {P::Alto, 30}});
  // QPointer turns null when its widget is deleted, which is how the test sees that the old
  // control was removed.
  QPointer<QWidget> edicion = Crear(item).Control;
  ASSERT_TRUE(dynamic_cast<TDBEdit*>(edicion.data()));
  item->Escribir(P::Alto, 31);
  // plxRenovarControl builds a control of the class the item now needs and deletes the old one,
  // leaving exactly one memo and no edit in the container.
  const TplxControlCreado memo = plxRenovarControl(vista, edicion, item, &contenedor, {});
  EXPECT_TRUE(dynamic_cast<TDBMemo*>(memo.Control));
  EXPECT_TRUE(edicion.isNull()) << "the replaced control is removed";
  EXPECT_EQ(contenedor.findChildren<TDBMemo*>(Qt::FindDirectChildrenOnly).size(), 1);
  EXPECT_EQ(contenedor.findChildren<TDBEdit*>(Qt::FindDirectChildrenOnly).size(), 0);

  // Renewing again with a control of the right class returns that same control.
  const TplxControlCreado igual = plxRenovarControl(vista, memo.Control, item, &contenedor, {});
  EXPECT_EQ(igual.Control, memo.Control) << "a control of the right class stays";
}

TEST_F(Fabricas, UnContenedorSinMarcoVuelveASerMarcadorAlRenovar) {
  // Frame Ninguno names no registered frame. Renewing with no control yields a marker and no
  // widget.
  const TItem item = Hijo(tiContenedor, {{P::Frame, "Ninguno"}});
  Hijo(tiTitulo);
  const TplxControlCreado renovado = plxRenovarControl(vista, nullptr, item, &contenedor, {});
  EXPECT_TRUE(renovado.Marcador);
  EXPECT_EQ(renovado.Control, nullptr);
}

// ---- titles

TEST_F(Fabricas, UnTituloDeEnlaceSeMuestraSinElPorcentaje) {
  struct Caso {
    const char* titulo;
    const char* texto;
    bool enlace;
  };
  // A leading "%" marks a link and is stripped. A lone "%" is kept as plain text, since nothing
  // follows it.
  const Caso casos[] = {{"%Ver detalle", "Ver detalle", true},
                        {"%", "%", false},
                        {"%A", "A", true},
                        {"Plano", "Plano", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.titulo);
    auto* titulo = CrearComo<QLabel>(Hijo(tiTitulo, {{P::Titulo, c.titulo}}));
    ASSERT_NE(titulo, nullptr);
    EXPECT_EQ(titulo->text(), c.texto);
    EXPECT_EQ(titulo->font().underline(), c.enlace);
    // A link is underlined, shows the pointing hand and takes the palette's link colour.
    EXPECT_EQ(titulo->cursor().shape(), c.enlace ? Qt::PointingHandCursor : Qt::ArrowCursor);
    EXPECT_EQ(titulo->palette().color(QPalette::WindowText) ==
                  QApplication::palette().color(QPalette::Link),
              c.enlace);
  }
}

// A link title carries the point it opens, as a button does; a plain title opens none.
TEST_F(Fabricas, UnTituloDeEnlaceLlevaElPuntoQueAbre) {
  for (const bool enlace : {true, false}) {
    auto* titulo = CrearComo<QLabel>(
        Hijo(tiTitulo, {{P::Titulo, enlace ? "%Ver detalle" : "Ver detalle"}, {P::Punto, 7}}));
    ASSERT_NE(titulo, nullptr);
    // Only a link title keeps its Punto; a plain one gets 0.
    EXPECT_EQ(plxDatosControl(titulo)->Punto, enlace ? 7 : 0) << enlace;
  }
}

TEST_F(Fabricas, UnTituloSueltoTomaElAltoDeSuTextoMedidoConSuFuente) {
  const QString largo = QStringLiteral(
      "Un título bastante largo que no cabe en una sola línea del ancho que tiene el rótulo");
  // A long title 120 wide wraps onto several lines at 11 pixels per character height, and its
  // height grows to fit them.
  auto* titulo = CrearComo<QLabel>(Hijo(
      tiTitulo,
      {{P::Titulo, largo}, {P::Ancho, 120}, {P::Alto, 15}, {P::Margen, 2}, {P::Alineacion, 1}}));
  ASSERT_NE(titulo, nullptr);
  const QFontMetrics medida(titulo->font());
  EXPECT_EQ(titulo->font().pixelSize(), 11);
  // Apart from 13 pixels, the height holds at least three line spacings, which shows the text was
  // wrapped.
  const int alto = titulo->height() - 13;
  EXPECT_GE(alto, 3 * medida.lineSpacing()) << "wrapped on several lines";
  // Client height = margin 2 + title height + 3.
  EXPECT_EQ(contenedor.AltoCliente(), 2 + titulo->height() + 3);

  // A one-character title, and a long title with autoAlturaTitulos off, both keep their Alto of
  // 15.
  auto* corto = CrearComo<QLabel>(Hijo(tiTitulo, {{P::Titulo, "A"}, {P::Alto, 15}}));
  EXPECT_EQ(corto->height(), 15) << "one character keeps the Alto";
  vista.autoAlturaTitulos = false;
  auto* fijo = CrearComo<QLabel>(Hijo(tiTitulo, {{P::Titulo, largo}, {P::Alto, 15}}));
  EXPECT_EQ(fijo->height(), 15);
}

// A title inside a composite takes exactly its text's width. The next child gets the rest of the
// row: 300 minus the title, minus that child's margin 4, minus 6.
TEST_F(Fabricas, ElTituloDeUnCompuestoDejaElRestoDeLaFilaASuVecino) {
  const TItem compuesto = Nuevo(tiTituloCuadro, {{P::Titulo, "Nombre"}});
  auto& hijos = static_cast<TItemPuntoCompuesto&>(*compuesto);
  hijos.GetItem(1)->Escribir(P::Margen, 4);
  auto* titulo = dynamic_cast<QLabel*>(Crear(hijos.GetItem(0)).Control);
  ASSERT_NE(titulo, nullptr);
  EXPECT_EQ(titulo->width(), QFontMetrics(titulo->font()).horizontalAdvance("Nombre"));
  EXPECT_EQ(hijos.GetItem(1)->Entero(P::Ancho), 300 - titulo->width() - 4 - 6);
  // Inside a composite the title keeps the item's Alto instead of measuring its text.
  EXPECT_EQ(titulo->height(), hijos.GetItem(0)->Entero(P::Alto)) << "no auto height inside";
}

// ---- grids

TEST_F(Fabricas, ColumnasYTotalesDeLaGrilla) {
  // Seven columns with totals in mixed case. "SUM" and "Max" map to their kinds, "cou" and "COU"
  // both map to count, and "ave" to average; "count" and "" give none.
  const TItem item =
      Hijo(tiGrilla, {{P::Tabla, "ndsDatos"},
                      {P::Campos, Lista({"Nombre", "Importe", "Cantidad", "Clave", "Importe",
                                         "Cantidad", "Clave"})},
                      {P::Titulos, Lista({"Alumno", "Monto $A", "c", "d", "e", "f", "g"})},
                      {P::Medidas, Lista({"80", "60", "40", "30", "30", "30", "30"})},
                      {P::TiposTotales, Lista({"", "SUM", "cou", "COU", "count", "Max", "ave"})},
                      {P::Totales, true},
                      {P::AutoAjustarColumnas, false}});
  auto* grilla = CrearComo<TDBGrid>(item);
  ASSERT_NE(grilla, nullptr);
  const auto& columnas = grilla->Model()->Columns();
  ASSERT_EQ(columnas.size(), 7u);
  const TSummaryKind tipos[] = {skNone, skSum, skCount, skCount, skNone, skMax, skAverage};
  for (size_t i = 0; i < columnas.size(); ++i) EXPECT_EQ(columnas[i].Summary, tipos[i]) << i;
  EXPECT_EQ(columnas[0].Title, "Alumno");
  // The $A token in a title is replaced, so it no longer appears in the column title.
  EXPECT_FALSE(columnas[1].Title.contains("$A")) << "the year is expanded";
  EXPECT_EQ(grilla->View()->columnWidth(0), 80);
  EXPECT_EQ(grilla->View()->columnWidth(2), 40);
  // String columns allow two lines; other columns allow one.
  EXPECT_EQ(columnas[0].MaxLines, 2) << "text columns show two lines";
  EXPECT_EQ(columnas[1].MaxLines, 1);
  // The footers come from the single record: the sum of Importe is 12.5 and the count of Cantidad
  // is 1.
  EXPECT_EQ(grilla->FooterText(1), "12.5");
  EXPECT_EQ(grilla->FooterText(2), "1");
  EXPECT_TRUE(grilla->ReadOnly());

  // The footer is the grid's other QTableView child; the lambda returns null when there is none.
  auto pie = [](TDBGrid* g) {
    for (QTableView* tabla : g->findChildren<QTableView*>())
      if (tabla != g->View()) return tabla;
    return static_cast<QTableView*>(nullptr);
  };
  EXPECT_FALSE(pie(grilla)->isHidden()) << "Totales shows the footer";
  item->Escribir(P::Totales, false);
  // Placing again with Totales off hides the footer and rebuilds the seven columns instead of
  // appending seven more.
  plxUbicarYConfigurar(vista, grilla, item, &contenedor, {});
  EXPECT_TRUE(pie(grilla)->isHidden());
  EXPECT_EQ(grilla->Model()->Columns().size(), 7u) << "columns are rebuilt, not added";
}

TEST_F(Fabricas, LasColumnasAutoajustadasLlenanLaGrillaEnSuProporcion) {
  // Medidas are 100, 50 and 50. With auto-adjust the first column takes half the viewport and the
  // second a quarter, and the three sum to it exactly.
  const TItem item = Hijo(tiGrilla, {{P::Tabla, "ndsDatos"},
                                     {P::Campos, Lista({"Nombre", "Importe", "Cantidad"})},
                                     {P::Medidas, Lista({"100", "50", "50"})},
                                     {P::AutoAjustarColumnas, true}});
  auto* grilla = CrearComo<TDBGrid>(item);
  ASSERT_NE(grilla, nullptr);
  QTableView& tabla = *grilla->View();
  for (const int ancho : {400, 600}) {
    SCOPED_TRACE(ancho);
    grilla->resize(ancho, 150);
    // Showing the container and processing events lets the resize reach the view before the widths
    // are read.
    contenedor.show();
    QApplication::processEvents();
    const int disponible = tabla.viewport()->width();
    EXPECT_EQ(tabla.columnWidth(0) + tabla.columnWidth(1) + tabla.columnWidth(2), disponible);
    EXPECT_EQ(tabla.columnWidth(0), disponible / 2);
    EXPECT_EQ(tabla.columnWidth(1), disponible / 4);
  }
  // Turning adjustment off and placing again restores the widths from Medidas, even on a wider
  // grid.
  item->Escribir(P::AutoAjustarColumnas, false);
  plxUbicarYConfigurar(vista, grilla, item, &contenedor, {});
  grilla->resize(800, 150);
  QApplication::processEvents();
  EXPECT_EQ(tabla.columnWidth(0), 100) << "without adjustment the columns keep their widths";
}

TEST_F(Fabricas, UnaMedidaNoNumericaEsUnErrorDeConversion) {
  const TItem item = Hijo(tiGrilla, {{P::Tabla, "ndsDatos"},
                                     {P::Campos, Lista({"Nombre", "Importe"})},
                                     {P::Medidas, Lista({"80", "ancho"})}});
  // "ancho" is not a number, so creating the grid throws EConvertError.
  EXPECT_THROW(Crear(item), EConvertError);
}

TEST_F(Fabricas, LasGrillasTomanElEstiloFijado) {
  plxPlantillaActiva = true;
  plxFuenteNombre = "Tahoma";
  plxFuenteSize = 8;
  // The fixed grid style overrides the template for grids. Size 10 gives 13 pixels, 0x00F0F0F0
  // gives 0xF0 in each channel for the rows, and 0x00800000, with blue in its third byte, gives
  // QColor(0, 0, 0x80) for the selection.
  TplxEstiloGrilla estilo;
  estilo.FuenteNombre = "Tahoma";
  estilo.FuenteSize = 10;
  estilo.ColorFila = 0x00F0F0F0;
  estilo.ColorSeleccion = 0x00800000;
  plxFijarEstiloGrilla(estilo);
  auto* grilla = CrearComo<TDBGrid>(Hijo(tiGrilla, {{P::Tabla, "ndsDatos"}}));
  ASSERT_NE(grilla, nullptr);
  EXPECT_EQ(grilla->font().pixelSize(), 13);
  EXPECT_EQ(grilla->View()->palette().color(QPalette::Base), QColor(0xF0, 0xF0, 0xF0));
  EXPECT_EQ(grilla->View()->palette().color(QPalette::Highlight), QColor(0, 0, 0x80));

  // With IgnorarPlantilla the grid skips both the template and the fixed style: it stays bold at
  // 11 pixels.
  auto* propia = CrearComo<TDBGrid>(
      Hijo(tiGrilla, {{P::Tabla, "ndsDatos"}, {P::IgnorarPlantilla, true}, {P::Negrita, true}}));
  EXPECT_TRUE(propia->font().bold()) << "an item that ignores the template keeps its font";
  EXPECT_EQ(propia->font().pixelSize(), 11);
}

// ---- ABM grids

class GrillaABM : public Fabricas {
 protected:
  // The ABM composite's first child is the grid and its second the add button. The grid starts a
  // new row 200 wide, and the 75×25 button sits to its right with margin 3.
  void SetUp() override {
    Fabricas::SetUp();
    abm = Nuevo(tiGrillaABM, {{P::Tabla, "ndsDatos"}, {P::Alineacion, 1}});
    auto& hijos = static_cast<TItemPuntoCompuesto&>(*abm);
    grilla = hijos.GetItem(0);
    agregar = hijos.GetItem(1);
    grilla->Escribir(P::Ancho, 200);
    grilla->Escribir(P::Alineacion, 1);
    agregar->Escribir(P::Ancho, 75);
    agregar->Escribir(P::Alto, 25);
    agregar->Escribir(P::Alineacion, 0);
    agregar->Escribir(P::Margen, 3);
  }
  // Places both controls as the view does: the button to the right of the grid.
  void Construir() {
    // The button's previous rectangle carries the grid's right edge in its first field, which
    // places the button to the grid's right, as in the alignment-0 cases.
    rGrilla = plxUbicarYConfigurar(vista, controlGrilla, grilla, &contenedor, {});
    plxUbicarYConfigurar(vista, controlBoton, agregar, &contenedor, {rGrilla.Right, 0, 0, 0});
  }
  TItem abm, grilla, agregar;
  // Created with the fixture, before any test body runs, and owned by the container.
  TDBGrid* controlGrilla = new TDBGrid(&contenedor);
  QPushButton* controlBoton = new QPushButton(&contenedor);
  TplxRectangulo rGrilla;
};

TEST_F(GrillaABM, ElBotonAgregarEsElDeVerMientrasLaVistaEsDeSoloLectura) {
  Construir();
  EXPECT_EQ(controlBoton->text(), agregar->Texto(P::Titulo));
  const QRect grillaEditable = controlGrilla->geometry();
  const QRect botonEditable = controlBoton->geometry();
  // The add button anchors top and right, so it follows the grid's right edge.
  EXPECT_EQ(plxDatosControl(controlBoton)->Anclas, akArriba | akDerecha);

  vista.soloLectura = true;
  // The controls are built twice under read-only. The button becomes the view button, growing 30
  // to the left and 12 down, and the grid loses 30 of width; the second build does not add to
  // either change.
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez);
    Construir();
    EXPECT_EQ(controlBoton->text(), "&Ver formulario de la fila actual");
    EXPECT_TRUE(controlBoton->isEnabled());
    EXPECT_EQ(controlBoton->geometry(), botonEditable.adjusted(-30, 0, 0, 12))
        << "grows once, whatever the refreshes";
    EXPECT_EQ(controlGrilla->width(), grillaEditable.width() - 30);
  }

  // Back in editable mode, the original text and both rectangles return.
  vista.soloLectura = false;
  Construir();
  EXPECT_EQ(controlBoton->text(), agregar->Texto(P::Titulo));
  EXPECT_EQ(controlBoton->geometry(), botonEditable);
  EXPECT_EQ(controlGrilla->geometry(), grillaEditable);
}

TEST_F(GrillaABM, ElBotonDeVerLlevaSuFiguraSoloMientrasEsDeVer) {
  // Icons are compared by their 16×16 pictures.
  auto imagen = [](const QIcon& icono) { return icono.pixmap(16, 16).toImage(); };
  agregar->Escribir(P::MostrarImagen, false);
  // The view button carries the VISUALIZAR glyph even with MostrarImagen off; the add button shows
  // a glyph only with MostrarImagen.
  vista.soloLectura = true;
  Construir();
  ASSERT_FALSE(controlBoton->icon().isNull());
  EXPECT_EQ(imagen(controlBoton->icon()), imagen(plxGlifo("VISUALIZAR")));
  vista.soloLectura = false;
  Construir();
  EXPECT_TRUE(controlBoton->icon().isNull()) << "without MostrarImagen the add button has none";
  agregar->Escribir(P::MostrarImagen, true);
  Construir();
  EXPECT_EQ(imagen(controlBoton->icon()), imagen(plxGlifo("AGREGAR")));
}

TEST_F(GrillaABM, SinBotonAgregarNoHayBotonDeVer) {
  // With BotonAgregar off there is no view button: the grid keeps its 200 and the button keeps its
  // own text.
  abm->Escribir(P::BotonAgregar, false);
  vista.soloLectura = true;
  Construir();
  EXPECT_EQ(controlGrilla->width(), 200);
  EXPECT_NE(controlBoton->text(), "&Ver formulario de la fila actual");
}

TEST_F(GrillaABM, EnUnContenedorAncladoALaDerechaLaGrillaDejaLugarALosBotones) {
  // With the container stretching right, the grid spans 302 − 81 = 221 and takes the container's
  // anchors.
  plxAsignarDatosControl(&contenedor).Anclas = akIzquierda | akArriba | akDerecha;
  Construir();
  EXPECT_EQ(rGrilla.Left, 0) << "inside a composite on a new row";
  EXPECT_EQ(controlGrilla->width(), 302 - 0 - 81);
  EXPECT_EQ(plxDatosControl(controlGrilla)->Anclas, akIzquierda | akArriba | akDerecha);
}

// ---- lookup lists

TEST_F(Fabricas, LaListaClaveEnlazaElCampoTrasElUltimoSigno) {
  // The bound field is the part after the last "$". A "$" in the name also sets the drop-down
  // width to 220; without one it stays 0.
  struct Caso {
    const char* campo;
    const char* enlazado;
    int ancho;
  };
  const Caso casos[] = {
      {"Clave", "Clave", 0}, {"Descripcion$Clave", "Clave", 220}, {"a$b$Clave", "Clave", 220}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campo);
    auto* lista = CrearComo<TDBLookupComboBox>(Hijo(tiListaClave, {{P::Tabla, "ndsDatos"},
                                                                   {P::Campo, c.campo},
                                                                   {P::TablaLookup, "ndsLista"},
                                                                   {P::CampoLookup, "Descripcion"},
                                                                   {P::CampoClave, "id"},
                                                                   {P::Ancho, 120}}));
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->DataField(), c.enlazado);
    EXPECT_EQ(lista->DropDownWidth(), c.ancho);
    EXPECT_EQ(lista->ListSource(), &fuenteLista);
    // Clave 2 looks up id 2 in ndsLista, whose Descripcion is "opción 2".
    EXPECT_EQ(lista->currentText(), "opción 2");
    EXPECT_EQ(lista->maxVisibleItems(), 16);
  }
}

// ---- cells of a grid of components

TEST_F(Fabricas, LasCeldasSeMarcanPorSuCampoSinImportarMayusculas) {
  // A grid of cells, with lookup settings for its list cells and empty total rows and columns.
  const TItem item = Nuevo(tiGrillaComp, {{P::Tabla, "ndsDatos"},
                                          {P::TablaLookup, "ndsLista"},
                                          {P::CampoLookup, "Descripcion"},
                                          {P::CampoClave, "id"},
                                          {P::FilasTotal, QStringList()},
                                          {P::ColumnasTotal, QStringList()}});
  auto& grilla = static_cast<TGrillaComponentes&>(*item);
  // Prefixes before "$" match regardless of case. CALC makes a cell read-only, Total blocks it and
  // LOOKUP makes it a list; prefixes combine, and the field is the part after the last "$".
  grilla.Escribir(P::Campos, Lista({"Nombre", "CALC$Importe", "Total$Cantidad", "LOOKUP$Clave",
                                    "x$calc$Nombre", "Lookup$Total$Clave"}));
  // GenerarCeldas builds the children from Campos: a heading row, a heading column and three
  // fields per row.
  grilla.GenerarCeldas();
  struct Caso {
    int indice;  // among the grid's children: 4 per row, the first row and column are headings
    int tipo;
    bool soloLectura, bloqueada;
    const char* campo;
  };
  // Index 0 is the corner heading; cells 5, 6 and 7 hold the first three fields and 9, 10 and 11
  // the last three.
  const Caso casos[] = {
      {0, tcTitulo, false, false, ""},      {5, tcTexto, false, false, "Nombre"},
      {6, tcTexto, true, false, "Importe"}, {7, tcTexto, false, true, "Cantidad"},
      {9, tcLista, false, false, "Clave"},  {10, tcTexto, true, false, "Nombre"},
      {11, tcLista, false, true, "Clave"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.indice);
    const TItem hijo = grilla.GetItem(c.indice);
    auto* celda = CrearComo<TvfCelda>(hijo);
    ASSERT_NE(celda, nullptr);
    EXPECT_EQ(celda->Item(), hijo);
    EXPECT_EQ(celda->Tipo(), c.tipo);
    EXPECT_EQ(celda->SoloLectura(), c.soloLectura);
    EXPECT_EQ(celda->Bloqueada(), c.bloqueada);
    EXPECT_EQ(celda->DataField(), c.campo);
    // Headings have no data binding, so they skip the source checks.
    if (c.tipo == tcTitulo) continue;
    EXPECT_EQ(celda->DataSource(), &fuente);
    EXPECT_NE(celda->Field(), nullptr);
  }
  auto* texto = CrearComo<TvfCelda>(grilla.GetItem(5));
  EXPECT_EQ(texto->CuadroInterno()->size(), QSize(1, 1)) << "the cell paints, its edit waits";
  // The inner edit is bound to the same field as its cell.
  EXPECT_EQ(texto->CuadroInterno()->DataField(), "Nombre");
  auto* lista = CrearComo<TvfCelda>(grilla.GetItem(9));
  // The list cell's inner lookup list reads from ndsLista and writes Clave.
  EXPECT_EQ(lista->ListaInterna()->ListSource(), &fuenteLista);
  EXPECT_EQ(lista->ListaInterna()->DataField(), "Clave");
}

TEST_F(Fabricas, LasCeldasAutomaticasOCalculadasNoSeEditan) {
  // Three fields give one data row, cells 5 to 7.
  const TItem item = Nuevo(tiGrillaComp, {{P::Tabla, "ndsDatos"}});
  auto& grilla = static_cast<TGrillaComponentes&>(*item);
  grilla.Escribir(P::Campos, Lista({"Nombre", "Importe", "Cantidad"}));
  grilla.GenerarCeldas();
  grilla.GetItem(5)->Escribir(P::Calculado, true);
  grilla.GetItem(6)->Escribir(P::Autollenado, true);
  auto* calculada = CrearComo<TvfCelda>(grilla.GetItem(5));
  auto* automatica = CrearComo<TvfCelda>(grilla.GetItem(6));
  // Calculado makes a cell read-only and Autollenado blocks it. A read-only view blocks any cell
  // and makes it not editable.
  EXPECT_TRUE(calculada->SoloLectura());
  EXPECT_TRUE(automatica->Bloqueada());
  vista.soloLectura = true;
  auto* enVistaDeLectura = CrearComo<TvfCelda>(grilla.GetItem(7));
  EXPECT_TRUE(enVistaDeLectura->Bloqueada());
  EXPECT_FALSE(enVistaDeLectura->Editable());
}

// ---- record navigators

TEST_F(Fabricas, ElNavegadorRecibeSuItemYSuFuente) {
  // primero: the navigator is the group's first child. verificando: plxVerificandoRequeridos is on
  // during creation. alAnfitrion: its container moves under the view's scroll host. conFuente: it
  // is bound to ndsDatos.
  struct Caso {
    const char* nombre;
    bool primero, verificando;
    bool alAnfitrion, conFuente;
  };
  const Caso casos[] = {
      {"primer hijo", true, false, true, true},
      {"hijo posterior", false, false, false, true},
      {"verificando requeridos", true, true, false, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    grupo->Limpiar(false);
    // Each case gets a fresh container, since the first-child case reparents it.
    TContenedorDePrueba propio;
    if (!c.primero) Hijo(tiTitulo);
    const TItem item = Hijo(tiNavegadorABM, {{P::Tabla, "ndsDatos"}, {P::Campo, "Nombre"}});
    plxVerificandoRequeridos = c.verificando;
    const TplxControlCreado creado = plxCrearControlItem(vista, item, &propio, {});
    // The flag is cleared right after creation, so only the factory call sees it.
    plxVerificandoRequeridos = false;
    auto* navegador = dynamic_cast<TPanelNavegador*>(creado.Control);
    ASSERT_NE(navegador, nullptr);
    EXPECT_EQ(navegador->parentWidget(), &propio);
    EXPECT_EQ(navegador->Item(), item);
    EXPECT_EQ(navegador->DataSource(), c.conFuente ? &fuente : nullptr);
    EXPECT_NE(navegador->Lista(), nullptr) << "its controls are built";
    EXPECT_EQ(propio.parentWidget() == vista.GetScrollHost(), c.alAnfitrion);
    // The container is detached before it goes out of scope, so it leaves the scroll host.
    propio.setParent(nullptr);
  }
}

// ---- the keyboard's focus

// Tabs from the anchor, as a user does, until the focus is in the control; false when it never
// comes.
bool AlcanzarConTab(QWidget& ancla, const QWidget& control) {
  // The anchor gets the focus, then Tab is pressed up to 20 times. The focus counts as reached
  // when it lands on the control or on one of its children, as inside the navigator.
  ancla.setFocus();
  for (int i = 0; i < 20; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const QWidget* foco = QApplication::focusWidget();
    if (foco && (foco == &control || control.isAncestorOf(foco))) return true;
  }
  return false;
}

// The share of the pixels along the picture's edge, two pixels deep, that differ between two
// pictures of the same control.
double BordeDistinto(const QImage& a, const QImage& b) {
  // Only the two-pixel ring along the edge is counted and the inner pixels are skipped; an empty
  // picture gives 0.
  int distintos = 0, total = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (x >= 2 && y >= 2 && x < a.width() - 2 && y < a.height() - 2) continue;
      ++total;
      distintos += a.pixel(x, y) != b.pixel(x, y);
    }
  return total ? double(distintos) / total : 0;
}

// Every control the keyboard reaches shows at a glance that it has the focus: its edge looks
// different than without it, whatever the style draws (a caret alone, or a style's mark around a
// check box's caption, tells too little): an edit with or without its frame, a memo, the lists, a
// date, check boxes without a caption, an option group, a grid, a button, a selection box, the
// navigator's controls and a side-bar button.
TEST_F(Fabricas, CadaControlSeVeDistintoConElFocoDelTeclado) {
  // nombre is the common binding for the text boxes; con appends extra properties to a copy of a
  // base list.
  const Propiedades nombre{{P::Tabla, "ndsDatos"}, {P::Campo, "Nombre"}, {P::Ancho, 150}};
  const auto con = [](Propiedades base, const Propiedades& mas) {
    base.insert(base.end(), mas.begin(), mas.end());
    return base;
  };
  struct Caso {
    const char* nombre;
    int tipo;
    Propiedades propiedades;
  };
  const Caso casos[] = {
      {"cuadro", tiCuadro, nombre},
      {"cuadro de borde plano", tiCuadro, con(nombre, {{P::BordePlano, true}})},
      {"cuadro numerico", tiCuadro, {{P::Tabla, "ndsDatos"}, {P::Campo, "Cantidad"}}},
      {"memo", tiCuadro, con(nombre, {{P::Alto, 40}})},
      {"cuadro seleccion", tiCuadroSeleccion, nombre},
      {"lista", tiLista, con(nombre, {{P::Items, Lista({"Ana", "Eva"})}})},
      {"fecha", tiLista, {{P::Tabla, "ndsDatos"}, {P::Campo, "Fecha"}, {P::Ancho, 100}}},
      {"lista clave",
       tiListaClave,
       {{P::Tabla, "ndsDatos"},
        {P::Campo, "Clave"},
        {P::TablaLookup, "ndsLista"},
        {P::CampoLookup, "Descripcion"},
        {P::CampoClave, "id"},
        {P::Ancho, 150}}},
      {"casilla", tiCasilla, {{P::Tabla, "ndsDatos"}, {P::Campo, "Activo"}, {P::Ancho, 20}}},
      {"casilla de borde plano",
       tiCasilla,
       {{P::Tabla, "ndsDatos"}, {P::Campo, "Activo"}, {P::Ancho, 20}, {P::BordePlano, true}}},
      {"opciones",
       tiOpciones,
       {{P::Tabla, "ndsDatos"},
        {P::Campo, "Cantidad"},
        {P::Items, Lista({"uno", "dos"})},
        {P::Valores, Lista({"1", "2"})},
        {P::Ancho, 150},
        {P::Alto, 20}}},
      {"grilla",
       tiGrilla,
       {{P::Tabla, "ndsDatos"},
        {P::Campos, Lista({"Nombre"})},
        {P::Titulos, Lista({"Nombre"})},
        {P::Medidas, Lista({"80"})},
        {P::Ancho, 150},
        {P::Alto, 40}}},
      {"boton", tiBoton, {{P::Titulo, "Aceptar"}, {P::Ancho, 80}}},
  };
  // The container is shown and made active, so focus changes and grabs reflect real keyboard
  // focus.
  contenedor.resize(320, 120);
  contenedor.show();
  contenedor.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&contenedor));
  // Grabs the control without focus, tabs into it from the anchor, and requires more than half of
  // the edge ring to change.
  const auto comparar = [&](const char* caso, QWidget& ancla, QWidget& control) {
    SCOPED_TRACE(caso);
    ancla.setFocus();
    QApplication::processEvents();
    const QImage sinFoco = control.grab().toImage();
    ASSERT_TRUE(AlcanzarConTab(ancla, control));
    QApplication::processEvents();
    EXPECT_GT(BordeDistinto(control.grab().toImage(), sinFoco), 0.5);
  };
  for (const Caso& c : casos) {
    // A fresh anchor edit is placed in the corner for each case. Deleting the control and the
    // anchor afterwards keeps the tab chain short for the next case.
    auto* ancla = new QLineEdit(&contenedor);
    ancla->setGeometry(280, 90, 30, 20);
    ancla->show();
    QWidget* control = Crear(Hijo(c.tipo, c.propiedades)).Control;
    ASSERT_NE(control, nullptr) << c.nombre;
    comparar(c.nombre, *ancla, *control);
    delete control;
    delete ancla;
  }

  auto* ancla = new QLineEdit(&contenedor);
  ancla->setGeometry(280, 90, 30, 20);
  ancla->show();
  // A title goes first, so the navigator is not the first child and stays in the container.
  Hijo(tiTitulo);
  auto* navegador = CrearComo<TPanelNavegador>(
      Hijo(tiNavegadorABM, {{P::Tabla, "ndsDatos"}, {P::Campo, "Nombre"}, {P::MostrarABM, true}}));
  ASSERT_NE(navegador, nullptr);
  // Adds a second record and leaves the cursor on the first; Refrescar updates the navigator after
  // the data change.
  datos.Append();
  datos.FieldByName("Nombre")->SetAsString("Eva");
  datos.Post();
  datos.First();
  navegador->Refrescar();
  // The navigator's new-record button, its list and its next button are each checked in turn.
  for (QWidget* control : std::initializer_list<QWidget*>{
           navegador->BotonNueva(), navegador->Lista(), navegador->BotonSiguiente()})
    comparar("navegador", *ancla, *control);

  // A side-bar button built directly, outside the factory.
  auto* lateral = new TBotonLateral(&contenedor);
  lateral->setText(QStringLiteral("Hoja"));
  lateral->setGeometry(0, 60, 100, 50);
  lateral->show();
  comparar("boton lateral", *ancla, *lateral);
}

// ---- buttons' pictures

TEST_F(Fabricas, LosBotonesConImagenLlevanLaDeSuTipo) {
  auto imagen = [](const QIcon& icono) { return icono.pixmap(16, 16).toImage(); };
  // Entry i is the glyph name for BotonTipo i; type 0 has no glyph.
  const char* const nombres[] = {"", "AGREGAR", "MODIFICAR", "ELIMINAR", "AYUDARAPIDA"};
  for (int tipo = 0; tipo <= 4; ++tipo) {
    SCOPED_TRACE(tipo);
    auto* con =
        CrearComo<QPushButton>(Hijo(tiBoton, {{P::BotonTipo, tipo}, {P::MostrarImagen, true}}));
    auto* sin =
        CrearComo<QPushButton>(Hijo(tiBoton, {{P::BotonTipo, tipo}, {P::MostrarImagen, false}}));
    EXPECT_TRUE(sin->icon().isNull());
    if (tipo == 0)
      EXPECT_TRUE(con->icon().isNull());
    else
      EXPECT_EQ(imagen(con->icon()), imagen(plxGlifo(nombres[tipo])));
  }
}

// ---- separators

TEST_F(Fabricas, ElSeparadorEsUnaLineaDeSuColor) {
  // A separator is a horizontal line of the given height, drawn in 0x00C56A31, that is
  // QColor(0x31, 0x6A, 0xC5).
  auto* separador = CrearComo<QFrame>(Hijo(tiSeparador, {{P::Alto, 6}, {P::Alineacion, 1}}));
  ASSERT_NE(separador, nullptr);
  EXPECT_EQ(separador->frameShape(), QFrame::HLine);
  EXPECT_EQ(separador->height(), 6);
  EXPECT_EQ(separador->palette().color(QPalette::WindowText), plxColor(0x00C56A31));
}

// ---- frames of container items

class MarcoDePrueba : public QFrame, public IplxMarcoDatos {
 public:
  // A 150×60 frame that records the data source the factory hands it.
  explicit MarcoDePrueba(QWidget* padre) : QFrame(padre) { resize(150, 60); }
  void SetDataSource(TDataSource* f) override { fuente = f; }
  TDataSource* fuente = nullptr;
};

class Marcos : public Fabricas {
 protected:
  void SetUp() override {
    Fabricas::SetUp();
    // Registered as TMarcoPrueba, yet the tests ask for "marcoprueba" and "MarcoPrueba", so the
    // lookup finds it regardless of case and without the leading T.
    plxRegistrarMarco("TMarcoPrueba", [](QWidget* padre) { return new MarcoDePrueba(padre); });
    // Replaces the message box with a recorder that logs title|text|flags and returns IDOK. The
    // previous presenter is kept so TearDown can restore it.
    anterior = qv::qvFijarPresentadorMensajes(
        [this](const QString& texto, const QString& titulo, int banderas) {
          mensajes << QStringLiteral("%1|%2|%3").arg(titulo, texto).arg(banderas);
          return qv::IDOK;
        });
  }
  void TearDown() override {
    qv::qvFijarPresentadorMensajes(anterior);
    // Unregisters the frame so later tests do not see it, then runs the base teardown last.
    plxQuitarMarco("TMarcoPrueba");
    Fabricas::TearDown();
  }
  qv::PresentadorMensajes anterior;
  QStringList mensajes;
};

TEST_F(Marcos, ElPrimerContenedorVaAlAnfitrionConSuFuente) {
  // The first child container goes to the scroll host, bound to ndsDatos, and is recorded in
  // vista.marcos under its ID 12 and placed at the origin. The given rectangle comes back
  // unchanged.
  const TItem item = Hijo(tiContenedor, {{P::Frame, "marcoprueba"}, {P::Tabla, "ndsDatos"}});
  item->SetID(12);
  const TplxControlCreado creado = Crear(item, {3, 4, 5, 6});
  auto* marco = dynamic_cast<MarcoDePrueba*>(creado.Control);
  ASSERT_NE(marco, nullptr);
  EXPECT_EQ(marco->parentWidget(), vista.GetScrollHost());
  EXPECT_EQ(marco->fuente, &fuente);
  EXPECT_EQ(vista.marcos.value(12), marco);
  EXPECT_EQ(creado.Rectangulo, (TplxRectangulo{3, 4, 5, 6})) << "the rectangle passes on";
  EXPECT_EQ(marco->geometry().topLeft(), QPoint(0, 0));
  EXPECT_TRUE(mensajes.isEmpty());
}

TEST_F(Marcos, UnContenedorPosteriorQuedaEnSuContenedor) {
  // After a title, the container is placed in its parent like any control: x 1 for the frame, y 10
  // + 2 + 1 = 13.
  Hijo(tiTitulo);
  const TItem item = Hijo(tiContenedor, {{P::Frame, "MarcoPrueba"},
                                         {P::Alineacion, 1},
                                         {P::Ancho, 150},
                                         {P::Alto, 60},
                                         {P::Margen, 2}});
  const TplxControlCreado creado = Crear(item, {0, 10, 0, 0});
  ASSERT_NE(creado.Control, nullptr);
  EXPECT_EQ(creado.Control->parentWidget(), &contenedor);
  EXPECT_EQ(creado.Control->geometry(), QRect(1, 13, 150, 60));
  EXPECT_FALSE(creado.Marcador);
}

TEST_F(Marcos, SinMarcoElContenedorEsMarcadorOAvisa) {
  struct Caso {
    const char* nombre;
    bool primero;
    const char* frame;
    bool verificando;
    bool marcador, colocado, aviso;
  };
  // An unregistered frame on the first child warns and yields neither a marker nor a placement.
  // Later in the group, with no frame name, or while verifying requirements, it becomes a placed
  // marker with no warning; the rectangle passes through in every case.
  const Caso casos[] = {
      {"no registrado al principio", true, "Ninguno", false, false, false, true},
      {"no registrado despues", false, "Ninguno", false, true, true, false},
      {"sin frame al principio", true, "", false, true, true, false},
      {"verificando requeridos", true, "MarcoPrueba", true, true, true, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    grupo->Limpiar(false);
    mensajes.clear();
    if (!c.primero) Hijo(tiTitulo);
    plxVerificandoRequeridos = c.verificando;
    const TplxControlCreado creado = Crear(Hijo(tiContenedor, {{P::Frame, c.frame}}), {1, 2, 3, 4});
    plxVerificandoRequeridos = false;
    EXPECT_EQ(creado.Control, nullptr);
    EXPECT_EQ(creado.Marcador, c.marcador);
    EXPECT_EQ(creado.Colocado, c.colocado);
    EXPECT_EQ(creado.Rectangulo, (TplxRectangulo{1, 2, 3, 4}));
    // The warning is an error box with an OK button and the error icon, so its flags are MB_OK |
    // MB_ICONERROR.
    EXPECT_EQ(mensajes,
              c.aviso
                  ? QStringList{QStringLiteral(
                                    "Error|No se pudo cargar un contenedor asociado a este "
                                    "formulario. Si "
                                    "el problema persiste, contáctese con el administrador para "
                                    "solucionar el problema.|%1")
                                    .arg(qv::MB_OK | qv::MB_ICONERROR)}
                  : QStringList());
  }
}

}  // namespace
