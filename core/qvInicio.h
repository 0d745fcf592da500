// qvInicio.h — the program's start-up and shut-down: the core's set-up in its fixed order, the
// main sequence up to the message loop, and the clean-up at the end. The windows of the sequence
// are hooks that their own units fill in; a hook left empty is skipped.
#pragma once
#include <QSize>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace qv {

class TqvInstanciaUnica;

// The core's process-wide set-up, undone in reverse order when it ends. The current folder is
// the user's work folder meanwhile, so relative names ("PLX\Punto1.plx", "ErroresBD.txt") land
// there. Holding the single-instance lock, it empties "Temporales" and "PLX" of what a killed
// instance left. A second instance leaves the work folders alone: they belong to the running one.
class TqvUnidades {
 public:
  // pantalla: the size of the primary screen.
  explicit TqvUnidades(const QSize& pantalla);
  ~TqvUnidades();
  TqvUnidades(const TqvUnidades&) = delete;
  TqvUnidades& operator=(const TqvUnidades&) = delete;

  // False when another instance is running or the lock could not be taken; the program must end.
  bool InstanciaUnica() const;
  // The lock could not be taken for a cause other than a running instance.
  bool CerrojoFallido() const;

 private:
  QString carpetaAnterior_;
  std::unique_ptr<TqvInstanciaUnica> instancia_;
};

class TqvInicio {
 public:
  // The first-use window (while `General\PrimerUso` holds).
  std::function<void()> MostrarPrimerUso;
  // The splash window, and a new status text for it.
  std::function<void()> MostrarSplash;
  std::function<void(const QString& estado)> EstadoSplash;
  // The release notes (while `General\PrimerUso1` holds).
  std::function<void()> MostrarNovedades;
  // The login dialog: false when the user cancelled it.
  std::function<bool()> IniciarSesion;
  // Creates the main window; the program then runs until it closes. Without it the program ends
  // after the login.
  std::function<std::unique_ptr<QWidget>()> CrearVentanaPrincipal;
  // Frees what the windows left (the splash, the session module) on every way out, after the
  // main window and before the core's clean-up.
  std::function<void()> LiberarVentanas;

  // Runs the whole program with its command line and screen size; returns the exit code
  // (0 also after a cancelled login, an end requested by qvFinalizarAplicacion or for a second
  // instance, 1 after a failed check or lock). The first-use window and the release notes are
  // marked as seen when the main window is reached, each only when this start showed it.
  int Ejecutar(const QStringList& argumentos, const QSize& pantalla);
};

}  // namespace qv
