/*
 * Holds the widgets of a form's surface: a scroll box that hosts a root's surface, panels that
 * each carry one item's controls, and the small handles that resize and realign a panel while
 * plxVerificandoRequeridos is set. A panel hooks its controls' focus and data signals through
 * EnlazarEventos and keeps them per control in a TEnlace. Entering a field puts its data set into
 * edit; leaving it checks the required value and posts. A list control's value change goes through
 * AplicarCambio to Accionar, which asks plxDecidirAcciones what to enable, confirms a loss of data
 * and can put the old value back with Restaurar. Changes the program makes are queued by
 * CambioPendiente, changes the user makes apply at once, and restaurando_ silences the signals
 * that a restore raises.
 */
#include "framework/plxContenedores.h"

#include "core/qvLog.h"
#include "core/qvMensaje.h"
#include "core/qvRelojArena.h"
#include "framework/plxAcciones.h"
#include "framework/plxControl.h"
#include "framework/plxFoco.h"
#include "framework/plxFunciones.h"
#include "framework/plxPaletas.h"
#include "framework/plxPresentador.h"
#include "framework/plxTexto.h"
#include "platform/db/DBCtrls.h"
#include "platform/db/DBGrids.h"
#include "platform/db/DBText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDate>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTableView>
#include <QToolTip>

namespace plx {

namespace {

const QString kPerdida = QStringLiteral(
    "La opción seleccionada causará la pérdida de información relacionada. ¿Desea continuar?");
// The first argument is the article and the second the item's description.
const QString kRequerido = QStringLiteral("Debe especificar %1 %2.");
const QString kValorInvalido = QStringLiteral(
    "El valor que está intentando ingresar no es válido. Por favor verifique el tipo de "
    "información ingresada.");
const QString kMemoExcedido = QStringLiteral(
    "Se ha excedido la cantidad máxima de caracteres disponibles para este cuadro. Por favor "
    "resuma el texto ingresado.");
const QString kRestantes = QStringLiteral("Caracteres restantes: %1 de %2");

constexpr TColor kColorPlano = 0x00C56A31;

void PonerColor(QWidget* control, QPalette::ColorRole rol, TColor color) {
  plxColorear(*control, [&](QPalette& paleta) { paleta.setColor(rol, plxColor(color)); });
}

// Detects the mark of a missing value (a red base or white text) by comparing the palette role
// with the given color.
bool TieneColor(const QWidget* control, QPalette::ColorRole rol, TColor color) {
  return control->palette().color(rol) == plxColor(color);
}

// The data source a control is bound to.
TDataSource* FuenteDe(const QWidget* control) {
  // Only data-aware controls and grids have a source; any other widget gives none.
  if (const auto* dato = dynamic_cast<const TDBControl*>(control)) return dato->DataSource();
  if (const auto* grilla = dynamic_cast<const TDBGrid*>(control)) return grilla->DataSource();
  return nullptr;
}

TDataSet* ConjuntoDe(const QWidget* control) {
  TDataSource* fuente = FuenteDe(control);
  return fuente ? fuente->DataSet() : nullptr;
}

bool EsEntero(TFieldType tipo) {
  return tipo == ftSmallint || tipo == ftInteger || tipo == ftLargeint;
}

// A null value, or one that does not convert, gives nothing; for example "7" gives 7 and "abc"
// gives nothing.
std::optional<int> Entero(const QVariant& valor) {
  bool ok = false;
  const int numero = valor.toInt(&ok);
  if (valor.isNull() || !ok) return std::nullopt;
  return numero;
}

// The kind of list control whose value drives actions; none for the others.
std::optional<TplxControlAccion> ControlAccion(const QWidget* control) {
  if (dynamic_cast<const QCheckBox*>(control)) return TplxControlAccion::Casilla;
  if (dynamic_cast<const TDBRadioGroup*>(control)) return TplxControlAccion::Opciones;
  // The lookup test comes before the plain data list, so a control that is both is treated as a
  // lookup.
  if (dynamic_cast<const TDBLookupComboBox*>(control)) return TplxControlAccion::Lookup;
  if (dynamic_cast<const TDBComboBox*>(control)) return TplxControlAccion::ListaDatos;
  return std::nullopt;
}

// Whether a lookup list's keys are integers (its key field, or the record's position).
bool ClaveEntera(const TDBLookupComboBox* lista) {
  // Without a key field, the keys are record positions and therefore integers.
  if (lista->KeyField().isEmpty()) return true;
  TDataSource* fuente = lista->ListSource();
  TDataSet* conjunto = fuente ? fuente->DataSet() : nullptr;
  const TField* clave = conjunto ? conjunto->FindField(lista->KeyField()) : nullptr;
  // With a key field, only integer field types count; a missing list source, data set or field
  // gives false.
  return clave && EsEntero(clave->DataType());
}

// The value of a list control that its actions compare.
std::optional<int> ValorDe(const QWidget* control, TplxControlAccion tipo) {
  switch (tipo) {
    case TplxControlAccion::Casilla:
      // A check box compares as 1 when checked and 0 when not.
      return static_cast<const QCheckBox*>(control)->isChecked() ? 1 : 0;
    case TplxControlAccion::Opciones:
      return static_cast<const TDBRadioGroup*>(control)->ItemIndex();
    case TplxControlAccion::Lookup:
      return Entero(static_cast<const TDBLookupComboBox*>(control)->KeyValue());
    case TplxControlAccion::ListaDatos: {
      const TField* campo = static_cast<const TDBComboBox*>(control)->Field();
      return campo ? Entero(campo->AsVariant()) : std::nullopt;
    }
  }
  return std::nullopt;
}

// Sets the Inicial mark of a control's record while it lives.
class TMarcaInicial {
 public:
  // The record comes from plxAsignarDatosControl. While Inicial is set, Accionar treats the change
  // as not the user's and skips AlCambiar.
  explicit TMarcaInicial(QWidget* control) : datos_(plxAsignarDatosControl(control)) {
    datos_.Inicial = true;
  }
  // Clearing the mark in the destructor resets it even when the guarded action leaves by an
  // exception.
  ~TMarcaInicial() { datos_.Inicial = false; }
  TMarcaInicial(const TMarcaInicial&) = delete;
  TMarcaInicial& operator=(const TMarcaInicial&) = delete;

 private:
  TplxDatosControl& datos_;
};

}  // namespace

// ---- TScrollBoxContenedor

class TScrollBoxContenedor::TContenido : public QWidget {
 public:
  // The widget that the scroll area scrolls; its mouse events go to the owning box.
  explicit TContenido(TScrollBoxContenedor* caja) : caja_(caja) {}
  TScrollBoxContenedor* Caja() const { return caja_; }

 protected:
  void mouseReleaseEvent(QMouseEvent* evento) override {
    const QPoint posicion = evento->position().toPoint();
    // Only a left-button release selects, and it passes the point in the surface's own
    // coordinates.
    if (evento->button() == Qt::LeftButton) GuardControlAction([&] { caja_->Pulsar(posicion); });
  }
  void mouseDoubleClickEvent(QMouseEvent*) override {
    GuardControlAction([&] { caja_->DobleClic(); });
  }

 private:
  TScrollBoxContenedor* caja_;
};

// The box starts hidden and is shown only once SetRaiz gives it a root.
TScrollBoxContenedor::TScrollBoxContenedor(QWidget* padre)
    : QScrollArea(padre), contenido_(new TContenido(this)) {
  setWidget(contenido_);
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  // The surface itself draws no sign of the focus: Tab passes over it to its controls, which
  // scroll into sight as they take it; a click on the surface still gives it the keys to scroll.
  setFocusPolicy(Qt::ClickFocus);
  hide();
}

TScrollBoxContenedor::~TScrollBoxContenedor() = default;

// The children anchored to the right follow what the viewport shows: the surface's own width
// changes only with the range it scrolls over.
void TScrollBoxContenedor::resizeEvent(QResizeEvent* evento) {
  QScrollArea::resizeEvent(evento);
  plxAjustarAnclas(*contenido_);
}

void TScrollBoxContenedor::SetRango(QSize rango) {
  // With a resizable widget, the surface grows to fill the viewport but never shrinks below this
  // size, so a range larger than the viewport brings up the scroll bars.
  contenido_->setMinimumSize(rango);
}

TScrollBoxContenedor* TScrollBoxContenedor::DeContenido(const QWidget* contenido) {
  const auto* superficie = dynamic_cast<const TContenido*>(contenido);
  // Gives null for any widget that is not some box's surface.
  return superficie ? superficie->Caja() : nullptr;
}

void TScrollBoxContenedor::SetRaiz(TItem raiz) {
  raiz_ = std::move(raiz);
  setVisible(raiz_ != nullptr);
}

void TScrollBoxContenedor::Seleccionar(bool valor) {
  // The box takes its parent's palette again on every call, selected or not.
  if (parentWidget()) setPalette(parentWidget()->palette());
  // Selecting the box deselects the panels placed directly on its surface; nested panels are not
  // reached.
  if (valor)
    for (QObject* hijo : contenido_->children())
      if (auto* contenedor = dynamic_cast<TPanelContenedor*>(hijo)) contenedor->Seleccionar(false);
  seleccionado_ = valor;
  // Unlike a panel, the box notifies on every call, even when the state does not change.
  if (AlSeleccionar) AlSeleccionar(raiz_, valor);
}

void TScrollBoxContenedor::Pulsar(QPoint posicion) {
  Seleccionar(true);
  if (AlPulsar) AlPulsar(raiz_, posicion);
}

void TScrollBoxContenedor::DobleClic() {
  // Nothing happens without a presenter or while the view is busy.
  if (!presentador_ || presentador_->VistaOcupada()) return;
  if (IVistaFormulario* vista = presentador_->GetVista()) vista->SetAutoAlturaTitulos(true);
  presentador_->AplicarPlantilla(3);
}

// ---- TPanelContenedor

// What the container hooked on one control, so that it can unhook exactly that.
struct TPanelContenedor::TEnlace {
  // The focus hooks and the data hooks are kept apart so that DesenlazarDatos can drop the data
  // hooks while the focus hooks stay.
  QList<QMetaObject::Connection> foco, datos;
  QMetaObject::Connection destruido;
  bool focoEnlazado = false;
  bool datosEnlazados = false;
  bool pulsable = false;   // its clicks run PulsarControl
  bool pendiente = false;  // a change not made by the user waits to be applied
  bool cortado = false;    // the memo just cut the user's text
  // Destroying an entry unhooks its control, so erasing it from enlaces_ is enough to undo every
  // connection.
  ~TEnlace() {
    for (const auto& c : foco) QObject::disconnect(c);
    for (const auto& c : datos) QObject::disconnect(c);
    QObject::disconnect(destruido);
  }
};

TPanelContenedor::TPanelContenedor(IVistaFormulario* vista, QWidget* padre)
    : QFrame(padre), vista_(vista) {
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(false);
  // The four handles exist only when plxVerificandoRequeridos is set at construction time; their
  // kinds are 0 to 3.
  if (!plxVerificandoRequeridos) return;
  for (int tipo = 0; tipo < 4; ++tipo) {
    auto* manija = new TManija(this);
    manija->SetTipo(tipo);
    manijas_.append(manija);
  }
}

TPanelContenedor::~TPanelContenedor() {
  for (auto& [control, enlace] : enlaces_) {
    if (enlace->focoEnlazado) {
      // OnEnter and OnExit capture this, so they are cleared before the panel goes away.
      if (auto* dato = dynamic_cast<TDBControl*>(control)) {
        dato->OnEnter = nullptr;
        dato->OnExit = nullptr;
      }
      control->removeEventFilter(this);
    }
  }
  // Clearing the map destroys every entry, which disconnects each remaining signal.
  enlaces_.clear();
}

void TPanelContenedor::ArmarAyuda(TItem item) {
  item_ = std::move(item);
  if (!plxVerificandoRequeridos || !item_) return;
  // The first line is the kind's name with height by width; for example, Alto 20 and Ancho 100
  // give "(20x100)".
  QString ayuda = QStringLiteral("%1 (%2x%3)\n")
                      .arg(plxNombreTipo(plxTipoComponente(*item_)), item_->Texto(Propiedad::Alto),
                           item_->Texto(Propiedad::Ancho));
  const std::pair<const char*, Propiedad> pares[] = {{"Identificador", Propiedad::EventoID},
                                                     {"Fuente", Propiedad::Tabla},
                                                     {"Campo", Propiedad::Campo},
                                                     {"Descripción", Propiedad::Descripcion}};
  for (const auto& [etiqueta, propiedad] : pares) {
    const QString valor = item_->Texto(propiedad);
    // Empty values and values that are a single space are left out of the help.
    if (!valor.isEmpty() && valor != QStringLiteral(" "))
      ayuda += QStringLiteral("\n%1: %2").arg(QString::fromUtf8(etiqueta), valor);
  }
  setToolTip(ayuda);
}

QList<QWidget*> TPanelContenedor::Controles() const {
  QList<QWidget*> controles;
  for (QWidget* hijo : findChildren<QWidget*>()) {
    // A descendant counts as a control only when it has a control record and is not a handle.
    if (!plxDatosControl(hijo) || dynamic_cast<TManija*>(hijo)) continue;
    QWidget* dueno = hijo->parentWidget();
    while (dueno && !dynamic_cast<TPanelContenedor*>(dueno)) dueno = dueno->parentWidget();
    // A control belongs to the nearest enclosing panel, so the controls of a nested panel are left
    // to that panel.
    if (dueno == this) controles.append(hijo);
  }
  return controles;
}

void TPanelContenedor::EnlazarEventos(bool foco, bool datos) {
  for (QWidget* control : Controles()) {
    // EnlazarEventos can run again; the flags on each entry make sure every hook is made only
    // once.
    auto& enlace = enlaces_[control];
    if (!enlace) {
      enlace = std::make_unique<TEnlace>();
      enlace->destruido =
          connect(control, &QObject::destroyed, this, [this, control] { enlaces_.erase(control); });
    }
    // While plxVerificandoRequeridos is set, each control gets only the click filter, with no
    // focus or data hooks.
    if (plxVerificandoRequeridos) {
      if (!enlace->focoEnlazado) {
        enlace->focoEnlazado = enlace->pulsable = true;
        control->installEventFilter(this);
      }
      continue;
    }
    if (foco && !enlace->focoEnlazado) EnlazarFoco(control, *enlace);
    if (datos && !enlace->datosEnlazados) {
      const auto* dato = dynamic_cast<const TDBControl*>(control);
      // Read-only data controls get no data hooks.
      if (dato && dato->ReadOnly()) continue;
      EnlazarDatos(control, *enlace);
      // A list control that drives actions logs its invalid actions and then applies its current
      // value as an initial change.
      if (ControlAccion(control)) {
        RegistrarAccionesInvalidas();
        AplicarInicial(control);
      }
    } else if (!datos && enlace->datosEnlazados) {
      DesenlazarDatos(*enlace);
    }
  }
  datosEnlazados_ = datos;
}

// Applies the current value of every data-hooked list control again as an initial change.
void TPanelContenedor::AplicarAcciones() {
  for (QWidget* control : Controles()) {
    const auto it = enlaces_.find(control);
    if (it != enlaces_.end() && it->second->datosEnlazados && ControlAccion(control))
      AplicarInicial(control);
  }
}

void TPanelContenedor::RegistrarAccionesInvalidas() const {
  if (!item_) return;
  for (const QString& invalida : plxAccionesInvalidas(item_->Lista(Propiedad::Acciones)))
    qv::qvRegistrarLog(invalida + QStringLiteral(" En línea: ") + QString::number(item_->GetID() + 1));
}

void TPanelContenedor::AplicarInicial(QWidget* control) {
  TMarcaInicial marca(control);
  // The mark is set only for the duration of this change.
  GuardControlAction([&] { AplicarCambio(control, false); });
}

void TPanelContenedor::EnlazarFoco(QWidget* control, TEnlace& enlace) {
  enlace.focoEnlazado = true;
  // Data controls hook through OnEnter and OnExit, grids through clicks on their view, and any
  // other control except check boxes and combo boxes through the click filter.
  if (auto* dato = dynamic_cast<TDBControl*>(control)) {
    dato->OnEnter = [this, control](TDBControl*) {
      GuardControlAction([&] { EntrarControl(control); });
    };
    dato->OnExit = [this, control](TDBControl*) {
      GuardControlAction([&] { SalirControl(control); });
    };
    return;
  }
  if (auto* grilla = dynamic_cast<TDBGrid*>(control)) {
    enlace.foco << connect(grilla->View(), &QTableView::clicked, this, [this, control] {
      GuardControlAction([&] { PulsarControl(control); });
    });
    return;
  }
  if (dynamic_cast<QCheckBox*>(control) || dynamic_cast<QComboBox*>(control)) return;
  enlace.pulsable = true;
  control->installEventFilter(this);
}

void TPanelContenedor::EnlazarDatos(QWidget* control, TEnlace& enlace) {
  enlace.datosEnlazados = true;
  // The value signals (toggled, idToggled, currentIndexChanged) fire for both program and user
  // changes and queue a pending change. On a user's click the value signal fires first. The click
  // signal then clears the pending mark and applies the change at once, so the queued call does
  // nothing and the change is applied once, as the user's.
  const auto cambio = [this, control] { GuardControlAction([&] { CambioPendiente(control); }); };
  const auto delUsuario = [this, control] {
    // The signals that a restore raises are ignored.
    if (restaurando_) return;
    if (auto it = enlaces_.find(control); it != enlaces_.end()) it->second->pendiente = false;
    GuardControlAction([&] { AplicarCambio(control, true); });
  };
  const auto texto = [this, control] { GuardControlAction([&] { CambiarTexto(control); }); };
  if (auto* memo = dynamic_cast<TDBMemo*>(control)) {
    enlace.datos << connect(memo, &QPlainTextEdit::textChanged, this, texto);
    // Marks the cut so that the text change which follows it aborts in CambiarTexto.
    enlace.datos << connect(memo, &TDBMemo::textCut, this, [this, memo] {
      enlaces_.at(memo)->cortado = true;
      qv::qvMensaje(kMemoExcedido, qv::mtInformacion);
    });
  } else if (auto* cuadro = dynamic_cast<QLineEdit*>(control)) {
    enlace.datos << connect(cuadro, &QLineEdit::textChanged, this, texto);
  } else if (auto* fecha = dynamic_cast<TDBDateEdit*>(control)) {
    // Date changes go to CambiarLookup, which for a control that is not a lookup list only tells
    // AlCambiar.
    enlace.datos << connect(fecha, &QDateEdit::dateChanged, this, [this, control] {
      GuardControlAction([&] { CambiarLookup(control, false); });
    });
  } else if (auto* casilla = dynamic_cast<QCheckBox*>(control)) {
    enlace.datos << connect(casilla, &QCheckBox::toggled, this, cambio);
    enlace.datos << connect(casilla, &QCheckBox::clicked, this, delUsuario);
  } else if (auto* opciones = dynamic_cast<TDBRadioGroup*>(control)) {
    // An option chosen and the chosen one let go are both changes of the value: a record that
    // holds none leaves no option chosen, and the targets follow it as they follow an option.
    enlace.datos << connect(opciones->Buttons(), &QButtonGroup::idToggled, this, cambio);
    enlace.datos << connect(opciones->Buttons(), &QButtonGroup::idClicked, this, delUsuario);
  } else if (auto* lista = dynamic_cast<QComboBox*>(control)) {
    enlace.datos << connect(lista, &QComboBox::currentIndexChanged, this, cambio);
    enlace.datos << connect(lista, &QComboBox::activated, this, delUsuario);
  }
}

void TPanelContenedor::DesenlazarDatos(TEnlace& enlace) {
  for (const auto& c : enlace.datos) disconnect(c);
  // Clearing pendiente as well makes a change that is still queued do nothing when it runs.
  enlace.datos.clear();
  enlace.datosEnlazados = enlace.pendiente = false;
}

void TPanelContenedor::CambioPendiente(QWidget* control) {
  auto it = enlaces_.find(control);
  // At most one change is queued per control, so several signals in one event turn lead to a
  // single AplicarCambio that reads the value as it stands when it runs.
  if (restaurando_ || it == enlaces_.end() || it->second->pendiente) return;
  it->second->pendiente = true;
  QMetaObject::invokeMethod(
      this,
      [this, control] {
        auto en = enlaces_.find(control);
        // The check is repeated because the control may be gone, or its change may have been
        // applied, unhooked or restored in the meantime.
        if (en == enlaces_.end() || !en->second->pendiente) return;
        en->second->pendiente = false;
        GuardControlAction([&] { AplicarCambio(control, false); });
      },
      Qt::QueuedConnection);
}

void TPanelContenedor::AplicarCambio(QWidget* control, bool delUsuario) {
  // Controls with no action kind, such as text or date fields, fall through to CambiarLookup.
  switch (ControlAccion(control).value_or(TplxControlAccion::Lookup)) {
    case TplxControlAccion::Casilla:
      return CambiarCasilla(control, delUsuario);
    case TplxControlAccion::Opciones:
      return CambiarOpciones(control, delUsuario);
    case TplxControlAccion::Lookup:
      return CambiarLookup(control, delUsuario);
    case TplxControlAccion::ListaDatos:
      return CambiarListaDatos(control, delUsuario);
  }
}

bool TPanelContenedor::Excluido() const {
  // A read-only item, a navigator, a busy view or a detail form makes entering and leaving a field
  // do nothing.
  if (!item_ || item_->Logico(Propiedad::SoloLectura) ||
      plxTipoComponente(*item_) == tiNavegadorABM)
    return true;
  if (vista_->Ocupada()) return true;
  const TComponentePresentadorMVP* presentador = vista_->GetPresentador();
  return presentador && presentador->FormularioDetalle();
}

IVistaFormulario* TPanelContenedor::VistaDestino() const {
  const TComponentePresentadorMVP* presentador = vista_->GetPresentador();
  // A detail form's actions and events go to its root presenter's view when that view exists.
  if (presentador && presentador->FormularioDetalle() && presentador->GetPresentadorRaiz())
    if (IVistaFormulario* raiz = presentador->GetPresentadorRaiz()->GetVista()) return raiz;
  return vista_;
}

// The focus the program gives a field (a sheet's first field when it opens) is no entry of the
// user's: the record and a missing value's mark stay as they are until the user's first key or
// press in the field enters it.
void TPanelContenedor::EntrarControl(QWidget* control) {
  // The entry stops when plxEntradaDelPrograma returns true; entrar, which it is given, runs this
  // method again under the guard.
  const auto entrar = [this, control] { GuardControlAction([&] { EntrarControl(control); }); };
  if (plxEntradaDelPrograma(*control, entrar) || Excluido()) return;
  // Entering an edit or memo removes the missing-value mark: the base goes back to the stored
  // normal color, if any, and the text to window text.
  if (dynamic_cast<TDBEdit*>(control) || dynamic_cast<TDBMemo*>(control)) {
    const TplxDatosControl* datos = plxDatosControl(control);
    if (datos && datos->ColorNormal) PonerColor(control, QPalette::Base, *datos->ColorNormal);
    PonerColor(control, QPalette::Text, clWindowText);
  }
  qv::TqvRelojArena reloj;
  TDataSet* conjunto = ConjuntoDe(control);
  if (!conjunto) return;
  // A closed data set is opened before Edit.
  if (!conjunto->Active()) conjunto->Open();
  conjunto->Edit();
}

void TPanelContenedor::SalirControl(QWidget* control) {
  if (Excluido()) return;
  // An empty, editable date field gets today's date before the post.
  if (auto* fecha = dynamic_cast<TDBDateEdit*>(control))
    if (fecha->Field() && fecha->Field()->IsNull() && !fecha->ReadOnly())
      fecha->SetValue(QDate::currentDate());
  qv::TqvRelojArena reloj;
  TDataSet* conjunto = ConjuntoDe(control);
  // Nothing is posted unless the data set was modified.
  if (!conjunto || !conjunto->Modified()) return;
  const auto* dato = dynamic_cast<const TDBControl*>(control);
  const TField* campo =
      dato && dato->Field() ? dato->Field() : conjunto->FindField(item_->Texto(Propiedad::Campo));
  // A Requerido of 3 with a null or empty field shows the message, queues a return of the focus
  // and leaves through Abort without posting. For example, Articulo true with the description
  // "cliente" gives "Debe especificar el cliente."
  if (item_->Entero(Propiedad::Requerido) == 3 && campo &&
      (campo->IsNull() || campo->AsString().isEmpty())) {
    qv::qvMensaje(kRequerido.arg(item_->Logico(Propiedad::Articulo) ? "el" : "la",
                                 item_->Texto(Propiedad::Descripcion)),
                  qv::mtInformacion);
    QMetaObject::invokeMethod(
        control, [control] { plxEnfocar(*control); }, Qt::QueuedConnection);
    Abort();
  }
  // A conversion error only shows a message, and the record is not posted; any other exception
  // goes on to the caller.
  try {
    conjunto->Post();
  } catch (const EConvertError&) {
    qv::qvMensaje(kValorInvalido, qv::mtInformacion);
  }
}

void TPanelContenedor::CambiarTexto(QWidget* control) {
  auto it = enlaces_.find(control);
  // The text change that follows a cut clears the mark and aborts, so it gives no hint and calls
  // no AlCambiar.
  if (it != enlaces_.end() && it->second->cortado) {
    it->second->cortado = false;
    Abort();
  }
  const auto* memo = dynamic_cast<const QPlainTextEdit*>(control);
  const auto* cuadro = dynamic_cast<const QLineEdit*>(control);
  // The length comes from a memo or a line edit; any other control counts as 0.
  const qsizetype largo =
      memo ? TextLength(memo->toPlainText()) : cuadro ? TextLength(cuadro->text()) : 0;
  // The mark of a missing value goes with the first text; an entry that shows its empty field
  // again (a memo does on every refresh of its record) is still missing it.
  if (largo > 0 && TieneColor(control, QPalette::Base, clRed)) {
    const TplxDatosControl* datos = plxDatosControl(control);
    PonerColor(control, QPalette::Base,
               datos && datos->ColorNormal ? *datos->ColorNormal : clWindow);
  }
  if (largo > 0 && TieneColor(control, QPalette::Text, clWhite))
    PonerColor(control, QPalette::Text, clWindowText);
  const auto* dato = dynamic_cast<const TDBControl*>(control);
  const TField* campo = dato ? dato->Field() : nullptr;
  if (!plxVerificandoRequeridos && campo && campo->DataType() == ftString) {
    // For example, a field of size 50 holding 12 characters shows "Caracteres restantes: 38 de
    // 50".
    const QString ayuda = kRestantes.arg(campo->Size() - largo).arg(campo->Size());
    control->setToolTip(ayuda);
    // The hint shows at once, at the control's lower-left corner, only while the control has the
    // focus and can be seen.
    if (control->hasFocus() && control->isVisible())
      QToolTip::showText(control->mapToGlobal(QPoint(0, control->height())), ayuda, control);
  }
  if (vista_->Eventos().AlCambiar) vista_->Eventos().AlCambiar(control);
}

void TPanelContenedor::CambiarLookup(QWidget* control, bool delUsuario) {
  // Only lookups with integer keys drive actions; any other control routed here just tells
  // AlCambiar, and only when the change is not initial.
  if (auto* lista = dynamic_cast<TDBLookupComboBox*>(control); lista && ClaveEntera(lista))
    return Accionar(control, TplxControlAccion::Lookup, delUsuario);
  const TplxDatosControl* datos = plxDatosControl(control);
  if (!(datos && datos->Inicial) && vista_->Eventos().AlCambiar)
    vista_->Eventos().AlCambiar(control);
}

void TPanelContenedor::CambiarListaDatos(QWidget* control, bool delUsuario) {
  Accionar(control, TplxControlAccion::ListaDatos, delUsuario);
}

void TPanelContenedor::CambiarCasilla(QWidget* control, bool delUsuario) {
  Accionar(control, TplxControlAccion::Casilla, delUsuario);
}

void TPanelContenedor::CambiarOpciones(QWidget* control, bool delUsuario) {
  Accionar(control, TplxControlAccion::Opciones, delUsuario);
}

std::set<int> TPanelContenedor::GrillasConFilas(const IVistaFormulario& vista) {
  std::set<int> eventos;
  for (const TPanelContenedor* contenedor : vista.GetContenedores()) {
    if (!contenedor || !contenedor->GetItem()) continue;
    for (const TDBGrid* grilla : contenedor->findChildren<TDBGrid*>()) {
      const TDataSet* conjunto = ConjuntoDe(grilla);
      // The set collects the EventoID, as plxPlegarNumero gives it, of each panel whose grid shows
      // an open data set that is not empty.
      if (conjunto && conjunto->Active() && !conjunto->IsEmpty())
        eventos.insert(plxPlegarNumero(contenedor->GetItem()->Entero(Propiedad::EventoID)));
    }
  }
  return eventos;
}

void TPanelContenedor::Accionar(QWidget* control, TplxControlAccion tipo, bool delUsuario) {
  const TplxDatosControl* datos = plxDatosControl(control);
  const bool inicial = datos && datos->Inicial;
  IVistaFormulario* destino = VistaDestino();
  TDataSource* fuente = FuenteDe(control);
  const std::optional<int> valor = ValorDe(control, tipo);

  TplxControlEventoInformacion aviso;
  // Check boxes and option groups tell AlCambiarValor with Accion 1 before the decision, and with
  // Accion 2 after it when the decision asks for a second notice.
  const bool avisar = tipo == TplxControlAccion::Casilla || tipo == TplxControlAccion::Opciones;
  if (avisar) {
    aviso.Tipo = tipo == TplxControlAccion::Casilla ? tiCasilla : tiOpciones;
    aviso.Accion = 1;
    aviso.EventoID = item_ ? item_->Entero(Propiedad::EventoID) : 0;
    aviso.Objeto = fuente;
    // This is still the value from before this change, because ultimoValor_ is updated only at the
    // end.
    aviso.ValorAnterior = GetUltimoValor();
    if (tipo == TplxControlAccion::Opciones) aviso.Valor = inicial ? 1 : 0;
    if (destino->Eventos().AlCambiarValor) destino->Eventos().AlCambiarValor(control, aviso);
  }

  TplxCambio cambio;
  cambio.Control = tipo;
  cambio.Valor = valor;
  cambio.ValorAnterior = GetUltimoValor();
  // An initial change never counts as the user's.
  cambio.DelUsuario = delUsuario && !inicial;
  cambio.VistaOcupada = vista_->Ocupada();
  // This holds only when the target is the panel's own view and its data set is inserting.
  cambio.InsertandoEnSuVista =
      destino == vista_ && fuente && fuente->DataSet() && fuente->DataSet()->State() == dsInsert;
  // Only a change of the user's can ask about the grids' rows.
  if (cambio.DelUsuario) cambio.GrillasConFilas = GrillasConFilas(*destino);
  const TplxDecision decision = plxDecidirAcciones(
      plxLeerAcciones(item_ ? item_->Lista(Propiedad::Acciones) : QStringList()), cambio);
  // When the user declines, the old value is put back and the method stops, with no enabling, no
  // new last value and no AlCambiar.
  if (decision.Preguntar && qv::qvMensaje(kPerdida, qv::mtConfirmacion) != qv::IDYES) {
    Restaurar(control, tipo);
    return;
  }
  if (decision.SegundoAviso && destino->Eventos().AlCambiarValor) {
    aviso.Accion = 2;
    destino->Eventos().AlCambiarValor(control, aviso);
  }
  for (const TplxHabilitacion& paso : decision.Habilitaciones)
    destino->HabilitarEventos(paso.Eventos, paso.Habilitar, decision.Limpiar);
  // A check box's last value is not kept; Restaurar puts a check box back by clicking it.
  if (tipo != TplxControlAccion::Casilla) ultimoValor_ = valor;
  if (!inicial && destino->Eventos().AlCambiar) destino->Eventos().AlCambiar(control);
}

void TPanelContenedor::Restaurar(QWidget* control, TplxControlAccion tipo) {
  const bool antes = restaurando_;
  // While restaurando_ is set, the signals the restore raises are ignored. TFin puts back the
  // earlier value even on an exception or a nested call.
  restaurando_ = true;
  struct TFin {
    bool& marca;
    bool valor;
    ~TFin() { marca = valor; }
  } fin{restaurando_, antes};
  // With no last value the variant is null, and writing it empties the field.
  const QVariant anterior = ultimoValor_ ? QVariant(*ultimoValor_) : QVariant();
  switch (tipo) {
    case TplxControlAccion::Casilla:
      // The click toggles the box back; the clicked signal it emits returns early because
      // restaurando_ is set.
      static_cast<QCheckBox*>(control)->click();
      break;
    case TplxControlAccion::Opciones: {
      auto* opciones = static_cast<TDBRadioGroup*>(control);
      // With no option chosen before, the field goes back to holding none.
      if (GetUltimoValor() >= 0)
        opciones->SetItemIndex(GetUltimoValor());
      else if (opciones->Field())
        opciones->Field()->SetAsVariant(QVariant());
      break;
    }
    case TplxControlAccion::Lookup:
    case TplxControlAccion::ListaDatos: {
      auto* dato = dynamic_cast<TDBControl*>(control);
      // A data-bound list writes its field; a lookup without a field gets its key value set
      // instead.
      if (dato && dato->Field())
        dato->Field()->SetAsVariant(anterior);
      else if (auto* lista = dynamic_cast<TDBLookupComboBox*>(control))
        lista->SetKeyValue(anterior);
      break;
    }
  }
  // A change that is still queued for the control is dropped.
  if (auto it = enlaces_.find(control); it != enlaces_.end()) it->second->pendiente = false;
}

void TPanelContenedor::PulsarControl(QWidget* control) {
  // While plxVerificandoRequeridos is set, a selectable panel also gives the clicked control the
  // focus.
  if (plxVerificandoRequeridos && seleccionable_) control->setFocus();
  Pulsar(control->mapTo(this, QPoint(0, 0)));
  // Beyond selecting the panel, only a label with a non-arrow cursor raises a control event and
  // asks the presenter for its point's detail.
  if (plxVerificandoRequeridos || !dynamic_cast<QLabel*>(control) ||
      control->cursor().shape() == Qt::ArrowCursor)
    return;
  TplxControlEventoInformacion informacion;
  informacion.Tipo = tiCuadroSeleccion;
  informacion.EventoID = item_ ? item_->Entero(Propiedad::EventoID) : 0;
  if (vista_->Eventos().AlControlEvento) vista_->Eventos().AlControlEvento(control, informacion);
  TComponentePresentadorMVP* presentador = vista_->GetPresentador();
  const TplxDatosControl* datos = plxDatosControl(control);
  if (presentador && presentador->MostrarDetalle && datos) {
    TplxPedidoDetalle pedido;
    pedido.Punto = datos->Punto;
    presentador->MostrarDetalle(pedido);
  }
}

void TPanelContenedor::Pulsar(QPoint posicion, bool conShift) {
  // A click without Shift, unless the view has SinDeseleccionar set, deselects the sibling panels
  // and the scroll box whose surface holds this panel; with Shift the others stay selected.
  if (!conShift && !vista_->GetSinDeseleccionar() && parentWidget()) {
    for (QObject* hermano : parentWidget()->children())
      if (auto* otro = dynamic_cast<TPanelContenedor*>(hermano); otro && otro != this)
        otro->Seleccionar(false);
    if (TScrollBoxContenedor* caja = TScrollBoxContenedor::DeContenido(parentWidget()))
      caja->Seleccionar(false);
  }
  Seleccionar(true);
  if (AlPulsar) AlPulsar(item_, posicion);
}

void TPanelContenedor::Seleccionar(bool valor) {
  // Without a real change nothing happens, so AlSeleccionar fires only when the state flips.
  if (!seleccionable_ || valor == seleccionado_) return;
  seleccionado_ = valor;
  if (AlSeleccionar) AlSeleccionar(item_, valor);
  MostrarManijas();
  // The children are repainted together with the panel.
  for (QWidget* hijo : findChildren<QWidget*>()) hijo->update();
  update();
}

void TPanelContenedor::SetBorde(bool borde) {
  setFrameStyle(borde ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
}

void TPanelContenedor::SetMarco(bool marco) {
  marco_ = marco;
  MostrarManijas();
  update();
}

int TPanelContenedor::GetIndice() const {
  if (!parentWidget()) return -1;
  int indice = 0;
  // Only widget children are counted; for example, a panel preceded by a timer and two widgets has
  // index 2.
  for (const QObject* hermano : parentWidget()->children()) {
    if (!hermano->isWidgetType()) continue;
    if (hermano == this) return indice;
    ++indice;
  }
  return -1;
}

void TPanelContenedor::MostrarManijas() {
  for (int i = 0; i < manijas_.size(); ++i) {
    manijas_[i]->Ubicar();
    // Handles show only while the panel is selected; with marco set only kinds 0 to 2 show, and
    // kind 3 is hidden.
    manijas_[i]->setVisible(seleccionado_ && (!marco_ || i < 3));
    if (manijas_[i]->isVisible()) manijas_[i]->raise();
  }
}

void TPanelContenedor::paintEvent(QPaintEvent* evento) {
  QFrame::paintEvent(evento);
  // The gradient is drawn only while plxVerificandoRequeridos is set and the panel is framed or
  // selected.
  if (!plxVerificandoRequeridos || (!marco_ && !seleccionado_)) return;
  TColor inicio = plxColorFondo, fin = 0x00A9B8BC;
  if (marco_) {
    inicio = seleccionado_ ? kColorPlano : 0x00F0CAA6;
    fin = seleccionado_ ? clNavy : kColorPlano;
  }
  QPainter pintor(this);
  QLinearGradient degradado(0, 0, 0, height());
  degradado.setColorAt(0, plxColor(inicio));
  degradado.setColorAt(1, plxColor(fin));
  pintor.fillRect(contentsRect(), degradado);
}

void TPanelContenedor::resizeEvent(QResizeEvent* evento) {
  QFrame::resizeEvent(evento);
  // The handles move to the new corners, and the anchored children are adjusted.
  for (TManija* manija : manijas_) manija->Ubicar();
  plxAjustarAnclas(*this);
}

void TPanelContenedor::mouseReleaseEvent(QMouseEvent* evento) {
  const QPoint posicion = evento->position().toPoint();
  const bool shift = evento->modifiers() & Qt::ShiftModifier;
  if (evento->button() == Qt::LeftButton) GuardControlAction([&] { Pulsar(posicion, shift); });
}

bool TPanelContenedor::eventFilter(QObject* objeto, QEvent* evento) {
  auto* control = qobject_cast<QWidget*>(objeto);
  auto it = control ? enlaces_.find(control) : enlaces_.end();
  // Only controls hooked as clickable are handled; every other event passes through.
  if (it == enlaces_.end() || !it->second->pulsable) return false;
  const auto tipo =
      plxVerificandoRequeridos ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease;
  // While plxVerificandoRequeridos is set, the press triggers the click and the release and double
  // click are swallowed, so the control itself does not react. Otherwise the release triggers the
  // click and still reaches the control.
  if (evento->type() != tipo || static_cast<QMouseEvent*>(evento)->button() != Qt::LeftButton)
    return plxVerificandoRequeridos && (evento->type() == QEvent::MouseButtonRelease ||
                                        evento->type() == QEvent::MouseButtonDblClick);
  GuardControlAction([&] { PulsarControl(control); });
  return plxVerificandoRequeridos;
}

// ---- TManija

TManija::TManija(TPanelContenedor* contenedor)
    : QFrame(contenedor), contenedor_(contenedor), menu_(new QMenu(this)) {
  // Starts as a hidden 5 by 5 black square until MostrarManijas places and shows it.
  setFixedSize(5, 5);
  setAutoFillBackground(true);
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, plxColor(clBlack));
  setPalette(paleta);
  hide();
  const std::pair<QString, std::function<void()>> comandos[] = {
      {QStringLiteral("Alinear &abajo"), [this] { Cambiar(Propiedad::Alineacion, 1); }},
      {QStringLiteral("Alinear a la &derecha"), [this] { Cambiar(Propiedad::Alineacion, 0); }},
      {QStringLiteral("-"), nullptr},
      {QStringLiteral("A&nclar a la derecha"), [this] { Cambiar(Propiedad::AnclaDerecha, true); }},
      {QStringLiteral("&Desanclar"), [this] { Cambiar(Propiedad::AnclaDerecha, false); }}};
  for (const auto& comando : comandos) {
    // The "-" entry has no action and becomes a separator.
    if (!comando.second) {
      menu_->addSeparator();
      continue;
    }
    connect(menu_->addAction(comando.first), &QAction::triggered, this,
            [accion = comando.second] { GuardControlAction([&] { accion(); }); });
  }
}

void TManija::SetTipo(int tipo) {
  tipo_ = tipo;
  static const Qt::CursorShape cursores[] = {Qt::ArrowCursor, Qt::SizeBDiagCursor,
                                             Qt::SizeFDiagCursor, Qt::SizeBDiagCursor};
  // Kinds outside 0 to 3 take the cursor of the nearest kind.
  setCursor(cursores[std::clamp(tipo, 0, 3)]);
  // Kind 0 is the 16 by 16 raised white menu button.
  if (tipo == 0) {
    setFixedSize(16, 16);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, plxColor(clWhite));
    setPalette(paleta);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
  }
  Ubicar();
}

void TManija::Ubicar() {
  const bool derecha = tipo_ == 1 || tipo_ == 2;
  const bool abajo = tipo_ == 2 || tipo_ == 3;
  // Kind 0 sits top-left, 1 top-right, 2 bottom-right and 3 bottom-left; for example, a 200 by 100
  // panel puts a 5 by 5 kind 2 handle at (195, 95).
  move(derecha ? contenedor_->width() - width() : 0, abajo ? contenedor_->height() - height() : 0);
}

void TManija::paintEvent(QPaintEvent* evento) {
  QFrame::paintEvent(evento);
  if (tipo_ != 0) return;
  QPainter pintor(this);
  QStyleOption opcion;
  opcion.initFrom(this);
  // The arrow is drawn inside the frame, inset by 3 on each side.
  opcion.rect = contentsRect().adjusted(3, 3, -3, -3);
  style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &opcion, &pintor, this);
}

void TManija::mousePressEvent(QMouseEvent* evento) {
  // The global press point is the base for the drag deltas, and kind 0 also opens its menu just
  // below itself.
  presion_ = evento->globalPosition().toPoint();
  if (tipo_ == 0) menu_->popup(mapToGlobal(QPoint(0, height())));
}

void TManija::mouseMoveEvent(QMouseEvent* evento) {
  // Only kinds 1 and 2 resize: kind 1 changes the width only, and kind 2 changes both width and
  // height.
  if (!(evento->buttons() & Qt::LeftButton) || (tipo_ != 1 && tipo_ != 2)) return;
  const QPoint ahora = evento->globalPosition().toPoint();
  const QPoint delta = ahora - presion_;
  // Moving the base each time means every move adds only its own step; for example, going from x
  // 100 to 104 adds 4 to Ancho.
  presion_ = ahora;
  GuardControlAction([&] {
    const TItem& item = contenedor_->GetItem();
    const int dy = tipo_ == 2 ? delta.y() : 0;
    if (item) {
      item->Escribir(Propiedad::Ancho, item->Entero(Propiedad::Ancho) + delta.x());
      if (dy) item->Escribir(Propiedad::Alto, item->Entero(Propiedad::Alto) + dy);
    }
    contenedor_->resize(contenedor_->width() + delta.x(), contenedor_->height() + dy);
  });
}

void TManija::mouseReleaseEvent(QMouseEvent*) {
  // Every release, whatever the handle's kind, queues a rebuild of the view.
  GuardControlAction([&] { Actualizar(); });
}

void TManija::Cambiar(Propiedad propiedad, const QVariant& valor) {
  // A panel without an item still gets the rebuild.
  if (const TItem& item = contenedor_->GetItem()) item->Escribir(propiedad, valor);
  Actualizar();
}

void TManija::Actualizar() {
  IVistaFormulario* vista = contenedor_->GetVista();
  TComponentePresentadorMVP* presentador = vista ? vista->GetPresentador() : nullptr;
  // Nothing is rebuilt without a view and a presenter.
  if (!presentador) return;
  // The rebuild frees this handle, so it runs once the current event is over.
  QMetaObject::invokeMethod(
      vista->GetScrollHost(),
      [vista, presentador] {
        GuardControlAction([&] { vista->Actualizar(presentador->GetModelo().get(), 0); });
      },
      Qt::QueuedConnection);
}

}  // namespace plx
