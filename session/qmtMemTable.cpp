#include "session/qmtMemTable.h"

#include <utility>

#include "core/qvRelojArena.h"
#include "platform/nx/nxDataSet.h"
#include "platform/nx/nxDatabase.h"
#include "platform/nx/nxSentencias.h"
#include "session/qmtRegistroErrores.h"
#include "session/qmtTextoSQL.h"
#include "session/qmtValoresIniciales.h"

namespace {

int timeoutConsulta = 60000;

const QString kSinDataSetMaestro =
    QStringLiteral("La fuente de datos Maestra no tiene asignado un objeto DataSet.");

// The field type of a result column; big integers become integers, as the data modules expect.
TFieldType tipoCampo(const TnxCampo& columna) {
  const TFieldType tipo = nxTipoCampo(columna);
  return tipo == ftLargeint ? ftInteger : tipo;
}

// The named parameters of every statement of a text, each once, in order of appearance.
QStringList nombresParametros(const QString& texto) {
  QStringList nombres;
  for (const QString& sentencia : nxDividirSentencias(texto))
    for (const QString& nombre : nxPrepararSentencia(sentencia).parametros)
      if (!nombres.contains(nombre, Qt::CaseInsensitive)) nombres << nombre;
  return nombres;
}

QString primerNombre(const QString& lista) {
  return lista.section(QLatin1Char(';'), 0, 0).trimmed();
}

// Rolls back what was started at a transaction level above `nivel`; a failure to do so leaves
// the error that led here as the one reported.
void deshacer(TnxDatabase& db, int nivel) {
  try {
    if (db.TransactionLevel() > nivel) db.Rollback();
  } catch (const std::exception&) {
  }
}

}  // namespace

class TnxMemQuery::Ocupado {
 public:
  explicit Ocupado(TnxMemQuery& q) : q_(q) { ++q_.ocupado_; }
  ~Ocupado() { --q_.ocupado_; }
  Ocupado(const Ocupado&) = delete;
  Ocupado& operator=(const Ocupado&) = delete;

 private:
  TnxMemQuery& q_;
};

TnxMemQuery::TnxMemQuery(QObject* owner) : TDataSet(owner) {}

TnxMemQuery::~TnxMemQuery() = default;

int TnxMemQuery::TimeoutConsulta() {
  return timeoutConsulta;
}

void TnxMemQuery::FijarTimeoutConsulta(int milisegundos) {
  timeoutConsulta = milisegundos;
}

void TnxMemQuery::SetActivarMaestro(bool activar) {
  if (activar == activarMaestro_) return;
  const bool abierto = Active();
  Close();
  activarMaestro_ = activar;
  if (abierto) Open();
}

TnxSession* TnxMemQuery::Session() const {
  if (session_) return session_;
  return Database ? Database->Session : nullptr;
}

void TnxMemQuery::RegistrarError(const QString& texto) {
  qmt::qmtRegistrarError(Name(), texto);
}

// ---- reading

TnxDatabase& TnxMemQuery::BaseDatos() const {
  if (!Database)
    throw EDatabaseError(Name() + QStringLiteral(": no tiene asignada una base de datos."));
  return *Database;
}

TnxResultado TnxMemQuery::Ejecutar(const QString& texto, const TnxValores& valores) const {
  if (!escribiendo_) return BaseDatos().EjecutarTexto(texto, valores, timeoutConsulta);
  // Inside its own write transaction a refused statement rolls the whole write back, so the
  // statements need no savepoint of their own.
  TnxConexion& conexion = BaseDatos().Conexion();
  conexion.FijarTimeout(timeoutConsulta);
  TnxResultado resultado;
  for (const QString& sentencia : nxDividirSentencias(texto))
    resultado = conexion.EjecutarNombrado(sentencia, valores);
  return resultado;
}

QString TnxMemQuery::TextoConsulta() const {
  return qmt::qmtTextoConsulta(SQL, activarMaestro_);
}

TnxValores TnxMemQuery::ParametrosConsulta(const QString& texto) {
  TnxValores valores;
  for (const QString& nombre : nombresParametros(texto)) valores.append({nombre, QVariant()});
  TDataSource* fuente = MasterSource();
  if (!fuente || !activarMaestro_) return valores;
  TDataSet* maestro = fuente->DataSet();
  if (!maestro) {
    RegistrarError(kSinDataSetMaestro);
    throw EDatabaseError(Name() + QStringLiteral(": ") + kSinDataSetMaestro);
  }
  if (!maestro->Active()) maestro->Open();
  for (auto& [nombre, valor] : valores) {
    const QString campo = valores.size() == 1 ? MasterFields().trimmed() : nombre;
    if (const TField* f = maestro->FindField(campo)) valor = f->AsVariant();
    if (valor.isNull()) valor = 0;
  }
  return valores;
}

TnxResultado TnxMemQuery::Consultar() {
  const QString texto = TextoConsulta();
  if (texto.trimmed().isEmpty()) return {};  // a table of the declared fields, kept in memory
  return Ejecutar(texto, ParametrosConsulta(texto));
}

TnxValores TnxMemQuery::ParametrosRegistro(const QString& texto) const {
  static const QString kAnterior = QStringLiteral("OLD_");
  TParams parametros;
  parametros.Rebuild(nombresParametros(texto));
  for (int i = 0; i < parametros.Count(); ++i) {
    TParam& parametro = parametros[i];
    const TField* anterior = parametro.Name.startsWith(kAnterior, Qt::CaseInsensitive)
                                 ? FindField(parametro.Name.mid(kAnterior.size()))
                                 : nullptr;
    const TField* campo = anterior ? anterior : FindField(parametro.Name);
    if (!campo) continue;
    parametro.DataType = campo->DataType();
    parametro.Value = anterior ? anterior->OldValue() : campo->AsVariant();
  }
  return parametros.Values();
}

void TnxMemQuery::AjustarDefiniciones(const TnxResultado& resultado) {
  for (int i = 0; i < FieldCount(); ++i)
    if (Fields(i)->FieldKind() == fkData) return;
  if (FieldDefs().Count() > 0) return;
  for (const TnxCampo& columna : resultado.Campos) {
    TFieldDef& def = FieldDefs().Add(columna.Nombre, tipoCampo(columna), columna.Tamanio);
    if (def.DataType == ftFloat) def.Precision = 2;
  }
}

void TnxMemQuery::Cargar(const TnxResultado& resultado) {
  std::vector<const TField*> datos;
  for (int i = 0; i < FieldCount(); ++i)
    if (Fields(i)->FieldKind() == fkData) datos.push_back(Fields(i));
  std::vector<int> destino(resultado.Campos.size(), -1);
  for (int j = 0; j < resultado.Campos.size(); ++j)
    for (size_t k = 0; k < datos.size(); ++k)
      if (datos[k]->FieldName().compare(resultado.Campos[j].Nombre, Qt::CaseInsensitive) == 0)
        destino[j] = static_cast<int>(k);
  ClearRows();
  for (const auto& fila : resultado.Filas) {
    std::vector<QVariant> valores(datos.size());
    for (int j = 0; j < fila.size(); ++j)
      if (destino[j] >= 0 && !fila[j].isNull()) valores[destino[j]] = fila[j];
    LoadRow(std::move(valores));
  }
  ResyncAfterLoad();
}

void TnxMemQuery::Recargar() {
  Ocupado ocupado(*this);
  Cargar(Consultar());
  ultimaClaveMaestro_ = activarMaestro_ ? ClaveMaestro() : 0;
}

qint64 TnxMemQuery::ClaveMaestro() const {
  const TDataSet* maestro = MasterSource() ? MasterSource()->DataSet() : nullptr;
  const TField* campo =
      maestro && maestro->Active() ? maestro->FindField(MasterFields().trimmed()) : nullptr;
  return campo ? campo->AsLargeInt() : 0;
}

void TnxMemQuery::InternalOpen() {
  const bool anidado = Ocupada();
  Ocupado ocupado(*this);
  if (!DetailFields().isEmpty() && DetailFields().compare(MasterFields(), Qt::CaseInsensitive) == 0)
    SetDetailFields(QString());
  if (anidado) {
    TDataSet::InternalOpen();
    return;
  }
  const TnxResultado resultado = Consultar();
  AjustarDefiniciones(resultado);
  TDataSet::InternalOpen();
  Cargar(resultado);
  ultimaClaveMaestro_ = activarMaestro_ ? ClaveMaestro() : 0;
}

void TnxMemQuery::Reabrir() {
  Close();
  Open();
}

void TnxMemQuery::RefrescarRegistro() {
  if (IdentityField.isEmpty() || !Active()) return;
  Ocupado ocupado(*this);
  qv::TqvRelojArena reloj;
  const QString texto = qmt::qmtTextoRelectura(TextoConsulta(), IdentityField, activarMaestro_);
  TnxValores valores = ParametrosRegistro(texto);
  const qint64 generada = std::exchange(ultimaClaveGenerada_, 0);
  for (auto& [nombre, valor] : valores)
    if (valor.isNull()) valor = generada;
  const TnxResultado resultado = Ejecutar(texto, valores);
  if (resultado.Filas.size() != 1) return;
  std::vector<std::pair<TField*, QVariant>> frescos;
  for (int j = 0; j < resultado.Campos.size(); ++j) {
    TField* campo = FindField(resultado.Campos[j].Nombre);
    if (campo && campo->FieldKind() == fkData) frescos.emplace_back(campo, resultado.Filas[0][j]);
  }
  RefreshRecord(frescos);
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
  if (Ocupada() || !activarMaestro_ || !Active()) return;
  const TDataSet* maestro = MasterSource() ? MasterSource()->DataSet() : nullptr;
  if (!maestro || !maestro->Active() || maestro->ControlsDisabled() || maestro->IsEmpty()) return;
  const qint64 clave = ClaveMaestro();
  if (clave == 0 || clave == ultimaClaveMaestro_) return;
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
  qmt::qmtAsignarValoresIniciales(*this);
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
  if (Ocupada()) return;
  Ocupado ocupado(*this);
  const QStringList& lineas =
      tipo == kModificar ? SQLUpdate : (tipo == kAgregar ? SQLInsert : SQLDelete);
  const QString texto = lineas.join(QLatin1Char('\n'));
  if (texto.trimmed().isEmpty()) return;
  std::vector<std::pair<TField*, QVariant>> valoresUsuario;
  for (int i = 0; i < FieldCount(); ++i)
    if (Fields(i)->FieldKind() == fkData)
      valoresUsuario.emplace_back(Fields(i), Fields(i)->AsVariant());
  TnxDatabase& db = BaseDatos();
  const int nivel = db.TransactionLevel();
  db.StartTransaction();
  escribiendo_ = true;
  try {
    const TnxValores valores = ParametrosRegistro(texto);
    if (tipo == kAgregar)
      EscribirInsercion(texto, valores);
    else
      Ejecutar(texto, valores);
    if (tipo != kEliminar) RefrescarRegistro();
    escribiendo_ = false;
    db.Commit();
  } catch (...) {
    escribiendo_ = false;
    deshacer(db, nivel);
    ultimaClaveGenerada_ = 0;
    if (tipo != kEliminar) RefreshRecord(valoresUsuario);
    throw;
  }
}

void TnxMemQuery::EscribirInsercion(const QString& texto, const TnxValores& valores) {
  const QString tabla = qmt::qmtTablaAdivinada(texto);
  if (!BaseDatos().GetTableNames().contains(tabla, Qt::CaseInsensitive))
    RegistrarError(QStringLiteral("%1 (ExecSQL): No se encontró la tabla adivinada \"%2\".")
                       .arg(Name() + QStringLiteral("_QAgregar"), tabla));
  QString completo = texto.trimmed();
  if (!completo.endsWith(QLatin1Char(';'))) completo += QLatin1Char(';');
  const TnxResultado resultado =
      Ejecutar(completo + QLatin1Char('\n') + qmt::qmtTextoUltimaClave(tabla), valores);
  const int columna = resultado.IndiceCampo(QStringLiteral("LastAutoIncField"));
  if (columna >= 0 && !resultado.Filas.isEmpty() && !resultado.Filas[0][columna].isNull())
    ultimaClaveGenerada_ = resultado.Filas[0][columna].toLongLong();
}

// ---- deleting

std::vector<TnxMemQuery*> TnxMemQuery::Detalles() const {
  std::vector<TnxMemQuery*> detalles;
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
  if (!abierto) Open();
  try {
    EliminarFilasAbiertas(maestro);
  } catch (...) {
    if (!abierto) Close();  // opened only for the deletion
    throw;
  }
  ultimaClaveMaestro_ = 0;
  if (!abierto) Close();
}

void TnxMemQuery::EliminarFilasAbiertas(const TDataSet& maestro) {
  CheckBrowseMode();
  const QString nombreMaestro = primerNombre(MasterFields());
  const TField* campoMaestro = maestro.FindField(nombreMaestro);
  if (activarMaestro_ && ClaveMaestro() != ultimaClaveMaestro_) Recargar();
  // Only the rows linked to the master's record go; without a link field, the rows read for it.
  const TField* enlace =
      FindField(DetailFields().isEmpty() ? nombreMaestro : primerNombre(DetailFields()));
  const QVariant clave = campoMaestro ? campoMaestro->AsVariant() : QVariant();
  const auto delMaestro = [&] {
    if (!enlace || clave.isNull()) return activarMaestro_;
    return !enlace->IsNull() && CompareFieldValues(enlace->AsVariant(), enlace->Coerce(clave),
                                                   enlace->DataType(), false) == 0;
  };
  int fila = 1;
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
    if (abierto && !desvincular) return;
    Close();
    if (!desvincular) return;
    SetMasterSource(fuente);
    Maestro = maestro;
    activarMaestro_ = activar;
  };
  if (desvincular) {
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
  if (abierto && desvincular) Open();
}
