#include "datamodel/FdmConvocatoriaPlanes.h"

void qvDeclararPlanesConvocatoria(TqvModuloDatos&) {}
