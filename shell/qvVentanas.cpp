/*
 * Holds helpers for small windows: resource pictures registered on first call, a white background,
 * centring, and a fixed size no smaller than the layout needs.
 */
#include "shell/qvVentanas.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

// Registered on first use (outside any namespace, as the registration's declaration requires).
static void RegistrarImagenes() {
  // The static initialiser runs Q_INIT_RESOURCE once, thread-safe under C++ rules.
  static const bool registradas = [] {
    Q_INIT_RESOURCE(imagenes);
    return true;
  }();
  (void)registradas;
}

QPixmap qvImagen(const QString& nombre) {
  RegistrarImagenes();
  return QPixmap(QStringLiteral(":/imagenes/") + nombre + QStringLiteral(".png"));
}

void qvFondoBlanco(QWidget& ventana) {
  ventana.setAutoFillBackground(true);
  QPalette paleta = ventana.palette();
  paleta.setColor(QPalette::Window, Qt::white);
  ventana.setPalette(paleta);
}

void qvCentrarEnPantalla(QWidget& ventana) {
  if (const QScreen* pantalla = QApplication::primaryScreen())
    ventana.move(pantalla->availableGeometry().center() - ventana.rect().center());
}

void qvTamanioFijo(QWidget& ventana, QSize tamanio) {
  // expandedTo takes the larger width and the larger height separately. For example, 300x200
  // against a hint of 320x180 gives 320x200.
  ventana.setFixedSize(tamanio.expandedTo(ventana.minimumSizeHint()));
}
