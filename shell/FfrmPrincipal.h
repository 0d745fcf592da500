// FfrmPrincipal.h — the program's main window: the MDI parent of the presentation windows, its
// commands with their menus, toolbar and shortcuts, the status bar with the point icons and the
// progress bar, the look and background from the settings, the plug-ins, and the exit.
#pragma once
#include <QColor>
#include <QFont>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QMainWindow>
#include <functional>

#include "core/qvRelojArena.h"

class QAbstractItemView;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QToolBar;
class TqvListaModulos;

// What the main window asks of a presentation window: an MDI child (the sub-window or its widget)
// that implements it.
class IVentanaPresentacion {
 public:
  virtual ~IVentanaPresentacion() = default;
  // The presentation database's name.
  virtual QString BaseDatos() const = 0;
  // The window's module list; nullptr while it has none.
  virtual TqvListaModulos* ListaModulos() const = 0;
  // "&Explorador": the sheet tree.
  virtual bool ExploradorVisible() const = 0;
  virtual void MostrarExplorador(bool mostrar) = 0;
  // "&Secciones del formulario": the side bar.
  virtual bool SeccionesVisible() const = 0;
  virtual void MostrarSecciones(bool mostrar) = 0;
  // Highlights the incomplete required information.
  virtual void MostrarRequeridos(bool resaltar) = 0;
  // Applies the form settings again.
  virtual void AplicarPreferencias() = 0;
  // Drops the edit in progress: closing then posts nothing (the reconnection, the ending). True
  // when it held values the user entered that the server does not have.
  virtual bool DescartarEdicion() { return false; }
  // Posts the edits in progress; false, after the error was handled, when one is refused.
  virtual bool PublicarEdiciones() { return true; }
};

// The grid style sheet "Windows Standard" of the presentation chooser's grids (colours in
// 0x00BBGGRR).
struct TEstiloGrillaWindowsStandard {
  QString Nombre = QStringLiteral("Windows Standard");
  int ColorContenido = 0xFFFFFF;  // content, even and odd rows
  int ColorTexto = 0x000000;
  int ColorSeleccionInactiva = 0xF0CAA6;  // sky blue
  int ColorEncabezado = 14215660;
  int ColorGrupo = 16642286;
  int ColorTextoGrupo = 13530146;
  int ColorVistaPrevia = 6956042;
  QFont Fuente{QStringLiteral("Tahoma"), 8};
  // Paints a grid (or a tree) with the sheet: rows, text, selections and header.
  void Aplicar(QAbstractItemView& grilla) const;
};

// The balloon hint that points at a control (the help buttons of the academic-unit wizard):
// Tahoma 8 in the tooltip text colour, at most 300 pixels wide, with a shadow. It closes on a
// click anywhere, on a key, and when its control hides (a page change, its window closing).
class TGloboMensaje : public QLabel {
 public:
  explicit TGloboMensaje(QWidget* padre = nullptr);
  // Shows the text below the control, the balloon's tip on the control's centre.
  void Mostrar(QWidget* control, const QString& texto);

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void hideEvent(QHideEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  QPointer<QWidget> control_;
};

class TfrmPrincipal : public QMainWindow {
 public:
  // Builds the window over the signed-in session, applies the settings and the plug-ins, and
  // makes itself frmPrincipal.
  explicit TfrmPrincipal(QWidget* padre = nullptr);
  ~TfrmPrincipal() override;

  // An action or menu entry by its name ("actSalir", "mnuReporteIndicadores6"); nullptr if none.
  QAction* Accion(const QString& nombre) const;
  // A menu by its caption ("&Presentación", "Generar indicadores"); nullptr if none.
  QMenu* Menu(const QString& titulo) const;

  // Status panel 0, then pending messages run.
  void Estado(const QString& texto);
  bool HayPresentaciones() const;
  // Closes the child windows, from the first to the last; without publicar a presentation posts
  // nothing of its edit in progress, and the answer tells whether one dropped values the user
  // had entered.
  bool CerrarVentanas(bool publicar = true);
  // True, after its message, when a window of the database (ignoring case) is open.
  bool PresentacionAbierta(const QString& base);
  void AbrirUnidadAcademica(const QString& base);
  void AbrirCarrera(const QString& base, int carrera);
  void AbrirPresentacionCarrera(const QString& base, int carrera);
  void AbrirPresentacionUA(const QString& base);
  // Runs the carrera wizard; true when the user completed it. The global list goes afterwards.
  bool CompletarCarrera(const QString& base, int carrera);
  void AplicarPreferencias();
  // Rights always; the commands that need a presentation only when the number of child windows
  // changed (or always when soloCambios is false).
  void ActualizarAcciones(bool soloCambios);
  // Closes the window without the exit question.
  void CerrarSinPreguntar();
  // The active child window's presentation, when it is one.
  IVentanaPresentacion* PresentacionActiva() const;

  // The commands wired here.
  static void AbrirAyuda(const QString& tema = {});
  static void SoporteTecnico();
  void MostrarTipDelDia();
  void AcercaDe();
  void Preferencias();
  // A help request with its data value: 1241140 opens the help at "Topic17" and is answered
  // (true); any other goes on to the default handling (false).
  static bool SolicitudAyuda(int dato);

  // Frees the global module list with its modules, when there is one.
  static void LiberarListaGlobal();

  // Windows that other units supply: the presentation window (database, carrera key, highlight
  // the missing information), the institutional and carrera wizards.
  static inline std::function<void(const QString& base, int carrera, bool resaltar)>
      CrearPresentacion;
  static inline std::function<void()> AsistenteInstitucional;
  static inline std::function<bool(const QString& base, int carrera)> AsistenteCarrera;

  QMdiArea* mdiArea;
  QToolBar* barEstandar;
  QLabel* pnlEstado0;
  QWidget* pnlEstado1;
  QLabel* pnlEstado2;
  QLabel* pnlEstado3;
  QLabel* imgD;
  QLabel* imgE;
  QLabel* imgB;
  QProgressBar* prgCarga;
  TEstiloGrillaWindowsStandard EstilosGrilla;
  TGloboMensaje* msgPuntos;

  // Empty commands of this window: each stands for its action until its window exists.
  // The academic-unit wizard, refused while a presentation window is open.
  void NuevaUnidadAcademica();
  void NuevaCarrera();
  void AbrirPresentacion();
  void ModificarInstitucion();
  void ModificarUnidadAcademica();
  void ModificarCarrera();
  void EliminarUnidadAcademica();
  void EliminarCarrera();
  void GenerarDiscos();
  // The annexes of the active presentation window's view.
  void AdjuntarAnexos();
  void ImportarUA();
  void ImportarCarrera();
  void ImportarFichas();
  void ExportarUA();
  void ExportarCarrera();
  void ExportarFicha();
  // Posts the active window's edits, then reads its open sheet's data sets anew; a refused post
  // reloads nothing.
  void ActualizarDatos();
  // The active window's font by 2 points, within 4 and 20.
  void AgrandarFuente();
  void ReducirFuente();
  void ImprimirPresentacion();
  // The printer set-up: the report layer's printer, from which later prints start.
  void ConfigurarImpresora();
  // Report n of the active programme window in its preview.
  void ReporteIndicadores(int numero);
  // False, after its message, when the active window shows the institutional view.
  bool VerificarPresentacionCarrera();
  // The font commands enabled by the active window's size.
  void ActualizarFuentes();
  // "&Mosaico horizontal" (horizontal): the windows stacked at full width; "M&osaico vertical":
  // side by side at full height.
  void Mosaico(bool horizontal);

  // The name an academic-unit file is imported under, trimmed; empty after the message that
  // refuses it (qvValidarNombreImportado's, or a database of that name, ignoring case, other than
  // one an import whose session is gone left waiting, which goes).
  static QString NombreImportacionUA(const QString& archivo);
  // A proposed file name: "/", "\" and control characters become "-".
  static QString NombreArchivoPropuesto(const QString& nombre);

 protected:
  bool event(QEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;

 private:
  void CrearAcciones();
  void CrearMenus();
  void CrearBarra();
  void CrearEstado();
  void CrearComplementos();
  void EjecutarComplemento(const QString& ruta);
  void Pintar();
  void AppHint(const QString& hint);
  // Caption and application title.
  void Titulo(const QString& texto);
  void AplicarEstilo(int estilo);
  void ActualizarAnexos();
  void LlenarVentanas(QMenu& menu);
  // Shows the splash with its status while the action runs, then hides it.
  void ConSplash(const std::function<void()>& accion);

  QHash<QString, QAction*> acciones_;
  QHash<QString, QMenu*> menus_;
  int ventanasVistas_ = 100;
  bool pintado_ = false;
  bool sinPregunta_ = false;
};

// A long step of a command: the hourglass and the status text while it lives; the cursor and
// "Listo" back as it goes, whatever the outcome.
class TPasoComando {
 public:
  explicit TPasoComando(const QString& texto);
  ~TPasoComando();
  TPasoComando(const TPasoComando&) = delete;
  TPasoComando& operator=(const TPasoComando&) = delete;

 private:
  qv::TqvRelojArena reloj_;
};

// The presentation listings, loaded for a command (every programme or the completed ones only)
// and closed as it ends, whatever the outcome.
class TListadosPresentaciones {
 public:
  explicit TListadosPresentaciones(bool soloCompletadas);
  ~TListadosPresentaciones();
  TListadosPresentaciones(const TListadosPresentaciones&) = delete;
  TListadosPresentaciones& operator=(const TListadosPresentaciones&) = delete;
};

// The global module list freed as a command ends, whatever the outcome; with a status text, as
// a step of its own.
class TLiberarListaGlobal {
 public:
  explicit TLiberarListaGlobal(QString estado = {}) : estado_(std::move(estado)) {}
  ~TLiberarListaGlobal();
  TLiberarListaGlobal(const TLiberarListaGlobal&) = delete;
  TLiberarListaGlobal& operator=(const TLiberarListaGlobal&) = delete;

 private:
  QString estado_;
};

// The main window; nullptr while there is none.
extern TfrmPrincipal* frmPrincipal;
