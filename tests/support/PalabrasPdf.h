// PalabrasPdf.h — the words of a PDF file with their boxes, as pdftotext -bbox places them.
#pragma once
#include <QProcess>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QXmlStreamReader>
#include <vector>

namespace prueba {

struct PalabraPdf {
  int pagina;  // 0-based
  QString texto;
  QRectF caja;  // in points, from the page's top left corner
  QSizeF hoja;  // the page's size in points
};

// The words of the file in pdftotext's reading order; empty when pdftotext cannot read it.
inline std::vector<PalabraPdf> PalabrasPdf(const QString& archivo) {
  QProcess pdftotext;
  pdftotext.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), archivo, QStringLiteral("-")});
  std::vector<PalabraPdf> palabras;
  if (!pdftotext.waitForFinished(120000) || pdftotext.exitCode() != 0) return palabras;
  QXmlStreamReader xml(pdftotext.readAllStandardOutput());
  int pagina = -1;
  QSizeF hoja;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes a = xml.attributes();
    const auto n = [&](const char* nombre) { return a.value(QLatin1String(nombre)).toDouble(); };
    if (xml.name() == QLatin1String("page")) {
      ++pagina;
      hoja = QSizeF(n("width"), n("height"));
    } else if (xml.name() == QLatin1String("word")) {
      const QPointF desde(n("xMin"), n("yMin"));
      const QPointF hasta(n("xMax"), n("yMax"));
      palabras.push_back({pagina, xml.readElementText(), QRectF(desde, hasta), hoja});
    }
  }
  return palabras;
}

}  // namespace prueba
