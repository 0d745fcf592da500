// DBGrids.h — a grid over a data set: a table model of its visible records and a QTableView with a
// footer of column totals.
#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QSet>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/DB.h"

class QStandardItemModel;

enum TSummaryKind { skNone, skSum, skMin, skMax, skCount, skAverage };

struct TDBGridColumn {
  QString FieldName;
  QString Title;  // the field's DisplayLabel when empty
  int Width = 0;  // 0 keeps the view's width
  TSummaryKind Summary = skNone;
  int MaxLines = 1;  // lines of wrapped text a cell shows (a memo column shows more than one)
  bool NoTitle = false;  // the header shows no text, not even the field's DisplayLabel
};

// The display rows of a data source's data set as rows, the columns' fields as columns. Choosing a
// row moves the data set to its record; editing a cell moves there, puts the data set into edit
// state when AutoEdit allows, and sets the field (the record is posted when the row is left).
class TDataSetModel : public QAbstractTableModel {
 public:
  explicit TDataSetModel(QObject* parent = nullptr);
  ~TDataSetModel() override;

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* source);
  // Without columns, every visible field is a column.
  void SetColumns(std::vector<TDBGridColumn> columns);
  const std::vector<TDBGridColumn>& Columns() const { return columns_; }
  TField* ColumnField(int column) const;
  bool ReadOnly = false;
  // Display rows painted red with white text.
  void SetMarkedRows(QSet<int> rows);
  // Columns painted the same way.
  void SetMarkedColumns(QSet<int> columns);
  const QSet<int>& MarkedColumns() const { return markedColumns_; }
  // The column's summary over the display rows; null without a summary or without values.
  QVariant Summary(int column) const;
  // Moves the data set to the record of a row of the model; false when the move was refused.
  bool MoveToRow(int row);
  // The data set's display row shown in a row of the model, and back; rows follow the sorting.
  int DisplayRowOf(int row) const;
  int RowOfDisplayRow(int displayRow) const;
  // Orders the rows by a column's values without touching the data set; a column of -1 shows
  // them in the data set's order.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  // Runs after every change the model shows (rows, values, current record); contents is false
  // when only the current record moved.
  std::function<void(bool contents)> AfterChange;
  // The size hint of a column's header section (Qt::SizeHintRole); none when not set.
  std::function<QVariant(int column)> HeaderSizeHint;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 private:
  class Link;
  void Reset();
  void RowChanged();
  TDataSet* DataSet() const;
  std::unique_ptr<Link> link_;
  std::vector<TDBGridColumn> columns_;
  std::vector<TField*> fields_;
  QSet<int> marked_;
  QSet<int> markedColumns_;
  bool Marked(int displayRow, int column) const;
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  std::vector<int> order_;  // display rows by model row while sorted
};

// A QTableView over a TDataSetModel that follows the data set's current record, with a footer row
// showing the columns' summaries. Cell editors take at most their field's size. The last shown
// column over a text field whose width was not given takes the room the other columns leave.
class TDBGrid : public QWidget {
  Q_OBJECT

 public:
  explicit TDBGrid(QWidget* parent = nullptr);
  // A grid made in its font from the start.
  TDBGrid(QWidget* parent, const std::optional<QFont>& font);
  ~TDBGrid() override;
  TDataSource* DataSource() const { return model_->DataSource(); }
  void SetDataSource(TDataSource* source) { model_->SetDataSource(source); }
  void SetColumns(std::vector<TDBGridColumn> columns);
  // The widths of the first columns at once (a negative width keeps the column's); the header and
  // the footer fit them once. A width given here is the column's: it never takes the room left.
  void SetColumnWidths(const std::vector<int>& widths);
  // The least width of a column that shows its caption whole, wrapped at its words.
  int CaptionMinimumWidth(int column) const;
  bool ReadOnly() const { return model_->ReadOnly; }
  // A read-only grid lets Tab and Shift+Tab move the focus on, as any list does (the arrows move
  // through its rows); in an editable one they move from cell to cell.
  void SetReadOnly(bool readOnly);
  TDataSetModel* Model() const { return model_; }
  QTableView* View() const { return view_; }
  // The footer's text under a column, whether the footer shows or not; "" for a column without
  // summary.
  QString FooterText(int column) const;
  // Whole rows are selected, or single cells.
  void SetRowSelect(bool rows);
  // Only a line of that colour under each row; an invalid colour brings the full grid back.
  void SetHorizontalLines(const QColor& color);
  void SetMarkedRows(QSet<int> rows) { model_->SetMarkedRows(std::move(rows)); }
  // Typed letters find the next row whose cell in the current column starts with them, instead
  // of opening the cell's editor.
  void SetIncrementalSearch(bool on);
  // A click on a column's header sorts the rows by it, the data set keeping its order.
  void SetSorting(bool on);
  // Rows grow to show the wrapped text of their cells, up to each column's MaxLines.
  void SetAutoRowHeight(bool on);
  // Shows or hides the footer whatever the columns' summaries; by default it shows while a
  // column has one.
  void SetFooterVisible(bool visible);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Shows the data set's current record as the current row; with contents, the rows and the
  // footer may have changed too.
  void Synchronize(bool contents = true);
  // With AutoRowHeight, each row as high as its cells' text needs within their columns: when the
  // rows, their values, the columns' widths or the view's font or style change, never when only
  // the current record moves, so that a row under a press stays where it was.
  void FitRows();
  // The footer row, made with its model on first call.
  QTableView* Footer();
  void FitFooter();
  // A header section's size as the header measures it from its contents, measured once for each
  // caption, sort indicator, font and style: the header is laid out several times while the grid
  // is built and shown, and a width change forgets Qt's own measure.
  QVariant SectionSize(int section);
  // The header as high as its tallest caption wrapped within its column.
  void FitHeader();
  // The column that takes the room left: of the shown ones over a text field whose width was not
  // given, the one whose field holds the longest text (a memo, or a text of no stated size,
  // holds any length), the last of equals; -1 for none.
  int FillColumn() const;
  // Widens that column to the view's right edge, never narrower than its own width (the
  // header's default, or what its caption needs, or the width the user dragged it to).
  void FillRoom();
  TDataSetModel* model_ = nullptr;
  QTableView* view_ = nullptr;
  QTableView* footer_ = nullptr;  // none until the footer first shows
  QStandardItemModel* footerModel_ = nullptr;
  class CellDelegate* delegate_ = nullptr;
  bool synchronizing_ = false;
  bool autoRowHeight_ = false;
  std::optional<bool> footerVisible_;
  bool settingWidths_ = false;  // while SetColumnWidths runs, a column's resize fits nothing
  QSet<int> givenWidths_;       // columns whose width was given
  int fillColumn_ = -1;         // the column that took the room left, and its own width
  int fillBase_ = 0;
  bool measuringSection_ = false;  // while the header measures a section from its contents
};
