// FfrmModificarUA.h — the dialog of a presentation's academic unit: its name, its grado
// programmes, whether common-initial-cycle students are identified by programme, and the year
// of the next presentation. Everything it writes, the programmes included, stays inside the
// presentation's transaction until "Aceptar" commits it; any other way out rolls it back.
#pragma once
#include <QDialog>

class QPushButton;
class TDBCheckBox;
class TDBEdit;
class TDBGrid;
class TnxMemQuery;
class TqvListaModulos;
class TwdVistaTitulo;

class TfrmModificarUA : public QDialog {
 public:
  explicit TfrmModificarUA(TqvListaModulos& lista, QWidget* padre = nullptr);

  // Runs the dialog modally on the presentation of the list; true when it closed with
  // "Aceptar" and the changes were committed.
  static bool Ejecutar(TqvListaModulos& lista);

  TwdVistaTitulo* wdVistaTitulo1;
  TDBEdit* edtDenominacion;
  TDBGrid* grdCarreras;
  QPushButton* btnAgregarCarrerasGrado;
  QPushButton* btnModificarCarrerasGrado;
  QPushButton* btnEliminarCarrerasGrado;
  TDBCheckBox* chkIdentificacionCIC;
  TDBEdit* edtAnioPresentacion;
  QPushButton* btnAceptar;
  QPushButton* btnCancelar;

 protected:
  void done(int resultado) override;

 private:
  void EnlazarControles();
  bool PuedoCerrar(int resultado);
  bool Aceptar();
  bool Cancelar();
  void btnAgregarCarrerasGradoClick();
  void btnModificarCarrerasGradoClick();
  void btnEliminarCarrerasGradoClick();

  TnxMemQuery& DataSet(const char* nombre) const;
  TnxMemQuery& InformacionPresentacion() const;

  TqvListaModulos& lista_;
  int anio_ = 0;  // the presentation year as the dialog opened
};
