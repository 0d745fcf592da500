// plxNavegador.h — the record navigator of a multi-record sheet: a bar that moves through the
// records of the sheet's data source, chooses one from a list, adds one through the "Nueva ficha"
// dialog and deletes the current one.
#pragma once
#include "framework/plxItems.h"

#include <QFrame>
#include <memory>

class QLabel;
class QPushButton;
class QToolButton;
class TDataSet;
class TDataSource;
class TDBLookupComboBox;
class TDBRecordCount;

namespace plx {

class IVistaFormulario;

class TPanelNavegador : public QFrame {
 public:
  // The view, when there is one, hears of every refresh through its navigator event.
  explicit TPanelNavegador(IVistaFormulario* vista, QWidget* parent = nullptr);
  ~TPanelNavegador() override;

  TDataSource* DataSource() const;
  // Lists the source's records by the item's `Campo`, counts them and follows their changes
  // through a link of the navigator's own.
  void SetDataSource(TDataSource* fuente);
  const TItem& Item() const { return item_; }
  void SetItem(TItem item);
  // Builds the buttons, the list and the count once; later calls do nothing.
  void CrearControles();
  // Shows the current record, enables the controls and raises the view's navigator event; only
  // while the data set is open. With conservarValor the list keeps its choice.
  void Refrescar(bool conservarValor = false);

  // The controls, once built; the "&Nueva" and "&Eliminar" buttons only with `MostrarABM`.
  QPushButton* BotonNueva() const { return nueva_; }
  QPushButton* BotonEliminar() const { return eliminar_; }
  QLabel* Etiqueta() const { return etiqueta_; }
  TDBLookupComboBox* Lista() const { return lista_; }
  QToolButton* BotonPrimero() const { return primero_; }
  QToolButton* BotonAnterior() const { return anterior_; }
  QToolButton* BotonSiguiente() const { return siguiente_; }
  QToolButton* BotonUltimo() const { return ultimo_; }
  TDBRecordCount* Contador() const { return contador_; }

  // As wide as its controls, left to right: anchored to both edges of its container it grows
  // wider, or narrower by narrowing its list down to a least width, never further.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void changeEvent(QEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  class Enlace;
  void Vincular(TDataSource* fuente);
  void Ubicar();
  // The list's width for the navigator's width: the list gives up what the navigator lacks of its
  // controls' own width, down to a least width.
  int AnchoLista() const;
  // Places the list at that width and the steps and the count after it.
  void Colocar(int anchoLista);
  // Turns the first and previous buttons on or off by atras, next and last by adelante; the one
  // with the focus that goes off hands it to a step the other way that stays on, or to the list.
  void EncenderPasos(bool atras, bool adelante);
  void Elegir();
  void Mover(void (TDataSet::*paso)());
  void Eliminar();
  void Nueva();
  QVariant ClaveActual() const;

  IVistaFormulario* vista_;
  TItem item_;
  std::unique_ptr<Enlace> enlace_;
  QPushButton* nueva_ = nullptr;
  QPushButton* eliminar_ = nullptr;
  QLabel* etiqueta_ = nullptr;
  TDBLookupComboBox* lista_ = nullptr;
  QToolButton* primero_ = nullptr;
  QToolButton* anterior_ = nullptr;
  QToolButton* siguiente_ = nullptr;
  QToolButton* ultimo_ = nullptr;
  TDBRecordCount* contador_ = nullptr;
  int anchoLista_ = 0;  // the list's width while the navigator is as wide as its controls
};

}  // namespace plx
