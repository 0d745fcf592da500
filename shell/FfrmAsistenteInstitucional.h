// FfrmAsistenteInstitucional.h — the wizard of the institution's general data: the university
// that makes the presentations, the address and contacts of its central unit, its mission and its
// organisation. The one record is held in edit state while the wizard runs; Finish stores it,
// any other way out leaves the stored record as it was.
#pragma once
#include "shell/qvAsistente.h"

class QLabel;
class TDataSource;
class TDBButtonEdit;
class TDBEdit;
class TDBLookupComboBox;
class TDBMemo;

class TfrmAsistenteInstitucional : public TqvAsistente {
 public:
  enum Pagina { PaginaBienvenida, Pagina1, Pagina2, PaginaFinalizar };

  explicit TfrmAsistenteInstitucional(QWidget* padre = nullptr);

  // Runs the wizard modally on the session module's institution record (a new one when the
  // server holds none); true when it closed with Finish.
  static bool Ejecutar();

  // Shows the name of the record's university; empty when the list has none with its key.
  void MostrarInstitucion();

  TDBButtonEdit* edtInstitucion;
  TDBEdit* edtCalle;
  TDBEdit* edtNumero;
  TDBEdit* edtPiso;
  TDBEdit* edtDepartamento;
  TDBEdit* edtLocalidad;
  TDBLookupComboBox* cmbProvincia;
  TDBEdit* edtCodigoPostal;
  TDBEdit* edtTelefonos;
  TDBEdit* edtFax;
  TDBEdit* edtCorreoElectronico;
  TDBMemo* mmMisionInstitucional;
  TDBMemo* mmOrganizacionInstitucional;

 protected:
  bool Siguiente(int id) override;
  // Every page asks before leaving, the last one too, but Finish, which stores the record.
  bool PaginaFinal(int) const override { return false; }
  void done(int resultado) override;
  void Cerrar() override;

 private:
  void EnlazarControles();
  void edtInstitucionButtonClick();
  bool VerificarPagina1();
};

// Lets the main window run the wizard when the server holds no institution yet.
void qvRegistrarAsistenteInstitucional();
