/*
 * Builds the general-error dialog on the shared error base: one explanatory text, an "&Aceptar"
 * button on the bottom row, and the support button bound to the support-command hook. Mostrar
 * creates the dialog on the stack and runs it modally.
 */
#include "shell/FfrmErrorGeneral.h"

#include <QLabel>
#include <QPushButton>

TfrmErrorGeneral::TfrmErrorGeneral() : TfrmErrorBase({439, 129}, 176) {
  setWindowTitle(QStringLiteral("Error general"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  lbl1 = new QLabel(
      QStringLiteral("Se ha producido un problema en la operación actual. Se recomienda reiniciar "
                     "la aplicación y volver a intentar la operación.\n\n"
                     "Si el problema persiste, contáctese con el administrador o con el Soporte "
                     "Técnico para obtener asistencia."),
      this);

  // The bottom row sits at top 96 unless the wrapped text needs more room, and "&Aceptar" is
  // placed on whatever row this returns.
  const int fila = UbicarTextos({lbl1}, 96);
  btnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  btnAceptar->setGeometry(342, fila, 85, 25);
  btnAceptar->setDefault(true);
  connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
  ConectarSoporte(TGanchosSoporte::SoporteTecnico);
}

bool TfrmErrorGeneral::Mostrar(const QString& mensaje, const QString& tipo) {
  TfrmErrorGeneral dialogo;
  // Ejecutar takes the kind first, so the two arguments swap places here.
  return dialogo.Ejecutar(tipo, mensaje);
}
