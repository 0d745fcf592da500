// FdmAlumnosGraduados.h — the data module of a presentation's students and graduates: per
// programme the admission and graduation figures and the articulations with other programmes
// and institutions; per study plan the entrants, the cohorts' students and graduates and the
// rates and durations derived from them; per academic unit the admission figures and each
// programme's students with and without the common initial cycle.
#pragma once
#include "platform/db/DB.h"
#include "session/qvModuloDatos.h"

class TdmAlumnosGraduados : public TqvModuloDatos {
 public:
  explicit TdmAlumnosGraduados(QObject* owner = nullptr);

 private:
  void nxqAlumnosCarrerasUAAfterPost(TDataSet* d);
  void nxqArticulacionesInstitucionNewRecord(TDataSet* d);
  void nxqArticulacionesOtraInstitucionNewRecord(TDataSet* d);
  void nxqGraduadosCohorteCalcFields(TDataSet* d);
  void nxqAlumnosUATotalCalcFields(TDataSet* d);
  void nxqCohortesCalculadasCalcFields(TDataSet* d);
  // A per-plan row is written only for a plan: without one the post is aborted silently.
  void ExigirPlan(TDataSet* d);
};

// Creates the module, owned by the given owner.
QObject* CrearModuloAlumnosGraduados(QObject* owner);
