/*
 * Runs the presentation chooser: each static function shows one modal dialog set up by a TUso and
 * reports whether it closed with a result that this use accepts. The dialog lists dmCliente's
 * units and their programmes in two read-only grids and shows only the use's buttons. Unit-side
 * buttons and double clicks close with Accepted; programme-side ones close with Si. Every close
 * passes through done, which refuses a side whose listing has no row, ends dmCliente's transaction
 * in the managing modes and runs deletions in place, keeping the dialog open after them. Focus on
 * a grid makes that side's shown button the default.
 */
#include "shell/FfrmAbrirPresentacionUA.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>
#include <utility>

#include "core/qvAplicacion.h"
#include "core/qvExcepciones.h"
#include "core/qvMensaje.h"
#include "core/qvRelojArena.h"
#include "framework/plxEstilo.h"
#include "platform/db/DBGrids.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "session/qvModuloDatos.h"
#include "shell/FfrmIniciarSesion.h"
#include "shell/FfrmPrincipal.h"
#include "shell/qvVentanas.h"
#include "shell/wdEstandarVista.h"

using Boton = QPushButton* TfrmAbrirPresentacionUA::*;

// One use of the chooser: its mode, the buttons it shows, its picture and title, and the results
// for which its function answers true.
struct TfrmAbrirPresentacionUA::TUso {
  TModo modo;
  Boton botonUA;       // nullptr: none on the unit side
  Boton botonCarrera;  // nullptr: none on the programme side
  // A member pointer to one of the dialog's pictures; the constructor fills all of them before
  // reading this one.
  QPixmap TfrmAbrirPresentacionUA::*imagen;
  // Shown in the subtitle band; the window title stays "Presentaciones".
  const char* titulo;
  bool conUA;       // true when it closes with OK
  bool conCarrera;  // true when it closes with Yes
};

namespace {

using T = TfrmAbrirPresentacionUA;

// Opening offers both sides: a unit closes with Accepted, a permitted programme closes with Si,
// and Ejecutar passes either one through.
const T::TUso kAbrir{T::moAbrir,   &T::btnAbrirUA,       &T::btnAbrirCarrera,
                     &T::imgAbrir, "Abrir presentación", true,
                     true};
// With conCarrera false, a double click on a programme still closes with Si, but Ejecutar turns
// that result into Rejected.
const T::TUso kModificarUA{T::moModificarUA,
                           &T::btnModificarUA,
                           nullptr,
                           &T::imgModificar,
                           "Modificar presentación institucional",
                           true,
                           false};
const T::TUso kModificarCarrera{T::moModificarCarrera,
                                nullptr,
                                &T::btnModificarCarrera,
                                &T::imgModificar,
                                "Modificar presentación por carrera",
                                false,
                                true};
const T::TUso kEliminarUA{T::moEliminarUA,
                          &T::btnEliminarUA,
                          nullptr,
                          &T::imgEliminar,
                          "Eliminar presentación institucional",
                          true,
                          false};
const T::TUso kEliminarCarrera{T::moEliminarCarrera,
                               nullptr,
                               &T::btnEliminarCarrera,
                               &T::imgEliminar,
                               "Eliminar presentación por carrera",
                               false,
                               true};
// This use, kSeleccionarUAFicha and kExportarUA differ only in title: the unit Seleccionar button,
// with Accepted as the only result.
const T::TUso kSeleccionarUANuevaCarrera{
    T::moSeleccionar,
    &T::btnSeleccionarUA,
    nullptr,
    &T::imgSeleccionar,
    "Seleccionar presentación institucional para crear una nueva carrera",
    true,
    false};
// Only the programme Seleccionar button shows; a unit double click closes with Accepted and comes
// back as Rejected.
const T::TUso kExportarCarrera{T::moSeleccionar,
                               nullptr,
                               &T::btnSeleccionarCarrera,
                               &T::imgSeleccionar,
                               "Exportar carrera",
                               false,
                               true};
const T::TUso kSeleccionarUAFicha{T::moSeleccionar,
                                  &T::btnSeleccionarUA,
                                  nullptr,
                                  &T::imgSeleccionar,
                                  "Seleccionar presentación institucional para importar ficha",
                                  true,
                                  false};
const T::TUso kExportarUA{T::moSeleccionar,
                          &T::btnSeleccionarUA,
                          nullptr,
                          &T::imgSeleccionar,
                          "Exportar presentación institucional",
                          true,
                          false};
// Only the unit button shows, yet conCarrera lets a double click on a permitted programme close
// with Si and be returned as Si.
const T::TUso kSeleccionarUACarrera{T::moSeleccionar,
                                    &T::btnSeleccionarUA,
                                    nullptr,
                                    &T::imgSeleccionar,
                                    "Seleccionar presentación institucional para importar carrera",
                                    true,
                                    true};

// Appended to both deletion questions.
const char* const kIrreversible =
    "\n\nIMPORTANTE: Recuerde que esta operación no podrá ser deshecha posteriormente.";

constexpr int kColorLineas = 14215660;

// 32-pixel pictures, matching the subtitle band's fixed height.
QPixmap imagen(QStyle::StandardPixmap cual) {
  return QApplication::style()->standardIcon(cual).pixmap(32, 32);
}

// Each grid is read-only with whole-row selection. It takes the main window's grid style when that
// window exists, else a default-constructed style.
TDBGrid* grilla(QWidget* padre, TDataSource* fuente, std::vector<TDBGridColumn> columnas) {
  auto* g = new TDBGrid(padre);
  g->SetColumns(std::move(columnas));
  g->SetDataSource(fuente);
  g->SetReadOnly(true);
  g->SetRowSelect(true);
  g->SetAutoRowHeight(true);
  g->SetHorizontalLines(plx::plxColor(kColorLineas));
  const TEstiloGrillaWindowsStandard estilo =
      frmPrincipal ? frmPrincipal->EstilosGrilla : TEstiloGrillaWindowsStandard{};
  estilo.Aplicar(*g->View());
  return g;
}

// A listing with no row: its side's buttons and double clicks do nothing.
bool vacio(const TDataSet& listado) {
  // An inactive listing counts as empty, so done refuses a side whose data set is closed as well
  // as one with no rows.
  return !listado.Active() || listado.IsEmpty();
}

}  // namespace

// ---- the class functions

int TfrmAbrirPresentacionUA::Ejecutar(const TUso& uso) {
  // Centred over the main window, or on the screen when there is none.
  TfrmAbrirPresentacionUA dialogo(uso);
  if (frmPrincipal)
    dialogo.move(frmPrincipal->geometry().center() - dialogo.rect().center());
  else
    qvCentrarEnPantalla(dialogo);
  const int resultado = qv::qvEjecutarDialogo(dialogo);
  // A result passes only if the use allows it: Accepted needs conUA and Si needs conCarrera.
  // Everything else, Cerrar included, becomes Rejected; for example, kModificarUA closed with Si
  // gives Rejected.
  return (resultado == QDialog::Accepted && uso.conUA) || (resultado == Si && uso.conCarrera)
             ? resultado
             : QDialog::Rejected;
}

bool TfrmAbrirPresentacionUA::Abrir(int& carrera) {
  // Zeroed first, so a unit choice or a cancel leaves no earlier value behind.
  carrera = 0;
  const int resultado = Ejecutar(kAbrir);
  // The programme comes from the current row of dmCliente's listing, which outlives the dialog.
  if (resultado == Si)
    carrera = dmCliente->nxqListadoCarreras->FieldByName(QStringLiteral("idCarreras"))->AsInteger();
  // True for either side; only the programme side sets carrera.
  return resultado != QDialog::Rejected;
}

bool TfrmAbrirPresentacionUA::ModificarUA() {
  return Ejecutar(kModificarUA) != QDialog::Rejected;
}

bool TfrmAbrirPresentacionUA::ModificarCarrera() {
  return Ejecutar(kModificarCarrera) != QDialog::Rejected;
}

bool TfrmAbrirPresentacionUA::EliminarUA() {
  return Ejecutar(kEliminarUA) != QDialog::Rejected;
}

bool TfrmAbrirPresentacionUA::EliminarCarrera() {
  return Ejecutar(kEliminarCarrera) != QDialog::Rejected;
}

bool TfrmAbrirPresentacionUA::SeleccionarUANuevaCarrera() {
  return Ejecutar(kSeleccionarUANuevaCarrera) != QDialog::Rejected;
}

bool TfrmAbrirPresentacionUA::ExportarCarrera() {
  return Ejecutar(kExportarCarrera) != QDialog::Rejected;
}

bool TfrmAbrirPresentacionUA::SeleccionarUAFicha() {
  return Ejecutar(kSeleccionarUAFicha) != QDialog::Rejected;
}

bool TfrmAbrirPresentacionUA::ExportarUA() {
  return Ejecutar(kExportarUA) != QDialog::Rejected;
}

bool TfrmAbrirPresentacionUA::SeleccionarUACarrera() {
  return Ejecutar(kSeleccionarUACarrera) != QDialog::Rejected;
}

// ---- the dialog

TfrmAbrirPresentacionUA::TfrmAbrirPresentacionUA(const TUso& uso)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      modo_(uso.modo),
      ndsListadoUAs(std::make_unique<TDataSource>()),
      ndsListadoCarreras(std::make_unique<TDataSource>()) {
  setWindowTitle(QStringLiteral("Presentaciones"));
  qvFondoBlanco(*this);
  // The data sources belong to the dialog but point at dmCliente's listings, so the grids show and
  // move the client module's own rows and cursors.
  ndsListadoUAs->SetName(QStringLiteral("ndsListadoUAs"));
  ndsListadoUAs->SetDataSet(dmCliente->nxqListadoUAs);
  ndsListadoCarreras->SetName(QStringLiteral("ndsListadoCarreras"));
  ndsListadoCarreras->SetDataSet(dmCliente->nxqListadoCarreras);

  // These must be set before the subtitle reads the use's picture through its member pointer.
  imgAbrir = imagen(QStyle::SP_DialogOpenButton);
  imgEliminar = imagen(QStyle::SP_TrashIcon);
  imgSeleccionar = imagen(QStyle::SP_DialogApplyButton);
  imgModificar = imagen(QStyle::SP_FileDialogDetailedView);
  lblSubtitulo = new TwdVistaTitulo(this);
  lblSubtitulo->setFixedHeight(32);
  QFont negrita = lblSubtitulo->Font();
  negrita.setBold(true);
  lblSubtitulo->SetFont(negrita);
  lblSubtitulo->SetTitulo(QString::fromUtf8(uso.titulo));
  lblSubtitulo->SetIcono(this->*uso.imagen);
  auto* sprLatente = new TBandaLatente(this);
  sprLatente->setFixedHeight(4);

  grdUAs = grilla(this, ndsListadoUAs.get(),
                  {{.FieldName = QStringLiteral("cNombreEsquema"),
                    .Title = QStringLiteral("Identificador"),
                    .Width = 73,
                    .MaxLines = 2},
                   {.FieldName = QStringLiteral("UnidadAcademica"),
                    .Title = QStringLiteral("Unidad académica"),
                    .Width = 190,
                    .MaxLines = 2}});
  // The unit grid keeps a fixed width; the programme side takes the extra room through the
  // layout's stretch.
  grdUAs->setFixedWidth(298);
  grdCarreras =
      grilla(this, ndsListadoCarreras.get(),
             {{.FieldName = QStringLiteral("Completada"), .Width = 20, .NoTitle = true},
              {.FieldName = QStringLiteral("Carrera"),
               .Title = QStringLiteral("Carreras"),
               .Width = 355,
               .MaxLines = 2}});
  // The first column is the Completada flag without a title, and it keeps its width.
  grdCarreras->View()->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  // The viewport gets the filter for tooltips; the views themselves get it below for focus.
  grdCarreras->View()->viewport()->installEventFilter(this);

  // Buttons start hidden and without auto-default, so only PorDefecto decides which button Enter
  // presses.
  const auto boton = [this](const char* texto) {
    auto* b = new QPushButton(QString::fromUtf8(texto), this);
    b->setAutoDefault(false);
    b->hide();
    return b;
  };
  btnAbrirUA = boton("Abrir presentación");
  btnModificarUA = boton("Modificar información general");
  btnEliminarUA = boton("Eliminar presentación");
  btnSeleccionarUA = boton("Seleccionar");
  btnAbrirCarrera = boton("Abrir presentación");
  btnModificarCarrera = boton("Modificar información general");
  btnEliminarCarrera = boton("Eliminar presentación");
  btnSeleccionarCarrera = boton("Seleccionar");
  btnCancelar = new QPushButton(QStringLiteral("&Cerrar"), this);
  btnCancelar->setAutoDefault(false);
  // Every unit-side button closes with Accepted and every programme-side one with Si; both go
  // through the overridden done.
  for (QPushButton* b : {btnAbrirUA, btnModificarUA, btnEliminarUA, btnSeleccionarUA})
    connect(b, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  for (QPushButton* b :
       {btnAbrirCarrera, btnModificarCarrera, btnEliminarCarrera, btnSeleccionarCarrera})
    connect(b, &QPushButton::clicked, this, [this] { done(Si); });
  // reject calls done with Rejected, which cancels the transaction in the managing modes.
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  // Only the use's buttons become visible, at most one per side.
  if (uso.botonUA) (this->*uso.botonUA)->show();
  if (uso.botonCarrera) (this->*uso.botonCarrera)->show();
  // Tab goes from each list to its buttons, then to the next list, then to "&Cerrar".
  QWidget* anterior = grdUAs->View();
  // std::exchange hands setTabOrder the previous widget and advances anterior, so each widget is
  // chained after the one before it.
  for (QWidget* w :
       std::initializer_list<QWidget*>{btnAbrirUA, btnModificarUA, btnEliminarUA, btnSeleccionarUA,
                                       grdCarreras->View(), btnAbrirCarrera, btnModificarCarrera,
                                       btnEliminarCarrera, btnSeleccionarCarrera, btnCancelar})
    setTabOrder(std::exchange(anterior, w), w);

  // Double clicks run under qvProteger, as done's own work does.
  connect(grdUAs->View(), &QTableView::doubleClicked, this,
          [this] { qv::qvProteger([this] { DobleClicUA(); }); });
  connect(grdCarreras->View(), &QTableView::doubleClicked, this,
          [this] { qv::qvProteger([this] { DobleClicCarrera(); }); });
  // The open button's state follows the programme listing's current row; the call at the end of
  // the constructor sets it once before any change.
  ndsListadoCarreras->OnDataChange = [this](TDataSource*, TField*) { ActualizarAbrirCarrera(); };
  grdUAs->View()->installEventFilter(this);
  grdCarreras->View()->installEventFilter(this);

  auto* botonesUA = new QHBoxLayout;
  for (QPushButton* b : {btnAbrirUA, btnModificarUA, btnEliminarUA, btnSeleccionarUA})
    botonesUA->addWidget(b);
  botonesUA->addStretch(1);
  auto* botonesCarreras = new QHBoxLayout;
  for (QPushButton* b :
       {btnAbrirCarrera, btnModificarCarrera, btnEliminarCarrera, btnSeleccionarCarrera})
    botonesCarreras->addWidget(b);
  botonesCarreras->addStretch(1);
  auto* izquierda = new QVBoxLayout;
  izquierda->addWidget(grdUAs, 1);
  izquierda->addLayout(botonesUA);
  auto* derecha = new QVBoxLayout;
  derecha->addWidget(grdCarreras, 1);
  derecha->addLayout(botonesCarreras);
  auto* grillas = new QHBoxLayout;
  grillas->addLayout(izquierda);
  grillas->addLayout(derecha, 1);
  auto* pie = new QHBoxLayout;
  pie->addStretch(1);
  pie->addWidget(btnCancelar);
  auto* cuerpo = new QVBoxLayout;
  cuerpo->setContentsMargins(8, 8, 8, 8);
  cuerpo->addLayout(grillas, 1);
  cuerpo->addLayout(pie);
  auto* todo = new QVBoxLayout(this);
  todo->setContentsMargins(0, 0, 0, 0);
  todo->setSpacing(0);
  todo->addWidget(lblSubtitulo);
  todo->addWidget(sprLatente);
  todo->addLayout(cuerpo, 1);
  resize(625, 414);
  ActualizarAbrirCarrera();
}

// Members are destroyed before the QDialog base deletes the child grids, so the grids are detached
// here while the data sources still exist.
TfrmAbrirPresentacionUA::~TfrmAbrirPresentacionUA() {
  grdUAs->SetDataSource(nullptr);
  grdCarreras->SetDataSource(nullptr);
}

// Administrators may pick any programme, even an incomplete one; others need a current row whose
// Completada is true.
bool TfrmAbrirPresentacionUA::CarreraPermitida() const {
  if (dmCliente->AdministraClientes() || dmCliente->AdministraClientesModelos()) return true;
  const TDataSet& carreras = *dmCliente->nxqListadoCarreras;
  return !vacio(carreras) && carreras.FieldByName(QStringLiteral("Completada"))->AsBoolean();
}

void TfrmAbrirPresentacionUA::ActualizarAbrirCarrera() {
  btnAbrirCarrera->setEnabled(CarreraPermitida());
}

void TfrmAbrirPresentacionUA::DobleClicUA() {
  done(QDialog::Accepted);
}

// A double click checks permission itself, since it does not go through the disabled open button.
void TfrmAbrirPresentacionUA::DobleClicCarrera() {
  if (CarreraPermitida()) done(Si);
}

// A dialog has one default button: making one the default takes it from the others, so only the
// side's shown button is made the default (a hidden default would leave Enter doing nothing).
void TfrmAbrirPresentacionUA::PorDefecto(bool uas, bool carreras) {
  for (QPushButton* b : {btnAbrirUA, btnModificarUA, btnEliminarUA, btnSeleccionarUA})
    b->setDefault(uas && b->isVisibleTo(this));
  for (QPushButton* b :
       {btnAbrirCarrera, btnModificarCarrera, btnEliminarCarrera, btnSeleccionarCarrera})
    b->setDefault(carreras && b->isVisibleTo(this));
}

bool TfrmAbrirPresentacionUA::eventFilter(QObject* objeto, QEvent* evento) {
  const bool uas = objeto == grdUAs->View();
  const bool carreras = objeto == grdCarreras->View();
  // FocusIn on a grid view makes that side's shown button the default; FocusOut clears every
  // default.
  if (evento->type() == QEvent::FocusIn && (uas || carreras)) PorDefecto(uas, carreras);
  if (evento->type() == QEvent::FocusOut && (uas || carreras)) PorDefecto(false, false);
  // On the programme viewport, a tooltip shows the full text of the cell under the pointer, or
  // hides when that cell is empty. Returning true keeps the default tooltip handling from running.
  if (evento->type() == QEvent::ToolTip && objeto == grdCarreras->View()->viewport()) {
    const auto* ayuda = static_cast<QHelpEvent*>(evento);
    const QModelIndex celda = grdCarreras->View()->indexAt(ayuda->pos());
    const QString texto = celda.data().toString();
    if (texto.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(ayuda->globalPos(), texto, grdCarreras->View()->viewport());
    return true;
  }
  return QDialog::eventFilter(objeto, evento);
}

void TfrmAbrirPresentacionUA::done(int resultado) {
  // The dialog closes only when qvProteger reports true for this work; throwing qv::EAbort is how
  // closing is refused.
  const bool cerrar = qv::qvProteger([&] {
    // For example, Accepted while the unit listing is closed or empty throws EAbort, so nothing
    // closes.
    if ((resultado == QDialog::Accepted && vacio(*dmCliente->nxqListadoUAs)) ||
        (resultado == Si && vacio(*dmCliente->nxqListadoCarreras)))
      throw qv::EAbort();
    // Only these three modes end dmCliente's transaction here; the other modes return at once and
    // simply close.
    const bool gestion =
        modo_ == moModificarCarrera || modo_ == moEliminarUA || modo_ == moEliminarCarrera;
    if (!gestion) return;
    // Any other result, such as Rejected from Cerrar or the close button, cancels the transaction.
    if (resultado != QDialog::Accepted && resultado != Si) {
      dmCliente->CancelarTransaccion();
      return;
    }
    // A deletion on the matching side runs and then the transaction is accepted.
    // moModificarCarrera with Si accepts directly. Any other pairing leaves the transaction as it
    // is.
    if (modo_ == moEliminarUA && resultado == QDialog::Accepted) {
      EliminarUnidad();
    } else if (modo_ == moEliminarCarrera && resultado == Si) {
      EliminarCarreraElegida();
    } else if (modo_ != moModificarCarrera || resultado != Si) {
      return;
    }
    dmCliente->AceptarTransaccion();
  });
  // A deletion keeps the dialog open with its updated listings, whatever its outcome.
  const bool eliminacion = (modo_ == moEliminarUA && resultado == QDialog::Accepted) ||
                           (modo_ == moEliminarCarrera && resultado == Si);
  if (cerrar && !eliminacion) QDialog::done(resultado);
}

// The question names the unit it deletes, by its name and identifier. The unit list takes the
// focus back after the question, as the programmes' list does after a programme's deletion: the
// row then current shows as the focused list's selection.
void TfrmAbrirPresentacionUA::EliminarUnidad() {
  // Every value comes from the unit listing's current row.
  TDataSet& uas = *dmCliente->nxqListadoUAs;
  const QString unidad =
      QStringLiteral("%1 (%2)").arg(uas.FieldByName(QStringLiteral("UnidadAcademica"))->AsString(),
                                    uas.FieldByName(QStringLiteral("cNombreEsquema"))->AsString());
  const int respuesta = qv::qvMensaje(
      QStringLiteral("¿Está seguro que desea eliminar la Unidad Académica seleccionada?\n\n") +
          unidad + QString::fromUtf8(kIrreversible),
      qv::mtConfirmacion);
  grdUAs->View()->setFocus();
  if (respuesta != qv::IDYES) return;
  // Held until the function returns.
  const qv::TqvRelojArena reloj;
  // The schema is deleted first; if that throws, the listing row stays.
  dmCliente->EliminarEsquema(uas.FieldByName(QStringLiteral("Esquema"))->AsString());
  uas.Delete();  // the programme listing follows the unit that is current now
}

void TfrmAbrirPresentacionUA::EliminarCarreraElegida() {
  if (qv::qvMensaje(QStringLiteral("¿Está seguro que desea eliminar la Carrera seleccionada?") +
                        QString::fromUtf8(kIrreversible),
                    qv::mtConfirmacion) != qv::IDYES)
    return;
  const qv::TqvRelojArena reloj;
  // Lets pending events run before the work starts.
  QCoreApplication::processEvents();
  TDataSet& listado = *dmCliente->nxqListadoCarreras;
  // The schema and the key are read from the listing's current row before the module list is
  // built.
  const QString esquema = listado.FieldByName(QStringLiteral("Esquema"))->AsString();
  const QVariant carrera = listado.FieldByName(QStringLiteral("idCarreras"))->AsVariant();
  // Runs on every exit, the throws below included: it refocuses the programme list and frees the
  // global module list and its modules.
  struct Fin {
    TfrmAbrirPresentacionUA& dialogo;
    ~Fin() {
      dialogo.grdCarreras->View()->setFocus();
      if (TqvListaModulos* lista = qvListaModulosGlobal()) lista->LiberarModulos();
      qvLiberarListaModulosGlobal();
    }
  } fin{*this};
  TqvListaModulos& lista = qvCrearListaModulosGlobal();
  // Builds the data modules of the chosen programme's presentation schema.
  lista.CrearModulosPresentacion(esquema);
  auto* modulo = dynamic_cast<TqvModuloDatos*>(lista.ModuloEstructuraGobierno());
  // A module that is not a TqvModuloDatos leaves carreras null and leads to the not-found message;
  // DataSet itself throws EqvDeclaracion when nxqCarreras is absent.
  TnxMemQuery* carreras = modulo ? &modulo->DataSet(QStringLiteral("nxqCarreras")) : nullptr;
  // Locate moves nxqCarreras to the row with the listing's idCarreras; when it fails, that row is
  // gone.
  if (!carreras || !carreras->Locate(QStringLiteral("idCarreras"), carrera)) {
    qv::qvMensaje(
        QStringLiteral("No se pudo localizar la carrera seleccionada. Es posible que otro "
                       "usuario la haya eliminado. Si el problema persiste luego de esta "
                       "operación, contáctese con el administrador."),
        qv::mtError);
    // The dialog stays open either way, since done never closes after a deletion.
    throw qv::EAbort();
  }
  TdmSolicitudes& solicitudes = *lista.ModuloSolicitudes();
  // The row is deleted inside the requests module's transaction, and any failure cancels it.
  // EAbort passes on without a message; other errors show a message first and then become EAbort.
  try {
    solicitudes.IniciarTransaccion();
    carreras->Delete();
    solicitudes.AceptarTransaccion();
  } catch (const qv::EAbort&) {
    solicitudes.CancelarTransaccion();
    throw;
  } catch (const std::exception&) {
    solicitudes.CancelarTransaccion();
    qv::qvMensaje(QStringLiteral("No se pudo eliminar la Carrera. Compruebe que no haya otro "
                                 "usuario modificándola. Si el problema persiste, contáctese con "
                                 "el administrador."),
                  qv::mtError);
    throw qv::EAbort();
  }
  // The listing row is removed only after the server deletion was accepted.
  listado.Delete();
}
