// Lays out and writes to PDF a listing of 10,000 rows in three group levels, and beside it the
// floor: QPdfWriter drawing the same texts, one a line, without any layout (no database on either
// side). The two alternate over the rounds asked (7 unless told); each prints its median and
// spread, and the ratio of the medians. It also counts the pages that end on a group header.
// Usage: bench_report [--rondas N] [--carpeta CARPETA]
#include "bench/Rondas.h"
#include "platform/report/rpListado.h"
#include "platform/report/rpSalida.h"
#include "TablaPrueba.h"
#include "core/qvFuentes.h"
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace rp;

namespace {

constexpr int kNivel1 = 5, kNivel2 = 10, kNivel3 = 10, kFilas = 20;  // 10,000 rows

std::vector<std::vector<QVariant>> Filas() {
  std::vector<std::vector<QVariant>> filas;
  int n = 0;
  for (int a = 1; a <= kNivel1; ++a)
    for (int b = 1; b <= kNivel2; ++b)
      for (int c = 1; c <= kNivel3; ++c)
        for (int f = 1; f <= kFilas; ++f, ++n)
          filas.push_back({QStringLiteral("Plan %1").arg(a),
                           QStringLiteral("Actividad %1.%2").arg(a).arg(b),
                           QStringLiteral("Cátedra %1").arg(c),
                           QStringLiteral("Docente número %1 con un nombre algo largo").arg(n),
                           QStringLiteral("Título de grado de la persona %1").arg(n), n * 1.25});
  return filas;
}

const TfrxListadoDef kListado{
    .Titulo = "Reporte de prueba: filas en tres niveles de grupo",
    .Encabezados = {{{.Texto = "Docente", .Peso = 3},
                     {.Texto = "Título", .Peso = 3},
                     {.Texto = "Monto"}}},
    .Grupos = {{"Plan", "Plan de estudios:"},
               {"Actividad", "Actividad curricular:"},
               {"Catedra", "Cátedra:"}},
    .Maestro =
        {.Datos = "rdbFilas",
         .Filas = {{{.Campo = "Docente", .Peso = 3},
                    {.Campo = "Titulo", .Peso = 3},
                    {.Campo = "Monto", .HAlign = haRight, .Formato = {fkNumeric, "#,##0.00"}}}}},
};

// The floor: the same texts drawn by QPdfWriter where the report placed them, page by page.
void Piso(const TfrxPaginasPreparadas& paginas, const QString& archivo) {
  QPdfWriter pdf(archivo);
  pdf.setResolution(96);
  QPainter pintor(&pdf);
  pintor.setFont(QFont("Times New Roman", 10));
  bool primera = true;
  for (const TfrxPaginaPreparada& pagina : paginas.Paginas) {
    if (!primera) pdf.newPage();
    primera = false;
    double y = 40;
    for (const TfrxObjetoPreparado& o : pagina.Objetos)
      for (const QString& linea : o.Lineas)
        pintor.drawText(QPointF(40 + o.Rect.left() / 4, y += 0.5), linea);
  }
  pintor.end();
}

// Pages whose last texts above the footer's two are a group header's caption and value.
int TerminanEnEncabezado(const TfrxPaginasPreparadas& paginas) {
  int cuantas = 0;
  for (const TfrxPaginaPreparada& pagina : paginas.Paginas) {
    const QStringList textos = pagina.Textos();
    if (textos.size() < 4) continue;
    const QString& rotulo = textos[textos.size() - 4];
    cuantas += std::any_of(kListado.Grupos.begin(), kListado.Grupos.end(),
                           [&](const TfrxGrupoDef& g) { return g.Rotulo == rotulo; });
  }
  return cuantas;
}

}  // namespace

int main(int argc, char** argv) {
  const int rondas =
      bch::rondasPedidas(argc, argv, 7, "uso: bench_report [--rondas N] [--carpeta CARPETA]");
  const char* pedida = bch::opcionPedida(argc, argv, "--carpeta");
  const QString carpeta = pedida ? QString::fromLocal8Bit(pedida) : QDir::tempPath();
  QApplication aplicacion(argc, argv);
  qv::qvRegistrarFuentes();
  TablaPrueba tabla({"Plan", "Actividad", "Catedra", "Docente", "Titulo", "Monto"}, Filas());
  TfrxDBDataset datos("rdbFilas", &tabla.Fuente);
  TfrxReport informe;
  informe.DataSets = {&datos};
  frxDisenarListado(informe, kListado);

  std::vector<double> nuestros, armados, pisos;
  for (int i = 0; i < rondas; ++i) {
    double armado = 0;
    nuestros.push_back(bch::segundos([&] {
      armado = bch::segundos([&] { informe.PrepareReport(); });
      frxExportarPdf(informe.PreparedPages, carpeta + "/bench_reporte.pdf");
    }));
    armados.push_back(armado);
    pisos.push_back(
        bch::segundos([&] { Piso(informe.PreparedPages, carpeta + "/bench_piso.pdf"); }));
  }

  const int paginas = informe.PreparedPages.Count();
  std::printf("filas: %d, paginas: %d, terminan en un encabezado de grupo: %d, rondas: %d\n",
              tabla.RecordCount(), paginas, TerminanEnEncabezado(informe.PreparedPages), rondas);
  const bch::Resumen nuestro = bch::resumir(nuestros), armado = bch::resumir(armados),
                     piso = bch::resumir(pisos);
  bch::imprimir("armado+PDF", nuestro);
  bch::imprimir("  armado", armado);
  bch::imprimir("QPdfWriter", piso);
  std::printf("%.1f paginas/s (armado y PDF), %.1f paginas/s (piso)\n", paginas / nuestro.mediana,
              paginas / piso.mediana);
  bch::imprimirRazon(nuestro, piso, 0);
  return 0;
}
