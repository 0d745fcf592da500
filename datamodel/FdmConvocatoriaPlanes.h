// FdmConvocatoriaPlanes.h — the main topic module's study-plan data sets: the programme's current
// plan with its hour loads per content area and their lists and summaries, the curricular
// activities with their chairs, competency coverage, orientations and correlatives.
#pragma once
#include <span>

#include "session/qvModuloDatos.h"

// A competency coverage list: the competencies of a range, each with the plan's activities of the
// characters that cover it.
struct TqvCobertura {
  const char* nombre;
  bool obligatoria;  // characters 1 and 2, or a plan without links; else 3 and 4
  int desde, hasta;
};

// The module's coverage lists.
std::span<const TqvCobertura> qvCoberturasConvocatoria();

// Makes the study-plan data sets among the module's children and binds their handlers.
void qvDeclararPlanesConvocatoria(TqvModuloDatos& modulo);
