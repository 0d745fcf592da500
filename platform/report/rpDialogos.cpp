/*
 * Supplies the report engine's default dialogs. frxDialogos returns one shared set whose entries
 * choose a printer, name a PDF file, set up the page, show notices and failures, and run the
 * preview modally. The page dialog offers three paper sizes, an orientation and four margins, and
 * it writes back only on OK. frxImpresora keeps one high-resolution printer for the run, and
 * frxPartirDeImpresora copies its output target, copy count, colour mode and duplex onto another
 * printer.
 */
#include "platform/report/rpDialogos.h"
#include "platform/report/rpVistaPrevia.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QHBoxLayout>

namespace rp {

namespace {

struct Papel {
  const char* nombre;
  double ancho, alto;
};

// Width and height in millimetres, matching the margins' unit.
const Papel kPapeles[] = {{"A4", 210, 297}, {"Carta", 215.9, 279.4}, {"Oficio", 215.9, 355.6}};

QDoubleSpinBox* Margen(double valor, QWidget* padre) {
  auto* campo = new QDoubleSpinBox(padre);
  // Margins range from 0 to 100 mm with one decimal.
  campo->setRange(0, 100);
  campo->setDecimals(1);
  campo->setSuffix(QStringLiteral(" mm"));
  campo->setValue(valor);
  return campo;
}

bool DialogoPagina(TfrxAjustePagina& ajuste, QWidget* padre) {
  QDialog dialogo(padre);
  dialogo.setWindowTitle(QStringLiteral("Configurar página"));
  auto* formulario = new QFormLayout(&dialogo);
  auto* papel = new QComboBox(&dialogo);
  for (const Papel& p : kPapeles) papel->addItem(QString::fromUtf8(p.nombre));
  // Preselects the paper whose size matches the current one. When none matches, the list stays on
  // A4, and OK then writes A4's size.
  for (int i = 0; i < std::ssize(kPapeles); ++i)
    if (qFuzzyCompare(kPapeles[i].ancho, ajuste.PaperWidth) &&
        qFuzzyCompare(kPapeles[i].alto, ajuste.PaperHeight))
      papel->setCurrentIndex(i);
  formulario->addRow(QStringLiteral("Papel:"), papel);
  auto* vertical = new QRadioButton(QStringLiteral("Vertical"), &dialogo);
  auto* apaisada = new QRadioButton(QStringLiteral("Horizontal"), &dialogo);
  (ajuste.Apaisada ? apaisada : vertical)->setChecked(true);
  auto* orientacion = new QHBoxLayout;
  orientacion->addWidget(vertical);
  orientacion->addWidget(apaisada);
  formulario->addRow(QStringLiteral("Orientación:"), orientacion);
  auto* izquierdo = Margen(ajuste.LeftMargin, &dialogo);
  auto* derecho = Margen(ajuste.RightMargin, &dialogo);
  auto* superior = Margen(ajuste.TopMargin, &dialogo);
  auto* inferior = Margen(ajuste.BottomMargin, &dialogo);
  formulario->addRow(QStringLiteral("Margen izquierdo:"), izquierdo);
  formulario->addRow(QStringLiteral("Margen derecho:"), derecho);
  formulario->addRow(QStringLiteral("Margen superior:"), superior);
  formulario->addRow(QStringLiteral("Margen inferior:"), inferior);
  auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
  QObject::connect(botones, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
  QObject::connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
  formulario->addRow(botones);
  if (dialogo.exec() != QDialog::Accepted) return false;
  // The list always holds the table's entries, so the index is valid.
  const Papel& elegido = kPapeles[papel->currentIndex()];
  ajuste.PaperWidth = elegido.ancho;
  ajuste.PaperHeight = elegido.alto;
  ajuste.Apaisada = apaisada->isChecked();
  ajuste.LeftMargin = izquierdo->value();
  ajuste.RightMargin = derecho->value();
  ajuste.TopMargin = superior->value();
  ajuste.BottomMargin = inferior->value();
  return true;
}

TfrxDialogos Reales() {
  TfrxDialogos d;
  d.ElegirImpresora = [](QPrinter& impresora, QWidget* padre) {
    QPrintDialog dialogo(&impresora, padre);
    // QPrinter::toPage is 0 when no range is set, hence the floor of 1.
    dialogo.setMinMax(1, std::max(1, impresora.toPage()));  // the preview sets 1 to the last page
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange);
    return dialogo.exec() == QDialog::Accepted;
  };
  d.ElegirArchivoPdf = [](QWidget* padre, const QString& sugerido) {
    return QFileDialog::getSaveFileName(padre, QStringLiteral("Exportar a PDF"), sugerido,
                                        QStringLiteral("Archivos PDF (*.pdf)"));
  };
  d.ConfigurarPagina = DialogoPagina;
  d.Avisar = [](QWidget* padre, const QString& texto) {
    QMessageBox::information(padre, QStringLiteral("Vista previa"), texto);
  };
  d.Fallo = [](QWidget* padre, std::exception_ptr error) {
    try {
      // Rethrown only to read its message. The message goes through frxDialogos().Avisar, so a
      // replaced Avisar shows failures too. An error not derived from std::exception is not caught
      // here.
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      frxDialogos().Avisar(padre, QString::fromUtf8(e.what()));
    }
  };
  d.MostrarVistaPrevia = [](TfrxPreviewForm& vista) { vista.exec(); };
  return d;
}

}  // namespace

TfrxDialogos& frxDialogos() {
  // Built once, on the first call. Callers may replace entries through the returned reference, and
  // every later call sees the change.
  static TfrxDialogos dialogos = Reales();
  return dialogos;
}

QPrinter& frxImpresora() {
  // Made on first use, after the application object, and kept for the whole run.
  static QPrinter* const impresora = new QPrinter(QPrinter::HighResolution);
  return *impresora;
}

void frxPartirDeImpresora(QPrinter& impresora) {
  const QPrinter& elegida = frxImpresora();
  // A PDF target carries over its format and file name, and any other target carries over the
  // printer's name. Copies, colour and duplex are copied in both cases.
  if (elegida.outputFormat() == QPrinter::PdfFormat) {
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(elegida.outputFileName());
  } else {
    impresora.setPrinterName(elegida.printerName());
  }
  impresora.setCopyCount(elegida.copyCount());
  impresora.setColorMode(elegida.colorMode());
  impresora.setDuplex(elegida.duplex());
}

}  // namespace rp
