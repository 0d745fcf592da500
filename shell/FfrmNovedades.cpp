#include "shell/FfrmNovedades.h"

bool TfrmNovedades::Ejecutar() {
  return false;
}
