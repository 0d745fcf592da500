// Times opening a filled presentation through its module list (create, link and re-point the
// modules, open the presentation's four tables, the unit, its programmes, the institutional
// information and a programme's general data) against the same SELECT texts and parameters sent
// through bare libpq on one new connection, reading every row. The peer resolves the alias and
// sets the search path in one request, as ours does, and signs in with ours' start-up parameters.
// Rounds alternate; prints median, spread and the ratio, and each side's round trips after its
// connections were made (ours counted over all the program's connections) with the connections
// each opened.
// Usage: bench_datamodel [--rondas N]
#include <libpq-fe.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/ResultadoPQ.h"
#include "bench/Rondas.h"
#include "bench/datamodel/PresentacionMedida.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qmtMemTable.h"
#include "session/qmtTextoSQL.h"
#include "session/qvControlador.h"
#include "platform/nx/nxConexion.h"
#include "platform/nx/nxErrores.h"
#include "platform/nx/nxTable.h"
#include "tests/platform/nx/ClientePrueba.h"
#include "tests/session/ClienteServidor.h"

namespace {

constexpr int kCarreras = 40;
constexpr int kFichas = 300;
const QString kAlias = QStringLiteral("USR_32_Medicion");

std::string datos() {
  return "INSERT INTO Domicilios (Calle, idProvincias) VALUES ('Av. Central', 1);"
         "INSERT INTO UnidadesAcademicas (idUnidadesAcademicas, idDomicilios, UnidadAcademica) "
         "VALUES (1, 1, 'Facultad');"
         "INSERT INTO InformacionInstitucional (CICCompartidos) VALUES (1);"
         "INSERT INTO Domicilios (Calle, idProvincias) SELECT 'Calle ' || i, 1 "
         "FROM generate_series(1, " +
         std::to_string(kCarreras) +
         ") i;"
         "INSERT INTO Carreras (Carrera, AnioInicio, idTiposCarrera, idUnidadesAcademicas, "
         "idEstadosCarrera, idModalidadesDictado, idTitulosTroncales, DuracionCIC) "
         "SELECT 'Carrera ' || lpad(i::text, 3, '0'), '2001', 4, 1, 1, 1, 19, 0 "
         "FROM generate_series(1, " +
         std::to_string(kCarreras) +
         ") i;"
         "INSERT INTO CarrerasDatosGenerales (idCarreras, idDomicilios, TituloOtorgado, "
         "AnioCreacionCarrera) SELECT i, i + 1, 'Título ' || i, '2001' "
         "FROM generate_series(1, " +
         std::to_string(kCarreras) +
         ") i;"
         "INSERT INTO Fichas (idFichas, idTiposFicha) SELECT i, 19 + i % 6 "
         "FROM generate_series(1, " +
         std::to_string(kFichas) + ") i";
}

using Resultado = bch::ResultadoPQ;

// Reads every value of every row, as a loader would.
size_t leer(const Resultado& r) {
  size_t bytes = 0;
  for (int i = 0; i < PQntuples(r.r); ++i)
    for (int j = 0; j < PQnfields(r.r); ++j) bytes += std::string(PQgetvalue(r.r, i, j)).size();
  return bytes;
}

TnxMemQuery& consulta(TqvListaModulos& lista, const char* nombre) {
  return *lista.ModuloEstructuraGobierno()->findChild<TnxMemQuery*>(QLatin1String(nombre));
}

// The texts the data sets send, with the parameters written as libpq takes them.
struct Textos {
  std::string unidades, carreras, informacion, generales;
};

Textos textos(TqvListaModulos& lista) {
  const auto texto = [&](const char* nombre, bool maestro) {
    QString t = qmt::qmtTextoConsulta(consulta(lista, nombre).SQL, maestro);
    return t.replace(QStringLiteral(":idCarreras"), QStringLiteral("$1")).toStdString();
  };
  return {texto("nxqUnidadesAcademicas", true), texto("nxqCarreras", true),
          texto("nxqInformacionInstitucional", true), texto("nxqCarrerasDatosGenerales", true)};
}

// A side's time in seconds, its round trips after its connections were made and the connections
// it opened.
struct Medida {
  double segundos;
  qint64 viajes, conexiones;
};

Medida conModulos() {
  TqvListaModulos lista;
  const qint64 viajes = TnxConexion::ViajesDelPrograma(),
               conexiones = TnxConexion::ConexionesDelPrograma();
  const double t = bch::segundos([&] {
    lista.CrearModulosPresentacion(kAlias);
    consulta(lista, "nxqCarrerasDatosGenerales").Open();
  });
  const Medida m{t, TnxConexion::ViajesDelPrograma() - viajes,
                 TnxConexion::ConexionesDelPrograma() - conexiones};
  lista.LiberarModulos();
  return m;
}

// The peer signs in with ours' start-up parameters: its session settings, name and encoding.
std::string conexionPar(const std::string& conexion) {
  return conexion + " options='" + kNxAjustesSesion +
         "' application_name=Formalia client_encoding=UTF8";
}

Medida conLibpq(const std::string& conexion, const Textos& t, const std::string& primeraCarrera) {
  size_t bytes = 0;
  qint64 viajes = 0;
  const double segundos = bch::segundos([&] {
    PGconn* c = PQconnectdb(conexion.c_str());
    const auto pedir = [&](const char* sql, const char* valor = nullptr) {
      ++viajes;
      return Resultado(PQexecParams(c, sql, valor ? 1 : 0, nullptr, &valor, nullptr, nullptr, 0));
    };
    const QByteArray alias = kAlias.toUtf8();
    pedir("SELECT set_config('search_path', quote_ident(veld.esquema_alias($1)), false)",
          alias.constData());
    for (const char* tabla :
         {"SELECT * FROM Fichas ORDER BY idFichas, idTiposFicha",
          "SELECT * FROM Puntos ORDER BY idPuntos", "SELECT * FROM PermisosUA ORDER BY idUsuarios",
          "SELECT * FROM PermisosCarreras ORDER BY idUsuarios"})
      bytes += leer(pedir(tabla));
    bytes += leer(pedir(t.unidades.c_str()));
    bytes += leer(pedir(t.carreras.c_str()));
    bytes += leer(pedir(t.informacion.c_str()));
    bytes += leer(pedir(t.generales.c_str(), primeraCarrera.c_str()));
    PQfinish(c);
  });
  return {bytes > 0 ? segundos : 0, viajes, 1};
}

}  // namespace

int main(int argc, char** argv) {
  const int rondas = bch::rondasPedidas(argc, argv, 9, "uso: bench_datamodel [--rondas N]");
  medida::aplicacion(argc, argv);
  prueba::prepararCliente();
  const prueba::Usuarios& u = prueba::usuarios();
  auto& s = prueba::servidorCompartido();
  TdmCliente cliente;
  medida::prepararPresentacion(cliente, kAlias, datos());

  TqvListaModulos muestra;
  muestra.CrearModulosPresentacion(kAlias);
  QStringList modulos;
  for (QObject* m : muestra.Modulos()) modulos << m->objectName();
  const Textos t = textos(muestra);
  const std::string primera =
      consulta(muestra, "nxqCarreras").FieldByName("idCarreras")->AsString().toStdString();
  muestra.LiberarModulos();

  const std::string conexion = conexionPar(s.conexion(u.administrador, "clave"));
  std::vector<double> nuestros, pares;
  Medida nuestra{}, suya{};
  for (int ronda = 0; ronda < rondas; ++ronda) {
    nuestra = conModulos();
    suya = conLibpq(conexion, t, primera);
    nuestros.push_back(nuestra.segundos);
    pares.push_back(suya.segundos);
  }
  std::printf("módulos: %s\n", modulos.join(QStringLiteral(", ")).toUtf8().constData());
  std::printf("1 unidad, %d carreras con datos generales, %d fichas; %d rondas alternadas\n",
              kCarreras, kFichas, rondas);
  const bch::Resumen nuestro = bch::resumir(nuestros), par = bch::resumir(pares);
  bch::imprimir("módulos", nuestro);
  bch::imprimir("libpq", par);
  bch::imprimirRazon(nuestro, par, 1.5);
  bch::imprimirViajes(nuestra.viajes, suya.viajes, int(nuestra.conexiones), int(suya.conexiones));
  cliente.nxsSesion.DeleteAlias(kAlias);
  dmCliente = nullptr;
  return 0;
}
