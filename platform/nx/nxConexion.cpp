// nxConexion.cpp — one libpq connection of the client.
#include "platform/nx/nxConexion.h"

#include <poll.h>

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTime>

#include "platform/nx/nxErrores.h"
#include "platform/nx/nxSentencias.h"

namespace {

// PostgreSQL type oids the client reads and sends.
enum : Oid {
  kBool = 16,
  kBytea = 17,
  kInt8 = 20,
  kInt2 = 21,
  kInt4 = 23,
  kText = 25,
  kOid = 26,
  kFloat4 = 700,
  kFloat8 = 701,
  kBpchar = 1042,
  kVarchar = 1043,
  kDate = 1082,
  kTime = 1083,
  kTimestamp = 1114,
  kTimestamptz = 1184,
  kNumeric = 1700,
};

using Resultado = std::unique_ptr<PGresult, decltype(&PQclear)>;

QMetaType::Type tipoDe(Oid oid) {
  switch (oid) {
    case kBool:
      return QMetaType::Bool;
    case kBytea:
      return QMetaType::QByteArray;
    case kInt8:
      return QMetaType::LongLong;
    case kInt2:
      return QMetaType::Short;
    case kInt4:
    case kOid:
      return QMetaType::Int;
    case kFloat4:
    case kFloat8:
    case kNumeric:
      return QMetaType::Double;
    case kDate:
      return QMetaType::QDate;
    case kTime:
      return QMetaType::QTime;
    case kTimestamp:
    case kTimestamptz:
      return QMetaType::QDateTime;
    default:
      return QMetaType::QString;
  }
}

QVariant leerValor(const char* texto, int largo, QMetaType::Type tipo) {
  const QByteArray bytes = QByteArray::fromRawData(texto, largo);
  switch (tipo) {
    case QMetaType::Bool:
      return bytes == "t";
    case QMetaType::QByteArray:
      return QByteArray::fromHex(bytes.mid(2));
    case QMetaType::LongLong:
      return bytes.toLongLong();
    case QMetaType::Short:
      return bytes.toShort();
    case QMetaType::Int:
      return bytes.toInt();
    case QMetaType::Double:
      return bytes.toDouble();
    case QMetaType::QDate:
      return QDate::fromString(QString::fromLatin1(bytes), Qt::ISODate);
    case QMetaType::QTime:
      return QTime::fromString(QString::fromLatin1(bytes), Qt::ISODateWithMs);
    case QMetaType::QDateTime: {
      QString texto = QString::fromLatin1(bytes);
      if (texto.size() > 3 && (texto[texto.size() - 3] == '+' || texto[texto.size() - 3] == '-'))
        texto += QStringLiteral(":00");  // the server writes a whole-hour offset as "+HH"
      return QDateTime::fromString(texto, Qt::ISODateWithMs);
    }
    default:
      return QString::fromUtf8(bytes);
  }
}

// The parameter's type oid, text and format as libpq takes them. Strings go untyped, so the server
// reads them as it would read a literal in that place.
struct Parametro {
  Oid oid = 0;
  QByteArray valor;
  bool nulo = true;
  int formato = 0;
};

Parametro parametro(const QVariant& v) {
  Parametro p;
  p.nulo = v.isNull();
  switch (static_cast<QMetaType::Type>(v.typeId())) {
    case QMetaType::Bool:
      p.oid = kBool;
      p.valor = v.toBool() ? "t" : "f";
      break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
      p.oid = kInt4;
      p.valor = QByteArray::number(v.toInt());
      break;
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
      p.oid = kInt8;
      p.valor = QByteArray::number(v.toLongLong());
      break;
    case QMetaType::Double:
    case QMetaType::Float:
      p.oid = kFloat8;
      p.valor = QByteArray::number(v.toDouble(), 'g', 17);
      break;
    case QMetaType::QDate:
      p.oid = kDate;
      p.valor = v.toDate().toString(Qt::ISODate).toLatin1();
      break;
    case QMetaType::QTime:
      p.oid = kTime;
      p.valor = v.toTime().toString(Qt::ISODateWithMs).toLatin1();
      break;
    case QMetaType::QDateTime:
      p.oid = kTimestamp;
      p.valor = v.toDateTime().toString("yyyy-MM-dd HH:mm:ss.zzz").toLatin1();
      break;
    case QMetaType::QByteArray:
      p.oid = kBytea;
      p.valor = v.toByteArray();
      p.formato = 1;
      break;
    default:
      p.valor = v.toString().toUtf8();
      break;
  }
  return p;
}

TnxResultado convertir(PGresult* r) {
  TnxResultado out;
  const int campos = PQnfields(r);
  for (int j = 0; j < campos; ++j) {
    TnxCampo c;
    c.Nombre = QString::fromUtf8(PQfname(r, j));
    const Oid oid = PQftype(r, j);
    c.Tipo = tipoDe(oid);
    if ((oid == kVarchar || oid == kBpchar) && PQfmod(r, j) > 4) c.Tamanio = PQfmod(r, j) - 4;
    out.Campos << c;
  }
  const int filas = PQntuples(r);
  out.Filas.reserve(filas);
  for (int i = 0; i < filas; ++i) {
    QVector<QVariant> fila(campos);
    for (int j = 0; j < campos; ++j)
      fila[j] = PQgetisnull(r, i, j)
                    ? QVariant(QMetaType(out.Campos[j].Tipo))
                    : leerValor(PQgetvalue(r, i, j), PQgetlength(r, i, j), out.Campos[j].Tipo);
    out.Filas << fila;
  }
  out.Afectadas = QByteArray(PQcmdTuples(r)).toLongLong();
  return out;
}

// Libpq's texts follow the machine's language, so a failed sign-in is known by the stage it
// stopped at and by the server's SQLSTATE, never by the wording of the message.
bool servidorAlcanzado(ConnStatusType estado) {
  switch (estado) {
    case CONNECTION_MADE:
    case CONNECTION_AWAITING_RESPONSE:
    case CONNECTION_AUTH_OK:
    case CONNECTION_SETENV:
    case CONNECTION_SSL_STARTUP:
    case CONNECTION_CHECK_WRITABLE:
    case CONNECTION_CONSUME:
    case CONNECTION_GSS_STARTUP:
    case CONNECTION_CHECK_TARGET:
    case CONNECTION_CHECK_STANDBY:
      return true;
    default:
      return false;
  }
}

// The SQLSTATE in a message written with PQERRORS_VERBOSE ("FATAL:  28P01: ..."), or empty.
QByteArray estadoDelMensaje(const char* mensaje) {
  static const QRegularExpression kEstado(QStringLiteral(":  ([0-9A-Z]{5}): "));
  return kEstado.match(QString::fromUtf8(mensaje)).captured(1).toLatin1();
}

// The code of a server that refused the sign-in: its SQLSTATE's, or a refused sign-in when the
// SQLSTATE has none of its own or the client itself gave up during authentication.
int codigoDelRechazo(const PGconn* conn) {
  const QByteArray estado = estadoDelMensaje(PQerrorMessage(conn));
  if (!estado.isEmpty()) {
    const int codigo = nxCodigoDeEstado(estado.constData());
    return codigo == nxCodigo::ErrorServidor ? nxCodigo::AccesoDenegado : codigo;
  }
  return PQconnectionUsedPassword(conn) ? nxCodigo::AccesoDenegado : nxCodigo::ServidorNoEncontrado;
}

// Runs the sign-in started on conn within the time-out; 0 once connected, else the code of the
// failure.
int iniciarConexion(PGconn* conn, int timeoutMs) {
  if (!conn) return nxCodigo::ErrorCliente;
  PQsetErrorVerbosity(conn, PQERRORS_VERBOSE);
  QElapsedTimer reloj;
  reloj.start();
  bool alcanzado = false;
  PostgresPollingStatusType paso = PGRES_POLLING_WRITING;
  while (PQstatus(conn) != CONNECTION_BAD && paso != PGRES_POLLING_OK) {
    alcanzado = alcanzado || servidorAlcanzado(PQstatus(conn));
    const qint64 resto = timeoutMs - reloj.elapsed();
    if (resto <= 0) return nxCodigo::ServidorNoEncontrado;
    pollfd p{PQsocket(conn), short(paso == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
    if (p.fd >= 0 && poll(&p, 1, int(resto)) == 0) continue;
    paso = PQconnectPoll(conn);
  }
  if (PQstatus(conn) == CONNECTION_OK) {
    PQsetErrorVerbosity(conn, PQERRORS_DEFAULT);
    return 0;
  }
  return alcanzado ? codigoDelRechazo(conn) : nxCodigo::ServidorNoEncontrado;
}

}  // namespace

int TnxResultado::IndiceCampo(const QString& nombre) const {
  for (int i = 0; i < Campos.size(); ++i)
    if (Campos[i].Nombre.compare(nombre, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant nxValor(const TnxResultado& r) {
  return r.Filas.isEmpty() || r.Campos.isEmpty() ? QVariant() : r.Filas[0][0];
}

TnxConexion::TnxConexion(const TnxDestino& d) {
  const QByteArray host = d.Host.toUtf8(), puerto = QByteArray::number(d.Puerto),
                   base = d.Base.toUtf8(), usuario = d.Usuario.toLower().toUtf8(),
                   clave = d.Contrasenia.toUtf8(),
                   latido = QByteArray::number(qMax(1, d.LatidoMs / 1000));
  const char* claves[] = {"host",
                          "port",
                          "dbname",
                          "user",
                          "password",
                          "keepalives",
                          "keepalives_idle",
                          "keepalives_interval",
                          "keepalives_count",
                          "application_name",
                          "client_encoding",
                          nullptr};
  const char* valores[] = {host.constData(),
                           puerto.constData(),
                           base.constData(),
                           usuario.constData(),
                           clave.constData(),
                           "1",
                           latido.constData(),
                           latido.constData(),
                           "3",
                           "Formalia",
                           "UTF8",
                           nullptr};
  conn_ = PQconnectStartParams(claves, valores, 0);
  const int codigo = iniciarConexion(conn_, d.TimeoutMs);
  if (codigo != 0) {
    QString mensaje = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
    if (mensaje.isEmpty())  // libpq says nothing when the time ran out
      mensaje = QStringLiteral("Se agotó el tiempo de espera de la conexión con el servidor.");
    PQfinish(conn_);
    conn_ = nullptr;
    throw EnxDatabaseError(codigo, mensaje);
  }
  PQsetNoticeProcessor(
      conn_, [](void*, const char*) {}, nullptr);
  Comando("SET DateStyle = 'ISO, YMD'; SET IntervalStyle = 'postgres'; SET extra_float_digits = 1");
}

TnxConexion::~TnxConexion() {
  if (conn_) PQfinish(conn_);
}

bool TnxConexion::Valida() const {
  return conn_ && PQstatus(conn_) == CONNECTION_OK;
}

void TnxConexion::VerificarEnlace() const {
  if (!Valida())
    throw EnxDatabaseError(nxCodigo::ConexionCaida,
                           QStringLiteral("La conexión con el servidor se había perdido."));
}

TnxResultado TnxConexion::Ejecutar(const QString& sql, const QList<QVariant>& valores) {
  VerificarEnlace();
  QVector<Parametro> ps;
  for (const auto& v : valores) ps << parametro(v);
  QVector<Oid> oids;
  QVector<const char*> datos;
  QVector<int> largos, formatos;
  for (const auto& p : ps) {
    oids << p.oid;
    datos << (p.nulo ? nullptr : p.valor.constData());
    largos << static_cast<int>(p.valor.size());
    formatos << p.formato;
  }
  const QByteArray texto = sql.toUtf8();
  Resultado r(PQexecParams(conn_, texto.constData(), static_cast<int>(ps.size()), oids.data(),
                           datos.data(), largos.data(), formatos.data(), 0),
              &PQclear);
  const auto estado = PQresultStatus(r.get());
  if (estado != PGRES_COMMAND_OK && estado != PGRES_TUPLES_OK) nxLanzarError(conn_, r.get());
  return convertir(r.get());
}

TnxResultado TnxConexion::EjecutarNombrado(const QString& sentencia, const TnxValores& valores) {
  const TnxSentencia s = nxPrepararSentencia(sentencia);
  QList<QVariant> ordenados;
  for (const auto& nombre : s.parametros) {
    auto it = std::find_if(valores.begin(), valores.end(), [&](const auto& v) {
      return v.first.compare(nombre, Qt::CaseInsensitive) == 0;
    });
    if (it == valores.end())
      throw EnxDatabaseError(nxCodigo::ErrorCliente,
                             QStringLiteral("Falta el valor del parámetro %1.").arg(nombre));
    ordenados << it->second;
  }
  return Ejecutar(s.sql, ordenados);
}

void TnxConexion::Comando(const QString& sql) {
  VerificarEnlace();
  Resultado r(PQexec(conn_, sql.toUtf8().constData()), &PQclear);
  if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) nxLanzarError(conn_, r.get());
}

void TnxConexion::FijarTimeout(int milisegundos) {
  if (milisegundos == timeout_) return;
  Comando(QStringLiteral("SET statement_timeout = %1").arg(qMax(0, milisegundos)));
  timeout_ = milisegundos;
}

void TnxConexion::CopiarDesde(const QString& sql,
                              const std::function<void(const char*, int)>& recibir) {
  VerificarEnlace();
  Resultado r(PQexec(conn_, sql.toUtf8().constData()), &PQclear);
  if (PQresultStatus(r.get()) != PGRES_COPY_OUT) nxLanzarError(conn_, r.get());
  char* buf = nullptr;
  int n;
  while ((n = PQgetCopyData(conn_, &buf, 0)) > 0) {
    recibir(buf, n);
    PQfreemem(buf);
  }
  Resultado fin(PQgetResult(conn_), &PQclear);
  while (PGresult* resto = PQgetResult(conn_)) PQclear(resto);
  if (n == -2 || PQresultStatus(fin.get()) != PGRES_COMMAND_OK) nxLanzarError(conn_, fin.get());
}

void TnxConexion::CopiarHacia(const QString& sql, const QByteArray& datos) {
  VerificarEnlace();
  Resultado r(PQexec(conn_, sql.toUtf8().constData()), &PQclear);
  if (PQresultStatus(r.get()) != PGRES_COPY_IN) nxLanzarError(conn_, r.get());
  constexpr qsizetype kTrozo = 1 << 20;
  bool bien = true;
  for (qsizetype i = 0; bien && i < datos.size(); i += kTrozo)
    bien = PQputCopyData(conn_, datos.constData() + i,
                         static_cast<int>(qMin(kTrozo, datos.size() - i))) == 1;
  bien = PQputCopyEnd(conn_, bien ? nullptr : "envío interrumpido") == 1 && bien;
  Resultado fin(PQgetResult(conn_), &PQclear);
  while (PGresult* resto = PQgetResult(conn_)) PQclear(resto);
  if (!bien || PQresultStatus(fin.get()) != PGRES_COMMAND_OK) nxLanzarError(conn_, fin.get());
}

QString TnxConexion::Identificador(const QString& nombre) const {
  const QByteArray n = nombre.toUtf8();
  std::unique_ptr<char, decltype(&PQfreemem)> s(PQescapeIdentifier(conn_, n.constData(), n.size()),
                                                &PQfreemem);
  if (!s) nxLanzarError(conn_, nullptr);
  return QString::fromUtf8(s.get());
}
