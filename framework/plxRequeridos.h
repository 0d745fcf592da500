// plxRequeridos.h — the required-information check of a definition: every required field of
// every point, looked up in the live data sets of the presentation's modules, and the messages
// of the values that are missing, sheet by sheet, record by record.
#pragma once
#include "framework/plxEdificadorInterfaces.h"
#include "framework/plxVistaFormulario.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class TDataSet;
class TField;

namespace plx {

class TComponentePresentadorMVP;
class TItemPuntoCompuesto;

// One required field of one point or sub-point.
class TCampoFaltante {
 public:
  QString Archivo;  // the full name of the definition file
  bool Articulo = false;
  int ID = 0;  // the item's line
  int EventoID = 0;
  bool Plural = false;
  int Punto = -1;
  int SubPunto = -1;  // -1: the point itself
  QString Tabla;      // the data source and the field that the item names
  QString NombreCampoItem;

  // "información" when the item gives none.
  QString Descripcion() const;
  void SetDescripcion(const QString& descripcion) { descripcion_ = descripcion; }
  // The article and the description: "la ", "el ", "las " or "los " by Articulo and Plural.
  QString DescripcionConArticulo() const;
  // The field found for the item; none when its source or the field is missing.
  TField* Campo() const;
  void SetCampo(TField* campo);
  TDataSet* DataSet() const;
  // The field's name, "(Desconocido)" without one.
  QString NombreCampo() const;

 private:
  QString descripcion_;
  TField* campo_ = nullptr;
  QPointer<TDataSet> datos_;  // the field goes with its data set
};

using TplxMostrarPuntoVerificacionEvento = std::function<void(
    TplxPuntoInformacion APuntoAnterior, TplxPuntoInformacion APuntoNuevo, bool& AMostrar)>;
using TplxComponerMensajesEvento = std::function<void(int ANumero, QStringList& AMensajes)>;

// The check over the definition of a presenter without a view. The definition is parsed by its
// owner once; Verificar keeps the result of each point's condition, so that a point hidden by it
// is not demanded, while a point hidden by the definition itself is a detail point, checked on
// every record of its data set.
class TArbolCamposFaltantes : public IArbolCamposFaltantes {
 public:
  explicit TArbolCamposFaltantes(TComponentePresentadorMVP& presentador);

  // Collects every required field of every point and sub-point that AlMostrarPuntoVerificacion
  // lets through. plxVerificandoRequeridos is true meanwhile. A call made while a check runs
  // (from an event, or from the events that the check lets the platform process) ends in the
  // silent abort.
  void Verificar(const TListaModulos& modulos) override;
  // Appends the sheet line ("!!" Titulo " - " Detalle) and the messages of the missing values:
  // once, or, with the data source of a sheet of many records, for every record under its
  // "!Ficha n" line.
  void Informar(QStringList& mensajes, const QString& fuente,
                const TListaModulos& modulos) override;
  std::vector<TplxValorFaltante> Faltantes() override;

  // The required fields of the group's top-level items (plain groups are passed by), as the
  // records of point and sub-point.
  void Recolectar(const TItemPuntoCompuesto& grupo, int punto, int subPunto);
  // Appends the sorted messages of the records, under "!Ficha n" (and the key fields' texts of
  // the source's current record) when n is not -1 and there are any.
  void ComponerMensajes(QStringList& mensajes, int numero, const QStringList* camposClave,
                        TDataSet* fuente);
  // Whether the item with the EventoID is demanded by the stored values of the items of the
  // screen (or of the detail point) that act on it: it is exactly when the screen enables it.
  bool Exigido(int eventoID, const TItemPuntoCompuesto& grupo) const;

  int Cantidad() const { return int(campos_.size()); }
  TCampoFaltante& GetCampo(int indice) { return campos_.at(size_t(indice)); }
  const std::vector<TCampoFaltante>& Campos() const { return campos_; }
  int Numero() const { return numero_; }
  void SetNumero(int numero) { numero_ = numero; }
  TComponentePresentadorMVP& Presentador() const { return presentador_; }

  // Asked before each point and sub-point, with (-1, -1) as the previous one; false leaves the
  // point out, with its sub-points.
  TplxMostrarPuntoVerificacionEvento AlMostrarPuntoVerificacion;
  // Raised at the start of each composition with Numero and its empty list; what the host adds is
  // sorted in with the rest.
  TplxComponerMensajesEvento AlComponerMensajes;

 private:
  // How a record is checked.
  enum class TModo { Omitido, Actual, Recorrido, Detalle };
  struct TEvaluacion {
    TModo modo = TModo::Omitido;
    bool faltaActual = false;
    QList<int> fichas;  // the numbers of the records walked that lack the value
  };
  TEvaluacion Evaluar(const TCampoFaltante& campo, TDataSet* fuente);
  bool Falta(const TCampoFaltante& campo, const TItemPuntoCompuesto& grupo) const;
  // The items of the screen (every visible point, -1) or of a detail point, read once a report.
  const TItemPuntoCompuesto& Grupo(int punto);
  bool Visible(int punto, int subPunto) const;
  // The data sets whose record a grid or navigator of the screen chooses.
  bool ElegidoEnPantalla(const TDataSet* datos, const TDataSet* fuente);
  QString NombrePunto(const TCampoFaltante& campo, bool detalle) const;

  TComponentePresentadorMVP& presentador_;
  std::vector<TCampoFaltante> campos_;
  int numero_ = 0;
  // The condition results of the points and sub-points, as Verificar found them.
  std::vector<std::vector<bool>> visibles_;
  std::map<int, std::shared_ptr<TItemPuntoCompuesto>> grupos_;
};

// The runs of consecutive numbers of an ascending list, "1 al 3, 5".
QString plxRangosFichas(const QList<int>& fichas);

// Installs the check and the marking of its result in the builders' services.
void plxInstalarRequeridos();

}  // namespace plx
