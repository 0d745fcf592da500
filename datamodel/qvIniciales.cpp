/*
 * Wraps each listed data set's new-record handler so that the handler it had runs first, and then
 * the listed field takes its value.
 */
#include "datamodel/qvIniciales.h"

#include "session/qmtMemTable.h"

void qvFijarIniciales(TqvModuloDatos& modulo, std::span<const TqvInicial> iniciales) {
  for (const TqvInicial& i : iniciales) {
    TnxMemQuery& d = modulo.DataSet(QLatin1String(i.dataSet));
    d.OnNewRecord = [previo = d.OnNewRecord, campo = QLatin1String(i.campo),
                     valor = i.valor](TDataSet* ds) {
      if (previo) previo(ds);
      ds->FieldByName(campo)->SetAsVariant(valor);
    };
  }
}
