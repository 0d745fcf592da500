/*
 * Looks tables up in the generated registry array by a linear, case-insensitive name scan, and
 * copies a table's columns out in schema order.
 */
#include "session/qvRegistroTablas.h"

extern const TqvTablaRegistro kqvRegistroTablas[];
extern const int kqvRegistroTablasCantidad;

const TqvTablaRegistro* qvTablaRegistro(const QString& nombre) {
  for (int i = 0; i < kqvRegistroTablasCantidad; ++i)
    if (nombre.compare(QLatin1String(kqvRegistroTablas[i].nombre), Qt::CaseInsensitive) == 0)
      return &kqvRegistroTablas[i];
  return nullptr;
}

std::vector<TqvColumnaRegistro> qvColumnasRegistro(const TqvTablaRegistro& tabla) {
  return {tabla.columnas, tabla.columnas + tabla.cantidad};
}
