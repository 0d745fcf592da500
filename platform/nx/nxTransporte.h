// nxTransporte.h — the link to the server "VELD@host": address, time-outs and the broadcast search.
#pragma once
#include <QList>
#include <QString>

// A server that answered a broadcast search.
struct TnxServidorEncontrado {
  QString Tipo;       // the kind of server: "VELD" for ours, any other name for another kind
  QString Nombre;     // the server computer's name
  QString Direccion;  // the address the answer came from
  int Puerto = 0;     // the server's port for sign-in
  bool SistemaLeido = false;     // the answer brought Informacion.Sistema...
  QString Sistema;               // ...which is this
  bool ModelosLeidos = false;    // the answer brought the questionnaire model...
  bool ModeloInstalado = false;  // ...which may be missing...
  int Revision = 0;              // ...or installed in this revision
  QString Base;                  // the server's database
  bool EsVeld() const;
};

class TnxWinsockTransport {
 public:
  TnxWinsockTransport();

  QString ServerName;            // "VELD@host"; empty: the first server that answers a broadcast
  int Port = 16000;              // the server's port, also the port broadcasts go to
  int Timeout = 10000;           // connection time-out in ms
  int HeartbeatInterval = 5000;  // keep-alive interval of the link in ms
  // Kept as a setting only: the server's protocol compresses nothing.
  int CompressionLevel = 0;
  bool RespondToBroadcasts = true;
  QString BroadcastAddress = QStringLiteral("255.255.255.255");
  QString Base;  // the server's database: VELD_BASE when set, else "veld"

  // The host part of ServerName (after "@", or the whole name without one).
  QString Host() const;
  // Broadcasts a search and collects the answers that arrive within the wait, of every kind of
  // server; an answer whose port is not 1 to 65535 is dropped.
  QList<TnxServidorEncontrado> GetServerNames(int esperaMs = 1500) const;
  // With an empty ServerName, names the first server of ours found (and takes its port and
  // database);
  // raises EnxBaseException 11278 when none answers.
  void Resolver();

  bool Active() const { return activo_; }
  void SetActive(bool activo);

 private:
  bool activo_ = false;
};

// The engine that speaks to a remote server through a transport.
class TnxRemoteServerEngine {
 public:
  TnxWinsockTransport* Transport = nullptr;
  bool Active() const { return activo_; }
  // Activating the engine activates its transport (which resolves a broadcast search).
  void SetActive(bool activo);

 private:
  bool activo_ = false;
};
