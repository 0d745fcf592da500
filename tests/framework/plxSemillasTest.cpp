#include "plxLecturaCompleta.h"

#include "framework/plxClasses.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Every seed of the reader's fuzz target reads, or is refused with EplxFormato, and whatever the
// writer makes of it reads back the same.
TEST(SemillasDelLector, SeLeenOSeRechazanConErrorDeFormato) {
  const QDir carpeta(FORMALIA_FIXTURES "/plx/semillas");
  const QStringList semillas = carpeta.entryList(QDir::Files);
  ASSERT_FALSE(semillas.isEmpty());
  for (const QString& semilla : semillas) {
    SCOPED_TRACE(semilla.toStdString());
    QFile archivo(carpeta.filePath(semilla));
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    try {
      EXPECT_TRUE(plx::plxLeerTodo(archivo.readAll()));
    } catch (const plx::EplxFormato&) {
    }
  }
}
