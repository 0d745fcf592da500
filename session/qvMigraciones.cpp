#include "session/qvMigraciones.h"

#include <QCoreApplication>
#include <QStringList>

#include "platform/db/DB.h"
#include "session/qmtMemTable.h"

namespace qv {

namespace {

void abrirConMaestro(TDataSet& dataSet) {
  TDataSource* fuente = dataSet.MasterSource();
  if (fuente && fuente->DataSet() && !fuente->DataSet()->Active()) fuente->DataSet()->Open();
  if (!dataSet.Active()) dataSet.Open();
}

void vaciar(TDataSet& dataSet) {
  if (auto* consulta = dynamic_cast<TnxMemQuery*>(&dataSet)) {
    consulta->Vaciar();
    return;
  }
  dataSet.First();
  while (!dataSet.IsEmpty()) dataSet.Delete();
}

// The target's fields that a copy never writes: its key and the fields that link it.
QStringList camposExcluidos(const TDataSet& destino) {
  QStringList nombres = destino.DetailFields().split(QLatin1Char(';'), Qt::SkipEmptyParts) +
                        destino.MasterFields().split(QLatin1Char(';'), Qt::SkipEmptyParts);
  nombres << QStringLiteral("idDomicilios") << QStringLiteral("idFichas");
  if (const auto* consulta = dynamic_cast<const TnxMemQuery*>(&destino))
    nombres << consulta->IdentityField;
  for (QString& nombre : nombres) nombre = nombre.trimmed();
  return nombres;
}

void copiarCampo(const TField& origen, TField& destino) {
  if (origen.DataType() != destino.DataType())
    destino.SetAsString(origen.AsString());
  else if (IsTextType(origen.DataType()) && !origen.IsNull() && destino.Size() > 0)
    destino.SetAsString(origen.AsString().left(destino.Size()));
  else
    destino.SetAsVariant(origen.AsVariant());
}

}  // namespace

void qvCopiarTabla(TDataSet& origen, TDataSet& destino,
                   const std::vector<TDataSet*>& detallesOrigen,
                   const std::vector<TDataSet*>& detallesDestino, bool vaciarPrimero,
                   bool agregar) {
  abrirConMaestro(origen);
  abrirConMaestro(destino);
  if (vaciarPrimero) vaciar(destino);
  const QStringList excluidos = camposExcluidos(destino);
  origen.First();
  while (!origen.Eof()) {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    if (agregar)
      destino.Append();
    else
      destino.Edit();
    for (int i = 0; i < origen.FieldCount(); ++i) {
      const TField& campo = *origen.Fields(i);
      TField* receptor = destino.FindField(campo.FieldName());
      if (!receptor || receptor->FieldKind() != fkData ||
          excluidos.contains(receptor->FieldName(), Qt::CaseInsensitive))
        continue;
      copiarCampo(campo, *receptor);
    }
    destino.Post();
    for (size_t i = 0; i < detallesOrigen.size() && i < detallesDestino.size(); ++i)
      qvCopiarTabla(*detallesOrigen[i], *detallesDestino[i], {}, {}, vaciarPrimero, agregar);
    origen.Next();
  }
}

}  // namespace qv
