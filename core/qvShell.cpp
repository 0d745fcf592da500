/*
 * Routes document opening and program launching through one process-wide Escritorio; a member that
 * is set replaces the Qt desktop call, and an empty member falls back to QDesktopServices or
 * QProcess.
 */
#include "core/qvShell.h"

#include <QDesktopServices>
#include <QProcess>

namespace qv {

namespace {

Escritorio& escritorio() {
  static Escritorio e;
  return e;
}

}  // namespace

Escritorio qvFijarEscritorio(Escritorio nuevo) {
  return std::exchange(escritorio(), std::move(nuevo));
}

bool qvAbrirDocumento(const QUrl& direccion) {
  const auto& abrir = escritorio().abrir;
  return abrir ? abrir(direccion) : QDesktopServices::openUrl(direccion);
}

bool qvEjecutarPrograma(const QString& programa, const QStringList& argumentos) {
  const auto& ejecutar = escritorio().ejecutar;
  return ejecutar ? ejecutar(programa, argumentos) : QProcess::startDetached(programa, argumentos);
}

}  // namespace qv
