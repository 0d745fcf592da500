#include "session/qmtValoresIniciales.h"

#include <QDate>
#include <QDateTime>
#include <utility>

#include "platform/db/DB.h"

namespace qmt {

namespace {

enum class Prefijo { kNinguno, kAnio, kPais, kId };

// The prefix of the table of defaults that a field's name starts with, ignoring case; the name's
// first letter tells the only one it may be.
Prefijo prefijoDe(const QString& nombre) {
  if (nombre.isEmpty()) return Prefijo::kNinguno;
  const auto empieza = [&](const char* prefijo, Prefijo cual) {
    return nombre.startsWith(QLatin1String(prefijo), Qt::CaseInsensitive) ? cual
                                                                          : Prefijo::kNinguno;
  };
  // Only an ASCII letter folds to a, p or i.
  const char16_t primera = nombre.front().unicode();
  switch (primera >= u'A' && primera <= u'Z' ? primera + (u'a' - u'A') : primera) {
    case u'a':
      return empieza("anio", Prefijo::kAnio);
    case u'p':
      return empieza("pais", Prefijo::kPais);
    case u'i':
      return empieza("id", Prefijo::kId);
    default:
      return Prefijo::kNinguno;
  }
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

// The value of the table of defaults for a field; invalid when the table gives none.
QVariant valorInicial(const TField& campo, Momento& momento) {
  const TFieldType tipo = campo.DataType();
  if (tipo == ftBoolean) return false;
  if (tipo == ftDate || tipo == ftDateTime) return momento.Ahora();
  if (tipo != ftString && !IsNumericType(tipo)) return QVariant();
  const Prefijo prefijo = prefijoDe(campo.FieldName());
  if (tipo == ftString) {
    if (prefijo == Prefijo::kAnio && campo.Size() == 4) return QString::number(momento.Anio());
    if (prefijo == Prefijo::kPais) return QStringLiteral("Argentina");
    return QVariant();
  }
  if (prefijo == Prefijo::kAnio) return momento.Anio();
  if (prefijo == Prefijo::kId) return QVariant();
  return tipo == ftFloat || tipo == ftCurrency ? QVariant(0.0) : QVariant(0);
}

}  // namespace

void qmtAsignarValoresIniciales(TDataSet& dataSet) {
  Momento momento;  // one for the whole record
  for (int i = 0; i < dataSet.FieldCount(); ++i) {
    TField* campo = dataSet.Fields(i);
    if (campo->FieldKind() != fkData || campo->ReadOnly) continue;
    QVariant valor = valorInicial(*campo, momento);
    if (valor.isValid()) campo->SetAsVariant(std::move(valor));
  }
}

}  // namespace qmt
