// plxRevision.h — the checks of a questionnaire definition file that need no data: links to detail
// points, event numbers and actions, list lengths, required items and the counts of the content
// plan. Each fault names the file, the 1-based line and the attribute.
#pragma once
#include <QString>
#include <QStringList>

namespace plx {

// Points and items that the content plan gives a file.
struct TCuentaArchivo {
  const char* archivo;
  int visibles;
  int detalles;
  int items;
};

// The faults of the file at the path, read by the framework; the counts are checked when given.
QStringList plxRevisarArchivo(const QString& ruta, const TCuentaArchivo* cuenta = nullptr);

}  // namespace plx
