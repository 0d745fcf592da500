#include "framework/plxObservador.h"

#include <algorithm>

namespace plx {

namespace {
int contadorCambios = 0;
}

int TSujeto::Adjuntar(IObservadorModelo* observador) {
  if (!observadores_) observadores_ = std::make_shared<std::vector<IObservadorModelo*>>();
  auto& lista = *observadores_;
  const auto existente = std::find(lista.begin(), lista.end(), observador);
  if (existente != lista.end()) return int(existente - lista.begin());
  lista.push_back(observador);
  return int(lista.size()) - 1;
}

void TSujeto::Separar(IObservadorModelo* observador) {
  if (!observadores_) return;
  std::erase(*observadores_, observador);
  if (observadores_->empty()) observadores_.reset();
}

void TSujeto::IniciarCambios() {
  ++contadorCambios;
}

void TSujeto::TerminarCambios() {
  if (--contadorCambios == 0) Notificar();
}

void TSujeto::TerminarCambiosSinAviso() {
  --contadorCambios;
}

void TSujeto::Notificar() {
  if (!observadores_) return;
  const auto lista = *observadores_;
  for (IObservadorModelo* observador : lista) observador->Actualizar(dueno_);
}

int TSujeto::ContadorCambios() {
  return contadorCambios;
}

void TSeleccion::Agregar(const std::shared_ptr<TItemPuntoComponente>& item) {
  if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
  sujeto_.Notificar();
}

void TSeleccion::Quitar(const std::shared_ptr<TItemPuntoComponente>& item) {
  std::erase(items_, item);
  sujeto_.Notificar();
}

void TSeleccion::Limpiar() {
  items_.clear();
  sujeto_.Notificar();
}

TSeleccion& TModeloMVP::GetSeleccion() {
  if (!seleccion_) seleccion_ = std::make_unique<TSeleccion>();
  return *seleccion_;
}

}  // namespace plx
