// A presentation window whose connections the server ends: the next request offers to reconnect,
// "Reintentar" closes the windows and signs in again, and the reopened sheet holds what was
// posted before, its point free.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/qvAplicacion.h"
#include "core/qvConfiguracion.h"
#include "session/qvMigraciones.h"
#include "framework/plxArbol.h"
#include "framework/plxBarraLateral.h"
#include "platform/db/DBCtrls.h"
#include "platform/nx/nxTable.h"
#include "shell/FfrmPresentacion.h"
#include "shell/FfrmPrincipal.h"
#include "shell/FfrmProgreso.h"
#include "shell/FfrmPuntoBloqueo.h"
#include "shell/qvArranque.h"
#include "tests/datamodel/PresentacionPrueba.h"
#include "tests/shell/Dialogos.h"
#include "tests/support/VentanaPresentacionPrueba.h"

namespace {

using prueba::escribir;
using prueba::q;

const QString kUnidad = QStringLiteral("Facultad de Prueba");
const QString kOferta = QStringLiteral(
    "Su sesión ha sido finalizada en forma remota por el administrador del sistema.\r\n\r\n"
    "Presione Reintentar para tratar de reconectarse o Cancelar para finalizar la aplicación.");
const QString kNoGuardado = QStringLiteral(
    "El valor ingresado en el campo que estaba editando no fue guardado porque se perdió la "
    "conexión con el servidor. Vuelva a ingresarlo.");

class Reconexion : public prueba::Presentacion {
 protected:
  Reconexion() : Presentacion("USR_32_FR") {}

  void SetUp() override {
    Presentacion::SetUp();
    prueba::usarAjustes(ajustes);
    prueba::instalarHojas();
    editar(eg->DataSet(QStringLiteral("nxqUnidadesAcademicas")), {{"UnidadAcademica", kUnidad}});
    qvConectarVentanas();
    // The boxes the handler shows: "Reintentar" for the offer, OK for any other.
    qv::qvFijarPresentadorMensajes([this](const QString& texto, const QString&, int banderas) {
      mensajes << texto;
      return (banderas & 0x0F) == qv::MB_RETRYCANCEL ? qv::IDRETRY : qv::IDOK;
    });
    dialogos_ = std::make_unique<prueba::Dialogos>([this](QDialog& d) {
      if (auto* aviso = dynamic_cast<TfrmPuntoBloqueo*>(&d)) {
        avisos << aviso->lblPunto->text();
        aviso->btnAceptar->click();
      } else if (dynamic_cast<TfrmProgreso*>(&d)) {
        d.exec();  // it runs its operation and closes itself
      }
    });
    principal = std::make_unique<TfrmPrincipal>();
    principal->show();
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
  }
  void TearDown() override {
    if (principal) principal->CerrarSinPreguntar();
    principal.reset();
    dialogos_.reset();
    qv::qvUsarConfiguracion({});
    Presentacion::TearDown();
  }

  TfrmPresentacion* ventana() const { return prueba::ultimaVentana(*principal); }
  TfrmPresentacion& abrirUA() { return prueba::abrirUnidad(*principal, alias); }
  static TDBEdit* cuadroUA(TfrmPresentacion& v) {
    return prueba::cuadroDe(v, QStringLiteral("UnidadAcademica"));
  }
  // The side bar's button of a sheet.
  static QAbstractButton* boton(TfrmPresentacion& v, int hoja) {
    for (auto* b : v.plxBarraLateral->findChildren<plx::TBotonLateral*>())
      if (b->GetTag() == hoja) return b;
    return nullptr;
  }
  // The window's point row in edit, or -1.
  static int puntoEditado(TfrmPresentacion& v) {
    TDataSet& puntos = *v.ListaModulos()->ModuloSolicitudes()->nxtPuntos;
    return puntos.State() == dsEdit ? puntos.FieldByName(QStringLiteral("idPuntos"))->AsInteger()
                                    : -1;
  }
  std::string servidor(const std::string& sql) {
    const auto filas = prueba::servidorCompartido().consultar(sql);
    return filas.empty() || !filas[0][0] ? std::string() : *filas[0][0];
  }
  std::string esquema() { return cliente.nxsSesion.IdentificadorEsquema(alias).toStdString(); }
  QString nombreUA() {
    return QString::fromStdString(
        servidor("SELECT UnidadAcademica FROM " + esquema() + ".UnidadesAcademicas"));
  }
  // Ends every connection of the program's user, as an administrator would, and waits until the
  // server has let them all go.
  void terminarConexiones() {
    const std::string deUsuario = "FROM pg_stat_activity WHERE usename = lower('" +
                                  u->administrador + "') AND pid <> pg_backend_pid()";
    ASSERT_FALSE(servidor("SELECT count(*) " + deUsuario) == "0");
    servidor("SELECT pg_terminate_backend(pid) " + deUsuario);
    const QDeadlineTimer limite(120000);
    while (servidor("SELECT count(*) " + deUsuario) != "0" && !limite.hasExpired())
      QTest::qWait(50);
    ASSERT_EQ(servidor("SELECT count(*) " + deUsuario), "0");
  }

  // Runs the event loop until the handler has offered to reconnect and the reconnection ended
  // (the windows it closed gone); then the program is signed in again and still running.
  void esperarReconexion() {
    const QDeadlineTimer limite(60000);
    while ((!mensajes.contains(kOferta) || !principal->mdiArea->subWindowList().isEmpty()) &&
           !limite.hasExpired())
      QTest::qWait(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(principal->mdiArea->subWindowList().isEmpty());
    EXPECT_TRUE(principal->isVisible());
    EXPECT_TRUE(cliente.nxqUsuarios->Active()) << "signed in again";
    EXPECT_NO_THROW(cliente.nxqSesiones->Refresh());
    EXPECT_EQ(principal->pnlEstado0->text(), QStringLiteral("Listo"));
  }

  QTemporaryDir ajustes;
  std::unique_ptr<TfrmPrincipal> principal;
  QStringList avisos;

 private:
  std::unique_ptr<prueba::Dialogos> dialogos_;
};

TEST_F(Reconexion, ReintentarCierraReconectaYLoPublicadoQuedaConElPuntoLibre) {
  TfrmPresentacion* v = &abrirUA();
  ASSERT_EQ(puntoEditado(*v), 7);
  TDBEdit* cuadro = cuadroUA(*v);
  ASSERT_NE(cuadro, nullptr);
  escribir(cuadro, QStringLiteral("Publicada"));
  v->plxArbol->setFocus();  // leaving the field posts it
  QApplication::processEvents();
  ASSERT_EQ(nombreUA(), QStringLiteral("Publicada"));
  escribir(cuadro, QStringLiteral("Tecleada"));

  terminarConexiones();
  mensajes.clear();
  QAbstractButton* siguiente = boton(*v, 8);
  ASSERT_NE(siguiente, nullptr);
  siguiente->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // The offer, answered "Reintentar", and the notice of the value typed and dropped; the
  // reconnection raised nothing more.
  EXPECT_EQ(mensajes, (QStringList{kOferta, kNoGuardado}));
  EXPECT_TRUE(principal->mdiArea->subWindowList().isEmpty());
  EXPECT_TRUE(cliente.nxqUsuarios->Active()) << "signed in again";
  EXPECT_NE(servidor("SELECT count(*) FROM pg_stat_activity WHERE usename = lower('" +
                     u->administrador + "')"),
            "0");

  avisos.clear();
  v = &abrirUA();
  EXPECT_EQ(cuadroUA(*v)->text(), QStringLiteral("Publicada"));
  EXPECT_EQ(nombreUA(), QStringLiteral("Publicada")) << "the typed value went with the link";
  EXPECT_TRUE(avisos.isEmpty()) << avisos.join(' ').toStdString();
  EXPECT_EQ(puntoEditado(*v), 7) << "the point the lost link held is free again";
}

// Leaving an edited field whose post meets the ended connection: the error is handled once the
// field's focus handler has returned, one offer shows, and after "Reintentar" a notice says the
// typed value was not saved.
TEST_F(Reconexion, SalirDeUnCampoEditadoOfreceReconectarUnaVezYAvisaLoNoGuardado) {
  TfrmPresentacion& v = abrirUA();
  TDBEdit* cuadro = cuadroUA(v);
  ASSERT_NE(cuadro, nullptr);
  escribir(cuadro, QStringLiteral("Tecleada"));
  terminarConexiones();
  mensajes.clear();
  v.plxArbol->setFocus();  // leaving the field posts it
  esperarReconexion();
  EXPECT_EQ(mensajes, (QStringList{kOferta, kNoGuardado}));
  EXPECT_EQ(nombreUA(), kUnidad);
}

// An import whose connection the server ends half-way: the progress window reports the error,
// the handler offers to reconnect once, and the window still closes by itself.
TEST_F(Reconexion, DuranteUnaImportacionOfreceReconectarYLaVentanaSeCierra) {
  QTemporaryDir carpeta;
  const QString archivo = carpeta.filePath(alias.mid(7) + QStringLiteral("Copia.fgu"));
  qv::qvExportarUnidadAcademica(alias, archivo);
  using Ops = TOperacionesTransferencia;
  const Ops::Archivo importar = Ops::ImportarUnidadAcademica;
  bool cortada = false;
  Ops::ImportarUnidadAcademica = [&](const QString& base, const QString& a,
                                     const TProgresoTransferencia& progreso) {
    importar(base, a, [&](const QString& texto, int porcentaje) {
      progreso(texto, porcentaje);
      if (cortada) return;
      cortada = true;
      terminarConexiones();
    });
  };
  mensajes.clear();
  TfrmProgreso::ImportarUA(archivo);
  Ops::ImportarUnidadAcademica = importar;
  EXPECT_TRUE(cortada);
  esperarReconexion();
  EXPECT_EQ(mensajes, QStringList{kOferta});
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(dynamic_cast<TfrmProgreso*>(w) && w->isVisible()) << "the window closed";
  try {
    cliente.nxsSesion.DeleteAlias(TfrmProgreso::BaseImportada(archivo));
  } catch (const EnxDatabaseError&) {  // the cut import left no database
  }
}

}  // namespace
