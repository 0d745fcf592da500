// nxDatabase.h — a database by alias: its own connection, transactions and record locks.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "platform/nx/nxConexion.h"

class TnxSession;
class TnxTarea;

class TnxDatabase {
 public:
  TnxSession* Session = nullptr;
  QString AliasName;

  // Connects with the session's user and sets the search path to the alias's schema, so bare
  // table names are this database's and "SIS_32.Tabla" reaches another alias. Raises 10014 when
  // the alias does not exist. A rename of the alias later does not disturb an open database.
  void Open();
  void Close();
  bool Active() const { return conexion_ != nullptr; }
  // Keeps a connection signed in ahead with the session's (TnxSession::AbrirJunto) for Open to
  // take instead of signing in; Close and SoltarAdelantada close it when Open did not take it.
  void Adelantar(TnxInicio inicio);
  void SoltarAdelantada();
  void SetActive(bool activo) { activo ? Open() : Close(); }

  // A transaction started inside another is a savepoint: an outer rollback undoes an inner commit.
  void StartTransaction();
  void Commit();
  void Rollback();
  bool InTransaction() const { return nivel_ > 0; }
  int TransactionLevel() const { return nivel_; }
  // How many writes, statements other than a SELECT, and rollbacks it has run: what a read
  // found at one count is what the database holds while the count stays.
  quint64 Cambios() const { return cambios_; }

  // Runs one statement with :name parameters bound by name. Inside a transaction the statement
  // runs under its own savepoint, so a refused one leaves the transaction usable. timeoutMs 0:
  // none.
  TnxResultado Ejecutar(const QString& sentencia, const TnxValores& valores = {},
                        int timeoutMs = 0);
  // Runs every statement of a text in order; returns the result of the last one, whose rows go
  // to the lector when there is one. Inside a transaction the statements go in one round trip,
  // each under its own savepoint.
  TnxResultado EjecutarTexto(const QString& texto, const TnxValores& valores = {},
                             int timeoutMs = 0, TnxLector* lector = nullptr);
  // Runs statements as EjecutarTexto runs a text's.
  TnxResultado EjecutarLlamadas(const QVector<TnxLlamada>& llamadas, int timeoutMs = 0,
                                TnxLector* lector = nullptr);
  // A write in one round trip: with `iniciar`, a transaction of its own (a savepoint inside an
  // open one) starts before the statements, else they continue the write started before; with
  // `confirmar` the write is committed after them, else it stays open for the next batch, Commit
  // or Rollback. A failure rolls the write back and raises. Returns the statements' results; the
  // rows of the last statement go to the lector when there is one.
  QVector<TnxResultado> EscribirLote(QVector<TnxLlamada> llamadas, int timeoutMs, bool iniciar,
                                     bool confirmar, TnxLector* lector = nullptr);
  // Whether the database has a table of that name (ignoring case). The names are read once per
  // connection, and again only when a name is missing.
  bool TieneTabla(const QString& tabla);
  // Whether the names read last hold the table (ignoring case); false before the first read.
  bool TablaConocida(const QString& tabla) const;
  // The statement that reads the table names, for a batch to carry; TomarTablas keeps its result.
  TnxLlamada LlamadaTablas() const;
  void TomarTablas(const TnxResultado& resultado);

  QStringList GetTableNames();
  // The pack task of a table, run on the session's connection outside any transaction.
  std::unique_ptr<TnxTarea> PackTable(const QString& tabla);

  // Record locks (a session advisory lock per table and key), waited for by the server up to
  // timeoutMs; refused with 10241 when the time-out is 0 and with 10249 after waiting. A key of
  // several fields is a list. `leer` runs in the same round trip once the lock is held, and its
  // result is returned (a lock refused or a read that fails leaves no lock).
  TnxResultado LockRecord(const QString& tabla, const QVariant& clave, int timeoutMs,
                          const TnxLlamada* leer = nullptr);
  void UnlockRecord(const QString& tabla, const QVariant& clave);

  QString Esquema() const { return esquema_; }
  TnxConexion& Conexion();

 private:
  QString Inicio(int nivel) const;
  QString Fin(int nivel) const;
  QString Deshacer(int nivel) const;

  std::unique_ptr<TnxConexion> conexion_;
  std::optional<TnxInicio> adelantada_;  // signed in ahead, not yet taken by Open
  QString esquema_;
  int nivel_ = 0;
  quint64 cambios_ = 0;
  QStringList tablas_;             // the table names read last
  mutable QString tablaConocida_;  // the last name found among them, as it was asked
};
