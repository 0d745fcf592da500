// rpSalida.h — drawing laid-out pages with QPainter: on any device, to a printer and to PDF.
#pragma once
#include "platform/report/rpPaginas.h"
#include <QPageLayout>
#include <QString>

class QPainter;
class QPrinter;

namespace rp {

// Draws a page in report units (96 per inch) on a painter whose device's resolution is taken
// into account; the painter's own transform (a zoom) applies on top.
void frxDibujarPagina(QPainter& pintor, const TfrxPaginaPreparada& pagina);

// The paper of a page as printers know it: a named size when there is one, upright, and turned
// when the page is wider than tall.
QPageLayout frxDisposicion(const TfrxPaginaPreparada& pagina);

// Writes the pages to a PDF file; EfrxError when the file cannot be written.
void frxExportarPdf(const TfrxPaginasPreparadas& paginas, const QString& archivo,
                    const QString& titulo = {});

// Prints the pages in the printer's page range (all when it has none).
void frxImprimir(const TfrxPaginasPreparadas& paginas, QPrinter& impresora);

}  // namespace rp
