/*
 * Ties the item model to the form view as an observer, leaves parsing and point selection to the
 * definition file, builds and opens the tables the shown points bind to, and marks missing
 * required values. SetModelo and SetVista keep the view attached to the model's subject exactly
 * while both are set. CargarTablas opens the list ArmarListaTablas built from the parsed file;
 * stages and progress go out through optional callbacks, each checked before the call.
 */
#include "framework/plxPresentador.h"

#include "core/qvRelojArena.h"
#include "framework/plxContenedores.h"
#include "framework/plxControl.h"
#include "framework/plxDialogos.h"
#include "framework/plxEdificadorInterfaces.h"
#include "framework/plxFunciones.h"
#include "framework/plxPaletas.h"
#include "platform/db/DBCtrls.h"
#include "platform/db/DBGrids.h"

#include <QPointer>
#include <QSet>
#include <QWidget>
#include <algorithm>
#include <array>
#include <iterator>

namespace plx {

namespace {

// A QPointer, so a destroyed control reads back as null.
QPointer<QWidget> controlActivo;

// Runs a step that reads the file; a format failure shows its messages and aborts silently.
template <typename Paso>
void LeyendoArchivo(Paso paso) {
  // Only EplxFormato is caught; any other exception reaches the caller, and after a format failure
  // the caller simply goes on.
  try {
    paso();
  } catch (const EplxFormato& falla) {
    plxMostrarFormato(falla);
  }
}

// This order fixes the table list's order: every lookup source, then selection sources, then plain
// ones.
const char16_t* const kAtributosFuente[] = {u"TablaLookup", u"TablaSeleccion", u"Tabla"};

// What the lines of one point, from its start line through its end line, lead to: the points
// that their `Punto` attributes name and, for each attribute of kAtributosFuente, the sources.
struct TReferenciasPunto {
  std::vector<int> puntos;
  std::array<QStringList, std::size(kAtributosFuente)> fuentes;
};

TReferenciasPunto Referencias(const QStringList& lineas, const TPunto& punto) {
  TReferenciasPunto referencias;
  const int fin = std::min(punto.LineaInicial + punto.CantidadLineas, int(lineas.size()));
  for (int i = std::max(punto.LineaInicial, 0); i < fin; ++i) {
    const TAtributos atributos(lineas.at(i));
    // A missing attribute and a value of 0 both add no reference; negative values are kept here
    // and dropped when followed.
    if (const int referido = atributos.Entero(u"Punto").value_or(0))
      referencias.puntos.push_back(referido);
    for (size_t a = 0; a < std::size(kAtributosFuente); ++a) {
      const QString nombre = atributos.Texto(kAtributosFuente[a]);
      if (!nombre.isEmpty() && nombre != QLatin1String(" ")) referencias.fuentes[a].append(nombre);
    }
  }
  return referencias;
}

// The colour as 0x00BBGGRR.
TColor ColorDe(const QColor& color) {
  // Alpha is dropped; red 0x12, green 0x34, blue 0x56 give 0x00563412.
  return color.red() | color.green() << 8 | color.blue() << 16;
}

// Paints an empty text box, memo or selection box of a required item red with white text,
// keeping its former background for the next entry.
void MarcarVacio(QWidget* control) {
  const auto* dato = dynamic_cast<const TDBControl*>(control);
  const TField* campo = dato ? dato->Field() : nullptr;
  TplxDatosControl* datos = plxDatosControl(control);
  // Leaves the control alone unless it is bound to a field, has data whose item's Requerido is 1,
  // and that field is null or an empty string.
  if (!campo || !datos || !datos->Item || datos->Item->Entero(Propiedad::Requerido) != 1 ||
      !(campo->IsNull() || campo->AsString().isEmpty()))
    return;
  const QColor rojo = plxColor(clRed);
  // The background is saved only when not already red, so marking twice keeps the real colour, not
  // red.
  if (const QColor fondo = control->palette().color(QPalette::Base); fondo != rojo)
    datos->ColorNormal = ColorDe(fondo);
  plxColorear(*control, [&](QPalette& paleta) {
    paleta.setColor(QPalette::Base, rojo);
    paleta.setColor(QPalette::Text, plxColor(clWhite));
  });
}

}  // namespace

TComponentePresentadorMVP::TComponentePresentadorMVP(std::shared_ptr<TItemPuntoCompuesto> modelo,
                                                     IVistaFormulario* vista)
    : archivo_(std::make_unique<TArchivoPLX>()) {
  MostrarDetalle = [this](const TplxPedidoDetalle& pedido) { plxMostrarDetalle(*this, pedido); };
  MostrarSeleccion = [this](TplxPedidoSeleccion& pedido) {
    return plxMostrarSeleccion(*this, pedido);
  };
  // vista_ is still null here, so SetModelo only hands the model to the file and SetVista then
  // attaches the view once.
  SetModelo(std::move(modelo));
  SetVista(vista);
}

TComponentePresentadorMVP::~TComponentePresentadorMVP() {
  // Clears the view's selection handler, which captures this, and detaches the view before the
  // presenter goes.
  SetVista(nullptr);
}

void TComponentePresentadorMVP::SetModelo(std::shared_ptr<TItemPuntoCompuesto> modelo) {
  // Detaching from the old model before the swap and attaching after keeps the view from observing
  // two models.
  if (vista_ && modelo_) modelo_->Sujeto().Separar(vista_);
  modelo_ = std::move(modelo);
  archivo_->SetModelo(modelo_);
  if (vista_ && modelo_) modelo_->Sujeto().Adjuntar(vista_);
}

void TComponentePresentadorMVP::SetVista(IVistaFormulario* vista) {
  if (vista == vista_) return;
  if (vista_) {
    vista_->Eventos().AlSeleccionar = {};
    if (modelo_) modelo_->Sujeto().Separar(vista_);
  }
  vista_ = vista;
  if (!vista_) return;
  vista_->Eventos().AlSeleccionar = [this](const TItem& item, bool seleccionado) {
    Seleccionar(item, seleccionado);
  };
  vista_->SetPresentador(this);
  if (modelo_) modelo_->Sujeto().Adjuntar(vista_);
}

void TComponentePresentadorMVP::Abrir(const QString& archivo) {
  archivo_->SetNombreArchivo(archivo);
  archivo_->Abrir();
}

void TComponentePresentadorMVP::Analizar() {
  LeyendoArchivo([this] { archivo_->Analizar(); });
  ArmarListaTablas();
}

void TComponentePresentadorMVP::ArmarListaTablas() {
  // While required values are checked the old list is kept, neither cleared nor rebuilt.
  if (plxVerificandoRequeridos) return;
  tablas_.clear();
  puntosTablas_.clear();

  const int cantidad = archivo_->CantidadPuntos();
  std::vector<TReferenciasPunto> referencias;
  for (int i = 0; i < cantidad; ++i)
    referencias.push_back(Referencias(archivo_->Lineas(), *archivo_->GetPunto(i)));

  // The visible points, then those they refer to, depth first, each followed through a stack of
  // (point, next reference) so that long chains of references take no recursion.
  std::vector<int> puntos;
  // enLista lets a point referred to several times, or through a cycle such as 2 → 5 → 2, enter
  // the list once.
  std::vector<bool> enLista(size_t(cantidad), false);
  for (int i = 0; i < cantidad; ++i)
    if (archivo_->GetPunto(i)->Visible) {
      puntos.push_back(i);
      enLista[size_t(i)] = true;
    }
  std::vector<std::pair<int, size_t>> pila;
  for (size_t i = 0, visibles = puntos.size(); i < visibles; ++i) {
    pila.emplace_back(puntos[i], 0);
    while (!pila.empty()) {
      const auto [punto, siguiente] = pila.back();
      const std::vector<int>& referidos = referencias[size_t(punto)].puntos;
      if (siguiente == referidos.size()) {
        pila.pop_back();
        continue;
      }
      // The frame's index moves on first, so when the frame is back on top it resumes at the next
      // reference.
      ++pila.back().second;
      const int referido = referidos[siguiente];
      // References of 0 or less, past the last point or to listed points are skipped; with point 1
      // visible, 1 → 3 and 3 → 4, the list becomes 1, 3, 4.
      if (referido <= 0 || referido >= cantidad || enLista[size_t(referido)]) continue;
      enLista[size_t(referido)] = true;
      puntos.push_back(referido);
      pila.emplace_back(referido, 0);
    }
  }

  // Names are looked up once each, as the modules' components are, without regard to case.
  QSet<QString> buscados;
  for (size_t a = 0; a < std::size(kAtributosFuente); ++a)
    for (int punto : puntos)
      for (const QString& nombre : referencias[size_t(punto)].fuentes[a]) {
        // An unchanged set size means the case-folded name was seen: "Clientes" after "CLIENTES"
        // is not looked up again.
        const qsizetype antes = buscados.size();
        buscados.insert(nombre.toCaseFolded());
        if (buscados.size() == antes) continue;
        TDataSource* fuente = plxBuscarFuente(modulos_, nombre);
        // Two names may find one source; it enters once, with the point of the first.
        if (!fuente || tablas_.contains(fuente)) continue;
        tablas_.append(fuente);
        // Entry i stays the point through which table i was found.
        puntosTablas_.append(QString::number(punto));
      }
}

void TComponentePresentadorMVP::CargarTablas() {
  try {
    for (qsizetype i = 0; i < tablas_.size(); ++i) {
      if (AlEstadoCarga) AlEstadoCarga({puntosTablas_.at(i).toInt(), -1}, fcoCargarTabla);
      // Progress covers the first half: with 4 tables it reports 0, 12, 25, 37.
      if (AlProgreso) AlProgreso(int(i * 50 / tablas_.size()));
      plxAbrirTabla(tablas_.at(i));
    }
  } catch (...) {
    // A failed opening reports -1 and rethrows; tables already opened stay open.
    if (AlProgreso) AlProgreso(-1);
    throw;
  }
}

void TComponentePresentadorMVP::CerrarTablas() {
  for (TDataSource* fuente : tablas_) plxCerrarTabla(fuente);
}

void TComponentePresentadorMVP::SeleccionarPunto(int punto, int subPunto) {
  qv::TqvRelojArena espera;
  const TplxPuntoInformacion informacion{punto, subPunto};
  Etapa(informacion, fcoLimpiarSistema);
  // Only item 0 is removed; BuscarItem likewise looks only at item 0.
  if (modelo_->Cantidad() > 0) modelo_->Eliminar(modelo_->GetItem(0));
  modelo_->GetSeleccion().Limpiar();
  if (plxVerificandoRequeridos) {
    Etapa(informacion, fcoLeerPropiedades);
    LeyendoArchivo([this] { archivo_->Analizar(); });
  }
  Etapa(informacion, fcoLimpiarSistema);
  if (vista_) vista_->LiberarControles();
  Etapa(informacion, fcoCargarTabla);
  Etapa(informacion, fcoCrearCompuesto);
  // A format failure here still lets AlPuntoMostrado be raised below.
  LeyendoArchivo([&] { archivo_->SeleccionarPunto(punto, subPunto); });
  if (AlPuntoMostrado) AlPuntoMostrado(this);
}

void TComponentePresentadorMVP::Cerrar() {
  if (modelo_->Cantidad() > 0) modelo_->Limpiar(true);
  modelo_->GetSeleccion().Limpiar();
}

void TComponentePresentadorMVP::Habilitar() {
  if (!vista_ || vista_->Ocupada()) return;
  vista_->Habilitar(true);
  vista_->EnlazarEventos(true);
}

void TComponentePresentadorMVP::Deshabilitar() {
  if (vista_) vista_->Habilitar(false);
}

void TComponentePresentadorMVP::AplicarPlantilla(int modo) {
  if (!vista_) return;
  qv::TqvRelojArena espera;
  // Other modes make the model notify its observers instead.
  if (modo == 1 || modo == 3)
    vista_->Actualizar(modelo_.get(), modo);
  else
    modelo_->Sujeto().Notificar();
}

void TComponentePresentadorMVP::NotificarEtapa(int etapa) {
  static constexpr TplxAbrirOperacion kEtapas[] = {fcoInicializar, fcoLimpiarSistema,
                                                   fcoGenerarVista, fcoFinalizar};
  // Stages outside 0 to 3 are ignored; stage 2 maps to fcoGenerarVista, skipping the codes
  // between.
  if (etapa < 0 || etapa > 3) return;
  Etapa({archivo_->PuntoActual(), archivo_->SubPuntoActual()}, kEtapas[etapa]);
}

void TComponentePresentadorMVP::DesconectarVista() {
  if (vista_) vista_->SetPresentador(nullptr);
}

bool TComponentePresentadorMVP::VistaOcupada() const {
  return vista_ && vista_->Ocupada();
}

void TComponentePresentadorMVP::IrAPunto(int punto, int subPunto) {
  // Points past the last are ignored; any negative point scrolls to the top.
  if (!vista_ || punto >= archivo_->CantidadPuntos()) return;
  qv::TqvRelojArena espera;
  if (punto < 0) {
    vista_->Desplazar(0);
    return;
  }
  const TPunto* descriptor = archivo_->GetPunto(punto);
  if (subPunto >= 0 && subPunto < descriptor->CantidadSubPuntos())
    descriptor = descriptor->GetSubPunto(subPunto);
  // A sub-point out of range keeps the point itself; the container is looked up from the line
  // after its start, and none there leaves the scroll as it is.
  const auto posicion = vista_->PosicionContenedor(descriptor->LineaInicial + 1);
  if (!posicion) return;
  vista_->Desplazar(0);
  vista_->Desplazar(*posicion);
}

TItem TComponentePresentadorMVP::BuscarItem(int id) const {
  if (modelo_->Cantidad() == 0) return nullptr;
  const auto* grupo = dynamic_cast<const TItemPuntoCompuesto*>(modelo_->GetItem(0).get());
  return grupo ? grupo->Buscar(id) : nullptr;
}

TPunto* TComponentePresentadorMVP::PuntoDeItem(const TItemPuntoComponente& item) const {
  // While another presenter is the detail this one maps no items; one that is its own detail still
  // does.
  if (detalle_ && detalle_ != this) return nullptr;
  return plxPuntoDeItem(item, *archivo_);
}

void TComponentePresentadorMVP::MarcarRequeridos(IArbolCamposFaltantes& arbol) {
  if (!vista_) return;
  for (const TplxValorFaltante& faltante : arbol.Faltantes()) {
    const TItem item = BuscarItem(faltante.ID);
    if (!item) continue;
    for (TPanelContenedor* contenedor : vista_->GetContenedores()) {
      // Only the container of the missing item is searched, its nested children included.
      if (!contenedor || contenedor->GetItem() != item) continue;
      for (QWidget* control : contenedor->findChildren<QWidget*>()) {
        if (auto* grilla = dynamic_cast<TDBGrid*>(control)) {
          TDataSetModel* modelo = grilla->Model();
          // Existing marks are kept and every column whose field name matches, without regard to
          // case, is added.
          QSet<int> columnas = modelo->MarkedColumns();
          const auto& definidas = modelo->Columns();
          for (size_t c = 0; c < definidas.size(); ++c)
            if (definidas[c].FieldName.compare(faltante.Campo, Qt::CaseInsensitive) == 0)
              columnas.insert(int(c));
          modelo->SetMarkedColumns(std::move(columnas));
        } else if (dynamic_cast<TDBEdit*>(control) || dynamic_cast<TDBMemo*>(control)) {
          MarcarVacio(control);
        }
      }
    }
  }
}

void TComponentePresentadorMVP::Etapa(TplxPuntoInformacion punto,
                                      TplxAbrirOperacion operacion) const {
  if (AlEstadoCarga) AlEstadoCarga(punto, operacion);
}

void TComponentePresentadorMVP::Seleccionar(const TItem& item, bool seleccionado) {
  if (seleccionado)
    modelo_->GetSeleccion().Agregar(item);
  else
    modelo_->GetSeleccion().Quitar(item);
}

QWidget* GetControlActivo() {
  return controlActivo;
}

void SetControlActivo(QWidget* control) {
  controlActivo = control;
}

}  // namespace plx
