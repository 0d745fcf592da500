#include "shell/FfrmPreferencias.h"

bool TfrmPreferencias::Ejecutar(qv::TqvConfiguracion&) {
  return false;
}
