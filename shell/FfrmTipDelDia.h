// FfrmTipDelDia.h — the tip of the day.
#pragma once
#include <QStringList>

class TfrmTipDelDia {
 public:
  // Shows the tips up to the highest index modally; returns whether the tips are still to be
  // shown at start-up (the value stored as General\TipDelDia).
  static bool Ejecutar(const QStringList& consejos, int mayor);
};
