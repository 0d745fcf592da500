// The client on a machine set to Spanish (es_AR.UTF-8): libpq then words its failures in
// Spanish, and the session module still tells each failure of the sign-in by its stage.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include "core/qvConfiguracion.h"
#include "session/FdmCliente.h"
#include "tests/session/ClienteServidor.h"
#include "tests/support/PuertoLocal.h"

namespace {

using prueba::q;

// A loopback TCP port: listening (connections are taken but never answered) or closed.
class Puerto {
 public:
  // socketLocal supplies a loopback socket and writes its port into numero. A listening socket
  // completes connections that nobody ever answers. A closed one frees its port, so connecting to
  // it is refused.
  explicit Puerto(bool escuchando) {
    socket_ = prueba::socketLocal(SOCK_STREAM, &numero);
    if (escuchando) {
      listen(socket_, 4);
    } else {
      close(socket_);
      socket_ = -1;
    }
  }
  ~Puerto() {
    if (socket_ >= 0) close(socket_);
  }
  int numero = 0;

 private:
  int socket_ = -1;
};

const char* const kNoEncontrado =
    "No se pudo localizar un servidor en el destino que ha especificado. Verifique que el equipo "
    "y puerto de destino sean correctos, que el mismo esté activo y que la red esté funcionando "
    "sin inconvenientes. (11278)";
const char* const kTiempoAgotado =
    "Se ha alcanzado el tiempo de espera máximo establecido para esta operación. Por favor vuelva "
    "a intentarla y si el problema persiste, contáctese con el administrador. (15461)";
const char* const kAccesoDenegado =
    "El nombre de usuario o la contraseña son incorrectos. Por favor intente nuevamente. (10036)";

TEST(ClienteEnCastellano, LibpqHablaCastellanoEnEstaPrueba) {
  prueba::prepararCliente();
  // Port 1 gets no connection. The error text shows which language libpq uses.
  PGconn* conn = PQconnectdb("host=127.0.0.1 port=1 connect_timeout=2");
  const QString mensaje = QString::fromUtf8(PQerrorMessage(conn));
  PQfinish(conn);
  EXPECT_TRUE(mensaje.startsWith(QStringLiteral("falló la conexión al servidor")))
      << mensaje.toStdString();
}

TEST(ClienteEnCastellano, CadaEtapaFallidaConSuMensaje) {
  prueba::prepararCliente();
  const prueba::Usuarios& u = prueba::usuarios();
  const int servidor = prueba::servidorCompartido().puerto();
  // A one-second connection timeout keeps the unanswered-port case short. The setting is set back
  // to 10 at the end.
  qv::qvConfiguracion().Escribir(qv::ajustes::TimeoutConexion, 1);
  const Puerto sinRespuesta(true), cerrado(false);
  struct Caso {
    const char* etapa;
    const char* destino;
    int puerto;
    const char* clave;
    const char* mensaje;
  };
  // An unknown name and a refused port share the "not found" message. An unanswered port times
  // out. A wrong password and an empty password both give access denied.
  const Caso casos[] = {
      {"nombre", "servidor-inexistente.invalid", servidor, "clave", kNoEncontrado},
      {"conexión", "127.0.0.1", cerrado.numero, "clave", kNoEncontrado},
      {"tiempo de espera", "127.0.0.1", sinRespuesta.numero, "clave", kTiempoAgotado},
      {"contraseña", "127.0.0.1", servidor, "equivocada", kAccesoDenegado},
      {"sin contraseña", "127.0.0.1", servidor, "", kAccesoDenegado},
  };
  TdmCliente cliente;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.etapa);
    prueba::Mensajes mensajes;
    try {
      cliente.Conectar(q(u.cliente), QString::fromUtf8(c.clave), c.puerto,
                       QString::fromUtf8(c.destino));
      ADD_FAILURE() << "connected";
    } catch (...) {
      // Every failure goes through the handler and must produce exactly one box with the expected
      // text.
      cliente.ManejarError(std::current_exception());
    }
    ASSERT_EQ(mensajes.vistos.size(), 1);
    EXPECT_EQ(mensajes.vistos[0].texto, QString::fromUtf8(c.mensaje));
  }
  qv::qvConfiguracion().Escribir(qv::ajustes::TimeoutConexion, 10);
}

}  // namespace
