// Teclado.h — types into an edit as a user does, key by key with each key's text (accented
// letters too): the text stays pending in a data-aware edit until its data set asks for it.
#pragma once
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace prueba {

// Replaces the edit's text; an empty text clears it.
inline void escribir(QLineEdit* edit, const QString& texto) {
  edit->setFocus();
  edit->selectAll();
  if (texto.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
  for (const QChar c : texto) {
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &tecla);
  }
}

}  // namespace prueba
