// plxComandos.h — the commands a model offers on its selection (delete, add) and the visitors
// that carry them out item by item.
#pragma once
#include "framework/plxItems.h"
#include "framework/plxObservador.h"

#include <memory>
#include <vector>

namespace plx {

// A visitor: passed to items, selections and command sets through their Aceptar.
class TVisitante : public TObservable {
 public:
  TVisitante() : sujeto_(this) {}
  TSujeto& Sujeto() { return sujeto_; }

 private:
  TSujeto sujeto_;
};

// A visitor of items: every item it is passed to is handed to VisitarComponente.
class TComponenteVisitante : public TVisitante {
 public:
  // The base keeps the item as the last one visited.
  virtual void VisitarComponente(const TItem& item) { item_ = item; }
  const TItem& GetItem() const { return item_; }

 private:
  TItem item_;
};

// What an add makes: the kind of the new item, and whether it goes before the visited item rather
// than after it.
class TDatosAgregar {
 public:
  explicit TDatosAgregar(int tipo) : tipo_(tipo) {}
  bool GetAntes() const { return antes_; }
  int GetTipo() const { return tipo_; }
  void SetAntes(bool antes) { antes_ = antes; }
  void SetTipo(int tipo) { tipo_ = tipo; }

 private:
  bool antes_ = false;
  int tipo_;
};

// Adds a new item of its kind before or after each visited item; a plain group visited makes the
// item go at the end of the first child of its topmost composite. The new item takes the next
// item number as ID and a name of its kind's name (plxNombreTipo) and a number. Kind 11 and codes
// outside 0 to 18 add nothing.
class TAgregarVisitante : public TComponenteVisitante, public TDatosAgregar {
 public:
  explicit TAgregarVisitante(int tipo) : TDatosAgregar(tipo) {}
  void VisitarComponente(const TItem& item) override;
};

// Takes each visited item from its parent; a failure raises EplxError (code 6151).
class TEliminarVisitante : public TComponenteVisitante {
 public:
  void VisitarComponente(const TItem& item) override;
};

// A command on a selection. A command holds no items, so a visitor passed to it visits nothing.
class TSeleccionComando : public IVisitable {
 public:
  explicit TSeleccionComando(TSeleccion* seleccion) : seleccion_(seleccion) {}
  virtual void Ejecutar() = 0;
  void SetSeleccion(TSeleccion* seleccion) { seleccion_ = seleccion; }
  TSeleccion* GetSeleccion() const { return seleccion_; }
  void Aceptar(TVisitante&) override {}

 private:
  TSeleccion* seleccion_;
};

// Deletes the selected items, then clears the selection.
class TEliminarComando : public TSeleccionComando {
 public:
  using TSeleccionComando::TSeleccionComando;
  void Ejecutar() override;
};

// Adds an item of kind Tipo before (Antes) or after each selected item, then clears the selection.
class TAgregarComando : public TSeleccionComando, public TDatosAgregar {
 public:
  explicit TAgregarComando(TSeleccion* seleccion)
      : TSeleccionComando(seleccion), TDatosAgregar(tiTitulo) {}
  void Ejecutar() override;
};

using TComando = std::shared_ptr<TSeleccionComando>;

// The commands of a model, rebuilt each time its selection notifies: for a composite, command 0
// deletes and command 1 adds; for any other model, none.
class TConjuntoComandos : public TObservable, public IObservadorModelo, public IVisitable {
 public:
  explicit TConjuntoComandos(TModeloMVP* dueno) : dueno_(dueno), sujeto_(this) {}
  void Actualizar(TObservable* sujeto) override;
  const std::vector<TComando>& GetComandos() const { return comandos_; }
  int Cantidad() const { return int(comandos_.size()); }
  TModeloMVP* GetDueno() const { return dueno_; }
  // Passes the visitor to every command.
  void Aceptar(TVisitante& visitante) override;
  TSujeto& Sujeto() { return sujeto_; }

 private:
  TModeloMVP* dueno_;
  std::vector<TComando> comandos_;
  TSujeto sujeto_;
};

}  // namespace plx
