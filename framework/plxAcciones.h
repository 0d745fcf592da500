// plxAcciones.h — the actions of an item: lines that, by the value of the item's list control,
// enable or disable other items by their EventoID; reading them, and deciding what a change of
// the value does.
#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <set>
#include <vector>

namespace plx {

// One action line: the items whose EventoID folds into Eventos follow the control's value
// against Valor.
struct TplxAccion {
  int Valor = 0;
  std::set<int> Eventos;  // 0 to 255
};

// A line as read: the action, none when the line gives none, and whether all of a line that is
// not blank was read.
struct TplxLineaAccion {
  std::optional<TplxAccion> Accion;
  bool Entera = true;
};

// Reads a line: two characters that are not interpreted, the decimal value up to the first "|"
// after them, then EventoID numbers separated by blanks (larger than 255 folded); a closing
// character that is not a digit is ignored. A piece that is not a number of 0 or more is skipped;
// a line without "|" or whose value is not a decimal integer gives no action. A blank line gives
// none and is whole.
TplxLineaAccion plxLeerAccion(const QString& linea);

// The actions of an item's lines, in order, with what does not read skipped.
std::vector<TplxAccion> plxLeerAcciones(const QStringList& lineas);

// The lines of which something does not read, each as "Error de formato PLX. La acción "…" no es
// válida.", in order.
QStringList plxAccionesInvalidas(const QStringList& lineas);

// The list controls whose value drives actions.
enum class TplxControlAccion {
  Casilla,     // check box: 0 unchecked, 1 checked
  Opciones,    // option group: the index of the chosen option
  Lookup,      // lookup list: the integer key
  ListaDatos,  // data list: the integer value of its field
};

struct TplxHabilitacion {
  std::set<int> Eventos;
  bool Habilitar = false;
};

// The enabling and disabling that a value implies, in line order; a line without items gives
// none. A check box or option group enables a line's items while its value differs from the
// line's, a lookup or data list while it equals it (no value equals none).
std::vector<TplxHabilitacion> plxHabilitaciones(const std::vector<TplxAccion>& acciones,
                                                TplxControlAccion control,
                                                std::optional<int> valor);

// A change of a list control's value, as its container sees it.
struct TplxCambio {
  TplxControlAccion Control = TplxControlAccion::Casilla;
  std::optional<int> Valor;
  int ValorAnterior = 0;    // the container's last value of the control
  bool DelUsuario = false;  // the user made it: not loading, scrolling or hooking
  bool VistaOcupada = false;
  bool InsertandoEnSuVista = false;  // the bound data set is inserting, in the view's own sheet
  std::set<int> GrillasConFilas;     // folded EventoIDs of the grids that hold rows now
};

struct TplxDecision {
  std::vector<TplxHabilitacion> Habilitaciones;
  // Ask "La opción seleccionada causará la pérdida de información relacionada. ¿Desea
  // continuar?" first; No brings the last value back and applies nothing.
  bool Preguntar = false;
  bool Limpiar = false;       // the items disabled lose their values
  bool SegundoAviso = false;  // the option group tells its listeners again once applied
};

// What a change does. Only a change of the user's asks, clears or gives the second notice; any
// other only enables and disables. A check box asks when its new state disables items, an option
// group when its new index disables items that its last one did not, outside a busy view and a
// new record of the view's own sheet; any change of the user's asks when it would disable a grid
// that holds rows.
TplxDecision plxDecidirAcciones(const std::vector<TplxAccion>& acciones, const TplxCambio& cambio);

}  // namespace plx
