// qvExcepciones.h — the exception classes of the program's core, shared by every later layer.
#pragma once
#include <QString>
#include <exception>

namespace qv {

// Base of the program's own errors: a Spanish message meant for the user.
class Exception : public std::exception {
 public:
  explicit Exception(QString mensaje) : mensaje_(std::move(mensaje)), utf8_(mensaje_.toUtf8()) {}
  const QString& Message() const { return mensaje_; }
  const char* what() const noexcept override { return utf8_.constData(); }

 private:
  QString mensaje_;
  QByteArray utf8_;
};

// The silent abort: ends an operation after its own message was shown; never shown again.
class EAbort : public Exception {
 public:
  EAbort() : Exception(QStringLiteral("Operación cancelada")) {}
};

// A file could not be read, written, copied or deleted.
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

// The support mail could not be handed to the mail client; the error handlers ignore it.
class EMapiError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace qv
