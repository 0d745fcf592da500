// ArchivosPrueba.h — small file helpers of the tests that work on files and folders.
#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace prueba {

// Writes the bytes, creating the folders on the way.
inline void escribir(const QString& ruta, const QByteArray& contenido) {
  QDir().mkpath(QFileInfo(ruta).absolutePath());
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
  f.write(contenido);
}

// The file's bytes; empty when it cannot be read.
inline QByteArray leer(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Everything under a folder, as sorted relative paths.
inline QStringList arbol(const QString& carpeta) {
  QStringList todo;
  QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) todo.append(QDir(carpeta).relativeFilePath(it.next()));
  todo.sort();
  return todo;
}

}  // namespace prueba
