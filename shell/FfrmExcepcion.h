// FfrmExcepcion.h — the dialog of an exception that the error handler does not recognise: it lets
// the user continue, mail the support report or end the application.
#pragma once
#include "shell/FfrmErrorBase.h"

class QPushButton;

class TfrmExcepcion : public TfrmErrorBase {
 public:
  // Shows the class name and the details text; true when the user chose "&Continuar".
  static bool Mostrar(const QString& clase, const QString& detalles);

  TfrmExcepcion();

  QLabel* lbl1;
  QLabel* lbl2;
  QPushButton* btnBtnAceptar;
  QPushButton* RzBitBtn1;

  // Closing with Cancel ("&Finalizar" or the close box) asks before ending the application.
  void done(int resultado) override;
};
