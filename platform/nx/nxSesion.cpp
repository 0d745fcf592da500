// nxSesion.cpp — the signed-in session.
#include "platform/nx/nxSesion.h"

#include <poll.h>

#include <algorithm>

#include "platform/nx/nxDatabase.h"
#include "platform/nx/nxEmpaquetado.h"
#include "platform/nx/nxErrores.h"
#include "platform/nx/nxRegistroSentencias.h"

namespace {

// The path the server keeps for an alias.
constexpr char kRutaAlias[] = "SELECT veld.ruta_alias($1)";

// True when the name equals either message key, ignoring case; ModifyAlias uses it to turn a
// modify of an alias that is itself a key into no request at all.
bool esClave(const QString& nombre) {
  return nombre.compare(nxMsjCompactarEsquema, Qt::CaseInsensitive) == 0 ||
         nombre.compare(nxMsjDescompactarEsquema, Qt::CaseInsensitive) == 0;
}

}  // namespace

// Once it has reported completion, it returns true without touching the connection again.
// Otherwise it reads whatever has arrived and, if the server is still busy and the wait is
// positive, sleeps on the socket for up to esperaMs before reading once more.
bool TnxTarea::Completada(int esperaMs) {
  if (completada_) return true;
  if (!PQconsumeInput(conn_)) nxLanzarError(conn_, nullptr);
  if (PQisBusy(conn_) && esperaMs > 0) {
    pollfd p{PQsocket(conn_), POLLIN, 0};
    poll(&p, 1, esperaMs);
    if (!PQconsumeInput(conn_)) nxLanzarError(conn_, nullptr);
  }
  if (PQisBusy(conn_)) return false;
  // Marked before the results are drained, so a later call returns true even when this call raises
  // the task's failure.
  completada_ = true;
  // Ends the send measurement that PackTable left pending on this connection.
  TnxMedidaEnvio::TerminarPendiente(conn_);
  // The kept failure is freed by PQclear even when nxLanzarError throws out of this method.
  std::unique_ptr<PGresult, decltype(&PQclear)> fallo(nullptr, &PQclear);
  // Every result is read until libpq returns null, which the connection needs before it takes
  // another command. Only the first fatal error is kept, and every other result is cleared.
  while (PGresult* r = PQgetResult(conn_)) {
    if (PQresultStatus(r) == PGRES_FATAL_ERROR && !fallo)
      fallo.reset(r);
    else
      PQclear(r);
  }
  if (fallo) nxLanzarError(conn_, fallo.get());
  return true;
}

// Raises ErrorCliente unless both an engine and its transport are set. The host comes from the
// part of ServerName after "@".
TnxDestino TnxSession::Destino() const {
  if (!ServerEngine || !ServerEngine->Transport)
    throw EnxDatabaseError(nxCodigo::ErrorCliente,
                           QStringLiteral("La sesión no tiene un servidor asignado."));
  const TnxWinsockTransport& t = *ServerEngine->Transport;
  TnxDestino d;
  d.Host = t.Host();
  d.Puerto = t.Port;
  d.Base = t.Base;
  d.Usuario = UserName;
  d.Contrasenia = Password;
  d.TimeoutMs = t.Timeout;
  d.LatidoMs = t.HeartbeatInterval;
  return d;
}

// Opens the session's connection alone, with no databases.
void TnxSession::Open() {
  AbrirJunto({});
}

// A second call while a connection is open does nothing. Activating the engine activates its
// transport, which resolves a broadcast search when ServerName is empty, so this happens before
// Destino reads the host.
void TnxSession::AbrirJunto(const std::vector<TnxDatabase*>& bases) {
  if (conexion_) return;
  if (ServerEngine) ServerEngine->SetActive(true);
  std::vector<TnxInicio> inicios = nxIniciarJuntas(Destino(), 1 + int(bases.size()));
  // The connections are alike until a database sets its search path: those that signed in go to
  // the session first and then to the databases in their order, as one after another would have
  // signed in. When none did, the session raises the failure of its own.
  std::stable_partition(inicios.begin(), inicios.end(),
                        [](const TnxInicio& i) { return i.Logrado(); });
  conexion_ = std::make_unique<TnxConexion>(std::move(inicios.front()));
  // Opening again clears the signed-out state that Close set.
  cerrada_ = false;
  // Databases receive the signed-in connections in their order until the first failure. For
  // example, with three databases and three of four sign-ins, the session takes one, databases 0
  // and 1 take the next two, and database 2 connects on its own.
  for (size_t i = 0; i < bases.size() && inicios[i + 1].Logrado(); ++i)
    bases[i]->Adelantar(std::move(inicios[i + 1]));
}

void TnxSession::Close() {
  // Only a session that was open counts as signed out, so closing one that never opened leaves
  // Cerrada false.
  if (conexion_) cerrada_ = true;
  conexion_.reset();
}

TnxConexion& TnxSession::Conexion() {
  if (!conexion_)
    throw EnxDatabaseError(nxCodigo::ConexionCaida, QStringLiteral("La sesión no está iniciada."));
  return *conexion_;
}

QString TnxSession::AddAlias(const QString& alias, const QString& ruta) {
  const TnxTareaRegistrada tarea("alias");
  // Both statements go as one batch, and value(1) is the second statement's result, which is the
  // path read back.
  return nxValor(Conexion()
                     .EjecutarLote(
                         {{QStringLiteral("SELECT veld.agregar_alias($1, $2)"), {alias, ruta}},
                          {QString::fromLatin1(kRutaAlias), {alias}}})
                     .value(1))
      .toString();
}

void TnxSession::DeleteAlias(const QString& alias) {
  const TnxTareaRegistrada tarea("alias");
  Conexion().Ejecutar("SELECT veld.eliminar_alias($1)", {alias});
}

void TnxSession::ModifyAlias(const QString& alias, const QString& nuevoNombre,
                             const QString& nuevaRuta) {
  // Covers the reverse modify that follows a pack or unpack.
  if (esClave(alias)) return;
  // The new path names the user the database is packed or unpacked for.
  if (nuevoNombre.compare(nxMsjCompactarEsquema, Qt::CaseInsensitive) == 0) {
    nxEmpaquetar(*this, alias, nuevaRuta);
  } else if (nuevoNombre.compare(nxMsjDescompactarEsquema, Qt::CaseInsensitive) == 0) {
    nxDesempaquetar(*this, alias, nuevaRuta);
  } else {
    const TnxTareaRegistrada tarea("alias");
    Conexion().Ejecutar("SELECT veld.renombrar_alias($1, $2, $3)", {alias, nuevoNombre, nuevaRuta});
  }
}

QString TnxSession::GetAliasPath(const QString& alias) {
  return nxValor(Conexion().Ejecutar(kRutaAlias, {alias})).toString();
}

void TnxSession::ValidateAlias(const QString& alias) {
  Conexion().Ejecutar("SELECT veld.validar_alias($1)", {alias});
}

void TnxSession::FreeAlias(const QString& alias) {
  const TnxTareaRegistrada tarea("alias");
  Conexion().Ejecutar("SELECT veld.exigir_alias_libre($1, NULL)", {alias});
}

QString TnxSession::EsquemaServidor(const QString& alias) {
  // The server returns null for an alias it does not know.
  const QVariant esquema = nxValor(Conexion().Ejecutar("SELECT veld.esquema_alias($1)", {alias}));
  if (esquema.isNull())
    throw EnxDatabaseError(nxCodigo::AliasInexistente,
                           QStringLiteral("El esquema \"%1\" no existe.").arg(alias));
  return esquema.toString();
}

QString TnxSession::IdentificadorEsquema(const QString& alias) {
  return Conexion().Identificador(EsquemaServidor(alias));
}

QStringList TnxSession::GetTableNames(const QString& alias) {
  // COLLATE "C" orders the names bytewise, whatever the server's locale. The schema is looked up
  // first, so an unknown alias raises 10014 before the query runs.
  const auto r = Conexion().Ejecutar(
      "SELECT tablename FROM pg_tables WHERE schemaname = $1 ORDER BY tablename COLLATE \"C\"",
      {EsquemaServidor(alias)});
  QStringList nombres;
  for (const auto& fila : r.Filas) nombres << fila[0].toString();
  return nombres;
}

// The query is sent without waiting, and the returned task polls the same connection. Until
// Completada has drained the results, libpq takes no other command on it.
std::unique_ptr<TnxTarea> TnxSession::PackTable(const QString& alias, const QString& tabla) {
  PGconn* conn = Conexion().pg();
  const QByteArray a = alias.toUtf8(), t = tabla.toUtf8();
  // These point into a and t, which stay alive through the send.
  const char* valores[] = {a.constData(), t.constData()};
  const char* sql = "SELECT veld.optimizar_tabla($1, $2)";
  const TnxTareaRegistrada registrada("optimizacion");
  auto medida = std::make_unique<TnxMedidaEnvio>(conn);
  // The measurement records the same statement and parameters before sending and is handed over as
  // pending; Completada ends it.
  medida->Parametros(sql, 2, nullptr, valores, nullptr, nullptr);
  if (!PQsendQueryParams(conn, sql, 2, nullptr, valores, nullptr, nullptr, 0))
    nxLanzarError(conn, nullptr);
  TnxMedidaEnvio::Pendiente(std::move(medida));
  return std::make_unique<TnxTarea>(conn);
}
