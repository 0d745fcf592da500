// wdEstandarVista.h — the title strip that heads the dialogs: a painted band with an optional
// 32 x 32 icon and a word-wrapped title.
#pragma once
#include <QFrame>
#include <QPixmap>

class QLabel;

class TwdVistaTitulo : public QFrame {
 public:
  explicit TwdVistaTitulo(QWidget* padre = nullptr);

  // The title's font: Tahoma, bold, white unless changed.
  QFont Font() const;
  void SetFont(const QFont& fuente);
  QColor FontColor() const;
  void SetFontColor(const QColor& color);

  QPixmap Icono() const { return icono_; }
  void SetIcono(const QPixmap& icono);

  QString Titulo() const;
  void SetTitulo(const QString& titulo);

  bool MostrarIcono() const { return mostrarIcono_; }
  // Shows or hides the icon and lays the title out again.
  void SetMostrarIcono(bool mostrar);

  QLabel* Etiqueta() const { return etiqueta_; }

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  void Disponer();

  QLabel* imagen_;
  QLabel* etiqueta_;
  QPixmap icono_;
  bool mostrarIcono_ = true;
};
