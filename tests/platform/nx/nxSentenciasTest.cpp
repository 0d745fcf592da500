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

// Names are numbered by first appearance and compared ignoring case, so ":x" and ":X" both become
// $1 and the list keeps the first spelling. "::" casts, quoted text, comments, dollar-quoted
// bodies and slices like a[1:2] are left alone. A letter such as ñ belongs to the name.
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
  // The second argument is a pattern whose %1 takes each number. Every use, repeats included, is
  // wrapped, so ":X" becomes f($1).
  const auto otraForma = nxPrepararSentencia("SELECT :x, ':y', :z, :X", "f($%1)");
  EXPECT_EQ(otraForma.sql, "SELECT f($1), ':y', f($2), f($1)");
  EXPECT_EQ(otraForma.parametros, QStringList({"x", "z"}));
}

// Only UPDATE or DELETE, in any case and without RETURNING, get a form that fails when no row is
// touched. That form keeps the original's parameters in the same order. "UPDATEX" shows the
// keyword must stand as a whole word.
TEST(NxSentencias, OnlyPlainUpdatesAndDeletesHaveAFormThatFailsWithoutRows) {
  const struct {
    const char* sentencia;
    bool exigente;
  } casos[] = {
      {"UPDATE T SET A = :A WHERE idT = :OLD_idT", true},
      {"delete from T where idT = :idT", true},
      {"UPDATE T SET A = 1 WHERE idT = :idT RETURNING idT", false},
      {"INSERT INTO T (A) VALUES (:A)", false},
      {"SELECT f(:idT)", false},
      {"UPDATEX SET A = 1", false},
  };
  for (const auto& c : casos) {
    const TnxSentencia s = nxPrepararSentencia(c.sentencia);
    const auto exigente = nxSentenciaExigente(s);
    ASSERT_EQ(exigente.has_value(), c.exigente) << c.sentencia;
    if (exigente) {
      EXPECT_EQ(exigente->parametros, s.parametros) << c.sentencia;
    }
  }
}

}  // namespace
