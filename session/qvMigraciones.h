// qvMigraciones.h — presentation transfer files: an academic unit or one programme exported to a
// file and imported from one (older unit files converted on the way), the progress they report,
// and the row copy that moves a programme or a teacher record between two module lists.
//
// Every file is the server's archive of a database. Whatever the outcome, a transfer frees the
// module lists it made, leaves no global module list, deletes the temporary database it made and
// removes its work files.
#pragma once
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class TDataSet;
class TdmSolicitudes;
class TnxMemQuery;
class TqvListaModulos;

namespace qv {

// Where a transfer reports: a status text and a percentage.
using TProgresoMigracion = std::function<void(const QString& texto, int porcentaje)>;

// A progress binding: a bar and a label, or a receiver of both values; unset, it does nothing.
class TqvEnlaceProgreso {
 public:
  void Asignar(QProgressBar* barra, QLabel* etiqueta);
  void Asignar(TProgresoMigracion receptor);
  // Each processes pending messages after writing.
  void Progreso(int porcentaje);
  void Estado(const QString& texto);

 private:
  void Avisar();
  QPointer<QProgressBar> barra_;
  QPointer<QLabel> etiqueta_;
  TProgresoMigracion receptor_;
  QString texto_;
  int porcentaje_ = 0;
};

void qvAsignarControlesProgreso(QProgressBar* barra, QLabel* etiqueta);
void qvAsignarControlesProgreso(TProgresoMigracion receptor);
void qvMostrarProgreso(int porcentaje);
void qvMostrarEstado(const QString& texto);

void qvExportarUnidadAcademica(const QString& esquema, const QString& archivo);
void qvExportarCarrera(const QString& esquema, int carrera, const QString& archivo);
// Creates the database esquema from the file (an older ".fgu39gal" file converted first); a file
// without the academic unit is refused and leaves nothing.
void qvImportarUnidadAcademica(const QString& esquema, const QString& archivo);
// Adds the file's one programme to the academic-unit presentation esquema.
void qvImportarCarrera(const QString& esquema, const QString& archivo);

// The old key → new key of every row a transfer copied, by key field (ignoring case).
class TqvMapaClaves {
 public:
  void Registrar(const QString& campo, qint64 anterior, qint64 nueva);
  // The new key of a copied row; none for a row the transfer did not copy.
  std::optional<qint64> Nueva(const QString& campo, qint64 anterior) const;
  bool Copiada(const QString& campo, qint64 anterior) const;
  // How many rows of that key field were copied.
  qsizetype Cantidad(const QString& campo) const;

 private:
  QHash<QString, QHash<qint64, qint64>> claves_;
};

// Copies every row of origen into destino by field name (ignoring case), then for each row each
// pair of details (detallesOrigen[i] into detallesDestino[i]) with the same flags. Never copied:
// the target's IdentityField, its master and detail link fields, "idDomicilios" and "idFichas".
// Fields of different types take the value as text; text is cut to the target field's size.
// vaciarPrimero empties the target first (keeping its master); agregar appends a row per source
// row, else the target's current row is edited (a target without rows gets a new one). Each post
// reaches the server through the target's own statements. The data sets stay open.
// With a key map: a field naming a row copied earlier in the transfer takes that row's new key,
// each copied row's keys are recorded, and a row already copied is not copied again.
void qvCopiarTabla(TDataSet& origen, TDataSet& destino,
                   const std::vector<TDataSet*>& detallesOrigen,
                   const std::vector<TDataSet*>& detallesDestino, bool vaciarPrimero, bool agregar,
                   TqvMapaClaves* mapa = nullptr);

// ---- What the teacher-record transfers share with these.

// "El archivo comprimido no es válido: " + the reason, as the server's refusals read.
[[noreturn]] void qvArchivoNoValido(const QString& motivo);
// Runs the work on the file the user chose: a refusal of the archive (qvArchivoNoValido's or the
// server's) names that file, "El archivo comprimido \"" + its path + "\" no es válido: " + the
// reason.
void qvConArchivoDelUsuario(const QString& archivo, const std::function<void()>& trabajo);
// Sends the file to the server to become the database esquema: a file above what a transfer row
// holds is refused before it is read, one that cannot be read raises a file error. A refusal of
// the archive names delUsuario, the file the user chose, when the file sent is a work copy of it.
void qvEnviarArchivo(const QString& archivo, const QString& esquema,
                     const QString& delUsuario = QString());
// Copies the work folder's archive of the database to the chosen file.
void qvEntregarArchivo(const QString& esquema, const QString& archivo);
// Refuses the database just unpacked from the user's file, and removes it, unless the query
// counts exactly one row: "El archivo seleccionado \"" + the file + "\" no es un archivo de " +
// clase + " válido.".
void qvExigirClase(const QString& esquema, const QString& archivo, const QString& sql,
                   const QString& clase);
// A data set of a module of the list; EqvDeclaracion naming both when absent.
TnxMemQuery& qvDataSetDe(const TqvListaModulos& lista, const char* modulo, const char* nombre);
// The list's presentation module.
TdmSolicitudes& qvSolicitudes(const TqvListaModulos& lista);
// Runs the copy inside a transaction of the receiving database; a failure rolls it back, reports
// progress 0 and the error text, and goes on.
void qvCopiarEnTransaccion(TdmSolicitudes& destino, TqvEnlaceProgreso& enlace, const QString& error,
                           const std::function<void()>& copia);
// The largest file a transfer row holds.
constexpr qint64 kTamanioMaximoArchivo = qint64(1) << 30;

// One transfer's resources, released in every outcome: the module lists (the global one among
// them), the temporary databases (deleted by name) and the work files.
class TqvRecursosTransferencia {
 public:
  TqvRecursosTransferencia();
  ~TqvRecursosTransferencia();
  TqvRecursosTransferencia(const TqvRecursosTransferencia&) = delete;
  TqvRecursosTransferencia& operator=(const TqvRecursosTransferencia&) = delete;

  // The global module list, the one the data modules' handlers reach while rows are posted.
  TqvListaModulos& ListaGlobal();
  // A list of the transfer's own.
  TqvListaModulos& Lista();
  void BaseTemporal(const QString& nombre) { bases_ << nombre; }
  void ArchivoTemporal(const QString& ruta) { archivos_ << ruta; }
  // The transfer succeeded: a failure while releasing is reported.
  void Liberar();

 private:
  void LiberarListas();
  void EliminarBases(bool informar);
  std::vector<std::unique_ptr<TqvListaModulos>> listas_;
  bool global_ = false;
  QStringList bases_, archivos_;
};

}  // namespace qv
