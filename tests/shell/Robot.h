// Robot.h — works the program's own start-up as a person would: types the credentials into the
// login dialog and signs in, answers the other dialogs, and reports the first expose of the login
// dialog and of the main window. The start-up child processes, the display check and the start-up
// benchmark use it.
#pragma once
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "shell/FfrmIniciarSesion.h"
#include "shell/FfrmPrincipal.h"
#include "shell/wdHistorial.h"

namespace prueba {

class Robot : public QObject {
 public:
  struct Credenciales {
    QString usuario, clave, destino;
    int puerto = 16000;
  };

  // Without credentials the login dialog is left open.
  explicit Robot(std::optional<Credenciales> credenciales)
      : credenciales_(std::move(credenciales)) {
    qApp->installEventFilter(this);
    connect(&reloj_, &QTimer::timeout, this, [this] { Mirar(); });
    reloj_.start(20);
  }

  // "LOGIN" and "PRINCIPAL", once each, at the first expose of those windows; "SESION" as the
  // robot presses the login's OK.
  std::function<void(const QString& evento)> AlEvento;
  // Any other modal dialog; without it the dialog is cancelled.
  std::function<void(QDialog& dialogo)> OtroDialogo;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() != QEvent::Expose) return false;
    auto* ventana = qobject_cast<QWindow*>(objeto);
    if (!ventana || !ventana->isExposed()) return false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->windowHandle() != ventana) continue;
      if (dynamic_cast<TfrmIniciarSesion*>(w)) Avisar(QStringLiteral("LOGIN"));
      if (dynamic_cast<TfrmPrincipal*>(w)) Avisar(QStringLiteral("PRINCIPAL"));
    }
    return false;
  }

 private:
  void Avisar(const QString& evento) {
    if (avisados_.contains(evento)) return;
    avisados_ << evento;
    if (AlEvento) AlEvento(evento);
  }

  void Mirar() {
    auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialogo || dialogo == atendido_) return;
    atendido_ = dialogo;
    if (auto* login = dynamic_cast<TfrmIniciarSesion*>(dialogo)) {
      if (!credenciales_) return;
      login->edtUsuario->setText(credenciales_->usuario);
      login->edtPassword->setText(credenciales_->clave);
      login->cmbUbicacionVeld->setCurrentText(credenciales_->destino);
      login->edtPuerto->setValue(credenciales_->puerto);
      Avisar(QStringLiteral("SESION"));
      login->btnAceptar->click();
    } else if (OtroDialogo) {
      OtroDialogo(*dialogo);
    } else {
      dialogo->reject();
    }
  }

  std::optional<Credenciales> credenciales_;
  QTimer reloj_;
  QPointer<QDialog> atendido_;
  QStringList avisados_;
};

}  // namespace prueba
