// FfrmPrimerUso.h — the welcome window of the first start.
#pragma once
#include <QDialog>
#include <functional>

class QPushButton;

class TfrmPrimerUso : public QDialog {
 public:
  // Shows the window modally.
  static void Ejecutar();

  // Opens the help manual as the main window's help command does; filled in by the main window's
  // unit (an empty hook leaves the button without effect).
  static inline std::function<void()> AbrirAyuda;

  TfrmPrimerUso();

  QPushButton* btnAyuda;
  QPushButton* btnContinuar;
};
