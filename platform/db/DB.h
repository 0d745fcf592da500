// DB.h — data sets with typed fields over rows held in memory, and the data sources and data links
// through which bound controls follow them.
//
// A subclass (a server query, a table, a query that writes its changes back) builds on TDataSet:
//  - it fills or adjusts FieldDefs() before the fields are made, inside InternalOpen(), then calls
//    TDataSet::InternalOpen() and loads its rows with ClearRows()/LoadRow(), which fire no events;
//  - ApplyPost() and ApplyDelete() run before a post or a deletion reaches the rows in memory; when
//    they throw, the record keeps its state and values, so nothing unsaved shows as saved;
//  - TField::OldValue() is the value of the last successful post or load of the current record;
//  - RefreshRecord() puts fresh values into the current record in place.
// Field and data-set names are compared ignoring case everywhere.
#pragma once
#include <QDateTime>
#include <QFlags>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/db/DBErrors.h"

enum TFieldType {
  ftUnknown,
  ftString,  // text of at most Size characters (no limit when Size is 0)
  ftSmallint,
  ftInteger,
  ftLargeint,
  ftFloat,
  ftCurrency,
  ftBoolean,
  ftDate,
  ftDateTime,
  ftBlob,
  ftMemo,  // text without a size limit
};

enum TFieldKind { fkData, fkCalculated, fkLookup };

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields };

// What a data set tells its data sources and, through them, its data links.
enum TDataEvent {
  deFieldChange,
  deRecordChange,
  deDataSetChange,
  deDataSetScroll,
  deLayoutChange,
  deUpdateRecord,
  deUpdateState,
};

enum TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

enum TFilterOption { foCaseInsensitive = 1 };
Q_DECLARE_FLAGS(TFilterOptions, TFilterOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFilterOptions)

class TDataSet;
class TDataSource;
class TDataLink;
class TField;
class TFilterExpression;

// True for the types whose values are text (ftString, ftMemo).
bool IsTextType(TFieldType type);
// True for the integer, float and currency types.
bool IsNumericType(TFieldType type);

struct TFieldDef {
  QString Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;
  int Precision = 0;
};

class TFieldDefs {
 public:
  TFieldDef& Add(const QString& name, TFieldType type, int size = 0);
  void Clear() { defs_.clear(); }
  int Count() const { return static_cast<int>(defs_.size()); }
  TFieldDef& operator[](int i) { return defs_[i]; }
  const TFieldDef& operator[](int i) const { return defs_[i]; }
  // Position of the definition of that name, -1 when none.
  int IndexOf(const QString& name) const;
  TFieldDef* Find(const QString& name);

 private:
  std::vector<TFieldDef> defs_;
};

using TFieldNotifyEvent = std::function<void(TField*)>;

class TField {
  // What every read and write of a value looks at comes first, with ReadOnly and OnChange right
  // after it: a field's object is then mostly read from one line of the processor's cache.
  friend class TDataSet;
  TDataSet* dataSet_;
  TFieldType type_;
  int size_;
  TFieldKind kind_;
  int index_ = -1;
  int displayWidth_ = 0;
  int slot_ = -1;  // position of the value in a record; -1 for lookup fields

 public:
  TField(TDataSet* dataSet, const QString& name, TFieldType type, int size, TFieldKind kind);

  const QString& FieldName() const { return name_; }
  TFieldType DataType() const { return type_; }
  int Size() const { return size_; }
  TFieldKind FieldKind() const { return kind_; }
  bool Calculated() const { return kind_ == fkCalculated; }
  bool Lookup() const { return kind_ == fkLookup; }
  // Position in the data set's fields.
  int Index() const { return index_; }
  // Position among the data fields (the order of a loaded row); -1 for calculated and lookup
  // fields.
  int DataIndex() const { return kind_ == fkData ? slot_ : -1; }
  TDataSet* DataSet() const { return dataSet_; }

  // Plain settings.
  bool ReadOnly = false;
  bool Visible = true;
  // Runs after each change of the value.
  TFieldNotifyEvent OnChange;
  QString DisplayLabel;
  // Characters a control shows of the value: as set, else the text size for text fields and a
  // width that fits the type's values for the others.
  int DisplayWidth() const;
  void SetDisplayWidth(int width) { displayWidth_ = width; }
  // A lookup field shows LookupResultField of the LookupDataSet record whose LookupKeyFields
  // equal this record's KeyFields (lists separated by ";").
  TDataSet* LookupDataSet = nullptr;
  QString KeyFields;
  QString LookupKeyFields;
  QString LookupResultField;
  // Gives the text that controls show for the value; the text holds AsString() on entry.
  std::function<void(const TField* sender, QString& text)> OnGetText;

  // A record still kept in its row source (see TDataSet::LoadRows) answers these two from the
  // source, converting only the value asked for.
  bool IsNull() const;
  QVariant AsVariant() const;
  QVariant Value() const { return AsVariant(); }
  // Text of the value; Booleans read "True" and "False", null reads "".
  QString AsString() const;
  int AsInteger() const;
  qint64 AsLargeInt() const;
  double AsFloat() const;
  double AsCurrency() const { return AsFloat(); }
  bool AsBoolean() const;
  QDateTime AsDateTime() const;
  // The text controls show: AsString(), as OnGetText gives it.
  QString DisplayText() const;
  // Value of the current record at its last successful post or load (null for a new record).
  QVariant OldValue() const;

  // Setters convert to the field's type (EConvertError when the value does not fit; text is cut
  // to Size) and need the data set in edit or insert state (calculated fields: calculation state).
  void SetAsVariant(QVariant value);
  void SetValue(const QVariant& value) { SetAsVariant(value); }
  // A text of plain digits, number or Boolean word is read straight into a number or Boolean
  // field's type, as the conversion would read it.
  void SetAsString(const QString& value);
  void SetAsInteger(int value) { SetAsVariant(value); }
  void SetAsLargeInt(qint64 value) { SetAsVariant(value); }
  void SetAsFloat(double value) { SetAsVariant(value); }
  void SetAsCurrency(double value) { SetAsVariant(value); }
  void SetAsBoolean(bool value) { SetAsVariant(value); }
  void SetAsDateTime(const QDateTime& value) { SetAsVariant(value); }
  void Clear() { SetAsVariant(QVariant()); }

  // The value converted to this field's type, as it would be stored.
  QVariant Coerce(const QVariant& value) const;
  // The same in place: a value already in its stored form is left as it is, without a copy.
  void CoerceInPlace(QVariant& value) const;
  // Sets a value that Coerce gave, without converting it again.
  void SetCoerced(QVariant value);

 private:
  QString name_;
};

// Converts a value to a field type's stored form; EConvertError when it does not fit.
QVariant ConvertFieldValue(const QVariant& value, TFieldType type);
// The same in place: a value already in its stored form is left as it is, without a copy.
void ConvertFieldValueInPlace(QVariant& value, TFieldType type);
// True when ConvertFieldValue takes every value of the type to the field type without an
// EConvertError.
bool ConvertsWithoutError(QMetaType::Type from, TFieldType type);
// The type in which a field of a type keeps its values; text for an unknown type.
inline QMetaType::Type FieldValueType(TFieldType type) {
  switch (type) {
    case ftSmallint:
    case ftInteger:
      return QMetaType::Int;
    case ftLargeint:
      return QMetaType::LongLong;
    case ftFloat:
    case ftCurrency:
      return QMetaType::Double;
    case ftBoolean:
      return QMetaType::Bool;
    case ftDate:
      return QMetaType::QDate;
    case ftDateTime:
      return QMetaType::QDateTime;
    case ftBlob:
      return QMetaType::QByteArray;
    default:
      return QMetaType::QString;
  }
}
// Whether a value is already as a field of the type stores it, not null. Small integers never
// are, so that their range is checked on each conversion. Read from the value's header as isNull
// and typeId read it, without their calls: a value of a type a field keeps (none of them a
// pointer) is null only when it holds nothing.
inline bool IsStoredForm(const QVariant& value, TFieldType type) {
  if (type == ftSmallint || type == ftUnknown) return false;
  const QVariant::Private& d = value.data_ptr();
  const QtPrivate::QMetaTypeInterface* tipo = d.typeInterface();
  return !d.is_null && tipo && tipo->typeId.loadRelaxed() == FieldValueType(type);
}

// The text AsString gives for a value: Booleans "True"/"False", dates dd/MM/yyyy, null "".
QString FieldValueText(const QVariant& value);

// Compares two values of one field type: <0, 0, >0. Nulls are equal to each other and sort first.
int CompareFieldValues(const QVariant& a, const QVariant& b, TFieldType type, bool caseInsensitive);

using TDataSetNotifyEvent = std::function<void(TDataSet*)>;

// Rows kept as they were read, whose values a data set takes when they are used, so that a load
// costs no conversion of values that are never read.
class TRowSource {
 public:
  virtual ~TRowSource() = default;
  // The value of a data field (by its position among the data fields, TField::DataIndex) in a
  // row, null when it has none; the data set converts it to the field's type.
  virtual QVariant Value(int row, int slot) const = 0;
  // Whether Value gives that field of the row a null value, read without the value.
  virtual bool IsNull(int row, int slot) const = 0;
  // The text the source keeps of a value that is not null, when it keeps one that reads back as
  // the value Value gives converted to the field's type (its writer's own form of that value),
  // up to its end (it holds no NUL); null otherwise. It lives as long as the source.
  virtual const char* Text(int row, int slot) const {
    (void)row, (void)slot;
    return nullptr;
  }
};

// Identifies one record for GotoBookmark while the record exists. No two records ever share one,
// so a bookmark never finds another record: after a reload or a close it finds none (until a
// rollback puts its record back). The empty bookmark (nullptr) identifies none.
class TBookmark {
 public:
  TBookmark() = default;
  TBookmark(std::nullptr_t) {}
  explicit operator bool() const { return serial_ != 0; }
  friend bool operator==(TBookmark, TBookmark) = default;

 private:
  friend class TDataSet;
  explicit TBookmark(quint64 serial) : serial_(serial) {}
  quint64 serial_ = 0;
};

// Fields declared once and given to many data sets: their names, types, sizes and kinds, with
// the index of their names built once and shared by every data set given them.
class TFieldPlan {
 public:
  void Add(const QString& name, TFieldType type, int size = 0, TFieldKind kind = fkData);
  int Count() const { return static_cast<int>(items_.size()); }

 private:
  friend class TDataSet;
  struct Item {
    QString name;
    TFieldType type;
    int size;
    TFieldKind kind;
  };
  std::vector<Item> items_;
  QHash<QString, int> index_;  // case-folded name -> position of the first field of that name
  bool repeated_ = false;      // a name comes twice: the fields go one by one, which refuses it
};

class TDataSet : public QObject {
 public:
  explicit TDataSet(QObject* owner = nullptr);
  ~TDataSet() override;

  QString Name() const { return objectName(); }
  void SetName(const QString& name) { setObjectName(name); }
  int Tag = 0;

  // Fields. Data fields are made from FieldDefs at the first open unless fields were added before;
  // then FieldDefs follows the added data fields. Fields live as long as the data set.
  TFieldDefs& FieldDefs() { return fieldDefs_; }
  TField* AddField(const QString& name, TFieldType type, int size = 0, TFieldKind kind = fkData);
  // The plan's fields after those the data set has, as AddField adds them.
  void AddFields(const TFieldPlan& plan);
  TField* AddLookupField(const QString& name, TFieldType type, int size, TDataSet* lookupDataSet,
                         const QString& keyFields, const QString& lookupKeyFields,
                         const QString& lookupResultField);
  int FieldCount() const { return static_cast<int>(fieldList_.size()); }
  TField* Fields(int i) const { return fieldList_[i]; }
  TField* FindField(const QString& name) const;
  // As FindField; EDatabaseError when there is none.
  TField* FieldByName(const QString& name) const;
  // The fields (separated by ";") whose values identify a record; empty when the data set has
  // none, so its records are told apart by their position only.
  virtual QString KeyFields() const { return {}; }
  // The fields of a list separated by ";"; EDatabaseError for a name that is not a field.
  std::vector<TField*> GetFieldList(const QString& names) const;

  bool Active() const { return state_ != dsInactive; }
  void SetActive(bool active) { active ? Open() : Close(); }
  void Open();
  // Closes; an unposted edit or insert is dropped.
  void Close();
  TDataSetState State() const { return state_; }
  bool Modified() const { return modified_; }

  void Append();
  void Insert();
  // Puts the current record into edit state; on an empty data set, inserts.
  void Edit();
  // Takes pending text from bound controls, then stores the record.
  virtual void Post();
  virtual void Cancel();
  virtual void Delete();
  // Posts a modified record, cancels an unmodified one; the open details do the same first, so a
  // detail that cannot post keeps its master on its record.
  void CheckBrowseMode();
  // Asks the bound controls to write their pending text into the fields.
  void UpdateRecord();

  // Moving off a modified record posts it, and the details' pending records, first.
  void First();
  void Last();
  void Next();
  void Prior();
  int MoveBy(int distance);
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  // 1-based position among the visible records; 0 when there are none.
  int RecNo() const;
  void SetRecNo(int recNo);
  int RecordCount() const { return static_cast<int>(view_.size()); }
  bool IsEmpty() const { return view_.empty(); }
  TBookmark Bookmark() const;
  bool BookmarkValid(TBookmark bookmark) const;
  void GotoBookmark(TBookmark bookmark);

  // Moves to the first visible record whose fields (separated by ";") equal the values (a list
  // for several fields). Returns whether one was found; the position stays when none is.
  bool Locate(const QString& keyFields, const QVariant& values, TLocateOptions options = {});
  // The result fields of the first record matching, without moving; null when none matches.
  QVariant Lookup(const QString& keyFields, const QVariant& values, const QString& resultFields);

  // Filter expressions: comparisons (= <> < > <= >=) of field names with string ('...'),
  // number, True/False and NULL literals, joined by AND, OR, NOT and parentheses.
  QString Filter() const { return filter_; }
  void SetFilter(const QString& filter);
  bool Filtered() const { return filtered_; }
  void SetFiltered(bool filtered);
  TFilterOptions FilterOptions() const { return filterOptions_; }
  void SetFilterOptions(TFilterOptions options);

  // Master-detail: with DetailFields set, only the records whose detail fields equal the master's
  // MasterFields are visible, and a new record takes the master's values in them.
  TDataSource* MasterSource() const;
  void SetMasterSource(TDataSource* source);
  QString MasterFields() const { return masterFields_; }
  void SetMasterFields(const QString& fields);
  QString DetailFields() const { return detailFields_; }
  void SetDetailFields(const QString& fields);
  // The data sets whose master source shows this one.
  std::vector<TDataSet*> GetDetailDataSets() const;

  // While disabled, bound controls and details are not told of changes; the last enable resyncs.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disableCount_ > 0; }

  // Calculates the calculated fields of every record, and of the record being edited, again (the
  // values they are calculated from changed elsewhere) and shows them to the bound controls;
  // nothing while they are being calculated.
  void RecalculateFields();

  // Nested in-memory transactions: each start is a check point; a rollback undoes the changes
  // since its own start; a commit or rollback with none open does nothing.
  void StartTransaction();
  void Commit();
  void Rollback();
  int TransactionLevel() const { return static_cast<int>(checkpoints_.size()); }
  bool InTransaction() const { return !checkpoints_.empty(); }

  TDataSetNotifyEvent BeforeInsert, AfterInsert, OnNewRecord, AfterEdit, BeforePost, AfterPost,
      BeforeDelete, AfterDelete, BeforeScroll, AfterScroll, OnCalcFields;

  // Rows shown to a grid: the visible records and, while inserting, the new one at its place.
  int DisplayRowCount() const;
  // 0-based row of the current record among DisplayRowCount() rows; -1 when there is none.
  int DisplayRow() const;
  // Value of a field in a row of the display rows, without moving.
  QVariant FieldValueAt(int row, const TField* field) const;
  // The record of a display row; null for the record being inserted or a row out of range.
  TBookmark DisplayBookmark(int row) const;
  void DataEvent(TDataEvent event, TField* field = nullptr) {
    if (disableCount_ == 0 && !sources_.empty()) Notify(event, field);
  }

 protected:
  // Makes the fields (from FieldDefs when none were added). Subclasses prepare FieldDefs before
  // calling it and may load rows after it.
  virtual void InternalOpen();
  virtual void InternalClose() {}
  // Runs before the current record enters edit state; throwing refuses the edit.
  virtual void InternalEdit() {}
  // Runs after BeforePost, before the record is stored; fields read the new values and OldValue
  // the stored ones. Throwing keeps the record in edit or insert state with its values.
  virtual void ApplyPost(bool inserting) { (void)inserting; }
  // Runs after BeforeDelete, before the current record is removed; throwing keeps it.
  virtual void ApplyDelete() {}
  // Runs after an edit or insert was dropped.
  virtual void InternalCancel() {}
  // The master's current record changed. By default the visible records follow the detail
  // fields; subclasses may reload instead.
  virtual void MasterChanged();
  // A rollback put back the rows that a reload inside its transaction had replaced; they may
  // belong to another master record than the current one.
  virtual void ReloadUndone() {}

  virtual void DoBeforeInsert();
  virtual void DoAfterInsert();
  virtual void DoOnNewRecord();
  virtual void DoAfterEdit();
  virtual void DoBeforePost();
  virtual void DoAfterPost();
  virtual void DoBeforeDelete();
  virtual void DoAfterDelete();
  virtual void DoBeforeScroll();
  virtual void DoAfterScroll();
  virtual void DoOnCalcFields();

  // Bulk loading without events: empties the rows (inside an in-memory transaction, a rollback
  // puts them back), appends one record of values in data-field order (TField::DataIndex;
  // converted to the fields' types).
  // After loading, ResyncAfterLoad() shows the first record to bound controls.
  void ClearRows();
  // A row of null data values to fill for LoadRow, in an array that released records left when
  // there is one.
  std::vector<QVariant> NewRow();
  void LoadRow(std::vector<QVariant> values);
  // Appends `count` records whose values are rows 0 to count - 1 of the source. Each record keeps
  // its row in the source until it is edited or wholly needed (calculated fields, lookups), and
  // reads its values from there meanwhile, each converted when it is read; the source lives as
  // long as a record still needs it. So no value the source gives may turn null on its
  // conversion (as a blank text does for a field that does not hold text), and a value that may
  // fail its conversion must be loaded with `convertNow`, which takes every row now so that the
  // load is what fails.
  void LoadRows(const std::shared_ptr<const TRowSource>& source, int count,
                bool convertNow = false);
  // The values that released records' arrays, kept for the thread's next loads, have room for.
  static size_t KeptRowValues();
  void ResyncAfterLoad();
  // Puts fresh values into fields of the current record in place, without events: into the edit
  // buffer while editing or inserting, else into the stored record (its old values too).
  void RefreshRecord(const std::vector<std::pair<TField*, QVariant>>& values);
  // The same with a row of a source giving every data field's value: the record keeps the row
  // and converts each value when it is read, as a record of LoadRows does (the same conditions
  // hold for the source's values); while editing or inserting, the edit buffer takes the row so,
  // and the post keeps it.
  void RefreshRecord(const std::shared_ptr<const TRowSource>& source, int row);
  // Number of data fields, the length of a loaded row.
  int DataFieldCount() const { return dataSlots_; }
  // Where the current record, or the edit buffer while editing or inserting, keeps a data
  // field's value as it is, to be read without a copy until the record changes: the text its row
  // source keeps (see TRowSource::Text) while the value is still there (not set since), else the
  // value itself where the record holds it apart from a row source. Neither for other fields,
  // while a calculation is under way, or when the row source keeps no text of the value.
  struct TKept {
    const char* text = nullptr;
    const QVariant* value = nullptr;
  };
  TKept Kept(const TField* field) const;
  // The same of the value OldValue gives: the current record's, past the edit buffer; neither
  // while inserting.
  TKept KeptOld(const TField* field) const;

 private:
  struct Record;
  struct Change;
  class MasterLink;
  friend class TField;
  friend class TDataSource;

  const QVariant* ActiveValues() const;
  // A record's values, taken from its row source on first use.
  std::vector<QVariant>& Values(const Record& record) const;
  // The value of a field in a record, read from the record's row source while it keeps one.
  QVariant RecordValue(const Record& record, const TField* field) const;
  static QVariant SourceValue(const TRowSource& source, int row, const TField* field);
  // The row source and row a data field of the active record (the edit buffer while editing or
  // inserting) is read from while it keeps one and no calculation is under way; else null.
  std::pair<const TRowSource*, int> KeptRow(const TField* field) const;
  // KeptRow past the edit buffer: that of the current record.
  std::pair<const TRowSource*, int> KeptRecordRow() const;
  // Kept of a field of the current record that no row source keeps, past the edit buffer.
  TKept KeptApart(const TField* field) const;
  // The edit buffer, its data values taken from its row source first when it keeps one.
  std::vector<QVariant>& Buffer() const;
  // The edit buffer's data values are those of a row of a source, until each is set or read.
  void KeepInBuffer(const std::shared_ptr<const TRowSource>& source, int row);
  // A data field's value set in the edit buffer while the buffer keeps a row source for the
  // others; null when the buffer keeps none.
  const QVariant* TakenValue(const TField* field) const;
  void ClearBuffer();
  // Puts the edit buffer into a record being posted: its values, or the row it keeps.
  void StoreBuffer(Record& record);
  // A loaded row's values given the calculated slots and converted to the fields' types.
  void StoredForm(std::vector<QVariant>& values) const;
  QVariant GetFieldValue(const TField* field, const QVariant* values) const;
  bool FieldIsNull(const TField* field) const;
  QVariant FieldValue(const TField* field) const;
  QVariant OldFieldValue(const TField* field) const;
  // Takes the value into the field of the record being edited; value is left with the old one.
  // `stored`: the value is already as the field's coercion leaves it (see TField::Coerce).
  void SetFieldValue(TField* field, QVariant&& value, bool stored = false);
  // Tells the data sources of an event; DataEvent asks only when some listen.
  void Notify(TDataEvent event, TField* field);
  void CheckActive() const;
  void CreateFields();
  void IndexField(TField* field);
  void BeginNew(bool append);
  void MoveTo(int index, bool fireScroll);
  void RebuildView();
  bool Visible(const Record& record) const;
  void CalculateFields(std::vector<QVariant>& values);
  void RecalculateAll();
  int FindInView(const std::vector<TField*>& fields, const QVariantList& values,
                 TLocateOptions options) const;
  void SetState(TDataSetState state);
  void CheckDetailsBrowseMode();
  void Journal(Change change);
  // Journals a record's values before a modification, copied only while a transaction is open.
  void JournalModified(Record* record);
  void UndoChange(Change& change);
  // Position of the bookmarked record among the visible ones; -1 when it is not there.
  int ViewIndexOf(TBookmark bookmark) const;
  void MasterValuesInto(std::vector<QVariant>& values);
  std::vector<QVariant> MasterKey(bool& restricted) const;
  void RecalculateCurrent();
  [[noreturn]] void Fail(const QString& text) const;

  TFieldDefs fieldDefs_;
  std::vector<std::unique_ptr<TField>> fields_;
  std::vector<TField*> fieldList_;  // fields_ in their order
  // Case-folded name -> position of the first field of that name; kept by each field added, and
  // rebuilt only when fields made from the definitions move the others.
  QHash<QString, int> fieldIndex_;
  std::vector<TField*> slotFields_;  // data fields by slot
  int dataSlots_ = 0;
  int calcSlots_ = 0;
  bool fieldsMade_ = false;

  std::vector<std::unique_ptr<Record>> table_;
  std::vector<Record*> view_;
  int current_ = 0;
  bool bof_ = true;
  bool eof_ = true;

  TDataSetState state_ = dsInactive;
  bool modified_ = false;
  mutable std::vector<QVariant> buffer_;
  // Where the buffer's data values still are, until read (see Buffer), and the slots set since.
  mutable std::shared_ptr<const TRowSource> bufferSource_;
  int bufferRow_ = 0;
  std::vector<char> bufferTaken_;  // by slot: set since; bytes, read once per value written
  int insertAt_ = 0;
  const QVariant* calcTarget_ = nullptr;
  std::vector<QVariant>* calcValues_ = nullptr;

  std::vector<TDataSource*> sources_;
  int disableCount_ = 0;

  QString filter_;
  bool filtered_ = false;
  TFilterOptions filterOptions_;
  std::unique_ptr<TFilterExpression> filterExpression_;

  std::unique_ptr<MasterLink> masterLink_;
  QString masterFields_;
  QString detailFields_;
  bool restricted_ = false;          // the view follows the master's key
  std::vector<QVariant> masterKey_;  // the master's key values the view follows
  std::vector<int> detailSlots_;     // slots of the detail fields
  std::vector<TFieldType> detailTypes_;

  std::vector<Change> journal_;
  std::vector<size_t> checkpoints_;
};

// Kept and KeptRow are read once per parameter of every write: the edit buffer's case is inline.
inline std::pair<const TRowSource*, int> TDataSet::KeptRow(const TField* field) const {
  if (field->kind_ != fkData || calcTarget_) return {nullptr, 0};
  if (state_ != dsEdit && state_ != dsInsert) return KeptRecordRow();
  if (!bufferSource_ || bufferTaken_[field->slot_]) return {nullptr, 0};
  return {bufferSource_.get(), bufferRow_};
}

inline TDataSet::TKept TDataSet::Kept(const TField* field) const {
  if (const auto [source, row] = KeptRow(field); source) {
    TKept kept;
    kept.text = source->Text(row, field->slot_);
    return kept;
  }
  // Past KeptRow, an edit buffer holds all its values itself.
  if (field->kind_ == fkData && !calcTarget_ && (state_ == dsEdit || state_ == dsInsert))
    return {nullptr, &buffer_[field->slot_]};
  return KeptApart(field);
}

class TDataSource : public QObject {
 public:
  explicit TDataSource(QObject* owner = nullptr);
  ~TDataSource() override;

  QString Name() const { return objectName(); }
  void SetName(const QString& name) { setObjectName(name); }
  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* dataSet);
  // Bound controls put the data set into edit state when the user edits, while AutoEdit is set.
  bool AutoEdit = true;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // The data set's state; dsInactive without a data set or while disabled.
  TDataSetState State() const;
  // Puts the data set into edit state when AutoEdit allows and it is browsing.
  void Edit();

  std::function<void(TDataSource*)> OnStateChange;
  std::function<void(TDataSource*, TField*)> OnDataChange;
  std::function<void(TDataSource*)> OnUpdateData;

 private:
  friend class TDataSet;
  friend class TDataLink;
  void Notify(TDataEvent event, TField* field);

  TDataSet* dataSet_ = nullptr;
  bool enabled_ = true;
  TDataSetState lastState_ = dsInactive;
  std::vector<TDataLink*> links_;
};

// A listener on a data source. Bound controls and master-detail links derive from it.
class TDataLink {
 public:
  TDataLink() = default;
  virtual ~TDataLink();
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;

  TDataSource* DataSource() const { return source_; }
  void SetDataSource(TDataSource* source);
  TDataSet* DataSet() const { return source_ ? source_->DataSet() : nullptr; }
  bool Active() const { return active_; }
  bool Editing() const { return editing_; }
  bool ReadOnly = false;
  // Puts the data set into edit state when the source allows; returns whether it is editing.
  bool Edit();
  // The detail data set this link drives, when it is a master link.
  virtual TDataSet* DetailDataSet() const { return nullptr; }

 protected:
  virtual void ActiveChanged() {}
  virtual void EditingChanged() {}
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  virtual void DataSetScrolled() { DataSetChanged(); }
  virtual void LayoutChanged() { DataSetChanged(); }
  // A field changed (field set) or the whole record did (null).
  virtual void RecordChanged(TField* field) { (void)field; }
  virtual void UpdateData() {}

 private:
  friend class TDataSource;
  void Notify(TDataEvent event, TField* field);
  void SyncState();

  TDataSource* source_ = nullptr;
  bool active_ = false;
  bool editing_ = false;
};
