#include "framework/plxPaletas.h"

#include "framework/plxControl.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace plx {

namespace {

// More distinct palettes than this start the list again: the controls holding the earlier ones
// keep them, only the sharing with later controls is lost.
constexpr qsizetype kMaximoPaletas = 512;

size_t Resumen(const QPalette& paleta) {
  size_t resumen = 0;
  for (int grupo = 0; grupo < QPalette::NColorGroups; ++grupo)
    for (int rol = 0; rol < QPalette::NColorRoles; ++rol) {
      const QBrush& pincel = paleta.brush(QPalette::ColorGroup(grupo), QPalette::ColorRole(rol));
      resumen = qHashMulti(resumen, pincel.color().rgba(), int(pincel.style()));
    }
  return resumen;
}

// The palettes handed out, by a digest of their colours.
QMultiHash<size_t, QPalette>& Paletas() {
  static QMultiHash<size_t, QPalette> paletas;
  return paletas;
}

// The palette of those colours that every control given them shares: it sets all its roles, so
// the control holding it no longer takes any from its parent.
QPalette Compartida(const QPalette& paleta) {
  QMultiHash<size_t, QPalette>& paletas = Paletas();
  const size_t resumen = Resumen(paleta);
  for (auto it = paletas.constFind(resumen); it != paletas.cend() && it.key() == resumen; ++it)
    if (*it == paleta) return *it;
  if (paletas.size() >= kMaximoPaletas) paletas.clear();
  QPalette completa = paleta;
  for (int grupo = 0; grupo < QPalette::NColorGroups; ++grupo)
    for (int rol = 0; rol < QPalette::NColorRoles; ++rol) {
      const auto g = QPalette::ColorGroup(grupo);
      const auto r = QPalette::ColorRole(rol);
      completa.setBrush(g, r, paleta.brush(g, r));
    }
  paletas.insert(resumen, completa);
  return completa;
}

// Gives the control the own palette it keeps again, over what it inherits now, shared.
void Recolorear(QWidget& control, const QPalette& propia) {
  control.setPalette(propia);
  control.setPalette(Compartida(control.palette()));
}

// Watches the parents of coloured controls: a shared palette sets every role, so Qt no longer
// passes a change of the parent's palette on to the control; this does, from the roles the
// control was given.
class TVigia : public QObject {
 public:
  void Vigilar(QWidget* padre) {
    if (!padre || padre == ultimo_) return;
    padre->installEventFilter(this);
    ultimo_ = padre;
  }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() != QEvent::PaletteChange) return false;
    for (QObject* hijo : objeto->children()) {
      auto* control = qobject_cast<QWidget*>(hijo);
      const TplxDatosControl* datos = control ? plxDatosControl(control) : nullptr;
      if (datos && datos->Colores) Recolorear(*control, *datos->Colores);
    }
    return false;
  }

 private:
  // The parent watched last: its children come one after another.
  QPointer<QWidget> ultimo_;
};

TVigia& Vigia() {
  static TVigia vigia;
  return vigia;
}

}  // namespace

void plxColorear(QWidget& control, const std::function<void(QPalette&)>& cambio) {
  std::optional<QPalette>& propia = plxAsignarDatosControl(&control).Colores;
  if (!propia) propia = control.palette();
  const QPalette::ResolveMask antes = propia->resolveMask();
  cambio(*propia);
  // While no role given before is dropped, the roles left to the parent hold in the control's
  // palette what it inherits.
  if ((propia->resolveMask() & antes) == antes)
    control.setPalette(Compartida(propia->resolve(control.palette())));
  else
    Recolorear(control, *propia);
  Vigia().Vigilar(control.parentWidget());
}

}  // namespace plx
