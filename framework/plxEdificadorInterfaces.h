// plxEdificadorInterfaces.h — the steps that a builder takes from other units: the
// required-information check over a definition, marking its result on a view, and printing a
// sheet. The units that provide them install them with plxFijarServiciosEdificador.
#pragma once
#include "framework/plxDBFunciones.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;

namespace plx {

class TComponentePresentadorMVP;

// A value that the check finds missing: the ID of its item and the name of its field.
struct TplxValorFaltante {
  int ID = 0;
  QString Campo;
  bool operator==(const TplxValorFaltante&) const = default;
};

// The required-information check over one definition, run on a presenter without a view.
class IArbolCamposFaltantes {
 public:
  virtual ~IArbolCamposFaltantes() = default;
  // Collects every required field of every point of the presenter's definition.
  virtual void Verificar(const TListaModulos& modulos) = 0;
  // Appends the messages of the missing values; fuente names the data source of a sheet of many
  // records (empty for a sheet of one).
  virtual void Informar(QStringList& mensajes, const QString& fuente,
                        const TListaModulos& modulos) = 0;
  // The values missing after Verificar, each once, for marking them on a view.
  virtual std::vector<TplxValorFaltante> Faltantes() { return {}; }
};

struct TplxServiciosEdificador {
  // A check tree working on the presenter.
  std::function<std::shared_ptr<IArbolCamposFaltantes>(TComponentePresentadorMVP& presentador)>
      CrearArbol;
  // Marks the missing values that the tree found on the presenter's view.
  std::function<void(TComponentePresentadorMVP& presentador, IArbolCamposFaltantes& arbol)>
      MarcarRequeridos;
  // Prints the presenter's sheet: with the data or blank, in the font and size given, one sheet
  // per record of datos (none: the current record only).
  std::function<void(TComponentePresentadorMVP& presentador, bool incluirDatos,
                     const QString& fuente, TDataSet* datos, int tamanio)>
      Imprimir;
};

// Installs the services and returns the previous ones.
TplxServiciosEdificador plxFijarServiciosEdificador(TplxServiciosEdificador servicios);
const TplxServiciosEdificador& plxServiciosEdificador();

}  // namespace plx
