/*
 * Builds SQL fragments for the topic modules' SELECT texts as QString templates filled by arg. It
 * also builds a code-table data-set definition whose texts go through qvGuardar, because those
 * texts live for the program's life, unlike the temporaries built here.
 */
#include "datamodel/qvPiezas.h"

#include "datamodel/qvFamilias.h"
#include "platform/db/DB.h"
#include "session/qmtMemTable.h"

namespace qv {

QString qvOtro(const QString& codigo, const QString& propio, const QString& texto, int n) {
  // The three-argument arg fills %1 to %3 in one pass, so a % inside the passed expressions is not
  // substituted again; the next arg fills %4. Example: qvOtro("C.id", "R.Otro", "C.Texto", 40)
  // gives CAST(CASE WHEN C.id = 1000 THEN R.Otro ELSE C.Texto END AS varchar(40)).
  return QStringLiteral("CAST(CASE WHEN %1 = 1000 THEN %2 ELSE %3 END AS varchar(%4))")
      .arg(codigo, propio, texto)
      .arg(n);
}

QString qvCalleNumero(const char* domicilio) {
  return QStringLiteral(
             "CAST(NULLIF(TRIM(concat_ws(' ', %1.Calle, %1.Numero)), '') AS varchar(61))")
      .arg(QLatin1String(domicilio));
}

// In SQL, concatenating with NULL gives NULL, so an empty postcode drops its parentheses too, and
// concat_ws then skips that part.
QString qvDireccionCompleta(const char* domicilio) {
  return QStringLiteral(
             "CAST(NULLIF(TRIM(concat_ws(' ',\n"
             "    concat_ws(', ', %2, NULLIF(TRIM(%1.Localidad), '')),\n"
             "    '(' || NULLIF(TRIM(%1.CodigoPostal), '') || ')')), '') AS varchar(114))")
      .arg(QLatin1String(domicilio), qvCalleNumero(domicilio));
}

QString qvCarrerasDe(const QString& tabla, const QString& enlace, const QString& duenio, int n) {
  return QStringLiteral(
             "CAST((SELECT string_agg(CX.Carrera, ', ' ORDER BY CX.Carrera)\n"
             "    FROM %1 LX JOIN Carreras CX ON CX.idCarreras = LX.idCarreras\n"
             "    WHERE LX.%2 = %3) AS varchar(%4))")
      .arg(tabla, enlace, duenio)
      .arg(n);
}

TqvDataSetDef qvCodigos(const char* tabla, const char* texto, int tamanio) {
  const QString t = QLatin1String(tabla);
  return {
      .nombre = qvGuardar(QStringLiteral("nxq") + t),
      .sql = qvGuardar(QStringLiteral("SELECT T.id%1, T.%2\nFROM SIS_MODELO.%1 T\nORDER BY T.id%1")
                           .arg(t, QLatin1String(texto))),
      .campos =
          qvGuardar(QStringLiteral("id%1 I; %2 S%3").arg(t, QLatin1String(texto)).arg(tamanio))};
}

void qvFijarIniciales(TqvModuloDatos& modulo, std::span<const TqvInicial> iniciales) {
  for (const TqvInicial& i : iniciales) {
    TnxMemQuery& d = modulo.DataSet(QLatin1String(i.dataSet));
    d.OnNewRecord = [previo = d.OnNewRecord, i](TDataSet* ds) {
      if (previo) previo(ds);
      ds->FieldByName(QLatin1String(i.campo))->SetAsVariant(i.valor);
    };
  }
}

}  // namespace qv
