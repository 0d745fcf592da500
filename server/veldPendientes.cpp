// veldPendientes.cpp — removing the databases that a gone client session left half made.
#include "server/veldPendientes.h"

#include <chrono>
#include <iostream>
#include <thread>

namespace veld {

void limpiarPendientes(const Destino& d) {
  std::unique_ptr<Conexion> c;
  for (;;) {
    try {
      // A connection is opened on the first pass and again whenever the last one failed or broke.
      if (!c || PQstatus(c->pg()) != CONNECTION_OK) c = std::make_unique<Conexion>(d, d.base);
      const auto quitados = c->ejecutar("SELECT veld.limpiar_pendientes()").at(0).at(0);
      // The count comes back as text; null or "0" prints nothing.
      if (quitados && *quitados != "0")
        std::cout << "veld: " << *quitados << " esquemas abandonados eliminados" << std::endl;
    } catch (const std::exception& e) {
      std::cerr << "veld: esquemas abandonados: " << e.what() << std::endl;
      // Dropping the connection makes the next pass reconnect after the usual wait.
      c.reset();
    }
    std::this_thread::sleep_for(std::chrono::seconds(kIntervaloPendientes));
  }
}

}  // namespace veld
