// nxTable.h — a table of a database opened by name, edited record by record under record locks.
#pragma once
#include <QStringList>

#include "platform/nx/nxDataSet.h"

class TnxTable : public TnxDataSet {
 public:
  using TnxDataSet::TnxDataSet;
  ~TnxTable() override;

  QString TableName;  // compared ignoring case
  // The fields (separated by ";") or the name of an index of the table that order the rows;
  // with a master source and no detail fields, the same fields follow the master's.
  QString IndexName;
  // How long an edit waits for the record lock another session holds, in ms; then it fails
  // with 10249 (10241 when the wait is 0).
  int LockTimeout = 0;

  // Reads the rows again, staying on the same record when it still exists.
  void Refresh();

 protected:
  void InternalOpen() override;
  void InternalClose() override;
  // Locks the current record and reads its values afresh.
  void InternalEdit() override;
  void ApplyPost(bool inserting) override;
  void ApplyDelete() override;
  void InternalCancel() override;

 private:
  // The statement that reads the rows (those meeting the condition), in the table's order.
  TnxLlamada Lectura(const QString& condicion, const TnxValores& valores);
  TnxResultado Leer(const QString& condicion = {}, const TnxValores& valores = {});
  QVariant ClaveActual() const;
  QString CondicionClave(const QString& prefijo) const;
  QString Identificador(const QString& nombre) const;
  void Desbloquear();
  // An update or delete that touched no row (another user deleted the record) raises 10241.
  void ExigirRegistro(const TnxResultado& resultado) const;

  QString nombre_;      // the table's name on the server
  QStringList clave_;   // the primary key's columns
  QStringList orden_;   // the columns that order the rows
  QVariant bloqueada_;  // key of the record this table holds locked
};
