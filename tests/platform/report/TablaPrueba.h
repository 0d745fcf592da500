// TablaPrueba.h — support for the report tests: a small in-memory table behind the report's data
// interface (a detail follows its master's key) and the fonts the reports use.
#pragma once
#include "platform/report/rpDatos.h"
#include <QStringList>
#include <QVariant>
#include <ostream>
#include <vector>

// Rows of values under named columns. A detail table sees only the rows whose detail field
// equals its master's current value of the master field, and goes to its first row when the
// master moves, as a linked data set does.
class TablaPrueba : public rp::IDatosInforme {
 public:
  TablaPrueba(QStringList campos, std::vector<std::vector<QVariant>> filas);

  void SeguirA(const TablaPrueba* maestro, const QString& campoMaestro, const QString& campo);
  int Posicion() const;  // index of the current row in the whole table, -1 at the end
  void IrA(int fila);

  void First() override;
  void Next() override;
  bool Eof() const override;
  bool IsEmpty() const override;
  bool HasField(const QString& campo) const override;
  QVariant FieldValue(const QString& campo) const override;
  QVariant GetBookmark() const override;
  void GotoBookmark(const QVariant& marca) override;

 private:
  const std::vector<int>& Visibles() const;
  void Sincronizar() const;

  QStringList campos_;
  std::vector<std::vector<QVariant>> filas_;
  const TablaPrueba* maestro_ = nullptr;
  QString campoMaestro_, campo_;
  mutable bool vista_ = false;  // visibles_ is computed for claveVista_
  mutable QVariant claveVista_;
  mutable std::vector<int> visibles_;
  mutable size_t cursor_ = 0;  // index into visibles_
};

// Makes "Tahoma" and "Times New Roman" resolve to the metric-compatible fonts.
void CargarFuentes();

// Shows texts readably in test failures.
inline void PrintTo(const QString& texto, std::ostream* salida) {
  *salida << '"' << texto.toStdString() << '"';
}
