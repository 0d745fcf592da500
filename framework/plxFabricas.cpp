/*
 * Builds the widget for each point item of a form definition and styles, binds and places it.
 * plxCrearControlItem picks a widget by the item's kind, and for text boxes, lists and check boxes
 * also by the bound field's type or whether a data source exists. plxUbicarYConfigurar then sets
 * the read-only state, places the widget from the item's alignment, margin and size relative to
 * the rectangle it is given, and runs the kind's plxConfigurar function. plxRenovarControl reuses
 * an existing widget unless a text box must switch between single-line and memo. Containers come
 * from factories registered by class name in one process-wide table, and grids share one optional
 * process-wide style.
 */
#include "framework/plxFabricas.h"

#include "core/qvAplicacion.h"
#include "core/qvMensaje.h"
#include "framework/plxClasses.h"
#include "framework/plxControl.h"
#include "framework/plxDBFunciones.h"
#include "framework/plxFoco.h"
#include "framework/plxFunciones.h"
#include "framework/plxGlifos.h"
#include "framework/plxMedidas.h"
#include "framework/plxNavegador.h"
#include "framework/plxPaletas.h"
#include "framework/plxCelda.h"
#include "framework/plxPresentador.h"
#include "framework/plxTexto.h"
#include "platform/db/DBCtrls.h"
#include "platform/db/DBGrids.h"
#include "platform/db/DBText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

namespace plx {

namespace {

using P = Propiedad;

// Background of calculated text boxes, the disabled background of every data control, and the
// colour of a grid's horizontal lines.
constexpr TColor kCalculado = 0x00D8E9EC;
// Background of automatic or read-only text boxes and of read-only lists and date editors.
constexpr TColor kSoloLectura = 0x00E7F3F4;
// Line colour of a flat border; kMarcoCalculado replaces it on calculated boxes.
constexpr TColor kMarco = 0x00C49D84;
constexpr TColor kMarcoCalculado = 0x0099A8AC;
// Colour that a selection box's flat button is given.
constexpr TColor kBotonPlano = 0x00EFD2C0;
// This and the next two are a flat check box's Highlight, Light and Dark palette roles.
constexpr TColor kCasillaResaltado = 0x0021A121;
constexpr TColor kCasillaSeguimiento = 0x003CC7FF;
constexpr TColor kCasillaMarco = 0x0080511C;
// Line colour of a separator.
constexpr TColor kSeparador = 0x00C56A31;
// Button palette role of every button.
constexpr TColor kCaraBoton = 0x00F0F4F4;

// Caption of an ABM grid's add button while the grid is read-only, when the button opens the
// current row's form.
const QString kTituloVer = QStringLiteral("&Ver formulario de la fila actual");
// Error shown when a frame that belongs in the scroll host cannot be created from its registered
// class.
const QString kSinMarco = QStringLiteral(
    "No se pudo cargar un contenedor asociado a este formulario. Si el problema persiste, "
    "contáctese con el administrador para solucionar el problema.");

// A font size in points as pixels at 96 dots per inch, rounded as the platform rounds.
int PixelesDeFuente(int puntos) {
  // Adding 36, which is half of 72, rounds to the nearest pixel. For example, 8 points gives (768
  // + 36) / 72 = 11 pixels, and 9 points gives 900 / 72 = 12.
  return (puntos * 96 + 36) / 72;
}

// The composite with fixed children (kinds 6 to 10 and 12) that holds the item, if any.
const TItemPuntoCompuesto* CompuestoTitulo(const TItemPuntoComponente& item) {
  // Only a parent that is a TComponenteCompuesto counts. Any other parent, or no parent, gives
  // null.
  const TItemPuntoCompuesto* padre = item.GetPadre();
  return padre && dynamic_cast<const TComponenteCompuesto*>(padre) ? padre : nullptr;
}

// True when the item's direct parent is an ABM grid.
bool EnGrillaABM(const TItemPuntoComponente& item) {
  return item.GetPadre() && item.GetPadre()->Tipo() == tiGrillaABM;
}

// A cell is a direct child of a composite grid. Its titles, boxes and key lists are made as
// TvfCelda.
bool EsCelda(const TItemPuntoComponente& item) {
  return item.GetPadre() && item.GetPadre()->Tipo() == tiGrillaComp;
}

bool EsPrimerHijo(const TItemPuntoComponente& item) {
  const TItemPuntoCompuesto* padre = item.GetPadre();
  // Cantidad is checked first, so an empty parent never reaches GetItem(0).
  return padre && padre->Cantidad() > 0 && padre->GetItem(0).get() == &item;
}

// The Margen that the container of an item's control makes room for above it: its own on a new
// row, else its previous sibling's (its own when it has none).
int MargenAnterior(const TItemPuntoComponente& item) {
  // For example, an item beside its neighbour with Margen 4, whose previous sibling has Margen 10,
  // leaves room for 10.
  if (item.Entero(P::Alineacion) == 1) return item.Entero(P::Margen);
  const TItem anterior = plxItemAnterior(item);
  return (anterior ? *anterior : item).Entero(P::Margen);
}

unsigned char AnclasDe(const QWidget* widget) {
  const TplxDatosControl* datos = plxDatosControl(widget);
  // A widget without control data counts as anchored left and top only.
  return datos ? datos->Anclas : (akIzquierda | akArriba);
}

bool AncladoSoloArribaYLados(const QWidget* contenedor) {
  // Needs exactly left, top and right. A container also anchored at the bottom does not count.
  return AnclasDe(contenedor) == (akIzquierda | akArriba | akDerecha);
}

void FijarAltoCliente(QWidget& widget, int alto) {
  // Adds the frame's share to the wanted inner height. A widget 30 high with contents 26 high,
  // asked for 40, becomes 44.
  widget.resize(widget.width(), alto + widget.height() - widget.contentsRect().height());
}

TplxRectangulo Limites(const QWidget& control) {
  const QRect r = control.geometry();
  // Right and bottom are x + width and y + height, one past the last pixel.
  return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

TplxTablas TablasDe(const IVistaFormulario& vista) {
  TComponentePresentadorMVP* presentador = vista.GetPresentador();
  // Without a presenter the tables are empty, so every Fuente lookup fails and controls stay
  // unbound.
  return presentador ? presentador->GetTablas() : TplxTablas();
}

TDataSource* Fuente(const TItemPuntoComponente& item, const TplxTablas& tablas,
                    Propiedad tabla = P::Tabla) {
  // The property names the table in the list: Tabla for the bound data, TablaLookup for a key
  // list's items.
  return plxBuscarEnLista(tablas, item.Texto(tabla));
}

// The declared type of a field of the source's data set; ftUnknown when it has none.
TFieldType TipoCampo(TDataSource* fuente, const QString& campo) {
  TDataSet* datos = fuente ? fuente->DataSet() : nullptr;
  if (!datos || campo.isEmpty()) return ftUnknown;
  // A live field object is consulted first. Its definition is used only when the data set has no
  // field object by that name.
  if (const TField* field = datos->FindField(campo)) return field->DataType();
  const TFieldDef* definicion = datos->FieldDefs().Find(campo);
  return definicion ? definicion->DataType : ftUnknown;
}

// ---- fonts and colours

bool PlantillaAplica(const TItemPuntoComponente& item) {
  // IgnorarPlantilla lets one item keep its own font and colour while a template is active.
  return plxPlantillaActiva && !item.Logico(P::IgnorarPlantilla);
}

QFont FuenteDe(const QString& nombre, int puntos) {
  QFont fuente(nombre);
  // A size of 0 is read as 8 points, that is 11 pixels.
  fuente.setPixelSize(PixelesDeFuente(puntos == 0 ? 8 : puntos));
  return fuente;
}

QFont FuenteItem(const TItemPuntoComponente& item) {
  QFont fuente = PlantillaAplica(item)
                     ? FuenteDe(plxFuenteNombre, plxFuenteSize)
                     : FuenteDe(item.Texto(P::Fuente), item.Entero(P::FuenteSize));
  // Bold, italic and underline always come from the item, with or without a template.
  fuente.setBold(item.Logico(P::Negrita));
  fuente.setItalic(item.Logico(P::Italica));
  fuente.setUnderline(item.Logico(P::Subrayado));
  return fuente;
}

// The colours go first: a list box makes its drop-down list as its font changes, and a palette
// set before that is not passed on to the list a second time.
void AplicarFuente(QWidget& control, const TItemPuntoComponente& item) {
  // The template's text colour, or the system window-text colour when the template does not apply.
  const QColor color = plxColor(PlantillaAplica(item) ? plxFuenteColor : clWindowText);
  // Text colours are set for the active and inactive groups only, so the disabled group keeps the
  // palette's own.
  plxColorear(control, [&](QPalette& paleta) {
    for (const auto rol : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
      for (const auto grupo : {QPalette::Active, QPalette::Inactive})
        paleta.setColor(grupo, rol, color);
  });
  control.setFont(FuenteItem(item));
}

// The background of a data control, its disabled background and its normal colour.
void AplicarFondo(QWidget& control, TColor fondo) {
  plxColorear(control, [&](QPalette& paleta) {
    for (const auto rol : {QPalette::Base, QPalette::Button}) {
      paleta.setColor(QPalette::Active, rol, plxColor(fondo));
      paleta.setColor(QPalette::Inactive, rol, plxColor(fondo));
      // Whatever the normal background, a disabled control always shows kCalculado.
      paleta.setColor(QPalette::Disabled, rol, plxColor(kCalculado));
    }
  });
  // The TColor itself is stored, so a system colour stays a system colour in the control's data.
  plxAsignarDatosControl(&control).ColorNormal = fondo;
}

// The first direct child of the class (findChild needs the class's meta-object, which these lack).
template <class Clase>
Clase* HijoDeClase(const QWidget& padre) {
  for (QObject* hijo : padre.children())
    if (auto* encontrado = dynamic_cast<Clase*>(hijo)) return encontrado;
  return nullptr;
}

// A one-colour line around a control, drawn over it in place of the style's own frame.
class TMarcoPlano : public QWidget {
 public:
  // A child of the control, so it moves and is destroyed with it.
  explicit TMarcoPlano(QWidget& control) : QWidget(&control) {
    plxMarcarCapa(*this);
    // Passes clicks through to the control under the line.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    control.installEventFilter(this);
    Ajustar();
  }
  void SetColor(const QColor& color) {
    color_ = color;
    update();
  }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    // Follows only the control's resizes. Returning false lets the control still handle the event.
    if (objeto == parent() && evento->type() == QEvent::Resize) Ajustar();
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter pintor(this);
    pintor.setPen(color_);
    // Shrunk by one on the right and bottom, so those lines fall inside the widget.
    pintor.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  void Ajustar() {
    // Covers the whole control and is raised above the control's other children each time it is
    // fitted.
    setGeometry(parentWidget()->rect());
    raise();
  }
  QColor color_;
};

// A flat frame of one colour, or the style's own frame.
void AplicarMarco(QWidget& control, bool plano, TColor color) {
  // The existing overlay is reused, so repeated calls never stack two lines on one control.
  auto* marco = HijoDeClase<TMarcoPlano>(control);
  if (!plano) {
    delete marco;
    marco = nullptr;
  } else if (!marco) {
    marco = new TMarcoPlano(control);
  }
  if (marco) marco->SetColor(plxColor(color));
  // A line edit drops its own frame when flat, and gets 2-pixel side margins so its text keeps off
  // the drawn line.
  if (auto* edicion = dynamic_cast<QLineEdit*>(&control)) {
    edicion->setFrame(!plano);
    edicion->setTextMargins(plano ? QMargins(2, 0, 2, 0) : QMargins());
  } else if (auto* recuadro = dynamic_cast<QFrame*>(&control)) {
    recuadro->setFrameShape(plano ? QFrame::Box : QFrame::StyledPanel);
    recuadro->setLineWidth(1);
  }
  // Shown explicitly, since a child created under a parent that is already visible stays hidden
  // until shown.
  if (marco) marco->show();
}

struct TEstadoTexto {
  TColor fondo;
  bool soloLectura;
};

// Calculated before automatic or read-only, before editable.
TEstadoTexto EstadoTexto(const TItemPuntoComponente& item) {
  // Checked in order. An item both calculated and read-only takes kCalculado.
  if (item.Logico(P::Calculado)) return {kCalculado, true};
  if (item.Logico(P::Autollenado) || item.Logico(P::SoloLectura)) return {kSoloLectura, true};
  return {clWindow, false};
}

// The lists and the date editor go by SoloLectura alone.
TEstadoTexto EstadoLista(const TItemPuntoComponente& item) {
  return item.Logico(P::SoloLectura) ? TEstadoTexto{kSoloLectura, true}
                                     : TEstadoTexto{clWindow, false};
}

void Enlazar(TDBControl& control, TDataSource* fuente, const QString& campo) {
  control.SetDataSource(fuente);
  // Without a source the field name is cleared as well, so the control holds no dangling field.
  control.SetDataField(fuente ? campo : QString());
}

// Colours, read-only state, binding and font shared by the text-box family.
void ConfigurarTextoComun(TDBControl& control, QWidget& widget, const TItemPuntoComponente& item,
                          const TplxTablas& tablas, TEstadoTexto estado) {
  // Background and read-only state go before binding, and the font goes last.
  AplicarFondo(widget, estado.fondo);
  control.SetReadOnly(estado.soloLectura);
  Enlazar(control, Fuente(item, tablas), item.Texto(P::Campo));
  AplicarFuente(widget, item);
}

// A currency field takes at most 7 characters; set before binding, so the field shows with it.
void LimitarMoneda(TDBEdit& control, const TItemPuntoComponente& item, const TplxTablas& tablas) {
  const bool moneda = TipoCampo(Fuente(item, tablas), item.Texto(P::Campo)) == ftCurrency;
  // 0 means no limit, so a box whose field changes from currency loses the 7-character cap.
  control.MaxLengthLimit = moneda ? 7 : 0;
  if (moneda) LimitText(control, 7);
}

// Keeps a grid's columns filling its width in the proportions of their own widths, none narrower
// than its caption needs: when those leave too little, the grid scrolls.
class TAjusteColumnas : public QObject {
 public:
  // With no widths the columns keep theirs and the adjustment goes.
  static void Aplicar(TDBGrid& grilla, std::vector<int> anchos) {
    TAjusteColumnas* ajuste = nullptr;
    // Finds an adjuster that is already a child of the grid's view, so each grid has at most one.
    for (QObject* hijo : grilla.View()->children())
      if ((ajuste = dynamic_cast<TAjusteColumnas*>(hijo))) break;
    if (anchos.empty()) {
      // With no widths the existing adjuster is destroyed, and that removes its filter.
      delete ajuste;
      return;
    }
    // Made once per grid and parented to its view. Later calls only replace the widths and adjust
    // again.
    if (!ajuste) ajuste = new TAjusteColumnas(grilla);
    ajuste->anchos_ = std::move(anchos);
    ajuste->Ajustar();
  }

 protected:
  bool eventFilter(QObject*, QEvent* evento) override {
    // Reruns on every resize of the viewport, the area whose width is shared out.
    if (evento->type() == QEvent::Resize) Ajustar();
    return false;
  }

 private:
  explicit TAjusteColumnas(TDBGrid& grilla) : QObject(grilla.View()), grilla_(grilla) {
    // The filter sits on the viewport, not the view, because the viewport's width is the one
    // divided.
    grilla.View()->viewport()->installEventFilter(this);
  }
  void Ajustar() {
    const size_t cuantas = anchos_.size();
    std::vector<int> minimos(cuantas);
    // The smallest width for each column is what its caption needs.
    for (size_t i = 0; i < cuantas; ++i) minimos[i] = grilla_.CaptionMinimumWidth(int(i));
    // A column whose share is below its minimum takes its minimum; the others share the rest.
    std::vector<bool> fijas(cuantas, false);
    int resto = grilla_.View()->viewport()->width();
    // Repeats until no column changes. For example, widths {100, 100, 20}, minimums {30, 30, 40}
    // and a 300-pixel viewport: column 2's share is 20 × 300 / 220 = 27, below 40, so it is fixed
    // at 40 and 260 remains. Columns 0 and 1 then get 130 each.
    for (bool cambio = true; cambio;) {
      cambio = false;
      qint64 total = 0;
      for (size_t i = 0; i < cuantas; ++i)
        if (!fijas[i]) total += std::max(anchos_[i], 1);
      for (size_t i = 0; i < cuantas && !cambio; ++i) {
        // The division is reached only for an unfixed column, so total is never 0 there. The loop
        // stops at the first newly fixed column, because that changes every other share.
        if (fijas[i] || std::max(anchos_[i], 1) * qint64(resto) / total >= minimos[i]) continue;
        fijas[i] = true;
        resto -= minimos[i];
        cambio = true;
      }
    }
    qint64 total = 0;
    // ultima is the last unfixed column. cuantas means every column was fixed.
    size_t ultima = cuantas;
    for (size_t i = 0; i < cuantas; ++i)
      if (!fijas[i]) {
        total += std::max(anchos_[i], 1);
        ultima = i;
      }
    std::vector<int> anchos(cuantas);
    int usado = 0;
    for (size_t i = 0; i < cuantas; ++i) {
      if (fijas[i]) {
        anchos[i] = minimos[i];
      } else if (i != ultima) {
        // Shares are truncated, and the lost pixels go to the last unfixed column.
        anchos[i] = int(std::max(anchos_[i], 1) * qint64(resto) / total);
        usado += anchos[i];
      }
    }
    // In the example, column 1 gets max(30, 260 − 130) = 130. When every column is fixed the
    // widths are the minimums, and their sum can exceed the viewport.
    if (ultima < cuantas) anchos[ultima] = std::max(minimos[ultima], resto - usado);
    grilla_.SetColumnWidths(anchos);
  }
  TDBGrid& grilla_;
  std::vector<int> anchos_;
};

// ---- grid style and frame registry

std::optional<TplxEstiloGrilla>& EstiloGrilla() {
  // One style for the whole process, set by plxFijarEstiloGrilla. When empty, grids use the
  // template's font and keep their palette colours.
  static std::optional<TplxEstiloGrilla> estilo;
  return estilo;
}

// A grid's font: the grid style's or the template's while the template applies, else the item's.
QFont FuenteGrilla(const TItemPuntoComponente& item) {
  if (!PlantillaAplica(item)) return FuenteItem(item);
  const auto& estilo = EstiloGrilla();
  return estilo ? FuenteDe(estilo->FuenteNombre, estilo->FuenteSize)
                : FuenteDe(plxFuenteNombre, plxFuenteSize);
}

QHash<QString, TplxFabricaMarco>& Marcos() {
  // Frame factories keyed by lowercased class name, shared by the whole process.
  static QHash<QString, TplxFabricaMarco> marcos;
  return marcos;
}

// ---- placement

struct TUbicacion {
  QRect geometria;
  unsigned char anclas;
};

// The bounds and anchors the item's layout properties give a control in the container.
std::optional<TUbicacion> CalcularUbicacion(const TItemPuntoComponente& item, int tipo,
                                            const QWidget& contenedor, TplxRectangulo anterior,
                                            bool alturasAmpliadas) {
  const int alineacion = item.Entero(P::Alineacion);
  // An alignment outside 0 to 2 gives no placement, and Ubicar then leaves the control where it
  // is.
  if (alineacion < 0 || alineacion > 2) return std::nullopt;
  const TItemPuntoCompuesto* compuesto = CompuestoTitulo(item);
  const bool abm = EnGrillaABM(item);
  const bool celda = EsCelda(item);
  const unsigned char anclasContenedor = AnclasDe(&contenedor);
  const bool anchoCompleto = AncladoSoloArribaYLados(&contenedor);
  // Summed in 64 bits: the previous control may already lie at the edge of the range.
  const qint64 margen = item.Entero(P::Margen);
  qint64 left = 0, top = 0, ancho = item.Entero(P::Ancho);
  unsigned char anclas = anclasContenedor;
  if (alineacion == 1) {
    // Alignment 1 starts a new row. Outside a composite, with a previous Top of 40 and Margen 5,
    // the control goes at left 1, top 46.
    left = 1;
    // Inside a composite the row starts at the composite's Margen, or at 0 when the composite
    // itself starts a row.
    if (compuesto) left = compuesto->Entero(P::Alineacion) == 1 ? 0 : compuesto->Entero(P::Margen);
    if (!compuesto)
      top = anterior.Top + margen + 1;
    else
      top = anterior.Top + (EsPrimerHijo(item) ? compuesto->Entero(P::Margen) : margen);
    if (abm) {
      // In an ABM grid anchored right, the control leaves 81 pixels on the right. Container 400
      // and left 1 give width 318.
      if (anclasContenedor & akDerecha) ancho = contenedor.width() - left - 81;
    } else if (anchoCompleto && tipo != tiTitulo && !celda) {
      // A full-width container stretches everything but titles and cells. Container 300 and left 1
      // give width 298.
      ancho = contenedor.width() - left - 1;
    }
    // Titles, buttons and cells on a new row are anchored only left and top, so they do not
    // stretch.
    if (tipo == tiTitulo || tipo == tiBoton || celda) anclas = akIzquierda | akArriba;
  } else {
    // Alignment 0 sits beside the previous control after the margin. Alignment 2 keeps the
    // previous control's left.
    left = alineacion == 0 ? anterior.Left + margen : anterior.Left;
    const TItem previo = plxItemAnterior(item);
    if (!compuesto) {
      top = qint64(anterior.Top) + MargenAnterior(item) + 1;
    } else if (alineacion == 0) {
      top = anterior.Top;
    } else if (previo && previo->Entero(P::Alineacion) == 1) {
      top = anterior.Top;
      left = anterior.Left + margen;
    } else {
      top = anterior.Top + margen;
    }
    if (anchoCompleto) ancho = contenedor.width() - left - 1;
    // A button beside another control in an ABM grid stays pinned to the top-right corner.
    if (tipo == tiBoton && abm) anclas = akArriba | akDerecha;
  }
  qint64 alto = item.Entero(P::Alto);
  // Grids get twice their height when heights are enlarged.
  if (alturasAmpliadas && (tipo == tiGrilla || tipo == tiGrillaABM)) alto *= 2;
  // Text boxes taller than 25 get three times theirs. Alto 26 becomes 78, while Alto 25 stays 25.
  if (alturasAmpliadas && tipo == tiCuadro && alto > 25) alto *= 3;
  // Each coordinate goes through plxMedida.
  return TUbicacion{QRect(plxMedida(left), plxMedida(top), plxMedida(ancho), plxMedida(alto)),
                    anclas};
}

void Ubicar(QWidget& control, const TItemPuntoComponente& item, int tipo, const QWidget& contenedor,
            TplxRectangulo anterior, bool alturasAmpliadas) {
  const auto ubicacion = CalcularUbicacion(item, tipo, contenedor, anterior, alturasAmpliadas);
  if (!ubicacion) return;
  control.setGeometry(ubicacion->geometria);
  // A width the row cannot give yet (the title beside it is wider than the row is still) comes
  // out as none; the control keeps the right edge it was meant to have for when the row grows.
  plxAnclar(control, ubicacion->anclas,
            contenedor.width() + control.width() - ubicacion->geometria.width());
}

// The add button of an ABM grid, shown while the grid is read-only as the button that opens the
// current row's form; the grid beside it is narrower by what the button grows. Both sizes follow
// from the items each time, so neither changes twice.
const TItemPuntoComponente* BotonAgregarABM(const TItemPuntoComponente& item) {
  const TItemPuntoCompuesto* grilla = item.GetPadre();
  // Only when the parent ABM grid has BotonAgregar set. The first button child with BotonTipo 1 is
  // taken.
  if (!grilla || grilla->Tipo() != tiGrillaABM || !grilla->Logico(P::BotonAgregar)) return nullptr;
  for (const TItem& hijo : grilla->GetItems())
    if (hijo->Tipo() == tiBoton && hijo->Entero(P::BotonTipo) == 1) return hijo.get();
  return nullptr;
}

bool EsVistaABM(const TItemPuntoComponente& boton) {
  // The view button is that add button while it is read-only.
  return BotonAgregarABM(boton) == &boton && boton.Logico(P::SoloLectura);
}

// The grid of the view button's ABM grid, as wide as its place makes it less the button's growth.
void AngostarGrillaABM(QWidget& contenedor) {
  auto* grilla = HijoDeClase<TDBGrid>(contenedor);
  const TplxDatosControl* datos = plxDatosControl(grilla);
  if (!datos || !datos->Item) return;
  // The grid's width is recomputed from its own item with an empty previous rectangle, then
  // reduced by the 30 pixels the button grows leftwards.
  const auto ubicacion = CalcularUbicacion(*datos->Item, tiGrilla, contenedor, {}, false);
  if (ubicacion) grilla->resize(ubicacion->geometria.width() - 30, grilla->height());
}

}  // namespace

// ---- read-only state

void plxAplicarSoloLectura(IVistaFormulario& vista, TItemPuntoComponente& item) {
  // Items without leaf properties are left untouched.
  if (!item.TienePropiedadesHoja()) return;
  TComponentePresentadorMVP* presentador = vista.GetPresentador();
  // A cell has no point of its own, so its composite grid's item finds the point.
  const TItemPuntoComponente& base = EsCelda(item) ? *item.GetPadre() : item;
  const TPunto* punto = presentador ? plxPuntoDeItem(base, presentador->GetArchivo()) : nullptr;
  // A point marked SiempreActivado stays editable on a read-only view.
  item.Escribir(P::SoloLectura, punto && punto->SiempreActivado ? false : vista.GetSoloLectura());
}

// ---- configuration by family

void plxConfigurarCuadro(TDBEdit& control, const TItemPuntoComponente& item,
                         const TplxTablas& tablas) {
  // Runs before binding, so the bound field is shown under the cap.
  LimitarMoneda(control, item, tablas);
  ConfigurarTextoComun(control, control, item, tablas, EstadoTexto(item));
  if (EsCelda(item)) {
    // The cell's inner box is shrunk to 1 × 1.
    control.resize(1, 1);
  } else {
    // Height is twice the pixel font size less 1: an 11-pixel font gives 21. The container's inner
    // height then becomes MargenAnterior + 21 + 3.
    control.resize(control.width(), 2 * control.font().pixelSize() - 1);
    if (QWidget* contenedor = control.parentWidget())
      FijarAltoCliente(*contenedor, MargenAnterior(item) + control.height() + 3);
  }
  AplicarMarco(control, item.Logico(P::BordePlano),
               item.Logico(P::Calculado) ? kMarcoCalculado : kMarco);
}

void plxConfigurarMemo(TDBMemo& control, const TItemPuntoComponente& item, const TplxTablas& tablas,
                       bool alturasAmpliadas) {
  ConfigurarTextoComun(control, control, item, tablas, EstadoTexto(item));
  control.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The template's memo height is used unless heights are enlarged, since Ubicar has already
  // scaled those.
  if (PlantillaAplica(item) && !alturasAmpliadas) {
    control.resize(control.width(), plxMemoAlto);
    if (QWidget* contenedor = control.parentWidget())
      contenedor->resize(contenedor->width(), MargenAnterior(item) + plxMemoAlto + 2);
  }
  AplicarMarco(control, item.Logico(P::BordePlano), kMarco);
}

void plxConfigurarCuadroSeleccion(TDBButtonEdit& control, const TItemPuntoComponente& item,
                                  const TplxTablas& tablas) {
  LimitarMoneda(control, item, tablas);
  ConfigurarTextoComun(control, control, item, tablas, EstadoTexto(item));
  // A read-only selection box hides its button, so the selection cannot be opened.
  control.SetButtonVisible(!item.Logico(P::SoloLectura));
  control.SetFlatButton(item.Logico(P::BordePlano), plxColor(kBotonPlano));
  AplicarMarco(control, item.Logico(P::BordePlano),
               item.Logico(P::Calculado) ? kMarcoCalculado : kMarco);
}

void plxConfigurarLista(TDBComboBox& control, const TItemPuntoComponente& item,
                        const TplxTablas& tablas) {
  ConfigurarTextoComun(control, control, item, tablas, EstadoLista(item));
  control.setMaxVisibleItems(16);
  // Not editable: only the listed items can be chosen.
  control.setEditable(false);
  control.SetItems(item.Lista(P::Items));
}

void plxConfigurarFecha(TDBDateEdit& control, const TItemPuntoComponente& item,
                        const TplxTablas& tablas) {
  ConfigurarTextoComun(control, control, item, tablas, EstadoLista(item));
}

void plxConfigurarListaClave(TDBLookupComboBox& control, const TItemPuntoComponente& item,
                             const TplxTablas& tablas) {
  const TEstadoTexto estado = EstadoLista(item);
  AplicarFondo(control, estado.fondo);
  control.SetReadOnly(estado.soloLectura);
  // The items come from the TablaLookup table, showing CampoLookup and keyed by CampoClave.
  control.SetListSource(Fuente(item, tablas, P::TablaLookup));
  control.SetListField(item.Texto(P::CampoLookup));
  control.SetKeyField(item.Texto(P::CampoClave));
  const QString campo = item.Texto(P::Campo);
  // The bound field goes through plxCampoEnlazado first.
  Enlazar(control, Fuente(item, tablas), plxCampoEnlazado(campo));
  // A field containing '$' gets a drop-down 100 wider than the item: Ancho 150 gives 250. Any
  // other field passes 0.
  control.SetDropDownWidth(campo.contains(QLatin1Char('$')) ? item.Entero(P::Ancho) + 100 : 0);
  control.setMaxVisibleItems(16);
  AplicarFuente(control, item);
}

void plxConfigurarCasilla(QCheckBox& control, const TItemPuntoComponente& item,
                          const TplxTablas& tablas) {
  const bool soloLectura = item.Logico(P::SoloLectura);
  // A data-bound box, created when the item has a source, is bound. A plain box takes Marcado as
  // its state.
  if (auto* datos = dynamic_cast<TDBCheckBox*>(&control)) {
    datos->SetReadOnly(soloLectura);
    Enlazar(*datos, Fuente(item, tablas), item.Texto(P::Campo));
  } else {
    control.setEnabled(!soloLectura);
    control.setChecked(item.Logico(P::Marcado));
  }
  const bool plano = item.Logico(P::BordePlano);
  plxColorear(control, [&](QPalette& paleta) {
    if (plano) {
      paleta.setColor(QPalette::Highlight, plxColor(kCasillaResaltado));
      paleta.setColor(QPalette::Light, plxColor(kCasillaSeguimiento));
      paleta.setColor(QPalette::Dark, plxColor(kCasillaMarco));
    } else {
      // A non-flat box goes back to a default palette, dropping earlier roles. AplicarFuente then
      // sets its text colours again.
      paleta = QPalette();
    }
  });
  // The box shows no caption of its own.
  control.setText(QString());
  control.setAutoFillBackground(false);
  AplicarFuente(control, item);
}

void plxConfigurarOpciones(TDBRadioGroup& control, const TItemPuntoComponente& item,
                           const TplxTablas& tablas) {
  control.setAutoFillBackground(false);
  control.setTitle(QString());
  control.setFlat(true);
  // Fewer than 1 column is raised to 1.
  control.SetColumns(std::max(1, item.Entero(P::Columnas)));
  QStringList titulos = item.Lista(P::Items);
  QStringList valores = item.Lista(P::Valores);
  // Titles and values pair up to the shorter list. With 3 titles and 2 values, 2 options are
  // shown.
  const qsizetype cantidad = std::min(titulos.size(), valores.size());
  control.SetItems(titulos.mid(0, cantidad));
  control.SetValues(valores.mid(0, cantidad));
  control.setAttribute(Qt::WA_Hover, true);
  // Height is the item's Alto, not enlarged.
  control.resize(control.width(), item.Entero(P::Alto));
  control.SetReadOnly(item.Logico(P::SoloLectura));
  Enlazar(control, Fuente(item, tablas), item.Texto(P::Campo));
  AplicarFuente(control, item);
}

void plxConfigurarGrilla(TDBGrid& control, const TItemPuntoComponente& item,
                         const TplxTablas& tablas, bool alturasAmpliadas) {
  QTableView& vista = *control.View();
  control.SetHorizontalLines(plxColor(kCalculado));
  // Grids are always read-only and select whole rows only inside an ABM grid.
  control.SetReadOnly(true);
  control.SetIncrementalSearch(true);
  control.SetSorting(true);
  vista.setTextElideMode(Qt::ElideRight);
  control.SetFooterVisible(item.Logico(P::Totales));
  control.SetRowSelect(EnGrillaABM(item));
  // The font first (the factory's grid was made with it), and the columns before the data: the
  // header measures its captions once.
  control.setFont(FuenteGrilla(item));
  const auto& estilo = EstiloGrilla();
  // The palette is set only while the template applies. Without a grid style it is set back
  // unchanged.
  if (PlantillaAplica(item)) {
    QPalette paleta = vista.palette();
    if (estilo) {
      paleta.setColor(QPalette::Base, plxColor(estilo->ColorFila));
      paleta.setColor(QPalette::Text, plxColor(estilo->ColorTextoFila));
      paleta.setColor(QPalette::Highlight, plxColor(estilo->ColorSeleccion));
      paleta.setColor(QPalette::HighlightedText, plxColor(estilo->ColorTextoSeleccion));
    }
    vista.setPalette(paleta);
  }
  TDataSource* fuente = Fuente(item, tablas);

  const QStringList campos = item.Lista(P::Campos);
  const QStringList titulos = item.Lista(P::Titulos);
  const QStringList medidas = item.Lista(P::Medidas);
  const QStringList totales = item.Lista(P::TiposTotales);
  std::vector<TDBGridColumn> columnas;
  // One column per field. A missing title or width reads as empty.
  for (qsizetype i = 0; i < campos.size(); ++i) {
    TDBGridColumn columna;
    columna.Title = plxExpandirAnio(titulos.value(i));
    columna.Width = ConvertFieldValue(medidas.value(i), ftInteger).toInt();
    columna.FieldName = campos[i];
    if (i < totales.size()) {
      // The whole lowercased text is the key: "Sum" gives skSum, but "count" gives skNone.
      static const QHash<QString, TSummaryKind> kTipos = {{QStringLiteral("max"), skMax},
                                                          {QStringLiteral("sum"), skSum},
                                                          {QStringLiteral("min"), skMin},
                                                          {QStringLiteral("cou"), skCount},
                                                          {QStringLiteral("ave"), skAverage}};
      columna.Summary = kTipos.value(totales[i].toLower(), skNone);
    }
    // Text columns may show two lines.
    if (TipoCampo(fuente, campos[i]) == ftString) columna.MaxLines = 2;
    columnas.push_back(std::move(columna));
  }
  std::vector<int> anchos;
  // Widths are copied before the columns are moved into the grid.
  for (const TDBGridColumn& columna : columnas) anchos.push_back(columna.Width);
  control.SetColumns(std::move(columnas));
  control.SetDataSource(fuente);
  control.SetAutoRowHeight(alturasAmpliadas);
  // Without AutoAjustarColumnas an empty list is passed, which removes any earlier adjuster.
  TAjusteColumnas::Aplicar(control,
                           item.Logico(P::AutoAjustarColumnas) ? anchos : std::vector<int>());
}

void plxConfigurarBoton(QAbstractButton& control, const TItemPuntoComponente& item,
                        const TplxTablas& tablas) {
  (void)tablas;
  const int tipo = item.Entero(P::BotonTipo);
  // The item's Punto is kept in the control's data.
  plxAsignarDatosControl(&control).Punto = item.Entero(P::Punto);
  control.setText(item.Texto(P::Titulo));
  // The help button (kind 4) stays enabled on read-only views.
  control.setEnabled(tipo == 4 || !item.Logico(P::SoloLectura));
  static const char* const kGlifos[] = {"", "AGREGAR", "MODIFICAR", "ELIMINAR", "AYUDARAPIDA"};
  // A glyph is shown only for kinds 0 to 4 with MostrarImagen. Kind 0 names an empty glyph.
  const bool imagen = item.Logico(P::MostrarImagen) && tipo >= 0 && tipo <= 4;
  control.setIcon(imagen ? plxGlifo(QString::fromLatin1(kGlifos[tipo])) : QIcon());
  if (tipo == 1 && EsVistaABM(item)) {
    control.setIcon(plxGlifo(QStringLiteral("VISUALIZAR")));
    control.setText(kTituloVer);
    // Grows 30 pixels leftwards and 12 downwards: at x 300 and width 75 it becomes x 270, width
    // 105. Ubicar resets the geometry before each configuration, so the growth is never added
    // twice.
    control.setGeometry(control.x() - 30, control.y(), control.width() + 30, control.height() + 12);
    control.setEnabled(true);
    if (QWidget* contenedor = control.parentWidget()) AngostarGrillaABM(*contenedor);
  }
  if (tipo == 4) {
    // The help button takes no focus and shows no hover.
    control.setFocusPolicy(Qt::NoFocus);
    control.setAttribute(Qt::WA_Hover, false);
    if (PlantillaAplica(item)) {
      // With the template, the container is fitted around the button.
      control.resize(plxBotonAyudaAncho, plxBotonAyudaAlto);
      if (QWidget* contenedor = control.parentWidget()) {
        if (item.Entero(P::Alineacion) == 0) {
          // Beside another control, the container is Margen + width + 1 wide. Margen 4 and width
          // 20 give 25.
          contenedor->resize(item.Entero(P::Margen) + control.width() + 1, contenedor->height());
          FijarAltoCliente(*contenedor, MargenAnterior(item) + control.height() + 1);
        } else {
          // On its own row, the container is one wider than the button and Margen + height + 1
          // high.
          contenedor->resize(control.width() + 1, item.Entero(P::Margen) + control.height() + 1);
        }
      }
    }
  }
  QPalette paleta = control.palette();
  paleta.setColor(QPalette::Button, plxColor(kCaraBoton));
  control.setPalette(paleta);
  AplicarFuente(control, item);
}

void plxConfigurarTitulo(QLabel& control, const TItemPuntoComponente& item,
                         const TplxTablas& tablas, bool autoAltura) {
  (void)tablas;
  control.setWordWrap(true);
  control.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  control.setAutoFillBackground(false);
  control.setTextFormat(Qt::PlainText);
  // Years are expanded before the link check and before measuring.
  const QString leyenda = plxExpandirAnio(item.Texto(P::Titulo));
  QString titulo = leyenda;
  AplicarFuente(control, item);
  QWidget* contenedor = control.parentWidget();
  const TItemPuntoCompuesto* compuesto = CompuestoTitulo(item);
  const bool enlace = plxTituloEnlace(leyenda);
  // Only a link title keeps a Punto. Others get 0.
  plxAsignarDatosControl(&control).Punto = enlace ? item.Entero(P::Punto) : 0;
  if (enlace) {
    // A link's first character is not shown.
    titulo.remove(0, 1);
    QFont fuente = control.font();
    fuente.setUnderline(true);
    control.setFont(fuente);
    QPalette paleta = control.palette();
    // Link colour comes from the application's palette.
    paleta.setColor(QPalette::WindowText, QGuiApplication::palette().color(QPalette::Link));
    control.setPalette(paleta);
    control.setCursor(Qt::PointingHandCursor);
  } else {
    control.unsetCursor();
  }
  control.setText(titulo);
  int ancho = item.Entero(P::Ancho);
  // Outside a composite, a full-width container stretches the title to its right edge less 1.
  if (!compuesto && contenedor && AncladoSoloArribaYLados(contenedor))
    ancho = contenedor->width() - control.x() - 1;
  control.resize(ancho, item.Entero(P::Alto));
  if (!compuesto && contenedor) plxAnclar(control, AnclasDe(contenedor), contenedor->width());
  // Automatic height is applied only to captions longer than one character outside a composite.
  if (autoAltura && !compuesto && leyenda.size() > 1) {
    const QRect medida = QFontMetrics(control.font())
                             .boundingRect(QRect(0, 0, control.width(), 0),
                                           Qt::TextWordWrap | Qt::TextExpandTabs, titulo);
    // The measured wrapped height plus 13: two 13-pixel lines give 39. The container's client
    // height then follows.
    control.resize(control.width(), medida.height() + 13);
    if (contenedor) FijarAltoCliente(*contenedor, MargenAnterior(item) + control.height() + 3);
  }
  if (compuesto) {
    // Inside a composite, the title is exactly as wide as its text.
    control.resize(QFontMetrics(control.font()).horizontalAdvance(titulo), control.height());
    if (contenedor && !(AnclasDe(contenedor) & akDerecha) && compuesto->Cantidad() > 1) {
      TItemPuntoComponente& segundo = *compuesto->GetItem(1);
      // The second child's item gets the width left over. Content 300, title 80 and Margen 4 give
      // 210. It is written to the item, so it reaches that control when it is placed from the
      // item.
      segundo.Escribir(P::Ancho, contenedor->contentsRect().width() - control.width() -
                                     segundo.Entero(P::Margen) - 6);
    }
  }
}

void plxConfigurarNavegador(TPanelNavegador& control, const TItem& item, const TplxTablas& tablas) {
  control.SetItem(item);
  // While required fields are being checked, the navigator is left unbound.
  if (!plxVerificandoRequeridos) control.SetDataSource(Fuente(*item, tablas));
  control.CrearControles();
}

void plxConfigurarCelda(TvfCelda& control, const TItem& item, const TplxTablas& tablas) {
  control.SetItem(item);
  // A title cell only sets its kind and is not bound.
  if (item->Tipo() == tiTitulo) {
    control.SetTipo(tcTitulo);
    return;
  }
  // The settings between IniciarCambios and TerminarCambios form one change.
  control.IniciarCambios();
  const QString campo = item->Texto(P::Campo);
  auto marca = [&campo](const char* marcador) {
    return campo.contains(QLatin1String(marcador), Qt::CaseInsensitive);
  };
  // Markers are matched anywhere in the field, ignoring case. "Calc$Importe" makes a read-only
  // text cell.
  const bool lista = marca("lookup$");
  const bool soloLectura = marca("calc$") || (!lista && item->Logico(P::Calculado));
  const bool bloqueada =
      marca("total$") || (!lista && (item->Logico(P::Autollenado) || item->Logico(P::SoloLectura)));
  control.SetTipo(lista ? tcLista : tcTexto);
  control.SetSoloLectura(soloLectura);
  control.SetBloqueada(bloqueada);
  // Inner controls are configured only in cells that can be edited.
  if (!soloLectura && !bloqueada) {
    if (lista && control.ListaInterna())
      plxConfigurarListaClave(*control.ListaInterna(), *item, tablas);
    else if (!lista && control.CuadroInterno())
      plxConfigurarCuadro(*control.CuadroInterno(), *item, tablas);
  }
  control.SetDataSource(Fuente(*item, tablas));
  control.SetDataField(plxCampoEnlazado(campo));
  control.TerminarCambios();
}

void plxConfigurarSeparador(QFrame& control, const TItemPuntoComponente& item) {
  control.setFrameShape(QFrame::HLine);
  control.setFrameShadow(QFrame::Plain);
  control.setAutoFillBackground(false);
  QPalette paleta = control.palette();
  paleta.setColor(QPalette::WindowText, plxColor(kSeparador));
  control.setPalette(paleta);
  control.resize(control.width(), item.Entero(P::Alto));
}

// ---- grid style and frames

void plxFijarEstiloGrilla(std::optional<TplxEstiloGrilla> estilo) {
  // An empty style makes grids fall back to the template's font.
  EstiloGrilla() = std::move(estilo);
}

const std::optional<TplxEstiloGrilla>& plxEstiloGrilla() {
  return EstiloGrilla();
}

void plxRegistrarMarco(const QString& clase, TplxFabricaMarco fabrica) {
  // Lowercased, so a class registers once whatever its case.
  Marcos().insert(clase.toLower(), std::move(fabrica));
}

void plxQuitarMarco(const QString& clase) {
  Marcos().remove(clase.toLower());
}

QWidget* plxCrearControl(const QString& nombre, QWidget* padre) {
  // Looks up "t" plus the lowercased name: "MiMarco" finds a factory registered as "TMiMarco".
  const auto fabrica = Marcos().constFind(QStringLiteral("t") + nombre.toLower());
  if (fabrica == Marcos().constEnd()) return nullptr;
  QWidget* marco = (*fabrica)(padre);
  // A frame that its factory placed elsewhere is moved under the wanted parent.
  if (marco && marco->parentWidget() != padre) marco->setParent(padre);
  return marco;
}

// ---- creation

namespace {

// Whether the control, or a control inside it (the options of a group, a grid's table), is
// reached by the keyboard.
bool TomaFoco(const QWidget& control) {
  // Only the Tab bit counts. A click-only control is not marked.
  if (control.focusPolicy() & Qt::TabFocus) return true;
  const auto hijos = control.findChildren<QWidget*>();
  return std::any_of(hijos.begin(), hijos.end(),
                     [](const QWidget* hijo) { return hijo->focusPolicy() & Qt::TabFocus; });
}

// Every control the keyboard reaches shows where the keys go.
void Configurar(IVistaFormulario& vista, QWidget& control, const TItem& puntero, int tipo,
                const TplxTablas& tablas) {
  const TItemPuntoComponente& item = *puntero;
  // Cells are dispatched first, whatever their kind.
  if (auto* celda = dynamic_cast<TvfCelda*>(&control)) {
    plxConfigurarCelda(*celda, puntero, tablas);
    return;
  }
  switch (tipo) {
    case tiTitulo:
      if (auto* titulo = dynamic_cast<QLabel*>(&control))
        plxConfigurarTitulo(*titulo, item, tablas, vista.GetAutoAlturaTitulos());
      break;
    case tiCuadro:
      if (auto* memo = dynamic_cast<TDBMemo*>(&control))
        plxConfigurarMemo(*memo, item, tablas, vista.GetAlturasAmpliadas());
      else if (auto* edicion = dynamic_cast<TDBEdit*>(&control))
        plxConfigurarCuadro(*edicion, item, tablas);
      break;
    case tiCuadroSeleccion:
      if (auto* seleccion = dynamic_cast<TDBButtonEdit*>(&control))
        plxConfigurarCuadroSeleccion(*seleccion, item, tablas);
      break;
    case tiLista:
      if (auto* fecha = dynamic_cast<TDBDateEdit*>(&control))
        plxConfigurarFecha(*fecha, item, tablas);
      else if (auto* lista = dynamic_cast<TDBComboBox*>(&control))
        plxConfigurarLista(*lista, item, tablas);
      break;
    case tiListaClave:
      if (auto* lista = dynamic_cast<TDBLookupComboBox*>(&control))
        plxConfigurarListaClave(*lista, item, tablas);
      break;
    case tiCasilla:
      if (auto* casilla = dynamic_cast<QCheckBox*>(&control))
        plxConfigurarCasilla(*casilla, item, tablas);
      break;
    case tiOpciones:
      if (auto* opciones = dynamic_cast<TDBRadioGroup*>(&control))
        plxConfigurarOpciones(*opciones, item, tablas);
      break;
    case tiGrilla:
      if (auto* grilla = dynamic_cast<TDBGrid*>(&control))
        plxConfigurarGrilla(*grilla, item, tablas, vista.GetAlturasAmpliadas());
      break;
    case tiBoton:
      if (auto* boton = dynamic_cast<QAbstractButton*>(&control))
        plxConfigurarBoton(*boton, item, tablas);
      break;
    case tiSeparador:
      if (auto* separador = dynamic_cast<QFrame*>(&control))
        plxConfigurarSeparador(*separador, item);
      break;
    case tiNavegadorABM:
      if (auto* navegador = dynamic_cast<TPanelNavegador*>(&control))
        plxConfigurarNavegador(*navegador, puntero, tablas);
      return;  // its own controls carry their marks
    default:
      break;
  }
  // Each cast fails quietly for a mismatched widget. The focus mark is still applied.
  if (TomaFoco(control)) plxMarcarFoco(control);
}

bool FueraDelContenedor(const IVistaFormulario& vista, const TItemPuntoComponente& item) {
  const TComponentePresentadorMVP* presentador = vista.GetPresentador();
  // A first child, or any item of a presenter without tables, goes in the scroll host instead of
  // its container.
  return EsPrimerHijo(item) || (presentador && presentador->SinTablas());
}

// Puts a widget at the top of the scroll host, as wide as the host.
void AlinearArriba(QWidget& widget, QWidget& host) {
  widget.setParent(&host);
  widget.setGeometry(0, 0, host.width(), widget.height());
  // Anchored left, top and right, so it follows the host's width.
  plxAnclar(widget, akIzquierda | akArriba | akDerecha, host.width());
  widget.show();
}

QWidget* CrearCuadro(const TItemPuntoComponente& item, QWidget* contenedor,
                     const TplxTablas& tablas) {
  // Taller than 30 means a memo. Alto 31 gives a memo, 30 a single line, and plxRenovarControl
  // uses the same limit.
  if (item.Entero(P::Alto) > 30) return new TDBMemo(contenedor);
  const TFieldType tipo = TipoCampo(Fuente(item, tablas), item.Texto(P::Campo));
  // Currency is tested before the general numeric test, so a currency field gets the currency
  // editor.
  if (tipo == ftCurrency) return new TDBCurrencyEdit(contenedor);
  if (IsNumericType(tipo)) return new TDBNumericEdit(contenedor);
  return new TDBEdit(contenedor);
}

// The control of a leaf kind, on the container; none for the kinds without one.
QWidget* CrearPorTipo(IVistaFormulario& vista, const TItemPuntoComponente& item, int tipo,
                      QWidget* contenedor, const TplxTablas& tablas) {
  // A cell's title, box or key list becomes a TvfCelda, whatever the field's type.
  if (EsCelda(item) && (tipo == tiTitulo || tipo == tiCuadro || tipo == tiListaClave))
    return new TvfCelda(contenedor);
  switch (tipo) {
    case tiTitulo:
      return new QLabel(contenedor);
    case tiCuadro:
      return CrearCuadro(item, contenedor, tablas);
    case tiLista: {
      const TFieldType campo = TipoCampo(Fuente(item, tablas), item.Texto(P::Campo));
      // A list bound to a date field becomes a date editor.
      if (campo == ftDate) return new TDBDateEdit(contenedor);
      return new TDBComboBox(contenedor);
    }
    case tiCasilla:
      // With a data source the check box is data-bound. Without one it is a plain box holding
      // Marcado.
      if (Fuente(item, tablas)) return new TDBCheckBox(contenedor);
      return new QCheckBox(contenedor);
    case tiOpciones:
      return new TDBRadioGroup(contenedor);
    case tiGrilla:
      return new TDBGrid(contenedor, FuenteGrilla(item));
    case tiBoton: {
      auto* boton = new TBotonGlifo(contenedor);
      // The handler keeps a reference to the view, so the view must outlive the button. qvProteger
      // wraps the click.
      QObject::connect(boton, &QAbstractButton::clicked, boton,
                       [&vista, boton] { qv::qvProteger([&] { vista.PulsarBoton(boton); }); });
      return boton;
    }
    case tiSeparador:
      return new QFrame(contenedor);
    case tiListaClave:
      return new TDBLookupComboBox(contenedor);
    case tiNavegadorABM:
      // A navigator outside its container moves that container to the top of the scroll host.
      if (!plxVerificandoRequeridos && FueraDelContenedor(vista, item))
        AlinearArriba(*contenedor, *vista.GetScrollHost());
      return new TPanelNavegador(&vista, contenedor);
    case tiCuadroSeleccion: {
      auto* cuadro = new TDBButtonEdit(contenedor);
      cuadro->OnButtonClick = [&vista](TDBButtonEdit* control) {
        qv::qvProteger([&] { vista.PulsarSeleccion(control); });
      };
      return cuadro;
    }
    default:
      return nullptr;
  }
}

TplxControlCreado Marcador(TplxRectangulo anterior) {
  TplxControlCreado creado;
  // A marker places nothing and passes the previous rectangle on unchanged.
  creado.Rectangulo = anterior;
  creado.Marcador = true;
  return creado;
}

TplxControlCreado CrearMarco(IVistaFormulario& vista, const TItemPuntoComponente& item,
                             QWidget* contenedor, TplxRectangulo anterior,
                             const TplxTablas& tablas) {
  // While required fields are being checked, no frames are built.
  if (plxVerificandoRequeridos) return Marcador(anterior);
  const bool enHost = FueraDelContenedor(vista, item);
  QWidget* padre = enHost ? vista.GetScrollHost() : contenedor;
  const QString clase = item.Texto(P::Frame);
  QWidget* marco = clase.isEmpty() ? nullptr : plxCrearControl(clase, padre);
  // A frame that should sit in the host but could not be made shows the error and is reported with
  // Colocado false.
  if (!marco && enHost && !clase.isEmpty()) {
    qv::qvMensaje(kSinMarco, qv::mtError);
    TplxControlCreado creado;
    creado.Rectangulo = anterior;
    creado.Colocado = false;
    return creado;
  }
  // An empty class, or a failed frame inside a container, just leaves a marker.
  if (!marco) return Marcador(anterior);
  // A frame that accepts data gets the item's source, and only when one is found.
  if (auto* datos = dynamic_cast<IplxMarcoDatos*>(marco))
    if (TDataSource* fuente = Fuente(item, tablas)) datos->SetDataSource(fuente);
  // The frame is registered with the view under the item's ID.
  vista.AgregarContenedor(item.GetID(), marco);
  TplxControlCreado creado;
  creado.Control = marco;
  creado.Rectangulo = anterior;
  // A host frame is put at the top of the host at full width.
  if (enHost) AlinearArriba(*marco, *padre);
  return creado;
}

}  // namespace

TplxRectangulo plxUbicarYConfigurar(IVistaFormulario& vista, QWidget* control, const TItem& item,
                                    QWidget* contenedor, TplxRectangulo anterior) {
  const int tipo = plxTipoComponente(*item);
  // Read-only state comes first because the configurers read SoloLectura. Placement comes before
  // configuration because configurers resize from the placed geometry.
  plxAplicarSoloLectura(vista, *item);
  if (contenedor) Ubicar(*control, *item, tipo, *contenedor, anterior, vista.GetAlturasAmpliadas());
  Configurar(vista, *control, item, tipo, TablasDe(vista));
  // The object name is cleared.
  control->setObjectName(QString());
  // The control's data keeps its item, which AngostarGrillaABM later reads.
  plxAsignarDatosControl(control).Item = item;
  // The control's bounds are returned as the rectangle for the item that follows.
  return Limites(*control);
}

TplxControlCreado plxCrearControlItem(IVistaFormulario& vista, const TItem& item,
                                      QWidget* contenedor, TplxRectangulo anterior) {
  const int tipo = plxTipoComponente(*item);
  const TplxTablas tablas = TablasDe(vista);
  if (tipo == tiContenedor) {
    TplxControlCreado creado = CrearMarco(vista, *item, contenedor, anterior, tablas);
    // Markers and failed frames are returned as they are.
    if (!creado.Control) return creado;
    // A first child was already put at the top of the host, so it is not placed again.
    if (!EsPrimerHijo(*item))
      creado.Rectangulo = plxUbicarYConfigurar(vista, creado.Control, item, contenedor, anterior);
    creado.Control->show();
    return creado;
  }
  TplxControlCreado creado;
  creado.Rectangulo = anterior;
  creado.Control = CrearPorTipo(vista, *item, tipo, contenedor, tablas);
  // Kinds without a widget pass the previous rectangle on.
  if (!creado.Control) return creado;
  creado.Rectangulo = plxUbicarYConfigurar(vista, creado.Control, item, contenedor, anterior);
  creado.Control->show();
  return creado;
}

TplxControlCreado plxRenovarControl(IVistaFormulario& vista, QWidget* control, const TItem& item,
                                    QWidget* contenedor, TplxRectangulo anterior) {
  const int tipo = plxTipoComponente(*item);
  // A missing container control is not rebuilt and only leaves a marker.
  if (!control && tipo == tiContenedor) return Marcador(anterior);
  const bool memo = dynamic_cast<TDBMemo*>(control) != nullptr;
  // A text box whose height crossed the memo limit of 30 is destroyed and made again as the other
  // kind.
  if (control && tipo == tiCuadro && memo != (item->Entero(P::Alto) > 30)) {
    delete control;
    control = nullptr;
  }
  if (!control) return plxCrearControlItem(vista, item, contenedor, anterior);
  TplxControlCreado creado;
  creado.Control = control;
  creado.Rectangulo = plxUbicarYConfigurar(vista, control, item, contenedor, anterior);
  return creado;
}

}  // namespace plx
