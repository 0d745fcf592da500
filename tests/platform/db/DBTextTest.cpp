// Lengths of text in characters: a surrogate pair counts once and is never split, in the
// helpers and in the line edits they limit.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QApplication>

#include "platform/db/DBCtrls.h"
#include "platform/db/DBText.h"
#include "tests/platform/db/DBTestSupport.h"

namespace {

const QString kCara = QStringLiteral("😀");  // two UTF-16 units

TEST(TextoEnCaracteres, CuentaYCortaSinPartirPares) {
  struct Caso {
    QString texto;
    qsizetype largo;
    qsizetype corte;
    QString cortado;
  };
  const Caso kCasos[] = {
      {"", 0, 3, ""},
      {"abc", 3, 2, "ab"},
      {"ñandú", 5, 5, "ñandú"},
      {kCara + kCara + kCara, 3, 2, kCara + kCara},
      {"a" + kCara + "b", 3, 1, "a"},
      {"a" + kCara + "b", 3, 2, "a" + kCara},
      {kCara.left(1) + "x", 2, 1, kCara.left(1)},  // a lone surrogate is one character
  };
  for (const Caso& c : kCasos) {
    EXPECT_EQ(TextLength(c.texto), c.largo) << c.texto.toStdString();
    EXPECT_EQ(TextLeft(c.texto, c.corte), c.cortado) << c.texto.toStdString();
  }
}

TEST(TextoEnCaracteres, AjustarQuitaLoUltimoIngresado) {
  struct Caso {
    QString texto;
    int cursor;
    int limite;
    QString queda;
    int cursorFinal;
  };
  const Caso kCasos[] = {
      {"abcXdefghij", 4, 10, "abcdefghij", 3},  // typed in the middle of a full edit
      {"abc1234567", 10, 5, "abc12", 5},        // pasted at the end: what fits stays
      {"ab" + kCara + "c", 4, 3, "abc", 2},
      {kCara + kCara + kCara, 6, 2, kCara + kCara, 4},
      {"abcdef", 0, 4, "abcd", 0},  // nothing before the cursor: the last ones go
      {"abcdef", 2, 3, "cde", 0},
      {"abc", 1, 3, "abc", 1},
  };
  for (const Caso& c : kCasos) {
    QString texto = c.texto;
    int cursor = c.cursor;
    FitText(texto, cursor, c.limite);
    EXPECT_EQ(texto, c.queda) << c.texto.toStdString();
    EXPECT_EQ(cursor, c.cursorFinal) << c.texto.toStdString();
  }
}

// Types each character as one key press, as a keyboard or an input method delivers it.
void Teclear(QWidget& destino, const QString& texto) {
  for (qsizetype i = 0; i < texto.size();) {
    const qsizetype largo = texto[i].isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
    QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, texto.mid(i, largo));
    QApplication::sendEvent(&destino, &tecla);
    i += largo;
  }
}

TEST(TextoEnCaracteres, UnEditLimitadoTomaCaracteresYNoMedioPar) {
  QLineEdit edit;
  LimitText(edit, 3);
  EXPECT_EQ(TextLimit(edit), 3);
  Teclear(edit, "a" + kCara + kCara + "b");
  EXPECT_EQ(edit.text(), "a" + kCara + kCara) << "three characters in five units";
  edit.setCursorPosition(1);
  Teclear(edit, kCara);
  EXPECT_EQ(edit.text(), "a" + kCara + kCara) << "a full edit takes nothing more";
  edit.selectAll();
  edit.insert("xyz" + kCara);
  EXPECT_EQ(edit.text(), "xyz");

  QLineEdit sinLimite;
  EXPECT_EQ(TextLimit(sinLimite), 0);
}

TEST(TextoEnCaracteres, ElValidadorPropioDelEditSigueJuzgando) {
  QLineEdit edit;
  edit.setValidator(new QRegularExpressionValidator(QRegularExpression("\\d*"), &edit));
  LimitText(edit, 4);
  Teclear(edit, "12a345");
  EXPECT_EQ(edit.text(), "1234");
  edit.setValidator(new QRegularExpressionValidator(QRegularExpression("[a-z]*"), &edit));
  LimitText(edit, 2);
  edit.clear();
  Teclear(edit, "ab1c");
  EXPECT_EQ(edit.text(), "ab");
  EXPECT_EQ(TextLimit(edit), 2);
}

TEST(TextoEnCaracteres, UnaLineaVuelveEspaciosLosTabuladoresYLosSaltos) {
  struct Caso {
    QString texto;
    int cursor;
    QString queda;
    int cursorFinal;
  };
  const Caso kCasos[] = {
      {"Calle", 5, "Calle", 5},
      {"a\tb", 3, "a b", 3},
      {"a\r\nb", 4, "a b", 3},  // the pair is one break: one space
      {"a\r\nb", 1, "a b", 1},
      {"\n\nSan\rMartín\t", 6, "  San Martín ", 6},
      {QStringLiteral("a\u2028b\u2029"), 4, "a b ", 4},
  };
  for (const Caso& c : kCasos) {
    QString texto = c.texto;
    int cursor = c.cursor;
    OneLine(texto, cursor);
    EXPECT_EQ(texto, c.queda) << c.texto.toStdString();
    EXPECT_EQ(cursor, c.cursorFinal) << c.texto.toStdString();
  }
}

// A field full of characters outside the basic plane shows whole, takes nothing more, and keeps
// whole characters when the user types into it and posts.
TEST(TextoEnCaracteres, LosControlesEnlazadosCuentanLosCaracteresDelCampo) {
  TDataSet ds;
  DefinePersonas(ds);
  ds.Open();
  const QString diez = "ñandú" + kCara.repeated(5);  // fifteen units
  AgregarPersona(ds, 1, diez);
  TDataSource fuente;
  fuente.SetDataSet(&ds);

  TDBEdit edit;
  edit.SetDataSource(&fuente);
  edit.SetDataField("Nombre");
  EXPECT_EQ(edit.text(), diez);
  edit.end(false);
  Teclear(edit, kCara);
  EXPECT_EQ(edit.text(), diez);
  edit.backspace();
  Teclear(edit, "ab");
  EXPECT_EQ(edit.text(), "ñandú" + kCara.repeated(4) + "a");
  ds.Post();
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "ñandú" + kCara.repeated(4) + "a");

  ds.Edit();
  ds.FieldByName("Nombre")->SetAsString("ñandú" + kCara.repeated(3));
  ds.Post();
  TDBMemo memo;
  memo.SetDataSource(&fuente);
  memo.SetDataField("Nombre");
  memo.moveCursor(QTextCursor::End);
  Teclear(memo, kCara.repeated(3));
  EXPECT_EQ(memo.toPlainText(), diez);
  ds.Post();
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), diez);
}

}  // namespace
