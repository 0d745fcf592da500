// FdmInfraestructuraEquipamiento.h — the data module of the academic unit's buildings and fields,
// physical spaces, laboratories (programmes, equipment, waste, use per semester), documentation
// centres, hospitals and clinical rooms (programmes, activities, waste), demonstration units
// (spaces, programmes, responsible staff, equipment, use per semester) and each programme's
// computer equipment and software. The lists whose master is ndsLaboratorios follow the first
// module of the list that holds one: the main topic module's namesake.
#pragma once
#include "session/qvModuloDatos.h"

class TdmInfraestructuraEquipamiento : public TqvModuloDatos {
 public:
  // Closes the three lists of CerrarConsultas, as the destructor does.
  explicit TdmInfraestructuraEquipamiento(QObject* owner = nullptr);
  ~TdmInfraestructuraEquipamiento() override;

  // Closes nxqLaboratoriosUA, nxqEspaciosFisicosCarrera and nxqLaboratoriosCarrera, in that order.
  void CerrarConsultas();
};

// Creates the module, owned by the given owner, and closes the lists of CerrarConsultas.
QObject* CrearModuloInfraestructuraEquipamiento(QObject* owner);
