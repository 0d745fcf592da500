// scripts/server against a cluster of its own, on a free port: the server every other test uses is
// never restarted. Making a cluster needs root (or sudo without a password).
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

std::string comoRoot(const std::string& orden) {
  return (geteuid() == 0 ? "" : "sudo -n ") + orden;
}

// Runs a shell command; returns its exit status, and its output (standard output and error).
int correr(const std::string& orden, std::string* salida = nullptr) {
  std::unique_ptr<FILE, decltype(&pclose)> p(popen((orden + " 2>&1").c_str(), "r"), &pclose);
  std::string texto;
  char buf[4096];
  for (size_t n; p && (n = fread(buf, 1, sizeof buf, p.get())) > 0;) texto.append(buf, n);
  const int estado = p ? pclose(p.release()) : -1;
  if (salida) *salida = texto;
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

// A cluster of scripts/server under a name and port of its own, dropped at the end.
class Cluster {
 public:
  Cluster() : nombre_("prueba_script_" + std::to_string(getpid())) {
    for (puerto_ = 17000 + getpid() % 2000; puerto_ < 19999; ++puerto_)
      if (correr("pg_lsclusters -h | awk '$3 == " + std::to_string(puerto_) + "' | grep -q .") != 0 &&
          correr("pg_isready -q -h 127.0.0.1 -p " + std::to_string(puerto_)) == 2)
        break;
  }
  ~Cluster() { correr(comoRoot("pg_dropcluster --stop 15 " + nombre_)); }
  Cluster(const Cluster&) = delete;
  Cluster& operator=(const Cluster&) = delete;

  // Runs scripts/server with the arguments on this cluster.
  int script(const std::string& argumentos, std::string* salida = nullptr) const {
    return correr(comoRoot("env VELD_CLUSTER=" + nombre_ + " VELD_PUERTO=" +
                           std::to_string(puerto_) + " " VELD_FUENTE "/../scripts/server " +
                           argumentos),
                  salida);
  }
  // Restarts the server with n connections, as an older one was set.
  void conexiones(int n) const {
    correr(comoRoot("sed -i 's/^max_connections = .*/max_connections = " + std::to_string(n) +
                    "/' /etc/postgresql/15/" + nombre_ + "/conf.d/veld.conf"));
    correr(comoRoot("pg_ctlcluster 15 " + nombre_ + " restart"));
  }
  // A client's connection, as the cluster owner through the socket.
  std::unique_ptr<PGconn, decltype(&PQfinish)> cliente() const {
    return {PQconnectdb(("host=/var/run/postgresql user=postgres dbname=postgres port=" +
                         std::to_string(puerto_))
                            .c_str()),
            &PQfinish};
  }

 private:
  std::string nombre_;
  int puerto_;
};

std::string valor(PGconn* c, const char* sql) {
  std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(c, sql), &PQclear);
  return PQresultStatus(r.get()) == PGRES_TUPLES_OK ? PQgetvalue(r.get(), 0, 0) : "";
}

// A running server short of connections is restarted by start only while no client is connected
// (as on a new machine, where ./test starts it); with clients it keeps running and start says
// what is needed and how, and restart does it when asked.
TEST(ScriptServidor, StartRestartsAServerShortOfConnectionsOnlyWithoutClients) {
  if (geteuid() != 0 && correr("sudo -n true") != 0) GTEST_SKIP() << "needs root to make a cluster";
  const Cluster cluster;
  std::string salida;
  ASSERT_EQ(cluster.script("start", &salida), 0) << salida;
  cluster.conexiones(50);

  auto cliente = cluster.cliente();
  ASSERT_EQ(PQstatus(cliente.get()), CONNECTION_OK) << PQerrorMessage(cliente.get());
  const std::string sesion = valor(cliente.get(), "SELECT pg_backend_pid()");
  ASSERT_EQ(cluster.script("start", &salida), 0) << salida;
  EXPECT_NE(salida.find("admite 50 conexiones y necesita 600"), std::string::npos) << salida;
  EXPECT_NE(salida.find("scripts/server restart"), std::string::npos) << salida;
  EXPECT_EQ(valor(cliente.get(), "SELECT pg_backend_pid()"), sesion) << "the session goes on";
  EXPECT_EQ(valor(cliente.get(), "SHOW max_connections"), "50");

  cliente.reset();
  // The server process of the connection just closed ends.
  const pid_t proceso = std::stoi(sesion);
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!(kill(proceso, 0) == -1 && errno == ESRCH) && std::chrono::steady_clock::now() < limite)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(cluster.script("start", &salida), 0) << salida;
  EXPECT_EQ(salida.find("conexiones"), std::string::npos) << salida;
  cliente = cluster.cliente();
  EXPECT_EQ(valor(cliente.get(), "SHOW max_connections"), "600");

  cluster.conexiones(50);
  cliente = cluster.cliente();
  ASSERT_EQ(cluster.script("restart", &salida), 0) << salida;
  EXPECT_NE(valor(cliente.get(), "SELECT 1"), "1") << "restart, asked, ends the sessions";
  cliente = cluster.cliente();
  EXPECT_EQ(valor(cliente.get(), "SHOW max_connections"), "600");
}

}  // namespace
