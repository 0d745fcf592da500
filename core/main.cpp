#include <QApplication>
#include <QLabel>

#include "core/qvVersion.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  app.setApplicationDisplayName(qv::qvTituloAplicacion());
  QLabel label(qv::qvTituloAplicacion() + " " + qv::qvVersionPrograma());
  label.show();
  return app.exec();
}
