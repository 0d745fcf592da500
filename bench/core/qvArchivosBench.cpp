// Speed of the core's file work on a 20 MB file: the copy in 500-byte blocks that keeps the
// window responsive, beside a plain file copy (the floor), and packing and unpacking it.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "core/qvArchivos.h"
#include "core/qvCarpetas.h"

namespace {

constexpr qint64 kMB = 1024 * 1024;
constexpr qint64 kTamanio = 20 * kMB;

void medir(const char* nombre, const std::function<void()>& trabajo) {
  QElapsedTimer reloj;
  reloj.start();
  trabajo();
  const double segundos = double(reloj.nsecsElapsed()) / 1e9;
  std::printf("%-28s %8.3f s %8.1f MB/s\n", nombre, segundos, double(kTamanio) / kMB / segundos);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QTemporaryDir dir;
  qv::qvFijarCarpetaTrabajo(dir.path());
  const QString origen = dir.filePath("origen.bin");
  {
    QFile f(origen);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    QByteArray bloque(kMB, '\0');
    for (qint64 i = 0; i < kTamanio / kMB; ++i) {
      for (int j = 0; j < bloque.size(); ++j) bloque[j] = char((i * 131 + j * 7) % 251);
      f.write(bloque);
    }
  }
  medir("QFile::copy (piso)", [&] { QFile::copy(origen, dir.filePath("piso.bin")); });
  medir("qvCopiar", [&] { qv::qvCopiar(origen, dir.filePath("copia.bin")); });
  medir("qvCopiar con avance",
        [&] { qv::qvCopiar(origen, dir.filePath("avance.bin"), [](const QString&, int) {}); });
  medir("qvComprimir", [&] { qv::qvComprimir(origen, dir.filePath("a.zip")); });
  medir("qvDescomprimir",
        [&] { qv::qvDescomprimir(dir.filePath("a.zip"), dir.filePath("salida")); });
  return 0;
}
