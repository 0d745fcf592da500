// BasesPrueba.h — presentation and teacher-record databases on the shared scratch server.
#pragma once
#include <string>
#include <vector>

#include "tests/support/ServidorPrueba.h"

namespace prueba {

// Adds an alias ("USR_32_…", "TMP_32_…" or "TMP_0_…") with the placeholder path "a", as the
// client does, and returns the server schema laid out for it.
std::string crearBase(const std::string& alias);

// Runs SQL as the cluster owner on one connection kept for the whole test program; returns the
// rows of the last statement and throws std::runtime_error with the server's message on failure.
Filas consultar(const std::string& sql);

// Runs SQL on a connection of its own made with the libpq connection string (a user's sign-in).
Filas consultarComo(const std::string& conexion, const std::string& sql);

// Runs SQL with the schema as search path, so its tables are named unqualified; returns the rows
// of the last statement.
Filas enBase(const std::string& esquema, const std::string& sql);

// The single value of a one-row, one-column result ("NULL" for NULL).
std::string valor(const std::string& esquema, const std::string& sql);

// The session's listing of the academic units for one database: the UNION ALL member it builds
// for it, with the alias as the listed name and the schema as the qualifier.
std::string listadoUnidad(const std::string& alias, const std::string& esquema);

// Everything a schema's catalog says of it, one sorted line a fact, with the schema's name
// written as ESQ: owner and rights of the schema and each relation, columns, indexes,
// constraints (the keys' own triggers go with them), triggers, routines, sequence states, row
// counts and the files recorded as applied. Two databases laid out alike describe alike.
std::string describirEsquema(const std::string& esquema);

// The names a column family stands for: "Alumnos{A,P1–P3}" gives AlumnosA to AlumnosP3, and a
// name without braces gives itself.
std::vector<std::string> expandirFamilia(const std::string& nombre);

}  // namespace prueba
