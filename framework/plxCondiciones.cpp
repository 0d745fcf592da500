/*
 * Turns a point's condition text into lines of the form Source.Field=Value and reads each field's
 * current value through a TValorCampo callback. It folds the comparisons into a visibility flag.
 * EvaluarCondiciones walks the file's points and the sub-points of the points that stay visible.
 * For each one it tells the handler the result and then stores it in Visible.
 */
#include "framework/plxCondiciones.h"

#include "framework/plxDBFunciones.h"

namespace plx {

namespace {

void Evaluar(int punto, int subPunto, TPunto& descriptor, const TValorCampo& valor,
             const TAlMostrarPunto& alMostrarPunto) {
  // Every evaluation starts from the definition's own value, so the outcome does not depend on the
  // Visible left by an earlier evaluation.
  bool mostrar = descriptor.VisibleArchivo;
  EvaluarCondicion(descriptor, mostrar, valor);
  // The handler gets the result before it is stored and may overwrite it.
  if (alMostrarPunto) alMostrarPunto(punto, subPunto, mostrar);
  descriptor.Visible = mostrar;
}

}  // namespace

QList<std::optional<TCondicion>> plxLeerCondiciones(const QString& texto) {
  QList<std::optional<TCondicion>> condiciones;
  // Lines are split only on "\r\n"; a text that uses bare "\n" stays one line.
  for (QStringView linea : QStringView(texto).split(QStringLiteral("\r\n"))) {
    const qsizetype punto = linea.indexOf(u'.');
    const qsizetype igual = linea.indexOf(u'=');
    // A line with no "." or no "=", or with "=" before the first ".", keeps its slot as nothing.
    // For example, "Tipo=A.B" has its "." at 6 and its "=" at 4, so it gives nothing.
    if (punto < 0 || igual < punto) {
      condiciones.append(std::nullopt);
      continue;
    }
    // "Clientes.Tipo = A" gives the source "Clientes", the field "Tipo" and the value "A", each
    // trimmed.
    condiciones.append(TCondicion{linea.left(punto).trimmed().toString(),
                                  linea.mid(punto + 1, igual - punto - 1).trimmed().toString(),
                                  linea.mid(igual + 1).trimmed().toString()});
  }
  return condiciones;
}

TValorCampo plxValorEnModulos(const QList<QObject*>& modulos) {
  // The closure keeps its own copy of the module list and looks the source up again on every call.
  return [modulos](const QString& fuente, const QString& campo) -> std::optional<QString> {
    const TDataSource* origen = plxBuscarFuente(modulos, fuente);
    TDataSet* dataSet = origen ? origen->DataSet() : nullptr;
    if (!dataSet) return std::nullopt;
    // Reading a value opens a closed data set as a side effect.
    if (!dataSet->Active()) dataSet->Open();
    const TField* field = dataSet->FindField(campo);
    if (!field) return std::nullopt;
    return field->AsString();
  };
}

void EvaluarCondicion(const TPunto& punto, bool& mostrar, const TValorCampo& valor) {
  if (!punto.Condicion.contains(u'=')) return;
  const auto condiciones = plxLeerCondiciones(punto.Condicion);
  for (qsizetype k = 0; k < condiciones.size(); ++k) {
    if (!condiciones[k]) continue;
    const bool disyuncion = punto.OperadorOR && k >= 1;
    if (disyuncion == mostrar) continue;
    const auto actual = valor(condiciones[k]->fuente, condiciones[k]->campo);
    // A line whose source or field is missing leaves mostrar as it was.
    if (!actual) continue;
    const bool igual = actual->compare(condiciones[k]->valor, Qt::CaseInsensitive) == 0;
    mostrar = igual;
  }
}

void EvaluarCondiciones(TArchivoPLX& archivo, const TValorCampo& valor,
                        const TAlMostrarPunto& alMostrarPunto) {
  for (int i = 0; i < archivo.CantidadPuntos(); ++i) {
    TPunto& punto = *archivo.GetPunto(i);
    Evaluar(i, -1, punto, valor, alMostrarPunto);
    // The sub-points of a hidden point are not evaluated, so they keep whatever Visible they had
    // before.
    if (!punto.Visible) continue;
    for (int j = 0; j < punto.CantidadSubPuntos(); ++j)
      Evaluar(i, j, *punto.GetSubPunto(j), valor, alMostrarPunto);
  }
}

}  // namespace plx
