// Empaque.h — ZIP archives: packing a file or a folder, and unpacking an archive safely.
#pragma once
#include <QString>
#include <functional>
#include <stdexcept>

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

// The most an archive may hold; an archive beyond any of them is refused before anything is
// written.
struct Limites {
  qint64 archivo = qint64(4) << 30;  // size of the archive file
  qint64 entrada = qint64(1) << 30;  // unpacked size of one entry
  qint64 total = qint64(4) << 30;    // unpacked size of all entries
  qint64 entradas = 100000;          // number of entries
};

// Packs a file, or every file and folder under a folder (links are not followed), into a new
// archive at the highest deflate level. A failure leaves no archive behind.
void Comprimir(const QString& origen, const QString& archivo, const Progreso& progreso = {});

// Unpacks every entry into the destination folder, re-creating folders and replacing files, and
// returns the number of files. Entries whose path leaves the folder, links, encrypted entries
// and archives beyond the limits are refused; on any failure the destination is left as it was.
int Descomprimir(const QString& archivo, const QString& destino, const Progreso& progreso = {},
                 const Limites& limites = {});

}  // namespace empaque
