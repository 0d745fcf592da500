/*
 * Paints the header panel and its shadowed title label, and keeps the label's text in step with
 * the administrator's open sheet. The constructor sets the bold font, fixed height and light text
 * colour once; each notification from the side-component base ends in Refrescar, which reads the
 * open sheet and repaints the label.
 */
#include "framework/plxPanelPLX.h"

#include "framework/plxClasses.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace plx {

void plxPintarDegradado(QPainter& pintor, const QRect& area, TColor arriba, TColor abajo) {
  QLinearGradient degradado(area.topLeft(), area.bottomLeft());
  degradado.setColorAt(0, plxColor(arriba));
  degradado.setColorAt(1, plxColor(abajo));
  pintor.fillRect(area, degradado);
}

void TEtiquetaSombra::paintEvent(QPaintEvent*) {
  QPainter pintor(this);
  const QRect area = contentsRect();
  // TextSingleLine keeps both passes on one line, so the shadow lines up exactly under the text.
  const int banderas = int(alignment()) | Qt::TextSingleLine;
  pintor.setPen(plxColor(clBlack));
  pintor.drawText(area.translated(1, 1), banderas, text());
  // The second pass uses WindowText, which the constructor sets to clWindow, so the black copy
  // shows below and right of it.
  pintor.setPen(palette().color(QPalette::WindowText));
  pintor.drawText(area, banderas, text());
}

TPanelPLX::TPanelPLX(QWidget* parent)
    : QWidget(parent),
      TplxComponenteLateral(static_cast<QObject&>(*this)),
      etiqueta_(new TEtiquetaSombra(this)) {
  QFont letra(QStringLiteral("Tahoma"));
  letra.setBold(true);
  setFont(letra);
  setFixedHeight(24);
  // Only the label's palette takes the light colour; the panel paints its gradient by hand and
  // needs none.
  QPalette paleta = etiqueta_->palette();
  paleta.setColor(QPalette::WindowText, plxColor(clWindow));
  etiqueta_->setPalette(paleta);
  etiqueta_->setObjectName(QStringLiteral("lblTitulo"));
  etiqueta_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  auto* disposicion = new QVBoxLayout(this);
  disposicion->setContentsMargins(0, 0, 0, 0);
  disposicion->addWidget(etiqueta_);
}

void TPanelPLX::Cargado() {
  // Both must hold; otherwise the text stays as it was.
  if (GetAdministrador() && activo_) Refrescar();
}

void TPanelPLX::AbrirCerrar(int, bool abrir) {
  // Closing leaves the text as it is; only an opening refreshes.
  if (abrir) Refrescar();
}

void TPanelPLX::Refrescar() {
  if (!GetAdministrador())
    etiqueta_->clear();
  else if (const TFicha* ficha = FichaAbierta())
    etiqueta_->setText(QStringLiteral("  ") + ficha->Titulo + QStringLiteral(" - ") +
                       ficha->Detalle);
  etiqueta_->update();
}

void TPanelPLX::paintEvent(QPaintEvent*) {
  QPainter pintor(this);
  plxPintarDegradado(pintor, rect(), kDegradadoInicio, kDegradadoFin);
}

}  // namespace plx
