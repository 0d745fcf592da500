// The students module on a new presentation: a plan's entrants, cohorts, rates and average
// durations, a programme's cycle rates and articulations, and the unit's student lists.
#include <gtest/gtest.h>

#include "datamodel/FdmAlumnosGraduados.h"
#include "datamodel/FdmPlanesEstudio.h"
#include "platform/db/DBErrors.h"
#include "session/qmtMemTable.h"
#include "tests/datamodel/PresentacionPrueba.h"

namespace {

using prueba::Valores;

// Fixture for presentation "USR_32_AG" that also needs the plans module. SetUp stores presentation
// year 2020, and each cohort's year counts back from it.
class AlumnosGraduados : public prueba::Presentacion {
 protected:
  AlumnosGraduados() : Presentacion("USR_32_AG") {}
  void SetUp() override {
    Presentacion::SetUp();
    pe = dynamic_cast<TdmPlanesEstudio*>(lista.ModuloPlanesEstudio());
    ag = dynamic_cast<TdmAlumnosGraduados*>(lista.ModuloAlumnosGraduados());
    ASSERT_NE(pe, nullptr);
    ASSERT_NE(ag, nullptr);
    base().Ejecutar(
        QStringLiteral("INSERT INTO InformacionPresentacion (AnioPresentacion) VALUES (2020)"));
  }
  TnxMemQuery& ds(const char* nombre) { return ag->DataSet(QLatin1String(nombre)); }
  // A programme with its rows, and a plan of the given duration with its entrants AlumnosA =
  // 100, AlumnosP<j> = 100 + j.
  void crearPlan(int duracion, int ciclo = 0) {
    // DuracionCIC is the common cycle's years, subtracted from the plan's duration for the
    // cohorts.
    agregar(eg->DataSet(QStringLiteral("nxqCarreras")),
            {{"Carrera", "Veterinaria"}, {"DuracionCIC", ciclo}});
    eg->CrearRegistrosCarrera();
    // The main topic module's plan, which every per-plan list follows.
    agregar(dynamic_cast<TqvModuloDatos*>(lista.ModuloConvocatoria())
                ->DataSet(QStringLiteral("nxqPlanesEstudioVigentes")),
            {{"DuracionCarrera", duracion}});
    TnxMemQuery& ingresantes = ds("nxqAlumnosIngresantes");
    abrir(ingresantes);
    ASSERT_EQ(ingresantes.RecordCount(), 1);
    ingresantes.Edit();
    // j = 0 writes AlumnosA = 100; j = 1…14 write AlumnosP1 = 101 … AlumnosP14 = 114.
    for (int j = 0; j <= 14; ++j)
      ingresantes
          .FieldByName(j == 0 ? QStringLiteral("AlumnosA") : QStringLiteral("AlumnosP%1").arg(j))
          ->SetAsInteger(100 + j);
    ingresantes.Post();
  }

  TdmPlanesEstudio* pe = nullptr;
  TdmAlumnosGraduados* ag = nullptr;
};

TEST_F(AlumnosGraduados, IngresantesYAniosDeCadaCohorte) {
  struct Caso {
    int duracion, ciclo;
    // For duration d, cohort c reads entrants 100 + (d−1) + (c−1) and enters in 2020 − d − c + 2.
    // For example d = 5, c = 2 gives 105 and 2015; duration 3 with cycle 2 counts as d = 1.
    std::vector<std::tuple<int, QVariant, QString>> cohortes;  // c, entrants, year entered
  };
  const Caso casos[] = {
      {5, 0, {{1, 104, "2016"}, {2, 105, "2015"}, {10, 113, "2007"}}},
      {6, 0, {{1, 105, "2015"}, {10, 114, "2006"}}},
      {3, 2, {{1, 100, "2020"}, {2, 101, "2019"}, {10, 109, "2011"}}},
      {7, 0, {{1, QVariant(), "2014"}, {10, QVariant(), "2005"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.duracion * 10 + c.ciclo);
    // Deleting the programmes empties the per-plan lists before each case.
    base().Ejecutar(QStringLiteral("DELETE FROM Carreras"));
    crearPlan(std::min(c.duracion, 6), c.ciclo);
    // A duration the plan's own check refuses can still come from the main module's plan.
    base().Ejecutar(
        QStringLiteral("UPDATE PlanesEstudioVigentes SET DuracionCarrera = %1").arg(c.duracion));
    TnxMemQuery& cohortes = ds("nxqCohortesCalculadas");
    // The list is closed first so it reopens with the new duration.
    cohortes.Close();
    abrir(cohortes);
    ASSERT_EQ(cohortes.RecordCount(), 1);
    EXPECT_EQ(leer(cohortes, QStringLiteral("DuracionCarrera")).toInt(), c.duracion - c.ciclo);
    for (const auto& [cohorte, ingresantes, anio] : c.cohortes) {
      EXPECT_EQ(leer(cohortes, QStringLiteral("IngresantesCohorte%1").arg(cohorte)), ingresantes)
          << cohorte;
      EXPECT_EQ(leer(cohortes, QStringLiteral("AnioCohorte%1").arg(cohorte)).toString(), anio)
          << cohorte;
    }
    EXPECT_EQ(leer(cohortes, QStringLiteral("TituloTotal")).toString(), QStringLiteral("Total"));
  }
}

TEST_F(AlumnosGraduados, TotalDeIngresantesDeLasCohortes) {
  crearPlan(5);
  TnxMemQuery& cohortes = ds("nxqCohortesCalculadas");
  abrir(cohortes);
  // Cohorts 1–10 of duration 5 enter 104…113, and (104 + 113) × 10 / 2 = 1085.
  EXPECT_EQ(leer(cohortes, QStringLiteral("TotalIngresantesCohorte")).toInt(), 1085);
}

TEST_F(AlumnosGraduados, TasasYDuracionesDeLosGraduados) {
  crearPlan(5);
  editar(ds("nxqGraduadosCohorte"), {{"GraduadosCohorte1A", 52},
                                     {"GraduadosCohorte2P1", 21},
                                     {"GraduadosCohorte2A", 0},
                                     {"GraduadosCohorte3P2", 10},
                                     {"GraduadosCohorte3P1", 10},
                                     {"GraduadosCohorte3A", 0}});
  TnxMemQuery& graduados = ds("nxqGraduadosCohorte");
  graduados.Reabrir();
  // TasaEgresoA = 52/104 = 50 %, P1 = 21/105 = 20 %, P2 = 10/106 ≈ 9.43 %. The cohorts' entrants
  // are 104, 105 and 106.
  const std::pair<const char*, double> tasas[] = {
      {"TasaEgresoA", 50}, {"TasaEgresoP1", 20}, {"TasaEgresoP2", 10.0 * 100 / 106}};
  for (const auto& [campo, esperado] : tasas)
    EXPECT_NEAR(leer(graduados, QLatin1String(campo)).toDouble(), esperado, 0.01) << campo;
  // By column: A = 52, P1 = 21 + 10 = 31, P2 = 10. Cohort 3 has 10 + 10 = 20 graduates, and the
  // total is 52 + 31 + 10 = 93.
  const std::pair<const char*, int> totales[] = {
      {"TotalGraduadosA", 52},        {"TotalGraduadosP1", 31},       {"TotalGraduadosP2", 10},
      {"TotalGraduadosCohorte1", 52}, {"TotalGraduadosCohorte3", 20}, {"GraciasTotales", 93}};
  for (const auto& [campo, esperado] : totales)
    EXPECT_EQ(leer(graduados, QLatin1String(campo)).toInt(), esperado) << campo;

  TnxMemQuery& tasasCohorte = ds("nxqTasasGraduadosCohorte");
  abrir(tasasCohorte);
  EXPECT_NEAR(leer(tasasCohorte, QStringLiteral("TasaGraduacionCohorte3")).toDouble(),
              10.0 * 100 / 106, 0.01);
  EXPECT_NEAR(leer(tasasCohorte, QStringLiteral("TasaGraduacion1Cohorte3")).toDouble(),
              10.0 * 100 / 106, 0.01);
  EXPECT_EQ(leer(tasasCohorte, QStringLiteral("AnioCohorte1")).toDouble(), 2016.0);

  TnxMemQuery& duraciones = ds("nxqDuracionesCarrera");
  abrir(duraciones);
  EXPECT_EQ(leer(duraciones, QStringLiteral("PromedioDuracionCohorte2")).toDouble(), 5.0);
  EXPECT_EQ(leer(duraciones, QStringLiteral("PromedioDuracionCohorte3")).toDouble(), 5.5);
  // Cohort 4 has no graduates, so its average is null, not zero.
  EXPECT_TRUE(leer(duraciones, QStringLiteral("PromedioDuracionCohorte4")).isNull());
}

TEST_F(AlumnosGraduados, TasaDeEgresoDelCicloSegunSuDuracion) {
  struct Caso {
    int ciclo;
    const char *a, *p6, *p7;
  };
  // With cycle 1: 2 of 3 gives "67", 2 of 4 and 1 of 2 give "50". Other cycle lengths give other
  // texts, and an empty text where no rate shows.
  const Caso casos[] = {{1, "67", "50", "50"}, {2, "50", "100", "0"}, {3, "", "", "0"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ciclo);
    base().Ejecutar(QStringLiteral("DELETE FROM Carreras"));
    // Both tables are emptied so each case posts a fresh row.
    base().Ejecutar(QStringLiteral("DELETE FROM AlumnosGraduados"));
    agregar(eg->DataSet(QStringLiteral("nxqCarreras")),
            {{"Carrera", "Veterinaria"}, {"DuracionCIC", c.ciclo}});
    TnxMemQuery& graduados = ds("nxqAlumnosGraduados");
    graduados.Close();
    agregar(graduados, {{"AlumnosInicianCicloComunA", 3},
                        {"AlumnosFinalizanCicloComunA", 2},
                        {"AlumnosInicianCicloComunP1", 4},
                        {"AlumnosInicianCicloComunP6", 4},
                        {"AlumnosFinalizanCicloComunP6", 2},
                        {"AlumnosInicianCicloComunP7", 2},
                        {"AlumnosFinalizanCicloComunP7", 1}});
    graduados.Reabrir();
    EXPECT_EQ(leer(graduados, QStringLiteral("TasaEgresoCicA")).toString(), QLatin1String(c.a));
    EXPECT_EQ(leer(graduados, QStringLiteral("TasaEgresoCicP6")).toString(), QLatin1String(c.p6));
    EXPECT_EQ(leer(graduados, QStringLiteral("TasaEgresoCicP7")).toString(), QLatin1String(c.p7));
  }
}

TEST_F(AlumnosGraduados, FilaDeLaCarreraSinFilaDeLaUnidad) {
  crearPlan(5);
  // Without the unit's row the list still shows the programme's row, with entrants A = 100 from
  // the plan.
  base().Ejecutar(QStringLiteral("DELETE FROM AlumnosCarrerasUA"));
  TnxMemQuery& graduados = ds("nxqAlumnosGraduados");
  graduados.Reabrir();
  ASSERT_EQ(graduados.RecordCount(), 1);
  EXPECT_EQ(leer(graduados, QStringLiteral("AlumnosIngresantesA")).toDouble(), 100.0);
  editar(graduados, {{"PostulantesA", 40}});
  // The edit writes one new row.
  EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM AlumnosGraduados")), 1);
}

TEST_F(AlumnosGraduados, NingunaFilaPorPlanSinPlan) {
  agregar(eg->DataSet(QStringLiteral("nxqCarreras")), {{"Carrera", "Veterinaria"}});
  for (const char* nombre :
       {"nxqAlumnosIngresantes", "nxqCursantesCohorte", "nxqGraduadosCohorte"}) {
    TnxMemQuery& d = ds(nombre);
    abrir(d);
    d.Append();
    // With no plan the post aborts, and the counts below show nothing was written.
    EXPECT_THROW(d.Post(), EAbort) << nombre;
    d.Cancel();
  }
  for (const char* tabla : {"AlumnosIngresantes", "CursantesCohorte", "GraduadosCohorte"})
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(tabla))), 0);
}

TEST_F(AlumnosGraduados, ListasDeLaUnidadYSusTotales) {
  agregar(eg->DataSet(QStringLiteral("nxqCarreras")),
          {{"Carrera", "Medicina"}, {"CicloInicialComun", true}});
  agregar(eg->DataSet(QStringLiteral("nxqCarreras")), {{"Carrera", "Veterinaria"}});
  TnxMemQuery& conCiclo = ds("nxqAlumnosCarrerasUACiC");
  abrir(conCiclo);
  QStringList carreras;
  for (conCiclo.First(); !conCiclo.Eof(); conCiclo.Next())
    carreras << leer(conCiclo, QStringLiteral("Carrera")).toString();
  // The cycle list starts with a "Ciclo inicial común" row, then only the programmes marked with
  // the cycle.
  EXPECT_EQ(carreras, (QStringList{"Ciclo inicial común", "Medicina"}));
  TnxMemQuery& totales = ds("nxqAlumnosUATotal");
  abrir(totales);
  EXPECT_EQ(leer(totales, QStringLiteral("ATotal")).toDouble(), 0.0);
  conCiclo.First();
  editar(conCiclo, {{"CantidadAlumnosA", 30}});
  TnxMemQuery& sinCiclo = ds("nxqAlumnosCarrerasUA");
  editar(sinCiclo, {{"CantidadAlumnosA", 12}});
  // Aa holds only the non-cycle list (12); ATotal adds both lists, 30 + 12 = 42.
  EXPECT_EQ(leer(totales, QStringLiteral("Aa")).toDouble(), 12.0);
  EXPECT_EQ(leer(totales, QStringLiteral("ATotal")).toDouble(), 42.0);
  TnxMemQuery& todas = ds("nxqAlumnosCarrerasUANoCiC");
  abrir(todas);
  EXPECT_EQ(todas.RecordCount(), 2);
}

TEST_F(AlumnosGraduados, Articulaciones) {
  const QVariant medicina =
      agregar(eg->DataSet(QStringLiteral("nxqCarreras")), {{"Carrera", "Medicina"}});
  const QVariant veterinaria =
      agregar(eg->DataSet(QStringLiteral("nxqCarreras")), {{"Carrera", "Veterinaria"}});
  // Veterinaria is current: another programme of the unit names it.
  TnxMemQuery& interna = ds("nxqArticulacionesInstitucion");
  agregar(interna, {{"idCarreras", medicina}, {"DescripcionModalidad", "Pases"}});
  // The articulated programme defaults to Veterinaria, the last programme added, with modality 1.
  EXPECT_EQ(leer(interna, QStringLiteral("idCarrerasArticulacion")), veterinaria);
  EXPECT_EQ(leer(interna, QStringLiteral("Carrera")).toString(), QStringLiteral("Medicina"));
  EXPECT_EQ(leer(interna, QStringLiteral("idModalidadesArticulacion")).toInt(), 1);
  // With no programme id, the written names show instead.
  agregar(interna, {{"OtraCarrera", "Zootecnia"}, {"OtraUnidadAcademica", "Agronomía"}});
  EXPECT_EQ(leer(interna, QStringLiteral("Carrera")).toString(), QStringLiteral("Zootecnia"));
  EXPECT_EQ(leer(interna, QStringLiteral("UnidadAcademica")).toString(),
            QStringLiteral("Agronomía"));

  TnxMemQuery& externa = ds("nxqArticulacionesOtraInstitucion");
  agregar(externa, {{"OtraInstitucionUniversitaria", "Universidad del Mar"},
                    {"DescripcionModalidad", "Convenio de pases"}});
  externa.Reabrir();
  ASSERT_EQ(externa.RecordCount(), 1);
  // Writing only another institution's name stores the id 1000.
  EXPECT_EQ(leer(externa, QStringLiteral("idInstitucionesUniversitarias")).toInt(), 1000);
  EXPECT_EQ(leer(externa, QStringLiteral("InstitucionUniversitaria")).toString(),
            QStringLiteral("Universidad del Mar"));
  EXPECT_EQ(leer(externa, QStringLiteral("DescripcionModalidad")).toString(),
            QStringLiteral("Convenio de pases"));
}

}  // namespace
