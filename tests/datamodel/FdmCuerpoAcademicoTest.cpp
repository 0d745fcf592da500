// The faculty module on a new presentation: presented posts with their dedication range,
// programmes and activities, the seven grids of a programme, the programme's and the unit's
// faculty tables and the teacher lists.
#include <gtest/gtest.h>

#include "datamodel/FdmCuerpoAcademico.h"
#include "datamodel/FdmPlanesEstudio.h"
#include "platform/db/DBErrors.h"
#include "platform/nx/nxQuery.h"
#include "session/qmtMemTable.h"
#include "tests/datamodel/FilasComparadas.h"
#include "tests/datamodel/PresentacionPrueba.h"
#include "tests/datamodel/RejillasPorCelda.h"

namespace {

using prueba::Valores;

// Fixture that opens the faculty module of a presentation after the base setup. It also seeds
// teachers and their posts with plain SQL, so grids and lists can be checked against rows that no
// data set wrote.
class CuerpoAcademico : public prueba::Presentacion {
 protected:
  CuerpoAcademico() : Presentacion("USR_32_CA") {}
  // The base setup runs first, so the cast below sees the module list it prepared. A failed cast
  // is fatal here, so the test body is skipped rather than dereferencing a null `ca`.
  void SetUp() override {
    Presentacion::SetUp();
    ca = dynamic_cast<TdmCuerpoAcademico*>(lista.ModuloCuerpoAcademico());
    ASSERT_NE(ca, nullptr);
  }
  // Looks up a data set of the faculty module by name and returns a reference, so tests can keep
  // it across calls.
  TnxMemQuery& ds(const char* nombre) { return ca->DataSet(QLatin1String(nombre)); }
  // The teacher list belongs to the dmFichaDocente module and is reached through the faculty
  // module's cross-module lookup.
  TnxMemQuery& docentes() {
    return ca->DataSetDe(QStringLiteral("dmFichaDocente"), QStringLiteral("nxqDocentes"));
  }
  // Sends the text unchanged on the base's connection; callers splice their values in with `arg`.
  void sql(const QString& texto) { base().Ejecutar(texto); }
  // A teacher with presented posts of the given types and weekly hours, each linked to the
  // programme.
  void agregarDocente(int id, const char* apellido, const QVariant& carrera,
                      std::initializer_list<std::pair<int, int>> cargos, bool otro = false,
                      int titulo = 1) {
    // Every teacher gets the first name 'N'. The research flag and the title type come from the
    // arguments, with defaults of no flag and title 1.
    sql(QStringLiteral("INSERT INTO Docentes (idDocentes, Apellido, Nombre, InvestigacionOtro, "
                       "idTiposTitulo) VALUES (%1, '%2', 'N', %3, %4)")
            .arg(id)
            .arg(QString::fromUtf8(apellido))
            .arg(otro ? QStringLiteral("True") : QStringLiteral("False"))
            .arg(titulo));
    // One statement per (type, hours) pair. The CTE inserts the post with its range computed on
    // the server from the same hours (%3 appears twice), and the outer insert links the new post
    // id to the programme. Both rows are written in one round trip, and with the same range the
    // client would compute.
    for (const auto& [tipo, horas] : cargos)
      sql(QStringLiteral("WITH C AS (INSERT INTO CargosCarrerasPresentadas (idDocentes, "
                         "idTiposCargoDocente, DedicacionDocente, idTiposDedicacionesDocentes, "
                         "idTiposDesignacionesDocentes) VALUES (%1, %2, %3, "
                         "zObtenerRangoDedicacionDocente(%3), 1) RETURNING "
                         "idCargosCarrerasPresentadas) INSERT INTO DocentesCarreras "
                         "(idCargosCarrerasPresentadas, idCarreras) SELECT "
                         "idCargosCarrerasPresentadas, %4 FROM C")
              .arg(id)
              .arg(tipo)
              .arg(horas)
              .arg(carrera.toInt()));
  }

  // Null until SetUp succeeds; every helper above dereferences it.
  TdmCuerpoAcademico* ca = nullptr;
};

TEST_F(CuerpoAcademico, CargoPresentadoConSuRangoDeDedicacion) {
  sql(QStringLiteral("INSERT INTO Docentes (idDocentes, Apellido, Nombre) VALUES (1, 'Paz', 'A')"));
  // Reopened so that the list reads the teacher just inserted by SQL rather than an earlier empty
  // read.
  TnxMemQuery& maestros = docentes();
  maestros.Reabrir();
  TnxMemQuery& cargos = ds("nxqCargosCarrerasPresentadas");
  abrir(cargos);
  // A fresh appended record shows the defaults of the three lookup ids. Cancel then drops it, so
  // it never reaches the server.
  cargos.Append();
  for (const char* campo :
       {"idTiposCargoDocente", "idTiposDedicacionesDocentes", "idTiposDesignacionesDocentes"})
    EXPECT_EQ(leer(cargos, QLatin1String(campo)).toInt(), 1) << campo;
  cargos.Cancel();
  // Weekly hours paired with the range they must produce: 0–9 gives 1, 10–19 gives 2, 20–29 gives
  // 3, 30–39 gives 4, and 40 or more gives 5.
  const std::pair<int, int> bandas[] = {{0, 1},  {9, 1},  {10, 2}, {19, 2}, {20, 3},
                                        {29, 3}, {30, 4}, {39, 4}, {40, 5}, {60, 5}};
  for (const auto& [horas, rango] : bandas) {
    // Each row is posted with range 3 typed in, yet the stored range follows the hours. For
    // example, 9 h is posted with 3 and reads back 1.
    agregar(cargos, {{"DedicacionDocente", horas}, {"idTiposDedicacionesDocentes", 3}});
    EXPECT_EQ(leer(cargos, QStringLiteral("idTiposDedicacionesDocentes")).toInt(), rango) << horas;
  }
  // The current record is the last one added (60 h, range 5). Editing it to 15 h turns the range
  // into 2, so the range is also recomputed on an edit.
  cargos.Edit();
  fijar(cargos, {{"DedicacionDocente", 15}});
  cargos.Post();
  EXPECT_EQ(leer(cargos, QStringLiteral("idTiposDedicacionesDocentes")).toInt(), 2);
}

TEST_F(CuerpoAcademico, ActividadesDeUnCargo) {
  sql(QStringLiteral("INSERT INTO Docentes (idDocentes, Apellido, Nombre) VALUES (1, 'Paz', 'A')"));
  docentes().Reabrir();
  TnxMemQuery& actividades = ds("nxqDocentesACurriculares");
  abrir(ds("nxqCargosCarrerasPresentadas"));
  abrir(actividades);
  // With no post registered, Append aborts silently with EAbort after one information message, and
  // the data set stays in browse state.
  EXPECT_THROW(actividades.Append(), EAbort);
  EXPECT_EQ(mensajes,
            QStringList{QStringLiteral(
                "Información: Debe primero registrar un cargo en las carreras presentadas para "
                "vincularle actividades curriculares.")});
  EXPECT_EQ(actividades.State(), dsBrowse);

  const QVariant carrera = agregarCarrera("Veterinaria");
  auto* pe = dynamic_cast<TdmPlanesEstudio*>(lista.ModuloPlanesEstudio());
  ASSERT_NE(pe, nullptr);
  const QVariant plan = agregar(pe->DataSet(QStringLiteral("nxqPlanesEstudioVigentes")), {});
  const QVariant actividad = agregar(pe->DataSet(QStringLiteral("nxqActividadesCurriculares")),
                                     {{"ActividadCurricular", "Anatomía"}});
  const QVariant vinculo = agregar(pe->DataSet(QStringLiteral("nxqActividadesPlanesEstudio")),
                                   {{"idPlanesEstudioVigentes", plan}});
  // A post, then its link to the programme, then its activity link, in the order that the refusal
  // above requires.
  agregar(ds("nxqCargosCarrerasPresentadas"), {{"DedicacionDocente", 10}});
  agregar(ds("nxqDocentesCarreras"), {{"idCarreras", carrera}});
  agregar(actividades, {{"idActividadesPlanesEstudio", vinculo}});
  EXPECT_EQ(leer(actividades, QStringLiteral("idActividadesCurriculares")), actividad);
  EXPECT_EQ(leer(actividades, QStringLiteral("ActividadCurricular")).toString(),
            QStringLiteral("Anatomía"));
  // The post list is reopened so its text columns gather the linked programme and activity names
  // from the server.
  TnxMemQuery& cargos = ds("nxqCargosCarrerasPresentadas");
  cargos.Reabrir();
  EXPECT_EQ(leer(cargos, QStringLiteral("Carreras")).toString(), QStringLiteral("Veterinaria"));
  EXPECT_EQ(leer(cargos, QStringLiteral("ActividadesCurriculares")).toString(),
            QStringLiteral("Anatomía"));
  TnxMemQuery& vinculacion = ds("nxqVinculacionCarreras");
  abrir(vinculacion);
  EXPECT_EQ(leer(vinculacion, QStringLiteral("Carrera")).toString(), QStringLiteral("Veterinaria"));
}

TEST_F(CuerpoAcademico, RejillasDeLaCarrera) {
  const QVariant otra = agregarCarrera("Medicina");
  // A teacher on another programme whose 40 h post must not reach this programme's grids.
  agregarDocente(9, "Otro", otra, {{1, 40}});
  const QVariant carrera = agregarCarrera("Veterinaria");
  // Teacher 1: a full professor post of 40 h and a graduate assistant post of 10 h; teacher 2:
  // two graduate assistant posts (5 h and 20 h); teacher 3: an "others" post of 12 h.
  agregarDocente(1, "Uno", carrera, {{1, 40}, {5, 10}}, true, 4);
  agregarDocente(2, "Dos", carrera, {{5, 5}, {5, 20}}, true, 2);
  agregarDocente(3, "Tres", carrera, {{7, 12}});

  // Worked counts: teacher 1's 40 h gives type 1 range 5, and 10 h gives type 5 range 2. Teacher
  // 2's 5 h and 20 h give type 5 ranges 1 and 3. Teacher 3's 12 h gives type 7 range 2. That makes
  // three type-5 posts, two in range 2 and five posts in all.
  TnxMemQuery& cargos = ds("nxqTotalCargosDedicacion");
  abrir(cargos);
  const std::pair<const char*, int> esperados[] = {
      {"TipoCargo1Ded5", 1},          {"TipoCargo5Ded2", 1}, {"TipoCargo5Ded1", 1},
      {"TipoCargo5Ded3", 1},          {"TipoCargo7Ded2", 1}, {"TotalProfesoresTitulares", 1},
      {"TotalAyudantesGraduados", 3}, {"TotalOtros", 1},     {"TotalDedicacion2", 2},
      {"TotalCargosDed", 5}};
  for (const auto& [campo, valor] : esperados)
    EXPECT_EQ(leer(cargos, QLatin1String(campo)).toInt(), valor) << campo;

  TnxMemQuery& docentesDedicacion = ds("nxqTotalDocentesDedicacion");
  abrir(docentesDedicacion);
  // Teacher 1 counts once, as a full professor with 50 h; teacher 2 as an assistant with 25 h.
  EXPECT_EQ(leer(docentesDedicacion, QStringLiteral("TipoCargo1Ded5")).toInt(), 1);
  EXPECT_EQ(leer(docentesDedicacion, QStringLiteral("TipoCargo5Ded3")).toInt(), 1);
  // A total of 2 leaves teacher 3, whose only post is of type 7, out of this grid.
  EXPECT_EQ(leer(docentesDedicacion, QStringLiteral("Total")).toInt(), 2);

  TnxMemQuery& titulos = ds("nxqCargosGradoMaximo");
  abrir(titulos);
  // Teacher 2 (title 2) holds two type-5 posts and teacher 1 (title 4) one more, which makes 3
  // type-5 posts. Teacher 1's two posts give the 2 posts of title 4.
  EXPECT_EQ(leer(titulos, QStringLiteral("Cargo5Titulo2")).toInt(), 2);
  EXPECT_EQ(leer(titulos, QStringLiteral("TotalTitulosCargo5")).toInt(), 3);
  EXPECT_EQ(leer(titulos, QStringLiteral("TotalCargosTitulo4")).toInt(), 2);

  TnxMemQuery& categ = ds("nxqTotalDocentesCateg");
  abrir(categ);
  EXPECT_EQ(leer(categ, QStringLiteral("TotalProfesores")).toDouble(), 1.0);
  EXPECT_EQ(leer(categ, QStringLiteral("TotalAuxiliares")).toDouble(), 1.0);

  // Each of these grids still yields exactly one row for the programme.
  for (const char* nombre : {"nxqTotalDocentesDesignacion", "nxqTotalTitulosDedicacion",
                             "nxqDocentesCategInvestigacion"}) {
    TnxMemQuery& rejilla = ds(nombre);
    abrir(rejilla);
    EXPECT_EQ(rejilla.RecordCount(), 1) << nombre;
  }
  // All three teachers are counted once each here, and only teacher 1 carries title 4. No teacher
  // is flagged for CONICET, so that total is zero.
  EXPECT_EQ(leer(ds("nxqTotalDocentesDesignacion"), QStringLiteral("Total")).toInt(), 3);
  EXPECT_EQ(leer(ds("nxqTotalTitulosDedicacion"), QStringLiteral("TotalTitulo4")).toInt(), 1);
  EXPECT_EQ(leer(ds("nxqDocentesCategInvestigacion"), QStringLiteral("TotalCONICET")).toDouble(),
            0.0);

  // The programme's faculty table copies the grid of its own programme only.
  TnxMemQuery& tabla = ds("nxqCuerposAcademicos");
  // The table's own values add up on reread (2 + 3 = 5) next to the counts copied from the grid.
  agregar(tabla, {{"ProfesoresTitularesD40", 2}, {"OtrosCargosD40", 3}});
  tabla.Reabrir();
  EXPECT_EQ(leer(tabla, QStringLiteral("TotalCargosD40")).toInt(), 5);
  EXPECT_EQ(leer(tabla, QStringLiteral("TipoCargo5Ded3")).toDouble(), 1.0);
  EXPECT_EQ(leer(tabla, QStringLiteral("TotalDedicacion2")).toDouble(), 2.0);
  // Moving the programme list to the other programme re-points the grid, whose idCarreras becomes
  // `otra`. A new table row then shows only teacher 9's single type-1 40 h post.
  TnxMemQuery& carreras = eg->DataSet(QStringLiteral("nxqCarreras"));
  ASSERT_TRUE(carreras.Locate(QStringLiteral("idCarreras"), otra));
  agregar(tabla, {});
  EXPECT_EQ(leer(cargos, QStringLiteral("idCarreras")), otra);
  EXPECT_EQ(leer(tabla, QStringLiteral("TipoCargo1Ded5")).toDouble(), 1.0);
  EXPECT_EQ(leer(tabla, QStringLiteral("TipoCargo5Ded3")).toDouble(), 0.0);
}

// Each grid goes to the server as one pass over the programme's teachers or posts. On teachers of
// one to three posts of every type, with weekly hours left empty, posts linked to one programme,
// to both or to none, titles and categories of every kind or none, they give the rows of the
// texts first written, with one routine call per cell, value by value; and a programme without
// teachers gives a row of zeros as they do.
TEST_F(CuerpoAcademico, RejillasDeUnaPasadaDanLasFilasDeLasCeldas) {
  // Three programmes; the third gets no posts, so its grids must come out all zeros.
  const QVariant a = agregarCarrera("Medicina"), b = agregarCarrera("Veterinaria"),
                 vacia = agregarCarrera("Odontología");
  // 150 teachers whose title, CONICET and incentive categories cycle through 1–5. Some are left
  // NULL when i is a multiple of 6, 11 or 13.
  sql(QStringLiteral(
      "INSERT INTO Docentes (idDocentes, Apellido, Nombre, idTiposTitulo, InvestigacionCONICET, "
      "idCategoriasCONICET, InvestigacionIncentivos, idCategoriasIncentivos) "
      "SELECT i, 'Apellido ' || i, 'N', CASE WHEN i % 6 = 0 THEN NULL ELSE 1 + i % 5 END, "
      "i % 2 = 0, CASE WHEN i % 11 = 0 THEN NULL ELSE 1 + i % 5 END, i % 4 <> 1, "
      "CASE WHEN i % 13 = 0 THEN NULL ELSE 1 + i / 2 % 5 END FROM generate_series(1, 150) i"));
  // Teacher i gets posts k = 0..i % 3 (one to three), with id i*10+k. The hours are NULL when
  // (i+k) % 9 is 0; otherwise they run from 0 to 49, with the range computed on the server from
  // them.
  sql(QStringLiteral(
      "INSERT INTO CargosCarrerasPresentadas (idCargosCarrerasPresentadas, idDocentes, "
      "idTiposCargoDocente, DedicacionDocente, idTiposDedicacionesDocentes, "
      "idTiposDesignacionesDocentes) "
      "SELECT i * 10 + k, i, 1 + (i * 3 + k * 5) % 7, H.horas, "
      "zObtenerRangoDedicacionDocente(H.horas), 1 + (i + k) % 5 "
      "FROM generate_series(1, 150) i, generate_series(0, 2) k, "
      "LATERAL (SELECT CASE WHEN (i + k) % 9 = 0 THEN NULL ELSE (i * 7 + k * 13) % 50 END "
      "AS horas) H WHERE k <= i % 3"));
  // Posts with even ids go to programme a, and ids not divisible by 3 go to b. So id 12 links only
  // to a, 13 only to b, 14 to both and 15 to none.
  sql(QStringLiteral(
      "INSERT INTO DocentesCarreras (idCargosCarrerasPresentadas, idCarreras) "
      "SELECT idCargosCarrerasPresentadas, %1 FROM CargosCarrerasPresentadas "
      "WHERE idCargosCarrerasPresentadas % 2 = 0 UNION ALL "
      "SELECT idCargosCarrerasPresentadas, %2 FROM CargosCarrerasPresentadas "
      "WHERE idCargosCarrerasPresentadas % 3 <> 0")
          .arg(a.toInt())
          .arg(b.toInt()));

  TnxMemQuery& carreras = eg->DataSet(QStringLiteral("nxqCarreras"));
  for (const QVariant& carrera : {a, b, vacia}) {
    // Locating the programme moves every grid to it before the comparisons below.
    ASSERT_TRUE(carreras.Locate(QStringLiteral("idCarreras"), carrera));
    for (const auto& [nombre, porCelda] : prueba::rejillasPorCelda()) {
      TnxMemQuery& rejilla = ds(nombre);
      // The grid's own values must match the reference built cell by cell, with any differences
      // listed by name.
      EXPECT_EQ(prueba::diferenciasCon(rejilla, porCelda), QStringList())
          << nombre << " programme " << carrera.toInt();
      const auto filas = prueba::filasCon(rejilla, porCelda);
      ASSERT_EQ(filas.size(), 1u) << nombre;
      // The first value of the row is skipped; only the rest counts as cells.
      const auto llenas = std::count_if(filas[0].begin() + 1, filas[0].end(),
                                        [](const QVariant& v) { return v.toDouble() != 0; });
      if (carrera == vacia)
        EXPECT_EQ(llenas, 0) << nombre;
      else
        EXPECT_GT(llenas, filas[0].size() / 3) << nombre << " programme " << carrera.toInt();
    }
  }
}

// The programme's faculty table shows the grid's counts as they stand: a grid read again shows
// its new counts in the table at once, and a change of the grid that reads nothing (its controls
// told again, a move) asks the server nothing for the table.
TEST_F(CuerpoAcademico, LaTablaDeLaCarreraSigueALaRejillaSinReleerse) {
  const QVariant carrera = agregarCarrera("Veterinaria");
  agregarDocente(1, "Uno", carrera, {{1, 40}});
  TnxMemQuery& tabla = ds("nxqCuerposAcademicos");
  agregar(tabla, {{"ProfesoresTitularesD40", 2}});
  TnxMemQuery& rejilla = ds("nxqTotalCargosDedicacion");
  // Opening the grid alone is what fills the table's copied counts; the table is not reread.
  abrir(rejilla);
  EXPECT_EQ(leer(tabla, "TipoCargo1Ded5").toDouble(), 1.0);

  const TnxConexion& conexion = base().Conexion();
  // Counts round trips on the connection. Disabling and re-enabling controls and moving to the
  // first row must add none.
  const qint64 antes = conexion.Viajes();
  rejilla.DisableControls();
  rejilla.EnableControls();
  rejilla.First();
  EXPECT_EQ(conexion.Viajes(), antes) << "the table is not read again";

  // The second teacher adds a type-1 post of 40 h (range 5) and a type-4 post of 5 h (range 1).
  // Rereading the grid raises type 1 range 5 to 2 in the table.
  agregarDocente(2, "Dos", carrera, {{1, 40}, {4, 5}});
  rejilla.Reabrir();
  EXPECT_EQ(leer(tabla, "TipoCargo1Ded5").toDouble(), 2.0);
  EXPECT_EQ(leer(tabla, "TipoCargo4Ded1").toDouble(), 1.0);
  EXPECT_EQ(leer(tabla, "TotalDedicacion5").toDouble(), 2.0);
  EXPECT_EQ(leer(tabla, "ProfesoresTitularesD40").toInt(), 2) << "the table's own values stay";
}

TEST_F(CuerpoAcademico, TablasDeLaUnidad) {
  TnxMemQuery& cuerpos = ds("nxqCuerposAcademicosUA");
  // Entered values whose totals follow: 1 + 2 = 3 for the 9 group, 5 for P, 3 + 5 = 8 teachers, 1
  // + 2 + 4 = 7 designations and 3 + 1 = 4 titles.
  agregar(cuerpos, {{"ProfesorTitularRegularRE", 1},
                    {"JTPInterinoAD", 2},
                    {"OtroContratadoRE", 4},
                    {"CantidadDocentesG9", 1},
                    {"CantidadDocentesGP9", 2},
                    {"CantidadDocentesP40", 5},
                    {"DoctorD40", 3},
                    {"MagisterD9", 1},
                    {"AyudanteGraduadoD20", 6}});
  // The totals are computed on reading, so they only show after the reread.
  cuerpos.Reabrir();
  const std::pair<const char*, int> esperados[] = {{"DocentesTotal9", 3},
                                                   {"DocentesTotalP", 5},
                                                   {"DocentesTotal", 8},
                                                   {"CargosDocentesDedTotal20", 6},
                                                   {"CargosDocentesDesTotal", 7},
                                                   {"InterinosAHTotal", 2},
                                                   {"ContratadosRentadosTotal", 4},
                                                   {"JTPDesTotal", 2},
                                                   {"DoctorTotal", 3},
                                                   {"TitulosAcademicosTotal", 4},
                                                   {"TitulosAcademicosTotal9", 1}};
  for (const auto& [campo, valor] : esperados)
    EXPECT_EQ(leer(cuerpos, QLatin1String(campo)).toInt(), valor) << campo;
  int designaciones = 0;
  // The five designation totals, field names as they stand, must add up to the overall designation
  // total of 7.
  for (const char* total : {"RegularesRentadosTotal", "RegualresAHTotal", "InterinosRentadosTotal",
                            "InterinosAHTotal", "ContratadosRentadosTotal"})
    designaciones += leer(cuerpos, QLatin1String(total)).toInt();
  EXPECT_EQ(designaciones, leer(cuerpos, QStringLiteral("CargosDocentesDesTotal")).toInt());

  TnxMemQuery& categorias = ds("nxqCategoriasDocentesUA");
  agregar(categorias,
          {{"ProfesoresConicetIS", 2}, {"AuxiliaresConicetIS", 1}, {"ProfesoresMECyTV", 4}});
  categorias.Reabrir();
  // 2 professors + 1 auxiliary = 3 for that CONICET category and for the CONICET total; the other
  // body counts 4.
  EXPECT_EQ(leer(categorias, QStringLiteral("ConicetISTotal")).toInt(), 3);
  EXPECT_EQ(leer(categorias, QStringLiteral("ConicetTotal")).toInt(), 3);
  EXPECT_EQ(leer(categorias, QStringLiteral("MECyTTotal")).toInt(), 4);

  agregar(ds("nxqMecanismosEvaluacionDocente"), {{"Periodicidad", "Anual"}});
  // The post types are linked in the order 2 then 1.
  agregar(ds("nxqEvaluacionesCargosDocentes"), {{"idTiposCargoDocente", 2}});
  agregar(ds("nxqEvaluacionesCargosDocentes"), {{"idTiposCargoDocente", 1}});
  TnxMemQuery& mecanismos = ds("nxqMecanismosEvaluacionDocente");
  mecanismos.Reabrir();
  TnxMemQuery& tipos = ds("nxqTiposCargoDocente");
  abrir(tipos);
  tipos.First();
  const QString primero = leer(tipos, QStringLiteral("CargoDocente")).toString();
  tipos.Next();
  // The expected text joins the first two rows of the type list. That checks the Cargos text
  // against the list's order, not against the order the links were added.
  EXPECT_EQ(
      leer(mecanismos, QStringLiteral("Cargos")).toString(),
      primero + QStringLiteral(", ") + leer(tipos, QStringLiteral("CargoDocente")).toString());

  agregar(ds("nxqOrganismosInvestigacion"), {{"Organismo", "CONICET"}});
  agregar(ds("nxqOrganismosInvestigacionCateg"),
          {{"CantidadProfesores", 2}, {"CantidadAuxiliares", 1}});
  agregar(ds("nxqOrganismosInvestigacionCateg"), {{"CantidadProfesores", 3}});
  TnxMemQuery& organismos = ds("nxqOrganismosInvestigacion");
  organismos.Reabrir();
  // Two category rows of one organism: 2 + 3 professors give 5.
  EXPECT_EQ(leer(organismos, QStringLiteral("TotalCantidadProfesores")).toDouble(), 5.0);
}

TEST_F(CuerpoAcademico, ListasDeDocentes) {
  const QVariant carrera = agregarCarrera("Veterinaria");
  // A teacher without address, discipline or categories can be chosen too.
  sql(
      QStringLiteral("INSERT INTO Docentes (idDocentes, Apellido, Nombre) VALUES (7, 'Sosa', "
                     "'Ana')"));
  agregarDocente(8, "Ríos", carrera, {{2, 10}, {4, 10}});
  // Both teachers are listed, including one with nothing but a name, as upper-cased surname then
  // first name, ordered by surname.
  TnxMemQuery& seleccion = ds("nxqSeleccionarDocentes");
  abrir(seleccion);
  QStringList nombres;
  for (seleccion.First(); !seleccion.Eof(); seleccion.Next())
    nombres << leer(seleccion, QStringLiteral("ApellidoNombre")).toString();
  EXPECT_EQ(nombres, (QStringList{"RÍOS N", "SOSA Ana"}));
  // Only the teacher with posts on the programme takes part.
  TnxMemQuery& participantes = ds("nxqSeleccionarDocentesParticipantes");
  abrir(participantes);
  EXPECT_EQ(participantes.RecordCount(), 1);
  EXPECT_EQ(leer(participantes, QStringLiteral("Apellido")).toString(), QStringLiteral("Ríos"));

  // Titles 2, 3 and 5 for teacher 8. The query's answer of 3, not the largest id 5, shows that the
  // maximum is not taken by id.
  sql(
      QStringLiteral("INSERT INTO Titulos (idDocentes, idTiposTitulo) VALUES (8, 2), (8, 3), "
                     "(8, 5)"));
  ca->sqlTituloMaximo->Params().ParamByName(QStringLiteral("idDocentes")).Value = 8;
  ca->sqlTituloMaximo->Open();
  EXPECT_EQ(ca->sqlTituloMaximo->FieldByName(QStringLiteral("idTiposTitulo"))->AsInteger(), 3);
}

}  // namespace
