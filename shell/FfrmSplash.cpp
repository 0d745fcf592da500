/*
 * Keeps one frameless, always-on-top splash window in the global frmSplash. Mostrar creates it
 * once and reuses it, Estado writes its two status lines, and Ocultar hides, frees and clears it;
 * after that, Estado does nothing and Visible reports false. The picture is copied from a system
 * file into the temporary folder and loaded from that copy.
 */
#include "shell/FfrmSplash.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>

#include "core/qvAplicacion.h"
#include "core/qvArchivos.h"
#include "core/qvCarpetas.h"
#include "core/qvExcepciones.h"
#include "core/qvFunciones.h"
#include "shell/qvVentanas.h"

TfrmSplash* frmSplash = nullptr;

namespace {

// A zero-blur black shadow one pixel down and right gives each line a hard outline over any
// picture.
QLabel* etiqueta(QWidget* padre, int puntos, bool negrita, Qt::Alignment alineacion) {
  auto* l = new QLabel(padre);
  QFont fuente(QStringLiteral("Verdana"), puntos);
  fuente.setBold(negrita);
  l->setFont(fuente);
  l->setAlignment(alineacion);
  auto* sombra = new QGraphicsDropShadowEffect(l);
  sombra->setOffset(1, 1);
  sombra->setBlurRadius(0);
  sombra->setColor(Qt::black);
  l->setGraphicsEffect(sombra);
  return l;
}

void colorDe(QLabel* l, const QColor& color) {
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, color);
  l->setPalette(p);
}

}  // namespace

TfrmSplash::TfrmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setFixedSize(500, 300);
  setCursor(Qt::WaitCursor);
  imgSplash = new QLabel(this);
  // The picture fills the whole 500×300 window, and the labels are laid over it at fixed
  // positions.
  imgSplash->setGeometry(rect());
  imgSplash->setScaledContents(true);
  imgSplash->setAlignment(Qt::AlignCenter);
  lblVersion = etiqueta(this, 9, true, Qt::AlignRight | Qt::AlignVCenter);
  lblVersion->setGeometry(200, 8, 290, 20);
  lblVersion->setText(qv::qvRevision());
  lblEstado = etiqueta(this, 8, true, Qt::AlignLeft | Qt::AlignVCenter);
  lblEstado->setGeometry(12, 250, 476, 18);
  lblProceso = etiqueta(this, 8, false, Qt::AlignLeft | Qt::AlignVCenter);
  lblProceso->setGeometry(12, 270, 476, 18);
}

QString TfrmSplash::ArchivoImagen() {
  return qv::qvCarpetaTemporales() + qv::qvVersionModelo() + QStringLiteral(".jpg");
}

void TfrmSplash::Colores(const QColor& estado, const QColor& version) {
  colorDe(lblEstado, estado);
  colorDe(lblProceso, estado);
  colorDe(lblVersion, version);
}

// A missing picture leaves the splash without one.
void TfrmSplash::CargarImagen() {
  const QString origen = qv::qvArchivoSistema(qv::qvVersionModelo() + QStringLiteral(".img.base"));
  try {
    // Only qv::Exception is caught. The copy is made again on every Mostrar, and the pixmap is
    // read from the copy, not from the source.
    qv::qvCopiar(origen, ArchivoImagen());
  } catch (const qv::Exception&) {
    return;
  }
  imgSplash->setPixmap(QPixmap(ArchivoImagen(), "JPG"));
}

void TfrmSplash::Mostrar(const QColor& estado, const QColor& version) {
  if (!frmSplash) frmSplash = new TfrmSplash;
  frmSplash->Colores(estado, version);
  frmSplash->CargarImagen();
  Estado(QStringLiteral("Inicializando la aplicación"));
  qvCentrarEnPantalla(*frmSplash);
  // Paired with the false in Ocultar.
  qv::qvFijarDialogosArriba(true);
  frmSplash->show();
  frmSplash->raise();
  // repaint draws at once, so the splash is on screen even if start-up then keeps the event loop
  // busy.
  frmSplash->repaint();
}

void TfrmSplash::Estado(const QString& texto, const QString& segundaLinea) {
  if (!frmSplash) return;
  frmSplash->lblEstado->setText(texto.isEmpty() ? QString() : texto + QStringLiteral("..."));
  frmSplash->lblProceso->setText(segundaLinea);
  // Lets the new text paint while the caller keeps the event loop busy.
  QCoreApplication::processEvents();
}

void TfrmSplash::Ocultar() {
  if (!frmSplash) return;
  qv::qvFijarDialogosArriba(false);
  frmSplash->hide();
  delete frmSplash;
  frmSplash = nullptr;
}

bool TfrmSplash::Visible() {
  return frmSplash && frmSplash->isVisible();
}

void TfrmSplash::closeEvent(QCloseEvent* evento) {
  evento->ignore();
}

// The thin black frame over the picture.
void TfrmSplash::paintEvent(QPaintEvent* evento) {
  QWidget::paintEvent(evento);
  QPainter pintor(this);
  pintor.setPen(Qt::black);
  // drawRect with a one-pixel pen reaches one pixel past the rectangle's right and bottom edges,
  // so shrinking by one keeps the frame inside the 500×300 window.
  pintor.drawRect(rect().adjusted(0, 0, -1, -1));
}
