// Repeticion.h — a statement log of the client layer read back, its own times summed, and its
// requests replayed in order through bare libpq: the same statements, values and round trips, one
// libpq connection for each logged connection, every value of every result read. A request the
// client layer sent as a pipeline of prepared statements is replayed so too: each statement
// prepared on its connection at its first use (by its text and the types of its values) in the
// same pipeline, and reused after.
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
  // No administration (alias, pack, unpack, optimisation) nor a wait for a record lock.
  bool datos = true;
  bool fallo = false;
  bool preparadas = false;  // sent as a pipeline of statements prepared at their first use
  QJsonArray sentencias;
  double repetido = 0;  // seconds the replay took
  double enviado = 0;   // when ours sent it, in seconds of the monotonic clock
  // Of its seconds, those ours waited for the server's answers (all of them when the log did not
  // time the waits).
  double espera = 0;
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
  int conexiones = 0;   // connections opened (the log's: those it names)
  // Round trips after the connections were made: each wait for an answer (the log's: each
  // request, as the client layer counts them).
  long long viajes = 0;
};

// The times the log holds.
Tiempos tiemposRegistrados(const Registro& registro);

// How long ours was away from the server before sending each request of the log (since its
// previous request ended, on any connection): seconds, in the log's order (a closing's is 0).
std::vector<double> pausasPrevias(const Registro& registro);

// The data requests grouped by the pause before each one: both sides' seconds in each group.
struct GrupoPausa {
  double desde = 0, hasta = 0;  // seconds of the pause
  int pedidos = 0;
  double nuestro = 0, suyo = 0;
};
std::vector<GrupoPausa> porPausa(const Registro& registro);

// Runs the work with the statement log on, into a file of its own, and reads back what it logged:
// ours' round trips and the connections they went on, as the client layer counts them.
Registro registrar(const std::function<void()>& trabajo);

// Replays the requests; `conexion` gives the libpq connection string of a logged connection,
// opened at its first request (outside the time measured) and closed where the log closes it.
// Each request keeps its replay's time. With `pausado`, the replay first waits as long as ours
// was away before it (outside the time measured), busy as ours was with its own work, so that
// the server's backends idle between requests as long as ours let them.
Tiempos repetir(Registro& registro,
                const std::function<std::string(const ConexionRegistrada&)>& conexion,
                bool pausado = false);

}  // namespace bch
