// nxDatabase.cpp — a database by alias.
#include "platform/nx/nxDatabase.h"

#include <QElapsedTimer>
#include <QThread>

#include "platform/nx/nxErrores.h"
#include "platform/nx/nxSentencias.h"
#include "platform/nx/nxSesion.h"

namespace {

QString puntoTransaccion(int nivel) {
  return QStringLiteral("nx_transaccion_%1").arg(nivel);
}

constexpr auto kPuntoSentencia = "nx_sentencia";

// The lock's two keys: the table (by its schema, which a rename never changes) and the record.
QList<QVariant> clavesBloqueo(const QString& esquema, const QString& tabla, const QVariant& clave,
                              QString& sql) {
  const QString nombreTabla = (esquema + '.' + tabla).toLower();
  bool entero = false;
  const qlonglong n = clave.toLongLong(&entero);
  if (entero && clave.typeId() != QMetaType::QVariantList && n >= INT32_MIN && n <= INT32_MAX) {
    sql = "hashtext($1), $2::integer";
    return {nombreTabla, static_cast<int>(n)};
  }
  QStringList partes;
  for (const auto& v :
       clave.typeId() == QMetaType::QVariantList ? clave.toList() : QVariantList{clave})
    partes << v.toString();
  sql = "hashtext($1), hashtext($2)";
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
  auto c = std::make_unique<TnxConexion>(Session->Destino());
  const QVariant esquema = nxValor(c->Ejecutar("SELECT veld.esquema_alias($1)", {AliasName}));
  if (esquema.isNull())
    throw EnxDatabaseError(nxCodigo::AliasInexistente,
                           QStringLiteral("El esquema \"%1\" no existe.").arg(AliasName));
  c->Ejecutar("SELECT set_config('search_path', quote_ident($1), false)", {esquema});
  esquema_ = esquema.toString();
  conexion_ = std::move(c);
  nivel_ = 0;
}

void TnxDatabase::Close() {
  conexion_.reset();
  nivel_ = 0;
}

void TnxDatabase::StartTransaction() {
  Conexion().Comando(nivel_ == 0 ? QStringLiteral("BEGIN")
                                 : "SAVEPOINT " + puntoTransaccion(nivel_));
  ++nivel_;
}

void TnxDatabase::Commit() {
  if (nivel_ == 0)
    throw EnxDatabaseError(nxCodigo::ErrorCliente,
                           QStringLiteral("No hay una transacción iniciada."));
  const int nivel = --nivel_;
  Conexion().Comando(nivel == 0 ? QStringLiteral("COMMIT")
                                : "RELEASE SAVEPOINT " + puntoTransaccion(nivel));
}

void TnxDatabase::Rollback() {
  if (nivel_ == 0)
    throw EnxDatabaseError(nxCodigo::ErrorCliente,
                           QStringLiteral("No hay una transacción iniciada."));
  const int nivel = --nivel_;
  Conexion().OlvidarTimeout();
  if (nivel == 0) {
    Conexion().Comando("ROLLBACK");
    return;
  }
  Conexion().Comando("ROLLBACK TO SAVEPOINT " + puntoTransaccion(nivel) + "; RELEASE SAVEPOINT " +
                     puntoTransaccion(nivel));
}

TnxResultado TnxDatabase::Ejecutar(const QString& sentencia, const TnxValores& valores,
                                   int timeoutMs) {
  TnxConexion& c = Conexion();
  c.FijarTimeout(timeoutMs);
  if (nivel_ == 0) return c.EjecutarNombrado(sentencia, valores);
  c.Comando(QStringLiteral("SAVEPOINT ") + kPuntoSentencia);
  try {
    TnxResultado r = c.EjecutarNombrado(sentencia, valores);
    c.Comando(QStringLiteral("RELEASE SAVEPOINT ") + kPuntoSentencia);
    return r;
  } catch (const EnxDatabaseError&) {
    if (c.Valida())
      c.Comando(
          QStringLiteral("ROLLBACK TO SAVEPOINT %1; RELEASE SAVEPOINT %1").arg(kPuntoSentencia));
    throw;
  }
}

TnxResultado TnxDatabase::EjecutarTexto(const QString& texto, const TnxValores& valores,
                                        int timeoutMs) {
  TnxResultado ultimo;
  for (const auto& sentencia : nxDividirSentencias(texto))
    ultimo = Ejecutar(sentencia, valores, timeoutMs);
  return ultimo;
}

QStringList TnxDatabase::GetTableNames() {
  return Session->GetTableNames(AliasName);
}

std::unique_ptr<TnxTarea> TnxDatabase::PackTable(const QString& tabla) {
  return Session->PackTable(AliasName, tabla);
}

void TnxDatabase::LockRecord(const QString& tabla, const QVariant& clave, int timeoutMs) {
  QString argumentos;
  const auto claves = clavesBloqueo(esquema_, tabla, clave, argumentos);
  const QString sql = "SELECT pg_try_advisory_lock(" + argumentos + ")";
  QElapsedTimer reloj;
  reloj.start();
  for (;;) {
    if (nxValor(Conexion().Ejecutar(sql, claves)).toBool()) return;
    const qint64 resta = timeoutMs - reloj.elapsed();
    if (resta <= 0) break;
    QThread::msleep(static_cast<unsigned long>(qMin<qint64>(resta, 100)));
  }
  if (timeoutMs > 0)
    throw EnxDatabaseError(
        nxCodigo::EsperaBloqueo,
        QStringLiteral("Se agotó la espera del registro bloqueado de %1.").arg(tabla));
  throw EnxDatabaseError(
      nxCodigo::RegistroBloqueado,
      QStringLiteral("El registro de %1 está bloqueado por otro usuario.").arg(tabla));
}

void TnxDatabase::UnlockRecord(const QString& tabla, const QVariant& clave) {
  QString argumentos;
  const auto claves = clavesBloqueo(esquema_, tabla, clave, argumentos);
  Conexion().Ejecutar("SELECT pg_advisory_unlock(" + argumentos + ")", claves);
}
