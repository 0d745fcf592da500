// ServidorPrueba.cpp — a scratch server database for tests that need the real server.
#include "tests/support/ServidorPrueba.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>

namespace prueba {

namespace {

constexpr const char* kPrefijo = "prueba_";

int puertoServidor() {
  const char* p = std::getenv("VELD_PUERTO");
  return p ? std::atoi(p) : 16000;
}

Filas consultarEn(const std::string& base, const std::string& sql) {
  const std::string info =
      "host=/var/run/postgresql user=postgres port=" + std::to_string(puertoServidor()) +
      " dbname=" + base;
  std::unique_ptr<PGconn, decltype(&PQfinish)> c(PQconnectdb(info.c_str()), &PQfinish);
  if (PQstatus(c.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(c.get()));
  std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(c.get(), sql.c_str()), &PQclear);
  const auto estado = PQresultStatus(r.get());
  if (estado != PGRES_TUPLES_OK && estado != PGRES_COMMAND_OK)
    throw std::runtime_error(PQerrorMessage(c.get()));
  Filas filas;
  for (int i = 0; i < PQntuples(r.get()); ++i) {
    auto& fila = filas.emplace_back();
    for (int j = 0; j < PQnfields(r.get()); ++j)
      fila.push_back(PQgetisnull(r.get(), i, j)
                         ? std::nullopt
                         : std::optional<std::string>(PQgetvalue(r.get(), i, j)));
  }
  return filas;
}

int correr(const std::vector<std::string>& argumentos, const std::string& entrada,
           std::string* salida) {
  int haciaHijo[2], desdeHijo[2];
  if (pipe(haciaHijo) || pipe(desdeHijo)) throw std::runtime_error("pipe");
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(haciaHijo[0], 0);
    dup2(desdeHijo[1], 1);
    dup2(desdeHijo[1], 2);
    close(haciaHijo[1]);
    close(desdeHijo[0]);
    std::vector<char*> argv;
    for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(haciaHijo[0]);
  close(desdeHijo[1]);
  signal(SIGPIPE, SIG_IGN);
  (void)!write(haciaHijo[1], entrada.data(), entrada.size());
  close(haciaHijo[1]);
  std::string texto;
  char buf[4096];
  for (ssize_t n; (n = read(desdeHijo[0], buf, sizeof buf)) > 0;)
    texto.append(buf, static_cast<size_t>(n));
  close(desdeHijo[0]);
  int estado = 0;
  waitpid(pid, &estado, 0);
  if (salida) *salida = texto;
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

void veldEn(const std::string& base, const std::vector<std::string>& argumentos,
            const std::string& entrada = "") {
  std::vector<std::string> todo = {VELD_PROGRAMA, "--base", base, "--puerto",
                                   std::to_string(puertoServidor())};
  todo.insert(todo.end(), argumentos.begin(), argumentos.end());
  std::string salida;
  if (correr(todo, entrada, &salida) != 0) throw std::runtime_error("veld: " + salida);
}

// Holds an exclusive lock on a file for its lifetime (none when the file cannot be opened).
class CandadoArchivo {
 public:
  explicit CandadoArchivo(const std::string& ruta)
      : fd_(open(ruta.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~CandadoArchivo() {
    if (fd_ >= 0) close(fd_);
  }
  CandadoArchivo(const CandadoArchivo&) = delete;
  CandadoArchivo& operator=(const CandadoArchivo&) = delete;

 private:
  int fd_;
};

// Drops the scratch databases, and the roles of scratch databases already gone, whose test
// process no longer runs. Test programs start side by side: one at a time sweeps, under a lock
// file of the cluster's port, so that two never drop the same leftovers at once; a leftover that
// cannot be dropped is reported and left, since it is not this test's database.
void eliminarAbandonadas() {
  const CandadoArchivo candado("/tmp/formalia-pruebas-" + std::to_string(puertoServidor()) +
                               ".lock");
  const std::string prefijo = std::string(kPrefijo) + "%";
  for (const auto& fila : consultarEn(
           "postgres", "SELECT datname FROM pg_database WHERE datname LIKE '" + prefijo +
                           "' UNION SELECT left(rolname, -length('_propietario')) FROM pg_roles "
                           "WHERE rolname LIKE '" +
                           prefijo + "\\_propietario'")) {
    const std::string base = *fila.at(0);
    const long pid =
        std::strtol(base.c_str() + std::char_traits<char>::length(kPrefijo), nullptr, 10);
    if (pid <= 0 || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    try {
      veldEn(base, {"drop"});
    } catch (const std::exception& e) {
      std::fprintf(stderr, "No se pudo eliminar la base abandonada %s: %s\n", base.c_str(),
                   e.what());
    }
  }
}

}  // namespace

ServidorPrueba::ServidorPrueba() {
  std::random_device azar;
  char sufijo[16];
  std::snprintf(sufijo, sizeof sufijo, "%06x", azar() & 0xffffff);
  base_ = std::string(kPrefijo) + std::to_string(getpid()) + "_" + sufijo;
  eliminarAbandonadas();
  veldEn(base_, {"init"});
  setenv("VELD_BASE", base_.c_str(), 1);
}

ServidorPrueba::~ServidorPrueba() {
  try {
    veldEn(base_, {"drop"});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "No se pudo eliminar la base de prueba %s: %s\n", base_.c_str(), e.what());
  }
}

int ServidorPrueba::puerto() const {
  return puertoServidor();
}

void ServidorPrueba::grupo(const std::string& nombre, const std::string& derechos) const {
  veldEn(base_, {"group", "add", nombre, "--derechos", derechos});
}

std::string ServidorPrueba::usuario(const std::string& nombre, const std::string& contrasenia,
                                    const std::string& grupo, const std::string& modelos) const {
  const std::string completo = base_ + "_" + nombre;
  veldEn(base_, {"user", "add", completo, "--grupo", grupo, "--modelos", modelos},
         contrasenia + "\n");
  return completo;
}

int ServidorPrueba::veld(const std::vector<std::string>& argumentos, const std::string& entrada,
                         std::string* salida) const {
  std::vector<std::string> todo = {VELD_PROGRAMA, "--base", base_, "--puerto",
                                   std::to_string(puerto())};
  todo.insert(todo.end(), argumentos.begin(), argumentos.end());
  return correr(todo, entrada, salida);
}

Filas ServidorPrueba::consultar(const std::string& sql) const {
  return consultarEn(base_, sql);
}

std::string ServidorPrueba::conexion(const std::string& usuario,
                                     const std::string& contrasenia) const {
  auto literal = [](const std::string& s) {
    std::string r = "'";
    for (char ch : s) {
      if (ch == '\'' || ch == '\\') r += '\\';
      r += ch;
    }
    return r + "'";
  };
  return "host=" + host() + " port=" + std::to_string(puerto()) + " dbname=" + base_ +
         " user=" + literal(usuario) + " password=" + literal(contrasenia) + cifradoLocal();
}

std::string cifradoLocal() {
  return std::getenv("PGSSLMODE") ? "" : " sslmode=disable";
}

ServidorPrueba& servidorCompartido() {
  static ServidorPrueba servidor;
  return servidor;
}

}  // namespace prueba
