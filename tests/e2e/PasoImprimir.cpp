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
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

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

using prueba::PalabraPdf;

// The box of the words from the i-th on when they read as the phrase on one line; none otherwise.
std::optional<QRectF> frase(const std::vector<PalabraPdf>& palabras, size_t i,
                            const QString& buscada) {
  const QStringList partes = buscada.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (i + size_t(partes.size()) > palabras.size()) return std::nullopt;
  QRectF caja;
  for (qsizetype k = 0; k < partes.size(); ++k) {
    const PalabraPdf& p = palabras[i + size_t(k)];
    if (p.texto != partes[k] || p.pagina != palabras[i].pagina ||
        std::abs(p.caja.top() - palabras[i].caja.top()) > 0.5)
      return std::nullopt;
    caja |= p.caja;
  }
  return caja;
}

struct FilaTitulos {
  int pagina;
  std::vector<QRectF> cajas;  // one a heading, left to right
};

// The first line of a page where the headings stand side by side in their order, each clear of
// the one before.
std::optional<FilaTitulos> filaTitulos(const std::vector<PalabraPdf>& palabras,
                                       const QStringList& titulos) {
  for (size_t i = 0; i < palabras.size(); ++i) {
    const std::optional<QRectF> primero = frase(palabras, i, titulos.front());
    if (!primero) continue;
    FilaTitulos fila{palabras[i].pagina, {*primero}};
    for (qsizetype k = 1; k < titulos.size() && fila.cajas.size() == size_t(k); ++k)
      for (size_t j = 0; j < palabras.size(); ++j) {
        const std::optional<QRectF> caja = frase(palabras, j, titulos[k]);
        if (caja && palabras[j].pagina == fila.pagina &&
            std::abs(caja->top() - primero->top()) <= 0.5 &&
            caja->left() >= fila.cajas.back().right() - 0.5) {
          fila.cajas.push_back(*caja);
          break;
        }
      }
    if (fila.cajas.size() == size_t(titulos.size())) return fila;
  }
  return std::nullopt;
}

// A grid's headings stand side by side on one line, and a row of cells below them reads the
// texts given: each cell's words, on one line or wrapped, stand between the headings beside its
// own, and the first lines of the cells share one line.
void revisarGrilla(const QString& hoja, const std::vector<PalabraPdf>& palabras,
                   const QStringList& titulos, const QStringList& celdas) {
  const std::optional<FilaTitulos> fila = filaTitulos(palabras, titulos);
  ASSERT_TRUE(fila) << texto(hoja) << ": los títulos «" << texto(titulos.join(" | "))
                    << "» no están lado a lado";
  std::optional<double> renglon;
  for (qsizetype k = 0; k < celdas.size(); ++k) {
    const double desde = k == 0 ? 0 : fila->cajas[size_t(k) - 1].right();
    const double hasta = k + 1 == celdas.size() ? std::numeric_limits<double>::infinity()
                                                : fila->cajas[size_t(k) + 1].left();
    const qsizetype cuantas = celdas[k].split(QLatin1Char(' '), Qt::SkipEmptyParts).size();
    QStringList leidas;
    double arriba = 0;
    for (const PalabraPdf& p : palabras) {
      if (leidas.size() == cuantas) break;
      if (p.pagina != fila->pagina || p.caja.top() < fila->cajas[size_t(k)].bottom() - 0.5 ||
          p.caja.left() < desde - 0.5 || p.caja.right() > hasta + 0.5)
        continue;
      if (leidas.isEmpty()) arriba = p.caja.top();
      leidas << p.texto;
    }
    EXPECT_EQ(texto(leidas.join(QLatin1Char(' '))), texto(celdas[k]))
        << texto(hoja) << ": la celda bajo «" << texto(titulos[k]) << "»";
    if (!renglon) renglon = arriba;
    EXPECT_NEAR(arriba, *renglon, 0.5)
        << texto(hoja) << ": la celda bajo «" << texto(titulos[k]) << "» no va en la fila";
  }
}

}  // namespace

Recorrido::HojaImpresa Recorrido::ImprimirHoja(const QString& hoja) {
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
  return {pdfATexto(pdf), prueba::PalabrasPdf(pdf)};
}

void Recorrido::PasoImprimir() {
  revisar(kHojaRetenida, ImprimirHoja(kHojaRetenida).texto,
          {QStringLiteral("Punto 1 - Estructura de gobierno y gestión"),
           QStringLiteral("Normativa de la institución y de la unidad académica que rige su "
                          "funcionamiento"),
           kNormativa});

  AbrirHojaUA(QStringLiteral("Portada"), QStringLiteral("UnidadAcademica"));
  EXPECT_EQ(
      enPresentacion(kAlias, "SELECT " + texto(kCampoRetenido) + " FROM InformacionInstitucional"),
      texto(kNormativa))
      << "lo escrito en la hoja que se dejó";
  const HojaImpresa portada = ImprimirHoja(QStringLiteral("Portada"));
  revisar(QStringLiteral("Portada"), portada.texto,
          {QStringLiteral("Portada - Institución universitaria y unidad académica"),
           QStringLiteral("Calle"), QStringLiteral("Haya de la Torre"),
           QStringLiteral("Código postal"), QStringLiteral("5000"),
           QStringLiteral("info@unc.edu.ar"), QStringLiteral("Denominación de la unidad académica"),
           kUnidad, QStringLiteral("Año de la presentación: 2027")});
  revisarGrilla(
      QStringLiteral("Portada"), portada.palabras,
      {QStringLiteral("Carrera"), QStringLiteral("Tipo"), QStringLiteral("Año de inicio")},
      {kCarrera, QStringLiteral("Grado"), QStringLiteral("1995")});
}

}  // namespace recorrido
