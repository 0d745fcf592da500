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

// The rules that both modules' plan and chair data sets share.

// The duration check of a plan about to be posted: years within 1 and the bound (the text names
// it), then months within 0 and 11; a value outside is reset (5 years, 0 months) after an
// information box shown without logging, and the post is aborted silently.
void VerificarDuracionPlan(TDataSet& plan, int maximoAnios, const char* textoAnios);
// A new chair's defaults: province 1 and "Cátedra " followed by its number among the chairs.
void IniciarCatedra(TDataSet& catedras);
// Deleting an activity's only chair is refused with a logged message and a silent abort, unless
// the activities' data set is deleting its record's details.
void VerificarCatedraUnica(const TDataSet& catedras, const TnxMemQuery& actividades);
// Appends a row linked by its key to the record just posted, opening the data set when closed,
// and posts it.
void AgregarSeguimiento(TnxMemQuery& q, const QString& campo, const QVariant& clave);
// A new plan's entrants and cohort rows in the students module of the module's list; the three
// data sets are closed afterwards.
void AgregarFilasAlumnosPlan(const TqvModuloDatos& modulo, const QVariant& plan);
// A new activity's first chair, in the data set of the first "ndsCatedrasActCurriculares" of the
// module's list; nothing without one.
void AgregarPrimeraCatedra(const TqvModuloDatos& modulo, const QVariant& actividad);
// The SELECT of an activity's chairs, with their counts of teachers, sums and name.
QString SqlCatedrasActCurriculares();
