// A server database copied from a template (veld plantilla, veld copiar) against one laid out by
// veld init: the same owners and rights, held by roles of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

#include "tests/support/ServidorPrueba.h"

namespace {

using prueba::ServidorPrueba;

// Who owns and who may use what in the database, the cluster's databases and the database's
// roles, one line each, with the database's name in role names written as "·": every ACL entry of
// the database, schemas, relations, columns, routines, types, languages and default privileges,
// with its grantor and grant option; the row-level security policies; the roles' attributes and
// memberships; the row of veld.servidor.
constexpr const char* kDerechos = R"sql(
SET search_path = pg_catalog;
WITH nombre (oid, n) AS (
  SELECT oid, replace(rolname, current_database(), '·') FROM pg_roles UNION ALL SELECT 0, 'PUBLIC'),
objetos (clase, objeto, propietario, acl) AS (
  SELECT 'base', CASE WHEN datname = current_database() THEN '·' ELSE datname END, datdba, datacl
  FROM pg_database WHERE datname IN (current_database(), 'postgres', 'template1')
  UNION ALL SELECT 'esquema', nspname, nspowner, nspacl FROM pg_namespace
  UNION ALL SELECT 'relación', oid::regclass::text, relowner, relacl FROM pg_class
  WHERE relnamespace <> 'pg_toast'::regnamespace
  UNION ALL SELECT 'columna', attrelid::regclass || '.' || attname, NULL, attacl
  FROM pg_attribute WHERE attacl IS NOT NULL
  UNION ALL SELECT 'rutina', oid::regprocedure::text, proowner, proacl FROM pg_proc
  UNION ALL SELECT 'tipo', oid::regtype::text, typowner, typacl FROM pg_type
  UNION ALL SELECT 'lenguaje', lanname, lanowner, lanacl FROM pg_language
  UNION ALL SELECT 'privilegios por defecto', defaclnamespace::regnamespace || ' ' || defaclobjtype::text,
                   defaclrole, defaclacl FROM pg_default_acl)
SELECT clase || ' ' || objeto || ' de ' || coalesce(p.n, '-') || ': ' || coalesce((
  SELECT string_agg(e, ' ' ORDER BY e)
  FROM aclexplode(acl) a JOIN nombre g ON g.oid = a.grantee JOIN nombre o ON o.oid = a.grantor,
  LATERAL (SELECT g.n || '=' || a.privilege_type || CASE WHEN a.is_grantable THEN '*' ELSE '' END
                  || '/' || o.n) x (e)), 'por omisión')
FROM objetos LEFT JOIN nombre p ON p.oid = objetos.propietario
UNION ALL
SELECT 'política ' || polname || ' de ' || polrelid::regclass || ' ' || polcmd::text || ' '
       || polpermissive || ' a ' || (SELECT string_agg(n, ',' ORDER BY n) FROM nombre
                                     WHERE oid = ANY (polroles)) || ': '
       || coalesce(pg_get_expr(polqual, polrelid), '') || ' / '
       || coalesce(pg_get_expr(polwithcheck, polrelid), '')
FROM pg_policy
UNION ALL
SELECT 'rol ' || n.n || ': ' || concat_ws(',', rolsuper, rolinherit, rolcreaterole, rolcreatedb,
                                          rolcanlogin, rolreplication, rolbypassrls, rolconnlimit)
FROM pg_roles r JOIN nombre n ON n.oid = r.oid WHERE n.n LIKE '·%'
UNION ALL
SELECT 'miembro ' || m.n || ' de ' || r.n || CASE WHEN admin_option THEN ' con administración'
       ELSE '' END || ' por ' || g.n
FROM pg_auth_members a JOIN nombre m ON m.oid = a.member JOIN nombre r ON r.oid = a.roleid
JOIN nombre g ON g.oid = a.grantor WHERE m.n LIKE '·%' OR r.n LIKE '·%'
UNION ALL
SELECT 'servidor ' || replace(concat_ws('/', propietario, grupo, habilitados), current_database(),
                              '·')
FROM veld.servidor
)sql";

std::set<std::string> derechos(const ServidorPrueba& s) {
  std::set<std::string> lineas;
  for (const auto& fila : s.consultar(kDerechos)) lineas.insert(fila.at(0).value_or("NULL"));
  return lineas;
}

// The lines of a that b lacks.
std::string faltan(const std::set<std::string>& a, const std::set<std::string>& b) {
  std::string texto;
  for (const auto& l : a)
    if (!b.count(l)) texto += "  " + l + "\n";
  return texto;
}

// The template holds veld plantilla's spares, so the fresh one lays out as many (veld reponer).
void mismosDerechosQueNueva(prueba::Disposicion disposicion) {
  const ServidorPrueba nueva(prueba::Disposicion::Nueva);
  ASSERT_EQ(nueva.veld({"reponer"}), 0);
  const ServidorPrueba copia(disposicion);
  const auto esperados = derechos(nueva);
  const auto hallados = derechos(copia);
  EXPECT_GT(esperados.size(), 100u);
  EXPECT_TRUE(faltan(esperados, hallados).empty()) << "Faltan en la copia:\n"
                                                   << faltan(esperados, hallados);
  EXPECT_TRUE(faltan(hallados, esperados).empty()) << "Sobran en la copia:\n"
                                                   << faltan(hallados, esperados);
}

TEST(CopiaDeServidor, CopyHasTheOwnersAndRightsOfAFreshInit) {
  mismosDerechosQueNueva(prueba::Disposicion::Copia);
}

// A copy made ahead under a name of its own, then taken: renamed with its roles.
TEST(CopiaDeServidor, ACopyMadeAheadAndTakenHasTheOwnersAndRightsOfAFreshInit) {
  mismosDerechosQueNueva(prueba::Disposicion::Reservada);
}

// The template's spares are the copy's, signed for its roles: its first aliases take them.
void entregaLasReservas(prueba::Disposicion disposicion) {
  const ServidorPrueba copia(disposicion);
  const auto reservas = copia.consultar(
      "SELECT modelo, count(*) FILTER (WHERE firma = veld.firma_plantillas()), count(*) FROM "
      "veld.reservas GROUP BY 1 ORDER BY 1");
  EXPECT_EQ(reservas, (prueba::Filas{{"docentes", "2", "2"}, {"presentacion", "2", "2"}}));
  const auto primera =
      copia.consultar("SELECT min(esquema) FROM veld.reservas WHERE modelo = 'presentacion'");
  copia.consultar("SELECT veld.agregar_alias('USR_32_Primera', 'a')");
  EXPECT_EQ(copia.consultar("SELECT EsquemaServidor FROM sis_mirtel.Esquemas WHERE Esquema = "
                            "'USR_32_Primera'"),
            primera);
}

TEST(CopiaDeServidor, ACopyHandsOutTheSparesOfItsTemplate) {
  entregaLasReservas(prueba::Disposicion::Copia);
}

TEST(CopiaDeServidor, ACopyMadeAheadAndTakenHandsOutTheSparesOfItsTemplate) {
  entregaLasReservas(prueba::Disposicion::Reservada);
}

// Each copy enables its users in a role of its own: a change of users in one leaves another's
// enabled users as they are.
TEST(CopiaDeServidor, CopiesEnableTheirUsersApart) {
  const ServidorPrueba a;
  const ServidorPrueba b;
  for (const auto* s : {&a, &b}) s->grupo("Operadores", "IniciarClientes");
  const auto usuario = a.usuario("operador", "clave", "Operadores");
  b.usuario("operador", "clave", "Operadores", "0");
  const auto habilitado =
      "SELECT pg_has_role('" + usuario + "', '" + a.base() + "_habilitados', 'MEMBER')";
  EXPECT_EQ(a.consultar(habilitado).at(0).at(0), "t");
  EXPECT_EQ(b.veld({"user", "remove", b.base() + "_operador"}), 0);
  EXPECT_EQ(a.consultar(habilitado).at(0).at(0), "t");
  EXPECT_NE(a.consultar("SELECT habilitados FROM veld.servidor").at(0).at(0),
            b.consultar("SELECT habilitados FROM veld.servidor").at(0).at(0));
}

}  // namespace
