// The presentation chooser over the session module's listings of presentations on the server: the
// table of its uses, double clicks, the rights against a programme's completion, the management
// transaction, and the deletions it carries out (with their refusals).
#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <future>
#include <thread>

#include "datamodel/FdmEstructuraGobierno.h"
#include "platform/db/DBGrids.h"
#include "platform/nx/nxErrores.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "shell/FfrmAbrirPresentacionUA.h"
#include "shell/wdEstandarVista.h"
#include "tests/platform/nx/ClientePrueba.h"
#include "tests/session/ClienteServidor.h"
#include "tests/shell/Dialogos.h"

namespace {

using T = TfrmAbrirPresentacionUA;
using prueba::q;

// The row of a grid's model whose cell in the column shows the text; -1 when none.
int fila(const TDBGrid& g, int columna, const QString& texto) {
  // Scans the view's model rather than the dataset, so the answer is a row index the view can use.
  // When two rows show the same text, the first one wins. An empty model gives -1.
  const TDataSetModel& m = *g.Model();
  for (int r = 0; r < m.rowCount(); ++r)
    if (m.data(m.index(r, columna)).toString() == texto) return r;
  return -1;
}

// Collects every cell of column c from top to bottom. The tests use it to compare a grid's whole
// contents, such as the programmes listed under the current unit. An empty model gives an empty
// list.
QStringList columna(const TDBGrid& g, int c) {
  QStringList valores;
  const TDataSetModel& m = *g.Model();
  for (int r = 0; r < m.rowCount(); ++r) valores << m.data(m.index(r, c)).toString();
  return valores;
}

// Makes the row of the grid current, then double-clicks it.
void elegir(TDBGrid& g, int columna, const QString& texto) {
  // Only makes the row current, with no click. The tests then read the listings' current records
  // (nxqListadoUAs, nxqListadoCarreras), so setting the view's current index is what moves the
  // chooser to that unit or programme.
  const int r = fila(g, columna, texto);
  // A failed ASSERT inside this void helper only returns from elegir, leaving the current row as
  // it was. The text is printed so the failed lookup can be told apart.
  ASSERT_GE(r, 0) << texto.toStdString();
  g.View()->setCurrentIndex(g.Model()->index(r, columna));
}

void dobleClic(TDBGrid& g, int columna, const QString& texto) {
  elegir(g, columna, texto);
  // The view's doubleClicked signal is emitted directly with the current index rather than built
  // from mouse events. The chooser's handler therefore runs even if the row is not on screen.
  emit g.View()->doubleClicked(g.View()->currentIndex());
}

// Each test logs in as the administrator and creates two presentations named after the test, so
// tests do not share aliases. Every message box is recorded and answered with `respuesta`. Error
// codes that reach the exception handler are collected. TearDown drops whatever is left of the two
// presentations.
class Presentaciones : public ::testing::Test {
 protected:
  void SetUp() override {
    prueba::prepararCliente();
    // Each message box text goes into textos and is answered with respuesta. A test sets respuesta
    // before a click to say Yes or No to the chooser's confirmations.
    qv::qvFijarPresentadorMensajes([this](const QString& texto, const QString&, int) {
      textos << texto;
      return respuesta;
    });
    // crear works through this fixture's session, so the login must come before the presentations
    // are created.
    ingresar(u->administrador);
    // The current test's name is the suffix, cut to its first 20 characters. For a test named X
    // the aliases are USR_32_NorteX and USR_32_SurX.
    const QString sufijo = q(::testing::UnitTest::GetInstance()->current_test_info()->name());
    norte = QStringLiteral("USR_32_Norte") + sufijo.left(20);
    sur = QStringLiteral("USR_32_Sur") + sufijo.left(20);
    // Norte gets one completed programme (Medicina) and one uncompleted (Enfermería); Sur gets one
    // completed programme (Derecho). The rights test depends on this split, and the filtering
    // tests depend on the counts of 2 and 1.
    crear(norte, "Facultad Norte", {{"Medicina", true}, {"Enfermería", false}});
    crear(sur, "Facultad Sur", {{"Derecho", true}});
    // The handler is installed after crear, so errors while creating go to the previous handler.
    // EAbort is swallowed, database errors record their ErrorCode, and anything else records -1. A
    // test can therefore expect an exact list such as {RegistroBloqueado}.
    anterior = qv::qvFijarManejadorExcepciones([this](std::exception_ptr e) {
      try {
        std::rethrow_exception(e);
      } catch (const qv::EAbort&) {
      } catch (const EnxDatabaseError& error) {
        errores << error.ErrorCode();
      } catch (...) {
        errores << -1;
      }
    });
  }
  void TearDown() override {
    qv::qvFijarManejadorExcepciones(anterior);
    // The listings are closed first. Then only the aliases that still exist are dropped, since
    // several tests delete norte or sur themselves.
    cliente.CerrarPresentaciones();
    for (const QString& a : {norte, sur})
      if (existe(a)) cliente.nxsSesion.DeleteAlias(a);
    // dmCliente points at the member `cliente`, so it is cleared before the fixture and that
    // member are destroyed.
    dmCliente = nullptr;
    // Clears the presenter set in SetUp, whose lambda captures this fixture.
    qv::qvFijarPresentadorMensajes({});
  }
  void ingresar(const std::string& usuario) {
    // Disconnects only when the global client is already this fixture's, that is, on a second
    // login inside a test. The first call from SetUp has nothing to close.
    if (dmCliente == &cliente) cliente.Desconectar();
    // Every test user logs in with the same password; the raw libpq connection in the locking test
    // uses it too.
    cliente.Conectar(q(usuario), QStringLiteral("clave"), prueba::servidorCompartido().puerto(),
                     prueba::destinoServidor());
    dmCliente = &cliente;
  }
  bool existe(const QString& alias) {
    // An alias counts as existing when looking up its server schema ends with code 0 from
    // codigoDe.
    return codigoDe([&] { cliente.nxsSesion.EsquemaServidor(alias); }) == 0;
  }
  // A presentation with its unit and its grado programmes (name, completed).
  void crear(const QString& alias, const char* unidad,
             std::initializer_list<std::pair<const char*, bool>> carreras) {
    cliente.nxsSesion.AddAlias(alias, QStringLiteral("a"));
    TqvListaModulos lista;
    // The presentation's modules are built over the new alias only for the span of crear and
    // released at its end.
    lista.CrearModulosPresentacion(alias);
    auto* eg = dynamic_cast<TdmEstructuraGobierno*>(lista.ModuloEstructuraGobierno());
    // The unit is added first, and its row is then edited in nxqUnidadesAcademicas to give it its
    // name. The edit acts on the current row, so it must follow AgregarUnidadAcademica and come
    // before GuardarUnidadAcademica.
    eg->AgregarUnidadAcademica();
    TnxMemQuery& uas = eg->DataSet(QStringLiteral("nxqUnidadesAcademicas"));
    uas.Edit();
    uas.FieldByName(QStringLiteral("UnidadAcademica"))->SetAsString(QString::fromUtf8(unidad));
    eg->GuardarUnidadAcademica();
    TnxMemQuery& c = eg->DataSet(QStringLiteral("nxqCarreras"));
    // Each programme is appended and posted before its idCarreras is read, so the UPDATE can key
    // on it. For {"Medicina", true} it runs UPDATE Carreras SET Completada = true WHERE idCarreras
    // = <Medicina's id>.
    for (const auto& [nombre, completada] : carreras) {
      c.Append();
      c.FieldByName(QStringLiteral("Carrera"))->SetAsString(QString::fromUtf8(nombre));
      c.Post();
      lista.ModuloSolicitudes()->ndbFormalia.Ejecutar(
          QStringLiteral("UPDATE Carreras SET Completada = %1 WHERE idCarreras = %2")
              .arg(completada ? "true" : "false")
              .arg(c.FieldByName(QStringLiteral("idCarreras"))->AsInteger()));
    }
    lista.LiberarModulos();
  }
  // Runs a use of the chooser over freshly loaded listings, the step acting on its dialog.
  bool ejecutar(bool (*uso)(), const std::function<void(T&)>& paso) {
    // The listings are reloaded before each use, so the chooser sees the presentations created in
    // SetUp or changed by an earlier run.
    cliente.CargarPresentaciones(false);
    // The runner lives only for this call. The dialog is cast by reference, so a dialog of another
    // class throws std::bad_cast instead of reaching the step.
    prueba::Dialogos dialogos([&](QDialog& d) { paso(dynamic_cast<T&>(d)); });
    // The result is the use's own return value. If the step leaves the dialog open, the runner
    // reports it as rejected and the use returns false.
    return uso();
  }
  int contarCarreras(const QString& alias, const char* nombre) {
    auto& s = prueba::servidorCompartido();
    // Counts on the server through the schema name, past the client's datasets, so a deletion is
    // seen only if the server really applied it.
    const auto filas = s.consultar("SELECT count(*) FROM \"" +
                                   cliente.nxsSesion.EsquemaServidor(alias).toStdString() +
                                   "\".Carreras WHERE Carrera = '" + nombre + "'");
    // count(*) comes back as one row with one text cell, which is dereferenced and parsed with
    // stoi.
    return std::stoi(*filas.at(0).at(0));
  }

  // Initialised at declaration, so the user list is ready before SetUp runs. The comma operator
  // calls prepararCliente first and then takes the address of usuarios().
  const prueba::Usuarios* u = (prueba::prepararCliente(), &prueba::usuarios());
  TdmCliente cliente;
  QString norte, sur;
  QStringList textos;
  QList<int> errores;  // codes of the errors that reached the handler
  int respuesta = qv::IDYES;
  qv::ManejadorExcepciones anterior;
};

TEST_F(Presentaciones, CadaUsoMuestraSuTituloImagenYBotonesYDevuelveSuResultado) {
  using Boton = QPushButton* T::*;
  // Every use except Abrir, each with its mode, subtitle, icon and the one button it shows. For
  // example, ModificarUA accepts a double click on a unit but not on a programme, while
  // SeleccionarUACarrera accepts both.
  struct Caso {
    bool (*uso)();
    T::TModo modo;
    const char* titulo;
    // A pointer to the dialog's pixmap member. Comparing cacheKey checks that the subtitle shows
    // that same pixmap, not merely an equal image.
    QPixmap T::*imagen;
    std::vector<Boton> botones;
    bool conUA, conCarrera;  // what a double click on each side returns
  };
  const Caso casos[] = {
      {&T::ModificarUA,
       T::moModificarUA,
       "Modificar presentación institucional",
       &T::imgModificar,
       {&T::btnModificarUA},
       true,
       false},
      {&T::ModificarCarrera,
       T::moModificarCarrera,
       "Modificar presentación por carrera",
       &T::imgModificar,
       {&T::btnModificarCarrera},
       false,
       true},
      {&T::EliminarUA,
       T::moEliminarUA,
       "Eliminar presentación institucional",
       &T::imgEliminar,
       {&T::btnEliminarUA},
       false,
       false},
      {&T::EliminarCarrera,
       T::moEliminarCarrera,
       "Eliminar presentación por carrera",
       &T::imgEliminar,
       {&T::btnEliminarCarrera},
       false,
       false},
      {&T::SeleccionarUANuevaCarrera,
       T::moSeleccionar,
       "Seleccionar presentación institucional para crear una nueva carrera",
       &T::imgSeleccionar,
       {&T::btnSeleccionarUA},
       true,
       false},
      {&T::ExportarCarrera,
       T::moSeleccionar,
       "Exportar carrera",
       &T::imgSeleccionar,
       {&T::btnSeleccionarCarrera},
       false,
       true},
      {&T::SeleccionarUAFicha,
       T::moSeleccionar,
       "Seleccionar presentación institucional para importar ficha",
       &T::imgSeleccionar,
       {&T::btnSeleccionarUA},
       true,
       false},
      {&T::ExportarUA,
       T::moSeleccionar,
       "Exportar presentación institucional",
       &T::imgSeleccionar,
       {&T::btnSeleccionarUA},
       true,
       false},
      {&T::SeleccionarUACarrera,
       T::moSeleccionar,
       "Seleccionar presentación institucional para importar carrera",
       &T::imgSeleccionar,
       {&T::btnSeleccionarUA},
       true,
       true},
  };
  // All eight choice buttons (btnCancelar excluded). Each case expects exactly its listed buttons
  // to be visible and every other one hidden.
  const Boton todos[] = {&T::btnAbrirUA,         &T::btnModificarUA,       &T::btnEliminarUA,
                         &T::btnSeleccionarUA,   &T::btnAbrirCarrera,      &T::btnModificarCarrera,
                         &T::btnEliminarCarrera, &T::btnSeleccionarCarrera};
  // In the delete modes a double click asks for confirmation and gets No. Across the 18 runs (9
  // cases × 2 sides) nothing may be deleted, which the final count of Medicina checks.
  respuesta = qv::IDNO;  // the delete modes ask, and are told no
  for (const Caso& c : casos) {
    for (const bool carrera : {false, true}) {
      const bool elegido = ejecutar(c.uso, [&](T& v) {
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Presentaciones"));
        EXPECT_EQ(v.Modo(), c.modo);
        EXPECT_EQ(v.lblSubtitulo->Titulo(), QString::fromUtf8(c.titulo));
        // Compares by cacheKey, which identifies the pixmap's shared data.
        EXPECT_EQ(v.lblSubtitulo->Icono().cacheKey(), (v.*c.imagen).cacheKey()) << c.titulo;
        for (Boton b : todos)
          EXPECT_EQ((v.*b)->isVisibleTo(&v),
                    std::find(c.botones.begin(), c.botones.end(), b) != c.botones.end())
              << c.titulo << " " << (v.*b)->text().toStdString();
        // A double click that a mode does not accept leaves the dialog open, and the runner then
        // returns it as cancelled. That is how the expected false in conUA or conCarrera arises.
        if (carrera)
          dobleClic(*v.grdCarreras, 1, QStringLiteral("Medicina"));
        else
          dobleClic(*v.grdUAs, 1, QStringLiteral("Facultad Norte"));
      });
      EXPECT_EQ(elegido, carrera ? c.conCarrera : c.conUA) << c.titulo << " " << carrera;
    }
  }
  EXPECT_EQ(contarCarreras(norte, "Medicina"), 1) << "nothing was deleted";
}

// Abrir shows both open buttons at a fixed size. Picking a unit filters the programmes. Opening a
// programme returns its id and opening a unit returns 0, while the listings stay on the chosen
// rows after the dialog closes.
TEST_F(Presentaciones, AbrirDejaLaFilaElegidaYDaLaCarrera) {
  int carrera = -1;
  bool abierto = false;
  cliente.CargarPresentaciones(false);
  {
    prueba::Dialogos dialogos([&](QDialog& d) {
      auto& v = dynamic_cast<T&>(d);
      EXPECT_EQ(v.lblSubtitulo->Titulo(), QStringLiteral("Abrir presentación"));
      EXPECT_TRUE(v.btnAbrirUA->isVisibleTo(&v));
      EXPECT_TRUE(v.btnAbrirCarrera->isVisibleTo(&v));
      // The fixed size the dialog is expected to have when shown.
      EXPECT_EQ(v.size(), QSize(625, 414));
      elegir(*v.grdUAs, 1, QStringLiteral("Facultad Sur"));
      // With Sur current only Derecho is listed, and with Norte both of its programmes, so the
      // programme grid follows the current unit.
      EXPECT_EQ(columna(*v.grdCarreras, 1), QStringList{"Derecho"});
      elegir(*v.grdUAs, 1, QStringLiteral("Facultad Norte"));
      EXPECT_EQ(columna(*v.grdCarreras, 1).size(), 2);
      elegir(*v.grdCarreras, 1, QStringLiteral("Medicina"));
      // The click closes the dialog as accepted, so the runner returns Accepted and Abrir returns
      // true.
      v.btnAbrirCarrera->click();
    });
    abierto = T::Abrir(carrera);
  }
  EXPECT_TRUE(abierto);
  EXPECT_EQ(cliente.nxqListadoUAs->FieldByName("Esquema")->AsString(), norte);
  EXPECT_EQ(cliente.nxqListadoCarreras->FieldByName("Carrera")->AsString().trimmed(), "Medicina");
  // The out parameter takes the idCarreras of the programme on the current listing row, so it must
  // match the dataset and be positive.
  EXPECT_EQ(carrera, cliente.nxqListadoCarreras->FieldByName("idCarreras")->AsInteger());
  EXPECT_GT(carrera, 0);
  {
    prueba::Dialogos dialogos([&](QDialog& d) {
      auto& v = dynamic_cast<T&>(d);
      elegir(*v.grdUAs, 1, QStringLiteral("Facultad Sur"));
      // Opening a unit instead of a programme overwrites the earlier id with 0.
      v.btnAbrirUA->click();
    });
    EXPECT_TRUE(T::Abrir(carrera));
  }
  EXPECT_EQ(carrera, 0);
  EXPECT_EQ(cliente.nxqListadoUAs->FieldByName("Esquema")->AsString(), sur);
}

// The client user may open only a completed programme, while the administrator may open an
// uncompleted one. The open button's enabled state and the double click's result must agree in
// each case.
TEST_F(Presentaciones, SinDerechosSoloSeAbreUnaCarreraCompletada) {
  struct Caso {
    const std::string* usuario;
    const char* carrera;
    bool abre;
  };
  // Copied into locals because each Caso keeps a pointer to one of them for the whole loop.
  const std::string cliente_ = u->cliente;
  const std::string admin = u->administrador;
  const Caso casos[] = {{&cliente_, "Enfermería", false},
                        {&cliente_, "Medicina", true},
                        {&admin, "Enfermería", true}};
  for (const Caso& c : casos) {
    // Each case logs in again; ingresar disconnects the previous session first.
    ingresar(*c.usuario);
    int carrera = -1;
    bool habilitado = false;
    // The lambda is called at once so the Dialogos runner is destroyed, and the previous runner
    // restored, before the expectations.
    const bool abierto = [&] {
      cliente.CargarPresentaciones(false);
      prueba::Dialogos dialogos([&](QDialog& d) {
        auto& v = dynamic_cast<T&>(d);
        elegir(*v.grdUAs, 1, QStringLiteral("Facultad Norte"));
        elegir(*v.grdCarreras, 1, QString::fromUtf8(c.carrera));
        // The button state is read before the double click. For a refused programme the double
        // click leaves the dialog open, so Abrir returns false.
        habilitado = v.btnAbrirCarrera->isEnabled();
        dobleClic(*v.grdCarreras, 1, QString::fromUtf8(c.carrera));
      });
      return T::Abrir(carrera);
    }();
    EXPECT_EQ(habilitado, c.abre) << c.carrera;
    EXPECT_EQ(abierto, c.abre) << c.carrera;
  }
}

// The default button follows the grid with the focus: the units grid makes btnSeleccionarUA the
// default, the programmes grid makes btnSeleccionarCarrera the default, and focus on Cancelar
// clears the programme button's default.
TEST_F(Presentaciones, LosBotonesPorDefectoSiguenALaGrillaConElFoco) {
  ejecutar(&T::SeleccionarUACarrera, [&](T& v) {
    // Shown by hand because in this mode the table test expects only btnSeleccionarUA to be
    // visible. Showing it lets the default of both buttons be compared.
    v.btnSeleccionarCarrera->show();
    v.activateWindow();
    v.grdUAs->View()->setFocus();
    // processEvents delivers the focus change before isDefault is read.
    QApplication::processEvents();
    EXPECT_TRUE(v.btnSeleccionarUA->isDefault());
    EXPECT_FALSE(v.btnSeleccionarCarrera->isDefault());
    v.grdCarreras->View()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(v.btnSeleccionarUA->isDefault());
    EXPECT_TRUE(v.btnSeleccionarCarrera->isDefault());
    v.btnCancelar->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(v.btnSeleccionarCarrera->isDefault());
  });
}

// Without a mouse, each key sent where a keyboard sends it (the focused control): the unit list
// has the focus and Enter opens the unit; the arrows move through the units and the programmes
// follow; Tab reaches the unit's button, then the programmes, whose Enter opens the programme.
TEST_F(Presentaciones, SoloConElTecladoSeEligeYSeAbre) {
  // Each key goes to whichever widget has the focus, as a real keyboard would send it.
  const auto tecla = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
  const auto ir = [&](TDBGrid& g, const QString& texto) {
    const int destino = fila(g, 1, texto);
    ASSERT_GE(destino, 0) << texto.toStdString();
    // Presses Down or Up until the target row is current, at most 50 times, so a grid that ignores
    // keys cannot loop forever. The ASSERT after the loop then reports the row that was not
    // reached.
    for (int i = 0; i < 50 && g.View()->currentIndex().row() != destino; ++i)
      tecla(g.View()->currentIndex().row() < destino ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(g.View()->currentIndex().row(), destino) << texto.toStdString();
  };
  // The focus widget only matters in the active window. qWaitForWindowActive returns false if
  // activation does not come in time.
  const auto activar = [](T& v) {
    v.activateWindow();
    return QTest::qWaitForWindowActive(&v);
  };
  cliente.CargarPresentaciones(false);
  int carrera = -1;
  {
    prueba::Dialogos dialogos([&](QDialog& d) {
      auto& v = dynamic_cast<T&>(d);
      ASSERT_TRUE(activar(v));
      // The chooser must open with the focus on the units grid.
      ASSERT_EQ(QApplication::focusWidget(), v.grdUAs->View());
      ir(*v.grdUAs, QStringLiteral("Facultad Sur"));
      EXPECT_EQ(columna(*v.grdCarreras, 1), QStringList{"Derecho"});
      ir(*v.grdUAs, QStringLiteral("Facultad Norte"));
      EXPECT_EQ(columna(*v.grdCarreras, 1).size(), 2);
      // Return on the units grid opens the unit, so carrera comes back as 0 and Norte is the
      // current unit.
      tecla(Qt::Key_Return);
    });
    EXPECT_TRUE(T::Abrir(carrera));
  }
  EXPECT_EQ(carrera, 0);
  EXPECT_EQ(cliente.nxqListadoUAs->FieldByName("Esquema")->AsString(), norte);

  QStringList recorrido;
  {
    prueba::Dialogos dialogos([&](QDialog& d) {
      auto& v = dynamic_cast<T&>(d);
      ASSERT_TRUE(activar(v));
      for (int i = 0; i < 3; ++i) {
        tecla(Qt::Key_Tab);
        // A focus stop that is neither a button nor the programmes grid records "?", so an
        // unexpected stop shows up in the comparison.
        auto* boton = qobject_cast<QPushButton*>(QApplication::focusWidget());
        recorrido << (boton ? boton->text()
                      : QApplication::focusWidget() == v.grdCarreras->View()
                          ? QStringLiteral("Carreras")
                          : QStringLiteral("?"));
      }
      // Backtab from the third stop must return to the programmes grid.
      tecla(Qt::Key_Backtab);
      ASSERT_EQ(QApplication::focusWidget(), v.grdCarreras->View());
      ir(*v.grdCarreras, QStringLiteral("Medicina"));
      // Key_Enter here and Key_Return in the first run, so both keys are covered.
      tecla(Qt::Key_Enter);
    });
    EXPECT_TRUE(T::Abrir(carrera));
  }
  EXPECT_EQ(recorrido, QStringList({"Abrir presentación", "Carreras", "Abrir presentación"}));
  EXPECT_EQ(cliente.nxqListadoCarreras->FieldByName("Carrera")->AsString().trimmed(), "Medicina");
  EXPECT_EQ(carrera, cliente.nxqListadoCarreras->FieldByName("idCarreras")->AsInteger());
}

// A transfer is written inside a transaction begun before the chooser opens. Accepting the
// modification keeps it (marker count 1) and cancelling undoes it (count 0). In both cases no
// transaction may remain open.
TEST_F(Presentaciones, ModificarCarreraTerminaLaTransaccionDeGestionSegunElResultado) {
  const QString usuario = cliente.ObtenerUsuarioActual();
  // Counts the rows of Transferencias whose Binario equals the marker's bytes. Each case uses its
  // own marker, so the accepted row does not affect the cancelled case's count.
  const auto marcas = [&](const char* marca) {
    return nxValor(cliente.ndbGestion.Ejecutar(
                       QStringLiteral("SELECT count(*) FROM Transferencias WHERE Binario = :b"),
                       {{QStringLiteral("b"), QByteArray(marca)}}))
        .toInt();
  };
  struct Caso {
    const char* marca;
    bool aceptar;  // Yes keeps what the transaction wrote, Cancel undoes it
  };
  // Cancel runs first, so a leftover open transaction would show up in the accepted case's checks.
  for (const Caso c : {Caso{"cancelada", false}, Caso{"aceptada", true}}) {
    cliente.IniciarTransaccion();
    cliente.ndbGestion.Ejecutar(
        QStringLiteral("SELECT veld.agregar_transferencia(1, :u, :b, NULL)"),
        {{QStringLiteral("u"), usuario}, {QStringLiteral("b"), QByteArray(c.marca)}});
    ejecutar(&T::ModificarCarrera, [&](T& v) {
      elegir(*v.grdUAs, 1, QStringLiteral("Facultad Norte"));
      elegir(*v.grdCarreras, 1, QStringLiteral("Medicina"));
      (c.aceptar ? v.btnModificarCarrera : v.btnCancelar)->click();
    });
    EXPECT_FALSE(cliente.ndbGestion.InTransaction());
    EXPECT_EQ(marcas(c.marca), c.aceptar ? 1 : 0) << c.marca;
  }
  // Removes this user's transfers, including the one kept by the accepted case.
  cliente.ndbGestion.Ejecutar(QStringLiteral("SELECT veld.borrar_transferencias(:u, NULL, NULL)"),
                              {{QStringLiteral("u"), usuario}});
}

// With Sur gone only Norte is listed. No keeps it and Yes deletes it together with its programmes.
// With the list empty, neither the delete button nor a double click asks anything, and the dialog
// stays open until Cancel.
TEST_F(Presentaciones, EliminarUnidadPreguntaBorraYConLaListaVaciaNoHaceNada) {
  cliente.nxsSesion.DeleteAlias(sur);
  int preguntas = 0;
  ejecutar(&T::EliminarUA, [&](T& v) {
    ASSERT_EQ(columna(*v.grdUAs, 1), QStringList{"Facultad Norte"});
    respuesta = qv::IDNO;
    v.btnEliminarUA->click();
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(columna(*v.grdUAs, 1), QStringList{"Facultad Norte"});
    respuesta = qv::IDYES;
    v.btnEliminarUA->click();
    EXPECT_TRUE(v.isVisible()) << "the dialog stays for the next deletion";
    EXPECT_TRUE(columna(*v.grdUAs, 1).isEmpty());
    EXPECT_TRUE(columna(*v.grdCarreras, 1).isEmpty()) << "its programmes go with it";
    // The question count is taken before the clicks on the empty list. Its equality with the final
    // size of textos (2) shows those clicks asked nothing.
    preguntas = int(textos.size());
    v.btnEliminarUA->click();  // nothing left: no question, nothing sent
    // An invalid index stands for a double click that hits no row.
    emit v.grdUAs->View()->doubleClicked(QModelIndex());
    EXPECT_TRUE(v.isVisible());
    v.btnCancelar->click();
  });
  EXPECT_EQ(preguntas, 2);
  EXPECT_EQ(textos.size(), 2);
  // The question names the unit and, in parentheses, its identifier. norte.mid(7) drops the 7
  // characters of "USR_32_", so USR_32_NorteX gives NorteX.
  EXPECT_EQ(textos.first(), QStringLiteral("¿Está seguro que desea eliminar la Unidad Académica "
                                           "seleccionada?\n\nFacultad Norte (%1)\n\n"
                                           "IMPORTANTE: Recuerde que esta operación no podrá ser "
                                           "deshecha posteriormente.")
                                .arg(norte.mid(7)));  // the identifier: no "USR_32_"
  EXPECT_FALSE(existe(norte));
  EXPECT_TRUE(errores.isEmpty());
}

// After a deletion the row now current is the one shown selected, in the list that has the
// focus, so the next click deletes what the user sees.
TEST_F(Presentaciones, TrasEliminarLaFilaActualSeVeSeleccionada) {
  // Gives the text of the single selected row only when it is also the current row, otherwise
  // "(ninguna)". A highlight left on another row therefore fails.
  const auto seleccionada = [](const TDBGrid& g) {
    const QModelIndexList filas = g.View()->selectionModel()->selectedRows();
    return filas.size() == 1 && filas.first().row() == g.View()->currentIndex().row()
               ? g.Model()->data(g.Model()->index(filas.first().row(), 1)).toString()
               : QStringLiteral("(ninguna)");
  };
  ejecutar(&T::EliminarCarrera, [&](T& v) {
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    elegir(*v.grdUAs, 1, QStringLiteral("Facultad Norte"));
    elegir(*v.grdCarreras, 1, QStringLiteral("Enfermería"));
    // mouseClick rather than click(), so the button takes the focus as a real click does. The test
    // then requires the focus to be back on the grid.
    QTest::mouseClick(v.btnEliminarCarrera, Qt::LeftButton);
    // Deletion is confirmed with the default Yes, leaving only Medicina.
    ASSERT_EQ(columna(*v.grdCarreras, 1), QStringList{"Medicina"});
    EXPECT_EQ(seleccionada(*v.grdCarreras), QStringLiteral("Medicina"));
    EXPECT_EQ(QApplication::focusWidget(), v.grdCarreras->View());
    v.btnCancelar->click();
  });
  ejecutar(&T::EliminarUA, [&](T& v) {
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    elegir(*v.grdUAs, 1, QStringLiteral("Facultad Norte"));
    QTest::mouseClick(v.btnEliminarUA, Qt::LeftButton);
    ASSERT_LT(fila(*v.grdUAs, 1, QStringLiteral("Facultad Norte")), 0);
    // After the unit is deleted, the highlighted row must be the listing's current unit, whichever
    // unit that turns out to be.
    EXPECT_EQ(seleccionada(*v.grdUAs),
              cliente.nxqListadoUAs->FieldByName("UnidadAcademica")->AsString());
    EXPECT_EQ(QApplication::focusWidget(), v.grdUAs->View());
    v.btnCancelar->click();
  });
}

// A press on a row, as a click starts, leaves that row highlighted, current and as high as it
// was; "Eliminar presentación" names it and deletes it, and no other.
TEST_F(Presentaciones, LaFilaPulsadaEsLaQueSeEliminaYLaPreguntaLaNombra) {
  // A third presentation puts a row in the middle, so row 1 is neither first nor last. It has no
  // programmes and is dropped at the end if it is still there.
  const QString tercera = QStringLiteral("USR_32_Tercera");
  crear(tercera, "Facultad Tercera", {});
  QString pulsada, actual, resaltada, identificador;
  QList<int> altos, altosPulsando;
  ejecutar(&T::EliminarUA, [&](T& v) {
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    QTableView& vista = *v.grdUAs->View();
    ASSERT_EQ(v.grdUAs->Model()->rowCount(), 3);
    // All three row heights are read before and during the press, so a press that resizes rows
    // fails.
    const auto alturas = [&] {
      QList<int> h;
      for (int r = 0; r < 3; ++r) h << vista.rowHeight(r);
      return h;
    };
    altos = alturas();
    const QModelIndex segunda = v.grdUAs->Model()->index(1, 1);
    pulsada = segunda.data().toString();
    // Column 0 holds the identifier that the confirmation shows in parentheses.
    identificador = v.grdUAs->Model()->index(1, 0).data().toString();
    const QPoint punto = vista.visualRect(segunda).center();
    // Press and release are sent separately, so the row heights can be read while the button is
    // down.
    QTest::mousePress(vista.viewport(), Qt::LeftButton, {}, punto);
    altosPulsando = alturas();
    QTest::mouseRelease(vista.viewport(), Qt::LeftButton, {}, punto);
    // Rows are asked for in column 1, so data() gives the unit's name.
    const QModelIndexList filas = vista.selectionModel()->selectedRows(1);
    resaltada = filas.size() == 1 ? filas.first().data().toString() : QStringLiteral("(ninguna)");
    actual = cliente.nxqListadoUAs->FieldByName("UnidadAcademica")->AsString();
    respuesta = qv::IDYES;
    QTest::mouseClick(v.btnEliminarUA, Qt::LeftButton);
    v.btnCancelar->click();
  });
  EXPECT_EQ(altosPulsando, altos);
  EXPECT_EQ(resaltada, pulsada);
  EXPECT_EQ(actual, pulsada);
  ASSERT_FALSE(textos.isEmpty());
  // The last question must name the pressed row as "name (identifier)".
  EXPECT_TRUE(textos.last().contains(pulsada + QStringLiteral(" (") + identificador + ")"))
      << textos.last().toStdString();
  // Reloaded from the server, so the remaining units reflect the real deletion: two of the three,
  // without the pressed one.
  cliente.CargarPresentaciones(false);
  QStringList quedan;
  TDataSet& uas = *cliente.nxqListadoUAs;
  for (uas.First(); !uas.Eof(); uas.Next()) quedan << uas.FieldByName("UnidadAcademica")->AsString();
  EXPECT_FALSE(quedan.contains(pulsada)) << quedan.join(", ").toStdString();
  EXPECT_EQ(quedan.size(), 2) << quedan.join(", ").toStdString();
  if (existe(tercera)) cliente.nxsSesion.DeleteAlias(tercera);
}

// No keeps both programmes. Yes removes Enfermería from the grid and the server while the dialog
// stays open. Both answers are preceded by the question.
TEST_F(Presentaciones, EliminarCarreraLaBorraDelServidorYDelListado) {
  ejecutar(&T::EliminarCarrera, [&](T& v) {
    elegir(*v.grdUAs, 1, QStringLiteral("Facultad Norte"));
    elegir(*v.grdCarreras, 1, QStringLiteral("Enfermería"));
    respuesta = qv::IDNO;
    v.btnEliminarCarrera->click();
    EXPECT_EQ(columna(*v.grdCarreras, 1).size(), 2);
    respuesta = qv::IDYES;
    v.btnEliminarCarrera->click();
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(columna(*v.grdCarreras, 1), QStringList{"Medicina"});
    v.btnCancelar->click();
  });
  EXPECT_EQ(contarCarreras(norte, "Enfermería"), 0);
  EXPECT_EQ(contarCarreras(norte, "Medicina"), 1);
  // No presentation's modules are left as the global list after the deletions.
  EXPECT_EQ(qvListaModulosGlobal(), nullptr);
  // filter counts the messages that contain the prefix, so the No and the Yes runs each asked
  // once.
  EXPECT_EQ(textos.filter(QStringLiteral("¿Está seguro que desea eliminar la Carrera")).size(), 2);
}

TEST_F(Presentaciones, UnaCarreraQueOtroUsuarioBorroNoSeLocaliza) {
  ejecutar(&T::EliminarCarrera, [&](T& v) {
    elegir(*v.grdUAs, 1, QStringLiteral("Facultad Norte"));
    elegir(*v.grdCarreras, 1, QStringLiteral("Enfermería"));
    // The programme is deleted on the server after it was selected, behind the client's listing.
    prueba::servidorCompartido().consultar("DELETE FROM \"" +
                                           cliente.nxsSesion.EsquemaServidor(norte).toStdString() +
                                           "\".Carreras WHERE Carrera = 'Enfermería'");
    v.btnEliminarCarrera->click();
    EXPECT_TRUE(v.isVisible());
    // The "not found" message is shown and the grid keeps both rows.
    EXPECT_EQ(columna(*v.grdCarreras, 1).size(), 2) << "the listing is left as it was";
    v.btnCancelar->click();
  });
  EXPECT_TRUE(textos.contains(QStringLiteral(
      "No se pudo localizar la carrera seleccionada. Es posible que otro usuario la haya "
      "eliminado. Si el problema persiste luego de esta operación, contáctese con el "
      "administrador.")));
  EXPECT_EQ(qvListaModulosGlobal(), nullptr);
}

TEST_F(Presentaciones, UnaCarreraQueElServidorNoDejaBorrarQuedaConSuMensaje) {
  // The trigger raises on every DELETE on Carreras in this schema, so the client's deletion fails
  // on the server.
  comoPropietario(cliente.nxsSesion.EsquemaServidor(norte),
                  "CREATE FUNCTION zNegarBaja() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                  "RAISE EXCEPTION 'negada'; END $$; CREATE TRIGGER trgNegarBaja BEFORE DELETE "
                  "ON Carreras FOR EACH ROW EXECUTE FUNCTION zNegarBaja()");
  ejecutar(&T::EliminarCarrera, [&](T& v) {
    elegir(*v.grdUAs, 1, QStringLiteral("Facultad Norte"));
    elegir(*v.grdCarreras, 1, QStringLiteral("Enfermería"));
    v.btnEliminarCarrera->click();
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(columna(*v.grdCarreras, 1).size(), 2);
    v.btnCancelar->click();
  });
  EXPECT_TRUE(textos.contains(QStringLiteral(
      "No se pudo eliminar la Carrera. Compruebe que no haya otro usuario modificándola. Si el "
      "problema persiste, contáctese con el administrador.")));
  // The refused programme is still on the server.
  EXPECT_EQ(contarCarreras(norte, "Enfermería"), 1);
  EXPECT_EQ(qvListaModulosGlobal(), nullptr);
}

// Another session holds a transaction that has read Carreras. Deleting the unit must then be
// refused with RegistroBloqueado at once, and the presentation and its programmes must stay.
TEST_F(Presentaciones, UnaPresentacionEnUsoSeRechazaSinEsperarAQueSeLibere) {
  auto& s = prueba::servidorCompartido();
  // A separate libpq connection as the client user, outside the application's session.
  PGconn* otra = PQconnectdb(s.conexion(u->cliente, "clave").c_str());
  ASSERT_EQ(PQstatus(otra), CONNECTION_OK);
  const std::string tabla =
      "\"" + cliente.nxsSesion.EsquemaServidor(norte).toStdString() + "\".Carreras";
  // A SELECT inside an open transaction keeps its lock on the table until the ROLLBACK below.
  PQclear(PQexec(otra, "BEGIN"));
  PGresult* r = PQexec(otra, ("SELECT count(*) FROM " + tabla).c_str());
  ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(otra);
  PQclear(r);
  // The other session ends its transaction once the deletion is answered, or after a while: a
  // deletion that waited for it would then go through.
  std::promise<void> respondida;
  // The thread rolls back as soon as the deletion is answered, or after 8 seconds. A deletion that
  // waited on the lock would then go through, and existe(norte) would fail.
  std::thread fin([otra, listo = respondida.get_future()] {
    listo.wait_for(std::chrono::seconds(8));
    PQclear(PQexec(otra, "ROLLBACK"));
  });
  ejecutar(&T::EliminarUA, [&](T& v) {
    elegir(*v.grdUAs, 1, QStringLiteral("Facultad Norte"));
    v.btnEliminarUA->click();
    // Wakes the thread once the click has returned, ending its wait early.
    respondida.set_value();
    EXPECT_GE(fila(*v.grdUAs, 1, QStringLiteral("Facultad Norte")), 0);
    v.btnCancelar->click();
  });
  // Joined before PQfinish, so the thread has finished with the connection when it is closed.
  fin.join();
  PQfinish(otra);
  EXPECT_EQ(errores, QList<int>{nxCodigo::RegistroBloqueado});
  EXPECT_TRUE(existe(norte));
  EXPECT_EQ(contarCarreras(norte, "Medicina"), 1);
}

}  // namespace
