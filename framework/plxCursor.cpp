/*
 * Counts live TCursorEspera guards: the installed routine hears true when the first one is built
 * and false when the count returns to zero.
 */
#include "framework/plxCursor.h"

namespace plx {

namespace {
std::function<void(bool)> mostrarEspera;
int esperas = 0;
}  // namespace

void plxFijarCursorEspera(std::function<void(bool ocupado)> mostrar) {
  mostrarEspera = std::move(mostrar);
}

TCursorEspera::TCursorEspera() {
  if (esperas++ == 0 && mostrarEspera) mostrarEspera(true);
}

TCursorEspera::~TCursorEspera() {
  if (--esperas == 0 && mostrarEspera) mostrarEspera(false);
}

}  // namespace plx
