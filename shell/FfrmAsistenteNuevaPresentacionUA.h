// FfrmAsistenteNuevaPresentacionUA.h — the wizard that creates an academic-unit presentation: the
// unit's name and identification, its grado programmes, the common-initial-cycle flag and the
// year of the next presentation. It works in a temporary database, on the global module list it
// makes its own, and on success renames that database to the presentation's final name; any
// other way out deletes the temporary database. A lost link that closes it before the unit is
// created keeps what the user entered: once signed in again, the wizard opens with it anew.
#pragma once
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

#include "shell/qvAsistente.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDBCheckBox;
class TDBControl;
class TDBEdit;
class TDBGrid;
class TqvListaModulos;

class TfrmAsistenteNuevaPresentacionUA : public TqvAsistente {
 public:
  enum Pagina { PaginaBienvenida, Pagina3, Pagina4, Pagina6, PaginaFinalizar };

  explicit TfrmAsistenteNuevaPresentacionUA(QWidget* padre = nullptr);
  // A temporary database still held goes with the window.
  ~TfrmAsistenteNuevaPresentacionUA() override;

  // Runs the wizard modally; true when it ended with Finish. The global module list it created
  // is left to the caller.
  static bool Ejecutar();

  // The final name of a presentation for an identification: "USR_" + model + "_" + trimmed text.
  static QString NombreFinal(const QString& identificacion);

  TDBEdit* edtDenominacion;
  QLineEdit* edtAlias;
  TDBGrid* grdCarreras;
  QPushButton* btnAgregar;
  QPushButton* btnModificar;
  QPushButton* btnEliminar;
  TDBCheckBox* chkIdentificacionCIC;
  QToolButton* btnAyuda4;
  TDBEdit* edtAnioPresentacion;
  QLabel* lblUnidadAcademica;
  QLabel* lblAlias;
  TDBGrid* grdResumen;
  TqvFranjaEstado* pnlProgreso2;
  QCheckBox* chkAbrir;

  // The temporary database held now; empty before it exists and after the rename or discard.
  QString EsquemaTemporal() const { return temporal_; }
  // The identification as it is used: trimmed.
  QString Identificacion() const;

  // What the user entered, kept while a lost link is restored: the page, the identification as
  // typed, the data controls' values and the programmes (the fields their dialog edits).
  struct TEntradas {
    int pagina = PaginaBienvenida;
    QString identificacion;
    QVariantList valores;
    QList<QVariantList> carreras;
  };
  // Until the unit is created, runs the wizard's command again, the wizard opening on its page
  // with these entries in a new temporary database.
  std::function<void()> Reanudacion() override;

 protected:
  bool Siguiente(int id) override;
  void Cerrar() override;

 private:
  void Preparar();
  void EnlazarControles(TqvListaModulos& lista);
  bool VerificarDenominacion();
  bool VerificarIdentificacion();
  void MostrarResumen();
  void Generar();
  // Steps 1-3 of generating, undone together when one fails.
  void GuardarRegistros();
  void Finalizar();
  // Rolls back, closes and deletes the temporary database; every step runs, the first error is
  // raised afterwards.
  void Descartar();
  void btnAgregarCarrerasGradoClick();
  void btnModificarCarrerasGradoClick();
  void btnEliminarCarrerasGradoClick();
  void btnAyuda4Click();
  TqvListaModulos& Lista() const;
  // The controls bound to the unit's rows.
  std::vector<TDBControl*> ControlesDatos() const;
  TEntradas Entradas() const;
  // Prepares the temporary database, writes the entries and goes on to their page.
  void Restaurar(const TEntradas& entradas);

  QString temporal_;
  // The one-per-unit rows and the transaction are committed: a later try only renames.
  bool confirmado_ = false;
};
