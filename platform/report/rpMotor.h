// rpMotor.h — lays a report's design out into pages: bands in order over their data, stretched,
// shifted, split across page ends (every object cut continues), with page headers and footers
// on every page, and data band and group headers kept with what follows them and repeated when
// asked.
#pragma once
#include "platform/report/rpObjetos.h"

namespace rp {

// Fills informe.PreparedPages from the design and the current data. Every data set walked is
// back on its record afterwards. EfrxError on a design or data fault.
void frxPrepararInforme(TfrxReport& informe);

}  // namespace rp
