#include "framework/plxControl.h"

#include <QLayout>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>

namespace plx {

namespace {

// The dynamic property that marks a layer drawn over its parent.
constexpr char kCapa[] = "plxCapa";
// The dynamic property that marks a control placing its own children to its width.
constexpr char kColocaSusHijos[] = "plxColocaSusHijos";

// The record rides on a child object, so it goes with the control.
class TDatosControlObjeto : public QObject {
 public:
  explicit TDatosControlObjeto(QObject* control) : QObject(control) {}
  TplxDatosControl datos;
};

// Anchored to both edges, laid out for a parent's width: the control stretches with its parent.
bool Estirado(const TplxDatosControl& datos) {
  return (datos.Anclas & akDerecha) && (datos.Anclas & akIzquierda) && datos.AnchoPadre >= 0;
}

// Keeps the distance of an anchored child's right edge to its parent's right edge for the parent's
// width ancho; a child anchored to both edges narrows no further than its content lets it.
void Ajustar(QWidget& hijo, TplxDatosControl& datos, int ancho) {
  if (!(datos.Anclas & akDerecha) || datos.AnchoPadre < 0 || datos.AnchoPadre == ancho) return;
  const int distancia = datos.AnchoPadre - hijo.x() - hijo.width();
  if (datos.Anclas & akIzquierda)
    hijo.resize(std::max(plxAnchoMinimo(hijo), ancho - hijo.x() - distancia), hijo.height());
  else
    hijo.move(ancho - hijo.width() - distancia, hijo.y());
  datos.AnchoPadre = hijo.x() + hijo.width() + distancia;
}

// The width a parent offers the children anchored to its right edge: a scroll area's surface offers
// the width its viewport shows, not the extent that it scrolls over.
int AnchoCliente(const QWidget& padre) {
  const QWidget* vista = padre.parentWidget();
  const auto* area = vista ? qobject_cast<const QScrollArea*>(vista->parentWidget()) : nullptr;
  return area && area->viewport() == vista && area->widget() == &padre ? vista->width()
                                                                         : padre.width();
}

}  // namespace

TplxDatosControl* plxDatosControl(const QObject* control) {
  if (!control) return nullptr;
  // The record's object declares no meta-object of its own, so the plain QObject's marks the only
  // children worth the cast: widgets, layouts, models and delegates all have their own.
  for (QObject* hijo : control->children())
    if (hijo->metaObject() == &QObject::staticMetaObject)
      if (auto* objeto = dynamic_cast<TDatosControlObjeto*>(hijo)) return &objeto->datos;
  return nullptr;
}

TplxDatosControl& plxAsignarDatosControl(QObject* control) {
  if (TplxDatosControl* datos = plxDatosControl(control)) return *datos;
  return (new TDatosControlObjeto(control))->datos;
}

void plxAnclar(QWidget& control, unsigned char anclas, int anchoPadre) {
  TplxDatosControl& datos = plxAsignarDatosControl(&control);
  datos.Anclas = anclas;
  datos.AnchoPadre = anchoPadre;
  if (const QWidget* padre = control.parentWidget()) Ajustar(control, datos, AnchoCliente(*padre));
}

void plxAnchoPropio(QWidget& control, int ancho) {
  TplxDatosControl* datos = plxDatosControl(&control);
  if (!datos || !Estirado(*datos)) {
    control.resize(ancho, control.height());
    return;
  }
  if (control.width() >= ancho) return;
  datos->AnchoPadre += ancho - control.width();
  control.resize(ancho, control.height());
}

bool plxTieneMarca(const QObject& objeto, const char* nombre) {
  const QList<QByteArray> nombres = objeto.dynamicPropertyNames();
  return !nombres.isEmpty() && nombres.contains(nombre);
}

void plxMarcarCapa(QWidget& capa) {
  capa.setProperty(kCapa, true);
}

void plxMarcarColocaSusHijos(QWidget& control) {
  control.setProperty(kColocaSusHijos, true);
}

int plxAnchoMinimo(const QWidget& control) {
  int ancho = std::max(0, control.minimumSizeHint().width());
  // A scroll area places its own children (viewport, scroll bars) to its width: they follow it.
  if (qobject_cast<const QAbstractScrollArea*>(&control) || plxTieneMarca(control, kColocaSusHijos))
    return ancho;
  const QLayout* disposicion = control.layout();
  for (QObject* objeto : control.children()) {
    auto* hijo = qobject_cast<QWidget*>(objeto);
    if (!hijo || hijo->isWindow() || hijo->isHidden() || plxTieneMarca(*hijo, kCapa) ||
        (disposicion && disposicion->indexOf(hijo) >= 0))
      continue;
    const TplxDatosControl* datos = plxDatosControl(hijo);
    if (datos && (datos->Anclas & akDerecha) && datos->AnchoPadre >= 0) {
      // A child laid out past its parent's edge keeps no distance to it.
      const int distancia = std::max(0, datos->AnchoPadre - hijo->x() - hijo->width());
      ancho = std::max(ancho, Estirado(*datos) ? hijo->x() + plxAnchoMinimo(*hijo) + distancia
                                               : hijo->width() + distancia);
    } else {
      ancho = std::max(ancho, hijo->geometry().right() + 1);
    }
  }
  return ancho;
}

void plxAjustarAnclas(QWidget& padre) {
  const QLayout* disposicion = padre.layout();
  const int ancho = AnchoCliente(padre);
  for (QObject* objeto : padre.children()) {
    auto* hijo = qobject_cast<QWidget*>(objeto);
    TplxDatosControl* datos = hijo ? plxDatosControl(hijo) : nullptr;
    if (datos && !(disposicion && disposicion->indexOf(hijo) >= 0))
      Ajustar(*hijo, *datos, ancho);
  }
}

}  // namespace plx
