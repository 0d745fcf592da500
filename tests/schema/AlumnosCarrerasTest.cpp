// AlumnosCarrerasTest.cpp — a programme's student counts are one row of the unit's table, the
// common cycle's too; a database laid out before that rule keeps the counts its repeated rows hold.
#include <gtest/gtest.h>

#include "tests/schema/BasesPrueba.h"

namespace prueba {
namespace {

const char* const kFilas =
    "SELECT string_agg(idCarreras || ':' || coalesce(CantidadAlumnosA::text, '-') || ':' || "
    "coalesce(CantidadAlumnosP1::text, '-'), ' ' ORDER BY idCarreras) FROM AlumnosCarrerasUA";

TEST(AlumnosCarreras, UnaFilaPorCarreraYLasRepetidasAntesSeFunden) {
  const std::string esquema = crearBase("USR_32_AlumnosCarreras");
  enBase(esquema, "INSERT INTO AlumnosCarrerasUA (idUnidadesAcademicas, idCarreras) VALUES (1, 0)");
  for (const char* carrera : {"0", "3"})
    EXPECT_THROW(
        enBase(esquema, std::string("INSERT INTO AlumnosCarrerasUA (idCarreras) VALUES (") +
                            carrera + "), (" + carrera + ")"),
        std::runtime_error)
        << carrera;

  // As an older server left them: the rule gone, rows repeated with counts in either.
  enBase(esquema,
         "DROP INDEX AlumnosCarrerasUA_idCarreras; "
         "INSERT INTO AlumnosCarrerasUA (idCarreras, CantidadAlumnosA, CantidadAlumnosP1) VALUES "
         "(0, 10, NULL), (3, NULL, 7), (3, 40, 8), (5, 1, 2)");
  consultar("DELETE FROM veld.aplicados WHERE esquema = '" + esquema +
            "' AND archivo = '700-alumnos-carreras.sql'; SELECT veld.aplicar_plantillas('" +
            esquema + "', 'presentacion')");
  EXPECT_EQ(valor(esquema, kFilas), "0:10:- 3:40:7 5:1:2");
  EXPECT_THROW(enBase(esquema, "INSERT INTO AlumnosCarrerasUA (idCarreras) VALUES (5)"),
               std::runtime_error);
}

}  // namespace
}  // namespace prueba
