// nxDataSet.h — what the server's data sets share: their database, parameters and loading rows.
#pragma once
#include <vector>

#include "platform/db/DB.h"
#include "platform/nx/nxConexion.h"
#include "platform/nx/nxDatabase.h"
#include "platform/nx/nxErrores.h"

// A named parameter of an SQL text; its DataType (when known) is the type it is sent with.
struct TParam {
  QString Name;
  TFieldType DataType = ftUnknown;
  QVariant Value;
  bool IsNull() const { return Value.isNull(); }
  void Clear() { Value = QVariant(); }
  void SetValue(const QVariant& value) { Value = value; }
  QVariant AsVariant() const { return Value; }
};

class TParams {
 public:
  int Count() const { return static_cast<int>(params_.size()); }
  TParam& operator[](int i) { return params_[i]; }
  const TParam& operator[](int i) const { return params_[i]; }
  // By name, ignoring case; null / EDatabaseError when there is none.
  TParam* FindParam(const QString& name);
  TParam& ParamByName(const QString& name);
  // Makes the list the given names, keeping the type and value of names already there.
  void Rebuild(const QStringList& names);
  // The values as the client layer sends them, each converted to its DataType.
  TnxValores Values() const;

 private:
  std::vector<TParam> params_;
};

// A value as a parameter of a field type sends it: converted to the type; a null keeps the type,
// so it is sent as a typed NULL.
QVariant nxValorParametro(QVariant valor, TFieldType tipo);
// The same in place: a value already in the type's stored form is left as it is, without a copy.
void nxValorParametroEn(QVariant& valor, TFieldType tipo);
// The typed NULL that nxValorParametro gives a null of a field type other than ftUnknown, kept
// for as long as the program runs.
const QVariant& nxNuloParametro(TFieldType tipo);

// The type of a data-set field for a result column.
TFieldType nxTipoCampo(const TnxCampo& campo);

// The names a result's columns take as fields: a name that came before (ignoring case) takes
// "_2" on its second appearance, "_3" on its third, and so on, so that no column is lost.
QStringList nxNombresColumnas(const QVector<TnxCampo>& campos);

// The error of a write of a data set that touched no row: another user deleted the record or
// changed its key (10241).
EnxDatabaseError nxRegistroAjeno(const QString& dataSet);

class TnxDataSet : public TDataSet {
 public:
  using TDataSet::TDataSet;
  // Takes the rows of a statement that re-reads the current record, for RefreshFrom.
  class LectorRelectura : public TnxLector {
   public:
    void Columnas(const QVector<TnxCampo>& campos) override { campos_ = campos; }
    void Filas(std::shared_ptr<const TnxFilas> filas) override { filas_ = std::move(filas); }

   private:
    friend class TnxDataSet;
    QVector<TnxCampo> campos_;
    std::shared_ptr<const TnxFilas> filas_;
  };
  TnxDatabase* Database = nullptr;
  // Server-side time-out of each statement in ms (0: none).
  int Timeout = 0;

 protected:
  TnxDatabase& CheckDatabase() const;
  // Before TDataSet::InternalOpen: with no data fields declared nor defined, the result's columns
  // (named as nxNombresColumnas names them) become the field definitions.
  void DefineFields(const QVector<TnxCampo>& columnas);
  // The definition a result column gives its field.
  virtual TFieldDef DefinicionColumna(const TnxCampo& columna, const QString& nombre) const;
  // The loader of every server data set: the rows go into the data fields, each field from the
  // column of its name (ignoring case, as nxNombresColumnas names them); a data field the result
  // lacks raises EDatabaseError naming the data set and the field, and loads nothing.
  // LoadText runs a text on the database and loads the rows of its last statement as they
  // arrive; with `abrir` (inside InternalOpen) the fields are made from the result first. It
  // returns the result without its rows.
  TnxResultado LoadText(const QString& texto, const TnxValores& valores, int timeoutMs, bool abrir);
  // LoadResult loads a result already read; `origen` names what it was read from (the statement
  // or the table).
  void LoadResult(TnxResultado resultado, const QString& origen);
  // The current record's values of the data fields as named values (OLD_ prefix for old values).
  TnxValores FieldValues(bool oldValues) const;
  // The values of the result's first row put into the current record's fields of the same names.
  void RefreshFrom(const TnxResultado& resultado);
  // The same with the row a re-read gave, when it gave exactly one. When every data field has its
  // column and its values fit the field, the record keeps the row and converts each value when
  // it is read.
  void RefreshFrom(const LectorRelectura& lector);

 private:
  class Cargador;
  // For each data field in row order, the result's column of its name; -1 when there is none.
  std::vector<int> ColumnasDeCampos(const QVector<TnxCampo>& columnas) const;
  // How the data fields take the columns of a result.
  struct Emparejamiento {
    QString Origen;
    QVector<TnxCampo> Columnas;
    std::vector<const TField*> Campos;  // the data fields in row order
    // ColumnasDeCampos, and by data field the column whose server text is its value's own (-1
    // when none), shared with the row sources made from this matching.
    std::shared_ptr<const std::vector<int>> Destino = std::make_shared<std::vector<int>>(),
                                            Textos = Destino;
    bool Convierten = false;  // every data field has its column, whose values fit the field
  };
  // The Emparejamiento of the result of `origen`, kept from the last load (or record re-read)
  // while the origin, the result's columns (names and types) and the data fields are those it
  // was made for.
  const Emparejamiento& Emparejar(const QString& origen, const QVector<TnxCampo>& columnas);
  // A result's rows as the records of the data fields take them.
  static std::shared_ptr<const TRowSource> Filas(std::shared_ptr<const TnxFilas> filas,
                                                 const Emparejamiento& emparejamiento);

  Emparejamiento emparejamiento_;
};
