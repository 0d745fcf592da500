// The printed layout of a point: a model of items over in-memory data sets laid out by the print
// view, read back from the report's design, its laid-out pages and its PDF.
#include "framework/plxVistaImpresion.h"

#include "../platform/report/TablaPrueba.h"
#include "framework/plxClasses.h"
#include "framework/plxEdificadorInterfaces.h"
#include "framework/plxFunciones.h"
#include "framework/plxPresentador.h"
#include "platform/report/rpDialogos.h"
#include "platform/report/rpSalida.h"
#include "platform/report/rpVistaPrevia.h"
#include "tests/support/PalabrasPdf.h"
#include "tests/support/RevisionPdf.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace plx;
using namespace rp;

namespace {

// Creates an item of the given type and writes each property in list order.
TItem Item(int tipo, std::initializer_list<std::pair<Propiedad, QVariant>> propiedades) {
  TItem item = plxCrearItem(tipo);
  for (const auto& [p, v] : propiedades) item->Escribir(p, v);
  return item;
}

// A 100 by 10 title. Alignment 0 places it beside the item before it, and 1 places it below at the
// left, as the layout tests show.
TItem Titulo(const QString& texto, int alineacion = 0) {
  return Item(tiTitulo, {{Propiedad::Titulo, texto},
                         {Propiedad::Ancho, 100},
                         {Propiedad::Alto, 10},
                         {Propiedad::Alineacion, alineacion}});
}

// A 100 by 10 field box, placed below by default.
TItem Cuadro(const QString& tabla, const QString& campo, int alineacion = 1) {
  return Item(tiCuadro, {{Propiedad::Tabla, tabla},
                         {Propiedad::Campo, campo},
                         {Propiedad::Ancho, 100},
                         {Propiedad::Alto, 10},
                         {Propiedad::Alineacion, alineacion}});
}

TItem Grilla(const QString& tabla, QStringList campos, QStringList titulos, QStringList medidas) {
  return Item(tiGrilla, {{Propiedad::Tabla, tabla},
                         {Propiedad::Campos, campos},
                         {Propiedad::Titulos, titulos},
                         {Propiedad::Medidas, medidas},
                         {Propiedad::Alineacion, 1}});
}

// A 100 by 10 option list. Items are the texts shown, and valores are the stored values they stand
// for.
TItem Opciones(const QString& tabla, const QString& campo, QStringList items, QStringList valores) {
  return Item(tiOpciones, {{Propiedad::Tabla, tabla},
                           {Propiedad::Campo, campo},
                           {Propiedad::Items, items},
                           {Propiedad::Valores, valores},
                           {Propiedad::Ancho, 100},
                           {Propiedad::Alto, 10},
                           {Propiedad::Alineacion, 1}});
}

// The text of a PDF file as pdftotext reads it.
QString TextoPdf(const QString& archivo) {
  // Needs pdftotext on the PATH. "-layout" keeps words on their printed lines, and "-" sends the
  // text to stdout. If the program cannot start, the result is empty.
  QProcess proceso;
  proceso.start("pdftotext", {"-layout", "-enc", "UTF-8", archivo, "-"});
  proceso.waitForFinished();
  return QString::fromUtf8(proceso.readAllStandardOutput());
}

// 120 numbered activities.
std::vector<std::vector<QVariant>> FilasLargas() {
  // Names are padded to three digits ("Actividad 001" to "Actividad 120") so the page tests can
  // rebuild the expected name from a counter.
  std::vector<std::vector<QVariant>> filas;
  for (int i = 1; i <= 120; ++i)
    filas.push_back({QStringLiteral("Actividad %1").arg(i, 3, 10, QLatin1Char('0')), i});
  return filas;
}

// A sheet over two data sources: the programmes (one record a sheet) and their activities.
class Impresion : public ::testing::Test {
 protected:
  // The source names are the ones items refer to in their Tabla property. Items are added to
  // grupo, the only child of modelo.
  Impresion() {
    carreras.Fuente.SetName("ndsCarreras");
    actividades.Fuente.SetName("ndsActividades");
    presentador.GetTablas() << &carreras.Fuente << &actividades.Fuente;
    grupo = std::make_shared<TItemPuntoCompuesto>();
    modelo->Agregar(grupo);
    vista.SetPresentador(&presentador);
    // as every print request does: the print font is shared and kept between prints
    vista.SetFuente("Times New Roman");
    vista.SetTamanio(12);
    // Replaces the preview dialog so that showing opens no window. Instead it records the pages
    // and whether the print flag was up during the preview, and the destructor puts the old hook
    // back.
    previa = frxDialogos().MostrarVistaPrevia;
    frxDialogos().MostrarVistaPrevia = [this](TfrxPreviewForm&) {
      imprimiendoEnPrevia = plxImprimiendo;
      paginas = vista.Reporte().PreparedPages;
    };
  }
  ~Impresion() override { frxDialogos().MostrarVistaPrevia = previa; }

  void Agregar(std::initializer_list<TItem> items) {
    for (const TItem& item : items) grupo->Agregar(item);
  }

  void Mostrar() { vista.Mostrar(*modelo); }

  // The texts of each laid-out page, one a line.
  QStringList Paginas() const {
    QStringList textos;
    for (const auto& p : paginas.Paginas) textos << p.Textos().join('\n');
    return textos;
  }

  QString Pdf() {
    // The temporary folder and its PDF are removed on return, after pdftotext has already read the
    // file.
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath("punto.pdf");
    frxExportarPdf(paginas, archivo);
    return TextoPdf(archivo);
  }

  // The words of the laid-out pages as their PDF prints them.
  std::vector<prueba::PalabraPdf> Palabras() {
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath("punto.pdf");
    frxExportarPdf(paginas, archivo);
    return prueba::PalabrasPdf(archivo);
  }

  // Lays the items out with a view of its own over the data sources given, which outlive it,
  // keeping the laid-out pages.
  void ImprimirSobre(const QList<TDataSource*>& fuentes, std::initializer_list<TItem> items) {
    TComponentePresentadorMVP otro{std::make_shared<TItemPuntoCompuesto>(), nullptr};
    otro.GetTablas() = fuentes;
    TVistaImpresion otra;
    otra.SetPresentador(&otro);
    auto m = std::make_shared<TItemPuntoCompuesto>();
    for (const TItem& item : items) m->Agregar(item);
    frxDialogos().MostrarVistaPrevia = [&](TfrxPreviewForm&) {
      paginas = otra.Reporte().PreparedPages;
    };
    otra.Mostrar(*m);
  }

  // What the printed words break of the rules every page keeps.
  std::string Faltas() {
    // The page's left margin is in millimetres and is converted to points at 72 per 25.4 mm. An
    // empty string means no rule was broken.
    return prueba::FaltasImpresas(Palabras(), TfrxReportPage().LeftMargin * 72 / 25.4)
        .join('\n')
        .toStdString();
  }

  // The design objects of the kind, in band order.
  template <class T>
  std::vector<T*> Objetos() {
    std::vector<T*> encontrados;
    for (const auto& banda : vista.Reporte().Pages.front()->Bands)
      for (const auto& o : banda->Objects)
        if (auto* t = dynamic_cast<T*>(o.get())) encontrados.push_back(t);
    return encontrados;
  }

  // Matches a memo's literal text or its data field and returns the first match in band order, or
  // nullptr.
  TfrxMemoView* Memo(const QString& textoOCampo) {
    for (TfrxMemoView* m : Objetos<TfrxMemoView>())
      if (m->Text == textoOCampo || m->DataField == textoOCampo) return m;
    return nullptr;
  }

  // Row 0 is Medicina (idNivel 2, accredited) and row 1 is Derecho (idNivel 1, not accredited).
  // The option and lookup tests depend on these values.
  TablaPrueba carreras{{"idCarrera", "Nombre", "Duracion", "Acreditada", "idNivel"},
                       {{1, "Medicina", 6.5, true, 2}, {2, "Derecho", 5.0, false, 1}}};
  TablaPrueba actividades{{"Actividad", "Horas"}, {{"Anatomía", 120}, {"Fisiología", 90}}};
  TablaPrueba niveles{{"idNivel", "Descripcion"}, {{1, "Grado"}, {2, "Posgrado"}}};
  TablaPrueba larga{{"Actividad", "Horas"}, FilasLargas()};
  TComponentePresentadorMVP presentador{std::make_shared<TItemPuntoCompuesto>(), nullptr};
  std::shared_ptr<TItemPuntoCompuesto> modelo = std::make_shared<TItemPuntoCompuesto>();
  std::shared_ptr<TItemPuntoCompuesto> grupo;
  TVistaImpresion vista;
  std::function<void(TfrxPreviewForm&)> previa;
  TfrxPaginasPreparadas paginas;
  bool imprimiendoEnPrevia = false;
};

// The first title becomes the report title: its "%" is dropped, "$A" is expanded, and it prints at
// 18 points bold in the view's font. The other title keeps the view's size of 10, and the font and
// size chosen here become the ones later prints read.
TEST_F(Impresion, ElPrimerTituloEsElDelReporteConSuAnioYSinPorcentaje) {
  vista.SetFuente("Arial");
  vista.SetTamanio(10);
  Agregar({Titulo("%Carreras $A"), Titulo("Resumen $A-1")});
  Mostrar();
  const int anio = plxExpandirAnio("$A").toInt();
  const auto& titulo = *static_cast<TfrxMemoView*>(
      vista.Reporte().Pages.front()->Bands.front()->Objects.front().get());
  EXPECT_EQ(titulo.Text, QStringLiteral("Carreras %1").arg(anio));
  EXPECT_EQ(titulo.Font.family(), "Arial");
  EXPECT_EQ(titulo.Font.pointSize(), 18);
  EXPECT_TRUE(titulo.Font.bold());
  EXPECT_EQ(Memo(QStringLiteral("Resumen %1").arg(anio - 1))->Font.pointSize(), 10);
  EXPECT_EQ(Memo(QStringLiteral("Carreras %1").arg(anio)), &titulo);
  EXPECT_EQ(plxFuenteImpresion(), "Arial");
  EXPECT_EQ(plxTamanioImpresion(), 10);
}

// A link title serves the screen only: the print leaves it out, and a lone "%" is no link.
TEST_F(Impresion, UnTituloEnlaceNoSeImprime) {
  // The four titles give the three memos "Encabezado", "" and "Metas", and "Objetivos" appears
  // nowhere in the PDF.
  Agregar({Titulo("Encabezado"), Titulo("%Objetivos", 1), Titulo("%", 1), Titulo("Metas", 1)});
  Mostrar();
  QStringList textos;
  for (const TfrxMemoView* m : Objetos<TfrxMemoView>()) textos << m->Text;
  EXPECT_EQ(textos, (QStringList{"Encabezado", "", "Metas"}));
  EXPECT_FALSE(Pdf().contains("Objetivos"));
}

// The words of a PDF file with the bottom of each, as pdftotext places them.
std::map<QString, double> BasesPdf(const QString& archivo) {
  std::map<QString, double> bases;
  // Keyed by word, so a word printed twice keeps only its last bottom.
  for (const prueba::PalabraPdf& p : prueba::PalabrasPdf(archivo)) bases[p.texto] = p.caja.bottom();
  return bases;
}

// A value printed beside its label stands on the label's line, whether the value's box is lower
// than the label's or as high.
TEST_F(Impresion, UnValorALaDerechaDeSuRotuloVaEnSuRenglon) {
  // Each label is 21 high with its value beside it. The Duracion value is 17 high and the Nombre
  // value 21 high, so both a lower and an equal box are covered. 6.5 is expected in print as
  // "6,5".
  const auto renglon = [](const char* rotulo, const char* campo, int altoValor) {
    TItem titulo = Titulo(QString::fromUtf8(rotulo), 1);
    titulo->Escribir(Propiedad::Alto, 21);
    TItem valor = Cuadro("ndsCarreras", QString::fromUtf8(campo), 0);
    valor->Escribir(Propiedad::Alto, altoValor);
    return std::pair{titulo, valor};
  };
  const auto [cantidad, duracion] = renglon("Cantidad:", "Duracion", 17);
  const auto [carrera, nombre] = renglon("Carrera:", "Nombre", 21);
  Agregar({Titulo("Encabezado"), cantidad, duracion, carrera, nombre});
  Mostrar();
  QTemporaryDir carpeta;
  const QString archivo = carpeta.filePath("punto.pdf");
  frxExportarPdf(paginas, archivo);
  const std::map<QString, double> bases = BasesPdf(archivo);
  for (const auto& [rotulo, valor] : {std::pair{"Cantidad:", "6,5"}, {"Carrera:", "Medicina"}}) {
    ASSERT_TRUE(bases.contains(rotulo) && bases.contains(valor)) << rotulo;
    EXPECT_NEAR(bases.at(valor), bases.at(rotulo), 0.5) << rotulo;
  }
}

// A right-anchored value placed beside its label stretches from there to the right margin, on
// either orientation of the page, and leaves the label readable.
TEST_F(Impresion, UnValorAncladoALaDerechaDeSuRotuloNoLoTapa) {
  // A label 600 wide does not fit the useful width and turns the page to landscape, as the
  // orientation test shows. The pair of widths therefore covers both orientations.
  for (const int anchoRotulo : {100, 600}) {
    SCOPED_TRACE(anchoRotulo);
    TVistaImpresion otra;
    otra.SetPresentador(&presentador);
    auto m = std::make_shared<TItemPuntoCompuesto>();
    auto g = std::make_shared<TItemPuntoCompuesto>();
    m->Agregar(g);
    TItem rotulo = Titulo("Provincia:", 1);
    rotulo->Escribir(Propiedad::Ancho, anchoRotulo);
    TItem valor = Cuadro("ndsCarreras", "Nombre", 0);
    valor->Escribir(Propiedad::AnclaDerecha, true);
    g->Agregar(Titulo("Encabezado"));
    g->Agregar(rotulo);
    g->Agregar(valor);
    frxDialogos().MostrarVistaPrevia = [&](TfrxPreviewForm&) {
      paginas = otra.Reporte().PreparedPages;
    };
    otra.Mostrar(*m);
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath("punto.pdf");
    frxExportarPdf(paginas, archivo);
    std::map<QString, QRectF> cajas;
    for (const prueba::PalabraPdf& p : prueba::PalabrasPdf(archivo)) cajas[p.texto] = p.caja;
    ASSERT_TRUE(cajas.contains("Provincia:") && cajas.contains("Medicina"));
    EXPECT_GT(cajas.at("Medicina").left(), cajas.at("Provincia:").right());
  }
}

// The label is placed below at left 0, the Nombre value sits beside it on the same top, and the
// Duracion value drops to the left under the taller of the two. Duracion is given the "#0.##"
// display format.
TEST_F(Impresion, ColocaALaDerechaYDebajoSegunLaAlineacion) {
  Agregar({Titulo("Encabezado"), Titulo("Nombre:", 1), Cuadro("ndsCarreras", "Nombre", 0),
           Cuadro("ndsCarreras", "Duracion", 1)});
  Mostrar();
  TfrxMemoView* etiqueta = Memo("Nombre:");
  TfrxMemoView* nombre = Memo("Nombre");
  TfrxMemoView* duracion = Memo("Duracion");
  EXPECT_DOUBLE_EQ(etiqueta->Left, 0);
  EXPECT_DOUBLE_EQ(nombre->Left, etiqueta->Left + etiqueta->Width);
  EXPECT_DOUBLE_EQ(nombre->Top, etiqueta->Top);
  EXPECT_DOUBLE_EQ(duracion->Left, 0);
  EXPECT_DOUBLE_EQ(duracion->Top, std::max(etiqueta->Height, nombre->Height));
  EXPECT_EQ(duracion->DisplayFormat.FormatStr, "#0.##");
  EXPECT_EQ(nombre->DataSet->UserName, "ndsCarreras");
}

TEST_F(Impresion, LasColumnasDeUnaGrillaRepartenElAnchoUtilSegunSusMedidas) {
  // Measures 1 and 3 add up to 4, so the columns get 1/4 and 3/4 of the useful width, and the
  // second starts where the first ends.
  Agregar(
      {Grilla("ndsActividades", {"Actividad", "Horas"}, {"Actividad", "Horas $A"}, {"1", "3"})});
  Mostrar();
  const double util = vista.Reporte().Pages.front()->AnchoUtil();
  EXPECT_NEAR(Memo("Actividad")->Width, util / 4, 1e-6);
  EXPECT_NEAR(Memo("Horas")->Width, util * 3 / 4, 1e-6);
  EXPECT_DOUBLE_EQ(Memo("Horas")->Left, Memo("Actividad")->Width);
}

// A heading wider than its column breaks between its words, a word too wide for it sets the
// heading smaller, and the heading row grows to its tallest heading: every heading word prints
// whole above the first record.
TEST_F(Impresion, LosTitulosDeUnaGrillaSePartenEntrePalabrasSobreLosRegistros) {
  // Measures of 600, 70 and 90 leave the last two columns narrow, so their headings must wrap or
  // shrink. Each heading word must end above the top of the record value "12".
  TablaPrueba inmuebles{{"Inmueble", "Construccion", "Distancia"}, {{"Edificio Central", "1950", 12}}};
  inmuebles.Fuente.SetName("ndsInmuebles");
  const QStringList titulos{"Inmueble", "Construcción", "Distancia a la sede (km)"};
  ImprimirSobre({&inmuebles.Fuente},
                {Titulo("Inmuebles"), Grilla("ndsInmuebles", {"Inmueble", "Construccion", "Distancia"},
                                             titulos, {"600", "70", "90"})});
  const std::vector<prueba::PalabraPdf> palabras = Palabras();
  const auto palabra = [&](const QString& texto) {
    return std::find_if(palabras.begin(), palabras.end(),
                        [&](const prueba::PalabraPdf& p) { return p.texto == texto; });
  };
  ASSERT_NE(palabra("12"), palabras.end());
  const double registro = palabra("12")->caja.top();
  for (const QString& t : titulos)
    for (const QString& p : t.split(' ')) {
      ASSERT_NE(palabra(p), palabras.end()) << p.toStdString();
      EXPECT_LE(palabra(p)->caja.bottom(), registro) << p.toStdString();
    }
  EXPECT_EQ(Faltas(), "");
}

// A grid of components wider than the page turned to landscape is narrowed to the page: its last
// column prints inside the margin.
TEST_F(Impresion, UnaGrillaDeComponentesMasAnchaQueLaPaginaSeAngosta) {
  QStringList campos, columnas;
  std::vector<QVariant> valores;
  // Twelve columns of 70 plus a 220 header come to 1060, wider than the page. The last heading
  // "2012" and value "112" must still print inside the margin.
  for (int i = 1; i <= 12; ++i) {
    campos << QStringLiteral("C%1").arg(i);
    columnas << QStringLiteral("%1").arg(2000 + i);
    valores.push_back(100 + i);
  }
  TablaPrueba cohortes{campos, {valores}};
  cohortes.Fuente.SetName("ndsCohortes");
  TItem grilla = Item(tiGrillaComp, {{Propiedad::Tabla, "ndsCohortes"},
                                     {Propiedad::Filas, QStringList{"", "Cohorte 1"}},
                                     {Propiedad::ColumnasLista, columnas},
                                     {Propiedad::Campos, campos},
                                     {Propiedad::FilasTotal, QStringList()},
                                     {Propiedad::ColumnasTotal, QStringList()},
                                     {Propiedad::ColumnaAncho, 70},
                                     {Propiedad::EncabezadoAncho, 220},
                                     {Propiedad::Alineacion, 1}});
  // The cells are generated before printing.
  static_cast<TGrillaComponentes&>(*grilla).GenerarCeldas();
  ImprimirSobre({&cohortes.Fuente}, {Titulo("Cohortes"), grilla});
  const QString texto = Pdf();
  EXPECT_TRUE(texto.contains("2012") && texto.contains("112")) << texto.toStdString();
  EXPECT_EQ(Faltas(), "");
}

// What follows a label and its check box below them starts under the taller of the two, so a
// label of two lines is not printed over by the next one.
TEST_F(Impresion, LoQueSigueAUnRotuloConCasillaVaDebajoDeLaParteMasAlta) {
  // A check-box label 120 wide. The first label is long enough to take two lines.
  const auto casilla = [](const QString& titulo) {
    return Item(tiTituloCasilla, {{Propiedad::Titulo, titulo},
                                  {Propiedad::Tabla, "ndsCarreras"},
                                  {Propiedad::Campo, "Acreditada"},
                                  {Propiedad::Ancho, 120},
                                  {Propiedad::Alto, 10},
                                  {Propiedad::Alineacion, 1}});
  };
  Agregar({Titulo("Categorización"),
           casilla("Miembro de la carrera del investigador del consejo nacional (CONICET)"),
           casilla("Categoría (CONICET)")});
  Mostrar();
  EXPECT_EQ(Faltas(), "");
}

TEST_F(Impresion, UnItemMasAllaDelAnchoUtilApaisaLaPagina) {
  // A title 600 wide turns the page. A right-anchored box keeps the page portrait when it starts
  // at the left, and turns it when alignment 0 places it beside the item before it.
  const struct {
    const char* caso;
    TItem item;
    TfrxPrintOrientation orientacion;
  } casos[] = {
      {"cabe", Titulo("x"), poPortrait},
      {"ancho", Item(tiTitulo, {{Propiedad::Titulo, "x"}, {Propiedad::Ancho, 600}}), poLandscape},
      {"anclado a la izquierda",
       Item(tiCuadro, {{Propiedad::Ancho, 20}, {Propiedad::AnclaDerecha, true}}), poPortrait},
      {"anclado sin empezar a la izquierda",
       Item(tiCuadro,
            {{Propiedad::Ancho, 20}, {Propiedad::AnclaDerecha, true}, {Propiedad::Alineacion, 0}}),
       poLandscape},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TVistaImpresion otra;
    auto m = std::make_shared<TItemPuntoCompuesto>();
    m->Agregar(Titulo("Encabezado"));
    m->Agregar(Item(tiTitulo, {{Propiedad::Titulo, "a"}, {Propiedad::Ancho, 20}}));
    m->Agregar(c.item);
    // No pages are needed, only the orientation of the design.
    frxDialogos().MostrarVistaPrevia = [](TfrxPreviewForm&) {};
    otra.Mostrar(*m);
    EXPECT_EQ(otra.Reporte().Pages.front()->Orientation, c.orientacion);
  }
}

TEST_F(Impresion, LasListasDeOpcionesImprimenElTextoDeCadaValor) {
  // Row 0 is Medicina: accredited, with idNivel 2. A boolean field with no values prints as a
  // "Si/No" memo followed directly by a check box bound to the field. idNivel 2 matches the second
  // value and prints "Posgrado".
  carreras.IrA(0);
  Agregar({Titulo("Encabezado"), Opciones("ndsCarreras", "Acreditada", {"Sí", " NO "}, {}),
           Opciones("ndsCarreras", "idNivel", {"Grado", "Posgrado"}, {"1", "2"})});
  Mostrar();
  TfrxMemoView* siNo = Memo("Si/No");
  ASSERT_NE(siNo, nullptr);
  const auto casillas = Objetos<TfrxCheckBoxView>();
  ASSERT_EQ(casillas.size(), 1u);
  EXPECT_EQ(casillas[0]->DataField, "Acreditada");
  EXPECT_DOUBLE_EQ(casillas[0]->Left, siNo->Left + siNo->Width);
  EXPECT_TRUE(paginas.Paginas.at(0).Textos().contains("Posgrado"));
}

TEST_F(Impresion, ElValorDeUnaListaDeOpcionesSegunSuCampo) {
  const struct {
    const char* caso;
    QString campo;
    QStringList items, valores;
    int fila;
    QString esperado;
  } casos[] = {
      {"Verdadero primero",
       "Acreditada",
       {"Acreditada", "No acreditada"},
       {"True"},
       0,
       "Acreditada"},
      {"Falso primero",
       "Acreditada",
       {"No acreditada", "Acreditada"},
       {"false"},
       1,
       "No acreditada"},
      {"Por id", "idNivel", {"Grado", "Posgrado"}, {"1", "2"}, 1, "Grado"},
      {"Texto tal cual", "Nombre", {"A", "B"}, {"1", "2"}, 0, "Medicina"},
      {"Sin id: el número", "Duracion", {"A", "B"}, {"1", "2"}, 1, "5"},
      // a short list: what it lacks matches nothing
      {"Items cortos por id", "idNivel", {"Grado"}, {"1", "2"}, 0, "2"},
      {"Valores cortos", "idNivel", {"Grado", "Posgrado"}, {"1"}, 0, "2"},
      {"Items cortos lógicos", "Acreditada", {"Sí"}, {"true"}, 1, "No"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TVistaImpresion otra;
    otra.SetPresentador(&presentador);
    auto m = std::make_shared<TItemPuntoCompuesto>();
    m->Agregar(Titulo("Encabezado"));
    m->Agregar(Opciones("ndsCarreras", c.campo, c.items, c.valores));
    carreras.IrA(c.fila);
    QStringList textos;
    frxDialogos().MostrarVistaPrevia = [&](TfrxPreviewForm&) {
      textos = otra.Reporte().PreparedPages.Paginas.at(0).Textos();
    };
    otra.Mostrar(*m);
    EXPECT_EQ(textos, (QStringList{"Encabezado", c.esperado}));
  }
}

TEST_F(Impresion, UnaListaLookupSinElCampoImprimeElTextoDeSuClave) {
  niveles.Fuente.SetName("ndsNiveles");
  // Row 0's idNivel 2 finds "Posgrado" in the lookup table. The lookup source's cursor must be
  // back at 0 afterwards.
  presentador.GetTablas().prepend(&niveles.Fuente);
  niveles.IrA(0);
  carreras.IrA(0);
  Agregar({Titulo("Encabezado"), Item(tiListaClave, {{Propiedad::Tabla, "ndsCarreras"},
                                                     {Propiedad::Campo, "idNivel"},
                                                     {Propiedad::TablaLookup, "ndsNiveles"},
                                                     {Propiedad::CampoLookup, "Descripcion"},
                                                     {Propiedad::CampoClave, "idNivel"},
                                                     {Propiedad::Ancho, 100},
                                                     {Propiedad::Alto, 10}})});
  Mostrar();
  EXPECT_EQ(Paginas(), QStringList{"Encabezado\nPosgrado"});
  EXPECT_EQ(niveles.Posicion(), 0);
}

TEST_F(Impresion, LaFuenteDelItemSinPlantillaYElTamanioCeroComoOcho) {
  // The view's Arial at 10 is ignored in favour of the item's own Tahoma. A size of 0 and a size
  // of 9 come out as 12 and 13, with bold kept.
  vista.SetFuente("Arial");
  vista.SetTamanio(10);
  const struct {
    int tamanio;
    int esperado;
  } casos[] = {{0, 12}, {9, 13}};
  for (const auto& c : casos) {
    TItem item = Item(tiTitulo, {{Propiedad::Titulo, "x"},
                                 {Propiedad::IgnorarPlantilla, true},
                                 {Propiedad::Fuente, "Tahoma"},
                                 {Propiedad::FuenteSize, c.tamanio},
                                 {Propiedad::Negrita, true}});
    TfrxMemoView memo;
    plxAplicarFuente(memo, *item, false);
    EXPECT_EQ(memo.Font.family(), "Tahoma");
    EXPECT_EQ(memo.Font.pointSize(), c.esperado);
    EXPECT_TRUE(memo.Font.bold());
  }
}

TEST_F(Impresion, LosItemsTrasUnaGrillaImprimenElRegistroQueEraElActual) {
  // The grid runs through all activity rows, yet the box after it prints "Anatomía", the row that
  // was current before. The cursor must also be left at 0.
  actividades.IrA(0);
  Agregar({Titulo("Encabezado"),
           Grilla("ndsActividades", {"Actividad", "Horas"}, {"Actividad", "Horas"}, {"1", "1"}),
           Cuadro("ndsActividades", "Actividad")});
  Mostrar();
  const QStringList textos = Paginas().join('\n').split('\n');
  EXPECT_EQ(textos.last(), "Anatomía");
  EXPECT_EQ(actividades.Posicion(), 0);
}

TEST_F(Impresion, EnBlancoLosRotulosSinValoresYConDatosLosValores) {
  // Row 1 is Derecho, so Medicina must not appear. The grid prints every activity.
  carreras.IrA(1);
  Agregar({Titulo("Ficha de carrera"), Titulo("Nombre de la carrera", 1),
           Cuadro("ndsCarreras", "Nombre", 0),
           Grilla("ndsActividades", {"Actividad", "Horas"}, {"Actividad", "Carga horaria"},
                  {"3", "1"})});
  Mostrar();
  const QString lleno = Pdf();
  EXPECT_TRUE(lleno.contains("Ficha de carrera")) << lleno.toStdString();
  EXPECT_TRUE(lleno.contains("Derecho"));
  EXPECT_FALSE(lleno.contains("Medicina"));
  EXPECT_TRUE(lleno.contains("Fisiología"));
  EXPECT_TRUE(lleno.contains("Carga horaria"));

  TVistaImpresion blanco;
  blanco.SetPresentador(&presentador);
  // With data switched off, the report gets no data sets. Labels and headings print, but no field
  // value does.
  blanco.SetConDatos(false);
  frxDialogos().MostrarVistaPrevia = [&](TfrxPreviewForm&) {
    paginas = blanco.Reporte().PreparedPages;
  };
  blanco.Mostrar(*modelo);
  EXPECT_TRUE(blanco.Reporte().DataSets.empty());
  const QString vacio = Pdf();
  for (const char* rotulo : {"Ficha de carrera", "Nombre de la carrera", "Carga horaria"})
    EXPECT_TRUE(vacio.contains(rotulo)) << rotulo << "\n" << vacio.toStdString();
  for (const char* valor : {"Derecho", "Anatomía", "Fisiología"})
    EXPECT_FALSE(vacio.contains(valor)) << valor;
}

TEST_F(Impresion, ConVariasFichasCadaRegistroEnSuPagina) {
  carreras.IrA(1);
  Agregar({Titulo("Ficha"), Cuadro("ndsCarreras", "Nombre")});
  // With a data set given, each record gets its own page starting from the first, even though the
  // cursor was at row 1. The cursor is put back at 1 afterwards.
  vista.SetDatos(&carreras);
  Mostrar();
  EXPECT_EQ(Paginas(), (QStringList{"Ficha\nMedicina", "Ficha\nDerecho"}));
  EXPECT_EQ(carreras.Posicion(), 1);
  // pdftotext separates pages with form feeds.
  const QStringList hojas = Pdf().split('\f', Qt::SkipEmptyParts);
  ASSERT_EQ(hojas.size(), 2);
  EXPECT_TRUE(hojas[0].contains("Medicina") && !hojas[0].contains("Derecho"));
  EXPECT_TRUE(hojas[1].contains("Derecho") && !hojas[1].contains("Medicina"));
}

TEST_F(Impresion, LasPartesDeUnCompuestoSiguenLaAlineacionDelCompuesto) {
  // The label of the composite sizes itself to its text and uses the margin of 4 as its gap. The
  // value sits beside it, and the next item starts at the left below the value.
  const auto compuesto = [](int alineacion) {
    return Item(tiTituloCuadro, {{Propiedad::Titulo, "Nombre:"},
                                 {Propiedad::Tabla, "ndsCarreras"},
                                 {Propiedad::Campo, "Nombre"},
                                 {Propiedad::Ancho, 60},
                                 {Propiedad::Alto, 10},
                                 {Propiedad::Margen, 4},
                                 {Propiedad::Alineacion, alineacion}});
  };
  Agregar({Titulo("Encabezado"), compuesto(0), Cuadro("ndsCarreras", "Duracion", 1)});
  Mostrar();
  TfrxMemoView* etiqueta = Memo("Nombre:");
  TfrxMemoView* nombre = Memo("Nombre");
  TfrxMemoView* duracion = Memo("Duracion");
  ASSERT_TRUE(etiqueta && nombre && duracion);
  EXPECT_DOUBLE_EQ(etiqueta->Left, 0);
  EXPECT_TRUE(etiqueta->AutoWidth);
  EXPECT_DOUBLE_EQ(etiqueta->GapX, 4);
  EXPECT_DOUBLE_EQ(nombre->Left, etiqueta->Left + etiqueta->Width);
  EXPECT_DOUBLE_EQ(nombre->Top, etiqueta->Top);
  // after the composite the next item below starts at the left, under the taller part
  EXPECT_DOUBLE_EQ(duracion->Left, 0);
  EXPECT_DOUBLE_EQ(duracion->Top, nombre->Top + nombre->Height);
}

TEST_F(Impresion, LaFuenteCarrerasInstitucionesQuedaFueraSoloConSuNombreExacto) {
  TablaPrueba instituciones{{"Nombre"}, {{"UNA"}}};
  // Only the exact name, with its case, is left out of the report's data sets. The lowercase name
  // is kept, and sets stay in presenter order.
  for (const QString nombre : {"ndsCarrerasInstituciones", "ndscarrerasinstituciones"}) {
    instituciones.Fuente.SetName(nombre);
    TComponentePresentadorMVP otro{std::make_shared<TItemPuntoCompuesto>(), nullptr};
    otro.GetTablas() << &instituciones.Fuente << &carreras.Fuente;
    TVistaImpresion otra;
    otra.SetPresentador(&otro);
    otra.Mostrar(*modelo);
    QStringList nombres;
    for (const TfrxDBDataset* ds : otra.Reporte().DataSets) nombres << ds->UserName;
    const QStringList esperados = nombre == "ndsCarrerasInstituciones"
                                      ? QStringList{"ndsCarreras"}
                                      : QStringList{nombre, "ndsCarreras"};
    EXPECT_EQ(nombres, esperados);
  }
}

TEST_F(Impresion, LosErroresDeDisenioDanElErrorDelReporteYLimpianLaBandera) {
  // Each broken design must throw EplxError with the fixed generation message, followed by a
  // detail naming the cause, with code 0 and no origin. The print flag must be down again after
  // the throw.
  const struct {
    const char* caso;
    TItem item;
    const char* detalle;
  } casos[] = {
      {"Campo inexistente", Cuadro("ndsCarreras", "Inexistente"), "Inexistente"},
      {"Opciones con campo inexistente", Opciones("ndsCarreras", "Otro", {"a"}, {"1"}), "Otro"},
      {"Medidas cortas", Grilla("ndsActividades", {"Actividad", "Horas"}, {"a", "b"}, {"1"}),
       "medidas"},
      {"Títulos cortos", Grilla("ndsActividades", {"Actividad", "Horas"}, {"a"}, {"1", "1"}),
       "títulos"},
      {"Medida no entera", Grilla("ndsActividades", {"Actividad"}, {"a"}, {"1.5"}), "1.5"},
      {"Total cero", Grilla("ndsActividades", {"Actividad", "Horas"}, {"a", "b"}, {"0", "0"}),
       "suman 0"},
      {"Campo de grilla inexistente", Grilla("ndsActividades", {"Nada"}, {"a"}, {"1"}), "Nada"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TVistaImpresion otra;
    otra.SetPresentador(&presentador);
    auto m = std::make_shared<TItemPuntoCompuesto>();
    m->Agregar(c.item);
    try {
      otra.Mostrar(*m);
      ADD_FAILURE() << "sin error";
    } catch (const EplxError& e) {
      EXPECT_TRUE(e.Message().startsWith(
          "El reporte dinámico no ha completado satisfactoriamente la operación de generación. "
          "Por favor contáctese con el Soporte Técnico para recibir asistencia. Error ocurrido: "));
      EXPECT_TRUE(e.Message().contains(c.detalle)) << e.Message().toStdString();
      EXPECT_EQ(e.Codigo(), 0);
      EXPECT_TRUE(e.Origen().isEmpty());
    }
    EXPECT_FALSE(plxImprimiendo);
  }
}

// The flag is up while the preview runs and down once showing returns.
TEST_F(Impresion, LaBanderaDeImpresionDuraLaVistaPrevia) {
  Agregar({Titulo("Ficha")});
  Mostrar();
  EXPECT_TRUE(imprimiendoEnPrevia);
  EXPECT_FALSE(plxImprimiendo);
}

// The 120 rows need at least three pages. On each page the heading sits two lines above that
// page's first row, because the "Horas" heading comes between them. Row numbers run on without
// gaps across pages, and the closing title ends the last page.
TEST_F(Impresion, UnaGrillaLargaSigueEnVariasPaginasConSusTitulos) {
  larga.Fuente.SetName("ndsLarga");
  presentador.GetTablas() << &larga.Fuente;
  Agregar(
      {Titulo("Actividades"),
       Grilla("ndsLarga", {"Actividad", "Horas"}, {"Nombre de la actividad", "Horas"}, {"3", "1"}),
       Titulo("Fin del punto", 1)});
  Mostrar();
  const QStringList hojas = Paginas();
  ASSERT_GE(hojas.size(), 3);
  int siguiente = 1;
  for (int p = 0; p < hojas.size(); ++p) {
    const QStringList textos = hojas[p].split('\n');
    SCOPED_TRACE(p);
    if (p == 0) {
      EXPECT_EQ(textos.first(), "Actividades");
    }
    // the heading row opens every page the rows run on, right before the first row of the page
    const qsizetype encabezado = textos.indexOf("Nombre de la actividad");
    ASSERT_GE(encabezado, 0);
    EXPECT_EQ(textos.value(encabezado + 2),
              QStringLiteral("Actividad %1").arg(siguiente, 3, 10, QLatin1Char('0')));
    for (const QString& t : textos)
      if (t.startsWith("Actividad ")) {
        EXPECT_EQ(t, QStringLiteral("Actividad %1").arg(siguiente, 3, 10, QLatin1Char('0')));
        ++siguiente;
      }
  }
  EXPECT_EQ(siguiente, 121);
  EXPECT_EQ(hojas.last().split('\n').last(), "Fin del punto");
}

TEST_F(Impresion, UnaFilaMasAltaQueLaHojaSigueBajoLosTitulosRepetidos) {
  QStringList renglones;
  // One row holds 70 lines, more than a page, between two short rows.
  for (int i = 1; i <= 70; ++i) renglones << QStringLiteral("Renglón %1").arg(i, 2, 10, QChar('0'));
  TablaPrueba larga{{"Actividad", "Horas"},
                    {{"Primera", 1}, {renglones.join('\n'), 2}, {"Última", 3}}};
  larga.Fuente.SetName("ndsLarga");
  TComponentePresentadorMVP otro{std::make_shared<TItemPuntoCompuesto>(), nullptr};
  otro.GetTablas() << &larga.Fuente;
  TVistaImpresion otra;
  otra.SetPresentador(&otro);
  otra.SetFuente("Times New Roman");
  otra.SetTamanio(12);
  auto m = std::make_shared<TItemPuntoCompuesto>();
  m->Agregar(Titulo("Actividades"));
  m->Agregar(Grilla("ndsLarga", {"Actividad", "Horas"}, {"Nombre", "Horas"}, {"3", "1"}));
  QStringList hojas;
  frxDialogos().MostrarVistaPrevia = [&](TfrxPreviewForm&) {
    for (const auto& p : otra.Reporte().PreparedPages.Paginas) hojas << p.Textos().join('\n');
  };
  otra.Mostrar(*m);
  ASSERT_GE(hojas.size(), 2);
  QStringList vistos;
  for (const QString& hoja : hojas) {
    const QStringList textos = hoja.split('\n');
    EXPECT_EQ(textos.indexOf("Nombre"), hoja == hojas.first() ? 1 : 0) << hoja.toStdString();
    for (const QString& t : textos)
      if (t.startsWith("Renglón")) vistos << t;
  }
  EXPECT_EQ(vistos, renglones);
  EXPECT_TRUE(hojas.last().contains("Última"));
}

TEST(ServicioImpresion, ImprimeElModeloDelPresentadorConLasOpcionesDadas) {
  const TplxServiciosEdificador anteriores = plxServiciosEdificador();
  // Installs the real print service and then prints twice. The first print, with the two-record
  // set, gives 2 pages, and the second, without a set, gives 1. The font and size of the last call
  // are what remain.
  plxInstalarImpresion();
  TablaPrueba carreras{{"Nombre"}, {{"Medicina"}, {"Derecho"}}};
  carreras.Fuente.SetName("ndsCarreras");
  auto modelo = std::make_shared<TItemPuntoCompuesto>();
  TComponentePresentadorMVP presentador{modelo, nullptr};
  presentador.GetTablas() << &carreras.Fuente;
  modelo->Agregar(Titulo("Ficha"));
  modelo->Agregar(Cuadro("ndsCarreras", "Nombre"));
  QStringList hojas;
  const auto previa = frxDialogos().MostrarVistaPrevia;
  frxDialogos().MostrarVistaPrevia = [&](TfrxPreviewForm& forma) {
    hojas << QString::number(forma.Paginas());
  };
  plxServiciosEdificador().Imprimir(presentador, true, "Arial", &carreras, 10);
  plxServiciosEdificador().Imprimir(presentador, false, "Tahoma", nullptr, 8);
  frxDialogos().MostrarVistaPrevia = previa;
  // Restores the previous services so later tests are not affected.
  plxFijarServiciosEdificador(anteriores);
  EXPECT_EQ(hojas, (QStringList{"2", "1"}));
  EXPECT_EQ(plxFuenteImpresion(), "Tahoma");
  EXPECT_EQ(plxTamanioImpresion(), 8);
}

}  // namespace
