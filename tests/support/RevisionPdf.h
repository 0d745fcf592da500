// RevisionPdf.h — what every printed page keeps, read from its words: no word printed over
// another, every word inside the margins, and no line at a page's foot printed again as the
// first line of the next.
#pragma once
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/PalabrasPdf.h"

namespace prueba {

// The words of one printed line, left to right.
struct RenglonPdf {
  int pagina;
  QRectF caja;
  QString texto;
};

// The lines of a file: words of a page whose tops lie within half a point of each other.
inline std::vector<RenglonPdf> RenglonesPdf(std::vector<PalabraPdf> palabras) {
  std::stable_sort(palabras.begin(), palabras.end(), [](const PalabraPdf& a, const PalabraPdf& b) {
    if (a.pagina != b.pagina) return a.pagina < b.pagina;
    if (std::abs(a.caja.top() - b.caja.top()) > 0.5) return a.caja.top() < b.caja.top();
    return a.caja.left() < b.caja.left();
  });
  std::vector<RenglonPdf> renglones;
  for (const PalabraPdf& p : palabras) {
    if (renglones.empty() || renglones.back().pagina != p.pagina ||
        std::abs(renglones.back().caja.top() - p.caja.top()) > 0.5) {
      renglones.push_back({p.pagina, p.caja, p.texto});
      continue;
    }
    renglones.back().caja |= p.caja;
    renglones.back().texto += QLatin1Char(' ') + p.texto;
  }
  return renglones;
}

// What breaks the rules above, one fault a text; margen is each margin of the page in points.
inline QStringList FaltasImpresas(const std::vector<PalabraPdf>& palabras, double margen) {
  constexpr double kHolgura = 0.75;  // what two neighbouring glyph boxes may share
  QStringList faltas;
  const auto donde = [](const PalabraPdf& p) {
    return QStringLiteral("«%1» (página %2, %3, %4)")
        .arg(p.texto)
        .arg(p.pagina + 1)
        .arg(p.caja.left(), 0, 'f', 1)
        .arg(p.caja.top(), 0, 'f', 1);
  };
  for (size_t i = 0; i < palabras.size(); ++i) {
    const PalabraPdf& a = palabras[i];
    const QRectF dentro(margen, margen, a.hoja.width() - 2 * margen,
                        a.hoja.height() - 2 * margen);
    if (!dentro.adjusted(-kHolgura, -kHolgura, kHolgura, kHolgura).contains(a.caja))
      faltas << QStringLiteral("%1 sale del margen").arg(donde(a));
    for (size_t j = i + 1; j < palabras.size(); ++j) {
      const PalabraPdf& b = palabras[j];
      const QRectF comun = a.caja & b.caja;
      if (b.pagina == a.pagina && comun.width() > kHolgura && comun.height() > kHolgura)
        faltas << QStringLiteral("%1 y %2 se pisan").arg(donde(a), donde(b));
    }
  }
  const std::vector<RenglonPdf> renglones = RenglonesPdf(palabras);
  for (size_t i = 0; i + 1 < renglones.size(); ++i) {
    const RenglonPdf& pie = renglones[i];
    const RenglonPdf& siguiente = renglones[i + 1];
    if (siguiente.pagina != pie.pagina && siguiente.texto == pie.texto)
      faltas << QStringLiteral("el renglón «%1» del pie de la página %2 abre también la siguiente")
                    .arg(pie.texto)
                    .arg(pie.pagina + 1);
  }
  return faltas;
}

}  // namespace prueba
