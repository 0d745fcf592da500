/*
 * Runs a wizard that turns one academic unit's presentation into a file on a folder the user
 * picks. Leaving the unit page builds the list of presentation modules, or moves the existing list
 * to the chosen schema, and starts transactions on the client and requests modules. The programmes
 * page marks which completed programmes go in, and leaving it posts the marks and accepts the
 * requests transaction. Generating first checks the required information of the unit and of each
 * marked programme through the plx administrator. If that information is incomplete, the
 * presentation opens with its gaps or the wizard closes; otherwise the schema is optimized, both
 * transactions accepted, the schema compacted and copied. `lista_` is the state every step shares:
 * it exists from leaving page 1 until a failure, `Cerrar` or destruction frees it.
 */
#include "shell/FfrmAsistenteGenerarDiscosCarga.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryFile>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/qvAplicacion.h"
#include "core/qvArchivos.h"
#include "core/qvFunciones.h"
#include "core/qvMensaje.h"
#include "framework/plxEdificador.h"
#include "framework/plxEstilo.h"
#include "platform/db/DBGrids.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "session/qvModuloDatos.h"
#include "shell/FfrmLlenadoIncompleto.h"
#include "shell/FfrmPrincipal.h"

namespace {

// Used only as the wizard window's background, converted by plx::plxColor.
constexpr int kColor = 14215660;  // 0x00BBGGRR

// Base text of the check step: each check appends a part in parentheses and sets it back to this
// text when done.
const QString kVerificando = QStringLiteral("Verificando información requerida...");

// Lets queued events run, so label and bar changes show during the long synchronous steps.
void procesar() {
  QCoreApplication::processEvents();
}

// The step in progress is shown in bold and set back to normal when it finishes.
void negrita(QLabel* etiqueta, bool activa) {
  QFont fuente = etiqueta->font();
  fuente.setBold(activa);
  etiqueta->setFont(fuente);
}

// "none" / "one" / "%d many", as the status strips count.
QString contar(int n, const char* ninguno, const char* uno, const char* varios) {
  // Zero and one take fixed texts; any other count fills %1, e.g. 3 with "%1 carreras
  // encontradas." gives "3 carreras encontradas.".
  if (n == 0) return QString::fromUtf8(ninguno);
  if (n == 1) return QString::fromUtf8(uno);
  return QString::fromUtf8(varios).arg(n);
}

// A folder the user can write into, tried with a file of its own (the rights alone do not tell,
// for instance on a file system that takes no new files).
bool carpetaEscribible(const QString& carpeta) {
  // An empty path or a non-folder fails before any file is tried; the test file is opened, then
  // removed when it leaves scope.
  if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir()) return false;
  QTemporaryFile prueba(carpeta + QStringLiteral("/XXXXXX.tmp"));
  return prueba.open();
}

// Turns a module object into its data module; a null object or one of another type raises
// EqvDeclaracion naming the module, so callers always get a reference.
TqvModuloDatos& modulo(QObject* m, const char* nombre) {
  auto* datos = dynamic_cast<TqvModuloDatos*>(m);
  if (!datos)
    throw EqvDeclaracion(QStringLiteral("No se encontró el módulo ") + QLatin1String(nombre) + '.');
  return *datos;
}

// The "Presentar" cell: two radio buttons, "No" and "Sí"; a click on one stores it and posts the
// record at once.
class DelegadoPresentar : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Draws the item background with its text and check box suppressed, then the two radio buttons,
  // with "Sí" on only when the check state is Qt::Checked.
  void paint(QPainter* pintor, const QStyleOptionViewItem& opcion,
             const QModelIndex& indice) const override {
    QStyleOptionViewItem fondo = opcion;
    initStyleOption(&fondo, indice);
    fondo.text.clear();
    fondo.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    QStyle* estilo = fondo.widget ? fondo.widget->style() : QApplication::style();
    estilo->drawControl(QStyle::CE_ItemViewItem, &fondo, pintor, fondo.widget);
    const bool si = indice.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    for (const bool valor : {false, true}) {
      QStyleOptionButton boton;
      boton.rect = Mitad(opcion.rect, valor);
      boton.text = valor ? QStringLiteral("Sí") : QStringLiteral("No");
      boton.state = QStyle::State_Enabled | (valor == si ? QStyle::State_On : QStyle::State_Off);
      estilo->drawControl(QStyle::CE_RadioButton, &boton, pintor, fondo.widget);
    }
  }

  // Handles only a mouse release inside the cell. A release in the right half stores "Sí"; any
  // other point in the cell stores "No". It returns true so the view does nothing more with the
  // click.
  bool editorEvent(QEvent* evento, QAbstractItemModel* modelo, const QStyleOptionViewItem& opcion,
                   const QModelIndex& indice) override {
    if (evento->type() != QEvent::MouseButtonRelease) return false;
    const auto* raton = static_cast<QMouseEvent*>(evento);
    if (!opcion.rect.contains(raton->position().toPoint())) return false;
    const bool si = Mitad(opcion.rect, true).contains(raton->position().toPoint());
    auto* datos = static_cast<TDataSetModel*>(modelo);
    qv::qvProteger([&] {
      // A row the model cannot move to changes nothing.
      if (!datos->MoveToRow(indice.row())) return;
      TDataSet& d = *datos->DataSource()->DataSet();
      TField& campo = *datos->ColumnField(indice.column());
      // A click on the value already stored writes and posts nothing; a null field always takes
      // the click.
      if (!campo.IsNull() && campo.AsBoolean() == si) return;
      // A record still in browse state is put into edit before the field is set; one already in
      // edit or insert is posted as it is.
      if (d.State() == dsBrowse) d.Edit();
      campo.SetAsBoolean(si);
      d.Post();
    });
    return true;
  }

  // The half of the cell that holds a choice: "No" on the left, "Sí" on the right.
  static QRect Mitad(const QRect& celda, bool si) {
    const int ancho = celda.width() / 2;
    return si ? QRect(celda.left() + ancho, celda.top(), celda.width() - ancho, celda.height())
              : QRect(celda.left() + 4, celda.top(), ancho - 4, celda.height());
  }
};

// Word-wrapped label, bold on request.
QLabel* etiqueta(const QString& texto, QWidget* padre, bool enNegrita = false) {
  auto* l = new QLabel(texto, padre);
  l->setWordWrap(true);
  if (enNegrita) negrita(l, true);
  return l;
}

// A page of a list: the grid, read-only, sorted by its headers, over the status strip.
void disponerLista(QWidget& pagina, TDBGrid& grilla, TqvFranjaEstado& franja) {
  grilla.SetReadOnly(true);
  grilla.SetHorizontalLines(Qt::lightGray);
  grilla.SetSorting(true);
  auto* d = new QVBoxLayout(&pagina);
  d->addWidget(&grilla, 1);
  d->addWidget(&franja);
}

}  // namespace

// Builds the five pages in order. The step labels and bars stay hidden until a generation starts.
// Both page buttons run their handlers inside qvProteger.
TfrmGenDiscosCarga::TfrmGenDiscosCarga(QWidget* padre)
    : TqvAsistente({}, padre),
      ndsListadoUAs(new TDataSource(this)),
      grdPresentaciones(new TDBGrid),
      pnlProgreso2(new TqvFranjaEstado),
      grdCarreras(new TDBGrid),
      pnlProgresoCarrera(new TqvFranjaEstado),
      grpDestino(new QGroupBox(
          QStringLiteral(" Seleccione la carpeta de destino y haga clic en Generar disco "))),
      edtDestino(new QLineEdit),
      btnCarpeta(new QToolButton),
      btnGenerar(new QPushButton(QStringLiteral("&Generar disco"))),
      lblVerificar(new QLabel(kVerificando)),
      lblVerificarDetalle(new QLabel),
      lblOptimizar(new QLabel(QStringLiteral("Optimizando tablas..."))),
      lblComprimir(new QLabel(QStringLiteral("Generando archivo de presentación..."))),
      lblCopiar(new QLabel(QStringLiteral("Copiando al destino (%s)..."))),
      prgVerificar(new QProgressBar),
      prgOptimizar(new QProgressBar),
      prgComprimir(new QProgressBar),
      prgCopiar(new QProgressBar) {
  setWindowTitle(QStringLiteral("Asistente para la generación de discos"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(601, 415);
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, plx::plxColor(kColor));
  setPalette(paleta);
  // After the disc is generated the user cannot go back to the steps that opened and accepted its
  // transactions.
  setOption(QWizard::DisabledBackButtonOnLastPage);
  ndsListadoUAs->SetName(QStringLiteral("ndsListadoUAs"));

  TqvPagina* bienvenida = AgregarPagina(PaginaBienvenida);
  {
    auto* titulo = etiqueta(QStringLiteral("Asistente para generar discos"), bienvenida);
    QFont fuente(QStringLiteral("Times New Roman"));
    fuente.setPixelSize(21);
    fuente.setBold(true);
    fuente.setItalic(true);
    titulo->setFont(fuente);
    auto* d = new QVBoxLayout(bienvenida);
    d->addWidget(titulo);
    d->addWidget(etiqueta(
        QStringLiteral("Bienvenido al asistente para la generación de discos.\nEste asistente lo "
                       "guiará paso a paso para generar el archivo necesario para presentar su "
                       "solicitud."),
        bienvenida));
    d->addWidget(etiqueta(
        QStringLiteral("Nota: Es altamente recomendado detener cualquier aplicación que pueda "
                       "estar realizando un trabajo activo sobre alguna unidad de disco.\n\n"
                       "Además se recomienda esperar a que otros usuarios se desconecten para "
                       "tener acceso exclusivo a la presentación."),
        bienvenida, true));
    d->addStretch(1);
    d->addWidget(
        etiqueta(QStringLiteral("Para continuar, haga clic en Siguiente."), bienvenida, true));
  }
  FijarBotones(PaginaBienvenida, {NextButton, CancelButton});

  TqvPagina* unidad =
      AgregarPagina(Pagina1, QStringLiteral("Unidad Académica"),
                    QStringLiteral("Seleccione la Unidad Académica que será generada."));
  {
    grdPresentaciones->SetRowSelect(true);
    disponerLista(*unidad, *grdPresentaciones, *pnlProgreso2);
  }

  TqvPagina* carreras = AgregarPagina(
      PaginaCarreras, QStringLiteral("Carreras a presentar"),
      QStringLiteral("Seleccione para cada carrera si desea presentarla en la solicitud que será "
                     "guardada en el disco."));
  {
    // Column 0 is "Presentada" once SalirUnidadAcademica sets the columns, so the delegate draws
    // the mark.
    grdCarreras->View()->setItemDelegateForColumn(0, new DelegadoPresentar(grdCarreras));
    disponerLista(*carreras, *grdCarreras, *pnlProgresoCarrera);
  }

  TqvPagina* generar = AgregarPagina(
      Pagina2, QStringLiteral("Generar disco"),
      QStringLiteral("El asistente ha reunido toda la información necesaria y ya está listo para "
                     "iniciar la generación del disco. Por favor no inicie otras aplicaciones "
                     "hasta que la copia haya finalizado."));
  // The generate page counts as complete only after btnGenerarClick sets generado_ and emits
  // completeChanged.
  generar->Completa = [this] { return generado_; };
  {
    btnCarpeta->setText(QStringLiteral("..."));
    btnCarpeta->setToolTip(QStringLiteral("Seleccionar ubicación de destino"));
    auto* destino = new QHBoxLayout(grpDestino);
    destino->addWidget(edtDestino, 1);
    destino->addWidget(btnCarpeta);
    destino->addWidget(btnGenerar);
    QPalette detalle = lblVerificarDetalle->palette();
    detalle.setColor(QPalette::WindowText, plx::plxColor(11886637));
    lblVerificarDetalle->setPalette(detalle);
    auto* pasos = new QGridLayout;
    int fila = 0;
    // Each step gets a title row and a bar row; the check step also gets a detail row under its
    // title, so rows 0–2 are the check, 3–4 optimize, 5–6 compress and 7–8 copy.
    for (const auto& [l, p] : {std::pair{lblVerificar, prgVerificar},
                               {lblOptimizar, prgOptimizar},
                               {lblComprimir, prgComprimir},
                               {lblCopiar, prgCopiar}}) {
      pasos->addWidget(l, fila++, 0);
      if (l == lblVerificar) pasos->addWidget(lblVerificarDetalle, fila++, 0);
      pasos->addWidget(p, fila++, 0);
      l->hide();
      p->hide();
    }
    // The loop hides only the title and bar of each step, so the detail row is hidden separately.
    lblVerificarDetalle->hide();
    auto* d = new QVBoxLayout(generar);
    d->addWidget(grpDestino);
    d->addLayout(pasos);
    d->addStretch(1);
  }

  TqvPagina* fin =
      AgregarPagina(PaginaFinalizar, QStringLiteral("Gracias por utilizar el asistente!"),
                    QStringLiteral("Gracias por utilizar el asistente para generar discos."));
  (new QVBoxLayout(fin))
      ->addWidget(
          etiqueta(QStringLiteral("Para salir del asistente, haga clic en Finalizar."), fin));
  FijarBotones(PaginaFinalizar, {BackButton, FinishButton});

  connect(btnCarpeta, &QToolButton::clicked, this,
          [this] { qv::qvProteger([this] { edtDestinoButtonClick(); }); });
  connect(btnGenerar, &QPushButton::clicked, this,
          [this] { qv::qvProteger([this] { btnGenerarClick(); }); });
}

// Frees the presentation modules if a unit was ever chosen.
TfrmGenDiscosCarga::~TfrmGenDiscosCarga() {
  LiberarLista();
}

// Binds the unit grid to the client's list of academic units, sorted by identification. It returns
// true when the dialog ends Accepted, which Fracaso also asks for when it opens the presentation
// with its gaps.
bool TfrmGenDiscosCarga::Ejecutar() {
  TfrmGenDiscosCarga asistente(qApp->activeWindow());
  asistente.setWindowTitle(QStringLiteral("Asistente para la generación de discos"));
  asistente.Cerrando = false;
  asistente.ndsListadoUAs->SetDataSet(dmCliente->nxqListadoUAs);
  asistente.grdPresentaciones->SetDataSource(asistente.ndsListadoUAs);
  asistente.grdPresentaciones->SetColumns(
      {{QStringLiteral("cNombreEsquema"), QStringLiteral("Identificación")},
       {QStringLiteral("UnidadAcademica"), QStringLiteral("Unidad Académica")}});
  asistente.grdPresentaciones->Model()->sort(0);
  return qv::qvEjecutarDialogo(asistente) == QDialog::Accepted;
}

QString TfrmGenDiscosCarga::ArchivoPresentacion(const QString& carpeta) {
  // The copy target is "Presentación." plus the presentation extension, inside the chosen folder.
  return carpeta + QStringLiteral("/Presentación.") + qv::qvExtensionPresentacion();
}

QString TfrmGenDiscosCarga::EsquemaElegido() const {
  // Reads the schema of the unit list's current record, trimmed, so it follows the row selected on
  // page 1.
  return dmCliente->nxqListadoUAs->FieldByName(QStringLiteral("Esquema"))->AsString().trimmed();
}

// This accessor and the two after it dereference lista_, so they hold only once a unit page has
// been left.
TdmSolicitudes& TfrmGenDiscosCarga::Solicitudes() const {
  return *lista_->ModuloSolicitudes();
}

TnxMemQuery& TfrmGenDiscosCarga::Carreras() const {
  return modulo(lista_->ModuloEstructuraGobierno(), "dmEstructuraGobierno")
      .DataSet(QStringLiteral("nxqCarreras"));
}

plx::TplxAdministrador& TfrmGenDiscosCarga::Administrador() const {
  // Looked up by component name on the convocation module; a missing module or component raises
  // EqvDeclaracion.
  QObject* convocatoria = lista_->ModuloConvocatoria();
  auto* administrador = convocatoria ? dynamic_cast<plx::TplxAdministrador*>(qvComponente(
                                           *convocatoria, QStringLiteral("plxAdministrador")))
                                     : nullptr;
  if (!administrador)
    throw EqvDeclaracion(QStringLiteral("No se encontró el administrador de dmConvocatoria."));
  return *administrador;
}

void TfrmGenDiscosCarga::Entrar(int id) {
  // The counts are read again each time the page is entered.
  if (id == Pagina1) {
    pnlProgreso2->SetTexto(
        contar(dmCliente->nxqListadoUAs->RecordCount(), "No se encontraron unidades académicas.",
               "1 unidad académica encontrada.", "%1 unidades académicas encontradas."));
  } else if (id == PaginaCarreras) {
    pnlProgresoCarrera->SetTexto(contar(Carreras().RecordCount(), "No se encontraron carreras.",
                                        "1 carrera encontrada.", "%1 carreras encontradas."));
  }
}

bool TfrmGenDiscosCarga::Siguiente(int id) {
  // Leaving the unit page can be refused, which keeps the user on it; leaving the programmes page
  // never is.
  if (id == Pagina1) return SalirUnidadAcademica();
  if (id == PaginaCarreras) SalirCarreras();
  return true;
}

int TfrmGenDiscosCarga::nextId() const {
  // Skips the programmes page when the chosen unit has no completed programme.
  if (currentId() == Pagina1 && sinCarreras_) return Pagina2;
  return QWizard::nextId();
}

bool TfrmGenDiscosCarga::SalirUnidadAcademica() {
  const QString esquema = EsquemaElegido();
  // Only the first selection builds modules; later ones move the existing modules to the new
  // schema.
  if (!lista_) {
    // The wizard keeps a list only once all of its modules exist.
    auto lista = std::make_unique<TqvListaModulos>();
    // On failure the partly built modules are freed and the error propagates, leaving lista_ null
    // so that the next try builds again.
    try {
      lista->CrearModulosPresentacion(esquema);
    } catch (...) {
      lista->LiberarModulos();
      throw;
    }
    lista_ = std::move(lista);
    // The new requests module's database is closed and reopened before its transaction starts.
    Solicitudes().ndbFormalia.Close();
    Solicitudes().ndbFormalia.Open();
  } else {
    ConectarPresentacion(esquema);
  }
  // Both transactions start here; Generar accepts them and Cerrar cancels them.
  dmCliente->IniciarTransaccion();
  Solicitudes().IniciarTransaccion();
  TqvModuloDatos& gobierno = modulo(lista_->ModuloEstructuraGobierno(), "dmEstructuraGobierno");
  TDataSource& fuente = gobierno.Fuente(QStringLiteral("ndsCarreras"));
  fuente.AutoEdit = true;
  TnxMemQuery& carreras = Carreras();
  // Only completed programmes are listed and can be marked.
  carreras.SetFilter(QStringLiteral("Completada = True"));
  carreras.SetFiltered(true);
  // Marking a programme runs none of the module's post handlers.
  carreras.BeforePost = {};
  carreras.AfterPost = {};
  // Read by nextId. When there are no completed programmes and the user answers no, false keeps
  // the unit page.
  sinCarreras_ = carreras.IsEmpty();
  if (sinCarreras_ &&
      qv::qvMensaje(QStringLiteral("La presentación seleccionada no tiene carreras completadas. "
                                   "¿Desea continuar?"),
                    qv::mtConfirmacion) != qv::IDYES)
    return false;
  grdCarreras->SetDataSource(&fuente);
  // "Presentada" goes first so that the delegate draws it; the list is sorted by programme name,
  // column 1.
  grdCarreras->SetColumns({{QStringLiteral("Presentada"), QStringLiteral("Presentar"), 100},
                           {QStringLiteral("Carrera"), QStringLiteral("Carrera")},
                           {QStringLiteral("AnioInicio"), QStringLiteral("Año de inicio")}});
  grdCarreras->Model()->sort(1);
  return true;
}

// Another presentation on the same list: every data set that was open on the former one is
// closed before the database moves and read again after, so that none shows or posts the former
// presentation's rows.
void TfrmGenDiscosCarga::ConectarPresentacion(const QString& esquema) {
  // Every open data set among the modules' children is collected first.
  QList<TDataSet*> abiertos;
  for (QObject* m : lista_->Modulos())
    for (QObject* hijo : m->children())
      if (auto* d = dynamic_cast<TDataSet*>(hijo); d && d->Active()) abiertos << d;
  // The grid is detached before its source closes.
  grdCarreras->SetDataSource(nullptr);
  // Closed in reverse order of collection and reopened in collection order; one already reopened
  // by an earlier one is left as it is.
  for (auto d = abiertos.crbegin(); d != abiertos.crend(); ++d) (*d)->Close();
  TnxDatabase& base = Solicitudes().ndbFormalia;
  base.Close();
  base.AliasName = esquema;
  base.Open();
  for (TDataSet* d : abiertos)
    if (!d->Active()) d->Open();
}

// A mark still being edited is posted before the requests transaction is accepted.
void TfrmGenDiscosCarga::SalirCarreras() {
  TnxMemQuery& carreras = Carreras();
  if (carreras.State() == dsEdit || carreras.State() == dsInsert) carreras.Post();
  Solicitudes().AceptarTransaccion();
}

void TfrmGenDiscosCarga::edtDestinoButtonClick() {
  // The dialog starts in the folder already typed. It lists only folders, hidden ones included,
  // and the choice is written back with native separators.
  QFileDialog dialogo(this, QStringLiteral("Seleccionar ubicación de destino"), edtDestino->text());
  dialogo.setFileMode(QFileDialog::Directory);
  dialogo.setOption(QFileDialog::ShowDirsOnly);
  dialogo.setFilter(dialogo.filter() | QDir::Hidden);
  if (qv::qvEjecutarDialogo(dialogo) != QDialog::Accepted) return;
  const QStringList elegidas = dialogo.selectedFiles();
  if (!elegidas.isEmpty()) edtDestino->setText(QDir::toNativeSeparators(elegidas.first()));
}

void TfrmGenDiscosCarga::btnGenerarClick() {
  const QString destino = edtDestino->text();
  // A folder that cannot take a new file is refused before anything is locked or shown.
  if (!carpetaEscribible(destino)) {
    qv::qvMensaje(QStringLiteral("La ruta de destino que ha especificado no existe o no puede ser "
                                 "accedida. Por favor ingrese un destino distinto."),
                  qv::mtInformacion);
    return;
  }
  BloquearPagina(true);
  // Only the folder's last component is shown, e.g. "D:/Discos/Carga" shows "Carga".
  lblCopiar->setText(QStringLiteral("Copiando al destino (%1)...").arg(QDir(destino).dirName()));
  for (QWidget* w :
       std::initializer_list<QWidget*>{lblVerificar, lblOptimizar, lblComprimir, lblCopiar,
                                       prgVerificar, prgOptimizar, prgComprimir, prgCopiar})
    w->show();
  negrita(lblVerificar, true);

  Fin fin = Fin::Ninguno;
  bool carrera = false;
  // A check that fails leaves the page to the user again, to retry or to leave.
  try {
    const TOcupado ocupado(*this);
    fin = VerificarUnidadAcademica();
    if (fin == Fin::Ninguno) {
      prgVerificar->setValue(0);
      lblVerificar->setText(kVerificando);
      procesar();
      // The programmes query is reopened filtered to those both completed and marked; programmes
      // are checked only when at least one remains, and carrera tells Fracaso which kind of check
      // failed.
      TnxMemQuery& carreras = Carreras();
      carreras.Close();
      carreras.SetFilter(QStringLiteral("(Completada = True) AND (Presentada = True)"));
      carreras.SetFiltered(true);
      lblVerificar->setText(kVerificando + QStringLiteral(" (Generando estructura)"));
      procesar();
      carreras.Open();
      if (!carreras.IsEmpty()) {
        carrera = true;
        fin = VerificarCarreras();
      }
    }
  } catch (...) {
    // On an error the detail row is hidden and the page given back before the error propagates.
    lblVerificarDetalle->hide();
    BloquearPagina(false);
    throw;
  }
  // A failed check ends the wizard through Fracaso; nothing is generated.
  if (fin != Fin::Ninguno) {
    Fracaso(fin, carrera);
    return;
  }
  lblVerificar->setText(QStringLiteral("Información requerida verificada."));
  negrita(lblVerificar, false);
  try {
    const TOcupado ocupado(*this);
    Generar();
  } catch (...) {
    // A failure during generation ends the wizard rejected, then the error propagates.
    Terminar(QDialog::Rejected);
    throw;
  }
  qv::qvMensaje(QStringLiteral("La solicitud seleccionada ha sido generada exitosamente."),
                qv::mtInformacion);
  // Marks the page complete and moves to the closing page.
  generado_ = true;
  emit currentPage()->completeChanged();
  next();
}

void TfrmGenDiscosCarga::BloquearPagina(bool bloquear) {
  for (QWidget* w : std::initializer_list<QWidget*>{btnGenerar, edtDestino, btnCarpeta})
    w->setEnabled(!bloquear);
  // While locked every wizard button is disabled; unlocking enables only Back and Cancel.
  HabilitarSolo(bloquear ? QList<WizardButton>{} : QList<WizardButton>{BackButton, CancelButton});
}

// Order matters: the schema is optimized inside the open transactions, both are accepted (requests
// before client) before compaction, and the compacted schema file is what gets copied to the
// folder.
void TfrmGenDiscosCarga::Generar() {
  negrita(lblOptimizar, true);
  dmCliente->OptimizarEsquema(
      Solicitudes().ndbFormalia.AliasName,
      [this](const QString& texto, int porcentaje) { ProgresoOptimizacion(texto, porcentaje); });
  lblOptimizar->setText(QStringLiteral("Optimización finalizada."));
  negrita(lblOptimizar, false);
  procesar();

  Solicitudes().AceptarTransaccion();
  dmCliente->AceptarTransaccion();

  const QString esquema = EsquemaElegido();
  negrita(lblComprimir, true);
  procesar();
  dmCliente->CompactarEsquema(esquema);
  lblComprimir->setText(QStringLiteral("Archivo generado."));
  negrita(lblComprimir, false);
  prgComprimir->setValue(prgComprimir->maximum());
  procesar();

  negrita(lblCopiar, true);
  procesar();
  qv::qvCopiar(TdmCliente::ArchivoEsquema(esquema), ArchivoPresentacion(edtDestino->text()));
  negrita(lblCopiar, false);
  lblCopiar->setText(QStringLiteral("Copia finalizada."));
  prgCopiar->setValue(100);
  procesar();
}

// A unit without teacher records ends with Fin::Cerrar before any required check. Otherwise the
// administrator gets the progress callbacks and the module list, and checks the unit level (1).
// Any missing lines are shown under a "!!!Unidad Académica:" heading.
TfrmGenDiscosCarga::Fin TfrmGenDiscosCarga::VerificarUnidadAcademica() {
  lblVerificar->setText(kVerificando);
  procesar();
  QStringList lineas;
  lblVerificar->setText(kVerificando + QStringLiteral(" (Unidad Académica)"));
  TnxMemQuery& docentes =
      modulo(lista_->ModuloFichaDocente(), "dmFichaDocente").DataSet(QStringLiteral("nxqDocentes"));
  docentes.Open();
  const bool sinDocentes = docentes.IsEmpty();
  docentes.Close();
  lblVerificarDetalle->clear();
  lblVerificarDetalle->show();
  if (sinDocentes) {
    qv::qvMensaje(QStringLiteral("No se puede generar el disco porque la Unidad Académica no "
                                 "tiene Fichas de Docentes. Vuelva a intentar la operación cuando "
                                 "existan docentes creados."),
                  qv::mtInformacion);
    return Fin::Cerrar;
  }
  plx::TplxAdministrador& administrador = Administrador();
  administrador.AlEstado = [this](auto&&...) { plx_Estado(); };
  administrador.AlProgreso = [this](int posicion) { plx_Progreso(posicion); };
  administrador.Modulos() = lista_->Modulos();
  administrador.InicializarEdificadores();
  administrador.VerificarRequeridos(1, lineas);
  lblVerificarDetalle->hide();
  lblVerificar->setText(kVerificando);
  if (lineas.isEmpty()) return Fin::Ninguno;
  lineas.prepend(
      QStringLiteral("!!!Unidad Académica: ") +
      dmCliente->nxqListadoUAs->FieldByName(QStringLiteral("UnidadAcademica"))->AsString());
  return Informar(lineas);
}

// The programmes are walked by key, so that whatever the check does with the programme list the
// walk sees each marked programme once.
TfrmGenDiscosCarga::Fin TfrmGenDiscosCarga::VerificarCarreras() {
  lblVerificar->setText(kVerificando);
  procesar();
  QStringList lineas;
  TnxMemQuery& carreras = Carreras();
  QList<QVariant> marcadas;
  for (carreras.First(); !carreras.Eof(); carreras.Next())
    if (carreras.FieldByName(QStringLiteral("Presentada"))->AsBoolean())
      marcadas << carreras.FieldByName(QStringLiteral("idCarreras"))->AsVariant();
  plx::TplxAdministrador& administrador = Administrador();
  for (const QVariant& id : marcadas) {
    if (!carreras.Locate(QStringLiteral("idCarreras"), id)) continue;
    const QString nombre = carreras.FieldByName(QStringLiteral("Carrera"))->AsString();
    lblVerificar->setText(kVerificando + QStringLiteral(" (%1)").arg(nombre));
    procesar();
    const int antes = int(lineas.size());
    lblVerificarDetalle->clear();
    lblVerificarDetalle->show();
    administrador.VerificarRequeridos(0, lineas);
    if (lineas.size() > antes) {
      lineas.insert(antes, QStringLiteral("!!!Carrera: ") + nombre);
      if (!carreraFaltante_.isValid()) carreraFaltante_ = id;
    }
    lblVerificarDetalle->hide();
  }
  lblVerificar->setText(kVerificando);
  if (lineas.isEmpty()) return Fin::Ninguno;
  return Informar(lineas);
}

TfrmGenDiscosCarga::Fin TfrmGenDiscosCarga::Informar(const QStringList& lineas) {
  // Fin::Abrir when the incomplete-information window returns true, Fin::Cerrar otherwise.
  const Fin fin = TfrmLlenadoIncompleto::Mostrar(lineas) ? Fin::Abrir : Fin::Cerrar;
  procesar();
  return fin;
}

// A check ended the wizard: the presentation's work is dropped, then the presentation opens with
// the gaps marked, or the user is told to come back.
void TfrmGenDiscosCarga::Fracaso(Fin fin, bool carrera) {
  // The schema and the programme key are read before the database closes and the modules are
  // freed.
  const QString esquema = EsquemaElegido();
  const int idCarrera = carrera ? carreraFaltante_.toInt() : 0;
  Solicitudes().ndbFormalia.Close();
  LiberarLista();
  Cerrando = true;
  if (fin == Fin::Abrir) {
    // Without a main window nothing is opened, yet the wizard still ends Accepted.
    if (frmPrincipal) {
      if (carrera)
        frmPrincipal->AbrirPresentacionCarrera(esquema, idCarrera);
      else
        frmPrincipal->AbrirPresentacionUA(esquema);
      // Checks the main window's required-information action so the gaps are marked, when that
      // action exists.
      if (QAction* resaltar = frmPrincipal->Accion(QStringLiteral("actInformacionRequerida")))
        resaltar->setChecked(true);
    }
  } else {
    qv::qvMensaje(QStringLiteral("Cuando haya completado la información requerida vuelva a "
                                 "iniciar este asistente para comprobarla y generar el disco."),
                  qv::mtInformacion);
  }
  Terminar(fin == Fin::Abrir ? QDialog::Accepted : QDialog::Rejected);
}

// Shows the active builder's detail, with its record position when its data set is on a record,
// e.g. RecNo 3 of 12 gives "Revisando: … (Ficha 3 de 12)". An empty detail clears the row.
void TfrmGenDiscosCarga::plx_Estado() {
  plx::TplxEdificador* edificador = Administrador().EdificadorActivo();
  if (!edificador) return;
  const auto& ficha = edificador->GetPresentador().GetFicha();
  if (ficha.Detalle.isEmpty()) {
    lblVerificarDetalle->clear();
    return;
  }
  QString texto = QStringLiteral("Revisando: ") + ficha.Detalle;
  const TDataSet* fuente = edificador->GetFuenteDatos().DataSet();
  if (fuente && fuente->RecNo() > 0)
    texto += QStringLiteral(" (Ficha %1 de %2)").arg(fuente->RecNo()).arg(fuente->RecordCount());
  lblVerificarDetalle->setText(texto);
}

void TfrmGenDiscosCarga::plx_Progreso(int posicion) {
  // A position of -1 shows as an empty bar.
  prgVerificar->setValue(posicion == -1 ? 0 : posicion);
}

// Progress callback of the optimization: its text replaces the step label.
void TfrmGenDiscosCarga::ProgresoOptimizacion(const QString& texto, int porcentaje) {
  lblOptimizar->setText(texto);
  prgOptimizar->setValue(porcentaje);
}

void TfrmGenDiscosCarga::LiberarLista() {
  if (!lista_) return;
  // The programmes grid is detached before the modules that own its source are freed.
  grdCarreras->SetDataSource(nullptr);
  lista_->LiberarModulos();
  lista_.reset();
}

void TfrmGenDiscosCarga::Cerrar() {
  if (lista_) {
    // The requests transaction is cancelled only while its database is open; the client's is
    // cancelled whenever the client module exists.
    if (Solicitudes().ndbFormalia.Active()) Solicitudes().CancelarTransaccion();
    LiberarLista();
  }
  if (dmCliente) dmCliente->CancelarTransaccion();
}
