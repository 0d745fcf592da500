// nxTable.cpp — a table of a database opened by name.
#include "platform/nx/nxTable.h"

#include "platform/nx/nxErrores.h"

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

TnxResultado TnxTable::Leer(const QString& condicion, const TnxValores& valores) {
  QStringList orden;
  for (const auto& c : orden_) orden << Identificador(c);
  return Database->Ejecutar("SELECT * FROM " + Identificador(nombre_) +
                                (condicion.isEmpty() ? QString() : " WHERE " + condicion) +
                                (orden.isEmpty() ? QString() : " ORDER BY " + orden.join(", ")),
                            valores, Timeout);
}

void TnxTable::InternalOpen() {
  TnxDatabase& db = CheckDatabase();
  const auto tabla = db.Ejecutar(
      "SELECT tablename FROM pg_tables WHERE schemaname = current_schema() AND lower(tablename) = "
      "lower(:t)",
      {{"t", TableName}});
  if (tabla.Filas.isEmpty())
    throw EnxDatabaseError(nxCodigo::TablaInexistente,
                           QStringLiteral("La tabla %1 no existe.").arg(TableName));
  nombre_ = tabla.Filas[0][0].toString();
  const QString relacion = Identificador(db.Esquema()) + '.' + Identificador(nombre_);
  clave_.clear();
  for (const auto& f :
       db.Ejecutar(
             "SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid "
             "AND a.attnum = ANY (i.indkey) WHERE i.indrelid = CAST(:r AS regclass) "
             "AND i.indisprimary ORDER BY array_position(i.indkey::int2[], a.attnum)",
             {{"r", relacion}})
           .Filas)
    clave_ << f[0].toString();
  orden_ = IndexName.split(';', Qt::SkipEmptyParts);
  const auto indice = db.Ejecutar(
      "SELECT a.attname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid JOIN pg_attribute "
      "a "
      "ON a.attrelid = i.indrelid AND a.attnum = ANY (i.indkey) WHERE i.indrelid = CAST(:r AS "
      "regclass) "
      "AND lower(c.relname) = lower(:i) ORDER BY array_position(i.indkey::int2[], a.attnum)",
      {{"r", relacion}, {"i", IndexName}});
  if (!indice.Filas.isEmpty()) {
    orden_.clear();
    for (const auto& f : indice.Filas) orden_ << f[0].toString();
  }
  if (orden_.isEmpty()) orden_ = clave_;
  const auto columnas = db.Ejecutar(
      "SELECT attname FROM pg_attribute WHERE attrelid = CAST(:r AS regclass) AND attnum > 0 AND "
      "NOT attisdropped",
      {{"r", relacion}});
  for (auto& campo : orden_) {
    const auto real =
        std::find_if(columnas.Filas.begin(), columnas.Filas.end(), [&](const auto& f) {
          return f[0].toString().compare(campo.trimmed(), Qt::CaseInsensitive) == 0;
        });
    if (real == columnas.Filas.end())
      throw EDatabaseError(
          QStringLiteral("La tabla %1 no tiene el campo '%2'.").arg(TableName, campo));
    campo = (*real)[0].toString();
  }
  if (MasterSource() && DetailFields().isEmpty()) SetDetailFields(orden_.join(';'));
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
  return valores.size() == 1 ? valores[0] : QVariant(valores);
}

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
  Database->LockRecord(nombre_, clave, LockTimeout);
  bloqueada_ = clave;
  try {
    const TnxResultado r = Leer(CondicionClave({}), FieldValues(false));
    if (r.Filas.isEmpty())
      throw EDatabaseError(QStringLiteral("El registro de %1 ya no existe.").arg(TableName));
    RefreshFrom(r);
  } catch (...) {
    Desbloquear();
    throw;
  }
}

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
  if (!bloqueada_.isValid()) return;
  const QVariant clave = bloqueada_;
  bloqueada_ = QVariant();
  if (Database && Database->Active() && Database->Conexion().Valida())
    Database->UnlockRecord(nombre_, clave);
}

void TnxTable::Refresh() {
  CheckBrowseMode();
  const bool enRegistro = !IsEmpty();
  const QVariant clave = enRegistro ? ClaveActual() : QVariant();
  LoadResult(Leer(), nombre_);
  ResyncAfterLoad();
  if (enRegistro && !clave_.isEmpty()) Locate(clave_.join(';'), clave);
}
