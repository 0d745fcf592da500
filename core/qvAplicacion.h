// qvAplicacion.h — the application object and the program's handler of unhandled exceptions, the
// guard that hands them to it, and the seam through which every modal dialog runs.
#pragma once
#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

class QDialog;

namespace qv {

using ManejadorExcepciones = std::function<void(std::exception_ptr error)>;

// Installs the handler of unhandled exceptions and returns the previous one; an empty function
// restores the default box (silent aborts ignored, any other error shown with its message).
ManejadorExcepciones qvFijarManejadorExcepciones(ManejadorExcepciones manejador);
// Hands an exception to the installed handler; nothing leaves it.
void qvManejarExcepcion(std::exception_ptr error) noexcept;

// Runs an action of a slot or event handler; an exception goes to the handler. True when the
// action ran through.
template <class Accion>
bool qvProteger(Accion&& accion) {
  try {
    accion();
    return true;
  } catch (...) {
    qvManejarExcepcion(std::current_exception());
    return false;
  }
}

// A widget's help-context number; 0 for none. A help request carries the number of the focused
// widget, or of its nearest ancestor that has one (qvContextoAyuda).
void qvFijarContextoAyuda(QWidget& widget, int contexto);
int qvContextoAyuda(const QWidget* widget);

// The class name of an exception without namespaces ("EnxDatabaseError"); "Exception" for one
// that is not a class of the standard library's hierarchy.
QString qvNombreClase(std::exception_ptr error);
// The exception's own message (what()), as text.
QString qvMensajeExcepcion(std::exception_ptr error);
// The exception object's address as 8 hexadecimal digits: it stands for the raise address.
QString qvDireccionExcepcion(std::exception_ptr error);

// The application's title, the caption of the default error box: the system's title until the
// main window makes its caption the title. Never added to the windows' captions.
QString qvTituloAplicacion();
void qvFijarTituloAplicacion(const QString& titulo);

// The application object: an exception that leaves an event handler reaches the handler above.
class TqvAplicacion : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receptor, QEvent* evento) override;
};

// Runs a dialog modally and returns its result. Tests replace the runner to answer dialogs.
using EjecutorDialogos = std::function<int(QDialog& dialogo)>;
EjecutorDialogos qvFijarEjecutorDialogos(EjecutorDialogos ejecutor);
int qvEjecutarDialogo(QDialog& dialogo);

// While a window that stays on top of the others shows (the splash), the modal dialogs and
// message boxes run from then on stay on top too, so that none opens under it.
void qvFijarDialogosArriba(bool arriba);
// What every modal dialog and message box goes through before it shows (above).
void qvPrepararDialogo(QDialog& dialogo);

}  // namespace qv
