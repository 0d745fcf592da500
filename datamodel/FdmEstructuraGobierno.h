// FdmEstructuraGobierno.h — the data module of a presentation's academic unit: the unit with its
// address, its programmes by kind, each programme's general data and commissions, and the
// unit's institutional information with its lists. Its data sources ndsUnidadesAcademicas and
// ndsCarreras are the root masters of the questionnaire.
#pragma once
#include "platform/db/DB.h"
#include "session/qvModuloDatos.h"

class TnxQuery;

class TdmEstructuraGobierno : public TqvModuloDatos {
 public:
  explicit TdmEstructuraGobierno(QObject* owner = nullptr);

  // Classifies how the grado programmes share the common initial cycle: 1 all, 2 none, 3 some.
  TnxQuery* sqlCICCompartidos;

  // Appends the unit and its institutional information (both left in insert state).
  void AgregarUnidadAcademica();
  // Posts the unit, then its institutional information, each when editing or inserting.
  void GuardarUnidadAcademica();
  // The one-per-programme rows of the current programme: its general data when it has none, and
  // one row in each of the financing, study-plan, faculty and student lists.
  void CrearRegistrosCarrera();
  // The one-per-unit rows of a new unit presentation.
  void CrearRegistrosUnidadAcademica();

 private:
  void nxqCarrerasNewRecord(TDataSet* d);
  void nxqCarrerasBeforePost(TDataSet* d);
  void nxqCarrerasAfterPost(TDataSet* d);
  void nxqCarrerasBeforeDelete(TDataSet* d);
  void nxqCarrerasCalcFields(TDataSet* d);
  void nxqCarrerasDatosGeneralesNewRecord(TDataSet* d);
  void nxqInformacionInstitucionalNewRecord(TDataSet* d);
  void nxqInformacionInstitucionalAfterPost(TDataSet* d);
  void nxqUnidadesAcademicasNewRecord(TDataSet* d);
  void nxqCarrerasPosgradoNewRecord(TDataSet* d);
  class VistasAlumnos;
  void ActualizarCICCompartidos(VistasAlumnos& vistas);
  void ActualizarAlumnosCarreras(VistasAlumnos& vistas);
  // Whether the unit keeps the common cycle's student row: it has its institutional information
  // and does not identify the cycle per programme.
  bool guardaFilaDelCiclo();

  // The state nxqCarreras had when its last post began.
  TDataSetState estadoCarreras_ = dsBrowse;
};

// Creates the module, owned by the given owner.
QObject* CrearModuloEstructuraGobierno(QObject* owner);
