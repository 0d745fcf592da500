// Respondedor.h — a server of the network as the server browser hears it: a UDP port on loopback
// that answers every search with a fixed text, and the setting that sends searches to loopback.
#pragma once
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <atomic>
#include <thread>

#include "core/qvConfiguracion.h"
#include "tests/support/PuertoLocal.h"

namespace prueba {

class Respondedor {
 public:
  explicit Respondedor(QByteArray respuesta) : respuesta_(std::move(respuesta)) {
    qv::qvConfiguracion().EscribirTexto(QStringLiteral("Red"), QStringLiteral("Difusion"),
                                        QStringLiteral("127.0.0.1"));
    socket_ = socketLocal(SOCK_DGRAM, &puerto);
    hilo_ = std::thread([this] { Responder(); });
  }
  ~Respondedor() {
    fin_ = true;
    hilo_.join();
    close(socket_);
    qv::qvConfiguracion().EscribirTexto(QStringLiteral("Red"), QStringLiteral("Difusion"),
                                        QStringLiteral("255.255.255.255"));
  }
  Respondedor(const Respondedor&) = delete;
  Respondedor& operator=(const Respondedor&) = delete;

  int puerto = 0;  // an ephemeral port: above 32767 on Linux

 private:
  void Responder() {
    while (!fin_) {
      pollfd p{socket_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char buf[64];
      sockaddr_in origen{};
      socklen_t largo = sizeof origen;
      if (recvfrom(socket_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&origen), &largo) > 0)
        sendto(socket_, respuesta_.constData(), size_t(respuesta_.size()), 0,
               reinterpret_cast<sockaddr*>(&origen), largo);
    }
  }

  QByteArray respuesta_;
  int socket_ = -1;
  std::atomic<bool> fin_{false};
  std::thread hilo_;
};

}  // namespace prueba
