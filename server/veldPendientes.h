// veldPendientes.h — removing the databases that a gone client session left half made.
#pragma once
#include "server/veldConexion.h"

namespace veld {

// Seconds between two looks for abandoned databases.
constexpr int kIntervaloPendientes = 10;

// Removes, until the process ends, every database waiting for an unpack or temporary that no live
// session holds any longer (veld.limpiar_pendientes), looking every kIntervaloPendientes seconds.
// Each one removed is told on standard output; connection failures on standard error, and retried.
[[noreturn]] void limpiarPendientes(const Destino& destino);

}  // namespace veld
