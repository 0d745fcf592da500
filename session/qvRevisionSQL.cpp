#include "session/qvRevisionSQL.h"

#include <libpq-fe.h>

#include <memory>

#include "platform/nx/nxDatabase.h"
#include "platform/nx/nxSentencias.h"
#include "session/qmtMemTable.h"
#include "session/qmtTextoSQL.h"

namespace {

using Resultado = std::unique_ptr<PGresult, decltype(&PQclear)>;

// PostgreSQL type oids of the result columns the data sets read.
enum : Oid {
  kBool = 16,
  kBytea = 17,
  kInt8 = 20,
  kInt2 = 21,
  kInt4 = 23,
  kText = 25,
  kFloat4 = 700,
  kFloat8 = 701,
  kBpchar = 1042,
  kVarchar = 1043,
  kDate = 1082,
  kTimestamp = 1114,
  kTimestamptz = 1184,
  kNumeric = 1700,
};

// Whether a column of that type and modifier holds what a field of the type and size holds.
bool tipoCompatible(const TField& campo, Oid oid, int modificador) {
  switch (campo.DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
      return oid == kInt2 || oid == kInt4 || oid == kInt8;
    case ftFloat:
    case ftCurrency:
      return oid == kFloat4 || oid == kFloat8 || oid == kNumeric;
    case ftBoolean:
      return oid == kBool;
    case ftDate:
      return oid == kDate;
    case ftDateTime:
      return oid == kTimestamp || oid == kTimestamptz;
    case ftBlob:
      return oid == kBytea;
    case ftString:
      return (oid == kVarchar || oid == kBpchar) && modificador - 4 == campo.Size();
    case ftMemo:
      return oid == kText || oid == kVarchar || oid == kBpchar;
    default:
      return false;
  }
}

QString nombreTipo(Oid oid, int modificador) {
  switch (oid) {
    case kVarchar:
    case kBpchar:
      return modificador > 4 ? QStringLiteral("texto de %1").arg(modificador - 4)
                             : QStringLiteral("texto sin límite");
    case kText:
      return QStringLiteral("texto sin límite");
    case kInt2:
    case kInt4:
    case kInt8:
      return QStringLiteral("entero");
    case kFloat4:
    case kFloat8:
    case kNumeric:
      return QStringLiteral("número");
    case kBool:
      return QStringLiteral("lógico");
    case kDate:
      return QStringLiteral("fecha");
    case kTimestamp:
    case kTimestamptz:
      return QStringLiteral("fecha y hora");
    case kBytea:
      return QStringLiteral("binario");
    default:
      return QStringLiteral("tipo %1").arg(oid);
  }
}

class Revision {
 public:
  Revision(TnxDatabase& base, const TnxMemQuery& q) : conn_(base.Conexion().pg()), q_(q) {}

  // Prepares every statement of a text; the last one's result is checked against the fields
  // when it is a SELECT.
  void Texto(const QString& cual, const QString& texto, bool esConsulta) {
    const QStringList sentencias = nxDividirSentencias(texto);
    for (int i = 0; i < sentencias.size(); ++i) {
      const TnxSentencia s = nxPrepararSentencia(sentencias[i]);
      if (!esConsulta) Parametros(cual, s.parametros);
      const QByteArray sql = s.sql.toUtf8();
      Resultado preparado(PQprepare(conn_, "", sql.constData(), 0, nullptr), &PQclear);
      if (PQresultStatus(preparado.get()) != PGRES_COMMAND_OK) {
        Falla(cual, QString::fromUtf8(PQresultErrorMessage(preparado.get())).trimmed());
        continue;
      }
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
    for (int i = 0; i < q_.FieldCount(); ++i) {
      const TField& campo = *q_.Fields(i);
      if (campo.FieldKind() != fkData) continue;
      const QByteArray nombre = campo.FieldName().toUtf8();
      int columna = -1;
      for (int j = 0; j < PQnfields(r) && columna < 0; ++j)
        if (campo.FieldName().compare(QString::fromUtf8(PQfname(r, j)), Qt::CaseInsensitive) == 0)
          columna = j;
      if (columna < 0) {
        Falla(cual, QStringLiteral("falta el campo %1 en el resultado").arg(campo.FieldName()));
        continue;
      }
      const Oid oid = PQftype(r, columna);
      const int modificador = PQfmod(r, columna);
      if (!tipoCompatible(campo, oid, modificador))
        Falla(cual, QStringLiteral("el campo %1 llega como %2")
                        .arg(campo.FieldName(), nombreTipo(oid, modificador)));
    }
  }

  PGconn* conn_;
  const TnxMemQuery& q_;
};

}  // namespace

QStringList qvRevisarDataSet(TnxDatabase& base, const TnxMemQuery& q) {
  Revision r(base, q);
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

QStringList qvRevisarModulo(TnxDatabase& base, const QObject& modulo) {
  QStringList fallas;
  for (const QObject* hijo : modulo.children())
    if (const auto* q = dynamic_cast<const TnxMemQuery*>(hijo))
      fallas << qvRevisarDataSet(base, *q);
  return fallas;
}
