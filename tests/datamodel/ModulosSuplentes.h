// ModulosSuplentes.h — STAND-IN for the main topic module while its host is not registered:
// a plain module of its name that declares its data sets.
#pragma once
#include <memory>

#include "datamodel/FdmConvocatoriaCentros.h"
#include "datamodel/FdmConvocatoriaPlanes.h"
#include "session/qvControlador.h"
#include "session/qvModuloDatos.h"

namespace prueba {

// Registers the stand-ins once.
inline void registrarSuplentes() {
  static const bool hecho = [] {
    // The main topic module's data sets, in a plain module of its name while none is registered.
    std::unique_ptr<QObject> convocatoria(qvCrearModulo(QStringLiteral("dmConvocatoria"), nullptr));
    if (!convocatoria)
      qvRegistrarModulo(QStringLiteral("dmConvocatoria"), [](QObject* owner) {
        auto* modulo = new TqvModuloDatos(owner, QStringLiteral("dmConvocatoria"));
        qvDeclararPlanesConvocatoria(*modulo);
        qvDeclararCentrosConvocatoria(*modulo);
        return modulo;
      });
    return true;
  }();
  (void)hecho;
}

}  // namespace prueba
