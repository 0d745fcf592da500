#include "framework/plxFoco.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

#include "framework/plxControl.h"

namespace plx {

namespace {

constexpr int kGrosor = 2;

// A child over the whole control that lets the mouse through and paints only the line; it shows
// while the focus is inside the control.
class TMarcaFoco : public QWidget {
 public:
  explicit TMarcaFoco(QWidget& control) : QWidget(&control) {
    plxMarcarCapa(*this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    control.installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this] { Seguir(); });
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

 private:
  void Seguir() {
    const QWidget* foco = QApplication::focusWidget();
    QWidget* control = parentWidget();
    const bool marcar = foco && (foco == control || control->isAncestorOf(foco));
    if (marcar == isVisible()) return;
    if (marcar) {
      setGeometry(control->rect());
      raise();
    }
    setVisible(marcar);
  }
};

}  // namespace

void plxMarcarFoco(QWidget& control) {
  for (QObject* hijo : control.children())
    if (dynamic_cast<TMarcaFoco*>(hijo)) return;
  new TMarcaFoco(control);
}

}  // namespace plx
