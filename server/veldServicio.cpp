// veldServicio.cpp — answering the clients' broadcast search.
#include "server/veldServicio.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <memory>

namespace veld {

namespace {

// Reuses the caller's connection, opening a new one when there is none or it is broken; the reply
// is kRespuesta followed by key=value lines.
std::string respuesta(const Destino& d, std::unique_ptr<Conexion>& c) {
  if (!c || PQstatus(c->pg()) != CONNECTION_OK) c = std::make_unique<Conexion>(d, d.base);
  const auto f = c->ejecutar(
      "SELECT I.Sistema, (SELECT Revision FROM sis_mirtel.Modelos WHERE idConvocatorias = 32) "
      "FROM sis_mirtel.Informacion I");
  char equipo[256] = {};
  // Passing one byte less than the zeroed buffer keeps a terminating zero even when the host name
  // is cut.
  gethostname(equipo, sizeof equipo - 1);
  return std::string(kRespuesta) + "\nNombre=" + equipo + "\nPuerto=" + std::to_string(d.puerto) +
         "\nSistema=" + f.at(0).at(0).value_or("") + "\nRevision=" + f.at(0).at(1).value_or("") +
         "\nBase=" + d.base + "\n";
}

}  // namespace

void servir(const Destino& d, int puertoDifusion, const std::string& direccion) {
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) throw Error(std::string("socket: ") + std::strerror(errno));
  const int si = 1;
  setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(static_cast<uint16_t>(puertoDifusion));
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  // An empty direccion leaves INADDR_ANY, so the socket listens on every interface.
  if (!direccion.empty() && inet_pton(AF_INET, direccion.c_str(), &local.sin_addr) != 1)
    throw Error("Dirección no válida: " + direccion);
  if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) < 0)
    throw Error("No se pudo escuchar en el puerto " + std::to_string(puertoDifusion) + ": " +
                std::strerror(errno));
  std::cout << "veld: escuchando búsquedas en el puerto UDP " << puertoDifusion << std::endl;
  std::unique_ptr<Conexion> c;
  for (;;) {
    char buf[64];
    sockaddr_in origen{};
    socklen_t largo = sizeof origen;
    // Datagrams are read into 64 bytes; only those that start with kPregunta are answered, and
    // shorter or different ones are dropped without a reply.
    const auto n = recvfrom(s, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&origen), &largo);
    if (n < static_cast<ssize_t>(std::strlen(kPregunta)) ||
        std::memcmp(buf, kPregunta, std::strlen(kPregunta)))
      continue;
    try {
      const auto texto = respuesta(d, c);
      // The answer goes back to the sender's own address and port.
      sendto(s, texto.data(), texto.size(), 0, reinterpret_cast<sockaddr*>(&origen), largo);
    } catch (const std::exception& e) {
      std::cerr << "veld: " << e.what() << std::endl;
      c.reset();
    }
  }
}

}  // namespace veld
