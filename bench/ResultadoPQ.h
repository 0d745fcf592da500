// ResultadoPQ.h — a bare libpq result of the benchmarks' peer side.
#pragma once
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>

namespace bch {

// A result that must have succeeded; the program ends with the server's text otherwise.
struct ResultadoPQ {
  PGresult* r;
  explicit ResultadoPQ(PGresult* resultado) : r(resultado) {
    const auto estado = PQresultStatus(r);
    if (estado != PGRES_TUPLES_OK && estado != PGRES_COMMAND_OK) {
      std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
      std::exit(1);
    }
  }
  ~ResultadoPQ() { PQclear(r); }
  ResultadoPQ(const ResultadoPQ&) = delete;
  ResultadoPQ& operator=(const ResultadoPQ&) = delete;
};

}  // namespace bch
