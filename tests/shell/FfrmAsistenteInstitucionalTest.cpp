// The institutional wizard and the university choice on real widgets over the scratch server's
// institution record: the required fields in order with their messages and focus, text typed and
// not left, leaving without storing, Finish storing, the searches of the choice, two first starts
// at once, and the main window's command and hook that run the wizard.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <deque>

#include "platform/db/DBCtrls.h"
#include "platform/db/DBGrids.h"
#include "platform/nx/nxErrores.h"
#include "session/FdmCliente.h"
#include "shell/FfrmAsistenteInstitucional.h"
#include "shell/FfrmPrincipal.h"
#include "shell/FfrmSeleccionarInstitucion.h"
#include "tests/session/ClienteServidor.h"
#include "tests/shell/Dialogos.h"
#include "tests/shell/Teclado.h"

namespace {

using W = TfrmAsistenteInstitucional;
using S = TfrmSeleccionarInstitucion;
using prueba::escribir;
using prueba::q;

const char* const kLlenos =
    "idInstitucionesUniversitarias, Calle, Numero, Localidad, CodigoPostal, Telefono, "
    "CorreoElectronico";

// Types into a data-aware edit as a person does, the focus staying in it.

class Institucion : public ::testing::Test {
 protected:
  void SetUp() override {
    qv::qvFijarPresentadorMensajes([this](const QString& texto, const QString& titulo, int) {
      mensajes << titulo + QStringLiteral(": ") + texto;
      return respuestas.isEmpty() ? qv::IDYES : respuestas.takeFirst();
    });
    anterior_ = anotarErrores();
    conectar(cliente);
    sql("DELETE FROM sis_32.InstitucionDatosGenerales");
  }
  void TearDown() override {
    qv::qvFijarManejadorExcepciones(anterior_);
    dmCliente = nullptr;
    qv::qvFijarPresentadorMensajes({});
  }
  // The errors that reach the program's handler are noted; the previous handler.
  qv::ManejadorExcepciones anotarErrores() {
    return qv::qvFijarManejadorExcepciones([this](std::exception_ptr e) {
      try {
        std::rethrow_exception(e);
      } catch (const EnxDatabaseError& error) {
        errores << error.ErrorCode();
      } catch (...) {
        errores << -1;
      }
    });
  }
  void conectar(TdmCliente& c) {
    c.Conectar(q(u->administrador), QStringLiteral("clave"), prueba::servidorCompartido().puerto(),
               prueba::destinoServidor());
    dmCliente = &c;
  }
  static prueba::Filas sql(const std::string& texto) {
    return prueba::servidorCompartido().consultar(texto);
  }
  // The stored rows, their fields as asked.
  static prueba::Filas filas(const std::string& campos = "Calle") {
    return sql("SELECT " + campos + " FROM sis_32.InstitucionDatosGenerales ORDER BY 1");
  }
  // A stored record with every required field.
  static void guardarCompleto() {
    sql(std::string("INSERT INTO sis_32.InstitucionDatosGenerales (") + kLlenos +
        ") VALUES (5, 'Original', '12', 'Córdoba', '5000', '4331', 'info@unc.edu')");
  }
  // Runs the wizard; each wizard shown takes the next step, the choice dialog takes elegir.
  bool ejecutar(std::deque<std::function<void(W&)>> pasos) {
    prueba::Dialogos dialogos([&](QDialog& d) {
      if (auto* s = dynamic_cast<S*>(&d)) {
        if (elegir) elegir(*s);
        return;
      }
      auto paso = std::move(pasos.front());
      pasos.pop_front();
      paso(dynamic_cast<W&>(d));
    });
    return W::Ejecutar();
  }
  bool ejecutar(std::function<void(W&)> paso) { return ejecutar(std::deque{std::move(paso)}); }
  static QString campo(const char* nombre) {
    return dmCliente->nxqInstitucionDatosGenerales->FieldByName(QLatin1String(nombre))->AsString();
  }
  // The list's current university.
  static QString universidad() {
    return dmCliente->Consulta(QStringLiteral("nxqInstitucionesUniversitarias"))
        ->FieldByName(QStringLiteral("InstitucionUniversitaria"))
        ->AsString();
  }

  // From the welcome page to the final one, the required fields filled in.
  static void llenar(W& w, const char* calle) {
    w.next();
    for (QLineEdit* edit :
         {w.edtNumero, w.edtLocalidad, w.edtCodigoPostal, w.edtTelefonos, w.edtCorreoElectronico})
      escribir(edit, QStringLiteral("1"));
    escribir(w.edtCalle, QString::fromUtf8(calle));
    w.next();
    w.next();
    ASSERT_EQ(w.currentId(), W::PaginaFinalizar);
  }

  const prueba::Usuarios* u = (prueba::prepararCliente(), &prueba::usuarios());
  TdmCliente cliente;
  QStringList mensajes;  // "caption: text" of every box shown
  QList<int> respuestas;
  QList<int> errores;  // codes of the errors that reached the handler
  std::function<void(S&)> elegir;

 private:
  qv::ManejadorExcepciones anterior_;
};

TEST_F(Institucion, LosRequeridosSeRevisanEnOrdenConSuMensajeYFoco) {
  guardarCompleto();
  struct Caso {
    TDBEdit* W::*control;
    const char* campo;
    const char* mensaje;
  };
  const Caso casos[] = {
      {&W::edtCalle, "Calle", "Por favor ingrese la calle de la Institución Universitaria."},
      {&W::edtNumero, "Numero",
       "Por favor ingrese el número de la calle de la Institución Universitaria."},
      {&W::edtLocalidad, "Localidad",
       "Por favor ingrese la localidad de la Institución Universitaria."},
      {&W::edtCodigoPostal, "CodigoPostal",
       "Por favor ingrese el código postal de la Institución Universitaria."},
      {&W::edtTelefonos, "Telefono",
       "Por favor ingrese el teléfono de la Institución Universitaria."},
      {&W::edtCorreoElectronico, "CorreoElectronico",
       "Por favor ingrese el correo electrónico de la Institución Universitaria."},
  };
  ejecutar([&](W& w) {
    w.next();
    ASSERT_EQ(w.currentId(), W::Pagina1);
    ASSERT_EQ(w.edtInstitucion->text(), QStringLiteral("Universidad Nacional de Córdoba"));
    // Cleared (or left blank) fields, every one at once: each Next reports the first still
    // missing, then the user fills it in.
    for (const Caso& c : casos) escribir(w.*c.control, QStringLiteral("  "));
    escribir(w.edtCalle, {});
    dmCliente->nxqInstitucionDatosGenerales
        ->FieldByName(QStringLiteral("idInstitucionesUniversitarias"))
        ->Clear();
    w.next();
    EXPECT_EQ(mensajes, QStringList{QStringLiteral("Información: Por favor seleccione la "
                                                   "Institución Universitaria que realizará la "
                                                   "presentación.")});
    EXPECT_EQ(w.focusWidget(), w.edtInstitucion);
    EXPECT_EQ(w.currentId(), W::Pagina1);
    elegir = [](S& s) { s.btnAceptar->click(); };
    w.edtInstitucion->Button()->click();
    EXPECT_EQ(w.edtInstitucion->text(), QStringLiteral("Universidad Nacional de Córdoba"));
    for (const Caso& c : casos) {
      mensajes.clear();
      w.next();
      EXPECT_EQ(mensajes,
                QStringList{QStringLiteral("Información: ") + QString::fromUtf8(c.mensaje)});
      EXPECT_EQ(w.focusWidget(), w.*c.control) << c.campo;
      EXPECT_EQ(w.currentId(), W::Pagina1);
      escribir(w.*c.control, QStringLiteral("x"));
    }
    mensajes.clear();
    w.next();
    EXPECT_EQ(w.currentId(), W::Pagina2);
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join('\n').toStdString();
    w.reject();
  });
  EXPECT_EQ(filas(kLlenos),
            (prueba::Filas{{"5", "Original", "12", "Córdoba", "5000", "4331", "info@unc.edu"}}));
}

// A record without university shows none (not whichever row the list stands on) and cannot
// leave the first page.
TEST_F(Institucion, SinUniversidadNoMuestraNingunaYNoAvanza) {
  sql(std::string("INSERT INTO sis_32.InstitucionDatosGenerales (") + kLlenos +
      ") VALUES (NULL, 'Mitre', '12', 'Córdoba', '5000', '4331', 'info@unc.edu')");
  EXPECT_FALSE(ejecutar([&](W& w) {
    EXPECT_EQ(w.edtInstitucion->text(), QString());
    w.next();
    w.next();
    EXPECT_EQ(w.currentId(), W::Pagina1);
    EXPECT_EQ(mensajes, QStringList{QStringLiteral("Información: Por favor seleccione la "
                                                   "Institución Universitaria que realizará la "
                                                   "presentación.")});
    w.Terminar(QDialog::Rejected);
  }));
}

// The chosen university's name stays in its field while the focus comes back to it from the
// closed choice, and when it is left by Tab or taken again by a click.
TEST_F(Institucion, LaUniversidadElegidaSigueAlTomarYDejarElFoco) {
  guardarCompleto();
  elegir = [](S& s) {
    s.edtBuscar->setText(QStringLiteral("universidad nacional de la p"));
    s.btnBuscar->click();
    s.btnAceptar->click();
  };
  ejecutar([&](W& w) {
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.next();
    w.edtInstitucion->setFocus();
    w.edtInstitucion->Button()->click();
    const QString elegida = QStringLiteral("Universidad Nacional de La Pampa");
    EXPECT_EQ(w.edtInstitucion->text(), elegida);
    w.edtCalle->setFocus();
    EXPECT_EQ(w.edtInstitucion->text(), elegida);
    QTest::mouseClick(w.edtInstitucion, Qt::LeftButton);
    ASSERT_TRUE(w.edtInstitucion->hasFocus());
    EXPECT_EQ(w.edtInstitucion->text(), elegida);
    QTest::keyClick(w.edtInstitucion, Qt::Key_Tab);
    EXPECT_FALSE(w.edtInstitucion->hasFocus());
    EXPECT_EQ(w.edtInstitucion->text(), elegida);
    w.Terminar(QDialog::Rejected);
  });
  EXPECT_EQ(filas("idInstitucionesUniversitarias"), (prueba::Filas{{"5"}}));
}

// The optional fields and the other pages have no checks: a record with the required fields
// alone goes to the end.
TEST_F(Institucion, UnaCalleEscritaSinSalirDelCampoCuenta) {
  sql(std::string("INSERT INTO sis_32.InstitucionDatosGenerales (") + kLlenos +
      ") VALUES (5, NULL, '12', 'Córdoba', '5000', '4331', 'info@unc.edu')");
  EXPECT_TRUE(ejecutar([&](W& w) {
    w.next();
    escribir(w.edtCalle, QStringLiteral("Mitre"));
    ASSERT_TRUE(w.edtCalle->hasFocus() || w.focusWidget() == w.edtCalle);
    w.next();
    EXPECT_EQ(w.currentId(), W::Pagina2);
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join('\n').toStdString();
    w.next();
    w.button(QWizard::FinishButton)->click();
  }));
  EXPECT_EQ(filas(), (prueba::Filas{{"Mitre"}}));
}

// Cancel on every page asks; No keeps the wizard, Yes leaves with the stored row as it was.
TEST_F(Institucion, CancelarEnCadaPaginaPreguntaYConservaLaFila) {
  guardarCompleto();
  for (const int pagina : {W::PaginaBienvenida, W::Pagina1, W::Pagina2, W::PaginaFinalizar}) {
    mensajes.clear();
    respuestas = {qv::IDNO, qv::IDYES};
    EXPECT_FALSE(ejecutar([&](W& w) {
      w.next();
      escribir(w.edtCalle, QStringLiteral("Cambiada"));
      while (w.currentId() > pagina) w.back();
      while (w.currentId() < pagina) w.next();
      ASSERT_EQ(w.currentId(), pagina);
      w.reject();
      EXPECT_TRUE(w.isVisible());
      w.reject();
      EXPECT_FALSE(w.isVisible());
    })) << pagina;
    EXPECT_EQ(mensajes, QStringList(2, QStringLiteral("Confirmación: ¿Está seguro que desea "
                                                      "salir del asistente?")))
        << pagina;
    EXPECT_EQ(filas(), (prueba::Filas{{"Original"}})) << pagina;
    EXPECT_EQ(dmCliente->nxqInstitucionDatosGenerales->State(), dsBrowse);
    EXPECT_EQ(campo("Calle"), QStringLiteral("Original"));
  }
}

// With no stored record the wizard starts a new one with its defaults; Finish stores what was
// typed and chosen, and the next run edits that same row.
TEST_F(Institucion, FinalizarGuardaLaFilaYLaSiguienteVezLaEdita) {
  elegir = [](S& s) {
    s.edtBuscar->setText(QStringLiteral("universidad nacional de cór"));
    s.btnBuscar->click();
    s.btnAceptar->click();
  };
  EXPECT_TRUE(ejecutar([&](W& w) {
    EXPECT_EQ(dmCliente->nxqInstitucionDatosGenerales->State(), dsInsert);
    EXPECT_EQ(w.edtInstitucion->text(), QStringLiteral("Universidad de Buenos Aires"));
    w.next();
    w.edtInstitucion->Button()->click();
    EXPECT_EQ(w.edtInstitucion->text(), QStringLiteral("Universidad Nacional de Córdoba"));
    const std::pair<QLineEdit*, const char*> textos[] = {{w.edtCalle, "Haya de la Torre"},
                                                         {w.edtNumero, "s/n"},
                                                         {w.edtPiso, "2"},
                                                         {w.edtLocalidad, "Córdoba"},
                                                         {w.edtCodigoPostal, "5000"},
                                                         {w.edtTelefonos, "4331"},
                                                         {w.edtCorreoElectronico, "info@unc.edu"}};
    for (const auto& [edit, texto] : textos) escribir(edit, QString::fromUtf8(texto));
    w.cmbProvincia->setCurrentIndex(w.cmbProvincia->findText(QStringLiteral("Córdoba")));
    emit w.cmbProvincia->activated(w.cmbProvincia->currentIndex());
    w.next();
    w.mmMisionInstitucional->setFocus();
    w.mmMisionInstitucional->insertPlainText(QStringLiteral("Enseñar"));
    w.next();
    EXPECT_FALSE(w.button(QWizard::BackButton)->isEnabled());
    EXPECT_FALSE(w.button(QWizard::CancelButton)->isVisible());
    w.button(QWizard::FinishButton)->click();
  }));
  const std::string campos =
      "idInstitucionesUniversitarias, Calle, Numero, Piso, Localidad, "
      "idProvincias, MisionInstitucional";
  EXPECT_EQ(filas(campos),
            (prueba::Filas{{"5", "Haya de la Torre", "s/n", "2", "Córdoba", "6", "Enseñar"}}));
  EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join('\n').toStdString();
  EXPECT_TRUE(ejecutar([&](W& w) {
    EXPECT_EQ(dmCliente->nxqInstitucionDatosGenerales->State(), dsEdit);
    w.next();
    escribir(w.edtCalle, QStringLiteral("Obispo Trejo"));
    w.next();
    w.next();
    w.button(QWizard::FinishButton)->click();
  }));
  EXPECT_EQ(filas("Calle, Piso"), (prueba::Filas{{"Obispo Trejo", "2"}}));
}

// The choice searches the grid's rows, in its order, by name or by code from their start,
// ignoring case; Enter in the search edit searches without closing; the reserved row is chosen
// like any other, the grid staying enabled.
TEST_F(Institucion, LaEleccionBuscaPorNombreYCodigo) {
  struct Caso {
    int campo;  // 0 code, 1 name
    const char* texto;
    const char* hallada;  // nullptr: no match, the list stays on its row
  };
  const Caso casos[] = {
      {1, "universidad nacional de la p", "Universidad Nacional de La Pampa"},
      {1, "UNIVERSIDAD NACIONAL DE CÓR", "Universidad Nacional de Córdoba"},
      {1, "Nacional", nullptr},
      {0, "1000", "Otra"},
      {0, "10", "Instituto Tecnológico de Buenos Aires"},
      {0, "x", nullptr},
  };
  const QString noHallada =
      QStringLiteral("Información: No se encontraron coincidencias con su criterio de búsqueda.");
  for (const Caso& c : casos) {
    for (const bool enter : {false, true}) {
      mensajes.clear();
      prueba::Dialogos dialogos([&](QDialog& d) {
        auto& s = dynamic_cast<S&>(d);
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Seleccionar Institución Uuniversitaria"));
        EXPECT_EQ(s.cbCampos->currentText(), QStringLiteral("Institución"));
        EXPECT_TRUE(s.chkOtraInstitucion->isHidden());
        EXPECT_EQ(universidad(), QStringLiteral("Universidad de Buenos Aires"));
        s.cbCampos->setCurrentIndex(c.campo);
        s.edtBuscar->setText(QString::fromUtf8(c.texto));
        if (enter)
          QTest::keyClick(s.edtBuscar, Qt::Key_Return);
        else
          s.btnBuscar->click();
        EXPECT_TRUE(s.isVisible());
        EXPECT_TRUE(s.grdInstituciones->isEnabled());
        s.btnAceptar->click();
      });
      EXPECT_TRUE(S::Ejecutar(1));
      EXPECT_EQ(universidad(), c.hallada ? QString::fromUtf8(c.hallada)
                                         : QStringLiteral("Universidad de Buenos Aires"))
          << c.texto;
      EXPECT_EQ(mensajes, c.hallada ? QStringList() : QStringList{noHallada}) << c.texto;
    }
  }
}

// The names take the grid's width beside the codes, so that names that begin alike show whole.
TEST_F(Institucion, LosNombresOcupanElAnchoDeLaEleccion) {
  prueba::Dialogos dialogos([&](QDialog& d) {
    auto& s = dynamic_cast<S&>(d);
    QTableView* vista = s.grdInstituciones->View();
    const QHeaderView* encabezado = vista->horizontalHeader();
    EXPECT_EQ(encabezado->sectionSize(0) + encabezado->sectionSize(1), vista->viewport()->width());
    const QString nombre = QStringLiteral("Universidad Nacional de General Sarmiento");
    EXPECT_GT(encabezado->sectionSize(1), vista->fontMetrics().horizontalAdvance(nombre));
    s.btnCancelar->click();
  });
  EXPECT_FALSE(S::Ejecutar(5));
}

// Typed letters do not pick the field to search; a double click chooses the row, Cancel
// chooses nothing.
TEST_F(Institucion, LaEleccionAceptaConDobleClicYCancela) {
  prueba::Dialogos dialogos([&](QDialog& d) {
    auto& s = dynamic_cast<S&>(d);
    QTest::keyClicks(s.cbCampos, QStringLiteral("C"));
    EXPECT_EQ(s.cbCampos->currentText(), QStringLiteral("Institución"));
    s.edtBuscar->setText(QStringLiteral("Otra"));
    s.btnBuscar->click();
    emit s.grdInstituciones->View()->doubleClicked(s.grdInstituciones->View()->currentIndex());
  });
  EXPECT_TRUE(S::Ejecutar(5));
  EXPECT_EQ(universidad(), QStringLiteral("Otra"));
  prueba::Dialogos cancelar([](QDialog& d) { dynamic_cast<S&>(d).btnCancelar->click(); });
  EXPECT_FALSE(S::Ejecutar(5));
}

// Two first starts at once: the second user stores the institution while the first one's
// wizard is open on a new record of its own; the first one's Finish is refused at the program's
// handler and the wizard stays open, so only one institution is stored.
TEST_F(Institucion, DosPrimerosIniciosNoDejanDosInstituciones) {
  TdmCliente otro;
  anotarErrores();  // a new session module installs its own handler
  EXPECT_FALSE(
      ejecutar(std::deque<std::function<void(W&)>>{[&](W& w) {
                                                     llenar(w, "Primera");
                                                     conectar(otro);
                                                     EXPECT_TRUE(W::Ejecutar());
                                                     dmCliente = &cliente;
                                                     w.button(QWizard::FinishButton)->click();
                                                     EXPECT_FALSE(errores.isEmpty());
                                                     EXPECT_TRUE(w.isVisible());
                                                     EXPECT_EQ(w.currentId(), W::PaginaFinalizar);
                                                     w.reject();
                                                     EXPECT_FALSE(w.isVisible());
                                                   },
                                                   [&](W& w) {
                                                     llenar(w, "Segunda");
                                                     w.button(QWizard::FinishButton)->click();
                                                   }}));
  EXPECT_EQ(filas(), (prueba::Filas{{"Segunda"}}));
}

// The main window's command refuses while a presentation is open; else it runs the wizard with
// the record and both lists open, and closes them afterwards. The hook of the first start runs
// the wizard on the record the main window opened.
TEST_F(Institucion, LaOrdenYElGanchoDeLaVentanaPrincipalEjecutanElAsistente) {
  TfrmPrincipal principal;
  TDataSet* const tablas[] = {dmCliente->nxqInstitucionDatosGenerales,
                              dmCliente->Consulta(QStringLiteral("nxqInstitucionesUniversitarias")),
                              dmCliente->Consulta(QStringLiteral("nxqProvincias"))};
  QMdiSubWindow* hija = principal.mdiArea->addSubWindow(new QWidget);
  hija->show();
  int asistentes = 0;
  {
    prueba::Dialogos dialogos([&](QDialog&) { ++asistentes; });
    principal.ModificarInstitucion();
  }
  EXPECT_EQ(asistentes, 0);
  EXPECT_EQ(mensajes, QStringList{QStringLiteral("Información: Es necesario cerrar las "
                                                 "presentaciones abiertas antes de iniciar este "
                                                 "asistente.")});
  delete hija;
  for (TDataSet* t : tablas) t->Close();
  guardarCompleto();
  mensajes.clear();
  bool abiertas = false;
  {
    prueba::Dialogos dialogos([&](QDialog& d) {
      abiertas = std::all_of(std::begin(tablas), std::end(tablas),
                             [](TDataSet* t) { return t->Active(); });
      dynamic_cast<W&>(d).Terminar(QDialog::Rejected);
    });
    principal.ModificarInstitucion();
  }
  EXPECT_TRUE(abiertas);
  for (TDataSet* t : tablas) EXPECT_FALSE(t->Active());
  EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join('\n').toStdString();

  sql("DELETE FROM sis_32.InstitucionDatosGenerales");
  qvRegistrarAsistenteInstitucional();
  ASSERT_TRUE(TfrmPrincipal::AsistenteInstitucional);
  dmCliente->nxqInstitucionDatosGenerales->Open();
  {
    prueba::Dialogos dialogos([&](QDialog& d) {
      auto& w = dynamic_cast<W&>(d);
      llenar(w, "Gancho");
      w.button(QWizard::FinishButton)->click();
    });
    TfrmPrincipal::AsistenteInstitucional();
  }
  TfrmPrincipal::AsistenteInstitucional = nullptr;
  EXPECT_EQ(filas(), (prueba::Filas{{"Gancho"}}));
}

}  // namespace
