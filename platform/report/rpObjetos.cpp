/*
 * Implements the design side's geometry: where a view sits across a page by its alignment, how
 * tall or wide a memo's text measures, paper size after orientation, the usable width in report
 * units, page creation and data set lookup by name.
 */
#include "platform/report/rpObjetos.h"
#include "platform/report/rpTexto.h"

namespace rp {

TfrxMemoView::TfrxMemoView() : Font(QStringLiteral("Times New Roman"), 10) {}

// Example on a usable width of 700: baWidth with Left 100 gives {100, 600}; with Left 0 or 800 it
// gives {0, 700}; baRight with Width 50 gives {650, 50}.
std::pair<double, double> TfrxView::FranjaHorizontal(double anchoUtil) const {
  switch (Align) {
    case baLeft:
      return {0, Width};
    case baRight:
      return {anchoUtil - Width, Width};
    case baWidth:
      if (Left > 0 && Left < anchoUtil) return {Left, anchoUtil - Left};
      return {0, anchoUtil};
    case baClient:
      return {0, anchoUtil};
    case baNone:
    case baBottom:
      break;
  }
  return {Left, Width};
}

double TfrxMemoView::CalcHeight() const {
  // Only a width- or client-aligned memo on a band that belongs to a page takes the page's width;
  // any other memo measures in its own Width.
  const bool alAncho = (Align == baWidth || Align == baClient) && Parent() && Parent()->Page();
  const double anchoTexto =
      alAncho ? FranjaHorizontal(Parent()->Page()->AnchoUtil()).second : Width;
  // Without word wrap the measurer gets width 0, the same width CalcWidth passes.
  const double ancho = !WordWrap ? 0 : anchoTexto - 2 * GapX;
  return frxMedirTexto(Text, Font, ancho, WordBreak).Alto() + 2 * GapY;
}

double TfrxMemoView::CalcWidth() const {
  return frxMedirTexto(Text, Font, 0, false).Ancho + 2 * GapX;
}

double TfrxReportPage::AnchoPapel() const {
  return Orientation == poLandscape ? PaperHeight : PaperWidth;
}

double TfrxReportPage::AltoPapel() const {
  return Orientation == poLandscape ? PaperWidth : PaperHeight;
}

double TfrxReportPage::AnchoUtil() const {
  // A4 portrait with 10 mm margins: 210 - 10 - 10 = 190 mm, times 3.77953, is about 718.1 units.
  return (AnchoPapel() - LeftMargin - RightMargin) * kUnidadesPorMm;
}

TfrxReportPage* TfrxReport::CrearPagina() {
  // Each page lives in its own unique_ptr, so the returned pointer stays valid when Pages grows.
  Pages.push_back(std::make_unique<TfrxReportPage>());
  return Pages.back().get();
}

TfrxDBDataset* TfrxReport::BuscarDatos(const QString& nombre) const {
  for (TfrxDBDataset* datos : DataSets)
    if (datos->UserName.compare(nombre, Qt::CaseInsensitive) == 0) return datos;
  return nullptr;
}

}  // namespace rp
