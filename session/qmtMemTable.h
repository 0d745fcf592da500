// qmtMemTable.h — TnxMemQuery, the data set of every data module: filled from one SELECT sent to
// the server, edited in memory, and writing every insert, update and delete back to the server
// through its own statements, each in its own (nested) transaction.
#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "framework/plxDBFunciones.h"
#include "platform/nx/nxDataSet.h"
#include "platform/nx/nxPorTexto.h"
#include "session/qmtValoresIniciales.h"

class TnxSession;

// A server query data set, so the framework runs its record edits in the database's transactions.
// Its statements take TimeoutConsulta() as their time-out (not the Timeout of other data sets).
// A write of one record, with the re-reading of an inserted or updated record, is one round trip
// (two when a text of several statements has a statement naming the key that is not a plain
// UPDATE or DELETE). An update or delete whose statement naming IdentityField in its condition
// (":OLD_key" in an update, ":key" in a delete) touches no row is refused with 10241 and undone;
// the record keeps the user's values.
class TnxMemQuery : public TnxDataSet, public plx::IplxConsultaServidor {
 public:
  explicit TnxMemQuery(QObject* owner = nullptr);
  ~TnxMemQuery() override;

  // The SELECT that fills the data set, one line per entry. "SIS_MODELO" stands for the model
  // database; with a master, the last two lines are "WHERE" and the master's condition.
  QStringList SQL;
  // The statements that write one record back: ":name" takes the field's value, ":OLD_name" the
  // field's value at its last successful write or read.
  QStringList SQLInsert;
  QStringList SQLUpdate;
  QStringList SQLDelete;
  // The auto-increment key: when set, a written record is read back from the server by it.
  QString IdentityField;
  QString KeyFields() const override { return IdentityField; }
  // The master data source by name ("module.source" or "source"); setting the master source
  // rewrites it.
  QString Maestro;

  // Whether the master restricts the rows; a change reopens an open data set.
  bool ActivarMaestro() const { return activarMaestro_; }
  void SetActivarMaestro(bool activar);
  // The session of the statements: the database's unless one was set.
  TnxSession* Session() const;
  void SetSession(TnxSession* session) { session_ = session; }
  // True while deleting a record empties its detail data sets on the server.
  bool EliminandoDetalles() const { return eliminandoDetalles_; }

  // Closes and opens again, reading the rows anew.
  void Reabrir();
  // Deletes every row, on the server too. With desvincular, the rows are those of every master:
  // the data set is reopened without its master for the deletion. Ends open or closed as it was.
  void Vaciar(bool desvincular = false) override;
  // The transactions of Database (none without one); valid until the next call.
  plx::IplxBaseDatos* Transacciones() const override;
  // Reads the current record again from the server by IdentityField (nothing without one).
  void RefrescarRegistro();
  void ReleerLista() override;
  // Notes a set-up fault of this data set in "ErroresBD.txt"; nothing is raised or shown.
  void RegistrarError(const QString& texto);

  // Time-out of every query's statements in milliseconds; 60000 until the session sets it.
  static int TimeoutConsulta();
  static void FijarTimeoutConsulta(int milisegundos);

 protected:
  void InternalOpen() override;
  // Big integers become integers and floats get precision 2, as the data modules expect.
  TFieldDef DefinicionColumna(const TnxCampo& columna, const QString& nombre) const override;
  void ApplyPost(bool inserting) override;
  void ApplyDelete() override;
  void MasterChanged() override;
  void ReloadUndone() override;
  void DoBeforeInsert() override;
  void DoAfterInsert() override;
  void DoOnNewRecord() override;
  void DoAfterPost() override;

 private:
  enum TipoEscritura { kModificar, kAgregar, kEliminar };
  class Ocupado;
  // A statement of one of the data set's texts, each parameter bound to its field once.
  struct Enlazada {
    TnxSentencia sentencia;
    std::vector<std::pair<const TField*, bool>> campos;  // field (or none); takes the old value
    std::optional<TnxSentencia> exigente;  // the form that fails when it touches no row
    // Whether the statement has the parameter, its name compared ignoring case; the answer for
    // the last name asked is kept, as every write of the data set asks the same.
    bool Nombra(const QString& parametro) const;
    mutable std::optional<std::pair<QString, bool>> nombrado;
  };
  using Enlazadas = std::vector<Enlazada>;

  bool Ocupada() const { return ocupado_ > 0; }
  TnxDatabase& BaseDatos() const;
  // The text of the inner query, its parameters as the master gives them, and the loading of its
  // rows (none without a text: the data set is a table of its declared fields); with `abrir`,
  // inside the open, the fields are made first.
  QString TextoConsulta() const;
  TnxValores ParametrosConsulta(const QString& texto);
  void Consultar(bool abrir);
  // The statements of a text bound to the fields, made once per text (and parameter form) while
  // the data set is open.
  const Enlazadas& Enlazar(const QString& texto, const QString& forma = kFormaParametro);
  // The calls of bound statements with the current record's values; a null left receives
  // `nulos` when it is valid.
  QVector<TnxLlamada> Llamadas(const Enlazadas& sentencias, const QVariant& nulos = {}) const;
  // The call that re-reads the current record by IdentityField; spends the last generated key.
  // That of a record being inserted takes the key the server generates for it.
  TnxLlamada LlamadaRelectura(bool alta = false);
  // The text of that re-read, made again only when the query's lines, the key or the master's
  // restriction changed.
  const QString& TextoRelectura(bool alta);
  // Reads the rows of the master's current record again.
  void Recargar();
  // The master's current key; 0 without a master or a key.
  qint64 ClaveMaestro() const;
  QString NombreMaestro() const;
  void Escribir(TipoEscritura tipo);
  // The lines of the write's statements joined, made again only when the lines changed.
  const QString& TextoEscritura(TipoEscritura tipo);
  void EscribirCambio(TipoEscritura tipo, const QString& texto);
  void EscribirInsercion(const QString& texto);
  // An insert's text with the reading of the key it generated, and the table it guesses, made
  // again only when the insert's text changed.
  struct Insercion {
    QString texto, tabla, completo;
  };
  const Insercion& TextoInsercion(const QString& texto);
  // The open data sets of the same owner whose master is this one.
  std::vector<TnxMemQuery*> Detalles() const;
  // Deletes, on the server too, the rows that belong to the master's current record.
  void EliminarFilasDe(const TDataSet& maestro);
  // The same, once the data set is open.
  void EliminarFilasAbiertas(const TDataSet& maestro);
  void EliminarTodas();

  bool activarMaestro_ = true;
  TnxSession* session_ = nullptr;
  int ocupado_ = 0;
  bool eliminandoDetalles_ = false;
  qint64 ultimaClaveMaestro_ = 0;
  quint64 leidaEn_ = 0;  // the database's count of changes when the rows were read
  qint64 ultimaClaveGenerada_ = 0;
  TDataSource* maestroConocido_ = nullptr;
  mutable std::unique_ptr<plx::TplxBaseDatosNexus> transacciones_;
  TnxPorTexto<Enlazadas> enlazadas_;  // by text (and form, when not the parameters')
  qmt::TqmtValoresIniciales valoresIniciales_;
  struct Relectura {
    QStringList sql;
    QString clave;
    bool maestro = false;
    QString texto;
  };
  std::array<Relectura, 2> relecturas_;  // of a record written, of a record inserted
  Insercion insercion_;
  std::array<std::pair<QStringList, QString>, 3> escrituras_;  // lines and text, by TipoEscritura
};
