/*
 * Builds the dialog for an exception the handler does not recognise. A bold headline and an
 * explanation sit beside the picture, with "&Continuar" (accept) and "&Finalizar" (reject) on the
 * bottom row. The support button is bound to the report-mail hook. Mostrar runs the dialog
 * modally, and the done override turns any rejection into a confirmed end of the application.
 */
#include "shell/FfrmExcepcion.h"

#include <QLabel>
#include <QPushButton>

#include "core/qvFinalizar.h"
#include "core/qvMensaje.h"

TfrmExcepcion::TfrmExcepcion() : TfrmErrorBase({464, 141}, 148) {
  setWindowTitle(QStringLiteral("Se ha encontrado un problema"));
  lbl1 = new QLabel(QStringLiteral("Se ha encontrado un problema no reconocido en la operación."),
                    this);
  QFont negrita = lbl1->font();
  negrita.setBold(true);
  lbl1->setFont(negrita);
  lbl2 = new QLabel(
      QStringLiteral("Ha ocurrido un error inesperado que el sistema no pudo reconocer.\n\n"
                     "Contáctese con el administrador o el Soporte Técnico haciendo clic en el "
                     "botón correspondiente para informar acerca del error y obtener asistencia."),
      this);

  // Both texts stack with the headline on top, and the row goes no higher than top 108.
  const int fila = UbicarTextos({lbl1, lbl2}, 108);
  btnBtnAceptar = new QPushButton(QStringLiteral("&Continuar"), this);
  btnBtnAceptar->setGeometry(276, fila, 85, 25);
  btnBtnAceptar->setDefault(true);
  RzBitBtn1 = new QPushButton(QStringLiteral("&Finalizar"), this);
  RzBitBtn1->setGeometry(368, fila, 85, 25);
  // Without auto-default, focusing "&Finalizar" does not hand it the Enter key, which stays with
  // "&Continuar".
  RzBitBtn1->setAutoDefault(false);

  connect(btnBtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
  connect(RzBitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  ConectarSoporte(TGanchosSoporte::EnviarInforme);
}

bool TfrmExcepcion::Mostrar(const QString& clase, const QString& detalles) {
  TfrmExcepcion dialogo;
  return dialogo.Ejecutar(clase, detalles);
}

void TfrmExcepcion::done(int resultado) {
  // A rejection comes from "&Finalizar" or the close box. Any answer but yes returns without
  // calling QDialog::done, so the dialog stays open.
  if (resultado == QDialog::Rejected) {
    if (qv::qvMensaje(QStringLiteral("Esta acción puede causar la pérdida de información no "
                                     "almacenada. ¿Está seguro que desea finalizar la aplicación?"),
                      qv::mtConfirmacion) != qv::IDYES)
      return;
    // Ending the application runs before the dialog records its result.
    qv::qvFinalizarAplicacion();
  }
  // An acceptance reaches here directly and closes with no question.
  QDialog::done(resultado);
}
