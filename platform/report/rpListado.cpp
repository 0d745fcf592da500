/*
 * Builds a report page from a listing definition, creating its bands and memos in one pass. The
 * bands are added in this order: title, page header, group headers, the data levels depth first,
 * then the page footer. That is the order the engine pairs bands by: group headers go with the
 * next data band, detail bands with the last master, and sub-detail bands with the last detail.
 * Widths come from the page's usable width, read once after the orientation is set, and each data
 * level is indented a further kSangria.
 */
#include "platform/report/rpListado.h"
#include "platform/report/rpTexto.h"
#include <numeric>

namespace rp {

namespace {

constexpr double kSangria = 12;

class Disenador {
 public:
  Disenador(TfrxReport& informe, const TfrxListadoDef& def) : informe_(informe), def_(def) {}

  TfrxReportPage* Disenar() {
    // Groups are checked before anything is added, so this rejection leaves the report without a
    // new page. A missing data set or a too-deep level is found only after the page has been
    // created.
    if (def_.Grupos.size() > 3)
      throw EfrxError(QStringLiteral("Un reporte admite hasta tres niveles de grupo."));
    pagina_ = informe_.CrearPagina();
    pagina_->Orientation = def_.Apaisado ? poLandscape : poPortrait;
    ancho_ = pagina_->AnchoUtil();
    Titulo();
    Encabezado();
    TfrxDBDataset* maestro = Datos(def_.Maestro.Datos);
    for (size_t i = 0; i < def_.Grupos.size(); ++i) Grupo(def_.Grupos[i], i);
    Nivel<TfrxMasterData>(def_.Maestro, maestro, 0);
    Pie();
    return pagina_;
  }

 private:
  // The size is the definition's base point size plus aumento; the title uses six more.
  QFont Fuente(bool negrita, int aumento = 0) const {
    QFont f(def_.Fuente, def_.Tamanio + aumento);
    f.setBold(negrita);
    return f;
  }

  TfrxDBDataset* Datos(const QString& nombre) const {
    TfrxDBDataset* datos = informe_.BuscarDatos(nombre);
    if (datos == nullptr)
      throw EfrxError(
          QStringLiteral("El conjunto de datos \"%1\" no existe en el reporte.").arg(nombre));
    return datos;
  }

  // A memo at least one line tall that stretches to its text, breaking words wider than itself.
  TfrxMemoView* Memo(TfrxBand* banda, double izquierda, double arriba, double ancho,
                     const QFont& fuente, const QString& texto) const {
    auto* memo = banda->Crear<TfrxMemoView>();
    memo->Font = fuente;
    memo->Text = texto;
    memo->Left = izquierda;
    memo->Top = arriba;
    memo->Width = ancho;
    memo->WordBreak = true;
    // Guarantees the height of one line plus both vertical gaps even when the design text is
    // empty, as it is for field cells.
    memo->Height = std::max(memo->CalcHeight(),
                            frxMedirTexto({}, fuente, 0, false).AltoLinea + 2 * memo->GapY);
    memo->StretchMode = smActualHeight;
    // When this memo grows at print time, objects below it that overlap it horizontally move down
    // by the same amount.
    memo->ShiftMode = smWhenOverlapped;
    return memo;
  }

  // Lays rows out one under the other across the band on a grid as wide as the first row's
  // weights; a cell spanning rows keeps its share free in the rows below and reaches down to the
  // bottom of its last row (which grows when the cell's text needs more).
  double Filas(TfrxBand* banda, const std::vector<TfrxFilaDef>& filas, TfrxDBDataset* datos,
               double arriba, double sangria) const {
    if (filas.empty()) return arriba;
    const int total = std::accumulate(filas.front().begin(), filas.front().end(), 0,
                                      [](int s, const TfrxCeldaDef& c) { return s + c.Peso; });
    // Each weight is an equal share of the width left after the indent. Example: first-row weights
    // 2, 1, 1 over 180 units give 45 units per weight. If the weights sum to zero, every cell gets
    // zero width.
    const double unidad = total > 0 ? (ancho_ - sangria) / total : 0;
    // A cell spanning rows: its grid columns from desde up to hasta, the last row it covers, the
    // top of its first row, and its memo.
    struct Extendida {
      int desde, hasta;
      size_t ultima;
      double arriba;
      TfrxMemoView* memo;
    };
    std::vector<Extendida> extendidas;
    for (size_t f = 0; f < filas.size(); ++f) {
      int x = 0;
      double alto = 0;
      for (const TfrxCeldaDef& celda : filas[f]) {
        // Moves x past every spanning cell that still covers this row at x, and repeats because
        // one jump may land inside another span. Example: a weight-2 cell spanning two rows at x=0
        // sends the next row's first cell to x=2.
        for (bool libre = false; !libre;) {
          libre = true;
          for (const Extendida& e : extendidas)
            if (e.ultima >= f && e.desde <= x && x < e.hasta) {
              x = e.hasta;
              libre = false;
            }
        }
        TfrxMemoView* memo = Memo(banda, sangria + x * unidad, arriba, celda.Peso * unidad,
                                  Fuente(celda.Negrita), celda.Texto);
        memo->HAlign = celda.HAlign;
        memo->DisplayFormat = celda.Formato;
        memo->Mapa = celda.Mapa;
        if (!celda.Campo.isEmpty()) {
          memo->DataField = celda.Campo;
          memo->DataSet = datos;
        }
        if (celda.Filas > 1) {
          extendidas.push_back({x, x + celda.Peso, f + celda.Filas - 1, arriba, memo});
          memo->VAlign = vaCenter;
        } else {
          // Only single-row cells set the row's height; spanning cells are sized when their last
          // row closes.
          alto = std::max(alto, memo->Height);
        }
        x += celda.Peso;
      }
      arriba += alto;
      for (const Extendida& e : extendidas) {
        // A span is closed on its last row, or on the final row when it claims more rows than
        // exist. The rows' bottom grows to hold its text, its memo takes the full height of its
        // rows, and it stretches to the band's bottom when printed.
        if (e.ultima != f && f + 1 != filas.size()) continue;
        if (e.ultima < f) continue;
        arriba = std::max(arriba, e.arriba + e.memo->Height);
        e.memo->Height = arriba - e.arriba;
        e.memo->StretchMode = smMaxHeight;
      }
    }
    return arriba;
  }

  void Titulo() {
    auto* banda = pagina_->Crear<TfrxReportTitle>();
    banda->Name = QStringLiteral("ReportTitle1");
    banda->Stretched = true;
    TfrxMemoView* memo = Memo(banda, 0, 0, ancho_, Fuente(true, 6), def_.Titulo);
    memo->Align = baWidth;
    banda->Height = memo->Height + 8;
  }

  void Encabezado() {
    if (def_.Encabezados.empty()) return;
    auto* banda = pagina_->Crear<TfrxPageHeader>();
    banda->Name = QStringLiteral("PageHeader1");
    banda->Stretched = true;
    // Caption rows are bound to no data set, and the rule sits on the band's bottom, three units
    // below them.
    banda->Height = Filas(banda, def_.Encabezados, nullptr, 0, 0) + 3;
    Regla(banda, baBottom);
  }

  void Grupo(const TfrxGrupoDef& grupo, size_t nivel) {
    auto* banda = pagina_->Crear<TfrxGroupHeader>();
    banda->Name = QStringLiteral("GroupHeader%1").arg(nivel + 1);
    // The engine opens a new group wherever this master field's value changes between consecutive
    // records.
    banda->Condition = grupo.Campo;
    banda->ReprintOnNewPage = grupo.Repetir;
    banda->Stretched = true;
    const double sangria = kSangria * nivel;
    TfrxMemoView* rotulo = Memo(banda, sangria, 2, 0, Fuente(true), grupo.Rotulo);
    // The caption is narrowed to its measured width, so the value memo can start two units to its
    // right and take the rest of the line.
    rotulo->Width = rotulo->CalcWidth();
    const double izquierda = sangria + rotulo->Width + 2;
    TfrxMemoView* valor = Memo(banda, izquierda, 2, ancho_ - izquierda, Fuente(false), {});
    valor->DataSet = Datos(def_.Maestro.Datos);
    valor->DataField = grupo.Campo;
    banda->Height = valor->Height + 4;
  }

  template <class Banda>
  void Nivel(const TfrxNivelDef& nivel, TfrxDBDataset* datos, int profundidad) {
    auto* banda = pagina_->Crear<Banda>();
    banda->Name = nivel.Datos;
    banda->DataSet = datos;
    banda->Stretched = true;
    banda->AllowSplit = nivel.Divisible;
    banda->PrintIfDetailEmpty = nivel.ImprimirSiDetalleVacio;
    banda->Height = Filas(banda, nivel.Filas, datos, 0, kSangria * profundidad);
    for (const TfrxNivelDef& detalle : nivel.Detalles) {
      if (profundidad == 0)
        Nivel<TfrxDetailData>(detalle, Datos(detalle.Datos), 1);
      else if (profundidad == 1)
        Nivel<TfrxSubdetailData>(detalle, Datos(detalle.Datos), 2);
      else
        throw EfrxError(QStringLiteral("Un reporte admite hasta tres niveles de datos."));
    }
  }

  void Pie() {
    auto* banda = pagina_->Crear<TfrxPageFooter>();
    banda->Name = QStringLiteral("PageFooter1");
    Regla(banda, baNone);
    // With Variables set, the engine replaces [Date], [Time] and [Page#] when printing with the
    // run's date, its time, and the page number.
    TfrxMemoView* fecha = Memo(banda, 0, 4, ancho_ / 2, Fuente(false), "[Date] [Time]");
    fecha->Variables = true;
    TfrxMemoView* numero =
        Memo(banda, ancho_ / 2, 4, ancho_ / 2, Fuente(false), QStringLiteral("Página [Page#]"));
    numero->Variables = true;
    numero->HAlign = haRight;
    banda->Height = numero->Height + 4;
  }

  // A rule is a line object drawn by its top frame edge across the usable width; the alignment
  // decides where the band places it.
  void Regla(TfrxBand* banda, TfrxAlign alineacion) const {
    auto* regla = banda->Crear<TfrxLineView>();
    regla->Align = alineacion;
    regla->Width = ancho_;
    regla->Frame.Typ = ftTop;
  }

  TfrxReport& informe_;
  // Held by reference, so the definition must outlive the designer, which frxDisenarListado keeps
  // only for the one call.
  const TfrxListadoDef& def_;
  TfrxReportPage* pagina_ = nullptr;
  double ancho_ = 0;
};

}  // namespace

TfrxReportPage* frxDisenarListado(TfrxReport& informe, const TfrxListadoDef& definicion) {
  return Disenador(informe, definicion).Disenar();
}

}  // namespace rp
