// bases_prueba — the tests' scratch databases (see ServidorPrueba.h) outside a test:
//   bases_prueba reservar   makes one copy of the template ahead, for a later test to take
//   bases_prueba barrer     drops what dead test processes left, and the copies made ahead of
//                           templates that are gone
#include <cstdio>
#include <cstring>
#include <exception>

#include "tests/support/ServidorPrueba.h"

int main(int argc, char** argv) {
  try {
    if (argc == 2 && std::strcmp(argv[1], "reservar") == 0) {
      prueba::reservarCopia();
    } else if (argc == 2 && std::strcmp(argv[1], "barrer") == 0) {
      prueba::barrerAbandonadas();
    } else {
      std::fprintf(stderr, "Uso: %s reservar|barrer\n", argv[0]);
      return 2;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
