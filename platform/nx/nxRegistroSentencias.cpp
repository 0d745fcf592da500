// nxRegistroSentencias.cpp — the statement log.
#include "platform/nx/nxRegistroSentencias.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>

namespace {

// The administration this thread's requests belong to, null outside any; TnxTareaRegistrada sets
// it and each TnxMedidaEnvio copies it when built.
thread_local const char* tareaActual = nullptr;

// What the log says of a connection; it takes its number at its first request logged.
struct Identidad {
  QString host;
  int puerto = 0;
  QString base, usuario;
  // 0 until the connection's first logged request gives it a number in Escribir.
  int numero = 0;
};

// The connections known, the log's file (opened again when the variable names another one) and
// the requests waiting for their answer.
class Archivo {
 public:
  // Replaces any identity kept for the same pointer, number included, so a new connection at a
  // reused address is numbered and announced afresh.
  void Conexion(const PGconn* conn, Identidad identidad) {
    const QMutexLocker guarda(&mutex_);
    conexiones_[conn] = std::move(identidad);
  }

  // Writes the line, numbering the connection first when it has no number yet.
  void Escribir(const PGconn* conn, QJsonObject linea) {
    const QMutexLocker guarda(&mutex_);
    if (!Abierto()) return;
    // An unregistered connection still gets a blank identity here, so it is numbered and announced
    // with an empty host and port 0.
    Identidad& conexion = conexiones_[conn];
    if (conexion.numero == 0) {
      // Another process may write to the same log (a child session): its numbers start elsewhere.
      conexion.numero = int(QCoreApplication::applicationPid() % 20000) * 100000 + ++contador_;
      Agregar(QJsonObject{{"conexion", conexion.numero},
                          {"host", conexion.host},
                          {"puerto", conexion.puerto},
                          {"base", conexion.base},
                          {"usuario", conexion.usuario}});
    }
    linea.insert(QStringLiteral("c"), conexion.numero);
    Agregar(linea);
  }

  void Cierre(const PGconn* conn) {
    const QMutexLocker guarda(&mutex_);
    const auto it = conexiones_.find(conn);
    if (it == conexiones_.end()) return;
    // Only a connection that logged a request and so has a number gets a closing line.
    if (it->second.numero != 0 && Abierto()) Agregar(QJsonObject{{"cierre", it->second.numero}});
    conexiones_.erase(it);
    // Descartar comes before the erase so the destructor it runs writes nothing; its Terminar
    // would otherwise call Escribir, which takes the mutex already held here.
    if (const auto pendiente = pendientes_.find(conn); pendiente != pendientes_.end()) {
      pendiente->second->Descartar();
      pendientes_.erase(pendiente);
    }
  }

  void Pendiente(const PGconn* conn, std::unique_ptr<TnxMedidaEnvio> medida) {
    const QMutexLocker guarda(&mutex_);
    pendientes_[conn] = std::move(medida);
  }

  std::unique_ptr<TnxMedidaEnvio> TomarPendiente(const PGconn* conn) {
    const QMutexLocker guarda(&mutex_);
    const auto it = pendientes_.find(conn);
    if (it == pendientes_.end()) return nullptr;
    // Moved out before erasing, so the caller runs Terminar outside the lock.
    auto medida = std::move(it->second);
    pendientes_.erase(it);
    return medida;
  }

 private:
  // Reads the variable at each call and opens the file again when it names another. A file that
  // failed to open is not tried again while the variable keeps the same name, so every call
  // returns false until it changes.
  bool Abierto() {
    const char* ruta = std::getenv(kVariableRegistroSentencias);
    const QString nombre = ruta ? QFile::decodeName(ruta) : QString();
    if (nombre.isEmpty()) return false;
    if (!archivo_ || archivo_->fileName() != nombre) {
      archivo_ = std::make_unique<QFile>(nombre);
      if (!archivo_->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        qWarning("No se pudo abrir el registro de sentencias %s", ruta);
    }
    return archivo_->isOpen();
  }

  void Agregar(const QJsonObject& linea) {
    // Called only after Abierto returned true. The file is unbuffered, so each line reaches it at
    // once.
    archivo_->write(QJsonDocument(linea).toJson(QJsonDocument::Compact) + '\n');
  }

  QMutex mutex_;
  std::unique_ptr<QFile> archivo_;
  int contador_ = 0;
  std::map<const PGconn*, Identidad> conexiones_;
  std::map<const PGconn*, std::unique_ptr<TnxMedidaEnvio>> pendientes_;
};

// Built on first use and shared by every thread; its mutex guards each member.
Archivo& archivo() {
  static Archivo a;
  return a;
}

// The text with every quoted literal replaced.
QString sinLiterales(const QByteArray& sql) {
  // A single-quoted literal with doubled quotes inside, so 'it''s' becomes '***' whole.
  static const QRegularExpression kLiteral(QStringLiteral("'(?:[^']|'')*'"));
  return QString::fromUtf8(sql).replace(kLiteral, QStringLiteral("'***'"));
}

// Adds the time the log itself takes while it lives to what the request's time leaves out.
class Descuento {
 public:
  // Built at the start of the log's own work; its destructor adds the time elapsed since then.
  Descuento(const QElapsedTimer& reloj, qint64& descuento)
      : reloj_(reloj), descuento_(descuento), inicio_(reloj.nsecsElapsed()) {}
  ~Descuento() { descuento_ += reloj_.nsecsElapsed() - inicio_; }

 private:
  const QElapsedTimer& reloj_;
  qint64& descuento_;
  qint64 inicio_;
};

}  // namespace

// An empty value counts as off, as it does in Abierto.
bool nxRegistroActivo() {
  const char* ruta = std::getenv(kVariableRegistroSentencias);
  return ruta && *ruta;
}

void nxRegistrarConexion(const PGconn* conn, const QString& host, int puerto, const QString& base,
                         const QString& usuario) {
  archivo().Conexion(conn, {host, puerto, base, usuario});
}

void nxRegistrarCierre(const PGconn* conn) {
  archivo().Cierre(conn);
}

bool nxSentenciaSecreta(const QByteArray& sql) {
  // Either a word about roles or passwords, or CREATE USER or ALTER USER, in any case.
  static const QRegularExpression kSecreta(
      QStringLiteral(R"(\b(PASSWORD|ROLE|USER\s+MAPPING|pg_authid|clave|contrasenia)\b|)"
                     R"(\b(CREATE|ALTER)\s+USER\b)"),
      QRegularExpression::CaseInsensitiveOption);
  return kSecreta.match(QString::fromUtf8(sql)).hasMatch();
}

TnxMedidaEnvio::TnxMedidaEnvio(const PGconn* conexion)
    : conexion_(conexion),
      activa_(nxRegistroActivo()),
      excepciones_(std::uncaught_exceptions()),
      tarea_(tareaActual) {
  // The clock starts only when logging, which is why Ahora returns 0 otherwise.
  if (activa_) {
    reloj_.start();
    inicio_ = std::chrono::duration_cast<std::chrono::nanoseconds>(
                  std::chrono::steady_clock::now().time_since_epoch())
                  .count();
  }
}

TnxMedidaEnvio::~TnxMedidaEnvio() {
  Terminar();
}

void TnxMedidaEnvio::Texto(const QByteArray& sql) {
  if (!activa_) return;
  // The time spent building the JSON is left out of the request's time.
  const Descuento descuento(reloj_, descuento_);
  sentencias_.append(
      QJsonObject{{"sql", nxSentenciaSecreta(sql) ? sinLiterales(sql) : QString::fromUtf8(sql)}});
}

void TnxMedidaEnvio::Parametros(const QByteArray& sql, int cuantos, const Oid* tipos,
                                const char* const* valores, const int* largos,
                                const int* formatos) {
  if (!activa_) return;
  const Descuento descuento(reloj_, descuento_);
  const bool secreta = nxSentenciaSecreta(sql);
  QJsonArray parametros;
  for (int i = 0; i < cuantos; ++i) {
    // Without a types array each parameter is logged with type 0.
    QJsonObject p{{"t", qint64(tipos ? tipos[i] : 0)}};
    if (!valores[i])
      p.insert(QStringLiteral("v"), QJsonValue::Null);
    else if (secreta)
      p.insert(QStringLiteral("v"), QStringLiteral("***"));
    else if (formatos && formatos[i] == 1)
      p.insert(QStringLiteral("b"),
               QString::fromLatin1(QByteArray(valores[i], largos[i]).toBase64()));
    else
      p.insert(QStringLiteral("v"), QString::fromUtf8(valores[i]));
    parametros.append(p);
  }
  sentencias_.append(QJsonObject{{"sql", secreta ? sinLiterales(sql) : QString::fromUtf8(sql)},
                                 {"p", parametros}});
}

void TnxMedidaEnvio::Datos(const char* datos, qint64 largo) {
  if (!activa_) return;
  const Descuento descuento(reloj_, descuento_);
  datos_.append(datos, largo);
}

void TnxMedidaEnvio::Terminar() {
  if (!activa_) return;
  activa_ = false;
  // For example, 90000 ns elapsed with 8766 ns spent on the log itself gives 81234.
  QJsonObject linea{{"ns", reloj_.nsecsElapsed() - descuento_}, {"t0", inicio_}};
  if (esperada_) linea.insert(QStringLiteral("espera"), espera_);
  // COPY data is attached to the last statement, the one that sent it.
  if (!datos_.isEmpty() && !sentencias_.isEmpty()) {
    QJsonObject ultima = sentencias_.last().toObject();
    ultima.insert(QStringLiteral("d"), QString::fromLatin1(datos_.toBase64()));
    sentencias_.replace(sentencias_.size() - 1, ultima);
  }
  linea.insert(QStringLiteral("s"), sentencias_);
  if (tarea_) linea.insert(QStringLiteral("tarea"), QString::fromLatin1(tarea_));
  if (preparadas_) linea.insert(QStringLiteral("preparadas"), true);
  // More exceptions in flight than at the start means the request is being left by an exception.
  if (std::uncaught_exceptions() > excepciones_) linea.insert(QStringLiteral("fallo"), true);
  archivo().Escribir(conexion_, linea);
}

void TnxMedidaEnvio::Pendiente(std::unique_ptr<TnxMedidaEnvio> medida) {
  // An inactive measure is destroyed here and writes nothing.
  if (!medida->activa_) return;
  const PGconn* conexion = medida->conexion_;
  archivo().Pendiente(conexion, std::move(medida));
}

void TnxMedidaEnvio::TerminarPendiente(const PGconn* conexion) {
  // Nothing happens when the connection has no pending request.
  if (auto medida = archivo().TomarPendiente(conexion)) medida->Terminar();
}

// Only the outermost sets the name; an inner one keeps the outer name as its anterior_.
TnxTareaRegistrada::TnxTareaRegistrada(const char* tarea) : anterior_(tareaActual) {
  if (!tareaActual) tareaActual = tarea;
}

TnxTareaRegistrada::~TnxTareaRegistrada() {
  // Restoring anterior_ leaves an inner one's exit unchanged and clears the name after the
  // outermost.
  tareaActual = anterior_;
}
