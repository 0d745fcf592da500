/*
 * Fills calculated fields of a data set's current record with sums. qvFijarSuma adds the named
 * fields into one target. qvTotalesRejilla names each cell from the pattern, sums every row and
 * every column, and then sums the column totals.
 */
#include "datamodel/qvSumas.h"

#include "platform/db/DB.h"

void qvFijarSuma(TDataSet& d, const QString& campo, const QStringList& sumandos) {
  double suma = 0;
  bool vacia = false;
  for (const QString& sumando : sumandos) {
    const TField* f = d.FieldByName(sumando);
    vacia = vacia || f->IsNull();
    // Once an addend is null the flag stays set and the rest are not added, so the target is
    // cleared instead of holding a partial sum.
    if (!vacia) suma += f->AsFloat();
  }
  TField* destino = d.FieldByName(campo);
  if (vacia)
    destino->Clear();
  else
    destino->SetAsFloat(suma);
}

void qvTotalesRejilla(TDataSet& d, const QString& celda, const QStringList& totalesFila,
                      const QStringList& totalesColumna, const QString& total) {
  const auto nombre = [&](qsizetype fila, qsizetype columna) {
    return QString(celda)
        .replace(QStringLiteral("%1"), QString::number(fila + 1))
        .replace(QStringLiteral("%2"), QString::number(columna + 1));
  };
  for (qsizetype f = 0; f < totalesFila.size(); ++f) {
    QStringList celdas;
    for (qsizetype c = 0; c < totalesColumna.size(); ++c) celdas << nombre(f, c);
    qvFijarSuma(d, totalesFila[f], celdas);
  }
  for (qsizetype c = 0; c < totalesColumna.size(); ++c) {
    QStringList celdas;
    for (qsizetype f = 0; f < totalesFila.size(); ++f) celdas << nombre(f, c);
    qvFijarSuma(d, totalesColumna[c], celdas);
  }
  qvFijarSuma(d, total, totalesColumna);
}
