// qmtValoresIniciales.h — the values that the query datasets give every new record.
#pragma once

#include <QVariant>
#include <optional>
#include <vector>

class TDataSet;
class TField;

namespace qmt {

// Fills the data fields of the record being inserted by name and type, names compared ignoring
// case: text fields "anio…" of size 4 take the current year and "pais…" take "Argentina"; numbers
// not named "id…" take 0, and those named "anio…" the current year; Booleans take False; dates
// and date-times take now. Read-only fields are left alone.
// Which field takes which value is found from the names and types once, at the first record; the
// owner calls Olvidar whenever its fields may have been made again.
class TqmtValoresIniciales {
 public:
  void Asignar(TDataSet& dataSet);
  void Olvidar() { plan_.reset(); }

 private:
  enum class Clase { kFijo, kAhora, kAnio, kAnioTexto };
  struct Inicial {
    TField* campo;
    Clase clase;
    QVariant valor;  // that of kFijo, as the field keeps it
  };
  // The fields that take a value, in the data set's order, with what each takes.
  static std::vector<Inicial> Planear(const TDataSet& dataSet);
  std::optional<std::vector<Inicial>> plan_;
};

}  // namespace qmt
