// qvMigracionesFD.h — teacher-record transfer files: one teacher of a presentation exported to a
// file, and such a file imported into a presentation, adding the teacher or replacing the record
// of the teacher with the same CUIT. Both go through a temporary teacher-record database.
#pragma once
#include <QString>
#include <vector>

#include "session/qvMigraciones.h"

class QLabel;
class QProgressBar;
class TDataSet;

namespace qv {

void qvAsignarControlesProgresoFD(QProgressBar* barra, QLabel* etiqueta);
void qvAsignarControlesProgresoFD(TProgresoMigracion receptor);
void qvMostrarProgresoFD(int porcentaje);
void qvMostrarEstadoFD(const QString& texto);

void qvExportarFichaDocente(const QString& esquema, int docente, const QString& archivo);
// A teacher whose CUIT matches one of the presentation replaces that teacher's record, unless
// that teacher's current positions are linked to posts of the presented programmes: then the
// import is refused and nothing changes. Rows of the file of kinds that no copied list holds are
// left out, and the program's log counts them table by table.
void qvImportarFichaDocente(const QString& esquema, const QString& archivo);

// The row copy of the teacher-record transfers: the one of qvCopiarTabla.
void qvCopiarTablaFD(TDataSet& origen, TDataSet& destino,
                     const std::vector<TDataSet*>& detallesOrigen,
                     const std::vector<TDataSet*>& detallesDestino, bool vaciarPrimero,
                     bool agregar, TqvMapaClaves* mapa = nullptr);

// "APELLIDO Nombre": the surname's letters a-z in upper case, a space and the name.
QString qvNombreDocenteTransferencia(const QString& apellido, const QString& nombre);

// False for a CUIT that names nobody: null, empty, "-" or "00-00000000-0".
bool qvCuitIdentifica(const QVariant& cuit);

}  // namespace qv
