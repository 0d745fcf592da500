// nxCatalogo.h — what opening a table needs of the server's catalogue, read once per table.
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

class TnxDatabase;

// A table of a database's schema as the catalogue describes it.
struct TnxFichaTabla {
  QString nombre;                       // as the server spells it
  QStringList columnas;                 // in the table's order
  QStringList clave;                    // the primary key's columns, in the key's order
  QHash<QString, QStringList> indices;  // lower-case index name -> its columns, in order
};

// The table of the database's schema named so (ignoring case), or false when there is none.
// The facts are read in one request the first time a program asks for a table of a schema of a
// server, and kept: a schema's tables change only when the server is upgraded, which the
// program's next start sees.
bool nxFichaTabla(TnxDatabase& base, const QString& tabla, TnxFichaTabla& ficha);
