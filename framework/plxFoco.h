// plxFoco.h — where the keys go: the controls of a view, the side bar's buttons and the record
// navigator's controls show a mark while they have the keyboard's focus, whatever the style
// draws for them (some draw nothing, as a check box without a caption or a flat edit).
#pragma once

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

}  // namespace plx
