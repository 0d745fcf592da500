/*
 * Gives a new record its defaults in two steps: Planear walks the data fields once, choosing a
 * class for each from its type and name prefix, and Asignar replays that plan on each insert,
 * reading the clock at most once per record so every date and year it writes agree.
 */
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
  // Folding the first letter picks the one prefix worth comparing: "PaisOrigen" reaches the "pais"
  // test, and "idioma" passes the "id" test, so a numeric "idioma" field gets no 0.
  switch (nombre.front().toCaseFolded().unicode()) {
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

}  // namespace

std::vector<TqmtValoresIniciales::Inicial> TqmtValoresIniciales::Planear(const TDataSet& dataSet) {
  std::vector<Inicial> plan;
  for (int i = 0; i < dataSet.FieldCount(); ++i) {
    TField* campo = dataSet.Fields(i);
    // Only data fields are planned; calculated and lookup fields get nothing.
    if (campo->FieldKind() != fkData) continue;
    const TFieldType tipo = campo->DataType();
    if (tipo == ftBoolean) {
      plan.push_back({campo, Clase::kFijo, campo->Coerce(false)});
      continue;
    }
    if (tipo == ftDate || tipo == ftDateTime) {
      plan.push_back({campo, Clase::kAhora, {}});
      continue;
    }
    // Types other than Boolean, dates, text and numbers get no default.
    if (tipo != ftString && !IsNumericType(tipo)) continue;
    const Prefijo prefijo = prefijoDe(campo->FieldName());
    if (tipo == ftString) {
      // A text "anio" field whose size is not 4, and any text field with another prefix, get
      // nothing.
      if (prefijo == Prefijo::kAnio && campo->Size() == 4)
        plan.push_back({campo, Clase::kAnioTexto, {}});
      else if (prefijo == Prefijo::kPais)
        plan.push_back({campo, Clase::kFijo, campo->Coerce(QStringLiteral("Argentina"))});
    } else if (prefijo == Prefijo::kAnio) {
      plan.push_back({campo, Clase::kAnio, {}});
    } else if (prefijo != Prefijo::kId) {
      plan.push_back(
          {campo, Clase::kFijo,
           campo->Coerce(tipo == ftFloat || tipo == ftCurrency ? QVariant(0.0) : QVariant(0))});
    }
  }
  return plan;
}

void TqmtValoresIniciales::Asignar(TDataSet& dataSet) {
  // The plan holds field pointers, so it matches only the fields present at the first record;
  // Olvidar makes the next call plan again.
  if (!plan_) plan_ = Planear(dataSet);
  // The moment of the record, read from the clock only when a field needs it: the local time
  // costs a time zone conversion.
  QDateTime ahora;
  const auto momento = [&]() -> const QDateTime& {
    if (!ahora.isValid()) ahora = QDateTime::currentDateTime();
    return ahora;
  };
  for (const Inicial& inicial : *plan_) {
    // Read-only is checked on every record, not in the plan, so a field made read-only after
    // planning is still skipped.
    if (inicial.campo->ReadOnly) continue;
    switch (inicial.clase) {
      case Clase::kFijo:
        inicial.campo->SetCoerced(inicial.valor);
        break;
      case Clase::kAhora:
        inicial.campo->SetAsVariant(momento());
        break;
      case Clase::kAnio:
        inicial.campo->SetAsVariant(momento().date().year());
        break;
      case Clase::kAnioTexto:
        inicial.campo->SetAsVariant(QString::number(momento().date().year()));
        break;
    }
  }
}

}  // namespace qmt
