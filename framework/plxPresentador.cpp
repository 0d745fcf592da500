#include "framework/plxPresentador.h"

#include "framework/plxCursor.h"
#include "framework/plxFunciones.h"

#include <algorithm>

namespace plx {

namespace {

// Runs a step that reads the file; a format failure shows its messages and aborts silently.
template <typename Paso>
void LeyendoArchivo(Paso paso) {
  try {
    paso();
  } catch (const EplxFormato& falla) {
    plxMostrarFormato(falla);
  }
}

// The parsed lines of one point, from its start line through its end line.
class TLineasPunto {
 public:
  TLineasPunto(const QStringList& lineas, const TPunto& punto) {
    const int fin = std::min(punto.LineaInicial + punto.CantidadLineas, int(lineas.size()));
    for (int i = std::max(punto.LineaInicial, 0); i < fin; ++i)
      atributos_.emplace_back(lineas.at(i));
  }
  const std::vector<TAtributos>& Atributos() const { return atributos_; }

 private:
  std::vector<TAtributos> atributos_;
};

}  // namespace

TComponentePresentadorMVP::TComponentePresentadorMVP(std::shared_ptr<TItemPuntoCompuesto> modelo,
                                                     IVistaFormulario* vista)
    : archivo_(std::make_unique<TArchivoPLX>()) {
  SetModelo(std::move(modelo));
  SetVista(vista);
}

TComponentePresentadorMVP::~TComponentePresentadorMVP() {
  SetVista(nullptr);
}

void TComponentePresentadorMVP::SetModelo(std::shared_ptr<TItemPuntoCompuesto> modelo) {
  if (vista_ && modelo_) modelo_->Sujeto().Separar(vista_);
  modelo_ = std::move(modelo);
  archivo_->SetModelo(modelo_);
  if (vista_ && modelo_) modelo_->Sujeto().Adjuntar(vista_);
}

void TComponentePresentadorMVP::SetVista(IVistaFormulario* vista) {
  if (vista == vista_) return;
  if (vista_) {
    vista_->SetAlSeleccionar({});
    if (modelo_) modelo_->Sujeto().Separar(vista_);
  }
  vista_ = vista;
  if (!vista_) return;
  vista_->SetAlSeleccionar(
      [this](const TItem& item, bool seleccionado) { Seleccionar(item, seleccionado); });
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
  if (plxVerificandoRequeridos) return;
  tablas_.clear();
  puntosTablas_.clear();

  std::vector<int> puntos;
  for (int i = 0; i < archivo_->CantidadPuntos(); ++i)
    if (archivo_->GetPunto(i)->Visible) puntos.push_back(i);
  std::vector<TLineasPunto> lineas;
  for (int i = 0; i < archivo_->CantidadPuntos(); ++i)
    lineas.emplace_back(archivo_->Lineas(), *archivo_->GetPunto(i));

  const std::function<void(int)> seguir = [&](int punto) {
    for (const TAtributos& atributos : lineas[size_t(punto)].Atributos()) {
      const int referido = atributos.Entero(u"Punto").value_or(0);
      if (referido <= 0 || referido >= archivo_->CantidadPuntos() ||
          std::find(puntos.begin(), puntos.end(), referido) != puntos.end())
        continue;
      puntos.push_back(referido);
      seguir(referido);
    }
  };
  for (size_t i = 0, visibles = puntos.size(); i < visibles; ++i) seguir(puntos[i]);

  for (const char16_t* atributo : {u"TablaLookup", u"TablaSeleccion", u"Tabla"})
    for (int punto : puntos)
      for (const TAtributos& atributos : lineas[size_t(punto)].Atributos()) {
        const QString nombre = atributos.Texto(atributo);
        if (nombre.isEmpty() || nombre == QLatin1String(" ")) continue;
        TDataSource* fuente = plxBuscarFuente(modulos_, nombre);
        if (!fuente || tablas_.contains(fuente)) continue;
        tablas_.append(fuente);
        puntosTablas_.append(QString::number(punto));
      }
}

void TComponentePresentadorMVP::CargarTablas() {
  try {
    for (qsizetype i = 0; i < tablas_.size(); ++i) {
      if (AlEstadoCarga) AlEstadoCarga({puntosTablas_.at(i).toInt(), -1}, fcoCargarTabla);
      if (AlProgreso) AlProgreso(int(i * 50 / tablas_.size()));
      plxAbrirTabla(tablas_.at(i));
    }
  } catch (...) {
    if (AlProgreso) AlProgreso(-1);
    throw;
  }
}

void TComponentePresentadorMVP::CerrarTablas() {
  for (TDataSource* fuente : tablas_) plxCerrarTabla(fuente);
}

void TComponentePresentadorMVP::SeleccionarPunto(int punto, int subPunto) {
  TCursorEspera espera;
  const TplxPuntoInformacion informacion{punto, subPunto};
  Etapa(informacion, fcoLimpiarSistema);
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
  TCursorEspera espera;
  if (modo == 1 || modo == 3)
    vista_->Actualizar(modelo_.get(), modo);
  else
    modelo_->Sujeto().Notificar();
}

void TComponentePresentadorMVP::NotificarEtapa(int etapa) {
  static constexpr TplxAbrirOperacion kEtapas[] = {fcoInicializar, fcoLimpiarSistema,
                                                   fcoGenerarVista, fcoFinalizar};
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
  if (!vista_ || punto >= archivo_->CantidadPuntos()) return;
  TCursorEspera espera;
  if (punto < 0) {
    vista_->Desplazar(0);
    return;
  }
  const TPunto* descriptor = archivo_->GetPunto(punto);
  if (subPunto >= 0 && subPunto < descriptor->CantidadSubPuntos())
    descriptor = descriptor->GetSubPunto(subPunto);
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
  if (detalle_ && detalle_ != this) return nullptr;
  return plxPuntoDeItem(item, *archivo_);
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

}  // namespace plx
