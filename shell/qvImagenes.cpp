#include "shell/qvImagenes.h"

// Registered on first use (outside any namespace, as the registration's declaration requires).
static void RegistrarImagenes() {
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
