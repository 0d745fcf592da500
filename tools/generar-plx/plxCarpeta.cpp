/*
 * Turns a folder of sheet sources into definition files. plxFuentesDeCarpeta lists the sources.
 * For each source, plxGenerarDeCarpeta reads the shared sets again, when kComunes exists, and
 * expands that one sheet. plxGenerarCarpeta writes each result under the source's base name with
 * ".plx".
 */
#include "tools/generar-plx/plxCarpeta.h"

#include <QDir>
#include <QFile>

namespace plx {

namespace {

QString LeerTexto(const QString& ruta) {
  QFile archivo(ruta);
  if (!archivo.open(QIODevice::ReadOnly))
    throw qv::EInOutError(QStringLiteral("No se pudo leer %1").arg(ruta));
  return QString::fromUtf8(archivo.readAll());
}

}  // namespace

QStringList plxFuentesDeCarpeta(const QString& carpeta) {
  QStringList fuentes = QDir(carpeta).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
  // The shared-sets file is also "*.md", so it is taken out here to keep it from being expanded as
  // a sheet.
  fuentes.removeAll(QString::fromLatin1(kComunes));
  return fuentes;
}

QByteArray plxGenerarDeCarpeta(const QString& carpeta, const QString& fuente) {
  const QDir dir(carpeta);
  const QString comunes = QString::fromLatin1(kComunes);
  const auto conjuntos = dir.exists(comunes)
                             ? plxLeerConjuntos(comunes, LeerTexto(dir.filePath(comunes)))
                             : QMap<QString, QString>();
  return plxGenerarArchivo(plxLeerFuente(fuente, LeerTexto(dir.filePath(fuente)), conjuntos));
}

void plxGenerarCarpeta(const QString& carpeta, const QString& destino) {
  QDir().mkpath(destino);
  for (const QString& fuente : plxFuentesDeCarpeta(carpeta)) {
    const QByteArray bytes = plxGenerarDeCarpeta(carpeta, fuente);
    QFile salida(QDir(destino).filePath(QFileInfo(fuente).completeBaseName() + ".plx"));
    // When the existing output already holds exactly these bytes, it is not rewritten. A missing
    // file fails this open and falls through to writing.
    if (salida.open(QIODevice::ReadOnly) && salida.readAll() == bytes) continue;
    salida.close();
    // A failed open and a short write are both reported as an I/O error naming the output file.
    if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        salida.write(bytes) != bytes.size())
      throw qv::EInOutError(QStringLiteral("No se pudo escribir %1").arg(salida.fileName()));
  }
}

}  // namespace plx
