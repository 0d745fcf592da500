// FdmFinanciamiento.h — the data module of the income and expenditure of the academic unit and of
// the current programme, as amounts per period with their totals and shares in percent. The main
// topic module declares namesakes of its four data sets with one free-text column more; both take
// their declarations and the unit's calculations from here.
#pragma once
#include <vector>

#include "platform/db/DB.h"
#include "session/qvModuloDatos.h"

class TdmFinanciamiento : public TqvModuloDatos {
 public:
  explicit TdmFinanciamiento(QObject* owner = nullptr);
  // Closes the four data sets first.
  ~TdmFinanciamiento() override;

  void CerrarConsultas();
};

// Creates the module, owned by the given owner, with its data sets closed.
QObject* CrearModuloFinanciamiento(QObject* owner);

// The four financing data sets; with `conOtros`, the unit's income and expenditure and the
// programme's income also read and write their free-text column (OtrosOrigenes,
// OtrosAplicaciones, OtrosOrigenesCarrera) as their last field.
std::vector<TqvDataSetDef> qvDataSetsFinanciamiento(bool conOtros);

// Binds the unit's calculations to the module's nxqIngresosUnidadAcademica and
// nxqEgresosUnidadAcademica: per period the total, each item's share of it and 100 as the
// percentage total; a zero total gives 0 shares and 0; an empty amount counts as 0.
void qvEnlazarCalculosFinanciamiento(TqvModuloDatos& modulo);
