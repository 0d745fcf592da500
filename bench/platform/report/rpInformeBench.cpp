// Lays out and writes to PDF a listing of 10,000 rows in three group levels, and beside it the
// floor: QPdfWriter drawing the same texts, one a line, without any layout.
// Usage: bench_report [output folder]
#include "platform/report/rpListado.h"
#include "platform/report/rpSalida.h"
#include "TablaPrueba.h"
#include "core/qvFuentes.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>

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
double Piso(const TfrxPaginasPreparadas& paginas, const QString& archivo) {
  QElapsedTimer reloj;
  reloj.start();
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
  return reloj.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication aplicacion(argc, argv);
  qv::qvRegistrarFuentes();
  const QString carpeta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
  TablaPrueba tabla({"Plan", "Actividad", "Catedra", "Docente", "Titulo", "Monto"}, Filas());
  TfrxDBDataset datos("rdbFilas", &tabla.Fuente);
  TfrxReport informe;
  informe.DataSets = {&datos};
  frxDisenarListado(informe, kListado);

  QElapsedTimer reloj;
  reloj.start();
  informe.PrepareReport();
  const double armado = reloj.nsecsElapsed() / 1e9;
  reloj.restart();
  frxExportarPdf(informe.PreparedPages, carpeta + "/bench_reporte.pdf");
  const double escrito = reloj.nsecsElapsed() / 1e9;
  const double piso = Piso(informe.PreparedPages, carpeta + "/bench_piso.pdf");

  const int paginas = informe.PreparedPages.Count();
  const double total = armado + escrito;
  std::printf("filas: %zu, paginas: %d\n", Filas().size(), paginas);
  std::printf("armado: %.3f s, PDF: %.3f s, total: %.3f s, %.1f paginas/s\n", armado, escrito,
              total, paginas / total);
  std::printf("piso (QPdfWriter, mismos textos sin armado): %.3f s, %.1f paginas/s\n", piso,
              paginas / piso);
  return 0;
}
