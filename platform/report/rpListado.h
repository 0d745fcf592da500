// rpListado.h — a declarative way to lay out a listing report: a title, caption rows in the page
// header over a rule, up to three group levels, a data level with its detail and sub-detail
// levels, and a page footer with the date, the time and "Página" with the page number. Rows are
// laid on a grid whose width in weights is the first row's.
#pragma once
#include "platform/report/rpObjetos.h"
#include <vector>

namespace rp {

// One cell of a row: a literal text or a field of its level's data set, with its share of the
// row's width. Cells word-wrap and stretch to their text. A cell may span rows: the rows below
// leave its share free, so a cell over several narrower ones spans their columns by its weight.
struct TfrxCeldaDef {
  QString Texto{};
  QString Campo{};
  int Peso = 1;
  int Filas = 1;  // rows spanned, this one included
  bool Negrita = false;
  TfrxHAlign HAlign = haLeft;
  TfrxDisplayFormat Formato{};
  TfrxMapaValores Mapa{};
};
using TfrxFilaDef = std::vector<TfrxCeldaDef>;

// A data level: its report data set (by name), its rows, and the levels under it (a master's
// details, a detail's sub-details).
struct TfrxNivelDef {
  QString Datos{};
  std::vector<TfrxFilaDef> Filas{};
  bool ImprimirSiDetalleVacio = false;
  bool Divisible = false;  // may continue on the next page
  std::vector<TfrxNivelDef> Detalles{};
};

// A group of the master level: the caption and the field's value head every run of equal values.
struct TfrxGrupoDef {
  QString Campo{};
  QString Rotulo{};
  bool Repetir = false;  // printed again on each page its records continue on
};

struct TfrxListadoDef {
  QString Titulo{};
  bool Apaisado = false;
  QString Fuente = QStringLiteral("Times New Roman");
  int Tamanio = 10;
  std::vector<TfrxFilaDef> Encabezados{};
  std::vector<TfrxGrupoDef> Grupos{};  // at most three, outermost first
  TfrxNivelDef Maestro{};
};

// Adds a page laid out from the definition to the report, binding each level to the report data
// set of its name (EfrxError when one is missing, or for more than three groups or levels).
TfrxReportPage* frxDisenarListado(TfrxReport& informe, const TfrxListadoDef& definicion);

}  // namespace rp
