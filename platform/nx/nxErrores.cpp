// nxErrores.cpp — the server's error codes and the exception classes that carry them.
#include "platform/nx/nxErrores.h"

#include <cstring>

namespace {

struct Equivalencia {
  const char* sqlstate;
  int codigo;
};

// SQLSTATE -> code; the alias functions of the server raise 42P06, 3F000 and 42602 on purpose.
constexpr Equivalencia kEquivalencias[] = {
    {"23505", nxCodigo::ClaveDuplicada},   {"42P06", nxCodigo::NombreExistente},
    {"3F000", nxCodigo::AliasInexistente}, {"42602", nxCodigo::NombreInvalido},
    {"42P01", nxCodigo::TablaInexistente}, {"55P03", nxCodigo::RegistroBloqueado},
    {"57014", nxCodigo::TiempoAgotado},    {"57P01", nxCodigo::SesionFinalizada},
    {"57P02", nxCodigo::SesionFinalizada}, {"53300", nxCodigo::SesionesAgotadas},
    {"28P01", nxCodigo::AccesoDenegado},   {"28000", nxCodigo::AccesoDenegado},
    {"3D000", nxCodigo::BaseInexistente},
};

}  // namespace

int nxCodigoDeEstado(const char* sqlstate) {
  for (const auto& e : kEquivalencias)
    if (std::strcmp(e.sqlstate, sqlstate) == 0) return e.codigo;
  return nxCodigo::ErrorServidor;
}

int nxCodigoDe(const PGconn* conn, const PGresult* resultado) {
  const char* estado = resultado ? PQresultErrorField(resultado, PG_DIAG_SQLSTATE) : nullptr;
  if (estado) {
    const int codigo = nxCodigoDeEstado(estado);
    if (codigo != nxCodigo::ErrorServidor) return codigo;
  }
  if (PQstatus(conn) == CONNECTION_BAD) {
    // A session the server ended leaves no SQLSTATE on the failed request, only the server's
    // last words in the connection's message (the cluster speaks English: lc_messages is C).
    if (std::strstr(PQerrorMessage(conn), "terminating connection due to administrator command"))
      return nxCodigo::SesionFinalizada;
    return nxCodigo::ConexionPerdida;
  }
  return estado ? nxCodigo::ErrorServidor : nxCodigo::ErrorCliente;
}

void nxLanzarError(const PGconn* conn, const PGresult* resultado) {
  const char* primario =
      resultado ? PQresultErrorField(resultado, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  QString mensaje = QString::fromUtf8(primario ? primario : PQerrorMessage(conn)).trimmed();
  if (mensaje.isEmpty()) mensaje = QStringLiteral("Se perdió la conexión con el servidor.");
  throw EnxDatabaseError(nxCodigoDe(conn, resultado), mensaje);
}
