// nxDatabase.cpp — a database by alias.
#include "platform/nx/nxDatabase.h"

#include <algorithm>
#include <utility>

#include "platform/nx/nxErrores.h"
#include "platform/nx/nxSentencias.h"
#include "platform/nx/nxSesion.h"

namespace {

QString puntoTransaccion(int nivel) {
  return QStringLiteral("nx_transaccion_%1").arg(nivel);
}

constexpr auto kPuntoSentencia = "nx_sentencia";
constexpr auto kPuntoBloqueo = "nx_bloqueo";

// A statement that only reads: a SELECT. Anything else may change what a read finds.
bool lectura(const TnxLlamada& llamada) {
  return QStringView(llamada.sql).trimmed().startsWith(u"SELECT", Qt::CaseInsensitive);
}

// The lock's two keys: the table (by its schema, which a rename never changes) and the record,
// as the server's record-lock routines take them (an integer, or the key's parts joined by "|").
// The lock itself is the session advisory lock of the table's key (veld.clave_tabla) and the
// record (hashed when it is text), which pg_advisory_unlock lets go: desbloqueo gets its
// arguments.
QList<QVariant> clavesBloqueo(const QString& esquema, const QString& tabla, const QVariant& clave,
                              QString& bloqueo, QString& desbloqueo) {
  const QString nombreTabla = (esquema + '.' + tabla).toLower();
  bool entero = false;
  const qlonglong n = clave.toLongLong(&entero);
  if (entero && clave.typeId() != QMetaType::QVariantList && n >= INT32_MIN && n <= INT32_MAX) {
    bloqueo = "$1, $2::integer";
    desbloqueo = "veld.clave_tabla($1), $2::integer";
    return {nombreTabla, static_cast<int>(n)};
  }
  QStringList partes;
  for (const auto& v :
       clave.typeId() == QMetaType::QVariantList ? clave.toList() : QVariantList{clave})
    partes << v.toString();
  bloqueo = "$1, $2::text";
  desbloqueo = "veld.clave_tabla($1), hashtext($2)";
  return {nombreTabla, partes.join('|')};
}

}  // namespace

TnxConexion& TnxDatabase::Conexion() {
  if (!conexion_)
    throw EnxDatabaseError(nxCodigo::ErrorCliente,
                           QStringLiteral("La base de datos %1 no está abierta.").arg(AliasName));
  return *conexion_;
}

void TnxDatabase::Open() {
  if (conexion_) return;
  if (!Session)
    throw EnxDatabaseError(nxCodigo::ErrorCliente,
                           QStringLiteral("La base de datos no tiene una sesión."));
  std::optional<TnxInicio> adelantada = std::exchange(adelantada_, std::nullopt);
  auto c = adelantada ? std::make_unique<TnxConexion>(std::move(*adelantada))
                      : std::make_unique<TnxConexion>(Session->Destino());
  // The alias's schema and the search path in one request; a missing alias leaves the path on
  // the catalogue of a connection that is dropped at once.
  const QVariant esquema = nxValor(c->Ejecutar(
      "SELECT e, set_config('search_path', quote_ident(coalesce(e, 'pg_catalog')), false) "
      "FROM veld.esquema_alias($1) AS e",
      {AliasName}));
  if (esquema.isNull())
    throw EnxDatabaseError(nxCodigo::AliasInexistente,
                           QStringLiteral("El esquema \"%1\" no existe.").arg(AliasName));
  esquema_ = esquema.toString();
  conexion_ = std::move(c);
  nivel_ = 0;
}

void TnxDatabase::Adelantar(TnxInicio inicio) {
  adelantada_ = std::move(inicio);
}

void TnxDatabase::SoltarAdelantada() {
  adelantada_.reset();
}

void TnxDatabase::Close() {
  SoltarAdelantada();
  conexion_.reset();
  nivel_ = 0;
  tablas_.clear();
  tablaConocida_.clear();
}

// The commands that start, end and undo the transaction of a level (0: the outermost).
QString TnxDatabase::Inicio(int nivel) const {
  return nivel == 0 ? QStringLiteral("BEGIN") : "SAVEPOINT " + puntoTransaccion(nivel);
}

QString TnxDatabase::Fin(int nivel) const {
  return nivel == 0 ? QStringLiteral("COMMIT") : "RELEASE SAVEPOINT " + puntoTransaccion(nivel);
}

QString TnxDatabase::Deshacer(int nivel) const {
  return nivel == 0 ? QStringLiteral("ROLLBACK")
                    : QStringLiteral("ROLLBACK TO SAVEPOINT %1; RELEASE SAVEPOINT %1")
                          .arg(puntoTransaccion(nivel));
}

void TnxDatabase::StartTransaction() {
  Conexion().Comando(Inicio(nivel_));
  ++nivel_;
}

void TnxDatabase::Commit() {
  if (nivel_ == 0)
    throw EnxDatabaseError(nxCodigo::ErrorCliente,
                           QStringLiteral("No hay una transacción iniciada."));
  const int nivel = --nivel_;
  Conexion().Comando(Fin(nivel));
}

void TnxDatabase::Rollback() {
  if (nivel_ == 0)
    throw EnxDatabaseError(nxCodigo::ErrorCliente,
                           QStringLiteral("No hay una transacción iniciada."));
  const int nivel = --nivel_;
  ++cambios_;
  Conexion().OlvidarTimeout();
  Conexion().Comando(Deshacer(nivel));
}

TnxResultado TnxDatabase::Ejecutar(const QString& sentencia, const TnxValores& valores,
                                   int timeoutMs) {
  TnxConexion& c = Conexion();
  c.FijarTimeout(timeoutMs);
  const TnxLlamada llamada = TnxConexion::Llamada(c.Sentencias(sentencia).value(0), valores);
  return EjecutarLlamadas({llamada}, timeoutMs);
}

TnxResultado TnxDatabase::EjecutarTexto(const QString& texto, const TnxValores& valores,
                                        int timeoutMs, TnxLector* lector) {
  QVector<TnxLlamada> llamadas;
  for (const auto& s : Conexion().Sentencias(texto)) llamadas << TnxConexion::Llamada(s, valores);
  return EjecutarLlamadas(llamadas, timeoutMs, lector);
}

TnxResultado TnxDatabase::EjecutarLlamadas(const QVector<TnxLlamada>& llamadas, int timeoutMs,
                                           TnxLector* lector) {
  TnxConexion& c = Conexion();
  c.FijarTimeout(timeoutMs);
  if (!std::all_of(llamadas.begin(), llamadas.end(), lectura)) ++cambios_;
  if (nivel_ == 0) {
    TnxResultado ultimo;
    for (int i = 0; i < llamadas.size(); ++i)
      ultimo = c.EjecutarLlamada(llamadas[i], i == llamadas.size() - 1 ? lector : nullptr);
    return ultimo;
  }
  // Inside a transaction each statement runs under a savepoint of its own, so a refused one
  // leaves the transaction usable; the statements after it do not run.
  const TnxLlamada guardar{QStringLiteral("SAVEPOINT ") + kPuntoSentencia, {}};
  const TnxLlamada liberar{QStringLiteral("RELEASE SAVEPOINT ") + kPuntoSentencia, {}};
  QVector<TnxLlamada> lote;
  for (const auto& llamada : llamadas) lote << guardar << llamada << liberar;
  try {
    const QVector<TnxResultado> resultados =
        c.EjecutarLote(lote, lector, static_cast<int>(lote.size()) - 2);
    return resultados.size() >= 2 ? resultados[resultados.size() - 2] : TnxResultado();
  } catch (const EnxDatabaseError&) {
    if (c.Valida())
      c.Comando(
          QStringLiteral("ROLLBACK TO SAVEPOINT %1; RELEASE SAVEPOINT %1").arg(kPuntoSentencia));
    throw;
  }
}

QVector<TnxResultado> TnxDatabase::EscribirLote(QVector<TnxLlamada> llamadas, int timeoutMs,
                                                bool iniciar, bool confirmar, TnxLector* lector) {
  TnxConexion& c = Conexion();
  if (!iniciar && nivel_ == 0)
    throw EnxDatabaseError(nxCodigo::ErrorCliente,
                           QStringLiteral("No hay una transacción iniciada."));
  c.FijarTimeout(timeoutMs);
  ++cambios_;
  const int nivel = iniciar ? nivel_ : nivel_ - 1;
  QVector<TnxLlamada> lote;
  lote.reserve(llamadas.size() + 2);
  if (iniciar) lote << TnxLlamada{Inicio(nivel), {}};
  for (TnxLlamada& llamada : llamadas) lote << std::move(llamada);
  if (confirmar) lote << TnxLlamada{Fin(nivel), {}};
  nivel_ = nivel + 1;
  try {
    QVector<TnxResultado> resultados =
        c.EjecutarLote(lote, lector, static_cast<int>((iniciar ? 1 : 0) + llamadas.size()) - 1);
    if (iniciar) resultados.removeFirst();
    resultados.resize(llamadas.size());
    if (confirmar) nivel_ = nivel;
    return resultados;
  } catch (const EnxDatabaseError&) {
    nivel_ = nivel;
    c.OlvidarTimeout();
    if (c.Valida()) c.Comando(Deshacer(nivel));
    throw;
  }
}

TnxLlamada TnxDatabase::LlamadaTablas() const {
  return {QStringLiteral("SELECT tablename::text FROM pg_tables WHERE schemaname = $1"),
          {esquema_}};
}

void TnxDatabase::TomarTablas(const TnxResultado& resultado) {
  tablas_.clear();
  tablaConocida_.clear();
  for (const auto& fila : resultado.Filas) tablas_ << fila[0].toString();
}

bool TnxDatabase::TablaConocida(const QString& tabla) const {
  if (!tablaConocida_.isEmpty() && tabla == tablaConocida_) return true;
  if (!tablas_.contains(tabla, Qt::CaseInsensitive)) return false;
  tablaConocida_ = tabla;
  return true;
}

bool TnxDatabase::TieneTabla(const QString& tabla) {
  if (TablaConocida(tabla)) return true;
  const TnxLlamada llamada = LlamadaTablas();
  TomarTablas(Conexion().Ejecutar(llamada.sql, llamada.valores));
  return TablaConocida(tabla);
}

QStringList TnxDatabase::GetTableNames() {
  return Session->GetTableNames(AliasName);
}

std::unique_ptr<TnxTarea> TnxDatabase::PackTable(const QString& tabla) {
  return Session->PackTable(AliasName, tabla);
}

TnxResultado TnxDatabase::LockRecord(const QString& tabla, const QVariant& clave, int timeoutMs,
                                     const TnxLlamada* leer) {
  QString argumentos, desbloqueo;
  const auto claves = clavesBloqueo(esquema_, tabla, clave, argumentos, desbloqueo);
  // With a time-out the server waits for the lock itself, up to the time-out (local to the
  // request's own transaction, or undone with the savepoint inside an open one): one round trip
  // however long the wait. The savepoint's rollback keeps the lock, which is the session's.
  const bool esperar = timeoutMs > 0;
  QVector<TnxLlamada> lote;
  if (nivel_ > 0) lote << TnxLlamada{QStringLiteral("SAVEPOINT ") + kPuntoBloqueo, {}};
  if (esperar)
    lote << TnxLlamada{QStringLiteral("SELECT set_config('lock_timeout', $1, true)"),
                       {QString::number(timeoutMs)}}
         << TnxLlamada{"SELECT veld.bloquear_registro(" + argumentos + ")", claves};
  else
    lote << TnxLlamada{"SELECT veld.intentar_bloqueo_registro(" + argumentos + ")", claves};
  const int enBloqueo = static_cast<int>(lote.size()) - 1;
  if (leer) lote << *leer;
  if (nivel_ > 0)
    lote << TnxLlamada{QStringLiteral("ROLLBACK TO SAVEPOINT ") + kPuntoBloqueo, {}}
         << TnxLlamada{QStringLiteral("RELEASE SAVEPOINT ") + kPuntoBloqueo, {}};
  TnxConexion& c = Conexion();
  c.FijarTimeout(0);  // the wait is bounded by its own time-out
  QVector<TnxResultado> resultados;
  for (bool repetido = false;; repetido = true) {
    try {
      resultados = c.EjecutarLote(lote);
      break;
    } catch (const EnxDatabaseError& e) {
      if (nivel_ > 0 && c.Valida())
        c.Comando(
            QStringLiteral("ROLLBACK TO SAVEPOINT %1; RELEASE SAVEPOINT %1").arg(kPuntoBloqueo));
      if (esperar && e.ErrorCode() == nxCodigo::RegistroBloqueado)
        throw EnxDatabaseError(
            nxCodigo::EsperaBloqueo,
            QStringLiteral("Se agotó la espera del registro bloqueado de %1.").arg(tabla));
      // The read failed after the lock may have been taken; a read whose plan had gone stale
      // runs again once, prepared anew.
      const bool repetir = !repetido && leer && c.Repetible();
      if (leer && c.Valida()) UnlockRecord(tabla, clave);
      if (!repetir) throw;
    }
  }
  if (!esperar && !nxValor(resultados[enBloqueo]).toBool()) {
    throw EnxDatabaseError(
        nxCodigo::RegistroBloqueado,
        QStringLiteral("El registro de %1 está bloqueado por otro usuario.").arg(tabla));
  }
  return leer ? resultados[enBloqueo + 1] : TnxResultado();
}

void TnxDatabase::UnlockRecord(const QString& tabla, const QVariant& clave) {
  QString bloqueo, argumentos;
  const auto claves = clavesBloqueo(esquema_, tabla, clave, bloqueo, argumentos);
  Conexion().Ejecutar("SELECT pg_advisory_unlock(" + argumentos + ")", claves);
}
