/*
 * Tests the support report and mail sending. The report is built from a fixed header, the system's
 * state and the newest 25 log entries, newest first. Mail goes through a replaceable desktop seam,
 * here swapped for a recorder that receives xdg-email and its arguments; a launcher that reports
 * failure turns into the mail error.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "core/qvCorreo.h"
#include "core/qvExcepciones.h"
#include "core/qvFunciones.h"
#include "core/qvLog.h"
#include "core/qvShell.h"
#include "tests/core/Arranque.h"

namespace {

TEST(Informe, EncabezadoEstadoYUltimasLineasDelComprobador) {
  // libres sets the free space the report shows, here 2048 MB.
  prueba::Arranque arranque;
  arranque.libres(2048 * prueba::kMB);
  qv::qvVaciarLog();
  for (int i = 1; i <= 30; ++i) qv::qvRegistrarLog(QString("paso %1").arg(i));
  const QStringList l = qv::qvInformeSistema().split("\r\n");
  const QString raya(64, '-');
  ASSERT_EQ(l.size(), 15 + 25);
  EXPECT_EQ(l[0], raya);
  EXPECT_EQ(l[1],
            "La siguiente información muestra el estado general del sistema en el momento de "
            "enviar este correo electrónico.");
  EXPECT_EQ(l[2], "El equipo técnico la utilizará como ayuda para identificar el problema.");
  EXPECT_EQ(l[4],
            "No olvide ingresar además una descripción concreta de la situación que generó "
            "el inconveniente.");
  EXPECT_EQ(l[6], "Sistema: Formalia - Galenia (Revisión 1)");
  EXPECT_EQ(l[7], "Año: " + qv::qvAnioActual());
  const QSize pantalla = QGuiApplication::primaryScreen()->size();
  EXPECT_EQ(l[8], QString("Resolución: %1x%2").arg(pantalla.width()).arg(pantalla.height()));
  EXPECT_TRUE(l[9].startsWith("PPP: "));
  EXPECT_EQ(l[10], "Espacio: " + qv::qvEspacioTexto(2048 * prueba::kMB));
  EXPECT_EQ(l[11], "Ruta: " + qv::qvCarpetaSistema());
  EXPECT_EQ(l[13],
            "A continuación se transcriben las últimas entradas del comprobador interno del "
            "sistema.");
  EXPECT_TRUE(l[15].endsWith("] paso 30"));
  EXPECT_TRUE(l[39].endsWith("] paso 6"));
}

TEST(Correo, AbreElClienteDeCorreoConElMensaje) {
  QString programa;
  QStringList argumentos;
  // The seam is a pair: the first member is left empty and the second, the program launcher,
  // records its call. The previous seam is restored at the end.
  const auto anterior = qv::qvFijarEscritorio({{}, [&](const QString& p, const QStringList& a) {
                                                 programa = p;
                                                 argumentos = a;
                                                 return true;
                                               }});
  EXPECT_TRUE(qv::qvEnviarCorreo(qv::qvNombreSoporte(), "soporte@ejemplo.org",
                                 qv::qvAsuntoSoporte(), "", "línea 1\r\nlínea 2"));
  EXPECT_EQ(programa, "xdg-email");
  // Argument order: --utf8, subject, body, then the address last; an empty attachment adds
  // nothing.
  EXPECT_EQ(argumentos, QStringList({"--utf8", "--subject", "Soporte técnico", "--body",
                                     "línea 1\r\nlínea 2", "soporte@ejemplo.org"}));
  EXPECT_TRUE(qv::qvLineasLog().join('\n').contains(
      "qvFunciones.qvEnviarCorreo: Se enviará un correo electrónico a soporte@ejemplo.org"));

  qv::qvEnviarCorreo("X", "x@ejemplo.org", "Asunto", "/tmp/adjunto.txt", "texto");
  // A non-empty attachment inserts --attach and its path right after the body, before the address.
  EXPECT_EQ(argumentos.mid(5, 2), QStringList({"--attach", "/tmp/adjunto.txt"}));
  qv::qvFijarEscritorio(anterior);
}

TEST(Correo, SinClienteDeCorreoLevantaElErrorDeCorreo) {
  const auto anterior =
      qv::qvFijarEscritorio({{}, [](const QString&, const QStringList&) { return false; }});
  // A launcher that reports failure makes qvEnviarCorreo throw EMapiError.
  EXPECT_THROW(qv::qvEnviarCorreo("X", "x@ejemplo.org", "A", "", "t"), qv::EMapiError);
  qv::qvFijarEscritorio(anterior);
}

}  // namespace
