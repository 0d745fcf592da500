// nxCifrado.cpp — whether the link to a server is encrypted, chosen by the server's address.
#include "platform/nx/nxCifrado.h"

#include <arpa/inet.h>

#include <cstring>
#include <memory>

bool nxEsLocal(const QString& host) {
  if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QByteArray texto = host.toLatin1();
  in_addr v4{};
  if (inet_pton(AF_INET, texto.constData(), &v4) == 1) return ntohl(v4.s_addr) == INADDR_LOOPBACK;
  in6_addr v6{};
  // inet_pton reduces every spelling of ::1 to the same bytes that the macro tests.
  return inet_pton(AF_INET6, texto.constData(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

TnxCifrado nxCifradoPara(const QString& host) {
  const bool local = nxEsLocal(host);
  TnxCifrado c;
  // An empty sslmode leaves libpq to take PGSSLMODE itself.
  if (!qEnvironmentVariableIsSet("PGSSLMODE")) c.sslmode = local ? "disable" : "require";
  // Loopback leaves channel binding empty, that is, to libpq's default.
  if (!local) c.channelBinding = "require";
  return c;
}

bool nxCifradoExigido(const PGconn* conn) {
  std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> opciones(
      PQconninfo(const_cast<PGconn*>(conn)), &PQconninfoFree);
  // PQconninfo's array ends at an entry with a null keyword.
  for (const PQconninfoOption* o = opciones.get(); o && o->keyword; ++o) {
    if (!o->val) continue;
    if (std::strcmp(o->keyword, "sslmode") == 0 &&
        (std::strcmp(o->val, "require") == 0 || std::strncmp(o->val, "verify-", 7) == 0))
      return true;
    if (std::strcmp(o->keyword, "channel_binding") == 0 && std::strcmp(o->val, "require") == 0)
      return true;
  }
  return false;
}
