// plxFoco.h — where the keys go: the controls of a view, the side bar's buttons and the record
// navigator's controls show a mark while they have the keyboard's focus, whatever the style
// draws for them (some draw nothing, as a check box without a caption or a flat edit).
#pragma once

class QWidget;

namespace plx {

// While the control, or a control inside it, has the focus of the active window, a line of the
// highlight colour two pixels wide runs around its edge, over what it paints. Once per control:
// a second call does nothing.
void plxMarcarFoco(QWidget& control);

}  // namespace plx
