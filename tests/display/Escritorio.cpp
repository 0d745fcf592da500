#include "tests/display/Escritorio.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace prueba {

namespace {

// A property of a window as xprop prints it ("-root" names the root window).
QString propiedad(const QString& ventana, const char* nombre) {
  QProcess xprop;
  const QStringList donde = ventana == QLatin1String("-root")
                                ? QStringList{ventana}
                                : QStringList{QStringLiteral("-id"), ventana};
  xprop.start(QStringLiteral("xprop"), donde + QStringList{QString::fromLatin1(nombre)});
  if (!xprop.waitForFinished(5000)) return {};
  return QString::fromUtf8(xprop.readAllStandardOutput());
}

// The window named by a property of the root window ("... window id # 0x400010"); 0 when the
// property is unset.
quint64 ventanaDeRaiz(const char* nombre) {
  static const QRegularExpression id(QStringLiteral("window id # (0x[0-9a-fA-F]+)"));
  const auto hallado = id.match(propiedad(QStringLiteral("-root"), nombre));
  return hallado.hasMatch() ? hallado.captured(1).toULongLong(nullptr, 16) : 0;
}

// The caption the window manager shows for the window (_NET_WM_NAME = "...").
QString titulo(const QWidget& ventana) {
  static const QRegularExpression texto(QStringLiteral("= \"(.*)\"\\s*$"));
  return texto.match(propiedad(QString::number(ventana.winId()), "_NET_WM_NAME")).captured(1);
}

// How two pictures of one size differ: the number of pixels and the rectangle that holds them;
// empty when they are alike.
QString diferencia(const QImage& a, const QImage& b) {
  if (a.size() != b.size())
    return QStringLiteral("la pantalla mide %1×%2").arg(b.width()).arg(b.height());
  int distintos = 0;
  QRect zona;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) {
        ++distintos;
        zona |= QRect(x, y, 1, 1);
      }
  if (!distintos) return {};
  return QStringLiteral(
             "la pantalla difiere de la ventana en %1 de %2 píxeles, entre (%3, %4) y "
             "(%5, %6)")
      .arg(distintos)
      .arg(a.width() * a.height())
      .arg(zona.left())
      .arg(zona.top())
      .arg(zona.right())
      .arg(zona.bottom());
}

}  // namespace

bool AdministradorListo() {
  return ventanaDeRaiz("_NET_SUPPORTING_WM_CHECK") != 0;
}

quint64 VentanaActiva() {
  return ventanaDeRaiz("_NET_ACTIVE_WINDOW");
}

QString DiferenciaEnPantalla(QWidget& ventana) {
  QStringList diferencias;
  const QRect zona = ventana.geometry();
  const QImage propia = ventana.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage pantalla = QApplication::primaryScreen()
                              ->grabWindow(0, zona.x(), zona.y(), zona.width(), zona.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
  if (const QString distinta = diferencia(propia, pantalla); !distinta.isEmpty())
    diferencias << distinta;
  if (const QString caption = titulo(ventana); caption != ventana.windowTitle())
    diferencias << QStringLiteral("el título en pantalla es \"%1\"").arg(caption);
  const quint64 activa = VentanaActiva();
  if (activa != ventana.winId())
    diferencias << QStringLiteral("la ventana activa es 0x%1, no la ventana (0x%2)")
                       .arg(activa, 0, 16)
                       .arg(quint64(ventana.winId()), 0, 16);
  return diferencias.join(QStringLiteral("; "));
}

QString EsperarEnPantalla(QWidget& ventana, int limiteMs) {
  const QDeadlineTimer plazo(limiteMs);
  while (!AdministradorListo()) {
    if (plazo.hasExpired()) return QStringLiteral("no corre un administrador de ventanas");
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(50);
  }
  while (!ventana.windowHandle() || !ventana.windowHandle()->isExposed()) {
    if (plazo.hasExpired()) return QStringLiteral("la ventana no llegó a la pantalla");
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  }
  // The toolkit leaves a part of some first paints stale (the icon of a message box's second
  // button): the window paints itself once more, which shows through only where nothing covers it.
  ventana.repaint();
  QString distinta;
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!ventana.isVisible()) return QStringLiteral("la ventana no se muestra");
    distinta = DiferenciaEnPantalla(ventana);
    if (distinta.isEmpty()) return {};
    QThread::msleep(50);
  } while (!plazo.hasExpired());
  return distinta;
}

}  // namespace prueba
