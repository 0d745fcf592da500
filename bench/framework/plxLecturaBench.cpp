// Reads the largest definition file of the test fixtures, repeated to 5 MB, and compares the
// parse (lines, sheet, points and every item) with merely decoding the bytes and splitting them
// into lines. Goal: the parse within three times that floor.
#include "framework/plxFunciones.h"

#include <QDirIterator>
#include <QFile>
#include <ctime>
#include <cstdio>
#include <functional>

using namespace plx;

namespace {

QString ArchivoMasGrande() {
  QString mayor;
  qint64 tamanio = -1;
  QDirIterator it(FORMALIA_FIXTURES, {"*.plx"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    if (info.size() > tamanio) {
      tamanio = info.size();
      mayor = info.filePath();
    }
  }
  return mayor;
}

// The file's points repeated between its head and its "</Ficha>" until the text reaches 5 MB.
QByteArray Repetido(const QByteArray& original) {
  const qsizetype primerPunto = original.indexOf("<Punto ");
  const qsizetype fin = original.lastIndexOf("</Ficha>");
  const QByteArray cabeza = original.left(primerPunto);
  const QByteArray cuerpo = original.mid(primerPunto, fin - primerPunto);
  QByteArray resultado = cabeza;
  while (resultado.size() < 5 * 1024 * 1024) resultado += cuerpo;
  return resultado + "</Ficha>\r\n";
}

// The best of five runs in processor time, so that other work on the machine counts less.
double MejorTiempo(const std::function<void()>& trabajo) {
  double mejor = 1e9;
  for (int vuelta = 0; vuelta < 5; ++vuelta) {
    const std::clock_t inicio = std::clock();
    trabajo();
    mejor = std::min(mejor, double(std::clock() - inicio) / CLOCKS_PER_SEC);
  }
  return mejor;
}

}  // namespace

int main() {
  const QString nombre = ArchivoMasGrande();
  QFile archivo(nombre);
  if (!archivo.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "No fixture found under %s\n", FORMALIA_FIXTURES);
    return 1;
  }
  const QByteArray bytes = Repetido(archivo.readAll());
  qsizetype lineas = 0;
  int items = 0;

  const double piso = MejorTiempo([&] { lineas = plxLeerLineas(bytes).size(); });
  const double lectura = MejorTiempo([&] {
    TArchivoPLX plx;
    plx.Lineas() = plxLeerLineas(bytes);
    plx.Analizar();
    for (int i = 0; i < plx.CantidadPuntos(); ++i) plx.GetPunto(i)->Visible = true;
    plx.SeleccionarPunto(-1, -1);
    items = static_cast<TItemPuntoCompuesto&>(*plx.Modelo()->GetItem(0)).Cantidad();
  });

  std::printf("file: %s repeated to %lld bytes, %lld lines, %d items\n", qPrintable(nombre),
              static_cast<long long>(bytes.size()), static_cast<long long>(lineas), items);
  std::printf("decode and split: %8.1f ms  %12.0f lines/s\n", piso * 1000, lineas / piso);
  std::printf("full parse:       %8.1f ms  %12.0f lines/s\n", lectura * 1000, lineas / lectura);
  std::printf("parse / floor:    %8.2f (goal: 3.00 or less)\n", lectura / piso);
  return 0;
}
