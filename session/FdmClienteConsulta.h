// FdmClienteConsulta.h — the session module's read-only listings: a data set filled from one
// SELECT text run on a database of the server.
#pragma once
#include <QString>

#include "platform/db/DB.h"

class TnxDatabase;

class TdmClienteConsulta : public TDataSet {
 public:
  explicit TdmClienteConsulta(QObject* owner = nullptr) : TDataSet(owner) {}

  TnxDatabase* Database = nullptr;
  QString SQL;
  // Server time-out of the query in ms; 0: none.
  int Timeout = 0;

  // Closes and opens again, reading the rows afresh.
  void Refresh();

 protected:
  void InternalOpen() override;
};
