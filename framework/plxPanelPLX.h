// plxPanelPLX.h — the header panel: a 24-pixel band painted with a blue gradient that shows the
// open sheet's title and detail in bold white letters with a black shadow.
#pragma once
#include "framework/plxEstilo.h"
#include "framework/plxLateral.h"

#include <QLabel>
#include <QWidget>

class QPainter;

namespace plx {

// Fills the rectangle with a gradient from the top colour to the bottom one.
void plxPintarDegradado(QPainter& pintor, const QRect& area, TColor arriba, TColor abajo);

// A label that draws its text once in black one pixel lower and to the right, then in its own
// colour.
class TEtiquetaSombra : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* evento) override;
};

// Follows an administrator: with an open builder, the text is two spaces, the sheet's title,
// " - " and its detail; it is refreshed when a builder opens and when the view changes.
class TPanelPLX : public QWidget, public TplxComponenteLateral {
  Q_OBJECT
 public:
  static constexpr TColor kDegradadoInicio = 0x00D68759;
  static constexpr TColor kDegradadoFin = 0x00933803;

  explicit TPanelPLX(QWidget* parent = nullptr);

  // The end of the host's loading: refreshes when it has an administrator and is active.
  void Cargado();

  QString Texto() const { return etiqueta_->text(); }
  // With an open builder the sheet's text; with an administrator but none open the text stays;
  // without an administrator it is emptied.
  void Refrescar();

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void ActivoCambiado() override { Refrescar(); }
  void AdministradorCambiado() override { Refrescar(); }
  void AbrirCerrar(int, bool abrir) override;
  void CambiarVista(int) override { Refrescar(); }
  void AdministradorPerdido() override { Refrescar(); }

 private:
  TEtiquetaSombra* etiqueta_;
};

}  // namespace plx
