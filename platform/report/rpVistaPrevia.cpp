/*
 * Shows a prepared report for viewing. TfrxPreviewForm builds a tool bar, a thumbnail list and a
 * scroll area holding a TfrxHojaPrevia, and keeps the current page, the zoom and the last find as
 * its state. Every navigation, zoom or search step changes that state and then calls Refrescar,
 * which pushes it to the page spin box, the total label, the sheet and the selected thumbnail.
 * Page set-up changes the report's pages and prepares it again, so indices into the prepared pages
 * hold only until then.
 */
#include "platform/report/rpVistaPrevia.h"
#include "platform/report/rpDialogos.h"
#include "platform/report/rpSalida.h"
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSplitter>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace rp {

// Pages are laid out before the form is built, because its constructor draws a thumbnail of each
// prepared page.
void TfrxReport::ShowReport() {
  PrepareReport();
  TfrxPreviewForm vista(*this);
  frxDialogos().MostrarVistaPrevia(vista);
}

// The page on screen at the chosen zoom, with the found text marked.
class TfrxHojaPrevia : public QWidget {
 public:
  explicit TfrxHojaPrevia(QWidget* padre) : QWidget(padre) {}

  void Mostrar(const TfrxPaginaPreparada* pagina, double zoom, std::optional<QRectF> marca) {
    pagina_ = pagina;
    zoom_ = zoom;
    marca_ = marca;
    // The page size is in units of 1/96 inch: an 800-unit-wide page at zoom 1.5 takes 1200 pixels
    // at 96 logical dpi and 1800 at 144.
    const QSizeF tamano = pagina ? pagina->Tamano * zoom * logicalDpiY() / 96.0 : QSizeF(0, 0);
    setFixedSize(tamano.toSize());
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter pintor(this);
    pintor.fillRect(rect(), Qt::white);
    if (pagina_ == nullptr) return;
    pintor.scale(zoom_, zoom_);
    frxDibujarPagina(pintor, *pagina_);
    // The mark is filled after the page so it lies on top, in page units under the same scale, and
    // translucent so the text shows through.
    if (marca_) pintor.fillRect(*marca_, QColor(255, 220, 0, 110));
  }

 private:
  const TfrxPaginaPreparada* pagina_ = nullptr;
  double zoom_ = 1;
  std::optional<QRectF> marca_;
};

namespace {

struct OpcionZoom {
  const char* texto;
  double zoom;  // 0: page width, -1: whole page
};

constexpr int kAnchoMiniatura = 110;  // pixels
const QSize kTamanio(900, 700);

// The preview opens at its size, or maximised where the screen's available area, less the frame
// and caption the window manager adds, is smaller: no part of it runs off the screen.
void Dimensionar(QDialog& vista) {
  vista.resize(kTamanio);
  const QScreen* pantalla = vista.screen();
  if (!pantalla) return;
  const int borde = vista.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &vista);
  const QSize decorado(2 * borde, 2 * borde + vista.style()->pixelMetric(QStyle::PM_TitleBarHeight,
                                                                         nullptr, &vista));
  // Example: a frame of 2 and a caption of 30 give 4 by 34. An available area of 1280 by 720 then
  // leaves 1276 by 686, too short for 700, so the dialog becomes 900 by 686 and maximised.
  const QSize lugar = pantalla->availableGeometry().size() - decorado;
  if (kTamanio.width() <= lugar.width() && kTamanio.height() <= lugar.height()) return;
  vista.resize(kTamanio.boundedTo(lugar));
  vista.setWindowState(vista.windowState() | Qt::WindowMaximized);
}

const OpcionZoom kZooms[] = {{"50%", 0.5},           {"75%", 0.75}, {"100%", 1},
                             {"150%", 1.5},          {"200%", 2},   {"Ancho de página", 0},
                             {"Página completa", -1}};

}  // namespace

TfrxPreviewForm::TfrxPreviewForm(TfrxReport& informe, QWidget* padre)
    : QDialog(padre), informe_(informe) {
  setWindowTitle(informe.Titulo.isEmpty() ? QStringLiteral("Vista previa") : informe.Titulo);
  Dimensionar(*this);
  auto* barra = new QToolBar(this);
  barra->addAction(QStringLiteral("Imprimir"), this, &TfrxPreviewForm::Imprimir)
      ->setShortcut(QKeySequence::Print);
  barra->addAction(QStringLiteral("Exportar a PDF"), this, &TfrxPreviewForm::ExportarPdf);
  barra->addAction(QStringLiteral("Configurar página"), this, &TfrxPreviewForm::ConfigurarPagina);
  barra->addSeparator();
  zooms_ = new QComboBox(barra);
  for (const OpcionZoom& z : kZooms) zooms_->addItem(QString::fromUtf8(z.texto));
  // Index 2 is the 100% entry, matching the initial zoom_ of 1.
  zooms_->setCurrentIndex(2);
  // activated fires even when the same entry is picked again, so choosing page width after a
  // resize refits the page.
  connect(zooms_, &QComboBox::activated, this, &TfrxPreviewForm::ElegirZoom);
  barra->addWidget(zooms_);
  barra->addSeparator();
  barra->addAction(QStringLiteral("Primera"), this, [this] { IrAPagina(0); })
      ->setShortcut(QKeySequence::MoveToStartOfDocument);
  barra->addAction(QStringLiteral("Anterior"), this, [this] { IrAPagina(pagina_ - 1); })
      ->setShortcut(QKeySequence::MoveToPreviousPage);
  numero_ = new QSpinBox(barra);
  connect(numero_, &QSpinBox::editingFinished, this, [this] { IrAPagina(numero_->value() - 1); });
  barra->addWidget(numero_);
  total_ = new QLabel(barra);
  barra->addWidget(total_);
  barra->addAction(QStringLiteral("Siguiente"), this, [this] { IrAPagina(pagina_ + 1); })
      ->setShortcut(QKeySequence::MoveToNextPage);
  barra->addAction(QStringLiteral("Última"), this, [this] { IrAPagina(Paginas() - 1); })
      ->setShortcut(QKeySequence::MoveToEndOfDocument);
  barra->addSeparator();
  busqueda_ = new QLineEdit(barra);
  busqueda_->setPlaceholderText(QStringLiteral("Buscar"));
  connect(busqueda_, &QLineEdit::returnPressed, this, [this] { Buscar(busqueda_->text()); });
  barra->addWidget(busqueda_);
  barra->addAction(QStringLiteral("Buscar siguiente"), this, [this] { Buscar(busqueda_->text()); })
      ->setShortcut(QKeySequence::FindNext);
  auto* buscar = new QAction(this);
  buscar->setShortcut(QKeySequence::Find);
  // The Find shortcut only moves focus to the search field; the search itself runs on Return or
  // Find Next.
  connect(buscar, &QAction::triggered, busqueda_, [this] { busqueda_->setFocus(); });
  addAction(buscar);
  // A tool bar's buttons take no focus of their own: without it, Tab would never reach them.
  for (QToolButton* boton : barra->findChildren<QToolButton*>())
    boton->setFocusPolicy(Qt::TabFocus);

  auto* division = new QSplitter(this);
  miniaturas_ = new QListWidget(division);
  miniaturas_->setViewMode(QListView::IconMode);
  miniaturas_->setFlow(QListView::TopToBottom);
  miniaturas_->setWrapping(false);
  miniaturas_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  miniaturas_->setMovement(QListView::Static);
  miniaturas_->setMaximumWidth(kAnchoMiniatura + 40);
  miniaturas_->setIconSize(QSize(kAnchoMiniatura, kAnchoMiniatura * 3 / 2));
  // Row -1 can be reported while the list is emptied; it is ignored rather than taken as a page.
  connect(miniaturas_, &QListWidget::currentRowChanged, this, [this](int fila) {
    if (fila >= 0) IrAPagina(fila);
  });
  desplazable_ = new QScrollArea(division);
  desplazable_->setAlignment(Qt::AlignHCenter);
  desplazable_->setBackgroundRole(QPalette::Dark);
  hoja_ = new TfrxHojaPrevia(desplazable_);
  desplazable_->setWidget(hoja_);
  division->setStretchFactor(1, 1);
  auto* disposicion = new QVBoxLayout(this);
  disposicion->setContentsMargins(0, 0, 0, 0);
  disposicion->addWidget(barra);
  disposicion->addWidget(division);
  LlenarMiniaturas();
  Refrescar();
}

void TfrxPreviewForm::IrAPagina(int pagina) {
  // With 10 pages, 12 becomes 9 and -1 becomes 0; with no pages every request gives 0, which
  // Refrescar treats as no page at all.
  pagina_ = std::clamp(pagina, 0, std::max(0, Paginas() - 1));
  Refrescar();
}

void TfrxPreviewForm::SetZoom(double zoom) {
  zoom_ = std::clamp(zoom, 0.1, 8.0);
  Refrescar();
}

void TfrxPreviewForm::AjustarAlAncho() {
  if (Paginas() == 0) return;
  // The viewport's width in pixels is turned into report units: 960 pixels at 96 dpi against an
  // 800-unit page gives zoom 1.2.
  const double ancho = desplazable_->viewport()->width() * 96.0 / logicalDpiX();
  SetZoom(ancho / informe_.PreparedPages.Paginas[pagina_].Tamano.width());
}

void TfrxPreviewForm::AjustarPaginaCompleta() {
  if (Paginas() == 0) return;
  const QSizeF hoja = informe_.PreparedPages.Paginas[pagina_].Tamano;
  const QSize vista = desplazable_->viewport()->size();
  // The smaller of the two ratios makes the whole page fit; the result is then converted from
  // pixels to report units by the horizontal dpi.
  SetZoom(std::min(vista.width() / hoja.width(), vista.height() / hoja.height()) * 96.0 /
          logicalDpiX());
}

void TfrxPreviewForm::ElegirZoom(int indice) {
  // The sentinel values in kZooms choose the action: a positive value is a fixed zoom, 0 fits the
  // width and -1 fits the whole page.
  const double zoom = kZooms[indice].zoom;
  if (zoom > 0)
    SetZoom(zoom);
  else if (zoom == 0)
    AjustarAlAncho();
  else
    AjustarPaginaCompleta();
}

bool TfrxPreviewForm::Buscar(const QString& texto) {
  // A repeated search continues after the object last found only while that object's page is still
  // shown. After moving elsewhere, -1 starts the search from the top of the page shown.
  const bool seguir = hallazgo_ && hallazgo_->Pagina == pagina_;
  hallazgo_ = informe_.PreparedPages.Buscar(texto, pagina_, seguir ? hallazgo_->Objeto : -1);
  // A failed search also clears hallazgo_, so Refrescar removes the old mark before the user is
  // told.
  if (!hallazgo_) {
    Refrescar();
    frxDialogos().Avisar(this, QStringLiteral("No se encontró el texto \"%1\".").arg(texto));
    return false;
  }
  pagina_ = hallazgo_->Pagina;
  // Refrescar runs first because it resizes the sheet to the found page, and ensureVisible needs
  // that size to scroll to the object's centre.
  Refrescar();
  const QRectF r = informe_.PreparedPages.Paginas[pagina_].Objetos[hallazgo_->Objeto].Rect;
  // Object rectangles are in report units; this scale turns them into the sheet's pixels, as
  // Mostrar does for its size.
  const double escala = zoom_ * logicalDpiY() / 96.0;
  desplazable_->ensureVisible(int(r.center().x() * escala), int(r.center().y() * escala));
  return true;
}

void TfrxPreviewForm::Imprimir() {
  if (Paginas() == 0) return;
  QPrinter impresora(QPrinter::HighResolution);
  frxPartirDeImpresora(impresora);
  impresora.setDocName(windowTitle());
  // The printer starts with the current page's layout and the full range 1..N; the dialog may
  // change both before printing.
  impresora.setPageLayout(frxDisposicion(informe_.PreparedPages.Paginas[pagina_]));
  impresora.setFromTo(1, Paginas());
  if (!frxDialogos().ElegirImpresora(impresora, this)) return;
  try {
    frxImprimir(informe_.PreparedPages, impresora);
  } catch (const EfrxError& e) {
    frxDialogos().Avisar(this, e.Mensaje());
  }
}

void TfrxPreviewForm::ExportarPdf() {
  const QString sugerido =
      (informe_.Titulo.isEmpty() ? QStringLiteral("Reporte") : informe_.Titulo) + ".pdf";
  QString archivo = frxDialogos().ElegirArchivoPdf(this, sugerido);
  if (archivo.isEmpty()) return;
  // The check ignores case, so "Ventas.PDF" keeps its name while "Ventas" becomes "Ventas.pdf".
  if (!archivo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) archivo += ".pdf";
  try {
    frxExportarPdf(informe_.PreparedPages, archivo, informe_.Titulo);
  } catch (const EfrxError& e) {
    frxDialogos().Avisar(this, e.Mensaje());
  } catch (const std::exception&) {
    frxDialogos().Fallo(this, std::current_exception());
  }
}

void TfrxPreviewForm::ConfigurarPagina() {
  if (informe_.Pages.empty()) return;
  const TfrxReportPage& primera = *informe_.Pages.front();
  // The dialog starts from the first page's settings, and what it returns is applied to every page
  // of the report.
  TfrxAjustePagina ajuste{
      primera.PaperWidth,  primera.PaperHeight, primera.Orientation == poLandscape,
      primera.LeftMargin,  primera.RightMargin, primera.TopMargin,
      primera.BottomMargin};
  if (!frxDialogos().ConfigurarPagina(ajuste, this)) return;
  for (const auto& pagina : informe_.Pages) {
    pagina->PaperWidth = ajuste.PaperWidth;
    pagina->PaperHeight = ajuste.PaperHeight;
    pagina->Orientation = ajuste.Apaisada ? poLandscape : poPortrait;
    pagina->LeftMargin = ajuste.LeftMargin;
    pagina->RightMargin = ajuste.RightMargin;
    pagina->TopMargin = ajuste.TopMargin;
    pagina->BottomMargin = ajuste.BottomMargin;
  }
  // A preparation error is only shown; the view below is rebuilt in either case.
  try {
    informe_.PrepareReport();
  } catch (const EfrxError& e) {
    frxDialogos().Avisar(this, e.Mensaje());
  }
  // The last find points at an object index in the old pages, so it is dropped before the new
  // pages are shown.
  hallazgo_.reset();
  LlenarMiniaturas();
  IrAPagina(pagina_);
}

void TfrxPreviewForm::LlenarMiniaturas() {
  // Blocking signals keeps clear() and addItem from firing currentRowChanged and jumping to
  // another page.
  const QSignalBlocker bloqueo(miniaturas_);
  miniaturas_->clear();
  for (const TfrxPaginaPreparada& pagina : informe_.PreparedPages.Paginas) {
    // Each thumbnail is 110 pixels wide: a page of 800 by 1100 units gets scale 0.1375 and an
    // image of 110 by 151.
    const double escala = kAnchoMiniatura / pagina.Tamano.width();
    QImage imagen((pagina.Tamano * escala).toSize(), QImage::Format_RGB32);
    imagen.setDotsPerMeterX(3780);
    imagen.setDotsPerMeterY(3780);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    pintor.scale(escala, escala);
    frxDibujarPagina(pintor, pagina);
    pintor.end();
    miniaturas_->addItem(
        new QListWidgetItem(QIcon(QPixmap::fromImage(imagen)), QString::number(pagina.Numero)));
  }
}

void TfrxPreviewForm::Refrescar() {
  const int total = Paginas();
  // With no pages the spin box runs 0..1 and shows 0; otherwise it runs 1..N and shows the 1-based
  // current page.
  numero_->setRange(total == 0 ? 0 : 1, std::max(1, total));
  numero_->setValue(total == 0 ? 0 : pagina_ + 1);
  total_->setText(QStringLiteral(" de %1 ").arg(total));
  const TfrxPaginaPreparada* pagina =
      total == 0 ? nullptr : &informe_.PreparedPages.Paginas[pagina_];
  std::optional<QRectF> marca;
  if (pagina && hallazgo_ && hallazgo_->Pagina == pagina_)
    marca = pagina->Objetos[hallazgo_->Objeto].Rect;
  hoja_->Mostrar(pagina, zoom_, marca);
  // Signals are blocked so that selecting the row does not call IrAPagina again through
  // currentRowChanged.
  const QSignalBlocker bloqueo(miniaturas_);
  miniaturas_->setCurrentRow(total == 0 ? -1 : pagina_);
}

}  // namespace rp
