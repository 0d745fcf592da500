// FfrmErrorGeneral.h — the dialog of a recognised error that carries no code.
#pragma once
#include "shell/FfrmErrorBase.h"

class TfrmErrorGeneral : public TfrmErrorBase {
 public:
  // Shows the message in the details and the kind text as the error's kind; true when closed
  // with "&Aceptar".
  static bool Mostrar(const QString& mensaje, const QString& tipo);

  TfrmErrorGeneral();

  QLabel* lbl1;
  QPushButton* btnAceptar;
};
