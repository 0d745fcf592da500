/*
 * Defines the report data module dmIndicadores as a list of data set definitions, each an SQL
 * query plus a field list whose widths match the casts in the query. Small helpers build the
 * repeated SQL pieces, mostly comma-joined lists cast to a fixed varchar width. dataSets pastes
 * those pieces into the queries once, and definiciones keeps the result for every module instance.
 * Most queries take :idCarreras or :idUnidadesAcademicas from a master data set of
 * dmEstructuraGobierno, while a few take their key from another master named in this list. The
 * constructor then binds nxqReporte1's calculated field, which turns its ten financing flags into
 * one text.
 */
#include "datamodel/FdmIndicadores.h"

#include <vector>

#include "datamodel/qvFamilias.h"
#include "datamodel/qvPiezas.h"
#include "session/qmtMemTable.h"

using qv::qvCalleNumero;
using qv::qvGuardar;

namespace {

// Master set of the programme reports; the field named next is the one their queries read as the
// :idCarreras parameter.
const char* const kCarreras = "dmEstructuraGobierno.ndsCarreras";
const char* const kIdCarreras = "idCarreras";
// Master set and field of the academic-unit reports, nxqReporte13 and nxqReporte14, whose queries
// read :idUnidadesAcademicas.
const char* const kUnidad = "dmEstructuraGobierno.ndsUnidadesAcademicas";
const char* const kIdUnidad = "idUnidadesAcademicas";

// A list in a fixed order, as a text of n characters: string_agg of `valor` over `desde`.
QString lista(const QString& valor, const QString& orden, const QString& desde, int n = 4096) {
  // Builds a scalar subquery. `desde` must be a FROM clause, with its joins and WHERE, and may
  // refer to the outer query's aliases. The joined text is cast to n characters to match its
  // S-width in `campos`: 4096 by default, 255 for partner lists. The three-argument arg fills %1
  // to %3 in one pass, and arg(n) then fills %4. When the subquery finds no rows, string_agg
  // yields NULL rather than an empty text. Example: lista("TX.Titulo", "TX.idTitulos", "FROM
  // Titulos TX") gives CAST((SELECT string_agg(TX.Titulo, ', ' ORDER BY TX.idTitulos) FROM Titulos
  // TX) AS varchar(4096)).
  return QStringLiteral("CAST((SELECT string_agg(%1, ', ' ORDER BY %2)\n    %3) AS varchar(%4))")
      .arg(valor, orden, desde)
      .arg(n);
}

// A teacher's name as the lists show it: the surname in capitals, a blank and the first names.
QString apellidoNombre(const char* alias) {
  // For alias "D" this gives CAST(UPPER(D.Apellido) || ' ' || D.Nombre AS varchar(76)). The width
  // 76 matches the S76 fields Director, ApellidoNombre and Profesor. `alias` must name a table of
  // the outer query that has both columns.
  return QStringLiteral("CAST(UPPER(%1.Apellido) || ' ' || %1.Nombre AS varchar(76))")
      .arg(QLatin1String(alias));
}

// The chair's name; an activity's only chair shows as such.
const char* const kCatedra =
    "CAST(CASE WHEN (SELECT COUNT(*) FROM CatedrasActCurriculares CU WHERE\n"
    "    CU.idActividadesCurriculares = CAC.idActividadesCurriculares) = 1\n"
    "    THEN 'Catedra única' ELSE CAC.Catedra END AS varchar(100)) AS cCatedra";

// The titles of teacher D of the given kinds, in the order they were entered.
QString titulos(const char* tipos) {
  // Needs an outer alias D. `tipos` is pasted as it stands into IN (...), so it must be a
  // comma-separated list of type ids. Reports 6 and 7 call it with "1" for TitulosGrado and with
  // "2, 3, 4" for TitulosPosgrado, the same split nxqReporte2 uses to pick one title of each kind.
  return lista(QStringLiteral("TX.Titulo"), QStringLiteral("TX.idTitulos"),
               QStringLiteral("FROM Titulos TX WHERE TX.idDocentes = D.idDocentes AND "
                              "TX.idTiposTitulo IN (%1)")
                   .arg(QLatin1String(tipos)));
}

// The researchers of activity AI who are teachers, by name; with `deCarrera`, those of
// programme CI's only.
QString investigadores(bool deCarrera) {
  // Needs an outer alias AI, and CI too when `deCarrera` is set. nxqReporte1 passes true and joins
  // CarrerasInvestigacion CI, so it keeps only participants linked to that programme through
  // InvestigadoresCarreras. nxqReporte9 passes false and keeps those flagged DocentesCarrera
  // instead. Names are sorted by surname, then first names, and the list takes the default width
  // 4096, matching the Investigadores S4096 fields.
  return lista(
      QStringLiteral("UPPER(DI.Apellido) || ' ' || DI.Nombre"),
      QStringLiteral("DI.Apellido, DI.Nombre"),
      QStringLiteral("FROM InvestigadoresParticipantes IP\n"
                     "    JOIN Docentes DI ON DI.idDocentes = IP.idDocentes\n"
                     "    WHERE IP.idActividadesInvestigacion = AI.idActividadesInvestigacion") +
          (deCarrera
               ? QStringLiteral(
                     " AND EXISTS (SELECT 1 FROM InvestigadoresCarreras IC WHERE\n"
                     "      IC.idInvestigadoresParticipantes = IP.idInvestigadoresParticipantes "
                     "AND IC.idCarreras = CI.idCarreras)")
               : QStringLiteral(" AND IP.DocentesCarrera = True")));
}

// The activities of the programme's plans and their chairs.
const char* const kCatedrasDelPlan =
    "FROM ActividadesPlanesEstudio APE\n"
    "JOIN PlanesEstudioVigentes PEV ON PEV.idPlanesEstudioVigentes = APE.idPlanesEstudioVigentes\n"
    "JOIN ActividadesCurriculares AC ON AC.idActividadesCurriculares = "
    "APE.idActividadesCurriculares\n"
    "JOIN CatedrasActCurriculares CAC ON CAC.idActividadesCurriculares = "
    "AC.idActividadesCurriculares\n";

// The partner institutions of agreement CV, each by its own text for "other".
QString instituciones() {
  // A partner whose institution id is 1000 shows its own OtraInstitucionUniversitaria text instead
  // of the catalogue name. The LEFT JOIN keeps such partners even when the catalogue has no row
  // for that id. Partners are ordered by their row id, and the list is cast to 255 characters to
  // match Institucion S255 and Instituciones S255. Needs an outer alias CV.
  return lista(
      QStringLiteral("CASE WHEN CI.idInstitucionesUniversitarias = 1000 THEN "
                     "CI.OtraInstitucionUniversitaria ELSE IU.InstitucionUniversitaria "
                     "END"),
      QStringLiteral("CI.idConveniosInstituciones"),
      QStringLiteral("FROM ConveniosInstituciones CI\n"
                     "    LEFT JOIN SIS_MIRTEL.InstitucionesUniversitarias IU ON "
                     "IU.idInstitucionesUniversitarias = CI.idInstitucionesUniversitarias\n"
                     "    WHERE CI.idConvenios = CV.idConvenios"),
      255);
}

// The programme's agreements having an objective of one code, with their partners; `mas` adds
// columns after the partners.
TqvDataSetDef porObjetivo(const char* nombre, int codigo, const QString& mas = {},
                          const char* camposMas = "") {
  // Joins each objective of kind `codigo` to its agreement and to the programmes it is linked to,
  // then keeps the given programme's rows. DISTINCT folds the repeats these joins give when one
  // agreement matches more than once. arg(instituciones(), mas) fills %1 and %2, and arg(codigo)
  // then fills %3. `mas` is pasted before CV.Convenio, so it must end with a comma; `camposMas`
  // goes before "Convenio S100", so it must end with "; ". nxqReporte15 passes a Localidad list
  // and "Localidad S255; ". With the defaults, the select runs straight from Institucion to
  // CV.Convenio.
  return {.nombre = nombre,
          .sql = qvGuardar(
              QStringLiteral("SELECT DISTINCT CV.idConvenios,\n"
                             "  %1 AS Institucion,%2\n"
                             "  CV.Convenio\n"
                             "FROM ConveniosObjetivos CO\n"
                             "JOIN Convenios CV ON (CV.idConvenios = CO.idConvenios) AND "
                             "(CO.idTiposObjetivosConvenio = %3)\n"
                             "JOIN ConveniosCarreras CC ON CC.idConveniosObjetivos = "
                             "CO.idConveniosObjetivos\n"
                             "WHERE\n"
                             "  (CC.idCarreras = :idCarreras) ORDER BY CV.Convenio, CV.idConvenios")
                  .arg(instituciones(), mas)
                  .arg(codigo)),
          .campos = qvGuardar(QStringLiteral("idConvenios I; Institucion S255; %1Convenio S100")
                                  .arg(QLatin1String(camposMas))),
          .maestro = kCarreras,
          .campoMaestro = kIdCarreras};
}

// The programme's teachers, once each, by their posts presented for programme C.
const char* const kDocentesCarrera =
    "SELECT CP.idDocentes FROM CargosCarrerasPresentadas CP\n"
    "      JOIN DocentesCarreras DX ON DX.idCargosCarrerasPresentadas = "
    "CP.idCargosCarrerasPresentadas\n"
    "      WHERE DX.idCarreras = C.idCarreras";

// The average number of publications of one kind per teacher of the programme.
QString promedio(int tipo, int campo) {
  // The teachers' subquery is pasted twice, since arg replaces every %3; arg(tipo) fills %1, and
  // arg(campo) then fills %2, the lowest one left. Example: promedio(1, 16) counts publications of
  // type 1 by the programme's teachers and divides that, through zDiv, by the number of distinct
  // teachers. It names the column Cantidad16, which nxqReporte16 declares as "Cantidad16 F". Needs
  // an outer alias C, as with Carreras C in that query.
  return QStringLiteral(
             "  zDiv((SELECT COUNT(*) FROM Publicaciones P WHERE P.idTiposPublicacion = %1 AND\n"
             "    P.idDocentes IN (%3)),\n"
             "    (SELECT COUNT(DISTINCT DD.idDocentes) FROM (%3) DD)) AS Cantidad%2")
      .arg(tipo)
      .arg(campo)
      .arg(QLatin1String(kDocentesCarrera));
}

// Called once, through definiciones. The shared SQL pieces are computed first and then pasted into
// the queries that use them. A piece that reads an outer alias (D, DC, AI, CV) only works inside a
// query that declares that alias.
std::vector<TqvDataSetDef> dataSets() {
  // The ten boolean columns that mark who funds a research activity. Every field name in kAgentes
  // must be one of these, because nxqReporte1CalcFields looks each one up by name in nxqReporte1.
  const QString financiadores = QStringLiteral(
      "AFinanciadorInstitucion, AFinanciadorCONICET, AFinanciadorIncentivos, AFinanciadorFONTAR, "
      "AFinanciadorFONCyT, AFinanciadorCyTProvincial, AFinanciadorOrgInternacional, "
      "AFinanciadorEmpresa, AFinanciadorFundacion, AFinanciadorOtro");
  // Prefixes each name with the AI alias for the SELECT, giving "AI.AFinanciadorInstitucion,
  // AI.AFinanciadorCONICET, ...".
  QString financiadoresAI = financiadores;
  financiadoresAI.replace(QLatin1String("AFinanciador"), QLatin1String("AI.AFinanciador"));
  // Turns each comma into " B;", giving "AFinanciadorInstitucion B; AFinanciadorCONICET B; ...
  // AFinanciadorOtro". The last name gets its type from the " B" that nxqReporte1's field list
  // writes after %1.
  QString financiadoresB = financiadores;
  financiadoresB.replace(QLatin1String(","), QLatin1String(" B;"));

  // A teacher D's posts presented for programme DC's.
  const QString cargosEnCarrera = QStringLiteral(
      "FROM CargosCarrerasPresentadas C2\n"
      "    JOIN DocentesCarreras D2 ON D2.idCargosCarrerasPresentadas = "
      "C2.idCargosCarrerasPresentadas\n"
      "    %1WHERE C2.idDocentes = D.idDocentes AND D2.idCarreras = DC.idCarreras");
  // cargosEnCarrera takes an optional join through %1, placed just before its WHERE. Here it joins
  // the post-type catalogue, while nxqReporte2's Dedicacion sum passes an empty text for no join.
  // This list and designaciones are both ordered by the post id. Both need outer aliases D and DC.
  const QString cargos =
      lista(QStringLiteral("TCD.CargoDocente"), QStringLiteral("C2.idCargosCarrerasPresentadas"),
            cargosEnCarrera.arg(
                QStringLiteral("JOIN SIS_MODELO.TiposCargoDocente TCD ON "
                               "TCD.idTiposCargoDocente = C2.idTiposCargoDocente\n    ")));
  // The same posts' designation types; the catalogue join is the only difference from cargos.
  const QString designaciones =
      lista(QStringLiteral("TDD.TipoDesignacionDocente"),
            QStringLiteral("C2.idCargosCarrerasPresentadas"),
            cargosEnCarrera.arg(QStringLiteral("JOIN SIS_MODELO.TiposDesignacionesDocentes TDD ON "
                                               "TDD.idTiposDesignacionesDocentes = "
                                               "C2.idTiposDesignacionesDocentes\n    ")));
  // Lists each curricular activity the teacher is assigned to in the programme's plans as "name
  // (year)", so an activity in a plan approved in 2015 shows as "Name (2015)". The ORDER BY
  // repeats the aggregated expression because a DISTINCT aggregate may only order by its own
  // argument. DISTINCT drops the repeats that several posts or chairs of one activity would give.
  const QString actividades = lista(
      QStringLiteral("DISTINCT AC.ActividadCurricular || ' (' || PEV.AnioAprobacion || ')'"),
      QStringLiteral("AC.ActividadCurricular || ' (' || PEV.AnioAprobacion || ')'"),
      QStringLiteral("FROM DocentesACurriculares DAC\n"
                     "    JOIN CargosCarrerasPresentadas C3 ON C3.idCargosCarrerasPresentadas = "
                     "DAC.idCargosCarrerasPresentadas\n"
                     "    JOIN CatedrasActCurriculares CAC ON CAC.idCatedrasActCurriculares = "
                     "DAC.idCatedrasActCurriculares\n"
                     "    JOIN ActividadesCurriculares AC ON AC.idActividadesCurriculares = "
                     "CAC.idActividadesCurriculares\n"
                     "    JOIN ActividadesPlanesEstudio APE ON APE.idActividadesCurriculares = "
                     "AC.idActividadesCurriculares\n"
                     "    JOIN PlanesEstudioVigentes PEV ON PEV.idPlanesEstudioVigentes = "
                     "APE.idPlanesEstudioVigentes\n"
                     "    WHERE C3.idDocentes = D.idDocentes AND PEV.idCarreras = DC.idCarreras"));
  // Activities the teacher directs, through AI.idDocentes, or joins as a participant, sorted by
  // name. The OR makes up the whole WHERE and no condition refers to DC, so the list is not
  // narrowed to the programme.
  const QString investigacion = lista(
      QStringLiteral("AI.ActividadInvestigacion"), QStringLiteral("AI.ActividadInvestigacion"),
      QStringLiteral("FROM ActividadesInvestigacion AI WHERE AI.idDocentes = D.idDocentes OR\n"
                     "    EXISTS (SELECT 1 FROM InvestigadoresParticipantes IP WHERE "
                     "IP.idActividadesInvestigacion = AI.idActividadesInvestigacion AND "
                     "IP.idDocentes = D.idDocentes)"));

  // Most sets take :idCarreras from the programme master; nxqReporte13 and nxqReporte14 take their
  // key from the unit master. nxqReporte4 has no master and reads every row of CentrosAtencion.
  // nxqReporte4Det1 takes idCentrosAtencion from ndsReporte4, nxqReporte4Det2 takes
  // idServiciosCentro from ndsReporte4Det1, and nxqDetalleReporte9Actividades takes idDocentes
  // from ndsReporte9. The inner joins on T1 and T2 in nxqReporte2 leave out any teacher lacking
  // either a grade or a postgraduate title. kCatedra shows 'Catedra única' for an activity with a
  // single chair.
  return {
      {.nombre = "nxqReporte1",
       .sql = qvGuardar(
           QStringLiteral(
               "SELECT AI.ActividadInvestigacion, AI.Objetivos, AI.idDocentes,\n"
               "  %1 AS Director,\n"
               "  %2 AS Investigadores,\n"
               "  CAST((SELECT SUM(AL.CantidadAlumnos) FROM AlumnosInvestigadores AL WHERE\n"
               "    AL.idActividadesInvestigacion = AI.idActividadesInvestigacion AND "
               "AL.idCarreras = CI.idCarreras) AS integer) AS CantidadAlumnos,\n"
               "  AI.FechaInicio, AI.FechaFinalizacion,\n"
               "  %3,\n"
               "  AI.Monto,\n"
               "  %4 AS Productos\n"
               "FROM CarrerasInvestigacion CI\n"
               "JOIN ActividadesInvestigacion AI ON AI.idActividadesInvestigacion = "
               "CI.idActividadesInvestigacion\n"
               "LEFT JOIN Docentes D ON D.idDocentes = AI.idDocentes\n"
               "WHERE\n"
               "  (CI.idCarreras = :idCarreras) ORDER BY AI.ActividadInvestigacion, "
               "AI.idActividadesInvestigacion")
               .arg(
                   apellidoNombre("D"), investigadores(true), financiadoresAI,
                   lista(QStringLiteral("TP.TipoPublicacion"), QStringLiteral("TP.TipoPublicacion"),
                         QStringLiteral(
                             "FROM PublicacionesProductosFichas PPF\n"
                             "    JOIN Publicaciones P ON P.IdPublicacionesProductosFichas = "
                             "PPF.IdPublicacionesProductosFichas\n"
                             "    JOIN SIS_MODELO.TiposPublicacion TP ON "
                             "TP.idTiposPublicacion = P.idTiposPublicacion\n"
                             "    WHERE PPF.idTiposFicha = 2 AND PPF.idFicha = "
                             "AI.idActividadesInvestigacion")))),
       .campos = qvGuardar(
           QStringLiteral("ActividadInvestigacion S150; Objetivos S1600; idDocentes I; "
                          "Director S76; Investigadores S4096; CantidadAlumnos I; FechaInicio D; "
                          "FechaFinalizacion D; %1 B; Monto C; Productos S4096; "
                          "AgenteFinanciador S255 calculado")
               .arg(financiadoresB)),
       .maestro = kCarreras,
       .campoMaestro = kIdCarreras},
      {.nombre = "nxqReporte2",
       .sql = qvGuardar(
           QStringLiteral(
               "SELECT D.Cuit AS CUIT, %1 AS ApellidoNombre,\n"
               "  %2 AS Cargos,\n"
               "  %3 AS Designaciones,\n"
               "  CAST((SELECT SUM(C2.DedicacionDocente)\n"
               "    %4) AS integer) AS Dedicacion,\n"
               "  %5 AS ActividadesCurriculares,\n"
               "  T1.Titulo AS TituloGrado, T1.AnioObtencion AS AnioObtencionGrado,\n"
               "  T2.Titulo AS TituloPosgrado, T2.AnioObtencion AS AnioObtencionPosgrado,\n"
               "  %6 AS ActividadesInvestigacion\n"
               "FROM Docentes D\n"
               "JOIN CargosCarrerasPresentadas CCP ON CCP.idDocentes = D.idDocentes\n"
               "JOIN DocentesCarreras DC ON DC.idCargosCarrerasPresentadas = "
               "CCP.idCargosCarrerasPresentadas\n"
               "JOIN Titulos T1 ON T1.idTitulos = (SELECT MAX(TG.idTitulos) FROM Titulos TG "
               "WHERE TG.idDocentes = D.idDocentes AND TG.idTiposTitulo = 1)\n"
               "JOIN Titulos T2 ON T2.idTitulos = (SELECT MAX(TP.idTitulos) FROM Titulos TP "
               "WHERE TP.idDocentes = D.idDocentes AND TP.idTiposTitulo IN (2, 3, 4))\n"
               "WHERE\n"
               "  (DC.idCarreras = :idCarreras) ORDER BY ApellidoNombre, D.idDocentes, "
               "CCP.idCargosCarrerasPresentadas")
               .arg(apellidoNombre("D"), cargos, designaciones, cargosEnCarrera.arg(QString()),
                    actividades, investigacion)),
       .campos = "CUIT S13; ApellidoNombre S76; Cargos S4096; Designaciones S4096; Dedicacion I; "
                 "ActividadesCurriculares S4096; TituloGrado S160; AnioObtencionGrado S4; "
                 "TituloPosgrado S160; AnioObtencionPosgrado S4; ActividadesInvestigacion S4096",
       .maestro = kCarreras,
       .campoMaestro = kIdCarreras},
      {.nombre = "nxqReporte3",
       .sql = qvGuardar(
           QStringLiteral(
               "SELECT L.Laboratorio,\n"
               "  CAST(CASE WHEN TSI.idTiposSituacionInmueble = 1000 THEN "
               "IUA.OtraSituacionInmueble ELSE TSI.TipoSituacionInmueble END AS varchar(20)) AS "
               "TipoSituacionInmueble,\n"
               "  L.AnioConstruccion, L.SuperficieLaboratorio, L.CapacidadMaximaAlumnos,\n"
               "  %1 AS Equipamiento\n"
               "FROM CarrerasLaboratorio CL\n"
               "JOIN Laboratorios L ON L.idLaboratorios = CL.idLaboratorios\n"
               "LEFT JOIN InmueblesUA IUA ON IUA.idInmueblesUA = L.idInmueblesUA\n"
               "LEFT JOIN SIS_MODELO.TiposSituacionInmueble TSI ON "
               "TSI.idTiposSituacionInmueble = IUA.idTiposSituacionInmueble\n"
               "WHERE\n"
               "  (CL.idCarreras = :idCarreras) ORDER BY L.Laboratorio, L.idLaboratorios")
               .arg(lista(QStringLiteral("COALESCE(CAST(EL.Cantidad AS varchar(10)), '') || ' ' "
                                         "|| COALESCE(EL.Equipamiento, '') || ' (' || "
                                         "COALESCE(TEE.TipoEstadoEquipamiento, '') || ')'"),
                          QStringLiteral("EL.idEquipamientoLaboratorios"),
                          QStringLiteral("FROM EquipamientoLaboratorios EL\n"
                                         "    LEFT JOIN SIS_MODELO.TiposEstadoEquipamiento TEE ON "
                                         "TEE.idTiposEstadoEquipamiento = "
                                         "EL.idTiposEstadoEquipamiento\n"
                                         "    WHERE EL.idLaboratorios = L.idLaboratorios")))),
       .campos = "Laboratorio S100; TipoSituacionInmueble S20; AnioConstruccion S4; "
                 "SuperficieLaboratorio I; CapacidadMaximaAlumnos I; Equipamiento S4096",
       .maestro = kCarreras,
       .campoMaestro = kIdCarreras},
      {.nombre = "nxqReporte4",
       .sql = "SELECT CA.CentroAtencion, CA.TipoDependencia, CV.Convenio, CA.idCentrosAtencion\n"
              "FROM CentrosAtencion CA\n"
              "LEFT JOIN Convenios CV ON CV.idConvenios = CA.idConvenios\n"
              "ORDER BY CA.CentroAtencion, CA.idCentrosAtencion",
       .campos = "CentroAtencion S150; TipoDependencia S40; Convenio S100; idCentrosAtencion I"},
      {.nombre = "nxqReporte4Det1",
       .sql = "SELECT SC.Servicio, SC.idServiciosCentro\n"
              "FROM ServiciosCentro SC\n"
              "WHERE\n"
              "  (SC.idCentrosAtencion = :idCentrosAtencion) ORDER BY SC.Servicio, "
              "SC.idServiciosCentro",
       .campos = "Servicio S100; idServiciosCentro I",
       .maestro = "ndsReporte4",
       .campoMaestro = "idCentrosAtencion"},
      {.nombre = "nxqReporte4Det2",
       .sql = "SELECT SA.CantidadAlumnos, SA.CantidadSemanas, SA.CargahorariaSemanal AS "
              "CargaHorariaSemanal,\n"
              "  SA.idServiciosCentro,\n"
              "  CAST(AC.ActividadCurricular || ' (' || PEV.AnioAprobacion || ')' AS "
              "varchar(207)) AS ActividadCurricular\n"
              "FROM ServiciosActividades SA\n"
              "LEFT JOIN ActividadesPlanesEstudio APE ON APE.idActividadesPlanesEstudio = "
              "SA.idActividadesPlanesEstudio\n"
              "LEFT JOIN ActividadesCurriculares AC ON AC.idActividadesCurriculares = "
              "APE.idActividadesCurriculares\n"
              "LEFT JOIN PlanesEstudioVigentes PEV ON PEV.idPlanesEstudioVigentes = "
              "APE.idPlanesEstudioVigentes\n"
              "WHERE\n"
              "  (SA.idServiciosCentro = :idServiciosCentro) ORDER BY ActividadCurricular, "
              "SA.idServiciosActividades",
       .campos = "CantidadAlumnos I; CantidadSemanas I; CargaHorariaSemanal I; "
                 "idServiciosCentro I; ActividadCurricular S207",
       .maestro = "ndsReporte4Det1",
       .campoMaestro = "idServiciosCentro"},
      {.nombre = "nxqReporte5",
       .sql = qvGuardar(
           QStringLiteral("SELECT CV.Convenio, CV.FechaFinalizacion, CV.FechaInicio,\n"
                          "  %1 AS Instituciones,\n"
                          "  %2 AS PrincipalesResultados\n"
                          "FROM Convenios CV\n"
                          "ORDER BY CV.Convenio, CV.idConvenios")
               .arg(instituciones(),
                    lista(QStringLiteral("CO.ResultadosPrincipales"),
                          QStringLiteral("CO.idConveniosObjetivos"),
                          QStringLiteral("FROM ConveniosObjetivos CO WHERE CO.idConvenios = "
                                         "CV.idConvenios")))),
       .campos = "Convenio S100; FechaFinalizacion D; FechaInicio D; Instituciones S255; "
                 "PrincipalesResultados S4096",
       .maestro = kCarreras,
       .campoMaestro = kIdCarreras},
      {.nombre = "nxqReporte6",
       .sql = qvGuardar(
           QStringLiteral("SELECT DISTINCT CAC.idCatedrasActCurriculares, PEV.AnioAprobacion AS "
                          "PlanEstudio,\n"
                          "  AC.ActividadCurricular,\n"
                          "  %1,\n"
                          "  CAST((UPPER(D.Apellido) || ' ' || D.Nombre) AS varchar(76)) AS "
                          "DocenteResponsable,\n"
                          "  %2 AS TitulosGrado,\n"
                          "  %3 AS TitulosPosgrado\n"
                          "%4"
                          "JOIN Docentes D ON D.idDocentes = CAC.idDocentes\n"
                          "WHERE\n"
                          "  (PEV.idCarreras = :idCarreras) ORDER BY PlanEstudio, "
                          "ActividadCurricular, cCatedra, CAC.idCatedrasActCurriculares")
               .arg(QString::fromUtf8(kCatedra), titulos("1"), titulos("2, 3, 4"),
                    QLatin1String(kCatedrasDelPlan))),
       .campos = "idCatedrasActCurriculares I; PlanEstudio S4; ActividadCurricular S200; "
                 "cCatedra S100; DocenteResponsable S76; TitulosGrado S4096; "
                 "TitulosPosgrado S4096",
       .maestro = kCarreras,
       .campoMaestro = kIdCarreras},
      {.nombre = "nxqReporte7",
       .sql = qvGuardar(
           QStringLiteral(
               "SELECT DISTINCT CCP.idDocentes, %1 AS Profesor,\n"
               "  PEV.AnioAprobacion AS PlanEstudio, AC.ActividadCurricular,\n"
               "  %2,\n"
               "  %3 AS TitulosGrado,\n"
               "  %4 AS TitulosPosgrado\n"
               "%5"
               "JOIN DocentesACurriculares DAC ON DAC.idCatedrasActCurriculares = "
               "CAC.idCatedrasActCurriculares\n"
               "JOIN CargosCarrerasPresentadas CCP ON CCP.idCargosCarrerasPresentadas = "
               "DAC.idCargosCarrerasPresentadas\n"
               "JOIN Docentes D ON D.idDocentes = CCP.idDocentes\n"
               "WHERE\n"
               "  (PEV.idCarreras = :idCarreras) AND (CCP.idTiposCargoDocente = (SELECT "
               "MIN(CM.idTiposCargoDocente) FROM CargosCarrerasPresentadas CM WHERE "
               "(CM.idDocentes = CCP.idDocentes) AND (CM.idTiposCargoDocente < 4))) AND "
               "COALESCE((SELECT MAX(TDD1.idTiposDedicacionesDocentes) FROM "
               "SIS_MODELO.TiposDedicacionesDocentes TDD1 WHERE (CCP.idDocentes=D.idDocentes)), "
               "0) <> 0 ORDER BY PlanEstudio, ActividadCurricular, cCatedra, Profesor, "
               "CCP.idDocentes")
               .arg(apellidoNombre("D"), QString::fromUtf8(kCatedra), titulos("1"),
                    titulos("2, 3, 4"), QLatin1String(kCatedrasDelPlan))),
       .campos = "idDocentes I; Profesor S76; PlanEstudio S4; ActividadCurricular S200; "
                 "cCatedra S100; TitulosGrado S4096; TitulosPosgrado S4096",
       .maestro = kCarreras,
       .campoMaestro = kIdCarreras},
      {.nombre = "nxqReporte8",
       .sql = qvGuardar(
           QStringLiteral(
               "SELECT PEV.AnioAprobacion AS PlanEstudio, AC.ActividadCurricular,\n"
               "  %1,\n"
               "  CAST((SELECT COUNT(DISTINCT CG.idDocentes) FROM DocentesACurriculares DG\n"
               "    JOIN CargosCarrerasPresentadas CG ON CG.idCargosCarrerasPresentadas = "
               "DG.idCargosCarrerasPresentadas\n"
               "    WHERE DG.idCatedrasActCurriculares = CAC.idCatedrasActCurriculares AND "
               "CG.idTiposCargoDocente > 3) AS integer) AS TotalAuxGraduados,\n"
               "  (zConvertirNull(CAC.AuxNoGraduadosD9) + zConvertirNull(CAC.AuxNoGraduadosD10) "
               "+ zConvertirNull(CAC.AuxNoGraduadosD20) + zConvertirNull(CAC.AuxNoGraduadosD30) "
               "+ zConvertirNull(CAC.AuxNoGraduadosD40)) AS TotalAuxNoGraduados\n"
               "%2"
               "WHERE\n"
               "  (PEV.idCarreras = :idCarreras) ORDER BY PlanEstudio, AC.ActividadCurricular, "
               "cCatedra, CAC.idCatedrasActCurriculares")
               .arg(QString::fromUtf8(kCatedra), QLatin1String(kCatedrasDelPlan))),
       .campos = "PlanEstudio S4; ActividadCurricular S200; cCatedra S100; TotalAuxGraduados I; "
                 "TotalAuxNoGraduados I",
       .maestro = kCarreras,
       .campoMaestro = kIdCarreras},
      {.nombre = "nxqReporte9",
       .sql = qvGuardar(
           QStringLiteral("SELECT AI.ActividadInvestigacion, %1 AS Director, AI.idDocentes,\n"
                          "  %2 AS Investigadores\n"
                          "FROM CarrerasInvestigacion CI\n"
                          "JOIN ActividadesInvestigacion AI ON AI.idActividadesInvestigacion = "
                          "CI.idActividadesInvestigacion\n"
                          "JOIN Docentes D ON D.idDocentes = AI.idDocentes\n"
                          "WHERE\n"
                          "  (CI.idCarreras = :idCarreras) ORDER BY AI.ActividadInvestigacion, "
                          "AI.idActividadesInvestigacion")
               .arg(apellidoNombre("D"), investigadores(false))),
       .campos = "ActividadInvestigacion S150; Director S76; idDocentes I; Investigadores S4096",
       .maestro = kCarreras,
       .campoMaestro = kIdCarreras},
      {.nombre = "nxqDetalleReporte9Actividades",
       .sql = qvGuardar(
           QStringLiteral("SELECT DISTINCT PEV.AnioAprobacion AS PlanEstudio, "
                          "AC.ActividadCurricular,\n"
                          "  %1\n"
                          "%2"
                          "JOIN DocentesACurriculares DAC ON DAC.idCatedrasActCurriculares = "
                          "CAC.idCatedrasActCurriculares\n"
                          "JOIN CargosCarrerasPresentadas CCP ON CCP.idCargosCarrerasPresentadas "
                          "= DAC.idCargosCarrerasPresentadas\n"
                          "WHERE\n"
                          "  (CCP.idDocentes = :idDocentes) ORDER BY PlanEstudio, "
                          "ActividadCurricular, cCatedra")
               .arg(QString::fromUtf8(kCatedra), QLatin1String(kCatedrasDelPlan))),
       .campos = "PlanEstudio S4; ActividadCurricular S200; cCatedra S100",
       .maestro = "ndsReporte9",
       .campoMaestro = "idDocentes"},
      porObjetivo("nxqReporte10", 1),
      porObjetivo("nxqReporte11", 14),
      {.nombre = "nxqReporte12",
       .sql = "SELECT G.ActividadInvestigacion, G.Cantidad\n"
              "FROM (SELECT AI.ActividadInvestigacion, AL.idCarreras,\n"
              "    CAST(SUM(AL.CantidadAlumnos) AS integer) AS Cantidad\n"
              "  FROM AlumnosInvestigadores AL\n"
              "  JOIN ActividadesInvestigacion AI ON AI.idActividadesInvestigacion = "
              "AL.idActividadesInvestigacion\n"
              "  GROUP BY AI.ActividadInvestigacion, AL.idCarreras) G\n"
              "WHERE\n"
              "  (G.idCarreras = :idCarreras) ORDER BY G.ActividadInvestigacion, G.Cantidad DESC",
       .campos = "ActividadInvestigacion S150; Cantidad I",
       .maestro = kCarreras,
       .campoMaestro = kIdCarreras},
      {.nombre = "nxqReporte13",
       .sql = qvGuardar(
           QStringLiteral(
               "SELECT IUA.Inmueble, %1 AS Direccion, D.Localidad,\n"
               "  CAST(CASE WHEN IUA.idTiposSituacionInmueble = 1000 THEN "
               "IUA.OtraSituacionInmueble ELSE TSI.TipoSituacionInmueble END AS varchar(20)) AS "
               "Situacion\n"
               "FROM InmueblesUA IUA\n"
               "LEFT JOIN Domicilios D ON D.idDomicilios = IUA.idDomicilios\n"
               "LEFT JOIN SIS_MODELO.TiposSituacionInmueble TSI ON "
               "TSI.idTiposSituacionInmueble = IUA.idTiposSituacionInmueble\n"
               "WHERE\n"
               "  (IUA.idUnidadesAcademicas = :idUnidadesAcademicas) AND "
               "(IUA.DistanciaSedeCarrera IS NULL) ORDER BY IUA.Inmueble, IUA.idInmueblesUA")
               .arg(qvCalleNumero("D"))),
       .campos = "Inmueble S100; Direccion S61; Localidad S40; Situacion S20",
       .maestro = kUnidad,
       .campoMaestro = kIdUnidad},
      {.nombre = "nxqReporte14",
       .sql = "SELECT CAST(CASE WHEN EF.idTiposEspacioFisico = 1000 THEN "
              "EF.OtroTipoEspacioFisico ELSE TEF.TipoEspacioFisico END AS varchar(50)) AS Tipo,\n"
              "  EF.Cantidad, EF.Capacidad, IUA.Inmueble\n"
              "FROM EspaciosFisicos EF\n"
              "LEFT JOIN SIS_MODELO.TiposEspacioFisico TEF ON TEF.idTiposEspacioFisico = "
              "EF.idTiposEspacioFisico\n"
              "LEFT JOIN InmueblesUA IUA ON IUA.idInmueblesUA = EF.idInmueblesUA\n"
              "WHERE\n"
              "  (EF.idUnidadesAcademicas = :idUnidadesAcademicas) ORDER BY Tipo ASC, "
              "Capacidad DESC",
       .campos = "Tipo S50; Cantidad I; Capacidad I; Inmueble S100",
       .maestro = kUnidad,
       .campoMaestro = kIdUnidad},
      porObjetivo("nxqReporte15", 4,
                  QStringLiteral("\n  %1 AS Localidad,")
                      .arg(lista(QStringLiteral("DL.Localidad"),
                                 QStringLiteral("CL.idConveniosInstituciones"),
                                 QStringLiteral("FROM ConveniosInstituciones CL\n"
                                                "    JOIN Domicilios DL ON DL.idDomicilios = "
                                                "CL.idDomicilios\n"
                                                "    WHERE CL.idConvenios = CV.idConvenios"),
                                 255)),
                  "Localidad S255; "),
      {.nombre = "nxqReporte16",
       .sql =
           qvGuardar(QStringLiteral("SELECT\n%1,\n%2,\n%3,\n%4\n"
                                    "FROM Carreras C\n"
                                    "WHERE\n"
                                    "  (C.idCarreras = :idCarreras)")
                         .arg(promedio(1, 16), promedio(5, 17), promedio(4, 18), promedio(3, 19))),
       .campos = "Cantidad16 F; Cantidad17 F; Cantidad18 F; Cantidad19 F",
       .maestro = kCarreras,
       .campoMaestro = kIdCarreras},
  };
}

// The financing agents in the order the report lists them, with their texts.
const std::pair<const char*, const char*> kAgentes[] = {
    {"AFinanciadorInstitucion", "Institución Universitaria, "},
    {"AFinanciadorCONICET", "CONICET, "},
    {"AFinanciadorIncentivos", "Programa de Incentivos, "},
    {"AFinanciadorFONTAR", "FONTAR, "},
    {"AFinanciadorFONCyT", "FONCyT, "},
    {"AFinanciadorCyTProvincial", "CyT Provincial, "},
    {"AFinanciadorOrgInternacional", "Cooperación internacional, "},
    {"AFinanciadorEmpresa", "Empresas, "},
    {"AFinanciadorFundacion", "Fundaciones, "},
    {"AFinanciadorOtro", "Otros, "}};

// The function-local static is built on the first call and only once, with initialisation that C++
// makes thread-safe. Every TdmIndicadores then receives the same vector by reference.
const std::vector<TqvDataSetDef>& definiciones() {
  static const std::vector<TqvDataSetDef> defs = dataSets();
  return defs;
}

}  // namespace

// Registers the module as dmIndicadores with the shared definitions. The handler is bound in the
// body, after the base class has received them.
TdmIndicadores::TdmIndicadores(QObject* owner)
    : TqvModuloDatos(owner, QStringLiteral("dmIndicadores"), definiciones()) {
  // The lambda captures this, so each module fills the AgenteFinanciador of its own nxqReporte1
  // whenever that data set asks for calculated fields.
  DataSet(QStringLiteral("nxqReporte1")).OnCalcFields = [this](TDataSet* d) {
    nxqReporte1CalcFields(d);
  };
}

// Hands the new module to `owner` and returns it typed as QObject*.
QObject* CrearModuloIndicadores(QObject* owner) {
  return new TdmIndicadores(owner);
}

// Builds the text of the calculated AgenteFinanciador field, declared as S255 in nxqReporte1's
// field list, from the row's current flag values.
void TdmIndicadores::nxqReporte1CalcFields(TDataSet* d) {
  QString agentes;
  // Walks kAgentes in its listed order, so the text follows that order whatever order the flags
  // have in the query. Each set flag adds its label, which already ends in ", ".
  for (const auto& [campo, texto] : kAgentes)
    if (d->FieldByName(QLatin1String(campo))->AsBoolean()) agentes += QString::fromUtf8(texto);
  // Drops the trailing ", ": with CONICET and Otros set, the loop gives "CONICET, Otros, " and
  // this leaves "CONICET, Otros". With no flag set, the text stays empty and chop leaves it empty.
  agentes.chop(2);
  d->FieldByName(QStringLiteral("AgenteFinanciador"))->SetAsString(agentes);
}
