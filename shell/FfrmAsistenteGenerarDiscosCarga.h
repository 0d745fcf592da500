// FfrmAsistenteGenerarDiscosCarga.h — the submission wizard: the user picks an academic-unit
// presentation, marks the completed programmes to present and a folder; the wizard checks the
// required information of the unit and of each marked programme, shows what is missing, or packs
// the presentation and copies the archive into the folder as the submission file.
#pragma once
#include <QString>
#include <QVariant>
#include <memory>

#include "shell/qvAsistente.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TDataSource;
class TDBGrid;
class TdmSolicitudes;
class TnxMemQuery;
class TqvListaModulos;

namespace plx {
class TplxAdministrador;
}

class TfrmGenDiscosCarga : public TqvAsistente {
 public:
  enum Pagina { PaginaBienvenida, Pagina1, PaginaCarreras, Pagina2, PaginaFinalizar };

  explicit TfrmGenDiscosCarga(QWidget* padre = nullptr);
  ~TfrmGenDiscosCarga() override;

  // Runs the wizard modally over the session module's presentation listing; true when it closed
  // with Finish.
  static bool Ejecutar();

  // The submission file of a folder: "Presentación." + the submissions' extension inside it.
  static QString ArchivoPresentacion(const QString& carpeta);

  TDataSource* ndsListadoUAs;
  TDBGrid* grdPresentaciones;
  TqvFranjaEstado* pnlProgreso2;
  TDBGrid* grdCarreras;
  TqvFranjaEstado* pnlProgresoCarrera;
  QGroupBox* grpDestino;
  QLineEdit* edtDestino;
  QToolButton* btnCarpeta;
  QPushButton* btnGenerar;
  QLabel* lblVerificar;
  QLabel* lblVerificarDetalle;
  QLabel* lblOptimizar;
  QLabel* lblComprimir;
  QLabel* lblCopiar;
  QProgressBar* prgVerificar;
  QProgressBar* prgOptimizar;
  QProgressBar* prgComprimir;
  QProgressBar* prgCopiar;

  // The wizard's module list; none until the academic-unit page is left forward.
  TqvListaModulos* ListaModulos() const { return lista_.get(); }

 protected:
  bool Siguiente(int id) override;
  void Entrar(int id) override;
  int nextId() const override;
  void Cerrar() override;

 private:
  // How a check ended the wizard: not at all, or after the report (open the presentation or not).
  enum class Fin { Ninguno, Abrir, Cerrar };

  bool SalirUnidadAcademica();
  void ConectarPresentacion(const QString& esquema);
  void SalirCarreras();
  void edtDestinoButtonClick();
  void btnGenerarClick();
  // Takes the "Generar disco" page from the user while the disc is made (its buttons, the folder
  // and every wizard button), or gives it back with Back and Cancel.
  void BloquearPagina(bool bloquear);
  Fin VerificarUnidadAcademica();
  Fin VerificarCarreras();
  // The report of the lines when there are any; how it ended the wizard.
  Fin Informar(const QStringList& lineas);
  void Generar();
  void Fracaso(Fin fin, bool carrera);
  void LiberarLista();
  void plx_Estado();
  void plx_Progreso(int posicion);
  void ProgresoOptimizacion(const QString& texto, int porcentaje);

  // The schema of the chosen presentation, trimmed.
  QString EsquemaElegido() const;
  TdmSolicitudes& Solicitudes() const;
  TnxMemQuery& Carreras() const;
  plx::TplxAdministrador& Administrador() const;

  std::unique_ptr<TqvListaModulos> lista_;
  bool sinCarreras_ = false;
  QVariant carreraFaltante_;  // the first programme with missing information
  bool generado_ = false;
};
