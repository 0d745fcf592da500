// nxArchivoZip.cpp — ZIP archives held in memory.
#include "platform/nx/nxArchivoZip.h"

#include <zip.h>

#include <memory>

#include "platform/nx/nxErrores.h"

namespace {

// Every refusal throws, with the caller's code and the reason appended to a fixed message.
[[noreturn]] void rechazar(int codigo, const QString& motivo) {
  throw EnxDatabaseError(codigo,
                         QStringLiteral("El archivo comprimido no es válido: %1").arg(motivo));
}

QString mensajeZip(zip_error_t* e) {
  return QString::fromUtf8(zip_error_strerror(e));
}

// A name that stays inside the archive's root: relative, without "..", without folders.
bool nombreSeguro(const QString& n) {
  // Refuses any slash, backslash or colon, so "datos/a.db" and "..\x" fail, as do "." and "..".
  return !n.isEmpty() && !n.contains('/') && !n.contains('\\') && n != "." && n != ".." &&
         !n.contains(':');
}

}  // namespace

QByteArray nxEscribirZip(const QList<TnxEntrada>& entradas) {
  zip_error_t error;
  zip_error_init(&error);
  // An empty, growable memory source; ZIP_TRUNCATE starts a new archive in it.
  zip_source_t* memoria = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* z = memoria ? zip_open_from_source(memoria, ZIP_TRUNCATE, &error) : nullptr;
  if (!z) {
    // The archive never took the source, so it is freed here.
    if (memoria) zip_source_free(memoria);
    throw EnxDatabaseError(nxCodigo::ErrorCliente, mensajeZip(&error));
  }
  // An extra reference, so zip_close leaves the buffer alive to be read back below.
  zip_source_keep(memoria);
  for (const auto& e : entradas) {
    zip_source_t* datos =
        zip_source_buffer(z, e.Datos.constData(), static_cast<zip_uint64_t>(e.Datos.size()), 0);
    const QByteArray nombre = e.Nombre.toUtf8();
    if (!datos || zip_file_add(z, nombre.constData(), datos, ZIP_FL_ENC_UTF_8) < 0) {
      if (datos) zip_source_free(datos);
      const QString m = QString::fromUtf8(zip_strerror(z));
      // Discarding the archive drops its reference; the extra one from zip_source_keep is dropped
      // next.
      zip_discard(z);
      zip_source_free(memoria);
      throw EnxDatabaseError(nxCodigo::ErrorCliente, m);
    }
  }
  // The archive's bytes are only written into memoria here.
  if (zip_close(z) < 0) {
    const QString m = QString::fromUtf8(zip_strerror(z));
    zip_discard(z);
    zip_source_free(memoria);
    throw EnxDatabaseError(nxCodigo::ErrorCliente, m);
  }
  QByteArray salida;
  zip_stat_t st;
  // If the buffer cannot be stat'ed or opened, the result is empty; a negative read also leaves it
  // empty.
  if (zip_source_stat(memoria, &st) == 0 && zip_source_open(memoria) == 0) {
    salida.resize(static_cast<qsizetype>(st.size));
    const auto n = zip_source_read(memoria, salida.data(), st.size);
    salida.resize(n < 0 ? 0 : static_cast<qsizetype>(n));
    zip_source_close(memoria);
  }
  zip_source_free(memoria);
  return salida;
}

QList<TnxEntrada> nxLeerZip(const QByteArray& archivo, qint64 limiteEntrada) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* fuente = zip_source_buffer_create(
      archivo.constData(), static_cast<zip_uint64_t>(archivo.size()), 0, &error);
  // ZIP_CHECKCONS has libzip check the archive's consistency, so a truncated archive is refused on
  // opening.
  zip_t* z = fuente ? zip_open_from_source(fuente, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  if (!z) {
    if (fuente) zip_source_free(fuente);
    rechazar(nxCodigo::ArchivoCorrupto, mensajeZip(&error));
  }
  // From here on, the archive, and with it the source it now owns, is released on every throw and
  // on return.
  std::unique_ptr<zip_t, decltype(&zip_discard)> guardia(z, &zip_discard);
  QList<TnxEntrada> entradas;
  const zip_int64_t cantidad = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < cantidad; ++i) {
    zip_stat_t st;
    if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) < 0)
      rechazar(nxCodigo::ArchivoCorrupto, QString::fromUtf8(zip_strerror(z)));
    const QString nombre = QString::fromUtf8(st.name);
    if (!nombreSeguro(nombre))
      rechazar(nxCodigo::ErrorCliente,
               QStringLiteral("la entrada \"%1\" sale de la raíz del archivo.").arg(nombre));
    // The declared size is checked before anything is allocated for it.
    if (static_cast<qint64>(st.size) > limiteEntrada)
      rechazar(nxCodigo::ErrorCliente,
               QStringLiteral("la entrada \"%1\" supera el tamaño permitido.").arg(nombre));
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> f(
        zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0), &zip_fclose);
    if (!f) rechazar(nxCodigo::ArchivoCorrupto, QString::fromUtf8(zip_strerror(z)));
    TnxEntrada e{nombre, QByteArray(static_cast<qsizetype>(st.size), Qt::Uninitialized)};
    // Exactly the declared size must be read and one more read must give nothing; an entry
    // yielding more or fewer bytes counts as damaged.
    const zip_int64_t leidos = zip_fread(f.get(), e.Datos.data(), st.size);
    char sobra;
    if (leidos != static_cast<zip_int64_t>(st.size) || zip_fread(f.get(), &sobra, 1) != 0)
      rechazar(nxCodigo::ArchivoCorrupto,
               QStringLiteral("la entrada \"%1\" está dañada.").arg(nombre));
    entradas << e;
  }
  return entradas;
}
