// FfrmAcercaDe.h — the about box.
#pragma once
#include <QPixmap>
#include <QString>

class TfrmAcercaDe {
 public:
  static void Mostrar(const QString& titulo, const QString& version, const QPixmap& imagen,
                      const QString& informacion);
};
