/*
 * Walks the user through creating a new academic unit (presentation) in a temporary database:
 * general data and an identifying phrase, its grado programmes and the presentation year, a
 * summary, then the rename to its final name. Leaving the welcome page runs Preparar, which names
 * the temporary database and keeps that name in temporal_, creates the global module list, opens a
 * transaction and binds the data controls. Leaving the summary runs Generar, which stores the rows
 * and renames the database, and only then clears temporal_. While temporal_ is set, Cerrar and the
 * destructor run Descartar, which cancels every open transaction and deletes the temporary
 * database. Reanudacion and Restaurar let a run cut off by a lost link reopen on the same page
 * with the same entries.
 */
#include "shell/FfrmAsistenteNuevaPresentacionUA.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "core/qvAplicacion.h"
#include "core/qvFunciones.h"
#include "core/qvMensaje.h"
#include "core/qvNexusErrorDescripcion.h"
#include "core/qvRelojArena.h"
#include "datamodel/FdmEstructuraGobierno.h"
#include "platform/db/DBCtrls.h"
#include "platform/db/DBGrids.h"
#include "platform/db/DBText.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "shell/FfrmCarrerasGradoAgregarModificar.h"
#include "shell/FfrmPrincipal.h"
#include "shell/qvVentanas.h"

namespace {

using W = TfrmAsistenteNuevaPresentacionUA;

// True while the data set holds an unposted row, either edited or inserted.
bool editando(const TDataSet& d) {
  return d.State() == dsEdit || d.State() == dsInsert;
}

QLabel* texto(const QString& contenido, QWidget* padre) {
  auto* etiqueta = new QLabel(contenido, padre);
  etiqueta->setWordWrap(true);
  return etiqueta;
}

QGroupBox* grupo(const QString& titulo, QWidget* padre) {
  return new QGroupBox(titulo, padre);
}

std::vector<TDBGridColumn> columnasCarreras() {
  return {{.FieldName = QStringLiteral("Carrera"), .Title = QStringLiteral("Denominación")},
          {.FieldName = QStringLiteral("AnioInicio"), .Title = QStringLiteral("Año de inicio")},
          {.FieldName = QStringLiteral("CicloInicialComun"),
           .Title = QStringLiteral("Ciclo inicial común")}};
}

// Builds a read-only grid that selects whole rows, with the three programme columns; the
// programmes page and the summary each get one, and both show the same data source.
TDBGrid* grillaCarreras(QWidget* padre) {
  auto* grilla = new TDBGrid(padre);
  grilla->SetColumns(columnasCarreras());
  grilla->SetReadOnly(true);
  grilla->SetRowSelect(true);
  return grilla;
}

// The unsaved row of a data set as it was before a write, to put back when the write is undone:
// a row the write posted comes back unsaved, with the values it had.
class TFilaPendiente {
 public:
  // Takes a snapshot of the state at construction. When the set is editing, UpdateRecord first
  // moves what the controls hold into the row, and then only editable data fields are copied, so
  // calculated, lookup and read-only fields are never written back.
  explicit TFilaPendiente(TnxMemQuery& d) : d_(d), estado_(d.State()) {
    if (!editando(d_)) return;
    d_.UpdateRecord();
    for (int i = 0; i < d_.FieldCount(); ++i)
      if (TField* f = d_.Fields(i); f->FieldKind() == fkData && !f->ReadOnly)
        valores_.emplace_back(f->FieldName(), f->AsVariant());
  }
  // Does nothing if the set was not editing at construction, or if it is still editing. Otherwise
  // it reopens the set and starts a new row (for an insert) or edits the current one (for an
  // edit), then writes every kept value back by field name.
  void Restablecer() {
    if (estado_ != dsInsert && estado_ != dsEdit) return;
    if (editando(d_)) return;  // never posted: still as the user left it
    d_.Reabrir();
    if (estado_ == dsInsert)
      d_.Append();
    else
      d_.Edit();
    for (const auto& [campo, valor] : valores_) d_.FieldByName(campo)->SetAsVariant(valor);
  }

 private:
  TnxMemQuery& d_;
  TDataSetState estado_;
  std::vector<std::pair<QString, QVariant>> valores_;
};

// Runs every step; the first error is raised after the last step.
class TPasos {
 public:
  // Any exception from a step is caught so that the later steps still run, and only the first one
  // is kept.
  void Correr(const std::function<void()>& paso) {
    try {
      paso();
    } catch (...) {
      if (!error_) error_ = std::current_exception();
    }
  }
  // Raises the first kept error, if any; call it after the last Correr.
  void Terminar() {
    if (error_) std::rethrow_exception(error_);
  }

 private:
  std::exception_ptr error_;
};

const QString kAyudaAnio = QStringLiteral(
    "Esta opción es utilizada por el sistema para definir el rango de años que será mostrado en "
    "los cuadros históricos (como los cuadros de alumnos y financiamiento). ");

}  // namespace

// Builds the five pages (welcome, general data, programmes, summary and final page). The data
// controls stay unbound until Preparar runs, because their data sets only exist once the module
// list has been created.
TfrmAsistenteNuevaPresentacionUA::TfrmAsistenteNuevaPresentacionUA(QWidget* padre)
    : TqvAsistente(TqvTextosAsistente{.Anterior = QStringLiteral("< &Anterior"),
                                      .Siguiente = QStringLiteral("&Siguiente >"),
                                      .Finalizar = QStringLiteral("&Finalizar"),
                                      .Cancelar = QStringLiteral("Cancelar"),
                                      .Ayuda = QStringLiteral("&Help")},
                   padre) {
  setWindowTitle(QStringLiteral("Nueva Unidad Académica"));
  setFixedSize(585, 485);

  // Welcome.
  TqvPagina* bienvenida = AgregarPagina(PaginaBienvenida);
  {
    auto* titulo = texto(QStringLiteral("Asistente para una nueva unidad académica"), bienvenida);
    QFont fuente = titulo->font();
    fuente.setBold(true);
    fuente.setPointSize(fuente.pointSize() + 4);
    titulo->setFont(fuente);
    auto* cuerpo = new QVBoxLayout(bienvenida);
    cuerpo->addWidget(titulo);
    cuerpo->addWidget(texto(
        QStringLiteral("Bienvenido al asistente para crear una nueva Unidad Académica.\nEste "
                       "asistente lo ayudará paso a paso para crear una nueva Unidad Académica."),
        bienvenida));
    cuerpo->addWidget(texto(QStringLiteral("Nota: Se recomienda cerrar todos los programas que "
                                           "esté ejecutando antes de continuar."),
                            bienvenida));
    cuerpo->addStretch(1);
    cuerpo->addWidget(texto(QStringLiteral("Para continuar, haga clic en Siguiente."), bienvenida));
  }

  // General information.
  TqvPagina* general =
      AgregarPagina(Pagina3, QStringLiteral("Información general"),
                    QStringLiteral("Ingrese la información general de la nueva Unidad Académica."));
  {
    QGroupBox* unidad = grupo(QStringLiteral(" Unidad Académica "), general);
    edtDenominacion = new TDBEdit(unidad);
    // These limits match the lengths the identification check and the data fields accept; the
    // alias is a plain line edit, not a data control, so it is saved nowhere until Generar uses it
    // as the name.
    edtDenominacion->MaxLengthLimit = 249;
    auto* u = new QVBoxLayout(unidad);
    u->addWidget(texto(
        QStringLiteral(
            "Indicar la denominación de la unidad académica de la que dependen las carreras de "
            "grado (facultad, departamento, instituto, centro regional, secretaría, etc.). Si la "
            "institución universitaria tiene estructura departamental se debe cargar en unidad "
            "académica la información correspondiente a cada departamento que provee recursos "
            "(humanos, físicos, etc.) para la formación de los estudiantes."),
        unidad));
    u->addWidget(edtDenominacion);
    QGroupBox* identificacion =
        grupo(QStringLiteral(" Identificación de la únidad académica "), general);
    edtAlias = new QLineEdit(identificacion);
    LimitText(*edtAlias, 150);
    auto* i = new QVBoxLayout(identificacion);
    i->addWidget(texto(
        QStringLiteral(
            "Para hacer posible el correcto funcionamiento del sistema, es necesario consignar una "
            "frase que identifique exclusivamente a esta Unidad Académica. Esta frase permitirá "
            "introducir modificaciones posteriores."),
        identificacion));
    i->addWidget(edtAlias);
    i->addWidget(texto(QStringLiteral("Nota: la identificación sólo puede estar compuesta por "
                                      "letras, números y espacios."),
                       identificacion));
    auto* cuerpo = new QVBoxLayout(general);
    cuerpo->addWidget(unidad);
    cuerpo->addWidget(identificacion);
    cuerpo->addStretch(1);
  }

  // Programmes.
  TqvPagina* carreras =
      AgregarPagina(Pagina4, QStringLiteral("Carreras de grado"),
                    QStringLiteral("Carreras de grado dictadas bajo la Unidad Académica."));
  {
    QGroupBox* g = grupo(QStringLiteral(" Carreras de grado "), carreras);
    grdCarreras = grillaCarreras(g);
    btnAgregar = new QPushButton(QStringLiteral("Agregar"), g);
    btnModificar = new QPushButton(QStringLiteral("Modificar"), g);
    btnEliminar = new QPushButton(QStringLiteral("Eliminar"), g);
    chkIdentificacionCIC = new TDBCheckBox(g);
    chkIdentificacionCIC->setText(QStringLiteral(
        "Los alumnos del Ciclo Inicial común están identificados por carrera al iniciar el "
        "ciclo."));
    auto* botones = new QVBoxLayout;
    botones->addWidget(btnAgregar);
    botones->addWidget(btnModificar);
    botones->addWidget(btnEliminar);
    botones->addStretch(1);
    auto* lista = new QHBoxLayout;
    lista->addWidget(grdCarreras, 1);
    lista->addLayout(botones);
    auto* c = new QVBoxLayout(g);
    c->addWidget(texto(QStringLiteral("Ingrese las carreras de grado que sean dictadas bajo esta "
                                      "Unidad Académica."),
                       g));
    c->addLayout(lista, 1);
    c->addWidget(texto(
        QStringLiteral("Completar la siguiente información si existe un Ciclo Inicial Común entre "
                       "las carreras que dependen de la Unidad Académica que está siendo creada."),
        g));
    c->addWidget(chkIdentificacionCIC);
    QGroupBox* anio = grupo(QStringLiteral(" Año de la presentación "), carreras);
    btnAyuda4 = new QToolButton(anio);
    btnAyuda4->setText(QStringLiteral("?"));
    edtAnioPresentacion = new TDBEdit(anio);
    edtAnioPresentacion->MaxLengthLimit = 4;  // a year
    edtAnioPresentacion->setFixedWidth(60);
    auto* a = new QGridLayout(anio);
    a->addWidget(btnAyuda4, 0, 0);
    a->addWidget(texto(QStringLiteral("Ingrese el año de la próxima presentación de esta "
                                      "solicitud frente a MIRTEL."),
                       anio),
                 0, 1);
    a->addWidget(edtAnioPresentacion, 0, 2);
    a->addWidget(texto(QStringLiteral("Nota: Esta opción puede modificarse posteriormente para "
                                      "realizar futuras presentaciones."),
                       anio),
                 1, 1, 1, 2);
    auto* cuerpo = new QVBoxLayout(carreras);
    // The page's frame is margin enough: the check box's caption takes the whole width.
    cuerpo->setContentsMargins(0, 0, 0, 0);
    cuerpo->addWidget(g, 1);
    cuerpo->addWidget(anio);
    connect(btnAgregar, &QPushButton::clicked, this,
            [this] { qv::qvProteger([&] { btnAgregarCarrerasGradoClick(); }); });
    connect(btnModificar, &QPushButton::clicked, this,
            [this] { qv::qvProteger([&] { btnModificarCarrerasGradoClick(); }); });
    connect(btnEliminar, &QPushButton::clicked, this,
            [this] { qv::qvProteger([&] { btnEliminarCarrerasGradoClick(); }); });
    connect(btnAyuda4, &QToolButton::clicked, this, [this] { btnAyuda4Click(); });
  }

  // Summary.
  TqvPagina* resumen = AgregarPagina(Pagina6, QStringLiteral("Generar Unidad Académica"),
                                     QStringLiteral("Verificación de la información requerida."));
  {
    auto* aviso = new TqvFranjaEstado(resumen);
    aviso->SetTexto(QStringLiteral(
        "Verifique que la información ingresada sea correcta antes de finalizar el asistente."));
    lblUnidadAcademica = texto({}, resumen);
    lblAlias = texto({}, resumen);
    grdResumen = grillaCarreras(resumen);
    pnlProgreso2 = new TqvFranjaEstado(resumen);
    pnlProgreso2->hide();
    auto* datos = new QGridLayout;
    datos->addWidget(new QLabel(QStringLiteral("Unidad Académica:"), resumen), 0, 0);
    datos->addWidget(lblUnidadAcademica, 0, 1);
    datos->addWidget(new QLabel(QStringLiteral("Identificación:"), resumen), 1, 0);
    datos->addWidget(lblAlias, 1, 1);
    datos->addWidget(new QLabel(QStringLiteral("Carreras de Grado:"), resumen), 2, 0, Qt::AlignTop);
    datos->addWidget(grdResumen, 2, 1);
    auto* cuerpo = new QVBoxLayout(resumen);
    cuerpo->addWidget(aviso);
    cuerpo->addLayout(datos, 1);
    cuerpo->addWidget(pnlProgreso2);
  }

  // Final page.
  TqvPagina* fin =
      AgregarPagina(PaginaFinalizar, QStringLiteral("Gracias por utilizar el asistente!"),
                    QStringLiteral("\n\nLa presentación ha sido creada satisfactoriamente."));
  {
    chkAbrir = new QCheckBox(QStringLiteral("Abrir la presentación creada"), fin);
    chkAbrir->setChecked(true);
    auto* cuerpo = new QVBoxLayout(fin);
    cuerpo->addWidget(chkAbrir);
    cuerpo->addStretch(1);
    cuerpo->addWidget(
        texto(QStringLiteral("Haga clic en Finalizar para cerrar este asistente."), fin));
  }

  // The final page offers only Finish: once Generar has renamed the database the user cannot go
  // back, and its next step only opens the presentation.
  const QList<WizardButton> intermedias{BackButton, NextButton, CancelButton};
  FijarBotones(PaginaBienvenida, {NextButton, CancelButton});
  FijarBotones(Pagina3, intermedias);
  FijarBotones(Pagina4, intermedias);
  FijarBotones(Pagina6, intermedias);
  FijarBotones(PaginaFinalizar, {FinishButton});
}

// Leaving without finishing still deletes the temporary database. Descartar can raise through
// TPasos::Terminar, so the destructor runs it inside qvProteger.
TfrmAsistenteNuevaPresentacionUA::~TfrmAsistenteNuevaPresentacionUA() {
  qv::qvProteger([&] { Descartar(); });
}

// The wizard lives on the stack for exactly one modal run. Pending entries from a run cut off by a
// lost link are taken here and replayed before the dialog shows, so it opens on the page the user
// had reached.
bool TfrmAsistenteNuevaPresentacionUA::Ejecutar() {
  TfrmAsistenteNuevaPresentacionUA asistente;
  qvCentrarEnPantalla(asistente);
  if (const TEntradas* entradas = TqvEntradasPendientes<TEntradas>::Tomar())
    asistente.Restaurar(*entradas);
  return qv::qvEjecutarDialogo(asistente) == QDialog::Accepted;
}

// The identification is trimmed before qvNombreEsquemaUsuario maps it, so leading and trailing
// spaces never change the final database name.
QString TfrmAsistenteNuevaPresentacionUA::NombreFinal(const QString& identificacion) {
  return qv::qvNombreEsquemaUsuario(identificacion.trimmed());
}

QString TfrmAsistenteNuevaPresentacionUA::Identificacion() const {
  return edtAlias->text().trimmed();
}

// Every data step goes through the global list; once Descartar or the caller has freed it, any use
// raises this error instead of dereferencing null.
TqvListaModulos& TfrmAsistenteNuevaPresentacionUA::Lista() const {
  TqvListaModulos* lista = qvListaModulosGlobal();
  if (!lista) throw qv::Exception(QStringLiteral("No hay una lista de módulos creada."));
  return *lista;
}

// Runs on leaving page id; returning false keeps the user on that page.
bool TfrmAsistenteNuevaPresentacionUA::Siguiente(int id) {
  switch (id) {
    case PaginaBienvenida:
      // A prepared run keeps temporal_ set, so going back to the welcome page and forward again
      // does not prepare a second time.
      if (temporal_.isEmpty()) {
        try {
          Preparar();
        } catch (...) {
          // A failed preparation closes the wizard as rejected before the error is passed on, so
          // the user never reaches data pages whose controls have no data sets bound.
          Terminar(QDialog::Rejected);
          throw;
        }
      }
      return true;
    case Pagina3:
      return VerificarDenominacion() && VerificarIdentificacion();
    // An empty programme list needs confirmation; any answer other than yes keeps the user on this
    // page.
    case Pagina4:
      if (qvEstructuraGobierno(Lista()).DataSet(QStringLiteral("nxqCarreras")).IsEmpty() &&
          qv::qvMensaje(QStringLiteral("No se han ingresado carreras de grado. ¿Desea continuar "
                                       "de todas formas?"),
                        qv::mtConfirmacion) != qv::IDYES)
        return false;
      MostrarResumen();
      return true;
    // A failed Generar raises before the return, so the wizard stays on the summary and the user
    // can go back and change the data.
    case Pagina6:
      Generar();
      return true;
    case PaginaFinalizar:
      Finalizar();
      return true;
    default:
      return true;
  }
}

// Does its steps in order: open the data sets, start the transaction, add the unit row and the
// presentation row, then bind the controls. Binding comes last so that each control shows the new
// rows.
void TfrmAsistenteNuevaPresentacionUA::Preparar() {
  // What an earlier wizard cut off left goes before this one makes its own.
  dmCliente->LiberarTemporalesAbandonados();
  // The name is kept as soon as the database exists, so that any later failure discards it.
  const QString nombre = qv::qvNombreEsquemaTemporal();
  dmCliente->nxsSesion.AddAlias(nombre, QStringLiteral("a"));
  temporal_ = nombre;
  TqvListaModulos& lista = qvCrearListaModulosGlobal();
  lista.CrearModulosPresentacion(temporal_);
  TdmEstructuraGobierno& gobierno = qvEstructuraGobierno(lista);
  TdmSolicitudes& solicitudes = *lista.ModuloSolicitudes();
  for (const char* conjunto :
       {"nxqInformacionInstitucional", "nxqCarreras", "nxqCarrerasDatosGenerales"})
    if (TnxMemQuery& q = gobierno.DataSet(QLatin1String(conjunto)); !q.Active()) q.Open();
  if (!solicitudes.nxqInformacionPresentacion->Active())
    solicitudes.nxqInformacionPresentacion->Open();
  // This transaction stays open through the whole run; GuardarRegistros accepts it, and Descartar
  // cancels it when the run is abandoned.
  solicitudes.IniciarTransaccion();
  gobierno.AgregarUnidadAcademica();
  // The presentation row is appended but not posted; the year control edits it, and it is only
  // posted when the records are stored.
  solicitudes.nxqInformacionPresentacion->Append();
  EnlazarControles(lista);
}

// The programmes page grid and the summary grid share one source, so rows added or deleted by the
// buttons show up in the summary without any copying.
void TfrmAsistenteNuevaPresentacionUA::EnlazarControles(TqvListaModulos& lista) {
  TdmEstructuraGobierno& gobierno = qvEstructuraGobierno(lista);
  chkIdentificacionCIC->SetDataSource(
      &gobierno.Fuente(QStringLiteral("ndsInformacionInstitucional")));
  chkIdentificacionCIC->SetDataField(QStringLiteral("IdentificacionCICCarrera"));
  edtDenominacion->SetDataSource(&gobierno.Fuente(QStringLiteral("ndsUnidadesAcademicas")));
  edtDenominacion->SetDataField(QStringLiteral("UnidadAcademica"));
  TDataSource& carreras = gobierno.Fuente(QStringLiteral("ndsCarreras"));
  grdCarreras->SetDataSource(&carreras);
  grdResumen->SetDataSource(&carreras);
  edtAnioPresentacion->SetDataSource(
      &lista.ModuloSolicitudes()->Fuente(QStringLiteral("ndsInformacionPresentacion")));
  edtAnioPresentacion->SetDataField(QStringLiteral("AnioPresentacion"));
}

// UpdateRecord moves pending text from the edit into the row first; without it a name just typed
// would still read as null. A name made only of spaces counts as empty.
bool TfrmAsistenteNuevaPresentacionUA::VerificarDenominacion() {
  TnxMemQuery& unidades =
      qvEstructuraGobierno(Lista()).DataSet(QStringLiteral("nxqUnidadesAcademicas"));
  if (editando(unidades)) unidades.UpdateRecord();
  const TField* nombre = unidades.FieldByName(QStringLiteral("UnidadAcademica"));
  if (!nombre->IsNull() && !nombre->AsString().trimmed().isEmpty()) return true;
  qv::qvMensaje(QStringLiteral("Debe especificar una denominación para la Unidad Académica."),
                qv::mtConfirmacion);
  return false;
}

// First the format check on the phrase, then a search for a clash. The search compares the name
// the phrase maps to, not the raw phrase, against every existing database, ignoring case: for
// example "Medicina" clashes with an existing "MEDICINA". A clash takes the error text for code
// 10009.
bool TfrmAsistenteNuevaPresentacionUA::VerificarIdentificacion() {
  QString error = qv::qvValidarEsquema(Identificacion(), false);
  if (error.isEmpty()) {
    // Refresh first so that databases created since the listing was loaded are included in the
    // search.
    dmCliente->nxqEsquemas->Refresh();
    const QString nombre = NombreFinal(Identificacion());
    TDataSet& esquemas = *dmCliente->nxqEsquemas;
    // The loop stops at the first clash, because the loop condition also checks that error is
    // still empty.
    for (esquemas.First(); !esquemas.Eof() && error.isEmpty(); esquemas.Next())
      if (esquemas.FieldByName(QStringLiteral("Esquema"))
              ->AsString()
              .compare(nombre, Qt::CaseInsensitive) == 0)
        error = qv::qvNexusErrorDescripcion(10009);
  }
  if (error.isEmpty()) return true;
  qv::qvMensaje(error, qv::mtInformacion);
  return false;
}

// Only the name and the identification are copied here; the summary grid already follows the
// programmes data source.
void TfrmAsistenteNuevaPresentacionUA::MostrarResumen() {
  lblUnidadAcademica->setText(qvEstructuraGobierno(Lista())
                                  .DataSet(QStringLiteral("nxqUnidadesAcademicas"))
                                  .FieldByName(QStringLiteral("UnidadAcademica"))
                                  ->AsString());
  lblAlias->setText(Identificacion());
}

// Stores the rows, then renames the temporary database to the final name. Both steps may fail
// separately, and a retry from the summary must not store the rows a second time.
void TfrmAsistenteNuevaPresentacionUA::Generar() {
  qv::TqvRelojArena reloj;
  TOcupado ocupado(*this);
  TqvListaModulos& lista = Lista();
  TdmEstructuraGobierno& gobierno = qvEstructuraGobierno(lista);
  TnxMemQuery& info = *lista.ModuloSolicitudes()->nxqInformacionPresentacion;
  // confirmado_ stays true after the first store has succeeded; on a later try only what may have
  // changed since then is saved, because the records are already created.
  if (!confirmado_) {
    GuardarRegistros();
    confirmado_ = true;
  } else {
    // After a refused rename: what was changed on going back is stored first.
    TnxDatabase& base = lista.ModuloSolicitudes()->ndbFormalia;
    if (!base.Active()) base.Open();
    gobierno.GuardarUnidadAcademica();
    if (editando(info)) info.Post();
  }
  TqvFranjaEstado::TMostrar franja(*pnlProgreso2, QStringLiteral("Creando nueva presentación..."));
  QApplication::processEvents();
  // While the rename is under way the progress strip and the busy cursor show, and processEvents
  // lets the strip paint before the call blocks.
  try {
    dmCliente->RenombrarEsquema(NombreFinal(Identificacion()));
  } catch (...) {
    // The rows stay editable, so that going back the user may still change them.
    TPasos pasos;
    // Every row is put back into edit even if one of them fails, and the rename's error is the one
    // passed on; any error from these steps is dropped.
    for (const char* nombre : {"nxqUnidadesAcademicas", "nxqInformacionInstitucional"})
      pasos.Correr([&] { gobierno.DataSet(QLatin1String(nombre)).Edit(); });
    pasos.Correr([&] { info.Edit(); });
    throw;
  }
  // From here the database is no longer temporary, so Descartar, called on close or from the
  // destructor, leaves it alone.
  temporal_.clear();
}

// Saves the unit, posts the presentation row and creates the unit's dependent records inside a
// nested transaction. On failure that transaction is cancelled and every row the save had posted
// comes back unsaved with its values, so the user can correct and retry.
void TfrmAsistenteNuevaPresentacionUA::GuardarRegistros() {
  TqvListaModulos& lista = Lista();
  TdmEstructuraGobierno& gobierno = qvEstructuraGobierno(lista);
  TdmSolicitudes& solicitudes = *lista.ModuloSolicitudes();
  TnxMemQuery& info = *solicitudes.nxqInformacionPresentacion;
  // The snapshots are taken before any save, while the rows are still pending, so a failed save
  // can put them back.
  TFilaPendiente filas[] = {
      TFilaPendiente(gobierno.DataSet(QStringLiteral("nxqUnidadesAcademicas"))),
      TFilaPendiente(gobierno.DataSet(QStringLiteral("nxqInformacionInstitucional"))),
      TFilaPendiente(info)};
  {
    TqvFranjaEstado::TMostrar franja(
        *pnlProgreso2, QStringLiteral("Guardando información general de la Unidad Académica..."));
    QApplication::processEvents();
    solicitudes.IniciarTransaccion();
    try {
      gobierno.GuardarUnidadAcademica();
      if (editando(info)) info.Post();
      gobierno.CrearRegistrosUnidadAcademica();
      solicitudes.AceptarTransaccion();
    } catch (...) {
      // Each row is restored even when the cancel or an earlier restore fails; the save's own
      // error is the one that propagates.
      TPasos pasos;
      pasos.Correr([&] { solicitudes.CancelarTransaccion(); });
      for (TFilaPendiente& f : filas) pasos.Correr([&] { f.Restablecer(); });
      throw;
    }
  }
  // This second accept matches the transaction Preparar opened, so the stored rows are committed
  // only after the inner one has succeeded.
  solicitudes.AceptarTransaccion();
  TnxMemQuery& institucional = gobierno.DataSet(QStringLiteral("nxqInformacionInstitucional"));
  if (!institucional.Active()) institucional.Open();
}

// Does nothing when the user unchecked the box. Otherwise it reloads the listing of presentations
// and opens the first one whose name field equals the trimmed identification; if none matches,
// nothing opens.
void TfrmAsistenteNuevaPresentacionUA::Finalizar() {
  if (!chkAbrir->isChecked()) return;
  dmCliente->CargarPresentaciones(false);
  TDataSet& listado = *dmCliente->nxqListadoUAs;
  for (listado.First(); !listado.Eof(); listado.Next()) {
    if (listado.FieldByName(QStringLiteral("cNombreEsquema"))->AsString() != Identificacion())
      continue;
    if (frmPrincipal)
      frmPrincipal->AbrirUnidadAcademica(
          listado.FieldByName(QStringLiteral("Esquema"))->AsString());
    return;
  }
}

// Closing the wizard by any path other than a finished generation discards the temporary database.
void TfrmAsistenteNuevaPresentacionUA::Cerrar() {
  Descartar();
}

// Runs at most once per prepared run: temporal_ is emptied before any step, so a step's failure,
// or the destructor calling it again, does not retry. Transactions are cancelled and the database
// closed before it is deleted, and each step runs even if an earlier one failed.
void TfrmAsistenteNuevaPresentacionUA::Descartar() {
  if (temporal_.isEmpty()) return;
  const QString nombre = std::exchange(temporal_, {});
  TPasos pasos;
  TqvListaModulos* lista = qvListaModulosGlobal();
  TdmSolicitudes* solicitudes = lista ? lista->ModuloSolicitudes() : nullptr;
  if (solicitudes) {
    // Transactions may be nested (Preparar's and GuardarRegistros'), so every level is cancelled.
    pasos.Correr([&] {
      while (solicitudes->ndbFormalia.InTransaction()) solicitudes->CancelarTransaccion();
    });
    pasos.Correr([&] { solicitudes->ndbFormalia.Close(); });
  }
  pasos.Correr([&] { dmCliente->EliminarEsquema(nombre); });
  pasos.Terminar();
}

void TfrmAsistenteNuevaPresentacionUA::btnAgregarCarrerasGradoClick() {
  TfrmCarrerasGradoAgregarModificar::Agregar(Lista());
}

void TfrmAsistenteNuevaPresentacionUA::btnModificarCarrerasGradoClick() {
  TfrmCarrerasGradoAgregarModificar::Modificar(Lista());
}

// An empty list, or any answer other than yes, leaves the programmes untouched; otherwise the
// grid's current row is deleted.
void TfrmAsistenteNuevaPresentacionUA::btnEliminarCarrerasGradoClick() {
  TnxMemQuery& carreras = qvEstructuraGobierno(Lista()).DataSet(QStringLiteral("nxqCarreras"));
  if (carreras.IsEmpty()) return;
  if (qv::qvMensaje(QStringLiteral("¿Está seguro que desea eliminar el registro seleccionado?"),
                    qv::mtConfirmacion) == qv::IDYES)
    carreras.Delete();
}

void TfrmAsistenteNuevaPresentacionUA::btnAyuda4Click() {
  if (frmPrincipal) frmPrincipal->msgPuntos->Mostrar(btnAyuda4, kAyudaAnio);
}

// ---- opening again after a lost link

std::vector<TDBControl*> TfrmAsistenteNuevaPresentacionUA::ControlesDatos() const {
  return {edtDenominacion, chkIdentificacionCIC, edtAnioPresentacion};
}

// An unprepared run has nothing to keep, so it gets no resume action. Otherwise the entries are
// collected, and resuming calls the main window's new-unit command when there is a main window.
std::function<void()> TfrmAsistenteNuevaPresentacionUA::Reanudacion() {
  if (temporal_.isEmpty() || !qvListaModulosGlobal()) return {};
  return TqvEntradasPendientes<TEntradas>::Reanudacion([this] { return Entradas(); },
                                                       [](const TEntradas&) {
                                                         if (frmPrincipal)
                                                           frmPrincipal->NuevaUnidadAcademica();
                                                       });
}

// Values are kept in the order ControlesDatos gives; a control with no field adds a null value so
// that positions still match. Programmes are kept as their rows' values for the fields the
// programme dialog edits.
TfrmAsistenteNuevaPresentacionUA::TEntradas TfrmAsistenteNuevaPresentacionUA::Entradas() const {
  TEntradas entradas{.pagina = currentId(), .identificacion = edtAlias->text()};
  for (TDBControl* control : ControlesDatos()) {
    TField* campo = control->Field();
    // Pending text in a control reaches its field before the field is read.
    if (campo && editando(*campo->DataSet())) campo->DataSet()->UpdateRecord();
    entradas.valores << (campo ? campo->AsVariant() : QVariant());
  }
  entradas.carreras =
      qvFilasGuardadas(qvEstructuraGobierno(Lista()).DataSet(QStringLiteral("nxqCarreras")),
                       TfrmCarrerasGradoAgregarModificar::Campos());
  return entradas;
}

// restart and next replay leaving the welcome page, which prepares a fresh temporary database. If
// preparing failed, temporal_ is empty and nothing is restored.
void TfrmAsistenteNuevaPresentacionUA::Restaurar(const TEntradas& entradas) {
  restart();
  next();
  if (temporal_.isEmpty()) return;
  const std::vector<TDBControl*> controles = ControlesDatos();
  // Values match controls by position; a list shorter than the controls gives the extra ones a
  // null value.
  for (std::size_t i = 0; i < controles.size(); ++i)
    if (TField* campo = controles[i]->Field()) {
      if (!editando(*campo->DataSet())) campo->DataSet()->Edit();
      campo->SetAsVariant(entradas.valores.value(qsizetype(i)));
    }
  edtAlias->setText(entradas.identificacion);
  TnxMemQuery& carreras = qvEstructuraGobierno(Lista()).DataSet(QStringLiteral("nxqCarreras"));
  const QStringList campos = TfrmCarrerasGradoAgregarModificar::Campos();
  // Each kept programme becomes a new posted row, with its values given in Campos order.
  for (const QVariantList& carrera : entradas.carreras) {
    carreras.Append();
    for (qsizetype i = 0; i < campos.size(); ++i)
      carreras.FieldByName(campos[i])->SetAsVariant(carrera.value(i));
    carreras.Post();
  }
  // Leaves the earlier pages through their own checks on the way, so restored entries pass the
  // same validation as typed ones.
  AvanzarHasta(entradas.pagina);
}
