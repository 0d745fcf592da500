/*
 * Defines the data sets of a data module for research activities with their linked publications
 * and products, participants and careers, agreements with their institutions, objectives and
 * careers, and linkage activities. dataSets builds every definition from literal specs and from
 * the helpers vinculada and qvConveniosPorObjetivo, which generate repetitive SELECT text and
 * write statements; definiciones builds that list once. The constructor hands the list to
 * TqvModuloDatos, applies kIniciales as new-record defaults, and hooks the participants set so
 * that each post or delete re-reads the current activity row. Detail sets bind their master's key
 * through a :parameter named like campoMaestro.
 */
#include "datamodel/FdmActividadesInvestigacionTransferencia.h"

#include <QHash>
#include <utility>
#include <vector>

#include "datamodel/qvFamilias.h"
#include "datamodel/qvPiezas.h"
#include "session/qmtMemTable.h"

using qv::qvCampos;
using qv::qvDireccionCompleta;
using qv::qvGuardar;
using qv::qvOtro;

namespace {

// A master kept in another module carries that module's name before the dot; the other masters are
// written bare.
const char* const kUnidad = "dmEstructuraGobierno.ndsUnidadesAcademicas";
// Each key name here is also the :parameter that its detail sets filter on, as
// :idUnidadesAcademicas in the nominal and activity queries; the two are kept equal throughout
// this file.
const char* const kIdUnidad = "idUnidadesAcademicas";
// Master of the per-career lists, whose SQL filters on :idCarreras.
const char* const kCarreras = "dmEstructuraGobierno.ndsCarreras";
const char* const kIdCarreras = "idCarreras";
// Master of every linked publication and product set, and of the career, participant and student
// sets of an activity.
const char* const kActividad = "ndsActividadesInvestigacion";
const char* const kIdActividad = "idActividadesInvestigacion";
// Master of the teacher, student, career and institution sets of a linkage activity.
const char* const kVinculacion = "ndsActividadesVinculacion";
const char* const kIdVinculacion = "idActividadesVinculacion";
// Key of the link table. vinculada reads it from PPF rather than from the linked table, and its
// write statements match rows on it.
const QString kVinculo = QStringLiteral("IdPublicacionesProductosFichas");

// The teacher's name as the lists show it, as a text of n characters.
QString apellidoNombre(int n) {
  // n becomes the varchar length, so apellidoNombre(76) yields CAST(UPPER(D.Apellido) || ' ' ||
  // D.Nombre AS varchar(76)). Callers keep n equal to the S size they declare for ApellidoNombre
  // (76 or 297), and every caller joins Docentes as D, which the expression requires.
  return QStringLiteral("CAST(UPPER(D.Apellido) || ' ' || D.Nombre AS varchar(%1))").arg(n);
}

// A research activity's publications or products: a link row of PublicacionesProductosFichas
// (kind 2, the activity as idFicha) and the rows of `tabla` that carry its key.
struct Vinculada {
  // Name of the resulting data set, used for both its read and its write definitions.
  const char* nombre;
  // Compact field declarations that qvCampos expands; they decide both the field list and, through
  // vinculada's loop, the selected columns.
  const char* campos;
  const char* tabla;     // Publicaciones or Productos
  const char* alias;     // P or PR
  const char* identity;  // idPublicaciones or idProductos
  // Must hold exactly two words separated by one space, because vinculada indexes the split list
  // at 0 and 1. The same text also becomes constant values for inserted rows.
  const char* filtro;  // the column that tells the list apart and its value: "idTiposPublicacion 5"
};

// Builds a linked set from its spec: the SELECT, plus insert, delete and (for products only)
// update statements that keep the link row and the linked row in step.
TqvDataSetDef vinculada(const Vinculada& v) {
  // The loop below reads qvCampos's result as declarations separated by "; ", taking the first
  // word of each as the column name.
  const QString campos = qvCampos(QLatin1String(v.campos));
  const QString alias = QLatin1String(v.alias);
  const QStringList filtro = QString::fromLatin1(v.filtro).split(QLatin1Char(' '));
  QStringList columnas;
  for (const QString& declarado : campos.split(QStringLiteral("; "))) {
    const QString nombre = declarado.section(QLatin1Char(' '), 0, 0);
    // Picks each column's source. A dotted name is selected as written under the same quoted name,
    // so nxqTrabajosFinales's PPF.IdPublicacionesProductosFichas becomes
    // PPF.IdPublicacionesProductosFichas AS "PPF.IdPublicacionesProductosFichas". The link columns
    // come from PPF, TipoPublicacion from the TP join, and every other name from the table's
    // alias, as in P.Autores.
    if (nombre.contains(QLatin1Char('.')))
      columnas << QStringLiteral("%1 AS \"%1\"").arg(nombre);
    else if (nombre == QLatin1String("idFicha") || nombre == QLatin1String("idTiposFicha") ||
             nombre == kVinculo)
      columnas << QStringLiteral("PPF.") + nombre;
    else if (nombre == QLatin1String("TipoPublicacion"))
      columnas << QStringLiteral("TP.TipoPublicacion");
    else
      columnas << alias + QLatin1Char('.') + nombre;
  }
  // Publications get the TP join and keep the generated update; products get neither.
  const bool publicacion = QLatin1String(v.tabla) == QLatin1String("Publicaciones");
  // The filter and the link kind sit in the JOIN condition, so only the linked rows of one list
  // match. With alias P, "idTiposPublicacion 5" reads (P.idTiposPublicacion = 5); with PR,
  // "Protegido True" reads (PR.Protegido = True). TP is joined only for publications, so product
  // specs declare no TipoPublicacion column. The activity's key arrives as
  // :idActividadesInvestigacion and is compared with PPF.idFicha.
  const QString sql =
      QStringLiteral(
          "SELECT %1\nFROM PublicacionesProductosFichas PPF\n"
          "JOIN %2 %3 ON (%3.IdPublicacionesProductosFichas = PPF.IdPublicacionesProductosFichas)"
          " AND (%3.%4 = %5) AND (PPF.idTiposFicha = 2)\n%6WHERE\n"
          "  (PPF.idFicha = :idActividadesInvestigacion)")
          .arg(columnas.join(QStringLiteral(", ")), QLatin1String(v.tabla), alias, filtro[0],
               filtro[1],
               publicacion ? QStringLiteral("LEFT JOIN SIS_MODELO.TiposPublicacion TP ON "
                                            "TP.idTiposPublicacion = P.idTiposPublicacion\n")
                           : QString());
  // Constant values for inserted rows: the filter pair, so a new row falls into this same list,
  // and the link key given by veld.ultima_clave(). For example: "idTiposPublicacion 5;
  // IdPublicacionesProductosFichas veld.ultima_clave()".
  const QString constantes = QString::fromLatin1(v.filtro) +
                             QStringLiteral("; IdPublicacionesProductosFichas veld.ultima_clave()");
  // A write-only shape of the linked table, with no SELECT and no master. It exists only so
  // qvSentencias can generate the row insert with those constants, and it is never returned.
  const TqvDataSetDef fila{.nombre = v.nombre,
                           .sql = "",
                           .campos = qvGuardar(campos),
                           .tabla = v.tabla,
                           .constantes = qvGuardar(constantes)};
  // Both delete statements match on the current value of the link key.
  const QString porVinculo =
      QStringLiteral("WHERE IdPublicacionesProductosFichas = :IdPublicacionesProductosFichas");
  // The product update matches on the OLD_ parameter rather than the current one.
  const QString porVinculoAnterior =
      QStringLiteral("WHERE IdPublicacionesProductosFichas = :OLD_IdPublicacionesProductosFichas");
  // The activity is the master, and idFicha is the detail field that pairs with its
  // idActividadesInvestigacion.
  TqvDataSetDef def{.nombre = v.nombre,
                    .sql = qvGuardar(sql),
                    .campos = qvGuardar(campos),
                    .tabla = v.tabla,
                    .identity = v.identity,
                    .maestro = kActividad,
                    .campoMaestro = kIdActividad,
                    .campoDetalle = "idFicha"};
  // The link row is inserted first, with a NULL key and kind 2, and the linked row second. This
  // order puts the link insert ahead of the row insert whose constants use veld.ultima_clave().
  def.insertar =
      qvGuardar(QStringLiteral("INSERT INTO PublicacionesProductosFichas\n"
                               "(IdPublicacionesProductosFichas, idTiposFicha, idFicha)\n"
                               "VALUES (NULL, 2, :idFicha);\n") +
                qvSentencias(fila).insertar);
  // Deletes the link row, then the linked row, both by the same link key; %1 is used twice.
  def.eliminar =
      qvGuardar(QStringLiteral("DELETE FROM PublicacionesProductosFichas\n%1;\nDELETE FROM %2\n%1")
                    .arg(porVinculo, QLatin1String(v.tabla)));
  // For products only, the update first moves the link row to the current idFicha. It then runs
  // the generated update with its last line replaced by a WHERE on the OLD_ key.
  if (!publicacion) {
    // Generated from def before its own modificar is set, so this is the default update for the
    // linked table.
    const QString modificar = qvSentencias(def).modificar;
    // section(0, -2) keeps every line except the last, so the generated update's final line is
    // dropped and porVinculoAnterior is appended in its place.
    def.modificar = qvGuardar(
        QStringLiteral("UPDATE PublicacionesProductosFichas SET idFicha = :idFicha\n%1;\n")
            .arg(porVinculoAnterior) +
        modificar.section(QLatin1Char('\n'), 0, -2) + QLatin1Char('\n') + porVinculoAnterior);
  }
  // Returned by value, and copied into the defs vector by its caller.
  return def;
}

// The programme's agreements with an objective of one code, each with its partner
// institutions.
struct PorObjetivo {
  const char* nombre;
  // Compared with CO.idTiposObjetivosConvenio in the generated JOIN.
  int codigo;
  // Used both as the varchar length of the aggregated partner list and as its S size: 255 gives
  // varchar(255) and S255.
  int tamanio;           // of Contraparte
  // False gives ObjetivosGenerales, Contraparte, Convenio after the three keys.
  bool convenioPrimero;  // Convenio, Contraparte, ObjetivosGenerales
};

// Turns a spec into the six-name column order that qvConveniosPorObjetivo looks up; the three keys
// always come first.
TqvDataSetDef porObjetivo(const PorObjetivo& o) {
  return qvConveniosPorObjetivo(
      o.nombre, o.codigo, o.tamanio,
      o.convenioPrimero
          ? "idConvenios idTiposObjetivosConvenio idCarreras Convenio Contraparte "
            "ObjetivosGenerales"
          : "idConvenios idTiposObjetivosConvenio idCarreras ObjetivosGenerales Contraparte "
            "Convenio");
}

// Assembles every definition in three runs: the literal block, the objective sets for codes 2 to
// 9, and then the remaining block, which also holds the set for code 1.
std::vector<TqvDataSetDef> dataSets() {
  // Research activities with their linked products and publications, then agreements with their
  // institutions, objectives and careers. Names that may be "other" go through qvOtro, whose last
  // argument matches the S size declared for the result (50 for TipoProyecto). Counts such as
  // TotalInvestigadores come from a correlated COUNT subquery cast to integer. CASE columns in
  // nxqConveniosInstituciones give '-' for locality and province when the sector is 2, and fill
  // the country when it is 1. TipoObjetivoCalc takes OtroObjetivo when the objective code is 9.
  // Sets without tabla name no table to write.
  std::vector<TqvDataSetDef> defs{
      {.nombre = "nxqNominaActividadesInvestigacion",
       .sql = qvGuardar(
           QStringLiteral(
               "SELECT AI.ActividadInvestigacion, AI.Monto, AI.idTiposProyecto, AI.idDocentes,\n"
               "  %1 AS TipoProyecto,\n"
               "  D.Apellido, D.Nombre, %2 AS ApellidoNombre\n"
               "FROM ActividadesInvestigacion AI\n"
               "LEFT JOIN SIS_MODELO.TiposProyecto TP ON TP.idTiposProyecto = "
               "AI.idTiposProyecto\n"
               "LEFT JOIN Docentes D ON D.idDocentes = AI.idDocentes\n"
               "WHERE\n"
               "  (AI.idUnidadesAcademicas = :idUnidadesAcademicas) ORDER BY "
               "AI.ActividadInvestigacion")
               .arg(qvOtro("AI.idTiposProyecto", "AI.OtroProyecto", "TP.TipoProyecto", 50),
                    apellidoNombre(76))),
       .campos = "ActividadInvestigacion S150; Monto C; idTiposProyecto I; idDocentes I; "
                 "TipoProyecto S50; Apellido S35; Nombre S40; ApellidoNombre S76",
       .maestro = kUnidad,
       .campoMaestro = kIdUnidad},
      {.nombre = "nxqActividadesInvestigacion",
       .sql = qvGuardar(
           QStringLiteral(
               "SELECT AI.FechaInicio, AI.FechaFinalizacion, AI.OtraInformacion,\n"
               "  AI.idUnidadesAcademicas, AI.idDocentes, AI.idTiposProyecto,\n"
               "  AI.idActividadesInvestigacion,\n"
               "  CAST((SELECT COUNT(*) FROM InvestigadoresParticipantes IP\n"
               "    WHERE IP.idActividadesInvestigacion = AI.idActividadesInvestigacion) AS "
               "integer) AS TotalInvestigadores,\n"
               "  AI.idInstitucionesUniversitarias, AI.OtroProyecto,\n"
               "  %1 AS TipoProyecto,\n"
               "  AI.Contraparte, AI.Fundacion, AI.Empresa, AI.OtroAgente,\n"
               "  AI.OtraInstitucionUniversitaria, AI.CyTProvincial, AI.OrgInternacional,\n"
               "  %2 AS InstitucionUniversitaria,\n"
               "  AI.ActividadInvestigacion, AI.Objetivos, %3 AS ApellidoNombre,\n"
               "  TT.TipoTitulo AS DirectorGAM,\n"
               "  AI.AFinanciadorFundacion, AI.AEvaluadorCyTProvincial, AI.AFinanciadorEmpresa,\n"
               "  AI.AEvaluadorEmpresa, AI.AEvaluadorOrgInternacional, "
               "AI.AFinanciadorCyTProvincial,\n"
               "  AI.AFinanciadorFONTAR, AI.AEvaluadorFONTAR, AI.AFinanciadorFONCyT, "
               "AI.AEvaluadorFONCyT,\n"
               "  AI.AFinanciadorIncentivos, AI.AEvaluadorIncentivos, AI.AFinanciadorCONICET,\n"
               "  AI.AEvaluadorCONICET, AI.AEvaluadorInstitucion, "
               "AI.AFinanciadorOrgInternacional,\n"
               "  AI.AFinanciadorInstitucion, AI.AEvaluadorFundacion, AI.AFinanciadorOtro,\n"
               "  AI.AEvaluadorOtro, AI.Monto\n"
               "FROM ActividadesInvestigacion AI\n"
               "LEFT JOIN Docentes D ON D.idDocentes = AI.idDocentes\n"
               "LEFT JOIN SIS_MIRTEL.TiposTitulo TT ON TT.idTiposTitulo = D.idTiposTitulo\n"
               "LEFT JOIN SIS_MODELO.TiposProyecto TP ON TP.idTiposProyecto = "
               "AI.idTiposProyecto\n"
               "LEFT JOIN SIS_MIRTEL.InstitucionesUniversitarias IU ON "
               "IU.idInstitucionesUniversitarias = AI.idInstitucionesUniversitarias\n"
               "WHERE\n"
               "  (AI.idUnidadesAcademicas = :idUnidadesAcademicas) ORDER BY "
               "AI.ActividadInvestigacion")
               .arg(qvOtro("AI.idTiposProyecto", "AI.OtroProyecto", "TP.TipoProyecto", 50),
                    qvOtro("AI.idInstitucionesUniversitarias", "AI.OtraInstitucionUniversitaria",
                           "IU.InstitucionUniversitaria", 100),
                    apellidoNombre(76))),
       .campos = qvGuardar(qvCampos(QStringLiteral(
           "FechaInicio, FechaFinalizacion D; OtraInformacion S2000; idUnidadesAcademicas, "
           "idDocentes, idTiposProyecto, idActividadesInvestigacion, TotalInvestigadores, "
           "idInstitucionesUniversitarias I; OtroProyecto, TipoProyecto S50; Contraparte, "
           "Fundacion, Empresa, OtroAgente, OtraInstitucionUniversitaria, CyTProvincial, "
           "OrgInternacional, InstitucionUniversitaria S100; ActividadInvestigacion S150; "
           "Objetivos S1600; ApellidoNombre S76; DirectorGAM S20; AFinanciadorFundacion, "
           "AEvaluadorCyTProvincial, AFinanciadorEmpresa, AEvaluadorEmpresa, "
           "AEvaluadorOrgInternacional, AFinanciadorCyTProvincial, AFinanciadorFONTAR, "
           "AEvaluadorFONTAR, AFinanciadorFONCyT, AEvaluadorFONCyT, AFinanciadorIncentivos, "
           "AEvaluadorIncentivos, AFinanciadorCONICET, AEvaluadorCONICET, AEvaluadorInstitucion, "
           "AFinanciadorOrgInternacional, AFinanciadorInstitucion, AEvaluadorFundacion, "
           "AFinanciadorOtro, AEvaluadorOtro B; Monto C"))),
       .tabla = "ActividadesInvestigacion",
       .identity = kIdActividad,
       .maestro = kUnidad,
       .campoMaestro = kIdUnidad},
      vinculada({"nxqProductosProtegidosAI",
                 "idFicha, idProductos, idTiposFicha, IdPublicacionesProductosFichas I; "
                 "FechaOtorgamiento, FechaSolicitud D; Titular S100; Producto S200; Protegido B",
                 "Productos", "PR", "idProductos", "Protegido True"}),
      vinculada({"nxqProductosNoProtegidosAI",
                 "idFicha, idProductos, idTiposFicha, IdPublicacionesProductosFichas I; "
                 "Producto S200; Descripcion S500",
                 "Productos", "PR", "idProductos", "Protegido False"}),
      vinculada({"nxqPublicacionesTrabajosAI",
                 "idPublicaciones, IdPublicacionesProductosFichas, idTiposFicha, idFicha, "
                 "idTiposPublicacion I; TipoPublicacion S30; Autores, Publicacion S200; "
                 "AnioPublicacion S4; Expuesto S255; LugarRealizacion S50",
                 "Publicaciones", "P", "idPublicaciones", "idTiposPublicacion 5"}),
      vinculada({"nxqPublicacionesRevistasConArbitrajeAI",
                 "IdPublicacionesProductosFichas, idFicha, idTiposFicha, idPublicaciones I; "
                 "Autores, Editores, Publicacion S200; AnioPublicacion S4; Expuesto S255; "
                 "Volumen S3; Editorial, PalabrasClave S100; LugarImpresion, LugarRealizacion S50; "
                 "Paginas S9",
                 "Publicaciones", "P", "idPublicaciones", "idTiposPublicacion 1"}),
      vinculada({"nxqPublicacionesLibrosCapAI",
                 "IdPublicacionesProductosFichas, idTiposFicha, idFicha, idPublicaciones I; "
                 "Autores, Publicacion, Editores S200; AnioPublicacion S4; Editorial S100; "
                 "LugarImpresion S50; Paginas S9; Expuesto S255",
                 "Publicaciones", "P", "idPublicaciones", "idTiposPublicacion 4"}),
      vinculada(
          {"nxqPublicacionesLibrosAI",
           "idFicha, idTiposFicha, idPublicaciones, idTiposPublicacion, "
           "IdPublicacionesProductosFichas I; TipoPublicacion S30; Autores, Publicacion S200; "
           "AnioPublicacion S4; Editorial S100; LugarImpresion S50; Paginas S9",
           "Publicaciones", "P", "idPublicaciones", "idTiposPublicacion 3"}),
      {.nombre = "nxqConvenios",
       .sql = "SELECT CV.RecursosInvolucrados, CV.OtraInformacionConvenios, CV.idConvenios,\n"
              "  CV.idUnidadesAcademicas, CV.FechaInicio, CV.FechaFinalizacion, CV.Convenio,\n"
              "  CV.ObjetivosGenerales\n"
              "FROM Convenios CV\n"
              "WHERE\n"
              "  (CV.idUnidadesAcademicas = :idUnidadesAcademicas) ORDER BY CV.Convenio",
       .campos = "RecursosInvolucrados S1000; OtraInformacionConvenios S1000; idConvenios I; "
                 "idUnidadesAcademicas I; FechaInicio D; FechaFinalizacion D; Convenio S100; "
                 "ObjetivosGenerales S1600",
       .tabla = "Convenios",
       .identity = "idConvenios",
       .maestro = kUnidad,
       .campoMaestro = kIdUnidad},
      {.nombre = "nxqConveniosInstituciones",
       .sql = qvGuardar(
           QStringLiteral(
               "SELECT CI.idConvenios, CI.idInstitucionesUniversitarias, "
               "CI.idConveniosInstituciones,\n"
               "  CI.idTiposInstitucion, CI.idSectoresInstituciones, CI.idDomicilios, "
               "DOM.idProvincias,\n"
               "  CI.OtroTipoInstitucion, CI.OtraInstitucionUniversitaria, "
               "IU.InstitucionUniversitaria,\n"
               "  TI.TipoInstitucion, %1 AS cInstitucionUniversitaria,\n"
               "  %2 AS cInstitucion,\n"
               "  CAST(CASE WHEN CI.idSectoresInstituciones = 2 THEN '-' ELSE DOM.Localidad END "
               "AS varchar(40)) AS Localidad,\n"
               "  CAST(CASE WHEN CI.idSectoresInstituciones = 1 THEN 'Argentina' ELSE DOM.Pais "
               "END AS varchar(40)) AS Pais,\n"
               "  SI.SectorInstitucion,\n"
               "  CAST(CASE WHEN CI.idSectoresInstituciones = 2 THEN '-' ELSE P.Provincia END "
               "AS varchar(35)) AS Provincia\n"
               "FROM ConveniosInstituciones CI\n"
               "LEFT JOIN Domicilios DOM ON DOM.idDomicilios = CI.idDomicilios\n"
               "LEFT JOIN SIS_MODELO.SectoresInstituciones SI ON SI.idSectoresInstituciones = "
               "CI.idSectoresInstituciones\n"
               "LEFT JOIN SIS_MIRTEL.Provincias P ON P.idProvincias = DOM.idProvincias\n"
               "LEFT JOIN SIS_MODELO.TiposInstitucion TI ON TI.idTiposInstitucion = "
               "CI.idTiposInstitucion\n"
               "LEFT JOIN SIS_MIRTEL.InstitucionesUniversitarias IU ON "
               "IU.idInstitucionesUniversitarias = CI.idInstitucionesUniversitarias\n"
               "WHERE\n"
               "  (CI.idConvenios = :idConvenios)")
               .arg(qvOtro("CI.idInstitucionesUniversitarias", "CI.OtraInstitucionUniversitaria",
                           "IU.InstitucionUniversitaria", 100),
                    qvOtro("CI.idTiposInstitucion", "CI.OtroTipoInstitucion", "TI.TipoInstitucion",
                           100))),
       .campos = qvGuardar(qvCampos(QStringLiteral(
           "idConvenios, idInstitucionesUniversitarias, idConveniosInstituciones, "
           "idTiposInstitucion, idSectoresInstituciones, idDomicilios, idProvincias I; "
           "OtroTipoInstitucion, OtraInstitucionUniversitaria, InstitucionUniversitaria, "
           "TipoInstitucion, cInstitucionUniversitaria, cInstitucion S100; Localidad, Pais, "
           "SectorInstitucion S40; Provincia S35"))),
       .tabla = "ConveniosInstituciones",
       .identity = "idConveniosInstituciones",
       .maestro = "ndsConvenios",
       .campoMaestro = "idConvenios",
       .domicilio = true},
      {.nombre = "nxqConveniosObjetivos",
       .sql = qvGuardar(
           QStringLiteral(
               "SELECT CO.idConveniosObjetivos, CO.idTiposObjetivosConvenio, CO.idConvenios,\n"
               "  CO.ResultadosUltimoAnio, CO.ResultadosPrincipales, CO.OtroObjetivo,\n"
               "  TOC.TipoObjetivoConvenio,\n"
               "  CAST(CASE WHEN CO.idTiposObjetivosConvenio = 9 THEN CO.OtroObjetivo\n"
               "    ELSE TOC.TipoObjetivoConvenio END AS varchar(120)) AS TipoObjetivoCalc,\n"
               "  %1 AS Carreras\n"
               "FROM ConveniosObjetivos CO\n"
               "LEFT JOIN SIS_MODELO.TiposObjetivosConvenio TOC ON "
               "TOC.idTiposObjetivosConvenio = CO.idTiposObjetivosConvenio\n"
               "WHERE\n"
               "  (CO.idConvenios = :idConvenios)")
               .arg(qv::qvCarrerasDe("ConveniosCarreras", "idConveniosObjetivos",
                                     "CO.idConveniosObjetivos", 4096))),
       .campos = "idConveniosObjetivos I; idTiposObjetivosConvenio I; idConvenios I; "
                 "ResultadosUltimoAnio S2000; ResultadosPrincipales S2000; OtroObjetivo S100; "
                 "TipoObjetivoConvenio S120; TipoObjetivoCalc S120; Carreras S4096",
       .tabla = "ConveniosObjetivos",
       .identity = "idConveniosObjetivos",
       .maestro = "ndsConvenios",
       .campoMaestro = "idConvenios"},
      // Its master is the objective of the first module that holds one (the main topic
      // module's, when present).
      {.nombre = "nxqConveniosCarreras",
       .sql = "SELECT CC.idCarreras, CC.idConveniosCarreras, CC.idConveniosObjetivos, C.Carrera\n"
              "FROM ConveniosCarreras CC\n"
              "LEFT JOIN Carreras C ON C.idCarreras = CC.idCarreras\n"
              "WHERE\n"
              "  (CC.idConveniosObjetivos = :idConveniosObjetivos) ORDER BY C.Carrera",
       .campos = "idCarreras I; idConveniosCarreras I; idConveniosObjetivos I; Carrera S170",
       .tabla = "ConveniosCarreras",
       .identity = "idConveniosCarreras",
       .maestro = "ndsConveniosObjetivos",
       .campoMaestro = "idConveniosObjetivos",
       .modificar = ""},
      {.nombre = "nxqTiposObjetivosConvenio",
       .sql = "SELECT T.idTiposObjetivosConvenio, T.TipoObjetivoConvenio\n"
              "FROM SIS_MODELO.TiposObjetivosConvenio T\n"
              "ORDER BY T.idTiposObjetivosConvenio",
       .campos = "idTiposObjetivosConvenio I; TipoObjetivoConvenio S120"},
  };
  // One set per objective code from 2 to 9. Each lists, for a career, the agreements that have an
  // objective of that code. A tamanio of 4096 or 255 sizes the partner list, and convenioPrimero
  // changes the column order. The set for code 1 is built the same way inside resto.
  for (const PorObjetivo& o :
       {PorObjetivo{"nxqConveniosVinculacionPasantias", 2, 4096, false},
        PorObjetivo{"nxqConveniosVinculacionInfraestructura", 3, 4096, false},
        PorObjetivo{"nxqConveniosVinculacionDocumentacion", 4, 255, false},
        PorObjetivo{"nxqConveniosVinculacionPersonalDocente", 5, 255, false},
        PorObjetivo{"nxqConveniosVinculacionInvestigacion", 6, 4096, false},
        PorObjetivo{"nxqConveniosVinculacionTransferencia", 7, 255, true},
        PorObjetivo{"nxqConveniosVinculacionBienestar", 8, 4096, true},
        PorObjetivo{"nxqConveniosVinculacionOtros", 9, 4096, false}})
    defs.push_back(porObjetivo(o));
  // Covers linkage participants and careers, investigators, student counts, further linked
  // publications, per-career lists and the code lookups. nxqInvestigadoresParticipantes and
  // nxqInvestigadoresNoParticipantes read the same table, each filtered on DocentesCarrera in a
  // subquery. Their constantes set that flag on new rows, so a row inserted through either set
  // matches that set's own filter. A participant's careers come as one text through qvCarrerasDe,
  // declared S4096. Each qvCodigos call adds a lookup set for one code table, with the size of its
  // text column.
  const std::vector<TqvDataSetDef> resto{
      {.nombre = "nxqDocentesParticipantes",
       .sql = qvGuardar(
           QStringLiteral("SELECT DP.idDocentes, DP.idActividadesVinculacion, "
                          "DP.idDocentesParticipantes,\n"
                          "  %1 AS Carreras,\n"
                          "  %2 AS ApellidoNombre\n"
                          "FROM DocentesParticipantes DP\n"
                          "LEFT JOIN Docentes D ON D.idDocentes = DP.idDocentes\n"
                          "WHERE\n"
                          "  (DP.idActividadesVinculacion = :idActividadesVinculacion)")
               .arg(qv::qvCarrerasDe("DocentesParticipantesCarrera", "idDocentesParticipantes",
                                     "DP.idDocentesParticipantes", 4096),
                    apellidoNombre(297))),
       .campos = "idDocentes I; idActividadesVinculacion I; idDocentesParticipantes I; "
                 "Carreras S4096; ApellidoNombre S297",
       .tabla = "DocentesParticipantes",
       .identity = "idDocentesParticipantes",
       .maestro = kVinculacion,
       .campoMaestro = kIdVinculacion},
      {.nombre = "nxqAlumnosParticipantes",
       .sql = "SELECT AP.CantidadAlumnos, AP.idAlumnosParticipantes, AP.idCarreras,\n"
              "  AP.idActividadesVinculacion, C.Carrera\n"
              "FROM AlumnosParticipantes AP\n"
              "LEFT JOIN Carreras C ON C.idCarreras = AP.idCarreras\n"
              "WHERE\n"
              "  (AP.idActividadesVinculacion = :idActividadesVinculacion)",
       .campos = "CantidadAlumnos I; idAlumnosParticipantes I; idCarreras I; "
                 "idActividadesVinculacion I; Carrera S170",
       .tabla = "AlumnosParticipantes",
       .identity = "idAlumnosParticipantes",
       .maestro = kVinculacion,
       .campoMaestro = kIdVinculacion},
      {.nombre = "nxqCarrerasInvestigacion",
       .sql = "SELECT CR.idActividadesInvestigacion, CR.idCarreras, CR.idCarrerasInvestigacion,\n"
              "  C.idTiposCarrera, C.Carrera, TC.TipoCarrera\n"
              "FROM CarrerasInvestigacion CR\n"
              "LEFT JOIN Carreras C ON C.idCarreras = CR.idCarreras\n"
              "LEFT JOIN SIS_MIRTEL.TiposCarrera TC ON TC.idTiposCarrera = C.idTiposCarrera\n"
              "WHERE\n"
              "  (CR.idActividadesInvestigacion = :idActividadesInvestigacion)",
       .campos = "idActividadesInvestigacion I; idCarreras I; idCarrerasInvestigacion I; "
                 "idTiposCarrera I; Carrera S170; TipoCarrera S20",
       .tabla = "CarrerasInvestigacion",
       .identity = "idCarrerasInvestigacion",
       .maestro = kActividad,
       .campoMaestro = kIdActividad},
      {.nombre = "nxqInvestigadoresParticipantes",
       .sql = qvGuardar(
           QStringLiteral(
               "SELECT IP.idDocentes, IP.idActividadesInvestigacion, "
               "IP.idInvestigadoresParticipantes,\n"
               "  %1 AS ApellidoNombre,\n"
               "  %2 AS Carreras,\n"
               "  IP.DocentesCarrera\n"
               "FROM (SELECT * FROM InvestigadoresParticipantes WHERE DocentesCarrera = True) IP\n"
               "LEFT JOIN Docentes D ON D.idDocentes = IP.idDocentes\n"
               "WHERE\n"
               "  (IP.idActividadesInvestigacion = :idActividadesInvestigacion)")
               .arg(apellidoNombre(297),
                    qv::qvCarrerasDe("InvestigadoresCarreras", "idInvestigadoresParticipantes",
                                     "IP.idInvestigadoresParticipantes", 4096))),
       .campos = "idDocentes I; idActividadesInvestigacion I; idInvestigadoresParticipantes I; "
                 "ApellidoNombre S297; Carreras S4096; DocentesCarrera B",
       .tabla = "InvestigadoresParticipantes",
       .identity = "idInvestigadoresParticipantes",
       .maestro = kActividad,
       .campoMaestro = kIdActividad,
       .constantes = "DocentesCarrera True"},
      {.nombre = "nxqInvestigadoresCarreras",
       .sql = "SELECT IC.idInvestigadoresCarreras, IC.idCarreras, "
              "IC.idInvestigadoresParticipantes,\n"
              "  C.Carrera\n"
              "FROM InvestigadoresCarreras IC\n"
              "LEFT JOIN Carreras C ON C.idCarreras = IC.idCarreras\n"
              "WHERE\n"
              "  (IC.idInvestigadoresParticipantes = :idInvestigadoresParticipantes)",
       .campos = "idInvestigadoresCarreras I; idCarreras I; idInvestigadoresParticipantes I; "
                 "Carrera S170",
       .tabla = "InvestigadoresCarreras",
       .identity = "idInvestigadoresCarreras",
       .maestro = "ndsInvestigadoresParticipantes",
       .campoMaestro = "idInvestigadoresParticipantes"},
      {.nombre = "nxqInvestigadoresNoParticipantes",
       .sql = qvGuardar(
           QStringLiteral(
               "SELECT IP.idDocentes, IP.idActividadesInvestigacion, "
               "IP.idInvestigadoresParticipantes,\n"
               "  IP.idTiposTitulo, IP.idInstitucionesUniversitarias, "
               "IP.idTiposInstCategorizante,\n"
               "  IP.DocentesCarrera, IP.Nombre, IP.Categoria, IP.OtraInstCategorizante,\n"
               "  TT.TipoTitulo, TIC.TipoInstCategorizante,\n"
               "  %1 AS InstCategorizanteCalc,\n"
               "  IP.Apellido, IP.Ubicacion, IP.UnidadAcademica,\n"
               "  %2 AS InstitucionUniversitaria,\n"
               "  IP.OtraInstitucionUniversitaria\n"
               "FROM (SELECT * FROM InvestigadoresParticipantes WHERE DocentesCarrera = False) "
               "IP\n"
               "LEFT JOIN SIS_MIRTEL.TiposTitulo TT ON TT.idTiposTitulo = IP.idTiposTitulo\n"
               "LEFT JOIN SIS_MODELO.TiposInstCategorizante TIC ON "
               "TIC.idTiposInstCategorizante = IP.idTiposInstCategorizante\n"
               "LEFT JOIN SIS_MIRTEL.InstitucionesUniversitarias IU ON "
               "IU.idInstitucionesUniversitarias = IP.idInstitucionesUniversitarias\n"
               "WHERE\n"
               "  (IP.idActividadesInvestigacion = :idActividadesInvestigacion)")
               .arg(qvOtro("IP.idTiposInstCategorizante", "IP.OtraInstCategorizante",
                           "TIC.TipoInstCategorizante", 20),
                    qvOtro("IP.idInstitucionesUniversitarias", "IP.OtraInstitucionUniversitaria",
                           "IU.InstitucionUniversitaria", 150))),
       .campos = qvGuardar(qvCampos(QStringLiteral(
           "idDocentes, idActividadesInvestigacion, idInvestigadoresParticipantes, "
           "idTiposTitulo, idInstitucionesUniversitarias, idTiposInstCategorizante I; "
           "DocentesCarrera B; Nombre S40; Categoria, OtraInstCategorizante, TipoTitulo, "
           "TipoInstCategorizante, InstCategorizanteCalc S20; Apellido S35; Ubicacion S30; "
           "UnidadAcademica S100; InstitucionUniversitaria, OtraInstitucionUniversitaria S150"))),
       .tabla = "InvestigadoresParticipantes",
       .identity = "idInvestigadoresParticipantes",
       .maestro = kActividad,
       .campoMaestro = kIdActividad,
       .constantes = "DocentesCarrera False"},
      {.nombre = "nxqAlumnosInvestigadores",
       .sql = "SELECT AI.CantidadAlumnos, AI.idCarreras, AI.idActividadesInvestigacion,\n"
              "  AI.idAlumnosInvestigadores, C.Carrera\n"
              "FROM AlumnosInvestigadores AI\n"
              "LEFT JOIN Carreras C ON C.idCarreras = AI.idCarreras\n"
              "WHERE\n"
              "  (AI.idActividadesInvestigacion = :idActividadesInvestigacion)",
       .campos = "CantidadAlumnos I; idCarreras I; idActividadesInvestigacion I; "
                 "idAlumnosInvestigadores I; Carrera S170",
       .tabla = "AlumnosInvestigadores",
       .identity = "idAlumnosInvestigadores",
       .maestro = kActividad,
       .campoMaestro = kIdActividad},
      vinculada({"nxqPublicacionesOtras",
                 "idPublicaciones, IdPublicacionesProductosFichas, idTiposFicha, idFicha, "
                 "idTiposPublicacion I; TipoPublicacion S30; Autores, Publicacion S200; "
                 "AnioPublicacion S4; Expuesto S255",
                 "Publicaciones", "P", "idPublicaciones", "idTiposPublicacion 6"}),
      vinculada({"nxqTrabajosFinales",
                 "IdPublicacionesProductosFichas, idTiposFicha, idFicha, idPublicaciones, "
                 "PPF.IdPublicacionesProductosFichas, idTiposPublicacion I; Autores, "
                 "Publicacion S200; AnioPublicacion S4; Expuesto S255; TipoPublicacion S30",
                 "Publicaciones", "P", "idPublicaciones", "idTiposPublicacion 7"}),
      {.nombre = "nxqNominaConvenios",
       .sql = "SELECT CV.idConvenios, CV.idUnidadesAcademicas, CV.FechaInicio, "
              "CV.FechaFinalizacion,\n"
              "  CV.Convenio\n"
              "FROM Convenios CV\n"
              "WHERE\n"
              "  (CV.idUnidadesAcademicas = CV.idUnidadesAcademicas) ORDER BY CV.Convenio",
       .campos = "idConvenios I; idUnidadesAcademicas I; FechaInicio D; FechaFinalizacion D; "
                 "Convenio S100",
       .maestro = kUnidad,
       .campoMaestro = kIdUnidad},
      {.nombre = "nxqActividadesInvestigacionCarrera",
       .sql = qvGuardar(
           QStringLiteral("SELECT CR.idActividadesInvestigacion, CR.idCarreras, "
                          "CR.idCarrerasInvestigacion,\n"
                          "  AI.idTiposProyecto, AI.idDocentes, AI.ActividadInvestigacion,\n"
                          "  %1 AS TipoProyecto,\n"
                          "  %2 AS ApellidoNombre\n"
                          "FROM CarrerasInvestigacion CR\n"
                          "JOIN ActividadesInvestigacion AI ON AI.idActividadesInvestigacion = "
                          "CR.idActividadesInvestigacion\n"
                          "LEFT JOIN SIS_MODELO.TiposProyecto TP ON TP.idTiposProyecto = "
                          "AI.idTiposProyecto\n"
                          "LEFT JOIN Docentes D ON D.idDocentes = AI.idDocentes\n"
                          "WHERE\n"
                          "  (CR.idCarreras = :idCarreras) ORDER BY AI.ActividadInvestigacion")
               .arg(qvOtro("AI.idTiposProyecto", "AI.OtroProyecto", "TP.TipoProyecto", 50),
                    apellidoNombre(76))),
       .campos = "idActividadesInvestigacion I; idCarreras I; idCarrerasInvestigacion I; "
                 "idTiposProyecto I; idDocentes I; ActividadInvestigacion S150; "
                 "TipoProyecto S50; ApellidoNombre S76",
       .maestro = kCarreras,
       .campoMaestro = kIdCarreras},
      {.nombre = "nxqDocentesParticipantesCarrera",
       .sql = "SELECT DPC.idDocentesParticipantes, DPC.idCarreras, "
              "DPC.idDocentesParticipantesCarrera,\n"
              "  C.idTiposCarrera, C.Carrera\n"
              "FROM DocentesParticipantesCarrera DPC\n"
              "LEFT JOIN Carreras C ON C.idCarreras = DPC.idCarreras\n"
              "WHERE\n"
              "  (DPC.idDocentesParticipantes = :idDocentesParticipantes)",
       .campos = "idDocentesParticipantes I; idCarreras I; idDocentesParticipantesCarrera I; "
                 "idTiposCarrera I; Carrera S170",
       .tabla = "DocentesParticipantesCarrera",
       .identity = "idDocentesParticipantesCarrera",
       .maestro = "ndsDocentesParticipantes",
       .campoMaestro = "idDocentesParticipantes"},
      {.nombre = "nxqSeleccionarConvenios",
       .sql = "SELECT CV.idConvenios, CV.Convenio\n"
              "FROM Convenios CV\n"
              "ORDER BY CV.Convenio",
       .campos = "idConvenios I; Convenio S100",
       .maestro = kCarreras,
       .campoMaestro = kIdCarreras},
      porObjetivo({"nxqConveniosVinculacionIntercambio", 1, 255, false}),
      {.nombre = "nxqActividadesVinculacion",
       .sql = qvGuardar(
           QStringLiteral(
               "SELECT AV.FechaInicio, AV.FechaFinalizacion, AV.idDomicilios,\n"
               "  AV.idActividadesVinculacion, AV.idUnidadesAcademicas, AV.idDocentes,\n"
               "  AV.idTiposContraparte, AV.CantidadDocentesParticipantes, DOM.idProvincias,\n"
               "  CAST((SELECT COUNT(*) FROM DocentesParticipantes DP\n"
               "    WHERE DP.idActividadesVinculacion = AV.idActividadesVinculacion) AS integer)"
               " AS CantidadTotalDocentes,\n"
               "  AV.Actividad, AV.Colaboracion, AV.InstitucionColaboradora, AV.UAColaboradora,\n"
               "  AV.InstitucionContraparte, AV.OtroContraparte, TT.TipoTitulo AS DirectorGAM,\n"
               "  TC.TipoContraparte, %1 AS Contraparte,\n"
               "  AV.Objetivos, AV.PrincipalesResultadosObtenidos, "
               "AV.OtraInformacionVinculacion,\n"
               "  AV.ActividadesPrevistas, AV.PresupuestoMonto, DOM.Departamento, DOM.Piso,\n"
               "  DOM.Numero, DOM.Localidad, DOM.Fax, DOM.CorreoElectronico, DOM.Telefono,\n"
               "  DOM.Calle, DOM.CodigoPostal, P.Provincia, %2 AS ApellidoNombre\n"
               "FROM ActividadesVinculacion AV\n"
               "LEFT JOIN Docentes D ON D.idDocentes = AV.idDocentes\n"
               "LEFT JOIN SIS_MIRTEL.TiposTitulo TT ON TT.idTiposTitulo = D.idTiposTitulo\n"
               "LEFT JOIN Domicilios DOM ON DOM.idDomicilios = AV.idDomicilios\n"
               "LEFT JOIN SIS_MIRTEL.Provincias P ON P.idProvincias = DOM.idProvincias\n"
               "LEFT JOIN SIS_MODELO.TiposContraparte TC ON TC.idTiposContraparte = "
               "AV.idTiposContraparte\n"
               "WHERE\n"
               "  (AV.idUnidadesAcademicas = :idUnidadesAcademicas) ORDER BY AV.Actividad")
               .arg(qvOtro("AV.idTiposContraparte", "AV.OtroContraparte", "TC.TipoContraparte", 20),
                    apellidoNombre(76))),
       .campos = qvGuardar(qvCampos(QStringLiteral(
           "FechaInicio, FechaFinalizacion D; idDomicilios, idActividadesVinculacion, "
           "idUnidadesAcademicas, idDocentes, idTiposContraparte, CantidadDocentesParticipantes, "
           "idProvincias, CantidadTotalDocentes I; Actividad S150; Colaboracion B; "
           "InstitucionColaboradora, UAColaboradora, InstitucionContraparte S100; "
           "OtroContraparte, DirectorGAM, TipoContraparte, Contraparte S20; Objetivos, "
           "PrincipalesResultadosObtenidos, OtraInformacionVinculacion, ActividadesPrevistas "
           "S1000; PresupuestoMonto C; Departamento, Piso, Numero S5; Localidad, Fax, "
           "CorreoElectronico, Telefono S40; Calle S55; CodigoPostal S8; Provincia S35; "
           "ApellidoNombre S76"))),
       .tabla = "ActividadesVinculacion",
       .identity = kIdVinculacion,
       .maestro = kUnidad,
       .campoMaestro = kIdUnidad,
       .domicilio = true},
      {.nombre = "nxqVinculacionCarreras",
       .sql = "SELECT VC.idCarreras, VC.idVinculacionCarreras, VC.idActividadesVinculacion,\n"
              "  C.Carrera\n"
              "FROM VinculacionCarreras VC\n"
              "LEFT JOIN Carreras C ON C.idCarreras = VC.idCarreras\n"
              "WHERE\n"
              "  (VC.idActividadesVinculacion = :idActividadesVinculacion)",
       .campos = "idCarreras I; idVinculacionCarreras I; idActividadesVinculacion I; "
                 "Carrera S170",
       .tabla = "VinculacionCarreras",
       .identity = "idVinculacionCarreras",
       .maestro = kVinculacion,
       .campoMaestro = kIdVinculacion},
      {.nombre = "nxqVinculacionInstituciones",
       .sql = qvGuardar(
           QStringLiteral(
               "SELECT VI.UnidadAcademica, VI.idActividadesVinculacion, VI.idDomicilios,\n"
               "  VI.idInstitucionesUniversitarias, VI.idVinculacionInstituciones, "
               "DOM.idProvincias,\n"
               "  VI.OtraInstitucionUniversitaria, %1 AS InstitucionUniversitaria,\n"
               "  DOM.Calle, DOM.Piso, DOM.Numero, DOM.Departamento, DOM.Localidad, "
               "DOM.Telefono,\n"
               "  DOM.CorreoElectronico, DOM.Fax, DOM.CodigoPostal, P.Provincia,\n"
               "  %2 AS Direccion\n"
               "FROM VinculacionInstituciones VI\n"
               "LEFT JOIN SIS_MIRTEL.InstitucionesUniversitarias IU ON "
               "IU.idInstitucionesUniversitarias = VI.idInstitucionesUniversitarias\n"
               "LEFT JOIN Domicilios DOM ON DOM.idDomicilios = VI.idDomicilios\n"
               "LEFT JOIN SIS_MIRTEL.Provincias P ON P.idProvincias = DOM.idProvincias\n"
               "WHERE\n"
               "  (VI.idActividadesVinculacion = :idActividadesVinculacion)")
               .arg(qvOtro("VI.idInstitucionesUniversitarias", "VI.OtraInstitucionUniversitaria",
                           "IU.InstitucionUniversitaria", 150),
                    qvDireccionCompleta("DOM"))),
       .campos = qvGuardar(qvCampos(QStringLiteral(
           "UnidadAcademica S100; idActividadesVinculacion, idDomicilios, "
           "idInstitucionesUniversitarias, idVinculacionInstituciones, idProvincias I; "
           "OtraInstitucionUniversitaria, InstitucionUniversitaria S150; Calle S55; Piso, "
           "Numero, Departamento S5; Localidad, Telefono, CorreoElectronico, Fax S40; "
           "CodigoPostal S8; Provincia S35; Direccion S114"))),
       .tabla = "VinculacionInstituciones",
       .identity = "idVinculacionInstituciones",
       .maestro = kVinculacion,
       .campoMaestro = kIdVinculacion,
       .domicilio = true},
      {.nombre = "nxqNominaVinculacion",
       .sql = qvGuardar(
           QStringLiteral("SELECT AV.Actividad, AV.idUnidadesAcademicas, AV.idTiposContraparte,\n"
                          "  AV.PresupuestoMonto, TC.TipoContraparte, AV.OtroContraparte,\n"
                          "  %1 AS TipoContraparteCalc, AV.InstitucionContraparte\n"
                          "FROM ActividadesVinculacion AV\n"
                          "LEFT JOIN SIS_MODELO.TiposContraparte TC ON TC.idTiposContraparte = "
                          "AV.idTiposContraparte\n"
                          "WHERE\n"
                          "  (AV.idUnidadesAcademicas = :idUnidadesAcademicas) ORDER BY "
                          "AV.Actividad")
               .arg(qvOtro("AV.idTiposContraparte", "AV.OtroContraparte", "TC.TipoContraparte",
                           20))),
       .campos = "Actividad S150; idUnidadesAcademicas I; idTiposContraparte I; "
                 "PresupuestoMonto C; TipoContraparte S20; OtroContraparte S20; "
                 "TipoContraparteCalc S20; InstitucionContraparte S100",
       .maestro = kUnidad,
       .campoMaestro = kIdUnidad},
      {.nombre = "nxqVinculacionCarrerasCalc",
       .sql = "SELECT VC.idActividadesVinculacion, VC.idCarreras, VC.idVinculacionCarreras,\n"
              "  CAST((SELECT COUNT(*) FROM DocentesParticipantes DP\n"
              "    WHERE DP.idActividadesVinculacion = VC.idActividadesVinculacion) AS integer)"
              " AS CantidadDocentesParticipantes,\n"
              "  AV.Actividad, AV.InstitucionContraparte\n"
              "FROM VinculacionCarreras VC\n"
              "JOIN ActividadesVinculacion AV ON AV.idActividadesVinculacion = "
              "VC.idActividadesVinculacion\n"
              "WHERE\n"
              "  (VC.idCarreras = :idCarreras) ORDER BY AV.Actividad",
       .campos = "idActividadesVinculacion I; idCarreras I; idVinculacionCarreras I; "
                 "CantidadDocentesParticipantes I; Actividad S150; InstitucionContraparte S100",
       .maestro = kCarreras,
       .campoMaestro = kIdCarreras},
      qv::qvCodigos("TiposContraparte", "TipoContraparte", 20),
      qv::qvCodigos("TiposProyecto", "TipoProyecto", 50),
      qv::qvCodigos("TiposInstCategorizante", "TipoInstCategorizante", 20),
      qv::qvCodigos("SectoresInstituciones", "SectorInstitucion", 40),
      qv::qvCodigos("TiposInstitucion", "TipoInstitucion", 100),
  };
  // Appends resto after the objective sets; this vector's order is the order handed to
  // TqvModuloDatos.
  defs.insert(defs.end(), resto.begin(), resto.end());
  return defs;
}

// Built on the first call only, through a function-local static whose initialisation C++ runs
// once. Every module instance then shares this one vector by const reference.
const std::vector<TqvDataSetDef>& definiciones() {
  static const std::vector<TqvDataSetDef> defs = dataSets();
  return defs;
}

// New-record defaults of the lists, after the data set's own.
const qv::TqvInicial kIniciales[] = {
    {"nxqActividadesInvestigacion", "idTiposProyecto", 1},
    {"nxqInvestigadoresNoParticipantes", "idTiposTitulo", 1},
    {"nxqInvestigadoresNoParticipantes", "idTiposInstCategorizante", 1},
    {"nxqConveniosInstituciones", "idSectoresInstituciones", 1},
    {"nxqConveniosInstituciones", "idTiposInstitucion", 1},
    {"nxqConveniosInstituciones", "idProvincias", 1},
    {"nxqConveniosObjetivos", "idTiposObjetivosConvenio", 1},
    {"nxqActividadesVinculacion", "idTiposContraparte", 1},
};

}  // namespace

// Lists the agreements for the career bound to :idCarreras that have an objective of code codigo
// linked to that career. orden gives one column per name, in order.
TqvDataSetDef qvConveniosPorObjetivo(const char* nombre, int codigo, int tamanio,
                                     const char* orden) {
  // One partner text per agreement: the institutions' names joined by ", " in
  // idConveniosInstituciones order and cast to varchar(tamanio). The joins to the university and
  // institution-type tables are inner, so an institution row with no match in either is left out
  // of the text. The first arg fills %1 with the qvOtro expression, and the second fills %2 with
  // tamanio.
  const QString contraparte =
      QStringLiteral(
          "CAST((SELECT string_agg(%1, ', ' ORDER BY CI.idConveniosInstituciones)\n"
          "    FROM ConveniosInstituciones CI\n"
          "    JOIN SIS_MIRTEL.InstitucionesUniversitarias IU ON "
          "IU.idInstitucionesUniversitarias = CI.idInstitucionesUniversitarias\n"
          "    JOIN SIS_MODELO.TiposInstitucion TI ON TI.idTiposInstitucion = "
          "CI.idTiposInstitucion\n"
          "    WHERE CI.idConvenios = CV.idConvenios) AS varchar(%2)) AS Contraparte")
          .arg(qvOtro("CI.idInstitucionesUniversitarias", "CI.OtraInstitucionUniversitaria",
                      "IU.InstitucionUniversitaria", 100))
          .arg(tamanio);
  // Maps each name that orden may hold to its SELECT expression and its field type. Contraparte's
  // type follows tamanio (4096 gives S4096), so the declared size matches the cast.
  const QHash<QString, std::pair<QString, QString>> porNombre{
      {QStringLiteral("idConvenios"), {QStringLiteral("CV.idConvenios"), QStringLiteral("I")}},
      {QStringLiteral("idTiposObjetivosConvenio"),
       {QStringLiteral("CO.idTiposObjetivosConvenio"), QStringLiteral("I")}},
      {QStringLiteral("idCarreras"), {QStringLiteral("CC.idCarreras"), QStringLiteral("I")}},
      {QStringLiteral("Convenio"), {QStringLiteral("CV.Convenio"), QStringLiteral("S100")}},
      {QStringLiteral("Contraparte"), {contraparte, QStringLiteral("S%1").arg(tamanio)}},
      {QStringLiteral("ObjetivosGenerales"),
       {QStringLiteral("CV.ObjetivosGenerales"), QStringLiteral("S1600")}}};
  QStringList columnas, campos;
  // Names are split on single spaces. An unknown name would get value()'s empty pair, yielding an
  // empty column, so orden uses only the six keys above.
  for (const QString& n : QString::fromLatin1(orden).split(QLatin1Char(' '))) {
    const auto& [columna, tipo] = porNombre.value(n);
    columnas << columna;
    // columnas and campos grow in step, so the field declarations follow the SELECT order.
    campos << n + QLatin1Char(' ') + tipo;
  }
  // DISTINCT collapses repeated rows, as when an agreement holds more than one objective row of
  // that code linked to the same career. The code is written into the text rather than bound,
  // while the career comes from the master through :idCarreras.
  return {.nombre = nombre,
          .sql = qvGuardar(
              QStringLiteral(
                  "SELECT DISTINCT %1\n"
                  "FROM ConveniosObjetivos CO\n"
                  "JOIN Convenios CV ON (CV.idConvenios = CO.idConvenios) AND "
                  "(CO.idTiposObjetivosConvenio = %2)\n"
                  "JOIN ConveniosCarreras CC ON CC.idConveniosObjetivos = CO.idConveniosObjetivos\n"
                  "WHERE\n"
                  "  (CC.idCarreras = :idCarreras)")
                  .arg(columnas.join(QStringLiteral(",\n  ")))
                  .arg(codigo)),
          .campos = qvGuardar(campos.join(QStringLiteral("; "))),
          .maestro = kCarreras,
          .campoMaestro = kIdCarreras};
}

// Loads the shared definitions into the module under the name
// dmActividadesInvestigacionTransferencia, then adds the defaults and handlers below.
TdmActividadesInvestigacionTransferencia::TdmActividadesInvestigacionTransferencia(QObject* owner)
    : TqvModuloDatos(owner, QStringLiteral("dmActividadesInvestigacionTransferencia"),
                     definiciones()) {
  // Runs after the base constructor, so the sets named in kIniciales exist by now.
  qv::qvFijarIniciales(*this, kIniciales);
  // Kept as a reference so the handlers are set on the module's own set, not on a copy.
  TnxMemQuery& investigadores = DataSet(QStringLiteral("nxqInvestigadoresParticipantes"));
  // Both events share this one handler, which ignores which data set fired it.
  const auto operacionABM = [this](TDataSet* d) { nxqInvestigadoresParticipantesOperacionABM(d); };
  // Posting covers inserts and edits, and deleting covers removals; any of these can change the
  // participant count that the activity set computes.
  investigadores.AfterPost = operacionABM;
  investigadores.AfterDelete = operacionABM;
}

// Factory that exposes the module as a plain QObject; owner is passed on to the module unchanged.
QObject* CrearModuloActividadesInvestigacionTransferencia(QObject* owner) {
  return new TdmActividadesInvestigacionTransferencia(owner);
}

void TdmActividadesInvestigacionTransferencia::nxqInvestigadoresParticipantesOperacionABM(
    TDataSet*) {
  // Re-reads the current activity row, so that TotalInvestigadores, counted by a subquery over
  // InvestigadoresParticipantes, reflects the participant just posted or deleted.
  DataSet(QStringLiteral("nxqActividadesInvestigacion")).RefrescarRegistro();
}
