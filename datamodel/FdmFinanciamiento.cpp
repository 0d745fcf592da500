/*
 * Builds the definitions of four financing data sets, academic-unit income and expenses and career
 * income and expenses, and the module that holds them. Each definition pairs a SELECT over one
 * table with a field list in the same order, filtered by a master key from the
 * governance-structure module. The unit sets select only stored columns, and their totals and
 * shares are computed on the client by calcularUnidad through OnCalcFields. The career sets
 * compute totals and shares in SQL. qvEnlazarCalculosFinanciamiento must run after the module's
 * data sets exist, because it looks them up by name.
 */
#include "datamodel/FdmFinanciamiento.h"

#include "core/qvFunciones.h"
#include "datamodel/qvFamilias.h"
#include "session/qmtMemTable.h"

using qv::qvGuardar;
using qv::qvSerie;

namespace {

// Master data sets: unit lists follow ndsUnidadesAcademicas through idUnidadesAcademicas, and
// career lists follow ndsCarreras through idCarreras.
const char* const kUnidad = "dmEstructuraGobierno.ndsUnidadesAcademicas";
const char* const kCarreras = "dmEstructuraGobierno.ndsCarreras";
// Each per-period field is an item name with one of these suffixes, e.g. GastosPersonal + P1 gives
// GastosPersonalP1; every loop walks the periods in this order.
const QStringList kPeriodos = {QStringLiteral("P2"), QStringLiteral("P1"), QStringLiteral("A"),
                               QStringLiteral("A1")};

// Item names must match the column prefixes used in the column strings and tables, or FieldByName
// and the SQL sums refer to missing columns.
const QStringList kIngresosUnidad = {
    QStringLiteral("AportesDirectos"),     QStringLiteral("BecasOtrasInstituciones"),
    QStringLiteral("Contratos"),           QStringLiteral("Endeudamiento"),
    QStringLiteral("MatriculasAranceles"), QStringLiteral("OtrosIngresos"),
    QStringLiteral("SubsidiosDonaciones")};
const QStringList kEgresosUnidad = {
    QStringLiteral("BecasBienestarEstudiantil"), QStringLiteral("CompraGastosEstructura"),
    QStringLiteral("GastosPersonal"), QStringLiteral("IncrementoInversiones"),
    QStringLiteral("OtrosEgresos")};
const QStringList kIngresosCarrera = {QStringLiteral("AportesInstitucion"),
                                      QStringLiteral("MatriculasAranceles"),
                                      QStringLiteral("ContratosTransferencia"),
                                      QStringLiteral("BecasOtrasInstituciones"),
                                      QStringLiteral("Subsidios"),
                                      QStringLiteral("Endeudamiento"),
                                      QStringLiteral("OtrosIngresosCarrera")};
const QStringList kEgresosCarrera = {
    QStringLiteral("PlantaDocente"),         QStringLiteral("NoDocente"),
    QStringLiteral("Autoridades"),           QStringLiteral("ContratacionDocentes"),
    QStringLiteral("ViaticosPasajes"),       QStringLiteral("BecasGrado"),
    QStringLiteral("OtrosBecasSubsidios"),   QStringLiteral("CompraBienesServicios"),
    QStringLiteral("IncrementoInversiones"), QStringLiteral("GastosEstructura")};

// The stored columns in the order the sheets bind them.
const char* const kColumnasIngresosUnidad =
    "MatriculasArancelesP2 SubsidiosDonacionesA idUnidadesAcademicas ContratosP1 AportesDirectosP1 "
    "SubsidiosDonacionesP2 ContratosA OtrosIngresosP1 EndeudamientoP1 EndeudamientoA1 "
    "OtrosIngresosA BecasOtrasInstitucionesP2 MatriculasArancelesA1 ContratosP2 "
    "SubsidiosDonacionesA1 OtrosIngresosP2 ContratosA1 BecasOtrasInstitucionesP1 AportesDirectosA "
    "AportesDirectosA1 BecasOtrasInstitucionesA BecasOtrasInstitucionesA1 OtrosIngresosA1 "
    "MatriculasArancelesP1 EndeudamientoA EndeudamientoP2 AportesDirectosP2 SubsidiosDonacionesP1 "
    "idFinanciamientoIngresos MatriculasArancelesA";
const char* const kColumnasEgresosUnidad =
    "idUnidadesAcademicas CompraGastosEstructuraA1 idFinanciamientoEgresos GastosPersonalA "
    "CompraGastosEstructuraP1 GastosPersonalP1 OtrosEgresosA CompraGastosEstructuraA "
    "CompraGastosEstructuraP2 GastosPersonalP2 BecasBienestarEstudiantilA IncrementoInversionesA "
    "OtrosEgresosA1 BecasBienestarEstudiantilA1 GastosPersonalA1 IncrementoInversionesA1 "
    "OtrosEgresosP1 BecasBienestarEstudiantilP1 IncrementoInversionesP2 IncrementoInversionesP1 "
    "BecasBienestarEstudiantilP2 OtrosEgresosP2";
const char* const kColumnasIngresosCarrera =
    "ContratosTransferenciaA1 ContratosTransferenciaA ContratosTransferenciaP1 "
    "OtrosIngresosCarreraA EndeudamientoP2 BecasOtrasInstitucionesA1 AportesInstitucionP1 "
    "AportesInstitucionA AportesInstitucionA1 OtrosIngresosCarreraA1 OtrosIngresosCarreraP2 "
    "idFinanciaIngresosCarrera EndeudamientoA MatriculasArancelesP2 SubsidiosA1 EndeudamientoP1 "
    "MatriculasArancelesA MatriculasArancelesA1 ContratosTransferenciaP2 MatriculasArancelesP1 "
    "EndeudamientoA1 SubsidiosP1 SubsidiosA BecasOtrasInstitucionesP1 BecasOtrasInstitucionesA "
    "OtrosIngresosCarreraP1 BecasOtrasInstitucionesP2 SubsidiosP2 AportesInstitucionP2 idCarreras";

// The splitting is on single spaces, so the column strings must not hold double or trailing
// spaces, which would yield empty column names.
QStringList palabras(const char* texto) {
  return QString::fromLatin1(texto).split(QLatin1Char(' '));
}

// A stored column's field: keys are integers, amounts currency.
QString campo(const QString& columna) {
  // For example, "idCarreras" gives "idCarreras I" and "OtrosEgresosA" gives "OtrosEgresosA C".
  return columna +
         (columna.startsWith(QLatin1String("id")) ? QStringLiteral(" I") : QStringLiteral(" C"));
}

// The items of one period, suffixed.
QStringList dePeriodo(const QStringList& items, const QString& periodo) {
  QStringList nombres;
  for (const QString& item : items) nombres << item + periodo;
  return nombres;
}

// "(FIC.a + FIC.b + ...)": the plain SQL sum of a period's items, empty when any item is.
QString sumaSQL(const char* alias, const QStringList& items, const QString& periodo) {
  return QLatin1Char('(') +
         qvSerie(QLatin1String(alias) + QStringLiteral(".%1"), dePeriodo(items, periodo),
                 QStringLiteral(" + ")) +
         QLatin1Char(')');
}

// A financing data set: its name, its table with the alias its SELECT gives it, its key.
struct Lista {
  const char* nombre;
  const char* tabla;
  const char* alias;
  const char* identity;
  const char* otros;  // the free-text column of the main topic module's namesake, or none
};

// Stored columns are prefixed with the alias, calculated expressions are appended as given, and
// the free-text column, when requested, comes last.
QString seleccion(const Lista& l, const QStringList& columnas, const QStringList& calculadas,
                  const char* maestro, bool conOtros) {
  QStringList todas = columnas;
  for (QString& c : todas) c = QLatin1String(l.alias) + QLatin1Char('.') + c;
  todas << calculadas;
  if (conOtros && l.otros) todas << QLatin1String(l.alias) + QLatin1Char('.') + l.otros;
  // The filter uses a parameter named like the master key, e.g. "(FI.idUnidadesAcademicas =
  // :idUnidadesAcademicas)".
  return QStringLiteral("SELECT %1\nFROM %2 %3\nWHERE\n  (%3.%4 = :%4)")
      .arg(todas.join(QStringLiteral(",\n  ")), QLatin1String(l.tabla), QLatin1String(l.alias),
           QLatin1String(maestro));
}

TqvDataSetDef definicion(const Lista& l, const QString& sql, const QStringList& campos,
                         const char* maestro, const char* campoMaestro, bool conOtros) {
  QStringList todos = campos;
  // The free-text column becomes a 255-character string field appended last, matching its last
  // place in the SELECT from seleccion.
  if (conOtros && l.otros) todos << QLatin1String(l.otros) + QStringLiteral(" S255");
  return {.nombre = l.nombre,
          .sql = qvGuardar(sql),
          .campos = qvGuardar(todos.join(QStringLiteral("; "))),
          .tabla = l.tabla,
          .identity = l.identity,
          .maestro = maestro,
          .campoMaestro = campoMaestro};
}

// The unit's data sets: stored columns, then the calculated total of each period, then per
// period the shares and the percentage total (`porcentajeA1` orders the last period's shares).
TqvDataSetDef unidad(const Lista& l, const char* columnas, const QStringList& items,
                     const QString& total, const QString& totalPorc,
                     const QStringList& porcentajeA1, bool conOtros) {
  // The unit SELECT takes exactly these stored columns with no calculated expressions; every later
  // field is declared "calculado" and is filled by calcularUnidad.
  const QStringList guardadas = palabras(columnas);
  QStringList campos;
  for (const QString& c : guardadas) campos << campo(c);
  for (const QString& p : kPeriodos) campos << total + p + QStringLiteral(" C calculado");
  for (const QString& p : kPeriodos) {
    // The A1 period uses porcentajeA1 only to order its share fields; the set of names is the
    // same, so calcularUnidad still finds each one.
    for (const QString& item : p == QLatin1String("A1") ? porcentajeA1 : items)
      campos << QStringLiteral("Porc") + item + p + QStringLiteral(" F calculado");
    campos << totalPorc + p + QStringLiteral(" I calculado");
  }
  return definicion(l, seleccion(l, guardadas, {}, "idUnidadesAcademicas", conOtros), campos,
                    kUnidad, "idUnidadesAcademicas", conOtros);
}

TqvDataSetDef ingresosCarrera(bool conOtros) {
  // Career income is computed entirely in SQL, so its field list follows calculadas entry by entry
  // to stay aligned with the SELECT.
  const Lista l{"nxqIngresosCarrera", "FinanciaIngresosCarrera", "FIC", "idFinanciaIngresosCarrera",
                "OtrosOrigenesCarrera"};
  const QStringList guardadas = palabras(kColumnasIngresosCarrera);
  QStringList campos, calculadas;
  for (const QString& c : guardadas) campos << campo(c);
  for (const QString& p : kPeriodos) {
    const QString suma = sumaSQL("FIC", kIngresosCarrera, p);
    calculadas << suma + QStringLiteral(" AS TotalIngresos") + p;
    campos << QStringLiteral("TotalIngresos") + p + QStringLiteral(" C");
    for (const QString& item : kIngresosCarrera) {
      const QString columna = QStringLiteral("FIC.") + item + p;
      // The outer parentheses are dropped so the CASE test reads "(FIC.aP2 + FIC.bP2 = 0)"; a zero
      // sum gives share 0 instead of dividing by zero.
      const QString sinParentesis = suma.mid(1, suma.size() - 2);
      calculadas << QStringLiteral(
                        "(CASE WHEN(%1 = 0) THEN 0 ELSE(CAST(%2 AS Float) / CAST(%1 AS "
                        "Float) * 100) END) AS Porc%3%4")
                        .arg(sinParentesis, columna, item, p);
      campos << QStringLiteral("Porc") + item + p + QStringLiteral(" F");
    }
    // Unlike the unit calculation, the percentage total here is a constant 100, even when the
    // period's sum is 0.
    calculadas << QStringLiteral("CAST(100 as integer) AS TotalPorcIngresos") + p;
    campos << QStringLiteral("TotalPorcIngresos") + p + QStringLiteral(" I");
  }
  return definicion(l, seleccion(l, guardadas, calculadas, "idCarreras", conOtros), campos,
                    kCarreras, "idCarreras", conOtros);
}

TqvDataSetDef egresosCarrera() {
  const Lista l{"nxqEgresosCarrera", "FinanciaEgresosCarrera", "FEC", "idFinanciaEgresosCarrera",
                nullptr};
  // Columns are item-major, PlantaDocenteP2, PlantaDocenteP1, PlantaDocenteA, PlantaDocenteA1,
  // NoDocenteP2 and so on, followed by the key; idCarreras is not among them.
  QStringList guardadas;
  for (const QString& item : kEgresosCarrera)
    for (const QString& p : kPeriodos) guardadas << item + p;
  guardadas << QStringLiteral("idFinanciaEgresosCarrera");
  QStringList campos, calculadas;
  for (const QString& c : guardadas) campos << campo(c);
  // The lambda appends the SQL expression and its field together, so both lists keep the same
  // order.
  const auto porcentajeTotal = [&](const QString& p) {
    calculadas << QStringLiteral("CAST(100 as Integer) AS TotalPorcEgresos") + p;
    campos << QStringLiteral("TotalPorcEgresos") + p + QStringLiteral(" I");
  };
  // The P2, P1 and A percentage totals come before the sums, and A1's comes after all shares; this
  // odd order is kept identically in SELECT and fields.
  for (const QString& p : {QStringLiteral("P2"), QStringLiteral("P1"), QStringLiteral("A")})
    porcentajeTotal(p);
  for (const QString& p : kPeriodos) {
    calculadas << sumaSQL("FEC", kEgresosCarrera, p) + QStringLiteral(" AS TotalEgresos") + p;
    campos << QStringLiteral("TotalEgresos") + p + QStringLiteral(" C");
  }
  for (const QString& p : kPeriodos)
    for (const QString& item : kEgresosCarrera) {
      // Each share is delegated to the SQL function zPorc with the column and the period's full
      // sum expression.
      calculadas << QStringLiteral("(zPorc(FEC.%1%2,%3)) AS Porc%1%2")
                        .arg(item, p, sumaSQL("FEC", kEgresosCarrera, p));
      campos << QStringLiteral("Porc") + item + p + QStringLiteral(" F");
    }
  porcentajeTotal(QStringLiteral("A1"));
  // The master key is added as a raw expression because seleccion only prefixes the stored
  // columns; expenses never carry a free-text column, so conOtros is false.
  calculadas << QStringLiteral("FEC.idCarreras");
  campos << QStringLiteral("idCarreras I");
  return definicion(l, seleccion(l, guardadas, calculadas, "idCarreras", false), campos, kCarreras,
                    "idCarreras", false);
}

// A unit's calculation: per period the total of the items (empty ones count 0), each item's
// share and the percentage total, all 0 when the total is.
void calcularUnidad(TDataSet* d, const QStringList& items, const QString& total,
                    const QString& totalPorc) {
  for (const QString& p : kPeriodos) {
    // The sum restarts at 0 for each period. Example: items 200 and 300 give a total of 500,
    // shares of 40 and 60, and a percentage total of 100.
    double suma = 0;
    for (const QString& item : items)
      suma += qv::qvNuloCero(d->FieldByName(item + p)->AsVariant()).toDouble();
    d->FieldByName(total + p)->SetAsFloat(suma);
    for (const QString& item : items) {
      const double monto = qv::qvNuloCero(d->FieldByName(item + p)->AsVariant()).toDouble();
      d->FieldByName(QStringLiteral("Porc") + item + p)
          ->SetAsFloat(suma == 0 ? 0 : monto / suma * 100);
    }
    d->FieldByName(totalPorc + p)->SetAsInteger(suma == 0 ? 0 : 100);
  }
}

}  // namespace

std::vector<TqvDataSetDef> qvDataSetsFinanciamiento(bool conOtros) {
  QStringList ingresosA1 = kIngresosUnidad;
  // Moves MatriculasAranceles from index 4 to index 1, giving AportesDirectos,
  // MatriculasAranceles, BecasOtrasInstituciones, Contratos, Endeudamiento, OtrosIngresos,
  // SubsidiosDonaciones for A1.
  ingresosA1.move(ingresosA1.indexOf(QStringLiteral("MatriculasAranceles")), 1);
  // Unit expenses use TotalPorc, not TotalPorcEgresos, as their percentage total; the name given
  // here must equal the one qvEnlazarCalculosFinanciamiento passes to calcularUnidad.
  return {unidad({"nxqIngresosUnidadAcademica", "FinanciamientoIngresos", "FI",
                  "idFinanciamientoIngresos", "OtrosOrigenes"},
                 kColumnasIngresosUnidad, kIngresosUnidad, QStringLiteral("TotalIngresos"),
                 QStringLiteral("TotalPorcIngresos"), ingresosA1, conOtros),
          unidad({"nxqEgresosUnidadAcademica", "FinanciamientoEgresos", "FE",
                  "idFinanciamientoEgresos", "OtrosAplicaciones"},
                 kColumnasEgresosUnidad, kEgresosUnidad, QStringLiteral("TotalEgresos"),
                 QStringLiteral("TotalPorc"), kEgresosUnidad, conOtros),
          ingresosCarrera(conOtros), egresosCarrera()};
}

// Only the unit sets get OnCalcFields, because the career sets receive their totals and shares
// from the SELECT.
void qvEnlazarCalculosFinanciamiento(TqvModuloDatos& modulo) {
  modulo.DataSet(QStringLiteral("nxqIngresosUnidadAcademica")).OnCalcFields = [](TDataSet* d) {
    calcularUnidad(d, kIngresosUnidad, QStringLiteral("TotalIngresos"),
                   QStringLiteral("TotalPorcIngresos"));
  };
  modulo.DataSet(QStringLiteral("nxqEgresosUnidadAcademica")).OnCalcFields = [](TDataSet* d) {
    calcularUnidad(d, kEgresosUnidad, QStringLiteral("TotalEgresos"), QStringLiteral("TotalPorc"));
  };
}

namespace {

const std::vector<TqvDataSetDef>& definiciones() {
  // The definitions are built once, on first use, with conOtros false, so this module's lists
  // never include the free-text columns, and every instance shares the same definitions.
  static const std::vector<TqvDataSetDef> defs = qvDataSetsFinanciamiento(false);
  return defs;
}

}  // namespace

TdmFinanciamiento::TdmFinanciamiento(QObject* owner)
    : TqvModuloDatos(owner, QStringLiteral("dmFinanciamiento"), definiciones()) {
  // Runs after the base constructor has created the data sets, since the linking fetches them by
  // name.
  qvEnlazarCalculosFinanciamiento(*this);
}

TdmFinanciamiento::~TdmFinanciamiento() {
  CerrarConsultas();
}

void TdmFinanciamiento::CerrarConsultas() {
  // The lists are closed in the order the definitions are built.
  for (const char* nombre : {"nxqIngresosUnidadAcademica", "nxqEgresosUnidadAcademica",
                             "nxqIngresosCarrera", "nxqEgresosCarrera"})
    DataSet(QLatin1String(nombre)).Close();
}

QObject* CrearModuloFinanciamiento(QObject* owner) {
  auto* modulo = new TdmFinanciamiento(owner);
  // The caller receives the module with its four data sets closed.
  modulo->CerrarConsultas();
  return modulo;
}
