#include "plxLecturaCompleta.h"

#include "framework/plxCondiciones.h"
#include "framework/plxFunciones.h"

#include <algorithm>

namespace plx {

namespace {

// The steps that parse the whole file again for each point take the first points only, so that
// a file of thousands of points is not parsed thousands of times.
constexpr int kPuntosParseados = 32;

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
      if (plxEsLineaItem(lineas[k])) plxLeerPropiedadesAvanzadas(releido, lineas, k);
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

// The point read for an item dialog holds the items that showing the point itself holds.
bool SeLeeIgualEnDialogo(TArchivoPLX& archivo, int punto) {
  TItemPuntoCompuesto dialogo;
  archivo.LeerPuntoEn(dialogo, punto);
  archivo.Modelo()->Limpiar(true);
  archivo.SeleccionarPunto(punto, -1);
  return Escritas(dialogo) == Escritas(*archivo.Modelo());
}

// Saves every point and sub-point as the designer does (each save followed by a new parse) and
// gives the lines that result.
QStringList GuardarTodo(TArchivoPLX& archivo) {
  for (int i = 0; i < std::min(archivo.CantidadPuntos(), kPuntosParseados); ++i)
    for (int j = -1; j < archivo.GetPunto(i)->CantidadSubPuntos(); ++j) {
      archivo.Modelo()->Limpiar(true);
      archivo.SeleccionarPunto(i, j);
      archivo.Guardar();
      archivo.Analizar();
    }
  return archivo.Lineas();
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
  const int cantidad = archivo.CantidadPuntos();
  for (int i = 0; i < cantidad; ++i)
    for (int j = -1; j < archivo.GetPunto(i)->CantidadSubPuntos(); ++j) {
      iguales = LeerYReescribir(archivo, i, j) && iguales;
      if (i < kPuntosParseados)
        iguales = SeLeeIgualEnDialogo(archivo, (i + 1) % cantidad) && iguales;
    }
  const QStringList primeraVuelta = GuardarTodo(archivo);
  return GuardarTodo(archivo) == primeraVuelta && iguales;
}

}  // namespace plx
