// FfrmPuntoBloqueo.h — the notices of a point that cannot be edited: access denied, read-only
// permission and a point locked by another user; the last two can be switched off.
#pragma once
#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

class TfrmPuntoBloqueo : public QDialog {
 public:
  // Always shown.
  static void MostrarDenegado(const QString& nombre, const QString& verbo);
  // With consultar true, nothing shows while Formulario\MostrarBloqueoE is false; the notice's
  // check box writes that setting back.
  static void MostrarSoloLectura(const QString& nombre, bool consultar, const QString& verbo);
  // The same with Formulario\MostrarBloqueoB.
  static void MostrarBloqueado(const QString& nombre, bool consultar, const QString& verbo);

  TfrmPuntoBloqueo();

  QLabel* lblPunto;
  QLabel* lblAccion;
  QCheckBox* chkMostrar;
  QPushButton* btnAceptar;
  QLabel* imgDenegado;
  QLabel* imgSoloLectura;
  QLabel* imgBloqueado;
};
