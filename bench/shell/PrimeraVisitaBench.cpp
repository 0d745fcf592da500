// bench_primera_visita — how long each sheet takes the first time it is shown in an open
// presentation. A large unit (500 teachers, 200 curricular activities, 4 programmes) is opened in
// the main window, once in the unit's view and once in its first programme's view; in each, every
// sheet of the side bar is clicked in turn. A clicked sheet's time runs from the click until its
// events are processed; the sheet a view opens with is timed from the window's first status line
// that names it to its last. Each round opens both views anew; the figures are each sheet's median
// over the rounds (3 unless --rondas N), its slowest round, and its first round, which pays what
// the program builds once. Goal: every sheet under 0.5 s.
//
// The statement log is on while a sheet is clicked: a sheet's server time is the time its requests
// waited for the server's answers, and each request of at least 5 ms of it (every one with
// --pedidos) is listed under its sheet with its median. Each round also opens both views with the
// study plan's row and the competency coverage lists of the main topic module sent as first
// written (one correlated subselect per sum, one union branch per competency) instead of the
// grouped texts the module sends: the server times of the two stand side by side with their ratio.
// Needs the running server; makes and drops its own scratch database.
#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/Rondas.h"
#include "bench/e2e/Repeticion.h"
#include "bench/shell/UnidadAbierta.h"
#include "framework/plxBarraLateral.h"
#include "session/qvControlador.h"
#include "session/qvModuloDatos.h"
#include "shell/FfrmPresentacion.h"
#include "tests/datamodel/ConsultasCorrelacionadas.h"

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

// What the rounds measured: each sheet's seconds, and the seconds its requests waited for the
// server, in all and by request (keyed by the request's texts), under its view and its name.
struct TMedidas {
  QMap<QString, std::vector<double>> tiempos, servidor;
  QMap<QString, QMap<QString, std::vector<double>>> pedidos;
};

// A request's texts, its BEGIN, SAVEPOINT and time-out left out.
QString textoDe(const bch::PedidoRegistrado& pedido) {
  QStringList textos;
  for (const auto& s : pedido.sentencias) {
    const QString sql = s.toObject()[QStringLiteral("sql")].toString();
    if (sql == QLatin1String("BEGIN") || sql.startsWith(QLatin1String("SAVEPOINT")) ||
        sql.startsWith(QLatin1String("RELEASE")) ||
        sql.contains(QLatin1String("statement_timeout")))
      continue;
    textos << sql;
  }
  return textos.join(QStringLiteral("; "));
}

// A request's text as a line: its beginning and its length.
QString etiqueta(const QString& texto) {
  const QString plano = texto.simplified();
  return QStringLiteral("%1 [%2 car.]").arg(plano.left(64)).arg(plano.size());
}

// The main topic module's plan row and coverage lists sent as first written.
void usarCorrelacionadas(TfrmPresentacion& ventana) {
  auto* conv = dynamic_cast<TqvModuloDatos*>(ventana.ListaModulos()->ModuloConvocatoria());
  const auto fijar = [&](const char* nombre, const QString& texto) {
    TnxMemQuery& d = conv->DataSet(QLatin1String(nombre));
    if (d.Active()) std::fprintf(stderr, "%s was already open\n", nombre);
    d.SQL = texto.split(QLatin1Char('\n'));
  };
  fijar("nxqPlanesEstudioVigentes", prueba::sqlPlanCorrelacionado());
  for (const TqvCobertura& c : qvCoberturasConvocatoria())
    fijar(c.nombre, prueba::sqlCoberturaCorrelacionada(c));
}

// Opens the view of the programme (0: the unit's), clicks every sheet of its side bar and closes
// the window; each sheet's seconds go to its lists, under its view and its name.
void Recorrer(const QString& alias, int carrera, bool correlacionadas, TMedidas& medidas) {
  QString vista = carrera ? QStringLiteral("carrera") : QStringLiteral("unidad");
  if (correlacionadas) vista += QStringLiteral(" (correl.)");
  vista += QStringLiteral(": ");
  TDiario diario;
  diario.reloj.start();
  TfrmPresentacion::AlEstadoSplash = [&](const QString& linea, const QString&) {
    diario.Anotar(linea);
  };
  TfrmPresentacion* ventana = TfrmPresentacion::Abrir(alias, carrera, false);
  QCoreApplication::processEvents();
  if (correlacionadas) usarCorrelacionadas(*ventana);
  const QString inicial = diario.UltimaFicha();
  medidas.tiempos[vista + inicial + QStringLiteral(" *")].push_back(diario.Lapso(inicial));
  std::vector<int> tags;
  for (QAbstractButton* boton : ventana->plxBarraLateral->findChildren<QAbstractButton*>())
    if (auto* lateral = dynamic_cast<plx::TBotonLateral*>(boton)) tags.push_back(lateral->GetTag());
  for (int tag : tags) {
    if (ventana->Administrador()->IndiceAbierto() == tag) continue;
    double segundos = 0;
    const bch::Registro registro = bch::registrar([&] {
      segundos = bch::segundos([&] {
        ventana->plxBarraLateral->Pulsar(tag);
        QCoreApplication::processEvents();
      });
    });
    const QString ficha = vista + diario.UltimaFicha();
    medidas.tiempos[ficha].push_back(segundos);
    double servidor = 0;
    QMap<QString, double> porTexto;
    for (const auto& pedido : registro.pedidos)
      if (!pedido.cierre) {
        servidor += pedido.espera;
        porTexto[textoDe(pedido)] += pedido.espera;
      }
    medidas.servidor[ficha].push_back(servidor);
    for (auto it = porTexto.begin(); it != porTexto.end(); ++it)
      medidas.pedidos[ficha][it.key()].push_back(it.value());
  }
  TfrmPresentacion::AlEstadoSplash = {};
  ventana->close();
  QCoreApplication::processEvents();
}

double mediana(const std::vector<double>& v) {
  return v.empty() ? 0 : bch::resumir(v).mediana;
}

// A sheet's requests by their median server time, those of at least 5 ms (all: every one).
void imprimirPedidos(const QMap<QString, std::vector<double>>& pedidos, bool todos) {
  std::vector<std::pair<double, QString>> orden;
  for (auto it = pedidos.begin(); it != pedidos.end(); ++it)
    orden.emplace_back(mediana(it.value()), it.key());
  std::sort(orden.rbegin(), orden.rend());
  int resto = 0;
  for (const auto& [segundos, texto] : orden) {
    if (!todos && segundos < 0.005) {
      ++resto;
      continue;
    }
    std::printf("    %8.1f ms  %s\n", segundos * 1000, qPrintable(etiqueta(texto)));
  }
  if (resto) std::printf("    (%d more under 5 ms)\n", resto);
}

}  // namespace

int main(int argc, char** argv) {
  const int rondas =
      bch::rondasPedidas(argc, argv, 3, "uso: bench_primera_visita [--rondas N] [--pedidos]");
  const bool todos = std::any_of(argv + 1, argv + argc,
                                 [](const char* a) { return !std::strcmp(a, "--pedidos"); });
  QApplication aplicacion(argc, argv);
  const TUnidadAbierta unidad("visita", QStringLiteral("USR_32_PrimeraVisita"), kDocentes,
                              kActividades);
  TMedidas medidas;
  // Each round takes the two kinds of text in the other order than the round before.
  for (int ronda = 0; ronda < rondas; ++ronda)
    for (const bool correlacionadas : {ronda % 2 == 1, ronda % 2 == 0})
      for (const int carrera : {0, 1}) Recorrer(unidad.alias, carrera, correlacionadas, medidas);

  std::printf(
      "First visit of each sheet in an open presentation (%d teachers, %d activities), "
      "%d rounds\n",
      kDocentes, kActividades, rondas);
  std::printf("%-40s %10s %10s %10s %10s\n", "sheet", "median ms", "slowest", "first", "server ms");
  std::vector<std::pair<double, QString>> orden;
  for (auto it = medidas.tiempos.begin(); it != medidas.tiempos.end(); ++it) {
    const bch::Resumen r = bch::resumir(it.value());
    if (!it.key().contains(QLatin1String("(correl.)"))) orden.emplace_back(r.mediana, it.key());
    const auto servidor = medidas.servidor.find(it.key());
    std::printf("%-40s %10.1f %10.1f %10.1f ", qPrintable(it.key()), r.mediana * 1000,
                r.maximo * 1000, it.value().front() * 1000);
    if (servidor == medidas.servidor.end())
      std::printf("%10s\n", "-");
    else
      std::printf("%10.1f\n", mediana(*servidor) * 1000);
    if (medidas.pedidos.contains(it.key())) imprimirPedidos(medidas.pedidos[it.key()], todos);
  }
  std::printf("* the sheet the view opens with, timed by its status lines\n");
  std::printf(
      "\nServer time of the sheets that sent the texts, grouped against first written (correl.), "
      "and of the others in all:\n");
  double otrosNuevo = 0, otrosViejo = 0;
  for (auto it = medidas.servidor.begin(); it != medidas.servidor.end(); ++it) {
    if (it.key().contains(QLatin1String("(correl.)"))) continue;
    QString correlacionada = it.key();
    correlacionada.insert(correlacionada.indexOf(QLatin1Char(':')), QStringLiteral(" (correl.)"));
    const double nuevo = mediana(it.value()), viejo = mediana(medidas.servidor[correlacionada]);
    if (medidas.pedidos[it.key()].keys() == medidas.pedidos[correlacionada].keys()) {
      otrosNuevo += nuevo;
      otrosViejo += viejo;
      continue;
    }
    std::printf("%-34s grouped %7.1f ms  correl. %7.1f ms  ratio %.2f\n", qPrintable(it.key()),
                nuevo * 1000, viejo * 1000, nuevo / viejo);
  }
  std::printf("%-34s grouped %7.1f ms  correl. %7.1f ms  ratio %.2f\n", "the other sheets",
              otrosNuevo * 1000, otrosViejo * 1000, otrosNuevo / otrosViejo);
  std::sort(orden.rbegin(), orden.rend());
  std::printf("slowest sheet: %s, median %.1f ms (goal: every sheet under %.0f ms)\n",
              qPrintable(orden.front().second), orden.front().first * 1000, kMeta * 1000);
  return 0;
}
