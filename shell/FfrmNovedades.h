// FfrmNovedades.h — the release notes of the program's revisions, read from "Revisiones.desc".
#pragma once
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TwdVistaTitulo;

class TfrmNovedades : public QDialog {
 public:
  // Shows the notes modally.
  static bool Ejecutar();

  // Starts on the program's revision; tests give another highest revision.
  explicit TfrmNovedades(int revisionPrograma);

  // Shows revision n: its values ("-" for each one absent), or the missing-file message and
  // dashes when the notes lack its section.
  void MostrarRevision(int n);
  int Revision() const { return revision_; }

  TwdVistaTitulo* lblTitulo;
  QLineEdit* edtRevision;
  QLineEdit* edtCaracter;
  QLineEdit* edtFecha;
  QPlainTextEdit* edtMejoras;
  QPlainTextEdit* edtCorrecciones;
  QPlainTextEdit* edtOtros;
  QPushButton* btnAnterior;
  QPushButton* btnSiguiente;
  QPushButton* btnCerrar;

 private:
  bool Existe(int n) const;
  void Anterior();
  void Siguiente();

  int revisionPrograma_;
  int revision_ = 0;
};
