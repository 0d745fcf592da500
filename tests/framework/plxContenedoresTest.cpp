/*
 * Checks how a container wires its item's controls to data and to the view. Entering a control
 * edits the row, or inserts one into an empty set, and leaving it posts the row. Leaving also
 * enforces required values and turns conversion failures into messages, and text length is counted
 * as the user types. An item's Acciones lines enable or disable other items through the view,
 * asking for confirmation where clearing could lose data. Selection, anchoring and the design
 * handles are covered too. The fixture builds a small data set and swaps in a message presenter
 * that records each "title|text" and answers with respuesta. It also records the view's change
 * events. Tests then build an item with Item, wrap it with Contenedor, add controls with Crear and
 * finally call EnlazarEventos.
 */
#include "framework/plxContenedores.h"

#include "core/qvLog.h"
#include "core/qvMensaje.h"
#include "framework/plxControl.h"
#include "framework/plxFunciones.h"
#include "framework/plxPresentador.h"
#include "platform/db/DBCtrls.h"
#include "platform/db/DBGrids.h"
#include "tests/framework/plxVistaDePrueba.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace plx;

namespace {

// The required check's state for one test.
class TVerificando {
 public:
  // Sets the global required-check flag for the object's lifetime; the destructor clears it to
  // false, not to whatever it held before.
  TVerificando() { plxVerificandoRequeridos = true; }
  ~TVerificando() { plxVerificandoRequeridos = false; }
};

// Sends the focus event straight to the widget, so the container's enter handling runs without
// moving the application's real focus.
void Entrar(QWidget* control) {
  QFocusEvent evento(QEvent::FocusIn);
  QApplication::sendEvent(control, &evento);
}

void Salir(QWidget* control) {
  QFocusEvent evento(QEvent::FocusOut);
  QApplication::sendEvent(control, &evento);
}

// The user chooses an entry of a list.
void Elegir(QComboBox* lista, int indice) {
  lista->setCurrentIndex(indice);
  // setCurrentIndex alone does not emit activated, the signal that stands for a user choice, so it
  // is emitted by hand to look like one.
  emit lista->activated(indice);
}

// Clicks at local point (2,2); for a release the held buttons are NoButton because the left button
// has just gone up, and for a press or double click they are LeftButton.
void Pulsar(QWidget* control, QEvent::Type tipo = QEvent::MouseButtonRelease,
            Qt::KeyboardModifiers teclas = Qt::NoModifier) {
  QMouseEvent evento(tipo, QPointF(2, 2), control->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                     tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, teclas);
  QApplication::sendEvent(control, &evento);
}

class Contenedores : public ::testing::Test {
 protected:
  void SetUp() override {
    // The previous presenter is kept so TearDown can put it back; the recorder answers every
    // confirmation with respuesta, which tests change to IDNO to decline.
    anterior_ =
        qv::qvFijarPresentadorMensajes([this](const QString& texto, const QString& titulo, int) {
          mensajes << titulo + "|" + texto;
          return respuesta;
        });
    // Six fields are defined but each row fills only the first five, so Alta starts null on every
    // row.
    ds.FieldDefs().Add("id", ftInteger);
    ds.FieldDefs().Add("Nombre", ftString, 10);
    ds.FieldDefs().Add("Marca", ftInteger);
    ds.FieldDefs().Add("Opcion", ftString, 5);
    ds.FieldDefs().Add("Clave", ftInteger);
    ds.FieldDefs().Add("Alta", ftDate);
    ds.Open();
    // Row one is Ana with Marca 0, Opcion "a", Clave 1; row two is Eva with Marca 1, Opcion "b",
    // Clave 4.
    for (const auto& fila :
         std::vector<std::vector<QVariant>>{{1, "Ana", 0, "a", 1}, {2, "Eva", 1, "b", 4}}) {
      ds.Append();
      for (int i = 0; i < 5; ++i) ds.Fields(i)->SetAsVariant(fila[i]);
      ds.Post();
    }
    // Tests start on Ana's row in browse state, which the action tests depend on when the
    // container is hooked.
    ds.First();
    fuente.SetDataSet(&ds);
    vista.eventos.AlCambiar = [this](QObject* control) { cambios << control; };
    vista.eventos.AlCambiarValor = [this](QObject*, const TplxControlEventoInformacion& i) {
      // Each value notice is kept as "Tipo Accion ValorAnterior", for example "3 1 0".
      avisos << QStringLiteral("%1 %2 %3").arg(i.Tipo).arg(i.Accion).arg(i.ValorAnterior);
    };
  }
  void TearDown() override { qv::qvFijarPresentadorMensajes(anterior_); }

  TItem Item(int tipo, QStringList acciones = {}, int eventoID = 0) {
    // Every item gets its Acciones lines and EventoID written, even when both are empty or zero.
    TItem item = plxCrearItem(tipo);
    item->Escribir(Propiedad::Acciones, acciones);
    item->Escribir(Propiedad::EventoID, eventoID);
    return item;
  }
  TPanelContenedor* Contenedor(TItem item) {
    // The container is parented to the view's composite panel, so tests that delete it early do so
    // explicitly and the rest are freed with the view.
    auto* contenedor = new TPanelContenedor(&vista, vista.GetPanelCompuesto());
    contenedor->ArmarAyuda(std::move(item));
    return contenedor;
  }
  // A control of the container's item, bound to a field when it is a data control.
  template <class Control>
  Control* Crear(TPanelContenedor* contenedor, const QString& campo = {}) {
    auto* control = new Control(contenedor);
    // The control's data names the container's item, and only TDBControl types are bound to the
    // data source and field; a QLabel gets the item alone.
    plxAsignarDatosControl(control).Item = contenedor->GetItem();
    if constexpr (std::is_base_of_v<TDBControl, Control>) {
      control->SetDataSource(&fuente);
      control->SetDataField(campo);
    }
    return control;
  }
  // The calls of the view that enable and disable items.
  QStringList Habilitaciones() const { return vista.llamadas.filter(QStringLiteral("eventos ")); }
  // A container of a grid with rows whose item carries that EventoID.
  void GrillaConFilas(int eventoID) {
    auto* contenedor = Contenedor(Item(tiGrilla, {}, eventoID));
    // The grid is bound to fuenteGrilla before that source has a data set; the one-row set is
    // attached only after its row is posted.
    Crear<TDBGrid>(contenedor)->SetDataSource(&fuenteGrilla);
    // Registering under eventoID lets actions whose targets carry that ID find this grid and its
    // row.
    vista.contenedores.insert(eventoID, contenedor);
    grilla.FieldDefs().Add("id", ftInteger);
    grilla.Open();
    grilla.Append();
    grilla.Fields(0)->SetAsInteger(1);
    grilla.Post();
    fuenteGrilla.SetDataSet(&grilla);
  }

  TDataSet ds, grilla;
  TDataSource fuente, fuenteGrilla;
  TVistaDePrueba vista;
  QStringList mensajes;
  QList<QObject*> cambios;
  QStringList avisos;
  // Defaults to yes, so confirmations go ahead unless a test says otherwise.
  int respuesta = qv::IDYES;

 private:
  qv::PresentadorMensajes anterior_;
};

TEST_F(Contenedores, LaEntradaEditaLaFilaOInsertaUnaEnUnConjuntoVacio) {
  for (const bool vacio : {false, true}) {
    // The second round deletes every row for good, so entering must insert instead of edit.
    if (vacio)
      while (!ds.IsEmpty()) ds.Delete();
    auto* contenedor = Contenedor(Item(tiCuadro));
    auto* cuadro = Crear<TDBEdit>(contenedor, "Nombre");
    // The red base set next is replaced by ColorNormal on entry, which the colour check below
    // confirms.
    plxAsignarDatosControl(cuadro).ColorNormal = 0x00E0FFFF;
    QPalette paleta = cuadro->palette();
    paleta.setColor(QPalette::Base, Qt::red);
    cuadro->setPalette(paleta);
    contenedor->EnlazarEventos(true, true);
    Entrar(cuadro);
    EXPECT_EQ(ds.State(), vacio ? dsInsert : dsEdit);
    EXPECT_EQ(cuadro->palette().color(QPalette::Base), plxColor(0x00E0FFFF));
    // Cancel drops the edit or insert so the next round starts in browse.
    ds.Cancel();
    delete contenedor;
  }
}

TEST_F(Contenedores, LaEntradaNoEditaEnUnaVistaOcupadaNiEnUnItemDeSoloLectura) {
  auto* contenedor = Contenedor(Item(tiCuadro));
  auto* cuadro = Crear<TDBEdit>(contenedor, "Nombre");
  contenedor->EnlazarEventos(true, true);
  // A busy view blocks editing on entry; the Salir afterwards ends that entry so the read-only
  // check starts from a fresh one.
  vista.ocupada = true;
  Entrar(cuadro);
  EXPECT_EQ(ds.State(), dsBrowse);
  vista.ocupada = false;
  Salir(cuadro);
  contenedor->GetItem()->Escribir(Propiedad::SoloLectura, true);
  Entrar(cuadro);
  EXPECT_EQ(ds.State(), dsBrowse);
}

TEST_F(Contenedores, LaSalidaGuardaLaFila) {
  auto* contenedor = Contenedor(Item(tiCuadro));
  auto* cuadro = Crear<TDBEdit>(contenedor, "Nombre");
  contenedor->EnlazarEventos(true, true);
  Entrar(cuadro);
  cuadro->selectAll();
  QTest::keyClicks(cuadro, "Luz");
  Salir(cuadro);
  // Leaving posts the typed value and raises no message when nothing is wrong.
  EXPECT_EQ(ds.State(), dsBrowse);
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "Luz");
  EXPECT_TRUE(mensajes.isEmpty());
}

TEST_F(Contenedores, UnValorRequeridoVacioDetieneLaSalidaConSuArticulo) {
  QWidget* anfitrion = vista.GetScrollHost();
  auto* otro = new QLineEdit(anfitrion);
  // The host is shown and activated so setFocus really moves focus and the container can take it
  // back.
  anfitrion->show();
  anfitrion->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(anfitrion));
  for (const auto& [articulo, texto] : {std::pair{false, "la"}, std::pair{true, "el"}}) {
    mensajes.clear();
    TItem item = Item(tiCuadro);
    item->Escribir(Propiedad::Requerido, 3);
    // Articulo false yields "la" in the message and true yields "el".
    item->Escribir(Propiedad::Articulo, articulo);
    item->Escribir(Propiedad::Descripcion, QStringLiteral("persona"));
    auto* contenedor = Contenedor(item);
    auto* cuadro = Crear<TDBEdit>(contenedor, "Nombre");
    contenedor->show();
    contenedor->EnlazarEventos(true, true);
    cuadro->setFocus();
    cuadro->selectAll();
    QTest::keyClick(cuadro, Qt::Key_Delete);
    otro->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(mensajes,
              QStringList{QStringLiteral("Información|Debe especificar %1 persona.").arg(texto)});
    // The failed check stops the post, keeps the row in edit and returns focus to the empty entry.
    EXPECT_EQ(ds.State(), dsEdit) << "la fila no se guarda";
    EXPECT_EQ(QApplication::focusWidget(), cuadro);
    ds.Cancel();
    delete contenedor;
  }
}

TEST_F(Contenedores, UnaFechaVaciaTomaLaDeHoyAlSalir) {
  auto* contenedor = Contenedor(Item(tiCuadro));
  auto* fecha = Crear<TDBDateEdit>(contenedor, "Alta");
  contenedor->EnlazarEventos(true, true);
  Entrar(fecha);
  Salir(fecha);
  EXPECT_EQ(ds.State(), dsBrowse);
  // A null date field is filled with today's date when the entry is left, and the row is posted.
  EXPECT_EQ(ds.FieldByName("Alta")->AsDateTime().date(), QDate::currentDate());
}

TEST_F(Contenedores, UnValorQueNoConvierteAlGuardarSeInforma) {
  auto* contenedor = Contenedor(Item(tiCuadro));
  auto* cuadro = Crear<TDBEdit>(contenedor, "Nombre");
  contenedor->EnlazarEventos(true, true);
  // Any EConvertError raised while posting becomes one information message instead of escaping the
  // focus handler.
  ds.BeforePost = [](TDataSet*) { throw EConvertError(QStringLiteral("no convierte")); };
  Entrar(cuadro);
  QTest::keyClicks(cuadro, "x");
  Salir(cuadro);
  EXPECT_EQ(mensajes, QStringList{"Información|El valor que está intentando ingresar no es "
                                  "válido. Por favor verifique el tipo de información "
                                  "ingresada."});
  // The hook is cleared before Cancel so no later post in the fixture throws.
  ds.BeforePost = nullptr;
  ds.Cancel();
}

TEST_F(Contenedores, ElTextoCuentaLosCaracteresRestantesQuitaLaMarcaYAvisa) {
  auto* contenedor = Contenedor(Item(tiCuadro));
  auto* cuadro = Crear<TDBEdit>(contenedor, "Nombre");
  plxAsignarDatosControl(cuadro).ColorNormal = clWindow;
  QPalette paleta = cuadro->palette();
  paleta.setColor(QPalette::Base, plxColor(clRed));
  paleta.setColor(QPalette::Text, plxColor(clWhite));
  cuadro->setPalette(paleta);
  contenedor->EnlazarEventos(true, true);
  Entrar(cuadro);
  // The click appends to "Ana", giving four characters of ten, hence 6 remaining.
  QTest::keyClicks(cuadro, "s");
  EXPECT_EQ(cuadro->toolTip(), "Caracteres restantes: 6 de 10");
  // The emoji is two UTF-16 units but one character, so the count drops only to 5.
  QTest::sendKeyEvent(QTest::Click, cuadro, Qt::Key_unknown, QStringLiteral("😀"), Qt::NoModifier);
  EXPECT_EQ(cuadro->toolTip(), "Caracteres restantes: 5 de 10") << "two units, one character";
  // Typing also removes the red missing-value mark, restoring ColorNormal and the window text
  // colour, and reports a change for the box.
  EXPECT_EQ(cuadro->palette().color(QPalette::Base), plxColor(clWindow));
  EXPECT_EQ(cuadro->palette().color(QPalette::Text), plxColor(clWindowText));
  ASSERT_FALSE(cambios.isEmpty());
  EXPECT_EQ(cambios.back(), cuadro);
  ds.Cancel();
}

// An entry marked as missing keeps its mark while it stays empty, also when its record is shown
// again because another value of it was saved; only text in it takes the mark away.
TEST_F(Contenedores, UnaEntradaMarcadaVaciaConservaLaMarcaAlMostrarseDeNuevo) {
  // Nombre is emptied first so both entries start empty when the mark is painted.
  ds.Edit();
  ds.FieldByName("Nombre")->SetAsVariant({});
  ds.Post();
  auto* contenedor = Contenedor(Item(tiCuadro));
  QWidget* entradas[] = {Crear<TDBMemo>(contenedor, "Nombre"),
                         Crear<TDBEdit>(contenedor, "Nombre")};
  contenedor->EnlazarEventos(true, true);
  for (QWidget* entrada : entradas) {
    plxAsignarDatosControl(entrada).ColorNormal = clWindow;
    QPalette paleta = entrada->palette();
    paleta.setColor(QPalette::Base, plxColor(clRed));
    paleta.setColor(QPalette::Text, plxColor(clWhite));
    entrada->setPalette(paleta);
  }
  // Posting another field refreshes the record shown in both entries, the case the mark must
  // survive.
  ds.Edit();
  ds.FieldByName("Marca")->SetAsInteger(7);
  ds.Post();
  for (QWidget* entrada : entradas) {
    EXPECT_EQ(entrada->palette().color(QPalette::Base), plxColor(clRed))
        << entrada->metaObject()->className();
    EXPECT_EQ(entrada->palette().color(QPalette::Text), plxColor(clWhite))
        << entrada->metaObject()->className();
  }
}

TEST_F(Contenedores, UnaNotaMasLargaQueSuCampoSeCortaConUnAviso) {
  auto* contenedor = Contenedor(Item(tiCuadro));
  auto* nota = Crear<TDBMemo>(contenedor, "Nombre");
  contenedor->EnlazarEventos(true, true);
  Entrar(nota);
  nota->clear();
  // Ten characters fill Nombre exactly, so the next key is the one past the limit.
  QTest::keyClicks(nota, "abcdefghij");
  const qsizetype avisosAntes = cambios.size();
  QTest::keyClicks(nota, "k");
  EXPECT_EQ(nota->toPlainText(), "abcdefghij");
  EXPECT_EQ(mensajes, QStringList{"Información|Se ha excedido la cantidad máxima de caracteres "
                                  "disponibles para este cuadro. Por favor resuma el texto "
                                  "ingresado."});
  // The cut keystroke may report at most one change, and the text stays at its first ten
  // characters.
  EXPECT_LE(cambios.size() - avisosAntes, 1);
  EXPECT_EQ(nota->toolTip(), "Caracteres restantes: 0 de 10");
  ds.Cancel();
}

// A piece or a line of an item's actions that does not read is skipped with one log line for each
// line, and no box; the rest of the item's actions applies.
TEST_F(Contenedores, LasAccionesQueNoSeLeenSeSaltanConUnaLineaDeRegistro) {
  qv::qvVaciarLog();
  // Only some pieces fail to read: "abc" and "-5" are dropped while 12, 13 and 14 still apply, and
  // "  0" and "  1|" lead to no enable or disable call at all.
  TItem item = Item(tiCasilla, {"  1|12 abc 13", "  0", "  0|-5 14", "  1|"}, 3);
  item->SetID(41);
  auto* contenedor = Contenedor(item);
  Crear<TDBCheckBox>(contenedor, "Marca");
  contenedor->EnlazarEventos(true, true);
  // With Marca 0, the line for value 1 enables its targets and the line for value 0 disables 14.
  EXPECT_EQ(Habilitaciones(), QStringList({"eventos 12 13 habilitar", "eventos 14 deshabilitar"}));
  EXPECT_TRUE(mensajes.isEmpty());
  // Three log lines are written, all without a message box, and the last one quotes the whole bad
  // line.
  EXPECT_EQ(qv::qvLineasLog().filter("La acción").size(), 3);
  EXPECT_TRUE(qv::qvUltimaLineaLog().endsWith(
      "Error de formato PLX. La acción \"  0|-5 14\" no es válida. En línea: 42"));
  delete contenedor;
}

TEST_F(Contenedores, LaCasillaPreguntaAlDeshabilitarYRestauraAnteUnNo) {
  for (const int contesta : {qv::IDYES, qv::IDNO}) {
    ds.First();
    vista.llamadas.clear();
    avisos.clear();
    mensajes.clear();
    respuesta = contesta;
    // Value 1 disables 12 and 13, so checking the box is what disables them.
    auto* contenedor = Contenedor(Item(tiCasilla, {"  1|12 13"}, 3));
    auto* casilla = Crear<TDBCheckBox>(contenedor, "Marca");
    contenedor->EnlazarEventos(true, true);
    // Hooking applies the unchecked state once: no question, no clearing, no change event.
    EXPECT_EQ(Habilitaciones(), QStringList{"eventos 12 13 habilitar"});
    EXPECT_TRUE(mensajes.isEmpty());
    EXPECT_TRUE(cambios.isEmpty());
    EXPECT_EQ(avisos, QStringList{"3 1 0"});

    // A user click that disables asks first, because the targets are cleared.
    casilla->click();
    QApplication::processEvents();
    EXPECT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(
        mensajes.value(0).startsWith("Confirmación|La opción seleccionada causará la "
                                     "pérdida de información relacionada."));
    if (contesta == qv::IDYES) {
      // Yes applies the disable together with clearing, stores 1 and reports one change.
      EXPECT_EQ(Habilitaciones().back(), "eventos 12 13 deshabilitar limpiar");
      EXPECT_TRUE(casilla->isChecked());
      EXPECT_EQ(ds.FieldByName("Marca")->AsInteger(), 1);
      EXPECT_EQ(cambios.size(), 1);
      // Unchecking enables them again without a question.
      casilla->click();
      QApplication::processEvents();
      EXPECT_EQ(mensajes.size(), 1);
      EXPECT_EQ(Habilitaciones().back(), "eventos 12 13 habilitar limpiar");
    } else {
      // No leaves only the call made on hooking, puts the box back to unchecked, keeps 0 in the
      // field and reports no change.
      EXPECT_EQ(Habilitaciones().size(), 1) << "nada se aplica";
      EXPECT_FALSE(casilla->isChecked());
      EXPECT_EQ(ds.FieldByName("Marca")->AsInteger(), 0);
      EXPECT_TRUE(cambios.isEmpty());
    }
    ds.Cancel();
    cambios.clear();
    delete contenedor;
  }
}

TEST_F(Contenedores, LasAccionesDeUnDialogoDeItemObranSobreLaVistaPrincipal) {
  TVistaDePrueba principal;
  TComponentePresentadorMVP raiz(nullptr, &principal);
  TComponentePresentadorMVP dialogo(nullptr, &vista);
  // Being a detail form under a root presenter sends the item's actions to the root's view rather
  // than the dialog's.
  dialogo.SetFormularioDetalle(true);
  dialogo.SetPresentadorRaiz(&raiz);
  auto* contenedor = Contenedor(Item(tiCasilla, {"  1|12"}));
  Crear<TDBCheckBox>(contenedor, "Marca");
  contenedor->EnlazarEventos(true, true);
  EXPECT_TRUE(Habilitaciones().isEmpty());
  // The enable call lands on the main view alone; the dialog's view records none.
  EXPECT_EQ(principal.llamadas.filter("eventos"), QStringList{"eventos 12 habilitar"});
  dialogo.SetVista(nullptr);
  raiz.SetVista(nullptr);
}

TEST_F(Contenedores, LasOpcionesPreguntanSoloAnteElUsuarioYAvisanDosVeces) {
  // Option index 1, value "b", disables 12, and Ana's "a" enables it on hooking.
  auto* contenedor = Contenedor(Item(tiOpciones, {"  1|12"}, 4));
  auto* opciones = Crear<TDBRadioGroup>(contenedor, "Opcion");
  opciones->SetItems({"a", "b", "c"});
  contenedor->EnlazarEventos(true, true);
  EXPECT_EQ(Habilitaciones(), QStringList{"eventos 12 habilitar"});
  EXPECT_EQ(avisos, QStringList{"4 1 0"});

  // The record moves to an option that disables: no question, no clearing, no second notice.
  avisos.clear();
  // A record move reaches the disabling option without the user, so the targets change without a
  // question, without clearing and with one notice only.
  ds.Next();
  QApplication::processEvents();
  EXPECT_EQ(opciones->ItemIndex(), 1);
  EXPECT_TRUE(mensajes.isEmpty());
  EXPECT_EQ(Habilitaciones().back(), "eventos 12 deshabilitar");
  EXPECT_EQ(avisos, QStringList{"4 1 0"});

  // The user goes back and chooses it again: asked, cleared, told twice.
  ds.First();
  // Back on Ana the option is "a" again before the user picks "b".
  QApplication::processEvents();
  avisos.clear();
  opciones->Buttons()->button(1)->click();
  QApplication::processEvents();
  EXPECT_EQ(mensajes.size(), 1);
  EXPECT_EQ(Habilitaciones().back(), "eventos 12 deshabilitar limpiar");
  // A user choice gives a second notice with Accion 2 after the usual one, and the container
  // remembers index 1 as its last value.
  EXPECT_EQ(avisos, (QStringList{"4 1 0", "4 2 0"}));
  EXPECT_EQ(contenedor->GetUltimoValor(), 1);

  // Declined: the last option comes back, nothing is applied and no second notice follows.
  ds.Cancel();
  // Cancel undoes the accepted choice, so Ana's "a" is what No must bring back.
  ds.First();
  QApplication::processEvents();
  respuesta = qv::IDNO;
  const qsizetype antes = Habilitaciones().size();
  avisos.clear();
  opciones->Buttons()->button(1)->click();
  QApplication::processEvents();
  // Declining restores the previous option in the control and the field, and applies nothing.
  EXPECT_EQ(opciones->ItemIndex(), 0);
  EXPECT_EQ(ds.FieldByName("Opcion")->AsString(), "a");
  EXPECT_EQ(Habilitaciones().size(), antes);
  EXPECT_EQ(avisos, QStringList{"4 1 0"});
  ds.Cancel();
}

// A record that holds no value leaves no option chosen: the targets follow it, unasked; an
// option that disables, declined there, leaves none chosen again.
TEST_F(Contenedores, LasOpcionesSiguenAUnaFilaSinValorYVuelvenANingunaAnteUnNo) {
  // The third row, id 3, has no Opcion, so moving onto it leaves no option chosen.
  ds.Append();
  ds.Fields(0)->SetAsInteger(3);
  ds.Post();
  ds.First();
  auto* contenedor = Contenedor(Item(tiOpciones, {"  1|12"}));
  auto* opciones = Crear<TDBRadioGroup>(contenedor, "Opcion");
  opciones->SetItems({"a", "b", "c"});
  contenedor->EnlazarEventos(true, true);
  ds.Next();
  QApplication::processEvents();
  EXPECT_EQ(Habilitaciones().back(), "eventos 12 deshabilitar");
  ds.Next();
  QApplication::processEvents();
  EXPECT_EQ(opciones->ItemIndex(), -1);
  // No chosen option counts as not disabling, so 12 is enabled again and nobody is asked.
  EXPECT_EQ(Habilitaciones().back(), "eventos 12 habilitar");
  EXPECT_TRUE(mensajes.isEmpty());

  respuesta = qv::IDNO;
  const qsizetype antes = Habilitaciones().size();
  opciones->Buttons()->button(1)->click();
  QApplication::processEvents();
  EXPECT_EQ(mensajes.size(), 1);
  // Declined from no choice, the group returns to no option chosen and the field stays null.
  EXPECT_EQ(opciones->ItemIndex(), -1);
  EXPECT_TRUE(ds.FieldByName("Opcion")->IsNull());
  EXPECT_EQ(Habilitaciones().size(), antes);
  ds.Cancel();
}

TEST_F(Contenedores, LaListaDeBusquedaHabilitaPorSuClaveSinPreguntar) {
  TDataSet lista;
  lista.FieldDefs().Add("id", ftInteger);
  lista.FieldDefs().Add("Nombre", ftString, 10);
  lista.Open();
  for (int id = 1; id <= 5; ++id) {
    lista.Append();
    lista.Fields(0)->SetAsInteger(id);
    lista.Fields(1)->SetAsString(QString::number(id));
    lista.Post();
  }
  TDataSource fuenteLista;
  fuenteLista.SetDataSet(&lista);
  // The combo's keys are ids 1 to 5 and the action's number is the key that enables, so Ana's key
  // 1 disables on hooking.
  auto* contenedor = Contenedor(Item(tiListaClave, {"  4|300"}));
  auto* busqueda = Crear<TDBLookupComboBox>(contenedor, "Clave");
  busqueda->SetListSource(&fuenteLista);
  busqueda->SetListField("Nombre");
  busqueda->SetKeyField("id");
  contenedor->EnlazarEventos(true, true);
  EXPECT_EQ(Habilitaciones(), QStringList{"eventos 45 deshabilitar"});

  // findData maps a key to its entry index, so this picks key 4.
  Elegir(busqueda, busqueda->findData(4));
  EXPECT_EQ(Habilitaciones().back(), "eventos 45 habilitar limpiar");
  Elegir(busqueda, busqueda->findData(2));
  EXPECT_EQ(Habilitaciones().back(), "eventos 45 deshabilitar limpiar");
  // With no grid holding rows among the targets, switching keys clears without asking.
  EXPECT_TRUE(mensajes.isEmpty());

  // A grid of the items it disables holds rows: asked, and No brings the key back.
  Elegir(busqueda, busqueda->findData(4));
  // The grid is registered under 300, the action's target, after key 4 has enabled it.
  GrillaConFilas(300);
  respuesta = qv::IDNO;
  const qsizetype antes = Habilitaciones().size();
  Elegir(busqueda, busqueda->findData(3));
  QApplication::processEvents();
  EXPECT_EQ(mensajes.size(), 1);
  EXPECT_EQ(Habilitaciones().size(), antes);
  EXPECT_EQ(ds.FieldByName("Clave")->AsInteger(), 4);
  // No writes key 4 back into both the field and the lookup control.
  EXPECT_EQ(busqueda->KeyValue(), 4);
  ds.Cancel();
  delete contenedor;
}

TEST_F(Contenedores, LaListaDeDatosHabilitaPorSuValorYPreguntaAntesDeVaciarUnaGrilla) {
  // Value 2 is the one that enables 20, so Ana's Marca 0 disables it on hooking.
  auto* contenedor = Contenedor(Item(tiLista, {"  2|20"}));
  auto* lista = Crear<TDBComboBox>(contenedor, "Marca");
  lista->SetItems({"cero", "uno", "dos"});
  lista->SetValues({"0", "1", "2"});
  contenedor->EnlazarEventos(true, true);
  EXPECT_EQ(Habilitaciones(), QStringList{"eventos 20 deshabilitar"});
  Elegir(lista, 2);
  EXPECT_EQ(Habilitaciones().back(), "eventos 20 habilitar limpiar");
  EXPECT_TRUE(mensajes.isEmpty());

  // Only from here on does a target hold rows, so only the choices below ask.
  GrillaConFilas(20);
  for (const int contesta : {qv::IDNO, qv::IDYES}) {
    respuesta = contesta;
    mensajes.clear();
    Elegir(lista, 1);
    QApplication::processEvents();
    EXPECT_EQ(mensajes.size(), 1);
    // No keeps 2 in the field and Yes stores 1; the loop tries No first so Yes still finds value 2
    // to leave.
    EXPECT_EQ(ds.FieldByName("Marca")->AsInteger(), contesta == qv::IDNO ? 2 : 1);
  }
  EXPECT_EQ(Habilitaciones().back(), "eventos 20 deshabilitar limpiar");
  ds.Cancel();
}

// Only a grid's rows are at stake: a text box over a data set with rows is no grid to empty.
TEST_F(Contenedores, UnCuadroSobreUnConjuntoConFilasNoEsUnaGrillaQueVaciar) {
  auto* contenedor = Contenedor(Item(tiLista, {"  2|20"}));
  auto* lista = Crear<TDBComboBox>(contenedor, "Marca");
  lista->SetItems({"cero", "uno", "dos"});
  lista->SetValues({"0", "1", "2"});
  contenedor->EnlazarEventos(true, true);
  Elegir(lista, 2);
  // A text box registered under target 20 sits on ds, which has rows, yet no question follows.
  auto* cuadro = Contenedor(Item(tiCuadro, {}, 20));
  Crear<TDBEdit>(cuadro, "Marca");
  vista.contenedores.insert(20, cuadro);
  Elegir(lista, 1);
  QApplication::processEvents();
  EXPECT_TRUE(mensajes.isEmpty());
  EXPECT_EQ(Habilitaciones().back(), "eventos 20 deshabilitar limpiar");
  ds.Cancel();
}

TEST_F(Contenedores, LasOpcionesEntreDosValoresQueDeshabilitanPreguntanSiVacianUnaGrilla) {
  // Values 1 and 2 both disable 12, so moving between them keeps 12 disabled.
  auto* contenedor = Contenedor(Item(tiOpciones, {"  1|12", "  2|12"}));
  auto* opciones = Crear<TDBRadioGroup>(contenedor, "Opcion");
  opciones->SetItems({"a", "b", "c"});
  contenedor->EnlazarEventos(true, true);
  opciones->Buttons()->button(1)->click();
  EXPECT_EQ(mensajes.size(), 1);
  GrillaConFilas(12);
  respuesta = qv::IDNO;
  // Once a grid under 12 has rows, moving from one disabling value to the other asks again, and No
  // keeps option 1.
  opciones->Buttons()->button(2)->click();
  QApplication::processEvents();
  EXPECT_EQ(mensajes.size(), 2);
  EXPECT_EQ(opciones->ItemIndex(), 1);
  ds.Cancel();
}

TEST_F(Contenedores, RecorrerLasFilasSoloHabilitaYDeshabilita) {
  auto* contenedor = Contenedor(Item(tiCasilla, {"  1|12"}));
  Crear<TDBCheckBox>(contenedor, "Marca");
  auto* otro = Contenedor(Item(tiLista, {"  2|20"}));
  auto* lista = Crear<TDBComboBox>(otro, "Marca");
  lista->SetItems({"cero", "uno", "dos"});
  lista->SetValues({"0", "1", "2"});
  // The grid under 12 has a row, which record moves must leave in place.
  GrillaConFilas(12);
  contenedor->EnlazarEventos(true, true);
  otro->EnlazarEventos(true, true);
  // Two round trips over rows with Marca 0 and 1 apply both states to both containers without any
  // question.
  for (int vuelta = 0; vuelta < 2; ++vuelta) {
    ds.Next();
    QApplication::processEvents();
    ds.First();
    QApplication::processEvents();
  }
  EXPECT_TRUE(mensajes.isEmpty());
  // The message shows every recorded call if any of them cleared.
  EXPECT_TRUE(Habilitaciones().filter("limpiar").isEmpty())
      << Habilitaciones().join(", ").toStdString();
  EXPECT_TRUE(Habilitaciones().contains("eventos 12 deshabilitar"));
  EXPECT_EQ(grilla.RecordCount(), 1);
}

TEST_F(Contenedores, EnlazarEsIdempotenteYDesenlazarSoloQuitaLosDatos) {
  auto* contenedor = Contenedor(Item(tiCasilla, {"  1|12"}));
  auto* casilla = Crear<TDBCheckBox>(contenedor, "Marca");
  contenedor->EnlazarEventos(true, true);
  // Hooking a second time applies nothing more.
  contenedor->EnlazarEventos(true, true);
  EXPECT_EQ(Habilitaciones().size(), 1);

  // After this call a click applies no action and asks nothing, but entering still edits the row.
  contenedor->EnlazarEventos(false, false);
  casilla->click();
  QApplication::processEvents();
  EXPECT_EQ(Habilitaciones().size(), 1);
  EXPECT_TRUE(mensajes.isEmpty());
  Salir(casilla);
  Entrar(casilla);
  EXPECT_EQ(ds.State(), dsEdit) << "la entrada sigue enlazada";

  // The click left the box checked, so this call applies that state once and disables 12.
  contenedor->EnlazarEventos(false, true);
  EXPECT_EQ(Habilitaciones(), (QStringList{"eventos 12 habilitar", "eventos 12 deshabilitar"}));
  ds.Cancel();
}

TEST_F(Contenedores, LiberarUnContenedorNoTocaElManejadorDelCampo) {
  int avisados = 0;
  ds.FieldByName("Nombre")->OnChange = [&avisados](TField*) { ++avisados; };
  auto* contenedor = Contenedor(Item(tiCuadro));
  auto* cuadro = Crear<TDBEdit>(contenedor, "Nombre");
  // The other edit belongs to no container and keeps its own enter handler.
  auto* ajeno = new TDBEdit(vista.GetPanelCompuesto());
  int entradasAjenas = 0;
  ajeno->OnEnter = [&entradasAjenas](TDBControl*) { ++entradasAjenas; };
  contenedor->EnlazarEventos(true, true);
  Entrar(cuadro);
  // The container is deleted while its entry is being edited, and the field's own change handler
  // must still fire once afterwards.
  delete contenedor;
  ds.FieldByName("Nombre")->SetAsString("Sol");
  EXPECT_EQ(avisados, 1);
  Entrar(ajeno);
  EXPECT_EQ(entradasAjenas, 1);
  ds.Cancel();
}

TEST_F(Contenedores, ElTituloEnlazadoAbreSuPunto) {
  TComponentePresentadorMVP presentador(nullptr, &vista);
  QList<int> puntos;
  presentador.MostrarDetalle = [&puntos](const TplxPedidoDetalle& p) { puntos << p.Punto; };
  QList<int> detalles;
  vista.eventos.AlControlEvento = [&detalles](QObject*, const TplxControlEventoInformacion& i) {
    detalles << i.Tipo << i.EventoID;
  };
  auto* contenedor = Contenedor(Item(tiTitulo, {}, 8));
  auto* titulo = Crear<QLabel>(contenedor);
  // Only this label names a point and shows a pointing cursor; the plain label beside it opens
  // nothing.
  plxAsignarDatosControl(titulo).Punto = 5;
  auto* simple = Crear<QLabel>(contenedor);
  titulo->setCursor(Qt::PointingHandCursor);
  contenedor->EnlazarEventos(true, true);
  Pulsar(simple);
  EXPECT_TRUE(puntos.isEmpty());
  Pulsar(titulo);
  EXPECT_EQ(puntos, QList<int>{5});
  // The control event carries the item's EventoID 8 after its type.
  EXPECT_EQ(detalles, (QList<int>{17, 8}));
  presentador.SetVista(nullptr);
}

TEST_F(Contenedores, PulsarSeleccionaUnoYDeseleccionaLosDemas) {
  auto* uno = Contenedor(Item(tiCuadro));
  auto* dos = Contenedor(Item(tiCuadro));
  QList<bool> selecciones;
  dos->AlSeleccionar = [&selecciones](const TItem&, bool valor) { selecciones << valor; };
  // Indices follow creation order on the same panel.
  EXPECT_EQ(uno->GetIndice(), 0);
  EXPECT_EQ(dos->GetIndice(), 1);
  Pulsar(uno);
  Pulsar(dos);
  EXPECT_FALSE(uno->GetSeleccionado());
  EXPECT_TRUE(dos->GetSeleccionado());
  // Shift adds uno to the selection without taking dos out of it.
  Pulsar(uno, QEvent::MouseButtonRelease, Qt::ShiftModifier);
  EXPECT_TRUE(uno->GetSeleccionado());
  EXPECT_TRUE(dos->GetSeleccionado());
  // While the view forbids deselecting, a click on dos leaves uno selected.
  vista.sinDeseleccionar = true;
  dos->Seleccionar(false);
  Pulsar(dos);
  EXPECT_TRUE(uno->GetSeleccionado());
  // The notices for dos are the click at select time, the explicit unselect and the later click.
  EXPECT_EQ(selecciones, (QList<bool>{true, false, true}));
  dos->SetSeleccionable(false);
  // A container that is not selectable ignores the unselect and stays selected.
  dos->Seleccionar(false);
  EXPECT_TRUE(dos->GetSeleccionado());
}

TEST_F(Contenedores, ElAreaDesplazableSeleccionaYAplicaLaPlantillaAlDobleClic) {
  auto modelo = std::make_shared<TItemPuntoCompuesto>();
  TComponentePresentadorMVP presentador(modelo, &vista);
  vista.autoAlturaTitulos = false;
  TScrollBoxContenedor caja(vista.GetScrollHost());
  // The box stays hidden until it has a root and hides again when the root is cleared.
  EXPECT_TRUE(caja.isHidden());
  caja.SetRaiz(modelo);
  EXPECT_FALSE(caja.isHidden());
  caja.SetPresentador(&presentador);
  auto* contenedor = new TPanelContenedor(&vista, caja.Contenido());
  contenedor->Seleccionar(true);
  QList<TItem> pulsados;
  caja.AlPulsar = [&pulsados](const TItem& item, QPoint) { pulsados << item; };
  // A click on the content selects the box, unselects its containers and reports the root item.
  Pulsar(caja.Contenido());
  EXPECT_TRUE(caja.GetSeleccionado());
  EXPECT_FALSE(contenedor->GetSeleccionado());
  EXPECT_EQ(pulsados, QList<TItem>{modelo});
  // A click on a container takes the selection from the box.
  contenedor->Pulsar({});
  EXPECT_FALSE(caja.GetSeleccionado());

  vista.ocupada = true;
  // A double click on a busy view does nothing; otherwise it switches on autoAlturaTitulos and
  // asks the view for a template.
  Pulsar(caja.Contenido(), QEvent::MouseButtonDblClick);
  EXPECT_FALSE(vista.autoAlturaTitulos);
  vista.ocupada = false;
  Pulsar(caja.Contenido(), QEvent::MouseButtonDblClick);
  EXPECT_TRUE(vista.autoAlturaTitulos);
  EXPECT_EQ(vista.llamadas.back(), "plantilla 3");
  caja.SetRaiz(nullptr);
  EXPECT_TRUE(caja.isHidden());
  presentador.SetVista(nullptr);
}

TEST_F(Contenedores, LasAnclasDerechasSiguenAlAnfitrion) {
  TScrollBoxContenedor caja;
  caja.resize(300, 200);
  caja.show();
  auto* contenedor = new TPanelContenedor(&vista, caja.Contenido());
  // The container keeps 10 pixels on the left and 4 on the right inside the content.
  contenedor->setGeometry(10, 10, caja.Contenido()->width() - 10 - 4, 40);
  contenedor->show();
  plxAnclar(*contenedor, akIzquierda | akArriba | akDerecha, caja.Contenido()->width());
  auto* fijo = Crear<TDBEdit>(contenedor, "Nombre");
  fijo->setGeometry(0, 0, 50, 21);
  auto* ancho = Crear<TDBEdit>(contenedor, "Nombre");
  // The stretched edit keeps 60 on the left and 4 on the right, and the right-anchored one sits 30
  // from the container's right edge.
  ancho->setGeometry(60, 0, contenedor->width() - 60 - 4, 21);
  plxAnclar(*ancho, akIzquierda | akArriba | akDerecha, contenedor->width());
  auto* movil = Crear<TDBEdit>(contenedor, "Nombre");
  movil->setGeometry(contenedor->width() - 30, 22, 20, 15);
  plxAnclar(*movil, akArriba | akDerecha, contenedor->width());
  // Narrower than its content, a control keeps the least width that shows it (the stretched
  // edit's own least width after its left and right distances), and gets its width back later.
  for (QWidget* control : {static_cast<QWidget*>(fijo), static_cast<QWidget*>(ancho),
                           static_cast<QWidget*>(movil)})
    control->show();
  const int minimoEdit = ancho->minimumSizeHint().width();
  // The 8 case forces the least widths; for a content width of 300, say, the container would be
  // 286 wide and the edit 222.
  for (const int anchoCaja : {500, 8, 260, 400}) {
    caja.resize(anchoCaja, 200);
    QApplication::processEvents();
    const int derecha = caja.Contenido()->width();
    EXPECT_EQ(derecha, caja.viewport()->width());
    EXPECT_EQ(contenedor->width(), std::max(60 + minimoEdit + 4, derecha - 10 - 4)) << anchoCaja;
    EXPECT_EQ(ancho->width(), std::max(minimoEdit, contenedor->width() - 60 - 4)) << anchoCaja;
    EXPECT_EQ(movil->x(), contenedor->width() - 30);
    EXPECT_EQ(fijo->geometry(), QRect(0, 0, 50, 21));
  }
}

TEST_F(Contenedores, LasManijasAparecenSoloMientrasSeVerificanLosRequeridos) {
  // No handles are built while required values are not being checked.
  EXPECT_TRUE(Contenedor(Item(tiCuadro))->Manijas().isEmpty());

  // RAII clears the flag even when an ASSERT below returns early.
  TVerificando verificando;
  auto modelo = std::make_shared<TItemPuntoCompuesto>();
  TComponentePresentadorMVP presentador(modelo, &vista);
  TItem item = Item(tiCuadro, {}, 7);
  item->Escribir(Propiedad::Alto, 21);
  item->Escribir(Propiedad::Ancho, 100);
  item->Escribir(Propiedad::Campo, QStringLiteral("Nombre"));
  auto* contenedor = Contenedor(item);
  vista.GetScrollHost()->show();
  contenedor->show();
  // The tooltip shows height by width, then the identifier and the field.
  EXPECT_TRUE(contenedor->toolTip().startsWith("Cuadro (21x100)\n\nIdentificador: 7"));
  EXPECT_TRUE(contenedor->toolTip().contains("\nCampo: Nombre"));
  contenedor->resize(120, 40);
  auto* cuadro = Crear<TDBEdit>(contenedor, "Nombre");
  contenedor->EnlazarEventos(true, true);
  ASSERT_EQ(contenedor->Manijas().size(), 4);
  for (TManija* manija : contenedor->Manijas()) EXPECT_TRUE(manija->isHidden());

  // A click on a control selects its container and changes nothing.
  Pulsar(cuadro, QEvent::MouseButtonPress);
  // Pressing on a control selects its container; nothing enters edit and typing reports no change.
  EXPECT_TRUE(contenedor->GetSeleccionado());
  EXPECT_EQ(ds.State(), dsBrowse);
  QTest::keyClicks(cuadro, "x");
  EXPECT_TRUE(cambios.isEmpty());
  for (TManija* manija : contenedor->Manijas()) EXPECT_FALSE(manija->isHidden());
  const QList<QPoint> esquinas = {{0, 0}, {115, 0}, {115, 35}, {0, 35}};
  // The corners sit 5 pixels in from the far edges, for example 120 − 5 = 115.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(contenedor->Manijas()[i]->pos(), esquinas[i]) << i;
  contenedor->SetMarco(true);
  // With a frame, the bottom-left handle is hidden.
  EXPECT_TRUE(contenedor->Manijas()[3]->isHidden());

  // Dragging the bottom-right handle sizes the item and the container; the handles follow.
  TManija* esquina = contenedor->Manijas()[2];
  const QPointF inicio = esquina->mapToGlobal(QPointF(1, 1));
  QMouseEvent presion(QEvent::MouseButtonPress, QPointF(1, 1), inicio, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(esquina, &presion);
  QMouseEvent mover(QEvent::MouseMove, QPointF(11, 6), inicio + QPointF(10, 5), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(esquina, &mover);
  // A drag of (10,5) grows the item from 100x21 to 110x26, the container from 120x40 to 130x45,
  // and moves the handle to (125,40).
  EXPECT_EQ(item->Entero(Propiedad::Ancho), 110);
  EXPECT_EQ(item->Entero(Propiedad::Alto), 26);
  EXPECT_EQ(contenedor->size(), QSize(130, 45));
  EXPECT_EQ(esquina->pos(), QPoint(125, 40));
  QMouseEvent soltar(QEvent::MouseButtonRelease, QPointF(11, 6), inicio + QPointF(10, 5),
                     Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(esquina, &soltar);
  QApplication::processEvents();
  // The template is refreshed once, on release, not while moving.
  EXPECT_EQ(vista.llamadas, QStringList{"plantilla 0"});

  // The menu of the first handle.
  QStringList textos;
  for (QAction* accion : contenedor->Manijas()[0]->Menu()->actions())
    textos << (accion->isSeparator() ? "-" : accion->text());
  EXPECT_EQ(textos, (QStringList{"Alinear &abajo", "Alinear a la &derecha", "-",
                                 "A&nclar a la derecha", "&Desanclar"}));
  // Each entry pairs a menu index with the property and value it must write; index 2 is the
  // separator and is left out.
  const std::vector<std::tuple<int, Propiedad, QVariant>> comandos = {
      {0, Propiedad::Alineacion, 1},
      {1, Propiedad::Alineacion, 0},
      {3, Propiedad::AnclaDerecha, true},
      {4, Propiedad::AnclaDerecha, false}};
  for (const auto& [indice, propiedad, valor] : comandos) {
    vista.llamadas.clear();
    contenedor->Manijas()[0]->Menu()->actions()[indice]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(item->Leer(propiedad), valor) << indice;
    // Each command refreshes the template exactly once.
    EXPECT_EQ(vista.llamadas, QStringList{"plantilla 0"});
  }
  presentador.SetVista(nullptr);
}

}  // namespace
