// nxConexion.h — one libpq connection of the client: requests with typed parameters and results.
#pragma once
#include <libpq-fe.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

#include "platform/nx/nxSentencias.h"

class TnxParametros;
class TnxPreparadas;

// A result column: its name as the server returns it, its type and, for text, its size.
struct TnxCampo {
  QString Nombre;
  QMetaType::Type Tipo = QMetaType::QString;
  int Tamanio = 0;  // declared characters of a varchar/char column, else 0
  bool operator==(const TnxCampo&) const = default;
};

struct TnxResultado {
  QVector<TnxCampo> Campos;
  QVector<QVector<QVariant>> Filas;              // NULL is a null QVariant of the field's type
  qint64 Afectadas = 0;                          // rows changed by an INSERT, UPDATE or DELETE
  int IndiceCampo(const QString& nombre) const;  // ignoring case; -1 when absent
};

// Values of named parameters; a null QVariant of a type is a NULL of that type.
using TnxValores = QList<QPair<QString, QVariant>>;

// A parameter's value given as the text the server wrote of it in a result still kept
// (TnxFilas::Texto), sent as it is, typed as a value of `tipo` (the type its column is read as)
// would be. The text must live until the call is sent.
struct TnxTextoServidor {
  const char* texto = nullptr;  // up to its end: a server's text holds no NUL
  QMetaType::Type tipo = QMetaType::UnknownType;
};

// One statement of a batch: its SQL with $1.. parameters and their values in that order, as many
// as the longest of `valores`, `textos` and `enSitio` holds. Value i is textos[i] when its text is
// not null, else *enSitio[i] when not null (read where it is kept: it must live until the call is
// sent), else valores[i]; NULL when none of the three reaches i.
struct TnxLlamada {
  QString sql;
  QList<QVariant> valores;
  std::vector<TnxTextoServidor> textos = {};
  std::vector<const QVariant*> enSitio = {};
};

// Where and as whom to connect.
struct TnxDestino {
  QString Host;
  int Puerto = 16000;
  QString Base;
  QString Usuario;
  QString Contrasenia;
  int TimeoutMs = 10000;  // connection time-out
  int LatidoMs = 5000;    // keep-alive interval of the link
};

// The rows of a result as the server sent them, kept so that each value is read (as Filas of
// TnxResultado reads it) only when it is needed.
class TnxFilas {
 public:
  // Takes the result, which must have rows.
  TnxFilas(PGresult* resultado, QVector<TnxCampo> campos);
  ~TnxFilas();
  TnxFilas(const TnxFilas&) = delete;
  TnxFilas& operator=(const TnxFilas&) = delete;

  int Cuantas() const;
  bool Nulo(int fila, int columna) const;
  // The value as its column's type; a NULL is an invalid QVariant.
  QVariant Valor(int fila, int columna) const;
  // The server's text of a value that is not null, up to its end, when its column's type is one
  // whose text Valor reads to a value that goes back to the server as the same text; else null.
  const char* Texto(int fila, int columna) const;

 private:
  // Whether the column's type is one whose text Texto gives; known at its first question.
  bool TextoFiel(int columna) const;
  PGresult* r_;
  QVector<TnxCampo> campos_;
  mutable std::vector<signed char> fieles_;  // by column: 1 yes, 0 no, -1 not asked yet
};

// Takes the rows of a result instead of their being read into Filas.
class TnxLector {
 public:
  virtual ~TnxLector() = default;
  // Before the rows: the result's columns.
  virtual void Columnas(const QVector<TnxCampo>& campos) = 0;
  // The rows, for the lector to keep.
  virtual void Filas(std::shared_ptr<const TnxFilas> filas) = 0;
};

// The settings the client reads values by, sent with the sign-in (libpq's "options") so that they
// cost no request: dates as ISO year-month-day, intervals as PostgreSQL writes them, floats with
// their shortest exact digits.
inline constexpr char kNxAjustesSesion[] =
    "-c DateStyle=ISO,YMD -c IntervalStyle=postgres -c extra_float_digits=1";

// A sign-in driven to its end (nxIniciarJuntas): its connection, or the code and message of its
// failure, its connection then already closed. A connection nobody took is closed with it.
class TnxInicio {
 public:
  TnxInicio(TnxInicio&& otro) noexcept;
  TnxInicio& operator=(TnxInicio&& otro) noexcept;
  ~TnxInicio();
  bool Logrado() const { return codigo_ == 0; }

 private:
  friend class TnxConexion;
  friend std::vector<TnxInicio> nxIniciarJuntas(const TnxDestino& destino, int cuantas);
  TnxInicio(PGconn* conn, int codigo, const TnxDestino& destino);
  PGconn* conn_ = nullptr;
  int codigo_ = 0;
  QString mensaje_;
  TnxDestino destino_;
};

// Signs in so many connections to the destination at once, all driven together within its
// time-out, as a program that opens them one after another would sign each in.
std::vector<TnxInicio> nxIniciarJuntas(const TnxDestino& destino, int cuantas);

class TnxConexion {
 public:
  // Signs in; a refusal raises EnxDatabaseError with the code it means.
  explicit TnxConexion(const TnxDestino& destino);
  // Takes the connection of a sign-in; a failed one raises its EnxDatabaseError.
  explicit TnxConexion(TnxInicio inicio);
  ~TnxConexion();
  TnxConexion(const TnxConexion&) = delete;
  TnxConexion& operator=(const TnxConexion&) = delete;

  // Runs one statement whose parameters are $1.. in the order of the values.
  TnxResultado Ejecutar(const QString& sql, const QList<QVariant>& valores = {});
  // Runs statements in one round trip, each as a statement prepared on this connection at its
  // first use and kept by its text and the types of its values. The first failure is raised
  // after every result was read; the statements after it did not run. The rows of the statement
  // numbered lectorEn (-1: the last) go to the lector, when there is one.
  QVector<TnxResultado> EjecutarLote(const QVector<TnxLlamada>& llamadas,
                                     TnxLector* lector = nullptr, int lectorEn = -1);
  // The statements of a text, split and their parameters found once for this connection; `forma`
  // writes each parameter as nxPrepararSentencia does.
  const QVector<TnxSentencia>& Sentencias(const QString& texto,
                                          const QString& forma = kFormaParametro);
  // Runs one statement prepared as in EjecutarLote; outside a transaction, a statement whose
  // prepared plan a change of its tables made stale is prepared and run again.
  TnxResultado EjecutarLlamada(const TnxLlamada& llamada, TnxLector* lector = nullptr);
  // Whether the batch that just failed may run again as it was: it failed only on a prepared plan
  // that a change of its tables made stale (now dropped), and no transaction is open.
  bool Repetible() const;
  // Runs one statement written with :name parameters, taking each value by name (ignoring case).
  TnxResultado EjecutarNombrado(const QString& sentencia, const TnxValores& valores);
  // The call of a statement with its values taken by name (ignoring case) from the list.
  static TnxLlamada Llamada(const TnxSentencia& sentencia, const TnxValores& valores);
  // Runs a command without parameters nor result (BEGIN, SAVEPOINT, SET ...).
  void Comando(const QString& sql);
  // Sets the server-side time-out (0: none) of the batches that follow (EjecutarLote); it goes
  // with the next batch, only on change.
  void FijarTimeout(int milisegundos);
  // A rollback may have undone the last time-out set: the next batch sends it again.
  void OlvidarTimeout() { timeout_ = -1; }
  // COPY ... TO STDOUT: hands each chunk to the receiver.
  void CopiarDesde(const QString& sql, const std::function<void(const char*, int)>& recibir);
  // COPY ... FROM STDIN of the data the producer hands, in pieces, to the sender it is given. A
  // failed COPY goes to alFallar (its result, or null) before it is raised as the server's error;
  // a producer that fails leaves the COPY open for the ROLLBACK that follows.
  using TnxEnvio = std::function<void(const char* datos, qint64 n)>;
  void CopiarHacia(const QString& sql, const std::function<void(const TnxEnvio&)>& producir,
                   const std::function<void(const PGresult*)>& alFallar);
  // Runs one statement with text parameters, its result's values in binary: bytes as stored.
  std::unique_ptr<PGresult, void (*)(PGresult*)> EjecutarBinario(const char* sql,
                                                                 const QList<QByteArray>& valores);
  bool Valida() const;
  PGconn* pg() const { return conn_; }
  // The requests this connection sent and saw answered: its round trips to the server.
  qint64 Viajes() const { return viajes_; }
  // The round trips and the connections made by all the program's connections so far: a piece
  // of work's cost is their difference across it.
  static qint64 ViajesDelPrograma();
  static qint64 ConexionesDelPrograma();
  // An SQL identifier or literal quoted for this connection.
  QString Identificador(const QString& nombre) const;

 private:
  void VerificarEnlace() const;
  void ContarViaje();
  // EjecutarLote once the time-out is sent.
  QVector<TnxResultado> EnviarLote(const QVector<TnxLlamada>& llamadas, TnxLector* lector,
                                   int lectorEn);
  // Empties the caches when they grow past their bound.
  void Limitar();
  PGconn* conn_ = nullptr;
  int timeout_ = 0;                               // the time-out the server has
  int timeoutPedido_ = 0;                         // the time-out the next batch is to have
  QHash<QString, QVector<TnxSentencia>> textos_;  // parsed texts
  std::unique_ptr<TnxPreparadas> preparadas_;     // the statements prepared on the connection
  std::unique_ptr<TnxParametros> parametros_;     // those of each call sent, their room kept
  qint64 viajes_ = 0;
  bool vencida_ = false;  // the last batch failed on a stale prepared plan
};

// The columns of a result (or of a described statement), typed as the client reads them.
QVector<TnxCampo> nxCamposDe(const PGresult* r);

// The scalar of the first row and column, or a null QVariant.
QVariant nxValor(const TnxResultado& r);
