// nxDataSet.cpp — what the server's data sets share.
#include "platform/nx/nxDataSet.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <vector>

#include "platform/nx/nxErrores.h"
#include "platform/nx/nxSesion.h"

TParam* TParams::FindParam(const QString& name) {
  for (auto& p : params_)
    if (p.Name.compare(name, Qt::CaseInsensitive) == 0) return &p;
  return nullptr;
}

TParam& TParams::ParamByName(const QString& name) {
  if (TParam* p = FindParam(name)) return *p;
  throw EDatabaseError(QStringLiteral("No se encontró el parámetro '%1'.").arg(name));
}

void TParams::Rebuild(const QStringList& names) {
  std::vector<TParam> nuevos;
  for (const auto& n : names) {
    const TParam* anterior = FindParam(n);
    nuevos.push_back(anterior ? *anterior : TParam{n, ftUnknown, {}});
    nuevos.back().Name = n;
  }
  params_ = std::move(nuevos);
}

const QVariant& nxNuloParametro(TFieldType tipo) {
  static const auto nulos = [] {
    std::array<QVariant, ftMemo + 1> n;
    for (int t = ftString; t <= ftMemo; ++t)
      n[size_t(t)] = QVariant(QMetaType(FieldValueType(TFieldType(t))));
    return n;
  }();
  return nulos[size_t(tipo)];
}

void nxValorParametroEn(QVariant& valor, TFieldType tipo) {
  if (tipo == ftUnknown || IsStoredForm(valor, tipo)) return;
  ConvertFieldValueInPlace(valor, tipo);
  if (valor.isNull()) valor = nxNuloParametro(tipo);
}

QVariant nxValorParametro(QVariant valor, TFieldType tipo) {
  nxValorParametroEn(valor, tipo);
  return valor;
}

TnxValores TParams::Values() const {
  TnxValores valores;
  for (const auto& p : params_) valores.append({p.Name, nxValorParametro(p.Value, p.DataType)});
  return valores;
}

TFieldType nxTipoCampo(const TnxCampo& campo) {
  switch (campo.Tipo) {
    case QMetaType::Short:
      return ftSmallint;
    case QMetaType::Int:
      return ftInteger;
    case QMetaType::LongLong:
      return ftLargeint;
    case QMetaType::Double:
      return ftFloat;
    case QMetaType::Bool:
      return ftBoolean;
    case QMetaType::QDate:
      return ftDate;
    case QMetaType::QDateTime:
      return ftDateTime;
    case QMetaType::QByteArray:
      return ftBlob;
    default:
      return campo.Tamanio > 0 ? ftString : ftMemo;
  }
}

namespace {

bool mismoNombre(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Whether two columns share a name (ignoring case), found by sorting the names.
bool nombresRepetidos(const QVector<TnxCampo>& campos) {
  std::vector<const QString*> nombres;
  nombres.reserve(campos.size());
  for (const TnxCampo& campo : campos) nombres.push_back(&campo.Nombre);
  std::sort(nombres.begin(), nombres.end(), [](const QString* a, const QString* b) {
    return a->compare(*b, Qt::CaseInsensitive) < 0;
  });
  return std::adjacent_find(nombres.begin(), nombres.end(), [](const QString* a, const QString* b) {
           return mismoNombre(*a, *b);
         }) != nombres.end();
}

}  // namespace

QStringList nxNombresColumnas(const QVector<TnxCampo>& campos) {
  QStringList nombres;
  nombres.reserve(campos.size());
  if (!nombresRepetidos(campos)) {
    for (const TnxCampo& campo : campos) nombres << campo.Nombre;
    return nombres;
  }
  QSet<QString> usados;
  QHash<QString, int> veces;
  for (const TnxCampo& campo : campos) {
    int vez = ++veces[campo.Nombre.toLower()];
    QString nombre =
        vez == 1 ? campo.Nombre : campo.Nombre + QLatin1Char('_') + QString::number(vez);
    while (usados.contains(nombre.toLower()))
      nombre = campo.Nombre + QLatin1Char('_') + QString::number(++vez);
    usados.insert(nombre.toLower());
    nombres << nombre;
  }
  return nombres;
}

EnxDatabaseError nxRegistroAjeno(const QString& dataSet) {
  return EnxDatabaseError(
      nxCodigo::RegistroBloqueado,
      QStringLiteral("%1: el registro fue eliminado o modificado por otro usuario.").arg(dataSet));
}

TnxDatabase& TnxDataSet::CheckDatabase() const {
  if (!Database) throw EDatabaseError(QStringLiteral("%1: falta la base de datos.").arg(Name()));
  if (!Database->Active()) {
    // A session that was signed out (a lost link, a refused sign-in) raises its lost link here:
    // a data set does not connect again on its own.
    if (Database->Session && Database->Session->Cerrada()) Database->Session->Conexion();
    Database->Open();
  }
  return *Database;
}

void TnxDataSet::DefineFields(const QVector<TnxCampo>& columnas) {
  for (int i = 0; i < FieldCount(); ++i)
    if (Fields(i)->FieldKind() == fkData) return;
  if (FieldDefs().Count() > 0) return;
  const QStringList nombres = nxNombresColumnas(columnas);
  for (int j = 0; j < columnas.size(); ++j) {
    const TFieldDef def = DefinicionColumna(columnas[j], nombres[j]);
    FieldDefs().Add(def.Name, def.DataType, def.Size).Precision = def.Precision;
  }
}

TFieldDef TnxDataSet::DefinicionColumna(const TnxCampo& columna, const QString& nombre) const {
  return {nombre, nxTipoCampo(columna), columna.Tamanio, 0};
}

std::vector<int> TnxDataSet::ColumnasDeCampos(const QVector<TnxCampo>& columnas) const {
  const QStringList nombres = nxNombresColumnas(columnas);
  const qsizetype n = nombres.size();
  std::vector<int> destino(DataFieldCount(), -1);
  // The fields mostly follow the columns' order, so each field's column is looked for from the
  // one after the last found, round to it: a field in its column's order is found at once.
  qsizetype siguiente = 0;
  for (int i = 0; i < FieldCount(); ++i) {
    const TField* f = Fields(i);
    if (f->FieldKind() != fkData) continue;
    for (qsizetype k = 0; k < n; ++k) {
      const qsizetype j = (siguiente + k) % n;
      if (mismoNombre(nombres[j], f->FieldName())) {
        destino[f->DataIndex()] = static_cast<int>(j);
        siguiente = j + 1;
        break;
      }
    }
  }
  return destino;
}

const TnxDataSet::Emparejamiento& TnxDataSet::Emparejar(const QString& origen,
                                                        const QVector<TnxCampo>& columnas) {
  Emparejamiento& e = emparejamiento_;
  // Fields live as long as their data set and keep their names: the same fields in the same
  // slots are the same names.
  const auto mismosCampos = [&] {
    if (static_cast<int>(e.Campos.size()) != DataFieldCount()) return false;
    for (int i = 0; i < FieldCount(); ++i) {
      const TField* f = Fields(i);
      if (f->FieldKind() == fkData && e.Campos[f->DataIndex()] != f) return false;
    }
    return true;
  };
  if (e.Origen == origen && e.Columnas == columnas && mismosCampos()) {
    // Equal columns of another statement (an insert's re-read after an update's) are kept as
    // given: sharing their list, the next result of that statement compares at once.
    e.Columnas = columnas;
    return e;
  }
  auto destino = std::make_shared<std::vector<int>>(ColumnasDeCampos(columnas));
  auto textos = std::make_shared<std::vector<int>>(DataFieldCount(), -1);
  e = {origen, columnas, std::vector<const TField*>(DataFieldCount()), destino, textos, true};
  for (int i = 0; i < FieldCount(); ++i) {
    const TField* f = Fields(i);
    if (f->FieldKind() != fkData) continue;
    const int slot = f->DataIndex(), c = (*destino)[slot];
    e.Campos[slot] = f;
    e.Convierten = e.Convierten && c >= 0 && ConvertsWithoutError(columnas[c].Tipo, f->DataType());
    // The column's values are read as the field keeps them, and none is cut to the field's size.
    const bool propio = c >= 0 && columnas[c].Tipo == FieldValueType(f->DataType()) &&
                        f->DataType() != ftSmallint &&
                        (f->DataType() != ftString || f->Size() == 0 ||
                         (columnas[c].Tamanio > 0 && columnas[c].Tamanio <= f->Size()));
    (*textos)[slot] = propio ? c : -1;
  }
  return e;
}

namespace {

// A result's rows as a data set's records take them: each data field from its column in
// `columnas`, whose server's text is the value's own for the fields with a column in `textos`.
class FilasDeResultado : public TRowSource {
 public:
  FilasDeResultado(std::shared_ptr<const TnxFilas> filas,
                   std::shared_ptr<const std::vector<int>> columnas,
                   std::shared_ptr<const std::vector<int>> textos)
      : filas_(std::move(filas)), columnas_(std::move(columnas)), textos_(std::move(textos)) {}

  QVariant Value(int fila, int campo) const override {
    const int c = (*columnas_)[campo];
    return c < 0 ? QVariant() : filas_->Valor(fila, c);
  }

  bool IsNull(int fila, int campo) const override {
    const int c = (*columnas_)[campo];
    return c < 0 || filas_->Nulo(fila, c);
  }

  const char* Text(int fila, int campo) const override {
    const int c = (*textos_)[campo];
    return c < 0 ? nullptr : filas_->Texto(fila, c);
  }

 private:
  std::shared_ptr<const TnxFilas> filas_;
  std::shared_ptr<const std::vector<int>> columnas_, textos_;
};

// What Emparejar knows the columns of a record's re-read by; no statement's text is empty.
const QString kRelectura;

}  // namespace

// Takes a result's rows into the data set's records.
class TnxDataSet::Cargador : public TnxLector {
 public:
  Cargador(TnxDataSet& dataSet, const QString& origen, bool abrir)
      : ds_(dataSet), origen_(origen), abrir_(abrir) {}

  void Columnas(const QVector<TnxCampo>& campos) override {
    if (abrir_) {
      ds_.DefineFields(campos);
      ds_.TDataSet::InternalOpen();
    }
    emparejamiento_ = &ds_.Emparejar(origen_, campos);
    for (int i = 0; i < ds_.FieldCount(); ++i) {
      const TField* f = ds_.Fields(i);
      if (f->FieldKind() == fkData && Destino()[f->DataIndex()] < 0)
        throw EDatabaseError(
            QStringLiteral("%1: no se encontró el campo '%2'.").arg(ds_.Name(), f->FieldName()));
    }
    ds_.ClearRows();
  }

  // The rows stay in the result until each record is first read, unless a value may not fit its
  // field: then every row is converted now, so that the load is what fails.
  void Filas(std::shared_ptr<const TnxFilas> filas) override {
    const int cuantas = filas->Cuantas();
    ds_.LoadRows(TnxDataSet::Filas(std::move(filas), *emparejamiento_), cuantas,
                 !emparejamiento_->Convierten);
  }

  // For each data field in row order, the result's column it takes.
  const std::vector<int>& Destino() const { return *emparejamiento_->Destino; }

 private:
  TnxDataSet& ds_;
  const QString& origen_;
  bool abrir_;
  const Emparejamiento* emparejamiento_ = nullptr;
};

TnxResultado TnxDataSet::LoadText(const QString& texto, const TnxValores& valores, int timeoutMs,
                                  bool abrir) {
  Cargador cargador(*this, texto, abrir);
  return CheckDatabase().EjecutarTexto(texto, valores, timeoutMs, &cargador);
}

void TnxDataSet::LoadResult(TnxResultado r, const QString& origen) {
  Cargador cargador(*this, origen, false);
  cargador.Columnas(r.Campos);
  const std::vector<int>& columnas = cargador.Destino();
  for (auto& fila : r.Filas) {
    std::vector<QVariant> valores = NewRow();
    for (size_t k = 0; k < columnas.size(); ++k)
      if (columnas[k] >= 0 && !fila[columnas[k]].isNull())
        valores[k] = std::move(fila[columnas[k]]);
    LoadRow(std::move(valores));
  }
}

TnxValores TnxDataSet::FieldValues(bool oldValues) const {
  TnxValores valores;
  for (int i = 0; i < FieldCount(); ++i) {
    const TField* f = Fields(i);
    if (f->FieldKind() != fkData) continue;
    valores.append({f->FieldName(), nxValorParametro(f->AsVariant(), f->DataType())});
    if (oldValues)
      valores.append({"OLD_" + f->FieldName(), nxValorParametro(f->OldValue(), f->DataType())});
  }
  return valores;
}

std::shared_ptr<const TRowSource> TnxDataSet::Filas(std::shared_ptr<const TnxFilas> filas,
                                                    const Emparejamiento& emparejamiento) {
  return std::make_shared<const FilasDeResultado>(std::move(filas), emparejamiento.Destino,
                                                  emparejamiento.Textos);
}

void TnxDataSet::RefreshFrom(const LectorRelectura& lector) {
  if (!lector.filas_ || lector.filas_->Cuantas() != 1) return;
  const Emparejamiento& e = Emparejar(kRelectura, lector.campos_);
  if (e.Convierten) {
    RefreshRecord(Filas(lector.filas_, e), 0);
    return;
  }
  const std::vector<int>& columnas = *e.Destino;
  std::vector<std::pair<TField*, QVariant>> valores;
  for (int i = 0; i < FieldCount(); ++i) {
    TField* f = Fields(i);
    const int c = f->FieldKind() == fkData ? columnas[f->DataIndex()] : -1;
    if (c >= 0) valores.emplace_back(f, lector.filas_->Valor(0, c));
  }
  RefreshRecord(valores);
}

void TnxDataSet::RefreshFrom(const TnxResultado& r) {
  if (r.Filas.isEmpty()) return;
  // A record's re-reads come one after another with the same columns: the fields' columns are
  // found once for them.
  const std::vector<int>& columnas = *Emparejar(kRelectura, r.Campos).Destino;
  std::vector<std::pair<TField*, QVariant>> valores;
  valores.reserve(FieldCount());
  for (int i = 0; i < FieldCount(); ++i) {
    TField* f = Fields(i);
    const int c = f->FieldKind() == fkData ? columnas[f->DataIndex()] : -1;
    if (c >= 0) valores.emplace_back(f, r.Filas[0][c]);
  }
  RefreshRecord(valores);
}
