/*
 * Sets the wait cursor for the object's lifetime, but only when the application object is
 * graphical.
 */
#include "core/qvRelojArena.h"

#include <QCursor>
#include <QGuiApplication>

namespace qv {

TqvRelojArena::TqvRelojArena()
    : activo_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
  if (activo_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TqvRelojArena::~TqvRelojArena() {
  if (activo_) QGuiApplication::restoreOverrideCursor();
}

}  // namespace qv
