// FdmConvocatoriaPlanes.h — the main topic module's study-plan data sets: the programme's current
// plan with its hour loads per content area and their lists and summaries, the curricular
// activities with their chairs, competency coverage, orientations and correlatives.
#pragma once
#include "session/qvModuloDatos.h"

// Makes the study-plan data sets among the module's children and binds their handlers.
void qvDeclararPlanesConvocatoria(TqvModuloDatos& modulo);
