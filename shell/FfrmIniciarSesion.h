// FfrmIniciarSesion.h — the login dialog: user, password and destination server, the hidden
// run-mode codes, the destination history, and the connection of the session module.
#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class TwdComboHistorial;
class TwdVistaTitulo;

// The band at the top of the login: a horizontal gradient of 64 colours whose start colour pulses.
class TBandaLatente : public QWidget {
 public:
  explicit TBandaLatente(QWidget* padre = nullptr);
  int ColorInicio = 15985641;  // colours in 0x00BBGGRR
  int ColorFin = 14523767;
  // One tick of the pulse: each part of the start colour rises or falls by 10 (modulo 256); the
  // direction flips when the red part is 246 or more, or below 10, before the step.
  void Pulsar();
  bool Subiendo() const { return subiendo_; }

 protected:
  void paintEvent(QPaintEvent* evento) override;

 private:
  bool subiendo_ = true;
};

class TfrmIniciarSesion : public QDialog {
 public:
  // user + "|" + password when the dialog closed with OK, else an empty text.
  static QString Ejecutar();

  TfrmIniciarSesion();

  // Fills the destinations from the history and the last destination used.
  void CargarDestinos();
  // The port typed; an empty field counts as 16000.
  int Puerto() const;
  // The local entry: the computer name in capitals + " (Este equipo)".
  QString EntradaLocal() const;

  // Closing with OK runs the hidden codes, the checks and the connection; the dialog stays open
  // when any of them says so.
  void done(int resultado) override;

  TBandaLatente* sprLatente;
  TwdVistaTitulo* lblTitulo;
  QLineEdit* edtUsuario;
  QLineEdit* edtPassword;
  QPushButton* btnAceptar;
  QPushButton* btnCancelar;
  QPushButton* btnMostrarAvanzadas;
  QPushButton* btnOcultarAvanzadas;
  QWidget* pnlAvanzadas;
  TwdComboHistorial* cmbUbicacionVeld;
  QPushButton* btnBuscarVeld;
  QSpinBox* edtPuerto;
  QTimer* tmrLatente;

 private:
  void PuedoCerrar();
  bool CodigoOculto();
  void Conectar();
  void HabilitarAceptar();
  void MostrarAvanzadas();
  void OcultarAvanzadas();
  void BuscarServidor();
  void Habilitar(bool habilitar);
  void TamanioTitulo(int puntos);

  QString tituloBase_;
};
