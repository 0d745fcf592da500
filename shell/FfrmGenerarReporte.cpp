/*
 * Shows a frameless, always-on-top status window with an icon, a bold title and a status line over
 * a diagonal gradient with a one-pixel border. Mostrar creates it without a parent, centres it on
 * the primary screen and flushes pending events so it is visible at once. The caller owns the
 * window and frees it.
 */
#include "shell/FfrmGenerarReporte.h"

#include "framework/plxEstilo.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Each label gets a white copy of itself drawn behind the text, shifted one pixel right and down
// with no blur.
QLabel* Rotulo(QWidget* padre, const QString& nombre, bool negrita) {
  auto* rotulo = new QLabel(padre);
  rotulo->setObjectName(nombre);
  rotulo->setAlignment(Qt::AlignCenter);
  rotulo->setWordWrap(true);
  QFont fuente = rotulo->font();
  fuente.setBold(negrita);
  rotulo->setFont(fuente);
  auto* sombra = new QGraphicsDropShadowEffect(rotulo);
  sombra->setOffset(1, 1);
  sombra->setBlurRadius(0);
  sombra->setColor(Qt::white);
  rotulo->setGraphicsEffect(sombra);
  return rotulo;
}

}  // namespace

TfrmGenerarReporte::TfrmGenerarReporte(QWidget* padre)
    : QWidget(padre, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmGenerarReporte"));
  setFixedSize(366, 58);
  auto* imagen = new QLabel(this);
  imagen->setObjectName(QStringLiteral("imgReporte"));
  imagen->setFixedSize(32, 32);
  imagen->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
  lblTitulo = Rotulo(this, QStringLiteral("lblTitulo"), true);
  lblEstado = Rotulo(this, QStringLiteral("lblEstado"), false);
  // Mostrar replaces this text with the reading status.
  lblEstado->setText(QStringLiteral("Por favor espere mientras se genera el reporte..."));
  auto* textos = new QVBoxLayout;
  textos->setSpacing(0);
  textos->addWidget(lblTitulo);
  textos->addWidget(lblEstado);
  auto* disposicion = new QHBoxLayout(this);
  disposicion->setContentsMargins(8, 4, 8, 4);
  disposicion->addWidget(imagen);
  disposicion->addLayout(textos, 1);
}

void TfrmGenerarReporte::paintEvent(QPaintEvent*) {
  QPainter pintor(this);
  // The gradient runs from the top-left corner to the bottom-right one.
  QLinearGradient degradado(rect().topLeft(), rect().bottomRight());
  degradado.setColorAt(0, plx::plxColor(15448477));
  degradado.setColorAt(1, plx::plxColor(15382188));
  pintor.fillRect(rect(), degradado);
  pintor.setPen(plx::plxColor(16763904));
  // Shrinking by one pixel on the right and bottom keeps the border's far edges inside the widget.
  pintor.drawRect(rect().adjusted(0, 0, -1, -1));
}

QWidget* TfrmGenerarReporte::Mostrar(const QString& titulo) {
  auto* ventana = new TfrmGenerarReporte;
  ventana->lblTitulo->setText(titulo);
  ventana->lblEstado->setText(QStringLiteral("Leyendo información de la ficha..."));
  if (const QScreen* pantalla = QApplication::primaryScreen())
    ventana->move(pantalla->availableGeometry().center() - ventana->rect().center());
  ventana->show();
  // Lets the new window paint before control returns to the caller.
  QApplication::processEvents();
  return ventana;
}
