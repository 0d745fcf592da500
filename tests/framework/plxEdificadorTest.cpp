/*
 * Tests the sheet builder and its administrator with a fixture that copies the fixture definition
 * files into a temporary work folder and hosts four builders in a shown window. The fixture writes
 * every signal, callback, message and builder-service call into one string journal. Each test
 * drives the administrator by opening builders, switching views, toggling the required marks,
 * checking or printing. It then compares the journal, the open index, the active count and the
 * visible panels with what it expects. The fixture replaces the global message presenter and
 * builder services and restores the previous ones in its destructor, so a test may install empty
 * services freely.
 */
#include "framework/plxEdificador.h"

#include "core/qvCarpetas.h"
#include "core/qvExcepciones.h"
#include "core/qvMensaje.h"
#include "framework/plxClasses.h"
#include "framework/plxContenedores.h"
#include "platform/db/DBCtrls.h"
#include "plxPruebaDatos.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <ostream>

// Readable QStrings in the tests' failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

using namespace plx;

namespace {

// The fixtures path comes from a build macro joined by literal concatenation. The trailing slash
// matters because file names are appended to it directly when they are copied.
const QString kFixtures = FORMALIA_FIXTURES "/plx/edificador/";

// The check tree that the tests install: it writes what it is asked to the journal and reports
// one message per sheet it informs on.
class ArbolDePrueba : public IArbolCamposFaltantes {
 public:
  // Both members are references, so the presenter and the journal must outlive the tree. The
  // fixture's journal member does, because the fixture also owns the services that create trees.
  ArbolDePrueba(TComponentePresentadorMVP& presentador, QStringList& diario)
      : presentador_(presentador), diario_(diario) {}
  void Verificar(const TListaModulos& modulos) override {
    // Records the sheet name, the presenter's table count and the module count, for example
    // "verificar Portada.plx tablas 1 modulos 2" with the fixture's two modules.
    diario_ << QStringLiteral("verificar %1 tablas %2 modulos %3")
                   .arg(Nombre())
                   .arg(presentador_.GetTablas().size())
                   .arg(modulos.size());
  }
  // A sheet without a source gives an empty second argument, hence the trailing space in
  // expectations such as "informar Portada.plx ".
  void Informar(QStringList& mensajes, const QString& fuente, const TListaModulos&) override {
    diario_ << QStringLiteral("informar %1 %2").arg(Nombre(), fuente);
    // Exactly one message is added per call, so the tests can count the sheets informed on from
    // the message list.
    mensajes << "falta en " + Nombre();
  }
  // Uses the name of the file actually found, so "plx\\FICHAS.plx" is reported as "Fichas.plx".
  QString Nombre() const { return plxNombreSinCarpeta(presentador_.GetArchivo().NombreArchivo()); }

 private:
  TComponentePresentadorMVP& presentador_;
  QStringList& diario_;
};

// A host window with four builders in two views over the fixture files, copied into a work folder
// of their own: 0 "Portada" and 1 "Fichas" (one sheet per record of ndsFichas) in view 0,
// 2 "Institucional" and 3 "Anexo" in view 1. Every event, hook and message goes to the journal.
class Anfitrion : public ::testing::Test {
 protected:
  // The temporary directory is declared before the window, so it exists when the constructor body
  // uses its path, and it is destroyed after every other member.
  Anfitrion() : ventana(std::make_unique<QWidget>()) {
    // The work folder is set before any builder is given a file, because relative names like
    // "PLX\\Portada.plx" are resolved against it.
    qv::qvFijarCarpetaTrabajo(trabajo.path());
    QDir(trabajo.path()).mkdir("PLX");
    // Every fixture file lands in a "PLX" subfolder; the registrations below spell that folder and
    // the names with mixed case and separators on purpose.
    for (const QString& nombre : QDir(kFixtures).entryList(QDir::Files))
      QFile::copy(kFixtures + nombre, trabajo.path() + "/PLX/" + nombre);
    ventana->resize(800, 600);
    // The window is shown because a panel's isVisible() is true only when all of its ancestors are
    // shown; the panel checks in later tests depend on this.
    ventana->show();

    unidad = datos.Fuente("Unidad");
    // The single "ABC" row of Unidad is what the conditions of Portada read; changing it to "xyz"
    // flips which points show.
    TModulosDePrueba::Consulta(unidad)->filas = {{1, "ABC"}};
    fichas = datos.Fuente("Fichas");
    // Two rows, so the many-record sheet can be emptied one deletion at a time.
    TModulosDePrueba::Consulta(fichas)->filas = {{1, "uno"}, {2, "dos"}};
    administrador = new TplxAdministrador(datos.Modulo());
    administrador->Modulos() = datos.modulos;
    administrador->Vistas() = QStringList{"Presentación por carrera", "Presentación institucional"};
    struct Alta {
      const char* archivo;
      const char* fuente;
      int vista;
    };
    // The order gives the indices 0 to 3, and the view field splits them two per view. Only Fichas
    // has a source.
    for (const Alta& alta :
         {Alta{"PLX\\Portada.plx", "", 0}, Alta{"plx\\FICHAS.plx", "ndsFichas", 0},
          Alta{"PLX/Institucional.plx", "", 1}, Alta{"PLX\\Anexo.plx", "", 1}}) {
      // Agregar returns the new builder, whose index is its position; a fifth builder therefore
      // gets index 4.
      TplxEdificador& edificador = administrador->Edificadores().Agregar();
      edificador.SetArchivo(alta.archivo);
      edificador.SetFuente(alta.fuente);
      edificador.SetVista(alta.vista);
    }
    administrador->SetPariente(ventana.get());
    // The host is set before initialization so that views built later attach to the window.
    administrador->InicializarEdificadores();
    // Listeners are attached only after initialization, so the journal holds only what the tests
    // themselves trigger.
    Escuchar();
    // Every message is auto-accepted with IDOK. The flags are written in hexadecimal, which is why
    // the no-sheets message ends in "||40": an empty title and flags 0x40.
    anteriorMensajes = qv::qvFijarPresentadorMensajes(
        [this](const QString& texto, const QString& titulo, int banderas) {
          diario << QStringLiteral("mensaje %1|%2|%3").arg(texto, titulo).arg(banderas, 0, 16);
          return qv::IDOK;
        });
    anteriorServicios = plxFijarServiciosEdificador(
        {[this](TComponentePresentadorMVP& presentador) {
           // A fresh tree is made for each presenter, all sharing the fixture's journal.
           return std::make_shared<ArbolDePrueba>(presentador, diario);
         },
         [this](TComponentePresentadorMVP& presentador, IArbolCamposFaltantes&) {
           // The tree argument is ignored; only the marked sheet's name is logged.
           diario << "marcar " + plxNombreSinCarpeta(presentador.GetArchivo().NombreArchivo());
         },
         [this](TComponentePresentadorMVP& presentador, bool incluirDatos, const QString& fuente,
                TDataSet* datosImpresos, int tamanio) {
           // Logs the sheet name, the data flag as 0 or 1, the font-like second argument, and the
           // printed data set's name or "ninguno" when it is null.
           diario << QStringLiteral("imprimir %1 %2 %3 %4 %5")
                         .arg(plxNombreSinCarpeta(presentador.GetArchivo().NombreArchivo()))
                         .arg(incluirDatos)
                         .arg(fuente, datosImpresos ? datosImpresos->Name() : "ninguno")
                         .arg(tamanio);
         }});
  }
  // The body runs before any member is destroyed, so the services and presenter captured from this
  // fixture are uninstalled while the journal still exists.
  ~Anfitrion() override {
    plxFijarServiciosEdificador(anteriorServicios);
    qv::qvFijarPresentadorMensajes(anteriorMensajes);
    qv::qvFijarCarpetaTrabajo({});
  }

  // The signal and the callback of each event are both journaled, so the expectations pin their
  // order too: every "gancho" entry comes right before its "AlAbrirCerrarPLX" entry.
  void Escuchar() {
    QObject::connect(administrador, &TplxAdministrador::GanchoAbrirCerrar,
                     [this](QObject* sender, int indice, bool abrir) {
                       EXPECT_EQ(sender, administrador);
                       diario << QStringLiteral("gancho %1 %2").arg(indice).arg(abrir);
                     });
    QObject::connect(administrador, &TplxAdministrador::GanchoCambiarVista,
                     [this](QObject* sender, int vista) {
                       EXPECT_EQ(sender, administrador);
                       diario << QStringLiteral("gancho vista %1").arg(vista);
                     });
    QObject::connect(administrador, &TplxAdministrador::GanchoActivado,
                     [this](QObject* sender, int indice) {
                       EXPECT_EQ(sender, administrador);
                       diario << QStringLiteral("activado %1").arg(indice);
                     });
    administrador->AlAbrirCerrarPLX = [this](QObject* Sender, int AIndice, bool AAbrir) {
      EXPECT_EQ(Sender, administrador);
      diario << QStringLiteral("AlAbrirCerrarPLX %1 %2").arg(AIndice).arg(AAbrir);
    };
    administrador->AlCambiarVista = [this](QObject* Sender, int AVista) {
      EXPECT_EQ(Sender, administrador);
      diario << QStringLiteral("AlCambiarVista %1").arg(AVista);
    };
    // AlBloquearPLX is the permission step. The checks below hold at the moment it runs, and the
    // optional hook lets a test refuse, fail or make the sheet read-only.
    administrador->AlBloquearPLX = [this](QObject* Sender, int AIndice) {
      EXPECT_EQ(Sender, administrador);
      // The builder that was open is closed by now, and the new one not active yet.
      for (int i = 0; i < administrador->Edificadores().Count(); ++i)
        EXPECT_FALSE(Edificador(i).Activo()) << i;
      // Its notices show over the normal pointer.
      EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
      diario << QStringLiteral("AlBloquearPLX %1").arg(AIndice);
      // Whatever alBloquear throws propagates out of this callback into the administrator's
      // opening code.
      if (alBloquear) alBloquear(AIndice);
    };
  }

  TplxEdificador& Edificador(int i) { return administrador->Edificadores()[i]; }
  // Adds each builder's Activo() as 0 or 1; the tests expect at most one.
  int Activos() {
    int activos = 0;
    for (int i = 0; i < administrador->Edificadores().Count(); ++i)
      activos += Edificador(i).Activo();
    return activos;
  }
  // Opens a builder and forgets what that wrote to the journal.
  void Abierto(int indice) {
    administrador->AbrirEdificador(indice);
    // Clearing after opening keeps the opening's own events out of the expectations that follow.
    diario.clear();
  }
  // The data edits of the open sheet's container for an event number, when it is shown.
  QList<TDBEdit*> Edits(int indice, int evento) {
    // A null container means that event's container is not shown. The search is recursive, so
    // nested edits count.
    TPanelContenedor* contenedor = Edificador(indice).GetVistaFormulario().GetContenedor(evento);
    return contenedor ? contenedor->findChildren<TDBEdit*>() : QList<TDBEdit*>{};
  }

  QTemporaryDir trabajo;
  std::unique_ptr<QWidget> ventana;
  TModulosDePrueba datos;
  // Data sources of the test modules, kept so that tests can change their rows.
  TDataSource* unidad;
  TDataSource* fichas;
  TplxAdministrador* administrador;
  QStringList diario;
  // Empty by default, in which case the permission step only journals.
  std::function<void(int)> alBloquear;
  qv::PresentadorMensajes anteriorMensajes;
  TplxServiciosEdificador anteriorServicios;
};

}  // namespace

// ---- The definition file ----------------------------------------------------------------------

TEST_F(Anfitrion, ElArchivoSeResuelveUnaVezEnLaCarpetaDeTrabajo) {
  // The same resolved absolute path is expected for every spelling that names the copied file.
  const QString portada = trabajo.path() + "/PLX/Portada.plx";
  struct Caso {
    QString archivo;
    QString existente;
  };
  // Relative names with either separator and any case, the absolute path and a work-folder prefix
  // all resolve. A missing file, an empty or blank name and the bare folder all give an empty
  // string.
  const Caso casos[] = {
      {"PLX\\Portada.plx", portada},
      {"plx\\PORTADA.PLX", portada},
      {"PLX/Portada.plx", portada},
      {portada, portada},
      {qv::qvCarpetaTrabajo() + "plx/portada.plx", portada},
      {"PLX\\NoExiste.plx", ""},
      {"", ""},
      {"  ", ""},
      {"PLX", ""},
      {trabajo.path() + "/PLX", ""},
  };
  // A fifth, uninitialized builder is used, so the four fixture builders stay untouched.
  TplxEdificador& edificador = administrador->Edificadores().Agregar();
  for (const Caso& caso : casos) {
    edificador.SetArchivo(caso.archivo);
    EXPECT_EQ(edificador.ArchivoExistente(), caso.existente) << caso.archivo.toStdString();
  }

  // Preparing takes the file found; preparing again leaves the name as it is.
  edificador.SetArchivo("plx\\portada.plx");
  // Looping twice checks that a second Inicializar keeps the resolved name and still loads the
  // same four points.
  for (int vez = 0; vez < 2; ++vez) {
    edificador.Inicializar();
    EXPECT_EQ(edificador.Archivo(), portada);
    EXPECT_EQ(edificador.GetPresentador().CantidadPuntos(), 4);
  }
  for (const QString& sinArchivo :
       {QString(), QStringLiteral("PLX"), QStringLiteral("PLX\\No.plx")}) {
    edificador.SetArchivo(sinArchivo);
    // A name that resolves to nothing makes Inicializar throw, and the stored name stays as given.
    EXPECT_THROW(edificador.Inicializar(), EplxError) << sinArchivo.toStdString();
    EXPECT_EQ(edificador.Archivo(), sinArchivo);
  }
}

TEST_F(Anfitrion, NombreMostradoYValoresIniciales) {
  // The display name is the found file's name, followed by the source in parentheses when there is
  // one.
  EXPECT_EQ(Edificador(1).NombreMostrado(), "Fichas.plx (ndsFichas)");
  EXPECT_EQ(Edificador(2).NombreMostrado(), "Institucional.plx");
  TplxEdificador& nuevo = administrador->Edificadores().Agregar();
  EXPECT_EQ(nuevo.NombreMostrado(), "Sin archivo");
  // These are the defaults of a freshly added builder. Its index is 4 because four builders
  // already exist.
  EXPECT_EQ(nuevo.Borde(), 4);
  EXPECT_EQ(nuevo.Vista(), 0);
  EXPECT_EQ(nuevo.Categoria(), 0);
  EXPECT_FALSE(nuevo.SoloLectura());
  EXPECT_FALSE(nuevo.Activo());
  EXPECT_EQ(nuevo.Indice(), 4);

  // A bare administrator without a parent shows the defaults: one category, one view, nothing
  // current or open.
  TplxAdministrador solo(nullptr);
  EXPECT_EQ(solo.objectName(), "plxAdministrador");
  EXPECT_EQ(solo.Categorias(), QStringList{"Fichas"});
  EXPECT_EQ(solo.Vistas(), QStringList{"Vista única"});
  EXPECT_EQ(solo.VistaActual(), -1);
  EXPECT_EQ(solo.IndiceAbierto(), -1);
  EXPECT_EQ(solo.Version(), "5.30");
  EXPECT_FALSE(solo.Automatico());
  EXPECT_FALSE(solo.MostrarRequeridos());
}

// ---- Opening, closing and switching views -------------------------------------------------------

TEST_F(Anfitrion, SecuenciasDeEventos) {
  // Each case starts from a reset state, optionally opens a builder, runs one action, and compares
  // the journal and the open index.
  struct Caso {
    const char* nombre;
    int abiertoAntes;  // -1: none
    std::function<void(TplxAdministrador&)> accion;
    QStringList esperado;
    int abiertoDespues;
  };
  // The sequences show the protocol. Changing view announces the view, closes the open sheet, asks
  // permission, then opens and activates the view's first sheet. Direct opening skips the
  // permission. Turning on the required marks reopens with permission, verifying and marking
  // between the opening and the activation.
  const Caso casos[] = {
      {"la primera vista abre su primera ficha, con permiso",
       -1,
       [](TplxAdministrador& a) { a.ActivarVista(0); },
       {"gancho vista 0", "AlCambiarVista 0", "AlBloquearPLX 0", "gancho 0 1",
        "AlAbrirCerrarPLX 0 1", "activado 0"},
       0},
      {"otra vista cierra la abierta antes del permiso",
       0,
       [](TplxAdministrador& a) { a.ActivarVista(1); },
       {"gancho vista 1", "AlCambiarVista 1", "gancho 0 0", "AlAbrirCerrarPLX 0 0",
        "AlBloquearPLX 2", "gancho 2 1", "AlAbrirCerrarPLX 2 1", "activado 2"},
       2},
      {"la misma vista no avisa el cambio",
       1,
       [](TplxAdministrador& a) {
         // The first call changes the view; the second, to the same view, skips the view notices
         // but still closes and reopens sheet 0 with permission.
         a.ActivarVista(0);
         a.ActivarVista(0);
       },
       {"gancho vista 0", "AlCambiarVista 0", "gancho 1 0", "AlAbrirCerrarPLX 1 0",
        "AlBloquearPLX 0", "gancho 0 1", "AlAbrirCerrarPLX 0 1", "activado 0", "gancho 0 0",
        "AlAbrirCerrarPLX 0 0", "AlBloquearPLX 0", "gancho 0 1", "AlAbrirCerrarPLX 0 1",
        "activado 0"},
       0},
      {"una vista sin fichas lo dice y deja la abierta",
       0,
       [](TplxAdministrador& a) { a.ActivarVista(2); },
       {"gancho vista 2", "AlCambiarVista 2",
        "mensaje No se encontraron formularios en la vista que ha decidido activar.||40"},
       0},
      {"marcar requeridos reabre la ficha con un solo permiso",
       0,
       [](TplxAdministrador& a) { a.SetMostrarRequeridos(true); },
       {"gancho 0 0", "AlAbrirCerrarPLX 0 0", "AlBloquearPLX 0", "gancho 0 1",
        "AlAbrirCerrarPLX 0 1", "verificar Portada.plx tablas 1 modulos 2", "marcar Portada.plx",
        "activado 0"},
       0},
      {"marcar requeridos sin ficha abierta no abre ninguna",
       -1,
       [](TplxAdministrador& a) { a.SetMostrarRequeridos(true); },
       {},
       -1},
      {"abrir otra ficha no pide permiso",
       0,
       [](TplxAdministrador& a) { a.AbrirEdificador(1); },
       {"gancho 0 0", "AlAbrirCerrarPLX 0 0", "gancho 1 1", "AlAbrirCerrarPLX 1 1", "activado 1"},
       1},
      {"abrir la abierta la cierra y la abre",
       3,
       [](TplxAdministrador& a) { a.AbrirEdificador(3); },
       {"gancho 3 0", "AlAbrirCerrarPLX 3 0", "gancho 3 1", "AlAbrirCerrarPLX 3 1", "activado 3"},
       3},
      {"activar un edificador es abrirlo",
       0,
       [](TplxAdministrador& a) { a.SetEdificadorActivo(&a.Edificadores()[2]); },
       {"gancho 0 0", "AlAbrirCerrarPLX 0 0", "gancho 2 1", "AlAbrirCerrarPLX 2 1", "activado 2"},
       2},
      {"activar ninguno cierra sin eventos",
       2,
       [](TplxAdministrador& a) { a.SetEdificadorActivo(nullptr); },
       {},
       -1},
      {"un indice fuera de rango no hace nada",
       1,
       [](TplxAdministrador& a) {
         // Index 4 is one past the last builder and -1 is below the first; neither changes the
         // open sheet.
         a.AbrirEdificador(4);
         a.AbrirEdificador(-1);
       },
       {},
       1},
      {"un archivo que no existe no hace nada",
       1,
       [](TplxAdministrador& a) {
         // Changes the file after initialization; opening then does nothing and sheet 1 stays
         // open.
         a.Edificadores()[3].SetArchivo("PLX\\Perdido.plx");
         a.AbrirEdificador(3);
       },
       {},
       1},
      {"una vista cuya primera ficha no existe deja la abierta",
       0,
       [](TplxAdministrador& a) {
         // Sheet 2 is view 1's first; with its file missing, the view change is still announced
         // but sheet 0 stays open.
         a.Edificadores()[2].SetArchivo("PLX\\Perdido.plx");
         a.ActivarVista(1);
       },
       {"gancho vista 1", "AlCambiarVista 1"},
       0},
  };
  // Files changed by earlier cases are restored and the state is reset, so each case is
  // independent of the previous one.
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    administrador->SetMostrarRequeridos(false);
    administrador->SetEdificadorActivo(nullptr);
    Edificador(2).SetArchivo("PLX\\Institucional.plx");
    Edificador(3).SetArchivo("PLX\\Anexo.plx");
    if (caso.abiertoAntes >= 0) administrador->AbrirEdificador(caso.abiertoAntes);
    // The journal is cleared after setup, so only the action's events are compared.
    diario.clear();
    caso.accion(*administrador);
    EXPECT_EQ(diario, caso.esperado);
    EXPECT_EQ(administrador->IndiceAbierto(), caso.abiertoDespues);
    EXPECT_EQ(administrador->EdificadorActivo(),
              caso.abiertoDespues < 0 ? nullptr : &Edificador(caso.abiertoDespues));
    EXPECT_EQ(Activos(), caso.abiertoDespues < 0 ? 0 : 1);
    // Exactly the open builder's panel must be visible; the others must be hidden or never built.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(Edificador(i).GetVistaFormulario().GetPanelFinal()->isVisible(),
                i == caso.abiertoDespues)
          << i;
  }
}

TEST_F(Anfitrion, ElPermisoDejaLaFichaCerradaOSoloLectura) {
  // The handler refuses the sheet: none is left open and nothing of it is built.
  Abierto(0);
  // EAbort from the permission step is swallowed: the sheet is not opened and none of its
  // containers is built.
  alBloquear = [](int) { throw qv::EAbort(); };
  administrador->ActivarVista(1);
  EXPECT_EQ(diario, (QStringList{"gancho vista 1", "AlCambiarVista 1", "gancho 0 0",
                                 "AlAbrirCerrarPLX 0 0", "AlBloquearPLX 2"}));
  EXPECT_EQ(administrador->IndiceAbierto(), -1);
  EXPECT_EQ(Activos(), 0);
  EXPECT_TRUE(Edificador(2).GetVistaFormulario().GetContenedores().isEmpty());

  // Another failure of the handler reaches the caller, with none open.
  Abierto(1);
  alBloquear = [](int) { throw EplxError("sin servidor"); };
  // Any other exception from the permission step reaches the caller, again with nothing left open.
  EXPECT_THROW(administrador->ActivarVista(0), EplxError);
  EXPECT_EQ(administrador->IndiceAbierto(), -1);
  EXPECT_EQ(Activos(), 0);

  // The handler makes the sheet read-only: the opening keeps it so, also when the sheet opens
  // again to show the required marks.
  alBloquear = [this](int indice) { Edificador(indice).SetSoloLectura(true); };
  administrador->ActivarVista(1);
  EXPECT_TRUE(Edificador(2).SoloLectura());
  EXPECT_TRUE(Edificador(2).GetVistaFormulario().GetSoloLectura());
  // ASSERT so that front() is never called on an empty list.
  ASSERT_FALSE(Edits(2, 30).isEmpty());
  EXPECT_TRUE(Edits(2, 30).front()->isReadOnly());
  // Turning on the marks reopens sheet 2 with a new permission step, which sets read-only again.
  administrador->SetMostrarRequeridos(true);
  EXPECT_TRUE(Edificador(2).SoloLectura());
  EXPECT_TRUE(Edits(2, 30).front()->isReadOnly());

  // A refusal of the reopening leaves none open either.
  alBloquear = [](int) { throw qv::EAbort(); };
  // Turning off the marks reopens as well, and this refusal leaves nothing open.
  administrador->SetMostrarRequeridos(false);
  EXPECT_EQ(administrador->IndiceAbierto(), -1);
  EXPECT_EQ(Activos(), 0);

  // Closed, the view is writable again.
  EXPECT_FALSE(Edificador(2).SoloLectura());
}

TEST_F(Anfitrion, CadaActivacionEvaluaLasCondicionesAntesDelGanchoActivado) {
  // What a listener of each hook sees of the points 2 and 4 of "Portada".
  QStringList visto;
  // Points 2 and 4 of Portada are indices 1 and 3; the string joins their Visible flags, so "10"
  // means point 2 shown and point 4 hidden.
  const auto puntos = [this] {
    TComponentePresentadorMVP& presentador = Edificador(0).GetPresentador();
    return QStringLiteral("%1%2")
        .arg(presentador.GetPunto(1)->Visible)
        .arg(presentador.GetPunto(3)->Visible);
  };
  QObject::connect(administrador, &TplxAdministrador::GanchoAbrirCerrar,
                   [&](QObject*, int indice, bool abrir) {
                     if (indice == 0 && abrir) visto << "abrir " + puntos();
                   });
  QObject::connect(administrador, &TplxAdministrador::GanchoActivado, [&](QObject*, int indice) {
    EXPECT_TRUE(Edificador(indice).Activo());
    visto << "activado " + puntos();
  });

  administrador->AbrirEdificador(0);
  // When the opening hook fires both points still show; by the activation the conditions have run.
  // With Unidad at "ABC", point 2 shows and point 4 hides.
  EXPECT_EQ(visto, (QStringList{"abrir 11", "activado 10"}));
  EXPECT_FALSE(Edits(0, 11).isEmpty());
  EXPECT_TRUE(Edits(0, 15).isEmpty());

  // With the value changed, the reopening hook still sees the last evaluation ("10"), and the
  // activation gives the opposite ("01").
  TModulosDePrueba::Consulta(unidad)->filas = {{1, "xyz"}};
  visto.clear();
  administrador->AbrirEdificador(0);
  EXPECT_EQ(visto, (QStringList{"abrir 10", "activado 01"}));
  EXPECT_TRUE(Edits(0, 11).isEmpty());
  // The edits of events 11 and 15 follow the points, so hidden points leave no shown container.
  EXPECT_FALSE(Edits(0, 15).isEmpty());
}

TEST_F(Anfitrion, EvaluarCondicion) {
  struct Caso {
    const char* nombre;
    int punto;
    int subPunto;
    bool inicio;
    bool esperado;
  };
  // The inicio field is the value mostrar has before the call. Without a condition it stays as it
  // was; a missing source keeps it true; a missing field keeps it as it was; a different sub-point
  // hides it; all conditions must hold unless they are joined with OR.
  const Caso casos[] = {
      {"sin condicion queda como estaba", 0, -1, false, false},
      {"sin condicion queda como estaba", 0, -1, true, true},
      {"el valor se compara sin mayusculas", 1, -1, true, true},
      {"una fuente ausente no cuenta pero guarda su numero", 2, -1, false, true},
      {"un campo ausente no cuenta", 2, 0, false, false},
      {"un campo ausente no cuenta", 2, 0, true, true},
      {"un sub-punto distinto se oculta", 2, 1, true, false},
      {"todas deben cumplirse sin OperadorOR", 3, -1, true, false},
  };
  // A closed data set is opened to read its value.
  Edificador(0).GetPresentador().CerrarTablas();
  // ASSERT the data set is closed, so the cases also check that evaluation opens it to read the
  // value.
  ASSERT_FALSE(unidad->DataSet()->Active());
  for (const Caso& caso : casos) {
    bool mostrar = caso.inicio;
    Edificador(0).EvaluarCondicion(caso.punto, caso.subPunto, mostrar);
    EXPECT_EQ(mostrar, caso.esperado) << caso.nombre << " " << caso.inicio;
  }

  // The whole sheet: the handler is asked for every point and for the sub-points of the visible
  // ones, and has the last word.
  QStringList preguntas;
  // The handler sees the value computed so far and may change it. Hiding point 0 here overrides
  // its unconditioned true, which the last check confirms.
  Edificador(0).AlMostrarPunto = [&](TplxPuntoInformacion anterior, TplxPuntoInformacion nuevo,
                                     bool& mostrar) {
    EXPECT_EQ(anterior, (TplxPuntoInformacion{-1, -1}));
    preguntas << QStringLiteral("%1.%2 %3").arg(nuevo.Punto).arg(nuevo.SubPunto).arg(mostrar);
    if (nuevo.Punto == 0) mostrar = false;
  };
  Edificador(0).EvaluarCondiciones();
  // Sub-points 2.0 and 2.1 are asked about because point 2 is visible; point 3 comes out false, so
  // none of its sub-points are asked about.
  EXPECT_EQ(preguntas, (QStringList{"0.-1 1", "1.-1 1", "2.-1 1", "2.0 1", "2.1 0", "3.-1 0"}));
  EXPECT_FALSE(Edificador(0).GetPresentador().GetPunto(0)->Visible);
}

// ---- The sheet of many records ----------------------------------------------------------------

TEST_F(Anfitrion, LaFichaSeDeshabilitaMientrasSuFuenteEstaVacia) {
  // ASSERT cannot be used inside a lambda returning bool, so an empty list is flagged with EXPECT
  // and treated as not enabled.
  const auto habilitada = [this] {
    const QList<TDBEdit*> edits = Edits(1, 20);
    EXPECT_FALSE(edits.isEmpty());
    return !edits.isEmpty() && edits.front()->isEnabled();
  };
  TDataSet& registros = *fichas->DataSet();
  administrador->AbrirEdificador(1);
  // While it is open, the builder's data source shows the same data set as the Fichas source.
  EXPECT_EQ(Edificador(1).GetFuenteDatos().DataSet(), &registros);
  EXPECT_TRUE(habilitada());

  registros.First();
  registros.Delete();
  EXPECT_TRUE(habilitada());
  // The second deletion empties the data set, and the sheet's edits become disabled.
  registros.Delete();
  EXPECT_TRUE(registros.IsEmpty());
  EXPECT_FALSE(habilitada());

  // While the data set's controls are disabled its changes are not looked at.
  registros.DisableControls();
  registros.Append();
  registros.FieldByName("Valor")->SetAsString("tres");
  registros.Post();
  // Posting a record while controls are disabled must not re-enable the sheet; the change is only
  // seen after EnableControls.
  EXPECT_FALSE(habilitada());
  registros.EnableControls();
  EXPECT_TRUE(habilitada());

  // A sheet opened over an empty source starts disabled; closed, it no longer follows the source.
  TModulosDePrueba::Consulta(fichas)->filas = {};
  // Opening over a source with no rows starts disabled, without any change event being needed.
  administrador->AbrirEdificador(1);
  EXPECT_FALSE(habilitada());
  administrador->AbrirEdificador(0);
  // Opening sheet 0 closes sheet 1, whose data source then shows no data set.
  EXPECT_EQ(Edificador(1).GetFuenteDatos().DataSet(), nullptr);
}

// ---- The required-information check and printing ------------------------------------------------

TEST_F(Anfitrion, VerificarRequeridosRecorreLaVistaYNoDejaNingunaAbierta) {
  struct Caso {
    int vista;
    QStringList diario;
    QStringList mensajes;
  };
  // The progress steps by 100 divided by the four builders for every builder, including those
  // outside the checked view, and ends with -1. Only builders of the checked view report a state,
  // a verification and a report. The messages are appended after the existing ones.
  const Caso casos[] = {
      {0,
       {"progreso 0", "estado 0", "verificar Portada.plx tablas 1 modulos 2",
        "informar Portada.plx ", "progreso 25", "estado 1",
        "verificar Fichas.plx tablas 1 modulos 2", "informar Fichas.plx ndsFichas", "progreso 50",
        "progreso 75", "progreso -1"},
       {"falta en Portada.plx", "falta en Fichas.plx"}},
      {1,
       {"progreso 0", "progreso 25", "progreso 50", "estado 2",
        "verificar Institucional.plx tablas 1 modulos 2", "informar Institucional.plx ",
        "progreso 75", "estado 3", "verificar Anexo.plx tablas 1 modulos 2", "informar Anexo.plx ",
        "progreso -1"},
       {"falta en Institucional.plx", "falta en Anexo.plx"}},
  };
  administrador->AlProgreso = [this](int posicion) {
    diario << QStringLiteral("progreso %1").arg(posicion);
  };
  administrador->AlEstado = [this](int indice, TplxPuntoInformacion, TplxAbrirOperacion operacion) {
    // Only the composite-creation stage is logged, giving one "estado" entry per loaded builder.
    if (operacion == fcoCrearCompuesto) diario << QStringLiteral("estado %1").arg(indice);
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.vista);
    // A sheet of the other view is open beforehand, so the check must also close a sheet it does
    // not verify.
    Abierto(caso.vista == 0 ? 2 : 0);
    QStringList mensajes{"previo"};
    administrador->VerificarRequeridos(caso.vista, mensajes);
    EXPECT_EQ(diario, caso.diario);
    EXPECT_EQ(mensajes, QStringList{"previo"} + caso.mensajes);
    // After a check nothing is open and no panel shows, whatever was open before.
    EXPECT_EQ(administrador->IndiceAbierto(), -1);
    EXPECT_EQ(Activos(), 0);
    for (int i = 0; i < 4; ++i)
      EXPECT_FALSE(Edificador(i).GetVistaFormulario().GetPanelFinal()->isVisible()) << i;
  }
}

TEST_F(Anfitrion, ImprimirLlevaLosRegistrosDeLaFuente) {
  administrador->AbrirEdificador(1);
  diario.clear();
  // Including data passes the source's data set; the second call passes none, so the service logs
  // "ninguno".
  Edificador(1).Imprimir(true, "Arial", true, 10);
  Edificador(1).Imprimir(false, "Tahoma", false, 8);
  EXPECT_EQ(diario, (QStringList{"imprimir Fichas.plx 1 Arial nxqFichas 10",
                                 "imprimir Fichas.plx 0 Tahoma ninguno 8"}));
}

TEST_F(Anfitrion, SinVerificacionNiImpresionInstaladasLoDiceConUnError) {
  // Empty services; the fixture's destructor puts back the ones that were there before.
  plxFijarServiciosEdificador({});
  administrador->AbrirEdificador(0);
  EXPECT_THROW(Edificador(0).PrepararVerificacion(), EplxError);
  EXPECT_THROW(Edificador(0).Imprimir(true, "Tahoma", false, 8), EplxError);
  QStringList mensajes;
  // The check fails on its first builder, adds no message, and still leaves nothing open.
  EXPECT_THROW(administrador->VerificarRequeridos(0, mensajes), EplxError);
  EXPECT_EQ(administrador->IndiceAbierto(), -1);
  EXPECT_TRUE(mensajes.isEmpty());
}

// ---- Relays and loading -----------------------------------------------------------------------

TEST_F(Anfitrion, ReenviaLosEventosDeSuVistaYSusEtapas) {
  TplxEdificador& edificador = Edificador(0);
  QStringList recibidos;
  // All five control-event slots of the view are relayed to this one callback with their event IDs
  // unchanged.
  edificador.AlControlEvento = [&](QObject* control,
                                   const TplxControlEventoInformacion& informacion) {
    recibidos
        << QStringLiteral("control %1 %2").arg(control->objectName()).arg(informacion.EventoID);
  };
  edificador.AlDetalleIniciar = [&](TplxPuntoInformacion punto) {
    recibidos << QStringLiteral("iniciar %1").arg(punto.Punto);
  };
  edificador.AlDetalleCerrar = [&](const TplxDetalleCerrarInformacion& informacion) {
    recibidos << QStringLiteral("cerrar %1 %2 %3")
                     .arg(informacion.Punto)
                     .arg(informacion.PuntoRaiz)
                     .arg(informacion.Resultado);
  };
  TplxEventosVista& eventos = edificador.GetVistaFormulario().Eventos();
  QObject emisor;
  emisor.setObjectName("boton");
  TplxControlEventoInformacion informacion;
  int numero = 0;
  for (TplxControlEvento* evento : {&eventos.AlEvento1, &eventos.AlEvento2, &eventos.AlNavegar,
                                    &eventos.AlCambiarValor, &eventos.AlControlEvento}) {
    informacion.EventoID = ++numero;
    (*evento)(&emisor, informacion);
  }
  eventos.AlDetalleIniciar({3, -1});
  // The fields are point 2, root point 1 and result 1; the relay passes them through unchanged.
  eventos.AlDetalleCerrar({2, 1, 1, nullptr});
  EXPECT_EQ(recibidos,
            (QStringList{"control boton 1", "control boton 2", "control boton 3", "control boton 4",
                         "control boton 5", "iniciar 3", "cerrar 2 1 1"}));

  // The load stages of the presenter reach the administrator with the builder's index.
  QList<int> indices;
  QList<int> progreso;
  administrador->AlEstado = [&](int AIndice, TplxPuntoInformacion, TplxAbrirOperacion) {
    indices << AIndice;
  };
  administrador->AlProgreso = [&](int AProgreso) { progreso << AProgreso; };
  // Opening builder 3 relays the presenter's load stages with index 3, and the progress ends with
  // -1.
  administrador->AbrirEdificador(3);
  ASSERT_FALSE(indices.isEmpty());
  EXPECT_EQ(indices, QList<int>(indices.size(), 3));
  ASSERT_FALSE(progreso.isEmpty());
  EXPECT_EQ(progreso.back(), -1);
}

TEST_F(Anfitrion, AlCargarTomaElDuenioComoAnfitrionYAbreSolo) {
  QWidget duenio;
  // The parent widget is given as the owner, and no host is set.
  auto* automatico = new TplxAdministrador(&duenio);
  automatico->Modulos() = datos.modulos;
  automatico->Edificadores().Agregar().SetArchivo("PLX\\Anexo.plx");
  QStringList eventos;
  automatico->AlAbrirCerrarPLX = [&](QObject*, int AIndice, bool AAbrir) {
    eventos << QStringLiteral("%1 %2").arg(AIndice).arg(AAbrir);
  };
  // Without a host a sheet still opens, on a widget of its own.
  automatico->InicializarEdificadores();
  automatico->AbrirEdificador(0);
  TVistaFormulario& vista = automatico->Edificadores()[0].GetVistaFormulario();
  ASSERT_TRUE(automatico->Edificadores()[0].Activo());
  EXPECT_FALSE(vista.GetContenedores().isEmpty());
  // Loading takes the owner as host and moves the open view onto it. Without the automatic flag,
  // this reports no further open or close.
  automatico->Cargado();
  EXPECT_EQ(automatico->Pariente(), &duenio);
  EXPECT_EQ(vista.GetPariente(), &duenio);
  EXPECT_EQ(eventos, QStringList{"0 1"});
  eventos.clear();

  automatico->SetPariente(nullptr);
  automatico->SetAutomatico(true);
  // With the automatic flag, loading again takes the owner as host and closes and reopens builder
  // 0, which stays active.
  automatico->Cargado();
  EXPECT_EQ(automatico->Pariente(), &duenio);
  EXPECT_EQ(eventos, (QStringList{"0 0", "0 1"}));
  EXPECT_TRUE(automatico->Edificadores()[0].Activo());
  EXPECT_EQ(vista.GetPariente(), &duenio);
}

TEST_F(Anfitrion, LaVistaDeUnEdificadorSeHaceAlAbrirloPorPrimeraVez) {
  // A builder that never opens puts nothing on its host: not when it is configured, nor when the
  // required-information check reads its definition.
  QWidget primero;
  QWidget segundo;
  auto* diferido = new TplxAdministrador(datos.Modulo());
  diferido->Modulos() = datos.modulos;
  diferido->SetPariente(&primero);
  TplxEdificador& edificador = diferido->Edificadores().Agregar();
  edificador.SetArchivo("PLX\\Anexo.plx");
  diferido->InicializarEdificadores();
  EXPECT_FALSE(edificador.SoloLectura());
  QStringList mensajes;
  // The check reads the definition and reports, yet places no widget on the host.
  diferido->VerificarRequeridos(0, mensajes);
  EXPECT_EQ(mensajes, QStringList{"falta en Anexo.plx"});
  EXPECT_TRUE(primero.findChildren<QWidget*>().isEmpty());

  // Its first opening shows the whole sheet on the host of that moment, with its events.
  diferido->SetPariente(&segundo);
  QStringList recibidos;
  edificador.AlControlEvento = [&](QObject*, const TplxControlEventoInformacion& informacion) {
    recibidos << QString::number(informacion.EventoID);
  };
  diferido->AbrirEdificador(0);
  TVistaFormulario& vista = edificador.GetVistaFormulario();
  EXPECT_TRUE(primero.findChildren<QWidget*>().isEmpty());
  EXPECT_EQ(vista.GetPariente(), &segundo);
  EXPECT_EQ(vista.GetPanelFinal()->parentWidget(), &segundo);
  EXPECT_FALSE(vista.GetPanelFinal()->isHidden());
  EXPECT_FALSE(vista.GetContenedores().isEmpty());
  EXPECT_EQ(vista.GetPresentador(), &edificador.GetPresentador());
  QObject emisor;
  TplxControlEventoInformacion informacion;
  informacion.EventoID = 7;
  // Events raised on the lazily built view still reach the builder's callback.
  vista.Eventos().AlControlEvento(&emisor, informacion);
  EXPECT_EQ(recibidos, QStringList{"7"});
  // Deleting the administrator takes the sheet's widgets off the host.
  delete diferido;
  EXPECT_TRUE(segundo.findChildren<QWidget*>().isEmpty());
}

TEST_F(Anfitrion, NingunEdificadorActivoFueraDeRango) {
  administrador->AbrirEdificador(3);
  ASSERT_EQ(administrador->EdificadorActivo(), &Edificador(3));
  // Clearing and adding one builder keeps the stored open index 3, but EdificadorActivo returns
  // null because index 3 no longer exists.
  administrador->Edificadores().Limpiar();
  administrador->Edificadores().Agregar();
  EXPECT_EQ(administrador->IndiceAbierto(), 3);
  EXPECT_EQ(administrador->EdificadorActivo(), nullptr);
}

TEST_F(Anfitrion, UnaFallaAlActivarLlegaAlLlamadorConLaVentanaLibre) {
  Abierto(0);
  plxFijarServiciosEdificador({});
  // The reopening fails for lack of services, after the opening has started. The checks below
  // require window updates, the panel's visibility and the cursor to be restored, with sheet 0
  // still open.
  EXPECT_THROW(administrador->SetMostrarRequeridos(true), EplxError);
  EXPECT_TRUE(ventana->updatesEnabled());
  EXPECT_TRUE(Edificador(0).GetVistaFormulario().GetPanelFinal()->isVisible());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(administrador->IndiceAbierto(), 0);
}

TEST_F(Anfitrion, SinAdministradorNoQuedaNadaEnElAnfitrion) {
  administrador->AbrirEdificador(0);
  ASSERT_FALSE(ventana->findChildren<QWidget*>("PanelFinal").isEmpty());
  // Deleting the administrator must remove every widget it put on the host, not only the final
  // panel.
  delete administrador;
  EXPECT_TRUE(ventana->findChildren<QWidget*>().isEmpty());
  ventana->update();
}

// The window around the host may hold its painting while a sheet opens (changing the programme in
// a presentation window does): once it lets go, the host and the sheet paint again.
TEST_F(Anfitrion, UnaFichaAbiertaBajoUnaVentanaSinActualizarVuelveAPintarseConElla) {
  // An intermediate host, so that updates are held by its parent window and not by the host
  // itself.
  auto* anfitrion = new QWidget(ventana.get());
  anfitrion->show();
  administrador->SetPariente(anfitrion);
  ventana->setUpdatesEnabled(false);
  Abierto(0);
  // Qt re-enables children's updates along with their parent only when they were not disabled
  // explicitly, so these checks hold only if the opening leaves no explicit disable on the host or
  // the panel.
  ventana->setUpdatesEnabled(true);
  EXPECT_TRUE(anfitrion->updatesEnabled());
  EXPECT_TRUE(Edificador(0).GetVistaFormulario().GetPanelFinal()->updatesEnabled());
}
