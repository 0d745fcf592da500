// ConexionPQ.h — the benchmarks' peer side on bare libpq: one connection that counts its round
// trips after it was made (each wait for an answer; a pipeline's sync counts one), statements
// prepared once by name, and pipelines of prepared statements.
#pragma once
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <unordered_map>
#include <vector>

#include "bench/ResultadoPQ.h"

namespace bch {

class ConexionPQ {
 public:
  // Connects with the libpq connection string; the program ends when that fails.
  explicit ConexionPQ(const std::string& opciones) : c_(PQconnectdb(opciones.c_str())) {
    if (PQstatus(c_) != CONNECTION_OK) {
      std::fprintf(stderr, "%s\n", PQerrorMessage(c_));
      std::exit(1);
    }
  }
  ~ConexionPQ() { PQfinish(c_); }
  ConexionPQ(const ConexionPQ&) = delete;
  ConexionPQ& operator=(const ConexionPQ&) = delete;

  long long viajes() const { return viajes_; }

  // One request in text, its values as text (nullptr: NULL).
  PGresult* pedir(const std::string& sql, const std::vector<const char*>& valores = {}) {
    ++viajes_;
    return PQexecParams(c_, sql.c_str(), static_cast<int>(valores.size()), nullptr, valores.data(),
                        nullptr, nullptr, 0);
  }

  // A text of one or more statements sent as one request, every result read.
  void texto(const std::string& sql) {
    ++viajes_;
    if (PQsendQuery(c_, sql.c_str()) != 1) {
      std::fprintf(stderr, "%s\n", PQerrorMessage(c_));
      std::exit(1);
    }
    while (PGresult* r = PQgetResult(c_)) ResultadoPQ comprobado(r);
  }

  // A statement to prepare under its name.
  struct Sentencia {
    std::string nombre, sql;
  };

  // Prepares the statements, each under its name, in one pipeline.
  void preparar(const std::vector<Sentencia>& sentencias) {
    ++viajes_;
    bool enviado = PQenterPipelineMode(c_) == 1;
    for (const Sentencia& s : sentencias)
      enviado = enviado && PQsendPrepare(c_, s.nombre.c_str(), s.sql.c_str(), 0, nullptr) == 1;
    PQclear(terminar(enviado, sentencias.size(), {}));
  }

  // Runs a prepared statement.
  PGresult* ejecutar(const std::string& nombre, const std::vector<const char*>& valores = {}) {
    ++viajes_;
    return PQexecPrepared(c_, nombre.c_str(), static_cast<int>(valores.size()), valores.data(),
                          nullptr, nullptr, 0);
  }

  // Runs a statement prepared on its first use under a name of its own, and reused after: the
  // first use prepares and runs it in one pipeline, so every use is one round trip.
  PGresult* consultar(const std::string& sql, const std::vector<const char*>& valores) {
    auto [nombre, nueva] = nombres_.try_emplace(sql, "p" + std::to_string(nombres_.size() + 1));
    if (!nueva) return ejecutar(nombre->second, valores);
    ++viajes_;
    bool enviado = PQenterPipelineMode(c_) == 1 &&
                   PQsendPrepare(c_, nombre->second.c_str(), sql.c_str(), 0, nullptr) == 1;
    enviado =
        enviado && PQsendQueryPrepared(c_, nombre->second.c_str(), static_cast<int>(valores.size()),
                                       valores.data(), nullptr, nullptr, 0) == 1;
    return terminar(enviado, 2, {});
  }

  // A statement with its values.
  struct Llamada {
    std::string sql;
    std::vector<const char*> valores;
  };

  // Runs the statements in one pipeline with one sync, each prepared at its first use as
  // `consultar` prepares it; false when one failed (the server skips those after it). A time-out
  // that may run out, as a lock's wait, is one.
  bool intentar(const std::vector<Llamada>& llamadas) {
    ++viajes_;
    struct Envio {
      std::string nombre;
      bool preparar;
    };
    std::vector<Envio> envios;
    size_t nuevos = 0;
    bool enviado = PQenterPipelineMode(c_) == 1;
    for (const Llamada& l : llamadas) {
      const auto hecho = nombres_.find(l.sql);
      Envio e{hecho != nombres_.end() ? hecho->second
                                      : "p" + std::to_string(nombres_.size() + ++nuevos),
              hecho == nombres_.end()};
      if (e.preparar)
        enviado = enviado && PQsendPrepare(c_, e.nombre.c_str(), l.sql.c_str(), 0, nullptr) == 1;
      enviado =
          enviado && PQsendQueryPrepared(c_, e.nombre.c_str(), static_cast<int>(l.valores.size()),
                                         l.valores.data(), nullptr, nullptr, 0) == 1;
      envios.push_back(std::move(e));
    }
    enviado = enviado && PQpipelineSync(c_) == 1;
    if (!enviado) {
      std::fprintf(stderr, "%s\n", PQerrorMessage(c_));
      std::exit(1);
    }
    // After a failure the server skips the rest, so the statements prepared are the first ones.
    bool bien = true;
    for (size_t i = 0; i < envios.size(); ++i)
      for (int paso = envios[i].preparar ? 0 : 1; paso < 2; ++paso) {
        PGresult* r = PQgetResult(c_);
        const auto estado = PQresultStatus(r);
        bien = bien && (estado == PGRES_TUPLES_OK || estado == PGRES_COMMAND_OK);
        if (paso == 0 && bien) nombres_.emplace(llamadas[i].sql, envios[i].nombre);
        PQclear(r);
        PQgetResult(c_);  // the end of that request's results
      }
    PGresult* sincronia = PQgetResult(c_);
    if (PQresultStatus(sincronia) != PGRES_PIPELINE_SYNC) std::exit(1);
    PQclear(sincronia);
    PQexitPipelineMode(c_);
    return bien;
  }

  // A prepared statement of a pipeline with its values.
  struct Envio {
    std::string nombre;
    std::vector<const char*> valores;
  };

  // Sends the prepared statements in one pipeline with one sync and hands each one's result to
  // `leer` in order; the program ends when one fails.
  void tuberia(const std::vector<Envio>& envios,
               const std::function<void(size_t, const PGresult*)>& leer = {}) {
    ++viajes_;
    bool enviado = PQenterPipelineMode(c_) == 1;
    for (const Envio& e : envios)
      enviado =
          enviado && PQsendQueryPrepared(c_, e.nombre.c_str(), static_cast<int>(e.valores.size()),
                                         e.valores.data(), nullptr, nullptr, 0) == 1;
    PQclear(terminar(enviado, envios.size(), leer));
  }

 private:
  // Syncs the pipeline of `cuantos` requests, hands each result to `leer` and leaves pipeline
  // mode; the last result is the caller's. The program ends when a request fails.
  PGresult* terminar(bool enviado, size_t cuantos,
                     const std::function<void(size_t, const PGresult*)>& leer) {
    enviado = enviado && PQpipelineSync(c_) == 1;
    if (!enviado) {
      std::fprintf(stderr, "%s\n", PQerrorMessage(c_));
      std::exit(1);
    }
    PGresult* ultimo = nullptr;
    for (size_t i = 0; i < cuantos; ++i) {
      ResultadoPQ r(PQgetResult(c_));
      PQgetResult(c_);  // the end of that request's results
      if (leer) leer(i, r.r);
      if (i + 1 == cuantos) std::swap(ultimo, r.r);
    }
    PGresult* sincronia = PQgetResult(c_);
    if (PQresultStatus(sincronia) != PGRES_PIPELINE_SYNC) std::exit(1);
    PQclear(sincronia);
    PQexitPipelineMode(c_);
    return ultimo;
  }

  PGconn* c_;
  long long viajes_ = 0;
  std::unordered_map<std::string, std::string> nombres_;  // statement prepared -> its name
};

}  // namespace bch
