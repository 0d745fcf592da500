// captura_principal — the display check: the program's own start-up on the screen it is given (the
// virtual desktop of scripts/escritorio), signed in through the login dialog as a scratch user of a
// scratch server database; once the main window shows, a scratch presentation is opened through the
// main window's command, a second sheet is clicked in its side bar, and the whole screen is saved
// as a PNG. Argument: the picture's path. Exits 0 when the second sheet opened, the maximised
// presentation's control in the menu bar shows the program's icon and the picture was saved.
#include <QAbstractButton>
#include <QDir>
#include <QIcon>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include "core/qvAplicacion.h"
#include "core/qvFinalizar.h"
#include "core/qvMensaje.h"
#include "framework/plxBarraLateral.h"
#include "session/FdmCliente.h"
#include "shell/FfrmPresentacion.h"
#include "shell/FfrmPrincipal.h"
#include "shell/qvVentanas.h"
#include "tests/display/Pantalla.h"

int main(int argc, char* argv[]) {
  qv::TqvAplicacion app(argc, argv);
  if (argc != 2) return 2;
  const QString imagen = QString::fromLocal8Bit(argv[1]);
  prueba::Pantalla pantalla("Pantalla");
  bool guardada = false, segundaHoja = false, iconoPropio = false;
  const QString alias = QStringLiteral("USR_32_Pantalla");
  const auto escribir = &prueba::Pantalla::Escribir;
  // A presentation with its academic unit, opened through the main window; then the side bar's
  // button of the unit's first point.
  const auto abrirPresentacion = [&] {
    prueba::Pantalla::CrearPresentacion(alias, QStringLiteral("Facultad de Pantalla"));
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
    const QWidget* control = frmPrincipal->menuBar()->cornerWidget(Qt::TopLeftCorner);
    iconoPropio = ventana->isMaximized() && control &&
                  control->windowIcon().pixmap(32).toImage() ==
                      QIcon(qvImagen(QStringLiteral("formalia"))).pixmap(32).toImage();
    escribir(QStringLiteral("ICONO: %1").arg(iconoPropio ? "el del programa" : "otro"));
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
  const int codigo = pantalla.Ejecutar([&] {
    try {
      abrirPresentacion();
    } catch (const std::exception& e) {
      escribir(QStringLiteral("PRESENTACION: error ") + QString::fromUtf8(e.what()));
    }
    QTimer::singleShot(1500, capturar);
  });
  return codigo == 0 && guardada && segundaHoja && iconoPropio ? 0 : 1;
}
