// The session module's central handler of unhandled exceptions: wording, run modes, the dialog,
// and the reconnection after a lost link.
#include <QApplication>
#include <QScopedValueRollback>
#include <QThread>
#include <QTimer>
#include <typeinfo>
#include <utility>
#include <variant>

#include "core/qvAplicacion.h"
#include "core/qvExcepciones.h"
#include "core/qvFinalizar.h"
#include "core/qvFunciones.h"
#include "core/qvLog.h"
#include "core/qvMensaje.h"
#include "core/qvNexusErrorDescripcion.h"
#include "core/qvRelojArena.h"
#include "framework/plxClasses.h"
#include "platform/db/DBErrors.h"
#include "platform/nx/nxErrores.h"
#include "session/FdmCliente.h"

namespace {

const QString kCRLF2 = QStringLiteral("\r\n\r\n");
const QString kReintentar = QStringLiteral(
    "Presione Reintentar para tratar de reconectarse o Cancelar para finalizar la aplicación.");

void registrar(const QString& texto) {
  qv::qvRegistrarLog(QStringLiteral("dmCliente.ManejarError: ") + texto);
}

template <typename F, typename... A>
void llamar(const F& gancho, A&&... argumentos) {
  if (gancho) gancho(std::forward<A>(argumentos)...);
}

bool ventanaPrincipal() {
  return TdmClienteGanchos::VentanaPrincipalExiste && TdmClienteGanchos::VentanaPrincipalExiste();
}

bool abortoSilencioso(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const qv::EAbort&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

void TdmCliente::ManejarError(std::exception_ptr error) {
  if (abortoSilencioso(error)) return;
  const QString mensaje = qv::qvMensajeExcepcion(error);
  const QString clase = qv::qvNombreClase(error);
  const QString conDireccion =
      QStringLiteral(" (Dirección: ") + qv::qvDireccionExcepcion(error) + ')';
  registrar(QStringLiteral("Se ha detectado una excepción. Intentando capturarla"));
  registrar(QStringLiteral("Se registra la excepción original: ") + mensaje + conDireccion);

  QString texto = mensaje;
  QString titulo = QStringLiteral("Error desconocido: ") + clase;
  bool mostrar = true;
  int codigo = 0;

  if (qv::qvModoEjecucion() == qv::meComprobador) {
    qv::qvMensaje(QStringLiteral("dmCliente.ManejarError: El sistema se ha iniciado desde el "
                                 "comprobador de errores. Se registra la excepción original: ") +
                      mensaje,
                  qv::mtError);
  } else if (qv::qvModoEjecucion() == qv::meSilencioso) {
    registrar(
        QStringLiteral("El sistema se ha iniciado en modo silencioso. Se ignorará la excepción"));
    mostrar = false;
  }

  if (ventanaPrincipal()) llamar(TdmClienteGanchos::OcultarSplash);
  llamar(TdmClienteGanchos::CerrarEstadoReportes);

  // The server's code worded, with the original message added where the code says too little.
  const auto textoServidor = [&](const auto& e) {
    codigo = e.ErrorCode();
    texto = qv::qvNexusErrorDescripcion(codigo);
    if (codigo == 0) texto += kCRLF2 + QStringLiteral("Error original: ") + mensaje + conDireccion;
  };
  QString perdida;  // the question that offers to reconnect, when the link is gone

  try {
    std::rethrow_exception(error);
  } catch (const qv::EMapiError&) {
    registrar(
        QStringLiteral("La excepción es del tipo EMapiError. La misma será ignorada por el "
                       "sistema"));
    mostrar = false;
  } catch (const EnxDatabaseError& e) {
    registrar(
        QStringLiteral("La excepción es del tipo EnxDatabaseError. Intentando obtener "
                       "descripción para el código"));
    textoServidor(e);
    if (codigo == nxCodigo::SesionFinalizada) {
      perdida = QStringLiteral(
          "Su sesión ha sido finalizada en forma remota por el administrador del sistema.");
    } else if (codigo == nxCodigo::ConexionPerdida || codigo == nxCodigo::ConexionCaida) {
      perdida = QStringLiteral("Se ha finalizado inesperadamente la conexión al servidor remoto.");
    } else if (codigo == nxCodigo::ErrorCliente || codigo == nxCodigo::ErrorServidor) {
      texto += kCRLF2 + mensaje + conDireccion;
    }
  } catch (const EnxBaseException& e) {
    registrar(
        QStringLiteral("La excepción es del tipo EnxBaseException. Intentando obtener "
                       "descripción para el código"));
    textoServidor(e);
  } catch (const EDBException&) {  // a refused operation, or a value that does not fit its field
    registrar(
        QStringLiteral("La excepción es del tipo EDatabaseError. Mostrando el mensaje "
                       "genérico"));
    texto = QStringLiteral(
                "Si está ingresando información, verifique que corresponda el tipo de "
                "información ingresada.") +
            kCRLF2 + QStringLiteral("Error original: ") + mensaje + conDireccion;
  } catch (const plx::EplxError& e) {
    registrar(
        QStringLiteral("La excepción es del tipo EPLXError. Capturando información "
                       "adicional"));
    registrar(QStringLiteral("Código de error: ") + QString::number(e.Codigo()));
    registrar(QStringLiteral("Información de desarrollo: ") + e.Origen());
    titulo = QStringLiteral("Error del controlador de formularios");
  } catch (const qv::EInOutError&) {
    registrar(QStringLiteral("La excepción es del tipo EInOutError. Mostrando mensaje genérico"));
    texto = QStringLiteral(
        "No se pudo leer o escribir en el archivo. Verifique que el disco sea "
        "válido y vuelva a intentar la operación. (21)");
    codigo = 21;
  } catch (const std::exception& e) {
    // The library's errors of a wrong access (index, cast, empty value) stand for an access
    // violation.
    if (dynamic_cast<const std::out_of_range*>(&e) || dynamic_cast<const std::bad_cast*>(&e) ||
        dynamic_cast<const std::bad_function_call*>(&e) ||
        dynamic_cast<const std::bad_optional_access*>(&e) ||
        dynamic_cast<const std::bad_variant_access*>(&e) ||
        dynamic_cast<const std::bad_weak_ptr*>(&e)) {
      registrar(
          QStringLiteral("La excepción es del tipo EAccessViolation. Mostrando el mensaje "
                         "genérico"));
      texto = QStringLiteral(
                  "Ha ocurrido un error de acceso a memoria protegida. Se recomienda "
                  "reiniciar la aplicación para evitar inestabilidades en el sistema. "
                  "Si el problema persiste, contáctese con el administrador.") +
              conDireccion;
    }
  } catch (...) {
  }

  if (!perdida.isEmpty()) {
    if (reconexion_) {
      registrar(QStringLiteral("Ya se ofreció reconectar. Se ignorará la excepción"));
      return;
    }
    mostrar = false;
    bool reintentar = false;
    {
      const QScopedValueRollback<bool> ofrecida(reconexion_, true);
      reintentar = qv::qvMensaje(perdida + kCRLF2 + kReintentar, qv::mtPersonalizado,
                                 qv::MB_RETRYCANCEL | qv::MB_ICONERROR) == qv::IDRETRY;
    }
    if (reintentar)
      ReconectarDespues();
    else
      Finalizar();
  }

  texto.replace(QLatin1String("NexusDB"), QLatin1String("VELD"));
  if (!mostrar) return;
  if (texto == mensaje) {
    if (TdmClienteGanchos::MostrarExcepcion)
      TdmClienteGanchos::MostrarExcepcion(clase, mensaje + conDireccion);
    else
      qv::qvMensaje(mensaje + conDireccion, qv::mtError);
  } else if (codigo == 0) {
    if (TdmClienteGanchos::MostrarErrorGeneral)
      TdmClienteGanchos::MostrarErrorGeneral(texto + conDireccion, titulo);
    else
      qv::qvMensaje(texto + conDireccion, qv::mtError);
  } else {
    qv::qvMensaje(texto, qv::mtError);
  }
}

// The reconnection closes windows whose handlers may still run under this one (a button of a
// dialog over a presentation, a control's event): the modal dialogs are closed, and the
// reconnection runs from the event loop once it is back at the program's own level, the errors
// of the lost link ignored meanwhile.
void TdmCliente::ReconectarDespues(int esperaMs) {
  reconexion_ = true;
  if (TdmClienteGanchos::CerrarDialogos)
    dialogosDescartados_ += TdmClienteGanchos::CerrarDialogos();
  QTimer::singleShot(esperaMs, this, [this] {
    if (QThread::currentThread()->loopLevel() > 1) return ReconectarDespues(50);
    reconexion_ = false;
    Reconectar();
  });
}

// Signs in again with the same user, password and port, at the address of the server in use (a
// server found by broadcast is addressed directly). Closing the windows and dialogs drops what the
// user was entering: once signed in again, a notice says so, and the dialogs that kept it open
// again. A failure comes back to the handler, which shows its reason; the program stays without a
// connection, and its commands offer the reconnection again.
void TdmCliente::Reconectar() {
  const QStringList dialogos = std::exchange(dialogosDescartados_, {});
  bool descartado = false;
  const bool principal = ventanaPrincipal();
  const auto estado = [principal](const QString& texto) {
    if (principal) llamar(TdmClienteGanchos::EstadoVentanaPrincipal, texto);
  };
  try {
    const QScopedValueRollback<bool> enCurso(reconexion_, true);
    qv::TqvRelojArena reloj;
    if (principal)
      descartado =
          TdmClienteGanchos::CerrarVentanasHijas && TdmClienteGanchos::CerrarVentanasHijas();
    estado(QStringLiteral("Invalidando conexión..."));
    llamar(TdmClienteGanchos::LiberarListaModulos);
    Desconectar();
    estado(QStringLiteral("Intentando reconectar..."));
    const QString usuario = nxsSesion.UserName, contrasenia = nxsSesion.Password;
    Conectar(usuario, contrasenia, nwsTransporteWinsock.Port, nwsTransporteWinsock.ServerName);
  } catch (...) {
    // A refused check leaves the session it opened: the program has no connection at all, and
    // every command that needs the server offers to reconnect again.
    Desconectar();
    estado(kEstadoSinConexion);
    return ManejarError(std::current_exception());
  }
  estado(QStringLiteral("Listo"));
  for (const QString& titulo : dialogos)
    qv::qvMensaje(QStringLiteral("La información ingresada en \"%1\" no fue guardada porque se "
                                 "perdió la conexión con el servidor. Vuelva a ingresarla.")
                      .arg(titulo),
                  qv::mtInformacion);
  if (descartado)
    qv::qvMensaje(QStringLiteral("El valor ingresado en el campo que estaba editando no fue "
                                 "guardado porque se perdió la conexión con el servidor. Vuelva "
                                 "a ingresarlo."),
                  qv::mtInformacion);
  llamar(TdmClienteGanchos::ReabrirDialogos);
}

void TdmCliente::Finalizar() {
  qv::qvFinalizarAplicacion();
}
