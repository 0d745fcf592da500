// The programme wizard on real widgets over a scratch presentation: its three modes, the pages it
// skips forward and back, its checks in order, the study-plan dialog, what a cancelled or a
// finished run leaves on the server, and the main window's commands that start it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "core/qvAplicacion.h"
#include "core/qvConfiguracion.h"
#include "platform/db/DBCtrls.h"
#include "platform/db/DBGrids.h"
#include "platform/db/DBText.h"
#include "shell/FfrmAbrirPresentacionUA.h"
#include "shell/FfrmAsistenteNuevaPresentacion.h"
#include "shell/FfrmPlanesEstudioAgregarModificar.h"
#include "shell/FfrmPrincipal.h"
#include "shell/wdEstandarVista.h"
#include "tests/datamodel/PresentacionPrueba.h"
#include "tests/shell/Dialogos.h"
#include "tests/support/VentanaFalsa.h"

namespace {

using W = TfrmAsistenteNuevaPresentacion;
using P = TfrmPlanesEstudioAgregarModificar;
using M = W::Modo;

// The five tables that a finished run fills with one row for the programme's key. Completing a
// programme not yet marked completed adds that row in each table; a programme already completed
// gets none. A modify run adds none either.
const QString kPlanes[] = {"FinanciaIngresosCarrera", "FinanciaEgresosCarrera", "PlanesEstudio",
                           "CuerposAcademicos", "AlumnosGraduados"};

// Types the text over the edit's whole text, one key per character (any letter).
void escribir(QLineEdit* edit, const QString& texto) {
  // Selecting everything first makes the typed characters replace the old text instead of adding
  // to it.
  edit->selectAll();
  // An empty text sends no characters, so the Delete key is what clears the selected old text.
  if (texto.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
  for (const QChar c : texto) {
    // The key code is Key_unknown; the line edit inserts the text the event carries, so any
    // character can be typed this way. Because each character arrives as separate input, the
    // edit's own length limit applies as it does to a user.
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &tecla);
  }
}

// Fixture over a scratch presentation on the alias "USR_32_AC". It drives the wizard through
// modal-dialog callbacks and records every exception the application handler sees.
class AsistenteCarrera : public prueba::Presentacion {
 protected:
  AsistenteCarrera() : Presentacion("USR_32_AC") {}
  void SetUp() override {
    Presentacion::SetUp();
    // EAbort is swallowed. Any other exception is stored in `errores` as its message, so a test
    // can check that none reached the handler, or exactly one after a refused Finish. The previous
    // handler is kept for TearDown.
    anterior_ = qv::qvFijarManejadorExcepciones([this](std::exception_ptr e) {
      try {
        std::rethrow_exception(e);
      } catch (const qv::EAbort&) {
      } catch (...) {
        errores << qv::qvMensajeExcepcion(e);
      }
    });
  }
  void TearDown() override {
    // A global module list that a test or ejecutar left behind is freed here too. This covers a
    // test that stops at a failed assertion before freeing it.
    TfrmPrincipal::LiberarListaGlobal();
    qvPresentacionActiva = nullptr;
    qv::qvFijarManejadorExcepciones(anterior_);
    // Extra aliases made by otraPresentacion are deleted on the session. A test that removes an
    // alias itself also takes it out of `otros`.
    for (const QString& otro : otros) cliente.nxsSesion.DeleteAlias(otro);
    Presentacion::TearDown();
  }

  // A completed programme with its resolution, the key.
  int completada(const char* nombre, bool completa = true) {
    // Adds a programme row with its name and completed flag, then a general-data row with
    // resolution "R-1", through the fixture's government-structure module. It returns the new
    // row's key. Example: completada("Pendiente", false) gives a programme that a Completar run
    // treats as being completed for the first time.
    TnxMemQuery& carreras = eg->DataSet(QStringLiteral("nxqCarreras"));
    const QVariant id = agregar(carreras, {{"Carrera", nombre}, {"Completada", completa}});
    agregar(eg->DataSet(QStringLiteral("nxqCarrerasDatosGenerales")),
            {{"ReconocimientoOficial", "R-1"}});
    return id.toInt();
  }
  // A plan of the fixture's current programme.
  void plan() {
    // Adds one current plan (approved 1999, 0 months) to the fixture's plans module. Completar
    // tests call it so the plans page's check that there is at least one plan passes without the
    // study-plan dialog.
    agregar(dynamic_cast<TqvModuloDatos*>(lista.ModuloPlanesEstudio())
                ->DataSet(QStringLiteral("nxqPlanesEstudioVigentes")),
            {{"AnioAprobacion", "1999"}, {"DuracionCarreraMeses", 0}});
  }
  QString otraPresentacion(const char* sufijo) {
    // The second alias is the fixture's alias followed by the suffix. For example, "Otra" makes
    // the fixture alias followed by "Otra".
    const QString nombre = alias + QLatin1String(sufijo);
    cliente.nxsSesion.AddAlias(nombre, QStringLiteral("a"));
    otros << nombre;
    TqvListaModulos otra;
    // The new presentation's modules live in a private list, which gets one saved academic unit
    // and is freed before returning. After that, only the server holds the presentation.
    otra.CrearModulosPresentacion(nombre);
    auto& gobierno = dynamic_cast<TdmEstructuraGobierno&>(*otra.ModuloEstructuraGobierno());
    gobierno.AgregarUnidadAcademica();
    gobierno.GuardarUnidadAcademica();
    otra.LiberarModulos();
    return nombre;
  }
  int contarEn(const QString& base, const QString& tabla) {
    // A separate database on the given alias, opened through the fixture's session. It lets a test
    // count rows in a presentation other than the fixture's; `filas` counts in the fixture's own.
    TnxDatabase b;
    b.Session = &cliente.nxsSesion;
    b.AliasName = base;
    b.Open();
    return nxValor(b.Ejecutar(QStringLiteral("SELECT count(*) FROM ") + tabla)).toInt();
  }
  int filas(const QString& tabla) {
    return contar(QStringLiteral("SELECT count(*) FROM ") + tabla);
  }

  // Runs the wizard in its mode; the action drives it and `alPlan` the study-plan dialog. Modify
  // mode gets the global list its caller makes.
  bool ejecutar(M modo, int carrera, const std::function<void(W&)>& accion,
                const QString& base = {}) {
    // Each modal dialog that opens is passed here. The study-plan dialog goes to `alPlan`, and any
    // other dialog is cast to the wizard. A dynamic_cast to a reference throws if some other
    // dialog appears instead.
    prueba::Dialogos dialogos([&](QDialog& d) {
      if (auto* p = dynamic_cast<P*>(&d))
        alPlan(*p);
      else
        accion(dynamic_cast<W&>(d));
    });
    // An empty base means the fixture's own alias.
    const QString b = base.isEmpty() ? alias : base;
    switch (modo) {
      case M::Completar:
        return W::Completar(carrera, b);
      case M::Nueva:
        return W::Nueva(b);
      case M::Modificar:
        // Modify mode takes only the programme key and works on the global list. The
        // presentation's modules are therefore created on that list first, and the caller frees it
        // afterwards.
        qvCrearListaModulosGlobal().CrearModulosPresentacion(b);
        return W::Modificar(carrera);
    }
    // Not reached for the three modes; it only gives the function a return on every path.
    return false;
  }
  // The first page of data: the required fields typed.
  static void datosGenerales(W& w, const char* nombre = "Medicina") {
    // A failed ASSERT returns from this helper only. The calling test keeps running.
    ASSERT_EQ(w.currentId(), W::Pagina1);
    escribir(w.edtDenominacion, QString::fromUtf8(nombre));
    escribir(w.edtReconocimientoOficial, QStringLiteral("123/05"));
    escribir(w.edtAnioInicio, QStringLiteral("2001"));
    // With the name, resolution and start year filled, Next passes the first page's checks and
    // moves to Pagina25.
    w.next();
  }
  // The study-plan dialog answered with the values and Aceptar (Cancelar when refused).
  void planConValores(const QString& anio, const QString& anios, const QString& meses) {
    // The values are captured by copy because the lambda stays in `alPlan` after this call returns
    // and runs when the dialog next opens.
    alPlan = [=](P& p) {
      escribir(p.edtAnioInicio, anio);
      escribir(p.edtDuracionCarrera, anios);
      escribir(p.edtDuracionCarreraMeses, meses);
      p.btnAceptar->click();
      // A dialog still visible after Aceptar refused the values. It is then cancelled, with the
      // cancel confirmation answered Yes, so a refused plan never leaves the dialog blocking the
      // run.
      if (p.isVisible()) {
        prueba::Mensajes si(qv::IDYES);
        p.btnCancelar->click();
      }
    };
  }
  // From the welcome page of new mode to the summary, with one plan.
  void hastaElResumen(W& w) {
    // Path: welcome, then Pagina1 filled, then Pagina25 with one plan of 5 years, then Pagina2 as
    // it is, then Pagina3.
    w.next();
    datosGenerales(w);
    planConValores("2003", "5", "0");
    w.btnAgregar->click();
    w.next();
    w.next();
  }
  static TnxMemQuery& planesGlobales() {
    // The plans the study-plan dialog edits are on the global list, not the fixture's. Plan counts
    // in the tests are read here.
    return static_cast<TnxMemQuery&>(*P::Planes(*qvListaModulosGlobal()).DataSet());
  }

  QStringList errores;
  QStringList otros;
  // Unless a test sets it, the study-plan dialog is rejected, so no plan is added.
  std::function<void(P&)> alPlan = [](P& p) { p.reject(); };

 private:
  qv::ManejadorExcepciones anterior_;
};

TEST_F(AsistenteCarrera, NuevaPaginaAPaginaGuardaLaCarreraCompleta) {
  const int antes = filas("Carreras");
  QStringList vistas;
  int clave = 0;
  EXPECT_TRUE(ejecutar(M::Nueva, 0, [&](W& w) {
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Nueva carrera"));
    EXPECT_EQ(w.lblTitulo->text(), QStringLiteral("Asistente para una nueva carrera"));
    // The welcome page is the first page, so it hides Back.
    EXPECT_FALSE(w.button(QWizard::BackButton)->isVisible());
    w.next();
    datosGenerales(w);
    ASSERT_EQ(w.currentId(), W::Pagina25);
    planConValores("2003", "6", "11");
    w.btnAgregar->click();
    EXPECT_EQ(planesGlobales().RecordCount(), 1);
    // The common-cycle duration stays disabled until its checkbox is ticked.
    EXPECT_FALSE(w.edtDuracionCIC->isEnabled());
    w.chkCicloInicialComun->click();
    EXPECT_TRUE(w.edtDuracionCIC->isEnabled());
    escribir(w.edtDuracionCIC, QStringLiteral("2"));
    w.next();
    ASSERT_EQ(w.currentId(), W::Pagina2);
    const int otro = w.cmbTituloTroncal->findText(QStringLiteral("Otro"));
    ASSERT_GE(otro, 0);
    w.cmbTituloTroncal->setCurrentIndex(otro);
    // setCurrentIndex does not emit activated. The signal is emitted by hand so the wizard reacts
    // as it would to a user's choice.
    emit w.cmbTituloTroncal->activated(otro);
    escribir(w.edtEspecialidad, QStringLiteral("Clínica"));
    // The second radio button is shown as "Proyecto" in the summary and stored as idEstadosCarrera
    // 2.
    w.rgEstadoCarrera->Buttons()->button(1)->click();
    w.next();
    ASSERT_EQ(w.currentId(), W::Pagina3);
    // The summary page hides Cancel, so only Back and Finish remain.
    EXPECT_FALSE(w.button(QWizard::CancelButton)->isVisible());
    for (QLabel* l :
         {w.lblResDenominacion, w.lblResResolucion, w.lblResAnioInicio, w.lblResCicloInicialComun,
          w.lblResEstado, w.lblResTituloTroncal, w.lblResOrientacion})
      vistas << l->text();
    w.button(QWizard::FinishButton)->click();
    EXPECT_FALSE(w.isVisible());
    // After Finish, the government-structure module of the global list still stands on the saved
    // programme, which gives its key.
    clave =
        dynamic_cast<TdmEstructuraGobierno&>(*qvListaModulosGlobal()->ModuloEstructuraGobierno())
            .DataSet(QStringLiteral("nxqCarreras"))
            .FieldByName(QStringLiteral("idCarreras"))
            ->AsInteger();
  }));
  // The common-cycle line joins the checkbox and the duration: ticked with 2 gives "Sí (2 años)".
  // The title "Otro" with the specialty typed becomes the orientation "Clínica".
  EXPECT_EQ(vistas, (QStringList{"Medicina", "123/05", "2001", "Sí (2 años)", "Proyecto", "Otro",
                                 "Clínica"}));
  EXPECT_EQ(filas("Carreras"), antes + 1);
  // The title "Otro" is stored as key 1000, and a new run stores the programme as completed.
  EXPECT_EQ(valor(QStringLiteral("SELECT Carrera || '|' || AnioInicio || '|' || Completada || '|' "
                                 "|| idTitulosTroncales || '|' || idEstadosCarrera || '|' || "
                                 "DuracionCIC || '|' || Orientacion FROM Carreras WHERE idCarreras "
                                 "= %1")
                      .arg(clave))
                .toString(),
            QStringLiteral("Medicina|2001|true|1000|2|2|Clínica"));
  EXPECT_EQ(valor(QStringLiteral("SELECT ReconocimientoOficial FROM CarrerasDatosGenerales WHERE "
                                 "idCarreras = %1")
                      .arg(clave))
                .toString(),
            QStringLiteral("123/05"));
  EXPECT_EQ(valor(QStringLiteral("SELECT AnioAprobacion || '|' || DuracionCarrera || '|' || "
                                 "DuracionCarreraMeses FROM PlanesEstudioVigentes WHERE "
                                 "idCarreras = %1")
                      .arg(clave))
                .toString(),
            QStringLiteral("2003|6|11"));
  // A new programme finished through every page gets exactly one row in each of the five tables.
  for (const QString& tabla : kPlanes)
    EXPECT_EQ(
        contar(
            QStringLiteral("SELECT count(*) FROM %1 WHERE idCarreras = %2").arg(tabla).arg(clave)),
        1)
        << tabla.toStdString();
  // The finished run leaves no transaction open on the management connection.
  EXPECT_FALSE(cliente.ndbGestion.InTransaction());
  EXPECT_TRUE(errores.isEmpty()) << errores.join(' ').toStdString();
}

TEST_F(AsistenteCarrera, ChequeosDeCadaPaginaEnOrden) {
  struct Caso {
    int pagina;
    // Cases run in order on the same wizard. Each one fills one more field, so the next check in
    // line is the one that fails.
    std::function<void(W&)> paso;  // what is filled before Next
    const char* mensaje;           // nullptr: the page is left
  };
  // A whitespace-only name gets the same refusal as an empty one, and a common-cycle duration of 0
  // is refused once the box is ticked.
  const Caso casos[] = {
      {W::Pagina1, [](W&) {}, "Por favor indique una denominación para la carrera."},
      {W::Pagina1, [](W& w) { escribir(w.edtDenominacion, QStringLiteral("   ")); },
       "Por favor indique una denominación para la carrera."},
      {W::Pagina1, [](W& w) { escribir(w.edtDenominacion, QStringLiteral("Medicina")); },
       "Por favor especifique el número de resolución para continuar."},
      {W::Pagina1, [](W& w) { escribir(w.edtReconocimientoOficial, QStringLiteral("7")); },
       "Por favor especifique el año de inicio de la carrera para continuar."},
      {W::Pagina1, [](W& w) { escribir(w.edtAnioInicio, QStringLiteral("1990")); }, nullptr},
      {W::Pagina25, [](W&) {}, "Debe ingresar al menos un plan de estudios para continuar."},
      {W::Pagina25,
       [this](W& w) {
         planConValores("2003", "5", "0");
         w.btnAgregar->click();
         w.chkCicloInicialComun->click();
         escribir(w.edtDuracionCIC, QStringLiteral("0"));
       },
       "Por favor indique la duración del Ciclo Inicial Común para la carrera para continuar."},
      {W::Pagina25, [](W& w) { escribir(w.edtDuracionCIC, QStringLiteral("1")); }, nullptr},
  };
  ejecutar(M::Nueva, 0, [&](W& w) {
    w.next();
    // The year is cleared before the cases so the start-year check is reached whatever the edit
    // starts with.
    escribir(w.edtAnioInicio, QString());
    for (const Caso& c : casos) {
      ASSERT_EQ(w.currentId(), c.pagina);
      // `mensajes` holds the shown messages as "title: text", so a refused Next must show exactly
      // one information message.
      mensajes.clear();
      c.paso(w);
      w.next();
      if (c.mensaje) {
        EXPECT_EQ(w.currentId(), c.pagina);
        EXPECT_EQ(mensajes,
                  QStringList{QStringLiteral("Información: ") + QString::fromUtf8(c.mensaje)});
      } else {
        // The page ids are consecutive, so Pagina1 + 1 is Pagina25 and Pagina25 + 1 is Pagina2. An
        // accepted Next lands on the id after the current one.
        EXPECT_EQ(w.currentId(), c.pagina + 1);
        EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(' ').toStdString();
      }
    }
    // Closing as rejected ends the run without saving.
    w.Terminar(QDialog::Rejected);
  });
}

TEST_F(AsistenteCarrera, PlanesSeAgreganYModificanDentroDeSusLimites) {
  const QString anios =
      "Debe especificar la duración teórica de la carrera. La misma debe ser entre 1 y 6 años.";
  const QString meses =
      "Debe especificar los meses de la duración teórica de la carrera. La misma debe ser entre 0 "
      "y 11 meses.";
  struct Caso {
    // The limits are 1 to 6 years and 0 to 11 months. An empty years or months field gets the same
    // message as an out-of-range one.
    QString anio, anios, meses, mensaje;  // an empty message: accepted
  };
  const Caso casos[] = {
      {"", "5", "0", "Debe especificar el año de aprobación del plan de estudios."},
      {"2001", "0", "0", anios},
      {"2001", "7", "0", anios},
      {"2001", "", "0", anios},
      {"2001", "6", "12", meses},
      {"2001", "6", "", meses},
      {"2001", "6", "11", {}},
      {"2002", "1", "0", {}},
  };
  QStringList cuadros;
  // This presenter answers Yes to everything and records title and text. A refused plan therefore
  // shows its information message and then the cancel confirmation, in that order.
  const auto anterior =
      qv::qvFijarPresentadorMensajes([&](const QString& texto, const QString& titulo, int) {
        cuadros << titulo + ": " + texto;
        return qv::IDYES;
      });
  ejecutar(M::Nueva, 0, [&](W& w) {
    w.next();
    datosGenerales(w);
    for (const Caso& c : casos) {
      cuadros.clear();
      bool quedo = false;
      alPlan = [&](P& p) {
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Agregar plan de estudios"));
        escribir(p.edtAnioInicio, c.anio);
        escribir(p.edtDuracionCarrera, c.anios);
        escribir(p.edtDuracionCarreraMeses, c.meses);
        p.btnAceptar->click();
        // Still visible after Aceptar means the dialog refused the values. The test then cancels
        // it, which asks for confirmation.
        quedo = p.isVisible();
        if (quedo) p.btnCancelar->click();
      };
      const int antes = planesGlobales().RecordCount();
      w.btnAgregar->click();
      const auto donde = ::testing::Message()
                         << c.anio.toStdString() << " " << c.anios.toStdString() << "/"
                         << c.meses.toStdString();
      EXPECT_EQ(quedo, !c.mensaje.isEmpty()) << donde;
      // Only the two accepted cases add a plan, leaving plans for 2001 and 2002.
      EXPECT_EQ(planesGlobales().RecordCount(), antes + (c.mensaje.isEmpty() ? 1 : 0)) << donde;
      // After either outcome the plans dataset is back in browse, with no insert left pending.
      EXPECT_EQ(planesGlobales().State(), dsBrowse) << donde;
      if (!c.mensaje.isEmpty()) {
        EXPECT_EQ(cuadros, (QStringList{"Información: " + c.mensaje,
                                        "Confirmación: ¿Está seguro que desea cancelar los "
                                        "cambios?"}))
            << donde;
      }
    }
    // The current plan edited: 7 years refused, then 4 years and 3 months taken.
    ASSERT_TRUE(planesGlobales().Locate(QStringLiteral("AnioAprobacion"), QStringLiteral("2002")));
    // The edit dialog opens on the located plan. Seven years is refused and keeps it open; 4 years
    // and 3 months is accepted and closes it.
    alPlan = [&](P& p) {
      EXPECT_EQ(p.windowTitle(), QStringLiteral("Modificar plan de estudios"));
      EXPECT_EQ(p.edtAnioInicio->text(), QStringLiteral("2002"));
      escribir(p.edtDuracionCarrera, QStringLiteral("7"));
      p.btnAceptar->click();
      EXPECT_TRUE(p.isVisible());
      escribir(p.edtDuracionCarrera, QStringLiteral("4"));
      escribir(p.edtDuracionCarreraMeses, QStringLiteral("3"));
      p.btnAceptar->click();
      EXPECT_FALSE(p.isVisible());
    };
    w.btnModificar->click();
    // A plan deleted after the question.
    ASSERT_TRUE(planesGlobales().Locate(QStringLiteral("AnioAprobacion"), QStringLiteral("2001")));
    cuadros.clear();
    w.btnEliminar->click();
    // Deleting asks one confirmation, which the presenter answers Yes.
    EXPECT_EQ(cuadros, QStringList{"Confirmación: ¿Está seguro que desea eliminar el plan de "
                                   "estudios seleccionado?"});
    // Pagina25, then Pagina2, then the summary.
    w.next();
    w.next();
    w.button(QWizard::FinishButton)->click();
  });
  // The presenter is restored only after ejecutar returns, once the wizard has closed.
  qv::qvFijarPresentadorMensajes(anterior);
  // Only the edited 2002 plan remains, as 4 years and 3 months.
  EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(AnioAprobacion || ':' || DuracionCarrera || "
                                 "'/' || DuracionCarreraMeses, ' ') FROM PlanesEstudioVigentes"))
                .toString(),
            QStringLiteral("2002:4/3"));
}

TEST_F(AsistenteCarrera, ModificarSaltaPaginasSinPanelesAdelanteYAtras) {
  const int clave = completada("Medicina");
  struct Caso {
    // Pointers to the wizard's checkbox members, so each case can tick its own set of options.
    std::vector<QCheckBox * W::*> casillas;
    // A page with no ticked option is skipped both ways. For example, the year and state options
    // visit Pagina1 and Pagina2 but not Pagina25.
    QList<int> camino;  // the pages forward from the choice page, then back to it
  };
  const Caso casos[] = {
      {{&W::chkEspecialidad},
       {W::PaginaBienvenida2, W::Pagina2, W::Pagina3, W::Pagina2, W::PaginaBienvenida2}},
      {{&W::chkDenominacion},
       {W::PaginaBienvenida2, W::Pagina1, W::Pagina3, W::Pagina1, W::PaginaBienvenida2}},
      {{&W::chkDuracionCIC},
       {W::PaginaBienvenida2, W::Pagina25, W::Pagina3, W::Pagina25, W::PaginaBienvenida2}},
      {{&W::chkAnioInicio, &W::chkEstado},
       {W::PaginaBienvenida2, W::Pagina1, W::Pagina2, W::Pagina3, W::Pagina2, W::Pagina1,
        W::PaginaBienvenida2}},
      {{&W::chkReconocimientoOficial, &W::chkDuracionCIC, &W::chkTituloTroncal},
       {W::PaginaBienvenida2, W::Pagina1, W::Pagina25, W::Pagina2, W::Pagina3, W::Pagina2,
        W::Pagina25, W::Pagina1, W::PaginaBienvenida2}},
      {{}, {W::PaginaBienvenida2, W::PaginaBienvenida2}},
  };
  for (const Caso& c : casos) {
    QList<int> camino;
    QStringList cuadros;
    bool planes = true;
    ejecutar(M::Modificar, clave, [&](W& w) {
      EXPECT_EQ(w.windowTitle(), QStringLiteral("Modificar información de la carrera"));
      EXPECT_EQ(w.page(W::Pagina2)->subTitle(),
                QStringLiteral("Modifique la información deseada y presione el botón Siguiente."));
      for (QCheckBox* W::*casilla : c.casillas) (w.*casilla)->setChecked(true);
      camino << w.currentId();
      {
        // An OK-only presenter records the refusal that comes when no option is ticked.
        const auto anterior =
            qv::qvFijarPresentadorMensajes([&](const QString& texto, const QString& titulo, int) {
              cuadros << titulo + ": " + texto;
              return qv::IDOK;
            });
        while (w.currentId() != W::Pagina3) {
          const int antes = w.currentId();
          w.next();
          camino << w.currentId();
          // When Next stays on the same page it is a refusal. The loop stops so it cannot spin,
          // and with no options the choice page appears twice in the path.
          if (w.currentId() == antes) break;
        }
        qv::qvFijarPresentadorMensajes(anterior);
      }
      // isHidden tells whether the panel was hidden by the wizard itself, whether or not its page
      // is on screen now.
      planes = !w.pnlPlanesEstudio->isHidden();
      // Back is pressed until either welcome page, since modify mode starts on the second one.
      while (w.currentId() != W::PaginaBienvenida2 && w.currentId() != W::PaginaBienvenida) {
        w.back();
        camino << w.currentId();
      }
      w.Terminar(QDialog::Rejected);
    });
    // Each case frees the global list that ejecutar created for modify mode, so the next case
    // starts on a new list.
    TfrmPrincipal::LiberarListaGlobal();
    EXPECT_EQ(camino, c.camino) << c.casillas.size();
    if (c.casillas.empty()) {
      EXPECT_EQ(cuadros,
                QStringList{"Error: Por favor seleccione al menos una opción para continuar."});
    } else {
      EXPECT_TRUE(cuadros.isEmpty()) << cuadros.join(' ').toStdString();
      // The plans panel stays hidden in modify mode even when its page is visited.
      EXPECT_FALSE(planes) << "modify mode never shows the plans";
    }
  }
}

TEST_F(AsistenteCarrera, ModificarGuardaLoElegido) {
  const int clave = completada("Medicina");
  // Any question asked during the run is answered Yes.
  prueba::Mensajes si(qv::IDYES);
  EXPECT_TRUE(ejecutar(M::Modificar, clave, [&](W& w) {
    w.chkDenominacion->setChecked(true);
    w.next();
    escribir(w.edtDenominacion, QStringLiteral("Medicina Veterinaria"));
    w.next();
    // The summary shows the new name before Finish saves it.
    EXPECT_EQ(w.lblResDenominacion->text(), QStringLiteral("Medicina Veterinaria"));
    w.button(QWizard::FinishButton)->click();
  }));
  EXPECT_EQ(valor(QStringLiteral("SELECT Carrera FROM Carreras WHERE idCarreras = %1").arg(clave))
                .toString(),
            QStringLiteral("Medicina Veterinaria"));
  // A modify run saves the changed name and creates none of the per-programme rows.
  for (const QString& tabla : kPlanes) EXPECT_EQ(filas(tabla), 0) << tabla.toStdString();
}

TEST_F(AsistenteCarrera, NuevaCerradaEnCualquierPaginaNoDejaCarrera) {
  // Three ways out: the Cancel button, the Escape key, and closing the window.
  enum class Via { Cancelar, Escape, Cuadro };
  struct Caso {
    int pagina;
    Via via;
  };
  const Caso casos[] = {
      {W::PaginaBienvenida, Via::Cancelar},
      {W::Pagina1, Via::Cancelar},
      {W::Pagina25, Via::Escape},
      {W::Pagina2, Via::Cuadro},
      {W::Pagina3, Via::Cuadro},
      {W::Pagina3, Via::Escape},
  };
  // Counts taken once, before all cases. Every case must leave the same counts.
  const int carreras = filas("Carreras"), alumnos = filas("AlumnosCarrerasUA");
  for (const Caso& c : casos) {
    bool presentacion = false, gestion = true;
    prueba::Mensajes si(qv::IDYES);
    EXPECT_FALSE(ejecutar(M::Nueva, 0, [&](W& w) {
      if (c.pagina != W::PaginaBienvenida) w.next();
      // Pages are reached cumulatively: Pagina25 and later need the first page filled, and Pagina2
      // and later need one plan added.
      if (c.pagina >= W::Pagina25) datosGenerales(w);
      if (c.pagina >= W::Pagina2) {
        planConValores("2003", "5", "0");
        w.btnAgregar->click();
        w.next();
      }
      if (c.pagina >= W::Pagina3) w.next();
      ASSERT_EQ(w.currentId(), c.pagina);
      switch (c.via) {
        case Via::Cancelar:
          w.button(QWizard::CancelButton)->click();
          break;
        case Via::Escape: {
          QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
          QApplication::sendEvent(&w, &tecla);
          break;
        }
        case Via::Cuadro:
          w.close();
          break;
      }
      EXPECT_FALSE(w.isVisible());
    }));
    // Before the caller frees the list, whose connection would end its transaction anyway.
    if (TqvListaModulos* global = qvListaModulosGlobal())
      presentacion = global->ModuloSolicitudes()->ndbFormalia.InTransaction();
    // The management connection is read after the run, for each case.
    gestion = cliente.ndbGestion.InTransaction();
    TfrmPrincipal::LiberarListaGlobal();
    const auto donde = ::testing::Message() << "página " << c.pagina << ", vía " << int(c.via);
    EXPECT_FALSE(presentacion) << donde;
    EXPECT_FALSE(gestion) << donde;
    EXPECT_EQ(filas("Carreras"), carreras) << donde;
    EXPECT_EQ(filas("AlumnosCarrerasUA"), alumnos) << donde;
    // The plan added before closing does not remain on the server.
    EXPECT_EQ(filas("PlanesEstudioVigentes"), 0) << donde;
  }
}

TEST_F(AsistenteCarrera, VolverALaBienvenidaNoCreaOtraCarrera) {
  const int antes = filas("Carreras");
  EXPECT_TRUE(ejecutar(M::Nueva, 0, [&](W& w) {
    // Going to Pagina1 and back to the welcome page before the real run must not leave an extra
    // programme row.
    w.next();
    w.back();
    ASSERT_EQ(w.currentId(), W::PaginaBienvenida);
    hastaElResumen(w);
    ASSERT_EQ(w.currentId(), W::Pagina3);
    w.button(QWizard::FinishButton)->click();
  }));
  EXPECT_EQ(filas("Carreras"), antes + 1);
  // The fixture starts with no general-data rows, so exactly one means the detour added none.
  EXPECT_EQ(filas("CarrerasDatosGenerales"), 1);
}

TEST_F(AsistenteCarrera, CompletarCreaLasFilasPorCarreraSoloLaPrimeraVez) {
  for (const bool antes : {false, true}) {
    // First pass: a programme not completed, which gets the per-programme rows. Second pass: one
    // already completed, which gets none.
    const int clave = completada(antes ? "Completa" : "Pendiente", antes);
    plan();
    EXPECT_TRUE(ejecutar(M::Completar, clave, [&](W& w) {
      EXPECT_EQ(w.windowTitle(), QStringLiteral("Generar presentación de la carrera"));
      w.next();
      // Completar mode fills the first page from the stored programme.
      EXPECT_EQ(w.edtDenominacion->text(), QLatin1String(antes ? "Completa" : "Pendiente"));
      // completada stores no start year, so one is typed to pass the first page's checks.
      escribir(w.edtAnioInicio, QStringLiteral("1990"));
      w.next();
      w.next();
      w.next();
      ASSERT_EQ(w.currentId(), W::Pagina3);
      w.button(QWizard::FinishButton)->click();
    }));
    TfrmPrincipal::LiberarListaGlobal();
    for (const QString& tabla : kPlanes)
      EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM %1 WHERE idCarreras = %2")
                           .arg(tabla)
                           .arg(clave)),
                antes ? 0 : 1)
          << tabla.toStdString() << (antes ? " completed before" : " new");
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM CarrerasDatosGenerales WHERE "
                                    "idCarreras = %1")
                         .arg(clave)),
              1);
    // After Finish the programme is marked completed in both passes.
    EXPECT_TRUE(
        valor(QStringLiteral("SELECT Completada FROM Carreras WHERE idCarreras = %1").arg(clave))
            .toBool());
  }
}

TEST_F(AsistenteCarrera, UnFinalRechazadoQuedaEnElResumenYElSiguienteCreaLasFilasUnaVez) {
  const int clave = completada("Pendiente", false);
  plan();
  const QString esquema = cliente.nxsSesion.EsquemaServidor(alias);
  // The server refuses the last of the programme's rows while the flag table has a row.
  comoPropietario(esquema,
                  "CREATE TABLE zNegar (x integer); INSERT INTO zNegar VALUES (1); "
                  "CREATE FUNCTION zNegarAlta() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF "
                  "EXISTS (SELECT 1 FROM zNegar) THEN RAISE EXCEPTION 'negada'; END IF; RETURN "
                  "NEW; END $$; CREATE TRIGGER trgNegarAlta BEFORE INSERT ON AlumnosGraduados "
                  "FOR EACH ROW EXECUTE FUNCTION zNegarAlta()");
  // Welcome, then Pagina1, Pagina25, Pagina2 and the summary. The stored name and the plan from
  // plan() pass the checks unchanged.
  EXPECT_TRUE(ejecutar(M::Completar, clave, [&](W& w) {
    w.next();
    w.next();
    w.next();
    w.next();
    ASSERT_EQ(w.currentId(), W::Pagina3);
    w.button(QWizard::FinishButton)->click();
    // The refused Finish keeps the wizard open on the summary. It sends exactly one exception to
    // the handler and leaves the presentation connection in its transaction.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.currentId(), W::Pagina3);
    EXPECT_EQ(errores.size(), 1);
    EXPECT_TRUE(qvListaModulosGlobal()->ModuloSolicitudes()->ndbFormalia.InTransaction());
    // With the flag row gone, the trigger lets inserts through and the second Finish closes the
    // wizard.
    prueba::servidorCompartido().consultar("DELETE FROM \"" + esquema.toStdString() + "\".zNegar");
    w.button(QWizard::FinishButton)->click();
    EXPECT_FALSE(w.isVisible());
  }));
  // One row per table after both attempts, so the refused attempt's rows are not counted twice.
  for (const QString& tabla : kPlanes)
    EXPECT_EQ(
        contar(
            QStringLiteral("SELECT count(*) FROM %1 WHERE idCarreras = %2").arg(tabla).arg(clave)),
        1)
        << tabla.toStdString();
}

TEST_F(AsistenteCarrera, ElResumenMuestraElTituloDeLaClaveDeLaCarrera) {
  const int clave = completada("Medicina");
  // The programme is stored with title key 1000.
  editar(eg->DataSet(QStringLiteral("nxqCarreras")), {{"idTitulosTroncales", 1000}});
  QString titulo;
  ejecutar(M::Modificar, clave, [&](W& w) {
    w.chkEspecialidad->setChecked(true);
    w.next();
    // The titles lookup is moved to key 19 on Pagina2 before the summary. The label must still
    // show the title of the programme's own key 1000.
    ASSERT_TRUE(dmCliente->nxqTitulosTroncales->Locate(QStringLiteral("idTitulosTroncales"), 19));
    w.next();
    titulo = w.lblResTituloTroncal->text();
    w.Terminar(QDialog::Rejected);
  });
  EXPECT_EQ(titulo, QStringLiteral("Otro"));
}

// The chosen base decides which presentation the wizard prepares, not the current row of the
// presentations listing.
TEST_F(AsistenteCarrera, PreparaSobreLaBaseGuardadaNoSobreLaFilaDelListado) {
  const int clave = completada("Medicina", false);
  const QString otra = otraPresentacion("Otra");
  cliente.CargarPresentaciones(false);
  // The listing does not hold the wizard's presentation and stands on the other one.
  cliente.nxqListadoUAs->SQL =
      "SELECT * FROM (" + cliente.nxqListadoUAs->SQL + ") L WHERE Esquema <> '" + alias + "'";
  cliente.nxqListadoUAs->Refresh();
  ASSERT_TRUE(cliente.nxqListadoUAs->Locate(QStringLiteral("Esquema"), otra));
  QString base, nombre;
  ejecutar(M::Completar, clave, [&](W& w) {
    w.next();
    base = qvListaModulosGlobal()->ModuloSolicitudes()->ndbFormalia.AliasName;
    nombre = w.edtDenominacion->text();
    w.Terminar(QDialog::Rejected);
  });
  cliente.CerrarPresentaciones();
  EXPECT_EQ(base, alias);
  EXPECT_EQ(nombre, QStringLiteral("Medicina"));
}

TEST_F(AsistenteCarrera, UnaCarreraQueYaNoEstaCierraElAsistente) {
  QStringList cuadros;
  const auto anterior =
      qv::qvFijarPresentadorMensajes([&](const QString& texto, const QString& titulo, int) {
        cuadros << titulo + ": " + texto;
        return qv::IDOK;
      });
  bool visible = true;
  // Key 4242 has no programme, so Next on the welcome page shows the error and closes the wizard,
  // and the run returns false.
  EXPECT_FALSE(ejecutar(M::Completar, 4242, [&](W& w) {
    w.next();
    visible = w.isVisible();
  }));
  qv::qvFijarPresentadorMensajes(anterior);
  EXPECT_FALSE(visible);
  EXPECT_EQ(cuadros, QStringList{"Error: No se pudo localizar la carrera seleccionada. Es posible "
                                 "que otro usuario la haya eliminado. Si el problema persiste "
                                 "luego de esta operación, contáctese con el administrador."});
  // Closing on the missing programme leaves no transaction open on the management connection.
  EXPECT_FALSE(cliente.ndbGestion.InTransaction());
}

TEST_F(AsistenteCarrera, LasEdicionesTomanElTamanioDeSuCampo) {
  struct Caso {
    TDBEdit* W::*edit;
    int maximo;
  };
  // The maximum length of each edit equals its field's size.
  const Caso casos[] = {{&W::edtDenominacion, 170},
                        {&W::edtReconocimientoOficial, 15},
                        {&W::edtAnioInicio, 4},
                        {&W::edtEspecialidad, 80}};
  ejecutar(M::Nueva, 0, [&](W& w) {
    w.next();
    for (const Caso& c : casos) {
      TDBEdit* edit = w.*(c.edit);
      EXPECT_EQ(TextLimit(*edit), c.maximo) << edit->DataField().toStdString();
      // Typing 300 characters leaves exactly the maximum, as the edit's limit cuts the typing.
      escribir(edit, QString(300, QLatin1Char('x')));
      EXPECT_EQ(edit->text().size(), c.maximo);
    }
    w.Terminar(QDialog::Rejected);
  });
}

TEST_F(AsistenteCarrera, ConOtraVentanaActivaLaCarreraQuedaEnLaPresentacionElegida) {
  const QString otra = otraPresentacion("Elegida");
  // The active presentation is the fixture's list, as if another window were active.
  qvPresentacionActiva = [this] { return &lista; };
  ASSERT_EQ(qvListaModulosActual(), &lista);
  EXPECT_TRUE(ejecutar(
      M::Nueva, 0,
      [&](W& w) {
        hastaElResumen(w);
        w.button(QWizard::FinishButton)->click();
      },
      otra));
  // The new programme and its plan go to the chosen base only; the active fixture presentation
  // gets neither.
  EXPECT_EQ(contarEn(otra, QStringLiteral("Carreras")), 1);
  EXPECT_EQ(contarEn(otra, QStringLiteral("PlanesEstudioVigentes")), 1);
  EXPECT_EQ(filas("Carreras"), 0);
  EXPECT_EQ(filas("PlanesEstudioVigentes"), 0);
}

TEST_F(AsistenteCarrera, FinalizarRefrescaElListadoSoloSiEstaAbierto) {
  for (const bool abierto : {false, true}) {
    // The presentation listings are loaded only on the second pass.
    if (abierto) cliente.CargarPresentaciones(false);
    EXPECT_TRUE(ejecutar(M::Nueva, 0, [&](W& w) {
      hastaElResumen(w);
      w.button(QWizard::FinishButton)->click();
      EXPECT_FALSE(w.isVisible());
    }));
    TfrmPrincipal::LiberarListaGlobal();
    // The programmes listing is refreshed only when it was already open. Otherwise it stays
    // closed, and when open it shows the new programme.
    EXPECT_EQ(cliente.nxqListadoCarreras->Active(), abierto);
    if (abierto) {
      EXPECT_TRUE(cliente.nxqListadoCarreras->Locate(QStringLiteral("Carrera"),
                                                     QStringLiteral("Medicina")));
    }
    EXPECT_TRUE(errores.isEmpty()) << errores.join(' ').toStdString();
  }
  cliente.CerrarPresentaciones();
}

// A presentation deleted after the listings were loaded (by another user, or a refused or
// abandoned import) leaves the first Finish whole: the programme listing, opened again over the
// databases there are now, shows the programme completed as its current row.
TEST_F(AsistenteCarrera, FinalizarTrasBorrarseOtraPresentacionDelListadoTermina) {
  const QString otra = otraPresentacion("Borrada");
  const int clave = completada("Pendiente", false);
  plan();
  cliente.CargarPresentaciones(false);
  ASSERT_TRUE(cliente.nxqListadoUAs->Locate(QStringLiteral("Esquema"), alias));
  ASSERT_TRUE(cliente.nxqListadoCarreras->Locate(QStringLiteral("idCarreras"), clave));
  // The other presentation is dropped on the server while the loaded listings still include it. It
  // is taken out of `otros` so TearDown does not delete it again.
  prueba::servidorCompartido().consultar("SELECT veld.eliminar_alias('" + otra.toStdString() +
                                         "')");
  otros.removeAll(otra);
  EXPECT_TRUE(ejecutar(M::Completar, clave, [&](W& w) {
    // Four Nexts go from the welcome page to the summary.
    for (int pagina = 0; pagina < 4; ++pagina) w.next();
    ASSERT_EQ(w.currentId(), W::Pagina3);
    w.button(QWizard::FinishButton)->click();
    EXPECT_FALSE(w.isVisible());
  }));
  EXPECT_TRUE(errores.isEmpty()) << errores.join(' ').toStdString();
  TdmClienteConsulta& listado = *cliente.nxqListadoCarreras;
  ASSERT_TRUE(listado.Active());
  // After Finish, the listing stands on the completed programme of the fixture's alias.
  EXPECT_EQ(listado.FieldByName(QStringLiteral("Esquema"))->AsString(), alias);
  EXPECT_EQ(listado.FieldByName(QStringLiteral("idCarreras"))->AsInteger(), clave);
  EXPECT_TRUE(listado.FieldByName(QStringLiteral("Completada"))->AsBoolean());
  cliente.CerrarPresentaciones();
}

// ---- the main window's commands

class ComandosCarrera : public AsistenteCarrera {
 protected:
  // Each test gets its own settings file in a temporary directory. The tip-of-the-day setting is
  // turned off before the main window is built.
  void SetUp() override {
    AsistenteCarrera::SetUp();
    qv::qvUsarConfiguracion(ajustes.filePath(QStringLiteral("config.ini")));
    qv::qvConfiguracion().Escribir(qv::ajustes::TipDelDia, false);
    ventana = std::make_unique<TfrmPrincipal>();
    // Opening a presentation is replaced by a recorder of "base key flag". For example, the
    // fixture alias, key 7 and no highlight give "<alias> 7 0".
    TfrmPrincipal::CrearPresentacion = [this](const QString& base, int carrera, bool resaltar) {
      abiertas << QStringLiteral("%1 %2 %3").arg(base).arg(carrera).arg(resaltar ? 1 : 0);
    };
  }
  void TearDown() override {
    // The static hooks are cleared, the first of which captures this fixture. Then the window goes
    // before the listings are closed.
    TfrmPrincipal::CrearPresentacion = nullptr;
    TfrmPrincipal::AsistenteCarrera = nullptr;
    ventana.reset();
    cliente.CerrarPresentaciones();
    qv::qvUsarConfiguracion({});
    AsistenteCarrera::TearDown();
  }
  // Runs a command; the chooser takes the presentation (and programme) with its button, or is
  // closed; the wizard notes its caption and is driven by `asistente`.
  void comando(void (TfrmPrincipal::*metodo)(), bool elegir, int carrera = 0) {
    // The chooser records its subtitle and is either closed, or takes the fixture's alias. It
    // selects the presentation alone when `carrera` is 0, or the programme with that key for
    // modification.
    prueba::Dialogos dialogos([&](QDialog& d) {
      if (auto* c = dynamic_cast<TfrmAbrirPresentacionUA*>(&d)) {
        vistos << c->lblSubtitulo->Titulo();
        if (!elegir) return c->btnCancelar->click();
        EXPECT_TRUE(cliente.nxqListadoUAs->Locate(QStringLiteral("Esquema"), alias));
        if (carrera == 0) return c->btnSeleccionarUA->click();
        EXPECT_TRUE(cliente.nxqListadoCarreras->Locate(QStringLiteral("idCarreras"), carrera));
        c->btnModificarCarrera->click();
      } else if (auto* w = dynamic_cast<W*>(&d)) {
        vistos << w->windowTitle();
        // Modify mode must find the global list in place while it runs. Other modes always count
        // as true here.
        listaDurante = qvListaModulosGlobal() != nullptr || w->ModoAsistente() != M::Modificar;
        if (asistente)
          asistente(*w);
        else
          w->Terminar(QDialog::Rejected);
      } else if (auto* p = dynamic_cast<P*>(&d)) {
        alPlan(*p);
      }
    });
    (ventana.get()->*metodo)();
  }

  QTemporaryDir ajustes;
  std::unique_ptr<TfrmPrincipal> ventana;
  std::function<void(W&)> asistente;
  QStringList vistos, abiertas;
  bool listaDurante = false;
};

TEST_F(ComandosCarrera, NuevaCarreraRechazaConVentanasYCreaYAbreLaElegida) {
  const QString seleccionar = "Seleccionar presentación institucional para crear una nueva carrera";
  // Refused with a window open: nothing else shows.
  auto* abierta = new prueba::VentanaFalsa(QStringLiteral("USR_32_Otra"));
  // A window of another presentation is open when the command starts.
  ventana->mdiArea->addSubWindow(abierta);
  QStringList cuadros;
  const auto anterior =
      qv::qvFijarPresentadorMensajes([&](const QString& texto, const QString& titulo, int) {
        cuadros << titulo + ": " + texto;
        return qv::IDYES;
      });
  comando(&TfrmPrincipal::NuevaCarrera, true);
  EXPECT_EQ(cuadros, QStringList{"Información: Es necesario cerrar las presentaciones abiertas "
                                 "antes de iniciar este asistente."});
  // The refusal comes before the chooser, so no dialog is seen.
  EXPECT_TRUE(vistos.isEmpty());
  // Deleting the fake window lets the later commands run with no window open.
  delete abierta;
  // The chooser closed: no wizard.
  comando(&TfrmPrincipal::NuevaCarrera, false);
  EXPECT_EQ(vistos, QStringList{seleccionar});
  // The wizard cancelled: the list goes, nothing opens.
  vistos.clear();
  comando(&TfrmPrincipal::NuevaCarrera, true);
  EXPECT_EQ(vistos, (QStringList{seleccionar, "Nueva carrera"}));
  // A cancelled wizard frees the global list and opens nothing, and the status bar returns to
  // "Listo".
  EXPECT_EQ(qvListaModulosGlobal(), nullptr);
  EXPECT_TRUE(abiertas.isEmpty());
  EXPECT_EQ(ventana->pnlEstado0->text(), QStringLiteral("Listo"));
  // Finished: the new programme's window opens.
  asistente = [this](W& w) {
    hastaElResumen(w);
    w.button(QWizard::FinishButton)->click();
  };
  comando(&TfrmPrincipal::NuevaCarrera, true);
  qv::qvFijarPresentadorMensajes(anterior);
  EXPECT_EQ(qvListaModulosGlobal(), nullptr);
  const int clave = valor(QStringLiteral("SELECT idCarreras FROM Carreras")).toInt();
  // Finishing opens the fixture's alias on the new programme's key without highlighting.
  EXPECT_EQ(abiertas, QStringList{QStringLiteral("%1 %2 0").arg(alias).arg(clave)});
  EXPECT_TRUE(errores.isEmpty()) << errores.join(' ').toStdString();
}

TEST_F(ComandosCarrera, ModificarCarreraEligeRechazaAbiertaYCierraLosListados) {
  const int clave = completada("Medicina");
  const QString modificar = "Modificar presentación por carrera";
  comando(&TfrmPrincipal::ModificarCarrera, false);
  EXPECT_EQ(vistos, QStringList{modificar});
  // Closing the chooser also closes the presentations listing.
  EXPECT_FALSE(cliente.nxqListadoUAs->Active());
  // Its presentation's window open: the notice, no wizard.
  auto* abierta = new prueba::VentanaFalsa(alias.toLower());
  ventana->mdiArea->addSubWindow(abierta);
  vistos.clear();
  comando(&TfrmPrincipal::ModificarCarrera, true, clave);
  EXPECT_EQ(vistos, QStringList{modificar});
  EXPECT_TRUE(
      mensajes.contains(QStringLiteral("Información: La presentación seleccionada ya se "
                                       "encuentra abierta. Es necesario cerrarla para "
                                       "continuar.")));
  EXPECT_FALSE(cliente.nxqListadoUAs->Active());
  delete abierta;
  // Another presentation's window does not refuse; the wizard works on the chosen programme.
  ventana->mdiArea->addSubWindow(new prueba::VentanaFalsa(QStringLiteral("USR_32_Otra")));
  vistos.clear();
  asistente = [](W& w) {
    w.chkDenominacion->setChecked(true);
    w.next();
    escribir(w.edtDenominacion, QStringLiteral("Odontología"));
    w.next();
    w.button(QWizard::FinishButton)->click();
  };
  comando(&TfrmPrincipal::ModificarCarrera, true, clave);
  EXPECT_EQ(vistos, (QStringList{modificar, "Modificar información de la carrera"}));
  // The global list existed while the wizard ran, and the command freed it and closed the listing
  // afterwards.
  EXPECT_TRUE(listaDurante);
  EXPECT_EQ(qvListaModulosGlobal(), nullptr);
  EXPECT_FALSE(cliente.nxqListadoUAs->Active());
  EXPECT_EQ(valor(QStringLiteral("SELECT Carrera FROM Carreras WHERE idCarreras = %1").arg(clave))
                .toString(),
            QStringLiteral("Odontología"));
}

TEST_F(ComandosCarrera, CompletarCarreraCorreElAsistenteEnModoCompletar) {
  const int clave = completada("Pendiente", false);
  // Connects the main window's programme wizard, which TearDown later clears through the static
  // hook.
  qvConectarAsistenteCarrera();
  prueba::Dialogos dialogos([&](QDialog& d) {
    vistos << d.windowTitle();
    dynamic_cast<W&>(d).Terminar(QDialog::Rejected);
  });
  // A cancelled completion returns false and leaves no global list.
  EXPECT_FALSE(ventana->CompletarCarrera(alias, clave));
  EXPECT_EQ(vistos, QStringList{"Generar presentación de la carrera"});
  EXPECT_EQ(qvListaModulosGlobal(), nullptr);
}

}  // namespace
