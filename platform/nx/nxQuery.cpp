// nxQuery.cpp — a data set filled by SQL sent to the server.
#include "platform/nx/nxQuery.h"

#include "platform/nx/nxSentencias.h"

// Rebuilds the parameters only when the joined text differs from the one they were made from.
// Names are gathered over every statement in order of first use, ignoring case, so ":Id" in one
// statement and ":id" in the next are one parameter.
TParams& TnxQuery::Params() {
  const QString texto = SQL.join('\n');
  if (texto != textoParametros_) {
    QStringList nombres;
    for (const auto& sentencia : nxDividirSentencias(texto))
      for (const auto& n : nxPrepararSentencia(sentencia).parametros)
        if (!nombres.contains(n, Qt::CaseInsensitive)) nombres << n;
    params_.Rebuild(nombres);
    textoParametros_ = texto;
  }
  return params_;
}

TnxResultado TnxQuery::Ejecutar() {
  TnxDatabase& db = CheckDatabase();
  const TnxValores valores = Params().Values();
  TnxResultado r = db.EjecutarTexto(SQL.join('\n'), valores, Timeout);
  afectadas_ = r.Afectadas;
  return r;
}

void TnxQuery::ExecSQL() {
  Ejecutar();
}

void TnxQuery::InternalOpen() {
  const TnxResultado r = LoadText(SQL.join('\n'), Params().Values(), Timeout, true);
  afectadas_ = r.Afectadas;
  // A text whose last statement yields no columns, such as a lone UPDATE, cannot open the data
  // set; ExecSQL is the way to run it.
  if (r.Campos.isEmpty())
    throw EDatabaseError(QStringLiteral("%1: la consulta no devuelve filas.").arg(Name()));
}
