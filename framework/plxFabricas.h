// plxFabricas.h — the controls of a form view's items: chosen by the item's kind, created on the
// item's container, placed from the item's layout properties, made read-only or not, configured
// from the item's properties and bound by name to the presentation's data sources.
#pragma once
#include "framework/plxEstilo.h"
#include "framework/plxItems.h"
#include "framework/plxVistaFormulario.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QFrame;
class QLabel;
class QWidget;
class TDataSource;
class TDBButtonEdit;
class TDBComboBox;
class TDBDateEdit;
class TDBEdit;
class TDBGrid;
class TDBLookupComboBox;
class TDBMemo;
class TDBRadioGroup;

namespace plx {

class TPanelNavegador;
class TvfCelda;

// A control's bounds in its parent: Right = Left + width, Bottom = Top + height.
struct TplxRectangulo {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const TplxRectangulo&) const = default;
};

struct TplxControlCreado {
  QWidget* Control = nullptr;  // none for a composite, a placeholder or a frame that failed
  TplxRectangulo Rectangulo;   // the control's bounds; the incoming rectangle when none was placed
  // A container item (kind 15) without a frame: the view makes its container the placeholder
  // (single border, the item's Frame text as bold caption, frame mode).
  bool Marcador = false;
  // False when the item's frame could not be loaded: the user was told, the item has no control.
  bool Colocado = true;
};

using TplxTablas = QList<TDataSource*>;

// Creates the control of one item on its container, places and configures it. The data sources
// come from the view's presenter (none without one). The container's anchors are read from its
// record (plxDatosControl), left and top when it has none. A container item that is the first
// child of its parent, or any while the presenter's selection flag is set, puts its frame on the
// view's scroll host and lists it with the view (AgregarContenedor); a record navigator in that
// place moves its container onto the scroll host.
TplxControlCreado plxCrearControlItem(IVistaFormulario& vista, const TItem& item,
                                      QWidget* contenedor, TplxRectangulo anterior);

// Places an existing control, makes it read-only or not and configures it again; its record
// (plxDatosControl) refers to the item afterwards. Returns its bounds.
TplxRectangulo plxUbicarYConfigurar(IVistaFormulario& vista, QWidget* control, const TItem& item,
                                    QWidget* contenedor, TplxRectangulo anterior);

// A refresh of an item's control: none, or a text box whose Alto crossed 30 (the old control is
// deleted), gets a new one; any other is placed and configured again in place.
TplxControlCreado plxRenovarControl(IVistaFormulario& vista, QWidget* control, const TItem& item,
                                    QWidget* contenedor, TplxRectangulo anterior);

// The item's SoloLectura as its point decides: False when the point (for a cell, the grid's)
// is always active, else the view's read-only flag.
void plxAplicarSoloLectura(IVistaFormulario& vista, TItemPuntoComponente& item);

// Configuration by family, from the item's properties, bound to the sources of the list.
void plxConfigurarCuadro(TDBEdit& control, const TItemPuntoComponente& item,
                         const TplxTablas& tablas);
void plxConfigurarMemo(TDBMemo& control, const TItemPuntoComponente& item, const TplxTablas& tablas,
                       bool alturasAmpliadas);
void plxConfigurarCuadroSeleccion(TDBButtonEdit& control, const TItemPuntoComponente& item,
                                  const TplxTablas& tablas);
void plxConfigurarLista(TDBComboBox& control, const TItemPuntoComponente& item,
                        const TplxTablas& tablas);
void plxConfigurarFecha(TDBDateEdit& control, const TItemPuntoComponente& item,
                        const TplxTablas& tablas);
void plxConfigurarListaClave(TDBLookupComboBox& control, const TItemPuntoComponente& item,
                             const TplxTablas& tablas);
// A data check box (TDBCheckBox) or a plain one, which takes the item's Marcado.
void plxConfigurarCasilla(QCheckBox& control, const TItemPuntoComponente& item,
                          const TplxTablas& tablas);
void plxConfigurarOpciones(TDBRadioGroup& control, const TItemPuntoComponente& item,
                           const TplxTablas& tablas);
// The grid's columns and totals; EConvertError when a Medidas entry is not a number.
void plxConfigurarGrilla(TDBGrid& control, const TItemPuntoComponente& item,
                         const TplxTablas& tablas, bool alturasAmpliadas);
void plxConfigurarBoton(QAbstractButton& control, const TItemPuntoComponente& item,
                        const TplxTablas& tablas);
// autoAltura: a free-standing title takes the height of its text wrapped to its width.
void plxConfigurarTitulo(QLabel& control, const TItemPuntoComponente& item,
                         const TplxTablas& tablas, bool autoAltura);
void plxConfigurarSeparador(QFrame& control, const TItemPuntoComponente& item);
// Gives the navigator its item and, unless the required check runs, its data source.
void plxConfigurarNavegador(TPanelNavegador& control, const TItem& item, const TplxTablas& tablas);
// A title cell, or a text or lookup cell whose Campo markers ("lookup$", "calc$", "total$", in
// any case) make it read-only or locked; it binds the field after the last "$".
void plxConfigurarCelda(TvfCelda& control, const TItem& item, const TplxTablas& tablas);

// The look of the grids that views create from now on, set by the presentation window; without
// one, grids keep the template's font and the platform's colours.
struct TplxEstiloGrilla {
  QString FuenteNombre;
  int FuenteSize = 8;
  TColor ColorFila = clWindow;
  TColor ColorTextoFila = clWindowText;
  TColor ColorSeleccion = clHighlight;
  TColor ColorTextoSeleccion = clHighlightText;
};
void plxFijarEstiloGrilla(std::optional<TplxEstiloGrilla> estilo);
const std::optional<TplxEstiloGrilla>& plxEstiloGrilla();

// The frame classes that container items name by class ("T" + their Frame text, ignoring case).
using TplxFabricaMarco = std::function<QWidget*(QWidget* padre)>;
void plxRegistrarMarco(const QString& clase, TplxFabricaMarco fabrica);
void plxQuitarMarco(const QString& clase);
// A new frame of the registered class "T" + nombre on the parent; none when it is not registered.
QWidget* plxCrearControl(const QString& nombre, QWidget* padre);

// Implemented by a frame that shows the records of a data source.
class IplxMarcoDatos {
 public:
  virtual ~IplxMarcoDatos() = default;
  virtual void SetDataSource(TDataSource* fuente) = 0;
};

}  // namespace plx
