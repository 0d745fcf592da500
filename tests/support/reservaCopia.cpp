// reserva_copia — makes one copy of the tests' template ahead, for a later test to take (see
// ServidorPrueba.h); started by the test processes, each in a process of its own.
#include <cstdio>
#include <exception>

#include "tests/support/ServidorPrueba.h"

int main() {
  try {
    prueba::reservarCopia();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
