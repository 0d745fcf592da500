// rpFormatos.h — the text a bound value prints as: display formats and value-to-text maps.
#pragma once
#include "platform/report/rpObjetos.h"
#include <QVariant>

namespace rp {

// "#,##0.00"-style number patterns: 0 a required digit, # an optional one, "," thousands grouping,
// "." the decimal point; other characters print as they stand. Output uses "," for decimals and
// "." for thousands.
QString frxFormatearNumero(double valor, const QString& patron);

// "dd/mm/yyyy hh:nn:ss"-style date patterns (m month, n minute, also "mm" right after "h").
QString frxFormatearFecha(const QDateTime& valor, const QString& patron);

// The text of a value: by the format when it has one, else dates as "dd/mm/yyyy", numbers with
// "," for decimals, Booleans as "Sí"/"No", null as empty; then through the map.
QString frxTextoValor(const QVariant& valor, const TfrxDisplayFormat& formato,
                      const TfrxMapaValores& mapa);

}  // namespace rp
