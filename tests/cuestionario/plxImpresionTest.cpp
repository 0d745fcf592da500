// The questionnaire's sheets printed from the presentation window over the presentation filled by
// the fixture cuestionario/presentacion.sql, as "Generar" prints them: what the laid-out pages
// hold, read back from the preview.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/qvConfiguracion.h"
#include "datamodel/FdmConvocatoria.h"
#include "framework/plxBarraLateral.h"
#include "framework/plxClasses.h"
#include "framework/plxDBFunciones.h"
#include "framework/plxEdificador.h"
#include "framework/plxPresentador.h"
#include "framework/plxTexto.h"
#include "framework/plxVista.h"
#include "framework/plxVistaImpresion.h"
#include "platform/db/DBCtrls.h"
#include "platform/report/rpDialogos.h"
#include "platform/report/rpSalida.h"
#include "platform/report/rpVistaPrevia.h"
#include "shell/FfrmPresentacion.h"
#include "shell/FfrmPrincipal.h"
#include "shell/qvArranque.h"
#include "tests/cuestionario/plxHumo.h"
#include "tests/datamodel/PresentacionPrueba.h"
#include "tests/support/DiscoLleno.h"
#include "tests/support/ErroresRegistrados.h"
#include "tests/support/RevisionPdf.h"

namespace {

const QString kFixture = FORMALIA_FIXTURES "/cuestionario/presentacion.sql";
// The fixture's programme with a common cycle.
constexpr int kConCiclo = 901;
// The key of the fixture's first record in each sheet of many records.
constexpr int kPrimero = 901;
// The builder of the programme's Punto 4.
constexpr int kPunto4 = 4;

class Impresion : public prueba::Presentacion {
 protected:
  Impresion() : Presentacion("USR_32_IM") {}

  void SetUp() override {
    Presentacion::SetUp();
    qv::qvUsarConfiguracion(ajustes.filePath(QStringLiteral("config.ini")));
    qv::qvConfiguracion().Escribir(qv::ajustes::TipDelDia, false);
    ASSERT_TRUE(plx::plxInstalarHojas(FORMALIA_PLX));
    ASSERT_TRUE(plx::plxEjecutarArchivo(base(), kFixture));
    qvConectarVentanas();
    TfrmPrincipal::AsistenteInstitucional = {};
    errores.emplace();
    dialogos = rp::frxDialogos();
    rp::frxDialogos().MostrarVistaPrevia = [this](rp::TfrxPreviewForm& vista) {
      paginas = vista.Informe().PreparedPages;
    };
    principal = std::make_unique<TfrmPrincipal>();
    principal->show();
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
  }
  void TearDown() override {
    if (principal) principal->CerrarSinPreguntar();
    principal.reset();
    rp::frxDialogos() = dialogos;
    errores.reset();
    qv::qvUsarConfiguracion({});
    Presentacion::TearDown();
  }

  // The window on the programme (0: the academic unit), with the builder's sheet open.
  TfrmPresentacion& abrir(int carrera, int indice) {
    TfrmPresentacion* v = TfrmPresentacion::Abrir(alias, carrera, false);
    v->plxBarraLateral->Pulsar(indice);
    EXPECT_EQ(v->Administrador()->IndiceAbierto(), indice);
    return *v;
  }
  // Prints the open sheet with its data, in the print dialog's font and size.
  static void imprimirHoja(TfrmPresentacion& v) {
    const int indice = v.Administrador()->IndiceAbierto();
    v.Administrador()->Edificadores()[indice].Imprimir(true, QStringLiteral("Times New Roman"),
                                                       false, 12);
  }
  // The same, keeping the laid-out pages that the preview shows.
  void imprimir(TfrmPresentacion& v) {
    paginas = {};
    imprimirHoja(v);
    ASSERT_GT(paginas.Count(), 0);
  }

  QTemporaryDir ajustes;
  std::unique_ptr<TfrmPrincipal> principal;
  std::optional<prueba::ErroresRegistrados> errores;
  rp::TfrxDialogos dialogos;
  rp::TfrxPaginasPreparadas paginas;
};

// The text of a printed object or an expected one, without its blanks and line breaks.
QString Compacto(QString texto) {
  static const QRegularExpression kBlancos(QStringLiteral("\\s+"));
  return texto.remove(kBlancos);
}

// The items of a model of the kinds given, at any depth (not inside one found).
void ItemsDe(const plx::TItemPuntoComponente& item, std::initializer_list<int> tipos,
             std::vector<const plx::TItemPuntoComponente*>& items) {
  if (std::find(tipos.begin(), tipos.end(), item.Tipo()) != tipos.end()) {
    items.push_back(&item);
    return;
  }
  if (const auto* compuesto = dynamic_cast<const plx::TItemPuntoCompuesto*>(&item))
    for (const plx::TItem& hijo : compuesto->GetItems()) ItemsDe(*hijo, tipos, items);
}

// The record grids (plain and ABM) of a model, at any depth.
void Grillas(const plx::TItemPuntoComponente& item,
             std::vector<const plx::TItemPuntoComponente*>& grillas) {
  ItemsDe(item, {plx::tiGrilla, plx::tiGrillaABM}, grillas);
}

// Each margin of a printed page, in points.
const double kMargenPdf = rp::TfrxReportPage().LeftMargin * 72 / 25.4;
// Points in a report unit.
constexpr double kPuntosPorUnidad = 72.0 / 96;

// The words of laid-out pages as their PDF prints them.
std::vector<prueba::PalabraPdf> Impreso(const rp::TfrxPaginasPreparadas& paginas) {
  QTemporaryDir carpeta;
  const QString archivo = carpeta.filePath(QStringLiteral("hoja.pdf"));
  rp::frxExportarPdf(paginas, archivo);
  return prueba::PalabrasPdf(archivo);
}

// The words printed on a page whose centres lie in a box given in report units, line by line.
QString PalabrasEn(const std::vector<prueba::PalabraPdf>& palabras, int pagina,
                   const QRectF& caja) {
  const QRectF enPuntos(caja.topLeft() * kPuntosPorUnidad, caja.size() * kPuntosPorUnidad);
  std::vector<prueba::PalabraPdf> dentro;
  for (const prueba::PalabraPdf& p : palabras)
    if (p.pagina == pagina && enPuntos.contains(p.caja.center())) dentro.push_back(p);
  QStringList renglones;
  for (const prueba::RenglonPdf& r : prueba::RenglonesPdf(dentro)) renglones << r.texto;
  return renglones.join(QLatin1Char(' '));
}

// Whether the definition file holds a record grid (kind 5 or 10) in any point: a look at its item
// lines, as the tests are registered before the program's reader may run.
bool ConGrillas(const QString& ruta) {
  QFile archivo(ruta);
  if (!archivo.open(QIODevice::ReadOnly)) return false;
  static const QRegularExpression kGrilla(QStringLiteral("<Item [^>]*\\bTipo=\"(5|10)\""));
  return kGrilla.match(QString::fromLatin1(archivo.readAll())).hasMatch();
}

// A grid's heading rows in the pages (the first and those printed again on later pages): each run
// of texts that reads as its titles in order, with the texts printed after it (a record's cells
// come first).
struct FilaTitulos {
  int pagina;
  std::vector<const rp::TfrxObjetoPreparado*> titulos, siguientes;
};

std::vector<FilaTitulos> BuscarTitulos(const rp::TfrxPaginasPreparadas& paginas,
                                       const QStringList& titulos) {
  std::vector<FilaTitulos> filas;
  int numero = 0;
  for (const rp::TfrxPaginaPreparada& pagina : paginas.Paginas) {
    const int enPagina = numero++;
    std::vector<const rp::TfrxObjetoPreparado*> textos;
    for (const rp::TfrxObjetoPreparado& o : pagina.Objetos)
      if (o.Tipo == rp::TipoObjeto::Texto) textos.push_back(&o);
    for (size_t k = 0; k + size_t(titulos.size()) <= textos.size(); ++k) {
      bool coincide = true;
      for (qsizetype i = 0; coincide && i < titulos.size(); ++i)
        coincide = Compacto(textos[k + size_t(i)]->Texto()) == Compacto(titulos[i]);
      if (!coincide) continue;
      FilaTitulos& fila = filas.emplace_back();
      fila.pagina = enPagina;
      fila.titulos.assign(textos.begin() + qsizetype(k),
                          textos.begin() + qsizetype(k) + titulos.size());
      fila.siguientes.assign(textos.begin() + qsizetype(k) + titulos.size(), textos.end());
    }
  }
  return filas;
}

// Whether the texts after a heading row are a record's cells, each under its heading, each holding
// its field's text (fields of other types are not compared).
bool CeldasBajoSusTitulos(const FilaTitulos& fila, const TDataSet& datos,
                          const QStringList& campos) {
  if (fila.siguientes.size() < fila.titulos.size()) return false;
  for (size_t i = 0; i < fila.titulos.size(); ++i) {
    const QRectF& celda = fila.siguientes[i]->Rect;
    const QRectF& titulo = fila.titulos[i]->Rect;
    if (std::abs(celda.left() - titulo.left()) > 0.5 ||
        std::abs(celda.width() - titulo.width()) > 0.5 || celda.top() < titulo.bottom() - 0.5)
      return false;
    const TField* campo = datos.FindField(campos[qsizetype(i)]);
    if (campo && IsTextType(campo->DataType()) &&
        Compacto(fila.siguientes[i]->Texto()) != Compacto(campo->AsString()))
      return false;
  }
  return true;
}

// One sheet of the questionnaire printed with its data from its window.
class ImpresionDeHoja : public Impresion {
 public:
  explicit ImpresionDeHoja(int indice) : indice_(indice) {}

 protected:
  // Opens the sheet (a programme's on the programme with a common cycle), prints it and gives
  // its presenter, with the printed words in palabras.
  plx::TComponentePresentadorMVP* imprimirLaHoja() {
    const TdmEdificadorDef& def = qvConfiguracionConvocatoria().edificadores[size_t(indice_)];
    TfrmPresentacion& v = abrir(def.vista == 0 ? kConCiclo : 0, indice_);
    if (v.Administrador()->IndiceAbierto() != indice_) return nullptr;
    plx::TComponentePresentadorMVP& presentador =
        v.Administrador()->Edificadores()[indice_].GetPresentador();
    if (def.fuente) {
      // a sheet of many records prints the fixture's first record, from which its rows hang
      const QString fuente = QString::fromLatin1(def.fuente);
      TDataSource* registros = plx::plxBuscarEnLista(presentador.GetTablas(), fuente);
      if (!registros || !registros->DataSet()) return nullptr;
      EXPECT_TRUE(registros->DataSet()->Locate(QStringLiteral("id") + fuente.mid(3), kPrimero));
    }
    imprimir(v);
    palabras = Impreso(paginas);
    return &presentador;
  }

  std::vector<prueba::PalabraPdf> palabras;

 private:
  int indice_;
};

// Registers a test of the family for every sheet whose definition file passes the filter.
template <class Prueba>
bool RegistrarHojas(const char* familia, bool (*filtro)(const QString& ruta)) {
  const auto& edificadores = qvConfiguracionConvocatoria().edificadores;
  for (int i = 0; i < int(edificadores.size()); ++i) {
    const QString archivo = QString::fromLatin1(edificadores[size_t(i)].archivo).section('\\', -1);
    if (!filtro(QDir(FORMALIA_PLX).filePath(archivo))) continue;
    testing::RegisterTest(familia, archivo.section('.', 0, 0).toStdString().c_str(), nullptr,
                          nullptr, __FILE__, __LINE__,
                          [i]() -> Impresion* { return new Prueba(i); });
  }
  return true;
}

// One sheet with record grids, printed with its data: each grid's headings stand side by side in
// the order of its fields, each prints whole above the first row of cells, and each cell of the
// first record prints under its own heading with its field's value.
class ImpresionGrillas : public ImpresionDeHoja {
 public:
  using ImpresionDeHoja::ImpresionDeHoja;

  void TestBody() override {
    plx::TComponentePresentadorMVP* hoja = imprimirLaHoja();
    ASSERT_TRUE(hoja);
    plx::TComponentePresentadorMVP& presentador = *hoja;
    std::vector<const plx::TItemPuntoComponente*> grillas;
    Grillas(*presentador.GetModelo(), grillas);
    ASSERT_FALSE(grillas.empty());
    for (const plx::TItemPuntoComponente* grilla : grillas) {
      const QStringList campos = grilla->Lista(plx::Propiedad::Campos);
      QStringList titulos;
      for (qsizetype i = 0; i < campos.size(); ++i)
        titulos << plx::plxExpandirAnio(grilla->Lista(plx::Propiedad::Titulos).value(i));
      SCOPED_TRACE(titulos.join(QStringLiteral(" | ")).toStdString());
      const std::vector<FilaTitulos> filas = BuscarTitulos(paginas, titulos);
      ASSERT_FALSE(filas.empty()) << "the headings are not printed in the order of the fields";
      for (const FilaTitulos& fila : filas)
        for (size_t i = 1; i < fila.titulos.size(); ++i) {
          const QRectF& antes = fila.titulos[i - 1]->Rect;
          const QRectF& este = fila.titulos[i]->Rect;
          EXPECT_NEAR(este.top(), antes.top(), 0.5) << "heading " << i;
          EXPECT_GE(este.left(), antes.right() - 0.5) << "heading " << i << " overlaps the one before";
          EXPECT_GT(este.width(), 0) << "heading " << i;
        }
      TDataSource* fuente = plx::plxBuscarEnLista(presentador.GetTablas(),
                                                  grilla->Texto(plx::Propiedad::Tabla));
      TDataSet* datos = fuente ? fuente->DataSet() : nullptr;
      // the fixture gives every printed grid a record, so that its cells are checked
      if (!datos || !datos->Active() || datos->IsEmpty()) {
        ADD_FAILURE() << "the grid of " << grilla->Texto(plx::Propiedad::Tabla).toStdString()
                      << " prints no record";
        continue;
      }
      datos->First();
      const auto conPrimerRegistro = [&](const FilaTitulos& fila) {
        return CeldasBajoSusTitulos(fila, *datos, campos);
      };
      EXPECT_TRUE(std::any_of(filas.begin(), filas.end(), conPrimerRegistro))
          << "no heading row has the first record's cells under it";
      // each heading prints whole, broken only between its words, above the first record's cells
      for (const FilaTitulos& fila : filas) {
        if (!conPrimerRegistro(fila)) continue;
        double celdas = std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < fila.titulos.size(); ++i)
          celdas = std::min(celdas, fila.siguientes[i]->Rect.top());
        for (size_t i = 0; i < fila.titulos.size(); ++i) {
          const QRectF& titulo = fila.titulos[i]->Rect;
          const QRectF encima(titulo.left(), titulo.top(), titulo.width(), celdas - titulo.top());
          EXPECT_EQ(PalabrasEn(palabras, fila.pagina, encima), titulos[qsizetype(i)].simplified())
              << "page " << fila.pagina + 1;
        }
      }
    }
    EXPECT_EQ(errores->textos.join('\n'), QString());
  }
};

const bool kImpresionGrillas = RegistrarHojas<ImpresionGrillas>("ImpresionGrillas", ConGrillas);

// Whether a line of a page reads the phrase and, right of it on the same line, each word given.
bool EnUnRenglon(const std::vector<prueba::PalabraPdf>& palabras, const QString& frase,
                 const QStringList& sueltas) {
  const QStringList partes = frase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const auto siguiente = [&](const prueba::PalabraPdf& antes, const QString& texto) {
    return std::find_if(palabras.begin(), palabras.end(), [&](const prueba::PalabraPdf& p) {
      return p.pagina == antes.pagina && p.texto == texto &&
             std::abs(p.caja.top() - antes.caja.top()) <= 0.5 &&
             p.caja.left() >= antes.caja.right() - 0.5;
    });
  };
  for (const prueba::PalabraPdf& inicio : palabras) {
    if (partes.isEmpty() || inicio.texto != partes.front()) continue;
    const prueba::PalabraPdf* ultima = &inicio;
    for (qsizetype k = 1; ultima && k < partes.size(); ++k) {
      const auto p = siguiente(*ultima, partes[k]);
      ultima = p == palabras.end() ? nullptr : &*p;
    }
    if (ultima && std::all_of(sueltas.begin(), sueltas.end(), [&](const QString& texto) {
          return siguiente(*ultima, texto) != palabras.end();
        }))
      return true;
  }
  return false;
}

// The texts of a grid of components' row as its cells print them, each a word on one line: the
// titles of a heading row (a longer title may wrap), or the values of a data row's cells that
// print as they are stored (whole numbers and texts) and are not empty.
QStringList TextosDeFila(const plx::TItemPuntoComponente& grilla, int fila,
                         const QList<TDataSource*>& tablas) {
  const auto* compuesto = dynamic_cast<const plx::TItemPuntoCompuesto*>(&grilla);
  const int columnas = int(grilla.Lista(plx::Propiedad::ColumnasLista).size()) + 1;
  const bool titulos = fila < grilla.Entero(plx::Propiedad::TituloFilas);
  QStringList textos;
  for (int c = 1; c < columnas; ++c) {
    const plx::TItemPuntoComponente& celda = *compuesto->GetItem(fila * columnas + c);
    if (celda.Tipo() == plx::tiTitulo && titulos) textos << plx::plxTextoTitulo(celda).simplified();
    if (celda.Tipo() != plx::tiCuadro) continue;
    TDataSource* fuente = plx::plxBuscarEnLista(tablas, celda.Texto(plx::Propiedad::Tabla));
    const TField* campo =
        fuente && fuente->DataSet()
            ? fuente->DataSet()->FindField(celda.Texto(plx::Propiedad::Campo).section('$', -1))
            : nullptr;
    if (campo && !campo->IsNull() &&
        (IsTextType(campo->DataType()) || campo->DataType() == ftSmallint ||
         campo->DataType() == ftInteger || campo->DataType() == ftLargeint))
      textos << campo->AsString().simplified();
  }
  textos.removeIf([](const QString& t) { return t.isEmpty() || t.contains(QLatin1Char(' ')); });
  return textos;
}

// One sheet printed with its data, read back from its PDF: no word prints over another or past
// a margin, no line at a page's foot prints again on the next page, and each row of a grid of
// components prints on one line.
class ImpresionHojas : public ImpresionDeHoja {
 public:
  using ImpresionDeHoja::ImpresionDeHoja;

  void TestBody() override {
    plx::TComponentePresentadorMVP* presentador = imprimirLaHoja();
    ASSERT_TRUE(presentador);
    ASSERT_FALSE(palabras.empty());
    EXPECT_EQ(prueba::FaltasImpresas(palabras, kMargenPdf).join('\n'), QString());
    std::vector<const plx::TItemPuntoComponente*> grillas;
    ItemsDe(*presentador->GetModelo(), {plx::tiGrillaComp}, grillas);
    for (const plx::TItemPuntoComponente* grilla : grillas) {
      const int filas = int(grilla->Lista(plx::Propiedad::Filas).size());
      for (int fila = 0; fila < filas; ++fila) {
        QStringList textos = TextosDeFila(*grilla, fila, presentador->GetTablas());
        if (textos.size() < 2) continue;
        const QString primero = textos.takeFirst();
        EXPECT_TRUE(EnUnRenglon(palabras, primero, textos))
            << "row " << fila << ": " << primero.toStdString() << " | "
            << textos.join(QStringLiteral(" | ")).toStdString();
      }
    }
    EXPECT_EQ(errores->textos.join('\n'), QString());
  }
};

const bool kImpresionHojas =
    RegistrarHojas<ImpresionHojas>("ImpresionHojas", [](const QString&) { return true; });

// A sheet's PDF and an indicator report's, exported from the preview onto a full disk: the
// program's file error shows and no file is left behind, whole or in part.
TEST_F(Impresion, UnPdfQueNoCabeEnElDiscoDaElErrorDeArchivoSinDejarArchivo) {
  prueba::DiscoLleno disco;
  DISCO_LLENO_O_SALTAR(disco);
  const QString errorArchivo = QStringLiteral(
      "Error: No se pudo leer o escribir en el archivo. Verifique que el disco sea válido y "
      "vuelva a intentar la operación. (21)");
  errores.reset();  // the program's own handler words the error
  rp::frxDialogos().ElegirArchivoPdf = [&](QWidget*, const QString&) {
    return disco.Ruta(QStringLiteral("impreso.pdf"));
  };
  rp::frxDialogos().MostrarVistaPrevia = [](rp::TfrxPreviewForm& vista) { vista.ExportarPdf(); };
  TfrmPresentacion& v = abrir(kConCiclo, kPunto4);
  const std::pair<const char*, std::function<void()>> casos[] = {
      {"hoja", [&] { imprimirHoja(v); }},
      {"reporte de indicadores",
       [&] {
         principal->mdiArea->setActiveSubWindow(&v);
         principal->Accion(QStringLiteral("mnuReporteIndicadores1"))->trigger();
       }}};
  for (const auto& [que, imprimirlo] : casos) {
    mensajes.clear();
    imprimirlo();
    EXPECT_EQ(mensajes, QStringList{errorArchivo}) << que;
    EXPECT_EQ(disco.Contenido(), QStringList()) << que;
  }
}

// Where an edit draws its text, in the coordinates of the widget given.
QRect ZonaDelTexto(const QLineEdit& edit, const QWidget& en) {
  QStyleOptionFrame opcion;
  opcion.initFrom(&edit);
  opcion.lineWidth = edit.hasFrame() ? 1 : 0;
  const QRect contenido = edit.style()
                              ->subElementRect(QStyle::SE_LineEditContents, &opcion, &edit)
                              .marginsRemoved(edit.textMargins());
  const int ancho = edit.fontMetrics().horizontalAdvance(edit.text());
  const bool derecha = QStyle::visualAlignment(edit.layoutDirection(), edit.alignment()) &
                       Qt::AlignRight;
  const QRect texto(derecha ? contenido.right() + 1 - ancho : contenido.left(), contenido.top(),
                    ancho, contenido.height());
  return QRect(edit.mapTo(&en, texto.topLeft()), texto.size());
}

// The text printed on the row of the label, right of it; empty when nothing is.
QString ImpresoJunto(const rp::TfrxPaginasPreparadas& paginas, const QString& etiqueta) {
  for (const rp::TfrxPaginaPreparada& pagina : paginas.Paginas)
    for (const rp::TfrxObjetoPreparado& titulo : pagina.Objetos) {
      if (titulo.Tipo != rp::TipoObjeto::Texto || Compacto(titulo.Texto()) != Compacto(etiqueta))
        continue;
      for (const rp::TfrxObjetoPreparado& o : pagina.Objetos)
        if (o.Tipo == rp::TipoObjeto::Texto && std::abs(o.Rect.top() - titulo.Rect.top()) < 0.5 &&
            o.Rect.left() >= titulo.Rect.right() - 0.5)
          return o.Texto().trimmed();
    }
  return {};
}

// The common cycle's duration of a programme, as a user who goes to its point in Punto 4 finds
// it: the edit shows the stored years where the sheet shows it, and the print shows the same.
TEST_F(Impresion, LaDuracionDelCicloComunSeVeYSeImprimeComoSeGuardo) {
  base().Ejecutar(QStringLiteral("UPDATE Carreras SET DuracionCIC = 1 WHERE idCarreras = %1")
                      .arg(kConCiclo));
  principal->resize(1024, 768);
  TfrmPresentacion& v = abrir(kConCiclo, kPunto4);
  plx::TplxEdificador& edificador = v.Administrador()->Edificadores()[kPunto4];
  edificador.GetPresentador().IrAPunto(2, -1);
  QCoreApplication::processEvents();
  TDBEdit* duracion = nullptr;
  for (TDBEdit* e : v.pnlVista->findChildren<TDBEdit*>())
    if (e->isVisible() && e->DataField() == QLatin1String("DuracionCICPortada")) duracion = e;
  ASSERT_NE(duracion, nullptr);
  EXPECT_EQ(duracion->text(), QStringLiteral("1"));
  auto* hoja = qobject_cast<QScrollArea*>(edificador.GetVistaFormulario().GetPanelCompuesto());
  ASSERT_NE(hoja, nullptr);
  const QRect texto = ZonaDelTexto(*duracion, *hoja->viewport());
  EXPECT_TRUE(hoja->viewport()->rect().contains(texto))
      << "the years are drawn at " << texto.x() << "," << texto.y() << " and the sheet shows "
      << hoja->viewport()->width() << "×" << hoja->viewport()->height();
  imprimir(v);
  EXPECT_EQ(ImpresoJunto(paginas, QStringLiteral("Duración del ciclo inicial común (años)")),
            duracion->text());
  EXPECT_EQ(errores->textos.join('\n'), QString());
}

}  // namespace
