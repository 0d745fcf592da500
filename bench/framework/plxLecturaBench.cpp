// Reads definition files (one with items of every kind, one shaped like a sheet of the program),
// each repeated to 5 MB, and compares the parse (lines, sheet, points and every item of every
// point) with merely decoding the bytes and splitting them into lines. Both free what they made
// inside the timed part. Rounds alternate (parse, floor, parse, ...); the figures are medians of
// processor time. Goal: the parse within three times the floor.
#include "bench/Rondas.h"
#include "framework/plxFunciones.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace plx;

namespace {

const char* const kArchivos[] = {FORMALIA_FIXTURES "/plx/semillas/TodosLosTipos.plx",
                                 FORMALIA_FIXTURES "/plx/Docentes.plx"};
constexpr int kVueltas = 9;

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

double Segundos(const std::function<void()>& trabajo) {
  const std::clock_t inicio = std::clock();
  trabajo();
  return double(std::clock() - inicio) / CLOCKS_PER_SEC;
}

using TMedida = bch::Resumen;

TMedida Medir(const std::vector<double>& tiempos) {
  return bch::resumir(tiempos);
}

void Imprimir(const char* nombre, const TMedida& medida, qsizetype lineas) {
  std::printf("%-17s median %8.1f ms  spread %6.1f ms (%.1f to %.1f)  %10.0f lines/s\n", nombre,
              medida.mediana * 1000, (medida.maximo - medida.minimo) * 1000, medida.minimo * 1000,
              medida.maximo * 1000, double(lineas) / medida.mediana);
}

// Measures one file; false when it cannot be read.
bool MedirArchivo(const char* nombre) {
  QFile archivo(nombre);
  if (!archivo.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "No fixture at %s\n", nombre);
    return false;
  }
  const QByteArray bytes = Repetido(archivo.readAll());
  qsizetype lineas = 0;
  int items = 0;

  const auto leer = [&] {
    TArchivoPLX plx;
    plx.Lineas() = plxLeerLineas(bytes);
    plx.Analizar();
    for (int i = 0; i < plx.CantidadPuntos(); ++i) {
      plx.GetPunto(i)->Visible = true;
      for (const auto& subPunto : plx.GetPunto(i)->SubPuntos) subPunto->Visible = true;
    }
    plx.SeleccionarPunto(-1, -1);
    items = static_cast<TItemPuntoCompuesto&>(*plx.Modelo()->GetItem(0)).Cantidad();
  };
  const auto partir = [&] { lineas = plxLeerLineas(bytes).size(); };
  // One untimed round of each first: the one-time costs (the reader's tables, the first touch
  // of memory) stay out of the figures and their spread.
  leer();
  partir();
  std::vector<double> lecturas, pisos;
  for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
    lecturas.push_back(Segundos(leer));
    pisos.push_back(Segundos(partir));
  }

  const TMedida lectura = Medir(lecturas);
  const TMedida piso = Medir(pisos);
  std::printf("file: %s repeated to %lld bytes, %lld lines, %d items, %d rounds each\n", nombre,
              static_cast<long long>(bytes.size()), static_cast<long long>(lineas), items,
              kVueltas);
  Imprimir("full parse:", lectura, lineas);
  Imprimir("decode and split:", piso, lineas);
  std::printf("parse / floor:    %8.2f (goal: 3.00 or less)\n", lectura.mediana / piso.mediana);
  return true;
}

}  // namespace

int main() {
  bool leidos = true;
  for (const char* nombre : kArchivos) leidos = MedirArchivo(nombre) && leidos;
  return leidos ? 0 : 1;
}
