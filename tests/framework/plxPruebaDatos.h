// plxPruebaDatos.h — small stand-ins for the session layer in framework tests: a server database
// that records its transactions and a query data set on it, both held by data modules.
#pragma once
#include "framework/plxDBFunciones.h"

#include <QObject>
#include <QStringList>
#include <memory>

namespace plx {

// Transactions by level; every call is written to the shared journal.
class TBaseDePrueba : public IplxBaseDatos {
 public:
  explicit TBaseDePrueba(QStringList& diario) : diario_(diario) {}
  bool InTransaction() const override { return nivel > 0; }
  void StartTransaction() override { diario_ << (nivel++ ? "savepoint" : "start"); }
  void Commit() override { diario_ << (--nivel ? "release" : "commit"); }
  void Rollback() override { diario_ << (--nivel ? "rollback to savepoint" : "rollback"); }
  int nivel = 0;

 private:
  QStringList& diario_;
};

// A query with the fields id (integer) and Valor (string), loading its rows on open and writing
// "open <name>" to the journal; fallar makes the open throw.
class TConsultaDePrueba : public TDataSet, public IplxConsultaServidor {
 public:
  TConsultaDePrueba(QObject* modulo, const QString& nombre, IplxBaseDatos* base,
                    QStringList& diario)
      : TDataSet(modulo), base_(base), diario_(diario) {
    SetName(nombre);
  }
  IplxBaseDatos* Transacciones() const override { return base_; }
  void Vaciar(bool desligarMaestro) override {
    diario_ << QStringLiteral("vaciar %1 %2").arg(Name()).arg(desligarMaestro);
  }
  std::vector<std::vector<QVariant>> filas = {{1, "uno"}};
  bool fallar = false;

 protected:
  void InternalOpen() override {
    if (fallar) throw EDatabaseError(QStringLiteral("tabla inexistente"));
    diario_ << "open " + Name();
    FieldDefs().Clear();
    FieldDefs().Add("id", ftInteger);
    FieldDefs().Add("Valor", ftString, 20);
    TDataSet::InternalOpen();
    for (const auto& fila : filas) LoadRow(fila);
  }

 private:
  IplxBaseDatos* base_;
  QStringList& diario_;
};

// Data modules holding data sources over test queries, all on one database.
class TModulosDePrueba {
 public:
  TModulosDePrueba() : base(diario) {}
  ~TModulosDePrueba() { qDeleteAll(modulos); }

  QObject* Modulo() {
    modulos.append(new QObject);
    return modulos.back();
  }
  // A data source "nds" + nombre over a query "nxq" + nombre in the module (the last one by
  // default).
  TDataSource* Fuente(const QString& nombre, QObject* modulo = nullptr) {
    if (!modulo) modulo = modulos.isEmpty() ? Modulo() : modulos.back();
    auto* consulta = new TConsultaDePrueba(modulo, "nxq" + nombre, &base, diario);
    auto* fuente = new TDataSource(modulo);
    fuente->SetName("nds" + nombre);
    fuente->SetDataSet(consulta);
    return fuente;
  }
  static TConsultaDePrueba* Consulta(TDataSource* fuente) {
    return dynamic_cast<TConsultaDePrueba*>(fuente->DataSet());
  }

  QStringList diario;
  TBaseDePrueba base;
  TListaModulos modulos;
};

}  // namespace plx
