// ArbolQt.h — what the form-view benchmark and its .ui writer share: the large point built into
// a live view over in-memory data sets, and a widget tree told by standard Qt classes.
#pragma once
#include "framework/plxPresentador.h"
#include "framework/plxVista.h"
#include "tests/framework/plxPruebaDatos.h"

#include <QApplication>
#include <QMap>
#include <QStringList>
#include <QUiLoader>
#include <QWidget>
#include <memory>

namespace bch {

// The data sets the large point is bound to: "ndsPersonas" with three rows, "ndsOpciones".
class TDatosGrandes {
 public:
  TDatosGrandes() {
    plx::TModulosDePrueba::Consulta(datos.Fuente("Personas"))->filas = {
        {1, "uno"}, {2, "dos"}, {3, "tres"}};
    plx::TModulosDePrueba::Consulta(datos.Fuente("Opciones"))->filas = {{7, "siete"}};
  }
  plx::TModulosDePrueba datos;
};

// The point of the definition file built into a view on its own host, shown, its events processed.
class TVistaGrande {
 public:
  TVistaGrande(const QString& ficha, TDatosGrandes& datos)
      : anfitrion(std::make_unique<QWidget>()),
        vista(anfitrion.get()),
        presentador(std::make_shared<plx::TItemPuntoCompuesto>(), &vista) {
    anfitrion->resize(800, 600);
    presentador.GetModulos() = datos.datos.modulos;
    presentador.Abrir(ficha);
    presentador.Analizar();
    presentador.CargarTablas();
    presentador.SeleccionarPunto(0, -1);
    anfitrion->show();
    QApplication::processEvents();
  }

  std::unique_ptr<QWidget> anfitrion;
  plx::TVistaFormulario vista;
  plx::TComponentePresentadorMVP presentador;
};

// The nearest class of the widget's ancestry that Qt Designer offers.
inline QString ClaseEstandar(const QWidget* control) {
  static const QStringList estandar = QUiLoader().availableWidgets();
  const QMetaObject* clase = control->metaObject();
  while (!estandar.contains(QLatin1String(clase->className()))) clase = clase->superClass();
  return QLatin1String(clase->className());
}

// How many widgets of each standard class the tree holds below its root (windows left out).
inline QMap<QString, int> ContarClases(const QWidget* raiz) {
  QMap<QString, int> cuenta;
  for (const QWidget* control : raiz->findChildren<QWidget*>())
    if (!control->isWindow()) ++cuenta[ClaseEstandar(control)];
  return cuenta;
}

}  // namespace bch
