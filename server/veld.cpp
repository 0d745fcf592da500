// veld.cpp — the server's administration tool. `veld --help` lists its commands and the options
// each one takes (server/veldOpciones.cpp).
#include "server/veldInicio.h"
#include "server/veldOpciones.h"
#include "server/veldPendientes.h"
#include "server/veldReservas.h"
#include "server/veldServicio.h"
#include "server/veldUsuarios.h"

#include <cstdlib>
#include <iostream>
#include <thread>

namespace {

using namespace veld;

// The --base option overrides VELD_BASE, and the schemas default to the built-in VELD_ESQUEMAS.
// comprobarBase throws when no base is given, and ejecutar builds the destination before it looks
// at the command, so every command needs a base.
Destino destino(const Opciones& o) {
  Destino d;
  if (const char* base = std::getenv("VELD_BASE")) d.base = base;
  d.esquemas = VELD_ESQUEMAS;
  if (const auto* base = opcion(o, "base")) d.base = *base;
  d.puerto = numero(o, "puerto", d.puerto);
  if (const auto* socket = opcion(o, "socket")) d.socket = *socket;
  if (const auto* esquemas = opcion(o, "esquemas")) d.esquemas = *esquemas;
  comprobarBase(d);
  return d;
}

int ejecutar(const Orden& orden) {
  const Opciones& o = orden.opciones;
  const Destino d = destino(o);
  const std::string& n = orden.nombre;
  if (n == "ayuda") {
    std::cout << uso();
  } else if (n == "init") {
    const int aplicados = inicializar(d);
    std::cout << "veld: " << aplicados << " archivos aplicados en " << d.base << std::endl;
  } else if (n == "plantilla") {
    hacerPlantilla(d, numero(o, "reservas", kReservas));
  } else if (n == "copiar") {
    copiar(d, *opcion(o, "plantilla"));
  } else if (n == "drop") {
    eliminar(d);
  } else if (n.rfind("user ", 0) == 0) {
    usuario(d, n.substr(5), orden.objeto, o);
  } else if (n.rfind("group ", 0) == 0) {
    grupo(d, n.substr(6), orden.objeto, o);
  } else if (n == "reponer") {
    const int puestas = reponer(d, numero(o, "reservas", kReservas));
    std::cout << "veld: " << puestas << " reservas preparadas en " << d.base << std::endl;
  } else if (n == "serve") {
    // Both helpers are detached and run beside servir for the life of the process. A reservas
    // value of zero or less starts no maintainer, and the broadcast port defaults to the server's
    // port.
    std::thread(limpiarPendientes, d).detach();
    if (const int reservas = numero(o, "reservas", kReservas); reservas > 0)
      std::thread(mantenerReservas, d, reservas).detach();
    const auto* direccion = opcion(o, "direccion");
    servir(d, numero(o, "difusion", d.puerto), direccion ? *direccion : "");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // argv[0] is dropped; the command and its options start at argv[1].
    return ejecutar(leerOrden(std::vector<std::string>(argv + 1, argv + argc)));
  } catch (const ErrorUso& e) {
    std::cerr << "veld: " << e.what() << "\n" << uso();
    return 2;
  } catch (const Error& e) {
    std::cerr << "veld: " << e.what() << std::endl;
    if (!e.detalle.empty()) std::cerr << "veld: detalle del servidor: " << e.detalle << std::endl;
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "veld: " << e.what() << std::endl;
    return 1;
  }
}
