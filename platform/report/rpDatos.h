// rpDatos.h — how the report engine reads data: a small cursor interface over a data set and the
// report data set that names it and chooses which of its records a band prints.
#pragma once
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

// The cursor operations the engine needs of a data set. A detail data set follows its master by
// itself: after the master moves, its First/Eof/IsEmpty see only the master's rows.
class IDatosInforme {
 public:
  virtual ~IDatosInforme() = default;
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual bool Eof() const = 0;
  virtual bool IsEmpty() const = 0;
  virtual bool HasField(const QString& campo) const = 0;
  // The current record's value of a field (found ignoring case); a null QVariant for NULL.
  virtual QVariant FieldValue(const QString& campo) const = 0;
  // A mark of the current record that GotoBookmark brings back; equal marks are the same record.
  virtual QVariant GetBookmark() const = 0;
  virtual void GotoBookmark(const QVariant& marca) = 0;
};

enum TfrxRangeBegin { rbFirst, rbCurrent };
enum TfrxRangeEnd { reLast, reCurrent };

// A data set as the report sees it: a name that bands and memos are bound by, the data, and the
// range of records a data band walks (all of them, or only the current one).
class TfrxDBDataset {
 public:
  TfrxDBDataset(QString nombre, IDatosInforme* datos) : UserName(std::move(nombre)), Datos(datos) {}

  QString UserName;
  IDatosInforme* Datos;  // not owned
  TfrxRangeBegin RangeBegin = rbFirst;
  TfrxRangeEnd RangeEnd = reLast;

  // The current record's value; EfrxError when the data set has no such field. Null when the
  // data set has no current record.
  QVariant Valor(const QString& campo) const;
  bool SinRegistro() const { return Datos == nullptr || Datos->IsEmpty() || Datos->Eof(); }
};

// Brings a data set back to the record it was on when the guard was made, on every way out.
class TfrxGuardaCursor {
 public:
  explicit TfrxGuardaCursor(IDatosInforme* datos);
  ~TfrxGuardaCursor();
  TfrxGuardaCursor(const TfrxGuardaCursor&) = delete;
  TfrxGuardaCursor& operator=(const TfrxGuardaCursor&) = delete;

 private:
  IDatosInforme* datos_;
  QVariant marca_;
  bool restaurar_ = false;
};

}  // namespace rp
