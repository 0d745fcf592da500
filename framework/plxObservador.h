// plxObservador.h — the observable side of the item model: subjects with change brackets that
// share one process-wide counter, observers, and the selection of items.
#pragma once
#include <memory>
#include <vector>

namespace plx {

class TItemPuntoComponente;

// Anything whose subject can notify: a model object or a selection.
class TObservable {
 public:
  virtual ~TObservable() = default;
};

class IObservadorModelo {
 public:
  virtual ~IObservadorModelo() = default;
  // Told the owner of the subject that notified.
  virtual void Actualizar(TObservable* dueno) = 0;
};

using TListaObservadores = std::shared_ptr<std::vector<IObservadorModelo*>>;

class TSujeto {
 public:
  explicit TSujeto(TObservable* dueno) : dueno_(dueno) {}

  // Adds the observer unless present; returns its position.
  int Adjuntar(IObservadorModelo* observador);
  // Removes the observer; the list is dropped when the last one leaves.
  void Separar(IObservadorModelo* observador);
  // Brackets share one counter for the whole process; only the closing that brings it back to
  // zero notifies, and only this subject's observers.
  void IniciarCambios();
  void TerminarCambios();
  void TerminarCambiosSinAviso();
  // Tells every observer, in order, whatever the counter.
  void Notificar();
  TObservable* GetDueno() const { return dueno_; }
  const TListaObservadores& GetObservadores() const { return observadores_; }
  void SetObservadores(TListaObservadores lista) { observadores_ = std::move(lista); }

  // The shared counter, for tests and guards.
  static int ContadorCambios();

 private:
  TObservable* dueno_;
  TListaObservadores observadores_;
};

// Opens a change bracket on a subject and closes it with notification on every way out, unless
// closed without notification first.
class TCambios {
 public:
  explicit TCambios(TSujeto& sujeto) : sujeto_(&sujeto) { sujeto_->IniciarCambios(); }
  ~TCambios() {
    if (sujeto_) sujeto_->TerminarCambios();
  }
  void TerminarSinAviso() {
    sujeto_->TerminarCambiosSinAviso();
    sujeto_ = nullptr;
  }
  TCambios(const TCambios&) = delete;
  TCambios& operator=(const TCambios&) = delete;

 private:
  TSujeto* sujeto_;
};

class TSeleccion : public TObservable {
 public:
  TSeleccion() : sujeto_(this) {}
  void Agregar(const std::shared_ptr<TItemPuntoComponente>& item);
  void Quitar(const std::shared_ptr<TItemPuntoComponente>& item);
  void Limpiar();
  int Cantidad() const { return int(items_.size()); }
  const std::vector<std::shared_ptr<TItemPuntoComponente>>& GetItems() const { return items_; }
  TSujeto& Sujeto() { return sujeto_; }

 private:
  std::vector<std::shared_ptr<TItemPuntoComponente>> items_;
  TSujeto sujeto_;
};

// Base of every model object: its subject and its selection.
class TModeloMVP : public TObservable {
 public:
  TModeloMVP() : sujeto_(this) {}
  TSujeto& Sujeto() { return sujeto_; }
  // Created on first use: most items never have a selection of their own.
  TSeleccion& GetSeleccion();

 private:
  TSujeto sujeto_;
  std::unique_ptr<TSeleccion> seleccion_;
};

}  // namespace plx
