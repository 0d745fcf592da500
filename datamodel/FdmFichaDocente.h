// FdmFichaDocente.h — the data module of the teacher record: the teachers with their address,
// titles, teaching, management, non-academic and hospital posts, postgraduate teaching links,
// research background and projects, publications and products, scientific meetings and
// evaluation experience. Its data source ndsDocentes is the master of every other list of the
// module and of the faculty module's presented posts. It also works alone beside the
// per-presentation module, for the teacher-record transfers.
#pragma once
#include "platform/db/DB.h"
#include "session/qvModuloDatos.h"

class TdmFichaDocente : public TqvModuloDatos {
 public:
  explicit TdmFichaDocente(QObject* owner = nullptr);

  // Closes every server data set of the module, from the last to the first.
  void CerrarConsultas();
  // Stores the current teacher's highest title: the lowest of the highest code other than 5 and
  // 5 for a tertiary title; 0 without titles. The teacher row is posted (address included).
  void RecalcularTituloMaximo();

 private:
  void nxqTitulosAfterPost(TDataSet* d);
  void nxqTitulosAfterDelete(TDataSet* d);
  // The highest title again, while the teacher list shows a teacher.
  void ActualizarTituloMaximo();
  void nxqExperienciasEvaluacionAfterPost(TDataSet* d);
  void nxqExperienciasEvaluacionAfterDelete(TDataSet* d);
  void nxqCargosDocentesActividadesPosgradoNewRecord(TDataSet* d);
  void nxqCargosDocentesActividadesPosgradoAfterPost(TDataSet* d);
  void nxqVinculacionCarrerasPosgradoAfterPost(TDataSet* d);
  void ndsVinculacionCarrerasPosgradoDataChange(TDataSource* fuente, TField* campo);
  // Reads an open list again; a closed one is left closed.
  void Releer(const QString& nombre);
};

// Creates the module with every list closed, owned by the given owner.
QObject* CrearModuloFichaDocente(QObject* owner);
