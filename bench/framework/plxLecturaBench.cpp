// Reads definition files (one with items of every kind, one shaped like a sheet of the program),
// each repeated to 5 MB, and compares the parse (lines, sheet, points and every item of every
// point) with merely decoding the bytes and splitting them into lines. Both free what they made
// inside the timed part. Rounds alternate (parse, floor, parse, ...); the figures are medians of
// the processor time of this thread, which other programs of a busy machine disturb less than the
// wall clock. Goal: the parse within three times the floor.
// Usage: bench_plx_lectura [--rondas N]
#include "bench/Rondas.h"
#include "framework/plxFunciones.h"

#include <QFile>
#include <cstdio>
#include <vector>

using namespace plx;

namespace {

const char* const kArchivos[] = {FORMALIA_FIXTURES "/plx/semillas/TodosLosTipos.plx",
                                 FORMALIA_FIXTURES "/plx/Docentes.plx"};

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

// Measures one file over so many rounds of each side; false when it cannot be read.
bool MedirArchivo(const char* nombre, int rondas) {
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
  for (int ronda = 0; ronda < rondas; ++ronda) {
    lecturas.push_back(bch::segundosDeProceso(leer));
    pisos.push_back(bch::segundosDeProceso(partir));
  }

  std::printf("file: %s repeated to %lld bytes, %lld lines, %d items, %d rounds each\n", nombre,
              static_cast<long long>(bytes.size()), static_cast<long long>(lineas), items, rondas);
  const bch::Resumen lectura = bch::resumir(lecturas), piso = bch::resumir(pisos);
  bch::imprimir("parse", lectura);
  bch::imprimir("floor", piso);
  bch::imprimirRazon(lectura, piso, 3.0);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int rondas = bch::rondasPedidas(argc, argv, 9, "uso: bench_plx_lectura [--rondas N]");
  bool leidos = true;
  for (const char* nombre : kArchivos) leidos = MedirArchivo(nombre, rondas) && leidos;
  return leidos ? 0 : 1;
}
