// veldReservas.cpp — keeping spare databases ready, so that adding an alias only registers one.
#include "server/veldReservas.h"

#include <poll.h>

#include <chrono>
#include <iostream>
#include <thread>

namespace veld {

namespace {

constexpr const char* kModelos[] = {"presentacion", "docentes"};
constexpr int kEsperaMs = 60 * 1000;
// The least time from one round of refilling to the next: any user may send notices on the
// channel, and a burst of them makes one round.
constexpr auto kEntreRondas = std::chrono::seconds(1);

int reponerEn(Conexion& c, int cantidad) {
  int puestas = 0;
  for (const char* modelo : kModelos)
    while (*c.ejecutar("SELECT veld.reponer_reserva($1, $2)",
                       {std::string(modelo), std::to_string(cantidad)})
                .at(0)
                .at(0) == "t")
      ++puestas;
  return puestas;
}

// Waits until a notice arrives or the time runs out, then until noAntes, and consumes every
// notice that came meanwhile. A notice that came with the answer to an earlier request (a spare
// taken while one was laid out) is already in hand: it ends the first wait at once.
void esperarAviso(Conexion& c, std::chrono::steady_clock::time_point noAntes) {
  if (PGnotify* enMano = PQnotifies(c.pg())) {
    PQfreemem(enMano);
  } else {
    pollfd p{PQsocket(c.pg()), POLLIN, 0};
    if (poll(&p, 1, kEsperaMs) < 0) throw Error("poll: no se pudo esperar al servidor");
  }
  std::this_thread::sleep_until(noAntes);
  if (!PQconsumeInput(c.pg())) throw errorDelServidor(c.pg(), nullptr);
  while (PGnotify* aviso = PQnotifies(c.pg())) PQfreemem(aviso);
}

}  // namespace

int reponer(const Destino& d, int cantidad) {
  Conexion c(d, d.base);
  return reponerEn(c, cantidad);
}

void mantenerReservas(const Destino& d, int cantidad) {
  for (;;) {
    try {
      Conexion c(d, d.base);
      c.ejecutar("LISTEN veld_reservas");
      for (;;) {
        const auto ronda = std::chrono::steady_clock::now();
        reponerEn(c, cantidad);
        esperarAviso(c, ronda + kEntreRondas);
      }
    } catch (const std::exception& e) {
      std::cerr << "veld: reservas: " << e.what() << std::endl;
      std::this_thread::sleep_for(std::chrono::seconds(5));
    }
  }
}

}  // namespace veld
