// nxDataSet.cpp — what the server's data sets share.
#include "platform/nx/nxDataSet.h"

#include "platform/nx/nxErrores.h"

TParam* TParams::FindParam(const QString& name) {
  for (auto& p : params_)
    if (p.Name.compare(name, Qt::CaseInsensitive) == 0) return &p;
  return nullptr;
}

TParam& TParams::ParamByName(const QString& name) {
  if (TParam* p = FindParam(name)) return *p;
  throw EDatabaseError(QStringLiteral("No se encontró el parámetro '%1'.").arg(name));
}

void TParams::Rebuild(const QStringList& names) {
  std::vector<TParam> nuevos;
  for (const auto& n : names) {
    const TParam* anterior = FindParam(n);
    nuevos.push_back(anterior ? *anterior : TParam{n, ftUnknown, {}});
    nuevos.back().Name = n;
  }
  params_ = std::move(nuevos);
}

namespace {

// A value converted to a field type; a null keeps the type, so it is sent as a typed NULL.
QVariant conTipo(const QVariant& valor, TFieldType tipo) {
  if (tipo == ftUnknown) return valor;
  const QVariant v = ConvertFieldValue(valor, tipo);
  return v.isNull() ? QVariant(QMetaType(FieldValueType(tipo))) : v;
}

}  // namespace

TnxValores TParams::Values() const {
  TnxValores valores;
  for (const auto& p : params_) valores.append({p.Name, conTipo(p.Value, p.DataType)});
  return valores;
}

TFieldType nxTipoCampo(const TnxCampo& campo) {
  switch (campo.Tipo) {
    case QMetaType::Short:
      return ftSmallint;
    case QMetaType::Int:
      return ftInteger;
    case QMetaType::LongLong:
      return ftLargeint;
    case QMetaType::Double:
      return ftFloat;
    case QMetaType::Bool:
      return ftBoolean;
    case QMetaType::QDate:
      return ftDate;
    case QMetaType::QDateTime:
      return ftDateTime;
    case QMetaType::QByteArray:
      return ftBlob;
    default:
      return campo.Tamanio > 0 ? ftString : ftMemo;
  }
}

TnxDatabase& TnxDataSet::CheckDatabase() const {
  if (!Database) throw EDatabaseError(QStringLiteral("%1: falta la base de datos.").arg(Name()));
  if (!Database->Active()) Database->Open();
  return *Database;
}

void TnxDataSet::DefineFields(const TnxResultado& r) {
  for (int i = 0; i < FieldCount(); ++i)
    if (Fields(i)->FieldKind() == fkData) return;
  FieldDefs().Clear();
  for (const auto& c : r.Campos) FieldDefs().Add(c.Nombre, nxTipoCampo(c), c.Tamanio);
}

void TnxDataSet::LoadResult(const TnxResultado& r) {
  std::vector<int> columnas;
  for (int i = 0; i < FieldCount(); ++i) {
    const TField* f = Fields(i);
    if (f->FieldKind() != fkData) continue;
    const int columna = r.IndiceCampo(f->FieldName());
    if (columna < 0)
      throw EDatabaseError(
          QStringLiteral("%1: no se encontró el campo '%2'.").arg(Name(), f->FieldName()));
    columnas.push_back(columna);
  }
  ClearRows();
  for (const auto& fila : r.Filas) {
    std::vector<QVariant> valores;
    valores.reserve(columnas.size());
    for (int c : columnas) valores.push_back(fila[c]);
    LoadRow(std::move(valores));
  }
}

TnxValores TnxDataSet::FieldValues(bool oldValues) const {
  TnxValores valores;
  for (int i = 0; i < FieldCount(); ++i) {
    const TField* f = Fields(i);
    if (f->FieldKind() != fkData) continue;
    valores.append({f->FieldName(), conTipo(f->AsVariant(), f->DataType())});
    if (oldValues) valores.append({"OLD_" + f->FieldName(), conTipo(f->OldValue(), f->DataType())});
  }
  return valores;
}

void TnxDataSet::RefreshFrom(const TnxResultado& r) {
  if (r.Filas.isEmpty()) return;
  std::vector<std::pair<TField*, QVariant>> valores;
  for (int i = 0; i < FieldCount(); ++i) {
    TField* f = Fields(i);
    const int c = f->FieldKind() == fkData ? r.IndiceCampo(f->FieldName()) : -1;
    if (c >= 0) valores.emplace_back(f, r.Filas[0][c]);
  }
  RefreshRecord(valores);
}
