// FfrmSeleccionarInstitucion.h — the choice of a university from the management database's list:
// a search by code or by name, a double click or "Aceptar" takes the focused row.
#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolBar;
class TDBGrid;

class TfrmSeleccionarInstitucion : public QDialog {
 public:
  explicit TfrmSeleccionarInstitucion(QWidget* padre = nullptr);

  // Shows the list standing on the university of the key; true when one was chosen, and then the
  // list's current row is that university.
  static bool Ejecutar(int institucion);

  // The first row, in the grid's order, whose code or name (by cbCampos) begins with the search
  // text, ignoring case, becomes the current one; none: a message and the row stays.
  void Buscar();

  QToolBar* barBusqueda;
  QComboBox* cbCampos;
  QLineEdit* edtBuscar;
  QPushButton* btnBuscar;
  TDBGrid* grdInstituciones;
  // The free-text option: hidden, the list holds the reserved row "Otra" (1000) instead.
  QCheckBox* chkOtraInstitucion;
  QLineEdit* edtOtraInstitucion;
  QPushButton* btnAceptar;
  QPushButton* btnCancelar;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
};
