/*
 * Routes exceptions raised by the actions of data-aware controls to one replaceable handler,
 * either at once or, while any TDeferControlExceptions lives and an application object exists,
 * through a queued call on that object. Two file-level counters are the shared state: deferring
 * counts live guards, and showing counts errors that have been handed in but whose handler has not
 * yet returned.
 */
#include "platform/db/DBErrors.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QScopeGuard>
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
  // A function-local static, so the handler exists before its first use.
  static TControlExceptionHandler handler = LogException;
  return handler;
}

int deferring = 0;  // live TDeferControlExceptions
int showing = 0;    // errors queued for the handler or in it

void RunHandler(const std::exception_ptr& error) {
  // The guard lowers showing even when the handler throws, so ControlExceptionShowing cannot stay
  // true for good.
  const auto done = qScopeGuard([] { --showing; });
  CurrentHandler()(error);
}

}  // namespace

void SetControlExceptionHandler(TControlExceptionHandler handler) {
  // An empty function restores LogException instead of leaving nothing to call.
  CurrentHandler() = handler ? std::move(handler) : LogException;
}

void HandleControlException(std::exception_ptr error) {
  // Counted before queuing, so showing also covers the time the error waits in the event queue.
  ++showing;
  // With no application object there is no loop to queue on, so the handler then runs at once even
  // while deferring.
  if (deferring > 0 && QCoreApplication::instance()) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [error] { RunHandler(error); }, Qt::QueuedConnection);
    return;
  }
  RunHandler(error);
}

bool ControlExceptionShowing() {
  return showing > 0;
}

TDeferControlExceptions::TDeferControlExceptions() {
  ++deferring;
}

TDeferControlExceptions::~TDeferControlExceptions() {
  --deferring;
}
