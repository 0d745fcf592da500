#include "shell/FfrmTipDelDia.h"

bool TfrmTipDelDia::Ejecutar(const QStringList&, int) {
  return false;
}
