// The data-set grid: its table model, its cell editors and its footer of totals.
#include "platform/db/DBGrids.h"
#include "platform/db/DBText.h"

#include <QHash>
#include <QHeaderView>
#include <algorithm>
#include <limits>
#include <QLineEdit>
#include <QPainter>
#include <QEvent>
#include <QFontMetrics>
#include <QtMath>
#include <QScrollBar>
#include <QStyle>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

// Tells the model what the data set changed.
class TDataSetModel::Link : public TDataLink {
 public:
  // The link holds the model without owning it; the model owns the link through link_, so the link
  // never outlives it.
  explicit Link(TDataSetModel* model) : model_(model) {}

 protected:
  // Opening or closing the data set changes both the rows and which fields exist, so the whole
  // model is rebuilt.
  void ActiveChanged() override { model_->Reset(); }
  void DataSetChanged() override { model_->Reset(); }
  // Only the current record moved, so nothing is reset: AfterChange(false) lets the grid move its
  // current row without refitting rows.
  void DataSetScrolled() override {
    if (model_->AfterChange) model_->AfterChange(false);
  }
  void LayoutChanged() override { model_->Reset(); }
  // A field means one value of the current record changed, so only that row is refreshed; without
  // one the whole record may differ and the model is rebuilt.
  void RecordChanged(TField* field) override {
    if (field)
      model_->RowChanged();
    else
      model_->Reset();
  }

 private:
  TDataSetModel* model_;
};

static bool IsBoolean(const TField* field) {
  return field && field->DataType() == ftBoolean;
}

// Cell editors of text fields take at most the field's size; a cell is at most its column's
// MaxLines high; with a line colour, each cell gets a line at its bottom in place of the view's
// grid.
class CellDelegate : public QStyledItemDelegate {
 public:
  CellDelegate(TDataSetModel* model, QObject* parent)
      : QStyledItemDelegate(parent), model_(model) {}
  QColor LineColor;

  // Out-of-range columns and columns with MaxLines of 0 or less count as one line.
  int MaxLines(int column) const {
    const auto& columns = model_->Columns();
    return column >= 0 && column < static_cast<int>(columns.size())
               ? std::max(1, columns[column].MaxLines)
               : 1;
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    const TField* field = model_->ColumnField(index.column());
    // Only string fields with a positive size limit the editor's length; memos and unsized strings
    // take any length.
    if (auto* line = qobject_cast<QLineEdit*>(editor);
        line && field && field->DataType() == ftString && field->Size() > 0)
      LimitText(*line, field->Size());
    return editor;
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const int lines = MaxLines(index.column());
    // The 4 pixels leave room for the cell's margins. For example, MaxLines 3 at a line spacing of
    // 16 caps the height at 52; a one-line column keeps Qt's own hint.
    const int most = lines * option.fontMetrics.lineSpacing() + 4;
    if (lines > 1) size.setHeight(std::min(size.height(), most));
    return size;
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    // An invalid colour draws nothing extra, leaving the view's own grid lines.
    if (!LineColor.isValid()) return;
    // save and restore keep the pen change from reaching the next cell painted with this painter.
    painter->save();
    painter->setPen(LineColor);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
  }

 private:
  TDataSetModel* model_;
};

namespace {

// The header's own measure of a section from its contents, which Qt keeps to the header.
struct THeaderMeasure : QHeaderView {
  static QSize SectionSize(const QHeaderView& header, int section) {
    // Naming the member through the derived class makes the protected sectionSizeFromContents
    // reachable; the pointer's type is still a QHeaderView member, so it can be applied to any
    // header.
    return (header.*&THeaderMeasure::sectionSizeFromContents)(section);
  }
};

// A caption measured in a font within a width.
struct TCaptionMeasure {
  QFont font;
  QString caption;
  int width;
  bool operator==(const TCaptionMeasure&) const = default;
};

size_t qHash(const TCaptionMeasure& measure, size_t seed = 0) {
  return qHashMulti(seed, measure.font, measure.caption, measure.width);
}

// A header section measured from its caption in a font and a style (its class and name), with
// or without the sort indicator.
struct TSectionMeasure {
  QFont font;
  QString style;
  QString caption;
  bool indicator;
  bool operator==(const TSectionMeasure&) const = default;
};

size_t qHash(const TSectionMeasure& measure, size_t seed = 0) {
  return qHashMulti(seed, measure.font, measure.style, measure.caption, measure.indicator);
}

// The measure kept for a caption, taken by measure() the first time it is asked for (the last
// thousand or so kept).
template <typename Key, typename Value, typename Measure>
Value KeptMeasure(QHash<Key, Value>& kept, Key key, const Measure& measure) {
  const auto known = kept.constFind(key);
  if (known != kept.constEnd()) return *known;
  // The cache holds at most 1024 entries: the 1025th new key empties it and starts it again rather
  // than evicting one by one.
  if (kept.size() >= 1024) kept.clear();
  const Value value = measure();
  kept.insert(std::move(key), value);
  return value;
}

// The height of a caption wrapped within so many pixels in a font, measured once for the whole
// program: grids showing the same captions, a grid built again and a grid resized back to a width
// it had measure nothing anew.
int CaptionHeight(const QFont& font, const QString& caption, int width) {
  static QHash<TCaptionMeasure, int> heights;
  return KeptMeasure(heights, TCaptionMeasure{font, caption, width}, [&] {
    // The 100000-pixel height leaves the width as the only bound, so the result is the full height
    // of the caption once wrapped at its words.
    return QFontMetrics(font)
        .boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, caption)
        .height();
  });
}

// The advance of a caption's widest word in a font, rounded up from its fractions of a pixel as
// the header's wrapped text is laid out; measured once for the whole program, as the heights are.
int WidestWord(const QFont& font, const QString& caption) {
  static QHash<TCaptionMeasure, int> widths;
  // The width is 0 in the key because the widest word does not depend on a column's width.
  return KeptMeasure(widths, TCaptionMeasure{font, caption, 0}, [&] {
    const QFontMetricsF metrics(font);
    int width = 0;
    for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
      width = std::max(width, qCeil(metrics.horizontalAdvance(word)));
    return width;
  });
}

QString SummaryText(const QVariant& value) {
  if (value.isNull()) return QString();
  // Two decimals are fixed, then trailing zeros and a bare point are cut. For example, 12.50 gives
  // "12.5", 10.00 gives "10" (the point stops the loop before the 1 and 0 of 10), and 0 gives "0".
  QString text = QString::number(value.toDouble(), 'f', 2);
  while (text.endsWith(u'0')) text.chop(1);
  if (text.endsWith(u'.')) text.chop(1);
  return text;
}

}  // namespace

// ---- TDataSetModel

TDataSetModel::TDataSetModel(QObject* parent)
    : QAbstractTableModel(parent), link_(std::make_unique<Link>(this)) {}

TDataSetModel::~TDataSetModel() = default;

TDataSource* TDataSetModel::DataSource() const {
  return link_->DataSource();
}

void TDataSetModel::SetDataSource(TDataSource* source) {
  // Comparing activity before and after keeps an opening or closing source from resetting the
  // model twice.
  const bool active = link_->Active();
  link_->SetDataSource(source);
  // A source that opened or closed the link has already reset the model.
  if (link_->Active() == active) Reset();
}

void TDataSetModel::SetColumns(std::vector<TDBGridColumn> columns) {
  columns_ = std::move(columns);
  Reset();
}

void TDataSetModel::SetMarkedRows(QSet<int> rows) {
  marked_ = std::move(rows);
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

bool TDataSetModel::Marked(int displayRow, int column) const {
  return marked_.contains(displayRow) || markedColumns_.contains(column);
}

void TDataSetModel::SetMarkedColumns(QSet<int> columns) {
  markedColumns_ = std::move(columns);
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

TDataSet* TDataSetModel::DataSet() const {
  return link_->Active() ? link_->DataSet() : nullptr;
}

TField* TDataSetModel::ColumnField(int column) const {
  return column >= 0 && column < static_cast<int>(fields_.size()) ? fields_[column] : nullptr;
}

void TDataSetModel::Reset() {
  beginResetModel();
  fields_.clear();
  // Fields are looked up even while the data set is closed. A column whose FieldName is not found
  // keeps a null entry, so fields_ stays aligned with columns_.
  if (TDataSet* dataSet = link_->DataSet()) {
    if (columns_.empty()) {
      for (int i = 0; i < dataSet->FieldCount(); ++i)
        if (dataSet->Fields(i)->Visible) fields_.push_back(dataSet->Fields(i));
    } else {
      for (const TDBGridColumn& column : columns_)
        fields_.push_back(dataSet->FindField(column.FieldName));
    }
  }
  order_.clear();
  // Sorting needs an open data set and a found field; otherwise order_ stays empty and rows map to
  // display rows one to one.
  if (sortColumn_ >= 0 && DataSet() && ColumnField(sortColumn_)) {
    const TDataSet* dataSet = DataSet();
    const TField* field = ColumnField(sortColumn_);
    order_.resize(dataSet->DisplayRowCount());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
    // A stable sort keeps equal values in the data set's order in both directions. For example,
    // values b, a, b sorted ascending give order_ 1, 0, 2.
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
      const int c = CompareFieldValues(dataSet->FieldValueAt(a, field),
                                       dataSet->FieldValueAt(b, field), field->DataType(), true);
      return sortOrder_ == Qt::AscendingOrder ? c < 0 : c > 0;
    });
  }
  endResetModel();
  if (AfterChange) AfterChange(true);
}

void TDataSetModel::sort(int column, Qt::SortOrder order) {
  // Only a request to drop sorting while already unsorted is skipped; any other call rebuilds the
  // order.
  if (column < 0 && sortColumn_ < 0) return;  // already in the data set's order
  sortColumn_ = column;
  sortOrder_ = order;
  Reset();
}

int TDataSetModel::DisplayRowOf(int row) const {
  // With order_ empty (unsorted), a model row and a display row are the same number.
  return row >= 0 && row < static_cast<int>(order_.size()) ? order_[row] : row;
}

int TDataSetModel::RowOfDisplayRow(int displayRow) const {
  // A linear search over order_. A display row that is not in it, such as -1, comes back
  // unchanged, so callers still range-check the result.
  const auto found = std::find(order_.begin(), order_.end(), displayRow);
  return found == order_.end() ? displayRow : static_cast<int>(found - order_.begin());
}

void TDataSetModel::RowChanged() {
  TDataSet* dataSet = DataSet();
  const int row = dataSet ? RowOfDisplayRow(dataSet->DisplayRow()) : -1;
  if (row >= 0) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  if (AfterChange) AfterChange(true);
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
  const TDataSet* dataSet = DataSet();
  return parent.isValid() || !dataSet ? 0 : dataSet->DisplayRowCount();
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
  // With defined columns, their count is used even when some fields were not found; those columns
  // then show no data.
  return parent.isValid() ? 0
                          : static_cast<int>(columns_.empty() ? fields_.size() : columns_.size());
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
  const TDataSet* dataSet = DataSet();
  const TField* field = ColumnField(index.column());
  if (!dataSet || !field) return QVariant();
  const int displayRow = DisplayRowOf(index.row());
  const QVariant value = dataSet->FieldValueAt(displayRow, field);
  switch (role) {
    case Qt::DisplayRole:
      // Boolean cells show no text because the check box shown through CheckStateRole carries the
      // value.
      return IsBoolean(field) ? QVariant() : QVariant(FieldValueText(value));
    case Qt::EditRole:
      // Null text values become an empty string so the editor opens as a text editor rather than
      // one chosen by the null variant's type.
      return value.isNull() && IsTextType(field->DataType()) ? QVariant(QString()) : value;
    case Qt::CheckStateRole:
      if (IsBoolean(field)) return value.toBool() ? Qt::Checked : Qt::Unchecked;
      return QVariant();
    case Qt::BackgroundRole:
      return Marked(displayRow, index.column()) ? QVariant(QColor(Qt::red)) : QVariant();
    case Qt::ForegroundRole:
      return Marked(displayRow, index.column()) ? QVariant(QColor(Qt::white)) : QVariant();
    case Qt::TextAlignmentRole:
      if (IsNumericType(field->DataType())) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
      return QVariant();
    default:
      return QVariant();
  }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::SizeHintRole && HeaderSizeHint)
    return HeaderSizeHint(section);
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return QAbstractTableModel::headerData(section, orientation, role);
  // NoTitle returns the title even when it is empty, which is how a header is made blank; an empty
  // title without NoTitle falls back to the field's DisplayLabel.
  if (section < static_cast<int>(columns_.size()) &&
      (columns_[section].NoTitle || !columns_[section].Title.isEmpty()))
    return columns_[section].Title;
  const TField* field = ColumnField(section);
  return field ? field->DisplayLabel : QVariant();
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags result = QAbstractTableModel::flags(index);
  const TField* field = ColumnField(index.column());
  // Cells stay read-only for a read-only grid or field, for a missing field, and for any field
  // kind other than fkData.
  if (ReadOnly || !field || field->ReadOnly || field->FieldKind() != fkData) return result;
  return result | (IsBoolean(field) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

bool TDataSetModel::MoveToRow(int row) {
  TDataSet* dataSet = DataSet();
  // Already being on the row counts as success without a move; having no data set is the only
  // failure here.
  if (!dataSet || DisplayRowOf(row) == dataSet->DisplayRow()) return dataSet != nullptr;
  const TBookmark record = dataSet->DisplayBookmark(DisplayRowOf(row));
  // A null bookmark fails the move. GuardControlAction's result reports whether GotoBookmark was
  // let through.
  return record && GuardControlAction([&] { dataSet->GotoBookmark(record); });
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  TField* field = ColumnField(index.column());
  TDataSet* dataSet = DataSet();
  // Checking flags first applies the same read-only rules as the view to edits that come in by
  // other paths.
  if (!dataSet || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
  if (role != Qt::EditRole && !(role == Qt::CheckStateRole && IsBoolean(field))) return false;
  // The value is written to the current record, so the data set must first be on the edited row; a
  // refused move leaves the value unwritten.
  if (!MoveToRow(index.row())) return false;
  return GuardControlAction([&] {
    if (dataSet->State() == dsBrowse) {
      // Without AutoEdit, Abort() runs inside the guarded action before Edit(), so the outcome is
      // whatever GuardControlAction makes of it.
      if (!DataSource()->AutoEdit) Abort();
      dataSet->Edit();
    }
    field->SetAsVariant(role == Qt::CheckStateRole ? QVariant(value.toInt() == Qt::Checked)
                                                   : value);
  });
}

QVariant TDataSetModel::Summary(int column) const {
  const TDataSet* dataSet = DataSet();
  const TField* field = ColumnField(column);
  // Only defined columns carry a summary; a grid showing every visible field has none.
  if (!dataSet || !field || column >= static_cast<int>(columns_.size())) return QVariant();
  const TSummaryKind kind = columns_[column].Summary;
  if (kind == skNone) return QVariant();
  int count = 0;
  double sum = 0, low = 0, high = 0;
  for (int row = 0; row < dataSet->DisplayRowCount(); ++row) {
    const QVariant value = dataSet->FieldValueAt(row, field);
    // Null values count toward no kind of summary, skCount included.
    if (value.isNull()) continue;
    double number = 0.0;
    // skCount counts values without converting them; the other kinds skip values that fail to
    // convert to a float.
    if (kind != skCount) {
      try {
        number = ConvertFieldValue(value, ftFloat).toDouble();
      } catch (const EConvertError&) {
        continue;
      }
    }
    // The first counted value seeds both low and high. For example, 2, null, 5 gives a count of 2,
    // a sum of 7, a min of 2, a max of 5 and an average of 3.5.
    low = count == 0 ? number : std::min(low, number);
    high = count == 0 ? number : std::max(high, number);
    sum += number;
    ++count;
  }
  if (kind == skCount) return count;
  // Apart from skCount, a column without any usable value has no summary rather than zero.
  if (count == 0) return QVariant();
  switch (kind) {
    case skSum:
      return sum;
    case skMin:
      return low;
    case skMax:
      return high;
    default:
      // skAverage is the only kind left to reach this branch.
      return sum / count;
  }
}

// ---- TDBGrid

TDBGrid::TDBGrid(QWidget* parent) : TDBGrid(parent, std::nullopt) {}

TDBGrid::TDBGrid(QWidget* parent, const std::optional<QFont>& font) : QWidget(parent) {
  // A font given here reaches the grid's parts as they are made, not as a change to each later.
  if (font) setFont(*font);
  // The model must exist before the delegate and the view, which both read it.
  model_ = new TDataSetModel(this);
  view_ = new QTableView(this);
  delegate_ = new CellDelegate(model_, view_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view_);
  view_->setModel(model_);
  view_->setItemDelegate(delegate_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->verticalHeader()->hide();
  QHeaderView* header = view_->horizontalHeader();
  // Word wrap is added to the existing alignment, so header captions wrap instead of being elided;
  // FitHeader sets the height they need.
  header->setDefaultAlignment(Qt::Alignment(header->defaultAlignment() | Qt::TextWordWrap));
  // The header's font changes with the grid's, the view's or its own: each is heard here.
  header->installEventFilter(this);
  view_->installEventFilter(this);
  view_->viewport()->installEventFilter(this);
  // settingWidths_ marks widths the grid sets itself, so only the user's drags refit here.
  connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
    if (settingWidths_) return;
    // Dragging the filling column makes that width its minimum, so FillRoom never shrinks it below
    // what the user chose.
    if (column == fillColumn_) fillBase_ = width;  // the user's width is the column's own
    FitFooter();
    FitHeader();
    // Resizing any other column changes the room left to the filling column.
    if (column != fillColumn_) FillRoom();
    FitRows();
  });
  // The columns' fields are found when the data set opens.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { FillRoom(); });
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // synchronizing_ keeps the grid's own moves of the current row from moving the data
            // set back. When the data set refuses a move, Synchronize(false) puts the current row
            // back on its record.
            if (!synchronizing_ && current.isValid() && !model_->MoveToRow(current.row()))
              Synchronize(false);
          });
  model_->AfterChange = [this](bool contents) { Synchronize(contents); };
  model_->HeaderSizeHint = [this](int section) { return SectionSize(section); };
}

// The header may still lay itself out while the grid's parts go: it measures on its own then.
TDBGrid::~TDBGrid() {
  // Clearing the hook makes later size-hint requests return nothing, so the header falls back to
  // measuring itself instead of calling into a grid being destroyed.
  model_->HeaderSizeHint = nullptr;
}

void TDBGrid::SetColumns(std::vector<TDBGridColumn> columns) {
  // The filling column gets its base width back before the columns change, so a stretched width
  // does not pass to the new column at that index.
  if (fillColumn_ >= 0) {  // the former columns' filler gives its room back
    settingWidths_ = true;
    view_->setColumnWidth(fillColumn_, fillBase_);
    settingWidths_ = false;
  }
  givenWidths_.clear();
  fillColumn_ = -1;
  model_->SetColumns(std::move(columns));
  std::vector<int> widths;
  for (const TDBGridColumn& column : model_->Columns())
    widths.push_back(column.Width > 0 ? column.Width : -1);
  SetColumnWidths(widths);
  Synchronize();
}

void TDBGrid::SetColumnWidths(const std::vector<int>& widths) {
  settingWidths_ = true;
  for (size_t i = 0; i < widths.size(); ++i) {
    // Negative widths keep the column's current width and leave it free to become the filling
    // column.
    if (widths[i] < 0) continue;
    view_->setColumnWidth(static_cast<int>(i), widths[i]);
    givenWidths_.insert(static_cast<int>(i));
  }
  settingWidths_ = false;
  FitFooter();
  FitHeader();
  FillRoom();
}

int TDBGrid::CaptionMinimumWidth(int column) const {
  const QHeaderView* header = view_->horizontalHeader();
  const QVariant font = model_->headerData(column, Qt::Horizontal, Qt::FontRole);
  // The model's FontRole font is preferred when given. The margin is counted on both sides of the
  // caption.
  return WidestWord(font.isValid() ? font.value<QFont>() : header->font(),
                    model_->headerData(column, Qt::Horizontal).toString()) +
         2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
}

int TDBGrid::FillColumn() const {
  const QHeaderView* header = view_->horizontalHeader();
  // The length a text field holds; a memo or a text of no stated size holds any.
  const auto longitud = [](const TField& field) {
    // A memo or an unsized string ranks as the longest possible, so it wins over any sized string.
    return field.DataType() == ftMemo || field.Size() <= 0 ? std::numeric_limits<int>::max()
                                                           : field.Size();
  };
  int column = -1, longest = 0;
  for (int i = 0; i < model_->columnCount(); ++i) {
    if (header->isSectionHidden(i) || givenWidths_.contains(i)) continue;
    const TField* field = model_->ColumnField(i);
    if (!field || (field->DataType() != ftString && field->DataType() != ftMemo)) continue;
    // >= lets a later column with an equal length take the place. For example, a 40-character
    // string, then a memo, then another memo pick the second memo.
    if (longitud(*field) >= longest) {
      column = i;
      longest = longitud(*field);
    }
  }
  return column;
}

void TDBGrid::FillRoom() {
  const QHeaderView* header = view_->horizontalHeader();
  const int column = FillColumn();
  if (column != fillColumn_) {
    fillColumn_ = column;
    // The base is taken once, when the filling column changes; afterwards only a user drag changes
    // it.
    fillBase_ =
        column >= 0 ? std::max(header->defaultSectionSize(), header->sectionSizeHint(column)) : 0;
  }
  if (column < 0) return;
  int others = 0;
  for (int i = 0; i < header->count(); ++i)
    if (i != column && !header->isSectionHidden(i)) others += header->sectionSize(i);
  // The column takes what the viewport leaves after the other shown columns, but never less than
  // its base. For example, a viewport of 800, others of 500 and a base of 120 give 300; others of
  // 750 give 120.
  const int width = std::max(fillBase_, view_->viewport()->width() - others);
  // Returning on an unchanged width keeps viewport resizes from refitting the footer, header and
  // rows for nothing.
  if (header->sectionSize(column) == width) return;
  settingWidths_ = true;
  view_->setColumnWidth(column, width);
  settingWidths_ = false;
  FitFooter();
  FitHeader();
  FitRows();
}

void TDBGrid::SetReadOnly(bool readOnly) {
  model_->ReadOnly = readOnly;
  // Tab navigation between cells is turned off only for read-only grids.
  view_->setTabKeyNavigation(!readOnly);
  view_->viewport()->update();
}

void TDBGrid::SetRowSelect(bool rows) {
  view_->setSelectionBehavior(rows ? QAbstractItemView::SelectRows
                                   : QAbstractItemView::SelectItems);
}

void TDBGrid::SetHorizontalLines(const QColor& color) {
  delegate_->LineColor = color;
  // The view's grid and the delegate's bottom lines are exclusive: one shows exactly when the
  // other does not.
  view_->setShowGrid(!color.isValid());
  view_->viewport()->update();
}

void TDBGrid::SetIncrementalSearch(bool on) {
  const auto triggers = view_->editTriggers();
  // Without AnyKeyPressed, typed keys no longer open an editor, and the view's keyboard search
  // handles them instead.
  view_->setEditTriggers(on ? triggers & ~QAbstractItemView::AnyKeyPressed
                            : triggers | QAbstractItemView::AnyKeyPressed);
}

void TDBGrid::SetSorting(bool on) {
  // Setting the indicator to -1 first makes enabling sort by no column, which the model ignores
  // while unsorted, so rows keep the data set's order until a header is clicked.
  if (on) view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  view_->setSortingEnabled(on);
  // Turning sorting off brings back the data set's order.
  if (!on) model_->sort(-1);
}

void TDBGrid::SetAutoRowHeight(bool on) {
  autoRowHeight_ = on;
  Synchronize();
}

void TDBGrid::SetFooterVisible(bool visible) {
  footerVisible_ = visible;
  Synchronize();
}

QString TDBGrid::FooterText(int column) const {
  return SummaryText(model_->Summary(column));
}

QTableView* TDBGrid::Footer() {
  if (footer_) return footer_;
  // One row and no columns; Synchronize sets the columns to match the model.
  footerModel_ = new QStandardItemModel(1, 0, this);
  footer_ = new QTableView(this);
  footer_->horizontalHeader()->hide();
  footer_->verticalHeader()->hide();
  footer_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  footer_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  footer_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  footer_->setFocusPolicy(Qt::NoFocus);
  footer_->setModel(footerModel_);
  layout()->addWidget(footer_);
  // Only the view drives the scrolling; the footer has no scroll bars of its own and follows the
  // view's horizontal position.
  connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, footer_->horizontalScrollBar(),
          &QScrollBar::setValue);
  return footer_;
}

void TDBGrid::Synchronize(bool contents) {
  synchronizing_ = true;
  // The data set is read from the source here, not from the model, with its activity checked
  // explicitly.
  const TDataSet* dataSet = model_->DataSource() ? model_->DataSource()->DataSet() : nullptr;
  const int row =
      dataSet && dataSet->Active() ? model_->RowOfDisplayRow(dataSet->DisplayRow()) : -1;
  // The current column is kept across the move; with no current index, column 0 is used.
  const int column = std::max(0, view_->currentIndex().column());
  // Without an open data set or with a row out of range, the view is left without a current index.
  if (row >= 0 && row < model_->rowCount())
    view_->setCurrentIndex(model_->index(row, column));
  else
    view_->setCurrentIndex(QModelIndex());
  const auto& defined = model_->Columns();
  const bool anySummary = std::any_of(defined.begin(), defined.end(), [](const TDBGridColumn& c) {
    return c.Summary != skNone;
  });
  // The footer is made the first time it shows: a grid whose footer never shows builds none.
  const bool footerVisible = footerVisible_.value_or(anySummary);
  if (footerVisible) Footer();
  // A footer made earlier stays in sync even while hidden, so FooterText and the footer agree when
  // it shows again.
  if (footer_) {
    const int columns = model_->columnCount();
    footerModel_->setColumnCount(columns);
    for (int i = 0; i < columns; ++i) {
      // Each pass builds new items for every column, so values changed since the last pass are
      // shown.
      auto* item = new QStandardItem(FooterText(i));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      footerModel_->setItem(0, i, item);
    }
    footer_->setVisible(footerVisible);
  }
  // Rows are refitted only when contents changed, so moving the current record leaves row heights
  // alone.
  if (contents) FitRows();
  FitFooter();
  synchronizing_ = false;
}

void TDBGrid::FitRows() {
  if (autoRowHeight_) view_->resizeRowsToContents();
}

bool TDBGrid::eventFilter(QObject* watched, QEvent* event) {
  // A wider or narrower viewport changes the room the filling column takes.
  if (watched == view_->viewport() && event->type() == QEvent::Resize) FillRoom();
  if (watched == view_ && (event->type() == QEvent::FontChange ||
                           event->type() == QEvent::StyleChange || event->type() == QEvent::Polish))
    FitRows();
  const bool font = event->type() == QEvent::FontChange;
  if (font && watched == view_->horizontalHeader()) FitHeader();
  // The base filter is returned, so these events still reach the watched widgets.
  return QWidget::eventFilter(watched, event);
}

QVariant TDBGrid::SectionSize(int section) {
  // sectionSizeFromContents asks the model for SizeHintRole, which comes back here. The invalid
  // value returned while measuring makes the header measure its contents itself, so the recursion
  // stops after one step.
  if (measuringSection_) return QVariant();  // the header measures it itself
  QHeaderView* header = view_->horizontalHeader();
  // Measured once for the whole program, as the captions' heights are.
  static QHash<TSectionMeasure, QSize> sizes;
  const QStyle* style = header->style();
  const TSectionMeasure key{header->font(),
                            QLatin1String(style->metaObject()->className()) + style->name(),
                            model_->headerData(section, Qt::Horizontal).toString(),
                            header->isSortIndicatorShown()};
  return KeptMeasure(sizes, key, [&] {
    measuringSection_ = true;
    const QSize size = THeaderMeasure::SectionSize(*header, section);
    measuringSection_ = false;
    return size;
  });
}

void TDBGrid::FitHeader() {
  QHeaderView* header = view_->horizontalHeader();
  const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  int height = 0;
  for (int i = 0; i < header->count(); ++i) {
    // The caption wraps within the section less the header margin on each side; hidden or too
    // narrow sections are left out.
    const int width = header->sectionSize(i) - 2 * margin;
    if (header->isSectionHidden(i) || width <= 0) continue;
    height = std::max(
        height,
        CaptionHeight(header->font(), model_->headerData(i, Qt::Horizontal).toString(), width));
  }
  // With no caption to measure, the minimum drops to 0 and the header keeps its own height.
  const int minimum = height > 0 ? height + 2 * margin : 0;
  if (header->minimumHeight() == minimum) return;  // an unchanged height needs no new layout
  header->setMinimumHeight(minimum);
  // updateGeometries is a protected slot, so it is reached by name through the meta-object; it
  // lays out the view again around the header's new height.
  QMetaObject::invokeMethod(view_, "updateGeometries");
}

void TDBGrid::FitFooter() {
  if (!footer_) return;
  footer_->setColumnWidth(0, 0);
  for (int i = 0; i < footerModel_->columnCount(); ++i)
    footer_->setColumnWidth(i, view_->columnWidth(i));
  // The footer is fixed at one row plus its frame on both sides.
  footer_->setFixedHeight(footer_->rowHeight(0) + 2 * footer_->frameWidth());
}
