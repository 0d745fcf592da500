// instancia_prueba — the program's start-up run without a person, for the single-instance test.
// Arguments: the work folder and the system folder. Every message is printed as "MENSAJE: text";
// the login prints "SESION" and waits until the file "fin" appears in the work folder, then is
// cancelled.
#include <QApplication>
#include <QFileInfo>
#include <QThread>
#include <cstdio>

#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "core/qvInicio.h"
#include "core/qvMensaje.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 3) return 2;
  const QString trabajo = QString::fromLocal8Bit(argv[1]);
  qv::qvFijarCarpetaTrabajo(trabajo);
  qv::qvFijarCarpetaSistema(QString::fromLocal8Bit(argv[2]));
  qv::qvUsarConfiguracion(trabajo + "/config.ini");
  qv::qvFijarPresentadorMensajes([](const QString& texto, const QString&, int) {
    std::printf("MENSAJE: %s\n", texto.toUtf8().constData());
    std::fflush(stdout);
    return qv::IDOK;
  });
  qv::TqvInicio inicio;
  inicio.IniciarSesion = [&] {
    std::printf("SESION\n");
    std::fflush(stdout);
    while (!QFileInfo::exists(trabajo + "/fin")) QThread::msleep(20);
    return false;
  };
  return inicio.Ejecutar({}, QSize(1024, 768));
}
