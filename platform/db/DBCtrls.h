// DBCtrls.h — data-aware controls on Qt widgets: each shows one field of its data source's current
// record and writes the user's input back into it.
//
// Text controls hold what the user typed as pending text until the data set asks for it (a post,
// leaving the control, UpdateRecord); choice controls (check box, radio group, combo boxes, date
// edit) write their field at once. A control puts the data set into edit state when the user
// starts to change it and its data source's AutoEdit allows; otherwise it keeps the field's value.
// Text controls never accept more characters than their field keeps.
#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <functional>

#include "platform/db/DB.h"

class QButtonGroup;
class QPushButton;
class QToolButton;
class QValidator;

// Position of a field's value among texts, compared in the field's type ignoring case; -1 when
// absent or null. How the radio group and the combo box find their choice.
int IndexOfValue(const QStringList& texts, const TField* field);

// Links a control to one field, found by name whenever the data set opens or changes layout.
class TFieldDataLink : public TDataLink {
 public:
  QString FieldName() const { return fieldName_; }
  void SetFieldName(const QString& name);
  TField* Field() const { return field_; }
  // Whether the user may change the field through this link.
  bool CanModify() const;
  // The control holds text the field does not have yet.
  bool Modified() const { return modified_; }
  void SetModified() { modified_ = true; }
  // Drops the pending text and shows the field again.
  void Reset();
  // Asks the data set for the pending text now.
  void UpdateRecord();

  std::function<void()> OnDataChange;     // show the field's value
  std::function<void()> OnUpdateData;     // write the pending text into the field
  std::function<void()> OnEditingChange;  // the data set entered or left edit state
  std::function<void()> OnActiveChange;   // the data set opened or closed

 protected:
  void ActiveChanged() override;
  void EditingChanged() override;
  void LayoutChanged() override;
  void RecordChanged(TField* field) override;
  void UpdateData() override;

 private:
  void FindField();
  QString fieldName_;
  TField* field_ = nullptr;
  bool modified_ = false;
};

// What every data-aware control offers: its source, its field, whether it is read-only, and its
// entry and exit. On leaving, the pending text reaches the field first; when the field refuses it
// the control takes the focus back and OnExit does not run.
class TDBControl {
 public:
  virtual ~TDBControl();
  TDBControl(const TDBControl&) = delete;
  TDBControl& operator=(const TDBControl&) = delete;
  TDataSource* DataSource() const { return link_.DataSource(); }
  void SetDataSource(TDataSource* source) { link_.SetDataSource(source); }
  QString DataField() const { return link_.FieldName(); }
  void SetDataField(const QString& name) { link_.SetFieldName(name); }
  TField* Field() const { return link_.Field(); }
  TFieldDataLink& DataLink() { return link_; }
  bool ReadOnly() const { return link_.ReadOnly; }
  void SetReadOnly(bool readOnly);
  QWidget* Widget() const { return widget_; }

  std::function<void(TDBControl*)> OnEnter;  // the control took the focus
  std::function<void(TDBControl*)> OnExit;   // the control was left, its text in the field

 protected:
  explicit TDBControl(QWidget* widget);
  // Shows the field's value (or nothing without a field).
  virtual void ShowField() = 0;
  // Writes the control's pending value into the field.
  virtual void WriteField() {}
  // Runs first when the focus leaves the control, to settle what the user entered.
  virtual void SettleEntry() {}
  // Called for a user change: puts the data set into edit state; false when the change must be
  // undone (read-only, no field, AutoEdit off, or the edit was refused).
  bool BeginChange();
  // Writes a choice into the field at once (choice controls).
  void WriteNow(const QVariant& value);
  // Whether the field can take the user's input at all (data field, nothing read-only).
  bool FieldEditable() const;
  // Counts focus changes of a child widget as the control's own (the buttons of a group).
  void WatchFocus(QWidget* child);
  TFieldDataLink link_;
  bool showing_ = false;  // set while ShowField runs, so the widget's own signals are ignored

 private:
  class FocusWatcher;
  void Entered();
  // The focus left the widget, for the reason its event gives.
  void Left(Qt::FocusReason reason);
  QWidget* widget_;
  FocusWatcher* watcher_;
  bool inside_ = false;  // the focus is on the control or one of its children
};

// Entering it by Tab or Shift+Tab selects its text, so that what is typed replaces it; a click
// places the cursor where it falls. Tabs and line breaks pasted or dropped into it become spaces:
// the field keeps one line.
class TDBEdit : public QLineEdit, public TDBControl {
 public:
  explicit TDBEdit(QWidget* parent = nullptr);
  // A limit of its own below the field's size; 0 for none. Applies when the field is shown.
  int MaxLengthLimit = 0;

 protected:
  void ShowField() override;
  void WriteField() override;
  void keyPressEvent(QKeyEvent* event) override;
  // The text shown for the field's value when the control does not have the focus.
  virtual QString DisplayText() const;
};

// An edit with a button at its trailing end whose click runs OnButtonClick; the button may be
// hidden, and flat with a colour of its own.
class TDBButtonEdit : public TDBEdit {
 public:
  explicit TDBButtonEdit(QWidget* parent = nullptr);
  QToolButton* Button() const { return button_; }
  bool ButtonVisible() const { return buttonVisible_; }
  void SetButtonVisible(bool visible);
  // A flat button shows no frame and takes the colour (none keeps the style's face).
  void SetFlatButton(bool flat, const QColor& color = {});
  std::function<void(TDBButtonEdit*)> OnButtonClick;
  // At least as high as the button needs inside the edit's frame.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceButton();
  QToolButton* button_;
  bool buttonVisible_ = true;
};

// Accepts digits, a sign and a decimal separator ("," or "."); integer fields take no decimals.
// A click into it while it holds zero selects the zero, so that what is typed replaces it; a
// click into any other value places the cursor where it falls.
class TDBNumericEdit : public TDBEdit {
 public:
  explicit TDBNumericEdit(QWidget* parent = nullptr);

 protected:
  void ShowField() override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QValidator* integer_;
  QValidator* decimal_;
};

// A numeric edit that shows its value with two decimals.
class TDBCurrencyEdit : public TDBNumericEdit {
 public:
  explicit TDBCurrencyEdit(QWidget* parent = nullptr);

 protected:
  QString DisplayText() const override;
};

// Tab moves the focus on, as in any form; the text takes no tab characters from the keyboard.
class TDBMemo : public QPlainTextEdit, public TDBControl {
  Q_OBJECT
 public:
  explicit TDBMemo(QWidget* parent = nullptr);
  // The field's size; 0 for no limit.
  int MaxLength() const;

 signals:
  // The user's text was longer than the field keeps and was cut to its size.
  void textCut();

 protected:
  void ShowField() override;
  void WriteField() override;

 private:
  void TextChanged();
};

// A list of texts; the field takes the chosen text, or the matching entry of Values when set.
class TDBComboBox : public QComboBox, public TDBControl {
 public:
  explicit TDBComboBox(QWidget* parent = nullptr);
  void SetItems(const QStringList& items);
  void SetValues(const QStringList& values);

 protected:
  void ShowField() override;

 private:
  QStringList values_;
};

// A list of another data set's records: shows ListField, writes KeyField into the field. Without
// a key field the key is the record's position (1-based). Without a data source it is a plain
// chooser of records: the user's choice stays and nothing is written.
class TDBLookupComboBox : public QComboBox, public TDBControl {
 public:
  explicit TDBLookupComboBox(QWidget* parent = nullptr);
  ~TDBLookupComboBox() override;
  TDataSource* ListSource() const;
  void SetListSource(TDataSource* source);
  QString ListField() const { return listField_; }
  void SetListField(const QString& name);
  QString KeyField() const { return keyField_; }
  void SetKeyField(const QString& name);
  // The key of the chosen record; null when none is chosen.
  QVariant KeyValue() const;
  // Chooses the record of that key; none when the list has no such key.
  void SetKeyValue(const QVariant& key);
  // Width of the open list; 0 for the control's own width. The open list is never narrower than
  // its longest entry.
  int DropDownWidth() const { return dropDownWidth_; }
  void SetDropDownWidth(int width);
  void showPopup() override;

 protected:
  void ShowField() override;

 private:
  class ListLink;
  void FillList();
  std::unique_ptr<ListLink> listLink_;
  QString listField_, keyField_;
  int dropDownWidth_ = 0;
};

// Checked when the field equals ValueChecked: True for Boolean fields, 1 for numbers, unless set.
class TDBCheckBox : public QCheckBox, public TDBControl {
 public:
  explicit TDBCheckBox(QWidget* parent = nullptr);
  QVariant ValueChecked, ValueUnchecked;

 protected:
  void ShowField() override;

 private:
  QVariant Checked(bool checked) const;
};

// One radio button per item, in Columns columns, filling the whole box (no margins, no space for
// a title), so a group one option high shows its options; the field takes the item's entry of
// Values, or its text when there are no values.
class TDBRadioGroup : public QGroupBox, public TDBControl {
 public:
  explicit TDBRadioGroup(QWidget* parent = nullptr);
  void SetItems(const QStringList& items);
  void SetValues(const QStringList& values);
  void SetColumns(int columns);
  int ItemIndex() const;
  void SetItemIndex(int index);
  QButtonGroup* Buttons() const { return buttons_; }
  // A flat group without a caption draws no frame nor title: it needs only what its options need.
  QSize minimumSizeHint() const override;

 protected:
  void ShowField() override;
  bool event(QEvent* event) override;

 private:
  void Arrange();
  QStringList items_, values_;
  int columns_ = 1;
  QButtonGroup* buttons_;
};

// A date editor that may stay empty: a null field shows blank; Delete or Backspace on the
// whole date empties it. Its calendar has a "Hoy" button that chooses today, and a date typed
// incompletely or wrongly becomes today when the user leaves it or presses Enter.
class TDBDateEdit : public QDateEdit, public TDBControl {
 public:
  explicit TDBDateEdit(QWidget* parent = nullptr);
  // The shown date; null when empty.
  QDate Value() const;
  void SetValue(const QDate& date);
  QPushButton* TodayButton() const { return today_; }

 protected:
  void ShowField() override;
  void keyPressEvent(QKeyEvent* event) override;
  void SettleEntry() override;

 private:
  QPushButton* today_;
};

// A label that counts the records of its data source through a mask: "#R" stands for the current
// record's position and "#N" for the number of records. It shows " " while there is nothing to
// count (no data set, closed or empty).
class TDBRecordCount : public QLabel {
 public:
  explicit TDBRecordCount(QWidget* parent = nullptr);
  ~TDBRecordCount() override;
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* source);
  QString Mask() const { return mask_; }
  void SetMask(const QString& mask);

 private:
  class Link;
  void Count();
  std::unique_ptr<Link> link_;
  QString mask_ = QStringLiteral("#R de #N");
};
