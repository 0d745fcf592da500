// qmtTextoSQL.h — how the in-memory query dataset edits its statement texts before sending them.
#pragma once
#include <QString>
#include <QStringList>

namespace qmt {

// The SELECT as the inner query sends it: every "SIS_MODELO" becomes "SIS_" + the model version
// (case-sensitive). Without the master restriction (activarMaestro false), a text whose last line
// holds ":" loses its last two lines, where the data modules write "WHERE" and the master's
// condition, so that it yields every row.
QString qmtTextoConsulta(const QStringList& sql, bool activarMaestro);

// The SELECT that re-reads one record by its key: the trailing lines are dropped while the text
// holds "order by" outside parentheses; with the master restriction the text is cut before its last
// "WHERE"; it is cut before its first ";"; then " WHERE (key = :key)" is appended. The re-read of
// a record just inserted (alta) compares the key with the parameter or, when that is null, the key
// the server generated last, so that it goes in the insert's own round trip.
QString qmtTextoRelectura(const QString& consulta, const QString& identityField,
                          bool activarMaestro, bool alta = false);

// The table an insert writes: the text after the first "insert into " (ignoring case) up to the
// end of that line; empty when there is no such text.
QString qmtTablaAdivinada(const QString& insercion);

// The statement appended to an insert to read the key the server generated last, as the field
// LastAutoIncField.
QString qmtTextoUltimaClave(const QString& tabla);

}  // namespace qmt
