// FfrmProgreso.h — the progress window of a transfer: it shows the transfer's title, status line
// and percentage while the transfer runs, and closes itself a second after it ends.
#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TwdVistaTitulo;

// What a transfer reports while it works: its status line and its percentage.
using TProgresoTransferencia = std::function<void(const QString& texto, int porcentaje)>;

// The transfers the window runs: the presentation and teacher-record transfers, each with its
// progress bound to the window while it runs (tests may put others in). The window runs them on
// the user-interface thread and an empty one fails with an error.
struct TOperacionesTransferencia {
  using Archivo = std::function<void(const QString& base, const QString& archivo,
                                     const TProgresoTransferencia&)>;
  using Clave = std::function<void(const QString& base, int clave, const QString& archivo,
                                   const TProgresoTransferencia&)>;
  static Archivo ImportarFicha;
  static Archivo ImportarCarrera;
  static Archivo ImportarUnidadAcademica;
  static Archivo ExportarUnidadAcademica;
  static Clave ExportarCarrera;
  static Clave ExportarFicha;
};

class TfrmProgreso : public QDialog {
 public:
  // Each runs one transfer in the window, with the main window's status, the hourglass and the
  // window's title of its kind; the main status reads "Listo" afterwards. A failure reaches the
  // program's handler of unhandled exceptions.
  static void ImportarFicha(const QString& base, const QString& archivo);
  static void ImportarCarrera(const QString& base, const QString& archivo);
  // Into the database named by the file (BaseImportada).
  static void ImportarUA(const QString& archivo);
  static void ExportarUA(const QString& base, const QString& archivo);
  static void ExportarCarrera(const QString& base, int carrera, const QString& archivo);
  static void ExportarFicha(const QString& base, int docente, const QString& archivo);

  // The database an academic-unit file is imported into: "USR_32_" + the file's name up to its
  // first point, trimmed.
  static QString BaseImportada(const QString& archivo);

  // The window of one operation; it starts the operation once shown.
  TfrmProgreso(const QString& titulo, std::function<void(const TProgresoTransferencia&)> operacion);

  // How long a window stays once its operation ends, for its last status to be read: a second
  // (tests that run many transfers may shorten it).
  static int EsperaCierreMs;

  TwdVistaTitulo* lblTitulo;
  QLabel* lblEstado;
  QProgressBar* prgEstado;
  QProgressBar* Animate1;  // runs, with no end known, while the operation runs
  QPushButton* btnCancelar;
  QTimer* tmr1;

 protected:
  void showEvent(QShowEvent* evento) override;
  // Escape and the close box leave the window as it is: it stays, modal, until its operation
  // ends, and then its timer closes it.
  void reject() override {}

 private:
  void Correr();
  void Informar(const QString& texto, int porcentaje);

  std::function<void(const TProgresoTransferencia&)> operacion_;
  bool iniciado_ = false;
};
