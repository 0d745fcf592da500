/*
 * Sets up and tears down the core, and runs the start-up sequence up to the message loop.
 * TqvUnidades switches the current folder to the work folder, prepares the log, settings,
 * temporary files and single-instance lock, and undoes this when destroyed. TqvInicio::Ejecutar
 * builds a TqvUnidades on its stack, then calls the window hooks in a fixed order. Between hooks
 * it checks whether an end was requested. The declaration order of its locals sets the clean-up
 * order: the main window first, then LiberarVentanas, then the core.
 */
#include "core/qvInicio.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include "core/FFuncionesCliente.h"
#include "core/FfrmDebug.h"
#include "core/qvArchivos.h"
#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "core/qvFinalizar.h"
#include "core/qvFunciones.h"
#include "core/qvLog.h"
#include "core/qvSistema.h"

namespace qv {

namespace {

// Every start-up log line carries the same prefix, so the checker log groups them.
void registrar(const char* texto) {
  qvRegistrarLog(QStringLiteral("qvFunciones.initialization: ") + QString::fromUtf8(texto));
}

// Calls the hook only when it holds a target, so an empty hook is skipped rather than throwing
// std::bad_function_call.
template <typename F, typename... A>
void llamar(const F& gancho, A&&... argumentos) {
  if (gancho) gancho(std::forward<A>(argumentos)...);
}

// Runs the hook when the start-up ends, whichever way it leaves.
class Liberacion {
 public:
  explicit Liberacion(const std::function<void()>& gancho) : gancho_(gancho) {}
  ~Liberacion() { llamar(gancho_); }
  Liberacion(const Liberacion&) = delete;
  Liberacion& operator=(const Liberacion&) = delete;

 private:
  // Only a reference is kept. The function it names must outlive this object; in Ejecutar it is
  // the LiberarVentanas member of the running TqvInicio.
  const std::function<void()>& gancho_;
};

}  // namespace

// The previous folder is taken before the switch, so the destructor can return to it.
TqvUnidades::TqvUnidades(const QSize& pantalla) : carpetaAnterior_(QDir::currentPath()) {
  QDir::setCurrent(qvCarpetaTrabajo());
  // qvFunciones
  qvFijarModoEjecucion(meNormal);
  qvFijarCodigoOculto(false);
  qvVaciarLog();
  qvAvisarResolucion(pantalla);
  qvCrearTemporal();
  registrar("Se creará el acceso al registro de Windows");
  qvConfiguracion();
  registrar("Se creará el control de compresión ZIP");
  registrar("Se creará el control de descompresión ZIP");
  registrar("Se creará el control de correo electrónico");
  // FFuncionesCliente
  qvIniciarRegistroUsuario();
  // qvControlador
  qvRegistrarResolucion(pantalla);
  // qvSistema
  instancia_ = std::make_unique<TqvInstanciaUnica>();
  // A second instance, or a failed lock, stops here without touching "Temporales" and "PLX", which
  // may belong to the running instance.
  if (!InstanciaUnica()) return;
  qvEliminar(qvCarpetaTemporales(), false);
  qvEliminar(qvCarpetaPLX(), false);
}

// The debug window is freed first, while the rest of the core is still set up.
TqvUnidades::~TqvUnidades() {
  TfrmDebug::Liberar();
  QDir::setCurrent(carpetaAnterior_);
  // As in the constructor, only the lock holder deletes the work folders and temporary files.
  if (!InstanciaUnica()) return;
  // qvControlador
  qvEliminar(qvCarpetaPLX(), true);
  // qvFunciones
  qvRegistrarLog(QStringLiteral("qvFunciones.finalization: Se eliminarán los archivos temporales"));
  qvEliminarTemporales();
}

bool TqvUnidades::InstanciaUnica() const {
  return instancia_->Unica();
}

bool TqvUnidades::CerrojoFallido() const {
  return instancia_->Fallida();
}

// The finalization request is reset before anything else, so a request can be made during the
// set-up.
int TqvInicio::Ejecutar(const QStringList& argumentos, const QSize& pantalla) {
  qvIniciarFinalizacion();
  TqvUnidades unidades(pantalla);
  // Declared after unidades and before principal, so LiberarVentanas runs after the main window is
  // destroyed and before the core's clean-up.
  const Liberacion liberacion(LiberarVentanas);
  // At the test points pending messages run first; after each window only the request counts.
  const auto seguir = [] {
    QCoreApplication::processEvents();
    return !qvFinalizacionSolicitada();
  };
  const auto pedido = [] { return qvFinalizacionSolicitada(); };
  // Exit code 1 only when the lock failed for another cause; a running instance ends with 0.
  if (!unidades.InstanciaUnica()) return unidades.CerrojoFallido() ? 1 : 0;
  if (!seguir()) return 0;

  // Only the first argument is looked at, ignoring case: "-DEBUG" also opens the debug window.
  if (argumentos.size() > 1 && argumentos[1].toLower() == QLatin1String("-debug"))
    TfrmDebug::Mostrar();
  if (!qvVerificarArchivosSistema()) return 1;
  if (!seguir()) return 0;
  if (!qvVerificarEntornoOperativo(true)) return 1;
  if (!seguir()) return 0;

  TqvConfiguracion& configuracion = qvConfiguracion();
  // The window shows only when the setting holds and its hook is set; the same rule applies to the
  // release notes.
  const bool primerUso = configuracion.Leer(ajustes::PrimerUso) && MostrarPrimerUso;
  if (primerUso) MostrarPrimerUso();
  if (pedido()) return 0;
  llamar(MostrarSplash);
  if (pedido()) return 0;
  const bool novedades = configuracion.Leer(ajustes::PrimerUsoRevision()) && MostrarNovedades;
  if (novedades) MostrarNovedades();
  if (pedido()) return 0;
  llamar(EstadoSplash, QStringLiteral("Iniciando sesión"));
  if (IniciarSesion && !IniciarSesion()) return 0;
  if (pedido()) return 0;
  if (qvModoEjecucion() == meComprobador) TfrmDebug::Mostrar();
  if (!seguir()) return 0;

  llamar(EstadoSplash, QStringLiteral("Iniciando el entorno"));
  const std::unique_ptr<QWidget> principal =
      CrearVentanaPrincipal ? CrearVentanaPrincipal() : nullptr;
  // An empty CrearVentanaPrincipal, or a null window, ends the program with 0 right after the
  // login.
  if (!principal || pedido()) return 0;
  // The "seen" marks are written only once the main window exists. A start cancelled earlier shows
  // the windows again next time.
  if (novedades) {
    configuracion.Escribir(ajustes::NovedadesRevision(), false);
    configuracion.Escribir(ajustes::PrimerUsoRevision(), false);
  }
  if (primerUso) configuracion.Escribir(ajustes::PrimerUso, false);
  principal->show();
  // The loop window is registered only while exec runs, and cleared before principal is destroyed.
  qvFijarVentanaBucle(principal.get());
  const int codigo = QApplication::exec();
  qvFijarVentanaBucle(nullptr);
  return codigo;
}

}  // namespace qv
