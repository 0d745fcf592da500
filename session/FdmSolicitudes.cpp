/*
 * Builds and runs the data module of one presentation database. The constructor makes four server
 * tables (Puntos and Fichas with a record-lock wait, and two permission tables made details of the
 * session module's user), two data sources, and the in-memory queries declared in kDataSets, then
 * binds every TnxMemQuery child to ndbFormalia. ConectarEsquema closes the tables, reopens the
 * database under a new alias and can reopen the tables; the two Crear factories wrap it and delete
 * the module when it fails. Permission lookups start from the session module's letter for the
 * alias and read the user's permission rows only when that letter is "E". Fichas rows are located,
 * added or deleted by their two-column key.
 */
#include "session/FdmSolicitudes.h"

#include <QCoreApplication>

#include "core/qvLog.h"
#include "platform/db/DB.h"
#include "platform/nx/nxErrores.h"
#include "platform/nx/nxTable.h"
#include "session/FdmCliente.h"
#include "session/qmtMemTable.h"

namespace {

// Lock wait given to Puntos and Fichas; the permission tables get 0.
constexpr int kEsperaBloqueo = 500;
// Returned when there is no session module, and the only database letter for which the per-point
// permission columns are read.
const QString kLetraTotal = QStringLiteral("E");

// The argument is pasted into the SQL text, so it must be a string literal (False or True). Rows
// whose idTiposAnexos is above 999 take their type name from OtroTipoAnexo instead of the
// catalogue's TipoAnexo.
#define ANEXOS_SELECT(carrera)                                                                \
  "SELECT A.idAnexos, A.idTiposAnexos, A.OtroTipoAnexo, A.idEntidad, A.Anexo, A.Extension,\n" \
  "  A.Observaciones, TA.Carrera,\n"                                                          \
  "  CAST(CASE WHEN A.idTiposAnexos > 999 THEN A.OtroTipoAnexo ELSE TA.TipoAnexo END\n"       \
  "    AS varchar(255)) AS TipoAnexo,\n"                                                      \
  "  TA.Descripcion\n"                                                                        \
  "FROM Anexos A\n"                                                                           \
  "JOIN SIS_MODELO.TiposAnexos TA ON TA.idTiposAnexos = A.idTiposAnexos\n"                    \
  "WHERE\n"                                                                                   \
  "  (TA.Carrera = " carrera                                                                  \
  ")\n"                                                                                       \
  "ORDER BY A.idAnexos"

// One field declaration per column the annex select returns, in the same order.
const char* const kCamposAnexos =
    "idAnexos I; idTiposAnexos I; OtroTipoAnexo S255; idEntidad I; Anexo BL; Extension S255; "
    "Observaciones S1000; Carrera B; TipoAnexo S255; Descripcion S1000";
const char* const kCamposTiposAnexos =
    "idTiposAnexos I; Carrera B; TipoAnexo S255; Descripcion S1000";

// Looked up by nombre in the constructor; the annex queries and the presentation-information query
// name a server table and identity column, the two type queries name none.
const TqvDataSetDef kDataSets[] = {
    {.nombre = "nxqAnexosUA",
     .sql = ANEXOS_SELECT("False"),
     .campos = kCamposAnexos,
     .tabla = "Anexos",
     .identity = "idAnexos"},
    {.nombre = "nxqAnexosCarrera",
     .sql = ANEXOS_SELECT("True"),
     .campos = kCamposAnexos,
     .tabla = "Anexos",
     .identity = "idAnexos"},
    {.nombre = "nxqTiposAnexosUA",
     .sql = "SELECT TA.*\nFROM SIS_MODELO.TiposAnexos TA\nWHERE\n  (TA.Carrera = False)\n"
            "ORDER BY TA.idTiposAnexos",
     .campos = kCamposTiposAnexos},
    {.nombre = "nxqTiposAnexosCarrera",
     .sql = "SELECT TA.*\nFROM SIS_MODELO.TiposAnexos TA\nWHERE\n  (TA.Carrera = True)\n"
            "ORDER BY TA.idTiposAnexos",
     .campos = kCamposTiposAnexos},
    {.nombre = "nxqInformacionPresentacion",
     .sql = "SELECT IP.idInformacionPresentacion, IP.AnioPresentacion\n"
            "FROM InformacionPresentacion IP\nORDER BY IP.idInformacionPresentacion",
     .campos = "idInformacionPresentacion I; AnioPresentacion I",
     .tabla = "InformacionPresentacion",
     .identity = "idInformacionPresentacion",
     .eliminar = ""},
};

#undef ANEXOS_SELECT

// Converts a UTF-8 literal and writes it to the shared log.
void registrar(const char* texto) {
  qv::qvRegistrarLog(QString::fromUtf8(texto));
}

// Creates a table owned by the module and bound to ndbFormalia, left closed; indice may list
// several fields separated by ';', as Fichas does.
TnxTable* tabla(TdmSolicitudes& dm, const char* nombre, const char* tablaServidor,
                const char* indice, int espera) {
  auto* t = new TnxTable(&dm);
  t->SetName(QString::fromLatin1(nombre));
  t->Database = &dm.ndbFormalia;
  t->TableName = QString::fromLatin1(tablaServidor);
  t->IndexName = QString::fromLatin1(indice);
  t->LockTimeout = espera;
  return t;
}

// The name is "nds" plus the table name after its first three characters, so nxtPuntos gives
// ndsPuntos.
TDataSource* fuente(TdmSolicitudes& dm, TnxTable* t) {
  auto* f = new TDataSource(&dm);
  f->SetName(QStringLiteral("nds") + t->Name().mid(3));
  f->SetDataSet(t);
  return f;
}

// The user's row of a permission table: its master is the session module's signed-in user.
bool hayUsuario(const TnxTable& t) {
  // Both the master (the user) and this table must be open and non-empty; a table with no master
  // source answers false.
  const TDataSet* usuario = t.MasterSource() ? t.MasterSource()->DataSet() : nullptr;
  return usuario && usuario->Active() && !usuario->IsEmpty() && t.Active() && !t.IsEmpty();
}

// The text of a column of the current row, or the fallback for a column the row lacks or leaves
// empty.
QString letraColumna(const TnxTable& t, int columna, const QString& otra) {
  // An index outside FieldCount or a null value yields otra instead of failing.
  if (columna < 0 || columna >= t.FieldCount() || t.Fields(columna)->IsNull()) return otra;
  return t.Fields(columna)->AsString();
}

}  // namespace

// Tables and data sources are created first; the memory queries are then fetched by name from the
// data sets built from kDataSets.
TdmSolicitudes::TdmSolicitudes(QObject* owner)
    : TqvModuloDatos(owner, QStringLiteral("dmSolicitudes"), kDataSets),
      nxtPuntos(tabla(*this, "nxtPuntos", "Puntos", "idPuntos", kEsperaBloqueo)),
      nxtFichas(tabla(*this, "nxtFichas", "Fichas", "idFichas;idTiposFicha", kEsperaBloqueo)),
      nxtPermisosUA(tabla(*this, "nxtPermisosUA", "PermisosUA", "idUsuarios", 0)),
      nxtPermisosCarreras(tabla(*this, "nxtPermisosCarreras", "PermisosCarreras", "idUsuarios", 0)),
      ndsPuntos(fuente(*this, nxtPuntos)),
      ndsFichas(fuente(*this, nxtFichas)),
      nxqAnexosUA(&DataSet(QStringLiteral("nxqAnexosUA"))),
      nxqAnexosCarrera(&DataSet(QStringLiteral("nxqAnexosCarrera"))),
      nxqTiposAnexosUA(&DataSet(QStringLiteral("nxqTiposAnexosUA"))),
      nxqTiposAnexosCarrera(&DataSet(QStringLiteral("nxqTiposAnexosCarrera"))),
      nxqInformacionPresentacion(&DataSet(QStringLiteral("nxqInformacionPresentacion"))) {
  ndsPuntos->AutoEdit = false;
  // Every TnxMemQuery child, including those made from kDataSets, is bound to this module's
  // database, replacing whatever database it had.
  for (QObject* hijo : children())
    if (auto* q = dynamic_cast<TnxMemQuery*>(hijo)) q->Database = &ndbFormalia;
  // Without a session module the permission tables get no master, so hayUsuario answers false and
  // every permission falls back to "E".
  if (!dmCliente) return;
  for (TnxTable* permisos : {nxtPermisosUA, nxtPermisosCarreras}) {
    // The master-detail link on idUsuarios limits each permission table to the signed-in user's
    // rows.
    permisos->SetMasterSource(dmCliente->ndsUsuarios);
    permisos->SetMasterFields(QStringLiteral("idUsuarios"));
  }
}

TdmSolicitudes::~TdmSolicitudes() {
  try {
    CerrarTablasSolicitudes();
  } catch (const std::exception&) {
    // The link is gone, and the record locks with it.
  }
  // The data sets use the database, which goes with this object's members.
  qDeleteAll(findChildren<QObject*>(Qt::FindDirectChildrenOnly));
  ndbFormalia.Close();
  registrar("TdmSolicitudes.Destruir: Se está liberando el módulo de acceso");
}

// When the tables fail to open, the half-built module is deleted and the error rethrown, so the
// caller gets an open module or nothing.
TdmSolicitudes* TdmSolicitudes::CrearConectado(TnxSession* sesion, const QString& base) {
  TdmSolicitudes* dm = CrearSinAbrir(sesion, base);
  try {
    dm->AbrirTablasSolicitudes();
  } catch (...) {
    delete dm;
    throw;
  }
  return dm;
}

TdmSolicitudes* TdmSolicitudes::CrearSinAbrir(TnxSession* sesion, const QString& base) {
  // Parented to the application instance; ConectarEsquema with false opens only the database.
  auto* dm = new TdmSolicitudes(QCoreApplication::instance());
  dm->ndbFormalia.Session = sesion;
  try {
    dm->ConectarEsquema(base, false);
  } catch (...) {
    delete dm;
    throw;
  }
  return dm;
}

void TdmSolicitudes::ConectarEsquema(const QString& base, bool abrirTablas) {
  qv::qvRegistrarLog(
      QStringLiteral(
          "TdmSolicitudes.ConectarEsquema: Se conectará el modelo de datos al esquema ") +
      base);
  // Tables close before the alias changes so none stays bound to the previous database.
  CerrarTablasSolicitudes();
  ndbFormalia.Close();
  ndbFormalia.AliasName = base;
  ndbFormalia.Open();
  if (abrirTablas) AbrirTablasSolicitudes();
}

void TdmSolicitudes::AbrirTablasSolicitudes() {
  registrar(
      "TdmSolicitudes.AbrirTablasSolicitudes: Se cargará la información propia de solicitudes");
  for (TnxTable* t : {nxtFichas, nxtPuntos, nxtPermisosUA, nxtPermisosCarreras}) t->Open();
}

void TdmSolicitudes::CerrarTablasSolicitudes() {
  for (TnxTable* t : {nxtFichas, nxtPuntos, nxtPermisosUA, nxtPermisosCarreras}) t->Close();
}

QString TdmSolicitudes::PermisoEsquema() const {
  // The session module is asked for the letter of this database's alias.
  return dmCliente ? dmCliente->PermisoEsquema(ndbFormalia.AliasName) : kLetraTotal;
}

QString TdmSolicitudes::PermisoPuntoUA(int columna) const {
  const QString letra = PermisoEsquema();
  // Any letter other than "E", a column of 0 or less, or no user row returns the database letter
  // unchanged. Example: letter "E", column 3, a user row: the text of column 3, or "E" when it is
  // null.
  if (letra != kLetraTotal || columna <= 0 || !hayUsuario(*nxtPermisosUA)) return letra;
  return letraColumna(*nxtPermisosUA, columna, letra);
}

QString TdmSolicitudes::PermisoPuntoCarrera(int idCarreras, int columna) const {
  const QString letra = PermisoEsquema();
  // Unlike PermisoPuntoUA, column 0 is accepted, since the value is read at index columna + 2
  // (column 0 reads field 2).
  if (letra != kLetraTotal || columna < 0 || !hayUsuario(*nxtPermisosCarreras)) return letra;
  // A programme with no row for the user answers "E", which equals the database letter at this
  // point.
  if (!nxtPermisosCarreras->Locate(QStringLiteral("idCarreras"), idCarreras)) return kLetraTotal;
  return letraColumna(*nxtPermisosCarreras, columna + 2, kLetraTotal);
}

bool TdmSolicitudes::UbicarFicha(int idFichas, int idTiposFicha) {
  // An open table is refreshed so rows written by other sessions are seen before locating.
  if (nxtFichas->Active())
    nxtFichas->Refresh();
  else
    nxtFichas->Open();
  return nxtFichas->Locate(QStringLiteral("idFichas;idTiposFicha"),
                           QVariantList{idFichas, idTiposFicha});
}

void TdmSolicitudes::RegistrarFicha(int idFichas, int idTiposFicha) {
  // Already present: nothing is written.
  if (UbicarFicha(idFichas, idTiposFicha)) return;
  nxtFichas->Append();
  nxtFichas->FieldByName(QStringLiteral("idFichas"))->SetAsInteger(idFichas);
  nxtFichas->FieldByName(QStringLiteral("idTiposFicha"))->SetAsInteger(idTiposFicha);
  try {
    nxtFichas->Post();
  } catch (const EnxDatabaseError& e) {
    if (e.ErrorCode() != nxCodigo::ClaveDuplicada) throw;
    // Another session registered the record meanwhile: it is registered.
    nxtFichas->Cancel();
    UbicarFicha(idFichas, idTiposFicha);
  }
}

void TdmSolicitudes::EliminarFicha(int idFichas, int idTiposFicha) {
  // A missing row is ignored.
  if (UbicarFicha(idFichas, idTiposFicha)) nxtFichas->Delete();
}

void TdmSolicitudes::IniciarTransaccion() {
  // Starts without checking for an open transaction, unlike the commit and rollback below.
  ndbFormalia.StartTransaction();
  registrar(
      "TdmSolicitudes.IniciarTransaccion: Se ha iniciado una transacción de presentación. "
      "Operación: StartTransaction");
}

void TdmSolicitudes::AceptarTransaccion() {
  // With no open transaction nothing is done and nothing is logged.
  if (!ndbFormalia.InTransaction()) return;
  ndbFormalia.Commit();
  registrar(
      "TdmSolicitudes.AceptarTransaccion: Se ha finalizado una transacción de presentación. "
      "Operación: Commit");
}

void TdmSolicitudes::CancelarTransaccion() {
  if (!ndbFormalia.InTransaction()) return;
  ndbFormalia.Rollback();
  registrar(
      "TdmSolicitudes.CancelarTransaccion: Se ha finalizado una transacción de presentación. "
      "Operación: Rollback");
}

bool TdmSolicitudes::ExisteTablaAnexos() {
  // Table names are matched case-insensitively.
  return ndbFormalia.GetTableNames().contains(QStringLiteral("Anexos"), Qt::CaseInsensitive);
}

std::optional<int> TdmSolicitudes::AnioPresentacion() {
  // Opened on first use; only the first row is read, and an empty table or a null year gives no
  // value.
  if (!nxqInformacionPresentacion->Active()) nxqInformacionPresentacion->Open();
  nxqInformacionPresentacion->First();
  const TField* anio =
      nxqInformacionPresentacion->IsEmpty()
          ? nullptr
          : nxqInformacionPresentacion->FieldByName(QStringLiteral("AnioPresentacion"));
  if (!anio || anio->IsNull()) return std::nullopt;
  return anio->AsInteger();
}
