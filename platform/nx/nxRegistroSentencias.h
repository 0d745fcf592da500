// nxRegistroSentencias.h — the statement log: each request a connection sends, with its
// parameters, its connection and the time from sending it until its rows were read (into the data
// set, when one takes them). Off unless the environment variable FORMALIA_REGISTRO_SENTENCIAS
// names a file; each request is then appended to it as one JSON line. A connection's first
// request is preceded by {"conexion":1,"host":…,"puerto":…,"base":…,"usuario":…}; a request is
// {"c":1,"ns":81234,"espera":80000,"t0":…,"s":[{"sql":…,"p":[{"t":23,"v":"5"},{"t":17,"b":"AAE="}]}]}
// ("espera": the part of "ns" the client spent waiting for the server's answers, which is the
// server's time with the link's; "t0": when it was sent, in ns of the monotonic clock; a null value
// is {"t":0,"v":null}) and
// {"cierre":1} says the connection closed. "p" holds the values of a statement sent with
// parameters (type oid, text or base64 of binary, null); a statement without "p" went as a plain
// text, and "d" holds the data a COPY FROM STDIN sent. "tarea" names the administration a request
// belongs to (alias, empaque, desempaque, optimizacion); "fallo" marks a request that raised an
// error; "preparadas" marks a request whose statements went as one pipeline, each prepared on its
// connection at its first use and reused after. The sign-in's password is never written, and the
// literals and values of a statement about roles or passwords are masked.
#pragma once
#include <libpq-fe.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QString>
#include <memory>

inline constexpr char kVariableRegistroSentencias[] = "FORMALIA_REGISTRO_SENTENCIAS";

// Whether the log is on now (the variable is read at each request, so it can be turned on and off).
bool nxRegistroActivo();

// A connection made, as the log will name it at its first request logged (never its password);
// and the connection closing, written when it was logged.
void nxRegistrarConexion(const PGconn* conn, const QString& host, int puerto, const QString& base,
                         const QString& usuario);
void nxRegistrarCierre(const PGconn* conn);

// Whether a statement is about roles or passwords, so that its literals and values are masked.
bool nxSentenciaSecreta(const QByteArray& sql);

// Times one request of a connection from its creation and, when the log is on, writes it when
// destroyed (a request left by an exception is marked "fallo").
class TnxMedidaEnvio {
 public:
  explicit TnxMedidaEnvio(const PGconn* conexion);
  ~TnxMedidaEnvio();
  TnxMedidaEnvio(const TnxMedidaEnvio&) = delete;
  TnxMedidaEnvio& operator=(const TnxMedidaEnvio&) = delete;

  bool Activa() const { return activa_; }
  // Leaves the request out of the log.
  void Descartar() { activa_ = false; }
  // A statement sent as a plain text.
  void Texto(const QByteArray& sql);
  // A statement sent with parameters, as libpq takes them (a null value is a NULL).
  void Parametros(const QByteArray& sql, int cuantos, const Oid* tipos, const char* const* valores,
                  const int* largos, const int* formatos);
  // The request's statements go as one pipeline, each prepared on the connection at its first use.
  void Preparadas() { preparadas_ = true; }
  // The request's time so far, from which a wait for the server's answer is timed (0 when off).
  qint64 Ahora() const { return activa_ ? reloj_.nsecsElapsed() : 0; }
  // The client waited for the server's answer from `desde` (a value of Ahora) until now.
  void Esperado(qint64 desde) {
    if (!activa_) return;
    espera_ += reloj_.nsecsElapsed() - desde;
    esperada_ = true;
  }
  // Data the last statement (a COPY FROM STDIN) sent.
  void Datos(const char* datos, qint64 largo);
  // Writes the request now, with the time until this moment; later calls do nothing.
  void Terminar();
  // A request whose answer is read later (a task polled until done) is kept until then.
  static void Pendiente(std::unique_ptr<TnxMedidaEnvio> medida);
  static void TerminarPendiente(const PGconn* conexion);

 private:
  const PGconn* conexion_;
  bool activa_;
  int excepciones_;
  QElapsedTimer reloj_;
  qint64 descuento_ = 0;  // the time the log itself took, left out of the request's
  qint64 espera_ = 0;     // the time spent waiting for the server's answers
  bool esperada_ = false;  // whether the waits were timed (not those of a COPY)
  QJsonArray sentencias_;
  QByteArray datos_;
  const char* tarea_;
  bool preparadas_ = false;
  qint64 inicio_ = 0;  // when the request began, in ns of the monotonic clock
};

// While it lives, the requests of this thread are logged as part of the named administration;
// an inner one leaves the outer one's name.
class TnxTareaRegistrada {
 public:
  explicit TnxTareaRegistrada(const char* tarea);
  ~TnxTareaRegistrada();
  TnxTareaRegistrada(const TnxTareaRegistrada&) = delete;
  TnxTareaRegistrada& operator=(const TnxTareaRegistrada&) = delete;

 private:
  const char* anterior_;
};
