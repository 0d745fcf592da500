/*
 * Parses an item's action lines into a value and a set of folded EventoIDs, reports the lines that
 * do not read whole, and turns a list control's value change into enabling steps plus the
 * user-only decisions. plxLeerAccion is the one parser behind both reading paths.
 * plxDecidirAcciones starts from plxHabilitaciones and then adds asking, clearing and the second
 * notice.
 */
#include "framework/plxAcciones.h"

#include "framework/plxTexto.h"

#include <algorithm>

namespace plx {

namespace {

bool Comparten(const std::set<int>& a, const std::set<int>& b) {
  return std::any_of(a.begin(), a.end(), [&b](int n) { return b.contains(n); });
}

}  // namespace

TplxLineaAccion plxLeerAccion(const QString& linea) {
  if (linea.trimmed().isEmpty()) return {};
  // Searching from index 2 keeps the two leading characters out of the search. Example: "xx5|10
  // 300" reads value 5, with events 10 and 300 folded by plxPlegarNumero.
  const qsizetype barra = linea.indexOf(u'|', 2);
  const std::optional<int> valor =
      barra < 0 ? std::nullopt : plxEntero(QStringView(linea).mid(2, barra - 2).trimmed());
  // A nonblank line without a value is also not whole, so plxAccionesInvalidas reports it.
  if (!valor) return {std::nullopt, false};
  TplxLineaAccion leida{TplxAccion{*valor, {}}, true};
  QStringView eventos = QStringView(linea).mid(barra + 1);
  if (!eventos.isEmpty() && !eventos.back().isDigit()) eventos.chop(1);
  for (QStringView pieza : eventos.split(u' ', Qt::SkipEmptyParts)) {
    const std::optional<int> evento = plxEntero(pieza);
    // A bad piece leaves the action in place with its other events, but marks the line as not
    // whole.
    if (evento && *evento >= 0)
      leida.Accion->Eventos.insert(plxPlegarNumero(*evento));
    else
      leida.Entera = false;
  }
  return leida;
}

std::vector<TplxAccion> plxLeerAcciones(const QStringList& lineas) {
  std::vector<TplxAccion> acciones;
  for (const QString& linea : lineas)
    if (auto leida = plxLeerAccion(linea); leida.Accion) acciones.push_back(std::move(*leida.Accion));
  return acciones;
}

QStringList plxAccionesInvalidas(const QStringList& lineas) {
  QStringList invalidas;
  for (const QString& linea : lineas)
    if (!plxLeerAccion(linea).Entera)
      invalidas << QStringLiteral("Error de formato PLX. La acción \"%1\" no es válida.").arg(linea);
  return invalidas;
}

std::vector<TplxHabilitacion> plxHabilitaciones(const std::vector<TplxAccion>& acciones,
                                                TplxControlAccion control,
                                                std::optional<int> valor) {
  const bool porDiferencia =
      control == TplxControlAccion::Casilla || control == TplxControlAccion::Opciones;
  std::vector<TplxHabilitacion> pasos;
  for (const TplxAccion& accion : acciones) {
    if (accion.Eventos.empty()) continue;
    // An empty optional equals no int, so with no value a check box or option group enables every
    // line, and a lookup or data list enables none.
    const bool igual = valor == accion.Valor;
    pasos.push_back({accion.Eventos, porDiferencia ? !igual : igual});
  }
  return pasos;
}

TplxDecision plxDecidirAcciones(const std::vector<TplxAccion>& acciones, const TplxCambio& cambio) {
  TplxDecision decision;
  decision.Habilitaciones = plxHabilitaciones(acciones, cambio.Control, cambio.Valor);
  if (!cambio.DelUsuario) return decision;
  decision.Limpiar = true;
  decision.SegundoAviso = cambio.Control == TplxControlAccion::Opciones;

  const auto esValor = [&acciones](std::optional<int> valor) {
    return std::any_of(acciones.begin(), acciones.end(),
                       [valor](const TplxAccion& accion) { return valor == accion.Valor; });
  };
  switch (cambio.Control) {
    case TplxControlAccion::Casilla:
      decision.Preguntar = esValor(cambio.Valor);
      break;
    case TplxControlAccion::Opciones:
      decision.Preguntar = esValor(cambio.Valor) && !esValor(cambio.ValorAnterior) &&
                           !cambio.VistaOcupada && !cambio.InsertandoEnSuVista;
      break;
    case TplxControlAccion::Lookup:
    case TplxControlAccion::ListaDatos:
      break;
  }
  // This loop runs after the switch, so a lookup or data list, which the switch leaves unasked,
  // still asks when a disabled line's events include a grid with rows.
  for (const TplxHabilitacion& paso : decision.Habilitaciones)
    if (!paso.Habilitar && Comparten(paso.Eventos, cambio.GrillasConFilas))
      decision.Preguntar = true;
  return decision;
}

}  // namespace plx
