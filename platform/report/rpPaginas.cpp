/*
 * Puts a prepared page's objects in reading order and searches their texts across pages. Both the
 * page's text list and the search use that order: top first, then left, with ties keeping the
 * order objects were placed in.
 */
#include "platform/report/rpPaginas.h"
#include <algorithm>

namespace rp {

namespace {

// Indices of a page's objects in reading order.
std::vector<int> OrdenLectura(const TfrxPaginaPreparada& pagina) {
  std::vector<int> orden(pagina.Objetos.size());
  for (size_t i = 0; i < orden.size(); ++i) orden[i] = static_cast<int>(i);
  // A stable sort keeps objects at the same top and left in placement order, so repeated searches
  // step through them predictably.
  std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
    const QRectF& ra = pagina.Objetos[a].Rect;
    const QRectF& rb = pagina.Objetos[b].Rect;
    if (ra.top() != rb.top()) return ra.top() < rb.top();
    return ra.left() < rb.left();
  });
  return orden;
}

}  // namespace

QStringList TfrxPaginaPreparada::Textos() const {
  QStringList textos;
  // Text objects with no lines add nothing, not even an empty entry.
  for (int i : OrdenLectura(*this))
    if (Objetos[i].Tipo == TipoObjeto::Texto && !Objetos[i].Lineas.isEmpty())
      textos << Objetos[i].Texto();
  return textos;
}

std::optional<TfrxHallazgo> TfrxPaginasPreparadas::Buscar(const QString& texto, int pagina,
                                                          int objeto) const {
  if (texto.isEmpty() || Paginas.empty()) return std::nullopt;
  const int total = Count();
  // An out-of-range start page is pulled in: -5 becomes 0 and 10 on three pages becomes 2.
  pagina = std::clamp(pagina, 0, total - 1);
  // The loop runs total + 1 times so the start page is visited again last, covering the objects
  // before the starting one; starting on page 1 of three visits 1, 2, 0, 1.
  for (int vuelta = 0; vuelta <= total; ++vuelta) {
    const int p = (pagina + vuelta) % total;
    const std::vector<int> orden = OrdenLectura(Paginas[p]);
    auto desde = orden.begin();
    if (vuelta == 0 && objeto >= 0) {
      // When objeto is not on the page, desde stays at end and the page is skipped on the first
      // pass, leaving it to the final pass.
      desde = std::find(orden.begin(), orden.end(), objeto);
      if (desde != orden.end()) ++desde;
    }
    for (auto it = desde; it != orden.end(); ++it) {
      const TfrxObjetoPreparado& o = Paginas[p].Objetos[*it];
      if (o.Tipo == TipoObjeto::Texto && o.Texto().contains(texto, Qt::CaseInsensitive))
        return TfrxHallazgo{p, *it};
    }
  }
  return std::nullopt;
}

}  // namespace rp
