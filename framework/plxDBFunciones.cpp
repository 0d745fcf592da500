/*
 * Finds data sources by name across data modules and runs transactions over them. Each transaction
 * call first goes through Resolver, which takes the database from the first name's data set and
 * gathers every named data set that resolves. The call then starts and commits in name order and
 * rolls data sets back in reverse. The table helpers open a data set after its master chain, close
 * it after its direct details and empty server queries, skipping two lists by name.
 */
#include "framework/plxDBFunciones.h"

#include "core/qvLog.h"
#include "framework/plxFunciones.h"

#include <vector>

namespace plx {

namespace {

// Kept open by the presentation window for its whole life.
bool Excluido(const TDataSet* dataSet) {
  return dataSet->Name() == QLatin1String("nxqCarreras") ||
         dataSet->Name() == QLatin1String("nxqUnidadesAcademicas");
}

TDataSet* DataSetDe(TDataSource* fuente) {
  return fuente ? fuente->DataSet() : nullptr;
}

IplxBaseDatos* BaseDatosDe(TDataSet* dataSet) {
  const auto* consulta = dynamic_cast<IplxConsultaServidor*>(dataSet);
  return consulta ? consulta->Transacciones() : nullptr;
}

struct TTransaccion {
  IplxBaseDatos* baseDatos = nullptr;
  std::vector<TDataSet*> dataSets;
};

// The database and data sets of a call; no database when the call must do nothing.
TTransaccion Resolver(const TListaModulos& modulos, const QStringList& nombres) {
  TTransaccion transaccion;
  if (plxVerificandoRequeridos || nombres.isEmpty()) return transaccion;
  // The database comes only from the first name; a first name with no source, no data set or no
  // server query leaves it null and the call does nothing.
  transaccion.baseDatos = BaseDatosDe(DataSetDe(plxBuscarFuente(modulos, nombres.front())));
  // Names that resolve to no data set are skipped, so the list can be shorter than nombres.
  for (const QString& nombre : nombres)
    if (TDataSet* dataSet = DataSetDe(plxBuscarFuente(modulos, nombre)))
      transaccion.dataSets.push_back(dataSet);
  return transaccion;
}

void Registrar(const QString& rutina, const QString& texto) {
  qv::qvRegistrarLog(QStringLiteral("plxDBFunciones.") + rutina + QStringLiteral(": ") + texto);
}

}  // namespace

QObject* plxBuscarComponente(const TListaModulos& modulos, const QString& nombre) {
  for (QObject* modulo : modulos) {
    if (!modulo) continue;
    // Only direct children are searched, module by module in list order; null modules are skipped.
    for (QObject* componente : modulo->children())
      if (componente->objectName().compare(nombre, Qt::CaseInsensitive) == 0) return componente;
  }
  return nullptr;
}

TDataSource* plxBuscarFuente(const TListaModulos& modulos, const QString& nombre) {
  return dynamic_cast<TDataSource*>(plxBuscarComponente(modulos, nombre));
}

TDataSource* plxBuscarEnLista(const QList<TDataSource*>& lista, const QString& nombre) {
  for (TDataSource* fuente : lista)
    if (fuente && fuente->Name().compare(nombre, Qt::CaseInsensitive) == 0) return fuente;
  return nullptr;
}

void plxIniciarTransaccion(const TListaModulos& modulos, const QStringList& nombres) {
  const TTransaccion t = Resolver(modulos, nombres);
  if (!t.baseDatos) return;
  t.baseDatos->StartTransaction();
  for (TDataSet* dataSet : t.dataSets) dataSet->StartTransaction();
}

void plxDeshacerTransaccion(const TListaModulos& modulos, const QStringList& nombres) {
  const TTransaccion t = Resolver(modulos, nombres);
  if (!t.baseDatos) return;
  // The database is rolled back only while it is in a transaction, but the data sets always roll
  // back, last name first, the reverse of their start order.
  if (t.baseDatos->InTransaction()) t.baseDatos->Rollback();
  for (auto it = t.dataSets.rbegin(); it != t.dataSets.rend(); ++it) (*it)->Rollback();
}

void plxConfirmarTransaccion(const TListaModulos& modulos, const QStringList& nombres) {
  const TTransaccion t = Resolver(modulos, nombres);
  if (!t.baseDatos) return;
  if (t.baseDatos->InTransaction()) t.baseDatos->Commit();
  for (TDataSet* dataSet : t.dataSets) dataSet->Commit();
}

void plxConfirmarYReabrir(const TListaModulos& modulos, const QStringList& nombres) {
  const TTransaccion t = Resolver(modulos, nombres);
  if (!t.baseDatos) return;
  if (t.baseDatos->InTransaction()) t.baseDatos->Commit();
  // Every data set closes before any reopens.
  for (TDataSet* dataSet : t.dataSets) dataSet->Close();
  for (TDataSet* dataSet : t.dataSets) dataSet->Open();
}

void plxAbrirTabla(TDataSource* fuente) {
  TDataSet* dataSet = DataSetDe(fuente);
  if (!dataSet || Excluido(dataSet) || dataSet->Active()) return;
  try {
    // The master opens first; the recursion stops at a missing, excluded or already open master.
    plxAbrirTabla(dataSet->MasterSource());
    dataSet->Open();
  } catch (const std::exception& error) {
    Registrar(QStringLiteral("plxAbrirTabla"),
              QStringLiteral("No se pudo abrir %1 de %2. %3")
                  .arg(dataSet->Name(), fuente->Name(), QString::fromUtf8(error.what())));
  }
}

void plxCerrarTabla(TDataSource* fuente) {
  TDataSet* dataSet = DataSetDe(fuente);
  if (!dataSet || Excluido(dataSet) || !dataSet->Active()) return;
  // Only the direct details are closed before the master.
  for (TDataSet* detalle : dataSet->GetDetailDataSets()) detalle->Close();
  dataSet->Close();
}

void plxVaciarTabla(TDataSource* fuente) {
  TDataSet* dataSet = DataSetDe(fuente);
  if (!dataSet || Excluido(dataSet) || !dataSet->Active()) return;
  if (auto* consulta = dynamic_cast<IplxConsultaServidor*>(dataSet)) consulta->Vaciar(false);
}

QString plxCampoEnlazado(const QString& campo) {
  // For example, "lookup$Nombre" gives "Nombre", and a text without "$" comes back whole.
  const qsizetype signo = campo.lastIndexOf(QLatin1Char('$'));
  return signo < 0 ? campo : campo.mid(signo + 1);
}

}  // namespace plx
