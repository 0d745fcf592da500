// ServidorPrueba.cpp — a scratch server database for tests that need the real server.
#include "tests/support/ServidorPrueba.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <thread>

#include "server/veldUsuarios.h"

namespace prueba {

namespace {

constexpr const char* kPrefijo = "prueba_";
// Copies made ahead carry the pid of the process that makes them behind this prefix, where test
// programs built before such copies, sweeping the same cluster, read no pid and leave them.
constexpr const char* kPrefijoCopia = "prueba_copia_";

// The connections an enabled user of a test may hold: tests run many programs side by side as
// one user, and an administrator may raise a user's limit so by hand.
constexpr int kConexionesPrueba = 400;

int puertoServidor() {
  const char* p = std::getenv("VELD_PUERTO");
  return p ? std::atoi(p) : 16000;
}

// A connection of the cluster owner to one database, through the socket; its session's advisory
// locks last as long as it does.
class Enlace {
 public:
  explicit Enlace(const std::string& base)
      : c_(PQconnectdb(("host=/var/run/postgresql user=postgres port=" +
                        std::to_string(puertoServidor()) + " dbname=" + base)
                           .c_str()),
           &PQfinish) {
    if (PQstatus(c_.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(c_.get()));
  }

  Filas consultar(const std::string& sql) const {
    std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(c_.get(), sql.c_str()), &PQclear);
    const auto estado = PQresultStatus(r.get());
    if (estado != PGRES_TUPLES_OK && estado != PGRES_COMMAND_OK)
      throw std::runtime_error(PQerrorMessage(c_.get()));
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

 private:
  std::unique_ptr<PGconn, decltype(&PQfinish)> c_;
};

Filas consultarEn(const std::string& base, const std::string& sql) {
  return Enlace(base).consultar(sql);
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
  if (correr(todo, entrada, &salida) != 0)
    throw std::runtime_error(salida.rfind("veld: ", 0) == 0 ? salida : "veld: " + salida);
}

}  // namespace

CandadoArchivo::CandadoArchivo(const std::string& ruta, bool esperar)
    : fd_(open(ruta.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
  if (fd_ >= 0 && flock(fd_, esperar ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

CandadoArchivo::~CandadoArchivo() {
  if (fd_ >= 0) close(fd_);
}

namespace {

// Whether the database d is a copy made ahead and ready to be taken: its comment is the oid of a
// template still there.
constexpr const char* kCopiaLista =
    "EXISTS (SELECT 1 FROM pg_database p WHERE p.oid::text = shobj_description(d.oid, "
    "'pg_database'))";

// Drops the scratch databases, and the roles of scratch databases already gone, whose test
// process no longer runs and which no process is dropping; copies made ahead stay while their
// template does. Test programs start side by side: one at a time sweeps, under a lock file of the
// cluster's port, so that two never drop the same leftovers at once; a leftover that cannot be
// dropped is reported and left, since it is not this test's database.
void eliminarAbandonadas(const Enlace& postgres) {
  const CandadoArchivo candado(
      "/tmp/formalia-pruebas-" + std::to_string(puertoServidor()) + ".lock", true);
  const std::string prefijo = std::string(kPrefijo) + "%";
  for (const auto& fila : postgres.consultar(
           "SELECT datname FROM pg_database d WHERE datname LIKE '" + prefijo + "' AND NOT " +
           kCopiaLista +
           " UNION SELECT nombre FROM (SELECT "
           "left(rolname, -length('_propietario')) AS nombre FROM pg_roles WHERE rolname LIKE '" +
           prefijo + "\\_propietario') r WHERE nombre NOT IN (SELECT datname FROM pg_database)")) {
    const std::string base = *fila.at(0);
    const auto* prefijoPid = base.rfind(kPrefijoCopia, 0) == 0 ? kPrefijoCopia : kPrefijo;
    const long pid =
        std::strtol(base.c_str() + std::char_traits<char>::length(prefijoPid), nullptr, 10);
    if (pid <= 0 || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    const CandadoArchivo suyo(rutaCandado(base), false);
    if (!suyo.tomado() || !postgres
                               .consultar("SELECT 1 FROM pg_database d WHERE datname = '" +
                                          base + "' AND " + kCopiaLista)
                               .empty())
      continue;
    try {
      veldEn(base, {"drop"});
      unlink(rutaCandado(base).c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "No se pudo eliminar la base abandonada %s: %s\n", base.c_str(),
                   e.what());
    }
  }
}

// Runs the program (argumentos) in a process of its own that outlives the test's, its output
// thrown away; it inherits the file descriptor heredado (none when negative). False when it
// could not be started.
bool lanzarAparte(const std::vector<std::string>& argumentos, int heredado) {
  std::vector<const char*> argv;
  for (const auto& a : argumentos) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  const pid_t hijo = fork();
  if (hijo == 0) {
    setsid();
    if (fork() != 0) _exit(0);
    const int nulo = open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd) dup2(nulo, fd);
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    if (heredado >= 0) fcntl(heredado, F_SETFD, 0);
    execv(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  return hijo >= 0 && waitpid(hijo, nullptr, 0) >= 0;
}

// Drops the base in a process of its own that outlives the test's: DROP DATABASE waits for a
// checkpoint of the whole cluster, seconds while other tests write, and no test needs its
// database gone. That process inherits the base's lock (candado) and holds it until the drop
// ends; a drop that fails leaves the base to the sweep.
void eliminarAparte(const std::string& base, int candado) {
  if (!lanzarAparte({"/bin/sh", "-c", "\"$0\" --base \"$1\" --puerto \"$2\" drop; rm -f \"$3\"",
                     VELD_PROGRAMA, base, std::to_string(puertoServidor()), rutaCandado(base)},
                    candado))
    std::fprintf(stderr, "No se pudo eliminar la base de prueba %s\n", base.c_str());
}

// FNV-1a of veld and of every file of the server's schema folder, its name included: what a
// template is laid out from.
std::string huellaEsquemas() {
  namespace fs = std::filesystem;
  std::vector<fs::path> archivos = {VELD_PROGRAMA, fs::path(VELD_ESQUEMAS) / ".." / "veld.sql"};
  for (const auto& e : fs::recursive_directory_iterator(VELD_ESQUEMAS))
    if (e.is_regular_file()) archivos.push_back(e.path());
  std::sort(archivos.begin() + 2, archivos.end());
  std::uint64_t h = 14695981039346656037ull;
  const auto sumar = [&h](const char* datos, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
      h = (h ^ static_cast<unsigned char>(datos[i])) * 1099511628211ull;
  };
  for (const auto& archivo : archivos) {
    const auto nombre = archivo.filename().string();
    sumar(nombre.c_str(), nombre.size() + 1);
    std::ifstream in(archivo, std::ios::binary);
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0)
      sumar(buf, static_cast<std::size_t>(in.gcount()));
  }
  char texto[17];
  std::snprintf(texto, sizeof texto, "%016llx", static_cast<unsigned long long>(h));
  return texto;
}

std::string nombrePlantilla() {
  if (const char* nombre = std::getenv("PRUEBA_PLANTILLA")) return nombre;
  const std::time_t ahora = std::time(nullptr);
  char dia[9];
  std::strftime(dia, sizeof dia, "%Y%m%d", std::localtime(&ahora));
  return std::string(kPrefijo) + "plantilla_" + huellaEsquemas() + "_" + dia;
}

bool plantillaLista(const Enlace& postgres, const std::string& plantilla) {
  return !postgres
              .consultar("SELECT 1 FROM pg_database WHERE NOT datallowconn AND datname = '" +
                         plantilla + "'")
              .empty();
}

// Drops the templates of other digests or days made over a day ago that no process is copying.
void eliminarPlantillasViejas(const Enlace& postgres, const std::string& vigente) {
  for (const auto& fila :
       postgres.consultar("SELECT datname FROM pg_database WHERE datname LIKE '" +
                          std::string(kPrefijo) + "plantilla\\_%' AND datname <> '" + vigente +
                          "' AND (pg_stat_file('base/' || oid || '/PG_VERSION')).modification < "
                          "now() - interval '1 day'")) {
    const std::string clave = "hashtext('" + *fila.at(0) + "')";
    if (postgres.consultar("SELECT pg_try_advisory_lock(" + clave + ")").at(0).at(0) != "t")
      continue;
    veldEn(*fila.at(0), {"drop"});
    postgres.consultar("SELECT pg_advisory_unlock(" + clave + ")");
  }
}

// A test's database commits without waiting for its log to reach the disk: a test never outlives
// a crash of the cluster, and every commit of every test would wait for the disk it shares.
void sinEsperarAlDisco(const Enlace& postgres, const std::string& base) {
  postgres.consultar("ALTER DATABASE \"" + base + "\" SET synchronous_commit = off");
}

// Lays the base out as a copy of the template, making the template first when it is missing or
// was left half made; or, with hacerPlantilla false, throwing then.
void copiarPlantilla(const Enlace& postgres, const std::string& base, bool hacerPlantilla) {
  const std::string plantilla = nombrePlantilla();
  const std::string clave = "hashtext('" + plantilla + "')";
  postgres.consultar("SELECT pg_advisory_lock_shared(" + clave + ")");
  if (!plantillaLista(postgres, plantilla)) {
    if (!hacerPlantilla) throw std::runtime_error("No está la plantilla " + plantilla);
    postgres.consultar("SELECT pg_advisory_unlock_shared(" + clave + "), pg_advisory_lock(" +
                       clave + ")");
    if (!plantillaLista(postgres, plantilla)) {
      veldEn(plantilla, {"drop"});
      veldEn(plantilla, {"plantilla"});
      eliminarPlantillasViejas(postgres, plantilla);
    }
    postgres.consultar("SELECT pg_advisory_lock_shared(" + clave + "), pg_advisory_unlock(" +
                       clave + ")");
  }
  veldEn(base, {"copiar", "--plantilla", plantilla});
}

// A scratch database's name, unique in the cluster and carrying the pid of this process behind
// the prefix given.
std::string nombreNuevo(const char* prefijo = kPrefijo) {
  std::random_device azar;
  char sufijo[16];
  std::snprintf(sufijo, sizeof sufijo, "%06x", azar() & 0xffffff);
  return std::string(prefijo) + std::to_string(getpid()) + "_" + sufijo;
}

// A copy of the template under the name given, committing without waiting for the disk; see
// copiarPlantilla for hacerPlantilla.
void hacerCopia(const Enlace& postgres, const std::string& base, bool hacerPlantilla) {
  copiarPlantilla(postgres, base, hacerPlantilla);
  sinEsperarAlDisco(postgres, base);
}

// Makes the copy made ahead under another name (copia) the database d: renamed and no longer
// ready for others in one transaction, so that no other process takes it under its new name, then
// its roles renamed after it, all under the copy's lock, so that the sweep of another test
// program, which finds the roles of a copy whose database is gone, leaves them to be renamed.
// False, with nothing done, when it cannot be renamed: another process holds its lock or renamed it
// first, or it is still in use.
bool tomarCopia(const Enlace& postgres, const std::string& copia, const veld::Destino& d) {
  const CandadoArchivo candado(rutaCandado(copia), false);
  if (!candado.tomado()) return false;
  try {
    postgres.consultar("ALTER DATABASE \"" + copia + "\" RENAME TO \"" + d.base +
                       "\"; COMMENT ON DATABASE \"" + d.base + "\" IS NULL");
  } catch (const std::runtime_error&) {
    return false;
  }
  consultarEn(d.base, "SELECT veld.renombrar_roles('" + d.propietario() + "', '" + d.grupo() +
                          "', '" + d.habilitados() + "')");
  unlink(rutaCandado(copia).c_str());
  return true;
}

// The copies made ahead of the template that are ready, in random order.
Filas copiasListas(const Enlace& postgres) {
  return postgres.consultar(
      "SELECT datname FROM pg_database d WHERE shobj_description(oid, 'pg_database') = "
      "(SELECT oid::text FROM pg_database WHERE datname = '" +
      nombrePlantilla() + "') ORDER BY random()");
}

// Takes one of the first ready copies listed that no other process takes first.
bool tomarLista(const Enlace& postgres, const Filas& listas, const veld::Destino& d) {
  for (std::size_t i = 0; i < std::min<std::size_t>(listas.size(), 4); ++i)
    if (tomarCopia(postgres, *listas[i].at(0), d)) return true;
  return false;
}

}  // namespace

void barrerAbandonadas() {
  eliminarAbandonadas(Enlace("postgres"));
}

void reservarCopia() {
  // Two copies at most are made ahead at once, each in a turn of its own, so that their making
  // leaves the server to the tests.
  const CandadoArchivo turno("/tmp/formalia-pruebas-" + std::to_string(puertoServidor()) +
                                 "-reserva-" + std::to_string(getpid() % 2) + ".lock",
                             true);
  const Enlace postgres("postgres");
  if (copiasListas(postgres).size() >= 2 * std::thread::hardware_concurrency()) return;
  const std::string copia = nombreNuevo(kPrefijoCopia);
  const CandadoArchivo candado(rutaCandado(copia), true);
  try {
    hacerCopia(postgres, copia, false);
    const auto plantilla =
        postgres.consultar("SELECT oid FROM pg_database WHERE datname = '" + nombrePlantilla() + "'");
    postgres.consultar("COMMENT ON DATABASE \"" + copia + "\" IS '" + *plantilla.at(0).at(0) +
                       "'");
  } catch (const std::exception&) {
    veldEn(copia, {"drop"});
    unlink(rutaCandado(copia).c_str());
    throw;
  }
  unlink(rutaCandado(copia).c_str());
}

ServidorPrueba::ServidorPrueba(Disposicion disposicion) : base_(nombreNuevo()) {
  candado_ = std::make_unique<CandadoArchivo>(rutaCandado(base_), true);
  const Enlace postgres("postgres");
  eliminarAbandonadas(postgres);
  switch (disposicion) {
    case Disposicion::Nueva:
      veldEn(base_, {"init"});
      sinEsperarAlDisco(postgres, base_);
      break;
    case Disposicion::Reservada: {
      const std::string copia = nombreNuevo(kPrefijoCopia);
      hacerCopia(postgres, copia, true);
      if (!tomarCopia(postgres, copia, destino()))
        throw std::runtime_error("No se pudo tomar la copia " + copia);
      break;
    }
    case Disposicion::Copia:
      if (!tomarLista(postgres, copiasListas(postgres), destino()))
        hacerCopia(postgres, base_, true);
      lanzarAparte({BASES_PRUEBA, "reservar"}, -1);
      break;
  }
  setenv("VELD_BASE", base_.c_str(), 1);
}

ServidorPrueba::~ServidorPrueba() {
  eliminarAparte(base_, candado_->fd());
}

int ServidorPrueba::puerto() const {
  return puertoServidor();
}

std::vector<std::string> ServidorPrueba::agregar(
    const std::vector<std::pair<std::string, std::string>>& grupos,
    const std::vector<Usuario>& usuarios) const {
  const veld::Destino d = destino();
  veld::Conexion c(d, d.base);
  for (const auto& [nombre, derechos] : grupos)
    veld::grupo(c, "add", nombre, {{"derechos", derechos}});
  std::vector<std::string> nombres;
  for (const Usuario& u : usuarios) {
    nombres.push_back(base_ + "_" + u.nombre);
    veld::usuario(
        c, d, "add", nombres.back(),
        {{"grupo", u.grupo}, {"modelos", u.modelos}, {"bloqueado", u.bloqueado ? "si" : "no"}},
        [&] { return u.contrasenia; });
    const auto habilitado = c.ejecutar(
        "SELECT quote_ident(rolname) FROM pg_roles WHERE rolname = lower($1) AND "
        "pg_has_role(oid, $2, 'MEMBER')",
        {nombres.back(), d.habilitados()});
    if (!habilitado.empty())
      c.ejecutar("ALTER ROLE " + *habilitado.at(0).at(0) + " CONNECTION LIMIT " +
                 std::to_string(kConexionesPrueba));
  }
  return nombres;
}

void ServidorPrueba::grupo(const std::string& nombre, const std::string& derechos) const {
  agregar({{nombre, derechos}}, {});
}

std::string ServidorPrueba::usuario(const std::string& nombre, const std::string& contrasenia,
                                    const std::string& grupo, const std::string& modelos) const {
  return agregar({}, {{nombre, contrasenia, grupo, modelos}}).at(0);
}

veld::Destino ServidorPrueba::destino() const {
  veld::Destino d;
  d.base = base_;
  d.puerto = puerto();
  d.esquemas = VELD_ESQUEMAS;
  return d;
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

std::string rutaCandado(const std::string& base) {
  return "/tmp/formalia-pruebas-" + std::to_string(puertoServidor()) + "-" + base + ".lock";
}

ServidorPrueba& servidorCompartido() {
  static ServidorPrueba servidor;
  return servidor;
}

}  // namespace prueba
