/*
 * Builds the layouts of the sixteen indicator reports as data, creates one report data set for
 * each name in kDatos and gives every report all of them, then binds each data set to a source of
 * the indicators module. The layouts sit in one static list, built on the first call to
 * qvDefinicionReporte and shared by all modules; the constructor takes each report's title and
 * design from it. Binding has to come before reading: LeerDatos walks a report's layout from its
 * master level down and reopens each data set the layout names, so a preview or a prepared report
 * reads its records again.
 */
#include "datamodel/FdmReporteIndicadores.h"

#include <QCoreApplication>

#include "core/qvAplicacion.h"
#include "session/qvControlador.h"
#include "session/qvModuloDatos.h"

using namespace rp;

namespace {

// Each name here becomes one data set in the constructor. VincularDatosReportes maps a name to its
// source by replacing the first three characters with "nds", so "rdbReporte4Det1" reads from
// "ndsReporte4Det1".
const char* const kDatos[] = {
    "rdbReporte1",     "rdbReporte2",     "rdbReporte3",  "rdbReporte4",
    "rdbReporte4Det1", "rdbReporte4Det2", "rdbReporte5",  "rdbReporte6",
    "rdbReporte7",     "rdbReporte8",     "rdbReporte9",  "rdbDetalleReporte9Actividades",
    "rdbReporte10",    "rdbReporte11",    "rdbReporte12", "rdbReporte13",
    "rdbReporte14",    "rdbReporte15",    "rdbReporte16"};

// A caption.
TfrxCeldaDef r(const char* texto, int peso = 1) {
  return {.Texto = QString::fromUtf8(texto), .Peso = peso, .Negrita = true};
}

// A field's cell.
TfrxCeldaDef c(const char* campo, int peso = 1) {
  // Only the field and the weight are set; alignment and format keep their defaults.
  return {.Campo = QLatin1String(campo), .Peso = peso};
}

// A figure's cell: right-aligned, with two decimals when asked.
TfrxCeldaDef n(const char* campo, bool decimales = false) {
  // There is no weight parameter, so a figure cell keeps the default weight. A wider right-aligned
  // figure therefore has to be written out in full, as Dedicacion is in report 2.
  return {.Campo = QLatin1String(campo),
          .HAlign = haRight,
          .Formato = decimales ? TfrxDisplayFormat{fkNumeric, QStringLiteral("#,##0.00")}
                               : TfrxDisplayFormat{}};
}

// A group whose caption is printed again where its records continue on a new page.
TfrxGrupoDef g(const char* campo, const char* rotulo) {
  return {.Campo = QLatin1String(campo), .Rotulo = QString::fromUtf8(rotulo), .Repetir = true};
}

// A listing of one data set under one row of captions over one row of fields.
TfrxListadoDef simple(const char* titulo, bool apaisado, TfrxFilaDef rotulos, const char* datos,
                      TfrxFilaDef celdas, bool divisible = false) {
  // The captions and the fields each become the single row of their part, so each caption sits
  // over the field in the same position. Report 5, for example, gives weights 2, 2, 1, 1, 3 to
  // both rows.
  return {.Titulo = QString::fromUtf8(titulo),
          .Apaisado = apaisado,
          .Encabezados = {std::move(rotulos)},
          .Maestro = {
              .Datos = QLatin1String(datos), .Filas = {std::move(celdas)}, .Divisible = divisible}};
}

// The layouts are kept in report order, and qvDefinicionReporte reads report n at index n - 1.
// Adding, removing or moving a push_back here shifts every later report.
std::vector<TfrxListadoDef> definiciones() {
  // Reports 10 and 11 differ only in their title and data set, so both are built here with the
  // same two equal-weight columns.
  const auto convenios = [](const char* titulo, const char* datos) {
    return simple(titulo, false, {r("Convenio"), r("Instituciones que suscriben")}, datos,
                  {c("Convenio"), c("Institucion")});
  };
  std::vector<TfrxListadoDef> d;
  // Report 1 is landscape, and its ten caption weights add up to 16. Its two figures are built
  // with n, so they take n's default weight rather than a weight passed here.
  d.push_back(simple(
      "Reporte 1: Proyectos de investigación relacionados con la carrera", true,
      {r("Director"), r("Título", 2), r("Hipótesis", 3), r("Investigadores", 2), r("Alumnos"),
       r("Inicio"), r("Finalización"), r("Financiador", 2), r("Monto"), r("Productos", 2)},
      "rdbReporte1",
      {c("Director"), c("ActividadInvestigacion", 2), c("Objetivos", 3), c("Investigadores", 2),
       n("CantidadAlumnos"), c("FechaInicio"), c("FechaFinalizacion"), c("AgenteFinanciador", 2),
       n("Monto", true), c("Productos", 2)},
      true));
  // Eleven captions stand over eleven cells. Dedicacion is written inline because it needs a
  // weight of 2 together with right alignment, and n cannot give both.
  d.push_back(simple("Reporte 2: Docentes de la carrera", true,
                     {r("CUIL", 2), r("Docente", 2), r("Cargos", 2), r("Designación", 2),
                      r("Dedicación", 2), r("Actividad (plan)", 2), r("Título de grado", 2),
                      r("Año"), r("Título de posgrado", 2), r("Año"), r("Investigación", 2)},
                     "rdbReporte2",
                     {c("CUIT", 2),
                      c("ApellidoNombre", 2),
                      c("Cargos", 2),
                      c("Designaciones", 2),
                      {.Campo = QStringLiteral("Dedicacion"), .Peso = 2, .HAlign = haRight},
                      c("ActividadesCurriculares", 2),
                      c("TituloGrado", 2),
                      c("AnioObtencionGrado"),
                      c("TituloPosgrado", 2),
                      c("AnioObtencionPosgrado"),
                      c("ActividadesInvestigacion", 2)}));
  d.push_back(
      simple("Reporte 3: Laboratorios de la carrera", true,
             {r("Denominación del laboratorio", 2), r("Situación"), r("Año"), r("Superficie"),
              r("Capacidad máxima (alumnos)"), r("Equipamiento (estado)", 4)},
             "rdbReporte3",
             {c("Laboratorio", 2), c("TipoSituacionInmueble"), c("AnioConstruccion"),
              n("SuperficieLaboratorio"), n("CapacidadMaximaAlumnos"), c("Equipamiento", 4)},
             true));
  // Report 4 nests three levels: each centre's row, then under it Det1's service row followed by
  // the captions of the activities, then Det2's activity rows under each service. LeerDatos
  // reopens rdbReporte4, rdbReporte4Det1 and rdbReporte4Det2 in that order.
  d.push_back(
      {.Titulo = QStringLiteral("Reporte 4: Centros de Atención médica o comunitaria"),
       .Apaisado = true,
       .Encabezados = {{r("Denominación del centro"), r("Tipo de dependencia"),
                        r("Convenio que garantiza su uso")}},
       .Maestro = {
           .Datos = QStringLiteral("rdbReporte4"),
           .Filas = {{c("CentroAtencion"), c("TipoDependencia"), c("Convenio")}},
           .ImprimirSiDetalleVacio = true,
           .Detalles = {
               {.Datos = QStringLiteral("rdbReporte4Det1"),
                .Filas = {{r("Servicio:"), c("Servicio", 5)},
                          {r("Actividades curriculares cuyos alumnos concurren", 3),
                           r("Cantidad de alumnos"), r("Carga horaria semanal"),
                           r("Cantidad de semanas")}},
                .ImprimirSiDetalleVacio = true,
                .Detalles = {{.Datos = QStringLiteral("rdbReporte4Det2"),
                              .Filas = {{c("ActividadCurricular", 3), n("CantidadAlumnos"),
                                         n("CargaHorariaSemanal"), n("CantidadSemanas")}}}}}}}});
  d.push_back(simple("Reporte 5: Convenios", false,
                     {r("Convenio", 2), r("Instituciones que suscriben", 2), r("Inicio"),
                      r("Finalización"), r("Principales resultados", 3)},
                     "rdbReporte5",
                     {c("Convenio", 2), c("Instituciones", 2), c("FechaInicio"),
                      c("FechaFinalizacion"), c("PrincipalesResultados", 3)}));
  // simple() takes no groups, so the groups are set afterwards. In the list, the plan comes before
  // the activity.
  TfrxListadoDef seis =
      simple("Reporte 6: Docentes a cargo de las actividades curriculares", true,
             {r("Cátedra"), r("Responsable"), r("Títulos de grado"), r("Títulos de posgrado")},
             "rdbReporte6",
             {c("cCatedra"), c("DocenteResponsable"), c("TitulosGrado"), c("TitulosPosgrado")});
  seis.Grupos = {g("PlanEstudio", "Plan de estudios:"),
                 g("ActividadCurricular", "Actividad Curricular:")};
  d.push_back(std::move(seis));
  TfrxListadoDef siete =
      simple("Reporte 7: Profesores que participan en el dictado de las actividades curriculares",
             true, {r("Profesor"), r("Títulos de grado"), r("Títulos de posgrado")}, "rdbReporte7",
             {c("Profesor"), c("TitulosGrado"), c("TitulosPosgrado")});
  // Report 7 adds a third group on the chair, so cCatedra is a group here, whereas in reports 6
  // and 8 it is a column.
  siete.Grupos = {g("PlanEstudio", "Plan de estudios:"),
                  g("ActividadCurricular", "Actividad Curricular:"), g("cCatedra", "Cátedra:")};
  d.push_back(std::move(siete));
  TfrxListadoDef ocho =
      simple("Reporte 8: Docentes auxiliares de las actividades curriculares", true,
             {r("Cátedra"), r("Cantidad de auxiliares graduados"),
              r("Cantidad de auxiliares no graduados")},
             "rdbReporte8", {c("cCatedra"), n("TotalAuxGraduados"), n("TotalAuxNoGraduados")});
  ocho.Grupos = {g("PlanEstudio", "Plan de estudios:"),
                 g("ActividadCurricular", "Actividad Curricular:")};
  d.push_back(std::move(ocho));
  // Report 9's master has two rows: the project's fields and a caption row that heads the detail.
  // Each detail record is then printed on one row of three captions, each followed by its field.
  d.push_back(
      {.Titulo = QStringLiteral("Reporte 9: Docentes que participan de los proyectos de "
                                "investigación"),
       .Apaisado = true,
       .Encabezados = {{r("Título del proyecto"), r("Director"), r("Investigadores")}},
       .Maestro = {.Datos = QStringLiteral("rdbReporte9"),
                   .Filas = {{c("ActividadInvestigacion"), c("Director"), c("Investigadores")},
                             {r("Desempeño docente:")}},
                   .Detalles = {{.Datos = QStringLiteral("rdbDetalleReporte9Actividades"),
                                 .Filas = {{r("Actividad curricular:"), c("ActividadCurricular", 2),
                                            r("Plan de estudios:"), c("PlanEstudio"), r("Cátedra:"),
                                            c("cCatedra", 2)}}}}}});
  d.push_back(convenios(
      "Reporte 10: Convenios para el intercambio e ingreso de alumnos a ciclos de la carrera",
      "rdbReporte10"));
  d.push_back(
      convenios("Reporte 11: Convenios para el bienestar estudiantil e inserción profesional",
                "rdbReporte11"));
  d.push_back(
      simple("Reporte 12: Cantidad de alumnos que participan en tareas de investigación", false,
             {r("Título del proyecto", 2), r("Cantidad de alumnos de la carrera que participan")},
             "rdbReporte12", {c("ActividadInvestigacion", 2), n("Cantidad")}));
  // This is the only report with two header rows. Denominación and Situación span both rows, while
  // Ubicación (weight 3) stands over Calle y Nro. (2) and Localidad (1). As a result, the top
  // header row and the field row both add up to a weight of 6.
  d.push_back(
      {.Titulo = QStringLiteral("Reporte 13: Inmuebles de la Unidad Académica"),
       .Encabezados =
           {{{.Texto = QStringLiteral("Denominación"), .Peso = 2, .Filas = 2, .Negrita = true},
             {.Texto = QStringLiteral("Ubicación"), .Peso = 3, .Negrita = true, .HAlign = haCenter},
             {.Texto = QStringLiteral("Situación"), .Peso = 1, .Filas = 2, .Negrita = true}},
            {r("Calle y Nro.", 2), r("Localidad")}},
       .Maestro = {
           .Datos = QStringLiteral("rdbReporte13"),
           .Filas = {{c("Inmueble", 2), c("Direccion", 2), c("Localidad"), c("Situacion")}}}});
  d.push_back(simple("Reporte 14: Espacios físicos vinculados con la carrera", false,
                     {r("Tipo", 2), r("Cantidad"), r("Capacidad"), r("Inmueble donde se ubica", 2)},
                     "rdbReporte14",
                     {c("Tipo", 2), n("Cantidad"), n("Capacidad"), c("Inmueble", 2)}));
  d.push_back(simple("Reporte 15: Convenios para el uso de documentación e información", false,
                     {r("Convenio"), r("Instituciones que suscriben"), r("Localidad")},
                     "rdbReporte15", {c("Convenio"), c("Institucion"), c("Localidad")}));
  d.push_back(simple("Reporte 16: Promedio de los principales productos por docente", false,
                     {r("Revistas con arbitraje"), r("Comunicaciones en congresos"),
                      r("Capítulos de libros"), r("Libros")},
                     "rdbReporte16",
                     {n("Cantidad16", true), n("Cantidad17", true), n("Cantidad18", true),
                      n("Cantidad19", true)}));
  return d;
}

// The data sets of a level and of the levels under it, masters first.
void datosDeNivel(const TfrxNivelDef& nivel, QStringList& nombres) {
  // The walk is depth first, with each level before its details. For report 4 this gives
  // rdbReporte4, rdbReporte4Det1, rdbReporte4Det2, and LeerDatos reopens the sets in exactly this
  // order.
  nombres << nivel.Datos;
  for (const TfrxNivelDef& detalle : nivel.Detalles) datosDeNivel(detalle, nombres);
}

}  // namespace

const TfrxListadoDef& qvDefinicionReporte(int n) {
  // The list is built once on the first call and then shared by every module. at() throws
  // std::out_of_range for any n outside 1 to 16; n = 0, for instance, becomes a huge index after
  // the cast.
  static const std::vector<TfrxListadoDef> todas = definiciones();
  return todas.at(static_cast<size_t>(n - 1));
}

TdmReporteIndicadores::TdmReporteIndicadores(QObject* owner) : QObject(owner) {
  setObjectName(QStringLiteral("dmReporteIndicadores"));
  std::vector<TfrxDBDataset*> todos;
  for (const char* nombre : kDatos) {
    datos_.push_back(std::make_unique<TfrxDBDataset>(QLatin1String(nombre), nullptr));
    todos.push_back(datos_.back().get());
  }
  // Every report receives all nineteen data sets, not just its own, so each report can find
  // whichever names its layout uses.
  for (int i = 1; i <= 16; ++i) {
    TfrxReport& reporte = frxReporte(i);
    reporte.DataSets = todos;
    reporte.Titulo = qvDefinicionReporte(i).Titulo;
    frxDisenarListado(reporte, qvDefinicionReporte(i));
  }
}

TdmReporteIndicadores::~TdmReporteIndicadores() = default;

void TdmReporteIndicadores::VincularDatosReportes(const TqvListaModulos& lista) {
  // If the indicators module is not a TqvModuloDatos, the cast yields null, and the function stops
  // before any data set is touched.
  const auto* indicadores = dynamic_cast<const TqvModuloDatos*>(lista.ModuloIndicadores());
  if (indicadores == nullptr)
    throw EqvDeclaracion(QStringLiteral("La lista de módulos no tiene el módulo dmIndicadores."));
  // If Fuente throws partway through the loop, the data sets handled before it stay bound.
  for (const auto& datos : datos_)
    datos->DataSource = &indicadores->Fuente(QStringLiteral("nds") + datos->UserName.mid(3));
}

TfrxReport& TdmReporteIndicadores::frxReporte(int n) {
  // This uses the same 1-to-16 indexing as qvDefinicionReporte, and at() throws std::out_of_range
  // outside that range.
  return reportes_.at(static_cast<size_t>(n - 1));
}

void TdmReporteIndicadores::LeerDatos(int n) {
  // The names come from the layout, not from the report's nineteen data sets, so only the sets
  // that report n uses are read again.
  QStringList nombres;
  datosDeNivel(qvDefinicionReporte(n).Maestro, nombres);
  for (const QString& nombre : nombres)
    if (TDataSet* datos = frxReporte(n).BuscarDatos(nombre)->Datos()) {
      datos->Close();
      datos->Open();
    }
}

void TdmReporteIndicadores::PrepararReporte(int n) {
  // Unlike in MostrarReporte, a failure in reading or preparing propagates to the caller.
  LeerDatos(n);
  frxReporte(n).PrepareReport();
}

void TdmReporteIndicadores::MostrarReporte(int n) {
  // Both the reading and the showing run inside qvProteger, so a failure in either step is handed
  // on there instead of being thrown from here.
  qv::qvProteger([&] {
    LeerDatos(n);
    frxReporte(n).ShowReport();
  });
}

TdmReporteIndicadores* CrearModuloReporteIndicadores(const TqvListaModulos& lista) {
  // The module is held in a unique_ptr until binding succeeds, so it is deleted if
  // VincularDatosReportes throws. Once released, it is owned by the application object, which is
  // its parent.
  auto modulo = std::make_unique<TdmReporteIndicadores>(QCoreApplication::instance());
  modulo->VincularDatosReportes(lista);
  return modulo.release();
}
