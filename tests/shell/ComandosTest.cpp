// The main window's commands on scratch presentations of the server, with real windows: the
// refusals in their style, the chooser and file dialogs each command runs, the transfers it hands
// to the progress window, the global list and listings it leaves behind, the fonts, the
// arrangement, the refresh of the open sheet, the printer set-up and the indicator reports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <tuple>

#include "core/qvAplicacion.h"
#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "core/qvExcepciones.h"
#include "core/qvFunciones.h"
#include "core/qvLog.h"
#include "core/qvNexusErrorDescripcion.h"
#include "core/qvShell.h"
#include "datamodel/FdmConvocatoria.h"
#include "datamodel/FdmReporteIndicadores.h"
#include "framework/plxEdificador.h"
#include "framework/plxPlantilla.h"
#include "platform/db/DBGrids.h"
#include "platform/report/rpDialogos.h"
#include "platform/report/rpVistaPrevia.h"
#include "session/qvModuloDatos.h"
#include "shell/FfrmAbrirPresentacionUA.h"
#include "shell/FfrmPresentacion.h"
#include "shell/FfrmProgreso.h"
#include "shell/FfrmSeleccionarDocentes.h"
#include "shell/qvArranque.h"
#include "shell/wdEstandarVista.h"
#include "tests/datamodel/PresentacionPrueba.h"
#include "tests/shell/Dialogos.h"
#include "tests/shell/ProgresoInmediato.h"
#include "tests/support/VentanaPresentacionPrueba.h"

namespace {

namespace aj = qv::ajustes;
using prueba::q;
using Ops = TOperacionesTransferencia;

const QString kUnidad = QStringLiteral("Facultad de Prueba");
const QString kSegunda = QStringLiteral("Facultad Segunda");
const QString kCerrarAsistente = QStringLiteral(
    "Es necesario cerrar las presentaciones abiertas antes de iniciar este asistente.");
const QString kCerrarOperacion =
    QStringLiteral("Es necesario cerrar las presentaciones abiertas para realizar esta operación.");
const QString kYaAbierta = QStringLiteral(
    "Información: La presentación seleccionada ya se encuentra abierta. Es necesario cerrarla "
    "para continuar.");

// Picks the row of the grid whose any cell shows the text; false when none does.
bool elegirFila(TDBGrid& grilla, const QString& texto) {
  const TDataSetModel& m = *grilla.Model();
  for (int r = 0; r < m.rowCount(); ++r)
    for (int c = 0; c < m.columnCount(); ++c)
      if (m.data(m.index(r, c)).toString() == texto) {
        grilla.View()->setCurrentIndex(m.index(r, c));
        return true;
      }
  return false;
}

// The first visible button among them.
QPushButton* visible(std::initializer_list<QPushButton*> botones) {
  for (QPushButton* b : botones)
    if (!b->isHidden()) return b;
  return nullptr;
}

class Comandos : public prueba::Presentacion {
 protected:
  Comandos() : Presentacion("USR_32_CM") {}

  void SetUp() override {
    Presentacion::SetUp();
    programa_ = {Ops::ImportarFicha,           Ops::ImportarCarrera, Ops::ImportarUnidadAcademica,
                 Ops::ExportarUnidadAcademica, Ops::ExportarCarrera, Ops::ExportarFicha};
    qv::qvUsarConfiguracion(ajustes.filePath(QStringLiteral("config.ini")));
    qv::qvConfiguracion().Escribir(aj::TipDelDia, false);
    prueba::instalarHojas();
    editar(eg->DataSet(QStringLiteral("nxqUnidadesAcademicas")), {{"UnidadAcademica", kUnidad}});
    carrera = agregarCarrera("Agronomía").toInt();
    editar(eg->DataSet(QStringLiteral("nxqCarreras")), {{"Completada", true}});
    qvConectarVentanas();
    anteriorManejador_ = qv::qvFijarManejadorExcepciones(
        [this](std::exception_ptr e) { errores << qv::qvMensajeExcepcion(e); });
    dialogos_ = std::make_unique<prueba::Dialogos>([this](QDialog& d) {
      vistos << QString::fromLatin1(typeid(d).name());
      if (auto* progreso = dynamic_cast<TfrmProgreso*>(&d)) {
        // The transfer runs once the window shows; it closes itself once it ends.
        titulos << progreso->lblTitulo->Titulo();
        QDeadlineTimer limite(10000);
        while (progreso->isVisible() && !limite.hasExpired()) QTest::qWait(10);
        return;
      }
      if (responder) responder(d);
    });
    principal = std::make_unique<TfrmPrincipal>();
    principal->show();
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    qv::qvVaciarLog();
  }
  void TearDown() override {
    if (principal) principal->CerrarSinPreguntar();
    principal.reset();
    dialogos_.reset();
    TfrmPrincipal::LiberarListaGlobal();
    std::tie(Ops::ImportarFicha, Ops::ImportarCarrera, Ops::ImportarUnidadAcademica,
             Ops::ExportarUnidadAcademica, Ops::ExportarCarrera, Ops::ExportarFicha) = programa_;
    qv::qvFijarManejadorExcepciones(anteriorManejador_);
    qv::qvUsarConfiguracion({});
    cliente.CerrarPresentaciones();
    if (!segunda_.isEmpty()) cliente.nxsSesion.DeleteAlias(segunda_);
    Presentacion::TearDown();
  }

  // A second presentation with its unit "Facultad Segunda".
  QString segunda() {
    if (!segunda_.isEmpty()) return segunda_;
    segunda_ = QStringLiteral("USR_32_CN") +
               q(::testing::UnitTest::GetInstance()->current_test_info()->name());
    cliente.nxsSesion.AddAlias(segunda_, QStringLiteral("a"));
    TqvListaModulos otra;
    otra.CrearModulosPresentacion(segunda_);
    auto* estructura = dynamic_cast<TdmEstructuraGobierno*>(otra.ModuloEstructuraGobierno());
    estructura->AgregarUnidadAcademica();
    TnxMemQuery& uas = estructura->DataSet(QStringLiteral("nxqUnidadesAcademicas"));
    uas.Edit();
    uas.FieldByName(QStringLiteral("UnidadAcademica"))->SetAsString(kSegunda);
    estructura->GuardarUnidadAcademica();
    otra.LiberarModulos();
    return segunda_;
  }

  // The event loop runs until it goes idle: the commands follow the open windows.
  static void esperar() {
    QEventLoop bucle;
    QTimer::singleShot(50, &bucle, &QEventLoop::quit);
    bucle.exec();
  }
  TfrmPresentacion* activa() const {
    return dynamic_cast<TfrmPresentacion*>(principal->mdiArea->currentSubWindow());
  }
  TfrmPresentacion& abrirUA(const QString& base) {
    principal->AbrirUnidadAcademica(base);
    esperar();
    TfrmPresentacion* v = activa();
    EXPECT_NE(v, nullptr);
    return *v;
  }
  TfrmPresentacion& abrirCarrera() {
    cliente.CargarPresentaciones(false);
    EXPECT_TRUE(cliente.nxqListadoCarreras->Locate(QStringLiteral("idCarreras"), carrera));
    principal->AbrirCarrera(alias, carrera);
    esperar();
    TfrmPresentacion* v = activa();
    EXPECT_NE(v, nullptr);
    return *v;
  }

  // The chooser answered on the unit's row with its side's button (or cancelled); a file dialog
  // answered with the file (or cancelled), noting the name it proposed.
  void responderCon(const QString& unidad, const QStringList& archivos,
                    const QString& carreraElegida = {}) {
    responder = [=, this](QDialog& d) {
      if (auto* chooser = dynamic_cast<TfrmAbrirPresentacionUA*>(&d)) {
        if (unidad.isEmpty()) return chooser->reject();
        ASSERT_TRUE(elegirFila(*chooser->grdUAs, unidad)) << unidad.toStdString();
        if (!carreraElegida.isEmpty()) {
          ASSERT_TRUE(elegirFila(*chooser->grdCarreras, carreraElegida));
          visible({chooser->btnAbrirCarrera, chooser->btnSeleccionarCarrera})->click();
        } else {
          visible({chooser->btnAbrirUA, chooser->btnSeleccionarUA})->click();
        }
      } else if (auto* archivo = dynamic_cast<QFileDialog*>(&d)) {
        propuestos << archivo->selectedFiles().value(0).section(QLatin1Char('/'), -1);
        filtros << archivo->nameFilters().join(QStringLiteral(";;"));
        if (archivos.isEmpty()) return archivo->reject();
        // Several files are typed quoted, by name, in their folder.
        QStringList citados;
        for (const QString& a : archivos)
          citados << QLatin1Char('"') + a.section(QLatin1Char('/'), -1) + QLatin1Char('"');
        if (archivos.size() > 1) archivo->setDirectory(carpeta.path());
        archivo->selectFile(archivos.size() == 1 ? archivos.first() : citados.join(' '));
        d.accept();
      } else if (auto* docentes = dynamic_cast<TfrmSeleccionarDocentes*>(&d)) {
        if (!docente) return docentes->reject();
        docentes->grdDocentes->View()->setCurrentIndex(docentes->grdDocentes->Model()->index(0, 0));
        docentes->btnAceptar->click();
      }
    };
  }

  // Every transfer noted as "name(base, ...)" and failing when its file or key is in fallar.
  void instalarTransferencias() {
    const auto archivo = [this](const char* nombre) {
      return [this, nombre](const QString& b, const QString& a, const TProgresoTransferencia&) {
        llamadas << QStringLiteral("%1(%2, %3)")
                        .arg(QLatin1String(nombre), b, a.section(QLatin1Char('/'), -1));
        if (fallar.contains(a.section(QLatin1Char('/'), -1)))
          throw qv::Exception(QStringLiteral("Archivo dañado."));
      };
    };
    const auto clave = [this](const char* nombre) {
      return
          [this, nombre](const QString& b, int k, const QString& a, const TProgresoTransferencia&) {
            llamadas << QStringLiteral("%1(%2, %3, %4)")
                            .arg(QLatin1String(nombre), b)
                            .arg(k)
                            .arg(a.section(QLatin1Char('/'), -1));
            if (fallar.contains(a.section(QLatin1Char('/'), -1)))
              throw qv::Exception(QStringLiteral("Archivo dañado."));
          };
    };
    Ops::ImportarFicha = archivo("ImportarFicha");
    Ops::ImportarCarrera = archivo("ImportarCarrera");
    Ops::ImportarUnidadAcademica = archivo("ImportarUA");
    Ops::ExportarUnidadAcademica = archivo("ExportarUA");
    Ops::ExportarCarrera = clave("ExportarCarrera");
    Ops::ExportarFicha = clave("ExportarFicha");
  }

  // A file of the name in the test's folder, for the open dialogs.
  QString archivo(const QString& nombre) {
    QFile f(carpeta.filePath(nombre));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    return f.fileName();
  }

  // After a command: no global list, the listings closed (when asked), the cursor and "Listo"
  // back.
  void revisarFinal(bool listadosCerrados = true) {
    EXPECT_EQ(qvListaModulosGlobal(), nullptr);
    if (listadosCerrados) {
      EXPECT_FALSE(cliente.nxqListadoUAs->Active());
      EXPECT_FALSE(cliente.nxqListadoCarreras->Active());
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(principal->pnlEstado0->text(), QStringLiteral("Listo"));
  }

  // The messages the program logged as its own, without their prefix.
  static QStringList registrados() {
    QStringList textos;
    for (const QString& l : qv::qvLineasLog())
      if (const qsizetype i = l.indexOf(QStringLiteral("qvFunciones.qvMensaje: ")); i >= 0)
        textos << l.mid(i + 23);
    return textos;
  }

  QTemporaryDir ajustes, carpeta;
  int carrera = 0;
  std::unique_ptr<TfrmPrincipal> principal;
  std::function<void(QDialog&)> responder;
  bool docente = false;  // the teacher list answered with its first teacher, else cancelled
  QStringList vistos, titulos, errores, llamadas, propuestos, filtros, fallar;

 private:
  std::tuple<Ops::Archivo, Ops::Archivo, Ops::Archivo, Ops::Archivo, Ops::Clave, Ops::Clave>
      programa_;
  qv::ManejadorExcepciones anteriorManejador_;
  prueba::ProgresoInmediato progresoInmediato_;
  std::unique_ptr<prueba::Dialogos> dialogos_;
  QString segunda_;
};

// What each command starts with no presentation open, cancelled at once: its first dialog (the
// chooser in its mode), and nothing left behind.
TEST_F(Comandos, CadaComandoAbreSuDialogo) {
  QStringList modos;
  responder = [&](QDialog& d) {
    if (auto* chooser = dynamic_cast<TfrmAbrirPresentacionUA*>(&d))
      modos << QString::number(chooser->Modo());
    if (auto* archivo = dynamic_cast<QFileDialog*>(&d))
      modos << archivo->windowTitle() + QLatin1Char(' ') + QString::number(archivo->fileMode()) +
                   QLatin1Char(' ') + QString::number(archivo->acceptMode());
    d.reject();
  };
  using T = TfrmAbrirPresentacionUA;
  const QString abrirUno = QStringLiteral("Seleccionar archivo %1 %2")
                               .arg(int(QFileDialog::ExistingFile))
                               .arg(int(QFileDialog::AcceptOpen));
  const QString abrirVarios = QStringLiteral("Seleccionar archivo %1 %2")
                                  .arg(int(QFileDialog::ExistingFiles))
                                  .arg(int(QFileDialog::AcceptOpen));
  struct Caso {
    const char* accion;
    const char* dialogo;
    QString modo;
    bool cierraListados = true;  // opening keeps them for the window; the wizard leaves them
  };
  const Caso casos[] = {
      {"actAbrirPresentacion", "TfrmAbrirPresentacionUA", QString::number(T::moAbrir), false},
      {"actEliminarPresentacion", "TfrmAbrirPresentacionUA", QString::number(T::moEliminarUA)},
      {"actEliminarPresentacionCarrera", "TfrmAbrirPresentacionUA",
       QString::number(T::moEliminarCarrera)},
      {"actExportarUA", "TfrmAbrirPresentacionUA", QString::number(T::moSeleccionar)},
      {"actExportarCarrera", "TfrmAbrirPresentacionUA", QString::number(T::moSeleccionar)},
      {"actExportarFicha", "TfrmAbrirPresentacionUA", QString::number(T::moSeleccionar)},
      {"actImportarUA", "QFileDialog", abrirUno},
      {"actImportarCarrera", "QFileDialog", abrirUno},
      {"actImportarFicha", "QFileDialog", abrirVarios},
      {"actGenerarDiscos", "TfrmGenDiscosCarga", {}, false},
      {"mnuConfigurarImpresora", "QPrintDialog", {}, false},
  };
  for (const auto& [accion, dialogo, modo, cierraListados] : casos) {
    SCOPED_TRACE(accion);
    vistos.clear();
    modos.clear();
    principal->Accion(QLatin1String(accion))->trigger();
    ASSERT_FALSE(vistos.isEmpty());
    EXPECT_TRUE(vistos.first().contains(QLatin1String(dialogo))) << vistos.first().toStdString();
    EXPECT_EQ(modos, modo.isEmpty() ? QStringList{} : QStringList{modo});
    EXPECT_TRUE(errores.isEmpty()) << errores.join(' ').toStdString();
    revisarFinal(cierraListados);
  }
  // With a window open: the print dialog of the open sheet, and closing it.
  abrirUA(alias);
  vistos.clear();
  principal->Accion(QStringLiteral("actImprimirPresentacion"))->trigger();
  ASSERT_FALSE(vistos.isEmpty());
  EXPECT_TRUE(vistos.first().contains(QLatin1String("TfrmImprimir")));
  principal->Accion(QStringLiteral("actCerrarPresentacion"))->trigger();
  EXPECT_FALSE(principal->HayPresentaciones());
}

// With a presentation open, the commands that need none refuse in their style and run nothing.
TEST_F(Comandos, ConUnaPresentacionAbiertaRechazanEnSuEstilo) {
  abrirUA(alias);
  instalarTransferencias();
  responderCon(kUnidad, {archivo(QStringLiteral("a.fgc32"))});
  struct Caso {
    const char* accion;
    QString texto;
    bool registrado;  // the logged kind 0, else the "Información" box
  };
  const Caso casos[] = {
      {"actGenerarDiscos", kCerrarAsistente, true},
      {"actEliminarPresentacion", kCerrarOperacion, false},
      {"actEliminarPresentacionCarrera", kCerrarOperacion, false},
      {"actImportarCarrera", kCerrarOperacion, false},
      {"actImportarFicha", kCerrarOperacion, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.accion);
    mensajes.clear();
    vistos.clear();
    qv::qvVaciarLog();
    principal->Accion(QLatin1String(c.accion))->trigger();
    EXPECT_EQ(mensajes, QStringList{QStringLiteral("Información: ") + c.texto});
    EXPECT_EQ(registrados(), c.registrado ? QStringList{c.texto} : QStringList{});
    EXPECT_TRUE(vistos.isEmpty()) << vistos.join(' ').toStdString();
    EXPECT_TRUE(llamadas.isEmpty());
    revisarFinal();
  }
}

// Open: the chosen unit or programme opens; cancelled, nothing opens; the listings stay loaded.
TEST_F(Comandos, AbrirEligeUnidadOCarrera) {
  responderCon({}, {});
  principal->Accion(QStringLiteral("actAbrirPresentacion"))->trigger();
  EXPECT_FALSE(principal->HayPresentaciones());
  revisarFinal(false);

  responderCon(kUnidad, {}, QStringLiteral("Agronomía"));
  principal->Accion(QStringLiteral("actAbrirPresentacion"))->trigger();
  ASSERT_NE(activa(), nullptr);
  EXPECT_EQ(activa()->BaseDatos(), alias);
  EXPECT_EQ(activa()->Carrera(), carrera);
  EXPECT_TRUE(cliente.nxqListadoUAs->Active());
  EXPECT_TRUE(errores.isEmpty()) << errores.join(' ').toStdString();
  revisarFinal(false);
}

// Each transfer accepted hands the chosen database and file to its progress window; cancelled at
// the chooser or the file dialog, nothing runs; failing, the handler hears it. Afterwards the
// listings are closed, no global list is left, the cursor and "Listo" are back.
TEST_F(Comandos, TransferenciasAceptadasCanceladasYFallidas) {
  instalarTransferencias();
  const QString fgc = archivo(QStringLiteral("c.fgc32"));
  struct Caso {
    const char* accion;
    QString unidad;
    QStringList archivos;
    QString carrera;
    QString llamada;  // empty: nothing runs
  };
  const QString destino = carpeta.filePath(QStringLiteral("salida.fgu32"));
  const Caso casos[] = {
      {"actImportarCarrera", kUnidad, {fgc}, {}, "ImportarCarrera(" + alias + ", c.fgc32)"},
      {"actImportarCarrera", {}, {fgc}, {}, {}},
      {"actImportarCarrera", kUnidad, {}, {}, {}},
      {"actExportarUA", kUnidad, {destino}, {}, "ExportarUA(" + alias + ", salida.fgu32)"},
      {"actExportarUA", kUnidad, {}, {}, {}},
      {"actExportarUA", {}, {}, {}, {}},
      {"actExportarCarrera",
       kUnidad,
       {carpeta.filePath(QStringLiteral("carrera.fgc32"))},
       QStringLiteral("Agronomía"),
       QStringLiteral("ExportarCarrera(%1, %2, carrera.fgc32)").arg(alias).arg(carrera)},
      {"actExportarCarrera", {}, {}, {}, {}},
  };
  for (const Caso& c : casos) {
    for (const bool falla : {false, true}) {
      if (falla && c.llamada.isEmpty()) continue;
      SCOPED_TRACE(std::string(c.accion) + " " + c.llamada.toStdString() + (falla ? " falla" : ""));
      llamadas.clear();
      errores.clear();
      fallar = falla ? QStringList{c.llamada.section(QStringLiteral(", "), -1).chopped(1)}
                     : QStringList{};
      responderCon(c.unidad, c.archivos, c.carrera);
      principal->Accion(QLatin1String(c.accion))->trigger();
      EXPECT_EQ(llamadas, c.llamada.isEmpty() ? QStringList{} : QStringList{c.llamada});
      EXPECT_EQ(errores, falla ? QStringList{QStringLiteral("Archivo dañado.")} : QStringList{});
      revisarFinal();
    }
  }
}

// With another presentation open and active, exports touch only the chosen one, and choosing the
// open one stops at its message.
TEST_F(Comandos, ExportarConOtraPresentacionActivaTocaSoloLaElegida) {
  instalarTransferencias();
  abrirUA(segunda());
  const QString destino = carpeta.filePath(QStringLiteral("x.fgu32"));
  responderCon(kUnidad, {destino});
  principal->Accion(QStringLiteral("actExportarUA"))->trigger();
  EXPECT_EQ(llamadas, QStringList{"ExportarUA(" + alias + ", x.fgu32)"});

  llamadas.clear();
  mensajes.clear();
  responderCon(kSegunda, {destino});
  principal->Accion(QStringLiteral("actExportarUA"))->trigger();
  EXPECT_TRUE(llamadas.isEmpty());
  EXPECT_EQ(mensajes, QStringList{kYaAbierta});
  revisarFinal();
}

// The name an academic-unit file is imported under: up to its first point and trimmed; what
// would break is refused, before any transfer runs, with its logged message.
TEST_F(Comandos, NombresDeImportacionDeUnidad) {
  instalarTransferencias();
  const QString reservada = qv::qvValidarEsquema(QStringLiteral("Mirtel"), false);
  const QString guion = qv::qvValidarEsquema(QStringLiteral("_"), false);
  const QString vacia = qv::qvValidarEsquema({}, false);
  const QString largo(249, QLatin1Char('x'));
  const QString demasiadoLargo = qv::qvValidarNombreImportado(largo);
  const QString invisibles = qv::qvValidarNombreImportado(QStringLiteral("\u202E"));
  struct Caso {
    QString archivo, base, mensaje;  // base empty: refused with the message
  };
  const Caso casos[] = {
      {QStringLiteral("Facultad.Norte.fgu32"), QStringLiteral("USR_32_Facultad"), {}},
      {QStringLiteral(" Sur .fgu32"), QStringLiteral("USR_32_Sur"), {}},
      {QStringLiteral("Clínica.fgu32"), QStringLiteral("USR_32_Clínica"), {}},
      {QStringLiteral("Facultad_Norte.fgu32"), {}, guion},
      {QStringLiteral("Mirtel .FGU32"), {}, reservada},
      {QStringLiteral(".fgu32"), {}, vacia},
      {QStringLiteral("  .fgu32"), {}, vacia},
      {alias.mid(7).toLower() + QStringLiteral(".fgu32"), {}, qv::qvNexusErrorDescripcion(10009)},
      {largo.left(248) + QStringLiteral(".fgu32"), QStringLiteral("USR_32_") + largo.left(248),
       {}},
      {largo + QStringLiteral(".fgu32"), {}, demasiadoLargo},
      {QStringLiteral("Sede\u202ENorte.fgu32"), {}, invisibles},
      {QStringLiteral("Sede\tNorte.fgu32"), {}, invisibles},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.archivo.toStdString());
    llamadas.clear();
    titulos.clear();
    qv::qvVaciarLog();
    responderCon({}, {archivo(c.archivo)});
    principal->Accion(QStringLiteral("actImportarUA"))->trigger();
    if (c.base.isEmpty()) {
      EXPECT_TRUE(llamadas.isEmpty()) << llamadas.join(' ').toStdString();
      EXPECT_EQ(registrados(), QStringList{c.mensaje});
      EXPECT_TRUE(titulos.isEmpty());
    } else {
      EXPECT_EQ(llamadas, QStringList{"ImportarUA(" + c.base + ", " + c.archivo + ")"});
      EXPECT_TRUE(registrados().isEmpty()) << registrados().join(' ').toStdString();
    }
    revisarFinal(false);
  }
}

// The file dialogs start in the user's documents folder, never in the work folder, and then in
// the folder last chosen in one of them; the save dialog of "Exportar a PDF" too.
TEST_F(Comandos, LosDialogosDeArchivoEmpiezanEnDocumentosYLuegoEnLaUltimaCarpetaElegida) {
  instalarTransferencias();
  QStringList carpetas;
  const auto anotando = [&] {
    responder = [&, previo = responder](QDialog& d) {
      if (auto* archivo = dynamic_cast<QFileDialog*>(&d))
        carpetas << archivo->directory().absolutePath();
      previo(d);
    };
  };
  responderCon({}, {});
  anotando();
  principal->Accion(QStringLiteral("actImportarUA"))->trigger();
  responderCon(kUnidad, {carpeta.filePath(QStringLiteral("salida.fgu32"))});
  anotando();
  principal->Accion(QStringLiteral("actExportarUA"))->trigger();
  responderCon({}, {});
  anotando();
  principal->Accion(QStringLiteral("actImportarCarrera"))->trigger();
  propuestos.clear();
  EXPECT_EQ(rp::frxDialogos().ElegirArchivoPdf(principal.get(), QStringLiteral("Reporte.pdf")),
            QString());
  EXPECT_EQ(propuestos, QStringList{"Reporte.pdf"});

  QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!QFileInfo(documentos).isDir()) documentos = QDir::homePath();
  const QString elegida = QDir(carpeta.path()).absolutePath();
  EXPECT_EQ(carpetas, (QStringList{documentos, documentos, elegida, elegida}));
  EXPECT_FALSE(carpetas.first().startsWith(QDir(qv::qvCarpetaTrabajo()).absolutePath()));
}

// The open dialogs match their kind's files in any case.
TEST_F(Comandos, FiltrosDeArchivosEnCualquierCaso) {
  responderCon({}, {});
  const std::pair<const char*, const char*> casos[] = {
      {"actImportarUA", "*.[fF][gG][uU]32"},
      {"actImportarCarrera", "*.[fF][gG][cC]32"},
      {"actImportarFicha", "*.[fF][dD]06"},
  };
  for (const auto& [accion, patron] : casos) {
    filtros.clear();
    principal->Accion(QLatin1String(accion))->trigger();
    ASSERT_EQ(filtros.size(), 1) << accion;
    EXPECT_TRUE(filtros.first().contains(QLatin1String(patron))) << filtros.first().toStdString();
  }
}

// Three teacher files, the second broken: a progress window each, into the same database; the
// broken one is reported and the third still runs.
TEST_F(Comandos, TresFichasLaSegundaRota) {
  instalarTransferencias();
  const QStringList archivos = {archivo(QStringLiteral("uno.fd06")),
                                archivo(QStringLiteral("dos.fd06")),
                                archivo(QStringLiteral("tres.fdqv"))};
  fallar = {QStringLiteral("dos.fd06")};
  responderCon(kUnidad, archivos);
  principal->Accion(QStringLiteral("actImportarFicha"))->trigger();
  EXPECT_EQ(llamadas, QStringList({"ImportarFicha(" + alias + ", uno.fd06)",
                                   "ImportarFicha(" + alias + ", dos.fd06)",
                                   "ImportarFicha(" + alias + ", tres.fdqv)"}));
  EXPECT_EQ(titulos, QStringList(3, QStringLiteral("Importando ficha de docente...")));
  EXPECT_EQ(errores, QStringList{QStringLiteral("Archivo dañado.")});
  revisarFinal();
}

// Exporting a teacher record proposes the surname in upper case and the name; a chosen
// presentation that is open stops at its message, before the teacher list.
TEST_F(Comandos, ExportarFichaProponeElApellidoEnMayusculas) {
  instalarTransferencias();
  base().Ejecutar(QStringLiteral(
      "INSERT INTO Docentes (idDocentes, Apellido, Nombre) VALUES (9, 'Núñez', 'María')"));
  docente = true;
  const QString destino = carpeta.filePath(QStringLiteral("ficha.fd06"));
  responderCon(kUnidad, {destino});
  principal->Accion(QStringLiteral("actExportarFicha"))->trigger();
  EXPECT_EQ(propuestos, QStringList{QStringLiteral("NÚÑEZ María.fd06")});
  EXPECT_EQ(llamadas, QStringList{"ExportarFicha(" + alias + ", 9, ficha.fd06)"});
  revisarFinal();

  // Cancelled at the teacher list: nothing runs, the global list goes.
  llamadas.clear();
  docente = false;
  principal->Accion(QStringLiteral("actExportarFicha"))->trigger();
  EXPECT_TRUE(llamadas.isEmpty());
  revisarFinal();

  abrirUA(alias);
  vistos.clear();
  mensajes.clear();
  docente = true;
  principal->Accion(QStringLiteral("actExportarFicha"))->trigger();
  EXPECT_EQ(mensajes, QStringList{kYaAbierta});
  for (const QString& v : vistos) EXPECT_FALSE(v.contains(QLatin1String("SeleccionarDocentes")));
  EXPECT_TRUE(llamadas.isEmpty());
  revisarFinal();
}

// Proposed file names keep the name but for "/", "\" and control characters.
TEST(NombresPropuestos, BarrasYControlesSeVuelvenGuiones) {
  const std::pair<QString, QString> casos[] = {
      {QStringLiteral("Facultad Norte.fgu32"), QStringLiteral("Facultad Norte.fgu32")},
      {QStringLiteral("Ingeniería A/B.fgc32"), QStringLiteral("Ingeniería A-B.fgc32")},
      {QStringLiteral("C\\D.fgc32"), QStringLiteral("C-D.fgc32")},
      {QStringLiteral("Tab\tY\nZ.fd06"), QStringLiteral("Tab-Y-Z.fd06")},
  };
  for (const auto& [nombre, propuesto] : casos)
    EXPECT_EQ(TfrmPrincipal::NombreArchivoPropuesto(nombre), propuesto);
}

// Generar discos: the wizard over the completed programmes; whatever its end, the global list
// goes and the programme listing's filter is off.
TEST_F(Comandos, GenerarDiscosLiberaLaListaYElFiltro) {
  responder = [](QDialog& d) { d.reject(); };
  principal->Accion(QStringLiteral("actGenerarDiscos"))->trigger();
  EXPECT_FALSE(cliente.nxqListadoCarreras->Filtered());
  EXPECT_TRUE(cliente.nxqListadoCarreras->Filter().isEmpty());
  EXPECT_EQ(qvListaModulosGlobal(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(principal->pnlEstado0->text(), QStringLiteral("Listo"));
}

// Font limits follow the active window: 18 → 20 disables raising, 6 → 4 disables lowering, and
// each window keeps its own.
TEST_F(Comandos, FuentesSiguenALaVentanaActiva) {
  TfrmPresentacion& a = abrirUA(alias);
  TfrmPresentacion& b = abrirUA(segunda());
  QAction* agrandar = principal->Accion(QStringLiteral("actAgrandarFuente"));
  QAction* reducir = principal->Accion(QStringLiteral("actReducirFuente"));
  a.plxPlantilla->FuenteGeneral().SetSize(18);
  b.plxPlantilla->FuenteGeneral().SetSize(6);
  principal->mdiArea->setActiveSubWindow(&a);
  agrandar->trigger();
  EXPECT_EQ(a.plxPlantilla->FuenteGeneral().GetSize(), 20);
  EXPECT_FALSE(agrandar->isEnabled());
  agrandar->trigger();
  EXPECT_EQ(a.plxPlantilla->FuenteGeneral().GetSize(), 20);

  principal->mdiArea->setActiveSubWindow(&b);
  EXPECT_TRUE(agrandar->isEnabled());
  reducir->trigger();
  EXPECT_EQ(b.plxPlantilla->FuenteGeneral().GetSize(), 4);
  EXPECT_FALSE(reducir->isEnabled());
  reducir->trigger();
  EXPECT_EQ(b.plxPlantilla->FuenteGeneral().GetSize(), 4);
  EXPECT_EQ(a.plxPlantilla->FuenteGeneral().GetSize(), 20);

  principal->mdiArea->setActiveSubWindow(&a);
  EXPECT_FALSE(agrandar->isEnabled());
  EXPECT_TRUE(reducir->isEnabled());
}

// Tile horizontal stacks the windows at full width; vertical puts them side by side.
TEST_F(Comandos, MosaicosHorizontalYVertical) {
  TfrmPresentacion& a = abrirUA(alias);
  TfrmPresentacion& b = abrirUA(segunda());
  const QSize area = principal->mdiArea->viewport()->size();
  principal->Accion(QStringLiteral("actMosaicoH"))->trigger();
  EXPECT_EQ(a.geometry().width(), area.width());
  EXPECT_EQ(b.geometry().width(), area.width());
  EXPECT_EQ(a.geometry().bottom() + 1, b.geometry().top());
  EXPECT_EQ(a.geometry().height() + b.geometry().height(), area.height());

  principal->Accion(QStringLiteral("actMosaicoV"))->trigger();
  EXPECT_EQ(a.geometry().height(), area.height());
  EXPECT_EQ(b.geometry().height(), area.height());
  // Side by side, each from its share of the width (a window keeps its minimum width).
  EXPECT_EQ(a.geometry().left(), 0);
  EXPECT_EQ(b.geometry().left(), area.width() / 2);
}

// The indicator reports: refused on the unit's view; on a programme's, previewed from the active
// window's list and freed afterwards; entries 6 to 15 hidden.
TEST_F(Comandos, ReportesDeIndicadores) {
  QStringList previas;
  rp::TfrxDialogos anteriores = rp::frxDialogos();
  rp::frxDialogos().MostrarVistaPrevia = [&](rp::TfrxPreviewForm& f) {
    previas << f.windowTitle();
  };
  abrirUA(alias);
  const QString texto = QStringLiteral(
      "Deberá abrir primero una presentación por carrera para poder realizar esta acción.");
  principal->Accion(QStringLiteral("mnuReporteIndicadores1"))->trigger();
  EXPECT_EQ(registrados(), QStringList{texto});
  EXPECT_TRUE(previas.isEmpty());
  activa()->close();

  abrirCarrera();
  for (int i = 1; i <= 16; ++i)
    EXPECT_EQ(principal->Accion(QStringLiteral("mnuReporteIndicadores%1").arg(i))->isVisible(),
              i < 6 || i == 16)
        << i;
  principal->Accion(QStringLiteral("mnuReporteIndicadores16"))->trigger();
  EXPECT_EQ(previas.size(), 1);
  EXPECT_TRUE(errores.isEmpty()) << errores.join(' ').toStdString();
  for (QObject* hijo : qApp->children())
    EXPECT_EQ(dynamic_cast<TdmReporteIndicadores*>(hijo), nullptr);
  rp::frxDialogos() = anteriores;
}

// The printer set-up edits the report layer's printer: a later print starts from its choice.
TEST_F(Comandos, ConfigurarImpresoraLlegaALaImpresionSiguiente) {
  const QString pdf = carpeta.filePath(QStringLiteral("salida.pdf"));
  responder = [&](QDialog& d) {
    auto* impresion = dynamic_cast<QPrintDialog*>(&d);
    ASSERT_NE(impresion, nullptr);
    impresion->done(QDialog::Accepted);
    impresion->printer()->setOutputFormat(QPrinter::PdfFormat);
    impresion->printer()->setOutputFileName(pdf);
  };
  principal->Accion(QStringLiteral("mnuConfigurarImpresora"))->trigger();

  // A report printed from its preview offers the chosen printer.
  QStringList ofrecidas;
  const rp::TfrxDialogos anteriores = rp::frxDialogos();
  rp::frxDialogos().MostrarVistaPrevia = [](rp::TfrxPreviewForm& f) { f.Imprimir(); };
  rp::frxDialogos().ElegirImpresora = [&](QPrinter& impresora, QWidget*) {
    ofrecidas << impresora.outputFileName();
    return false;
  };
  abrirCarrera();
  principal->Accion(QStringLiteral("mnuReporteIndicadores1"))->trigger();
  rp::frxDialogos() = anteriores;
  EXPECT_EQ(ofrecidas, QStringList{pdf});
  EXPECT_TRUE(errores.isEmpty()) << errores.join(' ').toStdString();
}

// F5 posts the edit in progress, then reads the open sheet's data anew; a refused post reloads
// nothing and keeps what was typed.
TEST_F(Comandos, ActualizarDatosPublicaYRecarga) {
  // The unit's first sheet over the institutional information, which the window does not keep
  // open for its whole life.
  QFile hoja(qv::qvCarpetaTrabajo() + QStringLiteral("PLX/UAPortada.plx"));
  ASSERT_TRUE(hoja.open(QIODevice::WriteOnly | QIODevice::Truncate));
  hoja.write(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<Ficha Nombre=\"Portada UA\" Resumen=\"Portada\" Titulo=\"Portada\" Detalle=\"UA\">\n"
      "<Punto Nombre=\"P.1\" Titulo=\"Responsable\" Visible=\"1\">\n"
      "<Item Nombre=\"Cuadro1\" Tipo=\"1\" Ancho=\"300\" Alto=\"21\" EventoID=\"0\" "
      "Tabla=\"ndsInformacionInstitucional\" Campo=\"ResponsableCargo\" Titulo=\"Cargo\">\n"
      "</Item>\n</Punto>\n</Ficha>\n");
  hoja.close();
  if (contar(QStringLiteral("SELECT count(*) FROM InformacionInstitucional")) == 0)
    base().Ejecutar(QStringLiteral(
        "INSERT INTO InformacionInstitucional (ResponsableCargo) VALUES ('Inicial')"));
  TfrmPresentacion& v = abrirUA(alias);
  ASSERT_NE(v.Administrador()->EdificadorActivo(), nullptr);
  auto& estructura = dynamic_cast<TqvModuloDatos&>(*v.ListaModulos()->ModuloEstructuraGobierno());
  TDataSet& datos = estructura.DataSet(QStringLiteral("nxqInformacionInstitucional"));
  ASSERT_TRUE(datos.Active());
  TField* cargo = datos.FieldByName(QStringLiteral("ResponsableCargo"));
  const auto guardado = [this] {
    return valor(QStringLiteral("SELECT ResponsableCargo FROM InformacionInstitucional"))
        .toString();
  };
  QAction* f5 = principal->Accion(QStringLiteral("actActualizarDatos"));

  // Another connection's change arrives.
  base().Ejecutar(QStringLiteral("UPDATE InformacionInstitucional SET ResponsableCargo = 'Otra'"));
  f5->trigger();
  cargo = datos.FieldByName(QStringLiteral("ResponsableCargo"));
  EXPECT_EQ(cargo->AsString(), QStringLiteral("Otra"));

  // A pending edit is posted first.
  datos.Edit();
  cargo->SetAsString(QStringLiteral("Propia"));
  f5->trigger();
  cargo = datos.FieldByName(QStringLiteral("ResponsableCargo"));
  EXPECT_EQ(guardado(), QStringLiteral("Propia"));
  EXPECT_EQ(datos.State(), dsBrowse);
  EXPECT_EQ(cargo->AsString(), QStringLiteral("Propia"));

  // A refused post reloads nothing: what was typed stays.
  base().Ejecutar(
      QStringLiteral("UPDATE InformacionInstitucional SET ResponsableCargo = 'Servidor'"));
  datos.BeforePost = [](TDataSet*) { throw qv::Exception(QStringLiteral("Cargo rechazado.")); };
  datos.Edit();
  cargo->SetAsString(QStringLiteral("Tecleado"));
  errores.clear();
  f5->trigger();
  datos.BeforePost = {};
  EXPECT_EQ(errores, QStringList{QStringLiteral("Cargo rechazado.")});
  EXPECT_EQ(datos.State(), dsEdit);
  EXPECT_EQ(cargo->AsString(), QStringLiteral("Tecleado"));
  EXPECT_EQ(guardado(), QStringLiteral("Servidor"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  datos.Cancel();
}

// A failing transfer goes to the central handler: a box in modes 0 and 1, only the log in mode 2.
TEST_F(Comandos, TransferenciaFallidaSegunElModoDeEjecucion) {
  instalarTransferencias();
  qv::qvFijarManejadorExcepciones([this](std::exception_ptr e) { cliente.ManejarError(e); });
  fallar = {QStringLiteral("salida.fgu32")};
  const QString destino = carpeta.filePath(QStringLiteral("salida.fgu32"));
  for (const auto modo : {qv::meNormal, qv::meComprobador, qv::meSilencioso}) {
    SCOPED_TRACE(int(modo));
    qv::qvFijarModoEjecucion(modo);
    vistos.clear();
    qv::qvVaciarLog();
    responderCon(kUnidad, {destino});
    principal->Accion(QStringLiteral("actExportarUA"))->trigger();
    bool caja = !mensajes.isEmpty();
    for (const QString& v : vistos)
      caja =
          caja || v.contains(QLatin1String("TfrmExcepcion")) || v.contains(QLatin1String("Error"));
    mensajes.clear();
    EXPECT_EQ(caja, modo != qv::meSilencioso);
    EXPECT_TRUE(qv::qvLineasLog().join(' ').contains(QStringLiteral("Archivo dañado.")));
    revisarFinal();
  }
  qv::qvFijarModoEjecucion(qv::meNormal);
}

// The site and help go through the desktop seam.
TEST_F(Comandos, SitioWebPorElEscritorio) {
  QList<QUrl> abiertos;
  const qv::Escritorio anterior =
      qv::qvFijarEscritorio({[&](const QUrl& u) {
                               abiertos << u;
                               return true;
                             },
                             [](const QString&, const QStringList&) { return true; }});
  principal->Accion(QStringLiteral("actSitioWEB"))->trigger();
  qv::qvFijarEscritorio(anterior);
  ASSERT_EQ(abiertos.size(), 1);
  EXPECT_TRUE(abiertos.first().scheme().startsWith(QLatin1String("http")));
  EXPECT_FALSE(
      qv::qvConfiguracion()
          .LeerTexto(QStringLiteral("Mantenimiento"), QStringLiteral("UltimaConsultaWeb"), {})
          .isEmpty());
}

}  // namespace
