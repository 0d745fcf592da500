// The hourglass guard: shown while any guard lives, the previous pointer back on every way out.
#include <gtest/gtest.h>

#include <QCursor>
#include <stdexcept>

#include "core/qvRelojArena.h"
#include "tests/core/Prueba.h"

namespace {

bool relojVisible() {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  return cursor && cursor->shape() == Qt::WaitCursor;
}

TEST(RelojArena, SeMuestraMientrasViveYSeQuitaAunConUnaExcepcion) {
  prueba::aplicacion();
  {
    qv::TqvRelojArena exterior;
    EXPECT_TRUE(relojVisible());
    {
      qv::TqvRelojArena interior;
      EXPECT_TRUE(relojVisible());
    }
    EXPECT_TRUE(relojVisible()) << "the outer step still runs";
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  try {
    qv::TqvRelojArena reloj;
    throw std::runtime_error("falla");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
