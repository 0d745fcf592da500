// plxVistaFormulario.h — the form view as its presenter, its containers, the control factories and
// the record navigator reach it: its events, its switches, its surfaces and the handlers that the
// controls it creates call back.
#pragma once
#include "framework/plxEstilo.h"
#include "framework/plxItems.h"
#include "framework/plxObservador.h"

#include <QList>
#include <QPoint>
#include <functional>
#include <optional>
#include <set>

class QObject;
class QWidget;

namespace plx {

class TComponentePresentadorMVP;
class TPanelContenedor;

struct TplxPuntoInformacion {
  int Punto = -1;
  int SubPunto = -1;
  bool operator==(const TplxPuntoInformacion&) const = default;
};

// What an item dialog reports when it closes.
struct TplxDetalleCerrarInformacion {
  int Punto = 0;                  // the point the dialog showed
  int PuntoRaiz = 0;              // the point of the outermost item dialog open
  int Resultado = 0;              // the dialog's result: 1 for the accept button
  TDataSource* Fuente = nullptr;  // the data source of the dialog's record, when there is one
};

using TplxControlEvento =
    std::function<void(QObject* control, const TplxControlEventoInformacion& informacion)>;
using TplxPulsarEvento = std::function<void(const TItem& item, QPoint posicion)>;
using TplxSeleccionEvento = std::function<void(const TItem& item, bool seleccionado)>;
using TplxDetalleEvento = std::function<void(TplxPuntoInformacion punto)>;
using TplxDetalleCerrarEvento =
    std::function<void(const TplxDetalleCerrarInformacion& informacion)>;
using TplxNotificacionEvento = std::function<void(QObject* control)>;

// A view's events, by number. Two more that nothing raises or listens to are left out.
struct TplxEventosVista {
  TplxControlEvento AlEvento1;  // 1 and 2: raised by others, wired by the builder
  TplxControlEvento AlEvento2;
  TplxControlEvento AlNavegar;              // 3: the record navigator moved or refreshed
  TplxControlEvento AlCambiarValor;         // 4: a check box or option group changed
  TplxPulsarEvento AlPulsar;                // 5: a click on the composite panel or a container
  TplxControlEvento AlControlEvento;        // 6: a button, the selection box, a link title
  TplxDetalleEvento AlDetalleIniciar;       // 8: before the selection dialog opens
  TplxNotificacionEvento AlCambiar;         // 9: a text or value change
  TplxDetalleCerrarEvento AlDetalleCerrar;  // 11: raised by the item dialog, wired by the builder
  TplxSeleccionEvento AlSeleccionar;        // 12: a container or the composite panel (de)selected
};

class IVistaFormulario : public IObservadorModelo {
 public:
  using IObservadorModelo::Actualizar;

  virtual TplxEventosVista& Eventos() = 0;
  virtual TComponentePresentadorMVP* GetPresentador() const = 0;
  virtual void SetPresentador(TComponentePresentadorMVP* presentador) = 0;

  // Enables or disables every control but the record navigators'; nothing while unhosted or busy.
  // Enabling leaves the targets of the containers' actions as their controls' values ask.
  virtual void Habilitar(bool habilitar) = 0;
  // Enables or disables the controls of the containers whose item's EventoID, folded to 0..255,
  // is in eventos; disabling with limpiar also empties their data edits and grids.
  virtual bool HabilitarEventos(const std::set<int>& eventos, bool habilitar, bool limpiar) = 0;
  // Hooks (true) or unhooks the data handlers of every container's controls.
  virtual void EnlazarEventos(bool enlazar) = 0;
  // Whether the scroll host is busy building controls.
  virtual bool Ocupada() const = 0;
  // Mode 0 rebuilds from the model; 1 and 3 refresh keeping the containers; 2 refreshes after a
  // read-only change.
  virtual void Actualizar(TObservable* modelo, int modo) = 0;
  // Frees every control of the composite panel and empties the containers list.
  virtual void LiberarControles() = 0;
  // The top of the container of the item with that ID, when the view has one.
  virtual std::optional<int> PosicionContenedor(int id) const = 0;
  // Sets the composite panel's vertical scroll position.
  virtual void Desplazar(int posicion) = 0;
  // The first container, in layout order, whose item's EventoID is the number.
  virtual TPanelContenedor* GetContenedor(int numero) const = 0;
  // Every container, in layout order.
  virtual QList<TPanelContenedor*> GetContenedores() const = 0;
  // Lists a frame placed without a container under its item's number.
  virtual void AgregarContenedor(int numero, QWidget* control) = 0;

  virtual bool GetSoloLectura() const = 0;
  virtual void SetSoloLectura(bool soloLectura) = 0;
  // Grids twice and tall text boxes three times as high.
  virtual bool GetAlturasAmpliadas() const = 0;
  // Free-standing titles take the height of their wrapped text.
  virtual bool GetAutoAlturaTitulos() const = 0;
  virtual void SetAutoAlturaTitulos(bool autoAltura) = 0;
  virtual bool GetSeleccionable() const = 0;
  virtual bool GetBordes() const = 0;
  // A click on a container leaves the others selected.
  virtual bool GetSinDeseleccionar() const = 0;
  // The scroll host "frmVistaPLX" and, inside it, the containers' parent "pnlCompuesto".
  virtual QWidget* GetScrollHost() const = 0;
  virtual QWidget* GetPanelCompuesto() const = 0;

  // The click of an item button (kind 13) and of a selection box's button (kind 17); the control
  // carries its item.
  virtual void PulsarBoton(QWidget* boton) = 0;
  virtual void PulsarSeleccion(QWidget* cuadro) = 0;
};

}  // namespace plx
