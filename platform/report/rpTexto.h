// rpTexto.h — measuring text with the real fonts, at the report's 96 units per inch, the same
// way on every output (screen, printer, PDF).
#pragma once
#include <QFont>
#include <QString>
#include <QStringList>

namespace rp {

struct TfrxTextoMedido {
  QStringList Lineas;
  double Ancho = 0;      // of the widest line
  double AltoLinea = 0;  // line spacing
  double Alto() const { return Lineas.size() * AltoLinea; }
};

// Breaks text into lines: at its line breaks, and at word boundaries to fit ancho when ancho is
// positive (rompePalabras also breaks a word wider than the line). An empty text has no lines.
TfrxTextoMedido frxMedirTexto(const QString& texto, const QFont& fuente, double ancho,
                              bool rompePalabras);

// The font as the engine measures and draws it (scalable metrics, no hinting).
QFont frxFuenteMedida(const QFont& fuente);

}  // namespace rp
