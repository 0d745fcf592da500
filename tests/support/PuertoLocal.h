// PuertoLocal.h — a socket of the tests bound to a free port of loopback.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace prueba {

// A socket of the kind (SOCK_STREAM, SOCK_DGRAM) bound to an address of loopback (127.0.0.1
// unless another is given) on a port the system chose, which goes into *puerto.
inline int socketLocal(int tipo, int* puerto, const char* direccion = "127.0.0.1") {
  const int s = socket(AF_INET, tipo, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  inet_pton(AF_INET, direccion, &a.sin_addr);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t largo = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &largo);
  *puerto = ntohs(a.sin_port);
  return s;
}

}  // namespace prueba
