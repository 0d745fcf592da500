// qvRegistroTablas.h — the tables of a presentation database, their columns and keys, as the
// build reads them from the server's schema files (generated; never kept by hand).
#pragma once
#include <QString>
#include <vector>

struct TqvColumnaRegistro {
  const char* nombre;
  const char* tipo;  // as the schema writes it, lower case ("integer", "varchar", "boolean")
  int tamanio;       // characters of a varchar or char column, else 0
};

struct TqvTablaRegistro {
  const char* nombre;
  const char* clave;  // the primary key's columns, separated by ";"
  const TqvColumnaRegistro* columnas;
  int cantidad;
};

// The table of that name, ignoring case; nullptr when the presentation has none.
const TqvTablaRegistro* qvTablaRegistro(const QString& nombre);
// The table's columns, in the schema's order.
std::vector<TqvColumnaRegistro> qvColumnasRegistro(const TqvTablaRegistro& tabla);
