// FfrmAcercaDe.h — the about box.
#pragma once
#include <QDialog>
#include <QPixmap>
#include <QString>

class QLabel;
class QPushButton;

class TfrmAcercaDe : public QDialog {
 public:
  static void Mostrar(const QString& titulo, const QString& version, const QPixmap& imagen,
                      const QString& informacion);

  TfrmAcercaDe(const QString& titulo, const QString& version, const QPixmap& imagen,
               const QString& informacion);

  // The user's name and the computer's name, each up to 255 characters.
  static QString UsuarioAutorizado();

  QLabel* imgFondo;
  QLabel* imgIcono;
  QLabel* lblNombre;
  QLabel* lblVersion;
  QLabel* lblInformacion;
  QLabel* lblUsuario;
  QPushButton* btnAceptar;
  QPushButton* btnSoporte;
  QPushButton* btnHistorial;

 private:
  void ContactarSoporte();
};
