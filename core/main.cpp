#include <QApplication>
#include <QLabel>

#include "core/qvFunciones.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QLabel label(qv::qvTituloCompleto());
  label.show();
  return app.exec();
}
