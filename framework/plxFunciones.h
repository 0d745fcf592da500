// plxFunciones.h — item lines of a definition file: reading them into the item model, writing
// the model back, and the lookups that tie items to their lines.
#pragma once
#include "framework/plxClasses.h"
#include "framework/plxItems.h"
#include "framework/plxTexto.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace plx {

// True while the required-information check runs: a point is read without its sub-points and the
// transaction helpers do nothing.
extern bool plxVerificandoRequeridos;

// True while the printed layout of a point is being built.
extern bool plxImprimiendo;

// The 0-based line of the last item line that failed to read; -1 at the start of every read.
extern int plxLineaError;

// The declaration that line 0 must hold (compared ignoring case, anywhere in the line).
inline constexpr char16_t kDeclaracion[] = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>";

bool plxDeclaracionValida(const QStringList& lineas);
void plxAsegurarDeclaracion(QStringList& lineas);

// Whether the line starts an item ("<Item").
bool plxEsLineaItem(QStringView linea);

// The kind code of an item, 0 to 18.
int plxTipoComponente(const TItemPuntoComponente& item);

// Sets the general properties, and the leaf properties when the item carries them, from a line.
// EplxFormato naming the line when an integer cannot be read.
void plxLeerPropiedadesGenerales(const TAtributos& atributos, TItemPuntoComponente& item,
                                 int linea);

// Creates the item of line k, reads it and adds it to the parent; returns k + 1. EplxFormato naming
// the line for an unknown kind or an attribute that cannot be read.
int plxLeerPropiedadesAvanzadas(TItemPuntoCompuesto& padre, const QStringList& lineas, int k);

// Reads the items of one point or sub-point (or, with none, of every visible point) into one new
// group added to the model. EplxError with the file-level message on any failure, carrying the
// line's message in Detalle; the model is then left as it was.
void plxLeerItems(TItemPuntoCompuesto& modelo, TArchivoPLX& archivo, const TPunto* punto);

// "<Item" and the general attributes of the item.
QString plxEscribirPropiedadesGenerales(const TItemPuntoComponente& item);

// The items that a write leaves out.
using TFiltroItems = std::function<bool(const TItemPuntoComponente& item)>;

// Appends the lines of one item; a plain group is replaced by its children.
void plxEscribirItem(const TItemPuntoComponente& item, QStringList& lineas,
                     const TFiltroItems& omitir = {});

// Appends the item lines of the composite's children; plain groups are replaced by their children.
void plxEscribirPropiedadesAvanzadas(const TItemPuntoCompuesto& compuesto, QStringList& lineas,
                                     const TFiltroItems& omitir = {});

// Replaces the point's own item lines in the file's lines with those of the model.
void plxEscribirItems(const TItemPuntoCompuesto& modelo, TArchivoPLX& archivo, TPunto& punto,
                      const TFiltroItems& omitir = {});

TItem plxBuscarItemPorID(const TItemPuntoCompuesto& compuesto, int id);
TItem plxItemAnterior(const TItemPuntoComponente& item);

// The point, or the sub-point of a point that is not always active, whose lines hold the item.
TPunto* plxPuntoDeItem(const TItemPuntoComponente& item, const TArchivoPLX& archivo);

// The next number for a new item (0 first).
int plxSiguienteID();

}  // namespace plx
