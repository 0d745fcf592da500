// bench_asistente_ua — the academic-unit wizard's path as the wizard runs it, offscreen, against
// one plain SQL script that lays out a schema from the model's files and writes the same rows.
// Ours: the wizard from its welcome page to its final page (temporary database, global module
// list, unit, five programmes through the programme dialog, year row, one-per-unit rows, commit,
// rename); the rows of the plain script are those our first round left, dumped as INSERT
// statements, and the script goes as one request on a bare libpq connection kept across rounds
// (as the client keeps its own). Rounds alternate (ours, the script, ...); before each of ours the
// server's spare databases are replenished as veld serve does between requests (not timed); the
// path with no spare ready, the layout the server falls back on, is timed too. The creation of the
// temporary database alone is timed in rounds of its own. Prints medians, spreads, the ratios and
// the round trips of one path on each side (ours counted by the statement log on the first,
// untimed, path).
#include <unistd.h>

#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ConexionPQ.h"
#include "bench/Rondas.h"
#include "bench/e2e/Repeticion.h"
#include "core/qvAplicacion.h"
#include "core/qvFunciones.h"
#include "core/qvMensaje.h"
#include "platform/db/DBCtrls.h"
#include "session/FdmCliente.h"
#include "session/qvControlador.h"
#include "shell/FfrmAsistenteNuevaPresentacionUA.h"
#include "shell/FfrmCarrerasGradoAgregarModificar.h"
#include "shell/FfrmPrincipal.h"
#include "tests/session/ClienteServidor.h"
#include "tests/shell/Teclado.h"

namespace {

using W = TfrmAsistenteNuevaPresentacionUA;
using prueba::escribir;

const char* const kCarreras[] = {"Medicina", "Odontología", "Enfermería", "Kinesiología",
                                 "Nutrición"};

std::string leer(const std::string& archivo) {
  std::ifstream in(archivo, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void correr(const std::string& orden) {
  if (std::system(orden.c_str()) != 0) {
    std::fprintf(stderr, "falló: %s\n", orden.c_str());
    std::exit(1);
  }
}

// The wizard from its welcome page to the end, creating the presentation of the identification.
void asistente(const QString& identificacion) {
  QString carrera;
  qv::qvFijarEjecutorDialogos([&](QDialog& d) {
    d.show();
    if (auto* programa = dynamic_cast<TfrmCarrerasGradoAgregarModificar*>(&d)) {
      escribir(programa->edtDenominacion, carrera);
      programa->btnAceptar->click();
    } else {
      auto& w = dynamic_cast<W&>(d);
      w.next();
      escribir(w.edtDenominacion, QStringLiteral("Facultad de Ciencias Médicas"));
      w.edtAlias->setText(identificacion);
      w.next();
      for (const char* nombre : kCarreras) {
        carrera = QString::fromUtf8(nombre);
        w.btnAgregar->click();
      }
      w.next();
      w.next();
      w.chkAbrir->setChecked(false);
      w.button(QWizard::FinishButton)->click();
      if (w.currentId() != W::PaginaFinalizar || w.isVisible()) {
        std::fprintf(stderr, "el asistente no terminó\n");
        std::exit(1);
      }
    }
    const int resultado = d.isVisible() ? int(QDialog::Rejected) : d.result();
    d.hide();
    return resultado;
  });
  W::Ejecutar();
  qv::qvFijarEjecutorDialogos({});
  TfrmPrincipal::LiberarListaGlobal();
}

}  // namespace

int main(int argc, char** argv) {
  const int rondas = bch::rondasPedidas(argc, argv, 7, "uso: bench_asistente_ua [--rondas N]");
  prueba::prepararCliente();
  auto& s = prueba::servidorCompartido();
  const prueba::Usuarios& u = prueba::usuarios();
  qv::qvFijarPresentadorMensajes([](const QString& texto, const QString&, int) {
    std::fprintf(stderr, "mensaje: %s\n", texto.toUtf8().constData());
    return qv::IDYES;
  });
  TdmCliente cliente;
  cliente.Conectar(prueba::q(u.administrador), QStringLiteral("clave"), s.puerto(),
                   prueba::destinoServidor());
  dmCliente = &cliente;
  qv::qvFijarManejadorExcepciones([](std::exception_ptr e) {
    std::fprintf(stderr, "error: %s\n", qv::qvMensajeExcepcion(e).toUtf8().constData());
    std::exit(1);
  });

  const std::string veld = std::string(VELD_PROGRAMA) + " --base " + s.base() + " --puerto " +
                           std::to_string(s.puerto());
  const std::string conexion =
      " -h /var/run/postgresql -U postgres -p " + std::to_string(s.puerto()) + " -d " + s.base();
  bch::ConexionPQ par("host=/var/run/postgresql user=postgres port=" + std::to_string(s.puerto()) +
                      " dbname=" + s.base() + prueba::cifradoLocal());
  const auto reponer = [&] { correr(veld + " reponer --reservas 1 >/dev/null"); };

  // The rows a first presentation made by the wizard holds beyond those of a bare layout, as plain
  // INSERT statements.
  const auto volcar = [&](const QString& alias) {
    const std::string esquema = cliente.nxsSesion.EsquemaServidor(alias).toStdString();
    const std::string archivo = "/tmp/bench_asistente_ua_" + std::to_string(getpid()) + ".dump";
    correr("pg_dump --data-only --inserts --no-owner -n " + esquema + conexion + " > " + archivo);
    std::string texto = std::regex_replace(leer(archivo), std::regex(esquema + "\\."), "");
    std::remove(archivo.c_str());
    std::vector<std::string> lineas;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);) lineas.push_back(l);
    return lineas;
  };
  reponer();
  const bch::Tiempos registrados =
      bch::tiemposRegistrados(bch::registrar([] { asistente(QStringLiteral("Muestra")); }));
  const std::vector<std::string> muestra = volcar(W::NombreFinal(QStringLiteral("Muestra")));
  const QString desnuda = qv::qvNombreEsquemaTemporal();
  cliente.nxsSesion.AddAlias(desnuda, QStringLiteral("a"));
  const std::vector<std::string> base = volcar(desnuda);
  cliente.nxsSesion.DeleteAlias(desnuda);
  const std::set<std::string> deLaBase(base.begin(), base.end());
  std::string filas;
  int insertadas = 0;
  for (const std::string& l : muestra)
    if (!deLaBase.count(l) && l.rfind("INSERT", 0) == 0) {
      filas += l + "\n";
      ++insertadas;
    }
  std::printf("el SQL plano escribe %d filas además del esquema\n", insertadas);

  const auto guionPlano = [&](const std::string& esquema) {
    std::string texto = "BEGIN;\nSET LOCAL ROLE " + s.base() + "_propietario;\nCREATE SCHEMA " +
                        esquema + ";\nSET LOCAL search_path = " + esquema + ";\n";
    for (const char* archivo :
         {"500-tablas.sql", "510-vinculos.sql", "520-puntos.sql", "530-rutinas.sql",
          "540-vinculos.sql", "550-duracion.sql", "560-anexos.sql"})
      texto += leer(std::string(VELD_FUENTE) + "/schema/presentacion/" + archivo) + "\n";
    return texto + "SET LOCAL search_path = " + esquema + ";\n" + filas +
           "\nSET LOCAL search_path = pg_catalog;\nSELECT veld.otorgar_derechos('" + esquema +
           "', 'presentacion');\nCOMMIT;\n";
  };

  std::vector<double> nuestra, plana, sinReserva, temporal;
  long long viajesPar = 0;
  for (int i = 0; i < rondas; ++i) {
    reponer();
    const QString nombre = QStringLiteral("Medida %1").arg(i + 1);
    nuestra.push_back(bch::segundos([&] { asistente(nombre); }));
    const std::string guion = guionPlano("plano_ua_" + std::to_string(i));
    const long long antes = par.viajes();
    plana.push_back(bch::segundos([&] { par.texto(guion); }));
    viajesPar = par.viajes() - antes;
    // The spare was taken: the server lays the database out while the wizard waits.
    sinReserva.push_back(
        bch::segundos([&] { asistente(QStringLiteral("Sin Reserva %1").arg(i + 1)); }));
    reponer();
    const QString tmp = qv::qvNombreEsquemaTemporal();
    temporal.push_back(
        bch::segundos([&] { cliente.nxsSesion.AddAlias(tmp, QStringLiteral("a")); }));
    cliente.nxsSesion.DeleteAlias(tmp);
    std::printf(
        "ronda %d: asistente %.3f s, SQL plano %.3f s, asistente sin reserva %.3f s, base "
        "temporal %.3f s\n",
        i + 1, nuestra.back(), plana.back(), sinReserva.back(), temporal.back());
    std::fflush(stdout);
  }
  const auto a = bch::resumir(nuestra), b = bch::resumir(plana), c = bch::resumir(temporal),
             d = bch::resumir(sinReserva);
  bch::imprimirLados("asistente", a, "SQL plano", b, 1.5);
  std::printf("sin reserva contra el SQL plano:\n");
  bch::imprimirLados("sin reserva", d, "SQL plano", b, 1.5);
  bch::imprimir("base temp.", c);
  std::printf("base temporal: mediana %.3f s (meta < 0.5 s)\n", c.mediana);
  bch::imprimirViajes(registrados.viajes, viajesPar, registrados.conexiones, 1);
  dmCliente = nullptr;
  return 0;
}
