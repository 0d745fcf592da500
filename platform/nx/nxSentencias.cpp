// nxSentencias.cpp — SQL texts as the client writes them: several statements, named parameters.
#include "platform/nx/nxSentencias.h"

#include <QRegularExpression>

namespace {

// Letters, digits and underscore: the characters that continue a parameter name.
bool esLetraNombre(QChar c) {
  return c.isLetterOrNumber() || c == '_';
}

// Length of the quoted part, comment or dollar-quoted part starting at i (0 when none starts
// there).
int largoNoSql(const QString& t, int i) {
  const QChar c = t[i];
  const QChar sig = i + 1 < t.size() ? t[i + 1] : QChar();
  // A doubled quote stays inside, so 'a''b' is 6 long; an unclosed quote runs to the end of the
  // text.
  if (c == '\'' || c == '"') {
    int j = i + 1;
    while (j < t.size()) {
      if (t[j] == c) {
        if (j + 1 < t.size() && t[j + 1] == c) {
          j += 2;
          continue;
        }
        return j + 1 - i;
      }
      ++j;
    }
    return t.size() - i;
  }
  // The newline stays outside the comment and is copied as SQL.
  if (c == '-' && sig == '-') {
    const int fin = t.indexOf('\n', i);
    return (fin < 0 ? t.size() : fin) - i;
  }
  if (c == '/' && sig == '*') {
    const int fin = t.indexOf("*/", i + 2);
    return (fin < 0 ? t.size() : fin + 2) - i;
  }
  // A tag of letters and underscores only, so "$1" starts no quote, nor does a "$" that follows a
  // name character; "$f$...$f$" spans up to the matching tag.
  if (c == '$' && (i == 0 || !esLetraNombre(t[i - 1]))) {
    int j = i + 1;
    while (j < t.size() && (t[j].isLetter() || t[j] == '_')) ++j;
    if (j < t.size() && t[j] == '$') {
      const QString marca = t.mid(i, j - i + 1);
      const int fin = t.indexOf(marca, j + 1);
      return (fin < 0 ? t.size() : fin + marca.size()) - i;
    }
  }
  return 0;
}

}  // namespace

QStringList nxDividirSentencias(const QString& texto) {
  QStringList sentencias;
  int inicio = 0;
  // Each piece is trimmed, and blank ones, as between ";;", are dropped.
  auto agregar = [&](int fin) {
    const QString s = texto.mid(inicio, fin - inicio).trimmed();
    if (!s.isEmpty()) sentencias << s;
  };
  for (int i = 0; i < texto.size();) {
    if (const int n = largoNoSql(texto, i)) {
      i += n;
    } else if (texto[i] == ';') {
      agregar(i);
      inicio = ++i;
    } else {
      ++i;
    }
  }
  // The last statement needs no closing semicolon.
  agregar(texto.size());
  return sentencias;
}

TnxSentencia nxPrepararSentencia(const QString& sentencia, const QString& forma) {
  TnxSentencia r;
  const QString& t = sentencia;
  for (int i = 0; i < t.size();) {
    if (const int n = largoNoSql(t, i)) {
      r.sql += t.mid(i, n);
      i += n;
      continue;
    }
    const bool dosPuntos = t[i] == ':';
    const bool esParametro = dosPuntos && i + 1 < t.size() &&
                             (t[i + 1].isLetter() || t[i + 1] == '_') &&
                             (i == 0 || t[i - 1] != ':');
    // Both colons are copied together so the second one is never read as a parameter start;
    // "x::int" stays as it is.
    if (dosPuntos && i + 1 < t.size() && t[i + 1] == ':') {
      r.sql += "::";
      i += 2;
      continue;
    }
    if (!esParametro) {
      r.sql += t[i++];
      continue;
    }
    int j = i + 1;
    while (j < t.size() && esLetraNombre(t[j])) ++j;
    const QString nombre = t.mid(i + 1, j - i - 1);
    int numero = -1;
    // Names are compared ignoring case, so ":a, :b, :A" becomes "$1, $2, $1".
    for (int k = 0; k < r.parametros.size() && numero < 0; ++k)
      if (r.parametros[k].compare(nombre, Qt::CaseInsensitive) == 0) numero = k;
    if (numero < 0) {
      r.parametros << nombre;
      numero = r.parametros.size() - 1;
    }
    r.sql += forma.arg(numero + 1);
    i = j;
  }
  return r;
}

std::optional<TnxSentencia> nxSentenciaExigente(const TnxSentencia& sentencia) {
  static const QRegularExpression kEscritura(QStringLiteral("^(update|delete)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression kDevuelve(QStringLiteral("\\breturning\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
  // Only a text that begins with UPDATE or DELETE has a strict form, and one that already holds
  // RETURNING keeps its own. With no row changed, the CASE casts "nx_sin_filas 0" to integer and
  // fails at run time; otherwise it yields one null row.
  if (!kEscritura.match(sentencia.sql).hasMatch() || kDevuelve.match(sentencia.sql).hasMatch())
    return std::nullopt;
  // The text raised is built from the count, so the server cannot raise it while planning.
  return TnxSentencia{
      QStringLiteral("WITH nx_filas AS (%1\nRETURNING 1)\nSELECT CASE count(*) WHEN 0 "
                     "THEN ('%2 ' || count(*))::integer END FROM nx_filas")
          .arg(sentencia.sql, kSinFilas),
      sentencia.parametros};
}
