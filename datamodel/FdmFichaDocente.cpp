/*
 * Builds the teacher record's data module from a table of list definitions, each giving its SQL,
 * typed field list, written table, identity column, master and constants, which TqvModuloDatos
 * receives from definiciones(). The teacher list nxqDocentes is the root; most lists follow it by
 * idDocentes, and the activity lists of the current academic post follow ndsCargosDocentesActual
 * by idCargosDocentes. The constructor then adds behaviour: starting values for new rows, a
 * recount of the teacher's highest title after each title write or delete, a reread of the
 * per-teacher experience summary, mutual rereads of the two views of postgraduate links, and a
 * live weekly-hours total while a link is edited. CrearModuloFichaDocente hands the module out
 * with its datasets closed.
 */
#include "datamodel/FdmFichaDocente.h"

#include <functional>
#include <utility>
#include <vector>

#include "datamodel/qvFamilias.h"
#include "platform/nx/nxDataSet.h"
#include "session/qmtMemTable.h"

using qv::qvCampos;
using qv::qvGuardar;
using qv::qvNumeros;
using qv::qvSerie;

namespace {

// Master and key names detalle() links lists by: teacher lists follow kDocentes through
// kIdDocentes, and lists of the current academic post follow kCargoActual through kIdCargo.
const char* const kDocentes = "ndsDocentes";
const char* const kIdDocentes = "idDocentes";
// detalle() compares its maestro argument with this pointer, not with the text, so a post-level
// list must pass kCargoActual itself; an equal literal would be linked by idDocentes instead.
const char* const kCargoActual = "ndsCargosDocentesActual";
const char* const kIdCargo = "idCargosDocentes";

// Code 1000 means "other": the record's own free text stands for the code table's.
#define OTRO(codigo, libre, texto, n) \
  "CAST(CASE WHEN " codigo " = 1000 THEN " libre " ELSE " texto " END AS varchar(" #n "))"

// Both assume the post table is aliased CD and joined as in UNIONES_DISCIPLINA; DISCIPLINA(80),
// for example, yields CAST(CASE WHEN CD.idDisciplinas = 1000 THEN CD.OtraDisciplina ELSE
// DI.Disciplina END AS varchar(80)). In AREA_DESEMPENIO the area's varchar(162) holds two
// 80-character texts and the two-character ', ' between them.
#define DISCIPLINA(n) OTRO("CD.idDisciplinas", "CD.OtraDisciplina", "DI.Disciplina", n)
#define SUBDISCIPLINA(n) OTRO("CD.idSubdisciplinas", "CD.OtraSubdisciplina", "SD.Subdisciplina", n)

// The discipline texts of a post, with the area they make together.
#define AREA_DESEMPENIO \
  "  CD.OtraDisciplina, CD.OtraSubdisciplina, " DISCIPLINA(80) " AS Disciplina,\n"           \
  "  " SUBDISCIPLINA(80) " AS Subdisciplina,\n"                                              \
  "  CAST(" DISCIPLINA(80) " || ', ' || " SUBDISCIPLINA(80) " AS varchar(162)) AS AreaDesempenio\n"

// LEFT joins, so a post whose discipline or sub-discipline code has no row in the code table is
// still listed; its text then comes out NULL unless the code is 1000.
#define UNIONES_DISCIPLINA                                                       \
  "LEFT JOIN SIS_MIRTEL.Disciplinas DI ON DI.idDisciplinas = CD.idDisciplinas\n" \
  "LEFT JOIN SIS_MIRTEL.Subdisciplinas SD ON SD.idSubdisciplinas = CD.idSubdisciplinas\n"

// t is the alias of the table holding idInstitucionesUniversitarias; the joined table is always
// called IU, the alias the OTRO institution texts read.
#define UNION_INSTITUCION(t)                                                                     \
  "LEFT JOIN SIS_MIRTEL.InstitucionesUniversitarias IU ON IU.idInstitucionesUniversitarias = " t \
  ".idInstitucionesUniversitarias\n"

// A teaching post, current or past: institution, situation, designation and discipline texts.
#define CARGO_DOCENTE(horas, filtro) \
  "SELECT CD.idCargosDocentes, CD.idDocentes, CD.idTiposCargo, " horas                        \
  "CD.idSituacionesCargoDocente,\n"                                                           \
  "  CD.idInstitucionesUniversitarias, CD.idTiposDesignacion, CD.idSubdisciplinas, "          \
  "CD.idDisciplinas,\n"                                                                       \
  "  CD.OtraInstitucion, " OTRO("CD.idInstitucionesUniversitarias", "CD.OtraInstitucion",     \
                                "IU.InstitucionUniversitaria", 100) " AS Institucion,\n"      \
  "  CD.Facultad, CD.Departamento, CD.Catedra, IU.InstitucionUniversitaria, CD.Cargo,\n"      \
  "  " OTRO("CD.idSituacionesCargoDocente", "CD.OtraSituacion", "SCD.SituacionCargoDocente",  \
            30) " AS Situacion,\n"                                                            \
  "  CD.OtraSituacion, CD.FechaInicio, CD.FechaFinalizacion, TD.TipoDesignacion,\n"           \
  AREA_DESEMPENIO                                                                             \
  "FROM CargosDocentes CD\n" UNION_INSTITUCION("CD")                                          \
  "LEFT JOIN SIS_MODELO.SituacionesCargoDocente SCD ON SCD.idSituacionesCargoDocente = "      \
  "CD.idSituacionesCargoDocente\n"                                                            \
  "LEFT JOIN SIS_MODELO.TiposDesignacion TD ON TD.idTiposDesignacion = CD.idTiposDesignacion\n" \
  UNIONES_DISCIPLINA                                                                          \
  "WHERE\n"                                                                                   \
  "  " filtro " AND (CD.idDocentes = :idDocentes)"

// A non-academic post: the institution is the record's own text.
#define CARGO_NO_ACADEMICO(columnas, filtro)                                               \
  "SELECT CD.idCargosDocentes, CD.idDocentes, CD.idTiposCargo, CD.HsRelojSemanales,\n"     \
  "  CD.CantSemanasAnuales, " columnas                                                     \
  "CD.idDisciplinas, CD.idSubdisciplinas,\n"                                               \
  "  CD.OtraInstitucion AS Institucion, CD.FechaInicio, CD.FechaFinalizacion, CD.Cargo,\n" \
  "  CD.FuncionesResponsabilidades,\n" AREA_DESEMPENIO                                     \
  "FROM CargosDocentes CD\n" UNIONES_DISCIPLINA                                            \
  "WHERE\n"                                                                                \
  "  " filtro " AND (CD.idDocentes = :idDocentes)"

// The columns of a non-academic or hospital post written from a field of another name or as
// constants: the institution's text goes to OtraInstitucion.
#define CONSTANTES_CARGO(tipo, actual) \
  "idTiposCargo " tipo "; Actual " actual "; OtraInstitucion :Institucion"

// An inner join to TiposTitulo, so a title whose type code has no row there is not listed; filtro
// picks each list's title types: 1 for grado, 5 for tertiary, every other type for postgraduate.
#define TITULOS(filtro) \
  "SELECT T.idTitulos, T.idDocentes, T.idTiposTitulo, T.idInstitucionesUniversitarias, "      \
  "T.Titulo,\n"                                                                               \
  "  T.OtraInstitucion, " OTRO("T.idInstitucionesUniversitarias", "T.OtraInstitucion",        \
                               "IU.InstitucionUniversitaria", 100) " AS Institucion,\n"       \
  "  T.Pais, T.AnioObtencion, TT.TipoTitulo\n"                                                \
  "FROM Titulos T\n"                                                                          \
  "JOIN SIS_MIRTEL.TiposTitulo TT ON TT.idTiposTitulo = T.idTiposTitulo\n" UNION_INSTITUCION( \
      "T") "WHERE\n"                                                                          \
           "  " filtro " AND (T.idDocentes = :idDocentes)"

// Field lists name columns in comma-separated runs that share the type code after them, so here
// the four ids are I, Titulo is S160, and OtraInstitucion and Institucion share S100, the width
// the Institucion expression is cast to.
#define CAMPOS_TITULO                                                                    \
  "idTitulos, idDocentes, idTiposTitulo, idInstitucionesUniversitarias I; Titulo S160; " \
  "OtraInstitucion, Institucion S100; Pais S40; AnioObtencion S4; TipoTitulo S20"

// tipo is pasted in as a literal; dataSets() uses codes 1 to 5, one per publication list, and
// writes the same code as a constant, so a new row comes back in the list it was added to.
// Expuesto is cast to varchar(500), the S500 width the lists declare.
#define PUBLICACIONES(tipo)                                                             \
  "SELECT P.idPublicaciones, P.idTiposPublicacion, P.idDocentes, TP.TipoPublicacion,\n" \
  "  P.Autores, P.Editores, P.Publicacion, P.AnioPublicacion,\n"                        \
  "  CAST(P.Expuesto AS varchar(500)) AS Expuesto, P.Volumen, P.Editorial, "            \
  "P.PalabrasClave,\n"                                                                  \
  "  P.LugarImpresion, P.LugarRealizacion, P.Paginas\n"                                 \
  "FROM Publicaciones P\n"                                                              \
  "LEFT JOIN SIS_MODELO.TiposPublicacion TP ON TP.idTiposPublicacion = "                \
  "P.idTiposPublicacion\n"                                                              \
  "WHERE\n"                                                                             \
  "  (P.idTiposPublicacion = " tipo ") AND (P.idDocentes = :idDocentes)"

// protegido is the literal True or False; the matching 'Protegido True' or 'Protegido False'
// constant in dataSets() keeps each new product in the list it was entered in.
#define PRODUCTOS(protegido)                                                   \
  "SELECT PR.idProductos, PR.idDocentes, PR.Protegido, PR.FechaOtorgamiento, " \
  "PR.FechaSolicitud,\n"                                                       \
  "  PR.Titular, PR.Producto, PR.Descripcion\n"                                \
  "FROM Productos PR\n"                                                        \
  "WHERE\n"                                                                    \
  "  (PR.Protegido = " protegido ") AND (PR.idDocentes = :idDocentes)"

// The weekly hours of a postgraduate link, each empty one as 0.
const QStringList kHoras = {QStringLiteral("HsDocencia"), QStringLiteral("HsInvestigacion"),
                            QStringLiteral("HsGestion"),  QStringLiteral("HsDireccionTesis"),
                            QStringLiteral("HsTutor"),    QStringLiteral("HsOtrasActividades")};

// A postgraduate link's columns with its computed texts and total, and the joins; `extra` adds
// columns of the joined tables.
QString sqlVinculacion(const char* extra, const char* uniones, const char* condicion) {
  // The first argument becomes the sum zConvertirNull(VCP.HsDocencia) +
  // zConvertirNull(VCP.HsInvestigacion) + … over the six kHoras names. extra is pasted straight
  // after the TotalHsSemanales alias, so it must start with its own comma, and uniones straight
  // before WHERE, so it must end with a newline; both callers in dataSets() do so. The
  // multi-argument arg() fills %1 to %4 in a single pass.
  return QStringLiteral(
             "SELECT VCP.*,\n"
             "  CAST(CASE WHEN VCP.VinculacionEstable = True THEN 'Estable' ELSE 'Invitado' END\n"
             "    AS varchar(8)) AS Vinculacion,\n"
             "  CAST(%1 AS integer) AS TotalHsSemanales%2\n"
             "FROM VinculacionCarrerasPosgrado VCP\n"
             "%3"
             "WHERE\n"
             "  %4")
      .arg(qvSerie(QStringLiteral("zConvertirNull(VCP.%1)"), kHoras, QStringLiteral(" + ")),
           QLatin1String(extra), QLatin1String(uniones), QLatin1String(condicion));
}

// TotalHsSemanales is the sum sqlVinculacion computes in the query;
// ndsVinculacionCarrerasPosgradoDataChange keeps it in step while a row is edited.
#define CAMPOS_VINCULACION                                                                    \
  "idVinculacionCarrerasPosgrado, idCarreras, idDocentes, HsDocencia, HsInvestigacion, "      \
  "HsGestion, HsDireccionTesis, HsTutor, HsOtrasActividades, SemanasDocencia, "               \
  "SemanasInvestigacion, SemanasGestion, SemanasDireccionTesis, SemanasTutor, "               \
  "SemanasOtrasActividades, AntiguedadAnios, TotalHsSemanales, idCargosDocentes I; "          \
  "ResideLugarDictado, VinculacionEstable, CuerpoTutores, Director, MiembroComiteAcademico, " \
  "ModalidadDictado B; FechaDesignacion D; DescripcionActividades S1100"

// E1..E8: whether the teacher has an experience of each type.
QString sqlExperienciasDocente() {
  // qvSerie fills the pattern once per number from qvNumeros(1, 8) and joins the columns with a
  // comma and newline, giving E1 to E8. Rows are grouped over the whole table and HAVING keeps the
  // current teacher's group, so a teacher with no experiences gets no row at all. For example, two
  // experiences of type 3 make E3 'Sí' and the other seven 'No'.
  return QStringLiteral(
             "SELECT EE.idDocentes,\n"
             "  %1\n"
             "FROM EXPERIENCIASEVALUACION EE\n"
             "GROUP BY EE.idDocentes\n"
             "HAVING\n"
             "  (EE.idDocentes = :idDocentes)")
      .arg(qvSerie(QStringLiteral("CAST(CASE WHEN COUNT(*) FILTER (WHERE "
                                  "EE.idTiposExperienciaDocente = %1) > 0 THEN 'Sí' ELSE 'No' "
                                  "END AS varchar(2)) AS E%1"),
                   qvNumeros(1, 8), QStringLiteral(",\n  ")));
}

// Every join is LEFT, so a teacher with no address or with unmatched codes still appears;
// idProvincias and the address columns come from the Domicilios row that idDomicilios points to.
// The discipline texts follow the code-1000 rule of OTRO, here at width 255.
#define SQL_DOCENTES \
  "SELECT D.idDocentes, D.idDisciplinas, D.idSubdisciplinas, D.TesisDoctsConcluidas,\n"       \
  "  D.TesisMasterActuales, D.TesisDoctsActuales, D.TesisMasterConcluidas, D.idDomicilios,\n" \
  "  DOM.idProvincias, D.idCategoriasIncentivos, D.idCategoriasCONICET, D.idTiposTitulo,\n"   \
  "  D.TesinasTPConcluidas, D.TesinasTPActuales, D.Apellido, P.Provincia, D.Nombre,\n"        \
  "  DOM.Localidad, DOM.Telefono, DOM.Pais, DOM.Fax, DOM.CorreoElectronico,\n"                \
  "  CAST(UPPER(D.Apellido) || ' ' || D.Nombre AS varchar(297)) AS ApellidoNombre,\n"         \
  "  D.Cuit, D.Sexo, D.FechaNacimiento, D.Especialidad, D.OtraDisciplina,\n"                  \
  "  D.OtraSubdisciplina, D.OtraInformacion, DOM.Calle, DOM.Numero, DOM.Piso,\n"              \
  "  DOM.Departamento, DOM.CodigoPostal, D.InvestigacionIncentivos, D.InvestigacionCONICET,\n" \
  "  D.InvestigacionOtro, D.DesempenioNoAcademico, D.CarreraFormacionDocente,\n"              \
  "  CI.CategoriaIncentivos, CC.CategoriaCONICET,\n"                                          \
  "  " OTRO("D.idDisciplinas", "D.OtraDisciplina", "DI.Disciplina", 255) " AS Disciplina,\n"  \
  "  " OTRO("D.idSubdisciplinas", "D.OtraSubdisciplina", "SD.Subdisciplina",                  \
            255) " AS Subdisciplina,\n"                                                       \
  "  TT.TipoTitulo AS TituloMaximo, D.ExperienciaEducacionDistancia\n"                        \
  "FROM Docentes D\n"                                                                         \
  "LEFT JOIN Domicilios DOM ON DOM.idDomicilios = D.idDomicilios\n"                           \
  "LEFT JOIN SIS_MIRTEL.Disciplinas DI ON DI.idDisciplinas = D.idDisciplinas\n"               \
  "LEFT JOIN SIS_MIRTEL.Subdisciplinas SD ON SD.idSubdisciplinas = D.idSubdisciplinas\n"      \
  "LEFT JOIN SIS_MIRTEL.Provincias P ON P.idProvincias = DOM.idProvincias\n"                  \
  "LEFT JOIN SIS_MIRTEL.CategoriasIncentivos CI ON CI.idCategoriasIncentivos = "              \
  "D.idCategoriasIncentivos\n"                                                                \
  "LEFT JOIN SIS_MIRTEL.CategoriasCONICET CC ON CC.idCategoriasCONICET = "                    \
  "D.idCategoriasCONICET\n"                                                                   \
  "LEFT JOIN SIS_MIRTEL.TiposTitulo TT ON TT.idTiposTitulo = D.idTiposTitulo\n"               \
  "ORDER BY D.Apellido, D.Nombre"

// Management posts, type 2, current and past together: Actual is a column here rather than a
// filter, unlike the academic and non-academic lists, which split on it.
#define SQL_GESTION \
  "SELECT CD.idCargosDocentes, CD.idDocentes, CD.idTiposCargo, CD.HsRelojSemanales,\n"         \
  "  CD.CantSemanasAnuales, CD.idInstitucionesUniversitarias, IU.InstitucionUniversitaria,\n"  \
  "  CD.OtraInstitucion, " OTRO("CD.idInstitucionesUniversitarias", "CD.OtraInstitucion",      \
                                "IU.InstitucionUniversitaria", 100) " AS Institucion,\n"       \
  "  CD.Cargo, CD.FechaInicio, CD.FechaFinalizacion, CD.Actual\n"                              \
  "FROM CargosDocentes CD\n" UNION_INSTITUCION("CD")                                           \
  "WHERE\n"                                                                                    \
  "  (CD.idTiposCargo = 2) AND (CD.idDocentes = :idDocentes)"

// A participation type of 1000 shows OtroTipoParticipacion in place of the code table's text.
#define SQL_REUNIONES \
  "SELECT RC.idReunionesCientificas, RC.idDocentes, RC.idTiposParticipacion,\n"                \
  "  RC.ReunionCientifica, RC.Evento, RC.Lugar, RC.Fecha, RC.OtroTipoParticipacion,\n"         \
  "  " OTRO("RC.idTiposParticipacion", "RC.OtroTipoParticipacion", "TP.TipoParticipacion",     \
            80) " AS TipoParticipacion\n"                                                      \
  "FROM ReunionesCientificas RC\n"                                                             \
  "LEFT JOIN SIS_MODELO.TiposParticipacion TP ON TP.idTiposParticipacion = "                   \
  "RC.idTiposParticipacion\n"                                                                  \
  "WHERE\n"                                                                                    \
  "  (RC.idDocentes = :idDocentes)"

// Returns the type text twice: TipoExperienciaDocente applies the code-1000 rule, while the column
// quoted as "TED.TipoExperienciaDocente" is the code table's own text, and the field list names it
// the same way.
#define SQL_EXPERIENCIAS \
  "SELECT EE.idExperienciasEvaluacion, EE.idDocentes, EE.idTiposExperienciaDocente,\n"         \
  "  EE.InstitucionConvocante, EE.Lugar,\n"                                                    \
  "  " OTRO("EE.idTiposExperienciaDocente", "EE.OtroTipoExperienciaDocente",                   \
            "TED.TipoExperienciaDocente", 70) " AS TipoExperienciaDocente,\n"                  \
  "  TED.TipoExperienciaDocente AS \"TED.TipoExperienciaDocente\", EE.Fecha,\n"                \
  "  EE.OtroTipoExperienciaDocente\n"                                                          \
  "FROM ExperienciasEvaluacion EE\n"                                                           \
  "LEFT JOIN SIS_MODELO.TiposExperienciaDocente TED ON TED.idTiposExperienciaDocente = "       \
  "EE.idTiposExperienciaDocente\n"                                                             \
  "WHERE\n"                                                                                    \
  "  (EE.idDocentes = :idDocentes)"

// The institution rule is the same as for titles: code 1000 takes CFD.OtraInstitucion.
#define SQL_FORMACION_DOCENTE \
  "SELECT CFD.idCarreraFormacionDocente, CFD.idDocentes, CFD.idInstitucionesUniversitarias,\n" \
  "  CFD.DuracionCarrera, CFD.UnidadAcademica, CFD.OtraInstitucion,\n"                         \
  "  " OTRO("CFD.idInstitucionesUniversitarias", "CFD.OtraInstitucion",                        \
            "IU.InstitucionUniversitaria", 100) " AS Institucion,\n"                           \
  "  IU.InstitucionUniversitaria, CFD.Titulo, CFD.AnioObtencion\n"                             \
  "FROM CarreraFormacionDocente CFD\n" UNION_INSTITUCION("CFD")                                \
  "WHERE\n"                                                                                    \
  "  (CFD.idDocentes = :idDocentes)"

// Only current hospital posts, type 4; the list's constants write idTiposCargo 4 and Actual True,
// so a row entered here matches the filter when read back.
#define SQL_HOSPITALARIO                                                                   \
  "SELECT CD.idCargosDocentes, CD.idDocentes, CD.idTiposCargo, CD.AnioInicio, CD.Cargo,\n" \
  "  CD.Servicio, CD.OtraInstitucion AS Institucion, CD.Actual\n"                          \
  "FROM CargosDocentes CD\n"                                                               \
  "WHERE\n"                                                                                \
  "  (CD.idTiposCargo = 4) AND (CD.Actual = True) AND (CD.idDocentes = :idDocentes)"

// The teacher's highest title other than 5, and 5 for a tertiary title, lowest first.
#define SQL_TITULO_MAXIMO                                                                      \
  "SELECT TT.idTiposTitulo\n"                                                                  \
  "FROM SIS_MODELO.TiposTitulo TT\n"                                                           \
  "WHERE\n"                                                                                    \
  "  ((TT.idTiposTitulo = (SELECT MAX(T.idTiposTitulo) FROM Titulos T WHERE (T.idDocentes = "  \
  ":idDocentes) AND (T.idTiposTitulo <> 5))) OR ((TT.idTiposTitulo = 5) AND EXISTS (SELECT 1 " \
  "FROM Titulos T WHERE (T.idDocentes = :idDocentes) AND (T.idTiposTitulo = 5)))) ORDER BY "   \
  "TT.idTiposTitulo"

// A new current teaching post is stored without its dates; its updates write them.
#define INSERTAR_CARGO_ACTUAL                                                                   \
  "INSERT INTO CargosDocentes\n"                                                                \
  "(idCargosDocentes, idDocentes, idTiposCargo, idInstitucionesUniversitarias,\n"               \
  "  idSituacionesCargoDocente, HsRelojSemanales, CantSemanasAnuales, AnioInicio,\n"            \
  "  idDisciplinas, idSubdisciplinas, idTiposDesignacion, OtraInstitucion, Facultad,\n"         \
  "  Departamento, Catedra, Cargo, OtraSituacion, Actual, OtraDisciplina, OtraSubdisciplina)\n" \
  "VALUES (NULL, :idDocentes, 1, :idInstitucionesUniversitarias,\n"                             \
  "  :idSituacionesCargoDocente, :HsRelojSemanales, :CantSemanasAnuales, :AnioInicio,\n"        \
  "  :idDisciplinas, :idSubdisciplinas, :idTiposDesignacion, :OtraInstitucion, :Facultad,\n"    \
  "  :Departamento, :Catedra, :Cargo, :OtraSituacion, True, :OtraDisciplina,\n"                 \
  "  :OtraSubdisciplina)"

// Ends with '; ' so each publication list can append its own fields directly after it.
#define CAMPOS_PUBLICACION \
  "idPublicaciones, idTiposPublicacion, idDocentes I; TipoPublicacion S30; "

// Books and book chapters share their fields.
#define CAMPOS_LIBRO                                                   \
  CAMPOS_PUBLICACION                                                   \
  "Autores, Publicacion, Editores S200; AnioPublicacion S4; "          \
  "Expuesto S500; Editorial, PalabrasClave S100; LugarImpresion S50; " \
  "Paginas S9"

// A list of the current teacher (or of the current teaching post) written to its own table,
// whose key is "id" followed by the table's name.
TqvDataSetDef detalle(const char* nombre, const char* sql, const char* campos, const char* tabla,
                      const char* constantes = nullptr, const char* insertar = nullptr,
                      const char* maestro = kDocentes) {
  // The identity column is 'id' plus the table name, so Titulos gives idTitulos. The master key is
  // idCargosDocentes only when maestro is the kCargoActual pointer, otherwise idDocentes, so the
  // default maestro links by teacher. constantes and insertar stay null unless given.
  return {.nombre = nombre,
          .sql = sql,
          .campos = qvGuardar(qvCampos(QString::fromUtf8(campos))),
          .tabla = tabla,
          .identity = qvGuardar(QStringLiteral("id") + QLatin1String(tabla)),
          .maestro = maestro,
          .campoMaestro = maestro == kCargoActual ? kIdCargo : kIdDocentes,
          .constantes = constantes,
          .insertar = insertar};
}

// A code list, read whole.
TqvDataSetDef codigos(const char* nombre, const char* sql, const char* campos) {
  // Only name, SQL and fields are set: no table, identity or master.
  return {.nombre = nombre, .sql = sql, .campos = qvGuardar(qvCampos(QString::fromUtf8(campos)))};
}

// The teachers. Every teacher shows, whatever address or codes the row holds; a teacher written
// without an address gets one when it is next written, so the address typed in is kept.
TqvDataSetDef docentes() {
  // Only the update statement is replaced; it is rebuilt from the standard statements qvSentencias
  // makes for this same definition.
  TqvDataSetDef def{
      .nombre = "nxqDocentes",
      .sql = SQL_DOCENTES,
      .campos = qvGuardar(qvCampos(QStringLiteral(
          "idDocentes, idDisciplinas, idSubdisciplinas, TesisDoctsConcluidas, "
          "TesisMasterActuales, TesisDoctsActuales, TesisMasterConcluidas, idDomicilios, "
          "idProvincias, idCategoriasIncentivos, idCategoriasCONICET, idTiposTitulo, "
          "TesinasTPConcluidas, TesinasTPActuales I; Apellido, Provincia S35; Nombre, "
          "Localidad, Telefono, Pais, Fax, CorreoElectronico S40; ApellidoNombre S297; "
          "Cuit S13; Sexo S9; FechaNacimiento D; Especialidad, OtraDisciplina, "
          "OtraSubdisciplina S80; OtraInformacion S2000; Calle S55; Numero, Piso, "
          "Departamento S5; CodigoPostal S8; InvestigacionIncentivos, "
          "InvestigacionCONICET, InvestigacionOtro, DesempenioNoAcademico, "
          "CarreraFormacionDocente B; CategoriaIncentivos, CategoriaCONICET S30; "
          "Disciplina, Subdisciplina S255; TituloMaximo S20; "
          "ExperienciaEducacionDistancia S1100"))),
      .tabla = "Docentes",
      .identity = "idDocentes",
      .domicilio = true};
  const TqvSentencias usuales = qvSentencias(def);
  // The teacher's address key before the edit, read from the OLD_ parameter; NULL means the
  // teacher was stored without an address.
  const QString anterior = QStringLiteral("CAST(:OLD_idDomicilios AS integer)");
  // The first statement of the standard insert, turned into INSERT … SELECT so it can carry a
  // condition. Example: 'INSERT INTO T (a, b)\nVALUES (:a, :b)' becomes 'INSERT INTO T (a,
  // b)\nSELECT :a, :b\nWHERE CAST(:OLD_idDomicilios AS integer) IS NULL', which inserts nothing
  // when the teacher already had an address. It relies on that statement ending with the values'
  // closing parenthesis.
  QString alta = usuales.insertar.section(QStringLiteral(";\n"), 0, 0);
  alta.replace(QStringLiteral("\nVALUES ("), QStringLiteral("\nSELECT "));
  alta.chop(1);  // the closing parenthesis of the values
  alta += QStringLiteral("\nWHERE %1 IS NULL").arg(anterior);
  QString cambio = usuales.modificar;
  // The teacher's update also sets idDomicilios: the old key when there was one, otherwise
  // veld.ultima_clave(). The match is on '\nWHERE idDocentes', so only the statement filtered by
  // the teacher's key is changed.
  cambio.replace(
      QStringLiteral("\nWHERE idDocentes"),
      QStringLiteral(",\n  idDomicilios = COALESCE(%1, veld.ultima_clave())\nWHERE idDocentes")
          .arg(anterior));
  // The conditional insert is placed after every ';\n' separator of the update, so it runs ahead
  // of whatever statement follows each separator; an update with no separator gets no insert.
  cambio.replace(QStringLiteral(";\n"), QStringLiteral(";\n") + alta + QStringLiteral(";\n"));
  def.modificar = qvGuardar(cambio);
  return def;
}

// The lists in creation order, each detail after its master: nxqDocentes precedes every teacher
// list, and nxqCargosDocentesActual precedes the two lists linked by idCargosDocentes. Grado and
// tertiary titles write a fixed type, while postgraduate titles keep the type editable over every
// code but 1 and 5 and start at 2 from valoresIniciales().
std::vector<TqvDataSetDef> dataSets() {
  // nxqExperienciasEvaluacionDocente and sqlTituloMaximo are written out without detalle(): they
  // name a master but no table or identity.
  return {
      codigos("nxqCategoriasCONICET",
              "SELECT CC.idCategoriasCONICET, CC.CategoriaCONICET\n"
              "FROM SIS_MIRTEL.CategoriasCONICET CC\n"
              "ORDER BY CC.idCategoriasCONICET",
              "idCategoriasCONICET I; CategoriaCONICET S30"),
      codigos("nxqCategoriasIncentivos",
              "SELECT CI.idCategoriasIncentivos, CI.CategoriaIncentivos\n"
              "FROM SIS_MIRTEL.CategoriasIncentivos CI\n"
              "ORDER BY CI.idCategoriasIncentivos",
              "idCategoriasIncentivos I; CategoriaIncentivos S30"),
      codigos("nxqTiposExperienciaDocente",
              "SELECT TED.idTiposExperienciaDocente, TED.TipoExperienciaDocente\n"
              "FROM SIS_MODELO.TiposExperienciaDocente TED\n"
              "ORDER BY TED.idTiposExperienciaDocente",
              "idTiposExperienciaDocente I; TipoExperienciaDocente S70"),
      codigos("nxqTiposParticipacion",
              "SELECT TP.idTiposParticipacion, TP.TipoParticipacion\n"
              "FROM SIS_MODELO.TiposParticipacion TP\n"
              "ORDER BY TP.idTiposParticipacion",
              "idTiposParticipacion I; TipoParticipacion S50"),
      docentes(),
      detalle("nxqTitulosGrado", TITULOS("(T.idTiposTitulo = 1)"), CAMPOS_TITULO, "Titulos",
              "idTiposTitulo 1"),
      detalle("nxqTitulosPosgrado", TITULOS("(T.idTiposTitulo NOT IN (1, 5))"), CAMPOS_TITULO,
              "Titulos"),
      detalle("nxqTitulosTerciarios", TITULOS("(T.idTiposTitulo = 5)"), CAMPOS_TITULO, "Titulos",
              "idTiposTitulo 5"),
      detalle("nxqCargosDocentesPasado",
              CARGO_DOCENTE("", "(CD.idTiposCargo = 1) AND (CD.Actual = False)"),
              "idCargosDocentes, idDocentes, idTiposCargo, idSituacionesCargoDocente, "
              "idInstitucionesUniversitarias, idTiposDesignacion, idSubdisciplinas, "
              "idDisciplinas I; OtraInstitucion, Institucion, Facultad, Departamento, "
              "Catedra, InstitucionUniversitaria S100; Cargo S50; Situacion, "
              "OtraSituacion S30; FechaInicio, FechaFinalizacion D; TipoDesignacion S20; "
              "OtraDisciplina, OtraSubdisciplina, Disciplina, Subdisciplina S80; "
              "AreaDesempenio S162; calculado: REVISADO B",
              "CargosDocentes", "idTiposCargo 1; Actual False"),
      detalle("nxqCargosDocentesActual",
              CARGO_DOCENTE("CD.HsRelojSemanales, CD.CantSemanasAnuales, CD.AnioInicio,\n  ",
                            "(CD.idTiposCargo = 1) AND (CD.Actual = True)"),
              "idCargosDocentes, idDocentes, idTiposCargo, HsRelojSemanales, "
              "CantSemanasAnuales, AnioInicio, idSituacionesCargoDocente, "
              "idInstitucionesUniversitarias, idSubdisciplinas, idDisciplinas, "
              "idTiposDesignacion I; InstitucionUniversitaria, OtraInstitucion, Institucion, "
              "Facultad, Departamento, Catedra S100; Cargo S50; Situacion, OtraSituacion S30; "
              "FechaInicio, FechaFinalizacion D; OtraDisciplina, OtraSubdisciplina, "
              "Disciplina, Subdisciplina S80; AreaDesempenio S162; TipoDesignacion S20",
              "CargosDocentes", "idTiposCargo 1; Actual True", INSERTAR_CARGO_ACTUAL),
      detalle("nxqCargosDocentesGestion", SQL_GESTION,
              "idCargosDocentes, idDocentes, idTiposCargo, HsRelojSemanales, "
              "CantSemanasAnuales, idInstitucionesUniversitarias I; "
              "InstitucionUniversitaria, OtraInstitucion, Institucion S100; Cargo S50; "
              "FechaInicio, FechaFinalizacion D; Actual B; calculado: REVISADO B",
              "CargosDocentes", "idTiposCargo 2"),
      detalle(
          "nxqCargosDocentesNoAcademicoActual",
          CARGO_NO_ACADEMICO("CD.AnioInicio, CD.idInstitucionesUniversitarias, CD.Servicio,\n  ",
                             "(CD.idTiposCargo = 3) AND (CD.Actual = True)"),
          "idCargosDocentes, idDocentes, idTiposCargo, HsRelojSemanales, "
          "CantSemanasAnuales, AnioInicio, idDisciplinas, idSubdisciplinas, "
          "idInstitucionesUniversitarias I; Institucion, Servicio S100; FechaInicio D; "
          "Cargo S50; FuncionesResponsabilidades S1000; OtraDisciplina, "
          "OtraSubdisciplina, Disciplina, Subdisciplina S80; AreaDesempenio S162; "
          "calculado: REVISADO B",
          "CargosDocentes", CONSTANTES_CARGO("3", "True") "; idInstitucionesUniversitarias 1000"),
      detalle("nxqCargosDocentesNoAcademicoPasado",
              CARGO_NO_ACADEMICO("", "(CD.idTiposCargo = 3) AND (CD.Actual = False)"),
              "idCargosDocentes, idDocentes, idTiposCargo, HsRelojSemanales, "
              "CantSemanasAnuales, idDisciplinas, idSubdisciplinas I; Institucion S100; "
              "FechaInicio, FechaFinalizacion D; Cargo S50; FuncionesResponsabilidades S1000; "
              "OtraDisciplina, OtraSubdisciplina, Disciplina, Subdisciplina S80; "
              "AreaDesempenio S162; calculado: REVISADO B",
              "CargosDocentes", CONSTANTES_CARGO("3", "False")),
      detalle("nxqAntecedentesInvestigacion",
              "SELECT AI.*\n"
              "FROM AntecedentesInvestigacion AI\n"
              "WHERE\n"
              "  (AI.idDocentes = :idDocentes)",
              "idAntecedentesInvestigacion, idDocentes I; Institucion S100; Categoria S30",
              "AntecedentesInvestigacion"),
      detalle("nxqProyectosInvestigacion",
              "SELECT PI.*\n"
              "FROM ProyectosInvestigacion PI\n"
              "WHERE\n"
              "  (PI.idDocentes = :idDocentes)",
              "idProyectosInvestigacion, idDocentes I; TituloProyecto S150; InstitucionSede, "
              "InstitucionFinanciadora S100; FechaInicio, FechaFinalizacion D; "
              "CaracterParticipacion S30; Resultados S1500",
              "ProyectosInvestigacion"),
      detalle("nxqPublicacionesRevistasConArbitrajeD", PUBLICACIONES("1"),
              "Autores, Editores, Publicacion S200; AnioPublicacion S4; Expuesto S500; "
              "Volumen S3; Editorial, PalabrasClave S100; LugarImpresion, "
              "LugarRealizacion S50; Paginas S9; idPublicaciones, idTiposPublicacion, "
              "idDocentes I",
              "Publicaciones", "idTiposPublicacion 1"),
      detalle("nxqPublicacionesRevistasSinArbitrajeD", PUBLICACIONES("2"),
              CAMPOS_PUBLICACION
              "Autores, Publicacion S200; AnioPublicacion S4; Expuesto S500; Volumen S3; "
              "Paginas S9; PalabrasClave S100; LugarImpresion S50",
              "Publicaciones", "idTiposPublicacion 2"),
      detalle("nxqPublicacionesLibrosCapD", PUBLICACIONES("4"), CAMPOS_LIBRO, "Publicaciones",
              "idTiposPublicacion 4"),
      detalle("nxqPublicacionesLibrosD", PUBLICACIONES("3"), CAMPOS_LIBRO, "Publicaciones",
              "idTiposPublicacion 3"),
      detalle("nxqPublicacionesTrabajosD", PUBLICACIONES("5"),
              CAMPOS_PUBLICACION "Autores, Publicacion S200; AnioPublicacion S4; Expuesto S500; "
                                 "LugarRealizacion S50; PalabrasClave S100",
              "Publicaciones", "idTiposPublicacion 5"),
      detalle("nxqProductosProtegidosD", PRODUCTOS("True"),
              "idProductos, idDocentes I; Protegido B; FechaOtorgamiento, FechaSolicitud D; "
              "Titular S100; Producto S200",
              "Productos", "Protegido True"),
      detalle("nxqProductosNoProtegidosD", PRODUCTOS("False"),
              "idProductos, idDocentes I; Producto S200; Descripcion S500; Protegido B",
              "Productos", "Protegido False"),
      detalle("nxqReunionesCientificas", SQL_REUNIONES,
              "idReunionesCientificas, idDocentes, idTiposParticipacion I; "
              "ReunionCientifica S200; Evento S300; Lugar S70; Fecha D; "
              "OtroTipoParticipacion, TipoParticipacion S80",
              "ReunionesCientificas"),
      {.nombre = "nxqExperienciasEvaluacionDocente",
       .sql = qvGuardar(sqlExperienciasDocente()),
       .campos = qvGuardar(qvCampos(QStringLiteral("idDocentes I; E{1–8} S2"))),
       .maestro = kDocentes,
       .campoMaestro = kIdDocentes},
      detalle("nxqExperienciasEvaluacion", SQL_EXPERIENCIAS,
              "idExperienciasEvaluacion, idDocentes, idTiposExperienciaDocente I; "
              "InstitucionConvocante S100; Lugar, TipoExperienciaDocente, "
              "TED.TipoExperienciaDocente S70; Fecha D; OtroTipoExperienciaDocente S50",
              "ExperienciasEvaluacion"),
      detalle("nxqCargosDocentesActividadesGrado",
              "SELECT CAG.*\n"
              "FROM CargosActividadesGrado CAG\n"
              "WHERE\n"
              "  (CAG.idCargosDocentes = :idCargosDocentes)",
              "idCargosActividadesGrado, idNivelesEducativos, idCargosDocentes, "
              "AntiguedadFuncion I; ActividadCurricular S100; Carreras S1600; PlanEstudios S4",
              "CargosActividadesGrado", nullptr, nullptr, kCargoActual),
      detalle("nxqCarreraFormacionDocente", SQL_FORMACION_DOCENTE,
              "idCarreraFormacionDocente, idDocentes, idInstitucionesUniversitarias, "
              "DuracionCarrera I; UnidadAcademica, OtraInstitucion, Institucion, "
              "InstitucionUniversitaria S100; Titulo S160; AnioObtencion S4",
              "CarreraFormacionDocente"),
      detalle("nxqVinculacionCarrerasPosgrado",
              qvGuardar(sqlVinculacion(
                  ",\n  CAST(CASE WHEN VCP.ModalidadDictado = True THEN 'Presencial'\n"
                  "    ELSE 'Semipresencial o a distancia' END AS varchar(28)) AS Modalidad",
                  "LEFT JOIN CargosDocentes CD ON CD.idCargosDocentes = VCP.idCargosDocentes\n",
                  "(VCP.idDocentes = :idDocentes)")),
              "Vinculacion S8; " CAMPOS_VINCULACION "; Modalidad S28; Carrera S100; "
              "ActividadesCurriculares S1600",
              "VinculacionCarrerasPosgrado"),
      detalle("nxqCargosDocentesHospitalarioActual", SQL_HOSPITALARIO,
              "idCargosDocentes, idDocentes, idTiposCargo, AnioInicio I; Cargo S50; "
              "Servicio, Institucion S100; Actual B",
              "CargosDocentes",
              CONSTANTES_CARGO("4", "True") "; idInstitucionesUniversitarias 1000"),
      detalle("nxqCargosDocentesActividadesPosgrado",
              qvGuardar(sqlVinculacion(",\n  D.Apellido, D.Nombre",
                                       "LEFT JOIN Docentes D ON D.idDocentes = VCP.idDocentes\n",
                                       "(VCP.idCargosDocentes = :idCargosDocentes)")),
              "Vinculacion S8; Apellido S35; Nombre S40; " CAMPOS_VINCULACION
              "; Carrera S100; ActividadesCurriculares S1600",
              "VinculacionCarrerasPosgrado", nullptr, nullptr, kCargoActual),
      {.nombre = "sqlTituloMaximo",
       .sql = SQL_TITULO_MAXIMO,
       .campos = "idTiposTitulo I",
       .maestro = kDocentes,
       .campoMaestro = kIdDocentes},
      // The code lists the teacher's posts choose from; sub-disciplines all, the record's
      // discipline filters them where the control allows it.
      codigos("nxqTiposDesignacion",
              "SELECT TD.idTiposDesignacion, TD.TipoDesignacion\n"
              "FROM SIS_MODELO.TiposDesignacion TD\n"
              "ORDER BY TD.idTiposDesignacion",
              "idTiposDesignacion I; TipoDesignacion S20"),
      codigos("nxqSituacionesCargoDocente",
              "SELECT SCD.idSituacionesCargoDocente, SCD.SituacionCargoDocente\n"
              "FROM SIS_MODELO.SituacionesCargoDocente SCD\n"
              "ORDER BY SCD.idSituacionesCargoDocente",
              "idSituacionesCargoDocente I; SituacionCargoDocente S100"),
      codigos("nxqSubdisciplinas",
              "SELECT SD.idSubdisciplinas, SD.idDisciplinas, SD.Subdisciplina\n"
              "FROM SIS_MIRTEL.Subdisciplinas SD\n"
              "ORDER BY SD.idSubdisciplinas",
              "idSubdisciplinas, idDisciplinas I; Subdisciplina S80"),
  };
}

// Built on first call and kept in a function-level static, so every module made from it receives
// the same vector.
const std::vector<TqvDataSetDef>& definiciones() {
  static const std::vector<TqvDataSetDef> defs = dataSets();
  return defs;
}

// The values a new record of each list starts with.
struct ValorInicial {
  // The field name, looked up with FieldByName when a row is created.
  const char* campo;
  QVariant valor;
};
// Lists that start new rows alike share one entry; both academic-post lists, for example, start
// with situation 1, designation 1, discipline 1 and sub-discipline 258.
struct ValoresIniciales {
  std::vector<const char*> listas;
  std::vector<ValorInicial> valores;
};

// A function-level static, so the references the constructor's handlers keep to its entries stay
// valid as long as the module.
const std::vector<ValoresIniciales>& valoresIniciales() {
  static const std::vector<ValoresIniciales> tabla = {
      {{"nxqDocentes"},
       {{"Sexo", QStringLiteral("Masculino")},
        {"idProvincias", 1},
        {"idDisciplinas", 1},
        {"idSubdisciplinas", 258},
        {"idCategoriasIncentivos", 1},
        {"idCategoriasCONICET", 1}}},
      {{"nxqTitulosGrado"}, {{"idTiposTitulo", 1}}},
      {{"nxqTitulosPosgrado"}, {{"idTiposTitulo", 2}}},
      {{"nxqTitulosTerciarios"}, {{"idTiposTitulo", 5}}},
      {{"nxqCargosDocentesPasado", "nxqCargosDocentesActual"},
       {{"idSituacionesCargoDocente", 1},
        {"idTiposDesignacion", 1},
        {"idDisciplinas", 1},
        {"idSubdisciplinas", 258}}},
      {{"nxqCargosDocentesNoAcademicoActual", "nxqCargosDocentesNoAcademicoPasado"},
       {{"idDisciplinas", 1}, {"idSubdisciplinas", 258}}},
      {{"nxqProyectosInvestigacion"}, {{"CaracterParticipacion", QStringLiteral("Director")}}},
      {{"nxqReunionesCientificas"}, {{"idTiposParticipacion", 1}}},
      {{"nxqExperienciasEvaluacion"}, {{"idTiposExperienciaDocente", 1}}},
      {{"nxqCargosDocentesActividadesPosgrado"}, {{"VinculacionEstable", true}}},
  };
  return tabla;
}

}  // namespace

// The handlers are installed after the base class has built the lists from definiciones(), which
// the body then looks up by name through DataSet() and Fuente().
TdmFichaDocente::TdmFichaDocente(QObject* owner)
    : TqvModuloDatos(owner, QStringLiteral("dmFichaDocente"), definiciones()) {
  // The highest-title query is read by the module only: it has no data source.
  delete &Fuente(QStringLiteral("ndsTituloMaximo"));
  // Installs one OnNewRecord per listed list, replacing any handler it had; the lambda captures
  // its group by reference into the static table and writes each starting value through
  // SetAsVariant.
  for (const ValoresIniciales& grupo : valoresIniciales())
    for (const char* nombre : grupo.listas)
      DataSet(QLatin1String(nombre)).OnNewRecord = [&grupo](TDataSet* d) {
        for (const ValorInicial& v : grupo.valores)
          d->FieldByName(QLatin1String(v.campo))->SetAsVariant(v.valor);
      };
  // Turns a member handler into a callable bound to this, for the AfterPost and AfterDelete slots
  // below.
  const auto enlazar = [this](void (TdmFichaDocente::*manejador)(TDataSet*)) {
    return [this, manejador](TDataSet* d) { (this->*manejador)(d); };
  };
  // Writing or deleting a title in any of the three title lists recomputes the teacher's highest
  // title.
  for (const char* nombre : {"nxqTitulosGrado", "nxqTitulosPosgrado", "nxqTitulosTerciarios"}) {
    DataSet(QLatin1String(nombre)).AfterPost = enlazar(&TdmFichaDocente::nxqTitulosAfterPost);
    DataSet(QLatin1String(nombre)).AfterDelete = enlazar(&TdmFichaDocente::nxqTitulosAfterDelete);
  }
  // The summary is derived from the experiences table, so it is reread after each write or delete
  // there.
  TnxMemQuery& experiencias = DataSet(QStringLiteral("nxqExperienciasEvaluacion"));
  experiencias.AfterPost = enlazar(&TdmFichaDocente::nxqExperienciasEvaluacionAfterPost);
  experiencias.AfterDelete = enlazar(&TdmFichaDocente::nxqExperienciasEvaluacionAfterDelete);
  TnxMemQuery& resumen = DataSet(QStringLiteral("nxqExperienciasEvaluacionDocente"));
  // Same E{1–8} notation as the summary's field list; a NULL mark reads as 'No', which covers a
  // teacher with no summary row.
  for (const QString& campo : qv::qvExpandir(QStringLiteral("E{1–8}")))
    resumen.FieldByName(campo)->OnGetText = [](const TField* f, QString& texto) {
      if (f->IsNull()) texto = QStringLiteral("No");
    };
  TnxMemQuery& actividades = DataSet(QStringLiteral("nxqCargosDocentesActividadesPosgrado"));
  // Keeps the defaults handler the loop above installed (VinculacionEstable true) and runs it
  // before setting the teacher; this must come after that loop, or there would be no defaults
  // handler to keep.
  const auto valoresActividades = actividades.OnNewRecord;
  actividades.OnNewRecord = [this, valoresActividades](TDataSet* d) {
    valoresActividades(d);
    nxqCargosDocentesActividadesPosgradoNewRecord(d);
  };
  // The link table has two views, one per teacher and one per current post; a post in either
  // rereads the other so both show the same rows. Rereading does not post, so the two handlers do
  // not set each other off.
  actividades.AfterPost = enlazar(&TdmFichaDocente::nxqCargosDocentesActividadesPosgradoAfterPost);
  DataSet(QStringLiteral("nxqVinculacionCarrerasPosgrado")).AfterPost =
      enlazar(&TdmFichaDocente::nxqVinculacionCarrerasPosgradoAfterPost);
  // Recomputes the link's weekly total whenever a field of the source changes.
  Fuente(QStringLiteral("ndsVinculacionCarrerasPosgrado")).OnDataChange =
      [this](TDataSource* fuente, TField* campo) {
        ndsVinculacionCarrerasPosgradoDataChange(fuente, campo);
      };
}

// The module comes out with every dataset child closed.
QObject* CrearModuloFichaDocente(QObject* owner) {
  auto* modulo = new TdmFichaDocente(owner);
  modulo->CerrarConsultas();
  return modulo;
}

// Walks the children from last to first; children that are not a TnxDataSet are skipped.
void TdmFichaDocente::CerrarConsultas() {
  const QObjectList componentes = children();
  for (auto it = componentes.crbegin(); it != componentes.crend(); ++it)
    if (auto* d = dynamic_cast<TnxDataSet*>(*it)) d->Close();
}

// Requires a current teacher, which ActualizarTituloMaximo checks. The query is closed and
// reopened so it runs again for the current teacher, and the value read is that of its first row,
// the lower of at most two types. Example: titles of types 1, 3 and 5 give rows 3 and 5, so 3 is
// written; only a tertiary title gives 5; no titles give an empty result and 0. Posting the
// teacher runs the update docentes() built, so a teacher without an address also gets one here.
void TdmFichaDocente::RecalcularTituloMaximo() {
  TnxMemQuery& titulo = DataSet(QStringLiteral("sqlTituloMaximo"));
  TnxMemQuery& docentes = DataSet(QStringLiteral("nxqDocentes"));
  titulo.Close();
  titulo.Open();
  docentes.Edit();
  docentes.FieldByName(QStringLiteral("idTiposTitulo"))
      ->SetAsInteger(
          titulo.IsEmpty() ? 0 : titulo.FieldByName(QStringLiteral("idTiposTitulo"))->AsInteger());
  docentes.Post();
  titulo.Close();
}

void TdmFichaDocente::nxqTitulosAfterPost(TDataSet*) {
  ActualizarTituloMaximo();
}

void TdmFichaDocente::nxqTitulosAfterDelete(TDataSet*) {
  ActualizarTituloMaximo();
}

void TdmFichaDocente::ActualizarTituloMaximo() {
  // Only a teacher the list shows is updated (never while it is closed, as in a transfer).
  const TnxMemQuery& docentes = DataSet(QStringLiteral("nxqDocentes"));
  if (docentes.Active() && !docentes.IsEmpty()) RecalcularTituloMaximo();
}

// Any write to the experiences changes the counts behind E1 to E8; Releer leaves the summary alone
// while it is closed.
void TdmFichaDocente::nxqExperienciasEvaluacionAfterPost(TDataSet*) {
  Releer(QStringLiteral("nxqExperienciasEvaluacionDocente"));
}

void TdmFichaDocente::nxqExperienciasEvaluacionAfterDelete(TDataSet*) {
  Releer(QStringLiteral("nxqExperienciasEvaluacionDocente"));
}

void TdmFichaDocente::Releer(const QString& nombre) {
  // A closed list stays closed: opening it would open its masters, and a transfer writing
  // unlinked lists would then find a current teacher that is not the one it writes.
  TnxMemQuery& d = DataSet(nombre);
  if (d.Active()) d.Reabrir();
}

// With no current post, or with a closed or empty one, idDocentes stays as the new row had it.
void TdmFichaDocente::nxqCargosDocentesActividadesPosgradoNewRecord(TDataSet* d) {
  // A link of the current post belongs to the post's teacher, so the teacher's list shows it.
  const TDataSet* cargo = Fuente(QLatin1String(kCargoActual)).DataSet();
  if (cargo && cargo->Active() && !cargo->IsEmpty())
    d->FieldByName(QLatin1String(kIdDocentes))
        ->SetAsVariant(cargo->FieldByName(QLatin1String(kIdDocentes))->AsVariant());
}

// The other view of the same link table is reread; Releer skips it while it is closed.
void TdmFichaDocente::nxqCargosDocentesActividadesPosgradoAfterPost(TDataSet*) {
  Releer(QStringLiteral("nxqVinculacionCarrerasPosgrado"));
}

// Mirror of the handler above: a link posted from the teacher's list refreshes the current post's
// list.
void TdmFichaDocente::nxqVinculacionCarrerasPosgradoAfterPost(TDataSet*) {
  Releer(QStringLiteral("nxqCargosDocentesActividadesPosgrado"));
}

// Totals the six kHoras fields into TotalHsSemanales. Example: HsDocencia 10 and HsInvestigacion 4
// with the other four at 0 give 14.
void TdmFichaDocente::ndsVinculacionCarrerasPosgradoDataChange(TDataSource* fuente, TField*) {
  TDataSet* d = fuente->DataSet();
  // Nothing happens without a dataset or outside dsEdit, so a row being inserted is not totalled
  // here.
  if (!d || d->State() != dsEdit) return;
  int total = 0;
  for (const QString& horas : kHoras) total += d->FieldByName(horas)->AsInteger();
  // The handler leaves the source while it writes the total, so its own change does not call it.
  struct Desenganche {
    TDataSource* fuente;
    std::function<void(TDataSource*, TField*)> manejador =
        std::exchange(fuente->OnDataChange, nullptr);
    ~Desenganche() { fuente->OnDataChange = std::move(manejador); }
  } desenganche{fuente};
  d->FieldByName(QStringLiteral("TotalHsSemanales"))->SetAsInteger(total);
}
