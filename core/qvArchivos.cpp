/*
 * Provides recursive deletion, whole-or-nothing file writes, copying with progress, and ZIP
 * packing and unpacking. qvGuardarArchivo writes through a QSaveFile wrapped in TSalidaCompleta.
 * That wrapper retries short writes and keeps the first failure, so the save is committed only
 * when every write succeeded. qvCopiar runs its block loop as the writer of qvGuardarArchivo.
 * qvDescomprimir unpacks into a temporary folder, then Colocacion moves each entry into place.
 * Colocacion keeps the files it replaced so that a failure can restore the destination.
 */
#include "core/qvArchivos.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include <vector>

#include "core/qvCarpetas.h"
#include "core/qvExcepciones.h"
#include "core/qvLog.h"
#include "platform/zip/Empaque.h"

namespace qv {

namespace {

constexpr qint64 kBloqueCopia = 500;

const QString kFallaCompresion = QStringLiteral(
    "La operación de compresión no pudo ser completada. Por favor vuelva a intentarla.");
const QString kFallaDescompresion = QStringLiteral(
    "La operación de descompresión no pudo ser completada. Por favor vuelva a intentarla.");

// True when both paths name the same file, through links, hard links or different spellings.
bool mismoArchivo(const QString& a, const QString& b) {
  // Compares device and inode numbers. If either stat fails, for example because the destination
  // does not exist yet, the result is false.
  struct stat sa {
  }, sb{};
  if (::stat(QFile::encodeName(a).constData(), &sa) != 0) return false;
  if (::stat(QFile::encodeName(b).constData(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

[[noreturn]] void fallaCopia(const QString& origen, const QString& destino, const QString& motivo) {
  qvRegistrarLog(QStringLiteral("qvFunciones.qvCopiar: Error general al copiar el archivo: ") +
                 motivo);
  throw EInOutError(QStringLiteral("No se pudo copiar el archivo ") + origen +
                    QStringLiteral(" a la ubicación ") + destino + QStringLiteral(". ") + motivo);
}

// What a writer writes goes on whole to the file set aside: a short write is taken up again, and
// the first write that fails is kept, with every write after it failing too.
class TSalidaCompleta : public QIODevice {
 public:
  explicit TSalidaCompleta(QSaveFile& archivo) : archivo_(archivo) {
    // Opened unbuffered, so every write the writer makes reaches writeData at once.
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  }
  const QString& Falla() const { return falla_; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* datos, qint64 cantidad) override {
    // After the first failure, every later write fails without touching the file.
    if (!falla_.isEmpty()) return -1;
    // A short write is resumed from where it stopped: for 500 bytes written as 200 and then 300,
    // the loop runs twice and returns 500. A write that returns 0 or less ends the loop as a
    // failure.
    for (qint64 hecho = 0; hecho < cantidad;) {
      const qint64 escritos = archivo_.write(datos + hecho, cantidad - hecho);
      if (escritos <= 0) {
        falla_ = archivo_.errorString();
        setErrorString(falla_);
        return -1;
      }
      hecho += escritos;
    }
    return cantidad;
  }

 private:
  QSaveFile& archivo_;
  QString falla_;
};

[[noreturn]] void fallaDescompresion(const QString& motivo) {
  qvRegistrarLog(QStringLiteral("qvFunciones.qvDescomprimir: Error general en la descompresión: ") +
                 motivo);
  throw Exception(kFallaDescompresion + QStringLiteral("\r\n\r\n") + motivo);
}

// Moves what was unpacked (origen) into the destination, replacing files of the same name. The
// files it replaces wait in `anteriores` until every file is in place: after a failure the
// destination is put back as it was.
class Colocacion {
 public:
  Colocacion(const QString& origen, const QString& destino, const QString& anteriores)
      : origen_(origen), destino_(destino), anteriores_(anteriores) {}

  void Ejecutar() {
    // Any failure, including one from CrearCarpeta, undoes everything done so far before the
    // exception goes on.
    try {
      CrearCarpeta(destino_);
      QStringList entradas;
      QDirIterator it(origen_,
                      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
      while (it.hasNext()) entradas << QDir(origen_).relativeFilePath(it.next());
      entradas.sort();  // a folder before what it holds
      for (const QString& relativa : entradas) Colocar(relativa);
    } catch (...) {
      Deshacer();
      throw;
    }
  }

 private:
  struct Reemplazo {
    QString destino, anterior;  // anterior: where the replaced file waits; empty for a new file
  };

  void CrearCarpeta(const QString& carpeta) {
    const QFileInfo info(carpeta);
    // A real folder is kept as it is; a link to a folder is not accepted as a folder.
    if (info.isDir() && !info.isSymLink()) return;
    if (info.exists() || info.isSymLink())
      fallaDescompresion(QStringLiteral("No se puede reemplazar el archivo ") + carpeta +
                         QStringLiteral(" por una carpeta."));
    // Missing parents are made first, up to an existing folder. Only the folders made here are
    // recorded, so Deshacer removes just those.
    CrearCarpeta(info.absolutePath());
    if (!QDir().mkdir(carpeta))
      fallaDescompresion(QStringLiteral("No se pudo crear la carpeta ") + carpeta);
    creadas_ << carpeta;
  }

  void Colocar(const QString& relativa) {
    const QFileInfo nuevo(origen_ + QLatin1Char('/') + relativa);
    const QString destino = destino_ + QLatin1Char('/') + relativa;
    // A folder entry only makes sure the folder exists in the destination.
    if (nuevo.isDir() && !nuevo.isSymLink()) return CrearCarpeta(destino);
    const QFileInfo actual(destino);
    if (actual.isDir() && !actual.isSymLink())
      fallaDescompresion(QStringLiteral("No se puede reemplazar la carpeta ") + destino +
                         QStringLiteral(" por un archivo."));
    Reemplazo r{destino, {}};
    // An existing file or dangling link is moved aside into anteriores under the same relative
    // path before the new file takes its name.
    if (actual.exists() || actual.isSymLink()) {
      r.anterior = anteriores_ + QLatin1Char('/') + relativa;
      QDir().mkpath(QFileInfo(r.anterior).absolutePath());
      if (!QFile::rename(destino, r.anterior))
        fallaDescompresion(QStringLiteral("No se pudo reemplazar el archivo ") + destino);
    }
    if (!QFile::rename(nuevo.filePath(), destino)) {
      // This entry is not yet in colocados_, so the replaced file is put back here at once.
      if (!r.anterior.isEmpty()) QFile::rename(r.anterior, destino);
      fallaDescompresion(QStringLiteral("No se pudo escribir el archivo ") + destino);
    }
    // Recorded only after both renames succeed.
    colocados_.push_back(r);
  }

  void Deshacer() {
    // Undone in reverse order: each placed file is removed and the file it replaced is renamed
    // back.
    for (auto r = colocados_.rbegin(); r != colocados_.rend(); ++r) {
      QFile::remove(r->destino);
      if (!r->anterior.isEmpty()) QFile::rename(r->anterior, r->destino);
    }
    // Folders are removed newest first, so children go before their parents; rmdir removes only
    // empty folders.
    for (auto c = creadas_.rbegin(); c != creadas_.rend(); ++c) QDir().rmdir(*c);
  }

  QString origen_, destino_, anteriores_;
  std::vector<Reemplazo> colocados_;
  QStringList creadas_;
};

QString sinMascara(const QString& origen) {
  for (const auto& mascara : {QStringLiteral("\\*.*"), QStringLiteral("/*.*")})
    if (origen.endsWith(mascara)) return origen.left(origen.size() - mascara.size());
  return origen;
}

}  // namespace

void qvEliminar(const QString& carpeta, bool eliminarCarpeta) {
  qvRegistrarLog(QStringLiteral("qvFunciones.qvEliminar: Se eliminará la ubicación ") + carpeta);
  const QString ruta = QDir::cleanPath(carpeta);  // "link/" would name the link's target
  // A link is never followed: it is only removed, and only when the folder itself is to go.
  if (QFileInfo(ruta).isSymLink()) {
    if (eliminarCarpeta) QFile::remove(ruta);
    return;
  }
  const QDir dir(ruta);
  const auto entradas =
      dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& entrada : entradas) {
    // Real subfolders are emptied and removed recursively; files and links are removed directly.
    if (entrada.isDir() && !entrada.isSymLink())
      qvEliminar(entrada.filePath(), true);
    else
      QFile::remove(entrada.filePath());
  }
  // rmdir fails without an error if anything inside could not be deleted.
  if (eliminarCarpeta) QDir().rmdir(ruta);
}

void qvGuardarArchivo(const QString& destino, const std::function<void(QIODevice&)>& escribir) {
  QSaveFile archivo(destino);
  // Unbuffered: a buffer flushed by the commit would not tell a write cut short by a full disk.
  if (!archivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    throw EInOutError(QStringLiteral("No se pudo crear el archivo ") + destino +
                      QStringLiteral(": ") + archivo.errorString());
  // The writer may not look at what each write returns: its device keeps the first failure, and
  // the file set aside goes with it.
  TSalidaCompleta salida(archivo);
  escribir(salida);
  QString falla = salida.Falla();
  // Commit is tried only when no write failed. An uncommitted QSaveFile discards its temporary
  // file when it is destroyed.
  if (falla.isEmpty() && !archivo.commit()) falla = archivo.errorString();
  if (!falla.isEmpty())
    throw EInOutError(QStringLiteral("No se pudo escribir el archivo ") + destino +
                      QStringLiteral(": ") + falla);
}

void qvCopiar(const QString& origen, const QString& destino, const ProgresoCopia& progreso) {
  qvCrearTemporal();
  qvRegistrarLog(QStringLiteral("qvFunciones.qvCopiar: Se copiará el archivo ") + origen +
                 QStringLiteral(" a la ubicación ") + destino);
  // Checked before anything is opened, so a file is never truncated by copying it onto itself.
  if (mismoArchivo(origen, destino))
    fallaCopia(origen, destino, QStringLiteral("El origen y el destino son el mismo archivo."));
  QFile entrada(origen);
  if (QFileInfo(origen).isDir())
    fallaCopia(origen, destino, QStringLiteral("El origen es una carpeta."));
  if (!entrada.open(QIODevice::ReadOnly))
    fallaCopia(origen, destino,
               QStringLiteral("No se pudo abrir el origen: ") + entrada.errorString());
  const qint64 tamanio = entrada.size();
  const auto copiar = [&](QIODevice& salida) {
    qint64 total = 0;
    // The block lives on the stack; each pass reads at most 500 bytes.
    char bloque[kBloqueCopia];
    for (;;) {
      const qint64 leidos = entrada.read(bloque, kBloqueCopia);
      if (leidos < 0)
        throw EInOutError(QStringLiteral("No se pudo leer el origen: ") + entrada.errorString());
      if (leidos == 0) break;
      // A short write means TSalidaCompleta recorded a failure, and the copy stops at once.
      if (salida.write(bloque, leidos) < leidos)
        throw EInOutError(
            QStringLiteral("Ocurrió un error inesperado al intentar copiar el archivo. Por favor "
                           "reintente la operación. ") +
            salida.errorString());
      total += leidos;
      // Lets the window repaint between blocks.
      QCoreApplication::processEvents();
      // For a 1200-byte file the blocks report 41, 83 and 100 (integer division). An empty file
      // reports nothing, which avoids dividing by zero.
      if (progreso && tamanio > 0)
        progreso(QStringLiteral("Copiando..."), int(total * 100 / tamanio));
    }
  };
  try {
    qvGuardarArchivo(destino, copiar);
  } catch (const EInOutError& e) {
    // An EInOutError from the save or from the loop is logged again and re-raised with both paths;
    // other exceptions pass unchanged.
    fallaCopia(origen, destino, e.Message());
  }
}

void qvComprimir(const QString& origen, const QString& archivo, const ProgresoZip& progreso) {
  qvCrearTemporal();
  qvRegistrarLog(QStringLiteral("qvFunciones.qvComprimir: Se comprimirá el origen ") + origen +
                 QStringLiteral(" en el archivo ") + archivo);
  try {
    empaque::Comprimir(sinMascara(origen), archivo, progreso);
  } catch (const empaque::EZipError& e) {
    qvRegistrarLog(QStringLiteral("qvFunciones.qvComprimir: Error general en la compresión: ") +
                   e.Message());
    throw Exception(kFallaCompresion + QStringLiteral("\r\n\r\n") + e.Message());
  }
}

int qvDescomprimir(const QString& archivo, const QString& destino, const ProgresoZip& progreso) {
  qvCrearTemporal();
  qvRegistrarLog(QStringLiteral("qvFunciones.qvDescomprimir: Se descomprimirá el archivo ") +
                 archivo + QStringLiteral(" en el destino ") + destino);
  // Unpacked first inside "Temporales", which every start empties, then moved into place.
  QTemporaryDir preparacion(qvCarpetaTemporales() + QStringLiteral("Descompresion-XXXXXX"));
  if (!preparacion.isValid())
    fallaDescompresion(QStringLiteral("No se pudo crear una carpeta de trabajo en ") +
                       qvCarpetaTemporales());
  // Unpacked files go to "contenido" and replaced files to "anteriores", two sibling folders in
  // the same work folder.
  const QString contenido = preparacion.filePath(QStringLiteral("contenido"));
  int archivos = 0;
  try {
    archivos = empaque::Descomprimir(archivo, contenido, progreso);
  } catch (const empaque::EZipError& e) {
    fallaDescompresion(e.Message());
  }
  // The destination is made absolute and cleaned, so the paths built in Colocar have no "." or
  // trailing separators.
  Colocacion(contenido, QDir::cleanPath(QFileInfo(destino).absoluteFilePath()),
             preparacion.filePath(QStringLiteral("anteriores")))
      .Ejecutar();
  return archivos;
}

}  // namespace qv
