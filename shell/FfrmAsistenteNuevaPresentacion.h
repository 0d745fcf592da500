// FfrmAsistenteNuevaPresentacion.h — the programme wizard: the general data of one grado programme
// of an academic-unit presentation (name, resolution, start year, current study plans, common
// initial cycle, assimilated title, orientation and state). It completes a programme, adds a new
// one to a presentation, or modifies chosen parts of a completed one, always on the global module
// list; the main window's commands that start it are here too. A lost link that closes it keeps
// what the user entered: once signed in again, its command runs again and it opens with it.
#pragma once
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "shell/qvAsistente.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TDBCheckBox;
class TDBControl;
class TDBEdit;
class TDBGrid;
class TDBLookupComboBox;
class TDBNumericEdit;
class TDBRadioGroup;
class TdmEstructuraGobierno;
class TfrmPrincipal;
class TnxMemQuery;
class TqvListaModulos;

class TfrmAsistenteNuevaPresentacion : public TqvAsistente {
 public:
  enum Pagina { PaginaBienvenida, PaginaBienvenida2, Pagina1, Pagina25, Pagina2, Pagina3 };
  enum class Modo { Completar, Nueva, Modificar };

  // Each runs the wizard modally and returns true when it ended with Finish. Completar and Nueva
  // create the global module list on the presentation when there is none; Modificar works on the
  // list its caller created. The caller frees the list afterwards.
  static bool Completar(int carrera, const QString& base);
  static bool Nueva(const QString& base);
  static bool Modificar(int carrera);

  TfrmAsistenteNuevaPresentacion(Modo modo, int carrera, const QString& base,
                                 QWidget* padre = nullptr);
  ~TfrmAsistenteNuevaPresentacion() override;

  Modo ModoAsistente() const { return modo_; }

  // What the user entered, kept while a lost link is restored: the run it belongs to, the page,
  // the modify choice, the data controls' values and the current study plans (each its key, then
  // the fields the plan dialog edits).
  struct TEntradas {
    Modo modo = Modo::Completar;
    int carrera = 0;  // the programme the run was asked for; 0 in new mode
    QString base;     // the presentation database
    int pagina = PaginaBienvenida;
    QList<bool> eleccion;
    QVariantList valores;
    std::optional<QList<QVariantList>> planes;
  };
  // Once prepared and not finished, runs its command again on the presentation, the wizard
  // opening on its page with these entries.
  std::function<void()> Reanudacion() override;

  QLabel* lblTitulo;
  QLabel* lblSubtitulo;
  QCheckBox* chkDenominacion;
  QCheckBox* chkReconocimientoOficial;
  QCheckBox* chkAnioInicio;
  QCheckBox* chkDuracionCIC;
  QCheckBox* chkEstado;
  QCheckBox* chkTituloTroncal;
  QCheckBox* chkEspecialidad;
  QWidget* pnlDenominacion;
  QWidget* pnlReconocimientoOficial;
  QWidget* pnlAnioInicio;
  QWidget* pnlPlanesEstudio;
  QWidget* pnlDuracionCIC;
  QWidget* pnlTituloTroncal;
  QWidget* pnlEspecialidad;
  QWidget* pnlEstadoCarrera;
  TDBEdit* edtDenominacion;
  TDBEdit* edtReconocimientoOficial;
  TDBEdit* edtAnioInicio;
  TDBGrid* grdPlanesEstudio;
  QPushButton* btnAgregar;
  QPushButton* btnModificar;
  QPushButton* btnEliminar;
  TDBCheckBox* chkCicloInicialComun;
  QLabel* lblDuracionCIC;
  TDBNumericEdit* edtDuracionCIC;
  TDBLookupComboBox* cmbTituloTroncal;
  TDBEdit* edtEspecialidad;
  TDBRadioGroup* rgEstadoCarrera;
  // The summary's values, in the order of its labels.
  QLabel* lblResDenominacion;
  QLabel* lblResResolucion;
  QLabel* lblResAnioInicio;
  QLabel* lblResCicloInicialComun;
  QLabel* lblResEstado;
  QLabel* lblResTituloTroncal;
  QLabel* lblResOrientacion;
  TqvFranjaEstado* pnlProgreso2;

  // Finish saves the programme before the wizard closes; a failure keeps it on the summary.
  void done(int resultado) override;

 protected:
  bool Siguiente(int id) override;
  int nextId() const override;
  void Entrar(int id) override;
  void Cerrar() override;

 private:
  // Runs the wizard modally; the entries kept for this run, when there are, fill it first.
  static bool Ejecutar(Modo modo, int carrera, const QString& base);
  // The data controls, each with its data source and its field.
  std::vector<std::tuple<TDBControl*, const char*, const char*>> Enlaces() const;
  // The modify choice: each box with the panel it shows.
  std::vector<std::pair<QCheckBox*, QWidget*>> Eleccion() const;
  TEntradas Entradas();
  // Goes from the first page to the entries' page, the entries written on the way.
  void Restaurar(const TEntradas& entradas);
  // The programme's current plans become those given: a plan kept by its key, the others added,
  // and those not given deleted.
  void RestaurarPlanes(const QList<QVariantList>& planes);
  // Creates the global list on the presentation when there is none, and makes it ready: the
  // titles, the plans, the programme, the transactions (complete and new mode) and the controls.
  void Preparar();
  void SalirBienvenida();
  bool SalirEleccion();
  bool SalirPagina1();
  bool SalirPagina25();
  // Moves the programmes to the wizard's programme; a programme gone shows its error and aborts.
  void UbicarCarrera();
  void EnlazarControles();
  void ActualizarCIC();
  void MostrarResumen();
  void Finalizar();
  void Descartar();
  void AgregarPlan();
  void ModificarPlan();
  void EliminarPlan();
  // Whether a data page shows one of its panels.
  bool ConPanel(int pagina) const;
  // The pending text of the edits reaches the programme's rows.
  void Actualizar();

  TqvListaModulos& Lista() const;
  TdmEstructuraGobierno& Gobierno() const;
  TnxMemQuery& Carreras() const;
  TnxMemQuery& Generales() const;
  TnxMemQuery& PlanesVigentes() const;

  Modo modo_;
  int carrera_;
  QString base_;
  TqvListaModulos* lista_ = nullptr;
  // The panels modify mode hides (a page's panels are not shown before the page is).
  QList<const QWidget*> ocultos_;
  bool preparado_ = false;
  bool finalizado_ = false;
  // Whether the programme was completed before this wizard, read at the first try to finish.
  std::optional<bool> completadaAntes_;
};

// The main window's commands: a new programme in a chosen presentation, and the modification of a
// chosen completed programme.
void qvNuevaCarrera(TfrmPrincipal& principal);
void qvModificarCarrera(TfrmPrincipal& principal);
// Hooks the wizard's complete mode to the main window (TfrmPrincipal::AsistenteCarrera).
void qvConectarAsistenteCarrera();
