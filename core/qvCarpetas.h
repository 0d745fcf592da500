// qvCarpetas.h — where the program's files live: the program folder and its system files, and
// the per-user work folder that holds "Temporales", "Registro", "PLX" and "ErroresBD.txt".
#pragma once
#include <QString>
#include <functional>

namespace qv {

// The folder of the executable, with a trailing "/".
QString qvCarpetaSistema();
// Looks for the program's files in another folder (tests); an empty text restores the
// executable's folder.
void qvFijarCarpetaSistema(const QString& carpeta);

// The user's own work folder (created when missing, as every work folder, readable by the user
// only), with a trailing "/". Every work path of the program is built from it: the program folder
// may be shared and read-only.
QString qvCarpetaTrabajo();
// Moves the work folder elsewhere (tests); an empty text restores the user's folder.
void qvFijarCarpetaTrabajo(const QString& carpeta);

// The work folders and files, each with a trailing "/" when it is a folder.
QString qvCarpetaTemporales();
QString qvCarpetaRegistro();
QString qvCarpetaPLX();
QString qvArchivoErroresBD();

// Where a system file is: beside the program, else in the installed data folder
// (<prefix>/share/formalia); the path beside the program when it is in neither.
QString qvArchivoSistema(const QString& nombre);

// Creates a folder, with the missing ones above it, readable by the user only (0700); an existing
// folder is left as it is. True when the folder is there.
bool qvCrearCarpetaPrivada(const QString& carpeta);
// Creates "Temporales" (one level; nothing happens if it exists).
void qvCrearTemporal();
// Deletes "Temporales" with its content.
void qvEliminarTemporales();

// Free bytes on the file system of the work folder.
qint64 qvEspacioLibre();
// Replaces the free-space query (tests); an empty function restores the real one.
void qvFijarConsultaEspacioLibre(std::function<qint64()> consulta);
// "1023,99 MB", "1,00 GB": two decimals with the locale's separator, GB from 1024 MB on.
QString qvEspacioLibreTexto();
// The same text for a given number of bytes.
QString qvEspacioTexto(qint64 bytes);

}  // namespace qv
