// bench_memoria — what a presentation window gives back when it closes. A large unit (500
// teachers, 200 curricular activities) is opened in the main window, every sheet of its side bar
// is opened in turn, and the window is closed; the cycle runs ten times (or --rondas N). After
// each close, once the deferred deletions have run and malloc has trimmed its free memory, the
// live heap (bytes malloc has handed out and not had back) is printed, and at the end its growth
// from the first close to the last. Needs the running server; makes and drops its own scratch
// database.
#include <malloc.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/shell/UnidadAbierta.h"
#include "framework/plxBarraLateral.h"
#include "shell/FfrmPresentacion.h"

namespace {

constexpr int kDocentes = 500, kActividades = 200;

double montonVivoMB() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  malloc_trim(0);
  const struct mallinfo2 m = mallinfo2();
  return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// Opens the unit, opens every builder of its side bar and closes the window; the sheets opened.
int recorrer(const QString& alias) {
  TfrmPresentacion* ventana = TfrmPresentacion::Abrir(alias, 0, false);
  std::vector<int> tags;
  // The bar's buttons carry no meta-object of their own: findChildren would hand out its tab
  // buttons too.
  for (QAbstractButton* boton : ventana->plxBarraLateral->findChildren<QAbstractButton*>())
    if (auto* lateral = dynamic_cast<plx::TBotonLateral*>(boton)) tags.push_back(lateral->GetTag());
  for (int tag : tags) {
    ventana->plxBarraLateral->Pulsar(tag);
    QCoreApplication::processEvents();
  }
  ventana->close();
  QCoreApplication::processEvents();
  return int(tags.size());
}

}  // namespace

int main(int argc, char** argv) {
  // Two closes at least: the growth is from the first to the last.
  const int rondas = std::max(
      2,
      bch::rondasPedidas(argc, argv, 10,
                         "uso: bench_memoria [--rondas N]\n"
                         "Abre, recorre y cierra una unidad grande N veces (10 si no se indica)\n"
                         "e imprime el montón vivo tras cada cierre."));
  QApplication aplicacion(argc, argv);
  const bch::TUnidadAbierta unidad("memoria", QStringLiteral("USR_32_Memoria"), kDocentes,
                                   kActividades);

  std::vector<double> tras;
  for (int r = 1; r <= rondas; ++r) {
    const int hojas = recorrer(unidad.alias);
    tras.push_back(montonVivoMB());
    std::printf("ciclo %2d: %d hojas, montón vivo tras cerrar %.1f MB\n", r, hojas, tras.back());
    std::fflush(stdout);
  }
  std::printf("crecimiento del primer cierre al último: %.2f MB (%.2f MB por ciclo)\n",
              tras.back() - tras.front(), (tras.back() - tras.front()) / (rondas - 1));
  return 0;
}
