// The financing module on a new presentation: the rows the unit's and the programme's helpers
// create, written through the module's data sets and read back with their totals and shares.
#include <gtest/gtest.h>

#include "datamodel/FdmFinanciamiento.h"
#include "session/qmtMemTable.h"
#include "session/qvRevisionSQL.h"
#include "tests/datamodel/PresentacionPrueba.h"

namespace {

using prueba::Valores;

// Fixture for the financing module. Each test starts from the base fixture's presentation, built
// for "USR_32_FI", with the module fetched into fi.
class Financiamiento : public prueba::Presentacion {
 protected:
  Financiamiento() : Presentacion("USR_32_FI") {}
  void SetUp() override {
    Presentacion::SetUp();
    // If the module is missing or is not a TdmFinanciamiento, the cast yields null and the
    // assertion ends SetUp, so the test body is skipped.
    fi = dynamic_cast<TdmFinanciamiento*>(lista.ModuloFinanciamiento());
    ASSERT_NE(fi, nullptr);
  }
  TnxMemQuery& ds(const char* nombre) { return fi->DataSet(QLatin1String(nombre)); }
  // Opens the owner's one row and writes the values into it.
  TnxMemQuery& escribir(const char* nombre, Valores valores) {
    // Uses EXPECT rather than ASSERT, so a wrong row count is reported and the values are still
    // written.
    TnxMemQuery& d = ds(nombre);
    abrir(d);
    EXPECT_EQ(d.RecordCount(), 1) << nombre;
    editar(d, valores);
    return d;
  }
  // The field's value, or "vacío" when empty.
  static QString texto(TnxMemQuery& d, const QString& campo) {
    const QVariant v = leer(d, campo);
    return v.isNull() ? QStringLiteral("vacío") : QString::number(v.toDouble(), 'f', 4);
  }

  // Null until SetUp fills it.
  TdmFinanciamiento* fi = nullptr;
};

// The four sets the module keeps: income and expenditure, each for the unit and for the programme.
const char* const kConjuntos[] = {"nxqIngresosUnidadAcademica", "nxqEgresosUnidadAcademica",
                                  "nxqIngresosCarrera", "nxqEgresosCarrera"};

// Checks a life cycle: the sets are closed on creation, hold one row each once the create helpers
// have run, and are closed again by CerrarConsultas.
TEST_F(Financiamiento, ConjuntosCerradosAlCrearse) {
  for (const char* nombre : kConjuntos) EXPECT_FALSE(ds(nombre).Active()) << nombre;
  // One programme is added so the programme's sets are expected to hold exactly one row.
  agregarCarrera("Medicina");
  eg->CrearRegistrosUnidadAcademica();
  eg->CrearRegistrosCarrera();
  for (const char* nombre : kConjuntos) {
    abrir(ds(nombre));
    EXPECT_EQ(ds(nombre).RecordCount(), 1) << nombre;
  }
  fi->CerrarConsultas();
  for (const char* nombre : kConjuntos) EXPECT_FALSE(ds(nombre).Active()) << nombre;
}

// One expected result: a computed field and its text as produced by texto.
struct CasoCalculo {
  const char* campo;
  const char* esperado;
};

// Unit totals: NULL amounts count as nothing, and a zero total gives zero shares rather than empty
// ones.
TEST_F(Financiamiento, IngresosYEgresosDeLaUnidad) {
  eg->CrearRegistrosUnidadAcademica();
  // P2: 30 and 70; A all zero; A1: 1 and 2.
  TnxMemQuery& ingresos = escribir("nxqIngresosUnidadAcademica", {{"AportesDirectosP2", 30},
                                                                  {"ContratosP2", 70},
                                                                  {"AportesDirectosA", 0},
                                                                  {"BecasOtrasInstitucionesA", 0},
                                                                  {"ContratosA", 0},
                                                                  {"EndeudamientoA", 0},
                                                                  {"MatriculasArancelesA", 0},
                                                                  {"OtrosIngresosA", 0},
                                                                  {"SubsidiosDonacionesA", 0},
                                                                  {"MatriculasArancelesA1", 1},
                                                                  {"OtrosIngresosA1", 2}});
  // P1 empty, and one empty amount beside the 30 and 70 of P2.
  base().Ejecutar(QStringLiteral(
      "UPDATE FinanciamientoIngresos SET AportesDirectosP1 = NULL, BecasOtrasInstitucionesP1 = "
      "NULL, ContratosP1 = NULL, EndeudamientoP1 = NULL, MatriculasArancelesP1 = NULL, "
      "OtrosIngresosP1 = NULL, SubsidiosDonacionesP1 = NULL, EndeudamientoP2 = NULL"));
  // The UPDATE wrote to the table behind the data set, so it is reread to see the NULLs before the
  // computed fields are checked.
  ingresos.Reabrir();
  // Worked numbers. P2 is 30+70=100 even though EndeudamientoP2 is NULL, so the shares are 30 and
  // 70 and the empty item's share is 0. P1 is all NULL, giving total 0. A is all zero, so total,
  // shares and total share are all 0. A1 is 1+2=3, so the shares are 33.3333 and 66.6667 and the
  // total share is 100.
  const CasoCalculo casosIngresos[] = {{"TotalIngresosP2", "100.0000"},
                                       {"PorcAportesDirectosP2", "30.0000"},
                                       {"PorcContratosP2", "70.0000"},
                                       {"PorcEndeudamientoP2", "0.0000"},
                                       {"TotalPorcIngresosP2", "100.0000"},
                                       {"TotalIngresosP1", "0.0000"},
                                       {"PorcAportesDirectosP1", "0.0000"},
                                       {"TotalPorcIngresosP1", "0.0000"},
                                       {"TotalIngresosA", "0.0000"},
                                       {"PorcSubsidiosDonacionesA", "0.0000"},
                                       {"TotalPorcIngresosA", "0.0000"},
                                       {"TotalIngresosA1", "3.0000"},
                                       {"PorcMatriculasArancelesA1", "33.3333"},
                                       {"PorcOtrosIngresosA1", "66.6667"},
                                       {"TotalPorcIngresosA1", "100.0000"}};
  for (const auto& c : casosIngresos)
    EXPECT_EQ(texto(ingresos, QLatin1String(c.campo)), QString::fromUtf8(c.esperado)) << c.campo;
  // Shows the stored share is not rounded to the four places texto prints.
  EXPECT_NEAR(leer(ingresos, "PorcMatriculasArancelesA1").toDouble(), 100.0 / 3, 1e-9);

  // Only P1 is written, with 30 and 70. A1 gets nothing, so its total and shares read 0.
  TnxMemQuery& egresos =
      escribir("nxqEgresosUnidadAcademica", {{"GastosPersonalP1", 30}, {"OtrosEgresosP1", 70}});
  const CasoCalculo casosEgresos[] = {
      {"TotalEgresosP1", "100.0000"},     {"PorcGastosPersonalP1", "30.0000"},
      {"PorcOtrosEgresosP1", "70.0000"},  {"PorcBecasBienestarEstudiantilP1", "0.0000"},
      {"TotalPorcP1", "100.0000"},        {"TotalEgresosA1", "0.0000"},
      {"PorcGastosPersonalA1", "0.0000"}, {"TotalPorcA1", "0.0000"}};
  for (const auto& c : casosEgresos)
    EXPECT_EQ(texto(egresos, QLatin1String(c.campo)), QString::fromUtf8(c.esperado)) << c.campo;
  // Confirms the edit reached the FinanciamientoEgresos table, not just the in-memory row.
  EXPECT_EQ(valor(QStringLiteral("SELECT OtrosEgresosP1 FROM FinanciamientoEgresos")).toDouble(),
            70.0);
}

// Programme totals follow other rules than the unit's. A zero total still gives a total share of
// 100. One empty item makes the period's total and its shares empty.
TEST_F(Financiamiento, IngresosYEgresosDeLaCarrera) {
  agregarCarrera("Medicina");
  eg->CrearRegistrosCarrera();
  // P2: 30 and 70 with the other items 0; P1 every item 0; A one item empty among filled ones.
  Valores valores = {{"AportesInstitucionP2", 30},
                     {"MatriculasArancelesP2", 70},
                     {"ContratosTransferenciaP2", 0},
                     {"BecasOtrasInstitucionesP2", 0},
                     {"SubsidiosP2", 0},
                     {"EndeudamientoP2", 0},
                     {"OtrosIngresosCarreraP2", 0},
                     {"AportesInstitucionP1", 0},
                     {"MatriculasArancelesP1", 0},
                     {"ContratosTransferenciaP1", 0},
                     {"BecasOtrasInstitucionesP1", 0},
                     {"SubsidiosP1", 0},
                     {"EndeudamientoP1", 0},
                     {"OtrosIngresosCarreraP1", 0},
                     {"AportesInstitucionA", 5},
                     {"SubsidiosA", QVariant()}};
  // For the programme, P1 all zero gives total 0 and a total share of "100.0000". A has SubsidiosA
  // NULL beside AportesInstitucionA 5, so TotalIngresosA and its share read "vacío", unlike the
  // unit's NULLs, which counted as nothing.
  TnxMemQuery& ingresos = escribir("nxqIngresosCarrera", valores);
  const CasoCalculo casosIngresos[] = {{"TotalIngresosP2", "100.0000"},
                                       {"PorcAportesInstitucionP2", "30.0000"},
                                       {"PorcMatriculasArancelesP2", "70.0000"},
                                       {"PorcSubsidiosP2", "0.0000"},
                                       {"TotalPorcIngresosP2", "100.0000"},
                                       {"TotalIngresosP1", "0.0000"},
                                       {"PorcAportesInstitucionP1", "0.0000"},
                                       {"TotalPorcIngresosP1", "100.0000"},
                                       {"TotalIngresosA", "vacío"},
                                       {"PorcAportesInstitucionA", "vacío"},
                                       {"TotalPorcIngresosA", "100.0000"}};
  for (const auto& c : casosIngresos)
    EXPECT_EQ(texto(ingresos, QLatin1String(c.campo)), QString::fromUtf8(c.esperado)) << c.campo;

  // Expenditure: the same items give the same shares by the other formula; a zero total none.
  TnxMemQuery& egresos =
      escribir("nxqEgresosCarrera", {{"PlantaDocenteP2", 30},        {"NoDocenteP2", 70},
                                     {"AutoridadesP2", 0},           {"ContratacionDocentesP2", 0},
                                     {"ViaticosPasajesP2", 0},       {"BecasGradoP2", 0},
                                     {"OtrosBecasSubsidiosP2", 0},   {"CompraBienesServiciosP2", 0},
                                     {"IncrementoInversionesP2", 0}, {"GastosEstructuraP2", 0},
                                     {"PlantaDocenteP1", 0},         {"NoDocenteP1", 0},
                                     {"AutoridadesP1", 0},           {"ContratacionDocentesP1", 0},
                                     {"ViaticosPasajesP1", 0},       {"BecasGradoP1", 0},
                                     {"OtrosBecasSubsidiosP1", 0},   {"CompraBienesServiciosP1", 0},
                                     {"IncrementoInversionesP1", 0}, {"GastosEstructuraP1", 0},
                                     {"NoDocenteA", QVariant()}});
  // On the expenditure side, P1 all zero gives an empty share ("vacío") where income gave
  // "0.0000". NoDocenteA NULL empties TotalEgresosA. A1, never written, still shows a total share
  // of 100.
  const CasoCalculo casosEgresos[] = {
      {"TotalEgresosP2", "100.0000"},     {"PorcPlantaDocenteP2", "30.0000"},
      {"PorcNoDocenteP2", "70.0000"},     {"PorcGastosEstructuraP2", "0.0000"},
      {"TotalPorcEgresosP2", "100.0000"}, {"TotalEgresosP1", "0.0000"},
      {"PorcPlantaDocenteP1", "vacío"},   {"TotalPorcEgresosP1", "100.0000"},
      {"TotalEgresosA", "vacío"},         {"TotalPorcEgresosA1", "100.0000"}};
  for (const auto& c : casosEgresos)
    EXPECT_EQ(texto(egresos, QLatin1String(c.campo)), QString::fromUtf8(c.esperado)) << c.campo;
}

// The main topic module's namesakes, with their free-text column, prepare on the same schema.
TEST_F(Financiamiento, LasHomonimasConColumnaDeTextoPreparanSusSentencias) {
  // The definitions are built with the flag set. They become data sets on a bare QObject, and
  // qvRevisarModulo returns one message per statement that fails to prepare, so an empty join
  // means all prepared.
  const auto defs = qvDataSetsFinanciamiento(true);
  QObject modulo;
  qvCrearDataSets(modulo, defs);
  EXPECT_EQ(qvRevisarModulo(base(), modulo).join(QLatin1Char('\n')), QString());
  // Pairs by position: the first three definitions must each name, in their modify statement, the
  // free-text column at the same index.
  const char* const otros[] = {"OtrosOrigenes", "OtrosAplicaciones", "OtrosOrigenesCarrera"};
  for (size_t i = 0; i < std::size(otros); ++i)
    EXPECT_TRUE(qvSentencias(defs[i]).modificar.contains(QLatin1String(otros[i])))
        << defs[i].nombre;
}

}  // namespace
