// Disposicion.h — the layout check of a window as a user sees it: every visible control that shows
// less than it must, named by where it is and by its definition line or its name.
#pragma once
#include <QString>
#include <QStringList>

class QWidget;

namespace prueba {

// The offenders of the window's visible widgets, one line each, "donde: widget: rule":
// - a top-level window larger than its screen's available area, or partly outside it;
// - a label, check box, radio button, button or group box smaller than its minimumSizeHint()
//   (a word-wrapped label, or a button that wraps its caption: lower than heightForWidth(width()));
// - a widget partly outside the visible area of an ancestor that is not a scroll viewport (the
//   area of a main window's inner windows scrolls nothing into view);
// - a child of a group box that the box's title is drawn over;
// - an inner window of a main window that reaches past the area showing it;
// - a control anchored to the right edge of a scrolled surface that reaches past the width the
//   surface shows while its content would let it stop short of that;
// - a scrolled surface wider than the area showing it while what it holds would fit there;
// - a control of a record navigator lying right of the width a scrolled surface around it shows;
// - an edit, combo or spin box whose text area holds fewer than min(maximum length, 10) digits;
// - a list whose open drop-down is narrower than its longest item;
// - a header section whose text (wrapped where the header wraps) does not fit it;
// - a row of a tree, list or table lower than its font's line height; rows of a tree of more than
//   one height.
QStringList Infractores(QWidget& ventana, const QString& donde);

// Serves events until the window's state and frame have settled (a window manager answers a
// new state in steps), at most a few seconds.
void EsperarGeometria(QWidget& ventana);

}  // namespace prueba
