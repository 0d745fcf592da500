// TablaPrueba.h — support for the report tests: a data set loaded with rows of values (field
// types taken from the values), with its own data source.
#pragma once
#include "platform/db/DB.h"
#include <QStringList>
#include <QVariant>
#include <ostream>
#include <vector>

class TablaPrueba : public TDataSet {
 public:
  TablaPrueba(QStringList campos, std::vector<std::vector<QVariant>> filas);

  // Shows only the rows whose campo equals the master's campoMaestro, through the data sets'
  // master-detail link.
  void SeguirA(TablaPrueba* maestro, const QString& campoMaestro, const QString& campo);
  int Posicion() const { return RecNo() - 1; }  // 0-based among the visible rows
  void IrA(int fila) { SetRecNo(fila + 1); }

  TDataSource Fuente;

 protected:
  void InternalOpen() override;

 private:
  QStringList campos_;
  std::vector<std::vector<QVariant>> filas_;
};

// Shows texts readably in test failures.
inline void PrintTo(const QString& texto, std::ostream* salida) {
  *salida << '"' << texto.toStdString() << '"';
}
