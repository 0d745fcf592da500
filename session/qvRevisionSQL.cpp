/*
 * Checks an in-memory query's statements by preparing each one on the presentation's connection as
 * libpq's unnamed statement, without running it, and gathers every fault as a text line.
 * qvRevisarDataSet passes a Revision each SELECT text and each write text in turn. Revision splits
 * a text into statements and checks write parameters against the declared fields. For a query's
 * last statement, it describes the prepared result and compares its columns with the data fields.
 * Faults accumulate in Revision::fallas, each prefixed with the data set's name and the text's
 * label.
 */
#include "session/qvRevisionSQL.h"

#include <libpq-fe.h>

#include <memory>

#include "platform/nx/nxDataSet.h"
#include "platform/nx/nxDatabase.h"
#include "platform/nx/nxSentencias.h"
#include "session/qmtMemTable.h"
#include "session/qmtTextoSQL.h"

namespace {

using Resultado = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Whether a field of the declared type and size holds a column as the loader reads it.
bool tipoCompatible(const TField& campo, const TnxCampo& columna) {
  // The integer widths count as interchangeable, so an ftInteger field accepts an ftLargeint
  // column.
  const TFieldType tipo = nxTipoCampo(columna);
  const auto entero = [](TFieldType t) {
    return t == ftSmallint || t == ftInteger || t == ftLargeint;
  };
  switch (campo.DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
      return entero(tipo);
    // A currency field also needs a float column. A string field needs the exact length too, so a
    // 170-character field against a 100-character column fails.
    case ftFloat:
    case ftCurrency:
      return tipo == ftFloat;
    case ftString:
      return tipo == ftString && columna.Tamanio == campo.Size();
    case ftMemo:
      return tipo == ftString || tipo == ftMemo;
    default:
      return tipo == campo.DataType();
  }
}

// Types not listed here, memo among them, read as text without limit in the message.
QString nombreTipo(const TnxCampo& columna) {
  switch (nxTipoCampo(columna)) {
    case ftString:
      return QStringLiteral("texto de %1").arg(columna.Tamanio);
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
      return QStringLiteral("entero");
    case ftFloat:
      return QStringLiteral("número");
    case ftBoolean:
      return QStringLiteral("lógico");
    case ftDate:
      return QStringLiteral("fecha");
    case ftDateTime:
      return QStringLiteral("fecha y hora");
    case ftBlob:
      return QStringLiteral("binario");
    default:
      return QStringLiteral("texto sin límite");
  }
}

class Revision {
 public:
  Revision(TnxDatabase& base, const TnxMemQuery& q) : conn_(base.Conexion().pg()), q_(q) {}

  // Prepares every statement of a text; the last one's result is checked against the fields
  // when it is a SELECT.
  void Texto(const QString& cual, const QString& texto, bool esConsulta) {
    // A refused statement is recorded, and the statements after it are still prepared.
    const QStringList sentencias = nxDividirSentencias(texto);
    for (int i = 0; i < sentencias.size(); ++i) {
      const TnxSentencia s = nxPrepararSentencia(sentencias[i]);
      // Parameters are checked only for writes, and before preparing, so a bad name is reported
      // even when the server also refuses the statement.
      if (!esConsulta) Parametros(cual, s.parametros);
      const QByteArray sql = s.sql.toUtf8();
      // Preparing with the empty name replaces the unnamed statement each time, so it has to be
      // described at once, before the next statement is prepared.
      Resultado preparado(PQprepare(conn_, "", sql.constData(), 0, nullptr), &PQclear);
      if (PQresultStatus(preparado.get()) != PGRES_COMMAND_OK) {
        Falla(cual, QString::fromUtf8(PQresultErrorMessage(preparado.get())).trimmed());
        continue;
      }
      // Only a query's last statement is described; earlier statements and every write are only
      // prepared.
      if (!esConsulta || i != sentencias.size() - 1) continue;
      Resultado descrito(PQdescribePrepared(conn_, ""), &PQclear);
      Columnas(cual, descrito.get());
    }
  }

  QStringList fallas;

 private:
  void Falla(const QString& cual, const QString& texto) {
    fallas << QStringLiteral("%1 (%2): %3").arg(q_.Name(), cual, texto);
  }

  // ":OLD_Carrera" drops the prefix, case-insensitively, and checks "Carrera"; a name without the
  // prefix is checked as it is.
  void Parametros(const QString& cual, const QStringList& nombres) {
    static const QString kAnterior = QStringLiteral("OLD_");
    for (const QString& nombre : nombres) {
      const QString campo =
          nombre.startsWith(kAnterior, Qt::CaseInsensitive) ? nombre.mid(kAnterior.size()) : nombre;
      if (!q_.FindField(campo))
        Falla(cual, QStringLiteral("el parámetro :%1 no nombra un campo declarado").arg(nombre));
    }
  }

  void Columnas(const QString& cual, const PGresult* r) {
    const QVector<TnxCampo> columnas = nxCamposDe(r);
    const QStringList nombres = nxNombresColumnas(columnas);
    for (int i = 0; i < q_.FieldCount(); ++i) {
      const TField& campo = *q_.Fields(i);
      // Only data fields have to come from the result; calculated fields are skipped.
      if (campo.FieldKind() != fkData) continue;
      // The search runs back from the last column, so when a column name repeats, the last one is
      // compared.
      qsizetype j = nombres.size() - 1;
      while (j >= 0 && campo.FieldName().compare(nombres[j], Qt::CaseInsensitive) != 0) --j;
      if (j < 0) {
        Falla(cual, QStringLiteral("falta el campo %1 en el resultado").arg(campo.FieldName()));
        continue;
      }
      if (!tipoCompatible(campo, columnas[j]))
        Falla(cual, QStringLiteral("el campo %1 llega como %2")
                        .arg(campo.FieldName(), nombreTipo(columnas[j])));
    }
  }

  PGconn* conn_;
  const TnxMemQuery& q_;
};

}  // namespace

QStringList qvRevisarDataSet(TnxDatabase& base, const TnxMemQuery& q) {
  Revision r(base, q);
  // The SELECT is checked with its master lines. It is checked without them too, but only when
  // dropping them changes the text. The re-read is built from the master version.
  const QString conMaestro = qmt::qmtTextoConsulta(q.SQL, true);
  r.Texto(QStringLiteral("SELECT"), conMaestro, true);
  const QString sinMaestro = qmt::qmtTextoConsulta(q.SQL, false);
  if (sinMaestro != conMaestro) r.Texto(QStringLiteral("SELECT sin maestro"), sinMaestro, true);
  if (!q.IdentityField.isEmpty())
    r.Texto(QStringLiteral("relectura"),
            qmt::qmtTextoRelectura(conMaestro, q.IdentityField, q.ActivarMaestro()), true);
  r.Texto(QStringLiteral("SQLInsert"), q.SQLInsert.join(QLatin1Char('\n')), false);
  r.Texto(QStringLiteral("SQLUpdate"), q.SQLUpdate.join(QLatin1Char('\n')), false);
  r.Texto(QStringLiteral("SQLDelete"), q.SQLDelete.join(QLatin1Char('\n')), false);
  return r.fallas;
}

// Only direct children that are in-memory queries are checked, and their faults are appended in
// child order.
QStringList qvRevisarModulo(TnxDatabase& base, const QObject& modulo) {
  QStringList fallas;
  for (const QObject* hijo : modulo.children())
    if (const auto* q = dynamic_cast<const TnxMemQuery*>(hijo))
      fallas << qvRevisarDataSet(base, *q);
  return fallas;
}
