// plxContenedores.h — the surfaces of a form view: the scrolling host of its items, the panel that
// hosts one item's controls and carries their shared behaviour (entry into edit, validation and
// posting on exit, remaining characters, the item actions, the data-loss question), and the
// handles that size a container while the required check runs.
#pragma once
#include "framework/plxAcciones.h"
#include "framework/plxItems.h"
#include "framework/plxVistaFormulario.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <map>
#include <memory>
#include <optional>

class QMenu;
class TDataSource;

namespace plx {

class TComponentePresentadorMVP;
class TManija;

// The scrolling surface: the view's scroll host and its composite panel. Children go onto
// Contenido(), which keeps the viewport's size and grows to the range; its children anchored to
// the right keep to the right edge of what the viewport shows.
class TScrollBoxContenedor : public QScrollArea {
 public:
  explicit TScrollBoxContenedor(QWidget* padre = nullptr);
  ~TScrollBoxContenedor() override;

  // The surface that holds the children.
  QWidget* Contenido() const { return contenido_; }
  // The extent that the children take; beyond the viewport the surface scrolls.
  void SetRango(QSize rango);
  // The scroll box whose surface that is; none for any other widget.
  static TScrollBoxContenedor* DeContenido(const QWidget* contenido);

  bool GetOcupado() const { return ocupado_; }
  void SetOcupado(bool ocupado) { ocupado_ = ocupado; }
  // The root composite; the surface is visible exactly while it has one.
  const TItem& GetRaiz() const { return raiz_; }
  void SetRaiz(TItem raiz);
  TComponentePresentadorMVP* GetPresentador() const { return presentador_; }
  void SetPresentador(TComponentePresentadorMVP* presentador) { presentador_ = presentador; }
  bool GetSeleccionado() const { return seleccionado_; }
  // Takes the parent's colour; selecting deselects every container on it; raises AlSeleccionar
  // with the root composite.
  void Seleccionar(bool valor);

  // The user clicked the surface (selects it, raises AlPulsar with the root composite and the
  // position) or double-clicked it (the presenter's view gets auto-height titles and the presenter
  // applies its template, mode 3, unless the view is busy).
  void Pulsar(QPoint posicion);
  void DobleClic();

  TplxPulsarEvento AlPulsar;
  TplxSeleccionEvento AlSeleccionar;

 protected:
  void resizeEvent(QResizeEvent* evento) override;

 private:
  class TContenido;
  QWidget* contenido_;
  bool ocupado_ = false;
  TItem raiz_;
  TComponentePresentadorMVP* presentador_ = nullptr;
  bool seleccionado_ = false;
};

// The panel of one shown item: it places its control or controls and runs their shared handlers.
class TPanelContenedor : public QFrame {
 public:
  TPanelContenedor(IVistaFormulario* vista, QWidget* padre = nullptr);
  ~TPanelContenedor() override;

  IVistaFormulario* GetVista() const { return vista_; }
  const TItem& GetItem() const { return item_; }
  void SetItem(TItem item) { item_ = std::move(item); }
  // Stores the item; while the required check runs also builds the hint that describes it.
  void ArmarAyuda(TItem item);

  // Hooks (or, for the data part, unhooks) the handlers of the controls that carry a control
  // record: foco the entry, exit and click handlers, datos the value handlers. Hooking what is
  // hooked changes nothing; a value handler hooked anew runs once with the control's Inicial mark
  // set. While the required check runs every control gets the click handler only.
  void EnlazarEventos(bool foco, bool datos);
  // Runs the actions of the hooked controls once with their Inicial mark set, so that their
  // targets follow the values shown.
  void AplicarAcciones();
  bool GetEnlazado() const { return datosEnlazados_; }

  bool GetSeleccionable() const { return seleccionable_; }
  void SetSeleccionable(bool seleccionable) { seleccionable_ = seleccionable; }
  bool GetSeleccionado() const { return seleccionado_; }
  // When selectable and changed: stores it, raises AlSeleccionar with the item and repaints.
  void Seleccionar(bool valor);
  // The outer border: flat or none.
  void SetBorde(bool borde);
  bool GetMarco() const { return marco_; }
  // Shown as a bordered placeholder.
  void SetMarco(bool marco);
  // Its position among its parent's child widgets; -1 without a parent.
  int GetIndice() const;
  // The four handles (kinds 0 to 3), made only while the required check runs.
  const QList<TManija*>& Manijas() const { return manijas_; }
  // The last value of its list control seen by the action handlers; 0 before any.
  int GetUltimoValor() const { return ultimoValor_.value_or(0); }

  // The click of the container (selection while the required check runs, then AlPulsar).
  void Pulsar(QPoint posicion, bool conShift = false);

  // The control handlers; the view's controls reach them through EnlazarEventos.
  void EntrarControl(QWidget* control);
  void SalirControl(QWidget* control);
  void CambiarTexto(QWidget* control);
  void CambiarLookup(QWidget* control, bool delUsuario);
  void CambiarListaDatos(QWidget* control, bool delUsuario);
  void CambiarCasilla(QWidget* control, bool delUsuario);
  void CambiarOpciones(QWidget* control, bool delUsuario);
  void PulsarControl(QWidget* control);

  TplxPulsarEvento AlPulsar;
  TplxSeleccionEvento AlSeleccionar;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  struct TEnlace;
  QList<QWidget*> Controles() const;
  void EnlazarFoco(QWidget* control, TEnlace& enlace);
  void EnlazarDatos(QWidget* control, TEnlace& enlace);
  void DesenlazarDatos(TEnlace& enlace);
  // A value change not made by the user is applied once the current event is over, unless the
  // user's own handling of it comes first.
  void CambioPendiente(QWidget* control);
  void AplicarCambio(QWidget* control, bool delUsuario);
  // Logs each action line of the item that does not read whole; what does read still applies.
  void RegistrarAccionesInvalidas() const;
  void AplicarInicial(QWidget* control);
  // Applies the item's actions for the control's new value.
  void Accionar(QWidget* control, TplxControlAccion tipo, bool delUsuario);
  // Brings the last value back after the user declined the change.
  void Restaurar(QWidget* control, TplxControlAccion tipo);
  // The folded EventoIDs of the view's containers whose grids hold rows.
  static std::set<int> GrillasConFilas(const IVistaFormulario& vista);
  void MostrarManijas();
  // The entry and exit handlers do nothing for read-only items and navigators, in a busy view and
  // in an item dialog.
  bool Excluido() const;
  // The view whose items the actions enable: the main view's for an item dialog.
  IVistaFormulario* VistaDestino() const;

  IVistaFormulario* vista_;
  TItem item_;
  bool seleccionable_ = true;
  bool seleccionado_ = false;
  bool marco_ = false;
  std::optional<int> ultimoValor_;
  bool restaurando_ = false;
  bool datosEnlazados_ = false;
  QList<TManija*> manijas_;
  std::map<QWidget*, std::unique_ptr<TEnlace>> enlaces_;
};

// A handle of a container: kind 0 opens the menu of layout commands; 1 widens it from its right
// edge; 2 widens and heightens it from its bottom-right corner; 3 marks the bottom-left corner.
// The handles follow the container's edges; a release rebuilds the view from its model.
class TManija : public QFrame {
 public:
  explicit TManija(TPanelContenedor* contenedor);
  int GetTipo() const { return tipo_; }
  void SetTipo(int tipo);
  QMenu* Menu() const { return menu_; }
  // Moves to its corner of the container.
  void Ubicar();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Cambiar(Propiedad propiedad, const QVariant& valor);
  void Actualizar();
  TPanelContenedor* contenedor_;
  QMenu* menu_;
  int tipo_ = 0;
  QPoint presion_;
};

}  // namespace plx
