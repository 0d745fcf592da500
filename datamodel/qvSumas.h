// qvSumas.h — the sums that the topic modules' calculated fields hold.
#pragma once
#include <QString>
#include <QStringList>

class TDataSet;

// The field := the sum of the sumandos of the current record, empty when any of them is.
void qvFijarSuma(TDataSet& d, const QString& campo, const QStringList& sumandos);

// The totals of a grid of cells named by the pattern ("%1" the row, "%2" the column, both from
// 1): each row's total, each column's total and their sum.
void qvTotalesRejilla(TDataSet& d, const QString& celda, const QStringList& totalesFila,
                      const QStringList& totalesColumna, const QString& total);
