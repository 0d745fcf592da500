/*
 * Builds and shows the welcome dialog of the first start: a fixed-size window with a banner
 * picture, a bold title, a wrapped welcome text and two buttons. Ejecutar creates the dialog on
 * its own stack, centres it on the screen and runs it modally. The help button calls the
 * AbrirAyuda hook under the program's handler; the continue button accepts the dialog, which ends
 * Ejecutar.
 */
#include "shell/FfrmPrimerUso.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/qvAplicacion.h"
#include "shell/qvVentanas.h"

TfrmPrimerUso::TfrmPrimerUso()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(QStringLiteral("Bienvenido"));
  qvFondoBlanco(*this);

  auto* imagen = new QLabel(this);
  imagen->setPixmap(qvImagen(QStringLiteral("primeruso")));
  // The banner is stretched across the dialog's width and kept at a fixed height of 100 pixels.
  imagen->setScaledContents(true);
  imagen->setFixedHeight(100);
  auto* titulo = new QLabel(QStringLiteral("Bienvenido al sistema MIRTEL - Formalia."), this);
  QFont negrita(QStringLiteral("Verdana"), 8);
  negrita.setBold(true);
  titulo->setFont(negrita);
  auto* texto = new QLabel(
      QStringLiteral(
          "Bienvenido a MIRTEL - Formalia, el sistema de carga de información para la "
          "confección de presentaciones para solicitudes de acreditación.\n\n\n"
          "Le recomendamos que inicie el manual de ayuda del sistema antes de comenzar la carga "
          "de la información.\n\n\n"
          "Ante cualquier duda, contáctese con el Soporte Técnico de la MIRTEL. El manual de "
          "ayuda incluye toda la información de contacto telefónico y por correo electrónico."),
      this);
  texto->setFont(QFont(QStringLiteral("Verdana"), 8));
  texto->setWordWrap(true);
  texto->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  btnAyuda = new QPushButton(QStringLiteral("&Iniciar el manual de ayuda del sistema"), this);
  btnAyuda->setFont(negrita);
  // Without auto-default, focusing the help button does not make it the default one, so Enter
  // still presses Continuar.
  btnAyuda->setAutoDefault(false);
  btnContinuar = new QPushButton(QStringLiteral("&Continuar"), this);
  btnContinuar->setDefault(true);
  connect(btnAyuda, &QPushButton::clicked, this, [] {
    // The hook runs inside the program's handler, so an error while opening the manual is handled
    // there and the dialog stays open.
    qv::qvProteger([] {
      if (AbrirAyuda) AbrirAyuda();
    });
  });
  connect(btnContinuar, &QPushButton::clicked, this, &QDialog::accept);

  auto* cuerpo = new QVBoxLayout;
  cuerpo->setContentsMargins(16, 12, 16, 12);
  cuerpo->addWidget(titulo);
  cuerpo->addWidget(texto, 1);
  cuerpo->addWidget(btnAyuda);
  cuerpo->addWidget(btnContinuar, 0, Qt::AlignRight);
  auto* todo = new QVBoxLayout(this);
  todo->setContentsMargins(0, 0, 0, 0);
  todo->addWidget(imagen);
  todo->addLayout(cuerpo, 1);
  setFixedSize(480, 399);
}

void TfrmPrimerUso::Ejecutar() {
  // The dialog lives only for this call; the result of the modal run is not used.
  TfrmPrimerUso ventana;
  qvCentrarEnPantalla(ventana);
  qv::qvEjecutarDialogo(ventana);
}
