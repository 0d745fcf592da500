// escritorio — the desktop check, run by ./test through scripts/escritorio (a virtual X server
// with a window manager), never by CTest. The program starts as on a first use (fresh settings,
// an institution without data) and is signed in through its login as a scratch user of a scratch
// server database, first with a wrong password. Every window of the start-up (first-use window,
// release notes, login and its error box, institutional wizard, tip of the day) must show on the
// screen as it draws itself, nothing over it, and be the window manager's active window.
// Argument (optional): a folder where the screen at each window is saved as "<nn>-<title>.png".
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <vector>

#include "core/qvAplicacion.h"
#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "core/qvFinalizar.h"
#include "shell/FfrmIniciarSesion.h"
#include "shell/FfrmPrincipal.h"
#include "shell/FfrmTipDelDia.h"
#include "shell/qvArranque.h"
#include "shell/wdHistorial.h"
#include "tests/display/Escritorio.h"
#include "tests/support/ServidorPrueba.h"

namespace {

QString carpetaCapturas;

struct Vista {
  QString ventana;     // its caption
  QString diferencia;  // empty when it showed on top and active
};

// Watches the modal windows of the start-up: checks each one as it comes on the screen and
// answers it with the keyboard and the mouse, as a user does.
class Arranque : public QObject {
 public:
  Arranque(QString usuario, int puerto) : usuario_(std::move(usuario)), puerto_(puerto) {
    Mirar();
  }

  std::vector<Vista> vistas;

 private:
  // Each look re-arms a new single shot first: a timer does not fire again while its own handler
  // runs, and the handler answers windows whose loops must be watched as well.
  void Mirar() {
    QTimer::singleShot(50, this, [this] { Mirar(); });
    auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (ocupado_ || !dialogo || dialogo == ultimo_) return;
    ocupado_ = true;
    ultimo_ = dialogo;
    const QString titulo = dialogo->windowTitle();
    const QPointer<QDialog> vivo(dialogo);
    const QString diferencia = prueba::EsperarEnPantalla(*dialogo);
    vistas.push_back({titulo, diferencia});
    Capturar(titulo);
    ocupado_ = false;
    if (vivo) Atender(*vivo);
  }

  void Capturar(const QString& titulo) {
    if (carpetaCapturas.isEmpty()) return;
    QDir().mkpath(carpetaCapturas);
    const QString nombre = QStringLiteral("%1-%2.png")
                               .arg(vistas.size(), 2, 10, QLatin1Char('0'))
                               .arg(titulo.toLower().replace(QLatin1Char(' '), QLatin1Char('-')));
    QApplication::primaryScreen()->grabWindow(0).save(QDir(carpetaCapturas).filePath(nombre));
  }

  // The login is answered twice: a wrong password first (its error box comes next), then the
  // right one. The institutional wizard is cancelled (and its question answered Yes), the tip of
  // the day closed; the program ends once the tip has gone. Any other window is closed with
  // Escape.
  void Atender(QDialog& dialogo) {
    if (auto* login = dynamic_cast<TfrmIniciarSesion*>(&dialogo)) {
      const bool primera = intentos_++ == 0;
      login->cmbUbicacionVeld->setCurrentText(QStringLiteral("VELD@127.0.0.1"));
      login->edtPuerto->setValue(puerto_);
      login->edtUsuario->clear();
      QTest::keyClicks(login->edtUsuario, usuario_);
      login->edtPassword->clear();
      QTest::keyClicks(login->edtPassword,
                       primera ? QStringLiteral("equivocada") : QStringLiteral("clave"));
      QTest::mouseClick(login->btnAceptar, Qt::LeftButton);
      return;
    }
    if (auto* caja = qobject_cast<QMessageBox*>(&dialogo); caja && caja->button(QMessageBox::Yes))
      return QTest::mouseClick(caja->button(QMessageBox::Yes), Qt::LeftButton);
    const bool consejo = dynamic_cast<TfrmTipDelDia*>(&dialogo) != nullptr;
    QTest::keyClick(&dialogo, Qt::Key_Escape);
    if (consejo) QTimer::singleShot(0, [] { qv::qvFinalizarAplicacion(); });
  }

  QString usuario_;
  int puerto_;
  QPointer<QDialog> ultimo_;
  bool ocupado_ = false;
  int intentos_ = 0;
};

TEST(Escritorio, CadaVentanaDelArranqueSeMuestraArribaYActiva) {
  QTemporaryDir trabajo, runtime;
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  qv::qvFijarCarpetaTrabajo(trabajo.path());
  qv::qvFijarCarpetaSistema(QStringLiteral(FORMALIA_CARPETA_PROGRAMA));
  qv::qvUsarConfiguracion(trabajo.filePath(QStringLiteral("config.ini")));
  prueba::ServidorPrueba servidor;
  servidor.grupo("Escritorio", "IniciarClientes,AdministrarClientes");
  const std::string usuario = servidor.usuario("escritorio", "clave", "Escritorio");

  Arranque arranque(QString::fromStdString(usuario), servidor.puerto());
  QTimer::singleShot(180000, [] {
    ADD_FAILURE() << "el arranque no terminó a tiempo";
    qv::qvFinalizarAplicacion();
  });
  qvEjecutarPrograma({QStringLiteral("formalia")});

  QStringList titulos;
  for (const Vista& vista : arranque.vistas) {
    titulos << vista.ventana;
    EXPECT_EQ(vista.diferencia.toStdString(), "") << vista.ventana.toStdString();
  }
  // Each window of the start-up came, in its order: the error box of the wrong password before
  // the login's second showing, the wizard's question as it is cancelled.
  EXPECT_EQ(titulos.join(QStringLiteral(" | ")).toStdString(),
            "Bienvenido | Novedades | Iniciar sesión | Error | Iniciar sesión | Información de la "
            "Institución Universitaria | Confirmación | Consejo del día - Formalia");
}

}  // namespace

int main(int argc, char* argv[]) {
  qv::TqvAplicacion app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (argc > 1) carpetaCapturas = QString::fromLocal8Bit(argv[1]);
  // The text cursor does not blink, so the screen and the window's rendering stay alike.
  QApplication::setCursorFlashTime(0);
  return RUN_ALL_TESTS();
}
