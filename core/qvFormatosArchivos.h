// qvFormatosArchivos.h — the transfer files' extensions and the filters of their file dialogs.
// A filter is written "Descripción|*.ext;*.otra"; qvFiltroQt turns it into Qt's form.
#pragma once
#include <QString>

namespace qv {

// "fgc32": an exported programme.
QString qvExtensionCarrera();
// "Archivos de carreras|*.fgc32".
QString qvFiltroCarrera();
// "fgu32": an exported academic unit.
QString qvExtensionUA();
// "Archivos de Unidades Académicas|*.fgu32;*.fgu39gal": current and older unit files.
QString qvFiltroUA();
// "fgu39gal": an academic unit of the older version, only ever imported.
QString qvExtensionUAAntigua();
// True when the file's extension is the older unit one, in any case.
bool qvEsArchivoUAAntiguo(const QString& archivo);

// "fd06": an exported teacher record; "fdqv" files are read as the same kind.
QString qvExtensionFicha();
// "Fichas del docente 2006|*.fd06": what an export saves.
QString qvFiltroFichaExportar();
// "Fichas del docente compatibles|*.fd06;*.fdqv": what an import accepts.
QString qvFiltroFichaImportar();

// "Descripción|*.a;*.b" → "Descripción (*.a *.b)"; several filters joined by "|" pair up in turn
// and come back separated by ";;".
QString qvFiltroQt(const QString& filtro);

}  // namespace qv
