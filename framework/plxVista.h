// plxVista.h — the form view: turns the item model of a point into live, data-aware controls on a
// host widget, one container per shown item, laid out from the items' layout properties; enables
// items by their event numbers, runs the item buttons and the selection box, and passes the
// user's actions on as events.
#pragma once
#include "framework/plxFabricas.h"
#include "framework/plxVistaFormulario.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

class QWidget;
class TDataSet;
class TDataSource;

namespace plx {

class TScrollBoxContenedor;

// The width an item's container takes as its own: Ancho and its border on a new row, and its
// Margen too beside the previous one. A container anchored to the right grows from it.
int plxAnchoContenedor(const TItemPuntoComponente& item);

// One entry of the containers list: the item's number and its container (or a frame placed
// without one).
struct TplxEntradaContenedor {
  int Numero = 0;
  TItem Item;
  QPointer<QWidget> Control;
};

class TVistaFormulario : public IVistaFormulario {
 public:
  // Builds "PanelFinal", its scroll host "frmVistaPLX" and the composite panel "pnlCompuesto" on
  // the host, or takes those of another view on the same host. The panel belongs to the host.
  explicit TVistaFormulario(QWidget* anfitrion);
  ~TVistaFormulario() override;
  TVistaFormulario(const TVistaFormulario&) = delete;
  TVistaFormulario& operator=(const TVistaFormulario&) = delete;

  TplxEventosVista& Eventos() override { return eventos_; }
  TComponentePresentadorMVP* GetPresentador() const override { return presentador_; }
  void SetPresentador(TComponentePresentadorMVP* presentador) override;

  // The model's observer: rebuilds while hosted and not busy.
  void Actualizar(TObservable* sujeto) override;
  void Actualizar(TObservable* sujeto, int modo) override;
  void Habilitar(bool habilitar) override;
  bool HabilitarEventos(const std::set<int>& eventos, bool habilitar, bool limpiar) override;
  void EnlazarEventos(bool enlazar) override;
  bool Ocupada() const override;
  void LiberarControles() override;
  std::optional<int> PosicionContenedor(int id) const override;
  void Desplazar(int posicion) override;
  TPanelContenedor* GetContenedor(int numero) const override;
  void AgregarContenedor(int numero, QWidget* control) override;

  void AgregarItem(const TItem& item) { items_.push_back(item); }
  void QuitarItem(const TItem& item);
  void LimpiarItems() { items_.clear(); }
  int CantidadItems() const { return int(items_.size()); }
  TItem GetItem(int i) const { return items_.at(size_t(i)); }
  void SetItem(int i, const TItem& item) { items_.at(size_t(i)) = item; }
  QList<TPanelContenedor*> GetContenedores() const override;
  // Every entry, frames included, in layout order.
  const std::vector<TplxEntradaContenedor>& GetListaContenedores() const { return contenedores_; }

  bool GetSoloLectura() const override { return soloLectura_; }
  // A change refreshes the view for the new state, keeping its containers.
  void SetSoloLectura(bool soloLectura) override;
  bool GetAlturasAmpliadas() const override { return alturasAmpliadas_; }
  void SetAlturasAmpliadas(bool ampliadas) { alturasAmpliadas_ = ampliadas; }
  bool GetAutoAlturaTitulos() const override { return autoAlturaTitulos_; }
  void SetAutoAlturaTitulos(bool autoAltura) override { autoAlturaTitulos_ = autoAltura; }
  bool GetSeleccionable() const override { return seleccionable_; }
  // Also sets every container's selection switch.
  void SetSeleccionable(bool seleccionable);
  bool GetBordes() const override { return bordes_; }
  // A change sets every container's outer border.
  void SetBordes(bool bordes);
  bool GetSinDeseleccionar() const override { return sinDeseleccionar_; }
  void SetSinDeseleccionar(bool valor) { sinDeseleccionar_ = valor; }
  bool GetDeshabilitada() const { return deshabilitada_; }
  void SetDeshabilitada(bool valor) { deshabilitada_ = valor; }
  // Left edge of every row and right gap of right-anchored containers.
  int GetMargenIzquierdo() const { return margenIzquierdo_; }
  void SetMargenIzquierdo(int margen) { margenIzquierdo_ = margen; }
  // Whether a container of the last layout is anchored to the right.
  bool GetAnclada() const { return anclada_; }
  void SetAnclada(bool valor) { anclada_ = valor; }
  // Where the next row starts, and the largest right edge, while a point is laid out.
  int GetPosicionY() const { return posicionY_; }
  void SetPosicionY(int valor) { posicionY_ = valor; }
  int GetExtensionX() const { return extensionX_; }
  void SetExtensionX(int valor) { extensionX_ = valor; }
  // Kept for others; the view never reads them.
  bool GetIndicador() const { return indicador_; }
  void SetIndicador(bool valor) { indicador_ = valor; }
  const QString& GetTexto() const { return texto_; }
  void SetTexto(const QString& texto) { texto_ = texto; }

  QWidget* GetScrollHost() const override;
  QWidget* GetPanelCompuesto() const override;
  QWidget* GetPanelFinal() const { return panelFinal_; }
  // The host: the outer panel's parent.
  QWidget* GetPariente() const;
  void SetPariente(QWidget* control);
  // The outer panel, the scroll host and the composite panel take the background colour.
  void AplicarColores();

  void PulsarBoton(QWidget* boton) override;
  void PulsarSeleccion(QWidget* cuadro) override;

 private:
  class TVigia;
  enum TLiberacion { kAusentes, kGrillasCompuestas };
  TplxRectangulo Distribuir(TItemPuntoCompuesto& compuesto, QWidget* padre, TplxRectangulo anterior,
                            int modo);
  TplxRectangulo CrearContenedor(const TItem& item, int indice, QWidget* padre,
                                 TplxRectangulo anterior);
  TplxRectangulo RefrescarContenedor(const TItem& item, int indice, QWidget* padre,
                                     TplxRectangulo anterior);
  void UbicarHijos(TComponenteCompuesto& compuesto, TPanelContenedor* contenedor, bool crear);
  TplxRectangulo Resultado(QWidget* contenedor, int alineacion, TplxRectangulo anterior) const;
  void Marcar(TPanelContenedor* contenedor, const TItemPuntoComponente& item,
              const TplxControlCreado& creado) const;
  void LiberarContenedores(TLiberacion cuales);
  void Finalizar(QPoint posicion);
  void AjustarRango();
  // Frames and navigators placed on the scroll host go above the composite panel, in order.
  void ApilarArriba();
  void Progreso(int posicion) const;
  const TplxEntradaContenedor* Entrada(int numero) const;
  QList<QWidget*> Controles(const TplxEntradaContenedor& entrada) const;
  void VaciarGrilla(TDataSource* fuente) const;
  void EventoBoton(QWidget* boton, TDataSource* objeto) const;
  void PulsarBotonABM(QWidget* boton, const TItem& item);
  void Seleccionar(const TItemPuntoComponente& item, TDataSet& enlazado, TDataSet& seleccion,
                   const QString& campoClave);

  std::unique_ptr<TVigia> vigia_;
  TplxEventosVista eventos_;
  TComponentePresentadorMVP* presentador_ = nullptr;
  QPointer<QWidget> panelFinal_;
  QPointer<TScrollBoxContenedor> scroll_;
  QPointer<TScrollBoxContenedor> compuesto_;
  bool propios_ = false;  // the panels were made by this view, not taken from another
  std::vector<TItem> items_;
  std::vector<TplxEntradaContenedor> contenedores_;
  bool indicador_ = false;
  QString texto_;
  int posicionY_ = 0;
  int extensionX_ = 0;
  bool autoAlturaTitulos_ = true;
  bool deshabilitada_ = false;
  bool seleccionable_ = true;
  int margenIzquierdo_ = 4;
  bool anclada_ = false;
  bool bordes_ = true;
  bool sinDeseleccionar_ = false;
  bool soloLectura_ = false;
  bool alturasAmpliadas_ = false;
};

}  // namespace plx
