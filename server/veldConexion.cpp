// veldConexion.cpp — the administrator's link to the cluster.
#include "server/veldConexion.h"

#include <poll.h>

namespace veld {

namespace {

// libpq returns null for an absent message or field; that becomes an empty string.
std::string texto(const char* s) {
  return s ? std::string(s) : std::string();
}

// This limits each wait on the socket during sign-in. A timeout only leads to another
// PQconnectPoll.
constexpr int kEsperaConexionMs = 10000;

struct Frase {
  // A five-character state is looked for anywhere in this string. Entries are tried in table order
  // and the first match wins.
  const char* sqlstates;  // separated by spaces
  const char* frase;
};

// What the server's refusals mean to the administrator, by SQLSTATE.
constexpr Frase kFrases[] = {
    {"23505", "Ya existe un registro con ese nombre en el servidor."},
    {"23503", "Otros datos del servidor dependen de lo que se quiere eliminar o cambiar."},
    {"42710", "Ya existe un rol con ese nombre en el servidor."},
    // Completed by the server's list of what keeps the role, in other databases of the cluster.
    {"2BP01",
     "Otros objetos del servidor dependen del rol que se quiere eliminar: elimínelos o páselos a "
     "otro rol en la base de datos que los guarda y vuelva a intentarlo."},
    {"3D000", "La base de datos no existe en el servidor: prepárela con «veld init»."},
    {"28000 28P01",
     "El servidor no reconoce a este usuario del sistema como su administrador: ejecute veld "
     "como root o como el usuario postgres."},
    {"42501", "El servidor no permite esta operación a su administrador."},
    {"53300", "El servidor no admite más conexiones en este momento."},
    {"55P03 55006 40P01",
     "Otra sesión está usando lo que se quiere cambiar: vuelva a intentarlo luego."},
    {"57P01 57P02", "El servidor se detuvo durante la operación."},
    {"57P03", "El servidor se está iniciando o deteniendo: vuelva a intentarlo luego."},
    {"42939",
     "El nombre está reservado por el servidor: un usuario no puede llamarse como sus roles "
     "propios, que empiezan por «pg_»."},
    // Completed by the length the field takes (largoAdmitido).
    {"22001", "Un texto dado es más largo de lo que el servidor guarda en su campo"},
    {"22021", "Un texto dado no es UTF-8 válido: el servidor guarda sus textos en UTF-8."},
};

// The length a refusal for a text too long names, "character varying(N)": " (hasta N caracteres)."
std::string largoAdmitido(const char* mensaje) {
  static const std::string tipo = "character varying(";
  const std::string m = texto(mensaje);
  const auto i = m.find(tipo);
  // Example: "value too long for type character varying(63)" yields " (hasta 63 caracteres).".
  // Without the type, only the period is returned, closing the 22001 phrase, which has none of its
  // own.
  if (i == std::string::npos) return ".";
  const auto fin = m.find(')', i);
  return " (hasta " + m.substr(i + tipo.size(), fin - i - tipo.size()) + " caracteres).";
}

// The SQLSTATE of a failed sign-in, in a message written with PQERRORS_VERBOSE.
std::string estadoDelMensaje(const std::string& mensaje) {
  // A verbose sign-in message reads like "FATAL:  28P01: ...": ":  " is found at the colon after
  // the severity, the code is the five characters after the two spaces, and ": " must follow at i
  // + 8. The size check keeps that compare within the message; anything else yields "".
  const auto i = mensaje.find(":  ");
  if (i == std::string::npos || mensaje.size() < i + 10 || mensaje.compare(i + 8, 2, ": ") != 0)
    return "";
  return mensaje.substr(i + 3, 5);
}

}  // namespace

void comprobarBase(const Destino& d) {
  if (d.base.empty()) throw Error("Falta el nombre de la base del servidor.");
  // Starting from the base itself, largo keeps the longest of the base and its three role names,
  // so largo.size() − d.base.size() is never negative. The suggestion subtracts what the longest
  // role adds: a role 8 bytes longer than the base allows kLargoNombre − 8 bytes.
  std::string largo = d.base;
  for (const auto& rol : {d.propietario(), d.grupo(), d.habilitados()})
    if (rol.size() > largo.size()) largo = rol;
  if (largo.size() > kLargoNombre)
    throw Error("El nombre de la base «" + d.base + "» es demasiado largo: el de su rol «" + largo +
                "» pasaría de los " + std::to_string(kLargoNombre) +
                " bytes que el servidor guarda de un nombre. Use hasta " +
                std::to_string(kLargoNombre - (largo.size() - d.base.size())) + " bytes.");
}

Error errorDelServidor(const PGconn* conn, const PGresult* resultado) {
  const std::string mensaje = texto(PQerrorMessage(conn));
  const char* campo = resultado ? PQresultErrorField(resultado, PG_DIAG_SQLSTATE) : nullptr;
  // After a failed sign-in there is no result, so the state is parsed from the verbose message
  // instead.
  const std::string estado = campo ? campo : estadoDelMensaje(mensaje);
  // The server's own routines raise their refusals in Spanish, in a sentence of their own.
  const char* fuente = resultado ? PQresultErrorField(resultado, PG_DIAG_SOURCE_FILE) : nullptr;
  const char* primario =
      resultado ? PQresultErrorField(resultado, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  const std::string detalle =
      texto(resultado ? PQresultErrorField(resultado, PG_DIAG_MESSAGE_DETAIL) : nullptr);
  // This is checked before the table, so such a message keeps its own text even when its SQLSTATE
  // is listed in kFrases.
  if (fuente && primario && texto(fuente) == "pl_exec.c") return Error(primario, detalle);
  for (const auto& f : kFrases)
    if (estado.size() == 5 && std::string(f.sqlstates).find(estado) != std::string::npos)
      return Error(f.frase + (estado == "22001" ? largoAdmitido(primario) : ""),
                   estado == "2BP01" ? detalle : "");
  // No state at all on a broken connection means the server was never reached.
  if (estado.empty() && PQstatus(conn) == CONNECTION_BAD)
    return Error(
        "No se pudo conectar al servidor de base de datos: verifique que esté iniciado "
        "(scripts/server start) y que el puerto y la carpeta del socket sean los suyos.");
  // Any other refusal names its code when there is one, and passes the server's primary message,
  // or else libpq's whole message, as the detail.
  return Error("El servidor rechazó la operación" +
                   (estado.empty() ? std::string(".") : " (código " + estado + ")."),
               primario ? primario : mensaje);
}

// conn_ frees the connection with PQfinish, also when this constructor throws, since the member is
// already built by then.
Conexion::Conexion(const Destino& destino, const std::string& base) : conn_(nullptr, &PQfinish) {
  const char* claves[] = {"host", "port", "user", "dbname", "application_name", nullptr};
  const std::string puerto = std::to_string(destino.puerto);
  // The host is the socket folder and the user is always postgres; the keyword and value arrays
  // must stay in the same order, each ending in nullptr.
  const char* valores[] = {destino.socket.c_str(), puerto.c_str(), "postgres",
                           base.c_str(),           "veld",         nullptr};
  conn_.reset(PQconnectStartParams(claves, valores, 0));
  if (conn_) PQsetErrorVerbosity(conn_.get(), PQERRORS_VERBOSE);
  // Signed in step by step, so that a refusal's message carries its SQLSTATE.
  for (auto paso = PGRES_POLLING_WRITING;
       conn_ && paso != PGRES_POLLING_OK && paso != PGRES_POLLING_FAILED;) {
    pollfd p{PQsocket(conn_.get()), short(paso == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
    if (p.fd >= 0) poll(&p, 1, kEsperaConexionMs);
    paso = PQconnectPoll(conn_.get());
  }
  if (PQstatus(conn_.get()) != CONNECTION_OK) throw errorDelServidor(conn_.get(), nullptr);
  // Verbose messages are needed only for sign-in; after it, errors return to libpq's default form,
  // and the server's notices are discarded.
  PQsetErrorVerbosity(conn_.get(), PQERRORS_DEFAULT);
  PQsetNoticeProcessor(
      conn_.get(), [](void*, const char*) {}, nullptr);
}

std::vector<Fila> Conexion::ejecutar(const std::string& sql, const std::vector<Valor>& parametros) {
  std::unique_ptr<PGresult, decltype(&PQclear)> r(nullptr, &PQclear);
  if (parametros.empty()) {
    // Without parameters the SQL goes through PQexec. With parameters, PQexecParams sends them as
    // text, and an empty Valor becomes SQL NULL.
    r.reset(PQexec(conn_.get(), sql.c_str()));
  } else {
    std::vector<const char*> valores;
    for (const auto& p : parametros) valores.push_back(p ? p->c_str() : nullptr);
    r.reset(PQexecParams(conn_.get(), sql.c_str(), static_cast<int>(valores.size()), nullptr,
                         valores.data(), nullptr, nullptr, 0));
  }
  const auto estado = PQresultStatus(r.get());
  // A null result reports a fatal error, so a failed call also throws here.
  if (estado != PGRES_COMMAND_OK && estado != PGRES_TUPLES_OK)
    throw errorDelServidor(conn_.get(), r.get());
  std::vector<Fila> filas;
  for (int i = 0; i < PQntuples(r.get()); ++i) {
    Fila fila;
    for (int j = 0; j < PQnfields(r.get()); ++j)
      fila.push_back(PQgetisnull(r.get(), i, j) ? Valor() : Valor(PQgetvalue(r.get(), i, j)));
    filas.push_back(std::move(fila));
  }
  return filas;
}

std::string Conexion::identificador(const std::string& nombre) const {
  // The quoted name is copied out before PQfreemem releases libpq's buffer. A null return, for a
  // failed escape, throws with the connection's message.
  std::unique_ptr<char, decltype(&PQfreemem)> s(
      PQescapeIdentifier(conn_.get(), nombre.c_str(), nombre.size()), &PQfreemem);
  if (!s) throw errorDelServidor(conn_.get(), nullptr);
  return s.get();
}

std::string Conexion::literal(const std::string& texto_) const {
  std::unique_ptr<char, decltype(&PQfreemem)> s(
      PQescapeLiteral(conn_.get(), texto_.c_str(), texto_.size()), &PQfreemem);
  if (!s) throw errorDelServidor(conn_.get(), nullptr);
  return s.get();
}

}  // namespace veld
