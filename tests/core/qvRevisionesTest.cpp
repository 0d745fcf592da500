/*
 * Tests of TqvArchivoIni: values read verbatim from a fixture, section presence, and a missing
 * file read as empty.
 */
#include <gtest/gtest.h>

#include "core/qvRevisiones.h"
#include "tests/core/Prueba.h"

namespace {

TEST(Revisiones, LeeValoresTalComoEstan) {
  const qv::TqvArchivoIni ini(FORMALIA_FIXTURES "/core/Revisiones.desc");
  struct Caso {
    const char* seccion;
    const char* nombre;
    const char* valor;
  };
  // The cases expect section and key names matched regardless of case, a present empty value
  // returned as empty rather than the default, punctuation and a later '=' kept in the value, and
  // the default for a missing section.
  const Caso casos[] = {
      {"Revision1", "Caracter", "Obligatoria"},
      {"Revision1", "Fecha", "14/12/2026"},
      {"Revision1", "Mejoras", "Nuevos puntos: 1, 2; y 3. Práctica"},
      {"Revision1", "Otros", ""},
      {"Revision1", "Correcciones", "-"},
      {"REVISION2", "caracter", "Opcional"},
      {"Revision2", "Mejoras", "a=b"},
      {"Revision3", "Caracter", "-"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ini.LeerTexto(c.seccion, c.nombre, "-"), QString::fromUtf8(c.valor))
        << c.seccion << "/" << c.nombre;
  EXPECT_TRUE(ini.ExisteSeccion("Revision1"));
  EXPECT_FALSE(ini.ExisteSeccion("Revision3"));
}

TEST(Revisiones, ArchivoAusenteNoTieneSecciones) {
  const qv::TqvArchivoIni ini("/no/existe/Revisiones.desc");
  EXPECT_FALSE(ini.ExisteSeccion("Revision1"));
  EXPECT_EQ(ini.LeerTexto("Revision1", "Fecha", "-"), "-");
}

}  // namespace
