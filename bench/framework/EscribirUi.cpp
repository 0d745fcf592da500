// Builds the large point into a live view offscreen and writes its widget tree as a Qt Designer
// .ui file.
// Usage: escribir_ui_vista FICHA.plx SALIDA.ui
#include "ArbolQt.h"
#include "bench/Rondas.h"
#include "core/qvFuentes.h"

#include <QApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
  constexpr const char* kUso = "uso: escribir_ui_vista FICHA.plx SALIDA.ui";
  // It builds once: the rounds are not read, only --help and the offscreen platform.
  bch::rondasPedidas(argc, argv, 1, kUso);
  if (argc != 3) {
    std::fprintf(stderr, "%s\n", kUso);
    return 2;
  }
  QApplication aplicacion(argc, argv);
  qv::qvRegistrarFuentes();
  bch::TDatosGrandes datos;
  bch::TVistaGrande grande(QString::fromLocal8Bit(argv[1]), datos);
  grande.Mostrar();

  QFile salida(QString::fromLocal8Bit(argv[2]));
  if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      salida.write(bch::EscribirUi(grande.anfitrion.get(), "VistaGrande")) < 0) {
    std::fprintf(stderr, "No se puede escribir %s\n", argv[2]);
    return 1;
  }
  return 0;
}
