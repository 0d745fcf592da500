// nxDataSet.h — what the server's data sets share: their database, parameters and loading rows.
#pragma once
#include <vector>

#include "platform/db/DB.h"
#include "platform/nx/nxConexion.h"
#include "platform/nx/nxDatabase.h"

// A named parameter of an SQL text; its DataType (when known) is the type it is sent with.
struct TParam {
  QString Name;
  TFieldType DataType = ftUnknown;
  QVariant Value;
  bool IsNull() const { return Value.isNull(); }
  void Clear() { Value = QVariant(); }
  void SetValue(const QVariant& value) { Value = value; }
  QVariant AsVariant() const { return Value; }
};

class TParams {
 public:
  int Count() const { return static_cast<int>(params_.size()); }
  TParam& operator[](int i) { return params_[i]; }
  const TParam& operator[](int i) const { return params_[i]; }
  // By name, ignoring case; null / EDatabaseError when there is none.
  TParam* FindParam(const QString& name);
  TParam& ParamByName(const QString& name);
  // Makes the list the given names, keeping the type and value of names already there.
  void Rebuild(const QStringList& names);
  // The values as the client layer sends them, each converted to its DataType.
  TnxValores Values() const;

 private:
  std::vector<TParam> params_;
};

// The type of a data-set field for a result column.
TFieldType nxTipoCampo(const TnxCampo& campo);

class TnxDataSet : public TDataSet {
 public:
  using TDataSet::TDataSet;
  TnxDatabase* Database = nullptr;
  // Server-side time-out of each statement in ms (0: none).
  int Timeout = 0;

 protected:
  TnxDatabase& CheckDatabase() const;
  // Before TDataSet::InternalOpen: with no data fields declared, the result's columns become the
  // field definitions.
  void DefineFields(const TnxResultado& resultado);
  // Loads the result's rows into the data fields, matched by name ignoring case; a data field
  // without a column raises EDatabaseError.
  void LoadResult(const TnxResultado& resultado);
  // The current record's values of the data fields as named values (OLD_ prefix for old values).
  TnxValores FieldValues(bool oldValues) const;
  // The values of the result's first row put into the current record's fields.
  void RefreshFrom(const TnxResultado& resultado);
};
