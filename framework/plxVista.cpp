/*
 * Lays out the items of a presentation model as containers on a scrolling surface, and answers the
 * buttons and selection boxes inside them. The constructor finds or builds a chain of panel,
 * scroll host and composite. Actualizar marks the scroll host busy, walks the item tree through
 * Distribuir, and creates or refreshes one TPanelContenedor per item through CrearContenedor or
 * RefrescarContenedor. Finalizar then hooks events, stacks controls, sets the scroll range and
 * restores the scroll position. contenedores_ (number, item, control) serves every lookup, and
 * items_ records what was laid out so that LiberarContenedores can drop containers whose items are
 * gone. TVigia recomputes the range on container geometry changes unless the busy flag is set.
 */
#include "framework/plxVista.h"

#include "core/qvAplicacion.h"
#include "core/qvExcepciones.h"
#include "core/qvMensaje.h"
#include "core/qvRelojArena.h"
#include "framework/plxContenedores.h"
#include "framework/plxControl.h"
#include "framework/plxMedidas.h"
#include "framework/plxDBFunciones.h"
#include "framework/plxFabricas.h"
#include "framework/plxFunciones.h"
#include "framework/plxPresentador.h"
#include "framework/plxTexto.h"
#include "platform/db/DBCtrls.h"
#include "platform/db/DBGrids.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QScrollBar>
#include <QToolTip>
#include <QBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace plx {

namespace {

// Object names under which the constructor looks for an existing hierarchy below the host; it is
// reused only when both the scroll host and the composite are found.
const QString kPanelFinal = QStringLiteral("PanelFinal");
const QString kScrollHost = QStringLiteral("frmVistaPLX");
const QString kPanelCompuesto = QStringLiteral("pnlCompuesto");

// Confirmation asked in PulsarBotonABM before a record is deleted.
const QString kEliminar =
    QStringLiteral("¿Está seguro que desea eliminar el registro seleccionado?");
// Shown by Seleccionar when the selection table is empty and the bound set has no "other" field;
// an EAbort follows.
const QString kSinDatosSeleccion = QStringLiteral(
    "Es imposible agregar información debido a que no se han agregado datos para seleccionar. "
    "Complete la información relacionada antes de continuar.");

// Values of Propiedad::BotonTipo as read by PulsarBoton and BotonApagado: btNormal is 0 and
// btAyuda is 4.
enum TBotonTipo { btNormal, btAgregar, btModificar, btEliminar, btAyuda };

// Fills the parent's client area, through the parent's layout (made when it has none).
void Llenar(QWidget* padre, QWidget* control) {
  // The zero margins and spacing make the control take the whole client area. A parent that
  // already has a layout keeps its own margins, and the control is appended after the widgets
  // already in it.
  QLayout* disposicion = padre->layout();
  if (!disposicion) {
    disposicion = new QVBoxLayout(padre);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(0);
  }
  disposicion->addWidget(control);
}

// Right and bottom come out exclusive, unlike QRect::right(): QRect(10, 20, 30, 40) gives {10, 20,
// 40, 60}.
TplxRectangulo Rectangulo(QRect r) {
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Such a composite gets one container of its own, and UbicarHijos places its children inside it;
// other composites are flattened into their parent by Distribuir.
bool EsCompuestoConHijosFijos(const TItemPuntoComponente& item) {
  return dynamic_cast<const TComponenteCompuesto*>(&item) != nullptr;
}

// The data set of a control bound to a field: data edits and memos.
TDBControl* ControlDeDatos(QWidget* control) {
  if (auto* edit = dynamic_cast<TDBEdit*>(control)) return edit;
  if (auto* memo = dynamic_cast<TDBMemo*>(control)) return memo;
  return nullptr;
}

// In either state, changes only need Post; a browsing data set needs Edit first.
bool Editando(const TDataSet& dataSet) {
  return dataSet.State() == dsEdit || dataSet.State() == dsInsert;
}

// A detail whose master record is new has nothing stored to lose.
bool MaestroInsertando(const TDataSet& dataSet) {
  // False when there is no master source or it has no data set.
  const TDataSource* maestro = dataSet.MasterSource();
  return maestro && maestro->DataSet() && maestro->DataSet()->State() == dsInsert;
}

}  // namespace

// Follows the containers of a view after the layout, so that the scroll range keeps up with a
// container hidden, shown, moved or resized. The moves and resizes made while the surface was
// hidden arrive only as it is shown, one container after another; the surface's own show, which
// comes after them, counts them all at once.
class TVistaFormulario::TVigia : public QObject {
 public:
  explicit TVigia(TVistaFormulario& vista) : vista_(vista) {}
  // The surface is remembered so that eventFilter can tell its Show apart from container events;
  // each container gets this filter in CrearContenedor.
  void SetSuperficie(QWidget* superficie) {
    superficie_ = superficie;
    superficie->installEventFilter(this);
  }

 protected:
  // Events are never consumed. The range is not recomputed while the view is busy, because
  // Finalizar recomputes it once at the end of a layout.
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (CambiaElRango(static_cast<const QWidget*>(objeto), evento->type()) && !vista_.Ocupada())
      vista_.AjustarRango();
    return QObject::eventFilter(objeto, evento);
  }

 private:
  // On the surface only Show counts, so its own moves and resizes are ignored. A move or resize
  // that arrives while its pending attribute is still set is one deferred from a hidden time, and
  // the surface's Show covers it.
  bool CambiaElRango(const QWidget* control, QEvent::Type tipo) const {
    if (control == superficie_) return tipo == QEvent::Show;
    switch (tipo) {
      case QEvent::Move:
        return !control->testAttribute(Qt::WA_PendingMoveEvent);
      case QEvent::Resize:
        return !control->testAttribute(Qt::WA_PendingResizeEvent);
      case QEvent::ShowToParent:
      case QEvent::HideToParent:
        return true;
      default:
        return false;
    }
  }

  // The watcher is owned by the view through vigia_, so the reference lives as long as the watcher
  // does; superficie_ turns null if the surface is deleted.
  TVistaFormulario& vista_;
  QPointer<QWidget> superficie_;
};

// When both the scroll host and the composite are found, they are reused and propios_ stays false.
// Otherwise a new scroll host and composite are built, inside the found panel or inside a new one
// filling the host, and propios_ makes the destructor delete them.
TVistaFormulario::TVistaFormulario(QWidget* anfitrion) : vigia_(std::make_unique<TVigia>(*this)) {
  if (auto* panel = anfitrion->findChild<QWidget*>(kPanelFinal, Qt::FindDirectChildrenOnly)) {
    panelFinal_ = panel;
    scroll_ = panel->findChild<TScrollBoxContenedor*>(kScrollHost, Qt::FindDirectChildrenOnly);
    // The composite is searched at any depth, since it sits inside the scroll host's content
    // widget rather than directly on it.
    if (scroll_) compuesto_ = scroll_->findChild<TScrollBoxContenedor*>(kPanelCompuesto);
  }
  if (!scroll_ || !compuesto_) {
    propios_ = true;
    if (!panelFinal_) {
      panelFinal_ = new QWidget(anfitrion);
      panelFinal_->setObjectName(kPanelFinal);
      Llenar(anfitrion, panelFinal_);
    }
    scroll_ = new TScrollBoxContenedor(panelFinal_);
    scroll_->setObjectName(kScrollHost);
    Llenar(panelFinal_, scroll_);
    compuesto_ = new TScrollBoxContenedor(scroll_->Contenido());
    compuesto_->setObjectName(kPanelCompuesto);
    compuesto_->setFrameShape(QFrame::NoFrame);
    Llenar(scroll_->Contenido(), compuesto_);
  }
  QFont fuente = scroll_->font();
  fuente.setFamily(QStringLiteral("Tahoma"));
  scroll_->setFont(fuente);
  // The handlers in eventos_ are read at call time, so handlers set after construction are used;
  // each container forwards the same way.
  compuesto_->AlPulsar = [this](const TItem& item, QPoint posicion) {
    if (eventos_.AlPulsar) eventos_.AlPulsar(item, posicion);
  };
  compuesto_->AlSeleccionar = [this](const TItem& item, bool seleccionado) {
    if (eventos_.AlSeleccionar) eventos_.AlSeleccionar(item, seleccionado);
  };
  // The watcher goes on the composite's content surface, whose direct children are the containers
  // that AjustarRango measures.
  vigia_->SetSuperficie(compuesto_->Contenido());
  AplicarColores();
  scroll_->show();
}

// Every container is deleted first. A built hierarchy goes with scroll_, whose descendant the
// composite is. A borrowed composite outlives the view, so its callbacks, which capture this view,
// are cleared.
TVistaFormulario::~TVistaFormulario() {
  LiberarControles();
  if (propios_) {
    delete scroll_.data();
  } else if (compuesto_) {
    compuesto_->AlPulsar = {};
    compuesto_->AlSeleccionar = {};
  }
}

void TVistaFormulario::SetPresentador(TComponentePresentadorMVP* presentador) {
  presentador_ = presentador;
}

// Mode 0 is a full rebuild; the call is dropped without a parent or while a layout or Habilitar
// runs.
void TVistaFormulario::Actualizar(TObservable* sujeto) {
  // The model notifies as its change bracket closes, so a failure goes to the program's handler
  // here instead of leaving through the model.
  if (GetPariente() && !Ocupada()) qv::qvProteger([&] { Actualizar(sujeto, 0); });
}

// The busy flag lives on the scroll host; Actualizar and Habilitar raise it and clear it at their
// end.
bool TVistaFormulario::Ocupada() const {
  return scroll_ && scroll_->GetOcupado();
}

QWidget* TVistaFormulario::GetScrollHost() const {
  return scroll_;
}

QWidget* TVistaFormulario::GetPanelCompuesto() const {
  return compuesto_;
}

// Null before the panel has a parent or when there is no panel.
QWidget* TVistaFormulario::GetPariente() const {
  return panelFinal_ ? panelFinal_->parentWidget() : nullptr;
}

// The panel leaves the old parent's layout first, so no item there keeps pointing at it. A null
// control only reparents it, with no Llenar or show.
void TVistaFormulario::SetPariente(QWidget* control) {
  if (!panelFinal_ || control == GetPariente()) return;
  if (QWidget* anterior = GetPariente(); anterior && anterior->layout())
    anterior->layout()->removeWidget(panelFinal_);
  panelFinal_->setParent(control);
  if (control) {
    Llenar(control, panelFinal_);
    panelFinal_->show();
  }
}

// Auto fill is needed for the Window color to be painted. The colors are applied again on every
// Actualizar.
void TVistaFormulario::AplicarColores() {
  for (QWidget* control : {panelFinal_.data(), static_cast<QWidget*>(scroll_.data()),
                           static_cast<QWidget*>(compuesto_.data())}) {
    if (!control) continue;
    QPalette paleta = control->palette();
    paleta.setColor(QPalette::Window, plxColor(plxColorFondo));
    control->setPalette(paleta);
    control->setAutoFillBackground(true);
  }
}

// Every occurrence goes, so the item counts as absent for the next LiberarContenedores(kAusentes).
void TVistaFormulario::QuitarItem(const TItem& item) {
  std::erase(items_, item);
}

// A change reruns the layout in mode 2, which refreshes existing containers without moving the
// vertical position or touching items_; nothing runs without a presenter.
void TVistaFormulario::SetSoloLectura(bool soloLectura) {
  if (soloLectura == soloLectura_) return;
  soloLectura_ = soloLectura;
  if (presentador_) Actualizar(presentador_->GetModelo().get(), 2);
}

// Containers made later take seleccionable_ in CrearContenedor; unlike SetBordes, an unchanged
// value is applied again.
void TVistaFormulario::SetSeleccionable(bool seleccionable) {
  seleccionable_ = seleccionable;
  for (const auto& entrada : contenedores_)
    if (auto* contenedor = dynamic_cast<TPanelContenedor*>(entrada.Control.data()))
      contenedor->SetSeleccionable(seleccionable);
}

void TVistaFormulario::SetBordes(bool bordes) {
  if (bordes == bordes_) return;
  bordes_ = bordes;
  for (const auto& entrada : contenedores_)
    if (auto* contenedor = dynamic_cast<TPanelContenedor*>(entrada.Control.data()))
      contenedor->SetBorde(bordes);
}

// Takes the first entry with that number whose control still exists; entries whose control was
// deleted read as null through the QPointer and are skipped.
const TplxEntradaContenedor* TVistaFormulario::Entrada(int numero) const {
  for (const auto& entrada : contenedores_)
    if (entrada.Numero == numero && entrada.Control) return &entrada;
  return nullptr;
}

// Matched on the item's EventoID, not on the entry number (the item ID) that Entrada uses.
TPanelContenedor* TVistaFormulario::GetContenedor(int numero) const {
  for (const auto& entrada : contenedores_) {
    auto* contenedor = dynamic_cast<TPanelContenedor*>(entrada.Control.data());
    if (contenedor && entrada.Item && entrada.Item->Entero(Propiedad::EventoID) == numero)
      return contenedor;
  }
  return nullptr;
}

QList<TPanelContenedor*> TVistaFormulario::GetContenedores() const {
  QList<TPanelContenedor*> lista;
  for (const auto& entrada : contenedores_)
    if (auto* contenedor = dynamic_cast<TPanelContenedor*>(entrada.Control.data()))
      lista.append(contenedor);
  return lista;
}

// Registers a control built elsewhere, with the item taken from its control data, or none.
void TVistaFormulario::AgregarContenedor(int numero, QWidget* control) {
  TplxDatosControl* datos = plxDatosControl(control);
  contenedores_.push_back({numero, datos ? datos->Item : nullptr, control});
}

// The y is relative to the container's parent; nothing when no live entry has that number.
std::optional<int> TVistaFormulario::PosicionContenedor(int id) const {
  const TplxEntradaContenedor* entrada = Entrada(id);
  if (!entrada) return std::nullopt;
  return entrada->Control->y();
}

void TVistaFormulario::Desplazar(int posicion) {
  if (compuesto_) compuesto_->verticalScrollBar()->setValue(posicion);
}

// Only direct children that carry control data count.
QList<QWidget*> TVistaFormulario::Controles(const TplxEntradaContenedor& entrada) const {
  QList<QWidget*> controles;
  if (!entrada.Control) return controles;
  for (QWidget* hijo : entrada.Control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (plxDatosControl(hijo)) controles.append(hijo);
  return controles;
}

// Entries whose control is already gone hold null, and deleting null does nothing.
void TVistaFormulario::LiberarControles() {
  for (auto& entrada : contenedores_) delete entrada.Control.data();
  contenedores_.clear();
}

// The busy flag keeps Actualizar out while controls change. Navigator containers are skipped, so
// they keep their state.
void TVistaFormulario::Habilitar(bool habilitar) {
  if (!scroll_ || !GetPariente() || Ocupada()) return;
  scroll_->SetOcupado(true);
  for (const auto& entrada : contenedores_) {
    if (!entrada.Item || plxTipoComponente(*entrada.Item) == tiNavegadorABM) continue;
    for (QWidget* control : Controles(entrada)) control->setEnabled(habilitar);
  }
  deshabilitada_ = !habilitar;
  scroll_->SetOcupado(false);
  // Enabling every control must not undo what the actions decided for the values shown.
  if (habilitar)
    for (TPanelContenedor* contenedor : GetContenedores()) contenedor->AplicarAcciones();
}

// Touches only containers whose folded EventoID is in the set: an EventoID of 300 matches 45. With
// limpiar while disabling, each bound field holding text is cleared and each grid's table is
// emptied. The result is always true.
bool TVistaFormulario::HabilitarEventos(const std::set<int>& eventos, bool habilitar,
                                        bool limpiar) {
  qv::TqvRelojArena espera;
  std::vector<TDataSet*> tocados;
  for (const auto& entrada : contenedores_) {
    if (!entrada.Item ||
        !eventos.contains(plxPlegarNumero(entrada.Item->Entero(Propiedad::EventoID))))
      continue;
    for (QWidget* control : Controles(entrada)) {
      const TItem& suyo = plxDatosControl(control)->Item;
      // A captioned item button stays off in a read-only view whatever the actions enable.
      if (auto* boton = qobject_cast<QAbstractButton*>(control);
          boton && soloLectura_ && !boton->text().isEmpty() && suyo &&
          plxTipoComponente(*suyo) == tiBoton) {
        boton->setEnabled(false);
        continue;
      }
      if (limpiar && !habilitar) {
        if (TDBControl* datos = ControlDeDatos(control)) {
          TField* campo = datos->Field();
          if (campo && !campo->AsString().isEmpty()) {
            TDataSet* dataSet = campo->DataSet();
            // Edit is called only while browsing; a record already being edited or inserted keeps
            // its state and is posted with the others.
            if (!Editando(*dataSet)) dataSet->Edit();
            campo->Clear();
            // Each data set is recorded once, so it is posted once after all its fields are
            // cleared.
            if (std::find(tocados.begin(), tocados.end(), dataSet) == tocados.end())
              tocados.push_back(dataSet);
          }
        } else if (auto* grilla = dynamic_cast<TDBGrid*>(control)) {
          VaciarGrilla(grilla->DataSource());
        }
      }
      control->setEnabled(habilitar);
    }
  }
  // A set no longer editing is left alone.
  for (TDataSet* dataSet : tocados)
    if (Editando(*dataSet)) dataSet->Post();
  return true;
}

// Empties the grid's table inside a transaction over the presenter's modules and the source's
// name; any exception rolls back and is rethrown. A detail whose master is inserting is left as it
// is.
void TVistaFormulario::VaciarGrilla(TDataSource* fuente) const {
  if (!fuente || !fuente->DataSet() || MaestroInsertando(*fuente->DataSet())) return;
  const TListaModulos modulos = presentador_ ? presentador_->GetModulos() : TListaModulos{};
  const QStringList nombres{fuente->Name()};
  plxIniciarTransaccion(modulos, nombres);
  try {
    plxVaciarTabla(fuente);
  } catch (...) {
    plxDeshacerTransaccion(modulos, nombres);
    throw;
  }
  plxConfirmarTransaccion(modulos, nombres);
}

// The first argument is false here, while Finalizar passes true.
void TVistaFormulario::EnlazarEventos(bool enlazar) {
  for (const auto& entrada : contenedores_)
    if (auto* contenedor = dynamic_cast<TPanelContenedor*>(entrada.Control.data()))
      contenedor->EnlazarEventos(false, enlazar);
}

// --- Layout ----------------------------------------------------------------------------------

namespace {

// The composite a subject shows: the subject itself inside the model, else the model's group.
TItem Raiz(TObservable* sujeto) {
  // A parented item is shown as itself; the model, which has no parent, shows its first child; an
  // empty model or a subject that is no item gives null, and then nothing is laid out.
  auto* item = dynamic_cast<TItemPuntoComponente*>(sujeto);
  if (!item) return nullptr;
  if (item->GetPadre()) return item->shared_from_this();
  auto* modelo = dynamic_cast<TItemPuntoCompuesto*>(item);
  return modelo && modelo->Cantidad() > 0 ? modelo->GetItem(0) : nullptr;
}

bool EnSeleccion(const TComponentePresentadorMVP* presentador, const TItem& item) {
  if (!presentador || !presentador->GetModelo()) return false;
  const auto& elegidos = presentador->GetModelo()->GetSeleccion().GetItems();
  return std::find(elegidos.begin(), elegidos.end(), item) != elegidos.end();
}

}  // namespace

// The 2 is room for the frame; a stacked item (Alineacion 1) takes its margin below instead of to
// the right. With Ancho 100 and Margen 8, stacked gives 102 and otherwise 110.
int plxAnchoContenedor(const TItemPuntoComponente& item) {
  const int ancho = item.Entero(Propiedad::Ancho) + 2;
  return item.Entero(Propiedad::Alineacion) == 1 ? ancho : ancho + item.Entero(Propiedad::Margen);
}

namespace {

// Alto as laid out: grids twice and tall text boxes three times as high with enlarged heights.
int AltoDistribuido(const TItemPuntoComponente& item, int tipo, bool ampliadas) {
  // With heights enlarged, a text box of Alto 30 is laid out at 90, while one of 25 stays at 25.
  const int alto = item.Entero(Propiedad::Alto);
  if (!ampliadas) return alto;
  if (tipo == tiGrilla || tipo == tiGrillaABM) return 2 * alto;
  if (tipo == tiCuadro && alto > 25) return 3 * alto;
  return alto;
}

// Whether an ABM grid's button has its action switched off in the grid.
bool BotonApagado(const TItemPuntoComponente& grilla, const TItemPuntoComponente& boton) {
  // Only the add, modify and delete buttons can be switched off; every other type stays on.
  switch (boton.Entero(Propiedad::BotonTipo)) {
    case btAgregar:
      return !grilla.Logico(Propiedad::BotonAgregar);
    case btModificar:
      return !grilla.Logico(Propiedad::BotonModificar);
    case btEliminar:
      return !grilla.Logico(Propiedad::BotonEliminar);
    default:
      return false;
  }
}

// Puts the item's Margen back when the layout of the child ends, however it ends.
class TMargenGuardado {
 public:
  // The margin is zeroed only when anular is set, and the destructor writes it back even when the
  // layout throws.
  TMargenGuardado(TItemPuntoComponente& item, bool anular)
      : item_(item), margen_(item.Entero(Propiedad::Margen)), anulado_(anular) {
    if (anulado_) item_.Escribir(Propiedad::Margen, 0);
  }
  ~TMargenGuardado() {
    if (anulado_) item_.Escribir(Propiedad::Margen, margen_);
  }
  TMargenGuardado(const TMargenGuardado&) = delete;
  TMargenGuardado& operator=(const TMargenGuardado&) = delete;

 private:
  TItemPuntoComponente& item_;
  int margen_;
  bool anulado_;
};

}  // namespace

// The range is the farthest right and bottom edges of the visible containers. Unanchored at left
// 10 and width 200, a container reaches 210. Stretched, with a least width of 150 and a left
// margin of 8, it reaches 168.
void TVistaFormulario::AjustarRango() {
  if (!compuesto_) return;
  QSize rango;
  for (QWidget* hijo :
       compuesto_->Contenido()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (hijo->isHidden()) continue;
    // A container anchored to the right follows the visible width instead of widening the range,
    // down to the least width that shows its content: narrower, the surface scrolls.
    const TplxDatosControl* datos = plxDatosControl(hijo);
    const bool anclado = datos && (datos->Anclas & akDerecha);
    const bool estirado = anclado && (datos->Anclas & akIzquierda);
    const QRect limites = hijo->geometry();
    const int derecha = estirado  ? limites.left() + plxAnchoMinimo(*hijo) + margenIzquierdo_
                        : anclado ? limites.left() + margenIzquierdo_
                                  : limites.right() + 1;
    rango = rango.expandedTo(QSize(derecha, limites.bottom() + 1));
  }
  compuesto_->SetRango(rango);
}

// Positions run 0 at the start, 50 to 99 while children are placed, and -1 at the end.
void TVistaFormulario::Progreso(int posicion) const {
  if (presentador_ && presentador_->AlProgreso) presentador_->AlProgreso(posicion);
}

// Modes 0 and 4 or more create containers, and the others refresh them. Only mode 0 clears items_
// and frees containers first. Mode 2 leaves posicionY_ and items_ alone, and mode 1 leaves items_
// alone. Selection notifications are ignored.
void TVistaFormulario::Actualizar(TObservable* sujeto, int modo) {
  if (!scroll_ || !compuesto_ || scroll_->GetOcupado() || dynamic_cast<TSeleccion*>(sujeto) ||
      !GetPariente())
    return;
  scroll_->SetOcupado(true);
  compuesto_->SetPresentador(presentador_);
  AplicarColores();
  panelFinal_->setUpdatesEnabled(false);
  if (modo == 0) items_.clear();
  Progreso(0);
  // The bars are zeroed during the layout so geometries are in unscrolled coordinates; Finalizar
  // puts the saved position back, also after a failure.
  const QPoint posicion(compuesto_->horizontalScrollBar()->value(),
                        compuesto_->verticalScrollBar()->value());
  try {
    const TItem raiz = Raiz(sujeto);
    compuesto_->SetRaiz(nullptr);
    compuesto_->SetRaiz(raiz);
    compuesto_->hide();
    compuesto_->horizontalScrollBar()->setValue(0);
    compuesto_->verticalScrollBar()->setValue(0);
    // In mode 0 items_ was just cleared, so kAusentes frees every container. While required fields
    // are verified, only the grids are freed here, since they are created again.
    if (modo == 0) LiberarContenedores(plxVerificandoRequeridos ? kGrillasCompuestas : kAusentes);
    posicionY_ = 0;
    extensionX_ = 0;
    anclada_ = false;
    if (auto* grupo = dynamic_cast<TItemPuntoCompuesto*>(raiz.get()))
      Distribuir(*grupo, compuesto_->Contenido(), {}, modo);
    // By now items_ holds what this layout placed, so only containers of vanished items are freed.
    if (plxVerificandoRequeridos) LiberarContenedores(kAusentes);
  } catch (...) {
    Finalizar(posicion);
    throw;
  }
  Finalizar(posicion);
}

// The range is set before the saved values are restored, since the scroll bars clamp a value to
// their range.
void TVistaFormulario::Finalizar(QPoint posicion) {
  // Every mode hooks: a read-only change may have made controls editable, and hooking what is
  // hooked changes nothing.
  for (const auto& entrada : contenedores_)
    if (auto* contenedor = dynamic_cast<TPanelContenedor*>(entrada.Control.data()))
      contenedor->EnlazarEventos(true, true);
  if (scroll_ && compuesto_) {
    ApilarArriba();
    AjustarRango();
    compuesto_->show();
    compuesto_->horizontalScrollBar()->setValue(posicion.x());
    compuesto_->verticalScrollBar()->setValue(posicion.y());
  }
  if (panelFinal_) panelFinal_->setUpdatesEnabled(true);
  Progreso(-1);
  // {-1, -1} with fcoFinalizar reports that loading is over.
  if (presentador_ && presentador_->AlEstadoCarga)
    presentador_->AlEstadoCarga({-1, -1}, fcoFinalizar);
  // The busy flag is cleared last, so the watcher and Actualizar come back only once everything is
  // in place.
  if (scroll_) scroll_->SetOcupado(false);
}

// Controls with control data sitting directly on the scroll host are moved into its content's box
// layout, ahead of the composite, so they are stacked above the scrolled containers.
void TVistaFormulario::ApilarArriba() {
  auto* pila = dynamic_cast<QBoxLayout*>(scroll_->Contenido()->layout());
  if (!pila) return;
  for (QWidget* hijo : scroll_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!plxDatosControl(hijo)) continue;
    // A container has no size of its own to offer the stack: it keeps the height it was given,
    // and the stack narrows it no further than its content lets it (narrower, the view scrolls).
    if (!hijo->sizeHint().isValid()) hijo->setFixedHeight(hijo->height());
    hijo->setMinimumWidth(plxAnchoMinimo(*hijo));
    pila->insertWidget(pila->indexOf(compuesto_), hijo);
  }
}

// Entries whose control is already gone are always dropped. The rest keep their order, and a freed
// entry's control is deleted.
void TVistaFormulario::LiberarContenedores(TLiberacion cuales) {
  std::vector<TplxEntradaContenedor> quedan;
  for (auto& entrada : contenedores_) {
    bool liberar = !entrada.Control;
    // kAusentes keeps only entries whose item is in items_; the other choice frees ABM and
    // composite grids.
    if (cuales == kAusentes)
      liberar = liberar || std::find(items_.begin(), items_.end(), entrada.Item) == items_.end();
    else if (entrada.Item) {
      const int tipo = plxTipoComponente(*entrada.Item);
      liberar = liberar || tipo == tiGrillaABM || tipo == tiGrillaComp;
    }
    if (liberar)
      delete entrada.Control.data();
    else
      quedan.push_back(std::move(entrada));
  }
  contenedores_ = std::move(quedan);
}

// Recurses through plain composites, which lay their children into the same parent and carry
// anterior on. Leaves and TComponenteCompuesto items get containers. The returned rectangle is the
// last placed container, the reference for the next placement. Hidden children are skipped unless
// required fields are verified.
TplxRectangulo TVistaFormulario::Distribuir(TItemPuntoCompuesto& compuesto, QWidget* padre,
                                            TplxRectangulo anterior, int modo) {
  const int cantidad = compuesto.Cantidad();
  const bool dialogo = presentador_ && presentador_->GetPresentadorRaiz();
  for (int i = 0; i < cantidad; ++i) {
    const TItem hijo = compuesto.GetItem(i);
    if (!hijo->Logico(Propiedad::Visible) && !plxVerificandoRequeridos) continue;
    // With a root presenter, the first child is laid out with no margin outside mode 2, and its
    // margin returns at the end of the iteration.
    TMargenGuardado margen(*hijo, modo != 2 && dialogo && i == 0);
    // Runs from 50 toward 100 per level: with 4 children, 50, 62, 75 and 87.
    Progreso(50 + 50 * i / cantidad);
    auto* grupo = dynamic_cast<TItemPuntoCompuesto*>(hijo.get());
    if (grupo && !EsCompuestoConHijosFijos(*hijo)) {
      anterior = Distribuir(*grupo, padre, anterior, modo);
    } else {
      const int tipo = plxTipoComponente(*hijo);
      bool crear = modo == 0 || modo >= 4;
      // While verifying, only items without an entry and grids, which were freed beforehand, are
      // created again.
      if (plxVerificandoRequeridos)
        crear = !Entrada(hijo->GetID()) || tipo == tiGrillaABM || tipo == tiGrillaComp;
      anterior = crear ? CrearContenedor(hijo, i, padre, anterior)
                       : RefrescarContenedor(hijo, i, padre, anterior);
    }
    extensionX_ = std::max(extensionX_, anterior.Right);
    if (modo == 2) continue;
    // Stacked items add their height and margin, summed in 64 bits before plxMedida.
    if (hijo->Entero(Propiedad::Alineacion) == 1)
      posicionY_ = plxMedida(qint64(posicionY_) + hijo->Entero(Propiedad::Alto) +
                             hijo->Entero(Propiedad::Margen));
    // No duplicates; modes 1 and 2 record nothing, so they cannot keep containers of new items
    // from being freed.
    if (modo != 1 && std::find(items_.begin(), items_.end(), hijo) == items_.end())
      items_.push_back(hijo);
  }
  return anterior;
}

// A tiContenedor that comes first, or whose presenter has no tables, gets its control straight in
// the parent with no panel. Otherwise a hidden panel is placed with updates off. A stacked one
// goes below the previous bottom, at least 4, at the left margin. Others go right of the previous,
// at its top. From an empty anterior, Alto 20 and Margen 5 give y 4 and height 27.
TplxRectangulo TVistaFormulario::CrearContenedor(const TItem& item, int indice, QWidget* padre,
                                                 TplxRectangulo anterior) {
  const int tipo = plxTipoComponente(*item);
  const bool primero = indice == 0;
  if (tipo == tiContenedor && !plxVerificandoRequeridos &&
      (primero || (presentador_ && presentador_->SinTablas())))
    return plxCrearControlItem(*this, item, padre, anterior).Rectangulo;

  auto* contenedor = new TPanelContenedor(this, padre);
  contenedor->hide();
  contenedor->setUpdatesEnabled(false);
  const int alineacion = item->Entero(Propiedad::Alineacion);
  const int margen = item->Entero(Propiedad::Margen);
  const int ancho = plxAnchoContenedor(*item);
  const int alto = AltoDistribuido(*item, tipo, alturasAmpliadas_);
  if (alineacion == 1) {
    contenedor->setGeometry(margenIzquierdo_, plxMedida(std::max(anterior.Bottom, 4)), ancho,
                            alto + margen + 2);
  } else {
    // A side-by-side container takes the margin of the item plxItemAnterior returns, when there is
    // one.
    const TItem previo = plxItemAnterior(*item);
    contenedor->setGeometry(plxMedida(anterior.Right), plxMedida(anterior.Top), ancho,
                            alto + 2 + (previo ? previo->Entero(Propiedad::Margen) : margen));
  }

  contenedor->SetBorde(bordes_);
  contenedor->SetSeleccionable(seleccionable_);
  contenedor->AlPulsar = [this](const TItem& pulsado, QPoint posicion) {
    if (eventos_.AlPulsar) eventos_.AlPulsar(pulsado, posicion);
  };
  contenedor->AlSeleccionar = [this](const TItem& elegido, bool seleccionado) {
    if (eventos_.AlSeleccionar) eventos_.AlSeleccionar(elegido, seleccionado);
  };
  contenedor->ArmarAyuda(item);
  if (plxVerificandoRequeridos && EnSeleccion(presentador_, item)) contenedor->Seleccionar(true);
  TplxDatosControl& datos = plxAsignarDatosControl(contenedor);
  datos.Item = item;
  const bool anclado = item->Logico(Propiedad::AnclaDerecha);
  // AnclaDerecha adds the right anchor, which AjustarRango reads to let the container follow the
  // visible width.
  datos.Anclas = anclado ? akIzquierda | akArriba | akDerecha : akIzquierda | akArriba;

  // A TComponenteCompuesto gets its children inside the panel; any other item gets one control,
  // possibly framed by Marcar.
  if (auto* compuesto = dynamic_cast<TComponenteCompuesto*>(item.get()))
    UbicarHijos(*compuesto, contenedor, true);
  else
    Marcar(contenedor, *item, plxCrearControlItem(*this, item, contenedor, {}));
  // Its controls are laid out for its own width; then it reaches to the left margin short of the
  // parent's right edge, whatever width the parent has now (a hidden one has none of its own yet).
  if (anclado) {
    plxAnclar(*contenedor, datos.Anclas, contenedor->x() + contenedor->width() + margenIzquierdo_);
    anclada_ = true;
  }

  // The watcher is installed after the geometry is set, so the placement itself is not reported.
  // During Actualizar the view is busy, so the following show is ignored too, and Finalizar
  // computes the range once.
  contenedores_.push_back({item->GetID(), item, contenedor});
  contenedor->installEventFilter(vigia_.get());
  contenedor->setUpdatesEnabled(true);
  contenedor->show();
  // A leading navigator does not advance the layout: the next item is placed as if it were absent.
  if (tipo == tiNavegadorABM && primero) return anterior;
  return Resultado(contenedor, alineacion, anterior);
}

// The right edge is already exclusive, so the 1 added leaves a one-pixel gap between side-by-side
// containers. For Alineacion 0, the bottom is the lowest in the row so far: a previous bottom of
// 60 and this one's 40 give 60.
TplxRectangulo TVistaFormulario::Resultado(QWidget* contenedor, int alineacion,
                                           TplxRectangulo anterior) const {
  TplxRectangulo resultado = Rectangulo(contenedor->geometry());
  resultado.Right += 1;
  if (alineacion == 0) resultado.Bottom = std::max(resultado.Bottom, anterior.Bottom);
  return resultado;
}

void TVistaFormulario::Marcar(TPanelContenedor* contenedor, const TItemPuntoComponente& item,
                              const TplxControlCreado& creado) const {
  // Only when the created control asks for a marker: a box frame with the Frame text, bold and
  // centered over the content. The label ignores the mouse, so clicks reach the container.
  if (!creado.Marcador) return;
  contenedor->setFrameStyle(QFrame::Box | QFrame::Plain);
  auto* titulo = new QLabel(item.Texto(Propiedad::Frame), contenedor);
  QFont fuente = titulo->font();
  fuente.setBold(true);
  titulo->setFont(fuente);
  titulo->setAlignment(Qt::AlignCenter);
  titulo->setGeometry(contenedor->contentsRect());
  titulo->setAttribute(Qt::WA_TransparentForMouseEvents);
  contenedor->SetMarco(true);
}

// With no live entry the item is created instead. The control is the last child bound to this
// item, possibly none, and plxRenovarControl gets it either way.
TplxRectangulo TVistaFormulario::RefrescarContenedor(const TItem& item, int indice, QWidget* padre,
                                                     TplxRectangulo anterior) {
  const TplxEntradaContenedor* entrada = Entrada(item->GetID());
  if (!entrada) return CrearContenedor(item, indice, padre, anterior);
  auto* contenedor = dynamic_cast<TPanelContenedor*>(entrada->Control.data());
  if (!contenedor) return anterior;
  if (auto* compuesto = dynamic_cast<TComponenteCompuesto*>(item.get())) {
    UbicarHijos(*compuesto, contenedor, false);
  } else {
    QWidget* control = nullptr;
    for (QWidget* candidato : Controles(*entrada))
      if (plxDatosControl(candidato)->Item == item) control = candidato;
    Marcar(contenedor, *item, plxRenovarControl(*this, control, item, contenedor, {}));
  }
  if (plxTipoComponente(*item) == tiNavegadorABM && indice == 0) return anterior;
  return Resultado(contenedor, item->Entero(Propiedad::Alineacion), anterior);
}

// Each child's entry rectangle comes from the rectangle the previous child returned; the first
// child gets an empty one. Switched-off ABM buttons are skipped, and an add button switched off
// gets the title "OCULTAR". Refreshing looks the controls up by item among the container's
// children.
void TVistaFormulario::UbicarHijos(TComponenteCompuesto& compuesto, TPanelContenedor* contenedor,
                                   bool crear) {
  const bool abm = plxTipoComponente(compuesto) == tiGrillaABM;
  const QList<QWidget*> existentes =
      crear ? QList<QWidget*>{} : Controles(*Entrada(compuesto.GetID()));
  TplxRectangulo previo;
  bool primero = true;
  bool aLaDerecha = false;
  bool primerBoton = true;
  for (int i = 0; i < compuesto.Cantidad(); ++i) {
    const TItem hijo = compuesto.GetItem(i);
    const bool boton = plxTipoComponente(*hijo) == tiBoton;
    if (abm && boton && BotonApagado(compuesto, *hijo)) {
      if (hijo->Entero(Propiedad::BotonTipo) == btAgregar)
        hijo->Escribir(Propiedad::Titulo, QStringLiteral("OCULTAR"));
      continue;
    }
    TplxRectangulo entrada;
    if (!primero) {
      const int alineacion = hijo->Entero(Propiedad::Alineacion);
      // Index 1 is always placed right of its predecessor, and its Alineacion is written to 0 in
      // the item itself, so it stays 0 afterwards.
      if (i == 1) hijo->Escribir(Propiedad::Alineacion, 0);
      if (i == 1 || alineacion == 0 || (abm && boton && primerBoton)) {
        // A zero-width rectangle at the previous right edge puts the child beside it at the same
        // top.
        entrada = {previo.Right, previo.Top, previo.Right, previo.Bottom};
        aLaDerecha = true;
      } else if (alineacion == 1 || (alineacion == 2 && aLaDerecha)) {
        entrada = {previo.Left, previo.Bottom, previo.Right, previo.Bottom};
      } else {
        entrada = previo;
      }
    }
    if (boton) primerBoton = false;
    primero = false;
    if (crear) {
      previo = plxCrearControlItem(*this, hijo, contenedor, entrada).Rectangulo;
      continue;
    }
    QWidget* control = nullptr;
    for (QWidget* candidato : existentes)
      if (plxDatosControl(candidato)->Item == hijo) control = candidato;
    previo = plxRenovarControl(*this, control, hijo, contenedor, entrada).Rectangulo;
  }
}

// --- Buttons and the selection box -----------------------------------------------------------

void TVistaFormulario::PulsarBoton(QWidget* boton) {
  // Add, modify and delete go to PulsarBotonABM. Help activates the button, notifies, and shows
  // the tooltip below its middle. Any other type only notifies.
  const TplxDatosControl* datos = plxDatosControl(boton);
  if (!datos || !datos->Item) return;
  switch (datos->Item->Entero(Propiedad::BotonTipo)) {
    case btAgregar:
    case btModificar:
    case btEliminar:
      PulsarBotonABM(boton, datos->Item);
      return;
    case btAyuda:
      SetControlActivo(boton);
      EventoBoton(boton, nullptr);
      QToolTip::showText(boton->mapToGlobal(QPoint(boton->width() / 2, boton->height())),
                         boton->toolTip(), boton);
      return;
    default:
      EventoBoton(boton, nullptr);
  }
}

// The event ID comes from the item of the container that is the button's parent, the last matching
// entry winning; without one, from the button's own item.
void TVistaFormulario::EventoBoton(QWidget* boton, TDataSource* objeto) const {
  if (!eventos_.AlControlEvento) return;
  TplxControlEventoInformacion informacion;
  informacion.Tipo = tiBoton;
  informacion.Objeto = objeto;
  const TplxDatosControl* datos = plxDatosControl(boton);
  TItem item = datos ? datos->Item : nullptr;
  for (const auto& entrada : contenedores_)
    if (entrada.Control && entrada.Control == boton->parentWidget() && entrada.Item)
      item = entrada.Item;
  if (item) informacion.EventoID = item->Entero(Propiedad::EventoID);
  eventos_.AlControlEvento(boton, informacion);
}

// The data source is the presenter's table named first in TablaABM. Delete notifies then confirms
// inside a grid, but confirms before notifying outside one. Outside a grid, add and modify open an
// editable detail. Inside one, add on a writable item opens a new record, and otherwise the
// current record opens, editable only for modify and only when the set has data.
void TVistaFormulario::PulsarBotonABM(QWidget* boton, const TItem& item) {
  const QStringList tablas = item->Lista(Propiedad::TablaABM);
  TDataSource* fuente = presentador_ && !tablas.isEmpty()
                            ? plxBuscarEnLista(presentador_->GetTablas(), tablas.first())
                            : nullptr;
  TDataSet* dataSet = fuente ? fuente->DataSet() : nullptr;
  const bool conDatos = dataSet && !dataSet->IsEmpty();
  const int tipo = item->Entero(Propiedad::BotonTipo);
  TItemPuntoCompuesto* grilla = item->GetPadre();
  const bool enGrilla = grilla && plxTipoComponente(*grilla) == tiGrillaABM;

  TplxPedidoDetalle pedido;
  pedido.Punto = plxDatosControl(boton)->Punto;
  pedido.Tablas = tablas;
  if (enGrilla) {
    pedido.CampoClave = grilla->Texto(Propiedad::CampoABM);
    pedido.Transaccion = grilla->Logico(Propiedad::Transaccion);
    pedido.Edicion = grilla->Logico(Propiedad::Edicion);
  }
  const auto detalle = [&](bool nuevo, bool editable) {
    pedido.Nuevo = nuevo;
    pedido.Editable = editable;
    SetControlActivo(boton);
    if (presentador_ && presentador_->MostrarDetalle) presentador_->MostrarDetalle(pedido);
  };
  const auto confirmar = [] { return qv::qvMensaje(kEliminar, qv::mtConfirmacion) == qv::IDYES; };

  if (tipo == btEliminar) {
    SetControlActivo(boton);
    if (enGrilla) {
      EventoBoton(boton, fuente);
      if (conDatos && confirmar()) dataSet->Delete();
    } else if (confirmar()) {
      EventoBoton(boton, fuente);
      if (conDatos) dataSet->Delete();
    }
    return;
  }
  if (!enGrilla) {
    detalle(tipo == btAgregar, true);
    EventoBoton(boton, nullptr);
    return;
  }
  if (tipo == btAgregar && !item->Logico(Propiedad::SoloLectura)) {
    detalle(true, true);
    EventoBoton(boton, nullptr);
    return;
  }
  if (conDatos) detalle(false, tipo == btModificar);
  EventoBoton(boton, fuente);
}

// The key is CampoClave when the bound set has that field, else CampoSeleccion. The selection
// dialog runs only with MostrarPunto and both data sets found; an EAbort from it leaves before the
// event.
void TVistaFormulario::PulsarSeleccion(QWidget* cuadro) {
  const TplxDatosControl* datos = plxDatosControl(cuadro);
  if (!datos || !datos->Item) return;
  const TItemPuntoComponente& item = *datos->Item;
  const QList<TDataSource*> tablas =
      presentador_ ? presentador_->GetTablas() : QList<TDataSource*>{};
  TDataSource* fuente = plxBuscarEnLista(tablas, item.Texto(Propiedad::Tabla));
  TDataSet* enlazado = fuente ? fuente->DataSet() : nullptr;
  const QString campoSeleccion = item.Texto(Propiedad::CampoSeleccion);
  const QString campoOtro = item.Texto(Propiedad::CampoOtro);
  const QString campoClave = enlazado && enlazado->FindField(item.Texto(Propiedad::CampoClave))
                                 ? item.Texto(Propiedad::CampoClave)
                                 : campoSeleccion;

  TDataSource* fuenteSeleccion = plxBuscarEnLista(tablas, item.Texto(Propiedad::TablaSeleccion));
  TDataSet* seleccion = fuenteSeleccion ? fuenteSeleccion->DataSet() : nullptr;
  if (item.Logico(Propiedad::MostrarPunto) && enlazado && seleccion)
    Seleccionar(item, *enlazado, *seleccion, campoClave);

  if (!eventos_.AlControlEvento) return;
  TplxControlEventoInformacion informacion;
  informacion.Tipo = tiCuadroSeleccion;
  informacion.EventoID = item.Entero(Propiedad::EventoID);
  informacion.Objeto = fuente;
  informacion.Texto1 = campoClave;
  informacion.Texto2 = campoOtro;
  informacion.Texto3 = item.Texto(Propiedad::Campo);
  eventos_.AlControlEvento(cuadro, informacion);
}

// Locate positions the selection set on the bound key's value, so the dialog opens there. If the
// dialog is declined nothing is written. Otherwise, while browsing the record is edited, the key,
// the "other" field and the shown field are written, and then it is posted; an edit already open
// stays open.
void TVistaFormulario::Seleccionar(const TItemPuntoComponente& item, TDataSet& enlazado,
                                   TDataSet& seleccion, const QString& campoClave) {
  const QString campoSeleccion = item.Texto(Propiedad::CampoSeleccion);
  TField* otro = enlazado.FindField(item.Texto(Propiedad::CampoOtro));
  if (seleccion.IsEmpty() && !otro) {
    qv::qvMensaje(kSinDatosSeleccion, qv::mtInformacion);
    throw qv::EAbort();
  }
  TField* clave = enlazado.FieldByName(campoClave);
  seleccion.Locate(campoSeleccion, clave->Value());
  TplxPedidoSeleccion pedido;
  pedido.Punto = item.Entero(Propiedad::Punto);
  if (otro) pedido.Valor = otro->AsString();
  pedido.OtroPermitido = otro != nullptr;
  pedido.TablaSeleccion = item.Texto(Propiedad::TablaSeleccion);
  pedido.CampoSeleccion = campoSeleccion;
  if (eventos_.AlDetalleIniciar) eventos_.AlDetalleIniciar({pedido.Punto, -1});
  if (!presentador_ || !presentador_->MostrarSeleccion || !presentador_->MostrarSeleccion(pedido))
    return;

  const bool navegando = !Editando(enlazado);
  if (navegando) enlazado.Edit();
  const TField* elegido = seleccion.FindField(campoSeleccion);
  // When the selection set lacks the field, the key is set to a null QVariant.
  clave->SetValue(elegido ? elegido->Value() : QVariant());
  if (otro) otro->SetAsString(pedido.Valor);
  // The shown column follows the choice in both states, so the box shows the chosen record.
  if (TField* campo = enlazado.FindField(item.Texto(Propiedad::Campo))) {
    const TField* asignar = seleccion.FindField(item.Texto(Propiedad::CampoAsignar));
    const TField* mismo = seleccion.FindField(item.Texto(Propiedad::Campo));
    // A typed "other" value wins over CampoAsignar, which wins over the field of the same name.
    if (!pedido.Valor.isEmpty())
      campo->SetAsString(pedido.Valor);
    else if (asignar)
      campo->SetValue(asignar->Value());
    else if (mismo)
      campo->SetValue(mismo->Value());
  }
  if (navegando) enlazado.Post();
}

}  // namespace plx
