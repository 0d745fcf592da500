/*
 * Builds the application object, then runs the program on its command-line arguments and returns
 * that run's exit status.
 */
#include "core/qvAplicacion.h"
#include "shell/qvArranque.h"

int main(int argc, char* argv[]) {
  qv::TqvAplicacion app(argc, argv);
  return qvEjecutarPrograma(QApplication::arguments());
}
