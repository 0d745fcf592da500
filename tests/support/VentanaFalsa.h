// VentanaFalsa.h — a stand-in presentation window for the main window's tests: an MDI child of a
// database, with or without a module list, that shows nothing.
#pragma once
#include <QMdiSubWindow>

#include "shell/FfrmPrincipal.h"

namespace prueba {

class VentanaFalsa : public QMdiSubWindow, public IVentanaPresentacion {
 public:
  explicit VentanaFalsa(QString base = {}, TqvListaModulos* lista = nullptr)
      : base_(std::move(base)), lista_(lista) {}
  QString BaseDatos() const override { return base_; }
  TqvListaModulos* ListaModulos() const override { return lista_; }
  bool ExploradorVisible() const override { return false; }
  void MostrarExplorador(bool) override {}
  bool SeccionesVisible() const override { return false; }
  void MostrarSecciones(bool) override {}
  void MostrarRequeridos(bool) override {}
  void AplicarPreferencias() override {}

 private:
  QString base_;
  TqvListaModulos* lista_;
};

}  // namespace prueba
