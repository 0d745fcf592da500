// qmtValoresIniciales.h — the values that the query datasets give every new record.
#pragma once

class TDataSet;

namespace qmt {

// Fills the data fields of the record being inserted by name and type, names compared ignoring
// case: text fields "anio…" of size 4 take the current year and "pais…" take "Argentina"; numbers
// not named "id…" take 0, and those named "anio…" the current year; Booleans take False; dates
// and date-times take now. Read-only fields are left alone.
void qmtAsignarValoresIniciales(TDataSet& dataSet);

}  // namespace qmt
