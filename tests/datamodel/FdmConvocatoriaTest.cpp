// The main topic module on a new presentation opened through the module list: the
// administrator's configuration, the hooks of the sheets' data sets (audit lines, rows of Fichas,
// the record-change event, the report-status window) and the teacher-record and
// curricular-activity sheets' handlers, with a test view where a view is reached.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/FFuncionesCliente.h"
#include "core/qvCarpetas.h"
#include "core/qvExcepciones.h"
#include "core/qvMensaje.h"
#include "datamodel/FdmConvocatoria.h"
#include "framework/plxContenedores.h"
#include "framework/plxFunciones.h"
#include "platform/db/DBCtrls.h"
#include "platform/nx/nxErrores.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "tests/framework/plxVistaDePrueba.h"
#include "tests/platform/nx/ClientePrueba.h"
#include "tests/session/ClienteServidor.h"

using namespace plx;

namespace {

using prueba::q;
using Ficha = QPair<int, int>;

const QString kFixtures = FORMALIA_FIXTURES "/plx/convocatoria/";

// Fixture: each test gets its own working folder, a client connected as the administrator, an
// alias of its own and a fresh set of presentation modules, with messages captured rather than
// shown. TearDown undoes these steps. It also clears the static hooks, because tests set them to
// lambdas that capture locals and must not outlive the test.
class Convocatoria : public ::testing::Test {
 protected:
  void SetUp() override {
    // The working folder is set first so that later steps resolve paths against the temporary one.
    // The PLX subfolder is where abrirFichaDocente copies sheet definitions.
    qv::qvFijarCarpetaTrabajo(trabajo.path());
    QDir(trabajo.path()).mkdir(QStringLiteral("PLX"));
    qv::qvIniciarRegistroUsuario();
    // The presenter stands in for message boxes. Each text is kept in mensajes and IDOK is
    // returned, so code that asks the user goes on unattended. The previous presenter is kept and
    // restored in TearDown.
    anteriorMensajes_ =
        qv::qvFijarPresentadorMensajes([this](const QString& texto, const QString&, int) {
          mensajes << texto;
          return qv::IDOK;
        });
    cliente.Conectar(q(u->administrador), QStringLiteral("clave"),
                     prueba::servidorCompartido().puerto(), prueba::destinoServidor());
    dmCliente = &cliente;
    // The current test's name is appended to the alias, so every test registers a distinct alias
    // on the shared server and none collides with another's leftovers.
    alias = QStringLiteral("USR_32_CV") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    cliente.nxsSesion.AddAlias(alias, QStringLiteral("a"));
    lista.CrearModulosPresentacion(alias);
    // If the module is not the convocatoria module, the ASSERT fails inside SetUp and gtest skips
    // the test body, so tests may use cv without checking it.
    cv = dynamic_cast<TdmConvocatoria*>(lista.ModuloConvocatoria());
    ASSERT_NE(cv, nullptr);
    // The administrator gets the same module list as the presentation.
    cv->plxAdministrador->Modulos() = lista.Modulos();
    // Every record-change notification is stored as a (record key, builder index) pair.
    // CadaRegistroCambiaLaFichaUnaVez checks these pairs.
    cv->OnCambiarFicha = [this](int ficha, int indice) { cambios << Ficha(ficha, indice); };
  }
  void TearDown() override {
    lista.LiberarModulos();
    cliente.nxsSesion.DeleteAlias(alias);
    dmCliente = nullptr;
    // The hooks are reset to empty functions because the lambdas some tests install capture stack
    // variables of that test.
    TdmConvocatoriaGanchos::MostrarEstadoReporte = {};
    TdmConvocatoriaGanchos::SplashVisible = {};
    qv::qvFijarPresentadorMensajes(anteriorMensajes_);
    qv::qvFijarCarpetaTrabajo({});
  }

  // Returns the request module's own data set by reference. The hooks attached by
  // EnlazarEventosEdificadores therefore act on the very object the test drives.
  TnxMemQuery& ds(const char* modulo, const char* nombre) {
    return lista.ModuloSolicitudes()->DataSetDe(QLatin1String(modulo), QLatin1String(nombre));
  }
  TnxMemQuery& docentes() { return ds("dmFichaDocente", "nxqDocentes"); }
  // Opens only a closed data set, so repeated calls keep the rows and the current position.
  static void abrir(TDataSet& d) {
    if (!d.Active()) d.Open();
  }
  // A new row with the values, posted; its key.
  static int agregar(TnxMemQuery& d, std::initializer_list<std::pair<const char*, QVariant>> v) {
    abrir(d);
    d.Append();
    for (const auto& [campo, valor] : v) d.FieldByName(QLatin1String(campo))->SetAsVariant(valor);
    d.Post();
    return d.FieldByName(d.IdentityField)->AsInteger();
  }
  int agregarDocente(const char* apellido) {
    return agregar(docentes(), {{"Apellido", apellido}, {"Nombre", "Ana"}});
  }
  TnxDatabase& base() { return lista.ModuloSolicitudes()->ndbFormalia; }
  // Reads Fichas directly from the database rather than through a data set, ordered by key then
  // sheet. Comparisons with a QList are therefore independent of insertion order.
  QList<Ficha> fichas() {
    QList<Ficha> filas;
    for (const auto& fila :
         base()
             .Ejecutar(QStringLiteral("SELECT idFichas, idTiposFicha FROM Fichas ORDER BY 1, 2"))
             .Filas)
      filas << Ficha(fila[0].toInt(), fila[1].toInt());
    return filas;
  }
  // The texts of the audit log's lines, without date and user.
  static QStringList auditoria() {
    QFile f(qv::qvCarpetaRegistro() + QStringLiteral("UsuarioLog.txt"));
    QStringList textos;
    if (!f.open(QIODevice::ReadOnly)) return textos;
    static const QRegularExpression linea(QStringLiteral("^.* - Usuario .*? - (.*)\\.$"));
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
      if (const auto m = linea.match(l.trimmed()); m.hasMatch()) textos << m.captured(1);
    return textos;
  }
  // Builders are addressed by their position in the administrator's list. Position 19 is the
  // teacher-record sheet and 20 the activities sheet, as the configuration test checks.
  TplxEdificador& edificador(int i) { return cv->plxAdministrador->Edificadores()[i]; }
  // Opens the teacher-record sheet over a fixture definition.
  void abrirFichaDocente(const char* fixture) {
    cv->plxAdministrador->SetEdificadorActivo(nullptr);
    const QString destino = trabajo.path() + QStringLiteral("/PLX/FichaDocente.plx");
    QFile::remove(destino);
    ASSERT_TRUE(QFile::copy(kFixtures + QLatin1String(fixture), destino));
    edificador(19).Inicializar();
    cv->plxAdministrador->AbrirEdificador(19);
    ASSERT_EQ(cv->plxAdministrador->EdificadorActivo(), &edificador(19));
  }

  QTemporaryDir trabajo;
  // The comma operator runs prepararCliente before the users' address is taken. Because members
  // initialise in declaration order, this happens before cliente is constructed.
  const prueba::Usuarios* u = (prueba::prepararCliente(), &prueba::usuarios());
  TdmCliente cliente;
  QString alias;
  TqvListaModulos lista;
  TdmConvocatoria* cv = nullptr;
  QList<Ficha> cambios;
  QStringList mensajes;

 private:
  qv::PresentadorMensajes anteriorMensajes_;
};

// The fixed beginnings of the two audit texts. The open sheet's name and a record tail follow
// each.
const QString kAlta = QStringLiteral("El usuario agregó una nueva ficha en ");
const QString kBaja = QStringLiteral("El usuario eliminará una ficha en ");

// The administrator must mirror qvConfiguracionConvocatoria: categories, views, version, builder
// count and, for a sample of builders, file, source, category and view.
TEST_F(Convocatoria, ElAdministradorSigueLaConfiguracionGuardada) {
  const TdmAdministradorDef& def = qvConfiguracionConvocatoria();
  TplxAdministrador& a = *cv->plxAdministrador;
  EXPECT_EQ(a.Categorias(), (QStringList{"Portada", "Formalia", "Fichas"}));
  EXPECT_EQ(a.Vistas(), (QStringList{"Presentación por carrera", "Presentación institucional"}));
  EXPECT_FALSE(a.MostrarRequeridos());
  EXPECT_EQ(a.Version(), QLatin1String(def.version));
  ASSERT_EQ(a.Edificadores().Count(), int(def.edificadores.size()));
  struct Caso {
    int indice;
    const char* archivo;
    const char* fuente;
    int categoria, vista;
  };
  // Paths keep the backslashes stored in the configuration. An empty source means the builder has
  // no data set.
  const Caso casos[] = {{0, "PLX\\Portada.plx", "", 0, 0},
                        {5, "PLX\\Punto5.plx", "", 1, 0},
                        {6, "PLX\\PlanesEstudio.plx", "ndsPlanesEstudioVigentes", 2, 0},
                        {7, "PLX\\UAPortada.plx", "", 0, 1},
                        {18, "PLX\\UAPunto10.plx", "", 1, 1},
                        {19, "PLX\\FichaDocente.plx", "ndsDocentes", 2, 1},
                        {20, "PLX\\Actividades.plx", "ndsActividadesCurriculares", 2, 1},
                        {24, "PLX\\CentrosAtencion.plx", "ndsCentrosAtencion", 2, 1}};
  for (const Caso& c : casos) {
    const TplxEdificador& e = edificador(c.indice);
    EXPECT_EQ(e.Archivo(), QLatin1String(c.archivo)) << c.indice;
    EXPECT_EQ(e.Fuente(), QLatin1String(c.fuente)) << c.indice;
    EXPECT_EQ(e.Categoria(), c.categoria) << c.indice;
    EXPECT_EQ(e.Vista(), c.vista) << c.indice;
  }
  // Only builders 19 and 20 get the event handler. Builder 19 alone gets the detail-close handler
  // and builder 20 alone the detail-start handler.
  for (int i = 0; i < a.Edificadores().Count(); ++i) {
    const bool propio = i == 19 || i == 20;
    EXPECT_EQ(bool(edificador(i).AlControlEvento), propio) << i;
    EXPECT_EQ(bool(edificador(i).AlDetalleCerrar), i == 19) << i;
    EXPECT_EQ(bool(edificador(i).AlDetalleIniciar), i == 20) << i;
  }
}

// The module must come first in the registration order, and creating it must call the hide-reports
// hook exactly once.
TEST_F(Convocatoria, SeRegistraPrimeroYPideOcultarLosReportesNoOfrecidos) {
  EXPECT_EQ(qvOrdenModulos().first(), QStringLiteral("dmConvocatoria"));
  int ocultados = 0;
  TdmConvocatoriaGanchos::OcultarReportesIndicadores = [&] { ++ocultados; };
  std::unique_ptr<QObject> m(qvCrearModulo(QStringLiteral("dmConvocatoria"), nullptr));
  // The hook is cleared right after creation, before any assertion can end the test, because its
  // lambda captures the local counter.
  TdmConvocatoriaGanchos::OcultarReportesIndicadores = {};
  ASSERT_NE(dynamic_cast<TdmConvocatoria*>(m.get()), nullptr);
  EXPECT_EQ(m->objectName(), QStringLiteral("dmConvocatoria"));
  EXPECT_EQ(ocultados, 1);
}

// Linking tags the teachers' data set with its builder index, 19. An append writes one audit line
// and one Fichas row (key, 19). With no sheet open the sheet name is empty, so the line reads
// kAlta + ". Identificador: " + key. A later edit adds neither a line nor a row.
TEST_F(Convocatoria, UnaAltaSeAuditaYRegistraUnaEdicionNo) {
  cv->EnlazarEventosEdificadores();
  EXPECT_EQ(docentes().Tag, 19);
  const int id = agregarDocente("Paz");
  const QStringList alta{kAlta + QStringLiteral(". Identificador: %1").arg(id)};
  EXPECT_EQ(auditoria(), alta);
  EXPECT_EQ(fichas(), QList<Ficha>{Ficha(id, 19)});

  docentes().Edit();
  docentes().FieldByName(QStringLiteral("Nombre"))->SetAsString(QStringLiteral("Eva"));
  docentes().Post();
  EXPECT_EQ(auditoria(), alta);
  EXPECT_EQ(fichas(), QList<Ficha>{Ficha(id, 19)});
}

// Each case adds a record, asks for its denomination and deletes it. The two newest log lines must
// name the open sheet and end with the denomination when ObtenerDenominacion succeeds, or with the
// key otherwise. For example, FichaDocente.plx gives ". Denominación: \" Paz Ana\"".
TEST_F(Convocatoria, LaLineaNombraLaHojaAbiertaYElRegistro) {
  cv->EnlazarEventosEdificadores();
  struct Caso {
    const char* fixture;  // the open sheet's definition; none open when null
    const char* hoja;
    bool denominacion;
  };
  // Without an open sheet, or an open sheet without items, the line still names the record.
  const Caso casos[] = {{nullptr, "", false},
                        {"FichaDocente.plx", "Ficha docente", true},
                        {"SinNavegador.plx", "Docentes sin navegador", false},
                        {"SinPuntos.plx", "Docentes sin puntos", false}};
  for (const Caso& c : casos) {
    if (c.fixture)
      abrirFichaDocente(c.fixture);
    else
      cv->plxAdministrador->SetEdificadorActivo(nullptr);
    // Records are deleted inside each iteration, so every case starts from the same empty teacher
    // list.
    const int id = agregarDocente("Paz");
    QString denominacion;
    EXPECT_EQ(cv->ObtenerDenominacion(&docentes(), denominacion), c.denominacion) << c.hoja;
    const QString cola = c.denominacion ? QStringLiteral(". Denominación: \" Paz Ana\"")
                                        : QStringLiteral(". Identificador: %1").arg(id);
    docentes().Delete();
    const QStringList lineas = auditoria();
    // The log accumulates across iterations, so only its last two lines belong to this case.
    ASSERT_GE(lineas.size(), 2);
    EXPECT_EQ(lineas.mid(lineas.size() - 2), (QStringList{kAlta + QLatin1String(c.hoja) + cola,
                                                          kBaja + QLatin1String(c.hoja) + cola}));
  }
  // Every deletion also removed its Fichas row, so none remain after the four cases.
  EXPECT_EQ(fichas(), QList<Ficha>());
}

// The handlers are wired by hand onto a data set without an identity field, tagged 23. The
// deletion is still audited, as the bare kBaja text with no sheet and no record tail. The
// previously registered Fichas row (5, 23) stays.
TEST_F(Convocatoria, UnaBajaSinClaveSeAuditaYNoQuitaFichas) {
  lista.ModuloSolicitudes()->RegistrarFicha(5, 23);
  TDataSet sueltos;
  sueltos.FieldDefs().Add(QStringLiteral("Nombre"), ftString, 20);
  sueltos.Open();
  sueltos.Append();
  sueltos.Post();
  sueltos.Tag = 23;
  sueltos.BeforeDelete = [this](TDataSet* d) { cv->plx_BeforeDelete(d); };
  sueltos.AfterDelete = [this](TDataSet* d) { cv->plx_AfterDelete(d); };
  sueltos.Delete();
  EXPECT_EQ(auditoria(), QStringList{kBaja});
  EXPECT_EQ(fichas(), QList<Ficha>{Ficha(5, 23)});
}

// The row is deleted in the database behind the data set, so Delete throws and the Fichas row of
// that record is kept.
TEST_F(Convocatoria, UnaBajaRechazadaConservaLaFicha) {
  cv->EnlazarEventosEdificadores();
  const int id = agregarDocente("Paz");
  // Another session deletes the record: the deletion is refused.
  base().Ejecutar(QStringLiteral("DELETE FROM Docentes WHERE idDocentes = %1").arg(id));
  EXPECT_ANY_THROW(docentes().Delete());
  EXPECT_EQ(fichas(), QList<Ficha>{Ficha(id, 19)});

  // A later, successful deletion removes only its own Fichas row. The first record's row is still
  // there afterwards.
  const int otro = agregarDocente("Sosa");
  docentes().Delete();
  EXPECT_EQ(fichas(), QList<Ficha>{Ficha(id, 19)}) << otro;
}

// The test's own handlers are set before linking. Linking must keep and call them, and when they
// throw EAbort no audit line is written and no Fichas row changes.
TEST_F(Convocatoria, UnManejadorPropioQueCancelaDetieneLaGlosa) {
  TnxMemQuery& d = docentes();
  bool cancelarAlta = false, cancelarBaja = false;
  d.AfterPost = [&](TDataSet*) {
    if (cancelarAlta) throw qv::EAbort();
  };
  d.BeforeDelete = [&](TDataSet*) {
    if (cancelarBaja) throw qv::EAbort();
  };
  cv->EnlazarEventosEdificadores();

  cancelarAlta = true;
  EXPECT_THROW(agregarDocente("Paz"), qv::EAbort);
  // The row was stored before AfterPost threw, so its key is still readable and the record
  // remains, as the final RecordCount shows.
  const int id = d.FieldByName(QStringLiteral("idDocentes"))->AsInteger();
  EXPECT_EQ(auditoria(), QStringList());
  EXPECT_EQ(fichas(), QList<Ficha>());
  cancelarAlta = false;
  d.Edit();
  d.FieldByName(QStringLiteral("Nombre"))->SetAsString(QStringLiteral("Eva"));
  d.Post();
  EXPECT_EQ(auditoria(), QStringList());

  // The Fichas row is registered by hand, so that an aborted deletion can be shown not to remove
  // it.
  lista.ModuloSolicitudes()->RegistrarFicha(id, 19);
  cancelarBaja = true;
  EXPECT_THROW(d.Delete(), qv::EAbort);
  EXPECT_EQ(auditoria(), QStringList());
  EXPECT_EQ(fichas(), QList<Ficha>{Ficha(id, 19)});
  EXPECT_EQ(d.RecordCount(), 1);
}

// A notification goes out only when the current record differs from the last one notified. First
// goes to a and notifies; the second First stays on a. Next notifies b. Prior with controls
// disabled moves to a silently. Next returns to b, which was the last notified, so nothing is
// sent. The final Prior notifies a.
TEST_F(Convocatoria, CadaRegistroCambiaLaFichaUnaVez) {
  cv->EnlazarEventosEdificadores();
  const int a = agregarDocente("Alba");
  const int b = agregarDocente("Bravo");
  cambios.clear();
  TnxMemQuery& d = docentes();
  d.First();
  d.First();
  d.Next();
  d.DisableControls();
  d.Prior();
  d.EnableControls();
  d.Next();
  d.Prior();
  EXPECT_EQ(cambios, (QList<Ficha>{Ficha(a, 19), Ficha(b, 19), Ficha(a, 19)}));
}

// The status window appears only while scrolling with a sheet open, no splash, no printing and
// controls enabled. Last plus First gives one title per scroll, so two titles. The window is freed
// after each scroll.
TEST_F(Convocatoria, LaVentanaDeEstadoAcompaniaElDesplazamiento) {
  QStringList titulos;
  QList<QPointer<QWidget>> ventanas;
  TdmConvocatoriaGanchos::MostrarEstadoReporte = [&](const QString& titulo) {
    titulos << titulo;
    ventanas << new QWidget;
    return ventanas.last().data();
  };
  bool splash = false;
  TdmConvocatoriaGanchos::SplashVisible = [&] { return splash; };
  cv->EnlazarEventosEdificadores();
  agregarDocente("Alba");
  agregarDocente("Bravo");
  TnxMemQuery& d = docentes();
  d.First();
  // Before any sheet is opened, scrolling must show no window at all.
  EXPECT_EQ(titulos, QStringList()) << "sin hoja abierta";

  abrirFichaDocente("FichaDocente.plx");
  struct Caso {
    const char* nombre;
    bool splash, imprimiendo, deshabilitados, muestra;
  };
  const Caso casos[] = {{"normal", false, false, false, true},
                        {"splash", true, false, false, false},
                        {"imprimiendo", false, true, false, false},
                        {"controles deshabilitados", false, false, true, false}};
  for (const Caso& c : casos) {
    titulos.clear();
    splash = c.splash;
    // plxImprimiendo is a global, so it is cleared straight after the scroll. Later cases and
    // tests must not inherit it.
    plxImprimiendo = c.imprimiendo;
    if (c.deshabilitados) d.DisableControls();
    d.Last();
    d.First();
    if (c.deshabilitados) d.EnableControls();
    plxImprimiendo = false;
    const QStringList esperados =
        c.muestra ? QStringList{"Docentes de la unidad", "Docentes de la unidad"} : QStringList();
    EXPECT_EQ(titulos, esperados) << c.nombre;
    EXPECT_EQ(cv->EstadoReporte(), nullptr) << c.nombre;
  }
  // QPointer becomes null when its widget is destroyed, so every window created must have been
  // deleted.
  for (const auto& v : ventanas) EXPECT_TRUE(v.isNull());
}

// When an AfterScroll handler throws, the window must still be freed. A refused deletion instead
// leaves it open until the client's close hook runs with this presentation as the active one.
TEST_F(Convocatoria, LaVentanaDeEstadoSeLiberaAnteUnError) {
  QList<QPointer<QWidget>> ventanas;
  TdmConvocatoriaGanchos::MostrarEstadoReporte = [&](const QString&) {
    ventanas << new QWidget;
    return ventanas.last().data();
  };
  TnxMemQuery& d = docentes();
  bool fallar = false;
  d.AfterScroll = [&](TDataSet*) {
    if (fallar) throw qv::Exception(QStringLiteral("falla"));
  };
  cv->EnlazarEventosEdificadores();
  const int id = agregarDocente("Alba");
  agregarDocente("Bravo");
  abrirFichaDocente("FichaDocente.plx");

  fallar = true;
  EXPECT_THROW(d.First(), qv::Exception);
  ASSERT_FALSE(ventanas.isEmpty());
  EXPECT_TRUE(ventanas.last().isNull());
  EXPECT_EQ(cv->EstadoReporte(), nullptr);
  fallar = false;

  // A refused deletion leaves between the two scroll events: the error handler frees the window.
  d.First();
  ASSERT_EQ(d.FieldByName(QStringLiteral("idDocentes"))->AsInteger(), id);
  base().Ejecutar(QStringLiteral("DELETE FROM Docentes WHERE idDocentes = %1").arg(id));
  EXPECT_ANY_THROW(d.Delete());
  // The window is still open here, because the deletion failed between the two scroll events.
  ASSERT_NE(cv->EstadoReporte(), nullptr);
  const QPointer<QWidget> abierta = cv->EstadoReporte();
  // The active presentation is set only for the close call and reset right after, because its
  // lambda captures this fixture.
  qvPresentacionActiva = [this] { return &lista; };
  TdmClienteGanchos::CerrarEstadoReportes();
  qvPresentacionActiva = {};
  EXPECT_TRUE(abierta.isNull());
  EXPECT_EQ(cv->EstadoReporte(), nullptr);
}

// Linking registers the previous handlers under the data set's name, and the lookup is case
// sensitive, so the upper-case name finds nothing. Destruir clears the tag and all six events, so
// a later append is not audited.
TEST_F(Convocatoria, DestruirDesenganchaLosConjuntos) {
  TnxMemQuery& d = docentes();
  cv->EnlazarEventosEdificadores();
  EXPECT_GE(cv->BuscarEventoPrevio(epAfterPost, d.Name()), 0);
  EXPECT_EQ(cv->BuscarEventoPrevio(epAfterPost, d.Name().toUpper()), -1);
  cv->Destruir();
  EXPECT_EQ(d.Tag, 0);
  for (const TDataSetNotifyEvent* e : {&d.BeforeScroll, &d.AfterScroll, &d.BeforePost, &d.AfterPost,
                                       &d.BeforeDelete, &d.AfterDelete})
    EXPECT_FALSE(*e);
  agregarDocente("Paz");
  EXPECT_EQ(auditoria(), QStringList());
}

}  // namespace

// ---- the teacher-record and curricular-activity sheets

class Hojas : public Convocatoria {
 protected:
  // Runs the statement and returns its single value as an int. With RETURNING this yields the new
  // row's key.
  int valor(const QString& sql) { return nxValor(base().Ejecutar(sql)).toInt(); }
  // A unit with a programme, its current plan and one curricular activity of that plan.
  void crearActividad(int caracter) {
    valor(
        QStringLiteral("INSERT INTO UnidadesAcademicas (idUnidadesAcademicas, UnidadAcademica) "
                       "VALUES (1, 'Facultad') RETURNING idUnidadesAcademicas"));
    const int carrera = valor(QStringLiteral(
        "INSERT INTO Carreras (Carrera, idTiposCarrera, idUnidadesAcademicas) VALUES "
        "('Medicina', 4, 1) RETURNING idCarreras"));
    const int plan = valor(QStringLiteral("INSERT INTO PlanesEstudioVigentes (idCarreras, "
                                          "AnioAprobacion) VALUES (%1, '2001') RETURNING "
                                          "idPlanesEstudioVigentes")
                               .arg(carrera));
    actividad =
        valor(QStringLiteral("INSERT INTO ActividadesCurriculares (ActividadCurricular, "
                             "idUnidadesAcademicas) VALUES ('Anatomía', 1) RETURNING "
                             "idActividadesCurriculares"));
    valor(QStringLiteral("INSERT INTO ActividadesPlanesEstudio (idActividadesCurriculares, "
                         "idPlanesEstudioVigentes, idTiposCaracterActividades) VALUES (%1, %2, "
                         "%3) RETURNING idActividadesPlanesEstudio")
              .arg(actividad)
              .arg(plan)
              .arg(caracter));
    lista.ModuloSolicitudes()
        ->DataSetDe(QStringLiteral("dmEstructuraGobierno"), QStringLiteral("nxqUnidadesAcademicas"))
        .Reabrir();
  }
  // The name is placed inside quotes in the SQL text, so callers pass plain letters.
  int agregarCatedra(const char* nombre) {
    return valor(QStringLiteral("INSERT INTO CatedrasActCurriculares (idActividadesCurriculares, "
                                "Catedra) VALUES (%1, '%2') RETURNING idCatedrasActCurriculares")
                     .arg(actividad)
                     .arg(QLatin1String(nombre)));
  }
  // Opens the data source's data set after its master chain.
  TDataSet& abrirFuente(const char* nombre) {
    // The source is searched across every module of the presentation. plxAbrirTabla then opens its
    // data set.
    TDataSource* fuente = plxBuscarFuente(lista.Modulos(), QLatin1String(nombre));
    EXPECT_NE(fuente, nullptr) << nombre;
    plxAbrirTabla(fuente);
    return *fuente->DataSet();
  }
  // Builds the event information that handlers receive, with only the id and action set. Action
  // defaults to 0.
  static TplxControlEventoInformacion evento(int id, int accion = 0) {
    TplxControlEventoInformacion informacion;
    informacion.EventoID = id;
    informacion.Accion = accion;
    return informacion;
  }

  int actividad = 0;
};

// Formats a detail request as "who point [tables] 'key' flags". The five flags appear as 0 or 1 in
// the order Nuevo, Editable, Ampliado, Transaccion, Edicion. For example, "principal 41 [] ''
// 00000".
QString pedidoTexto(const char* quien, const TplxPedidoDetalle& p) {
  QString banderas;
  for (const bool b : {p.Nuevo, p.Editable, p.Ampliado, p.Transaccion, p.Edicion})
    banderas += b ? QLatin1Char('1') : QLatin1Char('0');
  return QStringLiteral("%1 %2 [%3] '%4' %5")
      .arg(QLatin1String(quien), QString::number(p.Punto), p.Tablas.join(QLatin1Char(',')),
           p.CampoClave, banderas);
}

// Event 500 goes to the main presenter while no detail presenter is set, and to the detail
// presenter once one is. Event 501 requests nothing. Both requests ask for point 41 with every
// flag off.
TEST_F(Hojas, FichaDocenteMuestraElPunto41SoloParaVer) {
  QStringList pedidos;
  TVistaDePrueba vista;
  TComponentePresentadorMVP detalle(std::make_shared<TItemPuntoCompuesto>(), &vista);
  detalle.MostrarDetalle = [&](const TplxPedidoDetalle& p) {
    pedidos << pedidoTexto("detalle", p);
  };
  TComponentePresentadorMVP& principal = edificador(19).GetPresentador();
  principal.MostrarDetalle = [&](const TplxPedidoDetalle& p) {
    pedidos << pedidoTexto("principal", p);
  };
  edificador(19).AlControlEvento(nullptr, evento(500));
  principal.SetPresentadorDetalle(&detalle);
  edificador(19).AlControlEvento(nullptr, evento(500));
  edificador(19).AlControlEvento(nullptr, evento(501));
  principal.SetPresentadorDetalle(nullptr);
  EXPECT_EQ(pedidos, (QStringList{"principal 41 [] '' 00000", "detalle 41 [] '' 00000"}));
}

// The first cargo is linked to a presented programme; the second is not. Only the button captioned
// &Eliminar, event 33 and the linked cargo together refuse the action with one message. Every
// other combination passes silently.
TEST_F(Hojas, FichaDocenteNoEliminaUnCargoVinculadoAUnaCarrera) {
  agregarDocente("Paz");
  TnxMemQuery& actuales = ds("dmFichaDocente", "nxqCargosDocentesActual");
  const int vinculado = agregar(actuales, {});
  const int libre = agregar(actuales, {});
  agregar(ds("dmCuerpoAcademico", "nxqCargosCarrerasPresentadas"),
          {{"idCargosDocentes", vinculado}});
  QPushButton eliminar(QStringLiteral("&Eliminar")), otro(QStringLiteral("&Modificar"));
  struct Caso {
    QPushButton* boton;
    int evento, cargo;
    bool cancela;
  };
  const Caso casos[] = {{&eliminar, 33, vinculado, true},
                        {&eliminar, 33, libre, false},
                        {&eliminar, 32, vinculado, false},
                        {&otro, 33, vinculado, false},
                        {nullptr, 33, vinculado, false}};
  for (const Caso& c : casos) {
    // The handler looks at the active control, so it is set before each case and cleared after the
    // loop.
    SetControlActivo(c.boton);
    ASSERT_TRUE(actuales.Locate(QStringLiteral("idCargosDocentes"), c.cargo));
    mensajes.clear();
    if (c.cancela) {
      EXPECT_THROW(edificador(19).AlControlEvento(c.boton, evento(c.evento)), qv::EAbort);
    } else {
      EXPECT_NO_THROW(edificador(19).AlControlEvento(c.boton, evento(c.evento)));
    }
    EXPECT_EQ(mensajes.size(), c.cancela ? 1 : 0) << c.cargo;
    if (c.cancela) {
      EXPECT_TRUE(mensajes.value(0).startsWith(
          QStringLiteral("No se puede eliminar el cargo seleccionado porque está vinculado")));
    }
  }
  SetControlActivo(nullptr);
}

// Closing point 40 with result 1 copies the chosen chair into the teacher-activity row and leaves
// that row in edit. Point 41, or result 2, leaves the row browsing with no chair. Posting then
// stores the chosen chair in the database.
TEST_F(Hojas, FichaDocenteCopiaLaCatedraElegidaPoniendoLaFilaEnEdicion) {
  crearActividad(1);
  agregarCatedra("A");
  const int elegida = agregarCatedra("B");
  TnxMemQuery& seleccion = ds("dmCuerpoAcademico", "nxqSeleccionarActividadCurricular");
  abrir(seleccion);
  // The chosen chair is the current row of the selection data set, so it is located before the
  // sheet closes the point.
  ASSERT_TRUE(seleccion.Locate(QStringLiteral("idCatedrasActCurriculares"), elegida));
  agregarDocente("Paz");
  const int cargo = agregar(ds("dmFichaDocente", "nxqCargosDocentesActual"), {});
  agregar(ds("dmCuerpoAcademico", "nxqCargosCarrerasPresentadas"), {{"idCargosDocentes", cargo}});
  TnxMemQuery& docenteActividad = ds("dmCuerpoAcademico", "nxqDocentesACurriculares");
  const int fila = agregar(docenteActividad, {{"idActividadesCurriculares", actividad}});
  struct Caso {
    int punto, resultado;
    bool copia;
  };
  for (const Caso& c : {Caso{40, 2, false}, Caso{41, 1, false}, Caso{40, 1, true}}) {
    edificador(19).AlDetalleCerrar({c.punto, c.punto, c.resultado, nullptr});
    EXPECT_EQ(docenteActividad.State(), c.copia ? dsEdit : dsBrowse) << c.punto;
    EXPECT_EQ(
        docenteActividad.FieldByName(QStringLiteral("idCatedrasActCurriculares"))->AsVariant(),
        c.copia ? QVariant(elegida) : QVariant())
        << c.punto;
  }
  docenteActividad.Post();
  EXPECT_EQ(valor(QStringLiteral("SELECT idCatedrasActCurriculares FROM DocentesACurriculares "
                                 "WHERE idDocentesACurriculares = %1")
                      .arg(fila)),
            elegida);
}

// While the activity has no current plan linked, event 555 and starting point 27 are refused with
// a message and EAbort. Event 554 and point 26 pass. Once crearActividad links a plan, all four
// pass silently.
TEST_F(Hojas, ActividadesSinPlanVigenteNoSeCompletan) {
  struct Caso {
    const char* nombre;
    std::function<void()> accion;
    const char* mensaje;  // the message's beginning; none when nothing is refused
  };
  const auto control = [this](int id) {
    return [this, id] { edificador(20).AlControlEvento(nullptr, evento(id)); };
  };
  const auto detalle = [this](int punto) {
    return [this, punto] { edificador(20).AlDetalleIniciar({punto, -1}); };
  };
  const Caso sinPlan[] = {{"cargas", control(555), "Debe primero vincular la actividad"},
                          {"punto 27", detalle(27), "No se puede mostrar el punto seleccionado"},
                          {"otro evento", control(554), nullptr},
                          {"otro punto", detalle(26), nullptr}};
  for (const Caso& c : sinPlan) {
    mensajes.clear();
    if (c.mensaje) {
      EXPECT_THROW(c.accion(), qv::EAbort) << c.nombre;
      EXPECT_TRUE(mensajes.value(0).startsWith(QLatin1String(c.mensaje))) << c.nombre;
    } else {
      EXPECT_NO_THROW(c.accion()) << c.nombre;
    }
    EXPECT_EQ(mensajes.size(), c.mensaje ? 1 : 0) << c.nombre;
  }
  crearActividad(1);
  ASSERT_FALSE(abrirFuente("ndsActividadesPlanesEstudio").IsEmpty());
  mensajes.clear();
  for (const Caso& c : sinPlan) EXPECT_NO_THROW(c.accion()) << c.nombre;
  EXPECT_EQ(mensajes, QStringList());
}

// For each character value the sheet enables containers 300 to 304, and their edtCarga, only for
// values 1 and 2. It enables 305 to 310 only for 3 and 4. Value 5 disables all of them. For
// example, value 3 disables 301 and enables 306.
TEST_F(Hojas, ActividadesHabilitanLasCargasSegunElCaracter) {
  crearActividad(1);
  TDataSet& plan = abrirFuente("ndsActividadesPlanesEstudio");
  ASSERT_FALSE(plan.IsEmpty());
  TVistaDePrueba vista;
  TComponentePresentadorMVP detalle(std::make_shared<TItemPuntoCompuesto>(), &vista);
  std::vector<std::unique_ptr<TPanelContenedor>> contenedores;
  // Container 303 is skipped on purpose; the point does not show it.
  for (int n = 300; n <= 310; ++n) {
    if (n == 303) continue;  // a container the point does not show
    auto& c = contenedores.emplace_back(std::make_unique<TPanelContenedor>(&vista));
    (new QWidget(c.get()))->setObjectName(QStringLiteral("edtCarga"));
    (new QWidget(c.get()))->setObjectName(QStringLiteral("CuadroInterno%1").arg(n));
    vista.contenedores.insert(n, c.get());
  }
  edificador(20).GetPresentador().SetPresentadorDetalle(&detalle);
  // The inner boxes keep their own state.
  const auto deshabilitado = [](const QWidget* w) {
    return w->testAttribute(Qt::WA_ForceDisabled);
  };
  for (const auto& c : contenedores)
    c->findChild<QWidget*>(QStringLiteral("CuadroInterno%1").arg(vista.contenedores.key(c.get())))
        ->setEnabled(false);
  for (int caracter = 1; caracter <= 5; ++caracter) {
    base().Ejecutar(
        QStringLiteral("UPDATE ActividadesPlanesEstudio SET idTiposCaracterActividades = %1")
            .arg(caracter));
    // The plan data set is reopened so the handler reads the character just written to the
    // database.
    dynamic_cast<TnxMemQuery&>(plan).Reabrir();
    edificador(20).AlControlEvento(nullptr, evento(320, 0));
    edificador(20).AlControlEvento(nullptr, evento(320, 1));
    for (const auto& c : contenedores) {
      const int n = vista.contenedores.key(c.get());
      const bool esperado = n <= 304 ? caracter <= 2 : caracter == 3 || caracter == 4;
      EXPECT_EQ(!deshabilitado(c.get()), esperado) << caracter << " " << n;
      EXPECT_EQ(!deshabilitado(c->findChild<QWidget*>(QStringLiteral("edtCarga"))), esperado)
          << caracter << " " << n;
      // The inner boxes were disabled before the loop, and every case must leave them disabled.
      EXPECT_TRUE(deshabilitado(c->findChild<QWidget*>(QStringLiteral("CuadroInterno%1").arg(n))));
    }
  }
  edificador(20).GetPresentador().SetPresentadorDetalle(nullptr);
}

// The chairs used by the test when the module declares none of its own.
const TqvDataSetDef kCatedras[] = {
    {.nombre = "nxqCatedrasActCurriculares",
     .sql = "SELECT CAC.idCatedrasActCurriculares, CAC.idActividadesCurriculares, CAC.Catedra\n"
            "FROM CatedrasActCurriculares CAC\n"
            "WHERE\n"
            "  (CAC.idActividadesCurriculares = :idActividadesCurriculares) ORDER BY "
            "CAC.idCatedrasActCurriculares",
     .campos = "idCatedrasActCurriculares I; idActividadesCurriculares I; Catedra S100",
     .tabla = "CatedrasActCurriculares",
     .identity = "idCatedrasActCurriculares",
     .maestro = "ndsActividadesCurriculares",
     .campoMaestro = "idActividadesCurriculares"}};

// The chairs data set is created from kCatedras, and the module relinked, only when the module has
// none. Of the cases below, only the radio group itself, with its second button checked and action
// 2, trims the chairs. Afterwards the first chair remains, reread with the name changed behind the
// data set, and one row is left in the database.
TEST_F(Hojas, ActividadesConUnaCatedraConservanLaPrimera) {
  if (!qvComponente(*cv, QStringLiteral("nxqCatedrasActCurriculares"))) {
    qvCrearDataSets(*cv, kCatedras);
    lista.EnlazarModulo(cv);
  }
  crearActividad(1);
  const int primera = agregarCatedra("A");
  agregarCatedra("B");
  agregarCatedra("C");
  TnxMemQuery& catedras = cv->DataSet(QStringLiteral("nxqCatedrasActCurriculares"));
  abrirFuente("ndsCatedrasActCurriculares");
  ASSERT_EQ(catedras.RecordCount(), 3);
  // The rename happens behind the data set, so reading "A1" later shows the kept row was reread
  // from the database.
  base().Ejecutar(QStringLiteral("UPDATE CatedrasActCurriculares SET Catedra = 'A1' WHERE "
                                 "idCatedrasActCurriculares = %1")
                      .arg(primera));
  TDBRadioGroup opciones;
  opciones.SetItems({QStringLiteral("Única"), QStringLiteral("Varias")});
  QObject otro;
  struct Caso {
    QObject* emisor;
    int indice, accion;
  };
  for (const Caso& c : {Caso{&opciones, 0, 2}, Caso{&opciones, 1, 1}, Caso{&otro, 1, 2}}) {
    opciones.Buttons()->button(c.indice)->setChecked(true);
    edificador(20).AlControlEvento(c.emisor, evento(127, c.accion));
    EXPECT_EQ(catedras.RecordCount(), 3);
  }
  opciones.Buttons()->button(1)->setChecked(true);
  edificador(20).AlControlEvento(&opciones, evento(127, 2));
  ASSERT_EQ(catedras.RecordCount(), 1);
  EXPECT_EQ(catedras.FieldByName(QStringLiteral("idCatedrasActCurriculares"))->AsInteger(),
            primera);
  EXPECT_EQ(catedras.FieldByName(QStringLiteral("Catedra"))->AsString(), QStringLiteral("A1"));
  EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM CatedrasActCurriculares")), 1);
}
