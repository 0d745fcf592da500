// The questionnaire's sheets in the presentation window over a presentation filled by the fixture
// cuestionario/presentacion.sql: each sheet opened, its points visited from the tree (two records
// on the sheets of many), every detail point opened through its own openers (nested ones from
// their dialog, every grid's modify on a row of its own) and cancelled, every data-aware control
// bound, no error box and no failed table opening; and what the sheets decide by their data.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QDialog>
#include <QScrollArea>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QButtonGroup>
#include <QPushButton>
#include <map>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <optional>

#include "core/qvAplicacion.h"
#include "core/qvCarpetas.h"
#include "core/qvExcepciones.h"
#include "core/qvConfiguracion.h"
#include "core/qvLog.h"
#include "datamodel/FdmConvocatoria.h"
#include "platform/nx/nxDatabase.h"
#include "session/FdmSolicitudes.h"
#include "framework/plxAcciones.h"
#include "framework/plxArbol.h"
#include "framework/plxCelda.h"
#include "framework/plxBarraLateral.h"
#include "framework/plxClasses.h"
#include "framework/plxContenedores.h"
#include "framework/plxControl.h"
#include "framework/plxEdificador.h"
#include "framework/plxNavegador.h"
#include "framework/plxTexto.h"
#include "platform/db/DBCtrls.h"
#include "framework/plxVista.h"
#include "shell/FfrmPresentacion.h"
#include "shell/qvArranque.h"
#include "tests/cuestionario/plxCopiaRota.h"
#include "tests/cuestionario/plxHumo.h"
#include "tests/datamodel/PresentacionPrueba.h"
#include "tests/support/ErroresRegistrados.h"

namespace {

namespace aj = qv::ajustes;

const QString kFixture = FORMALIA_FIXTURES "/cuestionario/presentacion.sql";
// The fixture's programmes: the first has a common cycle.
constexpr int kConCiclo = 901, kSinCiclo = 902;

class Humo : public prueba::Presentacion {
 protected:
  Humo() : Presentacion("USR_32_HU") {}

  void SetUp() override {
    Presentacion::SetUp();
    qv::qvFijarPresentadorMensajes([this](const QString& texto, const QString& titulo, int) {
      mensajes << titulo + QStringLiteral(": ") + texto;
      return qv::IDYES;
    });
    qv::qvUsarConfiguracion(ajustes.filePath(QStringLiteral("config.ini")));
    qv::qvConfiguracion().Escribir(aj::TipDelDia, false);
    ASSERT_TRUE(plx::plxInstalarHojas(FORMALIA_PLX));
    ASSERT_TRUE(plx::plxEjecutarArchivo(base(), kFixture));
    qvConectarVentanas();
    // The institution's first-start wizard is not what these sheets are walked for.
    TfrmPrincipal::AsistenteInstitucional = {};
    errores.emplace();
    principal = std::make_unique<TfrmPrincipal>();
    principal->show();
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    qv::qvVaciarLog();
    mensajes.clear();
  }
  void TearDown() override {
    if (principal) principal->CerrarSinPreguntar();
    principal.reset();
    errores.reset();
    qv::qvUsarConfiguracion({});
    Presentacion::TearDown();
  }

  // The window on the programme (0: the academic unit), with the builder's sheet open.
  TfrmPresentacion& abrir(int carrera, int indice) {
    TfrmPresentacion* v = TfrmPresentacion::Abrir(alias, carrera, false);
    v->plxBarraLateral->Pulsar(indice);
    EXPECT_EQ(v->Administrador()->IndiceAbierto(), indice);
    return *v;
  }
  static plx::TplxEdificador& edificador(TfrmPresentacion& v, int indice) {
    return v.Administrador()->Edificadores()[indice];
  }
  static plx::TVistaFormulario& vista(TfrmPresentacion& v, int indice) {
    return edificador(v, indice).GetVistaFormulario();
  }

  // Shows the programme (0: the academic unit) in the open window, with the builder's sheet.
  static void cambiar(TfrmPresentacion& v, int carrera, int indice) {
    v.cmbCarreras->setCurrentIndex(v.cmbCarreras->findData(carrera));
    v.plxBarraLateral->Pulsar(indice);
    EXPECT_EQ(v.Administrador()->IndiceAbierto(), indice);
  }
  // Rows of a table as the window's own connection sees them, its open transactions included.
  static int contar(TfrmPresentacion& v, const QString& tabla) {
    return nxValor(v.ListaModulos()->ModuloSolicitudes()->ndbFormalia.Ejecutar(
                       QStringLiteral("SELECT count(*) FROM ") + tabla))
        .toInt();
  }

  // Focuses every row of the tree, which scrolls the sheet to its point.
  static void visitarArbol(TfrmPresentacion& v) {
    QList<QTreeWidgetItem*> filas;
    for (QTreeWidgetItemIterator it(v.plxArbol); *it; ++it) filas << *it;
    for (QTreeWidgetItem* fila : filas) v.plxArbol->setCurrentItem(fila);
  }

  // What went wrong while the window showed: error boxes, handled errors, failed openings.
  QStringList fallas() const {
    QStringList todas = errores->textos;
    for (const QString& m : mensajes)
      if (m.startsWith(QLatin1String("Error"))) todas << m;
    todas << qv::qvLineasLog().filter(QStringLiteral("plxAbrirTabla"));
    return todas;
  }

  QTemporaryDir ajustes;
  std::unique_ptr<TfrmPrincipal> principal;
  std::optional<prueba::ErroresRegistrados> errores;
};

// The detail points of a file (hidden points but the header).
QSet<int> PuntosDetalle(const QString& ruta) {
  plx::TArchivoPLX archivo;
  archivo.SetNombreArchivo(ruta);
  archivo.Abrir();
  archivo.Analizar();
  QSet<int> puntos;
  for (int i = 1; i < archivo.CantidadPuntos(); ++i)
    if (!archivo.GetPunto(i)->VisibleArchivo) puntos.insert(i);
  return puntos;
}

QString Lista(QList<int> puntos) {
  std::sort(puntos.begin(), puntos.end());
  QStringList textos;
  for (int p : puntos) textos << QString::number(p);
  return textos.join(' ');
}

// The navigator of the sheet's records (the class has no meta-object of its own).
plx::TPanelNavegador* Navegador(QWidget* raiz) {
  for (QWidget* control : raiz->findChildren<QWidget*>())
    if (auto* navegador = dynamic_cast<plx::TPanelNavegador*>(control)) return navegador;
  return nullptr;
}

// The add (1) or modify (2) button of the ABM grid over the source.
QPushButton* BotonDeGrilla(QWidget* raiz, const QString& fuente, int tipo) {
  for (QPushButton* boton : raiz->findChildren<QPushButton*>()) {
    const plx::TplxDatosControl* datos = plx::plxDatosControl(boton);
    if (datos && datos->Item && datos->Item->Entero(plx::Propiedad::BotonTipo) == tipo &&
        datos->Item->Lista(plx::Propiedad::TablaABM)
                .value(0)
                .compare(fuente, Qt::CaseInsensitive) == 0)
      return boton;
  }
  return nullptr;
}

// The points the tree lists.
QSet<int> PuntosDelArbol(TfrmPresentacion& v) {
  QSet<int> puntos;
  for (QTreeWidgetItemIterator it(v.plxArbol); *it; ++it) {
    const plx::TplxPuntoInformacion punto =
        plx::plxPuntoDeFila((*it)->data(0, Qt::UserRole).toInt());
    if (punto.SubPunto < 0) puntos.insert(punto.Punto);
  }
  return puntos;
}

// One sheet walked: the test of each builder of the questionnaire.
class Recorrido : public Humo {
 public:
  explicit Recorrido(int indice) : indice_(indice) {}

  void TestBody() override {
    const TdmEdificadorDef& def = qvConfiguracionConvocatoria().edificadores[indice_];
    const QString archivo = QString::fromLatin1(def.archivo).section(QLatin1Char('\\'), -1);
    TfrmPresentacion& v = abrir(def.vista == 0 ? kConCiclo : 0, indice_);
    ASSERT_EQ(v.Administrador()->IndiceAbierto(), indice_);
    plx::TRecorridoDialogos dialogos(edificador(v, indice_));
    QStringList sinEnlace;
    const int registros = def.fuente ? 2 : 1;
    for (int registro = 1; registro <= registros; ++registro) {
      SCOPED_TRACE(registro);
      if (registro > 1) {
        plx::TPanelNavegador* navegador = Navegador(v.pnlVista);
        ASSERT_NE(navegador, nullptr);
        TDataSet& datos = *navegador->DataSource()->DataSet();
        ASSERT_EQ(datos.RecNo(), 1);
        navegador->BotonSiguiente()->click();
        ASSERT_EQ(datos.RecNo(), 2) << "the fixture holds two records";
      }
      visitarArbol(v);
      sinEnlace << plx::plxControlesSinEnlace(
          v.pnlVista, QStringLiteral("%1 registro %2").arg(archivo).arg(registro));
      dialogos.PulsarAbridores(v.pnlVista);
    }
    const QSet<int> faltan =
        PuntosDetalle(QDir(FORMALIA_PLX).filePath(archivo)).subtract(dialogos.abiertos);
    EXPECT_EQ(Lista(faltan.values()), QString()) << "detail points never opened";
    EXPECT_EQ(Lista(dialogos.grillas.subtract(dialogos.modificadas).values()), QString())
        << "lines of ABM grids that never had a row to modify";
    EXPECT_EQ((sinEnlace + dialogos.sinEnlace).join('\n'), QString());
    EXPECT_EQ(dialogos.inesperados.join('\n'), QString());
    EXPECT_EQ(fallas().join('\n'), QString()) << mensajes.join('\n').toStdString();
  }

 private:
  int indice_;
};

const bool kRecorridos = [] {
  const auto& edificadores = qvConfiguracionConvocatoria().edificadores;
  for (int i = 0; i < int(edificadores.size()); ++i) {
    const std::string nombre = QString::fromLatin1(edificadores[i].archivo)
                                   .section('\\', -1)
                                   .section('.', 0, 0)
                                   .toStdString();
    testing::RegisterTest("RecorridoFicha", nombre.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                          [i]() -> Humo* { return new Recorrido(i); });
  }
  return true;
}();

// Sheet numbers of the builders these tests open.
constexpr int kPunto4 = 4, kPlanesEstudio = 6, kUAPunto6 = 14, kUAPunto9 = 17, kFichaDocente = 19,
              kActividades = 20, kInvestigacion = 22, kLaboratorios = 23, kCentrosAtencion = 24;

// Punto4's containers 101 and 102 follow the duration of the plan the sheet scrolls to: plans of
// 3 or 4 years hide both, 5 years shows 102 only, 6 both; 1 or 2 years change nothing.
TEST_F(Humo, Punto4MuestraLosAniosQueLaDuracionDelPlanPide) {
  struct Caso {
    int duracion;
    bool ver101, ver102;
  };
  // The 2-year plan is its programme's only one: its sheet shows both, as built.
  const Caso casos[] = {{2, true, true}, {5, false, true}, {6, true, true}};
  TfrmPresentacion& v = abrir(kConCiclo, kPunto4);
  QList<int> vistas;
  for (const int carrera : {kConCiclo, kSinCiclo}) {
    cambiar(v, carrera, kPunto4);
    plx::TVistaFormulario& hoja = vista(v, kPunto4);
    const auto visible = [&](int numero) {
      QWidget* c = hoja.GetContenedor(numero);
      return c && c->isVisibleTo(c->parentWidget());
    };
    plx::TPanelNavegador* navegador = Navegador(v.pnlVista);
    ASSERT_NE(navegador, nullptr);
    TDataSet& planes = *navegador->DataSource()->DataSet();
    for (int i = 0; i < planes.RecordCount(); ++i) {
      if (i) navegador->BotonSiguiente()->click();
      const int duracion = planes.FieldByName(QStringLiteral("DuracionCarrera"))->AsInteger();
      vistas << duracion;
      for (const Caso& c : casos)
        if (c.duracion == duracion) {
          EXPECT_EQ(visible(101), c.ver101) << duracion;
          EXPECT_EQ(visible(102), c.ver102) << duracion;
        }
    }
  }
  std::sort(vistas.begin(), vistas.end());
  EXPECT_EQ(vistas, (QList<int>{2, 5, 6}));
  EXPECT_EQ(fallas().join('\n'), QString());
}

// The common cycle's points show for the programme that has one, and only for it.
TEST_F(Humo, ElCicloInicialComunSeMuestraSoloEnLaCarreraQueLoTiene) {
  struct Caso {
    int hoja, punto;
  };
  const Caso casos[] = {{kPunto4, 2}, {kPlanesEstudio, 10}};
  TfrmPresentacion& v = abrir(kConCiclo, kPunto4);
  for (const int carrera : {kConCiclo, kSinCiclo})
    for (const Caso& c : casos) {
      SCOPED_TRACE(carrera);
      cambiar(v, carrera, c.hoja);
      EXPECT_EQ(edificador(v, c.hoja).GetPresentador().GetPunto(c.punto)->Visible,
                carrera == kConCiclo)
          << c.hoja;
      EXPECT_EQ(PuntosDelArbol(v).contains(c.punto), carrera == kConCiclo) << c.hoja;
    }
  EXPECT_EQ(fallas().join('\n'), QString());
}

// A teacher without a post presented in the programmes gets no teaching-activity row: the add
// is refused with its box and nothing is written; a teacher with one gets the dialog.
TEST_F(Humo, LaFichaDocenteRechazaLaActividadDeUnDocenteSinCargoPresentado) {
  const QString aviso = QStringLiteral(
      "Información: Debe primero registrar un cargo en las carreras presentadas para vincularle "
      "actividades curriculares.");
  TfrmPresentacion& v = abrir(0, kFichaDocente);
  plx::TRecorridoDialogos dialogos(edificador(v, kFichaDocente));
  dialogos.AlDialogo = [](QDialog&, int) { return false; };
  plx::TPanelNavegador* navegador = Navegador(v.pnlVista);
  ASSERT_NE(navegador, nullptr);
  TDataSet& docentes = *navegador->DataSource()->DataSet();
  QList<int> vistos;
  for (int registro = 0; registro < 2; ++registro) {
    if (registro) navegador->BotonSiguiente()->click();
    const int docente = docentes.FieldByName(QStringLiteral("idDocentes"))->AsInteger();
    vistos << docente;
    const bool conCargo = docente == 901;
    mensajes.clear();
    dialogos.abiertos.clear();
    const int antes = contar(v, QStringLiteral("DocentesACurriculares"));
    QPushButton* agregar = BotonDeGrilla(v.pnlVista, QStringLiteral("ndsDocentesACurriculares"), 1);
    ASSERT_NE(agregar, nullptr);
    agregar->click();
    EXPECT_EQ(mensajes, conCargo ? QStringList() : QStringList{aviso}) << docente;
    EXPECT_EQ(dialogos.abiertos.isEmpty(), !conCargo) << docente;
    EXPECT_EQ(contar(v, QStringLiteral("DocentesACurriculares")), antes) << docente;
  }
  std::sort(vistos.begin(), vistos.end());
  EXPECT_EQ(vistos, (QList<int>{901, 902}));
  EXPECT_EQ(fallas().join('\n'), QString());
}

// An add cancelled in an inner grid is undone at once: while the outer dialog is still open, the
// inner table holds the rows it held before.
TEST_F(Humo, UnAltaCanceladaEnUnaGrillaInteriorSeDeshaceEnElActo) {
  struct Caso {
    int hoja;
    const char* exterior;
    const char* interior;
    const char* tabla;
  };
  const Caso casos[] = {
      {kUAPunto6, "ndsActividadesVinculacion", "ndsDocentesParticipantes", "DocentesParticipantes"},
      {kUAPunto9, "ndsUnidadesDemostrativas", "ndsUsoUDPrimerSemestre", "UsoLaboratorios"},
      {kUAPunto9, "ndsUnidadesDemostrativas", "ndsUsoUDSegundoSemestre", "UsoLaboratorios"},
  };
  TfrmPresentacion& v = abrir(0, kUAPunto6);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.interior);
    cambiar(v, 0, c.hoja);
    const QString tabla = QString::fromLatin1(c.tabla);
    const int antes = contar(v, tabla);
    int alAbrir = -1, alCancelar = -1, dialogosVistos = 0;
    plx::TRecorridoDialogos dialogos(edificador(v, c.hoja));
    dialogos.AlDialogo = [&](QDialog& dialogo, int) {
      if (dialogosVistos++ > 0) {
        alAbrir = contar(v, tabla);
      } else if (QPushButton* agregar =
                     BotonDeGrilla(&dialogo, QString::fromLatin1(c.interior), 1)) {
        agregar->click();
        alCancelar = contar(v, tabla);
      }
      return false;
    };
    QPushButton* modificar = BotonDeGrilla(v.pnlVista, QString::fromLatin1(c.exterior), 2);
    ASSERT_NE(modificar, nullptr);
    modificar->click();
    EXPECT_EQ(dialogos.abiertos.size(), 2);
    EXPECT_EQ(alAbrir, antes + 1) << "the inner dialog works on a posted row";
    EXPECT_EQ(alCancelar, antes);
    EXPECT_EQ(contar(v, tabla), antes);
  }
  EXPECT_EQ(fallas().join('\n'), QString());
}

// A control bound to a field its data set lacks is named with its sheet and line: a box, a grid
// column, a lookup's key.
TEST_F(Humo, UnControlSinEnlaceSeNombraConSuLinea) {
  struct Caso {
    const char* archivo;
    int carrera, hoja;
    QString donde, buscar, poner;
    const char* motivo;
  };
  const Caso casos[] = {
      {"Punto2.plx", kConCiclo, 2, "Campo=\"ObjetivosCarrera\"", "Campo=\"ObjetivosCarrera\"",
       "Campo=\"ObjetivosCarera\"", "ObjetivosCarera no es un campo de ndsPlanesEstudio"},
      {"Punto1.plx", kConCiclo, 1, "Tipo=\"10\"", "Campos=\"", "Campos=\"Nada&#13;&#10;",
       "Nada no es un campo de "},
      {"Portada.plx", kConCiclo, 0, "TablaLookup=\"ndsSeleccionarDocentes\"",
       "CampoClave=\"idDocentes\"", "CampoClave=\"idDocente\"",
       "idDocente no es un campo de ndsSeleccionarDocentes"},
  };
  // The window reads the files as it opens.
  std::vector<std::unique_ptr<plx::TCopiaRota>> copias;
  for (const Caso& c : casos) {
    copias.push_back(std::make_unique<plx::TCopiaRota>(c.archivo, c.donde, c.buscar, c.poner));
    ASSERT_GT(copias.back()->linea, 0) << c.archivo;
    const QString destino = qv::qvCarpetaTrabajo() + QStringLiteral("PLX/") + c.archivo;
    QFile::remove(destino);
    ASSERT_TRUE(QFile::copy(copias.back()->ruta, destino)) << c.archivo;
  }
  TfrmPresentacion& v = abrir(0, 7);
  for (size_t i = 0; i < std::size(casos); ++i) {
    const Caso& c = casos[i];
    SCOPED_TRACE(c.archivo);
    cambiar(v, c.carrera, c.hoja);
    const QString esperada =
        QStringLiteral("hoja, línea %1: %2").arg(copias[i]->linea).arg(QString::fromUtf8(c.motivo));
    const QStringList faltas = plx::plxControlesSinEnlace(v.pnlVista, QStringLiteral("hoja"));
    EXPECT_TRUE(std::any_of(faltas.begin(), faltas.end(),
                            [&](const QString& f) { return f.startsWith(esperada); }))
        << esperada.toStdString() << "\n"
        << faltas.join('\n').toStdString();
  }
}

// Whether the controls of a container are enabled, each by its own flag.
bool Habilitado(const plx::TplxEntradaContenedor& entrada) {
  bool habilitado = true;
  for (QWidget* hijo : entrada.Control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (plx::plxDatosControl(hijo)) habilitado &= !hijo->testAttribute(Qt::WA_Disabled);
  return habilitado;
}

// The control of a container that drives its actions, with its kind.
struct TControlAccion {
  QWidget* control = nullptr;
  plx::TplxControlAccion tipo = plx::TplxControlAccion::Casilla;
  int valores = 0;  // the values it can take, by index
};

TControlAccion ControlAccion(const plx::TplxEntradaContenedor& entrada) {
  for (QWidget* hijo : entrada.Control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (auto* casilla = dynamic_cast<TDBCheckBox*>(hijo))
      return {casilla, plx::TplxControlAccion::Casilla, 2};
    if (auto* opciones = dynamic_cast<TDBRadioGroup*>(hijo))
      return {opciones, plx::TplxControlAccion::Opciones,
              int(opciones->Buttons()->buttons().size())};
    if (auto* lista = dynamic_cast<TDBLookupComboBox*>(hijo))
      return {lista, plx::TplxControlAccion::Lookup, lista->count()};
    if (auto* lista = dynamic_cast<TDBComboBox*>(hijo))
      return {lista, plx::TplxControlAccion::ListaDatos, lista->count()};
  }
  return {};
}

// The value of the control that its actions read.
std::optional<int> Valor(const TControlAccion& c) {
  if (auto* casilla = dynamic_cast<TDBCheckBox*>(c.control)) return casilla->isChecked() ? 1 : 0;
  if (auto* opciones = dynamic_cast<TDBRadioGroup*>(c.control)) return opciones->ItemIndex();
  const TField* campo = dynamic_cast<TDBControl*>(c.control)->Field();
  if (!campo || campo->IsNull()) return std::nullopt;
  return campo->AsInteger();
}

// Changes the control's value as the user does, to the next one it can take (from the last
// back to the first); the value its actions read.
std::optional<int> Cambiar(const TControlAccion& c) {
  if (auto* casilla = dynamic_cast<TDBCheckBox*>(c.control)) {
    casilla->click();
  } else if (auto* opciones = dynamic_cast<TDBRadioGroup*>(c.control)) {
    opciones->Buttons()->buttons().at((opciones->ItemIndex() + 1) % c.valores)->click();
  } else {
    auto* lista = static_cast<QComboBox*>(c.control);
    const int siguiente = (lista->currentIndex() + 1) % c.valores;
    lista->setCurrentIndex(siguiente);
    emit lista->activated(siguiente);
  }
  return Valor(c);
}

// The targets of the actions whose state differs from what their controls' values ask, named
// with the line of the action's item and of the target's.
QStringList DestinosDesacordes(const std::vector<plx::TplxEntradaContenedor>& entradas) {
  QStringList faltas;
  for (const plx::TplxEntradaContenedor& accionada : entradas) {
    if (!accionada.Item || !accionada.Control) continue;
    const QStringList lineas = accionada.Item->Lista(plx::Propiedad::Acciones);
    const TControlAccion control = ControlAccion(accionada);
    if (lineas.isEmpty() || !control.control) continue;
    std::map<int, bool> esperado;
    for (const plx::TplxHabilitacion& h :
         plx::plxHabilitaciones(plx::plxLeerAcciones(lineas), control.tipo, Valor(control)))
      for (const int evento : h.Eventos) esperado[evento] = h.Habilitar;
    for (const plx::TplxEntradaContenedor& e : entradas) {
      if (!e.Control || !e.Item) continue;
      const auto it = esperado.find(plx::plxPlegarNumero(e.Item->Entero(plx::Propiedad::EventoID)));
      if (it != esperado.end() && Habilitado(e) != it->second)
        faltas << QStringLiteral("línea %1 (valor %2): línea %3 %4")
                      .arg(accionada.Item->GetID() + 1)
                      .arg(Valor(control).value_or(-1))
                      .arg(e.Item->GetID() + 1)
                      .arg(it->second ? QStringLiteral("deshabilitada")
                                      : QStringLiteral("habilitada"));
    }
  }
  return faltas;
}

// Every action of a sheet, driven through its control value by value, enables and disables
// exactly its targets: the containers whose number folds onto a target follow the action's
// lines, every other container keeps its state.
class Acciones : public Humo {
 public:
  explicit Acciones(int indice) : indice_(indice) {}

  void TestBody() override {
    const TdmEdificadorDef& def = qvConfiguracionConvocatoria().edificadores[indice_];
    TfrmPresentacion& v = abrir(def.vista == 0 ? kConCiclo : 0, indice_);
    plx::TVistaFormulario& hoja = vista(v, indice_);
    const auto& entradas = hoja.GetListaContenedores();
    // As a record shows, before any change, the targets already follow the values it holds.
    const int registros = def.fuente ? 2 : 1;
    for (int registro = 1; registro <= registros; ++registro) {
      if (registro > 1) {
        plx::TPanelNavegador* navegador = Navegador(v.pnlVista);
        ASSERT_NE(navegador, nullptr);
        navegador->BotonSiguiente()->click();
      }
      QCoreApplication::processEvents();
      EXPECT_EQ(DestinosDesacordes(entradas).join('\n'), QString()) << "record " << registro;
    }
    int probadas = 0;
    for (const plx::TplxEntradaContenedor& accionada : entradas) {
      if (!accionada.Item || !accionada.Control) continue;
      const QStringList lineas = accionada.Item->Lista(plx::Propiedad::Acciones);
      if (lineas.isEmpty()) continue;
      SCOPED_TRACE(accionada.Item->GetID() + 1);
      const std::vector<plx::TplxAccion> acciones = plx::plxLeerAcciones(lineas);
      const TControlAccion control = ControlAccion(accionada);
      ASSERT_NE(control.control, nullptr);
      std::set<int> destinos;
      for (const plx::TplxAccion& a : acciones) destinos.insert(a.Eventos.begin(), a.Eventos.end());
      const auto destino = [&](const plx::TplxEntradaContenedor& e) {
        return e.Item &&
               destinos.contains(plx::plxPlegarNumero(e.Item->Entero(plx::Propiedad::EventoID)));
      };
      std::map<const QWidget*, bool> antes;
      for (const plx::TplxEntradaContenedor& e : entradas)
        if (e.Control && !destino(e)) antes[e.Control] = Habilitado(e);
      for (int i = 0; i < control.valores; ++i) {
        const std::optional<int> valor = Cambiar(control);
        std::map<int, bool> esperado;
        for (const plx::TplxHabilitacion& h : plx::plxHabilitaciones(acciones, control.tipo, valor))
          for (const int evento : h.Eventos) esperado[evento] = h.Habilitar;
        for (const plx::TplxEntradaContenedor& e : entradas) {
          if (!e.Control) continue;
          if (!destino(e)) {
            EXPECT_EQ(Habilitado(e), antes[e.Control]) << "untouched container, value " << i;
            continue;
          }
          const int evento = plx::plxPlegarNumero(e.Item->Entero(plx::Propiedad::EventoID));
          if (esperado.contains(evento)) {
            EXPECT_EQ(Habilitado(e), esperado[evento])
                << "target " << evento << " at line " << e.Item->GetID() + 1 << ", value " << i;
          }
        }
      }
      ++probadas;
    }
    EXPECT_GT(probadas, 0) << "the sheet has actions";
    EXPECT_EQ(fallas().join('\n'), QString());
  }

 private:
  int indice_;
};

// The sheets whose items carry actions.
const bool kAcciones = [] {
  const auto& edificadores = qvConfiguracionConvocatoria().edificadores;
  for (const int i : {kPunto4, kPlanesEstudio, kFichaDocente, kActividades, kInvestigacion,
                      kLaboratorios, kCentrosAtencion}) {
    const std::string nombre = QString::fromLatin1(edificadores[i].archivo)
                                   .section('\\', -1)
                                   .section('.', 0, 0)
                                   .toStdString();
    testing::RegisterTest("Acciones", nombre.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                          [i]() -> Humo* { return new Acciones(i); });
  }
  return true;
}();

// Whether the user sees the control, once the scroll areas that hold it have brought it into
// view: shown, and the widget under its centre is the control or one of its parts (nothing
// covers it and it is not squeezed to nothing).
bool ALaVista(QWidget* control) {
  for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* caja = qobject_cast<QScrollArea*>(w)) caja->ensureWidgetVisible(control, 0, 0);
  if (!control || !control->isVisible() || control->width() <= 1 || control->height() <= 1)
    return false;
  QWidget* ventana = control->window();
  QWidget* encima =
      ventana->childAt(ventana->mapFromGlobal(control->mapToGlobal(control->rect().center())));
  return encima == control || control->isAncestorOf(encima);
}

// A control by its class, text and place, to name it in a failure.
std::string Describir(QWidget* control) {
  QString texto;
  if (auto* etiqueta = qobject_cast<QLabel*>(control)) texto = etiqueta->text();
  if (auto* boton = qobject_cast<QAbstractButton*>(control)) texto = boton->text();
  const QRect r(control->mapTo(control->window(), QPoint()), control->size());
  return QStringLiteral("%1 \"%2\" en %3,%4 %5x%6")
      .arg(QString::fromLatin1(control->metaObject()->className()), texto)
      .arg(r.x())
      .arg(r.y())
      .arg(r.width())
      .arg(r.height())
      .toStdString();
}

// Makes the window active, as the user's click does on a desktop (offscreen, a status note shown
// while a record loads keeps the activation when it closes).
void Activar(QWidget* ventana) {
  ventana->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
}

// Presses the button by its mnemonic as the user does: Alt and its letter, again while the
// letter is shared and the focus has not reached the button yet, then the space bar. Done once
// hecho answers true.
void PulsarConAtajo(QAbstractButton* boton, const std::function<bool()>& hecho) {
  QWidget* ventana = boton->window();
  const auto letra = Qt::Key(QKeySequence::mnemonic(boton->text())[0].key());
  for (int vez = 0; vez < 20 && !hecho(); ++vez) {
    Activar(ventana);
    QTest::keyClick(ventana, letra, Qt::AltModifier);
    for (int espera = 0; espera < 20 && !hecho(); ++espera) QTest::qWait(20);
    if (!hecho() && ventana->focusWidget() == boton) QTest::keyClick(boton, Qt::Key_Space);
  }
}

// The sheets that carry a record navigator, and whether it adds and deletes records.
struct THojaNavegador {
  int hoja;
  bool abm;
};
constexpr int kConvenios = 21;
const THojaNavegador kHojasNavegador[] = {
    {kPunto4, false},   {kPlanesEstudio, true}, {kFichaDocente, true}, {kActividades, true},
    {kConvenios, true}, {kInvestigacion, true}, {kLaboratorios, true}, {kCentrosAtencion, true}};

// Every navigator shows whole on its sheet and moves through the records by mouse and keyboard:
// its step buttons, its list and its count; "&Nueva" and "&Eliminar" answer their click and
// their mnemonic where the file shows them.
TEST_F(Humo, CadaNavegadorSeVeYSeManejaConRatonYTeclado) {
  QStringList dialogosVistos;
  qv::qvFijarEjecutorDialogos([&](QDialog& dialogo) {
    dialogosVistos << dialogo.windowTitle();
    return int(QDialog::Rejected);
  });
  // The program's window as wide as the screen it is made for.
  principal->resize(1024, 768);
  TfrmPresentacion* v = nullptr;
  for (const THojaNavegador& h : kHojasNavegador) {
    const TdmEdificadorDef& def = qvConfiguracionConvocatoria().edificadores[h.hoja];
    SCOPED_TRACE(def.archivo);
    const int carrera = def.vista == 0 ? kConCiclo : 0;
    if (!v || v->Carrera() != carrera) {
      if (v) principal->CerrarVentanas(false);
      v = &abrir(carrera, h.hoja);
    } else {
      cambiar(*v, carrera, h.hoja);
    }
    plx::TPanelNavegador* navegador = Navegador(v->pnlVista);
    ASSERT_NE(navegador, nullptr);
    TDataSet& datos = *navegador->DataSource()->DataSet();
    ASSERT_GE(datos.RecordCount(), 2) << "the fixture holds two records";
    datos.First();
    EXPECT_EQ(navegador->BotonNueva() != nullptr, h.abm);
    EXPECT_EQ(navegador->BotonEliminar() != nullptr, h.abm);
    QList<QWidget*> partes{navegador->Etiqueta(),     navegador->Lista(),
                           navegador->BotonPrimero(), navegador->BotonAnterior(),
                           navegador->Contador(),     navegador->BotonSiguiente(),
                           navegador->BotonUltimo()};
    if (h.abm) partes << navegador->BotonNueva() << navegador->BotonEliminar();
    for (QWidget* parte : partes) EXPECT_TRUE(ALaVista(parte)) << Describir(parte);

    const QString total = QString::number(datos.RecordCount());
    const auto en = [&](int registro) {
      EXPECT_EQ(datos.RecNo(), registro);
      EXPECT_EQ(navegador->Contador()->text(), QStringLiteral("%1 de %2").arg(registro).arg(total));
    };
    QTest::mouseClick(navegador->BotonSiguiente(), Qt::LeftButton);
    en(2);
    QTest::mouseClick(navegador->BotonPrimero(), Qt::LeftButton);
    en(1);
    QTest::mouseClick(navegador->BotonUltimo(), Qt::LeftButton);
    en(datos.RecordCount());
    QTest::mouseClick(navegador->BotonAnterior(), Qt::LeftButton);
    en(datos.RecordCount() - 1);

    // The label's mnemonic reaches the list; the arrows choose the records; Tab goes from the
    // list through the step buttons in their order, passing over those that are off (first and
    // previous at the first record, next and last at the last); the space bar presses one, and
    // the focus stays in the navigator when the button goes off with its step.
    // The keys go where the window's focus is (a status note shown while a record loads may take
    // the activation offscreen).
    const auto foco = [navegador] { return navegador->window()->focusWidget(); };
    const auto aLaLista = [&] {
      Activar(navegador->window());
      QTest::keyClick(navegador->window(), Qt::Key_F, Qt::AltModifier);
      return foco() == navegador->Lista();
    };
    datos.First();
    ASSERT_TRUE(aLaLista());
    QTest::keyClick(navegador->Lista(), Qt::Key_Down);
    en(2);
    QTest::keyClick(navegador->Lista(), Qt::Key_Up);
    en(1);
    QTest::keyClick(foco(), Qt::Key_Tab);
    EXPECT_EQ(foco(), navegador->BotonSiguiente());
    QTest::keyClick(foco(), Qt::Key_Tab);
    EXPECT_EQ(foco(), navegador->BotonUltimo());
    QTest::keyClick(foco(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(foco(), navegador->BotonSiguiente());
    QTest::keyClick(foco(), Qt::Key_Space);
    en(2);
    EXPECT_TRUE(navegador->isAncestorOf(foco())) << "the keys stay in the navigator";
    datos.Last();
    ASSERT_TRUE(aLaLista());
    QTest::keyClick(foco(), Qt::Key_Tab);
    EXPECT_EQ(foco(), navegador->BotonPrimero());
    QTest::keyClick(foco(), Qt::Key_Tab);
    ASSERT_EQ(foco(), navegador->BotonAnterior());
    QTest::keyClick(foco(), Qt::Key_Space);
    en(datos.RecordCount() - 1);
    EXPECT_TRUE(navegador->isAncestorOf(foco())) << "the keys stay in the navigator";

    if (!h.abm) continue;
    const QString pregunta =
        QStringLiteral("Confirmación: ¿Está seguro que desea eliminar la ficha actual?");
    qv::qvFijarPresentadorMensajes([this](const QString& texto, const QString& titulo, int) {
      mensajes << titulo + QStringLiteral(": ") + texto;
      return qv::IDNO;
    });
    for (const bool teclado : {false, true}) {
      dialogosVistos.clear();
      mensajes.clear();
      if (teclado) {
        PulsarConAtajo(navegador->BotonNueva(), [&] { return !dialogosVistos.isEmpty(); });
        PulsarConAtajo(navegador->BotonEliminar(), [&] { return !mensajes.isEmpty(); });
      } else {
        QTest::mouseClick(navegador->BotonNueva(), Qt::LeftButton);
        QTest::mouseClick(navegador->BotonEliminar(), Qt::LeftButton);
      }
      EXPECT_EQ(dialogosVistos, QStringList{QStringLiteral("Nueva ficha")}) << teclado;
      EXPECT_EQ(mensajes, QStringList{pregunta}) << teclado;
    }
    qv::qvFijarPresentadorMensajes([this](const QString& texto, const QString& titulo, int) {
      mensajes << titulo + QStringLiteral(": ") + texto;
      return qv::IDYES;
    });
  }
  qv::qvFijarEjecutorDialogos({});
  EXPECT_EQ(fallas().join('\n'), QString());
}

// The option lists of a sheet's view that the user can change, with the values of their options.
std::vector<TDBRadioGroup*> GruposDeOpciones(QWidget* raiz) {
  std::vector<TDBRadioGroup*> grupos;
  for (QWidget* control : raiz->findChildren<QWidget*>())
    if (auto* grupo = dynamic_cast<TDBRadioGroup*>(control);
        grupo && grupo->isVisible() && grupo->isEnabled() && !grupo->ReadOnly() && grupo->Field())
      grupos.push_back(grupo);
  return grupos;
}

// Every option list of the sheets with titled options shows its options at the height its file
// gives and takes a choice by mouse and by the arrow keys; a click raises one value event, the
// list's own, also after the records have moved.
TEST_F(Humo, LasOpcionesSeVenYSeEligenConRatonYTeclado) {
  principal->resize(1024, 768);
  TfrmPresentacion* v = nullptr;
  for (const int hoja : {kPlanesEstudio, kFichaDocente}) {
    const TdmEdificadorDef& def = qvConfiguracionConvocatoria().edificadores[hoja];
    SCOPED_TRACE(def.archivo);
    if (v) principal->CerrarVentanas(false);
    v = &abrir(def.vista == 0 ? kConCiclo : 0, hoja);
    std::vector<const QObject*> avisos;
    plx::TVistaFormulario& suya = vista(*v, hoja);
    const auto anterior = suya.Eventos().AlCambiarValor;
    suya.Eventos().AlCambiarValor = [&](QObject* control,
                                        const plx::TplxControlEventoInformacion& i) {
      if (i.Accion == 1) avisos.push_back(control);
      if (anterior) anterior(control, i);
    };
    Navegador(v->pnlVista)->BotonSiguiente()->click();
    Navegador(v->pnlVista)->BotonAnterior()->click();
    const std::vector<TDBRadioGroup*> grupos = GruposDeOpciones(v->pnlVista);
    EXPECT_GE(grupos.size(), 2u);
    for (TDBRadioGroup* grupo : grupos) {
      const plx::TplxDatosControl* datos = plx::plxDatosControl(grupo);
      ASSERT_TRUE(datos && datos->Item);
      SCOPED_TRACE(datos->Item->Texto(plx::Propiedad::Campo).toStdString());
      EXPECT_EQ(grupo->height(), datos->Item->Entero(plx::Propiedad::Alto));
      const QList<QAbstractButton*> opciones = grupo->Buttons()->buttons();
      ASSERT_GE(opciones.size(), 2);
      for (QAbstractButton* opcion : opciones) {
        EXPECT_TRUE(ALaVista(opcion)) << Describir(opcion);
        EXPECT_GE(opcion->height(), opcion->minimumSizeHint().height()) << Describir(opcion);
      }
      const QStringList valores = datos->Item->Lista(plx::Propiedad::Valores);
      const int elegida = grupo->ItemIndex() == 0 ? 1 : 0;
      Activar(grupo->window());
      QCoreApplication::processEvents();
      avisos.clear();
      // On its round mark: a radio button takes clicks on its mark and its text only.
      QTest::mouseClick(opciones[elegida], Qt::LeftButton, {},
                        QPoint(8, opciones[elegida]->height() / 2));
      QCoreApplication::processEvents();
      EXPECT_EQ(avisos, std::vector<const QObject*>{grupo}) << "one value event, the list's own";
      EXPECT_EQ(grupo->ItemIndex(), elegida);
      EXPECT_EQ(IndexOfValue(valores, grupo->Field()), elegida);
      // The arrow key moves the choice from the focused option to the next one.
      const int siguiente = (elegida + 1) % int(opciones.size());
      QTest::keyClick(opciones[elegida], siguiente > elegida ? Qt::Key_Right : Qt::Key_Left);
      EXPECT_EQ(grupo->ItemIndex(), siguiente);
      EXPECT_EQ(IndexOfValue(valores, grupo->Field()), siguiente);
    }
    suya.Eventos().AlCambiarValor = anterior;
  }
  EXPECT_EQ(fallas().join('\n'), QString());
}

// The control that edits a cell while it has the focus.
QWidget* Interno(const plx::TvfCelda* celda) {
  if (celda->Tipo() == plx::tcLista) return celda->ListaInterna();
  return celda->CuadroInterno();
}

// The cells of a programme's first grid of components take the focus in their order: a click
// opens a cell with its text selected, so typing replaces it; Tab posts the value and goes to the
// next cell, Shift+Tab to the previous one, and Tab on the last cell leaves the grid.
TEST_F(Humo, LasCeldasDeUnaGrillaSeRecorrenConTab) {
  principal->resize(1024, 768);
  TfrmPresentacion& v = abrir(kConCiclo, kPunto4);
  std::vector<plx::TvfCelda*> celdas;
  for (QWidget* control : v.pnlVista->findChildren<QWidget*>()) {
    auto* celda = dynamic_cast<plx::TvfCelda*>(control);
    if (!celda || !celda->isVisible() || !celda->Editable() || celda->Tipo() != plx::tcTexto)
      continue;
    if (!celdas.empty() && celda->parentWidget() != celdas.front()->parentWidget()) continue;
    celdas.push_back(celda);
  }
  ASSERT_GE(celdas.size(), 3u);
  // The grid's cells in the order of their place among their container's children.
  const QObjectList orden = celdas.front()->parentWidget()->children();
  std::sort(celdas.begin(), celdas.end(),
            [&](QWidget* a, QWidget* b) { return orden.indexOf(a) < orden.indexOf(b); });
  TDataSet& datos = *celdas.front()->DataSource()->DataSet();
  const auto foco = [&] { return v.window()->focusWidget(); };
  const auto tecla = [&](Qt::Key k, Qt::KeyboardModifiers m = {}) {
    QTest::keyClick(foco(), k, m);
  };

  ASSERT_TRUE(ALaVista(celdas[0]));
  Activar(v.window());
  QTest::mouseClick(celdas[0], Qt::LeftButton);
  auto* cuadro = celdas[0]->CuadroInterno();
  ASSERT_EQ(foco(), cuadro);
  EXPECT_EQ(cuadro->selectedText(), cuadro->text()) << "a click selects the cell's text";
  QTest::keyClicks(cuadro, "13");
  tecla(Qt::Key_Tab);
  EXPECT_EQ(foco(), Interno(celdas[1]));
  EXPECT_EQ(celdas[0]->Field()->AsInteger(), 13);
  EXPECT_FALSE(datos.Modified()) << "leaving the cell posted its value";
  tecla(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(foco(), cuadro);
  EXPECT_EQ(cuadro->selectedText(), QStringLiteral("13"));
  for (size_t i = 1; i < celdas.size(); ++i) {
    tecla(Qt::Key_Tab);
    ASSERT_EQ(foco(), Interno(celdas[i])) << "cell " << i;
  }
  tecla(Qt::Key_Tab);
  for (const plx::TvfCelda* celda : celdas) EXPECT_NE(foco(), Interno(celda));
  EXPECT_EQ(fallas().join('\n'), QString());
}

}  // namespace
