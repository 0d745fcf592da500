// rpVistaPrevia.h — the preview window over a prepared report: page thumbnails, zoom, page
// navigation, page set-up (which lays the report out again), print, export to PDF and find text.
#pragma once
#include "platform/report/rpObjetos.h"
#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QSpinBox;

namespace rp {

class TfrxHojaPrevia;

class TfrxPreviewForm : public QDialog {
  Q_OBJECT
 public:
  explicit TfrxPreviewForm(TfrxReport& informe, QWidget* padre = nullptr);

  // The report shown, with its laid-out pages.
  const TfrxReport& Informe() const { return informe_; }

  int PaginaActual() const { return pagina_; }  // 0-based
  int Paginas() const { return informe_.PreparedPages.Count(); }
  void IrAPagina(int pagina);
  double Zoom() const { return zoom_; }
  void SetZoom(double zoom);
  void AjustarAlAncho();
  void AjustarPaginaCompleta();

  // Finds the next text holding texto (ignoring case), after the last one found when its page is
  // shown, else from the top of the page shown, and shows its page; tells the user and returns
  // false when there is none.
  bool Buscar(const QString& texto);
  std::optional<TfrxHallazgo> Hallazgo() const { return hallazgo_; }

  void Imprimir();
  void ExportarPdf();
  void ConfigurarPagina();

  // The thumbnail strip: one thumbnail a page in one column; choosing one shows its page.
  QListWidget* Miniaturas() const { return miniaturas_; }

 private:
  void Refrescar();
  void LlenarMiniaturas();
  void ElegirZoom(int indice);

  TfrxReport& informe_;
  TfrxHojaPrevia* hoja_;
  QScrollArea* desplazable_;
  QSpinBox* numero_;
  QLabel* total_;
  QComboBox* zooms_;
  QLineEdit* busqueda_;
  QListWidget* miniaturas_;
  int pagina_ = 0;
  double zoom_ = 1;
  std::optional<TfrxHallazgo> hallazgo_;
};

}  // namespace rp
