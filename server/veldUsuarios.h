// veldUsuarios.h — users and groups of the server: login roles plus their management rows.
#pragma once
#include "server/veldConexion.h"
#include "server/veldOpciones.h"

namespace veld {

// The group's rights, in the order of the management table.
extern const char* const kDerechos[9];

// user add|set|remove NAME: the login role is the lower-cased name. "add" and "set --contrasenia"
// read the password from the terminal (without echo) or from standard input.
void usuario(const Destino& d, const std::string& accion, const std::string& nombre,
             const Opciones& o);

// group add|set|remove NAME; --derechos takes a comma-separated list of rights (ignoring case).
void grupo(const Destino& d, const std::string& accion, const std::string& nombre,
           const Opciones& o);

}  // namespace veld
