/*
 * Tests of the report engine. Reports are built in code as a page with bands and objects,
 * prepared, and the prepared pages are checked by their texts and by their objects' positions and
 * sizes. The helpers create memos, field memos and data bands, and look up prepared objects by
 * name. The cases cover band order, stretching and shifting, wrapping and alignment, splitting
 * over pages, repeated headers, nested groups, master-detail, report ranges, value maps and design
 * errors. Positions are in report units, with millimetres converted through kUnidadesPorMm.
 */
#include "platform/report/rpMotor.h"
#include "platform/report/rpTexto.h"
#include "TablaPrueba.h"
#include <QFontInfo>
#include <gtest/gtest.h>

using namespace rp;

namespace {

// Prepared objects are placed on the page, so the expected positions add these margins to the band
// coordinates.
const double kArriba = 10 * kUnidadesPorMm;     // default top margin
const double kIzquierda = 10 * kUnidadesPorMm;  // default left margin

// The memo is named after its text so checks can find it by text. The band only grows to the
// memo's bottom and never shrinks, so memos may be added in any order.
TfrxMemoView* Texto(TfrxBand* banda, const QString& texto, QRectF r = QRectF(0, 0, 200, 20)) {
  auto* memo = banda->Crear<TfrxMemoView>();
  memo->Name = texto;
  memo->Text = texto;
  memo->Left = r.left();
  memo->Top = r.top();
  memo->Width = r.width();
  memo->Height = r.height();
  banda->Height = std::max(banda->Height, r.bottom());
  return memo;
}

// The memo starts with an empty text and takes the field's name. By default it sits to the right
// of a plain Texto memo at the same height.
TfrxMemoView* Campo(TfrxBand* banda, TfrxDBDataset* datos, const QString& campo,
                    QRectF r = QRectF(200, 0, 200, 20)) {
  TfrxMemoView* memo = Texto(banda, {}, r);
  memo->Name = campo;
  memo->DataSet = datos;
  memo->DataField = campo;
  return memo;
}

// Creates a data band of the given kind that runs over the data set, with one field memo across
// its row.
template <class Banda>
Banda* Datos(TfrxReportPage* pagina, TfrxDBDataset* datos, const QString& campo) {
  auto* banda = pagina->Crear<Banda>();
  banda->DataSet = datos;
  Campo(banda, datos, campo, QRectF(0, 0, 300, 20));
  return banda;
}

QStringList Textos(const TfrxReport& informe) {
  QStringList textos;
  for (const TfrxPaginaPreparada& p : informe.PreparedPages.Paginas) textos << p.Textos();
  return textos;
}

// Throws instead of returning null, so a missing object fails the test rather than crashing it.
const TfrxObjetoPreparado& Objeto(const TfrxPaginaPreparada& pagina, const QString& nombre) {
  for (const TfrxObjetoPreparado& o : pagina.Objetos)
    if (o.Nombre == nombre) return o;
  throw std::runtime_error("sin objeto " + nombre.toStdString());
}

QDateTime Momento() {
  return QDateTime(QDate(2026, 12, 14), QTime(8, 30, 5));
}

TEST(Motor, LasFuentesDeLosReportesSonLasCompatibles) {
  // The serif family the reports ask for must resolve to its installed substitute, and the sans
  // family to itself. Both must measure the same word differently, so layouts depend on the family
  // requested.
  EXPECT_EQ(QFontInfo(QFont("Times New Roman")).family(), "Liberation Serif");
  EXPECT_EQ(QFontInfo(QFont("Tahoma")).family(), "Tahoma");
  const double tahoma = frxMedirTexto("Formalia", QFont("Tahoma", 8), 0, false).Ancho;
  const double times = frxMedirTexto("Formalia", QFont("Times New Roman", 8), 0, false).Ancho;
  EXPECT_NE(tahoma, times);
}

TEST(Motor, LasBandasSalenEnSuOrdenYElPieAlFinalDeLaHoja) {
  TablaPrueba tabla({"Grupo", "Nombre"}, {{"A", "uno"}, {"A", "dos"}, {"B", "tres"}});
  TfrxDBDataset datos("ds", &tabla.Fuente);
  TfrxReport informe;
  informe.Reloj = Momento;
  TfrxReportPage* pagina = informe.CrearPagina();
  // created out of print order: the engine prints by kind
  auto* pie = pagina->Crear<TfrxPageFooter>();
  // Variables makes the engine expand bracketed names such as date, time and page number. The
  // memo's name keeps the unexpanded text, which is how it is looked up below.
  Texto(pie, "[Date] [Time]")->Variables = true;
  Texto(pie, "Página [Page#]", QRectF(300, 0, 200, 20))->Variables = true;
  auto* grupo = pagina->Crear<TfrxGroupHeader>();
  grupo->Condition = "Grupo";
  Campo(grupo, &datos, "Grupo");
  Datos<TfrxMasterData>(pagina, &datos, "Nombre");
  Texto(pagina->Crear<TfrxGroupFooter>(), "fin de grupo");
  Texto(pagina->Crear<TfrxPageHeader>(), "Encabezado");
  Texto(pagina->Crear<TfrxReportTitle>(), "Título");

  informe.PrepareReport();

  ASSERT_EQ(informe.PreparedPages.Count(), 1);
  const TfrxPaginaPreparada& hoja = informe.PreparedPages.Paginas[0];
  // Each group footer closes its group before the next group header, and the page footer prints
  // last although it was created first.
  EXPECT_EQ(hoja.Textos(),
            QStringList({"Título", "Encabezado", "A", "uno", "dos", "fin de grupo", "B", "tres",
                         "fin de grupo", "14/12/2026 08:30:05", "Página 1"}));
  // The page footer ends at the 297 mm page height less the 10 mm bottom margin.
  EXPECT_NEAR(Objeto(hoja, "Página [Page#]").Rect.bottom(), (297 - 10) * kUnidadesPorMm, 0.01);
  EXPECT_NEAR(Objeto(hoja, "Título").Rect.top(), kArriba, 0.01);
  EXPECT_NEAR(Objeto(hoja, "Título").Rect.left(), kIzquierda, 0.01);
}

// A memo that grows, and objects under it with every shift mode.
TEST(Motor, UnMemoQueCreceEmpujaLoDeAbajoSegunSuModo) {
  // izquierda 50 places an object under the growing memo, whose right edge is at 100, while 150
  // places it beside the memo. baja tells whether it should move down by the band's growth.
  struct Caso {
    const char* nombre;
    TfrxShiftMode modo;
    double izquierda;
    bool baja;
  };
  const Caso casos[] = {
      {"solapado", smWhenOverlapped, 50, true},
      {"al costado", smWhenOverlapped, 150, false},
      {"siempre", smAlways, 150, true},
      {"nunca", smDontShift, 50, false},
  };
  // Without Stretched the band keeps its designed height, so nothing grows and nothing moves.
  for (bool estirada : {true, false}) {
    TfrxReport informe;
    TfrxReportPage* pagina = informe.CrearPagina();
    auto* banda = pagina->Crear<TfrxMasterData>();
    banda->RowCount = 1;
    banda->Stretched = estirada;
    TfrxMemoView* largo =
        Texto(banda, "uno dos tres cuatro cinco seis siete ocho nueve diez", QRectF(0, 0, 100, 20));
    largo->StretchMode = smActualHeight;
    for (const Caso& c : casos)
      Texto(banda, c.nombre, QRectF(c.izquierda, 20, 40, 20))->ShiftMode = c.modo;
    // smMaxHeight stretches this 10-tall memo down to the band's bottom.
    Texto(banda, "alto", QRectF(300, 0, 40, 10))->StretchMode = smMaxHeight;
    auto* regla = banda->Crear<TfrxLineView>();
    regla->Name = "regla";
    // Aligned to the band's bottom, the rule follows the band's final height.
    regla->Align = baBottom;
    regla->Width = 400;

    informe.PrepareReport();

    const TfrxPaginaPreparada& hoja = informe.PreparedPages.Paginas[0];
    const TfrxObjetoPreparado& memo = Objeto(hoja, largo->Name);
    // The band's growth is the memo's bottom minus its designed bottom, which is 20 below the top
    // margin.
    const double bajada = estirada ? memo.Rect.bottom() - (kArriba + 20) : 0;
    if (estirada) {
      ASSERT_GT(memo.Lineas.size(), 2);
      EXPECT_NEAR(memo.Rect.height(), memo.Lineas.size() * memo.AltoLinea + 2 * largo->GapY, 0.01);
    } else {
      EXPECT_EQ(memo.Rect.height(), 20);
    }
    for (const Caso& c : casos)
      EXPECT_NEAR(Objeto(hoja, c.nombre).Rect.top(), kArriba + 20 + (c.baja ? bajada : 0), 0.01)
          << c.nombre << (estirada ? " estirada" : " fija");
    // The band's bottom is its designed 40, from objects at 20 that are 20 tall, plus the growth.
    const double fondo = kArriba + 40 + bajada;
    EXPECT_NEAR(Objeto(hoja, "regla").Rect.top(), fondo, 0.01);
    // In a fixed band this memo keeps its designed height of 10.
    EXPECT_NEAR(Objeto(hoja, "alto").Rect.bottom(), estirada ? fondo : kArriba + 10, 0.01);
  }
}

TEST(Motor, AnchoAutomaticoCortePorPalabrasYAlineacionAlAncho) {
  TfrxReport informe;
  TfrxReportPage* pagina = informe.CrearPagina();
  auto* banda = pagina->Crear<TfrxMasterData>();
  banda->RowCount = 1;
  // AutoWidth widens a 5-unit memo to its text, so the prepared width equals what CalcWidth
  // measures.
  TfrxMemoView* automatico = Texto(banda, "Si/No", QRectF(0, 0, 5, 20));
  automatico->AutoWidth = true;
  // A word wider than its 40 units stays on one line unless WordBreak is set; with WordBreak the
  // pieces rejoin into the word.
  Texto(banda, "Otorrinolaringología", QRectF(0, 20, 40, 60));
  TfrxMemoView* partida = Texto(banda, "Oftalmología", QRectF(50, 20, 40, 60));
  partida->Name = "partida";
  partida->WordBreak = true;
  TfrxMemoView* ancho = Texto(banda, "ancho", QRectF(30, 80, 10, 20));
  // baWidth stretches the memo from its left to the right edge of the usable width, and baRight
  // moves its right edge there.
  ancho->Align = baWidth;
  TfrxMemoView* derecha = Texto(banda, "derecha", QRectF(0, 100, 50, 20));
  derecha->Align = baRight;
  pagina->Orientation = poLandscape;  // turned after the objects were placed

  informe.PrepareReport();

  const TfrxPaginaPreparada& hoja = informe.PreparedPages.Paginas[0];
  // Landscape turns the sheet, so its width becomes 297 mm.
  EXPECT_NEAR(hoja.Tamano.width(), 297 * kUnidadesPorMm, 0.01);
  EXPECT_NEAR(Objeto(hoja, "Si/No").Rect.width(), automatico->CalcWidth(), 0.01);
  EXPECT_EQ(Objeto(hoja, "Otorrinolaringología").Lineas.size(), 1);
  EXPECT_GT(Objeto(hoja, "partida").Lineas.size(), 1);
  EXPECT_EQ(Objeto(hoja, "partida").Lineas.join(""), "Oftalmología");
  // The usable width is 297 mm less 10 mm on each side.
  const double util = (297 - 20) * kUnidadesPorMm;
  EXPECT_NEAR(pagina->AnchoUtil(), util, 0.01);
  // stretched from where it stands to the right edge
  EXPECT_NEAR(Objeto(hoja, "ancho").Rect.left(), kIzquierda + 30, 0.01);
  EXPECT_NEAR(Objeto(hoja, "ancho").Rect.width(), util - 30, 0.01);
  EXPECT_NEAR(Objeto(hoja, "derecha").Rect.right(), kIzquierda + util, 0.01);
  // Gives twelve four-letter words. They fit one line only if CalcHeight uses the aligned width
  // rather than the designed 10, so the height is one line plus 2.
  ancho->Text = QString(60, 'x').replace("xxxxx", "xxxx ");  // one line across the page
  EXPECT_NEAR(ancho->CalcHeight(), frxMedirTexto("x", ancho->Font, 0, false).AltoLinea + 2, 0.01);
}

// The lines of a text that runs over several pages, and where the page's room ends.
struct Recorrido {
  QStringList lineas;
  std::vector<double> fondos;
};

// A text longer than a page: a band that may split starts right after what is on the page; one
// that may not starts on a new page and, being taller than a page, is split all the same.
TEST(Motor, UnaBandaMasAltaQueLaHojaSigueEnLasHojasSiguientes) {
  // Runs once with AllowSplit on and once with it off.
  for (bool divisible : {true, false}) {
    TfrxReport informe;
    TfrxReportPage* pagina = informe.CrearPagina();
    Texto(pagina->Crear<TfrxPageFooter>(), "pie");
    auto* antes = pagina->Crear<TfrxMasterData>();
    antes->RowCount = 1;
    Texto(antes, "antes");
    auto* banda = pagina->Crear<TfrxMasterData>();
    banda->RowCount = 1;
    banda->Stretched = true;
    banda->AllowSplit = divisible;
    QStringList lineas;
    // 150 lines are more than two pages hold, so the text reaches at least three pages.
    for (int i = 1; i <= 150; ++i) lineas << QStringLiteral("línea %1").arg(i);
    TfrxMemoView* largo = Texto(banda, lineas.join('\n'), QRectF(0, 0, 300, 20));
    largo->Name = "largo";
    largo->StretchMode = smActualHeight;
    TfrxMemoView* despues = Texto(banda, "después", QRectF(0, 20, 300, 20));

    informe.PrepareReport();

    const auto& hojas = informe.PreparedPages.Paginas;
    ASSERT_GE(hojas.size(), 3u);
    // When splittable, the text starts on the first page right after antes. Otherwise the first
    // page holds only antes and the footer.
    if (divisible)
      EXPECT_TRUE(hojas[0].Textos()[1].startsWith("línea 1\n"));
    else
      EXPECT_EQ(hojas[0].Textos(), QStringList({"antes", "pie"}));
    QStringList leidas;
    // The room ends at the bottom margin less the 20-unit page footer.
    const double limite = (297 - 10) * kUnidadesPorMm - 20;
    // From the text's first page on, its pieces must give back every line in order, and nothing
    // but the footer may cross the limit.
    for (size_t i = divisible ? 0 : 1; i < hojas.size(); ++i) {
      leidas << Objeto(hojas[i], "largo").Lineas;
      for (const TfrxObjetoPreparado& o : hojas[i].Objetos) {
        if (o.Nombre == "pie") continue;
        EXPECT_LE(o.Rect.bottom(), limite + 0.01) << hojas[i].Numero;
      }
    }
    EXPECT_EQ(leidas, lineas);
    const TfrxPaginaPreparada& ultima = hojas.back();
    // After the last piece, the memo below starts exactly where the text ends.
    EXPECT_NEAR(Objeto(ultima, despues->Name).Rect.top(), Objeto(ultima, "largo").Rect.bottom(),
                0.01);
  }
}

// A row of cells under a block that leaves the room asked on the first page: a framed cell with
// a long text, a framed one with a short text, an empty framed one, a tall filled one, a plain
// one, a check box below the cells' tops and a rule on the bottom of the row beside the long text.
struct FilaPartida {
  // This is the fixed height of the filled cell, which does not stretch. Being taller than the
  // room left, it is cut too.
  static constexpr double kAltoFondo = 300;
  TfrxReport informe;
  QStringList lineas;

  // espacio is the room, in units, left under the block on the first page, since the block is the
  // usable height less espacio.
  explicit FilaPartida(double espacio) {
    TfrxReportPage* pagina = informe.CrearPagina();
    auto* bloque = pagina->Crear<TfrxMasterData>();
    bloque->RowCount = 1;
    Texto(bloque, "bloque", QRectF(0, 0, 100, (297 - 20) * kUnidadesPorMm - espacio));
    auto* fila = pagina->Crear<TfrxMasterData>();
    fila->RowCount = 1;
    fila->Stretched = true;
    fila->AllowSplit = true;
    // 40 lines need more than the room left but fit on one page, so the row splits over two pages.
    for (int i = 1; i <= 40; ++i) lineas << QStringLiteral("línea %1").arg(i);
    // Creates side-by-side framed cells of 100 by 30, stretched by smMaxHeight to the row's
    // height.
    const auto celda = [&](const char* nombre, const QString& texto, double izquierda) {
      TfrxMemoView* memo = Texto(fila, texto, QRectF(izquierda, 0, 100, 30));
      memo->Name = nombre;
      memo->Frame.Typ = ftAll;
      memo->StretchMode = smMaxHeight;
      return memo;
    };
    celda("largo", lineas.join('\n'), 0);
    celda("marco", "corto", 100);
    celda("vacío", {}, 200);
    TfrxMemoView* fondo = celda("fondo", "corto", 300);
    // Frame type 0 removes the frame, so only the fill shows this cell when it continues.
    fondo->Frame.Typ = 0;
    fondo->Color = Qt::lightGray;
    fondo->StretchMode = smDontStretch;
    fondo->Height = kAltoFondo;
    // With neither frame nor fill, this cell has nothing to show once its text is done.
    celda("llano", "corto", 400)->Frame.Typ = 0;
    auto* casilla = fila->Crear<TfrxCheckBoxView>();
    casilla->Name = "casilla";
    casilla->Left = 500;
    // Spanning 90 to 110, the check box crosses the room's end, and smDontShift keeps it at its
    // place in the row.
    casilla->Top = 90;
    casilla->Width = casilla->Height = 20;
    casilla->ShiftMode = smDontShift;
    auto* regla = fila->Crear<TfrxLineView>();
    regla->Name = "regla";
    // Aligned to the bottom with a top frame, the rule marks the row's bottom edge.
    regla->Align = baBottom;
    regla->Left = 100;
    regla->Width = 500;
    regla->Frame.Typ = ftTop;
    informe.PrepareReport();
  }

  const std::vector<TfrxPaginaPreparada>& Hojas() const { return informe.PreparedPages.Paginas; }
};

// Like Objeto, but returns null for an object that is absent from the page.
const TfrxObjetoPreparado* Buscar(const TfrxPaginaPreparada& pagina, const QString& nombre) {
  for (const TfrxObjetoPreparado& o : pagina.Objetos)
    if (o.Nombre == nombre) return &o;
  return nullptr;
}

// The cells beside a long text that splits continue as empty boxes while they show: framed or
// filled; those stretched to the row take the continued row's height, and the rule on the
// bottom goes with the last piece. The check box crossing the page end moves on whole.
TEST(Motor, UnaFilaPartidaSigueConTodasSusCeldasEnLaHojaSiguiente) {
  constexpr double kEspacio = 100;
  FilaPartida fila(kEspacio);
  const double limite = (297 - 10) * kUnidadesPorMm;
  // Of the designed 300, the 100 units of room go on the first page and the remaining 200 on the
  // second.
  const double altoFondo = FilaPartida::kAltoFondo - kEspacio;
  // These markers are negative so they cannot be mistaken for real heights.
  constexpr double kFila = -1, kNada = -2;
  struct Caso {
    const char* nombre;
    bool cortadoEnLaPrimera;
    QStringList lineasEnLaSegunda;
    double altoEnLaSegunda;  // kFila: the continued row's height; kNada: not there
  };
  // The framed, empty and filled cells are cut at the page end and continue without text. The
  // plain cell does not continue, and the check box and the rule appear only on the second page.
  const Caso casos[] = {
      {"marco", true, {}, kFila}, {"vacío", true, {}, kFila}, {"fondo", true, {}, altoFondo},
      {"llano", true, {}, kNada}, {"casilla", false, {}, 20}, {"regla", false, {}, 0},
  };

  ASSERT_EQ(fila.Hojas().size(), 2u);
  const TfrxPaginaPreparada& primera = fila.Hojas()[0];
  const TfrxPaginaPreparada& segunda = fila.Hojas()[1];
  const TfrxObjetoPreparado& largo = Objeto(segunda, "largo");
  const qsizetype arriba = Objeto(primera, "largo").Lineas.size();
  ASSERT_GT(arriba, 0);
  // The lines are divided between the two pages, none lost and none repeated.
  EXPECT_EQ(Objeto(primera, "largo").Lineas + largo.Lineas, fila.lineas);
  EXPECT_NEAR(largo.Rect.top(), kArriba, 0.01);
  for (const Caso& c : casos) {
    const TfrxObjetoPreparado* antes = Buscar(primera, c.nombre);
    EXPECT_EQ(antes != nullptr, c.cortadoEnLaPrimera) << c.nombre;
    if (antes) {
      // Each cut piece ends exactly at the bottom margin.
      EXPECT_NEAR(antes->Rect.bottom(), limite, 0.01) << c.nombre;
    }
    const TfrxObjetoPreparado* despues = Buscar(segunda, c.nombre);
    EXPECT_EQ(despues != nullptr, c.altoEnLaSegunda != kNada) << c.nombre;
    if (!despues) continue;
    EXPECT_EQ(despues->Lineas, c.lineasEnLaSegunda) << c.nombre;
    // Cells stretched to the row take the continued text's height.
    const double alto = c.altoEnLaSegunda == kFila ? largo.Rect.height() : c.altoEnLaSegunda;
    if (c.nombre == QStringLiteral("regla")) {
      // The rule goes with the last piece, at the continued row's bottom.
      EXPECT_NEAR(despues->Rect.top(), largo.Rect.bottom(), 0.01);
    } else {
      EXPECT_NEAR(despues->Rect.top(), kArriba, 0.01) << c.nombre;
      EXPECT_NEAR(despues->Rect.height(), alto, 0.01) << c.nombre;
    }
  }
  EXPECT_EQ(Objeto(segunda, "marco").Frame.Typ, ftAll);
  EXPECT_TRUE(Objeto(segunda, "fondo").Fondo.isValid());
}

// With less room than a line, nothing of the row stays behind, not even its empty boxes; nor
// with less room than the gap above a text's first line.
TEST(Motor, UnaFilaSinLugarParaUnaLineaPasaEnteraALaHojaSiguiente) {
  // 5 units is less than a line, and 0.5 is less than even the gap above a text's first line.
  for (const double espacio : {5.0, 0.5}) {
    SCOPED_TRACE(espacio);
    FilaPartida fila(espacio);
    ASSERT_EQ(fila.Hojas().size(), 2u);
    // Only the block stays on the first page.
    EXPECT_EQ(fila.Hojas()[0].Objetos.size(), 1u);
    EXPECT_NEAR(Objeto(fila.Hojas()[1], "vacío").Rect.top(), kArriba, 0.01);
    EXPECT_EQ(Objeto(fila.Hojas()[1], "largo").Lineas, fila.lineas);
    EXPECT_EQ(Objeto(fila.Hojas()[1], "marco").Lineas, QStringList{"corto"});
  }
}

// Under a row cut by the page's end, whose text cell moves on whole while its empty cell
// continues as a box, the next row's cells stay on one line on the next page.
TEST(Motor, LaFilaBajoUnaFilaPartidaSigueEnUnRenglon) {
  TfrxReport informe;
  TfrxReportPage* pagina = informe.CrearPagina();
  auto* bloque = pagina->Crear<TfrxMasterData>();
  bloque->RowCount = 1;
  // Leaves 10 units of room under the block, less than a 30-tall row.
  Texto(bloque, "bloque", QRectF(0, 0, 100, (297 - 20) * kUnidadesPorMm - 10));
  auto* filas = pagina->Crear<TfrxMasterData>();
  filas->RowCount = 1;
  filas->Stretched = true;
  filas->AllowSplit = true;
  // Two rows of two framed 30-tall cells, a text cell and an empty one, named row,column.
  for (int f = 0; f < 2; ++f)
    for (int c = 0; c < 2; ++c) {
      TfrxMemoView* celda = Texto(filas, c == 0 ? QStringLiteral("fila %1").arg(f) : QString(),
                                  QRectF(100 * c, 30 * f, 100, 30));
      celda->Name = QStringLiteral("%1,%2").arg(f).arg(c);
      celda->Frame.Typ = ftAll;
    }
  informe.PrepareReport();
  const auto& hojas = informe.PreparedPages.Paginas;
  ASSERT_EQ(hojas.size(), 2u);
  // The second row's cells must share one top, below the first row.
  EXPECT_NEAR(Objeto(hojas[1], "1,0").Rect.top(), Objeto(hojas[1], "1,1").Rect.top(), 0.01);
  EXPECT_GE(Objeto(hojas[1], "1,0").Rect.top(), Objeto(hojas[1], "0,0").Rect.bottom() - 0.01);
}

// An empty framed box taller than a page, as in a blank form, continues on the next page.
TEST(Motor, UnaCajaVaciaMasAltaQueLaHojaSigueEnLaSiguiente) {
  TfrxReport informe;
  auto* banda = informe.CrearPagina()->Crear<TfrxMasterData>();
  banda->RowCount = 1;
  banda->AllowSplit = true;
  // The box is 200 taller than the usable height. The first page takes the usable height and the
  // second page takes the remaining 200.
  const double util = (297 - 20) * kUnidadesPorMm;
  Texto(banda, {}, QRectF(0, 0, 100, util + 200))->Frame.Typ = ftAll;

  informe.PrepareReport();

  ASSERT_EQ(informe.PreparedPages.Count(), 2);
  std::vector<QRectF> cajas;
  for (const TfrxPaginaPreparada& hoja : informe.PreparedPages.Paginas)
    for (const TfrxObjetoPreparado& o : hoja.Objetos) cajas.push_back(o.Rect);
  ASSERT_EQ(cajas.size(), 2u);
  EXPECT_NEAR(cajas[0].height(), util, 0.01);
  EXPECT_NEAR(cajas[1].top(), kArriba, 0.01);
  EXPECT_NEAR(cajas[1].height(), 200, 0.01);
}

// A line taller than a page cannot split: beside a framed box stretched to it, the row is
// printed as it is on one page.
TEST(Motor, UnaLineaMasAltaQueLaHojaSeImprimeComoEs) {
  TfrxReport informe;
  auto* banda = informe.CrearPagina()->Crear<TfrxMasterData>();
  banda->RowCount = 1;
  banda->AllowSplit = true;
  banda->Stretched = true;
  TfrxMemoView* enorme = Texto(banda, "A", QRectF(0, 0, 900, 20));
  // At 900 points a single line is taller than the page, so the text has no line to split at.
  enorme->Font.setPointSize(900);
  enorme->StretchMode = smActualHeight;
  TfrxMemoView* caja = Texto(banda, {}, QRectF(900, 0, 50, 20));
  caja->Frame.Typ = ftAll;
  caja->StretchMode = smMaxHeight;

  informe.PrepareReport();

  ASSERT_EQ(informe.PreparedPages.Count(), 1);
  const TfrxPaginaPreparada& hoja = informe.PreparedPages.Paginas[0];
  EXPECT_GT(Objeto(hoja, "A").Rect.height(), (297 - 20) * kUnidadesPorMm);
  // The framed box, whose name is empty like its text, stretches to the same height.
  EXPECT_EQ(Objeto(hoja, {}).Rect.height(), Objeto(hoja, "A").Rect.height());
}

TEST(Motor, UnaBandaIndivisibleQueNoCabePasaEnteraALaHojaSiguiente) {
  TfrxReport informe;
  TfrxReportPage* pagina = informe.CrearPagina();
  auto* filas = pagina->Crear<TfrxMasterData>();
  // Forty-five rows leave too little room for the 300-tall block. The block does not allow a
  // split, so it moves whole.
  filas->RowCount = 45;
  Texto(filas, "fila");
  auto* bloque = pagina->Crear<TfrxMasterData>();
  bloque->RowCount = 1;
  Texto(bloque, "bloque", QRectF(0, 0, 200, 300));

  informe.PrepareReport();

  ASSERT_EQ(informe.PreparedPages.Count(), 2);
  EXPECT_EQ(informe.PreparedPages.Paginas[0].Textos().count("fila"), 45);
  EXPECT_EQ(informe.PreparedPages.Paginas[1].Textos(), QStringList{"bloque"});
  EXPECT_NEAR(Objeto(informe.PreparedPages.Paginas[1], "bloque").Rect.top(), kArriba, 0.01);
}

// 120 numbered rows of one plan.
struct Planes {
  // Declared before datos, which takes this table's data source; members initialise in declaration
  // order.
  TablaPrueba tabla{{"Plan", "Numero"}, Filas()};
  TfrxDBDataset datos{"ds", &tabla.Fuente};

  static std::vector<std::vector<QVariant>> Filas() {
    std::vector<std::vector<QVariant>> filas;
    for (int i = 1; i <= 120; ++i) filas.push_back({"Plan 2010", i});
    return filas;
  }
};

TEST(Motor, EncabezadosYPiesSeRepitenEnCadaHoja) {
  Planes planes;
  TfrxDBDataset& datos = planes.datos;
  // With ReprintOnNewPage the group header returns under the page header on every later page;
  // without it, the header appears only on the first page. The title prints once.
  for (bool repetir : {true, false}) {
    TfrxReport informe;
    TfrxReportPage* pagina = informe.CrearPagina();
    Texto(pagina->Crear<TfrxReportTitle>(), "Título");
    Texto(pagina->Crear<TfrxPageHeader>(), "Encabezado");
    auto* grupo = pagina->Crear<TfrxGroupHeader>();
    grupo->Condition = "Plan";
    grupo->ReprintOnNewPage = repetir;
    Campo(grupo, &datos, "Plan");
    Datos<TfrxMasterData>(pagina, &datos, "Numero");
    Texto(pagina->Crear<TfrxPageFooter>(), "Página [Page#]")->Variables = true;

    informe.PrepareReport();

    ASSERT_GE(informe.PreparedPages.Count(), 3);
    int numero = 0;
    for (const TfrxPaginaPreparada& hoja : informe.PreparedPages.Paginas) {
      ++numero;
      const QStringList textos = hoja.Textos();
      // On the first page the title comes before the page header.
      const int inicio = numero == 1 ? 1 : 0;
      EXPECT_EQ(textos.count("Título"), numero == 1 ? 1 : 0);
      EXPECT_EQ(textos[inicio], "Encabezado");
      EXPECT_EQ(textos[inicio + 1] == "Plan 2010", numero == 1 || repetir) << numero;
      EXPECT_EQ(textos.last(), QStringLiteral("Página %1").arg(numero));
    }
  }
}

// A header of each kind before a record that does not fit below it: the header moves on with the
// record, printed once; when the record may split and its first line fits, both stay.
TEST(Motor, UnEncabezadoNoTerminaLaHojaSePasaConSuPrimerRegistro) {
  // The first record has three lines, so a split can fall after its first line.
  TablaPrueba tabla({"Grupo", "Texto"}, {{"A", "uno\ndos\ntres"}, {"A", "cuatro"}});
  TfrxDBDataset datos("ds", &tabla.Fuente);
  enum Tipo { kGrupo, kDatos };
  struct Caso {
    Tipo tipo;
    bool repetir;
    bool divisible;
    QStringList primera, segunda;
  };
  // The header and both records, moved whole to the second page.
  const QStringList entera{"Cabecera", "uno\ndos\ntres", "cuatro"};
  // If the record cannot split, the header moves with it and prints once even when set to repeat.
  // If it can split, both stay, and a repeating header prints again above the rest.
  const Caso casos[] = {
      {kGrupo, false, false, {"bloque"}, entera},
      {kGrupo, true, false, {"bloque"}, entera},
      {kDatos, false, false, {"bloque"}, entera},
      {kDatos, true, false, {"bloque"}, entera},
      {kGrupo, false, true, {"bloque", "Cabecera", "uno"}, {"dos\ntres", "cuatro"}},
      {kGrupo, true, true, {"bloque", "Cabecera", "uno"}, {"Cabecera", "dos\ntres", "cuatro"}},
      {kDatos, false, true, {"bloque", "Cabecera", "uno"}, {"dos\ntres", "cuatro"}},
      {kDatos, true, true, {"bloque", "Cabecera", "uno"}, {"Cabecera", "dos\ntres", "cuatro"}},
  };
  for (const Caso& c : casos) {
    TfrxReport informe;
    TfrxReportPage* pagina = informe.CrearPagina();
    auto* bloque = pagina->Crear<TfrxMasterData>();
    bloque->RowCount = 1;
    // Leaves 45 units: enough for the header and one line, but not for the whole first record.
    Texto(bloque, "bloque", QRectF(0, 0, 100, (297 - 20) * kUnidadesPorMm - 45));
    if (c.tipo == kGrupo) {
      auto* grupo = pagina->Crear<TfrxGroupHeader>();
      grupo->Condition = "Grupo";
      grupo->ReprintOnNewPage = c.repetir;
      Texto(grupo, "Cabecera");
    } else {
      auto* cabecera = pagina->Crear<TfrxHeader>();
      cabecera->ReprintOnNewPage = c.repetir;
      Texto(cabecera, "Cabecera");
    }
    auto* registros = Datos<TfrxMasterData>(pagina, &datos, "Texto");
    registros->Stretched = true;
    registros->AllowSplit = c.divisible;
    // Objects[0] is the field memo that Datos created, which grows to fit its lines.
    static_cast<TfrxMemoView*>(registros->Objects[0].get())->StretchMode = smActualHeight;

    informe.PrepareReport();

    const std::string caso = (c.tipo == kGrupo ? "grupo" : "datos") +
                             std::string(c.repetir ? " repetido" : "") +
                             (c.divisible ? " divisible" : "");
    ASSERT_EQ(informe.PreparedPages.Count(), 2) << caso;
    EXPECT_EQ(informe.PreparedPages.Paginas[0].Textos(), c.primera) << caso;
    EXPECT_EQ(informe.PreparedPages.Paginas[1].Textos(), c.segunda) << caso;
  }
}

// A data band's header and its group's header, repeated or not on the pages its records continue
// on, outermost first; neither comes back once its records are done.
TEST(Motor, LosEncabezadosSeRepitenMientrasSiguenSusRegistros) {
  Planes planes;
  TfrxDBDataset& datos = planes.datos;
  // Covers all four combinations of repeating the column header and the group header.
  for (bool repetirCabecera : {true, false}) {
    for (bool repetirGrupo : {true, false}) {
      TfrxReport informe;
      TfrxReportPage* pagina = informe.CrearPagina();
      Texto(pagina->Crear<TfrxPageHeader>(), "Encabezado");
      auto* cabecera = pagina->Crear<TfrxHeader>();
      cabecera->ReprintOnNewPage = repetirCabecera;
      Texto(cabecera, "Columnas");
      auto* grupo = pagina->Crear<TfrxGroupHeader>();
      grupo->Condition = "Plan";
      grupo->ReprintOnNewPage = repetirGrupo;
      Campo(grupo, &datos, "Plan");
      Datos<TfrxMasterData>(pagina, &datos, "Numero");
      // Eighty rows on a following band check that the headers stop once their records end.
      auto* despues = pagina->Crear<TfrxMasterData>();
      despues->RowCount = 80;
      Texto(despues, "después");

      informe.PrepareReport();

      ASSERT_GE(informe.PreparedPages.Count(), 4);
      bool siguen = true;
      for (const TfrxPaginaPreparada& hoja : informe.PreparedPages.Paginas) {
        const QStringList textos = hoja.Textos();
        const bool primera = hoja.Numero == 1;
        QStringList esperados{"Encabezado"};
        if (siguen && (primera || repetirCabecera)) esperados << "Columnas";
        if (siguen && (primera || repetirGrupo)) esperados << "Plan 2010";
        // While records continue, any text may follow the headers. Once they are done, después
        // must follow the page header directly.
        esperados << (siguen ? textos.value(esperados.size()) : "después");
        EXPECT_EQ(textos.mid(0, esperados.size()), esperados)
            << hoja.Numero << (repetirCabecera ? " cabecera" : "")
            << (repetirGrupo ? " grupo" : "");
        // A page holding después ends the grouped records, so later pages expect no headers.
        siguen = !textos.contains("después");
      }
      EXPECT_FALSE(siguen);
    }
  }
}

TEST(Motor, TresNivelesDeGrupoAbrenYCierranEnOrden) {
  // N1, N2 and N3 change at different rows, so inner groups must close before outer ones.
  TablaPrueba tabla({"N1", "N2", "N3", "Fila"}, {{"a", "x", "p", "1"},
                                                 {"a", "x", "p", "2"},
                                                 {"a", "x", "q", "3"},
                                                 {"a", "y", "q", "4"},
                                                 {"b", "y", "q", "5"}});
  TfrxDBDataset datos("ds", &tabla.Fuente);
  TfrxReport informe;
  TfrxReportPage* pagina = informe.CrearPagina();
  for (const char* nivel : {"N1", "N2", "N3"}) {
    auto* grupo = pagina->Crear<TfrxGroupHeader>();
    grupo->Condition = nivel;
    Texto(grupo, QStringLiteral("H") + nivel[1]);
    Campo(grupo, &datos, nivel);
  }
  Datos<TfrxMasterData>(pagina, &datos, "Fila");
  for (const char* nivel : {"N3", "N2", "N1"}) {  // innermost first
    auto* pie = pagina->Crear<TfrxGroupFooter>();
    Texto(pie, QStringLiteral("F") + nivel[1]);
    Campo(pie, &datos, nivel);
  }

  informe.PrepareReport();

  // Each change closes footers from the innermost level up to the level that changed, then opens
  // headers from that level down.
  EXPECT_EQ(Textos(informe).join(' '),
            "H1 a H2 x H3 p 1 2 F3 p H3 q 3 F3 q F2 x H2 y H3 q 4 F3 q F2 y F1 a "
            "H1 b H2 y H3 q 5 F3 q F2 y F1 b");
}

// Three tables linked master-detail. The second centre has no services, and the third centre's
// only service has no activities.
struct Centros {
  TablaPrueba centros{{"idCentro", "Centro"},
                      {{1, "Centro Uno"}, {2, "Centro Dos"}, {3, "Centro Tres"}}};
  TablaPrueba servicios{{"idServicio", "idCentro", "Servicio"},
                        {{10, 1, "Guardia"}, {11, 1, "Consultorio"}, {12, 3, "Laboratorio"}}};
  TablaPrueba actividades{{"idServicio", "Actividad"},
                          {{10, "Anatomía"}, {10, "Fisiología"}, {11, "Clínica"}}};
  TfrxDBDataset dsCentros{"rdbCentros", &centros.Fuente};
  TfrxDBDataset dsServicios{"rdbServicios", &servicios.Fuente};
  TfrxDBDataset dsActividades{"rdbActividades", &actividades.Fuente};

  // SeguirA takes the master's data source, so the tables must already exist when the links are
  // made.
  Centros() {
    servicios.SeguirA(&centros, "idCentro", "idCentro");
    actividades.SeguirA(&servicios, "idServicio", "idServicio");
  }
};

TEST(Motor, MaestroDetalleYSubdetalleConDetallesVacios) {
  struct Caso {
    bool imprimirSiVacio;
    const char* esperado;
  };
  // When false, the centre without services and the service without activities are left out. The
  // third centre stays because it has a service record.
  const Caso casos[] = {
      {true,
       "Centro Uno Guardia Anatomía Fisiología Consultorio Clínica Centro Dos Centro Tres "
       "Laboratorio"},
      {false, "Centro Uno Guardia Anatomía Fisiología Consultorio Clínica Centro Tres"},
  };
  for (const Caso& c : casos) {
    Centros datos;
    // Moving the master off its first record checks that preparing restores it.
    datos.centros.IrA(1);
    TfrxReport informe;
    TfrxReportPage* pagina = informe.CrearPagina();
    Datos<TfrxMasterData>(pagina, &datos.dsCentros, "Centro")->PrintIfDetailEmpty =
        c.imprimirSiVacio;
    Datos<TfrxDetailData>(pagina, &datos.dsServicios, "Servicio")->PrintIfDetailEmpty =
        c.imprimirSiVacio;
    Datos<TfrxSubdetailData>(pagina, &datos.dsActividades, "Actividad");

    informe.PrepareReport();

    EXPECT_EQ(Textos(informe).join(' '), c.esperado);
    EXPECT_EQ(datos.centros.Posicion(), 1);
  }
}

// A data band without records prints no header.
TEST(Motor, UnaBandaSinRegistrosNoImprimeSuEncabezado) {
  Centros datos;
  TfrxReport informe;
  TfrxReportPage* pagina = informe.CrearPagina();
  // The header precedes each centre's services and is skipped for the centre that has none.
  Datos<TfrxMasterData>(pagina, &datos.dsCentros, "Centro")->PrintIfDetailEmpty = true;
  Texto(pagina->Crear<TfrxHeader>(), "Servicios:");
  Datos<TfrxDetailData>(pagina, &datos.dsServicios, "Servicio");
  informe.PrepareReport();
  EXPECT_EQ(Textos(informe).join(' '),
            "Centro Uno Servicios: Guardia Consultorio Centro Dos Centro Tres Servicios: "
            "Laboratorio");
}

// A header asked to print without records stands alone where its band has none, and also for a
// band without a data set.
TEST(Motor, UnEncabezadoSinRegistrosSeImprimeSoloCuandoSeLoPide) {
  Centros datos;
  TfrxReport informe;
  TfrxReportPage* pagina = informe.CrearPagina();
  Datos<TfrxMasterData>(pagina, &datos.dsCentros, "Centro")->PrintIfDetailEmpty = true;
  auto* cabecera = pagina->Crear<TfrxHeader>();
  // ImprimirSinRegistros prints the header alone where its band has no records. The second header
  // heads a detail band with no data set and prints once for each centre.
  cabecera->ImprimirSinRegistros = true;
  Texto(cabecera, "Servicios:");
  Datos<TfrxDetailData>(pagina, &datos.dsServicios, "Servicio");
  auto* sinDatos = pagina->Crear<TfrxHeader>();
  sinDatos->ImprimirSinRegistros = true;
  Texto(sinDatos, "Sin datos:");
  pagina->Crear<TfrxDetailData>();
  informe.PrepareReport();
  EXPECT_EQ(Textos(informe).join(' '),
            "Centro Uno Servicios: Guardia Consultorio Sin datos: Centro Dos Servicios: Sin "
            "datos: Centro Tres Servicios: Laboratorio Sin datos:");
}

TEST(Motor, ElReporteSeRepitePorCadaRegistroDeSuConjunto) {
  struct Caso {
    TfrxRangeBegin desde;
    TfrxRangeEnd hasta;
    QStringList titulos;
  };
  // rbFirst with reLast runs the whole set. rbCurrent starts at the current record, the second,
  // and reCurrent stops there.
  const Caso casos[] = {
      {rbFirst, reLast, {"Ficha 1", "Ficha 2", "Ficha 3"}},
      {rbCurrent, reCurrent, {"Ficha 2"}},
      {rbCurrent, reLast, {"Ficha 2", "Ficha 3"}},
  };
  for (const Caso& c : casos) {
    TablaPrueba fichas({"Nombre"}, {{"Ficha 1"}, {"Ficha 2"}, {"Ficha 3"}});
    // The second record is current, and it must be current again after preparing.
    fichas.IrA(1);
    TfrxDBDataset datos("rdbFichas", &fichas.Fuente);
    datos.RangeBegin = c.desde;
    datos.RangeEnd = c.hasta;
    TfrxReport informe;
    informe.DataSet = &datos;
    TfrxReportPage* pagina = informe.CrearPagina();
    Campo(pagina->Crear<TfrxReportTitle>(), &datos, "Nombre");
    auto* fila = pagina->Crear<TfrxMasterData>();
    fila->RowCount = 1;
    Texto(fila, "Apellido:");
    Texto(pagina->Crear<TfrxPageFooter>(), "Página [Page#]")->Variables = true;

    informe.PrepareReport();

    ASSERT_EQ(informe.PreparedPages.Count(), c.titulos.size());
    // Each record of the report's set yields its own page, and page numbers continue across the
    // repetitions.
    for (int i = 0; i < c.titulos.size(); ++i)
      EXPECT_EQ(informe.PreparedPages.Paginas[i].Textos(),
                QStringList({c.titulos[i], "Apellido:", QStringLiteral("Página %1").arg(i + 1)}));
    EXPECT_EQ(fichas.Posicion(), 1);
  }
}

TEST(Motor, UnaBandaDeRegistroActualImprimeSoloEseRegistro) {
  Centros datos;
  datos.centros.IrA(2);
  datos.dsCentros.RangeBegin = rbCurrent;
  datos.dsCentros.RangeEnd = reCurrent;
  TfrxReport informe;
  Datos<TfrxMasterData>(informe.CrearPagina(), &datos.dsCentros, "Centro");
  informe.PrepareReport();
  EXPECT_EQ(Textos(informe), QStringList{"Centro Tres"});
  EXPECT_EQ(datos.centros.Posicion(), 2);
}

TEST(Motor, ValoresMapeadosYCasillasLigadasAUnCampo) {
  TablaPrueba tabla({"Activo", "Nivel"}, {{true, 1}, {false, 2}, {QVariant(), 3}});
  TfrxDBDataset datos("ds", &tabla.Fuente);
  TfrxReport informe;
  auto* banda = Datos<TfrxMasterData>(informe.CrearPagina(), &datos, "Nivel");
  // Code 3 has neither an entry nor a default, so it shows itself. The Activo map matches the text
  // true and shows its default for false and null.
  static_cast<TfrxMemoView*>(banda->Objects[0].get())->Mapa = {{{"1", "Grado"}, {"2", "Posgrado"}}};
  Campo(banda, &datos, "Activo", QRectF(300, 0, 100, 20))->Mapa = {{{"true", "Sí"}}, "No"};
  auto* casilla = banda->Crear<TfrxCheckBoxView>();
  casilla->Name = "casilla";
  casilla->DataSet = &datos;
  casilla->DataField = "Activo";
  casilla->Left = 400;
  casilla->Width = casilla->Height = 20;

  informe.PrepareReport();

  const TfrxPaginaPreparada& hoja = informe.PreparedPages.Paginas[0];
  EXPECT_EQ(hoja.Textos(), QStringList({"Grado", "Sí", "Posgrado", "No", "3", "No"}));
  std::vector<bool> marcadas;
  for (const TfrxObjetoPreparado& o : hoja.Objetos)
    if (o.Nombre == "casilla") marcadas.push_back(o.Marcado);
  // The check box is marked only for true; false and null both leave it unmarked.
  EXPECT_EQ(marcadas, std::vector<bool>({true, false, false}));
}

// Errors leave the data sets on their records.
TEST(Motor, LosErroresDeDisenoYDatosSonEfrxError) {
  TablaPrueba tabla({"Nombre"}, {{"uno"}, {"dos"}});
  tabla.IrA(1);
  TfrxDBDataset datos("rdbPersonas", &tabla.Fuente);
  struct Caso {
    std::function<void(TfrxReportPage*)> disenar;
    const char* mensaje;
  };
  // Each mistake is detected when preparing. The cases are an unknown field, a detail band without
  // a master, a group footer without a header, a group header without data, a header followed by
  // another header, a trailing header and a group condition naming an unknown field.
  const Caso casos[] = {
      {[&](TfrxReportPage* p) { Datos<TfrxMasterData>(p, &datos, "Apellido"); },
       "El campo \"Apellido\" no existe en el conjunto de datos \"rdbPersonas\"."},
      {[&](TfrxReportPage* p) { Datos<TfrxDetailData>(p, &datos, "Nombre")->Name = "Detalle"; },
       "La banda \"Detalle\" no tiene una banda de datos superior."},
      {[&](TfrxReportPage* p) {
         Datos<TfrxMasterData>(p, &datos, "Nombre");
         p->Crear<TfrxGroupFooter>()->Name = "Pie";
       },
       "El pie de grupo \"Pie\" no tiene encabezado."},
      {[&](TfrxReportPage* p) { p->Crear<TfrxGroupHeader>()->Name = "Grupo"; },
       "El encabezado de grupo \"Grupo\" no tiene banda de datos."},
      {[&](TfrxReportPage* p) {
         p->Crear<TfrxHeader>()->Name = "Primero";
         p->Crear<TfrxHeader>()->Name = "Segundo";
         Datos<TfrxMasterData>(p, &datos, "Nombre");
       },
       "El encabezado \"Primero\" no tiene banda de datos."},
      {[&](TfrxReportPage* p) {
         Datos<TfrxMasterData>(p, &datos, "Nombre");
         p->Crear<TfrxHeader>()->Name = "Columnas";
       },
       "El encabezado \"Columnas\" no tiene banda de datos."},
      {[&](TfrxReportPage* p) {
         p->Crear<TfrxGroupHeader>()->Condition = "Plan";
         Datos<TfrxMasterData>(p, &datos, "Nombre");
       },
       "El campo \"Plan\" no existe en el conjunto de datos \"rdbPersonas\"."},
  };
  for (const Caso& c : casos) {
    TfrxReport informe;
    c.disenar(informe.CrearPagina());
    try {
      informe.PrepareReport();
      // Reached only if preparing did not throw.
      ADD_FAILURE() << c.mensaje;
    } catch (const EfrxError& e) {
      EXPECT_EQ(e.Mensaje(), QString::fromUtf8(c.mensaje));
    }
    // Even after an error, the table's current record is the one set before preparing.
    EXPECT_EQ(tabla.Posicion(), 1) << c.mensaje;
  }
}

}  // namespace
