#include "framework/plxControl.h"

#include <QObject>

namespace plx {

namespace {

// The record rides on a child object, so it goes with the control.
class TDatosControlObjeto : public QObject {
 public:
  explicit TDatosControlObjeto(QObject* control) : QObject(control) {}
  TplxDatosControl datos;
};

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

}  // namespace plx
