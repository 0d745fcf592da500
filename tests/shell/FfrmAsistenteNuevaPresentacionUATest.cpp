// The academic-unit wizard on real widgets against the scratch server: the whole path page by
// page, the names it takes and refuses, cancelling on each page, failures while preparing,
// generating and discarding, a rename refused by a name taken meanwhile, and the main window's
// command that runs it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QToolButton>

#include "core/qvLog.h"
#include "core/qvNexusErrorDescripcion.h"
#include "datamodel/FdmEstructuraGobierno.h"
#include "platform/db/DBCtrls.h"
#include "platform/db/DBGrids.h"
#include "platform/db/DBText.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "shell/FfrmAsistenteNuevaPresentacionUA.h"
#include "shell/FfrmCarrerasGradoAgregarModificar.h"
#include "shell/FfrmPrincipal.h"
#include "tests/platform/nx/ClientePrueba.h"
#include "tests/session/ClienteServidor.h"
#include "tests/shell/Dialogos.h"
#include "tests/shell/Teclado.h"

namespace {

using W = TfrmAsistenteNuevaPresentacionUA;
using prueba::q;

// The exact text the message presenter receives when Next is pressed on the general page with a
// blank unit name; tests compare it against mensajes.
const QString kSinDenominacion =
    QStringLiteral("Debe especificar una denominación para la Unidad Académica.");
// The exit confirmation; the presenter installed in SetUp answers it with IDYES, so every exit a
// test starts goes through.
const QString kSalir = QStringLiteral("¿Está seguro que desea salir del asistente?");
// The only message whose answer a test can choose: the presenter returns respuestaCarreras for
// this text and IDYES for every other.
const QString kSinCarreras =
    QStringLiteral("No se han ingresado carreras de grado. ¿Desea continuar de todas formas?");

// Wraps text in single quotes for the SQL passed to consultar, so an alias abc becomes 'abc'.
std::string literal(const QString& texto) {
  return "'" + texto.toStdString() + "'";
}

}  // namespace

namespace prueba {

using Programa = std::function<void(TfrmCarrerasGradoAgregarModificar&)>;

// Fills the general page and presses Next.
void general(W& w, const QString& unidad, const QString& identificacion) {
  // An ASSERT here returns only from this helper, not from the wizard callback, so callers check
  // currentId again after calling it.
  ASSERT_EQ(w.currentId(), W::Pagina3);
  escribir(w.edtDenominacion, unidad);
  w.edtAlias->setText(identificacion);
  // Next runs the page's checks; a refused name leaves the wizard on Pagina3 and sends one text to
  // the message presenter.
  w.next();
}
// Adds a programme through its dialog, answered through programa.
void agregarCarrera(W& w, const QString& nombre, Programa& programa) {
  // The answer is stored before the click because the programme dialog opened by btnAgregar is
  // passed to the Dialogos callback, which calls programa; nombre is captured by value because the
  // lambda runs after this function returns.
  programa = [nombre](TfrmCarrerasGradoAgregarModificar& d) {
    escribir(d.edtDenominacion, nombre);
    d.btnAceptar->click();
  };
  w.btnAgregar->click();
}
// From the welcome page to the summary, with one programme.
void hastaResumen(W& w, const QString& unidad, const QString& identificacion, Programa& programa) {
  // Leaving the welcome page is what creates the temporary database: the tests read
  // EsquemaTemporal as empty before this step and as set after it.
  w.next();
  general(w, unidad, identificacion);
  ASSERT_EQ(w.currentId(), W::Pagina4);
  agregarCarrera(w, QStringLiteral("Medicina"), programa);
  // With one programme in the grid, Next reaches the summary without the kSinCarreras question.
  w.next();
  ASSERT_EQ(w.currentId(), W::Pagina6);
}

}  // namespace prueba

namespace {

// Each test connects as an administrator to the shared scratch server, collects presenter texts
// and exception texts into lists, and builds a fresh main window whose open-presentation hook only
// records what it was asked to open.
class AsistenteUA : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every text is recorded. The no-programmes question gets respuestaCarreras and all others get
    // IDYES, so exit and delete confirmations always proceed.
    qv::qvFijarPresentadorMensajes([this](const QString& texto, const QString&, int) {
      mensajes << texto;
      return texto == kSinCarreras ? respuestaCarreras : qv::IDYES;
    });
    cliente.Conectar(q(u->administrador), QStringLiteral("clave"),
                     prueba::servidorCompartido().puerto(), prueba::destinoServidor());
    dmCliente = &cliente;
    // The previous handler is kept in anterior_ and restored in TearDown; until then each
    // exception becomes its message text in errores.
    anterior_ = qv::qvFijarManejadorExcepciones(
        [this](std::exception_ptr e) { errores << qv::qvMensajeExcepcion(e); });
    principal = std::make_unique<TfrmPrincipal>();
    // Opening a presentation is replaced by a record of the form base/carrera: alias X with
    // programme 0 gives X/0, which the first test compares.
    TfrmPrincipal::CrearPresentacion = [this](const QString& base, int carrera, bool) {
      abiertas << base + QLatin1Char('/') + QString::number(carrera);
    };
    // The log is emptied so temporalDelLog and qvUltimaLineaLog see only lines written by this
    // test.
    qv::qvVaciarLog();
  }
  void TearDown() override {
    TfrmPrincipal::LiberarListaGlobal();
    // Only names registered through finalDe are removed, and only those that still exist, so a
    // refused or cancelled creation leaves nothing to delete.
    for (const QString& a : creados)
      if (existe(a)) cliente.nxsSesion.DeleteAlias(a);
    TfrmPrincipal::CrearPresentacion = {};
    principal->CerrarSinPreguntar();
    principal.reset();
    // The exception handler and presenter are restored after the main window is closed, so
    // anything raised while closing still lands in this test's lists.
    qv::qvFijarManejadorExcepciones(anterior_);
    dmCliente = nullptr;
    qv::qvFijarPresentadorMensajes({});
  }

  bool existe(const QString& alias) {
    // True while the server register sis_mirtel.Esquemas holds a row for the alias.
    return !prueba::servidorCompartido()
                .consultar("SELECT 1 FROM sis_mirtel.Esquemas WHERE Esquema = " + literal(alias))
                .empty();
  }
  // The server schema behind an alias, read while it exists.
  std::string esquemaServidor(const QString& alias) {
    // The schema name differs from the alias; tests capture it before discarding so restos can
    // still look for the schema once the alias is gone.
    return cliente.nxsSesion.EsquemaServidor(alias).toStdString();
  }
  // What is left of a database: its register row, its schema, its applied-file records.
  QStringList restos(const QString& alias, const std::string& esquema) {
    // Returns the leftovers found, in the order registro, esquema, aplicados; an empty list means
    // the database was removed completely, which tests compare with QStringList{}.
    auto& s = prueba::servidorCompartido();
    QStringList quedan;
    if (existe(alias)) quedan << QStringLiteral("registro");
    if (!s.consultar("SELECT 1 FROM pg_namespace WHERE nspname = '" + esquema + "'").empty())
      quedan << QStringLiteral("esquema");
    if (!s.consultar("SELECT 1 FROM veld.aplicados WHERE esquema = '" + esquema + "'").empty())
      quedan << QStringLiteral("aplicados");
    return quedan;
  }
  // A value read in the presentation of the alias.
  std::string valor(const QString& alias, const std::string& sql) {
    // The search_path is set in the same call, so the unqualified table names in sql resolve
    // inside the presentation's schema.
    const auto filas = prueba::servidorCompartido().consultar(
        "SET search_path TO \"" + esquemaServidor(alias) + "\"; " + sql);
    // Only the first column of the first row is returned, as an empty string when there are no
    // rows or the value is NULL; a count(*) over one row gives "1".
    return filas.empty() || !filas.at(0).at(0) ? std::string() : *filas.at(0).at(0);
  }
  // The final name of an identification, removed after the test.
  QString finalDe(const QString& identificacion) {
    // The name is registered for deletion before the wizard runs, so TearDown cleans it up even
    // when the test stops early.
    creados << W::NombreFinal(identificacion);
    return creados.last();
  }

  // Runs the wizard; the action drives it, the programme dialog is answered by programa.
  bool ejecutar(const std::function<void(W&)>& accion) {
    // While dialogos lives, each dialog shown is handed to this callback: programme dialogs go to
    // programa, and any other dialog is cast to the wizard, a reference cast that throws
    // std::bad_cast if it is not one.
    prueba::Dialogos dialogos([&](QDialog& d) {
      if (auto* dialogo = dynamic_cast<TfrmCarrerasGradoAgregarModificar*>(&d))
        programa(*dialogo);
      else
        accion(dynamic_cast<W&>(d));
    });
    // The tests expect true after Finish and false after any exit from the wizard.
    return W::Ejecutar();
  }
  // Thin forwarders, so test bodies call the helpers without the prueba prefix and with the
  // fixture's programa.
  static void escribir(QLineEdit* edit, const QString& texto) { prueba::escribir(edit, texto); }
  static void general(W& w, const QString& unidad, const QString& identificacion) {
    prueba::general(w, unidad, identificacion);
  }
  void agregarCarrera(W& w, const QString& nombre) { prueba::agregarCarrera(w, nombre, programa); }
  void hastaResumen(W& w, const QString& unidad, const QString& identificacion) {
    prueba::hastaResumen(w, unidad, identificacion, programa);
  }
  // The connection of the requests module in the global module list; tests use it to query the
  // temporary database and to find its backend, so it exists only after the wizard has prepared
  // it.
  TnxDatabase& baseLista() { return qvListaModulosGlobal()->ModuloSolicitudes()->ndbFormalia; }
  // The temporary database named by the log.
  static QString temporalDelLog() {
    // Takes the last log line mentioning "esquema temporal", keeps the text after "temporal " and
    // drops its last character; the result is empty when no such line was logged.
    const QStringList lineas = qv::qvLineasLog().filter(QStringLiteral("esquema temporal"));
    return lineas.isEmpty() ? QString()
                            : lineas.last().section(QStringLiteral("temporal "), 1).chopped(1);
  }

  // The comma operator runs prepararCliente before u points at the users; because u is declared
  // first, this happens before cliente is constructed.
  const prueba::Usuarios* u = (prueba::prepararCliente(), &prueba::usuarios());
  TdmCliente cliente;
  std::unique_ptr<TfrmPrincipal> principal;
  std::function<void(TfrmCarrerasGradoAgregarModificar&)> programa;
  // mensajes holds presenter texts, errores exception texts, abiertas the base/carrera records,
  // and creados the names TearDown deletes.
  QStringList mensajes, errores, abiertas, creados;
  // IDYES unless a test changes it; only SinCarrerasPreguntaYSoloSiContinua does.
  int respuestaCarreras = qv::IDYES;

 private:
  qv::ManejadorExcepciones anterior_;
};

TEST_F(AsistenteUA, PaginaAPaginaCreaLaPresentacionYLaAbre) {
  QString temporal;
  std::string esquemaTemporal;
  const QString nombre = finalDe(QStringLiteral("Facultad Norte"));
  const bool finalizado = ejecutar([&](W& w) {
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Nueva Unidad Académica"));
    // Nothing exists on the server while the wizard is still on the welcome page.
    EXPECT_TRUE(w.EsquemaTemporal().isEmpty());
    w.next();
    temporal = w.EsquemaTemporal();
    ASSERT_TRUE(temporal.startsWith(QStringLiteral("TMP_32_"))) << temporal.toStdString();
    // Captured now so the final check can show that the finished presentation keeps this same
    // server schema.
    esquemaTemporal = esquemaServidor(temporal);
    // Back to the welcome page and forward again: the same database.
    w.back();
    w.next();
    EXPECT_EQ(w.EsquemaTemporal(), temporal);
    // Both edits stop at 150 characters; the 151-character case in NombresComoTabla relies on this
    // cut.
    EXPECT_EQ(TextLimit(*w.edtDenominacion), 150);
    EXPECT_EQ(TextLimit(*w.edtAlias), 150);
    // The identification has spaces on both sides; the summary must show it trimmed.
    general(w, QStringLiteral("Facultad de Ciencias"), QStringLiteral(" Facultad Norte "));
    ASSERT_EQ(w.currentId(), W::Pagina4);
    agregarCarrera(w, QStringLiteral("Medicina"));
    agregarCarrera(w, QStringLiteral("Odontología"));
    // A single click checks the box, which is stored as IdentificacionCICCarrera true.
    w.chkIdentificacionCIC->click();
    escribir(w.edtAnioPresentacion, QStringLiteral("2031"));
    w.next();
    ASSERT_EQ(w.currentId(), W::Pagina6);
    EXPECT_EQ(w.lblUnidadAcademica->text(), QStringLiteral("Facultad de Ciencias"));
    EXPECT_EQ(w.lblAlias->text(), QStringLiteral("Facultad Norte"));
    EXPECT_EQ(w.grdResumen->Model()->rowCount(), 2);
    w.next();
    ASSERT_EQ(w.currentId(), W::PaginaFinalizar);
    // After generation the temporary alias no longer exists and the final name uses its schema, so
    // EsquemaTemporal is cleared.
    EXPECT_TRUE(w.EsquemaTemporal().isEmpty());
    EXPECT_TRUE(w.chkAbrir->isChecked());
    w.button(QWizard::FinishButton)->click();
  });
  EXPECT_TRUE(finalizado);
  EXPECT_TRUE(errores.isEmpty()) << errores.join(' ').toStdString();
  EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(' ').toStdString();
  ASSERT_TRUE(existe(nombre));
  EXPECT_FALSE(existe(temporal));
  // The same schema under the final name shows that the temporary database was renamed rather than
  // copied.
  EXPECT_EQ(esquemaServidor(nombre), esquemaTemporal);
  EXPECT_EQ(valor(nombre,
                  "SELECT idUnidadesAcademicas || ':' || UnidadAcademica FROM "
                  "UnidadesAcademicas"),
            "1:Facultad de Ciencias");
  EXPECT_EQ(valor(nombre, "SELECT string_agg(Carrera, ',' ORDER BY Carrera) FROM Carreras"),
            "Medicina,Odontología");
  EXPECT_EQ(valor(nombre,
                  "SELECT string_agg(AnioPresentacion::text, ',') FROM "
                  "InformacionPresentacion"),
            "2031");
  EXPECT_EQ(valor(nombre,
                  "SELECT string_agg(IdentificacionCICCarrera::text, ',') FROM "
                  "InformacionInstitucional"),
            "true");
  // These one-per-unit tables have no page in the wizard, yet each must hold exactly one row.
  for (const char* tabla :
       {"PoliticasInstitucionales", "InfraestructuraEquipamiento", "AlumnosGraduadosUA"})
    EXPECT_EQ(valor(nombre, std::string("SELECT count(*) FROM ") + tabla), "1") << tabla;
  // chkAbrir was left checked, so exactly one opening is recorded, for programme 0 of the new
  // name.
  EXPECT_EQ(abiertas, QStringList{nombre + QStringLiteral("/0")});
}

// Finish with the check box cleared opens nothing; with it checked, a listing without the new
// presentation opens nothing either.
TEST_F(AsistenteUA, FinalizarSinFilaEnElListadoNoAbreNada) {
  // First the box is cleared, then it stays checked while the listing lacks the row; neither run
  // may record an opening.
  for (const bool abrir : {false, true}) {
    const QString nombre =
        finalDe(abrir ? QStringLiteral("Sin Fila A") : QStringLiteral("Sin Fila B"));
    abiertas.clear();
    ejecutar([&](W& w) {
      // Everything after the second underscore of the final name is used as the identification to
      // type.
      hastaResumen(w, QStringLiteral("Facultad"), nombre.section('_', 2));
      w.next();
      ASSERT_EQ(w.currentId(), W::PaginaFinalizar);
      w.chkAbrir->setChecked(abrir);
      // The listing reloaded by Finish no longer holds the presentation.
      if (abrir)
        prueba::servidorCompartido().consultar(
            "UPDATE sis_mirtel.Esquemas SET Cuarentena = true WHERE Esquema = " + literal(nombre));
      w.button(QWizard::FinishButton)->click();
    });
    // The presentation is created in both runs; only the opening is skipped.
    EXPECT_TRUE(existe(nombre));
    EXPECT_TRUE(abiertas.isEmpty()) << abiertas.join(' ').toStdString();
  }
}

TEST_F(AsistenteUA, NombresComoTabla) {
  const QString ocupado = finalDe(QStringLiteral("Ya Existe"));
  // The upper-case final name is registered before the wizard runs, so both case variants of "ya
  // existe" are refused.
  cliente.nxsSesion.AddAlias(ocupado, QStringLiteral("a"));
  // Expected texts come from qvValidarEsquema itself, so the cases follow its wording: a name with
  // an accent, a reserved name and an empty one.
  const QString invalido = qv::qvValidarEsquema(QStringLiteral("Clínica"), false);
  const QString reservado = qv::qvValidarEsquema(QStringLiteral("Mirtel"), false);
  const QString vacio = qv::qvValidarEsquema({}, false);
  struct Caso {
    QString unidad, identificacion;
    QString mensaje;              // empty: accepted
    QString identificacionUsada;  // as the summary shows it
  };
  // 151 characters are typed, but the edit keeps 150, so the name is accepted and the summary
  // shows the first 150.
  const QString largo(151, QLatin1Char('a'));
  // A blank unit is refused whatever the identification. Identifications are trimmed before they
  // are checked, so "Mirtel " counts as reserved and "YA EXISTE " as taken, and an underscore
  // makes a name invalid.
  const Caso casos[] = {
      {"", "Norte", kSinDenominacion, {}},
      {"   ", "Norte", kSinDenominacion, {}},
      {"Facultad", "", vacio, {}},
      {"Facultad", "    ", vacio, {}},
      {"Facultad", "Clínica", invalido, {}},
      {"Facultad", "Mirtel ", reservado, {}},
      {"Facultad", "Facultad_Norte", invalido, {}},
      {"Facultad", "msjCompactarEsquema", reservado, {}},
      {"Facultad", "ya existe", qv::qvNexusErrorDescripcion(10009), {}},
      {"Facultad", "YA EXISTE ", qv::qvNexusErrorDescripcion(10009), {}},
      {"Facultad", largo, {}, largo.left(150)},
      {"Facultad", " Facultad Norte ", {}, "Facultad Norte"},
  };
  // One wizard run serves every case: a refusal leaves it on Pagina3, where the next case types
  // over the fields.
  ejecutar([&](W& w) {
    w.next();
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.unidad.toStdString() + "/" + c.identificacion.toStdString());
      mensajes.clear();
      general(w, c.unidad, c.identificacion);
      if (c.mensaje.isEmpty()) {
        EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(' ').toStdString();
        ASSERT_EQ(w.currentId(), W::Pagina4);
        // With no programmes the kSinCarreras question is answered IDYES, so this reaches the
        // summary; two backs then return to Pagina3.
        w.next();
        EXPECT_EQ(w.lblAlias->text(), c.identificacionUsada);
        w.back();
        w.back();
      } else {
        EXPECT_EQ(mensajes, QStringList{c.mensaje});
        EXPECT_EQ(w.currentId(), W::Pagina3);
      }
    }
    // Rejecting discards the temporary database; the taken name must survive every refused
    // attempt.
    w.reject();
  });
  EXPECT_TRUE(existe(ocupado));
}

// Cancel, the close box and Escape on each page: the welcome page touches nothing; later pages
// leave no trace of the temporary database.
TEST_F(AsistenteUA, SalirEnCadaPaginaDescartaLaBaseTemporal) {
  enum Forma { Boton, Cierre, Escape };
  for (const int pagina : {W::PaginaBienvenida, W::Pagina3, W::Pagina4, W::Pagina6})
    for (const Forma forma : {Boton, Cierre, Escape}) {
      // Page and form are combined into one number, so a failure names its combination.
      SCOPED_TRACE(pagina * 10 + forma);
      mensajes.clear();
      qv::qvVaciarLog();
      QString temporal;
      std::string esquema;
      const bool finalizado = ejecutar([&](W& w) {
        // The welcome page is always left once, so a temporary database exists to be discarded
        // even when the exit happens back on the welcome page.
        w.next();
        temporal = w.EsquemaTemporal();
        esquema = esquemaServidor(temporal);
        if (pagina == W::PaginaBienvenida) w.back();
        if (pagina >= W::Pagina4) general(w, QStringLiteral("Facultad"), QStringLiteral("Norte"));
        if (pagina >= W::Pagina6) w.next();
        ASSERT_EQ(w.currentId(), pagina);
        if (forma == Boton) w.button(QWizard::CancelButton)->click();
        if (forma == Cierre) w.close();
        if (forma == Escape) QTest::keyClick(&w, Qt::Key_Escape);
        // Every form of exit must close the wizard after its single confirmation.
        EXPECT_FALSE(w.isVisible());
      });
      EXPECT_FALSE(finalizado);
      EXPECT_EQ(mensajes.filter(kSalir).size(), 1);
      EXPECT_TRUE(errores.isEmpty()) << errores.join(' ').toStdString();
      EXPECT_EQ(restos(temporal, esquema), QStringList{});
      // The list is released so the next combination starts without one.
      TfrmPrincipal::LiberarListaGlobal();
    }
}

// The program ends with the wizard open: the window goes, and its temporary database with it.
TEST_F(AsistenteUA, SiElProgramaTerminaConElAsistenteAbiertoLaBaseTemporalSeVa) {
  // Built directly rather than through Ejecutar, so no Dialogos callback is involved and
  // destruction is the only way it ends.
  auto w = std::make_unique<W>();
  w->show();
  w->next();
  const QString temporal = w->EsquemaTemporal();
  const std::string esquema = esquemaServidor(temporal);
  // Destroying the window alone must remove the register row, the schema and its applied-file
  // records.
  w.reset();
  EXPECT_TRUE(errores.isEmpty()) << errores.join(' ').toStdString();
  EXPECT_EQ(restos(temporal, esquema), QStringList{});
}

TEST_F(AsistenteUA, CancelarEnLaBienvenidaNoTocaElServidor) {
  // Cancelling before any Next creates no temporary database, writes no log line naming one and
  // builds no global module list.
  ejecutar([&](W& w) { w.button(QWizard::CancelButton)->click(); });
  EXPECT_EQ(mensajes, QStringList{kSalir});
  EXPECT_TRUE(temporalDelLog().isEmpty());
  EXPECT_EQ(qvListaModulosGlobal(), nullptr);
}

TEST_F(AsistenteUA, UnaFallaAlPrepararCierraYNoDejaNada) {
  // The module factory is replaced by one that throws, so preparing fails on the first Next; it is
  // restored right after the run, before any ASSERT can stop the test.
  qvRegistrarModulo(QStringLiteral("dmEstructuraGobierno"), [](QObject*) -> QObject* {
    throw qv::Exception(QStringLiteral("Falla al crear el módulo."));
  });
  bool visible = true;
  std::string esquema;
  ejecutar([&](W& w) {
    w.next();
    visible = w.isVisible();
  });
  qvRegistrarModulo(QStringLiteral("dmEstructuraGobierno"), CrearModuloEstructuraGobierno);
  // The wizard is already closed, but the log still names the temporary database created before
  // the failure.
  const QString temporal = temporalDelLog();
  ASSERT_FALSE(temporal.isEmpty());
  EXPECT_FALSE(visible);
  EXPECT_EQ(errores, QStringList{"Falla al crear el módulo."});
  // A failure closes the wizard without asking the exit question.
  EXPECT_FALSE(mensajes.contains(kSalir));
  EXPECT_FALSE(existe(temporal));
}

// The presentation's connection is lost: the rollback fails, yet the database still goes.
TEST_F(AsistenteUA, CadaPasoDelDescarteCorreAunqueFalleUnoAnterior) {
  QString temporal;
  std::string esquema;
  ejecutar([&](W& w) {
    w.next();
    temporal = w.EsquemaTemporal();
    esquema = esquemaServidor(temporal);
    // The backend behind the presentation connection is terminated from the server side, so the
    // rollback during cancel fails and raises; the later discard steps must still run.
    const QString pid =
        nxValor(baseLista().Ejecutar(QStringLiteral("SELECT pg_backend_pid()"))).toString();
    prueba::servidorCompartido().consultar("SELECT pg_terminate_backend(" + pid.toStdString() +
                                           ")");
    w.button(QWizard::CancelButton)->click();
  });
  EXPECT_FALSE(errores.isEmpty());
  EXPECT_EQ(restos(temporal, esquema), QStringList{});
}

// A write refused while generating undoes the others and keeps the summary; once the cause is
// gone, Next creates the presentation with each row once.
TEST_F(AsistenteUA, UnaFallaAlGenerarDeshaceSusEscriturasYSePuedeReintentar) {
  const QString nombre = finalDe(QStringLiteral("Reintento"));
  ejecutar([&](W& w) {
    hastaResumen(w, QStringLiteral("Facultad Reintento"), QStringLiteral("Reintento"));
    auto& s = prueba::servidorCompartido();
    const std::string esquema = esquemaServidor(w.EsquemaTemporal());
    // Replaces the trigger function's body: first one that raises, later one that lets each row
    // through, without dropping the trigger.
    const auto funcion = [&](const char* cuerpo) {
      s.consultar("CREATE OR REPLACE FUNCTION \"" + esquema +
                  "\".falla() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN " + cuerpo + " END $$");
    };
    funcion("RAISE EXCEPTION 'falla inyectada';");
    s.consultar("CREATE TRIGGER falla BEFORE INSERT ON \"" + esquema +
                "\".AlumnosGraduadosUA FOR EACH ROW EXECUTE FUNCTION \"" + esquema + "\".falla()");
    // The failed Next keeps the summary page and the temporary database and reports exactly one
    // exception.
    w.next();
    EXPECT_EQ(w.currentId(), W::Pagina6);
    EXPECT_EQ(errores.size(), 1);
    EXPECT_FALSE(w.EsquemaTemporal().isEmpty());
    // The earlier writes are checked through the wizard's own connection; zero rows in each table
    // shows they were rolled back with the failed insert.
    for (const char* tabla : {"UnidadesAcademicas", "InformacionPresentacion",
                              "InformacionInstitucional", "PoliticasInstitucionales"})
      EXPECT_EQ(nxValor(baseLista().Ejecutar(QStringLiteral("SELECT count(*) FROM ") +
                                             QLatin1String(tabla)))
                    .toInt(),
                0)
          << tabla;
    funcion("RETURN NEW;");
    // The second attempt must write each row only once, as the counts after Finish confirm.
    w.next();
    ASSERT_EQ(w.currentId(), W::PaginaFinalizar);
    w.chkAbrir->setChecked(false);
    w.button(QWizard::FinishButton)->click();
  });
  ASSERT_TRUE(existe(nombre));
  EXPECT_EQ(valor(nombre, "SELECT string_agg(UnidadAcademica, ',') FROM UnidadesAcademicas"),
            "Facultad Reintento");
  EXPECT_EQ(valor(nombre, "SELECT count(*) FROM InformacionPresentacion"), "1");
  EXPECT_EQ(valor(nombre, "SELECT count(*) FROM InformacionInstitucional"), "1");
  for (const char* tabla : {"PoliticasInstitucionales", "AlumnosGraduadosUA"})
    EXPECT_EQ(valor(nombre, std::string("SELECT count(*) FROM ") + tabla), "1") << tabla;
}

// The name is taken by someone else between the page check and the rename: the wizard stays on
// the summary; back on the general page a new name and a new unit name succeed, the one-per-unit
// rows written once.
TEST_F(AsistenteUA, RenombreRechazadoLuegoOtroNombre) {
  const QString tomado = finalDe(QStringLiteral("Tomado"));
  const QString libre = finalDe(QStringLiteral("Libre"));
  ejecutar([&](W& w) {
    hastaResumen(w, QStringLiteral("Facultad"), QStringLiteral("Tomado"));
    // The name is taken after the general page already accepted it, so only the rename during
    // generation can refuse it.
    cliente.nxsSesion.AddAlias(tomado, QStringLiteral("a"));
    w.next();
    ASSERT_EQ(w.currentId(), W::Pagina6);
    // The refusal arrives as an exception in errores, not as a presenter message.
    EXPECT_EQ(errores.size(), 1);
    w.back();
    w.back();
    ASSERT_EQ(w.currentId(), W::Pagina3);
    w.edtDenominacion->setFocus();
    // The keys are appended to the typed "Facultad", giving "Facultad Sur".
    QTest::keyClicks(w.edtDenominacion, QStringLiteral(" Sur"));
    w.edtAlias->setText(QStringLiteral("Libre"));
    // Two Nexts lead through the programmes page, where Medicina is kept, to the summary.
    w.next();
    w.next();
    EXPECT_EQ(w.lblUnidadAcademica->text(), QStringLiteral("Facultad Sur"));
    w.next();
    ASSERT_EQ(w.currentId(), W::PaginaFinalizar);
    w.chkAbrir->setChecked(false);
    w.button(QWizard::FinishButton)->click();
  });
  ASSERT_TRUE(existe(libre));
  EXPECT_EQ(valor(libre, "SELECT string_agg(UnidadAcademica, ',') FROM UnidadesAcademicas"),
            "Facultad Sur");
  for (const char* tabla : {"PoliticasInstitucionales", "AlumnosGraduadosUA",
                            "InformacionPresentacion", "InformacionInstitucional"})
    EXPECT_EQ(valor(libre, std::string("SELECT count(*) FROM ") + tabla), "1") << tabla;
  // The taken name was registered by the test and must hold no unit rows: nothing was written
  // under it.
  EXPECT_EQ(valor(tomado, "SELECT count(*) FROM UnidadesAcademicas"), "0");
}

TEST_F(AsistenteUA, SinCarrerasPreguntaYSoloSiContinua) {
  // First refuse, then accept, the question asked when leaving the programmes page empty.
  for (const int respuesta : {qv::IDNO, qv::IDYES}) {
    respuestaCarreras = respuesta;
    mensajes.clear();
    int pagina = -1;
    ejecutar([&](W& w) {
      w.next();
      general(w, QStringLiteral("Facultad"), QStringLiteral("Sin Carreras"));
      w.next();
      pagina = w.currentId();
      w.reject();
    });
    EXPECT_EQ(mensajes.first(), kSinCarreras);
    // A refusal keeps the programmes page; an acceptance reaches the summary.
    EXPECT_EQ(pagina, respuesta == qv::IDYES ? W::Pagina6 : W::Pagina4);
    TfrmPrincipal::LiberarListaGlobal();
  }
}

TEST_F(AsistenteUA, EliminarCarreraPreguntaYLaAyudaSeMuestraEnElGlobo) {
  ejecutar([&](W& w) {
    w.next();
    general(w, QStringLiteral("Facultad"), QStringLiteral("Ayuda"));
    mensajes.clear();
    // With an empty grid, deleting asks nothing and does nothing.
    w.btnEliminar->click();
    EXPECT_TRUE(mensajes.isEmpty());
    agregarCarrera(w, QStringLiteral("Medicina"));
    w.btnEliminar->click();
    EXPECT_EQ(
        mensajes,
        QStringList{QStringLiteral("¿Está seguro que desea eliminar el registro seleccionado?")});
    EXPECT_EQ(w.grdCarreras->Model()->rowCount(), 0);
    // Help text shows in the main window's msgPuntos balloon, not in a dialog.
    w.btnAyuda4->click();
    EXPECT_TRUE(principal->msgPuntos->isVisible());
    EXPECT_TRUE(principal->msgPuntos->text().startsWith(
        QStringLiteral("Esta opción es utilizada por el sistema para definir el rango")));
    w.reject();
  });
}

// The main window's command: refused while a presentation window is open; else the wizard, and
// the global list goes whatever its outcome.
TEST_F(AsistenteUA, ElComandoRechazaConVentanasYLiberaLaListaSiempre) {
  // Any MDI subwindow counts as an open presentation and makes the command refuse before any
  // dialog is shown.
  auto* hija = principal->mdiArea->addSubWindow(new QWidget);
  hija->show();
  bool asistente = false;
  {
    prueba::Dialogos dialogos([&](QDialog&) { asistente = true; });
    principal->NuevaUnidadAcademica();
  }
  EXPECT_FALSE(asistente);
  EXPECT_EQ(mensajes, QStringList{QStringLiteral(
                          "Es necesario cerrar las presentaciones abiertas antes de iniciar este "
                          "asistente.")});
  EXPECT_TRUE(qv::qvUltimaLineaLog().contains(QStringLiteral("cerrar las presentaciones")));
  // With the subwindow gone, the command runs the wizard.
  delete hija;
  QString temporal;
  {
    prueba::Dialogos dialogos([&](QDialog& d) {
      auto& w = dynamic_cast<W&>(d);
      w.next();
      temporal = w.EsquemaTemporal();
      w.reject();
    });
    // The run is cancelled after the temporary database exists; the command must still drop it,
    // release the global list and restore the "Listo" status.
    principal->NuevaUnidadAcademica();
  }
  EXPECT_FALSE(temporal.isEmpty());
  EXPECT_FALSE(existe(temporal));
  EXPECT_EQ(qvListaModulosGlobal(), nullptr);
  EXPECT_EQ(principal->pnlEstado0->text(), QStringLiteral("Listo"));
}

// Two users who manage presentations creating at once, the other one in a child process: each
// works in a database of its own; with two names both end, with one name exactly one does and the
// other keeps its summary, its temporary database gone once it leaves.
TEST_F(AsistenteUA, DosUsuariosCreanALaVez) {
  struct Caso {
    const char* nuestra;
    const char* suya;
  };
  // A second administrator is created so the child process connects as another user.
  const std::string otroAdministrador =
      prueba::servidorCompartido().usuario("ua_otro", "clave", "Administradores", "0");
  for (const Caso& c : {Caso{"Par Uno", "Par Dos"}, Caso{"Par Mismo", "Par Mismo"}}) {
    SCOPED_TRACE(c.suya);
    const QString nuestra = QString::fromUtf8(c.nuestra), suya = QString::fromUtf8(c.suya);
    // Both names are registered for cleanup; in the same-name case they coincide, and TearDown
    // just checks the name twice.
    finalDe(nuestra);
    finalDe(suya);
    QTemporaryDir carpeta;
    const QString senal = carpeta.filePath(QStringLiteral("senal"));
    QProcess hijo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // The child gets no window system, plus its identification, the signal file path, its user and
    // the server port, all read by AsistenteUAHijo.
    entorno.insert("QT_QPA_PLATFORM", "offscreen");
    entorno.insert("UA_IDENTIFICACION", suya);
    entorno.insert("UA_SENAL", senal);
    entorno.insert("UA_USUARIO", q(otroAdministrador));
    entorno.insert("UA_PUERTO", QString::number(prueba::servidorCompartido().puerto()));
    hijo.setProcessEnvironment(entorno);
    // The child is this same test binary, restricted to the disabled child test.
    hijo.start(
        QCoreApplication::applicationFilePath(),
        {"--gtest_filter=AsistenteUAHijo.DISABLED_Crear", "--gtest_also_run_disabled_tests"});
    QString salida;
    QString nuestroTemporal;
    bool nuestroFinal = false;
    ejecutar([&](W& w) {
      hastaResumen(w, QStringLiteral("Facultad"), nuestra);
      nuestroTemporal = w.EsquemaTemporal();
      QElapsedTimer espera;
      espera.start();
      // Waits up to 60 s for the child's LISTO line, so both wizards sit on their summaries before
      // either presses Next.
      while (!salida.contains(QStringLiteral("LISTO ")) && espera.elapsed() < 60000) {
        hijo.waitForReadyRead(200);
        salida += QString::fromUtf8(hijo.readAllStandardOutput());
      }
      ASSERT_TRUE(salida.contains(QStringLiteral("LISTO "))) << salida.toStdString();
      // Creating the signal file releases the child, so both sessions press Next at nearly the
      // same time.
      QFile(senal).open(QIODevice::WriteOnly);
      w.next();
      nuestroFinal = w.currentId() == W::PaginaFinalizar;
      if (nuestroFinal) {
        w.chkAbrir->setChecked(false);
        w.button(QWizard::FinishButton)->click();
      } else {
        w.reject();
      }
    });
    // The child may have ended, and been seen to end, while our wizard finished.
    ASSERT_TRUE(hijo.state() == QProcess::NotRunning || hijo.waitForFinished(60000));
    salida += QString::fromUtf8(hijo.readAllStandardOutput());
    const QStringList lineas = salida.split('\n');
    // The child's temporary name is the word after LISTO; it must differ from ours and be gone
    // afterwards.
    const QString suTemporal =
        lineas.filter(QStringLiteral("LISTO ")).value(0).section(' ', 1).trimmed();
    const bool suFinal = !lineas.filter(QStringLiteral("FINAL")).isEmpty();
    EXPECT_FALSE(suTemporal.isEmpty()) << salida.toStdString();
    EXPECT_NE(suTemporal, nuestroTemporal);
    EXPECT_FALSE(existe(suTemporal));
    EXPECT_FALSE(existe(nuestroTemporal));
    // With two names both sessions finish; with one name exactly one of them does.
    if (nuestra != suya) {
      EXPECT_TRUE(nuestroFinal);
      EXPECT_TRUE(suFinal) << salida.toStdString();
      EXPECT_TRUE(existe(W::NombreFinal(suya)));
    } else {
      EXPECT_NE(nuestroFinal, suFinal) << salida.toStdString();
    }
    // In the same-name case this name is held by whichever session won.
    EXPECT_TRUE(existe(W::NombreFinal(nuestra)));
    // The list and the errors of the losing side are cleared for the next pair.
    TfrmPrincipal::LiberarListaGlobal();
    errores.clear();
  }
}

// The other session of the test above, run in a child process: it goes to the summary, says
// "LISTO" with its temporary database, waits for the signal file, presses Next and says "FINAL"
// when it reached the final page (else it leaves the wizard).
TEST(AsistenteUAHijo, DISABLED_Crear) {
  // No fixture runs in the child, so it prepares the client, answers every message with IDYES and
  // ignores exceptions by itself.
  prueba::prepararCliente();
  qv::qvFijarPresentadorMensajes([](const QString&, const QString&, int) { return qv::IDYES; });
  TdmCliente cliente;
  cliente.Conectar(qEnvironmentVariable("UA_USUARIO"), QStringLiteral("clave"),
                   qEnvironmentVariableIntValue("UA_PUERTO"), prueba::destinoServidor());
  dmCliente = &cliente;
  qv::qvFijarManejadorExcepciones([](std::exception_ptr) {});
  prueba::Programa programa;
  prueba::Dialogos dialogos([&](QDialog& d) {
    if (auto* dialogo = dynamic_cast<TfrmCarrerasGradoAgregarModificar*>(&d)) {
      programa(*dialogo);
      return;
    }
    auto& w = dynamic_cast<W&>(d);
    prueba::hastaResumen(w, QStringLiteral("Facultad"), qEnvironmentVariable("UA_IDENTIFICACION"),
                         programa);
    // Flushed so the parent can read the line while this process waits for the signal.
    std::printf("LISTO %s\n", w.EsquemaTemporal().toUtf8().constData());
    std::fflush(stdout);
    QElapsedTimer espera;
    espera.start();
    // Polls every 5 ms for up to 60 s, then goes on even without the signal.
    while (!QFile::exists(qEnvironmentVariable("UA_SENAL")) && espera.elapsed() < 60000)
      QThread::msleep(5);
    w.next();
    if (w.currentId() == W::PaginaFinalizar) {
      std::printf("FINAL\n");
      w.chkAbrir->setChecked(false);
      w.button(QWizard::FinishButton)->click();
    } else {
      w.reject();
    }
    std::fflush(stdout);
  });
  W::Ejecutar();
  // The child releases the list and clears dmCliente itself before its connection goes out of
  // scope.
  TfrmPrincipal::LiberarListaGlobal();
  dmCliente = nullptr;
}

}  // namespace
