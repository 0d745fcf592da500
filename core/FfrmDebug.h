// FfrmDebug.h — the error-checker window: a small always-on-top window that shows the checker
// log live.
#pragma once
#include <QWidget>

class QPlainTextEdit;

namespace qv {

class TfrmDebug : public QWidget {
  Q_OBJECT

 public:
  // Creates and shows the one window near the screen's lower right corner; once created (even
  // after it was closed) nothing happens.
  static void Mostrar();
  // The window, or nullptr before the first Mostrar.
  static TfrmDebug* Instancia();
  // Frees the window (shut-down).
  static void Liberar();

  QString Texto() const;

 protected:
  void closeEvent(QCloseEvent* evento) override;

 private:
  TfrmDebug();
  void actualizar();

  QPlainTextEdit* memo_;
};

}  // namespace qv
