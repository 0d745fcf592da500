// FfrmAdjuntarAnexos.h — the electronic annexes of an open presentation: the window that lists the
// annexes of the academic unit or of one programme, shows one in the desktop's PDF viewer and
// deletes one, and the dialog that adds one from a PDF file.
#pragma once
#include <QDialog>
#include <QtGlobal>
#include <memory>

class QLabel;
class QPushButton;
class TDBButtonEdit;
class TDBEdit;
class TDBGrid;
class TDBLookupComboBox;
class TDBMemo;
class TDataSet;
class TdmSolicitudes;
class TnxMemQuery;
class TqvListaModulos;
class TwdVistaTitulo;

// What the annexes of one unit, or of one programme, may add up to: 10 MB.
inline constexpr qint64 kMaximoAnexos = qint64(10) * 1024 * 1024;

// The bytes of the annexes a data set lists, leaving out a record being inserted.
qint64 qvTamanioAnexos(const TDataSet& anexos);

// The programme whose annexes the list's presentation window shows: 0 in the institutional view
// (the main topic module's view 1), else the key of the list's current programme.
int qvCarreraAnexos(const TqvListaModulos& lista);

class TfrmAdjuntarAnexos : public QDialog {
 public:
  // The annexes of the view that the list's presentation window shows.
  static void Ejecutar(TqvListaModulos& lista);
  // The annexes of a programme by its key, or of the academic unit for 0.
  static void Ejecutar(TqvListaModulos& lista, int carrera);

  // Opens the annex types and annexes of the view; the programme's annexes are those whose
  // entity, a bound parameter, is its key.
  TfrmAdjuntarAnexos(TdmSolicitudes& modulo, int carrera);
  // Closes the four annex queries and gives the programme query back its own text.
  ~TfrmAdjuntarAnexos() override;

  // "Adjuntar": the add dialog, then the size check over the annexes stored on the server; above
  // the limit the new annex is deleted again.
  void Adjuntar();
  // "Ver": writes the annex to "Temp.pdf" in "Temporales" (beside it first, then renamed over, so a
  // viewer showing the previous one keeps it) and hands it to the desktop.
  void Ver();
  // "Eliminar": after the question, deletes the current annex on the server.
  void Eliminar();

  TwdVistaTitulo* wdVistaTitulo1;
  QLabel* lblDescripcion;
  TDBGrid* grdAnexos;
  QLabel* lblNota;
  QPushButton* btnAdjuntar;
  QPushButton* btnVer;
  QPushButton* btnEliminar;
  QPushButton* btnCerrar;

 private:
  class Vista;
  TdmSolicitudes& modulo_;
  bool carrera_;
  int entidad_;
  std::unique_ptr<Vista> vista_;
  TnxMemQuery& anexos_;
};

class TfrmAdjuntarAnexo : public QDialog {
 public:
  // Appends an annex of the entity (1 for the academic unit, a programme's key) to the annex
  // query of its kind and lets the user fill it in; true when it was accepted and stored.
  static bool Agregar(TdmSolicitudes& modulo, bool carrera, int entidad);

  TfrmAdjuntarAnexo(TdmSolicitudes& modulo, bool carrera, int entidad);
  // A record still being added is cancelled.
  ~TfrmAdjuntarAnexo() override;

  // The browse button: the open dialog, then the checks of the chosen file (an existing, readable
  // regular file, ".pdf" in any case, a PDF inside, room under the limit beside what is stored)
  // before its bytes go into the record.
  void Seleccionar();
  // Checks type, "other" text and file, then posts the record to the server.
  void accept() override;
  // Asks before dropping what the user entered; cancels the record.
  void reject() override;

  QLabel* lblTiposAnexos;
  TDBLookupComboBox* cmbTiposAnexos;
  QLabel* lblOtroTipoAnexo;
  TDBEdit* edtOtroTipoAnexo;
  QLabel* lblAnexo;
  TDBButtonEdit* edtAnexo;
  QLabel* lblObservaciones;
  TDBMemo* edtObservaciones;
  QPushButton* btnAceptar;
  QPushButton* btnCancelar;

 private:
  // Enables "Otro (especificar):" for a type above 999, clearing its text when it is disabled.
  void ActualizarOtro();
  bool HayCambios();

  TnxMemQuery& anexos_;
};
