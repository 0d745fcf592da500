// plxFuente.h — the source table of one sheet: a readable UTF-8 text with the sheet's attributes,
// its point table and its item table, split into rows that remember their source line.
#pragma once
#include "core/qvExcepciones.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

namespace plx {

// A source that cannot be turned into a definition file; the message names file and line.
class EplxFuente : public qv::Exception {
 public:
  EplxFuente(const QString& archivo, int linea, const QString& motivo);
};

struct TPuntoFuente {
  int linea = 0;
  QString nombre;
  QString titulo;
  bool visible = true;  // false for a detail point
  QString condicion;    // one condition a line
};

// One row of the item table; an empty point cell has already taken the point of the row above.
struct TFilaItem {
  int linea = 0;
  int punto = 0;
  QString tipo;       // K column
  QString enlace;     // Binding column, without backticks; "" for none
  QString etiqueta;   // Label column; "" for none
  QString requerido;  // R column
  QString ajustes;    // Settings column
};

struct TFuenteFicha {
  QString archivo;  // the source's name, for messages
  int lineaFicha = 0;
  QString nombre, resumen, titulo, detalle;
  std::vector<TPuntoFuente> puntos;
  std::vector<TFilaItem> items;
  // Named sets ("Conjunto NOMBRE = a; b; c"): their text after "=".
  QMap<QString, QString> conjuntos;
};

// Reads a source text. Lines that do not begin with "|", "Ficha:" or "Conjunto " are comments.
// The sets of comunes (a shared source) are known to the sheet as well.
TFuenteFicha plxLeerFuente(const QString& archivo, const QString& texto,
                           const QMap<QString, QString>& comunes = {});

// The sets of a source that holds only "Conjunto" lines (and comments).
QMap<QString, QString> plxLeerConjuntos(const QString& archivo, const QString& texto);

}  // namespace plx
