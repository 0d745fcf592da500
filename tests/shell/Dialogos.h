// Dialogos.h — what the shell's tests share: the recorder of message boxes and work folder of the
// core's tests, and a runner that answers a modal dialog with a given action.
#pragma once
#include <QDialog>
#include <functional>

#include "core/qvAplicacion.h"
#include "tests/core/Prueba.h"

namespace prueba {

// While it lives, every modal dialog is shown (offscreen), handed to the action, and its result
// returned as the dialog's; a dialog still open after the action counts as cancelled.
class Dialogos {
 public:
  using Accion = std::function<void(QDialog& dialogo)>;
  explicit Dialogos(Accion accion)
      : accion_(std::move(accion)), anterior_(qv::qvFijarEjecutorDialogos([this](QDialog& d) {
          ++ejecutados;
          d.show();
          accion_(d);
          const int resultado = d.isVisible() ? int(QDialog::Rejected) : d.result();
          d.hide();
          return resultado;
        })) {}
  ~Dialogos() { qv::qvFijarEjecutorDialogos(anterior_); }
  Dialogos(const Dialogos&) = delete;
  Dialogos& operator=(const Dialogos&) = delete;

  int ejecutados = 0;

 private:
  Accion accion_;
  qv::EjecutorDialogos anterior_;
};

}  // namespace prueba
