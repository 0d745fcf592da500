// veldReservas.h — keeping spare databases ready, so that adding an alias only registers one.
#pragma once
#include "server/veldConexion.h"

namespace veld {

// Spares kept of each model when none is asked for.
constexpr int kReservas = 2;

// Brings every model with spares (presentations and teacher records) up to the given number of
// current spares, dropping stale ones; returns how many were laid out.
int reponer(const Destino& destino, int cantidad);

// Keeps the spares replenished until the process ends: at start, after each spare taken (the
// server's notice on channel veld_reservas; the notices of a second make one round) and every
// minute. Connection failures are reported
// on standard error and retried.
[[noreturn]] void mantenerReservas(const Destino& destino, int cantidad);

}  // namespace veld
