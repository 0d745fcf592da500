// plxHumo.h — the walk of a questionnaire sheet in the presentation window: the detail points
// opened through their own openers (nested ones from their dialog, each dialog cancelled), and the
// data-aware controls that are not bound to an open data set and an existing field.
#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
class QDialog;
class TnxDatabase;

namespace plx {

class TplxEdificador;

// Copies the questionnaire's sheets of the folder into the work folder's "PLX", where the
// presentation window reads them; false when one could not be copied.
bool plxInstalarHojas(const QString& origen);
// Runs the SQL file's statements on the database; false when the file cannot be read.
bool plxEjecutarArchivo(TnxDatabase& base, const QString& archivo);

// Every control of the root that is data-aware and not bound, named by the place given and the
// line of its item: controls, lookups' lists, grid columns, cells and navigators.
QStringList plxControlesSinEnlace(QWidget* raiz, const QString& donde);

// While it lives, every dialog that a builder's opener shows is recorded with its point, checked
// for unbound controls, walked for its own openers and cancelled. A dialog no detail start
// announced is recorded among the unexpected and closed.
class TRecorridoDialogos {
 public:
  explicit TRecorridoDialogos(TplxEdificador& edificador);
  ~TRecorridoDialogos();
  TRecorridoDialogos(const TRecorridoDialogos&) = delete;
  TRecorridoDialogos& operator=(const TRecorridoDialogos&) = delete;

  // Clicks every opener of a detail point under the root: the add and modify buttons of ABM
  // grids, link titles, selection buttons and the buttons the host handles (500); delete buttons
  // are left.
  void PulsarAbridores(QWidget* raiz);

  QSet<int> abiertos;       // the points whose dialog showed
  QStringList sinEnlace;    // unbound controls found in the dialogs
  QStringList inesperados;  // window titles of dialogs no opener announced
  QSet<int> grillas;        // the lines of the ABM grids whose modify button was clicked
  QSet<int> modificadas;    // those among them whose modify button showed a dialog
  // Runs on each dialog before its walk; the default walk follows unless it returns false.
  std::function<bool(QDialog& dialogo, int punto)> AlDialogo;

 private:
  struct Privado;
  std::unique_ptr<Privado> d_;
};

}  // namespace plx
