// plxMedidas.h — the range of the sizes, margins and positions of a view's items: what a widget
// takes either way (QWIDGETSIZE_MAX), so that a sum of a few of them never overflows.
#pragma once
#include <QtGlobal>
#include <algorithm>

namespace plx {

inline constexpr int plxMedidaMaxima = (1 << 24) - 1;

// The value brought within ±plxMedidaMaxima. Sizes and margins read from a file pass through it,
// and positions are summed in 64 bits and passed through it.
constexpr int plxMedida(qint64 valor) {
  return int(std::clamp<qint64>(valor, -plxMedidaMaxima, plxMedidaMaxima));
}

}  // namespace plx
