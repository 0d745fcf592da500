// Speed of the core's file work on a 20 MB file, each against the same work done bare with the
// same libraries: the copy in 500-byte blocks that keeps the window responsive (log, replacing
// the destination whole, checks) against a loop of 500-byte reads and writes that processes the
// pending events after each block; packing and unpacking (log, unpacking into a work folder and
// moving into place) against the packer's own calls. Rounds alternate (ours, peer, ...); the
// figures are medians of wall-clock time, the disk taking part. Goal: each within 1.2 times its
// peer.
// Usage: bench_core [--rondas N]
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

#include "bench/Rondas.h"
#include "core/qvArchivos.h"
#include "core/qvCarpetas.h"
#include "platform/zip/Empaque.h"

namespace {

constexpr qint64 kMB = 1024 * 1024;
constexpr qint64 kTamanio = 20 * kMB;

// The bare copy: the same blocks, the same events processed, no log and no whole replacement.
void copiarEnBloques(const QString& origen, const QString& destino) {
  QFile entrada(origen), salida(destino);
  if (!entrada.open(QIODevice::ReadOnly) || !salida.open(QIODevice::WriteOnly))
    throw std::runtime_error("no se pudo abrir la copia");
  char bloque[500];
  for (qint64 leidos; (leidos = entrada.read(bloque, sizeof bloque)) > 0;) {
    if (salida.write(bloque, leidos) < leidos) throw std::runtime_error("no se pudo escribir");
    QCoreApplication::processEvents();
  }
}

// One part's alternating rounds, its figures and its ratio.
void comparar(const char* parte, int rondas, const std::function<void()>& nuestro,
              const std::function<void()>& par) {
  std::vector<double> nuestros, pares;
  for (int ronda = 0; ronda < rondas; ++ronda) {
    nuestros.push_back(bch::segundos(nuestro));
    pares.push_back(bch::segundos(par));
  }
  const bch::Resumen n = bch::resumir(nuestros), p = bch::resumir(pares);
  std::printf("%s, %d rounds each, %.0f MB/s ours\n", parte, rondas,
              double(kTamanio) / kMB / n.mediana);
  bch::imprimir("ours", n);
  bch::imprimir("peer", p);
  bch::imprimirRazon(n, p, 1.2);
}

}  // namespace

int main(int argc, char* argv[]) {
  const int rondas = bch::rondasPedidas(argc, argv, 9, "uso: bench_core [--rondas N]");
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
  comparar(
      "copy in 500-byte blocks", rondas, [&] { qv::qvCopiar(origen, dir.filePath("copia.bin")); },
      [&] { copiarEnBloques(origen, dir.filePath("bloques.bin")); });
  comparar(
      "pack", rondas, [&] { qv::qvComprimir(origen, dir.filePath("a.zip")); },
      [&] { empaque::Comprimir(origen, dir.filePath("b.zip")); });
  comparar(
      "unpack", rondas, [&] { qv::qvDescomprimir(dir.filePath("a.zip"), dir.filePath("salida")); },
      [&] {
        QDir(dir.filePath("bare")).removeRecursively();
        empaque::Descomprimir(dir.filePath("b.zip"), dir.filePath("bare"));
      });
  return 0;
}
