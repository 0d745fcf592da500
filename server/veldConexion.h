// veldConexion.h — the administrator's link to the cluster: the cluster owner through the socket.
#pragma once
#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace veld {

// The endings of the names of a database's own roles: its owner, every user, the enabled users.
constexpr const char* kSufijosRoles[] = {"_propietario", "_usuarios", "_habilitados"};

// Where the cluster and the server's database are.
struct Destino {
  std::string base = "veld";  // the PostgreSQL database; its roles are named after it
  std::string socket = "/var/run/postgresql";
  int puerto = 16000;
  std::string esquemas;  // folder of the SQL files (server/schema)
  std::string propietario() const { return base + kSufijosRoles[0]; }
  std::string grupo() const { return base + kSufijosRoles[1]; }        // every user
  std::string habilitados() const { return base + kSufijosRoles[2]; }  // users with data rights
};

// The bytes of a name the server keeps; a longer one is cut.
constexpr std::size_t kLargoNombre = 63;

// Refuses a database name that is empty or so long that the name of one of its roles would be cut
// (two would then be one, or another server's).
void comprobarBase(const Destino& d);

// A failure told to the administrator in a sentence of its own; the server's words go in
// detalle only where no sentence says what happened.
struct Error : std::runtime_error {
  explicit Error(const std::string& frase, std::string detalle_ = {})
      : std::runtime_error(frase), detalle(std::move(detalle_)) {}
  std::string detalle;
};

// The failure of a request (resultado may be null) or of the sign-in, worded for the
// administrator by its SQLSTATE.
Error errorDelServidor(const PGconn* conn, const PGresult* resultado);

using Valor = std::optional<std::string>;
using Fila = std::vector<Valor>;

class Conexion {
 public:
  // Signs in as the cluster owner to the named database ("postgres" for cluster-wide work).
  Conexion(const Destino& destino, const std::string& base);
  PGconn* pg() const { return conn_.get(); }
  // Runs one statement (or a whole script when no parameters are given); rows as text.
  std::vector<Fila> ejecutar(const std::string& sql, const std::vector<Valor>& parametros = {});
  std::string identificador(const std::string& nombre) const;
  std::string literal(const std::string& texto) const;

 private:
  std::unique_ptr<PGconn, decltype(&PQfinish)> conn_;
};

// Runs fn inside a transaction, committing when it returns and rolling back when it throws.
template <typename Fn>
void enTransaccion(Conexion& c, Fn&& fn) {
  c.ejecutar("BEGIN");
  try {
    fn();
    c.ejecutar("COMMIT");
  } catch (...) {
    PQexec(c.pg(), "ROLLBACK");
    throw;
  }
}

}  // namespace veld
