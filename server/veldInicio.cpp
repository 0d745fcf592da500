// veldInicio.cpp — laying out, upgrading and removing the server's database.
#include "server/veldInicio.h"

#include "server/veldReservas.h"
#include "server/veldUsuarios.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace veld {

namespace {

namespace fs = std::filesystem;

// Folder of SQL files and the schema it lays out; empty schema: the databases of that model.
struct Modelo {
  const char* carpeta;
  const char* esquema;
};
constexpr Modelo kModelos[] = {
    {"veld", "veld"},  {"mirtel", "sis_mirtel"}, {"sis32", "sis_32"},
    {"sis1", "sis_1"}, {"presentacion", ""},     {"docentes", ""},
};

std::string leer(const fs::path& archivo) {
  std::ifstream in(archivo, std::ios::binary);
  if (!in) throw Error("No se pudo leer " + archivo.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<fs::path> archivosSql(const fs::path& carpeta) {
  std::vector<fs::path> archivos;
  if (fs::is_directory(carpeta))
    for (const auto& e : fs::directory_iterator(carpeta))
      if (e.is_regular_file() && e.path().extension() == ".sql") archivos.push_back(e.path());
  std::sort(archivos.begin(), archivos.end());
  return archivos;
}

bool existe(Conexion& c, const char* consulta, const std::string& nombre) {
  return !c.ejecutar(consulta, {nombre}).empty();
}

// A role of the database's own, made when missing; one of that name that signs in is a user's,
// and the database never takes it as its own.
void crearRol(Conexion& c, const std::string& rol) {
  const auto filas = c.ejecutar("SELECT rolcanlogin FROM pg_roles WHERE rolname = $1", {rol});
  if (filas.empty())
    c.ejecutar("CREATE ROLE " + c.identificador(rol) + " NOLOGIN");
  else if (*filas.at(0).at(0) == "t")
    throw Error("El rol «" + rol + "» es el de un usuario que inicia sesión: la base no puede " +
                "tomarlo como uno de sus roles propios. Elimine ese usuario o elija otro " +
                "nombre para la base.");
}

// The roles of the server and the database, the latter made from the template given (template0:
// empty) and reached by the user group only; false when the database was there already.
bool crearBase(Conexion& c, const Destino& d, const std::string& plantilla) {
  crearRol(c, d.propietario());
  crearRol(c, d.grupo());
  crearRol(c, d.habilitados());
  c.ejecutar("GRANT " + c.identificador(d.habilitados()) + " TO " +
             c.identificador(d.propietario()) + " WITH ADMIN OPTION");
  // The deletion of a work database ends the sessions of other users that hold its tables.
  c.ejecutar("GRANT pg_signal_backend TO " + c.identificador(d.propietario()));
  // The cluster's own databases are the cluster owner's alone; servers laid out side by side
  // change that once, one at a time.
  enTransaccion(c, [&] {
    c.ejecutar("SELECT pg_advisory_xact_lock(hashtext('veld.postgres'))");
    if (existe(c,
               "SELECT 1 FROM pg_database WHERE datname IN ('postgres', 'template1') AND "
               "(datacl IS NULL OR EXISTS (SELECT 1 FROM aclexplode(datacl) "
               "WHERE grantee = 0 AND privilege_type = $1))",
               "CONNECT"))
      c.ejecutar("REVOKE CONNECT ON DATABASE postgres, template1 FROM PUBLIC");
  });
  if (existe(c, "SELECT 1 FROM pg_database WHERE datname = $1", d.base)) return false;
  const auto base = c.identificador(d.base);
  c.ejecutar("CREATE DATABASE " + base + " OWNER " + c.identificador(d.propietario()) +
             " TEMPLATE " + c.identificador(plantilla) + " ENCODING 'UTF8'");
  c.ejecutar("REVOKE ALL ON DATABASE " + base + " FROM PUBLIC");
  c.ejecutar("GRANT CONNECT ON DATABASE " + base + " TO " + c.identificador(d.grupo()));
  return true;
}

// Drops the database, ending its connections. A connection busy in a step it cannot leave at once
// makes the server refuse; it is asked again for a while.
void soltarBase(Conexion& c, const std::string& base) {
  for (int intento = 1;; ++intento) {
    try {
      c.ejecutar("DROP DATABASE IF EXISTS " + c.identificador(base) + " WITH (FORCE)");
      return;
    } catch (const Error&) {
      if (intento == 10) throw;
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  }
}

// A system schema that is missing is laid out again from all its files.
void restaurarEsquema(Conexion& c, const std::string& esquema) {
  if (existe(c, "SELECT 1 FROM pg_namespace WHERE nspname = $1", esquema)) return;
  c.ejecutar("DELETE FROM veld.aplicados WHERE esquema = $1", {esquema});
  c.ejecutar("CREATE SCHEMA " + c.identificador(esquema));
}

// Record locks are taken by the owner only: the enabled users take them through the server's
// routines (veld.bloquear_registro), which lock only where they may read, and let them go
// themselves.
void reservarBloqueos(Conexion& c, const Destino& d) {
  const auto habilitados = c.identificador(d.habilitados());
  for (const auto& f :
       c.ejecutar("SELECT oid::regprocedure::text, proname ~ '^pg_advisory_unlock' "
                  "FROM pg_proc WHERE proname ~ '^pg_(try_)?advisory_' ORDER BY 1")) {
    const auto funcion = "FUNCTION " + *f.at(0);
    c.ejecutar("REVOKE EXECUTE ON " + funcion + " FROM PUBLIC");
    c.ejecutar("GRANT EXECUTE ON " + funcion + " TO " + c.identificador(d.propietario()));
    c.ejecutar((*f.at(1) == "t" ? "GRANT EXECUTE ON " + funcion + " TO "
                                : "REVOKE EXECUTE ON " + funcion + " FROM ") +
               habilitados);
  }
}

// No login creates a large object: the program uses none, and one is stored without bound and
// keeps its owner from being removed. The routines that create them are the database's own
// catalog's, so each database is closed on its own.
void cerrarObjetosGrandes(Conexion& c) {
  for (const auto& f :
       c.ejecutar("SELECT oid::regprocedure::text FROM pg_proc "
                  "WHERE pronamespace = 'pg_catalog'::regnamespace "
                  "AND proname IN ('lo_creat', 'lo_create', 'lo_import', 'lo_from_bytea')"))
    c.ejecutar("REVOKE EXECUTE ON FUNCTION " + *f.at(0) + " FROM PUBLIC");
}

int aplicar(Conexion& c, const std::string& esquema, const std::string& modelo) {
  const auto filas = c.ejecutar("SELECT veld.aplicar_plantillas($1, $2)", {esquema, modelo});
  return std::stoi(*filas.at(0).at(0));
}

}  // namespace

int inicializar(const Destino& d) {
  {
    Conexion c(d, "postgres");
    crearBase(c, d, "template0");
  }
  Conexion c(d, d.base);
  int aplicados = 0;
  enTransaccion(c, [&] {
    tomarTurno(c);
    reservarBloqueos(c, d);
    cerrarObjetosGrandes(c);
    c.ejecutar("SET LOCAL ROLE " + c.identificador(d.propietario()));
    c.ejecutar(leer(fs::path(d.esquemas) / ".." / "veld.sql"));
    c.ejecutar(
        "INSERT INTO veld.servidor (propietario, grupo, habilitados) VALUES ($1, $2, $3) "
        "ON CONFLICT (unica) DO UPDATE SET propietario = EXCLUDED.propietario, "
        "grupo = EXCLUDED.grupo, habilitados = EXCLUDED.habilitados",
        {d.propietario(), d.grupo(), d.habilitados()});
    // The routine that changes the users' roles is the cluster owner's, laid out before anything
    // that calls it.
    c.ejecutar("RESET ROLE");
    disponerConexiones(c, d);
    c.ejecutar("SET LOCAL ROLE " + c.identificador(d.propietario()));
    for (const auto& m : kModelos) {
      std::string nombres;
      for (const auto& archivo : archivosSql(fs::path(d.esquemas) / m.carpeta)) {
        c.ejecutar(
            "INSERT INTO veld.plantillas (modelo, archivo, texto) VALUES ($1, $2, $3) "
            "ON CONFLICT (modelo, archivo) DO UPDATE SET texto = EXCLUDED.texto",
            {std::string(m.carpeta), archivo.filename().string(), leer(archivo)});
        nombres += archivo.filename().string() + '/';
      }
      c.ejecutar(
          "DELETE FROM veld.plantillas WHERE modelo = $1 AND "
          "archivo <> ALL (string_to_array($2, '/'))",
          {std::string(m.carpeta), nombres});
    }
    for (const auto& m : kModelos) {
      if (*m.esquema) {
        restaurarEsquema(c, m.esquema);
        aplicados += aplicar(c, m.esquema, m.carpeta);
        continue;
      }
      for (const auto& fila : c.ejecutar(
               "SELECT EsquemaServidor FROM sis_mirtel.Esquemas WHERE Plantilla = $1 ORDER BY 1",
               {std::string(m.carpeta)}))
        aplicados += aplicar(c, *fila.at(0), m.carpeta);
    }
    c.ejecutar(leer(fs::path(d.esquemas) / ".." / "rutinas.sql"));
    c.ejecutar(
        "SELECT veld.restaurar_alias_sistema(), veld.ajustar_habilitados(), "
        "veld.descartar_reservas(), veld.ajustar_conexiones()");
    c.ejecutar("RESET ROLE");
  });
  return aplicados;
}

void hacerPlantilla(const Destino& d, int reservas) {
  inicializar(d);
  reponer(d, reservas);
  Conexion c(d, "postgres");
  const auto base = c.identificador(d.base);
  c.ejecutar("ALTER DATABASE " + base + " OWNER TO CURRENT_USER");
  c.ejecutar("ALTER DATABASE " + base + " ALLOW_CONNECTIONS false");
}

void copiar(const Destino& d, const std::string& plantilla) {
  {
    Conexion c(d, "postgres");
    if (!existe(c,
                "SELECT 1 FROM pg_database WHERE datname = $1 AND NOT datallowconn AND "
                "datdba = (SELECT oid FROM pg_roles WHERE rolname = current_user)",
                plantilla))
      throw Error("«" + plantilla + "» no es una plantilla hecha con veld plantilla.");
    if (!crearBase(c, d, plantilla)) throw Error("La base " + d.base + " ya existe.");
  }
  Conexion c(d, d.base);
  c.ejecutar("SELECT veld.tomar_roles($1, $2, $3)", {d.propietario(), d.grupo(), d.habilitados()});
}

void eliminar(const Destino& d) {
  Conexion c(d, "postgres");
  const auto usuarios = c.ejecutar(
      "SELECT r.rolname FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.member "
      "JOIN pg_roles g ON g.oid = m.roleid WHERE g.rolname = $1",
      {d.grupo()});
  soltarBase(c, d.base);
  for (const auto& u : usuarios) c.ejecutar("DROP ROLE IF EXISTS " + c.identificador(*u.at(0)));
  c.ejecutar("DROP ROLE IF EXISTS " + c.identificador(d.habilitados()));
  c.ejecutar("DROP ROLE IF EXISTS " + c.identificador(d.grupo()));
  c.ejecutar("DROP ROLE IF EXISTS " + c.identificador(d.propietario()));
}

}  // namespace veld
