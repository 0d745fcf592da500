/*
 * Shows a modal notice that a point cannot be edited, in three kinds: access denied, read-only
 * permission and locked by another user. Each kind is an Aviso giving the window title, the suffix
 * after the point's name and, through a pointer to a member, which of the window's three hidden
 * icons to reveal. mostrar fills a fresh TfrmPuntoBloqueo and runs it. When a setting is passed,
 * it also shows the "don't show again" box and stores its inverse back. The read-only and lock
 * notices go through mostrarSiCorresponde so that setting can suppress them.
 */
#include "shell/FfrmPuntoBloqueo.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "core/qvAplicacion.h"
#include "core/qvConfiguracion.h"
#include "shell/qvVentanas.h"

namespace {

struct Aviso {
  const char* titulo;
  const char* sufijo;
  // Pointer to member, so one notice description can select its icon on whichever window instance
  // mostrar builds.
  QLabel* TfrmPuntoBloqueo::*imagen;
};

const Aviso kDenegado{"Permisos - acción denegada", " - Acción denegada",
                      &TfrmPuntoBloqueo::imgDenegado};
const Aviso kSoloLectura{"Permisos - solo lectura", " - Solo lectura",
                         &TfrmPuntoBloqueo::imgSoloLectura};
const Aviso kBloqueado{"Punto bloqueado - solo lectura", " - Solo lectura",
                       &TfrmPuntoBloqueo::imgBloqueado};

// All three icon labels start hidden; mostrar shows exactly one of them.
QLabel* etiquetaImagen(const char* nombre, QWidget* padre) {
  auto* l = new QLabel(padre);
  l->setFixedSize(32, 32);
  l->setPixmap(qvImagen(QLatin1String(nombre)));
  l->hide();
  return l;
}

// Shows one notice modally; with a setting, its check box is shown and written back.
void mostrar(const Aviso& aviso, const QString& nombre, const QString& accion,
             const qv::Ajuste<bool>* ajuste) {
  QApplication::beep();
  TfrmPuntoBloqueo ventana;
  ventana.setWindowTitle(QString::fromUtf8(aviso.titulo));
  ventana.lblPunto->setText(nombre + QString::fromUtf8(aviso.sufijo));
  ventana.lblAccion->setText(accion);
  (ventana.*aviso.imagen)->show();
  auto& configuracion = qv::qvConfiguracion();
  if (ajuste) {
    ventana.chkMostrar->show();
    // The box means "don't show", so it is the inverse of the stored setting. A setting of true
    // leaves it unchecked, and checking it stores false.
    ventana.chkMostrar->setChecked(!configuracion.Leer(*ajuste));
  }
  qvCentrarEnPantalla(ventana);
  qv::qvEjecutarDialogo(ventana);
  // The setting is written back only after the modal window closes. Notices without a setting,
  // such as the denied notice, write nothing.
  if (ajuste) configuracion.Escribir(*ajuste, !ventana.chkMostrar->isChecked());
}

// The notices that a setting switches off, unless the caller shows them anyway.
void mostrarSiCorresponde(const Aviso& aviso, const QString& nombre, bool consultar,
                          const QString& accion, const qv::Ajuste<bool>& ajuste) {
  // With consultar false the notice shows regardless of the setting, but its check box still
  // appears and still writes the setting.
  if (consultar && !qv::qvConfiguracion().Leer(ajuste)) return;
  mostrar(aviso, nombre, accion, &ajuste);
}

}  // namespace

TfrmPuntoBloqueo::TfrmPuntoBloqueo()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  qvFondoBlanco(*this);

  imgDenegado = etiquetaImagen("denegado", this);
  imgSoloLectura = etiquetaImagen("sololectura", this);
  imgBloqueado = etiquetaImagen("bloqueado", this);
  lblPunto = new QLabel(this);
  QFont negrita = lblPunto->font();
  negrita.setBold(true);
  lblPunto->setFont(negrita);
  lblAccion = new QLabel(this);
  lblAccion->setWordWrap(true);
  auto* consulta = new QLabel(
      QStringLiteral("Ante cualquier duda consulte con el administrador del sistema."), this);
  consulta->setWordWrap(true);
  chkMostrar = new QCheckBox(QStringLiteral("&No volver a mostrar esta advertencia"), this);
  chkMostrar->hide();
  btnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  btnAceptar->setDefault(true);
  connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);

  auto* rejilla = new QGridLayout(this);
  auto* imagenes = new QHBoxLayout;
  for (QLabel* i : {imgDenegado, imgSoloLectura, imgBloqueado}) imagenes->addWidget(i);
  // The icons share column 0 across the three text rows, aligned to the top, while column 1
  // stretches with the window.
  rejilla->addLayout(imagenes, 0, 0, 3, 1, Qt::AlignTop);
  rejilla->addWidget(lblPunto, 0, 1);
  rejilla->addWidget(lblAccion, 1, 1);
  rejilla->addWidget(consulta, 2, 1);
  auto* abajo = new QHBoxLayout;
  abajo->addWidget(chkMostrar);
  abajo->addStretch(1);
  abajo->addWidget(btnAceptar);
  rejilla->addLayout(abajo, 3, 0, 1, 2);
  rejilla->setColumnStretch(1, 1);
  setMinimumSize(366, 112);
}

void TfrmPuntoBloqueo::MostrarDenegado(const QString& nombre, const QString& verbo) {
  // Passes no setting, so this notice can never be switched off and shows no check box.
  mostrar(kDenegado, nombre,
          QStringLiteral("Usted no posee permiso para %1 este punto.").arg(verbo), nullptr);
}

void TfrmPuntoBloqueo::MostrarSoloLectura(const QString& nombre, bool consultar,
                                          const QString& verbo) {
  mostrarSiCorresponde(
      kSoloLectura, nombre, consultar,
      QStringLiteral("Usted no tiene permiso para ") + verbo + QStringLiteral(" este punto."),
      qv::ajustes::MostrarBloqueoE);
}

// The lock notice names no action.
void TfrmPuntoBloqueo::MostrarBloqueado(const QString& nombre, bool consultar, const QString&) {
  // The verbo argument is ignored; the text is always the same lock message.
  mostrarSiCorresponde(kBloqueado, nombre, consultar,
                       QStringLiteral("El punto está siendo modificado por otro usuario."),
                       qv::ajustes::MostrarBloqueoB);
}
