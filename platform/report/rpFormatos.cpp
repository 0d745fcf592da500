/*
 * Turns bound values into the text a report prints. Number patterns are read into a PatronNumero
 * and rendered by hand, with "," for decimals and "." for grouping. Date patterns are rewritten
 * into Qt's format and rendered in the Spanish (Argentina) locale. frxTextoValor looks the value
 * up in the value map first, and falls back to the display format or the type's default text only
 * when no entry and no rest text applies.
 */
#include "platform/report/rpFormatos.h"
#include <QLocale>
#include <cmath>

namespace rp {

namespace {

QLocale Local() {
  return QLocale(QLocale::Spanish, QLocale::Argentina);
}

struct PatronNumero {
  QString prefijo, sufijo;
  int enterosMinimos = 0;
  int decimalesMinimos = 0;
  int decimalesMaximos = 0;
  bool miles = false;
};

// Only the section before the first ';' is read. The prefix and suffix are whatever lies outside
// the first and last pattern characters. Inside, a '0' before the point counts a required integer
// digit, and a ',' before the point turns grouping on. After the point, each character counts a
// possible decimal, and a '0' makes every decimal up to it required. Example: "#,##0.00" gives
// grouping, one required integer digit, and two decimals, both required.
PatronNumero LeerPatron(const QString& texto) {
  PatronNumero p;
  const QString patron = texto.section(QLatin1Char(';'), 0, 0);
  const auto esDigito = [](QChar c) { return c == '0' || c == '#' || c == ',' || c == '.'; };
  int inicio = 0;
  while (inicio < patron.size() && !esDigito(patron[inicio])) ++inicio;
  int fin = patron.size();
  while (fin > inicio && !esDigito(patron[fin - 1])) --fin;
  p.prefijo = patron.left(inicio);
  p.sufijo = patron.mid(fin);
  bool decimales = false;
  for (int i = inicio; i < fin; ++i) {
    const QChar c = patron[i];
    if (c == '.') {
      decimales = true;
    } else if (c == ',') {
      p.miles = p.miles || !decimales;
    } else if (decimales) {
      ++p.decimalesMaximos;
      if (c == '0') p.decimalesMinimos = p.decimalesMaximos;
    } else if (c == '0') {
      ++p.enterosMinimos;
    }
  }
  return p;
}

// Puts a '.' before every digit that has a multiple of three digits after it, so "1234567" becomes
// "1.234.567".
QString Agrupar(const QString& enteros) {
  QString salida;
  for (int i = 0; i < enteros.size(); ++i) {
    if (i > 0 && (enteros.size() - i) % 3 == 0) salida += QLatin1Char('.');
    salida += enteros[i];
  }
  return salida;
}

// A date pattern to Qt's. The pattern is runs of letters in either case: d day, m month, y year,
// h hour, n minute, s second; an m or mm right after an hour (across ':' and blanks) is the
// minute too. Text in single or double quotes and any other letter print as they stand.
QString PatronQt(const QString& patron) {
  QString qt;
  bool tras_hora = false;
  for (int i = 0; i < patron.size();) {
    if (patron[i] == '"' || patron[i] == '\'') {
      const int cierre = patron.indexOf(patron[i], i + 1);
      const int fin = cierre < 0 ? patron.size() : cierre;
      // An unclosed quote runs to the end of the pattern, and single quotes inside the text are
      // doubled, which is how Qt's format escapes them.
      qt += QLatin1Char('\'') + patron.mid(i + 1, fin - i - 1).replace("'", "''") + '\'';
      i = fin + 1;
      continue;
    }
    const QChar c = patron[i].toLower();
    int n = 1;
    while (i + n < patron.size() && patron[i + n].toLower() == c) ++n;
    const QString corrida(n, c);
    if (c == 'd' || c == 'y') {
      qt += corrida;
    } else if (c == 'm') {
      // Example: "hh:mm" becomes "HH:mm", while "dd/mm" becomes "dd/MM".
      qt += tras_hora && n <= 2 ? corrida : corrida.toUpper();
    } else if (c == 'h') {
      qt += QString(std::min(n, 2), QLatin1Char('H'));
      tras_hora = true;
      i += n;
      continue;
    } else if (c == 'n') {
      qt += QString(std::min(n, 2), QLatin1Char('m'));
    } else if (c == 's') {
      qt += QString(std::min(n, 2), QLatin1Char('s'));
    } else if (c.isLetter()) {
      qt += QLatin1Char('\'') + patron.mid(i, n) + QLatin1Char('\'');
    } else {
      qt += patron.mid(i, n);
    }
    // Only ':' and blanks carry an hour's mark on to the next run. So "h:m" reads the m as
    // minutes, but "h/m" reads it as the month.
    if (c != ':' && c != ' ') tras_hora = false;
    i += n;
  }
  return qt;
}

// Booleans are tested before the numeric case because they convert to a number too. A string is
// never number-formatted, even when it reads as a number. Without a matching format, a date time
// at midnight prints the date alone, and doubles print with up to 15 significant digits and no
// thousands separator.
QString TextoBase(const QVariant& valor, const TfrxDisplayFormat& formato) {
  if (!valor.isValid() || valor.isNull()) return {};
  const int tipo = valor.metaType().id();
  const bool esFecha = tipo == QMetaType::QDate || tipo == QMetaType::QDateTime;
  if (formato.Kind == fkDateTime && esFecha)
    return frxFormatearFecha(valor.toDateTime(), formato.FormatStr);
  if (tipo == QMetaType::Bool) return valor.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
  bool numero = false;
  const double d = valor.toDouble(&numero);
  if (formato.Kind == fkNumeric && numero && tipo != QMetaType::QString)
    return frxFormatearNumero(d, formato.FormatStr);
  if (tipo == QMetaType::QDate) return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
  if (tipo == QMetaType::QDateTime) {
    const QDateTime f = valor.toDateTime();
    return f.time() == QTime(0, 0) ? f.toString(QStringLiteral("dd/MM/yyyy"))
                                   : f.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  }
  if (tipo == QMetaType::Double || tipo == QMetaType::Float) {
    QLocale local = Local();
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    return local.toString(d, 'g', 15);
  }
  return valor.toString();
}

// The key a value is looked up by in a value map: trimmed and lower case, with Booleans as
// "true"/"false". So an entry " TRUE " matches a true value.
QString Clave(const QVariant& valor) {
  if (!valor.isValid() || valor.isNull()) return {};
  if (valor.metaType().id() == QMetaType::Bool)
    return valor.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return valor.toString().trimmed().toLower();
}

}  // namespace

// Rounds to the most decimals first, then drops trailing zeros down to the required count.
// Example: -1234.5 by "#,##0.00" gives "1234.50", which is grouped and printed as "-1.234,50". The
// minus is left out when every printed digit is zero, so -0.001 by "0.00" prints "0,00". With no
// required integer digit, a zero integer part is dropped: 0.5 by "#.##" prints ",5".
QString frxFormatearNumero(double valor, const QString& patron) {
  const PatronNumero p = LeerPatron(patron);
  QString texto = QString::number(std::fabs(valor), 'f', p.decimalesMaximos);
  QString enteros = texto.section(QLatin1Char('.'), 0, 0);
  QString decimales = texto.section(QLatin1Char('.'), 1);
  while (decimales.size() > p.decimalesMinimos && decimales.endsWith(QLatin1Char('0')))
    decimales.chop(1);
  if (enteros == QLatin1String("0") && p.enterosMinimos == 0) enteros.clear();
  while (enteros.size() < p.enterosMinimos) enteros.prepend(QLatin1Char('0'));
  if (p.miles) enteros = Agrupar(enteros);
  const bool cero =
      enteros.count(QLatin1Char('0')) + enteros.count(QLatin1Char('.')) == enteros.size() &&
      decimales.count(QLatin1Char('0')) == decimales.size();
  QString salida = enteros;
  if (!decimales.isEmpty()) salida += QLatin1Char(',') + decimales;
  if (salida.isEmpty()) salida = QStringLiteral("0");
  if (valor < 0 && !cero) salida.prepend(QLatin1Char('-'));
  return p.prefijo + salida + p.sufijo;
}

QString frxFormatearFecha(const QDateTime& valor, const QString& patron) {
  return Local().toString(valor, PatronQt(patron));
}

QString frxTextoValor(const QVariant& valor, const TfrxDisplayFormat& formato,
                      const TfrxMapaValores& mapa) {
  // Entries are tried in order, and the first whose trimmed, lower-case value equals the key wins.
  // The rest text, when set, stands for every unmatched value.
  if (!mapa.Vacio()) {
    const QString clave = Clave(valor);
    for (const auto& [v, texto] : mapa.Valores)
      if (v.trimmed().toLower() == clave) return texto;
    if (mapa.Resto) return *mapa.Resto;
  }
  return TextoBase(valor, formato);
}

}  // namespace rp
