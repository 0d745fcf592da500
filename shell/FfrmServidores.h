// FfrmServidores.h — the server browser: finds the servers that answer a broadcast and tells from
// each answer whether the server can be used, without signing in.
#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class TwdVistaTitulo;

class TfrmServidores : public QDialog {
 public:
  // Row icons: 0 not recognised, 1 valid but needs an update, 2 valid and compatible.
  enum Icono { icDesconocido = 0, icActualizar = 1, icCompatible = 2 };

  // True when closed with OK; the chosen row's address and the dialog's port are returned.
  static bool Seleccionar(QString& servidor, int& puerto);

  TfrmServidores();

  // Lists the servers that answer a broadcast on the port within the time-out.
  void Buscar();
  // The status text of the selected row.
  void MostrarEstado();
  // The icon of a row.
  int IconoFila(int fila) const;

  TwdVistaTitulo* lblTitulo;
  QSpinBox* edtPuerto;
  QSpinBox* edtTimeOut;
  QPushButton* btnActualizar;
  QTreeWidget* lstServidores;
  QLabel* lblEstado;
  QPushButton* btnAceptar;
  QPushButton* btnCancelar;

 private:
  void AgregarFila(const QString& direccion, const QString& descripcion,
                   const QString& compatibilidad, Icono icono, bool seleccionar);
  void Conectar(bool conectar);
};
