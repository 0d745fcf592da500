// wdHistorial.h — an editable combo box that keeps a history of the texts used in it, stored in
// the settings store as entries of one section ("Equipo0", "Equipo1"...), newest first.
#pragma once
#include <QComboBox>
#include <QStringList>

class TwdComboHistorial : public QComboBox {
 public:
  explicit TwdComboHistorial(QWidget* padre = nullptr);

  // Attaches the box to a section of the settings store and an entry prefix.
  void Adjuntar(const QString& seccion, const QString& prefijo, int maximo);
  // Fills the box with the stored history.
  void CargarHistorial();
  // Puts the text first in the stored history (once, ignoring case), keeping at most the maximum.
  void GuardarEnHistorial(const QString& texto);
  // The stored history.
  QStringList Historial() const;

 protected:
  void contextMenuEvent(QContextMenuEvent* evento) override;

 private:
  // "&Quitar de la lista": drops the current entry from the box and from the stored history.
  void QuitarDeLaLista();
  void Escribir(const QStringList& historial);

  QString seccion_;
  QString prefijo_;
  int maximo_ = 0;
};
