#include "session/qmtValoresIniciales.h"

#include <QDate>
#include <QDateTime>

#include "platform/db/DB.h"

namespace qmt {

namespace {

bool empiezaCon(const TField& campo, const char* prefijo) {
  return campo.FieldName().startsWith(QLatin1String(prefijo), Qt::CaseInsensitive);
}

// The moment a new record is made, read from the clock only when a field first needs it: the
// local time costs a time zone conversion.
class Momento {
 public:
  const QDateTime& Ahora() {
    if (!ahora_.isValid()) ahora_ = QDateTime::currentDateTime();
    return ahora_;
  }
  int Anio() {
    if (anio_ == 0) anio_ = Ahora().date().year();
    return anio_;
  }

 private:
  QDateTime ahora_;
  int anio_ = 0;
};

// The value of the table of defaults for a field; null when the table gives none.
QVariant valorInicial(const TField& campo, Momento& momento) {
  const TFieldType tipo = campo.DataType();
  if (tipo == ftString) {
    if (empiezaCon(campo, "anio") && campo.Size() == 4) return QString::number(momento.Anio());
    if (empiezaCon(campo, "pais")) return QStringLiteral("Argentina");
    return QVariant();
  }
  if (IsNumericType(tipo)) {
    if (empiezaCon(campo, "anio")) return momento.Anio();
    if (empiezaCon(campo, "id")) return QVariant();
    return tipo == ftFloat || tipo == ftCurrency ? QVariant(0.0) : QVariant(0);
  }
  if (tipo == ftBoolean) return false;
  if (tipo == ftDate || tipo == ftDateTime) return momento.Ahora();
  return QVariant();
}

}  // namespace

void qmtAsignarValoresIniciales(TDataSet& dataSet) {
  Momento momento;  // one for the whole record
  for (int i = 0; i < dataSet.FieldCount(); ++i) {
    TField* campo = dataSet.Fields(i);
    if (campo->FieldKind() != fkData || campo->ReadOnly) continue;
    const QVariant valor = valorInicial(*campo, momento);
    if (!valor.isNull()) campo->SetAsVariant(valor);
  }
}

}  // namespace qmt
