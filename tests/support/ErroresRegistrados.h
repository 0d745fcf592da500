// ErroresRegistrados.h — while it lives, the errors that reach the program's handler are kept as
// "class: message" texts instead of being shown; a silent abort is no error and is left out.
#pragma once
#include <QString>
#include <QStringList>
#include <exception>

#include "core/qvAplicacion.h"
#include "core/qvExcepciones.h"

namespace prueba {

class ErroresRegistrados {
 public:
  ErroresRegistrados()
      : anterior_(qv::qvFijarManejadorExcepciones([this](std::exception_ptr e) {
          try {
            std::rethrow_exception(e);
          } catch (const qv::EAbort&) {
          } catch (const std::exception& error) {
            textos << qv::qvNombreClase(e) + QStringLiteral(": ") + QString::fromUtf8(error.what());
          }
        })) {}
  ~ErroresRegistrados() { qv::qvFijarManejadorExcepciones(anterior_); }
  ErroresRegistrados(const ErroresRegistrados&) = delete;
  ErroresRegistrados& operator=(const ErroresRegistrados&) = delete;

  QStringList textos;

 private:
  qv::ManejadorExcepciones anterior_;
};

}  // namespace prueba
