#include "framework/plxEstilo.h"

#include <QGuiApplication>
#include <QPalette>
#include <cmath>
#include <iterator>

namespace plx {

bool plxPlantillaActiva = false;
int plxBotonAyudaAlto = 0;
int plxBotonAyudaAncho = 0;
QString plxFuenteNombre;
int plxFuenteSize = 0;
int plxMemoAlto = 0;
TColor plxFuenteColor = 0;
TColor plxColorFondo = 0x00D8E9EC;

namespace {

struct ColorSistema {
  QPalette::ColorGroup grupo;
  QPalette::ColorRole rol;
};

// The system colours in the order of their indexes, as the desktop's palette gives them.
constexpr ColorSistema kColoresSistema[] = {
    {QPalette::Active, QPalette::Button},             // scroll bar
    {QPalette::Active, QPalette::Window},             // desktop
    {QPalette::Active, QPalette::Highlight},          // active caption
    {QPalette::Inactive, QPalette::Highlight},        // inactive caption
    {QPalette::Active, QPalette::Window},             // menu
    {QPalette::Active, QPalette::Base},               // window
    {QPalette::Active, QPalette::Shadow},             // window frame
    {QPalette::Active, QPalette::WindowText},         // menu text
    {QPalette::Active, QPalette::Text},               // window text
    {QPalette::Active, QPalette::HighlightedText},    // caption text
    {QPalette::Active, QPalette::Button},             // active border
    {QPalette::Inactive, QPalette::Button},           // inactive border
    {QPalette::Active, QPalette::Dark},               // application work space
    {QPalette::Active, QPalette::Highlight},          // highlight
    {QPalette::Active, QPalette::HighlightedText},    // highlight text
    {QPalette::Active, QPalette::Button},             // button face
    {QPalette::Active, QPalette::Dark},               // button shadow
    {QPalette::Disabled, QPalette::Text},             // grey text
    {QPalette::Active, QPalette::ButtonText},         // button text
    {QPalette::Inactive, QPalette::HighlightedText},  // inactive caption text
    {QPalette::Active, QPalette::Light},              // button highlight
    {QPalette::Active, QPalette::Shadow},             // 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},           // 3-D light
    {QPalette::Active, QPalette::ToolTipText},        // info text
    {QPalette::Active, QPalette::ToolTipBase},        // info background
};

}  // namespace

QColor plxColor(TColor color) {
  if (color >= 0) return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  const QPalette paleta = QGuiApplication::palette();
  const size_t indice = size_t(color & 0xFF);
  if (indice >= std::size(kColoresSistema)) return paleta.color(QPalette::Active, QPalette::Window);
  return paleta.color(kColoresSistema[indice].grupo, kColoresSistema[indice].rol);
}

QColor plxOscurecido(const QColor& color) {
  const auto parte = [](int valor) { return int(std::lround(valor / 1.1)); };
  return QColor(parte(color.red()), parte(color.green()), parte(color.blue()));
}

}  // namespace plx
