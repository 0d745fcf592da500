/*
 * Moves academic units and programmes between server schemas and packed files, reporting progress
 * through one shared link that drives a bar and label or a callback. A unit travels whole: its
 * schema is compacted to a file, or a file is unpacked into a schema, after older unit files are
 * converted. A programme travels row by row: two module lists are built, one on each schema, and
 * qvCopiarTabla copies data sets in the order of kPasosCarrera, with a TqvMapaClaves turning
 * source identity keys into the keys of their copies so detail rows point at copied masters. Each
 * operation first puts a TqvRecursosTransferencia on the stack, which releases its lists,
 * temporary schemas and files on Liberar or when it goes out of scope.
 */
#include "session/qvMigraciones.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QStringList>

#include "core/qvArchivos.h"
#include "core/qvCarpetas.h"
#include "core/qvExcepciones.h"
#include "core/qvFormatosArchivos.h"
#include "core/qvFunciones.h"
#include "platform/db/DB.h"
#include "platform/db/DBText.h"
#include "platform/nx/nxEmpaquetado.h"
#include "platform/nx/nxErrores.h"
#include "platform/zip/Empaque.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "session/qvModuloDatos.h"

namespace qv {

// ---- Progress

void TqvEnlaceProgreso::Asignar(QProgressBar* barra, QLabel* etiqueta) {
  // Binding controls drops any callback but keeps the last text and percentage; whichever Asignar
  // ran last decides where reports go.
  barra_ = barra;
  etiqueta_ = etiqueta;
  receptor_ = {};
}

// Binding a callback drops the controls and resets the stored text and percentage, so the
// receiver's first report starts from an empty text and 0.
void TqvEnlaceProgreso::Asignar(TProgresoMigracion receptor) {
  barra_ = nullptr;
  etiqueta_ = nullptr;
  receptor_ = std::move(receptor);
  texto_.clear();
  porcentaje_ = 0;
}

void TqvEnlaceProgreso::Progreso(int porcentaje) {
  porcentaje_ = porcentaje;
  if (barra_) barra_->setValue(porcentaje);
  Avisar();
}

void TqvEnlaceProgreso::Estado(const QString& texto) {
  texto_ = texto;
  if (etiqueta_) etiqueta_->setText(texto);
  Avisar();
}

// The callback always gets both the last text and the last percentage, so a percentage-only update
// repeats the previous text. Events are processed only when something is bound and an application
// exists, which lets the bar repaint during long synchronous work.
void TqvEnlaceProgreso::Avisar() {
  if (receptor_) receptor_(texto_, porcentaje_);
  if ((barra_ || etiqueta_ || receptor_) && QCoreApplication::instance())
    QCoreApplication::processEvents();
}

namespace {

// One link for the whole process, made on first use; every transfer here reports through it, so
// binding new controls redirects all later reports.
TqvEnlaceProgreso& enlace() {
  static TqvEnlaceProgreso e;
  return e;
}

void progreso(int porcentaje) {
  enlace().Progreso(porcentaje);
}
void estado(const QString& texto) {
  enlace().Estado(texto);
}

const QString kFinalizada = QStringLiteral("Operación finalizada exitosamente.");
const QString kCopiando = QStringLiteral("Copiando archivo al destino...");
const QString kLiberando = QStringLiteral("Liberando acceso a datos...");
const QString kTemporales = QStringLiteral("Creando archivos temporales...");

// Every server call goes through here, so without a session each operation fails with this message
// before doing any work.
TdmCliente& cliente() {
  if (!dmCliente) throw Exception(QStringLiteral("No hay una sesión iniciada con el servidor."));
  return *dmCliente;
}

QString conectando(const QString& esquema) {
  return QStringLiteral("Conectando al identificador ") + esquema + QStringLiteral("...");
}

}  // namespace

void qvAsignarControlesProgreso(QProgressBar* barra, QLabel* etiqueta) {
  enlace().Asignar(barra, etiqueta);
}
void qvAsignarControlesProgreso(TProgresoMigracion receptor) {
  enlace().Asignar(std::move(receptor));
}
void qvMostrarProgreso(int porcentaje) {
  progreso(porcentaje);
}
void qvMostrarEstado(const QString& texto) {
  estado(texto);
}

// ---- Files and resources

void qvArchivoNoValido(const QString& motivo) {
  // The prefix marks the error as being about the user's file; qvConArchivoDelUsuario recognises
  // it by this code and prefix.
  throw EnxDatabaseError(nxCodigo::ErrorCliente, nxArchivoNoValido + motivo);
}

// Only errors raised through qvArchivoNoValido are rewritten, into a message naming the user's
// file in native separators followed by the reason with the prefix cut off; any other exception
// passes unchanged.
void qvConArchivoDelUsuario(const QString& archivo, const std::function<void()>& trabajo) {
  try {
    trabajo();
  } catch (const EnxDatabaseError& e) {
    if (e.ErrorCode() != nxCodigo::ErrorCliente || !e.Message().startsWith(nxArchivoNoValido))
      throw;
    throw EnxDatabaseError(nxCodigo::ErrorCliente,
                           QStringLiteral("El archivo comprimido \"%1\" no es válido: %2")
                               .arg(QDir::toNativeSeparators(archivo),
                                    e.Message().mid(nxArchivoNoValido.size())));
  }
}

// The file sent may be a work copy while errors name delUsuario when given. The size is checked
// only for an existing file; a missing one is left for DescompactarEsquema to report.
void qvEnviarArchivo(const QString& archivo, const QString& esquema, const QString& delUsuario) {
  qvConArchivoDelUsuario(delUsuario.isEmpty() ? archivo : delUsuario, [&] {
    const QFileInfo info(archivo);
    if (info.exists() && info.size() > kTamanioMaximoArchivo)
      qvArchivoNoValido(QStringLiteral("supera el tamaño máximo de 1 GB."));
    cliente().DescompactarEsquema(archivo, esquema);
  });
}

void qvEntregarArchivo(const QString& esquema, const QString& archivo) {
  // Copies the schema's packed file, so it must follow CompactarEsquema for that schema.
  qvCopiar(TdmCliente::ArchivoEsquema(esquema), archivo);
}

TqvRecursosTransferencia::TqvRecursosTransferencia() = default;

// Lists go first so their modules let go of the schemas before those are dropped; drop failures
// are swallowed because this may run while an exception unwinds; then the registered files and
// folders are removed.
TqvRecursosTransferencia::~TqvRecursosTransferencia() {
  LiberarListas();
  EliminarBases(false);
  for (const QString& ruta : archivos_) {
    if (QFileInfo(ruta).isDir())
      qvEliminar(ruta, true);
    else
      QFile::remove(ruta);
  }
}

TqvListaModulos& TqvRecursosTransferencia::ListaGlobal() {
  // Marks the global list as taken so LiberarListas frees its modules and the list itself.
  global_ = true;
  return qvCrearListaModulosGlobal();
}

TqvListaModulos& TqvRecursosTransferencia::Lista() {
  // Each call adds a separately owned list; the returned reference stays valid until
  // LiberarListas.
  listas_.push_back(std::make_unique<TqvListaModulos>());
  return *listas_.back();
}

void TqvRecursosTransferencia::LiberarListas() {
  if (global_) {
    if (TqvListaModulos* global = qvListaModulosGlobal()) global->LiberarModulos();
    qvLiberarListaModulosGlobal();
    global_ = false;
  }
  for (auto& lista : listas_) lista->LiberarModulos();
  listas_.clear();
}

void TqvRecursosTransferencia::EliminarBases(bool informar) {
  // The names are taken out before dropping, so each schema gets at most one drop attempt, even
  // when the destructor follows a failed Liberar; with informar the first failure stops the loop.
  const QStringList bases = std::exchange(bases_, {});
  for (const QString& base : bases) {
    try {
      cliente().EliminarEsquema(base);
    } catch (...) {
      if (informar) throw;
    }
  }
}

void TqvRecursosTransferencia::Liberar() {
  // Unlike the destructor, reports the first schema that cannot be dropped.
  LiberarListas();
  EliminarBases(true);
}

// ---- The row copy

void TqvMapaClaves::Registrar(const QString& campo, qint64 anterior, qint64 nueva) {
  // Field names are lowered so lookups ignore case; registering the same old key again replaces
  // its new key.
  claves_[campo.toLower()].insert(anterior, nueva);
}

std::optional<qint64> TqvMapaClaves::Nueva(const QString& campo, qint64 anterior) const {
  const auto tabla = claves_.constFind(campo.toLower());
  if (tabla == claves_.constEnd()) return std::nullopt;
  const auto clave = tabla->constFind(anterior);
  if (clave == tabla->constEnd()) return std::nullopt;
  return *clave;
}

bool TqvMapaClaves::Copiada(const QString& campo, qint64 anterior) const {
  return Nueva(campo, anterior).has_value();
}

qsizetype TqvMapaClaves::Cantidad(const QString& campo) const {
  // An unknown field yields an empty table, hence 0.
  return claves_.value(campo.toLower()).size();
}

namespace {

void abrirConMaestro(TDataSet& dataSet) {
  // The master is opened first so the detail has a master row to follow when it opens.
  TDataSource* fuente = dataSet.MasterSource();
  if (fuente && fuente->DataSet() && !fuente->DataSet()->Active()) fuente->DataSet()->Open();
  if (!dataSet.Active()) dataSet.Open();
}

void vaciar(TDataSet& dataSet) {
  // A memory query empties in one call; any other data set deletes from its first row until empty.
  if (auto* consulta = dynamic_cast<TnxMemQuery*>(&dataSet)) {
    consulta->Vaciar();
    return;
  }
  dataSet.First();
  while (!dataSet.IsEmpty()) dataSet.Delete();
}

QString identidad(const TDataSet& dataSet) {
  const auto* consulta = dynamic_cast<const TnxMemQuery*>(&dataSet);
  // Only memory queries declare an identity field; for other data sets the empty name turns key
  // mapping off.
  return consulta ? consulta->IdentityField : QString();
}

// The target's fields that a copy never writes: its key and the fields that link it.
QStringList camposExcluidos(const TDataSet& destino) {
  // Link fields are ';'-separated lists; empty parts are skipped and names trimmed so entries with
  // spaces still match case-insensitively.
  QStringList nombres = destino.DetailFields().split(QLatin1Char(';'), Qt::SkipEmptyParts) +
                        destino.MasterFields().split(QLatin1Char(';'), Qt::SkipEmptyParts);
  nombres << QStringLiteral("idDomicilios") << QStringLiteral("idFichas") << identidad(destino);
  for (QString& nombre : nombres) nombre = nombre.trimmed();
  return nombres;
}

void copiarCampo(const TField& origen, TField& destino, const TqvMapaClaves* mapa) {
  // A non-null integer whose field name has a mapping is replaced by its new key; this is how a
  // detail's link field reaches the copied master. Example: the map holds idX 7 to 42, so any
  // copied field named idX holding 7 is written as 42.
  if (mapa && !origen.IsNull()) {
    bool entero = false;
    const qint64 valor = origen.AsVariant().toLongLong(&entero);
    if (entero)
      if (const auto nueva = mapa->Nueva(origen.FieldName(), valor)) {
        destino.SetAsVariant(*nueva);
        return;
      }
  }
  // Differing types go through text; same-typed text is cut to the target's size; anything else is
  // copied as is.
  if (origen.DataType() != destino.DataType())
    destino.SetAsString(origen.AsString());
  else if (IsTextType(origen.DataType()) && !origen.IsNull() && destino.Size() > 0)
    destino.SetAsString(TextLeft(origen.AsString(), destino.Size()));
  else
    destino.SetAsVariant(origen.AsVariant());
}

// The source row's key, when the source has one and a map records it.
std::optional<qint64> claveOrigen(const TDataSet& origen, const QString& campo) {
  if (campo.isEmpty()) return std::nullopt;
  const TField* clave = origen.FindField(campo);
  if (!clave || clave->IsNull()) return std::nullopt;
  // Identity keys are read as 64-bit integers.
  return clave->AsVariant().toLongLong();
}

// Puts the row of that key current in the data set, reading it anew when the row is not there
// yet (a row another data set of the list just posted).
void situar(TDataSet& dataSet, const QString& campo, qint64 clave) {
  abrirConMaestro(dataSet);
  // A row posted just now through another data set may be absent until the query is read anew; a
  // second miss is an error.
  if (dataSet.Locate(campo, clave)) return;
  if (auto* q = dynamic_cast<TnxMemQuery*>(&dataSet)) q->Reabrir();
  if (!dataSet.Locate(campo, clave))
    throw Exception(QStringLiteral("No se encontró la fila %1 = %2 en %3.")
                        .arg(campo)
                        .arg(clave)
                        .arg(dataSet.objectName()));
}

// A detail follows the data set of its master's name in the list, which may be another module's
// namesake of the one copied: that one is put on the copied row.
void seguir(TDataSet& detalle, TDataSet& maestro) {
  TDataSource* fuente = detalle.MasterSource();
  TDataSet* actual = fuente ? fuente->DataSet() : nullptr;
  const QString clave = identidad(maestro);
  // Nothing is done when the detail follows this very master, has no master, or the master has no
  // identity field.
  if (!actual || actual == &maestro || clave.isEmpty()) return;
  // Example: a detail in another module follows its own namesake of the master; that namesake is
  // put on the row whose identity equals the one just posted here.
  situar(*actual, clave, maestro.FieldByName(clave)->AsVariant().toLongLong());
}

}  // namespace

void qvCopiarTabla(TDataSet& origen, TDataSet& destino,
                   const std::vector<TDataSet*>& detallesOrigen,
                   const std::vector<TDataSet*>& detallesDestino, bool vaciarPrimero, bool agregar,
                   TqvMapaClaves* mapa) {
  // Copies every source row into destino, then the given detail pairs of that row.
  abrirConMaestro(origen);
  abrirConMaestro(destino);
  if (vaciarPrimero) vaciar(destino);
  const QStringList excluidos = camposExcluidos(destino);
  const QString clave = identidad(destino);
  origen.First();
  while (!origen.Eof()) {
    // Events are processed for each row so the window stays responsive through a long copy.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    std::optional<qint64> anterior;
    if (mapa) anterior = claveOrigen(origen, clave);
    // Rows whose key is already mapped are skipped, so running the same set again, as
    // copiarPorPlan does per plan, copies only rows not yet copied.
    if (anterior && mapa->Copiada(clave, *anterior)) {
      origen.Next();
      continue;
    }
    // Without agregar each source row is written over the target's current row.
    if (agregar)
      destino.Append();
    else
      destino.Edit();
    for (int i = 0; i < origen.FieldCount(); ++i) {
      const TField& campo = *origen.Fields(i);
      TField* receptor = destino.FindField(campo.FieldName());
      if (!receptor || receptor->FieldKind() != fkData ||
          excluidos.contains(receptor->FieldName(), Qt::CaseInsensitive))
        continue;
      copiarCampo(campo, *receptor, mapa);
    }
    destino.Post();
    // The new key is read after Post, from the row the target now holds, and recorded so later
    // rows and sets can refer to it.
    if (anterior)
      mapa->Registrar(clave, anterior.value(),
                      destino.FieldByName(clave)->AsVariant().toLongLong());
    // Details pair up by position, extra ones on either side ignored; both detail sides are first
    // put on the rows just copied and then copied with no details of their own.
    for (size_t i = 0; i < detallesOrigen.size() && i < detallesDestino.size(); ++i) {
      seguir(*detallesOrigen[i], origen);
      seguir(*detallesDestino[i], destino);
      qvCopiarTabla(*detallesOrigen[i], *detallesDestino[i], {}, {}, vaciarPrimero, agregar, mapa);
    }
    origen.Next();
  }
}

// ---- Academic units

void qvExportarUnidadAcademica(const QString& esquema, const QString& archivo) {
  TqvRecursosTransferencia recursos;
  progreso(0);
  estado(QStringLiteral("Convirtiendo el esquema al archivo..."));
  // The work file is registered before compacting, so it is removed even if compaction fails.
  recursos.ArchivoTemporal(TdmCliente::ArchivoEsquema(esquema));
  cliente().CompactarEsquema(esquema);
  progreso(50);
  estado(kCopiando);
  qvEntregarArchivo(esquema, archivo);
  recursos.Liberar();
  estado(kFinalizada);
  progreso(100);
}

namespace {

// An older unit file laid over with the conversion template and packed again; the work file
// that stands for it.
QString convertirArchivoAntiguo(const QString& archivo, TqvRecursosTransferencia& recursos) {
  // The user's file is looked over before its work copy is made: what makes it unfit to unpack
  // is told of that file, never of a work file.
  try {
    // Opening a reader over the file only checks that it can be unpacked; its errors become
    // reasons about the user's file.
    const empaque::Lector revisado(archivo);
  } catch (const empaque::EZipError& e) {
    qvArchivoNoValido(e.Message());
  }
  // The work copy keeps the user's file name in the temporary folder.
  const QString temporales = qvCarpetaTemporales();
  const QString copia = temporales + QFileInfo(archivo).fileName();
  recursos.ArchivoTemporal(copia);
  qvCopiar(archivo, copia);
  QString carpeta;
  // Timestamped folder names are tried until one is not taken.
  do carpeta = temporales + QStringLiteral("TemporaryStorage") + qvMarcaTiempo();
  while (QFileInfo::exists(carpeta));
  recursos.ArchivoTemporal(carpeta);
  if (!QDir().mkpath(carpeta))
    throw EInOutError(QStringLiteral("No se pudo crear la carpeta ") + carpeta + '.');
  try {
    // Unpacking zero entries counts as an empty file.
    if (qvDescomprimir(copia, carpeta) == 0) qvArchivoNoValido(QStringLiteral("está vacío."));
  } catch (const EnxDatabaseError&) {
    // Errors already about the user's file pass unchanged so they are not wrapped twice; any other
    // failure becomes a reason why the file is not valid.
    throw;
  } catch (const Exception& e) {
    qvArchivoNoValido(e.Message());
  }
  const QString plantilla = qvArchivoSistema(QStringLiteral("39.mig.base"));
  if (!QFileInfo(plantilla).isFile())
    throw EInOutError(QStringLiteral("No se encontró el archivo del sistema ") + plantilla + '.');
  // The system template is unpacked over the same folder, its files laid over the user's.
  qvDescomprimir(plantilla, carpeta);
  // The copy is removed and packed again from the folder under the same path, so the returned name
  // stays registered for cleanup.
  QFile::remove(copia);
  qvComprimir(carpeta + QStringLiteral("/*.*"), copia);
  qvEliminar(carpeta, true);
  return copia;
}

bool tieneFilas(const QString& esquema, const QString& sql) {
  TnxDatabase base;
  base.Session = &cliente().nxsSesion;
  base.AliasName = esquema;
  base.Open();
  // Opens a connection on the schema's alias and takes the query's single value; true only when it
  // is 1.
  return nxValor(base.Ejecutar(sql)).toInt() == 1;
}

}  // namespace

void qvExigirClase(const QString& esquema, const QString& archivo, const QString& sql,
                   const QString& clase) {
  bool valida = false;
  // A failing query, such as one on a missing table, counts as a file of the wrong kind.
  try {
    valida = tieneFilas(esquema, sql);
  } catch (const EnxDatabaseError&) {
  }
  if (valida) return;
  // The alias of the rejected schema is deleted before reporting the file.
  cliente().nxsSesion.DeleteAlias(esquema);
  throw Exception(QStringLiteral("El archivo seleccionado \"%1\" no es un archivo de %2 válido.")
                      .arg(QDir::toNativeSeparators(archivo), clase));
}

void qvImportarUnidadAcademica(const QString& esquema, const QString& archivo) {
  TqvRecursosTransferencia recursos;
  progreso(0);
  estado(QStringLiteral("Convirtiendo el archivo en esquema..."));
  QString enviado = archivo;
  if (qvEsArchivoUAAntiguo(archivo))
    qvConArchivoDelUsuario(archivo,
                           [&] { enviado = convertirArchivoAntiguo(archivo, recursos); });
  // The schema is the target itself, so it is not registered for dropping; only work files are
  // released.
  qvEnviarArchivo(enviado, esquema, archivo);
  // A unit file holds one unit, the one of key 1.
  qvExigirClase(esquema, archivo,
                QStringLiteral("SELECT count(*) FROM UnidadesAcademicas "
                               "HAVING every(idUnidadesAcademicas = 1)"),
                QStringLiteral("Unidades Académicas"));
  recursos.Liberar();
  progreso(100);
  estado(kFinalizada);
}

// ---- Programmes

namespace {

// One data set of a programme, in transfer order, with the percentages reported after it
// (-1: none). Per plan: copied once for each of the programme's plans. Overwriting: the new plan
// already holds the set's one row, which the copied row replaces.
struct TPasoCarrera {
  // Names of the module and data set, the same in both lists, followed by the export and import
  // percentages.
  const char* modulo;
  const char* dataSet;
  int exportacion, importacion;
  const char* detalle = nullptr;
  bool porPlan = false;
  bool sobrescribir = false;
};

// Masters come before the sets that refer to them so their keys are mapped first; the first step
// copies the programme row itself, and per-plan steps come after the plans.
constexpr TPasoCarrera kPasosCarrera[] = {
    {"dmEstructuraGobierno", "nxqCarreras", -1, -1},
    {"dmEstructuraGobierno", "nxqCarrerasDatosGenerales", 15, 15},
    {"dmEstructuraGobierno", "nxqComisionesCarreras", -1, -1},
    {"dmFinanciamiento", "nxqIngresosCarrera", -1, -1},
    {"dmFinanciamiento", "nxqEgresosCarrera", 20, 20},
    {"dmPlanesEstudio", "nxqPlanesEstudio", -1, -1},
    {"dmPlanesEstudio", "nxqPlanesEstudioVigentes", 30, 25},
    {"dmPlanesEstudio", "nxqActCurricularesConCorrelativas", 35, 30,
     "nxqActCurricularesCorrelativas", true},
    {"dmPlanesEstudio", "nxqActividadesCurricularesCiclo", -1, -1, nullptr, true},
    {"dmPlanesEstudio", "nxqActividadesCurricularesIntermedio", 40, 35, nullptr, true},
    {"dmCuerpoAcademico", "nxqCuerposAcademicos", 60, 45},
    {"dmAlumnosGraduados", "nxqAlumnosGraduados", -1, -1},
    {"dmAlumnosGraduados", "nxqArticulacionesInstitucion", 65, 50},
    {"dmAlumnosGraduados", "nxqArticulacionesOtraInstitucion", 70, -1},
    {"dmAlumnosGraduados", "nxqAlumnosIngresantes", -1, 55, nullptr, true, true},
    {"dmAlumnosGraduados", "nxqCursantesCohorte", 75, -1, nullptr, true, true},
    {"dmAlumnosGraduados", "nxqGraduadosCohorte", 80, 60, nullptr, true, true},
    {"dmInfraestructuraEquipamiento", "nxqEquipoInformaticoCarrera", 83, 70},
    {"dmInfraestructuraEquipamiento", "nxqSoftwareCarrera", -1, -1},
};

}  // namespace

TnxMemQuery& qvDataSetDe(const TqvListaModulos& lista, const char* modulo, const char* nombre) {
  // Both module and data set are looked up by name, and the data set must be a memory query or the
  // declaration is reported missing.
  QObject* m = lista.BuscarModulo(QLatin1String(modulo));
  auto* q = m ? dynamic_cast<TnxMemQuery*>(qvComponente(*m, QLatin1String(nombre))) : nullptr;
  if (!q)
    throw EqvDeclaracion(QStringLiteral("Falta el conjunto de datos %1.%2.")
                             .arg(QLatin1String(modulo), QLatin1String(nombre)));
  return *q;
}

namespace {

// The data set a per-plan set follows.
TDataSet& maestroDe(TDataSet& dataSet) {
  TDataSource* fuente = dataSet.MasterSource();
  // A per-plan set with no master cannot be run plan by plan.
  if (!fuente || !fuente->DataSet())
    throw EqvDeclaracion(QStringLiteral("El conjunto de datos %1 no sigue a ningún plan.")
                             .arg(dataSet.objectName()));
  return *fuente->DataSet();
}

// Puts the programme's row current in whatever data set the data set follows, up its masters.
void situarCarrera(TDataSet& dataSet, qint64 carrera) {
  const QString campo = QStringLiteral("idCarreras");
  // Walks up the chain of masters and positions the first whose identity field is idCarreras;
  // nothing happens when no master has it.
  for (TDataSource* fuente = dataSet.MasterSource(); fuente && fuente->DataSet();
       fuente = fuente->DataSet()->MasterSource()) {
    if (identidad(*fuente->DataSet()).compare(campo, Qt::CaseInsensitive) == 0) {
      situar(*fuente->DataSet(), campo, carrera);
      return;
    }
  }
}

// The programme a transfer copies: its key in the source and that of its copy.
struct TCarreraCopiada {
  // Both keys stay 0 until the first step has copied the programme row.
  qint64 origen = 0, destino = 0;
};

// Copies a per-plan set once for each plan of the source programme, under the plan's copy.
void copiarPorPlan(TDataSet& origen, TDataSet& destino,
                   const std::vector<TDataSet*>& detallesOrigen,
                   const std::vector<TDataSet*>& detallesDestino, bool agregar, TqvMapaClaves& mapa,
                   const TCarreraCopiada& carrera) {
  // Both sides' plan sets are put under the programme, then each source plan's copy is made
  // current before the set is copied under it.
  TDataSet& planesOrigen = maestroDe(origen);
  TDataSet& planesDestino = maestroDe(destino);
  situarCarrera(planesOrigen, carrera.origen);
  situarCarrera(planesDestino, carrera.destino);
  abrirConMaestro(planesOrigen);
  abrirConMaestro(planesDestino);
  const QString clave = identidad(planesDestino);
  for (planesOrigen.First(); !planesOrigen.Eof(); planesOrigen.Next()) {
    const auto anterior = claveOrigen(planesOrigen, clave);
    // Plans are copied by earlier steps, so a plan without a mapped copy is an error.
    const auto nueva = anterior ? mapa.Nueva(clave, *anterior) : std::nullopt;
    if (!nueva)
      throw Exception(QStringLiteral("No se encontró la copia del plan de estudios %1.")
                          .arg(anterior.value_or(0)));
    situar(planesDestino, clave, *nueva);
    qvCopiarTabla(origen, destino, detallesOrigen, detallesDestino, false, agregar, &mapa);
  }
}

void copiarCarrera(const TqvListaModulos& origen, const TqvListaModulos& destino, bool exportar) {
  // One map serves every step, so any set can translate keys copied by any earlier set.
  TqvMapaClaves mapa;
  TCarreraCopiada carrera;
  for (const TPasoCarrera& paso : kPasosCarrera) {
    TnxMemQuery& o = qvDataSetDe(origen, paso.modulo, paso.dataSet);
    TnxMemQuery& d = qvDataSetDe(destino, paso.modulo, paso.dataSet);
    std::vector<TDataSet*> detO, detD;
    if (paso.detalle) {
      detO.push_back(&qvDataSetDe(origen, paso.modulo, paso.detalle));
      detD.push_back(&qvDataSetDe(destino, paso.modulo, paso.detalle));
    }
    if (paso.porPlan) {
      // Overwriting steps pass agregar false, so each plan's copied row is written over the row
      // the new plan already holds.
      copiarPorPlan(o, d, detO, detD, !paso.sobrescribir, mapa, carrera);
    } else {
      // The first step is not positioned: no programme keys exist yet.
      if (&paso != &kPasosCarrera[0]) {
        situarCarrera(o, carrera.origen);
        situarCarrera(d, carrera.destino);
      }
      qvCopiarTabla(o, d, detO, detD, false, true, &mapa);
    }
    // Keys are read from the rows current after the copy; the export filters the source to one
    // programme and the import file must hold exactly one, so those rows are the programme and its
    // copy.
    if (&paso == &kPasosCarrera[0]) {
      if (o.IsEmpty()) throw Exception(QStringLiteral("El archivo no contiene ninguna carrera."));
      carrera.origen = o.FieldByName(o.IdentityField)->AsVariant().toLongLong();
      carrera.destino = d.FieldByName(d.IdentityField)->AsVariant().toLongLong();
    }
    const int valor = exportar ? paso.exportacion : paso.importacion;
    // Steps with -1 for this direction leave the bar where it is.
    if (valor >= 0) progreso(valor);
  }
}

}  // namespace

TdmSolicitudes& qvSolicitudes(const TqvListaModulos& lista) {
  TdmSolicitudes* dm = lista.ModuloSolicitudes();
  if (!dm) throw EqvDeclaracion(QStringLiteral("Falta el módulo dmSolicitudes."));
  return *dm;
}

void qvCopiarEnTransaccion(TdmSolicitudes& destino, TqvEnlaceProgreso& enlace, const QString& error,
                           const std::function<void()>& copia) {
  // Any exception cancels the target transaction, resets the progress to 0 with the given error
  // text and is rethrown.
  destino.IniciarTransaccion();
  try {
    copia();
    destino.AceptarTransaccion();
  } catch (...) {
    destino.CancelarTransaccion();
    enlace.Progreso(0);
    enlace.Estado(error);
    throw;
  }
}

void qvExportarCarrera(const QString& esquema, int carrera, const QString& archivo) {
  TqvRecursosTransferencia recursos;
  progreso(0);
  estado(kTemporales);
  // A new temporary schema receives the copy and is registered to be dropped on release.
  const QString temporal = cliente().CrearEsquemaTemporal();
  recursos.BaseTemporal(temporal);
  TqvListaModulos& destino = recursos.ListaGlobal();
  destino.CrearModulosPresentacion(temporal);
  estado(conectando(esquema));
  TqvListaModulos& origen = recursos.Lista();
  origen.CrearModulosPresentacion(esquema);
  TdmSolicitudes& fuente = qvSolicitudes(origen);
  fuente.IniciarTransaccion();
  // Repeatable read keeps every data set on one snapshot of the source while the steps read it in
  // turn.
  fuente.ndbFormalia.Conexion().Comando(
      QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
  // What the modules read when they were made is read again, inside the transaction.
  for (const TPasoCarrera& paso : kPasosCarrera)
    qvDataSetDe(origen, paso.modulo, paso.dataSet).Close();
  TnxMemQuery& carreras = qvDataSetDe(origen, "dmEstructuraGobierno", "nxqCarreras");
  // Filtered to one programme, so the first step copies only that row and every later step follows
  // it.
  carreras.SetFilter(QStringLiteral("idCarreras = ") + QString::number(carrera));
  carreras.SetFiltered(true);
  qvCopiarEnTransaccion(qvSolicitudes(destino), enlace(),
                        QStringLiteral("Error en la exportación."), [&] {
                          estado(QStringLiteral("Exportando información de la carrera..."));
                          copiarCarrera(origen, destino, true);
                        });
  // The source transaction only read, so it is ended by cancelling.
  fuente.CancelarTransaccion();
  estado(QStringLiteral("Convirtiendo el archivo..."));
  progreso(85);
  // The work file is registered before compacting so it is removed even if compaction fails.
  recursos.ArchivoTemporal(TdmCliente::ArchivoEsquema(temporal));
  cliente().CompactarEsquema(temporal);
  progreso(92);
  estado(kCopiando);
  qvEntregarArchivo(temporal, archivo);
  progreso(96);
  estado(kLiberando);
  recursos.Liberar();
  estado(kFinalizada);
  progreso(100);
}

void qvImportarCarrera(const QString& esquema, const QString& archivo) {
  TqvRecursosTransferencia recursos;
  progreso(0);
  estado(kTemporales);
  // The temporary schema's name is registered before the file is sent, so it is dropped on release
  // even if unpacking stops midway.
  const QString temporal = qvNombreEsquemaTemporal();
  recursos.BaseTemporal(temporal);
  qvEnviarArchivo(archivo, temporal);
  // Requires exactly one programme: a count of 0 or 2 rejects the file.
  qvExigirClase(temporal, archivo, QStringLiteral("SELECT count(*) FROM Carreras"),
                QStringLiteral("carreras"));
  TqvListaModulos& origen = recursos.Lista();
  origen.CrearModulosPresentacion(temporal);
  estado(conectando(esquema));
  // The user's schema is the target, loaded into the global list, so its modules are freed on
  // release while the schema stays.
  TqvListaModulos& destino = recursos.ListaGlobal();
  destino.CrearModulosPresentacion(esquema);
  qvCopiarEnTransaccion(qvSolicitudes(destino), enlace(),
                        QStringLiteral("Error en la importación."), [&] {
                          estado(QStringLiteral("Importando información de la carrera... "));
                          copiarCarrera(origen, destino, false);
                        });
  progreso(85);
  estado(kLiberando);
  recursos.Liberar();
  progreso(100);
  estado(QStringLiteral("Importación finalizada exitosamente."));
}

}  // namespace qv
