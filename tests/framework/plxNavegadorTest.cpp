// The record navigator of multi-record sheets and the pictures its buttons carry.
#include "framework/plxNavegador.h"
#include "core/qvAplicacion.h"
#include "core/qvMensaje.h"
#include "framework/plxControl.h"
#include "framework/plxGlifos.h"
#include "framework/plxVistaFormulario.h"
#include "platform/db/DBCtrls.h"
#include "plxVistaDePrueba.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Each known name must give an icon whose 16×16 pixmap is a real image. Any other name, whether
// empty, unknown, a relative path or a file name with an extension, must give a null icon.
TEST(plxGlifos, CadaNombreConocidoTienePinturaYLosDemasNinguna) {
  for (const char* nombre :
       {"AGREGAR", "MODIFICAR", "ELIMINAR", "AYUDARAPIDA", "VISUALIZAR", "PRIMERO", "ANTERIOR",
        "SIGUIENTE", "ULTIMO", "RZCOMMON_OK", "RZCOMMON_CANCEL"}) {
    const QIcon icono = plx::plxGlifo(QString::fromLatin1(nombre));
    // ASSERT ends the whole test at the first name without an icon, so the pixmap of a null icon
    // is never asked for.
    ASSERT_FALSE(icono.isNull()) << nombre;
    EXPECT_FALSE(icono.pixmap(16, 16).toImage().isNull()) << nombre;
  }
  for (const char* nombre : {"", "OTRO", "../agregar", "agregar.png"})
    EXPECT_TRUE(plx::plxGlifo(QString::fromLatin1(nombre)).isNull()) << nombre;
}

}  // namespace

namespace {

using namespace plx;

// Records of a sheet: identified by "id" when claves says so, else by their position; a post
// refused while rechazar is set.
class TFichas : public TDataSet {
 public:
  // Returning claves lets a test switch between locating by the "id" key and locating by position
  // (empty claves) before the navigator is built.
  QString KeyFields() const override { return claves; }
  QString claves = QStringLiteral("id");
  // While set, every post fails with EDatabaseError. The dialog tests expect that message at the
  // end of the one shown to the user.
  bool rechazar = false;

 protected:
  void ApplyPost(bool) override {
    // The thrown text is the one UnaFichaRechazadaDejaElDialogoConLoEscrito looks for with
    // endsWith.
    if (rechazar) throw EDatabaseError(QStringLiteral("La ficha ya existe"));
  }
};

// Holds three records with ids 10, 20 and 30, named "Ficha 1" to "Ficha 3", with Curso left empty.
// The navigator item shows Nombre in its list, has the new and delete buttons, carries event id 7,
// and asks for Nombre and Curso when a record is added.
class Navegador : public ::testing::Test {
 protected:
  void SetUp() override {
    datos.AddField("id", ftInteger);
    datos.AddField("Nombre", ftString, 60);
    datos.AddField("Curso", ftString, 20);
    datos.Open();
    // Ids come out as i*10, so id 20 is the second record; the delete test relies on that.
    for (int i = 1; i <= 3; ++i) Agregar(i * 10, QStringLiteral("Ficha %1").arg(i));
    // Starting at the first record is what makes every fresh navigator read "1 de 3".
    datos.First();
    fuente.SetDataSet(&datos);
    item->Escribir(Propiedad::Campo, QStringLiteral("Nombre"));
    item->Escribir(Propiedad::MostrarABM, true);
    item->Escribir(Propiedad::EventoID, 7);
    item->Escribir(Propiedad::CamposABM, QStringList{"Nombre", "Curso"});
    item->Escribir(Propiedad::DescripcionABM, QStringList{"Nombre", "Curso"});
    // The handler reads panel at call time, so it checks against whichever panel Crear built last.
    vista.eventos.AlNavegar = [&](QObject* control, const TplxControlEventoInformacion& info) {
      eventos.push_back(info);
      EXPECT_EQ(control, panel.get());
    };
    // Answers come from respuestas in order, and IDOK is given once the list is empty. Each
    // message is recorded as "title: text", which is the form the expectations compare.
    presentadorAnterior = qv::qvFijarPresentadorMensajes(
        [&](const QString& texto, const QString& titulo, int banderas) {
          mensajes << titulo + ": " + texto;
          (void)banderas;
          return respuestas.isEmpty() ? qv::IDOK : respuestas.takeFirst();
        });
  }
  // The dialog executors set by tests capture this fixture by reference, so an empty executor is
  // put back along with the previous message presenter.
  void TearDown() override {
    qv::qvFijarPresentadorMensajes(presentadorAnterior);
    qv::qvFijarEjecutorDialogos({});
  }

  // Only id and Nombre are set; Curso stays empty in every seeded record.
  void Agregar(int id, const QString& nombre) {
    datos.Append();
    datos.FieldByName("id")->SetAsInteger(id);
    datos.FieldByName("Nombre")->SetAsString(nombre);
    datos.Post();
  }

  // Tests that change the item, such as SoloLectura, MostrarABM or CamposABM, do so before calling
  // this. The source is attached after the controls are built.
  void Crear() {
    panel = std::make_unique<TPanelNavegador>(&vista);
    panel->SetItem(item);
    panel->CrearControles();
    panel->SetDataSource(&fuente);
  }

  // Enabled state of first, previous, next, last, delete, label and list.
  QString Habilitados() const {
    // One character per widget in the listed order: '1' if enabled, '0' if disabled or absent. For
    // example, "0011111" means first and previous are off and the rest are on.
    QString s;
    for (const QWidget* w : std::initializer_list<const QWidget*>{
             panel->BotonPrimero(), panel->BotonAnterior(), panel->BotonSiguiente(),
             panel->BotonUltimo(), panel->BotonEliminar(), panel->Etiqueta(), panel->Lista()})
      s += w && w->isEnabled() ? '1' : '0';
    return s;
  }

  TFichas datos;
  TDataSource fuente;
  TItem item = plxCrearItem(tiNavegadorABM);
  TVistaDePrueba vista;
  std::unique_ptr<TPanelNavegador> panel;
  std::vector<TplxControlEventoInformacion> eventos;
  QStringList mensajes;
  QList<int> respuestas;
  qv::PresentadorMensajes presentadorAnterior;
};

// Each click must move to the expected record, update the counter and list, and raise one
// navigation event. That event must have type 18, action 1, the event id 7 set in SetUp, and the
// data source as its object.
TEST_F(Navegador, SeMuevePorLasFichasYLasCuenta) {
  Crear();
  EXPECT_EQ(panel->Contador()->text(), "1 de 3");
  EXPECT_EQ(panel->Lista()->currentText(), "Ficha 1");
  EXPECT_EQ(Habilitados(), "0011111");

  // Walks 1→2→3→2→1 through next, last, previous and first. At record 3, "1100111" means next and
  // last are off.
  const struct {
    QToolButton* (TPanelNavegador::*boton)() const;
    int ficha;
    const char* habilitados;
  } pasos[] = {
      {&TPanelNavegador::BotonSiguiente, 2, "1111111"},
      {&TPanelNavegador::BotonUltimo, 3, "1100111"},
      {&TPanelNavegador::BotonAnterior, 2, "1111111"},
      {&TPanelNavegador::BotonPrimero, 1, "0011111"},
  };
  for (const auto& paso : pasos) {
    // Cleared so that back() is the event from this click, not one from the step before.
    eventos.clear();
    (panel.get()->*paso.boton)()->click();
    EXPECT_EQ(datos.RecNo(), paso.ficha);
    EXPECT_EQ(panel->Contador()->text(), QStringLiteral("%1 de 3").arg(paso.ficha));
    EXPECT_EQ(panel->Lista()->currentText(), QStringLiteral("Ficha %1").arg(paso.ficha));
    EXPECT_EQ(Habilitados(), paso.habilitados) << paso.ficha;
    ASSERT_FALSE(eventos.empty());
    const TplxControlEventoInformacion& info = eventos.back();
    EXPECT_EQ(info.Tipo, 18);
    EXPECT_EQ(info.Accion, 1);
    EXPECT_EQ(info.EventoID, 7);
    EXPECT_EQ(info.Objeto, &fuente);
  }
}

// The step buttons go off at the first and the last record however it was reached: a step
// onto it, the list, or a data set of one record.
TEST_F(Navegador, LosPasosSeApaganEnLaPrimeraYEnLaUltimaFicha) {
  Crear();
  // Two steps from record 1 reach record 3. The test then goes back by steps, then reaches the end
  // through the list, and finally shrinks the table to one record.
  panel->BotonSiguiente()->click();
  panel->BotonSiguiente()->click();
  ASSERT_EQ(datos.RecNo(), 3);
  EXPECT_EQ(Habilitados(), "1100111") << "the last record reached by steps";
  panel->BotonAnterior()->click();
  panel->BotonAnterior()->click();
  ASSERT_EQ(datos.RecNo(), 1);
  EXPECT_EQ(Habilitados(), "0011111") << "the first record reached by steps";
  panel->Lista()->setCurrentIndex(2);
  // setCurrentIndex alone does not emit activated, so the test emits it as the user's choice in
  // the list would.
  emit panel->Lista()->activated(2);
  EXPECT_EQ(Habilitados(), "1100111") << "the last record chosen in the list";
  // Deleting from record 3 twice leaves one record. Refrescar follows so the panel re-reads the
  // table, and "0000111" then shows every step off at once.
  datos.Delete();
  datos.Delete();
  ASSERT_EQ(datos.RecordCount(), 1);
  panel->Refrescar();
  EXPECT_EQ(Habilitados(), "0000111") << "one record is both";
}

// A step button pressed by the keyboard that goes off with its step hands the focus to a step
// the other way, or to the list when there is none, so the keys stay in the navigator.
TEST_F(Navegador, ElPasoQueSeApagaDejaElFocoEnElNavegador) {
  Crear();
  // The window must be active before setFocus takes effect and focusWidget reports it.
  panel->show();
  panel->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
  using Boton = QToolButton* (TPanelNavegador::*)() const;
  // Each case gives the start record, the button pressed, the record reached and the button
  // expected to hold focus. For example, from 2 with next reaches 3, where next goes off and focus
  // moves to previous. From 1 with next reaches 2, where next stays on and keeps focus.
  const struct {
    int desde;
    Boton pulsado;
    int ficha;
    Boton foco;
  } casos[] = {
      {1, &TPanelNavegador::BotonSiguiente, 2, &TPanelNavegador::BotonSiguiente},
      {2, &TPanelNavegador::BotonSiguiente, 3, &TPanelNavegador::BotonAnterior},
      {2, &TPanelNavegador::BotonUltimo, 3, &TPanelNavegador::BotonAnterior},
      {2, &TPanelNavegador::BotonAnterior, 1, &TPanelNavegador::BotonSiguiente},
      {2, &TPanelNavegador::BotonPrimero, 1, &TPanelNavegador::BotonSiguiente},
  };
  for (const auto& caso : casos) {
    // Each case sets its start record itself, so the cases do not depend on where the previous one
    // ended.
    datos.SetRecNo(caso.desde);
    QToolButton* boton = (panel.get()->*caso.pulsado)();
    boton->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(panel->focusWidget(), boton);
    // Space presses the focused tool button from the keyboard, which is the path this test covers.
    QTest::keyClick(boton, Qt::Key_Space);
    EXPECT_EQ(datos.RecNo(), caso.ficha);
    EXPECT_EQ(panel->focusWidget(), (panel.get()->*caso.foco)())
        << caso.desde << " to " << caso.ficha;
  }
  // At the last record with focus on previous, two deletes leave one record with no enabled step,
  // so focus must land on the list.
  datos.Last();
  panel->BotonAnterior()->setFocus(Qt::TabFocusReason);
  datos.Delete();
  datos.Delete();
  EXPECT_EQ(panel->focusWidget(), panel->Lista()) << "one record has no step";
}

TEST_F(Navegador, LaListaUbicaLaFichaPorClaveOPorPosicion) {
  // The first pass uses the "id" key and the second uses none. Each pass rebuilds the panel, and
  // replacing the unique_ptr destroys the old one.
  for (const char* claves : {"id", ""}) {
    datos.claves = QString::fromLatin1(claves);
    datos.First();
    Crear();
    EXPECT_EQ(panel->Lista()->KeyField(), datos.claves);
    panel->Lista()->setCurrentIndex(2);
    emit panel->Lista()->activated(2);
    EXPECT_EQ(datos.RecNo(), 3) << claves;
    EXPECT_EQ(datos.FieldByName("Nombre")->AsString(), "Ficha 3") << claves;
    EXPECT_EQ(panel->Contador()->text(), "3 de 3") << claves;
    EXPECT_EQ(panel->Lista()->currentText(), "Ficha 3") << claves;
  }
}

TEST_F(Navegador, ConLaTablaCerradaNadaSeMueveNiSeBorra) {
  Crear();
  // Closing after Crear leaves the buttons as they were built; clicking them must neither ask a
  // question nor reopen the table.
  datos.Close();
  for (QAbstractButton* boton : std::initializer_list<QAbstractButton*>{
           panel->BotonPrimero(), panel->BotonSiguiente(), panel->BotonEliminar()})
    boton->click();
  EXPECT_TRUE(mensajes.isEmpty()) << "no question over a closed table";
  EXPECT_FALSE(datos.Active());
}

TEST_F(Navegador, SinFichasSoloQuedaAgregar) {
  while (!datos.IsEmpty()) datos.Delete();
  Crear();
  EXPECT_EQ(Habilitados(), "0000000");
  EXPECT_TRUE(panel->BotonNueva()->isEnabled());
  EXPECT_EQ(panel->Contador()->text(), " ");
}

TEST_F(Navegador, SoloLecturaYPanelDeshabilitado) {
  // Read-only removes new and delete but keeps browsing. Disabling the panel then turns off all
  // its children, as Qt propagates isEnabled.
  item->Escribir(Propiedad::SoloLectura, true);
  Crear();
  EXPECT_FALSE(panel->BotonNueva()->isEnabled());
  EXPECT_FALSE(panel->BotonEliminar()->isEnabled());
  EXPECT_TRUE(panel->Lista()->isEnabled()) << "a read-only sheet is still browsed";

  // SoloLectura is written false before re-enabling; the expected "0011111" shows delete on again.
  item->Escribir(Propiedad::SoloLectura, false);
  panel->setEnabled(false);
  EXPECT_EQ(Habilitados(), "0000000");
  EXPECT_FALSE(panel->BotonNueva()->isEnabled());
  panel->setEnabled(true);
  EXPECT_EQ(Habilitados(), "0011111");
  EXPECT_TRUE(panel->BotonNueva()->isEnabled());
}

TEST_F(Navegador, LaUbicacionDeLosControles) {
  Crear();
  // Nueva sits at x 3, Eliminar at 75 (3 + 70 + 2), and the label at 153 (75 + 70 + 8).
  EXPECT_EQ(panel->BotonNueva()->geometry(), QRect(3, 2, 70, 25));
  EXPECT_EQ(panel->BotonEliminar()->geometry(), QRect(75, 2, 70, 25));
  EXPECT_EQ(panel->BotonNueva()->text(), "&Nueva");
  EXPECT_EQ(panel->BotonEliminar()->text(), "&Eliminar");
  EXPECT_EQ(panel->Etiqueta()->text(), "&Ficha:");
  EXPECT_EQ(panel->Etiqueta()->pos(), QPoint(153, 9));
  const QRect lista = panel->Lista()->geometry();
  EXPECT_EQ(lista.left(), panel->Etiqueta()->geometry().right() + 3);
  EXPECT_EQ(lista.top(), 5);
  // Nombre was declared 60 wide; 60 * 4 + 50 = 290, which is capped at 180 while the buttons share
  // the row.
  EXPECT_EQ(lista.width(), 180) << "60 characters would make 290, at most 180 beside the buttons";
  // Step buttons are 24 wide and placed 25 apart, starting 7 px after the list. The counter has 13
  // px on each side.
  EXPECT_EQ(panel->BotonPrimero()->geometry(), QRect(lista.right() + 7, 4, 24, 22));
  EXPECT_EQ(panel->BotonAnterior()->x(), lista.right() + 7 + 25);
  EXPECT_EQ(panel->Contador()->x(), panel->BotonAnterior()->geometry().right() + 13);
  EXPECT_EQ(panel->BotonSiguiente()->x(), panel->Contador()->geometry().right() + 13);
  EXPECT_EQ(panel->BotonUltimo()->x(), panel->BotonSiguiente()->x() + 25);
}

// Anchored to both edges of its container, as a sheet places it, the navigator fills the
// container and follows its width, its controls at the left. Narrower than its controls, its list
// gives up the difference, down to 80 px, so the last buttons stay inside it; the container
// narrows to that, and no further.
TEST_F(Navegador, AncladoAAmbosBordesSigueAlContenedorHastaSusControles) {
  QWidget contenedor;
  contenedor.resize(640, 40);
  panel = std::make_unique<TPanelNavegador>(&vista, &contenedor);
  panel->SetItem(item);
  panel->CrearControles();
  // Inside a 640-wide container, x 1 and width 638 leave 1 px on each side. That margin is why
  // plxAnchoMinimo adds 2 to minimo.
  panel->setGeometry(1, 1, 638, 30);
  plxAnclar(*panel, akIzquierda | akArriba | akDerecha, contenedor.width());
  panel->SetDataSource(&fuente);
  contenedor.show();
  const int propio = panel->sizeHint().width();
  // The list can give up 100 px (from 180 down to 80), so the minimum width is the natural width
  // less 100.
  const int minimo = propio - (180 - 80);
  EXPECT_LT(propio, 638);
  EXPECT_EQ(panel->width(), 638);
  EXPECT_EQ(panel->minimumSizeHint().width(), minimo);
  EXPECT_EQ(plxAnchoMinimo(contenedor), 1 + minimo + 1);
  // The widths cover growing, shrinking below the natural width (propio - 30 gives a list of 180 -
  // 32 = 148), going below the minimum and growing back. Where ancho - 2 falls under minimo, the
  // panel stays at minimo and the list at 80.
  for (const int ancho : {900, 400, propio - 30, 200, 700}) {
    contenedor.resize(ancho, 40);
    plxAjustarAnclas(contenedor);
    const int esperado = std::max(minimo, ancho - 2);
    EXPECT_EQ(panel->width(), esperado) << ancho;
    EXPECT_EQ(panel->Lista()->width(), 180 - std::max(0, propio - esperado)) << ancho;
    EXPECT_EQ(panel->BotonUltimo()->geometry().right() + 1 + 3, std::min(propio, esperado))
        << ancho;
    // Resizing must not change the natural width reported by sizeHint.
    EXPECT_EQ(panel->sizeHint().width(), propio) << ancho;
  }
  // The container deletes its Qt children when it is destroyed, and the fixture's unique_ptr would
  // then delete the panel a second time.
  panel.reset();  // before its container takes it along
}

TEST_F(Navegador, SinABMNoHayBotonesYLaListaLlegaA250) {
  item->Escribir(Propiedad::MostrarABM, false);
  Crear();
  EXPECT_EQ(panel->BotonNueva(), nullptr);
  EXPECT_EQ(panel->BotonEliminar(), nullptr);
  // Without the two buttons, the label moves to the left margin and the list may reach 250.
  EXPECT_EQ(panel->Etiqueta()->pos(), QPoint(3, 9));
  EXPECT_EQ(panel->Lista()->width(), 250);

  // The test detaches and re-attaches the source to see the new width: 180 with no source, and 10
  // * 4 + 50 = 90 with a 10-character field.
  datos.FieldByName("Nombre")->SetDisplayWidth(10);
  panel->SetDataSource(nullptr);
  EXPECT_EQ(panel->Lista()->width(), 180) << "no source";
  panel->SetDataSource(&fuente);
  EXPECT_EQ(panel->Lista()->width(), 90) << "10 characters: 10 * 4 + 50";
}

TEST_F(Navegador, EliminaLaFichaTrasPreguntar) {
  Crear();
  // The current record becomes id 20. The first click answers No and must delete nothing; the
  // second answers Yes.
  datos.Next();
  respuestas = {qv::IDNO};
  panel->BotonEliminar()->click();
  EXPECT_EQ(mensajes,
            QStringList{"Confirmación: ¿Está seguro que desea eliminar la ficha actual?"});
  EXPECT_EQ(datos.RecordCount(), 3);

  respuestas = {qv::IDYES};
  panel->BotonEliminar()->click();
  EXPECT_EQ(datos.RecordCount(), 2);
  EXPECT_FALSE(datos.Locate("id", 20));
  // The counter is checked against RecNo, whatever record becomes current after the delete.
  EXPECT_EQ(panel->Contador()->text(), QStringLiteral("%1 de 2").arg(datos.RecNo()));
  EXPECT_EQ(panel->Lista()->count(), 2);
}

// Drives the "Nueva ficha" dialog: each step sees the open dialog and its edits.
using PasoDialogo = std::function<void(QDialog&, const QList<TDBEdit*>&)>;

// Matches the exact caption, mnemonic ampersand included. It gives nullptr when no button matches,
// and callers click the result without checking.
QPushButton* Boton(QDialog& dialogo, const char* texto) {
  for (QPushButton* boton : dialogo.findChildren<QPushButton*>())
    if (boton->text() == QString::fromLatin1(texto)) return boton;
  return nullptr;
}

TEST_F(Navegador, NuevaFichaPideLosDatosRequeridos) {
  Crear();
  bool abierto = false;
  qv::qvFijarEjecutorDialogos([&](QDialog& dialogo) {
    abierto = true;
    dialogo.show();
    EXPECT_EQ(dialogo.windowTitle(), "Nueva ficha");
    // The height is two rows 34 px apart (the edits sit at y 10 and 44), plus 12, plus 42 for the
    // buttons, which makes 122.
    EXPECT_EQ(dialogo.size(), QSize(420, 34 * 2 + 12 + 42));
    const QList<TDBEdit*> cuadros = dialogo.findChildren<TDBEdit*>();
    EXPECT_EQ(cuadros.size(), 2);
    QStringList etiquetas;
    for (const QLabel* etiqueta : dialogo.findChildren<QLabel*>()) etiquetas << etiqueta->text();
    EXPECT_EQ(etiquetas, QStringList({"&Nombre:", "&Curso:"}));
    EXPECT_EQ(cuadros[0]->geometry(), QRect(108, 10, 300, 21));
    EXPECT_EQ(cuadros[1]->geometry(), QRect(108, 44, 300, 21));
    // The dataset is already in insert mode while the dialog is open, before anything is typed.
    EXPECT_EQ(datos.State(), dsInsert);

    QTest::keyClicks(cuadros[0], "Nueva");
    // Curso is still empty, so accepting must show the required-data message and keep the dialog
    // and what was typed.
    Boton(dialogo, "&Aceptar")->click();
    EXPECT_EQ(mensajes, QStringList{"Información: Por favor complete toda la información requerida "
                                    "antes de aceptar los cambios."});
    EXPECT_TRUE(dialogo.isVisible()) << "a missing value keeps the dialog";
    EXPECT_EQ(cuadros[0]->text(), "Nueva");

    QTest::keyClicks(cuadros[1], "Primero");
    Boton(dialogo, "&Aceptar")->click();
    EXPECT_FALSE(dialogo.isVisible());
    // The dialog's result after closing is returned as a modal run would return it.
    return dialogo.result();
  });
  panel->BotonNueva()->click();
  EXPECT_TRUE(abierto);
  EXPECT_EQ(datos.State(), dsBrowse);
  EXPECT_EQ(datos.RecordCount(), 4);
  EXPECT_TRUE(datos.Locate("Nombre", "Nueva"));
  EXPECT_EQ(datos.FieldByName("Curso")->AsString(), "Primero");
  EXPECT_EQ(panel->Lista()->count(), 4);
}

TEST_F(Navegador, CancelarNuevaFichaPreguntaSoloSiHayCambios) {
  Crear();
  qv::qvFijarEjecutorDialogos([&](QDialog& dialogo) {
    dialogo.show();
    Boton(dialogo, "&Cancelar")->click();
    EXPECT_FALSE(dialogo.isVisible());
    return dialogo.result();
  });
  panel->BotonNueva()->click();
  EXPECT_TRUE(mensajes.isEmpty()) << "nothing typed, nothing asked";
  EXPECT_EQ(datos.RecordCount(), 3);
  EXPECT_EQ(datos.State(), dsBrowse);

  qv::qvFijarEjecutorDialogos([&](QDialog& dialogo) {
    dialogo.show();
    // Once something is typed, both reject() and the Cancel button ask for confirmation. No keeps
    // the dialog; Yes closes it, so exactly two questions are recorded.
    QTest::keyClicks(dialogo.findChildren<TDBEdit*>().front(), "Otra");
    respuestas = {qv::IDNO};
    dialogo.reject();
    EXPECT_TRUE(dialogo.isVisible()) << "No keeps the dialog";
    respuestas = {qv::IDYES};
    Boton(dialogo, "&Cancelar")->click();
    EXPECT_FALSE(dialogo.isVisible());
    return dialogo.result();
  });
  panel->BotonNueva()->click();
  EXPECT_EQ(mensajes, QStringList(2, "Confirmación: ¿Está seguro que desea cancelar los cambios?"));
  EXPECT_EQ(datos.RecordCount(), 3);
  EXPECT_EQ(datos.State(), dsBrowse);
}

TEST_F(Navegador, UnDialogoQueTerminaSinCerrarseNoDejaLaFichaAMedias) {
  Crear();
  // The dialog is never shown or closed and the result is Rejected. The pending insert must still
  // be cancelled.
  qv::qvFijarEjecutorDialogos([&](QDialog&) { return int(QDialog::Rejected); });
  panel->BotonNueva()->click();
  EXPECT_EQ(datos.State(), dsBrowse);
  EXPECT_EQ(datos.RecordCount(), 3);
}

TEST_F(Navegador, UnaFichaRechazadaDejaElDialogoConLoEscrito) {
  Crear();
  // The first accept fails in ApplyPost. The dialog must stay in insert mode with the typed
  // values, and it succeeds once rechazar is cleared.
  datos.rechazar = true;
  qv::qvFijarEjecutorDialogos([&](QDialog& dialogo) {
    dialogo.show();
    const QList<TDBEdit*> cuadros = dialogo.findChildren<TDBEdit*>();
    QTest::keyClicks(cuadros[0], "Repetida");
    QTest::keyClicks(cuadros[1], "Segundo");
    Boton(dialogo, "&Aceptar")->click();
    EXPECT_TRUE(dialogo.isVisible()) << "the refused record is not lost";
    EXPECT_EQ(cuadros[0]->text(), "Repetida");
    EXPECT_EQ(datos.State(), dsInsert);
    datos.rechazar = false;
    Boton(dialogo, "&Aceptar")->click();
    EXPECT_FALSE(dialogo.isVisible());
    return dialogo.result();
  });
  panel->BotonNueva()->click();
  ASSERT_EQ(mensajes.size(), 1);
  EXPECT_TRUE(mensajes[0].endsWith("La ficha ya existe")) << mensajes[0].toStdString();
  EXPECT_EQ(datos.RecordCount(), 4);
  EXPECT_TRUE(datos.Locate("Nombre", "Repetida"));
}

TEST_F(Navegador, UnValorQueNoEntraEnSuCampoDejaElDialogoAbierto) {
  // Asking for id puts an integer field in the dialog. "cuarenta" cannot be stored there, so
  // accepting must fail once with a message, and 40 must then go through.
  item->Escribir(Propiedad::CamposABM, QStringList{"Nombre", "id"});
  Crear();
  qv::qvFijarEjecutorDialogos([&](QDialog& dialogo) {
    dialogo.show();
    const QList<TDBEdit*> cuadros = dialogo.findChildren<TDBEdit*>();
    QTest::keyClicks(cuadros[0], "Nueva");
    QTest::keyClicks(cuadros[1], "cuarenta");
    Boton(dialogo, "&Aceptar")->click();
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_EQ(cuadros[1]->text(), "cuarenta");
    cuadros[1]->clear();
    QTest::keyClicks(cuadros[1], "40");
    Boton(dialogo, "&Aceptar")->click();
    EXPECT_FALSE(dialogo.isVisible());
    return dialogo.result();
  });
  panel->BotonNueva()->click();
  EXPECT_EQ(mensajes.size(), 1) << "the conversion error is shown once";
  EXPECT_TRUE(datos.Locate("id", 40));
  EXPECT_EQ(datos.FieldByName("Nombre")->AsString(), "Nueva");
}

TEST_F(Navegador, NoTocaLosManejadoresDeLaFuente) {
  int primero = 0, segundo = 0;
  // This handler is set by the source's owner before the navigator exists; its count is reset
  // after Crear so that only the Next step is counted.
  fuente.OnDataChange = [&](TDataSource*, TField*) { ++primero; };
  Crear();
  primero = 0;
  datos.Next();
  EXPECT_EQ(primero, 1) << "the source's handler runs once, as its owner set it";
  EXPECT_EQ(panel->Contador()->text(), "2 de 3") << "the navigator follows all the same";

  // Replacing the handler, detaching and destroying the panel must leave this later handler in
  // place, and the first one must no longer run.
  fuente.OnDataChange = [&](TDataSource*, TField*) { ++segundo; };
  panel->SetDataSource(nullptr);
  panel.reset();
  datos.Next();
  EXPECT_EQ(segundo, 1) << "a handler set later stays when the navigator lets go";
  EXPECT_EQ(primero, 1);
}

}  // namespace
