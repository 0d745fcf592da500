// rpDatos.h — how the report engine reads data: the report data set that names a data source,
// chooses which of its records a band prints, and reads the current record's fields.
#pragma once
#include "platform/db/DB.h"
#include <QString>
#include <QVariant>
#include <stdexcept>

namespace rp {

// An error of the report engine (a missing field, a file that cannot be written, ...).
class EfrxError : public std::runtime_error {
 public:
  explicit EfrxError(const QString& mensaje) : std::runtime_error(mensaje.toStdString()) {}
  QString Mensaje() const { return QString::fromStdString(what()); }
};

enum TfrxRangeBegin { rbFirst, rbCurrent };
enum TfrxRangeEnd { reLast, reCurrent };

// A data source as the report sees it: a name that bands and memos are bound by, and the range
// of records a data band walks (all of them, or only the current one). A detail's data set
// follows its master through the data sets' own master-detail link.
class TfrxDBDataset {
 public:
  TfrxDBDataset(QString nombre, TDataSource* fuente)
      : UserName(std::move(nombre)), DataSource(fuente) {}

  QString UserName;
  TDataSource* DataSource;  // not owned
  TfrxRangeBegin RangeBegin = rbFirst;
  TfrxRangeEnd RangeEnd = reLast;

  TDataSet* Datos() const { return DataSource ? DataSource->DataSet() : nullptr; }
  // The field of that name; EfrxError when the data set has none (null without a data set).
  TField* Campo(const QString& campo) const;
  // The current record's value; EfrxError when the data set has no such field. Null when the
  // data set has no current record.
  QVariant Valor(const QString& campo) const;
  // True without a data set, or when it is closed or empty.
  bool SinRegistro() const;
};

// Brings a data set back to the record it was on when the guard was made, on every way out;
// it does not move a data set that is still there.
class TfrxGuardaCursor {
 public:
  explicit TfrxGuardaCursor(TDataSet* datos);
  ~TfrxGuardaCursor();
  TfrxGuardaCursor(const TfrxGuardaCursor&) = delete;
  TfrxGuardaCursor& operator=(const TfrxGuardaCursor&) = delete;

 private:
  TDataSet* datos_;
  TBookmark marca_ = nullptr;
};

}  // namespace rp
