// qvModuloDatos.h — data modules declared as data. A module is a table of its data sets; one
// routine makes the in-memory queries, their fields and their data sources from it, and the
// usual write statements come from the presentation's table registry. Only handlers that compute
// or check something are written by hand.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <span>

#include "core/qvExcepciones.h"

class TnxMemQuery;
class TDataSource;
class TqvListaModulos;

// One data set. Texts are raw strings in the line layout TnxMemQuery edits (a master's condition
// is the last two lines, "WHERE" and the condition).
struct TqvDataSetDef {
  const char* nombre;  // "nxqCarreras"; its data source is "nds" + the name without "nxq"
  const char* sql;
  // "idCarreras I; Carrera S170; Monto C; CicloIdentificado B calculado": I integer, S<n> text
  // of n characters, F float, C currency, B Boolean, D date, DT date and time, BL binary, M text
  // without limit.
  const char* campos;
  // The table that the usual insert, update and delete write: its columns that are declared data
  // fields, the key passed NULL on insert, found by ":OLD_" key on update and by key on delete.
  // No table and no texts: read-only.
  const char* tabla = nullptr;
  const char* identity = nullptr;
  const char* maestro = nullptr;       // the master data source's name (Maestro)
  const char* campoMaestro = nullptr;  // the master's key field
  const char* campoDetalle = nullptr;  // this data set's link field, where its name differs
  // Columns written as constants instead of parameters: "idTiposCarrera 4; idUnidadesAcademicas 1".
  const char* constantes = nullptr;
  // The row owns an address in Domicilios: each text first writes the address row (the insert
  // links the owner to it with veld.ultima_clave()).
  bool domicilio = false;
  // Texts that depart from the usual pattern; "" writes nothing of that kind.
  const char* insertar = nullptr;
  const char* modificar = nullptr;
  const char* eliminar = nullptr;
};

// A declaration that cannot be made into a data set: names the data set and the fault.
class EqvDeclaracion : public qv::Exception {
 public:
  using qv::Exception::Exception;
};

// The write statements a declaration gives (explicit or generated from the registry).
struct TqvSentencias {
  QString insertar, modificar, eliminar;
};
TqvSentencias qvSentencias(const TqvDataSetDef& def);

// Makes the declared data sets, with their fields and data sources (AutoEdit off), as children of
// the module. The master link is left to the module list, which resolves Maestro by name.
void qvCrearDataSets(QObject& modulo, std::span<const TqvDataSetDef> defs);

// A data module of an open presentation: its components are found by name, and it reaches its
// siblings only through the module list that created it.
class TqvModuloDatos : public QObject {
 public:
  TqvModuloDatos(QObject* owner, const QString& nombre, std::span<const TqvDataSetDef> defs = {});

  // The list that created the module; set by the list.
  TqvListaModulos* ListaModulos = nullptr;

  // An own data set or data source by name, ignoring case; EqvDeclaracion naming it when absent.
  TnxMemQuery& DataSet(const QString& nombre) const;
  TDataSource& Fuente(const QString& nombre) const;
  // A data set of a sibling module of the own list, by module and name; EqvDeclaracion naming
  // both when the list, the module or the data set is missing.
  TnxMemQuery& DataSetDe(const QString& modulo, const QString& nombre) const;
};

// The component of that name among a module's children, ignoring case; nullptr when none.
QObject* qvComponente(const QObject& modulo, const QString& nombre);
