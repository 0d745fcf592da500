// The encrypted link: which hosts the client reaches by TLS with channel binding, what the server
// then sees, and a server that cannot give the link asked for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "platform/nx/nxCifrado.h"
#include "platform/nx/nxConexion.h"
#include "platform/nx/nxErrores.h"
#include "tests/platform/nx/ClientePrueba.h"
#include "tests/support/PuertoLocal.h"

namespace {

using prueba::servidorCompartido;

TEST(NxCifrado, OnlyTheServersOwnLoopbackGoesInClear) {
  const struct {
    const char* host;
    bool local;
  } casos[] = {
      {"localhost", true},
      {"LocalHost", true},
      {"127.0.0.1", true},
      {"::1", true},
      {"0:0:0:0:0:0:0:1", true},
      {"127.0.0.2", false},
      {"192.168.1.10", false},
      {"servidor", false},
      {"::2", false},
      {"127.0.0.1.example", false},
  };
  for (const auto& c : casos) {
    const TnxCifrado cifrado = nxCifradoPara(QString::fromLatin1(c.host));
    EXPECT_EQ(cifrado.sslmode, c.local ? "disable" : "require") << c.host;
    EXPECT_EQ(cifrado.channelBinding, c.local ? "" : "require") << c.host;
  }
}

TnxDestino destino(const QString& host, int puerto, const std::string& usuario) {
  TnxDestino d;
  d.Host = host;
  d.Puerto = puerto;
  d.Base = QString::fromStdString(servidorCompartido().base());
  d.Usuario = QString::fromStdString(usuario);
  d.Contrasenia = QStringLiteral("clave-cifrado");
  d.TimeoutMs = 5000;
  return d;
}

// What the server says of the client's own link: encrypted, and by what.
TEST(NxCifrado, TheServerSeesTlsExactlyWhereTheClientAskedForIt) {
  auto& s = servidorCompartido();
  s.grupo("Cifrados", "IniciarClientes");
  const auto usuario = s.usuario("cifrado", "clave-cifrado", "Cifrados");
  const struct {
    const char* host;
    const char* pgsslmode;  // the environment's, or none
    bool cifrado;
  } casos[] = {
      {"127.0.0.1", nullptr, false},
      {"localhost", nullptr, false},
      {"127.0.0.2", nullptr, true},
      {"127.0.0.1", "require", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.host);
    if (c.pgsslmode) qputenv("PGSSLMODE", c.pgsslmode);
    TnxConexion conexion(destino(QString::fromLatin1(c.host), s.puerto(), usuario));
    qunsetenv("PGSSLMODE");
    EXPECT_EQ(bool(PQsslInUse(conexion.pg())), c.cifrado);
    EXPECT_EQ(nxValor(conexion.Ejecutar("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"))
                  .toBool(),
              c.cifrado);
  }
}

// A listener on 127.0.0.2 that answers the client's request for TLS with the bytes given and
// hangs up: "N" is a server without TLS, "S" and then no handshake is not a server at all.
class ServidorSinCifrado {
 public:
  explicit ServidorSinCifrado(QByteArray respuesta) : respuesta_(std::move(respuesta)) {
    socket_ = prueba::socketLocal(SOCK_STREAM, &puerto, "127.0.0.2");
    listen(socket_, 1);
    hilo_ = std::thread([this] {
      const int cliente = accept(socket_, nullptr, nullptr);
      char pedido[8];
      if (cliente >= 0 && read(cliente, pedido, sizeof pedido) == sizeof pedido)
        (void)!write(cliente, respuesta_.constData(), size_t(respuesta_.size()));
      if (cliente >= 0) close(cliente);
    });
  }
  ~ServidorSinCifrado() {
    hilo_.join();
    close(socket_);
  }
  int puerto = 0;

 private:
  QByteArray respuesta_;
  int socket_ = -1;
  std::thread hilo_;
};

TEST(NxCifrado, AServerThatCannotEncryptTheLinkIsAnIncompatibleEngine) {
  for (const QByteArray& respuesta :
       {QByteArray("N"), QByteArray("S\x15\x03\x03\x00\x02\x02\x28", 8)}) {
    SCOPED_TRACE(respuesta.toHex().toStdString());
    ServidorSinCifrado servidor(respuesta);
    EXPECT_EQ(
        codigoDe([&] {
          TnxConexion conexion(destino(QStringLiteral("127.0.0.2"), servidor.puerto, "nadie"));
        }),
        nxCodigo::MotorIncompatible);
  }
}

}  // namespace
