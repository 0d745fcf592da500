// TDataSource and TDataLink: how a data set's changes reach bound controls and detail data sets.
#include <algorithm>

#include "platform/db/DB.h"

TDataSource::TDataSource(QObject* owner) : QObject(owner) {}

// Detaches from the data set before the links, and loops over a copy of links_ because each
// SetDataSource(nullptr) erases that link from links_ during the loop.
TDataSource::~TDataSource() {
  SetDataSet(nullptr);
  for (TDataLink* link : std::vector<TDataLink*>(links_)) link->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
  if (dataSet == dataSet_) return;
  if (dataSet_) std::erase(dataSet_->sources_, this);
  dataSet_ = dataSet;
  if (dataSet_) dataSet_->sources_.push_back(this);
  // deUpdateState is sent even when the new data set is null, so links fall back to inactive;
  // deDataSetChange follows only when the resulting state is active.
  Notify(deUpdateState, nullptr);
  if (State() != dsInactive) Notify(deDataSetChange, nullptr);
}

void TDataSource::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Notify(deUpdateState, nullptr);
  if (State() != dsInactive) Notify(deDataSetChange, nullptr);
}

// A missing data set and a disabled source both read as dsInactive, so disabling a source turns
// its links off as if they were unbound.
TDataSetState TDataSource::State() const {
  return dataSet_ && enabled_ ? dataSet_->State() : dsInactive;
}

void TDataSource::Edit() {
  if (AutoEdit && State() == dsBrowse) dataSet_->Edit();
}

void TDataSource::Notify(TDataEvent event, TField* field) {
  if (event == deUpdateState) {
    const TDataSetState state = State();
    // While the data set is in dsCalcFields, neither the links nor OnStateChange hear of the
    // state, and lastState_ keeps the state from before.
    if (state == dsCalcFields) return;
    for (TDataLink* link : std::vector<TDataLink*>(links_)) link->SyncState();
    if (state != lastState_) {
      lastState_ = state;
      if (OnStateChange) OnStateChange(this);
    }
    return;
  }
  // All events except deUpdateState are dropped while disabled, so neither the links nor
  // OnDataChange or OnUpdateData run.
  if (!enabled_) return;
  for (TDataLink* link : std::vector<TDataLink*>(links_)) link->Notify(event, field);
  switch (event) {
    case deFieldChange:
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
      // Only deFieldChange passes its field on; record, data-set and scroll changes report a null
      // field.
      if (OnDataChange) OnDataChange(this, event == deFieldChange ? field : nullptr);
      break;
    case deUpdateRecord:
      if (OnUpdateData) OnUpdateData(this);
      break;
    default:
      break;
  }
}

TDataLink::~TDataLink() {
  if (source_) std::erase(source_->links_, this);
}

void TDataLink::SetDataSource(TDataSource* source) {
  if (source == source_) return;
  if (source_) std::erase(source_->links_, this);
  source_ = source;
  if (source_) source_->links_.push_back(this);
  SyncState();
}

bool TDataLink::Edit() {
  if (!ReadOnly && active_ && source_) source_->Edit();
  // Returns editing_ as it stands after the request, so it is true only if the state change has
  // already reached this link through SyncState.
  return editing_;
}

void TDataLink::SyncState() {
  const TDataSetState state = source_ ? source_->State() : dsInactive;
  const bool active = state != dsInactive;
  if (active != active_) {
    active_ = active;
    // ActiveChanged runs before EditingChanged, so a link that becomes active straight into dsEdit
    // or dsInsert is told it is active before it is told it is editing.
    ActiveChanged();
  }
  // A ReadOnly link never counts as editing, whatever the data set's state.
  const bool editing = active_ && !ReadOnly && (state == dsEdit || state == dsInsert);
  if (editing != editing_) {
    editing_ = editing;
    EditingChanged();
  }
}

void TDataLink::Notify(TDataEvent event, TField* field) {
  // An inactive link ignores every event, deUpdateState included, so it can only come back to life
  // through SyncState being called directly.
  if (!active_) return;
  switch (event) {
    case deFieldChange:
      RecordChanged(field);
      break;
    case deRecordChange:
      RecordChanged(nullptr);
      break;
    case deDataSetChange:
      DataSetChanged();
      break;
    case deDataSetScroll:
      DataSetScrolled();
      break;
    case deLayoutChange:
      LayoutChanged();
      break;
    case deUpdateRecord:
      UpdateData();
      break;
    case deUpdateState:
      SyncState();
      break;
  }
}
