#include "shell/qvArranque.h"

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QScreen>
#include <QTimer>
#include <utility>
#include <vector>

#include "core/qvAplicacion.h"
#include "core/qvCorreo.h"
#include "core/qvFinalizar.h"
#include "core/qvFuentes.h"
#include "core/qvInicio.h"
#include "core/qvMensaje.h"
#include "datamodel/FdmConvocatoria.h"
#include "framework/plxDialogos.h"
#include "framework/plxRequeridos.h"
#include "platform/db/DBErrors.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qvControlador.h"
#include "shell/FfrmAsistenteNuevaPresentacion.h"
#include "shell/FfrmAsistenteInstitucional.h"
#include "shell/FfrmErrorGeneral.h"
#include "shell/FfrmExcepcion.h"
#include "shell/FfrmImprimir.h"
#include "shell/FfrmIniciarSesion.h"
#include "shell/FfrmNovedades.h"
#include "shell/FfrmPresentacion.h"
#include "shell/FfrmPrimerUso.h"
#include "shell/FfrmPrincipal.h"
#include "shell/FfrmProgreso.h"
#include "shell/FfrmSplash.h"
#include "shell/qvAsistente.h"
#include "shell/qvTraducciones.h"
#include "shell/qvVentanas.h"

namespace {

// The splash's status lines and version label take the system's window colour.
void mostrarSplash() {
  const QColor color = QApplication::palette().color(QPalette::Base);
  TfrmSplash::Mostrar(color, color);
}

TqvListaModulos* listaActiva() {
  if (!frmPrincipal) return nullptr;
  IVentanaPresentacion* presentacion = frmPrincipal->PresentacionActiva();
  return presentacion ? presentacion->ListaModulos() : nullptr;
}

// The wizards a reconnection closed that open again with their entries once it is done: caption
// and opening.
std::vector<std::pair<QString, std::function<void()>>>& reanudaciones() {
  static std::vector<std::pair<QString, std::function<void()>>> pendientes;
  return pendientes;
}

}  // namespace

void qvConectarVentanas() {
  // Exceptions of data-aware controls reach the application's handler too; the session module
  // shows its errors in the shell's dialogs.
  SetControlExceptionHandler([](std::exception_ptr error) { qv::qvManejarExcepcion(error); });
  using G = TdmClienteGanchos;
  G::MostrarExcepcion = &TfrmExcepcion::Mostrar;
  G::MostrarErrorGeneral = &TfrmErrorGeneral::Mostrar;
  G::VentanaPrincipalExiste = [] { return frmPrincipal != nullptr; };
  G::OcultarSplash = &TfrmSplash::Ocultar;
  G::CerrarEstadoReportes = [] {
    if (TqvListaModulos* lista = qvListaModulosActual())
      if (auto* estado = dynamic_cast<IqvEstadoReportes*>(lista->ModuloConvocatoria()))
        estado->CerrarEstadoReportes();
  };
  // The reconnection closes the presentations without posting: the link is gone.
  G::CerrarVentanasHijas = [] { return frmPrincipal && frmPrincipal->CerrarVentanas(false); };
  // Hidden, a dialog's modal loop ends as if cancelled; the progress window closes itself once
  // its operation ends. An item dialog running with values entered, or a wizard on screen (what
  // it holds is saved only as it finishes), is named: what the user entered is dropped, but for a
  // wizard that opens again with it once the program is signed in again.
  G::CerrarDialogos = [] {
    QStringList descartados;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* d = qobject_cast<QDialog*>(w);
      if (!d) continue;
      auto* asistente = dynamic_cast<TqvAsistente*>(d);
      if (asistente && d->isVisible()) {
        if (std::function<void()> reabrir = asistente->Reanudacion())
          reanudaciones().emplace_back(d->windowTitle(), std::move(reabrir));
        else
          descartados << d->windowTitle();
      } else if (plx::plxDetalleConCambios(*d)) {
        descartados << d->windowTitle();
      }
      if (d->isVisible() && d->isModal() && !dynamic_cast<TfrmProgreso*>(d)) d->hide();
    }
    return descartados;
  };
  // Each wizard says it opens again, and opens from the event loop, after the reconnection.
  G::ReabrirDialogos = [] {
    for (auto& [titulo, reabrir] : std::exchange(reanudaciones(), {})) {
      qv::qvMensaje(QStringLiteral("La información ingresada en \"%1\" no fue guardada porque se "
                                   "perdió la conexión con el servidor. El asistente se abre "
                                   "nuevamente con esa información: verifíquela y finalícelo para "
                                   "guardarla.")
                        .arg(titulo),
                    qv::mtInformacion);
      QTimer::singleShot(0, qApp, [reabrir = std::move(reabrir)] { qv::qvProteger(reabrir); });
    }
  };
  G::EstadoVentanaPrincipal = [](const QString& texto) {
    if (frmPrincipal) frmPrincipal->Estado(texto);
  };
  G::LiberarListaModulos = &TfrmPrincipal::LiberarListaGlobal;
  G::CerrarVentanaPrincipal = [] {
    if (frmPrincipal) frmPrincipal->CerrarSinPreguntar();
  };
  G::EsquemaActual = []() -> TnxDatabase* {
    TqvListaModulos* lista = qvListaModulosActual();
    TdmSolicitudes* solicitudes = lista ? lista->ModuloSolicitudes() : nullptr;
    return solicitudes ? &solicitudes->ndbFormalia : nullptr;
  };
  TGanchosSoporte::EnviarInforme = [] {
    qv::qvEnviarCorreo(qv::qvNombreSoporte(), qv::qvCorreoSoporte(), qv::qvAsuntoSoporte(), {},
                       qv::qvInformeSistema());
  };
  TGanchosSoporte::SoporteTecnico = &TfrmPrincipal::SoporteTecnico;
  TfrmPrimerUso::AbrirAyuda = [] { TfrmPrincipal::AbrirAyuda(); };
  qvPresentacionActiva = &listaActiva;
  qvConectarImpresion();
  TfrmPrincipal::CrearPresentacion = [](const QString& base, int carrera, bool resaltar) {
    TfrmPresentacion::Abrir(base, carrera, resaltar);
  };
  TdmConvocatoriaGanchos::SplashVisible = &TfrmSplash::Visible;
  qvConectarAsistenteCarrera();
  qvRegistrarAsistenteInstitucional();
}

qv::TqvInicio qvInicioPrograma() {
  qv::TqvInicio inicio;
  inicio.MostrarPrimerUso = &TfrmPrimerUso::Ejecutar;
  inicio.MostrarSplash = &mostrarSplash;
  inicio.EstadoSplash = [](const QString& estado) { TfrmSplash::Estado(estado); };
  inicio.MostrarNovedades = [] { TfrmNovedades::Ejecutar(); };
  inicio.IniciarSesion = [] { return !TfrmIniciarSesion::Ejecutar().isEmpty(); };
  inicio.CrearVentanaPrincipal = [] { return std::unique_ptr<QWidget>(new TfrmPrincipal); };
  inicio.LiberarVentanas = [] {
    TfrmPrincipal::LiberarListaGlobal();
    TfrmSplash::Ocultar();
    delete dmCliente;
  };
  return inicio;
}

int qvEjecutarPrograma(const QStringList& argumentos) {
  QApplication::setOrganizationName(QStringLiteral("Brantek"));
  QApplication::setApplicationName(QStringLiteral("Formalia"));
  QApplication::setWindowIcon(QIcon(qvImagen(QStringLiteral("formalia"))));
  qvInstalarTraducciones();
  qv::qvRegistrarFuentes();
  plx::plxInstalarRequeridos();
  qvConectarVentanas();
  const QScreen* pantalla = QApplication::primaryScreen();
  return qvInicioPrograma().Ejecutar(argumentos, pantalla ? pantalla->size() : QSize());
}
