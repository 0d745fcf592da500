#include "framework/plxFoco.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTextEdit>
#include <QWidget>

#include "framework/plxControl.h"
#include "framework/plxNavegador.h"
#include "platform/db/DBCtrls.h"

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

// Whether the control takes no typing.
bool SoloLectura(const QWidget& control) {
  if (const auto* linea = qobject_cast<const QLineEdit*>(&control)) return linea->isReadOnly();
  if (const auto* texto = qobject_cast<const QPlainTextEdit*>(&control)) return texto->isReadOnly();
  if (const auto* texto = qobject_cast<const QTextEdit*>(&control)) return texto->isReadOnly();
  const auto* dato = dynamic_cast<const TDBControl*>(&control);
  return dato && dato->ReadOnly();
}

bool EnNavegador(const QWidget& control, const QWidget& raiz) {
  for (const QWidget* w = control.parentWidget(); w && w != &raiz; w = w->parentWidget())
    if (dynamic_cast<const TPanelNavegador*>(w)) return true;
  return false;
}

// The program's move of the focus into a field and the entry it holds back: the field the program
// gave the focus to, until its entry runs; then the control entered and the entry held back, until
// the user's first key or press inside it runs the entry, or the focus leaves it.
class TEntradaDiferida : public QObject {
 public:
  static TEntradaDiferida& Una() {
    static auto* una = new TEntradaDiferida(qApp);
    return *una;
  }

  void Enfocar(QWidget& campo) {
    Olvidar();
    enfocado_ = &campo;
    campo.setFocus(Qt::TabFocusReason);
  }

  bool Entrada(QWidget& control, std::function<void()> entrar) {
    const bool propia = Dentro(enfocado_, &control);
    enfocado_ = nullptr;
    if (!propia) return false;
    control_ = &control;
    entrar_ = std::move(entrar);
    qApp->installEventFilter(this);
    return true;
  }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    const auto tipo = evento->type();
    const bool delUsuario =
        tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonDblClick ||
        (tipo == QEvent::KeyPress && !Navega(*static_cast<QKeyEvent*>(evento)));
    if (delUsuario && objeto->isWidgetType() && Dentro(static_cast<QWidget*>(objeto), control_)) {
      const std::function<void()> entrar = entrar_;
      Olvidar();
      entrar();
    }
    return false;
  }

 private:
  explicit TEntradaDiferida(QObject* duenio) : QObject(duenio) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
      if (enfocado_ && ahora && !Dentro(ahora, enfocado_)) enfocado_ = nullptr;
      if (entrar_ && !Dentro(ahora, control_)) Olvidar();
    });
  }

  // Whether the widget is the control or lies inside it.
  static bool Dentro(const QWidget* widget, const QWidget* control) {
    return widget && control && (widget == control || control->isAncestorOf(widget));
  }
  // Tab and Shift+Tab only move the focus on.
  static bool Navega(const QKeyEvent& tecla) {
    return tecla.key() == Qt::Key_Tab || tecla.key() == Qt::Key_Backtab;
  }

  void Olvidar() {
    if (entrar_) qApp->removeEventFilter(this);
    control_ = nullptr;
    entrar_ = {};
  }

  QPointer<QWidget> enfocado_;
  QPointer<QWidget> control_;
  std::function<void()> entrar_;
};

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

QWidget* plxPrimerCampo(QWidget& raiz) {
  QWidget* navegador = nullptr;
  for (QWidget* w = raiz.nextInFocusChain(); w && w != &raiz; w = w->nextInFocusChain()) {
    if (!raiz.isAncestorOf(w) || !w->isVisibleTo(&raiz) || !w->isEnabled() ||
        !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || SoloLectura(*w))
      continue;
    if (!EnNavegador(*w, raiz)) return w;
    if (!navegador) navegador = w;
  }
  return navegador;
}

void plxEnfocarSinEntrar(QWidget& control) {
  if (!control.hasFocus()) TEntradaDiferida::Una().Enfocar(control);
}

bool plxEntradaDelPrograma(QWidget& control, std::function<void()> entrar) {
  return TEntradaDiferida::Una().Entrada(control, std::move(entrar));
}

}  // namespace plx
