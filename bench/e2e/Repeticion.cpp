// Repeticion.cpp — a statement log read back and replayed through bare libpq.
#include "bench/e2e/Repeticion.h"

#include <libpq-fe.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/nx/nxRegistroSentencias.h"

namespace bch {

namespace {

[[noreturn]] void terminar(const QString& motivo) {
  std::fprintf(stderr, "%s\n", qPrintable(motivo));
  std::exit(1);
}

// A statement with its values ready for libpq, decoded before the clock starts.
struct Sentencia {
  QByteArray sql;
  bool conParametros = false;
  std::vector<Oid> tipos;
  std::vector<QByteArray> valores;
  std::vector<const char*> punteros;
  std::vector<int> largos, formatos;
  QByteArray datos;  // what a COPY FROM STDIN sends

  explicit Sentencia(const QJsonObject& s) : sql(s["sql"].toString().toUtf8()) {
    conParametros = s.contains("p");
    datos = QByteArray::fromBase64(s["d"].toString().toLatin1());
    const QJsonArray p = s["p"].toArray();
    valores.reserve(p.size());
    for (const auto& v : p) {
      const QJsonObject o = v.toObject();
      tipos.push_back(Oid(o["t"].toInteger()));
      const bool binario = o.contains("b");
      const bool nulo = !binario && o["v"].isNull();
      valores.push_back(binario ? QByteArray::fromBase64(o["b"].toString().toLatin1())
                                : o["v"].toString().toUtf8());
      punteros.push_back(nulo ? nullptr : valores.back().constData());
      largos.push_back(int(valores.back().size()));
      formatos.push_back(binario ? 1 : 0);
    }
  }
  int cuantos() const { return int(tipos.size()); }
  // What its prepared statement is kept by: the text and the types of its values.
  QByteArray clave() const {
    return sql + '\0' +
           QByteArray(reinterpret_cast<const char*>(tipos.data()),
                      qsizetype(tipos.size() * sizeof(Oid)));
  }
};

// A replayed connection and the statements prepared on it, by their key.
struct Abierta {
  PGconn* c = nullptr;
  std::map<QByteArray, QByteArray> preparadas;
  int numero = 0;  // of the last statement prepared
};

// Every value of a result is read, as a client that keeps them would.
volatile qint64 sumidero = 0;

void leerValores(const PGresult* r) {
  qint64 suma = 0;
  const int filas = PQntuples(r), columnas = PQnfields(r);
  for (int i = 0; i < filas; ++i)
    for (int j = 0; j < columnas; ++j) {
      const int largo = PQgetlength(r, i, j);
      suma += largo + (largo ? PQgetvalue(r, i, j)[0] : 0);
    }
  sumidero = sumidero + suma;
}

using Resultado = std::unique_ptr<PGresult, decltype(&PQclear)>;

bool fallido(const PGresult* r) {
  const auto estado = PQresultStatus(r);
  return estado == PGRES_FATAL_ERROR || estado == PGRES_BAD_RESPONSE;
}

// The rest of a plain text's results; false when one failed.
bool leerResto(PGconn* c) {
  bool bien = true;
  while (PGresult* r = PQgetResult(c)) {
    bien = bien && !fallido(r);
    leerValores(r);
    PQclear(r);
  }
  return bien;
}

bool texto(PGconn* c, const Sentencia& s) {
  Resultado r(PQexec(c, s.sql.constData()), &PQclear);
  switch (PQresultStatus(r.get())) {
    case PGRES_COPY_OUT: {
      char* trozo = nullptr;
      for (int n; (n = PQgetCopyData(c, &trozo, 0)) > 0; PQfreemem(trozo))
        sumidero = sumidero + n + trozo[0];
      return leerResto(c);
    }
    case PGRES_COPY_IN:
      PQputCopyData(c, s.datos.constData(), int(s.datos.size()));
      PQputCopyEnd(c, nullptr);
      return leerResto(c);
    default:
      leerValores(r.get());
      return !fallido(r.get());
  }
}

bool conParametros(PGconn* c, const Sentencia& s) {
  Resultado r(PQexecParams(c, s.sql.constData(), s.cuantos(), s.tipos.data(), s.punteros.data(),
                           s.largos.data(), s.formatos.data(), 0),
              &PQclear);
  leerValores(r.get());
  return !fallido(r.get());
}

// The statements in one pipeline, as the client layer sends a batch: each prepared in it at its
// first use on the connection (kept only when the server took it) and run by its name.
bool preparadas(Abierta& a, const std::vector<Sentencia>& sentencias) {
  PGconn* c = a.c;
  struct Envio {
    QByteArray clave, nombre;
    bool preparar;
  };
  std::vector<Envio> envios;
  PQenterPipelineMode(c);
  for (const auto& s : sentencias) {
    Envio e{s.clave(), {}, false};
    const auto hecha = a.preparadas.find(e.clave);
    e.preparar = hecha == a.preparadas.end();
    e.nombre = e.preparar ? "r" + QByteArray::number(++a.numero) : hecha->second;
    if (e.preparar)
      PQsendPrepare(c, e.nombre.constData(), s.sql.constData(), s.cuantos(), s.tipos.data());
    PQsendQueryPrepared(c, e.nombre.constData(), s.cuantos(), s.punteros.data(), s.largos.data(),
                        s.formatos.data(), 0);
    envios.push_back(std::move(e));
  }
  PQpipelineSync(c);
  const auto siguiente = [c] {
    Resultado r(PQgetResult(c), &PQclear);
    if (!r && PQstatus(c) != CONNECTION_OK) terminar(QString::fromUtf8(PQerrorMessage(c)));
    PQgetResult(c);  // the end of that request's results
    return r;
  };
  bool bien = true;
  for (const Envio& e : envios) {
    if (e.preparar && PQresultStatus(siguiente().get()) == PGRES_COMMAND_OK)
      a.preparadas.emplace(e.clave, e.nombre);
    Resultado r = siguiente();
    bien = bien && !fallido(r.get());
    leerValores(r.get());
    // A plan a change of its tables made stale is let go, as the client layer does.
    const char* estado = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
    if (estado && std::strcmp(estado, "0A000") == 0) a.preparadas.erase(e.clave);
  }
  Resultado sincronia(PQgetResult(c), &PQclear);
  if (PQresultStatus(sincronia.get()) != PGRES_PIPELINE_SYNC)
    terminar(QString::fromUtf8(PQerrorMessage(c)));
  PQexitPipelineMode(c);
  return bien;
}

bool enviar(Abierta& a, const PedidoRegistrado& p, const std::vector<Sentencia>& sentencias) {
  if (p.preparadas) return preparadas(a, sentencias);
  const Sentencia& s = sentencias.front();
  // The client layer lets its prepared statements go when it has too many; so does the replay.
  if (s.sql == "DEALLOCATE ALL") a.preparadas.clear();
  return s.conParametros ? conParametros(a.c, s) : texto(a.c, s);
}

// Whether the request waits for a record lock, which another session may hold as long as it
// likes: the server's wait is no data work.
bool esperaBloqueo(const QJsonArray& sentencias) {
  for (const auto& s : sentencias)
    if (s.toObject()["sql"].toString().contains(QLatin1String("veld.bloquear_registro(")))
      return true;
  return false;
}

}  // namespace

Registro leerRegistro(const QString& archivo) {
  QFile f(archivo);
  if (!f.open(QIODevice::ReadOnly)) terminar("No se pudo leer " + archivo);
  Registro registro;
  for (int numero = 1; !f.atEnd(); ++numero) {
    const QByteArray linea = f.readLine().trimmed();
    if (linea.isEmpty()) continue;
    const QJsonObject o = QJsonDocument::fromJson(linea).object();
    if (o.contains("conexion")) {
      registro.conexiones[o["conexion"].toInt()] = {o["host"].toString(), o["base"].toString(),
                                                    o["usuario"].toString(), o["puerto"].toInt()};
    } else if (o.contains("cierre")) {
      registro.pedidos.push_back({o["cierre"].toInt(), true, 0, true, false, false, {}});
    } else if (o.contains("s") && !o["s"].toArray().isEmpty()) {
      registro.pedidos.push_back({o["c"].toInt(), false, o["ns"].toDouble() / 1e9,
                                  !o.contains("tarea") && !esperaBloqueo(o["s"].toArray()),
                                  o["fallo"].toBool(), o["preparadas"].toBool(), o["s"].toArray(),
                                  0, o["t0"].toDouble() / 1e9,
                                  (o.contains("espera") ? o["espera"] : o["ns"]).toDouble() / 1e9});
    } else {
      terminar(QStringLiteral("%1:%2 no es una línea del registro de sentencias.")
                   .arg(archivo)
                   .arg(numero));
    }
  }
  return registro;
}

Tiempos tiemposRegistrados(const Registro& registro) {
  Tiempos t;
  t.conexiones = int(registro.conexiones.size());
  for (const auto& p : registro.pedidos) {
    if (p.cierre) continue;
    t.todo += p.segundos;
    ++t.pedidos;
    ++t.viajes;
    if (p.datos) {
      t.datos += p.segundos;
      ++t.pedidosDatos;
    }
  }
  return t;
}

std::vector<double> pausasPrevias(const Registro& registro) {
  std::vector<double> pausas;
  pausas.reserve(registro.pedidos.size());
  double fin = -1;  // when ours' previous request ended
  for (const auto& p : registro.pedidos) {
    if (p.cierre) {
      pausas.push_back(0);
      continue;
    }
    pausas.push_back(fin < 0 ? 0 : std::max(0.0, p.enviado - fin));
    fin = p.enviado + p.segundos;
  }
  return pausas;
}

std::vector<GrupoPausa> porPausa(const Registro& registro) {
  std::vector<GrupoPausa> grupos{{0, 1e-4}, {1e-4, 1e-3}, {1e-3, 1e-2}, {1e-2, 1e9}};
  const std::vector<double> pausas = pausasPrevias(registro);
  bool primero = true;
  for (size_t i = 0; i < registro.pedidos.size(); ++i) {
    const auto& p = registro.pedidos[i];
    if (p.cierre) continue;
    // The first request follows no other: it counts with the longest pauses.
    const double pausa = primero ? 1e9 - 1 : pausas[i];
    primero = false;
    if (!p.datos) continue;
    for (auto& g : grupos)
      if (pausa >= g.desde && pausa < g.hasta) {
        ++g.pedidos;
        g.nuestro += p.segundos;
        g.suyo += p.repetido;
      }
  }
  return grupos;
}

Registro registrar(const std::function<void()>& trabajo) {
  QTemporaryDir carpeta;
  const QString archivo = carpeta.filePath(QStringLiteral("sentencias.jsonl"));
  qputenv(kVariableRegistroSentencias, QFile::encodeName(archivo));
  trabajo();
  qunsetenv(kVariableRegistroSentencias);
  return QFile::exists(archivo) ? leerRegistro(archivo) : Registro();
}

Tiempos repetir(Registro& registro,
                const std::function<std::string(const ConexionRegistrada&)>& conexion,
                bool pausado) {
  const std::vector<double> pausas = pausado ? pausasPrevias(registro) : std::vector<double>();
  std::map<int, Abierta> abiertas;
  Tiempos t;
  QElapsedTimer desdeElAnterior;  // since the previous request's answer was read
  desdeElAnterior.start();
  for (size_t i = 0; i < registro.pedidos.size(); ++i) {
    auto& p = registro.pedidos[i];
    auto abierta = abiertas.find(p.conexion);
    if (p.cierre) {
      if (abierta != abiertas.end()) {
        PQfinish(abierta->second.c);
        abiertas.erase(abierta);
      }
      continue;
    }
    if (abierta == abiertas.end()) {
      const auto datos = registro.conexiones.find(p.conexion);
      if (datos == registro.conexiones.end())
        terminar(QStringLiteral("La conexión %1 no figura en el registro.").arg(p.conexion));
      PGconn* c = PQconnectdb(conexion(datos->second).c_str());
      if (PQstatus(c) != CONNECTION_OK) terminar(QString::fromUtf8(PQerrorMessage(c)));
      PQsetNoticeProcessor(
          c, [](void*, const char*) {}, nullptr);
      abierta = abiertas.emplace(p.conexion, Abierta{c, {}, 0}).first;
      ++t.conexiones;
    }
    std::vector<Sentencia> sentencias;
    for (const auto& s : p.sentencias) sentencias.emplace_back(s.toObject());
    // Busy, not asleep: ours spent its pauses working, and a sleeping client would let the
    // processor rest in a way ours' never did.
    if (pausado)
      while (double(desdeElAnterior.nsecsElapsed()) / 1e9 < pausas[i]) {
      }
    QElapsedTimer reloj;
    reloj.start();
    const bool bien = enviar(abierta->second, p, sentencias);
    const double segundos = double(reloj.nsecsElapsed()) / 1e9;
    desdeElAnterior.start();
    p.repetido = segundos;
    t.todo += segundos;
    ++t.pedidos;
    ++t.viajes;
    if (p.datos) {
      t.datos += segundos;
      ++t.pedidosDatos;
    }
    if (bien == p.fallo) ++t.diferencias;
  }
  for (auto& [numero, a] : abiertas) PQfinish(a.c);
  return t;
}

}  // namespace bch
