// nxEmpaquetado.cpp — packing and unpacking databases through the transfer table.
#include "platform/nx/nxEmpaquetado.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/nx/nxDatabase.h"
#include "platform/nx/nxErrores.h"
#include "platform/nx/nxRegistroSentencias.h"
#include "platform/nx/nxSesion.h"
#include "platform/zip/Empaque.h"

namespace {

// The manifest's format number; tablasDelArchivo refuses an archive whose manifest carries any
// other value, and a manifest without one reads as 0 and is refused too.
constexpr int kFormato = 1;
// A table whose file is larger is loaded without its link indexes, which the server builds after
// the load: below it, filling them row by row costs less than building them again.
constexpr qint64 kArchivoGrande = qint64(1) << 20;
const QString kManifiesto = QStringLiteral("manifiesto.json");
const QString kManifiestoDaniado = QStringLiteral("el manifiesto está dañado.");

// The defaulted equality makes a column match only when both name and type are equal, which is
// what QList::contains relies on when a manifest is checked against the target schema.
struct Columna {
  QString nombre;
  QString tipo;
  bool operator==(const Columna&) const = default;
};
struct Tabla {
  QString nombre;
  QList<Columna> columnas;
};

// Every refusal is a client error whose message begins with nxArchivoNoValido; fallaCarga and
// nxDesempaquetar recognise a refusal by that prefix.
[[noreturn]] void rechazar(const QString& motivo) {
  throw EnxDatabaseError(nxCodigo::ErrorCliente, nxArchivoNoValido + motivo);
}

// The reason, in the user's words, of each data error that a table's file meets on loading; %1
// names the table. A code of two characters stands for its whole class: the first entry that
// matches applies. A reason with a mark applies only when the server's message holds the mark:
// the server names the first bad bytes of an encoding error, and a NUL byte is told apart.
struct MotivoCarga {
  const char* sqlstate;
  const char* motivo;
  const char* marca = nullptr;
};
// Order matters: a SQLSTATE is compared only over the entry's own length, so "22" and "23" catch
// what the entries above them miss. For example, 22021 with "0x00" in the message takes the NUL
// reason and any other 22021 takes the next one, while 23502 falls to the "23" entry.
constexpr MotivoCarga kMotivosCarga[] = {
    {"22P04", "el encabezado o las columnas del archivo %1.csv no corresponden a su tabla."},
    {"22021", "el archivo %1.csv tiene un carácter nulo (NUL), que un texto no admite.", "0x00"},
    {"22021", "el archivo %1.csv tiene caracteres que no están en la codificación UTF-8."},
    {"22003", "el archivo %1.csv tiene un número fuera de rango."},
    {"22P02", "el archivo %1.csv tiene un número o un valor mal escrito para su columna."},
    {"22007", "el archivo %1.csv tiene una fecha mal escrita."},
    {"22008", "el archivo %1.csv tiene una fecha fuera de rango."},
    {"22001", "el archivo %1.csv tiene un texto más largo que su columna."},
    {"22", "el archivo %1.csv tiene un valor que su columna no admite."},
    {"23503", "el archivo %1.csv tiene filas que remiten a otras que el archivo no tiene."},
    {"23505", "el archivo %1.csv repite la clave de una fila."},
    {"23", "el archivo %1.csv tiene una fila que su tabla no admite."},
};

// Raises a data error of a table's file met on loading it (a value, or a row its table's rules
// refuse) as a refusal of the archive; any other failure, and a refusal the server words itself,
// is left to be raised as the server's error.
void fallaCarga(const PGresult* resultado, const QString& tabla) {
  // With no result or no SQLSTATE this returns, and the caller raises the failure as it stands.
  const char* estado = resultado ? PQresultErrorField(resultado, PG_DIAG_SQLSTATE) : nullptr;
  if (!estado) return;
  const char* mensaje = PQresultErrorField(resultado, PG_DIAG_MESSAGE_PRIMARY);
  // A message already worded as an archive refusal is left to the server's error; nxDesempaquetar
  // turns it into a client error.
  if (mensaje && QString::fromUtf8(mensaje).startsWith(nxArchivoNoValido)) return;
  // The first matching entry raises, so a later, more general entry never overrides an earlier
  // one.
  for (const auto& m : kMotivosCarga)
    if (std::strncmp(m.sqlstate, estado, std::strlen(m.sqlstate)) == 0 &&
        (!m.marca || (mensaje && std::strstr(mensaje, m.marca))))
      rechazar(QString::fromUtf8(m.motivo).arg(tabla));
}

// Keeps the stored row's column 0 as the key, column 1 as the version and the bytes just sent, so
// nxTomarTransferencia can give back this copy instead of the row's bytes.
void recordar(TnxSession& s, const TnxResultado& fila, const QByteArray& archivo) {
  s.TransferenciaPropia = TnxTransferenciaPropia{fila.Filas.at(0).at(0).toLongLong(),
                                                 fila.Filas.at(0).at(1).toByteArray(), archivo};
}

void exigirUsuario(TnxSession& s, const QString& usuario) {
  // The comparison ignores case, so "ANA" and "ana" count as the same user.
  if (usuario.compare(s.UserName, Qt::CaseInsensitive) != 0)
    throw EnxDatabaseError(
        nxCodigo::ErrorCliente,
        QStringLiteral("El usuario %1 no puede operar con las transferencias de %2.")
            .arg(s.UserName, usuario));
}

// The tables of a schema with their columns, parents before the tables that refer to them.
QList<Tabla> leerTablas(TnxConexion& c, const QString& esquema) {
  // Dropped and generated columns are skipped and the rest come in attnum order. Ordering by
  // relname under the "C" collation keeps each table's rows together, which the grouping below
  // needs.
  const auto r = c.Ejecutar(
      "SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_class c "
      "JOIN pg_namespace n ON n.oid = c.relnamespace "
      "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped AND "
      "a.attgenerated = '' "
      "WHERE n.nspname = $1 AND c.relkind IN ('r', 'p') ORDER BY c.relname COLLATE \"C\", a.attnum",
      {esquema});
  QList<Tabla> tablas;
  for (const auto& f : r.Filas) {
    // A new table starts whenever the name changes. This only works because the query sorts by
    // table name first.
    if (tablas.isEmpty() || tablas.last().nombre != f[0].toString())
      tablas << Tabla{f[0].toString(), {}};
    tablas.last().columnas << Columna{f[1].toString(), f[2].toString()};
  }
  // References from a table to itself are excluded; a table that is its own parent could never
  // find all its parents placed.
  const auto refs = c.Ejecutar(
      "SELECT DISTINCT h.relname, p.relname FROM pg_constraint k JOIN pg_class h ON h.oid = "
      "k.conrelid "
      "JOIN pg_class p ON p.oid = k.confrelid JOIN pg_namespace n ON n.oid = h.relnamespace "
      "WHERE k.contype = 'f' AND n.nspname = $1 AND h.oid <> p.oid",
      {esquema});
  QMultiMap<QString, QString> padres;
  for (const auto& f : refs.Filas) padres.insert(f[0].toString(), f[1].toString());
  QList<Tabla> ordenadas;
  QSet<QString> puestas;
  // Each pass places every table whose parents are all placed, including those placed earlier in
  // the same pass. For example, with [A, B] where A refers to B, pass one skips A and places B,
  // and pass two places A, giving [B, A].
  while (ordenadas.size() < tablas.size()) {
    const qsizetype antes = ordenadas.size();
    for (const auto& t : tablas) {
      if (puestas.contains(t.nombre)) continue;
      const auto ps = padres.values(t.nombre);
      if (std::all_of(ps.begin(), ps.end(),
                      [&](const QString& p) { return puestas.contains(p); })) {
        ordenadas << t;
        puestas << t.nombre;
      }
    }
    // A pass that places nothing adds all remaining tables in name order. This fills ordenadas and
    // ends the loop.
    if (ordenadas.size() == antes)  // a cycle: the rest in name order
      for (const auto& t : tablas)
        if (!puestas.contains(t.nombre)) {
          ordenadas << t;
          puestas << t.nombre;
        }
  }
  return ordenadas;
}

// The names are quoted and kept in the table's column order, the same order the CSV header is
// written and checked in.
QString listaColumnas(TnxConexion& c, const Tabla& t) {
  QStringList nombres;
  for (const auto& col : t.columnas) nombres << c.Identificador(col.nombre);
  return nombres.join(", ");
}

QString nombreCalificado(TnxConexion& c, const QString& esquema, const QString& tabla) {
  return c.Identificador(esquema) + '.' + c.Identificador(tabla);
}

// A null model is written as JSON null, and any other model as a whole number. Each file is named
// after its table with ".csv", which tablasDelArchivo later requires.
QJsonObject manifiesto(const QVariant& modelo, const QList<Tabla>& tablas) {
  QJsonArray lista;
  for (const auto& t : tablas) {
    QJsonArray columnas;
    for (const auto& col : t.columnas)
      columnas << QJsonObject{{"nombre", col.nombre}, {"tipo", col.tipo}};
    lista << QJsonObject{
        {"nombre", t.nombre}, {"archivo", t.nombre + ".csv"}, {"columnas", columnas}};
  }
  return {{"formato", kFormato},
          {"modelo", modelo.isNull() ? QJsonValue() : QJsonValue(modelo.toInt())},
          {"tablas", lista}};
}

// The archive's tables as its manifest lists them, checked against the target's tables.
QList<Tabla> tablasDelArchivo(const QJsonObject& m, const QVariant& modelo,
                              const QList<Tabla>& destino) {
  // Checks the format first, so no other field of an unknown format is read.
  if (m.value("formato").toInt() != kFormato) rechazar(QStringLiteral("formato desconocido."));
  const QJsonValue mod = m.value("modelo");
  // The model is written as a whole number, or as null for a database of no model.
  if (!mod.isNull() && !(mod.isDouble() && mod.toDouble() == mod.toInt(-1)))
    rechazar(kManifiestoDaniado);
  // The archive's model and the target's must both be null or the same number. An archive of model
  // 7 loaded into a target of no model is refused, naming 7 and "ninguno".
  if ((mod.isNull() != modelo.isNull()) || (!modelo.isNull() && mod.toInt(-1) != modelo.toInt()))
    rechazar(QStringLiteral("pertenece al modelo %1 y el esquema de destino al modelo %2.")
                 .arg(mod.isNull() ? QStringLiteral("ninguno") : QString::number(mod.toInt()),
                      modelo.isNull() ? QStringLiteral("ninguno") : modelo.toString()));
  QMap<QString, Tabla> esperadas;
  for (const auto& t : destino) esperadas.insert(t.nombre, t);
  QList<Tabla> tablas;
  QSet<QString> vistas;
  // Each listed table must exist in the target, appear only once and name its file as the table's
  // name plus ".csv".
  for (const auto& v : m.value("tablas").toArray()) {
    const QJsonObject o = v.toObject();
    Tabla t{o.value("nombre").toString(), {}};
    if (!esperadas.contains(t.nombre))
      rechazar(QStringLiteral("la tabla %1 no existe en el esquema.").arg(t.nombre));
    if (vistas.contains(t.nombre))
      rechazar(QStringLiteral("la tabla %1 figura dos veces.").arg(t.nombre));
    if (o.value("archivo").toString() != t.nombre + ".csv")
      rechazar(QStringLiteral("el archivo de la tabla %1 no es %1.csv.").arg(t.nombre));
    vistas << t.nombre;
    // A column missing its name or type reads as an empty string, which then matches no target
    // column.
    for (const auto& cv : o.value("columnas").toArray())
      t.columnas << Columna{cv.toObject().value("nombre").toString(),
                            cv.toObject().value("tipo").toString()};
    const auto& propias = esperadas[t.nombre].columnas;
    // Every listed column must match a target column by name and type, and the counts must be
    // equal.
    for (const auto& col : t.columnas)
      if (!propias.contains(col))
        rechazar(QStringLiteral("la columna %1 (%2) de la tabla %3 no corresponde al esquema.")
                     .arg(col.nombre, col.tipo, t.nombre));
    if (t.columnas.size() != propias.size())
      rechazar(QStringLiteral("faltan columnas de la tabla %1.").arg(t.nombre));
    tablas << t;
  }
  // A target table the manifest leaves out is refused as well, so every table of the target gets
  // loaded.
  for (const auto& t : destino)
    if (!vistas.contains(t.nombre)) rechazar(QStringLiteral("falta la tabla %1.").arg(t.nombre));
  // Reordered into leerTablas' order, parents first, whatever order the manifest lists them in.
  QList<Tabla> ordenadas;  // the target's order: parents first
  for (const auto& t : destino)
    for (const auto& a : tablas)
      if (a.nombre == t.nombre) ordenadas << a;
  return ordenadas;
}

// Leaves the transaction a failure interrupted.
void deshacer(TnxConexion& c) {
  // A rollback is sent only on a valid connection that is inside a transaction, failed or not. An
  // idle connection is left alone.
  if (c.Valida() && PQtransactionStatus(c.pg()) != PQTRANS_IDLE) c.Comando("ROLLBACK");
}

// Runs the work on the archive, refusing it when the archive is damaged or beyond the limits.
template <typename Trabajo>
auto enArchivo(Trabajo&& trabajo) {
  // The result type is the work's own, and any zip error becomes an archive refusal with the zip's
  // message.
  try {
    return trabajo();
  } catch (const empaque::EZipError& e) {
    rechazar(e.Message());
  }
}

void cargar(TnxSession& s, const QString& alias, const QByteArray& archivo) {
  TnxConexion& c = s.Conexion();
  const QString esquema = s.EsquemaServidor(alias);
  empaque::Limites limites;
  // The session's entry limit is applied while the archive is read.
  limites.entrada = s.TamanioMaximoEntrada;
  const auto zip = enArchivo([&] {
    return std::make_unique<empaque::Lector>(archivo, QStringLiteral("recibido"), limites);
  });
  QMap<QString, std::size_t> entradas;
  // A folder, or a name seen twice, is refused, so every name maps to exactly one entry index.
  for (std::size_t i = 0; i < zip->Entradas().size(); ++i) {
    const auto& e = zip->Entradas()[i];
    if (e.carpeta || entradas.contains(e.nombre))
      rechazar(QStringLiteral("la entrada %1 no corresponde a ninguna tabla.").arg(e.nombre));
    entradas.insert(e.nombre, i);
  }
  if (!entradas.contains(kManifiesto)) rechazar(QStringLiteral("falta %1.").arg(kManifiesto));
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(
      enArchivo([&] { return zip->LeerTodo(entradas.take(kManifiesto)); }), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject())
    rechazar(kManifiestoDaniado);
  // The target's model, compared with the archive's by tablasDelArchivo.
  const QVariant modelo = nxValor(c.Ejecutar("SELECT veld.convocatoria_alias($1)", {alias}));
  const QList<Tabla> tablas = tablasDelArchivo(doc.object(), modelo, leerTablas(c, esquema));
  for (const auto& t : tablas)
    if (!entradas.contains(t.nombre + ".csv"))
      rechazar(QStringLiteral("falta el archivo %1.csv.").arg(t.nombre));
  // Every table has its file and names are unique, so equal counts mean no extra entry. Only when
  // they differ is the extra entry searched for and named.
  if (entradas.size() != tablas.size())
    for (const auto& nombre : entradas.keys())
      if (std::none_of(tablas.begin(), tablas.end(),
                       [&](const Tabla& t) { return t.nombre + ".csv" == nombre; }))
        rechazar(QStringLiteral("la entrada %1 no corresponde a ninguna tabla.").arg(nombre));
  // Entries over kArchivoGrande (1 MiB) are passed as a JSON array, which the statement expands
  // into a text array.
  QJsonArray grandes;
  for (const auto& t : tablas)
    if (zip->Entradas()[entradas.value(t.nombre + ".csv")].tamanio > kArchivoGrande)
      grandes << t.nombre;
  // Preparing, every COPY, the orphan step and finishing share one transaction, so a failure
  // anywhere leaves nothing loaded once deshacer rolls it back.
  c.Comando("BEGIN");
  c.Ejecutar(
      "SELECT veld.preparar_desempaque($1, ARRAY(SELECT jsonb_array_elements_text($2::jsonb)))",
      {alias, QString::fromUtf8(QJsonDocument(grandes).toJson(QJsonDocument::Compact))});
  // Tables load parents first. HEADER MATCH makes the server check the CSV header against the
  // listed columns, and a mismatch arrives as 22P04.
  for (const auto& t : tablas)
    c.CopiarHacia(
        "COPY " + nombreCalificado(c, esquema, t.nombre) + " (" + listaColumnas(c, t) +
            ") FROM STDIN (FORMAT csv, HEADER MATCH)",
        [&](const TnxConexion::TnxEnvio& enviar) {
          // The entry streams straight into the COPY; a zip error in the middle becomes a refusal.
          enArchivo([&] { zip->Leer(entradas.value(t.nombre + ".csv"), enviar); });
        },
        [&](const PGresult* r) { fallaCarga(r, t.nombre); });
  // Its rows are kept and logged, one line each, only after the commit and only when the session
  // has AlRegistrar.
  const auto descartes = c.Ejecutar("SELECT veld.descartar_huerfanas($1)", {alias});
  c.Ejecutar("SELECT veld.terminar_desempaque($1)", {alias});
  c.Comando("COMMIT");
  if (s.AlRegistrar)
    for (const auto& fila : descartes.Filas)
      s.AlRegistrar(QStringLiteral("Desempaque de %1: %2").arg(alias, fila[0].toString()));
}

}  // namespace

void nxEmpaquetar(TnxSession& s, const QString& alias, const QString& usuario) {
  const TnxTareaRegistrada tarea("empaque");
  exigirUsuario(s, usuario);
  TnxConexion& c = s.Conexion();
  const QString esquema = s.EsquemaServidor(alias);
  // Read before the snapshot begins; it goes into the manifest as the archive's model.
  const QVariant modelo = nxValor(c.Ejecutar("SELECT veld.convocatoria_alias($1)", {alias}));
  QByteArray archivo;
  // The whole archive is built in memory, because it is stored as one bytea value.
  QBuffer salida(&archivo);
  salida.open(QIODevice::WriteOnly);
  empaque::Escritor zip(salida, empaque::NivelPredeterminado);
  // One REPEATABLE READ snapshot covers the table list and every COPY, so all files agree with
  // each other even while others write.
  c.Comando("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
  try {
    const QList<Tabla> tablas = leerTablas(c, esquema);
    // The manifest is the first entry, written before any table file.
    zip.Abrir(kManifiesto);
    zip.Escribir(QJsonDocument(manifiesto(modelo, tablas)).toJson());
    for (const auto& t : tablas) {
      zip.Abrir(t.nombre + ".csv");
      // The COPY runs to its end whatever happens here; a failure of the archive waits for it.
      std::optional<empaque::EZipError> falla;
      c.CopiarDesde("COPY " + nombreCalificado(c, esquema, t.nombre) + " (" + listaColumnas(c, t) +
                        ") TO STDOUT (FORMAT csv, HEADER)",
                    [&](const char* trozo, int n) {
                      // After the first zip failure, later chunks are dropped, but the callback
                      // keeps returning so the COPY drains.
                      if (falla) return;
                      try {
                        zip.Escribir(trozo, n);
                      } catch (const empaque::EZipError& e) {
                        falla = e;
                      }
                    });
      // Raised only once the COPY has ended, so the connection is out of COPY mode when deshacer
      // runs.
      if (falla) throw *falla;
    }
    zip.Terminar();
    c.Comando("COMMIT");
  } catch (const EnxDatabaseError&) {
    deshacer(c);
    throw;
  } catch (const empaque::EZipError& e) {
    deshacer(c);
    throw EnxDatabaseError(nxCodigo::ErrorCliente, e.Message());
  }
  // Removing the user's earlier compressed transfers and adding the new one form a single
  // transaction.
  c.Comando("BEGIN");
  try {
    // Parameters bind by position: $1 is the type and $2 the user, in the list's order.
    c.Ejecutar("SELECT veld.borrar_transferencias($2, $1::integer, NULL)",
               {nxTipoTransferencia::Comprimido, usuario});
    // Remembered so this session's next take of the row can reuse the local bytes.
    recordar(s,
             c.Ejecutar("SELECT * FROM veld.agregar_transferencia($1::integer, $2, $3::bytea, "
                        "localtimestamp)",
                        {nxTipoTransferencia::Comprimido, usuario, archivo}),
             archivo);
    c.Comando("COMMIT");
  } catch (const EnxDatabaseError&) {
    deshacer(c);
    throw;
  }
}

void nxDesempaquetar(TnxSession& s, const QString& alias, const QString& usuario) {
  const TnxTareaRegistrada tarea("desempaque");
  exigirUsuario(s, usuario);
  TnxConexion& c = s.Conexion();
  const std::optional<QByteArray> archivo =
      nxTomarTransferencia(s, nxTipoTransferencia::Descomprimir, usuario);
  // Only an alias whose path reads "s" goes on; any other is refused with NombreExistente before
  // anything is loaded.
  if (s.GetAliasPath(alias) != "s")
    throw EnxDatabaseError(nxCodigo::NombreExistente,
                           QStringLiteral("El esquema \"%1\" ya existe.").arg(alias));
  try {
    // Raised inside the try, so a missing archive also goes through the clean-up below.
    if (!archivo)
      rechazar(QStringLiteral("no hay un archivo del usuario %1 para descomprimir.").arg(usuario));
    cargar(s, alias, *archivo);
  } catch (const EnxDatabaseError& e) {
    // With a valid connection, the load's transaction is rolled back and the alias deleted. A
    // failed deletion is swallowed so the original error is reported.
    if (c.Valida()) {
      deshacer(c);
      try {
        s.DeleteAlias(alias);
      } catch (const EnxDatabaseError&) {
        // The refusal of the archive is the error to report; the alias stays waiting for an unpack.
      }
    }
    // The unpack routines refuse an archive in the words of the refusals above.
    if (e.ErrorCode() == nxCodigo::ErrorServidor && e.Message().startsWith(nxArchivoNoValido))
      throw EnxDatabaseError(nxCodigo::ErrorCliente, e.Message());
    throw;
  }
}

QVariant nxEnviarTransferencia(TnxDatabase& gestion, const QString& usuario,
                               const QByteArray& archivo, const QDateTime& fecha) {
  // Stored as Descomprimir, the type nxDesempaquetar takes. The named parameters are bound by
  // TnxDatabase::Ejecutar.
  const TnxResultado fila = gestion.Ejecutar(
      QStringLiteral("SELECT * FROM veld.agregar_transferencia(CAST(:idTiposTransferencias AS "
                     "integer),\n"
                     "  CAST(:Usuario AS text), CAST(:Binario AS bytea), CAST(:FechaHora AS "
                     "timestamp))"),
      {{QStringLiteral("idTiposTransferencias"), nxTipoTransferencia::Descomprimir},
       {QStringLiteral("FechaHora"), fecha},
       {QStringLiteral("Usuario"), usuario},
       {QStringLiteral("Binario"), archivo}});
  // The session keeps the key, the version and these bytes, so its own unpack need not fetch them
  // again.
  recordar(*gestion.Session, fila, archivo);
  return nxValor(fila);
}

// The row's archive comes back only when it is not the one the session stored there: a row
// changed since has another version.
std::optional<QByteArray> nxTomarTransferencia(TnxSession& s, int tipo, const QString& usuario,
                                               qint64 posterior) {
  // The remembered transfer is cleared on every take, so it serves at most one call.
  const auto propia = std::exchange(s.TransferenciaPropia, std::nullopt);
  // The key and version sent are 0 and an empty value when nothing is remembered.
  const auto r = s.Conexion().EjecutarBinario(
      "SELECT * FROM veld.tomar_transferencia($1::integer, $2, $3::integer, $4::integer, $5)",
      {QByteArray::number(tipo), usuario.toUtf8(), QByteArray::number(posterior),
       QByteArray::number(propia ? propia->clave : 0), propia ? propia->version : QByteArray()});
  // No row means no transfer of that type for the user.
  if (PQntuples(r.get()) == 0) return std::nullopt;
  const auto valor = [&](int columna) {
    return QByteArray(PQgetvalue(r.get(), 0, columna), PQgetlength(r.get(), 0, columna));
  };
  // When the row's key and version equal those remembered, the local bytes are returned. For
  // example, key 12 and version v1 on both sides returns the copy sent earlier.
  if (propia && valor(0).toLongLong() == propia->clave && valor(1) == propia->version)
    return propia->archivo;
  // Otherwise the row's own bytes from column 2 are returned.
  return valor(2);
}
