/*
 * Reads and writes the item lines of a definition file. Reading takes each "<Item" line apart with
 * a per-kind table of attribute names (TLectorTipo, built once by LectorTipo), fills a copy of
 * that kind's starting values (LeerValores) and makes the item from them. The whole read goes into
 * a new group that joins the model only after every line has been read, so a format error leaves
 * the model untouched. Writing walks the model, flattens plain groups into their children and
 * writes each item as an opening line plus "</Item>". plxEscribirItems then splices the new lines
 * in place of a point's own lines and shifts the numbers of its sub-points.
 */
#include "framework/plxFunciones.h"

#include "core/qvRelojArena.h"
#include "framework/plxMedidas.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <initializer_list>
#include <vector>

namespace plx {

// Global flags read by other code; the functions below only read plxVerificandoRequeridos and
// never set either flag.
bool plxVerificandoRequeridos = false;
bool plxImprimiendo = false;
// Set by FallaEnLinea, and reset to -1 by plxLeerItems before each read.
int plxLineaError = -1;

namespace {

using P = Propiedad;
using Lista = std::vector<Propiedad>;

const Lista kGeneralesLectura = {P::Visible, P::Nombre,       P::Ancho,     P::Alto,
                                 P::Margen,  P::AnclaDerecha, P::Alineacion};
// Has no Nombre because plxEscribirPropiedadesGenerales writes Nombre and Tipo before this list.
const Lista kGeneralesEscritura = {P::Ancho,        P::Alto,       P::Margen,
                                   P::AnclaDerecha, P::Alineacion, P::Visible};
const Lista kHoja = {
    P::Fuente,     P::FuenteSize,  P::Negrita,  P::Italica,  P::Subrayado,   P::BordePlano,
    P::Tabla,      P::Campo,       P::Longitud, P::EventoID, P::SoloLectura, P::Requerido,
    P::Referencia, P::Descripcion, P::Articulo, P::Plural,   P::Acciones,    P::IgnorarPlantilla};

// The integer properties passed through plxMedida while reading (see TLectura::medida).
const Lista kMedidas = {P::Ancho,       P::Alto,    P::Margen,          P::ColumnaAncho,
                        P::FilaAlto,    P::EncabezadoAncho, P::EncabezadoAlto};

const Lista kGrillaLectura = {P::Campos,       P::Titulos, P::Medidas, P::AutoAjustarColumnas,
                              P::TiposTotales, P::Totales};

// The kind attributes of each code, in reading and in writing order.
struct TAtributosTipo {
  Lista lectura;
  Lista escritura;
};

// Indexed by kind code, so its entries follow the codes 0 to kCantidadTipos - 1. Reading and
// writing may list the same names in different orders; only writing depends on the order, because
// it fixes the attribute order of each line.
const TAtributosTipo kTipos[kCantidadTipos] = {
    /* 0 */ {{P::Titulo, P::Punto}, {P::Titulo, P::Punto}},
    /* 1 */ {{P::Autollenado, P::Calculado}, {P::Autollenado, P::Calculado}},
    /* 2 */ {{P::Items}, {P::Items}},
    /* 3 */ {{}, {}},
    /* 4 */ {{P::Items, P::Valores, P::Columnas}, {P::Items, P::Valores, P::Columnas}},
    /* 5 */
    {kGrillaLectura,
     {P::Campos, P::Titulos, P::Medidas, P::AutoAjustarColumnas, P::Totales, P::TiposTotales}},
    /* 6 */
    {{P::Titulo, P::Punto, P::Autollenado, P::Calculado},
     {P::Titulo, P::Punto, P::Autollenado, P::Calculado}},
    /* 7 */ {{P::Titulo, P::Punto, P::Items}, {P::Titulo, P::Punto, P::Items}},
    /* 8 */ {{P::Titulo, P::Punto}, {P::Titulo, P::Punto}},
    /* 9 */
    {{P::Titulo, P::Punto, P::Items, P::Valores, P::Columnas},
     {P::Titulo, P::Punto, P::Items, P::Valores, P::Columnas}},
    /* 10 */
    {{P::Campos, P::Titulos, P::Medidas, P::AutoAjustarColumnas, P::TiposTotales, P::Totales,
      P::Punto, P::TablaABM, P::CampoABM, P::BotonModificar, P::BotonAgregar, P::BotonEliminar,
      P::Edicion, P::Transaccion},
     {P::Campos, P::Titulos, P::Medidas, P::AutoAjustarColumnas, P::Punto, P::TablaABM,
      P::BotonModificar, P::Transaccion, P::Edicion, P::Totales, P::TiposTotales, P::BotonAgregar,
      P::BotonEliminar, P::CampoABM}},
    /* 11 */ {{}, {}},
    /* 12 */
    {{P::Filas, P::ColumnasLista, P::Campos, P::ColumnaAncho, P::TituloColumnas, P::TituloFilas,
      P::EncabezadoAlto, P::EncabezadoAncho, P::FilasTotal, P::ColumnasTotal, P::FilasCalculadas,
      P::ColumnasCalculadas, P::FilaAlto, P::TablaLookup, P::CampoLookup, P::CampoClave},
     {P::ColumnasLista, P::Filas, P::Campos, P::ColumnaAncho, P::FilaAlto, P::TituloColumnas,
      P::TituloFilas, P::EncabezadoAncho, P::EncabezadoAlto, P::FilasTotal, P::ColumnasTotal,
      P::FilasCalculadas, P::ColumnasCalculadas, P::TablaLookup, P::CampoLookup, P::CampoClave}},
    /* 13 */
    {{P::Titulo, P::Punto, P::TablaABM, P::BotonTipo, P::MostrarImagen},
     {P::Titulo, P::BotonTipo, P::Punto, P::TablaABM, P::MostrarImagen}},
    /* 14 */ {{}, {}},
    /* 15 */ {{P::Frame}, {P::Frame}},
    /* 16 */
    {{P::TablaLookup, P::CampoLookup, P::CampoClave, P::PostAlDesactivar},
     {P::TablaLookup, P::CampoLookup, P::CampoClave, P::PostAlDesactivar}},
    /* 17 */
    {{P::Punto, P::Autollenado, P::Calculado, P::CampoClave, P::CampoSeleccion, P::TablaSeleccion,
      P::MostrarPunto, P::CampoOtro, P::CampoAsignar},
     {P::Autollenado, P::Calculado, P::CampoSeleccion, P::TablaSeleccion, P::Punto, P::MostrarPunto,
      P::CampoOtro, P::CampoAsignar, P::CampoClave}},
    /* 18 */
    {{P::CamposABM, P::DescripcionABM, P::MostrarABM},
     {P::CamposABM, P::DescripcionABM, P::MostrarABM}},
};

const QString kErrorTipo =
    QStringLiteral("Error de formato PLX. No existe el tipo de componente especificado.");
const QString kErrorGeneral =
    QStringLiteral("Error de formato PLX. No se pudo leer una propiedad general del componente.");
const QString kErrorAvanzada =
    QStringLiteral("Error de formato PLX. No se pudo leer una propiedad avanzada del componente.");
const QString kErrorArchivo = QStringLiteral(
    "El archivo %1 no pudo ser procesado correctamente. Es posible que esté corrompido o que su "
    "versión sea distinta a la de esta aplicación.");

[[noreturn]] void FallaEnLinea(const QString& mensaje, int linea) {
  plxLineaError = linea;
  EplxFormato error(mensaje + QStringLiteral("\r\n\r\nEn línea: ") + QString::number(linea + 1));
  error.Linea = linea;
  throw error;
}

// How the reader takes the attributes of one kind: which property each name sets and in which
// group, and the values an item starts from (its class's own, with the format's value of every
// attribute it reads: what a line without that attribute gives).
struct TLectorTipo {
  struct TLectura {
    Propiedad propiedad;
    TipoValor tipo;
    bool avanzada;  // a kind attribute, not a general or leaf one
    bool medida;    // a size or margin, kept within what a widget takes
  };
  // The reading of a name, or none.
  const TLectura* Buscar(QStringView nombre, quint32 clave) const {
    // Linear probing from the name's home slot. The loop ends only at an empty slot or a match, so
    // the table must never fill up.
    for (size_t i = Posicion(clave);; i = (i + 1) % kPosiciones) {
      const TEntrada& entrada = tabla[i];
      if (entrada.nombre.isNull()) return nullptr;
      // The key is compared first, so the name comparison runs only when the keys are equal.
      if (entrada.clave == clave && TAtributos::MismoNombre(nombre, entrada.nombre))
        return &entrada.lectura;
    }
  }
  // Adding a name that is already present overwrites its entry instead of taking a second slot.
  void Agregar(Propiedad p, bool avanzada) {
    const QStringView nombre(plxDefinicion(p).nombre);
    const quint32 clave = TAtributos::ClaveDe(nombre);
    size_t i = Posicion(clave);
    while (!tabla[i].nombre.isNull() && tabla[i].nombre != nombre) i = (i + 1) % kPosiciones;
    const bool medida = std::find(kMedidas.begin(), kMedidas.end(), p) != kMedidas.end();
    tabla[i] = {clave, nombre, {p, plxDefinicion(p).tipo, avanzada, medida}};
  }

  // Open addressing by the key of the name; a kind reads fewer than half as many names.
  static constexpr size_t kPosiciones = 128;
  // Keeps the top 7 bits of the 32-bit product, which gives 0 to 127, one value per slot of the
  // 128.
  static size_t Posicion(quint32 clave) { return (clave * 0x9E3779B1u) >> 25; }
  struct TEntrada {
    quint32 clave = 0;
    QStringView nombre;
    TLectura lectura{};
  };
  std::array<TEntrada, kPosiciones> tabla{};
  // The values a line starts from before its pairs are applied.
  TValores inicio;
};

const TLectorTipo& LectorTipo(int tipo) {
  // Built once, on the first call, for every kind. Each kind starts from the values of an empty
  // item of that kind. Every name it reads is then reset to its file default: an empty text or
  // list, 0, or the property's porDefectoEnArchivo.
  static const auto lectores = [] {
    std::array<TLectorTipo, kCantidadTipos> resultado;
    for (int t = 0; t < kCantidadTipos; ++t) {
      TLectorTipo& lector = resultado[size_t(t)];
      const TItem muestra = plxCrearItemVacio(t);
      lector.inicio = muestra->Valores();
      const auto agregar = [&lector](const Lista& lista, bool avanzada) {
        for (Propiedad p : lista) {
          const TDefinicionPropiedad& definicion = plxDefinicion(p);
          lector.Agregar(p, avanzada);
          switch (definicion.tipo) {
            case TipoValor::Texto:
              lector.inicio.Poner(p, QString());
              break;
            case TipoValor::Entero:
              lector.inicio.Poner(p, 0);
              break;
            case TipoValor::Logico:
              lector.inicio.Poner(p, definicion.porDefectoEnArchivo);
              break;
            case TipoValor::Lista:
              lector.inicio.Poner(p, QStringList());
              break;
          }
        }
      };
      // Order of adding: general, then leaf when the kind's empty item carries leaf properties,
      // then the kind's own attributes. A name added twice keeps the avanzada flag of its last
      // list.
      agregar(kGeneralesLectura, false);
      if (muestra->TienePropiedadesHoja()) agregar(kHoja, false);
      agregar(kTipos[t].lectura, true);
    }
    return resultado;
  }();
  // No range check: the caller must pass a valid code, as plxLeerPropiedadesAvanzadas does after
  // it checks.
  return lectores[size_t(tipo)];
}

// The values of one line for an item of the kind: each pair read once into its property's slot,
// the first pair of a name counting; texts and lists stay slices of the line when the line
// outlives the values (retenida). The line's number names it in the error of an integer that
// cannot be read (a general or leaf one before a kind one).
TValores LeerValores(const TAtributos& atributos, const TLectorTipo& lector, int linea,
                     bool retenida) {
  TValores valores = lector.inicio;
  // Marks the properties already set, so a name repeated on the line counts only once, at its
  // first appearance.
  std::bitset<size_t(Propiedad::Cantidad)> leidas;
  bool fallaGeneral = false, fallaAvanzada = false;
  // Names the reader does not know are skipped without error.
  atributos.ParaCada([&](QStringView nombre, QStringView crudo, quint32 clave) {
    const TLectorTipo::TLectura* encontrada = lector.Buscar(nombre, clave);
    if (!encontrada || leidas.test(size_t(encontrada->propiedad))) return;
    const Propiedad p = encontrada->propiedad;
    leidas.set(size_t(p));
    switch (encontrada->tipo) {
      case TipoValor::Texto:
        // With retenida, only a slice of the line is stored, so the line must outlive the values;
        // otherwise the text is decoded into its own string.
        if (retenida)
          valores.PonerCrudo(p, crudo);
        else
          valores.Poner(p, TAtributos::TextoDe(crudo));
        break;
      case TipoValor::Entero:
        // A size property is passed through plxMedida, for example Ancho or Margen. Any other
        // integer is stored as read.
        if (const auto entero = TAtributos::EnteroDe(crudo))
          valores.Poner(p, encontrada->medida ? plxMedida(*entero) : *entero);
        else
          (encontrada->avanzada ? fallaAvanzada : fallaGeneral) = true;
        break;
      case TipoValor::Logico:
        valores.Poner(p, TAtributos::LogicoDe(crudo));
        break;
      case TipoValor::Lista:
        if (retenida)
          valores.PonerCrudo(p, crudo);
        else
          valores.Poner(p, TAtributos::ListaDe(crudo));
        break;
    }
  });
  // When both groups fail, the general error is the one thrown.
  if (fallaGeneral) FallaEnLinea(kErrorGeneral, linea);
  if (fallaAvanzada) FallaEnLinea(kErrorAvanzada, linea);
  return valores;
}

// Writes the values of the properties through the item, in the order given.
void Repartir(const TValores& valores, TItemPuntoComponente& item, const Lista& lista) {
  for (Propiedad p : lista) {
    // Each property is written with the accessor for its value type, so the values must hold that
    // type for every listed property.
    switch (plxDefinicion(p).tipo) {
      case TipoValor::Texto:
        item.Escribir(p, valores.Texto(p));
        break;
      case TipoValor::Entero:
        item.Escribir(p, valores.Entero(p));
        break;
      case TipoValor::Logico:
        item.Escribir(p, valores.Logico(p));
        break;
      case TipoValor::Lista:
        item.Escribir(p, valores.Lista(p));
        break;
    }
  }
}

void EscribirAtributos(QString& linea, const TItemPuntoComponente& item, const Lista& lista) {
  for (Propiedad p : lista) {
    const TDefinicionPropiedad& definicion = plxDefinicion(p);
    // Reads the value as a QVariant and converts it to the property's type before writing, so the
    // attribute is written in that type's form.
    const QVariant valor = item.Leer(p);
    switch (definicion.tipo) {
      case TipoValor::Texto:
        plxEscribirAtributo(linea, definicion.nombre, valor.toString());
        break;
      case TipoValor::Entero:
        plxEscribirAtributo(linea, definicion.nombre, valor.toInt());
        break;
      case TipoValor::Logico:
        plxEscribirAtributo(linea, definicion.nombre, valor.toBool());
        break;
      case TipoValor::Lista:
        plxEscribirAtributo(linea, definicion.nombre, valor.toStringList());
        break;
    }
  }
}

// Reads the item lines from desde to hasta inclusive.
void LeerRango(TItemPuntoCompuesto& grupo, const QStringList& lineas, int desde, int hasta) {
  // Clamps both ends to the line list. A range that starts past its end reads nothing.
  hasta = std::min(hasta, int(lineas.size()) - 1);
  for (int k = std::max(desde, 0); k <= hasta; ++k)
    if (plxEsLineaItem(lineas.at(k))) plxLeerPropiedadesAvanzadas(grupo, lineas, k);
}

void LeerPuntoCompleto(TItemPuntoCompuesto& grupo, const QStringList& lineas, const TPunto& punto) {
  // While required fields are checked, a point that has sub-points reads only its own lines.
  const bool soloPropias = plxVerificandoRequeridos && !punto.SubPuntos.empty();
  const int hasta = soloPropias ? punto.FinPropio() : punto.LineaInicial + punto.CantidadLineas - 1;
  LeerRango(grupo, lineas, punto.LineaInicial + 1, hasta);
}

bool Contiene(const TPunto& punto, int id) {
  // Strict interior only: with LineaInicial 10 and CantidadLineas 5, the ids 11, 12 and 13 match,
  // and 10 and 14 do not.
  return id > punto.LineaInicial && id < punto.LineaInicial + punto.CantidadLineas - 1;
}

}  // namespace

bool plxDeclaracionValida(const QStringList& lineas) {
  return !lineas.isEmpty() && lineas.front().contains(kDeclaracion, Qt::CaseInsensitive);
}

void plxAsegurarDeclaracion(QStringList& lineas) {
  // Prepends the declaration, which shifts every existing line down by one.
  if (!plxDeclaracionValida(lineas)) lineas.prepend(QString::fromUtf16(kDeclaracion));
}

bool plxEsLineaItem(QStringView linea) {
  return plxEmpiezaCon(linea, u"<Item");
}

int plxTipoComponente(const TItemPuntoComponente& item) {
  return item.Tipo();
}

void plxLeerPropiedadesGenerales(const TAtributos& atributos, TItemPuntoComponente& item,
                                 int linea) {
  // A separator reads the general and leaf attributes and no others; a plain group the general.
  const bool hoja = item.TienePropiedadesHoja();
  const TValores valores =
      LeerValores(atributos, LectorTipo(hoja ? tiSeparador : tiCompuesto), linea, false);
  Repartir(valores, item, kGeneralesLectura);
  if (hoja) Repartir(valores, item, kHoja);
}

int plxLeerPropiedadesAvanzadas(TItemPuntoCompuesto& padre, const QStringList& lineas, int k) {
  const TAtributos atributos(lineas.at(k));
  const auto tipo = atributos.Entero(u"Tipo");
  if (!tipo) {
    // Missing Tipo: throws with an empty message and line k, and, unlike FallaEnLinea, leaves
    // plxLineaError unchanged.
    EplxFormato error{QString()};
    error.Linea = k;
    throw error;
  }
  // A plain group whose next line is "</Item>" is rejected with the same error as an unknown kind.
  const bool cierraEnSeguida = k + 1 < lineas.size() && plxEmpiezaCon(lineas.at(k + 1), u"</Item>");
  if (*tipo < 0 || *tipo >= kCantidadTipos || (*tipo == tiCompuesto && cierraEnSeguida))
    FallaEnLinea(kErrorTipo, k);
  TItem item = plxCrearItemLeido(
      *tipo, k, LeerValores(atributos, LectorTipo(*tipo), k, TArenaItems::Retiene(lineas)));
  // A grid of components must also report valid dimensions; otherwise the line fails as an
  // advanced-attribute error.
  if (*tipo == tiGrillaComp && !static_cast<TGrillaComponentes&>(*item).DimensionesValidas())
    FallaEnLinea(kErrorAvanzada, k);
  padre.Agregar(std::move(item));
  return k + 1;
}

void plxLeerItems(TItemPuntoCompuesto& modelo, TArchivoPLX& archivo, const TPunto* punto) {
  plxLineaError = -1;
  qv::TqvRelojArena espera;
  // On failure, TerminarSinAviso ends the change set without a notice.
  TCambios cambios(modelo.Sujeto());
  try {
    const QStringList& lineas = archivo.Lineas();
    const TArenaItems arena(lineas);
    auto grupo = std::make_shared<TItemPuntoCompuesto>();
    if (punto) {
      LeerPuntoCompleto(*grupo, lineas, *punto);
    } else {
      for (int i = 0; i < archivo.CantidadPuntos(); ++i) {
        const TPunto& actual = *archivo.GetPunto(i);
        // An invisible point is skipped with all its sub-points. For a visible point, its own
        // lines are read first, then each visible sub-point in full.
        if (!actual.Visible) continue;
        LeerRango(*grupo, lineas, actual.LineaInicial + 1, actual.FinPropio());
        for (const auto& subPunto : actual.SubPuntos)
          if (subPunto->Visible) LeerPuntoCompleto(*grupo, lineas, *subPunto);
      }
    }
    modelo.Agregar(grupo);
  } catch (const EplxFormato& causa) {
    cambios.TerminarSinAviso();
    EplxFormato error(kErrorArchivo.arg(plxNombreSinCarpeta(archivo.NombreArchivo())));
    error.Detalle = causa.Message();
    error.Linea = causa.Linea;
    throw error;
  }
}

QString plxEscribirPropiedadesGenerales(const TItemPuntoComponente& item) {
  // Leaves the tag open. plxEscribirItem adds the kind attributes and the closing ">".
  QString linea = QStringLiteral("<Item");
  plxEscribirAtributo(linea, u"Nombre", item.Texto(P::Nombre));
  plxEscribirAtributo(linea, u"Tipo", plxTipoComponente(item));
  EscribirAtributos(linea, item, kGeneralesEscritura);
  if (item.TienePropiedadesHoja()) EscribirAtributos(linea, item, kHoja);
  return linea;
}

void plxEscribirItem(const TItemPuntoComponente& item, QStringList& lineas,
                     const TFiltroItems& omitir) {
  // The filter is checked first, so leaving out a plain group also leaves out all its children.
  if (omitir && omitir(item)) return;
  const int tipo = plxTipoComponente(item);
  // A plain group writes no line of its own; its children are written in its place.
  if (tipo == tiCompuesto) {
    plxEscribirPropiedadesAvanzadas(static_cast<const TItemPuntoCompuesto&>(item), lineas, omitir);
    return;
  }
  QString linea = plxEscribirPropiedadesGenerales(item);
  // Indexes kTipos with the item's code, which must lie in range.
  EscribirAtributos(linea, item, kTipos[tipo].escritura);
  // Every item takes exactly two lines: the opening tag and "</Item>".
  lineas.append(linea + u'>');
  lineas.append(QStringLiteral("</Item>"));
}

void plxEscribirPropiedadesAvanzadas(const TItemPuntoCompuesto& compuesto, QStringList& lineas,
                                     const TFiltroItems& omitir) {
  for (const TItem& hijo : compuesto.GetItems()) plxEscribirItem(*hijo, lineas, omitir);
}

void plxEscribirItems(const TItemPuntoCompuesto& modelo, TArchivoPLX& archivo, TPunto& punto,
                      const TFiltroItems& omitir) {
  QStringList nuevas;
  plxEscribirPropiedadesAvanzadas(modelo, nuevas, omitir);
  QStringList& lineas = archivo.Lineas();
  const int propias = punto.FinPropio() - punto.LineaInicial;
  const int diferencia = int(nuevas.size()) - propias;
  lineas.remove(punto.LineaInicial + 1, propias);
  for (qsizetype i = 0; i < nuevas.size(); ++i)
    lineas.insert(punto.LineaInicial + 1 + i, nuevas.at(i));
  // Continuing the example, 6 new lines give a difference of 2. The point grows by 2 and each
  // sub-point starts 2 lines later, since sub-points lie after the point's own lines.
  punto.CantidadLineas += diferencia;
  for (const auto& subPunto : punto.SubPuntos) subPunto->LineaInicial += diferencia;
  plxAsegurarDeclaracion(lineas);
}

TItem plxBuscarItemPorID(const TItemPuntoCompuesto& compuesto, int id) {
  return compuesto.Buscar(id);
}

TItem plxItemAnterior(const TItemPuntoComponente& item) {
  const TItemPuntoCompuesto* padre = item.GetPadre();
  if (!padre) return nullptr;
  const auto& hijos = padre->GetItems();
  // Starts at 1, so the first child gets null. It also returns null when the item has no parent or
  // is not among the parent's children (matched by address).
  for (size_t i = 1; i < hijos.size(); ++i)
    if (hijos[i].get() == &item) return hijos[i - 1];
  return nullptr;
}

TPunto* plxPuntoDeItem(const TItemPuntoComponente& item, const TArchivoPLX& archivo) {
  const int id = item.GetID();
  for (int i = 0; i < archivo.CantidadPuntos(); ++i) {
    TPunto* punto = archivo.GetPunto(i);
    if (!Contiene(*punto, id)) continue;
    // A point marked SiempreActivado claims the id even when one of its sub-points contains it.
    // Otherwise the containing sub-point wins, and the point itself is returned when no sub-point
    // contains the id.
    if (!punto->SiempreActivado)
      for (const auto& subPunto : punto->SubPuntos)
        if (Contiene(*subPunto, id)) return subPunto.get();
    return punto;
  }
  return nullptr;
}

int plxSiguienteID() {
  // One counter for the whole process, never reset, so ids from later calls keep rising.
  static int siguiente = 0;
  return siguiente++;
}

}  // namespace plx
