// DBErrors.h — the exception classes of the data-set layer, the platform's silent abort, and the
// handler that receives what a data-aware control's action raised.
#pragma once
#include <QString>
#include <exception>
#include <functional>
#include <stdexcept>

// Base of the layer's errors: carries its text as a QString.
class EDBException : public std::runtime_error {
 public:
  explicit EDBException(const QString& message);
  QString Message() const { return message_; }

 private:
  QString message_;
};

// The silent abort: ends an operation after its own message; the central handler never shows it.
class EAbort : public EDBException {
 public:
  EAbort();
};

// Raises the silent abort.
[[noreturn]] void Abort();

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
void HandleControlException(std::exception_ptr error);

// Runs a control's action, handing any exception to HandleControlException; true when it succeeded.
template <class Action>
bool GuardControlAction(Action&& action) {
  try {
    action();
    return true;
  } catch (...) {
    HandleControlException(std::current_exception());
    return false;
  }
}
