#include "session/FdmClienteConsulta.h"

#include "platform/nx/nxDatabase.h"

namespace {

TFieldType tipoCampo(QMetaType::Type tipo) {
  switch (tipo) {
    case QMetaType::Bool:
      return ftBoolean;
    case QMetaType::Short:
      return ftSmallint;
    case QMetaType::Int:
      return ftInteger;
    case QMetaType::LongLong:
      return ftLargeint;
    case QMetaType::Double:
      return ftFloat;
    case QMetaType::QDate:
      return ftDate;
    case QMetaType::QDateTime:
      return ftDateTime;
    case QMetaType::QByteArray:
      return ftBlob;
    default:
      return ftString;
  }
}

}  // namespace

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
      const TFieldType tipo = tipoCampo(campo.Tipo);
      FieldDefs().Add(campo.Nombre, tipo, tipo == ftString ? campo.Tamanio : 0);
    }
  }
  TDataSet::InternalOpen();
  ClearRows();
  for (const auto& fila : resultado.Filas) LoadRow(std::vector<QVariant>(fila.begin(), fila.end()));
  ResyncAfterLoad();
}
