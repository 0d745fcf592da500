// FfrmGenerarReporte.h — the small status window shown while a sheet record is read for a report.
#pragma once
#include <QString>
#include <QWidget>

class QLabel;

class TfrmGenerarReporte : public QWidget {
 public:
  explicit TfrmGenerarReporte(QWidget* padre = nullptr);

  // Creates the window with the title and the reading status, shows it without blocking and
  // processes pending events; the caller frees it.
  static QWidget* Mostrar(const QString& titulo);

  QLabel* lblTitulo;
  QLabel* lblEstado;

 protected:
  void paintEvent(QPaintEvent* evento) override;
};
