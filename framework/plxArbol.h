// plxArbol.h — the sheet tree: the open builder's sheet as a root row, its visible points below it
// and their visible sub-points below those; focusing a row scrolls the builder's view there.
#pragma once
#include "framework/plxLateral.h"
#include "framework/plxVistaFormulario.h"

#include <QIcon>
#include <QList>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <functional>

namespace plx {

class TFicha;

// Draws a cell in at most two word-wrapped lines, the second ending in "…" when more text
// follows; every row is as high as two lines, so the tree's rows have one height.
class TDelegadoArbol : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* pintor, const QStyleOptionViewItem& opcion,
             const QModelIndex& indice) const override;
  QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;
  // The lines the cell shows within the option's rectangle.
  QStringList Renglones(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const;
};

// A row's value (Qt::UserRole): the point's number + 1 in the low 16 bits, the sub-point's + 1
// in the high 16 (0 for a point); the root row's value is 0.
int plxValorFila(int punto, int subPunto);
// The point and sub-point of a row's value; the root row gives (-1, -1).
TplxPuntoInformacion plxPuntoDeFila(int valor);

// Columns "Punto" (bold) and "Descripción" in proportion 1 : 1.5, each cell's full text as its
// tool tip. Rows are filled from the open
// builder when the tree is active: when a builder has been activated, when the view changes and
// when the tree's administrator or activity changes.
class TArbolPLX : public QTreeWidget, public TplxComponenteLateral {
  Q_OBJECT
 public:
  explicit TArbolPLX(QWidget* parent = nullptr);
  ~TArbolPLX() override;

  // Images 0 (sheet), 1 (point) and 2 (sub-point) of the rows.
  void SetImagenes(const QList<QIcon>& imagenes) { imagenes_ = imagenes; }
  // The end of the host's loading: clears, and fills when it has an administrator and is active.
  void Cargado();
  // Clears the rows and, when active with an open builder, lists its sheet.
  void Llenar();

  // The host's handler of a focused row, called after the tree's own (which scrolls the view)
  // whenever a row is focused while a builder is open.
  std::function<void(QTreeWidgetItem* actual, QTreeWidgetItem* anterior)> OnFocusedNodeChanged;

 protected:
  void resizeEvent(QResizeEvent* evento) override;
  // With an administrator, activating fills and deactivating clears.
  void ActivoCambiado() override;
  void AdministradorCambiado() override;
  // An opening clears the rows; they are filled once the builder is active.
  void AbrirCerrar(int, bool abrir) override;
  void CambiarVista(int) override { Llenar(); }
  void Activado(int) override { Llenar(); }
  void AdministradorPerdido() override;

 private:
  QTreeWidgetItem* Fila(QTreeWidgetItem* padre, const TFicha& ficha, int imagen, int valor);
  void FilaEnfocada(QTreeWidgetItem* actual, QTreeWidgetItem* anterior);

  QList<QIcon> imagenes_;
};

}  // namespace plx
