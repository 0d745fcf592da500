// The server's link to its clients: encrypted for every address but its own loopback.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <poll.h>
#include <unistd.h>

#include <memory>
#include <thread>

#include "tests/support/PuertoLocal.h"
#include "tests/support/ServidorPrueba.h"

namespace {

using prueba::servidorCompartido;

TEST(Enlace, TheServerEncryptsAndTakesOnlyTlsBeyondLoopback) {
  auto& s = servidorCompartido();
  EXPECT_EQ(s.consultar("SHOW ssl"), (prueba::Filas{{"on"}}));
  EXPECT_EQ(s.consultar("SELECT count(*) FROM pg_hba_file_rules WHERE error IS NOT NULL"),
            (prueba::Filas{{"0"}}));
  // Every line a TCP client may match without TLS names the loopback address alone.
  EXPECT_EQ(s.consultar("SELECT address, netmask FROM pg_hba_file_rules "
                        "WHERE type IN ('host', 'hostnossl') ORDER BY line_number"),
            (prueba::Filas{{"127.0.0.1", "255.255.255.255"},
                           {"::1", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"}}));
}

// Passes the connections made to it on to the server from the address 127.0.0.2, which the server
// counts as any other machine's; so the test needs no address beyond this machine's loopback.
class Pasarela {
 public:
  // Listens on a free local port, stored in puerto, and the thread accepts exactly conexiones
  // clients, relaying them one after another. A second client waits until the first relay ends.
  // The destructor joins the thread, so a test opening fewer connections blocks there.
  Pasarela(int puertoServidor, int conexiones) {
    escucha_ = prueba::socketLocal(SOCK_STREAM, &puerto);
    listen(escucha_, conexiones);
    hilo_ = std::thread([=, this] {
      for (int i = 0; i < conexiones; ++i)
        pasar(accept(escucha_, nullptr, nullptr), puertoServidor);
    });
  }
  ~Pasarela() {
    hilo_.join();
    close(escucha_);
  }
  int puerto = 0;

 private:
  static void pasar(int cliente, int puertoServidor) {
    int local = 0;
    const int servidor = prueba::socketLocal(SOCK_STREAM, &local, "127.0.0.2");
    sockaddr_in destino{};
    destino.sin_family = AF_INET;
    destino.sin_port = htons(static_cast<uint16_t>(puertoServidor));
    destino.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(servidor, reinterpret_cast<sockaddr*>(&destino), sizeof destino) == 0) {
      pollfd lados[] = {{cliente, POLLIN, 0}, {servidor, POLLIN, 0}};
      for (bool abierto = true; abierto && poll(lados, 2, 10000) > 0;) {
        for (int i = 0; i < 2 && abierto; ++i) {
          if (!lados[i].revents) continue;
          char buf[16384];
          const ssize_t n = read(lados[i].fd, buf, sizeof buf);
          abierto = n > 0 && write(lados[1 - i].fd, buf, size_t(n)) == n;
        }
      }
    }
    close(servidor);
    close(cliente);
  }
  int escucha_ = -1;
  std::thread hilo_;
};

TEST(Enlace, AnotherMachineSignsInOnlyByTlsWithChannelBinding) {
  auto& s = servidorCompartido();
  s.grupo("Remotos", "IniciarClientes");
  const auto usuario = s.usuario("remoto", "clave-remota", "Remotos");
  Pasarela pasarela(s.puerto(), 2);
  const std::string info = "host=127.0.0.1 port=" + std::to_string(pasarela.puerto) +
                           " dbname=" + s.base() + " user=" + usuario + " password=clave-remota";
  std::unique_ptr<PGconn, decltype(&PQfinish)> enClaro(
      PQconnectdb((info + " sslmode=disable").c_str()), &PQfinish);
  EXPECT_EQ(PQstatus(enClaro.get()), CONNECTION_BAD);
  std::unique_ptr<PGconn, decltype(&PQfinish)> cifrado(
      PQconnectdb((info + " sslmode=require channel_binding=require").c_str()), &PQfinish);
  ASSERT_EQ(PQstatus(cifrado.get()), CONNECTION_OK) << PQerrorMessage(cifrado.get());
  std::unique_ptr<PGresult, decltype(&PQclear)> r(
      PQexec(cifrado.get(),
             "SELECT client_addr, ssl FROM pg_stat_activity JOIN pg_stat_ssl USING (pid) "
             "WHERE pid = pg_backend_pid()"),
      &PQclear);
  ASSERT_EQ(PQntuples(r.get()), 1);
  EXPECT_STREQ(PQgetvalue(r.get(), 0, 0), "127.0.0.2");
  EXPECT_STREQ(PQgetvalue(r.get(), 0, 1), "t");
}

}  // namespace
