// plxDBFunciones.h — the framework's link to the data modules of an open presentation: data
// sources found by name, tables opened after their masters and closed after their details, and
// record edits run inside transactions of the server and of the data sets in memory.
#pragma once
#include "platform/db/DB.h"
#include "platform/nx/nxDatabase.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace plx {

// The data modules in which names are resolved, in order: the first that has a name wins.
using TListaModulos = QList<QObject*>;

// A server database's transactions, as the session layer's database offers them.
class IplxBaseDatos {
 public:
  virtual ~IplxBaseDatos() = default;
  virtual bool InTransaction() const = 0;
  // Inside an open transaction this starts a savepoint.
  virtual void StartTransaction() = 0;
  // Both end the innermost level: a savepoint is released or undone, the outer transaction stays.
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
};

// The transactions of a database of the client layer.
class TplxBaseDatosNexus : public IplxBaseDatos {
 public:
  explicit TplxBaseDatosNexus(TnxDatabase& baseDatos) : baseDatos_(baseDatos) {}
  bool InTransaction() const override { return baseDatos_.InTransaction(); }
  void StartTransaction() override { baseDatos_.StartTransaction(); }
  void Commit() override { baseDatos_.Commit(); }
  void Rollback() override { baseDatos_.Rollback(); }

 private:
  TnxDatabase& baseDatos_;
};

// Implemented by the query data set that writes its changes to the server (the session layer's
// TnxMemQuery, which can hand out a TplxBaseDatosNexus over its database).
class IplxConsultaServidor {
 public:
  virtual ~IplxConsultaServidor() = default;
  // The transactions of the data set's database; none without a database.
  virtual IplxBaseDatos* Transacciones() const = 0;
  // Deletes every record, writing each deletion back; with desligarMaestro, every record of the
  // table, without the master's restriction.
  virtual void Vaciar(bool desligarMaestro) = 0;
  // A list that writes nothing reads its rows again when its database has written or undone
  // something since it read them; nothing while its record is being edited.
  virtual void ReleerLista() {}
};

// The first component of the name, ignoring case, owned by the first module that has one.
QObject* plxBuscarComponente(const TListaModulos& modulos, const QString& nombre);
TDataSource* plxBuscarFuente(const TListaModulos& modulos, const QString& nombre);

// The first data source of the list whose name equals the name ignoring case.
TDataSource* plxBuscarEnLista(const QList<TDataSource*>& lista, const QString& nombre);
// The field that a lookup list or a cell binds from its Campo: the text after the last "$" (the
// marks "lookup$", "calc$", "total$"), else the whole.
QString plxCampoEnlazado(const QString& campo);

// Transactions over the named data sources; the first name's data set gives the database. Each
// call acts on one level: started inside an open transaction, the database takes a savepoint and
// every data set its own check point, so a rollback undoes only this level's work and a commit
// commits nothing of the outer transaction. Nothing happens while the required-information check
// runs, for an empty list or when the first name has no database.
void plxIniciarTransaccion(const TListaModulos& modulos, const QStringList& nombres);
void plxDeshacerTransaccion(const TListaModulos& modulos, const QStringList& nombres);
void plxConfirmarTransaccion(const TListaModulos& modulos, const QStringList& nombres);
// Commits, then closes and reopens every named data set.
void plxConfirmarYReabrir(const TListaModulos& modulos, const QStringList& nombres);

// Opens the source's data set after its master chain; a data set that fails to open stays closed
// and the failure is written to the diagnostic log. The programme and academic-unit lists are
// never opened, closed or emptied here.
void plxAbrirTabla(TDataSource* fuente);
// Closes the source's data set after its direct details.
void plxCerrarTabla(TDataSource* fuente);
// Deletes every record of an open server query, keeping its master link.
void plxVaciarTabla(TDataSource* fuente);

}  // namespace plx
