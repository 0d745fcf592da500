/*
 * Keeps the exception handler, the dialog runner and the application title in function-local
 * statics. Each setter swaps in the new value with std::exchange and returns the previous one.
 * notify and qvProteger route escaping exceptions to qvManejarExcepcion. The helpers read an
 * exception's class name, message or address by rethrowing its exception_ptr and catching it by
 * type.
 */
#include "core/qvAplicacion.h"

#include <cxxabi.h>

#include <QDialog>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "core/qvExcepciones.h"
#include "core/qvFunciones.h"
#include "core/qvMensaje.h"

namespace qv {

namespace {

ManejadorExcepciones& manejador() {
  static ManejadorExcepciones m;
  return m;
}

EjecutorDialogos& ejecutor() {
  static EjecutorDialogos e;
  return e;
}

// Read only by qvPrepararDialogo.
bool dialogosArriba = false;

QString& tituloAplicacion() {
  static QString titulo = qvTituloSistema();
  return titulo;
}

// The platform's default box: the message alone, under the application's title.
void cuadroPorDefecto(std::exception_ptr error) {
  // An EAbort is swallowed with no box; any other exception shows its message.
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
  } catch (...) {
    qvCuadroMensaje(qvMensajeExcepcion(error), qvTituloAplicacion(), MB_OK | MB_ICONERROR);
  }
}

QString sinEspacioNombres(const char* nombre) {
  int estado = 0;
  std::unique_ptr<char, decltype(&std::free)> legible(
      abi::__cxa_demangle(nombre, nullptr, nullptr, &estado), &std::free);
  const QString completo = QString::fromLatin1(estado == 0 ? legible.get() : nombre);
  // Keeps what follows the last "::": for "qv::EInOutError", lastIndexOf points at the first
  // colon, +1 leaves ":EInOutError", and remove(':') gives "EInOutError". With no "::", -1+1 keeps
  // the whole name.
  return completo.mid(completo.lastIndexOf(QLatin1String("::")) + 1).remove(':');
}

}  // namespace

ManejadorExcepciones qvFijarManejadorExcepciones(ManejadorExcepciones nuevo) {
  return std::exchange(manejador(), std::move(nuevo));
}

void qvManejarExcepcion(std::exception_ptr error) noexcept {
  // Both the installed handler and the default box run inside this try, so nothing escapes the
  // noexcept.
  try {
    if (manejador())
      manejador()(error);
    else
      cuadroPorDefecto(error);
  } catch (...) {
    // A handler that fails has nothing left to report to; the program goes on.
  }
}

namespace {
const char* const kContextoAyuda = "qvContextoAyuda";
}  // namespace

void qvFijarContextoAyuda(QWidget& widget, int contexto) {
  widget.setProperty(kContextoAyuda, contexto);
}

int qvContextoAyuda(const QWidget* widget) {
  // Walks from the widget up through its parents and returns the first non-zero number; a missing
  // property reads as 0.
  for (; widget; widget = widget->parentWidget())
    if (const int contexto = widget->property(kContextoAyuda).toInt(); contexto != 0)
      return contexto;
  return 0;
}

QString qvNombreClase(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return sinEspacioNombres(typeid(e).name());
  } catch (...) {
    return QStringLiteral("Exception");
  }
}

QString qvMensajeExcepcion(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return {};
  }
}

QString qvDireccionExcepcion(std::exception_ptr error) {
  const void* objeto = nullptr;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    objeto = &e;
  } catch (...) {
  }
  const auto valor = static_cast<quint32>(reinterpret_cast<quintptr>(objeto));
  // The value is padded to 8 upper-case hex digits; a non-standard exception gives "00000000".
  return QStringLiteral("%1").arg(valor, 8, 16, QLatin1Char('0')).toUpper();
}

QString qvTituloAplicacion() {
  return tituloAplicacion();
}

void qvFijarTituloAplicacion(const QString& titulo) {
  tituloAplicacion() = titulo;
}

bool TqvAplicacion::notify(QObject* receptor, QEvent* evento) {
  try {
    return QApplication::notify(receptor, evento);
  } catch (...) {
    qvManejarExcepcion(std::current_exception());
    // The event counts as not handled.
    return false;
  }
}

EjecutorDialogos qvFijarEjecutorDialogos(EjecutorDialogos nuevo) {
  return std::exchange(ejecutor(), std::move(nuevo));
}

int qvEjecutarDialogo(QDialog& dialogo) {
  qvPrepararDialogo(dialogo);
  // An installed runner answers the dialog instead of exec.
  return ejecutor() ? ejecutor()(dialogo) : dialogo.exec();
}

void qvFijarDialogosArriba(bool arriba) {
  dialogosArriba = arriba;
}

void qvPrepararDialogo(QDialog& dialogo) {
  // The flag is set only while the dialog is hidden, because changing window flags on a shown
  // widget hides it.
  if (dialogosArriba && !dialogo.isVisible()) dialogo.setWindowFlag(Qt::WindowStaysOnTopHint);
}

}  // namespace qv
