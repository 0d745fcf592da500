// Teclado.h — types into an edit as a user does, key by key with each key's text (accented
// letters too): the text stays pending in a data-aware edit until its data set asks for it.
#pragma once
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace prueba {

// Replaces the edit's text; an empty text clears it.
inline void escribir(QLineEdit* edit, const QString& texto) {
  edit->setFocus();
  edit->selectAll();
  const auto pulsar = [edit](int tecla, const QString& letra) {
    QKeyEvent evento(QEvent::KeyPress, tecla, Qt::NoModifier, letra);
    QApplication::sendEvent(edit, &evento);
  };
  if (texto.isEmpty()) pulsar(Qt::Key_Delete, {});
  for (const QChar c : texto) pulsar(Qt::Key_unknown, QString(c));
}

}  // namespace prueba
