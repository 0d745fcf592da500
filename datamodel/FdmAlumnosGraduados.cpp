/*
 * Builds the graduates data module. It defines the SQL and the field declarations of its data
 * sets, which follow a study plan, a programme or an academic unit, and it adds handlers that fill
 * calculated totals, set defaults on new rows and guard posts. Cohort tables are triangular: for
 * graduates, cohort c has an A column and P1 to P(c - 1); for students still enrolled it goes only
 * to P(c - 2). Each SELECT list and its declaration are built from the same name lists, so the
 * columns and the declared fields stay in step. The definitions are built once and shared by every
 * instance. The constructor then finds data sets by name to attach handlers, so those names must
 * match the definitions.
 */
#include "datamodel/FdmAlumnosGraduados.h"

#include <vector>

#include "datamodel/qvFamilias.h"
#include "datamodel/qvPiezas.h"
#include "datamodel/qvSumas.h"
#include "platform/db/DBErrors.h"
#include "session/qmtMemTable.h"

using qv::qvColumnas;
using qv::qvDeclarar;
using qv::qvFamilias;
using qv::qvGuardar;
using qv::qvNumeros;
using qv::qvPeriodos;
using qv::qvPrefijar;
using qv::qvSerie;

namespace {

// These are the master data sets and the key fields that the definitions below follow: the plan
// lists by plan id, the programme list by idCarreras and the unit list by unit id.
const char* const kPlan = "dmPlanesEstudio.ndsPlanesEstudioVigentes";
const char* const kIdPlan = "idPlanesEstudioVigentes";
const char* const kCarreras = "dmEstructuraGobierno.ndsCarreras";
const char* const kUnidad = "dmEstructuraGobierno.ndsUnidadesAcademicas";
const char* const kIdUnidad = "idUnidadesAcademicas";

// The plan's duration without the programme's common cycle.
const char* const kDuracionSinCiclo = "(PEV.DuracionCarrera - zConvertirNull(C.DuracionCIC))";
// The presentation's year; the current year when none is recorded.
const char* const kAnioPresentacion =
    "COALESCE((SELECT MAX(IP.AnioPresentacion) FROM InformacionPresentacion IP), "
    "CAST(EXTRACT(YEAR FROM CURRENT_DATE) AS integer))";

// The plan's entrants row and its plan and programme.
const char* const kIngresantesPlan =
    "FROM AlumnosIngresantes AI\n"
    "JOIN PlanesEstudioVigentes PEV ON PEV.idPlanesEstudioVigentes = AI.idPlanesEstudioVigentes\n"
    "LEFT JOIN Carreras C ON C.idCarreras = PEV.idCarreras\n";

// Filters the entrants rows to the master plan. The entrants list, the computed cohorts and both
// cohort-graduates queries use it, and each of them aliases AlumnosIngresantes as AI.
const char* const kCondicionPlan =
    "WHERE\n"
    "  (AI.idPlanesEstudioVigentes = :idPlanesEstudioVigentes)";

// The year suffix j years before the presentation's: "A" for 0.
QString periodo(int j) {
  // Example: periodo(0) is "A" and periodo(3) is "P3". A column name such as GraduadosCohorte4P3
  // is the prefix, then the cohort number, then this suffix.
  return j == 0 ? QStringLiteral("A") : QStringLiteral("P%1").arg(j);
}

// The entrants column of j years before the presentation; none before the first year.
QString alumnos(int j) {
  // The SQL NULL text keeps a CASE branch valid when its year would fall before the first one. In
  // this file's calls c and n start at 1, so the index c - 2 + n is never below 0.
  return j < 0 ? QStringLiteral("NULL") : QStringLiteral("AI.Alumnos") + periodo(j);
}

// Cohort c's entrants for a duration of 1 to 6 years (Alumnos P(c - 2 + duration)); NULL for
// any other duration, never another duration's column.
QString ingresantesCohorte(int c, const QString& duracion) {
  // Example: for c = 3 and a duration of 4, the WHEN 4 branch reads alumnos(5), which is
  // AI.AlumnosP5. Cohort 1 with a duration of 1 reads AI.AlumnosA. The duration is passed as SQL
  // text, so the same CASE can switch on the plan's whole duration or on the duration without the
  // common cycle.
  QString texto = QStringLiteral("CASE ") + duracion;
  for (int n = 1; n <= 6; ++n)
    texto += QStringLiteral(" WHEN %1 THEN %2").arg(n).arg(alumnos(c - 2 + n));
  return texto + QStringLiteral(" ELSE NULL END");
}

// The year cohort c entered.
QString anioCohorte(int c) {
  // The offset 2 - c is passed as a number, so for c above 2 it prints as a negative addend; c = 3
  // gives "year + -1 - duration", which SQL accepts. Example: with a duration without the cycle of
  // 5, cohort 1 entered 4 years before the presentation year and cohort 3 entered 6 years before
  // it.
  return QStringLiteral("%1 + %2 - %3")
      .arg(QLatin1String(kAnioPresentacion))
      .arg(2 - c)
      .arg(QLatin1String(kDuracionSinCiclo));
}

// The year columns of cohort c of a cohort table: A, then P1 to P(ultimo).
QStringList columnasCohorte(const QString& prefijo, int c, int ultimo) {
  // Example: ("GraduadosCohorte", 3, 2) gives GraduadosCohorte3A, GraduadosCohorte3P1 and
  // GraduadosCohorte3P2. Callers drop the first entry with mid(1) when they want only the P
  // columns.
  return QStringList{prefijo + QString::number(c) + QStringLiteral("A")} +
         qvPrefijar(prefijo + QString::number(c) + QStringLiteral("P"), qvNumeros(1, ultimo));
}

// A cohort table's columns in the order its data set shows them: every cohort's A first, then
// the P columns of the cohorts in the given order.
QStringList ordenCohortes(const QString& prefijo, int primera, std::initializer_list<int> orden,
                          int atraso) {
  // Cohorts primera to 10 each get their A column first. Then each cohort listed in orden gets P1
  // to P(c - atraso). A cohort that is not in orden contributes only its A column here.
  QStringList nombres;
  for (int c = primera; c <= 10; ++c) nombres << prefijo + QString::number(c) + QStringLiteral("A");
  for (int c : orden) nombres << columnasCohorte(prefijo, c, c - atraso).mid(1);
  return nombres;
}

// These prefixes are shared by the SELECT builders, the declarations and the calculated-field
// handler, which must all use the same column names.
const QString kCursantes = QStringLiteral("AlumnosCursantesCohorte");
const QString kGraduados = QStringLiteral("GraduadosCohorte");

QStringList camposCursantes() {
  // Students still enrolled cover cohorts 2 to 10, each with P columns up to c - 2. Cohort 2
  // therefore has only its A column and cohort 10 reaches P8. The orden list fixes where each
  // cohort's P columns sit in the data set.
  return ordenCohortes(kCursantes, 2, {10, 3, 4, 5, 6, 7, 8, 9}, 2);
}

QStringList graduadosAntes() {
  // These graduates columns come before the id fields in the SELECT: every cohort's A column from
  // 1 to 10, then the P columns (up to c - 1) of cohorts 10, 2, 7, 8 and 9. Cohort 1 has no P
  // columns.
  return ordenCohortes(kGraduados, 1, {10, 2, 7, 8, 9}, 1);
}

QStringList graduadosDespues() {
  // These graduates P columns come after the id fields: cohorts 3 to 6, up to P(c - 1). Together
  // with graduadosAntes this lists each P column of cohorts 2 to 10 exactly once.
  QStringList nombres;
  for (int c : {3, 4, 5, 6}) nombres << columnasCohorte(kGraduados, c, c - 1).mid(1);
  return nombres;
}

QString sqlCursantes() {
  // Selects the stored cohort columns, the plan and row ids, the stored entrants per cohort and
  // then the plan's entrants by year. The LEFT JOIN keeps a CursantesCohorte row even when the
  // plan has no entrants row.
  return QStringLiteral(
             "SELECT %1,\n"
             "  CC.idPlanesEstudioVigentes, CC.idCursantesCohorte, %2,\n"
             "  %3\n"
             "FROM CursantesCohorte CC\n"
             "LEFT JOIN AlumnosIngresantes AI ON AI.idPlanesEstudioVigentes = "
             "CC.idPlanesEstudioVigentes\n"
             "WHERE\n"
             "  (CC.idPlanesEstudioVigentes = :idPlanesEstudioVigentes)")
      .arg(qvColumnas("CC", camposCursantes()),
           qvColumnas("CC", qvPrefijar(QStringLiteral("IngresantesCohorte"), qvNumeros(1, 10))),
           qvColumnas("AI", qvPrefijar(QStringLiteral("Alumnos"), qvPeriodos(14))));
}

QString camposCursantesDecl() {
  // Declares the same names in the same order as sqlCursantes selects them. Both are built from
  // the shared helpers, so a change to a name list reaches the query and the declaration together.
  return QStringLiteral("%1; idPlanesEstudioVigentes I; idCursantesCohorte I; %2; %3")
      .arg(qvDeclarar(camposCursantes(), "I"),
           qvDeclarar(qvPrefijar(QStringLiteral("IngresantesCohorte"), qvNumeros(1, 10)), "I"),
           qvDeclarar(qvPrefijar(QStringLiteral("Alumnos"), qvPeriodos(14)), "I"));
}

// TasaEgreso<y>: the graduates of y of the cohort that can first graduate in y, over its
// entrants.
QString tasasEgreso() {
  QStringList tasas;
  // Each year's rate reads the last column of a single cohort. Example: k = 2 reads
  // GraduadosCohorte3P2, cohort 3's last column, over cohort 3's entrants, which are chosen by the
  // duration without the common cycle; the result is named TasaEgresoP2.
  for (int k = 0; k <= 9; ++k)
    tasas << QStringLiteral(
                 "CAST(zPorc(GC.GraduadosCohorte%1%2, %3) AS double precision) AS "
                 "TasaEgreso%2")
                 .arg(k + 1)
                 .arg(periodo(k))
                 .arg(ingresantesCohorte(k + 1, QLatin1String(kDuracionSinCiclo)));
  return tasas.join(QStringLiteral(",\n  "));
}

QString sqlGraduados() {
  // The joins reach the plan's programme for DuracionCIC and the plan's entrants, both of which
  // the rates need. All three are LEFT JOINs, so a graduates row is returned even when the plan,
  // programme or entrants row is missing.
  return QStringLiteral(
             "SELECT %1,\n"
             "  GC.idPlanesEstudioVigentes, GC.idGraduadosCohorte, %2,\n"
             "  %3\n"
             "FROM GraduadosCohorte GC\n"
             "LEFT JOIN PlanesEstudioVigentes PEV ON PEV.idPlanesEstudioVigentes = "
             "GC.idPlanesEstudioVigentes\n"
             "LEFT JOIN Carreras C ON C.idCarreras = PEV.idCarreras\n"
             "LEFT JOIN AlumnosIngresantes AI ON AI.idPlanesEstudioVigentes = "
             "GC.idPlanesEstudioVigentes\n"
             "WHERE\n"
             "  (GC.idPlanesEstudioVigentes = :idPlanesEstudioVigentes)")
      .arg(qvColumnas("GC", graduadosAntes()), qvColumnas("GC", graduadosDespues()), tasasEgreso());
}

QString camposGraduados() {
  // The stored cohort columns and the rates are declared in the order the SELECT returns them. The
  // totals and GraciasTotales are calculated fields, which nxqGraduadosCohorteCalcFields fills.
  return QStringLiteral("%1; idPlanesEstudioVigentes I; idGraduadosCohorte I; %2; %3; %4; %5; %6")
      .arg(qvDeclarar(graduadosAntes(), "I"), qvDeclarar(graduadosDespues(), "I"),
           qvDeclarar(qvPrefijar(QStringLiteral("TasaEgreso"), qvPeriodos(9)), "F"),
           qvDeclarar(qvPrefijar(QStringLiteral("TotalGraduados"), qvPeriodos(9)), "I calculado"),
           qvDeclarar(qvPrefijar(QStringLiteral("TotalGraduadosCohorte"), qvNumeros(1, 10)),
                      "I calculado"),
           QStringLiteral("GraciasTotales I calculado"));
}

// The programme's figures by year.
QStringList familiasCarrera() {
  // Each template's %1 is replaced by each period that qvPeriodos(7) yields. The same list is used
  // both in the SELECT and in the declaration.
  return qvFamilias(
      {QStringLiteral("AlumnosInicianCicloComun%1"), QStringLiteral("AlumnosFinalizanCicloComun%1"),
       QStringLiteral("NumeroVacantes%1"), QStringLiteral("Postulantes%1"),
       QStringLiteral("Egresados%1")},
      qvPeriodos(7));
}

QStringList familiasEgresados() {
  // Lists the graduates' occupation figures, over the periods P4 to P11.
  return qvFamilias(
      {QStringLiteral("ActividadesEspecificas%1"), QStringLiteral("ActividadesNoEspecificas%1"),
       QStringLiteral("ActividadAcademica%1"), QStringLiteral("ActividadesGerenciales%1"),
       QStringLiteral("OtrasActividades%1"), QStringLiteral("Desocupado%1")},
      qvPrefijar(QStringLiteral("P"), qvNumeros(4, 11)));
}

// TasaEgresoCic<y> as a whole percent: the cycle's finishers over its starters of the same year
// for a one-year cycle, of the year before for a two-year one; P7 has no year before it.
QString tasasCiclo() {
  QStringList tasas;
  const QStringList anios = qvPeriodos(7);
  // At index i, the two-year branch divides the finishers of anios[i] by the starters of anios[i +
  // 1]; for i = 0 that is the first period over the second. On the last period there is no next
  // one, so both the two-year branch and the other-duration branch become 0. On every other
  // period, a duration other than 1 or 2 gives NULL.
  for (int i = 0; i < anios.size(); ++i) {
    const QString y = anios[i];
    const QString dos = i + 1 < anios.size() ? QStringLiteral(
                                                   "zPorc(AG.AlumnosFinalizanCicloComun%1, "
                                                   "AG.AlumnosInicianCicloComun%2)")
                                                   .arg(y, anios[i + 1])
                                             : QStringLiteral("0");
    const QString otro = i + 1 < anios.size() ? QStringLiteral("NULL") : QStringLiteral("0");
    // The branch is chosen on zConvertirNull of DuracionCIC. The rate is rounded, cast to integer
    // and then to varchar(4), which matches its S4 declaration.
    tasas << QStringLiteral(
                 "CAST(CAST(round(CASE zConvertirNull(C.DuracionCIC) WHEN 1 THEN "
                 "zPorc(AG.AlumnosFinalizanCicloComun%1, AG.AlumnosInicianCicloComun%1) "
                 "WHEN 2 THEN %2 ELSE %3 END) AS integer) AS varchar(4)) AS TasaEgresoCic%1")
                 .arg(y, dos, otro);
  }
  return tasas.join(QStringLiteral(",\n  "));
}

QString sqlAlumnosGraduados() {
  // zAlumnosGraduados_Ingresantes is joined ON True, so its entrants by year are attached to the
  // programme's row. AlumnosCarrerasUA supplies the student counts and the unit, and Carreras
  // supplies DuracionCIC for the cycle rates.
  return QStringLiteral(
             "SELECT AG.idAlumnosGraduados, AG.idCarreras,\n"
             "  %1,\n"
             "  %2,\n"
             "  ACU.idUnidadesAcademicas, %3, ACU.idAlumnosCarrerasUA,\n"
             "  AG.ArticulacionOtrasCarrerasUA, AG.ArticulacionOtrasInstituciones, "
             "AG.SistemaTutorias,\n"
             "  AG.CondicionesRegularidadAlumnos, AG.DescripcionSistemaTutorias, "
             "AG.OtraInformacion,\n"
             "  %4,\n"
             "  %5\n"
             "FROM AlumnosGraduados AG\n"
             "LEFT JOIN zAlumnosGraduados_Ingresantes(:idCarreras) AS IC ON True\n"
             "LEFT JOIN AlumnosCarrerasUA ACU ON ACU.idCarreras = AG.idCarreras\n"
             "LEFT JOIN Carreras C ON C.idCarreras = AG.idCarreras\n"
             "WHERE\n"
             "  (AG.idCarreras = :idCarreras)")
      .arg(qvColumnas("AG", familiasCarrera()), qvColumnas("AG", familiasEgresados()),
           qvColumnas("ACU", qvPrefijar(QStringLiteral("CantidadAlumnos"), qvPeriodos(7))),
           qvColumnas("IC", qvPrefijar(QStringLiteral("AlumnosIngresantes"), qvPeriodos(7))),
           tasasCiclo());
}

QString camposAlumnosGraduados() {
  // Follows the order of sqlAlumnosGraduados. The function's entrants are declared F, and the
  // cycle rates are declared S4 because the SELECT returns them as text.
  return QStringLiteral(
             "idAlumnosGraduados I; idCarreras I; %1; %2; idUnidadesAcademicas I; %3; "
             "idAlumnosCarrerasUA I; ArticulacionOtrasCarrerasUA B; "
             "ArticulacionOtrasInstituciones B; SistemaTutorias B; "
             "CondicionesRegularidadAlumnos S1000; DescripcionSistemaTutorias S1000; "
             "OtraInformacion S1000; %4; %5")
      .arg(qvDeclarar(familiasCarrera(), "I"), qvDeclarar(familiasEgresados(), "I"),
           qvDeclarar(qvPrefijar(QStringLiteral("CantidadAlumnos"), qvPeriodos(7)), "I"),
           qvDeclarar(qvPrefijar(QStringLiteral("AlumnosIngresantes"), qvPeriodos(7)), "F"),
           qvDeclarar(qvPrefijar(QStringLiteral("TasaEgresoCic"), qvPeriodos(7)), "S4"));
}

QString sqlCohortesCalculadas() {
  QStringList ingresantes, anios;
  // A cohort's entrants and its entry year are both derived from the duration without the common
  // cycle. DuracionCarrera in this query is also that reduced duration, not the plan's whole
  // duration that the cohort-graduates queries use.
  for (int c = 1; c <= 10; ++c) {
    ingresantes << QStringLiteral("CAST(%1 AS integer) AS IngresantesCohorte%2")
                       .arg(ingresantesCohorte(c, QLatin1String(kDuracionSinCiclo)))
                       .arg(c);
    anios << QStringLiteral("CAST(%1 AS varchar(4)) AS AnioCohorte%2").arg(anioCohorte(c)).arg(c);
  }
  return QStringLiteral(
             "SELECT %1,\n"
             "  AI.idAlumnosIngresantes, AI.idPlanesEstudioVigentes,\n"
             "  CAST(%2 AS integer) AS DuracionCarrera,\n"
             "  %3,\n"
             "  %4,\n"
             "  CAST('Total' AS varchar(5)) AS TituloTotal,\n"
             "  CAST('Tasa Egreso' AS varchar(11)) AS TasaEgreso\n"
             "%5%6")
      .arg(qvColumnas("AI", qvPrefijar(QStringLiteral("Alumnos"), qvPeriodos(14))),
           QLatin1String(kDuracionSinCiclo), ingresantes.join(QStringLiteral(",\n  ")),
           anios.join(QStringLiteral(",\n  ")), QLatin1String(kIngresantesPlan),
           QLatin1String(kCondicionPlan));
}

// A figure per cohort over the plan's entrants and graduates rows.
QString sqlCohortesGraduados(const QStringList& anios, const QStringList& valores) {
  // Both callers pass AnioCohorte columns and one value per cohort. kIngresantesPlan ends with a
  // newline, so the GraduadosCohorte join follows it directly. kCondicionPlan then filters to the
  // master plan. DuracionCarrera here is the plan's whole duration.
  return QStringLiteral(
             "SELECT AI.idAlumnosIngresantes, AI.idPlanesEstudioVigentes, PEV.DuracionCarrera,\n"
             "  %1,\n"
             "  %2\n"
             "%3"
             "LEFT JOIN GraduadosCohorte GC ON GC.idPlanesEstudioVigentes = "
             "AI.idPlanesEstudioVigentes\n"
             "%4")
      .arg(anios.join(QStringLiteral(",\n  ")), valores.join(QStringLiteral(",\n  ")),
           QLatin1String(kIngresantesPlan), QLatin1String(kCondicionPlan));
}

// The cohorts' graduation rates k years after their earliest graduation year (k 0 to 5); the
// entrants are chosen by the plan's whole duration.
QStringList camposTasas() {
  // The k-outer, c-inner order gives 10 + 9 + 8 + 7 + 6 + 5 = 45 names. sqlTasasGraduados walks
  // the same loops while indexing this list, so the two loop orders must stay identical. c starts
  // at k + 1 because cohort c only has columns up to P(c - 1).
  QStringList nombres;
  for (int k = 0; k <= 5; ++k)
    for (int c = k + 1; c <= 10; ++c)
      nombres << (k == 0 ? QStringLiteral("TasaGraduacionCohorte%1").arg(c)
                         : QStringLiteral("TasaGraduacion%1Cohorte%2").arg(k).arg(c));
  return nombres;
}

QString sqlTasasGraduados() {
  QStringList anios, tasas;
  // Here AnioCohorte is cast to double precision and declared F, whereas the other cohort queries
  // return it as varchar(4).
  for (int c = 1; c <= 10; ++c)
    anios << QStringLiteral("CAST(%1 AS double precision) AS AnioCohorte%2")
                 .arg(anioCohorte(c))
                 .arg(c);
  const QStringList nombres = camposTasas();
  int i = 0;
  // Example: c = 3, k = 1 reads GraduadosCohorte3P1, since periodo(3 - 1 - 1) is P1, over cohort
  // 3's entrants chosen by PEV.DuracionCarrera, and names it TasaGraduacion1Cohorte3. With k = 0,
  // cohort 3 reads its P2 column, its earliest graduation year.
  for (int k = 0; k <= 5; ++k)
    for (int c = k + 1; c <= 10; ++c)
      tasas << QStringLiteral("CAST(zPorc(GC.GraduadosCohorte%1%2, %3) AS double precision) AS %4")
                   .arg(c)
                   .arg(periodo(c - 1 - k))
                   .arg(ingresantesCohorte(c, QStringLiteral("PEV.DuracionCarrera")))
                   .arg(nombres[i++]);
  return sqlCohortesGraduados(anios, tasas);
}

// The average years a cohort's graduates took: the plan's duration for its earliest graduation
// year, one more for each later year.
QString sqlDuraciones() {
  QStringList anios, promedios;
  for (int c = 1; c <= 10; ++c) {
    anios << QStringLiteral("CAST(%1 AS varchar(4)) AS AnioCohorte%2").arg(anioCohorte(c)).arg(c);
    QStringList pesos, cantidades;
    // j counts the years after the earliest graduation year, which is P(c - 1), and each graduate
    // is weighted by the duration plus j. Example: cohort 2 with 3 graduates in P1, 1 graduate in
    // A and a duration of 5 gives (3 * 5 + 1 * 6) / 4 = 5.25.
    for (int j = 0; j <= c - 1; ++j) {
      const QString celda =
          QStringLiteral("zConvertirNull(GC.GraduadosCohorte%1%2)").arg(c).arg(periodo(c - 1 - j));
      pesos << QStringLiteral("%1 * (PEV.DuracionCarrera + %2)").arg(celda).arg(j);
      cantidades << celda;
    }
    // zDiv divides the weighted sum by the sum of the same cells. Cohort c has c terms, so cohort
    // 10 adds up ten cells.
    promedios << QStringLiteral(
                     "CAST(zDiv(%1, %2) AS double precision) AS PromedioDuracionCohorte%3")
                     .arg(pesos.join(QStringLiteral(" + ")), cantidades.join(QStringLiteral(" + ")))
                     .arg(c);
  }
  return sqlCohortesGraduados(anios, promedios);
}

// A unit's student list of the programmes that meet the condition.
QString sqlAlumnosCarrerasUA(const char* union_, const char* condicion, const char* carrera,
                             const char* orden, bool unidad) {
  // union_ sets the join to Carreras: JOIN keeps only rows that have a programme, while LEFT JOIN
  // also keeps rows such as idCarreras 0. condicion is ANDed ahead of the unit filter. unidad adds
  // ACU.idUnidadesAcademicas to the SELECT, and camposAlumnosCarrerasUA must receive the same
  // flag. carrera is read as UTF-8 because one caller passes a literal with a non-ASCII letter.
  return QStringLiteral(
             "SELECT %1,%2 ACU.idCarreras, ACU.idAlumnosCarrerasUA,\n"
             "  CAST(%3 AS varchar(170)) AS Carrera\n"
             "FROM AlumnosCarrerasUA ACU\n"
             "%4 Carreras C ON C.idCarreras = ACU.idCarreras\n"
             "WHERE\n"
             "  %5 AND (ACU.idUnidadesAcademicas = :idUnidadesAcademicas) ORDER BY %6")
      .arg(qvColumnas("ACU", qvPrefijar(QStringLiteral("CantidadAlumnos"), qvPeriodos(7))),
           unidad ? QStringLiteral(" ACU.idUnidadesAcademicas,") : QString(),
           QString::fromUtf8(carrera), QLatin1String(union_), QLatin1String(condicion),
           QLatin1String(orden));
}

QString camposAlumnosCarrerasUA(bool unidad) {
  // Declares idUnidadesAcademicas only when unidad is set, in the same place where the SELECT puts
  // it.
  return QStringLiteral("%1;%2 idCarreras I; idAlumnosCarrerasUA I; Carrera S170")
      .arg(qvDeclarar(qvPrefijar(QStringLiteral("CantidadAlumnos"), qvPeriodos(7)), "I"),
           unidad ? QStringLiteral(" idUnidadesAcademicas I;") : QString());
}

QString sqlAlumnosUATotal() {
  QStringList columnas;
  // For each period y, the a value comes from the function without the common cycle and the b
  // value from the one with it. The two functions are cross joined, so the row count is the
  // product of their row counts.
  for (const QString& y : qvPeriodos(7)) columnas << QStringLiteral("AUASC.%1a, AUACC.%1b").arg(y);
  return QStringLiteral(
             "SELECT %1\n"
             "FROM zAlumnosUATotal_SinCiclo() AS AUASC, zAlumnosUATotal_ConCiclo() AS AUACC")
      .arg(columnas.join(QStringLiteral(", ")));
}

QString camposAlumnosUATotal() {
  QStringList datos;
  for (const QString& y : qvPeriodos(7))
    datos << y + QStringLiteral("a") << y + QStringLiteral("b");
  // The a and b values are declared F. The totals are calculated fields that
  // nxqAlumnosUATotalCalcFields fills as y + "Total" for each period of qvPeriodos(7), so each of
  // those names needs a declaration here.
  return qvDeclarar(datos, "F") + QStringLiteral("; ") +
         qvDeclarar(
             {QStringLiteral("P6Total"), QStringLiteral("P5Total"), QStringLiteral("P4Total"),
              QStringLiteral("P3Total"), QStringLiteral("P2Total"), QStringLiteral("ATotal"),
              QStringLiteral("P1Total"), QStringLiteral("P7Total")},
             "F calculado");
}

// Each definition gives the data set's name, its SQL and declared fields, the stored table and
// identity column where one is set, and the master data set and field it follows. The constructor
// looks the data sets up by these names.
std::vector<TqvDataSetDef> dataSets() {
  // For articulations, modality 1000 shows its free text, and a non-empty OtraCarrera replaces the
  // programme and unit names. Articulations with no institution follow the programme through
  // idCarrerasArticulacion; the others follow it through idCarreras. In the three programme lists,
  // the first has active programmes without a common cycle, NoCiC has all active programmes, and
  // CiC has active cycle programmes plus row 0. CiC also fixes unit 1, so it returns rows only
  // when the master unit's id is 1.
  return {
      {.nombre = "nxqCursantesCohorte",
       .sql = qvGuardar(sqlCursantes()),
       .campos = qvGuardar(camposCursantesDecl()),
       .tabla = "CursantesCohorte",
       .identity = "idCursantesCohorte",
       .maestro = kPlan,
       .campoMaestro = kIdPlan},
      {.nombre = "nxqAlumnosGraduados",
       .sql = qvGuardar(sqlAlumnosGraduados()),
       .campos = qvGuardar(camposAlumnosGraduados()),
       .tabla = "AlumnosGraduados",
       .identity = "idAlumnosGraduados",
       .maestro = kCarreras,
       .campoMaestro = "idCarreras"},
      {.nombre = "nxqGraduadosCohorte",
       .sql = qvGuardar(sqlGraduados()),
       .campos = qvGuardar(camposGraduados()),
       .tabla = "GraduadosCohorte",
       .identity = "idGraduadosCohorte",
       .maestro = kPlan,
       .campoMaestro = kIdPlan},
      {.nombre = "nxqArticulacionesInstitucion",
       .sql = "SELECT ART.OtraModalidadArticulacion,\n"
              "  CAST(CASE WHEN ART.idModalidadesArticulacion = 1000 THEN "
              "ART.OtraModalidadArticulacion\n"
              "    ELSE MA.ModalidadArticulacion END AS varchar(100)) AS ModalidadArticulacion,\n"
              "  ART.idCarreras, ART.idCarrerasArticulacion, ART.idArticulacionesCarrera,\n"
              "  ART.idModalidadesArticulacion, ART.DescripcionModalidad, ART.OtraCarrera,\n"
              "  CAST(CASE WHEN COALESCE(ART.OtraCarrera, '') <> '' THEN ART.OtraCarrera\n"
              "    ELSE C.Carrera END AS varchar(170)) AS Carrera,\n"
              "  ART.OtraUnidadAcademica,\n"
              "  CAST(CASE WHEN COALESCE(ART.OtraCarrera, '') <> '' THEN "
              "ART.OtraUnidadAcademica\n"
              "    ELSE UA.UnidadAcademica END AS varchar(150)) AS UnidadAcademica\n"
              "FROM ArticulacionesCarrera ART\n"
              "LEFT JOIN Carreras C ON C.idCarreras = ART.idCarreras\n"
              "LEFT JOIN UnidadesAcademicas UA ON UA.idUnidadesAcademicas = "
              "C.idUnidadesAcademicas\n"
              "LEFT JOIN SIS_MODELO.ModalidadesArticulacion MA ON "
              "MA.idModalidadesArticulacion = ART.idModalidadesArticulacion\n"
              "WHERE\n"
              "  (ART.idInstitucionesUniversitarias IS NULL) AND (ART.idCarrerasArticulacion = "
              ":idCarrerasArticulacion)",
       .campos = "OtraModalidadArticulacion S100; ModalidadArticulacion S100; idCarreras I; "
                 "idCarrerasArticulacion I; idArticulacionesCarrera I; "
                 "idModalidadesArticulacion I; DescripcionModalidad S2000; OtraCarrera S170; "
                 "Carrera S170; OtraUnidadAcademica S150; UnidadAcademica S150",
       .tabla = "ArticulacionesCarrera",
       .identity = "idArticulacionesCarrera",
       .maestro = kCarreras,
       .campoMaestro = "idCarreras",
       .campoDetalle = "idCarrerasArticulacion"},
      {.nombre = "nxqArticulacionesOtraInstitucion",
       .sql = "SELECT ART.OtraModalidadArticulacion, CV.Convenio,\n"
              "  CAST(CASE WHEN ART.idModalidadesArticulacion = 1000 THEN "
              "ART.OtraModalidadArticulacion\n"
              "    ELSE MA.ModalidadArticulacion END AS varchar(100)) AS ModalidadArticulacion,\n"
              "  ART.idCarreras, ART.idConvenios, ART.idInstitucionesUniversitarias,\n"
              "  ART.idArticulacionesCarrera, ART.idModalidadesArticulacion,\n"
              "  ART.OtraInstitucionUniversitaria,\n"
              "  CAST(CASE WHEN ART.idInstitucionesUniversitarias = 1000 OR "
              "IU.InstitucionUniversitaria "
              "IS NULL\n"
              "    THEN ART.OtraInstitucionUniversitaria ELSE IU.InstitucionUniversitaria END\n"
              "    AS varchar(150)) AS InstitucionUniversitaria,\n"
              "  ART.OtraCarrera, ART.DescripcionModalidad\n"
              "FROM ArticulacionesCarrera ART\n"
              "LEFT JOIN SIS_MIRTEL.InstitucionesUniversitarias IU ON "
              "IU.idInstitucionesUniversitarias = ART.idInstitucionesUniversitarias\n"
              "LEFT JOIN SIS_MODELO.ModalidadesArticulacion MA ON "
              "MA.idModalidadesArticulacion = ART.idModalidadesArticulacion\n"
              "LEFT JOIN Convenios CV ON CV.idConvenios = ART.idConvenios\n"
              "WHERE\n"
              "  (ART.idInstitucionesUniversitarias IS NOT NULL) AND (ART.idCarreras = "
              ":idCarreras)",
       .campos = "OtraModalidadArticulacion S100; Convenio S100; ModalidadArticulacion S100; "
                 "idCarreras I; idConvenios I; idInstitucionesUniversitarias I; "
                 "idArticulacionesCarrera I; idModalidadesArticulacion I; "
                 "OtraInstitucionUniversitaria S150; InstitucionUniversitaria S150; "
                 "OtraCarrera S170; DescripcionModalidad S2000",
       .tabla = "ArticulacionesCarrera",
       .identity = "idArticulacionesCarrera",
       .maestro = kCarreras,
       .campoMaestro = "idCarreras"},
      {.nombre = "nxqAlumnosGraduadosUA",
       .sql = qvGuardar(QStringLiteral(
           "SELECT AGU.*,\n"
           "  (SELECT II.CICCompartidos FROM InformacionInstitucional II\n"
           "    ORDER BY II.idInformacionInstitucional LIMIT 1) AS CicloInicialComun,\n"
           "  (SELECT II.IdentificacionCICCarrera FROM InformacionInstitucional II\n"
           "    ORDER BY II.idInformacionInstitucional LIMIT 1) AS "
           "IdentificacionAlumnosCIC\n"
           "FROM AlumnosGraduadosUA AGU\nWHERE\n"
           "  (AGU.idUnidadesAcademicas = :idUnidadesAcademicas)")),
       .campos = qvGuardar(
           QStringLiteral("%1; idUnidadesAcademicas I; CicloInicialComun I; "
                          "idAlumnosGraduadosUA I; ExamenCondicionanteIngreso B; "
                          "ProcedimientoPreparacionIngre B; IdentificacionAlumnosCIC B; "
                          "OtraInformacion S1600; RequisitosAdmisionPostulantes S1000; "
                          "PerfeccionamientoGraduados S1000; ProcedimientosCarrerasUA S1000; "
                          "ProgramasOtorgamientoBecas S1000")
               .arg(qvDeclarar(
                   qvFamilias({QStringLiteral("Postulantes%1"), QStringLiteral("Ingresantes%1"),
                               QStringLiteral("Vacantes%1")},
                              qvPeriodos(7)),
                   "I"))),
       .tabla = "AlumnosGraduadosUA",
       .identity = "idAlumnosGraduadosUA",
       .maestro = kUnidad,
       .campoMaestro = kIdUnidad},
      {.nombre = "nxqAlumnosCarrerasUA",
       .sql = qvGuardar(sqlAlumnosCarrerasUA(
           "JOIN", "(C.CicloInicialComun = False) AND (C.idEstadosCarrera = 1)", "C.Carrera",
           "C.Carrera", true)),
       .campos = qvGuardar(camposAlumnosCarrerasUA(true)),
       .tabla = "AlumnosCarrerasUA",
       .identity = "idAlumnosCarrerasUA",
       .maestro = kUnidad,
       .campoMaestro = kIdUnidad},
      {.nombre = "nxqAlumnosUATotal",
       .sql = qvGuardar(sqlAlumnosUATotal()),
       .campos = qvGuardar(camposAlumnosUATotal()),
       .maestro = kUnidad,
       .campoMaestro = kIdUnidad},
      {.nombre = "nxqAlumnosIngresantes",
       .sql = qvGuardar(
           QStringLiteral("SELECT %1, AI.idAlumnosIngresantes, "
                          "AI.idPlanesEstudioVigentes\n"
                          "FROM AlumnosIngresantes AI\n%2")
               .arg(qvColumnas("AI", qvPrefijar(QStringLiteral("Alumnos"), qvPeriodos(14))),
                    QLatin1String(kCondicionPlan))),
       .campos = qvGuardar(qvDeclarar(qvPrefijar(QStringLiteral("Alumnos"), qvPeriodos(14)), "I") +
                           QStringLiteral("; idAlumnosIngresantes I; idPlanesEstudioVigentes I")),
       .tabla = "AlumnosIngresantes",
       .identity = "idAlumnosIngresantes",
       .maestro = kPlan,
       .campoMaestro = kIdPlan},
      {.nombre = "nxqCohortesCalculadas",
       .sql = qvGuardar(sqlCohortesCalculadas()),
       .campos = qvGuardar(
           QStringLiteral("%1; idAlumnosIngresantes I; idPlanesEstudioVigentes I; "
                          "DuracionCarrera I; %2; %3; TituloTotal S5; TasaEgreso S11; "
                          "TotalIngresantesCohorte I calculado")
               .arg(qvDeclarar(qvPrefijar(QStringLiteral("Alumnos"), qvPeriodos(14)), "I"),
                    qvDeclarar(qvPrefijar(QStringLiteral("IngresantesCohorte"), qvNumeros(1, 10)),
                               "I"),
                    qvDeclarar(qvPrefijar(QStringLiteral("AnioCohorte"), qvNumeros(1, 10)), "S4"))),
       .maestro = kPlan,
       .campoMaestro = kIdPlan},
      {.nombre = "nxqTasasGraduadosCohorte",
       .sql = qvGuardar(sqlTasasGraduados()),
       .campos = qvGuardar(
           QStringLiteral("idAlumnosIngresantes I; idPlanesEstudioVigentes I; "
                          "DuracionCarrera I; %1; %2")
               .arg(qvDeclarar(qvPrefijar(QStringLiteral("AnioCohorte"), qvNumeros(1, 10)), "F"),
                    qvDeclarar(camposTasas(), "F"))),
       .maestro = kPlan,
       .campoMaestro = kIdPlan},
      {.nombre = "nxqDuracionesCarrera",
       .sql = qvGuardar(sqlDuraciones()),
       .campos = qvGuardar(
           QStringLiteral("idAlumnosIngresantes I; idPlanesEstudioVigentes I; "
                          "DuracionCarrera I; %1; %2")
               .arg(qvDeclarar(qvPrefijar(QStringLiteral("AnioCohorte"), qvNumeros(1, 10)), "S4"),
                    qvDeclarar(
                        qvPrefijar(QStringLiteral("PromedioDuracionCohorte"), qvNumeros(1, 10)),
                        "F"))),
       .maestro = kPlan,
       .campoMaestro = kIdPlan},
      {.nombre = "nxqAlumnosCarrerasUANoCiC",
       .sql = qvGuardar(sqlAlumnosCarrerasUA("JOIN", "(C.idEstadosCarrera = 1)", "C.Carrera",
                                             "C.Carrera", true)),
       .campos = qvGuardar(camposAlumnosCarrerasUA(true)),
       .tabla = "AlumnosCarrerasUA",
       .identity = "idAlumnosCarrerasUA",
       .maestro = kUnidad,
       .campoMaestro = kIdUnidad},
      {.nombre = "nxqAlumnosCarrerasUACiC",
       .sql = qvGuardar(sqlAlumnosCarrerasUA(
           "LEFT JOIN",
           "(((C.CicloInicialComun = True) AND (C.idEstadosCarrera = 1)) OR (ACU.idCarreras = "
           "0)) AND (ACU.idUnidadesAcademicas = 1)",
           "CASE WHEN ACU.idCarreras = 0 THEN 'Ciclo inicial común' ELSE C.Carrera END",
           "ACU.idCarreras", false)),
       .campos = qvGuardar(camposAlumnosCarrerasUA(false)),
       .tabla = "AlumnosCarrerasUA",
       .identity = "idAlumnosCarrerasUA",
       .maestro = kUnidad,
       .campoMaestro = kIdUnidad,
       .constantes = "idUnidadesAcademicas 1"},
      // The articulation modalities an articulation chooses from.
      qv::qvCodigos("ModalidadesArticulacion", "ModalidadArticulacion", 100),
  };
}

const std::vector<TqvDataSetDef>& definiciones() {
  // A function-local static is built on the first call and shared afterwards, so the string
  // builders above run only once.
  static const std::vector<TqvDataSetDef> defs = dataSets();
  return defs;
}

}  // namespace

// Passes the shared definitions to the base under the name dmAlumnosGraduados, then attaches the
// handlers by data set name.
TdmAlumnosGraduados::TdmAlumnosGraduados(QObject* owner)
    : TqvModuloDatos(owner, QStringLiteral("dmAlumnosGraduados"), definiciones()) {
  // enlazar wraps a member handler in a callable that captures this, so each event runs the
  // handler on this module.
  const auto enlazar = [this](void (TdmAlumnosGraduados::*manejador)(TDataSet*)) {
    return [this, manejador](TDataSet* d) { (this->*manejador)(d); };
  };
  // A post in any of the three programme lists refreshes the unit totals.
  for (const char* nombre :
       {"nxqAlumnosCarrerasUA", "nxqAlumnosCarrerasUANoCiC", "nxqAlumnosCarrerasUACiC"})
    DataSet(QLatin1String(nombre)).AfterPost =
        enlazar(&TdmAlumnosGraduados::nxqAlumnosCarrerasUAAfterPost);
  // These three plan-keyed tables refuse rows that have no plan.
  for (const char* nombre : {"nxqAlumnosIngresantes", "nxqCursantesCohorte", "nxqGraduadosCohorte"})
    DataSet(QLatin1String(nombre)).BeforePost = enlazar(&TdmAlumnosGraduados::ExigirPlan);
  DataSet(QStringLiteral("nxqArticulacionesInstitucion")).OnNewRecord =
      enlazar(&TdmAlumnosGraduados::nxqArticulacionesInstitucionNewRecord);
  DataSet(QStringLiteral("nxqArticulacionesOtraInstitucion")).OnNewRecord =
      enlazar(&TdmAlumnosGraduados::nxqArticulacionesOtraInstitucionNewRecord);
  DataSet(QStringLiteral("nxqGraduadosCohorte")).OnCalcFields =
      enlazar(&TdmAlumnosGraduados::nxqGraduadosCohorteCalcFields);
  DataSet(QStringLiteral("nxqAlumnosUATotal")).OnCalcFields =
      enlazar(&TdmAlumnosGraduados::nxqAlumnosUATotalCalcFields);
  DataSet(QStringLiteral("nxqCohortesCalculadas")).OnCalcFields =
      enlazar(&TdmAlumnosGraduados::nxqCohortesCalculadasCalcFields);
}

QObject* CrearModuloAlumnosGraduados(QObject* owner) {
  return new TdmAlumnosGraduados(owner);
}

void TdmAlumnosGraduados::nxqAlumnosCarrerasUAAfterPost(TDataSet*) {
  // Closing and reopening nxqAlumnosUATotal runs its query again, so its totals are read again
  // after each post in any of the three lists.
  TnxMemQuery& totales = DataSet(QStringLiteral("nxqAlumnosUATotal"));
  totales.Close();
  totales.Open();
}

void TdmAlumnosGraduados::ExigirPlan(TDataSet* d) {
  // An id of 0 or below counts as no plan, and in that case Abort is called before the post.
  if (d->FieldByName(QStringLiteral("idPlanesEstudioVigentes"))->AsInteger() <= 0) Abort();
}

void TdmAlumnosGraduados::nxqArticulacionesInstitucionNewRecord(TDataSet* d) {
  // A new articulation with the unit's own programmes starts on modality 1.
  d->FieldByName(QStringLiteral("idModalidadesArticulacion"))->SetAsInteger(1);
}

void TdmAlumnosGraduados::nxqArticulacionesOtraInstitucionNewRecord(TDataSet* d) {
  d->FieldByName(QStringLiteral("idModalidadesArticulacion"))->SetAsInteger(1);
  // Code 1000 (another institution, named by its text) keeps a new row in its list.
  d->FieldByName(QStringLiteral("idInstitucionesUniversitarias"))->SetAsInteger(1000);
}

void TdmAlumnosGraduados::nxqGraduadosCohorteCalcFields(TDataSet* d) {
  QStringList cohortes;
  // Cohort c's total adds its A column and its P1 to P(c - 1) columns. Example:
  // TotalGraduadosCohorte1 is only GraduadosCohorte1A.
  for (int c = 1; c <= 10; ++c) {
    const QString campo = QStringLiteral("TotalGraduadosCohorte%1").arg(c);
    qvFijarSuma(*d, campo, columnasCohorte(kGraduados, c, c - 1));
    cohortes << campo;
  }
  // Each year's total adds that year's column over the cohorts that have it, c from k + 1 to 10.
  // Example: TotalGraduadosP9 is GraduadosCohorte10P9 alone, while TotalGraduadosA adds all ten A
  // columns.
  for (int k = 0; k <= 9; ++k) {
    QStringList celdas;
    for (int c = k + 1; c <= 10; ++c) celdas << kGraduados + QString::number(c) + periodo(k);
    qvFijarSuma(*d, QStringLiteral("TotalGraduados") + periodo(k), celdas);
  }
  // GraciasTotales adds the ten cohort totals, so it counts every graduates cell once.
  qvFijarSuma(*d, QStringLiteral("GraciasTotales"), cohortes);
}

void TdmAlumnosGraduados::nxqAlumnosUATotalCalcFields(TDataSet* d) {
  // Each period's total is its value without the common cycle plus its value with it.
  for (const QString& y : qvPeriodos(7))
    qvFijarSuma(*d, y + QStringLiteral("Total"),
                {y + QStringLiteral("a"), y + QStringLiteral("b")});
}

void TdmAlumnosGraduados::nxqCohortesCalculadasCalcFields(TDataSet* d) {
  // The total adds the ten computed cohort entrants that the query returns.
  qvFijarSuma(*d, QStringLiteral("TotalIngresantesCohorte"),
              qvPrefijar(QStringLiteral("IngresantesCohorte"), qvNumeros(1, 10)));
}
