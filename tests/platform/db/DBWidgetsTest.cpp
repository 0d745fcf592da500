// Data-aware widgets under the offscreen platform: typing, posting, moving, sizes, lists and the
// grid.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QScrollBar>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QPushButton>
#include <QToolButton>
#include <QtMath>
#include <functional>
#include <map>
#include <optional>

#include "platform/db/DBCtrls.h"
#include "platform/db/DBGrids.h"
#include "platform/db/DBText.h"
#include "tests/platform/db/DBTestSupport.h"
#include "tests/support/Esperar.h"

namespace {

// Fixture shared by the widget tests: the people set with float, date, integer and four-letter
// string fields, two records, positioned on the first, and a data source over it. Control errors
// are gathered in errores instead of being shown.
class Controles : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinePersonas(ds);
    // Definitions are added before Open, which makes the fields from them.
    ds.FieldDefs().Add("Nota", ftFloat);
    ds.FieldDefs().Add("Alta", ftDate);
    ds.FieldDefs().Add("Sede", ftInteger);
    ds.FieldDefs().Add("Anio", ftString, 4);
    ds.Open();
    AgregarPersona(ds, 1, "Ana");
    AgregarPersona(ds, 2, "Beto");
    // Back on record 1 after the two appends, so every test starts on the first person.
    ds.First();
    fuente.SetDataSet(&ds);
    // Rethrowing the exception_ptr is how its message is read; only std::exception errors add a
    // line to errores.
    SetControlExceptionHandler([this](std::exception_ptr e) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& error) {
        errores << QString::fromUtf8(error.what());
      }
    });
  }
  void TearDown() override {
    QCoreApplication::processEvents();  // errors of the focus handlers reach the test's handler
    // The handler captures this, so it is removed before the fixture goes and no later test calls
    // into it.
    SetControlExceptionHandler(nullptr);
  }
  // Binds any control that has SetDataSource and SetDataField to the fixture's source and to a
  // field of ds.
  template <class Control>
  void Enlazar(Control& control, const char* campo) {
    control.SetDataSource(&fuente);
    control.SetDataField(campo);
  }
  TField* Campo(const char* nombre) { return ds.FieldByName(nombre); }

  TDataSet ds;
  TDataSource fuente;
  QStringList errores;
};

// The edit starts with the first record's name; selectAll makes the typed letters replace it.
TEST_F(Controles, TecleadoEnUnEditYGuardadoQuedaEnElCampo) {
  TDBEdit edit;
  Enlazar(edit, "Nombre");
  EXPECT_EQ(edit.text(), "Ana");
  edit.selectAll();
  QTest::keyClicks(&edit, "Eva");
  // Typing moves the data set from browse to edit state on the first key, while the field keeps
  // its old value.
  EXPECT_EQ(ds.State(), dsEdit) << "typing puts the data set into edit state";
  EXPECT_EQ(edit.text(), "Eva");
  EXPECT_EQ(Campo("Nombre")->AsString(), "Ana") << "the text stays pending until asked for";
  ds.Post();
  EXPECT_EQ(Campo("Nombre")->AsString(), "Eva");
}

// Moving to the next record while text is pending writes that text into the record being left and
// posts it, so both rows are read back through Columna.
TEST_F(Controles, MoverseAOtroRegistroGuardaLoTecleado) {
  TDBEdit edit;
  Enlazar(edit, "Nombre");
  edit.selectAll();
  QTest::keyClicks(&edit, "Eva");
  ds.Next();
  EXPECT_EQ(edit.text(), "Beto");
  EXPECT_EQ(Columna(ds, "Nombre"), QStringList({"Eva", "Beto"}));
}

// The edit takes its limit from the field's size, 10, so of fifteen letters typed only
// "abcdefghij" stay.
TEST_F(Controles, ElTamanioDelCampoLimitaCadaEdicion) {
  TDBEdit edit;
  Enlazar(edit, "Nombre");
  EXPECT_EQ(TextLimit(edit), 10);
  edit.clear();
  QTest::keyClicks(&edit, "abcdefghijklmno");
  EXPECT_EQ(edit.text(), "abcdefghij");
  // Cancel drops the edit state started by typing, so the later controls start from the stored
  // name.
  ds.Cancel();
  TDBCurrencyEdit moneda;
  // Nota is a float field with no size; the limit of 7 comes from the control alone, set before
  // binding.
  moneda.MaxLengthLimit = 7;
  Enlazar(moneda, "Nota");
  EXPECT_EQ(TextLimit(moneda), 7) << "a control may set a tighter limit of its own";

  TDBMemo memo;
  Enlazar(memo, "Nombre");
  // The memo holds "Ana" and eight digits are typed; only seven fit in ten characters, so the text
  // is cut to "Ana1234567" and textCut is emitted.
  QSignalSpy cortes(&memo, &TDBMemo::textCut);
  memo.moveCursor(QTextCursor::End);
  QTest::keyClicks(&memo, "12345678");
  EXPECT_EQ(memo.toPlainText(), "Ana1234567");
  EXPECT_GE(cortes.count(), 1);
  ds.Post();
  EXPECT_EQ(Campo("Nombre")->AsString(), "Ana1234567");
}

// Entering an edit by Tab or Shift+Tab selects its text, so what is typed replaces it; a click
// places the cursor where it falls, so one letter is mended without losing the rest. Tab leaves a
// memo for the next control and Ctrl+Tab passes the memo by, to the window around it; neither
// writes a tab into the text.
TEST_F(Controles, EntrarSeleccionaElTextoYTabSaleDelMemo) {
  // Sede is set to 0 and posted, so the numeric edit shows "0" when entered.
  ds.Edit();
  Campo("Sede")->SetAsInteger(0);
  ds.Post();
  QWidget ventana;
  auto* primero = new QLineEdit(&ventana);
  auto* numero = new TDBNumericEdit(&ventana);
  auto* memo = new TDBMemo(&ventana);
  auto* ultimo = new QLineEdit(&ventana);
  Enlazar(*numero, "Sede");
  Enlazar(*memo, "Nombre");
  // The controls are stacked 40 pixels apart in the order they were made, which is the order Tab
  // follows among siblings.
  int y = 0;
  for (QWidget* w : std::initializer_list<QWidget*>{primero, numero, memo, ultimo}) {
    w->setGeometry(0, y, 200, 30);
    y += 40;
  }
  // Counts Ctrl+Tab presses that reach the window, which shows the memo passed the key on instead
  // of using it; returning false lets every event go on.
  struct Vigia : QObject {
    int ctrlTab = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab && k->modifiers() == Qt::ControlModifier) ++ctrlTab;
      }
      return false;
    }
  } vigia;
  ventana.installEventFilter(&vigia);
  ventana.show();
  ventana.activateWindow();
  // Focus and Tab need an active window under the offscreen platform, so the test stops if it
  // never activates.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));

  // Typing "13" over the selected "0" gives "13", not "013" or "130". Reset and Cancel then drop
  // the pending text and the edit state, so the next entry starts from "0" again.
  const auto escribir13 = [&] {
    QTest::keyClicks(numero, "13");
    EXPECT_EQ(numero->text(), "13");
    numero->DataLink().Reset();
    ds.Cancel();
  };
  primero->setFocus();
  QTest::keyClick(primero, Qt::Key_Tab);
  ASSERT_TRUE(numero->hasFocus());
  EXPECT_EQ(numero->selectedText(), "0") << "by Tab";
  escribir13();
  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_TRUE(numero->hasFocus());
  EXPECT_EQ(numero->selectedText(), "0") << "by Shift+Tab";
  escribir13();
  ds.Edit();
  // A five-digit value shows whether a click selects: Delete after a click removes one character
  // and leaves four, where a selection would have emptied the edit.
  Campo("Sede")->SetAsInteger(12345);
  ds.Post();
  primero->setFocus();
  const QPoint punto(50, 15);
  QTest::mouseClick(numero, Qt::LeftButton, {}, punto);
  ASSERT_TRUE(numero->hasFocus());
  EXPECT_EQ(numero->selectedText(), "") << "a click selects nothing";
  // cursorPositionAt gives the caret place for the click point, and the caret must be there.
  EXPECT_EQ(numero->cursorPosition(), numero->cursorPositionAt(punto));
  QTest::keyClick(numero, Qt::Key_Delete);
  EXPECT_EQ(numero->text().size(), 4)
      << "one key changes one character: " << numero->text().toStdString();
  numero->DataLink().Reset();
  ds.Cancel();

  memo->setFocus();
  // Ctrl+Tab must reach the window's filter once, while the focus stays in the memo.
  QTest::keyClick(memo, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(vigia.ctrlTab, 1);
  EXPECT_TRUE(memo->hasFocus());
  QTest::keyClick(memo, Qt::Key_Tab);
  EXPECT_TRUE(ultimo->hasFocus());
  // Neither key wrote a tab character: the memo still holds only the name.
  EXPECT_EQ(memo->toPlainText(), "Ana");
}

// A click left of a right-aligned zero, where the caret would go before it, selects the zero, so
// that 12 typed is 12 and not 120; a second click does the same. A click into any other value
// places the caret where it falls.
TEST_F(Controles, UnClicEnUnNumeroCeroLoSelecciona) {
  // One click case: field, stored value, whether a currency edit is used, and the expected field
  // text.
  struct Caso {
    const char* campo;
    QVariant valor;
    bool moneda;
    const char* queda;  // the field's text after a click at the left end and "12" typed
  };
  // Zero as integer, as float in both kinds of edit, and null, all select on a left click so "12"
  // replaces them; 345 is the control, where the caret lands before the 3 and "12" gives "12345".
  const Caso kCasos[] = {
      {"Sede", 0, false, "12"},
      {"Nota", 0.0, false, "12"},
      {"Nota", 0.0, true, "12"},
      {"Sede", QVariant(), false, "12"},
      {"Sede", 345, false, "12345"},
  };
  for (const Caso& c : kCasos) {
    const std::string nombre = std::string(c.campo) + " " + c.valor.toString().toStdString();
    ds.Edit();
    // The value is stored and posted before the control is made, so the control shows it from the
    // start.
    Campo(c.campo)->SetAsVariant(c.valor);
    ds.Post();
    // A new window each case, so focus and activation start anew.
    QWidget ventana;
    auto* otro = new QLineEdit(&ventana);
    // The currency edit is used through a TDBNumericEdit pointer, so one binding and click path
    // serves both kinds.
    TDBNumericEdit* numero = c.moneda ? new TDBCurrencyEdit(&ventana) : new TDBNumericEdit(&ventana);
    Enlazar(*numero, c.campo);
    otro->setGeometry(0, 0, 200, 30);
    numero->setGeometry(0, 40, 200, 30);
    ventana.show();
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana)) << nombre;
    // Focus starts in the other edit, so the first click enters the numeric edit from outside.
    otro->setFocus();
    // The second click lands on an edit that already has focus and must select the zero the same
    // way.
    for (int clic = 0; clic < 2; ++clic) {
      QTest::mouseClick(numero, Qt::LeftButton, {}, QPoint(3, 15));
      ASSERT_TRUE(numero->hasFocus()) << nombre;
    }
    QTest::keyClicks(numero, "12");
    // Moving the focus away writes the pending text into the field before Post.
    otro->setFocus();
    ds.Post();
    EXPECT_EQ(Campo(c.campo)->AsString().toStdString(), c.queda) << nombre;
  }
}

// What is pasted into a data edit reaches its field on one line, within the field's size.
TEST_F(Controles, LoPegadoEnUnEditLlegaAlCampoEnUnaLinea) {
  TDBEdit edit;
  Enlazar(edit, "Nombre");
  // Tab becomes a space, "\r\n" one space and "\n\n" two, giving "Calle A B  C", twelve
  // characters; the field's size of 10 keeps "Calle A B ".
  QApplication::clipboard()->setText("Calle\tA\r\nB\n\nC");
  edit.selectAll();
  // The paste is sent as a Ctrl+V key press, the way a user gives it.
  QKeyEvent pegar(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
  QApplication::sendEvent(&edit, &pegar);
  EXPECT_EQ(edit.text(), "Calle A B ");
  ds.Post();
  EXPECT_EQ(Campo("Nombre")->AsString(), "Calle A B ");
}

TEST_F(Controles, SinAutoEditNoSeAceptaLoTecleado) {
  // Without AutoEdit the key is dropped: the data set stays browsing and the text is unchanged.
  fuente.AutoEdit = false;
  TDBEdit edit;
  Enlazar(edit, "Nombre");
  QTest::keyClicks(&edit, "x");
  EXPECT_EQ(ds.State(), dsBrowse);
  EXPECT_EQ(edit.text(), "Ana");
  ds.Edit();
  // After an explicit Edit the key goes in at the caret, at the end of the name.
  QTest::keyClicks(&edit, "x");
  EXPECT_EQ(edit.text(), "Anax") << "once editing, the control takes input";
}

TEST_F(Controles, SalirDelControlPasaElTextoAlCampoSinGuardar) {
  TDBEdit nombre, alta;
  Enlazar(nombre, "Nombre");
  Enlazar(alta, "Alta");
  // Without selectAll the letters go after the name, making "Anaita".
  QTest::keyClicks(&nombre, "ita");
  // A FocusOut event sent straight to the control stands for leaving it without needing a shown
  // window.
  QFocusEvent salida(QEvent::FocusOut);
  QApplication::sendEvent(&nombre, &salida);
  EXPECT_EQ(Campo("Nombre")->AsString(), "Anaita");
  EXPECT_EQ(ds.State(), dsEdit) << "leaving a control does not post";

  // "pronto" is no date, so the exit fails to write it.
  QTest::keyClicks(&alta, "pronto");
  QApplication::sendEvent(&alta, &salida);
  // The error reaches the handler only after the focus handler returns, hence processEvents before
  // counting.
  QCoreApplication::processEvents();
  EXPECT_EQ(errores.size(), 1) << "the conversion error reaches the handler";
  EXPECT_EQ(alta.text(), "pronto") << "the text the user typed stays to be corrected";
  EXPECT_TRUE(Campo("Alta")->IsNull());
}

TEST_F(Controles, EntradaYSalidaVenElCampoYaActualizado) {
  TDBEdit edit;
  Enlazar(edit, "Nombre");
  QStringList vistos;
  // OnEnter runs before the typing and sees the stored name; OnExit sees the typed "X" already
  // written, and editingFinished comes last.
  edit.OnEnter = [&](TDBControl* c) { vistos << "entrada " + c->Field()->AsString(); };
  edit.OnExit = [&](TDBControl* c) { vistos << "salida " + c->Field()->AsString(); };
  QObject::connect(&edit, &QLineEdit::editingFinished,
                   [&] { vistos << "fin " + edit.Field()->AsString(); });
  QFocusEvent entrada(QEvent::FocusIn), salida(QEvent::FocusOut);
  QApplication::sendEvent(&edit, &entrada);
  QTest::keyClicks(&edit, "X");
  QApplication::sendEvent(&edit, &salida);
  EXPECT_EQ(vistos, QStringList({"entrada Ana", "salida AnaX", "fin AnaX"}));

  TDBEdit alta;
  Enlazar(alta, "Alta");
  alta.OnExit = [&](TDBControl*) { vistos << "salida de alta"; };
  QApplication::sendEvent(&alta, &entrada);
  // "ayer" is refused by the date field, so the exit is not completed and OnExit never runs.
  QTest::keyClicks(&alta, "ayer");
  QApplication::sendEvent(&alta, &salida);
  EXPECT_FALSE(vistos.contains("salida de alta")) << "a refused text keeps the user in the control";

  TDBRadioGroup grupo;
  Enlazar(grupo, "Sede");
  grupo.SetItems({"Norte", "Sur"});
  int entradas = 0;
  grupo.OnEnter = [&](TDBControl*) { ++entradas; };
  // Focus reaching the first button enters the group; reaching the second is a move inside it and
  // does not call OnEnter again.
  QApplication::sendEvent(grupo.Buttons()->button(0), &entrada);
  QApplication::sendEvent(grupo.Buttons()->button(1), &entrada);
  EXPECT_EQ(entradas, 1) << "moving between the buttons of a group stays inside it";
}

// What the entry or the exit raises reaches the handler once the focus handler has returned: the
// handler may close the window (a reconnection) and so destroy the control.
TEST_F(Controles, ElErrorDeEntrarOSalirSeAtiendeAlVolverDelControl) {
  // The same check for an error raised on entry and on exit.
  for (const QEvent::Type tipo : {QEvent::FocusIn, QEvent::FocusOut}) {
    SCOPED_TRACE(tipo == QEvent::FocusIn ? "entry" : "exit");
    // Made on the heap so the error handler can delete it; std::exchange leaves edit null once
    // deleted.
    auto* edit = new TDBEdit;
    Enlazar(*edit, "Nombre");
    // As the framework's handlers do: their own guard hands the error on.
    const auto falla = [](TDBControl*) {
      GuardControlAction([] { throw EDatabaseError("se perdió el enlace"); });
    };
    (tipo == QEvent::FocusIn ? edit->OnEnter : edit->OnExit) = falla;
    int atendidos = 0;
    // This handler deletes the control; if it ran inside the focus handler the control would be
    // destroyed under its own call.
    SetControlExceptionHandler([&](std::exception_ptr) {
      ++atendidos;
      delete std::exchange(edit, nullptr);
    });
    // Typing first gives the control pending text and puts the data set in edit state.
    QTest::keyClicks(edit, "ita");
    QFocusEvent foco(tipo);
    QApplication::sendEvent(edit, &foco);
    // Nothing is handled while the event is being delivered; after processEvents, exactly once.
    EXPECT_EQ(atendidos, 0) << "not inside the focus handler";
    QCoreApplication::processEvents();
    EXPECT_EQ(atendidos, 1);
  }
}

// A value its field refuses, left by Tab, is refused once: the box that shows the error takes the
// activation without the value being written again, and the control keeps it with the focus of
// its window; a valid value typed there then reaches the field as the focus moves on. Another
// window taking the activation still has the typed text written.
TEST_F(Controles, UnValorRechazadoDaUnSoloErrorAunqueSuCajaTomeLaVentana) {
  QWidget ventana;
  auto* sede = new TDBNumericEdit(&ventana);
  auto* nombre = new TDBEdit(&ventana);
  Enlazar(*sede, "Sede");
  Enlazar(*nombre, "Nombre");
  sede->setGeometry(0, 0, 200, 30);
  nombre->setGeometry(0, 40, 200, 30);
  ventana.show();
  ventana.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
  // As the program's handler does, each error is shown in a modal box; this one closes itself.
  int cerradas = 0;
  // Records the message, then runs a modal dialog that a 100 ms timer closes, so the box takes the
  // activation from the window as a real error box does.
  SetControlExceptionHandler([this, &cerradas](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& error) {
      errores << QString::fromUtf8(error.what());
    }
    QDialog caja;
    QTimer::singleShot(100, &caja, &QDialog::accept);
    caja.exec();
    ++cerradas;
  });
  sede->setFocus();
  // Eleven digits, beyond the 32-bit range of the integer field.
  QTest::keyClicks(sede, "99999999999");
  QTest::keyClick(sede, Qt::Key_Tab);
  ASSERT_TRUE(prueba::esperarQue([&] { return cerradas > 0; }));
  // The message gives the field's bounds, -2147483648 and 2147483647, the limits of a 32-bit int.
  EXPECT_EQ(errores.join('\n').toStdString(),
            "El valor 99999999999 está fuera del rango permitido (-2147483648 a 2147483647).");
  // Once the box has closed, the window is activated again and the focus must be back in sede with
  // the refused text kept.
  ventana.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
  ASSERT_TRUE(sede->hasFocus());
  EXPECT_EQ(sede->text(), "99999999999");
  // A valid value replaces the refused one; Tab moves on and writes 7, and errores still holds one
  // message, so the box's activation wrote nothing again.
  sede->selectAll();
  QTest::keyClicks(sede, "7");
  QTest::keyClick(sede, Qt::Key_Tab);
  EXPECT_TRUE(nombre->hasFocus());
  EXPECT_EQ(Campo("Sede")->AsInteger(), 7);
  EXPECT_EQ(errores.size(), 1);
  // Any other window taking the activation is an exit: what was typed is written as it opens.
  nombre->selectAll();
  // The name is typed but not left by Tab; activating another window must still write it.
  QTest::keyClicks(nombre, "Carla");
  QDialog otra;
  otra.show();
  otra.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
  EXPECT_EQ(Campo("Nombre")->AsString(), "Carla");
  EXPECT_EQ(errores.size(), 1);
}

TEST_F(Controles, EscapeDescartaElTextoPendiente) {
  TDBEdit edit;
  Enlazar(edit, "Nombre");
  QTest::keyClicks(&edit, "ita");
  // Escape puts back the field's text and clears the link's modified flag.
  QTest::keyClick(&edit, Qt::Key_Escape);
  EXPECT_EQ(edit.text(), "Ana");
  EXPECT_FALSE(edit.DataLink().Modified());
}

TEST_F(Controles, EditsNumericosYDeMoneda) {
  TDBNumericEdit entero;
  Enlazar(entero, "idPersonas");
  entero.clear();
  // In an integer edit the letter and the comma are refused, so "4a,2" gives "42".
  QTest::keyClicks(&entero, "4a,2");
  EXPECT_EQ(entero.text(), "42") << "an integer field takes digits only";
  TDBCurrencyEdit moneda;
  Enlazar(moneda, "Nota");
  // In the currency edit the comma is taken as decimal separator: the field gets 7.5 and after
  // Post the edit shows "7.50".
  QTest::keyClicks(&moneda, "7,5");
  ds.Post();
  EXPECT_EQ(Campo("idPersonas")->AsInteger(), 42);
  EXPECT_DOUBLE_EQ(Campo("Nota")->AsFloat(), 7.5);
  EXPECT_EQ(moneda.text(), "7.50");
}

TEST_F(Controles, UnValorQueNoConvierteDejaElRegistroEnEdicion) {
  TDBEdit edit;
  Enlazar(edit, "Alta");
  QTest::keyClicks(&edit, "no es fecha");
  // Post writes the pending text first; the date conversion throws, and the data set stays in edit
  // with the typed text shown.
  EXPECT_THROW(ds.Post(), EConvertError);
  EXPECT_EQ(ds.State(), dsEdit);
  EXPECT_EQ(edit.text(), "no es fecha");
}

TEST_F(Controles, CasillaYGrupoDeOpcionesEscribenAlElegir) {
  TDBCheckBox casilla;
  Enlazar(casilla, "Activo");
  // AgregarPersona stored Activo as true, so the box starts checked.
  EXPECT_TRUE(casilla.isChecked());
  // The click writes the field at once and starts editing, without waiting for a post.
  casilla.click();
  EXPECT_FALSE(Campo("Activo")->AsBoolean());
  EXPECT_EQ(ds.State(), dsEdit);

  TDBCheckBox numerica;
  Enlazar(numerica, "Sede");
  // A check box over the integer Sede, null until now, writes 1 when checked.
  numerica.click();
  EXPECT_EQ(Campo("Sede")->AsInteger(), 1);

  TDBRadioGroup grupo;
  Enlazar(grupo, "Sede");
  grupo.SetItems({"Norte", "Sur", "Centro"});
  grupo.SetValues({"10", "20", "30"});
  grupo.SetColumns(2);
  // Sede holds 1 from the check box above, which is not among "10", "20" and "30".
  EXPECT_EQ(grupo.ItemIndex(), -1) << "a value outside the list checks nothing";
  // The third button writes the third value, "30", not its position or its caption.
  grupo.Buttons()->button(2)->click();
  EXPECT_EQ(Campo("Sede")->AsInteger(), 30);
  ds.Post();
  // The second record's Sede is null, so nothing is checked; back on the first, 30 checks the
  // third button.
  ds.Next();
  EXPECT_EQ(grupo.ItemIndex(), -1);
  ds.Prior();
  EXPECT_EQ(grupo.ItemIndex(), 2);
}

TEST_F(Controles, ListasDeTextosYDeOtroConjunto) {
  TDBComboBox combo;
  Enlazar(combo, "Nombre");
  combo.SetItems({"Ana", "Beto", "Carla"});
  // The combo's index follows the field: the first record's name is the first item.
  EXPECT_EQ(combo.currentIndex(), 0);
  // Calling the activated signal as a user choice writes the third item's text into the field.
  combo.activated(2);
  EXPECT_EQ(Campo("Nombre")->AsString(), "Carla");
  ds.Cancel();

  TDataSet sedes;
  sedes.FieldDefs().Add("idSedes", ftInteger);
  sedes.FieldDefs().Add("Descripcion", ftString, 20);
  sedes.Open();
  for (auto [id, nombre] : {std::pair{10, "Norte"}, {20, "Sur"}}) {
    sedes.Append();
    sedes.FieldByName("idSedes")->SetAsInteger(id);
    sedes.FieldByName("Descripcion")->SetAsString(nombre);
    sedes.Post();
  }
  TDataSource ndsSedes;
  ndsSedes.SetDataSet(&sedes);
  // The list shows the Descripcion of each sede and writes its idSedes into Sede, which is null
  // now, so nothing is current.
  TDBLookupComboBox lookup;
  Enlazar(lookup, "Sede");
  lookup.SetListSource(&ndsSedes);
  lookup.SetListField("Descripcion");
  lookup.SetKeyField("idSedes");
  ASSERT_EQ(lookup.count(), 2);
  EXPECT_EQ(lookup.itemText(1), "Sur");
  EXPECT_EQ(lookup.currentIndex(), -1);
  // Choosing the second entry writes key 20 into the field.
  lookup.activated(1);
  EXPECT_EQ(Campo("Sede")->AsInteger(), 20);
  EXPECT_EQ(lookup.KeyValue().toInt(), 20);
  // Appending to the list's data set refills the list to three entries, and the current entry
  // stays at index 1.
  sedes.Append();
  sedes.FieldByName("idSedes")->SetAsInteger(30);
  sedes.FieldByName("Descripcion")->SetAsString("Centro");
  sedes.Post();
  EXPECT_EQ(lookup.count(), 3) << "the list follows its data set";
  EXPECT_EQ(lookup.currentIndex(), 1);
}

TEST_F(Controles, FechaQuePuedeQuedarVacia) {
  TDBDateEdit fecha;
  Enlazar(fecha, "Alta");
  // A null date field gives an invalid QDate.
  EXPECT_FALSE(fecha.Value().isValid());
  fecha.SetValue(QDate(2024, 5, 6));
  EXPECT_EQ(Campo("Alta")->AsDateTime().date(), QDate(2024, 5, 6));
  // An invalid QDate clears the field to null.
  fecha.SetValue(QDate());
  EXPECT_TRUE(Campo("Alta")->IsNull());
  ds.Post();
  ds.Edit();
  // "01/02/2003" is read day first, so the control shows 1 February 2003.
  Campo("Alta")->SetAsString("01/02/2003");
  EXPECT_EQ(fecha.Value(), QDate(2003, 2, 1));
}

TEST_F(Controles, ControlDeSoloLecturaOSinCampo) {
  TDBEdit edit;
  Enlazar(edit, "Nombre");
  edit.SetReadOnly(true);
  EXPECT_TRUE(edit.isReadOnly());
  TDBCheckBox casilla;
  Enlazar(casilla, "Activo");
  casilla.SetReadOnly(true);
  // A read-only check box ignores the click: the value stays and the data set stays browsing.
  casilla.click();
  EXPECT_TRUE(casilla.isChecked()) << "a read-only check box keeps the field's value";
  EXPECT_EQ(ds.State(), dsBrowse);
  TDBEdit huerfano;
  // A field name the data set lacks leaves the control empty instead of throwing.
  Enlazar(huerfano, "NoExiste");
  EXPECT_EQ(huerfano.text(), "");
  // Closing the data set empties the bound edit.
  ds.Close();
  EXPECT_EQ(edit.text(), "");
}

// Tab leaves a read-only grid for the next control, Shift+Tab for the one before: no keyboard
// is caught in it. An editable grid moves from cell to cell.
TEST_F(Controles, TabSaleDeUnaGrillaDeSoloLectura) {
  QWidget ventana;
  auto* antes = new QLineEdit(&ventana);
  auto* grilla = new TDBGrid(&ventana);
  auto* despues = new QLineEdit(&ventana);
  grilla->SetDataSource(&fuente);
  // Each column gives field, caption and width in pixels.
  grilla->SetColumns({{"Nombre", "Persona", 120}, {"idPersonas", "", 40}});
  grilla->SetReadOnly(true);
  grilla->setGeometry(0, 30, 200, 100);
  despues->move(0, 140);
  ventana.show();
  ventana.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
  // The keys go to the inner view, which is what takes the focus.
  grilla->View()->setFocus();
  QTest::keyClick(grilla->View(), Qt::Key_Tab);
  EXPECT_TRUE(despues->hasFocus());
  grilla->View()->setFocus();
  QTest::keyClick(grilla->View(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(antes->hasFocus());
  // Tab from the control before the grid enters it, and Down then moves the data set to record 2.
  QTest::keyClick(antes, Qt::Key_Tab);
  QTest::keyClick(grilla->View(), Qt::Key_Down);
  EXPECT_EQ(ds.RecNo(), 2) << "the arrows move through the rows";

  // Once editable, Tab moves from column 0 to column 1 and the focus stays in the grid.
  grilla->SetReadOnly(false);
  grilla->View()->setCurrentIndex(grilla->Model()->index(0, 0));
  grilla->View()->setFocus();
  QTest::keyClick(grilla->View(), Qt::Key_Tab);
  EXPECT_TRUE(grilla->View()->hasFocus());
  EXPECT_EQ(grilla->View()->currentIndex().column(), 1);
}

TEST_F(Controles, LaGrillaMuestraYEditaFilas) {
  TDBGrid grilla;
  grilla.SetDataSource(&fuente);
  // Nombre counts rows and idPersonas sums them, so the footers start at 2 and 1 + 2 = 3.
  grilla.SetColumns({{"Nombre", "Persona", 120, skCount},
                     {"idPersonas", "", 0, skSum},
                     {"Activo", "", 0, skNone, 1, true}});
  TDataSetModel* modelo = grilla.Model();
  ASSERT_EQ(modelo->rowCount(), 2);
  EXPECT_EQ(modelo->headerData(0, Qt::Horizontal).toString(), "Persona");
  EXPECT_EQ(modelo->headerData(1, Qt::Horizontal).toString(), "idPersonas");
  EXPECT_EQ(modelo->headerData(2, Qt::Horizontal).toString(), "") << "a column without a title";
  EXPECT_EQ(modelo->data(modelo->index(1, 0)).toString(), "Beto");
  EXPECT_EQ(modelo->data(modelo->index(0, 2), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(grilla.FooterText(1), "3");
  EXPECT_EQ(grilla.FooterText(0), "2");

  // Editing a cell of row 1 moves the data set to its record and puts it in edit.
  EXPECT_TRUE(modelo->setData(modelo->index(1, 0), "Bernardo"));
  EXPECT_EQ(ds.RecNo(), 2) << "editing a cell moves to its record";
  EXPECT_EQ(ds.State(), dsEdit);
  // Setting the edited record's id to 5 makes the sum 1 + 5 = 6 before anything is posted.
  EXPECT_TRUE(modelo->setData(modelo->index(1, 1), 5));
  EXPECT_EQ(grilla.FooterText(1), "6") << "totals follow the values being typed";
  grilla.View()->setCurrentIndex(modelo->index(0, 0));
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_EQ(ds.State(), dsBrowse) << "leaving the row posted it";
  EXPECT_EQ(Columna(ds, "Nombre"), QStringList({"Ana", "Bernardo"}));

  // "uno" in the integer column is refused: setData returns false and the error reaches the
  // handler.
  EXPECT_FALSE(modelo->setData(modelo->index(0, 1), "uno"));
  EXPECT_FALSE(errores.isEmpty());
  ds.Cancel();

  // An appended record appears as a third row and becomes current; Cancel removes it again.
  ds.Append();
  EXPECT_EQ(modelo->rowCount(), 3);
  EXPECT_EQ(grilla.View()->currentIndex().row(), 2);
  ds.Cancel();
  EXPECT_EQ(modelo->rowCount(), 2);
  ds.Last();
  EXPECT_EQ(grilla.View()->currentIndex().row(), 1) << "the grid follows the data set";
}

// The header is as high as its longest caption wrapped within its column, and it follows
// narrower columns and a larger font.
TEST_F(Controles, ElEncabezadoMuestraSuTituloMasLargoEnvuelto) {
  TDBGrid grilla;
  grilla.resize(400, 200);
  grilla.SetDataSource(&fuente);
  const QString titulo = "Un título largo que no cabe entero en una sola línea";
  grilla.SetColumns({{"Nombre", titulo, 200, skNone}, {"idPersonas", "Id", 60, skNone}});
  QHeaderView* encabezado = grilla.View()->horizontalHeader();
  // Height of the title wrapped at a given width, found with a tall enough box.
  const auto envuelto = [&](int ancho) {
    return QFontMetrics(encabezado->font())
        .boundingRect(QRect(0, 0, ancho, 100000), Qt::TextWordWrap, titulo)
        .height();
  };
  // The check means something only if at 200 pixels the title takes two lines or more.
  ASSERT_GT(envuelto(200), QFontMetrics(encabezado->font()).height()) << "two lines at least";
  grilla.show();
  QApplication::processEvents();
  EXPECT_GE(encabezado->minimumHeight(), envuelto(200));
  EXPECT_GE(encabezado->height(), encabezado->minimumHeight());

  const int alAncho = encabezado->minimumHeight();
  // Only the first column's width is given; the second keeps its 60.
  grilla.SetColumnWidths({80});
  EXPECT_EQ(grilla.View()->columnWidth(0), 80);
  EXPECT_EQ(grilla.View()->columnWidth(1), 60);
  // At 80 pixels the title wraps to more lines, so the header grows past its height at 200.
  EXPECT_GE(encabezado->minimumHeight(), envuelto(80));
  EXPECT_GT(encabezado->minimumHeight(), alAncho);

  const int conLaFuente = encabezado->minimumHeight();
  QFont mayor = grilla.font();
  // A doubled font makes the header higher again.
  mayor.setPointSizeF(mayor.pointSizeF() * 2);
  grilla.setFont(mayor);
  EXPECT_GE(encabezado->minimumHeight(), envuelto(80));
  EXPECT_GT(encabezado->minimumHeight(), conLaFuente);

  // Wider columns while the grid is hidden: it shows with the lower header over its rows.
  QApplication::processEvents();
  grilla.hide();
  const int oculto = encabezado->minimumHeight();
  // At 600 pixels while hidden the title needs fewer lines, so the minimum height drops.
  grilla.SetColumnWidths({600});
  ASSERT_LT(encabezado->minimumHeight(), oculto);
  grilla.show();
  QApplication::processEvents();
  EXPECT_EQ(encabezado->height(), encabezado->minimumHeight());
  // QRect's bottom is the last row inside it, so the rows start one pixel below it.
  EXPECT_EQ(grilla.View()->viewport()->y(), encabezado->geometry().bottom() + 1);
}

// A column as narrow as its caption allows shows each word of it on a line, as the header lays
// the caption out (advances in fractions of a pixel, rounded up), in the sheets' grid font.
TEST_F(Controles, LaColumnaMasAngostaMuestraCadaPalabraDeSuTitulo) {
  QFont tahoma(QStringLiteral("Tahoma"));
  // The grid is made in an 11-pixel font given to its constructor.
  tahoma.setPixelSize(11);
  TDBGrid grilla(nullptr, tahoma);
  grilla.SetDataSource(&fuente);
  const QStringList titulos = {"Inscriptos 2023", "Aprobados 2023", "Finalización",
                               "Construcción",    "Superficie",     "Empleados"};
  std::vector<TDBGridColumn> columnas;
  // Every column is over the same field; only the captions differ.
  for (const QString& titulo : titulos) columnas.push_back({"Nombre", titulo, 80, skNone});
  grilla.SetColumns(columnas);
  QHeaderView* encabezado = grilla.View()->horizontalHeader();
  // The header margin is counted on each side of the caption.
  const int margen = encabezado->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, encabezado);
  for (int i = 0; i < titulos.size(); ++i) {
    // The room left for text is the minimum width less both margins; the wrapped caption must fit
    // in it, so its widest word does.
    const int ancho = grilla.CaptionMinimumWidth(i) - 2 * margen;
    EXPECT_LE(QFontMetrics(encabezado->font())
                  .boundingRect(QRect(0, 0, ancho, 100000), Qt::TextWordWrap, titulos[i])
                  .width(),
              ancho)
        << titulos[i].toStdString();
  }
}

// The least width of a column follows its caption and the header's font: a measure kept from
// another caption or font is never given for it.
TEST_F(Controles, ElAnchoMinimoDeUnaColumnaSigueSuTituloYSuFuente) {
  TDBGrid grilla;
  grilla.SetDataSource(&fuente);
  QHeaderView* encabezado = grilla.View()->horizontalHeader();
  const int margen = encabezado->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, encabezado);
  QFont grande = grilla.font();
  grande.setPointSizeF(grande.pointSizeF() * 3);
  // Caption and font change from case to case and come back to the first at the end, so a width
  // kept from an earlier case would fail.
  const struct {
    QString titulo, palabra;
    std::optional<QFont> fuente;
  } casos[] = {{"Ancho Superficie", "Superficie", std::nullopt},
               {"Ancho Superficie", "Superficie", grande},
               {"Superficie Construcción", "Construcción", grande},
               {"Ancho Superficie", "Superficie", std::nullopt}};
  for (const auto& caso : casos) {
    // With no font given, a default QFont is set.
    grilla.setFont(caso.fuente.value_or(QFont()));
    grilla.SetColumns({{"Nombre", caso.titulo, 80, skNone}});
    // The expected width is the widest word's advance in the header's font, rounded up, e.g.
    // "Superficie" for "Ancho Superficie".
    EXPECT_EQ(grilla.CaptionMinimumWidth(0) - 2 * margen,
              qCeil(QFontMetricsF(encabezado->font()).horizontalAdvance(caso.palabra)))
        << caso.titulo.toStdString() << " " << encabezado->font().toString().toStdString();
  }
}

// A header section is as large as its caption needs in its own grid's font and sort indicator: a
// measure taken for the same caption in another grid, font or without the indicator is not given
// for it.
TEST_F(Controles, ElEncabezadoMideSuTituloEnSuFuenteYConSuIndicador) {
  QFont chica = QApplication::font();
  chica.setPixelSize(10);
  QFont grande = chica;
  grande.setPixelSize(30);
  const QString titulo = "Superficie";
  const struct {
    QFont fuente;
    bool orden;
  } casos[] = {{chica, false}, {grande, false}, {chica, true}, {grande, true}};
  // Header sizes keyed by font pixel size and by whether the sort indicator shows.
  std::map<std::pair<int, bool>, QSize> medidas;
  for (const auto& caso : casos) {
    // A new grid for each case, built in the case's font, so no measure is shared between cases.
    TDBGrid grilla(nullptr, caso.fuente);
    grilla.SetDataSource(&fuente);
    grilla.SetSorting(caso.orden);
    grilla.SetColumns({{"Nombre", titulo, 80, skNone}});
    medidas[std::make_pair(caso.fuente.pixelSize(), caso.orden)] =
        grilla.Model()->headerData(0, Qt::Horizontal, Qt::SizeHintRole).toSize();
  }
  const auto medida = [&](int tamano, bool orden) { return medidas[std::make_pair(tamano, orden)]; };
  for (const bool orden : {false, true}) {
    // A 30-pixel font gives a header both higher and wider than a 10-pixel one, with or without
    // the indicator.
    EXPECT_GT(medida(30, orden).height(), medida(10, orden).height()) << orden;
    EXPECT_GT(medida(30, orden).width(), medida(10, orden).width()) << orden;
  }
  // The sort indicator adds width in either font.
  for (const int tamano : {10, 30})
    EXPECT_GT(medida(tamano, true).width(), medida(tamano, false).width()) << tamano;
}

// A font set on the grid's inner view, as a dialog's grid style does, refits the header as the
// grid's own font does.
TEST_F(Controles, ElEncabezadoSigueLaFuenteDeLaVistaInterior) {
  TDBGrid grilla;
  grilla.resize(400, 200);
  grilla.SetDataSource(&fuente);
  const QString titulo = "Un título largo que no cabe entero en una sola línea";
  grilla.SetColumns({{"Nombre", titulo, 120, skNone}});
  grilla.show();
  QApplication::processEvents();
  QHeaderView* encabezado = grilla.View()->horizontalHeader();
  const int antes = encabezado->minimumHeight();
  QFont mayor = grilla.font();
  mayor.setPointSizeF(mayor.pointSizeF() * 2);
  // The font is set on the inner view and must reach the header.
  grilla.View()->setFont(mayor);
  ASSERT_EQ(encabezado->font(), mayor);
  EXPECT_GT(encabezado->minimumHeight(), antes);
  // The new height is at least that of the title wrapped at 120 pixels in the larger font.
  EXPECT_GE(encabezado->minimumHeight(),
            QFontMetrics(mayor)
                .boundingRect(QRect(0, 0, 120, 100000), Qt::TextWordWrap, titulo)
                .height());
}

// A grid made in a font has its parts in it, and its header measures each caption as Qt's own
// header would in the header's font, before and after a new font and with the sort indicator.
TEST_F(Controles, ElEncabezadoMideComoElDeQt) {
  QFont fuenteGrilla = QApplication::font();
  fuenteGrilla.setPointSizeF(fuenteGrilla.pointSizeF() * 1.5);
  TDBGrid grilla(nullptr, fuenteGrilla);
  QHeaderView* encabezado = grilla.View()->horizontalHeader();
  // A font given at construction reaches the inner view and its header.
  EXPECT_EQ(grilla.View()->font(), fuenteGrilla);
  EXPECT_EQ(encabezado->font(), fuenteGrilla);
  grilla.SetDataSource(&fuente);
  grilla.SetColumns(
      {{"Nombre", "Nombre de la persona", 60, skNone}, {"idPersonas", "", 40, skNone}});
  // Builds a plain QTableView with the same captions, font and sort indicator, and compares its
  // header's size hint with the larger of the grid's two sections in each dimension.
  const auto comparar = [&](const char* caso) {
    QStandardItemModel modelo(1, 2);
    modelo.setHorizontalHeaderLabels({grilla.Model()->headerData(0, Qt::Horizontal).toString(),
                                      grilla.Model()->headerData(1, Qt::Horizontal).toString()});
    QTableView tabla;
    tabla.setFont(encabezado->font());
    tabla.setModel(&modelo);
    tabla.horizontalHeader()->setSortIndicatorShown(encabezado->isSortIndicatorShown());
    QSize medida;
    for (int i = 0; i < 2; ++i)
      medida = medida.expandedTo(
          grilla.Model()->headerData(i, Qt::Horizontal, Qt::SizeHintRole).toSize());
    EXPECT_EQ(medida, tabla.horizontalHeader()->sizeHint()) << caso;
  };
  encabezado->sizeHint();  // the header lays itself out, measuring its sections
  comparar("made in its font");
  QFont menor = fuenteGrilla;
  menor.setPointSizeF(fuenteGrilla.pointSizeF() / 2);
  // Half the size, set on the view as a style would.
  grilla.View()->setFont(menor);
  comparar("after a new font");
  grilla.SetSorting(true);
  comparar("with the sort indicator");
}

// A grid builds no footer until one shows, yet tells its totals; a footer shown only once totals
// come shows them under their columns, as wide as the grid's, one row high; later totals and column
// widths reach it too.
TEST_F(Controles, ElPieQueApareceTardeMuestraLosTotalesBajoSusColumnas) {
  TDBGrid grilla;
  grilla.resize(300, 200);
  grilla.show();
  grilla.SetDataSource(&fuente);
  grilla.SetColumns({{"Nombre", "", 120, skNone}, {"idPersonas", "", 60, skNone}});
  // The footer is found as the grid's only other QTableView child; none found means none built.
  const auto buscarPie = [&] {
    QTableView* pie = nullptr;
    for (QTableView* tabla : grilla.findChildren<QTableView*>())
      if (tabla != grilla.View()) pie = tabla;
    return pie;
  };
  EXPECT_EQ(buscarPie(), nullptr) << "a footer that never showed is not built";
  grilla.SetFooterVisible(false);
  grilla.SetColumns({{"Nombre", "", 120, skCount}, {"idPersonas", "", 60, skSum}});
  EXPECT_EQ(buscarPie(), nullptr) << "nor one kept hidden";
  // The totals are worked out without a footer: 1 + 2 = 3.
  EXPECT_EQ(grilla.FooterText(1), "3") << "the totals are told without a footer";

  grilla.SetFooterVisible(true);
  QTableView* pie = buscarPie();
  ASSERT_NE(pie, nullptr);
  ASSERT_FALSE(pie->isHidden());
  // In the grid's layout the view sits at 0, the footer under it at 1.
  EXPECT_EQ(grilla.layout()->indexOf(pie), 1) << "the footer goes under the grid";
  const auto celda = [&](int columna) {
    return pie->model()->data(pie->model()->index(0, columna)).toString();
  };
  EXPECT_EQ(celda(0), "2");
  EXPECT_EQ(celda(1), "3");
  EXPECT_EQ(pie->columnWidth(0), 120);
  EXPECT_EQ(pie->columnWidth(1), 60);
  // One row high plus the frame above and below.
  EXPECT_EQ(pie->height(), pie->rowHeight(0) + 2 * pie->frameWidth());

  grilla.View()->setColumnWidth(1, 90);
  EXPECT_EQ(pie->columnWidth(1), 90);
  ds.Edit();
  // The first record's id becomes 5, so the sum is 5 + 2 = 7 while editing.
  Campo("idPersonas")->SetAsInteger(5);
  EXPECT_EQ(celda(1), "7");
  ds.Cancel();

  // A 600-pixel column makes the view scroll sideways, and the footer must scroll with it.
  grilla.View()->setColumnWidth(0, 600);
  QApplication::processEvents();
  QScrollBar* barra = grilla.View()->horizontalScrollBar();
  barra->setValue(barra->maximum());
  ASSERT_GT(barra->value(), 0);
  EXPECT_EQ(pie->horizontalScrollBar()->value(), barra->value()) << "the footer scrolls along";
}

TEST_F(Controles, LaGrillaNoDejaUnaFilaQueNoSePuedeGuardar) {
  // The post is stopped whenever the name is empty; Abort stops it without a message.
  ds.BeforePost = [](TDataSet* d) {
    if (d->FieldByName("Nombre")->AsString().isEmpty()) Abort();
  };
  TDBGrid grilla;
  grilla.SetDataSource(&fuente);
  TDataSetModel* modelo = grilla.Model();
  // With no columns given, the grid shows the fields in order, so Nombre is column 1.
  const int nombre = 1;
  EXPECT_TRUE(modelo->setData(modelo->index(0, nombre), ""));
  // Moving to row 1 must post row 0, which the abort refuses: the data set stays on record 1 in
  // edit and the view stays on row 0.
  grilla.View()->setCurrentIndex(modelo->index(1, nombre));
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_EQ(ds.State(), dsEdit);
  EXPECT_EQ(grilla.View()->currentIndex().row(), 0) << "the grid stays on the refused row";
  // The silent abort must not reach the error handler.
  EXPECT_TRUE(errores.isEmpty()) << "a silent abort is not reported again";
}

TEST_F(Controles, LasCeldasDeTextoNoAceptanMasQueElCampo) {
  TDBGrid grilla;
  grilla.SetDataSource(&fuente);
  grilla.SetColumns({{"Nombre", "", 0, skNone}});
  grilla.View()->setCurrentIndex(grilla.Model()->index(0, 0));
  // Opening the cell editor makes a QLineEdit limited to the field's size, 10.
  grilla.View()->edit(grilla.Model()->index(0, 0));
  auto* editor = grilla.View()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(TextLimit(*editor), 10);
}

TEST_F(Controles, ElContadorDeRegistrosSigueAlConjunto) {
  TDBRecordCount contador;
  // With no data source the counter shows a single space.
  EXPECT_EQ(contador.text(), " ") << "without a data source there is nothing to count";
  contador.SetDataSource(&fuente);
  // Each step changes the data set or the counter and is followed by the expected text: "1 de 2"
  // is record 1 of 2; the mask "#R/#N" gives "1/2". A filter matching no record and a closed data
  // set both give " ".
  const std::vector<std::pair<std::function<void()>, QString>> casos = {
      {[] {}, "1 de 2"},
      {[&] { ds.Next(); }, "2 de 2"},
      {[&] { AgregarPersona(ds, 3, "Carla"); }, "3 de 3"},
      {[&] { ds.First(); }, "1 de 3"},
      {[&] { ds.Delete(); }, "1 de 2"},
      {[&] { contador.SetMask("#R/#N"); }, "1/2"},
      {[&] {
         ds.SetFilter("idPersonas = 9");
         ds.SetFiltered(true);
       },
       " "},
      {[&] { ds.SetFiltered(false); }, "1/2"},
      {[&] { ds.Close(); }, " "},
  };
  for (const auto& [paso, esperado] : casos) {
    paso();
    EXPECT_EQ(contador.text(), esperado);
  }
}

TEST_F(Controles, ElBotonDeUnEditConBotonAvisaSuClic) {
  TDBButtonEdit edit;
  Enlazar(edit, "Nombre");
  edit.resize(120, 21);
  edit.show();
  int clics = 0;
  // Counts a click only when the edit passed in is this one.
  edit.OnButtonClick = [&](TDBButtonEdit* e) { clics += e == &edit; };
  QTest::mouseClick(edit.Button(), Qt::LeftButton);
  EXPECT_EQ(clics, 1);
  EXPECT_EQ(edit.text(), "Ana");
  // On an edit 120 pixels wide the button sits past the middle.
  EXPECT_GT(edit.Button()->x(), 60) << "the button sits at the trailing end";
  EXPECT_GT(edit.textMargins().right(), 0) << "the text does not run under the button";
  // A flat button raises on hover and takes the given colour for its button role.
  edit.SetFlatButton(true, QColor(0xC0, 0xD2, 0xEF));
  EXPECT_TRUE(edit.Button()->autoRaise());
  EXPECT_EQ(edit.Button()->palette().color(QPalette::Button), QColor(0xC0, 0xD2, 0xEF));
  edit.SetButtonVisible(false);
  EXPECT_FALSE(edit.Button()->isVisible());
  // With the button hidden the right text margin goes back to 0.
  EXPECT_EQ(edit.textMargins().right(), 0);
  edit.SetButtonVisible(true);
  // Sized to its own hint, the edit must show the button at its full minimum height.
  edit.resize(edit.sizeHint());
  EXPECT_GE(edit.Button()->height(), edit.Button()->minimumSizeHint().height())
      << "an edit of its own height holds the button whole";
}

TEST_F(Controles, UnaListaDeOtroConjuntoSinFuenteSoloElige) {
  TDataSource personas;
  personas.SetDataSet(&ds);
  TDBLookupComboBox lista;
  lista.SetListSource(&personas);
  lista.SetListField("Nombre");
  lista.SetKeyField("idPersonas");
  ASSERT_EQ(lista.count(), 2);
  // Sets the index and emits activated, as a click on an entry of the open list does.
  const auto elegir = [&](int fila) {  // as a click on an entry of the open list does
    lista.setCurrentIndex(fila);
    emit lista.activated(fila);
  };
  elegir(1);
  EXPECT_EQ(lista.currentIndex(), 1) << "the choice stays without a field to write";
  // The key of the second entry is the second person's id, 2; with no data source nothing is
  // written and the data set stays browsing.
  EXPECT_EQ(lista.KeyValue().toInt(), 2);
  EXPECT_EQ(ds.State(), dsBrowse);
  // SetKeyValue finds the entry by key, id 1 being the first person.
  lista.SetKeyValue(1);
  EXPECT_EQ(lista.currentText(), "Ana");
  AgregarPersona(ds, 3, "Carla");
  EXPECT_EQ(lista.count(), 3);
  EXPECT_EQ(lista.currentText(), "Ana") << "refilling the list keeps the choice";
  // A key with no entry leaves nothing current.
  lista.SetKeyValue(99);
  EXPECT_EQ(lista.currentIndex(), -1);

  lista.SetKeyField("");
  ASSERT_EQ(lista.count(), 3);
  // With no key field the key counts rows from 1: the third entry, index 2, gives 3.
  elegir(2);
  EXPECT_EQ(lista.KeyValue().toInt(), 3) << "without a key field the key is the position";
}

TEST_F(Controles, LaListaDeOtroConjuntoSeAbreConSuAncho) {
  TDBLookupComboBox lista;
  lista.SetListSource(&fuente);
  lista.SetListField("Nombre");
  lista.resize(80, 21);
  // The list opens 260 pixels wide though the box is only 80.
  lista.SetDropDownWidth(260);
  lista.show();
  lista.showPopup();
  EXPECT_GE(lista.view()->window()->width(), 260);
  lista.hidePopup();
}

TEST_F(Controles, LaFechaOfreceHoyYCorrigeLoMalEscrito) {
  TDBDateEdit fecha;
  Enlazar(fecha, "Alta");
  fecha.show();
  EXPECT_EQ(fecha.TodayButton()->text(), "Hoy");
  // The today button writes the current date into the field.
  fecha.TodayButton()->click();
  EXPECT_EQ(Campo("Alta")->AsDateTime().date(), QDate::currentDate());
  ds.Cancel();

  // Keys typed over the day of 01/01/2001, the cursor at the start.
  const std::vector<std::pair<std::vector<int>, QDate>> casos = {
      {{Qt::Key_Right}, QDate(2001, 1, 1)},
      {{Qt::Key_Delete, Qt::Key_Delete}, QDate::currentDate()},
      {{Qt::Key_Delete, Qt::Key_Delete, Qt::Key_Return}, QDate::currentDate()},
  };
  for (const auto& [teclas, esperado] : casos) {
    // Each case starts from 1 January 2001 with the caret at the start by Home.
    fecha.SetValue(QDate(2001, 1, 1));
    fecha.setFocus();
    QTest::keyClick(&fecha, Qt::Key_Home);
    for (int tecla : teclas) QTest::keyClick(&fecha, static_cast<Qt::Key>(tecla));
    QFocusEvent salida(QEvent::FocusOut);
    QApplication::sendEvent(&fecha, &salida);
    EXPECT_EQ(fecha.Value(), esperado) << fecha.Value().toString().toStdString();
  }
}

TEST_F(Controles, LaGrillaMarcaFilasYDibujaSoloLineasHorizontales) {
  TDBGrid grilla;
  grilla.SetDataSource(&fuente);
  grilla.SetColumns({{"Nombre", "", 80, skNone}, {"idPersonas", "", 60, skNone}});
  // Without row selection, cells are selected one by one: SelectItems.
  grilla.SetRowSelect(false);
  grilla.SetHorizontalLines(QColor(0xEC, 0xE9, 0xD8));
  grilla.SetMarkedRows({1});
  grilla.resize(300, 200);
  grilla.show();
  // No current cell and no selection, so no highlight covers the pixels read below.
  grilla.View()->setCurrentIndex({});
  grilla.View()->clearSelection();
  const QImage imagen = grilla.View()->viewport()->grab().toImage();
  const QRect celda = grilla.View()->visualRect(grilla.Model()->index(0, 0));
  const QRect marcada = grilla.View()->visualRect(grilla.Model()->index(1, 1));
  // The bottom line of a cell is drawn in the colour given.
  EXPECT_EQ(QColor(imagen.pixel(celda.left() + 5, celda.bottom())), QColor(0xEC, 0xE9, 0xD8));
  // A pixel just past the column's right edge equals one inside the cell, so no line is drawn
  // between columns.
  EXPECT_EQ(imagen.pixel(celda.right() + 1, celda.center().y()),
            imagen.pixel(celda.right() - 3, celda.center().y()))
      << "no line between columns";
  // The marked row 1 is painted red near its top right corner, and its text is white.
  EXPECT_EQ(QColor(imagen.pixel(marcada.right() - 2, marcada.top() + 2)), QColor(Qt::red));
  EXPECT_EQ(grilla.Model()->data(grilla.Model()->index(1, 0), Qt::ForegroundRole).value<QColor>(),
            QColor(Qt::white));
  EXPECT_EQ(grilla.View()->selectionBehavior(), QAbstractItemView::SelectItems);
}

TEST_F(Controles, LaGrillaBuscaLoQueSeTeclea) {
  // A third record makes "c" and "b" match different records.
  AgregarPersona(ds, 3, "Carla");
  ds.First();
  TDBGrid grilla;
  grilla.SetDataSource(&fuente);
  grilla.SetColumns({{"Nombre", "", 80, skNone}});
  grilla.SetIncrementalSearch(true);
  grilla.show();
  grilla.View()->setCurrentIndex(grilla.Model()->index(0, 0));
  const std::vector<std::pair<QString, int>> casos = {{"c", 3}, {"b", 2}, {"x", 2}};
  for (const auto& [tecleado, registro] : casos) {
    // Letters are sent with no delay, then the wait passes the keyboard input interval so the next
    // letter starts a new search.
    QTest::keyClicks(grilla.View(), tecleado, Qt::NoModifier, 0);
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    // "c" finds the third record, "b" the second; "x" matches nothing and the data set stays on
    // record 2.
    EXPECT_EQ(ds.RecNo(), registro) << tecleado.toStdString();
  }
  EXPECT_EQ(ds.State(), dsBrowse) << "typing searched instead of editing";
}

TEST_F(Controles, LaGrillaOrdenaPorColumnaSinReordenarElConjunto) {
  AgregarPersona(ds, 3, "Abel");
  TDBGrid grilla;
  grilla.SetDataSource(&fuente);
  grilla.SetColumns({{"Nombre", "", 80, skNone}, {"idPersonas", "", 60, skNone}});
  QSignalSpy reinicios(grilla.Model(), &QAbstractItemModel::modelReset);
  // The rows are already in the data set's order, so turning sorting on does not reset the model.
  grilla.SetSorting(true);
  EXPECT_EQ(reinicios.count(), 0) << "rows already in the data set's order are not laid out anew";
  // Marks record 3, the one appended last, whose name comes first once sorted.
  grilla.SetMarkedRows({2});
  grilla.show();
  TDataSetModel* modelo = grilla.Model();
  const auto nombres = [&] {
    QStringList vistos;
    for (int fila = 0; fila < modelo->rowCount(); ++fila)
      vistos << modelo->data(modelo->index(fila, 0)).toString();
    return vistos;
  };
  EXPECT_EQ(nombres(), QStringList({"Ana", "Beto", "Abel"})) << "no order until asked";
  grilla.View()->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
  // Sorting by name reorders only the view; Columna still reads the data set's own order.
  EXPECT_EQ(nombres(), QStringList({"Abel", "Ana", "Beto"}));
  EXPECT_EQ(Columna(ds, "Nombre"), QStringList({"Ana", "Beto", "Abel"}));
  EXPECT_EQ(modelo->data(modelo->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red))
      << "a mark stays with its record";
  // Row 2 of the sorted view is the second person, so choosing it moves the data set there.
  grilla.View()->setCurrentIndex(modelo->index(2, 0));
  EXPECT_EQ(Campo("Nombre")->AsString(), "Beto");
  // The first record of the data set sits in row 1 of the sorted view.
  ds.First();
  EXPECT_EQ(grilla.View()->currentIndex().row(), 1) << "the grid shows the record where it sits";
  // Sorting by id falling gives 3, 2, 1.
  grilla.View()->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
  EXPECT_EQ(nombres(), QStringList({"Abel", "Beto", "Ana"}));
  grilla.SetSorting(false);
  EXPECT_EQ(nombres(), QStringList({"Ana", "Beto", "Abel"})) << "back to the data set's order";
}

// A column over the field, of the width given (0: none given).
TDBGridColumn columna(const char* campo, int ancho = 0) {
  // All other column settings keep their defaults.
  TDBGridColumn c;
  c.FieldName = QString::fromLatin1(campo);
  c.Width = ancho;
  return c;
}

// The shown text column whose width was not given and whose field holds the longest text (the
// last of equals) takes the room the others leave, as the grid grows and shrinks (never below its
// own width): a name, not a year kept as four letters after it; a given width stays as given.
TEST_F(Controles, LaColumnaDelTextoMasLargoSinAnchoOcupaElLugarQueQueda) {
  struct Caso {
    const char* nombre;
    std::vector<TDBGridColumn> columnas;
    // Index of the column that must grow, or -1 when each column keeps its own width.
    int llena;  // the column that takes the room; -1 none
  };
  // Cases: text among numbers; the later of two equal text columns; a ten-letter name beside the
  // four-letter Anio in either order; a text with a given width; no text column at all.
  const Caso casos[] = {
      {"texto entre números", {columna("idPersonas"), columna("Nombre"), columna("Sede")}, 1},
      {"la última de texto", {columna("Nombre"), columna("Alta"), columna("Nombre")}, 2},
      {"un texto corto tras el largo", {columna("Nombre"), columna("Anio")}, 0},
      {"un texto largo tras el corto", {columna("Anio"), columna("Nombre")}, 1},
      {"texto con ancho dado", {columna("Nombre", 60), columna("idPersonas")}, -1},
      {"sin texto", {columna("idPersonas"), columna("Nota")}, -1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TDBGrid grilla;
    grilla.resize(500, 200);
    grilla.SetDataSource(&fuente);
    grilla.SetColumns(c.columnas);
    grilla.show();
    QHeaderView* encabezado = grilla.View()->horizontalHeader();
    // Right edge of the last section in viewport pixels.
    const auto derecha = [&] {
      return encabezado->sectionViewportPosition(encabezado->count() - 1) +
             encabezado->sectionSize(encabezado->count() - 1);
    };
    // A column's own width: the one given, or else the larger of the default section size and the
    // size hint.
    const auto propio = [&](int i) {
      return c.columnas[size_t(i)].Width > 0
                 ? c.columnas[size_t(i)].Width
                 : std::max(encabezado->defaultSectionSize(), encabezado->sectionSizeHint(i));
    };
    // The grid grows from 500 to 700 and then shrinks to 320, below where the columns fit.
    for (const int ancho : {500, 700, 320}) {
      grilla.resize(ancho, 200);
      QCoreApplication::processEvents();
      const int vista = grilla.View()->viewport()->width();
      for (int i = 0; i < encabezado->count(); ++i) {
        if (i == c.llena) continue;
        EXPECT_EQ(encabezado->sectionSize(i), propio(i)) << ancho << " " << i;
      }
      if (c.llena < 0) continue;
      // The filling column takes the viewport width left after the others, but never less than its
      // own width.
      EXPECT_EQ(encabezado->sectionSize(c.llena),
                std::max(propio(c.llena), vista - (derecha() - encabezado->sectionSize(c.llena))))
          << ancho;
      // Only when all columns fit at their own widths must the last one end exactly at the
      // viewport's edge.
      if (propio(c.llena) + derecha() - encabezado->sectionSize(c.llena) <= vista) {
        EXPECT_EQ(derecha(), vista) << ancho;
      }
    }
  }
}

// The columns' fields are known once the data set opens: the room goes to the text column then.
TEST_F(Controles, LaColumnaDeTextoOcupaElLugarAlAbrirseElConjunto) {
  // The grid is made and shown over a closed data set, so no field is known yet.
  ds.Close();
  TDBGrid grilla;
  grilla.resize(500, 200);
  grilla.SetDataSource(&fuente);
  grilla.SetColumns({columna("idPersonas"), columna("Nombre")});
  grilla.show();
  ds.Open();
  QCoreApplication::processEvents();
  QHeaderView* encabezado = grilla.View()->horizontalHeader();
  // After Open the two columns together fill the viewport exactly.
  EXPECT_EQ(encabezado->sectionSize(0) + encabezado->sectionSize(1),
            grilla.View()->viewport()->width());
}

// A view that resizes its rows while its header still lags behind the model asks the size of an
// index that is no cell (column -1): it gets the plain size and nothing is read out of bounds.
TEST_F(Controles, LaGrillaDaTamanioAUnIndiceQueNoEsCelda) {
  TDBGrid grilla;
  grilla.SetDataSource(&fuente);
  TDBGridColumn nombre{"Nombre", "", 60, skNone};
  // A column of up to three lines, the setting that makes row heights depend on the text.
  nombre.MaxLines = 3;
  grilla.SetColumns({nombre});
  QStyleOptionViewItem opcion;
  opcion.initFrom(grilla.View());
  // For an invalid index the delegate must give what a plain QStyledItemDelegate gives.
  EXPECT_EQ(grilla.View()->itemDelegate()->sizeHint(opcion, QModelIndex()),
            QStyledItemDelegate().sizeHint(opcion, QModelIndex()));
}

TEST_F(Controles, LasCeldasDeTextoLargoMuestranHastaDosLineas) {
  TDataSet notas;
  notas.FieldDefs().Add("Texto", ftString, 200);
  notas.Open();
  notas.Append();
  // Twenty words in a 60-pixel column need far more than two lines.
  notas.FieldByName("Texto")->SetAsString(QString("palabra ").repeated(20));
  notas.Post();
  TDataSource fuenteNotas;
  fuenteNotas.SetDataSet(&notas);
  TDBGrid grilla;
  grilla.SetDataSource(&fuenteNotas);
  TDBGridColumn texto{"Texto", "", 60, skNone};
  texto.MaxLines = 2;
  grilla.SetColumns({texto});
  grilla.show();
  const int simple = grilla.View()->rowHeight(0);
  // With automatic row heights the row grows past one line but stops at two, below three line
  // spacings.
  grilla.SetAutoRowHeight(true);
  const int linea = grilla.View()->fontMetrics().lineSpacing();
  EXPECT_GE(grilla.View()->rowHeight(0), 2 * linea) << "two lines of text";
  EXPECT_LT(grilla.View()->rowHeight(0), 3 * linea) << "never a third";
  EXPECT_GT(grilla.View()->rowHeight(0), simple);
}

}  // namespace

// Runs all the tests under the offscreen platform unless the environment names another.
int main(int argc, char** argv) {
  // Test discovery runs this program at build time, outside CTest's environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The QApplication is made before the tests, since every widget and the clipboard need one.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
