// The indicators module's data sets and the sixteen indicator reports over a filled presentation:
// figures worked out by hand, the preview, a PDF printer and the export read back with pdftotext.
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/qvAplicacion.h"
#include "datamodel/FdmIndicadores.h"
#include "datamodel/FdmReporteIndicadores.h"
#include "platform/report/rpDialogos.h"
#include "platform/report/rpVistaPrevia.h"
#include "tests/datamodel/PresentacionPrueba.h"

using namespace rp;

namespace {

// A presentation's research, teachers, plans, centres, agreements, buildings and spaces: the
// rows the reports read, with keys of their own. %1 is the programme, %2 another one.
const char* const kDatos = R"(
INSERT INTO Domicilios (idDomicilios, Calle, Numero, Localidad) VALUES
  (901, 'Av. Siempreviva', '742', 'Springfield'), (902, 'Mitre', NULL, 'Rosario');
INSERT INTO Docentes (idDocentes, Apellido, Nombre, Cuit) VALUES
  (1, 'Pérez', 'Juan', '20-11111111-1'), (2, 'Gómez', 'Ana', '27-22222222-2'),
  (3, 'Ruiz', 'Luis', '20-33333333-3');
INSERT INTO Titulos (idTitulos, idDocentes, idTiposTitulo, Titulo, AnioObtencion) VALUES
  (1, 1, 1, 'Médico', '1990'), (2, 1, 3, 'Magíster en Salud', '2000'),
  (3, 2, 1, 'Bioquímica', '1995'), (4, 3, 1, 'Médico cirujano', '1992'),
  (5, 3, 2, 'Doctor en Medicina', '2005');
INSERT INTO CargosCarrerasPresentadas (idCargosCarrerasPresentadas, idDocentes,
  idTiposCargoDocente, idTiposDesignacionesDocentes, DedicacionDocente) VALUES
  (11, 1, 1, 1, 10), (12, 1, 4, 3, 20), (21, 2, 5, 5, 5), (31, 3, 3, 1, 40), (32, 3, 3, 1, 8);
INSERT INTO DocentesCarreras (idCargosCarrerasPresentadas, idCarreras) VALUES
  (11, %1), (12, %1), (21, %1), (31, %1), (32, %2);
INSERT INTO PlanesEstudioVigentes (idPlanesEstudioVigentes, idCarreras, AnioAprobacion)
  VALUES (41, %1, '2010');
INSERT INTO ActividadesCurriculares (idActividadesCurriculares, idCarreras,
  idPlanesEstudioVigentes, ActividadCurricular) VALUES (51, %1, 41, 'Anatomía');
INSERT INTO ActividadesPlanesEstudio (idActividadesPlanesEstudio, idActividadesCurriculares,
  idPlanesEstudioVigentes) VALUES (61, 51, 41);
INSERT INTO CatedrasActCurriculares (idCatedrasActCurriculares, idActividadesCurriculares,
  idDocentes, Catedra, AuxNoGraduadosD9, AuxNoGraduadosD20) VALUES (71, 51, 1, 'Cátedra 1', 2, 3);
INSERT INTO DocentesACurriculares (idCatedrasActCurriculares, idActividadesCurriculares,
  idActividadesPlanesEstudio, idCargosCarrerasPresentadas) VALUES
  (71, 51, 61, 11), (71, 51, 61, 12), (71, 51, 61, 21);
INSERT INTO ActividadesInvestigacion (idActividadesInvestigacion, idUnidadesAcademicas,
  idDocentes, ActividadInvestigacion, Objetivos, FechaInicio, AFinanciadorCONICET,
  AFinanciadorOtro, Monto) VALUES
  (81, 1, 1, 'Proyecto Alfa', 'Hipótesis alfa', '2020-03-01', true, true, 1500.5);
INSERT INTO ActividadesInvestigacion (idActividadesInvestigacion, idUnidadesAcademicas,
  idDocentes, ActividadInvestigacion, AFinanciadorOtro) VALUES
  (82, 1, 3, 'Proyecto Beta', NULL), (83, 1, 3, 'Proyecto Gamma', true);
INSERT INTO CarrerasInvestigacion (idActividadesInvestigacion, idCarreras) VALUES
  (81, %1), (82, %1), (83, %1);
INSERT INTO AlumnosInvestigadores (idActividadesInvestigacion, idCarreras, CantidadAlumnos)
  VALUES (81, %1, 3), (81, %1, 4), (81, %2, 10);
INSERT INTO InvestigadoresParticipantes (idInvestigadoresParticipantes, idDocentes,
  idActividadesInvestigacion, DocentesCarrera) VALUES (91, 3, 81, true);
INSERT INTO InvestigadoresCarreras (idInvestigadoresParticipantes, idCarreras) VALUES (91, %1);
INSERT INTO PublicacionesProductosFichas (IdPublicacionesProductosFichas, idTiposFicha, idFicha)
  VALUES (95, 2, 81);
INSERT INTO Publicaciones (IdPublicacionesProductosFichas, idTiposPublicacion, Publicacion)
  VALUES (95, 1, 'Artículo del proyecto');
INSERT INTO Publicaciones (idDocentes, idTiposPublicacion, Publicacion) VALUES
  (1, 1, 'Uno'), (1, 1, 'Dos'), (3, 1, 'Tres'), (3, 3, 'Libro'), (2, 5, 'Congreso');
INSERT INTO InmueblesUA (idInmueblesUA, idUnidadesAcademicas, Inmueble, idDomicilios,
  idTiposSituacionInmueble, OtraSituacionInmueble, DistanciaSedeCarrera) VALUES
  (101, 1, 'Sede Central', 901, 1000, 'Préstamo', NULL),
  (102, 1, 'Anexo', 902, 4, 'Texto viejo', NULL),
  (103, 1, 'Campo lejano', NULL, 1, NULL, 50);
INSERT INTO Laboratorios (idLaboratorios, idUnidadesAcademicas, idInmueblesUA, Laboratorio,
  AnioConstruccion, SuperficieLaboratorio, CapacidadMaximaAlumnos) VALUES
  (111, 1, 101, 'Laboratorio de Química', '1999', 80, 30);
INSERT INTO CarrerasLaboratorio (idCarreras, idLaboratorios) VALUES (%1, 111);
INSERT INTO EquipamientoLaboratorios (idLaboratorios, Cantidad, Equipamiento,
  idTiposEstadoEquipamiento) VALUES (111, 3, 'Microscopio', 1);
INSERT INTO Convenios (idConvenios, idUnidadesAcademicas, Convenio) VALUES
  (121, 1, 'Convenio Marco'), (122, 1, 'Convenio Viejo');
INSERT INTO ConveniosInstituciones (idConvenios, idInstitucionesUniversitarias,
  OtraInstitucionUniversitaria, idDomicilios) VALUES (121, 1000, 'Fundación Sur', 902);
INSERT INTO ConveniosObjetivos (idConveniosObjetivos, idConvenios, idTiposObjetivosConvenio,
  ResultadosPrincipales) VALUES
  (131, 121, 1, 'Intercambio'), (132, 121, 14, 'Becas'), (133, 121, 4, 'Biblioteca'),
  (134, 122, 8, 'Nada');
INSERT INTO ConveniosCarreras (idConveniosObjetivos, idCarreras) VALUES
  (131, %1), (132, %1), (133, %1), (134, %1);
INSERT INTO CentrosAtencion (idCentrosAtencion, idUnidadesAcademicas, CentroAtencion,
  TipoDependencia, idConvenios) VALUES
  (141, 1, 'Hospital Central', 'Provincial', 121), (142, 1, 'Centro Barrial', 'Municipal', NULL);
INSERT INTO ServiciosCentro (idServiciosCentro, idCentrosAtencion, Servicio) VALUES
  (151, 141, 'Cardiología');
INSERT INTO ServiciosActividades (idServiciosCentro, idActividadesPlanesEstudio,
  CantidadAlumnos, CargahorariaSemanal, CantidadSemanas) VALUES (151, 61, 12, 6, 16);
INSERT INTO EspaciosFisicos (idUnidadesAcademicas, idTiposEspacioFisico, OtroTipoEspacioFisico,
  Cantidad, Capacidad, idInmueblesUA) VALUES
  (1, 1, NULL, 4, 50, 101), (1, 1000, 'Sala de simulación', 1, 10, 102);
)";

// The texts of a PDF file, with runs of blanks and line ends as one blank.
QString textoPdf(const QString& archivo) {
  // pdftotext writes the PDF's text to standard output when its output file is "-". If the program
  // cannot start or the file does not exist, the output is empty, so every contains check on it
  // fails instead of crashing.
  QProcess proceso;
  proceso.start(QStringLiteral("pdftotext"), {archivo, QStringLiteral("-")});
  // Waits at most 60 seconds. After a timeout, whatever output is buffered so far is still read.
  proceso.waitForFinished(60000);
  // Collapsing whitespace lets a caption that the PDF breaks over two lines, such as "Cantidad de
  // auxiliares graduados", still match as one string.
  return QString::fromUtf8(proceso.readAllStandardOutput())
      .replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

// Every text of the laid-out pages, in reading order, its wrapped lines joined again.
QStringList textos(const TfrxReport& reporte) {
  // Tests compare whole texts with contains, so "7" matches only a text that is exactly "7", never
  // "17" or "1.500,50".
  QStringList todos;
  // Pages come in prepared order, so the report title from the first page is element 0.
  for (const TfrxPaginaPreparada& pagina : reporte.PreparedPages.Paginas)
    for (const QString& texto : pagina.Textos())
      todos << QString(texto).replace(QLatin1Char('\n'), QLatin1Char(' '));
  // The copy is needed because replace works in place and the loop's element is const.
  return todos;
}

// The fixture's rows use academic unit 1, and each presentation's rows are separate. The programme
// keys are only known after SetUp adds the programmes, so the data text is filled then.
class Indicadores : public prueba::Presentacion {
 protected:
  // The base class appends the test's name to this prefix, so each test gets an alias, and a
  // database, of its own.
  Indicadores() : Presentacion("USR_32_IND") {}

  // Base SetUp must run first: it connects, opens the presentation and saves its academic unit
  // before programmes can be added.
  void SetUp() override {
    Presentacion::SetUp();
    // The keys come back from the data set's identity field after the post. They fill %1 and %2 in
    // kDatos.
    carrera = agregarCarrera("Medicina");
    otra = agregarCarrera("Enfermería");
    // Medicina is made current before the rows go in. The expected figures depend on it: 3 + 4 = 7
    // students of Proyecto Alfa appear, while the 10 of Enfermería do not.
    ir(carrera);
    // The rows go straight to the database, not through the data sets. The reports see them
    // because they read when prepared.
    base().EjecutarTexto(QString::fromUtf8(kDatos).arg(carrera.toString(), otra.toString()));
  }

  // Makes the programme of that key the current one.
  void ir(const QVariant& clave) {
    // The programme list is a data set of the structure module, which the base class opened.
    TnxMemQuery& carreras = eg->DataSet(QStringLiteral("nxqCarreras"));
    // In a void helper a failed ASSERT only returns from ir. SetUp goes on afterwards, with the
    // failure still recorded.
    ASSERT_TRUE(carreras.Locate(QStringLiteral("idCarreras"), clave, {}));
  }

  TdmIndicadores& indicadores() {
    // The module is reached through the list, so this is the instance the report module binds to,
    // and changes to its data sets affect the reports.
    return *dynamic_cast<TdmIndicadores*>(lista.ModuloIndicadores());
  }

  // These are the identity keys of the two added programmes. They are used as text when filling
  // the SQL.
  QVariant carrera, otra;
};

TEST_F(Indicadores, ElModuloSeCreaUltimoConSusDataSetsCerrados) {
  // Last in the list means it is created after every module it reads from.
  ASSERT_EQ(lista.Modulos().last(), lista.ModuloIndicadores());
  // None of these data sets is opened by creating the module; a report opens its own when
  // prepared.
  for (const char* nombre :
       {"nxqReporte1", "nxqReporte4Det2", "nxqDetalleReporte9Actividades", "nxqReporte16"})
    EXPECT_FALSE(indicadores().DataSet(QLatin1String(nombre)).Active()) << nombre;
}

// Each report's figures as worked out by hand from the rows above.
TEST_F(Indicadores, LosReportesMuestranLasCifrasCalculadasAMano) {
  // The unique_ptr frees the report module at the end of the test body, before TearDown frees the
  // list it was bound to.
  std::unique_ptr<TdmReporteIndicadores> modulo(CrearModuloReporteIndicadores(lista));
  struct Caso {
    // This is the report number passed to PrepararReporte and qvDefinicionReporte.
    int reporte;
    // Each of these texts must equal at least one whole text of the laid-out pages.
    std::vector<const char*> estan;
    // None of these texts may equal a whole text of the pages.
    std::vector<const char*> faltan;
  };
  // Report 1 shows a Monto of 1500.5 as "1.500,50". In report 16 each count is divided by three
  // teachers: 3 → 1,00, 1 → 0,33, 0 → 0,00. Counting the four posts of the programme instead (11,
  // 12, 21, 31) would give 3/4 = 0,75.
  const Caso casos[] = {
      // financing agents: two flags, none, only the last one; students of this programme only
      {1,
       {"Proyecto Alfa", "PÉREZ Juan", "RUIZ Luis", "7", "01/03/2020", "CONICET, Otros", "1.500,50",
        "Artículos con arbitraje", "Proyecto Beta", "Proyecto Gamma", "Otros"},
       {"17", "10"}},
      // a row per post in the programme; the dedication of both posts; no postgraduate title, no
      // row
      {2,
       {"PÉREZ Juan", "Profesor titular, Jefe de trabajos prácticos", "30", "Anatomía (2010)",
        "Magíster en Salud", "RUIZ Luis", "Doctor en Medicina", "Proyecto Alfa"},
       {"GÓMEZ Ana"}},
      {3, {"Laboratorio de Química", "Préstamo", "1999", "80", "30", "3 Microscopio (Bueno)"}, {}},
      // a centre without services is printed too
      {4,
       {"Centro Barrial", "Hospital Central", "Convenio Marco", "Servicio:", "Cardiología",
        "Anatomía (2010)", "12", "6", "16", "Actividades curriculares cuyos alumnos concurren"},
       {}},
      // a partner named by its own text
      {5,
       {"Convenio Marco", "Fundación Sur", "Convenio Viejo", "Intercambio, Becas, Biblioteca",
        "Nada"},
       {}},
      {6, {"2010", "Anatomía", "Catedra única", "PÉREZ Juan", "Médico", "Magíster en Salud"}, {}},
      {7, {"Plan de estudios:", "Cátedra:", "PÉREZ Juan"}, {"GÓMEZ Ana"}},
      // graduated assistants: the teachers of posts above 3; the non-graduated ones' empty
      // dedications count nothing
      {8, {"Catedra única", "2", "5"}, {}},
      {9, {"Proyecto Alfa", "PÉREZ Juan", "RUIZ Luis", "Desempeño docente:", "Anatomía"}, {}},
      {10, {"Convenio Marco", "Fundación Sur"}, {"Convenio Viejo"}},
      {11, {"Convenio Marco", "Fundación Sur"}, {"Convenio Viejo"}},
      {12, {"Proyecto Alfa", "7"}, {"Proyecto Beta"}},
      // "other" situations are 1000; 4 is an agreement; a street without a number is the address
      {13,
       {"Sede Central", "Av. Siempreviva 742", "Springfield", "Préstamo", "Anexo", "Mitre",
        "Convenio"},
       {"Campo lejano", "Texto viejo"}},
      {14, {"Aula", "4", "50", "Sede Central", "Sala de simulación", "Anexo"}, {}},
      {15, {"Convenio Marco", "Fundación Sur", "Rosario"}, {"Convenio Viejo"}},
      // three teachers, each once: 3, 1, 0 and 1 publications of the four kinds
      {16, {"1,00", "0,33", "0,00"}, {"0,75"}},
  };
  for (const Caso& c : casos) {
    // Each case prepares its report again, so a case reads only that report's pages.
    modulo->PrepararReporte(c.reporte);
    const QStringList todos = textos(modulo->frxReporte(c.reporte));
    // value(0) yields an empty string when there are no texts, so an empty report fails this check
    // rather than crashing.
    EXPECT_EQ(todos.value(0), qvDefinicionReporte(c.reporte).Titulo) << c.reporte;
    for (const char* texto : c.estan)
      EXPECT_TRUE(todos.contains(QString::fromUtf8(texto))) << c.reporte << ": " << texto;
    for (const char* texto : c.faltan)
      EXPECT_FALSE(todos.contains(QString::fromUtf8(texto))) << c.reporte << ": " << texto;
  }
  // the teacher without a postgraduate title is the only one left out of the two programme rows
  modulo->PrepararReporte(2);
  // count matches whole texts only, so the name must stand alone as a text exactly twice in report
  // 2.
  EXPECT_EQ(textos(modulo->frxReporte(2)).count(QStringLiteral("PÉREZ Juan")), 2);
}

// The preview shows each report; printing to a PDF printer and exporting write its pages, whose
// text holds the title, the captions and the figures.
TEST_F(Indicadores, CadaReporteSeVeSeImprimeYSeExporta) {
  // The directory and the PDFs in it are removed when the test ends.
  QTemporaryDir carpeta;
  // The global dialog hooks are copied so the real ones can be restored at the end for later
  // tests.
  const TfrxDialogos anteriores = frxDialogos();
  int vistas = 0;
  QString impreso, exportado;
  // The lambda captures impreso by reference, so it reads the path set for the current report when
  // printing starts. Returning true accepts the printer without a dialog.
  frxDialogos().ElegirImpresora = [&](QPrinter& impresora, QWidget*) {
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(impreso);
    return true;
  };
  // This hands back the export path without asking for a file.
  frxDialogos().ElegirArchivoPdf = [&](QWidget*, const QString&) { return exportado; };
  // Printing and exporting run inside the preview hook. That way both files are written during
  // MostrarReporte, before the loop reads them.
  frxDialogos().MostrarVistaPrevia = [&](TfrxPreviewForm& vista) {
    // At the end, 16 views means each report opened its preview once.
    ++vistas;
    vista.show();
    // EXPECT rather than ASSERT, so a report with no pages still goes on to print and export.
    EXPECT_GT(vista.Paginas(), 0);
    vista.Imprimir();
    vista.ExportarPdf();
  };
  std::unique_ptr<TdmReporteIndicadores> modulo(CrearModuloReporteIndicadores(lista));
  // Column captions such as "CUIL" or "Superficie" appear only in the printed pages, so these are
  // checked in the PDF text.
  const std::pair<int, std::vector<const char*>> casos[] = {
      {1, {"Director", "Hipótesis", "Financiador", "Proyecto Alfa", "CONICET, Otros"}},
      {2, {"CUIL", "Dedicación", "PÉREZ Juan", "30"}},
      {3, {"Superficie", "3 Microscopio (Bueno)"}},
      {4, {"Tipo de dependencia", "Centro Barrial", "Cardiología"}},
      {5, {"Principales resultados", "Convenio Marco"}},
      {6, {"Responsable", "Catedra única"}},
      {7, {"Profesor", "PÉREZ Juan"}},
      {8, {"Cantidad de auxiliares graduados", "Catedra única"}},
      {9, {"Desempeño docente:", "Proyecto Alfa"}},
      {10, {"Instituciones que suscriben", "Fundación Sur"}},
      {11, {"Instituciones que suscriben", "Fundación Sur"}},
      {12, {"Proyecto Alfa"}},
      {13, {"Ubicación", "Calle y Nro.", "Localidad", "Av. Siempreviva 742"}},
      {14, {"Inmueble donde se ubica", "Sala de simulación"}},
      {15, {"Localidad", "Rosario"}},
      {16, {"Libros", "1,00", "0,33"}},
  };
  for (const auto& [n, esperados] : casos) {
    // The paths are set before MostrarReporte because the hooks read them during it. Numbering the
    // files by report keeps one report's file from being read for another.
    impreso = carpeta.filePath(QStringLiteral("impreso%1.pdf").arg(n));
    exportado = carpeta.filePath(QStringLiteral("exportado%1.pdf").arg(n));
    modulo->MostrarReporte(n);
    // The printed file and the exported file must hold the same texts.
    for (const QString& archivo : {impreso, exportado}) {
      const QString texto = textoPdf(archivo);
      EXPECT_TRUE(texto.contains(qvDefinicionReporte(n).Titulo)) << archivo.toStdString();
      // "Página 1" comes from the page footer and is present only if the footer was printed.
      EXPECT_TRUE(texto.contains(QStringLiteral("Página 1"))) << archivo.toStdString();
      for (const char* esperado : esperados)
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado)))
            << archivo.toStdString() << ": " << esperado;
    }
  }
  // There are 16 cases, one preview for each.
  EXPECT_EQ(vistas, 16);
  // Restoring here returns the hooks to the real dialogs for any later test.
  frxDialogos() = anteriores;
}

// A second run reads the data again, so it shows what was changed since the first.
TEST_F(Indicadores, UnaSegundaEjecucionMuestraLoEditado) {
  std::unique_ptr<TdmReporteIndicadores> modulo(CrearModuloReporteIndicadores(lista));
  // The first run reads students 3 + 4 = 7 for Proyecto Alfa.
  modulo->PrepararReporte(12);
  // ASSERT stops the test before the update if the first figure is already wrong.
  ASSERT_TRUE(textos(modulo->frxReporte(12)).contains(QStringLiteral("7")));
  // Only the row with 4 of project 81 changes: 3 + 40 = 43. The Enfermería row of 10 keeps its
  // value.
  base().Ejecutar(
      QStringLiteral("UPDATE AlumnosInvestigadores SET CantidadAlumnos = 40 WHERE "
                     "idActividadesInvestigacion = 81 AND CantidadAlumnos = 4"));
  modulo->PrepararReporte(12);
  // 43 shows only if the second PrepararReporte queried the database again; a cached read would
  // still show 7.
  EXPECT_TRUE(textos(modulo->frxReporte(12)).contains(QStringLiteral("43")));
}

// With two presentations open, the reports bound to one list show that presentation's rows.
TEST_F(Indicadores, CadaListaMuestraSuPresentacion) {
  // The second presentation gets its own alias, so its rows live in a separate database from the
  // fixture's.
  const QString otroAlias = alias + QStringLiteral("b");
  cliente.nxsSesion.AddAlias(otroAlias, QStringLiteral("a"));
  // This list is built outside the fixture, so the test frees it itself at the end.
  TqvListaModulos segunda;
  segunda.CrearModulosPresentacion(otroAlias);
  auto* eg2 = dynamic_cast<TdmEstructuraGobierno*>(segunda.ModuloEstructuraGobierno());
  // The second presentation needs its own academic unit saved before a programme can be added to
  // it.
  eg2->AgregarUnidadAcademica();
  eg2->GuardarUnidadAcademica();
  const QVariant suya =
      agregar(eg2->DataSet(QStringLiteral("nxqCarreras")), {{"Carrera", "Odontología"}});
  // These inserts run on the second list's database. Key 1 and unit 1 therefore do not clash with
  // the fixture's rows.
  segunda.ModuloSolicitudes()->ndbFormalia.EjecutarTexto(
      QStringLiteral("INSERT INTO ActividadesInvestigacion (idActividadesInvestigacion, "
                     "idUnidadesAcademicas, ActividadInvestigacion) VALUES (1, 1, 'Proyecto Otro');"
                     "INSERT INTO CarrerasInvestigacion (idActividadesInvestigacion, idCarreras) "
                     "VALUES (1, %1);"
                     "INSERT INTO AlumnosInvestigadores (idActividadesInvestigacion, idCarreras, "
                     "CantidadAlumnos) VALUES (1, %1, 9);"
                     "INSERT INTO CentrosAtencion (idUnidadesAcademicas, CentroAtencion) VALUES "
                     "(1, 'Centro Otro');")
          .arg(suya.toString()));
  // One report module is bound to each list.
  std::unique_ptr<TdmReporteIndicadores> primero(CrearModuloReporteIndicadores(lista));
  std::unique_ptr<TdmReporteIndicadores> segundo(CrearModuloReporteIndicadores(segunda));
  struct Caso {
    int reporte;
    const char* propio;
    const char* ajeno;
  };
  // propio is a text of the first presentation and ajeno a text of the second. Each must show only
  // in the report of its own list.
  for (const Caso& c : {Caso{12, "Proyecto Alfa", "Proyecto Otro"},
                        Caso{4, "Cardiología", "Centro Otro"}, Caso{16, "1,00", "Centro Otro"}}) {
    primero->PrepararReporte(c.reporte);
    segundo->PrepararReporte(c.reporte);
    const QStringList deLaPrimera = textos(primero->frxReporte(c.reporte));
    const QStringList deLaSegunda = textos(segundo->frxReporte(c.reporte));
    EXPECT_TRUE(deLaPrimera.contains(QString::fromUtf8(c.propio))) << c.reporte;
    // The second presentation's report must not show the first's rows, so each module reads
    // through its own list's database.
    EXPECT_FALSE(deLaSegunda.contains(QString::fromUtf8(c.propio))) << c.reporte;
    EXPECT_FALSE(deLaPrimera.contains(QString::fromUtf8(c.ajeno))) << c.reporte;
  }
  primero->PrepararReporte(12);
  segundo->PrepararReporte(12);
  // The second report shows its own project with 9 students.
  EXPECT_TRUE(textos(segundo->frxReporte(12)).contains(QStringLiteral("Proyecto Otro")));
  EXPECT_TRUE(textos(segundo->frxReporte(12)).contains(QStringLiteral("9")));
  // The report module goes first, while the modules it was bound to still exist. The list's
  // modules are freed next, and the alias last.
  segundo.reset();
  segunda.LiberarModulos();
  cliente.nxsSesion.DeleteAlias(otroAlias);
}

// Grouped reports over many chairs: a page never ends on a group's caption, and a group that
// goes on over a page end is named again at the top of the next page.
TEST_F(Indicadores, NingunaPaginaTerminaEnUnGrupo) {
  // This makes 40 activities. Activity i gets 1 + i % 4 chairs: 2, 3, 4, 1 repeating, 100 chairs
  // in all. Keys 2000 + i*10 + j stay unique because j is at most 4. Zero-padded names keep text
  // order equal to number order.
  base().EjecutarTexto(
      QStringLiteral("INSERT INTO ActividadesCurriculares (idActividadesCurriculares, idCarreras, "
                     "idPlanesEstudioVigentes, ActividadCurricular) SELECT 1000 + i, %1, 41, "
                     "'Actividad ' || lpad(i::text, 3, '0') FROM generate_series(1, 40) i;"
                     "INSERT INTO ActividadesPlanesEstudio (idActividadesCurriculares, "
                     "idPlanesEstudioVigentes) "
                     "SELECT 1000 + i, 41 FROM generate_series(1, 40) i;"
                     "INSERT INTO CatedrasActCurriculares (idCatedrasActCurriculares, "
                     "idActividadesCurriculares, idDocentes, Catedra) "
                     "SELECT 2000 + i * 10 + j, 1000 + i, 1 + j % 3, 'Cátedra ' || j FROM "
                     "generate_series(1, 40) i, "
                     "generate_series(1, 1 + i % 4) j;")
          .arg(carrera.toString()));
  std::unique_ptr<TdmReporteIndicadores> modulo(CrearModuloReporteIndicadores(lista));
  // Reports 6 and 8 both group their rows by plan and chair.
  for (int n : {6, 8}) {
    modulo->PrepararReporte(n);
    const TfrxReport& reporte = modulo->frxReporte(n);
    // Both checks need a page end, so a single page stops the test.
    ASSERT_GE(reporte.PreparedPages.Count(), 2) << n;
    QStringList rotulos;
    // These are the group captions from the report's definition, compared with the last body texts
    // below.
    for (const TfrxGrupoDef& g : qvDefinicionReporte(n).Grupos) rotulos << g.Rotulo;
    for (const TfrxPaginaPreparada& pagina : reporte.PreparedPages.Paginas) {
      const QStringList t = pagina.Textos();
      // At least four texts keep the index size-4 in range. A shorter page stops the test.
      ASSERT_GE(t.size(), 4);
      // the footer's date and page number close every page
      EXPECT_FALSE(rotulos.contains(t[t.size() - 4])) << n << ", página " << pagina.Numero;
      if (pagina.Numero > 1) {
        // This checks that the caption appears anywhere on the page, not that it stands at the
        // top.
        EXPECT_TRUE(t.contains(QStringLiteral("Plan de estudios:")))
            << n << ", página " << pagina.Numero;
      }
    }
  }
}

// A run that fails hands its error to the program's handler instead of leaving the command.
TEST_F(Indicadores, UnErrorDeLaEjecucionLlegaAlManejador) {
  // The module is created before the SQL is changed. The report reads the changed text when it
  // runs.
  std::unique_ptr<TdmReporteIndicadores> modulo(CrearModuloReporteIndicadores(lista));
  // The query is replaced on the data set report 4 uses. The change lasts until TearDown frees the
  // modules.
  indicadores().DataSet(QStringLiteral("nxqReporte4Det2")).SQL = {
      QStringLiteral("SELECT Nada FROM TablaInexistente")};
  QString recibido;
  // qvFijarManejadorExcepciones returns the previous handler, which is kept so it can be restored.
  const auto anterior = qv::qvFijarManejadorExcepciones(
      [&](std::exception_ptr e) { recibido = qv::qvMensajeExcepcion(e); });
  // The error must go to the handler instead of leaving MostrarReporte.
  EXPECT_NO_THROW(modulo->MostrarReporte(4));
  // The handler is restored before checking, so later code uses the program's own handler again.
  qv::qvFijarManejadorExcepciones(anterior);
  // The comparison ignores case because PostgreSQL, which the SQL here targets, folds unquoted
  // names to lower case.
  EXPECT_TRUE(recibido.contains(QStringLiteral("tablainexistente"), Qt::CaseInsensitive))
      << recibido.toStdString();
}

// This is a plain test with no fixture, server or presentation; the empty list has no modules at
// all.
TEST(ReporteIndicadores, UnaListaSinModuloDeIndicadoresSeRechaza) {
  TqvListaModulos vacia;
  TdmReporteIndicadores modulo;
  try {
    // Binding must throw EqvDeclaration. ADD_FAILURE records the case where it returns instead.
    modulo.VincularDatosReportes(vacia);
    ADD_FAILURE();
  } catch (const EqvDeclaracion& e) {
    // The whole message is compared, including the module name dmIndicadores.
    EXPECT_EQ(e.Message(), QStringLiteral("La lista de módulos no tiene el módulo dmIndicadores."));
  }
}

}  // namespace
