// veldUsuarios.h — users and groups of the server: login roles plus their management rows.
#pragma once
#include <functional>

#include "server/veldConexion.h"
#include "server/veldOpciones.h"

namespace veld {

// The group's rights, in the order of the management table.
extern const char* const kDerechos[9];

// Reads the password without echo from a terminal, or one line of standard input.
std::string leerContrasenia();

// user add|set|remove NAME: the login role is the lower-cased name. "add" and "set --contrasenia"
// take the password from contrasenia, called once the command's checks have passed; an empty one
// is refused.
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
