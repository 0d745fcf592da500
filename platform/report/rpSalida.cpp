/*
 * Draws prepared pages with QPainter and sends them to PDF and printers. frxDibujarPagina scales
 * from 96 units per inch to the device's resolution, then draws each object as background, then
 * text or check mark or rule, then frame. frxDisposicion turns a page's size back into millimetres
 * for a QPageLayout, which the PDF and printer paths set before each page so pages of mixed sizes
 * keep their own paper. frxPdf renders into memory, frxExportarPdf hands the bytes to the
 * replaceable file writer, and frxImprimir limits printing to the printer's page range.
 */
#include "platform/report/rpSalida.h"
#include "platform/report/rpDatos.h"
#include "platform/report/rpObjetos.h"
#include "platform/report/rpTexto.h"
#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace rp {

namespace {

QPen Pluma(const TfrxFrame& marco) {
  QPen pluma(marco.Color, marco.Width);
  // Flat caps end each stroke at its end points instead of half a pen width beyond, so frame sides
  // meet at the corners without overshoot.
  pluma.setCapStyle(Qt::FlatCap);
  return pluma;
}

// A straight stroke, doubled with a gap when the frame is double.
void Trazo(QPainter& pintor, const TfrxFrame& marco, QPointF a, QPointF b) {
  pintor.setPen(Pluma(marco));
  if (marco.Style != fsDouble) {
    pintor.drawLine(a, b);
    return;
  }
  const QPointF d = b - a;
  const double largo = std::hypot(d.x(), d.y());
  // A zero-length segment has no direction for the offset, so a double stroke of it draws nothing.
  if (largo == 0) return;
  // The unit perpendicular times the width: from (0,0) to (100,0) with Width 1 gives (0,1), so the
  // two strokes lie at y = -1 and y = 1.
  const QPointF normal(-d.y() / largo * marco.Width, d.x() / largo * marco.Width);
  pintor.drawLine(a - normal, b - normal);
  pintor.drawLine(a + normal, b + normal);
}

void DibujarMarco(QPainter& pintor, const TfrxObjetoPreparado& o) {
  const QRectF& r = o.Rect;
  if (o.Frame.Typ & ftTop) Trazo(pintor, o.Frame, r.topLeft(), r.topRight());
  if (o.Frame.Typ & ftBottom) Trazo(pintor, o.Frame, r.bottomLeft(), r.bottomRight());
  if (o.Frame.Typ & ftLeft) Trazo(pintor, o.Frame, r.topLeft(), r.bottomLeft());
  if (o.Frame.Typ & ftRight) Trazo(pintor, o.Frame, r.topRight(), r.bottomRight());
}

// Draws one line of text stretched to the width by widening its blanks.
void LineaJustificada(QPainter& pintor, const QString& linea, QPointF base, double ancho,
                      const QFontMetricsF& metricas) {
  const QStringList palabras = linea.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // With fewer than two words there is no blank to widen, so the line is drawn as it came.
  if (palabras.size() < 2) {
    pintor.drawText(base, linea);
    return;
  }
  double ocupado = 0;
  for (const QString& p : palabras) ocupado += metricas.horizontalAdvance(p);
  // Example: 4 words taking 140 units in a width of 200 leave 60, so each of the 3 gaps is 20.
  const double hueco = (ancho - ocupado) / (palabras.size() - 1);
  double x = base.x();
  for (const QString& p : palabras) {
    pintor.drawText(QPointF(x, base.y()), p);
    x += metricas.horizontalAdvance(p) + hueco;
  }
}

// Text is drawn in report units; the font is sized so that, on the painter's device and under
// its scale, it has the size it was measured with.
void DibujarTexto(QPainter& pintor, const TfrxObjetoPreparado& o, double escalaFuente) {
  QFont fuente = frxFuenteMedida(o.Fuente);
  // The painter is already scaled by dpi/96, so the font is shrunk by the inverse: at 192 dpi the
  // scale is 2 and a 10 pt font is set at 5 pt, which the scale brings back.
  fuente.setPointSizeF(o.Fuente.pointSizeF() * escalaFuente);
  pintor.setFont(fuente);
  pintor.setPen(o.ColorFuente);
  // Metrics are taken on the painter's device so advances and ascent match what is drawn.
  const QFontMetricsF metricas(fuente, pintor.device());
  const QRectF interior = o.Rect.adjusted(o.GapX, o.GapY, -o.GapX, -o.GapY);
  // The block's height comes from the line height stored at layout, not from these metrics, so
  // vertical alignment matches the measured lines.
  const double altoTexto = o.Lineas.size() * o.AltoLinea;
  double y = interior.top();
  // Example: interior 50 high with 2 lines of 12 gives an offset of 13 when centred and 26 at the
  // bottom.
  if (o.VAlign == vaCenter) y += (interior.height() - altoTexto) / 2;
  if (o.VAlign == vaBottom) y += interior.height() - altoTexto;
  pintor.save();
  // Text running past the object's rectangle is cut off rather than drawn over neighbours.
  pintor.setClipRect(o.Rect);
  for (int i = 0; i < o.Lineas.size(); ++i) {
    const QString& linea = o.Lineas[i];
    const double ancho = metricas.horizontalAdvance(linea);
    double x = interior.left();
    if (o.HAlign == haRight) x = interior.right() - ancho;
    if (o.HAlign == haCenter) x = interior.left() + (interior.width() - ancho) / 2;
    const QPointF base(x, y + metricas.ascent());
    // Justified text stretches every line but the last, which stays on the left like haLeft.
    if (o.HAlign == haBlock && i + 1 < o.Lineas.size())
      LineaJustificada(pintor, linea, base, interior.width(), metricas);
    else
      pintor.drawText(base, linea);
    y += o.AltoLinea;
  }
  pintor.restore();
}

void DibujarCasilla(QPainter& pintor, const TfrxObjetoPreparado& o) {
  if (!o.Marcado) return;
  // The mark is inset by 20% on each side, and its pen is a sixth of the inset width but at least
  // 1 unit.
  const QRectF r = o.Rect.adjusted(o.Rect.width() * 0.2, o.Rect.height() * 0.2,
                                   -o.Rect.width() * 0.2, -o.Rect.height() * 0.2);
  pintor.setPen(QPen(Qt::black, std::max(1.0, r.width() / 6)));
  if (o.Estilo == csCross) {
    pintor.drawLine(r.topLeft(), r.bottomRight());
    pintor.drawLine(r.topRight(), r.bottomLeft());
  } else {
    // The tick runs from the left middle down to the bottom at 40% of the width, then up to the
    // top right corner.
    const QPointF puntos[] = {QPointF(r.left(), r.center().y()),
                              QPointF(r.left() + r.width() * 0.4, r.bottom()), r.topRight()};
    pintor.drawPolyline(puntos, 3);
  }
}

void DibujarLinea(QPainter& pintor, const TfrxObjetoPreparado& o) {
  const QRectF& r = o.Rect;
  if (o.Diagonal)
    Trazo(pintor, o.Frame, r.topLeft(), r.bottomRight());
  else if (r.width() >= r.height())
    Trazo(pintor, o.Frame, r.topLeft(), r.topRight());
  else
    Trazo(pintor, o.Frame, r.topLeft(), r.bottomLeft());
}

}  // namespace

void frxDibujarPagina(QPainter& pintor, const TfrxPaginaPreparada& pagina) {
  const double dpi = pintor.device()->logicalDpiY();
  // A 300 dpi printer gives a scale of 3.125; a 96 dpi device gives 1.
  const double escala = dpi / 96.0;
  pintor.save();
  pintor.scale(escala, escala);
  pintor.setRenderHint(QPainter::Antialiasing);
  pintor.setRenderHint(QPainter::TextAntialiasing);
  for (const TfrxObjetoPreparado& o : pagina.Objetos) {
    // Backgrounds are filled first so the text, mark and frame land on top.
    if (o.Fondo.isValid()) pintor.fillRect(o.Rect, o.Fondo);
    switch (o.Tipo) {
      case TipoObjeto::Texto:
        DibujarTexto(pintor, o, 1 / escala);
        DibujarMarco(pintor, o);
        break;
      case TipoObjeto::Linea:
        DibujarLinea(pintor, o);
        break;
      case TipoObjeto::Casilla:
        DibujarCasilla(pintor, o);
        DibujarMarco(pintor, o);
        break;
    }
  }
  pintor.restore();
}

QPageLayout frxDisposicion(const TfrxPaginaPreparada& pagina) {
  // Report units back to millimetres: 793.7 by 1122.5 units is about 210 by 297 mm.
  const QSizeF mm = pagina.Tamano / kUnidadesPorMm;
  const bool apaisada = mm.width() > mm.height();
  // The size is always given upright and the orientation carries the turn; FuzzyMatch lets a size
  // close to a standard paper take that paper.
  const QPageSize tamano(apaisada ? mm.transposed() : mm, QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyMatch);
  return QPageLayout(tamano, apaisada ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF());
}

QByteArray frxPdf(const TfrxPaginasPreparadas& paginas, const QString& titulo) {
  QBuffer documento;
  documento.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&documento);
  // At 96 dpi the page scale is 1, so report units map straight to the writer's units.
  pdf.setResolution(96);
  pdf.setTitle(titulo);
  pdf.setCreator(QStringLiteral("Formalia"));
  // The first page takes its layout before painting begins; later pages set theirs before newPage
  // so the new page takes it.
  if (!paginas.Paginas.empty()) pdf.setPageLayout(frxDisposicion(paginas.Paginas.front()));
  QPainter pintor;
  if (!pintor.begin(&pdf)) throw EfrxError(QStringLiteral("No se pudo generar el documento PDF."));
  for (size_t i = 0; i < paginas.Paginas.size(); ++i) {
    if (i > 0) {
      pdf.setPageLayout(frxDisposicion(paginas.Paginas[i]));
      pdf.newPage();
    }
    frxDibujarPagina(pintor, paginas.Paginas[i]);
  }
  if (!pintor.end()) throw EfrxError(QStringLiteral("No se pudo generar el documento PDF."));
  // The buffer holds the finished document only after end() has flushed the last page.
  return documento.data();
}

TfrxEscritorArchivo& frxEscritorArchivo() {
  // The default writer is created once; assigning through the returned reference changes the
  // writer for every later export. QSaveFile keeps the target untouched until commit, and an open
  // failure, short write or failed commit raises EfrxError.
  static TfrxEscritorArchivo escritor = [](const QString& archivo, const QByteArray& datos) {
    QSaveFile salida(archivo);
    if (!salida.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        salida.write(datos) != datos.size() ||
        !salida.commit())
      throw EfrxError(QStringLiteral("No se pudo escribir el archivo \"%1\".").arg(archivo));
  };
  return escritor;
}

void frxExportarPdf(const TfrxPaginasPreparadas& paginas, const QString& archivo,
                    const QString& titulo) {
  // The whole PDF is built before the writer runs, so a failure while rendering writes nothing.
  frxEscritorArchivo()(archivo, frxPdf(paginas, titulo));
}

void frxImprimir(const TfrxPaginasPreparadas& paginas, QPrinter& impresora) {
  if (paginas.Paginas.empty()) return;
  int desde = 1, hasta = paginas.Count();
  // fromPage 0 means no range was chosen; a range of 2 to 99 on 5 pages prints pages 2 to 5.
  if (impresora.fromPage() > 0) {
    desde = std::max(1, impresora.fromPage());
    hasta = std::min(hasta, impresora.toPage());
  }
  // Full page puts the painter's origin at the paper corner, matching the zero margins of
  // frxDisposicion.
  impresora.setFullPage(true);
  impresora.setPageLayout(frxDisposicion(paginas.Paginas[desde - 1]));
  QPainter pintor;
  if (!pintor.begin(&impresora))
    throw EfrxError(QStringLiteral("No se pudo iniciar la impresión."));
  for (int n = desde; n <= hasta; ++n) {
    if (n > desde) {
      impresora.setPageLayout(frxDisposicion(paginas.Paginas[n - 1]));
      impresora.newPage();
    }
    frxDibujarPagina(pintor, paginas.Paginas[n - 1]);
  }
  pintor.end();
}

}  // namespace rp
