// FfrmPresentacion.h — the MDI window of one open presentation: its module list, the framework's
// header panel, side bar and sheet tree around the open sheet, the combo that switches between
// the academic unit and its programmes, the permission letter and the point and record locks of
// the sheets it opens, and the duration containers of the students' sheet.
#pragma once
#include <QComboBox>
#include <QMdiSubWindow>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>

#include "framework/plxEdificador.h"
#include "shell/FfrmPrincipal.h"

class QLabel;
class TDataSet;
class QSplitter;
class TdmConvocatoria;
class TdmSolicitudes;

namespace plx {
class TArbolPLX;
class TBarraLateralPLX;
class TPanelPLX;
class TPlantillaPLX;
}  // namespace plx

// The combo's entries: "name;mark" with the programme's key as data; mark "1" is a completed
// programme. Draws entry 0 (the academic unit) bold on its own background and the programmes as
// branches below it.
class TDelegadoCarreras : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* pintor, const QStyleOptionViewItem& opcion,
             const QModelIndex& indice) const override;
  QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;
  // Draws entry i of count entries in r; enCaja for the closed combo's own box.
  static void Dibujar(QPainter& pintor, QRect r, int i, int cantidad, const QString& texto,
                      bool seleccionada, bool enCaja);
};

// The combo of the header: its closed box is drawn as the delegate draws the selected entry.
class TComboCarreras : public QComboBox {
 public:
  explicit TComboCarreras(QWidget* padre = nullptr);

 protected:
  void paintEvent(QPaintEvent* evento) override;
};

class TfrmPresentacion : public QMdiSubWindow, public IVentanaPresentacion {
 public:
  // Creates the window in the main window, loads the presentation hidden and shows it with the
  // programme's view (carrera other than 0) or the institutional one. A failed load frees the
  // window and its modules, hides the splash and raises the error.
  static TfrmPresentacion* Abrir(const QString& base, int carrera, bool resaltar);

  ~TfrmPresentacion() override;

  QString BaseDatos() const override { return base_; }
  TqvListaModulos* ListaModulos() const override { return lista_.get(); }
  bool ExploradorVisible() const override;
  void MostrarExplorador(bool mostrar) override;
  bool SeccionesVisible() const override;
  void MostrarSecciones(bool mostrar) override;
  void MostrarRequeridos(bool resaltar) override;
  void AplicarPreferencias() override;
  bool DescartarEdicion() override;

  int Carrera() const { return carrera_; }
  // The administrator shows the institutional view (view 1).
  bool VistaInstitucional() const;
  plx::TplxAdministrador* Administrador() const;

  // Another record of a sheet of many records became current: its lock and letter.
  void CambiarFicha(int idFichas, int idTiposFicha);

  // Every status line the window gives the splash while it loads (first and second line).
  static inline std::function<void(const QString& estado, const QString& segunda)> AlEstadoSplash;

  plx::TPanelPLX* plxPanel;
  QLabel* lblPresentacion;
  TComboCarreras* cmbCarreras;
  QWidget* sprLatente;
  QSplitter* splBarra;
  plx::TBarraLateralPLX* plxBarraLateral;
  plx::TArbolPLX* plxArbol;
  QWidget* pnlVista;  // the host of the open sheet
  plx::TPlantillaPLX* plxPlantilla;

 protected:
  void closeEvent(QCloseEvent* evento) override;

 private:
  TfrmPresentacion();
  void Cargar();
  void CrearModulos();
  void AbrirModulos();
  void LlenarCombo();
  void Cerrar();
  // The presentation's data sets in edit state, but the point and record tables (their edit is
  // the point's lock).
  std::vector<TDataSet*> Ediciones() const;
  // Posts every edit in progress of the presentation's data sets; false, after the error was
  // handled, when one is refused.
  bool PublicarEdiciones();
  void VistaCarrera();
  void VistaUA();
  void cmbCarrerasChange(int indice);
  void plx_AbrirCerrarPLX(int indice, bool abrir);
  void plx_Bloqueo(int indice);
  void plx_Estado(int indice, plx::TplxPuntoInformacion punto, plx::TplxAbrirOperacion operacion);
  void plx_Progreso(int posicion);
  void plx_Requerido(const QString& mensaje);
  void AjustarDuracionCarrera();
  // The letter of the builder's point in the current view.
  QString Permiso(int indice) const;
  // Cancels the point's and the record's edits, which releases their locks.
  void LiberarBloqueos();
  // Puts the data set's current row in edit; a lock held by another session makes the sheet
  // read-only with its notice. Other errors go on.
  bool Bloquear(TDataSet& tabla, plx::TplxEdificador& edificador);
  TdmConvocatoria* Convocatoria() const;
  TdmSolicitudes* Solicitudes() const;
  TDataSet& Carreras() const;
  TDataSet& UnidadesAcademicas() const;
  static void Splash(const QString& estado, const QString& segunda = {});

  QString base_;
  int carrera_ = 0;
  int indiceAnterior_ = 0;
  std::unique_ptr<TqvListaModulos> lista_;
  bool resaltar_ = false;
  bool cargando_ = true;
  bool sinPublicar_ = false;
  bool enCambio_ = false;
  int puntoBloqueado_ = -1;   // the builder whose point row this window holds in edit
  int carreraBloqueada_ = 0;  // the programme shown when it was taken
};
