/*
 * Runs the start-up checks and reports problems through qvMensaje, qvRegistrarLog or both.
 * TqvInstanciaUnica takes a lock file when it is built and holds it until it is destroyed, so the
 * caller must keep the object alive for the whole run. When the lock cannot be taken, it tells a
 * running instance apart from a system failure and explains the failure with motivoCerrojo. The
 * screen, file and space checks are independent functions that return whether the program may go
 * on, or whether they reported something.
 */
#include "core/qvSistema.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include "core/qvArchivos.h"
#include "core/qvCarpetas.h"
#include "core/qvExcepciones.h"
#include "core/qvFunciones.h"
#include "core/qvLog.h"
#include "core/qvMensaje.h"

namespace qv {

namespace {

// The messages below repeat 100 and 50 as literal text, so changing a threshold here also means
// changing its message.
constexpr double kMBInicio = 100;
constexpr double kMBEntorno = 50;
// Only the width is compared, so a 1024x500 screen passes even though the message names 800x600.
constexpr int kAnchoMinimo = 800;

// Converts bytes to MB in double, so fractions survive: 52428800 bytes gives 50.0.
double mbLibres() {
  return double(qvEspacioLibre()) / 1024 / 1024;
}

const QString kFin = QStringLiteral(
    "El programa finalizará su ejecución. Ante cualquier duda consulte con el administrador.");

// Why a lock file cannot be created: what stands at its place, or the system's answer to creating
// a file beside it.
QString motivoCerrojo(const QString& archivo) {
  const QFileInfo info(archivo);
  // A folder or other object at the lock path is reported directly, with no probe.
  if (info.exists() && !info.isFile())
    return QStringLiteral("en su lugar hay una carpeta u otro objeto que no es un archivo.");
  const QString carpeta = QDir::toNativeSeparators(info.absolutePath());
  const QByteArray prueba = QFile::encodeName(archivo + QStringLiteral(".prueba"));
  // O_CREAT with O_EXCL only ever creates a new file and never opens an existing one. A probe left
  // behind by an earlier run fails with EEXIST and falls to the default branch.
  const int descriptor = ::open(prueba.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // errno is read at once, before close or unlink can overwrite it.
  const int error = errno;
  // If the probe can be created, the folder itself is writable, so the cause is the lock file
  // itself. The probe is then removed.
  if (descriptor >= 0) {
    ::close(descriptor);
    ::unlink(prueba.constData());
    return QStringLiteral("el archivo no pudo escribirse en la carpeta %1.").arg(carpeta);
  }
  // Maps the probe's errno to a sentence. EACCES and EPERM share one sentence, and so do ENOSPC
  // and EDQUOT; any other code is reported by its number.
  switch (error) {
    case ENOENT:
      return QStringLiteral("la carpeta %1 no existe.").arg(carpeta);
    case ENOTDIR:
      return QStringLiteral("la ruta %1 no es una carpeta.").arg(carpeta);
    case EACCES:
    case EPERM:
      return QStringLiteral("el usuario no tiene permiso para crear archivos en la carpeta %1.")
          .arg(carpeta);
    case EROFS:
      return QStringLiteral("la carpeta %1 es de solo lectura.").arg(carpeta);
    case ENOSPC:
    case EDQUOT:
      return QStringLiteral("no queda espacio libre en el disco de la carpeta %1.").arg(carpeta);
    default:
      return QStringLiteral("error %1 del sistema en la carpeta %2.").arg(error).arg(carpeta);
  }
}

}  // namespace

QString qvArchivoDefiniciones() {
  return qvVersionModelo() + QStringLiteral(".plx.base");
}
QString qvArchivoAyuda() {
  return qvVersionModelo() + QStringLiteral(".html");
}

QString qvArchivoCerrojo() {
  // An empty runtime location falls back to the temporary folder.
  QString carpeta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (carpeta.isEmpty()) carpeta = QDir::tempPath();
  return carpeta + QStringLiteral("/FmlGradoGal");
}

TqvInstanciaUnica::TqvInstanciaUnica(const QString& archivo)
    : cerrojo_(std::make_unique<QLockFile>(archivo)) {
  // A running instance keeps its lock however long it runs; only a dead one's lock is stale.
  cerrojo_->setStaleLockTime(0);
  // A timeout of 0 returns at once instead of waiting for the lock.
  unica_ = cerrojo_->tryLock(0);
  if (unica_) return;
  // A lock that another process holds names that process; anything else is a failure.
  qint64 pid = 0;
  QString equipo, programa;
  // The instance counts as already running only when the lock failed because it is held and its
  // owner's details could be read. fallida_ then stays false, so callers can tell this case apart
  // from a failure.
  if (cerrojo_->error() == QLockFile::LockFailedError &&
      cerrojo_->getLockInfo(&pid, &equipo, &programa)) {
    qvMensaje(qvTituloSistema() + QStringLiteral(" ya está ejecutándose. No puede iniciarse más de "
                                                 "una vez en un mismo equipo."),
              mtInformacion);
    return;
  }
  fallida_ = true;
  qvRegistrarLog(QStringLiteral("qvVerificarInstanciaUnica: No se pudo crear el archivo de "
                                "bloqueo ") +
                 archivo);
  qvMensaje(QStringLiteral("No se pudo crear el archivo de bloqueo %1, que impide que el programa "
                           "se ejecute más de una vez en un mismo equipo: %2\r\n\r\n")
                    .arg(QDir::toNativeSeparators(archivo), motivoCerrojo(archivo)) +
                kFin,
            mtError);
}

// Defaulted here, where QLockFile is complete. Destroying the QLockFile releases the lock, so the
// lock lasts exactly as long as this object.
TqvInstanciaUnica::~TqvInstanciaUnica() = default;

bool qvAvisarResolucion(const QSize& pantalla) {
  if (pantalla.width() >= kAnchoMinimo) return false;
  qvMensaje(
      QStringLiteral("Para que esta aplicación se ejecute correctamente se recomienda una "
                     "resolución de pantalla mínima de 800x600 píxeles.La resolución de "
                     "pantalla actual es de %1x%2 píxeles.\r\nEl programa se iniciará de "
                     "todas formas, pero es posible que no funcione correctamente. Ante "
                     "cualquier duda, consulte con el administrador para evitar este mensaje.")
          .arg(pantalla.width())
          .arg(pantalla.height()),
      mtInformacion);
  return true;
}

bool qvRegistrarResolucion(const QSize& pantalla) {
  if (pantalla.width() >= kAnchoMinimo) return false;
  qvRegistrarLog(
      QStringLiteral("Para utilizar esta aplicación es recomendada una resolución mínima "
                     "de 800x600 píxeles. La resolución actual es de %1x%2 píxeles. Ante "
                     "cualquier duda consulte con el administrador.")
          .arg(pantalla.width())
          .arg(pantalla.height()));
  return true;
}

// Runs every check without returning early, so the user sees all the messages. A missing help file
// only warns and never clears seguir.
bool qvVerificarArchivosSistema() {
  bool seguir = true;
  if (!QFileInfo::exists(qvArchivoSistema(qvArchivoDefiniciones()))) {
    qvMensaje(QStringLiteral("No se pudo encontrar el archivo del sistema ") +
                  qvArchivoDefiniciones() +
                  QStringLiteral(". El programa finalizará su ejecución. Contáctese con el "
                                 "administrador para solucionar este error."),
              mtError);
    seguir = false;
  }
  if (!QFileInfo::exists(qvArchivoSistema(qvArchivoAyuda())))
    qvMensaje(QStringLiteral("No se pudo encontrar el archivo del sistema ") + qvArchivoAyuda() +
                  QStringLiteral(". El programa iniciará de todas formas, pero es posible que "
                                 "funcione con errores. Contáctese con el administrador para "
                                 "solucionar este error."),
              mtAdvertencia);
  if (mbLibres() < kMBInicio) {
    qvMensaje(QStringLiteral("El espacio libre en disco es menor al necesario para iniciar el "
                             "sistema. Se necesitan al menos 100 MB libres para que el sistema "
                             "funcione correctamente. El programa finalizará su ejecución."),
              mtError);
    seguir = false;
  }
  return seguir;
}

// With descomprimir false only the space is checked, yet the success line is still logged.
bool qvVerificarEntornoOperativo(bool descomprimir) {
  const QString rutina = QStringLiteral("qvVerificarEntornoOperativo: ");
  qvRegistrarLog(rutina + QStringLiteral("Verificando el espacio libre en el disco local"));
  if (mbLibres() < kMBEntorno) {
    qvRegistrarLog(rutina + QStringLiteral("Espacio libre incorrecto: ") + qvEspacioLibreTexto());
    qvMensaje(
        QStringLiteral("El disco local no tiene suficiente espacio libre. Formalia necesita al "
                       "menos 50 MB de espacio libre en el disco para ejecutarse y funcionar "
                       "correctamente.\r\n\r\n") +
            kFin,
        mtError);
    return false;
  }
  qvRegistrarLog(rutina + QStringLiteral("Espacio libre correcto: ") + qvEspacioLibreTexto());
  qvRegistrarLog(rutina + QStringLiteral("Verificando creación de archivos"));
  if (descomprimir) {
    // The private folder is created before unpacking into it. Only Exception is caught here; any
    // other exception type propagates to the caller.
    try {
      qvCrearCarpetaPrivada(qvCarpetaPLX());
      qvDescomprimir(qvArchivoSistema(qvArchivoDefiniciones()), qvCarpetaPLX());
    } catch (const Exception& e) {
      qvRegistrarLog(rutina + QStringLiteral("Error fatal en la creación de archivos"));
      qvMensaje(e.Message(), mtError);
      return false;
    }
  }
  qvRegistrarLog(rutina + QStringLiteral("Creación de archivos exitosa"));
  return true;
}

}  // namespace qv
