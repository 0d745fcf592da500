/*
 * Checks that, once qvRegistrarFuentes has run, asking Qt for each font family the windows name
 * resolves to an installed family: Tahoma to itself, the other two to the Liberation substitutes.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>

#include "core/qvFuentes.h"
#include "tests/core/Prueba.h"

namespace {

TEST(Fuentes, LasFuentesDeLasVentanasSeEncuentranPorSuNombre) {
  prueba::aplicacion();
  qv::qvRegistrarFuentes();
  struct Caso {
    const char* pedida;
    const char* obtenida;
  };
  const Caso casos[] = {{"Tahoma", "Tahoma"},
                        {"Times New Roman", "Liberation Serif"},
                        {"Courier New", "Liberation Mono"}};
  for (const auto& c : casos)
    EXPECT_EQ(QFontInfo(QFont(c.pedida, 8)).family(), c.obtenida) << c.pedida;
}

}  // namespace
