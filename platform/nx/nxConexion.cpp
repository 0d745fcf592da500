// nxConexion.cpp — one libpq connection of the client.
#include "platform/nx/nxConexion.h"

#include <poll.h>
#include <time.h>

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTime>
#include <QtNumeric>
#include <atomic>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/nx/nxCifrado.h"
#include "platform/nx/nxErrores.h"
#include "platform/nx/nxPorTexto.h"
#include "platform/nx/nxRegistroSentencias.h"
#include "platform/nx/nxSentencias.h"

namespace {

std::atomic<qint64> viajesDelPrograma{0}, conexionesDelPrograma{0};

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

// The digits as a number, or -1 when one is not a digit.
int digitos(const char* s, int n) {
  int v = 0;
  for (int i = 0; i < n; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

// A date as the server writes it with DateStyle ISO ("2024-02-29"); null for any other text
// (years before Christ, infinity), which Qt's own reading then takes.
std::optional<QDate> fechaISO(const char* s, int largo) {
  if (largo != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  const int anio = digitos(s, 4), mes = digitos(s + 5, 2), dia = digitos(s + 8, 2);
  if (anio < 0 || mes < 0 || dia < 0) return std::nullopt;
  return QDate(anio, mes, dia);
}

// A time of day as the server writes it ("23:59:58.123456"), the fraction rounded to the
// millisecond as Qt rounds it; null for any other text and when rounding reaches the next second.
std::optional<QTime> horaISO(const char* s, int largo) {
  if (largo < 8 || s[2] != ':' || s[5] != ':') return std::nullopt;
  const int h = digitos(s, 2), m = digitos(s + 3, 2), seg = digitos(s + 6, 2);
  if (h < 0 || m < 0 || seg < 0) return std::nullopt;
  int ms = 0;
  if (largo > 8) {
    const int cifras = largo - 9;
    if (s[8] != '.' || cifras < 1 || cifras > 9) return std::nullopt;
    const int fraccion = digitos(s + 9, cifras);
    if (fraccion < 0) return std::nullopt;
    qint64 escala = 1;
    for (int i = 0; i < cifras; ++i) escala *= 10;
    ms = int((fraccion * qint64(2000) + escala) / (2 * escala));
    if (ms == 1000) return std::nullopt;
  }
  return QTime(h, m, seg, ms);
}

// A number as the server writes it, when the whole text is one (std::from_chars reads it without
// the detours of Qt's reading); null for any other text, which Qt's reading then takes.
template <typename Numero>
std::optional<Numero> numero(const char* texto, int largo) {
  Numero valor{};
  const auto [fin, error] = std::from_chars(texto, texto + largo, valor);
  if (error != std::errc() || fin != texto + largo) return std::nullopt;
  return valor;
}

QVariant leerValor(const char* texto, int largo, QMetaType::Type tipo) {
  const QByteArray bytes = QByteArray::fromRawData(texto, largo);
  switch (tipo) {
    case QMetaType::Bool:
      return largo == 1 && *texto == 't';
    case QMetaType::QByteArray:
      return QByteArray::fromHex(bytes.mid(2));
    case QMetaType::LongLong:
      if (const auto n = numero<qlonglong>(texto, largo)) return *n;
      return bytes.toLongLong();
    case QMetaType::Short:
      if (const auto n = numero<short>(texto, largo)) return *n;
      return bytes.toShort();
    case QMetaType::Int:
      if (const auto n = numero<int>(texto, largo)) return *n;
      return bytes.toInt();
    case QMetaType::Double:
      if (const auto n = numero<double>(texto, largo)) return *n;
      return bytes.toDouble();
    case QMetaType::QDate:
      if (const auto fecha = fechaISO(texto, largo)) return *fecha;
      return QDate::fromString(QString::fromLatin1(bytes), Qt::ISODate);
    case QMetaType::QTime:
      if (const auto hora = horaISO(texto, largo)) return *hora;
      return QTime::fromString(QString::fromLatin1(bytes), Qt::ISODateWithMs);
    case QMetaType::QDateTime: {
      if (largo > 11 && texto[10] == ' ')
        if (const auto fecha = fechaISO(texto, 10))
          if (const auto hora = horaISO(texto + 11, largo - 11)) return QDateTime(*fecha, *hora);
      QString texto = QString::fromLatin1(bytes);
      if (texto.size() > 3 && (texto[texto.size() - 3] == '+' || texto[texto.size() - 3] == '-'))
        texto += QStringLiteral(":00");  // the server writes a whole-hour offset as "+HH"
      return QDateTime::fromString(texto, Qt::ISODateWithMs);
    }
    default:
      return QString::fromUtf8(bytes);
  }
}

}  // namespace

// The parameters of a call as libpq takes them: each value's type oid, format and text, the texts
// written one after another in one buffer. Strings go untyped, so the server reads them as it would
// read a literal in that place.
class TnxParametros {
 public:
  TnxParametros() = default;
  explicit TnxParametros(const QList<QVariant>& valores) { Cargar(valores); }

  // Takes the values of one call, in place of those before; the room they took is kept for the
  // next call's. There are as many as the longest of the three lists holds (see TnxLlamada).
  void Cargar(const QList<QVariant>& valores, const std::vector<TnxTextoServidor>& textos = {},
              const std::vector<const QVariant*>& enSitio = {}) {
    const size_t n = std::max({static_cast<size_t>(valores.size()), textos.size(), enSitio.size()});
    // The types are as many as the values, for the prepared form they choose; the other arrays
    // only grow, libpq reading the first n of each (lengths and formats only with a binary one).
    oids_.resize(n);
    if (datos_.size() < n) {
      datos_.resize(n);
      largos_.resize(n);
      formatos_.resize(n);
      escritos_.resize(n);
    }
    Oid* oids = oids_.data();
    const char** datos = datos_.data();
    const QVariant** escritos = escritos_.data();
    aparte_.clear();
    binario_ = false;
    static const QVariant kNulo;
    // First each value's oid and the most room its text can take: a server's text is pointed at
    // where it is, and a NULL takes none.
    size_t lugar = 0;
    for (size_t i = 0; i < n; ++i) {
      datos[i] = nullptr;
      escritos[i] = nullptr;
      if (i < textos.size() && textos[i].texto) {
        oids[i] = oidDe(textos[i].tipo);
        datos[i] = textos[i].texto;
        continue;
      }
      const QVariant& v = i < enSitio.size() && enSitio[i] ? *enSitio[i]
                          : i < static_cast<size_t>(valores.size())
                              ? valores[static_cast<qsizetype>(i)]
                              : kNulo;
      const QMetaType::Type tipo = tipoDe(v);
      oids[i] = oidDe(tipo);
      binario_ = binario_ || oids[i] == kBytea;
      if (esNulo(v)) continue;
      escritos[i] = &v;
      lugar += lugarDe(tipo, v) + 1;
    }
    // Then every other value's text, each followed by its end, into a buffer that no longer moves.
    if (texto_.size() < lugar) texto_.resize(lugar);
    char* escrito = texto_.data();
    size_t siguienteAparte = 0;
    for (size_t i = 0; i < n; ++i) {
      if (!escritos[i]) continue;
      datos[i] = escrito;
      escrito = escribir(escrito, *escritos[i], siguienteAparte);
      largos_[i] = static_cast<int>(escrito - datos[i]);
      *escrito++ = '\0';
    }
    if (!binario_) return;
    // A binary value goes in the binary format, read by its length (written above).
    for (size_t i = 0; i < n; ++i) formatos_[i] = oids[i] == kBytea ? 1 : 0;
  }

  int cuantos() const { return static_cast<int>(oids_.size()); }
  const std::vector<Oid>& tipos() const { return oids_; }
  const Oid* oids() const { return oids_.data(); }
  const char* const* datos() const { return datos_.data(); }
  // Null when every value is text: libpq reads a text up to its end, and a binary value by its
  // length (the server's texts pointed at have none).
  const int* largos() const { return binario_ ? largos_.data() : nullptr; }
  // Null when every value is text, so that the request does not carry a format per value.
  const int* formatos() const { return binario_ ? formatos_.data() : nullptr; }

 private:
  static constexpr size_t kLugarNumero = 32;  // the longest text of a number written here

  // A value's type, read from its header.
  static QMetaType::Type tipoDe(const QVariant& v) {
    const QtPrivate::QMetaTypeInterface* tipo = v.data_ptr().typeInterface();
    return tipo ? static_cast<QMetaType::Type>(tipo->typeId.loadRelaxed()) : QMetaType::UnknownType;
  }

  // Whether a value is null, read from its header as QVariant::isNull reads it: only a value of
  // a pointer type needs the call, to tell a null pointer.
  static bool esNulo(const QVariant& v) {
    const QVariant::Private& d = v.data_ptr();
    const QtPrivate::QMetaTypeInterface* tipo = d.typeInterface();
    if (d.is_null || !tipo) return true;
    return (tipo->flags & QMetaType::IsPointer) && v.isNull();
  }

  // The oid a value of a type goes with; 0 (untyped) for text.
  static Oid oidDe(QMetaType::Type tipo) {
    switch (tipo) {
      case QMetaType::Bool:
        return kBool;
      case QMetaType::Int:
      case QMetaType::Short:
      case QMetaType::UShort:
        return kInt4;
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
      case QMetaType::Long:
        return kInt8;
      case QMetaType::Double:
      case QMetaType::Float:
        return kFloat8;
      case QMetaType::QDate:
        return kDate;
      case QMetaType::QTime:
        return kTime;
      case QMetaType::QDateTime:
        return kTimestamp;
      case QMetaType::QByteArray:
        return kBytea;
      default:
        return 0;
    }
  }

  // The most room the text of a value that is not null takes. The client's usual types are read
  // where the value keeps them; the text of any other is made now and kept apart until written.
  size_t lugarDe(QMetaType::Type tipo, const QVariant& v) {
    switch (tipo) {
      case QMetaType::Bool:
        return 1;
      case QMetaType::Int:
      case QMetaType::Short:
      case QMetaType::UShort:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
      case QMetaType::Long:
      case QMetaType::Double:
      case QMetaType::Float:
        return kLugarNumero;
      case QMetaType::QString:  // a UTF-16 unit takes at most three bytes of UTF-8
        return 3 * static_cast<size_t>(static_cast<const QString*>(v.constData())->size());
      case QMetaType::QDate:
        return apartar(v.toDate().toString(Qt::ISODate).toLatin1());
      case QMetaType::QTime:
        return apartar(v.toTime().toString(Qt::ISODateWithMs).toLatin1());
      case QMetaType::QDateTime:
        return apartar(v.toDateTime().toString("yyyy-MM-dd HH:mm:ss.zzz").toLatin1());
      case QMetaType::QByteArray:
        return apartar(v.toByteArray());
      default:
        return apartar(v.toString().toUtf8());
    }
  }

  size_t apartar(QByteArray texto) {
    aparte_.push_back(std::move(texto));
    return static_cast<size_t>(aparte_.back().size());
  }

  // Writes the text of a value that is not null at `en`, the texts made apart taken in turn from
  // `siguienteAparte`; gives where it ends.
  char* escribir(char* en, const QVariant& v, size_t& siguienteAparte) {
    switch (tipoDe(v)) {
      case QMetaType::Bool:
        *en = *static_cast<const bool*>(v.constData()) ? 't' : 'f';
        return en + 1;
      case QMetaType::Int:
        return std::to_chars(en, en + kLugarNumero, *static_cast<const int*>(v.constData())).ptr;
      case QMetaType::Short:
      case QMetaType::UShort:
        return std::to_chars(en, en + kLugarNumero, v.toInt()).ptr;
      case QMetaType::LongLong:
        return std::to_chars(en, en + kLugarNumero, *static_cast<const qlonglong*>(v.constData()))
            .ptr;
      case QMetaType::UInt:
      case QMetaType::ULongLong:
      case QMetaType::Long:
        return std::to_chars(en, en + kLugarNumero, v.toLongLong()).ptr;
      case QMetaType::Double:
        return real(en, *static_cast<const double*>(v.constData()));
      case QMetaType::Float:
        return real(en, v.toDouble());
      case QMetaType::QString:
        return texto(en, *static_cast<const QString*>(v.constData()));
      default: {
        const QByteArray& hecho = aparte_[siguienteAparte++];
        std::memcpy(en, hecho.constData(), static_cast<size_t>(hecho.size()));
        return en + hecho.size();
      }
    }
  }

  // A text that reads back as the same double: one of a few decimals (the usual amounts) written
  // from its digits, any other the fewest digits that do; infinities and NaN as Qt writes them,
  // which the server reads.
  static char* real(char* en, double d) {
    if (!qIsFinite(d)) {
      const QByteArray texto = QByteArray::number(d, 'g', 17);
      std::memcpy(en, texto.constData(), static_cast<size_t>(texto.size()));
      return en + texto.size();
    }
    if (char* fin = decimales(en, d)) return fin;
    return std::to_chars(en, en + kLugarNumero, d).ptr;
  }

  // Writes d as a whole number of up to 15 digits with at most six decimals when it is exactly
  // the double nearest to that number (the division by a power of ten rounds as the server's
  // reading does), giving where it ends; null, writing nothing, for any other value and for zero,
  // whose sign stays.
  static char* decimales(char* en, double d) {
    static constexpr double kPotencias[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    if (d == 0) return nullptr;
    for (int k = 0; k < 7; ++k) {
      const double escalado = std::nearbyint(d * kPotencias[k]);
      if (!(std::fabs(escalado) < 1e15)) return nullptr;
      if (escalado / kPotencias[k] != d) continue;
      char cifras[24];
      char* fin = std::to_chars(cifras, std::end(cifras), std::llabs(std::llround(escalado))).ptr;
      const auto largo = static_cast<int>(fin - cifras);
      if (d < 0) *en++ = '-';
      if (largo <= k) {  // below one: "0." and the zeros that the digits do not fill
        *en++ = '0';
        *en++ = '.';
        en = std::fill_n(en, k - largo, '0');
        return std::copy(cifras, fin, en);
      }
      en = std::copy(cifras, fin - k, en);
      if (k == 0) return en;
      *en++ = '.';
      return std::copy(fin - k, fin, en);
    }
    return nullptr;
  }

  // A text in UTF-8; one of ASCII only is copied as it is, without a conversion of its own.
  static char* texto(char* en, const QString& t) {
    char* escrito = en;
    for (const QChar c : t) {
      if (c.unicode() >= 0x80) {
        const QByteArray utf8 = t.toUtf8();
        std::memcpy(en, utf8.constData(), static_cast<size_t>(utf8.size()));
        return en + utf8.size();
      }
      *escrito++ = static_cast<char>(c.unicode());
    }
    return escrito;
  }

  std::vector<Oid> oids_;
  std::vector<const char*> datos_;
  std::vector<int> largos_, formatos_;
  std::vector<const QVariant*> escritos_;  // the values whose text goes into the buffer
  std::vector<QByteArray> aparte_;         // texts made before the buffer's room was known
  std::vector<char> texto_;                // only grows, so that its room serves the next call
  bool binario_ = false;
};

namespace {

// The columns of one prepared statement's results, read from its first one: the server keeps a
// prepared statement's result columns (a change of its tables that would change them fails the
// statement as a stale plan, and it is prepared anew), so a later result of as many columns has
// the same ones.
class Columnas {
 public:
  const QVector<TnxCampo>& De(const PGresult* r) {
    if (leidas_ && PQnfields(r) == campos_.size()) return campos_;
    leidas_ = true;
    campos_ = nxCamposDe(r);
    return campos_;
  }

 private:
  QVector<TnxCampo> campos_;
  bool leidas_ = false;
};

// The value of a cell as its column's type; a NULL is a null QVariant of that type.
QVariant valorCelda(const PGresult* r, int i, int j, QMetaType::Type tipo) {
  return PQgetisnull(r, i, j) ? QVariant(QMetaType(tipo))
                              : leerValor(PQgetvalue(r, i, j), PQgetlength(r, i, j), tipo);
}

// The rows a command's tag counts, read as PQcmdTuples reads them: the number that ends the tag of
// an INSERT (after its oid), SELECT, DELETE, UPDATE, MERGE, FETCH, MOVE or COPY; 0 for any other.
// A tag of one word (BEGIN, COMMIT) is told at once.
qint64 filasDeEtiqueta(std::string_view etiqueta) {
  static constexpr std::string_view kConCuenta[] = {"INSERT", "SELECT", "DELETE", "UPDATE",
                                                    "MERGE",  "FETCH",  "MOVE",   "COPY"};
  const size_t ultimo = etiqueta.rfind(' ');
  if (ultimo == std::string_view::npos) return 0;
  const std::string_view orden = etiqueta.substr(0, etiqueta.find(' '));
  if (std::find(std::begin(kConCuenta), std::end(kConCuenta), orden) == std::end(kConCuenta))
    return 0;
  const char* const fin = etiqueta.data() + etiqueta.size();
  qint64 filas = 0;
  const auto [leido, error] = std::from_chars(etiqueta.data() + ultimo + 1, fin, filas);
  return error == std::errc() && leido == fin ? filas : 0;
}

// The result's columns (kept in `columnas` when given) and, unless a lector takes them (with the
// result), its rows.
TnxResultado convertir(Resultado& r, TnxLector* lector, Columnas* columnas = nullptr) {
  TnxResultado out;
  out.Campos = columnas ? columnas->De(r.get()) : nxCamposDe(r.get());
  // A statement that returns rows affected as many as it returned (a SELECT counts them, and
  // so does a write with RETURNING); the count of any other comes in its command's tag.
  const bool conFilas = PQresultStatus(r.get()) == PGRES_TUPLES_OK;
  out.Afectadas = conFilas ? PQntuples(r.get()) : filasDeEtiqueta(PQcmdStatus(r.get()));
  if (lector && conFilas) {
    lector->Columnas(out.Campos);
    lector->Filas(std::make_shared<const TnxFilas>(r.release(), out.Campos));
    return out;
  }
  const int filas = PQntuples(r.get());
  out.Filas.reserve(filas);
  for (int i = 0; i < filas; ++i) {
    QVector<QVariant> fila(out.Campos.size());
    for (qsizetype j = 0; j < out.Campos.size(); ++j)
      fila[j] = valorCelda(r.get(), i, j, std::as_const(out.Campos)[j].Tipo);
    out.Filas << std::move(fila);
  }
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
// SQLSTATE has none of its own or the client itself gave up during authentication. Without a
// SQLSTATE, a link asked to be encrypted failed for want of TLS or channel binding (the server
// lacks them, or what answered is not the server), unless the client had no password to give.
int codigoDelRechazo(const PGconn* conn) {
  const QByteArray estado = estadoDelMensaje(PQerrorMessage(conn));
  if (!estado.isEmpty()) {
    const int codigo = nxCodigoDeEstado(estado.constData());
    return codigo == nxCodigo::ErrorServidor ? nxCodigo::AccesoDenegado : codigo;
  }
  if (nxCifradoExigido(conn) && !PQconnectionNeedsPassword(conn))
    return nxCodigo::MotorIncompatible;
  return PQconnectionUsedPassword(conn) ? nxCodigo::AccesoDenegado : nxCodigo::ServidorNoEncontrado;
}

// Drives the sign-ins started on the connections together within the time-out: for each, 0 once
// connected, else the code of its failure. Time that runs out once the server has answered (a
// server slow under load) is a time-out; before that, no server was found.
std::vector<int> iniciarConexiones(const std::vector<PGconn*>& conns, int timeoutMs) {
  struct Estado {
    PostgresPollingStatusType paso = PGRES_POLLING_WRITING;
    bool alcanzado = false;
    std::optional<int> codigo;
  };
  std::vector<Estado> estados(conns.size());
  for (size_t i = 0; i < conns.size(); ++i)
    if (conns[i])
      PQsetErrorVerbosity(conns[i], PQERRORS_VERBOSE);
    else
      estados[i].codigo = nxCodigo::ErrorCliente;
  QElapsedTimer reloj;
  reloj.start();
  for (;;) {
    std::vector<pollfd> esperas;
    std::vector<size_t> pendientes;
    for (size_t i = 0; i < conns.size(); ++i) {
      Estado& e = estados[i];
      if (e.codigo) continue;
      PGconn* conn = conns[i];
      if (PQstatus(conn) == CONNECTION_BAD) {
        e.codigo = e.alcanzado ? codigoDelRechazo(conn) : nxCodigo::ServidorNoEncontrado;
      } else if (e.paso == PGRES_POLLING_OK) {
        PQsetErrorVerbosity(conn, PQERRORS_DEFAULT);
        e.codigo = 0;
      } else {
        e.alcanzado = e.alcanzado || servidorAlcanzado(PQstatus(conn));
        esperas.push_back(
            {PQsocket(conn), short(e.paso == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0});
        pendientes.push_back(i);
      }
    }
    if (pendientes.empty()) break;
    const qint64 resto = timeoutMs - reloj.elapsed();
    if (resto <= 0) {
      for (size_t i : pendientes)
        estados[i].codigo =
            estados[i].alcanzado ? nxCodigo::TiempoAgotado : nxCodigo::ServidorNoEncontrado;
      break;
    }
    // A connection without a socket yet goes on at once; the others when theirs is ready.
    const bool sinSocket = std::any_of(esperas.begin(), esperas.end(),
                                       [](const pollfd& p) { return p.fd < 0; });
    if (!sinSocket && poll(esperas.data(), esperas.size(), int(resto)) == 0) continue;
    for (size_t k = 0; k < pendientes.size(); ++k)
      if (esperas[k].fd < 0 || esperas[k].revents)
        estados[pendientes[k]].paso = PQconnectPoll(conns[pendientes[k]]);
  }
  std::vector<int> codigos;
  for (const Estado& e : estados) codigos.push_back(*e.codigo);
  return codigos;
}

// Starts the sign-in of a connection to the destination, without waiting for the server.
PGconn* comenzarConexion(const TnxDestino& d) {
  const QByteArray host = d.Host.toUtf8(), puerto = QByteArray::number(d.Puerto),
                   base = d.Base.toUtf8(), usuario = d.Usuario.toLower().toUtf8(),
                   clave = d.Contrasenia.toUtf8(),
                   latido = QByteArray::number(qMax(1, d.LatidoMs / 1000));
  const TnxCifrado cifrado = nxCifradoPara(d.Host);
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
                          "options",
                          "sslmode",
                          "channel_binding",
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
                           kNxAjustesSesion,
                           cifrado.sslmode.constData(),
                           cifrado.channelBinding.constData(),
                           nullptr};
  ++conexionesDelPrograma;
  return PQconnectStartParams(claves, valores, 0);
}

// A date and time read becomes a local time, and the C library looks the local zone up again for
// each one (a file status per value) while TZ is unset. Naming the same zone file in TZ keeps it
// read once; done before the first connection, before any result is read.
void zonaLocalUnaVez() {
  static const bool fijada = [] {
    if (qEnvironmentVariableIsSet("TZ") || !QFile::exists(QStringLiteral("/etc/localtime")))
      return false;
    qputenv("TZ", ":/etc/localtime");
    tzset();
    return true;
  }();
  Q_UNUSED(fijada);
}

}  // namespace

// The statements prepared on a connection: by text (its UTF-8 made once) and, for each text, one
// form per list of value types, each with the columns of its last result.
class TnxPreparadas {
 public:
  struct Forma {
    std::vector<Oid> tipos;
    QByteArray nombre;
    Columnas columnas;
  };
  struct Texto {
    QByteArray sql;
    std::list<Forma> formas;  // a form stays where it is while others come and go
  };

  Texto& De(const QString& sql) {
    if (Texto* texto = textos_.Buscar(sql)) return *texto;
    return textos_.Poner(sql, Texto{sql.toUtf8(), {}});
  }
  Forma* Buscar(Texto& texto, const std::vector<Oid>& tipos) {
    for (Forma& forma : texto.formas)
      if (forma.tipos == tipos) return &forma;
    return nullptr;
  }
  Forma& Agregar(Texto& texto, const std::vector<Oid>& tipos) {
    ++cuantas_;
    return texto.formas.emplace_back(Forma{tipos, "nx_" + QByteArray::number(++numero_), {}});
  }
  void Quitar(Texto& texto, const Forma* forma) {
    cuantas_ -=
        static_cast<int>(texto.formas.remove_if([&](const Forma& f) { return &f == forma; }));
  }
  // Whether the texts or their forms passed the limit.
  bool Excedidas(int limite) const { return cuantas_ > limite || textos_.Cuantos() > limite; }
  void Vaciar() {
    textos_.Vaciar();
    cuantas_ = 0;
  }

 private:
  TnxPorTexto<Texto> textos_;
  int cuantas_ = 0;
  int numero_ = 0;  // of the last name given
};

QVector<TnxCampo> nxCamposDe(const PGresult* r) {
  QVector<TnxCampo> campos;
  for (int j = 0; j < PQnfields(r); ++j) {
    TnxCampo c;
    c.Nombre = QString::fromUtf8(PQfname(r, j));
    const Oid oid = PQftype(r, j);
    c.Tipo = tipoDe(oid);
    if ((oid == kVarchar || oid == kBpchar) && PQfmod(r, j) > 4) c.Tamanio = PQfmod(r, j) - 4;
    campos << c;
  }
  return campos;
}

int TnxResultado::IndiceCampo(const QString& nombre) const {
  for (int i = 0; i < Campos.size(); ++i)
    if (Campos[i].Nombre.compare(nombre, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant nxValor(const TnxResultado& r) {
  return r.Filas.isEmpty() || r.Campos.isEmpty() ? QVariant() : r.Filas[0][0];
}

TnxInicio::TnxInicio(PGconn* conn, int codigo, const TnxDestino& destino)
    : conn_(conn), codigo_(codigo), destino_(destino) {
  if (codigo_ == 0) return;
  mensaje_ = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
  if (mensaje_.isEmpty())  // libpq says nothing when the time ran out
    mensaje_ = QStringLiteral("Se agotó el tiempo de espera de la conexión con el servidor.");
  PQfinish(conn_);
  conn_ = nullptr;
}

TnxInicio::TnxInicio(TnxInicio&& otro) noexcept
    : conn_(std::exchange(otro.conn_, nullptr)),
      codigo_(otro.codigo_),
      mensaje_(std::move(otro.mensaje_)),
      destino_(std::move(otro.destino_)) {}

TnxInicio& TnxInicio::operator=(TnxInicio&& otro) noexcept {
  if (this != &otro) {
    if (conn_) PQfinish(conn_);
    conn_ = std::exchange(otro.conn_, nullptr);
    codigo_ = otro.codigo_;
    mensaje_ = std::move(otro.mensaje_);
    destino_ = std::move(otro.destino_);
  }
  return *this;
}

TnxInicio::~TnxInicio() {
  if (conn_) PQfinish(conn_);
}

std::vector<TnxInicio> nxIniciarJuntas(const TnxDestino& destino, int cuantas) {
  zonaLocalUnaVez();
  std::vector<PGconn*> conns;
  for (int i = 0; i < cuantas; ++i) conns.push_back(comenzarConexion(destino));
  const std::vector<int> codigos = iniciarConexiones(conns, destino.TimeoutMs);
  std::vector<TnxInicio> inicios;
  for (int i = 0; i < cuantas; ++i) inicios.push_back(TnxInicio(conns[i], codigos[i], destino));
  return inicios;
}

TnxConexion::TnxConexion(const TnxDestino& d)
    : TnxConexion(std::move(nxIniciarJuntas(d, 1).front())) {}

TnxConexion::TnxConexion(TnxInicio inicio)
    : preparadas_(std::make_unique<TnxPreparadas>()),
      parametros_(std::make_unique<TnxParametros>()) {
  if (!inicio.Logrado()) throw EnxDatabaseError(inicio.codigo_, inicio.mensaje_);
  conn_ = std::exchange(inicio.conn_, nullptr);
  PQsetNoticeProcessor(
      conn_, [](void*, const char*) {}, nullptr);
  const TnxDestino& d = inicio.destino_;
  nxRegistrarConexion(conn_, d.Host, d.Puerto, d.Base, d.Usuario.toLower());
}

TnxConexion::~TnxConexion() {
  if (conn_) {
    nxRegistrarCierre(conn_);
    PQfinish(conn_);
  }
}

qint64 TnxConexion::ViajesDelPrograma() {
  return viajesDelPrograma;
}

qint64 TnxConexion::ConexionesDelPrograma() {
  return conexionesDelPrograma;
}

void TnxConexion::ContarViaje() {
  ++viajes_;
  ++viajesDelPrograma;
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
  const TnxParametros p(valores);
  const QByteArray texto = sql.toUtf8();
  ContarViaje();
  TnxMedidaEnvio medida(conn_);
  medida.Parametros(texto, p.cuantos(), p.oids(), p.datos(), p.largos(), p.formatos());
  const qint64 desde = medida.Ahora();
  Resultado r(PQexecParams(conn_, texto.constData(), p.cuantos(), p.oids(), p.datos(), p.largos(),
                           p.formatos(), 0),
              &PQclear);
  medida.Esperado(desde);
  const auto estado = PQresultStatus(r.get());
  if (estado != PGRES_COMMAND_OK && estado != PGRES_TUPLES_OK) nxLanzarError(conn_, r.get());
  return convertir(r, nullptr);
}

namespace {

constexpr int kLimiteCaches = 500;

// A plan prepared before a change of the tables it reads no longer fits its result.
bool planVencido(const PGresult* r) {
  const char* estado = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  return estado && std::strcmp(estado, "0A000") == 0;
}

}  // namespace

TnxFilas::TnxFilas(PGresult* resultado, QVector<TnxCampo> campos)
    : r_(resultado), campos_(std::move(campos)) {}

TnxFilas::~TnxFilas() {
  PQclear(r_);
}

int TnxFilas::Cuantas() const {
  return PQntuples(r_);
}

bool TnxFilas::Nulo(int fila, int columna) const {
  return PQgetisnull(r_, fila, columna);
}

bool TnxFilas::TextoFiel(int columna) const {
  if (fieles_.empty()) fieles_.assign(static_cast<size_t>(campos_.size()), -1);
  signed char& fiel = fieles_[static_cast<size_t>(columna)];
  if (fiel < 0) {
    switch (PQftype(r_, columna)) {
      case kBool:
      case kInt4:
      case kInt8:
      case kFloat8:
      case kText:
      case kVarchar:
      case kBpchar:
      case kDate:
        fiel = 1;
        break;
      default:
        fiel = 0;
    }
  }
  return fiel;
}

const char* TnxFilas::Texto(int fila, int columna) const {
  // A column known to keep its values' own text is read at once; any other asks TextoFiel.
  const auto j = static_cast<size_t>(columna);
  if (!(j < fieles_.size() && fieles_[j] > 0) && !TextoFiel(columna)) return nullptr;
  // Libpq gives a NULL as an empty text: only an empty one needs asking.
  const char* texto = PQgetvalue(r_, fila, columna);
  return *texto || !PQgetisnull(r_, fila, columna) ? texto : nullptr;
}

QVariant TnxFilas::Valor(int fila, int columna) const {
  return PQgetisnull(r_, fila, columna)
             ? QVariant()
             : leerValor(PQgetvalue(r_, fila, columna), PQgetlength(r_, fila, columna),
                         campos_[columna].Tipo);
}

QVector<TnxResultado> TnxConexion::EjecutarLote(const QVector<TnxLlamada>& llamadas,
                                                TnxLector* lector, int lectorEn) {
  if (lectorEn < 0) lectorEn = static_cast<int>(llamadas.size()) - 1;
  if (timeoutPedido_ == timeout_) return EnviarLote(llamadas, lector, lectorEn);
  // A new time-out goes ahead of the statements, in the same round trip. A failure may have
  // undone it with its transaction, so it is then sent again with the next batch.
  QVector<TnxLlamada> lote{{QStringLiteral("SELECT set_config('statement_timeout', $1, false)"),
                            {QString::number(qMax(0, timeoutPedido_))}}};
  lote += llamadas;
  const int pedido = timeoutPedido_;
  timeout_ = -1;
  QVector<TnxResultado> resultados = EnviarLote(lote, lector, lectorEn + 1);
  timeout_ = pedido;
  resultados.removeFirst();
  return resultados;
}

QVector<TnxResultado> TnxConexion::EnviarLote(const QVector<TnxLlamada>& llamadas,
                                              TnxLector* lector, int lectorEn) {
  VerificarEnlace();
  Limitar();
  // A statement goes in the form prepared for its values' types; a form new to the connection is
  // prepared by its first statement in the batch and kept once its preparation succeeded.
  struct Envio {
    TnxPreparadas::Texto* texto;
    TnxPreparadas::Forma* forma;
    bool preparar = false;
    bool quitar = false;  // not prepared after all, or its plan went stale
  };
  TnxParametros& p = *parametros_;  // each call's in turn: libpq copies them as it is sent
  std::vector<Envio> envios;
  envios.reserve(llamadas.size());
  vencida_ = false;
  TnxMedidaEnvio medida(conn_);
  medida.Preparadas();
  if (PQenterPipelineMode(conn_) != 1) nxLanzarError(conn_, nullptr);
  bool enviado = true;
  for (const auto& llamada : llamadas) {
    p.Cargar(llamada.valores, llamada.textos, llamada.enSitio);
    TnxPreparadas::Texto& texto = preparadas_->De(llamada.sql);
    medida.Parametros(texto.sql, p.cuantos(), p.oids(), p.datos(), p.largos(), p.formatos());
    Envio envio{&texto, preparadas_->Buscar(texto, p.tipos())};
    if (!envio.forma) {
      envio.forma = &preparadas_->Agregar(texto, p.tipos());
      envio.preparar = true;
      envio.quitar = true;
      enviado = enviado && PQsendPrepare(conn_, envio.forma->nombre.constData(),
                                         texto.sql.constData(), p.cuantos(), p.oids()) == 1;
    }
    enviado = enviado && PQsendQueryPrepared(conn_, envio.forma->nombre.constData(), p.cuantos(),
                                             p.datos(), p.largos(), p.formatos(), 0) == 1;
    envios.push_back(envio);
  }
  // Forms whose preparation failed or was never seen, and stale ones, are forgotten.
  const auto olvidar = [&] {
    for (const Envio& envio : envios)
      if (envio.quitar) preparadas_->Quitar(*envio.texto, envio.forma);
  };
  enviado = enviado && PQpipelineSync(conn_) == 1;
  ContarViaje();
  if (!enviado) {
    const QString mensaje = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
    PQexitPipelineMode(conn_);
    olvidar();
    throw EnxDatabaseError(nxCodigoDe(conn_, nullptr), mensaje);
  }
  // Every result of the pipeline is read, up to its synchronisation point, before anything is
  // raised, so the connection is ready for the next request.
  QVector<TnxResultado> resultados;
  resultados.reserve(llamadas.size());
  Resultado fallo(nullptr, &PQclear);
  const auto siguiente = [&]() -> Resultado {
    const qint64 desde = medida.Ahora();
    Resultado r(PQgetResult(conn_), &PQclear);
    if (r) PQgetResult(conn_);  // the end of that statement's results
    medida.Esperado(desde);
    return r;
  };
  bool perdida = false;
  std::exception_ptr fallaLector;
  for (size_t n = 0; n < envios.size(); ++n) {
    Envio& envio = envios[n];
    if (envio.preparar && !perdida) {
      Resultado r = siguiente();
      perdida = !r;
      if (r && PQresultStatus(r.get()) == PGRES_COMMAND_OK)
        envio.quitar = false;
      else if (r && !fallo && PQresultStatus(r.get()) == PGRES_FATAL_ERROR)
        fallo = std::move(r);
    }
    if (perdida) break;
    Resultado r = siguiente();
    perdida = !r;
    if (!r) break;
    const auto estado = PQresultStatus(r.get());
    if (estado == PGRES_TUPLES_OK || estado == PGRES_COMMAND_OK || estado == PGRES_EMPTY_QUERY) {
      try {
        resultados << convertir(r, static_cast<int>(n) == lectorEn ? lector : nullptr,
                                &envio.forma->columnas);
      } catch (...) {
        if (!fallaLector) fallaLector = std::current_exception();
        resultados << TnxResultado();
      }
    } else if (estado == PGRES_FATAL_ERROR && !fallo) {
      vencida_ = planVencido(r.get());
      envio.quitar = envio.quitar || vencida_;
      fallo = std::move(r);
    }
  }
  olvidar();
  if (!perdida) {
    const qint64 desde = medida.Ahora();
    while (Resultado r{PQgetResult(conn_), &PQclear})
      if (PQresultStatus(r.get()) == PGRES_PIPELINE_SYNC) break;
    medida.Esperado(desde);
  }
  PQexitPipelineMode(conn_);
  if (perdida && !fallo) nxLanzarError(conn_, nullptr);
  if (fallo) nxLanzarError(conn_, fallo.get());
  if (fallaLector) std::rethrow_exception(fallaLector);
  return resultados;
}

const QVector<TnxSentencia>& TnxConexion::Sentencias(const QString& texto, const QString& forma) {
  // Another form than the usual keeps its texts apart: no SQL text holds a NUL.
  const QString clave = forma == kFormaParametro ? texto : forma + QChar(u'\0') + texto;
  auto it = textos_.find(clave);
  if (it == textos_.end()) {
    QVector<TnxSentencia> sentencias;
    for (const auto& s : nxDividirSentencias(texto)) sentencias << nxPrepararSentencia(s, forma);
    it = textos_.insert(clave, sentencias);
  }
  return *it;
}

void TnxConexion::Limitar() {
  if (textos_.size() > kLimiteCaches) textos_.clear();
  if (!preparadas_->Excedidas(kLimiteCaches) || PQtransactionStatus(conn_) == PQTRANS_INERROR)
    return;
  Comando(QStringLiteral("DEALLOCATE ALL"));
  preparadas_->Vaciar();
}

TnxLlamada TnxConexion::Llamada(const TnxSentencia& sentencia, const TnxValores& valores) {
  QHash<QString, int> posiciones;
  for (int i = static_cast<int>(valores.size()) - 1; i >= 0; --i)
    posiciones.insert(valores[i].first.toLower(), i);
  TnxLlamada llamada{sentencia.sql, {}};
  for (const auto& nombre : sentencia.parametros) {
    const int i = posiciones.value(nombre.toLower(), -1);
    if (i < 0)
      throw EnxDatabaseError(nxCodigo::ErrorCliente,
                             QStringLiteral("Falta el valor del parámetro %1.").arg(nombre));
    llamada.valores << valores[i].second;
  }
  return llamada;
}

TnxResultado TnxConexion::EjecutarNombrado(const QString& sentencia, const TnxValores& valores) {
  return EjecutarLlamada(Llamada(Sentencias(sentencia).value(0), valores));
}

TnxResultado TnxConexion::EjecutarLlamada(const TnxLlamada& llamada, TnxLector* lector) {
  try {
    return EjecutarLote({llamada}, lector).value(0);
  } catch (const EnxDatabaseError&) {
    // A plan that a change of its tables made stale was dropped: outside a transaction the
    // statement is prepared again once.
    if (!Repetible()) throw;
    return EjecutarLote({llamada}, lector).value(0);
  }
}

bool TnxConexion::Repetible() const {
  return vencida_ && Valida() && PQtransactionStatus(conn_) == PQTRANS_IDLE;
}

void TnxConexion::Comando(const QString& sql) {
  VerificarEnlace();
  ContarViaje();
  const QByteArray texto = sql.toUtf8();
  TnxMedidaEnvio medida(conn_);
  medida.Texto(texto);
  const qint64 desde = medida.Ahora();
  Resultado r(PQexec(conn_, texto.constData()), &PQclear);
  medida.Esperado(desde);
  if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) nxLanzarError(conn_, r.get());
}

void TnxConexion::FijarTimeout(int milisegundos) {
  timeoutPedido_ = milisegundos;
}

void TnxConexion::CopiarDesde(const QString& sql,
                              const std::function<void(const char*, int)>& recibir) {
  VerificarEnlace();
  ContarViaje();
  const QByteArray texto = sql.toUtf8();
  TnxMedidaEnvio medida(conn_);
  medida.Texto(texto);
  Resultado r(PQexec(conn_, texto.constData()), &PQclear);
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

void TnxConexion::CopiarHacia(const QString& sql,
                              const std::function<void(const TnxEnvio&)>& producir,
                              const std::function<void(const PGresult*)>& alFallar) {
  VerificarEnlace();
  ContarViaje();  // the COPY's start and its end each wait for the server
  ContarViaje();
  const QByteArray texto = sql.toUtf8();
  TnxMedidaEnvio medida(conn_);
  medida.Texto(texto);
  const Resultado r(PQexec(conn_, texto.constData()), &PQclear);
  if (PQresultStatus(r.get()) != PGRES_COPY_IN) nxLanzarError(conn_, r.get());
  producir([this, &medida](const char* datos, qint64 n) {
    medida.Datos(datos, n);
    if (PQputCopyData(conn_, datos, int(n)) != 1) nxLanzarError(conn_, nullptr);
  });
  const bool enviado = PQputCopyEnd(conn_, nullptr) == 1;
  const Resultado fin(PQgetResult(conn_), &PQclear);
  while (PGresult* resto = PQgetResult(conn_)) PQclear(resto);
  if (enviado && PQresultStatus(fin.get()) == PGRES_COMMAND_OK) return;
  alFallar(fin.get());
  nxLanzarError(conn_, fin.get());
}

std::unique_ptr<PGresult, void (*)(PGresult*)> TnxConexion::EjecutarBinario(
    const char* sql, const QList<QByteArray>& valores) {
  VerificarEnlace();
  ContarViaje();
  QVector<const char*> punteros;
  for (const auto& v : valores) punteros << v.constData();
  TnxMedidaEnvio medida(conn_);
  medida.Parametros(sql, int(punteros.size()), nullptr, punteros.data(), nullptr, nullptr);
  const qint64 desde = medida.Ahora();
  Resultado r(
      PQexecParams(conn_, sql, int(punteros.size()), nullptr, punteros.data(), nullptr, nullptr, 1),
      &PQclear);
  medida.Esperado(desde);
  if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) nxLanzarError(conn_, r.get());
  return r;
}

QString TnxConexion::Identificador(const QString& nombre) const {
  const QByteArray n = nombre.toUtf8();
  std::unique_ptr<char, decltype(&PQfreemem)> s(PQescapeIdentifier(conn_, n.constData(), n.size()),
                                                &PQfreemem);
  if (!s) nxLanzarError(conn_, nullptr);
  return QString::fromUtf8(s.get());
}
