/*
 * Lints one questionnaire definition file without touching its data. TRevision reads the file
 * through TArchivoPLX and uses plxLeerItems to flatten every point's items into items_. It then
 * runs whole-file checks on points, detail links and event numbers, and five checks on each item:
 * actions, list lengths, required items, ABM grids and data sources. The counts of the content
 * plan are checked last, and only when a plan entry is given. Each check only appends formatted
 * faults to faltas_, so the order of the checks sets only the order of the report, and a file that
 * fails to parse yields a single fault.
 */
#include "tests/cuestionario/plxRevision.h"

#include "core/qvExcepciones.h"
#include "framework/plxAcciones.h"
#include "framework/plxClasses.h"
#include "framework/plxItems.h"
#include "framework/plxTexto.h"

#include <QFileInfo>
#include <map>
#include <set>
#include <vector>

namespace plx {

namespace {

using P = Propiedad;

// The items that the host's code relies on, with the event numbers that only the host's glue may
// use, at the one place it expects them (the binding too, where one is given).
struct TReservado {
  const char* archivo;
  // Index of the point; an entry whose point this file lacks is skipped, not reported.
  int punto;
  int tipo;
  // Empty means any table; otherwise it is compared with the item's Tabla, ignoring case, but only
  // when the item is required, never when its number is permitted.
  const char* tabla;
  // Inclusive range of EventoID; 0, 0 asks for an item that carries no event, as the navigators
  // do.
  int desde, hasta;
};
// Eventos reads this table twice: each entry of this file whose point exists must be matched by an
// item, and a number outside EsDestino is allowed only on an item that matches some entry by file,
// point, type and range.
constexpr TReservado kReservados[] = {
    {"Punto4.plx", 7, tiTituloCuadro, "ndsAlumnosIngresantes", 101, 102},
    {"Punto4.plx", 7, tiNavegadorABM, "ndsPlanesEstudioVigentes", 0, 0},
    {"FichaDocente.plx", 7, tiGrillaABM, "ndsCargosDocentesActual", 33, 33},
    {"FichaDocente.plx", 32, tiBoton, "", 500, 500},
    {"FichaDocente.plx", 40, tiGrilla, "ndsSeleccionarActividadCurricular", 0, 0},
    {"Actividades.plx", 2, tiTitulo, "", 555, 555},
    {"Actividades.plx", 7, tiTituloOpciones, "ndsActividadesCurriculares", 127, 127},
    {"Actividades.plx", 25, tiTituloOpciones, "ndsActividadesPlanesEstudio", 320, 320},
    {"Actividades.plx", 25, tiGrillaComp, "", 300, 310},
    {"Actividades.plx", 25, tiTituloCuadro, "", 300, 310},
    {"PlanesEstudio.plx", 0, tiNavegadorABM, "ndsPlanesEstudioVigentes", 0, 0},
    {"FichaDocente.plx", 0, tiNavegadorABM, "ndsDocentes", 0, 0},
    {"Actividades.plx", 0, tiNavegadorABM, "ndsActividadesCurriculares", 0, 0},
    {"Convenios.plx", 0, tiNavegadorABM, "ndsConvenios", 0, 0},
    {"Investigacion.plx", 0, tiNavegadorABM, "ndsActividadesInvestigacion", 0, 0},
    {"Laboratorios.plx", 0, tiNavegadorABM, "ndsLaboratorios", 0, 0},
    {"CentrosAtencion.plx", 0, tiNavegadorABM, "ndsCentrosAtencion", 0, 0},
};

// The data sources that the multi-record sheets scroll through: no other sheet binds them (a
// scroll hook would lock a record), but Punto4's plan navigator and its duration.
struct TFuente {
  const char* archivo;
  const char* fuente;
};
// Each source belongs to the file paired with it; Fuentes reports an item of any other file whose
// Tabla names that source.
constexpr TFuente kFuentes[] = {
    {"PlanesEstudio.plx", "ndsPlanesEstudioVigentes"},    {"FichaDocente.plx", "ndsDocentes"},
    {"Actividades.plx", "ndsActividadesCurriculares"},    {"Convenios.plx", "ndsConvenios"},
    {"Investigacion.plx", "ndsActividadesInvestigacion"}, {"Laboratorios.plx", "ndsLaboratorios"},
    {"CentrosAtencion.plx", "ndsCentrosAtencion"},
};
// Pairs exempt from Fuentes, matched with the exact case of the item's Tabla.
constexpr TFuente kFuentesCompartidas[] = {{"Punto4.plx", "ndsPlanesEstudioVigentes"}};

// The numbers that actions may enable and disable.
bool EsDestino(int evento) {
  // Action targets are 60 to 99 without 65, and 130 to 199: 64 and 130 pass, while 65, 100 and 200
  // do not.
  return (evento >= 60 && evento <= 99 && evento != 65) || (evento >= 130 && evento <= 199);
}

class TRevision {
 public:
  // nombre_ keeps only the file name, which labels every fault and is compared with the file names
  // in the tables; cuenta may be null, and then Cuentas is skipped.
  TRevision(const QString& ruta, const TCuentaArchivo* cuenta)
      : nombre_(QFileInfo(ruta).fileName()), cuenta_(cuenta) {
    archivo_.SetNombreArchivo(ruta);
  }

  QStringList Revisar();

 private:
  // The line is an item's 0-based ID or a point's first line; plxFalta prints it 1-based.
  void Falta(int linea, const QString& atributo, const QString& motivo) {
    faltas_.append(plxFalta(nombre_, linea, atributo, motivo));
  }
  void Leer();
  void Puntos();
  void Enlaces();
  void Eventos();
  void Acciones(const TItemLeido& leido);
  void Listas(const TItemLeido& leido);
  void Requeridos(const TItemLeido& leido);
  void Cuentas();
  void Grillas(const TItemLeido& leido);
  void Fuentes(const TItemLeido& leido);

  QString nombre_;
  const TCuentaArchivo* cuenta_;
  TArchivoPLX archivo_;
  std::vector<TItemLeido> items_;
  QStringList faltas_;
};

void TRevision::Leer() {
  // Abrir and Analizar raise qv::Exception on a broken file; Revisar catches it and reports
  // LineaError.
  archivo_.Abrir();
  archivo_.Analizar();
  items_ = plxLeerItems(archivo_);
}

// Detail points are hidden with a static background and never the header; every point starts with
// its title (after the navigator on the header of a multi-record sheet).
void TRevision::Puntos() {
  for (int i = 0; i < archivo_.CantidadPuntos(); ++i) {
    const TPunto& punto = *archivo_.GetPunto(i);
    // Point 0 is the sheet's header and must be visible.
    if (i == 0 && !punto.VisibleArchivo)
      Falta(punto.LineaInicial, QStringLiteral("Visible"),
            QStringLiteral("el punto 0 es la cabecera"));
    // The two flags must differ: a visible point has FondoEstatico 0 and a hidden detail point 1;
    // both 0 or both 1 is a fault.
    if (punto.FondoEstatico == punto.VisibleArchivo)
      Falta(punto.LineaInicial, QStringLiteral("FondoEstatico"),
            QStringLiteral(
                "un punto de detalle tiene FondoEstatico 1 y Visible 0; uno visible, 0 y 1"));
    std::vector<const TItemLeido*> propios;
    for (const TItemLeido& leido : items_)
      if (leido.punto == i) propios.push_back(&leido);
    size_t primero = 0;
    // On the header a leading navigator moves the title to second place: [navigator, title]
    // passes, while [navigator] alone or [navigator, box] fails.
    if (i == 0 && !propios.empty() && propios.front()->item->Tipo() == tiNavegadorABM) primero = 1;
    // An empty point fails too, because a size of 0 is never above primero.
    if (propios.size() <= primero || propios[primero]->item->Tipo() != tiTitulo)
      Falta(punto.LineaInicial, QStringLiteral("Tipo"),
            QStringLiteral("el punto no empieza con su título"));
  }
}

// Every Punto names a detail point, and every detail point is named.
void TRevision::Enlaces() {
  std::set<int> nombrados;
  for (const TItemLeido& leido : items_) {
    const TItem& item = leido.item;
    const int tipo = item->Tipo();
    // Only titles, ABM grids, buttons and selection boxes can open a detail point through Punto.
    if (tipo != tiTitulo && tipo != tiGrillaABM && tipo != tiBoton && tipo != tiCuadroSeleccion)
      continue;
    const int punto = item->Entero(P::Punto);
    // Punto 0 means the item opens nothing, so the header can never be a target.
    if (punto == 0) continue;
    nombrados.insert(punto);
    // A target must exist and be hidden. Invalid numbers still enter nombrados, which does no harm
    // because the loop below visits only real points.
    if (punto < 0 || punto >= archivo_.CantidadPuntos() || archivo_.GetPunto(punto)->VisibleArchivo)
      Falta(item->GetID(), QStringLiteral("Punto"),
            QStringLiteral("%1 no es un punto de detalle").arg(punto));
  }
  // Starts at 1 and looks only at hidden points: each needs at least one opener, or no item can
  // reach it.
  for (int i = 1; i < archivo_.CantidadPuntos(); ++i)
    if (!archivo_.GetPunto(i)->VisibleArchivo && !nombrados.count(i))
      Falta(archivo_.GetPunto(i)->LineaInicial, QStringLiteral("Punto"),
            QStringLiteral("ningún ítem abre el punto de detalle %1").arg(i));
}

// Event numbers: action targets within the plan, the glue's numbers where it expects them and only
// there.
void TRevision::Eventos() {
  for (const TReservado& r : kReservados) {
    if (nombre_ != QLatin1String(r.archivo) || r.punto >= archivo_.CantidadPuntos()) continue;
    bool esta = false;
    for (const TItemLeido& leido : items_) {
      const int evento = leido.item->Entero(P::EventoID);
      // An item satisfies the entry when point, type and event range agree and, if the entry gives
      // a table, its Tabla matches ignoring case.
      esta |= leido.punto == r.punto && leido.item->Tipo() == r.tipo && evento >= r.desde &&
              evento <= r.hasta &&
              (!*r.tabla || leido.item->Texto(P::Tabla).compare(QLatin1String(r.tabla),
                                                                Qt::CaseInsensitive) == 0);
    }
    // The fault sits on the point's first line and quotes only the low end of the range.
    if (!esta)
      Falta(archivo_.GetPunto(r.punto)->LineaInicial, QStringLiteral("EventoID"),
            QStringLiteral("falta el ítem de tipo %1 %2 con el evento %3 en el punto %4")
                .arg(r.tipo)
                .arg(QLatin1String(r.tabla))
                .arg(r.desde)
                .arg(r.punto));
  }
  // Second pass: any number that is neither 0 nor an action target must be foreseen by an entry of
  // this file; the table is not compared here.
  for (const TItemLeido& leido : items_) {
    const int evento = leido.item->Entero(P::EventoID);
    if (evento == 0 || EsDestino(evento)) continue;
    bool previsto = false;
    for (const TReservado& r : kReservados)
      previsto |= nombre_ == QLatin1String(r.archivo) && leido.punto == r.punto &&
                  leido.item->Tipo() == r.tipo && evento >= r.desde && evento <= r.hasta;
    if (!previsto)
      Falta(leido.item->GetID(), QStringLiteral("EventoID"),
            QStringLiteral("%1 está fuera del plan de eventos").arg(evento));
  }
}

void TRevision::Acciones(const TItemLeido& leido) {
  const TItem& item = leido.item;
  const QStringList lineas = item->Lista(P::Acciones);
  if (lineas.isEmpty()) return;
  const int linea = item->GetID();
  const QString atributo = QStringLiteral("Acciones");
  // Actions on a hidden detail point are reported, and the checks below still run.
  if (!archivo_.GetPunto(leido.punto)->VisibleArchivo)
    Falta(linea, atributo, QStringLiteral("las acciones de un punto de detalle alcanzan la hoja"));
  // Syntax faults come first, one for each invalid line, before the readable actions are checked.
  for (const QString& invalida : plxAccionesInvalidas(lineas)) Falta(linea, atributo, invalida);
  const std::vector<TplxAccion> acciones = plxLeerAcciones(lineas);
  std::map<int, int> disparadores;
  for (const TplxAccion& accion : acciones)
    for (const int destino : accion.Eventos) {
      // disparadores counts each target across all of this item's actions; only option titles
      // reject repeats, and every extra occurrence adds its own fault, so a target listed three
      // times gives two.
      if (++disparadores[destino] > 1 && item->Tipo() == tiTituloOpciones)
        Falta(linea, atributo, QStringLiteral("dos disparadores para %1").arg(destino));
      if (!EsDestino(destino))
        Falta(linea, atributo, QStringLiteral("%1 está fuera del plan de eventos").arg(destino));
      bool existe = false;
      // Every item of the file is scanned, so two items carrying the target are both checked.
      for (const TItemLeido& otro : items_) {
        const int evento = otro.item->Entero(P::EventoID);
        if (evento == destino) {
          existe = true;
          // A grid may not be the receiver of an action.
          if (otro.item->Tipo() == tiGrilla || otro.item->Tipo() == tiGrillaABM)
            Falta(linea, atributo, QStringLiteral("%1 es una grilla").arg(destino));
        } else if (evento != 0 && plxPlegarNumero(evento) == destino) {
          // An item whose different event number plxPlegarNumero maps onto the target is reported
          // as a clash.
          Falta(linea, atributo, QStringLiteral("%1 coincide con %2").arg(destino).arg(evento));
        }
      }
      // A target that no item carries is reported once for each time it appears in the actions.
      if (!existe) Falta(linea, atributo, QStringLiteral("ningún ítem lleva %1").arg(destino));
    }
}

// Lists that go together have one entry each; a grid of components has a field per cell.
void TRevision::Listas(const TItemLeido& leido) {
  const TItem& item = leido.item;
  const int tipo = item->Tipo();
  const int linea = item->GetID();
  // Each grid column needs a title and a width, so Campos, Titulos and Medidas must have equal
  // length.
  if (tipo == tiGrilla || tipo == tiGrillaABM) {
    const qsizetype campos = item->Lista(P::Campos).size();
    if (item->Lista(P::Titulos).size() != campos || item->Lista(P::Medidas).size() != campos)
      Falta(linea, QStringLiteral("Titulos"), QStringLiteral("Campos, Titulos y Medidas difieren"));
  }
  // Option lists pair each shown text with its stored value.
  if ((tipo == tiOpciones || tipo == tiTituloOpciones) &&
      item->Lista(P::Items).size() != item->Lista(P::Valores).size())
    Falta(linea, QStringLiteral("Valores"), QStringLiteral("Items y Valores difieren"));
  if (tipo == tiGrillaComp) {
    // Rows less title rows, times columns plus one less title columns: Filas of 4 with TituloFilas
    // 1 and 3 columns with TituloColumnas 1 give 3 * 3 = 9 cells.
    const qsizetype celdas =
        (item->Lista(P::Filas).size() - item->Entero(P::TituloFilas)) *
        (item->Lista(P::ColumnasLista).size() + 1 - item->Entero(P::TituloColumnas));
    const QStringList campos = item->Lista(P::Campos);
    bool sobran = false;
    // Entries past the cell count pass only when empty: 9 cells with 10 fields is accepted if the
    // tenth is blank.
    for (qsizetype i = celdas; i < campos.size(); ++i) sobran |= !campos.at(i).isEmpty();
    if (campos.size() < celdas || sobran)
      Falta(linea, QStringLiteral("Campos"),
            QStringLiteral("%1 celdas para %2 campos").arg(celdas).arg(campos.size()));
  }
}

void TRevision::Requeridos(const TItemLeido& leido) {
  const TItem& item = leido.item;
  const int requerido = item->Entero(P::Requerido);
  // Only Requerido 1 and 3 are checked; any other value skips the item.
  if (requerido != 1 && requerido != 3) return;
  if (item->Texto(P::Descripcion).isEmpty())
    Falta(item->GetID(), QStringLiteral("Descripcion"),
          QStringLiteral("un ítem requerido sin descripción"));
  // A required item must be bound, so both Tabla and Campo are needed.
  if (item->Texto(P::Tabla).isEmpty() || item->Texto(P::Campo).isEmpty())
    Falta(item->GetID(), QStringLiteral("Campo"), QStringLiteral("un ítem requerido sin enlace"));
}

// An ABM grid runs its dialog in a transaction of its own exactly when the dialog holds an ABM
// grid, whose rows need the parent's key.
void TRevision::Grillas(const TItemLeido& leido) {
  const TItem& item = leido.item;
  if (item->Tipo() != tiGrillaABM) return;
  // Punto here is the dialog point this grid opens, not the point where the grid sits.
  const int punto = item->Entero(P::Punto);
  bool anidada = false;
  for (const TItemLeido& otro : items_)
    anidada |= otro.punto == punto && otro.item->Tipo() == tiGrillaABM;
  // Edicion and Transaccion must both equal anidada; one true and one false is a fault in either
  // case.
  if (item->Logico(P::Edicion) != anidada || item->Logico(P::Transaccion) != anidada)
    Falta(item->GetID(), QStringLiteral("Transaccion"),
          anidada ? QStringLiteral("el punto %1 tiene grillas ABM: lleva Edicion y Transaccion")
                        .arg(punto)
                  : QStringLiteral("el punto %1 no tiene grillas ABM: sin Edicion ni Transaccion")
                        .arg(punto));
}

void TRevision::Fuentes(const TItemLeido& leido) {
  const QString tabla = leido.item->Texto(P::Tabla);
  for (const TFuente& f : kFuentes) {
    // Skips sources that are not the item's table, and the source's own file.
    if (tabla.compare(QLatin1String(f.fuente), Qt::CaseInsensitive) != 0 ||
        nombre_ == QLatin1String(f.archivo))
      continue;
    bool compartida = false;
    for (const TFuente& c : kFuentesCompartidas)
      compartida |= nombre_ == QLatin1String(c.archivo) && tabla == QLatin1String(c.fuente);
    if (!compartida)
      Falta(leido.item->GetID(), QStringLiteral("Tabla"),
            QStringLiteral("%1 es la fuente de %2").arg(tabla, QLatin1String(f.archivo)));
  }
}

void TRevision::Cuentas() {
  int visibles = 0, detalles = 0;
  for (int i = 0; i < archivo_.CantidadPuntos(); ++i)
    ++(archivo_.GetPunto(i)->VisibleArchivo ? visibles : detalles);
  if (visibles != cuenta_->visibles || detalles != cuenta_->detalles ||
      int(items_.size()) != cuenta_->items)
    Falta(0, QStringLiteral("Punto"),
          QStringLiteral("%1+%2 puntos y %3 ítems; el plan dice %4+%5 y %6")
              .arg(visibles)
              .arg(detalles)
              .arg(items_.size())
              .arg(cuenta_->visibles)
              .arg(cuenta_->detalles)
              .arg(cuenta_->items));
}

QStringList TRevision::Revisar() {
  try {
    Leer();
  } catch (const qv::Exception& e) {
    Falta(archivo_.LineaError() < 0 ? 0 : archivo_.LineaError(), QStringLiteral("Tipo"),
          e.Message());
    return faltas_;
  }
  // Whole-file checks run first, then the five checks for each item, then the plan's counts.
  Puntos();
  Enlaces();
  Eventos();
  for (const TItemLeido& leido : items_) {
    Acciones(leido);
    Listas(leido);
    Requeridos(leido);
    Grillas(leido);
    Fuentes(leido);
  }
  if (cuenta_) Cuentas();
  return faltas_;
}

}  // namespace

std::vector<TItemLeido> plxLeerItems(TArchivoPLX& archivo) {
  std::vector<TItemLeido> items;
  for (int i = 0; i < archivo.CantidadPuntos(); ++i) {
    archivo.Modelo()->Limpiar(false);  // the items read stay whole
    archivo.SeleccionarPunto(i, -1);
    // Item 0 of the model is cast, without a check, to the composite that holds the selected
    // point's items.
    const auto& grupo = static_cast<const TItemPuntoCompuesto&>(*archivo.Modelo()->GetItem(0));
    // Each item is paired with point index i, so the result runs in file order, point by point.
    for (const TItem& item : grupo.GetItems()) items.push_back({item, i});
  }
  return items;
}

QString plxFalta(const QString& archivo, int linea, const QString& atributo,
                 const QString& motivo) {
  return QStringLiteral("%1, línea %2, %3: %4").arg(archivo).arg(linea + 1).arg(atributo, motivo);
}

QStringList plxRevisarArchivo(const QString& ruta, const TCuentaArchivo* cuenta) {
  // A fresh TRevision per call, so faults never carry over from one file to the next.
  return TRevision(ruta, cuenta).Revisar();
}

}  // namespace plx
