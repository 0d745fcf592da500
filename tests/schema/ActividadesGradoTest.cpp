// ActividadesGradoTest.cpp — a teacher's post takes its grade activities when it is deleted, in
// presentations and teacher-record databases alike; activities an older server left without their
// post go when the server is upgraded.
#include <gtest/gtest.h>

#include "tests/schema/BasesPrueba.h"

namespace prueba {
namespace {

// The activities as "activity:its post is there", in key order.
const char* const kActividades =
    "SELECT coalesce(string_agg(A.ActividadCurricular || ':' || (C.idCargosDocentes IS NOT NULL), "
    "' ' ORDER BY A.idCargosActividadesGrado), '') FROM CargosActividadesGrado A LEFT JOIN "
    "CargosDocentes C USING (idCargosDocentes)";

// A post with one grade activity named as given; its key.
std::string cargoConActividad(const std::string& esquema, const std::string& actividad) {
  return valor(esquema,
               "WITH C AS (INSERT INTO CargosDocentes (idDocentes, idTiposCargo, Actual) VALUES "
               "(1, 1, false) RETURNING idCargosDocentes) INSERT INTO CargosActividadesGrado "
               "(idCargosDocentes, ActividadCurricular) SELECT idCargosDocentes, '" +
                   actividad + "' FROM C RETURNING idCargosDocentes");
}

TEST(ActividadesGrado, UnCargoBorradoSeLlevaSusActividadesYLasHuerfanasSeVanAlActualizar) {
  struct Caso {
    const char* alias;
    const char* modelo;
    const char* archivo;
  };
  const Caso casos[] = {
      {"USR_32_ActividadesGrado", "presentacion", "730-actividades-grado.sql"},
      {"TMP_0_0000AC61", "docentes", "610-actividades-grado.sql"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.alias);
    const std::string esquema = crearBase(c.alias);
    const std::string primero = cargoConActividad(esquema, "Anatomía");
    cargoConActividad(esquema, "Histología");
    enBase(esquema, "DELETE FROM CargosDocentes WHERE idCargosDocentes = " + primero);
    EXPECT_EQ(valor(esquema, kActividades), "Histología:true");

    // As an older server left them: no rule, activities of posts deleted before.
    enBase(esquema,
           "DROP TRIGGER CargosDocentes_ActividadesGrado ON CargosDocentes; "
           "INSERT INTO CargosActividadesGrado (idCargosDocentes, ActividadCurricular) VALUES "
           "(9999, 'Perdida'), (NULL, 'Suelta')");
    consultar("DELETE FROM veld.aplicados WHERE esquema = '" + esquema + "' AND archivo = '" +
              c.archivo + "'; SELECT veld.aplicar_plantillas('" + esquema + "', '" + c.modelo +
              "')");
    EXPECT_EQ(valor(esquema, kActividades), "Histología:true");
    enBase(esquema, "DELETE FROM CargosDocentes");
    EXPECT_EQ(valor(esquema, kActividades), "");
  }
}

}  // namespace
}  // namespace prueba
