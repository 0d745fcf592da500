// FfrmPrimerUso.h — the welcome window of the first start.
#pragma once

class TfrmPrimerUso {
 public:
  // Shows the window modally.
  static void Ejecutar();
};
