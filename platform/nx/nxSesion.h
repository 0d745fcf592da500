// nxSesion.h — the signed-in session: alias requests, table names, packing tasks.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/nx/nxConexion.h"
#include "platform/nx/nxTransporte.h"

class TnxDatabase;

// The message keys that, given as the new name of a modify request, pack or unpack a database.
inline const QString nxMsjCompactarEsquema = QStringLiteral("msjCompactarEsquema");
inline const QString nxMsjDescompactarEsquema = QStringLiteral("msjDescompactarEsquema");

// A pack task started on the server; poll Completada until it says so.
class TnxTarea {
 public:
  explicit TnxTarea(PGconn* conn) : conn_(conn) {}
  // True once the server finished; raises the task's error when it failed. While the server
  // works it waits up to esperaMs for the answer on the connection's socket, so a loop that
  // polls the task between other work sleeps instead of spinning.
  bool Completada(int esperaMs = 50);

 private:
  PGconn* conn_;
  bool completada_ = false;
};

// A transfer row as a session stored it: its key, its version (the row's xmin) and its archive.
struct TnxTransferenciaPropia {
  qint64 clave = 0;
  QByteArray version;
  QByteArray archivo;
};

class TnxSession {
 public:
  TnxRemoteServerEngine* ServerEngine = nullptr;
  QString UserName;
  QString Password;
  // Largest entry of an archive that an unpack accepts.
  qint64 TamanioMaximoEntrada = qint64(1) << 30;
  // Receives the lines that the server's work for this session leaves for the program's log (the
  // rows an unpack dropped); none when unset.
  std::function<void(const QString& linea)> AlRegistrar;

  // Signs in on the session's own connection (autocommit); a refusal raises EnxDatabaseError 10036.
  void Open();
  // Signs in as Open does and, at the same time, the connections the databases take when they
  // open (TnxDatabase::Adelantar). Where fewer signed in (a limit of connections), the session
  // and the first databases get them and the others connect on their own when they open, so
  // that each failure is raised where and as it would be when they connect one after another.
  // A failed sign-in leaves nothing open.
  void AbrirJunto(const std::vector<TnxDatabase*>& bases);
  void Close();
  bool Active() const { return conexion_ != nullptr; }
  // Signed out: closed after it was open, until it opens again.
  bool Cerrada() const { return cerrada_; }
  void SetActive(bool activo) { activo ? Open() : Close(); }

  // Alias requests. "a" and "s" are the client's placeholder paths; "s" makes a database that
  // waits for an unpack. A modify whose new name is a message key packs or unpacks the database
  // for the user named as the new path; the reverse modify that follows it does nothing.
  // Adding an alias also reads its path back in the same request: the read fails when the alias
  // was not made.
  QString AddAlias(const QString& alias, const QString& ruta);
  void DeleteAlias(const QString& alias);
  void ModifyAlias(const QString& alias, const QString& nuevoNombre, const QString& nuevaRuta);
  QString GetAliasPath(const QString& alias);
  // Raises what the server raises for a name it does not take as an alias (10067: empty, too
  // long, a message key, control characters); nothing is made.
  void ValidateAlias(const QString& alias);
  // Frees the name for a new alias: a database of that name that waits for an unpack or is
  // temporary, and that no live session holds (its session is gone), is removed as a delete
  // request would remove it. Raises 10009 when the name stays taken; nothing is made.
  void FreeAlias(const QString& alias);
  QStringList GetTableNames(const QString& alias);
  // Starts the pack task of a table, outside any transaction.
  std::unique_ptr<TnxTarea> PackTable(const QString& alias, const QString& tabla);

  // The schema behind an alias, raising 10014 when the alias does not exist.
  QString EsquemaServidor(const QString& alias);
  // The schema behind an alias as a quoted identifier, to qualify a table in SQL.
  QString IdentificadorEsquema(const QString& alias);

  // Where the databases of this session connect.
  TnxDestino Destino() const;
  TnxConexion& Conexion();

  // The archive this session stored last as a transfer row, until the next take of a row
  // (nxTomarTransferencia): taking that row back unchanged does not bring the bytes back.
  std::optional<TnxTransferenciaPropia> TransferenciaPropia;

 private:
  std::unique_ptr<TnxConexion> conexion_;
  bool cerrada_ = false;
};
