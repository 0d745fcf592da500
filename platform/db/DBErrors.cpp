#include "platform/db/DBErrors.h"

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

}  // namespace

void SetControlExceptionHandler(TControlExceptionHandler handler) {
  CurrentHandler() = handler ? std::move(handler) : LogException;
}

void HandleControlException(std::exception_ptr error) {
  CurrentHandler()(error);
}
