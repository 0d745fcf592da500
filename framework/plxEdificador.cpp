/*
 * Implements the builders and their administrator, with a program-wide table of services for tree
 * creation, required-value marking and printing that callers install with
 * plxFijarServiciosEdificador. A builder makes its form view lazily on a hidden reserve widget,
 * moves it to the administrator's host, and forwards the view's events to its own handlers.
 * Activar(true) loads the tables, evaluates the conditions, selects a point, may run the required
 * check and links the Fuente data set; Activar(false) undoes this. The administrator keeps one
 * builder open at a time: it closes the previous one, raises its hooks, may ask AlBloquearPLX,
 * then activates and focuses the new one.
 */
#include "framework/plxEdificador.h"

#include "core/qvCarpetas.h"
#include "core/qvExcepciones.h"
#include "core/qvMensaje.h"
#include "core/qvRelojArena.h"
#include "framework/plxCondiciones.h"
#include "framework/plxContenedores.h"
#include "framework/plxControl.h"
#include "framework/plxFoco.h"
#include "framework/plxFunciones.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace plx {

namespace {

// ActivarVista shows this when no builder belongs to the requested view; the next two texts are
// the EplxError messages Requerido raises for a missing service.
const QString kSinFormularios =
    QStringLiteral("No se encontraron formularios en la vista que ha decidido activar.");
const QString kSinVerificacion =
    QStringLiteral("La verificación de la información requerida no está disponible.");
const QString kSinImpresion = QStringLiteral("La impresión de fichas no está disponible.");

// A function-local static gives one service table for the program, made at first use;
// plxFijarServiciosEdificador swaps a new table into it.
TplxServiciosEdificador& Servicios() {
  static TplxServiciosEdificador servicios;
  return servicios;
}

// Holds a widget's screen updates while it lives; nothing without a widget. What it gives back is
// the widget's own setting: updates held only by a window around it come back with that window.
class TBloqueoActualizaciones {
 public:
  explicit TBloqueoActualizaciones(QWidget* control) : control_(control) {
    if (!control_) return;
    // WA_ForceUpdatesDisabled is set only by this widget's own setUpdatesEnabled(false), unlike
    // updatesEnabled(), which is also false under a held parent; restoring the latter could leave
    // the widget held for good.
    habilitadas_ = !control_->testAttribute(Qt::WA_ForceUpdatesDisabled);
    control_->setUpdatesEnabled(false);
  }
  ~TBloqueoActualizaciones() {
    if (control_) control_->setUpdatesEnabled(habilitadas_);
  }
  TBloqueoActualizaciones(const TBloqueoActualizaciones&) = delete;
  TBloqueoActualizaciones& operator=(const TBloqueoActualizaciones&) = delete;

 private:
  // A QPointer, so a widget destroyed while held gets nothing back in the destructor.
  QPointer<QWidget> control_;
  bool habilitadas_ = true;
};

TScrollBoxContenedor* ScrollHost(TVistaFormulario& vista) {
  return dynamic_cast<TScrollBoxContenedor*>(vista.GetScrollHost());
}

// Gives the focus to the sheet's first field, as the program's move: the record stays as it is
// and a missing value keeps its mark until the user changes or enters a field.
void EnfocarPrimerCampo(TVistaFormulario& vista) {
  QWidget* host = vista.GetScrollHost();
  // Nothing is focused while the sheet's host is missing or hidden.
  if (!host || !host->isVisible()) return;
  if (QWidget* campo = plxPrimerCampo(*host)) plxEnfocarSinEntrar(*campo);
}

// Marks a view's scroll host busy while it lives, so that no rebuild starts meanwhile.
class TOcupada {
 public:
  // A view whose host is not a TScrollBoxContenedor makes the dynamic_cast null, and then no mark
  // is set or cleared.
  explicit TOcupada(TVistaFormulario& vista) : scroll_(ScrollHost(vista)) {
    if (scroll_) scroll_->SetOcupado(true);
  }
  ~TOcupada() {
    if (scroll_) scroll_->SetOcupado(false);
  }
  TOcupada(const TOcupada&) = delete;
  TOcupada& operator=(const TOcupada&) = delete;

 private:
  QPointer<TScrollBoxContenedor> scroll_;
};

// Shows a widget when it goes out of scope.
class TMostrarAlFinal {
 public:
  explicit TMostrarAlFinal(QWidget* control) : control_(control) {}
  ~TMostrarAlFinal() {
    if (control_) control_->show();
  }
  TMostrarAlFinal(const TMostrarAlFinal&) = delete;
  TMostrarAlFinal& operator=(const TMostrarAlFinal&) = delete;

 private:
  QPointer<QWidget> control_;
};

// Runs an action when it goes out of scope.
template <typename Accion>
class TAlSalir {
 public:
  explicit TAlSalir(Accion accion) : accion_(std::move(accion)) {}
  ~TAlSalir() { accion_(); }
  TAlSalir(const TAlSalir&) = delete;
  TAlSalir& operator=(const TAlSalir&) = delete;

 private:
  Accion accion_;
};

// The service is tested as a bool; an empty one throws EplxError with the given text before any
// presenter is touched.
template <typename Servicio>
const Servicio& Requerido(const Servicio& servicio, const QString& falta) {
  if (!servicio) throw EplxError(falta);
  return servicio;
}

}  // namespace

// The new table is swapped in and the previous one is returned by value, so the caller can restore
// it later.
TplxServiciosEdificador plxFijarServiciosEdificador(TplxServiciosEdificador servicios) {
  std::swap(Servicios(), servicios);
  return servicios;
}

const TplxServiciosEdificador& plxServiciosEdificador() {
  return Servicios();
}

QString plxVersion() {
  return QStringLiteral("5.30");
}

// ---- TplxEdificador ----

TplxEdificador::TplxEdificador(TplxAdministrador& administrador)
    : administrador_(administrador),
      fuenteDatos_(std::make_unique<TDataSource>()),
      presentador_(std::make_unique<TComponentePresentadorMVP>(
          std::make_shared<TItemPuntoCompuesto>(), nullptr)),
      verificacion_(std::make_unique<TComponentePresentadorMVP>(
          std::make_shared<TItemPuntoCompuesto>(), nullptr)) {
  // The presenter's progress goes straight to the administrator, and its load states pass through
  // Estado, which adds this builder's index.
  presentador_->AlProgreso = [this](int posicion) { administrador_.Progreso(posicion); };
  presentador_->AlEstadoCarga = [this](TplxPuntoInformacion punto, TplxAbrirOperacion operacion) {
    Estado(punto, operacion);
  };
  plxVerificandoRequeridos = false;
}

// The source is unlinked first, so OnDataChange can no longer call VerificarVacio on a builder
// being torn down; the presenters go before the view given to them with SetVista.
TplxEdificador::~TplxEdificador() {
  DesenlazarFuente();
  verificacion_.reset();
  presentador_.reset();
  if (!vistaFormulario_) return;
  // The outer panel lives on the host: it goes with the view.
  const QPointer<QWidget> panel = vistaFormulario_->GetPanelFinal();
  vistaFormulario_.reset();
  delete panel.data();
}

TVistaFormulario& TplxEdificador::GetVistaFormulario() {
  if (vistaFormulario_) return *vistaFormulario_;
  reserva_ = std::make_unique<QWidget>();
  // The view is first built on the hidden reserve widget; SetPariente at the end moves it to the
  // administrator's host when there is one.
  vistaFormulario_ = std::make_unique<TVistaFormulario>(reserva_.get());
  presentador_->SetVista(vistaFormulario_.get());
  vistaFormulario_->SetBordes(false);
  vistaFormulario_->SetSeleccionable(false);
  TplxEventosVista& eventos = vistaFormulario_->Eventos();
  // One forwarding lambda serves five view events and reads AlControlEvento at each call, so a
  // handler assigned after the view exists is still reached.
  const TplxControlEvento control = [this](QObject* emisor,
                                           const TplxControlEventoInformacion& informacion) {
    if (AlControlEvento) AlControlEvento(emisor, informacion);
  };
  eventos.AlEvento1 = control;
  eventos.AlEvento2 = control;
  eventos.AlNavegar = control;
  eventos.AlCambiarValor = control;
  eventos.AlControlEvento = control;
  eventos.AlDetalleIniciar = [this](TplxPuntoInformacion punto) {
    if (AlDetalleIniciar) AlDetalleIniciar(punto);
  };
  eventos.AlDetalleCerrar = [this](const TplxDetalleCerrarInformacion& informacion) {
    if (AlDetalleCerrar) AlDetalleCerrar(informacion);
  };
  SetPariente(administrador_.Pariente());
  return *vistaFormulario_;
}

bool TplxEdificador::SoloLectura() const {
  // Without a view this is false and no view is made, unlike SetSoloLectura, which makes it.
  return vistaFormulario_ && vistaFormulario_->GetSoloLectura();
}

void TplxEdificador::SetSoloLectura(bool soloLectura) {
  GetVistaFormulario().SetSoloLectura(soloLectura);
}

int TplxEdificador::Indice() const {
  return administrador_.Edificadores().IndiceDe(this);
}

QString TplxEdificador::NombreMostrado() const {
  // Example: archivo "fichas/cliente.plx" with fuente "Clientes" gives "cliente.plx (Clientes)".
  if (archivo_.isEmpty()) return QStringLiteral("Sin archivo");
  QString nombre = plxNombreSinCarpeta(archivo_);
  if (!fuente_.isEmpty()) nombre += QStringLiteral(" (%1)").arg(fuente_);
  return nombre;
}

QString TplxEdificador::ArchivoExistente() const {
  if (archivo_.trimmed().isEmpty()) return {};
  // A relative name is joined to the work folder by plain concatenation; a blank or
  // whitespace-only name gives an empty result.
  const QString ruta = plxResolverRuta(
      QDir::isAbsolutePath(archivo_) ? archivo_ : qv::qvCarpetaTrabajo() + archivo_);
  return QFileInfo(ruta).isFile() ? ruta : QString();
}

void TplxEdificador::Inicializar() {
  // Archivo is replaced only when a file is found; otherwise the original text reaches Abrir.
  if (const QString existente = ArchivoExistente(); !existente.isEmpty()) archivo_ = existente;
  // The module list is copied in before Abrir and Analizar, so the definition's names resolve
  // against the administrator's modules.
  presentador_->GetModulos() = administrador_.Modulos();
  presentador_->Abrir(archivo_);
  presentador_->AlRequerido = administrador_.AlRequerido;
  presentador_->Analizar();
}

void TplxEdificador::Activar(bool activo) {
  TVistaFormulario& vista = GetVistaFormulario();
  activo_ = activo;
  QWidget* panel = vista.GetPanelFinal();
  if (activo) {
    // Declaration order matters: destructors run in reverse, so host updates are restored first
    // and the panel is shown after.
    const TMostrarAlFinal mostrar(panel);
    const TBloqueoActualizaciones bloqueo(administrador_.Pariente());
    presentador_->CargarTablas();
    EvaluarCondiciones();
    // A definition with no points keeps its tables and conditions but gets no selection, no
    // required check and no source link.
    if (presentador_->CantidadPuntos() > 0) {
      presentador_->SeleccionarPunto(-1, -1);
      if (administrador_.MostrarRequeridos()) PrepararVerificacion();
      EnlazarFuente();
    }
    return;
  }
  // On deactivation the panel is hidden before the controls are freed and the tables closed, and
  // the host stays busy until the end of this scope.
  const TOcupada ocupada(vista);
  const TBloqueoActualizaciones bloqueo(administrador_.Pariente());
  if (panel) panel->hide();
  LiberarControles();
  DesenlazarFuente();
  presentador_->Cerrar();
  presentador_->CerrarTablas();
  // Read-only is reset, so the next activation starts editable.
  vista.SetSoloLectura(false);
}

void TplxEdificador::LiberarControles() {
  TVistaFormulario& vista = GetVistaFormulario();
  vista.LiberarControles();
  TScrollBoxContenedor* scroll = ScrollHost(vista);
  if (!scroll) return;
  QWidget* compuesto = vista.GetPanelCompuesto();
  // Direct children of both the scroll box and its content are scanned. Only widgets that
  // plxDatosControl reports, other than the composite panel, are deleted; each list is taken
  // before its loop, so a deletion does not change what the loop walks.
  for (QWidget* padre : {static_cast<QWidget*>(scroll), scroll->Contenido()})
    for (QWidget* hijo : padre->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (hijo != compuesto && plxDatosControl(hijo)) delete hijo;
}

void TplxEdificador::EvaluarCondiciones() {
  ::plx::EvaluarCondiciones(presentador_->GetArchivo(),
                            plxValorEnModulos(presentador_->GetModulos()),
                            [this](int punto, int subPunto, bool& mostrar) {
                              // The previous point is passed as {-1, -1}, and the handler may
                              // change mostrar.
                              if (AlMostrarPunto)
                                AlMostrarPunto({-1, -1}, {punto, subPunto}, mostrar);
                            });
}

void TplxEdificador::EvaluarCondicion(int punto, int subPunto, bool& mostrar) {
  const TPunto* descriptor = presentador_->GetPunto(punto);
  // A subPunto of -1 evaluates the point itself; any other value evaluates that sub-point.
  if (subPunto != -1) descriptor = descriptor->GetSubPunto(subPunto);
  ::plx::EvaluarCondicion(*descriptor, mostrar, plxValorEnModulos(presentador_->GetModulos()));
}

void TplxEdificador::EnlazarFuente() {
  if (fuente_.isEmpty()) return;
  // The data set is taken only once, so a later EnlazarFuente keeps the set already linked.
  if (!fuenteDatos_->DataSet()) fuenteDatos_->SetDataSet(DatosFuente());
  fuenteDatos_->OnDataChange = [this](TDataSource*, TField*) { VerificarVacio(); };
  const TDataSet* datos = fuenteDatos_->DataSet();
  // fuenteVacia_ is primed opposite to the current state, so the call below always sees a change.
  // Example: with a non-empty set it becomes true, VerificarVacio finds vacia false, calls
  // Habilitar and stores false.
  fuenteVacia_ = !(datos && datos->IsEmpty());
  VerificarVacio();
}

TDataSet* TplxEdificador::DatosFuente() const {
  if (fuente_.isEmpty()) return nullptr;
  if (TDataSet* datos = fuenteDatos_->DataSet()) return datos;
  const TDataSource* origen = plxBuscarEnLista(presentador_->GetTablas(), fuente_);
  return origen ? origen->DataSet() : nullptr;
}

void TplxEdificador::DesenlazarFuente() {
  fuenteDatos_->OnDataChange = {};
  fuenteDatos_->SetDataSet(nullptr);
}

void TplxEdificador::VerificarVacio() {
  const TDataSet* datos = fuenteDatos_->DataSet();
  // Only an active builder with an open set whose controls are not disabled reacts, and the next
  // check makes only a real change of emptiness toggle the sheet.
  if (!activo_ || !datos || !datos->Active() || datos->ControlsDisabled()) return;
  const bool vacia = datos->IsEmpty();
  if (vacia == fuenteVacia_) return;
  if (vacia)
    presentador_->Deshabilitar();
  else
    presentador_->Habilitar();
  fuenteVacia_ = vacia;
}

std::shared_ptr<IArbolCamposFaltantes> TplxEdificador::Verificar(const TListaModulos& modulos,
                                                                 bool informarEtapas) {
  const auto& crear = Requerido(Servicios().CrearArbol, kSinVerificacion);
  verificacion_->Abrir(archivo_);
  verificacion_->Analizar();
  // Only with informarEtapas are stages reported; VerificarRequeridos clears the handler again,
  // and PrepararVerificacion passes false.
  if (informarEtapas) verificacion_->AlEstadoCarga = presentador_->AlEstadoCarga;
  // The check presenter is given the main presenter's table list instead of building its own.
  verificacion_->GetTablas() = presentador_->GetTablas();
  std::shared_ptr<IArbolCamposFaltantes> arbol = crear(*verificacion_);
  arbol->Verificar(modulos);
  return arbol;
}

void TplxEdificador::PrepararVerificacion() {
  const auto& marcar = Requerido(Servicios().MarcarRequeridos, kSinVerificacion);
  // The tree is kept in arbol_, which GetArbol reports until the next check.
  arbol_ = Verificar(presentador_->GetModulos(), false);
  marcar(*presentador_, *arbol_);
}

void TplxEdificador::Imprimir(bool incluirDatos, const QString& fuente, bool todasLasFichas,
                              int tamanio) {
  const auto& imprimir = Requerido(Servicios().Imprimir, kSinImpresion);
  // Every record is printed only with todasLasFichas; otherwise the service gets a null data set.
  imprimir(*presentador_, incluirDatos, fuente, todasLasFichas ? DatosFuente() : nullptr, tamanio);
}

void TplxEdificador::Estado(TplxPuntoInformacion punto, TplxAbrirOperacion operacion) {
  if (administrador_.AlEstado) administrador_.AlEstado(Indice(), punto, operacion);
}

void TplxEdificador::SetPariente(QWidget* pariente) {
  if (!vistaFormulario_) return;
  // Without a host the view returns to the reserve widget; the panel's visibility follows activo_,
  // so an inactive builder stays hidden after the move.
  vistaFormulario_->SetPariente(pariente ? pariente : reserva_.get());
  if (QWidget* panel = vistaFormulario_->GetPanelFinal()) panel->setVisible(activo_);
}

// ---- TplxEdificadores ----

TplxEdificador& TplxEdificadores::Agregar() {
  items_.push_back(std::make_unique<TplxEdificador>(administrador_));
  return *items_.back();
}

int TplxEdificadores::IndiceDe(const TplxEdificador* edificador) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == edificador) return int(i);
  return -1;
}

void TplxEdificadores::Limpiar() {
  items_.clear();
}

// ---- TplxAdministrador ----

TplxAdministrador::TplxAdministrador(QObject* modulo) : QObject(modulo), edificadores_(*this) {
  setObjectName(QStringLiteral("plxAdministrador"));
}

TplxAdministrador::~TplxAdministrador() {
  // Clearing here destroys the builders, which hold a reference to this administrator, while
  // modulos_ and pariente_ still exist; modulos_ is declared after edificadores_ and would
  // otherwise be destroyed first.
  edificadores_.Limpiar();
}

TplxEdificador* TplxAdministrador::EdificadorActivo() const {
  if (indiceAbierto_ < 0 || indiceAbierto_ >= edificadores_.Count()) return nullptr;
  return &edificadores_.GetItem(indiceAbierto_);
}

void TplxAdministrador::SetPariente(QWidget* pariente) {
  pariente_ = pariente;
  for (int i = 0; i < edificadores_.Count(); ++i) edificadores_[i].SetPariente(pariente);
}

void TplxAdministrador::SetMostrarRequeridos(bool mostrar) {
  if (mostrar == mostrarRequeridos_) return;
  mostrarRequeridos_ = mostrar;
  // The open builder is reopened with bloquear, so AlBloquearPLX is asked again.
  if (EdificadorActivo()) Abrir(indiceAbierto_, true);
}

void TplxAdministrador::Cargado() {
  // The owner becomes the host only when no host has been set.
  if (!pariente_)
    if (auto* duenio = qobject_cast<QWidget*>(parent())) SetPariente(duenio);
  if (!automatico_) return;
  InicializarEdificadores();
  AbrirEdificador(0);
}

void TplxAdministrador::InicializarEdificadores() {
  for (int i = 0; i < edificadores_.Count(); ++i) edificadores_[i].Inicializar();
}

void TplxAdministrador::AbrirEdificador(int indice) {
  Abrir(indice, false);
}

void TplxAdministrador::Abrir(int indice, bool bloquear) {
  if (indice < 0 || indice >= edificadores_.Count()) return;
  TplxEdificador& edificador = edificadores_[indice];
  // With no file, nothing happens, and the open builder stays open.
  if (edificador.ArchivoExistente().isEmpty()) return;
  if (indiceAbierto_ != -1) {
    // This hourglass covers only the closing; it ends before Permitido, so the handler's notices
    // are not under it.
    const qv::TqvRelojArena espera;
    const int anterior = indiceAbierto_;
    if (anterior < edificadores_.Count()) edificadores_[anterior].Activar(false);
    emit GanchoAbrirCerrar(this, anterior, false);
    if (AlAbrirCerrarPLX) AlAbrirCerrarPLX(this, anterior, false);
  }
  // A refusal leaves indiceAbierto_ at -1, which Permitido set, with the previous builder already
  // closed.
  if (bloquear && !Permitido(indice)) return;
  const qv::TqvRelojArena espera;
  indiceAbierto_ = indice;
  emit GanchoAbrirCerrar(this, indice, true);
  if (AlAbrirCerrarPLX) AlAbrirCerrarPLX(this, indice, true);
  if (TScrollBoxContenedor* scroll = ScrollHost(edificador.GetVistaFormulario()))
    scroll->SetOcupado(false);
  edificador.Activar(true);
  // Focus comes after Activar, which builds the controls the first field is looked up in.
  EnfocarPrimerCampo(edificador.GetVistaFormulario());
  emit GanchoActivado(this, indice);
}

bool TplxAdministrador::Permitido(int indice) {
  // With -1, EdificadorActivo is null during the handler. Only qv::EAbort refuses; any other
  // exception leaves Abrir with no builder open.
  indiceAbierto_ = -1;
  try {
    if (AlBloquearPLX) AlBloquearPLX(this, indice);
  } catch (const qv::EAbort&) {
    return false;
  }
  return true;
}

void TplxAdministrador::Cerrar() {
  if (TplxEdificador* abierto = EdificadorActivo()) abierto->Activar(false);
  indiceAbierto_ = -1;
}

void TplxAdministrador::SetEdificadorActivo(TplxEdificador* edificador) {
  if (!edificador) {
    Cerrar();
    return;
  }
  // A builder not in the list gives -1, and Abrir ignores it, leaving the open one as it is.
  AbrirEdificador(edificadores_.IndiceDe(edificador));
}

void TplxAdministrador::ActivarVista(int vista) {
  // The hooks fire only when the view changes, but the view's first builder is reopened on every
  // call.
  if (vista != vistaActual_) {
    vistaActual_ = vista;
    emit GanchoCambiarVista(this, vista);
    if (AlCambiarVista) AlCambiarVista(this, vista);
  }
  for (int i = 0; i < edificadores_.Count(); ++i) {
    if (edificadores_[i].Vista() != vista) continue;
    Abrir(i, true);
    return;
  }
  // The view number has already changed when this message is shown.
  qv::qvCuadroMensaje(kSinFormularios, QString(), qv::MB_OK | qv::MB_ICONINFORMATION);
}

void TplxAdministrador::VerificarRequeridos(int vista, QStringList& mensajes) {
  Cerrar();
  // The index reset and the end of progress happen even when a check throws.
  const TAlSalir fin([this] {
    indiceAbierto_ = -1;
    Progreso(-1);
  });
  const int cantidad = edificadores_.Count();
  for (int i = 0; i < cantidad; ++i) {
    // Example: with 4 builders the progress goes 0, 25, 50, 75, then -1 on exit; with none the
    // loop never divides.
    Progreso(i * 100 / cantidad);
    TplxEdificador& edificador = edificadores_[i];
    if (edificador.Vista() != vista) continue;
    indiceAbierto_ = i;
    edificador.Inicializar();
    edificador.EnlazarFuente();
    if (AlEstado) AlEstado(i, {-1, -1}, fcoCrearCompuesto);
    TComponentePresentadorMVP& verificacion = edificador.GetPresentadorVerificacion();
    // The check presenter's stage handler is cleared even when Verificar throws.
    const TAlSalir sinEtapas([&verificacion] { verificacion.AlEstadoCarga = {}; });
    const auto arbol = edificador.Verificar(modulos_, true);
    edificador.EvaluarCondiciones();
    arbol->Informar(mensajes, edificador.Fuente(), modulos_);
    // Each checked builder's tables are closed before the next one is checked.
    edificador.GetPresentador().CerrarTablas();
  }
}

void TplxAdministrador::Progreso(int posicion) const {
  if (AlProgreso) AlProgreso(posicion);
}

}  // namespace plx
