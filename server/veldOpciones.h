// veldOpciones.h — the veld tool's command line: its commands, the options each one takes, their
// checks and the usage text, all from one table.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "server/veldConexion.h"

namespace veld {

// Options of a command by name without the leading "--", their values checked: a yes/no option
// holds "si" or "no", a number its digits, a flag "".
using Opciones = std::map<std::string, std::string>;

struct Orden {
  std::string nombre;  // "init", "user add", ... ; "ayuda" for --help
  std::string objeto;  // the name a user or group command acts on
  Opciones opciones;   // the command's own and the ones every command takes (--base ...)
};

// A command line that names no command: veld answers with the usage text.
struct ErrorUso : Error {
  using Error::Error;
};

// Reads the arguments after the program's name; an option given twice takes its last value. An
// option the command does not take, a missing one it needs, or a bad value raise Error; words that
// name no command raise ErrorUso.
Orden leerOrden(const std::vector<std::string>& argumentos);

// Every command with the options it takes.
std::string uso();

// The option's value, or null when it was not given.
const std::string* opcion(const Opciones& o, const char* nombre);
// A yes/no option given as yes.
bool si(const Opciones& o, const char* nombre);
// A number option's value, or the default when it was not given.
int numero(const Opciones& o, const char* nombre, int porDefecto);

// The text in lower case (ASCII letters), as names and rights are compared.
std::string minusculas(std::string s);

}  // namespace veld
