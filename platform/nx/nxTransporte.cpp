// nxTransporte.cpp — the link to the server "VELD@host".
#include "platform/nx/nxTransporte.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QStringList>

#include "platform/nx/nxErrores.h"

namespace {

constexpr char kPregunta[] = "VELD?";
constexpr char kRespuesta[] = "VELD";

// Parses an answer: a first line with the kind of server, then "Name=value" lines. Ours sends
// "Revision=" without a value when the questionnaire model is not installed. An answer without a
// port that a server may listen on is no server's.
bool leerRespuesta(const QByteArray& datos, TnxServidorEncontrado& s) {
  // Empty lines are skipped, and the trimmed first line is the kind of server.
  const QStringList lineas = QString::fromUtf8(datos).split('\n', Qt::SkipEmptyParts);
  if (lineas.isEmpty() || lineas[0].trimmed().isEmpty()) return false;
  s.Tipo = lineas[0].trimmed();
  for (const auto& l : lineas.mid(1)) {
    // The value is everything after the first "=", so further "=" signs stay in it. Unknown names
    // are ignored.
    const QString clave = l.section('=', 0, 0), valor = l.section('=', 1);
    if (clave == "Nombre") {
      s.Nombre = valor;
    } else if (clave == "Puerto") {
      s.Puerto = valor.toInt();
    } else if (clave == "Sistema") {
      s.SistemaLeido = true;
      s.Sistema = valor;
    } else if (clave == "Revision") {
      // A number means the model is installed at that revision. An empty value means the model was
      // reported missing. Any other text leaves the model unread.
      bool numero = false;
      s.Revision = valor.toInt(&numero);
      s.ModeloInstalado = numero;
      s.ModelosLeidos = numero || valor.isEmpty();
    } else if (clave == "Base") {
      s.Base = valor;
    }
  }
  // A missing or non-numeric port reads as 0 and rejects the answer. For example,
  // "VELD\nPuerto=16000\nRevision=\n" is accepted with ModelosLeidos true and ModeloInstalado
  // false.
  return s.Puerto >= 1 && s.Puerto <= 65535;
}

}  // namespace

TnxWinsockTransport::TnxWinsockTransport() {
  const QByteArray base = qgetenv("VELD_BASE");
  // An empty VELD_BASE counts as unset.
  Base = base.isEmpty() ? QStringLiteral("veld") : QString::fromUtf8(base);
}

bool TnxServidorEncontrado::EsVeld() const {
  return Tipo.compare(QLatin1String(kRespuesta), Qt::CaseInsensitive) == 0;
}

QString TnxWinsockTransport::Host() const {
  const int arroba = ServerName.indexOf('@');
  // For example, "VELD@srv" gives "srv".
  return arroba < 0 ? ServerName : ServerName.mid(arroba + 1);
}

QList<TnxServidorEncontrado> TnxWinsockTransport::GetServerNames(int esperaMs) const {
  QList<TnxServidorEncontrado> encontrados;
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  // A socket that cannot be made yields an empty list rather than an error.
  if (s < 0) return encontrados;
  const int si = 1;
  setsockopt(s, SOL_SOCKET, SO_BROADCAST, &si, sizeof si);
  sockaddr_in destino{};
  destino.sin_family = AF_INET;
  destino.sin_port = htons(static_cast<uint16_t>(Port));
  if (inet_pton(AF_INET, BroadcastAddress.toLatin1().constData(), &destino.sin_addr) != 1) {
    close(s);
    throw EnxBaseException(
        nxCodigo::ServidorNoEncontrado,
        QStringLiteral("Dirección de difusión no válida: %1").arg(BroadcastAddress));
  }
  QElapsedTimer reloj;
  reloj.start();
  // Starting at -1000 makes the first question go out at once; after that, one goes out every 250
  // ms.
  qint64 ultimoEnvio = -1000;
  while (reloj.elapsed() < esperaMs) {
    if (reloj.elapsed() - ultimoEnvio >= 250) {  // datagrams get lost: ask again now and then
      // The question is sent without its terminating zero.
      sendto(s, kPregunta, sizeof kPregunta - 1, 0, reinterpret_cast<sockaddr*>(&destino),
             sizeof destino);
      ultimoEnvio = reloj.elapsed();
    }
    pollfd p{s, POLLIN, 0};
    // The 50 ms poll keeps the loop within about 50 ms past esperaMs.
    if (poll(&p, 1, 50) <= 0) continue;
    char buf[2048];
    sockaddr_in origen{};
    socklen_t largo = sizeof origen;
    const auto n = recvfrom(s, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&origen), &largo);
    TnxServidorEncontrado e;
    // A datagram longer than the buffer is cut to 2048 bytes before parsing.
    if (n <= 0 || !leerRespuesta(QByteArray(buf, static_cast<int>(n)), e)) continue;
    char texto[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &origen.sin_addr, texto, sizeof texto);
    e.Direccion = QString::fromLatin1(texto);
    // An answer repeated because the question was resent is kept once: same kind, address, port
    // and database.
    const bool repetido = std::any_of(encontrados.begin(), encontrados.end(), [&](const auto& o) {
      return o.Tipo == e.Tipo && o.Direccion == e.Direccion && o.Puerto == e.Puerto &&
             o.Base == e.Base;
    });
    if (!repetido) encontrados << e;
  }
  close(s);
  return encontrados;
}

void TnxWinsockTransport::Resolver() {
  if (!ServerName.isEmpty()) return;
  // The search waits at most 3 seconds, even when Timeout is longer.
  auto encontrados = GetServerNames(qMin(Timeout, 3000));
  encontrados.removeIf([](const TnxServidorEncontrado& s) { return !s.EsVeld(); });
  if (encontrados.isEmpty())
    throw EnxBaseException(nxCodigo::ServidorNoEncontrado,
                           QStringLiteral("Ningún servidor respondió a la búsqueda en %1:%2.")
                               .arg(BroadcastAddress)
                               .arg(Port));
  // The first of our servers in order of arrival is chosen. Its empty database leaves Base as it
  // was.
  const auto& s = encontrados.first();
  ServerName = QStringLiteral("VELD@") + s.Direccion;
  Port = s.Puerto;
  if (!s.Base.isEmpty()) Base = s.Base;
}

void TnxWinsockTransport::SetActive(bool activo) {
  // Resolves only when going from inactive to active. If Resolver throws, activo_ keeps its old
  // value.
  if (activo && !activo_) Resolver();
  activo_ = activo;
}

void TnxRemoteServerEngine::SetActive(bool activo) {
  // Deactivating the engine leaves the transport active.
  if (activo && Transport) Transport->SetActive(true);
  activo_ = activo;
}
