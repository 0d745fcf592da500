/*
 * Expands compact name patterns into lists of field names and declaration text, and keeps strings
 * alive for callers that need a lasting const char*. Numbers and prefixes build item lists,
 * qvSerie fills a pattern once per item, and qvExpandir unfolds braces recursively. qvCampos
 * applies that expansion to every name in every typed group.
 */
#include "datamodel/qvFamilias.h"

#include <QRegularExpression>
#include <mutex>
#include <string>
#include <unordered_set>

namespace qv {

QStringList qvNumeros(int desde, int hasta) {
  QStringList lista;
  for (int i = desde; i <= hasta; ++i) lista << QString::number(i);
  return lista;
}

QStringList qvPrefijar(const QString& prefijo, const QStringList& items) {
  QStringList lista;
  for (const QString& item : items) lista << prefijo + item;
  return lista;
}

QString qvSerie(const QString& patron, const QStringList& items, const QString& separador) {
  QStringList partes;
  // Every %1 in the pattern is replaced, not only the first.
  for (const QString& item : items) partes << QString(patron).replace(QStringLiteral("%1"), item);
  return partes.join(separador);
}

QStringList qvFamilias(const QStringList& patrones, const QStringList& items) {
  QStringList nombres;
  for (const QString& patron : patrones)
    nombres << qvSerie(patron, items, QStringLiteral("\n")).split(QLatin1Char('\n'));
  return nombres;
}

QStringList qvPeriodos(int n) {
  // For example, qvPeriodos(3) gives A, P1, P2, P3.
  return QStringList{QStringLiteral("A")} + qvPrefijar(QStringLiteral("P"), qvNumeros(1, n));
}

QString qvDeclarar(const QStringList& nombres, const char* tipo) {
  return qvSerie(QStringLiteral("%1 ") + QLatin1String(tipo), nombres, QStringLiteral("; "));
}

QString qvColumnas(const char* alias, const QStringList& nombres) {
  return qvSerie(QLatin1String(alias) + QStringLiteral(".%1"), nombres);
}

namespace {

// The items of one brace: "A,P1–P7" gives A, P1..P7.
QStringList itemsLlave(const QString& llave) {
  // Only the first prefix is kept: in P1–P7 the second P is matched by \D* and dropped. An item
  // that does not match, such as A, is kept as written.
  static const QRegularExpression rango(QStringLiteral(R"(^(\D*)(\d+)[–-]\D*(\d+)$)"));
  QStringList items;
  for (const QString& item : llave.split(QLatin1Char(','))) {
    const auto m = rango.match(item.trimmed());
    if (m.hasMatch())
      items << qvPrefijar(m.captured(1), qvNumeros(m.captured(2).toInt(), m.captured(3).toInt()));
    else
      items << item.trimmed();
  }
  return items;
}

// The comma-separated names of a group, commas inside braces kept.
QStringList nombresGrupo(const QString& texto) {
  QStringList nombres;
  QString actual;
  int nivel = 0;
  for (const QChar c : texto) {
    if (c == QLatin1Char('{')) ++nivel;
    if (c == QLatin1Char('}')) --nivel;
    if (c == QLatin1Char(',') && nivel == 0) {
      nombres << actual.trimmed();
      actual.clear();
    } else {
      actual += c;
    }
  }
  nombres << actual.trimmed();
  return nombres;
}

}  // namespace

QStringList qvExpandir(const QString& familia) {
  const qsizetype abre = familia.indexOf(QLatin1Char('{'));
  if (abre < 0) return {familia};
  const qsizetype cierra = familia.indexOf(QLatin1Char('}'), abre);
  QStringList nombres;
  // Each item of the first brace is joined with every expansion of the rest, so N{1-2}{A,B} gives
  // N1A, N1B, N2A, N2B.
  for (const QString& item : itemsLlave(familia.mid(abre + 1, cierra - abre - 1)))
    for (const QString& resto : qvExpandir(familia.mid(cierra + 1)))
      nombres << familia.left(abre) + item + resto;
  return nombres;
}

QString qvCampos(const QString& grupos) {
  QStringList campos;
  QString sufijo;
  for (QString grupo : grupos.split(QLatin1Char(';'))) {
    grupo = grupo.trimmed();
    // sufijo is never cleared, so this group and every later group get the suffix. mid(10) drops
    // the ten characters of "calculado:".
    if (grupo.startsWith(QLatin1String("calculado:"))) {
      sufijo = QStringLiteral(" calculado");
      grupo = grupo.mid(10).trimmed();
    }
    // The last word is the type, and everything before it is the names. For example, "V{1-2},
    // Total int" gives "V1 int; V2 int; Total int".
    const qsizetype espacio = grupo.lastIndexOf(QLatin1Char(' '));
    const QString tipo = grupo.mid(espacio + 1);
    for (const QString& nombre : nombresGrupo(grupo.left(espacio)))
      for (const QString& campo : qvExpandir(nombre)) campos << campo + ' ' + tipo + sufijo;
  }
  return campos.join(QStringLiteral("; "));
}

const char* qvGuardar(const QString& texto) {
  static std::mutex cerrojo;
  static std::unordered_set<std::string> textos;  // a set's nodes never move
  const std::lock_guard guarda(cerrojo);
  // Equal texts return the same pointer, and that pointer lasts as long as the set does.
  return textos.insert(texto.toStdString()).first->c_str();
}

}  // namespace qv
