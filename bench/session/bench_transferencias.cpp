// Exports a filled academic-unit presentation to a file and imports that file as a new
// presentation, through the transfer operations, against pg_dump -Fc -n of the schema and
// pg_restore of the dump into a new database, in alternating rounds. Needs the running server
// (scripts/server start); makes and drops its own scratch database.
#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "bench/ServidorMedida.h"
#include "core/qvCarpetas.h"
#include "platform/nx/nxDatabase.h"
#include "session/FdmCliente.h"
#include "session/qvMigraciones.h"
#include "tests/support/ServidorPrueba.h"

namespace {

constexpr int kRondas = 7;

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
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication aplicacion(argc, argv);
  QTemporaryDir trabajo;
  qv::qvFijarCarpetaTrabajo(trabajo.path());
  qv::qvCrearTemporal();
  prueba::ServidorPrueba servidor;
  TdmCliente cliente;
  const QString origen = QStringLiteral("USR_32_Banco");
  const std::string esquema = bch::presentacionLlena(servidor, cliente, "banco", origen, kLlenado);

  QTemporaryDir dir;
  const QString archivo = dir.filePath(QStringLiteral("Banco.fgu32"));
  const std::string volcado = dir.filePath(QStringLiteral("banco.dump")).toStdString();
  const std::string conexion = bch::conexionHerramientas(servidor);
  const std::string restaurada = servidor.base() + "_restaurada";
  const QString importada = QStringLiteral("USR_32_Importada");

  // The server's key routines, which the schema's triggers name, go untimed into each new
  // database before the timed restore.
  const std::string rutinas = dir.filePath(QStringLiteral("veld.dump")).toStdString();
  bch::correr("pg_dump" + conexion + "-Fc -n veld -f " + rutinas + " " + servidor.base());

  std::vector<double> exportar, dump, importar, restore;
  for (int ronda = 0; ronda < kRondas; ++ronda) {
    exportar.push_back(bch::segundos([&] { qv::qvExportarUnidadAcademica(origen, archivo); }));
    dump.push_back(bch::segundos([&] {
      bch::correr("pg_dump" + conexion + "-Fc -n '\"" + esquema + "\"' -f " + volcado + " " +
                  servidor.base());
    }));
  }
  for (int ronda = 0; ronda < kRondas; ++ronda) {
    importar.push_back(bch::segundos([&] { qv::qvImportarUnidadAcademica(importada, archivo); }));
    cliente.nxsSesion.DeleteAlias(importada);
    servidor.consultar("CREATE DATABASE \"" + restaurada + "\"");
    // Routines of the server's catalogue that the new database lacks are left out.
    std::system(
        ("pg_restore" + conexion + "-d " + restaurada + " " + rutinas + " 2>/dev/null").c_str());
    restore.push_back(bch::segundos(
        [&] { bch::correr("pg_restore" + conexion + "-d " + restaurada + " " + volcado); }));
    servidor.consultar("DROP DATABASE \"" + restaurada + "\"");
  }

  std::printf("%d rondas alternadas; archivo %.1f MB, volcado %.1f MB\n", kRondas,
              QFileInfo(archivo).size() / 1048576.0,
              QFileInfo(QString::fromStdString(volcado)).size() / 1048576.0);
  bch::informar("qvExportarUnidadAcademica", exportar, "pg_dump -Fc", dump);
  bch::informar("qvImportarUnidadAcademica", importar, "pg_restore", restore);
  cliente.nxsSesion.DeleteAlias(origen);
  dmCliente = nullptr;
  return 0;
}
