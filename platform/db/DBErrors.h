// DBErrors.h — the exception classes of the data-set layer and the platform's silent abort.
#pragma once
#include <QString>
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
