/*
 * Pins the exact application title and program version strings.
 */
#include <gtest/gtest.h>

#include "core/qvVersion.h"

TEST(Version, TituloYVersion) {
  EXPECT_EQ(qv::qvTituloAplicacion(), "Formalia - Galenia");
  EXPECT_EQ(qv::qvVersionPrograma(), "3.0.0.1");
}
