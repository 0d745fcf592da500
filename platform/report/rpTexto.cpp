/*
 * Measures text as the report engine lays it out. frxMedirTexto normalises line breaks, splits the
 * text into paragraphs and hands each non-empty one to PartirParrafo. PartirParrafo lets
 * QTextLayout wrap the paragraph at the given width on a shared 1×1 image of 96 dots per inch, so
 * the result does not depend on the screen.
 */
#include "platform/report/rpTexto.h"
#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace rp {

namespace {

// A device of 96 dots per inch: fonts resolve on it as on the report's pages.
QPaintDevice* DispositivoMedida() {
  static QImage imagen = [] {
    QImage i(1, 1, QImage::Format_ARGB32);
    // 3780 dots per metre is about 96 per inch.
    i.setDotsPerMeterX(3780);
    i.setDotsPerMeterY(3780);
    return i;
  }();
  return &imagen;
}

void PartirParrafo(const QString& parrafo, const QFont& fuente, double ancho, bool rompePalabras,
                   TfrxTextoMedido& medido) {
  QTextLayout layout(parrafo, fuente, DispositivoMedida());
  QTextOption opcion;
  opcion.setWrapMode(rompePalabras ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                   : QTextOption::WordWrap);
  layout.setTextOption(opcion);
  layout.beginLayout();
  for (QTextLine linea = layout.createLine(); linea.isValid(); linea = layout.createLine()) {
    // A width of zero or less means no wrapping: at 1e9 units each paragraph stays on one line.
    linea.setLineWidth(ancho > 0 ? ancho : 1e9);
    QString texto = parrafo.mid(linea.textStart(), linea.textLength());
    while (texto.endsWith(QLatin1Char(' '))) texto.chop(1);
    medido.Lineas << texto;
    medido.Ancho = std::max(medido.Ancho, linea.naturalTextWidth());
  }
  layout.endLayout();
}

}  // namespace

QFont frxFuenteMedida(const QFont& fuente) {
  QFont f = fuente;
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(false);
  return f;
}

TfrxTextoMedido frxMedirTexto(const QString& texto, const QFont& fuente, double ancho,
                              bool rompePalabras) {
  TfrxTextoMedido medido;
  const QFont f = frxFuenteMedida(fuente);
  medido.AltoLinea = QFontMetricsF(f, DispositivoMedida()).lineSpacing();
  if (texto.isEmpty()) return medido;
  QString normal = texto;
  // Both CR LF and a lone CR become LF, so "a\r\n\r\nb" yields the lines "a", "" and "b", and Alto
  // is three line spacings.
  normal.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), '\n');
  for (const QString& parrafo : normal.split(QLatin1Char('\n'))) {
    if (parrafo.isEmpty())
      medido.Lineas << QString();
    else
      PartirParrafo(parrafo, f, ancho, rompePalabras, medido);
  }
  return medido;
}

}  // namespace rp
