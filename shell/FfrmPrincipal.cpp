/*
 * Builds the program's main window: the MDI area that hosts the presentation windows, the menus,
 * toolbar and status bar made from a table of named actions, and the commands those actions run.
 * Actions are kept in a map keyed by lowercase name and menus in a map keyed by caption, so the
 * menus and the toolbar can only be built after the actions, and the toolbar after the menus. Each
 * command runs under the program's handler, and those outside a fixed set demand the server
 * connection first. Enabling is recomputed whenever the event loop is about to wait, and commands
 * that open, import or export check first that the chosen database is not already open.
 */
#include "shell/FfrmPrincipal.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QProcess>
#include <QProgressBar>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyleFactory>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QUrl>

#include "core/FFuncionesCliente.h"
#include "core/qvAplicacion.h"
#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "core/qvCorreo.h"
#include "core/qvFinalizar.h"
#include "core/qvFormatosArchivos.h"
#include "core/qvNexusErrorDescripcion.h"
#include "core/qvFunciones.h"
#include "core/qvLog.h"
#include "core/qvMensaje.h"
#include "core/qvRelojArena.h"
#include "core/qvShell.h"
#include "core/qvSistema.h"
#include "datamodel/FdmConvocatoria.h"
#include "datamodel/FdmReporteIndicadores.h"
#include "framework/plxEdificador.h"
#include "datamodel/FdmEstructuraGobierno.h"
#include "framework/plxEstilo.h"
#include "framework/plxPlantilla.h"
#include "platform/nx/nxErrores.h"
#include "platform/report/rpDialogos.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qvModuloDatos.h"
#include "session/qvControlador.h"
#include "shell/FfrmAcercaDe.h"
#include "shell/FfrmAbrirPresentacionUA.h"
#include "shell/FfrmAdjuntarAnexos.h"
#include "shell/FfrmAsistenteNuevaPresentacionUA.h"
#include "shell/FfrmAsistenteNuevaPresentacion.h"
#include "shell/FfrmAsistenteInstitucional.h"
#include "shell/FfrmAsistenteGenerarDiscosCarga.h"
#include "shell/FfrmImprimir.h"
#include "shell/FfrmCarrerasGradoAgregarModificar.h"
#include "shell/FfrmModificarUA.h"
#include "shell/FfrmPreferencias.h"
#include "shell/FfrmPresentacion.h"
#include "shell/FfrmProgreso.h"
#include "shell/FfrmSeleccionarDocentes.h"
#include "shell/FfrmSplash.h"
#include "shell/FfrmPuntoBloqueo.h"
#include "shell/FfrmTipDelDia.h"
#include "shell/qvDialogoArchivo.h"

// Set at the end of the constructor and cleared by the destructor only while it still points at
// that window, so helpers such as TPasoComando, the file dialogs and the report hook may find it
// null and must check.
TfrmPrincipal* frmPrincipal = nullptr;

using plx::clHighlight;
using plx::clHighlightText;
using plx::plxColor;

namespace {

namespace aj = qv::ajustes;

// Estado swaps this exact text for estadoLibre, so a step that ends with "Listo" shows the
// no-connection text instead while the program is offline.
const QString kListo = QStringLiteral("Listo");
// The commands that work without the server; every other one needs it.
const QSet<QString> kSinServidor = {
    QStringLiteral("actagrandarfuente"),      QStringLiteral("actreducirfuente"),
    QStringLiteral("mnuconfigurarimpresora"), QStringLiteral("actpreferencias"),
    QStringLiteral("acttipdeldia"),           QStringLiteral("actacercade")};

// Runs a command under the program's handler; one that needs the server demands the connection
// first, so that without it the command offers to reconnect.
void ejecutarComando(bool servidor, const std::function<void()>& comando) {
  // The connection demand runs inside the same handler as the command, so whatever it raises ends
  // the call before the command starts; with no client module there is nothing to demand.
  qv::qvProteger([&] {
    if (servidor && dmCliente) dmCliente->ExigirConexion();
    comando();
  });
}

// The idle text: "Listo", or while the program has no connection, the text that says so.
const QString& estadoLibre() {
  // A missing client module counts as connected, so before the module exists the idle text is
  // "Listo".
  return dmCliente && !dmCliente->Conectado() ? kEstadoSinConexion : kListo;
}
const QString kAbriendo = QStringLiteral("Abriendo la presentación");
// The only help context number SolicitudAyuda answers; it is compared as it stands and opens the
// manual at the "Topic17" anchor.
constexpr int kAyudaTopic17 = 1241140;

// The short text of a hint (tooltip) and its long text (status bar); a hint without "|" gives
// both.
QString hintCorto(const QString& hint) {
  // For "Abrir presentación|Abre una presentación existente." this gives "Abrir presentación"; a
  // hint without "|" comes back whole.
  return hint.section('|', 0, 0);
}
QString hintLargo(const QString& hint) {
  // section from index 1 keeps everything after the first "|", so a long text that holds further
  // "|" characters stays whole.
  return hint.contains('|') ? hint.section('|', 1) : hint;
}

// The rights that enable the management commands, none before the sign-in.
struct Derechos {
  // All rights default to false, so the management commands stay disabled before the sign-in.
  bool clientes = false, clientesModelos = false, fichaDocente = false;
};

Derechos derechos() {
  // An inactive or empty users query gives no rights, which also keeps the field reads below off
  // an empty set.
  if (!dmCliente || !dmCliente->nxqUsuarios->Active() || dmCliente->nxqUsuarios->IsEmpty())
    return {};
  return {dmCliente->AdministraClientes(), dmCliente->AdministraClientesModelos(),
          dmCliente->FichaDocente()};
}

QString campoUsuario(const char* nombre) {
  if (!dmCliente || !dmCliente->nxqUsuarios->Active() || dmCliente->nxqUsuarios->IsEmpty())
    return {};
  // The named field of the current user row as text; before the sign-in both fields are empty and
  // the user panel shows just " ()".
  return dmCliente->nxqUsuarios->FieldByName(QString::fromLatin1(nombre))->AsString();
}

IVentanaPresentacion* presentacionDe(QMdiSubWindow* ventana) {
  if (!ventana) return nullptr;
  // The contents widget is tried first; TfrmPresentacion is itself the sub-window, so it is found
  // by the second cast.
  if (auto* p = dynamic_cast<IVentanaPresentacion*>(ventana->widget())) return p;
  return dynamic_cast<IVentanaPresentacion*>(ventana);
}

// The Fusion look in the variants the settings name: flat, ultra-flat and the office colours.
class TEstiloFusion : public QProxyStyle {
 public:
  // The object name follows the variant: 0 flat, 1 ultra-flat, any other value office;
  // AplicarEstilo only passes 0, 1 and 4.
  explicit TEstiloFusion(int variante) : QProxyStyle(QStyleFactory::create("Fusion")) {
    setObjectName(variante == 0   ? QStringLiteral("fusion-plano")
                  : variante == 1 ? QStringLiteral("fusion-ultraplano")
                                  : QStringLiteral("fusion-office"));
    variante_ = variante;
  }
  QPalette standardPalette() const override {
    QPalette paleta = QProxyStyle::standardPalette();
    // Ultra-flat paints buttons in the window colour, so they do not stand out from their
    // background.
    if (variante_ == 1) {
      paleta.setColor(QPalette::Button, paleta.color(QPalette::Window));
    } else if (variante_ == 4) {
      // The office variant replaces the window and button colours with two light blue tones; every
      // other role keeps Fusion's colour.
      paleta.setColor(QPalette::Window, QColor(221, 236, 254));
      paleta.setColor(QPalette::Button, QColor(195, 218, 249));
    }
    return paleta;
  }
  int pixelMetric(PixelMetric metrica, const QStyleOption* opcion,
                  const QWidget* control) const override {
    // Ultra-flat reports no frame width for frames and toolbars, which removes their borders;
    // every other metric comes from Fusion.
    if (variante_ == 1 && (metrica == PM_DefaultFrameWidth || metrica == PM_ToolBarFrameWidth))
      return 0;
    return QProxyStyle::pixelMetric(metrica, opcion, control);
  }

 private:
  int variante_;
};

// The desktop's own style, as it was before the settings changed it.
const QString& estiloEscritorio() {
  // The static is filled on the first call only, so AplicarEstilo calls this before it installs
  // any style, and the name kept is the desktop's original one even after setStyle replaces the
  // application style.
  static const QString nombre = QApplication::style()->name();
  return nombre;
}

// The picture beside the items of the Presentación menu: the program's title written upwards,
// the picture as high as the title with a margin of 8 pixels at each end, so that the menu,
// which centres it, shows the title whole.
QPixmap imagenBarra() {
  const QFont fuente(QStringLiteral("Tahoma"), 11, QFont::Bold);
  const QString titulo = qv::qvTituloSistema();
  // The width is fixed at 23 and the height is the title's advance plus 8 at each end; a title 200
  // pixels wide gives a 23 × 216 picture.
  QPixmap imagen(23, QFontMetrics(fuente).horizontalAdvance(titulo) + 2 * 8);
  QPainter p(&imagen);
  QLinearGradient degradado(0, 0, 0, imagen.height());
  degradado.setColorAt(0, QColor(113, 111, 100));
  degradado.setColorAt(1, QColor(0, 0, 0));
  p.fillRect(imagen.rect(), degradado);
  p.setPen(Qt::white);
  p.setFont(fuente);
  // The origin moves to x 17, 8 pixels above the bottom, and the rotation by -90 degrees makes the
  // text run upwards from there, ending 8 pixels below the top.
  p.translate(17, imagen.height() - 8);
  p.rotate(-90);
  p.drawText(0, 0, titulo);
  return imagen;
}

// The Presentación menu: a black strip at its left with the picture vertically centred.
class TMenuBarra : public QMenu {
 public:
  TMenuBarra(const QString& titulo, QWidget* padre) : QMenu(titulo, padre), barra_(imagenBarra()) {
    // The left margin is as wide as the strip plus one pixel, so the items start to the right of
    // the strip painted below.
    setContentsMargins(barra_.width() + 1, 0, 0, 0);
  }

 protected:
  void paintEvent(QPaintEvent* evento) override {
    QMenu::paintEvent(evento);
    QPainter p(this);
    // The strip is painted after the menu itself, over its left margin; the picture sits at x 1,
    // centred on the menu's height, and a menu shorter than the picture gets a negative offset
    // that clips both ends.
    const QRect franja(0, 0, barra_.width() + 1, height());
    p.fillRect(franja, Qt::black);
    p.drawPixmap(1, (franja.height() - barra_.height()) / 2, barra_);
  }

 private:
  QPixmap barra_;
};

// One Escape out of a menu of the bar leaves the bar too: Qt keeps the bar holding the keys after
// it, with its title lit, until a second Escape, so that Tab seems to do nothing. Once the menu
// has closed and no other is open, the bar gets that second Escape and gives the keys back to the
// control that had them.
class TSalidaDelMenu : public QObject {
 public:
  explicit TSalidaDelMenu(QMenuBar& barra) : QObject(&barra), barra_(barra) {}

 protected:
  bool eventFilter(QObject*, QEvent* evento) override {
    // Only Escape presses are looked at; the check is queued so that it runs after the menu has
    // handled the key and closed.
    if (evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape)
      QMetaObject::invokeMethod(
          this,
          [this] {
            // The bar gets the second Escape only when it still holds the keyboard and no other
            // popup (such as another menu) is open.
            if (!barra_.hasFocus() || QApplication::activePopupWidget()) return;
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&barra_, &escape);
          },
          Qt::QueuedConnection);
    // The filter never consumes the key, so the menu still closes on this Escape as usual.
    return false;
  }

 private:
  QMenuBar& barra_;
};

// A menu entry with a caption of its own that stands for an action: it runs the action and
// follows its enabling, visibility and check.
QAction* entrada(QAction* accion, const QString& texto, QObject* duenio) {
  // The entry copies the icon, tips and checkability of the action but shows its own caption, so
  // the same action can appear under a shorter caption inside a submenu.
  auto* e = new QAction(accion->icon(), texto, duenio);
  e->setStatusTip(accion->statusTip());
  e->setToolTip(accion->toolTip());
  e->setCheckable(accion->isCheckable());
  // seguir copies the action's enabled, visible and checked state into the entry; it runs once now
  // and again on each change signal of the action.
  const auto seguir = [e, accion] {
    e->setEnabled(accion->isEnabled());
    e->setVisible(accion->isVisible());
    e->setChecked(accion->isChecked());
  };
  seguir();
  QObject::connect(accion, &QAction::changed, e, seguir);
  // Triggering the entry triggers the action, so its command runs through the action's own
  // connection.
  QObject::connect(e, &QAction::triggered, accion, [accion] { accion->trigger(); });
  return e;
}

}  // namespace

// ---- grid style and balloon

void TEstiloGrillaWindowsStandard::Aplicar(QAbstractItemView& grilla) const {
  QPalette paleta = grilla.palette();
  // Base, alternate base, text and button colours are set for the active, inactive and disabled
  // groups alike, so a grid looks the same when it loses focus or is disabled.
  for (const auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    paleta.setColor(grupo, QPalette::Base, plxColor(ColorContenido));
    paleta.setColor(grupo, QPalette::AlternateBase, plxColor(ColorContenido));
    paleta.setColor(grupo, QPalette::Text, plxColor(ColorTexto));
    paleta.setColor(grupo, QPalette::Button, plxColor(ColorEncabezado));
  }
  // Only the highlight differs by group: the active grid uses the system highlight, an inactive
  // one the inactive-selection colour with normal text.
  paleta.setColor(QPalette::Active, QPalette::Highlight, plxColor(clHighlight));
  paleta.setColor(QPalette::Active, QPalette::HighlightedText, plxColor(clHighlightText));
  paleta.setColor(QPalette::Inactive, QPalette::Highlight, plxColor(ColorSeleccionInactiva));
  paleta.setColor(QPalette::Inactive, QPalette::HighlightedText, plxColor(ColorTexto));
  grilla.setPalette(paleta);
  grilla.setFont(Fuente);
  QHeaderView* encabezado = nullptr;
  // Only tables and trees have a header here; for any other view encabezado stays null and only
  // the grid itself is changed.
  if (auto* tabla = qobject_cast<QTableView*>(&grilla)) encabezado = tabla->horizontalHeader();
  if (auto* arbol = qobject_cast<QTreeView*>(&grilla)) encabezado = arbol->header();
  // The header takes the grid's regular font: only group rows and the group-by box are bold.
  if (encabezado) encabezado->setPalette(paleta);
}

// The ToolTip window flag makes the balloon a floating top-level window above its parent.
TGloboMensaje::TGloboMensaje(QWidget* padre) : QLabel(padre, Qt::ToolTip) {
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  QPalette paleta = palette();
  paleta.setColor(QPalette::WindowText, QToolTip::palette().color(QPalette::ToolTipText));
  setPalette(paleta);
  setWordWrap(true);
  setMaximumWidth(300);
  // The top margin of 14 leaves room for the tip, which paintEvent draws in the upper 8 pixels.
  setContentsMargins(8, 14, 8, 6);
  // A translucent background lets only the painted balloon path show, so the corners around the
  // rounded body stay see-through.
  setAttribute(Qt::WA_TranslucentBackground);
  auto* sombra = new QGraphicsDropShadowEffect(this);
  sombra->setOffset(3, 3);
  sombra->setBlurRadius(6);
  setGraphicsEffect(sombra);
}

void TGloboMensaje::Mostrar(QWidget* control, const QString& texto) {
  // The filter on a previous control is removed before the new one is taken, so only one control
  // is watched at a time.
  if (control_) control_->removeEventFilter(this);
  control_ = control;
  setText(texto);
  adjustSize();
  const QPoint punta = control->mapToGlobal(control->rect().center());
  // paintEvent puts the tip at x 16, so moving 16 pixels left puts the tip on the control's
  // centre.
  move(punta.x() - 16, punta.y());
  control->installEventFilter(this);
  // UniqueConnection keeps repeated messages on the same control from stacking connections to its
  // destruction.
  connect(control, &QObject::destroyed, this, &QWidget::hide, Qt::UniqueConnection);
  // An application-wide filter lets any click or key press anywhere close the balloon.
  qApp->installEventFilter(this);
  show();
  raise();
}

void TGloboMensaje::hideEvent(QHideEvent* evento) {
  // Whatever hid the balloon, both filters go and the control is forgotten, so the next Mostrar
  // starts clean.
  qApp->removeEventFilter(this);
  if (control_) control_->removeEventFilter(this);
  control_ = nullptr;
  QLabel::hideEvent(evento);
}

bool TGloboMensaje::eventFilter(QObject* objeto, QEvent* evento) {
  switch (evento->type()) {
    // Any mouse press or key press in the program hides the balloon; so does hiding the control it
    // points at.
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
      hide();
      break;
    case QEvent::Hide:
      if (objeto == control_) hide();
      break;
    default:
      break;
  }
  // The base call receives every event and the balloon consumes none, so the click or key that
  // closed it still reaches its target.
  return QLabel::eventFilter(objeto, evento);
}

void TGloboMensaje::paintEvent(QPaintEvent* evento) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath globo;
  // The body starts 8.5 pixels down, leaving the top 8 for the tip; the half-pixel insets centre
  // the one-pixel outline on pixel edges.
  globo.addRoundedRect(QRectF(rect()).adjusted(0.5, 8.5, -0.5, -0.5), 6, 6);
  QPainterPath punta;
  // The tip is a triangle from (10, 9) up to (16, 0) and down to (24, 9); its base lies one pixel
  // inside the body, and the union drops the outline between tip and body.
  punta.moveTo(10, 9);
  punta.lineTo(16, 0);
  punta.lineTo(24, 9);
  globo = globo.united(punta);
  p.setPen(palette().color(QPalette::WindowText));
  p.setBrush(QToolTip::palette().color(QPalette::ToolTipBase));
  p.drawPath(globo);
  // The label's own painting comes last, so the text is drawn on top of the balloon.
  QLabel::paintEvent(evento);
}

// ---- creation

namespace {

// ApplicationEvents1Help: F1 that no shortcut took (in a dialog, where the manual's shortcut does
// not reach) is a help request with the help-context number of the focused control, looked at
// once, as the key reaches that control.
class TSolicitudesAyuda : public QObject {
 public:
  using QObject::QObject;
  // Only the F1 press at the focused control counts, so the key that also passes through the
  // filter for other objects is looked at once.
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(evento)->key() != Qt::Key_F1 ||
        objeto != QApplication::focusWidget())
      return false;
    bool atendida = false;
    const auto* control = static_cast<const QWidget*>(objeto);
    qv::qvProteger(
        [&] { atendida = TfrmPrincipal::SolicitudAyuda(qv::qvContextoAyuda(control)); });
    // True consumes the key; false, which is also the result when the handler caught an error,
    // lets it go on to the control.
    return atendida;
  }
};

}  // namespace

TfrmPrincipal::TfrmPrincipal(QWidget* padre) : QMainWindow(padre) {
  setObjectName(QStringLiteral("frmPrincipal"));
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, plxColor(14215660));
  setPalette(paleta);
  // The window cannot be made smaller than this size.
  setMinimumSize(457, 351);
  // Nearly the whole screen also where no window manager maximises it; restored, its frame and
  // caption stay on the screen too.
  if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
    // The window is placed at the top-left of the available area and sized to it less its frame
    // margins before being maximised, so that a restored window keeps its caption and frame on
    // screen.
    const QMargins marco = qv::qvMarcoVentana(*this);
    move(pantalla->availableGeometry().topLeft());
    resize(pantalla->availableGeometry().size().shrunkBy(marco));
  }
  setWindowState(Qt::WindowMaximized);

  mdiArea = new QMdiArea(this);
  setCentralWidget(mdiArea);
  msgPuntos = new TGloboMensaje(this);
  // The order matters: the menus look actions up by name, the toolbar looks up menus by caption,
  // and the status panels must exist before ActualizarAcciones and the user text below.
  CrearAcciones();
  CrearMenus();
  CrearBarra();
  CrearEstado();
  // Activating another window refreshes the annex and font commands, which depend on the active
  // window and not only on the count of windows that ActualizarAcciones compares.
  connect(mdiArea, &QMdiArea::subWindowActivated, this, [this] {
    qv::qvProteger([this] {
      ActualizarAnexos();
      ActualizarFuentes();
    });
  });

  // The global pointer is published only after the widgets exist, so the hooks and helpers that
  // reach the window through it see it built.
  frmPrincipal = this;
  qApp->installEventFilter(new TSolicitudesAyuda(this));
  // The hook hides the report entries 6 to 15; entries 1 to 5 and 16 stay visible. Once the window
  // is gone the hook does nothing.
  TdmConvocatoriaGanchos::OcultarReportesIndicadores = [] {
    if (!frmPrincipal) return;
    for (int i = 6; i <= 15; ++i)
      frmPrincipal->Accion(QStringLiteral("mnuReporteIndicadores") + QString::number(i))
          ->setVisible(false);
  };
  // At start the MDI area holds no windows, so 0 differs from 100 and the call below does the full
  // update instead of returning early.
  ventanasVistas_ = 100;
  ActualizarAcciones(true);
  // The second panel shows the signed-in user's description with the group in parentheses.
  pnlEstado2->setText(
      QStringLiteral("%1 (%2)").arg(campoUsuario("Descripcion"), campoUsuario("Grupo")));
  QString titulo = qv::qvTituloCompleto();
  // The title gets a suffix for the checker, safe and silent modes; any other mode keeps the plain
  // title.
  switch (qv::qvModoEjecucion()) {
    case qv::meComprobador:
      titulo += QStringLiteral(" [Comprobador de errores]");
      break;
    case qv::meSeguro:
      titulo += QStringLiteral(" [Modo seguro]");
      break;
    case qv::meSilencioso:
      titulo += QStringLiteral(" [Modo silencioso]");
      break;
    default:
      break;
  }
  Titulo(titulo);
  AplicarPreferencias();
  CrearComplementos();

  // aboutToBlock fires each time the event loop is about to wait, so the commands follow every
  // change; with soloCambios the window part is skipped when the count of windows is unchanged,
  // while the rights part always runs.
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          [this] { qv::qvProteger([this] { ActualizarAcciones(true); }); });
}

TfrmPrincipal::~TfrmPrincipal() {
  // The children go after this part of the window: what they signal must not reach it.
  disconnect(mdiArea, nullptr, this, nullptr);
  disconnect(QAbstractEventDispatcher::instance(), nullptr, this, nullptr);
  // Cleared only while it still points here, so a newer main window keeps its own pointer.
  if (frmPrincipal == this) frmPrincipal = nullptr;
}

void TfrmPrincipal::CrearAcciones() {
  using Metodo = void (TfrmPrincipal::*)();
  struct Def {
    const char* nombre;
    const char* caption;
    const char* atajo;
    const char* hint;
    bool check;
    QStyle::StandardPixmap icono;
    Metodo metodo;
  };
  // Each row gives the object name, the caption with its & mnemonic, the shortcut text, the hint
  // as "short|long", whether it checks, the standard icon and the method; rows with a null method
  // are wired below through enlazar.
  static const Def kAcciones[] = {
      {"actNuevaPresentacionUA", "&Nueva Unidad Académica...", "Ctrl+Shift+N",
       "Nueva presentación|Crea una nueva presentación para la Unidad académica.", false,
       QStyle::SP_FileDialogNewFolder, &TfrmPrincipal::NuevaUnidadAcademica},
      {"actNuevaPresentacion", "Nueva &carrera...", "Ctrl+N",
       "Nueva carrera|Crea una nueva carrera dentro de una unidad académica.", false,
       QStyle::SP_FileIcon, &TfrmPrincipal::NuevaCarrera},
      {"actAbrirPresentacion", "&Abrir", "Ctrl+A",
       "Abrir presentación|Abre una presentación existente.", false, QStyle::SP_DialogOpenButton,
       &TfrmPrincipal::AbrirPresentacion},
      {"actCerrarPresentacion", "&Cerrar", "Ctrl+F4",
       "Cerrar presentación|Cierra la presentación actual.", false, QStyle::SP_DialogCloseButton,
       nullptr},
      {"actModificarInstitucion", "&Información de la institución", "",
       "Modificar datos institucionales|Permite modificar la información de la Institución "
       "Universitaria.",
       false, QStyle::SP_FileDialogInfoView, &TfrmPrincipal::ModificarInstitucion},
      {"actModificarPresentacionUA", "Modificar &Unidad Académica", "",
       "Modificar Unidad Académica|Permite modificar la estructura de una Unidad Académica.", false,
       QStyle::SP_FileDialogDetailedView, &TfrmPrincipal::ModificarUnidadAcademica},
      {"actModificarPresentacion", "&Carrera...", "",
       "Modificar carrera|Permite modificar la estructura de una carrera.", false,
       QStyle::SP_FileDialogContentsView, &TfrmPrincipal::ModificarCarrera},
      {"actEliminarPresentacion", "&Unidad Académica", "",
       "Eliminar Unidad Académica|Permite eliminar una Unidad Académica existente.", false,
       QStyle::SP_TrashIcon, &TfrmPrincipal::EliminarUnidadAcademica},
      {"actEliminarPresentacionCarrera", "&Carrera", "",
       "Eliminar Carrera|Permite eliminar Carreras dentro de una Unidad Académica.", false,
       QStyle::SP_DialogDiscardButton, &TfrmPrincipal::EliminarCarrera},
      {"actGenerarDiscos", "&Generar discos", "Ctrl+G",
       "Generar discos|Inicia el asistente para generar los discos del formalia.", false,
       QStyle::SP_DriveCDIcon, &TfrmPrincipal::GenerarDiscos},
      {"actAdjuntarAnexos", "Adjuntar ane&xos", "",
       "Adjuntar anexos|Permite adjuntar información adicional en formato electrónico.", false,
       QStyle::SP_FileLinkIcon, &TfrmPrincipal::AdjuntarAnexos},
      {"actImportarUA", "&Unidad Académica...", "",
       "Importar Unidad Académica|Permite importar una Unidad Académica.", false,
       QStyle::SP_ArrowDown, &TfrmPrincipal::ImportarUA},
      {"actImportarCarrera", "&Carrera...", "",
       "Importar carrera|Permite importar una carrera a una Unidad Académica.", false,
       QStyle::SP_ArrowDown, &TfrmPrincipal::ImportarCarrera},
      {"actImportarFicha", "Ficha de &docente...", "",
       "Importar ficha de docente|Permite importar una ficha de docente a una Unidad Académica.",
       false, QStyle::SP_ArrowDown, &TfrmPrincipal::ImportarFichas},
      {"actExportarUA", "&Unidad Académica...", "",
       "Exportar Unidad Académica|Permite exportar una Unidad Académica.", false,
       QStyle::SP_ArrowUp, &TfrmPrincipal::ExportarUA},
      {"actExportarCarrera", "&Carrera...", "", "Exportar carrera|Permite exportar una carrera.",
       false, QStyle::SP_ArrowUp, &TfrmPrincipal::ExportarCarrera},
      {"actExportarFicha", "&Ficha de docente...", "",
       "Exportar ficha de docente|Permite exportar una ficha de docente.", false,
       QStyle::SP_ArrowUp, &TfrmPrincipal::ExportarFicha},
      {"actActualizarDatos", "Actuali&zar información", "F5",
       "Actualizar información|Actualiza los datos del punto o ficha actual.", false,
       QStyle::SP_BrowserReload, &TfrmPrincipal::ActualizarDatos},
      {"actSalir", "&Salir", "Alt+F4", "Salir|Cierra esta ventana y finaliza la aplicación.", false,
       QStyle::SP_DialogCancelButton, nullptr},
      {"actExplorador", "&Explorador", "F11",
       "Ver explorador|Muestra u oculta la barra de exploración.", true, QStyle::SP_DirOpenIcon,
       nullptr},
      {"actSecciones", "&Secciones del formulario", "F12",
       "Secciones del formalia|Muestra u oculta el panel de secciones del formalia.", true,
       QStyle::SP_FileDialogListView, nullptr},
      {"actInformacionRequerida", "&Resaltar la información requerida incompleta", "",
       "Ver información requerida|Resalta la información requerida incompleta del punto "
       "actual.",
       true, QStyle::SP_MessageBoxWarning, nullptr},
      {"actAgrandarFuente", "&Aumentar fuente", "",
       "Aumentar fuente|Aumenta el tamaño de la fuente de la presentación actual.", false,
       QStyle::SP_TitleBarShadeButton, &TfrmPrincipal::AgrandarFuente},
      {"actReducirFuente", "&Reducir fuente", "",
       "Reducir fuente|Reduce el tamaño de la fuente de la presentación actual.", false,
       QStyle::SP_TitleBarUnshadeButton, &TfrmPrincipal::ReducirFuente},
      {"actImprimirPresentacion", "&Generar reporte del punto actual", "Ctrl+R",
       "Generar reporte|Genera un reporte del punto actual para imprimir o exportar.", false,
       QStyle::SP_FileDialogDetailedView, &TfrmPrincipal::ImprimirPresentacion},
      {"mnuConfigurarImpresora", "&Configurar impresora", "",
       "Configurar impresora|Configura la impresora predeterminada para la impresión de las "
       "fichas.",
       false, QStyle::SP_ComputerIcon, &TfrmPrincipal::ConfigurarImpresora},
      {"actPreferencias", "&Preferencias", "Ctrl+P",
       "Preferencias|Muestra el cuadro de diálogo con las opciones del sistema.", false,
       QStyle::SP_FileDialogDetailedView, &TfrmPrincipal::Preferencias},
      {"actMosaicoH", "&Mosaico horizontal", "",
       "Mosaico horizontal|Ordena las ventanas abiertas en forma de mosaico horizontal.", false,
       QStyle::SP_ToolBarVerticalExtensionButton, nullptr},
      {"actMosaicoV", "M&osaico vertical", "",
       "Mosaico vertical|Ordena las ventanas abiertas en forma de mosaico vertical.", false,
       QStyle::SP_ToolBarHorizontalExtensionButton, nullptr},
      {"actCascada", "&Cascada", "", "Cascada|Agrupa las ventanas abiertas en forma de cascada.",
       false, QStyle::SP_TitleBarNormalButton, nullptr},
      {"actMinimizarTodo", "M&inimizar todo", "",
       "Minimizar todo|Minimiza todas las ventanas abiertas.", false, QStyle::SP_TitleBarMinButton,
       nullptr},
      {"actOrganizarIconos", "&Organizar íconos", "",
       "Organizar íconos|Organiza las ventanas minimizadas.", false, QStyle::SP_FileDialogListView,
       nullptr},
      {"actContenidos", "&Manual de ayuda", "F1",
       "Ayuda del sistema|Inicia el manual de ayuda de esta aplicación.", false,
       QStyle::SP_DialogHelpButton, nullptr},
      {"actTipDelDia", "&Consejo del día", "",
       "Consejo del día|Muestra el cuadro de diálogo de consejo del día.", false,
       QStyle::SP_MessageBoxInformation, &TfrmPrincipal::MostrarTipDelDia},
      {"actSoporteTecnico", "&Soporte técnico", "",
       "Soporte técnico|Contactar por correo electrónico al soporte técnico del sistema.", false,
       QStyle::SP_DialogYesButton, nullptr},
      {"actSitioWEB", "Sitio &Web de MIRTEL", "",
       "Sitio WEB de MIRTEL|Inicia una ventana de exploración para navegar por el sitio de "
       "MIRTEL.",
       false, QStyle::SP_DriveNetIcon, nullptr},
      {"actAcercaDe", "&Acerca de...", "",
       "Acerca de|Muestra información importante sobre esta aplicación.", false,
       QStyle::SP_MessageBoxQuestion, &TfrmPrincipal::AcercaDe},
  };
  for (const Def& d : kAcciones) {
    // The icon comes from the standard pixmaps of the style in effect when the action is made.
    auto* accion = new QAction(style()->standardIcon(d.icono), QString::fromUtf8(d.caption), this);
    accion->setObjectName(QString::fromLatin1(d.nombre));
    accion->setCheckable(d.check);
    const QString hint = QString::fromUtf8(d.hint);
    // An empty shortcut text gives an empty sequence, so the action has no shortcut and its
    // tooltip no parentheses.
    const QKeySequence atajo(QString::fromLatin1(d.atajo));
    accion->setShortcut(atajo);
    // With a shortcut the tooltip appends it, e.g. "Abrir presentación (Ctrl+A)"; without one it
    // is just the short hint.
    accion->setToolTip(atajo.isEmpty() ? hintCorto(hint)
                                       : hintCorto(hint) + QStringLiteral(" (") +
                                             atajo.toString(QKeySequence::PortableText) + ')');
    accion->setStatusTip(hintLargo(hint));
    // The server check goes by lowercase name: actPreferencias is in kSinServidor and runs
    // offline, actAbrirPresentacion is not and demands the connection.
    const bool servidor = !kSinServidor.contains(accion->objectName().toLower());
    if (d.metodo)
      connect(accion, &QAction::triggered, this,
              [this, m = d.metodo, servidor] { ejecutarComando(servidor, [&] { (this->*m)(); }); });
    // Stored under the lowercase name, so Accion finds it whatever the case of the name asked for.
    acciones_.insert(accion->objectName().toLower(), accion);
    // Added to the main window as well, so its shortcut works while the window is active.
    addAction(accion);
  }
  // enlazar attaches a handler by action name; the handler runs under the program's handler and
  // receives the check state, and these commands do not demand the server.
  const auto enlazar = [this](const char* nombre, auto&& accion) {
    connect(Accion(QString::fromLatin1(nombre)), &QAction::triggered, this,
            [accion](bool marcada) { qv::qvProteger([&] { accion(marcada); }); });
  };
  enlazar("actSalir", [this](bool) { close(); });
  enlazar("actCerrarPresentacion", [this](bool) {
    // Closes only the active sub-window; its close event may still refuse.
    if (QMdiSubWindow* activa = mdiArea->currentSubWindow()) activa->close();
  });
  enlazar("actExplorador", [this](bool marcada) {
    // With no presentation active the check changes but nothing is shown or hidden.
    if (IVentanaPresentacion* p = PresentacionActiva()) p->MostrarExplorador(marcada);
  });
  enlazar("actSecciones", [this](bool marcada) {
    if (IVentanaPresentacion* p = PresentacionActiva()) p->MostrarSecciones(marcada);
  });
  enlazar("actInformacionRequerida", [this](bool marcada) {
    if (IVentanaPresentacion* p = PresentacionActiva()) p->MostrarRequeridos(marcada);
  });
  enlazar("actMosaicoH", [this](bool) { Mosaico(true); });
  enlazar("actMosaicoV", [this](bool) { Mosaico(false); });
  enlazar("actCascada", [this](bool) { mdiArea->cascadeSubWindows(); });
  enlazar("actMinimizarTodo", [this](bool) {
    // Painting is suspended while every window minimises, so the area repaints once at the end.
    setUpdatesEnabled(false);
    for (QMdiSubWindow* ventana : mdiArea->subWindowList()) ventana->showMinimized();
    setUpdatesEnabled(true);
  });
  enlazar("actOrganizarIconos", [this](bool) {
    // The minimised windows in a row along the bottom.
    int x = 0;
    // Each minimised window is put at the bottom of the viewport, and x advances by its width, so
    // they line up from the left in list order.
    for (QMdiSubWindow* ventana : mdiArea->subWindowList())
      if (ventana->isMinimized()) {
        ventana->move(x, mdiArea->viewport()->height() - ventana->height());
        x += ventana->width();
      }
  });
  // Called with no topic, the manual opens at its start.
  enlazar("actContenidos", [](bool) { AbrirAyuda(); });
  enlazar("actSoporteTecnico", [](bool) { SoporteTecnico(); });
  enlazar("actSitioWEB", [](bool) { qv::qvAbrirSitioWeb(); });

  // The new-programme action is hidden; its entry in the Nueva submenu follows the action's
  // visibility, so that entry is hidden too.
  Accion(QStringLiteral("actNuevaPresentacion"))->setVisible(false);
  // Sixteen report actions, one a number; the mnemonic moves along the caption from 10 on so that
  // each keeps a distinct key.
  for (int i = 1; i <= 16; ++i) {
    static const char* const kCaptions[] = {
        "Reporte &1",  "Reporte &2",  "Reporte &3",  "Reporte &4",  "Reporte &5",  "Reporte &6",
        "Reporte &7",  "Reporte &8",  "Reporte &9",  "Reporte 1&0", "&Reporte 11", "R&eporte 12",
        "Re&porte 13", "Rep&orte 14", "Repor&te 15", "Repor&te 16"};
    auto* entrada = new QAction(QString::fromLatin1(kCaptions[i - 1]), this);
    entrada->setObjectName(QStringLiteral("mnuReporteIndicadores") + QString::number(i));
    entrada->setToolTip(QStringLiteral("Reporte ") + QString::number(i));
    entrada->setStatusTip(QStringLiteral("Generar el reporte de evaluación Nro. ") +
                          QString::number(i) + '.');
    // Every report demands the server and runs ReporteIndicadores with its number.
    connect(entrada, &QAction::triggered, this,
            [this, i] { ejecutarComando(true, [&] { ReporteIndicadores(i); }); });
    // Stored by lowercase name like the table's actions, so the hook and the menus can find them
    // with Accion.
    acciones_.insert(entrada->objectName().toLower(), entrada);
  }
}

QAction* TfrmPrincipal::Accion(const QString& nombre) const {
  // Unknown names give null.
  return acciones_.value(nombre.toLower());
}

QMenu* TfrmPrincipal::Menu(const QString& titulo) const {
  // Menus are looked up by their exact caption, mnemonic included, e.g. "&Nueva".
  return menus_.value(titulo);
}

void TfrmPrincipal::CrearMenus() {
  // An entry: an action by name, "|" for a separator, or a submenu by its caption.
  const auto agregar = [this](QMenu* menu, const QStringList& entradas) {
    for (const QString& e : entradas) {
      if (e == QLatin1String("|")) {
        menu->addSeparator();
      } else if (e.startsWith(QLatin1String("menu:"))) {
        // A submenu entry takes the menu from the map, so it must already exist: the submenus are
        // created below before the bar menus refer to them.
        menu->addMenu(menus_.value(e.mid(5)));
      } else if (e.contains('=')) {
        // "actModificarPresentacionUA=&Unidad Académica..." puts that action in the menu under the
        // caption "&Unidad Académica...", while the toolbar and other menus keep its own caption.
        menu->addAction(entrada(Accion(e.section('=', 0, 0)), e.section('=', 1), menu));
      } else {
        menu->addAction(Accion(e));
      }
    }
  };
  const auto submenu = [this, &agregar](const QString& titulo, const QString& imagen,
                                        const QStringList& entradas) {
    auto* menu = new QMenu(titulo, this);
    // A submenu takes its icon from the named action, which is also the icon its toolbar button
    // shows.
    menu->setIcon(Accion(imagen)->icon());
    menus_.insert(titulo, menu);
    agregar(menu, entradas);
    return menu;
  };
  submenu(QStringLiteral("&Nueva"), QStringLiteral("actNuevaPresentacionUA"),
          {QStringLiteral("actNuevaPresentacionUA=&Unidad Académica"),
           QStringLiteral("actNuevaPresentacion=&Carrera...")});
  submenu(QStringLiteral("&Modificar"), QStringLiteral("actModificarPresentacionUA"),
          {QStringLiteral("actModificarInstitucion"), QStringLiteral("|"),
           QStringLiteral("actModificarPresentacionUA=&Unidad Académica..."),
           QStringLiteral("actModificarPresentacion")});
  submenu(QStringLiteral("&Eliminar"), QStringLiteral("actEliminarPresentacion"),
          {QStringLiteral("actEliminarPresentacion"),
           QStringLiteral("actEliminarPresentacionCarrera")});
  submenu(QStringLiteral("&Importar"), QStringLiteral("actImportarUA"),
          {QStringLiteral("actImportarUA"), QStringLiteral("actImportarCarrera"),
           QStringLiteral("|"), QStringLiteral("actImportarFicha")});
  submenu(QStringLiteral("&Exportar"), QStringLiteral("actExportarUA"),
          {QStringLiteral("actExportarUA"), QStringLiteral("actExportarCarrera"),
           QStringLiteral("|"), QStringLiteral("actExportarFicha")});
  QStringList reportes;
  for (int i = 1; i <= 16; ++i) reportes << QStringLiteral("mnuReporteIndicadores%1").arg(i);
  // Holds all sixteen report entries; the ones the hook hides disappear from it.
  submenu(QStringLiteral("Generar indicadores"), QStringLiteral("actImprimirPresentacion"),
          reportes);

  QMenuBar* barra = menuBar();
  // The bar alone gets this font; the menus keep the window's.
  barra->setFont(QFont(QStringLiteral("Segoe UI"), 9));
  // One filter for every menu of the bar, owned by the bar.
  auto* salida = new TSalidaDelMenu(*barra);
  // Each bar menu gets the Escape filter, goes into the map under its caption, is filled and is
  // added to the bar in the order of the calls below.
  const auto principal = [&](QMenu* menu, const QStringList& entradas) {
    menu->installEventFilter(salida);
    menus_.insert(menu->title(), menu);
    agregar(menu, entradas);
    barra->addMenu(menu);
    return menu;
  };
  principal(
      new TMenuBarra(QStringLiteral("&Presentación"), this),
      {QStringLiteral("menu:&Nueva"), QStringLiteral("actAbrirPresentacion"),
       QStringLiteral("actCerrarPresentacion"), QStringLiteral("|"),
       QStringLiteral("menu:&Modificar"), QStringLiteral("menu:&Eliminar"), QStringLiteral("|"),
       QStringLiteral("actGenerarDiscos"), QStringLiteral("actAdjuntarAnexos"), QStringLiteral("|"),
       QStringLiteral("menu:&Importar"), QStringLiteral("menu:&Exportar"), QStringLiteral("|"),
       QStringLiteral("actActualizarDatos"), QStringLiteral("|"), QStringLiteral("actSalir")});
  principal(new QMenu(QStringLiteral("&Ver"), this),
            {QStringLiteral("actExplorador"), QStringLiteral("actSecciones"), QStringLiteral("|"),
             QStringLiteral("actInformacionRequerida"), QStringLiteral("|"),
             QStringLiteral("actAgrandarFuente"), QStringLiteral("actReducirFuente")});
  principal(new QMenu(QStringLiteral("&Reportes"), this),
            {QStringLiteral("actImprimirPresentacion"), QStringLiteral("menu:Generar indicadores"),
             QStringLiteral("|"), QStringLiteral("mnuConfigurarImpresora")});
  // Complementos starts hidden and is shown by CrearComplementos once at least one plugin is
  // configured.
  principal(new QMenu(QStringLiteral("&Complementos"), this), {})->menuAction()->setVisible(false);
  principal(new QMenu(QStringLiteral("&Opciones"), this), {QStringLiteral("actPreferencias")});
  QMenu* ventana =
      principal(new QMenu(QStringLiteral("&Ventana"), this),
                {QStringLiteral("actMosaicoH"), QStringLiteral("actMosaicoV"),
                 QStringLiteral("actCascada"), QStringLiteral("actMinimizarTodo"),
                 QStringLiteral("|"), QStringLiteral("actOrganizarIconos"), QStringLiteral("|")});
  // The list of windows is rebuilt each time the Ventana menu opens, so it always reflects the
  // windows then open.
  connect(ventana, &QMenu::aboutToShow, this, [this, ventana] { LlenarVentanas(*ventana); });
  principal(new QMenu(QStringLiteral("&?"), this),
            {QStringLiteral("actContenidos"), QStringLiteral("actTipDelDia"), QStringLiteral("|"),
             QStringLiteral("actSoporteTecnico"), QStringLiteral("actSitioWEB"),
             QStringLiteral("|"), QStringLiteral("actAcercaDe")});
}

void TfrmPrincipal::CrearBarra() {
  barEstandar = addToolBar(QStringLiteral("Estándar"));
  barEstandar->setObjectName(QStringLiteral("Estándar"));
  barEstandar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  barEstandar->setIconSize(QSize(16, 16));
  // Each group is set off from the previous one by a separator; "menu:" entries become buttons
  // that open their submenu.
  const QStringList grupos[] = {
      {"menu:&Nueva", "actAbrirPresentacion", "actCerrarPresentacion"},
      {"menu:&Modificar", "menu:&Eliminar"},
      {"actGenerarDiscos", "actAdjuntarAnexos"},
      {"actActualizarDatos"},
      {"menu:&Importar", "menu:&Exportar"},
      {"actExplorador", "actSecciones", "actInformacionRequerida"},
      {"actAgrandarFuente", "actReducirFuente"},
      {"actImprimirPresentacion"},
      {"actPreferencias"},
      {"actMosaicoH", "actMosaicoV", "actCascada", "actMinimizarTodo"},
      {"actContenidos", "actTipDelDia"},
      {"actSoporteTecnico", "actSitioWEB"},
      {"actAcercaDe"},
      {"actSalir"},
  };
  bool primero = true;
  for (const QStringList& grupo : grupos) {
    if (!primero) barEstandar->addSeparator();
    primero = false;
    for (const QString& e : grupo) {
      if (!e.startsWith(QLatin1String("menu:"))) {
        barEstandar->addAction(Accion(e));
        continue;
      }
      QMenu* menu = menus_.value(e.mid(5));
      auto* boton = new QToolButton(barEstandar);
      boton->setObjectName(menu->title());
      boton->setIcon(menu->icon());
      // The tooltip drops the mnemonic, so "&Nueva" shows as "Nueva".
      boton->setToolTip(QString(menu->title()).remove('&'));
      boton->setMenu(menu);
      // InstantPopup opens the menu on any click, since the button has no action of its own to
      // run.
      boton->setPopupMode(QToolButton::InstantPopup);
      boton->setToolButtonStyle(Qt::ToolButtonIconOnly);
      barEstandar->addWidget(boton);
    }
  }
}

void TfrmPrincipal::CrearEstado() {
  QStatusBar* barra = statusBar();
  barra->setSizeGripEnabled(false);
  // Panel 0 shows status steps and hints at a fixed width of 300 pixels, as plain text.
  pnlEstado0 = new QLabel(kListo, barra);
  pnlEstado0->setMinimumWidth(50);
  pnlEstado0->setFixedWidth(300);
  pnlEstado0->setTextFormat(Qt::PlainText);
  // Panel 1 is 100 pixels wide and holds the three notice icons and the load bar in one row.
  pnlEstado1 = new QWidget(barra);
  pnlEstado1->setFixedWidth(100);
  auto* fila = new QHBoxLayout(pnlEstado1);
  fila->setContentsMargins(0, 0, 0, 0);
  fila->setSpacing(0);
  const auto icono = [&](const char* nombre, QStyle::StandardPixmap imagen, const char* hint) {
    auto* img = new QLabel(pnlEstado1);
    img->setObjectName(QString::fromLatin1(nombre));
    img->setPixmap(style()->standardIcon(imagen).pixmap(16, 16));
    img->setFixedSize(16, 16);
    img->setToolTip(QString::fromUtf8(hint));
    img->setStatusTip(QString::fromUtf8(hint));
    // Each icon starts hidden.
    img->hide();
    fila->addWidget(img);
    return img;
  };
  imgD = icono("imgD", QStyle::SP_MessageBoxCritical, "Acción denegada.");
  imgE = icono("imgE", QStyle::SP_MessageBoxWarning,
               "No tiene permiso de escritura sobre el punto actual.");
  imgB = icono("imgB", QStyle::SP_MessageBoxInformation,
               "El punto actual está siendo utilizado por otro usuario.");
  // Only the write and lock icons answer a click through eventFilter; the denied icon has no
  // filter.
  imgE->installEventFilter(this);
  imgB->installEventFilter(this);
  prgCarga = new QProgressBar(pnlEstado1);
  prgCarga->setTextVisible(false);
  prgCarga->hide();
  // The bar takes the row's remaining width and stays hidden until something shows it.
  fila->addWidget(prgCarga, 1);
  pnlEstado2 = new QLabel(barra);
  pnlEstado2->setFixedWidth(300);
  pnlEstado3 = new QLabel(barra);
  pnlEstado3->setFixedWidth(20);
  pnlEstado3->setFrameShape(QFrame::NoFrame);
  barra->addWidget(pnlEstado0);
  barra->addWidget(pnlEstado1);
  barra->addWidget(pnlEstado2);
  barra->addWidget(pnlEstado3);
}

void TfrmPrincipal::CrearComplementos() {
  const qv::TqvConfiguracion& c = qv::qvConfiguracion();
  QMenu* menu = Menu(QStringLiteral("&Complementos"));
  // The count and each name and path come from the settings; the menu is shown as soon as one
  // plugin exists.
  const int cantidad = c.Leer(aj::ComplementosCantidad);
  for (int i = 0; i < cantidad; ++i) {
    menu->menuAction()->setVisible(true);
    const QString nombre = c.Leer(aj::ComplementoNombre(i));
    const QString ruta = c.Leer(aj::ComplementoRuta(i));
    // Captions are numbered from 1 with that digit as mnemonic, e.g. "&1. " followed by the name.
    auto* item = menu->addAction(
        style()->standardIcon(QStyle::SP_CommandLink),
        QStringLiteral("&") + QString::number(i + 1) + QStringLiteral(". ") + nombre);
    item->setObjectName(QStringLiteral("mnuComplemento") + QString::number(i));
    item->setStatusTip(QStringLiteral("Ejecuta el complemento ") + nombre);
    item->setToolTip(item->statusTip());
    connect(item, &QAction::triggered, this,
            [this, ruta] { qv::qvProteger([&] { EjecutarComplemento(ruta); }); });
  }
}

void TfrmPrincipal::EjecutarComplemento(const QString& ruta) {
  // splitCommand splits the path on spaces, keeping quoted parts whole; the first part is the
  // program and the rest its arguments. An empty path or a failed launch gives the same notice.
  const QStringList partes = QProcess::splitCommand(ruta);
  if (partes.isEmpty() || !qv::qvEjecutarPrograma(partes.first(), partes.mid(1)))
    qv::qvMensaje(QStringLiteral("No se pudo ejecutar el complemento seleccionado. Es posible "
                                 "que haya sido desinstalado. Ante cualquier duda, consulte con "
                                 "el administrador."),
                  qv::mtInformacion);
}

void TfrmPrincipal::Titulo(const QString& texto) {
  setWindowTitle(texto);
  // The text also becomes the application's title.
  qv::qvFijarTituloAplicacion(texto);
}

// ---- status, hints, paint, idle

void TfrmPrincipal::Estado(const QString& texto) {
  // "Listo" becomes the idle text; processEvents lets the new text paint before the step that
  // usually follows blocks the loop.
  pnlEstado0->setText(texto == kListo ? estadoLibre() : texto);
  QCoreApplication::processEvents();
}

void TfrmPrincipal::AppHint(const QString& hint) {
  // An empty hint, as when the pointer leaves an item, puts the idle text back.
  pnlEstado0->setText(hint.isEmpty() ? estadoLibre() : hint);
}

bool TfrmPrincipal::event(QEvent* evento) {
  if (evento->type() == QEvent::StatusTip) {
    // Status tips of actions and widgets go to panel 0; returning true keeps the base class from
    // showing them in its own message area.
    AppHint(static_cast<QStatusTipEvent*>(evento)->tip());
    return true;
  }
  return QMainWindow::event(evento);
}

// imgEClick, imgBClick: the notice of the icon, whatever its setting says.
bool TfrmPrincipal::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::MouseButtonRelease) {
    // The same verb and a false flag are passed to both notices.
    const QString verbo = QStringLiteral("abrir");
    if (objeto == imgE)
      qv::qvProteger(
          [&] { TfrmPuntoBloqueo::MostrarSoloLectura(QStringLiteral("Permisos"), false, verbo); });
    else if (objeto == imgB)
      qv::qvProteger([&] {
        TfrmPuntoBloqueo::MostrarBloqueado(QStringLiteral("Ficha bloqueada"), false, verbo);
      });
  }
  return QMainWindow::eventFilter(objeto, evento);
}

void TfrmPrincipal::showEvent(QShowEvent* evento) {
  QMainWindow::showEvent(evento);
  // Only the first show schedules Pintar, so the start-up dialogs run once.
  if (pintado_) return;
  pintado_ = true;
  // A zero timer defers Pintar until the show has returned and the loop runs again.
  QTimer::singleShot(0, this, [this] { qv::qvProteger([this] { Pintar(); }); });
}

void TfrmPrincipal::Pintar() {
  // A local loop of 500 milliseconds lets the window paint and pending events run before the
  // start-up dialogs; an ending requested meanwhile skips them.
  QEventLoop espera;
  QTimer::singleShot(500, &espera, &QEventLoop::quit);
  espera.exec();
  if (qv::qvFinalizacionSolicitada()) return;
  TfrmSplash::Ocultar();
  if (dmCliente) {
    TDataSet& institucion = *dmCliente->nxqInstitucionDatosGenerales;
    // The institution table is opened only to see whether it is empty; an empty one runs the
    // institutional wizard hook, and the table is closed again afterwards.
    institucion.Open();
    const bool vacia = institucion.IsEmpty();
    if (vacia && AsistenteInstitucional) AsistenteInstitucional();
    institucion.Close();
  }
  TfrmSplash::Estado({});
  // The tip of the day shows at start only while the setting is on.
  if (qv::qvConfiguracion().Leer(aj::TipDelDia)) MostrarTipDelDia();
  TfrmSplash::Estado({});
  // The windows of the start-up belong to no window: when they close, the keyboard's focus may
  // be left nowhere (the window manager gives it back only to a window that had it before).
  activateWindow();
}

void TfrmPrincipal::ActualizarAcciones(bool soloCambios) {
  // Rights are read on every call, also when soloCambios stops the rest.
  const Derechos d = derechos();
  const bool gestion = d.clientes || d.clientesModelos;
  for (const char* nombre :
       {"actEliminarPresentacionCarrera", "actModificarInstitucion", "actGenerarDiscos",
        "actEliminarPresentacion", "actNuevaPresentacionUA", "actNuevaPresentacion",
        "actModificarPresentacionUA", "actModificarPresentacion", "actImportarUA",
        "actImportarCarrera"})
    Accion(QString::fromLatin1(nombre))->setEnabled(gestion);
  // Teacher cards need client rights, or client-model rights together with the teacher-card right;
  // e.g. client-model rights without it enable the management commands but not these two.
  const bool fichas = d.clientes || (d.clientesModelos && d.fichaDocente);
  Accion(QStringLiteral("actImportarFicha"))->setEnabled(fichas);
  Accion(QStringLiteral("actExportarFicha"))->setEnabled(fichas);

  const int ventanas = int(mdiArea->subWindowList().size());
  // With soloCambios and an unchanged count of windows, nothing below is redone.
  if (soloCambios && ventanas == ventanasVistas_) return;
  QAction* explorador = Accion(QStringLiteral("actExplorador"));
  QAction* secciones = Accion(QStringLiteral("actSecciones"));
  // No windows clears both checks; otherwise they mirror the active presentation, and an active
  // window that is not one leaves them as they were.
  if (ventanas == 0) {
    explorador->setChecked(false);
    secciones->setChecked(false);
  } else if (IVentanaPresentacion* p = PresentacionActiva()) {
    explorador->setChecked(p->ExploradorVisible());
    secciones->setChecked(p->SeccionesVisible());
  }
  ActualizarAnexos();
  for (const char* nombre :
       {"actActualizarDatos", "actInformacionRequerida", "actCerrarPresentacion", "actExplorador",
        "actSecciones", "actImprimirPresentacion", "actAgrandarFuente", "actReducirFuente",
        "actMosaicoH", "actMosaicoV", "actCascada", "actMinimizarTodo", "actOrganizarIconos"})
    Accion(QString::fromLatin1(nombre))->setEnabled(ventanas > 0);
  // The report submenu is disabled through its menu action.
  Menu(QStringLiteral("Generar indicadores"))->menuAction()->setEnabled(ventanas > 0);
  ActualizarFuentes();
  // Stored last, so the next call with soloCambios compares against this count.
  ventanasVistas_ = ventanas;
}

// The annex command follows the active window's database, so it is looked at again whenever
// another window becomes active, not only when one opens or closes.
void TfrmPrincipal::ActualizarAnexos() {
  bool anexos = false;
  if (IVentanaPresentacion* p = PresentacionActiva())
    if (TqvListaModulos* lista = p->ListaModulos())
      if (TdmSolicitudes* solicitudes = lista->ModuloSolicitudes())
        anexos = solicitudes->ExisteTablaAnexos();
  // Visibility, not enabling: the command appears only when the active presentation has a requests
  // module whose database holds the annex table; any missing link hides it.
  Accion(QStringLiteral("actAdjuntarAnexos"))->setVisible(anexos);
}

IVentanaPresentacion* TfrmPrincipal::PresentacionActiva() const {
  return presentacionDe(mdiArea->currentSubWindow());
}

// ---- window list

void TfrmPrincipal::LlenarVentanas(QMenu& menu) {
  // Entries carrying the window property are the ones added by the last fill; deleting them
  // removes them from the menu and leaves the fixed commands.
  for (QAction* a : menu.actions())
    if (a->property("ventanaMDI").isValid()) delete a;
  const QList<QMdiSubWindow*> ventanas = mdiArea->subWindowList();
  for (int i = 0; i < ventanas.size(); ++i) {
    QMdiSubWindow* ventana = ventanas[i];
    auto* item = menu.addAction(ventana->windowTitle());
    // The property holds the window's index, but only its presence is looked at.
    item->setProperty("ventanaMDI", i);
    item->setCheckable(true);
    item->setChecked(ventana == mdiArea->currentSubWindow());
    // The window is held through a QPointer, so an entry triggered after its window closed does
    // nothing; a minimised window is restored before it is activated.
    connect(item, &QAction::triggered, this, [this, v = QPointer<QMdiSubWindow>(ventana)] {
      if (!v) return;
      if (v->isMinimized()) v->showNormal();
      mdiArea->setActiveSubWindow(v);
    });
  }
}

// ---- settings

void TfrmPrincipal::AplicarEstilo(int estilo) {
  // Takes the desktop's style name before any style is replaced.
  estiloEscritorio();
  QStyle* nuevo = nullptr;
  // 0, 1 and 4 are the Fusion variants, 2 the desktop's own style and 3 the Windows style; any
  // other value leaves the style unchanged.
  switch (estilo) {
    case 0:
    case 1:
    case 4:
      nuevo = new TEstiloFusion(estilo);
      break;
    case 2:
      nuevo = QStyleFactory::create(estiloEscritorio());
      break;
    case 3:
      nuevo = QStyleFactory::create(QStringLiteral("Windows"));
      break;
    default:
      return;
  }
  // The factory gives null for a name it does not know, and then nothing changes.
  if (!nuevo) return;
  QApplication::setStyle(nuevo);
  // The new style's palette is applied too, since the Fusion variants differ only in their palette
  // and metrics.
  QApplication::setPalette(nuevo->standardPalette());
}

void TfrmPrincipal::AplicarPreferencias() {
  const qv::TqvConfiguracion& c = qv::qvConfiguracion();
  AplicarEstilo(c.Leer(aj::E_EstiloVisual));
  // In object mode the gradient is centred on the area and its radius of 0.71 reaches the corners,
  // which lie about 0.707 from the centre, so the second colour fills the corners.
  QRadialGradient degradado(0.5, 0.5, 0.71);
  degradado.setCoordinateMode(QGradient::ObjectMode);
  degradado.setColorAt(0, plxColor(c.Leer(aj::E_Fondo1)));
  degradado.setColorAt(1, plxColor(c.Leer(aj::E_Fondo2)));
  mdiArea->setBackground(degradado);
  qv::FijarLineasLogUsuario(c.Leer(aj::LineasLog));
  // Each open presentation applies the preferences too.
  for (QMdiSubWindow* ventana : mdiArea->subWindowList())
    if (IVentanaPresentacion* p = presentacionDe(ventana)) p->AplicarPreferencias();
}

// ---- presentations

bool TfrmPrincipal::HayPresentaciones() const {
  return !mdiArea->subWindowList().isEmpty();
}

bool TfrmPrincipal::CerrarVentanas(bool publicar) {
  bool descartado = false;
  // Each window is closed in turn; without publicar each presentation first discards its edits,
  // and a window may still refuse to close.
  for (QMdiSubWindow* ventana : mdiArea->subWindowList()) {
    if (IVentanaPresentacion* p = presentacionDe(ventana); p && !publicar)
      descartado = p->DescartarEdicion() || descartado;
    ventana->close();
  }
  return descartado;
}

bool TfrmPrincipal::PresentacionAbierta(const QString& base) {
  // An empty database name never counts as open.
  if (base.isEmpty()) return false;
  for (QMdiSubWindow* ventana : mdiArea->subWindowList())
    if (IVentanaPresentacion* p = presentacionDe(ventana);
        p && p->BaseDatos().compare(base, Qt::CaseInsensitive) == 0) {
      qv::qvMensaje(QStringLiteral("La presentación seleccionada ya se encuentra abierta. Es "
                                   "necesario cerrarla para continuar."),
                    qv::mtInformacion);
      return true;
    }
  return false;
}

void TfrmPrincipal::ConSplash(const std::function<void()>& accion) {
  // The splash takes the palette's base colour for both of its colours.
  const QColor color = QApplication::palette().color(QPalette::Base);
  TfrmSplash::Mostrar(color, color);
  TfrmSplash::Estado(kAbriendo);
  // The guard hides the splash and clears its status on any exit from ConSplash, also when the
  // action throws.
  struct Ocultar {
    ~Ocultar() {
      TfrmSplash::Ocultar();
      TfrmSplash::Estado({});
    }
  } ocultar;
  accion();
}

void TfrmPrincipal::AbrirUnidadAcademica(const QString& base) {
  if (PresentacionAbierta(base)) return;
  ConSplash([&] {
    // Carrera 0 opens the academic unit, without highlighting the required information.
    if (CrearPresentacion) CrearPresentacion(base, 0, false);
  });
}

void TfrmPrincipal::AbrirCarrera(const QString& base, int carrera) {
  if (PresentacionAbierta(base)) return;
  ConSplash([&] {
    // Completion is read from the current row of the programme listing; a closed listing counts as
    // not completed.
    const bool completada =
        dmCliente && dmCliente->nxqListadoCarreras->Active() &&
        dmCliente->nxqListadoCarreras->FieldByName(QStringLiteral("Completada"))->AsBoolean();
    // An incomplete programme first goes through the programme wizard and opens only when the
    // wizard completes it.
    if ((completada || CompletarCarrera(base, carrera)) && CrearPresentacion)
      CrearPresentacion(base, carrera, false);
    // Both checks are set whether or not the presentation opened.
    Accion(QStringLiteral("actExplorador"))->setChecked(true);
    Accion(QStringLiteral("actSecciones"))->setChecked(true);
  });
}

void TfrmPrincipal::AbrirPresentacionCarrera(const QString& base, int carrera) {
  if (PresentacionAbierta(base)) return;
  ConSplash([&] {
    // Here the required information is highlighted.
    if (CrearPresentacion) CrearPresentacion(base, carrera, true);
    Accion(QStringLiteral("actExplorador"))->setChecked(true);
    Accion(QStringLiteral("actSecciones"))->setChecked(true);
  });
}

void TfrmPrincipal::AbrirPresentacionUA(const QString& base) {
  if (PresentacionAbierta(base)) return;
  ConSplash([&] {
    if (CrearPresentacion) CrearPresentacion(base, 0, true);
  });
}

bool TfrmPrincipal::CompletarCarrera(const QString& base, int carrera) {
  // Without the wizard hook the programme counts as not completed.
  const bool completada = AsistenteCarrera && AsistenteCarrera(base, carrera);
  { const TLiberarListaGlobal liberar(QStringLiteral("Cerrando tablas...")); }
  return completada;
}

void TfrmPrincipal::NuevaCarrera() {
  qvNuevaCarrera(*this);
}

void TfrmPrincipal::ModificarCarrera() {
  qvModificarCarrera(*this);
}

void TfrmPrincipal::LiberarListaGlobal() {
  // Modules and list are freed only when a global list exists; otherwise nothing happens.
  if (TqvListaModulos* lista = qvListaModulosGlobal()) {
    lista->LiberarModulos();
    qvLiberarListaModulosGlobal();
  }
}

// The step's text shows while the object lives; its destruction puts back "Listo", which Estado
// turns into the idle text.
TPasoComando::TPasoComando(const QString& texto) {
  if (frmPrincipal) frmPrincipal->Estado(texto);
}

TPasoComando::~TPasoComando() {
  if (frmPrincipal) frmPrincipal->Estado(kListo);
}

TListadosPresentaciones::TListadosPresentaciones(bool soloCompletadas) {
  // The listings are loaded on construction; pass true for completed presentations only.
  dmCliente->CargarPresentaciones(soloCompletadas);
}

TListadosPresentaciones::~TListadosPresentaciones() {
  // Closing runs under the handler, so a failure while closing is handled there and does not leave
  // the destructor.
  qv::qvProteger([] {
    if (dmCliente) dmCliente->CerrarPresentaciones();
  });
}

TLiberarListaGlobal::~TLiberarListaGlobal() {
  qv::qvProteger([this] {
    // Without a status text the list is freed silently; otherwise the text shows while it is
    // freed.
    if (estado_.isEmpty()) return TfrmPrincipal::LiberarListaGlobal();
    const TPasoComando paso(estado_);
    TfrmPrincipal::LiberarListaGlobal();
  });
}

// ---- commands wired here

void TfrmPrincipal::AbrirAyuda(const QString& tema) {
  const QString archivo = qv::qvArchivoSistema(qv::qvArchivoAyuda());
  int resultado = 0;
  // A missing manual gives result 2 and a failed open result 31; either number shows in
  // parentheses in the notice.
  if (!QFileInfo::exists(archivo)) {
    resultado = 2;
  } else {
    QUrl direccion = QUrl::fromLocalFile(archivo);
    // A topic becomes the URL's fragment, e.g. "Topic17" opens the manual's file at "#Topic17".
    if (!tema.isEmpty()) direccion.setFragment(tema);
    if (!qv::qvAbrirDocumento(direccion)) resultado = 31;
  }
  if (resultado != 0)
    qv::qvMensaje(QStringLiteral("No se pudo abrir el manual de ayuda. Contáctese con el Soporte "
                                 "Técnico para obtener más información. (") +
                      QString::number(resultado) + ')',
                  qv::mtInformacion);
}

bool TfrmPrincipal::SolicitudAyuda(int dato) {
  // Any other number returns false, so the F1 key goes on to the control.
  if (dato != kAyudaTopic17) return false;
  AbrirAyuda(QStringLiteral("Topic17"));
  return true;
}

void TfrmPrincipal::SoporteTecnico() {
  // Five blank lines come before the system report, leaving room for the user's text above it.
  qv::qvEnviarCorreo(qv::qvNombreSoporte(), qv::qvCorreoSoporte(), qv::qvAsuntoSoporte(), {},
                     QStringLiteral("\r\n").repeated(5) + qv::qvInformeSistema());
}

void TfrmPrincipal::MostrarTipDelDia() {
  const QStringList consejos = TfrmTipDelDia::Consejos();
  // The dialog starts at the index of the last tip; its result becomes the setting that Pintar
  // reads to decide whether to show the tips at start.
  qv::qvConfiguracion().Escribir(aj::TipDelDia,
                                 TfrmTipDelDia::Ejecutar(consejos, int(consejos.size()) - 1));
}

void TfrmPrincipal::AcercaDe() {
  QPixmap imagen;
  // The picture's file is named after the model version plus ".img.base"; if it fails to load the
  // pixmap stays null.
  imagen.load(qv::qvArchivoSistema(qv::qvVersionModelo() + QStringLiteral(".img.base")));
  TfrmAcercaDe::Mostrar(qv::qvTituloSistema(), qv::qvRevision(), imagen, {});
}

void TfrmPrincipal::Preferencias() {
  // Preferences are applied again only when the dialog reports a change.
  if (TfrmPreferencias::Ejecutar(qv::qvConfiguracion())) AplicarPreferencias();
}

// ---- closing

void TfrmPrincipal::CerrarSinPreguntar() {
  // The flag makes closeEvent skip the question, close without posting and end even if a window
  // stays open.
  sinPregunta_ = true;
  close();
}

void TfrmPrincipal::closeEvent(QCloseEvent* evento) {
  // The question is skipped when closing without asking or when the program must end; any answer
  // but yes keeps the window open.
  if (!sinPregunta_ && !qv::qvFinalizacionSolicitada() &&
      qv::qvMensaje(QStringLiteral("¿Está seguro que desea salir de la aplicación?"),
                    qv::mtConfirmacion) != qv::IDYES) {
    evento->ignore();
    return;
  }
  // The ending closes without posting; the user's exit posts, and a refused post keeps it open.
  CerrarVentanas(!sinPregunta_ && !qv::qvFinalizacionSolicitada());
  // A presentation that refuses to close keeps the program open, unless the program must end.
  if (HayPresentaciones() && !sinPregunta_ && !qv::qvFinalizacionSolicitada()) {
    evento->ignore();
    return;
  }
  qv::qvRegistrarLog(
      QStringLiteral("frmPrincipal.Cerrar: Se eliminarán los archivos temporales del sistema"));
  // Temporary files are removed only once the close is accepted.
  qv::qvEliminarTemporales();
  evento->accept();
}

// ---- annexes

void TfrmPrincipal::AdjuntarAnexos() {
  // Annexes go to the modules of the active presentation; with none active, nothing happens.
  if (IVentanaPresentacion* presentacion = PresentacionActiva())
    if (TqvListaModulos* lista = presentacion->ListaModulos()) TfrmAdjuntarAnexos::Ejecutar(*lista);
}

// ---- the academic-unit wizard

void TfrmPrincipal::NuevaUnidadAcademica() {
  // The wizard refuses while any presentation window is open.
  if (HayPresentaciones()) {
    qv::qvMensaje(QStringLiteral("Es necesario cerrar las presentaciones abiertas antes de iniciar "
                                 "este asistente."),
                  qv::mtInformacion);
    return;
  }
  // Whatever the wizard's outcome, the global list it made goes.
  const TLiberarListaGlobal liberar(QStringLiteral("Liberando tablas..."));
  TfrmAsistenteNuevaPresentacionUA::Ejecutar();
}

// ---- the institution's and the academic unit's commands

void TfrmPrincipal::ModificarInstitucion() {
  if (!mdiArea->subWindowList().isEmpty()) {
    qv::qvCuadroMensaje(
        QStringLiteral("Es necesario cerrar las presentaciones abiertas antes de iniciar este "
                       "asistente."),
        QStringLiteral("Información"), qv::MB_ICONINFORMATION);
    return;
  }
  // The institution's general data, the universities and the provinces are opened together for the
  // wizard.
  TDataSet* const tablas[] = {dmCliente->nxqInstitucionDatosGenerales,
                              dmCliente->Consulta(QStringLiteral("nxqInstitucionesUniversitarias")),
                              dmCliente->Consulta(QStringLiteral("nxqProvincias"))};
  // The guard is made before the tables open, so they are closed on any exit, also when opening
  // one of them or the wizard fails.
  const auto cerrar = qScopeGuard([&] {
    qv::TqvRelojArena reloj;
    Estado(QStringLiteral("Cerrando tablas..."));
    for (TDataSet* tabla : tablas) tabla->Close();
    Estado(kListo);
  });
  {
    // The hourglass lasts only for the opening; the wizard itself runs without it.
    qv::TqvRelojArena reloj;
    Estado(QStringLiteral("Abriendo tablas..."));
    for (TDataSet* tabla : tablas) tabla->Open();
    Estado(kListo);
  }
  TfrmAsistenteInstitucional::Ejecutar();
}

// ---- commands

namespace {

const QString kCerrarAsistente = QStringLiteral(
    "Es necesario cerrar las presentaciones abiertas antes de iniciar este asistente.");
const QString kCerrarOperacion =
    QStringLiteral("Es necesario cerrar las presentaciones abiertas para realizar esta operación.");
// Font sizes stay between 4 and 20 and move by 2; e.g. 18 may grow to 20, and at 20 the enlarge
// command is disabled.
constexpr int kFuenteMinima = 4;
constexpr int kFuenteMaxima = 20;
constexpr int kPasoFuente = 2;

// A refusal as the program's logged message of kind 0.
void avisoRegistrado(const QString& texto) {
  qv::qvMensaje(texto, qv::mtInformacion);
}

// A refusal in the plain "Información" box, not logged.
void avisoInformacion(const QString& texto) {
  qv::qvCuadroMensaje(texto, QStringLiteral("Información"), qv::MB_OK | qv::MB_ICONINFORMATION);
}

QString campo(TDataSet& datos, const char* nombre) {
  return datos.FieldByName(QString::fromLatin1(nombre))->AsString();
}

// The database of the chosen academic unit.
QString baseElegida() {
  return campo(*dmCliente->nxqListadoUAs, "Esquema");
}

// Each "*.ext" of a Qt filter matched in any case ("*.[fF][gG][uU]32").
QString filtroSinMayusculas(const QString& filtro) {
  // Each "*." pattern up to a space, ";" or ")" is rewritten; e.g. "Archivos (*.abc; *.d1)"
  // becomes "Archivos (*.[aA][bB][cC]; *.[dD]1)", and the text between patterns is copied
  // unchanged.
  static const QRegularExpression patron(QStringLiteral("\\*\\.([^ ;)]+)"));
  QString resultado;
  qsizetype desde = 0;
  for (const QRegularExpressionMatch& m : patron.globalMatch(filtro)) {
    resultado += filtro.mid(desde, m.capturedStart(1) - desde);
    for (const QChar c : m.captured(1)) {
      const QChar minuscula = c.toLower(), mayuscula = c.toUpper();
      // Characters with no case, such as digits, stay as they are.
      resultado +=
          minuscula == mayuscula ? QString(c) : QStringLiteral("[%1%2]").arg(minuscula, mayuscula);
    }
    desde = m.capturedEnd(1);
  }
  return resultado + filtro.mid(desde);
}

// dlgAbrir and dlgExportar: a file dialog with the extension as default and the filter of its
// kind, matched in any case.
void prepararDialogo(QFileDialog& dialogo, const QString& extension, const QString& filtro) {
  // The dialog is Qt's own, which understands the bracketed patterns; hiding the filter details
  // keeps those patterns out of the filter's caption.
  dialogo.setOption(QFileDialog::DontUseNativeDialog);
  dialogo.setOption(QFileDialog::HideNameFilterDetails);
  dialogo.setSizeGripEnabled(true);
  // The extension is added to a name typed without one.
  dialogo.setDefaultSuffix(extension);
  dialogo.setNameFilter(filtroSinMayusculas(qv::qvFiltroQt(filtro)));
}

// The files chosen in dlgAbrir (several only when varios); none when cancelled.
QStringList elegirArchivos(const QString& extension, const QString& filtro, bool varios = false) {
  QFileDialog dlgAbrir(frmPrincipal, QStringLiteral("Seleccionar archivo"));
  prepararDialogo(dlgAbrir, extension, filtro);
  dlgAbrir.setAcceptMode(QFileDialog::AcceptOpen);
  dlgAbrir.setFileMode(varios ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  // Cancelling gives an empty list.
  if (qvEjecutarDialogoArchivo(dlgAbrir) != QDialog::Accepted) return {};
  return dlgAbrir.selectedFiles();
}

// The file chosen in dlgExportar for the proposed name; empty when cancelled.
QString elegirDestino(const QString& extension, const QString& filtro, const QString& propuesto) {
  QFileDialog dlgExportar(frmPrincipal);
  prepararDialogo(dlgExportar, extension, filtro);
  dlgExportar.setAcceptMode(QFileDialog::AcceptSave);
  dlgExportar.setFileMode(QFileDialog::AnyFile);
  // The proposed name goes through NombreArchivoPropuesto, so it holds no path separators.
  dlgExportar.selectFile(TfrmPrincipal::NombreArchivoPropuesto(propuesto));
  // Cancelling or accepting with nothing chosen gives an empty name.
  if (qvEjecutarDialogoArchivo(dlgExportar) != QDialog::Accepted ||
      dlgExportar.selectedFiles().isEmpty())
    return {};
  return dlgExportar.selectedFiles().constFirst();
}

TfrmPresentacion* presentacionReal(QMdiSubWindow* ventana) {
  // Null for no window or for a window that is not a presentation.
  return dynamic_cast<TfrmPresentacion*>(ventana);
}

}  // namespace

QString TfrmPrincipal::NombreArchivoPropuesto(const QString& nombre) {
  QString propuesto = nombre;
  // "/", "\" and control characters become "-", e.g. "Programa 1/2.ext" becomes "Programa
  // 1-2.ext".
  for (QChar& c : propuesto)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
      c = QLatin1Char('-');
  return propuesto;
}

void TfrmPrincipal::AbrirPresentacion() {
  {
    // The step's text shows only while the listings load.
    const TPasoComando paso(QStringLiteral("Cargando presentaciones..."));
    dmCliente->CargarPresentaciones(false);
  }
  int carrera = 0;
  // The dialog leaves carrera at 0 for the academic unit, or sets the chosen programme; a
  // cancelled dialog ends the command.
  if (!TfrmAbrirPresentacionUA::Abrir(carrera)) return;
  // The listings stay open: the presentation window's programme combo reads them.
  if (carrera != 0)
    AbrirCarrera(baseElegida(), carrera);
  else
    AbrirUnidadAcademica(baseElegida());
}

void TfrmPrincipal::EliminarUnidadAcademica() {
  // Refused in the plain box while any presentation is open; the listings then stay open only
  // while the dialog runs.
  if (HayPresentaciones()) return avisoInformacion(kCerrarOperacion);
  const TListadosPresentaciones listados(false);
  TfrmAbrirPresentacionUA::EliminarUA();
}

void TfrmPrincipal::EliminarCarrera() {
  if (HayPresentaciones()) return avisoInformacion(kCerrarOperacion);
  const TListadosPresentaciones listados(false);
  TfrmAbrirPresentacionUA::EliminarCarrera();
}

void TfrmPrincipal::GenerarDiscos() {
  // Refused through the logged notice while any presentation is open.
  if (HayPresentaciones()) return avisoRegistrado(kCerrarAsistente);
  {
    const TPasoComando paso(QStringLiteral("Accediendo a datos..."));
    // The disc wizard sees completed presentations only.
    dmCliente->CargarPresentaciones(true);
  }
  // The guard frees the global list and clears the programme listing's filter on every exit from
  // the wizard.
  struct Liberar {
    ~Liberar() {
      const TPasoComando paso(QStringLiteral("Liberando tablas..."));
      LiberarListaGlobal();
      if (dmCliente) {
        dmCliente->nxqListadoCarreras->SetFilter({});
        dmCliente->nxqListadoCarreras->SetFiltered(false);
      }
    }
  } liberar;
  TfrmGenDiscosCarga::Ejecutar();
}

QString TfrmPrincipal::NombreImportacionUA(const QString& archivo) {
  // The name is what follows the part that BaseImportada gives for an empty file name.
  const QString base = TfrmProgreso::BaseImportada(archivo);
  const QString nombre = base.mid(TfrmProgreso::BaseImportada({}).size());
  // A non-empty reason from the validation refuses the name.
  if (const QString motivo = qv::qvValidarNombreImportado(nombre); !motivo.isEmpty()) {
    avisoRegistrado(motivo);
    return {};
  }
  // The server frees a name that only the database of an import whose session is gone still has.
  try {
    dmCliente->nxsSesion.FreeAlias(base);
  } catch (const EnxDatabaseError& e) {
    // Only an existing name becomes a notice and an empty result; any other database error goes on
    // to the command's handler.
    if (e.ErrorCode() != nxCodigo::NombreExistente) throw;
    avisoRegistrado(qv::qvNexusErrorDescripcion(nxCodigo::NombreExistente));
    return {};
  }
  return nombre;
}

void TfrmPrincipal::ImportarUA() {
  const QStringList archivos = elegirArchivos(qv::qvExtensionUA(), qv::qvFiltroUA());
  // Nothing is imported unless a file was chosen and its name passed the checks.
  if (archivos.isEmpty() || NombreImportacionUA(archivos.constFirst()).isEmpty()) return;
  TfrmProgreso::ImportarUA(archivos.constFirst());
}

void TfrmPrincipal::ImportarCarrera() {
  if (HayPresentaciones()) return avisoInformacion(kCerrarOperacion);
  // The file comes first, then the academic unit from the listings, and last the check that the
  // unit's presentation is not open.
  const QStringList archivos = elegirArchivos(qv::qvExtensionCarrera(), qv::qvFiltroCarrera());
  if (archivos.isEmpty()) return;
  const TListadosPresentaciones listados(false);
  if (!TfrmAbrirPresentacionUA::SeleccionarUACarrera()) return;
  const QString base = baseElegida();
  if (PresentacionAbierta(base)) return;
  TfrmProgreso::ImportarCarrera(base, archivos.constFirst());
}

void TfrmPrincipal::ImportarFichas() {
  if (HayPresentaciones()) return avisoInformacion(kCerrarOperacion);
  const QStringList archivos =
      elegirArchivos(qv::qvExtensionFicha(), qv::qvFiltroFichaImportar(), true);
  if (archivos.isEmpty()) return;
  const TListadosPresentaciones listados(false);
  if (!TfrmAbrirPresentacionUA::SeleccionarUAFicha()) return;
  const QString base = baseElegida();
  if (PresentacionAbierta(base)) return;
  // One progress window a file: a failing file is reported and the next one still runs.
  for (const QString& archivo : archivos) TfrmProgreso::ImportarFicha(base, archivo);
}

void TfrmPrincipal::ExportarUA() {
  const TListadosPresentaciones listados(false);
  if (!TfrmAbrirPresentacionUA::ExportarUA()) return;
  const QString base = baseElegida();
  const QString archivo =
      elegirDestino(qv::qvExtensionUA(), qv::qvFiltroUA(),
                    campo(*dmCliente->nxqListadoUAs, "cNombreEsquema").trimmed() +
                        QLatin1Char('.') + qv::qvExtensionUA());
  // Export is refused when nothing was chosen or the unit's presentation is open.
  if (archivo.isEmpty() || PresentacionAbierta(base)) return;
  TfrmProgreso::ExportarUA(base, archivo);
}

void TfrmPrincipal::ExportarCarrera() {
  // Only completed presentations are listed for a programme export.
  const TListadosPresentaciones listados(true);
  if (!TfrmAbrirPresentacionUA::ExportarCarrera()) return;
  const QString base = baseElegida();
  TDataSet& carreras = *dmCliente->nxqListadoCarreras;
  // The programme's key is read from the current row before the file dialog runs.
  const int carrera = carreras.FieldByName(QStringLiteral("idCarreras"))->AsInteger();
  const QString archivo = elegirDestino(
      qv::qvExtensionCarrera(), qv::qvFiltroCarrera(),
      campo(carreras, "Carrera").trimmed() + QLatin1Char('.') + qv::qvExtensionCarrera());
  if (archivo.isEmpty() || PresentacionAbierta(base)) return;
  TfrmProgreso::ExportarCarrera(base, carrera, archivo);
}

void TfrmPrincipal::ExportarFicha() {
  const TListadosPresentaciones listados(false);
  if (!TfrmAbrirPresentacionUA::SeleccionarUAFicha()) return;
  const QString base = baseElegida();
  if (PresentacionAbierta(base)) return;
  int docente = 0;
  QString propuesto;
  {
    // The global list lives only in this block and is freed when it ends, also when the teacher
    // dialog is cancelled, before the file dialog runs.
    const TLiberarListaGlobal global;
    {
      const TPasoComando paso(QStringLiteral("Cargando lista de docentes..."));
      qvCrearListaModulosGlobal().CrearModulosPresentacion(base);
    }
    TqvListaModulos& lista = *qvListaModulosGlobal();
    if (!TfrmSeleccionarDocentes::Ejecutar(lista)) return;
    auto* docentes = dynamic_cast<TDataSet*>(
        qvComponente(*lista.ModuloCuerpoAcademico(), QStringLiteral("nxqSeleccionarDocentes")));
    // The teacher's key and the proposed name come from the selection query while the modules
    // still exist; the name is the surname in capitals, a space and the first name, trimmed, then
    // the extension.
    docente = docentes->FieldByName(QStringLiteral("idDocentes"))->AsInteger();
    propuesto =
        (campo(*docentes, "Apellido").toUpper() + QLatin1Char(' ') + campo(*docentes, "Nombre"))
            .trimmed() +
        QLatin1Char('.') + qv::qvExtensionFicha();
  }
  const QString archivo =
      elegirDestino(qv::qvExtensionFicha(), qv::qvFiltroFichaExportar(), propuesto);
  if (archivo.isEmpty()) return;
  TfrmProgreso::ExportarFicha(base, docente, archivo);
}

void TfrmPrincipal::ActualizarDatos() {
  IVentanaPresentacion* presentacion = PresentacionActiva();
  // Pending edits must post first; a refused post stops the refresh.
  if (!presentacion || !presentacion->PublicarEdiciones()) return;
  TfrmPresentacion* ventana = presentacionReal(mdiArea->currentSubWindow());
  qv::TqvRelojArena reloj;
  TfrmSplash::Estado(
      QStringLiteral("Actualizando información. Espere unos instantes por favor..."));
  const QColor color = QApplication::palette().color(QPalette::Base);
  TfrmSplash::Mostrar(color, color);
  // The guard hides the load bar and the splash on every exit, including the early return below.
  struct Ocultar {
    QProgressBar* progreso;
    ~Ocultar() {
      progreso->hide();
      TfrmSplash::Ocultar();
      TfrmSplash::Estado({});
    }
  } ocultar{prgCarga};
  // Without a presentation window or its administrator, the splash only flashes.
  if (!ventana || !ventana->Administrador()) return;
  // Only the open sheet's builder reloads: its tables are closed and loaded again.
  if (plx::TplxEdificador* abierto = ventana->Administrador()->EdificadorActivo()) {
    abierto->GetPresentador().CerrarTablas();
    abierto->GetPresentador().CargarTablas();
  }
}

void TfrmPrincipal::ActualizarFuentes() {
  const TfrmPresentacion* ventana = presentacionReal(mdiArea->currentSubWindow());
  // With presentations open but no presentation window active, both commands stay enabled; e.g.
  // size 20 disables enlarging since 22 passes 20, and size 4 disables reducing.
  const int tamanio = ventana ? ventana->plxPlantilla->FuenteGeneral().GetSize() : 0;
  const bool hay = HayPresentaciones();
  Accion(QStringLiteral("actAgrandarFuente"))
      ->setEnabled(hay && (!ventana || tamanio + kPasoFuente <= kFuenteMaxima));
  Accion(QStringLiteral("actReducirFuente"))
      ->setEnabled(hay && (!ventana || tamanio - kPasoFuente >= kFuenteMinima));
}

void TfrmPrincipal::AgrandarFuente() {
  if (TfrmPresentacion* ventana = presentacionReal(mdiArea->currentSubWindow())) {
    plx::TPlantillaFuenteGeneral& fuente = ventana->plxPlantilla->FuenteGeneral();
    // The limits are checked again, so a call at the limit leaves the size unchanged.
    if (fuente.GetSize() + kPasoFuente <= kFuenteMaxima)
      fuente.SetSize(fuente.GetSize() + kPasoFuente);
  }
  ActualizarFuentes();
}

void TfrmPrincipal::ReducirFuente() {
  if (TfrmPresentacion* ventana = presentacionReal(mdiArea->currentSubWindow())) {
    plx::TPlantillaFuenteGeneral& fuente = ventana->plxPlantilla->FuenteGeneral();
    if (fuente.GetSize() - kPasoFuente >= kFuenteMinima)
      fuente.SetSize(fuente.GetSize() - kPasoFuente);
  }
  ActualizarFuentes();
}

// The windows leave their maximised or minimised state first: a maximised window would take the
// others along.
void TfrmPrincipal::Mosaico(bool horizontal) {
  const QList<QMdiSubWindow*> ventanas = mdiArea->subWindowList();
  for (QMdiSubWindow* ventana : ventanas) ventana->showNormal();
  const QSize area = mdiArea->viewport()->size();
  const int total = horizontal ? area.height() : area.width();
  int desde = 0;
  for (int i = 0; i < ventanas.size(); ++i) {
    // The space left is split over the windows left, so the remainders go to the later windows and
    // the parts add up to the whole; e.g. 3 windows in 100 pixels get 33, 33 and 34.
    const int parte = (total - desde) / int(ventanas.size() - i);
    ventanas[i]->setGeometry(horizontal ? QRect(0, desde, area.width(), parte)
                                        : QRect(desde, 0, parte, area.height()));
    desde += parte;
  }
}

void TfrmPrincipal::ImprimirPresentacion() {
  TfrmImprimir::Ejecutar();
}

void TfrmPrincipal::ConfigurarImpresora() {
  // The dialog works on the report library's printer, so the settings chosen there apply to later
  // reports.
  QPrintDialog dlgImpresora(&rp::frxImpresora(), this);
  qv::qvEjecutarDialogo(dlgImpresora);
}

bool TfrmPrincipal::VerificarPresentacionCarrera() {
  const TfrmPresentacion* ventana = presentacionReal(mdiArea->currentSubWindow());
  // True only for a presentation window in a programme's view; otherwise the logged notice
  // explains.
  if (ventana && !ventana->VistaInstitucional()) return true;
  avisoRegistrado(QStringLiteral(
      "Deberá abrir primero una presentación por carrera para poder realizar esta acción."));
  return false;
}

void TfrmPrincipal::ReporteIndicadores(int numero) {
  if (!VerificarPresentacionCarrera()) return;
  // The active window exists here, since the check above passed.
  TqvListaModulos* lista = PresentacionActiva()->ListaModulos();
  if (!lista) return;
  // The report module lives only for this call and is freed when it ends, also if the report
  // throws.
  const std::unique_ptr<TdmReporteIndicadores> modulo(CrearModuloReporteIndicadores(*lista));
  modulo->MostrarReporte(numero);
}

void TfrmPrincipal::ModificarUnidadAcademica() {
  const TListadosPresentaciones listados(false);
  // Declared after the listings, so on leaving the global list is freed first and the listings are
  // closed after it.
  const TLiberarListaGlobal liberar(QStringLiteral("Cerrando tablas..."));
  if (!TfrmAbrirPresentacionUA::ModificarUA()) return;
  const QString base =
      dmCliente->nxqListadoUAs->FieldByName(QStringLiteral("Esquema"))->AsString().trimmed();
  if (PresentacionAbierta(base)) return;
  // The global list is filled with the unit's modules; the universities query is opened and the
  // units table only when not yet active.
  TqvListaModulos& lista = qvCrearListaModulosGlobal();
  {
    qv::TqvRelojArena reloj;
    Estado(QStringLiteral("Creando tablas..."));
    lista.CrearModulosPresentacion(base);
    dmCliente->Consulta(QStringLiteral("nxqInstitucionesUniversitarias"))->Open();
    TDataSet& unidades =
        qvEstructuraGobierno(lista).DataSet(QStringLiteral("nxqUnidadesAcademicas"));
    if (!unidades.Active()) unidades.Open();
    Estado(kListo);
  }
  // The modification works on the global list, which the guard frees when the command ends.
  TfrmModificarUA::Ejecutar(lista);
}
