/*
 * Builds and shows the about box: a fixed 460×340 dialog with a stretched banner image across its
 * top, the application icon, the title, version and information text, the signed-in user and
 * computer, and buttons to mail support, show the change history or close. Mostrar builds the
 * dialog on the stack, centres it and runs it modally. The support and history actions run through
 * qvProteger, so an exception they raise is handled there and does not escape the button's slot.
 */
#include "shell/FfrmAcercaDe.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/qvAplicacion.h"
#include "core/qvCorreo.h"
#include "core/qvFunciones.h"
#include "shell/FfrmNovedades.h"
#include "shell/qvVentanas.h"

namespace {

// Used with left(), which returns the whole string when it is shorter, so short names pass
// unchanged.
constexpr int kMaximoNombre = 255;

// Changes only this label's copy of its font, so other widgets keep their own; the label is owned
// by padre.
QLabel* negrita(const QString& texto, int puntos, QWidget* padre) {
  auto* l = new QLabel(texto, padre);
  QFont f = l->font();
  f.setBold(true);
  f.setPointSize(puntos);
  l->setFont(f);
  return l;
}

}  // namespace

TfrmAcercaDe::TfrmAcercaDe(const QString& titulo, const QString& version, const QPixmap& imagen,
                           const QString& informacion)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle(QStringLiteral("Acerca de ") + titulo);
  setFixedSize(460, 340);

  imgFondo = new QLabel(this);
  // The banner is placed by absolute geometry outside the layouts: full width, top 120 pixels.
  imgFondo->setGeometry(0, 0, 460, 120);
  imgFondo->setScaledContents(true);
  // With a null image the banner stays blank instead of being given an empty pixmap.
  if (!imagen.isNull()) imgFondo->setPixmap(imagen);

  imgIcono = new QLabel(this);
  imgIcono->setFixedSize(32, 32);
  imgIcono->setPixmap(QApplication::windowIcon().pixmap(32, 32));
  lblNombre = negrita(titulo, 12, this);
  lblVersion = new QLabel(version, this);
  lblInformacion = new QLabel(informacion, this);
  lblInformacion->setWordWrap(true);
  lblUsuario = new QLabel(UsuarioAutorizado(), this);
  auto* autoria = new QLabel(
      QStringLiteral("Desarrollado por Brantek para la MIRTEL. Ante cualquier duda o problema, "
                     "contáctese con el Soporte Técnico del sistema."),
      this);
  autoria->setWordWrap(true);
  auto* producto = new QLabel(QStringLiteral("Formalia para Linux"), this);

  auto* datos = new QGridLayout;
  datos->addWidget(imgIcono, 0, 0, 2, 1, Qt::AlignTop);
  datos->addWidget(lblNombre, 0, 1);
  datos->addWidget(lblVersion, 1, 1);
  datos->addWidget(lblInformacion, 2, 1);
  datos->addWidget(new QLabel(QStringLiteral("Usuario autorizado:"), this), 3, 1);
  datos->addWidget(lblUsuario, 4, 1);
  datos->addWidget(autoria, 5, 1);
  datos->addWidget(producto, 6, 1);
  datos->setColumnStretch(1, 1);

  btnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
  btnAceptar->setDefault(true);
  btnSoporte = new QPushButton(QStringLiteral("&Contactar al Soporte Técnico"), this);
  btnHistorial = new QPushButton(QStringLiteral("Historial de cambios"), this);
  // Only Aceptar answers the Enter key; these two never become default when they take focus.
  for (QPushButton* b : {btnSoporte, btnHistorial}) b->setAutoDefault(false);
  connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnSoporte, &QPushButton::clicked, this,
          [this] { qv::qvProteger([this] { ContactarSoporte(); }); });
  connect(btnHistorial, &QPushButton::clicked, this,
          [] { qv::qvProteger([] { TfrmNovedades::Ejecutar(); }); });
  auto* botones = new QHBoxLayout;
  botones->addWidget(btnSoporte);
  botones->addWidget(btnHistorial);
  botones->addStretch(1);
  botones->addWidget(btnAceptar);

  auto* todo = new QVBoxLayout(this);
  // The 128-pixel top margin keeps the laid-out rows below the 120-pixel banner, with an 8-pixel
  // gap.
  todo->setContentsMargins(12, 128, 12, 12);
  todo->addLayout(datos, 1);
  todo->addLayout(botones);
}

QString TfrmAcercaDe::UsuarioAutorizado() {
  QString usuario = qEnvironmentVariable("USER");
  // USER is tried first, then LOGNAME; if both are empty the result begins with " (" followed by
  // the computer name.
  if (usuario.isEmpty()) usuario = qEnvironmentVariable("LOGNAME");
  return usuario.left(kMaximoNombre) + QStringLiteral(" (") +
         qv::qvNombreEquipo().left(kMaximoNombre) + QLatin1Char(')');
}

// The support mail with the system report after three blank lines.
void TfrmAcercaDe::ContactarSoporte() {
  qv::qvEnviarCorreo(qv::qvNombreSoporte(), qv::qvCorreoSoporte(), qv::qvAsuntoSoporte(), {},
                     QStringLiteral("\r\n\r\n\r\n") + qv::qvInformeSistema());
}

void TfrmAcercaDe::Mostrar(const QString& titulo, const QString& version, const QPixmap& imagen,
                           const QString& informacion) {
  // The dialog lives on the stack for its modal run and is destroyed when Mostrar returns.
  TfrmAcercaDe ventana(titulo, version, imagen, informacion);
  qvCentrarEnPantalla(ventana);
  qv::qvEjecutarDialogo(ventana);
}
