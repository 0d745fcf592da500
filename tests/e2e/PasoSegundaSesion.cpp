// Step 5 of the walk: this session opens the unit's first point and starts typing in it; another
// user, signed in by a second program in a child process with folders and settings of its own,
// opens the same sheet and finds it locked: the notice, the main window's icon, nothing it can
// type into.
#include <QComboBox>
#include <QPlainTextEdit>
#include <QProcess>

#include "shell/FfrmPresentacion.h"
#include "shell/FfrmPrincipal.h"
#include "tests/e2e/Recorrido.h"

namespace recorrido {

namespace {

bool muestraCampo(QWidget& ventana, const QString& campo) {
  try {
    Conductor::PorCampo(ventana, campo);
    return true;
  } catch (const prueba::FallaConductor&) {
    return false;
  }
}

// The value of the child's report line that starts with the key; empty when it said none.
QString informe(const QString& salida, const QString& clave) {
  for (const QString& linea : salida.split(QLatin1Char('\n')))
    if (linea.startsWith(clave + QLatin1Char(' '))) return linea.mid(clave.size() + 1);
  return {};
}

}  // namespace

TfrmPresentacion& Recorrido::AbrirHojaUA(const QString& hoja, const QString& campo) {
  auto* ventana = dynamic_cast<TfrmPresentacion*>(ventanaActiva());
  if (!ventana) throw prueba::FallaConductor(QStringLiteral("no hay una presentación activa"));
  if (!ventana->VistaInstitucional()) {
    c.Elegir(Conductor::Control<QComboBox>(*ventana, QStringLiteral("Presentación")), kUnidad);
    c.Esperar([&] { return ventana->VistaInstitucional(); },
              QStringLiteral("la vista de la unidad académica"));
  }
  c.PulsarEnPaginas(*ventana, hoja);
  c.Esperar([&] { return muestraCampo(*ventana, campo); },
            QStringLiteral("la hoja «%1» con el campo %2").arg(hoja, campo));
  return *ventana;
}

void Recorrido::ActivarPrincipal() {
  frmPrincipal->activateWindow();
  c.Esperar([] { return frmPrincipal->isActiveWindow(); },
            QStringLiteral("la ventana principal activa"));
}

void Recorrido::PasoSegundaSesion() {
  TfrmPresentacion& ventana = AbrirHojaUA(kHojaRetenida, kCampoRetenido);
  auto& memo = Conductor::Campo<QPlainTextEdit>(ventana, kCampoRetenido);
  ActivarPrincipal();
  c.Escribir(memo, kNormativa);
  ASSERT_EQ(memo.toPlainText(), kNormativa) << "lo escrito en la hoja retenida";

  const QString otro =
      QString::fromStdString(servidor().usuario("segundo", texto(kClave), "Recorrido"));
  QTemporaryDir trabajo, runtime;
  const QString intento = QStringLiteral("Texto del otro usuario");
  QProcess hija;
  hija.setProcessChannelMode(QProcess::MergedChannels);
  hija.start(QStringLiteral(SEGUNDA_SESION),
             {trabajo.path(), runtime.path(), otro, QString::number(servidor().puerto()),
              kHojaRetenida, kCampoRetenido, intento});
  c.Esperar([&] { return hija.state() == QProcess::NotRunning; },
            QStringLiteral("el fin de la sesión del otro usuario"));
  const QString salida = QString::fromUtf8(hija.readAll());
  SCOPED_TRACE("la sesión del otro usuario dijo:\n" + texto(salida));
  EXPECT_EQ(hija.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(hija.exitCode(), 0);
  EXPECT_EQ(informe(salida, QStringLiteral("AVISO")),
            QStringLiteral("Punto bloqueado - solo lectura|%1 - Solo lectura|El punto está siendo "
                           "modificado por otro usuario.")
                .arg(kHojaRetenida));
  EXPECT_EQ(informe(salida, QStringLiteral("ICONO_B")), QStringLiteral("1"));
  const QStringList controles =
      informe(salida, QStringLiteral("CONTROLES")).split(QLatin1Char('|'));
  ASSERT_EQ(controles.size(), 2);
  EXPECT_GT(controles[0].toInt(), 0);
  EXPECT_EQ(controles[1], controles[0]) << "controles que el otro usuario puede editar";
  EXPECT_FALSE(informe(salida, QStringLiteral("ESCRITO")).contains(intento));

  // This session still holds the sheet with what it typed, and nothing of the other user's
  // reached the server.
  EXPECT_EQ(memo.toPlainText(), kNormativa);
  EXPECT_EQ(enPresentacion(kAlias,
                           "SELECT count(*) FROM InformacionInstitucional WHERE "
                           "NormativaInstitucional LIKE " +
                               literal(QStringLiteral("%") + intento + QStringLiteral("%"))),
            "0");
}

}  // namespace recorrido
