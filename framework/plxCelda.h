// plxCelda.h — one cell of a grid of components: painted by itself, edited through an inner edit
// or lookup list that is shown over the cell only while the cell is edited. An editable cell
// takes the focus in its order like any control; Tab and Shift+Tab move from cell to cell.
#pragma once
#include "framework/plxItems.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class TDataSource;
class TDBEdit;
class TDBLookupComboBox;
class TField;
class TFieldDataLink;

namespace plx {

// The cell's kinds.
enum TipoCelda : int { tcTitulo = 0, tcTexto = 1, tcLista = 2 };

// What a text cell shows of its field and where.
struct TplxTextoCelda {
  QString Texto;
  Qt::Alignment Alineacion;
  bool operator==(const TplxTextoCelda&) const = default;
};

// Currency fields "$ " and the value, float fields "#0.##", small and ordinary integers, all
// right-aligned; any other field its display text, left-aligned. A null value shows nothing.
TplxTextoCelda plxTextoCelda(const TField& campo);

// The lines a lookup cell shows of its text within the area: word-wrapped from the top, the last
// line that fits ending in an ellipsis when more text follows.
QStringList plxRenglonesCelda(const QString& texto, const QFont& fuente, QSize area);

class TvfCelda : public QWidget {
 public:
  explicit TvfCelda(QWidget* parent = nullptr);
  ~TvfCelda() override;

  int Tipo() const { return tipo_; }
  void SetTipo(int tipo);
  bool SoloLectura() const { return soloLectura_; }
  void SetSoloLectura(bool soloLectura);
  // Set for calculated and automatically filled cells: they show their value but open no editor.
  bool Bloqueada() const { return bloqueada_; }
  void SetBloqueada(bool bloqueada);
  const TItem& Item() const { return item_; }
  void SetItem(TItem item);

  // The field and source reach the cell's own link and the inner control of the cell's kind.
  QString DataField() const;
  void SetDataField(const QString& campo);
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* fuente);
  TField* Field() const;

  // Repaints wait until every started change has ended.
  void IniciarCambios();
  void TerminarCambios();

  // True while the mouse is over the cell.
  bool Sobre() const { return sobre_; }
  // Whether a click opens the inner control: a text or lookup cell neither read-only nor locked.
  bool Editable() const;

  // The inner controls ("CuadroInterno…" and "ListaInterna…"), children of the cell's parent.
  TDBEdit* CuadroInterno() const { return cuadro_; }
  TDBLookupComboBox* ListaInterna() const { return lista_; }

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void enterEvent(QEnterEvent* evento) override;
  void leaveEvent(QEvent* evento) override;
  void mouseReleaseEvent(QMouseEvent* evento) override;
  void changeEvent(QEvent* evento) override;
  void focusInEvent(QFocusEvent* evento) override;
  void focusOutEvent(QFocusEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Editar();
  void OcultarInternos();
  void Enlazar();
  void ActualizarCursor();
  void Repintar();
  void DatosCambiados();
  QString TextoCampo() const;

  int tipo_ = tcTitulo;
  bool soloLectura_ = false;
  bool bloqueada_ = false;
  bool sobre_ = false;
  int cambios_ = 0;
  TItem item_;
  QString ultimoTexto_;
  QPointer<TDataSource> fuente_;
  std::unique_ptr<TFieldDataLink> enlace_;
  QPointer<TDBEdit> cuadro_;
  QPointer<TDBLookupComboBox> lista_;
  bool cuadroEnganchado_ = false;
  bool listaEnganchada_ = false;
  bool saltando_ = false;  // the cell takes the focus only to pass it on
};

}  // namespace plx
