#include "platform/db/DBErrors.h"

EDBException::EDBException(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

EAbort::EAbort() : EDBException(QStringLiteral("Operación cancelada")) {}

void Abort() {
  throw EAbort();
}
