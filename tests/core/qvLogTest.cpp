/*
 * Tests the in-memory log: lines carry date and time in brackets, only the last 100 are kept,
 * recent lines come newest first joined by CRLF, and a single listener hears of each new line. The
 * fixture empties the log and drops the listener around every test.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "core/qvLog.h"
#include "tests/core/Prueba.h"

namespace {

class Log : public ::testing::Test {
 protected:
  void SetUp() override { qv::qvVaciarLog(); }
  void TearDown() override { qv::qvSuscribirLog({}); }
};

TEST_F(Log, LineaLlevaFechaYHoraEntreCorchetes) {
  qv::qvRegistrarLog("Unidad.Rutina: texto");
  const QRegularExpression forma(R"(^\[.+ \d{1,2}:\d{2}:\d{2}\] Unidad\.Rutina: texto$)");
  EXPECT_TRUE(forma.match(qv::qvUltimaLineaLog()).hasMatch())
      << qv::qvUltimaLineaLog().toStdString();
}

TEST_F(Log, GuardaLasUltimasCienLineas) {
  for (int i = 1; i <= 101; ++i) qv::qvRegistrarLog(QString("linea %1").arg(i));
  const QStringList lineas = qv::qvLineasLog();
  // 101 lines in, 100 kept: the first one is dropped.
  ASSERT_EQ(lineas.size(), 100);
  EXPECT_TRUE(lineas.first().endsWith("] linea 2"));
  EXPECT_TRUE(lineas.last().endsWith("] linea 101"));
}

TEST_F(Log, UltimasLineasVanDeLaMasNuevaALaMasVieja) {
  for (const char* t : {"a", "b", "c"}) qv::qvRegistrarLog(t);
  const QStringList ultimas = qv::qvUltimasLineasLog(10).split("\r\n");
  // Asking for ten lines when three exist returns the three.
  ASSERT_EQ(ultimas.size(), 3);
  EXPECT_TRUE(ultimas[0].endsWith("] c"));
  EXPECT_TRUE(ultimas[2].endsWith("] a"));
  EXPECT_EQ(qv::qvUltimasLineasLog(2).split("\r\n").size(), 2);
}

TEST_F(Log, AvisaAlUnicoOyenteDespuesDeCadaCambio) {
  int avisos = 0;
  qv::qvSuscribirLog([&] { ++avisos; });
  qv::qvRegistrarLog("uno");
  qv::qvRegistrarLog("dos");
  qv::qvSuscribirLog({});
  qv::qvRegistrarLog("tres");
  EXPECT_EQ(avisos, 2);
}

}  // namespace
