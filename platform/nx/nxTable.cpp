// nxTable.cpp — a table of a database opened by name.
#include "platform/nx/nxTable.h"

#include "platform/nx/nxCatalogo.h"
#include "platform/nx/nxErrores.h"

// Only EDatabaseError is caught; any other error still leaves the destructor.
TnxTable::~TnxTable() {
  try {
    Desbloquear();
  } catch (const EDatabaseError&) {
    // The link is gone, and the lock with it.
  }
}

QString TnxTable::Identificador(const QString& nombre) const {
  return Database->Conexion().Identificador(nombre);
}

// Builds SELECT * from the table, with a WHERE when a condition is given and an ORDER BY over the
// quoted orden_ columns. Of what Sentencias returns, only the first statement is used.
TnxLlamada TnxTable::Lectura(const QString& condicion, const TnxValores& valores) {
  QStringList orden;
  for (const auto& c : orden_) orden << Identificador(c);
  const QString sql = "SELECT * FROM " + Identificador(nombre_) +
                      (condicion.isEmpty() ? QString() : " WHERE " + condicion) +
                      (orden.isEmpty() ? QString() : " ORDER BY " + orden.join(", "));
  return TnxConexion::Llamada(Database->Conexion().Sentencias(sql).value(0), valores);
}

TnxResultado TnxTable::Leer(const QString& condicion, const TnxValores& valores) {
  return Database->EjecutarLlamadas({Lectura(condicion, valores)}, Timeout);
}

// Fails with TablaInexistente when the catalog has no table of that name.
void TnxTable::InternalOpen() {
  TnxDatabase& db = CheckDatabase();
  TnxFichaTabla ficha;
  if (!nxFichaTabla(db, TableName, ficha))
    throw EnxDatabaseError(nxCodigo::TablaInexistente,
                           QStringLiteral("La tabla %1 no existe.").arg(TableName));
  nombre_ = ficha.nombre;
  clave_ = ficha.clave;
  // IndexName is first looked up, lower-cased, as an index of the table. Failing that, it is read
  // as a list of fields: "Nombre; id" becomes "Nombre" and " id". An empty result falls back to
  // the primary key.
  orden_ = ficha.indices.value(IndexName.toLower(), IndexName.split(';', Qt::SkipEmptyParts));
  if (orden_.isEmpty()) orden_ = clave_;
  // Each ordering field is trimmed and matched to a column ignoring case, then replaced by the
  // column's real name, so " id" becomes "id". A field with no column raises.
  for (auto& campo : orden_) {
    const auto real = std::find_if(
        ficha.columnas.begin(), ficha.columnas.end(),
        [&](const QString& c) { return c.compare(campo.trimmed(), Qt::CaseInsensitive) == 0; });
    if (real == ficha.columnas.end())
      throw EDatabaseError(
          QStringLiteral("La tabla %1 no tiene el campo '%2'.").arg(TableName, campo));
    campo = *real;
  }
  // A detail table without detail fields follows its master by its ordering fields, joined with
  // ";".
  if (MasterSource() && DetailFields().isEmpty()) SetDetailFields(orden_.join(';'));
  // Fields are defined from the columns of this first read.
  const TnxResultado r = Leer();
  DefineFields(r.Campos);
  TnxDataSet::InternalOpen();
  LoadResult(r, nombre_);
}

void TnxTable::InternalClose() {
  Desbloquear();
}

QVariant TnxTable::ClaveActual() const {
  QVariantList valores;
  for (const auto& c : clave_) valores << FieldByName(c)->AsVariant();
  // A single key column gives its plain value, while a composite key gives a list; both lock,
  // unlock and Locate use this form.
  return valores.size() == 1 ? valores[0] : QVariant(valores);
}

// Raises when the table has no primary key. Each key column is matched against a parameter named
// prefix plus field name, such as "OLD_id" for column id with prefix "OLD_".
QString TnxTable::CondicionClave(const QString& prefijo) const {
  if (clave_.isEmpty())
    throw EDatabaseError(QStringLiteral("La tabla %1 no tiene clave primaria.").arg(TableName));
  QStringList partes;
  for (const auto& c : clave_)
    partes << Identificador(c) + " = :" + prefijo + FieldByName(c)->FieldName();
  return partes.join(" AND ");
}

void TnxTable::InternalEdit() {
  const QVariant clave = ClaveActual();
  // The record is read afresh in the lock's own round trip.
  const TnxLlamada lectura = Lectura(CondicionClave({}), FieldValues(false));
  const TnxResultado r = Database->LockRecord(nombre_, clave, LockTimeout, &lectura);
  // Set right after the lock succeeds, so the catch below releases it. If LockRecord throws,
  // nothing is held and nothing is released.
  bloqueada_ = clave;
  try {
    if (r.Filas.isEmpty())
      throw EDatabaseError(QStringLiteral("El registro de %1 ya no existe.").arg(TableName));
    RefreshFrom(r);
  } catch (...) {
    Desbloquear();
    throw;
  }
}

// Only data fields are written. An insert leaves out null fields so the server's defaults apply,
// and with none left it inserts DEFAULT VALUES. RETURNING * refreshes the record with what the
// server stored.
void TnxTable::ApplyPost(bool inserting) {
  QStringList columnas, valores, asignaciones;
  for (int i = 0; i < FieldCount(); ++i) {
    const TField* f = Fields(i);
    if (f->FieldKind() != fkData || (inserting && f->IsNull())) continue;
    columnas << Identificador(f->FieldName());
    valores << ":" + f->FieldName();
    asignaciones << Identificador(f->FieldName()) + " = :" + f->FieldName();
  }
  const QString tabla = Identificador(nombre_);
  const QString sql =
      inserting ? "INSERT INTO " + tabla +
                      (columnas.isEmpty()
                           ? QStringLiteral(" DEFAULT VALUES")
                           : " (" + columnas.join(", ") + ") VALUES (" + valores.join(", ") + ")") +
                      " RETURNING *"
                : "UPDATE " + tabla + " SET " + asignaciones.join(", ") + " WHERE " +
                      CondicionClave("OLD_") + " RETURNING *";
  const TnxResultado r = Database->Ejecutar(sql, FieldValues(true), Timeout);
  if (!inserting) ExigirRegistro(r);
  RefreshFrom(r);
  // An edit's lock is released only after the row was found and refreshed.
  if (!inserting) Desbloquear();
}

void TnxTable::ApplyDelete() {
  ExigirRegistro(
      Database->Ejecutar("DELETE FROM " + Identificador(nombre_) + " WHERE " + CondicionClave({}),
                         FieldValues(false), Timeout));
  Desbloquear();
}

void TnxTable::ExigirRegistro(const TnxResultado& r) const {
  if (r.Afectadas == 0) throw nxRegistroAjeno(TableName);
}

void TnxTable::InternalCancel() {
  Desbloquear();
}

void TnxTable::Desbloquear() {
  // With no lock held, there is nothing to do.
  if (!bloqueada_.isValid()) return;
  const QVariant clave = bloqueada_;
  // Cleared before unlocking, so a failing UnlockRecord does not leave the key marked to be
  // released again.
  bloqueada_ = QVariant();
  // Without an active database and a valid link, the server is not asked; only the local mark is
  // dropped.
  if (Database && Database->Active() && Database->Conexion().Valida())
    Database->UnlockRecord(nombre_, clave);
}

void TnxTable::Refresh() {
  CheckBrowseMode();
  // When the data set is empty, no key is kept and the cursor is not moved back.
  const bool enRegistro = !IsEmpty();
  const QVariant clave = enRegistro ? ClaveActual() : QVariant();
  LoadResult(Leer(), nombre_);
  ResyncAfterLoad();
  // A table with no primary key cannot find its record again and stays where the reload left it.
  if (enRegistro && !clave_.isEmpty()) Locate(clave_.join(';'), clave);
}
