// DBErrors.h — the exception classes of the data-set layer, the silent abort, and the handler that
// receives what a data-aware control's action raised.
#pragma once
#include <QString>
#include <exception>
#include <functional>

#include "core/qvExcepciones.h"

// The program has one silent abort, the core's; data-set code raises it with Abort().
using qv::EAbort;

// Raises the silent abort.
[[noreturn]] void Abort();

// Base of the data-set layer's errors and of those of the layers built on it.
class EDBException : public qv::Exception {
 public:
  using qv::Exception::Exception;
};

// A data set refused an operation (wrong state, unknown field, bad filter, empty data set).
class EDatabaseError : public EDBException {
 public:
  using EDBException::EDBException;
};

// A value does not fit the type of the field that should take it.
class EConvertError : public EDBException {
 public:
  using EDBException::EDBException;
};

// Qt lets no exception leave an event handler, so the data-aware controls send what a user's
// action raised to this handler. The default ignores silent aborts and logs the rest.
using TControlExceptionHandler = std::function<void(std::exception_ptr)>;
void SetControlExceptionHandler(TControlExceptionHandler handler);
// Hands the error to the handler, or queues it while a TDeferControlExceptions lives.
void HandleControlException(std::exception_ptr error);
// True from the moment an error reaches HandleControlException until its handler has returned:
// the box that shows it is up or about to come up.
bool ControlExceptionShowing();

// While one lives, the errors HandleControlException receives reach the handler from the event
// loop, after the code that raised them has returned: a control's focus handler must not run the
// handler inside it, since the handler may close the window (a reconnection) and destroy the
// control under the handler.
class TDeferControlExceptions {
 public:
  TDeferControlExceptions();
  ~TDeferControlExceptions();
  TDeferControlExceptions(const TDeferControlExceptions&) = delete;
  TDeferControlExceptions& operator=(const TDeferControlExceptions&) = delete;
};

// Runs a control's action; a silent abort ends it quietly, any other exception goes to
// HandleControlException. True when the action succeeded.
template <class Action>
bool GuardControlAction(Action&& action) {
  try {
    action();
    return true;
  } catch (const EAbort&) {
    return false;
  } catch (...) {
    HandleControlException(std::current_exception());
    return false;
  }
}
