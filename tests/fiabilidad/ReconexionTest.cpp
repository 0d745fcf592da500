// A presentation window whose connections the server ends: the next request offers to reconnect,
// "Reintentar" closes the windows and signs in again, and the reopened sheet holds what was
// posted before, its point free.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QDeadlineTimer>
#include <QButtonGroup>
#include <QMdiArea>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/qvAplicacion.h"
#include "core/qvConfiguracion.h"
#include "session/qvMigraciones.h"
#include "framework/plxArbol.h"
#include "framework/plxBarraLateral.h"
#include "framework/plxDBFunciones.h"
#include "platform/db/DBGrids.h"
#include "session/qvControlador.h"
#include "session/qvModuloDatos.h"
#include "platform/db/DBCtrls.h"
#include "platform/nx/nxTable.h"
#include "shell/FfrmAbrirPresentacionUA.h"
#include "shell/FfrmAsistenteNuevaPresentacion.h"
#include "shell/FfrmAsistenteNuevaPresentacionUA.h"
#include "shell/FfrmCarrerasGradoAgregarModificar.h"
#include "shell/FfrmPlanesEstudioAgregarModificar.h"
#include "shell/FfrmPresentacion.h"
#include "shell/FfrmPrincipal.h"
#include "shell/FfrmProgreso.h"
#include "shell/FfrmPuntoBloqueo.h"
#include "shell/qvAsistente.h"
#include "shell/qvArranque.h"
#include "tests/datamodel/PresentacionPrueba.h"
#include "tests/shell/Dialogos.h"
#include "tests/shell/ProgresoInmediato.h"
#include "tests/support/Esperar.h"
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
const QString kSistemaNoGuardado = QStringLiteral(
    "La información ingresada en \"Agregar Sistema de información\" no fue guardada porque se "
    "perdió la conexión con el servidor. Vuelva a ingresarla.");
const QString kPerdida = QStringLiteral(
    "Se ha finalizado inesperadamente la conexión al servidor remoto.\r\n\r\n"
    "Presione Reintentar para tratar de reconectarse o Cancelar para finalizar la aplicación.");
const QString kBloqueado = QStringLiteral(
    "El usuario ingresado ha sido bloqueado por el administrador del sistema. No podrá iniciar "
    "sesión hasta que sea desbloqueado. Ante cualquier duda, consulte con el administrador.");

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
      } else if (alDialogo) {
        alDialogo(d);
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
    // The side bar holds the tool box's own buttons too: the class is told by its type.
    for (auto* w : v.plxBarraLateral->findChildren<QAbstractButton*>())
      if (auto* b = dynamic_cast<plx::TBotonLateral*>(w); b && b->GetTag() == hoja) return b;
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
    ASSERT_FALSE(servidor("SELECT count(*) " + deUsuario()) == "0");
    servidor("SELECT pg_terminate_backend(pid) " + deUsuario());
    esperarSinConexiones();
  }
  // Waits until the server has let every connection of the program's user go.
  void esperarSinConexiones() {
    const QDeadlineTimer limite(120000);
    while (servidor("SELECT count(*) " + deUsuario()) != "0" && !limite.hasExpired())
      QTest::qWait(50);
    ASSERT_EQ(servidor("SELECT count(*) " + deUsuario()), "0");
  }
  std::string deUsuario() const {
    return "FROM pg_stat_activity WHERE usename = lower('" + u->administrador +
           "') AND pid <> pg_backend_pid()";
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

  // Puts the program's own sheet of the academic unit's systems ("UAPunto1") in the work folder,
  // opens the academic unit and the sheet: its grid of systems.
  TDBGrid& abrirSistemas() {
    const QString hoja = qv::qvCarpetaTrabajo() + QStringLiteral("PLX/UAPunto1.plx");
    QFile::remove(hoja);
    EXPECT_TRUE(QFile::copy(QStringLiteral(FORMALIA_PLX "/UAPunto1.plx"), hoja));
    TfrmPresentacion& v = abrirUA();
    boton(v, 9)->click();
    const QDeadlineTimer limite(20000);
    while (v.pnlVista->findChildren<TDBGrid*>().isEmpty() && !limite.hasExpired())
      QTest::qWait(50);
    const TDataSource* fuente = plx::plxBuscarFuente(v.ListaModulos()->Modulos(),
                                                    QStringLiteral("ndsSistemasInformacionUA"));
    for (TDBGrid* g : v.pnlVista->findChildren<TDBGrid*>())
      if (fuente && g->DataSource() == fuente) return *g;
    ADD_FAILURE() << "no grid of systems " << (fuente != nullptr) << " "
                  << v.pnlVista->findChildren<TDBGrid*>().size();
    throw std::runtime_error("no grid of systems");
  }
  // The button of the window or dialog whose text, without its "&", is the caption.
  static QAbstractButton* botonTitulado(QWidget& w, const QString& titulo) {
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
      if (b->isVisible() && b->text().remove(QLatin1Char('&')) == titulo) return b;
    return nullptr;
  }
  // The text control of the dialog bound to the field.
  template <class Control>
  static Control* campo(QDialog& d, const char* nombre) {
    for (Control* c : d.findChildren<Control*>())
      if (c->Field() && c->Field()->FieldName() == QLatin1String(nombre)) return c;
    return nullptr;
  }

  QTemporaryDir ajustes;
  std::unique_ptr<TfrmPrincipal> principal;
  QStringList avisos;
  std::function<void(QDialog&)> alDialogo;  // any other dialog

 private:
  prueba::ProgresoInmediato progresoInmediato_;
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
  esperarReconexion();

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

// The dialog of a new system accepted after the server ended the connections: its post fails,
// one offer shows, and the program goes on signed in again, the dialog and the window gone; a
// notice names the dialog whose record was not saved.
TEST_F(Reconexion, AceptarUnDialogoOfreceReconectarUnaVez) {
  TDBGrid& grilla = abrirSistemas();
  QAbstractButton* agregar = botonTitulado(*grilla.parentWidget(), QStringLiteral("Agregar"));
  ASSERT_NE(agregar, nullptr);
  bool aceptado = false;
  alDialogo = [&](QDialog& d) {
    TDBEdit* denominacion = campo<TDBEdit>(d, "DenominacionSistema");
    TDBMemo* finalidad = campo<TDBMemo>(d, "Finalidad");
    ASSERT_TRUE(denominacion && finalidad);
    escribir(denominacion, QStringLiteral("Guarani"));
    escribir(finalidad, QStringLiteral("Alumnos"));
    terminarConexiones();
    mensajes.clear();
    QAbstractButton* aceptar = botonTitulado(d, QStringLiteral("Aceptar"));
    ASSERT_NE(aceptar, nullptr);
    aceptar->click();
    aceptado = true;
  };
  agregar->click();
  alDialogo = nullptr;
  EXPECT_TRUE(aceptado);
  esperarReconexion();
  EXPECT_EQ(mensajes, (QStringList{kOferta, kSistemaNoGuardado}));
  EXPECT_EQ(servidor("SELECT count(*) FROM " + esquema() + ".SistemasInformacionUA"), "0");
}

// A wizard on screen when its work meets the ended connection: "Reintentar" closes it, and once
// signed in again a notice names it, as what it held was not saved.
TEST_F(Reconexion, UnAsistenteCerradoPorLaReconexionSeNombra) {
  QString titulo;
  alDialogo = [&](QDialog& d) {
    if (!dynamic_cast<TqvAsistente*>(&d)) return;
    titulo = d.windowTitle();
    terminarConexiones();
    mensajes.clear();
    qv::qvProteger([&] { cliente.nxqSesiones->Refresh(); });  // as its last step would
  };
  principal->Accion(QStringLiteral("actModificarInstitucion"))->trigger();
  alDialogo = nullptr;
  ASSERT_EQ(titulo, QStringLiteral("Información de la Institución Universitaria"));
  esperarReconexion();
  EXPECT_EQ(mensajes, (QStringList{kOferta, QStringLiteral("La información ingresada en \"%1\" no "
                                                           "fue guardada porque se perdió la "
                                                           "conexión con el servidor. Vuelva a "
                                                           "ingresarla.")
                                                .arg(titulo)}));
}

// A programme wizard whose "Finalizar" meets the ended connection, in each of its modes:
// "Reintentar" closes it, a notice names it and says it opens again, and its command runs again:
// the wizard opens on its summary with what the user had entered (the study plans added, changed
// and deleted too), and "Finalizar" then saves it all.
TEST_F(Reconexion, UnAsistenteDeCarrerasSeAbreDeNuevoConLoIngresadoYLoGuarda) {
  using W = TfrmAsistenteNuevaPresentacion;
  using P = TfrmPlanesEstudioAgregarModificar;
  // A programme to complete, with two plans, and a completed one.
  TnxMemQuery& carreras = eg->DataSet(QStringLiteral("nxqCarreras"));
  TnxMemQuery& generales = eg->DataSet(QStringLiteral("nxqCarrerasDatosGenerales"));
  TnxMemQuery& planes = dynamic_cast<TqvModuloDatos*>(lista.ModuloPlanesEstudio())
                            ->DataSet(QStringLiteral("nxqPlanesEstudioVigentes"));
  const int pendiente = agregar(carreras, {{"Carrera", "Pendiente"}}).toInt();
  agregar(generales, {{"ReconocimientoOficial", "R-1"}});
  const QVariant cambiado = agregar(
      planes, {{"AnioAprobacion", "1999"}, {"DuracionCarrera", 4}, {"DuracionCarreraMeses", 0}});
  agregar(planes,
          {{"AnioAprobacion", "2000"}, {"DuracionCarrera", 5}, {"DuracionCarreraMeses", 0}});
  const int completa =
      agregar(carreras, {{"Carrera", "Completa"}, {"AnioInicio", "1985"}, {"Completada", true}})
          .toInt();
  agregar(generales, {{"ReconocimientoOficial", "R-2"}});

  qv::qvFijarPresentadorMensajes([this](const QString& texto, const QString&, int banderas) {
    mensajes << texto;
    switch (banderas & 0x0F) {
      case qv::MB_RETRYCANCEL:
        return qv::IDRETRY;
      case qv::MB_YESNO:
        return qv::IDYES;
      default:
        return qv::IDOK;
    }
  });
  QStringList plan;  // what the study-plan dialog is given
  const auto planGlobal = [](const char* anio) {
    ASSERT_TRUE(P::Planes(*qvListaModulosGlobal())
                    .DataSet()
                    ->Locate(QStringLiteral("AnioAprobacion"), QLatin1String(anio)));
  };
  struct Caso {
    const char* nombre;
    std::function<void()> comando;
    int elegida;  // the programme the chooser takes, by its button; 0 takes the presentation
    QPushButton* TfrmAbrirPresentacionUA::*boton;
    std::function<void(W&)> hastaElResumen;
    QStringList textos;  // the reopened wizard's name, resolution, year and orientation
    int planes;          // the plans its grid shows
    std::string programa;
    std::string guardado;  // the programme's row, resolution and plans on the server
  };
  const Caso casos[] = {
      {"new",
       [&] { principal->NuevaCarrera(); },
       0,
       &TfrmAbrirPresentacionUA::btnSeleccionarUA,
       [&](W& w) {
         w.next();
         escribir(w.edtDenominacion, QStringLiteral("Kinesiologia"));
         escribir(w.edtReconocimientoOficial, QStringLiteral("123/05"));
         escribir(w.edtAnioInicio, QStringLiteral("2001"));
         w.next();
         ASSERT_EQ(w.currentId(), W::Pagina25);
         plan = {"2003", "5", "6"};
         w.btnAgregar->click();
         w.chkCicloInicialComun->click();
         escribir(w.edtDuracionCIC, QStringLiteral("2"));
         w.next();
         escribir(w.edtEspecialidad, QStringLiteral("Deportiva"));
         w.rgEstadoCarrera->Buttons()->button(1)->click();
         w.next();
       },
       {"Kinesiologia", "123/05", "2001", "Deportiva"},
       1,
       "Kinesiologia",
       "2001|t|t|2|Deportiva|2|123/05|2003 5 6"},
      {"complete",
       [&] { principal->AbrirPresentacion(); },
       pendiente,
       &TfrmAbrirPresentacionUA::btnAbrirCarrera,
       [&](W& w) {
         w.next();
         escribir(w.edtReconocimientoOficial, QStringLiteral("77/10"));
         escribir(w.edtAnioInicio, QStringLiteral("1990"));
         w.next();
         ASSERT_EQ(w.currentId(), W::Pagina25);
         planGlobal("1999");
         plan = {"2003", "5", "6"};
         w.btnModificar->click();
         planGlobal("2000");
         w.btnEliminar->click();
         plan = {"2010", "4", "0"};
         w.btnAgregar->click();
         w.next();
         w.rgEstadoCarrera->Buttons()->button(0)->click();
         w.next();
       },
       {"Pendiente", "77/10", "1990", ""},
       2,
       "Pendiente",
       "1990|t|f|0||1|77/10|2003 5 6,2010 4 0"},
      {"modify",
       [&] { principal->ModificarCarrera(); },
       completa,
       &TfrmAbrirPresentacionUA::btnModificarCarrera,
       [&](W& w) {
         w.chkDenominacion->setChecked(true);
         w.next();
         escribir(w.edtDenominacion, QStringLiteral("Odontologia"));
         w.next();
       },
       {"Odontologia", "R-2", "1985", ""},
       0,
       "Odontologia",
       "1985|t|f|0||1|R-2|"},
  };
  const auto textos = [](W& w) {
    return QStringList{w.edtDenominacion->text(), w.edtReconocimientoOficial->text(),
                       w.edtAnioInicio->text(), w.edtEspecialidad->text()};
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    int corridas = 0;
    QString titulo;
    struct {
      int pagina = -1;
      QStringList textos;
      QString resolucion;
      int planes = -1;
      bool finalizado = false;
    } reabierto;
    alDialogo = [&](QDialog& d) {
      if (auto* elegir = dynamic_cast<TfrmAbrirPresentacionUA*>(&d)) {
        ASSERT_TRUE(cliente.nxqListadoUAs->Locate(QStringLiteral("Esquema"), alias));
        if (c.elegida != 0)
          ASSERT_TRUE(cliente.nxqListadoCarreras->Locate(QStringLiteral("idCarreras"), c.elegida));
        (elegir->*c.boton)->click();
      } else if (auto* p = dynamic_cast<P*>(&d)) {
        escribir(p->edtAnioInicio, plan.value(0));
        escribir(p->edtDuracionCarrera, plan.value(1));
        escribir(p->edtDuracionCarreraMeses, plan.value(2));
        p->btnAceptar->click();
      } else if (auto* w = dynamic_cast<W*>(&d); w && ++corridas == 1) {
        titulo = w->windowTitle();
        c.hastaElResumen(*w);
        ASSERT_EQ(w->currentId(), W::Pagina3);
        terminarConexiones();
        mensajes.clear();
        w->button(QWizard::FinishButton)->click();
      } else if (w) {
        reabierto.pagina = w->currentId();
        reabierto.textos = textos(*w);
        reabierto.resolucion = w->lblResResolucion->text();
        reabierto.planes = w->grdPlanesEstudio->View()->model()->rowCount();
        w->button(QWizard::FinishButton)->click();
        reabierto.finalizado = !w->isVisible();
      }
    };
    c.comando();
    ASSERT_TRUE(prueba::esperarQue([&] { return reabierto.finalizado; }))
        << mensajes.join('\n').toStdString();
    alDialogo = nullptr;
    EXPECT_EQ(corridas, 2);
    EXPECT_TRUE(cliente.Conectado());
    EXPECT_EQ(mensajes, (QStringList{kOferta, QStringLiteral("La información ingresada en \"%1\" "
                                                             "no fue guardada porque se perdió "
                                                             "la conexión con el servidor. El "
                                                             "asistente se abre nuevamente con "
                                                             "esa información: verifíquela y "
                                                             "finalícelo para guardarla.")
                                                  .arg(titulo)}));
    EXPECT_EQ(reabierto.pagina, W::Pagina3);
    EXPECT_EQ(reabierto.textos, c.textos);
    EXPECT_EQ(reabierto.resolucion, c.textos.value(1));
    if (c.planes > 0) EXPECT_EQ(reabierto.planes, c.planes);
    const std::string e = esquema();
    EXPECT_EQ(servidor("SELECT concat(C.AnioInicio, '|', C.Completada, '|', C.CicloInicialComun, "
                       "'|', C.DuracionCIC, '|', C.Orientacion, '|', C.idEstadosCarrera, '|', "
                       "G.ReconocimientoOficial, '|', (SELECT string_agg(concat_ws(' ', "
                       "P.AnioAprobacion, P.DuracionCarrera, P.DuracionCarreraMeses), ',' ORDER BY "
                       "P.AnioAprobacion) FROM " +
                       e + ".PlanesEstudioVigentes P WHERE P.idCarreras = C.idCarreras)) FROM " +
                       e + ".Carreras C JOIN " + e +
                       ".CarrerasDatosGenerales G ON G.idCarreras = C.idCarreras WHERE "
                       "C.Carrera = '" +
                       c.programa + "'"),
              c.guardado);
    principal->CerrarVentanas(false);
  }
  EXPECT_EQ(servidor("SELECT AnioAprobacion FROM " + esquema() +
                     ".PlanesEstudioVigentes WHERE idPlanesEstudioVigentes = " +
                     cambiado.toString().toStdString()),
            "2003")
      << "the plan changed is the plan read, with what hangs from it";
}

// The new-unit wizard whose last step meets the ended connection: "Reintentar" closes it, a
// notice names it and says it opens again, and it opens on its summary, in a new work database,
// with the unit, its identification, its programme, the common-cycle flag and the year the user
// had entered; "Siguiente" then creates the unit with them.
TEST_F(Reconexion, ElAsistenteDeUnidadesSeAbreDeNuevoConLoIngresadoYLaCrea) {
  using W = TfrmAsistenteNuevaPresentacionUA;
  const QString identificacion = alias.mid(7) + QStringLiteral("Nueva");
  const QString nombre = W::NombreFinal(identificacion);
  int corridas = 0;
  QString temporal;
  struct {
    int pagina = -1;
    QStringList textos;
    int carreras = -1;
    bool ciclo = false;
    QString temporal;
    bool creada = false;
  } reabierto;
  alDialogo = [&](QDialog& d) {
    if (auto* carrera = dynamic_cast<TfrmCarrerasGradoAgregarModificar*>(&d)) {
      escribir(carrera->edtDenominacion, QStringLiteral("Medicina"));
      escribir(carrera->edtAnioInicio, QStringLiteral("1998"));
      carrera->btnAceptar->click();
    } else if (auto* w = dynamic_cast<W*>(&d); w && ++corridas == 1) {
      w->next();
      temporal = w->EsquemaTemporal();
      escribir(w->edtDenominacion, QStringLiteral("Facultad Nueva"));
      w->edtAlias->setText(identificacion);
      w->next();
      ASSERT_EQ(w->currentId(), W::Pagina4);
      w->btnAgregar->click();
      w->chkIdentificacionCIC->click();
      escribir(w->edtAnioPresentacion, QStringLiteral("2031"));
      w->next();
      ASSERT_EQ(w->currentId(), W::Pagina6);
      terminarConexiones();
      mensajes.clear();
      w->next();
    } else if (w) {
      reabierto.pagina = w->currentId();
      reabierto.textos = {w->lblUnidadAcademica->text(), w->lblAlias->text(),
                          w->edtAnioPresentacion->text()};
      reabierto.carreras = w->grdResumen->Model()->rowCount();
      reabierto.ciclo = w->chkIdentificacionCIC->isChecked();
      reabierto.temporal = w->EsquemaTemporal();
      w->next();
      w->chkAbrir->setChecked(false);
      w->button(QWizard::FinishButton)->click();
      reabierto.creada = !w->isVisible();
    }
  };
  principal->NuevaUnidadAcademica();
  ASSERT_TRUE(prueba::esperarQue([&] { return reabierto.creada; }))
      << mensajes.join('\n').toStdString();
  alDialogo = nullptr;
  EXPECT_EQ(corridas, 2);
  EXPECT_EQ(mensajes,
            (QStringList{kOferta, QStringLiteral("La información ingresada en \"Nueva Unidad "
                                                 "Académica\" no fue guardada porque se perdió la "
                                                 "conexión con el servidor. El asistente se abre "
                                                 "nuevamente con esa información: verifíquela y "
                                                 "finalícelo para guardarla.")}));
  EXPECT_EQ(reabierto.pagina, W::Pagina6);
  EXPECT_EQ(reabierto.textos, (QStringList{"Facultad Nueva", identificacion, "2031"}));
  EXPECT_EQ(reabierto.carreras, 1);
  EXPECT_TRUE(reabierto.ciclo);
  EXPECT_NE(reabierto.temporal, temporal) << "the lost session's work database is not used";
  const std::string e = cliente.nxsSesion.IdentificadorEsquema(nombre).toStdString();
  EXPECT_EQ(servidor("SELECT concat(U.UnidadAcademica, '|', I.IdentificacionCICCarrera, '|', "
                     "P.AnioPresentacion, '|', (SELECT string_agg(concat(C.Carrera, ' ', "
                     "C.AnioInicio), ',') FROM " +
                     e + ".Carreras C)) FROM " + e + ".UnidadesAcademicas U, " + e +
                     ".InformacionInstitucional I, " + e + ".InformacionPresentacion P"),
            "Facultad Nueva|t|2031|Medicina 1998");
  cliente.nxsSesion.DeleteAlias(nombre);
}

// The user is blocked while the link is gone: "Reintentar" closes the windows, the sign-in is
// refused with its reason, and nothing says the program is back: no notice of the value dropped,
// no "Listo". Without a connection every command that needs the server offers to reconnect again
// instead of reading nothing; once unblocked, the offer signs in again.
TEST_F(Reconexion, UnUsuarioBloqueadoNoSeDaPorReconectado) {
  TfrmPresentacion& v = abrirUA();
  TDBEdit* cuadro = cuadroUA(v);
  ASSERT_NE(cuadro, nullptr);
  escribir(cuadro, QStringLiteral("Tecleada"));
  // Unblocking gives him an enabled user's connection limit: the user shared with the other tests
  // gets back the one he had.
  const std::string rol = "lower('" + u->administrador + "')";
  const std::string limite = servidor("SELECT rolconnlimit FROM pg_roles WHERE rolname = " + rol);
  const auto bloquear = [&](bool si) {
    servidor(std::string("UPDATE sis_mirtel.Usuarios SET Bloqueado = ") + (si ? "true" : "false") +
             " WHERE lower(Usuario) = " + rol);
    if (!si)
      servidor("DO $$ BEGIN EXECUTE format('ALTER ROLE %I CONNECTION LIMIT " + limite + "', " +
               rol + "); END $$");
  };
  QStringList estados;  // the status as each box shows
  qv::qvFijarPresentadorMensajes([&](const QString& texto, const QString&, int banderas) {
    mensajes << texto;
    estados << principal->pnlEstado0->text();
    return (banderas & 0x0F) == qv::MB_RETRYCANCEL ? qv::IDRETRY : qv::IDOK;
  });
  const auto estado = [this] { return principal->pnlEstado0->text(); };
  const std::string unidad = "SELECT UnidadAcademica FROM " + esquema() + ".UnidadesAcademicas";
  bloquear(true);  // which ends his connections
  esperarSinConexiones();
  mensajes.clear();
  v.plxArbol->setFocus();  // leaving the field posts it
  // The refusal is the reconnection's last step, shown under the status that says so.
  ASSERT_TRUE(prueba::esperarQue([&] { return mensajes.contains(kBloqueado); }));
  EXPECT_EQ(mensajes, (QStringList{kOferta, kBloqueado}));
  EXPECT_EQ(estados, (QStringList{estados.value(0), kEstadoSinConexion}));
  EXPECT_TRUE(principal->mdiArea->subWindowList().isEmpty());
  EXPECT_EQ(estado(), kEstadoSinConexion);
  EXPECT_EQ(servidor(unidad), kUnidad.toStdString());
  QStatusTipEvent sinPista{QString()};  // the pointer leaves a menu entry
  QApplication::sendEvent(principal.get(), &sinPista);
  EXPECT_EQ(estado(), kEstadoSinConexion);

  for (const char* accion :
       {"actAbrirPresentacion", "actEliminarPresentacion", "actModificarInstitucion"}) {
    SCOPED_TRACE(accion);
    mensajes.clear();
    principal->Accion(QLatin1String(accion))->trigger();
    ASSERT_TRUE(prueba::esperarQue([&] { return mensajes.contains(kBloqueado); }));
    EXPECT_EQ(mensajes, (QStringList{kPerdida, kBloqueado}));
    EXPECT_EQ(estado(), kEstadoSinConexion);
  }

  bloquear(false);
  mensajes.clear();
  principal->Accion(QStringLiteral("actAbrirPresentacion"))->trigger();
  ASSERT_TRUE(prueba::esperarQue(
      [&] { return cliente.Conectado() && estado() == QStringLiteral("Listo"); }));
  EXPECT_EQ(mensajes, QStringList{kPerdida});
  QString elegida;
  alDialogo = [&](QDialog& d) {
    elegida = d.windowTitle();
    d.reject();
  };
  mensajes.clear();
  principal->Accion(QStringLiteral("actAbrirPresentacion"))->trigger();
  alDialogo = nullptr;
  EXPECT_FALSE(elegida.isEmpty()) << "the chooser lists the presentations";
  EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join('\n').toStdString();
  EXPECT_EQ(estado(), QStringLiteral("Listo"));
}

// In the program's event loop, a button of a modal dialog meets the ended connection:
// "Reintentar" closes the dialog, and the windows close only once its loop has ended.
TEST_F(Reconexion, ReintentarCierraElDialogoModalYReconectaAlTerminarSuBucle) {
  abrirUA();
  terminarConexiones();
  mensajes.clear();
  int resultado = -1;
  qsizetype ventanasTrasElDialogo = -1;
  QEventLoop programa;
  QTimer::singleShot(0, &programa, [&] {
    QDialog dialogo(principal.get());
    auto* boton = new QPushButton(QStringLiteral("Aceptar"), &dialogo);
    QObject::connect(boton, &QPushButton::clicked,
                     [&] { qv::qvProteger([&] { cliente.nxqSesiones->Refresh(); }); });
    QTimer::singleShot(0, boton, &QPushButton::click);
    QTimer::singleShot(30000, &dialogo, &QDialog::reject);  // a dialog left open fails the test
    resultado = dialogo.exec();
    ventanasTrasElDialogo = principal->mdiArea->subWindowList().size();
  });
  QTimer vigia;
  QObject::connect(&vigia, &QTimer::timeout, &programa, [&] {
    if (resultado != -1 && principal->mdiArea->subWindowList().isEmpty()) programa.quit();
  });
  vigia.start(20);
  QTimer::singleShot(60000, &programa, &QEventLoop::quit);
  programa.exec();
  EXPECT_EQ(resultado, QDialog::Rejected) << "the offer closed the dialog";
  EXPECT_EQ(ventanasTrasElDialogo, 1) << "nothing closed while the dialog's loop ran";
  esperarReconexion();
  EXPECT_EQ(mensajes, QStringList{kOferta});
}

// Moving to another row of a grid whose row was changed, after the server ended the connections:
// the row's post fails, one offer shows, and the program goes on signed in again.
TEST_F(Reconexion, MoverseEnUnaGrillaOfreceReconectarUnaVez) {
  for (const char* sistema : {"Guarani", "Pilaga"})
    base().Ejecutar(QStringLiteral("INSERT INTO SistemasInformacionUA (idInformacionInstitucional, "
                                   "DenominacionSistema) SELECT idInformacionInstitucional, '%1' "
                                   "FROM InformacionInstitucional")
                        .arg(QLatin1String(sistema)));
  TDBGrid& grilla = abrirSistemas();
  ASSERT_EQ(grilla.View()->model()->rowCount(), 2);
  TDataSet& sistemas = *grilla.DataSource()->DataSet();
  sistemas.Edit();  // as a change typed in the row would
  sistemas.FieldByName(QStringLiteral("Finalidad"))->SetAsString(QStringLiteral("Cambiada"));
  terminarConexiones();
  mensajes.clear();
  grilla.View()->setFocus();
  QTest::keyClick(grilla.View(), Qt::Key_Down);
  esperarReconexion();
  EXPECT_EQ(mensajes.count(kOferta), 1) << mensajes.join('\n').toStdString();
}

}  // namespace
