#include "framework/plxGlifos.h"

#include <QFile>

// The pictures live in the library's compiled-in resources, registered on first use (outside any
// namespace, as the registration's declaration requires).
static void RegistrarGlifos() {
  static const bool registrados = [] {
    Q_INIT_RESOURCE(glifos);
    return true;
  }();
  (void)registrados;
}

namespace plx {

QIcon plxGlifo(const QString& nombre) {
  RegistrarGlifos();
  if (nombre.isEmpty()) return {};
  const QString ruta = QStringLiteral(":/glifos/") + nombre.toLower() + QStringLiteral(".png");
  if (!QFile::exists(ruta)) return {};
  return QIcon(ruta);
}

}  // namespace plx
