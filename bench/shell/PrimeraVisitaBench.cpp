// bench_primera_visita — how long each sheet takes the first time it is shown in an open
// presentation. A large unit (500 teachers, 200 curricular activities, 4 programmes) is opened in
// the main window, once in the unit's view and once in its first programme's view; in each, every
// sheet of the side bar is clicked in turn. A clicked sheet's time runs from the click until its
// events are processed; the sheet a view opens with is timed from the window's first status line
// that names it to its last. Each round opens both views anew; the figures are each sheet's median
// over the rounds (3 unless --rondas N), its slowest round, and its first round, which pays what
// the program builds once. Goal: every sheet under 0.5 s. Needs the running server; makes and
// drops its own scratch database.
#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/Rondas.h"
#include "bench/shell/UnidadAbierta.h"
#include "framework/plxBarraLateral.h"
#include "shell/FfrmPresentacion.h"

namespace {

using bch::TUnidadAbierta;

constexpr int kDocentes = 500, kActividades = 200;
constexpr double kMeta = 0.5;
const QString kFinal = QStringLiteral("Finalizando las operaciones de ");

// The window's status lines, each with the seconds since the clock started.
struct TDiario {
  QElapsedTimer reloj;
  std::vector<std::pair<double, QString>> lineas;
  void Anotar(const QString& linea) { lineas.emplace_back(reloj.nsecsElapsed() / 1e9, linea); }
  // The sheet whose last line came last.
  QString UltimaFicha() const {
    for (auto it = lineas.rbegin(); it != lineas.rend(); ++it)
      if (it->second.startsWith(kFinal)) return it->second.mid(kFinal.size());
    return {};
  }
  // The seconds from the first line naming the sheet to its last line.
  double Lapso(const QString& ficha) const {
    double inicio = -1;
    for (const auto& [momento, linea] : lineas) {
      if (inicio < 0 && linea.endsWith(QStringLiteral(" de ") + ficha)) inicio = momento;
      if (inicio >= 0 && linea == kFinal + ficha) return momento - inicio;
    }
    return -1;
  }
};

// Opens the view of the programme (0: the unit's), clicks every sheet of its side bar and closes
// the window; each sheet's seconds go to its list, under its view and its name.
void Recorrer(const QString& alias, int carrera, QMap<QString, std::vector<double>>& tiempos) {
  const QString vista = carrera ? QStringLiteral("carrera: ") : QStringLiteral("unidad: ");
  TDiario diario;
  diario.reloj.start();
  TfrmPresentacion::AlEstadoSplash = [&](const QString& linea, const QString&) {
    diario.Anotar(linea);
  };
  TfrmPresentacion* ventana = TfrmPresentacion::Abrir(alias, carrera, false);
  QCoreApplication::processEvents();
  const QString inicial = diario.UltimaFicha();
  tiempos[vista + inicial + QStringLiteral(" *")].push_back(diario.Lapso(inicial));
  std::vector<int> tags;
  for (QAbstractButton* boton : ventana->plxBarraLateral->findChildren<QAbstractButton*>())
    if (auto* lateral = dynamic_cast<plx::TBotonLateral*>(boton)) tags.push_back(lateral->GetTag());
  for (int tag : tags) {
    if (ventana->Administrador()->IndiceAbierto() == tag) continue;
    const double segundos = bch::segundos([&] {
      ventana->plxBarraLateral->Pulsar(tag);
      QCoreApplication::processEvents();
    });
    tiempos[vista + diario.UltimaFicha()].push_back(segundos);
  }
  TfrmPresentacion::AlEstadoSplash = {};
  ventana->close();
  QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  const int rondas = bch::rondasPedidas(argc, argv, 3, "uso: bench_primera_visita [--rondas N]");
  QApplication aplicacion(argc, argv);
  const TUnidadAbierta unidad("visita", QStringLiteral("USR_32_PrimeraVisita"), kDocentes,
                              kActividades);
  QMap<QString, std::vector<double>> tiempos;
  for (int ronda = 0; ronda < rondas; ++ronda)
    for (const int carrera : {0, 1}) Recorrer(unidad.alias, carrera, tiempos);

  std::printf(
      "First visit of each sheet in an open presentation (%d teachers, %d activities), "
      "%d rounds\n",
      kDocentes, kActividades, rondas);
  std::printf("%-34s %10s %10s %10s\n", "sheet", "median ms", "slowest", "first");
  std::vector<std::pair<double, QString>> orden;
  for (auto it = tiempos.begin(); it != tiempos.end(); ++it) {
    const bch::Resumen r = bch::resumir(it.value());
    orden.emplace_back(r.mediana, it.key());
    std::printf("%-34s %10.1f %10.1f %10.1f\n", qPrintable(it.key()), r.mediana * 1000,
                r.maximo * 1000, it.value().front() * 1000);
  }
  std::printf("* the sheet the view opens with, timed by its status lines\n");
  std::sort(orden.rbegin(), orden.rend());
  std::printf("slowest sheet: %s, median %.1f ms (goal: every sheet under %.0f ms)\n",
              qPrintable(orden.front().second), orden.front().first * 1000, kMeta * 1000);
  return 0;
}
