// veldServicio.h — answering the clients' broadcast search.
#pragma once
#include "server/veldConexion.h"

namespace veld {

// The datagram a client broadcasts, and the first line of the answer.
constexpr const char* kPregunta = "VELD?";
constexpr const char* kRespuesta = "VELD";

// Listens for UDP datagrams on the port (all addresses, or the given one) and answers each search
// with lines "Nombre=", "Puerto=", "Sistema=", "Revision=" and "Base=". Runs until killed.
[[noreturn]] void servir(const Destino& d, int puertoDifusion, const std::string& direccion);

}  // namespace veld
