#include "core/qvInicio.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include "core/FFuncionesCliente.h"
#include "core/FfrmDebug.h"
#include "core/qvArchivos.h"
#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "core/qvFunciones.h"
#include "core/qvLog.h"
#include "core/qvSistema.h"

namespace qv {

namespace {

void registrar(const char* texto) {
  qvRegistrarLog(QStringLiteral("qvFunciones.initialization: ") + QString::fromUtf8(texto));
}

template <typename F, typename... A>
void llamar(const F& gancho, A&&... argumentos) {
  if (gancho) gancho(std::forward<A>(argumentos)...);
}

}  // namespace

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
  if (!InstanciaUnica()) return;
  qvEliminar(qvCarpetaTemporales(), false);
  qvEliminar(qvCarpetaPLX(), false);
}

TqvUnidades::~TqvUnidades() {
  TfrmDebug::Liberar();
  QDir::setCurrent(carpetaAnterior_);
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

int TqvInicio::Ejecutar(const QStringList& argumentos, const QSize& pantalla) {
  TqvUnidades unidades(pantalla);
  QCoreApplication::processEvents();
  if (!unidades.InstanciaUnica()) return unidades.CerrojoFallido() ? 1 : 0;

  if (argumentos.size() > 1 && argumentos[1].toLower() == QLatin1String("-debug"))
    TfrmDebug::Mostrar();
  const bool archivos = qvVerificarArchivosSistema();
  QCoreApplication::processEvents();
  if (!archivos || !qvVerificarEntornoOperativo(true)) return 1;
  QCoreApplication::processEvents();

  TqvConfiguracion& configuracion = qvConfiguracion();
  if (configuracion.Leer(ajustes::PrimerUso)) llamar(MostrarPrimerUso);
  llamar(MostrarSplash);
  if (configuracion.Leer(ajustes::PrimerUsoRevision())) llamar(MostrarNovedades);
  llamar(EstadoSplash, QStringLiteral("Iniciando sesión"));
  if (IniciarSesion && !IniciarSesion()) return 0;
  if (qvModoEjecucion() == meComprobador) TfrmDebug::Mostrar();
  QCoreApplication::processEvents();

  llamar(EstadoSplash, QStringLiteral("Iniciando el entorno"));
  const std::unique_ptr<QWidget> principal =
      CrearVentanaPrincipal ? CrearVentanaPrincipal() : nullptr;
  if (!principal) return 0;
  configuracion.Escribir(ajustes::NovedadesRevision(), false);
  configuracion.Escribir(ajustes::PrimerUso, false);
  configuracion.Escribir(ajustes::PrimerUsoRevision(), false);
  principal->show();
  return QApplication::exec();
}

}  // namespace qv
