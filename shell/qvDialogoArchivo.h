// qvDialogoArchivo.h — where the program's file dialogs start: in the folder last chosen in one
// of them during this run, else in the user's documents folder (the home folder when there is
// none); never in the work folder, which the program empties.
#pragma once
#include <QString>

class QFileDialog;
class QWidget;

// The folder the next file dialog starts in.
QString qvCarpetaDialogoArchivo();

// Runs the file dialog modally (through the dialog seam), started in that folder; a choice made
// in it makes the folder of the first file chosen the next start. Returns the dialog's result.
int qvEjecutarDialogoArchivo(QFileDialog& dialogo);

// The save dialog of "Exportar a PDF", proposing the name given; the file chosen, or an empty
// text when cancelled.
QString qvElegirArchivoPdf(QWidget* padre, const QString& sugerido);
