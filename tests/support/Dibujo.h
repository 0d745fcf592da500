// Dibujo.h — whether a picture saved by the display programs and the walk shows anything.
#pragma once
#include <QImage>
#include <QRect>

namespace prueba {

// Whether the zone of the picture (all of it when no zone is given) holds more than one colour.
inline bool ConDibujo(const QImage& imagen, QRect zona = {}) {
  const QImage parte = imagen.copy(zona).convertToFormat(QImage::Format_RGB32);
  if (parte.isNull()) return false;
  const QRgb primero = parte.pixel(0, 0);
  for (int y = 0; y < parte.height(); ++y)
    for (int x = 0; x < parte.width(); ++x)
      if (parte.pixel(x, y) != primero) return true;
  return false;
}

}  // namespace prueba
