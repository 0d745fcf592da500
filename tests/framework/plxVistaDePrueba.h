// plxVistaDePrueba.h — a form view for tests of the units that call a view back: it keeps its
// switches in plain fields, hosts controls on real widgets and records what it is asked to do.
#pragma once
#include "framework/plxVistaFormulario.h"

#include <QMap>
#include <QStringList>
#include <QWidget>
#include <memory>

namespace plx {

class TVistaDePrueba : public IVistaFormulario {
 public:
  TplxEventosVista& Eventos() override { return eventos; }
  TComponentePresentadorMVP* GetPresentador() const override { return presentador; }
  void SetPresentador(TComponentePresentadorMVP* p) override { presentador = p; }
  void Actualizar(TObservable*) override { llamadas << "reconstruir"; }
  void Habilitar(bool habilitar) override {
    llamadas << (habilitar ? "habilitar" : "deshabilitar");
  }
  // The set yields event numbers in ascending order, so {3, 1} enabled with clearing is recorded
  // as "eventos 1 3 habilitar limpiar". The call always reports success.
  bool HabilitarEventos(const std::set<int>& eventos, bool habilitar, bool limpiar) override {
    QStringList numeros;
    for (int e : eventos) numeros << QString::number(e);
    llamadas << QStringLiteral("eventos %1 %2%3")
                    .arg(numeros.join(' '), habilitar ? "habilitar" : "deshabilitar",
                         limpiar ? " limpiar" : "");
    return true;
  }
  void EnlazarEventos(bool enlazar) override { llamadas << (enlazar ? "enlazar" : "desenlazar"); }
  bool Ocupada() const override { return ocupada; }
  // The overload with a mode logs "plantilla N", which keeps it distinct from the one-argument
  // "reconstruir".
  void Actualizar(TObservable*, int modo) override {
    llamadas << "plantilla " + QString::number(modo);
  }
  void LiberarControles() override { llamadas << "liberar"; }
  // An id absent from posiciones has no position.
  std::optional<int> PosicionContenedor(int id) const override {
    const auto it = posiciones.find(id);
    if (it == posiciones.end()) return std::nullopt;
    return *it;
  }
  void Desplazar(int posicion) override { llamadas << "desplazar " + QString::number(posicion); }
  // QMap::value gives nullptr for a number that was never put in contenedores.
  TPanelContenedor* GetContenedor(int numero) const override { return contenedores.value(numero); }
  QList<TPanelContenedor*> GetContenedores() const override { return contenedores.values(); }
  // Stored in marcos, not contenedores, so GetContenedor does not see widgets added this way.
  void AgregarContenedor(int numero, QWidget* control) override { marcos.insert(numero, control); }
  bool GetSoloLectura() const override { return soloLectura; }
  void SetSoloLectura(bool valor) override { soloLectura = valor; }
  bool GetAlturasAmpliadas() const override { return alturasAmpliadas; }
  bool GetAutoAlturaTitulos() const override { return autoAlturaTitulos; }
  void SetAutoAlturaTitulos(bool valor) override { autoAlturaTitulos = valor; }
  bool GetSeleccionable() const override { return seleccionable; }
  bool GetBordes() const override { return bordes; }
  bool GetSinDeseleccionar() const override { return sinDeseleccionar; }
  QWidget* GetScrollHost() const override {
    // Built on first call, because a QWidget needs a QApplication. Tests that never ask for
    // widgets can therefore run without one.
    if (!host) host = std::make_unique<QWidget>();
    return host.get();
  }
  QWidget* GetPanelCompuesto() const override {
    // Parented to the scroll host, so the panel is deleted along with it.
    if (!panel) panel = new QWidget(GetScrollHost());
    return panel;
  }
  void PulsarBoton(QWidget*) override { llamadas << "boton"; }
  void PulsarSeleccion(QWidget*) override { llamadas << "seleccion"; }

  TplxEventosVista eventos;
  TComponentePresentadorMVP* presentador = nullptr;
  QStringList llamadas;
  bool ocupada = false;
  bool soloLectura = false;
  bool alturasAmpliadas = false;
  // These defaults stand for a view with title heights adjusted automatically, selection allowed
  // and borders drawn.
  bool autoAlturaTitulos = true;
  bool seleccionable = true;
  bool bordes = true;
  bool sinDeseleccionar = false;
  // Container id to scroll position, as read by PosicionContenedor.
  QMap<int, int> posiciones;
  QMap<int, TPanelContenedor*> contenedores;
  QMap<int, QWidget*> marcos;
  // Made on first use, so that tests without widgets need no application.
  mutable std::unique_ptr<QWidget> host;  // stands for the scroll host
  mutable QWidget* panel = nullptr;       // stands for the composite panel
};

}  // namespace plx
