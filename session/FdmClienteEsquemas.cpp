// The session module's operations on the server's databases: temporary databases, rename,
// delete, optimise, pack and unpack through the transfer table, management transactions.
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "core/FFuncionesCliente.h"
#include "core/qvCarpetas.h"
#include "core/qvExcepciones.h"
#include "core/qvFunciones.h"
#include "core/qvLog.h"
#include "platform/nx/nxEmpaquetado.h"
#include "platform/nx/nxErrores.h"
#include "session/FdmCliente.h"

namespace {

void registrar(const QString& texto) {
  qv::qvRegistrarLog(texto);
}

// The type of a temporary database in the register.
constexpr int kTipoTemporal = 3;

TnxDatabase& esquemaActual() {
  TnxDatabase* base =
      TdmClienteGanchos::EsquemaActual ? TdmClienteGanchos::EsquemaActual() : nullptr;
  if (!base)
    throw qv::Exception(QStringLiteral("No hay una presentación abierta sobre la cual operar."));
  return *base;
}

// Deletes a transfer row on the way out, and the session forgets its archive. A failure is not
// reported: the error that may be on its way is the one to show.
struct BorrarTransferencia {
  TnxDatabase& base;
  QVariant id;
  ~BorrarTransferencia() {
    base.Session->TransferenciaPropia.reset();
    try {
      base.Ejecutar(
          QStringLiteral("SELECT veld.borrar_transferencias(NULL, NULL, CAST(:id AS integer))"),
          {{QStringLiteral("id"), id}});
    } catch (...) {
    }
  }
};

}  // namespace

// An alias may hold "/" (one made outside the program too); the file name never does.
QString TdmCliente::ArchivoEsquema(const QString& esquema) {
  return qv::qvCarpetaTemporales() + esquema.trimmed().replace(QLatin1Char('/'), QLatin1Char('_')) +
         QStringLiteral(".EsquemaVeld");
}

QString TdmCliente::CrearEsquemaTemporal() {
  const QString nombre = qv::qvNombreEsquemaTemporal();
  nxsSesion.AddAlias(nombre, QStringLiteral("a"));
  return nombre;
}

QString TdmCliente::CrearEsquemaTemporalFD() {
  const QString nombre = qv::qvNombreEsquemaTemporalFD();
  nxsSesion.AddAlias(nombre, QStringLiteral("a"));
  return nombre;
}

void TdmCliente::LiberarTemporalesAbandonados() {
  if (nxqEsquemas->Active())
    nxqEsquemas->Refresh();
  else
    nxqEsquemas->Open();
  QStringList temporales;
  for (nxqEsquemas->First(); !nxqEsquemas->Eof(); nxqEsquemas->Next())
    if (nxqEsquemas->FieldByName(QStringLiteral("idTiposEsquemas"))->AsInteger() == kTipoTemporal)
      temporales << nxqEsquemas->FieldByName(QStringLiteral("Esquema"))->AsString();
  for (const QString& temporal : temporales) {
    try {
      nxsSesion.FreeAlias(temporal);
    } catch (const EnxDatabaseError& e) {
      if (e.ErrorCode() != nxCodigo::NombreExistente) throw;
    }
  }
}

void TdmCliente::RenombrarEsquema(const QString& nuevoNombre) {
  TnxDatabase& base = esquemaActual();
  base.Close();
  try {
    nxsSesion.ModifyAlias(base.AliasName, nuevoNombre, QString());
  } catch (...) {
    // A refused rename leaves the database as it was: open under its old name. Should it not
    // open again, the refusal is still the error to show.
    try {
      base.Open();
    } catch (...) {
    }
    throw;
  }
  base.AliasName = nuevoNombre;
  base.Open();
  registrar(QStringLiteral("TdmCliente.RenombrarEsquema: Se ha cambiado el nombre del esquema "
                           "actual a ") +
            nuevoNombre);
}

void TdmCliente::EliminarEsquema(const QString& nombre) {
  const QString esquema = nombre.isEmpty() ? esquemaActual().AliasName : nombre;
  nxsSesion.DeleteAlias(esquema);
  registrar(QStringLiteral("TdmCliente.EliminarEsquema: Se ha eliminado el esquema ") + esquema +
            '.');
  qv::RegistrarAccionUsuario(
      ObtenerUsuarioActual(),
      QStringLiteral("El usuario ha eliminado el esquema \"") + esquema + '"');
}

void TdmCliente::OptimizarEsquema(const QString& esquema, const TProgresoEsquema& progreso) {
  const auto avisar = [&](const QString& texto, int porcentaje) {
    if (progreso) progreso(texto, porcentaje);
  };
  avisar(QStringLiteral("Optimizando información..."), 0);
  QStringList tablas;
  for (const QString& tabla : nxsSesion.GetTableNames(esquema))
    if (!tabla.startsWith('_')) tablas << tabla;
  const int n = int(tablas.size());
  for (int i = 0; i < n; ++i) {
    avisar(QStringLiteral("Optimizando información... (Segmento %1 de %2)").arg(i + 1).arg(n),
           i * 100 / n);
    if (tablas[i].toLower().contains(QLatin1String("checksum"))) continue;
    const auto tarea = nxsSesion.PackTable(esquema, tablas[i]);
    while (!tarea->Completada()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  avisar(QStringLiteral("Operación finalizada."), 100);
}

// The archive taken is the transfer row this request produced (a key above every row the user
// had before it), deleted as it is taken; a stale archive file of an earlier pack is removed
// first, so it can never be taken for this one's.
bool TdmCliente::CompactarEsquema(const QString& esquema) {
  nxqTransferencias->Close();
  const QString nombre = esquema.trimmed();
  const QString usuario = ObtenerUsuarioActual();
  const QString archivo = ArchivoEsquema(nombre);
  if (QFile::exists(archivo) && !QFile::remove(archivo))
    throw qv::EInOutError(QStringLiteral("No se pudo reemplazar el archivo ") + archivo + '.');
  const QVariant anterior = nxValor(ndbGestion.Ejecutar(
      QStringLiteral("SELECT COALESCE(MAX(idTransferencias), 0) FROM qTransferencias")));

  nxsSesion.ModifyAlias(nombre, nxMsjCompactarEsquema, usuario);
  nxsSesion.ModifyAlias(nxMsjCompactarEsquema, nombre, QString());

  const std::optional<QByteArray> datos = nxTomarTransferencia(
      nxsSesion, nxTipoTransferencia::Comprimido, usuario, anterior.toLongLong());
  if (!datos)
    throw EnxDatabaseError(nxCodigo::ErrorServidor,
                           QStringLiteral("El servidor no generó el archivo comprimido del "
                                          "esquema ") +
                               nombre + '.');
  QFile salida(archivo);
  if (!salida.open(QIODevice::WriteOnly) || salida.write(*datos) != datos->size())
    throw qv::EInOutError(QStringLiteral("No se pudo escribir el archivo ") + archivo + '.');
  registrar(QStringLiteral("Se ha recuperado del servidor el archivo comprimido ") +
            qv::qvNombreVisibleEsquema(nombre) + QStringLiteral(".EsquemaVeld"));
  return true;
}

bool TdmCliente::DescompactarEsquema(const QString& archivo, const QString& esquema) {
  const QString destino =
      esquema.trimmed().isEmpty()
          ? QStringLiteral("SIS_") + QFileInfo(archivo).fileName().section('.', 0, 0).trimmed()
          : esquema.trimmed();
  // A name the server will not take is refused before the archive travels.
  nxsSesion.ValidateAlias(destino);
  QFile entrada(archivo);
  if (!entrada.open(QIODevice::ReadOnly))
    throw qv::EInOutError(QStringLiteral("No se pudo leer el archivo ") + archivo + '.');
  const QByteArray datos = entrada.readAll();
  const QString usuario = ObtenerUsuarioActual();
  nxqTransferencias->Close();
  const QVariant fila =
      nxEnviarTransferencia(ndbGestion, usuario, datos, QDateTime::currentDateTime());
  // The unpack takes the row; a refused request must not leave the archive behind either.
  const BorrarTransferencia borrar{ndbGestion, fila};
  nxsSesion.AddAlias(destino, QStringLiteral("s"));
  nxsSesion.ModifyAlias(destino, nxMsjDescompactarEsquema, usuario);
  nxsSesion.ModifyAlias(nxMsjDescompactarEsquema, destino, QString());
  registrar(QStringLiteral("Se ha enviado al servidor un esquema a descomprimir. Archivo: ") +
            archivo + '.');
  return true;
}

void TdmCliente::IniciarTransaccion() {
  if (!ndbGestion.InTransaction()) ndbGestion.StartTransaction();
  registrar(
      QStringLiteral("TdmCliente.IniciarTransaccion: Se ha iniciado una transacción de "
                     "gestión. Operación: StartTransaction"));
}

void TdmCliente::AceptarTransaccion() {
  if (ndbGestion.InTransaction()) ndbGestion.Commit();
  registrar(
      QStringLiteral("TdmCliente.AceptarTransaccion: Se ha finalizado una transacción de "
                     "gestión. Operación: Commit"));
}

void TdmCliente::CancelarTransaccion() {
  if (ndbGestion.InTransaction()) ndbGestion.Rollback();
  registrar(
      QStringLiteral("TdmCliente.CancelarTransaccion: Se ha finalizado una transacción de "
                     "gestión. Operación: Rollback"));
}
