// generar_plx — writes the questionnaire's definition files from their source tables: every
// "<Hoja>.md" of the source folder (but "Comunes.md", the shared sets) becomes "<Hoja>.plx" in
// the output folder.
#include "tools/generar-plx/plxCarpeta.h"

#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "uso: generar_plx <carpeta de fuentes> <carpeta de salida>\n");
    return 2;
  }
  try {
    plx::plxGenerarCarpeta(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
  } catch (const qv::Exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
