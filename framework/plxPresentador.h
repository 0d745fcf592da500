// plxPresentador.h — the presenter: joins a point's item model, a form view (or none) and a
// definition file; gathers and opens the tables the file binds to and shows points.
#pragma once
#include "framework/plxClasses.h"
#include "framework/plxDBFunciones.h"
#include "framework/plxItems.h"
#include "framework/plxVistaFormulario.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace plx {

enum TplxAbrirOperacion {
  fcoInicializar,
  fcoLimpiarSistema,
  fcoLeerPropiedades,
  fcoCrearCompuesto,
  fcoGenerarVista,
  fcoFinalizar,
  fcoCargarTabla
};

using TplxEstadoCargaEvento = std::function<void(TplxPuntoInformacion, TplxAbrirOperacion)>;
using TplxRequeridoEvento =
    std::function<void(int punto, int subPunto, int id, const QString& mensaje)>;
using TplxProgresoEvento = std::function<void(int posicion)>;

// What an item dialog is asked to show: the point, the data sources by name (the record's first,
// then the one it depends on) and how the record is edited.
struct TplxPedidoDetalle {
  int Punto = 0;
  QStringList Tablas;
  QString CampoClave;
  bool Nuevo = false;
  bool Editable = false;
  bool Ampliado = false;
  bool Transaccion = false;
  bool Edicion = false;
};

// What a selection dialog is asked to show; Valor carries the other text in and out.
struct TplxPedidoSeleccion {
  int Punto = 0;
  QString Valor;
  bool OtroPermitido = false;
  QString TablaSeleccion;
  QString CampoSeleccion;
};

// The view, when there is one, must outlive its presenter or be taken off with SetVista(nullptr).
class IArbolCamposFaltantes;

class TComponentePresentadorMVP {
 public:
  TComponentePresentadorMVP(std::shared_ptr<TItemPuntoCompuesto> modelo, IVistaFormulario* vista);
  ~TComponentePresentadorMVP();
  TComponentePresentadorMVP(const TComponentePresentadorMVP&) = delete;
  TComponentePresentadorMVP& operator=(const TComponentePresentadorMVP&) = delete;

  const std::shared_ptr<TItemPuntoCompuesto>& GetModelo() const { return modelo_; }
  IVistaFormulario* GetVista() const { return vista_; }
  void SetModelo(std::shared_ptr<TItemPuntoCompuesto> modelo);
  void SetVista(IVistaFormulario* vista);

  // Loads the definition file (EplxError when it is missing).
  void Abrir(const QString& archivo);
  // Parses the loaded file and builds the table list. A file that breaks the format shows its
  // messages in error boxes and ends in a silent abort.
  void Analizar();
  // Opens every table of the list after its master chain, reporting progress from 0 to 49.
  void CargarTablas();
  // The table list: every source that the visible points, and the points they refer to, bind to;
  // lookup sources first, then selection sources, then plain sources.
  void ArmarListaTablas();
  void CerrarTablas();
  // Shows a point (-1: every visible point) and sub-point (-1: the point itself).
  void SeleccionarPunto(int punto, int subPunto);
  // Empties the model and the selection.
  void Cerrar();
  void Habilitar();
  void Deshabilitar();
  // Modes 1 and 3 restyle the controls; any other rebuilds the view.
  void AplicarPlantilla(int modo);
  // Raises the load-stage event for stage 0, 1, 2 or 3 (fcoInicializar, fcoLimpiarSistema,
  // fcoGenerarVista, fcoFinalizar) with the current point.
  void NotificarEtapa(int etapa);
  void DesconectarVista();
  bool VistaOcupada() const;
  // Scrolls the view to the first item of a point or sub-point; -1 scrolls to the top.
  void IrAPunto(int punto, int subPunto);
  // The item of that ID among the shown items; none when nothing is shown.
  TItem BuscarItem(int id) const;
  // The point or sub-point whose lines hold the item; none while an item dialog is open.
  TPunto* PuntoDeItem(const TItemPuntoComponente& item) const;
  // Marks on the view the values that the check found missing: the grid column of the field, or
  // the container's empty text boxes, memos and selection boxes of required items, red with white
  // text (an entry brings the former background back).
  void MarcarRequeridos(IArbolCamposFaltantes& arbol);

  // ---- The form designer's operations (plxPresentadorDisenio.cpp); the program never calls them.
  // Adds an item of the kind before (antes) or after each selected item, clears the selection and
  // writes the point back (GuardarPunto).
  void AgregarItem(int tipo, bool antes);
  // Deletes the selected items and clears the selection.
  void EjecutarEliminar();
  // Selects every shown item.
  void SeleccionarTodo();
  void QuitarSeleccion();
  // Appends a point named after its number ("Punto n") to the file's lines.
  void AgregarPunto();
  // With a point shown, writes its items and heading back into the file's lines and parses them
  // again.
  void GuardarPunto();
  // Writes the whole file, the shown point's changes included, under another name; the current
  // point stays.
  void GuardarComo(const QString& archivo);
  // Puts the definition lines of the selected items on the clipboard as CR LF text; Cortar then
  // takes the items out, notifying once.
  void Copiar();
  void Cortar();
  // Adds the item lines on the clipboard after the shown items, all or none: a line that breaks the
  // format shows the format error and leaves the model as it was.
  void PegarItems();
  // Loads the blank sheet through a temporary file of the user's "Temporales", removed on every
  // way out; EInOutError when it cannot be written.
  void NuevaFicha();

  TArchivoPLX& GetArchivo() { return *archivo_; }
  TFicha& GetFicha() { return archivo_->Ficha(); }
  TPunto* GetPunto(int i) const { return archivo_->GetPunto(i); }
  int PuntoActual() const { return archivo_->PuntoActual(); }
  int SubPuntoActual() const { return archivo_->SubPuntoActual(); }
  int CantidadPuntos() const { return archivo_->CantidadPuntos(); }
  QList<TDataSource*>& GetTablas() { return tablas_; }
  // The decimal number of the point through which each table was found.
  const QStringList& GetPuntosTablas() const { return puntosTablas_; }
  TListaModulos& GetModulos() { return modulos_; }

  bool FormularioDetalle() const { return formularioDetalle_; }
  void SetFormularioDetalle(bool detalle) { formularioDetalle_ = detalle; }
  bool SinTablas() const { return sinTablas_; }
  void SetSinTablas(bool sinTablas) { sinTablas_ = sinTablas; }
  TComponentePresentadorMVP* GetPresentadorRaiz() const { return raiz_; }
  void SetPresentadorRaiz(TComponentePresentadorMVP* raiz) { raiz_ = raiz; }
  TComponentePresentadorMVP* GetPresentadorDetalle() const { return detalle_; }
  void SetPresentadorDetalle(TComponentePresentadorMVP* detalle) { detalle_ = detalle; }

  // The item and selection dialogs; the selection's answer is whether the user accepted.
  std::function<void(const TplxPedidoDetalle& pedido)> MostrarDetalle;
  std::function<bool(TplxPedidoSeleccion& pedido)> MostrarSeleccion;

  TplxEstadoCargaEvento AlEstadoCarga;
  std::function<void(TComponentePresentadorMVP*)> AlPuntoMostrado;
  TplxRequeridoEvento AlRequerido;
  TplxProgresoEvento AlProgreso;

 private:
  void Etapa(TplxPuntoInformacion punto, TplxAbrirOperacion operacion) const;
  void Seleccionar(const TItem& item, bool seleccionado);

  std::shared_ptr<TItemPuntoCompuesto> modelo_;
  IVistaFormulario* vista_ = nullptr;
  std::unique_ptr<TArchivoPLX> archivo_;
  bool formularioDetalle_ = false;
  QList<TDataSource*> tablas_;
  QStringList puntosTablas_;
  TListaModulos modulos_;
  bool sinTablas_ = false;
  TComponentePresentadorMVP* raiz_ = nullptr;
  TComponentePresentadorMVP* detalle_ = nullptr;
};

// The control that the user last worked through a view's button handlers; dialogs return the focus
// to it.
QWidget* GetControlActivo();
void SetControlActivo(QWidget* control);

}  // namespace plx
