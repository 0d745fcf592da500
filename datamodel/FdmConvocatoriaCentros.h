// FdmConvocatoriaCentros.h — the main topic module's data sets of the programme's attention
// centres, laboratories, agreements with their objectives, and income and expenditure.
#pragma once
#include "session/qvModuloDatos.h"

// Makes the centres, laboratories, agreements and financing data sets among the module's children
// and binds their handlers.
void qvDeclararCentrosConvocatoria(TqvModuloDatos& modulo);
