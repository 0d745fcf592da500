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

// The large point of the definition file: the presenter has read the file and opened its tables
// (the set-up, like reading the .ui file into memory); Mostrar builds the point into a view on its
// own host (SeleccionarPunto reads the point's lines and builds them), shows it and processes its
// events.
class TVistaGrande {
 public:
  TVistaGrande(const QString& ficha, TDatosGrandes& datos)
      : presentador(std::make_shared<plx::TItemPuntoCompuesto>(), nullptr) {
    presentador.GetModulos() = datos.datos.modulos;
    presentador.Abrir(ficha);
    presentador.Analizar();
    presentador.CargarTablas();
  }
  ~TVistaGrande() { presentador.SetVista(nullptr); }
  TVistaGrande(const TVistaGrande&) = delete;
  TVistaGrande& operator=(const TVistaGrande&) = delete;

  void Mostrar() {
    anfitrion = std::make_unique<QWidget>();
    anfitrion->resize(800, 600);
    vista = std::make_unique<plx::TVistaFormulario>(anfitrion.get());
    presentador.SetVista(vista.get());
    presentador.SeleccionarPunto(0, -1);
    anfitrion->show();
    QApplication::processEvents();
  }

  plx::TComponentePresentadorMVP presentador;
  std::unique_ptr<QWidget> anfitrion;
  std::unique_ptr<plx::TVistaFormulario> vista;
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
