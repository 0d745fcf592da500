// Repeticion.h — a statement log of the client layer read back, its own times summed, and its
// requests replayed in order through bare libpq: the same statements, values and round trips, one
// libpq connection for each logged connection, every value of every result read.
#pragma once
#include <QJsonArray>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bch {

struct ConexionRegistrada {
  QString host, base, usuario;
  int puerto = 0;
};

// A request of the log, or (with cierre) the end of its connection.
struct PedidoRegistrado {
  int conexion = 0;
  bool cierre = false;
  double segundos = 0;
  bool datos = true;  // no administration (alias, pack, unpack, optimisation)
  bool fallo = false;
  QJsonArray sentencias;
  double repetido = 0;  // seconds the replay took
};

struct Registro {
  std::map<int, ConexionRegistrada> conexiones;
  std::vector<PedidoRegistrado> pedidos;  // in the order they were sent
};

// Reads a log; the program ends naming the line when one is not a request of the log.
Registro leerRegistro(const QString& archivo);

// Seconds of every request and of the data requests alone, and how many of each.
struct Tiempos {
  double todo = 0, datos = 0;
  int pedidos = 0, pedidosDatos = 0;
  int diferencias = 0;  // replayed requests whose success differed from the log's
};

// The times the log holds.
Tiempos tiemposRegistrados(const Registro& registro);

// Replays the requests; `conexion` gives the libpq connection string of a logged connection,
// opened at its first request (outside the time measured) and closed where the log closes it.
// Each request keeps its replay's time.
Tiempos repetir(Registro& registro,
                const std::function<std::string(const ConexionRegistrada&)>& conexion);

}  // namespace bch
