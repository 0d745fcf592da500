// Tests that measure and draw text or open widgets run inside one application, with the program's
// fonts loaded. A test program takes this file among its sources.
#include "core/qvFuentes.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

class EntornoAplicacion : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char nombre[] = "pruebas";
    static char* argv[] = {nombre, nullptr};
    aplicacion_ = std::make_unique<QApplication>(argc, argv);
    qv::qvRegistrarFuentes();
  }
  void TearDown() override { aplicacion_.reset(); }

 private:
  std::unique_ptr<QApplication> aplicacion_;
};

const auto* const kEntorno = ::testing::AddGlobalTestEnvironment(new EntornoAplicacion);

}  // namespace
