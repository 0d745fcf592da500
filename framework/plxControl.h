// plxControl.h — what a view keeps with each control it creates.
#pragma once
#include "framework/plxEstilo.h"
#include "framework/plxItems.h"

#include <optional>

class QObject;

namespace plx {

// The edges of its parent that a control keeps its distance to when the parent is resized.
enum TplxAncla : unsigned char { akIzquierda = 1, akArriba = 2, akDerecha = 4, akAbajo = 8 };

struct TplxDatosControl {
  TItem Item;                         // the item the control shows
  std::optional<TColor> ColorNormal;  // the background an entry brings back
  int Punto = 0;                      // the point a button opens
  unsigned char Anclas = akIzquierda | akArriba;
  bool Inicial = false;  // set while the value handler runs once on hooking: no question, no
                         // clearing, no change event
};

// The control's record; none for a control no view configured.
TplxDatosControl* plxDatosControl(const QObject* control);
// The control's record, made on first use; it lives as long as the control.
TplxDatosControl& plxAsignarDatosControl(QObject* control);

}  // namespace plx
