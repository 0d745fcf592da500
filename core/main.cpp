/*
 * Starts the Qt application and installs the Spanish qtbase translations when they load. It
 * registers the fonts and hands control to TqvInicio. TqvInicio gets a factory that builds a
 * centred label as the main window, and the primary screen's size, or an empty size when there is
 * no screen.
 */
#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

#include "core/qvFuentes.h"
#include "core/qvFunciones.h"
#include "core/qvInicio.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Brantek"));
  QApplication::setApplicationName(QStringLiteral("Formalia"));
  QTranslator traductor;
  if (traductor.load(QLocale(QStringLiteral("es")), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&traductor);
  qv::qvRegistrarFuentes();

  qv::TqvInicio inicio;
  inicio.CrearVentanaPrincipal = [] {
    auto ventana = std::make_unique<QLabel>(qv::qvTituloCompleto());
    ventana->setWindowTitle(qv::qvTituloSistema());
    ventana->setAlignment(Qt::AlignCenter);
    ventana->resize(480, 240);
    return std::unique_ptr<QWidget>(std::move(ventana));
  };
  const QScreen* pantalla = QApplication::primaryScreen();
  // The exit code is whatever Ejecutar returns.
  return inicio.Ejecutar(QApplication::arguments(), pantalla ? pantalla->size() : QSize());
}
