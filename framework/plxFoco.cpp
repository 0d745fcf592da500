#include "framework/plxFoco.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include "framework/plxControl.h"

namespace plx {

namespace {

constexpr int kGrosor = 2;
// The property that tells a control that shows the mark while the focus is inside it.
constexpr char kMarcado[] = "plxMarcaFoco";

// The line around the control the focus is in: a child over the whole control that lets the
// mouse through and paints only the line. One for the application, moved to the control that
// takes the focus, so a control costs nothing until then.
class TMarcaFoco : public QWidget {
 public:
  TMarcaFoco() {
    plxMarcarCapa(*this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
  }

  // Over control, or hidden where control is null.
  void Poner(QWidget* control) {
    if (!control) {
      hide();
      return;
    }
    if (parentWidget() != control) {
      if (parentWidget()) parentWidget()->removeEventFilter(this);
      setParent(control);
      control->installEventFilter(this);
    }
    setGeometry(control->rect());
    raise();
    show();
  }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (objeto == parent() && evento->type() == QEvent::Resize && isVisible())
      setGeometry(parentWidget()->rect());
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter pintor(this);
    QPen pluma(QApplication::palette().color(QPalette::Active, QPalette::Highlight), kGrosor);
    pluma.setJoinStyle(Qt::MiterJoin);
    pintor.setPen(pluma);
    pintor.drawRect(
        QRectF(rect()).adjusted(kGrosor / 2.0, kGrosor / 2.0, -kGrosor / 2.0, -kGrosor / 2.0));
  }
};

// The marked control the widget is, or lies inside, within its window; null if none.
QWidget* ControlMarcado(QWidget* foco) {
  for (QWidget* w = foco; w; w = w->isWindow() ? nullptr : w->parentWidget())
    if (plxTieneMarca(*w, kMarcado)) return w;
  return nullptr;
}

// Puts the mark on the marked control that holds the focus, or hides it. The mark goes with the
// control it is on when that control is freed; another is made when one is needed.
void Seguir(QWidget* foco) {
  static QPointer<TMarcaFoco> marca;
  QWidget* control = ControlMarcado(foco);
  if (!control) {
    if (marca) marca->Poner(nullptr);
    return;
  }
  if (!marca) marca = new TMarcaFoco;
  marca->Poner(control);
}

}  // namespace

void plxMarcarFoco(QWidget& control) {
  static const bool siguiendo = [] {
    QObject::connect(qApp, &QApplication::focusChanged, qApp,
                     [](QWidget*, QWidget* ahora) { Seguir(ahora); });
    return true;
  }();
  (void)siguiendo;
  control.setProperty(kMarcado, true);
  if (control.hasFocus() || control.isAncestorOf(QApplication::focusWidget()))
    Seguir(QApplication::focusWidget());
}

void plxEnfocar(QWidget& control) {
  control.setFocus(Qt::OtherFocusReason);
  for (QWidget* w = control.parentWidget(); w && !w->isWindow(); w = w->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget()) {
      // The whole control, not only its caret as Qt's own widget look-up would bring in.
      const QRect lugar(control.mapTo(area->widget(), QPoint()), control.size());
      area->ensureVisible(lugar.center().x(), lugar.center().y(), lugar.width() / 2,
                          lugar.height() / 2);
    }
}

}  // namespace plx
