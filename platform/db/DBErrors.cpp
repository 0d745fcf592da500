#include "platform/db/DBErrors.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtGlobal>

void Abort() {
  throw EAbort();
}

namespace {

void LogException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    qWarning("%s", e.what());
  } catch (...) {
    qWarning("Excepción desconocida en un control de datos");
  }
}

TControlExceptionHandler& CurrentHandler() {
  static TControlExceptionHandler handler = LogException;
  return handler;
}

int deferring = 0;  // live TDeferControlExceptions

}  // namespace

void SetControlExceptionHandler(TControlExceptionHandler handler) {
  CurrentHandler() = handler ? std::move(handler) : LogException;
}

void HandleControlException(std::exception_ptr error) {
  if (deferring > 0 && QCoreApplication::instance()) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [error] { CurrentHandler()(error); }, Qt::QueuedConnection);
    return;
  }
  CurrentHandler()(error);
}

TDeferControlExceptions::TDeferControlExceptions() {
  ++deferring;
}

TDeferControlExceptions::~TDeferControlExceptions() {
  --deferring;
}
