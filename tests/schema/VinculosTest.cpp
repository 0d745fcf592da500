// VinculosTest.cpp — the rows that a deleted master takes with it, and the deletions in the order
// the questionnaire's texts run them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "tests/schema/BasesPrueba.h"

namespace prueba {
namespace {

// The schema is made once for the suite and starts without data, so each test inserts the rows it
// needs.
class Vinculos : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { esquema_ = new std::string(crearBase("USR_32_Vinculos")); }
  static void TearDownTestSuite() { delete esquema_; }
  static std::string* esquema_;

  // Inserts a row giving only a null id and returns the id it was stored under. The tests use that
  // value as a key, so every table named here must fill its own id and accept its other columns
  // unset.
  static std::string nueva(const std::string& tabla) {
    return valor(*esquema_,
                 "INSERT INTO " + tabla + " (id" + tabla + ") VALUES (NULL) RETURNING id" + tabla);
  }
  // Returns the count as text. The condition is spliced in as raw SQL.
  static std::string cuantas(const std::string& tabla, const std::string& condicion) {
    return valor(*esquema_, "SELECT count(*) FROM " + tabla + " WHERE " + condicion);
  }
};
std::string* Vinculos::esquema_ = nullptr;

// Every link the server enforces: detail table, its column and the master it names.
struct Vinculo {
  // The detail table and its referencing column. The master's key is taken to be id followed by
  // the master's name, as nueva and the DELETE below build it.
  const char* detalle;
  const char* columna;
  const char* maestro;
  const char* otraColumna = nullptr;  // a column the detail requires besides the link, set to 1
};
// This list must match the server exactly: NoHayOtrosVinculosQueLosQueCascadan fails on any
// foreign key missing here and on any count mismatch. A link added to the schema must therefore be
// added here. A detail table appears once per master it names, as DocentesACurriculares does four
// times.
const Vinculo kVinculos[] = {
    {"PlanesEstudio", "idCarreras", "Carreras"},
    {"PlanesEstudioVigentes", "idCarreras", "Carreras"},
    {"AlumnosGraduados", "idCarreras", "Carreras"},
    {"CuerposAcademicos", "idCarreras", "Carreras"},
    {"FinanciaIngresosCarrera", "idCarreras", "Carreras"},
    {"FinanciaEgresosCarrera", "idCarreras", "Carreras"},
    {"EquipoInformaticoCarrera", "idCarreras", "Carreras"},
    {"SoftwareCarrera", "idCarreras", "Carreras"},
    {"DocentesCarreras", "idCarreras", "Carreras"},
    {"PermisosCarreras", "idCarreras", "Carreras", "idUsuarios"},
    {"ConveniosCarreras", "idCarreras", "Carreras"},
    {"CarrerasInvestigacion", "idCarreras", "Carreras"},
    {"AlumnosInvestigadores", "idCarreras", "Carreras"},
    {"AlumnosParticipantes", "idCarreras", "Carreras"},
    {"InvestigadoresCarreras", "idCarreras", "Carreras"},
    {"VinculacionCarreras", "idCarreras", "Carreras"},
    {"DocentesParticipantesCarrera", "idCarreras", "Carreras"},
    {"InmueblesCarreras", "idCarreras", "Carreras"},
    {"CarrerasLaboratorio", "idCarreras", "Carreras"},
    {"EspaciosFisicosCarreras", "idCarreras", "Carreras"},
    {"UsoLaboratoriosCarreras", "idCarreras", "Carreras"},
    {"AlumnosIngresantes", "idPlanesEstudioVigentes", "PlanesEstudioVigentes"},
    {"CursantesCohorte", "idPlanesEstudioVigentes", "PlanesEstudioVigentes"},
    {"GraduadosCohorte", "idPlanesEstudioVigentes", "PlanesEstudioVigentes"},
    {"ActividadesPlanesEstudio", "idPlanesEstudioVigentes", "PlanesEstudioVigentes"},
    {"PlanesEstudioOrientaciones", "idPlanesEstudioVigentes", "PlanesEstudioVigentes"},
    {"ActCurricularesConCorrelativas", "idPlanesEstudioVigentes", "PlanesEstudioVigentes"},
    {"ActividadesCurricularesCiclo", "idPlanesEstudioVigentes", "PlanesEstudioVigentes"},
    {"ActCurricularesCorrelativas", "idActCurricularesConCorrelativas",
     "ActCurricularesConCorrelativas"},
    {"ActCurricularesExamenFinal", "idActCurricularesConCorrelativas",
     "ActCurricularesConCorrelativas"},
    {"AlumnosCatedrasCarreras", "idActividadesPlanesEstudio", "ActividadesPlanesEstudio"},
    {"DocentesACurriculares", "idActividadesPlanesEstudio", "ActividadesPlanesEstudio"},
    {"ServiciosActividades", "idActividadesPlanesEstudio", "ActividadesPlanesEstudio"},
    {"ActividadesPlanesEstudio", "idActividadesCurriculares", "ActividadesCurriculares"},
    {"DocentesACurriculares", "idActividadesCurriculares", "ActividadesCurriculares"},
    {"SalasClinicasActividades", "idActividadesCurriculares", "ActividadesCurriculares"},
    {"AlumnosCatedras", "idCatedrasActCurriculares", "CatedrasActCurriculares"},
    {"AlumnosCatedrasCarreras", "idCatedrasActCurriculares", "CatedrasActCurriculares"},
    {"BibliografiaActCurriculares", "idCatedrasActCurriculares", "CatedrasActCurriculares"},
    {"DocentesACurriculares", "idCatedrasActCurriculares", "CatedrasActCurriculares"},
    {"CargosCarrerasPresentadas", "idDocentes", "Docentes"},
    {"DocentesParticipantes", "idDocentes", "Docentes"},
    {"DocentesCarreras", "idCargosCarrerasPresentadas", "CargosCarrerasPresentadas"},
    {"DocentesACurriculares", "idCargosCarrerasPresentadas", "CargosCarrerasPresentadas"},
    {"DocentesParticipantesCarrera", "idDocentesParticipantes", "DocentesParticipantes"},
    {"CarrerasLaboratorio", "idLaboratorios", "Laboratorios"},
    {"EquipamientoLaboratorios", "idLaboratorios", "Laboratorios"},
};

// For each link, a master row gets one detail row, then the master is deleted and the detail row
// must be gone. ASSERT_EQ stops the test at the first detail insert that did not land, because
// after a failed insert the later zero would prove nothing.
TEST_F(Vinculos, CadaMaestroBorradoSeLlevaSusFilas) {
  for (const auto& v : kVinculos) {
    const auto maestro = nueva(v.maestro);
    // For PermisosCarreras this builds INSERT INTO PermisosCarreras (idUsuarios, idCarreras)
    // VALUES (1, id), with the master's id last in both lists.
    const std::string otra = v.otraColumna ? std::string(v.otraColumna) + ", " : "";
    enBase(*esquema_, std::string("INSERT INTO ") + v.detalle + " (" + otra + v.columna +
                          ") VALUES (" + (v.otraColumna ? "1, " : "") + maestro + ")");
    const auto condicion = std::string(v.columna) + " = " + maestro;
    ASSERT_EQ(cuantas(v.detalle, condicion), "1") << v.detalle;
    enBase(*esquema_,
           std::string("DELETE FROM ") + v.maestro + " WHERE id" + v.maestro + " = " + maestro);
    EXPECT_EQ(cuantas(v.detalle, condicion), "0") << v.detalle << "." << v.columna;
  }
}

// Reads each foreign key of the current schema by its first key column. Each must be listed, must
// cascade on delete (confdeltype c) and must be deferrable. The expected names are lowercased
// because the catalog returns unquoted identifiers folded to lower case. Each name is wrapped in
// commas so it cannot match inside a longer one. The membership checks show that nothing unlisted
// exists, and the equal count shows that nothing listed is missing.
TEST_F(Vinculos, NoHayOtrosVinculosQueLosQueCascadan) {
  std::string esperados;
  for (const auto& v : kVinculos) esperados += std::string(",") + v.detalle + "." + v.columna + ",";
  std::transform(esperados.begin(), esperados.end(), esperados.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  const auto filas =
      enBase(*esquema_,
             "SELECT c.conrelid::regclass || '.' || a.attname, c.confdeltype, c.condeferrable"
             " FROM pg_constraint c JOIN pg_attribute a ON a.attrelid = c.conrelid"
             " AND a.attnum = c.conkey[1] WHERE c.contype = 'f'"
             " AND c.connamespace = current_schema()::regnamespace");
  for (const auto& f : filas) {
    EXPECT_NE(esperados.find("," + *f[0] + ","), std::string::npos) << *f[0];
    EXPECT_EQ(f[1], "c") << *f[0];
    EXPECT_EQ(f[2], "t") << *f[0];
  }
  EXPECT_EQ(filas.size(), std::size(kVinculos));
}

// Two levels of cascade. Deleting the programme removes its plan, which removes the plan's
// entrants. It also removes the plan's activity, which removes the teacher rows attached to it.
TEST_F(Vinculos, BorrarUnaCarreraSeLlevaLoQueCuelgaDeSusPlanes) {
  const auto carrera = nueva("Carreras");
  const auto plan = valor(*esquema_, "INSERT INTO PlanesEstudioVigentes (idCarreras) VALUES (" +
                                         carrera + ") RETURNING idPlanesEstudioVigentes");
  const auto actividad = valor(*esquema_,
                               "INSERT INTO ActividadesPlanesEstudio"
                               " (idPlanesEstudioVigentes) VALUES (" +
                                   plan + ") RETURNING idActividadesPlanesEstudio");
  enBase(*esquema_, "INSERT INTO AlumnosIngresantes (idPlanesEstudioVigentes) VALUES (" + plan +
                        "); INSERT INTO DocentesACurriculares (idActividadesPlanesEstudio)"
                        " VALUES (" +
                        actividad + ")");
  enBase(*esquema_, "DELETE FROM Carreras WHERE idCarreras = " + carrera);
  EXPECT_EQ(cuantas("AlumnosIngresantes", "idPlanesEstudioVigentes = " + plan), "0");
  EXPECT_EQ(cuantas("DocentesACurriculares", "idActividadesPlanesEstudio = " + actividad), "0");
}

// None of these columns is in kVinculos, so no delete here cascades or is blocked. The address can
// go first, and the teacher still needs a statement of its own. An owner pointing at a nonexistent
// address is accepted, and deleting that address touches no row. Removing a CargosDocentes row
// leaves the presented post that names it.
TEST_F(Vinculos, LasBorradurasEnElOrdenDeLosTextosFuncionan) {
  // The address goes before its owner.
  const auto domicilio = nueva("Domicilios");
  const auto docente = valor(*esquema_, "INSERT INTO Docentes (idDomicilios) VALUES (" + domicilio +
                                            ") RETURNING idDocentes");
  enBase(*esquema_, "DELETE FROM Domicilios WHERE idDomicilios = " + domicilio +
                        "; DELETE FROM Docentes WHERE idDocentes = " + docente);
  EXPECT_EQ(cuantas("Docentes", "idDocentes = " + docente), "0");
  // An owner whose address row is missing still loses its own row.
  const auto inmueble = valor(*esquema_,
                              "INSERT INTO InmueblesUA (idDomicilios) VALUES (999999)"
                              " RETURNING idInmueblesUA");
  enBase(*esquema_,
         "DELETE FROM Domicilios WHERE idDomicilios = 999999;"
         " DELETE FROM InmueblesUA WHERE idInmueblesUA = " +
             inmueble);
  EXPECT_EQ(cuantas("InmueblesUA", "idInmueblesUA = " + inmueble), "0");
  // A teacher's posts emptied by a teacher-record import leave the presented posts alone.
  const auto cargo = nueva("CargosDocentes");
  enBase(*esquema_, "INSERT INTO CargosCarrerasPresentadas (idCargosDocentes) VALUES (" + cargo +
                        "); DELETE FROM CargosDocentes WHERE idCargosDocentes = " + cargo);
  EXPECT_EQ(cuantas("CargosCarrerasPresentadas", "idCargosDocentes = " + cargo), "1");
}

// Each of these values has no matching row, such as idCarreras 0 or idEntidad 424242, and all must
// be accepted. The test passes as long as enBase raises nothing for the batch.
TEST_F(Vinculos, LasColumnasQueNoNombranUnaSolaTablaAceptanCualquierValor) {
  EXPECT_NO_THROW(enBase(*esquema_,
                         "INSERT INTO AlumnosCarrerasUA (idCarreras) VALUES (0);"
                         " INSERT INTO Anexos (idTiposAnexos, idEntidad) VALUES (1001, 424242);"
                         " INSERT INTO PublicacionesProductosFichas (idTiposFicha, idFicha)"
                         " VALUES (2, 424242);"
                         " INSERT INTO UnidadesDemostrativas (idInmuebleCampo) VALUES (20001)"));
}

}  // namespace
}  // namespace prueba
