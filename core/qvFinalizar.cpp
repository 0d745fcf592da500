#include "core/qvFinalizar.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "core/qvLog.h"

namespace qv {

namespace {

bool solicitada = false;
QPointer<QWidget> ventanaBucle;

// Ends the open dialogs, the innermost first, without the checks their own done() may add (a
// dialog asking whether to end would ask again).
void terminarDialogos() {
  QList<QDialog*> dialogos;
  for (QWidget* ventana : QApplication::topLevelWidgets())
    if (auto* dialogo = qobject_cast<QDialog*>(ventana); dialogo && dialogo->isVisible())
      dialogos.append(dialogo);
  if (QWidget* modal = QApplication::activeModalWidget())
    if (auto* dialogo = qobject_cast<QDialog*>(modal); dialogo && dialogos.removeOne(dialogo))
      dialogos.prepend(dialogo);
  for (const QPointer<QDialog> dialogo : dialogos)
    if (dialogo && dialogo->isVisible()) dialogo->QDialog::done(QDialog::Rejected);
}

}  // namespace

void qvFinalizarAplicacion() {
  qvRegistrarLog(QStringLiteral("qvFinalizarAplicacion: Se ha solicitado finalizar la aplicación"));
  solicitada = true;
  terminarDialogos();
  if (!ventanaBucle) return;
  ventanaBucle->close();
  QCoreApplication::exit(0);
}

bool qvFinalizacionSolicitada() {
  return solicitada;
}

void qvIniciarFinalizacion() {
  solicitada = false;
  ventanaBucle = nullptr;
}

void qvFijarVentanaBucle(QWidget* principal) {
  ventanaBucle = principal;
}

}  // namespace qv
