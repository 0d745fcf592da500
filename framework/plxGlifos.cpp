#include "framework/plxGlifos.h"

#include <QHash>
#include <QStyle>
#include <algorithm>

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
  // Each picture is read once; the icons handed out share it.
  static QHash<QString, QIcon> leidos;
  const auto leido = leidos.constFind(nombre);
  if (leido != leidos.constEnd()) return *leido;
  const QString ruta = QStringLiteral(":/glifos/") + nombre.toLower() + QStringLiteral(".png");
  return leidos.insert(nombre, QFile::exists(ruta) ? QIcon(ruta) : QIcon()).value();
}

QSize TBotonGlifo::sizeHint() const {
  const QSize propio = QPushButton::sizeHint();
  QSize contenido = fontMetrics().size(Qt::TextShowMnemonic, text());
  if (!icon().isNull()) {
    contenido.rwidth() += iconSize().width() + 4;
    contenido.setHeight(std::max(contenido.height(), iconSize().height()));
  }
  const int marco = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  return {std::min(propio.width(), contenido.width() + 2 * (marco + kRelleno)), propio.height()};
}

QSize TBotonPaso::sizeHint() const {
  const QSize propio = QToolButton::sizeHint();
  const QSize contenido = iconSize() + QSize(2 * TBotonGlifo::kRelleno, 2 * TBotonGlifo::kRelleno);
  return propio.boundedTo(contenido);
}

}  // namespace plx
