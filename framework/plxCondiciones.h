// plxCondiciones.h — the conditions of a point: lines "Source.Field=Value" evaluated against the
// current values of the data sets, joined by AND or, with OperadorOR, by OR.
#pragma once
#include "framework/plxClasses.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace plx {

struct TCondicion {
  QString fuente;  // data-source name
  QString campo;
  QString valor;
};

// The condition lines of a text, numbered from 0; a line without "." before "=" gives nothing
// (it keeps its number).
QList<std::optional<TCondicion>> plxLeerCondiciones(const QString& texto);

// The current value of a field as text; nothing when the source or its field does not exist.
using TValorCampo =
    std::function<std::optional<QString>(const QString& fuente, const QString& campo)>;

// Field values from the data sources of a module list (plxBuscarComponente); a closed data set is
// opened first.
TValorCampo plxValorEnModulos(const QList<QObject*>& modulos);

// Applies the point's conditions to mostrar. A text without "=" leaves it unchanged; a line whose
// value is not found is skipped. Without OperadorOR (and for line 0) every line must hold; with it,
// a later line that holds suffices. Values compare ignoring case.
void EvaluarCondicion(const TPunto& punto, bool& mostrar, const TValorCampo& valor);

// Told before a point's visibility is set: the point, the sub-point (-1 for the point) and the
// result, which the handler may change.
using TAlMostrarPunto = std::function<void(int punto, int subPunto, bool& mostrar)>;

// Evaluates every point, and the sub-points of the points left visible, each starting from its
// definition's Visible, and sets the points' Visible.
void EvaluarCondiciones(TArchivoPLX& archivo, const TValorCampo& valor,
                        const TAlMostrarPunto& alMostrarPunto = {});

}  // namespace plx
