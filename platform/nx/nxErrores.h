// nxErrores.h — the server's error codes and the exception classes that carry them.
#pragma once
#include <libpq-fe.h>

#include <QString>

#include "platform/db/DBErrors.h"

// Codes of the server's errors, as the error texts and the central handler know them.
namespace nxCodigo {
constexpr int SesionesAgotadas = 9486;       // too many sessions on the server
constexpr int ClaveDuplicada = 9729;         // duplicate value of a unique key
constexpr int SesionFinalizada = 9990;       // the server ended the session
constexpr int NombreExistente = 10009;       // the alias already exists
constexpr int AliasInexistente = 10014;      // the alias does not exist
constexpr int AccesoDenegado = 10036;        // wrong user name or password
constexpr int TablaInexistente = 10024;      // the table does not exist
constexpr int NombreInvalido = 10067;        // a name the server does not take
constexpr int RegistroBloqueado = 10241;     // the record is locked by another session
constexpr int EsperaBloqueo = 10249;         // waiting for a record lock timed out
constexpr int ConexionPerdida = 11276;       // the link broke during a request
constexpr int ConexionCaida = 11277;         // a request on a link that had broken before
constexpr int ServidorNoEncontrado = 11278;  // no server answered at the address or by broadcast
constexpr int MotorIncompatible = 12039;     // the server lacks the encrypted link asked for
constexpr int TiempoAgotado = 15461;         // the request timed out
constexpr int ErrorCliente = 15520;          // a failure of the client layer
constexpr int ErrorServidor = 15521;         // any other failure reported by the server
constexpr int BaseInexistente = 15522;       // the server has no database of the name given
}  // namespace nxCodigo

// A server error with its code. Like the platform's, the server's errors are data-set errors too,
// so code that catches those catches them.
class EnxBaseException : public EDatabaseError {
 public:
  EnxBaseException(int codigo, const QString& mensaje) : EDatabaseError(mensaje), codigo_(codigo) {}
  int ErrorCode() const { return codigo_; }

 private:
  int codigo_;
};

// An error of a database request (sign-in, SQL, aliases, locks, the link while in use); the
// message is the server's own text. Codes 9990, 11276 and 11277 mean that the link is gone and a
// new sign-in is needed. A failure of the link outside a request (no server answered a broadcast
// search) is an EnxBaseException only.
class EnxDatabaseError : public EnxBaseException {
 public:
  using EnxBaseException::EnxBaseException;
};

// The code a failed request means: from the server's SQLSTATE, or the link's state.
int nxCodigoDe(const PGconn* conn, const PGresult* resultado);
// The code a server's SQLSTATE means; ErrorServidor for one without a code of its own.
int nxCodigoDeEstado(const char* sqlstate);

// Raises the failure of a request (resultado may be null) as an EnxDatabaseError.
[[noreturn]] void nxLanzarError(const PGconn* conn, const PGresult* resultado);
