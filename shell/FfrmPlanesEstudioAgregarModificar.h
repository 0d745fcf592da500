// FfrmPlanesEstudioAgregarModificar.h — the dialog that adds or edits one current study plan of a
// programme: its approval year and its theoretical length in years and months, on the study-plan
// module of the module list the caller works on.
#pragma once
#include <QDialog>
#include <QStringList>

class QPushButton;
class TDataSource;
class TDBEdit;
class TDBNumericEdit;
class TnxMemQuery;
class TqvListaModulos;

class TfrmPlanesEstudioAgregarModificar : public QDialog {
 public:
  // Each binds the edits to the list's current study plans, appends a plan (Agregar) or edits the
  // current one (Modificar), and shows the dialog modally; true when it closed with Aceptar.
  static bool Agregar(TqvListaModulos& lista);
  static bool Modificar(TqvListaModulos& lista);
  // The list's current study plans (ndsPlanesEstudioVigentes of its study-plan module).
  static TDataSource& Planes(TqvListaModulos& lista);
  // The plan's fields the dialog edits, in the order of its edits.
  static QStringList Campos();

  explicit TfrmPlanesEstudioAgregarModificar(TqvListaModulos& lista, QWidget* padre = nullptr);
  ~TfrmPlanesEstudioAgregarModificar() override;

  TDBEdit* edtAnioInicio;
  TDBNumericEdit* edtDuracionCarrera;
  TDBNumericEdit* edtDuracionCarreraMeses;
  QPushButton* btnAceptar;
  QPushButton* btnCancelar;

  // Closing: with Aceptar the plan is checked and posted (a refused check keeps the dialog);
  // changes left unsaved are confirmed before they are dropped.
  void done(int resultado) override;

 private:
  static bool Ejecutar(TqvListaModulos& lista, bool agregar);
  bool PuedoCerrar(int resultado);
  // The first check the plan fails, empty when it passes.
  QString Revisar() const;

  TnxMemQuery& planes_;
};
