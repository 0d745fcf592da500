// plxDialogos.h — the presenter's modal dialogs over a point of its definition file: the item
// dialog, which adds, modifies or shows one record of a data set, and the selection dialog, from
// which a value of a list is taken. Both run through qv::qvEjecutarDialogo.
#pragma once
#include "framework/plxPresentador.h"

#include <QPrinter>
#include <functional>
#include <memory>

namespace plx {

// The point of the outermost item dialog open now; 0 when none is open.
int PuntoRaiz();

// Opens the item dialog of the request from the presenter's view; nothing while that view is
// disabled. A record the request depends on that has no rows stops it with a message and a
// silent abort. With Transaccion the dialog is one transaction level of its data sources (a
// savepoint inside an outer dialog's): "&Aceptar" posts the record and ends the level, and
// cancelling, closing or a failure undoes the level's work, that of the dialogs accepted inside
// it included, on the server and in the data sets, leaving the outer dialogs' records as they
// were being edited.
void plxMostrarDetalle(TComponentePresentadorMVP& presentador, const TplxPedidoDetalle& pedido);

// True when the widget is an item dialog whose record holds values that the user entered and
// that are not saved.
bool plxDetalleConCambios(const QWidget& dialogo);

// Opens the selection dialog of the request; true when the user accepted. Valor takes the
// written text when the user chose to write an option of his own.
bool plxMostrarSeleccion(TComponentePresentadorMVP& presentador, TplxPedidoSeleccion& pedido);

// Makes the printer that "&Imprimir" draws the form on, scaled to one page; the default prints to
// the system's default printer. Returns the previous maker.
using TplxImpresora = std::function<std::unique_ptr<QPrinter>()>;
TplxImpresora plxFijarImpresora(TplxImpresora impresora);

}  // namespace plx
