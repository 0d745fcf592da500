/*
 * Works out where the program reads its own files and where it writes the user's work, and reports
 * free disk space. One function-local static holds three overrides: the program folder, the work
 * folder and the free-space query. Each is used only when it is set, and otherwise the real
 * location or query is used. Every work path is built on qvCarpetaTrabajo, which creates the work
 * folder on each call. Creating "Temporales" is still up to qvCrearTemporal.
 */
#include "core/qvCarpetas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QStorageInfo>

#include "core/qvArchivos.h"
#include "core/qvLog.h"

namespace qv {

namespace {

// An empty string or an empty function in a field means the real location or query is used.
struct Lugares {
  QString sistema;
  QString trabajo;
  std::function<qint64()> espacioLibre;
};

// A function-local static, so it is built on first use and outlives every caller.
Lugares& lugares() {
  static Lugares l;
  return l;
}

QString conBarra(const QString& carpeta) {
  return carpeta.endsWith(QLatin1Char('/')) ? carpeta : carpeta + QLatin1Char('/');
}

}  // namespace

QString qvCarpetaSistema() {
  // A set override always wins, even if that folder does not exist.
  if (!lugares().sistema.isEmpty()) return conBarra(lugares().sistema);
  // With no application object yet, the folder is taken from the canonical path of /proc/self/exe.
  const QString carpeta = QCoreApplication::instance()
                              ? QCoreApplication::applicationDirPath()
                              : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
  return conBarra(carpeta);
}

QString qvCarpetaTrabajo() {
  QString carpeta = lugares().trabajo;
  if (carpeta.isEmpty())
    carpeta = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
              QStringLiteral("/Brantek/Formalia");
  // Runs on every call and its result is ignored, so every path derived from here has an existing
  // parent when creation succeeds.
  qvCrearCarpetaPrivada(carpeta);
  return conBarra(carpeta);
}

void qvFijarCarpetaSistema(const QString& carpeta) {
  lugares().sistema = carpeta;
}

void qvFijarCarpetaTrabajo(const QString& carpeta) {
  lugares().trabajo = carpeta;
}

QString qvCarpetaTemporales() {
  return qvCarpetaTrabajo() + QStringLiteral("Temporales/");
}
QString qvCarpetaRegistro() {
  return qvCarpetaTrabajo() + QStringLiteral("Registro/");
}
QString qvCarpetaPLX() {
  return qvCarpetaTrabajo() + QStringLiteral("PLX/");
}
QString qvArchivoErroresBD() {
  return qvCarpetaTrabajo() + QStringLiteral("ErroresBD.txt");
}

// Example: with the program in "/usr/bin/", "x.ini" resolves to "/usr/bin/x.ini" if that exists.
// Otherwise it resolves to "/usr/share/formalia/x.ini" after cleanPath, if that exists, and to the
// first path when neither exists.
QString qvArchivoSistema(const QString& nombre) {
  const QString junto = qvCarpetaSistema() + nombre;
  if (QFileInfo::exists(junto)) return junto;
  const QString instalado =
      QDir::cleanPath(qvCarpetaSistema() + QStringLiteral("../share/formalia/") + nombre);
  return QFileInfo::exists(instalado) ? instalado : junto;
}

bool qvCrearCarpetaPrivada(const QString& carpeta) {
  // A relative or ".."-laden argument is resolved against the current directory before any check.
  const QString ruta = QDir::cleanPath(QDir(carpeta).absolutePath());
  if (QFileInfo(ruta).isDir()) return true;
  const QString padre = QFileInfo(ruta).path();
  // Creates the parents first, recursing until path() returns the path itself at the root.
  if (padre != ruta && !qvCrearCarpetaPrivada(padre)) return false;
  // The owner-only mode applies only to folders made here. The isDir check still reports success
  // when the folder appeared in the meantime.
  return QDir().mkdir(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
         QFileInfo(ruta).isDir();
}

void qvCrearTemporal() {
  qvRegistrarLog(
      QStringLiteral("qvFunciones.qvCrearTemporal: Se creará la carpeta Temporal del sistema"));
  qvCrearCarpetaPrivada(qvCarpetaTemporales());
}

void qvEliminarTemporales() {
  qvEliminar(qvCarpetaTemporales(), true);
}

qint64 qvEspacioLibre() {
  // An injected query replaces the file-system lookup entirely.
  if (const auto& consulta = lugares().espacioLibre) return consulta();
  return QStorageInfo(qvCarpetaTrabajo()).bytesAvailable();
}

void qvFijarConsultaEspacioLibre(std::function<qint64()> consulta) {
  lugares().espacioLibre = std::move(consulta);
}

QString qvEspacioTexto(qint64 bytes) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  // Example: 1073731584 bytes is 1023.99 MB, giving "1023,99 MB" with a comma locale. 1073741824
  // bytes is 1024 MB, so it switches to "1,00 GB". Omitting group separators keeps "1023" from
  // gaining one.
  const double mb = double(bytes) / 1024 / 1024;
  return mb >= 1024 ? locale.toString(mb / 1024, 'f', 2) + QStringLiteral(" GB")
                    : locale.toString(mb, 'f', 2) + QStringLiteral(" MB");
}

QString qvEspacioLibreTexto() {
  return qvEspacioTexto(qvEspacioLibre());
}

}  // namespace qv
