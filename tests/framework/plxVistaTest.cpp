#include "framework/plxVista.h"

#include "core/qvAplicacion.h"
#include "core/qvExcepciones.h"
#include "core/qvMensaje.h"
#include "framework/plxContenedores.h"
#include "framework/plxControl.h"
#include "framework/plxFabricas.h"
#include "framework/plxFunciones.h"
#include "framework/plxMedidas.h"
#include "framework/plxTexto.h"
#include "framework/plxPresentador.h"
#include "platform/db/DBCtrls.h"
#include "platform/db/DBErrors.h"
#include "platform/db/DBGrids.h"
#include "plxPruebaDatos.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>
#include <memory>

using namespace plx;

namespace {

const QString kFicha = FORMALIA_FIXTURES "/plx/Vista.plx";
enum { kDistribucion, kOculto, kSiempre, kFalla, kMarco };

// Answers every message box, writing down its text.
class Respuestas {
 public:
  explicit Respuestas(int respuesta = qv::IDYES) {
    anterior_ = qv::qvFijarPresentadorMensajes(
        [this, respuesta](const QString& texto, const QString& titulo, int) {
          textos << texto;
          titulos << titulo;
          return respuesta;
        });
  }
  ~Respuestas() { qv::qvFijarPresentadorMensajes(anterior_); }
  QStringList textos;
  QStringList titulos;

 private:
  qv::PresentadorMensajes anterior_;
};

// A live view on a shown host, with its presenter over in-memory data sets: "ndsPersonas"
// (id, Valor) with one row and "ndsOpciones" for selections.
class Vista : public ::testing::Test {
 protected:
  Vista()
      : anfitrion(std::make_unique<QWidget>()),
        vista(anfitrion.get()),
        presentador(std::make_shared<TItemPuntoCompuesto>(), &vista) {
    anfitrion->resize(640, 480);
    anfitrion->show();
    personas = datos.Fuente("Personas");
    opciones = datos.Fuente("Opciones");
    TModulosDePrueba::Consulta(opciones)->filas = {{7, "siete"}};
    presentador.GetModulos() = datos.modulos;
    presentador.AlProgreso = [this](int posicion) { progreso << posicion; };
    presentador.AlEstadoCarga = [this](TplxPuntoInformacion, TplxAbrirOperacion etapa) {
      etapas << etapa;
    };
    vista.Eventos().AlControlEvento = [this](QObject* control,
                                             const TplxControlEventoInformacion& informacion) {
      eventos6.push_back({control, informacion});
      diario() << "evento 6";
    };
  }

  QStringList& diario() { return datos.diario; }

  // Reads the fixture and shows one of its points.
  void Mostrar(int punto) {
    presentador.Abrir(kFicha);
    presentador.Analizar();
    presentador.CargarTablas();
    presentador.SeleccionarPunto(punto, -1);
  }

  TPanelContenedor* Contenedor(int evento) const { return vista.GetContenedor(evento); }

  // A container made by hand for the item, holding the controls, each of which shows its item.
  QWidget* Manual(const TItem& item, const QList<std::pair<QWidget*, TItem>>& controles) {
    auto* contenedor = new QWidget(vista.GetPanelCompuesto());
    plxAsignarDatosControl(contenedor).Item = item;
    for (const auto& [control, suyo] : controles) {
      control->setParent(contenedor);
      plxAsignarDatosControl(control).Item = suyo;
    }
    vista.AgregarContenedor(item->GetID(), contenedor);
    return contenedor;
  }

  static TItem Item(int tipo, int evento) {
    TItem item = plxCrearItem(tipo);
    item->Escribir(Propiedad::EventoID, evento);
    return item;
  }

  TDBEdit* Edit(TDataSource* fuente, const QString& campo = "Valor") {
    auto* edit = new TDBEdit;
    edit->SetDataSource(fuente);
    edit->SetDataField(campo);
    return edit;
  }

  static TDataSet& Datos(TDataSource* fuente) { return *fuente->DataSet(); }

  struct Evento {
    QObject* control;
    TplxControlEventoInformacion informacion;
  };

  TModulosDePrueba datos;
  TDataSource* personas;
  TDataSource* opciones;
  std::unique_ptr<QWidget> anfitrion;
  TVistaFormulario vista;
  TComponentePresentadorMVP presentador;
  QList<int> progreso;
  QList<TplxAbrirOperacion> etapas;
  std::vector<Evento> eventos6;
};

QRect Marco(const QWidget* control) {
  return control->geometry();
}

}  // namespace

// ---- Surfaces ---------------------------------------------------------------------------------

TEST_F(Vista, ArmaSusPanelesSobreElAnfitrion) {
  QWidget* panel = vista.GetPanelFinal();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->objectName(), "PanelFinal");
  EXPECT_EQ(vista.GetPariente(), anfitrion.get());
  EXPECT_EQ(vista.GetScrollHost()->objectName(), "frmVistaPLX");
  EXPECT_EQ(vista.GetPanelCompuesto()->objectName(), "pnlCompuesto");
  EXPECT_TRUE(vista.GetScrollHost()->isAncestorOf(vista.GetPanelCompuesto()));
}

// Two views on one host share the panels; views on different hosts of one form never do, and each
// panel belongs to its host.
TEST_F(Vista, LasVistasDeOtrosAnfitrionesNoCompartenPaneles) {
  QWidget formulario;
  auto* primero = new QWidget(&formulario);
  auto* segundo = new QWidget(&formulario);
  auto a = std::make_unique<TVistaFormulario>(primero);
  TVistaFormulario b(segundo);
  auto c = std::make_unique<TVistaFormulario>(primero);
  EXPECT_NE(a->GetPanelFinal(), b.GetPanelFinal());
  EXPECT_NE(a->GetPanelCompuesto(), b.GetPanelCompuesto());
  EXPECT_EQ(a->GetPanelFinal()->parentWidget(), primero);
  EXPECT_EQ(b.GetPanelFinal()->parentWidget(), segundo);
  EXPECT_EQ(c->GetPanelCompuesto(), a->GetPanelCompuesto());
  // The view that made the panels frees its scroll host; the one that shares them goes on safely.
  a.reset();
  EXPECT_EQ(c->GetPanelCompuesto(), nullptr);
  EXPECT_FALSE(c->Ocupada());
  c->Habilitar(false);
  c->Actualizar(nullptr, 0);
  c.reset();
  EXPECT_NE(b.GetPanelCompuesto(), nullptr);
}

// The outer panel moves to another host; a view without a host builds nothing.
TEST_F(Vista, SetParienteMudaElPanelFinal) {
  QWidget otro;
  vista.SetPariente(&otro);
  EXPECT_EQ(vista.GetPariente(), &otro);
  EXPECT_EQ(vista.GetPanelFinal()->parentWidget(), &otro);
  vista.SetPariente(nullptr);
  Mostrar(kDistribucion);
  EXPECT_TRUE(vista.GetContenedores().isEmpty());
  EXPECT_TRUE(progreso.isEmpty() || !progreso.contains(-1));
}

// Habilitar switches every control but the record navigators' and remembers the state.
TEST_F(Vista, HabilitarTocaTodoMenosLosNavegadores) {
  const TItem cuadro = Item(tiCuadro, 1);
  const TItem navegador = Item(tiNavegadorABM, 2);
  auto* edit = new TDBEdit;
  auto* mover = new QPushButton("Siguiente");
  Manual(cuadro, {{edit, cuadro}});
  Manual(navegador, {{mover, navegador}});
  vista.Habilitar(false);
  EXPECT_FALSE(edit->isEnabled());
  EXPECT_TRUE(mover->isEnabled());
  EXPECT_TRUE(vista.GetDeshabilitada());
  vista.Habilitar(true);
  EXPECT_TRUE(edit->isEnabled());
  EXPECT_FALSE(vista.GetDeshabilitada());
}

// Enabling the view again leaves each action's targets as its control's value asks: a check box
// whose action disables 12 while unchecked keeps 12 off, and on once checked.
TEST_F(Vista, HabilitarDejaLosDestinosDeLasAccionesComoPideSuValor) {
  Respuestas respuestas;
  const TItem marca = Item(tiCasilla, 1);
  marca->Escribir(Propiedad::Acciones, QStringList{"  0|12"});
  auto* contenedor = new TPanelContenedor(&vista, vista.GetPanelCompuesto());
  contenedor->ArmarAyuda(marca);
  auto* casilla = new QCheckBox(contenedor);
  plxAsignarDatosControl(casilla).Item = marca;
  vista.AgregarContenedor(marca->GetID(), contenedor);
  const TItem cuadro = Item(tiCuadro, 12);
  auto* edit = new TDBEdit;
  Manual(cuadro, {{edit, cuadro}});
  contenedor->EnlazarEventos(true, true);
  for (const bool marcada : {false, true}) {
    SCOPED_TRACE(marcada);
    if (marcada) casilla->click();
    ASSERT_EQ(edit->isEnabled(), marcada);
    vista.Habilitar(false);
    vista.Habilitar(true);
    EXPECT_TRUE(casilla->isEnabled());
    EXPECT_EQ(edit->isEnabled(), marcada);
  }
}

// ---- Layout through the presenter ----------------------------------------------------------

// Rows start at the left margin, items to the right start at the previous one's top and right
// edge, and the next row starts below the tallest container of the row.
TEST_F(Vista, DistribuyeFilasALaDerechaYDebajo) {
  Mostrar(kDistribucion);
  const TPanelContenedor* titulo = Contenedor(300);
  const TPanelContenedor* cuadro = Contenedor(45);
  const TPanelContenedor* grilla = Contenedor(46);
  const TPanelContenedor* anclado = Contenedor(47);
  ASSERT_TRUE(titulo && cuadro && grilla && anclado);
  EXPECT_EQ(titulo->pos(), QPoint(4, 4));
  EXPECT_EQ(cuadro->pos(), QPoint(Marco(titulo).right() + 2, 4));
  EXPECT_EQ(grilla->pos(), QPoint(Marco(cuadro).right() + 2, 4));
  EXPECT_GT(grilla->height(), cuadro->height());
  EXPECT_EQ(anclado->pos(), QPoint(4, Marco(grilla).bottom() + 1));
  EXPECT_EQ(grilla->parentWidget(), anclado->parentWidget());
  EXPECT_TRUE(vista.GetPanelCompuesto()->isAncestorOf(grilla));
  EXPECT_EQ(vista.GetExtensionX(), Marco(anclado).right() + 2);
  EXPECT_EQ(vista.CantidadItems(), 7);
  EXPECT_FALSE(vista.Ocupada());
  EXPECT_EQ(progreso.front(), 0);
  EXPECT_EQ(progreso.back(), -1);
  EXPECT_EQ(etapas.back(), fcoFinalizar);
}

// Sizes and margins at the edge of what a file can write lay out within the range that widgets
// take, however many items pile up to the right or below.
TEST_F(Vista, LasMedidasDesbordadasQuedanDentroDelRango) {
  QStringList lineas{QString::fromUtf16(plx::kDeclaracion), R"(<Ficha Nombre="D">)",
                     R"(<Punto Nombre="1" Visible="1">)"};
  for (int i = 0; i < 300; ++i)
    lineas << QStringLiteral(R"(<Item Nombre="T%1" Tipo="0" Alineacion="%2" Ancho="2147483647" )"
                             R"(Alto="2147483647" Margen="2147483647" EventoID="%1" Titulo="x">)")
                  .arg(i + 1)
                  .arg(i < 150 ? 0 : 1)
           << "</Item>";
  lineas << "</Punto>" << "</Ficha>";
  QTemporaryDir carpeta;
  QFile archivo(carpeta.filePath("Desborde.plx"));
  ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
  archivo.write(plxEscribirLineas(lineas));
  archivo.close();
  presentador.Abrir(archivo.fileName());
  presentador.Analizar();
  presentador.SeleccionarPunto(0, -1);
  const QList<TPanelContenedor*> contenedores = vista.GetContenedores();
  ASSERT_EQ(contenedores.size(), 300);
  const QRect rango(0, 0, plxMedidaMaxima + 1, plxMedidaMaxima + 1);
  for (const TPanelContenedor* contenedor : contenedores)
    EXPECT_TRUE(rango.contains(contenedor->pos())) << contenedor->x() << ", " << contenedor->y();
  EXPECT_EQ(contenedores.back()->y(), plxMedidaMaxima);
}

// A title composite shows its title and its editor in one container, the editor to the right.
TEST_F(Vista, UnCompuestoConTituloVaEnUnContenedor) {
  Mostrar(kDistribucion);
  const TPanelContenedor* compuesto = Contenedor(48);
  ASSERT_NE(compuesto, nullptr);
  const auto* titulo = compuesto->findChild<QLabel*>();
  const auto* editor = compuesto->findChild<TDBEdit*>();
  ASSERT_TRUE(titulo && editor);
  EXPECT_EQ(titulo->text(), "Apellido");
  EXPECT_GE(editor->x(), titulo->geometry().right());
}

// The add button of an ABM grid whose add action is off is not shown, and the next one takes its
// place to the right of the grid.
TEST_F(Vista, LaGrillaABMOmiteLosBotonesApagados) {
  Mostrar(kDistribucion);
  const TPanelContenedor* abm = Contenedor(49);
  ASSERT_NE(abm, nullptr);
  QStringList textos;
  for (const auto* boton : abm->findChildren<QPushButton*>()) textos << boton->text();
  EXPECT_EQ(textos, (QStringList{"&Modificar", "&Eliminar"}));
  const auto* grilla = abm->findChild<TDBGrid*>();
  const auto* modificar = abm->findChildren<QPushButton*>().front();
  ASSERT_NE(grilla, nullptr);
  EXPECT_GT(modificar->x(), grilla->x() + grilla->width() - 1);
  const auto* grupo = dynamic_cast<TItemPuntoCompuesto*>(abm->GetItem().get());
  EXPECT_EQ(grupo->GetItem(1)->Texto(Propiedad::Titulo), "OCULTAR");
}

// Enlarged heights double a grid's and triple a tall text box's Alto in its container.
TEST_F(Vista, LasAlturasAmpliadasAgrandanGrillasYCuadrosAltos) {
  Mostrar(kDistribucion);
  const int grilla = Contenedor(46)->height();
  const int abm = Contenedor(49)->height();
  vista.SetAlturasAmpliadas(true);
  presentador.SeleccionarPunto(kDistribucion, -1);
  EXPECT_EQ(Contenedor(46)->height(), grilla + 60);
  EXPECT_EQ(Contenedor(49)->height(), abm + 100);
}

// The right-anchored container of the layout point ends short of the host's right edge by the
// left margin, and its text box short of the container's by one, through resizes of the host.
void ComprobarAnclado(QWidget& anfitrion, const TVistaFormulario& vista) {
  const QWidget* anclado = vista.GetContenedor(47);
  const QWidget* superficie = anclado->parentWidget();
  const auto* cuadro = anclado->findChild<TDBEdit*>();
  ASSERT_NE(cuadro, nullptr);
  auto* area = static_cast<QScrollArea*>(vista.GetPanelCompuesto());
  for (int ancho : {640, 800, 500}) {
    anfitrion.resize(ancho, 150);
    QApplication::processEvents();
    EXPECT_EQ(anclado->x() + anclado->width(), area->viewport()->width() - 4) << ancho;
    EXPECT_EQ(cuadro->x() + cuadro->width(), anclado->width() - 1) << ancho;
    EXPECT_EQ(superficie->width(), area->viewport()->width()) << ancho;
    // Following the visible width, it never widens the scroll range.
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << ancho;
  }
  EXPECT_TRUE(vista.GetAnclada());
}

TEST_F(Vista, ElContenedorAncladoSigueAlAnfitrion) {
  anfitrion->resize(640, 150);
  Mostrar(kDistribucion);
  ComprobarAnclado(*anfitrion, vista);
}

// A window lays its first sheet out before it shows: the surface has no width of its own yet, and
// the anchored container takes its place once the host shows.
TEST_F(Vista, ElContenedorAncladoDeUnaHojaArmadaOcultaTomaSuAnchoAlMostrarse) {
  anfitrion->hide();
  anfitrion->resize(640, 150);
  Mostrar(kDistribucion);
  anfitrion->show();
  ComprobarAnclado(*anfitrion, vista);
}

// A frame that is its point's first child goes on the scroll host, above the composite panel and
// as wide as the host; the items after it still get containers.
TEST_F(Vista, UnMarcoPrimeroVaArribaDelPanelCompuesto) {
  plxRegistrarMarco("TMarcoPrueba", [](QWidget* padre) {
    auto* marco = new QFrame(padre);
    marco->resize(100, 50);
    return marco;
  });
  Mostrar(kMarco);
  plxQuitarMarco("TMarcoPrueba");
  ASSERT_FALSE(vista.GetListaContenedores().empty());
  QWidget* marco = vista.GetListaContenedores().front().Control;
  ASSERT_NE(marco, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(marco->parentWidget(), vista.GetPanelCompuesto()->parentWidget());
  EXPECT_EQ(marco->y(), 0);
  EXPECT_GE(vista.GetPanelCompuesto()->y(), marco->height());
  EXPECT_EQ(marco->width(), vista.GetPanelCompuesto()->width());
  EXPECT_NE(Contenedor(86), nullptr);
  // The host's layout keeps it as wide through resizes.
  for (int ancho : {800, 500}) {
    anfitrion->resize(ancho, 480);
    QApplication::processEvents();
    EXPECT_EQ(marco->width(), vista.GetPanelCompuesto()->width()) << ancho;
  }
}

// GetContenedor gives the first container of an event number in layout order, none for a number
// that no shown item carries.
TEST_F(Vista, GetContenedorDaElPrimeroONinguno) {
  Mostrar(kDistribucion);
  EXPECT_EQ(vista.GetContenedor(999), nullptr);
  ASSERT_NE(vista.GetContenedor(45), nullptr);
  EXPECT_EQ(vista.GetContenedor(45)->GetItem()->Texto(Propiedad::Campo), "Valor");
  EXPECT_EQ(vista.GetContenedor(45)->GetItem()->Entero(Propiedad::Alto), 21);
}

// Hiding a container and lifting the later ones shrinks the scroll range: no gap is left.
TEST_F(Vista, OcultarUnContenedorYSubirLosSiguientesNoDejaHueco) {
  anfitrion->resize(640, 150);
  Mostrar(kDistribucion);
  QApplication::processEvents();
  auto* barra = static_cast<QScrollArea*>(vista.GetPanelCompuesto())->verticalScrollBar();
  const int rango = barra->maximum();
  ASSERT_GT(rango, 0);
  TPanelContenedor* oculto = Contenedor(48);
  const int alto = oculto->height();
  oculto->hide();
  for (TPanelContenedor* siguiente : {Contenedor(49), vista.GetContenedores().back()})
    siguiente->move(siguiente->x(), siguiente->y() - alto);
  QApplication::processEvents();
  EXPECT_EQ(barra->maximum(), rango - alto);
}

// On a hidden host the range follows, once the host is shown, both the layout and what changed
// while it was hidden.
TEST_F(Vista, ElRangoSigueLoHechoConElAnfitrionOculto) {
  anfitrion->hide();
  anfitrion->resize(640, 150);
  Mostrar(kDistribucion);
  auto* area = static_cast<QScrollArea*>(vista.GetPanelCompuesto());
  const auto fondo = [&] {
    int abajo = 0;
    for (const TPanelContenedor* contenedor : vista.GetContenedores())
      if (!contenedor->isHidden()) abajo = std::max(abajo, Marco(contenedor).bottom() + 1);
    return abajo - area->viewport()->height();
  };
  anfitrion->show();
  QApplication::processEvents();
  const int rango = area->verticalScrollBar()->maximum();
  ASSERT_GT(rango, 0);
  EXPECT_EQ(rango, fondo());

  anfitrion->hide();
  TPanelContenedor* oculto = Contenedor(48);
  const int alto = oculto->height();
  oculto->hide();
  for (TPanelContenedor* siguiente : {Contenedor(49), vista.GetContenedores().back()})
    siguiente->move(siguiente->x(), siguiente->y() - alto);
  anfitrion->show();
  QApplication::processEvents();
  EXPECT_EQ(area->verticalScrollBar()->maximum(), rango - alto);
  EXPECT_EQ(area->verticalScrollBar()->maximum(), fondo());
}

// A point whose items are all invisible gives no containers and only the ends of the progress.
TEST_F(Vista, UnPuntoInvisibleNoDaContenedores) {
  Mostrar(kOculto);
  EXPECT_TRUE(vista.GetContenedores().isEmpty());
  EXPECT_EQ(vista.CantidadItems(), 0);
  EXPECT_EQ(progreso.mid(progreso.lastIndexOf(0)), (QList<int>{0, -1}));
}

// A read-only change refreshes the controls in place: the same containers, now read-only; the
// same value again changes nothing.
TEST_F(Vista, SoloLecturaRefrescaSinContenedoresNuevos) {
  Mostrar(kDistribucion);
  const QList<TPanelContenedor*> antes = vista.GetContenedores();
  auto* edit = Contenedor(47)->findChild<TDBEdit*>();
  ASSERT_NE(edit, nullptr);
  EXPECT_FALSE(edit->ReadOnly());
  progreso.clear();
  vista.SetSoloLectura(true);
  EXPECT_EQ(vista.GetContenedores(), antes);
  EXPECT_TRUE(Contenedor(47)->findChild<TDBEdit*>()->ReadOnly());
  EXPECT_EQ(vista.CantidadItems(), 7);
  progreso.clear();
  vista.SetSoloLectura(true);
  EXPECT_TRUE(progreso.isEmpty());
}

// Applying the template refreshes the controls in place, keeping the containers and the items.
TEST_F(Vista, LaPlantillaRefrescaSinReconstruir) {
  Mostrar(kDistribucion);
  const QList<TPanelContenedor*> antes = vista.GetContenedores();
  const QPoint posicion = Contenedor(49)->pos();
  for (int modo : {1, 3}) {
    presentador.AplicarPlantilla(modo);
    EXPECT_EQ(vista.GetContenedores(), antes) << modo;
    EXPECT_EQ(vista.CantidadItems(), 7) << modo;
    EXPECT_EQ(Contenedor(49)->pos(), posicion) << modo;
    EXPECT_FALSE(vista.Ocupada());
  }
}

// The items of an always-active point stay editable in a read-only view.
TEST_F(Vista, UnPuntoSiempreActivadoSigueEditable) {
  vista.SetSoloLectura(true);
  Mostrar(kSiempre);
  ASSERT_NE(Contenedor(70), nullptr);
  EXPECT_FALSE(Contenedor(70)->findChild<TDBEdit*>()->ReadOnly());
}

// A mode-2 refresh hooks the controls that became editable: typing then reaches the container.
TEST_F(Vista, ElRefrescoDeSoloLecturaEnlazaLosControlesEditables) {
  vista.SetSoloLectura(true);
  Mostrar(kDistribucion);
  int cambios = 0;
  vista.Eventos().AlCambiar = [&cambios](QObject*) { ++cambios; };
  vista.SetSoloLectura(false);
  auto* edit = Contenedor(47)->findChild<TDBEdit*>();
  edit->setFocus();
  QTest::keyClicks(edit, "ab");
  EXPECT_GT(cambios, 0);
}

// A rebuild that fails on the way still ends: not busy, the panel shown, the progress and the
// load stage finished. Called directly it passes the failure on; run by the model's notice it
// hands it to the program's handler.
TEST_F(Vista, UnaReconstruccionFallidaTerminaIgual) {
  presentador.Abrir(kFicha);
  presentador.Analizar();
  presentador.CargarTablas();
  std::vector<std::exception_ptr> fallas;
  const auto anterior = qv::qvFijarManejadorExcepciones(
      [&fallas](std::exception_ptr falla) { fallas.push_back(falla); });
  presentador.SeleccionarPunto(kFalla, -1);
  qv::qvFijarManejadorExcepciones(anterior);
  ASSERT_EQ(fallas.size(), 1u);
  EXPECT_THROW(std::rethrow_exception(fallas[0]), EConvertError);
  const auto terminada = [this] {
    EXPECT_FALSE(vista.Ocupada());
    EXPECT_TRUE(vista.GetPanelCompuesto()->isVisible());
    ASSERT_FALSE(progreso.isEmpty());
    EXPECT_EQ(progreso.back(), -1);
    EXPECT_EQ(etapas.back(), fcoFinalizar);
  };
  terminada();
  progreso.clear();
  etapas.clear();
  EXPECT_THROW(vista.Actualizar(presentador.GetModelo().get(), 0), EConvertError);
  terminada();
}

// EnlazarEventos hooks or unhooks the data handlers of every container.
TEST_F(Vista, EnlazarEventosSoloTocaLosDeDatos) {
  Mostrar(kDistribucion);
  vista.EnlazarEventos(false);
  for (const TPanelContenedor* contenedor : vista.GetContenedores())
    EXPECT_FALSE(contenedor->GetEnlazado());
  vista.EnlazarEventos(true);
  EXPECT_TRUE(Contenedor(47)->GetEnlazado());
}

// ---- Enabling by event numbers -------------------------------------------------------------

TEST_F(Vista, HabilitarEventosPliegaLosNumeros) {
  Datos(personas).Open();
  struct Caso {
    int conjunto;
    std::vector<int> coinciden;
    std::vector<int> otros;
  };
  const Caso casos[] = {
      {45, {45, 300, 555, 810, 1065}, {46, 255, 510}},
      {255, {255, 510, 765}, {45, 300, 0}},
  };
  for (const Caso& caso : casos) {
    std::map<int, QWidget*> controles;
    vista.LiberarControles();
    for (const auto& lista : {caso.coinciden, caso.otros})
      for (int evento : lista) {
        TItem item = Item(tiCuadro, evento);
        controles[evento] = Edit(personas);
        Manual(item, {{controles[evento], item}});
      }
    EXPECT_TRUE(vista.HabilitarEventos({caso.conjunto}, false, false));
    for (int evento : caso.coinciden) EXPECT_FALSE(controles[evento]->isEnabled()) << evento;
    for (int evento : caso.otros) EXPECT_TRUE(controles[evento]->isEnabled()) << evento;
    vista.HabilitarEventos({caso.conjunto}, true, false);
    for (int evento : caso.coinciden) EXPECT_TRUE(controles[evento]->isEnabled()) << evento;
  }
}

// Disabling with clearing empties the matched edits and posts each data set once.
TEST_F(Vista, HabilitarEventosLimpiaYGrabaCadaTablaUnaVez) {
  TDataSource* otra = datos.Fuente("Otra");
  Datos(personas).Open();
  Datos(otra).Open();
  QMap<TDataSet*, int> grabados;
  for (TDataSet* dataSet : {&Datos(personas), &Datos(otra)})
    dataSet->AfterPost = [&grabados](TDataSet* d) { ++grabados[d]; };
  const TItem uno = Item(tiCuadro, 12);
  const TItem dos = Item(tiCuadro, 12);
  const TItem tres = Item(tiCuadro, 13);
  Manual(uno, {{Edit(personas), uno}});
  Manual(dos, {{Edit(personas, "id"), dos}});
  Manual(tres, {{Edit(otra), tres}});
  vista.HabilitarEventos({12, 13}, false, true);
  EXPECT_TRUE(Datos(personas).FieldByName("Valor")->IsNull());
  EXPECT_TRUE(Datos(personas).FieldByName("id")->IsNull());
  EXPECT_TRUE(Datos(otra).FieldByName("Valor")->IsNull());
  EXPECT_EQ(grabados.value(&Datos(personas)), 1);
  EXPECT_EQ(grabados.value(&Datos(otra)), 1);
  EXPECT_EQ(Datos(personas).State(), dsBrowse);
}

// A grid that an action empties loses its rows in one transaction; the detail of a master that is
// inserting is never emptied.
TEST_F(Vista, HabilitarEventosVaciaGrillasEnUnaTransaccion) {
  Datos(personas).Open();
  const TItem item = Item(tiGrilla, 20);
  auto* grilla = new TDBGrid;
  grilla->SetDataSource(personas);
  Manual(item, {{grilla, item}});
  diario().clear();
  vista.HabilitarEventos({20}, false, true);
  EXPECT_EQ(diario(), (QStringList{"start", "vaciar nxqPersonas 0", "commit"}));

  TDataSource* maestro = datos.Fuente("Maestro");
  Datos(maestro).Open();
  Datos(personas).SetMasterSource(maestro);
  Datos(maestro).Append();
  diario().clear();
  vista.HabilitarEventos({20}, false, true);
  EXPECT_TRUE(diario().isEmpty()) << diario().join(", ").toStdString();
  EXPECT_FALSE(grilla->isEnabled());
  Datos(maestro).Cancel();
}

// In a read-only view a button with a caption stays disabled whatever the actions enable.
TEST_F(Vista, EnSoloLecturaLosBotonesConTituloSiguenDeshabilitados) {
  vista.SetSoloLectura(true);
  const TItem item = Item(tiBoton, 30);
  auto* conTitulo = new QPushButton("&Agregar");
  auto* sinTitulo = new QPushButton;
  Manual(item, {{conTitulo, item}, {sinTitulo, item}});
  vista.HabilitarEventos({30}, true, false);
  EXPECT_FALSE(conTitulo->isEnabled());
  EXPECT_TRUE(sinTitulo->isEnabled());
}

// ---- Buttons ------------------------------------------------------------------------------

TEST_F(Vista, LosBotonesComunYDeAyudaLevantanElEvento6) {
  const TItem grupo = Item(tiTituloCuadro, 33);
  const TItem comun = Item(tiBoton, 0);
  const TItem ayuda = Item(tiBoton, 0);
  ayuda->Escribir(Propiedad::BotonTipo, 4);
  auto* boton = new QPushButton("Ir");
  auto* botonAyuda = new QPushButton;
  botonAyuda->setToolTip("Ayuda del punto");
  Manual(grupo, {{boton, comun}, {botonAyuda, ayuda}});
  vista.GetPanelCompuesto()->show();
  vista.PulsarBoton(boton);
  ASSERT_EQ(eventos6.size(), 1u);
  EXPECT_EQ(eventos6[0].control, boton);
  EXPECT_EQ(eventos6[0].informacion.Tipo, 13);
  EXPECT_EQ(eventos6[0].informacion.Accion, 0);
  EXPECT_EQ(eventos6[0].informacion.EventoID, 33);
  EXPECT_EQ(eventos6[0].informacion.Objeto, nullptr);

  vista.PulsarBoton(botonAyuda);
  EXPECT_EQ(eventos6.size(), 2u);
  EXPECT_EQ(GetControlActivo(), botonAyuda);
  EXPECT_EQ(QToolTip::text(), "Ayuda del punto");
  QToolTip::hideText();
}

// The buttons of an ABM grid: what dialog each opens and what event 6 carries.
class BotonesABM : public Vista {
 protected:
  BotonesABM() {
    presentador.GetTablas() = {personas};
    presentador.MostrarDetalle = [this](const TplxPedidoDetalle& pedido) {
      pedidos.push_back(pedido);
      diario() << "detalle";
    };
    grilla = plxCrearItem(tiGrillaABM);
    grilla->Escribir(Propiedad::EventoID, 40);
    grilla->Escribir(Propiedad::CampoABM, "idPersona");
    grilla->Escribir(Propiedad::Transaccion, true);
    grilla->Escribir(Propiedad::TablaABM, QStringList{"ndsPersonas", "ndsMaestro"});
    const auto* compuesto = static_cast<TItemPuntoCompuesto*>(grilla.get());
    QList<std::pair<QWidget*, TItem>> controles;
    for (int i = 1; i <= 3; ++i) {
      botones[i] = new QPushButton(compuesto->GetItem(i)->Texto(Propiedad::Titulo));
      controles.append({botones[i], compuesto->GetItem(i)});
    }
    Manual(grilla, controles);
    for (int i = 1; i <= 3; ++i) plxAsignarDatosControl(botones[i]).Punto = 5;
    Datos(personas).Open();
  }

  TItem grilla;
  QPushButton* botones[4] = {};
  std::vector<TplxPedidoDetalle> pedidos;
};

TEST_F(BotonesABM, AgregarYModificarAbrenElDialogo) {
  vista.PulsarBoton(botones[1]);
  vista.PulsarBoton(botones[2]);
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0].Punto, 5);
  EXPECT_EQ(pedidos[0].Tablas, (QStringList{"ndsPersonas", "ndsMaestro"}));
  EXPECT_EQ(pedidos[0].CampoClave, "idPersona");
  EXPECT_TRUE(pedidos[0].Nuevo && pedidos[0].Editable && pedidos[0].Transaccion);
  EXPECT_FALSE(pedidos[1].Nuevo);
  EXPECT_TRUE(pedidos[1].Editable);
  ASSERT_EQ(eventos6.size(), 2u);
  EXPECT_EQ(eventos6[0].informacion.Objeto, nullptr);
  EXPECT_EQ(eventos6[1].informacion.Objeto, personas);
  EXPECT_EQ(eventos6[1].informacion.EventoID, 40);
  EXPECT_EQ(GetControlActivo(), botones[2]);
}

// Over an empty data set the modify button opens no dialog but still raises event 6.
TEST_F(BotonesABM, ModificarSinRegistrosSoloLevantaElEvento) {
  Datos(personas).Close();
  TModulosDePrueba::Consulta(personas)->filas.clear();
  Datos(personas).Open();
  vista.PulsarBoton(botones[2]);
  EXPECT_TRUE(pedidos.empty());
  ASSERT_EQ(eventos6.size(), 1u);
  EXPECT_EQ(eventos6[0].informacion.Objeto, personas);
}

// The delete button raises event 6 before its question; Yes deletes, No keeps the record.
TEST_F(BotonesABM, EliminarAvisaAntesDePreguntar) {
  for (int respuesta : {qv::IDNO, qv::IDYES}) {
    diario().clear();
    const auto previo = qv::qvFijarPresentadorMensajes(
        [this, respuesta](const QString& texto, const QString& titulo, int banderas) {
          diario() << "pregunta";
          EXPECT_EQ(texto, "¿Está seguro que desea eliminar el registro seleccionado?");
          EXPECT_EQ(titulo, "Confirmación");
          EXPECT_EQ(banderas, qv::MB_YESNO | qv::MB_ICONQUESTION);
          return respuesta;
        });
    vista.PulsarBoton(botones[3]);
    qv::qvFijarPresentadorMensajes(previo);
    EXPECT_EQ(diario(), (QStringList{"evento 6", "pregunta"}));
    EXPECT_EQ(Datos(personas).IsEmpty(), respuesta == qv::IDYES);
  }
}

// Outside an ABM grid a delete button asks first; Yes raises event 6 and deletes the current
// record, and over an empty data set deletes nothing.
TEST_F(Vista, EliminarFueraDeUnaGrillaPreguntaPrimero) {
  presentador.GetTablas() = {personas};
  Datos(personas).Open();
  const TItem item = Item(tiBoton, 41);
  item->Escribir(Propiedad::BotonTipo, 3);
  item->Escribir(Propiedad::TablaABM, QStringList{"ndsPersonas"});
  auto* boton = new QPushButton("&Eliminar");
  Manual(item, {{boton, item}});
  {
    Respuestas no(qv::IDNO);
    vista.PulsarBoton(boton);
    EXPECT_EQ(no.textos.size(), 1);
    EXPECT_TRUE(eventos6.empty());
    EXPECT_FALSE(Datos(personas).IsEmpty());
  }
  Respuestas si(qv::IDYES);
  vista.PulsarBoton(boton);
  ASSERT_EQ(eventos6.size(), 1u);
  EXPECT_EQ(eventos6[0].informacion.Objeto, personas);
  EXPECT_TRUE(Datos(personas).IsEmpty());
  EXPECT_NO_THROW(vista.PulsarBoton(boton));
  EXPECT_EQ(eventos6.size(), 2u);
}

// ---- Selection box --------------------------------------------------------------------------

class CuadroSeleccion : public Vista {
 protected:
  CuadroSeleccion() {
    presentador.GetTablas() = {personas, opciones};
    item = Item(tiCuadroSeleccion, 90);
    item->Escribir(Propiedad::Tabla, "ndsPersonas");
    item->Escribir(Propiedad::Campo, "Valor");
    item->Escribir(Propiedad::CampoClave, "id");
    item->Escribir(Propiedad::TablaSeleccion, "ndsOpciones");
    item->Escribir(Propiedad::CampoSeleccion, "id");
    item->Escribir(Propiedad::CampoAsignar, "Valor");
    item->Escribir(Propiedad::Punto, 8);
    cuadro = new TDBButtonEdit;
    Manual(item, {{cuadro, item}});
    presentador.MostrarSeleccion = [this](TplxPedidoSeleccion& pedido) {
      pedidos.push_back(pedido);
      return aceptar;
    };
    vista.Eventos().AlDetalleIniciar = [this](TplxPuntoInformacion punto) {
      iniciados.push_back(punto);
    };
    Datos(personas).Open();
    Datos(opciones).Open();
  }

  TItem item;
  TDBButtonEdit* cuadro;
  bool aceptar = true;
  std::vector<TplxPedidoSeleccion> pedidos;
  std::vector<TplxPuntoInformacion> iniciados;
};

// Accepting a choice in browse state writes the key and the shown column and posts.
TEST_F(CuadroSeleccion, AceptarGrabaLaClaveYLaColumnaMostrada) {
  vista.PulsarSeleccion(cuadro);
  ASSERT_EQ(iniciados.size(), 1u);
  EXPECT_EQ(iniciados[0], (TplxPuntoInformacion{8, -1}));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].TablaSeleccion, "ndsOpciones");
  EXPECT_EQ(pedidos[0].CampoSeleccion, "id");
  EXPECT_FALSE(pedidos[0].OtroPermitido);
  EXPECT_EQ(Datos(personas).State(), dsBrowse);
  EXPECT_EQ(Datos(personas).FieldByName("id")->AsInteger(), 7);
  EXPECT_EQ(Datos(personas).FieldByName("Valor")->AsString(), "siete");
  ASSERT_EQ(eventos6.size(), 1u);
  const auto& informacion = eventos6[0].informacion;
  EXPECT_EQ(informacion.Tipo, 17);
  EXPECT_EQ(informacion.EventoID, 90);
  EXPECT_EQ(informacion.Objeto, personas);
  EXPECT_EQ(informacion.Texto1, "id");
  EXPECT_EQ(informacion.Texto3, "Valor");
}

// Declining changes nothing and still raises event 6; so does a box that shows no point.
TEST_F(CuadroSeleccion, RechazarOSinPuntoSoloLevantaElEvento) {
  aceptar = false;
  vista.PulsarSeleccion(cuadro);
  EXPECT_EQ(Datos(personas).FieldByName("id")->AsInteger(), 1);
  EXPECT_EQ(eventos6.size(), 1u);
  item->Escribir(Propiedad::MostrarPunto, false);
  vista.PulsarSeleccion(cuadro);
  EXPECT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(eventos6.size(), 2u);
}

// With nothing to choose from, the box says so and ends silently, without event 6.
TEST_F(CuadroSeleccion, SinDatosParaElegirAvisaYTermina) {
  Datos(opciones).Close();
  TModulosDePrueba::Consulta(opciones)->filas.clear();
  Datos(opciones).Open();
  Respuestas respuestas;
  EXPECT_THROW(vista.PulsarSeleccion(cuadro), qv::EAbort);
  EXPECT_EQ(respuestas.textos,
            QStringList{"Es imposible agregar información debido a que no se han agregado datos "
                        "para seleccionar. Complete la información relacionada antes de "
                        "continuar."});
  EXPECT_EQ(respuestas.titulos, QStringList{"Información"});
  EXPECT_TRUE(eventos6.empty());
  EXPECT_TRUE(pedidos.empty());
}
