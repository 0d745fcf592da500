/*
 * One wizard class serves three modes: completing the general data of an existing programme,
 * creating a new programme, and modifying a completed one. Modificar starts at a choice page whose
 * checkboxes decide which panels, and therefore which pages, are shown. Leaving the first page
 * runs Preparar once. Preparar reuses or creates the global module list, opens the title and plan
 * data, locates the programme, and, outside Modificar, starts transactions on the client module
 * and on the requests module. After that the programme row and its general-data row are held in
 * edit state, and the bound controls write into them. Finish posts both rows, marks the programme
 * completed, builds its records the first time it is completed, and commits; every other exit goes
 * through Cerrar, which cancels. Entradas, Restaurar and Reanudacion capture the typed values and
 * replay them, so the same wizard can be reopened after a lost link.
 */
#include "shell/FfrmAsistenteNuevaPresentacion.h"

#include <QAbstractButton>
#include <algorithm>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/qvAplicacion.h"
#include "core/qvMensaje.h"
#include "core/qvRelojArena.h"
#include "datamodel/FdmEstructuraGobierno.h"
#include "platform/db/DBCtrls.h"
#include "platform/db/DBGrids.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "shell/FfrmAbrirPresentacionUA.h"
#include "shell/FfrmPlanesEstudioAgregarModificar.h"
#include "shell/FfrmPrincipal.h"
#include "shell/qvVentanas.h"

namespace {

using W = TfrmAsistenteNuevaPresentacion;

// Subtitle that replaces the data pages' own subtitles in Modificar mode.
const QString kModifique =
    QStringLiteral("Modifique la información deseada y presione el botón Siguiente.");
// Shown by qvNuevaCarrera when the main window still has presentations open.
const QString kCerrarAbiertas = QStringLiteral(
    "Es necesario cerrar las presentaciones abiertas antes de iniciar este asistente.");
const QString kListo = QStringLiteral("Listo");

QLabel* etiqueta(const QString& texto, QWidget* padre, bool negrita = false) {
  auto* l = new QLabel(texto, padre);
  l->setWordWrap(true);
  if (negrita) {
    QFont fuente = l->font();
    fuente.setBold(true);
    l->setFont(fuente);
  }
  return l;
}

// A panel of a data page: a group with its explanation over its controls.
QGroupBox* panel(const QString& titulo, const QString& explicacion,
                 std::initializer_list<QWidget*> controles) {
  // The explanation label is skipped when the text is empty; the Ciclo Inicial Común panel relies
  // on this.
  auto* g = new QGroupBox(titulo);
  auto* d = new QVBoxLayout(g);
  if (!explicacion.isEmpty()) d->addWidget(etiqueta(explicacion, g));
  for (QWidget* c : controles) d->addWidget(c);
  return g;
}

// True while the data set holds unposted changes; Actualizar, Finalizar and Descartar use it to
// decide whether to update, edit, post or cancel.
bool editando(const TDataSet& d) {
  return d.State() == dsEdit || d.State() == dsInsert;
}

// A null field and one holding only spaces both count as missing.
bool vacio(const TField& campo) {
  return campo.IsNull() || campo.AsString().trimmed().isEmpty();
}

// The box of the main window's refusals: the platform's, not logged.
void informar(const QString& texto) {
  qv::qvCuadroMensaje(texto, QStringLiteral("Información"), qv::MB_OK | qv::MB_ICONINFORMATION);
}

using TPendientes = TqvEntradasPendientes<W::TEntradas>;

// Throws when the list has no governance module, so every accessor built on it fails loudly
// instead of returning a null data set.
TdmEstructuraGobierno& gobiernoDe(const TqvListaModulos& lista) {
  auto* gobierno = dynamic_cast<TdmEstructuraGobierno*>(lista.ModuloEstructuraGobierno());
  if (!gobierno)
    throw EqvDeclaracion(QStringLiteral("No se encontró el módulo dmEstructuraGobierno."));
  return *gobierno;
}

}  // namespace

// ---- the class functions

bool TfrmAsistenteNuevaPresentacion::Completar(int carrera, const QString& base) {
  // Completar works on an existing programme of the named presentation, and Nueva starts with key
  // 0 and gets a key on leaving the welcome page. Modificar passes no base, because the
  // constructor clears it in that mode and the caller has already built the global list.
  return Ejecutar(Modo::Completar, carrera, base);
}

bool TfrmAsistenteNuevaPresentacion::Nueva(const QString& base) {
  return Ejecutar(Modo::Nueva, 0, base);
}

bool TfrmAsistenteNuevaPresentacion::Modificar(int carrera) {
  return Ejecutar(Modo::Modificar, carrera, {});
}

bool TfrmAsistenteNuevaPresentacion::Ejecutar(Modo modo, int carrera, const QString& base) {
  // The constructor sets up the pages and the mode's start page before any saved entries are
  // replayed.
  W asistente(modo, carrera, base);
  // Saved entries are taken and replayed only when their mode and programme match this call and
  // the base matches ignoring case, or no base was given. For example, every Modificar call passes
  // an empty base, so saved Modificar entries for the same programme always match.
  if (const TEntradas* entradas = TPendientes::Ver();
      entradas && entradas->modo == modo && entradas->carrera == carrera &&
      (base.isEmpty() || base.compare(entradas->base, Qt::CaseInsensitive) == 0))
    asistente.Restaurar(*TPendientes::Tomar());
  return qv::qvEjecutarDialogo(asistente) == QDialog::Accepted;
}

// ---- the window

TfrmAsistenteNuevaPresentacion::TfrmAsistenteNuevaPresentacion(Modo modo, int carrera,
                                                               const QString& base, QWidget* padre)
    : TqvAsistente(
          {QStringLiteral("< &Anterior"), QStringLiteral("&Siguiente >"),
           QStringLiteral("&Finalizar"), QStringLiteral("Cancelar"), QStringLiteral("Ay&uda")},
          padre),
      lblTitulo(new QLabel(QStringLiteral("Asistente para crear carreras"))),
      lblSubtitulo(new QLabel(QStringLiteral(
          "Este asistente le permitirá completar paso a paso los datos generales para poder "
          "completar la presentación de la carrera seleccionada."))),
      chkDenominacion(new QCheckBox(QStringLiteral("Modificar la denominación"))),
      chkReconocimientoOficial(new QCheckBox(
          QStringLiteral("Modificar la resolución de reconocimiento oficial del título"))),
      chkAnioInicio(new QCheckBox(QStringLiteral("Modificar el año de inicio de la carrera"))),
      chkDuracionCIC(new QCheckBox(
          QStringLiteral("Modificar la información relativa al Ciclo Inicial Común"))),
      chkEstado(new QCheckBox(QStringLiteral("Modificar el estado (carrera, proyecto)"))),
      chkTituloTroncal(new QCheckBox(QStringLiteral("Modificar el título asimilado"))),
      chkEspecialidad(new QCheckBox(QStringLiteral("Modificar la orientación"))),
      edtDenominacion(new TDBEdit),
      edtReconocimientoOficial(new TDBEdit),
      edtAnioInicio(new TDBEdit),
      grdPlanesEstudio(new TDBGrid),
      btnAgregar(new QPushButton(QStringLiteral("Agregar"))),
      btnModificar(new QPushButton(QStringLiteral("Modificar"))),
      btnEliminar(new QPushButton(QStringLiteral("Eliminar"))),
      chkCicloInicialComun(new TDBCheckBox),
      lblDuracionCIC(
          new QLabel(QStringLiteral("Especificar la duración del Ciclo Inicial Común, en años."))),
      edtDuracionCIC(new TDBNumericEdit),
      cmbTituloTroncal(new TDBLookupComboBox),
      edtEspecialidad(new TDBEdit),
      rgEstadoCarrera(new TDBRadioGroup),
      lblResDenominacion(new QLabel),
      lblResResolucion(new QLabel),
      lblResAnioInicio(new QLabel),
      lblResCicloInicialComun(new QLabel),
      lblResEstado(new QLabel),
      lblResTituloTroncal(new QLabel),
      lblResOrientacion(new QLabel),
      pnlProgreso2(new TqvFranjaEstado),
      modo_(modo),
      carrera_(carrera),
      base_(base) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(567, 420);
  // Gives the whole dialog a white background.
  qvFondoBlanco(*this);
  setPixmap(QWizard::LogoPixmap,
            style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(52, 52));

  // Welcome.
  TqvPagina* bienvenida = AgregarPagina(PaginaBienvenida);
  {
    QFont fuente(QStringLiteral("Times New Roman"));
    fuente.setPixelSize(21);
    fuente.setBold(true);
    fuente.setItalic(true);
    lblTitulo->setFont(fuente);
    lblSubtitulo->setWordWrap(true);
    auto* d = new QVBoxLayout(bienvenida);
    d->addWidget(lblTitulo);
    d->addWidget(lblSubtitulo);
    d->addWidget(etiqueta(QStringLiteral("Nota: Es altamente recomendado cerrar todos los "
                                         "programas que esté ejecutando antes de continuar."),
                          bienvenida, true));
    d->addStretch(1);
    d->addWidget(
        etiqueta(QStringLiteral("Para continuar, haga clic en Siguiente."), bienvenida, true));
  }

  // The choice of what to modify.
  TqvPagina* eleccion = AgregarPagina(PaginaBienvenida2);
  {
    auto* titulo = new QLabel(QStringLiteral("Asistente para modificar carreras"), eleccion);
    // The choice page's title copies the welcome title's font after that font was set above, so
    // both titles look alike.
    titulo->setFont(lblTitulo->font());
    auto* d = new QVBoxLayout(eleccion);
    d->addWidget(titulo);
    d->addWidget(etiqueta(QStringLiteral("¿Qué información desea modificar?"), eleccion, true));
    // The display order here is not the order used by Eleccion; saved entries follow Eleccion's
    // order.
    const std::pair<const char*, QList<QCheckBox*>> grupos[] = {
        {"Información general", {chkDenominacion, chkReconocimientoOficial, chkAnioInicio}},
        {"Plan de estudios", {chkDuracionCIC}},
        {"Información adicional", {chkEstado, chkTituloTroncal, chkEspecialidad}}};
    for (const auto& [grupo, casillas] : grupos) {
      d->addWidget(etiqueta(QString::fromUtf8(grupo), eleccion, true));
      for (QCheckBox* c : casillas) d->addWidget(c);
    }
    d->addStretch(1);
  }

  const QString datosGenerales = QStringLiteral("Datos Generales");
  TqvPagina* pagina1 = AgregarPagina(Pagina1, datosGenerales,
                                     QStringLiteral("Ingrese la información general de la nueva "
                                                    "carrera."));
  {
    // The panels are kept as members because SalirEleccion hides them and ConPanel checks which
    // ones are hidden.
    pnlDenominacion = panel(QStringLiteral(" Denominación "),
                            QStringLiteral("Indicar el nombre tal como figura en la resolución de "
                                           "creación de la carrera."),
                            {edtDenominacion});
    pnlReconocimientoOficial =
        panel(QStringLiteral(" Resolución "),
              QStringLiteral("Especificar el número de resolución ME de reconocimiento y validez "
                             "oficial del título."),
              {edtReconocimientoOficial});
    pnlAnioInicio =
        panel(QStringLiteral(" Año de inicio "),
              QStringLiteral("Especificar el año de inicio de la carrera."), {edtAnioInicio});
    auto* d = new QVBoxLayout(pagina1);
    for (QWidget* p : {pnlDenominacion, pnlReconocimientoOficial, pnlAnioInicio}) d->addWidget(p);
    d->addStretch(1);
  }

  TqvPagina* pagina25 =
      AgregarPagina(Pagina25, datosGenerales,
                    QStringLiteral("Ingrese la información del plan de estudios de la carrera."));
  {
    // The grid is read-only: plans change only through the add and modify dialogs behind the
    // buttons.
    grdPlanesEstudio->SetReadOnly(true);
    grdPlanesEstudio->SetRowSelect(true);
    grdPlanesEstudio->SetColumns({{.FieldName = QStringLiteral("AnioAprobacion"),
                                   .Title = QStringLiteral("Año de aprobación"),
                                   .Width = 120},
                                  {.FieldName = QStringLiteral("cDuracionCarrera"),
                                   .Title = QStringLiteral("Duración teórica de la carrera"),
                                   .Width = 220}});
    auto* botones = new QWidget;
    auto* b = new QHBoxLayout(botones);
    b->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* boton : {btnAgregar, btnModificar, btnEliminar}) {
      // Without this, a push button in the wizard could take the Enter key as its default and fire
      // a plan action.
      boton->setAutoDefault(false);
      b->addWidget(boton);
    }
    b->addStretch(1);
    pnlPlanesEstudio = panel(QStringLiteral(" Planes de estudio vigentes "),
                             QStringLiteral("Complete el siguiente cuadro con la información por "
                                            "cada plan de estudios vigente."),
                             {grdPlanesEstudio, botones});
    chkCicloInicialComun->setText(
        QStringLiteral("La carrera comparte un Ciclo Inicial Común con otras carreras."));
    lblDuracionCIC->setWordWrap(true);
    pnlDuracionCIC = panel(QStringLiteral(" Ciclo Inicial Común "), {},
                           {chkCicloInicialComun, lblDuracionCIC, edtDuracionCIC});
    auto* d = new QVBoxLayout(pagina25);
    d->addWidget(pnlPlanesEstudio, 1);
    d->addWidget(pnlDuracionCIC);
  }

  TqvPagina* pagina2 = AgregarPagina(
      Pagina2, datosGenerales, QStringLiteral("Ingrese la información adicional de la carrera."));
  {
    cmbTituloTroncal->SetDropDownWidth(0);
    pnlTituloTroncal =
        panel(QStringLiteral(" Título asimilado "),
              QStringLiteral("Seleccione el título asimilado de la carrera."), {cmbTituloTroncal});
    edtEspecialidad->MaxLengthLimit = 249;
    pnlEspecialidad = panel(QStringLiteral(" Orientación "),
                            QStringLiteral("Si corresponde, indicar la orientación de la carrera "
                                           "tal como figura en la resolución de creación de la "
                                           "misma."),
                            {edtEspecialidad});
    rgEstadoCarrera->setTitle(QStringLiteral(" Estado de la carrera "));
    rgEstadoCarrera->SetItems(
        {QStringLiteral("Carrera en funcionamiento"), QStringLiteral("Proyecto de carrera")});
    // Stored in idEstadosCarrera as 1 or 2; MostrarResumen shows "Carrera" for 1 and "Proyecto"
    // for any other value.
    rgEstadoCarrera->SetValues({QStringLiteral("1"), QStringLiteral("2")});
    rgEstadoCarrera->SetColumns(2);
    pnlEstadoCarrera = new QWidget;
    auto* e = new QVBoxLayout(pnlEstadoCarrera);
    e->setContentsMargins(0, 0, 0, 0);
    e->addWidget(rgEstadoCarrera);
    e->addWidget(etiqueta(
        QStringLiteral("Indicar si se trata de una carrera en funcionamiento o de un proyecto de "
                       "carrera.\nUn proyecto de carrera cuenta con una resolución oficial de "
                       "creación sancionada por la institución que la presenta pero aún no ha "
                       "iniciado las actividades académicas."),
        pnlEstadoCarrera));
    auto* d = new QVBoxLayout(pagina2);
    // The page's frame is margin enough: the three panels take the whole height.
    d->setContentsMargins(0, 0, 0, 0);
    for (QWidget* p : {pnlTituloTroncal, pnlEspecialidad, pnlEstadoCarrera}) d->addWidget(p);
    d->addStretch(1);
  }

  TqvPagina* resumen = AgregarPagina(Pagina3, QStringLiteral("Información ingresada"),
                                     QStringLiteral("Verificación de la información requerida."));
  {
    auto* d = new QVBoxLayout(resumen);
    d->addWidget(etiqueta(QStringLiteral("Verifique que la información ingresada sea correcta "
                                         "antes de finalizar el asistente."),
                          resumen, true));
    auto* valores = new QGridLayout;
    int fila = 0;
    for (const auto& [texto, valor] :
         {std::pair<const char*, QLabel*>{"Denominación:", lblResDenominacion},
          {"Número de resolución:", lblResResolucion},
          {"Año de inicio:", lblResAnioInicio},
          {"Ciclo Inicial Común:", lblResCicloInicialComun},
          {"Estado:", lblResEstado},
          {"Título asimilado:", lblResTituloTroncal},
          {"Orientación:", lblResOrientacion}}) {
      valores->addWidget(etiqueta(QString::fromUtf8(texto), resumen, true), fila, 0);
      valor->setWordWrap(true);
      valores->addWidget(valor, fila++, 1);
    }
    valores->setColumnStretch(1, 1);
    d->addLayout(valores);
    d->addStretch(1);
    d->addWidget(pnlProgreso2);
    // Stays hidden until Finalizar shows it while saving.
    pnlProgreso2->hide();
  }

  FijarBotones(PaginaBienvenida, {NextButton, CancelButton});
  FijarBotones(PaginaBienvenida2, {NextButton, CancelButton});
  for (const int p : {Pagina1, Pagina25, Pagina2})
    FijarBotones(p, {BackButton, NextButton, CancelButton});
  // The summary page has no Cancel, so the only way out from there besides Finish is Back or the
  // window's close button.
  FijarBotones(Pagina3, {BackButton, FinishButton});

  // The duration edit follows the checkbox as the user clicks it; ActualizarCIC also runs whenever
  // the rows are reloaded.
  connect(chkCicloInicialComun, &QCheckBox::toggled, this, [this] { ActualizarCIC(); });
  // Each plan action runs inside qvProteger, as done does with Finalizar, so an error raised by
  // the action stays inside the click handler.
  connect(btnAgregar, &QPushButton::clicked, this,
          [this] { qv::qvProteger([this] { AgregarPlan(); }); });
  connect(btnModificar, &QPushButton::clicked, this,
          [this] { qv::qvProteger([this] { ModificarPlan(); }); });
  connect(btnEliminar, &QPushButton::clicked, this,
          [this] { qv::qvProteger([this] { EliminarPlan(); }); });

  // Completar keeps the welcome texts as built. Nueva resets the key to 0 whatever was passed, so
  // a key is created on leaving the welcome page. Modificar starts at the choice page and clears
  // the base, which is only needed when Preparar has to create the list.
  switch (modo_) {
    case Modo::Completar:
      setWindowTitle(QStringLiteral("Generar presentación de la carrera"));
      break;
    case Modo::Nueva:
      setWindowTitle(QStringLiteral("Nueva carrera"));
      lblTitulo->setText(QStringLiteral("Asistente para una nueva carrera"));
      lblSubtitulo->setText(QStringLiteral(
          "Este asistente le permitirá completar paso a paso los datos generales para poder "
          "completar la presentación de la nueva carrera."));
      carrera_ = 0;
      break;
    case Modo::Modificar:
      setWindowTitle(QStringLiteral("Modificar información de la carrera"));
      for (const int p : {Pagina1, Pagina25, Pagina2}) page(p)->setSubTitle(kModifique);
      setStartId(PaginaBienvenida2);
      base_.clear();
      break;
  }
  // Cleared here because done's path in this class relies on finalizado_ instead.
  Cerrando = false;
  // Centred on the main window when there is one, otherwise on the screen.
  if (frmPrincipal)
    move(frmPrincipal->geometry().center() - rect().center());
  else
    qvCentrarEnPantalla(*this);
}

TfrmAsistenteNuevaPresentacion::~TfrmAsistenteNuevaPresentacion() = default;

// ---- the list and its data sets

TqvListaModulos& TfrmAsistenteNuevaPresentacion::Lista() const {
  // Every data accessor goes through here, so none of them works before Preparar has set the list.
  if (!lista_) throw EqvDeclaracion(QStringLiteral("El asistente no tiene lista de módulos."));
  return *lista_;
}

TdmEstructuraGobierno& TfrmAsistenteNuevaPresentacion::Gobierno() const {
  return gobiernoDe(Lista());
}

TnxMemQuery& TfrmAsistenteNuevaPresentacion::Carreras() const {
  return Gobierno().DataSet(QStringLiteral("nxqCarreras"));
}

TnxMemQuery& TfrmAsistenteNuevaPresentacion::Generales() const {
  return Gobierno().DataSet(QStringLiteral("nxqCarrerasDatosGenerales"));
}

TnxMemQuery& TfrmAsistenteNuevaPresentacion::PlanesVigentes() const {
  // The data set behind the plans source of the plans dialog, so the grid, the add and modify
  // dialogs and the checks here all share one data set.
  return static_cast<TnxMemQuery&>(*TfrmPlanesEstudioAgregarModificar::Planes(Lista()).DataSet());
}

// ---- preparing

void TfrmAsistenteNuevaPresentacion::Preparar() {
  // Runs once per wizard: both SalirBienvenida and SalirEleccion call it, and so can Back followed
  // by Next.
  if (preparado_) return;
  try {
    // Reuses an existing global list, such as the one modificarCarreraEn builds. Otherwise it
    // creates one for base_, first moving the unit listing onto that schema when the listing is
    // open.
    TqvListaModulos* lista = qvListaModulosGlobal();
    if (!lista) {
      lista = &qvCrearListaModulosGlobal();
      if (dmCliente->nxqListadoUAs->Active())
        dmCliente->nxqListadoUAs->Locate(QStringLiteral("Esquema"), base_, loCaseInsensitive);
      lista->CrearModulosPresentacion(base_);
    }
    lista_ = lista;
    if (!dmCliente->nxqTitulosTroncales->Active()) dmCliente->nxqTitulosTroncales->Open();
    if (!PlanesVigentes().Active()) PlanesVigentes().Open();
    // Locates the programme before any transaction starts, so a missing programme aborts with
    // nothing to roll back.
    UbicarCarrera();
    if (modo_ != Modo::Modificar) {
      dmCliente->IniciarTransaccion();
      Lista().ModuloSolicitudes()->IniciarTransaccion();
    }
    EnlazarControles();
    preparado_ = true;
  } catch (...) {
    Terminar(QDialog::Rejected);
    throw;
  }
}

void TfrmAsistenteNuevaPresentacion::UbicarCarrera() {
  // Key 0 means no programme exists yet, which is Nueva before the welcome page is left. A current
  // row that already matches skips the Locate.
  if (carrera_ == 0) return;
  TnxMemQuery& carreras = Carreras();
  if (carreras.FieldByName(QStringLiteral("idCarreras"))->AsInteger() == carrera_) return;
  if (carreras.Locate(QStringLiteral("idCarreras"), carrera_)) return;
  qv::qvMensaje(QStringLiteral("No se pudo localizar la carrera seleccionada. Es posible que otro "
                               "usuario la haya eliminado. Si el problema persiste luego de esta "
                               "operación, contáctese con el administrador."),
                qv::mtError);
  // After the message, the silent abort ends the calling step without a second report.
  throw qv::EAbort();
}

// Each bound control with its data source name and field. Only the resolution lives in the
// general-data row; the rest are programme fields. Entradas and Restaurar use the position of each
// entry in this list, so both sides rely on the same order.
std::vector<std::tuple<TDBControl*, const char*, const char*>>
TfrmAsistenteNuevaPresentacion::Enlaces() const {
  const char* const carreras = "ndsCarreras";
  return {{edtDenominacion, carreras, "Carrera"},
          {edtReconocimientoOficial, "ndsCarrerasDatosGenerales", "ReconocimientoOficial"},
          {edtAnioInicio, carreras, "AnioInicio"},
          {edtDuracionCIC, carreras, "DuracionCIC"},
          {edtEspecialidad, carreras, "Orientacion"},
          {cmbTituloTroncal, carreras, "idTitulosTroncales"},
          {chkCicloInicialComun, carreras, "CicloInicialComun"},
          {rgEstadoCarrera, carreras, "idEstadosCarrera"}};
}

void TfrmAsistenteNuevaPresentacion::EnlazarControles() {
  TdmEstructuraGobierno& gobierno = Gobierno();
  // The plans grid gets its source from the plans dialog, so it shows the same rows the dialog
  // edits.
  grdPlanesEstudio->SetDataSource(&TfrmPlanesEstudioAgregarModificar::Planes(Lista()));
  for (const auto& [control, fuente, campo] : Enlaces()) {
    control->SetDataSource(&gobierno.Fuente(QLatin1String(fuente)));
    control->SetDataField(QLatin1String(campo));
  }
  cmbTituloTroncal->SetListSource(dmCliente->Fuente(QStringLiteral("ndsTitulosTroncales")));
  cmbTituloTroncal->SetKeyField(QStringLiteral("idTitulosTroncales"));
  cmbTituloTroncal->SetListField(QStringLiteral("TituloTroncal"));
}

// ---- the pages

bool TfrmAsistenteNuevaPresentacion::ConPanel(int pagina) const {
  QList<const QWidget*> paneles;
  if (pagina == Pagina1) paneles = {pnlDenominacion, pnlReconocimientoOficial, pnlAnioInicio};
  if (pagina == Pagina25) paneles = {pnlPlanesEstudio, pnlDuracionCIC};
  if (pagina == Pagina2) paneles = {pnlTituloTroncal, pnlEspecialidad, pnlEstadoCarrera};
  return paneles.isEmpty() ||
         std::any_of(paneles.cbegin(), paneles.cend(),
                     [this](const QWidget* p) { return !ocultos_.contains(p); });
}

// Searches forward through the ids from the page after the current one, never before Pagina1, up
// to but not including Pagina3, so it relies on the ids following the page order. For example,
// with only the orientation box checked, Pagina1 and Pagina25 have no visible panel, so the choice
// page leads straight to Pagina2.
int TfrmAsistenteNuevaPresentacion::nextId() const {
  switch (currentId()) {
    case PaginaBienvenida:
      return Pagina1;
    case PaginaBienvenida2:
    case Pagina1:
    case Pagina25:
      for (int p = std::max(currentId() + 1, int(Pagina1)); p < Pagina3; ++p)
        if (ConPanel(p)) return p;
      return Pagina3;
    case Pagina2:
      return Pagina3;
    default:
      return -1;
  }
}

// Pagina2 and the summary page move forward without checks.
bool TfrmAsistenteNuevaPresentacion::Siguiente(int id) {
  switch (id) {
    case PaginaBienvenida:
      SalirBienvenida();
      return true;
    case PaginaBienvenida2:
      return SalirEleccion();
    case Pagina1:
      return SalirPagina1();
    case Pagina25:
      return SalirPagina25();
    default:
      return true;
  }
}

void TfrmAsistenteNuevaPresentacion::Entrar(int id) {
  // Rebuilt on each entry, so changes made after going Back show up in the summary.
  if (id == Pagina3) MostrarResumen();
}

void TfrmAsistenteNuevaPresentacion::SalirBienvenida() {
  // Preparar throws on failure, which leaves the welcome page from an error rather than a false
  // result.
  Preparar();
  TnxMemQuery& generales = Generales();
  if (!generales.Active()) generales.Open();
  TnxMemQuery& carreras = Carreras();
  // Only the first pass of a new programme creates rows. After Back and Next, carrera_ holds the
  // new key and the else branch locates that same row again.
  if (modo_ == Modo::Nueva && carrera_ == 0) {
    // The new programme gets its key at once; Back to the welcome page keeps it.
    carreras.Append();
    carreras.Post();
    carrera_ = carreras.FieldByName(QStringLiteral("idCarreras"))->AsInteger();
    carreras.Edit();
    generales.Append();
  } else {
    UbicarCarrera();
    carreras.Edit();
    generales.Edit();
  }
  ActualizarCIC();
}

// Pairs each checkbox with the panel it shows. Entradas and Restaurar store the checkbox states by
// position in this list.
std::vector<std::pair<QCheckBox*, QWidget*>> TfrmAsistenteNuevaPresentacion::Eleccion() const {
  return {
      {chkDenominacion, pnlDenominacion},   {chkReconocimientoOficial, pnlReconocimientoOficial},
      {chkAnioInicio, pnlAnioInicio},       {chkDuracionCIC, pnlDuracionCIC},
      {chkTituloTroncal, pnlTituloTroncal}, {chkEstado, pnlEstadoCarrera},
      {chkEspecialidad, pnlEspecialidad}};
}

bool TfrmAsistenteNuevaPresentacion::SalirEleccion() {
  const auto casillas = Eleccion();
  // At least one box must be checked, so the wizard always has a data page to show after the
  // choice page.
  if (std::none_of(casillas.cbegin(), casillas.cend(),
                   [](const auto& c) { return c.first->isChecked(); })) {
    qv::qvCuadroMensaje(QStringLiteral("Por favor seleccione al menos una opción para continuar."),
                        QStringLiteral("Error"), qv::MB_OK | qv::MB_ICONINFORMATION);
    return false;
  }
  Preparar();
  // The plans panel is always hidden in this mode, so SalirPagina25 never requires a plan here.
  // Every unchecked box adds its own panel to the hidden set.
  ocultos_ = {pnlPlanesEstudio};
  for (const auto& [casilla, pnl] : casillas)
    if (!casilla->isChecked()) ocultos_ << pnl;
  for (QWidget* p : {pnlDenominacion, pnlReconocimientoOficial, pnlAnioInicio, pnlPlanesEstudio,
                     pnlDuracionCIC, pnlTituloTroncal, pnlEspecialidad, pnlEstadoCarrera})
    p->setVisible(!ocultos_.contains(p));
  TnxMemQuery& generales = Generales();
  if (!generales.Active()) generales.Open();
  UbicarCarrera();
  Carreras().Edit();
  generales.Edit();
  ActualizarCIC();
  return true;
}

void TfrmAsistenteNuevaPresentacion::Actualizar() {
  // Copies what was typed into whichever rows are open and being edited, so the checks and the
  // summary read current values.
  for (TnxMemQuery* d : {&Carreras(), &Generales()})
    if (d->Active() && editando(*d)) d->UpdateRecord();
}

bool TfrmAsistenteNuevaPresentacion::SalirPagina1() {
  Actualizar();
  // All three fields are required even when Modificar hides their panels; hidden fields keep their
  // stored values.
  const std::pair<TField*, const char*> requeridos[] = {
      {Carreras().FieldByName(QStringLiteral("Carrera")),
       "Por favor indique una denominación para la carrera."},
      {Generales().FieldByName(QStringLiteral("ReconocimientoOficial")),
       "Por favor especifique el número de resolución para continuar."},
      {Carreras().FieldByName(QStringLiteral("AnioInicio")),
       "Por favor especifique el año de inicio de la carrera para continuar."}};
  for (const auto& [campo, mensaje] : requeridos)
    if (vacio(*campo)) {
      qv::qvMensaje(QString::fromUtf8(mensaje), qv::mtInformacion);
      return false;
    }
  return true;
}

bool TfrmAsistenteNuevaPresentacion::SalirPagina25() {
  Actualizar();
  TnxMemQuery& planes = PlanesVigentes();
  if (!planes.Active()) planes.Open();
  // A plan is required only while the plans panel shows, which means outside Modificar.
  if (!ocultos_.contains(pnlPlanesEstudio) && planes.IsEmpty()) {
    qv::qvMensaje(QStringLiteral("Debe ingresar al menos un plan de estudios para continuar."),
                  qv::mtInformacion);
    return false;
  }
  const TnxMemQuery& carreras = Carreras();
  const TField& duracion = *carreras.FieldByName(QStringLiteral("DuracionCIC"));
  // Checks the field, not the widget. When the programme shares a Ciclo Inicial Común, a duration
  // that is null or 0 is refused and 1 or more passes.
  if (carreras.FieldByName(QStringLiteral("CicloInicialComun"))->AsBoolean() &&
      (duracion.IsNull() || duracion.AsInteger() < 1)) {
    qv::qvMensaje(QStringLiteral("Por favor indique la duración del Ciclo Inicial Común para la "
                                 "carrera para continuar."),
                  qv::mtInformacion);
    return false;
  }
  return true;
}

void TfrmAsistenteNuevaPresentacion::ActualizarCIC() {
  // Reads the checkbox rather than the field, so it reflects whatever the row was reloaded with or
  // the user just clicked.
  const bool ciclo = chkCicloInicialComun->isChecked();
  lblDuracionCIC->setEnabled(ciclo);
  edtDuracionCIC->setEnabled(ciclo);
}

void TfrmAsistenteNuevaPresentacion::MostrarResumen() {
  Actualizar();
  TnxMemQuery& carreras = Carreras();
  const auto texto = [&](const char* campo) {
    return carreras.FieldByName(QLatin1String(campo))->AsString().trimmed();
  };
  // The title of the programme's own key, wherever the title list stands.
  const QVariant titulo = dmCliente->nxqTitulosTroncales->Lookup(
      QStringLiteral("idTitulosTroncales"),
      carreras.FieldByName(QStringLiteral("idTitulosTroncales"))->AsVariant(),
      QStringLiteral("TituloTroncal"));
  // The looked-up title name is written into the programme row only while it is in edit or insert
  // state.
  if (editando(carreras))
    carreras.FieldByName(QStringLiteral("TituloTroncal"))->SetAsVariant(titulo);
  lblResResolucion->setText(
      Generales().FieldByName(QStringLiteral("ReconocimientoOficial"))->AsString().trimmed());
  lblResAnioInicio->setText(texto("AnioInicio"));
  // For example, a shared cycle with DuracionCIC 2 shows "Sí (2 años)", and no shared cycle shows
  // "No".
  lblResCicloInicialComun->setText(
      carreras.FieldByName(QStringLiteral("CicloInicialComun"))->AsBoolean()
          ? QStringLiteral("Sí (%1 años)")
                .arg(carreras.FieldByName(QStringLiteral("DuracionCIC"))->AsInteger())
          : QStringLiteral("No"));
  lblResDenominacion->setText(texto("Carrera"));
  lblResEstado->setText(carreras.FieldByName(QStringLiteral("idEstadosCarrera"))->AsInteger() == 1
                            ? QStringLiteral("Carrera")
                            : QStringLiteral("Proyecto"));
  lblResTituloTroncal->setText(titulo.toString());
  lblResOrientacion->setText(texto("Orientacion"));
}

// ---- the plans

void TfrmAsistenteNuevaPresentacion::AgregarPlan() {
  // The plans data set is opened before the dialog runs, because the dialog works on it.
  if (!PlanesVigentes().Active()) PlanesVigentes().Open();
  TfrmPlanesEstudioAgregarModificar::Agregar(Lista());
}

void TfrmAsistenteNuevaPresentacion::ModificarPlan() {
  if (!PlanesVigentes().Active()) PlanesVigentes().Open();
  TfrmPlanesEstudioAgregarModificar::Modificar(Lista());
}

void TfrmAsistenteNuevaPresentacion::EliminarPlan() {
  TnxMemQuery& planes = PlanesVigentes();
  if (!planes.Active()) planes.Open();
  // An empty list, or any answer other than Yes, leaves the plans as they are; otherwise the
  // grid's current row is deleted.
  if (planes.IsEmpty() ||
      qv::qvMensaje(
          QStringLiteral("¿Está seguro que desea eliminar el plan de estudios seleccionado?"),
          qv::mtConfirmacion) != qv::IDYES)
    return;
  planes.Delete();
}

// ---- finishing and closing

void TfrmAsistenteNuevaPresentacion::done(int resultado) {
  // Finalizar runs only for Finish on the summary page, and only once. When it fails the wizard
  // stays open and the user can try again.
  if (resultado == QDialog::Accepted && currentId() == Pagina3 && !finalizado_ &&
      !qv::qvProteger([this] { Finalizar(); }))
    return;
  TqvAsistente::done(resultado);
}

void TfrmAsistenteNuevaPresentacion::Finalizar() {
  const TOcupado ocupado(*this);
  const TqvFranjaEstado::TMostrar franja(*pnlProgreso2,
                                         QStringLiteral("Guardando información de la carrera..."));
  // Lets the progress strip paint before the saving work starts.
  QCoreApplication::processEvents();
  const qv::TqvRelojArena reloj;
  Actualizar();
  TnxMemQuery& carreras = Carreras();
  TnxMemQuery& generales = Generales();
  TField& completada = *carreras.FieldByName(QStringLiteral("Completada"));
  // Remembers the completed flag from the first attempt only. For a new programme it stays false,
  // so a retry after a failure still creates the records even though the flag is already set to
  // true.
  if (!completadaAntes_) completadaAntes_ = completada.AsBoolean();
  if (!editando(carreras)) carreras.Edit();
  completada.SetAsBoolean(true);
  // The general-data row is posted before the programme row.
  if (generales.Active() && editando(generales)) generales.Post();
  carreras.Post();
  // Records are created only for a programme that was not completed before; Completar on a
  // completed programme and Modificar skip this step.
  if (!*completadaAntes_) {
    // Its rows go as one: a refused one leaves none behind for the next try.
    TnxDatabase& base = Lista().ModuloSolicitudes()->ndbFormalia;
    base.StartTransaction();
    try {
      Gobierno().CrearRegistrosCarrera();
    } catch (...) {
      base.Rollback();
      throw;
    }
    base.Commit();
  }
  // The requests module commits before the client module.
  Lista().ModuloSolicitudes()->AceptarTransaccion();
  dmCliente->AceptarTransaccion();
  // The listing is reopened, and its cursor is moved back to the schema and programme it stood on
  // before.
  if (TdmClienteConsulta& listado = *dmCliente->nxqListadoCarreras; listado.Active()) {
    const QVariantList fila{listado.FieldByName(QStringLiteral("Esquema"))->AsVariant(),
                            listado.FieldByName(QStringLiteral("idCarreras"))->AsVariant()};
    dmCliente->ReabrirListadoCarreras();
    listado.Locate(QStringLiteral("Esquema;idCarreras"), fila);
  }
  // Set last, so a failure anywhere above leaves Cerrar free to discard.
  finalizado_ = true;
}

void TfrmAsistenteNuevaPresentacion::Cerrar() {
  // Any close that did not come after a successful Finalizar cancels both the edits and the
  // transactions.
  if (!finalizado_) Descartar();
}

void TfrmAsistenteNuevaPresentacion::Descartar() {
  // Without a list, Preparar never ran and there are no rows to cancel. The general-data row is
  // cancelled before the programme row.
  if (lista_) {
    for (TnxMemQuery* d : {&Generales(), &Carreras()})
      if (d->Active() && editando(*d)) d->Cancel();
    if (TdmSolicitudes* solicitudes = lista_->ModuloSolicitudes())
      solicitudes->CancelarTransaccion();
  }
  if (dmCliente) dmCliente->CancelarTransaccion();
}

// ---- the main window's commands

namespace {

// A new programme in the presentation: the wizard, then the programme's window.
void nuevaCarreraEn(TfrmPrincipal& principal, const QString& base) {
  // Status messages for the main window; the wizard itself builds the list through Preparar.
  principal.Estado(QStringLiteral("Creando tablas..."));
  principal.Estado(kListo);
  int carrera = 0;
  {
    // The new key is read inside this block, while the global list still exists. It stays 0 when
    // the wizard is cancelled or no list is found.
    const TLiberarListaGlobal liberar(QStringLiteral("Cerrando tablas..."));
    if (W::Nueva(base))
      if (TqvListaModulos* lista = qvListaModulosGlobal())
        carrera = gobiernoDe(*lista)
                      .DataSet(QStringLiteral("nxqCarreras"))
                      .FieldByName(QStringLiteral("idCarreras"))
                      ->AsInteger();
  }
  if (carrera == 0) return;
  // The refreshed listing stands on the new programme, completed, so it opens at once.
  if (TdmClienteConsulta& listado = *dmCliente->nxqListadoCarreras; listado.Active())
    listado.Locate(QStringLiteral("Esquema;idCarreras"), QVariantList{base, carrera},
                   loCaseInsensitive);
  principal.AbrirCarrera(base, carrera);
}

// The modification of a completed programme of the presentation, unless its window is open.
void modificarCarreraEn(TfrmPrincipal& principal, const QString& base, int carrera) {
  // Does nothing when the presentation's window is already open.
  if (principal.PresentacionAbierta(base)) return;
  const TLiberarListaGlobal liberar(QStringLiteral("Cerrando tablas..."));
  {
    const qv::TqvRelojArena reloj;
    principal.Estado(QStringLiteral("Creando tablas..."));
    // Builds the global list for the base first, so the wizard's Preparar reuses it instead of
    // creating one.
    qvCrearListaModulosGlobal().CrearModulosPresentacion(base);
    principal.Estado(kListo);
  }
  W::Modificar(carrera);
}

}  // namespace

void qvNuevaCarrera(TfrmPrincipal& principal) {
  // A new programme needs a freshly built list, so any open presentation has to be closed first.
  if (principal.HayPresentaciones()) {
    informar(kCerrarAbiertas);
    return;
  }
  dmCliente->CargarPresentaciones(false);
  if (!TfrmAbrirPresentacionUA::SeleccionarUANuevaCarrera()) return;
  // The schema comes from the unit listing's current row, which the selection dialog leaves on the
  // chosen unit.
  nuevaCarreraEn(
      principal,
      dmCliente->nxqListadoUAs->FieldByName(QStringLiteral("Esquema"))->AsString().trimmed());
}

void qvModificarCarrera(TfrmPrincipal& principal) {
  const TListadosPresentaciones listados(true);
  if (!TfrmAbrirPresentacionUA::ModificarCarrera()) return;
  const TdmClienteConsulta& listado = *dmCliente->nxqListadoCarreras;
  // The schema and key come from the programme listing's current row after the selection dialog.
  modificarCarreraEn(principal,
                     listado.FieldByName(QStringLiteral("Esquema"))->AsString().trimmed(),
                     listado.FieldByName(QStringLiteral("idCarreras"))->AsInteger());
}

void qvConectarAsistenteCarrera() {
  // The main window's hook returns whether the wizard ended with Finish.
  TfrmPrincipal::AsistenteCarrera = [](const QString& base, int carrera) {
    return W::Completar(carrera, base);
  };
}

// ---- opening again after a lost link

std::function<void()> TfrmAsistenteNuevaPresentacion::Reanudacion() {
  // Returns nothing to resume before preparation or after Finish. Otherwise the captured entries
  // reopen the same command by mode, and Ejecutar replays them when mode, programme and base
  // match.
  if (!preparado_ || finalizado_) return {};
  return TPendientes::Reanudacion(
      [this] { return Entradas(); },
      [](const TEntradas& entradas) {
        if (!frmPrincipal) return;
        switch (entradas.modo) {
          case Modo::Completar:
            return frmPrincipal->AbrirCarrera(entradas.base, entradas.carrera);
          case Modo::Nueva:
            return nuevaCarreraEn(*frmPrincipal, entradas.base);
          case Modo::Modificar:
            return modificarCarreraEn(*frmPrincipal, entradas.base, entradas.carrera);
        }
      });
}

TfrmAsistenteNuevaPresentacion::TEntradas TfrmAsistenteNuevaPresentacion::Entradas() {
  // Copies typed text into the rows first, so the captured values include it.
  Actualizar();
  // Nueva stores 0 as the key, so a reopened Nueva, which also passes 0, matches and creates its
  // own programme. The base is the alias of the requests database.
  TEntradas entradas{.modo = modo_,
                     .carrera = modo_ == Modo::Nueva ? 0 : carrera_,
                     .base = Lista().ModuloSolicitudes()->ndbFormalia.AliasName,
                     .pagina = currentId()};
  for (const auto& [casilla, panel] : Eleccion()) entradas.eleccion << casilla->isChecked();
  for (const auto& [control, fuente, campo] : Enlaces())
    entradas.valores << (control->Field() ? control->Field()->AsVariant() : QVariant());
  // Plans are captured only when their data set is open, as rows holding the identity first and
  // then the dialog's fields.
  if (const TnxMemQuery& planes = PlanesVigentes(); planes.Active())
    entradas.planes = qvFilasGuardadas(
        planes, QStringList{planes.IdentityField} + TfrmPlanesEstudioAgregarModificar::Campos());
  return entradas;
}

void TfrmAsistenteNuevaPresentacion::Restaurar(const TEntradas& entradas) {
  // Starts from the first page, so leaving it runs the same preparation an ordinary run would.
  restart();
  const auto casillas = Eleccion();
  for (std::size_t i = 0; i < casillas.size(); ++i)
    casillas[i].first->setChecked(entradas.eleccion.value(qsizetype(i)));
  // Leaves the start page. For Nueva and Completar this runs SalirBienvenida; for Modificar it
  // runs SalirEleccion with the restored boxes, which is why the boxes are set before this call.
  next();
  // When preparation did not succeed, nothing else is replayed.
  if (!preparado_) return;
  const auto enlaces = Enlaces();
  for (std::size_t i = 0; i < enlaces.size(); ++i)
    if (TField* campo = std::get<0>(enlaces[i])->Field())
      campo->SetAsVariant(entradas.valores.value(qsizetype(i)));
  ActualizarCIC();
  if (entradas.planes) RestaurarPlanes(*entradas.planes);
  // Returns to the page the user was on when the entries were captured.
  AvanzarHasta(entradas.pagina);
}

void TfrmAsistenteNuevaPresentacion::RestaurarPlanes(const QList<QVariantList>& planes) {
  TnxMemQuery& vigentes = PlanesVigentes();
  if (!vigentes.Active()) vigentes.Open();
  const QString& clave = vigentes.IdentityField;
  const QStringList campos = TfrmPlanesEstudioAgregarModificar::Campos();
  QVariantList dados;
  // A saved plan whose key still exists is edited; one with a null or vanished key is appended
  // under a new key. The key actually posted is collected.
  for (const QVariantList& plan : planes) {
    if (!plan.value(0).isNull() && vigentes.Locate(clave, plan.value(0)))
      vigentes.Edit();
    else
      vigentes.Append();
    // Values follow the identity, so saved position i+1 goes to the dialog's field i.
    for (qsizetype i = 0; i < campos.size(); ++i)
      vigentes.FieldByName(campos[i])->SetAsVariant(plan.value(i + 1));
    vigentes.Post();
    dados << vigentes.FieldByName(clave)->AsVariant();
  }
  // Rows not in the collected keys are deleted. For example, collected {5, 7} with rows {5, 7, 9}
  // deletes 9. Keys are gathered first and deleted afterwards, because deleting while walking row
  // positions would shift them.
  QVariantList quitados;
  for (int fila = 0; fila < vigentes.DisplayRowCount(); ++fila)
    if (const QVariant v = vigentes.FieldValueAt(fila, vigentes.FieldByName(clave));
        !dados.contains(v))
      quitados << v;
  for (const QVariant& v : quitados)
    if (vigentes.Locate(clave, v)) vigentes.Delete();
}
