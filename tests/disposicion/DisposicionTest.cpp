// The layout check over what a user can open, on one screen of the size DISPOSICION_PANTALLA
// names ("1024x768" when unset; the offscreen platform's configuration file gives the screen):
// the questionnaire's 25 sheets with every point, every detail dialog they open, every page of
// every wizard and every window and dialog of the program, over a presentation filled by the
// fixture cuestionario/presentacion.sql. Each offender is listed by
// sheet, point and definition line, or by window and widget.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QWizard>
#include <cxxabi.h>
#include <map>
#include <optional>

#include "core/qvAplicacion.h"
#include "core/qvConfiguracion.h"
#include "core/qvExcepciones.h"
#include "core/qvFunciones.h"
#include "datamodel/FdmConvocatoria.h"
#include "framework/plxArbol.h"
#include "framework/plxBarraLateral.h"
#include "framework/plxEdificador.h"
#include "platform/report/rpObjetos.h"
#include "platform/report/rpVistaPrevia.h"
#include "platform/db/DBCtrls.h"
#include "session/qvControlador.h"
#include "shell/FfrmAcercaDe.h"
#include "shell/FfrmAdjuntarAnexos.h"
#include "shell/FfrmAsistenteInstitucional.h"
#include "shell/FfrmAsistenteNuevaPresentacion.h"
#include "shell/FfrmAsistenteNuevaPresentacionUA.h"
#include "shell/FfrmCarrerasGradoAgregarModificar.h"
#include "shell/FfrmErrorGeneral.h"
#include "shell/FfrmExcepcion.h"
#include "shell/FfrmGenerarReporte.h"
#include "shell/FfrmImprimir.h"
#include "shell/FfrmIniciarSesion.h"
#include "shell/FfrmLlenadoIncompleto.h"
#include "shell/FfrmModificarUA.h"
#include "shell/FfrmNovedades.h"
#include "shell/FfrmPlanesEstudioAgregarModificar.h"
#include "shell/FfrmPreferencias.h"
#include "shell/FfrmPresentacion.h"
#include "shell/FfrmPrimerUso.h"
#include "shell/FfrmPrincipal.h"
#include "shell/FfrmProgreso.h"
#include "shell/FfrmPuntoBloqueo.h"
#include "shell/FfrmSeleccionarDocentes.h"
#include "shell/FfrmSeleccionarInstitucion.h"
#include "shell/FfrmServidores.h"
#include "shell/FfrmSplash.h"
#include "shell/FfrmTipDelDia.h"
#include "shell/qvArranque.h"
#include "tests/cuestionario/plxHumo.h"
#include "tests/datamodel/PresentacionPrueba.h"
#include "tests/disposicion/Disposicion.h"
#include "tests/support/ErroresRegistrados.h"
#include "tests/shell/Dialogos.h"

namespace {

const QString kFixture = FORMALIA_FIXTURES "/cuestionario/presentacion.sql";
// The fixture's programme with a common cycle.
constexpr int kCarrera = 901;

QString Clase(const QObject& objeto) {
  int estado = 0;
  char* nombre = abi::__cxa_demangle(typeid(objeto).name(), nullptr, nullptr, &estado);
  const QString clase = QString::fromLatin1(estado == 0 ? nombre : typeid(objeto).name());
  std::free(nombre);
  return clase;
}

// Types the text into the control as a user does, over what it holds.
void teclear(QWidget* control, const QString& texto) {
  control->setFocus();
  QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(control, texto);
}

QString Hoja(const TdmEdificadorDef& def) {
  return QString::fromLatin1(def.archivo).section(QLatin1Char('\\'), -1).section('.', 0, 0);
}

class Disposicion : public prueba::Presentacion {
 protected:
  Disposicion() : Presentacion("USR_32_DI") {}

  void SetUp() override {
    const QString pantalla =
        qEnvironmentVariable("DISPOSICION_PANTALLA", QStringLiteral("1024x768"));
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(),
              QSize(pantalla.section('x', 0, 0).toInt(), pantalla.section('x', 1, 1).toInt()))
        << "the offscreen platform reads its screen from its configuration file";
    Presentacion::SetUp();
    qv::qvFijarPresentadorMensajes([](const QString&, const QString&, int) { return qv::IDNO; });
    qv::qvUsarConfiguracion(ajustes.filePath(QStringLiteral("config.ini")));
    qv::qvConfiguracion().Escribir(qv::ajustes::TipDelDia, false);
    ASSERT_TRUE(plx::plxInstalarHojas(FORMALIA_PLX));
    ASSERT_TRUE(plx::plxEjecutarArchivo(base(), kFixture));
    qvConectarVentanas();
    TfrmPrincipal::AsistenteInstitucional = {};
    errores.emplace();
    principal = std::make_unique<TfrmPrincipal>();
    principal->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(principal.get()));
  }
  void TearDown() override {
    if (principal) principal->CerrarSinPreguntar();
    principal.reset();
    errores.reset();
    qv::qvUsarConfiguracion({});
    Presentacion::TearDown();
  }

  // The window checked; a wizard page by page as far as Next goes before its last page (which
  // would carry out the wizard's work), and then its last page. Each page checked is noted.
  void revisar(QWidget& ventana, const QString& donde) {
    auto* asistente = qobject_cast<QWizard*>(&ventana);
    if (!asistente) {
      faltas << prueba::Infractores(ventana, donde);
      return;
    }
    for (const int id : asistente->pageIds()) paginas[donde].try_emplace(id, false);
    const int ultima = asistente->pageIds().last();
    const auto pagina = [&] {
      paginas[donde][asistente->currentId()] = true;
      faltas << prueba::Infractores(ventana,
                                    donde + QStringLiteral(" página %1").arg(asistente->currentId()));
      if (antesDeSiguiente) antesDeSiguiente(*asistente);
    };
    pagina();
    for (int id = asistente->currentId(); asistente->nextId() != ultima && asistente->nextId() >= 0;) {
      asistente->next();
      if (asistente->currentId() == id) break;
      id = asistente->currentId();
      pagina();
    }
    asistente->setStartId(ultima);
    asistente->restart();
    pagina();
  }

  // The pages of each wizard that no run reached.
  QStringList paginasSinRevisar() const {
    QStringList sin;
    for (const auto& [asistente, vistas] : paginas)
      for (const auto& [id, vista] : vistas)
        if (!vista) sin << QStringLiteral("%1 página %2").arg(asistente).arg(id);
    return sin;
  }

  QTemporaryDir ajustes;
  std::unique_ptr<TfrmPrincipal> principal;
  QStringList faltas;
  std::optional<prueba::ErroresRegistrados> errores;
  // Runs on each page of a wizard once checked: opens what the page opens, fills what Next needs.
  std::function<void(QWizard&)> antesDeSiguiente;
  // Of each wizard checked, its pages and whether one was checked.
  std::map<QString, std::map<int, bool>> paginas;
};

// The 25 sheets in the presentation window filling the screen, each with all its points, and
// every detail dialog each opens (nested ones too).
TEST_F(Disposicion, FichasYSusDialogos) {
  const auto& edificadores = qvConfiguracionConvocatoria().edificadores;
  QPointer<TfrmPresentacion> ventana;
  for (int indice = 0; indice < int(edificadores.size()); ++indice) {
    const TdmEdificadorDef& def = edificadores[size_t(indice)];
    const QString hoja = Hoja(def);
    const int carrera = def.vista == 0 ? kCarrera : 0;
    if (!ventana || ventana->Carrera() != carrera) {
      principal->CerrarVentanas(false);
      ventana = TfrmPresentacion::Abrir(alias, carrera, false);
      ASSERT_TRUE(ventana);
      ventana->showMaximized();
      // Each category of the side bar, as a user opens it.
      QToolBox& barra = *ventana->plxBarraLateral;
      for (int categoria = 0; categoria < barra.count(); ++categoria) {
        barra.setCurrentIndex(categoria);
        faltas << prueba::Infractores(barra, barra.itemText(categoria));
      }
    }
    ventana->plxBarraLateral->Pulsar(indice);
    ASSERT_EQ(ventana->Administrador()->IndiceAbierto(), indice) << hoja.toStdString();
    // The sheet's controls are placed after the press returns: the window is checked once they
    // show and the sheet's area shows the vertical scroll bar their height asks for.
    ASSERT_TRUE(QTest::qWaitFor([&] {
      for (const QScrollArea* compuesto :
           ventana->pnlVista->findChildren<QScrollArea*>(QStringLiteral("pnlCompuesto")))
        if (const QWidget* superficie = compuesto->widget();
            compuesto->isVisible() && superficie && superficie->isVisible() &&
            !superficie->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
          return superficie->height() <= compuesto->height() ||
                 compuesto->verticalScrollBar()->isVisible();
      return false;
    })) << hoja.toStdString();
    faltas << prueba::Infractores(*principal, hoja);
    plx::TRecorridoDialogos dialogos(ventana->Administrador()->Edificadores()[indice]);
    dialogos.AlDialogo = [&](QDialog& dialogo, int punto) {
      faltas << prueba::Infractores(dialogo, QStringLiteral("%1 punto %2").arg(hoja).arg(punto));
      return true;
    };
    dialogos.PulsarAbridores(ventana->pnlVista);
  }
  EXPECT_EQ(faltas.join('\n'), QString());
  EXPECT_EQ(errores->textos.join('\n'), QString());
}

// The main window, its commands' dialogs, the wizards page by page and the program's other
// windows and boxes.
TEST_F(Disposicion, VentanasYAsistentes) {
  QStringList vistos;
  // The dialogs a wizard's page opens are filled as a user fills them and accepted, so that the
  // page lets Next go on; the others are only checked.
  int enAsistente = 0;
  prueba::Dialogos dialogos([&](QDialog& d) {
    const QString clase = Clase(d);
    vistos << clase;
    const bool asistente = qobject_cast<QWizard*>(&d);
    enAsistente += asistente;
    revisar(d, clase);
    enAsistente -= asistente;
    // A wizard closes as Cancel closes it, so that it gives back what it took.
    if (asistente) d.reject();
    if (enAsistente == 0) return;
    if (auto* plan = dynamic_cast<TfrmPlanesEstudioAgregarModificar*>(&d)) {
      teclear(plan->edtAnioInicio, QStringLiteral("2001"));
      teclear(plan->edtDuracionCarrera, QStringLiteral("5"));
      teclear(plan->edtDuracionCarreraMeses, QStringLiteral("6"));
      plan->btnAceptar->click();
    } else if (auto* institucion = dynamic_cast<TfrmSeleccionarInstitucion*>(&d)) {
      institucion->btnAceptar->click();
    } else if (auto* carrera = dynamic_cast<TfrmCarrerasGradoAgregarModificar*>(&d)) {
      teclear(carrera->edtDenominacion, QStringLiteral("Medicina"));
      teclear(carrera->edtAnioInicio, QStringLiteral("1990"));
      carrera->btnAceptar->click();
    }
  });
  faltas << prueba::Infractores(*principal, QStringLiteral("TfrmPrincipal"));
  // Restored from maximised, as a user restores it: its frame stays on the screen too.
  principal->showNormal();
  prueba::EsperarGeometria(*principal);
  faltas << prueba::Infractores(*principal, QStringLiteral("TfrmPrincipal restaurada"));
  principal->showMaximized();
  prueba::EsperarGeometria(*principal);
  // What the wizards' pages need before Next: their edits typed in and their lists filled.
  antesDeSiguiente = [](QWizard& w) {
    using UA = TfrmAsistenteNuevaPresentacionUA;
    using Carrera = TfrmAsistenteNuevaPresentacion;
    if (auto* institucional = dynamic_cast<TfrmAsistenteInstitucional*>(&w)) {
      if (w.currentId() == TfrmAsistenteInstitucional::Pagina1) {
        institucional->edtInstitucion->Button()->click();
        for (auto* edit : {institucional->edtCalle, institucional->edtNumero,
                           institucional->edtLocalidad, institucional->edtCodigoPostal,
                           institucional->edtTelefonos})
          teclear(edit, QStringLiteral("1234"));
        teclear(institucional->edtCorreoElectronico, QStringLiteral("ua@example.org"));
      }
    } else if (auto* ua = dynamic_cast<UA*>(&w)) {
      if (w.currentId() == UA::Pagina3) {
        teclear(ua->edtDenominacion, QStringLiteral("Facultad de Medicina"));
        teclear(ua->edtAlias, QStringLiteral("Disposicion"));
      }
      if (w.currentId() == UA::Pagina4) ua->btnAgregar->click();
    } else if (auto* carrera = dynamic_cast<Carrera*>(&w)) {
      if (w.currentId() == Carrera::PaginaBienvenida2)
        for (QCheckBox* c : w.currentPage()->findChildren<QCheckBox*>()) c->setChecked(true);
      if (w.currentId() == Carrera::Pagina1) {
        teclear(carrera->edtDenominacion, QStringLiteral("Enfermeria"));
        teclear(carrera->edtReconocimientoOficial, QStringLiteral("123/99"));
        teclear(carrera->edtAnioInicio, QStringLiteral("1999"));
      }
      if (w.currentId() == Carrera::Pagina25) carrera->btnAgregar->click();
    }
  };
  const std::function<void()> abrir[] = {
      [] { TfrmAsistenteInstitucional::Ejecutar(); },
      // The wizards that make the global module list run, as their commands run them, until the
      // list is freed again.
      [] {
        const TLiberarListaGlobal liberar;
        TfrmAsistenteNuevaPresentacionUA::Ejecutar();
      },
      [this] {
        const TLiberarListaGlobal liberar;
        TfrmAsistenteNuevaPresentacion::Nueva(alias);
      },
      [this] {
        const TLiberarListaGlobal liberar;
        qvCrearListaModulosGlobal().CrearModulosPresentacion(alias);
        TfrmAsistenteNuevaPresentacion::Modificar(kCarrera);
      },
      [] { TfrmIniciarSesion::Ejecutar(); },
      [] {
        QString servidor;
        int puerto = 0;
        TfrmServidores::Seleccionar(servidor, puerto);
      },
      [] { TfrmNovedades::Ejecutar(); },
      [] { TfrmPrimerUso::Ejecutar(); },
      [] { TfrmTipDelDia::Ejecutar(TfrmTipDelDia::Consejos(), 0); },
      [] { TfrmSeleccionarInstitucion::Ejecutar(0); },
      [] { TfrmErrorGeneral::Mostrar(QStringLiteral("Mensaje de prueba."), QStringLiteral("Error")); },
      [] { TfrmExcepcion::Mostrar(QStringLiteral("EPrueba"), QStringLiteral("Detalles.")); },
      [] { TfrmPuntoBloqueo::MostrarBloqueado(QStringLiteral("usuario"), true, QStringLiteral("modificar")); },
      [] { TfrmLlenadoIncompleto::Mostrar({QStringLiteral("Punto 1"), QStringLiteral("Punto 2")}); },
      [this] { TfrmModificarUA::Ejecutar(lista); },
      [this] { TfrmCarrerasGradoAgregarModificar::Agregar(lista); },
      [this] { TfrmPlanesEstudioAgregarModificar::Agregar(lista); },
      [this] { TfrmSeleccionarDocentes::Ejecutar(lista); },
      [this] { TfrmAdjuntarAnexos::Ejecutar(lista); },
  };
  for (const auto& accion : abrir) qv::qvProteger(accion);
  for (const char* nombre : {"actGenerarDiscos", "actAbrirPresentacion", "actEliminarPresentacion",
                             "actEliminarPresentacionCarrera", "actExportarUA", "actPreferencias",
                             "actAcercaDe", "actTipDelDia"})
    principal->Accion(QLatin1String(nombre))->trigger();
  principal->AbrirUnidadAcademica(alias);
  principal->Accion(QStringLiteral("actImprimirPresentacion"))->trigger();
  // The windows that are not dialogs, and a report's preview.
  rp::TfrxReport informe;
  std::unique_ptr<QWidget> sueltas[] = {
      std::make_unique<rp::TfrxPreviewForm>(informe),
      std::make_unique<TfrmSplash>(),
      std::make_unique<TfrmProgreso>(QStringLiteral("Exportar"),
                                     [](const TProgresoTransferencia&) {}),
  };
  for (auto& ventana : sueltas) {
    ventana->show();
    // As the user sees it: its size and state applied by the platform.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    QCoreApplication::processEvents();
    faltas << prueba::Infractores(*ventana, Clase(*ventana));
  }
  EXPECT_EQ(faltas.join('\n'), QString());
  EXPECT_EQ(paginasSinRevisar().join('\n'), QString());
  EXPECT_EQ(errores->textos.join('\n'), QString()) << vistos.join(' ').toStdString();
}

// The band beside the Presentación menu shows the program's title whole: the white of its letters
// spans the title's length and stays clear of the menu's top and bottom edges.
TEST_F(Disposicion, LaFranjaDelMenuMuestraElTituloEntero) {
  QMenu* menu = principal->menuBar()->actions().first()->menu();
  ASSERT_NE(menu, nullptr);
  menu->popup(principal->mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  const QImage imagen = menu->grab().toImage();
  menu->hide();
  int primera = -1, ultima = -1;
  for (int y = 0; y < imagen.height(); ++y)
    for (int x = 0; x < 24; ++x)
      if (qGray(imagen.pixel(x, y)) > 200) {
        if (primera < 0) primera = y;
        ultima = y;
        break;
      }
  const int titulo = QFontMetrics(QFont(QStringLiteral("Tahoma"), 11, QFont::Bold))
                         .tightBoundingRect(qv::qvTituloSistema())
                         .width();
  EXPECT_GT(primera, 0);
  EXPECT_LT(ultima, imagen.height() - 1);
  EXPECT_GE(ultima - primera + 1, titulo - 2) << "menu " << imagen.height() << " px high";
}

}  // namespace
