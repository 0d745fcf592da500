/*
 * Defines this module's data sets as SQL text paired with field lists and wires event handlers
 * that keep rows in other modules in step with programmes and the unit's institutional
 * information. Posting a type 4 programme, or the information row, takes a record lock on
 * AlumnosCarrerasUA and builds a VistasAlumnos over the student module's two views. Under that
 * lock, ActualizarAlumnosCarreras adds the programme's row and the common cycle's row, and
 * ActualizarCICCompartidos recounts CICCompartidos and adds or drops the cycle's row. The
 * CrearRegistros methods append one starting row to data sets in other modules and then close
 * them. estadoCarreras_ carries a programme's state from its before-post handler to its after-post
 * handler.
 */
#include "datamodel/FdmEstructuraGobierno.h"

#include <QDateTime>

#include "core/FFuncionesCliente.h"
#include "platform/nx/nxErrores.h"
#include "platform/nx/nxQuery.h"
#include "session/FdmCliente.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"

namespace {

// The teacher responsible for a row, surname in capitals first.
#define RESPONSABLE(n) "CAST(UPPER(D.Apellido) || ' ' || D.Nombre AS varchar(" #n "))"

// The programme columns shared by several selects. CARRERA_CAMPOS lists the same names in the same
// order, and the EC, MD and TTR aliases come from CARRERA_UNIONES, so the three macros must change
// together.
#define CARRERA_CAMPOS_SELECT                                                                 \
  "SELECT C.Carrera, C.idCarreras, C.AnioInicio, C.idTiposCarrera, C.idUnidadesAcademicas,\n" \
  "  C.CicloInicialComun, C.Presentada, C.Completada, C.idEstadosCarrera,\n"                  \
  "  C.idModalidadesDictado, C.idTitulosTroncales, C.Orientacion, EC.EstadoCarrera,\n"        \
  "  MD.ModalidadDictado, TTR.TituloTroncal"

// Left joins keep a programme whose state, modality or title id has no match, with nulls in the
// looked-up names, rather than dropping it from every list built on these joins.
#define CARRERA_UNIONES                                                                  \
  "FROM Carreras C\n"                                                                    \
  "LEFT JOIN SIS_MIRTEL.EstadosCarrera EC ON EC.idEstadosCarrera = C.idEstadosCarrera\n" \
  "LEFT JOIN SIS_MIRTEL.ModalidadesDictado MD ON MD.idModalidadesDictado = "             \
  "C.idModalidadesDictado\n"                                                             \
  "LEFT JOIN SIS_MIRTEL.TitulosTroncales TTR ON TTR.idTitulosTroncales = C.idTitulosTroncales\n"

// Each entry is a name followed by a type letter. The string sizes follow the casts they describe,
// as RESPONSABLE(297) does with ResponsableCarrera S297 further down.
#define CARRERA_CAMPOS                                                                    \
  "Carrera S170; idCarreras I; AnioInicio S4; idTiposCarrera I; idUnidadesAcademicas I; " \
  "CicloInicialComun B; Presentada B; Completada B; idEstadosCarrera I; "                 \
  "idModalidadesDictado I; idTitulosTroncales I; Orientacion S80; EstadoCarrera S10; "    \
  "ModalidadDictado S30; TituloTroncal S80"

// t is a table alias pasted into the literal, so DOCENTE_UNIONES("CDG") joins on D.idDocentes =
// CDG.idDocentes. The left joins keep rows that have no teacher, and they supply the D and TT
// aliases that RESPONSABLE and TipoTitulo read.
#define DOCENTE_UNIONES(t)                    \
  "LEFT JOIN Docentes D ON D.idDocentes = " t \
  ".idDocentes\n"                             \
  "LEFT JOIN SIS_MIRTEL.TiposTitulo TT ON TT.idTiposTitulo = D.idTiposTitulo\n"

// The filter is pasted inside parentheses. "Carreras.idTiposCarrera = 5" becomes WHERE
// (Carreras.idTiposCarrera = 5), and a filter containing OR stays grouped.
#define CARRERA_POSGRADO_SELECT(filtro)                                                   \
  "SELECT Carreras.idTiposCarrera, Carreras.Carrera, Carreras.idCarreras,\n"              \
  "  Carreras.AnioInicio, TC.TipoCarrera, Carreras.idUnidadesAcademicas\n"                \
  "FROM Carreras\n"                                                                       \
  "LEFT JOIN SIS_MIRTEL.TiposCarrera TC ON TC.idTiposCarrera = Carreras.idTiposCarrera\n" \
  "WHERE\n"                                                                               \
  "  (" filtro                                                                            \
  ")\n"                                                                                   \
  "ORDER BY Carreras.Carrera"

// The field list for CARRERA_POSGRADO_SELECT, column for column, so neither can change without the
// other.
#define CARRERA_POSGRADO_CAMPOS                                                    \
  "idTiposCarrera I; Carrera S170; idCarreras I; AnioInicio S4; TipoCarrera S20; " \
  "idUnidadesAcademicas I"

// One entry per data set. Entries with a maestro take the :parameter named in their SQL from that
// master's campoMaestro field. Constantes fixes field values for the set. Entries with no tabla
// name no table to write to.
const TqvDataSetDef kDataSets[] = {
    {.nombre = "nxqUnidadesAcademicas",
     .sql = "SELECT UA.UnidadAcademica, UA.idUnidadesAcademicas, UA.idDomicilios, DOM.Calle,\n"
            "  DOM.Departamento, DOM.Piso, DOM.Numero, DOM.CodigoPostal, DOM.Localidad,\n"
            "  DOM.Telefono, DOM.CorreoElectronico, DOM.Fax, DOM.idProvincias, P.Provincia\n"
            "FROM UnidadesAcademicas UA\n"
            "LEFT JOIN Domicilios DOM ON DOM.idDomicilios = UA.idDomicilios\n"
            "LEFT JOIN SIS_MIRTEL.Provincias P ON P.idProvincias = DOM.idProvincias\n"
            "ORDER BY UA.idUnidadesAcademicas",
     .campos = "UnidadAcademica S150; idUnidadesAcademicas I; idDomicilios I; Calle S55; "
               "Departamento S5; Piso S5; Numero S5; CodigoPostal S8; Localidad S40; "
               "Telefono S40; CorreoElectronico S40; Fax S40; idProvincias I; Provincia S35",
     .tabla = "UnidadesAcademicas",
     .identity = "idUnidadesAcademicas",
     .constantes = "idUnidadesAcademicas 1",
     .domicilio = true},
    {.nombre = "nxqCarreras",
     .sql = CARRERA_CAMPOS_SELECT
     ",\n"
     "  (CAST (C.DuracionCIC AS FLOAT)) AS DuracionCICPortada,\n"
     "  CAST((CASE WHEN C.CicloInicialComun = True THEN 'Sí' ELSE 'No' END) AS varchar(2))\n"
     "    AS CicloInicialPortada,\n"
     "  C.DuracionCIC\n" CARRERA_UNIONES "WHERE\n"
     "  (C.idTiposCarrera = 4)\n"
     "ORDER BY C.Carrera",
     .campos = CARRERA_CAMPOS "; DuracionCICPortada F; CicloInicialPortada S2; DuracionCIC I; "
                              "CicloIdentificado B calculado",
     .tabla = "Carreras",
     .identity = "idCarreras",
     .insertar =
         "INSERT INTO Carreras\n"
         "(idCarreras, idTiposCarrera, idUnidadesAcademicas, idEstadosCarrera,\n"
         "  idModalidadesDictado, idTitulosTroncales, DuracionCIC, Carrera, AnioInicio,\n"
         "  CicloInicialComun, Presentada, Completada, Orientacion)\n"
         "VALUES (NULL, 4, :idUnidadesAcademicas, :idEstadosCarrera,\n"
         "  :idModalidadesDictado, :idTitulosTroncales, :DuracionCIC, :Carrera, :AnioInicio,\n"
         "  :CicloInicialComun, :Presentada, :Completada, :Orientacion)"},
    {.nombre = "nxqCarrerasGrado",
     .sql = CARRERA_CAMPOS_SELECT "\n" CARRERA_UNIONES "WHERE\n"
                                  "  (C.idTiposCarrera = 4)\n"
                                  "ORDER BY C.Carrera",
     .campos = CARRERA_CAMPOS,
     .tabla = "Carreras",
     .identity = "idCarreras",
     .constantes = "idTiposCarrera 4; idUnidadesAcademicas 1"},
    {.nombre = "nxqCarrerasPosgrado",
     .sql = CARRERA_POSGRADO_SELECT("Carreras.idTiposCarrera IN (1,2,3)"),
     .campos = CARRERA_POSGRADO_CAMPOS,
     .tabla = "Carreras",
     .identity = "idCarreras",
     .constantes = "idUnidadesAcademicas 1"},
    {.nombre = "nxqCarrerasIntermedias",
     .sql = CARRERA_POSGRADO_SELECT("Carreras.idTiposCarrera = 5"),
     .campos = CARRERA_POSGRADO_CAMPOS,
     .tabla = "Carreras",
     .identity = "idCarreras",
     .constantes = "idTiposCarrera 5; idUnidadesAcademicas 1"},
    {.nombre = "nxqCarrerasDatosGenerales",
     .sql =
         "SELECT CDG.idCarrerasDatosGenerales, CDG.idCarreras, CDG.TituloOtorgado,\n"
         "  CDG.ReconocimientoOficial, CDG.OtraInformacionCarreras, CDG.AnioCreacionCarrera,\n"
         "  CDG.InstanciasConduccionAcademica, CDG.idDocentes, CDG.ResponsableDenominacionCargo,\n"
         "  CDG.ResponsableFechaInicio, CDG.ResponsableDuracionDesignacion,\n"
         "  " RESPONSABLE(
             297) " AS ResponsableCarrera,\n"
                  "  DOM.Calle, DOM.Piso, DOM.Numero, DOM.Departamento, DOM.Localidad, "
                  "P.Provincia,\n"
                  "  DOM.CodigoPostal, DOM.Telefono, DOM.Fax, DOM.CorreoElectronico,\n"
                  "  CDG.ComisionesPlanificacion, DOM.idProvincias, CDG.idDomicilios, "
                  "CDG.NormativaCarrera,\n"
                  "  C.Carrera, C.AnioInicio, CDG.OtraInformacionInfraestructura,\n"
                  "  TT.TipoTitulo AS ResponsableGAM\n"
                  "FROM CarrerasDatosGenerales CDG\n"
                  "LEFT JOIN Domicilios DOM ON DOM.idDomicilios = CDG.idDomicilios\n"
                  "LEFT JOIN SIS_MIRTEL.Provincias P ON P.idProvincias = DOM.idProvincias\n"
                  "JOIN Carreras C ON C.idCarreras = CDG.idCarreras\n" DOCENTE_UNIONES(
                      "CDG") "WHERE\n"
                             "  (CDG.idCarreras = :idCarreras)",
     .campos = "idCarrerasDatosGenerales I; idCarreras I; TituloOtorgado S100; "
               "ReconocimientoOficial S15; OtraInformacionCarreras S2000; AnioCreacionCarrera S4; "
               "InstanciasConduccionAcademica S2000; idDocentes I; "
               "ResponsableDenominacionCargo S50; ResponsableFechaInicio D; "
               "ResponsableDuracionDesignacion I; ResponsableCarrera S297; Calle S55; Piso S5; "
               "Numero S5; Departamento S5; Localidad S40; Provincia S35; CodigoPostal S8; "
               "Telefono S40; Fax S40; CorreoElectronico S40; ComisionesPlanificacion B; "
               "idProvincias I; idDomicilios I; NormativaCarrera S2000; Carrera S170; "
               "AnioInicio S4; OtraInformacionInfraestructura S2000; ResponsableGAM S20",
     .tabla = "CarrerasDatosGenerales",
     .identity = "idCarrerasDatosGenerales",
     .maestro = "ndsCarreras",
     .campoMaestro = "idCarreras",
     .domicilio = true},
    {.nombre = "nxqInformacionInstitucional",
     .sql =
         "SELECT II.idInformacionInstitucional, II.EstructuraOrganizativaUA, II.idDocentes,\n"
         "  " RESPONSABLE(
             76) " AS ResponsableUA,\n"
                 "  TT.TipoTitulo AS ResponsableGAM, II.ResponsableCargo,\n"
                 "  II.ResponsableAnioInicioFunciones, II.DuracionDesignacionResponsable,\n"
                 "  II.ComisionesPlanificacion, II.EstructuraOrganizativaPlanta, "
                 "II.OtraInformacion,\n"
                 "  II.NormativaInstitucional, II.idModalidadesCicloInicial, "
                 "II.IdentificacionCICCarrera,\n"
                 "  CAST((CASE WHEN II.IdentificacionCICCarrera = True THEN 'Sí' ELSE 'No' END)\n"
                 "    AS varchar(2)) AS IdentificacionAlumnosPortada,\n"
                 "  II.OtraInformacionConvenios, II.CICCompartidos, "
                 "II.OtraInformacionOfertaAcademica\n"
                 "FROM InformacionInstitucional II\n" DOCENTE_UNIONES(
                     "II") "ORDER BY II.idInformacionInstitucional",
     .campos = "idInformacionInstitucional I; EstructuraOrganizativaUA S1000; idDocentes I; "
               "ResponsableUA S76; ResponsableGAM S20; ResponsableCargo S50; "
               "ResponsableAnioInicioFunciones S4; DuracionDesignacionResponsable I; "
               "ComisionesPlanificacion B; EstructuraOrganizativaPlanta S1000; "
               "OtraInformacion S1000; NormativaInstitucional S1000; "
               "idModalidadesCicloInicial I; IdentificacionCICCarrera B; "
               "IdentificacionAlumnosPortada S2; OtraInformacionConvenios S1000; "
               "CICCompartidos I; OtraInformacionOfertaAcademica S1000",
     .tabla = "InformacionInstitucional",
     .identity = "idInformacionInstitucional"},
    {.nombre = "nxqAutoridadesUnidadAcademica",
     .sql = "SELECT AUA.idDocentes, " RESPONSABLE(
         76) " AS AutoridadUA, AUA.Funcion,\n"
             "  AUA.DuracionDesignacion, AUA.AnioInicioFunciones, AUA.idInformacionInstitucional,\n"
             "  AUA.idAutoridadesUnidadAcademica, D.idTiposTitulo, TT.TipoTitulo AS "
             "ResponsableGAM\n"
             "FROM AutoridadesUnidadAcademica AUA\n" DOCENTE_UNIONES(
                 "AUA") "WHERE\n"
                        "  (AUA.idInformacionInstitucional = :idInformacionInstitucional)",
     .campos = "idDocentes I; AutoridadUA S76; Funcion S1000; DuracionDesignacion I; "
               "AnioInicioFunciones S4; idInformacionInstitucional I; "
               "idAutoridadesUnidadAcademica I; idTiposTitulo I; ResponsableGAM S20",
     .tabla = "AutoridadesUnidadAcademica",
     .identity = "idAutoridadesUnidadAcademica",
     .maestro = "ndsInformacionInstitucional",
     .campoMaestro = "idInformacionInstitucional"},
    {.nombre = "nxqComisionesUnidadAcademica",
     .sql =
         "SELECT CUA.idComisionesUnidadAcademica, CUA.Denominacion, CUA.Funciones,\n"
         "  CUA.AccionesRealizadas, CUA.AccionesCurso, CUA.ConformacionComision, CUA.idDocentes,\n"
         "  " RESPONSABLE(
             76) " AS ResponsableComisiones, CUA.idInformacionInstitucional,\n"
                 "  TT.TipoTitulo AS GAM\n"
                 "FROM ComisionesUnidadAcademica CUA\n" DOCENTE_UNIONES(
                     "CUA") "WHERE\n"
                            "  (CUA.idInformacionInstitucional = :idInformacionInstitucional)",
     .campos = "idComisionesUnidadAcademica I; Denominacion S150; Funciones S1000; "
               "AccionesRealizadas S1000; AccionesCurso S1000; ConformacionComision S1000; "
               "idDocentes I; ResponsableComisiones S76; idInformacionInstitucional I; GAM S20",
     .tabla = "ComisionesUnidadAcademica",
     .identity = "idComisionesUnidadAcademica",
     .maestro = "ndsInformacionInstitucional",
     .campoMaestro = "idInformacionInstitucional"},
    {.nombre = "nxqPersonalAdministrativoUA",
     .sql = "SELECT PAU.*\n"
            "FROM PersonalAdministrativoUA PAU\n"
            "WHERE\n"
            "  (PAU.idInformacionInstitucional = :idInformacionInstitucional)",
     .campos = "idPersonalAdministrativoUA I; idInformacionInstitucional I; Nombre S40; "
               "Apellido S35; Titulo S150; CantidadPersonas I; FuncionesResponsabilidades S1000",
     .tabla = "PersonalAdministrativoUA",
     .identity = "idPersonalAdministrativoUA",
     .maestro = "ndsInformacionInstitucional",
     .campoMaestro = "idInformacionInstitucional"},
    {.nombre = "nxqSistemasInformacionUA",
     .sql = "SELECT SIU.*\n"
            "FROM SistemasInformacionUA SIU\n"
            "WHERE\n"
            "  (SIU.idInformacionInstitucional = :idInformacionInstitucional)",
     .campos = "DenominacionSistema S150; idSistemasInformacionUA I; TipoSistema S20; "
               "Finalidad S1000; DescripcionEstructura S1000; MecanismosActualizacion S1000; "
               "MecanismosControlInformacion S1000; idInformacionInstitucional I; "
               "DestinatariosInformacion S1000",
     .tabla = "SistemasInformacionUA",
     .identity = "idSistemasInformacionUA",
     .maestro = "ndsInformacionInstitucional",
     .campoMaestro = "idInformacionInstitucional"},
    {.nombre = "nxqPoliticasInstitucionales",
     .sql = "SELECT PI.*\n"
            "FROM PoliticasInstitucionales PI\n"
            "WHERE\n"
            "  (PI.idUnidadesAcademicas = :idUnidadesAcademicas)",
     .campos = "idUnidadesAcademicas I; idPoliticasInstitucionales I; "
               "PoliticasPerfeccionamiento S1000; PoliticasInvestigacion S1000; "
               "PoliticasVinculacionMedio S1000; ActividadesServicioTerceros S255; "
               "OtraInformacion S2000",
     .tabla = "PoliticasInstitucionales",
     .identity = "idPoliticasInstitucionales",
     .maestro = "ndsUnidadesAcademicas",
     .campoMaestro = "idUnidadesAcademicas"},
    {.nombre = "nxqActividadesPerfeccionamiento",
     .sql = "SELECT AP.*\n"
            "FROM ActividadesPerfeccionamiento AP\n"
            "WHERE\n"
            "  (AP.idUnidadesAcademicas = :idUnidadesAcademicas)",
     .campos = "FechaInicio D; FechaFinalizacion D; CantidadPersonalApoyo I; CantidadDocentes I; "
               "Objetivo S1000; Actividad S100; idActividadesPerfeccionamiento I; "
               "idUnidadesAcademicas I",
     .tabla = "ActividadesPerfeccionamiento",
     .identity = "idActividadesPerfeccionamiento",
     .maestro = "ndsUnidadesAcademicas",
     .campoMaestro = "idUnidadesAcademicas"},
    {.nombre = "nxqComisionesCarreras",
     .sql = "SELECT CC.Comision, CC.Funciones, CC.AccionesRealizadas, CC.AccionesCurso,\n"
            "  CC.idDocentes, CC.Conformacion, D.idDocentes AS \"Docentes.idDocentes\",\n"
            "  " RESPONSABLE(76) " AS DocenteResponsable, CC.idCarreras, CC.idComisionesCarreras,\n"
                                 "  TT.TipoTitulo AS ResponsableGAM\n"
                                 "FROM ComisionesCarreras CC\n" DOCENTE_UNIONES(
                                     "CC") "WHERE\n"
                                           "  (CC.idCarreras = :idCarreras)",
     .campos = "Comision S100; Funciones S1000; AccionesRealizadas S1000; AccionesCurso S1000; "
               "idDocentes I; Conformacion S1000; Docentes.idDocentes I; DocenteResponsable S76; "
               "idCarreras I; idComisionesCarreras I; ResponsableGAM S20",
     .tabla = "ComisionesCarreras",
     .identity = "idComisionesCarreras",
     .maestro = "ndsCarreras",
     .campoMaestro = "idCarreras"},
    {.nombre = "nxqSeleccionarCarreras",
     .sql = "SELECT C.Carrera, C.idCarreras, (C.idCarreras) AS idCarrerasArticulacion,\n"
            "  C.AnioInicio, C.idTiposCarrera, C.idUnidadesAcademicas,\n"
            "  C.CicloInicialComun, C.Presentada, C.Completada, C.idEstadosCarrera,\n"
            "  C.idModalidadesDictado, C.idTitulosTroncales, C.Orientacion, EC.EstadoCarrera,\n"
            "  MD.ModalidadDictado, TTR.TituloTroncal\n" CARRERA_UNIONES "WHERE\n"
            "  (C.idTiposCarrera = 4)\n"
            "ORDER BY C.Carrera",
     .campos = "Carrera S170; idCarreras I; idCarrerasArticulacion I; AnioInicio S4; "
               "idTiposCarrera I; idUnidadesAcademicas I; CicloInicialComun B; Presentada B; "
               "Completada B; idEstadosCarrera I; idModalidadesDictado I; idTitulosTroncales I; "
               "Orientacion S80; EstadoCarrera S10; ModalidadDictado S30; TituloTroncal S80"},
    {.nombre = "nxqSeleccionarCarrerasCompletadas",
     .sql = CARRERA_CAMPOS_SELECT "\n" CARRERA_UNIONES "WHERE\n"
                                  "  (C.Completada = True) AND (C.idTiposCarrera = 4)\n"
                                  "ORDER BY C.Carrera",
     .campos = CARRERA_CAMPOS},
    {.nombre = "nxqSeleccionarCarrerasGradoPosgrado",
     .sql = CARRERA_CAMPOS_SELECT
     ", TC.TipoCarrera\n" CARRERA_UNIONES
     "LEFT JOIN SIS_MIRTEL.TiposCarrera TC ON TC.idTiposCarrera = C.idTiposCarrera\n"
     "ORDER BY C.Carrera",
     .campos = CARRERA_CAMPOS "; TipoCarrera S20"},
    // The kinds a postgraduate programme may take: choosing grado or an intermediate title would
    // move the programme out of its list.
    {.nombre = "nxqTiposCarreraPosgrado",
     .sql = "SELECT TC.idTiposCarrera, TC.TipoCarrera\n"
            "FROM SIS_MIRTEL.TiposCarrera TC\n"
            "WHERE TC.idTiposCarrera IN (1, 2, 3)\n"
            "ORDER BY TC.idTiposCarrera",
     .campos = "idTiposCarrera I; TipoCarrera S20"},
};

// Yields 1 when every type 4 programme is on the common cycle, 2 when none is, and 3 otherwise.
// With no type 4 programmes both counts are 0, so the first branch wins and the result is 1. With
// 3 programmes of which 1 is on the cycle, the result is 3. It returns one row per
// InformacionInstitucional row.
const char* const kCICCompartidos =
    "SELECT II.IdentificacionCICCarrera,\n"
    "  (CASE WHEN (SELECT COUNT(C.idCarreras) FROM Carreras C WHERE C.CicloInicialComun = True "
    "AND C.idTiposCarrera = 4) = (SELECT COUNT(C.idCarreras) FROM Carreras C WHERE "
    "C.idTiposCarrera = 4) THEN 1 WHEN (SELECT COUNT(C.idCarreras) FROM Carreras C WHERE "
    "C.CicloInicialComun = True AND C.idTiposCarrera = 4) = 0 THEN 2 ELSE 3 END) AS "
    "CICCompartidos\n"
    "FROM InformacionInstitucional II";

// Names of the other modules whose data sets DataSetDe reaches into.
const QString kAlumnos = QStringLiteral("dmAlumnosGraduados");
const QString kCuerpoAcademico = QStringLiteral("dmCuerpoAcademico");
const QString kFinanciamiento = QStringLiteral("dmFinanciamiento");
// The key field of the student rows, used both for Locate and as a query parameter. Its value 0
// marks the common cycle's row.
const QString kCarreraComun = QStringLiteral("idCarreras");

// Uses the client session's current year when a client module exists, and the local date's year
// when it does not.
int anioServidor() {
  return dmCliente ? dmCliente->ObtenerAnioActual() : QDate::currentDate().year();
}

// Records the action under the current user, or under an empty user name when there is no client
// module.
void auditar(const QString& texto) {
  qv::RegistrarAccionUsuario(dmCliente ? dmCliente->ObtenerUsuarioActual() : QString(), texto);
}

// Skips fields the data set lacks, so one handler can serve data sets with different fields.
// nxqCarrerasNewRecord sets DuracionCIC, which nxqCarreras has but nxqCarrerasGrado (plain
// CARRERA_CAMPOS) does not.
void asignar(TDataSet* d, const char* campo, const QVariant& valor) {
  if (TField* f = d->FindField(QLatin1String(campo))) f->SetAsVariant(valor);
}

// Lets the save methods post only data sets that have a pending edit or insert; posting in browse
// state is avoided.
bool editando(const TDataSet& d) {
  return d.State() == dsEdit || d.State() == dsInsert;
}

// Opens only a closed set, so an open one keeps its current row and any pending edit.
void abrir(TDataSet& d) {
  if (!d.Active()) d.Open();
}

// Runs the work with the data set's after-post event off: a post the work makes does not set the
// rules that event runs off again.
template <class Trabajo>
void sinDespuesDeGuardar(TDataSet& datos, Trabajo&& trabajo) {
  // The saved handler is put back on both the normal and the exception path, and the error still
  // propagates.
  const TDataSetNotifyEvent propio = datos.AfterPost;
  datos.AfterPost = nullptr;
  try {
    trabajo();
  } catch (...) {
    datos.AfterPost = propio;
    throw;
  }
  datos.AfterPost = propio;
}

// The student rows that follow the programmes (one per programme, and the common cycle's) are
// kept by whichever session posts a programme or the unit's information: one session at a time,
// each reading them afresh, so that two never add the common cycle's row twice nor delete it
// from under each other. The lock is the table's record lock of key 0, which no row has; without
// a database there is no one to wait for.
template <class Trabajo>
void conFilasDeAlumnos(TnxDatabase* base, Trabajo&& trabajo) {
  // Without a database the work runs unlocked.
  if (!base) return trabajo();
  const QString tabla = QStringLiteral("AlumnosCarrerasUA");
  // Key 0 is the shared lock for the whole rule, waiting as long as the query timeout allows.
  base->LockRecord(tabla, 0, TnxMemQuery::TimeoutConsulta());
  try {
    trabajo();
  } catch (...) {
    // The work's error is the one to report; a link that broke took the lock with it.
    try {
      base->UnlockRecord(tabla, 0);
    } catch (...) {
    }
    throw;
  }
  // Released only after the work, so every read and write of the student rows happens while the
  // lock is held.
  base->UnlockRecord(tabla, 0);
}

// Appends the student row of the programme (0: the common cycle) to the view. The table keeps one
// row per programme: when another session added it since the view was read, the insert is
// refused as a duplicate, the row is there, and the view is read again to show it.
void agregarFilaCarrera(TnxMemQuery& vista, const QVariant& carrera) {
  // The key is set after Append, so the only refusal that is expected is a second row for the same
  // programme.
  vista.Append();
  vista.FieldByName(kCarreraComun)->SetAsVariant(carrera);
  try {
    vista.Post();
  } catch (const EnxDatabaseError& e) {
    // Any error other than a duplicate key propagates unchanged.
    if (e.ErrorCode() != nxCodigo::ClaveDuplicada) throw;
    // Cancel drops the refused insert, and reopening the view reads the other session's row, so a
    // later Locate on the same key finds it.
    vista.Cancel();
    vista.Close();
    vista.Open();
  }
}

// Opens, appends and posts: the master link gives the row its key.
void agregarFila(TnxMemQuery& q) {
  // Append on an open set adds to the rows already read. A detail set's key field is filled from
  // its master before Post.
  abrir(q);
  q.Append();
  q.Post();
}

}  // namespace

// The student module's two views of the student rows, found at once, each opened at its first use
// and both closed when this ends: the rules that one post sets off read them once.
class TdmEstructuraGobierno::VistasAlumnos {
 public:
  // Both data sets are looked up here, before either is opened.
  explicit VistasAlumnos(const TdmEstructuraGobierno& modulo)
      : conCiclo_(modulo.DataSetDe(kAlumnos, QStringLiteral("nxqAlumnosCarrerasUACiC"))),
        sinCiclo_(modulo.DataSetDe(kAlumnos, QStringLiteral("nxqAlumnosCarrerasUA"))) {}
  // Closing both makes the next VistasAlumnos read the rows afresh rather than reuse this rule's
  // copy.
  ~VistasAlumnos() {
    conCiclo_.Close();
    sinCiclo_.Close();
  }
  // Holds references into another module. A copy would close the same views twice.
  VistasAlumnos(const VistasAlumnos&) = delete;
  VistasAlumnos& operator=(const VistasAlumnos&) = delete;

  // The rows of the programmes on the common cycle, and the cycle's own row (idCarreras 0).
  TnxMemQuery& ConCiclo() { return abierta(conCiclo_); }
  // The rows of the programmes off the common cycle.
  TnxMemQuery& SinCiclo() { return abierta(sinCiclo_); }
  // The database both read.
  TnxDatabase* Base() const { return conCiclo_.Database; }

 private:
  // Opens on first use only. Later calls return the same open view with its position kept.
  static TnxMemQuery& abierta(TnxMemQuery& vista) {
    abrir(vista);
    return vista;
  }
  // Not owned: the student module keeps these data sets, and this class only opens and closes
  // them.
  TnxMemQuery& conCiclo_;
  TnxMemQuery& sinCiclo_;
};

#undef RESPONSABLE
#undef CARRERA_CAMPOS_SELECT
#undef CARRERA_UNIONES
#undef CARRERA_CAMPOS
#undef DOCENTE_UNIONES
#undef CARRERA_POSGRADO_SELECT
#undef CARRERA_POSGRADO_CAMPOS

// sqlCICCompartidos is parented to the module. Its SQL is stored line by line from
// kCICCompartidos.
TdmEstructuraGobierno::TdmEstructuraGobierno(QObject* owner)
    : TqvModuloDatos(owner, QStringLiteral("dmEstructuraGobierno"), kDataSets),
      sqlCICCompartidos(new TnxQuery(this)) {
  sqlCICCompartidos->SetName(QStringLiteral("sqlCICCompartidos"));
  sqlCICCompartidos->SQL = QString::fromUtf8(kCICCompartidos).split(QLatin1Char('\n'));
  // Turns a member handler into a callable bound to this module, so each data set event calls the
  // matching method.
  const auto enlazar = [this](void (TdmEstructuraGobierno::*manejador)(TDataSet*)) {
    return [this, manejador](TDataSet* d) { (this->*manejador)(d); };
  };
  // nxqCarreras gets all five handlers. nxqCarrerasGrado gets only the defaults, so posting
  // through it neither audits nor updates the student rows.
  TnxMemQuery& carreras = DataSet(QStringLiteral("nxqCarreras"));
  carreras.OnNewRecord = enlazar(&TdmEstructuraGobierno::nxqCarrerasNewRecord);
  carreras.BeforePost = enlazar(&TdmEstructuraGobierno::nxqCarrerasBeforePost);
  carreras.AfterPost = enlazar(&TdmEstructuraGobierno::nxqCarrerasAfterPost);
  carreras.BeforeDelete = enlazar(&TdmEstructuraGobierno::nxqCarrerasBeforeDelete);
  carreras.OnCalcFields = enlazar(&TdmEstructuraGobierno::nxqCarrerasCalcFields);
  DataSet(QStringLiteral("nxqCarrerasGrado")).OnNewRecord =
      enlazar(&TdmEstructuraGobierno::nxqCarrerasNewRecord);
  DataSet(QStringLiteral("nxqCarrerasDatosGenerales")).OnNewRecord =
      enlazar(&TdmEstructuraGobierno::nxqCarrerasDatosGeneralesNewRecord);
  // The information set's after-post recounts shared cycles, because IdentificacionCICCarrera
  // decides whether the cycle's student row exists.
  TnxMemQuery& informacion = DataSet(QStringLiteral("nxqInformacionInstitucional"));
  informacion.OnNewRecord = enlazar(&TdmEstructuraGobierno::nxqInformacionInstitucionalNewRecord);
  informacion.AfterPost = enlazar(&TdmEstructuraGobierno::nxqInformacionInstitucionalAfterPost);
  DataSet(QStringLiteral("nxqUnidadesAcademicas")).OnNewRecord =
      enlazar(&TdmEstructuraGobierno::nxqUnidadesAcademicasNewRecord);
  DataSet(QStringLiteral("nxqCarrerasPosgrado")).OnNewRecord =
      enlazar(&TdmEstructuraGobierno::nxqCarrerasPosgradoNewRecord);
}

// Creates the module, owned by the given owner.
QObject* CrearModuloEstructuraGobierno(QObject* owner) {
  return new TdmEstructuraGobierno(owner);
}

// ---- operations

void TdmEstructuraGobierno::AgregarUnidadAcademica() {
  // Starts a unit and its information row together, but posts neither; GuardarUnidadAcademica
  // posts them in the same order.
  for (const char* nombre : {"nxqUnidadesAcademicas", "nxqInformacionInstitucional"}) {
    TnxMemQuery& q = DataSet(QLatin1String(nombre));
    abrir(q);
    q.Append();
  }
}

// Posts the unit before its information row, and only where an edit or insert is pending.
void TdmEstructuraGobierno::GuardarUnidadAcademica() {
  for (const char* nombre : {"nxqUnidadesAcademicas", "nxqInformacionInstitucional"})
    if (TnxMemQuery& q = DataSet(QLatin1String(nombre)); editando(q)) q.Post();
}

// Gives a new programme its starting rows: a general data row only when it has none, then one row
// in each of five data sets of other modules. All of these are closed afterwards, on success or
// failure, so their next use reads again.
void TdmEstructuraGobierno::CrearRegistrosCarrera() {
  TnxMemQuery& generales = DataSet(QStringLiteral("nxqCarrerasDatosGenerales"));
  // Every data set is found before anything is written, so a missing one writes nothing.
  std::vector<TnxMemQuery*> listas{
      &DataSetDe(kFinanciamiento, QStringLiteral("nxqIngresosCarrera")),
      &DataSetDe(kFinanciamiento, QStringLiteral("nxqEgresosCarrera")),
      &DataSetDe(QStringLiteral("dmPlanesEstudio"), QStringLiteral("nxqPlanesEstudio")),
      &DataSetDe(kCuerpoAcademico, QStringLiteral("nxqCuerposAcademicos")),
      &DataSetDe(kAlumnos, QStringLiteral("nxqAlumnosGraduados"))};
  // A failure part way leaves the rows already posted in place; only the data sets are closed.
  try {
    abrir(generales);
    if (generales.IsEmpty()) {
      generales.Append();
      generales.Post();
    }
    for (TnxMemQuery* q : listas) agregarFila(*q);
  } catch (...) {
    generales.Close();
    for (TnxMemQuery* q : listas) q->Close();
    throw;
  }
  generales.Close();
  for (TnxMemQuery* q : listas) q->Close();
}

// Gives a new unit one row in each of nine data sets, here and in four other modules, through
// their master links.
void TdmEstructuraGobierno::CrearRegistrosUnidadAcademica() {
  std::vector<TnxMemQuery*> listas{
      &DataSet(QStringLiteral("nxqPoliticasInstitucionales")),
      &DataSetDe(kCuerpoAcademico, QStringLiteral("nxqEquivalenciasCargoDocente")),
      &DataSetDe(kCuerpoAcademico, QStringLiteral("nxqDedicacionesSemanalesDocente")),
      &DataSetDe(kCuerpoAcademico, QStringLiteral("nxqCuerposAcademicosUA")),
      &DataSetDe(kCuerpoAcademico, QStringLiteral("nxqCategoriasDocentesUA")),
      &DataSetDe(kAlumnos, QStringLiteral("nxqAlumnosGraduadosUA")),
      &DataSetDe(QStringLiteral("dmInfraestructuraEquipamiento"),
                 QStringLiteral("nxqInfraestructuraEquipamiento")),
      &DataSetDe(kFinanciamiento, QStringLiteral("nxqIngresosUnidadAcademica")),
      &DataSetDe(kFinanciamiento, QStringLiteral("nxqEgresosUnidadAcademica"))};
  // Also closes the information set, which is not appended to here, so it is read again next time.
  const auto cerrar = [&] {
    DataSet(QStringLiteral("nxqInformacionInstitucional")).Close();
    for (TnxMemQuery* q : listas) q->Close();
  };
  try {
    for (TnxMemQuery* q : listas) agregarFila(*q);
  } catch (...) {
    cerrar();
    throw;
  }
  cerrar();
}

// ---- handlers

void TdmEstructuraGobierno::nxqCarrerasNewRecord(TDataSet* d) {
  // Defaults for a new programme. AnioInicio is a string field, so the year is stored as text, for
  // example "2024" stored as four characters.
  asignar(d, "idUnidadesAcademicas", 1);
  asignar(d, "AnioInicio", QString::number(anioServidor()));
  asignar(d, "idTitulosTroncales", 19);
  asignar(d, "idEstadosCarrera", 1);
  asignar(d, "CicloInicialComun", false);
  asignar(d, "Completada", false);
  asignar(d, "Presentada", false);
  asignar(d, "idModalidadesDictado", 1);
  asignar(d, "DuracionCIC", 0);
}

// The state is saved here because after the post the data set is back in browse, and the
// after-post handler needs it to tell an insert from an edit.
void TdmEstructuraGobierno::nxqCarrerasBeforePost(TDataSet* d) {
  estadoCarreras_ = d->State();
}

// terminar resets the saved state and audits a new programme whether or not the student-row rule
// fails, since by then the post has already been written.
void TdmEstructuraGobierno::nxqCarrerasAfterPost(TDataSet* d) {
  const auto terminar = [&] {
    const bool alta = estadoCarreras_ == dsInsert;
    estadoCarreras_ = dsBrowse;
    if (alta)
      auditar(QStringLiteral("El usuario ha creado la carrera \"%1\"")
                  .arg(d->FieldByName(QStringLiteral("Carrera"))->AsString()));
  };
  try {
    // Only type 4 programmes have student rows, so other types skip the lock entirely.
    if (d->FieldByName(QStringLiteral("idTiposCarrera"))->AsInteger() == 4)
      conFilasDeAlumnos(sqlCICCompartidos->Database, [this] {
        // Both updates share one lock and one pair of fresh views. The programme's rows are placed
        // first, and then the shared-cycle count is taken over them.
        VistasAlumnos vistas(*this);
        ActualizarAlumnosCarreras(vistas);
        ActualizarCICCompartidos(vistas);
      });
  } catch (...) {
    terminar();
    throw;
  }
  terminar();
}

// Audited before the delete, while the programme's name can still be read.
void TdmEstructuraGobierno::nxqCarrerasBeforeDelete(TDataSet* d) {
  auditar(QStringLiteral("El usuario eliminará la carrera \"%1\"")
              .arg(d->FieldByName(QStringLiteral("Carrera"))->AsString()));
}

// CicloIdentificado is true only when the programme is on the common cycle, an information row
// exists, and it identifies the cycle per programme. A programme on the cycle under a unit whose
// IdentificacionCICCarrera is false gets false.
void TdmEstructuraGobierno::nxqCarrerasCalcFields(TDataSet* d) {
  TnxMemQuery& informacion = DataSet(QStringLiteral("nxqInformacionInstitucional"));
  abrir(informacion);
  const TField* identificacion = informacion.FindField(QStringLiteral("IdentificacionCICCarrera"));
  d->FieldByName(QStringLiteral("CicloIdentificado"))
      ->SetAsBoolean(d->FieldByName(QStringLiteral("CicloInicialComun"))->AsBoolean() &&
                     !informacion.IsEmpty() && identificacion->AsBoolean());
}

// Defaults for a programme's general data: the current year as text, now as the start date, and
// province 1.
void TdmEstructuraGobierno::nxqCarrerasDatosGeneralesNewRecord(TDataSet* d) {
  asignar(d, "AnioCreacionCarrera", QString::number(anioServidor()));
  asignar(d, "ResponsableFechaInicio", QDateTime::currentDateTime());
  asignar(d, "idProvincias", 1);
  asignar(d, "ComisionesPlanificacion", false);
}

// A new information row starts with the current year as the text year its responsible person
// began.
void TdmEstructuraGobierno::nxqInformacionInstitucionalNewRecord(TDataSet* d) {
  asignar(d, "ResponsableAnioInicioFunciones", QString::number(anioServidor()));
}

// While this runs, a post of the information row does not call this handler again, so the recount
// cannot recurse.
void TdmEstructuraGobierno::nxqInformacionInstitucionalAfterPost(TDataSet* d) {
  sinDespuesDeGuardar(*d, [this] {
    conFilasDeAlumnos(sqlCICCompartidos->Database, [this] {
      VistasAlumnos vistas(*this);
      ActualizarCICCompartidos(vistas);
    });
  });
}

// A new unit is always unit 1, with province 1.
void TdmEstructuraGobierno::nxqUnidadesAcademicasNewRecord(TDataSet* d) {
  asignar(d, "idProvincias", 1);
  asignar(d, "idUnidadesAcademicas", 1);
}

// A new postgraduate programme starts as type 1, one of the three types its list shows.
void TdmEstructuraGobierno::nxqCarrerasPosgradoNewRecord(TDataSet* d) {
  asignar(d, "idTiposCarrera", 1);
}

// ---- keeping dependent rows current

void TdmEstructuraGobierno::ActualizarCICCompartidos(VistasAlumnos& vistas) {
  // Reopens the count so it reflects what has just been posted. With no information row the query
  // returns nothing and no rows change.
  const auto cerrarConsulta = [this] { sqlCICCompartidos->Close(); };
  try {
    sqlCICCompartidos->Close();
    sqlCICCompartidos->Open();
    if (!sqlCICCompartidos->IsEmpty()) {
      TnxMemQuery& informacion = DataSet(QStringLiteral("nxqInformacionInstitucional"));
      abrir(informacion);
      // A row already in edit or insert only receives the value, which its own pending post will
      // write. A row in browse is edited and posted here.
      const bool comenzada = informacion.State() == dsBrowse;
      if (comenzada) informacion.Edit();
      informacion.FieldByName(QStringLiteral("CICCompartidos"))
          ->SetAsInteger(
              sqlCICCompartidos->FieldByName(QStringLiteral("CICCompartidos"))->AsInteger());
      // This is the work the information's own after-post event would do again.
      if (comenzada) sinDespuesDeGuardar(informacion, [&] { informacion.Post(); });
      TnxMemQuery& conCiclo = vistas.ConCiclo();
      // When the unit identifies the cycle per programme, every cycle row is removed, and the loop
      // also clears any duplicates. Otherwise exactly one is added if none is found.
      if (informacion.FieldByName(QStringLiteral("IdentificacionCICCarrera"))->AsBoolean()) {
        while (conCiclo.Locate(kCarreraComun, 0)) conCiclo.Delete();
      } else if (!conCiclo.Locate(kCarreraComun, 0)) {
        agregarFilaCarrera(conCiclo, 0);
      }
    }
  } catch (...) {
    cerrarConsulta();
    throw;
  }
  cerrarConsulta();
}

// True only when an information row exists and does not identify the cycle per programme, which is
// the case where the cycle's row must stay.
bool TdmEstructuraGobierno::guardaFilaDelCiclo() {
  TnxMemQuery& informacion = DataSet(QStringLiteral("nxqInformacionInstitucional"));
  abrir(informacion);
  return !informacion.IsEmpty() &&
         !informacion.FieldByName(QStringLiteral("IdentificacionCICCarrera"))->AsBoolean();
}

// Works on nxqCarreras' current row, which is the programme just posted. Its row goes into the
// view matching CicloInicialComun.
void TdmEstructuraGobierno::ActualizarAlumnosCarreras(VistasAlumnos& vistas) {
  const TnxMemQuery& carreras = DataSet(QStringLiteral("nxqCarreras"));
  const QVariant carrera = carreras.FieldByName(kCarreraComun)->AsVariant();
  // The row is looked up in the table: a programme in neither view (not active) may have one.
  const bool tieneFila =
      !vistas.Base()
           ->Ejecutar(
               QStringLiteral("SELECT 1 FROM AlumnosCarrerasUA WHERE idCarreras = :idCarreras"),
               {{kCarreraComun, carrera}})
           .Filas.isEmpty();
  if (!tieneFila)
    agregarFilaCarrera(carreras.FieldByName(QStringLiteral("CicloInicialComun"))->AsBoolean()
                           ? vistas.ConCiclo()
                           : vistas.SinCiclo(),
                       carrera);
  // The cycle row is ensured before the count check below. The check can then remove it again.
  TnxMemQuery& conCiclo = vistas.ConCiclo();
  if (!conCiclo.Locate(kCarreraComun, 0)) agregarFilaCarrera(conCiclo, 0);
  // A unit that does not identify the cycle per programme keeps the cycle's row (the shared
  // counts' rule, which runs next, adds it back at once): deleting it here would lose its counts.
  if (conCiclo.RecordCount() < 2 && !guardaFilaDelCiclo() && conCiclo.Locate(kCarreraComun, 0))
    conCiclo.Delete();
}
