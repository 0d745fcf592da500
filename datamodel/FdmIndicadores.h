// FdmIndicadores.h — the data module of the indicator reports: nineteen read-only data sets over
// the current programme (or the academic unit) of a presentation, one per report and three
// details, closed until a report reads them.
#pragma once
#include "platform/db/DB.h"
#include "session/qvModuloDatos.h"

class TdmIndicadores : public TqvModuloDatos {
 public:
  explicit TdmIndicadores(QObject* owner = nullptr);

  // AgenteFinanciador: the financing agents whose flags are set, in a fixed order, as one text.
  void nxqReporte1CalcFields(TDataSet* d);
};

// Creates the module, owned by the given owner.
QObject* CrearModuloIndicadores(QObject* owner);
