// qvArchivos.h — file work of the core: recursive deletion, copy with progress, packing and
// unpacking ZIP archives.
#pragma once
#include <QString>
#include <functional>

class QIODevice;

namespace qv {

// Status text and percentage of a copy.
using ProgresoCopia = std::function<void(const QString& texto, int porcentaje)>;
// Percentage of a packing or unpacking.
using ProgresoZip = std::function<void(int porcentaje)>;

// Deletes everything a folder holds, and the folder itself when asked. Links are removed, never
// followed; what cannot be deleted stays, without an error.
void qvEliminar(const QString& carpeta, bool eliminarCarpeta);

// Writes a file where the user chose it: escribir fills a file set aside in the destination's
// folder, which takes the destination's name only once it is whole. When any write fails (a full
// disk, a folder that went away) or escribir raises, no new file remains, a file that was there
// keeps its content, and EInOutError is raised with the reason (escribir's own exception passes
// unchanged).
void qvGuardarArchivo(const QString& destino, const std::function<void(QIODevice&)>& escribir);

// Copies origen to destino in 500-byte blocks, keeping the window responsive and reporting
// "Copiando..." with the percentage, through qvGuardarArchivo. Copying a file onto itself is
// refused. On any failure no partial destination remains (a destination that existed keeps its old
// content) and EInOutError is raised with the reason.
void qvCopiar(const QString& origen, const QString& destino, const ProgresoCopia& progreso = {});

// Packs a file, or a folder (optionally followed by the mask "\*.*" or "/*.*"), into the archive
// at the highest level. Raises qv::Exception when the packing fails.
void qvComprimir(const QString& origen, const QString& archivo, const ProgresoZip& progreso = {});

// Unpacks the archive into the folder and returns the number of files. An unsafe or damaged
// archive is refused and qv::Exception is raised with the reason. It is unpacked inside
// "Temporales" first, then moved into the folder; after a failure the folder is as it was.
int qvDescomprimir(const QString& archivo, const QString& destino,
                   const ProgresoZip& progreso = {});

}  // namespace qv
