// qvIniciales.h — the values new records of a module's data sets start with.
#pragma once
#include <QVariant>
#include <span>

#include "session/qvModuloDatos.h"

// A new record's value of one field of one of the module's data sets.
struct TqvInicial {
  const char* dataSet;
  const char* campo;
  QVariant valor;
};

// Sets each value on every new record of its data set, after the data set's own defaults.
void qvFijarIniciales(TqvModuloDatos& modulo, std::span<const TqvInicial> iniciales);
