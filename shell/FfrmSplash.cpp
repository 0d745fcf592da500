#include "shell/FfrmSplash.h"

void TfrmSplash::Mostrar(const QColor&, const QColor&) {}
void TfrmSplash::Estado(const QString&, const QString&) {}
void TfrmSplash::Ocultar() {}
bool TfrmSplash::Visible() {
  return false;
}
