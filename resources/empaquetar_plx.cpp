// empaquetar_plx — build tool: packs a folder of definition files into the system file
// "32.plx.base".
#include <cstdio>

#include "platform/zip/Empaque.h"

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "uso: empaquetar_plx <carpeta> <archivo>\n");
    return 2;
  }
  try {
    empaque::Comprimir(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
  } catch (const empaque::EZipError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
