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
// "WHERE"; it is cut before its first ";"; then " WHERE (key = :key)" is appended.
QString qmtTextoRelectura(const QString& consulta, const QString& identityField,
                          bool activarMaestro);

// The table an insert writes: the text after the first "insert into " (ignoring case) up to the
// end of that line; empty when there is no such text.
QString qmtTablaAdivinada(const QString& insercion);

// The statement appended to an insert to read the key the server generated last, as the field
// LastAutoIncField.
QString qmtTextoUltimaClave(const QString& tabla);

// The form (for nxPrepararSentencia) in which the re-read of a record just inserted sends its
// parameters: one left null takes the key the server generated last (0 when none), so the re-read
// goes with the insert.
QString qmtFormaClaveGenerada();

}  // namespace qmt
