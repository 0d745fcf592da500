#include "plxLecturaCompleta.h"

#include "framework/plxCondiciones.h"
#include "framework/plxFunciones.h"

namespace plx {

namespace {

QStringList Escritas(const TItemPuntoCompuesto& modelo) {
  QStringList lineas;
  if (modelo.Cantidad() > 0)
    plxEscribirPropiedadesAvanzadas(static_cast<TItemPuntoCompuesto&>(*modelo.GetItem(0)), lineas);
  return lineas;
}

bool SeReleeIgual(const QStringList& lineas) {
  TItemPuntoCompuesto releido;
  try {
    for (int k = 0; k < lineas.size(); ++k)
      if (lineas[k].startsWith(u"<Item")) plxLeerPropiedadesAvanzadas(releido, lineas, k);
  } catch (const EplxFormato&) {
    return false;
  }
  QStringList otra;
  plxEscribirPropiedadesAvanzadas(releido, otra);
  return otra == lineas;
}

bool LeerYReescribir(TArchivoPLX& archivo, int punto, int subPunto) {
  archivo.Modelo()->Limpiar(true);
  archivo.SeleccionarPunto(punto, subPunto);
  return SeReleeIgual(Escritas(*archivo.Modelo()));
}

}  // namespace

bool plxLeerTodo(const QByteArray& bytes) {
  TArchivoPLX archivo;
  archivo.SetNombreArchivo(QStringLiteral("PLX\\Semilla.plx"));
  archivo.Lineas() = plxLeerLineas(bytes);
  archivo.Analizar();
  EvaluarCondiciones(archivo, [](const QString& fuente, const QString&) -> std::optional<QString> {
    if (fuente.isEmpty()) return std::nullopt;
    return fuente;
  });
  bool iguales = LeerYReescribir(archivo, -1, -1);
  for (int i = 0; i < archivo.CantidadPuntos(); ++i)
    for (int j = -1; j < archivo.GetPunto(i)->CantidadSubPuntos(); ++j)
      iguales = LeerYReescribir(archivo, i, j) && iguales;
  return iguales;
}

}  // namespace plx
