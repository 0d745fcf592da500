/*
 * Builds the sidebar as a tool box with one group per category of the current view's builders.
 * Each group is a gradient panel stacking one painted icon-and-text button per builder, and a
 * click activates that builder through the administrator. Reconstruir empties and refills the box
 * inside a TActualizacion, which holds painting off and selects the first group on every exit.
 * Groups are found or created by an object name made from the category's first characters, and
 * each button's height follows its width so its wrapped name fits.
 */
#include "framework/plxBarraLateral.h"

#include "core/qvAplicacion.h"
#include "framework/plxClasses.h"
#include "framework/plxEdificador.h"
#include "framework/plxFoco.h"
#include "framework/plxPanelPLX.h"

#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace plx {

namespace {

constexpr int kIcono = 24;
constexpr int kMargen = 4;
constexpr TColor kResalte = 0x008CD5FF;
constexpr TColor kPulsado = 0x004E91FE;
// Categories that share these first characters share one group, whose header shows the last of
// them written.
constexpr int kCaracteresGrupo = 4;
constexpr auto kBanderasTexto = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

// Ends the bar's update on every way out and makes its first group the active one.
class TActualizacion {
 public:
  explicit TActualizacion(QToolBox& barra) : barra_(barra) { barra_.setUpdatesEnabled(false); }
  ~TActualizacion() {
    if (barra_.count()) barra_.setCurrentIndex(0);
    barra_.setUpdatesEnabled(true);
  }

 private:
  QToolBox& barra_;
};

// Keeps a control disabled while it lives, when the control still exists.
class TDeshabilitado {
 public:
  explicit TDeshabilitado(QWidget& control) : control_(&control) { control.setEnabled(false); }
  ~TDeshabilitado() {
    if (control_) control_->setEnabled(true);
  }

 private:
  // The QPointer turns null if the control is destroyed meanwhile, so the destructor does not
  // touch it.
  QPointer<QWidget> control_;
};

QString Categoria(const QStringList& categorias, int indice) {
  // An out-of-range category index throws EplxError instead of reading past the list.
  if (indice < 0 || indice >= categorias.size())
    throw EplxError(QStringLiteral("Índice de lista fuera de límites (%1)").arg(indice));
  return categorias[indice];
}

}  // namespace

TBotonLateral::TBotonLateral(QWidget* parent) : QAbstractButton(parent) {
  setAttribute(Qt::WA_Hover);
  // Its height follows its width (heightForWidth); a fixed policy would cap it at the hint's
  // height, taken before the bar gave the button its width.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  setIconSize({kIcono, kIcono});
  plxMarcarFoco(*this);
}

QRect TBotonLateral::AreaTexto(int ancho) const {
  // The area starts below the icon and is 65536 pixels high, so boundingRect reports the whole
  // wrapped text.
  const QRect area(kMargen, 2 * kMargen + kIcono, std::max(1, ancho - 2 * kMargen), 1 << 16);
  return fontMetrics().boundingRect(area, kBanderasTexto, text());
}

int TBotonLateral::heightForWidth(int ancho) const {
  // Example: one text line of height h starts at 2·4 + 24 = 32 and ends at 31 + h, so the button
  // is h + 36 pixels high.
  return AreaTexto(ancho).bottom() + 1 + kMargen;
}

QSize TBotonLateral::sizeHint() const {
  // Before the bar sets a width, 80 serves as the minimum width.
  const int ancho = std::max(80, width());
  return {ancho, heightForWidth(ancho)};
}

void TBotonLateral::paintEvent(QPaintEvent*) {
  QPainter pintor(this);
  pintor.setRenderHint(QPainter::Antialiasing);
  // The highlight is drawn only while the button is enabled; the pressed colour wins over hover.
  if (isEnabled() && (isDown() || underMouse())) {
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(plxColor(isDown() ? kPulsado : kResalte));
    pintor.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 3, 3);
  }
  const QRect zonaIcono((width() - kIcono) / 2, kMargen, kIcono, kIcono);
  icon().paint(&pintor, zonaIcono, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
  pintor.setPen(isEnabled() ? plxColor(clWindowText) : plxColor(clGrayText));
  // Uses the same top as AreaTexto and leaves kMargen below the text.
  const QRect texto(kMargen, 2 * kMargen + kIcono, width() - 2 * kMargen,
                    height() - 3 * kMargen - kIcono);
  pintor.drawText(texto, kBanderasTexto, text());
}

TGrupoLateral::TGrupoLateral(QWidget* parent) : QWidget(parent) {
  auto* disposicion = new QVBoxLayout(this);
  disposicion->setContentsMargins(kMargen, kMargen, kMargen, kMargen);
  // The stretch stays last: Agregar inserts each button before it, so the buttons stack from the
  // top.
  disposicion->addStretch();
}

void TGrupoLateral::Agregar(TBotonLateral* boton) {
  auto* disposicion = static_cast<QVBoxLayout*>(layout());
  disposicion->insertWidget(disposicion->count() - 1, boton);
}

void TGrupoLateral::paintEvent(QPaintEvent*) {
  QPainter pintor(this);
  plxPintarDegradado(pintor, rect(), TBarraLateralPLX::kDegradadoInicio,
                     TBarraLateralPLX::kDegradadoFin);
}

TBarraLateralPLX::TBarraLateralPLX(QWidget* parent)
    : QToolBox(parent), TplxComponenteLateral(static_cast<QObject&>(*this)) {
  resize(200, height());
  // The group headers take the bar's gradient the other way round.
  setStyleSheet(QStringLiteral("QToolBox::tab { background: qlineargradient(x1:0, y1:0, x2:0, "
                               "y2:1, stop:0 %1, stop:1 %2); color: %3; font-weight: bold; }")
                    .arg(plxColor(kDegradadoFin).name(), plxColor(kDegradadoInicio).name(),
                         plxColor(clWindowText).name()));
}

TBarraLateralPLX::~TBarraLateralPLX() {
  Vaciar();
}

void TBarraLateralPLX::AbrirCerrar(int, bool) {
  // An opening or closing rebuilds the bar only when it is empty.
  if (!count()) Reconstruir();
}

void TBarraLateralPLX::Vaciar() {
  while (count()) {
    QWidget* grupo = widget(0);
    // removeItem does not delete the page, so it is deleted here.
    removeItem(0);
    delete grupo;
  }
}

TGrupoLateral* TBarraLateralPLX::Grupo(const QString& nombre) {
  for (int i = 0; i < count(); ++i)
    if (widget(i)->objectName() == nombre) return static_cast<TGrupoLateral*>(widget(i));
  auto* grupo = new TGrupoLateral;
  grupo->setObjectName(nombre);
  // The header text is left empty; Reconstruir sets it.
  addItem(grupo, QString());
  return grupo;
}

void TBarraLateralPLX::Reconstruir() {
  Vaciar();
  TActualizacion actualizacion(*this);
  TplxAdministrador* administrador = GetAdministrador();
  // With no administrator the bar stays empty; TActualizacion still turns updates back on.
  if (!administrador) return;
  TplxEdificadores& edificadores = administrador->Edificadores();
  for (int n = 0; n < edificadores.Count(); ++n) {
    TplxEdificador& edificador = edificadores[n];
    if (edificador.Vista() != administrador->VistaActual()) continue;
    const QString categoria = Categoria(administrador->Categorias(), edificador.Categoria());
    const QString clave = categoria.left(kCaracteresGrupo);
    TGrupoLateral* grupo = Grupo(QStringLiteral("mxHeader_cat") + clave);
    setItemText(indexOf(grupo), categoria);
    setItemIcon(indexOf(grupo), imagenes_.value(0));
    const TFicha& ficha = edificador.GetPresentador().GetFicha();
    auto* boton = new TBotonLateral;
    boton->setObjectName(QStringLiteral("mxButton_cat") + clave + QString::number(n));
    boton->setText(ficha.Nombre);
    boton->setToolTip(ficha.Detalle);
    boton->setIcon(imagenes_.value(1));
    // The tag is the builder's index, which Pulsar checks again before using it.
    boton->SetTag(n);
    connect(boton, &QAbstractButton::clicked, this,
            [this, n] { qv::qvProteger([&] { Pulsar(n); }); });
    grupo->Agregar(boton);
  }
  // Qt's group headers take no focus; here Tab reaches them too, and Space opens their group.
  for (QAbstractButton* cabecera :
       findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    cabecera->setFocusPolicy(Qt::TabFocus);
    plxMarcarFoco(*cabecera);
  }
  // Qt lays each group in a scroll area of its own, which would be a stop of Tab that shows
  // nothing; Tab goes from a header to its group's buttons.
  for (QScrollArea* area : findChildren<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly))
    area->setFocusPolicy(Qt::NoFocus);
}

void TBarraLateralPLX::Pulsar(int tag) {
  TplxAdministrador* administrador = GetAdministrador();
  // Indexes outside the current builder list are ignored.
  if (!administrador || tag < 0 || tag >= administrador->Edificadores().Count()) return;
  // Pressing the builder that is already open and active does nothing.
  if (administrador->EdificadorActivo() && administrador->IndiceAbierto() == tag) return;
  if (administrador->AlBloquearPLX) administrador->AlBloquearPLX(this, tag);
  // The bar stays disabled while the builder is activated, and is enabled again on any exit,
  // including a throw.
  TDeshabilitado deshabilitado(*this);
  administrador->SetEdificadorActivo(&administrador->Edificadores()[tag]);
}

}  // namespace plx
