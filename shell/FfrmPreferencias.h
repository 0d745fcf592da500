// FfrmPreferencias.h — the preferences dialog over the user's settings store.
#pragma once
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace qv {
class TqvConfiguracion;
}

// A list of colours: the sixteen standard colours and the system colours by their Spanish names,
// and "Personalizado", which holds any other colour (chosen in the colour dialog). Colours are
// 0x00BBGGRR; a system colour is its negative code.
class TcmbColor : public QComboBox {
 public:
  explicit TcmbColor(QWidget* padre = nullptr);
  // The chosen colour as an RGB value (a system colour as its current RGB value).
  int ColorRGB() const;
  // Selects the colour's entry, or "Personalizado" holding it.
  void SetColor(int color);
  // Asks the user for a custom colour (the colour dialog); tests replace it.
  static inline std::function<std::optional<QColor>(const QColor& inicial)> ElegirColor;

 private:
  int indicePersonalizado_ = 0;
  int anterior_ = 0;
};

class TfrmPreferencias : public QDialog {
 public:
  // Shows the dialog with the stored settings; writes them back and answers true only when it
  // closes with "&Aceptar".
  static bool Ejecutar(qv::TqvConfiguracion& store);

  explicit TfrmPreferencias(qv::TqvConfiguracion& store);
  // Every control takes its setting (or its default).
  void Cargar();
  // Closing with "&Aceptar" tells that a restart is needed when the compression changed, then
  // writes every setting.
  void done(int resultado) override;

  QTabWidget* pgcPreferencias;
  QCheckBox* chkPosicionVentana;
  QCheckBox* chkConfiguracionMenu;
  QCheckBox* chkAlpha;
  QComboBox* cmbEstilo;
  TcmbColor* cmbFondo1;
  TcmbColor* cmbFondo2;
  QComboBox* cmbFuente;
  QSpinBox* edtSize;
  TcmbColor* cmbFuenteColor;
  QSpinBox* edtCuadro;
  TcmbColor* cmbFormularioColor;
  QLabel* lblVistaPrevia;
  QComboBox* cmbCompresion;
  QSpinBox* edtTimeOutConexion;
  QSpinBox* edtTimeOutQuery;
  QSpinBox* edtLineasRegistro;
  QPushButton* btnAceptar;
  QPushButton* btnCancelar;

 private:
  void Guardar();
  void ActualizarVistaPrevia();

  qv::TqvConfiguracion& store_;
};
