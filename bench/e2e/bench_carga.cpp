// Twenty sessions in processes of their own make fifty edits each on a presentation: under their
// own point (a programme written and read back) and, when they can hold it, under one shared
// point (a counter written and read back). Ours runs the program's modules and data sets
// (sesion_prueba carga); the peer makes the same locks, writes and reads through bare libpq
// (sesion_prueba libpq), resolving the alias as the client layer does and preparing each
// statement once, and runs the rule a programme's write sets off in ours (the students' rows and
// the shared common-cycle count, FdmEstructuraGobierno) under the same lock, which all the
// sessions share; both sides wait for a lock on the server. Alternating rounds; per side the
// median, over rounds, of the sessions' median time per edit, its spread, the ratio, the rate of
// all together and the round trips of all the sessions' edits in the last round (counted by each
// child's client after its connection was made). Needs the running server (scripts/server
// start); makes and drops its own scratch database.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/Rondas.h"
#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "datamodel/FdmEstructuraGobierno.h"
#include "session/FdmCliente.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "tests/fiabilidad/SesionHija.h"
#include "tests/support/ServidorPrueba.h"

namespace {

constexpr int kSesiones = 20, kEdiciones = 50, kCompartido = 7;

struct Ronda {
  std::vector<double> tiempos;  // seconds per edit of each child
  double total = 0;             // edits per second of all together
  long long viajes = 0;         // round trips of all the children's edits
};

// One round of the mode's children; every argument list gets the child's point and programme.
Ronda correr(const QStringList& inicio, const std::vector<int>& carreras) {
  std::vector<std::unique_ptr<prueba::SesionHija>> hijas;
  int punto = 0;
  for (int i = 0; i < kSesiones; ++i, ++punto) {
    if (punto == kCompartido) ++punto;
    hijas.push_back(std::make_unique<prueba::SesionHija>(
        inicio + QStringList{QString::number(punto), QString::number(carreras[i]),
                             QString::number(kCompartido), QString::number(kEdiciones)}));
  }
  for (auto& h : hijas)
    if (!h->esperar("LISTO")) {
      std::fprintf(stderr, "%s\n", h->salida().c_str());
      std::exit(1);
    }
  QElapsedTimer reloj;
  reloj.start();
  for (auto& h : hijas) h->ordenar("editar");
  Ronda r;
  int ediciones = 0;
  for (auto& h : hijas) {
    const QStringList fin = h->esperar("FIN") ? h->ultima().split(' ') : QStringList();
    if (fin.size() != 6 || fin[3] != QLatin1String("0") || !h->terminar()) {
      std::fprintf(stderr, "%s\n", h->salida().c_str());
      std::exit(1);
    }
    const int hechas = kEdiciones + fin[1].toInt();
    ediciones += hechas;
    r.tiempos.push_back(fin[4].toDouble() / hechas);
    r.viajes += fin[5].toLongLong();
  }
  r.total = ediciones / (double(reloj.nsecsElapsed()) / 1e9);
  return r;
}

struct Lado {
  std::vector<double> medianas, totales;
  long long viajes = 0;  // of the last round
  void agregar(const Ronda& r) {
    medianas.push_back(bch::resumir(r.tiempos).mediana);
    totales.push_back(r.total);
    viajes = r.viajes;
  }
  double total() const { return bch::resumir(totales).mediana; }
};

}  // namespace

int main(int argc, char** argv) {
  const int rondas = bch::rondasPedidas(argc, argv, 7, "uso: bench_carga [--rondas N]");
  QTemporaryDir configuracion, trabajo;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuracion.path()));
  QApplication aplicacion(argc, argv);
  qv::qvFijarCarpetaTrabajo(trabajo.path());
  qv::qvCrearTemporal();
  prueba::ServidorPrueba servidor;
  servidor.grupo("Carga", "IniciarClientes,AdministrarClientes");
  const QString usuario =
      QString::fromStdString(servidor.usuario("carga", "clave", "Carga", "32,0"));

  TdmCliente cliente;
  cliente.Conectar(usuario, QStringLiteral("clave"), servidor.puerto(),
                   QStringLiteral("VELD@") + QString::fromStdString(servidor.host()));
  dmCliente = &cliente;
  const QString alias = QStringLiteral("USR_32_Carga");
  cliente.nxsSesion.AddAlias(alias, QStringLiteral("a"));
  std::vector<int> carreras;
  {
    TqvListaModulos lista;
    lista.CrearModulosPresentacion(alias);
    auto* eg = dynamic_cast<TdmEstructuraGobierno*>(lista.ModuloEstructuraGobierno());
    eg->AgregarUnidadAcademica();
    eg->GuardarUnidadAcademica();
    TnxMemQuery& unidades = eg->DataSet(QStringLiteral("nxqUnidadesAcademicas"));
    unidades.Edit();
    unidades.FieldByName(QStringLiteral("UnidadAcademica"))->SetAsString(QStringLiteral("0"));
    unidades.Post();
    TnxMemQuery& filas = eg->DataSet(QStringLiteral("nxqCarreras"));
    for (int i = 0; i < kSesiones; ++i) {
      filas.Append();
      filas.FieldByName(QStringLiteral("Carrera"))
          ->SetAsString(QStringLiteral("Carrera %1").arg(i));
      filas.Post();
      carreras.push_back(filas.FieldByName(QStringLiteral("idCarreras"))->AsInteger());
    }
    lista.LiberarModulos();
  }

  const QStringList nuestro{QStringLiteral("carga"), alias, usuario, QStringLiteral("clave"),
                            QString::number(servidor.puerto())};
  const QStringList suyo{QStringLiteral("libpq"),
                         QString::fromStdString(servidor.conexion(usuario.toStdString(), "clave")),
                         alias};
  Lado ours, peer;
  for (int ronda = 0; ronda < rondas; ++ronda) {
    ours.agregar(correr(nuestro, carreras));
    peer.agregar(correr(suyo, carreras));
  }
  cliente.nxsSesion.DeleteAlias(alias);

  std::printf(
      "%d alternating rounds; %d sessions of %d edits each, one shared point; per side the median "
      "over rounds of the sessions' median time per edit\n",
      rondas, kSesiones, kEdiciones);
  bch::imprimirLados("ours", bch::resumir(ours.medianas), "libpq", bch::resumir(peer.medianas),
                     1.2);
  std::printf("all together: ours %.1f edits/s, libpq %.1f edits/s\n", ours.total(), peer.total());
  bch::imprimirViajes(ours.viajes, peer.viajes, kSesiones, kSesiones);
  return 0;
}
