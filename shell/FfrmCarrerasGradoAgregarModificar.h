// FfrmCarrerasGradoAgregarModificar.h — the dialog that adds a grado programme to a presentation's
// academic unit or edits the name, start year and common-initial-cycle flag of one, on the
// programmes of the module list its caller hands it.
#pragma once
#include <QDialog>
#include <QStringList>

class QPushButton;
class TDBCheckBox;
class TDBEdit;
class TdmEstructuraGobierno;
class TnxMemQuery;
class TqvListaModulos;

class TfrmCarrerasGradoAgregarModificar : public QDialog {
 public:
  // Appends a programme to the list's nxqCarreras (its new-record defaults apply) and shows the
  // dialog; true when it closed with "Aceptar", the row posted.
  static bool Agregar(TqvListaModulos& lista);
  // Edits the list's current programme; false without showing anything when there is none.
  static bool Modificar(TqvListaModulos& lista);
  // The programme's fields the dialog edits, in the order of its controls.
  static QStringList Campos();

  TfrmCarrerasGradoAgregarModificar(TqvListaModulos& lista, const QString& titulo);

  TDBEdit* edtDenominacion;
  TDBEdit* edtAnioInicio;
  TDBCheckBox* chkCicloInicialComun;
  QPushButton* btnAceptar;
  QPushButton* btnCancelar;

  void done(int resultado) override;

 private:
  static bool Mostrar(TqvListaModulos& lista, const QString& titulo, bool agregar);
  // Binds the edits and the check box to the list's ndsCarreras.
  void EnlazarControles(TqvListaModulos& lista);
  // With Aceptar: the name and the start year are given, and the row is posted.
  bool Aceptar();
  // Whether the dialog may close: a programme with unsaved changes asks first.
  bool PuedoCerrar(int resultado);

  TnxMemQuery& carreras_;
};

// The list's academic-unit module; EqvDeclaracion when the list has none.
TdmEstructuraGobierno& qvEstructuraGobierno(const TqvListaModulos& lista);
