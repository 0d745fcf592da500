#include "platform/zip/Empaque.h"

#include <zip.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace empaque {

namespace {

struct CerrarZip {
  void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, CerrarZip>;

struct CerrarEntrada {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Entrada = std::unique_ptr<zip_file_t, CerrarEntrada>;

QString errorZip(zip_t* z) {
  return QString::fromUtf8(zip_strerror(z));
}

QString errorApertura(int codigo) {
  zip_error_t error;
  zip_error_init_with_code(&error, codigo);
  const QString texto = QString::fromUtf8(zip_error_strerror(&error));
  zip_error_fini(&error);
  return texto;
}

QString bytes(qint64 n) {
  return QString::number(n) + QStringLiteral(" bytes");
}

// ---- packing

struct Contenido {
  QString base;          // folder the names are relative to
  QStringList archivos;  // relative names of the files
  QStringList carpetas;  // relative names of the folders
};

Contenido contenido(const QString& origen) {
  const QFileInfo info(origen);
  if (!info.exists()) throw EZipError(QStringLiteral("No existe el origen a comprimir: ") + origen);
  if (!info.isDir()) return {info.absolutePath(), {info.fileName()}, {}};
  Contenido c{info.absoluteFilePath(), {}, {}};
  const QDir base(c.base);
  QDirIterator it(c.base, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo entrada(it.next());
    if (entrada.isSymLink()) continue;
    const QString nombre = base.relativeFilePath(entrada.absoluteFilePath());
    if (entrada.isDir())
      c.carpetas.append(nombre + QLatin1Char('/'));
    else if (entrada.isFile())
      c.archivos.append(nombre);
  }
  c.carpetas.sort();
  c.archivos.sort();
  return c;
}

void progresoZip(zip_t*, double avance, void* estado) {
  const auto* progreso = static_cast<const Progreso*>(estado);
  (*progreso)(int(avance * 100));
}

// libzip writes no file for an archive without entries; an empty archive is its end record.
void escribirArchivoVacio(const QString& archivo) {
  QFile f(archivo);
  const QByteArray fin("PK\x05\x06", 4);
  if (!f.open(QIODevice::WriteOnly) || f.write(fin + QByteArray(18, '\0')) != 22)
    throw EZipError(QStringLiteral("No se pudo escribir el archivo comprimido ") + archivo + ": " +
                    f.errorString());
}

// ---- unpacking

struct Plan {
  QString nombre;  // relative path, "/"-separated, without a trailing "/"
  zip_uint64_t indice;
  qint64 tamanio;
  bool carpeta;
};

// The entry's path with "\" taken as a separator; empty when it would leave the target folder.
QString rutaSegura(const QString& original) {
  QString nombre = original;
  nombre.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (nombre.startsWith(QLatin1Char('/')) || (nombre.size() > 1 && nombre[1] == QLatin1Char(':')))
    return {};
  QStringList partes;
  for (const QString& parte : nombre.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (parte == QLatin1String("..")) return {};
    if (parte != QLatin1String(".")) partes.append(parte);
  }
  return partes.join(QLatin1Char('/'));
}

bool esEnlaceUOtroTipo(zip_t* z, zip_uint64_t i, bool carpeta) {
  zip_uint8_t sistema = 0;
  zip_uint32_t atributos = 0;
  if (zip_file_get_external_attributes(z, i, 0, &sistema, &atributos) != 0) return false;
  if (sistema != ZIP_OPSYS_UNIX) return false;
  const mode_t tipo = (atributos >> 16) & S_IFMT;
  if (tipo == 0) return false;
  return carpeta ? tipo != S_IFDIR : tipo != S_IFREG;
}

std::vector<Plan> planificar(zip_t* z, const QString& archivo, const Limites& limites) {
  const zip_int64_t n = zip_get_num_entries(z, 0);
  if (n > limites.entradas)
    throw EZipError(QStringLiteral("El archivo comprimido %1 tiene %2 entradas, más que el máximo "
                                   "admitido de %3.")
                        .arg(archivo)
                        .arg(n)
                        .arg(limites.entradas));
  std::vector<Plan> plan;
  qint64 total = 0;
  for (zip_uint64_t i = 0; i < zip_uint64_t(n); ++i) {
    zip_stat_t st;
    if (zip_stat_index(z, i, 0, &st) != 0)
      throw EZipError(QStringLiteral("No se pudo leer la entrada %1 del archivo comprimido %2: %3")
                          .arg(i)
                          .arg(archivo, errorZip(z)));
    const QString original = QString::fromUtf8(st.name);
    const bool carpeta = original.endsWith(QLatin1Char('/')) || original.endsWith('\\');
    const QString nombre = rutaSegura(original);
    if (nombre.isEmpty())
      throw EZipError(QStringLiteral("El archivo comprimido %1 contiene la entrada \"%2\", cuya "
                                     "ruta sale de la carpeta de destino.")
                          .arg(archivo, original));
    if (esEnlaceUOtroTipo(z, i, carpeta))
      throw EZipError(QStringLiteral("El archivo comprimido %1 contiene la entrada \"%2\", que es "
                                     "un enlace o un archivo especial.")
                          .arg(archivo, original));
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      throw EZipError(QStringLiteral("El archivo comprimido %1 contiene la entrada cifrada \"%2\".")
                          .arg(archivo, original));
    const qint64 tamanio = carpeta ? 0 : qint64(st.size);
    if (tamanio > limites.entrada)
      throw EZipError(QStringLiteral("La entrada \"%1\" del archivo comprimido %2 ocupa %3 "
                                     "descomprimida, más que el máximo admitido de %4.")
                          .arg(original, archivo, bytes(tamanio), bytes(limites.entrada)));
    total += tamanio;
    if (total > limites.total)
      throw EZipError(QStringLiteral("El contenido del archivo comprimido %1 ocupa más que el "
                                     "máximo admitido de %2.")
                          .arg(archivo, bytes(limites.total)));
    plan.push_back({nombre, i, tamanio, carpeta});
  }
  return plan;
}

struct Avance {
  const Progreso& progreso;
  qint64 total;
  qint64 hecho = 0;
  void sumar(qint64 n) {
    hecho += n;
    if (progreso && total > 0) progreso(int(hecho * 100 / total));
  }
};

void extraer(zip_t* z, const Plan& p, const QString& destino, Avance& avance) {
  const QString ruta = destino + QLatin1Char('/') + p.nombre;
  if (p.carpeta) {
    if (!QDir().mkpath(ruta))
      throw EZipError(QStringLiteral("No se pudo crear la carpeta ") + ruta);
    return;
  }
  QDir().mkpath(QFileInfo(ruta).absolutePath());
  QFile salida(ruta);
  if (!salida.open(QIODevice::WriteOnly))
    throw EZipError(QStringLiteral("No se pudo crear el archivo ") + ruta + ": " +
                    salida.errorString());
  Entrada entrada(zip_fopen_index(z, p.indice, 0));
  if (!entrada)
    throw EZipError(
        QStringLiteral("No se pudo abrir la entrada \"%1\": %2").arg(p.nombre, errorZip(z)));
  char bloque[64 * 1024];
  qint64 leidos = 0;
  for (;;) {
    const zip_int64_t n = zip_fread(entrada.get(), bloque, sizeof bloque);
    if (n < 0)
      throw EZipError(QStringLiteral("La entrada \"%1\" está dañada: %2")
                          .arg(p.nombre, QString::fromUtf8(zip_file_strerror(entrada.get()))));
    if (n == 0) break;
    leidos += n;
    if (leidos > p.tamanio)
      throw EZipError(QStringLiteral("La entrada \"%1\" contiene más datos que los que declara.")
                          .arg(p.nombre));
    if (salida.write(bloque, n) != n)
      throw EZipError(QStringLiteral("No se pudo escribir el archivo ") + ruta + ": " +
                      salida.errorString());
    avance.sumar(n);
  }
  if (leidos != p.tamanio)
    throw EZipError(QStringLiteral("La entrada \"%1\" está incompleta.").arg(p.nombre));
}

// Moves what was unpacked into the destination, replacing files of the same name.
void colocar(const QString& preparado, const QString& destino) {
  if (!QFileInfo::exists(destino)) {
    if (!QDir().rename(preparado, destino))
      throw EZipError(QStringLiteral("No se pudo crear la carpeta ") + destino);
    return;
  }
  QDirIterator it(preparado, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  const QDir base(preparado);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    const QString ruta = destino + QLatin1Char('/') + base.relativeFilePath(info.filePath());
    if (info.isDir()) {
      if (!QDir().mkpath(ruta))
        throw EZipError(QStringLiteral("No se pudo crear la carpeta ") + ruta);
      continue;
    }
    if (QFileInfo(ruta).isDir() && !QFileInfo(ruta).isSymLink())
      throw EZipError(QStringLiteral("No se puede reemplazar la carpeta ") + ruta +
                      QStringLiteral(" por un archivo."));
    QFile::remove(ruta);
    if (!QFile::rename(info.filePath(), ruta))
      throw EZipError(QStringLiteral("No se pudo escribir el archivo ") + ruta);
  }
}

}  // namespace

void Comprimir(const QString& origen, const QString& archivo, const Progreso& progreso) {
  const Contenido c = contenido(origen);
  if (c.archivos.isEmpty() && c.carpetas.isEmpty()) return escribirArchivoVacio(archivo);
  int codigo = 0;
  Zip z(zip_open(QFile::encodeName(archivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo));
  if (!z)
    throw EZipError(QStringLiteral("No se pudo crear el archivo comprimido ") + archivo + ": " +
                    errorApertura(codigo));
  for (const QString& carpeta : c.carpetas)
    if (zip_dir_add(z.get(), carpeta.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
      throw EZipError(QStringLiteral("No se pudo agregar la carpeta ") + carpeta + ": " +
                      errorZip(z.get()));
  for (const QString& nombre : c.archivos) {
    const QString ruta = c.base + QLatin1Char('/') + nombre;
    zip_source_t* fuente = zip_source_file(z.get(), QFile::encodeName(ruta).constData(), 0, -1);
    const zip_int64_t indice = fuente ? zip_file_add(z.get(), nombre.toUtf8().constData(), fuente,
                                                     ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                                      : -1;
    if (indice < 0) {
      if (fuente) zip_source_free(fuente);
      throw EZipError(QStringLiteral("No se pudo agregar el archivo ") + ruta + ": " +
                      errorZip(z.get()));
    }
    zip_set_file_compression(z.get(), zip_uint64_t(indice), ZIP_CM_DEFLATE, 9);
  }
  if (progreso)
    zip_register_progress_callback_with_state(z.get(), 0.01, progresoZip, nullptr,
                                              const_cast<Progreso*>(&progreso));
  if (zip_close(z.get()) != 0)
    throw EZipError(QStringLiteral("No se pudo escribir el archivo comprimido ") + archivo + ": " +
                    errorZip(z.get()));
  z.release();
}

int Descomprimir(const QString& archivo, const QString& destino, const Progreso& progreso,
                 const Limites& limites) {
  const QFileInfo info(archivo);
  if (info.isFile() && info.size() > limites.archivo)
    throw EZipError(QStringLiteral("El archivo comprimido %1 ocupa %2, más que el máximo admitido "
                                   "de %3.")
                        .arg(archivo, bytes(info.size()), bytes(limites.archivo)));
  int codigo = 0;
  Zip z(zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo));
  if (!z)
    throw EZipError(QStringLiteral("No se pudo abrir el archivo comprimido ") + archivo + ": " +
                    errorApertura(codigo));
  const std::vector<Plan> plan = planificar(z.get(), archivo, limites);

  const QString carpetaDestino = QDir::cleanPath(QFileInfo(destino).absoluteFilePath());
  const QString padre = QFileInfo(carpetaDestino).absolutePath();
  if (!QDir().mkpath(padre))
    throw EZipError(QStringLiteral("No se pudo crear la carpeta ") + padre);
  QTemporaryDir preparado(padre + QStringLiteral("/.descompresion-XXXXXX"));
  if (!preparado.isValid())
    throw EZipError(QStringLiteral("No se pudo crear una carpeta de trabajo en ") + padre);

  qint64 total = 0;
  for (const Plan& p : plan) total += p.tamanio;
  Avance avance{progreso, total};
  int archivos = 0;
  for (const Plan& p : plan) {
    extraer(z.get(), p, preparado.path(), avance);
    if (!p.carpeta) ++archivos;
  }
  colocar(preparado.path(), carpetaDestino);
  if (progreso) progreso(100);
  return archivos;
}

}  // namespace empaque
