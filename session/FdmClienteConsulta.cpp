#include "session/FdmClienteConsulta.h"

#include "platform/nx/nxDataSet.h"
#include "platform/nx/nxDatabase.h"

void TdmClienteConsulta::Refresh() {
  Close();
  Open();
}

void TdmClienteConsulta::InternalOpen() {
  if (!Database) throw EDatabaseError(QStringLiteral("%1: no tiene base de datos").arg(Name()));
  const TnxResultado resultado = Database->EjecutarTexto(SQL, {}, Timeout);
  if (FieldDefs().Count() == 0) {
    FieldDefs().Clear();
    for (const auto& campo : resultado.Campos) {
      const TFieldType tipo = nxTipoCampo(campo);
      FieldDefs().Add(campo.Nombre, tipo, tipo == ftString ? campo.Tamanio : 0);
    }
  }
  TDataSet::InternalOpen();
  ClearRows();
  for (const auto& fila : resultado.Filas) LoadRow(std::vector<QVariant>(fila.begin(), fila.end()));
  ResyncAfterLoad();
}
