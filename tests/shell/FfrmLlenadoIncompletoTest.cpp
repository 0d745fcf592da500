// The report of missing required information: each level's layout, the window's buttons, and its
// printout through the report layer's printer dialog.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>

#include "framework/plxEstilo.h"
#include "platform/report/rpDialogos.h"
#include "shell/FfrmLlenadoIncompleto.h"
#include "tests/shell/Dialogos.h"

namespace {

// The count of leading '!' sets each line's level. Three marks a unit or programme heading, two a
// point, one a record, and none an item. For example, "!!Punto 1: Autoridades" is expected back as
// the group paragraph "Punto 1: Autoridades" with the marks removed and a blank line on each side.
const QStringList kLineas = {
    "!!!Unidad Académica: Facultad Norte",
    "!!Punto 1: Autoridades",
    "!Ficha 1:",
    "Falta el apellido",
    "!Ficha 2:",
    "Falta el cargo",
    "!!!Carrera: Medicina",
    "!!Punto 2: Planes",
    "Falta la duración",
};

// A paragraph's look: V empty, T title, S subtitle, H heading, G group, P sub-group, I item.
char estilo(const QTextBlock& b) {
  // The paragraph is classified only from its character and block formats, so any change in size,
  // weight, colour, indent or alignment of a level shows up as a different letter.
  const QTextCharFormat c = b.charFormat();
  const QTextBlockFormat f = b.blockFormat();
  // Compares against the exact colour plxColor gives for that constant, so a near shade counts as
  // not matching.
  const bool azul = c.foreground().color() == plx::plxColor(9060397);
  const bool negrita = c.fontWeight() == QFont::Bold;
  const int puntos = int(c.fontPointSize());
  const bool centro = f.alignment() & Qt::AlignHCenter;
  // An empty paragraph inside a list counts as unknown, so the expected blank lines must sit
  // outside any list.
  if (b.text().isEmpty()) return b.textList() ? '?' : 'V';
  // List paragraphs must be in that colour, bold and unindented, and are told apart only by size:
  // 10 points is a group, 8 a sub-group, and anything else '?'.
  if (b.textList()) {
    if (!azul || !negrita || f.textIndent() != 0) return '?';
    return puntos == 10 ? 'G' : puntos == 8 ? 'P' : '?';
  }
  // Checked before the heading case: a bold centred 10-point paragraph becomes 'S', so 'H' only
  // catches the uncentred ones.
  if (negrita && puntos == 14 && centro) return 'T';
  if (negrita && puntos == 10 && centro) return 'S';
  if (negrita && puntos == 10 && !azul && f.textIndent() == 0) return 'H';
  // An item is the only non-bold kind and is indented by 20.
  if (!negrita && puntos == 8 && !azul && f.textIndent() == 20 && !centro) return 'I';
  // Any other mix yields '?', which then stands out in the compared string.
  return '?';
}

// Walks every block of the generated document in order, collecting its text and its letter side by
// side.
TEST(LlenadoIncompleto, CadaNivelConSuFormatoYSusLineasVacias) {
  const auto documento = qvDocumentoRequerido(kLineas);
  QStringList textos;
  QString estilos;
  for (QTextBlock b = documento->begin(); b.isValid(); b = b.next()) {
    textos << b.text();
    estilos += estilo(b);
  }
  // Split by group only for reading. Before the second heading the expected string holds two blank
  // paragraphs, one more than before the first; the document ends with one.
  EXPECT_EQ(estilos, QStringLiteral("VTSSV"
                                    "VHV"
                                    "VGV"
                                    "PI"
                                    "VPI"
                                    "VVHV"
                                    "VGV"
                                    "I"
                                    "V"));
  // The expected texts start with the fixed header and its two sentences, then follow kLineas with
  // every '!' removed.
  EXPECT_EQ(textos, (QStringList{"",
                                 "INFORMACIÓN REQUERIDA",
                                 "La siguiente información es requerida y no ha sido completada.",
                                 "La misma deberá ser llenada para poder generar el disco.",
                                 "",
                                 "",
                                 "Unidad Académica: Facultad Norte",
                                 "",
                                 "",
                                 "Punto 1: Autoridades",
                                 "",
                                 "Ficha 1:",
                                 "Falta el apellido",
                                 "",
                                 "Ficha 2:",
                                 "Falta el cargo",
                                 "",
                                 "",
                                 "Carrera: Medicina",
                                 "",
                                 "",
                                 "Punto 2: Planes",
                                 "",
                                 "Falta la duración",
                                 ""}));
}

// Runs once per button, so both of Mostrar's results are checked against the same input.
TEST(LlenadoIncompleto, AbrirPresentacionDevuelveVerdaderoYCerrarFalso) {
  for (const bool abrir : {true, false}) {
    QString titulo, texto;
    int posicion = -1;
    // The hook reads the window while it is still open, because the click that follows closes it.
    prueba::Dialogos dialogos([&](QDialog& d) {
      auto& v = dynamic_cast<TfrmLlenadoIncompleto&>(d);
      titulo = v.windowTitle();
      texto = v.redtRequerido->toPlainText();
      // Cursor position 0 means the text is shown from its start, not scrolled to its end.
      posicion = v.redtRequerido->textCursor().position();
      EXPECT_TRUE(v.redtRequerido->isReadOnly());
      EXPECT_TRUE(v.btnPresentacion->isDefault());
      (abrir ? v.btnPresentacion : v.btnAceptar)->click();
    });
    // Mostrar returns true only when the window was left through btnPresentacion.
    EXPECT_EQ(TfrmLlenadoIncompleto::Mostrar(kLineas), abrir);
    EXPECT_EQ(titulo, QStringLiteral("Información faltante"));
    // Two blank paragraphs between the heading and the point join in plain text as three newlines:
    // "Carrera: Medicina", "", "", "Punto 2: Planes" becomes "Carrera: Medicina\n\n\nPunto 2:
    // Planes".
    EXPECT_TRUE(texto.contains(QStringLiteral("Carrera: Medicina\n\n\nPunto 2: Planes")));
    EXPECT_FALSE(texto.contains('!'));
    EXPECT_EQ(posicion, 0);
  }
}

TEST(LlenadoIncompleto, ImprimeElInformeConSuTitulo) {
  QTemporaryDir carpeta;
  const QString pdf = carpeta.filePath(QStringLiteral("informe.pdf"));
  // Swaps the report layer's printer-choice hook, so no real print dialog or printer is involved.
  auto& dialogos = rp::frxDialogos();
  const auto anterior = dialogos.ElegirImpresora;
  bool aceptar = false;
  // The hook turns the printer into a PDF writer in the temporary folder, and its return value
  // stands for the user accepting or cancelling.
  dialogos.ElegirImpresora = [&](QPrinter& impresora, QWidget*) {
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(pdf);
    return aceptar;
  };
  TfrmLlenadoIncompleto ventana;
  ventana.Cargar(kLineas);
  ventana.btn1->click();
  // With the hook answering false, the report must not be rendered at all.
  EXPECT_FALSE(QFile::exists(pdf)) << "the dialog was cancelled";
  aceptar = true;
  ventana.btn1->click();
  // Restored before the ASSERT, since a failing ASSERT returns at once and would otherwise leave
  // the hook swapped for later tests.
  dialogos.ElegirImpresora = anterior;
  ASSERT_TRUE(QFile::exists(pdf));

  QProcess texto;
  // pdftotext with "-" writes the extracted text to standard output; the tool must be on the PATH.
  texto.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  ASSERT_TRUE(texto.waitForFinished());
  const QString impreso = QString::fromUtf8(texto.readAllStandardOutput());
  for (const char* linea : {"INFORMACIÓN REQUERIDA", "Unidad Académica: Facultad Norte",
                            "Punto 1: Autoridades", "Falta el apellido", "Falta la duración"})
    EXPECT_TRUE(impreso.contains(QString::fromUtf8(linea))) << linea;
  // pdfinfo lists the document's metadata, where the title set for the printout appears.
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {pdf});
  ASSERT_TRUE(info.waitForFinished());
  EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                  .contains(QStringLiteral("Formalia 2007 - Información requerida")));
}

}  // namespace
