// Fuzz target of the definition-file reader: any input reads or is refused with EplxFormato, and
// what the writer makes of it reads back the same.
#include "plxLecturaCompleta.h"

#include "framework/plxClasses.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* datos, size_t tamanio) {
  try {
    if (!plx::plxLeerTodo(QByteArray(reinterpret_cast<const char*>(datos), qsizetype(tamanio))))
      std::abort();
  } catch (const plx::EplxFormato&) {
  }
  return 0;
}
