// veldUsuarios.cpp — users and groups of the server.
#include "server/veldUsuarios.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <set>
#include <sstream>

namespace veld {

// The rights in the order their SQL assignments are built by asignacionDerechos; each name is used
// as a column of sis_mirtel.GruposUsuarios, so the nine names must match those columns.
const char* const kDerechos[9] = {"AdministrarVeld",     "IniciarVeld",
                                  "AdministrarClientes", "AdministrarClientesModelos",
                                  "IniciarClientes",     "IniciarClientesModelos",
                                  "ModoDebug",           "ModoSeguro",
                                  "ModoSilencioso"};

namespace {

// The items of a list separated by commas, without the blanks around each.
std::vector<std::string> lista(const std::string& texto) {
  // Splits on every comma, so "a,,b" yields two items; an item made only of blanks or tabs is
  // dropped rather than kept as an empty string.
  std::vector<std::string> partes;
  std::stringstream s(texto);
  for (std::string p; std::getline(s, p, ',');) {
    // Trims by the first and last non-blank positions: for " 32 " inicio is 1 and the last is 2,
    // giving substr(1, 2) == "32".
    const auto inicio = p.find_first_not_of(" \t");
    if (inicio != std::string::npos)
      partes.push_back(p.substr(inicio, p.find_last_not_of(" \t") - inicio + 1));
  }
  return partes;
}

// Boolean text for the query parameters, which travel as strings.
std::string verdad(bool valor) {
  return valor ? "true" : "false";
}

// The password the source gives; an empty one is refused.
std::string contraseniaDe(const std::function<std::string()>& fuente) {
  // The source is called here and only here, so callers reach it only after their own checks have
  // passed.
  std::string clave = fuente();
  if (clave.empty()) throw Error("La contraseña no puede estar vacía.");
  return clave;
}

// The role's SCRAM verifier, so the password itself never travels to the server or its log.
std::string verificador(Conexion& c, const std::string& rol, const std::string& clave) {
  // The unique_ptr hands the libpq buffer back to PQfreemem on every exit, including the copy into
  // the returned string.
  std::unique_ptr<char, decltype(&PQfreemem)> v(
      PQencryptPasswordConn(c.pg(), clave.c_str(), rol.c_str(), "scram-sha-256"), &PQfreemem);
  // A null result means libpq could not build the verifier; the error text is taken from the
  // connection.
  if (!v) throw errorDelServidor(c.pg(), nullptr);
  return v.get();
}

// Validates the name and returns the login role as the server lower-cases it, so the role name
// follows the server's own rule and not the client's locale.
std::string rolDe(Conexion& c, const std::string& nombre) {
  // 63 bytes is the PostgreSQL role-name limit; a longer name would be truncated by the server and
  // collide with another user's role.
  if (nombre.size() > 63)
    throw Error("El nombre de usuario \"" + nombre +
                "\" es demasiado largo: el servidor admite hasta 63 bytes (su nombre de rol).");
  if (nombre.empty() || nombre.find_first_of("\r\n\t") != std::string::npos)
    throw Error("Nombre de usuario no válido: " + nombre);
  return *c.ejecutar("SELECT lower($1)", {nombre}).at(0).at(0);
}

// A new user's role never bears a name a database would take as one of its own roles.
void exigirRolDeUsuario(const std::string& rol, const std::string& nombre) {
  // Rejects any role ending with one of kSufijosRoles, checked by comparing the role's tail; a
  // role shorter than a suffix cannot match it.
  for (const std::string sufijo : kSufijosRoles)
    if (rol.size() >= sufijo.size() &&
        rol.compare(rol.size() - sufijo.size(), sufijo.size(), sufijo) == 0)
      throw Error("El nombre de usuario \"" + nombre +
                  "\" termina como los roles propios de una base («_propietario», «_usuarios», "
                  "«_habilitados»): elija otro.");
}

// Group lookup ignores case, so "Docentes" and "docentes" name the same group; a missing group
// throws instead of returning an empty id.
std::string idGrupo(Conexion& c, const std::string& grupo) {
  const auto f = c.ejecutar(
      "SELECT idGruposUsuarios FROM sis_mirtel.GruposUsuarios WHERE lower(Grupo) = lower($1)",
      {grupo});
  if (f.empty()) throw Error("El grupo no existe: " + grupo);
  return *f.at(0).at(0);
}

std::string idUsuario(Conexion& c, const std::string& nombre) {
  const auto f = c.ejecutar(
      "SELECT idUsuarios FROM sis_mirtel.Usuarios WHERE lower(Usuario) = lower($1)", {nombre});
  if (f.empty()) throw Error("El usuario no existe: " + nombre);
  return *f.at(0).at(0);
}

// Replaces the user's model permissions by the listed models (by their convocatoria number).
void asignarModelos(Conexion& c, const std::string& id, const std::string& modelos) {
  // Deletes first, so the list replaces rather than adds; an empty list leaves the user with no
  // model permissions.
  c.ejecutar("DELETE FROM sis_mirtel.UsuariosModelos WHERE idUsuarios = $1", {id});
  for (const auto& m : lista(modelos)) {
    // The number is compared as text against idConvocatorias, so "32" matches but "032" does not;
    // RETURNING 1 makes an unmatched number show up as an empty result and throw.
    const auto f = c.ejecutar(
        "INSERT INTO sis_mirtel.UsuariosModelos (idUsuarios, idModelos, Permiso) "
        "SELECT $1, idModelos, true FROM sis_mirtel.Modelos WHERE idConvocatorias::text = $2 "
        "RETURNING 1",
        {id, m});
    if (f.empty()) throw Error("El modelo no existe: " + m);
  }
}

// The order matters: name checks, duplicate check and group lookup all run before the password is
// asked for, and the role exists before the management row whose triggers bring it into step.
void agregarUsuario(Conexion& c, const Destino& d, const std::string& nombre, const Opciones& o,
                    const std::function<std::string()>& contrasenia) {
  const auto rol = rolDe(c, nombre);
  exigirRolDeUsuario(rol, nombre);
  // One query checks both places: an existing cluster role (of any kind) or a management row with
  // the same lower-cased name both count as a duplicate.
  if (!c.ejecutar("SELECT 1 FROM pg_roles WHERE rolname = $1 UNION ALL SELECT 1 FROM "
                  "sis_mirtel.Usuarios WHERE lower(Usuario) = $1",
                  {rol})
           .empty())
    throw Error("El usuario ya existe: " + nombre);
  const auto id = idGrupo(c, *opcion(o, "grupo"));
  const auto clave = contraseniaDe(contrasenia);
  // The password goes in as a SCRAM verifier literal, and IN ROLE makes the new login a member of
  // the server's user group in the same statement.
  c.ejecutar("CREATE ROLE " + c.identificador(rol) + " LOGIN PASSWORD " +
             c.literal(verificador(c, rol, clave)) + " IN ROLE " + c.identificador(d.grupo()));
  const auto* desc = opcion(o, "descripcion");
  const auto f = c.ejecutar(
      "INSERT INTO sis_mirtel.Usuarios (idGruposUsuarios, Usuario, Descripcion, Sistema, "
      "Bloqueado) VALUES ($1, $2, $3, $4, $5) RETURNING idUsuarios",
      {id, nombre, desc ? Valor(*desc) : Valor(), verdad(si(o, "sistema")),
       verdad(si(o, "bloqueado"))});
  // Without --modelos the user gets the models with convocatoria numbers 32 and 0, the two the
  // client checks for at sign-in.
  asignarModelos(c, *f.at(0).at(0), opcion(o, "modelos") ? *opcion(o, "modelos") : "32,0");
}

// rolDe runs first for its checks; each option present updates its own column, and an absent one
// leaves the stored value as it is.
void cambiarUsuario(Conexion& c, const std::string& nombre, const Opciones& o,
                    const std::function<std::string()>& contrasenia) {
  const auto rol = rolDe(c, nombre);
  const auto id = idUsuario(c, nombre);
  if (const auto* g = opcion(o, "grupo"))
    c.ejecutar("UPDATE sis_mirtel.Usuarios SET idGruposUsuarios = $1 WHERE idUsuarios = $2",
               {idGrupo(c, *g), id});
  if (const auto* desc = opcion(o, "descripcion"))
    c.ejecutar("UPDATE sis_mirtel.Usuarios SET Descripcion = $1 WHERE idUsuarios = $2",
               {*desc, id});
  if (opcion(o, "sistema"))
    c.ejecutar("UPDATE sis_mirtel.Usuarios SET Sistema = $1 WHERE idUsuarios = $2",
               {verdad(si(o, "sistema")), id});
  if (opcion(o, "bloqueado"))
    c.ejecutar("UPDATE sis_mirtel.Usuarios SET Bloqueado = $1 WHERE idUsuarios = $2",
               {verdad(si(o, "bloqueado")), id});
  if (const auto* m = opcion(o, "modelos")) asignarModelos(c, id, *m);
  // The password is only changed when --contrasenia is given; only then is the password source
  // called.
  if (opcion(o, "contrasenia"))
    c.ejecutar("ALTER ROLE " + c.identificador(rol) + " PASSWORD " +
               c.literal(verificador(c, rol, contraseniaDe(contrasenia))));
}

void quitarUsuario(Conexion& c, const std::string& nombre) {
  const auto rol = rolDe(c, nombre);
  const auto id = idUsuario(c, nombre);
  // Rows naming the user by text are matched on the lower-cased role, the same form rolDe returns.
  c.ejecutar("DELETE FROM sis_mirtel.Transferencias WHERE lower(Usuario) = $1", {rol});
  c.ejecutar("DELETE FROM sis_mirtel.Sesiones WHERE lower(Usuario) = $1", {rol});
  c.ejecutar("DELETE FROM sis_mirtel.Usuarios WHERE idUsuarios = $1", {id});
  // The large objects a login could make before they were closed to it are its only lasting
  // objects in the database; they go with it.
  c.ejecutar(
      "SELECT lo_unlink(oid) FROM pg_largeobject_metadata WHERE lomowner = $1::regrole",
      {c.identificador(rol)});
  // DROP ROLE comes last because PostgreSQL refuses to drop a role that still owns objects, such
  // as the large objects unlinked above.
  c.ejecutar("DROP ROLE " + c.identificador(rol));
}

// The rights as SQL assignments: the listed ones true, the other ones false.
std::string asignacionDerechos(const std::string& texto) {
  // A set, so repeated or differently cased names count once; an empty text sets every right to
  // false.
  std::set<std::string> pedidos;
  for (const auto& p : lista(texto)) pedidos.insert(minusculas(p));
  std::string sql;
  for (const char* derecho : kDerechos) {
    // Erasing each known right leaves only unknown names in the set: for "ModoDebug, iniciarveld"
    // the SQL reads "AdministrarVeld = false, IniciarVeld = true, …, ModoDebug = true, …" and the
    // set ends empty.
    const bool si = pedidos.erase(minusculas(derecho)) > 0;
    sql += std::string(sql.empty() ? "" : ", ") + derecho + " = " + (si ? "true" : "false");
  }
  // The first leftover in sorted order is named in the error.
  if (!pedidos.empty()) throw Error("Derecho desconocido: " + *pedidos.begin());
  return sql;
}

// Runs a command of users or groups in a transaction, in the administration's turn. The tables'
// triggers bring the enabled users' role, the connection limits and the sessions into step.
void administrar(Conexion& c, const std::function<void()>& orden) {
  enTransaccion(c, [&] {
    // The turn is taken inside the transaction, so the advisory lock is released only when the
    // command commits or rolls back.
    tomarTurno(c);
    orden();
  });
}

}  // namespace

void tomarTurno(Conexion& c) {
  // A transaction-level advisory lock keyed by the hash of a fixed string; any routine using the
  // same string waits here for the current holder to commit.
  c.ejecutar("SELECT pg_advisory_xact_lock(hashtext('veld.administracion'))");
}

void disponerConexiones(Conexion& c, const Destino& d) {
  // The limit due to the login role r, enabled when h is found.
  const std::string debido =
      "CASE WHEN h.member IS NULL THEN " + std::to_string(kConexionesSinHabilitar) +
      " ELSE greatest(r.rolconnlimit, " + std::to_string(kConexionesHabilitado) + ") END";
  // SECURITY DEFINER runs the function with its creator's rights, and pinning search_path to
  // pg_catalog and pg_temp keeps callers from substituting objects the body looks up by name.
  c.ejecutar(R"(CREATE OR REPLACE FUNCTION veld.ajustar_conexiones(p_rol oid DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v record;
BEGIN
  FOR v IN
    SELECT r.rolname, r.rolconnlimit, )" +
             debido + R"( AS debido
    FROM veld.servidor s
    JOIN pg_auth_members m ON m.roleid = to_regrole(quote_ident(s.grupo))
    JOIN pg_roles r ON r.oid = m.member
    LEFT JOIN pg_auth_members h
      ON h.member = r.oid AND h.roleid = to_regrole(quote_ident(s.habilitados))
    WHERE r.rolcanlogin AND NOT r.rolsuper AND (p_rol IS NULL OR r.oid = p_rol)
  LOOP
    IF v.debido <> v.rolconnlimit THEN
      EXECUTE format('ALTER ROLE %I CONNECTION LIMIT %s', v.rolname, v.debido);
    END IF;
  END LOOP;
END
$$)");
  // Without the REVOKE every role could execute the function, since PostgreSQL grants EXECUTE to
  // PUBLIC by default.
  c.ejecutar("REVOKE ALL ON FUNCTION veld.ajustar_conexiones(oid) FROM PUBLIC");
  c.ejecutar("GRANT EXECUTE ON FUNCTION veld.ajustar_conexiones(oid) TO " +
             c.identificador(d.propietario()));
}

std::string leerContrasenia() {
  std::string clave;
  // Echo is turned off only for a terminal; piped input is read as one plain line.
  if (isatty(STDIN_FILENO)) {
    termios antes{};
    tcgetattr(STDIN_FILENO, &antes);
    termios sinEco = antes;
    sinEco.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &sinEco);
    std::cerr << "Contraseña: " << std::flush;
    std::getline(std::cin, clave);
    // The saved settings are restored before anything else can fail, so the terminal is not left
    // without echo.
    tcsetattr(STDIN_FILENO, TCSANOW, &antes);
    std::cerr << "\n";
  } else {
    std::getline(std::cin, clave);
  }
  std::size_t caracteres = 0;
  // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "contraseña" is 11 bytes
  // but 10 characters.
  for (const unsigned char ch : clave) caracteres += (ch & 0xC0) != 0x80;
  // An empty line passes here and is refused later by contraseniaDe, which names the empty
  // password as the fault.
  if (!clave.empty() && caracteres < kLargoContrasenia)
    throw Error("La contraseña es demasiado corta: debe tener al menos " +
                std::to_string(kLargoContrasenia) + " caracteres.");
  return clave;
}

void usuario(const Destino& d, const std::string& accion, const std::string& nombre,
             const Opciones& o, const std::function<std::string()>& contrasenia) {
  Conexion c(d, d.base);
  usuario(c, d, accion, nombre, o, contrasenia);
}

// The action is checked inside the transaction, so an unknown action aborts it before anything is
// changed.
void usuario(Conexion& c, const Destino& d, const std::string& accion, const std::string& nombre,
             const Opciones& o, const std::function<std::string()>& contrasenia) {
  const auto orden = [&] {
    if (accion == "add")
      agregarUsuario(c, d, nombre, o, contrasenia);
    else if (accion == "set")
      cambiarUsuario(c, nombre, o, contrasenia);
    else if (accion == "remove")
      quitarUsuario(c, nombre);
    else
      throw Error("Acción desconocida: " + accion);
  };
  administrar(c, orden);
}

void grupo(const Destino& d, const std::string& accion, const std::string& nombre,
           const Opciones& o) {
  Conexion c(d, d.base);
  grupo(c, accion, nombre, o);
}

void grupo(Conexion& c, const std::string& accion, const std::string& nombre, const Opciones& o) {
  // "add" does not return: after inserting it falls through to the "set" steps below, so
  // --derechos and --descripcion also apply to a new group.
  administrar(c, [&] {
    const auto* desc = opcion(o, "descripcion");
    const auto* derechos = opcion(o, "derechos");
    if (accion == "add") {
      if (!c.ejecutar("SELECT 1 FROM sis_mirtel.GruposUsuarios WHERE lower(Grupo) = lower($1)",
                      {nombre})
               .empty())
        throw Error("El grupo ya existe: " + nombre);
      c.ejecutar("INSERT INTO sis_mirtel.GruposUsuarios (Grupo, Descripcion) VALUES ($1, $2)",
                 {nombre, desc ? Valor(*desc) : Valor()});
    } else if (accion == "remove") {
      const auto id = idGrupo(c, nombre);
      // A group with users cannot be removed; the message tells the administrator to move or
      // remove them first.
      if (!c.ejecutar("SELECT 1 FROM sis_mirtel.Usuarios WHERE idGruposUsuarios = $1", {id})
               .empty())
        throw Error("El grupo " + nombre +
                    " tiene usuarios: páselos a otro grupo o elimínelos antes de eliminarlo.");
      c.ejecutar("DELETE FROM sis_mirtel.GruposUsuarios WHERE idGruposUsuarios = $1", {id});
      return;
    } else if (accion != "set") {
      throw Error("Acción desconocida: " + accion);
    }
    const auto id = idGrupo(c, nombre);
    if (desc)
      c.ejecutar(
          "UPDATE sis_mirtel.GruposUsuarios SET Descripcion = $1 WHERE idGruposUsuarios = $2",
          {*desc, id});
    if (derechos)
      c.ejecutar("UPDATE sis_mirtel.GruposUsuarios SET " + asignacionDerechos(*derechos) +
                     " WHERE idGruposUsuarios = $1",
                 {id});
  });
}

}  // namespace veld
