/*
 * Implements TnxMemQuery, a data set that loads a query's rows into memory and writes edits back
 * with its SQLInsert, SQLUpdate and SQLDelete texts. Reading goes from TextoConsulta through
 * ParametrosConsulta, which fills parameters from the master record when activarMaestro_ is on,
 * into LoadText; MasterChanged reloads when the master's key differs from ultimaClaveMaestro_.
 * Writes bind statement parameters to fields through the cached Enlazar, build calls with Llamadas
 * and send them as one batch, usually followed by a re-read of the row by IdentityField. The
 * Ocupado guard marks internal work so hooks and writes triggered by internal reloads do nothing.
 * Deleting a master record first deletes its details' linked rows inside one transaction.
 */
#include "session/qmtMemTable.h"

#include <utility>

#include "core/qvRelojArena.h"
#include "platform/nx/nxDatabase.h"
#include "session/qmtRegistroErrores.h"
#include "session/qmtTextoSQL.h"

namespace {

// Shared by every instance: the timeout in milliseconds passed to each load and batch;
// FijarTimeoutConsulta changes it for all.
int timeoutConsulta = 60000;

const QString kSinDataSetMaestro =
    QStringLiteral("La fuente de datos Maestra no tiene asignado un objeto DataSet.");

// Prefix of a parameter bound to a field's old value: OLD_idAnexos binds to the OldValue of
// idAnexos.
const QString kAnterior = QStringLiteral("OLD_");

// First entry of a ';'-separated field list, trimmed: "idFichas; idTiposFicha" gives "idFichas".
QString primerNombre(const QString& lista) {
  return lista.section(QLatin1Char(';'), 0, 0).trimmed();
}

// Rolls back what was started at a transaction level above `nivel`; a failure to do so leaves
// the error that led here as the one reported.
void deshacer(TnxDatabase& db, int nivel) {
  // Rolls back only when the level rose above nivel, so an enclosing transaction of the caller is
  // left as it was.
  try {
    if (db.TransactionLevel() > nivel) db.Rollback();
  } catch (const std::exception&) {
  }
}

}  // namespace

// Scope guard that raises ocupado_ for its lifetime; the count drops again when an exception
// unwinds, and Ocupada() reads it to tell nested internal work apart.
class TnxMemQuery::Ocupado {
 public:
  explicit Ocupado(TnxMemQuery& q) : q_(q) { ++q_.ocupado_; }
  ~Ocupado() { --q_.ocupado_; }
  Ocupado(const Ocupado&) = delete;
  Ocupado& operator=(const Ocupado&) = delete;

 private:
  TnxMemQuery& q_;
};

TnxMemQuery::TnxMemQuery(QObject* owner) : TnxDataSet(owner) {}

TnxMemQuery::~TnxMemQuery() = default;

int TnxMemQuery::TimeoutConsulta() {
  return timeoutConsulta;
}

void TnxMemQuery::FijarTimeoutConsulta(int milisegundos) {
  timeoutConsulta = milisegundos;
}

void TnxMemQuery::SetActivarMaestro(bool activar) {
  // Setting the same value does nothing; a change while open closes and reopens so the query text
  // and parameters follow it.
  if (activar == activarMaestro_) return;
  const bool abierto = Active();
  Close();
  activarMaestro_ = activar;
  if (abierto) Open();
}

TnxSession* TnxMemQuery::Session() const {
  // An explicit session wins; otherwise the database's, or null without a database.
  if (session_) return session_;
  return Database ? Database->Session : nullptr;
}

void TnxMemQuery::RegistrarError(const QString& texto) {
  qmt::qmtRegistrarError(Name(), texto);
}

// ---- reading

TnxDatabase& TnxMemQuery::BaseDatos() const {
  // Throws instead of returning null, so every caller can rely on a database.
  if (!Database)
    throw EDatabaseError(Name() + QStringLiteral(": no tiene asignada una base de datos."));
  return *Database;
}

QString TnxMemQuery::TextoConsulta() const {
  return qmt::qmtTextoConsulta(SQL, activarMaestro_);
}

TnxValores TnxMemQuery::ParametrosConsulta(const QString& texto) {
  TnxValores valores;
  // Each parameter name is collected once across all statements of the text, compared
  // case-insensitively, each starting as null.
  for (const TnxSentencia& sentencia : BaseDatos().Conexion().Sentencias(texto))
    for (const QString& nombre : sentencia.parametros)
      if (std::none_of(valores.begin(), valores.end(), [&](const auto& v) {
            return v.first.compare(nombre, Qt::CaseInsensitive) == 0;
          }))
        valores.append({nombre, QVariant()});
  TDataSource* fuente = MasterSource();
  // Without a master source, or with activarMaestro_ off, every parameter stays null.
  if (!fuente || !activarMaestro_) return valores;
  TDataSet* maestro = fuente->DataSet();
  if (!maestro) {
    RegistrarError(kSinDataSetMaestro);
    throw EDatabaseError(Name() + QStringLiteral(": ") + kSinDataSetMaestro);
  }
  // A closed master is opened so its current record can supply the values.
  if (!maestro->Active()) maestro->Open();
  for (auto& [nombre, valor] : valores) {
    // A single parameter takes the master field named by MasterFields whatever its own name; with
    // several, each takes the master field of its own name. A value still null becomes 0, so an
    // empty master reads with key 0.
    const QString campo = valores.size() == 1 ? MasterFields().trimmed() : nombre;
    if (const TField* f = maestro->FindField(campo)) valor = f->AsVariant();
    if (valor.isNull()) valor = 0;
  }
  return valores;
}

void TnxMemQuery::Consultar(bool abrir) {
  const QString texto = TextoConsulta();
  if (texto.trimmed().isEmpty()) {  // a table of the declared fields, kept in memory
    if (abrir) TDataSet::InternalOpen();
    ClearRows();
  } else {
    LoadText(texto, ParametrosConsulta(texto), timeoutConsulta, abrir);
    // The database's change marker at reading time, which ReleerLista compares later.
    leidaEn_ = BaseDatos().Cambios();
  }
  ResyncAfterLoad();
}

TFieldDef TnxMemQuery::DefinicionColumna(const TnxCampo& columna, const QString& nombre) const {
  TFieldDef def = TnxDataSet::DefinicionColumna(columna, nombre);
  // Large integers are presented as plain integers, and floats get precision 2.
  if (def.DataType == ftLargeint) def.DataType = ftInteger;
  if (def.DataType == ftFloat) def.Precision = 2;
  return def;
}

void TnxMemQuery::Recargar() {
  Ocupado ocupado(*this);
  Consultar(false);
  // Remembers the key read for, so MasterChanged does not reload for the same key again.
  ultimaClaveMaestro_ = activarMaestro_ ? ClaveMaestro() : 0;
}

qint64 TnxMemQuery::ClaveMaestro() const {
  const TDataSet* maestro = MasterSource() ? MasterSource()->DataSet() : nullptr;
  const TField* campo =
      maestro && maestro->Active() ? maestro->FindField(MasterFields().trimmed()) : nullptr;
  // Zero when there is no active master or no field named by MasterFields; MasterChanged treats
  // zero as no key.
  return campo ? campo->AsLargeInt() : 0;
}

void TnxMemQuery::InternalOpen() {
  // Taken before the guard counts this call, so it tells an open started inside other internal
  // work; such an open only opens the base data set, without querying.
  const bool anidado = Ocupada();
  Ocupado ocupado(*this);
  enlazadas_.Vaciar();
  valoresIniciales_.Olvidar();
  // Detail fields equal to the master fields are cleared, so MasterChanged does not hand the
  // master change to the base class for them.
  if (!DetailFields().isEmpty() && DetailFields().compare(MasterFields(), Qt::CaseInsensitive) == 0)
    SetDetailFields(QString());
  if (anidado) {
    TDataSet::InternalOpen();
    return;
  }
  Consultar(true);
  ultimaClaveMaestro_ = activarMaestro_ ? ClaveMaestro() : 0;
}

void TnxMemQuery::Reabrir() {
  Close();
  Open();
}

void TnxMemQuery::ReleerLista() {
  // Reloads only a browsing list without write texts whose database changed since it was read;
  // editable queries are never reloaded here.
  if (!Active() || State() != dsBrowse || !Database || !SQLInsert.isEmpty() ||
      !SQLUpdate.isEmpty() || !SQLDelete.isEmpty() || Database->Cambios() == leidaEn_)
    return;
  Recargar();
}

const TnxMemQuery::Enlazadas& TnxMemQuery::Enlazar(const QString& texto, const QString& forma) {
  // The parameter form keys on the text alone; other forms key on the form, a NUL and the text, so
  // one text in two forms caches twice.
  const QString clave = forma == kFormaParametro ? texto : forma + QChar(u'\0') + texto;
  if (const Enlazadas* vistas = enlazadas_.Buscar(clave)) return *vistas;
  Enlazadas enlazadas;
  for (const TnxSentencia& sentencia : BaseDatos().Conexion().Sentencias(texto, forma)) {
    Enlazada enlazada{sentencia, {}, nxSentenciaExigente(sentencia), {}};
    for (const QString& nombre : sentencia.parametros) {
      // An OLD_ parameter whose rest names a field binds to that field's old value; otherwise the
      // whole name is looked up. A field that is not fkData leaves the parameter with no field, so
      // Llamadas sends an empty value or nulos.
      const TField* anterior = nombre.startsWith(kAnterior, Qt::CaseInsensitive)
                                   ? FindField(nombre.mid(kAnterior.size()))
                                   : nullptr;
      const TField* campo = anterior ? anterior : FindField(nombre);
      enlazada.campos.emplace_back(campo && campo->FieldKind() == fkData ? campo : nullptr,
                                   anterior != nullptr);
    }
    enlazadas.push_back(std::move(enlazada));
  }
  return enlazadas_.Poner(clave, std::move(enlazadas));
}

bool TnxMemQuery::Enlazada::Nombra(const QString& parametro) const {
  // Caches the last name asked about with its answer, so asking again for the same name skips the
  // case-insensitive search.
  if (!nombrado || nombrado->first != parametro)
    nombrado.emplace(parametro, sentencia.parametros.contains(parametro, Qt::CaseInsensitive));
  return nombrado->second;
}

QVector<TnxLlamada> TnxMemQuery::Llamadas(const Enlazadas& sentencias,
                                          const QVariant& nulos) const {
  QVector<TnxLlamada> llamadas;
  llamadas.reserve(static_cast<qsizetype>(sentencias.size()) + 1);  // room for a re-read
  for (const Enlazada& enlazada : sentencias) {
    TnxLlamada& llamada = llamadas.emplace_back(TnxLlamada{enlazada.sentencia.sql, {}, {}});
    const size_t n = enlazada.campos.size();
    // textos and enSitio are sized to n only once a parameter needs them, so each call carries
    // only the arrays its parameters fill.
    TnxTextoServidor* textos = nullptr;
    const QVariant** enSitio = nullptr;
    for (size_t i = 0; i < n; ++i) {
      const auto& [campo, anterior] = enlazada.campos[i];
      const TFieldType tipo = campo ? campo->DataType() : ftUnknown;
      // The server's own text of a value (the field's, or the old one its record keeps) still as
      // it was read, or a value already in its field's stored form, goes as it is kept.
      const TKept kept = !campo ? TKept() : anterior ? KeptOld(campo) : Kept(campo);
      if (kept.text) {
        if (!textos) {
          llamada.textos.resize(n);
          textos = llamada.textos.data();
        }
        textos[i] = {kept.text, FieldValueType(tipo)};
        continue;
      }
      // A null goes as its type's NULL, unless `nulos` takes its place.
      const QVariant* sitio = !kept.value                       ? nullptr
                              : IsStoredForm(*kept.value, tipo) ? kept.value
                              : kept.value->isNull() && !nulos.isValid() && tipo != ftUnknown
                                  ? &nxNuloParametro(tipo)
                                  : nullptr;
      if (sitio) {
        if (!enSitio) {
          llamada.enSitio.resize(n);
          enSitio = llamada.enSitio.data();
        }
        enSitio[i] = sitio;
        continue;
      }
      // Only a value that is neither kept as text nor in place takes room among the values.
      if (llamada.valores.empty()) llamada.valores.resize(static_cast<qsizetype>(n));
      QVariant& valor = llamada.valores[static_cast<qsizetype>(i)];
      if (campo) valor = anterior ? campo->OldValue() : campo->AsVariant();
      // LlamadaRelectura with alta false passes the last generated key here, so null parameters of
      // that re-read take it.
      if (nulos.isValid() && valor.isNull()) valor = nulos;
      if (campo) nxValorParametroEn(valor, campo->DataType());
    }
  }
  return llamadas;
}

const QString& TnxMemQuery::TextoRelectura(bool alta) {
  Relectura& r = relecturas_[alta ? 1 : 0];
  // Rebuilt when the query text, identity field or master setting changed; index 1 caches the
  // insert re-read, index 0 the other.
  if (r.texto.isEmpty() || r.sql != SQL || r.clave != IdentityField || r.maestro != activarMaestro_)
    r = {SQL, IdentityField, activarMaestro_,
         qmt::qmtTextoRelectura(TextoConsulta(), IdentityField, activarMaestro_, alta)};
  return r.texto;
}

TnxLlamada TnxMemQuery::LlamadaRelectura(bool alta) {
  // The generated key is taken once: it returns to 0 here whether it is used or not.
  const qint64 generada = std::exchange(ultimaClaveGenerada_, 0);
  QVector<TnxLlamada> llamadas =
      Llamadas(Enlazar(TextoRelectura(alta)), alta ? QVariant() : QVariant(generada));
  // A text with no statements gives an empty call.
  return llamadas.isEmpty() ? TnxLlamada() : std::move(llamadas.first());
}

void TnxMemQuery::RefrescarRegistro() {
  // Needs an identity field and an open data set; otherwise nothing happens.
  if (IdentityField.isEmpty() || !Active()) return;
  Ocupado ocupado(*this);
  qv::TqvRelojArena reloj;
  LectorRelectura lector;
  BaseDatos().EjecutarLlamadas({LlamadaRelectura()}, timeoutConsulta, &lector);
  RefreshFrom(lector);
}

// ---- the master

QString TnxMemQuery::NombreMaestro() const {
  const TDataSource* fuente = MasterSource();
  if (!fuente) return QString();
  const QObject* dueno = fuente->parent();
  return dueno && dueno != parent() ? dueno->objectName() + QLatin1Char('.') + fuente->Name()
                                    : fuente->Name();
}

void TnxMemQuery::MasterChanged() {
  if (MasterSource() != maestroConocido_) {
    maestroConocido_ = MasterSource();
    Maestro = NombreMaestro();
  }
  if (!DetailFields().isEmpty()) TDataSet::MasterChanged();
  // No reload during internal work, with activarMaestro_ off, or while closed; none either while
  // the master is closed, has controls disabled or is empty.
  if (Ocupada() || !activarMaestro_ || !Active()) return;
  const TDataSet* maestro = MasterSource() ? MasterSource()->DataSet() : nullptr;
  if (!maestro || !maestro->Active() || maestro->ControlsDisabled() || maestro->IsEmpty()) return;
  const qint64 clave = ClaveMaestro();
  // A zero key or the key already read for causes no reload: moving the master from key 5 to 7
  // reloads once, and a second notice for 7 does nothing.
  if (clave == 0 || clave == ultimaClaveMaestro_) return;
  // Any pending edit is ended before the rows are replaced.
  CheckBrowseMode();
  Recargar();
}

void TnxMemQuery::ReloadUndone() {
  // The rows put back were read for the master's record of that time: follow the current one.
  ultimaClaveMaestro_ = 0;
  MasterChanged();
}

// ---- new records

void TnxMemQuery::DoBeforeInsert() {
  // The insert and post hooks are suppressed while busy, so rows the query fills itself raise no
  // user events.
  if (!Ocupada()) TDataSet::DoBeforeInsert();
}

void TnxMemQuery::DoAfterInsert() {
  if (!Ocupada()) TDataSet::DoAfterInsert();
}

void TnxMemQuery::DoAfterPost() {
  if (!Ocupada()) TDataSet::DoAfterPost();
}

void TnxMemQuery::DoOnNewRecord() {
  if (Ocupada()) return;
  // Initial values are remembered before the base hook runs; afterwards the new record's link
  // field (the first detail field, or the field named like the first master field) takes the
  // master's current value.
  valoresIniciales_.Asignar(*this);
  TDataSet::DoOnNewRecord();
  const TDataSet* maestro = MasterSource() ? MasterSource()->DataSet() : nullptr;
  if (!activarMaestro_ || !maestro) return;
  const QString campoMaestro = primerNombre(MasterFields());
  const TField* origen = maestro->FindField(campoMaestro);
  TField* destino =
      FindField(DetailFields().isEmpty() ? campoMaestro : primerNombre(DetailFields()));
  if (origen && destino) destino->SetAsVariant(origen->AsVariant());
}

// ---- writing back

void TnxMemQuery::ApplyPost(bool inserting) {
  Escribir(inserting ? kAgregar : kModificar);
}

void TnxMemQuery::Escribir(TipoEscritura tipo) {
  // A write started inside internal work is dropped, and a kind with empty text has nothing to
  // write.
  if (Ocupada()) return;
  Ocupado ocupado(*this);
  const QString& texto = TextoEscritura(tipo);
  if (texto.trimmed().isEmpty()) return;
  try {
    if (tipo == kAgregar)
      EscribirInsercion(texto);
    else
      EscribirCambio(tipo, texto);
  } catch (...) {
    // A failed write leaves no generated key for a later re-read.
    ultimaClaveGenerada_ = 0;
    throw;
  }
}

const QString& TnxMemQuery::TextoEscritura(TipoEscritura tipo) {
  const QStringList& lineas =
      tipo == kModificar ? SQLUpdate : (tipo == kAgregar ? SQLInsert : SQLDelete);
  auto& [unidas, texto] = escrituras_[tipo];
  // The joined text is rebuilt only when the lines changed; the returned reference lasts until the
  // lines of that kind change.
  if (texto.isNull() || unidas != lineas) {
    unidas = lineas;
    texto = lineas.join(QLatin1Char('\n'));
  }
  return texto;
}

void TnxMemQuery::EscribirCambio(TipoEscritura tipo, const QString& texto) {
  TnxDatabase& db = BaseDatos();
  const Enlazadas& sentencias = Enlazar(texto);
  // An update matches its row by OLD_ plus the identity field, the key as read; a delete uses the
  // plain name.
  const QString clave = (tipo == kModificar ? kAnterior : QString()) + IdentityField;
  const auto nombraClave = [&](size_t i) {
    return !IdentityField.isEmpty() && sentencias[i].Nombra(clave);
  };
  QVector<TnxLlamada> lote = Llamadas(sentencias);
  // One statement that touches no row changed nothing, so it commits in the same round trip.
  // With several, each statement naming the key goes in the form that fails when it touches no
  // row, so the server undoes the others; when one has no such form, the write stays open until
  // its count is seen.
  bool confirmar = true;
  for (size_t i = 0; i < sentencias.size() && sentencias.size() > 1; ++i) {
    if (!nombraClave(i)) continue;
    if (sentencias[i].exigente)
      lote[static_cast<int>(i)].sql = sentencias[i].exigente->sql;
    else
      confirmar = false;
  }
  const bool relectura = tipo == kModificar && !IdentityField.isEmpty();
  // The re-read rides in the same batch so the record comes back with the server's values.
  if (relectura) lote << LlamadaRelectura();
  LectorRelectura lector;
  QVector<TnxResultado> resultados;
  try {
    resultados = db.EscribirLote(std::move(lote), timeoutConsulta, true, confirmar,
                                 relectura ? &lector : nullptr);
  } catch (const EnxDatabaseError& e) {
    // The failing form reports a missing row with kSinFilas; that is turned into the
    // nxRegistroAjeno error.
    if (e.Message().contains(kSinFilas)) throw nxRegistroAjeno(Name());
    throw;
  }
  // A statement in the failing form returned its one row.
  bool tocada = true;
  for (size_t i = 0; i < sentencias.size(); ++i)
    if (nombraClave(i) && resultados[static_cast<int>(i)].Afectadas == 0) tocada = false;
  // A write held open is committed when every keyed statement touched a row, else rolled back one
  // level.
  if (!confirmar) {
    if (tocada)
      db.Commit();
    else
      deshacer(db, db.TransactionLevel() - 1);
  }
  if (!tocada) throw nxRegistroAjeno(Name());
  if (relectura) RefreshFrom(lector);
}

const TnxMemQuery::Insercion& TnxMemQuery::TextoInsercion(const QString& texto) {
  // Cached by insert text: the insert gets a closing ';' and is followed by the statement reading
  // the last key for the guessed table.
  if (insercion_.texto.isNull() || insercion_.texto != texto) {
    const QString tabla = qmt::qmtTablaAdivinada(texto);
    QString completo = texto.trimmed();
    if (!completo.endsWith(QLatin1Char(';'))) completo += QLatin1Char(';');
    insercion_ = {texto, tabla, completo + QLatin1Char('\n') + qmt::qmtTextoUltimaClave(tabla)};
  }
  return insercion_;
}

void TnxMemQuery::EscribirInsercion(const QString& texto) {
  TnxDatabase& db = BaseDatos();
  const Insercion& insercion = TextoInsercion(texto);
  const QString& tabla = insercion.tabla;
  const auto verTabla = [&](bool tiene) {
    if (!tiene)
      RegistrarError(QStringLiteral("%1 (ExecSQL): No se encontró la tabla adivinada \"%2\".")
                         .arg(Name() + QStringLiteral("_QAgregar"), tabla));
  };
  QVector<TnxLlamada> lote = Llamadas(Enlazar(insercion.completo));
  // The table names, when the guessed table is not among those read, and the record read back by
  // the key the server gave it go in the same round trip as the insert.
  const bool leerTablas = !db.TablaConocida(tabla);
  // Placed first, so takeFirst below removes its result and the key query's result is last.
  if (leerTablas) lote.prepend(db.LlamadaTablas());
  const bool relectura = !IdentityField.isEmpty();
  if (relectura) lote << LlamadaRelectura(true);
  LectorRelectura lector;
  QVector<TnxResultado> resultados;
  try {
    resultados = db.EscribirLote(std::move(lote), timeoutConsulta, true, true,
                                 relectura ? &lector : nullptr);
  } catch (const EnxDatabaseError&) {
    // A failed batch brings no names back: they are read on their own, on a link still up.
    if (leerTablas && db.Conexion().Valida()) verTabla(db.TieneTabla(tabla));
    throw;
  }
  if (leerTablas) {
    db.TomarTablas(resultados.takeFirst());
    verTabla(db.TablaConocida(tabla));
  }
  if (relectura) {
    RefreshFrom(lector);
    return;
  }
  // Without a re-read, the key comes from LastAutoIncField of the last result and is kept for
  // LlamadaRelectura.
  const TnxResultado& ultimo = resultados.last();
  const int columna = ultimo.IndiceCampo(QStringLiteral("LastAutoIncField"));
  if (columna >= 0 && !ultimo.Filas.isEmpty() && !ultimo.Filas[0][columna].isNull())
    ultimaClaveGenerada_ = ultimo.Filas[0][columna].toLongLong();
}

// ---- deleting

std::vector<TnxMemQuery*> TnxMemQuery::Detalles() const {
  std::vector<TnxMemQuery*> detalles;
  // Details are siblings under the same parent whose master source's data set is this query and
  // whose database is open; a parentless query has none.
  if (!parent()) return detalles;
  for (QObject* hijo : parent()->children()) {
    auto* detalle = dynamic_cast<TnxMemQuery*>(hijo);
    if (detalle && detalle != this && detalle->MasterSource() &&
        detalle->MasterSource()->DataSet() == this && detalle->Database &&
        detalle->Database->Active())
      detalles.push_back(detalle);
  }
  return detalles;
}

void TnxMemQuery::ApplyDelete() {
  if (Ocupada()) return;
  const std::vector<TnxMemQuery*> detalles = Detalles();
  if (detalles.empty()) {
    Escribir(kEliminar);
    return;
  }
  // The details and the record go in one transaction: a refusal anywhere keeps them all.
  TnxDatabase* db = Database && Database->Active() ? Database : nullptr;
  const int nivel = db ? db->TransactionLevel() : 0;
  if (db) db->StartTransaction();
  try {
    eliminandoDetalles_ = true;
    for (TnxMemQuery* detalle : detalles) detalle->EliminarFilasDe(*this);
    eliminandoDetalles_ = false;
    Escribir(kEliminar);
    if (db) db->Commit();
  } catch (...) {
    eliminandoDetalles_ = false;
    if (db) deshacer(*db, nivel);
    for (TnxMemQuery* detalle : detalles)
      if (detalle->Active()) detalle->Recargar();
    throw;
  }
}

void TnxMemQuery::EliminarFilasDe(const TDataSet& maestro) {
  const bool abierto = Active();
  // A closed detail is opened just for the deletion and closed again in both outcomes.
  if (!abierto) Open();
  try {
    EliminarFilasAbiertas(maestro);
  } catch (...) {
    if (!abierto) Close();  // opened only for the deletion
    throw;
  }
  // Clearing the remembered key makes the next master change reload.
  ultimaClaveMaestro_ = 0;
  if (!abierto) Close();
}

void TnxMemQuery::EliminarFilasAbiertas(const TDataSet& maestro) {
  CheckBrowseMode();
  const QString nombreMaestro = primerNombre(MasterFields());
  const TField* campoMaestro = maestro.FindField(nombreMaestro);
  // Reloads when the rows were read for another master key.
  if (activarMaestro_ && ClaveMaestro() != ultimaClaveMaestro_) Recargar();
  // Only the rows linked to the master's record go; without a link field, the rows read for it.
  const TField* enlace =
      FindField(DetailFields().isEmpty() ? nombreMaestro : primerNombre(DetailFields()));
  const QVariant clave = campoMaestro ? campoMaestro->AsVariant() : QVariant();
  const auto delMaestro = [&] {
    // Without a link field or a master key, every row goes when activarMaestro_ is on and none
    // otherwise.
    if (!enlace || clave.isNull()) return activarMaestro_;
    return !enlace->IsNull() && CompareFieldValues(enlace->AsVariant(), enlace->Coerce(clave),
                                                   enlace->DataType(), false) == 0;
  };
  int fila = 1;
  // A deletion keeps fila, since the next row moves into that number; only a kept row advances it.
  // Rows 1 to 3 with row 2 linked: row 1 kept, row 2 deleted, the former row 3 is then tested as
  // row 2.
  while (fila <= RecordCount()) {
    SetRecNo(fila);
    if (delMaestro())
      Delete();
    else
      ++fila;
  }
}

void TnxMemQuery::EliminarTodas() {
  CheckBrowseMode();
  First();
  while (!IsEmpty()) Delete();
}

plx::IplxBaseDatos* TnxMemQuery::Transacciones() const {
  if (!Database) return nullptr;
  // Each call replaces the wrapper, destroying the one an earlier call returned.
  transacciones_ = std::make_unique<plx::TplxBaseDatosNexus>(*Database);
  return transacciones_.get();
}

void TnxMemQuery::Vaciar(bool desvincular) {
  const bool abierto = Active();
  TDataSource* fuente = MasterSource();
  const QString maestro = Maestro;
  const bool activar = activarMaestro_;
  // Leaves the data set closed, with its master back, unless it stays open as it was.
  const auto restaurar = [&] {
    // An open data set emptied in place stays open; otherwise it closes, and when unlinked it gets
    // its master source, Maestro and activarMaestro_ back.
    if (abierto && !desvincular) return;
    Close();
    if (!desvincular) return;
    SetMasterSource(fuente);
    Maestro = maestro;
    activarMaestro_ = activar;
  };
  if (desvincular) {
    // Closing before the unlink makes the reopen read without the master's parameters.
    Close();
    SetMasterSource(nullptr);
    activarMaestro_ = false;
  }
  try {
    Open();
    EliminarTodas();
  } catch (...) {
    restaurar();
    throw;
  }
  restaurar();
  // A data set that was open and unlinked reopens after its master is restored, so it reads for
  // the master again.
  if (abierto && desvincular) Open();
}
