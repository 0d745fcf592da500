// nxCatalogo.cpp — the catalogue facts of tables, read once per table and kept for the program.
#include "platform/nx/nxCatalogo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <mutex>

#include "platform/nx/nxDatabase.h"
#include "platform/nx/nxSesion.h"

namespace {

// The table's name, columns and indexes (each with whether it is the primary key) as one JSON
// text; no row when the schema has no such table.
constexpr char kFicha[] = R"(SELECT json_build_object(
  'nombre', c.relname,
  'columnas', (SELECT json_agg(a.attname ORDER BY a.attnum) FROM pg_attribute a
               WHERE a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped),
  'indices', (SELECT json_agg(json_build_object('nombre', ic.relname, 'primaria', i.indisprimary,
                'columnas', (SELECT json_agg(a.attname ORDER BY k.o)
                             FROM unnest(i.indkey::int2[]) WITH ORDINALITY AS k(n, o)
                             JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = k.n)))
              FROM pg_index i JOIN pg_class ic ON ic.oid = i.indexrelid WHERE i.indrelid = c.oid)
)::text
FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
WHERE n.nspname = $1 AND c.relkind IN ('r', 'p') AND lower(c.relname) = lower($2))";

// A value that is not an array (json_agg gives null when there are no rows) gives an empty list.
QStringList textos(const QJsonValue& lista) {
  QStringList r;
  for (const QJsonValue& v : lista.toArray()) r << v.toString();
  return r;
}

TnxFichaTabla leerFicha(const QString& json) {
  // Text that is not valid JSON yields an empty object, and so a ficha with every field empty.
  const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
  TnxFichaTabla ficha;
  ficha.nombre = o.value(QLatin1String("nombre")).toString();
  ficha.columnas = textos(o.value(QLatin1String("columnas")));
  for (const QJsonValue& v : o.value(QLatin1String("indices")).toArray()) {
    const QJsonObject indice = v.toObject();
    const QStringList columnas = textos(indice.value(QLatin1String("columnas")));
    // Only the primary key's index fills clave; every index, the primary one included, also goes
    // into indices.
    if (indice.value(QLatin1String("primaria")).toBool()) ficha.clave = columnas;
    // Lower-cased so that callers can look up indexes by name regardless of case.
    ficha.indices.insert(indice.value(QLatin1String("nombre")).toString().toLower(), columnas);
  }
  return ficha;
}

struct Fichas {
  std::mutex cerrojo;
  // Key parts are joined by newlines, for example "host\n5432\nbase\nesquema\nclientes".
  QHash<QString, TnxFichaTabla> porTabla;  // server, base, schema and lower-case table name
};

Fichas& fichas() {
  // A function-local static, built once on first use even if threads race to it.
  static Fichas f;
  return f;
}

}  // namespace

bool nxFichaTabla(TnxDatabase& base, const QString& tabla, TnxFichaTabla& ficha) {
  const TnxDestino destino = base.Session->Destino();
  // The table name is lower-cased, matching the query's lower() comparison, so "Clientes" and
  // "clientes" share one entry.
  const QString clave = destino.Host + QLatin1Char('\n') + QString::number(destino.Puerto) +
                        QLatin1Char('\n') + destino.Base + QLatin1Char('\n') + base.Esquema() +
                        QLatin1Char('\n') + tabla.toLower();
  Fichas& f = fichas();
  {
    // The lock covers only the lookup; the query runs unlocked, so two threads may both read a
    // table, and the later insert replaces an equal entry.
    const std::lock_guard guarda(f.cerrojo);
    const auto it = f.porTabla.constFind(clave);
    if (it != f.porTabla.constEnd()) {
      ficha = *it;
      return true;
    }
  }
  const QVariant json = nxValor(base.Conexion().Ejecutar(kFicha, {base.Esquema(), tabla}));
  // No row gives a null value; nothing is cached then, so a missing table is asked about again on
  // each call.
  if (json.isNull()) return false;
  ficha = leerFicha(json.toString());
  const std::lock_guard guarda(f.cerrojo);
  f.porTabla.insert(clave, ficha);
  return true;
}
