/*
 * Checks a definition's required fields against live data and writes messages for the values that
 * are missing. Verificar evaluates the points' conditions and snapshots each point's and
 * sub-point's visibility into visibles_. It then collects one TCampoFaltante for each required
 * field name into campos_. Informar and Faltantes run Evaluar on every record, which checks the
 * current record, walks a grid-chosen data set, or walks a hidden detail point's records. Grupo
 * parses each group once per report and caches it. Verificar, Informar and Faltantes each hold
 * TEnCurso, so none of them can start while another runs.
 */
#include "framework/plxRequeridos.h"

#include "core/qvExcepciones.h"
#include "core/qvLog.h"
#include "framework/plxAcciones.h"
#include "framework/plxCondiciones.h"
#include "framework/plxFunciones.h"
#include "framework/plxPresentador.h"
#include "platform/db/DBCtrls.h"

#include <QCoreApplication>
#include <QList>
#include <algorithm>

namespace plx {

namespace {

// True while a check collects or reports, in any tree: the platform's events that it processes
// must not start another one.
bool enCurso = false;

// Marks a check as running for its scope. Entering while one runs throws before the flag is
// touched, so the outer check's destructor is the one that clears it.
class TEnCurso {
 public:
  TEnCurso() {
    if (enCurso) throw qv::EAbort();
    enCurso = true;
  }
  ~TEnCurso() { enCurso = false; }
  TEnCurso(const TEnCurso&) = delete;
  TEnCurso& operator=(const TEnCurso&) = delete;
};

// Raises plxVerificandoRequeridos for the scope and lowers it on leaving, including when an
// exception ends the collection.
class TVerificando {
 public:
  TVerificando() { plxVerificandoRequeridos = true; }
  ~TVerificando() { plxVerificandoRequeridos = false; }
  TVerificando(const TVerificando&) = delete;
  TVerificando& operator=(const TVerificando&) = delete;
};

// Lets the platform paint and run its timers; the user's input waits for the check's end.
void Ceder() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool SinValor(const TField& campo) {
  // A null field and a field whose text is empty both count as lacking a value.
  return campo.IsNull() || campo.AsString().isEmpty();
}

TDataSet* DatosDe(const QList<TDataSource*>& tablas, const QString& nombre) {
  // An unknown source name gives no data set rather than failing.
  const TDataSource* fuente = plxBuscarEnLista(tablas, nombre);
  return fuente ? fuente->DataSet() : nullptr;
}

// Opens a closed data set after its master chain; its own failure to open goes to the caller.
TDataSet* Abierto(TDataSet* datos) {
  if (datos && !datos->Active()) {
    plxAbrirTabla(datos->MasterSource());
    datos->Open();
  }
  return datos;
}

// The value must be non-null and convert as a whole to int; a null variant or a text such as "x"
// gives none.
std::optional<int> Entero(const QVariant& valor) {
  bool ok = false;
  const int numero = valor.toInt(&ok);
  if (valor.isNull() || !ok) return std::nullopt;
  return numero;
}

bool EsEntero(TFieldType tipo) {
  // Only the small, plain and large integer field types count; a lookup key of any other type
  // makes the key list drive no action.
  return tipo == ftSmallint || tipo == ftInteger || tipo == ftLargeint;
}

// The value by which an item's list control drives its actions on the screen, as the control
// would show the stored value; none for the items whose control drives none.
struct TValorAccion {
  // The kind of control whose actions are evaluated.
  TplxControlAccion control;
  // The stored value as that control reads it; none when it would show no selection.
  std::optional<int> valor;
};

std::optional<TValorAccion> ValorAccion(const TItemPuntoComponente& item,
                                        const QList<TDataSource*>& tablas) {
  // A null data set stays null through Abierto, and then no field is looked for.
  TDataSet* datos = Abierto(DatosDe(tablas, item.Texto(Propiedad::Tabla)));
  const TField* campo = datos ? datos->FindField(item.Texto(Propiedad::Campo)) : nullptr;
  const bool soloLectura = item.Logico(Propiedad::SoloLectura);
  switch (item.Tipo()) {
    case tiCasilla:
    case tiTituloCasilla:
      // An unbound check box drives its actions by its designed Marcado state, whatever
      // SoloLectura says; a bound read-only one drives none.
      if (!datos) return TValorAccion{TplxControlAccion::Casilla, item.Logico(Propiedad::Marcado)};
      if (soloLectura) return std::nullopt;
      // A missing or null field counts as unchecked.
      return TValorAccion{TplxControlAccion::Casilla,
                          campo && !campo->IsNull() && campo->AsBoolean()};
    case tiOpciones:
    case tiTituloOpciones: {
      if (soloLectura) return std::nullopt;
      const QStringList items = item.Lista(Propiedad::Items);
      const QStringList valores = item.Lista(Propiedad::Valores);
      // Only as many values as there are captions count: with 3 items and 5 values, the stored
      // value is looked up among the first 3 values.
      const qsizetype cantidad = std::min(items.size(), valores.size());
      return TValorAccion{TplxControlAccion::Opciones,
                          IndexOfValue(valores.mid(0, cantidad), campo)};
    }
    case tiLista:
    case tiTituloLista:
      // Read-only lists and lists bound to a date field drive no action; otherwise the stored
      // value must be an integer.
      if (soloLectura || (campo && campo->DataType() == ftDate)) return std::nullopt;
      return TValorAccion{TplxControlAccion::ListaDatos,
                          campo ? Entero(campo->AsVariant()) : std::nullopt};
    case tiListaClave: {
      if (soloLectura) return std::nullopt;
      const QString clave = item.Texto(Propiedad::CampoClave);
      // With a key field named, the lookup data set must open and hold that field with an integer
      // type, or no action is driven; with none named, the stored value is taken as it is.
      if (!clave.isEmpty()) {
        const TDataSet* lista = Abierto(DatosDe(tablas, item.Texto(Propiedad::TablaLookup)));
        const TField* campoClave = lista ? lista->FindField(clave) : nullptr;
        if (!campoClave || !EsEntero(campoClave->DataType())) return std::nullopt;
      }
      return TValorAccion{TplxControlAccion::Lookup,
                          campo ? Entero(campo->AsVariant()) : std::nullopt};
    }
    default:
      return std::nullopt;
  }
}

QString Capitalizado(QString texto) {
  // Only the first character is raised, so "punto 2" becomes "Punto 2"; an empty text stays empty.
  if (!texto.isEmpty()) texto[0] = texto[0].toUpper();
  return texto;
}

QString NombreDe(const TPunto& punto) {
  return punto.Nombre.isEmpty() ? punto.Titulo : punto.Nombre;
}

}  // namespace

// ---- TCampoFaltante ----

QString TCampoFaltante::Descripcion() const {
  return descripcion_.isEmpty() ? QStringLiteral("información") : descripcion_;
}

QString TCampoFaltante::DescripcionConArticulo() const {
  // Rows are chosen by Plural and columns by Articulo: Plural false with Articulo true gives "el
  // ".
  static const char* const kArticulos[2][2] = {{"la ", "el "}, {"las ", "los "}};
  return QLatin1String(kArticulos[Plural][Articulo]) + Descripcion();
}

TField* TCampoFaltante::Campo() const {
  // The field counts only while its data set still exists: datos_ is a QPointer, which is cleared
  // when that set is destroyed, so a field of a freed set gives none.
  return datos_ ? campo_ : nullptr;
}

void TCampoFaltante::SetCampo(TField* campo) {
  campo_ = campo;
  // The data set is taken from the field itself, so the pair always agrees; a null field clears
  // both.
  datos_ = campo ? campo->DataSet() : nullptr;
}

TDataSet* TCampoFaltante::DataSet() const {
  return datos_;
}

QString TCampoFaltante::NombreCampo() const {
  const TField* campo = Campo();
  return campo ? campo->FieldName() : QStringLiteral("(Desconocido)");
}

// ---- TArbolCamposFaltantes ----

TArbolCamposFaltantes::TArbolCamposFaltantes(TComponentePresentadorMVP& presentador)
    : presentador_(presentador) {}

void TArbolCamposFaltantes::Verificar(const TListaModulos& modulos) {
  // The running guard is taken first, so a nested call aborts before plxVerificandoRequeridos or
  // any list changes.
  const TEnCurso enCurso;
  const TVerificando verificando;
  campos_.clear();
  grupos_.clear();
  presentador_.GetModulos() = modulos;
  TArchivoPLX& archivo = presentador_.GetArchivo();
  // EvaluarCondiciones sets the points' Visible flags. They are copied right after, the point's
  // flag first and then one per sub-point; Grupo writes this copy back before each parse.
  EvaluarCondiciones(archivo, plxValorEnModulos(modulos));
  visibles_.clear();
  for (int p = 0; p < archivo.CantidadPuntos(); ++p) {
    const TPunto& punto = *archivo.GetPunto(p);
    std::vector<bool> visibles{punto.Visible};
    for (const auto& subPunto : punto.SubPuntos) visibles.push_back(subPunto->Visible);
    visibles_.push_back(std::move(visibles));
  }

  const auto mostrar = [this](int p, int s) {
    bool mostrar = true;
    if (AlMostrarPuntoVerificacion) AlMostrarPuntoVerificacion({-1, -1}, {p, s}, mostrar);
    return mostrar;
  };
  // Each point is parsed into a model of its own, and the model's first item is taken as the
  // point's group.
  const auto recolectar = [&](int p, int s, const TPunto& punto) {
    if (presentador_.AlEstadoCarga) presentador_.AlEstadoCarga({p, s}, fcoCrearCompuesto);
    const auto modelo = std::make_shared<TItemPuntoCompuesto>();
    plxLeerItems(*modelo, archivo, &punto);
    Recolectar(static_cast<const TItemPuntoCompuesto&>(*modelo->GetItem(0)), p, s);
  };
  for (int p = 0; p < archivo.CantidadPuntos(); ++p) {
    if (!mostrar(p, -1)) continue;
    const TPunto& punto = *archivo.GetPunto(p);
    recolectar(p, -1, punto);
    for (int s = 0; s < punto.CantidadSubPuntos(); ++s)
      if (mostrar(p, s)) recolectar(p, s, *punto.GetSubPunto(s));
  }
}

void TArbolCamposFaltantes::Recolectar(const TItemPuntoCompuesto& grupo, int punto, int subPunto) {
  const QString archivo = presentador_.GetArchivo().NombreArchivo();
  for (const TItem& item : grupo.GetItems()) {
    // Plain groups are passed by. Only items bound to a table with Requerido exactly 1 are
    // collected.
    if (!item->TienePropiedadesHoja()) continue;
    const QString tabla = item->Texto(Propiedad::Tabla);
    if (tabla.isEmpty() || item->Entero(Propiedad::Requerido) != 1) continue;
    // Events are processed once per required item, so the screen keeps painting through a long
    // definition.
    Ceder();
    TDataSet* datos = DatosDe(presentador_.GetTablas(), tabla);
    // An ABM grid names many fields and gives one record per field; every other item names a
    // single field.
    const QStringList nombres = item->Tipo() == tiGrillaABM
                                    ? item->Lista(Propiedad::Campos)
                                    : QStringList{item->Texto(Propiedad::Campo)};
    for (const QString& nombre : nombres) {
      TCampoFaltante campo;
      // A missing source or field leaves Campo() empty; the record is still kept, and Evaluar
      // skips it later.
      campo.SetCampo(datos ? datos->FindField(nombre) : nullptr);
      campo.Punto = punto;
      campo.SubPunto = subPunto;
      campo.ID = item->GetID();
      campo.EventoID = item->Entero(Propiedad::EventoID);
      campo.SetDescripcion(item->Texto(Propiedad::Descripcion));
      campo.Plural = item->Logico(Propiedad::Plural);
      campo.Articulo = item->Logico(Propiedad::Articulo);
      campo.Archivo = archivo;
      campo.Tabla = tabla;
      campo.NombreCampoItem = nombre;
      if (!campo.Campo())
        qv::qvRegistrarLog(
            QStringLiteral("Verificación de %1: el ítem de la línea %2 pide %3.%4, que no existe; "
                           "no se verifica.")
                .arg(plxNombreSinCarpeta(archivo))
                .arg(campo.ID + 1)
                .arg(tabla, nombre));
      campos_.push_back(std::move(campo));
    }
  }
}

void TArbolCamposFaltantes::Informar(QStringList& mensajes, const QString& fuente,
                                     const TListaModulos& modulos) {
  const TEnCurso enCurso;
  // The cached groups are dropped, so this report parses the screen afresh against the current
  // data.
  grupos_.clear();
  TDataSet* datosFuente = DatosDe(presentador_.GetTablas(), fuente);
  plxAbrirTabla(plxBuscarFuente(modulos, fuente));
  // The count before appending marks where the sheet line goes if any message follows.
  const qsizetype antes = mensajes.size();
  if (datosFuente) {
    // The master's data set is opened before the source itself.
    if (TDataSource* maestro = datosFuente->MasterSource()) Abierto(maestro->DataSet());
    Abierto(datosFuente);
    // Key texts for the "!Ficha" headings come only from a navigator that is the first item of
    // point 0's group; otherwise a heading shows only the number.
    const TItemPuntoCompuesto* portada = presentador_.CantidadPuntos() > 0 ? &Grupo(0) : nullptr;
    const TItem primero = portada && portada->Cantidad() > 0 ? portada->GetItem(0) : nullptr;
    std::optional<QStringList> claves;
    if (primero && primero->Tipo() == tiNavegadorABM) claves = primero->Lista(Propiedad::CamposABM);
    // The source's position is saved and restored after the walk, as long as the bookmark is still
    // valid.
    const TBookmark marca = datosFuente->Bookmark();
    int numero = 1;
    // Records are numbered from 1, in the order that First and Next visit them.
    for (datosFuente->First(); !datosFuente->Eof(); datosFuente->Next(), ++numero) {
      if (presentador_.AlEstadoCarga) presentador_.AlEstadoCarga({-1, -1}, fcoCargarTabla);
      Ceder();
      ComponerMensajes(mensajes, numero, claves ? &*claves : nullptr, datosFuente);
    }
    if (datosFuente->BookmarkValid(marca)) datosFuente->GotoBookmark(marca);
  } else {
    // Without the source, a single composition runs with no sheet number and no record.
    ComponerMensajes(mensajes, -1, nullptr, nullptr);
  }
  Ceder();
  // When nothing was added the sheet line is left out; otherwise it goes before this sheet's
  // messages.
  if (mensajes.size() == antes) return;
  const TFicha& ficha = presentador_.GetFicha();
  mensajes.insert(antes,
                  QStringLiteral("!!") + ficha.Titulo + QStringLiteral(" - ") + ficha.Detalle);
}

void TArbolCamposFaltantes::ComponerMensajes(QStringList& mensajes, int numero,
                                             const QStringList* camposClave, TDataSet* fuente) {
  QStringList propios;
  if (AlComponerMensajes) AlComponerMensajes(numero_, propios);
  for (const TCampoFaltante& campo : campos_) {
    const TEvaluacion evaluacion = Evaluar(campo, fuente);
    // A current-record check names the point or sub-point once. Walked checks list the records
    // that lack the value: records 1, 2, 3 and 5 give "(Detalles 1 al 3, 5)".
    if (evaluacion.modo == TModo::Actual && evaluacion.faltaActual) {
      propios << QStringLiteral("%1 - Completar %2.")
                     .arg(NombrePunto(campo, false), campo.DescripcionConArticulo());
    } else if (!evaluacion.fichas.isEmpty()) {
      const QString plural = evaluacion.fichas.size() > 1 ? QStringLiteral("s") : QString();
      propios << QStringLiteral("%1 (Detalle%2): Completar %3.")
                     .arg(Capitalizado(NombrePunto(campo, evaluacion.modo == TModo::Detalle)),
                          plural + u' ' + plxRangosFichas(evaluacion.fichas),
                          campo.DescripcionConArticulo());
    }
  }
  // The sort is case-insensitive and stable, so messages that differ only in case keep their
  // order.
  std::stable_sort(propios.begin(), propios.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  if (propios.isEmpty()) return;
  if (numero != -1) {
    QString ficha = QStringLiteral("!Ficha ") + QString::number(numero);
    if (camposClave) {
      ficha += u':';
      for (const QString& nombre : *camposClave) {
        const TField* clave = fuente ? fuente->FindField(nombre) : nullptr;
        // Each key field adds a space and its text, or an empty text when the field is not found:
        // keys A and B holding x and y give "!Ficha 3: x y".
        ficha += u' ' + (clave ? clave->AsString() : QString());
      }
    }
    mensajes << ficha;
  }
  mensajes << propios;
}

TArbolCamposFaltantes::TEvaluacion TArbolCamposFaltantes::Evaluar(const TCampoFaltante& campo,
                                                                  TDataSet* fuente) {
  TEvaluacion evaluacion;
  // A record whose field was not found is not evaluated; it stays Omitido with no records.
  TDataSet* datos = Abierto(campo.Campo() ? campo.DataSet() : nullptr);
  if (!datos) return evaluacion;
  const auto recorrer = [&](TModo modo, const TItemPuntoCompuesto& grupo) {
    evaluacion.modo = modo;
    const TBookmark marca = datos->Bookmark();
    int numero = 1;
    for (datos->First(); !datos->Eof(); datos->Next(), ++numero)
      if (Falta(campo, grupo)) evaluacion.fichas << numero;
    if (datos->BookmarkValid(marca)) datos->GotoBookmark(marca);
  };
  // A point hidden by its condition is not demanded. Only when the definition also hides it
  // (VisibleArchivo false) is it a detail point, whose records are walked against its own group.
  if (!Visible(campo.Punto, campo.SubPunto)) {
    if (!presentador_.GetPunto(campo.Punto)->VisibleArchivo)
      recorrer(TModo::Detalle, Grupo(campo.Punto));
    return evaluacion;
  }
  // When a grid or navigator on the screen chooses the records of this field's data set, each
  // record is walked against the screen.
  if (ElegidoEnPantalla(datos, fuente)) {
    recorrer(TModo::Recorrido, Grupo(-1));
    return evaluacion;
  }
  // Otherwise only the current record is checked.
  evaluacion.modo = TModo::Actual;
  evaluacion.faltaActual = Falta(campo, Grupo(-1));
  return evaluacion;
}

bool TArbolCamposFaltantes::Falta(const TCampoFaltante& campo,
                                  const TItemPuntoCompuesto& grupo) const {
  const TField* valor = campo.Campo();
  // A field that was not found never counts as lacking a value.
  return valor && SinValor(*valor) && Exigido(campo.EventoID, grupo);
}

bool TArbolCamposFaltantes::Exigido(int eventoID, const TItemPuntoCompuesto& grupo) const {
  // The event number is folded the same way as the definitions' numbers, so 256 matches 1.
  const int evento = plxPlegarNumero(eventoID);
  // The item starts enabled. When several items act on the event, the last step in group order
  // wins.
  bool habilitado = true;
  for (const TItem& item : grupo.GetItems()) {
    if (!item->TienePropiedadesHoja()) continue;
    const QStringList lineas = item->Lista(Propiedad::Acciones);
    if (lineas.isEmpty()) continue;
    const std::vector<TplxAccion> acciones = plxLeerAcciones(lineas);
    // Items whose actions never name the event are skipped before their value is read, since
    // reading it can open data sets.
    if (std::none_of(acciones.begin(), acciones.end(),
                     [evento](const TplxAccion& a) { return a.Eventos.contains(evento); }))
      continue;
    const std::optional<TValorAccion> valor = ValorAccion(*item, presentador_.GetTablas());
    if (!valor) continue;
    for (const TplxHabilitacion& paso : plxHabilitaciones(acciones, valor->control, valor->valor))
      if (paso.Eventos.contains(evento)) habilitado = paso.Habilitar;
  }
  return habilitado;
}

const TItemPuntoCompuesto& TArbolCamposFaltantes::Grupo(int punto) {
  // The map's slot is created empty on first use. The group is parsed only then and reused until
  // the next report clears grupos_.
  auto& modelo = grupos_[punto];
  if (!modelo) {
    TArchivoPLX& archivo = presentador_.GetArchivo();
    // Before parsing, the visibility that Verificar found is written back to the points, so the
    // screen group holds exactly the points shown then. The loop stops at whichever of the
    // snapshot and the file is shorter.
    for (size_t p = 0; p < visibles_.size() && int(p) < archivo.CantidadPuntos(); ++p) {
      TPunto& descriptor = *archivo.GetPunto(int(p));
      descriptor.Visible = visibles_[p][0];
      for (size_t s = 1; s < visibles_[p].size() && s <= descriptor.SubPuntos.size(); ++s)
        descriptor.SubPuntos[s - 1]->Visible = visibles_[p][s];
    }
    modelo = std::make_shared<TItemPuntoCompuesto>();
    // -1 parses with no point given; any other number parses that point.
    plxLeerItems(*modelo, archivo, punto == -1 ? nullptr : archivo.GetPunto(punto));
  }
  return static_cast<const TItemPuntoCompuesto&>(*modelo->GetItem(0));
}

bool TArbolCamposFaltantes::Visible(int punto, int subPunto) const {
  // Out-of-range points are not visible. A sub-point is visible only when its point is and its own
  // flag, at index s + 1, is set: sub-point 0 reads visibles[1].
  if (punto < 0 || size_t(punto) >= visibles_.size()) return false;
  const std::vector<bool>& visibles = visibles_[size_t(punto)];
  return visibles[0] && (subPunto < 0 || (size_t(subPunto) + 1 < visibles.size() &&
                                          visibles[size_t(subPunto) + 1]));
}

bool TArbolCamposFaltantes::ElegidoEnPantalla(const TDataSet* datos, const TDataSet* fuente) {
  // The sheet's own source never counts as chosen on the screen, because Informar already walks it
  // record by record.
  if (datos == fuente) return false;
  const TItemPuntoCompuesto& pantalla = Grupo(-1);
  return std::any_of(
      pantalla.GetItems().begin(), pantalla.GetItems().end(), [&](const TItem& item) {
        const int tipo = item->Tipo();
        if (tipo != tiGrilla && tipo != tiGrillaABM && tipo != tiNavegadorABM) return false;
        return DatosDe(presentador_.GetTablas(), item->Texto(Propiedad::Tabla)) == datos;
      });
}

QString TArbolCamposFaltantes::NombrePunto(const TCampoFaltante& campo, bool detalle) const {
  const TPunto* punto = presentador_.GetPunto(campo.Punto);
  // A detail record or a point-level record uses the point's name; otherwise the sub-point's name
  // is used.
  if (!detalle && campo.SubPunto != -1) punto = punto->GetSubPunto(campo.SubPunto);
  return NombreDe(*punto);
}

std::vector<TplxValorFaltante> TArbolCamposFaltantes::Faltantes() {
  const TEnCurso enCurso;
  grupos_.clear();
  std::vector<TplxValorFaltante> faltantes;
  for (const TCampoFaltante& campo : campos_) {
    // With no source given, every data set chosen on the screen is walked.
    const TEvaluacion evaluacion = Evaluar(campo, nullptr);
    if (!evaluacion.faltaActual && evaluacion.fichas.isEmpty()) continue;
    const TplxValorFaltante faltante{campo.ID, campo.NombreCampo()};
    // A pair with the same ID and field name is listed only once.
    if (std::find(faltantes.begin(), faltantes.end(), faltante) == faltantes.end())
      faltantes.push_back(faltante);
  }
  return faltantes;
}

QString plxRangosFichas(const QList<int>& fichas) {
  QStringList rangos;
  // Each run of consecutive numbers becomes one range: 7, 8, 10 gives "7 al 8, 10", and an empty
  // list gives an empty text.
  for (qsizetype i = 0; i < fichas.size();) {
    qsizetype fin = i;
    while (fin + 1 < fichas.size() && fichas[fin + 1] == fichas[fin] + 1) ++fin;
    rangos << (fin == i ? QString::number(fichas[i])
                        : QStringLiteral("%1 al %2").arg(fichas[i]).arg(fichas[fin]));
    i = fin + 1;
  }
  return rangos.join(QStringLiteral(", "));
}

void plxInstalarRequeridos() {
  // The builders' current services are read, two entries are replaced, and the whole set is stored
  // back, so the other entries keep their values.
  TplxServiciosEdificador servicios = plxServiciosEdificador();
  servicios.CrearArbol = [](TComponentePresentadorMVP& presentador) {
    return std::make_shared<TArbolCamposFaltantes>(presentador);
  };
  servicios.MarcarRequeridos = [](TComponentePresentadorMVP& presentador,
                                  IArbolCamposFaltantes& arbol) {
    presentador.MarcarRequeridos(arbol);
  };
  plxFijarServiciosEdificador(std::move(servicios));
}

}  // namespace plx
