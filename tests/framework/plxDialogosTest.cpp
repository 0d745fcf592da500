// The item and selection dialogs on real widgets: what each shows, how it leaves the record and
// the transactions, its closing check (required values, the cancel question, a refused post),
// nesting, printing and the selection dialog's own option.
#include "framework/plxDialogos.h"

#include "core/qvAplicacion.h"
#include "core/qvExcepciones.h"
#include "core/qvMensaje.h"
#include "framework/plxContenedores.h"
#include "framework/plxFunciones.h"
#include "framework/plxVista.h"
#include "platform/db/DBCtrls.h"
#include "platform/db/DBErrors.h"
#include "plxPruebaDatos.h"
#include "tests/core/Prueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace plx;

namespace {

// Point indexes used in requests, in the order the definition lists its points: Principal, Persona
// and Opciones.
enum { kPrincipal, kPersona, kOpciones };

// The form every test opens, written to a temporary file. The visible Principal point has one edit
// per source. The hidden Persona point holds the items whose required checks, descriptions and
// articles the tests read. The Opciones point has a static background and a grid on ndsOpciones.
// Edit finds controls by their EventoID.
const char kDefinicion[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<Ficha Nombre=\"Dialogos\" Resumen=\"\" Titulo=\"Ficha\" Detalle=\"\">\r\n"
    "<Punto Nombre=\"1\" Titulo=\"Principal\" Visible=\"1\">\r\n"
    "<Item Nombre=\"C1\" Tipo=\"1\" Alineacion=\"1\" Ancho=\"100\" Alto=\"21\" EventoID=\"40\" "
    "Tabla=\"ndsPersonas\" Campo=\"Valor\">\r\n</Item>\r\n"
    "<Item Nombre=\"C2\" Tipo=\"1\" Alineacion=\"1\" Ancho=\"100\" Alto=\"21\" EventoID=\"41\" "
    "Tabla=\"ndsMaestro\" Campo=\"Valor\">\r\n</Item>\r\n"
    "<Item Nombre=\"C3\" Tipo=\"1\" Alineacion=\"1\" Ancho=\"100\" Alto=\"21\" EventoID=\"42\" "
    "Tabla=\"ndsOpciones\" Campo=\"Valor\">\r\n</Item>\r\n"
    "</Punto>\r\n"
    "<Punto Nombre=\"2\" Titulo=\"Persona\" Visible=\"0\">\r\n"
    "<Item Nombre=\"P1\" Tipo=\"1\" Alineacion=\"1\" Ancho=\"300\" Alto=\"21\" EventoID=\"50\" "
    "Tabla=\"ndsPersonas\" Campo=\"Valor\" Requerido=\"1\" Descripcion=\"nombre\" "
    "Articulo=\"1\">\r\n</Item>\r\n"
    "<Item Nombre=\"P2\" Tipo=\"1\" Alineacion=\"1\" Ancho=\"100\" Alto=\"21\" EventoID=\"51\" "
    "Tabla=\"ndsPersonas\" Campo=\"id\" Requerido=\"3\" Descripcion=\"claves\" "
    "Plural=\"1\">\r\n</Item>\r\n"
    "<Item Nombre=\"P3\" Tipo=\"1\" Alineacion=\"1\" Ancho=\"100\" Alto=\"21\" EventoID=\"52\" "
    "Tabla=\"ndsPersonas\" Campo=\"Valor\" Requerido=\"2\" Descripcion=\"nada\">\r\n</Item>\r\n"
    "<Item Nombre=\"P4\" Tipo=\"1\" Alineacion=\"1\" Ancho=\"100\" Alto=\"21\" EventoID=\"53\" "
    "Tabla=\"ndsPersonas\" Campo=\"Valor\" Requerido=\"1\" Descripcion=\"apodo\">\r\n</Item>\r\n"
    "<Item Nombre=\"P5\" Tipo=\"1\" Alineacion=\"1\" Ancho=\"100\" Alto=\"21\" EventoID=\"54\" "
    "Tabla=\"ndsPersonas\" Campo=\"Valor\" Requerido=\"3\" Descripcion=\"datos\" Articulo=\"1\" "
    "Plural=\"1\">\r\n</Item>\r\n"
    "<Item Nombre=\"P6\" Tipo=\"1\" Alineacion=\"1\" Ancho=\"100\" Alto=\"21\" EventoID=\"55\" "
    "Tabla=\"ndsPersonas\" Campo=\"Valor\" Requerido=\"1\" Descripcion=\"fecha\">\r\n</Item>\r\n"
    "</Punto>\r\n"
    "<Punto Nombre=\"3\" Titulo=\"Opciones\" Visible=\"0\" FondoEstatico=\"1\">\r\n"
    "<Item Nombre=\"G1\" Tipo=\"5\" Alineacion=\"1\" Ancho=\"250\" Alto=\"80\" EventoID=\"60\" "
    "Tabla=\"ndsOpciones\" Campos=\"Valor\" Titulos=\"Valor\" Medidas=\"80\">\r\n</Item>\r\n"
    "</Punto>\r\n"
    "</Ficha>\r\n";

// What a test does with a dialog while it is open; the runner answers with the dialog's result.
using Accion = std::function<void(QDialog& dialogo)>;

// Searches by object name, e.g. "btnAceptar"; gives null when the dialog has no such button.
QPushButton* Boton(QDialog& dialogo, const char* nombre) {
  return dialogo.findChild<QPushButton*>(QLatin1String(nombre));
}

// A failed ASSERT returns only from this helper, so the calling action goes on after the failure
// is recorded.
void Pulsar(QDialog& dialogo, const char* nombre) {
  QPushButton* boton = Boton(dialogo, nombre);
  ASSERT_NE(boton, nullptr) << nombre;
  boton->click();
}

// The buttons a dialog shows, by their texts, left to right.
QStringList Botones(QDialog& dialogo) {
  // findChildren gives no on-screen order, hence the sort by each button's x position.
  QList<QPushButton*> botones = dialogo.findChildren<QPushButton*>();
  std::sort(botones.begin(), botones.end(),
            [](const QPushButton* a, const QPushButton* b) { return a->x() < b->x(); });
  QStringList textos;
  for (const QPushButton* boton : botones) textos << boton->text();
  return textos;
}

// The data edit of the dialog's view that shows the item of that event number.
TDBEdit* Edit(TComponentePresentadorMVP& presentador, int evento) {
  // Only an open item or selection dialog has a detail presenter, so outside one this gives null.
  TComponentePresentadorMVP* detalle = presentador.GetPresentadorDetalle();
  if (!detalle) return nullptr;
  // GetContenedor takes the item's event number, e.g. 50 for P1, the first item of the Persona
  // point; the first TDBEdit inside that container is returned.
  TPanelContenedor* contenedor = detalle->GetVista()->GetContenedor(evento);
  return contenedor ? contenedor->findChild<TDBEdit*>() : nullptr;
}

// Builds a shown host with a form view and a presenter loaded from kDefinicion over three fixture
// sources. It replaces the dialog runner and the message box with hooks that record what happens
// and play the actions a test queues.
class Dialogos : public ::testing::Test {
 protected:
  // Members are built in declaration order, not in this list's order. anfitrion comes before vista
  // and vista before presentador, which is what lets the view take the host and the presenter take
  // the view.
  Dialogos()
      : anfitrion(std::make_unique<QWidget>()),
        vista(anfitrion.get()),
        presentador(std::make_shared<TItemPuntoCompuesto>(), &vista) {
    // The presenter opens a path, so the definition is written into the temporary directory, which
    // is removed along with the fixture.
    archivo = directorio.filePath("Dialogos.plx");
    QFile salida(archivo);
    salida.open(QIODevice::WriteOnly);
    salida.write(kDefinicion);
    salida.close();
    // Shown, so that focus, visibility and the screen geometry the tests read come from a real
    // window.
    anfitrion->resize(640, 480);
    anfitrion->show();
    // Each call gives a source named with nds plus the name over a query named with nxq plus it,
    // matching the Tabla values in the definition.
    personas = datos.Fuente("Personas");
    maestro = datos.Fuente("Maestro");
    opciones = datos.Fuente("Opciones");
    // Maestro gets one row whose key 7 a later test expects copied into a new Persona. Opciones
    // gets two rows, the last being "b".
    TModulosDePrueba::Consulta(maestro)->filas = {{7, "siete"}};
    TModulosDePrueba::Consulta(opciones)->filas = {{1, "a"}, {2, "b"}};
    // The presenter resolves the definition's tables through these modules, so they must be set
    // before Abrir, Analizar and CargarTablas run in this order.
    presentador.GetModulos() = datos.modulos;
    presentador.Abrir(archivo);
    presentador.Analizar();
    presentador.CargarTablas();
    presentador.SeleccionarPunto(kPrincipal, -1);
    // Every close and start event the view raises is stored, so tests can check how many there
    // were and with which point, result and source.
    vista.Eventos().AlDetalleCerrar = [this](const TplxDetalleCerrarInformacion& informacion) {
      cierres.push_back(informacion);
    };
    vista.Eventos().AlDetalleIniciar = [this](TplxPuntoInformacion punto) {
      inicios.push_back(punto);
    };
    // Replaces the modal run of every dialog: it shows the dialog, counts it and plays the oldest
    // queued action against it. Nested dialogs therefore take actions in the order they open. The
    // value returned is whatever result the pressed buttons left on the dialog.
    ejecutorAnterior = qv::qvFijarEjecutorDialogos([this](QDialog& dialogo) {
      dialogo.show();
      ++abiertos;
      if (!acciones.empty()) {
        const Accion accion = acciones.front();
        acciones.erase(acciones.begin());
        accion(dialogo);
      }
      return dialogo.result();
    });
    // Every message box is recorded as "title: text" and answered with respuesta, so a test can
    // steer the cancel question.
    mensajesAnterior =
        qv::qvFijarPresentadorMensajes([this](const QString& texto, const QString& titulo, int) {
          mensajes << titulo + ": " + texto;
          return respuesta;
        });
    // Opening the tables during setup is logged; clearing here keeps only each test's own server
    // calls.
    datos.diario.clear();
  }
  // Puts back the hooks and the global flag, so one test's settings never reach the next.
  ~Dialogos() override {
    qv::qvFijarEjecutorDialogos(ejecutorAnterior);
    qv::qvFijarPresentadorMensajes(mensajesAnterior);
    plxVerificandoRequeridos = false;
  }

  static TDataSet& Datos(TDataSource* fuente) { return *fuente->DataSet(); }

  // Only point and tables are set; every other request field keeps its default until the test
  // changes it.
  TplxPedidoDetalle Pedido(int punto, QStringList tablas) const {
    TplxPedidoDetalle pedido;
    pedido.Punto = punto;
    pedido.Tablas = std::move(tablas);
    return pedido;
  }

  // Declared first, so the file outlives everything that reads it.
  QTemporaryDir directorio;
  QString archivo;
  // Declared before the view and presenter, so it is destroyed after them, since members are
  // destroyed in reverse order.
  TModulosDePrueba datos;
  TDataSource* personas;
  TDataSource* maestro;
  TDataSource* opciones;
  std::unique_ptr<QWidget> anfitrion;
  TVistaFormulario vista;
  TComponentePresentadorMVP presentador;
  // Queued dialog actions, taken oldest first, one per dialog that opens.
  std::vector<Accion> acciones;
  int abiertos = 0;
  // IDYES confirms the cancel question; tests set IDNO to refuse it.
  int respuesta = qv::IDYES;
  QStringList mensajes;
  std::vector<TplxDetalleCerrarInformacion> cierres;
  std::vector<TplxPuntoInformacion> inicios;
  // The hooks in place before this fixture, restored by the destructor.
  qv::EjecutorDialogos ejecutorAnterior;
  qv::PresentadorMensajes mensajesAnterior;
};

// ---- The item dialog, case by case ------------------------------------------------------------

struct CasoDetalle {
  const char* nombre;
  // nuevo, editable, edicion and transaccion go into the request, verificando into
  // plxVerificandoRequeridos, and boton is the button pressed.
  bool nuevo, editable, edicion, transaccion, verificando;
  const char* boton;  // pressed while the dialog is open
  const char* titulo;
  QStringList botones;
  // Read while the dialog is open.
  TDataSetState estadoAbierto;
  int filasAbierto;
  // Read after MostrarDetalle returns; diario lists the server calls and resultado the close
  // event's result.
  TDataSetState estadoFinal;
  int filasFinal;
  QStringList diario;
  int resultado;
};

// Runs each CasoDetalle through the same fixture and the same test body.
class DetallePorCaso : public Dialogos, public ::testing::WithParamInterface<CasoDetalle> {};

// Opens the Persona point with the case's flags and records what the open dialog shows. When
// editable, it changes Valor, then presses the case's button. Afterwards it checks the record, the
// server calls, the single start and close events, and that a PDF exists only for the printing
// result.
TEST_P(DetallePorCaso, TituloBotonesRegistroYTransacciones) {
  const CasoDetalle& caso = GetParam();
  plxVerificandoRequeridos = caso.verificando;
  QTemporaryDir salida;
  const QString pdf = salida.filePath("formulario.pdf");
  // Printing goes to a PDF in a temporary directory, so a printed form leaves a file to look for.
  // The earlier printer factory is restored right after the dialog.
  const TplxImpresora impresoraAnterior = plxFijarImpresora([pdf] {
    auto impresora = std::make_unique<QPrinter>();
    impresora->setOutputFormat(QPrinter::PdfFormat);
    impresora->setOutputFileName(pdf);
    return impresora;
  });
  TplxPedidoDetalle pedido = Pedido(kPersona, {"ndsPersonas"});
  pedido.Nuevo = caso.nuevo;
  pedido.Editable = caso.editable;
  pedido.Edicion = caso.edicion;
  pedido.Transaccion = caso.transaccion;
  QString titulo;
  QStringList botones;
  std::optional<TDataSetState> estado;
  int filas = -1;
  int raiz = -1;
  // Captures locals by reference, which holds because the runner plays the action during
  // MostrarDetalle.
  acciones.push_back([&](QDialog& dialogo) {
    titulo = dialogo.windowTitle();
    botones = Botones(dialogo);
    estado = Datos(personas).State();
    filas = Datos(personas).RecordCount();
    // Inside the dialog the root point is the requested one; after it closes it must be 0 again.
    raiz = PuntoRaiz();
    // Only editable dialogs get a change, so the view-only case closes over an unchanged record.
    if (caso.editable) Datos(personas).FieldByName("Valor")->SetAsString("nueve");
    Pulsar(dialogo, caso.boton);
  });
  presentador.MostrarDetalle(pedido);
  plxFijarImpresora(impresoraAnterior);

  // One dialog in every case, even when printing ends it.
  EXPECT_EQ(abiertos, 1);
  EXPECT_EQ(titulo, caso.titulo);
  EXPECT_EQ(botones, caso.botones);
  EXPECT_EQ(estado, caso.estadoAbierto);
  EXPECT_EQ(filas, caso.filasAbierto);
  EXPECT_EQ(raiz, kPersona);
  EXPECT_EQ(PuntoRaiz(), 0);
  EXPECT_EQ(Datos(personas).State(), caso.estadoFinal);
  EXPECT_EQ(Datos(personas).RecordCount(), caso.filasFinal);
  EXPECT_EQ(datos.diario, caso.diario);
  ASSERT_EQ(cierres.size(), 1u);
  EXPECT_EQ(cierres[0].Punto, kPersona);
  EXPECT_EQ(cierres[0].PuntoRaiz, kPersona);
  EXPECT_EQ(cierres[0].Resultado, caso.resultado);
  EXPECT_EQ(cierres[0].Fuente, personas);
  ASSERT_EQ(inicios.size(), 1u);
  EXPECT_EQ(inicios[0], (TplxPuntoInformacion{kPersona, -1}));
  EXPECT_EQ(presentador.GetPresentadorDetalle(), nullptr);
  EXPECT_EQ(QFile::exists(pdf), caso.resultado == 6);
}

const QStringList kAceptarCancelar{"&Aceptar", "&Cancelar"};

// Each instance is named by its nombre. With Edicion set, the new record is appended and posted
// before the dialog opens, so it opens in dsEdit with 2 rows rather than dsInsert with 1. In the
// printing case the flag set by verificando also adds the Imprimir button and leaves the diario
// empty, although transaccion is set.
INSTANTIATE_TEST_SUITE_P(
    Casos, DetallePorCaso,
    ::testing::Values(
        CasoDetalle{"AgregarAceptado",
                    true,
                    true,
                    false,
                    true,
                    false,
                    "btnAceptar",
                    "Agregar Persona",
                    kAceptarCancelar,
                    dsInsert,
                    1,
                    dsBrowse,
                    2,
                    {"start", "commit"},
                    1},
        CasoDetalle{"AgregarCancelado",
                    true,
                    true,
                    false,
                    true,
                    false,
                    "btnCancelar",
                    "Agregar Persona",
                    kAceptarCancelar,
                    dsInsert,
                    1,
                    dsBrowse,
                    1,
                    {"start", "rollback"},
                    2},
        // The record appended and posted for the dialog goes again when it is cancelled.
        CasoDetalle{"EdicionSinTransaccionCancelada",
                    true,
                    true,
                    true,
                    false,
                    false,
                    "btnCancelar",
                    "Agregar Persona",
                    kAceptarCancelar,
                    dsEdit,
                    2,
                    dsBrowse,
                    1,
                    {},
                    2},
        CasoDetalle{"EdicionConTransaccionAceptada",
                    true,
                    true,
                    true,
                    true,
                    false,
                    "btnAceptar",
                    "Agregar Persona",
                    kAceptarCancelar,
                    dsEdit,
                    2,
                    dsBrowse,
                    2,
                    {"start", "commit"},
                    1},
        CasoDetalle{"ModificarAceptado",
                    false,
                    true,
                    false,
                    false,
                    false,
                    "btnAceptar",
                    "Modificar Persona",
                    kAceptarCancelar,
                    dsEdit,
                    1,
                    dsBrowse,
                    1,
                    {},
                    1},
        CasoDetalle{"VerCerrado",
                    false,
                    false,
                    false,
                    true,
                    false,
                    "btnCancelar",
                    "Ver formulario de Persona",
                    {"&Cerrar"},
                    dsBrowse,
                    1,
                    dsBrowse,
                    1,
                    {},
                    2},
        // Printing ends as cancelling does: the new record is dropped.
        CasoDetalle{"ImprimirDuranteLaVerificacion",
                    true,
                    true,
                    false,
                    true,
                    true,
                    "btnImprimir",
                    "Agregar Persona",
                    {"&Imprimir", "&Aceptar", "&Cancelar"},
                    dsInsert,
                    1,
                    dsBrowse,
                    1,
                    {},
                    6}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A cancelled modification puts the record's values back.
TEST_F(Dialogos, CancelarUnaModificacionDevuelveLosValores) {
  // Neither Nuevo nor Transaccion, so the first row is edited in place.
  TplxPedidoDetalle pedido = Pedido(kPersona, {"ndsPersonas"});
  pedido.Editable = true;
  acciones.push_back([&](QDialog& dialogo) {
    Datos(personas).FieldByName("Valor")->SetAsString("otro");
    Pulsar(dialogo, "btnCancelar");
  });
  presentador.MostrarDetalle(pedido);
  // After the Yes to the question, the field holds the row's original value again.
  EXPECT_EQ(Datos(personas).FieldByName("Valor")->AsString(), "uno");
  EXPECT_EQ(mensajes, QStringList{"Confirmación: ¿Está seguro que desea cancelar los cambios?"});
}

// An item dialog opens with its first field focused and its text selected: keys typed at once
// replace it.
TEST_F(Dialogos, ElPrimerCampoTomaElFocoConSuTextoSeleccionado) {
  TplxPedidoDetalle pedido = Pedido(kPersona, {"ndsPersonas"});
  pedido.Editable = true;
  QWidget* enfocado = nullptr;
  QWidget* primero = nullptr;
  QString seleccionado;
  acciones.push_back([&](QDialog& dialogo) {
    // Event 50 is P1, the first item of the Persona point.
    primero = Edit(presentador, 50);
    dialogo.activateWindow();
    // QApplication::focusWidget reports only for the active window, so the test waits for
    // activation before reading it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    enfocado = QApplication::focusWidget();
    if (auto* linea = qobject_cast<QLineEdit*>(enfocado)) seleccionado = linea->selectedText();
    // The text was selected, so typing replaces it: the field ends as "Ana", not "unoAna".
    QTest::keyClicks(enfocado, "Ana");
    Pulsar(dialogo, "btnAceptar");
  });
  presentador.MostrarDetalle(pedido);
  ASSERT_NE(enfocado, nullptr);
  EXPECT_EQ(enfocado, primero);
  EXPECT_EQ(seleccionado, "uno");
  EXPECT_EQ(Datos(personas).FieldByName("Valor")->AsString(), "Ana");
}

// A view-only dialog leaves a record that is being edited elsewhere as it is.
TEST_F(Dialogos, VerNoTocaUnaEdicionAjena) {
  // The record is already in edit mode outside any dialog; a request with neither Nuevo nor
  // Editable must not post or cancel it.
  Datos(personas).Edit();
  Datos(personas).FieldByName("Valor")->SetAsString("editando");
  acciones.push_back([](QDialog& dialogo) { Pulsar(dialogo, "btnCancelar"); });
  presentador.MostrarDetalle(Pedido(kPersona, {"ndsPersonas"}));
  EXPECT_EQ(Datos(personas).State(), dsEdit);
  EXPECT_EQ(Datos(personas).FieldByName("Valor")->AsString(), "editando");
}

// A point the file lacks shows the format error and opens nothing.
TEST_F(Dialogos, PuntoInexistenteNoAbre) {
  // The definition has three points, so index 9 exists in none of them.
  TplxPedidoDetalle pedido = Pedido(9, {"ndsPersonas"});
  pedido.Nuevo = pedido.Editable = true;
  // The format error reaches the message hook and the call then aborts with EAbort, before any
  // dialog runs or the record changes.
  EXPECT_THROW(presentador.MostrarDetalle(pedido), qv::EAbort);
  EXPECT_FALSE(mensajes.isEmpty());
  EXPECT_EQ(abiertos, 0);
  EXPECT_EQ(presentador.GetPresentadorDetalle(), nullptr);
  EXPECT_EQ(PuntoRaiz(), 0);
  EXPECT_EQ(Datos(personas).State(), dsBrowse);
}

// A printer that cannot be drawn on is reported and the dialog stays open.
TEST_F(Dialogos, SinImpresoraElDialogoSigueAbierto) {
  // Printing is offered only while this flag is set.
  plxVerificandoRequeridos = true;
  // A factory giving a null printer stands for a printer that cannot be drawn on.
  const TplxImpresora anterior = plxFijarImpresora([] { return std::unique_ptr<QPrinter>(); });
  bool abierto = false;
  acciones.push_back([&](QDialog& dialogo) {
    Pulsar(dialogo, "btnImprimir");
    abierto = dialogo.isVisible();
    Pulsar(dialogo, "btnCancelar");
  });
  TplxPedidoSeleccion pedido;
  pedido.Punto = kOpciones;
  // Cancelled after the failed print, so the selection gives false.
  EXPECT_FALSE(presentador.MostrarSeleccion(pedido));
  plxFijarImpresora(anterior);
  EXPECT_TRUE(abierto);
  ASSERT_EQ(mensajes.size(), 1);
  EXPECT_TRUE(mensajes[0].endsWith("No se pudo imprimir el formulario."));
  ASSERT_EQ(cierres.size(), 1u);
  EXPECT_EQ(cierres[0].Resultado, 2);
}

// Cancelling a changed record asks first: No keeps the dialog open with the change, Yes drops
// it. An unchanged record closes without a question.
TEST_F(Dialogos, CancelarPreguntaSoloConCambios) {
  TplxPedidoDetalle pedido = Pedido(kPersona, {"ndsPersonas"});
  pedido.Nuevo = pedido.Editable = true;
  bool abiertoTrasNo = false;
  acciones.push_back([&](QDialog& dialogo) {
    // Typing into P1 through the real edit, so the change goes through the control rather than
    // straight into the field.
    QTest::keyClicks(Edit(presentador, 50), "tecleado");
    // IDNO refuses the question; the dialog must stay open with the typed value.
    respuesta = qv::IDNO;
    Pulsar(dialogo, "btnCancelar");
    abiertoTrasNo = dialogo.isVisible();
    EXPECT_EQ(Datos(personas).FieldByName("Valor")->AsString(), "tecleado");
    respuesta = qv::IDYES;
    Pulsar(dialogo, "btnCancelar");
  });
  presentador.MostrarDetalle(pedido);
  EXPECT_TRUE(abiertoTrasNo);
  EXPECT_EQ(mensajes.size(), 2);
  EXPECT_EQ(Datos(personas).RecordCount(), 1);
  EXPECT_EQ(Datos(personas).State(), dsBrowse);

  mensajes.clear();
  // Same request again, cancelled without typing: no question is expected.
  acciones.push_back([](QDialog& dialogo) { Pulsar(dialogo, "btnCancelar"); });
  presentador.MostrarDetalle(pedido);
  EXPECT_TRUE(mensajes.isEmpty());

  // Text that its field cannot take is a change too.
  acciones.push_back([&](QDialog& dialogo) {
    // Event 51 is P2, the edit on the id field.
    QTest::keyClicks(Edit(presentador, 51), "-");
    Pulsar(dialogo, "btnCancelar");
  });
  presentador.MostrarDetalle(pedido);
  EXPECT_EQ(mensajes, QStringList{"Confirmación: ¿Está seguro que desea cancelar los cambios?"});
}

// A record that depends on an empty one cannot be added: the message, a silent end, no dialog.
TEST_F(Dialogos, SinDatosDeLaTablaDependidaNoAbre) {
  // Reopened with no rows, so the table the new record depends on is empty.
  Datos(maestro).Close();
  TModulosDePrueba::Consulta(maestro)->filas.clear();
  Datos(maestro).Open();
  TplxPedidoDetalle pedido = Pedido(kPersona, {"ndsPersonas", "ndsMaestro"});
  // With a key field set, the request's other table, ndsMaestro, must have rows. On accept, its
  // current key is copied into the new record.
  pedido.CampoClave = "id";
  pedido.Nuevo = pedido.Editable = true;
  EXPECT_THROW(presentador.MostrarDetalle(pedido), qv::EAbort);
  EXPECT_EQ(mensajes, QStringList{"Información: Es imposible agregar información debido a que no "
                                  "se han agregado datos para seleccionar. Complete primero la "
                                  "información relacionada para continuar."});
  EXPECT_EQ(abiertos, 0);
  EXPECT_TRUE(inicios.empty());

  // A blank key asks for nothing.
  pedido.CampoClave = " ";
  acciones.push_back([](QDialog& dialogo) { Pulsar(dialogo, "btnCancelar"); });
  presentador.MostrarDetalle(pedido);
  EXPECT_EQ(abiertos, 1);
}

// Accepting copies the key from the current record of the table the record depends on.
TEST_F(Dialogos, AceptarCopiaLaClaveDeLaTablaDependida) {
  TplxPedidoDetalle pedido = Pedido(kPersona, {"ndsPersonas", "ndsMaestro"});
  pedido.CampoClave = "id";
  pedido.Nuevo = pedido.Editable = true;
  acciones.push_back([&](QDialog& dialogo) {
    Datos(personas).FieldByName("Valor")->SetAsString("hijo");
    Pulsar(dialogo, "btnAceptar");
  });
  presentador.MostrarDetalle(pedido);
  ASSERT_EQ(Datos(personas).RecordCount(), 2);
  EXPECT_EQ(Datos(personas).FieldByName("Valor")->AsString(), "hijo");
  // 7 is the key of Maestro's only row.
  EXPECT_EQ(Datos(personas).FieldByName("id")->AsInteger(), 7);
}

// Accepting with required values missing reports each enabled one, in container order, with its
// article; a handler's silent abort stops at the first and keeps the dialog open.
TEST_F(Dialogos, RequeridosEnOrdenConSuArticulo) {
  struct Caso {
    bool abortar;
    QStringList avisos;
    bool cerrado;
  };
  // 52 never appears and 53 is missing because its edit is disabled below; each message carries
  // its item's article, e.g. "el nombre", "las claves".
  const QStringList todos{"50 Debe especificar el nombre.", "51 Debe especificar las claves.",
                          "54 Debe especificar los datos.", "55 Debe especificar la fecha."};
  for (const Caso& caso : {Caso{false, todos, true}, Caso{true, {todos.front()}, false}}) {
    SCOPED_TRACE(caso.abortar);
    QStringList avisos;
    presentador.AlRequerido = [&](int punto, int subPunto, int id, const QString& mensaje) {
      EXPECT_EQ(punto, kPersona);
      EXPECT_EQ(subPunto, -1);
      avisos << QString::number(id) + " " + mensaje;
      // Throwing EAbort from the handler ends the check at the first missing value, without an
      // error message.
      if (caso.abortar) throw qv::EAbort();
    };
    TplxPedidoDetalle pedido = Pedido(kPersona, {"ndsPersonas"});
    pedido.Nuevo = pedido.Editable = true;
    const int filas = Datos(personas).RecordCount();
    bool cerrado = true;
    bool enFoco = false;
    acciones.push_back([&](QDialog& dialogo) {
      // A disabled control is skipped by the required check even though its field is empty.
      Edit(presentador, 53)->setEnabled(false);
      Pulsar(dialogo, "btnAceptar");
      cerrado = !dialogo.isVisible();
      // On an abort the first missing value's control, P1, must take the focus.
      enFoco = dialogo.focusWidget() == Edit(presentador, 50);
      // A dialog left open must still be closed, or the runner would return with it visible.
      if (!cerrado) Pulsar(dialogo, "btnCancelar");
    });
    presentador.MostrarDetalle(pedido);
    EXPECT_EQ(avisos, caso.avisos);
    EXPECT_EQ(cerrado, caso.cerrado);
    EXPECT_EQ(enFoco, caso.abortar);
    // A row is added only when accepting closed the dialog.
    EXPECT_EQ(Datos(personas).RecordCount(), filas + (caso.cerrado ? 1 : 0));
  }
}

// A dialog too low for its view scrolls it; the missing value's control takes the focus and is
// scrolled into sight, wherever the user had scrolled to.
TEST_F(Dialogos, ElCampoRequeridoSeVeEnUnDialogoDesplazado) {
  // Aborting keeps the dialog open after the first missing value, P1.
  presentador.AlRequerido = [](int, int, int, const QString&) { throw qv::EAbort(); };
  TplxPedidoDetalle pedido = Pedido(kPersona, {"ndsPersonas"});
  pedido.Nuevo = pedido.Editable = true;
  bool desplazado = false, enFoco = false, visible = false;
  acciones.push_back([&](QDialog& dialogo) {
    TDBEdit* nombre = Edit(presentador, 50);
    auto* area = dynamic_cast<QScrollArea*>(
        presentador.GetPresentadorDetalle()->GetVista()->GetScrollHost());
    ASSERT_TRUE(nombre && area);
    // The view shows one line.
    dialogo.setFixedSize(dialogo.width(), dialogo.height() - area->viewport()->height() + 24);
    QApplication::processEvents();
    // Scrolled to the end, so P1 at the top starts out of sight.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    // Its whole height inside the viewport (the dialog scrolls up and down).
    const auto seVe = [&] {
      const int arriba = nombre->mapTo(area->viewport(), QPoint()).y();
      return arriba >= 0 && arriba + nombre->height() <= area->viewport()->height();
    };
    desplazado = !seVe();
    Pulsar(dialogo, "btnAceptar");
    enFoco = dialogo.focusWidget() == nombre;
    visible = seVe();

    Pulsar(dialogo, "btnCancelar");
  });
  presentador.MostrarDetalle(pedido);
  EXPECT_TRUE(desplazado) << "the control starts out of sight";
  EXPECT_TRUE(enFoco);
  EXPECT_TRUE(visible);
}

// A post that the data set refuses shows its error and keeps the dialog open with what the user
// entered; accepting again once it is allowed stores the record.
TEST_F(Dialogos, UnGrabadoRechazadoMantieneElDialogo) {
  bool rechazar = true;
  // Refuses every post while rechazar is set; the error text is what the message must end with.
  Datos(personas).BeforePost = [&](TDataSet*) {
    if (rechazar) throw EDatabaseError("Registro rechazado");
  };
  TplxPedidoDetalle pedido = Pedido(kPersona, {"ndsPersonas"});
  pedido.Nuevo = pedido.Editable = pedido.Transaccion = true;
  bool abierto = false;
  acciones.push_back([&](QDialog& dialogo) {
    QTest::keyClicks(Edit(presentador, 50), "mio");
    Pulsar(dialogo, "btnAceptar");
    abierto = dialogo.isVisible();
    // The refused record is still being inserted, with the typed value both in the field and in
    // the edit.
    EXPECT_EQ(Datos(personas).State(), dsInsert);
    EXPECT_EQ(Datos(personas).FieldByName("Valor")->AsString(), "mio");
    EXPECT_EQ(Edit(presentador, 50)->text(), "mio");
    rechazar = false;
    Pulsar(dialogo, "btnAceptar");
  });
  presentador.MostrarDetalle(pedido);
  EXPECT_TRUE(abierto);
  ASSERT_EQ(mensajes.size(), 1);
  EXPECT_TRUE(mensajes[0].endsWith("Registro rechazado"));
  EXPECT_EQ(Datos(personas).RecordCount(), 2);
  // A single start and commit: the transaction stays open across the refused post and the retry.
  EXPECT_EQ(datos.diario, (QStringList{"start", "commit"}));
  // The closing event comes before each post, so its handler's values are posted too.
  ASSERT_EQ(cierres.size(), 2u);
  EXPECT_EQ(cierres[1].Resultado, 1);
}

// A disabled opening view opens neither dialog.
TEST_F(Dialogos, VistaDeshabilitadaNoAbre) {
  // With the view disabled, MostrarDetalle returns without opening anything or throwing, and
  // MostrarSeleccion returns false.
  vista.Habilitar(false);
  TplxPedidoDetalle pedido = Pedido(kPersona, {"ndsPersonas"});
  pedido.Editable = true;
  presentador.MostrarDetalle(pedido);
  TplxPedidoSeleccion seleccion;
  seleccion.Punto = kOpciones;
  EXPECT_FALSE(presentador.MostrarSeleccion(seleccion));
  EXPECT_EQ(abiertos, 0);
  EXPECT_TRUE(inicios.empty());
}

// Nested dialogs: the inner one's close reaches the opening view's listener through the outer
// dialog's view, both report the outer point as the root point, and that is 0 again once the
// outer ends, however it ends.
TEST_F(Dialogos, AnidadosInformanElPuntoRaiz) {
  TplxPedidoDetalle exterior = Pedido(kPersona, {"ndsPersonas"});
  exterior.Nuevo = exterior.Editable = exterior.Transaccion = true;
  TplxPedidoDetalle interior = Pedido(kOpciones, {"ndsOpciones"});
  interior.Nuevo = interior.Editable = interior.Transaccion = true;
  int raizInterior = -1;
  acciones.push_back([&](QDialog& dialogo) {
    // The inner dialog is opened from the outer dialog's own presenter, so it takes the second
    // queued action.
    presentador.GetPresentadorDetalle()->MostrarDetalle(interior);
    Pulsar(dialogo, "btnAceptar");
  });
  acciones.push_back([&](QDialog& dialogo) {
    raizInterior = PuntoRaiz();
    Pulsar(dialogo, "btnAceptar");
  });
  presentador.MostrarDetalle(exterior);
  EXPECT_EQ(raizInterior, kPersona);
  ASSERT_EQ(cierres.size(), 2u);
  EXPECT_EQ(cierres[0].Punto, kOpciones);
  EXPECT_EQ(cierres[0].PuntoRaiz, kPersona);
  EXPECT_EQ(cierres[0].Fuente, opciones);
  EXPECT_EQ(cierres[1].Punto, kPersona);
  EXPECT_EQ(cierres[1].PuntoRaiz, kPersona);
  // The inner dialog's transaction is a savepoint within the outer one.
  EXPECT_EQ(datos.diario, (QStringList{"start", "savepoint", "release", "commit"}));
  EXPECT_EQ(PuntoRaiz(), 0);

  // A failure inside the inner dialog undoes both levels and leaves no root point behind.
  datos.diario.clear();
  // The outer action opens the inner dialog and presses nothing; the inner action throws, and the
  // exception passes through both dialogs.
  acciones.push_back(
      [&](QDialog&) { presentador.GetPresentadorDetalle()->MostrarDetalle(interior); });
  acciones.push_back([](QDialog&) { throw std::runtime_error("falla"); });
  EXPECT_THROW(presentador.MostrarDetalle(exterior), std::runtime_error);
  EXPECT_EQ(PuntoRaiz(), 0);
  EXPECT_EQ(datos.diario, (QStringList{"start", "savepoint", "rollback to savepoint", "rollback"}));
  // The row accepted in the first run remains; the failed run added none.
  EXPECT_EQ(Datos(personas).RecordCount(), 2);
  EXPECT_EQ(Datos(personas).State(), dsBrowse);
  // Both dialogs are gone, with no detail presenter left behind.
  EXPECT_EQ(presentador.GetPresentadorDetalle(), nullptr);
}

// The form fits its laid-out view and the bottom panel inside the screen; a point with a static
// background takes the window colour, the panel a darker one below.
TEST_F(Dialogos, TamanioYColores) {
  QSize tamanio;
  QColor fondo;
  QBrush panel;
  int derecha = 0;
  acciones.push_back([&](QDialog& dialogo) {
    tamanio = dialogo.size();
    fondo = dialogo.palette().color(QPalette::Window);
    // The panel's brush is a gradient, read to compare its first and last colours.
    panel = dialogo.findChild<QWidget*>("pnlBotones")->palette().brush(QPalette::Window);
    // The rightmost edge of any container in the laid-out view, which the dialog's width must
    // exceed.
    for (TPanelContenedor* c : presentador.GetPresentadorDetalle()->GetVista()->GetContenedores())
      derecha = std::max(derecha, c->geometry().right());
    Pulsar(dialogo, "btnCancelar");
  });
  TplxPedidoSeleccion seleccion;
  seleccion.Punto = kOpciones;
  presentador.MostrarSeleccion(seleccion);
  const QRect pantalla = anfitrion->screen()->availableGeometry();
  EXPECT_GT(tamanio.width(), derecha);
  EXPECT_LE(tamanio.width(), pantalla.width());
  EXPECT_LE(tamanio.height(), pantalla.height());
  EXPECT_GE(tamanio.height(), 80 + 42);
  EXPECT_EQ(fondo, plxColor(clWindow));
  ASSERT_NE(panel.gradient(), nullptr);
  const QGradientStops pasos = panel.gradient()->stops();
  EXPECT_EQ(pasos.front().second, plxColor(clWindow));
  EXPECT_LT(pasos.back().second.lightness(), plxColor(clWindow).lightness());
}

// ---- The selection dialog -----------------------------------------------------------------------

// Caption and buttons; an option of the user's own is written in an edit that the check box
// enables, and taken only when it is checked; the close event names the selection's source.
TEST_F(Dialogos, SeleccionConOpcionPropia) {
  struct Caso {
    const char* boton;
    bool marcar;
    bool aceptado;
    QString valor;
    int resultado;
  };
  // Checked: the written text is taken. Unchecked: the earlier value "antes" stays, though the
  // edit holds other text. Cancelled: the call gives false and the value is unchanged.
  for (const Caso& caso :
       {Caso{"btnAceptar", true, true, "escrito", 1}, Caso{"btnAceptar", false, true, "antes", 1},
        Caso{"btnCancelar", false, false, "antes", 2}}) {
    SCOPED_TRACE(caso.boton);
    cierres.clear();
    TplxPedidoSeleccion pedido;
    pedido.Punto = kOpciones;
    pedido.Valor = "antes";
    pedido.OtroPermitido = true;
    pedido.TablaSeleccion = "ndsOpciones";
    QString titulo;
    QStringList botones;
    bool habilitadoAntes = true;
    acciones.push_back([&](QDialog& dialogo) {
      titulo = dialogo.windowTitle();
      botones = Botones(dialogo);
      auto* casilla = dialogo.findChild<QCheckBox*>("chkOtro");
      auto* texto = dialogo.findChild<QLineEdit*>("edtOtro");
      ASSERT_TRUE(casilla && texto);
      EXPECT_EQ(casilla->text(), "Escribir una opción que no se encuentra en la lista");
      EXPECT_TRUE(casilla->font().bold());
      EXPECT_EQ(texto->text(), "antes");
      // The edit starts disabled and follows the check box.
      habilitadoAntes = texto->isEnabled();
      if (caso.marcar) casilla->setChecked(true);
      EXPECT_EQ(texto->isEnabled(), caso.marcar);
      // Written in every case, to show that the text counts only when the box is checked.
      texto->setText("escrito");
      Pulsar(dialogo, caso.boton);
    });
    EXPECT_EQ(presentador.MostrarSeleccion(pedido), caso.aceptado);
    EXPECT_EQ(titulo, "Seleccionar Opciones");
    EXPECT_EQ(botones, kAceptarCancelar);
    EXPECT_FALSE(habilitadoAntes);
    EXPECT_EQ(pedido.Valor, caso.valor);
    ASSERT_EQ(cierres.size(), 1u);
    EXPECT_EQ(cierres[0].Punto, kOpciones);
    EXPECT_EQ(cierres[0].Resultado, caso.resultado);
    EXPECT_EQ(cierres[0].Fuente, opciones);
  }
  // The view raises the start event before it asks for the dialog; the dialog does not.
  EXPECT_TRUE(inicios.empty());
}

// Without its own option the dialog shows no check box; the user's pick is the current record.
TEST_F(Dialogos, SeleccionSinOpcionPropia) {
  TplxPedidoSeleccion pedido;
  pedido.Punto = kOpciones;
  acciones.push_back([&](QDialog& dialogo) {
    EXPECT_EQ(dialogo.findChild<QCheckBox*>(), nullptr);
    // Moving to the last row, "b", is how the user's pick is made.
    Datos(opciones).Last();
    Pulsar(dialogo, "btnAceptar");
  });
  EXPECT_TRUE(presentador.MostrarSeleccion(pedido));
  // The pick is read from the data set's current record; the request's Valor is left empty.
  EXPECT_EQ(Datos(opciones).FieldByName("Valor")->AsString(), "b");
  EXPECT_TRUE(pedido.Valor.isEmpty());
}

}  // namespace
