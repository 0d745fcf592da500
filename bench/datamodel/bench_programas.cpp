// Times reading a filled presentation through the four programme modules (main topic module, study
// plans, faculty, students and graduates): for each programme and each of its plans, every data
// set the modules declare is opened and every row read; against the same SELECT texts and
// parameters sent through bare libpq, reading every value, as a careful engineer would: one
// connection kept across rounds as ours keeps its own, the alias resolved and the search path set
// in one request, and each distinct text prepared on its first use and reused after. Rounds
// alternate; prints median, spread, the ratio and each side's round trips after its connections
// were made (ours counts the session's and the presentation's), with the connections each opened.
// Usage: bench_programas [--rondas N]
#include <libpq-fe.h>

#include <QSet>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/ConexionPQ.h"
#include "bench/ResultadoPQ.h"
#include "bench/Rondas.h"
#include "bench/datamodel/PresentacionMedida.h"
#include "platform/nx/nxSentencias.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qmtMemTable.h"
#include "session/qmtTextoSQL.h"
#include "session/qvControlador.h"
#include "tests/platform/nx/ClientePrueba.h"
#include "tests/session/ClienteServidor.h"

namespace {

constexpr int kCarreras = 6;
constexpr int kPlanes = 3;        // per programme
constexpr int kActividades = 60;  // linked to each plan
constexpr int kDocentes = 300;    // each with two presented posts
constexpr int kCentros = 10;
constexpr int kLaboratorios = 10;
constexpr int kConvenios = 30;
const QString kAlias = QStringLiteral("USR_32_MedicionProgramas");
const char* const kModulos[] = {"dmConvocatoria", "dmPlanesEstudio", "dmCuerpoAcademico",
                                "dmAlumnosGraduados"};

std::string serie(int n) {
  return "FROM generate_series(1, " + std::to_string(n) + ") i;";
}

std::string datos() {
  const int planes = kCarreras * kPlanes;
  const int actividades = planes * kActividades;
  const std::string plan = "((i - 1) / " + std::to_string(kActividades) + " + 1)";
  return "INSERT INTO Domicilios (Calle, idProvincias) VALUES ('Av. Central', 1);"
         "INSERT INTO UnidadesAcademicas (idUnidadesAcademicas, idDomicilios, UnidadAcademica) "
         "VALUES (1, 1, 'Facultad');"
         "INSERT INTO InformacionInstitucional (CICCompartidos) VALUES (1);"
         "INSERT INTO Carreras (Carrera, AnioInicio, idTiposCarrera, idUnidadesAcademicas, "
         "idEstadosCarrera, idModalidadesDictado, idTitulosTroncales, DuracionCIC) "
         "SELECT 'Carrera ' || i, '2001', 4, 1, 1, 1, 19, 0 " +
         serie(kCarreras) +
         "INSERT INTO PlanesEstudioVigentes (idCarreras, DuracionCarrera, AnioAprobacion) "
         "SELECT (i - 1) / " +
         std::to_string(kPlanes) + " + 1, 6, (2000 + i)::text " + serie(planes) +
         "INSERT INTO ActividadesCurriculares (idUnidadesAcademicas, idCarreras, "
         "idPlanesEstudioVigentes, ActividadCurricular) SELECT 1, (" +
         plan + " - 1) / " + std::to_string(kPlanes) + " + 1, " + plan + ", 'Actividad ' || i " +
         serie(actividades) +
         "INSERT INTO ActividadesPlanesEstudio (idActividadesCurriculares, "
         "idPlanesEstudioVigentes, idTiposCaracterActividades, CargaTeorica1, CargaPractica1) "
         "SELECT i, " +
         plan + ", 1, 10, 5 " + serie(actividades) +
         "INSERT INTO Docentes (idDocentes, Apellido, Nombre, idTiposTitulo) "
         "SELECT i, 'Apellido ' || i, 'Nombre', 1 " +
         serie(kDocentes) +
         "INSERT INTO CargosCarrerasPresentadas (idDocentes, idTiposCargoDocente, "
         "idTiposDedicacionesDocentes, idTiposDesignacionesDocentes, DedicacionDocente) "
         "SELECT (i + 1) / 2, 1 + i % 5, 1, 1, 10 + i % 30 " +
         serie(2 * kDocentes) +
         "INSERT INTO DocentesCarreras (idCargosCarrerasPresentadas, idCarreras) "
         "SELECT i, 1 + i % " +
         std::to_string(kCarreras) + " " + serie(2 * kDocentes) +
         "INSERT INTO CentrosAtencion (idUnidadesAcademicas, CentroAtencion, idTiposUnidad) "
         "SELECT 1, 'Centro ' || i, 1 " +
         serie(kCentros) +
         "INSERT INTO ServiciosCentro (idCentrosAtencion, Servicio) SELECT i, 'Servicio ' || i " +
         serie(kCentros) +
         "INSERT INTO ServiciosActividades (idServiciosCentro, idActividadesPlanesEstudio) "
         "SELECT 1 + i % " +
         std::to_string(kCentros) + ", i * " + std::to_string(kActividades / 2) + " " +
         serie(2 * planes) +
         "INSERT INTO Laboratorios (idUnidadesAcademicas, Laboratorio, idTiposEspacioFisico, "
         "idTiposSituacion) SELECT 1, 'Laboratorio ' || i, 5, 1 " +
         serie(kLaboratorios) +
         "INSERT INTO Convenios (idUnidadesAcademicas, Convenio, ObjetivosGenerales) "
         "SELECT 1, 'Convenio ' || i, 'Objetivos' " +
         serie(kConvenios) +
         "INSERT INTO ConveniosObjetivos (idConvenios, idTiposObjetivosConvenio) "
         "SELECT i, (ARRAY[10, 11, 12, 13, 14, 1000])[1 + i % 6] " +
         serie(kConvenios) +
         "INSERT INTO ConveniosCarreras (idConveniosObjetivos, idCarreras) "
         "SELECT i, 1 + i % " +
         std::to_string(kCarreras) + " " + serie(kConvenios) + "SELECT 1";
}

// One SELECT as a data set sent it, with its parameters as libpq takes them.
struct Consulta {
  std::string sql;
  std::vector<std::string> valores;
  std::vector<bool> nulos;
};

// The four modules' data sets, opened for each programme and plan in turn.
class Recorrido {
 public:
  explicit Recorrido(TqvListaModulos& lista) {
    carreras_ = conjunto(*lista.ModuloEstructuraGobierno(), QStringLiteral("nxqCarreras"));
    for (QObject* m : lista.Modulos())
      if (!plan_) plan_ = conjunto(*m, QStringLiteral("nxqPlanesEstudioVigentes"));
    for (const char* nombre : kModulos)
      if (QObject* m = lista.BuscarModulo(QLatin1String(nombre)))
        for (QObject* hijo : m->children())
          if (auto* q = dynamic_cast<TnxMemQuery*>(hijo);
              q && q != plan_ && !qmt::qmtTextoConsulta(q->SQL, false).trimmed().isEmpty())
            conjuntos_.push_back(q);
  }

  // Opens every data set for each programme and plan, reading every row; with `guion`, notes each
  // SELECT as it is sent.
  size_t recorrer(std::vector<Consulta>* guion = nullptr) {
    guion_ = guion;
    size_t valores = 0;
    if (!carreras_->Active()) carreras_->Open();
    for (carreras_->First(); !carreras_->Eof(); carreras_->Next()) {
      // The plans follow the programme.
      if (guion_) guion_->push_back(consulta(*plan_, carreras_));
      if (!plan_->Active()) plan_->Open();
      for (int p = 0; p < plan_->RecordCount(); ++p) {
        for (TnxMemQuery* q : conjuntos_) q->Close();
        plan_->First();
        for (int k = 0; k < p; ++k) plan_->Next();
        hechos_.clear();
        for (TnxMemQuery* q : conjuntos_) valores += abrir(q);
      }
      for (TnxMemQuery* q : conjuntos_) q->Close();
    }
    return valores;
  }

  int conjuntos() const { return static_cast<int>(conjuntos_.size()); }

 private:
  // Opens the data set after its master (when that is one of the four modules' data sets), and
  // reads every row; a data set whose master lies closed in another module stays closed.
  size_t abrir(TnxMemQuery* q) {
    if (hechos_.contains(q)) return 0;
    hechos_.insert(q);
    TDataSet* maestro = q->MasterSource() ? q->MasterSource()->DataSet() : nullptr;
    if (maestro) {
      auto* m = dynamic_cast<TnxMemQuery*>(maestro);
      if (m && std::find(conjuntos_.begin(), conjuntos_.end(), m) != conjuntos_.end()) abrir(m);
      if (!maestro->Active()) return 0;
    }
    if (guion_) guion_->push_back(consulta(*q, maestro));
    q->Open();
    // The rows are read as a loader reads them: the open details do not follow the rows passed.
    q->DisableControls();
    size_t valores = 0;
    for (q->First(); !q->Eof(); q->Next())
      for (int i = 0; i < q->FieldCount(); ++i) valores += q->Fields(i)->AsVariant().isValid();
    q->First();
    q->EnableControls();
    return valores;
  }

  static TnxMemQuery* conjunto(const QObject& modulo, const QString& nombre) {
    return dynamic_cast<TnxMemQuery*>(qvComponente(modulo, nombre));
  }

  // The SELECT and parameters the data set sends, as it takes them from its master.
  static Consulta consulta(const TnxMemQuery& q, const TDataSet* maestro) {
    const QString texto = qmt::qmtTextoConsulta(q.SQL, q.ActivarMaestro());
    const TnxSentencia s = nxPrepararSentencia(texto);
    Consulta c{s.sql.toStdString(), {}, {}};
    for (const QString& nombre : s.parametros) {
      QVariant v;
      if (maestro && q.ActivarMaestro()) {
        const QString campo = s.parametros.size() == 1 ? q.MasterFields().trimmed() : nombre;
        if (const TField* f = maestro->FindField(campo)) v = f->AsVariant();
        if (v.isNull()) v = 0;
      }
      c.valores.push_back(v.toString().toStdString());
      c.nulos.push_back(v.isNull());
    }
    return c;
  }

  TnxMemQuery* carreras_ = nullptr;
  TnxMemQuery* plan_ = nullptr;
  std::vector<TnxMemQuery*> conjuntos_;
  QSet<TnxMemQuery*> hechos_;
  std::vector<Consulta>* guion_ = nullptr;
};

size_t conLibpq(bch::ConexionPQ& c, const std::vector<Consulta>& guion) {
  size_t valores = 0;
  for (const Consulta& q : guion) {
    std::vector<const char*> parametros;
    for (size_t i = 0; i < q.valores.size(); ++i)
      parametros.push_back(q.nulos[i] ? nullptr : q.valores[i].c_str());
    const bch::ResultadoPQ r(c.consultar(q.sql, parametros));
    for (int i = 0; i < PQntuples(r.r); ++i)
      for (int j = 0; j < PQnfields(r.r); ++j)
        valores += PQgetlength(r.r, i, j) > 0 || PQgetisnull(r.r, i, j);
  }
  return valores;
}

}  // namespace

int main(int argc, char** argv) {
  const int rondas = bch::rondasPedidas(argc, argv, 9, "uso: bench_programas [--rondas N]");
  medida::aplicacion(argc, argv);
  prueba::prepararCliente();
  const prueba::Usuarios& u = prueba::usuarios();
  auto& s = prueba::servidorCompartido();
  TdmCliente cliente;
  medida::prepararPresentacion(cliente, kAlias, datos());

  TqvListaModulos lista;
  lista.CrearModulosPresentacion(kAlias);
  Recorrido recorrido(lista);
  std::vector<Consulta> guion;
  recorrido.recorrer(&guion);
  // Ours reads through the presentation's connection; the session's is counted too.
  const TnxConexion& presentacion = lista.ModuloSolicitudes()->ndbFormalia.Conexion();
  const TnxConexion& sesion = cliente.nxsSesion.Conexion();
  const auto viajesDeLosModulos = [&] { return presentacion.Viajes() + sesion.Viajes(); };

  bch::ConexionPQ c(s.conexion(u.administrador, "clave"));
  const QByteArray alias = kAlias.toUtf8();
  bch::ResultadoPQ(
      c.pedir("SELECT set_config('search_path', quote_ident(veld.esquema_alias($1)), false)",
              {alias.constData()}));
  std::vector<double> nuestros, pares;
  long long viajesNuestros = 0, viajesPar = 0;
  for (int ronda = 0; ronda < rondas; ++ronda) {
    const long long antes = viajesDeLosModulos(), antesPar = c.viajes();
    nuestros.push_back(bch::segundos([&] { recorrido.recorrer(); }));
    pares.push_back(bch::segundos([&] { conLibpq(c, guion); }));
    viajesNuestros = viajesDeLosModulos() - antes;
    viajesPar = c.viajes() - antesPar;
  }
  lista.LiberarModulos();
  std::printf(
      "%d carreras, %d planes cada una, %d actividades por plan, %d docentes con dos "
      "cargos, %d centros, %d laboratorios, %d convenios\n",
      kCarreras, kPlanes, kActividades, kDocentes, kCentros, kLaboratorios, kConvenios);
  std::printf("%d conjuntos abiertos por plan, %zu consultas por ronda; %d rondas alternadas\n",
              recorrido.conjuntos(), guion.size(), rondas);
  const bch::Resumen m = bch::resumir(nuestros), p = bch::resumir(pares);
  bch::imprimir("módulos", m);
  bch::imprimir("libpq", p);
  bch::imprimirRazon(m, p, 1.5);
  std::printf("por ronda (las conexiones quedan abiertas entre rondas):\n");
  bch::imprimirViajes(viajesNuestros, viajesPar, 2, 1);
  cliente.nxsSesion.DeleteAlias(kAlias);
  dmCliente = nullptr;
  return 0;
}
