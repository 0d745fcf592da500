// FfrmSeleccionarDocentes.h — the choice of one teacher of a presentation, from the faculty
// module's teacher list.
#pragma once
#include <QDialog>

class TDataSet;
class TDBGrid;
class TqvListaModulos;
class TwdVistaTitulo;
class QPushButton;

class TfrmSeleccionarDocentes : public QDialog {
 public:
  // Shows the teachers of the list's faculty module (ndsSeleccionarDocentes); true when closed
  // with "Aceptar", the chosen teacher being the list's current row.
  static bool Ejecutar(TqvListaModulos& lista);

  explicit TfrmSeleccionarDocentes(TqvListaModulos& lista);

  TwdVistaTitulo* lblTitulo;
  TDBGrid* grdDocentes;
  QPushButton* btnAceptar;
  QPushButton* btnCancelar;
};

// Gives the teacher list its "Provincia" column: a lookup field over the session's provinces by
// idProvincias. An open list is opened again on the same teacher.
void qvAgregarProvincia(TDataSet& docentes, TDataSet& provincias);
