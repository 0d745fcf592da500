// FfrmImprimir.h — the print dialog of the open sheet: with the data or blank, the current
// record or every record, in a chosen font and size; "Generar" prints through the open builder.
#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class TwdVistaTitulo;

namespace plx {
class TplxEdificador;
}

class TfrmImprimir : public QDialog {
 public:
  // Built for the builder (none: no sheet, "-").
  explicit TfrmImprimir(plx::TplxEdificador* edificador, QWidget* padre = nullptr);

  // Runs the dialog over the open builder of the current module list; true when closed with
  // "Generar".
  static bool Ejecutar();
  static bool Ejecutar(plx::TplxEdificador* edificador);

  TwdVistaTitulo* wdVistaTitulo1;
  QLabel* lblReporte;
  QRadioButton* rbIncluirDatos;
  QRadioButton* rbFichaActual;
  QRadioButton* rbTodasFichas;
  QRadioButton* rbExcluirDatos;
  QComboBox* edtFuente;
  QSpinBox* edtTamanio;
  QPushButton* btnAceptar;
  QPushButton* btnCancelar;

 private:
  void Elegir();
  // Prints through the builder when there is one.
  void Generar();

  plx::TplxEdificador* edificador_;
  bool variasFichas_;
};

// Installs the builders' print step and the main topic module's report-status window.
void qvConectarImpresion();
