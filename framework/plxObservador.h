// plxObservador.h — the observable side of the item model: subjects with change brackets that
// share one process-wide counter, observers, the selection of items and what visitors accept.
#pragma once
#include <exception>
#include <memory>
#include <vector>

namespace plx {

class TItemPuntoComponente;
class TItemPuntoCompuesto;
class TVisitante;
class TConjuntoComandos;

// Anything whose subject can notify: a model object, a selection, a command set, a visitor.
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

// What a visitor can be passed to.
class IVisitable {
 public:
  virtual ~IVisitable() = default;
  virtual void Aceptar(TVisitante& visitante) = 0;
};

using TListaObservadores = std::shared_ptr<std::vector<IObservadorModelo*>>;

class TSujeto {
 public:
  explicit TSujeto(TObservable* dueno) : dueno_(dueno) {}

  // Adds the observer unless present; returns its position.
  int Adjuntar(IObservadorModelo* observador);
  // Removes the observer. The list itself stays when the last one leaves: the children of a
  // composite share it, and so keep reaching whoever attaches next.
  void Separar(IObservadorModelo* observador);
  // Brackets share one counter for the whole process; only the closing that brings it back to
  // zero notifies, and only this subject's observers.
  void IniciarCambios() { ++contador_; }
  void TerminarCambios() {
    if (--contador_ == 0) Notificar();
  }
  void TerminarCambiosSinAviso() { --contador_; }
  // Tells every observer, in order, whatever the counter.
  void Notificar();
  TObservable* GetDueno() const { return dueno_; }
  const TListaObservadores& GetObservadores() const { return observadores_; }
  void SetObservadores(TListaObservadores lista) { observadores_ = std::move(lista); }

  // The shared counter, for tests and guards.
  static int ContadorCambios() { return contador_; }

 private:
  static inline int contador_ = 0;
  TObservable* dueno_;
  TListaObservadores observadores_;
};

// Opens a change bracket on a subject and closes it with notification on every way out, unless
// closed without notification first. An observer's failure while it notifies passes on, except
// while another exception is already leaving the scope: that one goes on alone.
class TCambios {
 public:
  explicit TCambios(TSujeto& sujeto) : sujeto_(&sujeto), excepciones_(std::uncaught_exceptions()) {
    sujeto_->IniciarCambios();
  }
  ~TCambios() noexcept(false) {
    if (!sujeto_) return;
    // A bracket inside another only counts: it cannot notify.
    if (TSujeto::ContadorCambios() > 1)
      sujeto_->TerminarCambiosSinAviso();
    else
      Terminar();
  }
  void TerminarSinAviso() {
    sujeto_->TerminarCambiosSinAviso();
    sujeto_ = nullptr;
  }
  TCambios(const TCambios&) = delete;
  TCambios& operator=(const TCambios&) = delete;

 private:
  // Closes the outermost bracket, notifying.
  void Terminar();
  TSujeto* sujeto_;
  int excepciones_;
};

class TSeleccion : public TObservable, public IVisitable {
 public:
  TSeleccion() : sujeto_(this) {}
  // Each of these notifies.
  void Agregar(const std::shared_ptr<TItemPuntoComponente>& item);
  void Quitar(const std::shared_ptr<TItemPuntoComponente>& item);
  void Limpiar();
  // Selects exactly the composite's children, in order, and remembers the composite.
  void SeleccionarHijos(const std::shared_ptr<TItemPuntoCompuesto>& compuesto);
  // The composite last selected whole; none when it is gone.
  std::shared_ptr<TItemPuntoCompuesto> GetCompuesto() const { return compuesto_.lock(); }
  int Cantidad() const { return int(items_.size()); }
  const std::vector<std::shared_ptr<TItemPuntoComponente>>& GetItems() const { return items_; }
  // Passes the visitor to every selected item, in order.
  void Aceptar(TVisitante& visitante) override;
  TSujeto& Sujeto() { return sujeto_; }

 private:
  std::vector<std::shared_ptr<TItemPuntoComponente>> items_;
  std::weak_ptr<TItemPuntoCompuesto> compuesto_;
  TSujeto sujeto_;
};

// Base of every model object: its subject, its selection and the command set that follows it.
class TModeloMVP : public TObservable, public IVisitable {
 public:
  TModeloMVP();
  ~TModeloMVP() override;
  TSujeto& Sujeto() { return sujeto_; }
  // The selection and the command set are made together on first use, the command set observing
  // the selection: most items never have either.
  TSeleccion& GetSeleccion();
  TConjuntoComandos& GetComandos();

 private:
  struct TDisenio;
  TDisenio& Disenio();

  TSujeto sujeto_;
  std::unique_ptr<TDisenio> disenio_;
};

}  // namespace plx
