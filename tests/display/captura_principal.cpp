// captura_principal — the display check: the program's own start-up on the screen it is given
// (a virtual X server under xvfb-run), signed in through the login dialog as a scratch user of a
// scratch server database; once the main window shows, a scratch presentation is opened through
// the main window's command, a second sheet is clicked in its side bar, and the whole screen is
// saved as a PNG. Argument: the picture's path. Exits 0 when the second sheet opened and the
// picture was saved.
#include <QAbstractButton>
#include <QDir>
#include <QMdiArea>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>

#include "core/qvAplicacion.h"
#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "core/qvFinalizar.h"
#include "core/qvMensaje.h"
#include "datamodel/FdmEstructuraGobierno.h"
#include "framework/plxBarraLateral.h"
#include "session/FdmCliente.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "shell/FfrmPresentacion.h"
#include "shell/FfrmPrincipal.h"
#include "shell/qvArranque.h"
#include "tests/shell/Robot.h"
#include "tests/support/ServidorPrueba.h"

int main(int argc, char* argv[]) {
  qv::TqvAplicacion app(argc, argv);
  if (argc != 2) return 2;
  const QString imagen = QString::fromLocal8Bit(argv[1]);
  QTemporaryDir trabajo, runtime;
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  qv::qvFijarCarpetaTrabajo(trabajo.path());
  qv::qvFijarCarpetaSistema(QStringLiteral(FORMALIA_CARPETA_PROGRAMA));
  qv::qvUsarConfiguracion(trabajo.filePath(QStringLiteral("config.ini")));
  auto& conf = qv::qvConfiguracion();
  conf.Escribir(qv::ajustes::PrimerUso, false);
  conf.Escribir(qv::ajustes::PrimerUsoRevision(), false);
  conf.Escribir(qv::ajustes::TipDelDia, false);
  qv::qvFijarPresentadorMensajes([](const QString& texto, const QString&, int) {
    std::printf("MENSAJE: %s\n", texto.toUtf8().constData());
    std::fflush(stdout);
    return qv::IDOK;
  });

  prueba::ServidorPrueba servidor;
  servidor.grupo("Pantalla", "IniciarClientes,AdministrarClientes");
  const std::string usuario = servidor.usuario("pantalla", "clave", "Pantalla");
  prueba::Robot robot(
      prueba::Robot::Credenciales{QString::fromStdString(usuario), QStringLiteral("clave"),
                                  QStringLiteral("VELD@127.0.0.1"), servidor.puerto()});
  bool guardada = false, segundaHoja = false;
  const QString alias = QStringLiteral("USR_32_Pantalla");
  const auto escribir = [](const QString& linea) {
    std::printf("%s\n", linea.toUtf8().constData());
    std::fflush(stdout);
  };
  // A presentation with its academic unit, opened through the main window; then the side bar's
  // button of the unit's first point.
  const auto abrirPresentacion = [&] {
    dmCliente->nxsSesion.AddAlias(alias, QStringLiteral("a"));
    {
      TqvListaModulos lista;
      lista.CrearModulosPresentacion(alias);
      auto* eg = dynamic_cast<TdmEstructuraGobierno*>(lista.ModuloEstructuraGobierno());
      eg->AgregarUnidadAcademica();
      eg->DataSet(QStringLiteral("nxqUnidadesAcademicas"))
          .FieldByName(QStringLiteral("UnidadAcademica"))
          ->SetAsString(QStringLiteral("Facultad de Pantalla"));
      eg->GuardarUnidadAcademica();
      lista.LiberarModulos();
    }
    frmPrincipal->AbrirUnidadAcademica(alias);
    auto* ventana = dynamic_cast<TfrmPresentacion*>(frmPrincipal->mdiArea->currentSubWindow());
    if (!ventana) return escribir(QStringLiteral("PRESENTACION: no se abrió"));
    escribir(QStringLiteral("PRESENTACION: ") + ventana->windowTitle());
    for (QAbstractButton* boton : ventana->plxBarraLateral->findChildren<QAbstractButton*>())
      if (auto* lateral = dynamic_cast<plx::TBotonLateral*>(boton);
          lateral && lateral->GetTag() == 8)
        lateral->click();
    segundaHoja = ventana->Administrador()->IndiceAbierto() == 8;
    escribir(QStringLiteral("SEGUNDA HOJA: %1").arg(segundaHoja ? "abierta" : "no abierta"));
  };
  // The picture, once what is on the screen has painted; then the presentation goes.
  const auto capturar = [&] {
    QDir().mkpath(QFileInfo(imagen).absolutePath());
    guardada = QApplication::primaryScreen()->grabWindow(0).save(imagen, "PNG");
    escribir(QStringLiteral("%1: %2").arg(guardada ? "GUARDADA" : "FALLIDA", imagen));
    if (frmPrincipal) frmPrincipal->CerrarVentanas(false);
    if (dmCliente) qv::qvProteger([&] { dmCliente->nxsSesion.DeleteAlias(alias); });
    qv::qvFinalizarAplicacion();
  };
  robot.AlEvento = [&](const QString& evento) {
    if (evento != QLatin1String("PRINCIPAL")) return;
    // The first paint hides the splash after half a second; the presentation comes after it.
    QTimer::singleShot(1000, [&] {
      try {
        abrirPresentacion();
      } catch (const std::exception& e) {
        escribir(QStringLiteral("PRESENTACION: error ") + QString::fromUtf8(e.what()));
      }
      QTimer::singleShot(1500, capturar);
    });
  };
  QTimer::singleShot(120000, [] {
    std::printf("TIEMPO AGOTADO\n");
    qv::qvFinalizarAplicacion();
  });
  const int codigo = qvEjecutarPrograma({QStringLiteral("formalia")});
  return codigo == 0 && guardada && segundaHoja ? 0 : 1;
}
