// BasesPrueba.cpp — presentation and teacher-record databases on the shared scratch server.
#include "tests/schema/BasesPrueba.h"

#include <libpq-fe.h>

#include <memory>
#include <stdexcept>

namespace prueba {

namespace {

const std::string kGuion = "\xE2\x80\x93";  // the en dash of a range, "P1–P7"

// Quotes text as an SQL string literal by doubling each single quote; e.g. it's becomes 'it''s'.
std::string literal(const std::string& texto) {
  std::string salida = "'";
  for (char c : texto) salida += c == '\'' ? std::string("''") : std::string(1, c);
  return salida + "'";
}

// Always returns at least one part: "" gives one empty part, "a,,b" gives "a", "" and "b", and a
// trailing separator gives a trailing empty part.
std::vector<std::string> partir(const std::string& texto, char separador) {
  std::vector<std::string> partes(1);
  for (char c : texto) {
    if (c == separador)
      partes.emplace_back();
    else
      partes.back() += c;
  }
  return partes;
}

// One member of a family: a range "P1–P7" or "9–10" gives each name, anything else itself.
std::vector<std::string> miembros(const std::string& miembro) {
  const auto guion = miembro.find(kGuion);
  if (guion == std::string::npos) return {miembro};
  // The range mark is matched as a whole string, so kGuion.size() bytes are skipped past it, not
  // one.
  const auto desde = miembro.substr(0, guion), hasta = miembro.substr(guion + kGuion.size());
  // The prefix is what precedes the first digit: "P1" gives prefix "P" and start 1, "9" an empty
  // prefix and start 9.
  const auto digitos = desde.find_first_of("0123456789");
  const auto prefijo = desde.substr(0, digitos);
  std::vector<std::string> nombres;
  // The end's number is read from its own first digit and its prefix is ignored; "P1–P7" gives P1
  // to P7, an end below the start gives no names, and a side with no digit makes substr throw
  // std::out_of_range.
  for (int i = std::stoi(desde.substr(digitos));
       i <= std::stoi(hasta.substr(hasta.find_first_of("0123456789"))); ++i)
    nombres.push_back(prefijo + std::to_string(i));
  return nombres;
}

using Conexion = std::unique_ptr<PGconn, decltype(&PQfinish)>;

PGconn* conexion() {
  // One connection for the process, opened on first use; if opening throws, the static is left
  // uninitialised and the next call tries again.
  static Conexion c = [] {
    auto& servidor = servidorCompartido();
    const std::string info =
        "host=/var/run/postgresql user=postgres port=" + std::to_string(servidor.puerto()) +
        " dbname=" + servidor.base();
    // PQconnectdb returns a connection object even on failure, so it is owned here and finished on
    // either path.
    Conexion nueva(PQconnectdb(info.c_str()), &PQfinish);
    if (PQstatus(nueva.get()) != CONNECTION_OK)
      throw std::runtime_error(PQerrorMessage(nueva.get()));
    return nueva;
  }();
  // The connection is shared: a search_path set by one call stays for the next, which enBase and
  // describirEsquema depend on.
  return c.get();
}

Filas filasDe(PGconn* c, const std::string& sql) {
  // With several statements in one string PQexec returns the last one's result, so "SET ...;
  // SELECT ..." yields the SELECT's rows.
  std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(c, sql.c_str()), &PQclear);
  const auto estado = PQresultStatus(r.get());
  // COMMAND_OK covers statements without rows, which give an empty Filas.
  if (estado != PGRES_TUPLES_OK && estado != PGRES_COMMAND_OK)
    throw std::runtime_error(PQerrorMessage(c));
  // One row per tuple; NULL fields become nullopt, all others their text.
  Filas filas(PQntuples(r.get()));
  for (int i = 0; i < PQntuples(r.get()); ++i)
    for (int j = 0; j < PQnfields(r.get()); ++j)
      filas[i].push_back(PQgetisnull(r.get(), i, j)
                             ? std::nullopt
                             : std::optional<std::string>(PQgetvalue(r.get(), i, j)));
  return filas;
}

// The query of describirEsquema.
std::string descripcionSql(const std::string& esquema) {
  // One line per fact of the schema, sorted with the "C" collation: owner and grants, relations,
  // columns, indexes, constraints, triggers, routines, sequence values, row counts and applied
  // files; the schema's name, matched only as a whole word, is replaced by ESQ, so two schemas
  // built alike describe as equal text.
  return "WITH n AS (SELECT oid FROM pg_namespace WHERE nspname = '" + esquema +
         "'), hechos AS ("
         " SELECT 'esquema ' || pg_get_userbyid(nspowner) || ' ' || coalesce(nspacl::text, '')"
         "   FROM pg_namespace WHERE oid = (SELECT oid FROM n)"
         " UNION ALL SELECT 'relación ' || relname || ' ' || relkind::text || ' ' ||"
         "   pg_get_userbyid(relowner) || ' ' || coalesce(relacl::text, '')"
         "   FROM pg_class WHERE relnamespace = (SELECT oid FROM n)"
         " UNION ALL SELECT 'columna ' || c.relname || '.' || a.attname || ' ' || a.attnum || ' ' "
         "||"
         "   format_type(a.atttypid, a.atttypmod) || ' ' || a.attnotnull || ' ' || "
         "a.attidentity::text ||"
         "   ' ' || coalesce(pg_get_expr(d.adbin, d.adrelid), '')"
         "   FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid"
         "   LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum"
         "   WHERE c.relnamespace = (SELECT oid FROM n) AND a.attnum > 0 AND NOT a.attisdropped"
         " UNION ALL SELECT 'índice ' || pg_get_indexdef(i.indexrelid)"
         "   FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid"
         "   WHERE c.relnamespace = (SELECT oid FROM n)"
         " UNION ALL SELECT 'restricción ' || conrelid::regclass::text || ' ' || conname || ' ' ||"
         "   pg_get_constraintdef(oid) FROM pg_constraint WHERE connamespace = (SELECT oid FROM n)"
         " UNION ALL SELECT 'disparador ' || pg_get_triggerdef(g.oid) || ' ' || g.tgenabled::text"
         "   FROM pg_trigger g JOIN pg_class c ON c.oid = g.tgrelid"
         "   WHERE c.relnamespace = (SELECT oid FROM n) AND NOT g.tgisinternal"
         " UNION ALL SELECT 'rutina ' || pg_get_userbyid(proowner) || ' ' ||"
         "   coalesce(proacl::text, '') || ' ' || pg_get_functiondef(oid)"
         "   FROM pg_proc WHERE pronamespace = (SELECT oid FROM n)"
         " UNION ALL SELECT 'secuencia ' || sequencename || ' ' || coalesce(last_value, 0)"
         "   FROM pg_sequences WHERE schemaname = '" +
         esquema +
         "'"
         " UNION ALL SELECT 'filas ' || tablename || ' ' || (xpath('/row/c/text()',"
         "   query_to_xml(format('SELECT count(*) AS c FROM %I.%I', schemaname, tablename),"
         "   false, true, '')))[1]::text FROM pg_tables WHERE schemaname = '" +
         esquema +
         "'"
         " UNION ALL SELECT 'aplicado ' || archivo FROM veld.aplicados WHERE esquema = '" +
         esquema +
         "')"
         " SELECT string_agg(r, E'\\n' ORDER BY r COLLATE \"C\") FROM (SELECT regexp_replace(h, "
         "'\\m" +
         esquema + "\\M', 'ESQ', 'g') FROM hechos AS t(h)) AS x(r)";
}

}  // namespace

Filas consultar(const std::string& sql) {
  return filasDe(conexion(), sql);
}

// A separate connection from the given info, closed on return, so the shared one and its settings
// are untouched.
Filas consultarComo(const std::string& info, const std::string& sql) {
  Conexion c(PQconnectdb(info.c_str()), &PQfinish);
  if (PQstatus(c.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(c.get()));
  return filasDe(c.get(), sql);
}

std::string crearBase(const std::string& alias) {
  // Registers the alias, then reads the schema it was given from the first column of the first
  // row.
  consultar("SELECT veld.agregar_alias(" + literal(alias) + ", 'a')");
  return *consultar("SELECT veld.esquema_alias(" + literal(alias) + ")").at(0).at(0);
}

Filas enBase(const std::string& esquema, const std::string& sql) {
  // The name is double-quoted, so its case is kept; the search_path stays set on the shared
  // connection after the call.
  return consultar("SET search_path = \"" + esquema + "\"; " + sql);
}

std::string valor(const std::string& esquema, const std::string& sql) {
  const auto filas = enBase(esquema, sql);
  if (filas.size() != 1 || filas[0].size() != 1)
    throw std::runtime_error("se esperaba un solo valor: " + sql);
  // Exactly one row of one column, or it throws; SQL NULL comes back as the text "NULL".
  return filas[0][0].value_or("NULL");
}

std::string listadoUnidad(const std::string& alias, const std::string& esquema) {
  // A subquery listing each academic unit of the schema, with the alias as both schema columns.
  return "(SELECT CAST('" + alias + "' AS VarChar(255)) AS Esquema, CAST('" + alias +
         "' AS VarChar(255)) AS cNombreEsquema, UA.UnidadAcademica FROM \"" + esquema +
         "\".UnidadesAcademicas UA)";
}

// Expands the first brace group and recurses on each result, so later groups expand too; e.g.
// "A{1,P1–P2}B" gives "A1B", "AP1B" and "AP2B", and a name without "{" is returned alone.
std::vector<std::string> expandirFamilia(const std::string& nombre) {
  const auto abre = nombre.find('{');
  if (abre == std::string::npos) return {nombre};
  const auto cierra = nombre.find('}', abre);
  const auto antes = nombre.substr(0, abre), despues = nombre.substr(cierra + 1);
  std::vector<std::string> nombres;
  for (const auto& miembro : partir(nombre.substr(abre + 1, cierra - abre - 1), ','))
    for (const auto& n : miembros(miembro))
      for (const auto& completo : expandirFamilia(antes + n + despues)) nombres.push_back(completo);
  return nombres;
}

// Returns "" when the schema has no facts, since string_agg then yields NULL.
std::string describirEsquema(const std::string& esquema) {
  // Names are written qualified whatever path the shared connection was left with.
  return consultar("SET search_path = pg_catalog; " + descripcionSql(esquema))
      .at(0)
      .at(0)
      .value_or("");
}

}  // namespace prueba
