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
class QFileDialog;
class QMainWindow;
class QMessageBox;
class QWizard;
class TDBGrid;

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
  void Finalizar(QWizard& asistente);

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

  // Pictures of the walk. When the conductor is made with FORMALIA_CAPTURAS naming a folder, every
  // Paso ends, failed or not, by saving the screen there as "<nn>-<name>.png": nn counts the
  // pictures from 01; the name is the step's without its leading number, lower case, unaccented,
  // words joined by "-". So does every dialog the walk answers as it comes (named by the step and
  // the dialog's title) and every page of a wizard the walk leaves by Next or Finish (the title
  // and the page's number). On an X11 display the screen is grabbed as the window manager shows
  // it; elsewhere it is drawn from the program's windows as they are stacked. A picture not
  // saved, or blank (one colour), fails the step. The variable is taken out of the environment,
  // so the programs a walk starts never write there.
  static QString TomarCarpetaCapturas();
  void Capturar(const QString& paso);
  void CapturarVentana(QWidget& ventana, const QString& que);
  void Guardar(const QString& nombre);
  QString capturas_ = TomarCarpetaCapturas();
  int capturadas_ = 0;
  bool sinPantalla_ = false;
  QString paso_;

 public:
  // The running step ends the program's windows on purpose (leaving it): no picture of it is
  // taken, since an empty screen is then what it must leave.
  void SinPantalla() { sinPantalla_ = true; }

 private:
  // ---- Files, grids and sheets (the copy and deletion steps of the walk).
 public:
  // Answers one file dialog: the path to choose, or an empty text to cancel it.
  using ResponderArchivo = std::function<QString(QFileDialog& dialogo)>;
  // Runs the action with the program's dialog seam answering the file dialogs it opens, each
  // through `archivo`; returns the file names the dialogs proposed, in order. Meanwhile a
  // dialog that `solo` recognises (one that closes by itself, as a transfer's progress window)
  // runs its own loop and the watcher looks past it; any other dialog runs as before, watched.
  QStringList ConArchivos(const std::function<void()>& accion, const ResponderArchivo& archivo,
                          const Reconocer& solo = {});
  // A click on the first row of the grid that shows the text in one of its cells.
  static void ElegirFila(TDBGrid& grilla, const QString& texto);
  // Opens the sheet of the side bar's button of that caption, through its group's header first.
  static void AbrirHoja(QWidget& ventana, const QString& titulo);
  // Lets the event loop wait idle once, as it does between a user's actions, so that the work
  // done when the loop is about to wait (the main window's action update) runs.
  static void Reposar();

  // The sheets of a presentation window: controls found by the item they show.
 public:
  // The shown controls of the type whose item is bound to the table and field (any field when
  // campo is empty), in the point or sub-point of that title (any point when punto is empty); the
  // cells of grids of components count by their own item. Fails naming what the sheet shows of
  // the table when there is not exactly one.
  static QWidget& PorTabla(QWidget& ventana, const QString& tabla, const QString& campo,
                           const QString& punto, const QMetaObject& tipo);
  template <class T>
  static T& EnTabla(QWidget& ventana, const QString& tabla, const QString& campo,
                    const QString& punto = {}) {
    return static_cast<T&>(PorTabla(ventana, tabla, campo, punto, T::staticMetaObject));
  }
  // The container of an item's control: the panel that holds it and the item's other controls
  // (an item grid's buttons).
  static QWidget& Contenedor(QWidget& control);
  // Clicks the check box or radio button of that caption where it takes a click (its box and
  // its text), as a user does.
  static void Marcar(QWidget& ventana, const QString& opcion);
  // Brings the control's window to the front and scrolls the areas that hold it until it shows,
  // as the user does before clicking it.
  static void Mostrar(QWidget& control);
  // Brings the control's window to the front, as the user's first click on it does.
  static void Activar(QWidget& control);
  // Leaves the control with the Tab key, as a user moves on: what was typed reaches its field.
  static void Dejar(QWidget& control);
  // Types the text into the control and leaves it; a cell of a grid of components is clicked
  // first, and its inner edit takes the text.
  static void Llenar(QWidget& control, const QString& texto);
};

}  // namespace prueba
