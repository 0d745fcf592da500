// rpSalida.h — drawing laid-out pages with QPainter: on any device, to a printer and to PDF.
#pragma once
#include "platform/report/rpPaginas.h"
#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <functional>

class QPainter;
class QPrinter;

namespace rp {

// Draws a page in report units (96 per inch) on a painter whose device's resolution is taken
// into account; the painter's own transform (a zoom) applies on top.
void frxDibujarPagina(QPainter& pintor, const TfrxPaginaPreparada& pagina);

// The paper of a page as printers know it: a named size when there is one, upright, and turned
// when the page is wider than tall.
QPageLayout frxDisposicion(const TfrxPaginaPreparada& pagina);

// The pages as a PDF document; EfrxError when it cannot be made.
QByteArray frxPdf(const TfrxPaginasPreparadas& paginas, const QString& titulo = {});

// Writes a whole file that the user chose. The report layer's own sets the file aside and renames
// it when whole, and raises EfrxError when a write fails; the program puts its file helper here.
using TfrxEscritorArchivo = std::function<void(const QString& archivo, const QByteArray& datos)>;
TfrxEscritorArchivo& frxEscritorArchivo();

// Writes the pages to a PDF file through the file writer; a failed write leaves no file and
// raises the writer's error.
void frxExportarPdf(const TfrxPaginasPreparadas& paginas, const QString& archivo,
                    const QString& titulo = {});

// Prints the pages in the printer's page range (all when it has none).
void frxImprimir(const TfrxPaginasPreparadas& paginas, QPrinter& impresora);

}  // namespace rp
