// The module list without a server: finding modules by name, binding masters by name across the
// modules, re-pointing data sets to the presentation's database, the order in which modules are
// freed, and the session module's hooks that go through the current list.
#include <gtest/gtest.h>

#include <QPointer>

#include "core/qvFunciones.h"
#include "platform/nx/nxQuery.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "tests/core/Prueba.h"

namespace {

// A module with the named data sources, each over a data set of its own.
QObject* modulo(const QString& nombre, const QStringList& fuentes = {}) {
  // The sources and data sets are children of the module, so deleting the module frees them. Each
  // data set's name replaces the source's first three characters with "nxq": for example,
  // "ndsCarreras" gives "nxqCarreras".
  auto* m = new QObject;
  m->setObjectName(nombre);
  for (const QString& f : fuentes) {
    auto* d = new TnxMemQuery(m);
    d->SetName(QStringLiteral("nxq") + f.mid(3));
    auto* s = new TDataSource(m);
    s->SetName(f);
    s->SetDataSet(d);
  }
  return m;
}

// findChild searches every level below the module by object name and gives nullptr when no child
// matches.
TDataSource* fuente(QObject* m, const char* nombre) {
  return m->findChild<TDataSource*>(QLatin1String(nombre));
}

// Each test gets a fresh list; TearDown frees the fixture list's modules and then the global list,
// so nothing carries over to the next test.
class ListaModulos : public ::testing::Test {
 protected:
  void SetUp() override { prueba::aplicacion(); }
  void TearDown() override {
    lista.LiberarModulos();
    qvLiberarListaModulosGlobal();
  }
  TqvListaModulos lista;
};

TEST_F(ListaModulos, BuscarModuloPorNombreOConSufijo) {
  // Positions follow the order of adding: 0 dmSolicitudes, 1 dmPlanesEstudio_1, 2 dmPlanesEstudio,
  // 3 dmConvocatoria.
  for (const char* n : {"dmSolicitudes", "dmPlanesEstudio_1", "dmPlanesEstudio", "dmConvocatoria"})
    lista.Agregar(modulo(QLatin1String(n)));
  struct Caso {
    const char* nombre;
    int posicion;  // -1: none
  };
  const Caso casos[] = {
      {"dmPlanesEstudio", 1},  // the suffixed one comes first
      {"DMPLANESESTUDIO_1", 1}, {"dmconvocatoria", 3}, {"dmPlanes", -1}, {"dmCuerpoAcademico", -1},
  };
  // The lookup ignores case and takes the first module in list order whose name is the given one,
  // or that name with a suffix such as "_1"; a bare prefix such as dmPlanes matches nothing.
  for (const Caso& c : casos) {
    QObject* hallado = lista.BuscarModulo(QLatin1String(c.nombre));
    EXPECT_EQ(hallado, c.posicion < 0 ? nullptr : lista.Modulos()[c.posicion]) << c.nombre;
  }
  // ModuloPlanesEstudio resolves to the same module as the lookup, which here is the suffixed one.
  EXPECT_EQ(lista.ModuloPlanesEstudio(), lista.Modulos()[1]);
  EXPECT_EQ(lista.ModuloSolicitudes(), nullptr);  // named so, but not the per-presentation module
}

TEST_F(ListaModulos, MaestroSeResuelvePorNombre) {
  // Four modules whose sources overlap: ndsCarreras and ndsPlanesEstudioVigentes each live in two
  // of them. dmPrevio is never added to a list and only supplies a master to start from.
  QObject* convocatoria = modulo("dmConvocatoria", {"ndsCarreras", "ndsPlanesEstudioVigentes"});
  QObject* estructura = modulo("dmEstructuraGobierno", {"ndsCarreras", "ndsUnidadesAcademicas"});
  QObject* planes = modulo("dmPlanesEstudio_1", {"ndsPlanesEstudioVigentes", "ndsSolo"});
  QObject* previo = modulo("dmPrevio", {"ndsPrevia"});
  struct Caso {
    const char* maestro;
    bool conConvocatoria;
    QObject* modulo;  // the master's module; nullptr: the master stays as it was
    const char* fuente;
    const char* reescrito;
  };
  // As the cases show, a source that dmConvocatoria holds is taken from it even when the name
  // gives another module. Otherwise the named module is used, or, without a module name, the
  // module holding the source, and Maestro is rewritten with the real module name. An unknown
  // module leaves the master and its text as they were, while a known module without the source
  // clears both.
  const Caso casos[] = {
      {"dmEstructuraGobierno.ndsCarreras", true, convocatoria, "ndsCarreras",
       "dmConvocatoria.ndsCarreras"},
      {"dmEstructuraGobierno.ndsCarreras", false, estructura, "ndsCarreras",
       "dmEstructuraGobierno.ndsCarreras"},
      {"DMESTRUCTURAGOBIERNO.NDSCARRERAS", false, estructura, "ndsCarreras",
       "dmEstructuraGobierno.ndsCarreras"},
      {"NDSUNIDADESACADEMICAS", false, estructura, "ndsUnidadesAcademicas",
       "dmEstructuraGobierno.ndsUnidadesAcademicas"},
      {"dmPlanesEstudio.ndsPlanesEstudioVigentes", true, convocatoria, "ndsPlanesEstudioVigentes",
       "dmConvocatoria.ndsPlanesEstudioVigentes"},
      {"dmPlanesEstudio.ndsSolo", true, planes, "ndsSolo", "dmPlanesEstudio_1.ndsSolo"},
      {"dmNoEsta.ndsSolo", true, nullptr, nullptr, "dmNoEsta.ndsSolo"},
      {"ndsUnidadesAcademicas", true, estructura, "ndsUnidadesAcademicas",
       "dmEstructuraGobierno.ndsUnidadesAcademicas"},
      {"ndsNinguna", true, nullptr, nullptr, "ndsNinguna"},
      {"dmEstructuraGobierno.ndsNinguna", true, estructura, nullptr, ""},
  };
  for (const Caso& c : casos) {
    // A new list per case, so whether dmConvocatoria was added is the only difference between
    // runs.
    TqvListaModulos l;
    if (c.conConvocatoria) l.Agregar(convocatoria);
    l.Agregar(estructura);
    l.Agregar(planes);
    QObject detalle;
    detalle.setObjectName(QStringLiteral("dmDetalle"));
    auto* q = new TnxMemQuery(&detalle);
    // Starting from dmPrevio's source lets a case that keeps the master be told apart from one
    // that clears it.
    q->SetMasterSource(fuente(previo, "ndsPrevia"));
    q->Maestro = QLatin1String(c.maestro);
    l.EnlazarModulo(&detalle);
    TDataSource* esperada =
        c.modulo ? (c.fuente ? fuente(c.modulo, c.fuente) : nullptr) : fuente(previo, "ndsPrevia");
    EXPECT_EQ(q->MasterSource(), esperada) << c.maestro;
    EXPECT_EQ(q->Maestro, QLatin1String(c.reescrito)) << c.maestro;
  }
  // The modules outlive each case's list and are deleted here.
  for (QObject* m : {convocatoria, estructura, planes, previo}) delete m;
}

// Names match ignoring case as the toolkit compares them, letters outside the basic plane and
// those that fold to plain ones included.
TEST_F(ListaModulos, MaestroSeHallaSinImportarMayusculas) {
  const QString fuentes[] = {QStringLiteral("ndsK"), QString::fromUtf8("nds\U00010400"),
                             QString::fromUtf8("ndsÉ")};
  const QString maestros[] = {QString::fromUtf8("nds\u212A"), QString::fromUtf8("nds\U00010428"),
                              QString::fromUtf8("NDSé")};
  QObject* m = modulo("dmFuentes", QStringList(std::begin(fuentes), std::end(fuentes)));
  lista.Agregar(m);
  QObject detalle;
  // Each query is deleted after its check, so the next EnlazarModulo binds only the new one.
  for (int i = 0; i < 3; ++i) {
    auto* q = new TnxMemQuery(&detalle);
    q->Maestro = maestros[i];
    lista.EnlazarModulo(&detalle);
    EXPECT_EQ(q->MasterSource(), m->findChild<TDataSource*>(fuentes[i])) << i;
    // Keeps the test from passing when both sides are null.
    EXPECT_NE(q->MasterSource(), nullptr) << i;
    delete q;
  }
}

TEST_F(ListaModulos, MaestroDelMismoModuloConservaSoloElNombre) {
  QObject* m = modulo("dmEstructuraGobierno", {"ndsCarreras"});
  auto* detalle = new TnxMemQuery(m);
  detalle->Maestro = QStringLiteral("ndsCarreras");
  lista.Agregar(m);
  // Binding the whole list resolves a master in the detail's own module without adding a module
  // prefix to Maestro.
  lista.EnlazarModulos();
  EXPECT_EQ(detalle->MasterSource(), fuente(m, "ndsCarreras"));
  EXPECT_EQ(detalle->Maestro, QStringLiteral("ndsCarreras"));
}

TEST_F(ListaModulos, ReapuntaSalvoLasBasesDelModuloDeSesion) {
  TdmCliente cliente;
  auto* solicitudes = new TdmSolicitudes;
  lista.Agregar(solicitudes);
  QObject* m = modulo("dmEstructuraGobierno");
  TnxDatabase otra;
  // Each pair is a data set's database before binding and the one expected after it: none or a
  // foreign one moves to dmSolicitudes' ndbFormalia, while the three databases of the session
  // module stay.
  const std::pair<TnxDatabase*, TnxDatabase*> casos[] = {
      {nullptr, &solicitudes->ndbFormalia},         {&otra, &solicitudes->ndbFormalia},
      {&cliente.ndbGestion, &cliente.ndbGestion},   {&cliente.ndbModelo, &cliente.ndbModelo},
      {&cliente.ndbModeloFD, &cliente.ndbModeloFD},
  };
  std::vector<std::pair<TnxMemQuery*, TnxDatabase*>> consultas;
  // Both in-memory queries and server queries are checked, each starting from the same five
  // databases.
  std::vector<std::pair<TnxQuery*, TnxDatabase*>> servidor;
  for (const auto& [base, esperada] : casos) {
    auto* q = new TnxMemQuery(m);
    q->Database = base;
    consultas.emplace_back(q, esperada);
    auto* s = new TnxQuery(m);
    s->Database = base;
    servidor.emplace_back(s, esperada);
  }
  lista.Agregar(m);
  lista.Agregar(&cliente);  // as the presentation window adds it
  lista.EnlazarModulos();
  for (const auto& [q, esperada] : consultas) EXPECT_EQ(q->Database, esperada);
  for (const auto& [s, esperada] : servidor) EXPECT_EQ(s->Database, esperada);
  // The session module lives on the stack, so it is taken out of the list before it goes out of
  // scope.
  lista.Quitar(&cliente);
}

TEST_F(ListaModulos, LiberaDelUltimoAlPrimeroSinLiberarElModuloDeSesion) {
  auto* cliente = new TdmCliente;
  QStringList liberados;
  for (const char* n : {"dmSolicitudes", "dmConvocatoria", "dmEstructuraGobierno"}) {
    QObject* m = modulo(QLatin1String(n));
    // Each module's destruction appends its name, so the order of freeing can be checked.
    QObject::connect(m, &QObject::destroyed, [&liberados, n] { liberados << QLatin1String(n); });
    lista.Agregar(m);
  }
  lista.Agregar(cliente);
  bool clienteLiberado = false;
  QObject::connect(cliente, &QObject::destroyed, [&] { clienteLiberado = true; });
  lista.LiberarModulos();
  // Modules are freed from the last added to the first. The session module, added last, is skipped
  // and stays alive, and the list ends empty.
  EXPECT_EQ(liberados, (QStringList{"dmEstructuraGobierno", "dmConvocatoria", "dmSolicitudes"}));
  EXPECT_FALSE(clienteLiberado);
  EXPECT_EQ(lista.Count(), 0);
  // The test owns the session module and deletes it itself.
  delete cliente;
}

// A main topic module that shows the report-status window.
class Convocatoria : public QObject, public IqvEstadoReportes {
 public:
  // Named as the main topic module, with a count of how many times the report-status window was
  // asked to close.
  Convocatoria() { setObjectName(QStringLiteral("dmConvocatoria")); }
  void CerrarEstadoReportes() override { ++cerradas; }
  int cerradas = 0;
};

TEST_F(ListaModulos, GanchosDelModuloDeSesionPorLaListaActual) {
  // Before any global list exists there is no current schema.
  EXPECT_EQ(TdmClienteGanchos::EsquemaActual(), nullptr);
  TqvListaModulos& global = qvCrearListaModulosGlobal();
  auto* solicitudes = new TdmSolicitudes;
  auto* convocatoria = new Convocatoria;
  global.Agregar(solicitudes);
  global.Agregar(convocatoria);
  EXPECT_EQ(qvListaModulosActual(), &global);
  // With the global list current, the schema is its dmSolicitudes' ndbFormalia, and closing the
  // report-status window reaches the module implementing IqvEstadoReportes exactly once.
  EXPECT_EQ(TdmClienteGanchos::EsquemaActual(), &solicitudes->ndbFormalia);
  TdmClienteGanchos::CerrarEstadoReportes();
  EXPECT_EQ(convocatoria->cerradas, 1);

  // While qvPresentacionActiva is set, the current list is the one it returns. The fixture's list
  // has no dmSolicitudes, so no schema is found; resetting the hook makes the global list current
  // again.
  qvPresentacionActiva = [this] { return &lista; };
  EXPECT_EQ(qvListaModulosActual(), &lista);
  EXPECT_EQ(TdmClienteGanchos::EsquemaActual(), nullptr);
  qvPresentacionActiva = nullptr;

  QPointer<QObject> sigue(solicitudes);
  // Freeing the list through the hook removes the global list but leaves its modules, which the
  // test deletes itself.
  TdmClienteGanchos::LiberarListaModulos();
  EXPECT_EQ(qvListaModulosGlobal(), nullptr);
  EXPECT_FALSE(sigue.isNull());  // the list goes, its modules stay
  delete solicitudes;
  delete convocatoria;
}

}  // namespace
