// FdmClienteConsulta.h — the session module's read-only listings: a data set filled from one
// SELECT text run on a database of the server.
#pragma once
#include <QString>

#include "platform/nx/nxDataSet.h"

// Its fields are the SELECT's columns, unless fields were declared; Timeout is the server's
// time-out of the query in ms (0: none).
class TdmClienteConsulta : public TnxDataSet {
 public:
  explicit TdmClienteConsulta(QObject* owner = nullptr) : TnxDataSet(owner) {}

  QString SQL;

  // Closes and opens again, reading the rows afresh.
  void Refresh();

 protected:
  void InternalOpen() override;
};
