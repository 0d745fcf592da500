/*
 * Builds the SQL text and field declarations for the study-plan data module's data sets, hands
 * them to TqvModuloDatos, and binds the data-set events to handlers that set defaults, check
 * values, fill calculated fields and add follow-up rows. Helper functions expand column-name
 * families (via qvFamilias, qvNumeros and qvSerie) into SELECT lists and matching declaration
 * strings, and dataSets() gathers them into one list that definiciones() builds once. The handlers
 * share one piece of state, insertando_. Each BeforePost records whether the post is an insert,
 * and the matching AfterPost takes that flag and clears it, so follow-up rows are added only after
 * inserts.
 */
#include "datamodel/FdmPlanesEstudio.h"

#include <vector>

#include "core/qvFunciones.h"
#include "core/qvMensaje.h"
#include "datamodel/qvFamilias.h"
#include "platform/db/DBErrors.h"
#include "platform/nx/nxQuery.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"

using qv::qvColumnas;
using qv::qvDeclarar;
using qv::qvFamilias;
using qv::qvGuardar;
using qv::qvNumeros;
using qv::qvPrefijar;
using qv::qvSerie;

namespace {

// Name of the other module whose data sets AgregarFilasAlumnosPlan looks up through DataSetDe to
// add a plan's follow-up rows.
const QString kAlumnos = QStringLiteral("dmAlumnosGraduados");

// The years of the student counts: the presentation's and the seven before it.
QStringList anios() {
  // Both the stored count columns (conteosAlumnos) and the Desaprobados fields, in SQL and in
  // nxqAlumnosCatedrasCarrerasCalcFields, take their year suffixes from this call, so their names
  // stay in step only while all of them use it.
  return qv::qvPeriodos(7);
}

// The student-count columns of a chair's row, in the order its data sets show them.
QStringList conteosAlumnos(bool desaprobadaRecPrimero) {
  // Both orders hold the same ten families. Only the two failed-course columns swap places: false
  // puts the "1ra" one first (nxqAlumnosCatedras) and true puts "Rec" first
  // (nxqAlumnosCatedrasCarreras).
  const QString desaprobada1 = QStringLiteral("AlumnosCursadaDesaprobada%11ra");
  const QString desaprobadaRec = QStringLiteral("AlumnosCursadaDesaprobada%1Rec");
  // The families are expanded over every year from anios(), so each pattern yields one column per
  // year.
  return qvFamilias(
      {QStringLiteral("AlumnosInscriptos%11ra"), QStringLiteral("AlumnosInscriptos%1Rec"),
       QStringLiteral("AlumnosCursadaAprobada%11ra"), QStringLiteral("AlumnosCursadaAprobada%1Rec"),
       desaprobadaRecPrimero ? desaprobadaRec : desaprobada1,
       desaprobadaRecPrimero ? desaprobada1 : desaprobadaRec,
       QStringLiteral("CursantesPromovidos%11ra"), QStringLiteral("CursantesPromovidos%1Rec"),
       QStringLiteral("AlumnosExamenFinal%1"), QStringLiteral("Aprobados%1")},
      anios());
}

// The activities of a plan joined to their names.
const char* const kActividadesPlan =
    "FROM ActividadesPlanesEstudio APE\n"
    "JOIN ActividadesCurriculares AC ON AC.idActividadesCurriculares = "
    "APE.idActividadesCurriculares\n";

// Characters 2, 3 and 4 are the ones grouped as optional. kSumasArea and the
// nxqOrientacionesActOptativas entry spell the same IN list separately, so changing the set means
// changing all three places.
const char* const kOptativas = "APE.idTiposCaracterActividades IN (2, 3, 4)";

// The per-area sums of a plan over its activities: one family per load kind and character.
struct SumaArea {
  // Expanded with "%1" replaced by the area number gives the output column, e.g. CargaTeorica3Obl.
  const char* campo;    // "CargaTeorica%1Obl"
  // The ActividadesPlanesEstudio column summed for that output, e.g. CargaTeorica3 for area 3.
  const char* columna;  // "CargaTeorica%1"
  // Last area number of the family: 16 gives CargaTeorica1Obl..CargaTeorica16Obl.
  // CalcularTotalesPlan reads theoretical areas up to 16 and practical ones up to 7, so these
  // limits must cover what it reads.
  int hasta;
  const char* caracter;  // the condition on the activity's character
};
// Four rows of 16, 16, 7 and 7 areas give 46 summed columns in sqlPlanesVigentes and the same 46
// integer declarations in camposPlanesVigentes. "Obl" families take character 1, "Opt" families
// take kOptativas' characters.
const SumaArea kSumasArea[] = {
    {"CargaTeorica%1Obl", "CargaTeorica%1", 16, "= 1"},
    {"CargaTeorica%1Opt", "CargaTeorica%1", 16, "IN (2, 3, 4)"},
    {"CargaPractica%1Obl", "CargaPractica%1", 7, "= 1"},
    {"CargaPractica%1Opt", "CargaPractica%1", 7, "IN (2, 3, 4)"},
};

// The sum of an expression over the plan's activities of a character.
QString sumaPlan(const QString& expresion, const QString& caracter) {
  // Correlated subquery tied to the alias PEV, so it only works inside a query that names
  // PlanesEstudioVigentes as PEV. SUM over no matching activity gives NULL, and the client reads
  // that as 0 through entero. The two-argument arg fills %1 and %2 in one pass, so placeholders
  // inside the inserted expression are left alone.
  return QStringLiteral(
             "(SELECT SUM(%1) FROM ActividadesPlanesEstudio APE JOIN ActividadesCurriculares AC "
             "ON AC.idActividadesCurriculares = APE.idActividadesCurriculares WHERE "
             "APE.idPlanesEstudioVigentes = PEV.idPlanesEstudioVigentes AND "
             "APE.idTiposCaracterActividades %2)")
      .arg(expresion, caracter);
}

// The current plans of one career (parameter :idCarreras, master
// dmEstructuraGobierno.ndsCarreras), each with per-area load sums computed in SQL over its
// activities.
QString sqlPlanesVigentes() {
  QStringList sumas, campos;
  for (const SumaArea& s : kSumasArea)
    for (const QString& n : qvNumeros(1, s.hasta)) {
      // Uses replace rather than arg, so a number fills every "%1" literally. For n "3" the Obl
      // row gives campo CargaTeorica3Obl and columna CargaTeorica3.
      const QString campo = QString::fromLatin1(s.campo).replace(QStringLiteral("%1"), n);
      const QString columna = QString::fromLatin1(s.columna).replace(QStringLiteral("%1"), n);
      // One entry per area, e.g. "CAST((SELECT SUM(zConvertirNull(APE.CargaTeorica3)) …
      // idTiposCaracterActividades = 1) AS integer) AS CargaTeorica3Obl".
      sumas << QStringLiteral("  CAST(%1 AS integer) AS %2")
                   .arg(sumaPlan(QStringLiteral("zConvertirNull(APE.%1)").arg(columna),
                                 QLatin1String(s.caracter)),
                        campo);
    }
  // Practical loads 3 and 4 of obligatory activities, summed per activity and then over the plan.
  // Unlike the per-area sums, the CASE in the SELECT turns a plan with no such activity into 0
  // instead of NULL.
  const QString practica34 = sumaPlan(
      QStringLiteral("zConvertirNull(APE.CargaPractica3) + zConvertirNull(APE.CargaPractica4)"),
      QStringLiteral("= 1"));
  // %2 appears twice in the CASE, and the multi-argument arg fills both from practica34. %3 and %4
  // are the obligatory-only sums of the two "OtrosContenidos" columns.
  return QStringLiteral(
             "SELECT PEV.idPlanesEstudioVigentes, PEV.idCarreras, PEV.DuracionCarrera,\n"
             "  PEV.CargaHorariaMinima, PEV.DuracionTituloIntermedio, PEV.DuracionCarreraMeses,\n"
             "%1,\n"
             "  CAST(CASE WHEN %2 IS NULL THEN 0 ELSE %2 END AS integer) AS SubtotalObligatoriaP,\n"
             "  CAST(%3 AS integer) AS CargaTeoricaOtrosContenidos,\n"
             "  CAST(%4 AS integer) AS CargaPracticaOtrosContenidos,\n"
             "  PEV.AnioAprobacion, PEV.AnioInicio, PEV.ModificacionesPlanesEstudio,\n"
             "  PEV.EstructuraPlanEstudio, PEV.OtraInformacionActividades, "
             "PEV.ActividadesCicloComun,\n"
             "  PEV.CarreraTituloIntermedio, PEV.DenominacionTituloIntermedio,\n"
             "  CAST(zObtenerDuracionCarrera(PEV.idPlanesEstudioVigentes) AS varchar(100)) AS "
             "cDuracionCarrera,\n"
             "  PEV.CaracteristicasTitIntermedio, PEV.InstanciasPracticaProfesional\n"
             "FROM PlanesEstudioVigentes PEV\n"
             "WHERE\n"
             "  (PEV.idCarreras = :idCarreras)")
      .arg(sumas.join(QStringLiteral(",\n")), practica34,
           sumaPlan(QStringLiteral("zConvertirNull(APE.CargaTeoricaOtrosContenidos)"),
                    QStringLiteral("= 1")),
           sumaPlan(QStringLiteral("zConvertirNull(APE.CargaPracticaOtrosContenidos)"),
                    QStringLiteral("= 1")));
}

QString camposPlanesVigentes() {
  QStringList areas;
  for (const SumaArea& s : kSumasArea)
    areas << qvFamilias({QLatin1String(s.campo)}, qvNumeros(1, s.hasta));
  // The %2 list declares exactly the fourteen fields CalcularTotalesPlan writes. A new total
  // computed there needs a calculated declaration here too.
  const QStringList obl = {QStringLiteral("cCargaTotalTeoricaArea1Obl"),
                           QStringLiteral("cCargaTotalTeoricaArea2Obl"),
                           QStringLiteral("cCargaTotalTeoricaArea3Obl")};
  return QStringLiteral(
             "idPlanesEstudioVigentes I; idCarreras I; DuracionCarrera I; CargaHorariaMinima I; "
             "DuracionTituloIntermedio I; DuracionCarreraMeses I; %1; SubtotalObligatoriaP I; "
             "CargaTeoricaOtrosContenidos I; CargaPracticaOtrosContenidos I; AnioAprobacion S4; "
             "AnioInicio S4; ModificacionesPlanesEstudio S2000; EstructuraPlanEstudio S2000; "
             "OtraInformacionActividades S2000; ActividadesCicloComun B; "
             "CarreraTituloIntermedio B; DenominacionTituloIntermedio S100; "
             "cDuracionCarrera S100; CaracteristicasTitIntermedio S255; "
             "InstanciasPracticaProfesional S3200; %2")
      .arg(qvDeclarar(areas, "I"),
           qvDeclarar(
               QStringList{QStringLiteral("TotalObligatoriaP")} + obl +
                   QStringList{QStringLiteral("cCargaSubTotalTeoricaArea3Obl"),
                               QStringLiteral("cCargaAreasTeoricasObl"),
                               QStringLiteral("SubTotalObligatoria"),
                               QStringLiteral("TotalObligatoria"), QStringLiteral("CargaTotalPE"),
                               QStringLiteral("cCargaTotalTeoricaArea1Opt"),
                               QStringLiteral("cCargaTotalTeoricaArea2Opt"),
                               QStringLiteral("cCargaTotalTeoricaArea3Opt"),
                               QStringLiteral("cCargaSubTotalTeoricaArea3Opt"),
                               QStringLiteral("TotalOptativaP")},
               "I calculado"));
}

// One activity's rows in every plan that uses it (parameter :idActividadesCurriculares, master
// ndsActividadesCurriculares), with plan, career, orientation, character and dictation-duration
// texts joined in.
QString sqlActividadesPlanesEstudio() {
  // 30 practical areas plus "OtrosContenidos", then 30 theoretical plus theirs: 62 load columns.
  // camposActividadesPlanesEstudio rebuilds the same list, so the two must change together.
  const QStringList cargas = qvFamilias({QStringLiteral("CargaPractica%1")}, qvNumeros(1, 30)) +
                             QStringList{QStringLiteral("CargaPracticaOtrosContenidos")} +
                             qvFamilias({QStringLiteral("CargaTeorica%1")}, qvNumeros(1, 30)) +
                             QStringList{QStringLiteral("CargaTeoricaOtrosContenidos")};
  // idCarrerasCalc is selected as 0 and only gets a real value in
  // nxqActividadesPlanesEstudioAfterEdit. Duracion shows the row's own OtraDuracionDictado text
  // when idDuracionesDictado is 1000. PlanEstudio is built as approval year, then " (orientation)"
  // only when idPlanesEstudioOrientaciones is neither NULL nor 0, then " - career". Year A,
  // orientation O and career C give "A (O) - C".
  return QStringLiteral(
             "SELECT APE.idActividadesCurriculares, APE.idActividadesPlanesEstudio,\n"
             "  APE.idDuracionesDictado, APE.idPlanesEstudioOrientaciones, "
             "APE.idPlanesEstudioVigentes,\n"
             "  APE.idTiposCaracterActividades,\n"
             "  %1,\n"
             "  APE.CargaHorariaSemanalTotal, APE.CargaHorariaSemanalPracticas,\n"
             "  APE.CargaHorariaPracticaTotal, APE.CargaHorariaTotal, PEV.idCarreras,\n"
             "  0 AS idCarrerasCalc, APE.OtraDuracionDictado,\n"
             "  CAST(CASE WHEN APE.idDuracionesDictado = 1000 THEN APE.OtraDuracionDictado\n"
             "    ELSE DD.DuracionDictado END AS varchar(40)) AS Duracion,\n"
             "  APE.ClasificacionGrupos, APE.ClasificacionSubgrupos, AC.ActividadCurricular,\n"
             "  PEV.AnioAprobacion,\n"
             "  CAST(COALESCE(PEV.AnioAprobacion, '') ||\n"
             "    CASE WHEN APE.idPlanesEstudioOrientaciones IS NULL OR "
             "APE.idPlanesEstudioOrientaciones = 0\n"
             "      THEN '' ELSE ' (' || COALESCE(PEO.Orientacion, '') || ')' END ||\n"
             "    ' - ' || COALESCE(C.Carrera, '') AS varchar(230)) AS PlanEstudio,\n"
             "  C.Carrera, TCA.TipoCaracter, PEO.Orientacion\n"
             "FROM ActividadesPlanesEstudio APE\n"
             "LEFT JOIN PlanesEstudioVigentes PEV ON PEV.idPlanesEstudioVigentes = "
             "APE.idPlanesEstudioVigentes\n"
             "LEFT JOIN Carreras C ON C.idCarreras = PEV.idCarreras\n"
             "LEFT JOIN SIS_MODELO.DuracionesDictado DD ON DD.idDuracionesDictado = "
             "APE.idDuracionesDictado\n"
             "LEFT JOIN ActividadesCurriculares AC ON AC.idActividadesCurriculares = "
             "APE.idActividadesCurriculares\n"
             "LEFT JOIN SIS_MODELO.TiposCaracterActividades TCA ON "
             "TCA.idTiposCaracterActividades = APE.idTiposCaracterActividades\n"
             "LEFT JOIN PlanesEstudioOrientaciones PEO ON PEO.idPlanesEstudioOrientaciones = "
             "APE.idPlanesEstudioOrientaciones\n"
             "WHERE\n"
             "  (APE.idActividadesCurriculares = :idActividadesCurriculares)")
      .arg(qvColumnas("APE", cargas));
}

// The five calculated integer fields at the end are the ones nxqActividadesPlanesEstudioCalcFields
// writes. %1 declares the 62 load columns with the same list as the SQL.
QString camposActividadesPlanesEstudio() {
  const QStringList cargas = qvFamilias({QStringLiteral("CargaPractica%1")}, qvNumeros(1, 30)) +
                             QStringList{QStringLiteral("CargaPracticaOtrosContenidos")} +
                             qvFamilias({QStringLiteral("CargaTeorica%1")}, qvNumeros(1, 30)) +
                             QStringList{QStringLiteral("CargaTeoricaOtrosContenidos")};
  return QStringLiteral(
             "idActividadesCurriculares I; idActividadesPlanesEstudio I; idDuracionesDictado I; "
             "idPlanesEstudioOrientaciones I; idPlanesEstudioVigentes I; "
             "idTiposCaracterActividades I; %1; CargaHorariaSemanalTotal I; "
             "CargaHorariaSemanalPracticas I; CargaHorariaPracticaTotal I; CargaHorariaTotal I; "
             "idCarreras I; idCarrerasCalc I; OtraDuracionDictado S40; Duracion S40; "
             "ClasificacionGrupos S200; ClasificacionSubgrupos S200; ActividadCurricular S200; "
             "AnioAprobacion S4; PlanEstudio S230; Carrera S170; TipoCaracter S100; "
             "Orientacion S50; cCargaSubtotalTeoricas I calculado; "
             "cCargaTotalTeoricas I calculado; cCargaTotalPracticas I calculado; "
             "cCargaSubtotalConvocatoria I calculado; cCargaSubtotalPracticas I calculado")
      .arg(qvDeclarar(cargas, "I"));
}

// A chair is "única" when its activity has no other.
const char* const kCatedraUnica =
    "CASE WHEN (SELECT COUNT(*) FROM CatedrasActCurriculares CU WHERE "
    "CU.idActividadesCurriculares = CAC.idActividadesCurriculares) = 1 THEN 'Catedra única' "
    "ELSE CAC.Catedra END";

// The lowest post type among a teacher's presented posts linked to the chair.
const char* const kTipoMinimo =
    "(SELECT MIN(CM.idTiposCargoDocente) FROM DocentesACurriculares DM JOIN "
    "CargosCarrerasPresentadas CM ON CM.idCargosCarrerasPresentadas = "
    "DM.idCargosCarrerasPresentadas WHERE DM.idCatedrasActCurriculares = "
    "%1.idCatedrasActCurriculares AND CM.idDocentes = %2.idDocentes)";

// The distinct teachers of the chair whose lowest post type meets the condition.
QString docentesCatedra(const char* condicion) {
  // kTipoMinimo's %1 and %2 are the aliases of DocentesACurriculares and
  // CargosCarrerasPresentadas; here they are the outer query's DT and CT. Each teacher has one
  // lowest type, so with "< 4" and "> 3" on integer types a teacher with posts falls into exactly
  // one of TotalProfesores and TotalAuxiliares.
  return QStringLiteral(
             "CAST((SELECT COUNT(DISTINCT CT.idDocentes) FROM DocentesACurriculares DT JOIN "
             "CargosCarrerasPresentadas CT ON CT.idCargosCarrerasPresentadas = "
             "DT.idCargosCarrerasPresentadas WHERE DT.idCatedrasActCurriculares = "
             "CAC.idCatedrasActCurriculares AND %1 %2) AS integer)")
      .arg(QString::fromLatin1(kTipoMinimo).arg(QStringLiteral("DT"), QStringLiteral("CT")),
           QLatin1String(condicion));
}

// Alias "CAC" with names {A, B} gives "CAST(zConvertirNull(CAC.A) + zConvertirNull(CAC.B) AS
// integer)". Every term goes through zConvertirNull before the addition.
QString sumaNulosCero(const char* alias, const QStringList& nombres) {
  return QStringLiteral("CAST(") +
         qvSerie(QStringLiteral("zConvertirNull(") + QLatin1String(alias) + QStringLiteral(".%1)"),
                 nombres, QStringLiteral(" + ")) +
         QStringLiteral(" AS integer)");
}

// Suffixes of the dedication-band columns. Expanded with the two patterns AuxNoGraduadosD%1 and
// OtrosD%1, they give ten columns, e.g. AuxNoGraduadosD9 and OtrosD40.
const QStringList kBandas = {QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("20"),
                             QStringLiteral("30"), QStringLiteral("40")};

// Five designation columns of a group. The interim column is a parameter because the groups spell
// it differently: AuxNoGraduadosInterinoRent but OtrosInterino.
QStringList designaciones(const QString& grupo, const QString& interino) {
  return {grupo + QStringLiteral("RegularRent"), grupo + QStringLiteral("RegularAdHon"),
          grupo + interino, grupo + QStringLiteral("InterinoAdHon"),
          grupo + QStringLiteral("Contratado")};
}

}  // namespace

// The chairs of one activity (parameter :idActividadesCurriculares, master
// ndsActividadesCurriculares), ordered by name, with their address, province, institution,
// responsible teacher, teacher counts and staff totals.
QString SqlCatedrasActCurriculares() {
  // The ten dedication-band columns, listed as %8 and declared by camposCatedras from the same
  // expansion.
  const QStringList dedicaciones =
      qvFamilias({QStringLiteral("AuxNoGraduadosD%1"), QStringLiteral("OtrosD%1")}, kBandas);
  // InstitucionUniversitaria takes OtraInstitucionUniversitaria when the institution id is 1000,
  // else the looked-up name. When no teacher is linked, the LEFT JOIN gives NULL names, the
  // concatenation is NULL and COALESCE shows an empty DocenteResponsable. %4 and %5 sum the bands
  // of each group, and %6 and %7 sum their five designations.
  return QStringLiteral(
             "SELECT CAST(CASE WHEN CAC.idInstitucionesUniversitarias = 1000\n"
             "    THEN CAC.OtraInstitucionUniversitaria ELSE IU.InstitucionUniversitaria END\n"
             "    AS varchar(100)) AS InstitucionUniversitaria,\n"
             "  CAC.Catedra, CAST(%1 AS varchar(100)) AS cCatedra, "
             "CAC.OtraInstitucionUniversitaria,\n"
             "  %2 AS TotalProfesores,\n"
             "  %3 AS TotalAuxiliares,\n"
             "  %4 AS TotalAuxNoGraduadosDed,\n"
             "  %5 AS TotalOtrosDed,\n"
             "  %6 AS TotalAuxNoGraduadosDes,\n"
             "  %7 AS TotalOtrosDes,\n"
             "  CAC.idCatedrasActCurriculares, CAC.idDomicilios, "
             "CAC.idInstitucionesUniversitarias,\n"
             "  CAC.idDocentes, %8,\n"
             "  CAC.AuxNoGraduadosRegularRent, CAC.AuxNoGraduadosRegularAdHon,\n"
             "  CAC.AuxNoGraduadosInterinoRent, CAC.AuxNoGraduadosInterinoAdHon, "
             "CAC.OtrosInterino,\n"
             "  CAC.OtrosInterinoAdHon, CAC.OtrosRegularAdHon, CAC.OtrosRegularRent,\n"
             "  CAC.AuxNoGraduadosContratado, CAC.OtrosContratado, CAC.Comisiones, "
             "CAC.AlumnosComisiones,\n"
             "  CAC.idActividadesCurriculares, DOM.idProvincias, %9,\n"
             "  CAST(COALESCE(UPPER(D.Apellido) || ' ' || D.Nombre, '') AS varchar(297)) AS "
             "DocenteResponsable,\n"
             "  CAC.DictadoUnidadAcademica, CAC.OrganizacionComisiones, CAC.UnidadAcademica,\n"
             "  CAC.ContenidosProgramaAnalitico, CAC.ModalidadEnsenianza, CAC.FormasEvaluacion,\n"
             "  CAC.SuficienciaAdecuacionAmbitos, CAC.DatosInscripcionAlumnos,\n"
             "  CAC.ComposicionEquipoDocente, CAC.AccionesEquipoDocente, "
             "CAC.UbicacionBibliografia,\n"
             "  CAC.MaterialesDidacticos, CAC.OtraInformacion, DOM.Calle, DOM.CodigoPostal,\n"
             "  DOM.CorreoElectronico, DOM.Fax, DOM.Localidad, DOM.Pais, DOM.Telefono,\n"
             "  DOM.Departamento, DOM.Numero, DOM.Piso, P.Provincia\n"
             "FROM CatedrasActCurriculares CAC\n"
             "LEFT JOIN Domicilios DOM ON DOM.idDomicilios = CAC.idDomicilios\n"
             "LEFT JOIN SIS_MIRTEL.Provincias P ON P.idProvincias = DOM.idProvincias\n"
             "LEFT JOIN SIS_MIRTEL.InstitucionesUniversitarias IU ON "
             "IU.idInstitucionesUniversitarias = CAC.idInstitucionesUniversitarias\n"
             "LEFT JOIN Docentes D ON D.idDocentes = CAC.idDocentes\n"
             "WHERE\n"
             "  (CAC.idActividadesCurriculares = :idActividadesCurriculares) ORDER BY "
             "CAC.Catedra")
      .arg(QString::fromUtf8(kCatedraUnica), docentesCatedra("< 4"), docentesCatedra("> 3"),
           sumaNulosCero("CAC", qvFamilias({QStringLiteral("AuxNoGraduadosD%1")}, kBandas)),
           sumaNulosCero("CAC", qvFamilias({QStringLiteral("OtrosD%1")}, kBandas)),
           sumaNulosCero("CAC", designaciones(QStringLiteral("AuxNoGraduados"),
                                              QStringLiteral("InterinoRent"))),
           sumaNulosCero("CAC", designaciones(QStringLiteral("Otros"), QStringLiteral("Interino"))),
           qvColumnas("CAC", dedicaciones),
           qvColumnas(
               "CAC",
               {QStringLiteral("AlumnosComisionesAulicas"),
                QStringLiteral("AlumnosComisionesLaboratorio"),
                QStringLiteral("AlumnosComisionesTeoricas"),
                QStringLiteral("AlumnosComisionTareasCampo"), QStringLiteral("ComisionesAulicas"),
                QStringLiteral("ComisionesLaboratorios"), QStringLiteral("ComisionesTareasCampo"),
                QStringLiteral("ComisionesTeoricas")}));
}

namespace {

// Declarations for nxqCatedrasActCurriculares. %1 is the same ten-column band expansion as the
// SQL's %8, so the two lists stay equal.
QString camposCatedras() {
  return QStringLiteral(
             "InstitucionUniversitaria S100; Catedra S100; cCatedra S100; "
             "OtraInstitucionUniversitaria S100; TotalProfesores I; TotalAuxiliares I; "
             "TotalAuxNoGraduadosDed I; TotalOtrosDed I; TotalAuxNoGraduadosDes I; "
             "TotalOtrosDes I; idCatedrasActCurriculares I; idDomicilios I; "
             "idInstitucionesUniversitarias I; idDocentes I; %1; AuxNoGraduadosRegularRent I; "
             "AuxNoGraduadosRegularAdHon I; AuxNoGraduadosInterinoRent I; "
             "AuxNoGraduadosInterinoAdHon I; OtrosInterino I; OtrosInterinoAdHon I; "
             "OtrosRegularAdHon I; OtrosRegularRent I; AuxNoGraduadosContratado I; "
             "OtrosContratado I; Comisiones I; AlumnosComisiones I; idActividadesCurriculares I; "
             "idProvincias I; DocenteResponsable S297; DictadoUnidadAcademica B; "
             "OrganizacionComisiones B; UnidadAcademica S150; ContenidosProgramaAnalitico S1000; "
             "ModalidadEnsenianza S1000; FormasEvaluacion S1000; "
             "SuficienciaAdecuacionAmbitos S1000; DatosInscripcionAlumnos S1000; "
             "ComposicionEquipoDocente S1000; AccionesEquipoDocente S1000; "
             "UbicacionBibliografia S2000; MaterialesDidacticos S255; OtraInformacion S1600; "
             "Calle S55; CodigoPostal S8; CorreoElectronico S40; Fax S40; Localidad S40; "
             "Pais S40; Telefono S40; Departamento S5; Numero S5; Piso S5; Provincia S35")
      .arg(qvDeclarar(
          qvFamilias({QStringLiteral("AuxNoGraduadosD%1"), QStringLiteral("OtrosD%1")}, kBandas),
          "I"));
}

// The professors (types below 4) or auxiliaries of the chair, each teacher once with the post of
// the lowest type among those linked to the chair.
QString sqlDocentesCatedra(bool profesores) {
  // DISTINCT ON (CCP.idDocentes) keeps the first row per teacher in the ORDER BY, which must begin
  // with that column. The WHERE first keeps only posts of the teacher's lowest type, so the
  // smallest idCargosCarrerasPresentadas among those wins. The optional fragments carry their own
  // leading space and comma, so when they are empty the list still reads "CCP.idDocentes,
  // CCP.idTiposCargoDocente".
  return QStringLiteral(
             "SELECT DISTINCT ON (CCP.idDocentes) CCP.idDocentes,%1 CCP.idTiposCargoDocente,\n"
             "  CCP.DedicacionSemanalDocencia,%2 TCD.CargoDocente, TDD.TipoDedicacionDocente,%3\n"
             "  CAST(UPPER(D.Apellido) || ' ' || D.Nombre AS varchar(297)) AS ApellidoNombre,\n"
             "  TT.TipoTitulo AS %4\n"
             "FROM DocentesACurriculares DAC\n"
             "JOIN CargosCarrerasPresentadas CCP ON CCP.idCargosCarrerasPresentadas = "
             "DAC.idCargosCarrerasPresentadas\n"
             "JOIN Docentes D ON D.idDocentes = CCP.idDocentes\n"
             "LEFT JOIN SIS_MODELO.TiposCargoDocente TCD ON TCD.idTiposCargoDocente = "
             "CCP.idTiposCargoDocente\n"
             "LEFT JOIN SIS_MODELO.TiposDedicacionesDocentes TDD ON "
             "TDD.idTiposDedicacionesDocentes = CCP.idTiposDedicacionesDocentes\n"
             "%5"
             "LEFT JOIN SIS_MIRTEL.TiposTitulo TT ON TT.idTiposTitulo = D.idTiposTitulo\n"
             "WHERE\n"
             "  (CCP.idTiposCargoDocente = %6) AND %7 AND (DAC.idCatedrasActCurriculares = "
             ":idCatedrasActCurriculares) ORDER BY CCP.idDocentes, "
             "CCP.idCargosCarrerasPresentadas")
      .arg(profesores ? QStringLiteral(" DAC.idCatedrasActCurriculares,") : QString(),
           profesores ? QStringLiteral(" D.idTiposTitulo,") : QString(),
           profesores ? QStringLiteral(" TDE.TipoDesignacionDocente AS Situacion,") : QString(),
           profesores ? QStringLiteral("DocenteGAM") : QStringLiteral("GAM"),
           profesores ? QStringLiteral("LEFT JOIN SIS_MODELO.TiposDesignacionesDocentes TDE ON "
                                       "TDE.idTiposDesignacionesDocentes = "
                                       "CCP.idTiposDesignacionesDocentes\n")
                      : QString(),
           QString::fromLatin1(kTipoMinimo).arg(QStringLiteral("DAC"), QStringLiteral("CCP")),
           profesores ? QStringLiteral("(CCP.idTiposCargoDocente < 4)")
                      : QStringLiteral("(CCP.idTiposCargoDocente > 3)"));
}

// Student counts of every chair of each activity in one plan (parameter :idPlanesEstudioVigentes)
// for periods P1 to P3.
QString sqlNomina() {
  const QStringList periodos = qvPrefijar(QStringLiteral("P"), qvNumeros(1, 3));
  // Takes the per-career count from AlumnosCatedrasCarreras when a row exists for this chair and
  // plan activity. When the LEFT JOIN finds none, it falls back to the chair-wide AlumnosCatedras
  // count.
  const auto elegir = [](const QString& c) {
    return QStringLiteral(
               "CASE WHEN ACC.idAlumnosCatedrasCarreras IS NULL THEN ALC.%1 ELSE ACC.%1 END")
        .arg(c);
  };
  QStringList conteos, sumas;
  // Four families over three periods give twelve count columns, each chosen through elegir.
  for (const QString& familia : qvFamilias(
           {QStringLiteral("AlumnosCursadaAprobada%11ra"),
            QStringLiteral("AlumnosCursadaAprobada%1Rec"), QStringLiteral("AlumnosInscriptos%11ra"),
            QStringLiteral("AlumnosInscriptos%1Rec")},
           periodos))
    conteos << QStringLiteral("  %1 AS %2").arg(elegir(familia), familia);
  // Names are joined directly, not filled through placeholders. For "Inscriptos" and P2 this gives
  // AlumnosInscriptosP21ra plus AlumnosInscriptosP2Rec AS InscriptosP2. That alias must match the
  // Inscriptos%1 declarations in camposNomina.
  for (const auto& [total, base] : {std::pair{"Inscriptos", "AlumnosInscriptos"},
                                    std::pair{"Aprobados", "AlumnosCursadaAprobada"}})
    for (const QString& p : periodos)
      sumas << QStringLiteral("  CAST(zConvertirNull(%1) + zConvertirNull(%2) AS integer) AS %3%4")
                   .arg(elegir(QLatin1String(base) + p + QStringLiteral("1ra")),
                        elegir(QLatin1String(base) + p + QStringLiteral("Rec")),
                        QLatin1String(total), p);
  // The inner JOIN on AlumnosCatedras leaves out any chair without such a row.
  // nxqCatedrasActCurricularesAfterPost adds one for each inserted chair. A chair yields one row
  // per plan activity of its activity for each AlumnosCatedras row it has.
  return QStringLiteral(
             "SELECT AC.ActividadCurricular, AC.idActividadesCurriculares, "
             "APE.idPlanesEstudioVigentes,\n"
             "%1,\n"
             "  ALC.idAlumnosCatedras, CAC.idCatedrasActCurriculares,\n"
             "%2,\n"
             "  CAST(%3 AS varchar(255)) AS Catedra\n"
             "FROM CatedrasActCurriculares CAC\n"
             "JOIN ActividadesCurriculares AC ON AC.idActividadesCurriculares = "
             "CAC.idActividadesCurriculares\n"
             "JOIN ActividadesPlanesEstudio APE ON APE.idActividadesCurriculares = "
             "AC.idActividadesCurriculares\n"
             "JOIN AlumnosCatedras ALC ON ALC.idCatedrasActCurriculares = "
             "CAC.idCatedrasActCurriculares\n"
             "LEFT JOIN AlumnosCatedrasCarreras ACC ON ACC.idCatedrasActCurriculares = "
             "CAC.idCatedrasActCurriculares\n"
             "  AND ACC.idActividadesPlanesEstudio = APE.idActividadesPlanesEstudio\n"
             "WHERE\n"
             "  (APE.idPlanesEstudioVigentes = :idPlanesEstudioVigentes) ORDER BY "
             "AC.ActividadCurricular, CAC.Catedra")
      .arg(conteos.join(QStringLiteral(",\n")), sumas.join(QStringLiteral(",\n")),
           QString::fromUtf8(kCatedraUnica));
}

// Declares the twelve chosen counts and the six Inscriptos/Aprobados totals for P1 to P3, matching
// the aliases sqlNomina builds.
QString camposNomina() {
  const QStringList periodos = qvPrefijar(QStringLiteral("P"), qvNumeros(1, 3));
  return QStringLiteral(
             "ActividadCurricular S200; idActividadesCurriculares I; idPlanesEstudioVigentes I; "
             "%1; idAlumnosCatedras I; idCatedrasActCurriculares I; %2; Catedra S255")
      .arg(qvDeclarar(qvFamilias({QStringLiteral("AlumnosCursadaAprobada%11ra"),
                                  QStringLiteral("AlumnosCursadaAprobada%1Rec"),
                                  QStringLiteral("AlumnosInscriptos%11ra"),
                                  QStringLiteral("AlumnosInscriptos%1Rec")},
                                 periodos),
                      "I"),
           qvDeclarar(qvFamilias({QStringLiteral("Inscriptos%1"), QStringLiteral("Aprobados%1")},
                                 periodos),
                      "I"));
}

// Desaprobados<y> of the chair's row: those who sat the final exam less those who passed.
QString desaprobados(const char* alias) {
  // %2 is replaced by the alias first, so qvSerie only sees %1 and fills it with each year. A NULL
  // in either count makes that year's SQL value NULL.
  return qvSerie(QStringLiteral("CAST(%2.AlumnosExamenFinal%1 AS integer) - "
                                "CAST(%2.Aprobados%1 AS integer) AS Desaprobados%1")
                     .replace(QStringLiteral("%2"), QLatin1String(alias)),
                 anios(), QStringLiteral(",\n  "));
}

// cCursantes1999..2006: the first-time and repeating enrolled of P7 down to A.
QString cursantes() {
  // The period at index i gets the suffix 1999 + i: P7 gets 1999, P1 gets 2005 and A gets 2006.
  // These eight names are the ones declared with qvNumeros(1999, 2006).
  QStringList partes;
  const QStringList periodos = QStringList{
      QStringLiteral("P7"), QStringLiteral("P6"), QStringLiteral("P5"), QStringLiteral("P4"),
      QStringLiteral("P3"), QStringLiteral("P2"), QStringLiteral("P1"), QStringLiteral("A")};
  for (int i = 0; i < periodos.size(); ++i)
    partes << QStringLiteral(
                  "CAST(zConvertirNull(ACC.AlumnosInscriptos%11ra) + "
                  "zConvertirNull(ACC.AlumnosInscriptos%1Rec) AS integer) AS cCursantes")
                      .replace(QStringLiteral("%1"), periodos[i]) +
                  QString::number(1999 + i);
  return partes.join(QStringLiteral(",\n  "));
}

// The orientations of the plan with activities of the character, and their theoretical load.
QString sqlOrientacionesActividades(const char* caracter) {
  // Per activity, theoretical areas 1 to 7 plus "OtrosContenidos", each through zConvertirNull,
  // then summed over the orientation's activities of the chosen character.
  const QString carga = qvSerie(QStringLiteral("zConvertirNull(APE.%1)"),
                                qvFamilias({QStringLiteral("CargaTeorica%1")}, qvNumeros(1, 7)) +
                                    QStringList{QStringLiteral("CargaTeoricaOtrosContenidos")},
                                QStringLiteral(" + "));
  // The EXISTS keeps only orientations with at least one activity of the character, so the SUM
  // always has rows. %2 appears in both places and is filled once by the two-argument arg. The
  // result is cast to double precision to match the F declaration.
  return QStringLiteral(
             "SELECT PEO.idPlanesEstudioVigentes, PEO.idPlanesEstudioOrientaciones, "
             "PEO.CargaHorariaMinima,\n"
             "  PEO.Orientacion,\n"
             "  CAST((SELECT SUM(%1) FROM ActividadesPlanesEstudio APE\n"
             "    WHERE APE.idPlanesEstudioOrientaciones = PEO.idPlanesEstudioOrientaciones\n"
             "    AND APE.idTiposCaracterActividades %2) AS double precision) AS "
             "CargaTotalActividades\n"
             "FROM PlanesEstudioOrientaciones PEO\n"
             "WHERE\n"
             "  EXISTS (SELECT 1 FROM ActividadesPlanesEstudio APE WHERE "
             "APE.idPlanesEstudioOrientaciones = PEO.idPlanesEstudioOrientaciones AND "
             "APE.idTiposCaracterActividades %2) AND (PEO.idPlanesEstudioVigentes = "
             ":idPlanesEstudioVigentes) ORDER BY PEO.Orientacion")
      .arg(carga, QLatin1String(caracter));
}

// Shared by nxqOrientacionesActOptativas and nxqOrientacionesActObligatorias, whose SQL differ
// only in the character condition.
const char* const kCamposOrientacionesActividades =
    "idPlanesEstudioVigentes I; idPlanesEstudioOrientaciones I; CargaHorariaMinima I; "
    "Orientacion S50; CargaTotalActividades F";

// The text is pasted into the SQL as is. Its two callers pass "False" (common cycle) and "True"
// (intermediate title), and each data set's .constantes names the same value.
QString sqlCiclo(const char* intermedio) {
  return QStringLiteral(
             "SELECT ACC.idActividadesCurricularesCiclo, ACC.idPlanesEstudioVigentes,\n"
             "  ACC.idActividadesCurriculares, AC.ActividadCurricular\n"
             "FROM ActividadesCurricularesCiclo ACC\n"
             "LEFT JOIN ActividadesCurriculares AC ON AC.idActividadesCurriculares = "
             "ACC.idActividadesCurriculares\n"
             "WHERE\n"
             "  (ACC.TituloIntermedio = %1) AND (ACC.idPlanesEstudioVigentes = "
             ":idPlanesEstudioVigentes) ORDER BY AC.ActividadCurricular")
      .arg(QLatin1String(intermedio));
}

// Shared by the two cycle data sets, which read and write the same table.
const char* const kCamposCiclo =
    "idActividadesCurricularesCiclo I; idPlanesEstudioVigentes I; idActividadesCurriculares I; "
    "ActividadCurricular S200";

// kOptativas is wrapped in parentheses so it stays one term next to the AND on the plan id.
QString sqlTotalesOptativas(const QStringList& cargas) {
  return QStringLiteral(
             "SELECT APE.idPlanesEstudioVigentes, %1, AC.ActividadCurricular\n"
             "%2"
             "WHERE\n"
             "  %3 AND (APE.idPlanesEstudioVigentes = :idPlanesEstudioVigentes) ORDER BY "
             "AC.ActividadCurricular")
      .arg(qvColumnas("APE", cargas), QLatin1String(kActividadesPlan),
           QLatin1Char('(') + QLatin1String(kOptativas) + QLatin1Char(')'));
}

// In each entry the SQL parameter has the same name as .campoMaestro. .maestro names a data source
// of this module, or of another one when prefixed by its module name, as in
// dmEstructuraGobierno.ndsCarreras.
std::vector<TqvDataSetDef> dataSets() {
  const char* const kPlan = "ndsPlanesEstudioVigentes";
  const char* const kIdPlan = "idPlanesEstudioVigentes";
  const char* const kCatedras = "ndsCatedrasActCurriculares";
  const char* const kIdCatedra = "idCatedrasActCurriculares";
  const char* const kCarreras = "dmEstructuraGobierno.ndsCarreras";
  // Order with the "1ra" failed-course column first, used for nxqAlumnosCatedras' SELECT and
  // declarations.
  const QStringList alumnosCatedras = conteosAlumnos(false);
  // Theoretical areas 1 to 6 plus "OtrosContenidos" for the optional theoretical totals. The
  // practical list below covers areas 1 to 7.
  const QStringList teoricas = qvFamilias({QStringLiteral("CargaTeorica%1")}, qvNumeros(1, 6)) +
                               QStringList{QStringLiteral("CargaTeoricaOtrosContenidos")};
  const QStringList practicas = qvFamilias({QStringLiteral("CargaPractica%1")}, qvNumeros(1, 7));
  // Declared as plain integers in nxqAlumnosCatedras, where SQL computes them, and as calculated
  // in nxqAlumnosCatedrasCarreras, where nxqAlumnosCatedrasCarrerasCalcFields fills them.
  const QStringList desaprobadosCampos = qvFamilias({QStringLiteral("Desaprobados%1")}, anios());
  // The chains run from dmEstructuraGobierno's units and careers down to activities, plans and
  // chairs. Activities feed activity-plans and chairs, and chairs feed students, bibliography,
  // teachers and per-career counts. Plans feed cycles, correlatives, orientations, rosters and
  // totals. In nxqActPlanesEstudioGrupos only the two classification columns are written back,
  // keyed on the OLD_ id value.
  return {
      {.nombre = "nxqActividadesCurriculares",
       .sql = "SELECT AC.ActividadCurricular, AC.idActividadesCurriculares, "
              "AC.idUnidadesAcademicas,\n"
              "  AC.idCarreras, AC.idPlanesEstudioVigentes, AC.Objetivos, AC.CatedrasActividad\n"
              "FROM ActividadesCurriculares AC\n"
              "WHERE\n"
              "  (AC.idUnidadesAcademicas = 1) AND (AC.idUnidadesAcademicas = "
              ":idUnidadesAcademicas) ORDER BY AC.ActividadCurricular",
       .campos = "ActividadCurricular S200; idActividadesCurriculares I; idUnidadesAcademicas I; "
                 "idCarreras I; idPlanesEstudioVigentes I; Objetivos S255; CatedrasActividad B",
       .tabla = "ActividadesCurriculares",
       .identity = "idActividadesCurriculares",
       .maestro = "dmEstructuraGobierno.ndsUnidadesAcademicas",
       .campoMaestro = "idUnidadesAcademicas"},
      {.nombre = "nxqAlumnosCatedras",
       .sql = qvGuardar(QStringLiteral("SELECT ALC.idAlumnosCatedras, "
                                       "ALC.idCatedrasActCurriculares,\n  %1,\n  %2\n"
                                       "FROM AlumnosCatedras ALC\n"
                                       "WHERE\n"
                                       "  (ALC.idCatedrasActCurriculares = "
                                       ":idCatedrasActCurriculares)")
                            .arg(qvColumnas("ALC", alumnosCatedras), desaprobados("ALC"))),
       .campos = qvGuardar(QStringLiteral("idAlumnosCatedras I; idCatedrasActCurriculares I; %1")
                               .arg(qvDeclarar(alumnosCatedras + desaprobadosCampos, "I"))),
       .tabla = "AlumnosCatedras",
       .identity = "idAlumnosCatedras",
       .maestro = kCatedras,
       .campoMaestro = kIdCatedra},
      {.nombre = "nxqActividadesPlanesEstudio",
       .sql = qvGuardar(sqlActividadesPlanesEstudio()),
       .campos = qvGuardar(camposActividadesPlanesEstudio()),
       .tabla = "ActividadesPlanesEstudio",
       .identity = "idActividadesPlanesEstudio",
       .maestro = "ndsActividadesCurriculares",
       .campoMaestro = "idActividadesCurriculares"},
      {.nombre = "nxqBibliografiaActCurriculares",
       .sql = "SELECT BAC.AnioEdicion, BAC.Autores, BAC.Editorial, BAC.Bibliografia, "
              "BAC.Cantidad,\n"
              "  BAC.idBibliografiaActCurriculares, BAC.idCatedrasActCurriculares\n"
              "FROM BibliografiaActCurriculares BAC\n"
              "WHERE\n"
              "  (BAC.idCatedrasActCurriculares = :idCatedrasActCurriculares)",
       .campos = "AnioEdicion S4; Autores S100; Editorial S100; Bibliografia S150; Cantidad I; "
                 "idBibliografiaActCurriculares I; idCatedrasActCurriculares I",
       .tabla = "BibliografiaActCurriculares",
       .identity = "idBibliografiaActCurriculares",
       .maestro = kCatedras,
       .campoMaestro = kIdCatedra},
      {.nombre = "nxqProfesoresActivCurriculares",
       .sql = qvGuardar(sqlDocentesCatedra(true)),
       .campos = "idDocentes I; idCatedrasActCurriculares I; idTiposCargoDocente I; "
                 "DedicacionSemanalDocencia I; idTiposTitulo I; CargoDocente S30; "
                 "TipoDedicacionDocente S30; Situacion S30; ApellidoNombre S297; DocenteGAM S20",
       .maestro = kCatedras,
       .campoMaestro = kIdCatedra},
      {.nombre = "nxqAuxGraduadosActivCurriculares",
       .sql = qvGuardar(sqlDocentesCatedra(false)),
       .campos = "idDocentes I; idTiposCargoDocente I; DedicacionSemanalDocencia I; "
                 "CargoDocente S30; TipoDedicacionDocente S30; ApellidoNombre S297; GAM S20",
       .maestro = kCatedras,
       .campoMaestro = kIdCatedra},
      {.nombre = "nxqSeleccionarPlanesEstudio",
       .sql = "SELECT PEV.idPlanesEstudioVigentes, PEV.idCarreras, PEV.idCarreras AS "
              "idCarrerasCalc,\n"
              "  PEV.AnioAprobacion, C.Carrera\n"
              "FROM PlanesEstudioVigentes PEV\n"
              "JOIN Carreras C ON C.idCarreras = PEV.idCarreras\n"
              "WHERE\n"
              "  (PEV.idCarreras = :idCarrerasCalc) ORDER BY PEV.AnioAprobacion",
       .campos = "idPlanesEstudioVigentes I; idCarreras I; idCarrerasCalc I; AnioAprobacion S4; "
                 "Carrera S170",
       .maestro = "ndsActividadesPlanesEstudio",
       .campoMaestro = "idCarrerasCalc"},
      {.nombre = "nxqSeleccionarActividadesCurriculares",
       .sql = "SELECT AC.idActividadesCurriculares, AC.ActividadCurricular\n"
              "FROM ActividadesCurriculares AC\n"
              "ORDER BY AC.ActividadCurricular",
       .campos = "idActividadesCurriculares I; ActividadCurricular S200"},
      {.nombre = "nxqPlanesEstudioVigentes",
       .sql = qvGuardar(sqlPlanesVigentes()),
       .campos = qvGuardar(camposPlanesVigentes()),
       .tabla = "PlanesEstudioVigentes",
       .identity = kIdPlan,
       .maestro = kCarreras,
       .campoMaestro = "idCarreras"},
      {.nombre = "nxqActividadesCurricularesCiclo",
       .sql = qvGuardar(sqlCiclo("False")),
       .campos = kCamposCiclo,
       .tabla = "ActividadesCurricularesCiclo",
       .identity = "idActividadesCurricularesCiclo",
       .maestro = kPlan,
       .campoMaestro = kIdPlan,
       .constantes = "TituloIntermedio False"},
      {.nombre = "nxqActividadesCurricularesIntermedio",
       .sql = qvGuardar(sqlCiclo("True")),
       .campos = kCamposCiclo,
       .tabla = "ActividadesCurricularesCiclo",
       .identity = "idActividadesCurricularesCiclo",
       .maestro = kPlan,
       .campoMaestro = kIdPlan,
       .constantes = "TituloIntermedio True"},
      {.nombre = "nxqActCurricularesCorrelativas",
       .sql = "SELECT ACO.idActCurricularesCorrelativas, ACO.idActCurricularesConCorrelativas,\n"
              "  ACO.idActividadesCurriculares, AC.ActividadCurricular\n"
              "FROM ActCurricularesCorrelativas ACO\n"
              "LEFT JOIN ActividadesCurriculares AC ON AC.idActividadesCurriculares = "
              "ACO.idActividadesCurriculares\n"
              "WHERE\n"
              "  (ACO.idActCurricularesConCorrelativas = :idActCurricularesConCorrelativas) "
              "ORDER BY AC.ActividadCurricular",
       .campos = "idActCurricularesCorrelativas I; idActCurricularesConCorrelativas I; "
                 "idActividadesCurriculares I; ActividadCurricular S200",
       .tabla = "ActCurricularesCorrelativas",
       .identity = "idActCurricularesCorrelativas",
       .maestro = "ndsActCurricularesConCorrelativas",
       .campoMaestro = "idActCurricularesConCorrelativas"},
      {.nombre = "nxqActCurricularesConCorrelativas",
       .sql = "SELECT ACCC.idActCurricularesConCorrelativas, ACCC.idPlanesEstudioVigentes,\n"
              "  ACCC.idActividadesCurriculares,\n"
              "  CAST((SELECT string_agg(ACR.ActividadCurricular, ', ' ORDER BY "
              "ACR.ActividadCurricular)\n"
              "    FROM ActCurricularesCorrelativas ACO JOIN ActividadesCurriculares ACR ON\n"
              "    ACR.idActividadesCurriculares = ACO.idActividadesCurriculares WHERE\n"
              "    ACO.idActCurricularesConCorrelativas = ACCC.idActCurricularesConCorrelativas)\n"
              "    AS varchar(4096)) AS ActividadesCurriculares,\n"
              "  AC.ActividadCurricular\n"
              "FROM ActCurricularesConCorrelativas ACCC\n"
              "LEFT JOIN ActividadesCurriculares AC ON AC.idActividadesCurriculares = "
              "ACCC.idActividadesCurriculares\n"
              "WHERE\n"
              "  (ACCC.idPlanesEstudioVigentes = :idPlanesEstudioVigentes) ORDER BY "
              "AC.ActividadCurricular",
       .campos = "idActCurricularesConCorrelativas I; idPlanesEstudioVigentes I; "
                 "idActividadesCurriculares I; ActividadesCurriculares S4096; "
                 "ActividadCurricular S200",
       .tabla = "ActCurricularesConCorrelativas",
       .identity = "idActCurricularesConCorrelativas",
       .maestro = kPlan,
       .campoMaestro = kIdPlan},
      {.nombre = "nxqPlanesEstudio",
       .sql = "SELECT PE.idPlanesEstudio, PE.idCarreras, PE.ObjetivosCarrera, "
              "PE.OtraInformacion,\n"
              "  PE.PlanesTransicion\n"
              "FROM PlanesEstudio PE\n"
              "WHERE\n"
              "  (PE.idCarreras = :idCarreras)",
       .campos = "idPlanesEstudio I; idCarreras I; ObjetivosCarrera S1000; "
                 "OtraInformacion S1000; PlanesTransicion S255",
       .tabla = "PlanesEstudio",
       .identity = "idPlanesEstudio",
       .maestro = kCarreras,
       .campoMaestro = "idCarreras"},
      {.nombre = "nxqOptativasPracticas",
       .sql = qvGuardar(
           QStringLiteral("SELECT APE.idActividadesCurriculares, APE.idPlanesEstudioVigentes,\n"
                          "  APE.CargaHorariaPracticaTotal, AC.ActividadCurricular\n"
                          "%1"
                          "WHERE\n"
                          "  (%2) AND (APE.CargaHorariaPracticaTotal > 0) AND "
                          "(APE.idPlanesEstudioVigentes = :idPlanesEstudioVigentes) ORDER BY "
                          "AC.ActividadCurricular")
               .arg(QLatin1String(kActividadesPlan), QLatin1String(kOptativas))),
       .campos = "idActividadesCurriculares I; idPlanesEstudioVigentes I; "
                 "CargaHorariaPracticaTotal I; ActividadCurricular S200",
       .maestro = kPlan,
       .campoMaestro = kIdPlan},
      {.nombre = "nxqActividadesCurricularesCarrera",
       .sql = "SELECT CAST((SELECT string_agg(DISTINCT CC.Carrera, ', ' ORDER BY CC.Carrera)\n"
              "    FROM ActividadesPlanesEstudio APC\n"
              "    JOIN PlanesEstudioVigentes PC ON PC.idPlanesEstudioVigentes = "
              "APC.idPlanesEstudioVigentes\n"
              "    JOIN Carreras CC ON CC.idCarreras = PC.idCarreras\n"
              "    WHERE APC.idActividadesCurriculares = APE.idActividadesCurriculares)\n"
              "    AS varchar(170)) AS Carreras,\n"
              "  APE.idPlanesEstudioVigentes, AC.ActividadCurricular\n"
              "FROM ActividadesPlanesEstudio APE\n"
              "JOIN ActividadesCurriculares AC ON AC.idActividadesCurriculares = "
              "APE.idActividadesCurriculares\n"
              "WHERE\n"
              "  ((SELECT COUNT(DISTINCT PN.idCarreras) FROM ActividadesPlanesEstudio APN JOIN "
              "PlanesEstudioVigentes PN ON PN.idPlanesEstudioVigentes = "
              "APN.idPlanesEstudioVigentes WHERE APN.idActividadesCurriculares = "
              "APE.idActividadesCurriculares) > 1) AND (APE.idPlanesEstudioVigentes = "
              ":idPlanesEstudioVigentes) ORDER BY AC.ActividadCurricular",
       .campos = "Carreras S170; idPlanesEstudioVigentes I; ActividadCurricular S200",
       .maestro = kPlan,
       .campoMaestro = kIdPlan},
      {.nombre = "nxqNominaAlumnosActivCurriculares",
       .sql = qvGuardar(sqlNomina()),
       .campos = qvGuardar(camposNomina()),
       .maestro = kPlan,
       .campoMaestro = kIdPlan},
      {.nombre = "nxqActPlanesEstudioGrupos",
       .sql = "SELECT APE.ClasificacionGrupos, APE.ClasificacionSubgrupos, "
              "AC.ActividadCurricular,\n"
              "  APE.idActividadesCurriculares, APE.idPlanesEstudioVigentes, "
              "APE.idActividadesPlanesEstudio\n"
              "FROM ActividadesPlanesEstudio APE\n"
              "JOIN ActividadesCurriculares AC ON AC.idActividadesCurriculares = "
              "APE.idActividadesCurriculares\n"
              "WHERE\n"
              "  (APE.idPlanesEstudioVigentes = :idPlanesEstudioVigentes) ORDER BY "
              "AC.ActividadCurricular",
       .campos = "ClasificacionGrupos S200; ClasificacionSubgrupos S200; "
                 "ActividadCurricular S200; idActividadesCurriculares I; "
                 "idPlanesEstudioVigentes I; idActividadesPlanesEstudio I",
       .identity = "idActividadesPlanesEstudio",
       .maestro = kPlan,
       .campoMaestro = kIdPlan,
       .insertar = "",
       .modificar = "UPDATE ActividadesPlanesEstudio SET\n"
                    "  ClasificacionGrupos = :ClasificacionGrupos,\n"
                    "  ClasificacionSubgrupos = :ClasificacionSubgrupos\n"
                    "WHERE idActividadesPlanesEstudio = :OLD_idActividadesPlanesEstudio",
       .eliminar = ""},
      {.nombre = "nxqNominaPlanesEstudio",
       .sql = "SELECT PEV.idPlanesEstudioVigentes, PEV.DuracionCarrera, "
              "PEV.DuracionCarreraMeses,\n"
              "  PEV.idCarreras, PEV.AnioInicio, PEV.AnioAprobacion\n"
              "FROM PlanesEstudioVigentes PEV\n"
              "WHERE\n"
              "  (PEV.idCarreras = :idCarreras) ORDER BY PEV.AnioAprobacion",
       .campos = "idPlanesEstudioVigentes I; DuracionCarrera I; DuracionCarreraMeses I; "
                 "idCarreras I; AnioInicio S4; AnioAprobacion S4; cDuracionCarrera S100 calculado",
       .maestro = kCarreras,
       .campoMaestro = "idCarreras"},
      {.nombre = "nxqTotalesActividadesOptativasTeoricas",
       .sql = qvGuardar(sqlTotalesOptativas(teoricas)),
       .campos = qvGuardar(QStringLiteral("idPlanesEstudioVigentes I; %1; ActividadCurricular S200")
                               .arg(qvDeclarar(teoricas, "I"))),
       .maestro = kPlan,
       .campoMaestro = kIdPlan},
      {.nombre = "nxqTotalesActividadesOptativasPracticas",
       .sql = qvGuardar(sqlTotalesOptativas(practicas)),
       .campos = qvGuardar(QStringLiteral("idPlanesEstudioVigentes I; %1; ActividadCurricular S200")
                               .arg(qvDeclarar(practicas, "I"))),
       .maestro = kPlan,
       .campoMaestro = kIdPlan},
      {.nombre = "nxqAlumnosCatedrasCarreras",
       .sql = qvGuardar(
           QStringLiteral(
               "SELECT ACC.idAlumnosCatedrasCarreras, ACC.idActividadesPlanesEstudio,\n"
               "  ACC.idCatedrasActCurriculares,\n  %1,\n  %2,\n"
               "  C.CicloInicialComun, C.Carrera, PEV.AnioAprobacion\n"
               "FROM AlumnosCatedrasCarreras ACC\n"
               "LEFT JOIN ActividadesPlanesEstudio APE ON APE.idActividadesPlanesEstudio = "
               "ACC.idActividadesPlanesEstudio\n"
               "LEFT JOIN PlanesEstudioVigentes PEV ON PEV.idPlanesEstudioVigentes = "
               "APE.idPlanesEstudioVigentes\n"
               "LEFT JOIN Carreras C ON C.idCarreras = PEV.idCarreras\n"
               "WHERE\n"
               "  (ACC.idCatedrasActCurriculares = :idCatedrasActCurriculares)")
               .arg(qvColumnas("ACC", conteosAlumnos(true)), cursantes())),
       .campos = qvGuardar(
           QStringLiteral("idAlumnosCatedrasCarreras I; idActividadesPlanesEstudio I; "
                          "idCatedrasActCurriculares I; %1; %2; CicloInicialComun B; "
                          "Carrera S170; AnioAprobacion S4; %3")
               .arg(qvDeclarar(conteosAlumnos(true), "I"),
                    qvDeclarar(qvFamilias({QStringLiteral("cCursantes%1")}, qvNumeros(1999, 2006)),
                               "I"),
                    qvDeclarar(desaprobadosCampos, "I calculado"))),
       .tabla = "AlumnosCatedrasCarreras",
       .identity = "idAlumnosCatedrasCarreras",
       .maestro = kCatedras,
       .campoMaestro = kIdCatedra},
      {.nombre = "nxqPlanesEstudioOrientaciones",
       .sql = "SELECT PEO.idPlanesEstudioVigentes, PEO.idPlanesEstudioOrientaciones, "
              "PEO.Orientacion\n"
              "FROM PlanesEstudioOrientaciones PEO\n"
              "WHERE\n"
              "  (PEO.idPlanesEstudioVigentes = :idPlanesEstudioVigentes) ORDER BY "
              "PEO.Orientacion",
       .campos = "idPlanesEstudioVigentes I; idPlanesEstudioOrientaciones I; Orientacion S50",
       .tabla = "PlanesEstudioOrientaciones",
       .identity = "idPlanesEstudioOrientaciones",
       .maestro = kPlan,
       .campoMaestro = kIdPlan},
      {.nombre = "nxqSeleccionarOrientaciones",
       .sql = "SELECT PEO.idPlanesEstudioVigentes, PEO.idPlanesEstudioOrientaciones,\n"
              "  PEO.CargaHorariaMinima, PEO.Orientacion\n"
              "FROM PlanesEstudioOrientaciones PEO\n"
              "WHERE\n"
              "  (PEO.idPlanesEstudioVigentes = :idPlanesEstudioVigentes) ORDER BY "
              "PEO.Orientacion",
       .campos = "idPlanesEstudioVigentes I; idPlanesEstudioOrientaciones I; "
                 "CargaHorariaMinima I; Orientacion S50",
       .maestro = "ndsSeleccionarPlanesEstudio",
       .campoMaestro = kIdPlan},
      {.nombre = "nxqOrientacionesActOptativas",
       .sql = qvGuardar(sqlOrientacionesActividades("IN (2, 3, 4)")),
       .campos = kCamposOrientacionesActividades,
       .maestro = kPlan,
       .campoMaestro = kIdPlan},
      {.nombre = "nxqOrientacionesActObligatorias",
       .sql = qvGuardar(sqlOrientacionesActividades("= 1")),
       .campos = kCamposOrientacionesActividades,
       .maestro = kPlan,
       .campoMaestro = kIdPlan},
      {.nombre = "nxqOrientacionesActOptativasDetalle",
       .sql = qvGuardar(QStringLiteral("SELECT AC.ActividadCurricular, "
                                       "APE.idActividadesCurriculares,\n"
                                       "  APE.idPlanesEstudioOrientaciones\n"
                                       "%1"
                                       "WHERE\n"
                                       "  (%2) AND (APE.idPlanesEstudioOrientaciones = "
                                       ":idPlanesEstudioOrientaciones) ORDER BY "
                                       "AC.ActividadCurricular")
                            .arg(QLatin1String(kActividadesPlan), QLatin1String(kOptativas))),
       .campos = "ActividadCurricular S200; idActividadesCurriculares I; "
                 "idPlanesEstudioOrientaciones I",
       .maestro = "ndsOrientacionesActOptativas",
       .campoMaestro = "idPlanesEstudioOrientaciones"},
      {.nombre = "nxqSelecionarOrientaciones",
       .sql = "SELECT PEO.Orientacion, PEO.idPlanesEstudioOrientaciones, "
              "PEO.idPlanesEstudioVigentes\n"
              "FROM PlanesEstudioOrientaciones PEO\n"
              "WHERE\n"
              "  (PEO.idPlanesEstudioVigentes = :idPlanesEstudioVigentes) ORDER BY "
              "PEO.Orientacion",
       .campos = "Orientacion S50; idPlanesEstudioOrientaciones I; idPlanesEstudioVigentes I",
       .maestro = "ndsSeleccionarPlanesEstudio",
       .campoMaestro = kIdPlan},
      {.nombre = "nxqSeleccionarActividadPlanesEstudio",
       .sql = "SELECT APE.idActividadesCurriculares, PEV.idCarreras, "
              "APE.idPlanesEstudioVigentes,\n"
              "  APE.idActividadesPlanesEstudio, AC.ActividadCurricular, PEV.AnioAprobacion\n"
              "FROM ActividadesPlanesEstudio APE\n"
              "JOIN PlanesEstudioVigentes PEV ON PEV.idPlanesEstudioVigentes = "
              "APE.idPlanesEstudioVigentes\n"
              "JOIN ActividadesCurriculares AC ON AC.idActividadesCurriculares = "
              "APE.idActividadesCurriculares\n"
              "WHERE\n"
              "  (PEV.idCarreras = :idCarreras) ORDER BY PEV.AnioAprobacion, "
              "AC.ActividadCurricular",
       .campos = "idActividadesCurriculares I; idCarreras I; idPlanesEstudioVigentes I; "
                 "idActividadesPlanesEstudio I; ActividadCurricular S200; AnioAprobacion S4",
       .maestro = kCarreras,
       .campoMaestro = "idCarreras"},
      {.nombre = "nxqCatedrasActCurriculares",
       .sql = qvGuardar(SqlCatedrasActCurriculares()),
       .campos = qvGuardar(camposCatedras()),
       .tabla = "CatedrasActCurriculares",
       .identity = kIdCatedra,
       .maestro = "ndsActividadesCurriculares",
       .campoMaestro = "idActividadesCurriculares",
       .domicilio = true},
      {.nombre = "nxqDuracionesDictado",
       .sql = "SELECT DD.idDuracionesDictado, DD.DuracionDictado\n"
              "FROM SIS_MODELO.DuracionesDictado DD\n"
              "ORDER BY DD.idDuracionesDictado",
       .campos = "idDuracionesDictado I; DuracionDictado S100"},
  };
}

// The function-local static is built on the first call, and C++ makes that initialization run once
// even with concurrent callers. Every module instance gets the same vector.
const std::vector<TqvDataSetDef>& definiciones() {
  static const std::vector<TqvDataSetDef> defs = dataSets();
  return defs;
}

// Reads a field as int after qvNuloCero. QVariant::toInt gives 0 for a value it cannot convert.
// Every total and check below reads through this.
int entero(const TDataSet& d, const QString& campo) {
  return qv::qvNuloCero(d.FieldByName(campo)->AsVariant()).toInt();
}

// "%1" is replaced by each item in a copy of the pattern. "CargaTeorica%1Obl" with items 1 to 5
// reads CargaTeorica1Obl through CargaTeorica5Obl. An empty list gives 0.
int sumar(const TDataSet& d, const QString& patron, const QStringList& items) {
  int total = 0;
  for (const QString& item : items)
    total += entero(d, QString(patron).replace(QStringLiteral("%1"), item));
  return total;
}

// Writes every calculated total and default, so a misspelled field name fails here, at
// FieldByName.
void fijar(TDataSet& d, const QString& campo, int valor) {
  d.FieldByName(campo)->SetAsInteger(valor);
}

// A duration check's box: shown directly, without logging.
void informar(const char* texto) {
  // Information box with a single OK button and the title "Información".
  qv::qvCuadroMensaje(QString::fromUtf8(texto), QStringLiteral("Información"),
                      qv::MB_OK | qv::MB_ICONINFORMATION);
}

}  // namespace

// Opens the data set if it is closed, appends one row with only the key field set and posts it at
// once, so the row exists before the caller moves on.
void AgregarSeguimiento(TnxMemQuery& q, const QString& campo, const QVariant& clave) {
  if (!q.Active()) q.Open();
  q.Append();
  q.FieldByName(campo)->SetAsVariant(clave);
  q.Post();
}

// Years must be between 1 and maximoAnios, months between 0 and 11. A NULL year reads as 0 and
// fails: with maximoAnios 6, a value of 0 or 7 shows the text, is reset to 5, and Abort() is
// called. A NULL month reads as 0 and passes.
void VerificarDuracionPlan(TDataSet& plan, int maximoAnios, const char* textoAnios) {
  const int anios = entero(plan, QStringLiteral("DuracionCarrera"));
  if (anios < 1 || anios > maximoAnios) {
    informar(textoAnios);
    // The reset value 5 is the same default that nxqPlanesEstudioVigentesNewRecord gives a new
    // plan.
    fijar(plan, QStringLiteral("DuracionCarrera"), 5);
    Abort();
  }
  const int meses = entero(plan, QStringLiteral("DuracionCarreraMeses"));
  if (meses < 0 || meses > 11) {
    informar(
        "La duración de la carrera en meses debe estar comprendida entre 0 (cero) y 11 (once) "
        "meses.");
    fijar(plan, QStringLiteral("DuracionCarreraMeses"), 0);
    Abort();
  }
}

// A new chair gets province 1 and a name numbered after the rows already loaded: with two chairs
// present, it is "Cátedra 3".
void IniciarCatedra(TDataSet& catedras) {
  fijar(catedras, QStringLiteral("idProvincias"), 1);
  catedras.FieldByName(QStringLiteral("Catedra"))
      ->SetAsString(QStringLiteral("Cátedra %1").arg(catedras.RecordCount() + 1));
}

// Deleting goes ahead when the activities data set reports EliminandoDetalles or when at least two
// chairs are loaded. With one chair left, the delete is refused with a message and Abort().
void VerificarCatedraUnica(const TDataSet& catedras, const TnxMemQuery& actividades) {
  if (actividades.EliminandoDetalles() || catedras.RecordCount() >= 2) return;
  qv::qvMensaje(QStringLiteral("No se puede borrar la cátedra única de la actividad curricular "
                               "porque la misma es necesaria para completar la información de "
                               "los puntos pertinentes."),
                qv::mtInformacion);
  Abort();
}

void AgregarFilasAlumnosPlan(const TqvModuloDatos& modulo, const QVariant& plan) {
  // Every data set is found before anything is written, so a missing one writes nothing.
  std::vector<TnxMemQuery*> filas;
  // DataSetDe returns references, so the pointers stay tied to the other module's data sets for as
  // long as this call runs.
  for (const char* nombre : {"nxqAlumnosIngresantes", "nxqCursantesCohorte", "nxqGraduadosCohorte"})
    filas.push_back(&modulo.DataSetDe(kAlumnos, QLatin1String(nombre)));
  // All three data sets are closed afterwards whether or not every row was added.
  const auto cerrar = [&] {
    for (TnxMemQuery* q : filas) q->Close();
  };
  // Rows are added in list order. If the second one fails, the first data set's row is already
  // posted, all three are closed and the error is rethrown to the caller.
  try {
    for (TnxMemQuery* q : filas)
      AgregarSeguimiento(*q, QStringLiteral("idPlanesEstudioVigentes"), plan);
  } catch (...) {
    cerrar();
    throw;
  }
  cerrar();
}

// Walks ListaModulos in order and uses the first module with a TDataSource named
// ndsCatedrasActCurriculares. With no list, no such source, or a data set that is not a
// TnxMemQuery, nothing is added and nothing is reported.
void AgregarPrimeraCatedra(const TqvModuloDatos& modulo, const QVariant& actividad) {
  TDataSource* fuente = nullptr;
  if (modulo.ListaModulos)
    for (QObject* m : modulo.ListaModulos->Modulos())
      if ((fuente = dynamic_cast<TDataSource*>(
               qvComponente(*m, QStringLiteral("ndsCatedrasActCurriculares")))))
        break;
  auto* catedras = fuente ? dynamic_cast<TnxMemQuery*>(fuente->DataSet()) : nullptr;
  if (catedras)
    AgregarSeguimiento(*catedras, QStringLiteral("idActividadesCurriculares"), actividad);
}

// Runs for every row of nxqPlanesEstudioVigentes as its calculated-fields handler, reading the 46
// SQL area sums.
void CalcularTotalesPlan(TDataSet& plan) {
  for (const QString& x : {QStringLiteral("Obl"), QStringLiteral("Opt")}) {
    const QString teorica = QStringLiteral("CargaTeorica%1") + x;
    // Example for Obl: areas 1-5 sum to 100 and areas 6-12 to 50. Areas 13-14 give sub3 20, and
    // CargaTeorica15Obl 10 gives area3 30.
    const int area1 = sumar(plan, teorica, qvNumeros(1, 5));
    const int area2 = sumar(plan, teorica, qvNumeros(6, 12));
    const int sub3 = sumar(plan, teorica, qvNumeros(13, 14));
    const int area3 = sub3 + entero(plan, QStringLiteral("CargaTeorica15") + x);
    fijar(plan, QStringLiteral("cCargaTotalTeoricaArea1") + x, area1);
    fijar(plan, QStringLiteral("cCargaTotalTeoricaArea2") + x, area2);
    fijar(plan, QStringLiteral("cCargaSubTotalTeoricaArea3") + x, sub3);
    fijar(plan, QStringLiteral("cCargaTotalTeoricaArea3") + x, area3);
    if (x == QLatin1String("Obl")) {
      // Continuing the example: areas is 180, CargaTeorica16Obl 5 makes subtotal 185, and 15 of
      // other contents makes total 200. With CargaHorariaMinima 300, CargaTotalPE is 500.
      const int areas = area1 + area2 + area3;
      const int subtotal = areas + entero(plan, QStringLiteral("CargaTeorica16Obl"));
      const int total = subtotal + entero(plan, QStringLiteral("CargaTeoricaOtrosContenidos"));
      fijar(plan, QStringLiteral("cCargaAreasTeoricasObl"), areas);
      fijar(plan, QStringLiteral("SubTotalObligatoria"), subtotal);
      fijar(plan, QStringLiteral("TotalObligatoria"), total);
      fijar(plan, QStringLiteral("CargaTotalPE"),
            total + entero(plan, QStringLiteral("CargaHorariaMinima")));
      // Obligatory practical total over areas 1 to 7. The "Opt" branch writes the same sum under
      // TotalOptativaP.
      fijar(plan, QStringLiteral("TotalObligatoriaP"),
            sumar(plan, QStringLiteral("CargaPractica%1Obl"), qvNumeros(1, 7)));
    } else {
      fijar(plan, QStringLiteral("TotalOptativaP"),
            sumar(plan, QStringLiteral("CargaPractica%1Opt"), qvNumeros(1, 7)));
    }
  }
}

// The base receives the module name and the shared definitions. sqlPlanesEstudio is created with
// this module as its parent.
TdmPlanesEstudio::TdmPlanesEstudio(QObject* owner)
    : TqvModuloDatos(owner, QStringLiteral("dmPlanesEstudio"), definiciones()),
      sqlPlanesEstudio(new TnxQuery(this)) {
  sqlPlanesEstudio->SetName(QStringLiteral("sqlPlanesEstudio"));
  // A query of the careers of all current plans, with no filter or parameter. It is not run here.
  sqlPlanesEstudio->SQL = QStringList{
      QStringLiteral("SELECT PEV.idCarreras"), QStringLiteral("FROM PlanesEstudioVigentes PEV"),
      QStringLiteral("JOIN Carreras C ON C.idCarreras = PEV.idCarreras")};
  // Turns a handler member pointer into a callable that captures this and the pointer, so each
  // data-set event calls that handler on this module.
  const auto enlazar = [this](void (TdmPlanesEstudio::*manejador)(TDataSet*)) {
    return [this, manejador](TDataSet* d) { (this->*manejador)(d); };
  };
  TnxMemQuery& actividadesPlan = DataSet(QStringLiteral("nxqActividadesPlanesEstudio"));
  // nxqActividadesPlanesEstudio gets defaults on new rows, a career copy after edit and load
  // totals on calculation.
  actividadesPlan.OnNewRecord = enlazar(&TdmPlanesEstudio::nxqActividadesPlanesEstudioNewRecord);
  actividadesPlan.AfterEdit = enlazar(&TdmPlanesEstudio::nxqActividadesPlanesEstudioAfterEdit);
  actividadesPlan.OnCalcFields = enlazar(&TdmPlanesEstudio::nxqActividadesPlanesEstudioCalcFields);
  TnxMemQuery& planes = DataSet(QStringLiteral("nxqPlanesEstudioVigentes"));
  planes.OnNewRecord = enlazar(&TdmPlanesEstudio::nxqPlanesEstudioVigentesNewRecord);
  // The plan's BeforePost checks duration before recording the insert flag. Its AfterPost then
  // adds the follow-up rows in dmAlumnosGraduados for new plans.
  planes.BeforePost = enlazar(&TdmPlanesEstudio::nxqPlanesEstudioVigentesBeforePost);
  planes.AfterPost = enlazar(&TdmPlanesEstudio::nxqPlanesEstudioVigentesAfterPost);
  // Bound directly to the free function, since the calculation uses no module state.
  planes.OnCalcFields = [](TDataSet* d) { CalcularTotalesPlan(*d); };
  TnxMemQuery& catedras = DataSet(QStringLiteral("nxqCatedrasActCurriculares"));
  catedras.OnNewRecord = enlazar(&TdmPlanesEstudio::nxqCatedrasActCurricularesNewRecord);
  catedras.BeforeDelete = enlazar(&TdmPlanesEstudio::nxqCatedrasActCurricularesBeforeDelete);
  // Chairs and activities record the insert flag through the shared handler with no extra check.
  // Their AfterPost handlers add a first AlumnosCatedras row or a first chair.
  catedras.BeforePost = enlazar(&TdmPlanesEstudio::EventoGeneralBeforePost);
  catedras.AfterPost = enlazar(&TdmPlanesEstudio::nxqCatedrasActCurricularesAfterPost);
  TnxMemQuery& actividades = DataSet(QStringLiteral("nxqActividadesCurriculares"));
  actividades.BeforePost = enlazar(&TdmPlanesEstudio::EventoGeneralBeforePost);
  actividades.AfterPost = enlazar(&TdmPlanesEstudio::nxqActividadesCurricularesAfterPost);
  // Fills the per-year Desaprobados fields that nxqAlumnosCatedrasCarreras declares as calculated.
  DataSet(QStringLiteral("nxqAlumnosCatedrasCarreras")).OnCalcFields =
      enlazar(&TdmPlanesEstudio::nxqAlumnosCatedrasCarrerasCalcFields);
  // Fills cDuracionCarrera, the only calculated field of nxqNominaPlanesEstudio.
  DataSet(QStringLiteral("nxqNominaPlanesEstudio")).OnCalcFields =
      enlazar(&TdmPlanesEstudio::nxqNominaPlanesEstudioCalcFields);
}

QObject* CrearModuloPlanesEstudio(QObject* owner) {
  // Returns the new module with the given owner as its parent.
  return new TdmPlanesEstudio(owner);
}

// ---- defaults

void TdmPlanesEstudio::nxqActividadesPlanesEstudioNewRecord(TDataSet* d) {
  // Character 1 is the one the "Obl" sums count. Clearing AnioAprobacion leaves the plan's year
  // empty until the row's plan is set.
  fijar(*d, QStringLiteral("idTiposCaracterActividades"), 1);
  fijar(*d, QStringLiteral("idDuracionesDictado"), 1);
  d->FieldByName(QStringLiteral("AnioAprobacion"))->Clear();
}

void TdmPlanesEstudio::nxqPlanesEstudioVigentesNewRecord(TDataSet* d) {
  // Five years, the same value VerificarDuracionPlan restores on a bad entry.
  fijar(*d, QStringLiteral("DuracionCarrera"), 5);
}

void TdmPlanesEstudio::nxqCatedrasActCurricularesNewRecord(TDataSet* d) {
  IniciarCatedra(*d);
}

void TdmPlanesEstudio::nxqActividadesPlanesEstudioAfterEdit(TDataSet* d) {
  // nxqSeleccionarPlanesEstudio uses idCarrerasCalc as its master field, so the plans offered
  // follow the career of the row being edited. Until an edit the value stays the 0 that the SQL
  // selects.
  d->FieldByName(QStringLiteral("idCarrerasCalc"))
      ->SetAsVariant(d->FieldByName(QStringLiteral("idCarreras"))->AsVariant());
}

// ---- checks and follow-up rows

void TdmPlanesEstudio::nxqPlanesEstudioVigentesBeforePost(TDataSet* d) {
  // Plans allow at most 6 years. The insert flag is recorded only after the check call returns.
  VerificarDuracionPlan(
      *d, 6, "La duración de la carrera debe estar comprendida entre 1 (uno) y 6 (seis) años.");
  EventoGeneralBeforePost(d);
}

void TdmPlanesEstudio::EventoGeneralBeforePost(TDataSet* d) {
  // True only for a post in dsInsert state. A post of an edit sets it back to false, so a stale
  // true from an earlier insert cannot leak.
  insertando_ = d->State() == dsInsert;
}

bool TdmPlanesEstudio::TomarInsercion() {
  // Returns the flag and clears it in one step, so only the first AfterPost after an insert sees
  // true. Taking it before any follow-up post lets a nested post in this module set and take the
  // flag in its own turn.
  return std::exchange(insertando_, false);
}

void TdmPlanesEstudio::nxqPlanesEstudioVigentesAfterPost(TDataSet* d) {
  // Only a newly inserted plan gets its three follow-up rows, keyed by the plan id the post has
  // just stored.
  if (TomarInsercion())
    AgregarFilasAlumnosPlan(*this,
                            d->FieldByName(QStringLiteral("idPlanesEstudioVigentes"))->AsVariant());
}

void TdmPlanesEstudio::nxqActividadesCurricularesAfterPost(TDataSet* d) {
  // A newly inserted activity gets a first chair in the data source found by
  // AgregarPrimeraCatedra.
  if (TomarInsercion())
    AgregarPrimeraCatedra(*this,
                          d->FieldByName(QStringLiteral("idActividadesCurriculares"))->AsVariant());
}

void TdmPlanesEstudio::nxqCatedrasActCurricularesAfterPost(TDataSet* d) {
  // Each new chair gets one AlumnosCatedras row. Without it the chair would be left out of
  // sqlNomina's inner join.
  if (!TomarInsercion()) return;
  const QString campo = QStringLiteral("idCatedrasActCurriculares");
  AgregarSeguimiento(DataSet(QStringLiteral("nxqAlumnosCatedras")), campo,
                     d->FieldByName(campo)->AsVariant());
}

void TdmPlanesEstudio::nxqCatedrasActCurricularesBeforeDelete(TDataSet* d) {
  // The chair data set is a detail of ndsActividadesCurriculares, so its RecordCount counts the
  // chairs loaded for the current activity.
  VerificarCatedraUnica(*d, DataSet(QStringLiteral("nxqActividadesCurriculares")));
}

// ---- calculated fields

void TdmPlanesEstudio::nxqActividadesPlanesEstudioCalcFields(TDataSet* d) {
  // All thirty areas of each kind are summed, NULLs read as 0, before the "OtrosContenidos"
  // columns are added for the totals.
  const QStringList todas = qvNumeros(1, 30);
  const int teoricas = sumar(*d, QStringLiteral("CargaTeorica%1"), todas);
  const int practicas = sumar(*d, QStringLiteral("CargaPractica%1"), todas);
  fijar(*d, QStringLiteral("cCargaSubtotalTeoricas"), teoricas);
  fijar(*d, QStringLiteral("cCargaSubtotalPracticas"), practicas);
  fijar(*d, QStringLiteral("cCargaTotalTeoricas"),
        teoricas + entero(*d, QStringLiteral("CargaTeoricaOtrosContenidos")));
  fijar(*d, QStringLiteral("cCargaTotalPracticas"),
        practicas + entero(*d, QStringLiteral("CargaPracticaOtrosContenidos")));
  // Theoretical areas 5 to 9 only. Values 10, 0, NULL, 4 and 6 give 20.
  fijar(*d, QStringLiteral("cCargaSubtotalConvocatoria"),
        sumar(*d, QStringLiteral("CargaTeorica%1"), qvNumeros(5, 9)));
}

void TdmPlanesEstudio::nxqAlumnosCatedrasCarrerasCalcFields(TDataSet* d) {
  // Same difference as the SQL in desaprobados, but NULL counts read as 0: 40 sat the exam and 31
  // passed gives 9. Both counts NULL gives 0.
  for (const QString& y : anios())
    fijar(*d, QStringLiteral("Desaprobados") + y,
          entero(*d, QStringLiteral("AlumnosExamenFinal") + y) -
              entero(*d, QStringLiteral("Aprobados") + y));
}

void TdmPlanesEstudio::nxqNominaPlanesEstudioCalcFields(TDataSet* d) {
  // Five years with 6 months reads "5 años, 6 meses". When months is 0 or NULL, only "5 años" is
  // shown.
  QString texto = QStringLiteral("%1 años").arg(entero(*d, QStringLiteral("DuracionCarrera")));
  if (const int meses = entero(*d, QStringLiteral("DuracionCarreraMeses")); meses > 0)
    texto += QStringLiteral(", %1 meses").arg(meses);
  d->FieldByName(QStringLiteral("cDuracionCarrera"))->SetAsString(texto);
}
