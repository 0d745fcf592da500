/*
 * Builds the data sets of a data module from static declarations. Each declaration's field list
 * and constants are parsed, and its write statements are generated from the table registry, with
 * an address row when it has one. The result is kept as a cached plan, so each declaration is
 * worked out once. qvCrearDataSets turns each plan into a TnxMemQuery and its TDataSource, both
 * children of the module, and the lookups find them again by object name, ignoring case. Malformed
 * declarations and missing components raise EqvDeclaracion, naming the declaration or the module.
 */
#include "session/qvModuloDatos.h"

#include <QRegularExpression>
#include <QSet>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/DB.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "session/qvRegistroTablas.h"

namespace {

const QString kDomicilios = QStringLiteral("Domicilios");
const QString kIdDomicilios = QStringLiteral("idDomicilios");

// One declared field: tamanio is the digits after S and 0 for other types; a calculado field is
// left out of the generated statements.
struct Campo {
  QString nombre;
  TFieldType tipo;
  int tamanio;
  bool calculado;
};

// Every declaration error names the declaration first, as in "nxqDocentes: el campo ...".
[[noreturn]] void fallar(const TqvDataSetDef& def, const QString& texto) {
  throw EqvDeclaracion(QString::fromLatin1(def.nombre) + QStringLiteral(": ") + texto);
}

QList<Campo> campos(const TqvDataSetDef& def) {
  static const QRegularExpression tipo(QStringLiteral(R"(^(I|S(\d+)|F|C|B|D|DT|BL|M)$)"));
  QList<Campo> lista;
  // Items are separated by ';', each "name TYPE" or "name TYPE calculado": "Apellido S60; Total F
  // calculado" gives a 60-character string field and a calculated float field.
  for (const QString& item : QString::fromUtf8(def.campos).split(QLatin1Char(';'))) {
    const QStringList partes = item.simplified().split(QLatin1Char(' '));
    // An empty item, such as the one after a trailing ';', is skipped rather than refused.
    if (partes.size() == 1 && partes[0].isEmpty()) continue;
    const auto m = partes.size() >= 2 ? tipo.match(partes[1]) : QRegularExpressionMatch();
    // Refused: a missing or unknown type, a third word other than "calculado", or more than three
    // words.
    if (!m.hasMatch() || partes.size() > 3 ||
        (partes.size() == 3 && partes[2] != QLatin1String("calculado")))
      fallar(def, QStringLiteral("el campo \"%1\" está mal declarado.").arg(item.trimmed()));
    const QString t = m.captured(1);
    // Exact comparisons, so D and DT do not clash; whatever remains after BL can only be M, the
    // last code the pattern admits.
    const TFieldType ft = t == QLatin1String("I")    ? ftInteger
                          : t.startsWith('S')        ? ftString
                          : t == QLatin1String("F")  ? ftFloat
                          : t == QLatin1String("C")  ? ftCurrency
                          : t == QLatin1String("B")  ? ftBoolean
                          : t == QLatin1String("D")  ? ftDate
                          : t == QLatin1String("DT") ? ftDateTime
                          : t == QLatin1String("BL") ? ftBlob
                                                     : ftMemo;
    // captured(2) is empty for every type but S, so toInt gives their size as 0.
    lista.append({partes[0], ft, m.captured(2).toInt(), partes.size() == 3});
  }
  return lista;
}

// The data fields' names, case-folded.
QSet<QString> camposDeDatos(const QList<Campo>& lista) {
  // Case-folded so that a registry column matches a declared field whatever its case; calculated
  // fields are left out, so no statement names them.
  QSet<QString> nombres;
  for (const Campo& c : lista)
    if (!c.calculado) nombres.insert(c.nombre.toCaseFolded());
  return nombres;
}

// Column name to constant text.
QList<QPair<QString, QString>> constantes(const TqvDataSetDef& def) {
  QList<QPair<QString, QString>> lista;
  // Unlike fields, an empty item here has one part and is refused, so a trailing ';' is an error.
  if (!def.constantes) return lista;
  for (const QString& item : QString::fromUtf8(def.constantes).split(QLatin1Char(';'))) {
    const QStringList partes = item.simplified().split(QLatin1Char(' '));
    if (partes.size() != 2) fallar(def, QStringLiteral("constante mal declarada: ") + item);
    lista.append({partes[0], partes[1]});
  }
  return lista;
}

QString constante(const QList<QPair<QString, QString>>& lista, const QString& columna) {
  for (const auto& [nombre, valor] : lista)
    if (nombre.compare(columna, Qt::CaseInsensitive) == 0) return valor;
  return QString();
}

const TqvTablaRegistro& tablaRegistro(const TqvDataSetDef& def, const QString& nombre) {
  const TqvTablaRegistro* tabla = qvTablaRegistro(nombre);
  if (!tabla) fallar(def, QStringLiteral("la tabla %1 no existe en la presentación.").arg(nombre));
  // A key with ';' is a compound key, while the generated statements need one column to set NULL
  // on insert and to filter by.
  if (QString::fromLatin1(tabla->clave).contains(QLatin1Char(';')) || !*tabla->clave)
    fallar(def, QStringLiteral("la tabla %1 no tiene una clave simple.").arg(nombre));
  return *tabla;
}

// The usual statements of one table: the columns that are declared data fields (or constants),
// the key NULL on insert; `enlace` takes the value of the address just inserted.
struct Escritura {
  QString tabla, clave;
  // Kept in registry column order; asignaciones leaves out the key and the address link, which an
  // update never changes.
  QStringList columnas, valores, asignaciones;
};

Escritura escritura(const TqvDataSetDef& def, const QList<Campo>& lista, const QString& nombre,
                    const QString& enlace) {
  const TqvTablaRegistro& tabla = tablaRegistro(def, nombre);
  const auto fijas = constantes(def);
  const QSet<QString> deDatos = camposDeDatos(lista);
  Escritura e{QString::fromLatin1(tabla.nombre), QString::fromLatin1(tabla.clave), {}, {}, {}};
  // For a table keyed idT with data fields A and B: columns idT, A, B; values NULL, :A, :B;
  // assignments A = :A and B = :B. A column that is not the key, the link, a constant or a data
  // field is left out.
  for (const TqvColumnaRegistro& c : qvColumnasRegistro(tabla)) {
    const QString columna = QString::fromLatin1(c.nombre);
    const bool esClave = columna.compare(e.clave, Qt::CaseInsensitive) == 0;
    const bool esEnlace =
        !enlace.isEmpty() && columna.compare(kIdDomicilios, Qt::CaseInsensitive) == 0;
    const QString fija = constante(fijas, columna);
    if (!esClave && !esEnlace && fija.isEmpty() && !deDatos.contains(columna.toCaseFolded()))
      continue;
    e.columnas << columna;
    // A constant key (the one academic unit) is written as given; any other goes NULL.
    const QString valor = esEnlace          ? enlace
                          : !fija.isEmpty() ? fija
                          : esClave         ? QStringLiteral("NULL")
                                            : QLatin1Char(':') + columna;
    e.valores << valor;
    if (!esClave && !esEnlace) e.asignaciones << columna + QStringLiteral(" = ") + valor;
  }
  return e;
}

QString insercion(const Escritura& e) {
  return QStringLiteral("INSERT INTO %1\n(%2)\nVALUES (%3)")
      .arg(e.tabla, e.columnas.join(QStringLiteral(", ")), e.valores.join(QStringLiteral(", ")));
}

// The row is found by the old key value, held in the parameter ":OLD_" plus the given name; the
// address update passes idDomicilios, so it matches the address by the owner row's old link.
QString modificacion(const Escritura& e, const QString& clave) {
  return QStringLiteral("UPDATE %1 SET\n  %2\nWHERE %3 = :OLD_%4")
      .arg(e.tabla, e.asignaciones.join(QStringLiteral(",\n  ")), e.clave, clave);
}

// Deletion filters by the plain parameter of that name, not an OLD_ one.
QString eliminacion(const Escritura& e, const QString& clave) {
  return QStringLiteral("DELETE FROM %1\nWHERE %2 = :%3").arg(e.tabla, e.clave, clave);
}

QStringList lineas(const char* texto) {
  return texto ? QString::fromUtf8(texto).split(QLatin1Char('\n')) : QStringList();
}

TqvSentencias sentencias(const TqvDataSetDef& def, const QList<Campo>& lista) {
  TqvSentencias s;
  if (def.tabla) {
    const Escritura duenio =
        escritura(def, lista, QString::fromLatin1(def.tabla),
                  def.domicilio ? QStringLiteral("veld.ultima_clave()") : QString());
    s.insertar = insercion(duenio);
    s.modificar = modificacion(duenio, duenio.clave);
    s.eliminar = eliminacion(duenio, duenio.clave);
    if (def.domicilio) {
      const Escritura domicilio = escritura(def, lista, kDomicilios, QString());
      // The address statement comes first in all three, joined by ";\n": the insert must create
      // the address before the owner row links to it.
      s.insertar = insercion(domicilio) + QStringLiteral(";\n") + s.insertar;
      s.modificar = modificacion(domicilio, kIdDomicilios) + QStringLiteral(";\n") + s.modificar;
      s.eliminar = eliminacion(domicilio, kIdDomicilios) + QStringLiteral(";\n") + s.eliminar;
    }
  }
  // A statement declared in full replaces the generated one; a declaration with neither a table
  // nor statements gets empty ones.
  if (def.insertar) s.insertar = QString::fromUtf8(def.insertar);
  if (def.modificar) s.modificar = QString::fromUtf8(def.modificar);
  if (def.eliminar) s.eliminar = QString::fromUtf8(def.eliminar);
  return s;
}

// What a declaration makes, worked out once per program: its fields and texts depend only on the
// declaration and on the table registry, both fixed while the program runs.
struct Plano {
  // fuente is the data source's name: "nds" plus the declaration name after its first three
  // characters, so "nxqDocentes" gives "ndsDocentes".
  QString nombre, fuente, identity, maestro, campoMaestro, campoDetalle;
  QStringList sql, insertar, modificar, eliminar;
  TFieldPlan campos;
};

Plano hacerPlano(const TqvDataSetDef& def) {
  const QList<Campo> lista = campos(def);
  TFieldPlan plan;
  for (const Campo& c : lista)
    plan.Add(c.nombre, c.tipo, c.tamanio, c.calculado ? fkCalculated : fkData);
  const TqvSentencias s = sentencias(def, lista);
  // Splitting an empty text would give one empty line, so an absent statement becomes an empty
  // list instead.
  const auto separar = [](const QString& t) {
    return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
  };
  const QString nombre = QString::fromLatin1(def.nombre);
  return {nombre,
          QStringLiteral("nds") + nombre.mid(3),
          QString::fromLatin1(def.identity),
          QString::fromLatin1(def.maestro),
          QString::fromLatin1(def.campoMaestro),
          QString::fromLatin1(def.campoDetalle),
          lineas(def.sql),
          separar(s.insertar),
          separar(s.modificar),
          separar(s.eliminar),
          plan};
}

// Must equal the number of texts textosDe returns, since the cache keys and compares by exactly
// these.
constexpr size_t kTextos = 12;

std::array<const char*, kTextos> textosDe(const TqvDataSetDef& def) {
  return {def.nombre,     def.sql,      def.campos,       def.tabla,
          def.identity,   def.maestro,  def.campoMaestro, def.campoDetalle,
          def.constantes, def.insertar, def.modificar,    def.eliminar};
}

// A plan with a copy of the texts it was made from.
struct PlanoGuardado {
  std::array<std::optional<std::string>, kTextos> textos;
  bool domicilio;
  Plano plano;

  // Matches only if each text is absent in both or present in both with the same content, and the
  // address flag agrees; changed texts at reused addresses therefore miss.
  bool HechoDe(const TqvDataSetDef& def) const {
    const auto actuales = textosDe(def);
    for (size_t i = 0; i < kTextos; ++i)
      if (textos[i].has_value() != (actuales[i] != nullptr) ||
          (actuales[i] && *textos[i] != actuales[i]))
        return false;
    return domicilio == def.domicilio;
  }
};

// The plan of a declaration. Plans are found by where the declaration's texts lie, and a plan is
// taken only when the texts there still read as they did: a declaration made on the stack may
// leave its texts' places to another's.
const Plano& plano(const TqvDataSetDef& def) {
  static std::mutex cerrojo;
  // Keyed by the twelve text addresses; one key can hold several plans when different declarations
  // reused the same addresses. The vector holds unique_ptr, so a returned reference survives later
  // insertions.
  static std::map<std::array<uintptr_t, kTextos>, std::vector<std::unique_ptr<PlanoGuardado>>>
      planos;
  std::array<uintptr_t, kTextos> lugar;
  const auto textos = textosDe(def);
  for (size_t i = 0; i < kTextos; ++i) lugar[i] = reinterpret_cast<uintptr_t>(textos[i]);
  {
    const std::lock_guard guarda(cerrojo);
    // On a miss, planos[lugar] creates an empty entry, which the insertion below fills.
    for (const auto& guardado : planos[lugar])
      if (guardado->HechoDe(def)) return guardado->plano;
  }
  // Built outside the lock, so two threads may build the same plan at once; both are kept and each
  // returns its own.
  auto guardado =
      std::make_unique<PlanoGuardado>(PlanoGuardado{{}, def.domicilio, hacerPlano(def)});
  // These copies are what lets HechoDe tell later whether the texts at these addresses have
  // changed.
  for (size_t i = 0; i < kTextos; ++i)
    if (textos[i]) guardado->textos[i] = textos[i];
  const std::lock_guard guarda(cerrojo);
  return planos[lugar].emplace_back(std::move(guardado))->plano;
}

}  // namespace

TqvSentencias qvSentencias(const TqvDataSetDef& def) {
  // Fields only feed the generated statements, so they are parsed only when there is a table; this
  // path does not use the plan cache.
  return sentencias(def, def.tabla ? campos(def) : QList<Campo>());
}

void qvCrearDataSets(QObject& modulo, std::span<const TqvDataSetDef> defs) {
  for (const TqvDataSetDef& def : defs) {
    const Plano& p = plano(def);
    // Both objects are children of the module, which owns them and is where qvComponente finds
    // them by name.
    auto* q = new TnxMemQuery(&modulo);
    q->SetName(p.nombre);
    q->SQL = p.sql;
    q->SQLInsert = p.insertar;
    q->SQLUpdate = p.modificar;
    q->SQLDelete = p.eliminar;
    q->IdentityField = p.identity;
    q->Maestro = p.maestro;
    // Master and detail fields are set only when declared; otherwise the plan holds empty texts
    // for them.
    if (def.campoMaestro) q->SetMasterFields(p.campoMaestro);
    if (def.campoDetalle) q->SetDetailFields(p.campoDetalle);
    q->AddFields(p.campos);
    auto* fuente = new TDataSource(&modulo);
    fuente->SetName(p.fuente);
    // With AutoEdit off, controls bound to the source do not put the set into edit mode on their
    // own.
    fuente->AutoEdit = false;
    fuente->SetDataSet(q);
  }
}

QObject* qvComponente(const QObject& modulo, const QString& nombre) {
  // Searches only direct children; the first name match wins, ignoring case.
  for (QObject* hijo : modulo.children())
    if (hijo->objectName().compare(nombre, Qt::CaseInsensitive) == 0) return hijo;
  return nullptr;
}

TqvModuloDatos::TqvModuloDatos(QObject* owner, const QString& nombre,
                               std::span<const TqvDataSetDef> defs)
    : QObject(owner) {
  setObjectName(nombre);
  qvCrearDataSets(*this, defs);
}

TnxMemQuery& TqvModuloDatos::DataSet(const QString& nombre) const {
  // A child of that name that is not a TnxMemQuery, such as a data source, counts as absent.
  if (auto* q = dynamic_cast<TnxMemQuery*>(qvComponente(*this, nombre))) return *q;
  throw EqvDeclaracion(
      QStringLiteral("No se encontró el conjunto de datos %1.%2.").arg(objectName(), nombre));
}

TDataSource& TqvModuloDatos::Fuente(const QString& nombre) const {
  if (auto* f = dynamic_cast<TDataSource*>(qvComponente(*this, nombre))) return *f;
  throw EqvDeclaracion(
      QStringLiteral("No se encontró la fuente de datos %1.%2.").arg(objectName(), nombre));
}

TnxMemQuery& TqvModuloDatos::DataSetDe(const QString& modulo, const QString& nombre) const {
  // Fails the same way when there is no module list, no module of that name, or no such set in it.
  QObject* otro = ListaModulos ? ListaModulos->BuscarModulo(modulo) : nullptr;
  if (auto* q = otro ? dynamic_cast<TnxMemQuery*>(qvComponente(*otro, nombre)) : nullptr) return *q;
  throw EqvDeclaracion(
      QStringLiteral("No se encontró el conjunto de datos %1.%2.").arg(modulo, nombre));
}
