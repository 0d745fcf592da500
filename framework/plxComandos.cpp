/*
 * Carries out the delete and add commands on a selection. Each command's Ejecutar builds a
 * visitor, passes it to the selection, which hands each selected item to VisitarComponente, and
 * then clears the selection. The add visitor makes a new item of its kind and inserts it beside
 * the visited item in that item's parent. The delete visitor takes the item from its parent,
 * notifies its own subject and then lets any failure out. The command set rebuilds its two
 * commands each time a selection notifies it, and only when its owner is a composite.
 */
#include "framework/plxComandos.h"

#include "core/qvExcepciones.h"
#include "framework/plxClasses.h"
#include "framework/plxFunciones.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cstdlib>
#include <exception>

namespace plx {

namespace {

const QString kErrorEliminar =
    QStringLiteral("No se pudo eliminar la selección debido a un problema desconocido.");
constexpr int kCodigoEliminar = 6151;
const QString kOrigenEliminar = QStringLiteral("plxClasses.TEliminarVisitante.VisitarComponente");

// Names are made unique enough by a random number below this one added to the ID.
constexpr int kAzarNombre = 12312;

// A composite that has no leaf properties counts as a plain group, which takes a different
// placement from other items.
bool EsGrupo(const TItemPuntoComponente& item) {
  return dynamic_cast<const TItemPuntoCompuesto*>(&item) && !item.TienePropiedadesHoja();
}

// Climbs the parent links to the composite that has no parent; the argument must not be null.
TItemPuntoCompuesto* Superior(TItemPuntoCompuesto* compuesto) {
  while (compuesto->GetPadre()) compuesto = compuesto->GetPadre();
  return compuesto;
}

}  // namespace

void TAgregarVisitante::VisitarComponente(const TItem& item) {
  // The base records the item as the last one visited before anything else happens.
  TComponenteVisitante::VisitarComponente(item);
  const int tipo = GetTipo();
  // Kind codes outside 0 to kCantidadTipos - 1, and the composite kind, return before any item is
  // made.
  if (tipo < 0 || tipo >= kCantidadTipos || tipo == tiCompuesto) return;
  const TItem nuevo = plxCrearItem(tipo);
  const int id = plxSiguienteID();
  nuevo->SetID(id);
  // The name is the kind's name followed by |id| plus a random number below kAzarNombre; for
  // example, id -5 and a draw of 100 give the kind's name followed by 105.
  nuevo->Escribir(
      Propiedad::Nombre,
      plxNombreTipo(tipo) +
          QString::number(std::abs(id) + QRandomGenerator::global()->bounded(kAzarNombre)));

  // For a group, the new item goes at the end of the topmost composite's first child. It is
  // dropped when that composite has no children or when its first child is not a composite.
  if (EsGrupo(*item)) {
    TItemPuntoCompuesto* superior = Superior(static_cast<TItemPuntoCompuesto*>(item.get()));
    if (superior->Cantidad() == 0) return;
    if (auto* primero = dynamic_cast<TItemPuntoCompuesto*>(superior->GetItem(0).get()))
      primero->Agregar(nuevo);
    return;
  }
  TItemPuntoCompuesto* padre = item->GetPadre();
  if (!padre) return;
  const auto& hermanos = padre->GetItems();
  // This is the index of the item among its siblings: inserting at that index puts the new item
  // before it, and at index + 1 puts it after. For example, an item at index 2 gives 2 for before
  // and 3 for after.
  const auto posicion = std::find(hermanos.begin(), hermanos.end(), item) - hermanos.begin();
  padre->Insertar(int(posicion) + (GetAntes() ? 0 : 1), nuevo);
}

void TEliminarVisitante::VisitarComponente(const TItem& item) {
  TComponenteVisitante::VisitarComponente(item);
  // The failure is held so that Notificar runs whether or not the removal threw. An EAbort is
  // rethrown as it was; any other exception is replaced by EplxError with code 6151.
  std::exception_ptr falla;
  try {
    if (TItemPuntoCompuesto* padre = item->GetPadre()) padre->Eliminar(item);
  } catch (const qv::EAbort&) {
    falla = std::current_exception();
  } catch (...) {
    falla = std::make_exception_ptr(EplxError(kErrorEliminar, kCodigoEliminar, kOrigenEliminar));
  }
  Sujeto().Notificar();
  if (falla) std::rethrow_exception(falla);
}

void TEliminarComando::Ejecutar() {
  // Clearing the selection rebuilds the command set, which may let go of this command.
  TSeleccion* seleccion = GetSeleccion();
  // The visitor lives on the stack and is gone before Limpiar runs.
  TEliminarVisitante visitante;
  seleccion->Aceptar(visitante);
  seleccion->Limpiar();
}

void TAgregarComando::Ejecutar() {
  TSeleccion* seleccion = GetSeleccion();
  TAgregarVisitante visitante(GetTipo());
  visitante.SetAntes(GetAntes());
  seleccion->Aceptar(visitante);
  seleccion->Limpiar();
}

void TConjuntoComandos::Actualizar(TObservable* sujeto) {
  // Notifications from subjects that are not selections leave the commands as they are.
  auto* seleccion = dynamic_cast<TSeleccion*>(sujeto);
  if (!seleccion) return;
  // The old commands are dropped first, so an owner that is not a composite ends with no commands
  // at all.
  comandos_.clear();
  if (!dynamic_cast<TItemPuntoCompuesto*>(dueno_)) return;
  comandos_.push_back(std::make_shared<TEliminarComando>(seleccion));
  comandos_.push_back(std::make_shared<TAgregarComando>(seleccion));
}

void TConjuntoComandos::Aceptar(TVisitante& visitante) {
  // The loop walks a copy because a command may lead to Actualizar clearing comandos_; the copied
  // shared pointers keep every command alive until the loop ends.
  const auto comandos = comandos_;
  for (const TComando& comando : comandos) comando->Aceptar(visitante);
}

}  // namespace plx
