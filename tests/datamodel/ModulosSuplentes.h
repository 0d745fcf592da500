// ModulosSuplentes.h — STAND-INS for the topic modules that are not built yet (main topic
// module): each declares only the data sets that the built modules
// reach, with their keys and master links, over the real tables. They are
// registered under the real modules' names so that the module list creates them in order.
#pragma once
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

// The main topic module's agreement objectives, which follow the research module's agreements and
// lead the agreements' programmes.
inline const TqvDataSetDef kConvocatoria[] = {
    SUPLENTE("nxqConveniosObjetivos", "ConveniosObjetivos", "idConvenios", "ndsConvenios")};

#undef SUPLENTE

// Registers the stand-ins once.
inline void registrarSuplentes() {
  static const bool hecho = [] {
    const auto registrar = [](const char* nombre, std::span<const TqvDataSetDef> defs) {
      qvRegistrarModulo(QLatin1String(nombre), [nombre, defs](QObject* owner) {
        return new TqvModuloDatos(owner, QLatin1String(nombre), defs);
      });
    };
    registrar("dmConvocatoria", kConvocatoria);
    return true;
  }();
  (void)hecho;
}

}  // namespace prueba
