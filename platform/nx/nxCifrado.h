// nxCifrado.h — whether the link to a server is encrypted, chosen by the server's address.
#pragma once
#include <libpq-fe.h>

#include <QByteArray>
#include <QString>

// The machine's own loopback as the server accepts it without encryption: "localhost", 127.0.0.1
// and ::1 (any spelling of it). Any other address, 127.0.0.2 included, is not.
bool nxEsLocal(const QString& host);

// The libpq settings of the link to a host; an empty one is left to libpq. Loopback goes in
// clear, since its traffic never leaves the machine; any other host goes by TLS with channel
// binding, so that a man in the middle fails the password's SCRAM exchange without a certificate
// authority to hand out. An sslmode in the environment (PGSSLMODE) stands instead of the choice.
struct TnxCifrado {
  QByteArray sslmode;
  QByteArray channelBinding;
};
TnxCifrado nxCifradoPara(const QString& host);

// The connection asks for TLS or for channel binding (and so fails without them).
bool nxCifradoExigido(const PGconn* conn);
