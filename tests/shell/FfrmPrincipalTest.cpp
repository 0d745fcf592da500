// The main window: its menus, toolbar, actions and hints, the status bar, the captions by run
// mode, the plug-ins, the enabling by rights and open windows, the exit, the presentation
// windows it hosts (fakes of the interface, or plain MDI children), and the commands wired here.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include "core/FFuncionesCliente.h"
#include "core/qvAplicacion.h"
#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "core/qvCorreo.h"
#include "core/qvFunciones.h"
#include "core/qvShell.h"
#include "framework/plxEstilo.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qvControlador.h"
#include "shell/FfrmPrincipal.h"
#include "shell/FfrmPuntoBloqueo.h"
#include "tests/shell/Dialogos.h"
#include "tests/platform/nx/ClientePrueba.h"
#include "tests/platform/zip/ArchivosPrueba.h"
#include "tests/session/ClienteServidor.h"

namespace {

using prueba::q;
namespace aj = qv::ajustes;

// The scratch server's users, one per combination of the management rights.
struct UsuariosPrincipal {
  std::string ninguno, clientes, modelosConFicha, modelosSinFicha;
};

// The function-local static is built once, on the first call, so the groups and users are created
// on the shared server a single time and every later test reuses them.
const UsuariosPrincipal& usuariosPrincipal() {
  static const UsuariosPrincipal u = [] {
    // The three groups differ only in their rights lists; the fourth argument to usuario is passed
    // as written and the tests compare the resulting behaviour, not its meaning.
    auto& s = prueba::servidorCompartido();
    s.grupo("PrClientes", "IniciarClientes");
    s.grupo("PrAdministradores", "IniciarClientes,AdministrarClientes");
    s.grupo("PrModelos", "IniciarClientes,AdministrarClientesModelos");
    return UsuariosPrincipal{s.usuario("prninguno", "clave", "PrClientes"),
                             s.usuario("pradmin", "clave", "PrAdministradores", "32"),
                             s.usuario("prficha", "clave", "PrModelos", "32,0"),
                             s.usuario("prsinficha", "clave", "PrModelos", "32")};
  }();
  return u;
}

// A presentation window as the main window sees it; it notes what it was asked.
class PresentacionFalsa : public QMdiSubWindow, public IVentanaPresentacion {
 public:
  // With WA_DeleteOnClose a successful close deletes the window, so tests watch it through
  // QPointer to learn whether it really closed.
  explicit PresentacionFalsa(QString base) : base_(std::move(base)) {
    setAttribute(Qt::WA_DeleteOnClose);
  }
  // These getters return the public fields below, so a test sets what the main window will read
  // back about this presentation.
  QString BaseDatos() const override { return base_; }
  TqvListaModulos* ListaModulos() const override { return lista; }
  bool ExploradorVisible() const override { return arbol; }
  // The Mostrar and Aplicar calls change none of the fields; they only append a request line, the
  // bool formatted as a number, e.g. MostrarExplorador(false) adds "explorador 0".
  void MostrarExplorador(bool mostrar) override {
    pedidos << QStringLiteral("explorador %1").arg(mostrar);
  }
  bool SeccionesVisible() const override { return barra; }
  void MostrarSecciones(bool mostrar) override {
    pedidos << QStringLiteral("secciones %1").arg(mostrar);
  }
  void MostrarRequeridos(bool resaltar) override {
    pedidos << QStringLiteral("requeridos %1").arg(resaltar);
  }
  void AplicarPreferencias() override { pedidos << QStringLiteral("preferencias"); }

  TqvListaModulos* lista = nullptr;
  // cerrable false makes closeEvent refuse, which lets a test hold the exit back on one child.
  bool arbol = false, barra = false, cerrable = true;
  QStringList pedidos;

 protected:
  void closeEvent(QCloseEvent* evento) override {
    // Ignoring the event keeps the subwindow open and undeleted; the base class handler runs only
    // when closing is allowed.
    if (!cerrable) return evento->ignore();
    QMdiSubWindow::closeEvent(evento);
  }

 private:
  QString base_;
};

// Runs the event loop for a while, so that it goes idle.
void esperar(int ms) {
  QEventLoop bucle;
  QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
  bucle.exec();
}

// The texts of a menu's entries, "|" for a separator.
QStringList entradas(const QMenu& menu) {
  // Separators have no text of their own, so they are written as "|" to keep the menu's grouping
  // visible in comparisons.
  QStringList textos;
  for (const QAction* a : menu.actions())
    textos << (a->isSeparator() ? QStringLiteral("|") : a->text());
  return textos;
}

// What the desktop was asked to open or start.
class Escritorio {
 public:
  // The constructor installs two handlers and keeps the ones they replace in anterior_; the
  // destructor puts those back, so the capture lasts exactly as long as this object.
  explicit Escritorio(bool acepta = true)
      : anterior_(qv::qvFijarEscritorio({[this, acepta](const QUrl& u) {
                                           abiertos << u;
                                           return acepta;
                                         },
                                         [this, acepta](const QString& p, const QStringList& a) {
                                           // The program and its arguments are stored as one list,
                                           // program first, e.g. {"xdg-email", "--subject", ...}.
                                           ejecutados << (QStringList{p} + a);
                                           return acepta;
                                         }})) {}
  ~Escritorio() { qv::qvFijarEscritorio(anterior_); }
  QList<QUrl> abiertos;
  QList<QStringList> ejecutados;

 private:
  qv::Escritorio anterior_;
};

class Principal : public ::testing::Test {
 protected:
  // Runs before each test so that every window is built in normal run mode, against a fresh
  // configuration file with the tip of the day turned off.
  void SetUp() override {
    prueba::prepararCliente();
    qv::qvFijarModoEjecucion(qv::meNormal);
    // A store of the test's own: test programs run side by side.
    qv::qvUsarConfiguracion(ajustes.filePath(QStringLiteral("config.ini")));
    qv::qvConfiguracion().Escribir(aj::TipDelDia, false);
  }
  // The window goes first, while the configuration and the client it may read are still in place;
  // then the store is reset.
  void TearDown() override {
    ventana.reset();
    qv::qvUsarConfiguracion({});
    // The global is cleared only when it still points at this fixture's client, which is destroyed
    // with the fixture right after.
    if (dmCliente == &cliente) dmCliente = nullptr;
  }
  QTemporaryDir ajustes;
  // The new window is built before the assignment, so in looping tests the previous window is
  // destroyed only once its replacement exists.
  TfrmPrincipal& crear() {
    ventana = std::make_unique<TfrmPrincipal>();
    return *ventana;
  }
  // Points the client at the shared server's base and signs in with the password every scratch
  // user was given, then publishes the client through dmCliente for the window to read.
  void ingresar(const std::string& usuario) {
    cliente.nwsTransporteWinsock.Base = q(prueba::servidorCompartido().base());
    cliente.Conectar(q(usuario), QStringLiteral("clave"), prueba::servidorCompartido().puerto(),
                     prueba::destinoServidor());
    dmCliente = &cliente;
  }
  // The subwindow is owned by the MDI area; it is made active so that commands acting on the
  // current presentation reach it.
  PresentacionFalsa* abrir(TfrmPrincipal& v, const QString& base) {
    auto* p = new PresentacionFalsa(base);
    p->setWindowTitle(base);
    v.mdiArea->addSubWindow(p);
    p->show();
    v.mdiArea->setActiveSubWindow(p);
    return p;
  }

  // Declared before ventana, so on fixture destruction the window is destroyed before the client
  // it may refer to.
  TdmCliente cliente;
  std::unique_ptr<TfrmPrincipal> ventana;
};

TEST_F(Principal, MenusEnSuOrdenYGrupos) {
  TfrmPrincipal& v = crear();
  QStringList barra;
  // Top-level entries are compared by their texts, ampersands included, in menu-bar order.
  for (const QAction* a : v.menuBar()->actions()) barra << a->text();
  EXPECT_EQ(barra, QStringList({"&Presentación", "&Ver", "&Reportes", "&Complementos", "&Opciones",
                                "&Ventana", "&?"}));
  // Each pair maps a menu title to its entries, "|" for separators; submenus appear by their
  // titles. The "&Ventana" list has seven fixed entries, so the open windows are listed from index
  // 7.
  const std::pair<const char*, QStringList> menus[] = {
      {"&Presentación",
       {"&Nueva", "&Abrir", "&Cerrar", "|", "&Modificar", "&Eliminar", "|", "&Generar discos",
        "Adjuntar ane&xos", "|", "&Importar", "&Exportar", "|", "Actuali&zar información", "|",
        "&Salir"}},
      {"&Nueva", {"&Unidad Académica", "&Carrera..."}},
      {"&Modificar",
       {"&Información de la institución", "|", "&Unidad Académica...", "&Carrera..."}},
      {"&Eliminar", {"&Unidad Académica", "&Carrera"}},
      {"&Importar", {"&Unidad Académica...", "&Carrera...", "|", "Ficha de &docente..."}},
      {"&Exportar", {"&Unidad Académica...", "&Carrera...", "|", "&Ficha de docente..."}},
      {"&Ver",
       {"&Explorador", "&Secciones del formulario", "|",
        "&Resaltar la información requerida incompleta", "|", "&Aumentar fuente",
        "&Reducir fuente"}},
      {"&Reportes",
       {"&Generar reporte del punto actual", "Generar indicadores", "|", "&Configurar impresora"}},
      {"Generar indicadores",
       {"Reporte &1", "Reporte &2", "Reporte &3", "Reporte &4", "Reporte &5", "Reporte &6",
        "Reporte &7", "Reporte &8", "Reporte &9", "Reporte 1&0", "&Reporte 11", "R&eporte 12",
        "Re&porte 13", "Rep&orte 14", "Repor&te 15", "Repor&te 16"}},
      {"&Opciones", {"&Preferencias"}},
      {"&Ventana",
       {"&Mosaico horizontal", "M&osaico vertical", "&Cascada", "M&inimizar todo", "|",
        "&Organizar íconos", "|"}},
      {"&?",
       {"&Manual de ayuda", "&Consejo del día", "|", "&Soporte técnico", "Sitio &Web de MIRTEL",
        "|", "&Acerca de..."}},
  };
  for (const auto& [titulo, esperado] : menus) {
    // Menu finds a menu by its title; the assertion stops this test when one is missing rather
    // than dereferencing null.
    const QMenu* menu = v.Menu(QString::fromUtf8(titulo));
    ASSERT_NE(menu, nullptr) << titulo;
    EXPECT_EQ(entradas(*menu), esperado) << titulo;
  }
  const QList<QAction*> nueva = v.Menu("&Nueva")->actions();
  // Index 1 of "&Nueva" is the "&Carrera..." entry, present in the menu but not shown.
  EXPECT_FALSE(nueva[1]->isVisible()) << "the new-carrera entry is hidden with its action";
  EXPECT_FALSE(v.Accion("actNuevaPresentacion")->isVisible());
}

TEST_F(Principal, BarraEstandarEnSusGrupos) {
  TfrmPrincipal& v = crear();
  QStringList botones;
  // Buttons carrying a dropdown are named by their menu's title, plain buttons by their action's
  // object name, separators as "|".
  for (QAction* a : v.barEstandar->actions()) {
    if (a->isSeparator()) {
      botones << "|";
    } else if (auto* boton = qobject_cast<QToolButton*>(v.barEstandar->widgetForAction(a));
               boton && boton->menu()) {
      botones << boton->menu()->title();
      // Dropdown buttons show only an icon and open their menu on the first press.
      EXPECT_EQ(boton->toolButtonStyle(), Qt::ToolButtonIconOnly);
      EXPECT_EQ(boton->popupMode(), QToolButton::InstantPopup);
    } else {
      botones << a->objectName();
    }
  }
  EXPECT_EQ(botones, QStringList({"&Nueva",
                                  "actAbrirPresentacion",
                                  "actCerrarPresentacion",
                                  "|",
                                  "&Modificar",
                                  "&Eliminar",
                                  "|",
                                  "actGenerarDiscos",
                                  "actAdjuntarAnexos",
                                  "|",
                                  "actActualizarDatos",
                                  "|",
                                  "&Importar",
                                  "&Exportar",
                                  "|",
                                  "actExplorador",
                                  "actSecciones",
                                  "actInformacionRequerida",
                                  "|",
                                  "actAgrandarFuente",
                                  "actReducirFuente",
                                  "|",
                                  "actImprimirPresentacion",
                                  "|",
                                  "actPreferencias",
                                  "|",
                                  "actMosaicoH",
                                  "actMosaicoV",
                                  "actCascada",
                                  "actMinimizarTodo",
                                  "|",
                                  "actContenidos",
                                  "actTipDelDia",
                                  "|",
                                  "actSoporteTecnico",
                                  "actSitioWEB",
                                  "|",
                                  "actAcercaDe",
                                  "|",
                                  "actSalir"}));
  EXPECT_EQ(v.barEstandar->windowTitle(), "Estándar");
}

TEST_F(Principal, AccionesConAtajoSugerenciaYTextoDeEstado) {
  struct Caso {
    // atajo is the shortcut text; an empty string yields an empty QKeySequence, i.e. an action
    // with no shortcut.
    const char *nombre, *caption, *tooltip, *estado, *atajo;
    bool marcable;
  };
  const Caso casos[] = {
      {"actNuevaPresentacionUA", "&Nueva Unidad Académica...", "Nueva presentación (Ctrl+Shift+N)",
       "Crea una nueva presentación para la Unidad académica.", "Ctrl+Shift+N", false},
      {"actCerrarPresentacion", "&Cerrar", "Cerrar presentación (Ctrl+F4)",
       "Cierra la presentación actual.", "Ctrl+F4", false},
      {"actModificarPresentacionUA", "Modificar &Unidad Académica", "Modificar Unidad Académica",
       "Permite modificar la estructura de una Unidad Académica.", "", false},
      {"actSalir", "&Salir", "Salir (Alt+F4)", "Cierra esta ventana y finaliza la aplicación.",
       "Alt+F4", false},
      {"actExplorador", "&Explorador", "Ver explorador (F11)",
       "Muestra u oculta la barra de exploración.", "F11", true},
      {"actSecciones", "&Secciones del formulario", "Secciones del formalia (F12)",
       "Muestra u oculta el panel de secciones del formalia.", "F12", true},
      {"actInformacionRequerida", "&Resaltar la información requerida incompleta",
       "Ver información requerida", "Resalta la información requerida incompleta del punto actual.",
       "", true},
      {"actContenidos", "&Manual de ayuda", "Ayuda del sistema (F1)",
       "Inicia el manual de ayuda de esta aplicación.", "F1", false},
      {"mnuReporteIndicadores12", "R&eporte 12", "Reporte 12",
       "Generar el reporte de evaluación Nro. 12.", "", false},
      {"mnuConfigurarImpresora", "&Configurar impresora", "Configurar impresora",
       "Configura la impresora predeterminada para la impresión de las fichas.", "", false},
  };
  TfrmPrincipal& v = crear();
  for (const auto& c : casos) {
    const QAction* a = v.Accion(QString::fromLatin1(c.nombre));
    ASSERT_NE(a, nullptr) << c.nombre;
    EXPECT_EQ(a->text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(a->toolTip(), QString::fromUtf8(c.tooltip));
    EXPECT_EQ(a->statusTip(), QString::fromUtf8(c.estado));
    // The shortcut is compared as a key sequence built from the text, e.g. "Ctrl+Shift+N".
    EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(c.atajo))) << c.nombre;
    EXPECT_EQ(a->isCheckable(), c.marcable) << c.nombre;
  }
}

TEST_F(Principal, AtajoDelTecladoLlegaASuAccion) {
  // The help file must exist in the system folder, and the Escritorio captures the URL instead of
  // handing it to the desktop.
  Escritorio escritorio;
  prueba::CarpetaTrabajo sistema;
  prueba::escribir(sistema.ruta() + "32.html", "<html></html>");
  qv::qvFijarCarpetaSistema(sistema.ruta());
  TfrmPrincipal& v = crear();
  v.show();
  // The key press reaches the window's shortcuts only while it is the active window.
  QApplication::setActiveWindow(&v);
  QTest::keyClick(&v, Qt::Key_F1);
  // The system folder is reset before the assertions, so a failed ASSERT does not leave it set for
  // later tests.
  qv::qvFijarCarpetaSistema({});
  ASSERT_EQ(escritorio.abiertos.size(), 1);
  EXPECT_EQ(escritorio.abiertos[0], QUrl::fromLocalFile(sistema.ruta() + "32.html"));
}

// F1 in a dialog, where the manual's shortcut does not reach, is a help request with the focused
// control's help-context number (its own or its nearest ancestor's): 1241140 opens the help at
// "Topic17"; another number, or none, opens nothing here.
TEST_F(Principal, F1EnUnDialogoEsUnaSolicitudDeAyudaConSuContexto) {
  prueba::CarpetaTrabajo sistema;
  prueba::escribir(sistema.ruta() + "32.html", "<html></html>");
  qv::qvFijarCarpetaSistema(sistema.ruta());
  TfrmPrincipal& v = crear();
  v.show();
  QUrl tema = QUrl::fromLocalFile(sistema.ruta() + "32.html");
  tema.setFragment("Topic17");
  // Each pair is a help-context number and the URLs it should open; 7 and 0 expect none.
  const std::pair<int, QList<QUrl>> casos[] = {{1241140, {tema}}, {7, {}}, {0, {}}};
  for (const auto& [contexto, abiertos] : casos) {
    SCOPED_TRACE(contexto);
    // A fresh capture and dialog per case keep one case's opened URLs out of the next; both are
    // destroyed at the end of the iteration.
    Escritorio escritorio;
    QDialog dialogo(&v);
    auto* grupo = new QWidget(&dialogo);
    auto* cuadro = new QLineEdit(grupo);
    // The context is set on the parent group while focus sits on its child, so the lookup has to
    // climb to the ancestor.
    qv::qvFijarContextoAyuda(*grupo, contexto);
    dialogo.show();
    QApplication::setActiveWindow(&dialogo);
    cuadro->setFocus();
    QTest::keyClick(cuadro, Qt::Key_F1);
    EXPECT_EQ(escritorio.abiertos, abiertos);
  }
  qv::qvFijarCarpetaSistema({});
}

TEST_F(Principal, SugerenciasLleganAlPanelCeroPorElEventoDeEstado) {
  TfrmPrincipal& v = crear();
  EXPECT_EQ(v.pnlEstado0->text(), "Listo");
  // showStatusText sends the tip to the menu bar, from where the status-tip event travels up to
  // the main window, which writes it into panel zero.
  v.Accion("actSalir")->showStatusText(v.menuBar());
  EXPECT_EQ(v.pnlEstado0->text(), "Cierra esta ventana y finaliza la aplicación.");
  // An empty tip puts the idle text "Listo" back.
  QStatusTipEvent vacio({});
  QApplication::sendEvent(&v, &vacio);
  EXPECT_EQ(v.pnlEstado0->text(), "Listo");
  // Estado writes straight into the panel rather than a temporary status-bar message, which the
  // next check confirms.
  v.Estado("Cargando presentaciones...");
  EXPECT_EQ(v.pnlEstado0->text(), "Cargando presentaciones...");
  EXPECT_TRUE(v.statusBar()->currentMessage().isEmpty()) << "no temporary message covers panels";
}

TEST_F(Principal, PanelesDeEstadoConUsuarioYGrupo) {
  ingresar(usuariosPrincipal().clientes);
  // The expected panel text is built from the server's own rows as "Descripcion (Grupo)", so it
  // follows whatever the scratch user was given.
  const auto filas = prueba::servidorCompartido().consultar(
      "SELECT U.Descripcion, G.Grupo FROM sis_mirtel.Usuarios U JOIN sis_mirtel.GruposUsuarios G "
      "USING (idGruposUsuarios) WHERE U.Usuario = '" +
      usuariosPrincipal().clientes + "'");
  ASSERT_EQ(filas.size(), 1u);
  TfrmPrincipal& v = crear();
  EXPECT_EQ(v.pnlEstado2->text(), QString::fromStdString(filas[0][0].value_or("") + " (" +
                                                         filas[0][1].value_or("") + ")"));
  EXPECT_EQ(v.pnlEstado0->width(), 300);
  EXPECT_EQ(v.pnlEstado1->width(), 100);
  EXPECT_EQ(v.pnlEstado2->width(), 300);
  EXPECT_EQ(v.pnlEstado3->width(), 20);
  // The four indicators start hidden and sit inside panel one.
  for (const QWidget* w : {static_cast<QWidget*>(v.imgD), static_cast<QWidget*>(v.imgE),
                           static_cast<QWidget*>(v.imgB), static_cast<QWidget*>(v.prgCarga)}) {
    EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_EQ(w->parentWidget(), v.pnlEstado1);
  }
  EXPECT_EQ(v.imgE->toolTip(), "No tiene permiso de escritura sobre el punto actual.");
  EXPECT_EQ(v.imgB->toolTip(), "El punto actual está siendo utilizado por otro usuario.");
}

TEST_F(Principal, IconosDeEstadoMuestranSuAvisoAlHacerClic) {
  QStringList avisos;
  // Every dialog opened during the test is handed to this callback; the reference dynamic_cast
  // throws std::bad_cast if one is not a TfrmPuntoBloqueo, and the dialog is accepted at once so
  // the click returns.
  prueba::Dialogos dialogos([&](QDialog& d) {
    avisos << dynamic_cast<TfrmPuntoBloqueo&>(d).lblPunto->text();
    d.accept();
  });
  TfrmPrincipal& v = crear();
  v.show();
  // imgD is left hidden, so of the three clicks only the two shown icons produce notices, in click
  // order.
  v.imgE->show();
  v.imgB->show();
  QTest::mouseClick(v.imgE, Qt::LeftButton);
  QTest::mouseClick(v.imgB, Qt::LeftButton);
  QTest::mouseClick(v.imgD, Qt::LeftButton);
  EXPECT_EQ(avisos, QStringList({"Permisos - Solo lectura", "Ficha bloqueada - Solo lectura"}));
}

TEST_F(Principal, TituloSegunElModoDeEjecucion) {
  const std::pair<int, const char*> casos[] = {
      {qv::meNormal, ""},
      {qv::meComprobador, " [Comprobador de errores]"},
      {qv::meSilencioso, " [Modo silencioso]"},
      {qv::meSeguro, " [Modo seguro]"},
  };
  // A window is made per mode, and the application-wide title is checked to match the caption.
  for (const auto& [modo, sufijo] : casos) {
    qv::qvFijarModoEjecucion(modo);
    TfrmPrincipal& v = crear();
    const QString titulo = "Formalia - Galenia (Revisión 1)" + QString::fromLatin1(sufijo);
    EXPECT_EQ(v.windowTitle(), titulo);
    EXPECT_EQ(qv::qvTituloAplicacion(), titulo) << "the application's title too";
  }
  // The run mode is a global, so it is put back for the tests that follow.
  qv::qvFijarModoEjecucion(qv::meNormal);
}

TEST_F(Principal, ComplementosDeLaConfiguracion) {
  prueba::CarpetaTrabajo carpeta;
  const QString marca = carpeta.ruta() + "ejecutado";
  struct Caso {
    const char* nombre;
    // Lists pair up by index; nombres and rutas are written as far as they go, whatever cantidad
    // says.
    int cantidad;  // -1: no value at all
    QStringList nombres, rutas;
    QStringList entradas;
    bool mensaje, ejecutado;
  };
  // Cases: no count; a zero count with a listed entry, which shows no menu; a count with no
  // entries, which gets numbered default names and fails to run; an unreachable program; and a
  // command that creates the marker file.
  const Caso casos[] = {
      {"ninguno", -1, {}, {}, {}, false, false},
      {"cero", 0, {"Uno"}, {"/bin/true"}, {}, false, false},
      {"dos sin nombre",
       2,
       {},
       {},
       {"&1. Complemento Nro. 1", "&2. Complemento Nro. 2"},
       true,
       false},
      {"inexistente", 1, {"Roto"}, {"/no/existe/complemento --x"}, {"&1. Roto"}, true, false},
      {"válido", 1, {"Marca"}, {"/usr/bin/touch \"" + marca + "\""}, {"&1. Marca"}, false, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    QFile::remove(marca);
    auto& conf = qv::qvConfiguracion();
    // The whole section is removed so each case starts from only the keys it writes.
    conf.EliminarSeccion("Complementos");
    if (c.cantidad >= 0) conf.Escribir(aj::ComplementosCantidad, c.cantidad);
    for (int i = 0; i < c.nombres.size(); ++i) {
      conf.Escribir(aj::ComplementoNombre(i), c.nombres[i]);
      conf.Escribir(aj::ComplementoRuta(i), c.rutas[i]);
    }
    TfrmPrincipal& v = crear();
    QMenu* menu = v.Menu("&Complementos");
    EXPECT_EQ(menu->menuAction()->isVisible(), !c.entradas.isEmpty());
    EXPECT_EQ(entradas(*menu), c.entradas);
    if (c.entradas.isEmpty()) continue;
    QAction* primera = menu->actions().first();
    // The status tip repeats the entry's name without its four-character prefix, e.g. "&1. Marca"
    // gives "Marca".
    EXPECT_EQ(primera->statusTip(), "Ejecuta el complemento " + primera->text().mid(4));
    prueba::Mensajes mensajes;
    primera->trigger();
    ASSERT_EQ(mensajes.vistos.size(), c.mensaje ? 1 : 0);
    if (c.mensaje) {
      EXPECT_EQ(mensajes.vistos[0].texto,
                "No se pudo ejecutar el complemento seleccionado. Es posible que haya sido "
                "desinstalado. Ante cualquier duda, consulte con el administrador.");
    }
    // The started program may finish after trigger returns, so the marker is polled up to 100
    // times at 20 ms, about two seconds, and only when a run is expected.
    for (int espera = 0; c.ejecutado && espera < 100 && !QFile::exists(marca); ++espera)
      QTest::qWait(20);
    EXPECT_EQ(QFile::exists(marca), c.ejecutado);
    // A failed run does not remove the menu.
    EXPECT_TRUE(menu->menuAction()->isVisible()) << "the menu stays";
  }
}

TEST_F(Principal, HabilitacionPorDerechosYVentanasAbiertas) {
  // The hidden new-carrera command stays disabled with its entries, as hidden actions are.
  const QStringList gestion = {
      "actEliminarPresentacionCarrera", "actModificarInstitucion", "actGenerarDiscos",
      "actEliminarPresentacion",        "actNuevaPresentacionUA",  "actModificarPresentacionUA",
      "actModificarPresentacion",       "actImportarUA",           "actImportarCarrera"};
  // Commands that follow the ficha setting of the user's models right.
  const QStringList fichas = {"actImportarFicha", "actExportarFicha"};
  // Commands enabled only while some child window is open.
  const QStringList ventanas = {"actActualizarDatos",
                                "actInformacionRequerida",
                                "actCerrarPresentacion",
                                "actExplorador",
                                "actSecciones",
                                "actImprimirPresentacion",
                                "actAgrandarFuente",
                                "actReducirFuente",
                                "actMosaicoH",
                                "actMosaicoV",
                                "actCascada",
                                "actMinimizarTodo",
                                "actOrganizarIconos"};
  struct Caso {
    const std::string* usuario;  // nullptr: before the sign-in
    bool gestion, fichas;
  };
  const auto& u = usuariosPrincipal();
  // The first case has no signed-in user; ninguno lacks every right; the two models users differ
  // only in their fourth argument, which decides the ficha commands.
  const Caso casos[] = {{nullptr, false, false},
                        {&u.ninguno, false, false},
                        {&u.clientes, true, true},
                        {&u.modelosSinFicha, true, false},
                        {&u.modelosConFicha, true, true}};
  // Checks the three groups and the indicators submenu against the expected flags; cuando names
  // the moment in failure output.
  const auto revisar = [&](TfrmPrincipal& v, bool g, bool f, bool abierta, const char* cuando) {
    for (const QString& n : gestion)
      EXPECT_EQ(v.Accion(n)->isEnabled(), g) << cuando << n.toStdString();
    for (const QString& n : fichas)
      EXPECT_EQ(v.Accion(n)->isEnabled(), f) << cuando << n.toStdString();
    for (const QString& n : ventanas)
      EXPECT_EQ(v.Accion(n)->isEnabled(), abierta) << cuando << n.toStdString();
    EXPECT_EQ(v.Menu("Generar indicadores")->menuAction()->isEnabled(), abierta) << cuando;
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.usuario ? *c.usuario : "sin sesión");
    if (c.usuario) ingresar(*c.usuario);
    TfrmPrincipal& v = crear();
    revisar(v, c.gestion, c.fichas, false, "sin ventanas");
    // A plain MDI child, not a presentation, is enough to enable the window-dependent commands.
    auto* hija = new QMdiSubWindow;
    hija->setAttribute(Qt::WA_DeleteOnClose);
    v.mdiArea->addSubWindow(hija);
    hija->show();
    esperar(20);  // the idle update
    revisar(v, c.gestion, c.fichas, true, "con una ventana");
    // Explorer is checked before the last window closes, to show that closing clears it.
    v.Accion("actExplorador")->setChecked(true);
    hija->close();
    esperar(20);
    revisar(v, c.gestion, c.fichas, false, "al cerrar la última");
    EXPECT_FALSE(v.Accion("actExplorador")->isChecked());
    // The session is closed so the next case signs in from a clean state.
    if (c.usuario) cliente.Desconectar();
  }
}

TEST_F(Principal, SalirPreguntaYCierraLasVentanasAntesDeBorrarTemporales) {
  const QString pregunta = "¿Está seguro que desea salir de la aplicación?";
  struct Caso {
    int respuesta;
    bool cerrable, cerrada;
  };
  // Cases: a No answer closes nothing; Yes with an unclosable child closes the first child but
  // keeps the window and the temporary folder; Yes with both closable closes everything and
  // removes the folder.
  const Caso casos[] = {
      {qv::IDNO, true, false}, {qv::IDYES, false, false}, {qv::IDYES, true, true}};
  for (const auto& c : casos) {
    // The temporary folder is recreated each case, since a successful exit deletes it.
    qv::qvCrearTemporal();
    TfrmPrincipal& v = crear();
    v.show();
    QPointer<PresentacionFalsa> a = abrir(v, "USR_32_A");
    QPointer<PresentacionFalsa> b = abrir(v, "USR_32_B");
    b->cerrable = c.cerrable;
    prueba::Mensajes mensajes(c.respuesta);
    v.Accion("actSalir")->trigger();
    ASSERT_EQ(mensajes.vistos.size(), 1);
    EXPECT_EQ(mensajes.vistos[0].texto, pregunta);
    // Closed children are deleted through deleteLater; flushing deferred deletes makes their
    // QPointers null before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(v.isVisible(), !c.cerrada);
    EXPECT_EQ(a.isNull(), c.respuesta == qv::IDYES) << "the children close first";
    EXPECT_EQ(QFileInfo::exists(qv::qvCarpetaTemporales()), !c.cerrada);
    // The survivor is made closable again so it can go when its window is destroyed.
    if (b) b->cerrable = true;
  }
  // The temporary folder is recreated for the tests that follow.
  qv::qvCrearTemporal();
}

TEST_F(Principal, PresentacionYaAbiertaSinImportarMayusculas) {
  TfrmPrincipal& v = crear();
  abrir(v, "USR_32_Clinica");
  QList<std::tuple<QString, int, bool>> creadas;
  // The static hook replaces real creation and records the base, carrera and highlight flag of
  // each request.
  TfrmPrincipal::CrearPresentacion = [&](const QString& base, int carrera, bool resaltar) {
    creadas.append({base, carrera, resaltar});
  };
  const QString aviso =
      "La presentación seleccionada ya se encuentra abierta. Es necesario cerrarla para continuar.";
  struct Caso {
    QString base;
    bool abierta;
  };
  // The open base matches in any letter case; an unopened name and an empty one are not open and
  // show no notice.
  const Caso casos[] = {
      {"USR_32_Clinica", true}, {"usr_32_clinica", true}, {"USR_32_Otra", false}, {"", false}};
  for (const auto& c : casos) {
    prueba::Mensajes mensajes;
    EXPECT_EQ(v.PresentacionAbierta(c.base), c.abierta) << c.base.toStdString();
    EXPECT_EQ(mensajes.vistos.size(), c.abierta ? 1 : 0);
    if (c.abierta) {
      EXPECT_EQ(mensajes.vistos[0].texto, aviso);
    }
  }
  // This capture absorbs the already-open notice from the first call below.
  prueba::Mensajes mensajes;
  // Differently cased, this names the open presentation, so nothing is created.
  v.AbrirUnidadAcademica("usr_32_CLINICA");
  v.AbrirPresentacionUA("USR_32_Otra");
  v.AbrirPresentacionCarrera("USR_32_Otra", 7);
  // The hook is cleared before the checks so a failing expectation cannot leave it set for later
  // tests.
  TfrmPrincipal::CrearPresentacion = nullptr;
  // A unit opens with carrera 0; both requests ask for highlighting.
  EXPECT_EQ(creadas, (QList<std::tuple<QString, int, bool>>{{"USR_32_Otra", 0, true},
                                                            {"USR_32_Otra", 7, true}}));
  EXPECT_TRUE(v.Accion("actExplorador")->isChecked()) << "a carrera opens with its explorer";
}

TEST_F(Principal, ListaDeVentanasConSusTitulosActuales) {
  TfrmPrincipal& v = crear();
  v.show();
  PresentacionFalsa* a = abrir(v, "USR_32_A");
  PresentacionFalsa* b = abrir(v, "USR_32_B");
  a->setWindowTitle("Clínica - Medicina");
  QMenu* menu = v.Menu("&Ventana");
  // The list is rebuilt on aboutToShow, so emitting it stands in for opening the menu.
  emit menu->aboutToShow();
  // The seven fixed entries are skipped; the rest are the windows in order of addition.
  QList<QAction*> lista = menu->actions().mid(7);
  ASSERT_EQ(lista.size(), 2);
  EXPECT_EQ(lista[0]->text(), "Clínica - Medicina");
  EXPECT_EQ(lista[1]->text(), "USR_32_B");
  EXPECT_FALSE(lista[0]->isChecked());
  EXPECT_TRUE(lista[1]->isChecked()) << "the active window is marked";
  // Triggering an entry activates its window.
  lista[0]->trigger();
  EXPECT_EQ(v.mdiArea->currentSubWindow(), a);
  b->setWindowTitle("Otra");
  emit menu->aboutToShow();
  lista = menu->actions().mid(7);
  // A rebuild replaces the old entries instead of appending, so the count stays at two.
  ASSERT_EQ(lista.size(), 2) << "the list is made afresh";
  EXPECT_EQ(lista[1]->text(), "Otra");
  EXPECT_TRUE(lista[0]->isChecked());
}

TEST_F(Principal, ExploradorSeccionesYResaltarVanALaPresentacionActiva) {
  TfrmPrincipal& v = crear();
  v.show();
  PresentacionFalsa* p = abrir(v, "USR_32_A");
  p->arbol = true;
  p->barra = false;
  // ActualizarAcciones reads the active presentation's state into the checkable actions.
  v.ActualizarAcciones(false);
  EXPECT_TRUE(v.Accion("actExplorador")->isChecked()) << "Explorador is the sheet tree";
  EXPECT_FALSE(v.Accion("actSecciones")->isChecked()) << "Secciones is the side bar";
  // Triggering toggles each check and forwards the new state: the explorer goes true to false, the
  // sections false to true, the highlight from unchecked to checked.
  v.Accion("actExplorador")->trigger();
  v.Accion("actSecciones")->trigger();
  v.Accion("actInformacionRequerida")->trigger();
  EXPECT_EQ(p->pedidos, QStringList({"explorador 0", "secciones 1", "requeridos 1"}));
}

TEST_F(Principal, AnexosSiguenALaVentanaActiva) {
  ingresar(prueba::usuarios().administrador);
  const QString con = "USR_32_PrAnexosSi", sin = "USR_32_PrAnexosNo";
  // Both aliases name the same connection; only one loses its Anexos table.
  cliente.nxsSesion.AddAlias(con, "a");
  cliente.nxsSesion.AddAlias(sin, "a");
  comoPropietario(cliente.nxsSesion.EsquemaServidor(sin), "DROP TABLE Anexos");
  TqvListaModulos listaCon, listaSin;
  listaCon.Agregar(TdmSolicitudes::CrearSinAbrir(&cliente.nxsSesion, con));
  listaSin.Agregar(TdmSolicitudes::CrearSinAbrir(&cliente.nxsSesion, sin));
  {
    TfrmPrincipal& v = crear();
    v.show();
    PresentacionFalsa* a = abrir(v, con);
    a->lista = &listaCon;
    PresentacionFalsa* b = abrir(v, sin);
    b->lista = &listaSin;
    QAction* anexos = v.Accion("actAdjuntarAnexos");
    // Visiting a, b, then a again checks the visibility in both directions.
    for (PresentacionFalsa* p : {a, b, a}) {
      v.mdiArea->setActiveSubWindow(p);
      // Waiting lets the activation handling run before the check.
      QTest::qWait(20);
      EXPECT_EQ(anexos->isVisible(), p == a) << p->BaseDatos().toStdString();
    }
    // The window is destroyed here, while the module lists the presentations point at still exist.
    ventana.reset();
  }
  listaCon.LiberarModulos();
  listaSin.LiberarModulos();
  cliente.nxsSesion.DeleteAlias(con);
  cliente.nxsSesion.DeleteAlias(sin);
}

TEST_F(Principal, PreferenciasAplicadas) {
  struct Caso {
    int estilo;
    const char* nombre;  // the style's name, or its variant's
  };
  // The numbers are the stored style settings and the names the styles they should give; 9 is
  // expected to give the same style as 3, and 2 the desktop's own.
  const Caso casos[] = {{0, "fusion-plano"},  {1, "fusion-ultraplano"},
                        {4, "fusion-office"}, {2, ""},
                        {3, "windows"},       {9, "windows"}};
  auto& conf = qv::qvConfiguracion();
  // Stored 0x0000FF is expected back as the gradient's first colour, red 255, so the low byte is
  // read as red.
  conf.EscribirEntero("VentanaPrincipal", "E_Fondo1", 0x0000FF);
  conf.EscribirEntero("BaseDatos", "LineasLog", 37);
  TfrmPrincipal& v = crear();
  PresentacionFalsa* p = abrir(v, "USR_32_A");
  for (const auto& c : casos) {
    conf.Escribir(aj::E_EstiloVisual, c.estilo);
    v.AplicarPreferencias();
    const QStyle* estilo = QApplication::style();
    const QString nombre = QString::fromLatin1(c.nombre);
    // The desktop's own style is checked only for being a named style that is not one of the
    // fusion variants.
    if (c.estilo == 2)
      EXPECT_TRUE(!estilo->name().isEmpty() && !estilo->objectName().startsWith("fusion-"))
          << "the desktop's own";
    else if (nombre.startsWith("fusion"))
      EXPECT_EQ(estilo->objectName(), nombre);
    else
      EXPECT_EQ(estilo->name().toLower(), nombre) << c.estilo;
  }
  const QGradient* degradado = v.mdiArea->background().gradient();
  ASSERT_NE(degradado, nullptr);
  EXPECT_EQ(degradado->stops().first().second, QColor(255, 0, 0));
  EXPECT_EQ(degradado->stops().last().second, QColor(113, 111, 100));
  EXPECT_EQ(qv::LineasLogUsuario(), 37);
  // Each AplicarPreferencias call is forwarded once to the open presentation, so the count equals
  // the number of cases.
  EXPECT_EQ(p->pedidos.count("preferencias"), int(std::size(casos)));
  // The log line count is a global, so it is put back for later tests.
  qv::FijarLineasLogUsuario(100);
}

TEST_F(Principal, AyudaYSoporte) {
  prueba::CarpetaTrabajo sistema;
  qv::qvFijarCarpetaSistema(sistema.ruta());
  const QString ayuda = sistema.ruta() + "32.html";
  const QString fallo =
      "No se pudo abrir el manual de ayuda. Contáctese con el Soporte Técnico para obtener más "
      "información. (";
  {
    Escritorio escritorio;
    prueba::Mensajes mensajes;
    // With no help file in the system folder the call shows the failure text ending in "(2)" and
    // opens nothing.
    TfrmPrincipal::AbrirAyuda();
    ASSERT_EQ(mensajes.vistos.size(), 1);
    EXPECT_EQ(mensajes.vistos[0].texto, fallo + "2)") << "no help file";
    EXPECT_TRUE(escritorio.abiertos.isEmpty());
  }
  prueba::escribir(ayuda, "<html></html>");
  {
    // With the file present but the desktop refusing it, the text ends in "(31)".
    Escritorio rechaza(false);
    prueba::Mensajes mensajes;
    TfrmPrincipal::AbrirAyuda();
    ASSERT_EQ(mensajes.vistos.size(), 1);
    EXPECT_EQ(mensajes.vistos[0].texto, fallo + "31)") << "nothing took it";
  }
  {
    Escritorio escritorio;
    prueba::Mensajes mensajes;
    // An unknown context number is reported as not handled; the known one opens the manual at its
    // fragment without a message.
    EXPECT_FALSE(TfrmPrincipal::SolicitudAyuda(1));
    EXPECT_TRUE(TfrmPrincipal::SolicitudAyuda(1241140));
    QUrl tema = QUrl::fromLocalFile(ayuda);
    tema.setFragment("Topic17");
    EXPECT_EQ(escritorio.abiertos, QList<QUrl>{tema});
    EXPECT_TRUE(mensajes.vistos.isEmpty());
  }
  // The system folder is reset before the support case, which does not use it.
  qv::qvFijarCarpetaSistema({});
  {
    Escritorio escritorio;
    TfrmPrincipal& v = crear();
    v.Accion("actSoporteTecnico")->trigger();
    ASSERT_EQ(escritorio.ejecutados.size(), 1);
    const QStringList& correo = escritorio.ejecutados[0];
    // The mail is started as the xdg-email program; subject and body are the values following
    // their flags.
    EXPECT_EQ(correo[0], "xdg-email");
    EXPECT_EQ(correo[correo.indexOf("--subject") + 1], "Soporte técnico");
    const QString cuerpo = correo[correo.indexOf("--body") + 1];
    // The body starts with five blank lines and a 64-dash rule, for the user to write above it.
    EXPECT_TRUE(cuerpo.startsWith("\r\n\r\n\r\n\r\n\r\n" + QString(64, '-')))
        << cuerpo.left(20).toStdString();
    EXPECT_EQ(correo.last(), qv::qvCorreoSoporte());
  }
}

TEST_F(Principal, PrimeraPinturaAbreElAsistenteInstitucionalConLaTablaVacia) {
  ingresar(prueba::usuarios().administrador);
  // Emptying the institution table is the condition for the assistant to open.
  prueba::servidorCompartido().consultar("DELETE FROM sis_32.InstitucionDatosGenerales");
  int asistente = 0;
  // The hook replaces the real assistant and counts calls; it is cleared before the final checks.
  TfrmPrincipal::AsistenteInstitucional = [&] { ++asistente; };
  TfrmPrincipal& v = crear();
  v.show();
  // Right after show nothing has been called, since the check runs after the first paint.
  EXPECT_EQ(asistente, 0) << "the first paint is queued after the first show";
  // 700 ms gives the queued first paint and its handling time to run.
  QTest::qWait(700);
  TfrmPrincipal::AsistenteInstitucional = nullptr;
  EXPECT_EQ(asistente, 1);
  // The query used for the check is left closed afterwards.
  EXPECT_FALSE(cliente.nxqInstitucionDatosGenerales->Active());
}

TEST_F(Principal, EstiloDeGrillaYGloboDeAyuda) {
  TfrmPrincipal& v = crear();
  QTableView grilla;
  // Aplicar sets the grid's palette and font and gives the header the same font.
  v.EstilosGrilla.Aplicar(grilla);
  EXPECT_EQ(v.EstilosGrilla.Nombre, "Windows Standard");
  EXPECT_EQ(grilla.palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
  EXPECT_EQ(grilla.palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
  EXPECT_EQ(grilla.palette().color(QPalette::Inactive, QPalette::Highlight), QColor(166, 202, 240));
  EXPECT_EQ(grilla.horizontalHeader()->palette().color(QPalette::Button), QColor(236, 233, 216));
  EXPECT_EQ(grilla.font().family(), "Tahoma");
  EXPECT_EQ(grilla.font().pointSize(), 8);
  EXPECT_EQ(grilla.horizontalHeader()->font(), grilla.font());

  v.show();
  QPushButton boton("?", &v);
  boton.setGeometry(40, 80, 20, 20);
  boton.show();
  // The long text checks wrapping: the balloon stays at most 300 pixels wide.
  v.msgPuntos->Mostrar(&boton, QString("Texto de ayuda largo. ").repeated(20));
  EXPECT_TRUE(v.msgPuntos->isVisible());
  EXPECT_LE(v.msgPuntos->width(), 300);
  EXPECT_EQ(v.msgPuntos->font().family(), "Tahoma");
  EXPECT_EQ(v.msgPuntos->palette().color(QPalette::WindowText),
            QToolTip::palette().color(QPalette::ToolTipText));
  const QPoint centro = boton.mapToGlobal(boton.rect().center());
  // The balloon opens with its top at or below the centre of the button it points at.
  EXPECT_GE(v.msgPuntos->geometry().top(), centro.y()) << "below the control it points at";
}

TEST_F(Principal, FranjaLateralDelMenuPresentacion) {
  TfrmPrincipal& v = crear();
  QMenu* menu = v.Menu("&Presentación");
  // The menu is shown so grab renders its real painting, strip included.
  menu->show();
  const QImage imagen = menu->grab().toImage();
  menu->hide();
  // The leftmost pixel at mid-height lies in the strip, which is black; the left margin of at
  // least 23 pixels keeps entries clear of it.
  EXPECT_EQ(QColor(imagen.pixel(0, imagen.height() / 2)), QColor(Qt::black));
  EXPECT_GE(menu->contentsMargins().left(), 23);
}

}  // namespace
