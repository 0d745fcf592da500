// nxSentencias.h — SQL texts as the client writes them: several statements, named parameters.
#pragma once
#include <QString>
#include <QStringList>

// Splits a text at ";" outside quotes, quoted identifiers, dollar quotes and comments; blank
// statements are dropped.
QStringList nxDividirSentencias(const QString& texto);

// One statement with its named parameters (":name", ":OLD_name") replaced by $1, $2, ...; a name
// used twice, in any case, is one parameter. "::" casts and text inside quotes are left alone.
struct TnxSentencia {
  QString sql;
  QStringList parametros;  // the names, in the order of their numbers
};
TnxSentencia nxPrepararSentencia(const QString& sentencia);
