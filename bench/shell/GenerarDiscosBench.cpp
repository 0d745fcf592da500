// The submission wizard's two long steps on a filled presentation, in alternating rounds:
// (a) the required-information check as the wizard runs it (the unit's view, then the programme
//     view for each programme) against reading the same data sets of the same module list: each
//     builder's source walked record by record, and every row of the sets its sheet names read
//     field by field (the sets that follow the source on each of its records);
// (b) optimising, committing, packing and copying the submission file against ANALYZE of the same
//     tables on a bare libpq connection kept across rounds (as the client keeps its own),
//     pg_dump -Fc of the schema and cp. pg_dump is the tool ours is measured against: it opens its
//     own connection each round and its round trips are its own, not counted here.
// Prints the sheets that took part, medians, spreads, ratios and the round trips of one run of
// each side, ours (and the reading of (a), which goes through the same client layer) counted by
// the statement log in a run of their own. Needs the running server; makes and drops its own
// scratch database.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "bench/ConexionPQ.h"
#include "bench/ServidorMedida.h"
#include "bench/e2e/Repeticion.h"
#include "bench/shell/PresentacionLlena.h"
#include "core/qvArchivos.h"
#include "core/qvCarpetas.h"
#include "framework/plxDBFunciones.h"
#include "framework/plxEdificador.h"
#include "framework/plxRequeridos.h"
#include "platform/db/DB.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "session/qvModuloDatos.h"
#include "shell/FfrmAsistenteGenerarDiscosCarga.h"

namespace {

constexpr int kVistaUnidad = 1;
constexpr int kVistaCarrera = 0;

// Whether the data set follows the other one, directly or up its masters.
bool Sigue(TDataSet* datos, const TDataSet* otro) {
  for (TDataSource* m = datos->MasterSource(); m && m->DataSet(); m = m->DataSet()->MasterSource())
    if (m->DataSet() == otro) return true;
  return false;
}

size_t LeerFilas(TDataSet& datos) {
  size_t valores = 0;
  for (datos.First(); !datos.Eof(); datos.Next())
    for (int i = 0; i < datos.FieldCount(); ++i) valores += !datos.Fields(i)->AsVariant().isNull();
  return valores;
}

// One builder's sheet read by hand: the sets that follow the source are read on each of its
// records, the others once; every set closed afterwards as the check leaves them.
size_t LeerHoja(plx::TplxEdificador& edificador, const plx::TListaModulos& modulos) {
  const QList<TDataSource*>& tablas = edificador.GetPresentador().GetTablas();
  TDataSource* origen =
      edificador.Fuente().isEmpty() ? nullptr : plx::plxBuscarFuente(modulos, edificador.Fuente());
  TDataSet* fuente = origen ? origen->DataSet() : nullptr;
  std::vector<TDataSet*> siguen, sueltas;
  for (TDataSource* t : tablas) {
    if (!t || !t->DataSet() || t->DataSet() == fuente) continue;
    plx::plxAbrirTabla(t);
    (fuente && Sigue(t->DataSet(), fuente) ? siguen : sueltas).push_back(t->DataSet());
  }
  size_t valores = 0;
  for (TDataSet* d : sueltas) valores += LeerFilas(*d);
  if (fuente) {
    plx::plxAbrirTabla(origen);
    for (fuente->First(); !fuente->Eof(); fuente->Next()) {
      for (int i = 0; i < fuente->FieldCount(); ++i)
        valores += !fuente->Fields(i)->AsVariant().isNull();
      for (TDataSet* d : siguen) valores += LeerFilas(*d);
    }
  }
  for (TDataSource* t : tablas) plx::plxCerrarTabla(t);
  return valores;
}

}  // namespace

int main(int argc, char** argv) {
  const int rondas = bch::rondasPedidas(argc, argv, 9, "uso: bench_generar_discos [--rondas N]");
  QApplication aplicacion(argc, argv);
  QTemporaryDir trabajo;
  qv::qvFijarCarpetaTrabajo(trabajo.path());
  qv::qvCrearTemporal();
  QDir().mkpath(qv::qvCarpetaPLX());
  for (const QFileInfo& plx : QDir(QStringLiteral(FORMALIA_PLX)).entryInfoList({"*.plx"}))
    QFile::copy(plx.filePath(), qv::qvCarpetaPLX() + plx.fileName());
  plx::plxInstalarRequeridos();

  prueba::ServidorPrueba servidor;
  TdmCliente cliente;
  const QString alias = QStringLiteral("USR_32_Medida");
  const std::string esquema = bch::presentacionLlena(
      servidor, cliente, "medida", alias, bch::llenadoPresentacion(150, 100).toUtf8().constData());

  auto lista = std::make_unique<TqvListaModulos>();
  lista->CrearModulosPresentacion(alias);
  auto& administrador = *dynamic_cast<plx::TplxAdministrador*>(
      qvComponente(*lista->ModuloConvocatoria(), QStringLiteral("plxAdministrador")));
  administrador.Modulos() = lista->Modulos();
  administrador.InicializarEdificadores();
  auto& carreras = dynamic_cast<TnxMemQuery&>(
      *plx::plxBuscarFuente(administrador.Modulos(), QStringLiteral("ndsCarreras"))->DataSet());
  if (!carreras.Active()) carreras.Open();
  QList<QVariant> claves;
  for (carreras.First(); !carreras.Eof(); carreras.Next())
    claves << carreras.FieldByName(QStringLiteral("idCarreras"))->AsVariant();

  // Runs the work over the unit's view, then over the programme view once per programme.
  const auto porVistas = [&](const std::function<void(int vista)>& trabajo) {
    trabajo(kVistaUnidad);
    for (const QVariant& clave : claves) {
      carreras.Locate(QStringLiteral("idCarreras"), clave);
      trabajo(kVistaCarrera);
    }
  };
  qsizetype lineas = 0;
  const auto verificar = [&] {
    QStringList mensajes;
    porVistas([&](int vista) { administrador.VerificarRequeridos(vista, mensajes); });
    lineas = mensajes.size();
  };
  size_t valores = 0;
  const auto leer = [&] {
    valores = 0;
    porVistas([&](int vista) {
      for (int i = 0; i < administrador.Edificadores().Count(); ++i)
        if (administrador.Edificadores()[i].Vista() == vista)
          valores += LeerHoja(administrador.Edificadores()[i], administrador.Modulos());
    });
  };

  verificar();  // every builder's definition read once, as the wizard's first run does
  std::set<QString> hojas;
  std::printf("Hojas verificadas:");
  for (int i = 0; i < administrador.Edificadores().Count(); ++i) {
    plx::TplxEdificador& e = administrador.Edificadores()[i];
    if (e.Vista() != kVistaUnidad && e.Vista() != kVistaCarrera) continue;
    hojas.insert(e.Archivo());
    std::printf(" %s", qPrintable(QFileInfo(e.Archivo()).fileName()));
  }
  std::printf("\n%zu hojas de %d edificadores; %d carreras\n", hojas.size(),
              administrador.Edificadores().Count(), int(claves.size()));

  std::vector<double> nuestro, suyo;
  for (int r = 0; r < rondas; ++r) {
    nuestro.push_back(bch::segundos(verificar));
    suyo.push_back(bch::segundos(leer));
  }
  std::printf("%d rondas alternadas; %lld líneas del informe, %zu valores leídos\n", rondas,
              static_cast<long long>(lineas), valores);
  std::printf("(a) verificación contra la lectura de los datos:\n");
  const bch::Resumen verificacion = bch::resumir(nuestro), lectura = bch::resumir(suyo);
  bch::imprimirLados("verificar", verificacion, "leer", lectura, 2);
  std::printf("verificación: mediana %.3f s (meta < 2 s)\n", verificacion.mediana);
  const bch::Tiempos viajesVerificar = bch::tiemposRegistrados(bch::registrar(verificar)),
                     viajesLeer = bch::tiemposRegistrados(bch::registrar(leer));
  bch::imprimirViajes(viajesVerificar.viajes, viajesLeer.viajes, viajesVerificar.conexiones,
                      viajesLeer.conexiones);

  QTemporaryDir destino;
  const std::string conexion = bch::conexionHerramientas(servidor);
  std::string tablas;
  for (const QString& t : cliente.nxsSesion.GetTableNames(alias))
    if (!t.startsWith('_'))
      tablas += (tablas.empty() ? "" : ", ") + ("\"" + esquema + "\"." + t.toLower().toStdString());
  const std::string volcado = destino.filePath(QStringLiteral("volcado.dump")).toStdString();
  const std::string copia = destino.filePath(QStringLiteral("copia.dump")).toStdString();
  TdmSolicitudes& solicitudes = *lista->ModuloSolicitudes();
  const auto empaquetar = [&] {
    cliente.OptimizarEsquema(alias);
    solicitudes.AceptarTransaccion();
    cliente.AceptarTransaccion();
    cliente.CompactarEsquema(alias);
    qv::qvCopiar(TdmCliente::ArchivoEsquema(alias),
                 TfrmGenDiscosCarga::ArchivoPresentacion(destino.path()));
  };
  bch::ConexionPQ par(
      "host=/var/run/postgresql user=postgres port=" + std::to_string(servidor.puerto()) +
      " dbname=" + servidor.base() + prueba::cifradoLocal());
  long long viajesPar = 0;
  nuestro.clear();
  suyo.clear();
  for (int r = 0; r < rondas; ++r) {
    nuestro.push_back(bch::segundos(empaquetar));
    const long long antes = par.viajes();
    suyo.push_back(bch::segundos([&] {
      par.texto("ANALYZE " + tablas);
      bch::correr("pg_dump" + conexion + "-Fc -n '\"" + esquema + "\"' -f " + volcado + " " +
                  servidor.base());
      bch::correr("cp " + volcado + " " + copia);
    }));
    viajesPar = par.viajes() - antes;
  }
  std::printf("archivo %.2f MB, volcado %.2f MB\n",
              QFileInfo(TfrmGenDiscosCarga::ArchivoPresentacion(destino.path())).size() / 1048576.0,
              QFileInfo(QString::fromStdString(volcado)).size() / 1048576.0);
  std::printf("(b) optimizar y empaquetar contra ANALYZE, pg_dump y cp:\n");
  const bch::Resumen empaque = bch::resumir(nuestro), herramientas = bch::resumir(suyo);
  bch::imprimirLados("empaquetar", empaque, "pg_dump", herramientas, 1.2);
  const bch::Tiempos viajesEmpaque = bch::tiemposRegistrados(bch::registrar(empaquetar));
  std::printf("(par: el ANALYZE; pg_dump, en una conexión propia, no se cuenta)\n");
  bch::imprimirViajes(viajesEmpaque.viajes, viajesPar, viajesEmpaque.conexiones, 1);

  lista->LiberarModulos();
  lista.reset();
  cliente.nxsSesion.DeleteAlias(alias);
  dmCliente = nullptr;
  return 0;
}
