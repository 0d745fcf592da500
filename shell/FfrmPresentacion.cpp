/*
 * Runs one presentation window: an MDI subwindow with a header combo of the academic unit and its
 * programmes, a side bar, a tree and a view panel, all driven by the administrator of the window's
 * convocatoria module. Abrir creates the window and loads it. CrearModulos builds the module list,
 * AbrirModulos routes the administrator's events to the plx_ handlers, and LlenarCombo fills the
 * combo. The combo switches between the unit view and a programme view, and may run the completion
 * wizard for a programme that lacks a presentation. Opening a point or sheet locks its row by
 * holding nxtPuntos or nxtFichas in edit. Closing publishes pending edits, then Cerrar clears
 * every callback and frees the modules.
 */
#include "shell/FfrmPresentacion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QPainter>
#include <QPixmapCache>
#include <QProgressBar>
#include <QSplitter>
#include <QStyle>
#include <QStylePainter>
#include <QVBoxLayout>

#include "core/qvAplicacion.h"
#include "core/qvConfiguracion.h"
#include "core/qvExcepciones.h"
#include "core/qvLog.h"
#include "core/qvMensaje.h"
#include "core/qvRelojArena.h"
#include "datamodel/FdmConvocatoria.h"
#include "framework/plxArbol.h"
#include "framework/plxBarraLateral.h"
#include "framework/plxContenedores.h"
#include "framework/plxEdificador.h"
#include "framework/plxFabricas.h"
#include "framework/plxPanelPLX.h"
#include "framework/plxPlantilla.h"
#include "platform/nx/nxErrores.h"
#include "platform/nx/nxTable.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "session/qvModuloDatos.h"
#include "shell/FfrmPuntoBloqueo.h"
#include "shell/FfrmSplash.h"

using plx::plxColor;

namespace {

namespace aj = qv::ajustes;

// Operation word passed to every lock and permission notice.
const QString kAbrir = QStringLiteral("abrir");
const QString kListo = QStringLiteral("Listo");
// Permission letters returned by Permiso: read-only and denied. Any other letter opens the point
// normally.
const QString kLetraLectura = QStringLiteral("L");
const QString kLetraDenegada = QStringLiteral("D");
// View numbers passed to ActivarVista and compared with an edificador's Vista().
constexpr int kVistaCarrera = 0;
constexpr int kVistaUA = 1;
// Index of the first academic-unit point. Permiso subtracts it to get the unit's point number.
constexpr int kPrimerPuntoUA = 7;
// The open index at which the duration containers are adjusted instead of loading a sheet.
constexpr int kPuntoDuracion = 4;
constexpr int kAnioSinIngresantes = 101;  // the entrants' container of the oldest year
constexpr int kAnioPrevio = 102;          // the one after it

// The stage names of the loading, by the stage the administrator passes on.
QString nombreEtapa(plx::TplxAbrirOperacion etapa) {
  // fcoFinalizar falls through to an empty name; plx_Estado handles that stage before using it.
  switch (etapa) {
    case plx::fcoInicializar:
      return QStringLiteral("Inicializando");
    case plx::fcoLimpiarSistema:
      return QStringLiteral("Liberando la vista");
    case plx::fcoLeerPropiedades:
      return QStringLiteral("Leyendo propiedades");
    case plx::fcoCrearCompuesto:
      return QStringLiteral("Creando el entorno gráfico");
    case plx::fcoGenerarVista:
      return QStringLiteral("Generando el formulario");
    case plx::fcoCargarTabla:
      return QStringLiteral("Cargando información");
    case plx::fcoFinalizar:
      break;
  }
  return {};
}

// The images of the combo: the academic unit, a completed programme and one without a
// presentation.
QIcon iconoCarrera(int i, bool completada) {
  // Row 0, the academic unit, always gets the home icon. Other rows get the completed or the plain
  // file icon, depending on the text's last character.
  const QStyle::StandardPixmap imagen = i == 0       ? QStyle::SP_DirHomeIcon
                                        : completada ? QStyle::SP_DialogApplyButton
                                                     : QStyle::SP_FileIcon;
  return QApplication::style()->standardIcon(imagen);
}

// The main window's point icons: denied, read-only and locked.
void iconos(bool denegado, bool lectura, bool bloqueado) {
  // Every handler calls this, so it must tolerate a missing main window.
  if (!frmPrincipal) return;
  frmPrincipal->imgD->setVisible(denegado);
  frmPrincipal->imgE->setVisible(lectura);
  frmPrincipal->imgB->setVisible(bloqueado);
}

QString nombreFicha(plx::TplxEdificador& edificador) {
  return edificador.GetPresentador().GetFicha().Nombre;
}

// Treats insert the same as edit: a held record either way.
bool editando(const TDataSet& d) {
  return d.State() == dsEdit || d.State() == dsInsert;
}

// Holds a widget's painting while it lives.
class TSinActualizar {
 public:
  // Disables painting for the guard's lifetime. A null control is allowed and ignored.
  explicit TSinActualizar(QWidget* control) : control_(control) {
    if (control_) control_->setUpdatesEnabled(false);
  }
  ~TSinActualizar() {
    if (control_) control_->setUpdatesEnabled(true);
  }
  // Copying would re-enable painting twice.
  TSinActualizar(const TSinActualizar&) = delete;
  TSinActualizar& operator=(const TSinActualizar&) = delete;

 private:
  QWidget* control_;
};

// The 4-pixel strip under the header.
class TFranjaLatente : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // Horizontal gradient between two fixed colour codes, across the full width.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient degradado(0, 0, width(), 0);
    degradado.setColorAt(0, plxColor(15985641));
    degradado.setColorAt(1, plxColor(14523767));
    p.fillRect(rect(), degradado);
  }
};

// A label drawn once in black one pixel lower and to the right, then in its own colour, with its
// mnemonic underlined.
class TEtiquetaMnemonica : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  // The black pass at (1,1) is drawn first, so the coloured text lies over it as a shadow.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int banderas = int(alignment()) | Qt::TextSingleLine | Qt::TextShowMnemonic;
    p.setPen(Qt::black);
    p.drawText(contentsRect().translated(1, 1), banderas, text());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(contentsRect(), banderas, text());
  }
};

// Keeps a widget at its parent's right edge.
class TAnclaDerecha : public QObject {
 public:
  // Parented to the control, so the filter is destroyed with it. Only parent resizes move the
  // control; before the first resize it stays where the layout put it.
  explicit TAnclaDerecha(QWidget* control) : QObject(control), control_(control) {
    control->parentWidget()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (objeto == control_->parentWidget() && evento->type() == QEvent::Resize)
      control_->move(control_->parentWidget()->width() - control_->width(), 0);
    // Never consumes the event, so the parent still handles its resize normally.
    return false;
  }

 private:
  QWidget* control_;
};

// Only ever increases, so every window gets its own object name for the life of the process.
int contadorVentanas = 0;

}  // namespace

// ---- the combo

void TDelegadoCarreras::Dibujar(QPainter& p, QRect r, int i, int cantidad, const QString& texto,
                                bool seleccionada, bool enCaja) {
  // Draws row i of cantidad. enCaja selects the closed-box look: no indent and no connector lines.
  p.save();
  const QPalette paleta = QApplication::palette();
  if (seleccionada)
    p.fillRect(r, paleta.color(QPalette::Highlight));
  else if (i == 0)
    p.fillRect(r, plxColor(16049889));
  // With r.left()=0 a list row starts its text at 40, its icon at 22–38, a vertical line at x=10
  // and a horizontal one from 10 to 20. The unit row and the box start at 20.
  const int izquierda = (i == 0 || enCaja) ? r.left() + 20 : r.left() + 40;
  // The item text ends in ";0" or ";1" (see LlenarCombo). Only the final '1' marks a completed
  // programme.
  const bool completada = texto.endsWith(QLatin1Char('1'));
  iconoCarrera(i, completada).paint(&p, QRect(izquierda - 18, r.top() + 1, 16, 16));
  p.setPen(seleccionada ? QColor(Qt::white) : plxColor(11949881));
  if (!enCaja && i > 0) {
    const int x = izquierda - 30;
    const int medio = r.top() + r.height() / 2;
    // The last row's vertical line stops at mid-height, closing the tree.
    p.drawLine(x, r.top(), x, i == cantidad - 1 ? medio : r.bottom());
    p.drawLine(x, medio, izquierda - 20, medio);
  }
  QFont fuente = p.font();
  fuente.setBold(i == 0);
  p.setFont(fuente);
  p.setPen(paleta.color(seleccionada ? QPalette::HighlightedText : QPalette::Text));
  const QRect area(izquierda, r.top(), r.right() - izquierda, r.height());
  // Drops the two-character ";n" suffix and adds a leading space: "Medicina;1" shows as "
  // Medicina", elided to fit.
  const QString visible = QFontMetrics(fuente).elidedText(
      QLatin1Char(' ') + texto.left(texto.size() - 2), Qt::ElideRight, area.width());
  p.drawText(area, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, visible);
  p.restore();
}

void TDelegadoCarreras::paint(QPainter* pintor, const QStyleOptionViewItem& opcion,
                              const QModelIndex& indice) const {
  Dibujar(*pintor, opcion.rect, indice.row(), indice.model()->rowCount(),
          indice.data(Qt::DisplayRole).toString(), opcion.state & QStyle::State_Selected, false);
}

QSize TDelegadoCarreras::sizeHint(const QStyleOptionViewItem& opcion,
                                  const QModelIndex& indice) const {
  // Keeps the style's width but fixes every row at 18 pixels to match the 16-pixel icon.
  return {QStyledItemDelegate::sizeHint(opcion, indice).width(), 18};
}

TComboCarreras::TComboCarreras(QWidget* padre) : QComboBox(padre) {
  setObjectName(QStringLiteral("cmbCarreras"));
  setItemDelegate(new TDelegadoCarreras(this));
  setMaxVisibleItems(16);
  setEditable(false);
  setFixedWidth(270);
}

// Lets the style draw the frame and arrow with the text and icon cleared, then draws the current
// item itself in box mode, without a selection background.
void TComboCarreras::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionComboBox opcion;
  initStyleOption(&opcion);
  opcion.currentText.clear();
  opcion.currentIcon = QIcon();
  p.drawComplexControl(QStyle::CC_ComboBox, opcion);
  if (currentIndex() < 0) return;
  QRect r =
      style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, this);
  // Starts the drawing at x=3 rather than at the style's edit-field left.
  r.setLeft(3);
  TDelegadoCarreras::Dibujar(p, r, currentIndex(), count(), itemText(currentIndex()), false, true);
}

// ---- creation

TfrmPresentacion::TfrmPresentacion() {
  // Closing deletes the window, and the destructor then runs Cerrar if the modules were not
  // released yet.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Presentación"));
  setMinimumSize(450, 259);
  setFont(QFont(QStringLiteral("Tahoma"), 8));

  auto* cliente = new QWidget(this);
  cliente->setAutoFillBackground(true);
  auto* columna = new QVBoxLayout(cliente);
  columna->setContentsMargins(0, 0, 0, 0);
  columna->setSpacing(0);

  plxPanel = new plx::TPanelPLX(cliente);
  plxPanel->setObjectName(QStringLiteral("plxPanel"));
  plxPanel->setFixedHeight(28);
  auto* derecha = new QWidget(plxPanel);
  auto* fila = new QHBoxLayout(derecha);
  fila->setContentsMargins(4, 2, 4, 2);
  lblPresentacion = new TEtiquetaMnemonica(QStringLiteral("&Presentación:"), derecha);
  QFont negrita = font();
  negrita.setBold(true);
  lblPresentacion->setFont(negrita);
  QPalette blanco = lblPresentacion->palette();
  blanco.setColor(QPalette::WindowText, Qt::white);
  lblPresentacion->setPalette(blanco);
  cmbCarreras = new TComboCarreras(derecha);
  lblPresentacion->setBuddy(cmbCarreras);
  fila->addWidget(lblPresentacion);
  fila->addWidget(cmbCarreras);
  // At least 355 pixels wide so the label and the fixed 270-pixel combo fit. TAnclaDerecha then
  // pins it to the panel's right edge.
  derecha->setFixedSize(std::max(355, derecha->sizeHint().width()), 28);
  new TAnclaDerecha(derecha);
  columna->addWidget(plxPanel);

  sprLatente = new TFranjaLatente(cliente);
  sprLatente->setFixedHeight(4);
  columna->addWidget(sprLatente);

  splBarra = new QSplitter(Qt::Horizontal, cliente);
  splBarra->setChildrenCollapsible(false);
  plxBarraLateral = new plx::TBarraLateralPLX(splBarra);
  plxBarraLateral->setObjectName(QStringLiteral("plxBarraLateral"));
  plxBarraLateral->setMinimumWidth(90);
  plxBarraLateral->setMaximumWidth(200);
  plxArbol = new plx::TArbolPLX(splBarra);
  plxArbol->setObjectName(QStringLiteral("plxArbol"));
  plxArbol->setMinimumWidth(100);
  plxArbol->setMaximumWidth(300);
  pnlVista = new QWidget(splBarra);
  pnlVista->setObjectName(QStringLiteral("pnlVista"));
  splBarra->addWidget(plxBarraLateral);
  splBarra->addWidget(plxArbol);
  splBarra->addWidget(pnlVista);
  // Only the view panel grows when the window widens; the bar and tree keep their sizes within
  // their limits.
  splBarra->setStretchFactor(2, 1);
  splBarra->setSizes({103, 159, 600});
  columna->addWidget(splBarra, 1);
  setWidget(cliente);

  plxPlantilla = new plx::TPlantillaPLX(this);
  plxPlantilla->BotonAyuda().Alto = 26;
  plxPlantilla->BotonAyuda().Ancho = 30;

  // Changes run inside qvProteger, so an exception from the switch is handled there instead of
  // escaping through the signal.
  connect(cmbCarreras, &QComboBox::currentIndexChanged, this,
          [this](int indice) { qv::qvProteger([&] { cmbCarrerasChange(indice); }); });
}

// lista_ is already reset when closeEvent ran Cerrar, so the cleanup happens only once.
TfrmPresentacion::~TfrmPresentacion() {
  if (lista_) Cerrar();
}

// Throws without a main window. The window is added to the MDI area before loading, so a failed
// load must undo that.
TfrmPresentacion* TfrmPresentacion::Abrir(const QString& base, int carrera, bool resaltar) {
  if (!frmPrincipal) throw qv::Exception(QStringLiteral("No hay ventana principal."));
  auto* v = new TfrmPresentacion;
  frmPrincipal->mdiArea->addSubWindow(v);
  v->setObjectName(QStringLiteral("frmPresentacion_") + QString::number(++contadorVentanas));
  v->base_ = base;
  v->carrera_ = carrera;
  v->AplicarPreferencias();
  // On any failure the modules are released, the splash is hidden and the window deleted before
  // the exception continues to the caller.
  try {
    v->Cargar();
  } catch (...) {
    v->Cerrar();
    TfrmSplash::Ocultar();
    delete v;
    throw;
  }
  // Clears cargando_ on every exit from here on, including when a view switch throws, so
  // closeEvent stops refusing once loading is over.
  struct Cargada {
    bool& cargando;
    ~Cargada() { cargando = false; }
  } cargada{v->cargando_};
  v->MostrarRequeridos(resaltar);
  // A programme key opens the programme view; 0 opens the academic unit's view.
  if (carrera != 0)
    v->VistaCarrera();
  else
    v->VistaUA();
  return v;
}

void TfrmPresentacion::Cargar() {
  // Order matters: AbrirModulos needs the list CrearModulos builds, and LlenarCombo reads the data
  // sets opened through them.
  CrearModulos();
  AbrirModulos();
  LlenarCombo();
  TDataSet& carreras = Carreras();
  // Moves the programmes data set to the requested programme only when it is open and positioned
  // elsewhere. A failed Locate leaves it where it was.
  if (carrera_ != 0 && carreras.Active() &&
      carreras.FieldByName(QStringLiteral("idCarreras"))->AsInteger() != carrera_)
    carreras.Locate(QStringLiteral("idCarreras"), carrera_);
  showMaximized();
}

void TfrmPresentacion::CrearModulos() {
  Splash(QStringLiteral("Creando acceso a datos"));
  qv::qvRegistrarLog(QStringLiteral("TfrmPresentacion.CrearModulos: Creando listado de módulos"));
  lista_ = std::make_unique<TqvListaModulos>();
  lista_->CrearModulosPresentacion(base_);
  // The shared client module joins the list, and Cerrar takes it out before the modules are freed.
  if (dmCliente) {
    lista_->Agregar(dmCliente);
    TDataSet& institucion = *dmCliente->nxqInstitucionDatosGenerales;
    if (!institucion.Active()) institucion.Open();
  }
}

void TfrmPresentacion::AbrirModulos() {
  Splash(QStringLiteral("Activando acceso a datos"));
  TdmConvocatoria* convocatoria = Convocatoria();
  // Without the convocatoria module there is no administrator, and the whole window depends on
  // one.
  if (!convocatoria)
    throw qv::Exception(QStringLiteral("La presentación no tiene el módulo de la convocatoria."));
  plx::TplxAdministrador* adm = convocatoria->plxAdministrador;
  plxPanel->SetAdministrador(adm);
  plxBarraLateral->SetAdministrador(adm);
  plxArbol->SetAdministrador(adm);
  // Each administrator event calls into this window. Cerrar resets every one of them, and
  // OnCambiarFicha too.
  adm->AlAbrirCerrarPLX = [this](QObject*, int indice, bool abrir) {
    plx_AbrirCerrarPLX(indice, abrir);
  };
  adm->AlBloquearPLX = [this](QObject*, int indice) { plx_Bloqueo(indice); };
  adm->AlEstado = [this](int indice, plx::TplxPuntoInformacion punto,
                         plx::TplxAbrirOperacion etapa) { plx_Estado(indice, punto, etapa); };
  adm->AlProgreso = [this](int posicion) { plx_Progreso(posicion); };
  adm->AlRequerido = [this](int, int, int, const QString& mensaje) { plx_Requerido(mensaje); };
  convocatoria->OnCambiarFicha = [this](int ficha, int indice) { CambiarFicha(ficha, indice); };
  convocatoria->EnlazarEventosEdificadores();
  adm->SetPariente(pnlVista);
  qv::qvRegistrarLog(QStringLiteral("TfrmPresentacion.AbrirModulos: Cargando listado de módulos"));
  Splash(QStringLiteral("Enlazando controles a las fuentes de datos"));
  // The modules must be handed over before InicializarEdificadores builds the sheets from them.
  adm->Modulos() = lista_->Modulos();
  adm->InicializarEdificadores();
  const TEstiloGrillaWindowsStandard estilo;
  plx::plxFijarEstiloGrilla(plx::TplxEstiloGrilla{.FuenteNombre = estilo.Fuente.family(),
                                                  .FuenteSize = estilo.Fuente.pointSize(),
                                                  .ColorFila = estilo.ColorContenido,
                                                  .ColorTextoFila = estilo.ColorTexto});
  plxPlantilla->SetAdministrador(adm);
  plxPlantilla->Cargado();
  // Activated last, once the administrator and the template are ready.
  for (plx::TplxComponenteLateral* lateral :
       std::initializer_list<plx::TplxComponenteLateral*>{plxPanel, plxBarraLateral, plxArbol})
    lateral->SetActivo(true);
}

// The combo lists the window's own academic unit and programmes, whatever the session's
// listings show meanwhile.
void TfrmPresentacion::LlenarCombo() {
  Splash(QStringLiteral("Generando listado de carreras"));
  TDataSet& carreras = Carreras();
  // Blocked so clearing and refilling do not run cmbCarrerasChange.
  const QSignalBlocker bloqueo(cmbCarreras);
  cmbCarreras->clear();
  // Row 0 is the academic unit with key 0 and suffix ";0". The delegate relies on every text
  // carrying a two-character suffix.
  cmbCarreras->addItem(
      UnidadesAcademicas().FieldByName(QStringLiteral("UnidadAcademica"))->AsString() +
          QStringLiteral(";0"),
      0);
  if (carreras.Active()) {
    // The walk moves the cursor, so the bookmark returns it to the selected programme. Controls
    // are disabled so the walk does not repaint bound views.
    const TBookmark marca = carreras.Bookmark();
    carreras.DisableControls();
    for (carreras.First(); !carreras.Eof(); carreras.Next())
      cmbCarreras->addItem(carreras.FieldByName(QStringLiteral("Carrera"))->AsString() +
                               (carreras.FieldByName(QStringLiteral("Completada"))->AsBoolean()
                                    ? QStringLiteral(";1")
                                    : QStringLiteral(";0")),
                           carreras.FieldByName(QStringLiteral("idCarreras"))->AsInteger());
    if (marca) carreras.GotoBookmark(marca);
    carreras.EnableControls();
  }
  // findData returns -1 for an unknown key, so the selection falls back to row 0, the unit.
  indiceAnterior_ = std::max(0, cmbCarreras->findData(carrera_));
  cmbCarreras->setCurrentIndex(indiceAnterior_);
}

// ---- views

void TfrmPresentacion::VistaCarrera() {
  Administrador()->ActivarVista(kVistaCarrera);
  setWindowTitle(Carreras().FieldByName(QStringLiteral("Carrera"))->AsString());
}

void TfrmPresentacion::VistaUA() {
  Administrador()->ActivarVista(kVistaUA);
  setWindowTitle(UnidadesAcademicas().FieldByName(QStringLiteral("UnidadAcademica"))->AsString());
}

// False whenever the list is gone, as it is during Cerrar or while the completion wizard holds it.
bool TfrmPresentacion::VistaInstitucional() const {
  return lista_ && Convocatoria() && Administrador()->VistaActual() == kVistaUA;
}

void TfrmPresentacion::cmbCarrerasChange(int indice) {
  // enCambio_ stops re-entry from the combo changes made inside the switch. A negative index comes
  // from clearing the combo.
  if (enCambio_ || indice < 0) return;
  enCambio_ = true;
  const TSinActualizar sinActualizar(this);
  const qv::TqvRelojArena reloj;
  // On every exit, this remembers the index actually left selected, which becomes the fallback for
  // the next failed switch, and clears the guard.
  struct AlFinal {
    TfrmPresentacion& v;
    ~AlFinal() {
      v.indiceAnterior_ = v.cmbCarreras->currentIndex();
      v.enCambio_ = false;
    }
  } alFinal{*this};
  // Restores the previous combo row without re-entering and puts the data set back where it was.
  const auto volver = [this](TBookmark marca) {
    const QSignalBlocker bloqueo(cmbCarreras);
    cmbCarreras->setCurrentIndex(indiceAnterior_);
    if (marca) Carreras().GotoBookmark(marca);
  };

  // Key 0 is the academic unit row: its view needs no lookup.
  const int clave = cmbCarreras->itemData(indice).toInt();
  if (clave == 0) {
    carrera_ = 0;
    VistaUA();
    return;
  }
  TDataSet& carreras = Carreras();
  const TBookmark marca = carreras.Bookmark();
  // A programme that can no longer be located restores the previous selection.
  if (!carreras.Locate(QStringLiteral("idCarreras"), clave)) return volver(marca);
  if (carreras.FieldByName(QStringLiteral("Completada"))->AsBoolean()) {
    carrera_ = clave;
    VistaCarrera();
    return;
  }
  // Only a user who administers clients or client models may complete a programme from here;
  // anyone else gets the notice below.
  if (dmCliente && (dmCliente->AdministraClientes() || dmCliente->AdministraClientesModelos())) {
    bool completada = false;
    try {
      // The wizard works on the global list; the window's comes back whatever happens.
      struct Devolver {
        std::unique_ptr<TqvListaModulos>& campo;
        std::unique_ptr<TqvListaModulos> guardada;
        ~Devolver() { campo = std::move(guardada); }
      } devolver{lista_, std::move(lista_)};
      completada = frmPrincipal && frmPrincipal->CompletarCarrera(base_, clave);
    } catch (...) {
      volver(marca);
      throw;
    }
    // A wizard that does not complete the programme is treated like a cancel.
    if (!completada) return volver(marca);
    const QSignalBlocker bloqueo(cmbCarreras);
    QString texto = cmbCarreras->itemText(indice);
    // Turns the ";0" suffix into ";1", so the delegate shows the programme as completed without
    // refilling the combo.
    texto.chop(1);
    cmbCarreras->setItemText(indice, texto + QLatin1Char('1'));
    // The record is refreshed only when the data set is a TnxMemQuery; any other type keeps its
    // current values.
    if (auto* q = dynamic_cast<TnxMemQuery*>(&carreras)) q->RefrescarRegistro();
    carrera_ = clave;
    VistaCarrera();
    return;
  }
  qv::qvMensaje(QStringLiteral("La carrera seleccionada no tiene creada una presentación para "
                               "abrir."),
                qv::mtInformacion);
  volver(marca);
}

// ---- the administrator's events

void TfrmPresentacion::plx_AbrirCerrarPLX(int, bool abrir) {
  // Only the closing of a sheet shows the splash. Opening is reported through plx_Estado.
  if (abrir) return;
  if (!TfrmSplash::Visible()) {
    const QColor color = QApplication::palette().color(QPalette::Base);
    TfrmSplash::Mostrar(color, color);
  }
  Splash(QStringLiteral("Cargando formulario dinámico"));
}

QString TfrmPresentacion::Permiso(int indice) const {
  TdmSolicitudes* s = Solicitudes();
  plx::TplxEdificador& edificador = Administrador()->Edificadores()[indice];
  // A unit-view point uses its index less kPrimerPuntoUA, so point 9 asks for unit point 2. Any
  // other point is asked for the current programme.
  return edificador.Vista() == kVistaUA ? s->PermisoPuntoUA(indice - kPrimerPuntoUA)
                                        : s->PermisoPuntoCarrera(carrera_, indice);
}

void TfrmPresentacion::LiberarBloqueos() {
  TdmSolicitudes* s = Solicitudes();
  // Cancelling the pending edit of the points and sheets tables gives up the row each one held.
  for (TDataSet* tabla :
       {static_cast<TDataSet*>(s->nxtPuntos), static_cast<TDataSet*>(s->nxtFichas)})
    if (editando(*tabla)) tabla->Cancel();
  puntoBloqueado_ = -1;
}

bool TfrmPresentacion::Bloquear(TDataSet& tabla, plx::TplxEdificador& edificador) {
  try {
    // Entering edit mode is what takes the lock. Only the two lock error codes are handled; any
    // other database error goes to the caller.
    tabla.Edit();
    return true;
  } catch (const EnxDatabaseError& e) {
    if (e.ErrorCode() != nxCodigo::RegistroBloqueado && e.ErrorCode() != nxCodigo::EsperaBloqueo)
      throw;
  }
  // The notice and the read-only switch happen once. An edificador that is already read-only
  // returns false quietly.
  if (!edificador.SoloLectura()) {
    TfrmPuntoBloqueo::MostrarBloqueado(nombreFicha(edificador), true, kAbrir);
    iconos(false, false, true);
    edificador.SetSoloLectura(true);
  }
  return false;
}

void TfrmPresentacion::plx_Bloqueo(int indice) {
  // Icons are cleared first and set again only by the branch that applies.
  iconos(false, false, false);
  TdmSolicitudes* s = Solicitudes();
  plx::TplxEdificador& edificador = Administrador()->Edificadores()[indice];
  // Reopening the sheet whose point is held (to mark the required information) keeps the lock;
  // another programme's sheet asks again.
  if (indice == puntoBloqueado_ && carrera_ == carreraBloqueada_ && editando(*s->nxtPuntos)) {
    // Only the read-only state is refreshed here; the held lock stays.
    edificador.SetSoloLectura(Permiso(indice) == kLetraLectura);
    return;
  }
  // The previous point's lock is released before the permission check, so a denied point also
  // leaves nothing held.
  LiberarBloqueos();
  const QString letra = Permiso(indice);
  if (letra == kLetraLectura) {
    TfrmPuntoBloqueo::MostrarSoloLectura(nombreFicha(edificador), true, kAbrir);
    iconos(false, true, false);
    edificador.SetSoloLectura(true);
  } else if (letra == kLetraDenegada) {
    iconos(true, false, false);
    TfrmPuntoBloqueo::MostrarDenegado(nombreFicha(edificador), kAbrir);
    iconos(false, false, false);
    // No sheet stays open, also when the side bar asks before closing the open one, and the
    // splash of the closing goes with it.
    Administrador()->SetEdificadorActivo(nullptr);
    TfrmSplash::Ocultar();
    // Aborts the administrator's open of the point after the view is emptied.
    throw qv::EAbort();
  }
  TDataSet& puntos = *s->nxtPuntos;
  if (!puntos.Active()) puntos.Open();
  // The lock is recorded only when the point's row exists and the edit succeeded, so a later
  // reopen can take the fast path above.
  if (puntos.Locate(QStringLiteral("idPuntos"), indice) && Bloquear(puntos, edificador)) {
    puntoBloqueado_ = indice;
    carreraBloqueada_ = carrera_;
  }
}

void TfrmPresentacion::CambiarFicha(int idFichas, int idTiposFicha) {
  plx::TplxAdministrador* adm = Administrador();
  // The duration point only adjusts containers and never locks a sheet.
  if (adm->IndiceAbierto() == kPuntoDuracion) return AjustarDuracionCarrera();
  plx::TplxEdificador* edificador = adm->EdificadorActivo();
  if (!edificador) return;
  if (frmPrincipal) frmPrincipal->Estado(QStringLiteral("Leyendo información de la ficha..."));
  iconos(false, false, false);
  TdmSolicitudes* s = Solicitudes();
  // Releases the previous sheet's lock before moving to another record.
  if (editando(*s->nxtFichas)) s->nxtFichas->Cancel();
  // A record without its row is registered first, so that it is locked like any other, except for
  // a read-only user, who writes nothing; the previous record's read-only state never stays.
  const bool lectura = Permiso(adm->IndiceAbierto()) == kLetraLectura;
  if (!lectura) s->RegistrarFicha(idFichas, idTiposFicha);
  // Reset first, so the previous sheet's state never carries over.
  edificador->SetSoloLectura(false);
  // A missing row or a successful lock leaves the sheet editable unless the permission is
  // read-only. A failed lock keeps the read-only state that Bloquear set, after its notice.
  if (!s->nxtFichas->Locate(QStringLiteral("idFichas;idTiposFicha"),
                            QVariantList{idFichas, idTiposFicha}) ||
      Bloquear(*s->nxtFichas, *edificador))
    edificador->SetSoloLectura(lectura);
  if (frmPrincipal) frmPrincipal->Estado(kListo);
}

void TfrmPresentacion::plx_Estado(int indice, plx::TplxPuntoInformacion punto,
                                  plx::TplxAbrirOperacion etapa) {
  plx::TplxAdministrador* adm = Administrador();
  // Indices outside the administrator's edificadores are ignored.
  if (indice < 0 || indice >= adm->Edificadores().Count()) return;
  plx::TplxEdificador& edificador = adm->Edificadores()[indice];
  const QString ficha = nombreFicha(edificador);
  const QString nombre = nombreEtapa(etapa);
  // Finishing hides the splash, clears its text, resets the status bar, and adjusts the duration
  // containers when that point is open.
  if (etapa == plx::fcoFinalizar) {
    Splash(QStringLiteral("Finalizando las operaciones de ") + ficha);
    TfrmSplash::Ocultar();
    if (frmPrincipal) frmPrincipal->pnlEstado0->setText(kListo);
    Splash({});
    if (adm->IndiceAbierto() == kPuntoDuracion) AjustarDuracionCarrera();
    return;
  }
  if (etapa != plx::fcoCargarTabla) return Splash(QStringLiteral("%1 de %2").arg(nombre, ficha));
  const QString linea = QStringLiteral("%1 de %2. Espere por favor").arg(nombre, ficha);
  plx::TComponentePresentadorMVP& presentador = edificador.GetPresentador();
  // A point number outside the presenter's range shows only the main line.
  if (punto.Punto < 0 || punto.Punto >= presentador.CantidadPuntos()) return Splash(linea);
  Splash(linea, QStringLiteral("Cargando: ") + presentador.GetPunto(punto.Punto)->Titulo);
}

void TfrmPresentacion::plx_Progreso(int posicion) {
  if (!frmPrincipal) return;
  frmPrincipal->prgCarga->setValue(posicion);
  // A position of -1 hides the bar. Any other value shows it at that position.
  frmPrincipal->prgCarga->setVisible(posicion != -1);
}

void TfrmPresentacion::plx_Requerido(const QString& mensaje) {
  // Shows the administrator's message and then unwinds out of its call with a silent abort.
  qv::qvMensaje(mensaje, qv::mtInformacion);
  throw qv::EAbort();
}

// The containers of the two oldest years of entrants follow the duration of the plan that the
// students' sheet shows: the first plan data set of that name in module order. Durations from 3
// to 6 years decide; any other leaves the containers as they are.
void TfrmPresentacion::AjustarDuracionCarrera() {
  plx::TplxEdificador* edificador = Administrador()->EdificadorActivo();
  if (!edificador || !lista_) return;
  TDataSet* planes = nullptr;
  for (QObject* modulo : lista_->Modulos())
    if ((planes = dynamic_cast<TDataSet*>(
             qvComponente(*modulo, QStringLiteral("nxqPlanesEstudioVigentes")))))
      break;
  // A plan data set that is missing, closed or empty leaves the containers untouched.
  if (!planes || !planes->Active() || planes->IsEmpty()) return;
  const int anios = planes->FieldByName(QStringLiteral("DuracionCarrera"))->AsInteger();
  bool ver101 = false, ver102 = false;
  // 3 or 4 years hide both containers, 5 shows only 102, and 6 shows both.
  switch (anios) {
    case 3:
    case 4:
      break;
    case 5:
      ver102 = true;
      break;
    case 6:
      ver101 = ver102 = true;
      break;
    default:
      return;
  }
  plx::TVistaFormulario& vista = edificador->GetVistaFormulario();
  const TSinActualizar sinActualizar(vista.GetPanelFinal());
  // Net count of containers hidden: +1 per hide and -1 per show. Hiding both gives 2; showing one
  // gives -1.
  int contador = 0;
  const auto ajustar = [&contador](QWidget* contenedor, bool ver) {
    if (!contenedor) return;
    if (contenedor->isVisibleTo(contenedor->parentWidget()) && !ver) {
      contenedor->hide();
      ++contador;
    } else if (!contenedor->isVisibleTo(contenedor->parentWidget()) && ver) {
      contenedor->show();
      --contador;
    }
  };
  QWidget* c101 = vista.GetContenedor(kAnioSinIngresantes);
  QWidget* c102 = vista.GetContenedor(kAnioPrevio);
  ajustar(c101, ver101);
  ajustar(c102, ver102);
  // Nothing moves when c102 is missing or when the visibility did not change overall.
  if (!c102 || contador == 0) return;
  QWidget* padre = c102->parentWidget();
  // Uses c102's height for both containers. With contador 2 and a height of 30, each widget moves
  // up 60; a negative count moves them down.
  const int desplazamiento = c102->height() * contador;
  bool siguiente = false;
  for (QObject* hijo : padre->children()) {
    // From c102 onward in the parent's child order, c102 itself included, each widget is shifted
    // by the offset.
    siguiente = siguiente || hijo == c102;
    if (auto* control = qobject_cast<QWidget*>(hijo); siguiente && control)
      control->move(control->x(), control->y() - desplazamiento);
  }
}

// ---- the interface

bool TfrmPresentacion::ExploradorVisible() const {
  // isHidden reflects the explicit setting, so this holds even while the window itself is not
  // shown.
  return !plxArbol->isHidden();
}

void TfrmPresentacion::MostrarExplorador(bool mostrar) {
  plxArbol->setVisible(mostrar);
}

bool TfrmPresentacion::SeccionesVisible() const {
  return !plxBarraLateral->isHidden();
}

void TfrmPresentacion::MostrarSecciones(bool mostrar) {
  plxBarraLateral->setVisible(mostrar);
}

void TfrmPresentacion::MostrarRequeridos(bool resaltar) {
  // Skips the administrator call when the state is unchanged. Before AbrirModulos there may be no
  // administrator to tell.
  if (resaltar == resaltar_) return;
  resaltar_ = resaltar;
  if (plx::TplxAdministrador* adm = Administrador()) adm->SetMostrarRequeridos(resaltar);
}

// Reads the global settings store, not the one given to the preferences dialog. It runs before
// Cargar so the template builds sheets with these values.
void TfrmPresentacion::AplicarPreferencias() {
  const qv::TqvConfiguracion& c = qv::qvConfiguracion();
  const int fondo = c.Leer(aj::Fondo);
  QPalette paleta = widget()->palette();
  paleta.setColor(QPalette::Window, plxColor(fondo));
  widget()->setPalette(paleta);
  plxPlantilla->SetColorFondo(fondo);
  plxPlantilla->Memo().SetAlto(c.Leer(aj::AlturaCuadro));
  plxPlantilla->FuenteGeneral().SetNombre(c.Leer(aj::Fuente));
  plxPlantilla->FuenteGeneral().SetSize(c.Leer(aj::FuenteSize));
  plxPlantilla->FuenteGeneral().SetColor(c.Leer(aj::FuenteColor));
}

// ---- closing

void TfrmPresentacion::closeEvent(QCloseEvent* evento) {
  // Closing is refused while loading or while the splash is up, because an administrator operation
  // is still running.
  if (cargando_ || TfrmSplash::Visible()) return evento->ignore();
  // After DescartarEdicion the pending edits are dropped. Otherwise a failed publish keeps the
  // window open.
  if (!sinPublicar_ && !PublicarEdiciones()) return evento->ignore();
  Cerrar();
  QMdiSubWindow::closeEvent(evento);
}

std::vector<TDataSet*> TfrmPresentacion::Ediciones() const {
  std::vector<TDataSet*> ediciones;
  if (!lista_) return ediciones;
  TdmSolicitudes* s = Solicitudes();
  for (QObject* modulo : lista_->Modulos()) {
    // The shared client module is skipped. nxtPuntos and nxtFichas are held in edit only as locks,
    // so they are not edits to publish.
    if (modulo == dmCliente) continue;
    for (QObject* hijo : modulo->children()) {
      auto* d = dynamic_cast<TDataSet*>(hijo);
      if (d && editando(*d) && !(s && (d == s->nxtPuntos || d == s->nxtFichas)))
        ediciones.push_back(d);
    }
  }
  return ediciones;
}

bool TfrmPresentacion::PublicarEdiciones() {
  try {
    for (TDataSet* d : Ediciones()) {
      // UpdateRecord moves the bound controls' values into the record before Modified is checked.
      // Unchanged records are cancelled to release them.
      d->UpdateRecord();
      if (d->Modified())
        d->Post();
      else
        d->Cancel();
    }
  } catch (const qv::EAbort&) {
    return false;
  } catch (...) {
    qv::qvManejarExcepcion(std::current_exception());
    return false;
  }
  return true;
}

// A text that does not convert is an entered value the server does not have either.
bool TfrmPresentacion::DescartarEdicion() {
  // Set before checking, so the next close skips publishing even when nothing is found to discard.
  sinPublicar_ = true;
  for (TDataSet* d : Ediciones()) {
    try {
      d->UpdateRecord();
    } catch (...) {
      // Returns at the first data set whose values do not convert or that has changes.
      return true;
    }
    if (d->Modified()) return true;
  }
  return false;
}

void TfrmPresentacion::Cerrar() {
  // The side components and the template let go of the administrator first, before the modules
  // that own it are freed.
  for (plx::TplxComponenteLateral* lateral :
       std::initializer_list<plx::TplxComponenteLateral*>{plxPanel, plxBarraLateral, plxArbol})
    lateral->SetAdministrador(nullptr);
  plxPlantilla->SetAdministrador(nullptr);
  // Every callback into this window is cleared before the modules are freed. A second call finds
  // no list and only detaches and clears the cache again.
  if (lista_) {
    if (TdmConvocatoria* convocatoria = Convocatoria()) {
      plx::TplxAdministrador* adm = convocatoria->plxAdministrador;
      adm->AlAbrirCerrarPLX = {};
      adm->AlBloquearPLX = {};
      adm->AlEstado = {};
      adm->AlProgreso = {};
      adm->AlRequerido = {};
      convocatoria->OnCambiarFicha = {};
      adm->SetEdificadorActivo(nullptr);
      adm->SetPariente(nullptr);
    }
    // The shared client module is taken out so that LiberarModulos only frees this window's own
    // modules.
    if (dmCliente) lista_->Quitar(dmCliente);
    lista_->LiberarModulos();
    lista_.reset();
  }
  // The style's pixmaps drawn for the sheets go with them; open windows draw theirs again.
  QPixmapCache::clear();
}

// ---- helpers

TdmConvocatoria* TfrmPresentacion::Convocatoria() const {
  // Null when there is no list, or when the list's convocatoria module is not a TdmConvocatoria.
  return lista_ ? dynamic_cast<TdmConvocatoria*>(lista_->ModuloConvocatoria()) : nullptr;
}

plx::TplxAdministrador* TfrmPresentacion::Administrador() const {
  TdmConvocatoria* convocatoria = Convocatoria();
  return convocatoria ? convocatoria->plxAdministrador : nullptr;
}

TdmSolicitudes* TfrmPresentacion::Solicitudes() const {
  // Throws rather than returning null, so callers never test it. Calls made while the list is gone
  // throw.
  TdmSolicitudes* s = lista_ ? lista_->ModuloSolicitudes() : nullptr;
  if (!s) throw qv::Exception(QStringLiteral("La presentación no tiene su módulo de solicitudes."));
  return s;
}

TDataSet& TfrmPresentacion::Carreras() const {
  // Both data sets are looked up by module and component name through the requests module.
  return Solicitudes()->DataSetDe(QStringLiteral("dmEstructuraGobierno"),
                                  QStringLiteral("nxqCarreras"));
}

TDataSet& TfrmPresentacion::UnidadesAcademicas() const {
  return Solicitudes()->DataSetDe(QStringLiteral("dmEstructuraGobierno"),
                                  QStringLiteral("nxqUnidadesAcademicas"));
}

// AlEstadoSplash, when set, receives every splash text, including the empty one sent when an
// operation finishes.
void TfrmPresentacion::Splash(const QString& estado, const QString& segunda) {
  TfrmSplash::Estado(estado, segunda);
  if (AlEstadoSplash) AlEstadoSplash(estado, segunda);
}
