// The main topic module's study-plan data sets on a new presentation opened through the module
// list: the plan with its totals and duration check, its load lists and summaries, the activities
// with their chairs, competency coverage, orientations and correlatives, with the study-plans and
// students modules following its plan.
#include <gtest/gtest.h>

#include <QLocale>

#include "core/qvLog.h"
#include "datamodel/FdmPlanesEstudio.h"
#include "platform/db/DBErrors.h"
#include "session/qmtMemTable.h"
#include "session/qvRevisionSQL.h"
#include "tests/datamodel/ConsultasCorrelacionadas.h"
#include "tests/datamodel/FilasComparadas.h"
#include "tests/datamodel/PresentacionPrueba.h"

namespace {

using prueba::Valores;
using prueba::diferenciasCon;
using prueba::filasCon;
using qv::qvFamilias;
using qv::qvNumeros;

// Fixture on a new presentation holding the main topic module and the study-plans module; helpers
// add plans, activities and links through data sets and count rows by SQL.
class Convocatoria : public prueba::Presentacion {
 protected:
  Convocatoria() : Presentacion("USR_32_CP") {}
  void SetUp() override {
    Presentacion::SetUp();
    conv = dynamic_cast<TqvModuloDatos*>(lista.ModuloConvocatoria());
    pe = dynamic_cast<TqvModuloDatos*>(lista.ModuloPlanesEstudio());
    ASSERT_NE(conv, nullptr);
    ASSERT_NE(pe, nullptr);
  }
  TnxMemQuery& ds(const char* nombre) { return conv->DataSet(QLatin1String(nombre)); }
  TnxMemQuery& dsPE(const char* nombre) { return pe->DataSet(QLatin1String(nombre)); }
  QVariant agregarPlan(Valores valores = {}) {
    // Posts a plan through the main module's plan list; the returned value is the new plan's key.
    return agregar(ds("nxqPlanesEstudioVigentes"), valores);
  }
  QVariant agregarActividad(const char* nombre, Valores valores = {}) {
    // The activity is posted with its name first and then edited with the other values, when any
    // are given.
    const QVariant id =
        agregar(ds("nxqActividadesCurriculares"), {{"ActividadCurricular", nombre}});
    if (valores.size()) editar(ds("nxqActividadesCurriculares"), valores);
    return id;
  }
  // The activity's link to a plan, through the study-plans module's links of the activity.
  QVariant vincular(const QVariant& actividad, const QVariant& plan, Valores valores) {
    // The activity list is put on the activity before the link is appended; a failed Locate is
    // recorded but the link is still written.
    EXPECT_TRUE(ds("nxqActividadesCurriculares")
                    .Locate(QStringLiteral("idActividadesCurriculares"), actividad));
    TnxMemQuery& vinculo = dsPE("nxqActividadesPlanesEstudio");
    abrir(vinculo);
    vinculo.Append();
    // The plan key is set before the caller's values, so a value naming idPlanesEstudioVigentes
    // would replace it.
    fijar(vinculo, {{"idPlanesEstudioVigentes", plan}});
    fijar(vinculo, valores);
    vinculo.Post();
    // The link list stays on the posted row, which the totals test edits next.
    return leer(vinculo, "idActividadesPlanesEstudio");
  }
  // The plan data set re-read and positioned on the plan.
  TnxMemQuery& plan(const QVariant& id) {
    TnxMemQuery& planes = ds("nxqPlanesEstudioVigentes");
    // Reopened so computed fields reflect rows written since the last read.
    planes.Reabrir();
    EXPECT_TRUE(planes.Locate(QStringLiteral("idPlanesEstudioVigentes"), id));
    return planes;
  }
  // "name=value" of each row of a list, sorted.
  static QStringList filas(TnxMemQuery& d, const QString& campo) {
    QStringList valores;
    d.Reabrir();
    // Read from First to Eof and sorted, so the result does not depend on the list's order; an
    // empty value gives "name=".
    for (d.First(); !d.Eof(); d.Next())
      valores << d.FieldByName(QStringLiteral("ActividadCurricular"))->AsString() + '=' +
                     d.FieldByName(campo)->AsString();
    valores.sort();
    return valores;
  }
  int filasDe(const char* tabla, const char* campo, const QVariant& clave) {
    // The key goes into the statement as its text.
    return contar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = %3")
                      .arg(QLatin1String(tabla), QLatin1String(campo), clave.toString()));
  }
  static QString decimal(const char* entero, const char* decimales) {
    // Uses the current locale's decimal point, so "33" and "33" give "33,33" in a locale whose
    // point is a comma and the percentages match its formatting.
    return QLatin1String(entero) + QLocale().decimalPoint() + QLatin1String(decimales);
  }

  TqvModuloDatos* conv = nullptr;
  TqvModuloDatos* pe = nullptr;
};

TEST_F(Convocatoria, SentenciasDeLosDataSetsSePreparan) {
  // Each statement of the module's data sets is checked against the database; the joined problem
  // texts must be empty.
  EXPECT_EQ(qvRevisarModulo(base(), *conv).join(QLatin1Char('\n')), QString());
}

// ---- the plan

TEST_F(Convocatoria, TotalesDelPlanYPorcentajesDePractica) {
  agregarCarrera("Medicina");
  // Plan a has a minimum load of 100; plan b stays without links until the end.
  const QVariant a = agregarPlan({{"CargaHorariaMinima", 100}});
  const QVariant b = agregarPlan();
  const QVariant anatomia = agregarActividad("Anatomía");
  const QVariant apicultura = agregarActividad("Apicultura");
  const QVariant bioetica = agregarActividad("Bioética");
  vincular(anatomia, a,
           {{"CargaTeoricaOtrosContenidos", 7},
            {"CargaPractica1", 1},
            {"CargaPractica3", 4},
            {"CargaPractica4", 6}});
  // The link list is still on Anatomía's link to plan a, so its sixteen theory columns are set to
  // 10 here.
  TnxMemQuery& vinculo = dsPE("nxqActividadesPlanesEstudio");
  vinculo.Edit();
  for (int n = 1; n <= 16; ++n)
    vinculo.FieldByName(QStringLiteral("CargaTeorica%1").arg(n))->SetAsInteger(10);
  vinculo.Post();
  // Apicultura's character 3 puts its loads in the optional totals.
  vincular(apicultura, a,
           {{"idTiposCaracterActividades", 3},
            {"CargaTeorica5", 3},
            {"CargaTeorica13", 4},
            {"CargaTeorica15", 2},
            {"CargaPractica7", 9},
            {"CargaHorariaTotal", 12}});

  // A plan without links: every total 0 and every percentage "0".
  TnxMemQuery& planes = plan(b);
  for (const char* campo : {"cCargaTotalTeoricaArea1Obl", "cCargaAreasTeoricasObl",
                            "TotalObligatoria", "CargaTotalPE", "TotalOptativaP"})
    EXPECT_EQ(leer(planes, campo).toInt(), 0) << campo;
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(leer(planes, QStringLiteral("cPorcentajePractica%1Obl").arg(n)).toString(), "0");

  plan(a);
  // The sixteen theory columns of 10 give SubTotalObligatoria 160 and, with 7 of other contents,
  // TotalObligatoria 167; area 3 has a subtotal of two columns and a total of three, 20 and 30
  // here and 4 and 6 from Apicultura's columns 13 and 15; practice n over theory n gives 1/10,
  // 0/10, 4/10 and 6/10.
  const std::pair<const char*, QVariant> esperados[] = {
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
      {"TotalObligatoriaP", 11},
      {"cCargaTotalTeoricaArea1Opt", 3},
      {"cCargaTotalTeoricaArea2Opt", 0},
      {"cCargaSubTotalTeoricaArea3Opt", 4},
      {"cCargaTotalTeoricaArea3Opt", 6},
      {"TotalOptativaP", 9},
      {"CargaTeoricaOtrosContenidos", 7},
      {"cCargaHorariaMinima", 12},
      {"cPorcentajePractica1Obl", decimal("10", "00")},
      {"cPorcentajePractica2Obl", decimal("0", "00")},
      {"cPorcentajePractica3Obl", decimal("40", "00")},
      {"cPorcentajePractica4Obl", decimal("60", "00")},
  };
  for (const auto& [campo, esperado] : esperados)
    EXPECT_EQ(leer(planes, campo).toString(), esperado.toString()) << campo;

  // Bioética on plan b: 1/3 gives 33.33, 2/3 rounds to 66.67, practice 3 without theory 3 gives a
  // plain "0", and 20/1 gives 2000.00, with no cap at 100.
  vincular(bioetica, b,
           {{"CargaTeorica1", 3},
            {"CargaPractica1", 1},
            {"CargaTeorica2", 3},
            {"CargaPractica2", 2},
            {"CargaPractica3", 5},
            {"CargaTeorica4", 1},
            {"CargaPractica4", 20}});
  plan(b);
  const std::pair<const char*, QString> porcentajes[] = {
      {"cPorcentajePractica1Obl", decimal("33", "33")},
      {"cPorcentajePractica2Obl", decimal("66", "67")},
      {"cPorcentajePractica3Obl", "0"},
      {"cPorcentajePractica4Obl", decimal("2000", "00")},
  };
  for (const auto& [campo, esperado] : porcentajes)
    EXPECT_EQ(leer(planes, campo).toString(), esperado) << campo;
}

// The plan's sums and the coverage lists go to the server as grouped texts. On a plan with links
// of every character (one without a character), loads and coverage values left empty (one load
// column empty everywhere), a plan with optional links alone and a plan without links, they give
// the rows of the texts first written, with one correlated subselect per sum and one union branch
// per competency, value by value. The activities are entered out of the order of their names, so
// that a list in the order of entry differs.
TEST_F(Convocatoria, TextosAgrupadosDanLasFilasDeLosCorrelacionados) {
  agregarCarrera("Medicina");
  // Three plans: one with links of every character, one with optional links only, one with none.
  const QVariant completo = agregarPlan(), optativo = agregarPlan(), vacio = agregarPlan();
  QVariantList actividades;
  for (const char* nombre : {"Dermatología", "Ética", "Anatomía", "Cirugía", "Bioquímica"})
    actividades << agregarActividad(nombre);
  // The five activities get characters 1, 2, 3, 4, 1 in entry order.
  for (int i = 0; i < actividades.size(); ++i)
    vincular(actividades[i], completo, {{"idTiposCaracterActividades", 1 + i % 4}});
  // A second link of Ética to the full plan; its character is set to NULL below.
  const QVariant sinCaracter = vincular(actividades[1], completo, {});
  vincular(actividades[2], optativo, {{"idTiposCaracterActividades", 3}});
  vincular(actividades[3], optativo, {{"idTiposCaracterActividades", 4}});
  QStringList cargas, coberturas;
  int n = 0;
  // Each load column gets (link key * 7 + n) % 11, a remainder of 0 becoming NULL, with n counting
  // the columns; CargaTeorica2 is NULL on every row and does not advance n.
  for (const QString& columna :
       qvFamilias({QStringLiteral("CargaTeorica%1"), QStringLiteral("CargaPractica%1")},
                  qvNumeros(1, 30)) +
           QStringList{QStringLiteral("CargaTeoricaOtrosContenidos"),
                       QStringLiteral("CargaPracticaOtrosContenidos"),
                       QStringLiteral("CargaHorariaTotal")})
    cargas << columna + (columna == QLatin1String("CargaTeorica2")
                             ? QStringLiteral(" = NULL")
                             : QStringLiteral(" = NULLIF((idActividadesPlanesEstudio * 7 + %1) "
                                              "% 11, 0)")
                                   .arg(++n));
  base().Ejecutar(QStringLiteral("UPDATE ActividadesPlanesEstudio SET %1")
                      .arg(cargas.join(QStringLiteral(", "))));
  base().Ejecutar(QStringLiteral("UPDATE ActividadesPlanesEstudio SET idTiposCaracterActividades "
                                 "= NULL WHERE idActividadesPlanesEstudio = %1")
                      .arg(sinCaracter.toInt()));
  // Each of the 62 depth columns gets 1000 when activity key * column is a multiple of 3,
  // otherwise 1 to 3 from (key + column) % 3.
  for (const QString& c : qvNumeros(1, 62))
    coberturas << QStringLiteral(
                      "idTiposGradoProfundidad%1 = CASE (idActividadesCurriculares * %1) % 3 "
                      "WHEN 0 THEN 1000 ELSE 1 + (idActividadesCurriculares + %1) % 3 END")
                      .arg(c);
  base().Ejecutar(QStringLiteral("UPDATE ActividadesCurriculares SET %1")
                      .arg(coberturas.join(QStringLiteral(", "))));

  TnxMemQuery& planes = ds("nxqPlanesEstudioVigentes");
  // The plan list is compared with the correlated form row by row; one row per plan, three in all.
  const auto filasPlanes = filasCon(planes, prueba::sqlPlanCorrelacionado());
  ASSERT_EQ(filasPlanes.size(), 3u);
  EXPECT_EQ(diferenciasCon(planes, prueba::sqlPlanCorrelacionado()), QStringList());
  for (const QVariant& id : {completo, optativo, vacio}) {
    plan(id);
    // Each coverage list is compared on each plan, the optional-only and the empty plan included.
    for (const TqvCobertura& c : qvCoberturasConvocatoria())
      EXPECT_EQ(diferenciasCon(ds(c.nombre), prueba::sqlCoberturaCorrelacionada(c)), QStringList())
          << c.nombre << " plan " << id.toInt();
  }
}

TEST_F(Convocatoria, ValoresInicialesYDuracionesComoTexto) {
  agregarCarrera("Medicina");
  TnxMemQuery& planes = ds("nxqPlanesEstudioVigentes");
  abrir(planes);
  planes.Append();
  // A new plan defaults to 5 years and "Cursos".
  EXPECT_EQ(leer(planes, "DuracionCarrera").toInt(), 5);
  EXPECT_EQ(leer(planes, "OrganizacionContenidos").toString(), QStringLiteral("Cursos"));
  planes.Cancel();

  // Months alone keep the default 5 years, giving "5 años, 6 meses"; years alone, 4, give "4 años"
  // without months.
  const QVariant cinco = agregarPlan({{"DuracionCarreraMeses", 6}});
  const QVariant cuatro = agregarPlan({{"DuracionCarrera", 4}});
  EXPECT_EQ(leer(plan(cinco), "cDuracionCarrera").toString(), QStringLiteral("5 años, 6 meses"));
  EXPECT_EQ(leer(plan(cuatro), "cDuracionCarrera").toString(), QStringLiteral("4 años"));

  TnxMemQuery& actividades = ds("nxqActividadesCurriculares");
  abrir(actividades);
  actividades.Append();
  // Each of the 62 depth columns of a new activity starts at 1000.
  for (int n = 1; n <= 62; ++n)
    EXPECT_EQ(leer(actividades, QStringLiteral("idTiposGradoProfundidad%1").arg(n)).toInt(), 1000)
        << n;
  actividades.Cancel();
}

TEST_F(Convocatoria, DuracionFueraDeRangoSeRechaza) {
  agregarCarrera("Medicina");
  revisarDuracionPlan(ds("nxqPlanesEstudioVigentes"), 10,
                      "La duración de la carrera debe estar comprendida entre 1 (uno) y 10 (diez) "
                      "años.");
}

TEST_F(Convocatoria, PlanNuevoTraeSusFilasDeAlumnosConSuClave) {
  agregarCarrera("Medicina");
  const QVariant primero = agregarPlan({{"AnioAprobacion", "2001"}});
  // The students' lists follow another plan data set, positioned on the first plan.
  TnxMemQuery& otro = dsPE("nxqNominaPlanesEstudio");
  abrir(otro);
  // The study-plans module's plan list is opened on the first plan before the students' lists are
  // made to follow it.
  ASSERT_TRUE(otro.Locate(QStringLiteral("idPlanesEstudioVigentes"), primero));
  const char* const conjuntos[] = {"nxqAlumnosIngresantes", "nxqCursantesCohorte",
                                   "nxqGraduadosCohorte"};
  for (const char* nombre : conjuntos)
    conv->DataSetDe(QStringLiteral("dmAlumnosGraduados"), QLatin1String(nombre))
        .SetMasterSource(&pe->Fuente(QStringLiteral("ndsNominaPlanesEstudio")));
  // Posting the second plan gives it one row in each students' table, and the first plan keeps its
  // own one.
  const QVariant segundo = agregarPlan({{"AnioAprobacion", "2010"}});
  for (const char* tabla : {"AlumnosIngresantes", "CursantesCohorte", "GraduadosCohorte"})
    for (const QVariant& p : {primero, segundo})
      EXPECT_EQ(filasDe(tabla, "idPlanesEstudioVigentes", p), 1) << tabla << " " << p.toInt();
  // The rows came without opening the students' lists, which stay closed.
  for (const char* nombre : conjuntos)
    EXPECT_FALSE(
        conv->DataSetDe(QStringLiteral("dmAlumnosGraduados"), QLatin1String(nombre)).Active());

  // Deleting a plan leaves none of its rows.
  const QVariant actividad = agregarActividad("Anatomía");
  // The second plan gets a link, and an orientation and a correlatives row are added, so the
  // delete must clear rows of six tables.
  vincular(actividad, segundo, {});
  agregar(dsPE("nxqPlanesEstudioOrientaciones"), {{"Orientacion", "Clínica"}});
  TnxMemQuery& planes = plan(segundo);
  agregar(ds("nxqActCurricularesConCorrelativas"), {{"idActividadesCurriculares", actividad}});
  // Deleted through the plan list; the SQL counts then find no row with that plan key.
  planes.Delete();
  for (const char* tabla :
       {"AlumnosIngresantes", "CursantesCohorte", "GraduadosCohorte", "ActividadesPlanesEstudio",
        "PlanesEstudioOrientaciones", "ActCurricularesConCorrelativas"})
    EXPECT_EQ(filasDe(tabla, "idPlanesEstudioVigentes", segundo), 0) << tabla;
}

// ---- load lists and summaries

TEST_F(Convocatoria, ListasYResumenesDeCargas) {
  agregarCarrera("Medicina");
  const QVariant p = agregarPlan();
  const QVariant anatomia = agregarActividad("Anatomía");
  const QVariant bioquimica = agregarActividad("Bioquímica");
  const QVariant zoologia = agregarActividad("Zoología");
  // Anatomía's practice loads 1 to 5 add to 3+1+1+1+1 = 7; its theory columns 1, 5 and 30 fill the
  // single-column lists.
  vincular(anatomia, p,
           {{"CargaTeorica1", 10},
            {"CargaTeorica5", 4},
            {"CargaTeorica30", 2},
            {"CargaPractica1", 3},
            {"CargaPractica2", 1},
            {"CargaPractica3", 1},
            {"CargaPractica4", 1},
            {"CargaPractica5", 1},
            {"CargaTeoricaOtrosContenidos", 6}});
  vincular(bioquimica, p, {{"CargaTeorica1", 5}, {"CargaPractica9", 8}, {"CargaPractica1", 2}});
  // Bioquímica's practice 3 is set NULL by SQL, so its obligatory practice total reads empty
  // ("Bioquímica=") though it has loads 2 and 8.
  base().Ejecutar(QStringLiteral("UPDATE ActividadesPlanesEstudio SET CargaPractica3 = NULL "
                                 "WHERE idActividadesCurriculares = %1")
                      .arg(bioquimica.toInt()));
  // Zoología, character 3, shows only in the optional lists; its theory 1 load of 7 is absent from
  // nxqCargaTeorica1.
  vincular(zoologia, p,
           {{"idTiposCaracterActividades", 3},
            {"CargaTeorica1", 7},
            {"CargaHorariaTotal", 12},
            {"CargaHorariaPracticaTotal", 5}});
  struct Caso {
    const char* conjunto;
    const char* campo;
    QStringList filas;
  };
  // Some lists name their load column CargaTeorica or CargaPractica, others keep the numbered
  // name; nxqCargaTeorica2 is empty as no link has a theory 2 load.
  const Caso casos[] = {
      {"nxqCargaTeorica1", "CargaTeorica", {"Anatomía=10", "Bioquímica=5"}},
      {"nxqCargaTeorica5", "CargaTeorica5", {"Anatomía=4"}},
      {"nxqCargaTeorica30", "CargaTeorica", {"Anatomía=2"}},
      {"nxqCargaTeorica2", "CargaTeorica", {}},
      {"nxqCargaPractica9", "CargaPractica9", {"Bioquímica=8"}},
      {"nxqCargaPractica1", "CargaPractica", {"Anatomía=3", "Bioquímica=2"}},
      {"nxqCargaTeoricaOtrosContenidos", "CargaTeoricaOtrosContenidos", {"Anatomía=6"}},
      {"nxqCargaPracticaOtrosContenidos", "CargaPracticaOtrosContenidos", {}},
      {"nxqCargasPracticasObligatorias", "TotalCargaPracticaObl", {"Anatomía=7", "Bioquímica="}},
      {"nxqCargasTeoricasOptativas", "CargaHorariaTotal", {"Zoología=12"}},
      {"nxqCargasPracticasOptativas", "CargaHorariaPracticaTotal", {"Zoología=5"}},
  };
  plan(p);
  for (const Caso& c : casos)
    EXPECT_EQ(filas(ds(c.conjunto), QLatin1String(c.campo)), c.filas) << c.conjunto;
}

// ---- activities and chairs

TEST_F(Convocatoria, CatedrasDeUnaActividad) {
  const QVariant actividad = agregarActividad("Anatomía");
  TnxMemQuery& catedras = ds("nxqCatedrasActCurriculares");
  // Two chair keys come back, used below as the first and the second chair.
  const auto [primera, segunda] = revisarCatedrasNuevas(catedras);

  // Teachers of the second chair: a professor, an auxiliary and one with both posts, who counts
  // among the professors only.
  base().EjecutarTexto(
      QStringLiteral(
          "INSERT INTO Docentes (idDocentes, Apellido, Nombre) VALUES (1, 'Paz', 'Ana'), "
          "(2, 'Ruiz', 'Juan'), (3, 'Sosa', 'Eva');"
          "INSERT INTO CargosCarrerasPresentadas (idCargosCarrerasPresentadas, idDocentes, "
          "idTiposCargoDocente) VALUES (1, 1, 1), (2, 2, 5), (3, 3, 2), (4, 3, 6);"
          "INSERT INTO DocentesACurriculares (idCatedrasActCurriculares, "
          "idCargosCarrerasPresentadas) "
          "SELECT %1, c FROM generate_series(1, 4) c")
          .arg(segunda.toInt()));
  ASSERT_TRUE(catedras.Locate(QStringLiteral("idCatedrasActCurriculares"), segunda));
  // idDocentes 2 makes Ruiz the responsible teacher; the auxiliary dedications add to 1+2+3+4+5 =
  // 15 and the other posts to 1+1+1+1+2 = 6.
  editar(catedras, {{"idDocentes", 2},
                    {"AuxNoGraduadosD9", 1},
                    {"AuxNoGraduadosD10", 2},
                    {"AuxNoGraduadosD20", 3},
                    {"AuxNoGraduadosD30", 4},
                    {"AuxNoGraduadosD40", 5},
                    {"OtrosRegularRent", 1},
                    {"OtrosRegularAdHon", 1},
                    {"OtrosInterino", 1},
                    {"OtrosInterinoAdHon", 1},
                    {"OtrosContratado", 2},
                    {"idInstitucionesUniversitarias", 1000},
                    {"OtraInstitucionUniversitaria", "Instituto Propio"}});
  catedras.Reabrir();
  ASSERT_TRUE(catedras.Locate(QStringLiteral("idCatedrasActCurriculares"), segunda));
  // Paz and Sosa make two professors and Ruiz one auxiliary; the responsible teacher shows the
  // surname in capitals, then the name.
  const std::pair<const char*, QVariant> esperados[] = {
      {"TotalProfesores", 2},
      {"TotalAuxiliares", 1},
      {"DocenteResponsable", "RUIZ Juan"},
      {"TotalAuxNoGraduadosDed", 15},
      {"TotalOtrosDes", 6},
      {"InstitucionUniversitaria", "Instituto Propio"},
  };
  for (const auto& [campo, esperado] : esperados)
    EXPECT_EQ(leer(catedras, campo).toString(), esperado.toString()) << campo;
  ASSERT_TRUE(catedras.Locate(QStringLiteral("idCatedrasActCurriculares"), primera));
  // The first chair has no responsible teacher, so its text is empty.
  EXPECT_EQ(leer(catedras, "DocenteResponsable").toString(), QString());

  revisarCatedraUnica(catedras, ds("nxqActividadesCurriculares"), actividad);
}

TEST_F(Convocatoria, FilasDeSeguimientoTomanLaClaveDelRegistroGuardado) {
  const QVariant anatomia = agregarActividad("Anatomía");
  // The chairs follow another activity data set, positioned on the first activity; the chairs'
  // students another chair data set, positioned on its chair.
  TnxMemQuery& otras = dsPE("nxqActividadesCurriculares");
  abrir(otras);
  ASSERT_TRUE(otras.Locate(QStringLiteral("idActividadesCurriculares"), anatomia));
  TnxMemQuery& catedras = ds("nxqCatedrasActCurriculares");
  // Both chair lists follow the study-plans module's activity source, which sits on Anatomía.
  catedras.SetMasterSource(&pe->Fuente(QStringLiteral("ndsActividadesCurriculares")));
  TnxMemQuery& otrasCatedras = dsPE("nxqCatedrasActCurriculares");
  otrasCatedras.SetMasterSource(&pe->Fuente(QStringLiteral("ndsActividadesCurriculares")));
  abrir(otrasCatedras);
  dsPE("nxqAlumnosCatedras")
      .SetMasterSource(&pe->Fuente(QStringLiteral("ndsCatedrasActCurriculares")));

  // Posting Bioquímica writes one chair for it while Anatomía keeps exactly one, so the new row
  // takes the saved record's key, not the master's.
  const QVariant bioquimica = agregarActividad("Bioquímica");
  EXPECT_EQ(filasDe("CatedrasActCurriculares", "idActividadesCurriculares", bioquimica), 1);
  EXPECT_EQ(filasDe("CatedrasActCurriculares", "idActividadesCurriculares", anatomia), 1);
  // A chair added by hand gets one student row with its new key; the three chairs give three
  // student rows in all.
  const QVariant nueva = agregar(catedras, {{"idActividadesCurriculares", anatomia}});
  EXPECT_EQ(filasDe("AlumnosCatedras", "idCatedrasActCurriculares", nueva), 1);
  EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM AlumnosCatedras")), 3);
}

// ---- coverage, orientations, correlatives

TEST_F(Convocatoria, CoberturaDeCompetencias) {
  agregarCarrera("Medicina");
  const QVariant vacio = agregarPlan();
  const QVariant p = agregarPlan();
  // Depth values: Anatomía 1 on competency 1 and 2 on 34, Bioquímica 1 on 34, Zoología 3 on 34 and
  // 40.
  const QVariant anatomia = agregarActividad(
      "Anatomía", {{"idTiposGradoProfundidad1", 1}, {"idTiposGradoProfundidad34", 2}});
  const QVariant bioquimica = agregarActividad("Bioquímica", {{"idTiposGradoProfundidad34", 1}});
  const QVariant zoologia = agregarActividad(
      "Zoología", {{"idTiposGradoProfundidad34", 3}, {"idTiposGradoProfundidad40", 3}});
  // Anatomía's link has no character and is listed with Bioquímica's character 2; Zoología's
  // character 3 puts it in the elective lists.
  vincular(anatomia, p, {});
  vincular(bioquimica, p, {{"idTiposCaracterActividades", 2}});
  vincular(zoologia, p, {{"idTiposCaracterActividades", 3}});

  // A row per competency of each list's range, with the activities that cover it.
  const auto textos = [&](const char* nombre, int desde, int hasta) {
    QStringList esperados;
    TnxMemQuery& d = ds(nombre);
    d.Reabrir();
    int n = desde;
    // n advances with each row, so every row must carry the next competency id of the range.
    for (d.First(); !d.Eof(); d.Next(), ++n) {
      EXPECT_EQ(leer(d, "idCompetencias").toInt(), n) << nombre;
      EXPECT_FALSE(leer(d, "Competencia").toString().isEmpty()) << nombre;
      if (!leer(d, "ActividadCurricular").toString().isEmpty())
        esperados << QStringLiteral("%1:%2").arg(n).arg(leer(d, "ActividadCurricular").toString());
    }
    // A list with rows must hold one per competency from desde to hasta; an empty one leaves n at
    // desde.
    EXPECT_EQ(n, d.IsEmpty() ? desde : hasta + 1) << nombre;
    return esperados;
  };
  struct Caso {
    const char* nombre;
    int desde, hasta;
    QStringList vacio, plan;  // the covered competencies without links and with them
    bool filasSinVinculos;
  };
  // Non-elective lists give rows even on the plan without links, electives none; competency 34
  // joins Anatomía and Bioquímica by name, and Zoología's 34 and 40 show only in the electives.
  const Caso casos[] = {
      {"nxqPracticasClinicas", 1, 33, {}, {"1:Anatomía"}, true},
      {"nxqPensamientoCientifico", 34, 39, {}, {"34:Anatomía, Bioquímica"}, true},
      {"nxqProfesionalismo", 40, 55, {}, {}, true},
      {"nxqSaludPoblacional", 56, 62, {}, {}, true},
      {"nxqPracticasClinicasElectiva", 1, 33, {}, {}, false},
      {"nxqPensamientoCientificoElectiva", 34, 39, {}, {"34:Zoología"}, false},
      {"nxqProfesionalismoElectiva", 40, 55, {}, {"40:Zoología"}, false},
      {"nxqSaludPoblacionalElectiva", 56, 62, {}, {}, false},
  };
  plan(vacio);
  for (const Caso& c : casos) {
    EXPECT_EQ(textos(c.nombre, c.desde, c.hasta), c.vacio) << c.nombre;
    EXPECT_EQ(ds(c.nombre).IsEmpty(), !c.filasSinVinculos) << c.nombre;
  }
  plan(p);
  for (const Caso& c : casos) {
    EXPECT_EQ(textos(c.nombre, c.desde, c.hasta), c.plan) << c.nombre;
    EXPECT_FALSE(ds(c.nombre).IsEmpty()) << c.nombre;
  }
  TnxMemQuery& grados = ds("nxqTiposGradoProfundidad");
  abrir(grados);
  EXPECT_FALSE(grados.IsEmpty());
}

TEST_F(Convocatoria, OrientacionesYCorrelativas) {
  agregarCarrera("Medicina");
  const QVariant p = agregarPlan();
  const QVariant clinica =
      agregar(dsPE("nxqPlanesEstudioOrientaciones"), {{"Orientacion", "Clínica"}});
  const QVariant rural = agregar(dsPE("nxqPlanesEstudioOrientaciones"), {{"Orientacion", "Rural"}});
  // An orientation with no activity, shown by neither list.
  agregar(dsPE("nxqPlanesEstudioOrientaciones"), {{"Orientacion", "Vacía"}});
  const QVariant cirugia = agregarActividad("Cirugía");
  const QVariant pediatria = agregarActividad("Pediatría");
  const QVariant zoonosis = agregarActividad("Zoonosis");
  const QVariant anatomia = agregarActividad("Anatomía");
  // Cirugía and Pediatría, character 2, share Clínica; Zoonosis, character 4, is Rural; Anatomía
  // has no orientation.
  vincular(cirugia, p,
           {{"idTiposCaracterActividades", 2},
            {"idPlanesEstudioOrientaciones", clinica},
            {"CargaTeorica1", 5},
            {"CargaPractica1", 3}});
  vincular(pediatria, p,
           {{"idTiposCaracterActividades", 2},
            {"idPlanesEstudioOrientaciones", clinica},
            {"CargaTeorica1", 2},
            {"CargaTeorica2", 3},
            {"CargaPractica2", 4}});
  vincular(zoonosis, p,
           {{"idTiposCaracterActividades", 4},
            {"idPlanesEstudioOrientaciones", rural},
            {"CargaHorariaTotal", 8},
            {"CargaHorariaPracticaTotal", 2}});
  vincular(anatomia, p, {});
  // Cirugía's theory 2 and practice 2 become NULL after posting.
  base().Ejecutar(QStringLiteral("UPDATE ActividadesPlanesEstudio SET CargaTeorica2 = NULL, "
                                 "CargaPractica2 = NULL WHERE idActividadesCurriculares = %1")
                      .arg(cirugia.toInt()));
  plan(p);
  const auto orientaciones = [&](const char* nombre) {
    QStringList filas;
    TnxMemQuery& d = ds(nombre);
    d.Reabrir();
    for (d.First(); !d.Eof(); d.Next())
      filas << QStringLiteral("%1: %2 (%3/%4)")
                   .arg(leer(d, "Orientacion").toString(),
                        leer(d, "ActividadesCurriculares").toString(),
                        leer(d, "CargaTotalTeorica").toString(),
                        leer(d, "CargaTotalPractica").toString());
    return filas;
  };
  // Clínica totals 5+2+3 = 10 theory and 3+4 = 7 practice, Cirugía's NULL columns adding nothing;
  // Rural's 8/2 are Zoonosis's total and practice total.
  EXPECT_EQ(orientaciones("nxqOrientacionesActObligatorias"),
            QStringList{"Clínica: Cirugía, Pediatría (10/7)"});
  EXPECT_EQ(orientaciones("nxqOrientacionesActOptativas"), QStringList{"Rural: Zoonosis (8/2)"});
  // The study-plans module's detail of the optional orientations follows this module's list.
  EXPECT_EQ(columna(dsPE("nxqOrientacionesActOptativasDetalle"), "ActividadCurricular"),
            QStringList{"Zoonosis"});

  TnxMemQuery& con = ds("nxqActCurricularesConCorrelativas");
  // Pediatría gets a correlatives row; the study-plans module's correlatives below are added under
  // it.
  agregar(con, {{"idActividadesCurriculares", pediatria}});
  TnxMemQuery& correlativas = dsPE("nxqActCurricularesCorrelativas");
  // Cirugía is entered before Anatomía, yet the joined text reads "Anatomía, Cirugía", in name
  // order.
  agregar(correlativas, {{"idActividadesCurriculares", cirugia}});
  agregar(correlativas, {{"idActividadesCurriculares", anatomia}});
  // Zoonosis is added as a final-exam requirement, read back as ActividadesCurricularesExamen.
  agregar(ds("nxqActCurricularesExamenFinal"), {{"idActividadesCurriculares", zoonosis}});
  EXPECT_EQ(columna(ds("nxqActCurricularesExamenFinal"), "ActividadCurricular"),
            QStringList{"Zoonosis"});
  con.Reabrir();
  EXPECT_EQ(leer(con, "ActividadCurricular").toString(), QStringLiteral("Pediatría"));
  EXPECT_EQ(leer(con, "ActividadesCurriculares").toString(), QStringLiteral("Anatomía, Cirugía"));
  EXPECT_EQ(leer(con, "ActividadesCurricularesExamen").toString(), QStringLiteral("Zoonosis"));
}

// ---- masters and details

TEST_F(Convocatoria, DetallesSiguenAProgramaPlanActividadYCatedra) {
  const QVariant medicina = agregarCarrera("Medicina");
  const QVariant p1 = agregarPlan({{"AnioAprobacion", "2001"}});
  const QVariant veterinaria = agregarCarrera("Veterinaria");
  const QVariant p2 = agregarPlan({{"AnioAprobacion", "2002"}});
  const QVariant anatomia = agregarActividad("Anatomía");
  const QVariant zoologia = agregarActividad("Zoología");
  // Anatomía is linked to both plans, Zoología to the second only.
  vincular(anatomia, p1, {{"CargaTeorica1", 4}});
  vincular(anatomia, p2, {{"CargaTeorica1", 6}});
  vincular(zoologia, p2, {{"CargaTeorica1", 9}});

  TnxMemQuery& carreras = eg->DataSet(QStringLiteral("nxqCarreras"));
  TnxMemQuery& planes = ds("nxqPlanesEstudioVigentes");
  TnxMemQuery& carga = ds("nxqCargaTeorica1");
  TnxMemQuery& compartidas = dsPE("nxqActividadesCurricularesCarrera");
  abrir(planes);
  abrir(carga);
  abrir(compartidas);
  TnxMemQuery& ingresantes = conv->DataSetDe(QStringLiteral("dmAlumnosGraduados"),
                                             QStringLiteral("nxqAlumnosIngresantes"));
  abrir(ingresantes);
  struct Caso {
    QVariant carrera, plan;
    const char* anio;
    QStringList cargas, compartidas;
  };
  const Caso casos[] = {
      {medicina, p1, "2001", {"Anatomía=4"}, {"Anatomía"}},
      {veterinaria, p2, "2002", {"Anatomía=6", "Zoología=9"}, {"Anatomía"}},
  };
  // Moving the programme puts the plan list on its one plan, the theory 1 loads on that plan's
  // links and the entrants on that plan's key; Anatomía, on both plans, shows each time.
  for (const Caso& c : casos) {
    ASSERT_TRUE(carreras.Locate(QStringLiteral("idCarreras"), c.carrera));
    EXPECT_EQ(columna(planes, "AnioAprobacion"), QStringList{c.anio});
    QStringList filasCarga;
    for (carga.First(); !carga.Eof(); carga.Next())
      filasCarga << leer(carga, "ActividadCurricular").toString() + '=' +
                        leer(carga, "CargaTeorica").toString();
    filasCarga.sort();
    EXPECT_EQ(filasCarga, c.cargas) << c.anio;
    EXPECT_EQ(columna(compartidas, "ActividadCurricular"), c.compartidas) << c.anio;
    EXPECT_EQ(columna(ingresantes, "idPlanesEstudioVigentes"), QStringList{c.plan.toString()});
  }

  // The chairs follow the activity, the chair's students the chair.
  TnxMemQuery& actividades = ds("nxqActividadesCurriculares");
  TnxMemQuery& catedras = ds("nxqCatedrasActCurriculares");
  TnxMemQuery& alumnos = dsPE("nxqAlumnosCatedras");
  abrir(catedras);
  abrir(alumnos);
  ASSERT_TRUE(actividades.Locate(QStringLiteral("idActividadesCurriculares"), anatomia));
  // An extra chair for Anatomía, giving it two against Zoología's one.
  agregar(catedras, {});
  for (const QVariant& actividad : {anatomia, zoologia}) {
    ASSERT_TRUE(actividades.Locate(QStringLiteral("idActividadesCurriculares"), actividad));
    // Each chair must belong to the current activity, and the students list must follow that
    // chair.
    for (catedras.First(); !catedras.Eof(); catedras.Next()) {
      EXPECT_EQ(leer(catedras, "idActividadesCurriculares"), actividad);
      EXPECT_EQ(columna(alumnos, "idCatedrasActCurriculares"),
                QStringList{leer(catedras, "idCatedrasActCurriculares").toString()});
    }
    EXPECT_EQ(catedras.RecordCount(), actividad == anatomia ? 2 : 1);
  }
}

}  // namespace
