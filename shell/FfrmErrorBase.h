// FfrmErrorBase.h — what the two error dialogs share: the picture, the expandable panel with the
// error's kind and details, its twin "Más información" buttons and the support button.
#pragma once
#include <QDialog>
#include <functional>
#include <initializer_list>

class QLabel;
class QPushButton;
class QTextEdit;
class QWidget;

// Named hooks of the support buttons, filled in by the units that send the mail.
struct TGanchosSoporte {
  // The exception dialog's mail: the system report alone as body.
  static inline std::function<void()> EnviarInforme;
  // The main window's support command (the general-error dialog runs it).
  static inline std::function<void()> SoporteTecnico;
};

class TfrmErrorBase : public QDialog {
 public:
  QLabel* img3;
  QPushButton* btnMostrarAvanzadas;
  QPushButton* btnOcultarAvanzadas;
  QPushButton* btnSoporte;
  QWidget* pnlAvanzadas;
  QLabel* lblClase;
  QTextEdit* edtMensaje;

 protected:
  // A white dialog of a fixed client size, with the panel of the given height hidden below it.
  TfrmErrorBase(const QSize& cliente, int alturaPanel);
  // Stacks the texts right of the picture, each as high as its wrapped text, and places the
  // bottom row at the given top, or lower where the texts need it (the dialog grows as much).
  // Returns the row's top.
  int UbicarTextos(std::initializer_list<QLabel*> textos, int fila);
  // The support button runs the hook (when one is installed at the time of the click).
  void ConectarSoporte(const std::function<void()>& gancho);
  // Shows the kind text and the details, runs the dialog modally; true when closed with OK.
  bool Ejecutar(const QString& tipo, const QString& detalles);
  // Esc closes with OK: the default button is also the cancel button.
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  // Places the twin buttons and the support button at the left of the bottom row.
  void UbicarBotones(int arriba);
  // Shows the panel (the dialog grows and moves up by half its height) or hides it again.
  void MostrarAvanzadas();
  void OcultarAvanzadas();

  int alturaPanel_;
};
