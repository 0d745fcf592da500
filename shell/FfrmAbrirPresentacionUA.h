// FfrmAbrirPresentacionUA.h — the presentation chooser: the academic units and their programmes
// from the session module's presentation listings, from which each command of the main window
// picks one to open, modify, delete, export, or to receive a new programme or an import. The
// delete modes delete inside the dialog, which stays open for the next one.
#pragma once
#include <QDialog>
#include <QPixmap>
#include <cstdint>
#include <memory>

class QPushButton;
class TDBGrid;
class TDataSource;
class TwdVistaTitulo;

class TfrmAbrirPresentacionUA : public QDialog {
 public:
  // The dialog's result for a programme (the unit's is Accepted, Cancel is Rejected).
  static constexpr int Si = 6;

  // Each shows the session module's listings, which the caller has loaded, and leaves the chosen
  // rows current; true for the result its use takes.
  // Open: true on a unit (carrera 0) or a programme (carrera its key).
  static bool Abrir(int& carrera);
  static bool ModificarUA();
  static bool ModificarCarrera();
  static bool EliminarUA();
  static bool EliminarCarrera();
  static bool SeleccionarUANuevaCarrera();
  static bool ExportarCarrera();
  static bool SeleccionarUAFicha();
  static bool ExportarUA();
  static bool SeleccionarUACarrera();

  // 0 open, 1 modify programme, 2 delete unit, 4 select, 5 delete programme, 6 modify unit.
  enum TModo : std::uint8_t {
    moAbrir = 0,
    moModificarCarrera = 1,
    moEliminarUA = 2,
    moSeleccionar = 4,
    moEliminarCarrera = 5,
    moModificarUA = 6,
  };
  struct TUso;

  explicit TfrmAbrirPresentacionUA(const TUso& uso);
  ~TfrmAbrirPresentacionUA() override;
  TModo Modo() const { return modo_; }

  // The end of the dialog with a result: in the delete modes, the deletion of the chosen row
  // (the dialog stays open); otherwise it closes. The management transaction ends as each
  // result requires. A result whose listing is empty is ignored.
  void done(int resultado) override;

  TwdVistaTitulo* lblSubtitulo;
  QPixmap imgAbrir, imgEliminar, imgSeleccionar, imgModificar;
  TDBGrid* grdUAs;
  TDBGrid* grdCarreras;
  QPushButton* btnAbrirUA;
  QPushButton* btnModificarUA;
  QPushButton* btnEliminarUA;
  QPushButton* btnSeleccionarUA;
  QPushButton* btnAbrirCarrera;
  QPushButton* btnModificarCarrera;
  QPushButton* btnEliminarCarrera;
  QPushButton* btnSeleccionarCarrera;
  QPushButton* btnCancelar;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  static int Ejecutar(const TUso& uso);
  // Double clicks: a unit closes with OK; a programme with Yes, unless the user may not open it.
  void DobleClicUA();
  void DobleClicCarrera();
  // "Abrir presentación" of a programme: for users who manage clients, or a completed one.
  bool CarreraPermitida() const;
  void ActualizarAbrirCarrera();
  // Makes one side's buttons the default ones (the Enter key), or none.
  void PorDefecto(bool uas, bool carreras);
  void EliminarUnidad();
  void EliminarCarreraElegida();

  TModo modo_;
  std::unique_ptr<TDataSource> ndsListadoUAs;
  std::unique_ptr<TDataSource> ndsListadoCarreras;
};
