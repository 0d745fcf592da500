/*
 * Exports one teacher of a presentation to a teacher-record file, and imports such a file into a
 * presentation, with both reporting through one progress binding. Each transfer keeps its
 * resources in a TqvRecursosTransferencia and copies the data sets step by step in kPasosFicha
 * order, inside a transaction of the receiving database. A TqvMapaClaves records the key of every
 * copied row, so later rows point at the new keys of the rows they name. On import, a teacher
 * matched by CUIT is edited in place and the rest of that teacher's record is emptied before the
 * file's rows are appended; afterwards, the file rows left out are counted into the log.
 */
#include "session/qvMigracionesFD.h"

#include <iterator>

#include "core/qvExcepciones.h"
#include "core/qvFunciones.h"
#include "core/qvLog.h"
#include "platform/db/DB.h"
#include "platform/nx/nxConexion.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"

namespace qv {

namespace {

// One binding for the whole program: the FD setters and every teacher-record transfer reach the
// same controls, so a binding assigned once serves every later transfer.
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

// One data set of the teacher record, in transfer order, with the percentages reported after it
// (-1: none).
struct TPasoFicha {
  const char* dataSet;
  int exportacion, importacion;
  // Detail data sets copied with each master row, paired by position with the same names on the
  // receiving side.
  std::vector<const char*> detalles = {};
  // A step skipped on export, so its rows never reach the file; on import it is copied like any
  // other.
  bool soloImportacion = false;
};

// The first step must stay the teacher set: copiarFicha treats it as the row that may be replaced,
// and vaciarFicha skips it. A step whose rows name rows of another step must come after it, since
// the key map only knows the rows copied so far.
const TPasoFicha kPasosFicha[] = {
    {"nxqDocentes", -1, -1},
    {"nxqTitulosGrado", -1, -1},
    {"nxqTitulosPosgrado", 25, 25},
    {"nxqTitulosTerciarios", -1, -1},
    {"nxqCarreraFormacionDocente", 30, 30},
    {"nxqCargosDocentesActual",
     40,
     37,
     {"nxqCargosDocentesActividadesGrado", "nxqCargosDocentesActividadesPosgrado"}},
    {"nxqCargosDocentesPasado", -1, -1},
    {"nxqCargosDocentesGestion", 45, -1},
    {"nxqCargosDocentesNoAcademicoActual", -1, -1},
    {"nxqCargosDocentesHospitalarioActual", 50, 45},
    {"nxqCargosDocentesNoAcademicoPasado", -1, -1},
    {"nxqAntecedentesInvestigacion", -1, -1},
    {"nxqProyectosInvestigacion", 60, 55},
    {"nxqPublicacionesRevistasConArbitrajeD", 65, 60},
    {"nxqPublicacionesRevistasSinArbitrajeD", 70, 65},
    {"nxqPublicacionesLibrosCapD", 73, 67},
    {"nxqPublicacionesLibrosD", 76, 69},
    {"nxqPublicacionesTrabajosD", 79, 73},
    {"nxqProductosProtegidosD", 82, 78},
    {"nxqProductosNoProtegidosD", 85, 85},
    {"nxqReunionesCientificas", 88, 88},
    {"nxqExperienciasEvaluacion", -1, 91},
    {"nxqVinculacionCarrerasPosgrado", -1, -1, {}, true},
};

const char* const kFicha = "dmFichaDocente";

TnxMemQuery& ficha(const TqvListaModulos& lista, const char* nombre) {
  return qvDataSetDe(lista, kFicha, nombre);
}

QString nombreDocente(TDataSet& docentes) {
  return qvNombreDocenteTransferencia(docentes.FieldByName(QStringLiteral("Apellido"))->AsString(),
                                      docentes.FieldByName(QStringLiteral("Nombre"))->AsString());
}

// Empties every set of the matched teacher, the last first, so the file's rows replace them.
void vaciarFicha(const TqvListaModulos& destino) {
  // The loop stops one short of rend, so the first step (nxqDocentes, the matched teacher's row)
  // is kept and only the later steps' sets are emptied, the last one first.
  for (auto paso = std::rbegin(kPasosFicha); paso != std::rend(kPasosFicha) - 1; ++paso) {
    TnxMemQuery& d = ficha(destino, paso->dataSet);
    // Vaciar works on an open set, so an unopened one is opened first.
    if (!d.Active()) d.Open();
    d.Vaciar();
  }
}

// Copies the teacher data, recording the keys of the rows copied in the map. A matched teacher's
// row is overwritten, keeping its key, which the file's rows that name the file's teacher take.
void copiarFicha(const TqvListaModulos& origen, const TqvListaModulos& destino, bool exportar,
                 bool reemplazar, TqvMapaClaves& mapa) {
  for (const TPasoFicha& paso : kPasosFicha) {
    if (exportar && paso.soloImportacion) continue;
    TnxMemQuery& o = ficha(origen, paso.dataSet);
    TnxMemQuery& d = ficha(destino, paso.dataSet);
    std::vector<TDataSet*> detO, detD;
    for (const char* detalle : paso.detalles) {
      detO.push_back(&ficha(origen, detalle));
      detD.push_back(&ficha(destino, detalle));
    }
    // Replace case: the file teacher's key is mapped to the matched teacher's key before copying,
    // so every later row naming the file teacher takes the existing key. The teacher row is copied
    // with agregar false, editing the row ubicarPorCuit located, and without the map, so it keeps
    // its key. vaciarFicha runs only now, before any later step appends, so it removes the old
    // record and never the file's rows.
    if (&paso == &kPasosFicha[0] && reemplazar) {
      mapa.Registrar(o.IdentityField, o.FieldByName(o.IdentityField)->AsVariant().toLongLong(),
                     d.FieldByName(d.IdentityField)->AsVariant().toLongLong());
      qvCopiarTablaFD(o, d, detO, detD, false, false);
      vaciarFicha(destino);
    } else {
      // Every other step appends the file's rows as new rows, translating and recording keys
      // through the map; when no teacher was matched, this is also where the teacher's own key is
      // recorded.
      qvCopiarTablaFD(o, d, detO, detD, false, true, &mapa);
    }
    // For nxqCargosDocentesGestion this reports 45 on export; on import its -1 reports nothing.
    const int valor = exportar ? paso.exportacion : paso.importacion;
    if (valor >= 0) progreso(valor);
  }
}

// Logs, for each table the teacher data sets read, how many of the file's rows the import left
// out: the rows of kinds that no copied data set holds. The table of a data set is the one its
// key names ("idCargosDocentes": CargosDocentes).
void registrarOmitidas(const TqvListaModulos& origen, const TqvMapaClaves& copiadas) {
  // Several data sets may share one key field; each key is kept once (ignoring case) so its table
  // is counted once.
  QStringList claves;
  for (const TPasoFicha& paso : kPasosFicha) {
    std::vector<const char*> nombres{paso.dataSet};
    nombres.insert(nombres.end(), paso.detalles.begin(), paso.detalles.end());
    for (const char* nombre : nombres) {
      const QString clave = ficha(origen, nombre).IdentityField;
      // A set without an IdentityField has no key to count by and is skipped.
      if (!clave.isEmpty() && !claves.contains(clave, Qt::CaseInsensitive)) claves << clave;
    }
  }
  TnxDatabase& archivo = qvSolicitudes(origen).ndbFormalia;
  for (const QString& clave : claves) {
    // Drops the two-character "id" prefix: "idCargosDocentes" gives CargosDocentes.
    const QString tabla = clave.mid(2);
    // The rows of that table in the file's database minus the rows copied under that key: a table
    // of 12 rows with 9 copied logs 3.
    const qint64 omitidas =
        nxValor(archivo.Ejecutar(QStringLiteral("SELECT count(*) FROM ") + tabla)).toLongLong() -
        copiadas.Cantidad(clave);
    if (omitidas > 0)
      qvRegistrarLog(QStringLiteral("qvMigracionesFD.qvImportarFichaDocente: Se omitieron filas de "
                                    "la tabla %1 del archivo que la importación no copia: %2.")
                         .arg(tabla)
                         .arg(omitidas));
  }
}

// The teacher of the presentation whose CUIT is the file teacher's; none when the CUIT names
// nobody or no teacher has it.
bool ubicarPorCuit(TnxMemQuery& origen, TnxMemQuery& destino) {
  const QVariant cuit = origen.FieldByName(QStringLiteral("Cuit"))->AsVariant();
  // Without this check, a placeholder such as "-" would match the first presentation teacher
  // carrying the same placeholder.
  if (!qvCuitIdentifica(cuit)) return false;
  // Locate also moves destino to the matched row, which is the row exigirSinCargosPresentados
  // reads and copiarFicha edits.
  return destino.Locate(QStringLiteral("Cuit"), cuit.toString());
}

// Refuses to replace a teacher whose current positions are linked to presented posts.
void exigirSinCargosPresentados(TdmSolicitudes& presentacion, TnxMemQuery& docentes) {
  // Reads the teacher at the current row of docentes, the one ubicarPorCuit located, and counts
  // only that teacher's current positions that appear among the presented programmes' posts.
  const QVariant vinculados = nxValor(presentacion.ndbFormalia.Ejecutar(
      QStringLiteral("SELECT count(*) FROM CargosCarrerasPresentadas CCP\n"
                     "JOIN CargosDocentes CD ON CD.idCargosDocentes = CCP.idCargosDocentes\n"
                     "WHERE CD.idDocentes = :idDocentes AND CD.Actual"),
      {{QStringLiteral("idDocentes"),
        docentes.FieldByName(QStringLiteral("idDocentes"))->AsVariant()}}));
  // Thrown inside the copy's transaction and before any row is written, so the presentation is
  // left as it was.
  if (vinculados.toInt() > 0)
    throw Exception(
        QStringLiteral("No se puede actualizar la ficha del docente %1 porque sus cargos actuales "
                       "están vinculados a cargos en las carreras presentadas. Debe primero "
                       "modificar o eliminar esos cargos en el punto de vinculación para "
                       "continuar.")
            .arg(nombreDocente(docentes)));
}

}  // namespace

// These setters and reporters all reach the shared binding, so the last assignment decides where
// every later teacher-record transfer reports.
void qvAsignarControlesProgresoFD(QProgressBar* barra, QLabel* etiqueta) {
  enlace().Asignar(barra, etiqueta);
}
void qvAsignarControlesProgresoFD(TProgresoMigracion receptor) {
  enlace().Asignar(std::move(receptor));
}
void qvMostrarProgresoFD(int porcentaje) {
  progreso(porcentaje);
}
void qvMostrarEstadoFD(const QString& texto) {
  estado(texto);
}

void qvCopiarTablaFD(TDataSet& origen, TDataSet& destino,
                     const std::vector<TDataSet*>& detallesOrigen,
                     const std::vector<TDataSet*>& detallesDestino, bool vaciarPrimero,
                     bool agregar, TqvMapaClaves* mapa) {
  qvCopiarTabla(origen, destino, detallesOrigen, detallesDestino, vaciarPrimero, agregar, mapa);
}

QString qvNombreDocenteTransferencia(const QString& apellido, const QString& nombre) {
  QString mayusculas = apellido;
  // Only the ASCII letters a-z are raised and other letters keep their case: "de la Peña" and
  // "Juan" give "DE LA PEñA Juan".
  for (QChar& c : mayusculas)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
  return mayusculas + QLatin1Char(' ') + nombre;
}

bool qvCuitIdentifica(const QVariant& cuit) {
  if (cuit.isNull()) return false;
  const QString texto = cuit.toString();
  return !texto.isEmpty() && texto != QLatin1String("-") && texto != QLatin1String("00-00000000-0");
}

void qvExportarFichaDocente(const QString& esquema, int docente, const QString& archivo) {
  // Refused before any resource is made, since the temporary schema is created through the server
  // session.
  if (!dmCliente) throw Exception(QStringLiteral("No hay una sesión iniciada con el servidor."));
  // Declared first so that on any exception below, its destructor releases the lists, the
  // temporary schema and the work files; Liberar runs only on success.
  TqvRecursosTransferencia recursos;
  progreso(0);
  estado(QStringLiteral("Creando archivos temporales..."));
  const QString temporal = dmCliente->CrearEsquemaTemporalFD();
  // Registered as soon as it exists, so a failure in any later step still deletes it.
  recursos.BaseTemporal(temporal);
  // The temporary teacher-record database is the receiving side, so it takes the global list that
  // the data modules' handlers reach while rows are posted; the presentation gets a list of its
  // own.
  TqvListaModulos& destino = recursos.ListaGlobal();
  destino.CrearModulosFichaDocente(temporal);
  estado(QStringLiteral("Conectando al identificador ") + esquema + QStringLiteral("..."));
  TqvListaModulos& origen = recursos.Lista();
  origen.CrearModulosPresentacion(esquema);
  TdmSolicitudes& fuente = qvSolicitudes(origen);
  // A read-only, repeatable-read transaction gives every presentation data set the same snapshot
  // while the steps read one after another; nothing is written there, so the transaction is
  // cancelled after the copy.
  fuente.IniciarTransaccion();
  fuente.ndbFormalia.Conexion().Comando(
      QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
  TnxMemQuery& docentes = ficha(origen, "nxqDocentes");
  // Filtered before opening, so the set holds at most the requested teacher, and IsEmpty below
  // means that the id names nobody.
  docentes.SetFilter(QStringLiteral("idDocentes = ") + QString::number(docente));
  docentes.SetFiltered(true);
  TdmSolicitudes& temporales = qvSolicitudes(destino);
  estado(QStringLiteral("Exportando información del docente..."));
  qvCopiarEnTransaccion(temporales, enlace(), QStringLiteral("Error en la exportación."), [&] {
    if (!docentes.Active()) docentes.Open();
    if (docentes.IsEmpty())
      throw Exception(
          QStringLiteral("No se encontró el docente %1 en la presentación.").arg(docente));
    estado(QStringLiteral("Exportando información del docente %1...").arg(nombreDocente(docentes)));
    progreso(20);
    TqvMapaClaves mapa;
    // Export never replaces: every row is appended to the new temporary database, and the map
    // stays local because nothing reads it afterwards.
    copiarFicha(origen, destino, true, false, mapa);
    estado(QStringLiteral("Guardando cambios..."));
  });
  fuente.CancelarTransaccion();
  estado(QStringLiteral("Generando el archivo..."));
  progreso(92);
  // The archive is registered as a work file before compaction, so it is removed whatever happens
  // next.
  recursos.ArchivoTemporal(TdmCliente::ArchivoEsquema(temporal));
  dmCliente->CompactarEsquema(temporal);
  progreso(95);
  estado(QStringLiteral("Copiando archivo al destino..."));
  // Copies the compacted archive to the user's file; the temporary archive remains a work file and
  // goes away with Liberar.
  qvEntregarArchivo(temporal, archivo);
  estado(QStringLiteral("Eliminando esquema temporal..."));
  // Released here, on success, so that a failure while releasing is reported.
  recursos.Liberar();
  estado(QStringLiteral("Operación finalizada exitosamente."));
  progreso(100);
}

void qvImportarFichaDocente(const QString& esquema, const QString& archivo) {
  TqvRecursosTransferencia recursos;
  progreso(0);
  estado(QStringLiteral("Creando archivos temporales..."));
  // Unlike on export, the name is made locally: the database only comes into being when the file
  // is sent, and registering the name first lets the cleanup remove whatever qvEnviarArchivo
  // created.
  const QString temporal = qvNombreEsquemaTemporalFD();
  recursos.BaseTemporal(temporal);
  qvEnviarArchivo(archivo, temporal);
  // A teacher-record file holds exactly one teacher; any other count refuses the file and removes
  // the unpacked database.
  qvExigirClase(temporal, archivo, QStringLiteral("SELECT count(*) FROM Docentes"),
                QStringLiteral("fichas del docente"));
  TqvListaModulos& origen = recursos.Lista();
  // Here the file's database is the source, with a list of its own, and the presentation receives
  // the rows through the global list.
  origen.CrearModulosFichaDocente(temporal);
  estado(QStringLiteral("Conectando al identificador ") + esquema + QStringLiteral("..."));
  TqvListaModulos& destino = recursos.ListaGlobal();
  destino.CrearModulosFichaDocente(esquema);
  TdmSolicitudes& presentacion = qvSolicitudes(destino);
  // Declared outside the transaction so that registrarOmitidas can compare against it after the
  // copy.
  TqvMapaClaves copiadas;
  qvCopiarEnTransaccion(presentacion, enlace(), QStringLiteral("Error en la importación."), [&] {
    TnxMemQuery& docenteArchivo = ficha(origen, "nxqDocentes");
    if (!docenteArchivo.Active()) docenteArchivo.Open();
    estado(QStringLiteral("Importando información del docente %1...")
               .arg(nombreDocente(docenteArchivo)));
    progreso(20);
    TnxMemQuery& docentes = ficha(destino, "nxqDocentes");
    if (!docentes.Active()) docentes.Open();
    // A CUIT match switches copiarFicha from adding a new teacher to replacing the matched one;
    // the located row is the one checked and edited next.
    const bool reemplazar = ubicarPorCuit(docenteArchivo, docentes);
    if (reemplazar) {
      exigirSinCargosPresentados(presentacion, docentes);
      estado(QStringLiteral("Actualizando información del docente %1...")
                 .arg(nombreDocente(docenteArchivo)));
    }
    copiarFicha(origen, destino, false, reemplazar, copiadas);
  });
  // Counted on the file's database, whose modules stay alive until Liberar.
  registrarOmitidas(origen, copiadas);
  progreso(95);
  estado(QStringLiteral("Liberando acceso a datos..."));
  recursos.Liberar();
  progreso(100);
  estado(QStringLiteral("Importación finalizada exitosamente."));
}

}  // namespace qv
