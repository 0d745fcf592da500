// veld.cpp — the server's administration tool.
//   veld [--base B] [--puerto N] [--socket DIR] [--esquemas DIR] COMMAND ...
//   init                              lay out or upgrade the server's database
//   drop                              remove the database and its roles
//   user add|set|remove NAME [--grupo G] [--descripcion D] [--modelos 32,0] [--sistema]
//                                     [--bloqueado si|no] [--contrasenia]
//   group add|set|remove NAME [--descripcion D] [--derechos IniciarClientes,...]
//   serve [--difusion PORT] [--direccion ADDR] [--reservas N]
//                                     answer searches and keep N spare databases a model ready
//   reponer [--reservas N]            lay out spare databases up to N a model, then end
#include "server/veldInicio.h"
#include "server/veldReservas.h"
#include "server/veldServicio.h"
#include "server/veldUsuarios.h"

#include <cstdlib>
#include <iostream>
#include <thread>

namespace {

using namespace veld;

const char* kUso =
    "uso: veld [--base B] [--puerto N] [--socket DIR] [--esquemas DIR] init | drop\n"
    "          | user add|set|remove NOMBRE [--grupo G] [--descripcion D] [--modelos 32,0] "
    "[--sistema]\n"
    "                                       [--bloqueado si|no] [--contrasenia]\n"
    "          | group add|set|remove NOMBRE [--descripcion D] [--derechos D1,D2,...]\n"
    "          | serve [--difusion PUERTO] [--direccion DIRECCION] [--reservas N]\n"
    "          | reponer [--reservas N]\n";

// Options that take no value.
bool esBandera(const std::string& nombre) {
  return nombre == "sistema" || nombre == "contrasenia";
}

// Splits the arguments into the words of the command and its "--name value" options.
void separar(int argc, char** argv, std::vector<std::string>& palabras, Opciones& opciones) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--", 0) != 0) {
      palabras.push_back(a);
      continue;
    }
    a = a.substr(2);
    if (esBandera(a)) {
      opciones[a] = "";
    } else {
      if (i + 1 >= argc) throw Error("Falta el valor de --" + a);
      opciones[a] = argv[++i];
    }
  }
}

// The number of spares a model asked with --reservas, or the default.
int reservas(const Opciones& o) {
  const auto i = o.find("reservas");
  if (i == o.end()) return kReservas;
  const std::string& texto = i->second;
  if (texto.empty() || texto.size() > 4 ||
      texto.find_first_not_of("0123456789") != std::string::npos)
    throw Error("--reservas debe ser un número entero entre 0 y 9999: " + texto);
  return std::stoi(texto);
}

Destino destino(const Opciones& o) {
  Destino d;
  if (const char* base = std::getenv("VELD_BASE")) d.base = base;
  d.esquemas = VELD_ESQUEMAS;
  if (auto i = o.find("base"); i != o.end()) d.base = i->second;
  if (auto i = o.find("puerto"); i != o.end()) d.puerto = std::stoi(i->second);
  if (auto i = o.find("socket"); i != o.end()) d.socket = i->second;
  if (auto i = o.find("esquemas"); i != o.end()) d.esquemas = i->second;
  return d;
}

int ejecutar(int argc, char** argv) {
  std::vector<std::string> p;
  Opciones o;
  separar(argc, argv, p, o);
  const Destino d = destino(o);
  const std::string orden = p.empty() ? "" : p[0];
  if (orden == "init" && p.size() == 1) {
    std::cout << "veld: " << inicializar(d) << " archivos aplicados en " << d.base << std::endl;
  } else if (orden == "drop" && p.size() == 1) {
    eliminar(d);
  } else if (orden == "user" && p.size() == 3) {
    usuario(d, p[1], p[2], o);
  } else if (orden == "group" && p.size() == 3) {
    grupo(d, p[1], p[2], o);
  } else if (orden == "reponer" && p.size() == 1) {
    std::cout << "veld: " << reponer(d, reservas(o)) << " reservas preparadas en " << d.base
              << std::endl;
  } else if (orden == "serve" && p.size() == 1) {
    const auto i = o.find("difusion");
    const auto j = o.find("direccion");
    if (const int n = reservas(o); n > 0) std::thread(mantenerReservas, d, n).detach();
    servir(d, i == o.end() ? d.puerto : std::stoi(i->second), j == o.end() ? "" : j->second);
  } else {
    std::cerr << kUso;
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return ejecutar(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "veld: " << e.what() << std::endl;
    return 1;
  }
}
