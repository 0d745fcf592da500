// Exports a filled academic-unit presentation to a file and imports that file as a new
// presentation, through the transfer operations, against pg_dump -Fc -n of the schema and
// pg_restore of the dump into a new database, in alternating rounds; then the pack and the unpack
// alone (the archive built and stored as a transfer row; the row taken and loaded into a new
// database laid out for it), so that the transfer layer's own share shows: the archive travels
// as a transfer row and a file, which pg_dump does not pay for. Needs the running server
// (scripts/server start); makes and drops its own scratch database. A spare presentation is laid
// out untimed before each new one, as the running server keeps one ready.
//
// The peer signs in as ours does (TCP to the loopback, ours' link: in clear unless PGSSLMODE says
// otherwise, one connection per run) and compresses at zlib's default level, as ours' archive does
// (-Z 6); the restore is one transaction (-1), as ours' unpack is. Ours deflates on up to four
// threads, pg_dump -Fc on one (its parallel mode writes a folder of files, not one archive). It
// cannot do what ours does: it leaves no transfer row, checks no model, refuses no archive and
// gives no user rights, and the restore goes into a database of its own instead of a schema beside
// others; the server's routines that its triggers name are laid into that database untimed. The
// client cannot count the tools' round trips; they are read from a traced run of each (strace, in
// clear only). Ours' round trips and connections are counted over all the program's connections.
//
// The import is also timed with every spare removed untimed before it, so that its figure holds
// the laying out of its schema, as a server that keeps no spare makes it pay (the peer's database
// is made untimed in both). The export and the pack print the processor time each side spent
// beside the wall clock: ours' process with all its threads (it deflates on up to four), the
// tool's process (on one); the server's work is in neither.
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "bench/ServidorMedida.h"
#include "core/qvCarpetas.h"
#include "platform/nx/nxDatabase.h"
#include "platform/nx/nxEmpaquetado.h"
#include "session/FdmCliente.h"
#include "session/qvMigraciones.h"
#include "tests/support/ServidorPrueba.h"

namespace {

constexpr const char* kUso =
    "uso: bench_transferencias [--rondas N]\n"
    "Exporta e importa una presentación llena por las transferencias y empaqueta y desempaqueta "
    "su base, frente a pg_dump -Fc y pg_restore, en N rondas alternadas (7 por omisión).";

// One unit; 6 programmes of 2 or 3 plans; 100 activities with a chair each; 300 teachers with
// degrees, positions and publications; agreements, research and laboratories; annexes of 9 MB
// for the unit and 3 MB per programme.
const char* const kLlenado = R"(
INSERT INTO UnidadesAcademicas (idUnidadesAcademicas, UnidadAcademica) VALUES (1, 'Banco');
INSERT INTO Carreras (idTiposCarrera, idUnidadesAcademicas, Carrera, AnioInicio)
  SELECT 1, 1, 'Carrera ' || g, '1990' FROM generate_series(1, 6) g;
INSERT INTO PlanesEstudioVigentes (idCarreras, DuracionCarrera, AnioAprobacion)
  SELECT C.idCarreras, 5, (2000 + p)::text FROM Carreras C, generate_series(1, 2 + C.idCarreras % 2) p;
INSERT INTO ActividadesCurriculares (ActividadCurricular)
  SELECT 'Actividad ' || g FROM generate_series(1, 100) g;
INSERT INTO CatedrasActCurriculares (idActividadesCurriculares, Catedra)
  SELECT idActividadesCurriculares, 'Cátedra 1' FROM ActividadesCurriculares;
INSERT INTO Docentes (Apellido, Nombre, Cuit)
  SELECT 'Apellido ' || g, 'Nombre ' || g, '20-' || lpad(g::text, 8, '0') || '-1'
  FROM generate_series(1, 300) g;
INSERT INTO Titulos (idDocentes, idTiposTitulo, Titulo)
  SELECT idDocentes, t, 'Título ' || t FROM Docentes, generate_series(1, 3) t;
INSERT INTO CargosDocentes (idDocentes, idTiposCargo, Actual, AnioInicio)
  SELECT idDocentes, 1, true, 2000 FROM Docentes, generate_series(1, 2);
INSERT INTO Publicaciones (idDocentes, idTiposPublicacion, Publicacion)
  SELECT idDocentes, 1 + p % 5, 'Publicación ' || p FROM Docentes, generate_series(1, 5) p;
INSERT INTO Convenios (idUnidadesAcademicas, RecursosInvolucrados)
  SELECT 1, repeat('recursos ', 50) FROM generate_series(1, 40);
INSERT INTO ActividadesInvestigacion DEFAULT VALUES;
INSERT INTO Laboratorios (idUnidadesAcademicas, CantidadPersonalTecnico)
  SELECT 1, g FROM generate_series(1, 20) g;
INSERT INTO Anexos (idTiposAnexos, idEntidad, Extension, Anexo)
  SELECT 1, 1, 'pdf', (SELECT string_agg(decode(md5(g::text), 'hex'), ''::bytea)
                       FROM generate_series(1, 9 * 65536) g);
INSERT INTO Anexos (idTiposAnexos, idEntidad, Extension, Anexo)
  SELECT 100, idCarreras, 'pdf', (SELECT string_agg(decode(md5((g + idCarreras)::text), 'hex'),
                                                    ''::bytea) FROM generate_series(1, 3 * 65536) g)
  FROM Carreras;
)";

}  // namespace

int main(int argc, char** argv) {
  const int rondas = bch::rondasPedidas(argc, argv, 7, kUso);
  QApplication aplicacion(argc, argv);
  QTemporaryDir trabajo;
  qv::qvFijarCarpetaTrabajo(trabajo.path());
  qv::qvCrearTemporal();
  prueba::ServidorPrueba servidor;
  TdmCliente cliente;
  const QString origen = QStringLiteral("USR_32_Banco");
  const std::string esquema = bch::presentacionLlena(servidor, cliente, "banco", origen, kLlenado);
  TnxSession& sesion = cliente.nxsSesion;
  const bch::RolHerramientas rol(servidor);

  QTemporaryDir dir;
  const QString archivo = dir.filePath(QStringLiteral("Banco.fgu32"));
  const std::string volcado = dir.filePath(QStringLiteral("banco.dump")).toStdString();
  const std::string restaurada = servidor.base() + "_restaurada";
  const QString importada = QStringLiteral("USR_32_Importada");
  const std::string rutinas = dir.filePath(QStringLiteral("veld.dump")).toStdString();
  bch::correr("pg_dump" + rol.conexion(servidor.base()) + "-Fc -n veld -f " + rutinas);
  const std::string volcar =
      "pg_dump" + rol.conexion(servidor.base()) + "-Fc -Z 6 -n '\"" + esquema + "\"' -f " + volcado;
  const std::string restaurar = "pg_restore -1" + rol.conexion(restaurada) + volcado;

  bch::CuentaNuestra viajesExportar, viajesImportar;
  std::vector<double> exportar, dump, empaquetar, importar, restore, desempaquetar, sinReserva;
  // The processor seconds of each side (ours' process, the tool's process).
  std::vector<double> cpuExportar, cpuDump, cpuEmpaquetar;
  const auto medir = [](std::vector<double>& pared, std::vector<double>& procesador,
                        bool herramienta, const std::function<void()>& trabajo) {
    bch::Procesador p;
    pared.push_back(bch::segundos([&] { p = bch::procesadorDe(trabajo); }));
    procesador.push_back(herramienta ? p.hijos : p.propio);
  };
  for (int ronda = 0; ronda < rondas; ++ronda) {
    const bch::CuentaNuestra antes;
    medir(exportar, cpuExportar, false, [&] { qv::qvExportarUnidadAcademica(origen, archivo); });
    viajesExportar = antes.desde();
    medir(dump, cpuDump, true, [&] { bch::correr(volcar); });
    medir(empaquetar, cpuEmpaquetar, false,
          [&] { sesion.ModifyAlias(origen, nxMsjCompactarEsquema, sesion.UserName); });
    nxTomarTransferencia(sesion, nxTipoTransferencia::Comprimido, sesion.UserName);
  }
  QFile entrada(archivo);
  entrada.open(QIODevice::ReadOnly);
  const QByteArray datos = entrada.readAll();
  // As the running server (veld serve) keeps them, a spare presentation waits laid out before
  // each new one.
  const auto reponer = [&] { servidor.veld({"reponer", "--reservas", "1"}); };
  // Every spare dropped, as the server drops those it no longer hands out.
  const auto quitarReservas = [&] {
    servidor.consultar(
        "SET client_min_messages = warning; UPDATE veld.reservas SET firma = ''; "
        "SELECT veld.descartar_reservas()");
  };
  for (int ronda = 0; ronda < rondas; ++ronda) {
    reponer();
    const bch::CuentaNuestra antes;
    importar.push_back(bch::segundos([&] { qv::qvImportarUnidadAcademica(importada, archivo); }));
    viajesImportar = antes.desde();
    sesion.DeleteAlias(importada);
    bch::crearDestino(servidor, rol, restaurada, rutinas);
    restore.push_back(bch::segundos([&] { bch::correr(restaurar); }));
    servidor.consultar("DROP DATABASE \"" + restaurada + "\"");
    nxEnviarTransferencia(cliente.ndbGestion, sesion.UserName, datos, QDateTime::currentDateTime());
    reponer();
    desempaquetar.push_back(bch::segundos([&] {
      sesion.AddAlias(importada, QStringLiteral("s"));
      sesion.ModifyAlias(importada, nxMsjDescompactarEsquema, sesion.UserName);
    }));
    sesion.DeleteAlias(importada);
    quitarReservas();
    sinReserva.push_back(bch::segundos([&] { qv::qvImportarUnidadAcademica(importada, archivo); }));
    sesion.DeleteAlias(importada);
  }
  const bch::ViajesHerramienta viajesDump = bch::viajesDe(volcar, servidor.puerto());
  bch::crearDestino(servidor, rol, restaurada, rutinas);
  const bch::ViajesHerramienta viajesRestore = bch::viajesDe(restaurar, servidor.puerto());
  servidor.consultar("DROP DATABASE \"" + restaurada + "\"");

  std::printf("%d rondas alternadas; archivo %.1f MB, volcado %.1f MB\n", rondas,
              QFileInfo(archivo).size() / 1048576.0,
              QFileInfo(QString::fromStdString(volcado)).size() / 1048576.0);
  const auto lado = [](const char* titulo, const char* nuestro, const std::vector<double>& a,
                       const char* par, const std::vector<double>& b, double meta) {
    std::printf("-- %s\n", titulo);
    bch::imprimir(nuestro, bch::resumir(a));
    bch::imprimir(par, bch::resumir(b));
    bch::imprimirRazon(bch::resumir(a), bch::resumir(b), meta);
  };
  const auto procesador = [](const char* nuestro, const std::vector<double>& a, const char* par,
                             const std::vector<double>& b) {
    const double x = bch::resumir(a).mediana, y = bch::resumir(b).mediana;
    std::printf("procesador, mediana: %s %.1f ms, %s %.1f ms, razón %.2f\n", nuestro, x * 1000, par,
                y * 1000, x / y);
  };
  lado("exportar", "exportar", exportar, "pg_dump", dump, 1.2);
  procesador("exportar", cpuExportar, "pg_dump", cpuDump);
  bch::imprimirViajes(viajesExportar.viajes, viajesDump.viajes, int(viajesExportar.conexiones),
                      viajesDump.conexiones);
  lado("empaquetar", "empaquetar", empaquetar, "pg_dump", dump, 1.0);
  procesador("empaquetar", cpuEmpaquetar, "pg_dump", cpuDump);
  bch::imprimirCapa(exportar, empaquetar);
  lado("importar", "importar", importar, "pg_restore", restore, 1.2);
  bch::imprimirViajes(viajesImportar.viajes, viajesRestore.viajes, int(viajesImportar.conexiones),
                      viajesRestore.conexiones);
  lado("importar sin reserva (su esquema se dispone dentro del tiempo)", "importar", sinReserva,
       "pg_restore", restore, 0);
  lado("desempaquetar", "desempaq.", desempaquetar, "pg_restore", restore, 1.0);
  bch::imprimirCapa(importar, desempaquetar);
  sesion.DeleteAlias(origen);
  dmCliente = nullptr;
  return 0;
}
