// dibujar_imagenes — draws the program's pictures: each argument is the path of one picture to
// write, chosen by its file name ("32.img.base", the splash background as JPEG; "primeruso.png",
// "denegado.png", "sololectura.png", "bloqueado.png"; "formalia.png", the program's icon).
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// Soft diagonal bands over a gradient: the background of the large pictures.
void fondo(QPainter& p, const QRect& r, const QColor& desde, const QColor& hasta) {
  // The gradient runs corner to corner; seven translucent bands are then painted over it, each a
  // parallelogram slanting up to the right.
  QLinearGradient degradado(r.topLeft(), r.bottomRight());
  degradado.setColorAt(0, desde);
  degradado.setColorAt(1, hasta);
  p.fillRect(r, degradado);
  // The pen stays off after this returns, so the splash's circle drawn next has no outline.
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 7; ++i) {
    p.setBrush(QColor(255, 255, 255, 10 + 4 * i));
    QPainterPath banda;
    // Each band's bottom edge starts at x and its top edge at x plus the height, a 45-degree slant
    // 28 pixels wide. For the 500×300 splash, i = 0 gives x = −300, a band that only touches the
    // top-left corner, and i = 6 gives x = 200, reaching the top-right corner. The alpha 10 + 4i
    // grows from 10 to 34, so the bands brighten from left to right.
    const int x = r.width() * i / 6 - r.height();
    banda.moveTo(x, r.bottom());
    banda.lineTo(x + r.height(), r.top());
    banda.lineTo(x + r.height() + 28, r.top());
    banda.lineTo(x + 28, r.bottom());
    p.drawPath(banda);
  }
}

void texto(QPainter& p, const QRect& r, const QString& t, int puntos, bool negrita,
           const QColor& color, Qt::Alignment alineacion) {
  QFont f(QStringLiteral("DejaVu Sans"));
  // The size is taken as a pixel height, not a point size, so the text's size in the image does
  // not depend on the display's resolution.
  f.setPixelSize(puntos);
  f.setBold(negrita);
  p.setFont(f);
  p.setPen(color);
  p.drawText(r, alineacion, t);
}

QImage splash() {
  // RGB32 has no alpha, so the splash is opaque; it is saved as JPEG.
  QImage img(500, 300, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  fondo(p, img.rect(), QColor(0x1F, 0x3A, 0x68), QColor(0x3F, 0x8F, 0xA8));
  p.setBrush(QColor(255, 255, 255, 36));
  // With its centre at (400, 120) and a radius of 140, the circle runs past the right edge and the
  // top edge, so only part of it shows.
  p.drawEllipse(QPoint(400, 120), 140, 140);
  texto(p, QRect(30, 80, 440, 70), QStringLiteral("Formalia"), 58, true, Qt::white,
        Qt::AlignLeft | Qt::AlignVCenter);
  texto(p, QRect(34, 150, 440, 30), QStringLiteral("Galenia"), 22, false, QColor(0xDD, 0xEE, 0xF6),
        Qt::AlignLeft | Qt::AlignVCenter);
  p.fillRect(QRect(34, 186, 180, 3), QColor(0xF2, 0xB1, 0x34));
  return img;
}

QImage primerUso() {
  QImage img(480, 100, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  fondo(p, img.rect(), QColor(0x1F, 0x3A, 0x68), QColor(0x3F, 0x8F, 0xA8));
  texto(p, QRect(20, 14, 440, 44), QStringLiteral("Formalia"), 34, true, Qt::white,
        Qt::AlignLeft | Qt::AlignVCenter);
  texto(p, QRect(22, 58, 440, 26), QStringLiteral("Bienvenido"), 16, false,
        QColor(0xDD, 0xEE, 0xF6), Qt::AlignLeft | Qt::AlignVCenter);
  return img;
}

// A round badge with a sign drawn by the given routine.
QImage insignia(const QColor& color, const std::function<void(QPainter&)>& signo) {
  // Filled transparent so that the corners outside the circle stay clear in the PNG.
  QImage img(32, 32, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The highlight's centre (12, 10) lies up and to the left of the badge's centre (16, 16), which
  // makes the badge look lit from the top left.
  QRadialGradient brillo(QPointF(12, 10), 22);
  brillo.setColorAt(0, color.lighter(150));
  brillo.setColorAt(1, color);
  p.setBrush(brillo);
  p.setPen(QPen(color.darker(150), 1.5));
  // The 28-pixel circle is inset by 2, so the 1.5-pixel outline stays inside the 32×32 image.
  p.drawEllipse(QRectF(2, 2, 28, 28));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // The sign starts with no pen and a white brush, and it may change both, as bloqueado does.
  signo(p);
  return img;
}

QImage denegado() {
  return insignia(QColor(0xC8, 0x20, 0x20),
                  [](QPainter& p) { p.drawRect(QRectF(8, 13.5, 16, 5)); });
}

QImage soloLectura() {
  return insignia(QColor(0x23, 0x5F, 0xB8), [](QPainter& p) {
    p.drawEllipse(QRectF(14, 7, 4, 4));
    p.drawRect(QRectF(14, 13, 4, 12));
  });
}

QImage bloqueado() {
  return insignia(QColor(0xE0, 0x9A, 0x10), [](QPainter& p) {
    p.drawRect(QRectF(10, 15, 12, 9));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 2.2));
    // Arc angles are in sixteenths of a degree, so 0 to 180 × 16 draws the upper half of the
    // ellipse, the lock's shackle, above the body drawn first.
    p.drawArc(QRectF(12, 8, 8, 12), 0, 180 * 16);
  });
}

// The program's icon: a rounded square of the splash's colours with an "F".
QImage icono() {
  QImage img(64, 64, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient degradado(0, 0, 64, 64);
  degradado.setColorAt(0, QColor(0x1F, 0x3A, 0x68));
  degradado.setColorAt(1, QColor(0x3F, 0x8F, 0xA8));
  p.setBrush(degradado);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
  p.fillRect(QRect(14, 50, 36, 4), QColor(0xF2, 0xB1, 0x34));
  // The text box stops at y = 52, just below the bar at y = 50, so the letter sits centred above
  // the bar.
  texto(p, QRect(0, 0, 64, 52), QStringLiteral("F"), 44, true, Qt::white, Qt::AlignCenter);
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication aplicacion(argc, argv);
  // Keys are bare file names: an argument is matched by its name alone, whatever folder it is in.
  const std::map<QString, std::function<QImage()>> dibujos = {
      {QStringLiteral("32.img.base"), splash},
      {QStringLiteral("primeruso.png"), primerUso},
      {QStringLiteral("denegado.png"), denegado},
      {QStringLiteral("sololectura.png"), soloLectura},
      {QStringLiteral("bloqueado.png"), bloqueado},
      {QStringLiteral("formalia.png"), icono},
  };
  // The first unknown name or failed save ends the run with exit code 1; pictures already written
  // are left in place.
  for (int i = 1; i < argc; ++i) {
    const QString ruta = QString::fromLocal8Bit(argv[i]);
    const auto dibujo = dibujos.find(QFileInfo(ruta).fileName());
    if (dibujo == dibujos.end()) {
      std::fprintf(stderr, "dibujar_imagenes: no se conoce la imagen %s\n", argv[i]);
      return 1;
    }
    // The format follows the extension: "32.img.base" goes out as JPEG at quality 90, and -1 is
    // Qt's default quality for PNG.
    const bool png = ruta.endsWith(QStringLiteral(".png"));
    if (!dibujo->second().save(ruta, png ? "PNG" : "JPG", png ? -1 : 90)) {
      std::fprintf(stderr, "dibujar_imagenes: no se pudo escribir %s\n", argv[i]);
      return 1;
    }
  }
  return 0;
}
