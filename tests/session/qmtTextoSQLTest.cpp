// The statement texts that the query dataset sends: the model placeholder, the master condition
// that an unrestricted dataset drops, the re-read by key and the table an insert names.
#include <gtest/gtest.h>

#include "session/qmtTextoSQL.h"
#include "tests/core/Prueba.h"

namespace {

using qmt::qmtTablaAdivinada;
using qmt::qmtTextoConsulta;
using qmt::qmtTextoRelectura;

// One case: the statement's lines, whether the dataset has an active master, and the exact text
// expected to be sent.
struct CasoConsulta {
  const char* nombre;
  QStringList sql;
  bool activarMaestro;
  QString enviado;
};

TEST(TextoConsulta, ReemplazaElModeloYQuitaLaCondicionDelMaestro) {
  const CasoConsulta casos[] = {
      {"modelo reemplazado",
       {"SELECT T.* FROM SIS_MODELO.TiposCarrera T"},
       true,
       "SELECT T.* FROM SIS_32.TiposCarrera T"},
      {"cada aparición",
       {"SELECT * FROM SIS_MODELO.A", "JOIN SIS_MODELO.B ON true"},
       true,
       "SELECT * FROM SIS_32.A\nJOIN SIS_32.B ON true"},
      {"el reemplazo distingue mayúsculas",
       {"SELECT * FROM sis_modelo.A"},
       true,
       "SELECT * FROM sis_modelo.A"},
      {"con maestro la condición queda",
       {"SELECT C.*", "FROM Carreras C", "WHERE", "  (C.idCarreras = :idCarreras)"},
       true,
       "SELECT C.*\nFROM Carreras C\nWHERE\n  (C.idCarreras = :idCarreras)"},
      {"sin maestro se quitan las dos últimas líneas",
       {"SELECT C.*", "FROM Carreras C", "WHERE", "  (C.idCarreras = :idCarreras)"},
       false,
       "SELECT C.*\nFROM Carreras C"},
      {"sin parámetro en la última línea nada se quita",
       {"SELECT C.*", "FROM Carreras C", "WHERE", "  (C.idTiposCarrera = 4)"},
       false,
       "SELECT C.*\nFROM Carreras C\nWHERE\n  (C.idTiposCarrera = 4)"},
      {"un texto de una línea con parámetro queda vacío",
       {"SELECT * FROM A WHERE id = :id"},
       false,
       ""},
  };
  // Lines are joined with '\n', and every "SIS_MODELO" becomes "SIS_32" only when the case
  // matches. Without a master, a last line holding a ':' parameter is removed together with the
  // line before it: the four-line case keeps "SELECT C.*\nFROM Carreras C", and a one-line
  // statement is left empty.
  for (const auto& c : casos)
    EXPECT_EQ(qmtTextoConsulta(c.sql, c.activarMaestro), c.enviado) << c.nombre;
}

struct CasoRelectura {
  const char* nombre;
  QString consulta;
  bool activarMaestro;
  QString enviado;
};

TEST(TextoRelectura, BuscaElRegistroPorSuClave) {
  const CasoRelectura casos[] = {
      {"la condición del maestro se reemplaza por la clave",
       "SELECT C.*\nFROM Carreras C\nWHERE\n  (C.idUnidadesAcademicas = :idUnidadesAcademicas)",
       true, "SELECT C.*\nFROM Carreras C\n WHERE (idCarreras = :idCarreras)"},
      {"el orden se quita línea a línea", "SELECT C.*\nFROM Carreras C\nORDER BY\n  C.Nombre", true,
       "SELECT C.*\nFROM Carreras C WHERE (idCarreras = :idCarreras)"},
      {"el orden de un agregado entre paréntesis se queda",
       "SELECT C.*, (SELECT string_agg(X.n, ', ' ORDER BY X.n) FROM X) AS L\nFROM Carreras C\n"
       "WHERE\n  (C.idUnidadesAcademicas = :idUnidadesAcademicas) ORDER BY C.Nombre",
       true,
       "SELECT C.*, (SELECT string_agg(X.n, ', ' ORDER BY X.n) FROM X) AS L\nFROM Carreras C\n"
       " WHERE (idCarreras = :idCarreras)"},
      {"sin maestro el filtro del texto no se corta", "SELECT C.*\nFROM Carreras C", false,
       "SELECT C.*\nFROM Carreras C WHERE (idCarreras = :idCarreras)"},
      {"se corta antes del primer punto y coma", "SELECT C.* FROM Carreras C; SELECT 1", false,
       "SELECT C.* FROM Carreras C WHERE (idCarreras = :idCarreras)"},
      {"se corta en el último WHERE sin importar mayúsculas",
       "SELECT C.* FROM Carreras C\nwhere C.x = 1\nand C.y = :y", true,
       "SELECT C.* FROM Carreras C\n WHERE (idCarreras = :idCarreras)"},
  };
  // Every re-read ends in " WHERE (key = :key)". As the cases show, the text is first cut at the
  // first ';', with an active master also at its last WHERE in any case (the line break before
  // that WHERE stays), and an ORDER BY outside parentheses is removed while one inside a subquery
  // stays.
  for (const auto& c : casos)
    EXPECT_EQ(qmtTextoRelectura(c.consulta, "idCarreras", c.activarMaestro), c.enviado) << c.nombre;
  // After an insert only the key falls back to the generated one; other parameters keep their type.
  EXPECT_EQ(qmtTextoRelectura("SELECT C.*, f(:idUnidades) AS F FROM Carreras C", "idCarreras",
                              false, true),
            "SELECT C.*, f(:idUnidades) AS F FROM Carreras C"
            " WHERE (idCarreras = (SELECT COALESCE(:idCarreras, veld.ultima_clave(), 0)))");
}

TEST(TablaAdivinada, TomaElRestoDeLaLineaDelInsert) {
  const std::pair<QString, QString> casos[] = {
      {"INSERT INTO Carreras\n(idCarreras, Nombre)\nVALUES (NULL, :Nombre)", "Carreras"},
      {"insert into   Domicilios  \r\n(Calle) VALUES (:Calle);\nINSERT INTO Docentes\n",
       "Domicilios"},
      {"INSERT INTO Carreras", "Carreras"},
      {"UPDATE Carreras SET Nombre = :Nombre", ""},
  };
  // The table is the rest of the first INSERT INTO line, matched in any case, with spaces and a
  // trailing "\r" trimmed; a later INSERT is ignored, and a text without INSERT INTO gives an
  // empty name.
  for (const auto& [texto, tabla] : casos)
    EXPECT_EQ(qmtTablaAdivinada(texto), tabla) << texto.toStdString();
}

}  // namespace
