/*
 * Runs the debug window through its whole life in one test. Shown after a log entry, it carries
 * the fixed title, size and stay-on-top flag, and it follows each new entry while open. A second
 * show keeps the single instance, and after closing it neither receives entries nor reappears
 * until it is released.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "core/FfrmDebug.h"
#include "core/qvLog.h"
#include "tests/core/Prueba.h"

namespace {

TEST(VentanaDebug, MuestraElLogEnVivoHastaQueSeCierra) {
  prueba::aplicacion();
  qv::qvVaciarLog();
  qv::qvRegistrarLog("antes de abrir");
  qv::TfrmDebug::Mostrar();
  qv::TfrmDebug* ventana = qv::TfrmDebug::Instancia();
  ASSERT_NE(ventana, nullptr);
  EXPECT_TRUE(ventana->isVisible());
  EXPECT_EQ(ventana->windowTitle(), "Comprobador de errores");
  EXPECT_EQ(ventana->size(), QSize(265, 193));
  EXPECT_TRUE(ventana->windowFlags() & Qt::WindowStaysOnTopHint);
  const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
  // QRect::right() is the last pixel column, so right() + 1 is the screen width; on a 1024-wide
  // screen at x 0 the window's right edge must be at 974.
  EXPECT_EQ(ventana->x() + ventana->width(), pantalla.right() + 1 - 50);
  EXPECT_EQ(ventana->y() + ventana->height(), pantalla.bottom() + 1 - 80);
  EXPECT_TRUE(ventana->Texto().endsWith("] antes de abrir"));

  qv::qvRegistrarLog("después");
  EXPECT_TRUE(ventana->Texto().endsWith("] después"));

  qv::TfrmDebug::Mostrar();
  EXPECT_EQ(qv::TfrmDebug::Instancia(), ventana) << "one window";

  ventana->close();
  EXPECT_FALSE(ventana->isVisible());
  qv::qvRegistrarLog("tras cerrar");
  EXPECT_FALSE(ventana->Texto().contains("tras cerrar"));
  qv::TfrmDebug::Mostrar();
  EXPECT_FALSE(ventana->isVisible()) << "not shown again during the run";
  qv::TfrmDebug::Liberar();
  EXPECT_EQ(qv::TfrmDebug::Instancia(), nullptr);
}

}  // namespace
