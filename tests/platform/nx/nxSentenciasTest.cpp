// Splitting SQL texts into statements and binding named parameters.
#include "platform/nx/nxSentencias.h"

#include <gtest/gtest.h>

namespace {

TEST(NxSentencias, SplitsOnlyAtSemicolonsOutsideQuotesAndComments) {
  struct Caso {
    const char* texto;
    QStringList esperadas;
  } casos[] = {
      {"SELECT 1", {"SELECT 1"}},
      {"SELECT 1;\n\nSELECT 2;  ;", {"SELECT 1", "SELECT 2"}},
      {"INSERT INTO T VALUES ('a;b');SELECT \"x;y\" FROM T",
       {"INSERT INTO T VALUES ('a;b')", "SELECT \"x;y\" FROM T"}},
      {"SELECT 'it''s; here'; SELECT 2", {"SELECT 'it''s; here'", "SELECT 2"}},
      {"SELECT 1 -- a; comment\n; SELECT 2", {"SELECT 1 -- a; comment", "SELECT 2"}},
      {"SELECT /* ; */ 1; SELECT 2", {"SELECT /* ; */ 1", "SELECT 2"}},
      {"CREATE FUNCTION f() RETURNS int AS $$ SELECT 1; $$ LANGUAGE sql; SELECT f()",
       {"CREATE FUNCTION f() RETURNS int AS $$ SELECT 1; $$ LANGUAGE sql", "SELECT f()"}},
      {"SELECT $cuerpo$ ; $cuerpo$", {"SELECT $cuerpo$ ; $cuerpo$"}},
      {"", {}},
  };
  for (const auto& c : casos) EXPECT_EQ(nxDividirSentencias(c.texto), c.esperadas) << c.texto;
}

TEST(NxSentencias, NumbersNamedParametersOutsideQuotesAndCasts) {
  struct Caso {
    const char* sentencia;
    const char* sql;
    QStringList parametros;
  } casos[] = {
      {"UPDATE T SET A = :A WHERE idT = :OLD_idT",
       "UPDATE T SET A = $1 WHERE idT = $2",
       {"A", "OLD_idT"}},
      {"SELECT :x, :X, :y", "SELECT $1, $1, $2", {"x", "y"}},
      {"SELECT a::text, ':no' FROM T WHERE b = :si",
       "SELECT a::text, ':no' FROM T WHERE b = $1",
       {"si"}},
      {"SELECT \":no\" -- :tampoco\nFROM T", "SELECT \":no\" -- :tampoco\nFROM T", {}},
      {"SELECT $$ :no $$, :_uno1", "SELECT $$ :no $$, $1", {"_uno1"}},
      {"SELECT :Año", "SELECT $1", {"Año"}},
      {"SELECT a[1:2]", "SELECT a[1:2]", {}},
  };
  for (const auto& c : casos) {
    const auto s = nxPrepararSentencia(c.sentencia);
    EXPECT_EQ(s.sql, c.sql) << c.sentencia;
    EXPECT_EQ(s.parametros, c.parametros) << c.sentencia;
  }
}

}  // namespace
