// plxRevision.h — the checks of a questionnaire definition file that need no data: links to detail
// points, event numbers and actions, list lengths, required items and the counts of the content
// plan. Each fault names the file, the 1-based line and the attribute.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "framework/plxClasses.h"
#include "framework/plxItems.h"

namespace plx {

// Points and items that the content plan gives a file.
struct TCuentaArchivo {
  const char* archivo;
  int visibles;
  int detalles;
  int items;
};

// An item of a file with the index of its point; its ID is its 0-based line.
struct TItemLeido {
  TItem item;
  int punto;
};

// Every item of every point of an analysed file, in file order.
std::vector<TItemLeido> plxLeerItems(TArchivoPLX& archivo);

// A fault as the lint reports it: the file, the 1-based line of the 0-based one given, the
// attribute and the reason.
QString plxFalta(const QString& archivo, int linea, const QString& atributo, const QString& motivo);

// The faults of the file at the path, read by the framework; the counts are checked when given.
QStringList plxRevisarArchivo(const QString& ruta, const TCuentaArchivo* cuenta = nullptr);

}  // namespace plx
