// rpObjetos.h — the design of a report: pages with margins in millimetres, bands in print order
// and the objects on them (memos, lines, check boxes). Lengths on a page are in report units,
// 96 per inch; paper and margins are in millimetres.
#pragma once
#include "platform/report/rpDatos.h"
#include "platform/report/rpPaginas.h"
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace rp {

constexpr double kUnidadesPorMm = 3.77953;

enum TfrxAlign { baNone, baLeft, baRight, baWidth, baBottom, baClient };
enum TfrxStretchMode { smDontStretch, smActualHeight, smMaxHeight };
enum TfrxShiftMode { smDontShift, smAlways, smWhenOverlapped };
enum TfrxPrintOrientation { poPortrait, poLandscape };
enum TfrxFormatKind { fkText, fkNumeric, fkDateTime };

// How a bound value becomes text: numbers with a pattern such as "#,##0.00", dates with one such
// as "dd/mm/yyyy" (m is the month, n the minute).
struct TfrxDisplayFormat {
  TfrxFormatKind Kind = fkText;
  QString FormatStr{};
};

// Texts that replace bound values: the first entry whose value equals the record's value (as
// text, ignoring case; a Boolean is "true" or "false"), else Resto when given, else the value.
struct TfrxMapaValores {
  std::vector<std::pair<QString, QString>> Valores{};
  std::optional<QString> Resto{};
  bool Vacio() const { return Valores.empty() && !Resto; }
};

class TfrxBand;
class TfrxReportPage;
class TfrxReport;

class TfrxView {
 public:
  virtual ~TfrxView() = default;
  TfrxBand* Parent() const { return banda_; }
  // Left and width on a page of the usable width given: one aligned to the width stretches from
  // where it stands to the right edge, so it does not cover what is printed before it on its line
  // (from the left edge when it stands past the right one).
  std::pair<double, double> FranjaHorizontal(double anchoUtil) const;

  QString Name;
  double Left = 0, Top = 0, Width = 0, Height = 0;
  TfrxAlign Align = baNone;
  TfrxShiftMode ShiftMode = smAlways;
  TfrxFrame Frame;
  QColor Color;  // background; invalid = none
  TfrxDBDataset* DataSet = nullptr;
  QString DataField;

 private:
  friend class TfrxBand;
  TfrxBand* banda_ = nullptr;
};

class TfrxMemoView : public TfrxView {
 public:
  TfrxMemoView();
  QString Text;
  QFont Font;
  QColor FontColor = Qt::black;
  TfrxHAlign HAlign = haLeft;
  TfrxVAlign VAlign = vaTop;
  bool WordWrap = true;
  bool WordBreak = false;  // breaks a word longer than the line
  bool AutoWidth = false;
  double GapX = 2, GapY = 1;
  TfrxStretchMode StretchMode = smDontStretch;
  TfrxDisplayFormat DisplayFormat;
  TfrxMapaValores Mapa;
  bool Variables = false;  // expands [Date], [Time] and [Page#] in Text; data is never expanded

  // Height and width of Text as laid out in the memo's width, the page's usable width when the
  // memo is aligned to the band's width (gaps included).
  double CalcHeight() const;
  double CalcWidth() const;
};

// A rule: horizontal along its top when wider than tall, else vertical along its left; the frame
// gives its colour, width and style (fsDouble draws two strokes).
class TfrxLineView : public TfrxView {
 public:
  bool Diagonal = false;
};

class TfrxCheckBoxView : public TfrxView {
 public:
  bool Checked = false;  // used when not bound to a field
  TfrxCheckStyle CheckStyle = csCheck;
};

enum class TipoBanda {
  ReportTitle,
  PageHeader,
  Header,
  GroupHeader,
  MasterData,
  DetailData,
  SubdetailData,
  GroupFooter,
  PageFooter
};

class TfrxBand {
 public:
  explicit TfrxBand(TipoBanda tipo) : Tipo(tipo) {}
  virtual ~TfrxBand() = default;
  TfrxReportPage* Page() const { return pagina_; }

  template <class T>
  T* Crear() {
    auto objeto = std::make_unique<T>();
    T* p = objeto.get();
    p->banda_ = this;
    Objects.push_back(std::move(objeto));
    return p;
  }

  const TipoBanda Tipo;
  QString Name;
  double Top = 0, Height = 0;
  bool Stretched = false;   // grows with its objects
  bool AllowSplit = false;  // may continue on the next page
  std::vector<std::unique_ptr<TfrxView>> Objects;

 private:
  friend class TfrxReportPage;
  TfrxReportPage* pagina_ = nullptr;
};

class TfrxReportTitle : public TfrxBand {
 public:
  TfrxReportTitle() : TfrxBand(TipoBanda::ReportTitle) {}
};

class TfrxPageHeader : public TfrxBand {
 public:
  TfrxPageHeader() : TfrxBand(TipoBanda::PageHeader) {}
};

class TfrxPageFooter : public TfrxBand {
 public:
  TfrxPageFooter() : TfrxBand(TipoBanda::PageFooter) {}
};

// A band printed once per record of its data set (or RowCount times without one). Detail bands
// follow the master band above them, sub-details the detail above them.
class TfrxDataBand : public TfrxBand {
 public:
  using TfrxBand::TfrxBand;
  TfrxDBDataset* DataSet = nullptr;
  int RowCount = 0;
  bool PrintIfDetailEmpty = false;  // prints a record even when its detail bands have no rows
};

class TfrxMasterData : public TfrxDataBand {
 public:
  TfrxMasterData() : TfrxDataBand(TipoBanda::MasterData) {}
};

class TfrxDetailData : public TfrxDataBand {
 public:
  TfrxDetailData() : TfrxDataBand(TipoBanda::DetailData) {}
};

class TfrxSubdetailData : public TfrxDataBand {
 public:
  TfrxSubdetailData() : TfrxDataBand(TipoBanda::SubdetailData) {}
};

// The header of the data band after it, printed above its first record (not at all when it has
// none). Like group headers it never ends a page: it moves on with the record that follows it.
class TfrxHeader : public TfrxBand {
 public:
  TfrxHeader() : TfrxBand(TipoBanda::Header) {}
  bool ReprintOnNewPage = false;      // printed again on each page its band's records continue on
  bool ImprimirSinRegistros = false;  // printed alone when its band has no record to print
};

// Group headers placed before a data band group its records by a field of its data set, the
// first one outermost; group footers after the data band close them, innermost first.
class TfrxGroupHeader : public TfrxBand {
 public:
  TfrxGroupHeader() : TfrxBand(TipoBanda::GroupHeader) {}
  QString Condition;              // field name
  bool ReprintOnNewPage = false;  // printed again on each page its group's records continue on
};

class TfrxGroupFooter : public TfrxBand {
 public:
  TfrxGroupFooter() : TfrxBand(TipoBanda::GroupFooter) {}
};

class TfrxReportPage {
 public:
  template <class B>
  B* Crear() {
    auto banda = std::make_unique<B>();
    B* p = banda.get();
    p->pagina_ = this;
    Bands.push_back(std::move(banda));
    return p;
  }

  // Paper as it lies after Orientation, in millimetres.
  double AnchoPapel() const;
  double AltoPapel() const;
  // The usable width in report units: (paper width - left and right margins) x 3.77953.
  double AnchoUtil() const;

  double PaperWidth = 210, PaperHeight = 297;  // upright, in millimetres
  TfrxPrintOrientation Orientation = poPortrait;
  double LeftMargin = 10, RightMargin = 10, TopMargin = 10, BottomMargin = 10;
  std::vector<std::unique_ptr<TfrxBand>> Bands;  // in print order
};

class TfrxReport {
 public:
  TfrxReportPage* CrearPagina();
  TfrxDBDataset* BuscarDatos(const QString& nombre) const;  // ignoring case; null when absent

  // Lays the report out into PreparedPages. Errors of the layout are EfrxError.
  void PrepareReport();
  // Prepares the report and shows it in the preview window (through the dialog seam).
  void ShowReport();

  QString Titulo;  // caption of the preview and title of exported files
  std::vector<std::unique_ptr<TfrxReportPage>> Pages;
  std::vector<TfrxDBDataset*> DataSets;  // not owned
  TfrxDBDataset* DataSet = nullptr;      // when set, the whole report repeats once per record
  std::function<QDateTime()> Reloj = [] { return QDateTime::currentDateTime(); };
  TfrxPaginasPreparadas PreparedPages;
};

}  // namespace rp
