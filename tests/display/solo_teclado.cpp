// The desktop check of the keyboard alone, run by ./test through scripts/escritorio at 1024×768
// and at 800×600. The program starts as a user starts it and is driven by keys only, each sent
// where a keyboard's goes: to the window that has the focus, through the window system's key path
// (so shortcuts, default buttons and focus moves work as they do for a person); never to a named
// control, never with the mouse. Between keys the check looks only at what the screen tells a
// user: which control has the focus. The road: sign in, open the unit from "Presentaciones", open
// a sheet from the side bar (its first field takes the focus; Tab goes round the window through
// controls a user sees; one Escape out of a menu gives Tab back) and a point from the tree, enter
// a street in an edit, a number in a grid cell, a text in a memo and an option, export the
// point's report to PDF from its preview, step to the next record of a sheet of many by its
// navigator and back, and leave.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <functional>
#include <vector>

#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "core/qvFinalizar.h"
#include "framework/plxArbol.h"
#include "framework/plxBarraLateral.h"
#include "framework/plxEdificador.h"
#include "framework/plxNavegador.h"
#include "platform/db/DBCtrls.h"
#include "platform/db/DBGrids.h"
#include "session/FdmCliente.h"
#include "shell/FfrmAbrirPresentacionUA.h"
#include "shell/FfrmAsistenteInstitucional.h"
#include "shell/FfrmImprimir.h"
#include "shell/FfrmIniciarSesion.h"
#include "shell/FfrmPresentacion.h"
#include "shell/FfrmPrincipal.h"
#include "shell/FfrmSplash.h"
#include "shell/qvArranque.h"
#include "tests/display/Pantalla.h"
#include "tests/support/ServidorPrueba.h"

namespace {

constexpr int kEsperaMs = 30000;   // for each step
constexpr int kTeclasMax = 120;    // Tabs or arrows a step may press before it gives up
constexpr int kPausaTeclaMs = 40;  // between the characters of a text, as a quick typist types

// ---- the keyboard

// A key to the window that has the focus, as the window system delivers it.
void Tecla(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier) {
  if (QWindow* ventana = QGuiApplication::focusWindow())
    QTest::keyClick(ventana, tecla, modificadores);
}

bool escribiendo = false;  // while a text is typed, the next step waits

// Each character as its key with its text (accented letters too).
void Escribir(const QString& texto) {
  escribiendo = true;
  const auto fin = qScopeGuard([] { escribiendo = false; });
  for (const QChar c : texto) {
    QWindow* ventana = QGuiApplication::focusWindow();
    if (!ventana) return;
    const Qt::Key tecla = c == u' ' ? Qt::Key_Space
                          : c.unicode() < 128 && c.isLetterOrNumber()
                              ? Qt::Key(c.toUpper().unicode())
                              : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, ventana, tecla, QString(c), Qt::NoModifier);
    QTest::qWait(kPausaTeclaMs);
  }
}

// ---- what the screen shows

QWidget* Foco() {
  return QApplication::focusWidget();
}

template <class Clase>
Clase* FocoEs() {
  return dynamic_cast<Clase*>(Foco());
}

QString Describir(const QWidget* w) {
  if (!w) return QStringLiteral("(nada)");
  QString texto = QString::fromLatin1(w->metaObject()->className());
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) texto += " \"" + b->text() + '"';
  if (const auto* c = dynamic_cast<const TDBControl*>(w)) texto += " campo " + c->DataField();
  if (!w->objectName().isEmpty()) texto += " " + w->objectName();
  return texto;
}

// The modal dialog on top, of the class asked, once it is the active window (the one the keys
// reach); none otherwise.
template <class Clase>
Clase* Modal() {
  QWidget* modal = QApplication::activeModalWidget();
  return modal && modal == QApplication::activeWindow() && modal->windowHandle() &&
                 modal->windowHandle() == QGuiApplication::focusWindow()
             ? dynamic_cast<Clase*>(modal)
             : nullptr;
}

// The main window is the active one, with nothing modal over it and the splash gone.
bool PrincipalLibre() {
  return frmPrincipal && QApplication::activeWindow() == frmPrincipal &&
         QGuiApplication::focusWindow() == frmPrincipal->windowHandle() &&
         !QApplication::activeModalWidget() && !TfrmSplash::Visible();
}

TfrmPresentacion* Presentacion() {
  return frmPrincipal ? dynamic_cast<TfrmPresentacion*>(frmPrincipal->mdiArea->currentSubWindow())
                      : nullptr;
}

// A data edit of the field, one the user may write in.
bool EnEdicion(const char* campo) {
  const auto* edit = FocoEs<TDBEdit>();
  return edit && !edit->isReadOnly() && edit->DataField() == QLatin1String(campo);
}

// The open sheet's scroll host, where its fields are.
QWidget* HojaAbierta() {
  TfrmPresentacion* p = Presentacion();
  plx::TplxEdificador* edificador = p ? p->Administrador()->EdificadorActivo() : nullptr;
  return edificador ? edificador->GetVistaFormulario().GetScrollHost() : nullptr;
}

// A control a user sees: shown, of some size, and with some of it inside its window and not
// clipped away by the controls around it.
bool SeVe(const QWidget* w) {
  if (!w || !w->isVisible() || w->width() < 2 || w->height() < 2 || w->visibleRegion().isEmpty())
    return false;
  const QWidget* ventana = w->window();
  return ventana->rect().intersects(QRect(w->mapTo(ventana, QPoint()), w->size()));
}

// ---- the road

// One step: when listo holds, its keys go. Until then, the key of the step (Tab to move on, an
// arrow through a list) is pressed once a look, as a user looks at the screen after each key.
struct Paso {
  QString nombre;
  std::function<bool()> listo;
  std::function<void()> teclas;
  Qt::Key buscar = Qt::Key_unknown;  // Key_unknown: wait without pressing
  Qt::KeyboardModifiers modificadores = Qt::NoModifier;
};

// Looks every 50 ms. A step's keys may open a modal window whose loop runs inside them: the looks
// go on inside it (each look re-arms its own timer first), so the next step's keys answer it.
class Guion : public QObject {
 public:
  explicit Guion(std::vector<Paso> pasos) : pasos_(std::move(pasos)) {
    reloj_.start();
    Mirar();
  }
  QString fallo;
  QStringList hechos;
  bool Terminado() const { return siguiente_ == pasos_.size(); }

 private:
  void Mirar() {
    QTimer::singleShot(50, this, [this] { Mirar(); });
    if (ocupado_ || escribiendo || Terminado() || !fallo.isEmpty()) return;
    ocupado_ = true;
    Paso& paso = pasos_[siguiente_];
    if (paso.listo()) {
      ++siguiente_;
      hechos << paso.nombre;
      prueba::Pantalla::Escribir(QStringLiteral("PASO: ") + paso.nombre);
      reloj_.restart();
      pulsadas_ = 0;
      ocupado_ = false;
      if (paso.teclas) paso.teclas();
      return;
    }
    if (reloj_.elapsed() > kEsperaMs || pulsadas_ > kTeclasMax) {
      const QWindow* ventana = QGuiApplication::focusWindow();
      fallo = QStringLiteral(
                  "%1: no llegó; foco en %2; ventana activa %3; ventana del teclado %4; "
                  "modal %5; presentación %6")
                  .arg(paso.nombre, Describir(Foco()), Describir(QApplication::activeWindow()),
                       ventana ? ventana->title() : QStringLiteral("(ninguna)"),
                       Describir(QApplication::activeModalWidget()), Describir(Presentacion()));
      prueba::Pantalla::Escribir(QStringLiteral("FALLO: ") + fallo);
      ocupado_ = false;
      qv::qvFinalizarAplicacion();
      return;
    }
    if (paso.buscar != Qt::Key_unknown && QGuiApplication::focusWindow()) {
      ++pulsadas_;
      Tecla(paso.buscar, paso.modificadores);
    }
    ocupado_ = false;
  }

  std::vector<Paso> pasos_;
  size_t siguiente_ = 0;
  QElapsedTimer reloj_;
  int pulsadas_ = 0;
  bool ocupado_ = false;
};

TEST(SoloTeclado, DelIngresoALaSalidaSinRaton) {
  QTemporaryDir trabajo, runtime, salida;
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  qv::qvFijarCarpetaTrabajo(trabajo.path());
  qv::qvFijarCarpetaSistema(QStringLiteral(FORMALIA_CARPETA_PROGRAMA));
  qv::qvUsarConfiguracion(trabajo.filePath(QStringLiteral("config.ini")));
  prueba::ServidorPrueba servidor;
  auto& conf = qv::qvConfiguracion();
  conf.Escribir(qv::ajustes::PrimerUso, false);
  conf.Escribir(qv::ajustes::PrimerUsoRevision(), false);
  conf.Escribir(qv::ajustes::TipDelDia, false);
  conf.Escribir(qv::ajustes::Destino, QStringLiteral("127.0.0.1"));
  conf.Escribir(qv::ajustes::Puerto, servidor.puerto());
  servidor.grupo("Teclado", "IniciarClientes,AdministrarClientes");
  const QString usuario = QString::fromStdString(servidor.usuario("teclado", "clave", "Teclado"));
  const QString alias = QStringLiteral("USR_32_Teclado");
  const QString pdf = salida.filePath(QStringLiteral("punto.pdf"));
  QString esquema;
  QFile fixture(QStringLiteral(FORMALIA_FIXTURE_FICHAS));
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  const QString datos = QString::fromUtf8(fixture.readAll());

  std::vector<Paso> pasos;
  const auto agregar = [&](Paso paso) { pasos.push_back(std::move(paso)); };
  // Sign in: the user name has the focus; Tab to the password; Enter.
  agregar({"usuario", [] { return Modal<TfrmIniciarSesion>() && FocoEs<QLineEdit>(); },
           [&] { Escribir(usuario); }});
  agregar({"contraseña",
           [] {
             auto* login = Modal<TfrmIniciarSesion>();
             return login && Foco() == login->edtPassword;
           },
           [] {
             Escribir(QStringLiteral("clave"));
             Tecla(Qt::Key_Return);
           },
           Qt::Key_Tab});
  // The institution has no data yet: its wizard comes first; Escape leaves it and Enter confirms.
  agregar({"asistente", [] { return Modal<TfrmAsistenteInstitucional>() != nullptr; },
           [] { Tecla(Qt::Key_Escape); }});
  agregar({"salir del asistente", [] { return Modal<QMessageBox>() != nullptr; },
           [] { Tecla(Qt::Key_Return); }});
  // The presentation is made for the check, then the chooser comes by its shortcut; the unit's
  // list has the focus and Enter opens the unit.
  agregar({"presentaciones", [] { return PrincipalLibre(); },
           [&] {
             prueba::Pantalla::CrearPresentacion(alias, QStringLiteral("Facultad del Teclado"),
                                                 datos);
             esquema = dmCliente->nxsSesion.EsquemaServidor(alias);
             Tecla(Qt::Key_A, Qt::ControlModifier);
           }});
  agregar({"abrir la unidad",
           [] {
             auto* elegir = Modal<TfrmAbrirPresentacionUA>();
             return elegir && Foco() == elegir->grdUAs->View();
           },
           [] { Tecla(Qt::Key_Return); }});
  agregar({"ventana de la unidad",
           [] {
             TfrmPresentacion* p = Presentacion();
             return PrincipalLibre() && p && p->isVisible() &&
                    p->Administrador()->IndiceAbierto() >= 0;
           },
           {}});
  // The unit opens on its first sheet with the sheet's first field in focus.
  QPointer<QWidget> primerCampo;
  agregar({"primer campo",
           [&] {
             QWidget* hojaAbierta = HojaAbierta();
             if (!PrincipalLibre() || !hojaAbierta || !Foco() || !hojaAbierta->isAncestorOf(Foco()))
               return false;
             primerCampo = Foco();
             return true;
           },
           {}});
  // Every stop of Tab once round the window is a control the user sees, back to the first field.
  QStringList invisibles;
  int paradas = 0;
  agregar({"vuelta de Tab",
           [&] {
             if (paradas++ > 0 && !SeVe(Foco()))
               invisibles << Describir(Foco()) + " en " +
                                 Describir(Foco() ? Foco()->parentWidget() : nullptr);
             return paradas > 1 && Foco() == primerCampo;
           },
           {},
           Qt::Key_Tab});
  // Escape once out of a menu of the bar: Tab moves on from the field again.
  agregar({"menú", [&] { return PrincipalLibre() && Foco() == primerCampo; },
           [] { Tecla(Qt::Key_V, Qt::AltModifier); }});
  agregar({"escape del menú", [] { return QApplication::activePopupWidget() != nullptr; },
           [] { Tecla(Qt::Key_Escape); }});
  agregar({"tab tras el menú",
           [&] {
             return !QApplication::activePopupWidget() && PrincipalLibre() &&
                    Foco() == primerCampo;
           },
           [] { Tecla(Qt::Key_Tab); }});
  agregar({"tab vivo",
           [&] {
             QWidget* hojaAbierta = HojaAbierta();
             return PrincipalLibre() && Foco() && Foco() != primerCampo && hojaAbierta &&
                    hojaAbierta->isAncestorOf(Foco());
           },
           {}});
  // A sheet from the side bar: Tab to its group's header and Space, unless the group is open;
  // Tab to the sheet's button, Space. A sheet that opens then has its first field in focus.
  const auto hoja = [&](const QString& grupo, const QString& nombre, bool abre = true) {
    agregar({"grupo " + grupo,
             [grupo] {
               TfrmPresentacion* p = Presentacion();
               if (!p || !PrincipalLibre()) return false;
               auto* cabecera = FocoEs<QAbstractButton>();
               return (p->plxBarraLateral->itemText(p->plxBarraLateral->currentIndex()) == grupo) ||
                      (cabecera && cabecera->parentWidget() == p->plxBarraLateral &&
                       cabecera->text() == grupo);
             },
             [grupo] {
               TfrmPresentacion* p = Presentacion();
               if (p->plxBarraLateral->itemText(p->plxBarraLateral->currentIndex()) != grupo)
                 Tecla(Qt::Key_Space);
             },
             Qt::Key_Tab});
    agregar({"hoja " + nombre,
             [nombre] {
               auto* boton = FocoEs<plx::TBotonLateral>();
               return boton && boton->text() == nombre;
             },
             [] { Tecla(Qt::Key_Space); }, Qt::Key_Tab});
    agregar({"hoja " + nombre + " abierta",
             [nombre] {
               TfrmPresentacion* p = Presentacion();
               return PrincipalLibre() && p && p->Administrador()->EdificadorActivo() &&
                      p->Administrador()->EdificadorActivo()->GetPresentador().GetFicha().Nombre ==
                          nombre;
             },
             {}});
    if (abre)
      agregar({"hoja " + nombre + ", primer campo",
               [] {
                 QWidget* hojaAbierta = HojaAbierta();
                 return PrincipalLibre() && hojaAbierta && Foco() &&
                        hojaAbierta->isAncestorOf(Foco());
               },
               {}});
  };
  // A point from the tree: Tab to the tree (Shift+Tab back from the sheet's fields), then the
  // arrows to its row.
  const auto punto = [&](const QString& nombre, Qt::KeyboardModifiers modificadores) {
    agregar({"árbol " + nombre, [] { return FocoEs<plx::TArbolPLX>() != nullptr; }, {},
             Qt::Key_Tab, modificadores});
    agregar({"punto " + nombre,
             [nombre] {
               auto* arbol = FocoEs<plx::TArbolPLX>();
               return arbol && arbol->currentItem() && arbol->currentItem()->text(0) == nombre;
             },
             {},
             Qt::Key_Down});
  };
  hoja(QStringLiteral("Portada"), QStringLiteral("Portada"), false);
  punto(QStringLiteral("P.2"), Qt::NoModifier);
  agregar({"calle", [] { return EnEdicion("Calle"); },
           [] {
             Escribir(QStringLiteral("Avenida San Martín"));
             Tecla(Qt::Key_Tab);
           },
           Qt::Key_Tab});
  hoja(QStringLiteral("Formalia"), QStringLiteral("Punto 7"));
  punto(QStringLiteral("7.1"), Qt::ShiftModifier);
  agregar({"celda",
           [] {
             auto* edit = FocoEs<TDBEdit>();
             return edit && edit->objectName().startsWith(QLatin1String("CuadroInterno"));
           },
           [] {
             Escribir(QStringLiteral("321"));
             Tecla(Qt::Key_Tab);
           },
           Qt::Key_Tab});
  agregar({"memo",
           [] {
             auto* memo = FocoEs<TDBMemo>();
             return memo && memo->DataField() == QLatin1String("RequisitosAdmisionPostulantes");
           },
           [] {
             Tecla(Qt::Key_A, Qt::ControlModifier);
             Escribir(QStringLiteral("Entrevista y curso"));
           },
           Qt::Key_Tab});
  agregar({"opción",
           [] {
             auto* opcion = FocoEs<QRadioButton>();
             auto* grupo = opcion ? dynamic_cast<TDBRadioGroup*>(opcion->parentWidget()) : nullptr;
             return grupo && grupo->DataField() == QLatin1String("ExamenCondicionanteIngreso");
           },
           {},
           Qt::Key_Tab});
  agregar({"opción sí",
           [] {
             return FocoEs<QRadioButton>() &&
                    FocoEs<QRadioButton>()->text() == QStringLiteral("Sí");
           },
           [] {
             Tecla(Qt::Key_Space);
             Tecla(Qt::Key_Tab);
           },
           Qt::Key_Left});
  // The point's report: Ctrl+R, Enter on "Generar"; in the preview Tab to "Exportar a PDF",
  // Space; the file's name, Enter; Escape closes the preview.
  agregar(
      {"reporte", [] { return PrincipalLibre(); }, [] { Tecla(Qt::Key_R, Qt::ControlModifier); }});
  agregar(
      {"generar", [] { return Modal<TfrmImprimir>() != nullptr; }, [] { Tecla(Qt::Key_Return); }});
  agregar({"exportar a pdf",
           [] {
             auto* boton = FocoEs<QToolButton>();
             return boton && boton->defaultAction() &&
                    boton->defaultAction()->text() == QLatin1String("Exportar a PDF");
           },
           [] { Tecla(Qt::Key_Space); }, Qt::Key_Tab});
  agregar({"archivo", [] { return Modal<QFileDialog>() && FocoEs<QLineEdit>(); },
           [&] {
             Tecla(Qt::Key_A, Qt::ControlModifier);
             Escribir(pdf);
             Tecla(Qt::Key_Return);
           }});
  agregar({"cerrar la vista previa",
           [&] { return QFileInfo(pdf).size() > 0 && !Modal<QFileDialog>() && Modal<QDialog>(); },
           [] { Tecla(Qt::Key_Escape); }});
  // A sheet of many records: Alt+F to the navigator's list, Tab to "next" (first and previous
  // are off at the first record), Space; the focus stays in the navigator, on "previous", whose
  // Space goes back.
  hoja(QStringLiteral("Fichas"), QStringLiteral("Convenios"));
  // The navigator's count reads contador and the focus is on its button.
  const auto enFicha = [](const char* contador, auto boton) {
    auto* n = Foco() ? dynamic_cast<plx::TPanelNavegador*>(Foco()->parentWidget()) : nullptr;
    return n && n->Contador()->text() == QLatin1String(contador) && Foco() == (n->*boton)();
  };
  agregar({"lista de fichas", [] { return PrincipalLibre(); },
           [] { Tecla(Qt::Key_F, Qt::AltModifier); }});
  agregar(
      {"siguiente",
       [=] { return PrincipalLibre() && enFicha("1 de 2", &plx::TPanelNavegador::BotonSiguiente); },
       [] { Tecla(Qt::Key_Space); }, Qt::Key_Tab});
  agregar({"segunda ficha, en anterior",
           [=] { return enFicha("2 de 2", &plx::TPanelNavegador::BotonAnterior); },
           [] { Tecla(Qt::Key_Space); }});
  agregar({"primera ficha, en siguiente",
           [=] { return enFicha("1 de 2", &plx::TPanelNavegador::BotonSiguiente); },
           {}});
  // Leaving: Alt+F4 and Enter on the question.
  agregar({"salir", [] { return PrincipalLibre(); }, [] { Tecla(Qt::Key_F4, Qt::AltModifier); }});
  agregar({"confirmar la salida", [] { return Modal<QMessageBox>() != nullptr; },
           [] { Tecla(Qt::Key_Return); }});

  Guion guion(std::move(pasos));
  QTimer::singleShot(600000, [] {
    ADD_FAILURE() << "el recorrido no terminó a tiempo";
    qv::qvFinalizarAplicacion();
  });
  qvEjecutarPrograma({QStringLiteral("formalia")});

  EXPECT_EQ(guion.fallo.toStdString(), "");
  EXPECT_TRUE(guion.Terminado()) << guion.hechos.join(" | ").toStdString();
  EXPECT_EQ(invisibles.join(", ").toStdString(), "") << "Tab stops the user cannot see";
  QProcess texto;
  texto.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  texto.waitForFinished();
  EXPECT_TRUE(QString::fromUtf8(texto.readAllStandardOutput()).contains("Entrevista y curso"));
  ASSERT_FALSE(esquema.isEmpty());
  const std::string tabla = "\"" + esquema.toStdString() + "\".";
  const auto valor = [&](const std::string& sql) {
    const auto filas = servidor.consultar(sql);
    return filas.empty() || filas[0].empty() || !filas[0][0] ? std::string("(nulo)") : *filas[0][0];
  };
  EXPECT_EQ(valor("SELECT D.Calle FROM " + tabla + "UnidadesAcademicas U JOIN " + tabla +
                  "Domicilios D ON D.idDomicilios = U.idDomicilios"),
            "Avenida San Martín");
  EXPECT_EQ(valor("SELECT RequisitosAdmisionPostulantes FROM " + tabla + "AlumnosGraduadosUA"),
            "Entrevista y curso");
  EXPECT_EQ(valor("SELECT ExamenCondicionanteIngreso FROM " + tabla + "AlumnosGraduadosUA"), "t");
  EXPECT_EQ(valor("SELECT count(*) FROM " + tabla +
                  "AlumnosGraduadosUA WHERE 321 IN ("
                  "VacantesP7, PostulantesP7, IngresantesP7)"),
            "1");
}

}  // namespace
