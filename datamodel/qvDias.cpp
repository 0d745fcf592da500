/*
 * Turns a record's six day columns into the text of its Dias field. kColumnas gives the column
 * names, and kNombres gives the accented names shown, in the same order.
 */
#include "datamodel/qvDias.h"

#include <QStringList>

#include "platform/db/DB.h"

namespace {

const char* const kColumnas[] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado"};
const QStringList kNombres = {QStringLiteral("Lunes"),     QStringLiteral("Martes"),
                              QStringLiteral("Miércoles"), QStringLiteral("Jueves"),
                              QStringLiteral("Viernes"),   QStringLiteral("Sábado")};

}  // namespace

QString qvDiasSemana(const QVariantList& dias) {
  QStringList marcados;
  for (qsizetype i = 0; i < kNombres.size(); ++i) {
    const QVariant dia = dias.value(i);
    // A list shorter than six also yields an empty result, because value() returns a null variant
    // past the end.
    if (dia.isNull()) return QString();
    if (dia.toBool()) marcados << kNombres[i];
  }
  if (marcados.size() == kNombres.size()) return QStringLiteral("Todos los días");
  // All six days were handled above, so reaching this line means Monday to Friday without
  // Saturday.
  if (marcados.mid(0, 5) == kNombres.mid(0, 5)) return QStringLiteral("Lunes a viernes");
  return marcados.join(QStringLiteral(", "));
}

void qvFijarDias(TDataSet& d) {
  QVariantList dias;
  for (const char* columna : kColumnas) dias << d.FieldByName(QLatin1String(columna))->AsVariant();
  d.FieldByName(QStringLiteral("Dias"))->SetAsString(qvDiasSemana(dias));
}
