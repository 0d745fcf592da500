// RutinasTest.cpp — the routines of a presentation database on a small fixture.
#include <gtest/gtest.h>

#include "tests/schema/BasesPrueba.h"

namespace prueba {
namespace {

// Programmes 1 (no common cycle, active), 2 (on a common cycle), 3 (closed) and 4 (empty); four
// teachers with posts presented for programme 1, and one post of teacher 1 for programme 2 only.
const char* kDatos = R"(
INSERT INTO Carreras (idCarreras, Carrera, CicloInicialComun, idEstadosCarrera) VALUES
  (1, 'Medicina', false, 1), (2, 'Enfermería', true, 1), (3, 'Obstetricia', false, 2),
  (4, 'Sin datos', false, 1);
INSERT INTO Docentes (idDocentes, Apellido, idTiposTitulo, InvestigacionCONICET,
                      idCategoriasCONICET, InvestigacionIncentivos, idCategoriasIncentivos) VALUES
  (1, 'Uno', 4, true, 2, true, 1), (2, 'Dos', 1, true, 5, false, 1),
  (3, 'Tres', NULL, false, 1, true, 3), (4, 'Cuatro', 2, false, 1, false, 1);
INSERT INTO CargosCarrerasPresentadas (idCargosCarrerasPresentadas, idDocentes,
    idTiposCargoDocente, idTiposDesignacionesDocentes, DedicacionDocente,
    idTiposDedicacionesDocentes)
  SELECT c, d, t, g, h, zObtenerRangoDedicacionDocente(h) FROM (VALUES
    (10, 1, 1, 1, 20), (11, 1, 4, 3, 10), (12, 2, 5, 3, 15), (13, 3, 6, 5, 5), (14, 4, 7, 1, 45),
    (15, 1, 2, 1, 30)) AS v(c, d, t, g, h);
INSERT INTO DocentesCarreras (idCargosCarrerasPresentadas, idCarreras) VALUES
  (10, 1), (11, 1), (12, 1), (13, 1), (14, 1), (15, 2);
INSERT INTO PlanesEstudioVigentes (idPlanesEstudioVigentes, idCarreras, DuracionCarrera,
                                   DuracionCarreraMeses) VALUES
  (100, 1, 5, 6), (101, 1, 1, 0), (102, 2, NULL, 3), (103, 2, NULL, NULL), (104, 2, 0, 6),
  (105, 2, 0, 0);
INSERT INTO AlumnosIngresantes (idPlanesEstudioVigentes, AlumnosA, AlumnosP1) VALUES
  (100, 10, NULL), (101, 5, 7);
INSERT INTO AlumnosCarrerasUA (idCarreras, CantidadAlumnosA) VALUES
  (1, 100), (2, 50), (3, 999), (0, 30);
)";

// Every test runs against one schema made once for the suite, so a row that one test changes is
// what the later tests read.
class Rutinas : public ::testing::Test {
 protected:
  // Loads kDatos before the first test. Each post's range is computed on insert by
  // zObtenerRangoDedicacionDocente, so the grid counts depend on that routine.
  static void SetUpTestSuite() {
    esquema_ = new std::string(crearBase("USR_32_Rutinas"));
    enBase(*esquema_, kDatos);
  }
  static void TearDownTestSuite() { delete esquema_; }
  static std::string* esquema_;

  // One check pairs an expression with the text valor should return for it, and a SQL null is
  // expected as the string NULL.
  struct Caso {
    const char* expresion;
    const char* esperado;
  };
  // Each expression is prefixed with SELECT, so it may carry its own FROM clause. EXPECT_EQ lets
  // the loop go on after a mismatch, and the streamed expression names the failing case.
  static void comprobar(std::initializer_list<Caso> casos) {
    for (const auto& caso : casos)
      EXPECT_EQ(valor(*esquema_, std::string("SELECT ") + caso.expresion), caso.esperado)
          << caso.expresion;
  }
};
std::string* Rutinas::esquema_ = nullptr;

// zPorc gives a percentage: 50 of 200 gives 25. A zero or null divisor, or a null dividend, yields
// NULL in both routines. With numeric operands, 1 of 3 gives 33.3333 at four places. Two thirds
// cast to four characters keeps 66.6. Over the values 1 and 2, SUM(x) is 3, and 3 of 12 is 25.
TEST_F(Rutinas, PorcentajeYCocienteDanNuloSinBase) {
  comprobar({
      {"zPorc(50, 200)", "25"},
      {"zPorc(0, 7)", "0"},
      {"zPorc(1, 0)", "NULL"},
      {"zPorc(NULL, 10)", "NULL"},
      {"zPorc(10, NULL)", "NULL"},
      {"round(zPorc(CAST(1 AS numeric(19,4)), CAST(3 AS numeric(19,4)))::numeric, 4)", "33.3333"},
      {"zPorc(SUM(x), SUM(x) * 4) FROM (VALUES (1), (2)) AS t(x)", "25"},
      {"CAST(zPorc(2, 3) AS VarChar(4))", "66.6"},
      {"zDiv(7, 2)", "3.5"},
      {"zDiv(0, 5)", "0"},
      {"zDiv(1, 0)", "NULL"},
      {"zDiv(NULL, 2)", "NULL"},
      {"zDiv(2, NULL)", "NULL"},
  });
}

// A null becomes 0 and every other value passes unchanged, negatives included, so 3, null and 4
// sum to 7.
TEST_F(Rutinas, ConvertirNullSumaLasCeldasVaciasComoCero) {
  comprobar({
      {"zConvertirNull(NULL)", "0"},
      {"zConvertirNull(0)", "0"},
      {"zConvertirNull(-4)", "-4"},
      {"SUM(zConvertirNull(x)) FROM (VALUES (3), (NULL), (4)) AS t(x)", "7"},
  });
}

// Plan 101's 1 year and 0 months reads in the singular with the months left out. Plans 102 and 104
// have null or zero years, so only months show. Plan 105's zero and zero still reads 0 años. Plan
// 103's two nulls, an unknown plan and a null id all give NULL.
TEST_F(Rutinas, LaDuracionDelPlanSeEscribeEnAniosYMeses) {
  comprobar({
      {"zObtenerDuracionCarrera(100)", "5 años, 6 meses"},
      {"zObtenerDuracionCarrera(101)", "1 año"},
      {"zObtenerDuracionCarrera(102)", "3 meses"},
      {"zObtenerDuracionCarrera(103)", "NULL"},
      {"zObtenerDuracionCarrera(104)", "6 meses"},
      {"zObtenerDuracionCarrera(105)", "0 años"},
      {"zObtenerDuracionCarrera(999)", "NULL"},
      {"zObtenerDuracionCarrera(NULL)", "NULL"},
  });
}

// The bands by weekly hours are 0–9 → 1, 10–19 → 2, 20 → 3, 39 → 4, and 40–60 → 5. Negative or
// null hours have no range. The UPDATE leaves post 15 at 35 hours for the later tests.
TEST_F(Rutinas, ElRangoDeDedicacionSigueLasHorasSemanales) {
  comprobar({
      {"zObtenerRangoDedicacionDocente(NULL)", "NULL"},
      {"zObtenerRangoDedicacionDocente(-1)", "NULL"},
      {"zObtenerRangoDedicacionDocente(0)", "1"},
      {"zObtenerRangoDedicacionDocente(9)", "1"},
      {"zObtenerRangoDedicacionDocente(10)", "2"},
      {"zObtenerRangoDedicacionDocente(19)", "2"},
      {"zObtenerRangoDedicacionDocente(20)", "3"},
      {"zObtenerRangoDedicacionDocente(39)", "4"},
      {"zObtenerRangoDedicacionDocente(40)", "5"},
      {"zObtenerRangoDedicacionDocente(60)", "5"},
  });
  // The update of a presented post stores the range of its new hours.
  EXPECT_EQ(valor(*esquema_,
                  "UPDATE CargosCarrerasPresentadas SET DedicacionDocente = 35,"
                  " idTiposDedicacionesDocentes = zObtenerRangoDedicacionDocente(35)"
                  " WHERE idCargosCarrerasPresentadas = 15 RETURNING idTiposDedicacionesDocentes"),
            "4");
}

// Traced on the fixture, the arguments are type, range and programme. Post 10 is type 1 with 20
// hours, so range 3. Post 11 is type 4 with 10 hours, and post 12 is type 5 with 15 hours, both
// range 2. zCargosGradoMaximo takes the teacher's title in place of the range, and teacher 3 has
// no title. AuxOtros counts posts 13 and 14.
TEST_F(Rutinas, LasGrillasCuentanCargosPorTipoYDedicacion) {
  comprobar({
      {"zTotalCargosDedicacion(1, 3, 1)", "1"},
      {"zTotalCargosDedicacion(4, 2, 1)", "1"},
      {"zTotalCargosDedicacion(5, 2, 1)", "1"},
      {"zTotalCargosDedicacion(1, 1, 1)", "0"},
      {"zTotalCargosDedicacion(2, 4, 1)", "0"},
      {"zTotalCargosDedicacion(2, 4, 2)", "1"},
      {"zTotalCargosDedicacion(1, 3, 4)", "0"},
      {"zTotalCargosDedicacion(1, 3, NULL)", "0"},
      {"zCargosGradoMaximo(1, 4, 1)", "1"},
      {"zCargosGradoMaximo(4, 4, 1)", "1"},
      {"zCargosGradoMaximo(5, 1, 1)", "1"},
      {"zCargosGradoMaximo(6, 1, 1)", "0"},
      {"AuxOtros.TipoCargo6Ded1 || ',' || AuxOtros.TipoCargo7Ded5 || ',' ||"
       " AuxOtros.TipoCargo6Ded2 FROM Carreras C, zTotalCargosDedicacion_AuxOtros(C.idCarreras)"
       " AS AuxOtros WHERE C.idCarreras = 1",
       "1,1,0"},
  });
}

// Teacher 1's posts 10 and 11 add up to 30 hours, and the teacher counts once, so post 11's type 4
// gets nothing. Teachers 1, 2 and 4 file under titles 4, 1 and 2.
TEST_F(Rutinas, LasGrillasCuentanCadaDocenteUnaVezPorSuCargoPrincipal) {
  comprobar({
      // Teacher 1: main post type 1 (designation 1) and 20 + 10 hours, range 4.
      {"zTotalDocentesDedicacion(1, 4, 1)", "1"},
      {"zTotalDocentesDedicacion(1, 3, 1)", "0"},
      {"zTotalDocentesDedicacion(4, 2, 1)", "0"},
      {"zTotalDocentesDedicacion(5, 2, 1)", "1"},
      {"zTotalDocentesDesignacion(1, 1, 1)", "1"},
      {"zTotalDocentesDesignacion(4, 3, 1)", "0"},
      {"zTotalDocentesDesignacion(5, 3, 1)", "1"},
      {"zTotalTitulosDedicacion(4, 4, 1)", "1"},
      {"zTotalTitulosDedicacion(1, 2, 1)", "1"},
      {"zTotalTitulosDedicacion(2, 5, 1)", "1"},
      {"zTotalTitulosDedicacion(4, 4, 4)", "0"},
      {"A.TipoCargo6Des5 || ',' || A.TipoCargo7Des1 || ',' || A.TipoCargo6Des1 FROM"
       " zTotalDocentesDesignacion_Ayudantes(1) AS A",
       "1,1,0"},
  });
}

// Teacher 1 (CONICET category 2, type 1) counts only in the first form, and teacher 2 (category 5,
// type 5) only in the second.
TEST_F(Rutinas, LasCategoriasCuentanProfesoresYAuxiliaresInvestigadores) {
  comprobar({
      {"zDocentesCategCONICET(False, 4, 2, 1)", "1"},
      {"zDocentesCategCONICET(True, 3, 2, 1)", "0"},
      {"zDocentesCategCONICET(True, 3, 5, 1)", "1"},
      {"zDocentesCategCONICET(False, 4, 5, 1)", "0"},
      {"zDocentesCategIncentivos(False, 4, 1, 1)", "1"},
      // Teacher 3's main post is a non-graduate assistant's: neither professor nor auxiliary.
      {"zDocentesCategIncentivos(True, 3, 3, 1)", "0"},
      {"zDocentesCategIncentivos(False, 4, 1, NULL)", "0"},
  });
}

// Plans 100 and 101 give 15 in A and 7 in P1. A programme with no plans still gives one row of
// zeros. Closed programme 3's 999 is left out. Programme 2's 50 plus the 30 of the row with
// idCarreras 0 make 80.
TEST_F(Rutinas, LosIngresantesYAlumnosSumanSusFilas) {
  comprobar({
      {"IC.AlumnosIngresantesA || ',' || IC.AlumnosIngresantesP1 || ',' ||"
       " IC.AlumnosIngresantesP7 FROM zAlumnosGraduados_Ingresantes(1) AS IC",
       "15,7,0"},
      {"count(*) || ',' || max(IC.AlumnosIngresantesA) FROM zAlumnosGraduados_Ingresantes(4) AS IC",
       "1,0"},
      {"AUASC.Aa || ',' || AUASC.P1a || ',' || AUACC.Ab || ',' || AUACC.P7b FROM"
       " zAlumnosUATotal_SinCiclo() AS AUASC, zAlumnosUATotal_ConCiclo() AS AUACC",
       "100,0,80,0"},
  });
}

// With search_path set elsewhere, the routine called through its schema still finds plan 100, so
// it reads its own schema's tables.
TEST_F(Rutinas, QuedanFijadasASuEsquema) {
  EXPECT_EQ(consultar("SET search_path = sis_mirtel; SELECT \"" + *esquema_ +
                      "\".zObtenerDuracionCarrera(100)")[0][0],
            "5 años, 6 meses");
}

}  // namespace
}  // namespace prueba
