// FfrmSplash.h — the splash window shown while the program starts and while a presentation loads.
#pragma once
#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

class TfrmSplash : public QWidget {
 public:
  // Creates and shows the splash with the colours of its two status lines and of its version
  // label; the status reads "Inicializando la aplicación".
  static void Mostrar(const QColor& estado, const QColor& version);
  // First status line: the text followed by "..." (empty for an empty text); then the second line.
  static void Estado(const QString& texto, const QString& segundaLinea = {});
  // Hides and frees the splash, when shown.
  static void Ocultar();
  static bool Visible();

  // The splash picture's copy in the work folder: "Temporales/32.jpg".
  static QString ArchivoImagen();

  TfrmSplash();

  QLabel* imgSplash;
  QLabel* lblVersion;
  QLabel* lblEstado;
  QLabel* lblProceso;

 protected:
  // The user cannot close it.
  void closeEvent(QCloseEvent* evento) override;
  void paintEvent(QPaintEvent* evento) override;

 private:
  void Colores(const QColor& estado, const QColor& version);
  void CargarImagen();
};

// The splash while it exists; nullptr otherwise.
extern TfrmSplash* frmSplash;
