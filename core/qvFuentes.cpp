/*
 * Registers two Tahoma font files with Qt's font database, once per process.
 */
#include "core/qvFuentes.h"

#include <QFontDatabase>
#include <QString>

namespace qv {

void qvRegistrarFuentes() {
  // The static's initialiser runs once, and a missing file is ignored.
  static const bool registradas = [] {
    for (const char* archivo :
         {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
      QFontDatabase::addApplicationFont(QString::fromLatin1(archivo));
    return true;
  }();
  (void)registradas;
}

}  // namespace qv
