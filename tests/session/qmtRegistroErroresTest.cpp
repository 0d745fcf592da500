// The file "ErroresBD.txt": dated blocks in the work folder, emptied once it grew past 512 lines.
#include <gtest/gtest.h>

#include <QFile>

#include "core/qvCarpetas.h"
#include "session/qmtRegistroErrores.h"
#include "tests/core/Prueba.h"

namespace {

// Reads the whole file as UTF-8 and splits it on '\n', so a file that ends in a line break gives
// an empty last element; the open is checked with EXPECT because an ASSERT cannot return from a
// function that returns a value.
QStringList lineasDe(const QString& archivo) {
  QFile f(archivo);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
  return QString::fromUtf8(f.readAll()).split('\n');
}

// Fills the file with numbered lines "anterior 0", "anterior 1" and so on, so a test can tell by
// the first line whether the old content survived.
void escribirLineas(const QString& archivo, int cuantas) {
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
  for (int i = 0; i < cuantas; ++i) f.write(QByteArray("anterior ") + QByteArray::number(i) + "\n");
}

TEST(RegistroErrores, AgregaUnBloqueFechadoConElNombreDelDataSet) {
  prueba::CarpetaTrabajo carpeta;
  qmt::qmtRegistrarError("nxqCarreras",
                         "La fuente de datos Maestra no tiene asignado un objeto DataSet.");
  qmt::qmtRegistrarError("nxqDocentes", "segundo");
  const QStringList lineas = lineasDe(carpeta.ruta() + "ErroresBD.txt");
  ASSERT_EQ(lineas.size(), 11);  // two blocks of five lines and the final line break
  // Each block is a rule of 33 dashes, a non-empty dated line, the data set's name with its
  // message and the fixed advice appended, the rule again and an empty line.
  EXPECT_EQ(lineas[0], QString(33, '-'));
  EXPECT_FALSE(lineas[1].isEmpty());
  EXPECT_EQ(lineas[2],
            "nxqCarreras: La fuente de datos Maestra no tiene asignado un objeto DataSet. Si el "
            "problema persiste, contáctese con el administrador.");
  EXPECT_EQ(lineas[3], QString(33, '-'));
  EXPECT_EQ(lineas[4], "");
  EXPECT_TRUE(lineas[7].startsWith("nxqDocentes: segundo"));
  EXPECT_EQ(prueba::permisos(qv::qvArchivoErroresBD()), QFile::ReadOwner | QFile::WriteOwner);
}

TEST(RegistroErrores, VaciaElArchivoSoloCuandoPasaDe512Lineas) {
  // Each pair is the number of lines already there and the number expected after one more block:
  // 512 lines are kept and grow by five to 517, while 513 make the file emptied first, leaving
  // only the five new lines.
  const std::pair<int, int> casos[] = {{512, 512 + 5}, {513, 5}};
  for (const auto& [antes, despues] : casos) {
    prueba::CarpetaTrabajo carpeta;
    escribirLineas(qv::qvArchivoErroresBD(), antes);
    qmt::qmtRegistrarError("nxq", "falla");
    QStringList lineas = lineasDe(qv::qvArchivoErroresBD());
    // Drops the empty element that the final line break leaves.
    lineas.removeLast();
    EXPECT_EQ(lineas.size(), despues) << antes;
    // The old first line is still there exactly when the file was not emptied, that is when more
    // than the new block's five lines remain.
    EXPECT_EQ(lineas.first() == "anterior 0", despues > 5) << antes;
  }
}

}  // namespace
