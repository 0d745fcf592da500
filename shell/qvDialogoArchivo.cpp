/*
 * Remembers, for this run only, the folder of the last accepted file dialog in a function-local
 * static, and starts each dialog there. Until then, dialogs start in the documents folder, or the
 * home folder when there is no documents folder.
 */
#include "shell/qvDialogoArchivo.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/qvAplicacion.h"

namespace {

QString& ultimaCarpeta() {
  static QString carpeta;
  return carpeta;
}

}  // namespace

QString qvCarpetaDialogoArchivo() {
  // This stays empty until a dialog has been accepted with a selection.
  if (!ultimaCarpeta().isEmpty()) return ultimaCarpeta();
  // A user without a documents folder starts in the home folder.
  const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return QFileInfo(documentos).isDir() ? documentos : QDir::homePath();
}

int qvEjecutarDialogoArchivo(QFileDialog& dialogo) {
  const QString inicio = qvCarpetaDialogoArchivo();
  // The name a dialog proposes is kept while its folder changes.
  const QStringList propuestos = dialogo.selectedFiles();
  dialogo.setDirectory(inicio);
  if (!propuestos.isEmpty() && !propuestos.constFirst().isEmpty())
    dialogo.selectFile(QFileInfo(propuestos.constFirst()).fileName());
  const int resultado = qv::qvEjecutarDialogo(dialogo);
  if (resultado == QDialog::Accepted && !dialogo.selectedFiles().isEmpty()) {
    const QFileInfo elegido(dialogo.selectedFiles().constFirst());
    // A chosen folder is remembered itself, while a chosen file gives its containing folder; for
    // example, /home/u/a.pdf gives /home/u.
    ultimaCarpeta() = elegido.isDir() ? elegido.absoluteFilePath() : elegido.absolutePath();
  }
  return resultado;
}

QString qvElegirArchivoPdf(QWidget* padre, const QString& sugerido) {
  QFileDialog dialogo(padre, QStringLiteral("Exportar a PDF"), QString(),
                      QStringLiteral("Archivos PDF (*.pdf)"));
  dialogo.setOption(QFileDialog::DontUseNativeDialog);
  dialogo.setAcceptMode(QFileDialog::AcceptSave);
  dialogo.setFileMode(QFileDialog::AnyFile);
  dialogo.selectFile(sugerido);
  // A cancel or an empty selection gives an empty string.
  if (qvEjecutarDialogoArchivo(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
    return {};
  return dialogo.selectedFiles().constFirst();
}
