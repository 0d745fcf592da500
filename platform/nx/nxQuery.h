// nxQuery.h — a data set filled by SQL sent to the server.
#pragma once
#include <QStringList>

#include "platform/nx/nxDataSet.h"

// The SQL is kept as lines; a text of several statements runs them in order, and the last one's
// rows fill the data set. ":name" and ":OLD_name" are parameters, bound by name ignoring case.
class TnxQuery : public TnxDataSet {
 public:
  using TnxDataSet::TnxDataSet;

  // The lines of the SQL text; the parameters follow changes to it.
  QStringList SQL;
  TParams& Params();
  // Runs the text without keeping rows.
  void ExecSQL();
  qint64 RowsAffected() const { return afectadas_; }

 protected:
  void InternalOpen() override;

 private:
  TnxResultado Ejecutar();
  TParams params_;
  QString textoParametros_;  // the text the parameters were made from
  qint64 afectadas_ = 0;
};
