// Builds the large point (320 items of mixed kinds over in-memory data sets) into a live form view
// and, alternately, loads the equivalent Qt Designer .ui from memory through QUiLoader; each side
// builds, shows and processes events, and frees its tree after the round. The .ui is written from
// a first build of the view before the rounds, so the peer builds the tree the view builds now,
// carrying the view's colours as palettes. The definition file is read and its tables opened
// before the clock starts, as the .ui is held in memory before. Rounds alternate (ours, peer,
// ours, ...); the figures are medians of wall-clock time, and beside them the medians of the
// processor time each side took, which a busy machine disturbs less. Refuses to report when the
// two trees differ in their widgets per standard Qt class and colours. Goal: within 1.5 times
// QUiLoader.
// Usage: bench_vista [--rondas N]
#include "ArbolQt.h"
#include "bench/Rondas.h"
#include "core/qvFuentes.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QString kFicha = FORMALIA_BENCH "/Grande.plx";

}  // namespace

int main(int argc, char** argv) {
  // 15 rounds give a steady median on a busy machine.
  const int rondas = bch::rondasPedidas(argc, argv, 15, "uso: bench_vista [--rondas N]");
  QApplication aplicacion(argc, argv);
  qv::qvRegistrarFuentes();
  if (!QFile::exists(kFicha)) {
    std::fprintf(stderr, "No fixture at %s\n", qPrintable(kFicha));
    return 1;
  }
  bch::TDatosGrandes datos;
  QByteArray ui;
  {
    bch::TVistaGrande primera(kFicha, datos);
    primera.Mostrar();
    ui = bch::EscribirUi(primera.anfitrion.get(), "VistaGrande");
  }

  std::vector<double> nuestros, pares, procesoNuestro, procesoPar;
  QMap<QString, int> cuentaNuestra, cuentaPar;
  for (int ronda = 0; ronda < rondas; ++ronda) {
    auto vista = std::make_unique<bch::TVistaGrande>(kFicha, datos);
    procesoNuestro.push_back(bch::segundosDeProceso(
        [&] { nuestros.push_back(bch::segundos([&] { vista->Mostrar(); })); }));
    cuentaNuestra = bch::ContarClases(vista->anfitrion.get(), true);
    vista.reset();

    std::unique_ptr<QWidget> raiz;
    procesoPar.push_back(bch::segundosDeProceso(
        [&] { pares.push_back(bch::segundos([&] { raiz = bch::CargarUi(ui); })); }));
    cuentaPar = bch::ContarClases(raiz.get(), true);
    raiz.reset();

    if (cuentaNuestra != cuentaPar) {
      std::fprintf(stderr, "The trees differ; no figures.\n  view:      %s\n  QUiLoader: %s\n",
                   qPrintable(bch::Describir(cuentaNuestra)),
                   qPrintable(bch::Describir(cuentaPar)));
      return 1;
    }
  }

  int total = 0;
  for (int n : cuentaNuestra) total += n;
  std::printf("Form view against QUiLoader, %d rounds each, %d widgets a tree (%s)\n", rondas,
              total, qPrintable(bch::Describir(cuentaNuestra)));
  const bch::Resumen nuestro = bch::resumir(nuestros), par = bch::resumir(pares);
  bch::imprimir("view", nuestro);
  bch::imprimir("QUiLoader", par);
  bch::imprimirRazon(nuestro, par, 1.5);
  const double procesoVista = bch::resumir(procesoNuestro).mediana;
  const double procesoCargador = bch::resumir(procesoPar).mediana;
  std::printf("processor time medians: view %.1f ms, QUiLoader %.1f ms, ratio %.2f\n",
              procesoVista * 1000, procesoCargador * 1000, procesoVista / procesoCargador);
  return 0;
}
