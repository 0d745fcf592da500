/*
 * Shows the open builder's sheet as a two-column tree. Llenar rebuilds the rows from the
 * presenter's points and sub-points, each row holding its position packed by plxValorFila under
 * Qt::UserRole, and FilaEnfocada unpacks that value to send the presenter there. Each notice of
 * the lateral component (activity, administrator, opening, view, activation) ends in clearing or
 * in Llenar. TDelegadoArbol draws each cell in two lines laid out by plxRenglonesCelda and gives
 * every row the height of two lines, which the uniform row heights rely on.
 */
#include "framework/plxArbol.h"

#include "core/qvAplicacion.h"
#include "platform/db/DBCtrls.h"
#include "framework/plxCelda.h"
#include "framework/plxClasses.h"
#include "framework/plxEdificador.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>

namespace plx {

namespace {

// Used both for the lines drawn and for the row height, so the two stay in step.
constexpr int kLineasCelda = 2;

// Falls back to the application's style when the option has no widget.
QStyle& Estilo(const QStyleOptionViewItem& celda) {
  return celda.widget ? *celda.widget->style() : *QApplication::style();
}

// The lines of a cell whose option holds its text and font: as many as fit in two, within the
// text's part of the cell.
QStringList RenglonesCelda(const QStyleOptionViewItem& celda) {
  QStyle& estilo = Estilo(celda);
  const QRect texto = estilo.subElementRect(QStyle::SE_ItemViewItemText, &celda, celda.widget);
  // The focus frame's margin plus one is taken off each side; max(1, …) keeps the width positive
  // in a very narrow column.
  const int margen = estilo.pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, celda.widget) + 1;
  const int alto = QFontMetrics(celda.font).lineSpacing() * kLineasCelda;
  return plxRenglonesCelda(celda.text, celda.font,
                           QSize(std::max(1, texto.width() - 2 * margen), alto));
}

}  // namespace

int plxValorFila(int punto, int subPunto) {
  // Example: point 3 with sub-point 1 gives (2 << 16) | 4 = 131076, and point 3 alone gives 4. The
  // root row's (-1, -1) gives 0. Each number + 1 must fit in 16 bits.
  return ((subPunto + 1) << 16) | (punto + 1);
}

TplxPuntoInformacion plxPuntoDeFila(int valor) {
  return {(valor & 0xFFFF) - 1, ((valor >> 16) & 0xFFFF) - 1};
}

QStringList TDelegadoArbol::Renglones(const QStyleOptionViewItem& opcion,
                                      const QModelIndex& indice) const {
  QStyleOptionViewItem celda(opcion);
  initStyleOption(&celda, indice);
  return RenglonesCelda(celda);
}

void TDelegadoArbol::paint(QPainter* pintor, const QStyleOptionViewItem& opcion,
                           const QModelIndex& indice) const {
  QStyleOptionViewItem celda(opcion);
  initStyleOption(&celda, indice);
  // A line separator breaks lines without WrapText, and eliding is off, so the style draws exactly
  // the lines computed here.
  celda.text = RenglonesCelda(celda).join(QChar::LineSeparator);
  celda.features &= ~QStyleOptionViewItem::WrapText;
  celda.textElideMode = Qt::ElideNone;
  Estilo(celda).drawControl(QStyle::CE_ItemViewItem, &celda, pintor, celda.widget);
}

QSize TDelegadoArbol::sizeHint(const QStyleOptionViewItem& opcion,
                               const QModelIndex& indice) const {
  QStyleOptionViewItem celda(opcion);
  initStyleOption(&celda, indice);
  // Two placeholder lines measure the height, so it does not depend on the cell's text; the width
  // stays the base delegate's.
  celda.text = QStringList(kLineasCelda, QStringLiteral("X")).join(QChar::LineSeparator);
  celda.features &= ~QStyleOptionViewItem::WrapText;
  const QSize alto =
      Estilo(celda).sizeFromContents(QStyle::CT_ItemViewItem, &celda, QSize(), celda.widget);
  return {QStyledItemDelegate::sizeHint(opcion, indice).width(), alto.height()};
}

TArbolPLX::TArbolPLX(QWidget* parent)
    : QTreeWidget(parent), TplxComponenteLateral(static_cast<QObject&>(*this)) {
  setItemDelegate(new TDelegadoArbol(this));
  setColumnCount(2);
  setHeaderLabels({QStringLiteral("Punto"), QStringLiteral("Descripción")});
  header()->setStretchLastSection(true);
  setRootIsDecorated(false);
  setSortingEnabled(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setUniformRowHeights(true);
  resize(200, height());
  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* actual, QTreeWidgetItem* anterior) {
            qv::qvProteger([&] { FilaEnfocada(actual, anterior); });
          });
}

TArbolPLX::~TArbolPLX() {
  clear();
}

void TArbolPLX::ActivoCambiado() {
  if (GetAdministrador()) Llenar();
}

void TArbolPLX::AdministradorCambiado() {
  if (activo_) Llenar();
}

void TArbolPLX::AbrirCerrar(int, bool abrir) {
  // Closing leaves the rows as they are.
  if (abrir) clear();
}

void TArbolPLX::AdministradorPerdido() {
  // With activo_ cleared, a later administrator fills the tree only once it is activated again.
  activo_ = false;
  clear();
}

void TArbolPLX::Cargado() {
  Llenar();
}

void TArbolPLX::Llenar() {
  clear();
  TplxEdificador* abierto = Abierto();
  if (!activo_ || !abierto) return;
  TComponentePresentadorMVP& presentador = abierto->GetPresentador();
  QTreeWidgetItem* raiz = Fila(nullptr, presentador.GetFicha(), 0, 0);
  // Point 0 is the top of the sheet, which the root row stands for.
  for (int i = 1; i < presentador.CantidadPuntos(); ++i) {
    const TPunto& punto = *presentador.GetPunto(i);
    if (!punto.Visible) continue;
    // A hidden point's sub-points are skipped along with it.
    QTreeWidgetItem* fila = Fila(raiz, punto, 1, plxValorFila(i, -1));
    for (int j = 0; j < punto.CantidadSubPuntos(); ++j)
      if (punto.GetSubPunto(j)->Visible) Fila(fila, *punto.GetSubPunto(j), 2, plxValorFila(i, j));
  }
  raiz->setExpanded(true);
}

QTreeWidgetItem* TArbolPLX::Fila(QTreeWidgetItem* padre, const TFicha& ficha, int imagen,
                                 int valor) {
  const QStringList textos =
      padre ? QStringList{ficha.Nombre, ficha.Titulo} : QStringList{ficha.Titulo, ficha.Resumen};
  auto* fila = padre ? new QTreeWidgetItem(padre, textos) : new QTreeWidgetItem(this, textos);
  for (int columna = 0; columna < textos.size(); ++columna)
    fila->setToolTip(columna, textos[columna]);
  QFont negrita = font();
  negrita.setBold(true);
  fila->setFont(0, negrita);
  // QList::value gives an empty icon when that image was not set.
  fila->setIcon(0, imagenes_.value(imagen));
  fila->setData(0, Qt::UserRole, valor);
  return fila;
}

void TArbolPLX::FilaEnfocada(QTreeWidgetItem* actual, QTreeWidgetItem* anterior) {
  TplxEdificador* abierto = Abierto();
  if (!actual || !abierto) return;
  // The presenter moves only when the tree is active and the form view has a parent; the host's
  // handler runs either way.
  if (activo_ && abierto->GetVistaFormulario().GetPariente()) {
    const TplxPuntoInformacion punto = plxPuntoDeFila(actual->data(0, Qt::UserRole).toInt());
    abierto->GetPresentador().IrAPunto(punto.Punto, punto.SubPunto);
  }
  if (OnFocusedNodeChanged) OnFocusedNodeChanged(actual, anterior);
}

void TArbolPLX::resizeEvent(QResizeEvent* evento) {
  QTreeWidget::resizeEvent(evento);
  // Column 0 takes the viewport width / 2.5 and the last column stretches over the rest; for
  // example, 250 pixels give 100 and 150.
  setColumnWidth(0, qRound(viewport()->width() / 2.5));
}

}  // namespace plx
