// plxGlifos.h — the small pictures the view's buttons and dialogs carry, looked up by name.
#pragma once
#include <QIcon>
#include <QPushButton>
#include <QString>
#include <QToolButton>

namespace plx {

// The picture named "AGREGAR", "MODIFICAR", "ELIMINAR", "AYUDARAPIDA", "VISUALIZAR", "PRIMERO",
// "ANTERIOR", "SIGUIENTE", "ULTIMO", "RZCOMMON_OK" or "RZCOMMON_CANCEL"; an empty icon for any
// other name.
QIcon plxGlifo(const QString& nombre);

// A push button that holds its glyph and caption as the platform's bit buttons do: a padding of
// kRelleno inside its frame in place of the style's wider one, so a button of 75 × 24 shows a
// glyph beside a caption like "&Cancelar" whole.
class TBotonGlifo : public QPushButton {
 public:
  static constexpr int kRelleno = 3;
  using QPushButton::QPushButton;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
};

// A tool button that shows only its glyph, with a padding of TBotonGlifo::kRelleno around it in
// place of the style's wider one, so a 16-pixel glyph fits whole in a 24 × 22 step button.
class TBotonPaso : public QToolButton {
 public:
  using QToolButton::QToolButton;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
};

}  // namespace plx
