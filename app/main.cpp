#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

#include "core/qvAplicacion.h"
#include "core/qvCorreo.h"
#include "core/qvFuentes.h"
#include "core/qvFunciones.h"
#include "core/qvInicio.h"
#include "platform/db/DBErrors.h"
#include "session/FdmCliente.h"
#include "shell/FfrmErrorGeneral.h"
#include "shell/FfrmExcepcion.h"
#include "shell/FfrmIniciarSesion.h"

int main(int argc, char* argv[]) {
  qv::TqvAplicacion app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Brantek"));
  QApplication::setApplicationName(QStringLiteral("Formalia"));
  QTranslator traductor;
  if (traductor.load(QLocale(QStringLiteral("es")), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&traductor);
  qv::qvRegistrarFuentes();

  // Exceptions of data-aware controls reach the application's handler too; the session module
  // shows its errors in the shell's dialogs.
  SetControlExceptionHandler([](std::exception_ptr error) { qv::qvManejarExcepcion(error); });
  TdmClienteGanchos::MostrarExcepcion = &TfrmExcepcion::Mostrar;
  TdmClienteGanchos::MostrarErrorGeneral = &TfrmErrorGeneral::Mostrar;
  TGanchosSoporte::EnviarInforme = [] {
    qv::qvEnviarCorreo(qv::qvNombreSoporte(), qv::qvCorreoSoporte(), qv::qvAsuntoSoporte(), {},
                       qv::qvInformeSistema());
  };

  qv::TqvInicio inicio;
  inicio.IniciarSesion = [] { return !TfrmIniciarSesion::Ejecutar().isEmpty(); };
  inicio.CrearVentanaPrincipal = [] {
    auto ventana = std::make_unique<QLabel>(qv::qvTituloCompleto());
    ventana->setWindowTitle(qv::qvTituloSistema());
    ventana->setAlignment(Qt::AlignCenter);
    ventana->resize(480, 240);
    return std::unique_ptr<QWidget>(std::move(ventana));
  };
  const QScreen* pantalla = QApplication::primaryScreen();
  return inicio.Ejecutar(QApplication::arguments(), pantalla ? pantalla->size() : QSize());
}
