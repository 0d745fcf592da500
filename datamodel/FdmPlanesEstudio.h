// FdmPlanesEstudio.h — the data module of a presentation's study plans: the unit's curricular
// activities, the programmes' current plans with their hour loads per content area, each
// activity's chairs with their teachers, bibliography and students, the plans' orientations, the
// correlative activities and those of the common cycle and of the intermediate title.
#pragma once
#include "platform/db/DB.h"
#include "session/qvModuloDatos.h"

class TnxQuery;

class TdmPlanesEstudio : public TqvModuloDatos {
 public:
  explicit TdmPlanesEstudio(QObject* owner = nullptr);

  // The programme of each current plan; a plain server query.
  TnxQuery* sqlPlanesEstudio;

 private:
  void nxqActividadesPlanesEstudioNewRecord(TDataSet* d);
  void nxqActividadesPlanesEstudioAfterEdit(TDataSet* d);
  void nxqActividadesPlanesEstudioCalcFields(TDataSet* d);
  void nxqPlanesEstudioVigentesNewRecord(TDataSet* d);
  void nxqPlanesEstudioVigentesBeforePost(TDataSet* d);
  void nxqPlanesEstudioVigentesAfterPost(TDataSet* d);
  void nxqCatedrasActCurricularesNewRecord(TDataSet* d);
  void nxqCatedrasActCurricularesBeforeDelete(TDataSet* d);
  void nxqCatedrasActCurricularesAfterPost(TDataSet* d);
  void nxqAlumnosCatedrasCarrerasCalcFields(TDataSet* d);
  void nxqActividadesCurricularesAfterPost(TDataSet* d);
  void EventoGeneralBeforePost(TDataSet* d);
  void nxqNominaPlanesEstudioCalcFields(TDataSet* d);
  // Reads and clears the insert flag.
  bool TomarInsercion();

  // Whether the data set whose post began last was inserting; cleared by the matching AfterPost.
  bool insertando_ = false;
};

// Creates the module, owned by the given owner.
QObject* CrearModuloPlanesEstudio(QObject* owner);

// The totals of a study plan's current record from its per-area loads (both plan data sets use
// it): areas 1 (contents 1-5), 2 (6-12) and 3 (13-15, subtotal 13-14), obligatory and optional;
// the obligatory subtotal adds content 16, the total the other contents, the plan's total the
// minimum load; and the practical totals.
void CalcularTotalesPlan(TDataSet& plan);
