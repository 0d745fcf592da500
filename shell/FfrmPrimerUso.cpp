#include "shell/FfrmPrimerUso.h"

void TfrmPrimerUso::Ejecutar() {}
