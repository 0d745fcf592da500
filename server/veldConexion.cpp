// veldConexion.cpp — the administrator's link to the cluster.
#include "server/veldConexion.h"

namespace veld {

namespace {

std::string texto(const char* s) {
  return s ? std::string(s) : std::string();
}

}  // namespace

Conexion::Conexion(const Destino& destino, const std::string& base) : conn_(nullptr, &PQfinish) {
  const char* claves[] = {"host", "port", "user", "dbname", "application_name", nullptr};
  const std::string puerto = std::to_string(destino.puerto);
  const char* valores[] = {destino.socket.c_str(), puerto.c_str(), "postgres",
                           base.c_str(),           "veld",         nullptr};
  conn_.reset(PQconnectdbParams(claves, valores, 0));
  if (PQstatus(conn_.get()) != CONNECTION_OK)
    throw Error("No se pudo conectar al servidor como su administrador: " +
                texto(PQerrorMessage(conn_.get())));
  PQsetNoticeProcessor(
      conn_.get(), [](void*, const char*) {}, nullptr);
}

std::vector<Fila> Conexion::ejecutar(const std::string& sql, const std::vector<Valor>& parametros) {
  std::unique_ptr<PGresult, decltype(&PQclear)> r(nullptr, &PQclear);
  if (parametros.empty()) {
    r.reset(PQexec(conn_.get(), sql.c_str()));
  } else {
    std::vector<const char*> valores;
    for (const auto& p : parametros) valores.push_back(p ? p->c_str() : nullptr);
    r.reset(PQexecParams(conn_.get(), sql.c_str(), static_cast<int>(valores.size()), nullptr,
                         valores.data(), nullptr, nullptr, 0));
  }
  const auto estado = PQresultStatus(r.get());
  if (estado != PGRES_COMMAND_OK && estado != PGRES_TUPLES_OK)
    throw Error(texto(PQerrorMessage(conn_.get())));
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
  std::unique_ptr<char, decltype(&PQfreemem)> s(
      PQescapeIdentifier(conn_.get(), nombre.c_str(), nombre.size()), &PQfreemem);
  if (!s) throw Error(texto(PQerrorMessage(conn_.get())));
  return s.get();
}

std::string Conexion::literal(const std::string& texto_) const {
  std::unique_ptr<char, decltype(&PQfreemem)> s(
      PQescapeLiteral(conn_.get(), texto_.c_str(), texto_.size()), &PQfreemem);
  if (!s) throw Error(texto(PQerrorMessage(conn_.get())));
  return s.get();
}

}  // namespace veld
