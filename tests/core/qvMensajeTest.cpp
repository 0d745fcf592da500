/*
 * Tests qvMensaje and qvCuadroMensaje: the title and flags each message type hands to the
 * presenter, that qvMensaje logs before showing while the direct box does not, and, with a real
 * QMessageBox, that each pressed button maps to its result code.
 */
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "core/qvLog.h"
#include "core/qvMensaje.h"
#include "tests/core/Prueba.h"

namespace {

struct CasoTipo {
  int tipo;
  const char* titulo;
  int banderas;
};

// Each type has fixed flags, except mtPersonalizado, which passes on the flags the caller gives,
// here 21.
const CasoTipo kTipos[] = {
    {qv::mtInformacion, "Información", 64},
    {qv::mtConfirmacion, "Confirmación", 36},
    {qv::mtConfirmacionCancelar, "Confirmación", 35},
    {qv::mtError, "Error", 16},
    {qv::mtAdvertencia, "Advertencia", 48},
    {qv::mtPersonalizado, "Formalia - Galenia", 21},
};

TEST(Mensaje, CadaTipoTieneSuTituloYBotones) {
  for (const auto& c : kTipos) {
    // The stub presenter records each call and answers IDRETRY, which qvMensaje must return
    // unchanged.
    prueba::Mensajes mensajes(qv::IDRETRY);
    EXPECT_EQ(qv::qvMensaje("texto", c.tipo, 21), qv::IDRETRY);
    ASSERT_EQ(mensajes.vistos.size(), 1);
    EXPECT_EQ(mensajes.vistos[0].titulo, QString::fromUtf8(c.titulo)) << c.tipo;
    EXPECT_EQ(mensajes.vistos[0].banderas, c.banderas) << c.tipo;
  }
}

TEST(Mensaje, SeRegistraAntesDeMostrarse) {
  QString ultimaAlMostrar;
  const auto anterior = qv::qvFijarPresentadorMensajes([&](const QString&, const QString&, int) {
    // Reading the log from inside the presenter shows the line was written before the box appears.
    ultimaAlMostrar = qv::qvUltimaLineaLog();
    return qv::IDOK;
  });
  qv::qvMensaje("Aviso importante", qv::mtAdvertencia);
  qv::qvFijarPresentadorMensajes(anterior);
  EXPECT_TRUE(ultimaAlMostrar.endsWith("] qvFunciones.qvMensaje: Aviso importante"));
}

TEST(Mensaje, CuadroDirectoNoSeRegistra) {
  prueba::Mensajes mensajes;
  qv::qvRegistrarLog("antes");
  qv::qvCuadroMensaje("directo", "Error", qv::MB_OK | qv::MB_ICONERROR);
  EXPECT_TRUE(qv::qvUltimaLineaLog().endsWith("] antes"));
  EXPECT_EQ(mensajes.vistos.size(), 1);
}

// The real box: pressing each button gives its result.
struct CasoBoton {
  int banderas;
  QMessageBox::StandardButton pulsar;
  int resultado;
};

const CasoBoton kBotones[] = {
    {21, QMessageBox::Retry, qv::IDRETRY},
    {21, QMessageBox::Cancel, qv::IDCANCEL},
    {qv::MB_YESNO, QMessageBox::No, qv::IDNO},
    {qv::MB_YESNOCANCEL, QMessageBox::Yes, qv::IDYES},
    {qv::MB_ABORTRETRYIGNORE, QMessageBox::Ignore, qv::IDIGNORE},
    {qv::MB_OKCANCEL, QMessageBox::Ok, qv::IDOK},
};

TEST(Mensaje, CuadroRealDevuelveElBotonPulsado) {
  prueba::aplicacion();
  for (const auto& c : kBotones) {
    QStringList botones;
    // Runs once the box's own event loop is going: it finds the visible message box, notes its
    // buttons and clicks the wanted one.
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* caja = qobject_cast<QMessageBox*>(w); caja && caja->isVisible()) {
          for (auto* b : caja->buttons()) botones.append(b->text());
          caja->button(c.pulsar)->click();
        }
    });
    EXPECT_EQ(qv::qvMensaje("¿Reintentar?", qv::mtPersonalizado, c.banderas), c.resultado);
    // Flags 21 give exactly two buttons, the Retry and Cancel pressed in the first two rows.
    if (c.banderas == 21) {
      EXPECT_EQ(botones.size(), 2);
    }
  }
}

}  // namespace
