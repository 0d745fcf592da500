// qvRevisionSQL.h — checks the statements of the in-memory queries of a data module against a
// presentation database: each is prepared on the server without being run.
#pragma once
#include <QObject>
#include <QStringList>

class TnxDatabase;
class TnxMemQuery;

// The faults of one data set, each a line naming the data set and the statement: a statement the
// server refuses; a declared data field missing from the SELECT's result, or of another type or
// text size; a write parameter that names no declared field. Checked: the SELECT with and without
// its master lines, the re-read by the identity field, and every statement of each write.
QStringList qvRevisarDataSet(TnxDatabase& base, const TnxMemQuery& q);
// The faults of every in-memory query of a module.
QStringList qvRevisarModulo(TnxDatabase& base, const QObject& modulo);
