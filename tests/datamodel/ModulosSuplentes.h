// ModulosSuplentes.h — STAND-INS for the topic modules that are not built yet (students,
// financing, faculty, infrastructure): each declares only the data sets that the academic-unit
// and study-plan modules reach, with their keys and master links, over the real tables. They are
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
#define POR_CARRERA(n, t) SUPLENTE(n, t, "idCarreras", "dmEstructuraGobierno.ndsCarreras")
#define POR_UA(n, t) \
  SUPLENTE(n, t, "idUnidadesAcademicas", "dmEstructuraGobierno.ndsUnidadesAcademicas")
#define POR_PLAN(n, t) \
  SUPLENTE(n, t, "idPlanesEstudioVigentes", "dmPlanesEstudio.ndsPlanesEstudioVigentes")

#define ALUMNOS_CARRERAS(u, w)                                                        \
  TqvDataSetDef {                                                                     \
    .nombre = nullptr,                                                                \
    .sql =                                                                            \
        "SELECT ACU.idAlumnosCarrerasUA, ACU.idCarreras, ACU.idUnidadesAcademicas,\n" \
        "  ACU.CantidadAlumnosA\nFROM AlumnosCarrerasUA ACU\n" u                      \
        " Carreras C ON C.idCarreras = ACU.idCarreras\nWHERE\n  (" w                  \
        ") AND (ACU.idUnidadesAcademicas = :idUnidadesAcademicas)",                   \
    .campos =                                                                         \
        "idAlumnosCarrerasUA I; idCarreras I; idUnidadesAcademicas I; "               \
        "CantidadAlumnosA I",                                                         \
    .tabla = "AlumnosCarrerasUA", .identity = "idAlumnosCarrerasUA",                  \
    .maestro = "dmEstructuraGobierno.ndsUnidadesAcademicas",                          \
    .campoMaestro = "idUnidadesAcademicas"                                            \
  }

inline TqvDataSetDef nombrado(TqvDataSetDef def, const char* nombre) {
  def.nombre = nombre;
  return def;
}

inline const TqvDataSetDef kAlumnosGraduados[] = {
    nombrado(ALUMNOS_CARRERAS("JOIN", "(C.idEstadosCarrera = 1) AND (C.CicloInicialComun = False)"),
             "nxqAlumnosCarrerasUA"),
    nombrado(ALUMNOS_CARRERAS("LEFT JOIN",
                              "(ACU.idCarreras = 0) OR ((C.idEstadosCarrera = 1) AND "
                              "(C.CicloInicialComun = True))"),
             "nxqAlumnosCarrerasUACiC"),
    POR_CARRERA("nxqAlumnosGraduados", "AlumnosGraduados"),
    POR_UA("nxqAlumnosGraduadosUA", "AlumnosGraduadosUA"),
    POR_PLAN("nxqAlumnosIngresantes", "AlumnosIngresantes"),
    POR_PLAN("nxqCursantesCohorte", "CursantesCohorte"),
    POR_PLAN("nxqGraduadosCohorte", "GraduadosCohorte"),
};
inline const TqvDataSetDef kFinanciamiento[] = {
    POR_CARRERA("nxqIngresosCarrera", "FinanciaIngresosCarrera"),
    POR_CARRERA("nxqEgresosCarrera", "FinanciaEgresosCarrera"),
    POR_UA("nxqIngresosUnidadAcademica", "FinanciamientoIngresos"),
    POR_UA("nxqEgresosUnidadAcademica", "FinanciamientoEgresos"),
};
inline const TqvDataSetDef kCuerpoAcademico[] = {
    POR_CARRERA("nxqCuerposAcademicos", "CuerposAcademicos"),
    POR_UA("nxqEquivalenciasCargoDocente", "EquivalenciasCargoDocente"),
    POR_UA("nxqDedicacionesSemanalesDocente", "DedicacionesSemanalesDocente"),
    POR_UA("nxqCuerposAcademicosUA", "CuerposAcademicosUA"),
    POR_UA("nxqCategoriasDocentesUA", "CategoriasDocentesUA"),
};
inline const TqvDataSetDef kInfraestructura[] = {
    POR_UA("nxqInfraestructuraEquipamiento", "InfraestructuraEquipamiento")};

#undef SUPLENTE
#undef POR_CARRERA
#undef POR_UA
#undef POR_PLAN
#undef ALUMNOS_CARRERAS

// Registers the stand-ins once.
inline void registrarSuplentes() {
  static const bool hecho = [] {
    const auto registrar = [](const char* nombre, std::span<const TqvDataSetDef> defs) {
      qvRegistrarModulo(QLatin1String(nombre), [nombre, defs](QObject* owner) {
        return new TqvModuloDatos(owner, QLatin1String(nombre), defs);
      });
    };
    registrar("dmAlumnosGraduados", kAlumnosGraduados);
    registrar("dmFinanciamiento", kFinanciamiento);
    registrar("dmCuerpoAcademico", kCuerpoAcademico);
    registrar("dmInfraestructuraEquipamiento", kInfraestructura);
    return true;
  }();
  (void)hecho;
}

}  // namespace prueba
