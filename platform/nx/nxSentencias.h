// nxSentencias.h — SQL texts as the client writes them: several statements, named parameters.
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Splits a text at ";" outside quotes, quoted identifiers, dollar quotes and comments; blank
// statements are dropped.
QStringList nxDividirSentencias(const QString& texto);

// How a parameter is written in the SQL sent: "%1" stands for its number.
inline const QString kFormaParametro = QStringLiteral("$%1");

// One statement with its named parameters (":name", ":OLD_name") replaced by $1, $2, ... (or
// written in another form holding "$%1"); a name used twice, in any case, is one parameter. "::"
// casts and text inside quotes are left alone.
struct TnxSentencia {
  QString sql;
  QStringList parametros;  // the names, in the order of their numbers
};
TnxSentencia nxPrepararSentencia(const QString& sentencia, const QString& forma = kFormaParametro);

// The statement that fails when it touches no row: an UPDATE or DELETE without a RETURNING of
// its own, sent inside a query that raises an error holding kSinFilas when the statement changed
// nothing (and returns one row otherwise). Another statement has no such form: null.
std::optional<TnxSentencia> nxSentenciaExigente(const TnxSentencia& sentencia);
// What the error of a statement made by nxSentenciaExigente that touched no row holds.
inline const QString kSinFilas = QStringLiteral("nx_sin_filas");
