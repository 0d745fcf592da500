#include "session/qmtValoresIniciales.h"

#include <QDate>
#include <QDateTime>

#include "platform/db/DB.h"

namespace qmt {

namespace {

bool empiezaCon(const TField& campo, const char* prefijo) {
  return campo.FieldName().startsWith(QLatin1String(prefijo), Qt::CaseInsensitive);
}

// The value of the table of defaults for a field at the moment `ahora`; null when the table
// gives none.
QVariant valorInicial(const TField& campo, const QDateTime& ahora) {
  const int anio = ahora.date().year();
  const TFieldType tipo = campo.DataType();
  if (tipo == ftString) {
    if (empiezaCon(campo, "anio") && campo.Size() == 4) return QString::number(anio);
    if (empiezaCon(campo, "pais")) return QStringLiteral("Argentina");
    return QVariant();
  }
  if (IsNumericType(tipo)) {
    if (empiezaCon(campo, "anio")) return anio;
    return empiezaCon(campo, "id") ? QVariant() : QVariant(0);
  }
  if (tipo == ftBoolean) return false;
  if (tipo == ftDate || tipo == ftDateTime) return ahora;
  return QVariant();
}

}  // namespace

void qmtAsignarValoresIniciales(TDataSet& dataSet) {
  // One moment for the whole record, read once: the local time costs a time zone conversion.
  const QDateTime ahora = QDateTime::currentDateTime();
  for (int i = 0; i < dataSet.FieldCount(); ++i) {
    TField* campo = dataSet.Fields(i);
    if (campo->FieldKind() != fkData || campo->ReadOnly) continue;
    const QVariant valor = valorInicial(*campo, ahora);
    if (!valor.isNull()) campo->SetAsVariant(valor);
  }
}

}  // namespace qmt
