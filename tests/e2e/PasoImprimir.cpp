// Step 6 of the walk: the open sheet, and then the unit's cover, printed as a user does: Ctrl+R,
// "Generar", and a PDF exported from the preview (the file dialog answered through the report
// layer's seam). The PDF's text holds the sheet's labels and the values typed in earlier steps.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "platform/report/rpDialogos.h"
#include "platform/report/rpVistaPrevia.h"
#include "shell/FfrmPresentacion.h"
#include "shell/FfrmPrincipal.h"
#include "tests/e2e/Recorrido.h"

namespace recorrido {

namespace {

// Puts the report layer's PDF file choice back as it was when leaving.
class ArchivoPdf {
 public:
  explicit ArchivoPdf(const QString& archivo) : anterior_(rp::frxDialogos().ElegirArchivoPdf) {
    rp::frxDialogos().ElegirArchivoPdf = [this, archivo](QWidget*, const QString& sugerido) {
      sugerido_ = sugerido;
      return archivo;
    };
  }
  ~ArchivoPdf() { rp::frxDialogos().ElegirArchivoPdf = anterior_; }
  ArchivoPdf(const ArchivoPdf&) = delete;
  ArchivoPdf& operator=(const ArchivoPdf&) = delete;
  const QString& Sugerido() const { return sugerido_; }

 private:
  std::function<QString(QWidget*, const QString&)> anterior_;
  QString sugerido_;
};

QString pdfATexto(const QString& pdf) {
  QProcess pdftotext;
  pdftotext.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
  if (!pdftotext.waitForFinished(120000) || pdftotext.exitCode() != 0)
    throw prueba::FallaConductor(
        QStringLiteral("pdftotext no leyó %1: %2")
            .arg(pdf, QString::fromUtf8(pdftotext.readAllStandardError())));
  return QString::fromUtf8(pdftotext.readAllStandardOutput())
      .replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

void revisar(const QString& hoja, const QString& impreso, std::initializer_list<QString> textos) {
  for (const QString& t : textos)
    EXPECT_TRUE(impreso.contains(t)) << texto(hoja) << ": falta «" << texto(t) << "» en:\n"
                                     << texto(impreso);
}

}  // namespace

QString Recorrido::ImprimirHoja(const QString& hoja) {
  QTemporaryDir carpeta;
  const QString pdf = carpeta.filePath(QStringLiteral("hoja.pdf"));
  const ArchivoPdf archivo(pdf);
  ActivarPrincipal();
  c.ConDialogo(
      [&] {
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : frmPrincipal, Qt::Key_R, Qt::ControlModifier);
      },
      QStringLiteral("las opciones del reporte"), titulado(QStringLiteral("Generar reporte")),
      [&](QDialog& opciones) {
        const auto* reporte = opciones.findChild<QLabel*>(QStringLiteral("lblReporte"));
        ASSERT_NE(reporte, nullptr);
        EXPECT_EQ(reporte->text(), hoja);
        c.ConDialogo([&] { c.Pulsar(opciones, QStringLiteral("Generar")); },
                     QStringLiteral("la vista previa"),
                     [](QDialog& d) { return dynamic_cast<rp::TfrxPreviewForm*>(&d) != nullptr; },
                     [&](QDialog& vista) {
                       c.Pulsar(vista, QStringLiteral("Exportar a PDF"));
                       QTest::keyClick(&vista, Qt::Key_Escape);
                     });
      });
  if (!QFileInfo::exists(pdf))
    throw prueba::FallaConductor(QStringLiteral("la vista previa de «%1» no escribió el PDF "
                                                "(propuso «%2»)")
                                     .arg(hoja, archivo.Sugerido()));
  return pdfATexto(pdf);
}

void Recorrido::PasoImprimir() {
  revisar(kHojaRetenida, ImprimirHoja(kHojaRetenida),
          {QStringLiteral("Punto 1 - Estructura de gobierno y gestión"),
           QStringLiteral("Normativa de la institución y de la unidad académica que rige su "
                          "funcionamiento"),
           kNormativa});

  AbrirHojaUA(QStringLiteral("Portada"), QStringLiteral("UnidadAcademica"));
  EXPECT_EQ(
      enPresentacion(kAlias, "SELECT " + texto(kCampoRetenido) + " FROM InformacionInstitucional"),
      texto(kNormativa))
      << "lo escrito en la hoja que se dejó";
  revisar(QStringLiteral("Portada"), ImprimirHoja(QStringLiteral("Portada")),
          {QStringLiteral("Portada - Institución universitaria y unidad académica"),
           QStringLiteral("Calle"), QStringLiteral("Haya de la Torre"),
           QStringLiteral("Código postal"), QStringLiteral("5000"),
           QStringLiteral("info@unc.edu.ar"), QStringLiteral("Denominación de la unidad académica"),
           kUnidad, QStringLiteral("Año de la presentación: 2027"),
           // the programmes' grid wraps the name within its column, beside its type and year
           kCarrera.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" Grado 1995 ") +
               kCarrera.section(QLatin1Char(' '), 1)});
}

}  // namespace recorrido
