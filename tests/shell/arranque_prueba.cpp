// arranque_prueba — the program's start-up with its real windows, worked by the robot, for the
// start-up tests. Arguments: the work folder, the system folder, the scenario, the user and the
// server's port. Every message is printed as "MENSAJE: text"; the windows' first exposes as
// "LOGIN" and "PRINCIPAL". Scenarios:
//   cancelar-login       the login is cancelled;
//   principal            signs in and asks to end once the main window shows;
//   finalizar-login      an unexpected error while the login is open, ended with "&Finalizar";
//   reconexion-login     a lost link while the login is open, ended with the reconnection's Cancel;
//   finalizar-principal, reconexion-principal: the same once the main window shows.
// The exit question is answered No: a program that ends anyway did not ask it.
#include <QApplication>
#include <QPushButton>
#include <cstdio>
#include <stdexcept>

#include "core/qvAplicacion.h"
#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "core/qvFinalizar.h"
#include "core/qvMensaje.h"
#include "platform/nx/nxErrores.h"
#include "session/FdmCliente.h"
#include "shell/FfrmExcepcion.h"
#include "shell/qvArranque.h"
#include "tests/shell/Robot.h"

namespace {

void imprimir(const QString& linea) {
  std::printf("%s\n", linea.toUtf8().constData());
  std::fflush(stdout);
}

void fallar(const QString& como) {
  if (como == QLatin1String("finalizar"))
    qv::qvManejarExcepcion(std::make_exception_ptr(std::runtime_error("falla de prueba")));
  else
    qv::qvManejarExcepcion(
        std::make_exception_ptr(EnxDatabaseError(nxCodigo::ConexionPerdida, "enlace cortado")));
}

}  // namespace

int main(int argc, char* argv[]) {
  qv::TqvAplicacion app(argc, argv);
  if (argc != 6) return 2;
  const QString trabajo = QString::fromLocal8Bit(argv[1]);
  const QString escenario = QString::fromLocal8Bit(argv[3]);
  qv::qvFijarCarpetaTrabajo(trabajo);
  qv::qvFijarCarpetaSistema(QString::fromLocal8Bit(argv[2]));
  qv::qvUsarConfiguracion(trabajo + "/config.ini");
  qv::qvFijarPresentadorMensajes([](const QString& texto, const QString&, int banderas) {
    imprimir(QStringLiteral("MENSAJE: ") + texto);
    if (texto.startsWith(QStringLiteral("¿Está seguro que desea salir"))) return qv::IDNO;
    if (texto.startsWith(QStringLiteral("Esta acción puede causar"))) return qv::IDYES;
    return (banderas & 0x0F) == qv::MB_RETRYCANCEL ? qv::IDCANCEL : qv::IDOK;
  });

  const QString como = escenario.section('-', 0, 0);
  const QString cuando = escenario.contains('-') ? escenario.section('-', 1) : escenario;
  std::optional<prueba::Robot::Credenciales> credenciales;
  if (cuando == QLatin1String("principal"))
    credenciales =
        prueba::Robot::Credenciales{QString::fromLocal8Bit(argv[4]), QStringLiteral("clave"),
                                    QStringLiteral("VELD@127.0.0.1"), atoi(argv[5])};
  prueba::Robot robot(credenciales);
  robot.OtroDialogo = [](QDialog& dialogo) {
    if (auto* excepcion = dynamic_cast<TfrmExcepcion*>(&dialogo))
      excepcion->RzBitBtn1->click();
    else
      dialogo.reject();
  };
  robot.AlEvento = [&](const QString& evento) {
    imprimir(evento);
    if (evento == QLatin1String("LOGIN") && como == QLatin1String("cancelar")) {
      QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
      });
    } else if (evento.toLower() == cuando) {
      if (como == QLatin1String("principal")) {
        QTimer::singleShot(0, [] { qv::qvFinalizarAplicacion(); });
      } else {
        if (evento == QLatin1String("LOGIN")) CrearModuloCliente();
        QTimer::singleShot(0, [como] { fallar(como); });
      }
    }
  };
  const int codigo = qvEjecutarPrograma({QStringLiteral("formalia")});
  imprimir(QStringLiteral("FIN ") + QString::number(codigo));
  return codigo;
}
