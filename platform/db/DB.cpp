// TDataSet: records held in memory, the visible view over them, editing, navigation, filters,
// master-detail and the journal of in-memory transactions.
#include "platform/db/DB.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/db/DBFilter.h"

namespace {

// The key a field is found by: its name case-folded.
QString fieldKey(const QString& name) {
  // Case folding makes names that differ only in letter case share one key, so AddField's
  // duplicate check, FindField and TFieldPlan all treat "Nombre" and "NOMBRE" as the same field.
  return name.toCaseFolded();
}

// The value arrays of released records, kept for this thread's next loads up to a bound, so that
// loading a row takes no array from the heap and releasing it gives none back (arrays of
// hundreds of bytes cost the heap dearly when tens of thousands come and go at once). Arrays are
// kept by their width, so a load takes back the arrays that rows of its own width gave, and data
// sets of other widths coming and going never pile up arrays that no load takes. An array comes
// back empty, whatever it held.
class RowArrays {
 public:
  // The array comes from the bucket for exactly this capacity, or is reserved fresh; either way it
  // is empty with room for at least capacity values. Example: Take(12) while the pool has 10
  // buckets finds none and reserves 12.
  static std::vector<QVariant> Take(size_t capacity) {
    if (pool_ && capacity < pool_->size() && !(*pool_)[capacity].empty()) {
      std::vector<std::vector<QVariant>>& arrays = (*pool_)[capacity];
      std::vector<QVariant> row = std::move(arrays.back());
      arrays.pop_back();
      // Give files each array under its own capacity, so this takes off exactly what Give added to
      // kept_.
      kept_ -= row.capacity();
      return row;
    }
    std::vector<QVariant> row;
    row.reserve(capacity);
    return row;
  }

  // Clearing first destroys the held values even when the array itself is not kept; an array that
  // is not kept keeps its storage and goes back to the heap with its owner.
  static void Give(std::vector<QVariant>& row) {
    row.clear();
    const size_t capacity = row.capacity();
    // Nothing is kept once this thread's cleanup has run, for arrays with no storage, or past the
    // bound. Example: kept_ at 2,097,100 and a capacity of 200 gives 2,097,300, over 2,097,152, so
    // the array is not kept.
    if (ended_ || capacity == 0 || kept_ + capacity > kMaximumKept) return;
    // The thread_local guard is built on the first keep, so its destructor frees this thread's
    // pool when the thread ends; taking its address makes the guard exist.
    static thread_local Cleanup cleanup;
    (void)&cleanup;
    // The pool is made only when a first array is kept, so threads that never release records
    // allocate nothing.
    if (!pool_) pool_ = new std::vector<std::vector<std::vector<QVariant>>>;
    // Growing to capacity + 1 makes the capacity a valid bucket index. Example: capacity 30 with
    // 10 buckets grows the pool to 31.
    if (pool_->size() <= capacity) pool_->resize(capacity + 1);
    kept_ += capacity;
    (*pool_)[capacity].push_back(std::move(row));
  }

  static size_t Kept() { return kept_; }

 private:
  // The bound counts values, the sum of kept capacities, not arrays.
  static constexpr size_t kMaximumKept = 2 * 1024 * 1024;  // values, 64 MB
  // Frees the thread's arrays when the thread ends; later ones go to the heap.
  struct Cleanup {
    // ended_ stays set afterwards, so a Give that runs later, while other thread-local objects of
    // this thread are destroyed, leaves its array to the heap instead of making a pool that
    // nothing would free.
    ~Cleanup() {
      delete pool_;
      pool_ = nullptr;
      kept_ = 0;
      ended_ = true;
    }
  };
  // The kept arrays by their capacity.
  static thread_local std::vector<std::vector<std::vector<QVariant>>>* pool_;
  static thread_local size_t kept_;
  static thread_local bool ended_;
};

// Each thread starts with no pool, nothing kept and its cleanup not yet run.
thread_local std::vector<std::vector<std::vector<QVariant>>>* RowArrays::pool_ = nullptr;
thread_local size_t RowArrays::kept_ = 0;
thread_local bool RowArrays::ended_ = false;

}  // namespace

// A loaded record may hold only its row source and row; Values fills values from the source on
// first full read and then drops the source, so either source or values holds the record's data.
struct TDataSet::Record {
  // Data slots, then calculated slots; read through TDataSet::Values, which takes them from the
  // row source first when the record still has one.
  mutable std::vector<QVariant> values;
  mutable std::shared_ptr<const TRowSource> source;  // where the values still are, until read
  int row = 0;                                       // the record's row in the source
  // A process-wide atomic counter gives each record a serial larger than any before it, across
  // data sets and threads; ViewIndexOf matches bookmarks by this serial.
  quint64 serial = NextSerial();                     // what its bookmark holds

  Record() = default;
  // The view and the journal refer to records by raw pointer while table_ or a Change owns them,
  // so records are neither copied nor assigned.
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
  // The record's value array goes to this thread's pool for the next load or new record.
  ~Record() { RowArrays::Give(values); }

  // The counter starts at 0 and is incremented before use, so the first serial is 1.
  static quint64 NextSerial() {
    static std::atomic<quint64> last{0};
    return ++last;
  }
};

// One committed change, kept while a transaction is open so a rollback can undo it.
struct TDataSet::Change {
  // Inserted and Modified point at a record still in table_; Deleted also owns it through removed;
  // Reloaded owns the whole replaced table.
  enum Kind { Inserted, Modified, Deleted, Reloaded } kind;
  Record* record = nullptr;
  std::unique_ptr<Record> removed{};             // a deleted record, kept for its undo
  // A position in table_, not in the view, since the undo puts the record back into the table and
  // RebuildView recomputes the view.
  size_t position = 0;                           // where a deleted record stood in the table
  std::vector<QVariant> before{};                // values before a modification
  std::vector<std::unique_ptr<Record>> table{};  // the records that a reload replaced
};

// Follows the master data source for a detail data set.
class TDataSet::MasterLink : public TDataLink {
 public:
  // Each detail data set owns one link, made by SetMasterSource.
  explicit MasterLink(TDataSet* detail) : detail_(detail) {}
  TDataSet* DetailDataSet() const override { return detail_; }

 protected:
  // MasterChanged compares master keys itself, so a notice that changes nothing leaves the detail
  // where it is.
  void ActiveChanged() override { detail_->MasterChanged(); }
  // A null field stands for a change of the whole master record; a single field matters only when
  // it is one of masterFields_, since only those form the detail's key.
  void RecordChanged(TField* field) override {
    if (!field) {
      detail_->MasterChanged();
      return;
    }
    for (const TField* master : field->DataSet()->GetFieldList(detail_->masterFields_))
      if (master == field) detail_->MasterChanged();
  }

 private:
  TDataSet* detail_;
};

namespace {

// Runs a handler from a copy, so a handler may replace itself while it runs.
void Fire(const TDataSetNotifyEvent& handler, TDataSet* dataSet) {
  // The handler is copied before the call, so the one running survives even if it assigns the
  // event anew.
  if (!handler) return;
  const TDataSetNotifyEvent call = handler;
  call(dataSet);
}

QVariantList ValueList(const QVariant& values, size_t count) {
  // A scalar for a single key field becomes a one-item list; otherwise the value is taken as a
  // list. Example: Locate("ID", 5) searches {5}; Locate("A;B", QVariantList{1, 2}) searches {1,
  // 2}.
  if (count == 1 && values.typeId() != QMetaType::QVariantList) return {values};
  return values.toList();
}

}  // namespace

TDataSet::TDataSet(QObject* owner) : QObject(owner) {}

// The loop runs over a copy of sources_, since detaching a source may change that list while the
// loop runs.
TDataSet::~TDataSet() {
  for (TDataSource* source : std::vector<TDataSource*>(sources_)) source->SetDataSet(nullptr);
}

// The data set's name, when it has one, prefixes the message, so an error tells which data set
// raised it.
void TDataSet::Fail(const QString& text) const {
  throw EDatabaseError(Name().isEmpty() ? text : Name() + QStringLiteral(": ") + text);
}

void TDataSet::CheckActive() const {
  if (!Active())
    Fail(QStringLiteral("No se puede realizar esta operación en un conjunto de datos cerrado."));
}

// ---- fields

TField* TDataSet::AddField(const QString& name, TFieldType type, int size, TFieldKind kind) {
  // Fields fix the slot layout of the loaded records, so they can be added only while the data set
  // is closed.
  if (Active()) Fail(QStringLiteral("No se pueden agregar campos a un conjunto de datos abierto."));
  // operator[] adds an entry for a name it lacks, so an unchanged index size after it means the
  // name was already there. Example: index holding "id", AddField("ID") leaves the size at 1 and
  // fails.
  const qsizetype nombres = fieldIndex_.size();
  int& indexado = fieldIndex_[fieldKey(name)];  // one look-up: a new name grows the index
  if (fieldIndex_.size() == nombres) Fail(QStringLiteral("El campo '%1' ya existe.").arg(name));
  fields_.push_back(std::make_unique<TField>(this, name, type, size, kind));
  TField* field = fields_.back().get();
  field->index_ = static_cast<int>(fieldList_.size());
  fieldList_.push_back(field);
  // The reference taken above is filled in only after the field exists, so the index never names a
  // position past fieldList_.
  indexado = field->index_;
  // The slots are worked out again by the next CreateFields, which Open and the loaders call.
  fieldsMade_ = false;
  return field;
}

// A plan applied to an empty data set with no repeated names copies the plan's prebuilt index
// instead of hashing each name again; otherwise each item goes through AddField, which also raises
// the duplicate error for a repeated name.
void TDataSet::AddFields(const TFieldPlan& plan) {
  if (!fieldList_.empty() || plan.repeated_) {
    for (const TFieldPlan::Item& i : plan.items_) AddField(i.name, i.type, i.size, i.kind);
    return;
  }
  // The fast path bypasses AddField, so it makes AddField's check on an open data set itself.
  if (Active()) Fail(QStringLiteral("No se pueden agregar campos a un conjunto de datos abierto."));
  fields_.reserve(fields_.size() + plan.items_.size());
  fieldList_.reserve(plan.items_.size());
  for (const TFieldPlan::Item& i : plan.items_) {
    fields_.push_back(std::make_unique<TField>(this, i.name, i.type, i.size, i.kind));
    fields_.back()->index_ = static_cast<int>(fieldList_.size());
    fieldList_.push_back(fields_.back().get());
  }
  // The plan's positions equal the field positions because fieldList_ was empty and items are
  // added in plan order.
  fieldIndex_ = plan.index_;
  fieldsMade_ = false;
}

// Only the first position of a name is indexed; a repeat marks the plan so AddFields takes the
// path that reports it.
void TFieldPlan::Add(const QString& name, TFieldType type, int size, TFieldKind kind) {
  const int position = static_cast<int>(items_.size());
  items_.push_back({name, type, size, kind});
  const QString key = fieldKey(name);
  if (index_.contains(key))
    repeated_ = true;
  else
    index_.insert(key, position);
}

// The first field with a given key keeps its place in the index; a later field of the same name is
// reachable only by position.
void TDataSet::IndexField(TField* field) {
  const QString key = fieldKey(field->FieldName());
  if (!fieldIndex_.contains(key)) fieldIndex_.insert(key, field->index_);
}

TField* TDataSet::AddLookupField(const QString& name, TFieldType type, int size,
                                 TDataSet* lookupDataSet, const QString& keyFields,
                                 const QString& lookupKeyFields, const QString& lookupResultField) {
  // A lookup field gets no slot in CreateFields; GetFieldValue computes its value from its key
  // fields every time it is read.
  TField* field = AddField(name, type, size, fkLookup);
  field->LookupDataSet = lookupDataSet;
  field->KeyFields = keyFields;
  field->LookupKeyFields = lookupKeyFields;
  field->LookupResultField = lookupResultField;
  return field;
}

// Returns null for an unknown name, where FieldByName raises an EDatabaseError.
TField* TDataSet::FindField(const QString& name) const {
  const auto it = fieldIndex_.constFind(fieldKey(name));
  return it == fieldIndex_.constEnd() ? nullptr : fieldList_[*it];
}

TField* TDataSet::FieldByName(const QString& name) const {
  TField* field = FindField(name);
  if (!field) Fail(QStringLiteral("No se encontró el campo '%1'.").arg(name));
  return field;
}

// Names are separated by ';', trimmed, and empty parts are skipped, so "ID; Nombre;" gives two
// fields; the first unknown name raises through FieldByName.
std::vector<TField*> TDataSet::GetFieldList(const QString& names) const {
  std::vector<TField*> result;
  for (const QString& name : names.split(u';', Qt::SkipEmptyParts))
    result.push_back(FieldByName(name.trimmed()));
  return result;
}

// With no data field declared, data fields are made from fieldDefs_ and placed ahead of the
// declared calculated and lookup fields; with declared data fields and no defs, the defs are built
// from those fields. Either way slots are then numbered: data fields first in list order,
// calculated fields after them. Example: fields Calc, A, B with A and B data gives A slot 0, B
// slot 1, Calc slot 2.
void TDataSet::CreateFields() {
  if (fieldsMade_) return;
  const bool hasData = std::any_of(fieldList_.begin(), fieldList_.end(),
                                   [](const TField* f) { return f->FieldKind() == fkData; });
  if (!hasData) {
    std::vector<std::unique_ptr<TField>> made;
    for (int i = 0; i < fieldDefs_.Count(); ++i) {
      const TFieldDef& def = fieldDefs_[i];
      made.push_back(std::make_unique<TField>(this, def.Name, def.DataType, def.Size, fkData));
    }
    for (auto& field : fields_) made.push_back(std::move(field));
    fields_ = std::move(made);
    // The made fields come first: every position moves, and the index with them.
    fieldList_.clear();
    // The index holds positions, which all moved, so it is rebuilt from scratch; where a made
    // field and a declared one share a name, the made field, listed first, is the one found.
    fieldIndex_.clear();
    for (auto& field : fields_) {
      field->index_ = static_cast<int>(fieldList_.size());
      fieldList_.push_back(field.get());
      IndexField(field.get());
    }
  } else if (fieldDefs_.Count() == 0) {
    for (const TField* field : fieldList_)
      if (field->FieldKind() == fkData)
        fieldDefs_.Add(field->FieldName(), field->DataType(), field->Size());
  }
  // Slots are renumbered on every call, so records loaded under an older layout do not match the
  // new one.
  slotFields_.clear();
  dataSlots_ = calcSlots_ = 0;
  for (TField* field : fieldList_)
    if (field->FieldKind() == fkData) {
      field->slot_ = dataSlots_++;
      slotFields_.push_back(field);
    }
  for (TField* field : fieldList_)
    if (field->FieldKind() == fkCalculated) field->slot_ = dataSlots_ + calcSlots_++;
  fieldsMade_ = true;
}

// During a calculation the array being calculated wins, then the edit or insert buffer, then the
// current record; an empty view with no edit gives null, which GetFieldValue reads as a null
// value.
const QVariant* TDataSet::ActiveValues() const {
  if (calcTarget_) return calcTarget_;
  if (state_ == dsEdit || state_ == dsInsert) return Buffer().data();
  if (view_.empty()) return nullptr;
  return Values(*view_[current_]).data();
}

// A lookup reads its key fields from the same array, so in an edit it looks up with the edited
// keys; any null key gives null. One key is passed as a scalar and several as a list, matching
// what Lookup's ValueList expects.
QVariant TDataSet::GetFieldValue(const TField* field, const QVariant* values) const {
  if (!values) return QVariant();
  if (field->FieldKind() != fkLookup) return field->slot_ < 0 ? QVariant() : values[field->slot_];
  if (!field->LookupDataSet || !field->LookupDataSet->Active()) return QVariant();
  QVariantList keys;
  for (const TField* key : GetFieldList(field->KeyFields)) {
    keys.push_back(GetFieldValue(key, values));
    if (keys.back().isNull()) return QVariant();
  }
  const QVariant key = keys.size() == 1 ? keys.front() : QVariant(keys);
  return field->LookupDataSet->Lookup(field->LookupKeyFields, key, field->LookupResultField);
}

// The row source is null once the record's values have been taken from it.
std::pair<const TRowSource*, int> TDataSet::KeptRecordRow() const {
  if (view_.empty()) return {nullptr, 0};
  const Record* record = view_[current_];
  return {record->source.get(), record->row};
}

// An empty result sends the caller the general way; a value is given directly only for a data
// field of a browsed record that already holds all its values.
TDataSet::TKept TDataSet::KeptApart(const TField* field) const {
  if (field->kind_ != fkData || calcTarget_ || state_ == dsEdit || state_ == dsInsert) return {};
  // Past KeptRow, a record without a row source holds all its values itself.
  if (view_.empty() || view_[current_]->source) return {};
  return {nullptr, &Values(*view_[current_])[field->slot_]};
}

// For a record still tied to its row source the source's text for the slot is given, without
// converting the value to the field's type.
TDataSet::TKept TDataSet::KeptOld(const TField* field) const {
  if (field->kind_ != fkData || calcTarget_ || state_ == dsInsert || view_.empty()) return {};
  const Record& record = *view_[current_];
  if (!record.source) return {nullptr, &record.values[field->slot_]};
  TKept kept;
  kept.text = record.source->Text(record.row, field->slot_);
  return kept;
}

// Only while the edit buffer still defers to its row source; FieldIsNull and FieldValue ask
// KeptRow first and come here only when it gives no source.
const QVariant* TDataSet::TakenValue(const TField* field) const {
  if (!bufferSource_ || field->kind_ != fkData || calcTarget_ ||
      (state_ != dsEdit && state_ != dsInsert))
    return nullptr;
  return &buffer_[field->slot_];
}

// The same order as FieldValue, so a null test never takes the values out of a row source.
bool TDataSet::FieldIsNull(const TField* field) const {
  if (const auto [source, row] = KeptRow(field); source) return source->IsNull(row, field->slot_);
  if (const QVariant* taken = TakenValue(field)) return taken->isNull();
  return GetFieldValue(field, ActiveValues()).isNull();
}

QVariant TDataSet::FieldValue(const TField* field) const {
  if (const auto [source, row] = KeptRow(field); source) return SourceValue(*source, row, field);
  if (const QVariant* taken = TakenValue(field)) return *taken;
  return GetFieldValue(field, ActiveValues());
}

// Values read from a row source are coerced to the field's type, so a value read straight from the
// source equals the one Values or Buffer would store.
QVariant TDataSet::SourceValue(const TRowSource& source, int row, const TField* field) {
  QVariant value = source.Value(row, field->slot_);
  field->CoerceInPlace(value);
  return value;
}

// A data field of a record still tied to its source is read from the source without filling the
// record; any other case fills the record through Values.
QVariant TDataSet::RecordValue(const Record& record, const TField* field) const {
  if (!record.source || field->kind_ != fkData) return GetFieldValue(field, Values(record).data());
  return SourceValue(*record.source, record.row, field);
}

// Fills the deferred buffer once: every data slot not assigned by SetFieldValue is read from the
// row source, then the source is dropped and later calls return the buffer as is.
std::vector<QVariant>& TDataSet::Buffer() const {
  if (bufferSource_) {
    for (const TField* field : slotFields_)
      if (!bufferTaken_[field->slot_])
        buffer_[field->slot_] = SourceValue(*bufferSource_, bufferRow_, field);
    bufferSource_.reset();
  }
  return buffer_;
}

// buffer_ must already have a slot for each data field; all taken marks start at 0, so every slot
// reads from this row until assigned.
void TDataSet::KeepInBuffer(const std::shared_ptr<const TRowSource>& source, int row) {
  bufferSource_ = source;
  bufferRow_ = row;
  bufferTaken_.assign(size_t(dataSlots_), 0);
}

void TDataSet::ClearBuffer() {
  buffer_.clear();
  bufferSource_.reset();
}

// An inserted record has no old values, so they are all null.
QVariant TDataSet::OldFieldValue(const TField* field) const {
  if (state_ == dsInsert || view_.empty()) return QVariant();
  return RecordValue(*view_[current_], field);
}

// stored tells that value is already in the field's stored form, so coercion is skipped.
// Calculated fields take values only inside a calculation, into the array being calculated.
void TDataSet::SetFieldValue(TField* field, QVariant&& value, bool stored) {
  if (field->FieldKind() == fkLookup)
    Fail(QStringLiteral("No se puede modificar el campo '%1'.").arg(field->FieldName()));
  if (field->FieldKind() == fkCalculated) {
    if (state_ != dsCalcFields || !calcValues_)
      Fail(QStringLiteral("El campo calculado '%1' solo se asigna al calcular.")
               .arg(field->FieldName()));
    if (!stored) field->CoerceInPlace(value);
    (*calcValues_)[field->slot_].swap(value);
    return;
  }
  if (state_ != dsEdit && state_ != dsInsert)
    Fail(QStringLiteral("El conjunto de datos no está en modo de edición o inserción."));
  if (field->ReadOnly)
    Fail(QStringLiteral("No se puede modificar el campo '%1'.").arg(field->FieldName()));
  // The buffer's other values stay in its row source, unless calculated fields read them.
  if (!stored) field->CoerceInPlace(value);
  (calcSlots_ > 0 ? Buffer() : buffer_)[field->slot_].swap(value);
  // The mark keeps Buffer from overwriting the assigned value with the source's.
  if (bufferSource_) bufferTaken_[field->slot_] = 1;
  modified_ = true;
  // Calculated fields follow every field change during an edit.
  if (calcSlots_ > 0) CalculateFields(buffer_);
  // Copied like Fire, so a handler that reassigns OnChange survives its own call.
  if (field->OnChange) {
    const TFieldNotifyEvent call = field->OnChange;
    call(field);
  }
  DataEvent(deFieldChange, field);
}

// ---- opening and closing

void TDataSet::InternalOpen() {
  CreateFields();
}

// Fields, then the filter (a bad expression raises here), then the view, then calculated fields;
// state_ is set only after all succeed, so a failure leaves the data set closed with no rows.
void TDataSet::Open() {
  if (Active()) return;
  try {
    InternalOpen();
    CreateFields();
    if (filtered_ && !filter_.trimmed().isEmpty())
      filterExpression_ = std::make_unique<TFilterExpression>(filter_, *this);
    RebuildView();
    RecalculateAll();
  } catch (...) {
    view_.clear();
    table_.clear();
    throw;
  }
  state_ = dsBrowse;
  current_ = 0;
  bof_ = true;
  eof_ = view_.empty();
  DataEvent(deUpdateState);
  DataEvent(deDataSetChange);
}

// Closing drops the journal and checkpoints, so an open transaction does not outlive the data.
void TDataSet::Close() {
  if (!Active()) return;
  ClearBuffer();
  modified_ = false;
  InternalClose();
  journal_.clear();
  checkpoints_.clear();
  view_.clear();
  table_.clear();
  current_ = 0;
  bof_ = eof_ = true;
  SetState(dsInactive);
}

// Controls hear of a state change only when the state really changes.
void TDataSet::SetState(TDataSetState state) {
  if (state_ == state) return;
  state_ = state;
  DataEvent(deUpdateState);
}

// ---- editing

void TDataSet::Append() {
  BeginNew(true);
}

void TDataSet::Insert() {
  BeginNew(false);
}

// CheckBrowseMode settles a pending edit first, posting it if modified and cancelling it
// otherwise.
void TDataSet::BeginNew(bool append) {
  CheckActive();
  CheckBrowseMode();
  DoBeforeInsert();
  DoBeforeScroll();
  ClearBuffer();
  // A new record's values go into an array that a record gave back, when there is one.
  const size_t count = size_t(dataSlots_ + calcSlots_);
  // The buffer keeps its own storage when it is large enough; otherwise it takes a pooled array of
  // the record width.
  if (buffer_.capacity() < count) buffer_ = RowArrays::Take(count);
  buffer_.resize(count);
  // Append, or any insert into an empty view, goes to the end; an insert goes before the current
  // record. Example: five records with current index 2 insert at 2; Append at 5.
  insertAt_ = append || view_.empty() ? static_cast<int>(view_.size()) : current_;
  // A detail's key fields start with the master's key, so the new record belongs to the current
  // master.
  MasterValuesInto(buffer_);
  SetState(dsInsert);
  // A failing OnNewRecord returns to browse with no new record and tells the controls.
  try {
    DoOnNewRecord();
  } catch (...) {
    ClearBuffer();
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    throw;
  }
  // Values set by OnNewRecord do not count as a change, so a new record left untouched is
  // cancelled, not posted, by CheckBrowseMode.
  modified_ = false;
  CalculateFields(buffer_);
  bof_ = eof_ = false;
  DataEvent(deDataSetChange);
  DoAfterInsert();
  DoAfterScroll();
}

// Editing an empty view starts an insert instead.
void TDataSet::Edit() {
  CheckActive();
  if (state_ == dsEdit || state_ == dsInsert) return;
  if (view_.empty()) {
    Insert();
    return;
  }
  InternalEdit();
  ClearBuffer();
  const Record& record = *view_[current_];
  // Without calculated fields the buffer defers to the record's row source; calculated fields need
  // all values, so the record's values are copied instead.
  if (record.source && calcSlots_ == 0) {  // the buffer reads the kept row as the record does
    buffer_.resize(size_t(dataSlots_));
    KeepInBuffer(record.source, record.row);
  } else {
    buffer_ = Values(record);
  }
  modified_ = false;
  SetState(dsEdit);
  DataEvent(deRecordChange);
  DoAfterEdit();
}

// deUpdateRecord lets controls write what they hold into the fields before a post or cancel.
void TDataSet::UpdateRecord() {
  if (state_ != dsEdit && state_ != dsInsert)
    Fail(QStringLiteral("El conjunto de datos no está en modo de edición o inserción."));
  DataEvent(deUpdateRecord);
}

void TDataSet::Post() {
  UpdateRecord();
  DoBeforePost();
  if (state_ != dsEdit && state_ != dsInsert) return;  // the handler ended the edit itself
  const bool inserting = state_ == dsInsert;
  // Any failure here propagates before the record is stored, leaving the buffer and the edit state
  // as they were.
  ApplyPost(inserting);
  Record* record;
  if (inserting) {
    auto made = std::make_unique<Record>();
    record = made.get();
    StoreBuffer(*record);
    // The new record goes into table_ before the record the view shows at insertAt_, or at the
    // end, so table order follows view order.
    auto at = table_.end();
    insertAt_ = std::min(insertAt_, static_cast<int>(view_.size()));
    if (insertAt_ < static_cast<int>(view_.size())) {
      const Record* before = view_[insertAt_];
      at = std::find_if(table_.begin(), table_.end(),
                        [before](const auto& r) { return r.get() == before; });
    }
    table_.insert(at, std::move(made));
    view_.insert(view_.begin() + insertAt_, record);
    current_ = insertAt_;
    // Outside a transaction Journal drops the change.
    Journal({.kind = Change::Inserted, .record = record});
  } else {
    record = view_[current_];
    // Journaled before storing, so the undo gets the values as they were.
    JournalModified(record);
    StoreBuffer(*record);
  }
  ClearBuffer();
  modified_ = false;
  bof_ = eof_ = false;
  // A posted record that the filter or master key no longer admits stays in the table but leaves
  // the view. Example: view of 3, current 2 removed, current clamps to 1.
  if ((restricted_ || (filtered_ && filterExpression_)) && !Visible(*record)) {
    view_.erase(view_.begin() + current_);  // a record the filter no longer takes leaves the view
    current_ = std::clamp(current_, 0, std::max(0, static_cast<int>(view_.size()) - 1));
    bof_ = eof_ = view_.empty();
  }
  SetState(dsBrowse);
  // The record's values are filled to calculate its fields.
  if (calcSlots_ > 0) CalculateFields(Values(*record));
  DataEvent(deDataSetChange);
  DoAfterPost();
}

// When any slot was assigned, the buffer is filled and stored as values; when none was, the record
// just points at the buffer's source row.
void TDataSet::StoreBuffer(Record& record) {
  if (bufferSource_ && std::find(bufferTaken_.begin(), bufferTaken_.end(), 1) != bufferTaken_.end())
    Buffer();  // a changed value goes with the others
  if (!bufferSource_) {
    record.source.reset();
    record.values = std::move(buffer_);
    return;
  }
  // The record will read from the source, so its own array goes back to the pool.
  RowArrays::Give(record.values);
  record.source = std::move(bufferSource_);
  record.row = bufferRow_;
}

// InternalCancel runs after the state is already back to browse.
void TDataSet::Cancel() {
  if (state_ != dsEdit && state_ != dsInsert) return;
  ClearBuffer();
  modified_ = false;
  bof_ = eof_ = view_.empty();
  SetState(dsBrowse);
  InternalCancel();
  DataEvent(deDataSetChange);
}

// Deleting during an insert just drops the new record.
void TDataSet::Delete() {
  CheckActive();
  if (state_ == dsInsert) {
    Cancel();
    return;
  }
  if (view_.empty())
    Fail(QStringLiteral("No se puede realizar esta operación en un conjunto de datos vacío."));
  // Details settle their own pending edits before their master record goes.
  CheckDetailsBrowseMode();
  DoBeforeDelete();
  DoBeforeScroll();
  // BeforeDelete or BeforeScroll handlers may have emptied the view.
  if (view_.empty()) return;
  ApplyDelete();
  ClearBuffer();
  modified_ = false;
  Record* record = view_[current_];
  view_.erase(view_.begin() + current_);
  const auto at = std::find_if(table_.begin(), table_.end(),
                               [record](const auto& r) { return r.get() == record; });
  // The removed record moves into the change with its table position; outside a transaction
  // Journal drops the change and the record is destroyed.
  Change change{.kind = Change::Deleted,
                .record = record,
                .removed = std::move(*at),
                .position = static_cast<size_t>(at - table_.begin())};
  table_.erase(at);
  Journal(std::move(change));
  // Deleting the last record moves to the new last one. Example: 4 records at index 3, delete
  // leaves 3 records at index 2.
  if (current_ >= static_cast<int>(view_.size()))
    current_ = std::max(0, static_cast<int>(view_.size()) - 1);
  bof_ = eof_ = view_.empty();
  SetState(dsBrowse);
  RecalculateCurrent();
  DataEvent(deDataSetChange);
  DoAfterDelete();
  DoAfterScroll();
}

// Modified posts, unmodified cancels, so leaving browse mode never drops a change silently unless
// Post itself fails.
void TDataSet::CheckBrowseMode() {
  CheckActive();
  CheckDetailsBrowseMode();
  if (state_ != dsEdit && state_ != dsInsert) return;
  UpdateRecord();
  if (modified_)
    Post();
  else
    Cancel();
}

// The details' pending records belong to the current record, so they are settled before it
// changes; a refusal leaves this data set where it is.
void TDataSet::CheckDetailsBrowseMode() {
  for (TDataSet* detail : GetDetailDataSets())
    if (detail->Active()) detail->CheckBrowseMode();
}

// ---- navigation

void TDataSet::MoveTo(int index, bool fireScroll) {
  if (fireScroll) DoBeforeScroll();
  current_ = std::clamp(index, 0, std::max(0, static_cast<int>(view_.size()) - 1));
  RecalculateCurrent();
  DataEvent(deDataSetScroll);
  if (fireScroll) DoAfterScroll();
}

void TDataSet::First() {
  CheckBrowseMode();
  DoBeforeScroll();
  current_ = 0;
  bof_ = true;
  eof_ = view_.empty();
  MoveTo(0, false);
  DoAfterScroll();
}

// bof_ is set only for an empty view, where both ends meet.
void TDataSet::Last() {
  CheckBrowseMode();
  DoBeforeScroll();
  eof_ = true;
  bof_ = view_.empty();
  MoveTo(static_cast<int>(view_.size()) - 1, false);
  DoAfterScroll();
}

void TDataSet::Next() {
  MoveBy(1);
}

void TDataSet::Prior() {
  MoveBy(-1);
}

// Returns the distance actually moved. Example: 5 records at index 3, MoveBy(4) targets 7, past 4,
// so eof_ is set, current becomes 4 and 1 is returned.
int TDataSet::MoveBy(int distance) {
  CheckBrowseMode();
  if (distance == 0) return 0;
  DoBeforeScroll();
  const int last = static_cast<int>(view_.size()) - 1;
  const int target = current_ + distance;
  const int from = current_;
  if (distance > 0) {
    eof_ = target > last;
    bof_ = view_.empty();
  } else {
    bof_ = target < 0;
    eof_ = view_.empty();
  }
  MoveTo(target, false);
  DoAfterScroll();
  return current_ - from;
}

// 1-based; 0 for an empty view.
int TDataSet::RecNo() const {
  return view_.empty() ? 0 : current_ + 1;
}

// A number out of range, or the current one, changes nothing.
void TDataSet::SetRecNo(int recNo) {
  CheckActive();
  if (recNo >= 1 && recNo <= RecordCount() && recNo != RecNo()) MoveBy(recNo - RecNo());
}

// An empty view gives the default bookmark.
TBookmark TDataSet::Bookmark() const {
  return view_.empty() ? TBookmark() : TBookmark(view_[current_]->serial);
}

// A linear search by serial; a record hidden by the filter or master key is not found.
int TDataSet::ViewIndexOf(TBookmark bookmark) const {
  if (!bookmark) return -1;
  const auto at = std::find_if(view_.begin(), view_.end(),
                               [&](const Record* r) { return r->serial == bookmark.serial_; });
  return at == view_.end() ? -1 : static_cast<int>(at - view_.begin());
}

bool TDataSet::BookmarkValid(TBookmark bookmark) const {
  return ViewIndexOf(bookmark) >= 0;
}

void TDataSet::GotoBookmark(TBookmark bookmark) {
  CheckBrowseMode();
  const int index = ViewIndexOf(bookmark);
  if (index < 0) Fail(QStringLiteral("No se encontró el registro."));
  bof_ = eof_ = false;
  MoveTo(index, true);
}

// Keys are converted to each field's type first; a key that does not convert means no match
// instead of an error. With loPartialKey a non-null key on a text field matches a prefix, "Ma"
// matching "Maria"; otherwise values must compare equal and be null alike, so a null key matches
// only a null value.
int TDataSet::FindInView(const std::vector<TField*>& fields, const QVariantList& values,
                         TLocateOptions options) const {
  if (values.size() != static_cast<qsizetype>(fields.size())) return -1;
  std::vector<QVariant> keys;
  try {
    for (size_t i = 0; i < fields.size(); ++i)
      keys.push_back(ConvertFieldValue(values[i], fields[i]->DataType()));
  } catch (const EConvertError&) {
    return -1;
  }
  const bool caseInsensitive = options.testFlag(loCaseInsensitive);
  const Qt::CaseSensitivity sensitivity = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
  for (size_t row = 0; row < view_.size(); ++row) {
    bool match = true;
    for (size_t i = 0; match && i < fields.size(); ++i) {
      const QVariant value = RecordValue(*view_[row], fields[i]);
      if (options.testFlag(loPartialKey) && IsTextType(fields[i]->DataType()) && !keys[i].isNull())
        match = !value.isNull() && value.toString().startsWith(keys[i].toString(), sensitivity);
      else
        match = CompareFieldValues(value, keys[i], fields[i]->DataType(), caseInsensitive) == 0 &&
                value.isNull() == keys[i].isNull();
    }
    if (match) return static_cast<int>(row);
  }
  return -1;
}

// A pending edit is settled before searching, since the search moves the current record.
bool TDataSet::Locate(const QString& keyFields, const QVariant& values, TLocateOptions options) {
  CheckBrowseMode();
  const std::vector<TField*> fields = GetFieldList(keyFields);
  const int row = FindInView(fields, ValueList(values, fields.size()), options);
  if (row < 0) return false;
  bof_ = eof_ = false;
  MoveTo(row, true);
  return true;
}

// Searches the view without settling edits or moving the current record; an inactive data set or
// no match gives null, one result field a value, several a list.
QVariant TDataSet::Lookup(const QString& keyFields, const QVariant& values,
                          const QString& resultFields) {
  if (!Active()) return QVariant();
  const std::vector<TField*> fields = GetFieldList(keyFields);
  const int row = FindInView(fields, ValueList(values, fields.size()), {});
  if (row < 0) return QVariant();
  const std::vector<TField*> results = GetFieldList(resultFields);
  if (results.size() == 1) return RecordValue(*view_[row], results.front());
  QVariantList list;
  for (const TField* field : results) list.push_back(RecordValue(*view_[row], field));
  return list;
}

// ---- the view: filter and master restriction

bool TDataSet::Visible(const Record& record) const {
  if (restricted_) {
    for (size_t i = 0; i < masterKey_.size(); ++i)
      if (masterKey_[i].isNull() ||
          CompareFieldValues(RecordValue(record, slotFields_[detailSlots_[i]]), masterKey_[i],
                             detailTypes_[i], false) != 0)
        return false;
  }
  if (!filtered_ || !filterExpression_) return true;
  return filterExpression_->Matches([&](const TField* f) { return RecordValue(record, f); },
                                    filterOptions_.testFlag(foCaseInsensitive));
}

// Restricted only with an active master link and detail fields named.
std::vector<QVariant> TDataSet::MasterKey(bool& restricted) const {
  restricted = masterLink_ && masterLink_->Active() && !detailFields_.isEmpty();
  std::vector<QVariant> key;
  if (!restricted) return key;
  for (const TField* field : masterLink_->DataSet()->GetFieldList(masterFields_))
    key.push_back(field->AsVariant());
  return key;
}

// The current record stays current if it is still visible; otherwise the view starts at its first
// record.
void TDataSet::RebuildView() {
  const Record* keep = view_.empty() ? nullptr : view_[current_];
  masterKey_ = MasterKey(restricted_);
  detailSlots_.clear();
  detailTypes_.clear();
  if (restricted_) {
    const std::vector<TField*> details = GetFieldList(detailFields_);
    // A count mismatch raises, so MasterKey and detail slots always pair up one to one.
    if (details.size() != masterKey_.size())
      Fail(QStringLiteral("Los campos de detalle no corresponden a los campos del maestro."));
    for (size_t i = 0; i < details.size(); ++i) {
      detailSlots_.push_back(details[i]->slot_);
      detailTypes_.push_back(details[i]->DataType());
      // The master key is converted to the detail fields' types once here, so Visible compares
      // like with like.
      masterKey_[i] = ConvertFieldValue(masterKey_[i], details[i]->DataType());
    }
  }
  view_.clear();
  view_.reserve(table_.size());
  // Without filter or restriction every record is taken without testing.
  const bool everything = !restricted_ && !(filtered_ && filterExpression_);
  for (const auto& record : table_)
    if (everything || Visible(*record)) view_.push_back(record.get());
  const auto at = std::find(view_.begin(), view_.end(), keep);
  current_ = at == view_.end() ? 0 : static_cast<int>(at - view_.begin());
}

// The new filter is compiled before anything changes, so a bad expression raises and leaves the
// old filter in place; a closed data set just keeps the text for Open to compile.
void TDataSet::SetFilter(const QString& filter) {
  if (filter == filter_) return;
  std::unique_ptr<TFilterExpression> compiled;
  if (Active() && filtered_ && !filter.trimmed().isEmpty())
    compiled = std::make_unique<TFilterExpression>(filter, *this);
  if (Active()) CheckBrowseMode();
  filter_ = filter;
  if (!Active()) return;
  filterExpression_ = std::move(compiled);
  if (filtered_) {
    RebuildView();
    First();
  }
}

// Same order as SetFilter: compile first, settle edits, then switch.
void TDataSet::SetFiltered(bool filtered) {
  if (filtered == filtered_) return;
  std::unique_ptr<TFilterExpression> compiled;
  if (Active() && filtered && !filter_.trimmed().isEmpty())
    compiled = std::make_unique<TFilterExpression>(filter_, *this);
  if (Active()) CheckBrowseMode();
  filtered_ = filtered;
  if (!Active()) return;
  filterExpression_ = std::move(compiled);
  RebuildView();
  First();
}

// Options affect the view only while filtered, so otherwise they are just stored.
void TDataSet::SetFilterOptions(TFilterOptions options) {
  if (Active() && filtered_) CheckBrowseMode();
  filterOptions_ = options;
  if (Active() && filtered_) {
    RebuildView();
    First();
  }
}

// ---- master-detail

TDataSource* TDataSet::MasterSource() const {
  return masterLink_ ? masterLink_->DataSource() : nullptr;
}

// A data set that is its own master would restrict itself by its own current record.
void TDataSet::SetMasterSource(TDataSource* source) {
  if (source && source->DataSet() == this)
    Fail(QStringLiteral("Un conjunto de datos no puede ser su propio maestro."));
  if (!source) {
    masterLink_.reset();
  } else {
    if (!masterLink_) masterLink_ = std::make_unique<MasterLink>(this);
    masterLink_->SetDataSource(source);
  }
  MasterChanged();
}

void TDataSet::SetMasterFields(const QString& fields) {
  masterFields_ = fields;
  MasterChanged();
}

// Changing detail fields on an open data set settles the edit and rebuilds the view.
void TDataSet::SetDetailFields(const QString& fields) {
  detailFields_ = fields;
  if (Active()) {
    CheckBrowseMode();
    RebuildView();
    First();
  }
}

// The details are the data sets whose links hang off this data set's sources; in this file only
// MasterLink reports one.
std::vector<TDataSet*> TDataSet::GetDetailDataSets() const {
  std::vector<TDataSet*> details;
  for (const TDataSource* source : sources_)
    for (const TDataLink* link : source->links_)
      if (TDataSet* detail = link->DetailDataSet()) details.push_back(detail);
  return details;
}

// An unchanged master key, compared by the detail fields' types, leaves the detail where it is;
// any change settles edits and rebuilds the view from its first record.
void TDataSet::MasterChanged() {
  if (!Active()) return;
  bool restricted = false;
  const std::vector<QVariant> key = MasterKey(restricted);
  if (restricted == restricted_ && (!restricted || key.size() == masterKey_.size())) {
    bool same = true;
    for (size_t i = 0; same && i < key.size(); ++i)
      same = key[i].isNull() == masterKey_[i].isNull() &&
             (key[i].isNull() ||
              CompareFieldValues(key[i], masterKey_[i], detailTypes_[i], false) == 0);
    if (same) return;
  }
  CheckBrowseMode();
  DoBeforeScroll();
  RebuildView();
  current_ = 0;
  bof_ = true;
  eof_ = view_.empty();
  RecalculateCurrent();
  DataEvent(deDataSetChange);
  DoAfterScroll();
}

// Fields are paired in order up to the shorter list, and only data fields take the master's value.
void TDataSet::MasterValuesInto(std::vector<QVariant>& values) {
  if (!masterLink_ || !masterLink_->Active() || detailFields_.isEmpty()) return;
  const std::vector<TField*> masters = masterLink_->DataSet()->GetFieldList(masterFields_);
  const std::vector<TField*> details = GetFieldList(detailFields_);
  for (size_t i = 0; i < masters.size() && i < details.size(); ++i)
    if (details[i]->FieldKind() == fkData)
      values[details[i]->slot_] = details[i]->Coerce(masters[i]->AsVariant());
}

// ---- calculated fields

void TDataSet::CalculateFields(std::vector<QVariant>& values) {
  if (calcSlots_ == 0) return;
  for (int i = dataSlots_; i < dataSlots_ + calcSlots_; ++i) values[i] = QVariant();
  struct Restore {
    TDataSet* self;
    TDataSetState state;
    ~Restore() {
      self->state_ = state;
      self->calcTarget_ = nullptr;
      self->calcValues_ = nullptr;
    }
  } restore{this, state_};
  state_ = dsCalcFields;
  calcTarget_ = values.data();
  calcValues_ = &values;
  DoOnCalcFields();
}

// Every record's values are filled from their sources to be calculated.
void TDataSet::RecalculateAll() {
  if (calcSlots_ == 0) return;
  for (auto& record : table_) CalculateFields(Values(*record));
}

void TDataSet::RecalculateFields() {
  // Asked for while the fields are being calculated, the calculation running is the one asked
  // for.
  if (!Active() || calcSlots_ == 0 || state_ == dsCalcFields) return;
  RecalculateAll();
  if (state_ == dsEdit || state_ == dsInsert) CalculateFields(Buffer());
  DataEvent(deDataSetChange);
}

// Only in browse mode; during an edit the buffer holds the calculated values.
void TDataSet::RecalculateCurrent() {
  if (calcSlots_ > 0 && !view_.empty() && state_ == dsBrowse)
    CalculateFields(Values(*view_[current_]));
}

// ---- controls

void TDataSet::Notify(TDataEvent event, TField* field) {
  for (TDataSource* source : std::vector<TDataSource*>(sources_)) source->Notify(event, field);
}

void TDataSet::DisableControls() {
  ++disableCount_;
}

// Nested calls count down; an Enable without a Disable is ignored, and only the last one refreshes
// the controls.
void TDataSet::EnableControls() {
  if (disableCount_ == 0 || --disableCount_ > 0) return;
  DataEvent(deUpdateState);
  DataEvent(deDataSetChange);
}

// ---- transactions

void TDataSet::StartTransaction() {
  checkpoints_.push_back(journal_.size());
}

// An inner commit keeps its entries for an outer rollback; only the outermost clears the journal.
void TDataSet::Commit() {
  if (checkpoints_.empty()) return;
  checkpoints_.pop_back();
  if (checkpoints_.empty()) journal_.clear();
}

// A pending edit is cancelled, then changes are undone newest first back to the checkpoint.
// Example: checkpoint 2 with 5 entries undoes entries 4, 3 and 2.
void TDataSet::Rollback() {
  if (checkpoints_.empty()) return;
  if (Active()) Cancel();
  const size_t checkpoint = checkpoints_.back();
  checkpoints_.pop_back();
  bool reloadUndone = false;
  while (journal_.size() > checkpoint) {
    reloadUndone = reloadUndone || journal_.back().kind == Change::Reloaded;
    UndoChange(journal_.back());
    journal_.pop_back();
  }
  if (!Active()) return;
  RebuildView();
  RecalculateAll();
  bof_ = eof_ = view_.empty();
  DataEvent(deDataSetChange);
  // Called after the view is rebuilt from the restored table.
  if (reloadUndone) ReloadUndone();
}

void TDataSet::Journal(Change change) {
  if (!checkpoints_.empty()) journal_.push_back(std::move(change));
}

// Values fills the record, so the journal gets a full copy of its values.
void TDataSet::JournalModified(Record* record) {
  if (!checkpoints_.empty())
    journal_.push_back({.kind = Change::Modified, .record = record, .before = Values(*record)});
}

// Undoes one change on table_ alone; Rollback rebuilds the view afterwards.
void TDataSet::UndoChange(Change& change) {
  switch (change.kind) {
    case Change::Inserted: {
      const auto at = std::find_if(table_.begin(), table_.end(),
                                   [&](const auto& r) { return r.get() == change.record; });
      if (at != table_.end()) table_.erase(at);
      break;
    }
    case Change::Modified:
      // The restored values replace any row source set since the change.
      change.record->source.reset();
      change.record->values = std::move(change.before);
      break;
    case Change::Deleted:
      // The position is clamped in case the table shrank since the delete.
      table_.insert(table_.begin() + std::min(change.position, table_.size()),
                    std::move(change.removed));
      break;
    case Change::Reloaded:
      // The table loaded since the reload is destroyed with this assignment.
      table_ = std::move(change.table);
      break;
  }
}

// ---- loading by subclasses

void TDataSet::ClearRows() {
  if (state_ == dsEdit || state_ == dsInsert) {
    ClearBuffer();
    modified_ = false;
    SetState(dsBrowse);
  }
  view_.clear();
  Journal({.kind = Change::Reloaded, .table = std::exchange(table_, {})});
  current_ = 0;
}

// Room for calculated slots is reserved, but the row holds data slots only; StoredForm makes up
// the width.
std::vector<QVariant> TDataSet::NewRow() {
  CreateFields();
  std::vector<QVariant> values = RowArrays::Take(size_t(dataSlots_ + calcSlots_));
  values.resize(size_t(dataSlots_));
  return values;
}

size_t TDataSet::KeptRowValues() {
  return RowArrays::Kept();
}

// Null values stay null; every other data value is coerced to its field's stored form.
void TDataSet::StoredForm(std::vector<QVariant>& values) const {
  values.resize(dataSlots_ + calcSlots_);
  for (int i = 0; i < dataSlots_; ++i)
    if (!values[i].isNull()) slotFields_[i]->CoerceInPlace(values[i]);
}

// The row joins table_ only; ResyncAfterLoad rebuilds the view and calculated fields.
void TDataSet::LoadRow(std::vector<QVariant> values) {
  CreateFields();
  StoredForm(values);
  auto record = std::make_unique<Record>();
  record->values = std::move(values);
  table_.push_back(std::move(record));
}

// All records share one source and read it lazily; convertNow fills each at once, so a bad value
// raises before its record joins and the rows before it stay.
void TDataSet::LoadRows(const std::shared_ptr<const TRowSource>& source, int count,
                        bool convertNow) {
  CreateFields();
  table_.reserve(table_.size() + size_t(std::max(0, count)));
  for (int row = 0; row < count; ++row) {
    auto record = std::make_unique<Record>();
    record->source = source;
    record->row = row;
    if (convertNow) Values(*record);  // a value that does not convert fails before it joins
    table_.push_back(std::move(record));
  }
}

// Fills a record still tied to its source: data slots in slot order, calculated slots null, then
// drops the source. Example: 3 data and 1 calculated slot give 3 values and a null.
std::vector<QVariant>& TDataSet::Values(const Record& record) const {
  if (record.source) {
    std::vector<QVariant> values = RowArrays::Take(size_t(dataSlots_ + calcSlots_));
    for (const TField* field : slotFields_) values.push_back(RecordValue(record, field));
    values.resize(size_t(dataSlots_ + calcSlots_));
    record.values = std::move(values);
    record.source.reset();
  }
  return record.values;
}

// Loading ends at the first record of the new view.
void TDataSet::ResyncAfterLoad() {
  if (!Active()) return;
  RebuildView();
  RecalculateAll();
  current_ = 0;
  bof_ = true;
  eof_ = view_.empty();
  DataEvent(deDataSetChange);
}

// Writes the given data fields into the edit buffer or the current record, journaling the record's
// old values first.
void TDataSet::RefreshRecord(const std::vector<std::pair<TField*, QVariant>>& values) {
  std::vector<QVariant>* target = nullptr;
  if (state_ == dsEdit || state_ == dsInsert) {
    target = &Buffer();
  } else if (!view_.empty()) {
    Record* record = view_[current_];
    JournalModified(record);
    target = &Values(*record);
  }
  if (!target) return;
  for (const auto& [field, value] : values)
    if (field->FieldKind() == fkData) (*target)[field->slot_] = field->Coerce(value);
  CalculateFields(*target);
  DataEvent(deRecordChange);
}

// In an edit the buffer is tied to the new row with no slot marked taken, so Buffer reads every
// data slot from it; in browse the current record is rebound and its array pooled.
void TDataSet::RefreshRecord(const std::shared_ptr<const TRowSource>& source, int row) {
  if (state_ == dsEdit || state_ == dsInsert) {
    KeepInBuffer(source, row);
    if (calcSlots_ > 0) CalculateFields(Buffer());
  } else if (!view_.empty()) {
    Record* record = view_[current_];
    JournalModified(record);
    RowArrays::Give(record->values);
    record->source = source;
    record->row = row;
    if (calcSlots_ > 0) CalculateFields(Values(*record));
  } else {
    return;
  }
  DataEvent(deRecordChange);
}

// ---- grid rows

int TDataSet::DisplayRowCount() const {
  return RecordCount() + (state_ == dsInsert ? 1 : 0);
}

int TDataSet::DisplayRow() const {
  if (state_ == dsInsert) return insertAt_;
  return view_.empty() ? -1 : current_;
}

// During an insert, rows past insertAt_ shift back one. Example: insertAt_ 2, row 3 reads view
// record 2.
QVariant TDataSet::FieldValueAt(int row, const TField* field) const {
  if (state_ == dsInsert) {
    if (row == insertAt_) return GetFieldValue(field, Buffer().data());
    if (row > insertAt_) --row;
  } else if (state_ == dsEdit && row == current_) {
    return GetFieldValue(field, Buffer().data());
  }
  if (row < 0 || row >= RecordCount()) return QVariant();
  return RecordValue(*view_[row], field);
}

// The inserted row has no bookmark yet; rows past it shift back as in FieldValueAt.
TBookmark TDataSet::DisplayBookmark(int row) const {
  if (state_ == dsInsert) {
    if (row == insertAt_) return nullptr;
    if (row > insertAt_) --row;
  }
  return row < 0 || row >= RecordCount() ? TBookmark() : TBookmark(view_[row]->serial);
}

// ---- events

void TDataSet::DoBeforeInsert() {
  // Each Do hook fires its handler through Fire.
  Fire(BeforeInsert, this);
}
void TDataSet::DoAfterInsert() {
  Fire(AfterInsert, this);
}
void TDataSet::DoOnNewRecord() {
  Fire(OnNewRecord, this);
}
void TDataSet::DoAfterEdit() {
  Fire(AfterEdit, this);
}
void TDataSet::DoBeforePost() {
  Fire(BeforePost, this);
}
void TDataSet::DoAfterPost() {
  Fire(AfterPost, this);
}
void TDataSet::DoBeforeDelete() {
  Fire(BeforeDelete, this);
}
void TDataSet::DoAfterDelete() {
  Fire(AfterDelete, this);
}
void TDataSet::DoBeforeScroll() {
  Fire(BeforeScroll, this);
}
void TDataSet::DoAfterScroll() {
  Fire(AfterScroll, this);
}
void TDataSet::DoOnCalcFields() {
  Fire(OnCalcFields, this);
}
