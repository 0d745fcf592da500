// FfrmLlenadoIncompleto.h — the report of the required information still missing: the lines of
// the check laid out by level, printed on request, with the choice to open the presentation.
#pragma once
#include <QDialog>
#include <QStringList>
#include <memory>

class QPushButton;
class QTextDocument;
class QTextEdit;
class TwdVistaTitulo;

// The report as a document. A line's first characters give its level: "!!!" a heading of a unit
// or programme, "!!" and "!" bulleted groups in blue, anything else one missing value indented.
std::unique_ptr<QTextDocument> qvDocumentoRequerido(const QStringList& lineas);

class TfrmLlenadoIncompleto : public QDialog {
 public:
  explicit TfrmLlenadoIncompleto(QWidget* padre = nullptr);

  // Shows the report of the lines modally; true when the user chose "Abrir presentación".
  static bool Mostrar(const QStringList& lineas);
  // Fills the text box from the lines, the caret at the start.
  void Cargar(const QStringList& lineas);

  TwdVistaTitulo* wdVistaTitulo1;
  QTextEdit* redtRequerido;
  QPushButton* btn1;
  QPushButton* btnPresentacion;
  QPushButton* btnAceptar;

 private:
  // "Imprimir...": the printer's dialog, then the text box under the document's title.
  void btn1Click();
};
