// veldUsuarios.h — users and groups of the server: login roles plus their management rows.
#pragma once
#include <functional>

#include "server/veldConexion.h"
#include "server/veldOpciones.h"

namespace veld {

// The group's rights, in the order of the management table.
extern const char* const kDerechos[9];

// The fewest characters of a password that veld reads.
constexpr std::size_t kLargoContrasenia = 8;

// Connection limits of a user's login role. An enabled user may keep three programs signed in
// with six presentations open each (a program holds four connections and one per open
// presentation); a higher limit set by hand (ALTER ROLE ... CONNECTION LIMIT) is kept while he
// stays enabled. Any other user may only sign in and read his refusal: the session and the
// management and model databases, with room for one more connection of his (a program or a
// client still open) that would otherwise take the place of the refusal.
constexpr int kConexionesHabilitado = 3 * (4 + 6);
constexpr int kConexionesSinHabilitar = 4;

// Reads the password without echo from a terminal, or one line of standard input; a non-empty
// one shorter than kLargoContrasenia characters is refused. The routines below take the password
// their caller gives.
std::string leerContrasenia();

// Waits for the administration's turn on the server's database, held until the transaction
// ends: users, groups and their rights are changed one command at a time (two changing the
// rights on one schema at once would collide). The server's routines that change rights take the
// same turn (veld.tomar_turno), which veld init cannot call before it has laid them out.
void tomarTurno(Conexion& c);

// Lays out veld.ajustar_conexiones(rol), which gives a user's login role (every user's, without
// one) the connection limit above. It changes roles, which the database's owner may not: the
// cluster owner lays it out as his own, for the owner's routines alone to call.
void disponerConexiones(Conexion& c, const Destino& d);

// user add|set|remove NAME: the login role is the lower-cased name. "add" and "set --contrasenia"
// take the password from contrasenia, called once the command's checks have passed; an empty one
// is refused. Each command of users or groups runs in the administration's turn; as it commits,
// the connection limits come into step and the users it blocks, removes or leaves no longer
// enabled lose their connections, as for any change written in the management tables.
void usuario(const Destino& d, const std::string& accion, const std::string& nombre,
             const Opciones& o, const std::function<std::string()>& contrasenia = leerContrasenia);
// The same over a connection of the cluster owner to the server's database, for several commands
// in a row.
void usuario(Conexion& c, const Destino& d, const std::string& accion, const std::string& nombre,
             const Opciones& o, const std::function<std::string()>& contrasenia);

// group add|set|remove NAME; --derechos takes a comma-separated list of rights (ignoring case).
void grupo(const Destino& d, const std::string& accion, const std::string& nombre,
           const Opciones& o);
// The same over a connection of the cluster owner to the server's database.
void grupo(Conexion& c, const std::string& accion, const std::string& nombre, const Opciones& o);

}  // namespace veld
