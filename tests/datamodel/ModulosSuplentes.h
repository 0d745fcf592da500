// ModulosSuplentes.h — STAND-INS for the topic modules that are not built yet (the main topic
// module's host, infrastructure): each declares only the data sets that the built modules
// reach, with their keys and master links, over the real tables. They are
// registered under the real modules' names so that the module list creates them in order.
#pragma once
#include <memory>

#include "datamodel/FdmConvocatoriaCentros.h"
#include "datamodel/FdmConvocatoriaPlanes.h"
#include "session/qvControlador.h"
#include "session/qvModuloDatos.h"

namespace prueba {

// A stand-in list: its table's key and link to the unit or the current programme.
#define SUPLENTE(n, t, e, f)                                                                    \
  TqvDataSetDef {                                                                               \
    .nombre = n, .sql = "SELECT T.id" t ", T." e "\nFROM " t " T\nWHERE\n  (T." e " = :" e ")", \
    .campos = "id" t " I; " e " I", .tabla = t, .identity = "id" t, .maestro = f,               \
    .campoMaestro = e                                                                           \
  }
#define POR_UA(n, t) \
  SUPLENTE(n, t, "idUnidadesAcademicas", "dmEstructuraGobierno.ndsUnidadesAcademicas")

inline const TqvDataSetDef kInfraestructura[] = {
    POR_UA("nxqInfraestructuraEquipamiento", "InfraestructuraEquipamiento")};

#undef SUPLENTE
#undef POR_UA

// Registers the stand-ins once.
inline void registrarSuplentes() {
  static const bool hecho = [] {
    const auto registrar = [](const char* nombre, std::span<const TqvDataSetDef> defs) {
      qvRegistrarModulo(QLatin1String(nombre), [nombre, defs](QObject* owner) {
        return new TqvModuloDatos(owner, QLatin1String(nombre), defs);
      });
    };
    // The main topic module's data sets, in a plain module of its name while none is registered.
    std::unique_ptr<QObject> convocatoria(qvCrearModulo(QStringLiteral("dmConvocatoria"), nullptr));
    if (!convocatoria)
      qvRegistrarModulo(QStringLiteral("dmConvocatoria"), [](QObject* owner) {
        auto* modulo = new TqvModuloDatos(owner, QStringLiteral("dmConvocatoria"));
        qvDeclararPlanesConvocatoria(*modulo);
        qvDeclararCentrosConvocatoria(*modulo);
        return modulo;
      });
    registrar("dmInfraestructuraEquipamiento", kInfraestructura);
    return true;
  }();
  (void)hecho;
}

}  // namespace prueba
