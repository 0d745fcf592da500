// plxFoco.h — where the keys go: the controls of a view, the side bar's buttons and the record
// navigator's controls show a mark while they have the keyboard's focus, whatever the style
// draws for them (some draw nothing, as a check box without a caption or a flat edit).
#pragma once

#include <functional>

class QWidget;

namespace plx {

// While the control, or a control inside it, has the focus of the active window, a line of the
// highlight colour two pixels wide runs around its edge, over what it paints. The line is one
// widget that goes to the control the focus enters; marking a control adds none. A second call
// does nothing.
void plxMarcarFoco(QWidget& control);
// Gives the control the focus and scrolls every scroll area it lies in so that it shows, as far
// as each can.
void plxEnfocar(QWidget& control);
// The first field inside raiz, in Tab order: the first control that shows, is on, is reached by
// Tab and takes typing (no read-only edit, memo or data control), outside a record navigator; a
// navigator's control when raiz holds no other; null when none.
QWidget* plxPrimerCampo(QWidget& raiz);
// Gives the control the focus as Tab does, as the program's own move: the entry it raises, now or
// when its window is next activated, is no entry of the user's (plxEntradaDelPrograma).
void plxEnfocarSinEntrar(QWidget& control);
// Whether the entry into the control (or a control inside it) that is running is the program's
// move of plxEnfocarSinEntrar. If so, entrar runs as the user's entry: before the user's first
// key other than Tab, or press of the mouse, inside the control; not at all when the focus leaves
// it first. Any entry ends the program's move, as does the focus going elsewhere.
bool plxEntradaDelPrograma(QWidget& control, std::function<void()> entrar);

}  // namespace plx
