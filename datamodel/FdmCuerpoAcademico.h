// FdmCuerpoAcademico.h — the data module of a presentation's faculty: the unit's post
// equivalences, weekly dedications, evaluation mechanisms, research bodies and category counts,
// each teacher's presented posts with their programmes and curricular activities, the
// programme's faculty table and the seven grids of counts per programme.
#pragma once
#include "platform/db/DB.h"
#include "session/qvModuloDatos.h"

class TnxQuery;

class TdmCuerpoAcademico : public TqvModuloDatos {
 public:
  explicit TdmCuerpoAcademico(QObject* owner = nullptr);

  // A teacher's highest title other than 5; a plain server query on :idDocentes.
  TnxQuery* sqlTituloMaximo;

 private:
  void nxqCargosCarrerasPresentadasNewRecord(TDataSet* d);
  void nxqDocentesACurricularesBeforeInsert(TDataSet* d);
  void nxqCuerposAcademicosCalcFields(TDataSet* d);
  void nxqTotalCargosDedicacionCalcFields(TDataSet* d);
  void nxqTotalDocentesDedicacionCalcFields(TDataSet* d);
  void nxqTotalDocentesDesignacionCalcFields(TDataSet* d);
  void nxqCargosGradoMaximoCalcFields(TDataSet* d);
  void nxqTotalTitulosDedicacionCalcFields(TDataSet* d);
  void nxqDocentesCategInvestigacionCalcFields(TDataSet* d);
};

// Creates the module, owned by the given owner.
QObject* CrearModuloCuerpoAcademico(QObject* owner);
