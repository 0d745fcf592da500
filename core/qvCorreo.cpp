/*
 * Builds the plain-text system report and hands a message to the desktop mail client through
 * xdg-email. The report gathers the title, year, screen data, free space, program folder and the
 * last log lines. These are joined as CR LF lines between 64-dash rules. Sending logs the target
 * address, runs the external program and turns a failed start into an exception.
 */
#include "core/qvCorreo.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include "core/qvCarpetas.h"
#include "core/qvExcepciones.h"
#include "core/qvFunciones.h"
#include "core/qvLog.h"
#include "core/qvShell.h"

namespace qv {

namespace {

// Separator line of 64 dashes between the report's blocks.
const QString kRaya = QString(64, QLatin1Char('-'));

}  // namespace

QString qvCorreoSoporte() {
  // Expands a build-time macro, so the address is fixed at compile time.
  return QStringLiteral(FORMALIA_CORREO_SOPORTE);
}
QString qvNombreSoporte() {
  return QStringLiteral("MIRTEL - Soporte técnico");
}
QString qvAsuntoSoporte() {
  return QStringLiteral("Soporte técnico");
}

QString qvInformeSistema() {
  // primaryScreen can be null without a display. Then the invalid QSize gives "Resolución: -1x-1"
  // and PPP is 0.
  const QScreen* pantalla = QGuiApplication::primaryScreen();
  const QSize tamanio = pantalla ? pantalla->size() : QSize();
  const int ppp = pantalla ? qRound(pantalla->logicalDotsPerInch()) : 0;
  const QStringList lineas = {
      kRaya,
      QStringLiteral("La siguiente información muestra el estado general del sistema en el momento "
                     "de enviar este correo electrónico."),
      QStringLiteral("El equipo técnico la utilizará como ayuda para identificar el problema."),
      kRaya,
      QStringLiteral(
          "No olvide ingresar además una descripción concreta de la situación que generó "
          "el inconveniente."),
      kRaya,
      QStringLiteral("Sistema: ") + qvTituloCompleto(),
      QStringLiteral("Año: ") + qvAnioActual(),
      QStringLiteral("Resolución: %1x%2").arg(tamanio.width()).arg(tamanio.height()),
      QStringLiteral("PPP: ") + QString::number(ppp),
      QStringLiteral("Espacio: ") + qvEspacioLibreTexto(),
      QStringLiteral("Ruta: ") + qvCarpetaSistema(),
      kRaya,
      QStringLiteral("A continuación se transcriben las últimas entradas del comprobador interno "
                     "del sistema."),
      kRaya,
      qvUltimasLineasLog(25),
  };
  // CR LF separators keep the lines intact in mail bodies.
  return lineas.join(QStringLiteral("\r\n"));
}

bool qvEnviarCorreo(const QString& nombre, const QString& direccion, const QString& asunto,
                    const QString& adjunto, const QString& texto) {
  qvRegistrarLog(QStringLiteral("qvFunciones.qvEnviarCorreo: Se enviará un correo electrónico a ") +
                 direccion);
  // Options come first and the recipient last, as xdg-email expects; --utf8 marks the text
  // arguments as UTF-8.
  QStringList argumentos = {QStringLiteral("--utf8"), QStringLiteral("--subject"), asunto,
                            QStringLiteral("--body"), texto};
  // The attachment option is added only for a non-empty path.
  if (!adjunto.isEmpty()) argumentos << QStringLiteral("--attach") << adjunto;
  argumentos << direccion;
  // A launch failure is reported only by this exception, so the function never returns false.
  if (!qvEjecutarPrograma(QStringLiteral("xdg-email"), argumentos))
    throw EMapiError(QStringLiteral("No se pudo abrir el programa de correo electrónico para "
                                    "escribir a ") +
                     nombre + QStringLiteral(" [") + direccion + QLatin1Char(']'));
  return true;
}

}  // namespace qv
