/*
 * Keeps the checker log as an in-memory list capped at kLineasComprobador lines, with one optional
 * listener. Every change calls the listener: an append, including one that drops the oldest line,
 * and an empty.
 */
#include "core/qvLog.h"

#include <QLocale>

namespace qv {

namespace {

struct Comprobador {
  QStringList lineas;
  std::function<void()> alCambiar;
};

// A function-local static, so the log exists on first use, whatever the order of static set-up.
Comprobador& comprobador() {
  static Comprobador c;
  return c;
}

void avisar() {
  if (comprobador().alCambiar) comprobador().alCambiar();
}

// The locale's long time format without the time zone, as the logs have always shown it.
QString formatoHora(const QLocale& locale) {
  QString formato = locale.timeFormat(QLocale::LongFormat);
  // Removes every 't' in the format. For "HH:mm:ss t" this leaves "HH:mm:ss " and trimmed() drops
  // the blank.
  formato.remove(QLatin1Char('t'));
  return formato.trimmed();
}

}  // namespace

QString qvFechaHora(const QDateTime& momento) {
  const QLocale locale;
  return locale.toString(momento.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
         locale.toString(momento.time(), formatoHora(locale));
}

void qvRegistrarLog(const QString& texto) {
  auto& lineas = comprobador().lineas;
  lineas.append(QLatin1Char('[') + qvFechaHora(QDateTime::currentDateTime()) +
                QStringLiteral("] ") + texto);
  while (lineas.size() > kLineasComprobador) lineas.removeFirst();
  avisar();
}

QString qvUltimasLineasLog(int n) {
  const auto& lineas = comprobador().lineas;
  QStringList ultimas;
  // Walks backward from the newest line; n of 0 or less gives an empty text.
  for (qsizetype i = lineas.size() - 1; i >= 0 && ultimas.size() < n; --i)
    ultimas.append(lineas[i]);
  return ultimas.join(QStringLiteral("\r\n"));
}

QString qvUltimaLineaLog() {
  const auto& lineas = comprobador().lineas;
  return lineas.isEmpty() ? QString() : lineas.last();
}

QStringList qvLineasLog() {
  return comprobador().lineas;
}

void qvVaciarLog() {
  comprobador().lineas.clear();
  avisar();
}

void qvSuscribirLog(std::function<void()> alCambiar) {
  comprobador().alCambiar = std::move(alCambiar);
}

}  // namespace qv
