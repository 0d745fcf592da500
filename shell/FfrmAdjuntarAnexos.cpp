/*
 * Lists, views, deletes and adds the PDF annexes of an accreditation request, either for the
 * academic unit (entity 1) or for one programme (its key as the entity). Ejecutar finds the
 * programme through qvCarreraAnexos (0 meaning the unit) and builds the window, whose Vista opens
 * the request module's type and annex queries and, for a programme, narrows the annex query to
 * that entity until the window is destroyed. Adjuntar runs TfrmAdjuntarAnexo, which appends a row
 * to that same annex query, fills it from its controls and a chosen file, and posts or cancels it.
 * The total size of the listed annexes is checked before the file is read and again after the
 * listing is reloaded.
 */
#include "shell/FfrmAdjuntarAnexos.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/qvAplicacion.h"
#include "core/qvCarpetas.h"
#include "core/qvExcepciones.h"
#include "core/qvMensaje.h"
#include "core/qvShell.h"
#include "framework/plxEdificador.h"
#include "framework/plxEstilo.h"
#include "platform/db/DBCtrls.h"
#include "platform/db/DBGrids.h"
#include "session/FdmSolicitudes.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "session/qvModuloDatos.h"
#include "shell/qvDialogoArchivo.h"
#include "shell/qvVentanas.h"
#include "shell/wdEstandarVista.h"

namespace {

// Field names shared by the window and the add dialog.
const QString kAnexo = QStringLiteral("Anexo");
const QString kIdAnexos = QStringLiteral("idAnexos");
const QString kIdTiposAnexos = QStringLiteral("idTiposAnexos");
const QString kOtroTipoAnexo = QStringLiteral("OtroTipoAnexo");
const QString kIdEntidad = QStringLiteral("idEntidad");
const QString kObservaciones = QStringLiteral("Observaciones");

// The academic unit's entity number.
constexpr int kEntidadUA = 1;
// The main topic module's institutional view.
constexpr int kVistaInstitucional = 1;
// Types above this one are "other", named by the user.
constexpr int kUltimoTipo = 999;
// A PDF file's header lies within its first kilobyte.
constexpr qint64 kCabeceraPdf = 1024;

const char* const kMensajeArchivo =
    "No se puede abrir el archivo seleccionado. Compruebe que la ruta exista y que posea permisos "
    "de lectura sobre el mismo y vuelva a intentar la operación.";
const char* const kMensajeNoPdf =
    "El archivo seleccionado no es un anexo válido. Recuerde que el anexo debe ser en formato PDF "
    "de Adobe Acrobat para poder ser ingresado.";
const char* const kMensajeTamanio =
    "No se pudo almacenar el anexo debido a que se ha excedido el tamaño máximo de 10 MB "
    "permitido. Por favor incluya archivos de menor tamaño para continuar. Tenga en cuenta que si "
    "los archivos PDF han sido escaneados, el mismo deberá realizarse mediante un software OCR "
    "para evitar excesos.";

// Shows an information message and ends the step with a silent abort.
[[noreturn]] void rechazar(const char* texto) {
  qv::qvMensaje(QString::fromUtf8(texto), qv::mtInformacion);
  throw qv::EAbort();
}

// Runs a button's action; an exception goes to the program's handler.
void conectar(QPushButton* boton, std::function<void()> accion) {
  // The button is the connection's context, so the connection ends when the button is destroyed.
  QObject::connect(boton, &QPushButton::clicked, boton,
                   [accion = std::move(accion)] { qv::qvProteger(accion); });
}

// The unit and the programme each have their own annex and type queries in the module; the flag
// picks the pair.
TnxMemQuery& anexosDe(TdmSolicitudes& modulo, bool carrera) {
  return *(carrera ? modulo.nxqAnexosCarrera : modulo.nxqAnexosUA);
}

TnxMemQuery& tiposDe(TdmSolicitudes& modulo, bool carrera) {
  return *(carrera ? modulo.nxqTiposAnexosCarrera : modulo.nxqTiposAnexosUA);
}

TDataSource& fuenteDe(TdmSolicitudes& modulo, const TnxMemQuery& consulta) {
  // The source name is "nds" plus the query name after its first three characters, e.g. a query
  // named nxqAnexosUA is shown through ndsAnexosUA.
  return modulo.Fuente(QStringLiteral("nds") + consulta.Name().mid(3));
}

// True only when the file opens and "%PDF-" appears within its first 1024 bytes; a read failure or
// a header further in counts as not PDF.
bool esPdf(const QString& ruta) {
  QFile archivo(ruta);
  return archivo.open(QIODevice::ReadOnly) &&
         archivo.read(kCabeceraPdf).contains(QByteArrayLiteral("%PDF-"));
}

}  // namespace

// Adds up the byte length of the Anexo field over the displayed rows whose DisplayBookmark is set,
// e.g. rows of 3 MB and 4 MB give 7 MB. A closed dataset, or one without an Anexo field, gives 0.
qint64 qvTamanioAnexos(const TDataSet& anexos) {
  const TField* anexo = anexos.Active() ? anexos.FindField(kAnexo) : nullptr;
  if (!anexo) return 0;
  qint64 bytes = 0;
  for (int fila = 0; fila < anexos.DisplayRowCount(); ++fila)
    if (anexos.DisplayBookmark(fila))
      bytes += anexos.FieldValueAt(fila, anexo).toByteArray().size();
  return bytes;
}

// Gives 0 (the unit) when the call module's administrator shows the institutional view, or when
// the government-structure module has no open, non-empty programme query; otherwise it gives the
// current programme row's idCarreras. A missing module or component skips that check.
int qvCarreraAnexos(const TqvListaModulos& lista) {
  if (QObject* convocatoria = lista.ModuloConvocatoria())
    if (auto* administrador = dynamic_cast<plx::TplxAdministrador*>(
            qvComponente(*convocatoria, QStringLiteral("plxAdministrador"))))
      if (administrador->VistaActual() == kVistaInstitucional) return 0;
  QObject* estructura = lista.ModuloEstructuraGobierno();
  auto* carreras =
      estructura ? dynamic_cast<TDataSet*>(qvComponente(*estructura, QStringLiteral("nxqCarreras")))
                 : nullptr;
  if (!carreras || !carreras->Active() || carreras->IsEmpty()) return 0;
  return carreras->FieldByName(QStringLiteral("idCarreras"))->AsInteger();
}

// ---- the window

// The queries of the view, opened for the window's life. In the programme view the annex query
// takes its entity as the parameter :idEntidad from a one-row master, and is given back its own
// text, master and link when the window closes.
class TfrmAdjuntarAnexos::Vista {
 public:
  // The annex query's text, master and master fields are copied before any change, so Restaurar
  // can put them back.
  Vista(TdmSolicitudes& modulo, bool carrera, int entidad)
      : anexos_(anexosDe(modulo, carrera)),
        tipos_(tiposDe(modulo, carrera)),
        texto_(anexos_.SQL),
        maestro_(anexos_.Maestro),
        camposMaestro_(anexos_.MasterFields()) {
    if (carrera) {
      // Closed first because its text and master link change below.
      anexos_.Close();
      entidad_ = std::make_unique<Entidad>(entidad);
      fuente_.SetDataSet(entidad_.get());
      entidad_->Open();
      // The filter goes before the last line that starts with ORDER BY, or at the end when there
      // is none. With five lines and ORDER BY at index 4, the filter takes index 4 and ORDER BY
      // moves to 5. The added line begins with AND, so the text must already have a WHERE clause.
      qsizetype orden = anexos_.SQL.size();
      for (qsizetype i = 0; i < anexos_.SQL.size(); ++i)
        if (anexos_.SQL[i].trimmed().startsWith(QLatin1String("ORDER BY"), Qt::CaseInsensitive))
          orden = i;
      anexos_.SQL.insert(orden, QStringLiteral("  AND (A.idEntidad = :idEntidad)"));
      // The master field idEntidad matches the parameter name, so opening the query takes
      // :idEntidad from the Entidad row.
      anexos_.SetMasterFields(kIdEntidad);
      anexos_.SetMasterSource(&fuente_);
    }
    // A constructor that throws gets no destructor call, so the saved text and link are restored
    // here before the error propagates.
    try {
      tipos_.Open();
      anexos_.Open();
    } catch (...) {
      Restaurar();
      throw;
    }
  }
  ~Vista() { Restaurar(); }
  Vista(const Vista&) = delete;
  Vista& operator=(const Vista&) = delete;

  TnxMemQuery& Anexos() const { return anexos_; }
  TnxMemQuery& Tipos() const { return tipos_; }

 private:
  // The programme's key as the only row of the field idEntidad.
  class Entidad : public TDataSet {
   public:
    explicit Entidad(int clave) : clave_(clave) {}

   protected:
    // Each open defines the single integer field and loads the key as its only row.
    void InternalOpen() override {
      FieldDefs().Clear();
      FieldDefs().Add(kIdEntidad, ftInteger);
      TDataSet::InternalOpen();
      LoadRow({clave_});
    }

   private:
    int clave_;
  };

  // Both queries are closed in either view; only the programme view, which created entidad_, has a
  // text and link to put back, and the link to fuente_ is cut before that source is destroyed.
  void Restaurar() {
    tipos_.Close();
    anexos_.Close();
    if (!entidad_) return;
    anexos_.SetMasterSource(nullptr);
    anexos_.SetMasterFields(camposMaestro_);
    anexos_.SQL = texto_;
    anexos_.Maestro = maestro_;
  }

  TnxMemQuery& anexos_;
  TnxMemQuery& tipos_;
  const QStringList texto_;
  const QString maestro_;
  const QString camposMaestro_;
  std::unique_ptr<Entidad> entidad_;
  // Declared after entidad_, so it is destroyed before the dataset it points to.
  TDataSource fuente_;
};

void TfrmAdjuntarAnexos::Ejecutar(TqvListaModulos& lista) {
  Ejecutar(lista, qvCarreraAnexos(lista));
}

// Without a request module nothing is shown.
void TfrmAdjuntarAnexos::Ejecutar(TqvListaModulos& lista, int carrera) {
  TdmSolicitudes* modulo = lista.ModuloSolicitudes();
  if (!modulo) return;
  TfrmAdjuntarAnexos ventana(*modulo, carrera);
  qvCentrarEnPantalla(ventana);
  qv::qvEjecutarDialogo(ventana);
}

// Each member below is computed from the one before it (e.g. carrera 37 gives entity 37, carrera 0
// gives entity 1), so they must be declared in this order.
TfrmAdjuntarAnexos::TfrmAdjuntarAnexos(TdmSolicitudes& modulo, int carrera)
    : QDialog(nullptr, Qt::Dialog),
      modulo_(modulo),
      carrera_(carrera != 0),
      entidad_(carrera_ ? carrera : kEntidadUA),
      vista_(std::make_unique<Vista>(modulo, carrera_, entidad_)),
      anexos_(vista_->Anexos()) {
  setWindowTitle(QStringLiteral("Adjuntar anexos electrónicos"));
  qvFondoBlanco(*this);
  wdVistaTitulo1 = new TwdVistaTitulo(this);
  wdVistaTitulo1->SetTitulo(
      carrera_ ? QStringLiteral("Anexos electrónicos de la presentación por carrera")
               : QStringLiteral("Anexos electrónicos de la presentación por unidad académica"));
  lblDescripcion = new QLabel(
      QStringLiteral("Desde esta opción podrán adjuntarse anexos electrónicos a la solicitud de "
                     "acreditación.\nLa lista de abajo muestra los anexos que ya han sido "
                     "adjuntados exitosamente."),
      this);
  lblDescripcion->setWordWrap(true);

  grdAnexos = new TDBGrid(this);
  grdAnexos->SetColumns(
      {{.FieldName = QStringLiteral("TipoAnexo"), .Title = QStringLiteral("Anexo")},
       {.FieldName = QStringLiteral("Descripcion"), .Title = QStringLiteral("Descripción")}});
  grdAnexos->SetDataSource(&fuenteDe(modulo_, anexos_));
  grdAnexos->SetReadOnly(true);
  grdAnexos->SetRowSelect(true);
  grdAnexos->SetHorizontalLines(plx::plxColor(14215660));
  // Sorted ascending by the annex type column.
  grdAnexos->Model()->sort(0, Qt::AscendingOrder);

  lblNota = new QLabel(
      QStringLiteral("Nota:  El Anexo 4 de la carrera no deberá adjuntarse en el caso de tratarse "
                     "de un Proyecto de Carrera y el Anexo 5 deberá adjuntarse únicamente en el "
                     "caso de tratarse de una carrera con modalidad a distancia."),
      this);
  lblNota->setWordWrap(true);

  btnAdjuntar = new QPushButton(QStringLiteral("Adjuntar"), this);
  btnVer = new QPushButton(QStringLiteral("Ver"), this);
  btnEliminar = new QPushButton(QStringLiteral("Eliminar"), this);
  btnCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
  for (QPushButton* b : {btnAdjuntar, btnVer, btnEliminar}) b->setAutoDefault(false);
  btnCerrar->setDefault(true);
  conectar(btnAdjuntar, [this] { Adjuntar(); });
  conectar(btnVer, [this] { Ver(); });
  conectar(btnEliminar, [this] { Eliminar(); });
  // Cerrar only closes; Ejecutar uses no result.
  connect(btnCerrar, &QPushButton::clicked, this, &QDialog::reject);

  auto* botones = new QVBoxLayout;
  botones->addWidget(btnAdjuntar);
  botones->addWidget(btnVer);
  botones->addWidget(btnEliminar);
  botones->addStretch(1);
  auto* lista = new QHBoxLayout;
  lista->addWidget(grdAnexos, 1);
  lista->addLayout(botones);
  auto* pie = new QHBoxLayout;
  pie->addStretch(1);
  pie->addWidget(btnCerrar);
  auto* cuerpo = new QVBoxLayout;
  cuerpo->setContentsMargins(8, 8, 8, 8);
  cuerpo->addWidget(lblDescripcion);
  cuerpo->addLayout(lista, 1);
  cuerpo->addWidget(lblNota);
  cuerpo->addLayout(pie);
  auto* todo = new QVBoxLayout(this);
  todo->setContentsMargins(0, 0, 0, 0);
  todo->addWidget(wdVistaTitulo1);
  todo->addLayout(cuerpo, 1);
  resize(496, 353);
}

// The grid is a child widget, so it outlives the vista_ member, which closes and restores the
// query during destruction; it is detached first.
TfrmAdjuntarAnexos::~TfrmAdjuntarAnexos() {
  grdAnexos->SetDataSource(nullptr);
}

void TfrmAdjuntarAnexos::Adjuntar() {
  // Nothing more is done when the add dialog is cancelled.
  if (!TfrmAdjuntarAnexo::Agregar(modulo_, carrera_, entidad_)) return;
  // Another user may have added annexes meanwhile: the check counts what the server holds.
  const QVariant nuevo = anexos_.FieldByName(kIdAnexos)->AsVariant();
  anexos_.Reabrir();
  const bool encontrado = anexos_.Locate(kIdAnexos, nuevo);
  // Within the limit the new annex stays; over it, the message shows, the new row is deleted if
  // the reload still lists it, and the abort ends the action.
  if (qvTamanioAnexos(anexos_) <= kMaximoAnexos) return;
  qv::qvMensaje(QString::fromUtf8(kMensajeTamanio), qv::mtInformacion);
  if (encontrado) anexos_.Delete();
  throw qv::EAbort();
}

void TfrmAdjuntarAnexos::Ver() {
  if (anexos_.IsEmpty()) return;
  // The same path in the temporary folder is used on each view, so each view overwrites the last.
  // QSaveFile writes aside and replaces the file only on commit, so a failed write leaves no
  // partial file there.
  const QString ruta = qv::qvCarpetaTemporales() + QStringLiteral("Temp.pdf");
  const QByteArray contenido = anexos_.FieldByName(kAnexo)->AsVariant().toByteArray();
  QSaveFile archivo(ruta);
  if (!qv::qvCrearCarpetaPrivada(qv::qvCarpetaTemporales()) ||
      !archivo.open(QIODevice::WriteOnly) || archivo.write(contenido) != contenido.size() ||
      !archivo.commit())
    rechazar(
        "No se pudo obtener el archivo para su visualización. Asegúrese de tener permisos de "
        "escritura y que el disco no esté lleno y vuelva a intentar la operación.");
  // The file is handed to the desktop's default application for the file's type.
  if (!qv::qvAbrirDocumento(QUrl::fromLocalFile(ruta)))
    rechazar(
        "No se pudo visualizar el archivo. Asegúrese de tener instalado un lector de archivos PDF "
        "de Adobe Acrobat y permisos de lectura y vuelva a intentar la operación.");
}

void TfrmAdjuntarAnexos::Eliminar() {
  // With an empty list there is nothing to delete; otherwise the grid's current row is deleted
  // after confirmation.
  if (anexos_.IsEmpty()) return;
  const QString pregunta =
      carrera_
          ? QStringLiteral("¿Está seguro que desea eliminar el anexo por carrera seleccionado?")
          : QStringLiteral(
                "¿Está seguro que desea eliminar el anexo por unidad académica seleccionado?");
  if (qv::qvMensaje(pregunta, qv::mtConfirmacion) != qv::IDYES) return;
  anexos_.Delete();
}

// ---- the add dialog

bool TfrmAdjuntarAnexo::Agregar(TdmSolicitudes& modulo, bool carrera, int entidad) {
  TfrmAdjuntarAnexo dialogo(modulo, carrera, entidad);
  qvCentrarEnPantalla(dialogo);
  // True only when Aceptar posted the new row.
  return qv::qvEjecutarDialogo(dialogo) == QDialog::Accepted;
}

TfrmAdjuntarAnexo::TfrmAdjuntarAnexo(TdmSolicitudes& modulo, bool carrera, int entidad)
    : QDialog(nullptr, Qt::Dialog), anexos_(anexosDe(modulo, carrera)) {
  setWindowTitle(QStringLiteral("Adjuntar nuevo anexo"));
  qvFondoBlanco(*this);
  TDataSource& fuente = fuenteDe(modulo, anexos_);

  lblTiposAnexos = new QLabel(QStringLiteral("Tipo de anexo:"), this);
  cmbTiposAnexos = new TDBLookupComboBox(this);
  cmbTiposAnexos->SetListSource(&fuenteDe(modulo, tiposDe(modulo, carrera)));
  cmbTiposAnexos->SetKeyField(kIdTiposAnexos);
  cmbTiposAnexos->SetListField(QStringLiteral("TipoAnexo"));
  cmbTiposAnexos->setMaxVisibleItems(16);
  lblOtroTipoAnexo = new QLabel(QStringLiteral("Otro (especificar):"), this);
  edtOtroTipoAnexo = new TDBEdit(this);
  lblAnexo = new QLabel(QStringLiteral("Archivo:"), this);
  edtAnexo = new TDBButtonEdit(this);
  edtAnexo->setReadOnly(true);
  edtAnexo->OnButtonClick = [this](TDBButtonEdit*) { qv::qvProteger([this] { Seleccionar(); }); };
  lblObservaciones = new QLabel(QStringLiteral("Observaciones:"), this);
  edtObservaciones = new TDBMemo(this);
  btnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
  btnAceptar->setDefault(true);
  btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  btnCancelar->setAutoDefault(false);
  connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmbTiposAnexos, &QComboBox::activated, this,
          [this] { qv::qvProteger([this] { ActualizarOtro(); }); });

  auto* campos = new QGridLayout;
  campos->addWidget(lblTiposAnexos, 0, 0);
  campos->addWidget(cmbTiposAnexos, 0, 1);
  campos->addWidget(lblOtroTipoAnexo, 1, 0);
  campos->addWidget(edtOtroTipoAnexo, 1, 1);
  campos->addWidget(lblAnexo, 2, 0);
  campos->addWidget(edtAnexo, 2, 1);
  campos->addWidget(lblObservaciones, 3, 0, Qt::AlignTop);
  campos->addWidget(edtObservaciones, 3, 1);
  campos->setRowStretch(3, 1);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(btnAceptar);
  botones->addWidget(btnCancelar);
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(campos, 1);
  todo->addLayout(botones);
  resize(466, 268);

  // The row is appended and its entity set before the controls are bound, so they edit this new
  // row. The "other" field starts disabled until a type above 999 is chosen.
  anexos_.Append();
  anexos_.FieldByName(kIdEntidad)->SetAsInteger(entidad);
  cmbTiposAnexos->SetDataSource(&fuente);
  cmbTiposAnexos->SetDataField(kIdTiposAnexos);
  edtOtroTipoAnexo->SetDataSource(&fuente);
  edtOtroTipoAnexo->SetDataField(kOtroTipoAnexo);
  edtObservaciones->SetDataSource(&fuente);
  edtObservaciones->SetDataField(kObservaciones);
  lblOtroTipoAnexo->setEnabled(false);
  edtOtroTipoAnexo->setEnabled(false);
}

TfrmAdjuntarAnexo::~TfrmAdjuntarAnexo() {
  for (TDBControl* control :
       std::initializer_list<TDBControl*>{cmbTiposAnexos, edtOtroTipoAnexo, edtObservaciones})
    control->SetDataSource(nullptr);
  // An unposted row is cancelled, so any way of closing leaves no pending insert in the shared
  // query.
  if (anexos_.State() == dsInsert) anexos_.Cancel();
}

void TfrmAdjuntarAnexo::ActualizarOtro() {
  const TField* tipo = anexos_.FieldByName(kIdTiposAnexos);
  // A key of 1000 enables the "other" field and 999 disables it. On leaving "other", the typed
  // text is cleared from both the control and the field, so a stale name is not saved.
  const bool otro = !tipo->IsNull() && tipo->AsInteger() > kUltimoTipo;
  if (!otro && edtOtroTipoAnexo->isEnabled()) {
    edtOtroTipoAnexo->DataLink().Reset();
    anexos_.FieldByName(kOtroTipoAnexo)->Clear();
  }
  lblOtroTipoAnexo->setEnabled(otro);
  edtOtroTipoAnexo->setEnabled(otro);
}

void TfrmAdjuntarAnexo::Seleccionar() {
  QFileDialog dlgSeleccionar(this, QStringLiteral("Seleccionar anexo"), QString(),
                             QStringLiteral("Archivos PDF (*.pdf)"));
  dlgSeleccionar.setAcceptMode(QFileDialog::AcceptOpen);
  dlgSeleccionar.setFileMode(QFileDialog::ExistingFile);
  dlgSeleccionar.setDefaultSuffix(QStringLiteral("pdf"));
  // Cancelling the file dialog leaves the row unchanged.
  if (qvEjecutarDialogoArchivo(dlgSeleccionar) != QDialog::Accepted ||
      dlgSeleccionar.selectedFiles().isEmpty())
    return;
  const QFileInfo elegido(dlgSeleccionar.selectedFiles().constFirst());
  if (!elegido.exists() || !elegido.isFile() || !elegido.isReadable()) rechazar(kMensajeArchivo);
  if (elegido.suffix().toLower() != QLatin1String("pdf")) rechazar(kMensajeNoPdf);
  // The limit is checked before the file is read.
  if (qvTamanioAnexos(anexos_) + elegido.size() > kMaximoAnexos) rechazar(kMensajeTamanio);
  if (!esPdf(elegido.filePath())) rechazar(kMensajeNoPdf);
  QFile archivo(elegido.filePath());
  if (!archivo.open(QIODevice::ReadOnly)) rechazar(kMensajeArchivo);
  // A file that changes while it is read is not taken.
  const QByteArray contenido = archivo.read(elegido.size() + 1);
  if (archivo.error() != QFileDevice::NoError || contenido.size() != elegido.size())
    rechazar(kMensajeArchivo);
  anexos_.FieldByName(kAnexo)->SetAsVariant(contenido);
  // The extension is always stored as PDF, since only PDF files pass the checks above.
  anexos_.FieldByName(QStringLiteral("Extension"))->SetAsString(QStringLiteral("PDF"));
  edtAnexo->setText(elegido.fileName());
}

bool TfrmAdjuntarAnexo::HayCambios() {
  // Pending edits in the controls are moved into the row before it is inspected. A type, a file,
  // "other" text or observations each count as a change.
  anexos_.UpdateRecord();
  const auto lleno = [this](const QString& campo) {
    return !anexos_.FieldByName(campo)->AsString().isEmpty();
  };
  return !anexos_.FieldByName(kIdTiposAnexos)->IsNull() || !anexos_.FieldByName(kAnexo)->IsNull() ||
         lleno(kOtroTipoAnexo) || lleno(kObservaciones);
}

void TfrmAdjuntarAnexo::accept() {
  qv::qvProteger([this] {
    anexos_.UpdateRecord();
    // Checked in order: type, "other" text (only while that field is enabled), file. The first one
    // missing shows its message, and the dialog stays open.
    if (anexos_.FieldByName(kIdTiposAnexos)->IsNull())
      rechazar("Debe seleccionar el tipo de anexo para poder aceptar los cambios.");
    if (edtOtroTipoAnexo->isEnabled() &&
        anexos_.FieldByName(kOtroTipoAnexo)->AsString().trimmed().isEmpty())
      rechazar("Debe especificar el tipo de anexo para poder aceptar los cambios.");
    if (anexos_.FieldByName(kAnexo)->IsNull())
      rechazar("Debe especificar un archivo para poder aceptar los cambios.");
    // Posted before closing, so a failed post is handled by qvProteger and the dialog stays open
    // with its data.
    anexos_.Post();
    QDialog::accept();
  });
}

void TfrmAdjuntarAnexo::reject() {
  qv::qvProteger([this] {
    // Confirmation is asked only while the row is still being inserted and something was filled
    // in; any answer but Yes keeps the dialog open.
    if (anexos_.State() == dsInsert && HayCambios() &&
        qv::qvMensaje(QStringLiteral("¿Está seguro que desea cancelar los cambios?"),
                      qv::mtConfirmacion) != qv::IDYES)
      return;
    if (anexos_.State() == dsInsert) anexos_.Cancel();
    QDialog::reject();
  });
}
