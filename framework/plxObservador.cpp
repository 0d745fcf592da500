/*
 * Implements the subject's observer list, the closing of a change bracket, the selection, and the
 * model's selection and command set. Notificar walks a copy of the observer list, so observers may
 * attach or detach while it runs. Every change to a selection notifies its subject. TDisenio
 * attaches the command set to the selection's subject when both are first made.
 */
#include "framework/plxObservador.h"

#include "framework/plxComandos.h"
#include "framework/plxItems.h"

#include <algorithm>

namespace plx {

int TSujeto::Adjuntar(IObservadorModelo* observador) {
  if (!observadores_) observadores_ = std::make_shared<std::vector<IObservadorModelo*>>();
  auto& lista = *observadores_;
  const auto existente = std::find(lista.begin(), lista.end(), observador);
  // An observer already present is not added again. With observers [a, b], attaching b again
  // returns 1 and attaching c returns 2.
  if (existente != lista.end()) return int(existente - lista.begin());
  lista.push_back(observador);
  return int(lista.size()) - 1;
}

void TSujeto::Separar(IObservadorModelo* observador) {
  // Every equal entry is removed; an emptied list is kept.
  if (observadores_) std::erase(*observadores_, observador);
}

void TSujeto::Notificar() {
  if (!observadores_) return;
  // Observers detached during this round are still called in it, and observers attached during it
  // are not called until the next one.
  const auto lista = *observadores_;
  for (IObservadorModelo* observador : lista) observador->Actualizar(dueno_);
}

void TCambios::Terminar() {
  // When the count of exceptions in flight matches the one seen at construction, the scope exits
  // normally and an observer's error passes on.
  if (std::uncaught_exceptions() == excepciones_) {
    sujeto_->TerminarCambios();
    return;
  }
  // Unwinding already: a second exception would end the program.
  try {
    sujeto_->TerminarCambios();
  } catch (...) {
  }
}

void TSeleccion::Agregar(const std::shared_ptr<TItemPuntoComponente>& item) {
  // Adding an item already selected changes nothing but still notifies.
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

void TSeleccion::SeleccionarHijos(const std::shared_ptr<TItemPuntoCompuesto>& compuesto) {
  compuesto_ = compuesto;
  const auto& hijos = compuesto->GetItems();
  items_.assign(hijos.begin(), hijos.end());
  sujeto_.Notificar();
}

void TSeleccion::Aceptar(TVisitante& visitante) {
  // The visitor may take items out of the tree, or the selection may change meanwhile.
  const auto elegidos = items_;
  for (const auto& item : elegidos) item->Aceptar(visitante);
}

struct TModeloMVP::TDisenio {
  // seleccion is declared before comandos, so it is built first and is ready to be attached to.
  explicit TDisenio(TModeloMVP* dueno) : comandos(dueno) { seleccion.Sujeto().Adjuntar(&comandos); }
  TSeleccion seleccion;
  TConjuntoComandos comandos;
};

TModeloMVP::TModeloMVP() : sujeto_(this) {}

TModeloMVP::~TModeloMVP() = default;

TModeloMVP::TDisenio& TModeloMVP::Disenio() {
  if (!disenio_) disenio_ = std::make_unique<TDisenio>(this);
  return *disenio_;
}

TSeleccion& TModeloMVP::GetSeleccion() {
  return Disenio().seleccion;
}

TConjuntoComandos& TModeloMVP::GetComandos() {
  return Disenio().comandos;
}

}  // namespace plx
