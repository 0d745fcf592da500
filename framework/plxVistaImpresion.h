// plxVistaImpresion.h — the printed layout of a point: the print view lays the items of the
// presenter's model out as a report (memos, lines, check boxes, bands bound to report data sets
// made from the presenter's data sources) and shows the report's preview.
#pragma once
#include "framework/plxItems.h"
#include "framework/plxObservador.h"
#include "platform/report/rpObjetos.h"

#include <QString>
#include <memory>
#include <vector>

class TDataSet;

namespace plx {

class TComponentePresentadorMVP;

// The print font shared by every view and kept between prints: set by each view's SetFuente and
// SetTamanio, used by the items that follow the template.
QString plxFuenteImpresion();
int plxTamanioImpresion();

// Where the last object was placed, in report units.
struct TplxCursor {
  double Izquierda = 0;  // inside a component composite: the left of its first part
  double Superior = 0;
  double Derecha = 0;   // left + width
  double Inferior = 0;  // lowest bottom so far in the band
  int Margen = 0;       // of the last placed item
  double Alto = 0;      // height of the last placed object
};

// The page's usable width: (paper width - margins) in report units.
double plxAnchoUtil(const rp::TfrxReportPage& pagina);

// The text of a title: the year macro expanded, a leading "%" dropped (subrayado tells whether it
// had one).
QString plxTextoTitulo(const TItemPuntoComponente& item, bool* subrayado = nullptr);

void plxAplicarFuente(rp::TfrxMemoView& memo, const TItemPuntoComponente& item,
                      bool enGrillaComponentes);
// esEtiqueta: the memo prints a text of its own rather than a bound value.
void plxPrepararMemo(rp::TfrxMemoView& memo, const TItemPuntoComponente& item, bool esEtiqueta);
// A grid's heading or cell: set up as a label that keeps the left and width of its column, even
// when the grid is anchored to the right.
void plxPrepararEncabezado(rp::TfrxMemoView& memo, const TItemPuntoComponente& item);

// The fills by kind; informe gives the report data sets by name. A bound field that its data set
// lacks is an rp::EfrxError.
void plxLlenarTitulo(rp::TfrxMemoView& memo, const TItemPuntoComponente& item);
void plxLlenarCuadro(rp::TfrxMemoView& memo, const TItemPuntoComponente& item,
                     const rp::TfrxReport& informe);
void plxLlenarLista(rp::TfrxMemoView& memo, const TItemPuntoComponente& item,
                    const rp::TfrxReport& informe);
void plxLlenarCasilla(rp::TfrxCheckBoxView& casilla, const TItemPuntoComponente& item,
                      const rp::TfrxReport& informe);
void plxLlenarOpciones(rp::TfrxMemoView& memo, const TItemPuntoComponente& item,
                       const rp::TfrxReport& informe);
// The heading row goes into cabecera, which keeps with the first row and prints again on every
// page the rows continue on (and alone when there are none), the cells into detalle. Medidas or
// Titulos shorter than Campos, a Medidas entry that is not an integer and a total of 0 are
// rp::EfrxError.
void plxLlenarGrilla(rp::TfrxDetailData& detalle, rp::TfrxHeader& cabecera,
                     const TItemPuntoComponente& item, const rp::TfrxReport& informe);
void plxLlenarBoton(rp::TfrxMemoView& memo, const TItemPuntoComponente& item);
void plxLlenarListaLookup(rp::TfrxMemoView& memo, const TItemPuntoComponente& item,
                          const rp::TfrxReport& informe);
void plxLlenarCuadroSeleccion(rp::TfrxMemoView& memo, const TItemPuntoComponente& item,
                              const rp::TfrxReport& informe);

// The print of one request: set up, Mostrar, released. Mostrar builds the report from the model
// and shows its preview (through the report layer's dialog seam); plxImprimiendo holds meanwhile.
class TVistaImpresion : public IObservadorModelo {
 public:
  TVistaImpresion();
  ~TVistaImpresion() override;
  TVistaImpresion(const TVistaImpresion&) = delete;
  TVistaImpresion& operator=(const TVistaImpresion&) = delete;

  // A failure while laying out or showing is an EplxError carrying the failure's message.
  void Mostrar(TItemPuntoCompuesto& modelo);
  void Actualizar(TObservable* dueno) override;

  bool GetConDatos() const { return conDatos_; }
  const QString& GetFuente() const { return fuente_; }
  TComponentePresentadorMVP* GetPresentador() const { return presentador_; }
  TDataSet* GetDatos() const { return datos_; }
  int GetTamanio() const { return tamanio_; }
  void SetConDatos(bool conDatos) { conDatos_ = conDatos; }
  // Also the shared print font's name and the report title's font.
  void SetFuente(const QString& fuente);
  void SetPresentador(TComponentePresentadorMVP* presentador) { presentador_ = presentador; }
  // Several records: the report is produced once for each; none prints the current record.
  void SetDatos(TDataSet* datos) { datos_ = datos; }
  // Also the shared print font's size and the report title's size (tamanio + 8).
  void SetTamanio(int tamanio);

  // The report being built and shown.
  rp::TfrxReport& Reporte() { return *reporte_; }

 private:
  void CrearDatos();
  void Recorrer(TItemPuntoCompuesto& compuesto, rp::TfrxBand* banda);
  rp::TfrxBand* Generar(rp::TfrxBand* banda, TItemPuntoComponente& item, TplxCursor& cursor);
  rp::TfrxMasterData* NuevaBandaMaestra();
  rp::TfrxDetailData* NuevaBandaDetalle();

  bool conDatos_ = true;
  QString fuente_ = QStringLiteral("Times New Roman");
  std::vector<std::unique_ptr<rp::TfrxDBDataset>> datosReporte_;
  std::vector<std::unique_ptr<rp::TfrxGuardaCursor>> guardas_;
  std::unique_ptr<rp::TfrxReport> reporte_;
  rp::TfrxReportPage* pagina_;
  rp::TfrxReportTitle* bandaTitulo_;
  rp::TfrxMemoView* memoTitulo_;
  rp::TfrxLineView* lineaTitulo_;
  TComponentePresentadorMVP* presentador_ = nullptr;
  TDataSet* datos_ = nullptr;
  int tamanio_ = 12;
};

// Installs the builders' print step: a print view per request over the presenter's model.
void plxInstalarImpresion();

}  // namespace plx
