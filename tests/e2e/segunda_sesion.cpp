// segunda_sesion — another user's session of the program in a process of its own, for the walk:
// it starts as the program does, signs in, opens the academic unit's presentation and the sheet
// the walk holds, tries to type in it, and reports what it met, a line each:
//   AVISO <caption>|<name line>|<action line>   the notice shown on opening the sheet
//   ICONO_B <1|0>                               the main window's locked-point icon
//   CONTROLES <data-aware controls>|<of them read-only or disabled>
//   ESCRITO <the memo's text after typing in it>
// Arguments: <work folder> <runtime folder> <user> <port> <sheet> <memo's field> <text to type>.
// It runs as a test: its exit status is 0 when nothing failed, and failures are printed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTimer>
#include <cstdio>

#include "core/qvAplicacion.h"
#include "core/qvFinalizar.h"
#include "platform/db/DBCtrls.h"
#include "shell/FfrmPresentacion.h"
#include "shell/FfrmPrincipal.h"
#include "shell/FfrmPuntoBloqueo.h"
#include "shell/qvArranque.h"
#include "tests/e2e/Recorrido.h"

namespace {

int argc_ = 1;
char nombre_[] = "formalia";
char* argv_[] = {nombre_, nullptr};
QStringList argumentos;

void informar(const QString& linea) {
  std::printf("%s\n", linea.toUtf8().constData());
  std::fflush(stdout);
}

using prueba::Conductor;

TfrmPresentacion* presentacion() {
  return frmPrincipal ? dynamic_cast<TfrmPresentacion*>(frmPrincipal->mdiArea->currentSubWindow())
                      : nullptr;
}

void AbrirHojaRetenida(Conductor& c, const QString& hoja, const QString& campo,
                       const QString& intento) {
  c.ConDialogo(
      [&] {
        c.Menu(*frmPrincipal, {QStringLiteral("Presentación"), QStringLiteral("Abrir")});
      },
      QStringLiteral("la elección de la presentación"),
      recorrido::titulado(QStringLiteral("Presentaciones")),
      [&](QDialog& d) { c.Pulsar(d, QStringLiteral("Abrir presentación")); });
  c.Esperar([] { return presentacion() && presentacion()->VistaInstitucional(); },
            QStringLiteral("la unidad académica abierta"));
  TfrmPresentacion& ventana = *presentacion();
  c.ConDialogo(
      [&] { c.PulsarEnPaginas(ventana, hoja); }, QStringLiteral("el aviso del punto bloqueado"),
      [](QDialog& d) { return dynamic_cast<TfrmPuntoBloqueo*>(&d) != nullptr; },
      [&](QDialog& d) {
        auto& aviso = dynamic_cast<TfrmPuntoBloqueo&>(d);
        informar(QStringLiteral("AVISO %1|%2|%3")
                     .arg(aviso.windowTitle(), aviso.lblPunto->text(), aviso.lblAccion->text()));
        c.Pulsar(aviso, QStringLiteral("Aceptar"));
      });
  informar(QStringLiteral("ICONO_B %1").arg(frmPrincipal->imgB->isVisible() ? 1 : 0));
  int controles = 0, cerrados = 0;
  for (QWidget* w : ventana.pnlVista->findChildren<QWidget*>())
    if (auto* control = dynamic_cast<TDBControl*>(w); control && w->isVisible()) {
      ++controles;
      if (control->ReadOnly() || !w->isEnabled()) ++cerrados;
    }
  informar(QStringLiteral("CONTROLES %1|%2").arg(controles).arg(cerrados));
  auto& memo = Conductor::Campo<QPlainTextEdit>(ventana, campo);
  if (memo.isEnabled()) c.Escribir(memo, intento);
  informar(QStringLiteral("ESCRITO ") + memo.toPlainText());
}

TEST(SegundaSesion, AbreLaHojaQueOtroUsuarioRetiene) {
  ASSERT_EQ(argumentos.size(), 7) << "argumentos: <trabajo> <runtime> <usuario> <puerto> <hoja> "
                                     "<campo> <texto>";
  qv::TqvAplicacion aplicacion(argc_, argv_);
  recorrido::prepararPrograma(argumentos[0], argumentos[1]);
  Conductor c;
  const auto login = c.AlAparecer(
      QStringLiteral("el inicio de sesión"), recorrido::titulado(QStringLiteral("Iniciar sesión")),
      [&](QDialog& d) {
        c.Paso(QStringLiteral("inicio de sesión"),
               [&] { recorrido::iniciarSesion(c, d, argumentos[2], argumentos[3].toInt()); });
      });
  bool hecho = false;
  std::function<void()> esperarPrincipal = [&] {
    if (frmPrincipal && frmPrincipal->isVisible() && login.Atendido() &&
        !QApplication::activeModalWidget()) {
      hecho = true;
      c.Paso(QStringLiteral("la hoja retenida"),
             [&] { AbrirHojaRetenida(c, argumentos[4], argumentos[5], argumentos[6]); });
      frmPrincipal->CerrarVentanas(false);
      qv::qvFinalizarAplicacion();
      return;
    }
    QTimer::singleShot(50, esperarPrincipal);
  };
  QTimer::singleShot(0, esperarPrincipal);
  EXPECT_EQ(qvEjecutarPrograma({QStringLiteral("formalia")}), 0);
  EXPECT_TRUE(hecho) << "la ventana principal no quedó libre";
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) argumentos << QString::fromLocal8Bit(argv[i]);
  return RUN_ALL_TESTS();
}
