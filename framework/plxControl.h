// plxControl.h — what a view keeps with each control it creates.
#pragma once
#include "framework/plxEstilo.h"
#include "framework/plxItems.h"

#include <QPalette>

#include <optional>

class QObject;
class QWidget;

namespace plx {

// The edges of its parent that a control keeps its distance to when the parent is resized.
enum TplxAncla : unsigned char { akIzquierda = 1, akArriba = 2, akDerecha = 4, akAbajo = 8 };

struct TplxDatosControl {
  TItem Item;                         // the item the control shows
  std::optional<TColor> ColorNormal;  // the background an entry brings back
  std::optional<QPalette> Colores;    // the roles given to the control (plxColorear), if any
  int Punto = 0;                      // the point a button opens
  unsigned char Anclas = akIzquierda | akArriba;
  int AnchoPadre = -1;   // anchored to the right: the parent's width its geometry is laid out for
  bool Inicial = false;  // set while the value handler runs once on hooking: no question, no
                         // clearing, no change event
};

// The control's record; none for a control no view configured.
TplxDatosControl* plxDatosControl(const QObject* control);
// The control's record, made on first use; it lives as long as the control.
TplxDatosControl& plxAsignarDatosControl(QObject* control);

// Anchors the control to the edges anclas of its parent. Anchored to the right, its right edge
// keeps the distance to the parent's right edge that it has while the parent is anchoPadre wide,
// and is placed for the parent's width at once. A scroll area's surface counts as wide as its
// viewport shows it, however far it scrolls.
void plxAnclar(QWidget& control, unsigned char anclas, int anchoPadre);
// Places every child anchored to padre's right edge for padre's width now (a surface's, as
// plxAnclar counts it): a child also anchored to the left grows or narrows (never below
// plxAnchoMinimo, keeping what it lacks), any other moves. A child the parent's layout places is
// left to the layout.
void plxAjustarAnclas(QWidget& padre);
// Gives a control that sizes itself to its content the width ancho. Anchored to both edges, it
// keeps the width its anchors give it and only widens to ancho, keeping its distance to the
// parent's right edge (the parent then lacks what it adds, as plxAjustarAnclas keeps it).
void plxAnchoPropio(QWidget& control, int ancho);
// Whether the object carries the dynamic property nombre, as a mark. Few objects carry one, so it
// is found without the look-up by name through every property of the object's class.
bool plxTieneMarca(const QObject& objeto, const char* nombre);
// Marks a child drawn over the whole of its parent that follows the parent's size (a flat frame,
// a focus mark): it takes no width of its own in plxAnchoMinimo.
void plxMarcarCapa(QWidget& capa);
// Marks a control that places its own children to its width, as a scroll area does: its least
// width in plxAnchoMinimo is its own minimum alone.
void plxMarcarColocaSusHijos(QWidget& control);
// The least width that shows the control's content whole: its own minimum (a scroll area's or a
// control's marked by plxMarcarColocaSusHijos alone), every shown child placed by hand inside it
// but a layer, and a child anchored to both edges at its own least width.
int plxAnchoMinimo(const QWidget& control);

}  // namespace plx
