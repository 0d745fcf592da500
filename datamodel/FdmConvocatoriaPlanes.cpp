/*
 * Defines the study-plan data sets of the main topic module, built once as a static list. They are
 * the plan row with its hour sums by area and activity character, one list per load column, load
 * summaries by character, curricular activities with their 62 coverage columns and their chairs,
 * competency-coverage lists, orientations and correlatives. Most details hang off the plan through
 * kPlan and its key, while the plan itself hangs off another module's careers.
 * qvDeclararPlanesConvocatoria creates the sets and binds the handlers: defaults for new records,
 * a duration check, follow-up rows once an insert is posted, a single-chair check before a chair
 * is deleted, and calculated fields. Flags shared by the handlers carry, for each data set,
 * whether a post began as an insert from BeforePost to AfterPost.
 */
#include "datamodel/FdmConvocatoriaPlanes.h"

#include <QLocale>
#include <memory>
#include <utility>
#include <vector>

#include "core/qvFunciones.h"
#include "datamodel/FdmPlanesEstudio.h"
#include "datamodel/qvFamilias.h"
#include "datamodel/qvSumas.h"
#include "platform/db/DB.h"
#include "session/qmtMemTable.h"

using qv::qvCampos;
using qv::qvColumnas;
using qv::qvDeclarar;
using qv::qvFamilias;
using qv::qvGuardar;
using qv::qvNumeros;
using qv::qvSerie;

namespace {

// Master and key shared by the load lists, summaries, coverage lists, orientations and
// correlatives; each of their queries filters on :idPlanesEstudioVigentes.
const char* const kPlan = "ndsPlanesEstudioVigentes";
const char* const kIdPlan = "idPlanesEstudioVigentes";

// The activity links of a plan joined to their activities, as the lists write it.
const char* const kVinculos =
    "FROM ActividadesPlanesEstudio APE\n"
    "INNER JOIN ActividadesCurriculares AC ON "
    "(APE.idActividadesCurriculares=AC.idActividadesCurriculares)\n";

// Closes the WHERE clause of the load lists and summaries with the plan key parameter.
const char* const kCondicionPlan = "(APE.idPlanesEstudioVigentes = :idPlanesEstudioVigentes)";

// ---- the plan

// The plan's own columns, which it writes, with their types.
const char* const kColumnasPlan =
    "idPlanesEstudioVigentes I; idCarreras I; AnioAprobacion S4; AnioInicio S4; "
    "DuracionCarrera I; ModificacionesPlanesEstudio S2000; EstructuraPlanEstudio S2000; "
    "CargaHorariaMinima I; ActividadesCicloComun B; CarreraTituloIntermedio B; "
    "DenominacionTituloIntermedio S100; DuracionTituloIntermedio I; "
    "CaracteristicasTitIntermedio S255; InstanciasPracticaProfesional S3200; "
    "OtraInformacionActividades S2000; DuracionCarreraMeses I; OrganizacionContenidos S10; "
    "DuracionTituloIntermedioMeses I";

// The characters of the per-area sums: obligatory, and the optional kinds.
const std::pair<const char*, const char*> kCaracteresPlan[] = {
    {"Obl", "= 1"},
    {"Opt", "IN (2,3,4)"},
};

// A sum over the plan's links of a character: its field, the expression summed, the character.
struct SumaPlan {
  // campo is the alias, expresion goes inside SUM, and caracter is the test applied to
  // idTiposCaracterActividades.
  QString campo, expresion, caracter;
};

// Example: "CargaTeorica3" becomes "zConvertirNull(APE.CargaTeorica3)"; APE is the alias that
// kVinculos gives the links.
QString sinNulo(const QString& columna) {
  return QStringLiteral("zConvertirNull(APE.%1)").arg(columna);
}

// The per-area sums, n before n + 1 and Obl before Opt.
std::vector<SumaPlan> sumasArea() {
  // Theory areas 1 to 16 and practice areas 1 to 7, each with an obligatory and an optional sum:
  // (16 + 7) × 2 = 46 sums, ordered CargaTeorica1Obl, CargaTeorica1Opt, CargaTeorica2Obl and so
  // on. camposPlan also takes the plan's declared sum fields from these names.
  std::vector<SumaPlan> sumas;
  for (const auto& [carga, hasta] : {std::pair{"CargaTeorica", 16}, std::pair{"CargaPractica", 7}})
    for (const QString& n : qvNumeros(1, hasta))
      for (const auto& [sufijo, caracter] : kCaracteresPlan) {
        const QString columna = QLatin1String(carga) + n;
        sumas.push_back(
            {columna + QLatin1String(sufijo), sinNulo(columna), QLatin1String(caracter)});
      }
  return sumas;
}

// The plan's sums in the order of its fields: the per-area ones, the other contents, the
// obligatory practice of areas 3 and 4, and the minimal load.
std::vector<SumaPlan> sumasPlan() {
  // Appends four sums after the 46: the two other-contents loads of character 1;
  // SubtotalObligatoriaP, which adds practice areas 3 and 4 of character 1; and
  // cCargaHorariaMinima, the plain total load of character 3 without zConvertirNull. That makes 50
  // in all.
  std::vector<SumaPlan> sumas = sumasArea();
  for (const char* campo : {"CargaPracticaOtrosContenidos", "CargaTeoricaOtrosContenidos"})
    sumas.push_back({QLatin1String(campo), sinNulo(QLatin1String(campo)), QStringLiteral("= 1")});
  sumas.push_back({QStringLiteral("SubtotalObligatoriaP"),
                   sinNulo(QStringLiteral("CargaPractica3")) + QLatin1Char('+') +
                       sinNulo(QStringLiteral("CargaPractica4")),
                   QStringLiteral("= 1")});
  sumas.push_back({QStringLiteral("cCargaHorariaMinima"), QStringLiteral("APE.CargaHorariaTotal"),
                   QStringLiteral("= 3")});
  return sumas;
}

// The plan's row with its sums, all of them taken in one pass over its links (a lateral join
// grouped by the plan, each sum filtered by its character) rather than one correlated subselect
// each: the same rows, planned and run in a fraction of the time.
QString sqlPlan() {
  // Takes the plan's own column names as the first word of each group of kColumnasPlan, which
  // holds one name per group. They are read from PEV together with the career duration that
  // zObtenerDuracionCarrera gives, cast to text.
  QStringList propias;
  for (const QString& campo : QString::fromLatin1(kColumnasPlan).split(QStringLiteral("; ")))
    propias << campo.section(QLatin1Char(' '), 0, 0);
  QStringList columnas{qvColumnas("PEV", propias),
                       QStringLiteral("CAST(zObtenerDuracionCarrera(PEV.idPlanesEstudioVigentes) "
                                      "AS varchar(100)) AS cDuracionCarrera")};
  QStringList sumas;
  // Each sum appears twice: inside the lateral subquery as a filtered SUM, and outside as an
  // integer cast of S's column under the same alias. For CargaTeorica1Obl, the inner form is
  // "SUM(zConvertirNull(APE.CargaTeorica1)) FILTER (WHERE APE.idTiposCaracterActividades = 1)" and
  // the outer form is "CAST(S.CargaTeorica1Obl AS integer)". A sum with no matching links is NULL,
  // except SubtotalObligatoriaP, which the CASE turns into 0.
  for (const SumaPlan& suma : sumasPlan()) {
    sumas << QStringLiteral("SUM(%1) FILTER (WHERE APE.idTiposCaracterActividades %2) AS %3")
                 .arg(suma.expresion, suma.caracter, suma.campo);
    // An obligatory practice of areas 3 and 4 without links counts 0.
    const QString valor = suma.campo == QLatin1String("SubtotalObligatoriaP")
                              ? QStringLiteral("CASE WHEN S.%1 IS NULL THEN 0 ELSE S.%1 END")
                              : QStringLiteral("S.%1");
    // arg replaces every %1 in the CASE text, so both of its references become
    // S.SubtotalObligatoriaP.
    columnas << QStringLiteral("CAST(%1 AS integer) AS %2").arg(valor.arg(suma.campo), suma.campo);
  }
  // LEFT JOIN LATERAL ... ON TRUE keeps a plan that has no links, with NULL sums, and the lateral
  // WHERE ties the links to each plan. kVinculos ends in a newline, so the WHERE starts on its own
  // line.
  return QStringLiteral(
             "SELECT %1\n"
             "FROM PlanesEstudioVigentes PEV\n"
             "LEFT JOIN LATERAL (SELECT %2\n"
             "%3"
             "WHERE (APE.idPlanesEstudioVigentes = PEV.idPlanesEstudioVigentes)) S ON TRUE\n"
             "WHERE\n"
             "(PEV.idCarreras = :idCarreras)")
      .arg(columnas.join(QStringLiteral(",\n")), sumas.join(QStringLiteral(",\n")),
           QLatin1String(kVinculos));
}

// Declares the selected fields in sqlPlan's order. The calculated totals sit between
// SubtotalObligatoriaP and cCargaHorariaMinima, and the cPorcentajePractica fields that
// calcularPorcentajes fills come last. Only the names of the area sums are taken from sumasArea.
QString camposPlan() {
  QStringList sumas;
  for (const SumaPlan& suma : sumasArea()) sumas << suma.campo;
  return QStringLiteral("%1; cDuracionCarrera S100; %2; %3; cCargaHorariaMinima I; %4")
      .arg(QLatin1String(kColumnasPlan), qvDeclarar(sumas, "I"),
           qvCampos(QStringLiteral(
               "CargaPracticaOtrosContenidos, CargaTeoricaOtrosContenidos, SubtotalObligatoriaP I; "
               "calculado: cCargaTotalTeoricaArea{1–3}Obl, cCargaSubTotalTeoricaArea3Obl, "
               "cCargaAreasTeoricasObl, SubTotalObligatoria, TotalObligatoria, "
               "cCargaTotalTeoricaArea{1–2}Opt, cCargaSubTotalTeoricaArea3Opt, "
               "cCargaTotalTeoricaArea3Opt, CargaTotalPE, TotalObligatoriaP, TotalOptativaP I")),
           qvCampos(QStringLiteral("calculado: cPorcentajePractica{1–4}Obl S20")));
}

// ---- load lists and summaries

// The obligatory activities of the plan with hours in one load column; the lists of columns 5 to
// 9 name their field like the column, the others by the load kind alone.
TqvDataSetDef listaCarga(const QString& carga, const QString& n) {
  // Example: carga "CargaTeorica" with n "12" gives data set nxqCargaTeorica12, whose
  // APE.CargaTeorica12 appears as field CargaTeorica. With n "7" the field stays CargaTeorica7,
  // and "OtrosContenidos", not being a number, keeps CargaTeoricaOtrosContenidos. Only links of
  // character 1 with a load above zero are listed.
  const QString columna = carga + n;
  bool numerada = false;
  const int numero = n.toInt(&numerada);
  const QString campo = !numerada || (numero >= 5 && numero <= 9) ? columna : carga;
  return {.nombre = qvGuardar(QStringLiteral("nxq") + columna),
          .sql = qvGuardar(
              QStringLiteral("SELECT APE.idActividadesCurriculares, APE.idPlanesEstudioVigentes, "
                             "AC.ActividadCurricular, (APE.%1) AS %2\n"
                             "%3"
                             "WHERE\n"
                             "(APE.idTiposCaracterActividades = 1) AND ((APE.%1) > 0) AND %4")
                  .arg(columna, campo, QLatin1String(kVinculos), QLatin1String(kCondicionPlan))),
          .campos = qvGuardar(QStringLiteral("idActividadesCurriculares I; "
                                             "idPlanesEstudioVigentes I; ActividadCurricular S200; "
                                             "%1 I")
                                  .arg(campo)),
          .maestro = kPlan,
          .campoMaestro = kIdPlan};
}

// The activities of a character of the plan with some of their load columns.
TqvDataSetDef resumenCargas(const char* nombre, const char* caracter, const QStringList& cargas,
                            const char* calculados = nullptr) {
  // The loads become integer fields after the three fixed ones; calculados, when given, is
  // appended to the declaration as it stands.
  QString campos = QStringLiteral(
                       "idActividadesCurriculares I; idPlanesEstudioVigentes I; "
                       "ActividadCurricular S200; ") +
                   qvDeclarar(cargas, "I");
  if (calculados) campos += QStringLiteral("; ") + QLatin1String(calculados);
  // caracter goes into the SQL as text: "3" gives idTiposCaracterActividades = 3. The rows are
  // ordered by activity name.
  return {.nombre = nombre,
          .sql = qvGuardar(
              QStringLiteral("SELECT APE.idActividadesCurriculares, APE.idPlanesEstudioVigentes, "
                             "AC.ActividadCurricular, %1\n"
                             "%2"
                             "WHERE\n"
                             "(APE.idTiposCaracterActividades = %3) AND %4 ORDER BY "
                             "AC.ActividadCurricular")
                  .arg(qvColumnas("APE", cargas), QLatin1String(kVinculos), QLatin1String(caracter),
                       QLatin1String(kCondicionPlan))),
          .campos = qvGuardar(campos),
          .maestro = kPlan,
          .campoMaestro = kIdPlan};
}

// ---- activities and chairs

// The coverage columns 1 to 62 in the text order of their numbers (1, 10 to 19, 2, 20 ...).
QStringList coberturas() {
  // This one sorted list serves as the activities' SELECT columns, as their field declaration and
  // as the columns set to 1000 on a new activity, so all three share its order.
  QStringList numeros = qvNumeros(1, 62);
  numeros.sort();
  return qvFamilias({QStringLiteral("idTiposGradoProfundidad%1")}, numeros);
}

// Each activity of the master academic unit, with all 62 coverage columns between its fixed
// columns, ordered by name.
QString sqlActividades() {
  return QStringLiteral(
             "SELECT AC.ActividadCurricular, AC.CatedrasActividad, AC.idActividadesCurriculares,\n"
             "%1,\n"
             "AC.idUnidadesAcademicas, AC.Objetivos\n"
             "FROM ActividadesCurriculares AC\n"
             "WHERE\n"
             "(AC.idUnidadesAcademicas = :idUnidadesAcademicas) ORDER BY AC.ActividadCurricular")
      .arg(qvColumnas("AC", coberturas()));
}

// Field declaration paired in dataSets with the query from SqlCatedrasActCurriculares, for a data
// set that has the domicilio flag set.
const char* const kCamposCatedras =
    "InstitucionUniversitaria S100; TotalProfesores, TotalAuxiliares I; "
    "DocenteResponsable S297; TotalAuxNoGraduadosDed, TotalOtrosDed, TotalAuxNoGraduadosDes, "
    "TotalOtrosDes, idCatedrasActCurriculares I; Catedra, cCatedra S100; "
    "DictadoUnidadAcademica B; idDomicilios, idInstitucionesUniversitarias I; "
    "UnidadAcademica S150; ContenidosProgramaAnalitico S1000; UbicacionBibliografia S2000; "
    "ModalidadEnsenianza S1000; MaterialesDidacticos S255; FormasEvaluacion S1000; "
    "idDocentes, AuxNoGraduadosD{9,40,30,20,10}, OtrosD{10,20,30,40,9}, "
    "AuxNoGraduadosRegularRent, AuxNoGraduadosRegularAdHon, AuxNoGraduadosInterinoRent, "
    "AuxNoGraduadosInterinoAdHon, OtrosInterino, OtrosInterinoAdHon, OtrosRegularAdHon, "
    "OtrosRegularRent, AuxNoGraduadosContratado, OtrosContratado I; OrganizacionComisiones B; "
    "Comisiones, AlumnosComisiones I; SuficienciaAdecuacionAmbitos, DatosInscripcionAlumnos, "
    "ComposicionEquipoDocente, AccionesEquipoDocente S1000; OtraInformacion S1600; "
    "idActividadesCurriculares I; Calle S55; CodigoPostal S8; CorreoElectronico S40; "
    "Departamento S5; Fax, Localidad S40; Numero S5; Pais, Telefono S40; Piso S5; "
    "idProvincias I; Provincia S35; OtraInstitucionUniversitaria S100; "
    "AlumnosComisionesAulicas, AlumnosComisionesLaboratorio, AlumnosComisionesTeoricas, "
    "AlumnosComisionTareasCampo, ComisionesAulicas, ComisionesLaboratorios, "
    "ComisionesTareasCampo, ComisionesTeoricas I";

// ---- competency coverage

// The elective lists take the same ranges as the obligatory ones.
const TqvCobertura kCoberturas[] = {
    {"nxqPracticasClinicas", true, 1, 33},
    {"nxqPensamientoCientifico", true, 34, 39},
    {"nxqProfesionalismo", true, 40, 55},
    {"nxqSaludPoblacional", true, 56, 62},
    {"nxqPracticasClinicasElectiva", false, 1, 33},
    {"nxqPensamientoCientificoElectiva", false, 34, 39},
    {"nxqProfesionalismoElectiva", false, 40, 55},
    {"nxqSaludPoblacionalElectiva", false, 56, 62},
};

// The list in one pass: each competency of the range joined to the plan's links of the
// characters, and each link to its activity when that activity covers the competency (its
// coverage column of the competency's number not 1000), grouped by the competency. It gives the
// rows of a union of one grouped branch per competency (a competency whose branch the characters
// leave without rows is missing too), planned and run in a fraction of the time.
QString sqlCobertura(const TqvCobertura& c) {
  // The obligatory lists take characters 1 and 2 and also a NULL character. The outer join gives
  // NULL to a competency with no link at all, so such a competency keeps its row with an empty
  // list, while the elective test IN (3,4) drops it.
  const QString caracter = c.obligatoria
                               ? QStringLiteral(
                                     "(APE.idTiposCaracterActividades IN (1,2) OR "
                                     "APE.idTiposCaracterActividades IS NULL)")
                               : QStringLiteral("APE.idTiposCaracterActividades IN (3,4)");
  // For 34 to 39 the CASE gets six arms, from "WHEN 34 THEN AC.idTiposGradoProfundidad34" up to
  // 39, and BETWEEN takes the first and last of these numbers, so each competency kept has an arm.
  // An activity whose column is 1000 or NULL fails the join test and is left out of string_agg.
  const QStringList numeros = qvNumeros(c.desde, c.hasta);
  return QStringLiteral(
             "SELECT CAST(string_agg(AC.ActividadCurricular, ', ' ORDER BY "
             "AC.ActividadCurricular) AS varchar(4096)) as ActividadCurricular, C.Competencia, "
             "C.idCompetencias\n"
             "FROM SIS_MODELO.Competencias C LEFT OUTER JOIN ActividadesPlanesEstudio APE ON "
             "(APE.idPlanesEstudioVigentes = :idPlanesEstudioVigentes)\n"
             "LEFT OUTER JOIN ActividadesCurriculares AC ON "
             "(AC.idActividadesCurriculares=APE.idActividadesCurriculares) AND (CASE "
             "C.idCompetencias %1 END) <> 1000\n"
             "WHERE C.idCompetencias BETWEEN %2 AND %3 AND %4\n"
             "GROUP BY C.Competencia, C.idCompetencias\n"
             "ORDER BY idCompetencias")
      .arg(qvSerie(QStringLiteral("WHEN %1 THEN AC.idTiposGradoProfundidad%1"), numeros,
                   QStringLiteral(" ")),
           numeros.first(), numeros.last(), caracter);
}

// ---- orientations

// The orientations of the plan with links of a character, their activities and load totals.
QString sqlOrientaciones(const char* caracter, const QString& teorica, const QString& practica) {
  // One line, so that the master's line holds the whole condition.
  const QString vinculos =
      QString::fromLatin1(kVinculos).replace(QLatin1Char('\n'), QLatin1Char(' ')) +
      QStringLiteral(
          "WHERE APE.idPlanesEstudioOrientaciones = "
          "PEO.idPlanesEstudioOrientaciones AND "
          "APE.idTiposCaracterActividades = %1")
          .arg(QLatin1String(caracter));
  // kVinculos with the orientation and character test is used four times: in the activities text,
  // in both load sums and in the EXISTS that keeps only orientations with a link of the character.
  return QStringLiteral(
             "SELECT PEO.idPlanesEstudioVigentes, PEO.Orientacion, "
             "PEO.idPlanesEstudioOrientaciones,\n"
             "CAST((SELECT string_agg(AC.ActividadCurricular, ', ' ORDER BY "
             "AC.ActividadCurricular)\n%1) AS varchar(4096)) AS ActividadesCurriculares,\n"
             "CAST((SELECT SUM(%2)\n%1) AS integer) AS CargaTotalTeorica,\n"
             "CAST((SELECT SUM(%3)\n%1) AS integer) AS CargaTotalPractica\n"
             "FROM PlanesEstudioOrientaciones PEO\n"
             "WHERE\n"
             "EXISTS (SELECT 1 %1) AND (PEO.idPlanesEstudioVigentes = :idPlanesEstudioVigentes) "
             "ORDER BY PEO.Orientacion")
      .arg(vinculos, teorica, practica);
}

// Each load counted through zConvertirNull, so an empty one drops no activity from the total.
QString sumaCargas(const char* carga) {
  // Example: "CargaTeorica" gives
  // zConvertirNull(APE.CargaTeorica1)+...+zConvertirNull(APE.CargaTeorica4), covering areas 1 to 4
  // only.
  return qvSerie(QStringLiteral("zConvertirNull(APE.%1)"),
                 qvFamilias({QLatin1String(carga) + QStringLiteral("%1")}, qvNumeros(1, 4)),
                 QStringLiteral("+"));
}

const char* const kCamposOrientaciones =
    "idPlanesEstudioVigentes I; Orientacion S50; idPlanesEstudioOrientaciones I; "
    "ActividadesCurriculares S4096; CargaTotalTeorica I; CargaTotalPractica I";

// ---- correlatives

// The names of an activity's correlatives of one table, in one text.
QString listaCorrelativas(const char* tabla) {
  // Correlated on ACC, the alias of the table in nxqActCurricularesConCorrelativas's query, so the
  // text only fits inside that query. The given table takes the alias X, and the result is cast to
  // Varchar(255) to match its S255 fields.
  return QStringLiteral(
             "CAST((SELECT string_agg(AC.ActividadCurricular, ', ' ORDER BY "
             "AC.ActividadCurricular) FROM %1 X INNER JOIN ActividadesCurriculares AC ON "
             "(AC.idActividadesCurriculares = X.idActividadesCurriculares) WHERE "
             "X.idActCurricularesConCorrelativas = ACC.idActCurricularesConCorrelativas) AS "
             "Varchar(255))")
      .arg(QLatin1String(tabla));
}

std::vector<TqvDataSetDef> dataSets() {
  // The plan comes first, filtered by the career held by dmEstructuraGobierno; its query and
  // fields come from sqlPlan and camposPlan.
  std::vector<TqvDataSetDef> defs{{.nombre = "nxqPlanesEstudioVigentes",
                                   .sql = qvGuardar(sqlPlan()),
                                   .campos = qvGuardar(camposPlan()),
                                   .tabla = "PlanesEstudioVigentes",
                                   .identity = kIdPlan,
                                   .maestro = "dmEstructuraGobierno.ndsCarreras",
                                   .campoMaestro = "idCarreras"}};
  // For each load kind there are lists for columns 1 to 30 plus one for OtrosContenidos: 31 per
  // kind, 62 in all.
  for (const char* carga : {"CargaTeorica", "CargaPractica"}) {
    for (const QString& n : qvNumeros(1, 30)) defs.push_back(listaCarga(QLatin1String(carga), n));
    defs.push_back(listaCarga(QLatin1String(carga), QStringLiteral("OtrosContenidos")));
  }
  // Practice loads 1 to 5 of character 1, with a calculated total that the OnCalcFields bound at
  // the end of qvDeclararPlanesConvocatoria fills.
  defs.push_back(resumenCargas("nxqCargasPracticasObligatorias", "1",
                               qvFamilias({QStringLiteral("CargaPractica%1")}, qvNumeros(1, 5)),
                               "TotalCargaPracticaObl I calculado"));
  // Both the theory and the practice summaries take character 3 and read the total columns, not
  // the per-area ones.
  defs.push_back(
      resumenCargas("nxqCargasTeoricasOptativas", "3", {QStringLiteral("CargaHorariaTotal")}));
  defs.push_back(resumenCargas("nxqCargasPracticasOptativas", "3",
                               {QStringLiteral("CargaHorariaPracticaTotal")}));
  defs.push_back(
      {.nombre = "nxqActividadesCurriculares",
       .sql = qvGuardar(sqlActividades()),
       .campos = qvGuardar(QStringLiteral("ActividadCurricular S200; CatedrasActividad B; "
                                          "idActividadesCurriculares I; %1; "
                                          "idUnidadesAcademicas I; Objetivos S255")
                               .arg(qvDeclarar(coberturas(), "I"))),
       .tabla = "ActividadesCurriculares",
       .identity = "idActividadesCurriculares",
       .maestro = "dmEstructuraGobierno.ndsUnidadesAcademicas",
       .campoMaestro = "idUnidadesAcademicas"});
  // The chairs follow this module's activities data set and carry the domicilio flag.
  defs.push_back({.nombre = "nxqCatedrasActCurriculares",
                  .sql = qvGuardar(SqlCatedrasActCurriculares()),
                  .campos = qvGuardar(qvCampos(QLatin1String(kCamposCatedras))),
                  .tabla = "CatedrasActCurriculares",
                  .identity = "idCatedrasActCurriculares",
                  .maestro = "ndsActividadesCurriculares",
                  .campoMaestro = "idActividadesCurriculares",
                  .domicilio = true});
  defs.push_back({.nombre = "nxqTiposGradoProfundidad",
                  .sql = "SELECT TGP.idTiposGradoProfundidad, TGP.TipoGradoProfundidad\n"
                         "FROM SIS_MODELO.TiposGradoProfundidad TGP",
                  .campos = "idTiposGradoProfundidad I; TipoGradoProfundidad S100"});
  // One list per entry of kCoberturas, all with the same three fields and the plan as master.
  for (const TqvCobertura& c : kCoberturas)
    defs.push_back({.nombre = c.nombre,
                    .sql = qvGuardar(sqlCobertura(c)),
                    .campos = "ActividadCurricular S4096; Competencia S255; idCompetencias I",
                    .maestro = kPlan,
                    .campoMaestro = kIdPlan});
  // The obligatory orientations use character 2 and add load areas 1 to 4; the optional ones below
  // use character 4 and the total columns.
  defs.push_back({.nombre = "nxqOrientacionesActObligatorias",
                  .sql = qvGuardar(sqlOrientaciones("2", sumaCargas("CargaTeorica"),
                                                    sumaCargas("CargaPractica"))),
                  .campos = kCamposOrientaciones,
                  .maestro = kPlan,
                  .campoMaestro = kIdPlan});
  defs.push_back({.nombre = "nxqOrientacionesActOptativas",
                  .sql = qvGuardar(sqlOrientaciones(
                      "4", QStringLiteral("zConvertirNull(APE.CargaHorariaTotal)"),
                      QStringLiteral("zConvertirNull(APE.CargaHorariaPracticaTotal)"))),
                  .campos = kCamposOrientaciones,
                  .maestro = kPlan,
                  .campoMaestro = kIdPlan});
  // Each activity with two lists of names built by listaCorrelativas: its correlatives and its
  // final-exam correlatives.
  defs.push_back(
      {.nombre = "nxqActCurricularesConCorrelativas",
       .sql = qvGuardar(QStringLiteral("SELECT ACC.idActCurricularesConCorrelativas, "
                                       "ACC.idPlanesEstudioVigentes, "
                                       "ACC.idActividadesCurriculares,\n"
                                       "%1 AS ActividadesCurriculares,\n"
                                       "%2 AS ActividadesCurricularesExamen,\n"
                                       "AC.ActividadCurricular\n"
                                       "FROM ActCurricularesConCorrelativas ACC\n"
                                       "LEFT OUTER JOIN ActividadesCurriculares AC ON "
                                       "(AC.idActividadesCurriculares = "
                                       "ACC.idActividadesCurriculares)\n"
                                       "WHERE\n"
                                       "(ACC.idPlanesEstudioVigentes = :idPlanesEstudioVigentes) "
                                       "ORDER BY AC.ActividadCurricular")
                            .arg(listaCorrelativas("ActCurricularesCorrelativas"),
                                 listaCorrelativas("ActCurricularesExamenFinal"))),
       .campos = "idActCurricularesConCorrelativas I; idPlanesEstudioVigentes I; "
                 "idActividadesCurriculares I; ActividadesCurriculares S255; "
                 "ActividadesCurricularesExamen S255; ActividadCurricular S200",
       .tabla = "ActCurricularesConCorrelativas",
       .identity = "idActCurricularesConCorrelativas",
       .maestro = kPlan,
       .campoMaestro = kIdPlan});
  // The final-exam entries of one correlatives row, filtered by that row's key.
  defs.push_back(
      {.nombre = "nxqActCurricularesExamenFinal",
       .sql = "SELECT AC.ActividadCurricular, ACE.idActCurricularesConCorrelativas,\n"
              "ACE.idActCurricularesExamenFinal, ACE.idActividadesCurriculares\n"
              "FROM ActCurricularesExamenFinal ACE\n"
              "LEFT OUTER JOIN ActividadesCurriculares AC ON (AC.idActividadesCurriculares = "
              "ACE.idActividadesCurriculares)\n"
              "WHERE\n"
              "(ACE.idActCurricularesConCorrelativas = :idActCurricularesConCorrelativas) "
              "ORDER BY AC.ActividadCurricular",
       .campos = "ActividadCurricular S200; idActCurricularesConCorrelativas I; "
                 "idActCurricularesExamenFinal I; idActividadesCurriculares I",
       .tabla = "ActCurricularesExamenFinal",
       .identity = "idActCurricularesExamenFinal",
       .maestro = "ndsActCurricularesConCorrelativas",
       .campoMaestro = "idActCurricularesConCorrelativas"});
  return defs;
}

// Built on the first call and kept for the life of the program, so the long SQL texts are made
// only once.
const std::vector<TqvDataSetDef>& definiciones() {
  static const std::vector<TqvDataSetDef> defs = dataSets();
  return defs;
}

// ---- handlers

int entero(const TDataSet& d, const QString& campo) {
  return qv::qvNuloCero(d.FieldByName(campo)->AsVariant()).toInt();
}

// The practice share of each obligatory theory load: "0" without theory, else the percentage
// with two decimals and the locale's separator.
void calcularPorcentajes(TDataSet& plan) {
  // Example: area 2 with 120 theory hours and 30 practice hours gives 100.0 × 30 / 120 = 25,
  // written "25.00" or "25,00" depending on the locale, and 1234.5 shows no thousands separator.
  // The double product keeps the fraction that integer division would drop. Only areas 1 to 4 have
  // a percentage field.
  QLocale local;
  local.setNumberOptions(QLocale::OmitGroupSeparator);
  for (const QString& n : qvNumeros(1, 4)) {
    const int teorica = entero(plan, QStringLiteral("CargaTeorica%1Obl").arg(n));
    const int practica = entero(plan, QStringLiteral("CargaPractica%1Obl").arg(n));
    plan.FieldByName(QStringLiteral("cPorcentajePractica%1Obl").arg(n))
        ->SetAsString(teorica == 0 ? QStringLiteral("0")
                                   : local.toString(100.0 * practica / teorica, 'f', 2));
  }
}

// Whether each data set's post under way began as an insert; read by its AfterPost.
struct Inserciones {
  // One flag per data set, so a post in one set never changes what another set's AfterPost reads.
  bool plan = false;
  bool actividad = false;
  bool catedra = false;
};

// The current record's key field as a variant, handed to the follow-up calls.
QVariant clave(const TDataSet* d, const char* campo) {
  return d->FieldByName(QLatin1String(campo))->AsVariant();
}

}  // namespace

// A view of the static array, valid for the whole run.
std::span<const TqvCobertura> qvCoberturasConvocatoria() {
  return kCoberturas;
}

void qvDeclararPlanesConvocatoria(TqvModuloDatos& modulo) {
  // Created first, since the handlers below look the data sets up by name.
  qvCrearDataSets(modulo, definiciones());
  // Held by a shared_ptr so the flags live on in the handler lambdas after this function returns.
  auto inserciones = std::make_shared<Inserciones>();
  // Makes a BeforePost handler for one flag. It sets the flag when the data set is in dsInsert and
  // clears it otherwise, so an edit never leaves an earlier insert's flag standing.
  const auto marcarInsercion = [inserciones](bool Inserciones::*bandera) {
    return [inserciones, bandera](TDataSet* d) {
      inserciones.get()->*bandera = d->State() == dsInsert;
    };
  };

  TnxMemQuery& planes = modulo.DataSet(QStringLiteral("nxqPlanesEstudioVigentes"));
  // A new plan starts with a duration of 5 and organisation "Cursos".
  planes.OnNewRecord = [](TDataSet* d) {
    d->FieldByName(QStringLiteral("DuracionCarrera"))->SetAsInteger(5);
    d->FieldByName(QStringLiteral("OrganizacionContenidos"))->SetAsString(QStringLiteral("Cursos"));
  };
  // The duration check takes 10 as its upper limit, and its message names 1 to 10 years; it runs
  // before the flag is set.
  planes.BeforePost = [marcar = marcarInsercion(&Inserciones::plan)](TDataSet* d) {
    VerificarDuracionPlan(
        *d, 10, "La duración de la carrera debe estar comprendida entre 1 (uno) y 10 (diez) años.");
    marcar(d);
  };
  // std::exchange reads and clears the flag, so student rows are added once per inserted plan,
  // under the key it was posted with.
  planes.AfterPost = [&modulo, inserciones](TDataSet* d) {
    if (std::exchange(inserciones->plan, false))
      AgregarFilasAlumnosPlan(modulo, clave(d, "idPlanesEstudioVigentes"));
  };
  // The plan totals come first, then the practice percentages of areas 1 to 4.
  planes.OnCalcFields = [](TDataSet* d) {
    CalcularTotalesPlan(*d);
    calcularPorcentajes(*d);
  };

  TnxMemQuery& actividades = modulo.DataSet(QStringLiteral("nxqActividadesCurriculares"));
  actividades.OnNewRecord = [](TDataSet* d) {
    // Every coverage column starts at 1000, so in sqlCobertura a new activity joins no competency
    // until one of its columns is changed.
    for (const QString& campo : coberturas()) d->FieldByName(campo)->SetAsInteger(1000);
  };
  actividades.BeforePost = marcarInsercion(&Inserciones::actividad);
  // Once a new activity is posted, its first chair is added under the activity's key.
  actividades.AfterPost = [&modulo, inserciones](TDataSet* d) {
    if (std::exchange(inserciones->actividad, false))
      AgregarPrimeraCatedra(modulo, clave(d, "idActividadesCurriculares"));
  };

  TnxMemQuery& catedras = modulo.DataSet(QStringLiteral("nxqCatedrasActCurriculares"));
  catedras.OnNewRecord = [](TDataSet* d) { IniciarCatedra(*d); };
  catedras.BeforePost = marcarInsercion(&Inserciones::catedra);
  // Once a new chair is posted, a follow-up row goes into dmPlanesEstudio's nxqAlumnosCatedras,
  // keyed by idCatedrasActCurriculares.
  catedras.AfterPost = [&modulo, inserciones](TDataSet* d) {
    if (std::exchange(inserciones->catedra, false))
      AgregarSeguimiento(
          modulo.DataSetDe(QStringLiteral("dmPlanesEstudio"), QStringLiteral("nxqAlumnosCatedras")),
          QStringLiteral("idCatedrasActCurriculares"), clave(d, "idCatedrasActCurriculares"));
  };
  // Before a chair is deleted, VerificarCatedraUnica checks it against the activities data set,
  // which the lambda captures by reference.
  catedras.BeforeDelete = [&actividades](TDataSet* d) { VerificarCatedraUnica(*d, actividades); };

  // Sums practice loads 1 to 5 into TotalCargaPracticaObl, the same columns and calculated field
  // that nxqCargasPracticasObligatorias declares.
  modulo.DataSet(QStringLiteral("nxqCargasPracticasObligatorias")).OnCalcFields = [](TDataSet* d) {
    qvFijarSuma(*d, QStringLiteral("TotalCargaPracticaObl"),
                qvFamilias({QStringLiteral("CargaPractica%1")}, qvNumeros(1, 5)));
  };
}
