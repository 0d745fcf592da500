/*
 * Declares the teaching-staff data module. dataSets builds, once, the definition of each data set
 * it owns: query, typed field list, master link and, for some, the table, key and insert and
 * update statements. The constructor hands these definitions to TqvModuloDatos and then binds
 * handlers to data sets looked up by name. Most queries are generated: suma writes null-wrapped
 * sums over families of column names, and celdas with sqlRejilla write per-programme count grids
 * whose row, column and grand totals are calculated fields filled by the handlers. The faculty
 * table shows copies of the post-by-dedication grid, so it reads that grid and is recalculated
 * when the grid's record changes.
 */
#include "datamodel/FdmCuerpoAcademico.h"

#include <vector>

#include "core/qvMensaje.h"
#include "datamodel/qvFamilias.h"
#include "datamodel/qvSumas.h"
#include "platform/db/DBErrors.h"
#include "platform/nx/nxQuery.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"

using qv::qvCampos;
using qv::qvExpandir;
using qv::qvGuardar;
using qv::qvNumeros;
using qv::qvPrefijar;
using qv::qvSerie;

namespace {

// Master data sets in other modules are named "module.dataset". kUnidad links the unit-level data
// sets to their unit row on kIdUnidad, and kCarreras links the programme-level ones on idCarreras.
const char* const kUnidad = "dmEstructuraGobierno.ndsUnidadesAcademicas";
const char* const kIdUnidad = "idUnidadesAcademicas";
const char* const kCarreras = "dmEstructuraGobierno.ndsCarreras";
// kCargos carries no module prefix and names the posts source in this module. It is the master of
// the teaching-activity and programme links, and the insert guard also looks it up through Fuente.
const char* const kCargos = "ndsCargosCarrerasPresentadas";
const char* const kIdCargo = "idCargosCarrerasPresentadas";
// kBandas is a family text, not a column name. qvExpandir turns it into the list of band suffixes;
// appended whole to a column name, it makes one family that covers that column in every band; and
// it replaces "%1" in field lists so they declare one column per band.
const QString kBandas = QStringLiteral("{9–10,20,30,40}");

// "(zConvertirNull(T.a) + zConvertirNull(T.b))" over the names of the families.
QString suma(const char* alias, const QStringList& familias) {
  // Each family may stand for several columns, and all of them, from every family given, end up in
  // one flat list of terms.
  QStringList nombres;
  for (const QString& f : familias) nombres << qvExpandir(f);
  // Each term is wrapped in zConvertirNull with the alias, and the terms are joined with " + ".
  // The cast fixes the result type whatever the columns' own types are. For instance, if a family
  // expands to A1 and A2, suma("T", {family}) gives "CAST(zConvertirNull(T.A1) +
  // zConvertirNull(T.A2) AS integer)".
  return QStringLiteral("CAST(") +
         qvSerie(QStringLiteral("zConvertirNull(") + QLatin1String(alias) + QStringLiteral(".%1)"),
                 nombres, QStringLiteral(" + ")) +
         QStringLiteral(" AS integer)");
}

// A cell of a count grid: its column's name and the condition its rows meet.
struct TCelda {
  // nombre becomes the SQL column alias and must equal a name in the data set's field list.
  // condicion is pasted unchanged into a FILTER clause.
  QString nombre, condicion;
};

// The cells of rows 1 to filas and columns 1 to columnas: "%1" in the name and the condition
// stands for the row, "%2" for the column.
std::vector<TCelda> celdas(const QString& nombre, const QString& condicion, int filas,
                           int columnas) {
  // Cells come out row by row. With filas 2 and columnas 3 the order is (1,1), (1,2), (1,3),
  // (2,1), (2,2), (2,3): six cells. No cells are made when either bound is below 1.
  std::vector<TCelda> resultado;
  // texto is taken by value, so each call replaces inside a copy and the template stays intact for
  // the next cell. For example, "TipoCargo%1Ded%2" at row 3, column 2 becomes "TipoCargo3Ded2".
  // "%1" is replaced first, and a row number never contains "%2".
  const auto poner = [](QString texto, int f, int c) {
    return texto.replace(QStringLiteral("%1"), QString::number(f))
        .replace(QStringLiteral("%2"), QString::number(c));
  };
  for (int f = 1; f <= filas; ++f)
    for (int c = 1; c <= columnas; ++c)
      resultado.push_back({poner(nombre, f, c), poner(condicion, f, c)});
  return resultado;
}

// The programme's row of a count grid: the programme's set `fuente` (alias D, the programme
// C.idCarreras) is worked out once and each cell counts its rows that meet the cell's condition,
// as a value of the type; a programme without rows has every count 0.
QString sqlRejilla(const QString& fuente, const std::vector<TCelda>& cuentas,
                   const char* tipo = "integer") {
  // Each cell becomes one aggregate column. count(*) FILTER counts only the source rows meeting
  // that cell's condition. The cast gives the type the field list declares: integer by default, or
  // double precision for the research grid, whose fields are F.
  QStringList columnas;
  for (const TCelda& c : cuentas)
    columnas << QStringLiteral("CAST(count(*) FILTER (WHERE %1) AS %2) AS %3")
                    .arg(c.condicion, QLatin1String(tipo), c.nombre);
  // The LATERAL subquery runs for each Carreras row with C in scope, which is what lets the source
  // text refer to C.idCarreras. An aggregate without GROUP BY always yields one row, so the join
  // keeps exactly one row for the programme bound to :idCarreras. The two-argument arg fills %1
  // and %2 in a single pass, so text inserted for %1 is never scanned again.
  return QStringLiteral(
             "SELECT C.idCarreras, R.*\n"
             "FROM Carreras C, LATERAL (SELECT\n  %1\n  FROM %2) R\n"
             "WHERE\n"
             "  (C.idCarreras = :idCarreras)")
      .arg(columnas.join(QStringLiteral(",\n  ")), fuente);
}

// The programme's teachers and its posts, once each.
const QString kDocentesCarrera = QStringLiteral("docentes_carrera(C.idCarreras) D");
// Both sources use the alias D and refer to C.idCarreras, so they only work inside sqlRejilla's
// FROM clause. Teacher grids use the first source. Post grids use the second, and the title grid
// uses the second joined to Docentes on D.docente.
const QString kCargosCarrera = QStringLiteral("cargos_carrera(C.idCarreras) D");

// The post groups of the unit's faculty table, with their band and designation columns.
const QStringList kPuestosDedicacion = {
    QStringLiteral("ProfesorTitular"),  QStringLiteral("ProfesorAsociado"),
    QStringLiteral("ProfesorAdjunto"),  QStringLiteral("JefeTrabajoPractico"),
    QStringLiteral("AyudanteGraduado"), QStringLiteral("AyudanteNoGraduado")};
// The designation columns name the posts differently, with "JTP" instead of "JefeTrabajoPractico"
// and an extra "Otro". This list and kPuestosDedicacion therefore cannot be swapped: JTPRegularAD
// must sit beside JefeTrabajoPracticoD plus a band, exactly as the nxqCuerposAcademicosUA field
// list has them.
const QStringList kPuestosDesignacion = {QStringLiteral("ProfesorTitular"),
                                         QStringLiteral("ProfesorAsociado"),
                                         QStringLiteral("ProfesorAdjunto"),
                                         QStringLiteral("JTP"),
                                         QStringLiteral("AyudanteGraduado"),
                                         QStringLiteral("AyudanteNoGraduado"),
                                         QStringLiteral("Otro")};
// The order matters: sqlCuerposAcademicosUA pairs these entries by index with the names in
// totalesDesignacion.
const QStringList kDesignaciones = {QStringLiteral("RegularRE"), QStringLiteral("RegularAD"),
                                    QStringLiteral("InterinoRE"), QStringLiteral("InterinoAD"),
                                    QStringLiteral("ContratadoRE")};
// In the column names each title is followed by "D" and a band suffix, as in DoctorD plus a band.
const QStringList kTitulos = {QStringLiteral("GradoUniversitario"), QStringLiteral("Especialista"),
                              QStringLiteral("Magister"), QStringLiteral("Doctor")};

// Adds computed totals to the unit's stored faculty row, each a suma over CAU columns. Every alias
// written here also appears in the nxqCuerposAcademicosUA field list, so a new total needs its
// name added there as well. The totals come in groups: per band, per group, per post, per
// designation and per title, each followed by a grand total.
QString sqlCuerposAcademicosUA() {
  QStringList sumas;
  // bandas holds the expanded suffixes and drives the per-band totals. Where a total covers all
  // bands, kBandas itself is appended instead.
  const QStringList bandas = qvExpandir(kBandas);
  // For each band b, DocentesTotal<b> adds the G, P and GP teacher counts of that band.
  for (const QString& b : bandas)
    sumas << suma("CAU", {QStringLiteral("CantidadDocentes{G,P,GP}") + b}) +
                 QStringLiteral(" AS DocentesTotal") + b;
  // For each group, DocentesTotalG, DocentesTotalP or DocentesTotalGP adds that group's counts
  // over all bands.
  for (const QString& g : {QStringLiteral("G"), QStringLiteral("P"), QStringLiteral("GP")})
    sumas << suma("CAU", {QStringLiteral("CantidadDocentes") + g + kBandas}) +
                 QStringLiteral(" AS DocentesTotal") + g;
  // The grand teacher total covers all three groups in all bands, so it equals the per-band totals
  // added together.
  sumas << suma("CAU", {QStringLiteral("CantidadDocentes{G,P,GP}") + kBandas}) +
               QStringLiteral(" AS DocentesTotal");
  // puestos is "{ProfesorTitular,...,AyudanteNoGraduado}" built from the list, so one family
  // reaches the same column for every post.
  const QString puestos = QLatin1Char('{') + kPuestosDedicacion.join(',') + QLatin1Char('}');
  // For each post, <post>DedTotal adds its D columns over all bands. For example,
  // ProfesorTitularDedTotal covers ProfesorTitularD with each band suffix.
  for (const QString& p : kPuestosDedicacion)
    sumas << suma("CAU", {p + QStringLiteral("D") + kBandas}) + QStringLiteral(" AS ") + p +
                 QStringLiteral("DedTotal");
  // For each band, CargosDocentesDedTotal<b> adds all six posts' D columns of that band, and the
  // next total adds them over every band.
  for (const QString& b : bandas)
    sumas << suma("CAU", {puestos + QStringLiteral("D") + b}) +
                 QStringLiteral(" AS CargosDocentesDedTotal") + b;
  sumas << suma("CAU", {puestos + QStringLiteral("D") + kBandas}) +
               QStringLiteral(" AS CargosDocentesDedTotal");
  // designaciones is the family of the five designation suffixes. It follows each post name, as in
  // JTPRegularRE.
  const QString designaciones = QLatin1Char('{') + kDesignaciones.join(',') + QLatin1Char('}');
  // For each of the seven posts, <post>DesTotal adds its columns over the five designations. For
  // example, JTPDesTotal covers JTPRegularRE through JTPContratadoRE.
  for (const QString& p : kPuestosDesignacion)
    sumas << suma("CAU", {p + designaciones}) + QStringLiteral(" AS ") + p +
                 QStringLiteral("DesTotal");
  // The grand designation total covers seven posts times five designations: 35 columns.
  sumas << suma("CAU", {QLatin1Char('{') + kPuestosDesignacion.join(',') + QLatin1Char('}') +
                        designaciones}) +
               QStringLiteral(" AS CargosDocentesDesTotal");
  // These are the output names for the per-designation totals. Entry i names the total of
  // kDesignaciones[i]; both lists have five entries, so reordering one without the other gives a
  // total the wrong name.
  const QStringList totalesDesignacion = {
      QStringLiteral("RegularesRentadosTotal"), QStringLiteral("RegualresAHTotal"),
      QStringLiteral("InterinosRentadosTotal"), QStringLiteral("InterinosAHTotal"),
      QStringLiteral("ContratadosRentadosTotal")};
  // Each designation is added across all seven posts. For example, i = 0 sums every post's
  // RegularRE column as RegularesRentadosTotal.
  for (qsizetype i = 0; i < kDesignaciones.size(); ++i)
    sumas << suma("CAU", {QLatin1Char('{') + kPuestosDesignacion.join(',') + QLatin1Char('}') +
                          kDesignaciones[i]}) +
                 QStringLiteral(" AS ") + totalesDesignacion[i];
  // Per title over all bands, <title>Total; then per band over all titles, and finally over both.
  for (const QString& t : kTitulos)
    sumas << suma("CAU", {t + QStringLiteral("D") + kBandas}) + QStringLiteral(" AS ") + t +
                 QStringLiteral("Total");
  const QString titulos = QLatin1Char('{') + kTitulos.join(',') + QLatin1Char('}');
  for (const QString& b : bandas)
    sumas << suma("CAU", {titulos + QStringLiteral("D") + b}) +
                 QStringLiteral(" AS TitulosAcademicosTotal") + b;
  sumas << suma("CAU", {titulos + QStringLiteral("D") + kBandas}) +
               QStringLiteral(" AS TitulosAcademicosTotal");
  // The stored columns come through CAU.*, followed by the totals. The row is chosen by
  // :idUnidadesAcademicas, which the kUnidad master link supplies.
  return QStringLiteral(
             "SELECT CAU.*,\n  %1\n"
             "FROM CuerposAcademicosUA CAU\n"
             "WHERE\n"
             "  (CAU.idUnidadesAcademicas = :idUnidadesAcademicas)")
      .arg(sumas.join(QStringLiteral(",\n  ")));
}

// Adds category and system totals to the unit's research-category row. Stored columns are named
// group, system and category, as in ProfesoresConicetIS.
QString sqlCategoriasDocentesUA() {
  QStringList sumas;
  // For one system, each category total adds the Auxiliares and Profesores columns of that
  // category. The system total then adds both groups over all its categories. sistema("Conicet",
  // {"IS",...}) gives ConicetISTotal = AuxiliaresConicetIS + ProfesoresConicetIS, and ConicetTotal
  // over all ten columns.
  const auto sistema = [&](const QString& nombre, const QStringList& categorias) {
    for (const QString& c : categorias)
      sumas << suma("CDU", {QStringLiteral("{Auxiliares,Profesores}") + nombre + c}) +
                   QStringLiteral(" AS ") + nombre + c + QStringLiteral("Total");
    sumas << suma("CDU", {QStringLiteral("{Auxiliares,Profesores}") + nombre + QLatin1Char('{') +
                          categorias.join(',') + QLatin1Char('}')}) +
                 QStringLiteral(" AS ") + nombre + QStringLiteral("Total");
  };
  // Two systems with five categories each give six totals apiece, twelve in all. Each one appears
  // in the nxqCategoriasDocentesUA field list.
  sistema(QStringLiteral("Conicet"),
          {QStringLiteral("IS"), QStringLiteral("IP"), QStringLiteral("II"), QStringLiteral("AD"),
           QStringLiteral("AS")});
  sistema(QStringLiteral("MECyT"),
          {QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"), QStringLiteral("IV"),
           QStringLiteral("V")});
  return QStringLiteral(
             "SELECT CDU.*,\n  %1\n"
             "FROM CategoriasDocentesUA CDU\n"
             "WHERE\n"
             "  (CDU.idUnidadesAcademicas = :idUnidadesAcademicas)")
      .arg(sumas.join(QStringLiteral(",\n  ")));
}

// For each band, TotalCargosD<b> adds the seven post columns of that band. The stored columns come
// through CA.*, and :idCarreras picks the programme's row.
QString sqlCuerposAcademicos() {
  QStringList sumas;
  for (const QString& b : qvExpandir(kBandas))
    sumas << suma("CA", {QStringLiteral("{ProfesoresTitulares,ProfesoresAsociados,"
                                        "ProfesoresAdjuntos,JefesTrabajosPracticos,"
                                        "AyudantesGraduados,AyudantesNoGraduados,OtrosCargos}D") +
                         b}) +
                 QStringLiteral(" AS TotalCargosD") + b;
  return QStringLiteral(
             "SELECT CA.*,\n  %1\n"
             "FROM CuerposAcademicos CA\n"
             "WHERE\n"
             "  (CA.idCarreras = :idCarreras)")
      .arg(sumas.join(QStringLiteral(",\n  ")));
}

// The research-category grid: professors (types below 4) and auxiliaries (4 and 5) of each
// category of both systems.
QString sqlCategInvestigacion() {
  // 2 systems × 2 groups × 5 categories = 20 cells. The names use the system text as written, so
  // "CONICET" stays uppercase to match the field list and nxqDocentesCategInvestigacionCalcFields.
  std::vector<TCelda> cuentas;
  // Each system is paired with the SQL fragment naming its membership flag and category column.
  // Each group is paired with the argument text passed unchanged to es_grupo_cargo.
  for (const auto& [sistema, columnas] :
       {std::pair{"CONICET", "D.conicet AND D.categoria_conicet"},
        std::pair{"Incentivos", "D.incentivos AND D.categoria_incentivos"}})
    for (const auto& [grupo, argumentos] :
         {std::pair{"Prof", "False, 4"}, std::pair{"Aux", "True, 3"}})
      for (int n = 1; n <= 5; ++n)
        cuentas.push_back(
            {QStringLiteral("Cargo") + QLatin1String(grupo) + QLatin1String(sistema) +
                 QString::number(n),
             QStringLiteral("es_grupo_cargo(D.tipo, %1) AND %2 = %3")
                 .arg(QLatin1String(argumentos), QLatin1String(columnas))
                 .arg(n)});
  // For example, the first cell reads "es_grupo_cargo(D.tipo, False, 4) AND D.conicet AND
  // D.categoria_conicet = 1" and is named CargoProfCONICET1. The first arg fills %1 and %2, and
  // the second fills %3 with n.
  return sqlRejilla(kDocentesCarrera, cuentas, "double precision");
}

// The teachers with other research whose lowest presented post type is in the range.
QString docentesInvestigadores(int desde, int hasta) {
  // This is a correlated subquery that relies on the outer alias C, so it only works inside a
  // query over Carreras C. COUNT(DISTINCT) counts a teacher with several posts in the programme
  // once. The MIN looks at all of the teacher's presented posts, in any programme. BETWEEN
  // includes both ends, so the calls with (1, 3) and (4, 5) split teachers by that lowest type
  // with no overlap.
  return QStringLiteral(
             "CAST((SELECT COUNT(DISTINCT D.idDocentes) FROM Docentes D\n"
             "    JOIN CargosCarrerasPresentadas CCP ON CCP.idDocentes = D.idDocentes\n"
             "    JOIN DocentesCarreras DC ON DC.idCargosCarrerasPresentadas = "
             "CCP.idCargosCarrerasPresentadas\n"
             "    WHERE D.InvestigacionOtro = True AND DC.idCarreras = C.idCarreras\n"
             "    AND (SELECT MIN(CM.idTiposCargoDocente) FROM CargosCarrerasPresentadas CM\n"
             "      WHERE CM.idDocentes = D.idDocentes) BETWEEN %1 AND %2) AS double precision)")
      .arg(desde)
      .arg(hasta);
}

// This is the field list of nxqSeleccionarDocentes. Names separated by commas share the type code
// that ends their group, and groups are separated by semicolons. Each name must match a column of
// that query; for example, ApellidoNombre S297 matches its varchar(297) cast.
const char* const kCamposSeleccionarDocentes =
    "idCategoriasCONICET, idCarreras, idCategoriasIncentivos, idDisciplinas, idDocentes, "
    "TesisDoctsActuales, idDomicilios, TesisDoctsConcluidas, TesisMasterActuales, "
    "TesisMasterConcluidas, idSubdisciplinas, idTiposTitulo, idProvincias I; "
    "DesempenioNoAcademico, InvestigacionOtro, InvestigacionCONICET, InvestigacionIncentivos B; "
    "Especialidad, OtraSubdisciplina, OtraDisciplina, Disciplina, Subdisciplina S80; "
    "FechaNacimiento D; ApellidoNombre S297; Apellido S35; OtraInformacion S2000; Cuit S13; "
    "Sexo S9; Nombre, Localidad, Fax, Pais, CorreoElectronico, Telefono S40; TipoTitulo S20; "
    "CategoriaCONICET, CategoriaIncentivos S30; Departamento, Piso, Numero S5; Calle S55; "
    "CodigoPostal S8";

// The code tables read as (key, text) lists.
TqvDataSetDef lista(const char* nombre, const char* tabla, const char* texto, int tamanio,
                    bool textoPrimero, const char* maestro = nullptr) {
  // The key column is always "id" plus the table name, so lista only fits code tables named that
  // way.
  const QString clave = QStringLiteral("id") + QLatin1String(tabla);
  // The order of the query's two columns follows textoPrimero, and so does the order of the fields
  // in campos. This keeps the two in step.
  const QString columnas = textoPrimero
                               ? QStringLiteral("T.%1, T.%2").arg(QLatin1String(texto), clave)
                               : QStringLiteral("T.%1, T.%2").arg(clave, QLatin1String(texto));
  const QString campoTexto = QStringLiteral("%1 S%2").arg(QLatin1String(texto)).arg(tamanio);
  const QString campoClave = clave + QStringLiteral(" I");
  // For example, lista("nxqTiposCargoDocente", "TiposCargoDocente", "CargoDocente", 30, false)
  // reads "SELECT T.idTiposCargoDocente, T.CargoDocente FROM SIS_MODELO.TiposCargoDocente T ORDER
  // BY T.idTiposCargoDocente" with fields "idTiposCargoDocente I; CargoDocente S30". Given a
  // master, the list links to it on idDocentes; without one, no master field is set.
  return {.nombre = nombre,
          .sql = qvGuardar(QStringLiteral("SELECT %1\nFROM SIS_MODELO.%2 T\nORDER BY T.%3")
                               .arg(columnas, QLatin1String(tabla), clave)),
          .campos = qvGuardar(textoPrimero ? campoTexto + QStringLiteral("; ") + campoClave
                                           : campoClave + QStringLiteral("; ") + campoTexto),
          .maestro = maestro,
          .campoMaestro = maestro ? "idDocentes" : nullptr};
}

// Makes the full list of definitions. Entries with .tabla and .identity name the table and key
// column they refer to. Each "calculado:" part of a field list names fields that a handler bound
// in the constructor fills. Each :parameter in a query has the same name as that entry's
// campoMaestro, or as the master link's key.
std::vector<TqvDataSetDef> dataSets() {
  // bandas replaces "%1" in the field lists, so they declare a column for every band, the same
  // names the generated sums use.
  const QString bandas = kBandas;
  // The posts entry computes idTiposDedicacionesDocentes from DedicacionDocente with
  // zObtenerRangoDedicacionDocente, both on insert and on update, and inserts its own key as NULL.
  // The teacher-activity link takes idActividadesCurriculares from the chosen plan activity rather
  // than from the row. Both updates find the row by its :OLD_ key. The count grids are
  // TipoCargo%1Ded%2 at 7×5 and 5×5, TipoCargo%1Des%2 at 7×5, Titulo%1Ded%2 at 4×5 and
  // Cargo%1Titulo%2 at 6×4.
  return {
      {.nombre = "nxqCuerposAcademicos",
       .sql = qvGuardar(sqlCuerposAcademicos()),
       .campos = qvGuardar(qvCampos(
           QStringLiteral("AyudantesNoGraduadosD%1, JefesTrabajosPracticosD%1, "
                          "AyudantesGraduadosD%1, ProfesoresAsociadosD%1, ProfesoresAdjuntosD%1, "
                          "OtrosCargosD%1, idCuerposAcademicos, ProfesoresTitularesD%1, "
                          "idCarreras, TotalCargosD%1 I; OtraInformacion S1000; "
                          "calculado: TipoCargo{1–7}Ded{1–5}, TotalDedicacion{1–5} F")
               .replace(QStringLiteral("%1"), bandas))),
       .tabla = "CuerposAcademicos",
       .identity = "idCuerposAcademicos",
       .maestro = kCarreras,
       .campoMaestro = "idCarreras"},
      lista("nxqSeleccionarCargosDocentes", "TiposCargoDocente", "CargoDocente", 30, true),
      {.nombre = "nxqVinculacionCarreras",
       .sql = "SELECT DISTINCT CCP.idDocentes, C.Carrera\n"
              "FROM CargosCarrerasPresentadas CCP\n"
              "JOIN DocentesCarreras DC ON DC.idCargosCarrerasPresentadas = "
              "CCP.idCargosCarrerasPresentadas\n"
              "JOIN Carreras C ON C.idCarreras = DC.idCarreras\n"
              "WHERE\n"
              "  (CCP.idDocentes = :idDocentes) ORDER BY C.Carrera",
       .campos = "idDocentes I; Carrera S170",
       .maestro = "ndsDocentes",
       .campoMaestro = "idDocentes"},
      {.nombre = "nxqEquivalenciasCargoDocente",
       .sql = "SELECT ECD.*\nFROM EquivalenciasCargoDocente ECD\nWHERE\n"
              "  (ECD.idUnidadesAcademicas = :idUnidadesAcademicas)",
       .campos = qvGuardar(qvCampos(QStringLiteral(
           "ProfesorAdjuntoOpcion2, ProfesorAdjuntoOpcion1, JefeTrabajoPracticoOpcion1, "
           "JefeTrabajoPracticoOpcion2, AyudanteNoGraduadoOpcion1, AyudanteNoGraduadoOpcion2, "
           "AyudanteGraduadoOpcion1, AyudanteGraduadoOpcion2, ProfesorTitularOpcion2, "
           "ProfesorTitularOpcion1, ProfesorAsociadoOpcion2, ProfesorAsociadoOpcion1 S30; "
           "idUnidadesAcademicas, idEquivalenciasCargoDocente I"))),
       .tabla = "EquivalenciasCargoDocente",
       .identity = "idEquivalenciasCargoDocente",
       .maestro = kUnidad,
       .campoMaestro = kIdUnidad},
      {.nombre = "nxqDedicacionesSemanalesDocente",
       .sql = "SELECT DSD.*\nFROM DedicacionesSemanalesDocente DSD\nWHERE\n"
              "  (DSD.idUnidadesAcademicas = :idUnidadesAcademicas)",
       .campos = qvGuardar(
           qvCampos(QStringLiteral("Opcion2D%1, Opcion1D%1 S30; idDedicacionesSemanalesDocente, "
                                   "DedicacionHorariaSemanalD%1, idUnidadesAcademicas I")
                        .replace(QStringLiteral("%1"), bandas))),
       .tabla = "DedicacionesSemanalesDocente",
       .identity = "idDedicacionesSemanalesDocente",
       .maestro = kUnidad,
       .campoMaestro = kIdUnidad},
      {.nombre = "nxqMecanismosEvaluacionDocente",
       .sql = "SELECT MED.*,\n"
              "  CAST((SELECT string_agg(TCD.CargoDocente, ', ' ORDER BY "
              "TCD.idTiposCargoDocente)\n"
              "    FROM EvaluacionesCargosDocentes ECD JOIN SIS_MODELO.TiposCargoDocente TCD ON\n"
              "    TCD.idTiposCargoDocente = ECD.idTiposCargoDocente WHERE\n"
              "    ECD.idMecanismosEvaluacionDocente = MED.idMecanismosEvaluacionDocente)\n"
              "    AS varchar(4096)) AS Cargos\n"
              "FROM MecanismosEvaluacionDocente MED\n"
              "WHERE\n"
              "  (MED.idUnidadesAcademicas = :idUnidadesAcademicas)",
       .campos = "idMecanismosEvaluacionDocente I; idUnidadesAcademicas I; Periodicidad S100; "
                 "CriteriosEvaluacion S1000; ProcedimeintoEvaluacion S1000; Cargos S4096; "
                 "InformacionResultados B",
       .tabla = "MecanismosEvaluacionDocente",
       .identity = "idMecanismosEvaluacionDocente",
       .maestro = kUnidad,
       .campoMaestro = kIdUnidad},
      {.nombre = "nxqEvaluacionesCargosDocentes",
       .sql = "SELECT ECD.idMecanismosEvaluacionDocente, ECD.idEvaluacionesCargosDocentes,\n"
              "  ECD.idTiposCargoDocente, TCD.CargoDocente\n"
              "FROM EvaluacionesCargosDocentes ECD\n"
              "LEFT JOIN SIS_MODELO.TiposCargoDocente TCD ON TCD.idTiposCargoDocente = "
              "ECD.idTiposCargoDocente\n"
              "WHERE\n"
              "  (ECD.idMecanismosEvaluacionDocente = :idMecanismosEvaluacionDocente)",
       .campos = "idMecanismosEvaluacionDocente I; idEvaluacionesCargosDocentes I; "
                 "idTiposCargoDocente I; CargoDocente S30",
       .tabla = "EvaluacionesCargosDocentes",
       .identity = "idEvaluacionesCargosDocentes",
       .maestro = "ndsMecanismosEvaluacionDocente",
       .campoMaestro = "idMecanismosEvaluacionDocente"},
      {.nombre = "nxqOrganismosInvestigacion",
       .sql = "SELECT OI.*,\n"
              "  CAST((SELECT SUM(OC.CantidadProfesores) FROM OrganismosInvestigacionCateg OC\n"
              "    WHERE OC.idOrganismosInvestigacion = OI.idOrganismosInvestigacion)\n"
              "    AS double precision) AS TotalCantidadProfesores,\n"
              "  CAST((SELECT SUM(OC.CantidadAuxiliares) FROM OrganismosInvestigacionCateg OC\n"
              "    WHERE OC.idOrganismosInvestigacion = OI.idOrganismosInvestigacion)\n"
              "    AS double precision) AS TotalCantidadAuxiliares\n"
              "FROM OrganismosInvestigacion OI\n"
              "WHERE\n"
              "  (OI.idUnidadesAcademicas = :idUnidadesAcademicas)",
       .campos = "idUnidadesAcademicas I; idOrganismosInvestigacion I; Sistema S200; "
                 "Organismo S150; TotalCantidadProfesores F; TotalCantidadAuxiliares F",
       .tabla = "OrganismosInvestigacion",
       .identity = "idOrganismosInvestigacion",
       .maestro = kUnidad,
       .campoMaestro = kIdUnidad},
      {.nombre = "nxqOrganismosInvestigacionCateg",
       .sql = "SELECT OC.*\nFROM OrganismosInvestigacionCateg OC\nWHERE\n"
              "  (OC.idOrganismosInvestigacion = :idOrganismosInvestigacion)",
       .campos = "Categoria S25; idOrganismosInvestigacion I; CantidadProfesores I; "
                 "CantidadAuxiliares I; idOrganismosInvestigacionCateg I",
       .tabla = "OrganismosInvestigacionCateg",
       .identity = "idOrganismosInvestigacionCateg",
       .maestro = "ndsOrganismosInvestigacion",
       .campoMaestro = "idOrganismosInvestigacion"},
      {.nombre = "nxqCuerposAcademicosUA",
       .sql = qvGuardar(sqlCuerposAcademicosUA()),
       .campos = qvGuardar(qvCampos(
           QStringLiteral(
               "AyudanteGraduadoContratadoRE, AyudanteGraduadoD%1, AyudanteGraduadoInterinoAD, "
               "AyudanteGraduadoInterinoRE, AyudanteGraduadoRegularAD, "
               "AyudanteGraduadoRegularRE, AyudanteNoGraduadoContratadoRE, "
               "AyudanteNoGraduadoD%1, AyudanteNoGraduadoInterinoAD, "
               "AyudanteNoGraduadoInterinoRE, AyudanteNoGraduadoRegularAD, "
               "AyudanteNoGraduadoRegularRE, CantidadDocentesG%1, "
               "CantidadDocentesG{P9–P10,P20,P30,P40}, OtroRegularAD, OtroRegularRE, "
               "ProfesorAdjuntoContratadoRE, ProfesorAdjuntoD%1, ProfesorAdjuntoInterinoAD, "
               "ProfesorAdjuntoInterinoRE, ProfesorAdjuntoRegularAD, ProfesorAdjuntoRegularRE, "
               "ProfesorAsociadoContratadoRE, ProfesorAsociadoD%1, ProfesorAsociadoInterinoAD, "
               "ProfesorAsociadoInterinoRE, ProfesorAsociadoRegularAD, "
               "ProfesorAsociadoRegularRE, ProfesorTitularContratadoRE, ProfesorTitularD%1, "
               "ProfesorTitularInterinoAD, ProfesorTitularInterinoRE, ProfesorTitularRegularAD, "
               "ProfesorTitularRegularRE, CantidadDocentes{P9–P10,P20,P30,P40}, DoctorD%1, "
               "EspecialistaD%1, GradoUniversitarioD%1, idCuerposAcademicosUA, "
               "idUnidadesAcademicas, JefeTrabajoPracticoD%1, JTPContratadoRE, JTPInterinoAD, "
               "JTPInterinoRE, JTPRegularAD, JTPRegularRE, MagisterD%1, OtroContratadoRE, "
               "OtroInterinoAD, OtroInterinoRE, DocentesTotal%1, DocentesTotalG, "
               "DocentesTotalP, DocentesTotalGP, DocentesTotal, ProfesorTitularDedTotal, "
               "ProfesorAsociadoDedTotal, ProfesorAdjuntoDedTotal, JefeTrabajoPracticoDedTotal, "
               "AyudanteGraduadoDedTotal, AyudanteNoGraduadoDedTotal, "
               "CargosDocentesDedTotal%1, CargosDocentesDedTotal, ProfesorTitularDesTotal, "
               "ProfesorAsociadoDesTotal, ProfesorAdjuntoDesTotal, OtroDesTotal, JTPDesTotal, "
               "AyudanteNoGraduadoDesTotal, AyudanteGraduadoDesTotal, CargosDocentesDesTotal, "
               "RegularesRentadosTotal, RegualresAHTotal, InterinosRentadosTotal, "
               "InterinosAHTotal, ContratadosRentadosTotal, GradoUniversitarioTotal, "
               "EspecialistaTotal, MagisterTotal, DoctorTotal, TitulosAcademicosTotal%1, "
               "TitulosAcademicosTotal I; OtraInformacion, CarreraDocente S2000")
               .replace(QStringLiteral("%1"), bandas))),
       .tabla = "CuerposAcademicosUA",
       .identity = "idCuerposAcademicosUA",
       .maestro = kUnidad,
       .campoMaestro = kIdUnidad},
      {.nombre = "nxqCategoriasDocentesUA",
       .sql = qvGuardar(sqlCategoriasDocentesUA()),
       .campos = qvGuardar(qvCampos(QStringLiteral(
           "ProfesoresConicetAS, idCategoriasDocentesUA, AuxiliaresMECyTIV, AuxiliaresMECyTV, "
           "ProfesoresConicetIS, AuxiliaresConicetIP, idUnidadesAcademicas, ProfesoresConicetAD, "
           "AuxiliaresConicetIS, AuxiliaresMECyTII, AuxiliaresConicetII, AuxiliaresConicetAS, "
           "ProfesoresConicetIP, ProfesoresMECyTI, ProfesoresMECyTII, AuxiliaresMECyTI, "
           "ProfesoresMECyTV, AuxiliaresMECyTIII, AuxiliaresConicetAD, ProfesoresMECyTIV, "
           "ProfesoresConicetII, ProfesoresMECyTIII, ConicetISTotal, ConicetIPTotal, "
           "ConicetIITotal, ConicetADTotal, ConicetASTotal, ConicetTotal, MECyTITotal, "
           "MECyTIITotal, MECyTIIITotal, MECyTIVTotal, MECyTVTotal, MECyTTotal I"))),
       .tabla = "CategoriasDocentesUA",
       .identity = "idCategoriasDocentesUA",
       .maestro = kUnidad,
       .campoMaestro = kIdUnidad},
      lista("nxqTiposCargoDocente", "TiposCargoDocente", "CargoDocente", 30, false),
      {.nombre = "nxqSeleccionarDocentes",
       .sql = "SELECT D.idCategoriasCONICET, D.idCarreras, D.idCategoriasIncentivos, "
              "D.idDisciplinas,\n"
              "  D.idDocentes, D.TesisDoctsActuales, D.idDomicilios, D.TesisDoctsConcluidas,\n"
              "  D.TesisMasterActuales, D.TesisMasterConcluidas, D.idSubdisciplinas, "
              "D.idTiposTitulo,\n"
              "  DOM.idProvincias, D.DesempenioNoAcademico, D.InvestigacionOtro,\n"
              "  D.InvestigacionCONICET, D.InvestigacionIncentivos, D.Especialidad,\n"
              "  D.OtraSubdisciplina, D.OtraDisciplina, DI.Disciplina, SD.Subdisciplina,\n"
              "  D.FechaNacimiento,\n"
              "  CAST(UPPER(D.Apellido) || ' ' || D.Nombre AS varchar(297)) AS ApellidoNombre,\n"
              "  D.Apellido, D.OtraInformacion, D.Cuit, D.Sexo, D.Nombre, DOM.Localidad, "
              "DOM.Fax,\n"
              "  DOM.Pais, DOM.CorreoElectronico, DOM.Telefono, TT.TipoTitulo, "
              "CC.CategoriaCONICET,\n"
              "  CI.CategoriaIncentivos, DOM.Departamento, DOM.Piso, DOM.Numero, DOM.Calle,\n"
              "  DOM.CodigoPostal\n"
              "FROM Docentes D\n"
              "LEFT JOIN Domicilios DOM ON DOM.idDomicilios = D.idDomicilios\n"
              "LEFT JOIN SIS_MIRTEL.TiposTitulo TT ON TT.idTiposTitulo = D.idTiposTitulo\n"
              "LEFT JOIN SIS_MIRTEL.CategoriasCONICET CC ON CC.idCategoriasCONICET = "
              "D.idCategoriasCONICET\n"
              "LEFT JOIN SIS_MIRTEL.CategoriasIncentivos CI ON CI.idCategoriasIncentivos = "
              "D.idCategoriasIncentivos\n"
              "LEFT JOIN SIS_MIRTEL.Disciplinas DI ON DI.idDisciplinas = D.idDisciplinas\n"
              "LEFT JOIN SIS_MIRTEL.Subdisciplinas SD ON SD.idSubdisciplinas = "
              "D.idSubdisciplinas\n"
              "ORDER BY D.Apellido, D.Nombre",
       .campos = qvGuardar(qvCampos(QLatin1String(kCamposSeleccionarDocentes)))},
      {.nombre = "nxqSeleccionarActividadCurricular",
       .sql = "SELECT DISTINCT AC.idActividadesCurriculares, PEV.idCarreras,\n"
              "  APE.idPlanesEstudioVigentes, APE.idActividadesPlanesEstudio,\n"
              "  CAC.idCatedrasActCurriculares, AC.ActividadCurricular, PEV.AnioAprobacion,\n"
              "  CAST(COALESCE(PEO.Orientacion, '-') AS varchar(50)) AS Orientacion, "
              "C.Carrera,\n"
              "  CAST(CASE WHEN (SELECT COUNT(*) FROM CatedrasActCurriculares CU WHERE\n"
              "    CU.idActividadesCurriculares = CAC.idActividadesCurriculares) = 1\n"
              "    THEN 'Catedra única' ELSE CAC.Catedra END AS varchar(100)) AS Catedra\n"
              "FROM ActividadesPlanesEstudio APE\n"
              "JOIN ActividadesCurriculares AC ON AC.idActividadesCurriculares = "
              "APE.idActividadesCurriculares\n"
              "JOIN PlanesEstudioVigentes PEV ON PEV.idPlanesEstudioVigentes = "
              "APE.idPlanesEstudioVigentes\n"
              "JOIN Carreras C ON C.idCarreras = PEV.idCarreras\n"
              "JOIN CatedrasActCurriculares CAC ON CAC.idActividadesCurriculares = "
              "AC.idActividadesCurriculares\n"
              "LEFT JOIN PlanesEstudioOrientaciones PEO ON PEO.idPlanesEstudioOrientaciones = "
              "APE.idPlanesEstudioOrientaciones\n"
              "ORDER BY PEV.AnioAprobacion",
       .campos = "idActividadesCurriculares I; idCarreras I; idPlanesEstudioVigentes I; "
                 "idActividadesPlanesEstudio I; idCatedrasActCurriculares I; "
                 "ActividadCurricular S200; AnioAprobacion S4; Orientacion S50; Carrera S170; "
                 "Catedra S100"},
      {.nombre = "nxqCargosCarrerasPresentadas",
       .sql = "SELECT CCP.idCargosCarrerasPresentadas, CCP.idDocentes, CCP.idCargosDocentes,\n"
              "  CCP.idTiposCargoDocente, CCP.idTiposDesignacionesDocentes,\n"
              "  CCP.idTiposDedicacionesDocentes, CCP.DedicacionDocente,\n"
              "  CCP.DedicacionSemanalDocencia, CD.HsRelojSemanales, "
              "TDD.TipoDedicacionDocente,\n"
              "  TDE.TipoDesignacionDocente, TCD.CargoDocente,\n"
              "  CAST(CASE WHEN CD.idSituacionesCargoDocente = 1000 THEN CD.OtraSituacion\n"
              "    ELSE SCD.SituacionCargoDocente END AS varchar(30)) AS Situacion, CD.Cargo,\n"
              "  CAST((SELECT string_agg(C.Carrera, ', ' ORDER BY C.Carrera)\n"
              "    FROM DocentesCarreras DC JOIN Carreras C ON C.idCarreras = DC.idCarreras\n"
              "    WHERE DC.idCargosCarrerasPresentadas = CCP.idCargosCarrerasPresentadas)\n"
              "    AS varchar(255)) AS Carreras,\n"
              "  CAST((SELECT string_agg(AC.ActividadCurricular, ', ' ORDER BY "
              "AC.ActividadCurricular)\n"
              "    FROM DocentesACurriculares DAC JOIN ActividadesPlanesEstudio APE ON\n"
              "    APE.idActividadesPlanesEstudio = DAC.idActividadesPlanesEstudio\n"
              "    JOIN ActividadesCurriculares AC ON AC.idActividadesCurriculares =\n"
              "    APE.idActividadesCurriculares\n"
              "    WHERE DAC.idCargosCarrerasPresentadas = CCP.idCargosCarrerasPresentadas)\n"
              "    AS varchar(255)) AS ActividadesCurriculares\n"
              "FROM CargosCarrerasPresentadas CCP\n"
              "LEFT JOIN CargosDocentes CD ON CD.idCargosDocentes = CCP.idCargosDocentes\n"
              "LEFT JOIN SIS_MODELO.TiposDedicacionesDocentes TDD ON "
              "TDD.idTiposDedicacionesDocentes = CCP.idTiposDedicacionesDocentes\n"
              "LEFT JOIN SIS_MODELO.TiposDesignacionesDocentes TDE ON "
              "TDE.idTiposDesignacionesDocentes = CCP.idTiposDesignacionesDocentes\n"
              "LEFT JOIN SIS_MODELO.TiposCargoDocente TCD ON TCD.idTiposCargoDocente = "
              "CCP.idTiposCargoDocente\n"
              "LEFT JOIN SIS_MODELO.SituacionesCargoDocente SCD ON "
              "SCD.idSituacionesCargoDocente = CD.idSituacionesCargoDocente\n"
              "WHERE\n"
              "  (CCP.idDocentes = :idDocentes)",
       .campos = "idCargosCarrerasPresentadas I; idDocentes I; idCargosDocentes I; "
                 "idTiposCargoDocente I; idTiposDesignacionesDocentes I; "
                 "idTiposDedicacionesDocentes I; DedicacionDocente I; "
                 "DedicacionSemanalDocencia I; HsRelojSemanales I; TipoDedicacionDocente S30; "
                 "TipoDesignacionDocente S30; CargoDocente S30; Situacion S30; Cargo S50; "
                 "Carreras S255; ActividadesCurriculares S255",
       .tabla = "CargosCarrerasPresentadas",
       .identity = kIdCargo,
       .maestro = "dmFichaDocente.ndsDocentes",
       .campoMaestro = "idDocentes",
       .insertar = "INSERT INTO CargosCarrerasPresentadas\n"
                   "(idCargosCarrerasPresentadas, DedicacionSemanalDocencia, DedicacionDocente,\n"
                   "  idTiposDedicacionesDocentes, idTiposDesignacionesDocentes, "
                   "idTiposCargoDocente,\n"
                   "  idDocentes, idCargosDocentes)\n"
                   "VALUES (NULL, :DedicacionSemanalDocencia, :DedicacionDocente,\n"
                   "  zObtenerRangoDedicacionDocente(:DedicacionDocente), "
                   ":idTiposDesignacionesDocentes,\n"
                   "  :idTiposCargoDocente, :idDocentes, :idCargosDocentes)",
       .modificar = "UPDATE CargosCarrerasPresentadas SET\n"
                    "  DedicacionSemanalDocencia = :DedicacionSemanalDocencia,\n"
                    "  DedicacionDocente = :DedicacionDocente,\n"
                    "  idTiposDedicacionesDocentes = "
                    "zObtenerRangoDedicacionDocente(:DedicacionDocente),\n"
                    "  idTiposDesignacionesDocentes = :idTiposDesignacionesDocentes,\n"
                    "  idTiposCargoDocente = :idTiposCargoDocente,\n"
                    "  idDocentes = :idDocentes,\n"
                    "  idCargosDocentes = :idCargosDocentes\n"
                    "WHERE idCargosCarrerasPresentadas = :OLD_idCargosCarrerasPresentadas"},
      {.nombre = "nxqDocentesACurriculares",
       .sql = "SELECT PEV.AnioAprobacion, DAC.idActividadesPlanesEstudio, "
              "DAC.idActividadesCurriculares,\n"
              "  DAC.idDocentesACurriculares, DAC.idCargosCarrerasPresentadas,\n"
              "  DAC.idCatedrasActCurriculares, C.Carrera, AC.ActividadCurricular\n"
              "FROM DocentesACurriculares DAC\n"
              "LEFT JOIN ActividadesPlanesEstudio APE ON APE.idActividadesPlanesEstudio = "
              "DAC.idActividadesPlanesEstudio\n"
              "LEFT JOIN PlanesEstudioVigentes PEV ON PEV.idPlanesEstudioVigentes = "
              "APE.idPlanesEstudioVigentes\n"
              "LEFT JOIN Carreras C ON C.idCarreras = PEV.idCarreras\n"
              "LEFT JOIN ActividadesCurriculares AC ON AC.idActividadesCurriculares = "
              "APE.idActividadesCurriculares\n"
              "WHERE\n"
              "  (DAC.idCargosCarrerasPresentadas = :idCargosCarrerasPresentadas)",
       .campos = "AnioAprobacion S4; idActividadesPlanesEstudio I; idActividadesCurriculares I; "
                 "idDocentesACurriculares I; idCargosCarrerasPresentadas I; "
                 "idCatedrasActCurriculares I; Carrera S170; ActividadCurricular S200",
       .tabla = "DocentesACurriculares",
       .identity = "idDocentesACurriculares",
       .maestro = kCargos,
       .campoMaestro = kIdCargo,
       .insertar = "INSERT INTO DocentesACurriculares\n"
                   "(idDocentesACurriculares, idCatedrasActCurriculares, "
                   "idActividadesCurriculares,\n"
                   "  idActividadesPlanesEstudio, idCargosCarrerasPresentadas)\n"
                   "VALUES (NULL, :idCatedrasActCurriculares,\n"
                   "  (SELECT APE.idActividadesCurriculares FROM ActividadesPlanesEstudio APE\n"
                   "    WHERE APE.idActividadesPlanesEstudio = :idActividadesPlanesEstudio),\n"
                   "  :idActividadesPlanesEstudio, :idCargosCarrerasPresentadas)",
       .modificar = "UPDATE DocentesACurriculares SET\n"
                    "  idCatedrasActCurriculares = :idCatedrasActCurriculares,\n"
                    "  idActividadesCurriculares = (SELECT APE.idActividadesCurriculares\n"
                    "    FROM ActividadesPlanesEstudio APE\n"
                    "    WHERE APE.idActividadesPlanesEstudio = :idActividadesPlanesEstudio),\n"
                    "  idActividadesPlanesEstudio = :idActividadesPlanesEstudio,\n"
                    "  idCargosCarrerasPresentadas = :idCargosCarrerasPresentadas\n"
                    "WHERE idDocentesACurriculares = :OLD_idDocentesACurriculares"},
      {.nombre = "nxqDocentesCarreras",
       .sql = "SELECT DC.idDocentesCarreras, DC.idCargosCarrerasPresentadas, DC.idCarreras, "
              "C.Carrera\n"
              "FROM DocentesCarreras DC\n"
              "LEFT JOIN Carreras C ON C.idCarreras = DC.idCarreras\n"
              "WHERE\n"
              "  (DC.idCargosCarrerasPresentadas = :idCargosCarrerasPresentadas) ORDER BY "
              "C.Carrera",
       .campos = "idDocentesCarreras I; idCargosCarrerasPresentadas I; idCarreras I; "
                 "Carrera S170",
       .tabla = "DocentesCarreras",
       .identity = "idDocentesCarreras",
       .maestro = kCargos,
       .campoMaestro = kIdCargo},
      {.nombre = "nxqTotalCargosDedicacion",
       .sql = qvGuardar(sqlRejilla(
           kCargosCarrera, celdas(QStringLiteral("TipoCargo%1Ded%2"),
                                  QStringLiteral("D.tipo = %1 AND D.dedicacion = %2"), 7, 5))),
       .campos = qvGuardar(qvCampos(QStringLiteral(
           "idCarreras, TipoCargo{1–7}Ded{1–5} I; calculado: TotalProfesoresTitulares, "
           "TotalProfesoresAsociados, TotalProfesoresAdjuntos, TotalJTP, "
           "TotalAyudantesGraduados, TotalAyudantesNoGraduados, TotalDedicacion{1–5}, "
           "TotalCargosDed, TotalOtros I"))),
       .maestro = kCarreras,
       .campoMaestro = "idCarreras"},
      {.nombre = "nxqTotalDocentesDedicacion",
       .sql = qvGuardar(sqlRejilla(
           kDocentesCarrera, celdas(QStringLiteral("TipoCargo%1Ded%2"),
                                    QStringLiteral("D.tipo = %1 AND D.dedicacion = %2"), 5, 5))),
       .campos = qvGuardar(qvCampos(
           QStringLiteral("idCarreras, TipoCargo{1–5}Ded{1–5} I; calculado: TotalTipoCargo{1–5}, "
                          "TotalDed{1–5}, Total I"))),
       .maestro = kCarreras,
       .campoMaestro = "idCarreras"},
      {.nombre = "nxqDocentesCategInvestigacion",
       .sql = qvGuardar(sqlCategInvestigacion()),
       .campos = qvGuardar(qvCampos(QStringLiteral(
           "idCarreras I; CargoProfCONICET{1–5}, CargoAuxCONICET{1–5}, "
           "CargoProfIncentivos{1–5}, CargoAuxIncentivos{1–5} F; calculado: TotalCONICET{1–5}, "
           "TotalIncentivos{1–5}, TotalCONICET, TotalIncentivos F"))),
       .maestro = kCarreras,
       .campoMaestro = "idCarreras"},
      {.nombre = "nxqCargosGradoMaximo",
       .sql = qvGuardar(sqlRejilla(
           kCargosCarrera + QStringLiteral(" JOIN Docentes T ON T.idDocentes = D.docente"),
           celdas(QStringLiteral("Cargo%1Titulo%2"),
                  QStringLiteral("D.tipo = %1 AND T.idTiposTitulo = %2"), 6, 4))),
       .campos = qvGuardar(qvCampos(
           QStringLiteral("idCarreras, Cargo{1–6}Titulo{1–4} I; calculado: TotalCargosTitulo{1–4}, "
                          "TotalTitulosCargo{1–6}, Total I"))),
       .maestro = kCarreras,
       .campoMaestro = "idCarreras"},
      {.nombre = "nxqTotalDocentesDesignacion",
       .sql = qvGuardar(sqlRejilla(
           kDocentesCarrera, celdas(QStringLiteral("TipoCargo%1Des%2"),
                                    QStringLiteral("D.tipo = %1 AND D.designacion = %2"), 7, 5))),
       .campos = qvGuardar(qvCampos(QStringLiteral(
           "idCarreras, TipoCargo{1–7}Des{1–5} I; calculado: TotalCargo{1–7}, TotalDes{1–5}, "
           "Total I"))),
       .maestro = kCarreras,
       .campoMaestro = "idCarreras"},
      {.nombre = "nxqTotalTitulosDedicacion",
       .sql = qvGuardar(sqlRejilla(
           kDocentesCarrera, celdas(QStringLiteral("Titulo%1Ded%2"),
                                    QStringLiteral("D.titulo = %1 AND D.dedicacion = %2"), 4, 5))),
       .campos = qvGuardar(qvCampos(QStringLiteral(
           "idCarreras, Titulo{1–4}Ded{1–5} I; calculado: TotalDed{1–5}, TotalTitulo{1–4}, "
           "Total I"))),
       .maestro = kCarreras,
       .campoMaestro = "idCarreras"},
      {.nombre = "nxqTotalDocentesCateg",
       .sql = qvGuardar(QStringLiteral("SELECT C.idCarreras,\n  %1 AS TotalProfesores,\n"
                                       "  %2 AS TotalAuxiliares\n"
                                       "FROM Carreras C\nWHERE\n  (C.idCarreras = :idCarreras)")
                            .arg(docentesInvestigadores(1, 3), docentesInvestigadores(4, 5))),
       .campos = "idCarreras I; TotalProfesores F; TotalAuxiliares F",
       .maestro = kCarreras,
       .campoMaestro = "idCarreras"},
      {.nombre = "nxqSeleccionarDocentesParticipantes",
       .sql = "SELECT D.idDocentes, D.Apellido, D.Nombre\n"
              "FROM Docentes D\n"
              "JOIN CargosCarrerasPresentadas CCP ON CCP.idDocentes = D.idDocentes\n"
              "JOIN DocentesCarreras DC ON DC.idCargosCarrerasPresentadas = "
              "CCP.idCargosCarrerasPresentadas\n"
              "JOIN Carreras C ON C.idCarreras = DC.idCarreras\n"
              "GROUP BY D.idDocentes, D.Apellido, D.Nombre\n"
              "ORDER BY D.Apellido, D.Nombre",
       .campos = "idDocentes I; Apellido S35; Nombre S40"},
      lista("nxqTiposDedicacionesDocentes", "TiposDedicacionesDocentes", "TipoDedicacionDocente",
            30, false, "ndsDocentes"),
      lista("nxqTiposDesignacionesDocentes", "TiposDesignacionesDocentes", "TipoDesignacionDocente",
            30, false, "ndsDocentes"),
  };
}

// The vector is built on the first call and kept for the rest of the run. Under C++ rules the
// static is initialised once even when several threads call this, and every module constructed
// afterwards gets the same definitions.
const std::vector<TqvDataSetDef>& definiciones() {
  static const std::vector<TqvDataSetDef> defs = dataSets();
  return defs;
}

// Families are given as C strings in UTF-8 because the ranges use a non-ASCII dash, as in "{1–5}".
// Reading them as Latin-1 would change that character.
QStringList nombres(const char* familia) {
  return qvExpandir(QString::fromUtf8(familia));
}

}  // namespace

// The base gets the module name and the shared definitions. The DataSet and Fuente calls below
// then look up data sets and sources by the names used there, so a name changed in dataSets must
// also change here.
TdmCuerpoAcademico::TdmCuerpoAcademico(QObject* owner)
    : TqvModuloDatos(owner, QStringLiteral("dmCuerpoAcademico"), definiciones()),
      sqlTituloMaximo(new TnxQuery(this)) {
  // sqlTituloMaximo returns one row: the highest title type id among the teacher's titles that
  // have a TiposTitulo row, excluding type 5. MAX yields null when the teacher has no such title.
  sqlTituloMaximo->SetName(QStringLiteral("sqlTituloMaximo"));
  sqlTituloMaximo->SQL = QStringList{
      QStringLiteral("SELECT MAX(T.idTiposTitulo) AS idTiposTitulo"),
      QStringLiteral("FROM Titulos T"),
      QStringLiteral("JOIN SIS_MIRTEL.TiposTitulo TT ON TT.idTiposTitulo = T.idTiposTitulo"),
      QStringLiteral("WHERE (T.idDocentes = :idDocentes) AND (T.idTiposTitulo <> 5)")};
  // enlazar turns a pointer to a member handler into a callable that captures this, so every
  // handler runs on this module with the data set that raised the event.
  const auto enlazar = [this](void (TdmCuerpoAcademico::*manejador)(TDataSet*)) {
    return [this, manejador](TDataSet* d) { (this->*manejador)(d); };
  };
  // A new post starts with default keys. Adding a teaching-activity link is refused without a
  // post. The faculty table's calculated fields come from the post grid.
  DataSet(QStringLiteral("nxqCargosCarrerasPresentadas")).OnNewRecord =
      enlazar(&TdmCuerpoAcademico::nxqCargosCarrerasPresentadasNewRecord);
  DataSet(QStringLiteral("nxqDocentesACurriculares")).BeforeInsert =
      enlazar(&TdmCuerpoAcademico::nxqDocentesACurricularesBeforeInsert);
  DataSet(QStringLiteral("nxqCuerposAcademicos")).OnCalcFields =
      enlazar(&TdmCuerpoAcademico::nxqCuerposAcademicosCalcFields);
  // Each grid data set is paired with the handler that fills its totals. The names must match
  // those in dataSets exactly.
  const std::pair<const char*, void (TdmCuerpoAcademico::*)(TDataSet*)> rejillas[] = {
      {"nxqTotalCargosDedicacion", &TdmCuerpoAcademico::nxqTotalCargosDedicacionCalcFields},
      {"nxqTotalDocentesDedicacion", &TdmCuerpoAcademico::nxqTotalDocentesDedicacionCalcFields},
      {"nxqTotalDocentesDesignacion", &TdmCuerpoAcademico::nxqTotalDocentesDesignacionCalcFields},
      {"nxqCargosGradoMaximo", &TdmCuerpoAcademico::nxqCargosGradoMaximoCalcFields},
      {"nxqTotalTitulosDedicacion", &TdmCuerpoAcademico::nxqTotalTitulosDedicacionCalcFields},
      {"nxqDocentesCategInvestigacion",
       &TdmCuerpoAcademico::nxqDocentesCategInvestigacionCalcFields}};
  for (const auto& [nombre, manejador] : rejillas)
    DataSet(QLatin1String(nombre)).OnCalcFields = enlazar(manejador);
  // The faculty table shows the grid's counts as they stand: its copies of them are calculated
  // again from the rows it holds whenever the grid's record changes, without reading anything.
  Fuente(QStringLiteral("ndsTotalCargosDedicacion")).OnDataChange = [this](TDataSource*,
                                                                           TField* campo) {
    // A null field means the whole record changed, for example after scrolling or reopening.
    // Changes to a single field while editing do not trigger the recalculation.
    if (!campo) DataSet(QStringLiteral("nxqCuerposAcademicos")).RecalculateFields();
  };
}

// Creates the module with owner passed through to the constructor.
QObject* CrearModuloCuerpoAcademico(QObject* owner) {
  return new TdmCuerpoAcademico(owner);
}

// Every new post row gets 1 for its type, dedication and designation keys, so it never starts with
// these keys empty. On save, the insert SQL recomputes the dedication key from DedicacionDocente
// anyway.
void TdmCuerpoAcademico::nxqCargosCarrerasPresentadasNewRecord(TDataSet* d) {
  for (const char* campo :
       {"idTiposCargoDocente", "idTiposDedicacionesDocentes", "idTiposDesignacionesDocentes"})
    d->FieldByName(QLatin1String(campo))->SetAsInteger(1);
}

// An insert goes ahead only when the posts source's data set exists, is open and has a row, since
// the link's master key comes from the current post. A null data set, a closed one or an empty one
// all lead to an informational message and then Abort(), which stops the insert.
void TdmCuerpoAcademico::nxqDocentesACurricularesBeforeInsert(TDataSet*) {
  const TDataSet* cargos = Fuente(QLatin1String(kCargos)).DataSet();
  if (cargos && cargos->Active() && !cargos->IsEmpty()) return;
  qv::qvMensaje(QStringLiteral("Debe primero registrar un cargo en las carreras presentadas para "
                               "vincularle actividades curriculares."),
                qv::mtInformacion);
  Abort();
}

// Opening the grid here when it is closed means the first calculation of a faculty row runs the
// grid's query.
void TdmCuerpoAcademico::nxqCuerposAcademicosCalcFields(TDataSet* d) {
  TnxMemQuery& rejilla = DataSet(QStringLiteral("nxqTotalCargosDedicacion"));
  if (!rejilla.Active()) rejilla.Open();
  // Only the grid of the same programme is copied, never another programme's counts.
  const bool misma =
      !rejilla.IsEmpty() && rejilla.FieldByName(QStringLiteral("idCarreras"))->AsVariant() ==
                                d->FieldByName(QStringLiteral("idCarreras"))->AsVariant();
  // 35 cell names plus 5 dedication totals, 40 fields. The grid's TotalDedicacion fields are its
  // own calculated fields, filled by nxqTotalCargosDedicacionCalcFields.
  for (const QString& campo : nombres("TipoCargo{1–7}Ded{1–5}") + nombres("TotalDedicacion{1–5}")) {
    TField* destino = d->FieldByName(campo);
    // Values are stored as floats because the faculty fields are F. When the grid is empty or
    // holds another programme, each field is cleared and left empty rather than set to 0.
    if (misma)
      destino->SetAsFloat(rejilla.FieldByName(campo)->AsInteger());
    else
      destino->Clear();
  }
}

// The seven names are paired with %1 = 1 to 7, from TotalProfesoresTitulares to TotalOtros. The
// five TotalDedicacion names are paired with %2. TotalCargosDed is the grand-total field.
void TdmCuerpoAcademico::nxqTotalCargosDedicacionCalcFields(TDataSet* d) {
  qvTotalesRejilla(
      *d, QStringLiteral("TipoCargo%1Ded%2"),
      {QStringLiteral("TotalProfesoresTitulares"), QStringLiteral("TotalProfesoresAsociados"),
       QStringLiteral("TotalProfesoresAdjuntos"), QStringLiteral("TotalJTP"),
       QStringLiteral("TotalAyudantesGraduados"), QStringLiteral("TotalAyudantesNoGraduados"),
       QStringLiteral("TotalOtros")},
      nombres("TotalDedicacion{1–5}"), QStringLiteral("TotalCargosDed"));
}

// 5×5 teacher grid. TotalTipoCargo{1–5} goes with %1, TotalDed{1–5} with %2, and Total is the
// grand total.
void TdmCuerpoAcademico::nxqTotalDocentesDedicacionCalcFields(TDataSet* d) {
  qvTotalesRejilla(*d, QStringLiteral("TipoCargo%1Ded%2"), nombres("TotalTipoCargo{1–5}"),
                   nombres("TotalDed{1–5}"), QStringLiteral("Total"));
}

// 7×5 designation grid. TotalCargo{1–7} goes with the seven post types, TotalDes{1–5} with the
// five designations.
void TdmCuerpoAcademico::nxqTotalDocentesDesignacionCalcFields(TDataSet* d) {
  qvTotalesRejilla(*d, QStringLiteral("TipoCargo%1Des%2"), nombres("TotalCargo{1–7}"),
                   nombres("TotalDes{1–5}"), QStringLiteral("Total"));
}

// 6×4 grid of posts by title. TotalTitulosCargo{1–6} goes with %1, the post, and
// TotalCargosTitulo{1–4} with %2, the title.
void TdmCuerpoAcademico::nxqCargosGradoMaximoCalcFields(TDataSet* d) {
  qvTotalesRejilla(*d, QStringLiteral("Cargo%1Titulo%2"), nombres("TotalTitulosCargo{1–6}"),
                   nombres("TotalCargosTitulo{1–4}"), QStringLiteral("Total"));
}

// 4×5 grid of titles by dedication. TotalTitulo{1–4} goes with %1, TotalDed{1–5} with %2.
void TdmCuerpoAcademico::nxqTotalTitulosDedicacionCalcFields(TDataSet* d) {
  qvTotalesRejilla(*d, QStringLiteral("Titulo%1Ded%2"), nombres("TotalTitulo{1–4}"),
                   nombres("TotalDed{1–5}"), QStringLiteral("Total"));
}

// For each system and category n, Total<system><n> adds the professor and auxiliary counts; for
// example, TotalCONICET3 = CargoProfCONICET3 + CargoAuxCONICET3. Total<system> then adds all ten
// of that system's cells. The system text is uppercase "CONICET" to match the field names.
void TdmCuerpoAcademico::nxqDocentesCategInvestigacionCalcFields(TDataSet* d) {
  for (const char* sistema : {"CONICET", "Incentivos"}) {
    const QString s = QLatin1String(sistema);
    for (int n = 1; n <= 5; ++n)
      qvFijarSuma(*d, QStringLiteral("Total%1%2").arg(s).arg(n),
                  {QStringLiteral("CargoProf%1%2").arg(s).arg(n),
                   QStringLiteral("CargoAux%1%2").arg(s).arg(n)});
    qvFijarSuma(*d, QStringLiteral("Total") + s,
                qvExpandir(QStringLiteral("Cargo{Prof,Aux}") + s + QStringLiteral("{1–5}")));
  }
}
