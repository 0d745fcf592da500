// sesion_prueba — a session of the program in a process of its own, for the reliability tests and
// the load benchmark. Lines on standard output report what it did; its orders come as lines on
// standard input. Modes:
//   editar <trabajo> <alias> <usuario> <clave> <puerto> <punto>
//       starts as the program does (single-instance lock, work folders) in the work folder, leaves
//       a file in "Temporales" and "PLX", opens the presentation's modules, holds the point and
//       adds a programme inside an item dialog's open transaction; prints "EDITANDO" and waits to
//       be killed.
//   carga <alias> <usuario> <clave> <puerto> <punto> <carrera> <compartido> <ediciones>
//       opens the presentation's modules (no windows); prints "LISTO" and obeys:
//         "tomar"  holds the shared point ("TOMADO", or "RECHAZADO" when another holds it);
//         "probar" tries the shared point and lets it go at once (the same answers);
//         "editar" lets the shared point go and makes the edits: each round writes the programme
//                  under its own point and, when the shared point can be held, adds one to the
//                  counter the unit's name holds under it; every write is read back. Prints
//                  "FIN <shared edits> <refusals> <read-back mismatches> <seconds> <round trips>"
//                  and ends.
//   importar <trabajo> <alias> <usuario> <clave> <puerto> <archivo>
//       signs in, prints "SESION <the process id of its session's server connection>", imports
//       the unit file as the alias and prints "IMPORTADO"; the test kills it half-way.
//   temporal <trabajo> <usuario> <clave> <puerto>
//       signs in and starts what the new-unit wizard starts: a temporary database with the
//       presentation's modules on it and its unit added inside the open transaction; prints
//       "TEMPORAL <name>" and waits to be killed.
//   libpq <conexión> <alias> <punto> <carrera> <compartido> <ediciones>
//       the same edits as "carga" through bare libpq (the benchmark's peer): "LISTO", then
//       "editar" only.
#include <libpq-fe.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>
#include <unistd.h>

#include "bench/ConexionPQ.h"
#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "core/qvExcepciones.h"
#include "core/qvInicio.h"
#include "core/qvMensaje.h"
#include "framework/plxDBFunciones.h"
#include "platform/nx/nxErrores.h"
#include "platform/nx/nxTable.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "session/qvMigraciones.h"
#include "datamodel/FdmEstructuraGobierno.h"

namespace {

void imprimir(const QString& linea) {
  std::printf("%s\n", linea.toUtf8().constData());
  std::fflush(stdout);
}

std::string orden() {
  std::string linea;
  if (!std::getline(std::cin, linea)) std::exit(4);
  return linea;
}

// The figures every load mode ends with.
struct Resultado {
  int compartidas = 0, rechazos = 0, diferencias = 0;
  long long viajes = 0;  // round trips of the edits
  void imprimir(double segundos) const {
    std::printf("FIN %d %d %d %.6f %lld\n", compartidas, rechazos, diferencias, segundos, viajes);
    std::fflush(stdout);
  }
};

// A signed-in session with a presentation's modules open.
struct Sesion {
  TdmCliente cliente;
  TqvListaModulos lista;

  Sesion(const QString& alias, const QString& usuario, const QString& clave, int puerto) {
    dmCliente = &cliente;
    cliente.Conectar(usuario, clave, puerto, QStringLiteral("VELD@127.0.0.1"));
    lista.CrearModulosPresentacion(alias);
  }
  ~Sesion() {
    lista.LiberarModulos();
    dmCliente = nullptr;
  }
  TdmSolicitudes& solicitudes() { return *lista.ModuloSolicitudes(); }
  TnxMemQuery& datos(const char* nombre) {
    return dynamic_cast<TqvModuloDatos*>(lista.ModuloEstructuraGobierno())
        ->DataSet(QLatin1String(nombre));
  }
  // Puts the point's row in edit, which holds its lock; false when another session holds it.
  bool tomar(int punto) {
    TnxTable& puntos = *solicitudes().nxtPuntos;
    if (puntos.State() == dsEdit) puntos.Cancel();
    if (!puntos.Locate(QStringLiteral("idPuntos"), punto))
      throw qv::Exception(QStringLiteral("No existe el punto %1.").arg(punto));
    try {
      puntos.Edit();
      return true;
    } catch (const EnxDatabaseError& e) {
      if (e.ErrorCode() != nxCodigo::RegistroBloqueado && e.ErrorCode() != nxCodigo::EsperaBloqueo)
        throw;
      return false;
    }
  }
  void soltar() {
    if (solicitudes().nxtPuntos->State() == dsEdit) solicitudes().nxtPuntos->Cancel();
  }
  QString leer(const QString& sql, int clave = 0) {
    return nxValor(solicitudes().ndbFormalia.Ejecutar(sql, {{QStringLiteral("id"), clave}}))
        .toString();
  }
};

[[noreturn]] void esperarMuerte() {
  for (;;) pause();
}

int editar(char** a) {
  const QString trabajo = QString::fromLocal8Bit(a[0]);
  qv::qvFijarCarpetaTrabajo(trabajo);
  qv::qvUsarConfiguracion(trabajo + QStringLiteral("/config.ini"));
  qv::TqvUnidades unidades(QSize(1024, 768));
  if (!unidades.InstanciaUnica()) return 5;
  QFile temporal(qv::qvCarpetaTemporales() + QStringLiteral("trabajo.tmp"));
  QDir().mkpath(qv::qvCarpetaPLX());
  QFile definicion(qv::qvCarpetaPLX() + QStringLiteral("Punto1.plx"));
  if (!temporal.open(QIODevice::WriteOnly) || !definicion.open(QIODevice::WriteOnly)) return 6;
  temporal.write("x");
  definicion.write("x");
  temporal.close();
  definicion.close();

  Sesion sesion(QString::fromLocal8Bit(a[1]), QString::fromLocal8Bit(a[2]),
                QString::fromLocal8Bit(a[3]), std::atoi(a[4]));
  if (!sesion.tomar(std::atoi(a[5]))) return 7;
  const QStringList fuentes{QStringLiteral("ndsCarreras")};
  plx::plxIniciarTransaccion(sesion.lista.Modulos(), fuentes);
  TnxMemQuery& carreras = sesion.datos("nxqCarreras");
  carreras.Append();
  carreras.FieldByName(QStringLiteral("Carrera"))->SetAsString(QStringLiteral("Fantasma"));
  carreras.Post();
  if (!sesion.solicitudes().ndbFormalia.InTransaction()) return 8;
  imprimir(QStringLiteral("EDITANDO"));
  esperarMuerte();
}

// A signed-in session without a presentation, its work folder the one given.
struct SesionSola {
  TdmCliente cliente;
  SesionSola(const char* trabajo, const char* usuario, const char* clave, const char* puerto) {
    qv::qvFijarCarpetaTrabajo(QString::fromLocal8Bit(trabajo));
    qv::qvUsarConfiguracion(QString::fromLocal8Bit(trabajo) + QStringLiteral("/config.ini"));
    dmCliente = &cliente;
    cliente.Conectar(QString::fromLocal8Bit(usuario), QString::fromLocal8Bit(clave),
                     std::atoi(puerto), QStringLiteral("VELD@127.0.0.1"));
  }
  ~SesionSola() { dmCliente = nullptr; }
};

int importar(char** a) {
  SesionSola sesion(a[0], a[2], a[3], a[4]);
  imprimir(QStringLiteral("SESION %1").arg(PQbackendPID(sesion.cliente.nxsSesion.Conexion().pg())));
  qv::qvImportarUnidadAcademica(QString::fromLocal8Bit(a[1]), QString::fromLocal8Bit(a[5]));
  imprimir(QStringLiteral("IMPORTADO"));
  return 0;
}

int temporal(char** a) {
  SesionSola sesion(a[0], a[1], a[2], a[3]);
  const QString nombre = sesion.cliente.CrearEsquemaTemporal();
  TqvListaModulos lista;
  lista.CrearModulosPresentacion(nombre);
  lista.ModuloSolicitudes()->IniciarTransaccion();
  dynamic_cast<TdmEstructuraGobierno*>(lista.ModuloEstructuraGobierno())->AgregarUnidadAcademica();
  imprimir(QStringLiteral("TEMPORAL ") + nombre);
  esperarMuerte();
}

int carga(char** a) {
  QTemporaryDir trabajo;
  qv::qvFijarCarpetaTrabajo(trabajo.path());
  qv::qvUsarConfiguracion(trabajo.filePath(QStringLiteral("config.ini")));
  Sesion sesion(QString::fromLocal8Bit(a[0]), QString::fromLocal8Bit(a[1]),
                QString::fromLocal8Bit(a[2]), std::atoi(a[3]));
  const int punto = std::atoi(a[4]), carrera = std::atoi(a[5]), compartido = std::atoi(a[6]),
            ediciones = std::atoi(a[7]);
  TnxMemQuery& carreras = sesion.datos("nxqCarreras");
  TnxMemQuery& unidades = sesion.datos("nxqUnidadesAcademicas");
  imprimir(QStringLiteral("LISTO"));
  for (std::string o = orden(); o != "editar"; o = orden()) {
    const bool tomado = sesion.tomar(compartido);
    imprimir(tomado ? QStringLiteral("TOMADO") : QStringLiteral("RECHAZADO"));
    if (o == "probar") sesion.soltar();
  }
  sesion.soltar();

  Resultado r;
  const TnxConexion& conexion = sesion.solicitudes().ndbFormalia.Conexion();
  const long long viajes = conexion.Viajes();
  QElapsedTimer reloj;
  reloj.start();
  for (int i = 1; i <= ediciones; ++i) {
    if (!sesion.tomar(punto)) throw qv::Exception(QStringLiteral("Su propio punto, rechazado."));
    if (!carreras.Locate(QStringLiteral("idCarreras"), carrera))
      throw qv::Exception(QStringLiteral("No existe la carrera %1.").arg(carrera));
    const QString valor = QStringLiteral("Carrera %1-%2").arg(punto).arg(i);
    carreras.Edit();
    carreras.FieldByName(QStringLiteral("Carrera"))->SetAsString(valor);
    carreras.Post();
    if (sesion.leer(QStringLiteral("SELECT Carrera FROM Carreras WHERE idCarreras = :id"),
                    carrera) != valor)
      ++r.diferencias;
    sesion.soltar();

    if (!sesion.tomar(compartido)) {
      ++r.rechazos;
      continue;
    }
    unidades.RefrescarRegistro();
    const QString cuenta = QString::number(
        unidades.FieldByName(QStringLiteral("UnidadAcademica"))->AsString().toInt() + 1);
    unidades.Edit();
    unidades.FieldByName(QStringLiteral("UnidadAcademica"))->SetAsString(cuenta);
    unidades.Post();
    if (sesion.leer(QStringLiteral("SELECT UnidadAcademica FROM UnidadesAcademicas")) != cuenta)
      ++r.diferencias;
    ++r.compartidas;
    sesion.soltar();
  }
  const double segundos = double(reloj.nsecsElapsed()) / 1e9;
  r.viajes = conexion.Viajes() - viajes;
  r.imprimir(segundos);
  return 0;
}

// How long a session waits for a point's lock and for the students' rows' lock, in ms.
constexpr int kEsperaPunto = 500, kEsperaFilas = 60000;

// The count the institutional information keeps of how the grado programmes share the common
// cycle (1 all, 2 none, 3 some), with whether the unit identifies the cycle per programme.
constexpr auto kCICCompartidos =
    "SELECT II.IdentificacionCICCarrera, (CASE WHEN (SELECT COUNT(C.idCarreras) FROM Carreras C "
    "WHERE C.CicloInicialComun = True AND C.idTiposCarrera = 4) = (SELECT COUNT(C.idCarreras) FROM "
    "Carreras C WHERE C.idTiposCarrera = 4) THEN 1 WHEN (SELECT COUNT(C.idCarreras) FROM Carreras "
    "C WHERE C.CicloInicialComun = True AND C.idTiposCarrera = 4) = 0 THEN 2 ELSE 3 END) AS "
    "CICCompartidos FROM InformacionInstitucional II";

// Bare libpq: one connection that resolves the alias as the client layer does, the same record
// locks (session advisory locks of the table and key, the server waiting up to the time-out in
// one round trip), writes and reads, each statement prepared once and reused. A programme's
// write runs the students' rows rule as a careful engineer would: under the lock all sessions
// share, the programme's row and the common cycle's looked up (each added when missing, the
// cycle's deleted when no programme is on it and the unit does not keep it), the shared count
// read and stored, the lock let go.
class Libpq {
 public:
  Libpq(const char* conexion, const std::string& alias) : c_(conexion) {
    const bch::ResultadoPQ r(c_.consultar(
        "SELECT e, set_config('search_path', quote_ident(e), false) FROM veld.esquema_alias($1) e",
        {alias.c_str()}));
    esquema_ = PQgetvalue(r.r, 0, 0);
  }
  std::string ejecutar(const std::string& sql, const std::vector<std::string>& valores) {
    std::vector<const char*> v;
    for (const auto& s : valores) v.push_back(s.c_str());
    const bch::ResultadoPQ r(c_.consultar(sql, v));
    return PQntuples(r.r) > 0 ? PQgetvalue(r.r, 0, 0) : "";
  }
  // Waits up to the time-out for the record's lock; false when it ran out.
  bool tomar(const char* tabla, int clave, int esperaMs) {
    const std::string nombre = esquema_ + "." + tabla, numero = std::to_string(clave),
                      espera = std::to_string(esperaMs);
    return c_.intentar(
        {{"SELECT set_config('lock_timeout', $1, true)", {espera.c_str()}},
         {"SELECT veld.bloquear_registro($1, $2::integer)", {nombre.c_str(), numero.c_str()}}});
  }
  void soltar(const char* tabla, int clave) {
    ejecutar("SELECT pg_advisory_unlock(veld.clave_tabla($1), $2::integer)",
             {esquema_ + "." + tabla, std::to_string(clave)});
  }
  // The students' rows rule after a programme's write (the unit has its information): the
  // programme's row added when missing, the shared count stored, and the common cycle's row kept
  // exactly when the unit does not identify the cycle per programme.
  void filasDeAlumnos(const std::string& carrera) {
    if (!tomar("alumnoscarrerasua", 0, kEsperaFilas))
      throw std::runtime_error("Las filas de alumnos, bloqueadas.");
    if (ejecutar("SELECT 1 FROM AlumnosCarrerasUA WHERE idCarreras = $1", {carrera}).empty())
      ejecutar("INSERT INTO AlumnosCarrerasUA (idUnidadesAcademicas, idCarreras) VALUES (1, $1)",
               {carrera});
    const bch::ResultadoPQ compartidos(c_.consultar(kCICCompartidos, {}));
    const bool identificado = std::string(PQgetvalue(compartidos.r, 0, 0)) == "t";
    ejecutar("UPDATE InformacionInstitucional SET CICCompartidos = $1",
             {PQgetvalue(compartidos.r, 0, 1)});
    const bool filaDelCiclo =
        !ejecutar("SELECT 1 FROM AlumnosCarrerasUA WHERE idCarreras = 0", {}).empty();
    if (identificado && filaDelCiclo)
      ejecutar("DELETE FROM AlumnosCarrerasUA WHERE idCarreras = 0", {});
    else if (!identificado && !filaDelCiclo)
      ejecutar("INSERT INTO AlumnosCarrerasUA (idUnidadesAcademicas, idCarreras) VALUES (1, 0)",
               {});
    soltar("alumnoscarrerasua", 0);
  }
  long long viajes() const { return c_.viajes(); }

 private:
  bch::ConexionPQ c_;
  std::string esquema_;
};

int libpq(char** a) {
  Libpq l(a[0], a[1]);
  const int punto = std::atoi(a[2]), carrera = std::atoi(a[3]), compartido = std::atoi(a[4]),
            ediciones = std::atoi(a[5]);
  const std::string id = std::to_string(carrera);
  imprimir(QStringLiteral("LISTO"));
  while (orden() != "editar") {
  }
  Resultado r;
  const long long viajes = l.viajes();
  QElapsedTimer reloj;
  reloj.start();
  for (int i = 1; i <= ediciones; ++i) {
    if (!l.tomar("puntos", punto, kEsperaPunto))
      throw std::runtime_error("Su propio punto, rechazado.");
    const std::string valor = "Carrera " + std::to_string(punto) + "-" + std::to_string(i);
    l.ejecutar("SELECT * FROM Carreras WHERE idCarreras = $1", {id});
    l.ejecutar("UPDATE Carreras SET Carrera = $1 WHERE idCarreras = $2", {valor, id});
    l.filasDeAlumnos(id);
    if (l.ejecutar("SELECT Carrera FROM Carreras WHERE idCarreras = $1", {id}) != valor)
      ++r.diferencias;
    l.soltar("puntos", punto);
    if (!l.tomar("puntos", compartido, kEsperaPunto)) {
      ++r.rechazos;
      continue;
    }
    const std::string cuenta = std::to_string(
        std::atoi(l.ejecutar("SELECT UnidadAcademica FROM UnidadesAcademicas", {}).c_str()) + 1);
    l.ejecutar("UPDATE UnidadesAcademicas SET UnidadAcademica = $1", {cuenta});
    if (l.ejecutar("SELECT UnidadAcademica FROM UnidadesAcademicas", {}) != cuenta) ++r.diferencias;
    ++r.compartidas;
    l.soltar("puntos", compartido);
  }
  const double segundos = double(reloj.nsecsElapsed()) / 1e9;
  r.viajes = l.viajes() - viajes;
  r.imprimir(segundos);
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication aplicacion(argc, argv);
  qv::qvFijarPresentadorMensajes([](const QString& texto, const QString&, int) {
    imprimir(QStringLiteral("MENSAJE: ") + texto);
    return qv::IDOK;
  });
  const std::string modo = argc > 1 ? argv[1] : "";
  try {
    if (modo == "editar" && argc == 8) return editar(argv + 2);
    if (modo == "carga" && argc == 10) return carga(argv + 2);
    if (modo == "libpq" && argc == 8) return libpq(argv + 2);
    if (modo == "importar" && argc == 8) return importar(argv + 2);
    if (modo == "temporal" && argc == 6) return temporal(argv + 2);
  } catch (const std::exception& e) {
    imprimir(QStringLiteral("ERROR: ") + QString::fromUtf8(e.what()));
    return 3;
  }
  return 2;
}
