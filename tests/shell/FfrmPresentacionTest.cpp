// The presentation window on a scratch presentation with fixture sheets, opened through the main
// window: its loading, combo and views, the sheets it opens with their letters and locks, the
// fields it saves, its closing, and the duration containers of the students' sheet.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPixmapCache>
#include <QImage>
#include <QMdiArea>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/qvAplicacion.h"
#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "datamodel/FdmConvocatoria.h"
#include "framework/plxArbol.h"
#include "framework/plxBarraLateral.h"
#include "framework/plxContenedores.h"
#include "framework/plxEdificador.h"
#include "platform/db/DBCtrls.h"
#include "platform/nx/nxErrores.h"
#include "platform/nx/nxTable.h"
#include "shell/FfrmPresentacion.h"
#include "shell/FfrmPuntoBloqueo.h"
#include "shell/FfrmSplash.h"
#include "shell/qvArranque.h"
#include "tests/datamodel/PresentacionPrueba.h"
#include "tests/shell/Dialogos.h"
#include "tests/support/VentanaPresentacionPrueba.h"

namespace {

using prueba::escribir;
using prueba::q;

// The unit's name written in SetUp, expected as the window title and as the combo's first entry.
const QString kUnidad = QStringLiteral("Facultad de Prueba");

class VentanaPresentacion : public prueba::Presentacion {
 protected:
  VentanaPresentacion() : Presentacion("USR_32_VP") {}

  // Order matters: the settings folder and the sheet files must be in place before any window
  // opens. The unit's name and the two programmes must be stored before the main window loads its
  // lists.
  void SetUp() override {
    Presentacion::SetUp();
    prueba::usarAjustes(ajustes);
    prueba::instalarHojas();
    editar(eg->DataSet(QStringLiteral("nxqUnidadesAcademicas")), {{"UnidadAcademica", kUnidad}});
    completa = agregarCarrera("Agronomía").toInt();
    // Leaves Agronomía completed and Zootecnia, added next, incomplete; the combo later shows them
    // as "Agronomía;1" and "Zootecnia;0".
    editar(carreras(), {{"Completada", true}});
    incompleta = agregarCarrera("Zootecnia").toInt();
    idUsuario = cliente.nxqUsuarios->FieldByName(QStringLiteral("idUsuarios"))->AsInteger();
    qvConectarVentanas();
    // Records the class name of every handled exception and lets a test look at the program's
    // state at that moment through alManejar. The previous handler is kept and restored in
    // TearDown.
    anteriorManejador_ = qv::qvFijarManejadorExcepciones([this](std::exception_ptr e) {
      errores << qv::qvNombreClase(e);
      if (alManejar) alManejar();
    });
    // Every lock notice is recorded as a letter and the text before " - " in its point label, then
    // dismissed. D means the denied image shows, L the read-only image, and B neither. For
    // example, "L Hoja" is a read-only point.
    dialogos_ = std::make_unique<prueba::Dialogos>([this](QDialog& d) {
      if (auto* aviso = dynamic_cast<TfrmPuntoBloqueo*>(&d)) {
        const QString letra = !aviso->imgDenegado->isHidden()      ? QStringLiteral("D")
                              : !aviso->imgSoloLectura->isHidden() ? QStringLiteral("L")
                                                                   : QStringLiteral("B");
        avisos << letra + QLatin1Char(' ') + aviso->lblPunto->text().section(" - ", 0, 0);
        aviso->btnAceptar->click();
      }
    });
    principal = std::make_unique<TfrmPrincipal>();
    // Shown and active: the fields see their focus come and go.
    principal->show();
    principal->activateWindow();
    // The test cannot go on until the window is active; otherwise focus changes, which post the
    // fields, never happen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
  }
  void TearDown() override {
    // Closing without asking first keeps a pending edit from raising a question or a refusal
    // during clean-up.
    if (principal) principal->CerrarSinPreguntar();
    principal.reset();
    otra.reset();
    dialogos_.reset();
    // Static hooks set by a test are cleared so they cannot reach the next test's windows.
    TfrmPrincipal::AsistenteCarrera = {};
    TfrmPresentacion::AlEstadoSplash = {};
    qv::qvFijarManejadorExcepciones(anteriorManejador_);
    qv::qvUsarConfiguracion({});
    Presentacion::TearDown();
  }

  TnxMemQuery& carreras() { return eg->DataSet(QStringLiteral("nxqCarreras")); }
  static TDataSet& carrerasDe(TfrmPresentacion& v) {
    return v.ListaModulos()->ModuloSolicitudes()->DataSetDe(QStringLiteral("dmEstructuraGobierno"),
                                                            QStringLiteral("nxqCarreras"));
  }
  void ejecutar(const QString& sql) { base().Ejecutar(sql); }
  TfrmPresentacion* ventana() const { return prueba::ultimaVentana(*principal); }
  TfrmPresentacion& abrirUA() { return prueba::abrirUnidad(*principal, alias); }
  static plx::TplxAdministrador& adm(TfrmPresentacion& v) { return *v.Administrador(); }
  // Gives -1 when no builder is active, which is how the tests see that a denied point left no
  // sheet open.
  static int abierto(TfrmPresentacion& v) {
    return adm(v).EdificadorActivo() ? adm(v).IndiceAbierto() : -1;
  }
  static plx::TplxEdificador& edificador(TfrmPresentacion& v, int i) {
    return adm(v).Edificadores()[i];
  }
  static TdmSolicitudes& solicitudes(TfrmPresentacion& v) {
    return *v.ListaModulos()->ModuloSolicitudes();
  }
  // The window's point row in edit, or -1.
  static int puntoEditado(TfrmPresentacion& v) {
    TDataSet& puntos = *solicitudes(v).nxtPuntos;
    return puntos.State() == dsEdit ? puntos.FieldByName(QStringLiteral("idPuntos"))->AsInteger()
                                    : -1;
  }
  // A second session on the same presentation, with its point and record tables open.
  TdmSolicitudes& otraSesion() {
    if (!otra) {
      otroCliente.Conectar(q(u->administrador), QStringLiteral("clave"),
                           prueba::servidorCompartido().puerto(), prueba::destinoServidor());
      otra.reset(TdmSolicitudes::CrearConectado(&otroCliente.nxsSesion, alias));
    }
    return *otra;
  }
  // Whether the other session can take the point's lock (it lets it go at once).
  bool otraBloquea(int punto) { return prueba::puedeBloquear(*otraSesion().nxtPuntos, punto); }
  // Queries the shared server directly, with %1 replaced by the presentation's schema. This shows
  // what was really stored, apart from the window's own session. Yields an empty string when there
  // is no row or the value is NULL.
  QString servidor(const QString& sql) {
    const auto filas = prueba::servidorCompartido().consultar(
        QString(sql).arg(cliente.nxsSesion.IdentificadorEsquema(alias)).toStdString());
    return filas.empty() || !filas[0][0] ? QString() : QString::fromStdString(*filas[0][0]);
  }
  QString nombreUA() {
    return servidor(QStringLiteral("SELECT UnidadAcademica FROM %1.UnidadesAcademicas"));
  }
  // The edit box of the unit's name on the open institutional cover.
  static TDBEdit* cuadroUA(TfrmPresentacion& v) {
    return prueba::cuadroDe(v, QStringLiteral("UnidadAcademica"));
  }

  QTemporaryDir ajustes;
  std::unique_ptr<TfrmPrincipal> principal;
  TdmCliente otroCliente;
  std::unique_ptr<TdmSolicitudes> otra;
  // Ids of the completed and incomplete programmes and of the logged-in user, filled in by SetUp.
  int completa = 0, incompleta = 0, idUsuario = 0;
  QStringList errores, avisos;
  std::function<void()> alManejar;

 private:
  qv::ManejadorExcepciones anteriorManejador_;
  std::unique_ptr<prueba::Dialogos> dialogos_;
};

TEST_F(VentanaPresentacion, CargaOcultaConSusTextosYMuestraLaUnidad) {
  QStringList estados;
  bool visibleAlCargar = false, cerrada = false;
  // Called at each loading step, with the splash's second line joined after '|' when there is one.
  TfrmPresentacion::AlEstadoSplash = [&](const QString& estado, const QString& segunda) {
    estados << (segunda.isEmpty() ? estado : estado + QLatin1Char('|') + segunda);
    if (TfrmPresentacion* v = ventana()) {
      // Hidden while its modules load; shown before its first sheet loads.
      if (estados.size() <= 4) visibleAlCargar = visibleAlCargar || v->isVisible();
      // Tries to close the window at every step; each attempt must be refused while it loads.
      cerrada = cerrada || v->close();
    }
  };
  TfrmPresentacion& v = abrirUA();
  EXPECT_FALSE(visibleAlCargar);
  EXPECT_FALSE(cerrada) << "closing is refused while the window loads";
  const QStringList primeros{"Creando acceso a datos", "Activando acceso a datos",
                             "Enlazando controles a las fuentes de datos",
                             "Generando listado de carreras"};
  // The first four steps come in this order, before any sheet is built.
  EXPECT_EQ(estados.mid(0, 4), primeros);
  EXPECT_TRUE(estados.contains(QStringLiteral("Creando el entorno gráfico de Portada UA")))
      << estados.join(" / ").toStdString();
  EXPECT_TRUE(estados.contains(QStringLiteral(
      "Cargando información de Portada UA. Espere por favor|Cargando: Unidad académica")));
  EXPECT_TRUE(estados.contains(QStringLiteral("Finalizando las operaciones de Portada UA")));
  EXPECT_FALSE(TfrmSplash::Visible());
  EXPECT_TRUE(v.isVisible());
  EXPECT_TRUE(v.isMaximized());
  EXPECT_EQ(v.windowTitle(), kUnidad);
  EXPECT_TRUE(v.objectName().startsWith(QStringLiteral("frmPresentacion_")));
  EXPECT_TRUE(v.VistaInstitucional());
  // The institutional view opens on sheet 7.
  EXPECT_EQ(abierto(v), 7);
  EXPECT_EQ(v.BaseDatos(), alias);
  EXPECT_EQ(principal->pnlEstado0->text(), QStringLiteral("Listo"));
  const QString primerNombre = v.objectName();

  // The window list shows the caption; a second opening of the database is refused.
  EXPECT_TRUE(principal->PresentacionAbierta(alias.toLower()));
  EXPECT_TRUE(v.close());
  EXPECT_EQ(ventana(), nullptr);
  EXPECT_TRUE(cliente.nxqUsuarios->Active()) << "the session module stays";
  TfrmPresentacion::AlEstadoSplash = {};
  // A window opened again on the same database gets a new object name.
  EXPECT_NE(abrirUA().objectName(), primerNombre);
}

TEST_F(VentanaPresentacion, ComboListaLaUnidadYLasCarrerasDeSuPropiaBase) {
  // The session's listings are closed: the combo reads the window's own database.
  cliente.nxqListadoCarreras->Close();
  cliente.nxqListadoUAs->Close();
  TfrmPresentacion& v = abrirUA();
  QStringList textos;
  QList<int> claves;
  for (int i = 0; i < v.cmbCarreras->count(); ++i) {
    textos << v.cmbCarreras->itemText(i);
    claves << v.cmbCarreras->itemData(i).toInt();
  }
  // Each entry reads "name;flag", with flag 1 for a completed programme; the unit's entry carries
  // key 0 and programmes their ids.
  EXPECT_EQ(textos, (QStringList{kUnidad + ";0", "Agronomía;1", "Zootecnia;0"}));
  EXPECT_EQ(claves, (QList<int>{0, completa, incompleta}));
  EXPECT_EQ(v.cmbCarreras->currentIndex(), 0);

  v.cmbCarreras->setCurrentIndex(1);
  EXPECT_FALSE(v.VistaInstitucional());
  // A programme view opens on sheet 0, and going back to the unit reopens sheet 7.
  EXPECT_EQ(abierto(v), 0);
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Agronomía"));
  EXPECT_EQ(v.Carrera(), completa);
  v.cmbCarreras->setCurrentIndex(0);
  EXPECT_TRUE(v.VistaInstitucional());
  EXPECT_EQ(v.windowTitle(), kUnidad);
  EXPECT_EQ(abierto(v), 7);
}

TEST_F(VentanaPresentacion, CarreraSinPresentacionPasaPorElAsistenteYLaListaVuelveSiempre) {
  TfrmPresentacion& v = abrirUA();
  TqvListaModulos* propia = v.ListaModulos();
  struct Caso {
    const char* resultado;  // "no", "error", "si"
    int indice;             // selected afterwards
    const char* texto;      // of entry 2
  };
  // Three endings of the wizard: a refusal and an exception both return the selection to the unit.
  // Only success keeps Zootecnia selected and marks its entry as completed.
  const Caso casos[] = {
      {"no", 0, "Zootecnia;0"}, {"error", 0, "Zootecnia;0"}, {"si", 2, "Zootecnia;1"}};
  for (const Caso& c : casos) {
    QString base;
    bool listaApartada = false;
    TfrmPrincipal::AsistenteCarrera = [&](const QString& b, int carrera) {
      base = b;
      EXPECT_EQ(carrera, incompleta);
      // While the wizard runs, the window's own module list is set aside, not current. After every
      // ending it is the same object again.
      listaApartada = v.ListaModulos() == nullptr && qvListaModulosActual() != propia;
      if (QLatin1String(c.resultado) == QLatin1String("error"))
        throw qv::Exception(QStringLiteral("asistente"));
      if (QLatin1String(c.resultado) == QLatin1String("si"))
        ejecutar(QStringLiteral("UPDATE Carreras SET Completada = True WHERE idCarreras = %1")
                     .arg(incompleta));
      return QLatin1String(c.resultado) == QLatin1String("si");
    };
    errores.clear();
    v.cmbCarreras->setCurrentIndex(2);
    EXPECT_EQ(base, alias) << c.resultado;
    EXPECT_TRUE(listaApartada) << c.resultado;
    EXPECT_EQ(v.ListaModulos(), propia) << c.resultado;
    EXPECT_EQ(v.cmbCarreras->currentIndex(), c.indice) << c.resultado;
    EXPECT_EQ(v.cmbCarreras->itemText(2), QString::fromUtf8(c.texto)) << c.resultado;
    // Only the exception reaches the handler, exactly once.
    EXPECT_EQ(errores.size(), QLatin1String(c.resultado) == QLatin1String("error") ? 1 : 0);
  }
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Zootecnia"));
  EXPECT_EQ(abierto(v), 0);
}

TEST_F(VentanaPresentacion, SinDerechosUnaCarreraSinPresentacionAvisaYVuelve) {
  TdmCliente sinDerechos;
  sinDerechos.Conectar(q(u->cliente), QStringLiteral("clave"),
                       prueba::servidorCompartido().puerto(), prueba::destinoServidor());
  // Swaps the global client for one whose user lacks the rights to create a presentation; restored
  // at the end.
  dmCliente = &sinDerechos;
  bool asistente = false;
  TfrmPrincipal::AsistenteCarrera = [&](const QString&, int) { return asistente = true; };
  TfrmPresentacion& v = abrirUA();
  // Selecting the completed programme first shows that a refused choice returns to the previous
  // entry and not to the unit.
  v.cmbCarreras->setCurrentIndex(1);
  mensajes.clear();
  v.cmbCarreras->setCurrentIndex(2);
  EXPECT_FALSE(asistente);
  EXPECT_EQ(mensajes, QStringList{"Información: La carrera seleccionada no tiene creada una "
                                  "presentación para abrir."});
  EXPECT_EQ(v.cmbCarreras->currentIndex(), 1);
  // The programme data set also stays on the previous programme.
  EXPECT_EQ(carrerasDe(v).FieldByName(QStringLiteral("idCarreras"))->AsInteger(), completa);
  EXPECT_TRUE(v.close());
  dmCliente = &cliente;
}

TEST_F(VentanaPresentacion, CambiaDeFichaYGuardaElCampoEnElServidor) {
  TfrmPresentacion& v = abrirUA();
  // Opening a sheet puts its point row into edit, holding it for this window.
  v.plxBarraLateral->Pulsar(8);
  EXPECT_EQ(abierto(v), 8);
  EXPECT_EQ(puntoEditado(v), 8);
  v.plxBarraLateral->Pulsar(7);
  ASSERT_EQ(abierto(v), 7);
  TDBEdit* cuadro = cuadroUA(v);
  ASSERT_NE(cuadro, nullptr);
  escribir(cuadro, QStringLiteral("Facultad Nueva"));
  v.plxArbol->setFocus();  // leaving the field posts it
  // Delivers the focus change so the field is posted before the server is queried.
  QApplication::processEvents();
  EXPECT_EQ(nombreUA(), QStringLiteral("Facultad Nueva"));
  EXPECT_TRUE(errores.isEmpty()) << errores.join(' ').toStdString();
}

TEST_F(VentanaPresentacion, CerrarGuardaLaEdicionEnCursoYUnRechazoLaMantieneAbierta) {
  TfrmPresentacion& v = abrirUA();
  TDBEdit* cuadro = cuadroUA(v);
  ASSERT_NE(cuadro, nullptr);
  // A refused post keeps the window and the program open.
  TDataSet& ua = *cuadro->Field()->DataSet();
  // A BeforePost that aborts plays a post the database refuses.
  ua.BeforePost = [](TDataSet*) { throw qv::EAbort(); };
  escribir(cuadro, QStringLiteral("Rechazada"));
  ASSERT_FALSE(v.close());
  // Answers yes to any question, so the main window's refusal comes from the failed post, not from
  // a "no".
  qv::qvFijarPresentadorMensajes([](const QString&, const QString&, int) { return qv::IDYES; });
  EXPECT_FALSE(principal->close());
  ASSERT_EQ(ventana(), &v);
  EXPECT_EQ(nombreUA(), kUnidad);
  // Cleared so the next close can post.
  ua.BeforePost = {};
  // Closing posts the field still being typed.
  escribir(cuadro, QStringLiteral("Al cerrar"));
  EXPECT_TRUE(v.close());
  EXPECT_EQ(ventana(), nullptr);
  EXPECT_EQ(nombreUA(), QStringLiteral("Al cerrar"));
}

TEST_F(VentanaPresentacion, LaReconexionYElFinalCierranSinGuardar) {
  // Both the reconnection clean-up and the final shutdown close the windows while discarding the
  // typed edit.
  const std::pair<const char*, std::function<void()>> casos[] = {
      {"reconexión", [] { TdmClienteGanchos::CerrarVentanasHijas(); }},
      {"final", [this] { principal->CerrarSinPreguntar(); }},
  };
  for (const auto& [nombre, cerrar] : casos) {
    TfrmPresentacion& v = abrirUA();
    TDBEdit* cuadro = cuadroUA(v);
    ASSERT_NE(cuadro, nullptr);
    escribir(cuadro, QStringLiteral("Descartada"));
    cerrar();
    EXPECT_TRUE(principal->mdiArea->subWindowList().isEmpty()) << nombre;
    EXPECT_EQ(nombreUA(), kUnidad) << nombre;
  }
}

TEST_F(VentanaPresentacion, AlCerrarDevuelveLosDibujosGuardadosDelEstilo) {
  TfrmPresentacion& v = abrirUA();
  QPixmap dibujo(64, 64);
  dibujo.fill(Qt::red);
  // A key unrelated to any sheet: its loss shows that closing the window clears the whole pixmap
  // cache.
  ASSERT_TRUE(QPixmapCache::insert(QStringLiteral("dibujo de una ficha"), dibujo));
  EXPECT_TRUE(v.close());
  QPixmap encontrado;
  EXPECT_FALSE(QPixmapCache::find(QStringLiteral("dibujo de una ficha"), &encontrado))
      << "what was drawn for the closed window's sheets stays in the cache";
}

TEST_F(VentanaPresentacion, LetrasDeLosPuntos) {
  // Point 8 becomes read-only ('L') and point 9 denied ('D') for this user; other points keep full
  // access.
  ejecutar(
      QStringLiteral("INSERT INTO PermisosUA (idUsuarios, Punto8, Punto9) VALUES (%1, 'L', 'D')")
          .arg(idUsuario));
  TfrmPresentacion& v = abrirUA();
  EXPECT_TRUE(avisos.isEmpty());
  EXPECT_FALSE(edificador(v, 7).SoloLectura());
  struct Caso {
    int punto;
    const char* aviso;  // nullptr: none
    int abierto;
    bool soloLectura, imgD, imgE;
    int bloqueado;  // the point row held afterwards
  };
  // A read-only point still holds its point row. A denied one opens no sheet and holds none.
  const Caso casos[] = {
      {8, "L Hoja", 8, true, false, true, 8},
      {10, nullptr, 10, false, false, false, 10},
      {9, "D Hoja", -1, false, false, false, -1},
      {7, nullptr, 7, false, false, false, 7},
  };
  for (const Caso& c : casos) {
    avisos.clear();
    try {
      // A denied point may end in EAbort, which is caught here so the following checks still run.
      v.plxBarraLateral->Pulsar(c.punto);
    } catch (const qv::EAbort&) {
    }
    EXPECT_EQ(avisos, c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList{}) << c.punto;
    EXPECT_EQ(abierto(v), c.abierto) << c.punto;
    if (c.abierto >= 0) {
      EXPECT_EQ(edificador(v, c.abierto).SoloLectura(), c.soloLectura);
    }
    EXPECT_EQ(principal->imgD->isVisibleTo(principal.get()), c.imgD) << c.punto;
    EXPECT_EQ(principal->imgE->isVisibleTo(principal.get()), c.imgE) << c.punto;
    EXPECT_EQ(puntoEditado(v), c.bloqueado) << c.punto;
    EXPECT_FALSE(TfrmSplash::Visible()) << c.punto;
  }
}

TEST_F(VentanaPresentacion, DenegadoEnLaPrimeraFichaDeUnaVistaNoDejaFichaYLiberaElPunto) {
  // Only the completed programme's point 0 is denied.
  ejecutar(QStringLiteral("INSERT INTO PermisosCarreras (idUsuarios, idCarreras, Punto0) VALUES "
                          "(%1, %2, 'D')")
               .arg(idUsuario)
               .arg(completa));
  TfrmPresentacion& v = abrirUA();
  ASSERT_EQ(puntoEditado(v), 7);
  EXPECT_FALSE(otraBloquea(7));
  v.cmbCarreras->setCurrentIndex(1);
  EXPECT_EQ(avisos, QStringList{"D Hoja"});
  EXPECT_EQ(abierto(v), -1);
  EXPECT_EQ(puntoEditado(v), -1);
  // The previous point is released even though the new view opened no sheet.
  EXPECT_TRUE(otraBloquea(7)) << "the view switch releases the previous point";
}

TEST_F(VentanaPresentacion, OtraCarreraPideDeNuevoLaLetraDelMismoPunto) {
  // A second completed programme, the only one denied point 0, so the first programme's point 0
  // opens normally.
  const int otra = agregarCarrera("Bromatología").toInt();
  editar(carreras(), {{"Completada", true}});
  ejecutar(QStringLiteral("INSERT INTO PermisosCarreras (idUsuarios, idCarreras, Punto0) VALUES "
                          "(%1, %2, 'D')")
               .arg(idUsuario)
               .arg(otra));
  TfrmPresentacion& v = abrirUA();
  v.cmbCarreras->setCurrentIndex(1);
  ASSERT_EQ(abierto(v), 0);
  ASSERT_EQ(puntoEditado(v), 0);
  // The same point number is checked again for the new programme and not carried over from the
  // first.
  v.cmbCarreras->setCurrentIndex(2);
  EXPECT_EQ(v.Carrera(), otra);
  EXPECT_EQ(avisos, QStringList{"D Hoja"});
  EXPECT_EQ(abierto(v), -1);
  EXPECT_EQ(puntoEditado(v), -1);
}

TEST_F(VentanaPresentacion, DosSesionesEnUnPuntoYEnUnRegistro) {
  TfrmPresentacion& v = abrirUA();
  TdmSolicitudes& o = otraSesion();
  // The other session holds point 8 in edit before this window asks for it.
  ASSERT_TRUE(o.nxtPuntos->Locate(QStringLiteral("idPuntos"), 8));
  o.nxtPuntos->Edit();
  v.plxBarraLateral->Pulsar(8);
  // A point held elsewhere gives a 'B' notice: the sheet opens read-only and this window holds
  // nothing.
  EXPECT_EQ(avisos, QStringList{"B Hoja"});
  EXPECT_TRUE(edificador(v, 8).SoloLectura());
  EXPECT_TRUE(principal->imgB->isVisibleTo(principal.get()));
  EXPECT_EQ(puntoEditado(v), -1);
  // Once the other session lets go, reopening the sheet gives no notice, full access and this
  // window's hold.
  o.nxtPuntos->Cancel();
  v.plxBarraLateral->Pulsar(7);
  avisos.clear();
  v.plxBarraLateral->Pulsar(8);
  EXPECT_TRUE(avisos.isEmpty());
  EXPECT_FALSE(edificador(v, 8).SoloLectura());
  EXPECT_EQ(puntoEditado(v), 8);
  EXPECT_FALSE(otraBloquea(8));

  // A record of a sheet of many records: locked by the other session, then one without its row.
  constexpr int kFichas = 19;
  v.plxBarraLateral->Pulsar(kFichas);
  ASSERT_EQ(abierto(v), kFichas);
  // The other session registers and holds record 5 of sheet 19.
  o.RegistrarFicha(5, kFichas);
  o.nxtFichas->Edit();
  avisos.clear();
  v.CambiarFicha(5, kFichas);
  EXPECT_EQ(avisos, QStringList{"B Hoja"});
  EXPECT_TRUE(edificador(v, kFichas).SoloLectura());
  // Record 6 had no row yet; moving to it writes that row and holds it in edit.
  v.CambiarFicha(6, kFichas);
  EXPECT_FALSE(edificador(v, kFichas).SoloLectura()) << "read-only does not carry over";
  TDataSet& fichas = *solicitudes(v).nxtFichas;
  EXPECT_EQ(fichas.State(), dsEdit);
  EXPECT_EQ(fichas.FieldByName(QStringLiteral("idFichas"))->AsInteger(), 6);
  EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Fichas WHERE idFichas = 6 AND "
                                 "idTiposFicha = %1")
                      .arg(kFichas))
                .toInt(),
            1);
  // Opening another sheet lets the record go.
  v.plxBarraLateral->Pulsar(7);
  EXPECT_EQ(fichas.State(), dsBrowse);
  EXPECT_EQ(avisos, QStringList{"B Hoja"});
}

// A user who only reads the presentation browses its records without writing their rows.
TEST_F(VentanaPresentacion, QuienSoloLeeNoRegistraLasFichas) {
  // Gives this user read-only rights on the whole schema; the two refreshes make the session see
  // them before the window opens.
  prueba::servidorCompartido().consultar(
      QStringLiteral("INSERT INTO sis_32.PermisosEsquemas (idUsuarios, idEsquemas, Permiso) "
                     "SELECT %1, idEsquemas, 'L' FROM sis_mirtel.Esquemas WHERE Esquema = '%2'")
          .arg(idUsuario)
          .arg(alias)
          .toStdString());
  cliente.nxqEsquemas->Refresh();
  cliente.nxqPermisosEsquemas->Refresh();
  constexpr int kFichas = 19;
  TfrmPresentacion& v = abrirUA();
  v.plxBarraLateral->Pulsar(kFichas);
  ASSERT_EQ(abierto(v), kFichas);
  v.CambiarFicha(6, kFichas);
  EXPECT_TRUE(edificador(v, kFichas).SoloLectura());
  // Browsing a record as a reader wrote no row.
  EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Fichas")).toInt(), 0);
}

// A check that finds nothing missing.
class ArbolVacio : public plx::IArbolCamposFaltantes {
 public:
  // Does nothing, so the missing-field pass finds nothing to mark.
  void Verificar(const plx::TListaModulos&) override {}
  void Informar(QStringList&, const QString&, const plx::TListaModulos&) override {}
};

TEST_F(VentanaPresentacion, ReabrirParaResaltarConservaElBloqueoYNoRepiteElAviso) {
  // Replaces the builder's services for this test only, so MostrarRequeridos needs no real check;
  // the previous ones are restored at the end.
  plx::TplxServiciosEdificador servicios = plx::plxServiciosEdificador();
  servicios.CrearArbol = [](plx::TComponentePresentadorMVP&) {
    return std::make_shared<ArbolVacio>();
  };
  servicios.MarcarRequeridos = [](plx::TComponentePresentadorMVP&, plx::IArbolCamposFaltantes&) {};
  const plx::TplxServiciosEdificador anteriores = plx::plxFijarServiciosEdificador(servicios);
  ejecutar(QStringLiteral("INSERT INTO PermisosUA (idUsuarios, Punto8) VALUES (%1, 'L')")
               .arg(idUsuario));
  TfrmPresentacion& v = abrirUA();
  v.plxBarraLateral->Pulsar(8);
  ASSERT_EQ(avisos, QStringList{"L Hoja"});
  // Reopens the sheet to highlight required fields; the read-only state and the point's hold stay,
  // with no second notice.
  v.MostrarRequeridos(true);
  EXPECT_EQ(abierto(v), 8);
  EXPECT_EQ(avisos, QStringList{"L Hoja"});
  EXPECT_TRUE(edificador(v, 8).SoloLectura());
  EXPECT_EQ(puntoEditado(v), 8);
  EXPECT_FALSE(otraBloquea(8));
  plx::plxFijarServiciosEdificador(anteriores);
}

TEST_F(VentanaPresentacion, SoloLosErroresDeBloqueoSonElAvisoDeBloqueo) {
  ejecutar(QStringLiteral("INSERT INTO PermisosUA (idUsuarios, Punto9) VALUES (%1, 'D')")
               .arg(idUsuario));
  TfrmPresentacion& v = abrirUA();
  // No point held: the broken link shows first when the next point is put in edit.
  EXPECT_THROW(v.plxBarraLateral->Pulsar(9), qv::EAbort);
  avisos.clear();
  // Reads the server process id of the window's own connection, so only that connection is ended.
  const QVariant backend =
      nxValor(solicitudes(v).ndbFormalia.Ejecutar(QStringLiteral("SELECT pg_backend_pid()")));
  prueba::servidorCompartido().consultar("SELECT pg_terminate_backend(" +
                                         std::to_string(backend.toInt()) + ")");
  EXPECT_FALSE(qv::qvProteger([&] { v.plxBarraLateral->Pulsar(8); }));
  EXPECT_TRUE(avisos.isEmpty());
  // The database error reaches the exception handler and does not show as a lock notice.
  EXPECT_EQ(errores, QStringList{"EnxDatabaseError"});
}

TEST_F(VentanaPresentacion, CargaFallidaLiberaLaVentanaYSusModulosAntesDelError) {
  // Removing a sheet file makes the opening fail partway through loading.
  QFile::remove(qv::qvCarpetaTrabajo() + QStringLiteral("PLX/Punto3.plx"));
  const auto cantidadModulos = [] {
    int n = 0;
    for (QObject* hijo : qApp->children()) n += dynamic_cast<TqvModuloDatos*>(hijo) ? 1 : 0;
    return n;
  };
  const int modulos = cantidadModulos();
  bool limpio = false;
  // Checked at the moment the error is handled: the window must already be gone, the splash hidden
  // and the data modules back to their count from before the opening.
  alManejar = [&] {
    limpio = principal->mdiArea->subWindowList().isEmpty() && !TfrmSplash::Visible() &&
             cantidadModulos() == modulos;
  };
  EXPECT_FALSE(qv::qvProteger([&] { principal->AbrirUnidadAcademica(alias); }));
  EXPECT_EQ(errores.size(), 1);
  EXPECT_TRUE(limpio);
  // The session's own module survives the failed opening.
  EXPECT_TRUE(cliente.nxqUsuarios->Active());
}

// A view that fails while its first sheet opens leaves the window loaded: it closes.
TEST_F(VentanaPresentacion, UnaVistaQueFallaAlAbrirNoDejaLaVentanaCargando) {
  // Fails at the first "Cargando información de" step, which comes once the window's modules are
  // loaded.
  TfrmPresentacion::AlEstadoSplash = [](const QString& estado, const QString&) {
    if (estado.startsWith(QStringLiteral("Cargando información de")))
      throw qv::Exception(QStringLiteral("La hoja no se pudo abrir."));
  };
  EXPECT_FALSE(qv::qvProteger([&] { principal->AbrirUnidadAcademica(alias); }));
  TfrmPresentacion::AlEstadoSplash = {};
  EXPECT_EQ(errores.size(), 1);
  TfrmPresentacion* v = ventana();
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(TfrmSplash::Visible());
  EXPECT_TRUE(v->close());
}

TEST_F(VentanaPresentacion, DuracionesDelPlanMuestranOcultanYSubenLasFilas) {
  // Opens the programme view directly, without the main window's combo.
  TfrmPresentacion& v = *TfrmPresentacion::Abrir(alias, completa, false);
  ASSERT_EQ(abierto(v), 0);
  TnxMemQuery& planes = dynamic_cast<TqvModuloDatos*>(v.ListaModulos()->ModuloConvocatoria())
                            ->DataSet(QStringLiteral("nxqPlanesEstudioVigentes"));
  agregar(planes, {{"DuracionCarrera", 7}});
  // Going through sheet 1 forces sheet 4 to be built again, so each case reads the new duration.
  const auto abrirPunto4 = [&] {
    v.plxBarraLateral->Pulsar(1);
    v.plxBarraLateral->Pulsar(4);
    EXPECT_EQ(abierto(v), 4);
  };
  abrirPunto4();
  plx::TVistaFormulario& vista = edificador(v, 4).GetVistaFormulario();
  const auto top = [&](int numero) { return vista.GetContenedor(numero)->y(); };
  const auto visible = [&](int numero) {
    QWidget* c = vista.GetContenedor(numero);
    return c->isVisibleTo(c->parentWidget());
  };
  ASSERT_NE(vista.GetContenedor(101), nullptr);
  // Containers 103 and 104 move up by this height once for each hidden container counted in the
  // case.
  const int alto = vista.GetContenedor(102)->height();
  const int base103 = top(103), base104 = top(104), base100 = top(100);
  struct Caso {
    int anios;
    bool ver101, ver102;
    int subidas;
  };
  // Plans of 1 or 2 years, like those beyond 6, change nothing: the sheet shows what it was built
  // with.
  const Caso casos[] = {{1, true, true, 0},   {2, true, true, 0}, {3, false, false, 2},
                        {4, false, false, 2}, {5, false, true, 1}, {6, true, true, 0},
                        {7, true, true, 0}};
  for (const Caso& c : casos) {
    editar(planes, {{"DuracionCarrera", c.anios}});
    abrirPunto4();
    EXPECT_EQ(visible(101), c.ver101) << c.anios;
    EXPECT_EQ(visible(102), c.ver102) << c.anios;
    EXPECT_EQ(top(100), base100) << c.anios;
    EXPECT_EQ(top(103), base103 - alto * c.subidas) << c.anios;
    EXPECT_EQ(top(104), base104 - alto * c.subidas) << c.anios;
  }
  // Within the open sheet a change of plan follows: 2 years after 4 leaves both hidden, 6 years
  // shows both again.
  editar(planes, {{"DuracionCarrera", 4}});
  abrirPunto4();
  editar(planes, {{"DuracionCarrera", 2}});
  // Moving to a record within the open sheet applies the new duration. After 4 years, 2 years
  // leaves both hidden, whereas a fresh opening with 2 years shows both.
  v.CambiarFicha(1, 4);
  EXPECT_FALSE(visible(101));
  EXPECT_FALSE(visible(102));
  EXPECT_EQ(top(103), base103 - alto * 2);
  editar(planes, {{"DuracionCarrera", 6}});
  v.CambiarFicha(1, 4);
  EXPECT_TRUE(visible(101));
  EXPECT_TRUE(visible(102));
  EXPECT_EQ(top(103), base103);
}

}  // namespace

namespace {

// Entry i of three drawn on white: the colour at a point.
QColor pixel(int i, bool seleccionada, bool enCaja, QPoint punto) {
  // A row 18 pixels high on white, drawn as entry i of three with the text "Carrera;1".
  QImage imagen(200, 18, QImage::Format_RGB32);
  imagen.fill(Qt::white);
  QPainter p(&imagen);
  TDelegadoCarreras::Dibujar(p, QRect(0, 0, 200, 18), i, 3, QStringLiteral("Carrera;1"),
                             seleccionada, enCaja);
  p.end();
  return imagen.pixelColor(punto);
}

TEST(DelegadoCarreras, FondoDeLaUnidadYRamasDeLasCarreras) {
  // The expected colours are taken from plxColor for these constants, not written as raw RGB.
  const QColor fondoUnidad = plx::plxColor(16049889), linea = plx::plxColor(11949881);
  struct Caso {
    int entrada;
    bool seleccionada, enCaja;
    QPoint punto;
    QColor color;
  };
  // The points sit on the branch column at x 10, with y 0, 17 and 2 at the row's top, bottom and
  // upper half. The point at x 15, y 9 lies on the horizontal branch.
  const Caso casos[] = {
      {0, false, false, {1, 1}, fondoUnidad},  // the unit's own background
      {1, false, false, {10, 0}, linea},       // a middle branch: the vertical line, top
      {1, false, false, {10, 17}, linea},      // and bottom
      {1, false, false, {15, 9}, linea},       // its horizontal branch
      {2, false, false, {10, 2}, linea},       // the last: the corner's upper half
      {2, false, false, {10, 16}, Qt::white},  // and nothing below the middle
      {1, false, true, {10, 0}, Qt::white},    // the closed box draws no branches
      {1, true, false, {10, 0}, Qt::white},    // a selected entry's lines are white
  };
  // The failure message names the entry and both flags, since several cases share an entry.
  for (const Caso& c : casos)
    EXPECT_EQ(pixel(c.entrada, c.seleccionada, c.enCaja, c.punto), c.color)
        << c.entrada << " " << c.seleccionada << " " << c.enCaja;
}

}  // namespace
