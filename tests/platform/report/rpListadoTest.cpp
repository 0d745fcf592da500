/*
 * Tests for building a tabular listing report from a declarative definition: a title, weighted
 * column captions that may span rows and columns, up to three group levels and nested data levels.
 * Each test registers data sets in a report and lets frxDisenarListado design the page. It then
 * prepares the report and checks the prepared pages' texts and object rectangles. Invalid
 * definitions must throw EfrxError with an exact message.
 */
#include "platform/report/rpListado.h"
#include "platform/report/rpTexto.h"
#include "TablaPrueba.h"
#include <gtest/gtest.h>
#include <map>

using namespace rp;

namespace {

// Four rows over two plans and two activities, one with a null amount, so both group levels change
// and one cell stays empty.
struct Catedras {
  TablaPrueba tabla{{"PlanEstudio", "ActividadCurricular", "cCatedra", "Docente", "Monto"},
                    {{2010, "Anatomía", "Cátedra A", "PÉREZ Juan", 1500.5},
                     {2010, "Anatomía", "Cátedra B", "GÓMEZ Ana", 20.0},
                     {2010, "Fisiología", "Catedra única", "RUIZ Luis", QVariant()},
                     {2015, "Anatomía", "Catedra única", "SOSA Eva", 3.0}}};
  // The master level of the definition finds this data set by this name.
  TfrxDBDataset datos{"rdbReporte6", &tabla.Fuente};
};

// Column weights 1:2:1 give the middle column half the usable width. The amount is right aligned
// and grouped in thousands with two decimals.
TfrxListadoDef Definicion() {
  return {
      .Titulo = "Reporte 6: Docentes a cargo de las actividades curriculares",
      .Apaisado = true,
      .Encabezados = {{{.Texto = "Cátedra", .Negrita = true},
                       {.Texto = "Responsable", .Peso = 2, .Negrita = true},
                       {.Texto = "Monto", .Negrita = true}}},
      .Grupos = {{"PlanEstudio", "Plan de estudios:"},
                 {"ActividadCurricular", "Actividad Curricular:"}},
      .Maestro =
          {.Datos = "rdbReporte6",
           .Filas = {{{.Campo = "cCatedra"},
                      {.Campo = "Docente", .Peso = 2},
                      {.Campo = "Monto", .HAlign = haRight, .Formato = {fkNumeric, "#,##0.00"}}}}},
  };
}

TEST(Listado, UnaDefinicionDaTituloCabeceraGruposFilasYPie) {
  Catedras datos;
  TfrxReport informe;
  informe.DataSets = {&datos.datos};
  // A fixed clock keeps the footer's date text predictable.
  informe.Reloj = [] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)); };
  TfrxReportPage* pagina = frxDisenarListado(informe, Definicion());

  informe.PrepareReport();

  EXPECT_EQ(pagina->Orientation, poLandscape);
  ASSERT_EQ(informe.PreparedPages.Count(), 1);
  // Each group header prints its caption and value only when the value changes. The row with the
  // null amount yields no amount text, and the footer's date and page number come last.
  EXPECT_EQ(informe.PreparedPages.Paginas[0].Textos(),
            QStringList({"Reporte 6: Docentes a cargo de las actividades curriculares",
                         "Cátedra",
                         "Responsable",
                         "Monto",
                         "Plan de estudios:",
                         "2010",
                         "Actividad Curricular:",
                         "Anatomía",
                         "Cátedra A",
                         "PÉREZ Juan",
                         "1.500,50",
                         "Cátedra B",
                         "GÓMEZ Ana",
                         "20,00",
                         "Actividad Curricular:",
                         "Fisiología",
                         "Catedra única",
                         "RUIZ Luis",
                         "Plan de estudios:",
                         "2015",
                         "Actividad Curricular:",
                         "Anatomía",
                         "Catedra única",
                         "SOSA Eva",
                         "3,00",
                         "02/01/2026 03:04:05",
                         "Página 1"}));
}

// Cells share the width by their weights and keep their text inside it, breaking a word wider
// than the cell; the captions head every page.
TEST(Listado, LasCeldasSeRepartenElAnchoYLaCabeceraSeRepite) {
  // Ninety short rows force a second page, and the last row carries a 300-letter word far wider
  // than its cell.
  std::vector<std::vector<QVariant>> filas;
  for (int i = 0; i < 90; ++i)
    filas.push_back({2010, "Anatomía", QStringLiteral("Cátedra %1").arg(i), "X", 1.0});
  filas.push_back({2010, "Anatomía", QString(300, 'W'), "X", 1.0});
  Catedras datos;
  TablaPrueba muchas({"PlanEstudio", "ActividadCurricular", "cCatedra", "Docente", "Monto"}, filas);
  // Repoints the registered data set to the longer table while keeping the name the definition
  // expects.
  datos.datos.DataSource = &muchas.Fuente;
  TfrxReport informe;
  informe.DataSets = {&datos.datos};
  TfrxReportPage* pagina = frxDisenarListado(informe, Definicion());

  informe.PrepareReport();

  ASSERT_GE(informe.PreparedPages.Count(), 2);
  for (const TfrxPaginaPreparada& hoja : informe.PreparedPages.Paginas)
    EXPECT_TRUE(hoja.Textos().contains("Responsable")) << hoja.Numero;
  const TfrxObjetoPreparado* responsable = nullptr;
  for (const TfrxObjetoPreparado& o : informe.PreparedPages.Paginas[0].Objetos)
    if (o.Texto() == "Responsable") responsable = &o;
  ASSERT_NE(responsable, nullptr);
  // Weight 2 out of a total of 4 is half the usable width.
  EXPECT_NEAR(responsable->Rect.width(), pagina->AnchoUtil() / 2, 0.01);
  // Every line, including each piece of the broken long word, must fit within the cell less both
  // horizontal gaps.
  for (const TfrxPaginaPreparada& hoja : informe.PreparedPages.Paginas)
    for (const TfrxObjetoPreparado& o : hoja.Objetos)
      for (const QString& linea : o.Lineas)
        EXPECT_LE(frxMedirTexto(linea, o.Fuente, 0, false).Ancho, o.Rect.width() - 2 * o.GapX)
            << linea.left(20).toStdString();
}

// A caption over two narrower ones spans their columns; captions beside them span both rows,
// reaching from the top of the first to the bottom of the second.
TEST(Listado, LosRotulosAbarcanFilasYColumnas) {
  TablaPrueba tabla({"Inmueble", "Direccion", "Localidad", "Situacion"},
                    {{"Sede", "Mitre 10", "Rosario", "Propio"}});
  TfrxDBDataset datos("rdbReporte13", &tabla.Fuente);
  TfrxReport informe;
  informe.DataSets = {&datos};
  const QString largo = QStringLiteral("Situación del inmueble según su título de propiedad");
  // The first caption row has weights 2, 3 and 1, and the second row puts weights 2 and 1 under
  // Ubicación. The data weights 2+2+1+1 also total 6, so each unit of weight is a sixth of the
  // usable width.
  TfrxReportPage* pagina = frxDisenarListado(
      informe, {.Titulo = "Reporte 13: Inmuebles de la Unidad Académica",
                .Encabezados = {{{.Texto = "Denominación", .Peso = 2, .Filas = 2},
                                 {.Texto = "Ubicación", .Peso = 3, .HAlign = haCenter},
                                 {.Texto = largo, .Filas = 2}},
                                {{.Texto = "Calle y Nro.", .Peso = 2}, {.Texto = "Localidad"}}},
                .Maestro = {.Datos = "rdbReporte13",
                            .Filas = {{{.Campo = "Inmueble", .Peso = 2},
                                       {.Campo = "Direccion", .Peso = 2},
                                       {.Campo = "Localidad"},
                                       {.Campo = "Situacion"}}}}});

  informe.PrepareReport();

  // Keys are the lines joined with spaces, so a wrapped caption is found under its whole text.
  std::map<QString, QRectF> r;
  for (const TfrxObjetoPreparado& o : informe.PreparedPages.Paginas[0].Objetos)
    r[o.Lineas.join(QLatin1Char(' '))] = o.Rect;
  const double sexto = pagina->AnchoUtil() / 6;
  const QRectF& ubicacion = r["Ubicación"];
  const QRectF& calle = r["Calle y Nro."];
  const QRectF& localidad = r["Localidad"];
  // the joint caption over exactly its two columns, which sit under it as the data below them
  EXPECT_NEAR(ubicacion.left(), calle.left(), 0.01);
  EXPECT_NEAR(ubicacion.right(), localidad.right(), 0.01);
  // Calle y Nro. starts after Denominación's two sixths, offset by the left margin converted to
  // units.
  EXPECT_NEAR(calle.left(), 2 * sexto + pagina->LeftMargin * kUnidadesPorMm, 0.01);
  EXPECT_NEAR(calle.width(), r["Mitre 10"].width(), 0.01);
  EXPECT_NEAR(localidad.left(), r["Rosario"].left(), 0.01);
  EXPECT_GE(calle.top(), ubicacion.bottom() - 0.01);
  // the captions beside it span both rows; the long one sets the rows' height
  const QRectF& denominacion = r["Denominación"];
  const QRectF& situacion = r[largo];
  EXPECT_NEAR(denominacion.top(), ubicacion.top(), 0.01);
  EXPECT_GE(denominacion.bottom(), calle.bottom() - 0.01);
  EXPECT_NEAR(situacion.left(), localidad.right(), 0.01);
  // Wrapped within a sixth less 4 units, the long caption must be at least as tall as its measured
  // text, which sets the rows' height.
  EXPECT_GE(situacion.height(),
            frxMedirTexto(largo, QFont("Times New Roman", 10), sexto - 4, true).Alto());
  // The data row starts below both the spanning caption and the second caption row.
  EXPECT_GE(r["Sede"].top(), std::max(situacion.bottom(), calle.bottom()) - 0.01);
}

// A group marked to repeat names itself again at the top of each page its records continue on.
TEST(Listado, UnGrupoQueSigueEnOtraPaginaSeRepite) {
  std::vector<std::vector<QVariant>> filas;
  for (int i = 0; i < 120; ++i)
    filas.push_back({2010, "Anatomía", QStringLiteral("Cátedra %1").arg(i), "X", 1.0});
  TablaPrueba muchas({"PlanEstudio", "ActividadCurricular", "cCatedra", "Docente", "Monto"}, filas);
  // The same 120 rows, all in one group, are prepared with repetition off and then on for every
  // group level.
  for (const bool repetir : {false, true}) {
    TfrxDBDataset datos("rdbReporte6", &muchas.Fuente);
    TfrxReport informe;
    informe.DataSets = {&datos};
    TfrxListadoDef definicion = Definicion();
    for (TfrxGrupoDef& g : definicion.Grupos) g.Repetir = repetir;
    frxDisenarListado(informe, definicion);
    informe.PrepareReport();
    ASSERT_GE(informe.PreparedPages.Count(), 2);
    // Without repetition, only the first page names the activity group.
    for (const TfrxPaginaPreparada& hoja : informe.PreparedPages.Paginas)
      EXPECT_EQ(hoja.Textos().contains("Actividad Curricular:"), repetir || hoja.Numero == 1)
          << hoja.Numero;
  }
}

TEST(Listado, DefinicionesInvalidas) {
  Catedras datos;
  struct Caso {
    std::function<void(TfrxListadoDef&)> cambiar;
    const char* mensaje;
  };
  // The cases are an unknown data set name, four group levels, and four data levels: the master,
  // its detail, that detail's nivel and nivel's own copy.
  const Caso casos[] = {
      {[](TfrxListadoDef& d) { d.Maestro.Datos = "rdbOtro"; },
       "El conjunto de datos \"rdbOtro\" no existe en el reporte."},
      {[](TfrxListadoDef& d) { d.Grupos.resize(4, d.Grupos[0]); },
       "Un reporte admite hasta tres niveles de grupo."},
      {[](TfrxListadoDef& d) {
         TfrxNivelDef nivel{.Datos = "rdbReporte6"};
         nivel.Detalles = {nivel};
         d.Maestro.Detalles = {{.Datos = "rdbReporte6", .Detalles = {nivel}}};
       },
       "Un reporte admite hasta tres niveles de datos."},
  };
  for (const Caso& c : casos) {
    TfrxListadoDef definicion = Definicion();
    c.cambiar(definicion);
    TfrxReport informe;
    informe.DataSets = {&datos.datos};
    try {
      frxDisenarListado(informe, definicion);
      // Reached only if designing did not throw.
      ADD_FAILURE() << c.mensaje;
    } catch (const EfrxError& e) {
      EXPECT_EQ(e.Mensaje(), QString::fromUtf8(c.mensaje));
    }
  }
}

}  // namespace
