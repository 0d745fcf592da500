// FfrmTipDelDia.h — the tip of the day.
#pragma once
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;

class TfrmTipDelDia : public QDialog {
 public:
  // Shows the tips up to the highest index modally; returns whether the tips are still to be
  // shown at start-up (the value stored as General\TipDelDia).
  static bool Ejecutar(const QStringList& consejos, int mayor);

  // The program's nine tips, in their order.
  static QStringList Consejos();

  // Opens on the tip of the given index.
  TfrmTipDelDia(const QStringList& consejos, int mayor, int inicial);

  int Indice() const { return indice_; }

  QLabel* lblConsejo;
  QCheckBox* chkMostrar;
  QPushButton* btnAnterior;
  QPushButton* btnSiguiente;
  QPushButton* btnCerrar;

 private:
  void Mostrar(int indice);

  QStringList consejos_;
  int mayor_;
  int indice_ = 0;
};
