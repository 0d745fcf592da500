// ListasTest.cpp — the reference lists of the agency, the questionnaire model and the
// teacher-record model have their rows and the codes that the questionnaire assumes.
#include <gtest/gtest.h>

#include "tests/schema/BasesPrueba.h"

namespace prueba {
namespace {

// Takes the first column of the first row of the last statement's result. at() throws
// std::out_of_range when the result has no rows, so an empty result fails the test instead of
// being read past its end. A NULL value comes back as the text "NULL".
std::string consultarValor(const std::string& sql) {
  return consultar(sql).at(0).at(0).value_or("NULL");
}

// Codes the questionnaire writes or shows by default, and 1000 ("other") where records keep their
// own text for it.
struct Lista {
  // Schema-qualified table name. The part after the dot also forms the key column's name in the
  // test below.
  const char* tabla;
  // Each code listed here must match exactly one row by key.
  std::vector<int> codigos;
};
// An entry added here needs its key column named "id" plus the unqualified table name, or a
// special case like the one for qOrganismos below.
const Lista kListas[] = {
    {"sis_mirtel.Provincias", {1, 2, 24}},
    {"sis_mirtel.InstitucionesUniversitarias", {1, 1000}},
    {"sis_mirtel.AreasDisciplinarias", {1, 1000}},
    {"sis_mirtel.Disciplinas", {1, 1000}},
    {"sis_mirtel.Subdisciplinas", {258, 1000}},
    {"sis_mirtel.TiposCarrera", {1, 2, 3, 4, 5}},
    {"sis_mirtel.TiposTitulo", {1, 2, 3, 4, 5}},
    {"sis_mirtel.CategoriasCONICET", {1, 2, 3, 4, 5}},
    {"sis_mirtel.CategoriasIncentivos", {1, 2, 3, 4, 5}},
    {"sis_mirtel.EstadosCarrera", {1}},
    {"sis_mirtel.ModalidadesDictado", {1}},
    {"sis_mirtel.TitulosTroncales", {19, 1000}},
    {"sis_32.Competencias", {1, 33, 34, 62}},
    {"sis_32.DuracionesDictado", {1, 1000}},
    {"sis_32.ModalidadesArticulacion", {1, 1000}},
    {"sis_32.SectoresInstituciones", {1}},
    {"sis_32.SituacionesCargoDocente", {1, 1000}},
    {"sis_32.TiposAnexos", {1000, 1001}},
    {"sis_32.TiposCaracterActividades", {1, 2, 3, 4}},
    {"sis_32.TiposCargoDocente", {1, 2, 3, 4, 5, 6, 7}},
    {"sis_32.TiposContraparte", {1, 1000}},
    {"sis_32.TiposDedicacionesDocentes", {1, 2, 3, 4, 5}},
    {"sis_32.TiposDesignacion", {1}},
    {"sis_32.TiposDesignacionesDocentes", {1, 2, 3, 4, 5}},
    {"sis_32.TiposEspacioFisico", {1, 5, 1000}},
    {"sis_32.TiposEstadoEquipamiento", {1}},
    {"sis_32.TiposExperienciaDocente", {1, 2, 3, 4, 5, 6, 7, 8, 1000}},
    {"sis_32.TiposGradoProfundidad", {1, 1000}},
    {"sis_32.TiposInstalacion", {1, 1000}},
    {"sis_32.TiposInstCategorizante", {1, 1000}},
    {"sis_32.TiposInstitucion", {1, 1000}},
    {"sis_32.TiposObjetivosConvenio", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 1000}},
    {"sis_32.TiposParticipacion", {1, 1000}},
    {"sis_32.TiposProyecto", {1, 1000}},
    {"sis_32.TiposPublicacion", {1, 2, 3, 4, 5, 6, 7}},
    {"sis_32.TiposSituacion", {1, 1000}},
    {"sis_32.TiposSituacionInmueble", {1, 1000}},
    {"sis_32.TiposTitulo", {1, 5}},
    {"sis_32.TiposUnidad", {1}},
    {"sis_32.CategoriasCONICET", {1, 5}},
    {"sis_1.FI_UnidadesAcademicasSIPI", {1, 1000}},
    {"sis_1.FI_NominaTitulosGrado", {1, 1000}},
    {"sis_1.FI_TiposCargo", {1, 1000}},
    {"sis_1.FI_TiposCargoUniversidad", {1, 1000}},
    {"sis_1.FI_OrganismosInvestigacion", {1, 1000}},
    {"sis_1.qOrganismos", {1, 1000}},
};

// Counts the rows holding each code and expects "1". A result of "0" means the code is missing,
// and more than one means the key repeats.
TEST(Listas, TienenLosCodigosQueElCuestionarioSupone) {
  for (const auto& lista : kListas) {
    const std::string tabla = lista.tabla;
    // Derives the key column from the name: for "sis_mirtel.Provincias" the dot is at index 10,
    // substr(11) gives "Provincias", and the key is "idProvincias".
    std::string clave = "id" + tabla.substr(tabla.find('.') + 1);
    // This table's key column does not follow the derived name, so the name is replaced by hand.
    if (tabla == "sis_1.qOrganismos") clave = "idFI_OrganismosInvestigacion";
    // The streamed table and code label each failure, so the output names which code is missing
    // from which list.
    for (int codigo : lista.codigos)
      EXPECT_EQ(consultarValor("SELECT count(*) FROM " + tabla + " WHERE " + clave + " = " +
                               std::to_string(codigo)),
                "1")
          << tabla << " " << codigo;
  }
}

TEST(Listas, LasProvinciasSonLasVeinticuatroJurisdicciones) {
  // The codes list only checks that 1, 2 and 24 are present; the exact count of 24 also rules out
  // extra rows.
  EXPECT_EQ(consultarValor("SELECT count(*) FROM sis_mirtel.Provincias"), "24");
  EXPECT_EQ(consultarValor("SELECT Provincia FROM sis_mirtel.Provincias WHERE idProvincias = 1"),
            "Ciudad Autónoma de Buenos Aires");
}

TEST(Listas, LosValoresPorOmisionDeUnDocenteNuevoConcuerdan) {
  // A new teacher starts with discipline 1 and subdiscipline 258: the subdiscipline is of it.
  EXPECT_EQ(consultarValor("SELECT idDisciplinas FROM sis_mirtel.Subdisciplinas"
                           " WHERE idSubdisciplinas = 258"),
            "1");
  // The left join keeps subdisciplines whose discipline row is absent. Expecting 0 extends the
  // check for 258 to every subdiscipline.
  EXPECT_EQ(consultarValor("SELECT count(*) FROM sis_mirtel.Subdisciplinas S LEFT JOIN"
                           " sis_mirtel.Disciplinas D ON D.idDisciplinas = S.idDisciplinas"
                           " WHERE D.idDisciplinas IS NULL"),
            "0");
  // The names are compared as exact text, accents included.
  EXPECT_EQ(consultarValor("SELECT TituloTroncal FROM sis_mirtel.TitulosTroncales"
                           " WHERE idTitulosTroncales = 19"),
            "Médico");
  EXPECT_EQ(consultarValor("SELECT TipoEspacioFisico FROM sis_32.TiposEspacioFisico"
                           " WHERE idTiposEspacioFisico = 5"),
            "Laboratorio");
}

TEST(Listas, LosTiposDeAnexoSeparanUnidadYCarrera) {
  // DISTINCT casts of a boolean give "false" and "true". The result "false,true" therefore means
  // both kinds of row exist; a table holding only one kind would give a single word.
  EXPECT_EQ(consultarValor("SELECT string_agg(DISTINCT Carrera::text, ',' ORDER BY Carrera::text) "
                           "FROM sis_32.TiposAnexos"),
            "false,true");
  // Without a cast, a boolean comes back in the server's text form "t", so 1001 is the career
  // kind.
  EXPECT_EQ(consultarValor("SELECT Carrera FROM sis_32.TiposAnexos WHERE idTiposAnexos = 1001"),
            "t");
}

// Both statements go in one call, and only the last statement's rows are returned. "t" means the
// NULL-key insert left a key for the session.
TEST(Listas, ElNuevoRegistroDeLaInstitucionTomaClave) {
  EXPECT_EQ(consultarValor("INSERT INTO sis_32.InstitucionDatosGenerales"
                           " (idInstitucionDatosGenerales, idInstitucionesUniversitarias,"
                           " idProvincias) VALUES (NULL, 1, 1);"
                           " SELECT veld.ultima_clave() IS NOT NULL"),
            "t");
}

}  // namespace
}  // namespace prueba
