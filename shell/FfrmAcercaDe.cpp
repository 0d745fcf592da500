#include "shell/FfrmAcercaDe.h"

void TfrmAcercaDe::Mostrar(const QString&, const QString&, const QPixmap&, const QString&) {}
