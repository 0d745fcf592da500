/*
 * Builds in-memory data sets for tests from field names and rows of values. The constructor stores
 * both, binds its own data source and opens the set. Opening defines one field per name, typed by
 * the first recognised value in that column, then loads each row.
 */
#include "TablaPrueba.h"

namespace {

// Rows whose value in the column is null or of another type are passed over; if none is
// recognised, the field is a string.
TFieldType Tipo(const std::vector<std::vector<QVariant>>& filas, int columna) {
  for (const auto& fila : filas) {
    switch (fila[columna].metaType().id()) {
      case QMetaType::Bool:
        return ftBoolean;
      case QMetaType::Int:
        return ftInteger;
      case QMetaType::Double:
        return ftFloat;
      case QMetaType::QDate:
        return ftDate;
      case QMetaType::QDateTime:
        return ftDateTime;
      case QMetaType::QString:
        return ftString;
      default:
        break;
    }
  }
  return ftString;
}

}  // namespace

TablaPrueba::TablaPrueba(QStringList campos, std::vector<std::vector<QVariant>> filas)
    : campos_(std::move(campos)), filas_(std::move(filas)) {
  Fuente.SetDataSet(this);
  Open();
}

void TablaPrueba::InternalOpen() {
  FieldDefs().Clear();
  for (int i = 0; i < campos_.size(); ++i) FieldDefs().Add(campos_[i], Tipo(filas_, i));
  TDataSet::InternalOpen();
  for (const auto& fila : filas_) LoadRow(fila);
}

void TablaPrueba::SeguirA(TablaPrueba* maestro, const QString& campoMaestro, const QString& campo) {
  SetMasterSource(&maestro->Fuente);
  SetMasterFields(campoMaestro);
  SetDetailFields(campo);
}
