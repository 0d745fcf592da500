// The submission wizard on real widgets over real presentations on the scratch server: the pages
// and their counts, the skip without completed programmes, the marks and when they are committed,
// another presentation after Back, the destination checks, the checks' failures with the report
// (the required-information check is a fake that reports what each test asks), the submission
// file and its failures, and no closing while the disc is made.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "core/qvFunciones.h"
#include "framework/plxClasses.h"
#include "framework/plxEdificadorInterfaces.h"
#include "framework/plxPresentador.h"
#include "platform/db/DBErrors.h"
#include "platform/db/DBGrids.h"
#include "shell/FfrmAsistenteGenerarDiscosCarga.h"
#include "shell/FfrmLlenadoIncompleto.h"
#include "shell/FfrmPrincipal.h"
#include "tests/datamodel/PresentacionPrueba.h"
#include "tests/shell/Dialogos.h"
#include "tests/support/DiscoLleno.h"

namespace {

using W = TfrmGenDiscosCarga;

// What the fake check reports: the academic unit's cover, and the programmes' covers of those
// named; it notes the programmes it was asked about.
struct Faltas {
  // When true, the fake adds a cover fault to the report of the file UAPortada.plx.
  bool unidad = false;
  // Names of programmes whose Portada.plx report gets a missing-title fault.
  QStringList carreras;
  // Appended on every Portada.plx report, in call order, with the programme of ndsCarreras'
  // current record, whether or not a fault was reported.
  QStringList revisadas;
  std::function<void(const QString& archivo)> alInformar;  // as each file reports
};

// Fake required-information tree: Verificar does nothing, so all behaviour lives in Informar,
// chosen by the module's file name alone.
class ArbolFalso : public plx::IArbolCamposFaltantes {
 public:
  // Only the file name is kept, so the comparisons below hold whatever folder the module was
  // loaded from.
  ArbolFalso(QString archivo, Faltas& faltantes)
      : archivo_(QFileInfo(std::move(archivo)).fileName()), f_(faltantes) {}
  void Verificar(const plx::TListaModulos&) override {}
  void Informar(QStringList& mensajes, const QString&, const plx::TListaModulos& modulos) override {
    // The hook runs before any line is added, so a hook that throws leaves mensajes as it came in.
    if (f_.alInformar) f_.alInformar(archivo_);
    if (archivo_ == QLatin1String("UAPortada.plx") && f_.unidad)
      mensajes << "!!Portada"
               << "!Ficha 1:"
               << "Falta la denominación";
    // Every file but Portada.plx stops here, UAPortada.plx included after its own fault.
    if (archivo_ != QLatin1String("Portada.plx")) return;
    // The programme under check is whichever record ndsCarreras is on among the modules passed in.
    const QString carrera = plx::plxBuscarFuente(modulos, QStringLiteral("ndsCarreras"))
                                ->DataSet()
                                ->FieldByName(QStringLiteral("Carrera"))
                                ->AsString();
    // Noted before the fault test, so tests can see which programmes were checked at all.
    f_.revisadas << carrera;
    if (f_.carreras.contains(carrera))
      mensajes << "!!Portada"
               << "Falta el título de " + carrera;
  }

 private:
  QString archivo_;
  // A reference to the fixture's Faltas, so a test may change it between runs or mid-run and every
  // fake sees the change.
  Faltas& f_;
};

// Fixture over a base-fixture presentation that swaps in the fake tree and keeps the state the
// tests share.
class GenerarDiscos : public prueba::Presentacion {
 protected:
  GenerarDiscos() : Presentacion("USR_32_GD") {}
  // SetUp copies the PLX files, replaces the builder's tree factory and reads the unit name;
  // TearDown undoes the factory swap and drops extra aliases.
  void SetUp() override {
    Presentacion::SetUp();
    // The folder must exist for the copies to land; QFile::copy leaves a file already there
    // untouched.
    QDir().mkpath(qv::qvCarpetaPLX());
    for (const QFileInfo& plx : QDir(QStringLiteral(FORMALIA_PLX)).entryInfoList({"*.plx"}))
      QFile::copy(plx.filePath(), qv::qvCarpetaPLX() + plx.fileName());
    plx::TplxServiciosEdificador servicios = plx::plxServiciosEdificador();
    // Every tree the builder makes from now on is an ArbolFalso bound to this fixture's faltantes.
    servicios.CrearArbol = [this](plx::TComponentePresentadorMVP& p) {
      return std::make_shared<ArbolFalso>(p.GetArchivo().NombreArchivo(), faltantes);
    };
    // The previous services are kept so TearDown can restore them.
    anteriores_ = plx::plxFijarServiciosEdificador(servicios);
    // Name of the academic unit on the current record, later matched against the report's unit
    // heading.
    unidad = eg->DataSet(QStringLiteral("nxqUnidadesAcademicas"))
                 .FieldByName(QStringLiteral("UnidadAcademica"))
                 ->AsString();
  }
  void TearDown() override {
    plx::plxFijarServiciosEdificador(anteriores_);
    // Aliases made by otraPresentacion or by a test's copy, removed whether or not the test
    // passed.
    for (const QString& otro : otros) cliente.nxsSesion.DeleteAlias(otro);
    Presentacion::TearDown();
  }

  // Returns what agregar returns; one test later turns it into the programme's id with toInt.
  QVariant carrera(const char* nombre, bool completada = true) {
    return agregar(eg->DataSet(QStringLiteral("nxqCarreras")),
                   {{"Carrera", nombre}, {"Completada", completada}});
  }
  // Exactly one teacher; without it the disc is refused with the no-teachers message.
  void docente() {
    base().Ejecutar(QStringLiteral(
        "INSERT INTO Docentes (idDocentes, Apellido, Nombre) VALUES (1, 'Sosa', 'Ana')"));
  }
  // Another presentation with its academic unit and these completed programmes.
  QString otraPresentacion(const char* sufijo, std::initializer_list<const char*> carreras) {
    // The fixture alias plus a suffix, e.g. alias + "Otra", keeps it apart from the test's own
    // presentation.
    const QString nombre = alias + QLatin1String(sufijo);
    cliente.nxsSesion.AddAlias(nombre, QStringLiteral("a"));
    // Recorded before any step that can fail, so TearDown deletes it anyway.
    otros << nombre;
    TqvListaModulos otra;
    otra.CrearModulosPresentacion(nombre);
    // The unit is added and saved first; then each programme is added as completed.
    auto& gobierno = dynamic_cast<TdmEstructuraGobierno&>(*otra.ModuloEstructuraGobierno());
    gobierno.AgregarUnidadAcademica();
    gobierno.GuardarUnidadAcademica();
    for (const char* c : carreras)
      agregar(gobierno.DataSet(QStringLiteral("nxqCarreras")),
              {{"Carrera", c}, {"Completada", true}});
    // The modules are released before returning; the caller keeps only the alias name.
    otra.LiberarModulos();
    return nombre;
  }
  // Read through the test's own connection, so it sees only what the wizard has committed.
  QVariant presentada(const char* carrera) {
    return valor(QStringLiteral("SELECT Presentada FROM Carreras WHERE Carrera = '%1'")
                     .arg(QLatin1String(carrera)));
  }

  // Runs the wizard over the server's listing; the action drives it, and the report, when it
  // shows, is answered by abrirInforme (the report's text is kept).
  bool ejecutar(const std::function<void(W&)>& accion) {
    // The listing is reloaded first, so a rewrite by listado applies to the fresh SQL text.
    cliente.CargarPresentaciones(false);
    if (listado) {
      cliente.nxqListadoUAs->SQL = listado(cliente.nxqListadoUAs->SQL);
      cliente.nxqListadoUAs->Refresh();
    }
    // Every dialog shown while the wizard runs comes here: the report is answered, anything else
    // is taken as the wizard, and the reference cast throws on another type.
    prueba::Dialogos dialogos([&](QDialog& d) {
      if (auto* informe = dynamic_cast<TfrmLlenadoIncompleto*>(&d)) {
        // Text is read before the click closes the report.
        textoInforme = informe->redtRequerido->toPlainText();
        (abrirInforme ? informe->btnPresentacion : informe->btnAceptar)->click();
      } else {
        accion(dynamic_cast<W&>(d));
      }
    });
    // Tests compare this result: true after a finished disc or a report that opened a
    // presentation, false after a cancel or a failure.
    return W::Ejecutar();
  }
  // From the welcome page to the programmes page of the presentation.
  static void elegir(W& w, const QString& esquema) {
    // Lets the helper start from the welcome page or from Pagina1 after Back.
    if (w.currentId() == W::PaginaBienvenida) w.next();
    ASSERT_EQ(w.currentId(), W::Pagina1);
    // Moving the listing's current record is how the presentation is chosen for the Next below.
    ASSERT_TRUE(dmCliente->nxqListadoUAs->Locate(QStringLiteral("Esquema"), esquema));
    // Lands on the programmes page, or on Pagina2 or back on Pagina1 when none is completed, per
    // the answer.
    w.next();
  }
  // Column 1 in grid order; the first test shows only completed programmes, sorted by name (Zeta,
  // Alfa, Beta added; Alfa, Zeta shown).
  static QStringList filas(W& w) {
    QStringList nombres;
    const TDataSetModel& m = *w.grdCarreras->Model();
    for (int r = 0; r < m.rowCount(); ++r) nombres << m.data(m.index(r, 1)).toString();
    return nombres;
  }
  // Clicks "Sí" or "No" in the programme's row.
  static void marcar(W& w, const QString& nombre, bool si) {
    // indexOf gives -1 for a programme the grid does not show, which stops this helper at the
    // assertion.
    const int fila = int(filas(w).indexOf(nombre));
    ASSERT_GE(fila, 0) << nombre.toStdString();
    QTableView& v = *w.grdCarreras->View();
    // Column 0 holds both choices: for a cell at left 0 and width 80, right() is 79, so "Sí" is
    // clicked at x 59 and "No" at x 20.
    const QRect celda = v.visualRect(v.model()->index(fila, 0));
    const QPoint punto(si ? celda.right() - celda.width() / 4 : celda.left() + celda.width() / 4,
                       celda.center().y());
    // The click goes to the viewport, the coordinate space visualRect uses.
    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, punto);
  }
  // All the generation work runs inside this click, so the wizard's state can be checked once it
  // returns.
  static void generar(W& w, const QString& carpeta) {
    ASSERT_EQ(w.currentId(), W::Pagina2);
    w.edtDestino->setText(carpeta);
    w.btnGenerar->click();
  }
  // Straight to "Generar disco" and its click, after which the wizard is closed and has no list.
  bool generarYCerrar() {
    return ejecutar([&](W& w) {
      elegir(w, alias);
      w.next();
      // No marks are made, so Next goes straight from the programmes page to Pagina2.
      generar(w, carpeta.path());
      EXPECT_FALSE(w.isVisible());
      EXPECT_EQ(w.ListaModulos(), nullptr);
    });
  }
  // Path of the submission file the wizard writes into the temporary folder.
  QString archivo() const { return W::ArchivoPresentacion(carpeta.path()); }

  // Shared with every ArbolFalso the builder makes during a run.
  Faltas faltantes;
  QString unidad;
  QStringList otros;
  // Removed with the fixture, so each test starts with an empty destination.
  QTemporaryDir carpeta;
  // Picks btnPresentacion instead of btnAceptar on the report.
  bool abrirInforme = false;
  // Rewrites the listing's SQL text before the wizard shows it.
  std::function<QString(const QString& sql)> listado;
  // Holds the text of the last report shown.
  QString textoInforme;

 private:
  plx::TplxServiciosEdificador anteriores_;
};

// Counts on the pages, only completed programmes listed, and marks that reach the database at Next
// and stay after Cancel.
TEST_F(GenerarDiscos, PaginasConteosYMarcasConfirmadasAlSeguir) {
  carrera("Zeta");
  carrera("Alfa");
  carrera("Beta", false);
  QStringList estados;
  // Starts true, so a run that never reaches the read below still fails that check.
  bool vistoAntes = true;
  // Every message box is answered IDYES, including any question raised by the Cancel.
  prueba::Mensajes respuestas(qv::IDYES);
  EXPECT_FALSE(ejecutar([&](W& w) {
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Asistente para la generación de discos"));
    EXPECT_FALSE(w.button(QWizard::BackButton)->isVisible());
    // Welcome to Pagina1, where the unit count shows.
    w.next();
    estados << w.pnlProgreso2->Texto();
    elegir(w, alias);
    ASSERT_EQ(w.currentId(), W::PaginaCarreras);
    estados << w.pnlProgresoCarrera->Texto();
    EXPECT_EQ(filas(w), (QStringList{"Alfa", "Zeta"}));
    marcar(w, QStringLiteral("Alfa"), true);
    marcar(w, QStringLiteral("Zeta"), true);
    // Zeta goes Sí then No, so only Alfa should end presented.
    marcar(w, QStringLiteral("Zeta"), false);
    vistoAntes = presentada("Alfa").toBool();
    w.next();
    EXPECT_EQ(w.currentId(), W::Pagina2);
    // On Pagina2 only btnGenerar moves forward.
    EXPECT_FALSE(w.button(QWizard::NextButton)->isEnabled());
    w.button(QWizard::CancelButton)->click();
  }));
  EXPECT_EQ(estados, (QStringList{"1 unidad académica encontrada.", "2 carreras encontradas."}));
  EXPECT_FALSE(vistoAntes) << "a mark stays inside the wizard's transaction until Next";
  EXPECT_TRUE(presentada("Alfa").toBool());
  EXPECT_FALSE(presentada("Zeta").toBool());
  // After Cancel no transaction is left open on the management database.
  EXPECT_FALSE(cliente.ndbGestion.InTransaction());
}

// With no completed programme the wizard asks; No stays on Pagina1, Yes skips to Pagina2, and Back
// skips the programmes page too.
TEST_F(GenerarDiscos, SinCarrerasCompletadasPreguntaYSaltaAGenerar) {
  carrera("Alfa", false);
  const QString pregunta =
      "Confirmación: La presentación seleccionada no tiene carreras completadas. ¿Desea "
      "continuar?";
  QList<int> paginas;
  ejecutar([&](W& w) {
    for (const int respuesta : {qv::IDNO, qv::IDYES}) {
      // Scoped to one answer, so vistos counts just the question that answer met.
      prueba::Mensajes m(respuesta);
      elegir(w, alias);
      paginas << w.currentId();
      ASSERT_EQ(m.vistos.size(), 1);
      EXPECT_EQ(m.vistos[0].titulo + ": " + m.vistos[0].texto, pregunta);
    }
    w.back();
    paginas << w.currentId();
    w.Terminar(QDialog::Rejected);
  });
  EXPECT_EQ(paginas, (QList<int>{W::Pagina1, W::Pagina2, W::Pagina1}));
}

// After Back, a second presentation shows only its own programmes, and its mark lands in its own
// database while the first stays unmarked.
TEST_F(GenerarDiscos, OtraPresentacionTrasVolverMuestraYMarcaLaSuya) {
  carrera("Propia");
  const QString otra = otraPresentacion("Otra", {"Ajena"});
  QList<QStringList> vistas;
  ejecutar([&](W& w) {
    elegir(w, alias);
    vistas << filas(w);
    w.back();
    elegir(w, otra);
    vistas << filas(w);
    marcar(w, QStringLiteral("Ajena"), true);
    w.next();
    w.Terminar(QDialog::Rejected);
  });
  EXPECT_EQ(vistas, (QList<QStringList>{{"Propia"}, {"Ajena"}}));
  EXPECT_FALSE(presentada("Propia").toBool());
  // A separate connection to the other alias, since the test's own reads only its presentation.
  TnxDatabase b;
  b.Session = &cliente.nxsSesion;
  b.AliasName = otra;
  b.Open();
  EXPECT_TRUE(
      nxValor(b.Ejecutar(QStringLiteral("SELECT Presentada FROM Carreras WHERE Carrera = 'Ajena'")))
          .toBool());
}

// The listing's schema names are padded, one space before and two after; the wizard must still
// open the presentation the first time and again after Back.
TEST_F(GenerarDiscos, ElNombreDelEsquemaSeRecortaAlCrearYAlVolver) {
  carrera("Alfa");
  listado = [](const QString& sql) {
    return "SELECT CAST(' ' || L.Esquema || '  ' AS VarChar(255)) AS Esquema, L.cNombreEsquema, "
           "L.UnidadAcademica FROM (" +
           sql + ") L";
  };
  QList<QStringList> vistas;
  ejecutar([&](W& w) {
    for (int vez = 0; vez < 2; ++vez) {
      // E.g. an alias X is located as " X  ", the padded value the rewritten listing returns.
      elegir(w, " " + alias + "  ");
      vistas << filas(w);
      w.back();
    }
    w.Terminar(QDialog::Rejected);
  });
  EXPECT_EQ(vistas, (QList<QStringList>{{"Alfa"}, {"Alfa"}}));
}

// A listing row whose schema does not exist raises one exception, leaves Pagina1 with no module
// list, and the real presentation can still be chosen afterwards.
TEST_F(GenerarDiscos, UnaPresentacionQueNoAbreNoDejaListaYOtraSigue) {
  carrera("Alfa");
  const QString falta = alias + QStringLiteral("Falta");
  // Appends a row with the same three columns, so the UNION keeps the listing's shape.
  listado = [&](const QString& sql) {
    return sql + "\nUNION ALL\n(SELECT CAST('" + falta +
           "' AS VarChar(255)), CAST('Falta' AS VarChar(255)), CAST('Ninguna' AS VarChar(255)))";
  };
  QStringList errores;
  // Exceptions go to a collector of class names, restored after the run.
  const auto anterior = qv::qvFijarManejadorExcepciones(
      [&](std::exception_ptr e) { errores << qv::qvNombreClase(e); });
  QStringList vistas;
  ejecutar([&](W& w) {
    elegir(w, falta);
    EXPECT_EQ(w.currentId(), W::Pagina1);
    EXPECT_EQ(w.ListaModulos(), nullptr);
    elegir(w, alias);
    vistas = filas(w);
    w.Terminar(QDialog::Rejected);
  });
  qv::qvFijarManejadorExcepciones(anterior);
  EXPECT_EQ(errores.size(), 1);
  EXPECT_EQ(vistas, QStringList{"Alfa"});
}

// An empty path, a missing subfolder and /proc each give the same message and leave the page
// usable, with the checks never started.
TEST_F(GenerarDiscos, DestinoInexistenteOSinEscrituraNoAvanza) {
  docente();
  carrera("Alfa");
  const QString mensaje =
      "La ruta de destino que ha especificado no existe o no puede ser accedida. Por favor "
      "ingrese un destino distinto.";
  const QString destinos[] = {"", carpeta.filePath(QStringLiteral("falta")), "/proc"};
  ejecutar([&](W& w) {
    elegir(w, alias);
    w.next();
    for (const QString& d : destinos) {
      prueba::Mensajes m;
      generar(w, d);
      ASSERT_EQ(m.vistos.size(), 1) << d.toStdString();
      EXPECT_EQ(m.vistos[0].texto, mensaje);
      EXPECT_EQ(w.currentId(), W::Pagina2);
      EXPECT_TRUE(w.btnGenerar->isEnabled());
      EXPECT_TRUE(w.edtDestino->isEnabled());
      EXPECT_TRUE(w.button(QWizard::CancelButton)->isEnabled());
      // A hidden label shows that checking never began.
      EXPECT_TRUE(w.lblVerificar->isHidden());
    }
    w.Terminar(QDialog::Rejected);
  });
}

// Without teachers the wizard closes after two information messages in this order and writes no
// file.
TEST_F(GenerarDiscos, SinDocentesCierraConSusDosMensajes) {
  carrera("Alfa");
  // The base fixture's message log is cleared, so only this run's messages are compared.
  mensajes.clear();
  EXPECT_FALSE(generarYCerrar());
  EXPECT_EQ(mensajes,
            (QStringList{"Información: No se puede generar el disco porque la Unidad Académica no "
                         "tiene Fichas de Docentes. Vuelva a intentar la operación cuando existan "
                         "docentes creados.",
                         "Información: Cuando haya completado la información requerida vuelva a "
                         "iniciar este asistente para comprobarla y generar el disco."}));
  EXPECT_FALSE(QFile::exists(archivo()));
}

// With faults, the report lists its headings in grid order; Aceptar closes with the return
// message, while Presentación opens the first incomplete programme in the main window.
TEST_F(GenerarDiscos, FaltantesMuestranElInformeYAbrenLaPrimeraCarreraIncompleta) {
  docente();
  const QVariant alfa = carrera("Alfa");
  carrera("Beta");
  carrera("Zeta");
  // The main window with the presentation window faked.
  QTemporaryDir ajustes;
  // Settings go to a temporary file, with TipDelDia written false before the main window is made.
  qv::qvFijarModoEjecucion(qv::meNormal);
  qv::qvUsarConfiguracion(ajustes.filePath(QStringLiteral("config.ini")));
  qv::qvConfiguracion().Escribir(qv::ajustes::TipDelDia, false);
  auto principal = std::make_unique<TfrmPrincipal>();
  QList<std::tuple<QString, int, bool>> abiertas;
  // The static hook is replaced to record each opening as (alias, id, highlight); it is cleared
  // after the loop.
  TfrmPrincipal::CrearPresentacion = [&](const QString& b, int c, bool resaltar) {
    abiertas.append({b, c, resaltar});
  };
  struct Caso {
    bool unidad;
    bool abrir;
    QStringList encabezados;
    QString cierre;  // the last message
  };
  const QString volver =
      "Información: Cuando haya completado la información requerida vuelva a iniciar este "
      "asistente para comprobarla y generar el disco.";
  // First the unit fault, closed with Aceptar; then only programme faults, closed with
  // Presentación.
  const Caso casos[] = {
      {true, false, {"Unidad Académica: " + unidad}, volver},
      {false, true, {"Carrera: Alfa", "Carrera: Zeta"}, {}},
  };
  for (const Caso& c : casos) {
    faltantes.unidad = c.unidad;
    // Given Zeta first on purpose; the report must still follow the grid, Alfa before Zeta.
    faltantes.carreras = QStringList{"Zeta", "Alfa"};
    faltantes.revisadas.clear();
    abrirInforme = c.abrir;
    mensajes.clear();
    EXPECT_EQ(ejecutar([&](W& w) {
                elegir(w, alias);
                // All three marked, so all three are checked; Beta has no fault.
                for (const char* n : {"Alfa", "Beta", "Zeta"}) marcar(w, QLatin1String(n), true);
                w.next();
                generar(w, carpeta.path());
                EXPECT_FALSE(w.isVisible());
              }),
              c.abrir);
    // Each heading must sit past the one before: if "Carrera: Alfa\n" is at 40, the Zeta heading
    // must be found beyond 40; the first must be past 0.
    int desde = 0;
    for (const QString& e : c.encabezados) {
      const int en = int(textoInforme.indexOf(e + "\n", desde));
      EXPECT_GT(en, desde) << e.toStdString();
      desde = en;
    }
    // The last message, or an empty string when there was none.
    EXPECT_EQ(mensajes.isEmpty() ? QString() : mensajes.last(), c.cierre);
    EXPECT_FALSE(QFile::exists(archivo()));
  }
  TfrmPrincipal::CrearPresentacion = nullptr;
  // Cleared each case, so this is the last case's order: every marked programme, in grid order.
  EXPECT_EQ(faltantes.revisadas, (QStringList{"Alfa", "Beta", "Zeta"}));
  // Only the second case opens a presentation: this alias, Alfa's id, highlighted.
  EXPECT_EQ(abiertas, (QList<std::tuple<QString, int, bool>>{{alias, alfa.toInt(), true}}));
  EXPECT_TRUE(principal->Accion(QStringLiteral("actInformacionRequerida"))->isChecked());
  // The window goes before the configuration is reset.
  principal.reset();
  qv::qvUsarConfiguracion({});
}

// A full run writes a file byte-identical to the server's schema file, with the marks inside, and
// it unpacks into an equal database.
TEST_F(GenerarDiscos, CompletaGeneraElArchivoDelServidorYSeDescomprimeIgual) {
  docente();
  carrera("Alfa");
  carrera("Zeta");
  QStringList pasos;
  QString detalle;
  W* asistente = nullptr;
  faltantes.alInformar = [&](const QString& archivo) {
    // Read while Portada.plx is being reported, to catch the detail label mid-check; asistente is
    // set before any check runs.
    if (archivo == QLatin1String("Portada.plx")) detalle = asistente->lblVerificarDetalle->text();
  };
  EXPECT_TRUE(ejecutar([&](W& w) {
    asistente = &w;
    elegir(w, alias);
    marcar(w, QStringLiteral("Alfa"), true);
    w.next();
    // A trailing slash must still give the single file in the folder.
    generar(w, carpeta.path() + "/");
    EXPECT_EQ(w.currentId(), W::PaginaFinalizar);
    for (QLabel* l : {w.lblVerificar, w.lblOptimizar, w.lblComprimir, w.lblCopiar})
      pasos << l->text();
    // On the finish page Back is disabled.
    EXPECT_FALSE(w.button(QWizard::BackButton)->isEnabled());
    w.button(QWizard::FinishButton)->click();
  }));
  EXPECT_EQ(pasos, (QStringList{"Información requerida verificada.", "Optimización finalizada.",
                                "Archivo generado.", "Copia finalizada."}));
  EXPECT_EQ(faltantes.revisadas, QStringList{"Alfa"}) << "a programme on No is not checked";
  EXPECT_EQ(detalle, QStringLiteral("Revisando: Identificación y datos generales de la carrera"));
  EXPECT_EQ(
      mensajes.last(),
      QStringLiteral("Información: La solicitud seleccionada ha sido generada exitosamente."));
  // Exactly one file in the folder, named from the presentation extension.
  ASSERT_EQ(QDir(carpeta.path()).entryList(QDir::Files),
            QStringList{"Presentación." + qv::qvExtensionPresentacion()});
  QFile copiado(archivo()), servidor(TdmCliente::ArchivoEsquema(alias));
  ASSERT_TRUE(copiado.open(QIODevice::ReadOnly));
  ASSERT_TRUE(servidor.open(QIODevice::ReadOnly));
  EXPECT_EQ(copiado.readAll(), servidor.readAll());

  const QString copia = alias + QStringLiteral("Copia");
  // Registered before unpacking, so TearDown drops the alias even if a later assertion fails.
  otros << copia;
  cliente.DescompactarEsquema(archivo(), copia);
  TnxDatabase b;
  b.Session = &cliente.nxsSesion;
  b.AliasName = copia;
  b.Open();
  // Table names come from the original; ORDER BY 1 makes the row order comparable on both sides.
  const QStringList tablas = cliente.nxsSesion.GetTableNames(alias);
  ASSERT_FALSE(tablas.isEmpty());
  EXPECT_EQ(cliente.nxsSesion.GetTableNames(copia), tablas);
  for (const QString& t : tablas) {
    const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(t);
    EXPECT_EQ(b.Ejecutar(sql).Filas, base().Ejecutar(sql).Filas) << t.toStdString();
  }
  // The marks made in the wizard were packed: Zeta left on No, Alfa on Sí.
  EXPECT_FALSE(
      nxValor(b.Ejecutar(QStringLiteral("SELECT Presentada FROM Carreras WHERE Carrera = 'Zeta'")))
          .toBool());
  EXPECT_TRUE(
      nxValor(b.Ejecutar(QStringLiteral("SELECT Presentada FROM Carreras WHERE Carrera = 'Alfa'")))
          .toBool());
}

// A folder put where a step writes its file makes that step fail with one EInOutError, no success
// message, no file and no open transaction.
TEST_F(GenerarDiscos, FallaAlEmpaquetarOCopiarCierraSinArchivoYConElError) {
  docente();
  carrera("Alfa");
  struct Caso {
    const char* paso;
    QString estorbo;  // a folder where the step writes its file
  };
  // Packing writes the server's schema file; copying writes the destination file.
  const Caso casos[] = {{"empaquetar", TdmCliente::ArchivoEsquema(alias)}, {"copiar", archivo()}};
  for (const Caso& c : casos) {
    QDir().mkpath(c.estorbo);
    QStringList errores;
    const auto anterior = qv::qvFijarManejadorExcepciones(
        [&](std::exception_ptr e) { errores << qv::qvNombreClase(e); });
    mensajes.clear();
    EXPECT_FALSE(generarYCerrar());
    qv::qvFijarManejadorExcepciones(anterior);
    // Removed after each case, so the copy case can get past packing.
    QDir(c.estorbo).removeRecursively();
    EXPECT_EQ(errores, QStringList{"EInOutError"}) << c.paso;
    EXPECT_TRUE(mensajes.filter(QStringLiteral("exitosamente")).isEmpty()) << c.paso;
    EXPECT_FALSE(QFileInfo(archivo()).isFile()) << c.paso;
    EXPECT_FALSE(cliente.ndbGestion.InTransaction()) << c.paso;
  }
}

// A destination on a full disk: the copy fails with the file error and leaves no file there,
// whole or in part.
TEST_F(GenerarDiscos, UnDestinoSinEspacioNoRecibeArchivoYDaElErrorDeArchivo) {
  prueba::DiscoLleno disco;
  DISCO_LLENO_O_SALTAR(disco);
  docente();
  carrera("Alfa");
  QStringList errores;
  const auto anterior = qv::qvFijarManejadorExcepciones(
      [&](std::exception_ptr e) { errores << qv::qvNombreClase(e); });
  EXPECT_FALSE(ejecutar([&](W& w) {
    elegir(w, alias);
    w.next();
    generar(w, disco.Carpeta());
  }));
  qv::qvFijarManejadorExcepciones(anterior);
  EXPECT_EQ(errores, QStringList{"EInOutError"});
  EXPECT_TRUE(mensajes.filter(QStringLiteral("exitosamente")).isEmpty());
  EXPECT_EQ(disco.Contenido(), QStringList());
}

// A check that raises gives the page back: Back, Cancel and the button enabled, and a second
// click makes the disc.
TEST_F(GenerarDiscos, UnaVerificacionQueFallaDejaReintentar) {
  docente();
  carrera("Alfa");
  QStringList errores;
  const auto anterior = qv::qvFijarManejadorExcepciones(
      [&](std::exception_ptr e) { errores << qv::qvMensajeExcepcion(e); });
  faltantes.alInformar = [](const QString&) {
    throw EDatabaseError(QStringLiteral("Falla de la verificación"));
  };
  QStringList habilitados;
  EXPECT_TRUE(ejecutar([&](W& w) {
    elegir(w, alias);
    w.next();
    generar(w, carpeta.path());
    // Names are collected in this order, each only when its button is enabled.
    for (const auto& [nombre, boton] :
         {std::pair{"Anterior", w.button(QWizard::BackButton)},
          {"Cancelar", w.button(QWizard::CancelButton)}, {"Generar", w.btnGenerar}})
      if (boton->isEnabled()) habilitados << nombre;
    EXPECT_EQ(w.currentId(), W::Pagina2);
    // Cleared inside the run, so the second click reports without throwing.
    faltantes.alInformar = {};
    w.btnGenerar->click();
    EXPECT_EQ(w.currentId(), W::PaginaFinalizar);
    w.button(QWizard::FinishButton)->click();
  }));
  qv::qvFijarManejadorExcepciones(anterior);
  EXPECT_EQ(errores, QStringList{"Falla de la verificación"});
  EXPECT_EQ(habilitados, (QStringList{"Anterior", "Cancelar", "Generar"}));
  EXPECT_TRUE(QFile::exists(archivo()));
}

// Escape and close are sent while the disc is made; the wizard stays open, asks nothing about
// leaving and reaches the finish page.
TEST_F(GenerarDiscos, NoSeCierraMientrasGeneraElDisco) {
  docente();
  carrera("Alfa");
  // Any question is answered yes, so a leave question would have closed the wizard.
  prueba::Mensajes respuestas(qv::IDYES);
  bool visible = false;
  EXPECT_TRUE(ejecutar([&](W& w) {
    elegir(w, alias);
    w.next();
    // A zero-delay timer fires only when events are processed, during generation inside the click
    // or after it.
    QTimer::singleShot(0, &w, [&w] {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(&w, &escape);
      w.close();
    });
    generar(w, carpeta.path());
    visible = w.isVisible();
    EXPECT_EQ(w.currentId(), W::PaginaFinalizar);
    w.button(QWizard::FinishButton)->click();
  }));
  EXPECT_TRUE(visible);
  for (const prueba::Mensaje& m : respuestas.vistos)
    EXPECT_NE(m.texto, QStringLiteral("¿Está seguro que desea salir del asistente?"));
  EXPECT_TRUE(QFile::exists(archivo()));
}

// The folder dialog opens at the current destination under its title; reject keeps the text,
// accept puts in the chosen folder.
TEST(GenerarDiscosCarpeta, ElDialogoParteDelDestinoYDejaLaCarpetaElegida) {
  prueba::aplicacion();
  QTemporaryDir inicio, elegida;
  // A standalone wizard, never run, is enough for the folder button.
  W w;
  w.edtDestino->setText(inicio.path());
  for (const bool aceptar : {false, true}) {
    QString desde, titulo;
    prueba::Dialogos dialogos([&](QDialog& d) {
      auto& carpetas = dynamic_cast<QFileDialog&>(d);
      desde = carpetas.directory().absolutePath();
      titulo = carpetas.windowTitle();
      if (aceptar) {
        // The chosen folder is selected as a file path and then accepted.
        carpetas.selectFile(elegida.path());
        d.accept();
      } else {
        carpetas.reject();
      }
    });
    w.btnCarpeta->click();
    EXPECT_EQ(titulo, QStringLiteral("Seleccionar ubicación de destino"));
    EXPECT_EQ(desde, inicio.path());
    EXPECT_EQ(w.edtDestino->text(), aceptar ? elegida.path() : inicio.path());
  }
}

}  // namespace
