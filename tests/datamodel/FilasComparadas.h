// FilasComparadas.h — a data set's rows read through another text than its own, and the values in
// which they differ from the rows of its own text, each named by its row and its field.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <algorithm>
#include <vector>

#include "session/qmtMemTable.h"

namespace prueba {

// Every row of the data set, each value by its field, read through the text given; the data set
// is left open on its own text.
inline std::vector<QVariantList> filasCon(TnxMemQuery& d, const QString& texto) {
  const QStringList propio = d.SQL;
  d.SQL = texto.split(QLatin1Char('\n'));
  d.Reabrir();
  std::vector<QVariantList> filas;
  for (d.First(); !d.Eof(); d.Next()) {
    QVariantList fila;
    for (int i = 0; i < d.FieldCount(); ++i) fila << d.Fields(i)->AsVariant();
    filas.push_back(fila);
  }
  d.SQL = propio;
  d.Reabrir();
  return filas;
}

// Where the rows of the data set's own text differ from those of the reference text: "row 3,
// Campo: 'own' instead of 'reference'" for each value, "row 4 missing" or "row 4 extra" for a row
// one side lacks. Empty when they are the same rows in the same order.
inline QStringList diferenciasCon(TnxMemQuery& d, const QString& referencia) {
  const std::vector<QVariantList> esperadas = filasCon(d, referencia);
  const std::vector<QVariantList> propias = filasCon(d, d.SQL.join(QLatin1Char('\n')));
  QStringList diferencias;
  const auto texto = [](const QVariant& v) {
    return v.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + v.toString() + '\'';
  };
  for (size_t f = 0; f < std::max(esperadas.size(), propias.size()); ++f) {
    const QString fila = QStringLiteral("row %1").arg(f + 1);
    if (f >= propias.size()) {
      diferencias << fila + QStringLiteral(" missing");
      continue;
    }
    if (f >= esperadas.size()) {
      diferencias << fila + QStringLiteral(" extra");
      continue;
    }
    for (int c = 0; c < d.FieldCount(); ++c)
      if (propias[f][c] != esperadas[f][c])
        diferencias << QStringLiteral("%1, %2: %3 instead of %4")
                           .arg(fila, d.Fields(c)->FieldName(), texto(propias[f][c]),
                                texto(esperadas[f][c]));
  }
  return diferencias;
}

}  // namespace prueba
