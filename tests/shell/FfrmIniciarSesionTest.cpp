// The login dialog: enabling its button, the hidden run-mode codes, the empty-field messages,
// the destination history, the pulsing band, and signing in against the real server.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

#include "core/qvConfiguracion.h"
#include "core/qvFunciones.h"
#include "session/FdmCliente.h"
#include "shell/FfrmIniciarSesion.h"
#include "shell/FfrmServidores.h"
#include "shell/wdEstandarVista.h"
#include "shell/wdHistorial.h"
#include "tests/session/ClienteServidor.h"
#include "tests/shell/Dialogos.h"
#include "tests/shell/Respondedor.h"

namespace {

using prueba::q;

// Each test starts from a prepared client with no saved servers, no IniciarSesion section, normal
// run mode and no hidden code. TearDown resets the mode and the flag, since some tests change
// them.
class IniciarSesion : public ::testing::Test {
 protected:
  void SetUp() override {
    prueba::prepararCliente();
    auto& c = qv::qvConfiguracion();
    c.EliminarSeccion(qv::ajustes::SeccionEquipos);
    c.EliminarSeccion(QStringLiteral("IniciarSesion"));
    qv::qvFijarModoEjecucion(qv::meNormal);
    qv::qvFijarCodigoOculto(false);
  }
  void TearDown() override {
    qv::qvFijarModoEjecucion(qv::meNormal);
    qv::qvFijarCodigoOculto(false);
  }
  // The destination combo's items, in order.
  QStringList destinos(const TfrmIniciarSesion& d) {
    QStringList lista;
    for (int i = 0; i < d.cmbUbicacionVeld->count(); ++i) lista << d.cmbUbicacionVeld->itemText(i);
    return lista;
  }
};

// Aceptar is enabled when user, password and destination are all non-blank. It is also enabled
// when the user name contains "$WUPA" in any letter case, even with the rest empty. The port plays
// no part: 1 counts.
TEST_F(IniciarSesion, BotonHabilitadoConTodoCompletoOConElPrefijoOculto) {
  struct Caso {
    const char *usuario, *clave, *destino;
    int puerto;
    bool habilitado;
  };
  const Caso casos[] = {
      {"ana", "x", "servidor", 16000, true}, {" ", "x", "servidor", 16000, false},
      {"ana", "", "servidor", 16000, false}, {"ana", "x", "  ", 16000, false},
      {"otro$WUPAx", "", "", 16000, true},   {"$wupa", "", "", 16000, true},
      {"ana", "x", "servidor", 1, true},
  };
  TfrmIniciarSesion d;
  EXPECT_FALSE(d.btnAceptar->isEnabled()) << "disabled at start";
  // One dialog serves all cases. Each case overwrites every field, the user last.
  for (const auto& c : casos) {
    d.cmbUbicacionVeld->setCurrentText(QString::fromUtf8(c.destino));
    d.edtPuerto->setValue(c.puerto);
    d.edtPassword->setText(QString::fromUtf8(c.clave));
    d.edtUsuario->setText(QString::fromUtf8(c.usuario));
    EXPECT_EQ(d.btnAceptar->isEnabled(), c.habilitado) << c.usuario << "/" << c.destino;
  }
}

TEST_F(IniciarSesion, CodigosOcultosFijanElModoYDejanElDialogoAbierto) {
  struct Caso {
    const char* codigo;
    int modo;
    bool oculto;
    const char* titulo;
    int puntos;
  };
  // Each known code sets its mode and the flag, adds the mode to the title and drops the title to
  // 8 points. An unknown code under the prefix returns to normal mode, the plain title and 10
  // points. Codes run in order on one dialog, so the last case also clears the earlier mode.
  const Caso casos[] = {
      {"$WUPATRAZO", qv::meComprobador, true, "Bienvenido a Formalia [Comprobador de errores]", 8},
      {"$wupaquieto", qv::meSeguro, true, "Bienvenido a Formalia [Modo seguro]", 8},
      {"$wupacalladitos", qv::meSilencioso, true, "Bienvenido a Formalia [Modo silencioso]", 8},
      {"$WupaPlanox", qv::meNormal, false, "Bienvenido a Formalia", 10},
  };
  TfrmIniciarSesion d;
  EXPECT_EQ(d.lblTitulo->Titulo(), QStringLiteral("Bienvenido a Formalia"));
  EXPECT_EQ(d.lblTitulo->Font().pointSize(), 10);
  prueba::Mensajes mensajes;
  d.show();
  for (const auto& c : casos) {
    d.edtUsuario->setText(QString::fromUtf8(c.codigo));
    // Codes are handled on Aceptar: the dialog stays open, the user field is emptied and no
    // message is shown.
    d.btnAceptar->click();
    EXPECT_TRUE(d.isVisible()) << c.codigo;
    EXPECT_EQ(qv::qvModoEjecucion(), c.modo) << c.codigo;
    EXPECT_EQ(qv::qvCodigoOculto(), c.oculto) << c.codigo;
    EXPECT_EQ(d.lblTitulo->Titulo(), QString::fromUtf8(c.titulo));
    EXPECT_EQ(d.lblTitulo->Font().pointSize(), c.puntos);
    EXPECT_TRUE(d.edtUsuario->text().isEmpty());
  }
  EXPECT_TRUE(mensajes.vistos.isEmpty());
}

// Each case leaves one field empty and gets that field's message, with the dialog kept open.
TEST_F(IniciarSesion, CamposVaciosConSuMensaje) {
  struct Caso {
    const char *usuario, *clave, *destino, *mensaje;
  };
  const Caso casos[] = {
      {"", "x", "s", "Debe ingresar un nombre de usuario para poder iniciar sesión."},
      {"ana", "", "s", "Debe ingresar una contraseña para poder iniciar sesión."},
      {"ana", "x", "",
       "Debe ingresar un equipo o seleccionar el equipo local. Si no conoce el nombre del equipo, "
       "seleccione Buscar señal activa."},
  };
  for (const auto& c : casos) {
    TfrmIniciarSesion d;
    d.show();
    d.edtUsuario->setText(QString::fromUtf8(c.usuario));
    d.edtPassword->setText(QString::fromUtf8(c.clave));
    d.cmbUbicacionVeld->setCurrentText(QString::fromUtf8(c.destino));
    prueba::Mensajes mensajes;
    // Calls accept() directly, since the button is disabled while a field is empty.
    d.accept();
    ASSERT_EQ(mensajes.vistos.size(), 1);
    EXPECT_EQ(mensajes.vistos[0].texto, QString::fromUtf8(c.mensaje));
    EXPECT_TRUE(d.isVisible());
  }
}

// The saved entries include this computer's name in lower case, the search entry and the local
// entry. Loading puts the local entry first and the search entry second, drops the two that
// duplicate them and keeps the rest in saved order.
TEST_F(IniciarSesion, HistorialDeDestinosSinLaEntradaLocalRepetida) {
  auto& c = qv::qvConfiguracion();
  TfrmIniciarSesion d;
  const QString local = d.EntradaLocal();
  // The local entry is the computer name in upper case followed by " (Este equipo)".
  EXPECT_EQ(local, qv::qvNombreEquipo().toUpper() + QStringLiteral(" (Este equipo)"));
  const QStringList guardados{qv::qvNombreEquipo().toLower(), QStringLiteral("servidor1"),
                              QStringLiteral("<Buscar servidor activo>"), local,
                              QStringLiteral("servidor2")};
  for (int i = 0; i < guardados.size(); ++i)
    c.EscribirTexto(qv::ajustes::SeccionEquipos, QStringLiteral("Equipo%1").arg(i), guardados[i]);

  d.CargarDestinos();
  EXPECT_EQ(destinos(d), (QStringList{local, QStringLiteral("<Buscar servidor activo>"),
                                      QStringLiteral("servidor1"), QStringLiteral("servidor2")}));
  // With no saved destination the local entry is selected and the advanced panel is shown, with
  // neither toggle button.
  EXPECT_EQ(d.cmbUbicacionVeld->currentText(), local);
  EXPECT_TRUE(d.pnlAvanzadas->isVisibleTo(&d)) << "first use shows the connection data";
  EXPECT_FALSE(d.btnMostrarAvanzadas->isVisibleTo(&d));
  EXPECT_FALSE(d.btnOcultarAvanzadas->isVisibleTo(&d));

  // With a saved destination and port, both are loaded and the panel starts hidden behind the show
  // button.
  c.Escribir(qv::ajustes::Destino, QStringLiteral("servidor2"));
  c.Escribir(qv::ajustes::Puerto, 17000);
  TfrmIniciarSesion otro;
  otro.CargarDestinos();
  EXPECT_EQ(otro.cmbUbicacionVeld->currentText(), QStringLiteral("servidor2"));
  EXPECT_EQ(otro.Puerto(), 17000);
  EXPECT_FALSE(otro.pnlAvanzadas->isVisibleTo(&otro));
  EXPECT_TRUE(otro.btnMostrarAvanzadas->isVisibleTo(&otro));

  // Saving an entry that differs only in case moves it to the front instead of adding a second
  // copy.
  otro.cmbUbicacionVeld->GuardarEnHistorial(QStringLiteral("SERVIDOR1"));
  EXPECT_EQ(otro.cmbUbicacionVeld->Historial().first(), QStringLiteral("SERVIDOR1"));
  EXPECT_EQ(otro.cmbUbicacionVeld->Historial()
                .filter(QStringLiteral("servidor1"), Qt::CaseInsensitive)
                .size(),
            1);
}

// A saved destination makes the panel start hidden. Showing it grows the dialog and moves it up;
// hiding it restores the geometry exactly.
TEST_F(IniciarSesion, OpcionesAvanzadasMuestranYOcultanElPanel) {
  qv::qvConfiguracion().Escribir(qv::ajustes::Destino, QStringLiteral("servidor"));
  TfrmIniciarSesion d;
  d.CargarDestinos();
  d.move(200, 300);
  d.show();
  const QRect antes = d.geometry();
  d.btnMostrarAvanzadas->click();
  EXPECT_TRUE(d.pnlAvanzadas->isVisible());
  EXPECT_GT(d.height(), antes.height());
  EXPECT_LT(d.y(), antes.y());
  d.btnOcultarAvanzadas->click();
  EXPECT_FALSE(d.pnlAvanzadas->isVisible());
  EXPECT_EQ(d.geometry(), antes);
}

TEST_F(IniciarSesion, QuitarDeLaListaConElClicDerechoSobreElTexto) {
  auto& c = qv::qvConfiguracion();
  c.EscribirTexto(qv::ajustes::SeccionEquipos, QStringLiteral("Equipo0"), QStringLiteral("uno"));
  c.EscribirTexto(qv::ajustes::SeccionEquipos, QStringLiteral("Equipo1"), QStringLiteral("dos"));
  TfrmIniciarSesion d;
  d.CargarDestinos();
  d.show();
  d.cmbUbicacionVeld->setCurrentIndex(d.cmbUbicacionVeld->findText(QStringLiteral("uno")));

  // The context menu runs its own loop inside sendEvent. A timer therefore polls for the popup,
  // records its actions, triggers "&Quitar de la lista" and closes the menu.
  QStringList acciones;
  QTimer espera;
  espera.setInterval(10);
  QObject::connect(&espera, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    espera.stop();
    for (QAction* accion : menu->actions()) acciones << accion->text();
    for (QAction* accion : menu->actions())
      if (accion->text() == QStringLiteral("&Quitar de la lista")) accion->trigger();
    menu->close();
  });
  espera.start();
  QLineEdit* texto = d.cmbUbicacionVeld->lineEdit();
  QContextMenuEvent clic(QContextMenuEvent::Mouse, QPoint(5, 5), texto->mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(texto, &clic);

  EXPECT_TRUE(acciones.contains(QStringLiteral("&Quitar de la lista")))
      << acciones.join(',').toStdString();
  // Removal takes the current entry out of both the saved history and the combo items.
  EXPECT_EQ(d.cmbUbicacionVeld->Historial(), QStringList{QStringLiteral("dos")});
  EXPECT_EQ(d.cmbUbicacionVeld->findText(QStringLiteral("uno")), -1);
}

// The port box takes every TCP port, also the one of a server chosen in the browser.
TEST_F(IniciarSesion, PuertoDeUnoA65535TambienDesdeElBuscador) {
  TfrmIniciarSesion d;
  // Values on both sides of 32767 check that the box holds the upper half of the range.
  for (int puerto : {1, 32767, 32768, 65535}) {
    d.edtPuerto->setValue(puerto);
    EXPECT_EQ(d.Puerto(), puerto);
  }
  // A local responder gives one server reply on a port above 32767.
  prueba::Respondedor servidor("VELD\nNombre=otro\nPuerto=16000\nSistema=S\nRevision=1\n");
  ASSERT_GT(servidor.puerto, 32767);
  prueba::Dialogos dialogos([&](QDialog& dialogo) {
    auto& b = static_cast<TfrmServidores&>(dialogo);
    b.edtPuerto->setValue(servidor.puerto);
    b.edtTimeOut->setValue(1);
    // The search is repeated up to three times while no server is listed.
    for (int vez = 0; vez < 3 && b.lstServidores->topLevelItemCount() == 0; ++vez)
      b.btnActualizar->click();
    b.btnAceptar->click();
  });
  d.btnBuscarVeld->click();
  // The destination becomes the loopback address, and the port is the one the browser searched on,
  // not the reply's Puerto=16000.
  EXPECT_EQ(d.cmbUbicacionVeld->currentText(), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(d.Puerto(), servidor.puerto);
}

// Accepting the browser with no server selected leaves both the destination and the port as they
// were.
TEST_F(IniciarSesion, AceptarElBuscadorSinElegirServidorDejaElDestino) {
  TfrmIniciarSesion d;
  d.CargarDestinos();
  d.cmbUbicacionVeld->setCurrentText(QStringLiteral("servidor-previo"));
  d.edtPuerto->setValue(17000);
  prueba::Respondedor nadie("");  // searches go to loopback, where nothing answers them
  prueba::Dialogos dialogos([&](QDialog& dialogo) {
    auto& b = static_cast<TfrmServidores&>(dialogo);
    b.edtPuerto->setValue(nadie.puerto);
    b.edtTimeOut->setValue(1);
    b.btnActualizar->click();
    b.lstServidores->setCurrentItem(nullptr);
    b.btnAceptar->click();
  });
  d.btnBuscarVeld->click();
  // The browser was opened exactly once.
  EXPECT_EQ(dialogos.ejecutados, 1);
  EXPECT_EQ(d.cmbUbicacionVeld->currentText(), QStringLiteral("servidor-previo"));
  EXPECT_EQ(d.Puerto(), 17000);
}

// Each Pulsar moves every byte of ColorInicio by 10 in the current direction and turns at the red
// limits. Rows run in order, each from the previous result unless antes gives a start.
TEST_F(IniciarSesion, BandaLatentePulsaEntreLosLimitesDelRojo) {
  TBandaLatente banda;
  EXPECT_EQ(banda.ColorInicio, 15985641);
  EXPECT_EQ(banda.ColorFin, 14523767);
  struct Paso {
    int antes;  // -1: the colour the last step left
    int despues;
    bool subiendo;
  };
  const Paso pasos[] = {
      {-1, 0xFDF5F3, true},        // each part up by 10
      {-1, 0x07FFFD, true},        // red 243 is below 246: still up (blue wraps)
      {-1, 0xFDF5F3, false},       // red 253: turns before the step
      {0x0A0A05, 0x14140F, true},  // red below 10: turns again
  };
  for (const auto& p : pasos) {
    // Replaces the carried-over colour with the row's own start.
    if (p.antes >= 0) banda.ColorInicio = p.antes;
    banda.Pulsar();
    EXPECT_EQ(banda.ColorInicio, p.despues) << std::hex << p.despues;
    EXPECT_EQ(banda.Subiendo(), p.subiendo) << std::hex << p.despues;
  }
}

// Signing in against the real server.
class IniciarSesionServidor : public IniciarSesion {
 protected:
  // Points the client transport at the shared test server's base.
  void SetUp() override {
    IniciarSesion::SetUp();
    u = &prueba::usuarios();
    CrearModuloCliente().nwsTransporteWinsock.Base = q(prueba::servidorCompartido().base());
  }
  // Fills a complete form for the test user with the given password, against the shared server on
  // loopback.
  void completar(TfrmIniciarSesion& d, const QString& clave) {
    d.CargarDestinos();
    d.edtUsuario->setText(q(u->cliente));
    d.edtPassword->setText(clave);
    d.cmbUbicacionVeld->setCurrentText(QStringLiteral("127.0.0.1"));
    d.edtPuerto->setValue(prueba::servidorCompartido().puerto());
  }
  const prueba::Usuarios* u = nullptr;
};

// On success Ejecutar returns "user|password" and shows no message. The user becomes the current
// one, and the destination, the port and the first history entry are saved.
TEST_F(IniciarSesionServidor, IniciaSesionYRecuerdaElDestino) {
  prueba::Dialogos dialogos([&](QDialog& d) {
    completar(static_cast<TfrmIniciarSesion&>(d), QStringLiteral("clave"));
    static_cast<TfrmIniciarSesion&>(d).btnAceptar->click();
  });
  prueba::Mensajes mensajes;
  EXPECT_EQ(TfrmIniciarSesion::Ejecutar(), q(u->cliente) + QStringLiteral("|clave"));
  EXPECT_TRUE(mensajes.vistos.isEmpty());
  EXPECT_EQ(dmCliente->ObtenerUsuarioActual(), q(u->cliente));
  const auto& c = qv::qvConfiguracion();
  EXPECT_EQ(c.Leer(qv::ajustes::Destino), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(c.Leer(qv::ajustes::Puerto), prueba::servidorCompartido().puerto());
  EXPECT_EQ(c.LeerTexto(qv::ajustes::SeccionEquipos, QStringLiteral("Equipo0"), {}),
            QStringLiteral("127.0.0.1"));
}

// A wrong password shows one message with the server's code 10036. It leaves every control enabled
// and saves neither a destination nor history.
TEST_F(IniciarSesionServidor, ConexionFallidaDejaElDialogoYLosAjustes) {
  TfrmIniciarSesion d;
  completar(d, QStringLiteral("equivocada"));
  d.show();
  prueba::Mensajes mensajes;
  d.btnAceptar->click();
  EXPECT_TRUE(d.isVisible());
  ASSERT_EQ(mensajes.vistos.size(), 1);
  EXPECT_EQ(mensajes.vistos[0].texto,
            QStringLiteral("El nombre de usuario o la contraseña son incorrectos. Por favor "
                           "intente nuevamente. (10036)"));
  for (QWidget* w :
       std::initializer_list<QWidget*>{d.edtUsuario, d.edtPassword, d.edtPuerto, d.cmbUbicacionVeld,
                                       d.btnAceptar, d.btnCancelar})
    EXPECT_TRUE(w->isEnabled());
  const auto& c = qv::qvConfiguracion();
  EXPECT_TRUE(c.Leer(qv::ajustes::Destino).isEmpty());
  EXPECT_TRUE(c.Nombres(qv::ajustes::SeccionEquipos).isEmpty());
}

// Cancelling returns an empty string.
TEST_F(IniciarSesionServidor, SalirNoConecta) {
  prueba::Dialogos dialogos(
      [](QDialog& d) { static_cast<TfrmIniciarSesion&>(d).btnCancelar->click(); });
  EXPECT_TRUE(TfrmIniciarSesion::Ejecutar().isEmpty());
}

}  // namespace
