// The study-plans module on a new presentation opened through the module list: plans with their
// duration checks, per-area totals and follow-up rows, activities with their chairs, the chair's
// teachers and students, orientations, correlatives and the lists that read them.
#include <gtest/gtest.h>

#include "core/qvLog.h"
#include "platform/db/DBErrors.h"
#include "datamodel/FdmPlanesEstudio.h"
#include "platform/nx/nxQuery.h"
#include "session/qmtMemTable.h"
#include "tests/datamodel/PresentacionPrueba.h"

namespace {

using prueba::Valores;

// Fixture that opens a new presentation under the "USR_32_PE" user and reaches the study-plans
// module through the module list; the agregar, fijar, leer, columna, contar and base helpers come
// from prueba::Presentacion.
class PlanesEstudio : public prueba::Presentacion {
 protected:
  PlanesEstudio() : Presentacion("USR_32_PE") {}
  void SetUp() override {
    Presentacion::SetUp();
    // The module list hands back a base pointer; a failed cast stops SetUp with a fatal failure,
    // so no test body runs against a null pe.
    pe = dynamic_cast<TdmPlanesEstudio*>(lista.ModuloPlanesEstudio());
    ASSERT_NE(pe, nullptr);
  }
  // The main topic module's namesake where it declares one: the sheets and every master link
  // reach that one first.
  TnxMemQuery& ds(const char* nombre) {
    auto* conv = dynamic_cast<TqvModuloDatos*>(lista.ModuloConvocatoria());
    const QString n = QLatin1String(nombre);
    // The convocatoria module wins only when it owns a component of that exact name; every other
    // name falls through to the plans module's own data set.
    return conv && qvComponente(*conv, n) ? conv->DataSet(n) : pe->DataSet(n);
  }
  QVariant agregarPlan(Valores valores = {}) {
    // Passing no values adds a plan with whatever defaults the data set and agregar give it; the
    // return is the new row's key.
    return agregar(ds("nxqPlanesEstudioVigentes"), valores);
  }
  // A curricular activity of the unit, which brings its first chair.
  QVariant agregarActividad(const char* nombre) {
    return agregar(ds("nxqActividadesCurriculares"), {{"ActividadCurricular", nombre}});
  }
  // The activity's row in a plan, positioned on the activity first.
  QVariant vincular(const QVariant& actividad, const QVariant& plan, Valores valores) {
    TnxMemQuery& actividades = ds("nxqActividadesCurriculares");
    // Locating the activity first makes the link data set follow that activity's rows; EXPECT
    // rather than ASSERT lets the append go on even if the activity is missing.
    EXPECT_TRUE(actividades.Locate(QStringLiteral("idActividadesCurriculares"), actividad));
    TnxMemQuery& vinculo = ds("nxqActividadesPlanesEstudio");
    // abrir comes before Append so the new row goes into an open data set.
    abrir(vinculo);
    vinculo.Append();
    // The plan key is set before the caller's values, so any field named in both takes the
    // caller's value.
    fijar(vinculo, {{"idPlanesEstudioVigentes", plan}});
    fijar(vinculo, valores);
    vinculo.Post();
    // Read after Post, so the key is the one the saved row received.
    return leer(vinculo, "idActividadesPlanesEstudio");
  }

  TdmPlanesEstudio* pe = nullptr;
};

TEST_F(PlanesEstudio, ConsultaDeCarrerasDePlanes) {
  const QVariant carrera = agregarCarrera("Veterinaria");
  agregarPlan();
  // Runs the component's SQL lines, joined by newlines, straight on the database, then opens the
  // component and checks it reads back the career of the plan just added.
  base().Ejecutar(pe->sqlPlanesEstudio->SQL.join(QLatin1Char('\n')));
  pe->sqlPlanesEstudio->Open();
  EXPECT_EQ(pe->sqlPlanesEstudio->FieldByName(QStringLiteral("idCarreras"))->AsVariant(), carrera);
}

TEST_F(PlanesEstudio, DuracionDelPlanFueraDeRangoSeRechaza) {
  agregarCarrera("Veterinaria");
  // The plans module's own data set is passed together with the upper bound of 6 years and the
  // exact rejection message expected for a duration outside the range.
  revisarDuracionPlan(pe->DataSet(QStringLiteral("nxqPlanesEstudioVigentes")), 6,
                      "La duración de la carrera debe estar comprendida entre 1 (uno) y 6 (seis) "
                      "años.");
}

TEST_F(PlanesEstudio, TotalesDelPlanYDeSusActividades) {
  agregarCarrera("Veterinaria");
  // The minimum load of 100 appears again in CargaTotalPE: 267 is the obligatory total 167 plus
  // this 100.
  const QVariant plan = agregarPlan({{"CargaHorariaMinima", 100}});
  const QVariant obligatoria = agregarActividad("Anatomía");
  const QVariant optativa = agregarActividad("Apicultura");
  TnxMemQuery& vinculo = ds("nxqActividadesPlanesEstudio");
  vincular(obligatoria, plan,
           {{"CargaTeoricaOtrosContenidos", 7}, {"CargaPractica3", 4}, {"CargaPractica4", 6}});
  // After Post the cursor stays on the link just saved, so this Edit fills all sixteen theory
  // loads of the obligatory activity with 10.
  vinculo.Edit();
  for (int n = 1; n <= 16; ++n)
    vinculo.FieldByName(QStringLiteral("CargaTeorica%1").arg(n))->SetAsInteger(10);
  vinculo.Post();
  // Character 2 marks this link as elective; the obligatory link kept the default, whose name the
  // TipoCaracter check below compares with the row for id 1.
  vincular(optativa, plan,
           {{"idTiposCaracterActividades", 2},
            {"CargaTeorica5", 3},
            {"CargaTeorica13", 4},
            {"CargaTeorica15", 2},
            {"CargaPractica7", 9}});

  TnxMemQuery& planes = ds("nxqPlanesEstudioVigentes");
  // Reopened so the per-plan totals are recomputed from both saved links.
  planes.Reabrir();
  ASSERT_TRUE(planes.Locate(QStringLiteral("idPlanesEstudioVigentes"), plan));
  // Traced from the loads above: the area totals 50, 70 and 30 add to 150, the sixteen tens give
  // 160 and adding the 7 other contents gives 167; practice loads 4 + 6 give 10. Among the
  // electives, CargaTeorica5 is the whole of area 1 (3), area 2 stays 0, CargaTeorica13 is area
  // 3's subtotal (4) and with CargaTeorica15 makes its total 6, and CargaPractica7 gives 9.
  const std::pair<const char*, int> esperados[] = {
      {"CargaTeorica1Obl", 10},
      {"CargaTeorica16Obl", 10},
      {"CargaTeorica5Opt", 3},
      {"cCargaTotalTeoricaArea1Obl", 50},
      {"cCargaTotalTeoricaArea2Obl", 70},
      {"cCargaTotalTeoricaArea3Obl", 30},
      {"cCargaSubTotalTeoricaArea3Obl", 20},
      {"cCargaAreasTeoricasObl", 150},
      {"SubTotalObligatoria", 160},
      {"TotalObligatoria", 167},
      {"CargaTotalPE", 267},
      {"SubtotalObligatoriaP", 10},
      {"TotalObligatoriaP", 10},
      {"cCargaTotalTeoricaArea1Opt", 3},
      {"cCargaTotalTeoricaArea2Opt", 0},
      {"cCargaSubTotalTeoricaArea3Opt", 4},
      {"cCargaTotalTeoricaArea3Opt", 6},
      {"TotalOptativaP", 9},
      {"CargaTeoricaOtrosContenidos", 7},
  };
  for (const auto& [campo, esperado] : esperados)
    EXPECT_EQ(leer(planes, campo).toInt(), esperado) << campo;

  // Moving the activities data set to the obligatory activity makes the link data set show that
  // activity's row, whose own totals repeat the plan's obligatory figures.
  ASSERT_TRUE(ds("nxqActividadesCurriculares")
                  .Locate(QStringLiteral("idActividadesCurriculares"), obligatoria));
  const std::pair<const char*, int> actividad[] = {
      {"cCargaSubtotalTeoricas", 160},    {"cCargaTotalTeoricas", 167},
      {"cCargaSubtotalPracticas", 10},    {"cCargaTotalPracticas", 10},
      {"cCargaSubtotalConvocatoria", 50},
  };
  for (const auto& [campo, esperado] : actividad)
    EXPECT_EQ(leer(vinculo, campo).toInt(), esperado) << campo;
  EXPECT_EQ(leer(vinculo, "TipoCaracter").toString(),
            valor(QStringLiteral("SELECT TipoCaracter FROM sis_32.TiposCaracterActividades "
                                 "WHERE idTiposCaracterActividades = 1"))
                .toString());

  // Only the elective activity appears in the elective totals lists, with its own loads.
  TnxMemQuery& teoricas = ds("nxqTotalesActividadesOptativasTeoricas");
  EXPECT_EQ(columna(teoricas, "ActividadCurricular"), QStringList{"Apicultura"});
  EXPECT_EQ(leer(teoricas, "CargaTeorica5").toInt(), 3);
  EXPECT_EQ(columna(ds("nxqTotalesActividadesOptativasPracticas"), "CargaPractica7"),
            QStringList{"9"});
  // Elective practices list stays empty even though the elective has a practice load.
  EXPECT_EQ(columna(ds("nxqOptativasPracticas"), "ActividadCurricular"), QStringList());
}

TEST_F(PlanesEstudio, FilasDeSeguimientoTomanLaClaveDelRegistroGuardado) {
  agregarCarrera("Veterinaria");
  const QVariant primero = agregarPlan({{"AnioAprobacion", "2001"}});
  // The students' lists follow another plan data set, as they do the main module's.
  TnxMemQuery& otro = ds("nxqNominaPlanesEstudio");
  abrir(otro);
  ASSERT_TRUE(otro.Locate(QStringLiteral("idPlanesEstudioVigentes"), primero));
  for (const char* nombre : {"nxqAlumnosIngresantes", "nxqCursantesCohorte", "nxqGraduadosCohorte"})
    lista.ModuloSolicitudes()
        ->DataSetDe(QStringLiteral("dmAlumnosGraduados"), QLatin1String(nombre))
        .SetMasterSource(&pe->Fuente(QStringLiteral("ndsNominaPlanesEstudio")));
  const QVariant segundo = agregarPlan({{"AnioAprobacion", "2010"}});
  // Each of the three tables must hold exactly one row per plan, so adding the second plan created
  // its own rows under its own saved key instead of reusing the first plan's.
  for (const char* tabla : {"AlumnosIngresantes", "CursantesCohorte", "GraduadosCohorte"})
    for (const QVariant& plan : {primero, segundo})
      EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM %1 WHERE idPlanesEstudioVigentes = %2")
                           .arg(QLatin1String(tabla), plan.toString())),
                1)
          << tabla << " " << plan.toInt();

  // The cascading keys remove a deleted plan's rows.
  TnxMemQuery& planes = ds("nxqPlanesEstudioVigentes");
  ASSERT_TRUE(planes.Locate(QStringLiteral("idPlanesEstudioVigentes"), segundo));
  // Deleting the second plan must leave none of its rows in the three tables.
  planes.Delete();
  for (const char* tabla : {"AlumnosIngresantes", "CursantesCohorte", "GraduadosCohorte"})
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM %1 WHERE idPlanesEstudioVigentes = %2")
                         .arg(QLatin1String(tabla), segundo.toString())),
              0);
}

TEST_F(PlanesEstudio, CatedrasDeUnaActividad) {
  const QVariant actividad = agregarActividad("Anatomía");
  TnxMemQuery& catedras = ds("nxqCatedrasActCurriculares");
  // Both helpers come from the base fixture; the unique-chair check gets the chairs, the
  // activities data set and the new activity's key.
  revisarCatedrasNuevas(catedras);
  revisarCatedraUnica(catedras, ds("nxqActividadesCurriculares"), actividad);
}

TEST_F(PlanesEstudio, DuracionDeLaNomina) {
  agregarCarrera("Veterinaria");
  struct Caso {
    QVariant anios, meses;
    const char* texto;
  };
  // A null month count must read the same as zero: both give only the years.
  const Caso casos[] = {{5, 6, "5 años, 6 meses"}, {4, 0, "4 años"}, {4, QVariant(), "4 años"}};
  for (const Caso& c : casos)
    agregarPlan({{"DuracionCarrera", c.anios}, {"DuracionCarreraMeses", c.meses}});
  TnxMemQuery& nomina = ds("nxqNominaPlanesEstudio");
  nomina.Reabrir();
  QStringList textos;
  for (nomina.First(); !nomina.Eof(); nomina.Next())
    textos << nomina.FieldByName(QStringLiteral("cDuracionCarrera"))->AsString();
  // Sorted because the test does not rely on the list's row order.
  textos.sort();
  EXPECT_EQ(textos, (QStringList{"4 años", "4 años", "5 años, 6 meses"}));
}

TEST_F(PlanesEstudio, ProgramaDelVinculoAlEditar) {
  const QVariant carrera = agregarCarrera("Veterinaria");
  const QVariant plan = agregarPlan({{"AnioAprobacion", "2005"}});
  const QVariant actividad = agregarActividad("Anatomía");
  vincular(actividad, plan, {});
  TnxMemQuery& vinculo = ds("nxqActividadesPlanesEstudio");
  vinculo.Reabrir();
  // While only browsing, the calculated career key reads 0 and the plan-selection list is empty.
  EXPECT_EQ(leer(vinculo, "idCarrerasCalc").toInt(), 0);
  EXPECT_EQ(leer(vinculo, "PlanEstudio").toString(), QStringLiteral("2005 - Veterinaria"));
  TnxMemQuery& planes = ds("nxqSeleccionarPlanesEstudio");
  abrir(planes);
  EXPECT_TRUE(planes.IsEmpty());
  vinculo.Edit();
  // Entering edit mode fills the calculated career key from the linked plan, and reopening the
  // selection list then shows that career's single plan.
  EXPECT_EQ(leer(vinculo, "idCarrerasCalc"), carrera);
  planes.Reabrir();
  EXPECT_EQ(columna(planes, "AnioAprobacion"), QStringList{"2005"});
  // Cancel leaves the saved link unchanged.
  vinculo.Cancel();
}

TEST_F(PlanesEstudio, OrientacionesSumanCadaCargaAunqueFalteOtra) {
  agregarCarrera("Veterinaria");
  const QVariant plan = agregarPlan();
  const QVariant orientacion =
      agregar(ds("nxqPlanesEstudioOrientaciones"), {{"Orientacion", "Clínica"}});
  const QVariant a = agregarActividad("Anatomía");
  const QVariant b = agregarActividad("Bioquímica");
  const QVariant c = agregarActividad("Cirugía");
  vincular(a, plan, {{"idPlanesEstudioOrientaciones", orientacion}, {"CargaTeorica1", 10}});
  vincular(b, plan, {{"idPlanesEstudioOrientaciones", orientacion}, {"CargaTeorica1", 5}});
  vincular(c, plan,
           {{"idPlanesEstudioOrientaciones", orientacion},
            {"idTiposCaracterActividades", 4},
            {"CargaTeorica2", 4}});
  // Blanking CargaTeorica2 of the second activity in the database checks that its CargaTeorica1 of
  // 5 still counts: the obligatory sum is 10 + 5 = 15, while character 4 puts the third activity
  // alone among the electives with 4.
  base().Ejecutar(QStringLiteral("UPDATE ActividadesPlanesEstudio SET CargaTeorica2 = NULL "
                                 "WHERE idActividadesCurriculares = %1")
                      .arg(b.toInt()));
  // The plans module's own lists are read here, not their convocatoria namesakes.
  TnxMemQuery& obligatorias = pe->DataSet(QStringLiteral("nxqOrientacionesActObligatorias"));
  EXPECT_EQ(columna(obligatorias, "CargaTotalActividades"), QStringList{"15"});
  EXPECT_EQ(
      columna(pe->DataSet(QStringLiteral("nxqOrientacionesActOptativas")), "CargaTotalActividades"),
      QStringList{"4"});
  // The detail follows the main topic module's namesake list of the orientation's electives.
  abrir(ds("nxqOrientacionesActOptativas"));
  EXPECT_EQ(columna(ds("nxqOrientacionesActOptativasDetalle"), "ActividadCurricular"),
            QStringList{"Cirugía"});
  TnxMemQuery& vinculo = ds("nxqActividadesPlanesEstudio");
  // A link with an orientation names its plan as year, the orientation in brackets, and the
  // career.
  EXPECT_EQ(leer(vinculo, "PlanEstudio").toString(),
            QStringLiteral("%1 (Clínica) - Veterinaria")
                .arg(leer(ds("nxqPlanesEstudioVigentes"), "AnioAprobacion").toString()));
}

TEST_F(PlanesEstudio, CorrelativasYActividadesCompartidas) {
  agregarCarrera("Medicina");
  const QVariant medicina = agregarPlan();
  agregarCarrera("Veterinaria");
  const QVariant veterinaria = agregarPlan();
  const QVariant a = agregarActividad("Anatomía");
  const QVariant b = agregarActividad("Bioquímica");
  const QVariant c = agregarActividad("Cirugía");
  vincular(a, medicina, {});
  vincular(a, veterinaria, {});
  vincular(c, veterinaria, {});
  TnxMemQuery& con = ds("nxqActCurricularesConCorrelativas");
  // One activity with correlatives, then two correlatives added in reverse name order.
  agregar(con, {{"idActividadesCurriculares", c}});
  TnxMemQuery& correlativas = ds("nxqActCurricularesCorrelativas");
  agregar(correlativas, {{"idActividadesCurriculares", b}});
  agregar(correlativas, {{"idActividadesCurriculares", a}});
  con.Reabrir();
  // Names are joined by a comma and space in name order, not insertion order.
  EXPECT_EQ(leer(con, "ActividadesCurriculares").toString(),
            QStringLiteral("Anatomía, Bioquímica"));
  EXPECT_EQ(leer(con, "ActividadCurricular").toString(), QStringLiteral("Cirugía"));
  TnxMemQuery& compartidas = ds("nxqActividadesCurricularesCarrera");
  // Anatomía is the only activity linked to plans of two careers; Cirugía sits in one plan and
  // Bioquímica in none, so neither is listed.
  EXPECT_EQ(columna(compartidas, "ActividadCurricular"), QStringList{"Anatomía"});
  EXPECT_EQ(columna(compartidas, "Carreras"), QStringList{"Medicina, Veterinaria"});

  TnxMemQuery& ciclo = ds("nxqActividadesCurricularesCiclo");
  agregar(ciclo, {{"idActividadesCurriculares", a}});
  // Rows added through the cycle list are saved with TituloIntermedio false, and each of the two
  // lists shows only its own activity.
  agregar(ds("nxqActividadesCurricularesIntermedio"), {{"idActividadesCurriculares", b}});
  EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM ActividadesCurricularesCiclo WHERE "
                                  "TituloIntermedio = False AND idActividadesCurriculares = %1")
                       .arg(a.toInt())),
            1);
  EXPECT_EQ(columna(ds("nxqActividadesCurricularesIntermedio"), "ActividadCurricular"),
            QStringList{"Bioquímica"});
  EXPECT_EQ(columna(ciclo, "ActividadCurricular"), QStringList{"Anatomía"});
}

TEST_F(PlanesEstudio, AlumnosDeLaCatedraYDeCadaCarrera) {
  agregarCarrera("Veterinaria");
  const QVariant plan = agregarPlan();
  const QVariant actividad = agregarActividad("Anatomía");
  const QVariant vinculo = vincular(actividad, plan, {});
  TnxMemQuery& alumnos = ds("nxqAlumnosCatedras");
  abrir(alumnos);
  // The new link gives the chair one student row to edit.
  ASSERT_EQ(alumnos.RecordCount(), 1);
  alumnos.Edit();
  fijar(alumnos, {{"AlumnosInscriptosP11ra", 30},
                  {"AlumnosInscriptosP1Rec", 5},
                  {"AlumnosCursadaAprobadaP11ra", 20},
                  {"AlumnosExamenFinalP2", 12},
                  {"AprobadosP2", 9}});
  alumnos.Post();
  alumnos.Reabrir();
  // Failed count is final-exam students minus passed: 12 − 9 = 3.
  EXPECT_EQ(leer(alumnos, "DesaprobadosP2").toInt(), 3);

  TnxMemQuery& nomina = ds("nxqNominaAlumnosActivCurriculares");
  abrir(nomina);
  // The list adds the first-time and resit enrolments, 30 + 5 = 35, and takes 20 approved from the
  // passed coursework.
  EXPECT_EQ(leer(nomina, "InscriptosP1").toInt(), 35);
  EXPECT_EQ(leer(nomina, "AprobadosP1").toInt(), 20);
  EXPECT_EQ(leer(nomina, "Catedra").toString(), QStringLiteral("Catedra única"));

  // The programme's own row takes the place of the chair's.
  TnxMemQuery& porCarrera = ds("nxqAlumnosCatedrasCarreras");
  // The per-career row for the same link supplies the list's figures once it exists.
  agregar(porCarrera, {{"idActividadesPlanesEstudio", vinculo},
                       {"AlumnosInscriptosP11ra", 8},
                       {"AlumnosInscriptosP7Rec", 2},
                       {"AlumnosExamenFinalA", 10},
                       {"AprobadosA", 4}});
  porCarrera.Reabrir();
  // The P7 resit count shows up as 2 under cCursantes1999 and the P1 first-time count as 8 under
  // cCursantes2005; 10 − 4 gives 6 failed.
  EXPECT_EQ(leer(porCarrera, "cCursantes1999").toInt(), 2);
  EXPECT_EQ(leer(porCarrera, "cCursantes2005").toInt(), 8);
  EXPECT_EQ(leer(porCarrera, "DesaprobadosA").toInt(), 6);
  EXPECT_EQ(leer(porCarrera, "Carrera").toString(), QStringLiteral("Veterinaria"));
  nomina.Reabrir();
  // With the per-career row in place the list shows its 8 enrolled, the resit 2 not counted, and 0
  // approved since that row has no passed coursework.
  EXPECT_EQ(leer(nomina, "InscriptosP1").toInt(), 8);
  EXPECT_EQ(leer(nomina, "AprobadosP1").toInt(), 0);
}

TEST_F(PlanesEstudio, DocentesDeLaCatedraPorSuCargoMenor) {
  agregarActividad("Anatomía");
  TnxMemQuery& catedras = ds("nxqCatedrasActCurriculares");
  // The activity's first chair is the one current after agregarActividad.
  const int catedra = leer(catedras, "idCatedrasActCurriculares").toInt();
  // Teacher 1 holds a professor post (2) and an auxiliary one (5); teacher 2 only auxiliary
  // ones (6, 4); teacher 3 a professor post not linked to the chair and an auxiliary one.
  base().Ejecutar(QStringLiteral(
      "INSERT INTO Docentes (idDocentes, Apellido, Nombre) VALUES (1, 'Pérez', 'Ana'), "
      "(2, 'Gómez', 'Luis'), (3, 'Díaz', 'Eva')"));
  base().Ejecutar(QStringLiteral(
      "INSERT INTO CargosCarrerasPresentadas (idCargosCarrerasPresentadas, idDocentes, "
      "idTiposCargoDocente, DedicacionSemanalDocencia) VALUES (1, 1, 5, 10), (2, 1, 2, 20), "
      "(3, 2, 6, 5), (4, 2, 4, 15), (5, 3, 1, 40), (6, 3, 5, 8)"));
  // Post 5, teacher 3's professor post, is the only one not linked to the chair.
  base().Ejecutar(QStringLiteral("INSERT INTO DocentesACurriculares (idCatedrasActCurriculares, "
                                 "idCargosCarrerasPresentadas) SELECT %1, c FROM "
                                 "unnest(ARRAY[1, 2, 3, 4, 6]) AS c")
                      .arg(catedra));
  // Pérez is listed once, among professors only, under the lower type 2 of her linked posts; the
  // surname comes in upper case.
  EXPECT_EQ(columna(ds("nxqProfesoresActivCurriculares"), "ApellidoNombre"),
            QStringList{"PÉREZ Ana"});
  EXPECT_EQ(leer(ds("nxqProfesoresActivCurriculares"), "idTiposCargoDocente").toInt(), 2);
  TnxMemQuery& auxiliares = ds("nxqAuxGraduadosActivCurriculares");
  // Gómez appears under type 4, the lower of 6 and 4, ahead of Díaz under 5.
  EXPECT_EQ(columna(auxiliares, "ApellidoNombre"), (QStringList{"GÓMEZ Luis", "DÍAZ Eva"}));
  auxiliares.First();
  EXPECT_EQ(leer(auxiliares, "idTiposCargoDocente").toInt(), 4);
  catedras.Reabrir();
  // Reopened chairs count one professor and two auxiliaries, matching the lists.
  EXPECT_EQ(leer(catedras, "TotalProfesores").toInt(), 1);
  EXPECT_EQ(leer(catedras, "TotalAuxiliares").toInt(), 2);
}

TEST_F(PlanesEstudio, ListaDeDuracionesDeDictado) {
  TnxMemQuery& duraciones = ds("nxqDuracionesDictado");
  abrir(duraciones);
  // The list must show every row of sis_32.DuracionesDictado.
  EXPECT_EQ(duraciones.RecordCount(),
            contar(QStringLiteral("SELECT count(*) FROM sis_32.DuracionesDictado")));
}

}  // namespace
