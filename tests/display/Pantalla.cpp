/*
 * Sets up and runs the program for the display programs. The constructor moves the runtime folder,
 * work folder and settings to temporary places and turns off first-use pages and the tip of the
 * day. It also sends every message to standard output, answered with OK, and adds a server group
 * with a user. Ejecutar signs that user in through a Robot, runs the action a second after the
 * main window's event and arms a time-out that ends the program. CrearPresentacion needs the
 * signed-in session of dmCliente.
 */
#include "tests/display/Pantalla.h"

#include <QTimer>
#include <cstdio>

#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "core/qvFinalizar.h"
#include "core/qvMensaje.h"
#include "datamodel/FdmEstructuraGobierno.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qvControlador.h"
#include "shell/FfrmPrincipal.h"
#include "shell/qvArranque.h"
#include "tests/shell/Robot.h"

namespace prueba {

Pantalla::Pantalla(const char* grupo) {
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
  qv::qvFijarCarpetaTrabajo(trabajo_.path());
  qv::qvFijarCarpetaSistema(QStringLiteral(FORMALIA_CARPETA_PROGRAMA));
  // The settings file is chosen before anything is written, so the three switches below land in
  // the temporary config.ini.
  qv::qvUsarConfiguracion(trabajo_.filePath(QStringLiteral("config.ini")));
  auto& conf = qv::qvConfiguracion();
  conf.Escribir(qv::ajustes::PrimerUso, false);
  conf.Escribir(qv::ajustes::PrimerUsoRevision(), false);
  conf.Escribir(qv::ajustes::TipDelDia, false);
  // No box waits for a user: each message is printed as "MENSAJE: <text>" and answered as if OK
  // were pressed.
  qv::qvFijarPresentadorMensajes([](const QString& texto, const QString&, int) {
    Escribir(QStringLiteral("MENSAJE: ") + texto);
    return qv::IDOK;
  });
  servidor_.grupo(grupo, "IniciarClientes,AdministrarClientes");
  // The user is the group's name in lower case, so the group "Fichas" signs in as "fichas" with
  // the password "clave".
  usuario_ = servidor_.usuario(QByteArray(grupo).toLower().toStdString(), "clave", grupo);
}

int Pantalla::Ejecutar(std::function<void()> accion, int limiteMs) {
  Robot robot(Robot::Credenciales{QString::fromStdString(usuario_), QStringLiteral("clave"),
                                  QStringLiteral("VELD@127.0.0.1"), servidor_.puerto()});
  robot.AlEvento = [&](const QString& evento) {
    // The first paint hides the splash after half a second; the action comes after it. The
    // pictures show the program as it is once the institution's data were given at its first
    // start, without that wizard.
    if (evento == QLatin1String("PRINCIPAL")) {
      // Clearing the wizard keeps it from opening over the main window.
      TfrmPrincipal::AsistenteInstitucional = {};
      QTimer::singleShot(1000, accion);
    }
  };
  // This guard fires after limiteMs whether or not the action has finished, so a stuck run still
  // ends.
  QTimer::singleShot(limiteMs, [] {
    Escribir(QStringLiteral("TIEMPO AGOTADO"));
    qv::qvFinalizarAplicacion();
  });
  // Blocks until qvFinalizarAplicacion ends the program, then returns its exit code.
  return qvEjecutarPrograma({QStringLiteral("formalia")});
}

void Pantalla::CrearPresentacion(const QString& alias, const QString& unidad, const QString& sql) {
  dmCliente->nxsSesion.AddAlias(alias, QStringLiteral("a"));
  TqvListaModulos lista;
  lista.CrearModulosPresentacion(alias);
  auto* eg = dynamic_cast<TdmEstructuraGobierno*>(lista.ModuloEstructuraGobierno());
  try {
    eg->AgregarUnidadAcademica();
    eg->DataSet(QStringLiteral("nxqUnidadesAcademicas"))
        .FieldByName(QStringLiteral("UnidadAcademica"))
        ->SetAsString(unidad);
    eg->GuardarUnidadAcademica();
    if (!sql.isEmpty()) lista.ModuloSolicitudes()->ndbFormalia.EjecutarTexto(sql);
  } catch (...) {
    lista.LiberarModulos();
    throw;
  }
  lista.LiberarModulos();
}

void Pantalla::Escribir(const QString& linea) {
  // Flushing at once keeps the line visible even when the output is piped and the program is later
  // ended.
  std::printf("%s\n", linea.toUtf8().constData());
  std::fflush(stdout);
}

}  // namespace prueba
