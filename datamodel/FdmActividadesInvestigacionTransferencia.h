// FdmActividadesInvestigacionTransferencia.h — the data module of the academic unit's research
// activities (researchers, students, programmes, publications and products), its extension
// activities (teachers, students, programmes and partner institutions) and its agreements
// (partner institutions, objectives and their programmes), with the programme's lists of
// agreements by objective and the code lists their sheets choose from.
#pragma once
#include "platform/db/DB.h"
#include "session/qvModuloDatos.h"

class TdmActividadesInvestigacionTransferencia : public TqvModuloDatos {
 public:
  explicit TdmActividadesInvestigacionTransferencia(QObject* owner = nullptr);

 private:
  // Reads the current research activity again, so that its researcher count is current.
  void nxqInvestigadoresParticipantesOperacionABM(TDataSet* d);
};

// Creates the module, owned by the given owner; it opens nothing.
QObject* CrearModuloActividadesInvestigacionTransferencia(QObject* owner);

// The programme's distinct agreements with an objective of the code, each with Contraparte, its
// partner institutions as a text of `tamanio`; the fields idConvenios, idTiposObjetivosConvenio,
// idCarreras, Convenio, Contraparte and ObjetivosGenerales in the order `orden` names them.
TqvDataSetDef qvConveniosPorObjetivo(const char* nombre, int codigo, int tamanio,
                                     const char* orden);
