// Conductor.h — works the program's windows as a user does, for the end-to-end tests: finds
// controls by their caption or by the field they are bound to, clicks, types and picks with
// QTest, and answers the modal dialogs and message boxes that an action opens, each inside the
// dialog's own loop, by their controls and buttons. Whatever goes wrong (a control not found or
// disabled, a dialog that never came or one nobody expected, a condition not reached in time)
// is thrown as a FallaConductor naming it; Paso turns it into the test's failure.
#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QAbstractButton;
class QComboBox;
class QMainWindow;
class QMessageBox;
class QWizard;

namespace prueba {

class FallaConductor : public std::runtime_error {
 public:
  explicit FallaConductor(const QString& que) : std::runtime_error(que.toStdString()) {}
};

class Conductor {
 public:
  // limite: how long any wait may take, in milliseconds; generous, for loaded machines.
  explicit Conductor(int limite = 180000);
  ~Conductor();
  Conductor(const Conductor&) = delete;
  Conductor& operator=(const Conductor&) = delete;

  using Reconocer = std::function<bool(QDialog&)>;
  using Atender = std::function<void(QDialog&)>;

  // Runs a named step of the walk: a FallaConductor or any other exception becomes a failure of
  // the test naming the step, and false is returned, as it is after any failure of the step.
  bool Paso(const QString& nombre, const std::function<void()>& pasos);

  // Waits, serving events, until the condition holds; else fails naming what was awaited.
  void Esperar(const std::function<bool()>& condicion, const QString& que);

  // The next modal dialog that the reconocer accepts is handed to atender inside its own loop;
  // atender must close it (one still open afterwards is closed, and the expectation fails).
  // A modal dialog that no pending expectation accepts fails the walk, named by its title and
  // text, and is closed. Esperado tells whether the dialog has been served.
  class Esperado {
   public:
    bool Atendido() const;

   private:
    friend class Conductor;
    explicit Esperado(std::shared_ptr<bool> atendido) : atendido_(std::move(atendido)) {}
    std::shared_ptr<bool> atendido_;
  };
  Esperado AlAparecer(const QString& que, Reconocer reconocer, Atender atender);
  // Runs the action (it may block in the dialog's loop) and fails when the dialog did not come.
  void ConDialogo(const std::function<void()>& accion, const QString& que, Reconocer reconocer,
                  Atender atender);
  template <class T>
  void ConDialogo(const std::function<void()>& accion, const QString& que,
                  std::function<void(T&)> atender) {
    ConDialogo(
        accion, que, [](QDialog& d) { return dynamic_cast<T*>(&d) != nullptr; },
        [atender = std::move(atender)](QDialog& d) { atender(dynamic_cast<T&>(d)); });
  }
  // Runs the action and answers the message box whose text holds `texto` with the button of
  // that caption.
  void Responder(const std::function<void()>& accion, const QString& texto, const QString& boton);

  // Controls of a window (only those shown). By caption: a label's buddy, or the nearest control
  // of the type to the right of the label or below it; a group box's first control of the type;
  // a button's or check box's own text. Captions are compared without "&", ":" and outer blanks.
  static QWidget& PorTitulo(QWidget& ventana, const QString& titulo, const QMetaObject& tipo);
  template <class T>
  static T& Control(QWidget& ventana, const QString& titulo) {
    return static_cast<T&>(PorTitulo(ventana, titulo, T::staticMetaObject));
  }
  // Whether the window shows a control of the type with that caption.
  template <class T>
  static bool Muestra(QWidget& ventana, const QString& titulo) {
    try {
      Control<T>(ventana, titulo);
      return true;
    } catch (const FallaConductor&) {
      return false;
    }
  }
  // The data-aware control bound to the field (ignoring case).
  static QWidget& PorCampo(QWidget& ventana, const QString& campo);
  template <class T>
  static T& Campo(QWidget& ventana, const QString& campo) {
    auto* control = qobject_cast<T*>(&PorCampo(ventana, campo));
    if (!control)
      throw FallaConductor(QStringLiteral("el control del campo %1 no es un %2")
                               .arg(campo, QString::fromLatin1(T::staticMetaObject.className())));
    return *control;
  }
  static QAbstractButton& Boton(QWidget& ventana, const QString& titulo);

  // A click of the mouse on an enabled, shown button (or any widget).
  static void Pulsar(QWidget& control);
  static void Pulsar(QWidget& ventana, const QString& boton);
  // Replaces the text of an edit, a memo, a spin box or an editable combo, key by key.
  static void Escribir(QWidget& control, const QString& texto);
  // Picks the item shown as `texto` in a combo box, with the keyboard as a user does.
  static void Elegir(QComboBox& combo, const QString& texto);
  // Runs the menu command by its path of captions ("Presentación", "Nueva", "Unidad Académica").
  static void Menu(QMainWindow& ventana, const QStringList& camino);
  // The wizard's Next / Finish button, with the page it was on required to change (Next).
  void Siguiente(QWizard& asistente);
  static void Finalizar(QWizard& asistente);

  // Caption text as it is compared.
  static QString Normalizar(QString texto);

  // A button on a page of a tool box (a side bar's groups), shown or not: its page is brought up
  // first, then it is clicked.
  static void PulsarEnPaginas(QWidget& ventana, const QString& boton);

 private:
  struct Expectativa;
  void Vigilar();
  void Sobrante(QDialog& dialogo);

  int limite_;
  std::vector<std::shared_ptr<Expectativa>> pendientes_;
  std::vector<QPointer<QDialog>> atendiendo_;
  std::unique_ptr<QObject> reloj_;
};

}  // namespace prueba
