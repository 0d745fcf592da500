/*
 * Builds the definitions of the data sets behind the programme's attention centres, their
 * installations and services, the curricular activities each service takes in, the laboratories,
 * the agreements' objectives and the code lists they choose from. The definitions are built once
 * and then created in a module with initial values. Each detail set is filtered by a parameter
 * named after its master's key field: centres and laboratories by the academic unit, installations
 * and services by the centre, service activities by the service, objectives by the agreement, and
 * the centre roster by the career. The agreements by objective and the financing sets come from
 * shared builders and are appended last.
 */
#include "datamodel/FdmConvocatoriaCentros.h"

#include <vector>

#include "datamodel/FdmActividadesInvestigacionTransferencia.h"
#include "datamodel/FdmFinanciamiento.h"
#include "datamodel/qvFamilias.h"
#include "datamodel/qvPiezas.h"
#include "session/qmtMemTable.h"

using qv::qvCampos;
using qv::qvGuardar;

namespace {

// Masters named with the dmEstructuraGobierno prefix: centres and laboratories follow the academic
// unit, and the roster follows the career. kIdUnidad is the master field that matches each query's
// :idUnidadesAcademicas parameter.
const char* const kUnidad = "dmEstructuraGobierno.ndsUnidadesAcademicas";
const char* const kIdUnidad = "idUnidadesAcademicas";
const char* const kCarreras = "dmEstructuraGobierno.ndsCarreras";

const char* const kCamposCentros =
    "CentroAtencion S150; idCentrosAtencion, idConvenios, idDomicilios, idInmuebles, "
    "idTiposUnidad I; InmueblePropio B; NumeroCamas, NumeroConsultasClinicaMedica, "
    "NumeroConsultasClinicaQuirurg, NumeroConsultasPediatria, NumeroConsultasTocoginecologia, "
    "NumeroConsultorios, NumeroPartosAnuales I; OtroTipoCentroAtencion S50; TipoDependencia S40; "
    "Inmueble, Convenio S100; TipoUnidad S30; idUnidadesAcademicas I; Calle S55; "
    "CodigoPostal S8; CorreoElectronico S40; Departamento S5; Fax S40; idProvincias I; Localidad "
    "S40; "
    "Numero S5; Pais S40; Piso S5; Telefono S40; OtraInformacion S1600; Provincia S35";

// Field declaration of the laboratories. Through columnasLaboratorio it also gives the names and
// order of their SELECT columns, so the query and the declaration come from one list. The lengths
// of TipoEspacioFisico (50), TipoSituacion (20) and Situacion (20) here are the ones passed to
// qvOtro for those columns.
const char* const kCamposLaboratorios =
    "TipoPractica S255; PertenenciaInmueble B; idInmueblesUA, idUnidadesAcademicas, "
    "CantidadPersonalTecnico I; ResponsableCargo S30; ResponsableFormacion S1000; "
    "CantidadPersonalMantenimiento, CapacidadMaximaAlumnos I; OtraInformacion S1000; "
    "DisponibilidadHoraria S50; SuperficieLaboratorio, idLaboratorios I; Laboratorio S100; "
    "AnioConstruccion S4; idTiposEspacioFisico I; ResponsableNombre S40; "
    "CaracteristicasSeguridad S1000; ResponsableApellido S35; OtraSituacion S20; "
    "idTiposSituacion I; OtroTipoEspacioFisico S20; MecanismosEliminacion S1000; "
    "OtraUbicacion S120; TipoEspacioFisico S50; TipoSituacion S20; Inmueble S100; FechaInicio, "
    "FechaFinalizacion D; Situacion S20; ProgramaMantenimientoDesc S255; ProgramaMantenimiento B";

// The columns of a declaration that its table holds under the alias, the rest as given.
QString columnasLaboratorio() {
  // Walks the declaration as qvCampos returns it and keeps the first word of each "; "-separated
  // group as a column name. Four names are built from joined tables and the rest are read straight
  // from Laboratorios. Example: "Laboratorio S100" gives "L.Laboratorio", and "Inmueble S100"
  // gives "IUA.Inmueble".
  QStringList columnas;
  for (const QString& grupo :
       qvCampos(QLatin1String(kCamposLaboratorios)).split(QStringLiteral("; "))) {
    const QString n = grupo.section(QLatin1Char(' '), 0, 0);
    // Each choice column is built by qvOtro from the chosen code, the free text of another choice,
    // the catalogue text and the declared length, then aliased back to the declared name.
    // Situacion reads the building's columns (IUA, TSI) rather than the laboratory's.
    if (n == QLatin1String("TipoEspacioFisico"))
      columnas << qv::qvOtro("L.idTiposEspacioFisico", "L.OtroTipoEspacioFisico",
                             "TEF.TipoEspacioFisico", 50) +
                      QStringLiteral(" AS TipoEspacioFisico");
    else if (n == QLatin1String("TipoSituacion"))
      columnas << qv::qvOtro("L.idTiposSituacion", "L.OtraSituacion", "TS.TipoSituacion", 20) +
                      QStringLiteral(" AS TipoSituacion");
    else if (n == QLatin1String("Situacion"))
      columnas << qv::qvOtro("TSI.idTiposSituacionInmueble", "IUA.OtraSituacionInmueble",
                             "TSI.TipoSituacionInmueble", 20) +
                      QStringLiteral(" AS Situacion");
    else if (n == QLatin1String("Inmueble"))
      columnas << QStringLiteral("IUA.Inmueble");
    else
      columnas << QStringLiteral("L.") + n;
  }
  // Joined with a comma, a newline and an indent to fit the "SELECT %1" of nxqLaboratorios.
  return columnas.join(QStringLiteral(",\n  "));
}

// The whole list of installation kinds, to choose from.
TqvDataSetDef seleccionarTiposInstalacion() {
  // Keeps qvCodigos's definition of the installation-kind catalogue and only renames it; the
  // installations' own query joins the catalogue by itself.
  TqvDataSetDef def = qv::qvCodigos("TiposInstalacion", "TipoInstalacion", 50);
  def.nombre = "nxqSeleccionarTiposInstalacion";
  return def;
}

// Puts every definition in one vector: first the fixed ones in this order, then six agreement
// lists by objective, then the financing sets.
std::vector<TqvDataSetDef> dataSets() {
  // nxqInstalacionesCentro joins the catalogue with an inner JOIN, so an installation whose code
  // is missing from TiposInstalacion is not listed. nxqServiciosActividades uses left joins, so a
  // service activity keeps its row, with empty names, when its plan link is gone.
  // nxqServiciosCentro shows each service's activities as one text, e.g. "A (2015), B (2018)",
  // sorted by name and then by approval year and cast to varchar(4096) to match its S4096 field.
  // nxqNominaCentrosAtencion lists the centres with any service tied to an activity of a plan of
  // the master career, and it names no table or identity.
  std::vector<TqvDataSetDef> defs{
      {.nombre = "nxqCentrosAtencion",
       .sql =
           "SELECT CA.CentroAtencion, CA.idCentrosAtencion, CA.idConvenios, CA.idDomicilios,\n"
           "  CA.idInmuebles, CA.idTiposUnidad, CA.InmueblePropio, CA.NumeroCamas,\n"
           "  CA.NumeroConsultasClinicaMedica, CA.NumeroConsultasClinicaQuirurg,\n"
           "  CA.NumeroConsultasPediatria, CA.NumeroConsultasTocoginecologia,\n"
           "  CA.NumeroConsultorios, CA.NumeroPartosAnuales, CA.OtroTipoCentroAtencion,\n"
           "  CA.TipoDependencia, IUA.Inmueble, CV.Convenio, TU.TipoUnidad,\n"
           "  CA.idUnidadesAcademicas, DOM.Calle, DOM.CodigoPostal, DOM.CorreoElectronico,\n"
           "  DOM.Departamento, DOM.Fax, DOM.idProvincias, DOM.Localidad, DOM.Numero, DOM.Pais,\n"
           "  DOM.Piso, DOM.Telefono, CA.OtraInformacion, P.Provincia\n"
           "FROM CentrosAtencion CA\n"
           "LEFT JOIN InmueblesUA IUA ON CA.idInmuebles = IUA.idInmueblesUA\n"
           "LEFT JOIN Convenios CV ON CV.idConvenios = CA.idConvenios\n"
           "LEFT JOIN SIS_MODELO.TiposUnidad TU ON TU.idTiposUnidad = CA.idTiposUnidad\n"
           "LEFT JOIN Domicilios DOM ON DOM.idDomicilios = CA.idDomicilios\n"
           "LEFT JOIN SIS_MIRTEL.Provincias P ON P.idProvincias = DOM.idProvincias\n"
           "WHERE\n"
           "  (CA.idUnidadesAcademicas = :idUnidadesAcademicas) ORDER BY CA.CentroAtencion",
       .campos = qvGuardar(qvCampos(QLatin1String(kCamposCentros))),
       .tabla = "CentrosAtencion",
       .identity = "idCentrosAtencion",
       .maestro = kUnidad,
       .campoMaestro = kIdUnidad,
       .domicilio = true},
      {.nombre = "nxqInstalacionesCentro",
       .sql = qvGuardar(
           QStringLiteral("SELECT IC.idCentrosAtencion, IC.idInstalacionesCentro, "
                          "IC.idTiposInstalacion,\n"
                          "  %1 AS TipoInstalacion, IC.OtroTipoInstalacion\n"
                          "FROM InstalacionesCentro IC\n"
                          "JOIN SIS_MODELO.TiposInstalacion TI ON TI.idTiposInstalacion = "
                          "IC.idTiposInstalacion\n"
                          "WHERE\n"
                          "  (IC.idCentrosAtencion = :idCentrosAtencion)")
               .arg(qv::qvOtro("IC.idTiposInstalacion", "IC.OtroTipoInstalacion",
                               "TI.TipoInstalacion", 50))),
       .campos = "idCentrosAtencion I; idInstalacionesCentro I; idTiposInstalacion I; "
                 "TipoInstalacion S50; OtroTipoInstalacion S50",
       .tabla = "InstalacionesCentro",
       .identity = "idInstalacionesCentro",
       .maestro = "ndsCentrosAtencion",
       .campoMaestro = "idCentrosAtencion"},
      {.nombre = "nxqServiciosCentro",
       .sql = "SELECT CAST((SELECT string_agg(AC.ActividadCurricular||' ('||"
              "CAST(PEV.AnioAprobacion AS VARCHAR(4))||')', ', '\n"
              "      ORDER BY AC.ActividadCurricular, PEV.AnioAprobacion)\n"
              "    FROM ServiciosActividades SA\n"
              "    JOIN ActividadesPlanesEstudio APE ON APE.idActividadesPlanesEstudio = "
              "SA.idActividadesPlanesEstudio\n"
              "    JOIN ActividadesCurriculares AC ON AC.idActividadesCurriculares = "
              "APE.idActividadesCurriculares\n"
              "    JOIN PlanesEstudioVigentes PEV ON PEV.idPlanesEstudioVigentes = "
              "APE.idPlanesEstudioVigentes\n"
              "    WHERE SA.idServiciosCentro = SC.idServiciosCentro) AS varchar(4096))"
              " AS ActividadesCurriculares,\n"
              "  SC.idCentrosAtencion, SC.idServiciosCentro, SC.Servicio\n"
              "FROM ServiciosCentro SC\n"
              "WHERE\n"
              "  (SC.idCentrosAtencion = :idCentrosAtencion)",
       .campos = "ActividadesCurriculares S4096; idCentrosAtencion I; idServiciosCentro I; "
                 "Servicio S100",
       .tabla = "ServiciosCentro",
       .identity = "idServiciosCentro",
       .maestro = "ndsCentrosAtencion",
       .campoMaestro = "idCentrosAtencion"},
      {.nombre = "nxqServiciosActividades",
       .sql = "SELECT SA.CantidadAlumnos, SA.CantidadSemanas, SA.CargahorariaSemanal,\n"
              "  SA.idActividadesPlanesEstudio, SA.idServiciosActividades, SA.idServiciosCentro,\n"
              "  AC.ActividadCurricular, APE.idActividadesCurriculares, "
              "APE.idPlanesEstudioVigentes,\n"
              "  PEV.AnioAprobacion\n"
              "FROM ServiciosActividades SA\n"
              "LEFT JOIN ActividadesPlanesEstudio APE ON APE.idActividadesPlanesEstudio = "
              "SA.idActividadesPlanesEstudio\n"
              "LEFT JOIN ActividadesCurriculares AC ON AC.idActividadesCurriculares = "
              "APE.idActividadesCurriculares\n"
              "LEFT JOIN PlanesEstudioVigentes PEV ON PEV.idPlanesEstudioVigentes = "
              "APE.idPlanesEstudioVigentes\n"
              "WHERE\n"
              "  (SA.idServiciosCentro = :idServiciosCentro)",
       .campos = "CantidadAlumnos I; CantidadSemanas I; CargahorariaSemanal I; "
                 "idActividadesPlanesEstudio I; idServiciosActividades I; idServiciosCentro I; "
                 "ActividadCurricular S200; idActividadesCurriculares I; "
                 "idPlanesEstudioVigentes I; AnioAprobacion S4",
       .tabla = "ServiciosActividades",
       .identity = "idServiciosActividades",
       .maestro = "ndsServiciosCentro",
       .campoMaestro = "idServiciosCentro"},
      {.nombre = "nxqNominaCentrosAtencion",
       .sql = "SELECT CA.CentroAtencion, CA.TipoDependencia, CV.Convenio\n"
              "FROM CentrosAtencion CA\n"
              "LEFT JOIN Convenios CV ON CV.idConvenios = CA.idConvenios\n"
              "WHERE\n"
              "  (CA.idCentrosAtencion IN (SELECT SC.idCentrosAtencion FROM ServiciosCentro SC"
              " JOIN ServiciosActividades SA ON SA.idServiciosCentro = SC.idServiciosCentro"
              " JOIN ActividadesPlanesEstudio APE ON APE.idActividadesPlanesEstudio ="
              " SA.idActividadesPlanesEstudio JOIN PlanesEstudioVigentes PEV ON"
              " PEV.idPlanesEstudioVigentes = APE.idPlanesEstudioVigentes WHERE PEV.idCarreras ="
              " :idCarreras)) ORDER BY CA.CentroAtencion",
       .campos = "CentroAtencion S150; TipoDependencia S40; Convenio S100",
       .maestro = kCarreras,
       .campoMaestro = "idCarreras"},
      seleccionarTiposInstalacion(),
      {.nombre = "nxqLaboratorios",
       .sql = qvGuardar(
           QStringLiteral("SELECT %1\n"
                          "FROM Laboratorios L\n"
                          "LEFT JOIN SIS_MODELO.TiposEspacioFisico TEF ON "
                          "TEF.idTiposEspacioFisico = L.idTiposEspacioFisico\n"
                          "LEFT JOIN SIS_MODELO.TiposSituacion TS ON TS.idTiposSituacion = "
                          "L.idTiposSituacion\n"
                          "LEFT JOIN InmueblesUA IUA ON IUA.idInmueblesUA = L.idInmueblesUA\n"
                          "LEFT JOIN SIS_MODELO.TiposSituacionInmueble TSI ON "
                          "TSI.idTiposSituacionInmueble = IUA.idTiposSituacionInmueble\n"
                          "WHERE\n"
                          "  (L.idUnidadesAcademicas = :idUnidadesAcademicas) ORDER BY "
                          "L.Laboratorio")
               .arg(columnasLaboratorio())),
       .campos = qvGuardar(qvCampos(QLatin1String(kCamposLaboratorios))),
       .tabla = "Laboratorios",
       .identity = "idLaboratorios",
       .maestro = kUnidad,
       .campoMaestro = kIdUnidad},
      {.nombre = "nxqConveniosObjetivos",
       .sql = "SELECT CO.idConveniosObjetivos, CO.ResultadosUltimoAnio, "
              "CO.idTiposObjetivosConvenio,\n"
              "  CO.OtroObjetivo, CO.ResultadosPrincipales, CO.idConvenios, "
              "TOC.TipoObjetivoConvenio,\n"
              "  CAST((SELECT string_agg(C.Carrera, ', ' ORDER BY C.Carrera)\n"
              "    FROM ConveniosCarreras CC JOIN Carreras C ON C.idCarreras = CC.idCarreras\n"
              "    WHERE CC.idConveniosObjetivos = CO.idConveniosObjetivos) AS varchar(255))"
              " AS Carreras,\n"
              "  CAST((CASE WHEN CO.idTiposObjetivosConvenio = 1000 THEN CO.OtroObjetivo ELSE "
              "TOC.TipoObjetivoConvenio END) AS varchar(120)) AS TipoObjetivoCalc\n"
              "FROM ConveniosObjetivos CO\n"
              "LEFT JOIN SIS_MODELO.TiposObjetivosConvenio TOC ON TOC.idTiposObjetivosConvenio = "
              "CO.idTiposObjetivosConvenio\n"
              "WHERE\n"
              "  (CO.idConvenios = :idConvenios)",
       .campos = "idConveniosObjetivos I; ResultadosUltimoAnio S2000; idTiposObjetivosConvenio I; "
                 "OtroObjetivo S100; ResultadosPrincipales S2000; idConvenios I; "
                 "TipoObjetivoConvenio S120; Carreras S255; TipoObjetivoCalc S120",
       .tabla = "ConveniosObjetivos",
       .identity = "idConveniosObjetivos",
       .maestro = "ndsConvenios",
       .campoMaestro = "idConvenios"},
      {.nombre = "nxqTiposObjetivosConvenio",
       .sql = "SELECT T.idTiposObjetivosConvenio, T.TipoObjetivoConvenio\n"
              "FROM SIS_MODELO.TiposObjetivosConvenio T\n"
              "WHERE T.idTiposObjetivosConvenio IN (1,3,4,5,10,11,12,13,14,1000)\n"
              "ORDER BY T.idTiposObjetivosConvenio",
       .campos = "idTiposObjetivosConvenio I; TipoObjetivoConvenio S120"},
      qv::qvCodigos("TiposEspacioFisico", "TipoEspacioFisico", 50),
      qv::qvCodigos("TiposSituacion", "TipoSituacion", 20),
      qv::qvCodigos("TiposUnidad", "TipoUnidad", 30),
  };
  // The programme's agreements by objective: the first order names the agreement before its
  // partners and objectives, the second the objectives first.
  const char* const primero =
      "idConvenios idTiposObjetivosConvenio idCarreras Convenio Contraparte ObjetivosGenerales";
  // In nxqConveniosObjetivos, TipoObjetivoCalc takes OtroObjetivo when the code is 1000 and the
  // catalogue text otherwise. The two orders differ only in where ObjetivosGenerales, idCarreras,
  // Contraparte and Convenio fall; tercero serves codes 12 and 1000, and primero serves the other
  // four.
  const char* const tercero =
      "idConvenios idTiposObjetivosConvenio ObjetivosGenerales idCarreras Contraparte Convenio";
  // One agreement list to build: its data-set name, its objective code and its column order.
  struct PorObjetivo {
    const char* nombre;
    int codigo;
    const char* orden;
  };
  // Appends the six lists in this order, each from qvConveniosPorObjetivo with the same 255 passed
  // through. Codes 10 to 14 and 1000 are all among the codes that nxqTiposObjetivosConvenio
  // offers.
  for (const PorObjetivo& o :
       {PorObjetivo{"nxqConveniosPFO", 10, primero}, PorObjetivo{"nxqConveniosNoPFO", 11, primero},
        PorObjetivo{"nxqConveniosVinculacionInvestigacion", 12, tercero},
        PorObjetivo{"nxqConveniosVinculacionTransferencia", 13, primero},
        PorObjetivo{"nxqConveniosVinculacionBienestar", 14, primero},
        PorObjetivo{"nxqConveniosVinculacionOtros", 1000, tercero}})
    defs.push_back(qvConveniosPorObjetivo(o.nombre, o.codigo, 255, o.orden));
  // The financing data sets go after every centre and agreement set.
  for (const TqvDataSetDef& d : qvDataSetsFinanciamiento(true)) defs.push_back(d);
  return defs;
}

// Built on the first call from dataSets and kept for the life of the program, so every module
// created later gets the same definitions without the SQL being rebuilt.
const std::vector<TqvDataSetDef>& definiciones() {
  static const std::vector<TqvDataSetDef> defs = dataSets();
  return defs;
}

}  // namespace

// Creates the data sets before setting the initial values, since each initial value names one of
// those sets. The financing calculations are bound last.
void qvDeclararCentrosConvocatoria(TqvModuloDatos& modulo) {
  qvCrearDataSets(modulo, definiciones());
  // Initial values by data set and field. A new centre starts with idProvincias 24,
  // TipoDependencia "Hospital" and idTiposUnidad 1. Laboratories start with space kind 5 and
  // situation 1, and for agreement objectives only the objective's code is preset.
  const qv::TqvInicial iniciales[] = {
      {"nxqCentrosAtencion", "idProvincias", 24},
      {"nxqCentrosAtencion", "TipoDependencia", QStringLiteral("Hospital")},
      {"nxqCentrosAtencion", "idTiposUnidad", 1},
      {"nxqInstalacionesCentro", "idTiposInstalacion", 1},
      {"nxqLaboratorios", "idTiposEspacioFisico", 5},
      {"nxqLaboratorios", "idTiposSituacion", 1},
      {"nxqConveniosObjetivos", "idTiposObjetivosConvenio", 1},
  };
  qv::qvFijarIniciales(modulo, iniciales);
  qvEnlazarCalculosFinanciamiento(modulo);
}
