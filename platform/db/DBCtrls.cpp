// Data-aware controls: field links and the edit, memo, list, check, option and date controls.
#include "platform/db/DBCtrls.h"
#include "platform/db/DBText.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QToolButton>
#include <utility>

namespace {

// The empty date of a date edit: its minimum, shown as a blank.
const QDate kEmptyDate(100, 1, 1);

// Sets a flag for the duration of a scope.
class Showing {
 public:
  // Saving the earlier value and putting it back, rather than clearing it, lets scopes nest: when
  // SetItems holds showing_ and calls ShowField, the inner scope ends with the flag still set, and
  // only the outer one clears it.
  explicit Showing(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
  ~Showing() { flag_ = before_; }

 private:
  bool& flag_;
  bool before_;
};

}  // namespace

// Each text is coerced to the field's type before comparing. A text that cannot be converted
// raises EConvertError and is skipped, so "abc" in a list for an integer field does not stop "3"
// further on from matching. The first match wins, so duplicate texts give the earliest index.
int IndexOfValue(const QStringList& texts, const TField* field) {
  if (!field || field->IsNull()) return -1;
  const QVariant value = field->AsVariant();
  for (int i = 0; i < texts.size(); ++i) {
    try {
      if (CompareFieldValues(value, field->Coerce(texts[i]), field->DataType(), true) == 0)
        return i;
    } catch (const EConvertError&) {
    }
  }
  return -1;
}

// ---- TFieldDataLink

void TFieldDataLink::SetFieldName(const QString& name) {
  // The pending text belonged to the previous field, so it is dropped and the new field is shown.
  fieldName_ = name;
  FindField();
  modified_ = false;
  if (OnDataChange) OnDataChange();
}

void TFieldDataLink::FindField() {
  // The field stays null without a data set or with an empty name; otherwise it is whatever the
  // data set's lookup returns.
  field_ = DataSet() && !fieldName_.isEmpty() ? DataSet()->FindField(fieldName_) : nullptr;
}

bool TFieldDataLink::CanModify() const {
  // Unlike FieldEditable, this also needs the link active. Only fkData fields qualify, so fields
  // of any other kind are never changed through a control.
  return !ReadOnly && Active() && field_ && !field_->ReadOnly && field_->FieldKind() == fkData;
}

void TFieldDataLink::Reset() {
  modified_ = false;
  if (OnDataChange) OnDataChange();
}

void TFieldDataLink::UpdateRecord() {
  // With nothing pending, or the data set not in edit state, the data set is not asked for
  // anything.
  if (modified_ && Editing()) DataSet()->UpdateRecord();
}

void TFieldDataLink::ActiveChanged() {
  FindField();
  // The field pointer is looked up again on opening or closing, so text typed for the old field is
  // not kept.
  modified_ = false;
  if (OnActiveChange) OnActiveChange();
  if (OnDataChange) OnDataChange();
}

void TFieldDataLink::EditingChanged() {
  if (OnEditingChange) OnEditingChange();
}

void TFieldDataLink::LayoutChanged() {
  FindField();
  // After a layout change the field is found again and shown as if the whole record had changed.
  RecordChanged(nullptr);
}

void TFieldDataLink::RecordChanged(TField* field) {
  // A change to another field leaves this control's pending text alone; a null field means the
  // whole record changed.
  if (field && field != field_) return;
  modified_ = false;
  if (OnDataChange) OnDataChange();
}

void TFieldDataLink::UpdateData() {
  if (!modified_) return;
  if (OnUpdateData) OnUpdateData();
  // Cleared only after the write returns, so a second call does not write again. If WriteField
  // throws, the flag stays set and the text stays pending.
  modified_ = false;
}

// ---- TDBControl

// Watches the control's widget for focus changes, ahead of the widget's own handlers. What the
// entry and exit raise is handled once they have returned.
class TDBControl::FocusWatcher : public QObject {
 public:
  explicit FocusWatcher(TDBControl* control) : control_(control) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) return false;
    // Held across Entered and Left.
    const TDeferControlExceptions deferred;
    if (event->type() == QEvent::FocusIn)
      control_->Entered();
    else
      control_->Left(static_cast<QFocusEvent*>(event)->reason());
    // Returning false lets the widget still receive its own focus event after the control has
    // reacted.
    return false;
  }

 private:
  TDBControl* control_;
};

// The link's callbacks route data changes to the subclass's ShowField and write requests to its
// WriteField.
TDBControl::TDBControl(QWidget* widget) : widget_(widget), watcher_(new FocusWatcher(this)) {
  link_.OnDataChange = [this] { ShowField(); };
  link_.OnUpdateData = [this] { WriteField(); };
  widget_->installEventFilter(watcher_);
}

TDBControl::~TDBControl() {
  // The filter is removed before the watcher is deleted, so the widget keeps no pointer to a freed
  // filter.
  widget_->removeEventFilter(watcher_);
  delete watcher_;
}

void TDBControl::WatchFocus(QWidget* child) {
  child->installEventFilter(watcher_);
}

// Entering and leaving show the field again; a control bound to no data source keeps the text
// the program gave it.
void TDBControl::Entered() {
  // Focus moving among the control's own children, such as a radio group's buttons, does not raise
  // OnEnter again.
  if (inside_) return;
  inside_ = true;
  if (DataSource() && !link_.Modified()) ShowField();
  if (OnEnter) OnEnter(this);
}

// Settling the entry and writing the field may run the event loop (a message box), where a
// queued error may close the control's window: past each step the control is looked at only
// while its widget lives.
// The box that shows a refused value takes the window's activation; that is no exit, or the
// value would be written, and refused, again under the box. Any other window taking the
// activation (a dialog opened over the sheet) is one: the text typed so far is written first.
void TDBControl::Left(Qt::FocusReason reason) {
  const QWidget* now = QApplication::focusWidget();
  // Focus that moved to the widget itself or to one of its children is no exit.
  if (now && (now == widget_ || widget_->isAncestorOf(now))) return;
  inside_ = false;
  if (reason == Qt::ActiveWindowFocusReason && ControlExceptionShowing()) return;
  // The guarded pointer becomes null if the widget is destroyed while the event loop runs.
  const QPointer<QWidget> alive(widget_);
  SettleEntry();
  if (!alive) return;
  const bool written = GuardControlAction([&] { link_.UpdateRecord(); });
  if (!alive) return;
  // When the write is refused, focus goes back through a queued call, which runs after the focus
  // change now in progress is over; OnExit is not raised.
  if (!written) {
    QMetaObject::invokeMethod(
        widget_, [w = widget_] { w->setFocus(); }, Qt::QueuedConnection);
    return;
  }
  // Showing the field again swaps the edited text for the display text, e.g. a currency edit
  // holding "3.5" while focused shows "3.50" once left.
  if (DataSource() && !link_.Modified()) ShowField();
  if (OnExit) OnExit(this);
}

void TDBControl::SetReadOnly(bool readOnly) {
  link_.ReadOnly = readOnly;
  ShowField();
}

bool TDBControl::FieldEditable() const {
  // Same test as CanModify except the link need not be active. It sets the widgets' own read-only
  // state.
  return !link_.ReadOnly && Field() && !Field()->ReadOnly && Field()->FieldKind() == fkData;
}

bool TDBControl::BeginChange() {
  if (!link_.CanModify()) return false;
  bool editing = false;
  // If Edit throws, the guard catches it and editing stays false, so the caller undoes the change.
  GuardControlAction([&] { editing = link_.Edit(); });
  return editing;
}

void TDBControl::WriteNow(const QVariant& value) {
  // On either failure the widget goes back to the stored value; a check box clicked on a read-only
  // link returns to the field's state.
  if (!BeginChange() || !GuardControlAction([&] { Field()->SetAsVariant(value); })) ShowField();
}

// ---- TDBEdit

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent), TDBControl(this) {
  connect(this, &QLineEdit::textEdited, this, [this] {
    // The text and cursor are taken first because BeginChange, on entering edit state, may show
    // the field again and overwrite what was typed.
    const QString typed = text();
    const int cursor = cursorPosition();
    if (!BeginChange()) {
      ShowField();
      return;
    }
    if (text() != typed) {  // entering edit state showed the field again
      Showing showing(showing_);
      setText(typed);
      setCursorPosition(cursor);
    }
    // Only user edits reach here, since textEdited is not emitted for setText.
    link_.SetModified();
  });
}

QString TDBEdit::DisplayText() const {
  // Callers check that a field exists; ShowField only calls this with one.
  return Field()->DisplayText();
}

void TDBEdit::ShowField() {
  Showing showing(showing_);
  TField* field = Field();
  // A string field of size 40 gives 40, and a MaxLengthLimit of 10 then lowers it to 10. Fields
  // that are not strings, or have no size, get 32767.
  int limit = field && field->DataType() == ftString && field->Size() > 0 ? field->Size() : 32767;
  if (MaxLengthLimit > 0) limit = std::min(limit, MaxLengthLimit);
  LimitText(*this, limit);
  // The focused control shows the raw value to edit, the unfocused one the formatted display text.
  setText(!field ? QString() : (hasFocus() ? field->AsString() : DisplayText()));
  setReadOnly(!FieldEditable());
}

void TDBEdit::WriteField() {
  Field()->SetAsString(text());
}

void TDBEdit::keyPressEvent(QKeyEvent* event) {
  // Escape with pending text drops it, shows the stored value and selects it. Without pending
  // text, Escape goes on to QLineEdit as usual.
  if (event->key() == Qt::Key_Escape && link_.Modified()) {
    link_.Reset();
    selectAll();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

// ---- TDBButtonEdit

TDBButtonEdit::TDBButtonEdit(QWidget* parent) : TDBEdit(parent), button_(new QToolButton(this)) {
  button_->setText(QStringLiteral("..."));
  button_->setCursor(Qt::ArrowCursor);
  // A button that took focus would make the edit lose it, running Left and writing the field,
  // before OnButtonClick.
  button_->setFocusPolicy(Qt::NoFocus);
  connect(button_, &QToolButton::clicked, this, [this] {
    if (OnButtonClick) OnButtonClick(this);
  });
  PlaceButton();
}

void TDBButtonEdit::SetButtonVisible(bool visible) {
  buttonVisible_ = visible;
  PlaceButton();
}

void TDBButtonEdit::SetFlatButton(bool flat, const QColor& color) {
  button_->setAutoRaise(flat);
  button_->setAutoFillBackground(flat && color.isValid());
  // Starting from the edit's palette means a button that is not flat, or has no colour, loses any
  // colour set earlier.
  QPalette palette = button_->parentWidget()->palette();
  if (flat && color.isValid()) palette.setColor(QPalette::Button, color);
  button_->setPalette(palette);
}

void TDBButtonEdit::resizeEvent(QResizeEvent* event) {
  TDBEdit::resizeEvent(event);
  PlaceButton();
}

QSize TDBButtonEdit::sizeHint() const {
  QSize size = TDBEdit::sizeHint();
  // The 2 is the 1-pixel frame above and below: PlaceButton puts the button at y 1 with height -
  // 2.
  size.setHeight(std::max(size.height(), button_->minimumSizeHint().height() + 2));
  return size;
}

QSize TDBButtonEdit::minimumSizeHint() const {
  QSize size = TDBEdit::minimumSizeHint();
  size.setHeight(std::max(size.height(), button_->minimumSizeHint().height() + 2));
  return size;
}

void TDBButtonEdit::PlaceButton() {
  // As high as the edit's inside and as wide as its caption needs, at least square.
  const int side = std::max(1, height() - 2);
  // An edit 24 high gives side 22; if the caption needs 30, the button is 30 wide at x = width -
  // 31.
  const int buttonWidth = std::max(side, button_->sizeHint().width());
  button_->setGeometry(width() - buttonWidth - 1, 1, buttonWidth, side);
  button_->setVisible(buttonVisible_);
  // The right text margin keeps typed text from running under the button; a hidden button frees
  // it.
  setTextMargins(0, 0, buttonVisible_ ? buttonWidth : 0, 0);
}

// ---- numeric and currency edits

TDBNumericEdit::TDBNumericEdit(QWidget* parent)
    : TDBEdit(parent),
      integer_(
          new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?\\d*$")), this)),
      decimal_(new QRegularExpressionValidator(
          QRegularExpression(QStringLiteral("^-?\\d*([.,]\\d*)?$")), this)) {
  setAlignment(Qt::AlignRight);
}

void TDBNumericEdit::ShowField() {
  const TField* field = Field();
  const bool integer = field && (field->DataType() == ftSmallint ||
                                 field->DataType() == ftInteger || field->DataType() == ftLargeint);
  // The validator is chosen before TDBEdit::ShowField sets the text. Smallint, integer and
  // largeint get the one without a separator; every other type, currency included, takes decimals.
  setValidator(integer ? integer_ : decimal_);
  TDBEdit::ShowField();
}

void TDBNumericEdit::mouseReleaseEvent(QMouseEvent* event) {
  TDBEdit::mouseReleaseEvent(event);
  // A release that ends a drag selection keeps that selection.
  if (event->button() != Qt::LeftButton || hasSelectedText()) return;
  bool number = false;
  // "0,00" becomes "0.00", parses as zero and is selected. Empty text does not parse, so nothing
  // is selected.
  const double value = QString(text()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&number);
  if (number && value == 0) selectAll();
}

TDBCurrencyEdit::TDBCurrencyEdit(QWidget* parent) : TDBNumericEdit(parent) {}

QString TDBCurrencyEdit::DisplayText() const {
  // A null field shows blank; 12.5 shows "12.50". QString::number always writes "." whatever the
  // locale.
  return Field()->IsNull() ? QString() : QString::number(Field()->AsCurrency(), 'f', 2);
}

// ---- TDBMemo

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent), TDBControl(this) {
  setTabChangesFocus(true);
  connect(this, &QPlainTextEdit::textChanged, this, &TDBMemo::TextChanged);
}

int TDBMemo::MaxLength() const {
  const TField* field = Field();
  return field && field->DataType() == ftString ? field->Size() : 0;
}

void TDBMemo::TextChanged() {
  // Unlike textEdited, textChanged is also emitted by setPlainText, so programmatic changes are
  // filtered out here.
  if (showing_) return;
  QString typed = toPlainText();
  const int cursor = textCursor().position();
  if (!BeginChange()) {
    ShowField();
    return;
  }
  // Text longer than MaxLength, counted by TextLength, is cut with TextLeft. A MaxLength of 0
  // never cuts.
  const bool cut = MaxLength() > 0 && TextLength(typed) > MaxLength();
  if (cut) typed = TextLeft(typed, MaxLength());
  if (toPlainText() != typed) {
    Showing showing(showing_);
    setPlainText(typed);
    QTextCursor at = textCursor();
    // setPlainText moves the cursor to the start, so it is put back, clamped to the new length: a
    // cursor at 12 in text cut to 10 lands at 10.
    at.setPosition(std::min<int>(cursor, typed.size()));
    setTextCursor(at);
  }
  link_.SetModified();
  // Emitted after the cut text is shown and marked pending.
  if (cut) emit textCut();
}

void TDBMemo::ShowField() {
  Showing showing(showing_);
  setPlainText(Field() ? Field()->AsString() : QString());
  setReadOnly(!FieldEditable());
}

void TDBMemo::WriteField() {
  Field()->SetAsString(toPlainText());
}

// ---- TDBComboBox

TDBComboBox::TDBComboBox(QWidget* parent) : QComboBox(parent), TDBControl(this) {
  connect(this, &QComboBox::activated, this, [this](int index) {
    // With Values set, an index past its end writes an empty string. activated comes only from the
    // user.
    WriteNow(values_.isEmpty() ? itemText(index) : values_.value(index));
  });
}

void TDBComboBox::SetItems(const QStringList& items) {
  Showing showing(showing_);
  clear();
  // Rebuilding changes the indexes, so the choice is found again afterwards.
  addItems(items);
  ShowField();
}

void TDBComboBox::SetValues(const QStringList& values) {
  values_ = values;
  ShowField();
}

void TDBComboBox::ShowField() {
  Showing showing(showing_);
  QStringList texts;
  for (int i = 0; i < count(); ++i) texts << itemText(i);
  // An index of -1, for a null field or no match, leaves nothing chosen.
  setCurrentIndex(IndexOfValue(values_.isEmpty() ? texts : values_, Field()));
}

// ---- TDBLookupComboBox

class TDBLookupComboBox::ListLink : public TDataLink {
 public:
  explicit ListLink(TDBLookupComboBox* owner) : owner_(owner) {}

 protected:
  void ActiveChanged() override { owner_->FillList(); }
  void DataSetChanged() override { owner_->FillList(); }
  void RecordChanged(TField* field) override {
    // Only whole-record changes, with a null field, refill the list. A change to one field of the
    // list's data set does not, and neither does scrolling.
    if (!field) owner_->FillList();
  }
  void DataSetScrolled() override {}

 private:
  TDBLookupComboBox* owner_;
};

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent)
    : QComboBox(parent), TDBControl(this), listLink_(std::make_unique<ListLink>(this)) {
  // itemData holds the key FillList stored: the key field's value or the 1-based position.
  connect(this, &QComboBox::activated, this, [this](int index) { WriteNow(itemData(index)); });
}

TDBLookupComboBox::~TDBLookupComboBox() = default;

TDataSource* TDBLookupComboBox::ListSource() const {
  return listLink_->DataSource();
}

void TDBLookupComboBox::SetListSource(TDataSource* source) {
  listLink_->SetDataSource(source);
  FillList();
}

void TDBLookupComboBox::SetListField(const QString& name) {
  listField_ = name;
  FillList();
}

void TDBLookupComboBox::SetKeyField(const QString& name) {
  keyField_ = name;
  FillList();
}

QVariant TDBLookupComboBox::KeyValue() const {
  return currentIndex() < 0 ? QVariant() : currentData();
}

void TDBLookupComboBox::SetKeyValue(const QVariant& key) {
  Showing showing(showing_);
  // A null key, or one findData does not find (-1), leaves nothing chosen.
  setCurrentIndex(key.isNull() ? -1 : findData(key));
}

void TDBLookupComboBox::SetDropDownWidth(int width) {
  // A negative width counts as 0.
  dropDownWidth_ = std::max(0, width);
  view()->setMinimumWidth(dropDownWidth_);
}

void TDBLookupComboBox::showPopup() {
  QAbstractItemView* list = view();
  const int scrollBar =
      count() > maxVisibleItems() ? list->verticalScrollBar()->sizeHint().width() : 0;
  // A longest entry of 180 plus a 1-pixel frame on each side plus a 17-pixel scroll bar, when
  // there are more items than maxVisibleItems, gives 200. With DropDownWidth 150 the list opens at
  // 200.
  const int entries = list->sizeHintForColumn(modelColumn()) + 2 * list->frameWidth() + scrollBar;
  list->setMinimumWidth(std::max(dropDownWidth_, entries));
  QComboBox::showPopup();
}

void TDBLookupComboBox::FillList() {
  // Taken before clear() so that a control with no data source keeps the user's choice after the
  // refill.
  const QVariant chosen = KeyValue();
  {
    Showing showing(showing_);
    clear();
    TDataSet* list = listLink_->Active() ? listLink_->DataSet() : nullptr;
    const TField* shown = list ? list->FindField(listField_) : nullptr;
    const TField* key = list && !keyField_.isEmpty() ? list->FindField(keyField_) : nullptr;
    // A key field that is named but missing leaves the list empty. With no key field, row 0 gets
    // key 1, row 1 key 2, and so on.
    if (shown && (key || keyField_.isEmpty()))
      for (int row = 0; row < list->RecordCount(); ++row)
        addItem(FieldValueText(list->FieldValueAt(row, shown)),
                key ? list->FieldValueAt(row, key) : QVariant(row + 1));
  }
  // A bound control chooses from its field; an unbound one chooses the earlier key again, or none
  // when the refill dropped it.
  if (DataSource())
    ShowField();
  else
    SetKeyValue(chosen);
}

void TDBLookupComboBox::ShowField() {
  // Without a data source the link's notifications leave the user's choice as it is.
  if (!DataSource()) return;
  Showing showing(showing_);
  int found = -1;
  const TField* field = Field();
  if (field && !field->IsNull())
    for (int i = 0; i < count() && found < 0; ++i)
      if (CompareFieldValues(field->AsVariant(), field->Coerce(itemData(i)), field->DataType(),
                             true) == 0)
        found = i;
  setCurrentIndex(found);
}

// ---- TDBCheckBox

TDBCheckBox::TDBCheckBox(QWidget* parent) : QCheckBox(parent), TDBControl(this) {
  // clicked comes from the user only, so ShowField's setChecked writes nothing.
  connect(this, &QCheckBox::clicked, this, [this](bool checked) { WriteNow(Checked(checked)); });
}

QVariant TDBCheckBox::Checked(bool checked) const {
  // Setting either value uses both: with only ValueChecked set, unchecking writes a null QVariant.
  if (!ValueChecked.isNull() || !ValueUnchecked.isNull())
    return checked ? ValueChecked : ValueUnchecked;
  const TField* field = Field();
  // Numeric fields take 1 or 0; all others take a Boolean.
  if (field && IsNumericType(field->DataType())) return checked ? 1 : 0;
  return checked;
}

void TDBCheckBox::ShowField() {
  Showing showing(showing_);
  const TField* field = Field();
  bool checked = false;
  if (field && !field->IsNull()) {
    try {
      // A field value that cannot be coerced to the checked value leaves the box unchecked.
      checked = CompareFieldValues(field->AsVariant(), field->Coerce(Checked(true)),
                                   field->DataType(), true) == 0;
    } catch (const EConvertError&) {
    }
  }
  setChecked(checked);
}

// ---- TDBRadioGroup

TDBRadioGroup::TDBRadioGroup(QWidget* parent)
    : QGroupBox(parent), TDBControl(this), buttons_(new QButtonGroup(this)) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(0);
  setContentsMargins(0, 0, 0, 0);
  // The id is the item index Arrange gave the button.
  connect(buttons_, &QButtonGroup::idClicked, this, [this](int index) { SetItemIndex(index); });
}

void TDBRadioGroup::SetItems(const QStringList& items) {
  items_ = items;
  Arrange();
}

void TDBRadioGroup::SetValues(const QStringList& values) {
  values_ = values;
  ShowField();
}

void TDBRadioGroup::SetColumns(int columns) {
  columns_ = std::max(1, columns);
  Arrange();
}

void TDBRadioGroup::Arrange() {
  // Deleting a button also takes it out of the group and the layout before the new ones are added.
  for (QAbstractButton* button : buttons_->buttons()) delete button;
  auto* grid = static_cast<QGridLayout*>(layout());
  // Buttons fill column by column: 5 items in 2 columns give 3 rows, items 0 to 2 in column 0 and
  // items 3 and 4 in column 1.
  const int rows = (static_cast<int>(items_.size()) + columns_ - 1) / columns_;
  for (int i = 0; i < items_.size(); ++i) {
    auto* button = new QRadioButton(items_[i], this);
    buttons_->addButton(button, i);
    WatchFocus(button);
    grid->addWidget(button, i % std::max(1, rows), i / std::max(1, rows));
  }
  ShowField();
}

// The group box sets its margins again for each title and frame; without a title the options
// keep the whole box, with one they stay beneath it.
bool TDBRadioGroup::event(QEvent* event) {
  // Testing for non-zero margins stops the loop, since setContentsMargins raises
  // ContentsRectChange itself.
  if (event->type() == QEvent::ContentsRectChange && title().isEmpty() &&
      contentsMargins() != QMargins())
    setContentsMargins(0, 0, 0, 0);
  return QGroupBox::event(event);
}

QSize TDBRadioGroup::minimumSizeHint() const {
  if (!isFlat() || !title().isEmpty()) return QGroupBox::minimumSizeHint();
  return layout()->minimumSize();
}

int TDBRadioGroup::ItemIndex() const {
  // -1 when no button is checked.
  return buttons_->checkedId();
}

void TDBRadioGroup::SetItemIndex(int index) {
  // An index outside the items is ignored and writes nothing.
  if (index < 0 || index >= items_.size()) return;
  WriteNow(values_.isEmpty() ? items_[index] : values_.value(index));
}

void TDBRadioGroup::ShowField() {
  Showing showing(showing_);
  const int index = IndexOfValue(values_.isEmpty() ? items_ : values_, Field());
  // An exclusive group cannot have every button unchecked, so it is made non-exclusive while a
  // null or unmatched field clears them all.
  buttons_->setExclusive(false);
  for (QAbstractButton* button : buttons_->buttons())
    button->setChecked(buttons_->id(button) == index);
  buttons_->setExclusive(true);
}

// ---- TDBDateEdit

TDBDateEdit::TDBDateEdit(QWidget* parent)
    : QDateEdit(parent), TDBControl(this), today_(new QPushButton(QStringLiteral("Hoy"))) {
  setCalendarPopup(true);
  calendarWidget()->layout()->addWidget(today_);
  connect(today_, &QPushButton::clicked, this, [this] {
    // In a read-only control the button only closes the calendar.
    if (!isReadOnly()) SetValue(QDate::currentDate());
    calendarWidget()->window()->hide();
  });
  setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  setMinimumDate(kEmptyDate);
  setSpecialValueText(QStringLiteral(" "));
  // The minimum date, kEmptyDate, shows as the special text " ", so a blank control means a null
  // value.
  setDate(kEmptyDate);
  connect(this, &QDateEdit::dateChanged, this, [this] {
    // dateChanged also fires for SetValue inside ShowField; showing_ keeps that from being written
    // back. The empty date writes null.
    if (!showing_) WriteNow(Value().isValid() ? QVariant(Value()) : QVariant());
  });
}

QDate TDBDateEdit::Value() const {
  return date() == kEmptyDate ? QDate() : date();
}

void TDBDateEdit::SetValue(const QDate& date) {
  setDate(date.isValid() ? date : kEmptyDate);
}

void TDBDateEdit::ShowField() {
  Showing showing(showing_);
  const TField* field = Field();
  // Only the date part of the field's date-time is shown.
  SetValue(field && !field->IsNull() ? field->AsDateTime().date() : QDate());
  setReadOnly(!FieldEditable());
}

void TDBDateEdit::keyPressEvent(QKeyEvent* event) {
  const bool erase = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
  // Delete or Backspace with only part of the date selected goes to QDateEdit as usual.
  if (erase && lineEdit()->selectedText() == lineEdit()->text()) {
    SetValue(QDate());
    return;
  }
  // Settled before QDateEdit handles Enter, so a half-typed date becomes today first.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) SettleEntry();
  QDateEdit::keyPressEvent(event);
}

void TDBDateEdit::SettleEntry() {
  QString text = lineEdit()->text();
  int position = lineEdit()->cursorPosition();
  // Blank, empty, read-only and acceptable entries are left as they are; a date with a missing
  // part or an impossible value becomes today.
  if (isReadOnly() || text == specialValueText() || text.isEmpty() ||
      validate(text, position) == QValidator::Acceptable)
    return;
  SetValue(QDate::currentDate());
}

// ---- TDBRecordCount

class TDBRecordCount::Link : public TDataLink {
 public:
  explicit Link(TDBRecordCount* owner) : owner_(owner) {}

 protected:
  void ActiveChanged() override { owner_->Count(); }
  // Every record notification recounts, whichever field it names.
  void RecordChanged(TField*) override { owner_->Count(); }

 private:
  TDBRecordCount* owner_;
};

TDBRecordCount::TDBRecordCount(QWidget* parent)
    : QLabel(parent), link_(std::make_unique<Link>(this)) {
  // With no data source yet, the label starts as " ".
  Count();
}

TDBRecordCount::~TDBRecordCount() = default;

TDataSource* TDBRecordCount::DataSource() const {
  return link_->DataSource();
}

void TDBRecordCount::SetDataSource(TDataSource* source) {
  link_->SetDataSource(source);
  Count();
}

void TDBRecordCount::SetMask(const QString& mask) {
  mask_ = mask;
  Count();
}

void TDBRecordCount::Count() {
  const TDataSet* dataSet = link_->Active() ? link_->DataSet() : nullptr;
  // Nothing to count (no data set, closed or empty) shows a single space.
  if (!dataSet || dataSet->IsEmpty()) {
    setText(QStringLiteral(" "));
    return;
  }
  QString text = mask_;
  // The default mask at record 3 of 10 gives "3 de 10"; every occurrence of each marker is
  // replaced.
  text.replace(QStringLiteral("#R"), QString::number(dataSet->RecNo()));
  text.replace(QStringLiteral("#N"), QString::number(dataSet->RecordCount()));
  setText(text);
}
