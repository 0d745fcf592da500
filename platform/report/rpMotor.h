// rpMotor.h — lays a report's design out into pages: bands in order over their data, stretched,
// shifted, split across page ends, with page headers, group headers and page footers repeated.
#pragma once
#include "platform/report/rpObjetos.h"

namespace rp {

// Fills informe.PreparedPages from the design and the current data. Every data set walked is
// back on its record afterwards. EfrxError on a design or data fault.
void frxPrepararInforme(TfrxReport& informe);

}  // namespace rp
