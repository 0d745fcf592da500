/*
 * Rewrites the in-memory query's statement texts: the SELECT sent with or without its master's
 * condition, the one-record re-read built from that SELECT, and the key-reading SELECT appended to
 * an insert, with the table the insert names.
 */
#include "session/qmtTextoSQL.h"

#include "core/qvFunciones.h"

namespace qmt {

namespace {

const QChar kSalto = QLatin1Char('\n');

// The server's last generated key of the session.
const QString kUltimaClave = QStringLiteral("veld.ultima_clave()");

// The text without its last line (and the line break before it).
QString sinUltimaLinea(const QString& texto) {
  const qsizetype salto = texto.lastIndexOf(kSalto);
  return salto < 0 ? QString() : texto.left(salto);
}

// Whether the text holds "order by" outside parentheses (an aggregate's own order is inside).
bool ordenExterior(const QString& texto) {
  static const QString kOrden = QStringLiteral("order by");
  int nivel = 0;
  // The depth counts parentheses, so an "order by" inside them is passed over; an unmatched ")"
  // makes the depth negative and blocks every match until it is balanced again.
  for (qsizetype i = 0; i < texto.size(); ++i) {
    if (texto[i] == QLatin1Char('('))
      ++nivel;
    else if (texto[i] == QLatin1Char(')'))
      --nivel;
    else if (nivel == 0 &&
             QStringView(texto).mid(i, kOrden.size()).compare(kOrden, Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}

}  // namespace

QString qmtTextoConsulta(const QStringList& sql, bool activarMaestro) {
  QStringList lineas = sql;
  // Only a last line holding ":" (a parameter) is taken as the master's condition; with a single
  // such line, the text becomes empty.
  if (!activarMaestro && !lineas.isEmpty() && lineas.last().contains(QLatin1Char(':'))) {
    lineas.removeLast();
    if (!lineas.isEmpty()) lineas.removeLast();
  }
  return qv::qvReemplazar(lineas.join(kSalto), QStringLiteral("SIS_MODELO"),
                          QStringLiteral("SIS_") + qv::qvVersionModelo());
}

QString qmtTextoRelectura(const QString& consulta, const QString& identityField,
                          bool activarMaestro, bool alta) {
  QString texto = consulta;
  while (ordenExterior(texto)) texto = sinUltimaLinea(texto);
  if (activarMaestro) {
    const qsizetype donde = texto.lastIndexOf(QLatin1String("WHERE"), -1, Qt::CaseInsensitive);
    if (donde >= 0) texto.truncate(donde);
  }
  const qsizetype puntoYComa = texto.indexOf(QLatin1Char(';'));
  // Cutting at the first ";" keeps only the first statement, so the appended condition lands on
  // the SELECT.
  if (puntoYComa >= 0) texto.truncate(puntoYComa);
  // A sub-query is worked out once, so the key's index finds the row.
  if (alta)
    return texto + QStringLiteral(" WHERE (%1 = (SELECT COALESCE(:%1, %2, 0)))")
                       .arg(identityField, kUltimaClave);
  return texto + QStringLiteral(" WHERE (%1 = :%1)").arg(identityField);
}

QString qmtTablaAdivinada(const QString& insercion) {
  static const QString kInsertar = QStringLiteral("insert into ");
  const qsizetype inicio = insercion.indexOf(kInsertar, 0, Qt::CaseInsensitive);
  if (inicio < 0) return QString();
  const qsizetype desde = inicio + kInsertar.size();
  const qsizetype fin = insercion.indexOf(kSalto, desde);
  // With no line break after the name, the rest of the text is taken.
  return insercion.mid(desde, fin < 0 ? -1 : fin - desde).trimmed();
}

QString qmtTextoUltimaClave(const QString& tabla) {
  return QStringLiteral("SELECT %1 AS LastAutoIncField FROM %2 LIMIT 1;").arg(kUltimaClave, tabla);
}
}  // namespace qmt
