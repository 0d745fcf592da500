// rpDialogos.h — the modal dialogs of the report layer behind one replaceable seam, so that tests
// answer them without a person.
#pragma once
#include <QString>
#include <exception>
#include <functional>

class QPrinter;
class QWidget;

namespace rp {

class TfrxPreviewForm;

// Paper, orientation and margins as the page set-up dialog edits them (millimetres).
struct TfrxAjustePagina {
  double PaperWidth = 210, PaperHeight = 297;  // upright
  bool Apaisada = false;
  double LeftMargin = 10, RightMargin = 10, TopMargin = 10, BottomMargin = 10;
};

struct TfrxDialogos {
  // The print dialog; true to print with the printer's settings.
  std::function<bool(QPrinter&, QWidget*)> ElegirImpresora;
  // The file to export to; empty when cancelled.
  std::function<QString(QWidget*, const QString& sugerido)> ElegirArchivoPdf;
  // The page set-up dialog; true when accepted.
  std::function<bool(TfrxAjustePagina&, QWidget*)> ConfigurarPagina;
  std::function<void(QWidget*, const QString&)> Avisar;
  // An error of a preview's action that is not the report layer's own (the program's file writer
  // refused a file); the default tells its message with Avisar.
  std::function<void(QWidget*, std::exception_ptr)> Fallo;
  // Shows the preview modally and returns when it is closed.
  std::function<void(TfrxPreviewForm&)> MostrarVistaPrevia;
};

// The dialogs in use; the defaults are the real dialogs. Tests replace members.
TfrxDialogos& frxDialogos();

// The run's printer: the printer set-up edits it, and every print starts from its choice.
QPrinter& frxImpresora();
// Gives a new print the run printer's choice: printer or file, copies, colour and duplex.
void frxPartirDeImpresora(QPrinter& impresora);

}  // namespace rp
