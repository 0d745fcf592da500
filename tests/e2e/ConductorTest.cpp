// The conductor's own answers to message boxes: a box it was told of is answered by the button
// named (this bare application has no translation), and one nobody expected fails the test with its
// text instead of blocking the walk.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>

#include "core/qvMensaje.h"
#include "tests/support/Conductor.h"

namespace {

class ConductorMensajes : public ::testing::Test {
 protected:
  static inline int argc_ = 1;
  static inline char nombre_[] = "conductor";
  static inline char* argv_[] = {nombre_, nullptr};
  QApplication aplicacion_{argc_, argv_};
  prueba::Conductor c{60000};
};

TEST_F(ConductorMensajes, RespondeConElBotonNombrado) {
  for (const auto& [boton, esperado] : {std::pair{"Yes", qv::IDYES}, std::pair{"No", qv::IDNO}}) {
    int respuesta = 0;
    c.Responder(
        [&] {
          respuesta = qv::qvCuadroMensaje(QStringLiteral("¿Desea continuar?"),
                                          QStringLiteral("Confirmación"), qv::MB_YESNO);
        },
        QStringLiteral("continuar"), QString::fromUtf8(boton));
    EXPECT_EQ(respuesta, esperado) << boton;
  }
}

TEST_F(ConductorMensajes, UnMensajeInesperadoFallaConSuTextoYSeCierra) {
  ::testing::TestPartResultArray fallas;
  {
    const ::testing::ScopedFakeTestPartResultReporter informe(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &fallas);
    qv::qvCuadroMensaje(QStringLiteral("Algo salió mal"), QStringLiteral("Aviso"), qv::MB_OK);
  }
  ASSERT_GT(fallas.size(), 0);
  EXPECT_NE(std::string(fallas.GetTestPartResult(0).message()).find("Algo salió mal"),
            std::string::npos)
      << fallas.GetTestPartResult(0).message();
}

}  // namespace

// ---- File dialogs through the dialog seam, and dialogs that close by themselves.

#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include "core/qvAplicacion.h"

namespace {

// A save dialog proposing a name, run as the program runs it; the file chosen, or "" when
// cancelled.
QString guardar(const QString& propuesto) {
  QFileDialog dialogo;
  dialogo.setOption(QFileDialog::DontUseNativeDialog);
  dialogo.setAcceptMode(QFileDialog::AcceptSave);
  dialogo.selectFile(propuesto);
  if (qv::qvEjecutarDialogo(dialogo) != QDialog::Accepted) return {};
  return dialogo.selectedFiles().value(0);
}

TEST_F(ConductorMensajes, LosDialogosDeArchivoSeRespondenPorLaCostura) {
  const QTemporaryDir carpeta;
  const QString elegido = carpeta.filePath(QStringLiteral("elegido.fgu32"));
  for (const QString& respuesta : {elegido, QString()}) {
    QString resultado = QStringLiteral("(sin correr)");
    const QStringList propuestos =
        c.ConArchivos([&] { resultado = guardar(QStringLiteral("Facultad Norte.fgu32")); },
                      [&](QFileDialog&) { return respuesta; });
    EXPECT_EQ(propuestos, QStringList{QStringLiteral("Facultad Norte.fgu32")});
    EXPECT_EQ(resultado, respuesta);
  }
}

TEST_F(ConductorMensajes, UnDialogoQueSeCierraSoloCorreSinFallar) {
  QDialog progreso;
  progreso.setWindowTitle(QStringLiteral("Progreso"));
  QTimer::singleShot(300, &progreso, &QDialog::accept);
  int resultado = -1;
  c.ConArchivos([&] { resultado = qv::qvEjecutarDialogo(progreso); },
                [](QFileDialog&) { return QString(); },
                [](QDialog& d) { return d.windowTitle() == QStringLiteral("Progreso"); });
  EXPECT_EQ(resultado, QDialog::Accepted);
}

}  // namespace
