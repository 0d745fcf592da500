/*
 * Draws the title band. The frame paints a gradient, one child label shows the scaled icon at the
 * left, and a second label shows the word-wrapped title beside it. Disponer positions both and
 * runs on construction, on resize and when the icon is shown or hidden.
 */
#include "shell/wdEstandarVista.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace {

// The band's height equals the icon size, so the icon fills it from top to bottom.
constexpr int kAltura = 32;
constexpr int kMargen = 4;
constexpr int kIconoIzquierda = 2;
constexpr int kIcono = 32;

}  // namespace

TwdVistaTitulo::TwdVistaTitulo(QWidget* padre)
    : QFrame(padre), imagen_(new QLabel(this)), etiqueta_(new QLabel(this)) {
  setFrameShape(QFrame::NoFrame);
  setFixedHeight(kAltura);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The icon is fixed at x 2, 32 px square, and scaled contents stretch any pixmap to that size.
  imagen_->setGeometry(kIconoIzquierda, 0, kIcono, kIcono);
  imagen_->setScaledContents(true);
  etiqueta_->setWordWrap(true);
  // The label is translucent so the painted gradient shows behind the text.
  etiqueta_->setAttribute(Qt::WA_TranslucentBackground);
  etiqueta_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QFont fuente(QStringLiteral("Tahoma"));
  fuente.setBold(true);
  SetFont(fuente);
  SetFontColor(Qt::white);
  Disponer();
}

QFont TwdVistaTitulo::Font() const {
  return etiqueta_->font();
}

void TwdVistaTitulo::SetFont(const QFont& fuente) {
  etiqueta_->setFont(fuente);
}

QColor TwdVistaTitulo::FontColor() const {
  return etiqueta_->palette().color(QPalette::WindowText);
}

void TwdVistaTitulo::SetFontColor(const QColor& color) {
  QPalette paleta = etiqueta_->palette();
  paleta.setColor(QPalette::WindowText, color);
  etiqueta_->setPalette(paleta);
}

void TwdVistaTitulo::SetIcono(const QPixmap& icono) {
  icono_ = icono;
  imagen_->setPixmap(icono);
}

QString TwdVistaTitulo::Titulo() const {
  return etiqueta_->text();
}

void TwdVistaTitulo::SetTitulo(const QString& titulo) {
  etiqueta_->setText(titulo);
}

void TwdVistaTitulo::SetMostrarIcono(bool mostrar) {
  mostrarIcono_ = mostrar;
  Disponer();
}

void TwdVistaTitulo::Disponer() {
  imagen_->setVisible(mostrarIcono_);
  // The title starts at 38 (2 + 32 + 4) with the icon, or at 4 without it. For example, a band 200
  // px wide gives the title 158 px with the icon.
  const int izquierda = mostrarIcono_ ? kIconoIzquierda + kIcono + kMargen : kMargen;
  // qMax keeps the size non-negative while the frame is narrower than its margins. The height
  // leaves 2 px above and 2 px below.
  etiqueta_->setGeometry(izquierda, 2, qMax(0, width() - kMargen - izquierda),
                         qMax(0, height() - 4));
}

void TwdVistaTitulo::resizeEvent(QResizeEvent* evento) {
  QFrame::resizeEvent(evento);
  Disponer();
}

// The band's background: a dark blue fading to a lighter one, as the border picture did.
void TwdVistaTitulo::paintEvent(QPaintEvent* evento) {
  QPainter pintor(this);
  QLinearGradient degradado(0, 0, width(), 0);
  degradado.setColorAt(0, QColor(0x1F, 0x3A, 0x68));
  degradado.setColorAt(1, QColor(0x5A, 0x7F, 0xB8));
  pintor.fillRect(rect(), degradado);
  // The base frame is drawn after the gradient, on top of it.
  QFrame::paintEvent(evento);
}
