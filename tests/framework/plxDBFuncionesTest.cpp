/*
 * Tests the data-set helpers against the fixture modules of TModulosDePrueba. The helpers cover
 * three jobs: finding components and sources by name across modules, running server transactions
 * over a list of source names, and opening, closing and emptying tables. The fixture's diario
 * records each server call as text, such as "start", "savepoint", "commit" or "open nxqCargos".
 * Each test clears it just before the calls it checks and then compares it with the exact expected
 * sequence, so calls made during setup never count.
 */
#include "framework/plxDBFunciones.h"

#include "core/qvLog.h"
#include "framework/plxFunciones.h"
#include "plxPruebaDatos.h"

#include <gtest/gtest.h>

using namespace plx;

namespace {

// Reads the Valor column of every row by row index, first to last, so the result shows what the
// data set holds in memory.
QStringList Valores(TDataSet& dataSet) {
  QStringList valores;
  for (int fila = 0; fila < dataSet.RecordCount(); ++fila)
    valores << dataSet.FieldValueAt(fila, dataSet.FieldByName("Valor")).toString();
  return valores;
}

// Appends and posts at once, so the row is part of whatever transaction level is open when it is
// added.
void Agregar(TDataSet& dataSet, const QString& valor) {
  dataSet.Append();
  dataSet.FieldByName("Valor")->SetAsString(valor);
  dataSet.Post();
}

}  // namespace

// Modules are searched in list order, so a name found in the first module wins over the same name
// in a later one. Names match whatever their case, as "NDSDOCENTES" and "ndscargos" show.
TEST(Busqueda, GanaElPrimerModuloYSeIgnoraLaCaja) {
  TModulosDePrueba prueba;
  QObject* primero = prueba.Modulo();
  TDataSource* docentes = prueba.Fuente("Docentes", primero);
  QObject* segundo = prueba.Modulo();
  prueba.Fuente("Docentes", segundo);
  TDataSource* cargos = prueba.Fuente("Cargos", segundo);
  // A null module at the front must be passed over rather than stop or break the search.
  prueba.modulos.prepend(nullptr);
  EXPECT_EQ(plxBuscarComponente(prueba.modulos, "NDSDOCENTES"), docentes);
  EXPECT_EQ(plxBuscarFuente(prueba.modulos, "ndscargos"), cargos);
  // Component lookup also reaches the data set behind a source under its own nxq name, while
  // plxBuscarFuente returns only data sources.
  EXPECT_EQ(plxBuscarComponente(prueba.modulos, "nxqCargos"), cargos->DataSet());
  EXPECT_EQ(plxBuscarFuente(prueba.modulos, "nxqCargos"), nullptr);  // not a data source
  EXPECT_EQ(plxBuscarComponente(prueba.modulos, "ndsFalta"), nullptr);
  prueba.modulos.removeFirst();
  // plxBuscarEnLista searches a plain component list the same way, skipping null and ignoring
  // case. A source absent from that list gives null even though a module holds it.
  EXPECT_EQ(plxBuscarEnLista({nullptr, cargos, docentes}, "NDSDocentes"), docentes);
  EXPECT_EQ(plxBuscarEnLista({cargos}, "ndsDocentes"), nullptr);
}

// Both existing sources share one server transaction: one start, one rollback. Undoing also drops
// the rows appended in memory, so each table is back to its single row "uno".
TEST(Transacciones, DeshacerVuelveAtrasServidorYMemoria) {
  TModulosDePrueba prueba;
  TDataSource* cargos = prueba.Fuente("Cargos");
  TDataSource* docentes = prueba.Fuente("Docentes");
  plxAbrirTabla(cargos);
  plxAbrirTabla(docentes);
  // ndsFalta names no source; because the list begins with an existing one, the transaction still
  // opens for the two that exist.
  const QStringList nombres{"ndsCargos", "ndsFalta", "ndsDocentes"};
  prueba.diario.clear();
  plxIniciarTransaccion(prueba.modulos, nombres);
  Agregar(*cargos->DataSet(), "dos");
  Agregar(*docentes->DataSet(), "tres");
  plxDeshacerTransaccion(prueba.modulos, nombres);
  EXPECT_EQ(Valores(*cargos->DataSet()), QStringList{"uno"});
  EXPECT_EQ(Valores(*docentes->DataSet()), QStringList{"uno"});
  plxIniciarTransaccion(prueba.modulos, nombres);
  Agregar(*cargos->DataSet(), "dos");
  plxConfirmarTransaccion(prueba.modulos, nombres);
  EXPECT_EQ(Valores(*cargos->DataSet()), (QStringList{"uno", "dos"}));
  // Confirming leaves the data set out of transaction state as well as committing on the server.
  EXPECT_FALSE(cargos->DataSet()->InTransaction());
  EXPECT_EQ(prueba.diario, (QStringList{"start", "rollback", "start", "commit"}));
}

// A start while a transaction is already open sets a server savepoint instead of a new
// transaction. Undoing or confirming that inner level rolls back to or releases the savepoint and
// keeps base.nivel at 1. Only the outer undo reaches the server rollback.
TEST(Transacciones, UnaGrillaDentroDeOtraTransaccionUsaUnPuntoDeGuardado) {
  TModulosDePrueba prueba;
  TDataSource* cargos = prueba.Fuente("Cargos");
  plxAbrirTabla(cargos);
  TDataSet& dataSet = *cargos->DataSet();
  const QStringList nombres{"ndsCargos"};
  prueba.diario.clear();
  plxIniciarTransaccion(prueba.modulos, nombres);  // the item dialog's own transaction
  Agregar(dataSet, "del dialogo");

  plxIniciarTransaccion(prueba.modulos, nombres);  // a record grid inside the dialog
  Agregar(dataSet, "de la grilla");
  plxDeshacerTransaccion(prueba.modulos, nombres);
  EXPECT_EQ(Valores(dataSet), (QStringList{"uno", "del dialogo"}));
  // Only the grid's row is gone; the dialog's row and the outer level remain.
  EXPECT_EQ(prueba.base.nivel, 1);

  plxIniciarTransaccion(prueba.modulos, nombres);
  Agregar(dataSet, "guardado");
  // Confirming the inner level releases the savepoint; "guardado" is kept but not yet committed.
  plxConfirmarTransaccion(prueba.modulos, nombres);
  EXPECT_EQ(prueba.base.nivel, 1);  // the dialog's transaction stays open
  EXPECT_EQ(dataSet.TransactionLevel(), 1);

  plxDeshacerTransaccion(prueba.modulos, nombres);  // the dialog is cancelled
  // The outer rollback drops "del dialogo" and also "guardado", whose savepoint had been released,
  // leaving only the initial row.
  EXPECT_EQ(Valores(dataSet), QStringList{"uno"});
  EXPECT_EQ(prueba.diario, (QStringList{"start", "savepoint", "rollback to savepoint", "savepoint",
                                        "release", "rollback"}));
}

// None of these calls reaches the server. The cases are an empty list, a list starting with a name
// that finds no source, a list starting with a source built here without a database, and a start
// or undo made while plxVerificandoRequeridos is set.
TEST(Transacciones, CasosEnQueNoSeHaceNada) {
  TModulosDePrueba prueba;
  TDataSource* cargos = prueba.Fuente("Cargos");
  // Built by hand rather than through Fuente, with a bare TDataSet given no database.
  auto* sinBase = new TDataSource(prueba.modulos.back());
  sinBase->SetName("ndsSinBase");
  sinBase->SetDataSet(new TDataSet(prueba.modulos.back()));
  plxAbrirTabla(cargos);
  prueba.diario.clear();
  plxIniciarTransaccion(prueba.modulos, {});
  plxIniciarTransaccion(prueba.modulos, {"ndsFalta", "ndsCargos"});
  plxIniciarTransaccion(prueba.modulos, {"ndsSinBase", "ndsCargos"});
  // While required values are being checked, both the start and the undo below are skipped.
  plxVerificandoRequeridos = true;
  plxIniciarTransaccion(prueba.modulos, {"ndsCargos"});
  plxDeshacerTransaccion(prueba.modulos, {"ndsCargos"});
  plxVerificandoRequeridos = false;
  EXPECT_TRUE(prueba.diario.isEmpty());
  EXPECT_FALSE(cargos->DataSet()->InTransaction());
  plxDeshacerTransaccion(prueba.modulos, {"ndsCargos"});  // nothing open: nothing to undo
  EXPECT_TRUE(prueba.diario.isEmpty());
}

// plxConfirmarYReabrir commits and then reopens the source's query, so the data set is active
// afterwards. The diario is cleared after the start, so only those two calls are compared.
TEST(Transacciones, ConfirmarYReabrir) {
  TModulosDePrueba prueba;
  TDataSource* cargos = prueba.Fuente("Cargos");
  plxAbrirTabla(cargos);
  plxIniciarTransaccion(prueba.modulos, {"ndsCargos"});
  prueba.diario.clear();
  plxConfirmarYReabrir(prueba.modulos, {"ndsCargos"});
  EXPECT_EQ(prueba.diario, (QStringList{"commit", "open nxqCargos"}));
  EXPECT_TRUE(cargos->DataSet()->Active());
}

// Opening a detail first opens its chain of masters, outermost first: Docentes, then Planes, then
// Materias. A second open of an active table and a null source add nothing to the diario. Closing
// a master also closes its direct detail, but not the detail's own detail.
TEST(Tablas, SeAbrenTrasSuCadenaDeMaestrosYSeCierranTrasSusDetalles) {
  TModulosDePrueba prueba;
  TDataSource* carreras = prueba.Fuente("Carreras");
  TDataSource* planes = prueba.Fuente("Planes");
  TDataSource* materias = prueba.Fuente("Materias");
  TDataSource* docentes = prueba.Fuente("Docentes");
  // Builds the chain Docentes → Planes → Materias, each data set taking the previous source as its
  // master.
  planes->DataSet()->SetMasterSource(docentes);
  materias->DataSet()->SetMasterSource(planes);
  prueba.diario.clear();
  plxAbrirTabla(materias);
  plxAbrirTabla(materias);
  plxAbrirTabla(carreras);  // the programme list is never opened here
  plxAbrirTabla(nullptr);
  // Each query is opened only once, although Materias was asked for twice.
  EXPECT_EQ(prueba.diario, (QStringList{"open nxqDocentes", "open nxqPlanes", "open nxqMaterias"}));
  EXPECT_FALSE(carreras->DataSet()->Active());

  plxCerrarTabla(docentes);
  EXPECT_FALSE(docentes->DataSet()->Active());
  EXPECT_FALSE(planes->DataSet()->Active());
  EXPECT_TRUE(materias->DataSet()->Active());  // one level of details only
}

// A query that fails to open does not throw to the caller. Its data set stays closed and the log
// line names the function, the query, its source and the query's message.
TEST(Tablas, UnaTablaQueNoAbreQuedaCerradaYDejaRegistro) {
  TModulosDePrueba prueba;
  TDataSource* cargos = prueba.Fuente("Cargos");
  // With fallar set, the fixture query fails on open with the message "tabla inexistente" that the
  // log check expects.
  TModulosDePrueba::Consulta(cargos)->fallar = true;
  EXPECT_NO_THROW(plxAbrirTabla(cargos));
  EXPECT_FALSE(cargos->DataSet()->Active());
  // On failure, the << prints the actual last log line next to the expectation.
  EXPECT_TRUE(qv::qvUltimaLineaLog().contains(
      "plxDBFunciones.plxAbrirTabla: No se pudo abrir nxqCargos de ndsCargos. tabla inexistente"))
      << qv::qvUltimaLineaLog().toStdString();
}

// Emptying a closed table writes nothing. Of the two tables opened afterwards, only Cargos, which
// went through plxAbrirTabla, is emptied; Carreras, opened straight on its data set, is not.
TEST(Tablas, VaciarSoloConsultasAbiertas) {
  TModulosDePrueba prueba;
  TDataSource* cargos = prueba.Fuente("Cargos");
  TDataSource* carreras = prueba.Fuente("Carreras");
  plxVaciarTabla(cargos);
  plxAbrirTabla(cargos);
  carreras->DataSet()->Open();
  prueba.diario.clear();
  plxVaciarTabla(cargos);
  plxVaciarTabla(carreras);
  EXPECT_EQ(prueba.diario, QStringList{"vaciar nxqCargos 0"});
}
