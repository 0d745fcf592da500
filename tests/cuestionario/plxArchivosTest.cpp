// The checked-in definition files: each is byte for byte what its source table generates, and
// each reads point by point and writes back to its own bytes.
#include "framework/plxClasses.h"
#include "platform/zip/Empaque.h"
#include "tools/generar-plx/plxCarpeta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace plx;

namespace {

QByteArray Leer(const QString& ruta) {
  QFile archivo(ruta);
  // An unreadable file yields an empty array, so a missing file shows up as a content mismatch
  // rather than an error.
  return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

QStringList Fuentes() {
  return plxFuentesDeCarpeta(FORMALIA_FUENTES_PLX);
}

std::string NombrePrueba(const testing::TestParamInfo<QString>& info) {
  // Cases are named after the file's base name, the part before the last dot.
  return QFileInfo(info.param).completeBaseName().toStdString();
}

class Fuente : public testing::TestWithParam<QString> {};

TEST_P(Fuente, GeneraElArchivoGuardado) {
  const QString nombre = QFileInfo(GetParam()).completeBaseName() + ".plx";
  // The generated bytes are written to the output folder before comparing, so a mismatch can be
  // inspected afterwards.
  QDir().mkpath(FORMALIA_PLX_GENERADOS);
  const QByteArray generado = plxGenerarDeCarpeta(FORMALIA_FUENTES_PLX, GetParam());
  QFile salida(QDir(FORMALIA_PLX_GENERADOS).filePath(nombre));
  ASSERT_TRUE(salida.open(QIODevice::WriteOnly | QIODevice::Truncate));
  salida.write(generado);
  EXPECT_EQ(generado, Leer(QDir(FORMALIA_PLX).filePath(nombre)))
      << nombre.toStdString() << " differs from its source: run scripts/generar-plx";
}

INSTANTIATE_TEST_SUITE_P(Cuestionario, Fuente, testing::ValuesIn(Fuentes()), NombrePrueba);

class Archivo : public testing::TestWithParam<QString> {};

// Reads every point on its own and writes it back, then the whole file, into a copy.
TEST_P(Archivo, SeLeeYSeEscribeIgualByteAByte) {
  const QString origen = QDir(FORMALIA_PLX).filePath(GetParam());
  QDir().mkpath(FORMALIA_PLX_GENERADOS "/reescritos");
  const QString copia = QDir(FORMALIA_PLX_GENERADOS "/reescritos").filePath(GetParam());
  // QFile::copy does not overwrite, so an earlier copy is removed first; the copy is made
  // owner-writable so it can be saved to.
  QFile::remove(copia);
  ASSERT_TRUE(QFile::copy(origen, copia));
  QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
  TArchivoPLX archivo;
  archivo.SetNombreArchivo(copia);
  archivo.Abrir();
  archivo.Analizar();
  ASSERT_GT(archivo.CantidadPuntos(), 0);
  // Clearing the model before each selection leaves exactly one item in it, the selected point;
  // the final comparison needs every byte of the rewritten copy to match the original.
  for (int i = 0; i < archivo.CantidadPuntos(); ++i) {
    archivo.Modelo()->Limpiar(true);
    archivo.SeleccionarPunto(i, -1);
    ASSERT_EQ(archivo.Modelo()->Cantidad(), 1) << "point " << i;
    archivo.Guardar();
  }
  archivo.GuardarArchivo();
  EXPECT_EQ(Leer(copia), Leer(origen));
}

QStringList Archivos() {
  // Sorted by name, so CadaArchivoTieneSuFuente passes only if Fuentes yields the same names in
  // the same order.
  return QDir(FORMALIA_PLX).entryList({QStringLiteral("*.plx")}, QDir::Files, QDir::Name);
}

INSTANTIATE_TEST_SUITE_P(Cuestionario, Archivo, testing::ValuesIn(Archivos()), NombrePrueba);

TEST(Cuestionario, CadaArchivoTieneSuFuente) {
  QStringList generados;
  for (const QString& fuente : Fuentes())
    generados.append(QFileInfo(fuente).completeBaseName() + ".plx");
  EXPECT_EQ(Archivos(), generados);
}

// The build packs exactly the checked-in files into the system file.
TEST(Cuestionario, ElArchivoDelSistemaLlevaLasFichas) {
  const empaque::Lector lector(FORMALIA_PLX_BASE);
  QStringList empaquetados;
  for (std::size_t i = 0; i < lector.Entradas().size(); ++i) {
    // Directory entries are skipped; each file entry is streamed through the callback into bytes.
    if (lector.Entradas()[i].carpeta) continue;
    const QString nombre = lector.Entradas()[i].nombre;
    empaquetados.append(nombre);
    QByteArray bytes;
    lector.Leer(i, [&bytes](const char* datos, qint64 n) { bytes.append(datos, n); });
    EXPECT_EQ(bytes, Leer(QDir(FORMALIA_PLX).filePath(nombre))) << nombre.toStdString();
  }
  // Sorted so the comparison does not depend on the archive's entry order.
  empaquetados.sort();
  EXPECT_EQ(empaquetados, Archivos());
}

}  // namespace
