// Empaque.h — ZIP archives: packing a file or a folder, unpacking an archive safely, and writing
// and reading archives entry by entry, in pieces.
#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QIODevice;

namespace empaque {

// A packing or unpacking that could not be done; the message says why, in Spanish.
class EZipError : public std::runtime_error {
 public:
  explicit EZipError(const QString& mensaje)
      : std::runtime_error(mensaje.toStdString()), mensaje_(mensaje) {}
  const QString& Message() const { return mensaje_; }

 private:
  QString mensaje_;
};

// Percentage done, 0 to 100.
using Progreso = std::function<void(int porcentaje)>;
// Takes one piece of an entry's data.
using Receptor = std::function<void(const char* datos, qint64 n)>;

// The most an archive may hold; an archive beyond any of them is refused before anything is
// written.
struct Limites {
  qint64 archivo = qint64(4) << 30;  // size of the archive file
  qint64 entrada = qint64(1) << 30;  // unpacked size of one entry
  qint64 total = qint64(4) << 30;    // unpacked size of all entries
  qint64 entradas = 100000;          // number of entries
};

// zlib's default compression level, the one its deflate speed is tuned for.
constexpr int NivelPredeterminado = -1;

// The Spanish text of one of libzip's error codes (ZIP_ER_...).
QString TextoError(int codigo);

// Writes an archive on a device that can seek (a file, a buffer), one entry after another; a
// file entry's data is deflated as it arrives. An archive is limited to 4 GB and 65535 entries.
class Escritor {
 public:
  // nivel: zlib's compression level, 1 to 9, or NivelPredeterminado.
  Escritor(QIODevice& salida, int nivel);
  ~Escritor();
  // A folder entry; the name ends with "/".
  void Carpeta(const QString& nombre);
  // Starts a file entry, ending the one before; its data follows through Escribir.
  void Abrir(const QString& nombre);
  void Escribir(const char* datos, qint64 n);
  void Escribir(const QByteArray& datos) { Escribir(datos.constData(), datos.size()); }
  // Ends the last entry and writes the archive's directory.
  void Terminar();

 private:
  struct Estado;
  std::unique_ptr<Estado> e_;
};

// An archive open for reading. Opening checks every entry before anything is read: its path must
// stay inside the archive's folder, it must be no link, special file or encrypted entry, and the
// archive must be within the limits. Reading an entry checks its size and its CRC.
class Lector {
 public:
  struct Entrada {
    QString nombre;  // relative path, "/"-separated, without a trailing "/"
    qint64 tamanio;  // unpacked size; 0 for a folder
    bool carpeta;
  };
  // An archive file; its name appears in the messages.
  explicit Lector(const QString& archivo, const Limites& limites = {});
  // An archive in memory; the bytes must outlive the reader. The name appears in the messages.
  Lector(const QByteArray& datos, const QString& nombre, const Limites& limites = {});
  ~Lector();
  const std::vector<Entrada>& Entradas() const;
  // Hands the data of the i-th entry, a file, to the receiver in pieces.
  void Leer(std::size_t i, const Receptor& recibir) const;
  QByteArray LeerTodo(std::size_t i) const;

 private:
  struct Estado;
  std::unique_ptr<Estado> e_;
};

// Packs a file, or every file and folder under a folder (links are not followed), into a new
// archive at the highest deflate level. A failure leaves no archive behind.
void Comprimir(const QString& origen, const QString& archivo, const Progreso& progreso = {});

// Unpacks every entry into the destination folder, re-creating folders and replacing files, and
// returns the number of files. Entries that Lector refuses and archives beyond the limits are
// refused; on any failure the destination is left as it was.
int Descomprimir(const QString& archivo, const QString& destino, const Progreso& progreso = {},
                 const Limites& limites = {});

}  // namespace empaque
