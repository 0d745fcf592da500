// bench_rejillas_docentes — the first visit of a programme's faculty sheet (Punto 3, its grids of
// teacher and post counts) as the teachers grow: units of 500, 5,000 and 50,000 teachers (a
// quarter of them the first programme's), each opened in the main window. In each round the
// programme's view is opened and the sheet clicked twice, once with the grids as the faculty
// module sends them (one pass over the programme's teachers or posts per grid) and once with the
// grids as first written (one routine call per cell, each working the programme's teachers out
// anew), the two in the other order than the round before. A visit's time runs from the click
// until its events are processed; its server time is the time its requests waited for the
// server's answers. Printed for each size: both sides' medians, spreads and ratio, with the server
// times; then how ours grows from 5,000 to 50,000 teachers (goal: within 12 times) and its time at
// 5,000 (goal: 0.5 s at a load of 2 or less), with the load. --rondas N (3), --celdas-hasta N: the
// grids as first written only up to N teachers (all sizes).
// Needs the running server; makes and drops its scratch databases.
#include <QAbstractButton>
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/Rondas.h"
#include "bench/e2e/Repeticion.h"
#include "bench/shell/UnidadAbierta.h"
#include "framework/plxBarraLateral.h"
#include "session/qvControlador.h"
#include "session/qvModuloDatos.h"
#include "shell/FfrmPresentacion.h"
#include "tests/datamodel/RejillasPorCelda.h"

namespace {

constexpr int kTamanios[] = {500, 5000, 50000};
constexpr int kActividades = 200;
constexpr double kCrecimiento = 12, kMeta = 0.5;

// One visit's seconds and the seconds its requests waited for the server.
struct TVisita {
  double segundos = 0, servidor = 0;
};

// The grids of the faculty module sent as first written, one routine call per cell.
void usarCeldas(TfrmPresentacion& ventana) {
  auto* ca = dynamic_cast<TqvModuloDatos*>(ventana.ListaModulos()->ModuloCuerpoAcademico());
  for (const auto& [nombre, texto] : prueba::rejillasPorCelda()) {
    TnxMemQuery& d = ca->DataSet(QLatin1String(nombre));
    if (d.Active()) std::fprintf(stderr, "%s was already open\n", nombre);
    d.SQL = texto.split(QLatin1Char('\n'));
  }
}

// Opens the first programme's view, clicks its faculty sheet and closes the window.
TVisita Visitar(const QString& alias, bool porCelda) {
  TfrmPresentacion* ventana = TfrmPresentacion::Abrir(alias, 1, false);
  QCoreApplication::processEvents();
  if (porCelda) usarCeldas(*ventana);
  int tag = -1;
  for (QAbstractButton* boton : ventana->plxBarraLateral->findChildren<QAbstractButton*>())
    if (auto* lateral = dynamic_cast<plx::TBotonLateral*>(boton))
      if (lateral->text() == QLatin1String("Punto 3")) tag = lateral->GetTag();
  if (tag < 0) {
    std::fprintf(stderr, "the programme's view has no sheet Punto 3\n");
    std::exit(1);
  }
  TVisita visita;
  const bch::Registro registro = bch::registrar([&] {
    visita.segundos = bch::segundos([&] {
      ventana->plxBarraLateral->Pulsar(tag);
      QCoreApplication::processEvents();
    });
  });
  for (const auto& pedido : registro.pedidos)
    if (!pedido.cierre) visita.servidor += pedido.espera;
  ventana->close();
  QCoreApplication::processEvents();
  return visita;
}

std::string carga() {
  std::ifstream f("/proc/loadavg");
  std::string uno, cinco, quince;
  f >> uno >> cinco >> quince;
  return uno + " " + cinco + " " + quince;
}

void imprimirServidor(const char* lado, const std::vector<TVisita>& visitas) {
  std::vector<double> servidor;
  for (const TVisita& v : visitas) servidor.push_back(v.servidor);
  std::printf("  %-10s server median %8.1f ms\n", lado, bch::resumir(servidor).mediana * 1000);
}

bch::Resumen resumen(const std::vector<TVisita>& visitas) {
  std::vector<double> segundos;
  for (const TVisita& v : visitas) segundos.push_back(v.segundos);
  return bch::resumir(segundos);
}

}  // namespace

int main(int argc, char** argv) {
  const int rondas = bch::rondasPedidas(
      argc, argv, 3, "uso: bench_rejillas_docentes [--rondas N] [--celdas-hasta DOCENTES]");
  const char* hasta = bch::opcionPedida(argc, argv, "--celdas-hasta");
  const int celdasHasta = hasta ? std::atoi(hasta) : kTamanios[std::size(kTamanios) - 1];
  QApplication aplicacion(argc, argv);
  std::printf("First visit of a programme's faculty sheet, %d rounds; load at the start: %s\n",
              rondas, carga().c_str());
  std::map<int, bch::Resumen> nuestros;
  for (const int docentes : kTamanios) {
    const bch::TUnidadAbierta unidad("rejillas" + std::to_string(docentes), QStringLiteral("USR_32_Rejillas%1").arg(docentes),
                                docentes, kActividades);
    const bool celdas = docentes <= celdasHasta;
    std::vector<TVisita> nuestro, porCelda;
    for (int ronda = 0; ronda < rondas; ++ronda)
      for (const bool celda : {ronda % 2 == 1, ronda % 2 == 0}) {
        if (celda && !celdas) continue;
        (celda ? porCelda : nuestro).push_back(Visitar(unidad.alias, celda));
      }
    nuestros[docentes] = resumen(nuestro);
    std::printf("%d teachers (load %s):\n", docentes, carga().c_str());
    if (celdas) {
      bch::imprimirLados("grouped", resumen(nuestro), "per cell", resumen(porCelda), 0);
      imprimirServidor("grouped", nuestro);
      imprimirServidor("per cell", porCelda);
    } else {
      bch::imprimir("grouped", resumen(nuestro));
      imprimirServidor("grouped", nuestro);
    }
  }
  const double de5000 = nuestros[5000].mediana, de50000 = nuestros[50000].mediana;
  std::printf("grouped, 50,000 against 5,000 teachers: %.2f times (goal <= %.0f)\n",
              de50000 / de5000, kCrecimiento);
  std::printf("grouped, 5,000 teachers: %.1f ms (goal <= %.0f ms at a load of 2 or less; load %s)\n",
              de5000 * 1000, kMeta * 1000, carga().c_str());
  return 0;
}
