// ClienteServidor.h — what the tests of the session module and the login share: a settings store
// and work folder of their own, the scratch server with its users, a running "veld serve" that
// answers broadcasts on loopback, and a TCP proxy whose links a test can cut.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "core/qvFunciones.h"
#include "tests/core/Prueba.h"
#include "tests/support/ServidorPrueba.h"

namespace prueba {

// The settings store lives in a folder of the test program (set before the store is first used),
// and so does the work folder.
inline void prepararCliente() {
  static QTemporaryDir configuracion;
  static bool hecho = false;
  if (!hecho) {
    setenv("XDG_CONFIG_HOME", configuracion.path().toUtf8().constData(), 1);
    hecho = true;
  }
  aplicacion();
  static CarpetaTrabajo trabajo;
  qv::qvCrearTemporal();
}

// The scratch server's users, one per case of the checks.
struct Usuarios {
  std::string cliente, administrador, sinModelo, bloqueado, sinInicio, depurador, seguro;
};

inline const Usuarios& usuarios() {
  static const Usuarios u = [] {
    const auto n =
        servidorCompartido().agregar({{"Clientes", "IniciarClientes"},
                                      {"Administradores", "IniciarClientes,AdministrarClientes"},
                                      {"SinInicio", "IniciarVeld"},
                                      {"Depuradores", "IniciarClientes,ModoDebug,ModoSilencioso"},
                                      {"Seguros", "IniciarClientes,ModoSeguro"}},
                                     {{"cliente", "clave", "Clientes"},
                                      {"admin", "clave", "Administradores", "0"},
                                      {"sinmodelo", "clave", "Clientes", "0"},
                                      {"bloqueado", "clave", "Clientes", "32,0", true},
                                      {"sininicio", "clave", "SinInicio"},
                                      {"depurador", "clave", "Depuradores"},
                                      {"seguro", "clave", "Seguros"}});
    return Usuarios{n.at(0), n.at(1), n.at(2), n.at(3), n.at(4), n.at(5), n.at(6)};
  }();
  return u;
}

inline QString q(const std::string& s) {
  return QString::fromStdString(s);
}

// "VELD@127.0.0.1", the scratch server's address.
inline QString destinoServidor() {
  return QStringLiteral("VELD@127.0.0.1");
}

// A free port number for a broadcast listener or a proxy.
inline int puertoLibre() {
  static std::mt19937 azar(std::random_device{}());
  return 20000 + int(azar() % 20000);
}

// "veld serve" answering searches on loopback at a port of its own; broadcasts go to loopback.
class Difusion {
 public:
  Difusion() {
    qv::qvConfiguracion().EscribirTexto(QStringLiteral("Red"), QStringLiteral("Difusion"),
                                        QStringLiteral("127.0.0.1"));
    auto& s = servidorCompartido();
    proceso_.setProcessChannelMode(QProcess::MergedChannels);
    for (int intento = 0; intento < 5; ++intento) {  // a port another program holds: try another
      puerto = puertoLibre();
      proceso_.start(QStringLiteral(VELD_PROGRAMA),
                     {QStringLiteral("--base"), q(s.base()), QStringLiteral("--puerto"),
                      QString::number(s.puerto()), QStringLiteral("serve"),
                      QStringLiteral("--difusion"), QString::number(puerto),
                      QStringLiteral("--direccion"), QStringLiteral("127.0.0.1")});
      proceso_.waitForStarted();
      QByteArray salida;
      while (!salida.contains("escuchando") && proceso_.waitForReadyRead(5000))
        salida += proceso_.readAll();
      if (salida.contains("escuchando") && Responde()) return;
      proceso_.kill();
      proceso_.waitForFinished();
    }
  }
  ~Difusion() {
    proceso_.kill();
    proceso_.waitForFinished();
    qv::qvConfiguracion().EscribirTexto(QStringLiteral("Red"), QStringLiteral("Difusion"),
                                        QStringLiteral("255.255.255.255"));
  }
  int puerto = 0;

 private:
  // Waits for the first answer, which opens the server's connection to its database.
  bool Responde() const {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(puerto));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool respondio = false;
    for (int intento = 0; intento < 30 && !respondio; ++intento) {
      sendto(s, "VELD?", 5, 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
      pollfd p{s, POLLIN, 0};
      respondio = poll(&p, 1, 1000) > 0;
    }
    close(s);
    return respondio;
  }

  QProcess proceso_;
};

// A TCP proxy on loopback in front of the server; Cortar() drops every link it carries, and it
// goes on accepting new ones.
class Proxy {
 public:
  explicit Proxy(int destino) : destino_(destino) {
    escucha_ = socket(AF_INET, SOCK_STREAM, 0);
    const int si = 1;
    setsockopt(escucha_, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(escucha_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(escucha_, 16);
    socklen_t largo = sizeof a;
    getsockname(escucha_, reinterpret_cast<sockaddr*>(&a), &largo);
    puerto = ntohs(a.sin_port);
    hilo_ = std::thread([this] { Servir(); });
  }
  ~Proxy() {
    fin_ = true;
    hilo_.join();
    Cortar();
    close(escucha_);
  }
  void Cortar() {
    std::lock_guard<std::mutex> cerrojo(m_);
    for (auto [a, b] : pares_) {
      shutdown(a, SHUT_RDWR);
      shutdown(b, SHUT_RDWR);
      close(a);
      close(b);
    }
    pares_.clear();
  }
  int puerto = 0;

 private:
  void Servir() {
    while (!fin_) {
      std::vector<pollfd> fds{{escucha_, POLLIN, 0}};
      {
        std::lock_guard<std::mutex> cerrojo(m_);
        for (auto [a, b] : pares_) {
          fds.push_back({a, POLLIN, 0});
          fds.push_back({b, POLLIN, 0});
        }
      }
      if (poll(fds.data(), fds.size(), 50) <= 0) continue;
      std::lock_guard<std::mutex> cerrojo(m_);
      if (fds[0].revents & POLLIN) Aceptar();
      for (size_t i = 1; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
        const int desde = fds[i].fd;
        const auto par = std::find_if(pares_.begin(), pares_.end(), [&](auto p) {
          return p.first == desde || p.second == desde;
        });
        if (par == pares_.end()) continue;
        const int hacia = par->first == desde ? par->second : par->first;
        char buf[16384];
        const ssize_t n = read(desde, buf, sizeof buf);
        if (n <= 0 || write(hacia, buf, size_t(n)) != n) {
          close(par->first);
          close(par->second);
          pares_.erase(par);
        }
      }
    }
  }
  void Aceptar() {
    const int cliente = accept(escucha_, nullptr, nullptr);
    if (cliente < 0) return;
    const int servidor = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(destino_));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(servidor, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(cliente);
      close(servidor);
      return;
    }
    pares_.emplace_back(cliente, servidor);
  }

  int destino_;
  int escucha_ = -1;
  std::atomic<bool> fin_{false};
  std::mutex m_;
  std::vector<std::pair<int, int>> pares_;
  std::thread hilo_;
};

}  // namespace prueba
