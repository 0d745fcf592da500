/*
 * Keeps the error log whole: the file is read into lines, emptied when past the limit, given one
 * dated block and written back in full, so a failure at either open loses only the new block.
 */
#include "session/qmtRegistroErrores.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>

#include "core/qvCarpetas.h"
#include "core/qvLog.h"

namespace qmt {

namespace {

QStringList leerLineas(const QString& archivo) {
  QFile f(archivo);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QString texto = QString::fromUtf8(f.readAll());
  // The trailing break is dropped so the split yields no empty last line; an empty or unreadable
  // file gives no lines.
  if (texto.endsWith(QLatin1Char('\n'))) texto.chop(1);
  return texto.isEmpty() ? QStringList() : texto.split(QLatin1Char('\n'));
}

}  // namespace

void qmtRegistrarError(const QString& dataSet, const QString& texto) {
  const QString archivo = qv::qvArchivoErroresBD();
  QStringList lineas = leerLineas(archivo);
  // Up to 512 lines the old blocks stay; at 513 or more they are all cleared before the new block.
  if (lineas.size() > kLineasErroresBD) lineas.clear();
  const QString raya(33, QLatin1Char('-'));
  lineas << raya << qv::qvFechaHora(QDateTime::currentDateTime())
         << dataSet + QStringLiteral(": ") + texto +
                QStringLiteral(" Si el problema persiste, contáctese con el administrador.")
         << raya << QString();
  QFile f(archivo);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text,
              QFile::ReadOwner | QFile::WriteOwner))
    return;
  f.write((lineas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

}  // namespace qmt
