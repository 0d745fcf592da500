// qvMigraciones.h — moving a presentation's data between databases: the row copy of the
// programme transfers.
#pragma once
#include <vector>

class TDataSet;

namespace qv {

// Copies every row of origen into destino by field name (ignoring case), then for each row each
// pair of details (detallesOrigen[i] into detallesDestino[i]) with the same flags. Never copied:
// the target's IdentityField, its master and detail link fields, "idDomicilios" and "idFichas".
// Fields of different types take the value as text; text is cut to the target field's size.
// vaciarPrimero empties the target first (keeping its master); agregar appends a row per source
// row, else the target's current row is edited (a target without rows gets a new one). Each post
// reaches the server through the target's own statements. The data sets stay open.
void qvCopiarTabla(TDataSet& origen, TDataSet& destino,
                   const std::vector<TDataSet*>& detallesOrigen,
                   const std::vector<TDataSet*>& detallesDestino, bool vaciarPrimero, bool agregar);

}  // namespace qv
