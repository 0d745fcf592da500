// qvPiezas.h — pieces that the topic modules' declarations share: SQL texts of their SELECTs and
// the new-record defaults of their lists.
#pragma once
#include <QString>
#include <QVariant>
#include <span>

#include "session/qvModuloDatos.h"

namespace qv {

// The code-1000 rule: the row's own text (`propio`) when the code is 1000, else the code table's
// (`texto`), as a text of n characters.
QString qvOtro(const QString& codigo, const QString& propio, const QString& texto, int n);

// "Calle Numero" of the address alias `domicilio` (a Domicilios row) as the lists show it, a text
// of 61: the street alone when it has no number (a plain "||" would give nothing then), NULL when
// neither is written.
QString qvCalleNumero(const char* domicilio);

// "Calle Numero, Localidad (CodigoPostal)" of the address alias `domicilio`, a text of 114: each
// part shows when it is written, with its separator only then; NULL when none is written.
QString qvDireccionCompleta(const char* domicilio);

// The names of the programmes linked to a row through `tabla` (its `enlace` equal to `duenio`),
// in name order, joined by ", ", as a text of n characters.
QString qvCarrerasDe(const QString& tabla, const QString& enlace, const QString& duenio, int n);

// A code table of the model as a read-only lookup list "nxq" + table: key and text, by code.
TqvDataSetDef qvCodigos(const char* tabla, const char* texto, int tamanio);

// A list's new-record default: the field takes the value after the data set's own defaults.
struct TqvInicial {
  const char* dataSet;
  const char* campo;
  QVariant valor;
};
// Binds the defaults to the module's lists, each after whatever new-record handler it had.
void qvFijarIniciales(TqvModuloDatos& modulo, std::span<const TqvInicial> iniciales);

}  // namespace qv
