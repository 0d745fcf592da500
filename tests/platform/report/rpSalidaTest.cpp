/*
 * Tests the report output path. Prepared pages of a listing are exported to PDF and read back with
 * the pdftotext and pdfinfo command-line tools, and the preview form's search, navigation, zoom,
 * thumbnails, export, printing and page setup are exercised. The Convenios fixture builds a table,
 * designs a listing over it and prepares the pages once in its constructor. The VistaPrevia
 * fixture swaps the global hooks returned by frxDialogos for one test and collects warnings in
 * avisos. Each test can then replace a single hook such as ElegirArchivoPdf without affecting
 * other tests.
 */
#include "platform/report/rpListado.h"
#include "platform/report/rpSalida.h"
#include "platform/report/rpVistaPrevia.h"
#include "platform/report/rpDialogos.h"
#include "TablaPrueba.h"
#include "tests/support/DiscoLleno.h"
#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QScrollBar>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace rp;

namespace {

// The text of a PDF file as pdftotext reads it, row by row as laid out.
QString TextoPdf(const QString& archivo) {
  QProcess proceso;
  // The "-" argument sends the text to standard output. If the tool cannot run, the output is
  // empty and EnOrden fails while printing that empty text.
  proceso.start("pdftotext", {"-layout", "-enc", "UTF-8", archivo, "-"});
  proceso.waitForFinished();
  return QString::fromUtf8(proceso.readAllStandardOutput());
}

// Whether every text appears after the one before it.
::testing::AssertionResult EnOrden(const QString& texto, const QStringList& esperados) {
  qsizetype desde = 0;
  for (const QString& e : esperados) {
    const qsizetype donde = texto.indexOf(e, desde);
    if (donde < 0)
      return ::testing::AssertionFailure() << "falta \"" << e.toStdString() << "\" en:\n"
                                           << texto.toStdString();
    // The search resumes after the end of the last match, so a repeated text must really occur
    // again. In the 80-row test, the second "Convenio" and "Inicio" can only match the header
    // repeated on page 2, after "Página 1".
    desde = donde + e.size();
  }
  return ::testing::AssertionSuccess();
}

// A listing of convenios over as many rows as asked, with a needle on the rows asked.
struct Convenios {
  TablaPrueba tabla;
  // The dataset name must match the Maestro.Datos of the design below, or the master band has no
  // rows.
  TfrxDBDataset datos{"rdbReporte5", &tabla.Fuente};
  TfrxReport informe;

  // The needles are 1-based row numbers, the same numbers that appear in the row texts.
  explicit Convenios(int filas, std::vector<int> agujas = {})
      : tabla({"Convenio", "FechaInicio"}, Filas(filas, agujas)) {
    informe.Titulo = "Reporte 5: Convenios";
    informe.DataSets = {&datos};
    frxDisenarListado(
        informe,
        {.Titulo = "Reporte 5: Convenios",
         .Encabezados = {{{.Texto = "Convenio", .Peso = 3}, {.Texto = "Inicio"}}},
         .Maestro = {
             .Datos = "rdbReporte5",
             .Filas = {{{.Campo = "Convenio", .Peso = 3},
                        {.Campo = "FechaInicio", .Formato = {fkDateTime, "dd/mm/yyyy"}}}}}});
    // Tests that change page settings later must call this again, because the pages are built only
    // here.
    informe.PrepareReport();
  }

  static std::vector<std::vector<QVariant>> Filas(int n, const std::vector<int>& agujas) {
    std::vector<std::vector<QVariant>> filas;
    for (int i = 1; i <= n; ++i) {
      const bool aguja = std::find(agujas.begin(), agujas.end(), i) != agujas.end();
      // Row i is dated 2020-01-01 plus i days, so row 1 prints as 02/01/2020 in the dd/mm/yyyy
      // format.
      filas.push_back({aguja ? QStringLiteral("Convenio Aguja %1").arg(i)
                             : QStringLiteral("Convenio número %1").arg(i),
                       QDate(2020, 1, 1).addDays(i)});
    }
    return filas;
  }
};

TEST(Salida, ElPdfExportadoSeLeeConSusTextosEnOrden) {
  Convenios convenios(80);
  // Eighty rows must spill onto a second page so that the repeated header and the "Página 1"
  // footer can be checked.
  ASSERT_GE(convenios.informe.PreparedPages.Count(), 2);
  QTemporaryDir carpeta;
  const QString archivo = carpeta.filePath("convenios.pdf");

  frxExportarPdf(convenios.informe.PreparedPages, archivo, "Reporte 5");

  const QString texto = TextoPdf(archivo);
  EXPECT_TRUE(EnOrden(
      texto, {"Reporte 5: Convenios", "Convenio", "Inicio", "Convenio número 1", "02/01/2020",
              "Convenio número 2", "Página 1", "Convenio", "Inicio", "Convenio número 80",
              QStringLiteral("Página %1").arg(convenios.informe.PreparedPages.Count())}));
}

TEST(Salida, CadaHojaDelPdfTieneElPapelYLaOrientacionDeSuPagina) {
  for (auto [apaisada, papel] :
       {std::pair{false, "595 x 842 pts (A4)"}, std::pair{true, "842 x 595 pts (A4)"}}) {
    Convenios convenios(1);
    convenios.informe.Pages.front()->Orientation = apaisada ? poLandscape : poPortrait;
    // The constructor already prepared the report upright, so the new orientation only takes
    // effect after preparing again.
    convenios.informe.PrepareReport();
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath("hoja.pdf");
    frxExportarPdf(convenios.informe.PreparedPages, archivo);
    QProcess info;
    info.start("pdfinfo", {archivo});
    info.waitForFinished();
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(papel)) << papel;
  }
}

// A PDF that cannot be written, or not whole (a full disk), is an error and leaves no file.
TEST(Salida, UnPdfQueNoPuedeEscribirseEsUnErrorYNoDejaArchivo) {
  Convenios convenios(80);
  prueba::DiscoLleno disco;
  QStringList destinos{"/sin/carpeta/reporte.pdf"};
  // A path under a missing folder fails when the file is opened. The full-disk destination, tested
  // only when the helper could mount it, fails partway through writing.
  if (disco.Montado()) destinos << disco.Ruta("reporte.pdf");
  for (const QString& destino : destinos) {
    EXPECT_THROW(frxExportarPdf(convenios.informe.PreparedPages, destino), EfrxError)
        << destino.toStdString();
    EXPECT_FALSE(QFileInfo::exists(destino)) << destino.toStdString();
  }
  // The full disk must be empty afterwards, so a half-written file must not remain.
  EXPECT_EQ(disco.Contenido(), QStringList());
}

// Replaces the dialogs for one test and puts the real ones back afterwards.
class VistaPrevia : public ::testing::Test {
 protected:
  void SetUp() override {
    // A copy of the hooks is kept before Avisar is replaced, so TearDown can assign the real hooks
    // back.
    guardados_ = frxDialogos();
    frxDialogos().Avisar = [this](QWidget*, const QString& texto) { avisos << texto; };
  }
  void TearDown() override { frxDialogos() = guardados_; }

  QStringList avisos;
  QTemporaryDir carpeta;

 private:
  TfrxDialogos guardados_;
};

TEST_F(VistaPrevia, BuscarLlevaALaHojaDeCadaHallazgoYVuelveAlPrincipio) {
  Convenios convenios(120, {3, 120});
  TfrxPreviewForm vista(convenios.informe);
  // The second needle is on row 120, the last row, so its hit is on the last page.
  const int hojaDeLaSegunda = convenios.informe.PreparedPages.Count() - 1;
  ASSERT_GT(hojaDeLaSegunda, 0);

  struct Paso {
    int hojaMostrada;  // -1: the one the last search left
    const char* buscado;
    bool hallado;
    int hoja;
    const char* texto;
  };
  // The steps cover four cases. The first search finds row 3. The next moves forward to row 120.
  // After the last hit the search wraps to the first. Starting from page 1, which lies between the
  // hits, it goes forward. A miss leaves the page where it was.
  const Paso pasos[] = {
      {-1, "aguja", true, 0, "Convenio Aguja 3"},
      {-1, "aguja", true, hojaDeLaSegunda, "Convenio Aguja 120"},
      {-1, "aguja", true, 0, "Convenio Aguja 3"},
      {1, "aguja", true, hojaDeLaSegunda, "Convenio Aguja 120"},
      {-1, "ausente", false, hojaDeLaSegunda, nullptr},
  };
  for (const Paso& p : pasos) {
    if (p.hojaMostrada >= 0) vista.IrAPagina(p.hojaMostrada);
    EXPECT_EQ(vista.Buscar(p.buscado), p.hallado) << p.buscado;
    EXPECT_EQ(vista.PaginaActual(), p.hoja) << p.buscado;
    if (!p.texto) continue;
    // The hit holds page and object indices into PreparedPages, which are used to read back the
    // object's text.
    const TfrxHallazgo h = *vista.Hallazgo();
    EXPECT_EQ(convenios.informe.PreparedPages.Paginas[h.Pagina].Objetos[h.Objeto].Texto(), p.texto);
  }
  // Only the failed search produces a warning, and only once.
  EXPECT_EQ(avisos, QStringList{"No se encontró el texto \"ausente\"."});
}

TEST_F(VistaPrevia, NavegacionYZoom) {
  Convenios convenios(120);
  TfrxPreviewForm vista(convenios.informe);
  const int ultima = vista.Paginas() - 1;
  for (const auto& [pedida, esperada] :
       std::vector<std::pair<int, int>>{{1, 1}, {ultima + 5, ultima}, {-3, 0}}) {
    vista.IrAPagina(pedida);
    EXPECT_EQ(vista.PaginaActual(), esperada) << pedida;
  }
  ASSERT_EQ(vista.Miniaturas()->count(), vista.Paginas());
  EXPECT_EQ(vista.Miniaturas()->currentRow(), 0);
  // Selecting a thumbnail moves the preview, and IrAPagina moves the selection back, so the two
  // stay in sync both ways.
  vista.Miniaturas()->setCurrentRow(ultima);
  EXPECT_EQ(vista.PaginaActual(), ultima);
  vista.IrAPagina(0);
  EXPECT_EQ(vista.Miniaturas()->currentRow(), 0);
  for (double zoom : {0.5, 1.5}) {
    vista.SetZoom(zoom);
    EXPECT_DOUBLE_EQ(vista.Zoom(), zoom);
    EXPECT_FALSE(vista.grab().isNull());  // the page is drawn at that zoom
  }
  // Fit-to-width depends on the window size, so only a lower bound is checked.
  vista.AjustarAlAncho();
  EXPECT_GT(vista.Zoom(), 0.1);
}

TEST_F(VistaPrevia, LasMiniaturasVanEnUnaColumnaQueSeDesplazaHaciaAbajo) {
  Convenios convenios(400);
  TfrxPreviewForm vista(convenios.informe);
  vista.show();
  // The list must be shown and laid out before its item rectangles and scroll ranges mean
  // anything.
  QApplication::processEvents();
  QListWidget* miniaturas = vista.Miniaturas();
  ASSERT_GT(miniaturas->count(), 5);
  const QRect primera = miniaturas->visualItemRect(miniaturas->item(0));
  for (int i = 1; i < miniaturas->count(); ++i) {
    const QRect r = miniaturas->visualItemRect(miniaturas->item(i));
    EXPECT_EQ(r.left(), primera.left()) << i;
    // Every thumbnail shares the first one's left edge and sits below its predecessor, which makes
    // one vertical column.
    EXPECT_GT(r.top(), miniaturas->visualItemRect(miniaturas->item(i - 1)).top()) << i;
  }
  EXPECT_GT(miniaturas->verticalScrollBar()->maximum(), 0);
  // A single column never needs horizontal scrolling.
  EXPECT_EQ(miniaturas->horizontalScrollBar()->maximum(), 0);
  miniaturas->scrollToItem(miniaturas->item(miniaturas->count() - 1));
  EXPECT_EQ(miniaturas->verticalScrollBar()->value(), miniaturas->verticalScrollBar()->maximum());
}

TEST_F(VistaPrevia, ExportaAlArchivoElegidoYNadaAlCancelar) {
  Convenios convenios(3);
  TfrxPreviewForm vista(convenios.informe);
  QString sugerido;
  // The answer has no extension, and the export is expected to add ".pdf".
  QString respuesta = carpeta.filePath("exportado");
  frxDialogos().ElegirArchivoPdf = [&](QWidget*, const QString& s) {
    sugerido = s;
    return respuesta;
  };

  vista.ExportarPdf();
  // The suggested name is the report title plus ".pdf".
  EXPECT_EQ(sugerido, "Reporte 5: Convenios.pdf");
  EXPECT_TRUE(EnOrden(TextoPdf(carpeta.filePath("exportado.pdf")), {"Convenio número 3"}));

  // An empty answer stands for a cancelled dialog, so no second file may appear.
  respuesta.clear();
  vista.ExportarPdf();
  EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files), QStringList{"exportado.pdf"});

  // A path that cannot be written is reported through Avisar instead of escaping as an exception.
  respuesta = "/sin/carpeta/x.pdf";
  vista.ExportarPdf();
  EXPECT_EQ(avisos, QStringList{"No se pudo escribir el archivo \"/sin/carpeta/x.pdf\"."});
}

// Without a mouse: Tab goes through the tool bar's buttons too, and Space on "Exportar a PDF"
// exports.
TEST_F(VistaPrevia, ExportarAPdfSeAlcanzaConElTeclado) {
  Convenios convenios(3);
  TfrxPreviewForm vista(convenios.informe);
  bool elegido = false;
  frxDialogos().ElegirArchivoPdf = [&](QWidget*, const QString&) {
    elegido = true;
    return carpeta.filePath("teclado.pdf");
  };
  vista.show();
  vista.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&vista));
  // This checks that focus is on a tool button whose action is the PDF export.
  const auto enExportar = [] {
    const auto* boton = qobject_cast<QToolButton*>(QApplication::focusWidget());
    return boton && boton->defaultAction() &&
           boton->defaultAction()->text() == QLatin1String("Exportar a PDF");
  };
  // Up to 40 Tab presses are made, which is enough to cycle through the form's focusable widgets
  // without looping forever.
  for (int i = 0; i < 40 && !enExportar(); ++i)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_TRUE(enExportar());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_TRUE(elegido);
  EXPECT_TRUE(EnOrden(TextoPdf(carpeta.filePath("teclado.pdf")), {"Convenio número 3"}));
}

// The program's own file writer raises its own errors: the preview hands them on, whole.
TEST_F(VistaPrevia, ElErrorDelEscritorDelProgramaPasaASuManejador) {
  Convenios convenios(1);
  TfrxPreviewForm vista(convenios.informe);
  frxDialogos().ElegirArchivoPdf = [&](QWidget*, const QString&) {
    return carpeta.filePath("x.pdf");
  };
  QStringList fallos;
  // Fallo receives the error as an exception_ptr, so it is rethrown to read the writer's own
  // message.
  frxDialogos().Fallo = [&](QWidget* padre, std::exception_ptr error) {
    EXPECT_EQ(padre, &vista);
    try {
      std::rethrow_exception(error);
    } catch (const std::runtime_error& e) {
      fallos << e.what();
    }
  };
  // The program's writer is saved and restored after the export, so later tests write real files.
  const TfrxEscritorArchivo propio = frxEscritorArchivo();
  frxEscritorArchivo() = [](const QString&, const QByteArray&) {
    throw std::runtime_error("disco lleno");
  };
  vista.ExportarPdf();
  frxEscritorArchivo() = propio;
  EXPECT_EQ(fallos, QStringList{"disco lleno"});
  // The writer's error goes to Fallo alone, with no generic warning.
  EXPECT_EQ(avisos, QStringList());
}

TEST_F(VistaPrevia, ImprimeLoElegidoEnElDialogoDeImpresion) {
  Convenios convenios(3);
  TfrxPreviewForm vista(convenios.informe);
  const QString salida = carpeta.filePath("impreso.pdf");
  // The cancelled pass must run first. Otherwise the file from the accepted pass would already
  // exist and hide a print that ignored cancellation.
  for (bool aceptar : {false, true}) {
    frxDialogos().ElegirImpresora = [&](QPrinter& impresora, QWidget*) {
      // Pointing the printer at a PDF file lets the test read back what was printed.
      impresora.setOutputFormat(QPrinter::PdfFormat);
      impresora.setOutputFileName(salida);
      return aceptar;
    };
    vista.Imprimir();
    EXPECT_EQ(QFile::exists(salida), aceptar);
  }
  EXPECT_TRUE(EnOrden(TextoPdf(salida), {"Reporte 5: Convenios", "Convenio número 3"}));
}

TEST_F(VistaPrevia, ConfigurarLaPaginaVuelveAArmarElReporte) {
  Convenios convenios(120);
  TfrxPreviewForm vista(convenios.informe);
  const int vertical = vista.Paginas();
  vista.IrAPagina(vertical - 1);
  frxDialogos().ConfigurarPagina = [](TfrxAjustePagina& ajuste, QWidget*) {
    // The hook receives the current settings, which start upright, and changes them in place.
    EXPECT_FALSE(ajuste.Apaisada);
    ajuste.Apaisada = true;
    ajuste.TopMargin = ajuste.BottomMargin = 20;
    return true;
  };

  vista.ConfigurarPagina();

  // Landscape A4 with these margins holds fewer rows per page, so the rebuilt report has more
  // pages and the thumbnails are rebuilt to match.
  EXPECT_GT(vista.Paginas(), vertical);
  EXPECT_EQ(vista.Miniaturas()->count(), vista.Paginas());
  // The page being viewed is kept across the rebuild.
  EXPECT_EQ(vista.PaginaActual(), vertical - 1);
  const TfrxPaginaPreparada& hoja = convenios.informe.PreparedPages.Paginas[0];
  // The first page is now 297 mm wide, the long side of A4.
  EXPECT_NEAR(hoja.Tamano.width(), 297 * kUnidadesPorMm, 0.01);
  // The footer is the last text on the page.
  EXPECT_EQ(hoja.Textos().last(), "Página 1");
}

TEST_F(VistaPrevia, MostrarElReporteLoPreparaYAbreLaVista) {
  Convenios convenios(2);
  // The pages are cleared so ShowReport has to prepare the report before the preview opens.
  convenios.informe.PreparedPages.Paginas.clear();
  int paginas = -1;
  frxDialogos().MostrarVistaPrevia = [&](TfrxPreviewForm& vista) {
    paginas = vista.Paginas();
    EXPECT_EQ(vista.windowTitle(), "Reporte 5: Convenios");
  };
  convenios.informe.ShowReport();
  // Two rows fit on a single page.
  EXPECT_EQ(paginas, 1);
}

}  // namespace
