/*
 * Keeps a combo box's history in the settings store, as entries prefijo0 to prefijo(maximo-1) of
 * one section with index 0 the newest. Every change rewrites the whole section. Adjuntar must come
 * first, since maximo_ starts at 0 and nothing is read until it is set.
 */
#include "shell/wdHistorial.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

#include "core/qvAplicacion.h"
#include "core/qvConfiguracion.h"

TwdComboHistorial::TwdComboHistorial(QWidget* padre) : QComboBox(padre) {
  setEditable(true);
  // NoInsert means typed text enters the list only through the stored history.
  setInsertPolicy(QComboBox::NoInsert);
}

void TwdComboHistorial::Adjuntar(const QString& seccion, const QString& prefijo, int maximo) {
  seccion_ = seccion;
  prefijo_ = prefijo;
  maximo_ = maximo;
}

QStringList TwdComboHistorial::Historial() const {
  QStringList historial;
  const auto& configuracion = qv::qvConfiguracion();
  for (int i = 0; i < maximo_; ++i) {
    const QString texto =
        configuracion.LeerTexto(seccion_, prefijo_ + QString::number(i), QString());
    // Empty entries are dropped, so no gaps show in the list.
    if (!texto.isEmpty()) historial << texto;
  }
  return historial;
}

void TwdComboHistorial::CargarHistorial() {
  clear();
  addItems(Historial());
}

void TwdComboHistorial::GuardarEnHistorial(const QString& texto) {
  if (texto.trimmed().isEmpty()) return;
  QStringList historial = Historial();
  // Matches are removed ignoring case and then the text is prepended. So saving "Srv" after "srv"
  // keeps one entry, with the new case.
  historial.removeIf([&](const QString& h) { return h.compare(texto, Qt::CaseInsensitive) == 0; });
  historial.prepend(texto);
  // mid trims the list to maximo_; for example, with maximo 5 and 5 entries stored, the oldest is
  // dropped.
  Escribir(historial.mid(0, maximo_));
}

void TwdComboHistorial::Escribir(const QStringList& historial) {
  auto& configuracion = qv::qvConfiguracion();
  // The section is deleted before writing, so entries past the new count do not linger.
  configuracion.EliminarSeccion(seccion_);
  for (int i = 0; i < historial.size(); ++i)
    configuracion.EscribirTexto(seccion_, prefijo_ + QString::number(i), historial[i]);
}

void TwdComboHistorial::QuitarDeLaLista() {
  const QString texto = currentText();
  QStringList historial = Historial();
  historial.removeIf([&](const QString& h) { return h.compare(texto, Qt::CaseInsensitive) == 0; });
  Escribir(historial);
  // MatchFixedString compares without case, as the history removal above does.
  const int indice = findText(texto, Qt::MatchFixedString);
  if (indice >= 0) removeItem(indice);
}

void TwdComboHistorial::contextMenuEvent(QContextMenuEvent* evento) {
  // unique_ptr deletes the menu after exec returns. Without a line edit, the menu holds only the
  // new action.
  std::unique_ptr<QMenu> menu(lineEdit() ? lineEdit()->createStandardContextMenu() : new QMenu);
  menu->addSeparator();
  menu->addAction(QStringLiteral("&Quitar de la lista"), this,
                  [this] { qv::qvProteger([this] { QuitarDeLaLista(); }); });
  menu->exec(evento->globalPos());
}
