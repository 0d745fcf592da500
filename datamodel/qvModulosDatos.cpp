// The topic modules register their creation routines in the module list's order.
#include "datamodel/FdmActividadesInvestigacionTransferencia.h"
#include "datamodel/FdmAlumnosGraduados.h"
#include "datamodel/FdmConvocatoria.h"
#include "datamodel/FdmCuerpoAcademico.h"
#include "datamodel/FdmEstructuraGobierno.h"
#include "datamodel/FdmFichaDocente.h"
#include "datamodel/FdmFinanciamiento.h"
#include "datamodel/FdmIndicadores.h"
#include "datamodel/FdmInfraestructuraEquipamiento.h"
#include "datamodel/FdmPlanesEstudio.h"
#include "session/qvControlador.h"

namespace {

// The lambda runs once while this file's statics are initialized, so every module is registered
// without a call from elsewhere. The language fixes no order against other files' statics, so
// qvRegistrarModulo must already work at that point.
const bool registrados = [] {
  // Keep these calls in the module list's order. Each call pairs a module name with its creation
  // routine.
  qvRegistrarModulo(QStringLiteral("dmConvocatoria"), CrearModuloConvocatoria);
  qvRegistrarModulo(QStringLiteral("dmEstructuraGobierno"), CrearModuloEstructuraGobierno);
  qvRegistrarModulo(QStringLiteral("dmActividadesInvestigacionTransferencia"),
                    CrearModuloActividadesInvestigacionTransferencia);
  qvRegistrarModulo(QStringLiteral("dmAlumnosGraduados"), CrearModuloAlumnosGraduados);
  qvRegistrarModulo(QStringLiteral("dmFichaDocente"), CrearModuloFichaDocente);
  qvRegistrarModulo(QStringLiteral("dmCuerpoAcademico"), CrearModuloCuerpoAcademico);
  qvRegistrarModulo(QStringLiteral("dmFinanciamiento"), CrearModuloFinanciamiento);
  qvRegistrarModulo(QStringLiteral("dmInfraestructuraEquipamiento"),
                    CrearModuloInfraestructuraEquipamiento);
  qvRegistrarModulo(QStringLiteral("dmPlanesEstudio"), CrearModuloPlanesEstudio);
  qvRegistrarModulo(QStringLiteral("dmIndicadores"), CrearModuloIndicadores);
  // The value is not read in this file; it only gives the lambda a place to run.
  return true;
}();

}  // namespace
