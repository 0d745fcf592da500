// plxPaletas.h — the colours the views give their controls. A control keeps the roles given to it
// and takes the rest from its parent, as with Qt's own palettes; controls whose colours come out
// the same share one palette, because the style keeps the pixmaps it draws by palette and such
// controls then draw them once between them.
#pragma once
#include <QPalette>

#include <functional>

class QWidget;

namespace plx {

// Gives the control the roles cambio sets on the palette it is handed: the control's own
// palette as the roles given before left it (at first, the palette the control has). The roles
// cambio leaves unset still follow the parent's palette, and the application's, when they change.
void plxColorear(QWidget& control, const std::function<void(QPalette&)>& cambio);

}  // namespace plx
