// ServidorPrueba.h — a scratch server database for tests that need the real server.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace veld {
struct Destino;
}

namespace prueba {

// An exclusive lock on a file, held for the object's lifetime (none when the file cannot be
// opened): waited for, or with esperar false, given up at once when someone holds it.
class CandadoArchivo {
 public:
  CandadoArchivo(const std::string& ruta, bool esperar);
  ~CandadoArchivo();
  CandadoArchivo(const CandadoArchivo&) = delete;
  CandadoArchivo& operator=(const CandadoArchivo&) = delete;

  bool tomado() const { return fd_ >= 0; }
  int fd() const { return fd_; }

 private:
  int fd_;
};

using Filas = std::vector<std::vector<std::optional<std::string>>>;

// A new server database with a unique name on the running cluster, and roles of its own; on
// destruction a process of its own drops it with every role it created, after the test's process
// has ended (DROP DATABASE waits for a checkpoint of the cluster). Databases left by test
// processes that died, and that no such process is dropping, are dropped first. The database's
// sessions commit without waiting for the disk (synchronous_commit off: a test never outlives a
// crash of the cluster). The constructor also sets VELD_BASE, so the client layer and veld reach
// this one.
//
// The database is not laid out from the schema files each time (veld init) but copied from a
// template laid out once (veld plantilla, with its spare databases, then veld copiar, which hands
// the copy and the spares to its own roles). The template is the database PRUEBA_PLANTILLA names
// (./test names one per run, "prueba_<pid>_plantilla", lays it out before the tests start and
// drops it at the end; a run that died leaves it to the sweep of
// dead processes' databases), or else "prueba_plantilla_<digest>_<day>", the digest of veld and of
// the schema files, so that a test program or ctest run alone gets a template that follows the
// files. Whichever process needs it first makes it under an exclusive advisory lock of its name;
// copies are made under a shared one. Templates of other digests or days are dropped a day after
// they were made, by a process making a new one, when nobody is copying them. Tests never
// connect to a template: it is closed to connections.
//
// Copies are made ahead: each database copied or taken starts a process of its own
// (bases_prueba reservar, see reservarCopia) that makes one more for a later test, while fewer
// than twice as many as the machine runs at once are ready, so that a test takes a ready one,
// renamed after it with its roles, instead of waiting for the copy. Ready copies are marked by
// their comment, the oid of their template; those of a template that is gone go with the sweep of
// dead processes' databases.
enum class Disposicion {
  Copia,      // a ready copy of the template, or else one copied now
  Nueva,      // laid out from the schema files (veld init), for tests of the layout itself
  Reservada,  // a copy made now as copies are made ahead, and taken as a ready one is
};

class ServidorPrueba {
 public:
  explicit ServidorPrueba(Disposicion disposicion = Disposicion::Copia);
  ~ServidorPrueba();
  ServidorPrueba(const ServidorPrueba&) = delete;
  ServidorPrueba& operator=(const ServidorPrueba&) = delete;

  const std::string& base() const { return base_; }
  std::string host() const { return "127.0.0.1"; }
  int puerto() const;

  // A user to add (agregar): its name, password, group, models as veld takes them ("32,0"), and
  // whether it is blocked.
  struct Usuario {
    std::string nombre, contrasenia, grupo, modelos = "32,0";
    bool bloqueado = false;
  };
  // Adds the groups, each with its listed rights ("IniciarClientes,ModoDebug", ignoring case),
  // then the users, as veld group add and veld user add do, within this process over one
  // connection. The password is the one given, however short (veld's minimum binds what it
  // reads), and a user veld enables may hold as many connections as tests open as one user
  // (programs side by side), set by hand as veld keeps it. Returns the users' names: each given
  // name behind the database's prefix, so that it is unique in the cluster.
  std::vector<std::string> agregar(const std::vector<std::pair<std::string, std::string>>& grupos,
                                   const std::vector<Usuario>& usuarios) const;
  // One group, or one user whose name it returns, as agregar adds them.
  void grupo(const std::string& nombre, const std::string& derechos) const;
  std::string usuario(const std::string& nombre, const std::string& contrasenia,
                      const std::string& grupo, const std::string& modelos = "32,0") const;

  // Runs veld on this database with the arguments and the standard input given; returns its exit
  // status, and its output (standard output and error) in *salida when asked.
  int veld(const std::vector<std::string>& argumentos, const std::string& entrada = "",
           std::string* salida = nullptr) const;
  // Runs SQL in this database as the cluster owner; throws std::runtime_error on failure.
  Filas consultar(const std::string& sql) const;
  // A libpq connection string of a user signing in over TCP to this database, its link set as
  // the client layer sets its own (cifradoLocal).
  std::string conexion(const std::string& usuario, const std::string& contrasenia) const;

 private:
  veld::Destino destino() const;  // this database, for veld's own routines

  std::string base_;
  std::unique_ptr<CandadoArchivo> candado_;  // the base's lock file, see eliminarAparte
};

// The libpq option that makes a peer's link to loopback what the client layer makes its own: in
// clear, unless PGSSLMODE in the environment says otherwise (libpq then takes it).
std::string cifradoLocal();

// The lock file of a scratch database: held by its test process, and after it by the process
// that drops it, so that the sweep of dead processes' databases leaves one in their hands alone.
// Whoever lays out a database under a name of a dead process, or makes a copy ahead, holds it
// until the database is what the sweep must find (a copy ready once its comment is written): the
// sweep of another test program may run at any moment in between.
std::string rutaCandado(const std::string& base);

// Makes a copy of the template, under a name of its own, and leaves it ready for a test to take;
// nothing when twice as many as the machine runs at once are ready. A template that is not there
// (a run dropped it at its end) is not made again: that throws.
void reservarCopia();

// Drops what dead test processes left, the copies made ahead of templates that are gone among it,
// as each new scratch database does first.
void barrerAbandonadas();

// One scratch database per test program: made on first use, dropped when the program ends.
ServidorPrueba& servidorCompartido();

}  // namespace prueba
