// FfrmSplash.h — the splash window shown while the program starts and while a presentation loads.
#pragma once
#include <QColor>
#include <QString>

class TfrmSplash {
 public:
  // Creates and shows the splash with the colours of its two status lines and of its version
  // label; the status reads "Inicializando la aplicación".
  static void Mostrar(const QColor& estado, const QColor& version);
  // First status line: the text followed by "..." (empty for an empty text); then the second line.
  static void Estado(const QString& texto, const QString& segundaLinea = {});
  // Hides and frees the splash, when shown.
  static void Ocultar();
  static bool Visible();
};
