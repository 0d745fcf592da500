// Times the sixteen indicator reports of one programme: the layout of each report from its data
// sets already read and its output to PDF, against drawing the same laid-out pages (each text
// with its font and place, each rule) by bare QPdfWriter calls. A scratch presentation is filled
// by plain SQL and the data sets are read before the rounds; rounds alternate ours and the peer.
// Prints pages, both medians, their spread and the ratio. The peer draws without the database:
// both sides work on the data sets read before the rounds, so neither makes a round trip.
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/Rondas.h"
#include "core/qvFuentes.h"
#include "datamodel/FdmReporteIndicadores.h"
#include "platform/report/rpSalida.h"
#include "session/FdmCliente.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "tests/platform/nx/ClientePrueba.h"
#include "tests/session/ClienteServidor.h"

using namespace rp;

namespace {

// Alias under which the scratch presentation is registered by AddAlias before the rounds and
// dropped by DeleteAlias at the end; kDatos is run in the server schema it names.
const QString kAlias = QStringLiteral("USR_32_MedicionReportes");

// 6 programmes; 300 teachers with two posts each (in one programme and the next), two titles
// and four publications; 40 research activities with researchers and students; a plan per
// programme with 30 activities of two chairs linked to the teachers; agreements with partners
// and objectives; laboratories with equipment; centres with services; buildings and spaces.
const char* const kDatos = R"(
INSERT INTO Domicilios (idDomicilios, Calle, Numero, Localidad)
  SELECT i, 'Calle ' || i, i::text, 'Localidad ' || (i % 7) FROM generate_series(1, 400) i;
INSERT INTO UnidadesAcademicas (idUnidadesAcademicas, idDomicilios, UnidadAcademica)
  VALUES (1, 1, 'Facultad');
INSERT INTO InformacionInstitucional (CICCompartidos) VALUES (1);
INSERT INTO Carreras (idCarreras, Carrera, AnioInicio, idTiposCarrera, idUnidadesAcademicas,
  idEstadosCarrera, idModalidadesDictado, idTitulosTroncales, DuracionCIC)
  SELECT i, 'Carrera ' || i, '2001', 4, 1, 1, 1, 19, 0 FROM generate_series(1, 6) i;
INSERT INTO Docentes (idDocentes, Apellido, Nombre, Cuit)
  SELECT i, 'Apellido' || lpad(i::text, 3, '0'), 'Nombre ' || i, '20-' || lpad(i::text, 8, '0') || '-1'
  FROM generate_series(1, 300) i;
INSERT INTO Titulos (idDocentes, idTiposTitulo, Titulo, AnioObtencion)
  SELECT i, 1, 'Título de grado en una disciplina de la salud número ' || i, '1990'
  FROM generate_series(1, 300) i;
INSERT INTO Titulos (idDocentes, idTiposTitulo, Titulo, AnioObtencion)
  SELECT i, 2 + i % 3, 'Título de posgrado en investigación clínica número ' || i, '2005'
  FROM generate_series(1, 300) i WHERE i % 5 <> 0;
INSERT INTO CargosCarrerasPresentadas (idCargosCarrerasPresentadas, idDocentes,
  idTiposCargoDocente, idTiposDesignacionesDocentes, DedicacionDocente)
  SELECT i * 2 + k, i, 1 + (i + k) % 6, 1 + i % 5, 10 + k * 10
  FROM generate_series(1, 300) i, generate_series(0, 1) k;
INSERT INTO DocentesCarreras (idCargosCarrerasPresentadas, idCarreras)
  SELECT i * 2 + k, 1 + (i + k) % 6 FROM generate_series(1, 300) i, generate_series(0, 1) k;
INSERT INTO Publicaciones (idDocentes, idTiposPublicacion, Publicacion)
  SELECT i, (ARRAY[1, 3, 4, 5])[k], 'Publicación ' || i || '.' || k
  FROM generate_series(1, 300) i, generate_series(1, 4) k;
INSERT INTO PlanesEstudioVigentes (idPlanesEstudioVigentes, idCarreras, AnioAprobacion)
  SELECT i, i, (2000 + i)::text FROM generate_series(1, 6) i;
INSERT INTO ActividadesCurriculares (idActividadesCurriculares, idCarreras,
  idPlanesEstudioVigentes, ActividadCurricular)
  SELECT p * 100 + a, p, p, 'Actividad curricular ' || lpad(a::text, 2, '0')
  FROM generate_series(1, 6) p, generate_series(1, 30) a;
INSERT INTO ActividadesPlanesEstudio (idActividadesPlanesEstudio, idActividadesCurriculares,
  idPlanesEstudioVigentes)
  SELECT p * 100 + a, p * 100 + a, p FROM generate_series(1, 6) p, generate_series(1, 30) a;
INSERT INTO CatedrasActCurriculares (idCatedrasActCurriculares, idActividadesCurriculares,
  idDocentes, Catedra, AuxNoGraduadosD9, AuxNoGraduadosD20)
  SELECT (p * 100 + a) * 2 + c, p * 100 + a, 1 + (p * 100 + a + c) % 300, 'Cátedra ' || c, c, 2
  FROM generate_series(1, 6) p, generate_series(1, 30) a, generate_series(0, 1) c;
INSERT INTO DocentesACurriculares (idCatedrasActCurriculares, idActividadesCurriculares,
  idActividadesPlanesEstudio, idCargosCarrerasPresentadas)
  SELECT (p * 100 + a) * 2 + c, p * 100 + a, p * 100 + a, CCP.idCargosCarrerasPresentadas
  FROM generate_series(1, 6) p, generate_series(1, 30) a, generate_series(0, 1) c
  JOIN LATERAL (SELECT DC.idCargosCarrerasPresentadas FROM DocentesCarreras DC
    WHERE DC.idCarreras = p ORDER BY DC.idCargosCarrerasPresentadas
    OFFSET (a * 2 + c) % 90 LIMIT 4) CCP ON true;
INSERT INTO ActividadesInvestigacion (idActividadesInvestigacion, idUnidadesAcademicas,
  idDocentes, ActividadInvestigacion, Objetivos, FechaInicio, FechaFinalizacion,
  AFinanciadorInstitucion, AFinanciadorCONICET, AFinanciadorOtro, Monto)
  SELECT i, 1, 1 + i * 7 % 300, 'Proyecto de investigación ' || lpad(i::text, 2, '0'),
    repeat('Hipótesis del proyecto sobre un problema de salud. ', 4), '2020-03-01', '2023-12-31',
    i % 2 = 0, i % 3 = 0, i % 5 = 0, 1000 * i
  FROM generate_series(1, 40) i;
INSERT INTO CarrerasInvestigacion (idActividadesInvestigacion, idCarreras)
  SELECT i, 1 + i % 6 FROM generate_series(1, 40) i
  UNION ALL SELECT i, 1 FROM generate_series(1, 40) i WHERE i % 6 <> 0;
INSERT INTO AlumnosInvestigadores (idActividadesInvestigacion, idCarreras, CantidadAlumnos)
  SELECT i, 1, i % 9 FROM generate_series(1, 40) i;
INSERT INTO InvestigadoresParticipantes (idInvestigadoresParticipantes, idDocentes,
  idActividadesInvestigacion, DocentesCarrera)
  SELECT i * 4 + k, 1 + (i * 4 + k) % 300, i, true FROM generate_series(1, 40) i,
  generate_series(0, 3) k;
INSERT INTO InvestigadoresCarreras (idInvestigadoresParticipantes, idCarreras)
  SELECT i * 4 + k, 1 FROM generate_series(1, 40) i, generate_series(0, 3) k;
INSERT INTO Convenios (idConvenios, idUnidadesAcademicas, Convenio, FechaInicio)
  SELECT i, 1, 'Convenio ' || lpad(i::text, 2, '0'), '2019-01-01' FROM generate_series(1, 30) i;
INSERT INTO ConveniosInstituciones (idConvenios, idInstitucionesUniversitarias,
  OtraInstitucionUniversitaria, idDomicilios)
  SELECT i, 1000, 'Institución asociada ' || i, 10 + i FROM generate_series(1, 30) i;
INSERT INTO ConveniosObjetivos (idConveniosObjetivos, idConvenios, idTiposObjetivosConvenio,
  ResultadosPrincipales)
  SELECT i * 3 + k, i, (ARRAY[1, 4, 14])[k + 1], 'Resultados del objetivo ' || k
  FROM generate_series(1, 30) i, generate_series(0, 2) k;
INSERT INTO ConveniosCarreras (idConveniosObjetivos, idCarreras)
  SELECT i * 3 + k, 1 FROM generate_series(1, 30) i, generate_series(0, 2) k;
INSERT INTO InmueblesUA (idInmueblesUA, idUnidadesAcademicas, Inmueble, idDomicilios,
  idTiposSituacionInmueble)
  SELECT i, 1, 'Inmueble ' || i, 100 + i, 1 + i % 5 FROM generate_series(1, 20) i;
INSERT INTO Laboratorios (idLaboratorios, idUnidadesAcademicas, idInmueblesUA, Laboratorio,
  AnioConstruccion, SuperficieLaboratorio, CapacidadMaximaAlumnos)
  SELECT i, 1, 1 + i % 20, 'Laboratorio ' || i, '1999', 50 + i, 20 + i FROM generate_series(1, 25) i;
INSERT INTO CarrerasLaboratorio (idCarreras, idLaboratorios)
  SELECT 1 + i % 6, i FROM generate_series(1, 25) i UNION ALL SELECT 1, i FROM generate_series(1, 25) i
  WHERE i % 6 <> 0;
INSERT INTO EquipamientoLaboratorios (idLaboratorios, Cantidad, Equipamiento,
  idTiposEstadoEquipamiento)
  SELECT i, k, 'Equipo ' || k, 1 + k % 3 FROM generate_series(1, 25) i, generate_series(1, 6) k;
INSERT INTO CentrosAtencion (idCentrosAtencion, idUnidadesAcademicas, CentroAtencion,
  TipoDependencia, idConvenios)
  SELECT i, 1, 'Centro de atención ' || lpad(i::text, 2, '0'), 'Provincial', i FROM generate_series(1, 15) i;
INSERT INTO ServiciosCentro (idServiciosCentro, idCentrosAtencion, Servicio)
  SELECT i * 3 + k, i, 'Servicio ' || k FROM generate_series(1, 15) i, generate_series(0, 2) k;
INSERT INTO ServiciosActividades (idServiciosCentro, idActividadesPlanesEstudio,
  CantidadAlumnos, CargahorariaSemanal, CantidadSemanas)
  SELECT i * 3 + k, 100 + 1 + (i + k) % 30, 10, 6, 16 FROM generate_series(1, 15) i,
  generate_series(0, 2) k;
INSERT INTO EspaciosFisicos (idUnidadesAcademicas, idTiposEspacioFisico, Cantidad, Capacidad,
  idInmueblesUA)
  SELECT 1, 1 + i % 8, i % 4 + 1, 20 * i, 1 + i % 20 FROM generate_series(1, 40) i;
)";

// The peer: the same pages drawn by bare QPdfWriter calls, each text line with its font at its
// place and each rule, one file per report.
void dibujarPiso(const TfrxPaginasPreparadas& paginas, const QString& archivo) {
  // One writer per report file. The page layout comes from the first prepared page only, so every
  // later page of the report is drawn on that page's size and orientation.
  QPdfWriter pdf(archivo);
  // The prepared objects' rects, gaps and line heights are passed to the painter unscaled, so at
  // this resolution they are read as units of 1/96 inch.
  pdf.setResolution(96);
  pdf.setPageLayout(frxDisposicion(paginas.Paginas.front()));
  // With zero margins the painter's origin is the page corner. Any margin would shift every object
  // by that margin, because the painter draws inside the writer's paint rect.
  pdf.setPageMargins(QMarginsF());
  QPainter pintor(&pdf);
  // The writer opens with one page already begun, so newPage runs only between pages. Calling it
  // before the first page would leave a blank first page.
  bool primera = true;
  for (const TfrxPaginaPreparada& pagina : paginas.Paginas) {
    if (!primera) pdf.newPage();
    primera = false;
    for (const TfrxObjetoPreparado& o : pagina.Objetos) {
      // A rule is drawn as the top edge of its rect, from left to right; the rect's height plays
      // no part.
      if (o.Tipo == TipoObjeto::Linea) {
        pintor.drawLine(o.Rect.topLeft(), o.Rect.topRight());
        continue;
      }
      // Objects other than rules are taken as text; each object sets its own font, so no font
      // carries over from the previous object.
      pintor.setFont(o.Fuente);
      // The ascent is measured against the writer, not the screen, so it matches the 96
      // resolution. drawText places text by its baseline, so the first line's top lands at
      // Rect.top + GapY.
      const double ascenso = QFontMetricsF(o.Fuente, &pdf).ascent();
      // Lines are drawn as already broken by the layout, with no wrapping here. For example, top
      // 100, GapY 2, ascent 12 and AltoLinea 15 put the baselines at 114, 129 and 144.
      for (qsizetype i = 0; i < o.Lineas.size(); ++i)
        pintor.drawText(
            QPointF(o.Rect.left() + o.GapX, o.Rect.top() + o.GapY + ascenso + i * o.AltoLinea),
            o.Lineas[i]);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Seven rounds unless --rondas asks for another count.
  const int rondas =
      bch::rondasPedidas(argc, argv, 7, "uso: bench_reportes [--rondas N] [--carpeta CARPETA]");
  const char* pedida = bch::opcionPedida(argc, argv, "--carpeta");
  // Without --carpeta the files go to the system temp folder. Each round writes 32 files and
  // overwrites the previous round's files of the same names.
  const QString carpeta = pedida ? QString::fromLocal8Bit(pedida) : QDir::tempPath();
  // The application object must exist before fonts are registered or any painter, font or writer
  // is made.
  QApplication aplicacion(argc, argv);
  qv::qvRegistrarFuentes();

  prueba::prepararCliente();
  const prueba::Usuarios& u = prueba::usuarios();
  auto& s = prueba::servidorCompartido();
  TdmCliente cliente;
  // The global client pointer is set for the modules created below; it is cleared before this
  // client goes out of scope.
  dmCliente = &cliente;
  cliente.Conectar(prueba::q(u.administrador), QStringLiteral("clave"), s.puerto(),
                   prueba::destinoServidor());
  // The alias must exist before its server schema can be looked up and filled with kDatos as its
  // owner.
  cliente.nxsSesion.AddAlias(kAlias, QStringLiteral("a"));
  comoPropietario(cliente.nxsSesion.EsquemaServidor(kAlias), kDatos);

  TqvListaModulos lista;
  lista.CrearModulosPresentacion(kAlias);
  // Summed only after the rounds, from the pages of the last preparation of each report.
  int paginas = 0;
  {
    // Scoped inside this block so the report module is destroyed before LiberarModulos frees the
    // modules it was built from.
    std::unique_ptr<TdmReporteIndicadores> modulo(CrearModuloReporteIndicadores(lista));
    // Reports are numbered 1 to 16. Preparing each once here reads its data sets, so no round trip
    // is timed below.
    for (int n = 1; n <= 16; ++n) modulo->PrepararReporte(n);  // the data sets read, untimed
    // For example, lado "piso" and n 3 give carpeta/bench_reporte_piso_3.pdf.
    const auto archivo = [&](const char* lado, int n) {
      return carpeta + QStringLiteral("/bench_reporte_%1_%2.pdf").arg(QLatin1String(lado)).arg(n);
    };
    std::vector<double> nuestros, pares;
    // Within each round ours runs first, then the peer. Drift in machine load therefore reaches
    // both sides rather than one.
    for (int ronda = 0; ronda < rondas; ++ronda) {
      nuestros.push_back(bch::segundos([&] {
        for (int n = 1; n <= 16; ++n) {
          TfrxReport& reporte = modulo->frxReporte(n);
          // The layout is redone every round from the data sets already read, then its prepared
          // pages are exported with the report's title.
          reporte.PrepareReport();
          frxExportarPdf(reporte.PreparedPages, archivo("nuestro", n), reporte.Titulo);
        }
      }));
      // The peer draws the pages that ours' PrepareReport produced earlier in the same round. Its
      // time therefore covers drawing and writing only, with no layout.
      pares.push_back(bch::segundos([&] {
        for (int n = 1; n <= 16; ++n)
          dibujarPiso(modulo->frxReporte(n).PreparedPages, archivo("piso", n));
      }));
    }
    // Each report's prepared page count from its final preparation; all rounds lay out the same
    // data, so the pages are those of the timed work.
    for (int n = 1; n <= 16; ++n) paginas += modulo->frxReporte(n).PreparedPages.Count();
    std::printf("16 reportes de una carrera: %d páginas; %d rondas alternadas\n", paginas, rondas);
    // Each side's times are summarised separately, one sample per round, before both are printed
    // together.
    const bch::Resumen nuestro = bch::resumir(nuestros), piso = bch::resumir(pares);
    bch::imprimirLados("armado+PDF", nuestro, "QPdfWriter", piso, 2);
  }
  // Modules are freed before the alias is deleted and the global client is cleared, the reverse of
  // the setup order.
  lista.LiberarModulos();
  cliente.nxsSesion.DeleteAlias(kAlias);
  dmCliente = nullptr;
  return 0;
}
