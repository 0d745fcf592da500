#include "datamodel/qvFamilias.h"

#include <deque>
#include <mutex>
#include <string>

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
  return QStringList{QStringLiteral("A")} + qvPrefijar(QStringLiteral("P"), qvNumeros(1, n));
}

QString qvDeclarar(const QStringList& nombres, const char* tipo) {
  return qvSerie(QStringLiteral("%1 ") + QLatin1String(tipo), nombres, QStringLiteral("; "));
}

QString qvColumnas(const char* alias, const QStringList& nombres) {
  return qvSerie(QLatin1String(alias) + QStringLiteral(".%1"), nombres);
}

const char* qvGuardar(const QString& texto) {
  static std::mutex cerrojo;
  static std::deque<std::string> textos;  // a deque never moves its elements
  const std::lock_guard guarda(cerrojo);
  return textos.emplace_back(texto.toStdString()).c_str();
}

}  // namespace qv
