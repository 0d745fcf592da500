/*
 * Builds the Convocatoria sheet administrator from a fixed table of builders. Once the modules
 * exist, EnlazarEventosEdificadores hooks each sourced builder's data set: it stores the builder's
 * index in Tag, keeps the previous handlers by data set name and chains to them before its own
 * work. The hooks then record and close a status display while scrolling, report sheet changes
 * through OnCambiarFicha, audit inserts and deletions, and pass the record key with Tag to the
 * requests module. Destruir undoes the hooks. Handlers for builders 19 and 20 guard deletions,
 * detail points and control enabling.
 */
#include "datamodel/FdmConvocatoria.h"

#include <QAbstractButton>

#include "core/FFuncionesCliente.h"
#include "core/qvExcepciones.h"
#include "core/qvMensaje.h"
#include "datamodel/FdmConvocatoriaCentros.h"
#include "datamodel/FdmConvocatoriaPlanes.h"
#include "framework/plxContenedores.h"
#include "framework/plxDBFunciones.h"
#include "framework/plxFunciones.h"
#include "platform/db/DBCtrls.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qmtMemTable.h"

using namespace plx;

namespace {

// Each entry gives the sheet file, the name of the data source that feeds it (or none), the
// category index into "Portada", "Formalia" and "Fichas", and the view index into the two
// presentation views. Only entries that name a source get their data set hooked.
const TdmEdificadorDef kEdificadores[] = {
    {"PLX\\Portada.plx", nullptr, 0, 0},
    {"PLX\\Punto1.plx", nullptr, 1, 0},
    {"PLX\\Punto2.plx", nullptr, 1, 0},
    {"PLX\\Punto3.plx", nullptr, 1, 0},
    {"PLX\\Punto4.plx", nullptr, 1, 0},
    {"PLX\\Punto5.plx", nullptr, 1, 0},
    {"PLX\\PlanesEstudio.plx", "ndsPlanesEstudioVigentes", 2, 0},
    {"PLX\\UAPortada.plx", nullptr, 0, 1},
    {"PLX\\UAPunto0.plx", nullptr, 1, 1},
    {"PLX\\UAPunto1.plx", nullptr, 1, 1},
    {"PLX\\UAPunto2.plx", nullptr, 1, 1},
    {"PLX\\UAPunto3.plx", nullptr, 1, 1},
    {"PLX\\UAPunto4.plx", nullptr, 1, 1},
    {"PLX\\UAPunto5.plx", nullptr, 1, 1},
    {"PLX\\UAPunto6.plx", nullptr, 1, 1},
    {"PLX\\UAPunto7.plx", nullptr, 1, 1},
    {"PLX\\UAPunto8.plx", nullptr, 1, 1},
    {"PLX\\UAPunto9.plx", nullptr, 1, 1},
    {"PLX\\UAPunto10.plx", nullptr, 1, 1},
    {"PLX\\FichaDocente.plx", "ndsDocentes", 2, 1},
    {"PLX\\Actividades.plx", "ndsActividadesCurriculares", 2, 1},
    {"PLX\\Convenios.plx", "ndsConvenios", 2, 1},
    {"PLX\\Investigacion.plx", "ndsActividadesInvestigacion", 2, 1},
    {"PLX\\Laboratorios.plx", "ndsLaboratorios", 2, 1},
    {"PLX\\CentrosAtencion.plx", "ndsCentrosAtencion", 2, 1},
};

// Both are positions in kEdificadores: entry 19 is FichaDocente.plx and entry 20 is
// Actividades.plx. Reordering the table without updating these would wire the handlers to the
// wrong sheets.
constexpr int kFichaDocente = 19;
constexpr int kActividades = 20;

// Module names and a field name that the sheet handlers below pass to DataSetDe and FieldByName.
const QString kCuerpoAcademico = QStringLiteral("dmCuerpoAcademico");
const QString kPlanesEstudio = QStringLiteral("dmPlanesEstudio");
const QString kCatedra = QStringLiteral("idCatedrasActCurriculares");

// Shown when the delete button is pressed on a teaching post that is still linked to a post in the
// presented programmes.
const QString kCargoVinculado = QStringLiteral(
    "No se puede eliminar el cargo seleccionado porque está vinculado a un cargo en las carreras "
    "presentadas. Debe primero modificar o eliminar el cargo en el punto de vinculación para "
    "continuar.");
const QString kSinPlanCargas = QStringLiteral(
    "Debe primero vincular la actividad a un plan de estudios vigente para poder completar las "
    "cargas horarias.");
const QString kSinPlanPunto = QStringLiteral(
    "No se puede mostrar el punto seleccionado debido a que la actividad no se ha vinculado a "
    "ningún plan de estudios vigente.");

// Shows an information message and abandons the operation under way without another.
[[noreturn]] void avisarYCancelar(const QString& texto) {
  qv::qvMensaje(texto, qv::mtInformacion);
  throw qv::EAbort();
}

void auditar(const QString& texto) {
  // Without a client module, the action is recorded with an empty user name.
  qv::RegistrarAccionUsuario(dmCliente ? dmCliente->ObtenerUsuarioActual() : QString(), texto);
}

// The data set's identity field when it holds a value; none otherwise.
const TField* identidad(const TDataSet* dataSet) {
  // Any data set that is not a TnxMemQuery gives no identity. In that case auditing falls back to
  // the denomination only, and the requests module is never told about the record.
  const auto* q = dynamic_cast<const TnxMemQuery*>(dataSet);
  const TField* campo = q && !q->IdentityField.isEmpty() ? q->FindField(q->IdentityField) : nullptr;
  return campo && !campo->IsNull() ? campo : nullptr;
}

// Returns the address of the data set's own event slot, so callers can both read and replace the
// handler. kCantidadEventos is only the count, so it yields null; callers dereference the result
// only for types below it.
TDataSetNotifyEvent* manejador(TDataSet& dataSet, TdmEventoDataSet tipo) {
  switch (tipo) {
    case epBeforeScroll:
      return &dataSet.BeforeScroll;
    case epAfterScroll:
      return &dataSet.AfterScroll;
    case epBeforePost:
      return &dataSet.BeforePost;
    case epAfterPost:
      return &dataSet.AfterPost;
    case epBeforeDelete:
      return &dataSet.BeforeDelete;
    case epAfterDelete:
      return &dataSet.AfterDelete;
    case kCantidadEventos:
      break;
  }
  return nullptr;
}

// Enables a container and its direct controls but its inner boxes.
void habilitarContenedor(QWidget* contenedor, bool habilitar) {
  // Direct children only. Disabling the container already disables every descendant, but on
  // enabling, a child whose name contains "cuadrointerno" (in any case) keeps its own enabled
  // flag.
  if (!contenedor) return;
  contenedor->setEnabled(habilitar);
  for (QWidget* control : contenedor->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!control->objectName().toLower().contains(QLatin1String("cuadrointerno")))
      control->setEnabled(habilitar);
}

// Runs the action and then the ending, also when the action fails.
template <typename Accion, typename Final>
void conFinal(Accion accion, Final final) {
  // The ending runs exactly once on either path, and the original exception is rethrown after it,
  // so callers still see the failure.
  try {
    accion();
  } catch (...) {
    final();
    throw;
  }
  final();
}

}  // namespace

const TdmAdministradorDef& qvConfiguracionConvocatoria() {
  // A function-local static, built on first use and shared by every module instance.
  static const TdmAdministradorDef configuracion{
      .categorias = {QStringLiteral("Portada"), QStringLiteral("Formalia"),
                     QStringLiteral("Fichas")},
      .vistas = {QStringLiteral("Presentación por carrera"),
                 QStringLiteral("Presentación institucional")},
      .mostrarRequeridos = false,
      .version = "5.30",
      .edificadores = kEdificadores};
  return configuracion;
}

TdmConvocatoria::TdmConvocatoria(QObject* owner)
    : TqvModuloDatos(owner, QStringLiteral("dmConvocatoria")),
      plxAdministrador(new TplxAdministrador(this)) {
  // Plans and centres are declared before the administrator is filled.
  qvDeclararPlanesConvocatoria(*this);
  qvDeclararCentrosConvocatoria(*this);

  const TdmAdministradorDef& configuracion = qvConfiguracionConvocatoria();
  plxAdministrador->setObjectName(QStringLiteral("plxAdministrador"));
  plxAdministrador->Categorias() = configuracion.categorias;
  plxAdministrador->Vistas() = configuracion.vistas;
  plxAdministrador->SetMostrarRequeridos(configuracion.mostrarRequeridos);
  // Builders are appended in table order, so a builder's index in the administrator equals its
  // position in kEdificadores.
  for (const TdmEdificadorDef& def : configuracion.edificadores) {
    TplxEdificador& edificador = plxAdministrador->Edificadores().Agregar();
    edificador.SetArchivo(QString::fromLatin1(def.archivo));
    edificador.SetFuente(def.fuente ? QString::fromLatin1(def.fuente) : QString());
    edificador.SetCategoria(def.categoria);
    edificador.SetVista(def.vista);
  }
  TplxEdificadores& edificadores = plxAdministrador->Edificadores();
  // Only the teacher-record and curricular-activity sheets get event handlers; every other builder
  // has none from this module.
  edificadores[kFichaDocente].AlControlEvento = [this](QObject* emisor, const auto& informacion) {
    plxAdministradorEdificadores19AlControlEvento(emisor, informacion);
  };
  edificadores[kFichaDocente].AlDetalleCerrar = [this](const auto& informacion) {
    plxAdministradorEdificadores19AlDetalleCerrar(informacion);
  };
  edificadores[kActividades].AlControlEvento = [this](QObject* emisor, const auto& informacion) {
    plxAdministradorEdificadores20AlControlEvento(emisor, informacion);
  };
  edificadores[kActividades].AlDetalleIniciar = [this](TplxPuntoInformacion punto) {
    plxAdministradorEdificadores20AlDetalleIniciar(punto);
  };

  // An optional global hook; nothing happens when it is unset.
  if (TdmConvocatoriaGanchos::OcultarReportesIndicadores)
    TdmConvocatoriaGanchos::OcultarReportesIndicadores();
}

TdmConvocatoria::~TdmConvocatoria() {
  // Unhooking runs first, then any status display still open is closed.
  Destruir();
  CerrarEstadoReportes();
}

QObject* CrearModuloConvocatoria(QObject* owner) {
  return new TdmConvocatoria(owner);
}

// ---- hooking the sheets' data sets

void TdmConvocatoria::EnlazarEventosEdificadores() {
  // Without a module list no source can be found, so no data set gets hooked.
  const TListaModulos modulos = ListaModulos ? ListaModulos->Modulos() : TListaModulos();
  TplxEdificadores& edificadores = plxAdministrador->Edificadores();
  for (int i = 0; i < edificadores.Count(); ++i) {
    const QString& fuente = edificadores[i].Fuente();
    if (fuente.isEmpty()) continue;
    const TDataSource* origen = plxBuscarFuente(modulos, fuente);
    TDataSet* dataSet = origen ? origen->DataSet() : nullptr;
    if (!dataSet) continue;
    // Tag carries the builder index. The hooks use it as the record type sent to the requests
    // module and to detect a change of sheet in plx_AfterScroll.
    dataSet->Tag = i;
    // The array is indexed by the event type, so its order must follow TdmEventoDataSet: slot 0 is
    // BeforeScroll, slot 5 is AfterDelete.
    const std::array<void (TdmConvocatoria::*)(TDataSet*), kCantidadEventos> ganchos{
        &TdmConvocatoria::plx_BeforeScroll, &TdmConvocatoria::plx_AfterScroll,
        &TdmConvocatoria::plx_BeforePost,   &TdmConvocatoria::plx_AfterPost,
        &TdmConvocatoria::plx_BeforeDelete, &TdmConvocatoria::plx_AfterDelete};
    for (int tipo = 0; tipo < kCantidadEventos; ++tipo) {
      TDataSetNotifyEvent& propio = *manejador(*dataSet, TdmEventoDataSet(tipo));
      // The handler already installed is stored under the data set's name before being replaced,
      // so EventoPrevio can still run it first.
      GuardarEventoPrevio(TdmEventoDataSet(tipo), propio, dataSet->Name());
      propio = [this, gancho = ganchos[size_t(tipo)]](TDataSet* d) { (this->*gancho)(d); };
    }
    // Kept so that Destruir can reach each hooked data set later.
    enganchados_ << dataSet;
  }
  enlazados_ = true;
}

void TdmConvocatoria::Destruir() {
  // Running this twice, or before hooking, does nothing.
  if (!enlazados_) return;
  // The list is emptied while iterating. A data set destroyed since hooking reads as null and is
  // skipped.
  for (const QPointer<TDataSet>& dataSet : std::exchange(enganchados_, {})) {
    if (!dataSet) continue;
    // Tag is reset and every handler is cleared to null rather than restored. The saved previous
    // handlers stay in previos_.
    dataSet->Tag = 0;
    for (int tipo = 0; tipo < kCantidadEventos; ++tipo)
      *manejador(*dataSet, TdmEventoDataSet(tipo)) = nullptr;
  }
  enlazados_ = false;
}

void TdmConvocatoria::GuardarEventoPrevio(TdmEventoDataSet tipo, TDataSetNotifyEvent evento,
                                          const QString& nombre) {
  // Entries are only appended, so the same name can occur more than once for a type.
  previos_[size_t(tipo)].append({std::move(evento), nombre});
}

int TdmConvocatoria::BuscarEventoPrevio(TdmEventoDataSet tipo, const QString& nombre) const {
  const QList<TEventoPrevio>& previos = previos_[size_t(tipo)];
  // The first entry with the name wins, and -1 means none was saved.
  for (int i = 0; i < previos.size(); ++i)
    if (previos[i].nombre == nombre) return i;
  return -1;
}

void TdmConvocatoria::EventoPrevio(TdmEventoDataSet tipo, TDataSet* dataSet) const {
  const int i = BuscarEventoPrevio(tipo, dataSet->Name());
  if (i < 0) return;
  // A saved entry whose handler is empty is skipped.
  if (const TDataSetNotifyEvent& evento = previos_[size_t(tipo)][i].evento) evento(dataSet);
}

// ---- the hooks

void TdmConvocatoria::plx_BeforeScroll(TDataSet* dataSet) {
  EventoPrevio(epBeforeScroll, dataSet);
  TplxEdificador* abierto = plxAdministrador->EdificadorActivo();
  // The status display is opened only when not printing, controls are enabled, a sheet is open and
  // no display is already shown. It stays open until plx_AfterScroll closes it.
  if (plxImprimiendo || dataSet->ControlsDisabled() || !abierto || estado_) return;
  if (TdmConvocatoriaGanchos::SplashVisible && TdmConvocatoriaGanchos::SplashVisible()) return;
  if (!TdmConvocatoriaGanchos::MostrarEstadoReporte) return;
  estado_ =
      TdmConvocatoriaGanchos::MostrarEstadoReporte(abierto->GetPresentador().GetFicha().Detalle);
}

void TdmConvocatoria::plx_AfterScroll(TDataSet* dataSet) {
  // The status display opened in plx_BeforeScroll is closed even if the previous handler or the
  // sheet notification throws.
  conFinal(
      [&] {
        EventoPrevio(epAfterScroll, dataSet);
        // A record without an identity value, such as a new record, triggers no sheet change.
        const TField* clave = identidad(dataSet);
        if (dataSet->ControlsDisabled() || !clave) return;
        const int ficha = clave->AsInteger();
        // A notification fires only when the key or the sheet differs from the last one seen. For
        // example, scrolling back onto key 7 in sheet 19 stays silent, while moving to key 8 calls
        // OnCambiarFicha(8, 19).
        if (ficha == ultimaFicha_ && dataSet->Tag == ultimoIndice_) return;
        if (OnCambiarFicha) OnCambiarFicha(ficha, dataSet->Tag);
        ultimaFicha_ = ficha;
        ultimoIndice_ = dataSet->Tag;
      },
      [this] { CerrarEstadoReportes(); });
}

void TdmConvocatoria::plx_BeforePost(TDataSet* dataSet) {
  EventoPrevio(epBeforePost, dataSet);
  // The state must be read before the post, because after it the data set is no longer in insert
  // mode.
  insertando_ = dataSet->State() == dsInsert;
}

void TdmConvocatoria::plx_AfterPost(TDataSet* dataSet) {
  conFinal(
      [&] {
        EventoPrevio(epAfterPost, dataSet);
        // Edits of existing records are neither audited nor registered.
        if (!insertando_) return;
        auditar(LineaAuditoria(QStringLiteral("El usuario agregó una nueva ficha en "), dataSet));
        // The new record is registered under its key and its sheet index only when it has an
        // identity value.
        if (const TField* clave = identidad(dataSet))
          Solicitudes().RegistrarFicha(clave->AsInteger(), dataSet->Tag);
      },
      [this] { insertando_ = false; });
}

void TdmConvocatoria::plx_BeforeDelete(TDataSet* dataSet) {
  EventoPrevio(epBeforeDelete, dataSet);
  // A stale entry from a delete that never reached AfterDelete is discarded first.
  eliminando_.remove(dataSet);
  // The key and sheet are captured here because the record is gone once the delete is done.
  auditar(LineaAuditoria(QStringLiteral("El usuario eliminará una ficha en "), dataSet));
  if (const TField* clave = identidad(dataSet))
    eliminando_.insert(dataSet, {clave->AsInteger(), dataSet->Tag});
}

void TdmConvocatoria::plx_AfterDelete(TDataSet* dataSet) {
  EventoPrevio(epAfterDelete, dataSet);
  if (!eliminando_.contains(dataSet)) return;
  // take removes the entry, so each captured delete is reported to the requests module once.
  const auto [ficha, tipo] = eliminando_.take(dataSet);
  Solicitudes().EliminarFicha(ficha, tipo);
}

QString TdmConvocatoria::LineaAuditoria(const QString& inicio, TDataSet* dataSet) const {
  TplxEdificador* abierto = plxAdministrador->EdificadorActivo();
  // With no open sheet, the line has an empty sheet name.
  QString linea = inicio + (abierto ? abierto->GetPresentador().GetFicha().Nombre : QString());
  QString denominacion;
  // A denomination is preferred over the numeric identifier. The identifier is used only when no
  // denomination can be built and the record has an identity value.
  if (ObtenerDenominacion(dataSet, denominacion))
    linea += QStringLiteral(". Denominación: \"%1\"").arg(denominacion);
  else if (const TField* clave = identidad(dataSet))
    linea += QStringLiteral(". Identificador: ") + clave->AsString();
  return linea;
}

bool TdmConvocatoria::ObtenerDenominacion(TDataSet* dataSet, QString& denominacion) const {
  TplxEdificador* abierto = plxAdministrador->EdificadorActivo();
  const TItemPuntoCompuesto* raiz = abierto ? abierto->GetPresentador().GetModelo().get() : nullptr;
  // The first item of the model's root must be a composite, and that composite's first item must
  // be an ABM navigator. Any other layout gives no denomination.
  if (!raiz || raiz->Cantidad() == 0) return false;
  const auto* hoja = dynamic_cast<const TItemPuntoCompuesto*>(raiz->GetItem(0).get());
  if (!hoja || hoja->Cantidad() == 0) return false;
  const TItem& primero = hoja->GetItem(0);
  if (plxTipoComponente(*primero) != tiNavegadorABM) return false;
  QString texto;
  // Each field value is preceded by a space. With values "A" and "B", the denomination is " A B",
  // and the audit line ends in ". Denominación: \" A B\"".
  for (const QString& campo : primero->Lista(Propiedad::CamposABM))
    texto += QLatin1Char(' ') + dataSet->FieldByName(campo)->AsString();
  denominacion = texto;
  return true;
}

void TdmConvocatoria::CerrarEstadoReportes() {
  // Deletes the display if one is held and leaves estado_ null; with nothing held, it does
  // nothing.
  delete std::exchange(estado_, nullptr).data();
}

TdmSolicitudes& TdmConvocatoria::Solicitudes() const {
  if (TdmSolicitudes* solicitudes = ListaModulos ? ListaModulos->ModuloSolicitudes() : nullptr)
    return *solicitudes;
  // Thrown when the module list or its requests module is absent, so every caller needs that
  // module to be loaded.
  throw EqvDeclaracion(QStringLiteral("No se encontró el módulo dmSolicitudes."));
}

TComponentePresentadorMVP& TdmConvocatoria::PresentadorMostrado(int indice) const {
  TComponentePresentadorMVP& presentador =
      plxAdministrador->Edificadores()[indice].GetPresentador();
  TComponentePresentadorMVP* detalle = presentador.GetPresentadorDetalle();
  // When the builder has a detail presenter open, that one is returned instead of the builder's
  // own.
  return detalle ? *detalle : presentador;
}

// ---- the teacher-record sheet

void TdmConvocatoria::plxAdministradorEdificadores19AlControlEvento(
    QObject*, const TplxControlEventoInformacion& AInformacion) {
  // Event 500 asks the shown presenter for detail point 41, if the presenter has a detail handler.
  if (AInformacion.EventoID == 500) {
    TComponentePresentadorMVP& presentador = PresentadorMostrado(kFichaDocente);
    TplxPedidoDetalle pedido;
    pedido.Punto = 41;
    if (presentador.MostrarDetalle) presentador.MostrarDetalle(pedido);
  }
  // Event 500 does not return early, so execution still reaches this check for event 33.
  if (AInformacion.EventoID != 33) return;
  const auto* boton = qobject_cast<const QAbstractButton*>(GetControlActivo());
  if (!boton || boton->text() != QLatin1String("&Eliminar")) return;
  TnxMemQuery& vinculados =
      DataSetDe(kCuerpoAcademico, QStringLiteral("nxqCargosCarrerasPresentadas"));
  const TnxMemQuery& actual =
      DataSetDe(QStringLiteral("dmFichaDocente"), QStringLiteral("nxqCargosDocentesActual"));
  const QString cargo = QStringLiteral("idCargosDocentes");
  // The delete is refused only when the linked-posts set is open and contains the current
  // teacher's post. Throwing EAbort abandons the deletion.
  if (vinculados.Active() && vinculados.Locate(cargo, actual.FieldByName(cargo)->AsVariant()))
    avisarYCancelar(kCargoVinculado);
}

void TdmConvocatoria::plxAdministradorEdificadores19AlDetalleCerrar(
    const TplxDetalleCerrarInformacion& AInformacion) {
  // Only point 40 closing with result 1 copies the chosen chair.
  if (AInformacion.Punto != 40 || AInformacion.Resultado != 1) return;
  const TnxMemQuery& elegida =
      DataSetDe(kCuerpoAcademico, QStringLiteral("nxqSeleccionarActividadCurricular"));
  TnxMemQuery& actividad = DataSetDe(kCuerpoAcademico, QStringLiteral("nxqDocentesACurriculares"));
  // A record already in edit or insert mode is written to directly. Only a browsing record is put
  // into edit first.
  if (actividad.State() == dsBrowse) actividad.Edit();
  actividad.FieldByName(kCatedra)->SetAsVariant(elegida.FieldByName(kCatedra)->AsVariant());
}

// ---- the curricular-activity sheet

void TdmConvocatoria::plxAdministradorEdificadores20AlControlEvento(
    QObject* Sender, const TplxControlEventoInformacion& AInformacion) {
  const auto actividadesPlan = [this]() -> TnxMemQuery& {
    return DataSetDe(kPlanesEstudio, QStringLiteral("nxqActividadesPlanesEstudio"));
  };
  // Event 555 is refused while the activity has no linked plan.
  if (AInformacion.EventoID == 555 && actividadesPlan().IsEmpty()) avisarYCancelar(kSinPlanCargas);
  if (AInformacion.EventoID == 320 && AInformacion.Accion == 1) {
    const TnxMemQuery& plan = actividadesPlan();
    // With no plan, the value is 0, which disables all eleven containers.
    const int caracter =
        plan.IsEmpty()
            ? 0
            : plan.FieldByName(QStringLiteral("idTiposCaracterActividades"))->AsInteger();
    IVistaFormulario* vista = PresentadorMostrado(kActividades).GetVista();
    if (!vista) return;
    // Containers 300–304 are enabled for values 1 and 2, and containers 305–310 for values 3 and
    // 4. With value 3, for example, 300–304 are disabled and 305–310 enabled.
    for (int numero = 300; numero <= 310; ++numero)
      habilitarContenedor(vista->GetContenedor(numero), numero <= 304
                                                            ? caracter == 1 || caracter == 2
                                                            : caracter == 3 || caracter == 4);
  }
  const auto* opciones = dynamic_cast<const TDBRadioGroup*>(Sender);
  // This applies only to event 127, action 2, sent by a radio group whose second item (index 1) is
  // selected.
  if (AInformacion.EventoID == 127 && AInformacion.Accion == 2 && opciones &&
      opciones->ItemIndex() == 1) {
    TnxMemQuery& catedras = DataSet(QStringLiteral("nxqCatedrasActCurriculares"));
    if (!catedras.Active()) return;
    // Deletes from the end until one record remains. With three records, the third and then the
    // second go, leaving the first.
    while (catedras.RecordCount() > 1) {
      catedras.Last();
      catedras.Delete();
    }
    // An empty set has nothing left to refresh.
    if (catedras.IsEmpty()) return;
    catedras.First();
    catedras.RefrescarRegistro();
  }
}

void TdmConvocatoria::plxAdministradorEdificadores20AlDetalleIniciar(TplxPuntoInformacion APunto) {
  // Opening point 27 ends with EAbort when the activity is not linked to a current study plan.
  if (APunto.Punto == 27 &&
      DataSetDe(kPlanesEstudio, QStringLiteral("nxqActividadesPlanesEstudio")).IsEmpty())
    avisarYCancelar(kSinPlanPunto);
}
