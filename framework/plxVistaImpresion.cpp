/*
 * Builds a printed report from a point's item model. The print view walks the composite tree and
 * turns each item into report objects (memos, check boxes, grid heading and detail bands) on the
 * bands of one page, placing each object from a cursor that holds the last object's edges. It then
 * stacks the bands and shows the report. The font family and size set on a view are also copied
 * into file-level values that the free fill functions read, so they must be set before Mostrar.
 * CrearDatos wraps the presenter's data sources as report data sets before the walk, and any
 * failure while building or showing is rethrown with a support message.
 */
#include "framework/plxVistaImpresion.h"

#include "core/qvAplicacion.h"
#include "framework/plxClasses.h"
#include "framework/plxDBFunciones.h"
#include "framework/plxEdificadorInterfaces.h"
#include "framework/plxFunciones.h"
#include "framework/plxPresentador.h"
#include "framework/plxTexto.h"
#include "platform/db/DB.h"
#include "platform/report/rpMotor.h"
#include "platform/report/rpTexto.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPalette>
#include <QRegularExpression>
#include <algorithm>

namespace plx {

namespace {

using namespace rp;

// Prefix of the error Mostrar raises; the caught exception's own message is appended after it.
const QString kErrorReporte = QStringLiteral(
    "El reporte dinámico no ha completado satisfactoriamente la operación de generación. Por "
    "favor contáctese con el Soporte Técnico para recibir asistencia. Error ocurrido: ");
// A data source that never becomes a report data set (compared case-sensitively).
const QString kFuenteExcluida = QStringLiteral("ndsCarrerasInstituciones");
// An Alineacion of 1 puts an object under what came before; any other value puts it beside the
// previous object.
constexpr int kAlAbajo = 1;
// Only buttons whose BotonTipo has this value get a memo on paper; every other button produces
// nothing.
constexpr int kBotonAyuda = 4;
constexpr int kTamanioSinFuente = 8;  // the size that a FuenteSize of 0 stands for
constexpr double kTamanioMinimoTitulo = 6;  // a grid heading is set no smaller to fit a word

// Written by SetFuente and SetTamanio and read by plxAplicarFuente, so they keep the last view's
// values after it is gone. A size left at 0 prints at 1 point through the std::max.
QString fuenteImpresion;
int tamanioImpresion = 0;

// Sets a flag while it lives and clears it on every way out.
class TBandera {
 public:
  // Mostrar uses this for plxImprimiendo, so the flag is cleared again even when building the
  // report throws.
  explicit TBandera(bool& bandera) : bandera_(bandera) { bandera_ = true; }
  ~TBandera() { bandera_ = false; }
  TBandera(const TBandera&) = delete;
  TBandera& operator=(const TBandera&) = delete;

 private:
  bool& bandera_;
};

// The item's parent when it is a component composite.
const TComponenteCompuesto* Compuesto(const TItemPuntoComponente& item) {
  // Null when the item has no parent or its parent is another kind of composite.
  return dynamic_cast<const TComponenteCompuesto*>(item.GetPadre());
}

bool EsPrimeraParte(const TItemPuntoComponente& item) {
  const TComponenteCompuesto* p = Compuesto(item);
  // True only for a composite's first part; Generar places that part by its parent's alignment and
  // margin.
  return p && p->Cantidad() > 0 && p->GetItem(0).get() == &item;
}

bool EnGrillaComponentes(const TItemPuntoComponente& item) {
  const TComponenteCompuesto* p = Compuesto(item);
  return p && p->Tipo() == tiGrillaComp;
}

// The entry of a list, or none past its end.
std::optional<QString> Entrada(const QStringList& lista, qsizetype i) {
  // Lets plxLlenarOpciones read missing Items or Valores entries as empty instead of going out of
  // range.
  if (i < 0 || i >= lista.size()) return std::nullopt;
  return lista[i];
}

// The report data set named by the item's property and the field it binds, which it must have.
TfrxDBDataset* Vincular(TfrxView& vista, const TItemPuntoComponente& item, const QString& campo,
                        const TfrxReport& informe) {
  // DataField is set even when no report data set has the table's name, in which case the result
  // is null.
  vista.DataField = campo;
  vista.DataSet = informe.BuscarDatos(item.Texto(Propiedad::Tabla));
  if (vista.DataSet && !campo.isEmpty()) vista.DataSet->Campo(campo);
  return vista.DataSet;
}

TfrxLineView* LineaAlPie(TfrxBand& banda, double ancho) {
  // Each call adds a new line object to the band, bottom-aligned and ancho wide.
  auto* linea = banda.Crear<TfrxLineView>();
  linea->Align = baBottom;
  linea->Height = 2;
  linea->Width = ancho;
  return linea;
}

// The texts of a lookup list's keys, from its lookup data set.
TfrxMapaValores MapaLookup(const TItemPuntoComponente& item, const TfrxReport& informe) {
  TfrxMapaValores mapa;
  const TfrxDBDataset* lookup = informe.BuscarDatos(item.Texto(Propiedad::TablaLookup));
  TDataSet* datos = lookup ? lookup->Datos() : nullptr;
  // An empty map results when the lookup data set is missing, inactive or has no records.
  if (!datos || !datos->Active() || datos->IsEmpty()) return mapa;
  QString clave = item.Texto(Propiedad::CampoClave);
  // Without CampoClave, the key field is derived from the item's Campo.
  if (clave.isEmpty()) clave = plxCampoEnlazado(item.Texto(Propiedad::Campo));
  const TField* campoClave = lookup->Campo(clave);
  const TField* campoTexto = lookup->Campo(item.Texto(Propiedad::CampoLookup));
  TfrxGuardaCursor guarda(datos);
  // One key/text pair per record, both taken as strings; duplicate keys add duplicate pairs.
  for (datos->First(); !datos->Eof(); datos->Next())
    mapa.Valores.emplace_back(campoClave->AsVariant().toString(),
                              campoTexto->AsVariant().toString());
  return mapa;
}

}  // namespace

QString plxFuenteImpresion() {
  return fuenteImpresion;
}

int plxTamanioImpresion() {
  return tamanioImpresion;
}

double plxAnchoUtil(const TfrxReportPage& pagina) {
  return pagina.AnchoUtil();
}

QString plxTextoTitulo(const TItemPuntoComponente& item, bool* subrayado) {
  QString texto = plxExpandirAnio(item.Texto(Propiedad::Titulo));
  // A leading '%' marks a link-styled title: it is stripped and reported through subrayado, so
  // "%Notas" gives "Notas" and true.
  const bool porcentaje = texto.startsWith(QLatin1Char('%'));
  if (porcentaje) texto = plxExpandirAnio(texto.mid(1));
  if (subrayado) *subrayado = porcentaje;
  return texto;
}

void plxAplicarFuente(TfrxMemoView& memo, const TItemPuntoComponente& item,
                      bool enGrillaComponentes) {
  QFont fuente = memo.Font;
  // Following the template: the shared family and size, 2 points smaller inside a component grid,
  // e.g. size 10 gives 8 there.
  if (!item.Logico(Propiedad::IgnorarPlantilla)) {
    fuente.setFamily(fuenteImpresion);
    fuente.setPointSize(std::max(1, tamanioImpresion - (enGrillaComponentes ? 2 : 0)));
    memo.FontColor = Qt::black;
  } else {
    // Ignoring the template: the item's own size, with 0 read as 8, plus 2 inside a component grid
    // or 4 elsewhere, so FuenteSize 0 outside a grid gives 12.
    const int tamanio = item.Entero(Propiedad::FuenteSize);
    fuente.setFamily(item.Texto(Propiedad::Fuente));
    fuente.setPointSize((tamanio == 0 ? kTamanioSinFuente : tamanio) +
                        (enGrillaComponentes ? 2 : 4));
    memo.FontColor = QApplication::palette().color(QPalette::WindowText);
  }
  // The style flags come from the item in both branches.
  fuente.setBold(item.Logico(Propiedad::Negrita));
  fuente.setItalic(item.Logico(Propiedad::Italica));
  fuente.setUnderline(item.Logico(Propiedad::Subrayado));
  memo.Font = fuente;
}

namespace {

// The common set-up; anclada: the memo takes the page's width as a right-anchored item does.
void PrepararMemo(TfrxMemoView& memo, const TItemPuntoComponente& item, bool esEtiqueta,
                  bool anclada) {
  const bool g = EnGrillaComponentes(item);
  if (g) {
    // A component grid shrinks the size the caller already set, e.g. 90x30 becomes 75x20, so Width
    // and Height must be set first.
    memo.Width /= 1.2;
    memo.Height /= 1.5;
    if (!esEtiqueta) memo.HAlign = haCenter;
    // A calculated "calc$" field is shaded grey.
    if (item.Texto(Propiedad::Campo).trimmed().toLower() == QLatin1String("calc$"))
      memo.Color = QColor(0xDF, 0xDF, 0xDF);
  }
  if (anclada) {
    // Anchored memos span the page's usable width, start 23 high and stretch with their text.
    memo.Width = memo.Parent()->Page()->AnchoUtil();
    memo.Height = 23;
    memo.Align = baWidth;
    memo.StretchMode = smActualHeight;
    memo.HAlign = haBlock;
  } else {
    // Only labels inside a composite that is not a component grid size their width to their text.
    memo.AutoWidth = esEtiqueta && Compuesto(item) && !g;
    memo.VAlign = vaCenter;
  }
  memo.WordWrap = true;
  memo.WordBreak = true;
  if (g) {
    memo.Frame.Typ = ftAll;
    memo.GapX = 1;
    memo.GapY = 1;
  }
  // Applied last, so the component grid's smaller font is part of the result.
  plxAplicarFuente(memo, item, g);
}

// The width of the memo's widest word in its font.
double PalabraMasAncha(const TfrxMemoView& memo) {
  static const QRegularExpression kBlancos(QStringLiteral("\\s+"));
  double ancho = 0;
  // Words are split on runs of whitespace, and each word is measured alone.
  for (const QString& palabra : memo.Text.split(kBlancos, Qt::SkipEmptyParts))
    ancho = std::max(ancho, frxMedirTexto(palabra, memo.Font, 0, false).Ancho);
  return ancho;
}

// A heading breaks between its words: one wider than the column sets the heading smaller, as
// small as fits it but no smaller than the least size; only below that does the word break.
void AjustarAPalabras(TfrxMemoView& memo) {
  // The room excludes the gap on both sides. With the 0.5 steps a 9-point heading can go down to 6
  // at most, since 5.5 is below the least size.
  const double ancho = memo.Width - 2 * memo.GapX;
  while (PalabraMasAncha(memo) > ancho && memo.Font.pointSizeF() - 0.5 >= kTamanioMinimoTitulo)
    memo.Font.setPointSizeF(memo.Font.pointSizeF() - 0.5);
}

// The widest the page's usable width gets: that of the page turned to landscape.
double AnchoUtilApaisado(const TfrxReportPage& pagina) {
  TfrxReportPage apaisada;
  // Only paper size and side margins are copied, the two things the usable width depends on here.
  apaisada.PaperWidth = pagina.PaperWidth;
  apaisada.PaperHeight = pagina.PaperHeight;
  apaisada.LeftMargin = pagina.LeftMargin;
  apaisada.RightMargin = pagina.RightMargin;
  apaisada.Orientation = poLandscape;
  return apaisada.AnchoUtil();
}

// A grid of components wider than the landscape page, laid out from izquierda as the objects of
// the band from desde on, is narrowed to the page, its columns keeping their proportions.
void AjustarAlAncho(TfrxBand& banda, size_t desde, double izquierda, TplxCursor& cursor) {
  const double limite = AnchoUtilApaisado(*banda.Page());
  double derecha = 0;
  for (size_t i = desde; i < banda.Objects.size(); ++i)
    derecha = std::max(derecha, banda.Objects[i]->Left + banda.Objects[i]->Width);
  // Nothing changes when the grid fits, or when it starts past the limit, where the scale would
  // not be positive.
  if (derecha <= limite || izquierda >= limite) return;
  // E.g. izquierda 0, derecha 1200, limite 1000 gives 0.833: a cell at 600 and 300 wide moves to
  // 500 and becomes 250 wide.
  const double escala = (limite - izquierda) / (derecha - izquierda);
  for (size_t i = desde; i < banda.Objects.size(); ++i) {
    TfrxView& celda = *banda.Objects[i];
    celda.Left = izquierda + (celda.Left - izquierda) * escala;
    celda.Width *= escala;
  }
  // The cursor's right edge is scaled too, so what follows sits beside the narrowed grid.
  cursor.Derecha = izquierda + (cursor.Derecha - izquierda) * escala;
}

}  // namespace

void plxPrepararMemo(TfrxMemoView& memo, const TItemPuntoComponente& item, bool esEtiqueta) {
  PrepararMemo(memo, item, esEtiqueta, item.Logico(Propiedad::AnclaDerecha));
}

void plxPrepararEncabezado(TfrxMemoView& memo, const TItemPuntoComponente& item) {
  // A right-anchored grid spans the page through its columns: each heading and cell keeps the
  // left and width of its own column.
  PrepararMemo(memo, item, true, false);
  // Overrides PrepararMemo's centred vertical alignment and alignment choice: headings and cells
  // are top-aligned and centred.
  memo.VAlign = vaTop;
  memo.HAlign = haCenter;
  memo.WordWrap = true;
  memo.WordBreak = true;
  memo.StretchMode = smMaxHeight;
}

void plxLlenarTitulo(TfrxMemoView& memo, const TItemPuntoComponente& item) {
  plxPrepararMemo(memo, item, true);
  bool subrayado = false;
  memo.Text = plxTextoTitulo(item, &subrayado);
  // '%' titles print underlined in the application palette's link colour.
  if (subrayado) {
    memo.Font.setUnderline(true);
    memo.FontColor = QApplication::palette().color(QPalette::Link);
  }
}

void plxLlenarCuadro(TfrxMemoView& memo, const TItemPuntoComponente& item,
                     const TfrxReport& informe) {
  plxPrepararMemo(memo, item, false);
  const QString campo = item.Texto(Propiedad::Campo);
  // Only what follows the '$' is bound, so "calc$Total" binds Total and "calc$" binds nothing.
  const qsizetype signo = campo.indexOf(QLatin1Char('$'));
  memo.DataField = signo >= 0 ? campo.mid(signo + 1) : campo;
  if (!memo.DataField.isEmpty()) {
    const TfrxDBDataset* ds = Vincular(memo, item, memo.DataField, informe);
    const TField* f = ds ? ds->Campo(memo.DataField) : nullptr;
    // Float and currency fields print with at most two decimals.
    if (f && (f->DataType() == ftFloat || f->DataType() == ftCurrency))
      memo.DisplayFormat = {fkNumeric, QStringLiteral("#0.##")};
  }
  // Pending application events are processed after every text box is built.
  QCoreApplication::processEvents();
}

void plxLlenarLista(TfrxMemoView& memo, const TItemPuntoComponente& item,
                    const TfrxReport& informe) {
  plxPrepararMemo(memo, item, false);
  Vincular(memo, item, item.Texto(Propiedad::Campo), informe);
}

void plxLlenarCuadroSeleccion(TfrxMemoView& memo, const TItemPuntoComponente& item,
                              const TfrxReport& informe) {
  plxLlenarLista(memo, item, informe);
}

void plxLlenarListaLookup(TfrxMemoView& memo, const TItemPuntoComponente& item,
                          const TfrxReport& informe) {
  plxPrepararMemo(memo, item, false);
  const QString campoLookup = item.Texto(Propiedad::CampoLookup);
  const TfrxDBDataset* ds = informe.BuscarDatos(item.Texto(Propiedad::Tabla));
  const TDataSet* datos = ds ? ds->Datos() : nullptr;
  if (datos && !campoLookup.isEmpty() && !datos->FindField(campoLookup)) {
    // the sheet's data set keeps only the key: its text comes from the lookup data set
    Vincular(memo, item, plxCampoEnlazado(item.Texto(Propiedad::Campo)), informe);
    memo.Mapa = MapaLookup(item, informe);
    return;
  }
  // Otherwise the lookup field itself is bound, also when the table has no report data set.
  Vincular(memo, item, campoLookup, informe);
}

void plxLlenarCasilla(TfrxCheckBoxView& casilla, const TItemPuntoComponente& item,
                      const TfrxReport& informe) {
  Vincular(casilla, item, item.Texto(Propiedad::Campo), informe);
  // The fixed 20x20 replaces the size Generar computed from the item.
  casilla.CheckStyle = csCheck;
  casilla.Frame.Typ = ftAll;
  casilla.Width = 20;
  casilla.Height = 20;
}

void plxLlenarBoton(TfrxMemoView& memo, const TItemPuntoComponente& item) {
  plxPrepararMemo(memo, item, true);
  // A help button keeps its place in the layout but prints as a 1x1 memo.
  memo.Width = 1;
  memo.Height = 1;
}

void plxLlenarOpciones(TfrxMemoView& memo, const TItemPuntoComponente& item,
                       const TfrxReport& informe) {
  TfrxDBDataset* ds = informe.BuscarDatos(item.Texto(Propiedad::Tabla));
  // Without a report data set the memo keeps only the position and size Generar gave it.
  if (!ds) return;
  const QString campo = item.Texto(Propiedad::Campo);
  const TField* f = ds->Campo(campo);
  const QStringList items = item.Lista(Propiedad::Items);
  const QStringList valores = item.Lista(Propiedad::Valores);
  const auto enMinusculas = [](const std::optional<QString>& texto) {
    return texto ? texto->trimmed().toLower() : QString();
  };
  if (f && f->DataType() == ftBoolean) {
    // A boolean whose second item is "no" (any case, spaces trimmed) prints the label "Si/No" with
    // a check box to its right, 15 lower.
    if (enMinusculas(Entrada(items, 1)) == QLatin1String("no")) {
      plxPrepararMemo(memo, item, true);
      memo.Text = QStringLiteral("Si/No");
      memo.AutoWidth = true;
      memo.Width = memo.CalcWidth() + 10;
      auto* casilla = memo.Parent()->Crear<TfrxCheckBoxView>();
      plxLlenarCasilla(*casilla, item, informe);
      casilla->Left = memo.Left + memo.Width;
      casilla->Top = memo.Top + 15;
      return;
    }
    plxPrepararMemo(memo, item, false);
    memo.DataSet = ds;
    memo.DataField = campo;
    // Otherwise the boolean maps through the items. With Items "Activo,Inactivo" and Valores
    // "true,false", true prints Activo and every other value prints Inactivo.
    const bool verdadPrimero = enMinusculas(Entrada(valores, 0)) == QLatin1String("true");
    const std::optional<QString> siVerdad = Entrada(items, verdadPrimero ? 0 : 1);
    const std::optional<QString> siFalso = Entrada(items, verdadPrimero ? 1 : 0);
    if (siVerdad) memo.Mapa.Valores.emplace_back(QStringLiteral("true"), *siVerdad);
    memo.Mapa.Resto = siFalso;
    return;
  }
  plxPrepararMemo(memo, item, false);
  memo.DataSet = ds;
  memo.DataField = campo;
  // Text fields print raw; other fields get a map only when the field's name starts with "id",
  // pairing entries up to the shorter list.
  if (f && IsTextType(f->DataType())) return;
  if (campo.left(2).toLower() != QLatin1String("id")) return;
  for (qsizetype i = 0; i < std::min(valores.size(), items.size()); ++i)
    memo.Mapa.Valores.emplace_back(valores[i], items[i]);
}

void plxLlenarGrilla(TfrxDetailData& detalle, TfrxHeader& cabecera,
                     const TItemPuntoComponente& item, const TfrxReport& informe) {
  const QString tabla = item.Texto(Propiedad::Tabla);
  detalle.DataSet = informe.BuscarDatos(tabla);
  if (detalle.DataSet) {
    // The grid's data set prints every record, unlike the current-record range CrearDatos gives
    // it.
    detalle.DataSet->RangeBegin = rbFirst;
    detalle.DataSet->RangeEnd = reLast;
  }
  detalle.PrintIfDetailEmpty = true;
  detalle.AllowSplit = true;
  // the heading row grows to its tallest heading, so that no heading runs into the records
  cabecera.Stretched = true;
  cabecera.ReprintOnNewPage = true;
  cabecera.ImprimirSinRegistros = true;

  const QStringList campos = item.Lista(Propiedad::Campos);
  const QStringList titulos = item.Lista(Propiedad::Titulos);
  const QStringList medidas = item.Lista(Propiedad::Medidas);
  const QString nombre = item.Texto(Propiedad::Nombre);
  // Each field needs a title and a measure; extra titles or measures are ignored.
  if (medidas.size() < campos.size() || titulos.size() < campos.size())
    throw EfrxError(
        QStringLiteral("La grilla \"%1\" tiene menos títulos o medidas que campos.").arg(nombre));
  long long total = 0;
  std::vector<int> anchos;
  for (qsizetype i = 0; i < campos.size(); ++i) {
    const std::optional<int> medida = plxEntero(medidas[i].trimmed());
    if (!medida)
      throw EfrxError(QStringLiteral("La medida \"%1\" de la grilla \"%2\" no es un número entero.")
                          .arg(medidas[i], nombre));
    anchos.push_back(*medida);
    total += *medida;
  }
  // A grid with fields whose measures add up to 0 would divide by zero below, so it is refused.
  if (!campos.isEmpty() && total == 0)
    throw EfrxError(QStringLiteral("Las medidas de la grilla \"%1\" suman 0.").arg(nombre));

  const double util = plxAnchoUtil(*detalle.Page());
  if (detalle.DataSet)
    for (const QString& campo : campos) detalle.DataSet->Campo(campo);
  double x = 0;
  for (qsizetype i = 0; i < campos.size(); ++i) {
    // Widths are shares of the usable width: util 700 with measures 1,2,4 gives 100, 200 and 400.
    const double w = util * anchos[size_t(i)] / double(total);
    auto* titulo = cabecera.Crear<TfrxMemoView>();
    titulo->Left = x;
    titulo->Top = 10;
    titulo->Width = w;
    titulo->Height = 24;
    plxPrepararEncabezado(*titulo, item);
    titulo->Text = plxExpandirAnio(titulos[i]);
    AjustarAPalabras(*titulo);
    LineaAlPie(cabecera, util);
    auto* celda = detalle.Crear<TfrxMemoView>();
    celda->Left = x;
    celda->Top = 0;
    celda->Width = w;
    celda->Height = 24;
    plxPrepararEncabezado(*celda, item);
    celda->DataSet = detalle.DataSet;
    celda->DataField = campos[i];
    // x advances by the cell's width as PrepararMemo left it, so in a component grid the columns
    // shrink along with their left edges.
    x += celda->Width;
    LineaAlPie(detalle, util);
  }
  detalle.Height = 26;
  cabecera.Height = 36;
}

// ---- TVistaImpresion

TVistaImpresion::TVistaImpresion() : reporte_(std::make_unique<TfrxReport>()) {
  // One page whose title band holds the title memo with a double line under it; later bands come
  // after it in creation order.
  pagina_ = reporte_->CrearPagina();
  bandaTitulo_ = pagina_->Crear<TfrxReportTitle>();
  bandaTitulo_->Stretched = true;
  bandaTitulo_->Height = 42;
  memoTitulo_ = bandaTitulo_->Crear<TfrxMemoView>();
  memoTitulo_->Align = baWidth;
  memoTitulo_->WordWrap = true;
  memoTitulo_->WordBreak = true;
  memoTitulo_->StretchMode = smActualHeight;
  // Times New Roman 20 bold holds until SetFuente and SetTamanio change it.
  memoTitulo_->Font = QFont(QStringLiteral("Times New Roman"));
  memoTitulo_->Font.setPointSize(20);
  memoTitulo_->Font.setBold(true);
  memoTitulo_->Height = bandaTitulo_->Height - 2;
  lineaTitulo_ = bandaTitulo_->Crear<TfrxLineView>();
  lineaTitulo_->Align = baWidth;
  lineaTitulo_->Frame.Style = fsDouble;
  lineaTitulo_->Top = memoTitulo_->Height + 1;
}

TVistaImpresion::~TVistaImpresion() {
  // The report goes first, since it holds plain pointers to the data sets freed after it.
  reporte_.reset();
  guardas_.clear();
  datosReporte_.clear();
}

void TVistaImpresion::SetFuente(const QString& fuente) {
  fuente_ = fuente;
  // Also the shared family that plxAplicarFuente reads for every item.
  fuenteImpresion = fuente;
  memoTitulo_->Font.setFamily(fuente);
}

void TVistaImpresion::SetTamanio(int tamanio) {
  tamanio_ = tamanio;
  tamanioImpresion = tamanio;
  // The title prints 8 points larger than the body: body size 10 gives an 18-point title.
  memoTitulo_->Font.setPointSize(tamanio + 8);
}

void TVistaImpresion::Actualizar(TObservable* dueno) {
  // Observables other than a point composite are ignored.
  if (auto* modelo = dynamic_cast<TItemPuntoCompuesto*>(dueno)) Mostrar(*modelo);
}

void TVistaImpresion::CrearDatos() {
  // Every call drops the previous data sets, so each Mostrar rebuilds them.
  guardas_.clear();
  datosReporte_.clear();
  reporte_->DataSets.clear();
  reporte_->DataSet = nullptr;
  // Without data or a presenter the report has no data sets, and every lookup of a table finds
  // none.
  if (!conDatos_ || !presentador_) return;
  for (TDataSource* fuente : presentador_->GetTablas()) {
    if (fuente->Name() == kFuenteExcluida) continue;
    auto ds = std::make_unique<TfrxDBDataset>(fuente->Name(), fuente);
    // Each source prints only its current record, except the one over datos_, which prints every
    // record and becomes the report's main data set.
    ds->RangeBegin = rbCurrent;
    ds->RangeEnd = reCurrent;
    // One guard per source, kept until the next CrearDatos or the view's destruction.
    guardas_.push_back(std::make_unique<TfrxGuardaCursor>(fuente->DataSet()));
    if (datos_ && fuente->DataSet() == datos_) {
      ds->RangeBegin = rbFirst;
      ds->RangeEnd = reLast;
      reporte_->DataSet = ds.get();
    }
    reporte_->DataSets.push_back(ds.get());
    datosReporte_.push_back(std::move(ds));
  }
}

void TVistaImpresion::Mostrar(TItemPuntoCompuesto& modelo) {
  // plxImprimiendo stays set while the report is built and shown.
  TBandera imprimiendo(plxImprimiendo);
  CrearDatos();
  try {
    Recorrer(modelo, NuevaBandaMaestra());
    double arriba = 0;
    // Bands are stacked top to bottom in creation order, each below the sum of the heights before
    // it.
    for (const auto& banda : pagina_->Bands) {
      banda->Top = arriba;
      arriba += banda->Height;
    }
    reporte_->ShowReport();
  } catch (...) {
    // Any exception, from building or from showing, is rethrown as EplxError with the support
    // message in front.
    throw EplxError(kErrorReporte + qv::qvMensajeExcepcion(std::current_exception()));
  }
}

void TVistaImpresion::Recorrer(TItemPuntoCompuesto& compuesto, TfrxBand* banda) {
  // Each level of plain grouping starts with a fresh cursor at the band's top left.
  TplxCursor cursor;
  bool conTitulo = false;
  for (const TItem& hijo : compuesto.GetItems()) {
    auto* grupo = dynamic_cast<TItemPuntoCompuesto*>(hijo.get());
    // Plain groups are flattened into the walk; component composites go to Generar, which lays out
    // their parts.
    if (grupo && !dynamic_cast<TComponenteCompuesto*>(grupo)) {
      Recorrer(*grupo, banda);
      continue;
    }
    // Only the first title of each level becomes the report's title and heading; later titles
    // print as memos.
    if (!conTitulo && hijo->Tipo() == tiTitulo) {
      memoTitulo_->Text = plxTextoTitulo(*hijo);
      reporte_->Titulo = memoTitulo_->Text;
      lineaTitulo_->Top = memoTitulo_->Top + memoTitulo_->Height + 1;
      conTitulo = true;
      continue;
    }
    // Generar may hand back a new master band after a grid, and the following items go on it.
    banda = Generar(banda, *hijo, cursor);
  }
}

TfrxMasterData* TVistaImpresion::NuevaBandaMaestra() {
  auto* banda = pagina_->Crear<TfrxMasterData>();
  banda->AllowSplit = true;
  banda->Stretched = true;
  banda->PrintIfDetailEmpty = true;
  banda->RowCount = 1;
  return banda;
}

TfrxDetailData* TVistaImpresion::NuevaBandaDetalle() {
  auto* banda = pagina_->Crear<TfrxDetailData>();
  banda->AllowSplit = true;
  banda->Stretched = true;
  banda->PrintIfDetailEmpty = true;
  return banda;
}

TfrxBand* TVistaImpresion::Generar(TfrxBand* banda, TItemPuntoComponente& item,
                                   TplxCursor& cursor) {
  const int tipo = item.Tipo();
  const TComponenteCompuesto* p = Compuesto(item);
  const bool primera = EsPrimeraParte(item);
  TfrxView* objeto = nullptr;
  TfrxMemoView* memo = nullptr;
  TfrxCheckBoxView* casilla = nullptr;
  // A link title opens a detail point on the screen; on paper it has nothing to show.
  const bool enlace =
      tipo == tiTitulo && plxTituloEnlace(plxExpandirAnio(item.Texto(Propiedad::Titulo)));
  // A link title becomes -1, so no object is made for it.
  switch (enlace ? -1 : tipo) {
    case tiTitulo:
    case tiCuadro:
    case tiLista:
    case tiOpciones:
    case tiListaClave:
    case tiCuadroSeleccion:
      objeto = memo = banda->Crear<TfrxMemoView>();
      break;
    case tiCasilla:
      objeto = casilla = banda->Crear<TfrxCheckBoxView>();
      break;
    case tiBoton:
      if (item.Entero(Propiedad::BotonTipo) == kBotonAyuda)
        objeto = memo = banda->Crear<TfrxMemoView>();
      break;
    case tiGrilla:
    case tiGrillaABM: {
      // A grid gets its own heading and detail bands, and then a new master band with a reset
      // cursor for what follows.
      auto* cabecera = pagina_->Crear<TfrxHeader>();
      auto* detalle = NuevaBandaDetalle();
      plxLlenarGrilla(*detalle, *cabecera, item, *reporte_);
      banda = NuevaBandaMaestra();
      cursor = {};
      break;
    }
    default:
      break;
  }

  if (objeto) {
    if (memo) memo->ShiftMode = smWhenOverlapped;
    // Beside the previous object unless the item says down. A composite's first part also goes
    // beside when its parent does not say down, whatever its own setting.
    const bool aLaDerecha = item.Entero(Propiedad::Alineacion) != kAlAbajo ||
                            (primera && p->Entero(Propiedad::Alineacion) != kAlAbajo);
    if (aLaDerecha) {
      objeto->Left = cursor.Derecha;
      objeto->Top = cursor.Superior;
      // A first part takes its parent's margin as its horizontal gap; other memos take their own,
      // and the previous item's margin as vertical gap.
      if (memo && primera) {
        memo->GapX = p->Entero(Propiedad::Margen);
      } else if (memo) {
        memo->GapX = item.Entero(Propiedad::Margen);
        memo->GapY = cursor.Margen;
      }
    } else {
      // Going down returns to the left edge unless the item is in a composite placed beside, where
      // it stays under that composite's column.
      if (!p || p->Entero(Propiedad::Alineacion) == kAlAbajo) cursor.Izquierda = 0;
      objeto->Left = cursor.Izquierda;
      objeto->Top = cursor.Inferior;
      if (memo)
        memo->GapY = primera ? p->Entero(Propiedad::Margen) : item.Entero(Propiedad::Margen);
    }
    // Item units scale by 1.5 across and 2 down: Ancho 60 and Alto 12 give 90x24.
    objeto->Width = item.Entero(Propiedad::Ancho) * 1.5;
    objeto->Height = item.Entero(Propiedad::Alto) * 2;
    switch (tipo) {
      case tiTitulo:
        plxLlenarTitulo(*memo, item);
        if (!EnGrillaComponentes(item)) {
          // Free titles grow to their text's height, and auto-width ones take their text's width
          // unless empty or a single space.
          memo->Height = std::max(memo->CalcHeight(), memo->Height);
          if (memo->AutoWidth && !memo->Text.isEmpty() && memo->Text != QLatin1String(" "))
            memo->Width = memo->CalcWidth();
        }
        break;
      case tiCuadro:
        plxLlenarCuadro(*memo, item, *reporte_);
        break;
      case tiLista:
        plxLlenarLista(*memo, item, *reporte_);
        break;
      case tiCuadroSeleccion:
        plxLlenarCuadroSeleccion(*memo, item, *reporte_);
        break;
      case tiListaClave:
        plxLlenarListaLookup(*memo, item, *reporte_);
        break;
      case tiOpciones:
        plxLlenarOpciones(*memo, item, *reporte_);
        break;
      case tiCasilla:
        plxLlenarCasilla(*casilla, item, *reporte_);
        break;
      case tiBoton:
        plxLlenarBoton(*memo, item);
        break;
      default:
        break;
    }
    // A value beside its label on the same row is as high as the label, so both centre their
    // text on one line.
    if (aLaDerecha && memo && memo->VAlign == vaCenter && objeto->Top == cursor.Superior)
      objeto->Height = std::max(objeto->Height, cursor.Alto);
    cursor.Izquierda = objeto->Left;
    cursor.Superior = objeto->Top;
    cursor.Derecha = objeto->Left + objeto->Width;
    // Inside a composite the bottom is this object's own; elsewhere the lowest bottom of the row
    // so far.
    cursor.Inferior =
        p ? objeto->Top + objeto->Height : std::max(cursor.Inferior, objeto->Top + objeto->Height);
    cursor.Margen = item.Entero(Propiedad::Margen);
    cursor.Alto = objeto->Height;
    // The band grows to the cursor's bottom after every object.
    banda->Height = cursor.Inferior;
  } else if (tipo != tiGrillaABM) {
    if (auto* compuesto = dynamic_cast<TComponenteCompuesto*>(&item)) {
      double izquierda = 0, superior = 0;
      double inferior = cursor.Inferior;
      // desde marks where this composite's objects start, so only those are narrowed.
      const size_t desde = banda->Objects.size();
      bool primeraParte = true;
      for (const TItem& parte : compuesto->GetItems()) {
        banda = Generar(banda, *parte, cursor);
        if (primeraParte) {
          izquierda = cursor.Izquierda;
          superior = cursor.Superior;
          primeraParte = false;
        }
        // Every part after the first returns to the composite's left, so parts placed down line up
        // under the first.
        cursor.Izquierda = izquierda;
        inferior = std::max(inferior, cursor.Inferior);
      }
      // Only component grids are narrowed to the landscape width.
      if (tipo == tiGrillaComp) AjustarAlAncho(*banda, desde, izquierda, cursor);
      cursor.Izquierda = 0;
      cursor.Superior = superior;
      // what follows below the composite starts under its tallest part
      cursor.Inferior = inferior;
      banda->Height = std::max(banda->Height, inferior);
    }
  }
  // Anything more than 10 past the usable width turns the page to landscape; nothing turns it
  // back.
  if (cursor.Derecha > pagina_->AnchoUtil() + 10) pagina_->Orientation = poLandscape;
  return banda;
}

void plxInstalarImpresion() {
  // The current services are copied, the print entry replaced and the whole set stored back.
  TplxServiciosEdificador servicios = plxServiciosEdificador();
  servicios.Imprimir = [](TComponentePresentadorMVP& presentador, bool incluirDatos,
                          const QString& fuente, TDataSet* datos, int tamanio) {
    // A fresh view per print. Its settings come before Mostrar, which builds the data sets and
    // reads the font values; without a model nothing prints.
    TVistaImpresion vista;
    vista.SetPresentador(&presentador);
    vista.SetConDatos(incluirDatos);
    vista.SetFuente(fuente);
    vista.SetTamanio(tamanio);
    vista.SetDatos(datos);
    if (presentador.GetModelo()) vista.Mostrar(*presentador.GetModelo());
  };
  plxFijarServiciosEdificador(std::move(servicios));
}

}  // namespace plx
