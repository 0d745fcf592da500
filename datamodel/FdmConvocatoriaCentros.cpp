#include "datamodel/FdmConvocatoriaCentros.h"

void qvDeclararCentrosConvocatoria(TqvModuloDatos&) {}
