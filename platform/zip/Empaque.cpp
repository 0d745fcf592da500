/*
 * Writes and reads ZIP archives and packs or unpacks whole folders. Escritor writes entries in
 * order to a seekable device: each entry's local header is queued first with zero CRC and sizes,
 * and its data is deflated in 1 MiB pieces on worker threads. The pieces are written in queue
 * order, the last one patching the header, and Terminar appends the central directory. Lector
 * opens an archive through libzip, checks every entry against the Limites and path rules before
 * any is read, and streams entries out with their declared sizes verified. Descomprimir unpacks
 * into a temporary folder beside the destination and moves the result in only after every entry
 * succeeded.
 */
#include "platform/zip/Empaque.h"

#include <zip.h>
#include <zlib.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <deque>
#include <future>
#include <sys/stat.h>
#include <thread>

namespace empaque {

namespace {

struct TextoZip {
  int codigo;
  const char* texto;
};

// Texts for libzip's error codes; TextoError gives a generic text with the number for any code not
// listed.
const TextoZip kTextos[] = {
    {ZIP_ER_OK, "Sin error"},
    {ZIP_ER_MULTIDISK, "No se admiten archivos comprimidos divididos en varios discos"},
    {ZIP_ER_RENAME, "No se pudo renombrar el archivo temporal"},
    {ZIP_ER_CLOSE, "No se pudo cerrar el archivo comprimido"},
    {ZIP_ER_SEEK, "No se pudo posicionar la lectura en el archivo"},
    {ZIP_ER_READ, "No se pudo leer el archivo"},
    {ZIP_ER_WRITE, "No se pudo escribir el archivo"},
    {ZIP_ER_CRC, "Los datos no coinciden con su código de verificación (CRC)"},
    {ZIP_ER_ZIPCLOSED, "El archivo comprimido ya fue cerrado"},
    {ZIP_ER_NOENT, "El archivo no existe"},
    {ZIP_ER_EXISTS, "El archivo ya existe"},
    {ZIP_ER_OPEN, "No se pudo abrir el archivo"},
    {ZIP_ER_TMPOPEN, "No se pudo crear un archivo temporal"},
    {ZIP_ER_ZLIB, "Falló la biblioteca de compresión"},
    {ZIP_ER_MEMORY, "No hay memoria suficiente"},
    {ZIP_ER_CHANGED, "La entrada fue modificada"},
    {ZIP_ER_COMPNOTSUPP, "El método de compresión no está admitido"},
    {ZIP_ER_EOF, "El archivo termina antes de lo esperado"},
    {ZIP_ER_INVAL, "Argumento no válido"},
    {ZIP_ER_NOZIP, "No es un archivo ZIP"},
    {ZIP_ER_INTERNAL, "Error interno de la biblioteca ZIP"},
    {ZIP_ER_INCONS, "El archivo comprimido es incoherente"},
    {ZIP_ER_REMOVE, "No se pudo eliminar el archivo"},
    {ZIP_ER_DELETED, "La entrada fue eliminada"},
    {ZIP_ER_ENCRNOTSUPP, "El método de cifrado no está admitido"},
    {ZIP_ER_RDONLY, "El archivo comprimido es de solo lectura"},
    {ZIP_ER_NOPASSWD, "Falta la contraseña"},
    {ZIP_ER_WRONGPASSWD, "La contraseña no es correcta"},
    {ZIP_ER_OPNOTSUPP, "La operación no está admitida"},
    {ZIP_ER_INUSE, "El recurso todavía está en uso"},
    {ZIP_ER_TELL, "No se pudo obtener la posición en el archivo"},
    {ZIP_ER_COMPRESSED_DATA, "Los datos comprimidos no son válidos"},
    {ZIP_ER_CANCELLED, "La operación fue cancelada"},
};

// The text of a libzip error, with the system's or zlib's code when it carries one.
QString textoError(zip_error_t* error) {
  // Only errors of the system or zlib kind carry a second code worth showing; other kinds give
  // just the libzip text.
  QString texto = TextoError(zip_error_code_zip(error));
  switch (zip_error_system_type(error)) {
    case ZIP_ET_SYS:
      return texto + QStringLiteral(" (error del sistema %1)").arg(zip_error_code_system(error));
    case ZIP_ET_ZLIB:
      return texto + QStringLiteral(" (error de zlib %1)").arg(zip_error_code_system(error));
    default:
      return texto;
  }
}

// Owns a zip_error_t for the length of a scope, so zip_error_fini runs on every exit, including
// throws.
struct ErrorZip {
  zip_error_t error;
  ErrorZip() { zip_error_init(&error); }
  explicit ErrorZip(int codigo) { zip_error_init_with_code(&error, codigo); }
  ~ErrorZip() { zip_error_fini(&error); }
};

QString textoCodigo(int codigo) {
  ErrorZip e(codigo);
  return textoError(&e.error);
}

QString bytes(qint64 n) {
  return QString::number(n) + QStringLiteral(" bytes");
}

// ---- writing

constexpr quint32 kFirmaLocal = 0x04034b50;
constexpr quint32 kFirmaCentral = 0x02014b50;
constexpr quint32 kFirmaFin = 0x06054b50;
constexpr quint16 kVersion = 20;          // 2.0: deflate and folders
constexpr quint16 kHechoEnUnix = 3 << 8;  // version made by, high byte: the system
constexpr quint16 kNombreUtf8 = 1 << 11;  // general-purpose flag: names in UTF-8
constexpr qint64 kMaximo = 0xFFFFFFFFLL;  // sizes and offsets without the 64-bit extension
// empezar refuses a new entry once 65535 exist, the largest count the end record's 16-bit fields
// hold.
constexpr qint64 kMaximoEntradas = 0xFFFF;
constexpr qint64 kBloque = 256 * 1024;
// An entry's data is deflated in pieces of this size on threads of their own, as one stream: each
// piece may refer back to the window of data before it, and all but the last end on a byte
// boundary, so the pieces follow one another as they are.
constexpr qint64 kTrozo = 1024 * 1024;
// 32 KiB is the deflate window: the furthest a piece can refer back, and so all of the earlier
// data a piece needs as its dictionary.
constexpr qint64 kVentana = 32 * 1024;

// ZIP fields are little-endian; these append one 16- or 32-bit field to a header being built.
void poner16(QByteArray& b, quint16 v) {
  char d[2];
  qToLittleEndian(v, d);
  b.append(d, 2);
}

void poner32(QByteArray& b, quint32 v) {
  char d[4];
  qToLittleEndian(v, d);
  b.append(d, 4);
}

// A piece of an entry's raw deflate stream: primed with the data before it, ended by a flush to a
// byte boundary unless it is the last.
QByteArray deflactarTrozo(int nivel, const QByteArray& previo, const QByteArray& datos,
                          bool ultimo) {
  z_stream zs{};
  // A negative window size makes zlib write raw deflate, with no zlib header or checksum, as ZIP
  // entries need; the CRC is computed separately in agregar.
  if (deflateInit2(&zs, nivel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw EZipError(textoCodigo(ZIP_ER_MEMORY));
  const std::unique_ptr<z_stream, int (*)(z_stream*)> fin(&zs, deflateEnd);
  // The previous 32 KiB go in as a dictionary, so matches may reach back across the piece boundary
  // as they would in one continuous stream.
  if (!previo.isEmpty())
    deflateSetDictionary(&zs, reinterpret_cast<const Bytef*>(previo.constData()),
                         uInt(previo.size()));
  // deflateBound gives a starting size; if deflate still fills the buffer, the loop doubles it and
  // continues where it stopped.
  QByteArray salida(qsizetype(deflateBound(&zs, uLong(datos.size()))) + 16, Qt::Uninitialized);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.constData()));
  zs.avail_in = uInt(datos.size());
  zs.next_out = reinterpret_cast<Bytef*>(salida.data());
  zs.avail_out = uInt(salida.size());
  int resultado;
  // Z_SYNC_FLUSH ends a middle piece on a byte boundary without ending the stream; only the last
  // piece uses Z_FINISH and must reach Z_STREAM_END.
  while ((resultado = deflate(&zs, ultimo ? Z_FINISH : Z_SYNC_FLUSH)) != Z_STREAM_END &&
         zs.avail_out == 0) {
    if (resultado == Z_STREAM_ERROR) throw EZipError(textoCodigo(ZIP_ER_ZLIB));
    const qsizetype hecho = salida.size();
    salida.resize(2 * hecho);
    zs.next_out = reinterpret_cast<Bytef*>(salida.data() + hecho);
    zs.avail_out = uInt(hecho);
  }
  if (resultado == Z_STREAM_ERROR || (ultimo && resultado != Z_STREAM_END))
    throw EZipError(textoCodigo(ZIP_ER_ZLIB));
  salida.truncate(salida.size() - qsizetype(zs.avail_out));
  return salida;
}

// One entry as the central directory needs it. metodo is 0 (stored) for folders and Z_DEFLATED for
// files, and posicion is the offset of the local header, set when that header is written.
struct Registro {
  QByteArray nombre;
  quint16 metodo;
  quint32 crc = 0;
  qint64 comprimido = 0;
  qint64 tamanio = 0;
  qint64 posicion;
  bool carpeta;
};

}  // namespace

QString TextoError(int codigo) {
  for (const auto& t : kTextos)
    if (t.codigo == codigo) return QString::fromUtf8(t.texto);
  return QStringLiteral("Error %1 de la biblioteca ZIP").arg(codigo);
}

struct Escritor::Estado {
  // What is written next, in order: an entry's local header, or a piece of its data being deflated.
  struct Pieza {
    std::size_t registro;
    QByteArray cabecera;
    std::future<QByteArray> datos;  // none for a header
    bool ultimo = false;            // the entry's last piece: its header then takes its sizes
  };
  QIODevice& salida;
  int nivel;
  quint16 hora, fecha;   // MS-DOS time and date of every entry
  bool abierta = false;  // a file entry is taking data
  std::vector<Registro> registros;
  QSet<QByteArray> nombres;
  QByteArray entrada, ventana;  // the data of the next piece; the end of the data before it
  std::deque<Pieza> piezas;
  // Between 1 and 4 pieces, following hardware_concurrency, may be deflating at once before
  // escribirListas waits for the oldest.
  const size_t enVuelo = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);

  Estado(QIODevice& s, int n) : salida(s), nivel(n) {
    const QDateTime ahora = QDateTime::currentDateTime();
    const QDate d = ahora.date();
    const QTime t = ahora.time();
    // MS-DOS time keeps hours in bits 11–15, minutes in bits 5–10 and halved seconds in bits 0–4.
    // The date keeps years since 1980 in bits 9–15, so earlier years are clamped to 1980, followed
    // by the month and the day.
    hora = quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
    fecha = quint16(((qMax(d.year(), 1980) - 1980) << 9) | (d.month() << 5) | d.day());
    // Only levels 1 to 9 or NivelPredeterminado are accepted; 0 and every other value is refused.
    if (nivel != NivelPredeterminado && (nivel < 1 || nivel > 9))
      throw EZipError(TextoError(ZIP_ER_INVAL));
  }

  void escribir(const QByteArray& datos) {
    if (salida.write(datos) != datos.size())
      throw EZipError(TextoError(ZIP_ER_WRITE) + QStringLiteral(": ") + salida.errorString());
  }

  // Sizes and offsets go in 32-bit fields with no 64-bit extension, so any value reaching
  // 0xFFFFFFFF fails the whole archive instead of being truncated.
  void exigirLimite(qint64 valor) {
    if (valor >= kMaximo)
      throw EZipError(QStringLiteral("El archivo comprimido superaría el máximo admitido de %1.")
                          .arg(bytes(kMaximo - 1)));
  }

  // The part of a local or central header from the version needed to the extra field's length.
  QByteArray cuerpo(const Registro& r) const {
    QByteArray b;
    poner16(b, kVersion);
    // Only the UTF-8 flag is set. Without the data-descriptor flag the CRC and sizes must sit in
    // the local header itself, which is why escribirPieza patches it afterwards.
    poner16(b, kNombreUtf8);
    poner16(b, r.metodo);
    poner16(b, hora);
    poner16(b, fecha);
    poner32(b, r.crc);
    poner32(b, quint32(r.comprimido));
    poner32(b, quint32(r.tamanio));
    poner16(b, quint16(r.nombre.size()));
    poner16(b, 0);
    return b;
  }

  // Writes the first piece once it is deflated; the last piece of an entry writes the entry's CRC
  // and sizes into its local header.
  void escribirPieza() {
    Pieza p = std::move(piezas.front());
    piezas.pop_front();
    Registro& r = registros[p.registro];
    // A piece with no future is a local header: the entry's offset is taken here, where the header
    // actually lands.
    if (!p.datos.valid()) {
      r.posicion = salida.pos();
      exigirLimite(r.posicion);
      escribir(p.cabecera);
      return;
    }
    // get() waits for the worker if it is still deflating and rethrows any EZipError it threw.
    const QByteArray c = p.datos.get();
    escribir(c);
    r.comprimido += c.size();
    if (!p.ultimo) return;
    exigirLimite(r.comprimido);
    const qint64 fin = salida.pos();
    QByteArray b;
    poner32(b, r.crc);
    poner32(b, quint32(r.comprimido));
    poner32(b, quint32(r.tamanio));
    // The CRC field sits 14 bytes into the local header: 4 bytes of signature, then 2 each for
    // version, flags, method, time and date. The two sizes follow it.
    if (!salida.seek(r.posicion + 14)) throw EZipError(TextoError(ZIP_ER_SEEK));
    escribir(b);
    if (!salida.seek(fin)) throw EZipError(TextoError(ZIP_ER_SEEK));
  }

  // Writes the pieces at the front that are ready, and more while too many are being deflated.
  void escribirListas() {
    // The front piece is written when it is a header, when its deflate has finished, or when more
    // than enVuelo pieces are queued, in which case the write blocks on the oldest. Either way,
    // pieces reach the device in queue order.
    while (!piezas.empty() &&
           (piezas.size() > enVuelo || !piezas.front().datos.valid() ||
            piezas.front().datos.wait_for(std::chrono::seconds(0)) == std::future_status::ready))
      escribirPieza();
  }

  void empezar(const QString& nombre, bool carpeta) {
    terminarEntrada();
    // Folders are stored, not deflated, and carry no data; CRC, sizes and offset start at zero.
    Registro r{nombre.toUtf8(), quint16(carpeta ? 0 : Z_DEFLATED), 0, 0, 0, 0, carpeta};
    // Names are compared as UTF-8 bytes, so a name given twice fails, whether as a file or as a
    // folder.
    if (nombres.contains(r.nombre))
      throw EZipError(TextoError(ZIP_ER_EXISTS) + QStringLiteral(": ") + nombre);
    if (r.nombre.size() > 0xFFFF || qint64(registros.size()) >= kMaximoEntradas)
      throw EZipError(TextoError(ZIP_ER_INVAL) + QStringLiteral(": ") + nombre);
    nombres.insert(r.nombre);
    QByteArray b;
    poner32(b, kFirmaLocal);
    // The header goes into the queue rather than straight to the device, because earlier pieces
    // may still be deflating and must be written first.
    piezas.push_back({registros.size(), b + cuerpo(r) + r.nombre, {}});
    registros.push_back(r);
    // Only a file entry accepts Escribir; a folder leaves abierta false, so data sent for it is
    // refused.
    abierta = !carpeta;
    escribirListas();
  }

  // Deflates the data waiting as the entry's next piece, or as its last one, on a thread of its
  // own.
  void deflactar(bool ultimo) {
    // The piece is primed with the window as it was before this piece, and the window then becomes
    // the last 32 KiB of everything so far. Example: after a 1 MiB piece, the window holds that
    // piece's last 32 KiB.
    QByteArray previo = ventana;
    ventana = (ventana + entrada).right(kVentana);
    piezas.push_back({registros.size() - 1,
                      {},
                      std::async(std::launch::async, deflactarTrozo, nivel, std::move(previo),
                                 std::move(entrada), ultimo),
                      ultimo});
    entrada = QByteArray();
    escribirListas();
  }

  void agregar(const char* datos, qint64 n) {
    if (!abierta) throw EZipError(TextoError(ZIP_ER_INVAL));
    Registro& r = registros.back();
    // The size is checked as data arrives, before it is queued, so an entry too large for 32-bit
    // sizes fails early.
    r.tamanio += n;
    exigirLimite(r.tamanio);
    for (qint64 i = 0; i < n;) {
      // crc32 takes a 32-bit length, so the data is fed in parts of at most 1 GiB, continuing the
      // same CRC.
      const uInt parte = uInt(qMin(n - i, qint64(1) << 30));
      r.crc = quint32(crc32(r.crc, reinterpret_cast<const Bytef*>(datos + i), parte));
      i += parte;
    }
    entrada.append(datos, n);
    // At 1 MiB the gathered data goes off as a middle piece; a single write larger than that still
    // forms one piece of its full size.
    if (entrada.size() >= kTrozo) deflactar(false);
  }

  // Ends the file entry taking data: its last piece goes to be deflated.
  void terminarEntrada() {
    if (!abierta) return;
    abierta = false;
    deflactar(true);
    // The window is cleared so the next entry's first piece gets no dictionary from this one.
    ventana.clear();
  }

  void terminar() {
    terminarEntrada();
    while (!piezas.empty()) escribirPieza();
    const qint64 inicio = salida.pos();
    exigirLimite(inicio);
    QByteArray directorio;
    for (const Registro& r : registros) {
      // Unix permissions go in the high 16 bits of the external attributes; folders also get the
      // MS-DOS directory bit 0x10 in the low byte.
      const quint32 modo = r.carpeta ? (S_IFDIR | 0755) : (S_IFREG | 0644);
      poner32(directorio, kFirmaCentral);
      poner16(directorio, kHechoEnUnix | kVersion);
      directorio += cuerpo(r);
      poner16(directorio, 0);  // comment
      poner16(directorio, 0);  // disk
      poner16(directorio, 0);  // internal attributes
      poner32(directorio, (modo << 16) | (r.carpeta ? 0x10 : 0));
      poner32(directorio, quint32(r.posicion));
      directorio += r.nombre;
    }
    const qint64 tamanio = directorio.size();
    // The end record holds the directory's size and offset in 32-bit fields too.
    exigirLimite(inicio + tamanio);
    poner32(directorio, kFirmaFin);
    poner16(directorio, 0);  // disk
    poner16(directorio, 0);  // disk of the directory
    poner16(directorio, quint16(registros.size()));
    poner16(directorio, quint16(registros.size()));
    poner32(directorio, quint32(tamanio));
    poner32(directorio, quint32(inicio));
    poner16(directorio, 0);
    escribir(directorio);
  }
};

// Calls go in order: Carpeta or Abrir starts an entry, Escribir adds data only after Abrir, and
// Terminar runs once at the end; without it the device has no central directory.
Escritor::Escritor(QIODevice& salida, int nivel) : e_(std::make_unique<Estado>(salida, nivel)) {}
Escritor::~Escritor() = default;

void Escritor::Carpeta(const QString& nombre) {
  e_->empezar(nombre, true);
}

void Escritor::Abrir(const QString& nombre) {
  e_->empezar(nombre, false);
}

void Escritor::Escribir(const char* datos, qint64 n) {
  e_->agregar(datos, n);
}

void Escritor::Terminar() {
  e_->terminar();
}

// ---- reading

namespace {

struct CerrarZip {
  void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, CerrarZip>;

struct CerrarEntrada {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using EntradaZip = std::unique_ptr<zip_file_t, CerrarEntrada>;

// The entry's path with "\" taken as a separator; empty when it would leave the target folder.
QString rutaSegura(const QString& original) {
  QString nombre = original;
  nombre.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // Absolute paths and paths starting with a drive letter such as "C:" are refused. After that,
  // "a/./b" becomes "a/b", and any ".." part refuses the whole path.
  if (nombre.startsWith(QLatin1Char('/')) || (nombre.size() > 1 && nombre[1] == QLatin1Char(':')))
    return {};
  QStringList partes;
  for (const QString& parte : nombre.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (parte == QLatin1String("..")) return {};
    if (parte != QLatin1String(".")) partes.append(parte);
  }
  return partes.join(QLatin1Char('/'));
}

// The longest name a file or folder takes on the system, in bytes.
constexpr qsizetype kNombreMaximo = 255;

bool nombreDemasiadoLargo(const QString& ruta) {
  const auto partes = ruta.split(QLatin1Char('/'));
  return std::any_of(partes.begin(), partes.end(),
                     [](const QString& parte) { return parte.toUtf8().size() > kNombreMaximo; });
}

// Adds a folder entry's path, and the folders above it, to those of the archive; the first of
// them that is a file entry's path, or an empty text.
QString agregarCarpeta(const QString& ruta, const QSet<QString>& archivos,
                       QSet<QString>& carpetas) {
  // Walks from the whole path up to its first part. For "a/b/c" it takes "a/b/c", "a/b" and "a",
  // and stops at the first folder already known.
  for (qsizetype fin = ruta.size(); fin > 0; fin = ruta.lastIndexOf(QLatin1Char('/'), fin - 1)) {
    const QString carpeta = ruta.left(fin);
    if (carpetas.contains(carpeta)) break;  // and so are the folders above it
    if (archivos.contains(carpeta)) return carpeta;
    carpetas.insert(carpeta);
  }
  return {};
}

// Adds a file entry's path, and the folders above it; the path, or the folder above it, that is
// already of the other kind, or an empty text.
QString agregarArchivo(const QString& ruta, QSet<QString>& archivos, QSet<QString>& carpetas) {
  // A file whose path is already a folder clashes at once; otherwise none of the folders above it
  // may be a file.
  if (carpetas.contains(ruta)) return ruta;
  const qsizetype barra = ruta.lastIndexOf(QLatin1Char('/'));
  if (barra > 0)
    if (QString choque = agregarCarpeta(ruta.left(barra), archivos, carpetas); !choque.isEmpty())
      return choque;
  archivos.insert(ruta);
  return {};
}

bool esEnlaceUOtroTipo(zip_t* z, zip_uint64_t i, bool carpeta) {
  zip_uint8_t sistema = 0;
  zip_uint32_t atributos = 0;
  // Entries whose attributes cannot be read, that were not made on Unix, or that carry no
  // file-type bits are accepted as they are.
  if (zip_file_get_external_attributes(z, i, 0, &sistema, &atributos) != 0) return false;
  if (sistema != ZIP_OPSYS_UNIX) return false;
  const mode_t tipo = (atributos >> 16) & S_IFMT;
  if (tipo == 0) return false;
  // A folder entry must carry the directory type and a file entry the regular-file type; anything
  // else, such as a symbolic link or a device, is refused.
  return carpeta ? tipo != S_IFDIR : tipo != S_IFREG;
}

}  // namespace

struct Lector::Estado {
  QString nombre;
  Zip zip;
  std::vector<Entrada> entradas;

  void exigirTamanio(qint64 tamanio, const Limites& limites) const {
    if (tamanio > limites.archivo)
      throw EZipError(QStringLiteral("El archivo comprimido %1 ocupa %2, más que el máximo "
                                     "admitido de %3.")
                          .arg(nombre, bytes(tamanio), bytes(limites.archivo)));
  }

  void abrir(zip_source_t* fuente, zip_error_t* error) {
    // ZIP_CHECKCONS makes libzip check the archive's consistency on open. On failure the source is
    // freed here, since libzip takes it over only when the open succeeds.
    zip.reset(fuente ? zip_open_from_source(fuente, ZIP_RDONLY | ZIP_CHECKCONS, error) : nullptr);
    if (!zip) {
      if (fuente) zip_source_free(fuente);
      throw EZipError(QStringLiteral("No se pudo abrir el archivo comprimido %1: %2")
                          .arg(nombre, textoError(error)));
    }
  }

  void revisar(const Limites& limites) {
    const zip_int64_t n = zip_get_num_entries(zip.get(), 0);
    if (n > limites.entradas)
      throw EZipError(QStringLiteral("El archivo comprimido %1 tiene %2 entradas, más que el "
                                     "máximo admitido de %3.")
                          .arg(nombre)
                          .arg(n)
                          .arg(limites.entradas));
    // total adds up the declared sizes of all entries, so the limit is checked before any byte is
    // unpacked.
    qint64 total = 0;
    // The paths of the files and of the folders the entries make, given or implied by a path.
    QSet<QString> archivos, carpetas;
    // Each check throws on the first entry that fails it, so the constructor completes only when
    // every entry passes.
    for (zip_uint64_t i = 0; i < zip_uint64_t(n); ++i) {
      zip_stat_t st;
      if (zip_stat_index(zip.get(), i, 0, &st) != 0)
        throw EZipError(
            QStringLiteral("No se pudo leer la entrada %1 del archivo comprimido %2: %3")
                .arg(i)
                .arg(nombre, textoError(zip_get_error(zip.get()))));
      const QString original = QString::fromUtf8(st.name);
      // Whether an entry is a folder comes from its stored name ending in a slash or a backslash,
      // before rutaSegura drops that ending.
      const bool carpeta = original.endsWith(QLatin1Char('/')) || original.endsWith('\\');
      const QString ruta = rutaSegura(original);
      if (ruta.isEmpty())
        throw EZipError(QStringLiteral("El archivo comprimido %1 contiene la entrada \"%2\", cuya "
                                       "ruta sale de la carpeta de destino.")
                            .arg(nombre, original));
      if (nombreDemasiadoLargo(ruta))
        throw EZipError(QStringLiteral("El archivo comprimido %1 contiene la entrada \"%2\", con un "
                                       "nombre de más de %3 bytes, que ningún archivo admite.")
                            .arg(nombre, original)
                            .arg(kNombreMaximo));
      const QString choque = carpeta ? agregarCarpeta(ruta, archivos, carpetas)
                                     : agregarArchivo(ruta, archivos, carpetas);
      if (!choque.isEmpty())
        throw EZipError(QStringLiteral("El archivo comprimido %1 contiene \"%2\" como carpeta y "
                                       "como archivo.")
                            .arg(nombre, choque));
      if (esEnlaceUOtroTipo(zip.get(), i, carpeta))
        throw EZipError(QStringLiteral("El archivo comprimido %1 contiene la entrada \"%2\", que "
                                       "es un enlace o un archivo especial.")
                            .arg(nombre, original));
      if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        throw EZipError(
            QStringLiteral("El archivo comprimido %1 contiene la entrada cifrada \"%2\".")
                .arg(nombre, original));
      // Folders count as zero bytes. A file counts the uncompressed size libzip reports, and Leer
      // later holds the data to that size.
      const qint64 tamanio = carpeta ? 0 : qint64(st.size);
      if (tamanio > limites.entrada)
        throw EZipError(QStringLiteral("La entrada \"%1\" del archivo comprimido %2 ocupa %3 "
                                       "descomprimida, más que el máximo admitido de %4.")
                            .arg(original, nombre, bytes(tamanio), bytes(limites.entrada)));
      total += tamanio;
      if (total > limites.total)
        throw EZipError(QStringLiteral("El contenido del archivo comprimido %1 ocupa más que el "
                                       "máximo admitido de %2.")
                            .arg(nombre, bytes(limites.total)));
      // entradas keeps libzip's index order, so index i here is the index Leer opens.
      entradas.push_back({ruta, tamanio, carpeta});
    }
  }
};

Lector::Lector(const QString& archivo, const Limites& limites) : e_(std::make_unique<Estado>()) {
  e_->nombre = archivo;
  const QFileInfo info(archivo);
  // The size limit is checked before opening only for a regular file; any other path is left to
  // libzip to open or report.
  if (info.isFile()) e_->exigirTamanio(info.size(), limites);
  ErrorZip e;
  // If zip_source_file_create fails, it leaves a null source and its reason in e.error, which
  // abrir reports.
  e_->abrir(zip_source_file_create(QFile::encodeName(archivo).constData(), 0, -1, &e.error),
            &e.error);
  e_->revisar(limites);
}

Lector::Lector(const QByteArray& datos, const QString& nombre, const Limites& limites)
    : e_(std::make_unique<Estado>()) {
  e_->nombre = nombre;
  e_->exigirTamanio(datos.size(), limites);
  ErrorZip e;
  e_->abrir(zip_source_buffer_create(datos.constData(), zip_uint64_t(datos.size()), 0, &e.error),
            &e.error);
  e_->revisar(limites);
}

Lector::~Lector() = default;

const std::vector<Lector::Entrada>& Lector::Entradas() const {
  return e_->entradas;
}

void Lector::Leer(std::size_t i, const Receptor& recibir) const {
  const Entrada& p = e_->entradas.at(i);
  EntradaZip entrada(zip_fopen_index(e_->zip.get(), i, 0));
  if (!entrada)
    throw EZipError(QStringLiteral("No se pudo abrir la entrada \"%1\": %2")
                        .arg(p.nombre, textoError(zip_get_error(e_->zip.get()))));
  std::vector<char> bloque(kBloque);
  qint64 leidos = 0;
  for (;;) {
    const zip_int64_t n = zip_fread(entrada.get(), bloque.data(), bloque.size());
    if (n < 0)
      throw EZipError(QStringLiteral("La entrada \"%1\" está dañada: %2")
                          .arg(p.nombre, textoError(zip_file_get_error(entrada.get()))));
    if (n == 0) break;
    leidos += n;
    // The limits were checked against the declared sizes, so reading stops as soon as an entry
    // yields more than it declares, before the extra block reaches recibir.
    if (leidos > p.tamanio)
      throw EZipError(QStringLiteral("La entrada \"%1\" contiene más datos que los que declara.")
                          .arg(p.nombre));
    recibir(bloque.data(), n);
  }
  // Fewer bytes than declared is also an error, raised after recibir has already received the data
  // that was read.
  if (leidos != p.tamanio)
    throw EZipError(QStringLiteral("La entrada \"%1\" está incompleta.").arg(p.nombre));
}

QByteArray Lector::LeerTodo(std::size_t i) const {
  QByteArray datos;
  datos.reserve(e_->entradas.at(i).tamanio);
  Leer(i, [&](const char* d, qint64 n) { datos.append(d, n); });
  return datos;
}

// ---- packing and unpacking folders

namespace {

struct Contenido {
  QString base;          // folder the names are relative to
  QStringList archivos;  // relative names of the files
  QStringList carpetas;  // relative names of the folders
};

Contenido contenido(const QString& origen) {
  const QFileInfo info(origen);
  if (!info.exists()) throw EZipError(QStringLiteral("No existe el origen a comprimir: ") + origen);
  // A single file is packed under its own name, relative to the folder holding it.
  if (!info.isDir()) return {info.absolutePath(), {info.fileName()}, {}};
  Contenido c{info.absoluteFilePath(), {}, {}};
  const QDir base(c.base);
  QDirIterator it(c.base, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo entrada(it.next());
    if (entrada.isSymLink()) continue;
    const QString nombre = base.relativeFilePath(entrada.absoluteFilePath());
    // Folder names get a trailing slash, which marks them as folders in the archive.
    if (entrada.isDir())
      c.carpetas.append(nombre + QLatin1Char('/'));
    else if (entrada.isFile())
      c.archivos.append(nombre);
  }
  // Sorting puts each folder before those inside it, since "a/" sorts before "a/b/", and makes the
  // archive's order independent of the directory listing.
  c.carpetas.sort();
  c.archivos.sort();
  return c;
}

struct Avance {
  const Progreso& progreso;
  qint64 total;
  qint64 hecho = 0;
  void sumar(qint64 n) {
    hecho += n;
    // Progress is the percent of bytes done: 3 of 12 MiB reports 25. With a total of zero, no
    // progress is reported.
    if (progreso && total > 0) progreso(int(hecho * 100 / total));
  }
};

// Moves what was unpacked into the destination, replacing files of the same name.
void colocar(const QString& preparado, const QString& destino) {
  // A destination that does not exist is created by renaming the prepared folder as a whole.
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
    // A real folder is not replaced by a file; a symbolic link in its place is removed and
    // replaced.
    if (QFileInfo(ruta).isDir() && !QFileInfo(ruta).isSymLink())
      throw EZipError(QStringLiteral("No se puede reemplazar la carpeta ") + ruta +
                      QStringLiteral(" por un archivo."));
    // The old file is removed first because QFile::rename does not overwrite an existing file.
    QFile::remove(ruta);
    if (!QFile::rename(info.filePath(), ruta))
      throw EZipError(QStringLiteral("No se pudo escribir el archivo ") + ruta);
  }
}

}  // namespace

void Comprimir(const QString& origen, const QString& archivo, const Progreso& progreso) {
  const Contenido c = contenido(origen);
  qint64 total = 0;
  for (const QString& nombre : c.archivos)
    total += QFileInfo(c.base + QLatin1Char('/') + nombre).size();
  // QSaveFile writes to a temporary file and replaces the target only on commit, so an exception
  // before commit leaves an existing archive untouched.
  QSaveFile salida(archivo);
  if (!salida.open(QIODevice::WriteOnly))
    throw EZipError(QStringLiteral("No se pudo crear el archivo comprimido ") + archivo + ": " +
                    salida.errorString());
  Escritor zip(salida, Z_BEST_COMPRESSION);
  // All folders are written first, as empty stored entries, followed by the files in sorted order.
  for (const QString& carpeta : c.carpetas) zip.Carpeta(carpeta);
  Avance avance{progreso, total};
  std::vector<char> bloque(kBloque);
  for (const QString& nombre : c.archivos) {
    QFile entrada(c.base + QLatin1Char('/') + nombre);
    if (!entrada.open(QIODevice::ReadOnly))
      throw EZipError(QStringLiteral("No se pudo leer el archivo ") + entrada.fileName() + ": " +
                      entrada.errorString());
    zip.Abrir(nombre);
    qint64 n;
    while ((n = entrada.read(bloque.data(), qint64(bloque.size()))) > 0) {
      zip.Escribir(bloque.data(), n);
      avance.sumar(n);
    }
    if (n < 0)
      throw EZipError(QStringLiteral("No se pudo leer el archivo ") + entrada.fileName() + ": " +
                      entrada.errorString());
  }
  // Terminar must come before commit: it writes the remaining pieces and the central directory.
  zip.Terminar();
  if (!salida.commit())
    throw EZipError(QStringLiteral("No se pudo escribir el archivo comprimido ") + archivo + ": " +
                    salida.errorString());
  if (progreso) progreso(100);
}

int Descomprimir(const QString& archivo, const QString& destino, const Progreso& progreso,
                 const Limites& limites) {
  // Building the Lector checks every entry against the limits and the path rules, so a bad archive
  // fails before anything is written.
  const Lector zip(archivo, limites);
  const QString carpetaDestino = QDir::cleanPath(QFileInfo(destino).absoluteFilePath());
  const QString padre = QFileInfo(carpetaDestino).absolutePath();
  if (!QDir().mkpath(padre))
    throw EZipError(QStringLiteral("No se pudo crear la carpeta ") + padre);
  // The working folder sits beside the destination under the same parent, so the final renames
  // stay within one file system. QTemporaryDir removes it, with whatever is left in it, when the
  // function ends.
  QTemporaryDir preparado(padre + QStringLiteral("/.descompresion-XXXXXX"));
  if (!preparado.isValid())
    throw EZipError(QStringLiteral("No se pudo crear una carpeta de trabajo en ") + padre);

  qint64 total = 0;
  for (const auto& p : zip.Entradas()) total += p.tamanio;
  Avance avance{progreso, total};
  int archivos = 0;
  for (std::size_t i = 0; i < zip.Entradas().size(); ++i) {
    const Lector::Entrada& p = zip.Entradas()[i];
    const QString ruta = preparado.path() + QLatin1Char('/') + p.nombre;
    if (p.carpeta) {
      if (!QDir().mkpath(ruta))
        throw EZipError(QStringLiteral("No se pudo crear la carpeta ") + ruta);
      continue;
    }
    // Folders above a file may have no entry of their own, so they are made here.
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile salida(ruta);
    if (!salida.open(QIODevice::WriteOnly))
      throw EZipError(QStringLiteral("No se pudo crear el archivo ") + ruta + ": " +
                      salida.errorString());
    zip.Leer(i, [&](const char* datos, qint64 n) {
      if (salida.write(datos, n) != n)
        throw EZipError(QStringLiteral("No se pudo escribir el archivo ") + ruta + ": " +
                        salida.errorString());
      avance.sumar(n);
    });
    ++archivos;
  }
  // Nothing reaches the destination until every entry has been unpacked and its size verified.
  colocar(preparado.path(), carpetaDestino);
  if (progreso) progreso(100);
  return archivos;
}

}  // namespace empaque
