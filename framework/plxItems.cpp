#include "framework/plxItems.h"

#include <algorithm>
#include <memory_resource>

namespace plx {

// The blocks of an arena: handed out in order, released together.
class TBloquesArena {
 public:
  void* Reservar(size_t bytes, size_t alineacion) { return recurso_.allocate(bytes, alineacion); }
  // The arena of the thread's innermost TArenaItems, or none.
  static std::shared_ptr<TBloquesArena> Actual() { return actual_ ? actual_->bloques_ : nullptr; }
  static thread_local TArenaItems* actual_;

 private:
  std::pmr::monotonic_buffer_resource recurso_{64 * 1024};
};

thread_local TArenaItems* TBloquesArena::actual_ = nullptr;

TArenaItems::TArenaItems()
    : anterior_(TBloquesArena::actual_), bloques_(std::make_shared<TBloquesArena>()) {
  TBloquesArena::actual_ = this;
}

TArenaItems::~TArenaItems() {
  TBloquesArena::actual_ = anterior_;
}

namespace {

// Gives an item's memory from an arena, which the item's control block keeps alive.
template <typename T>
struct TAsignadorArena {
  using value_type = T;
  explicit TAsignadorArena(std::shared_ptr<TBloquesArena> bloques) : bloques(std::move(bloques)) {}
  template <typename U>
  TAsignadorArena(const TAsignadorArena<U>& otro) : bloques(otro.bloques) {}
  T* allocate(size_t n) { return static_cast<T*>(bloques->Reservar(n * sizeof(T), alignof(T))); }
  void deallocate(T*, size_t) {}
  template <typename U>
  bool operator==(const TAsignadorArena<U>& otro) const {
    return bloques == otro.bloques;
  }
  std::shared_ptr<TBloquesArena> bloques;
};

// A new item in the thread's arena when there is one, else on the heap.
template <typename T>
std::shared_ptr<T> Nuevo() {
  if (auto bloques = TBloquesArena::Actual())
    return std::allocate_shared<T>(TAsignadorArena<T>(std::move(bloques)));
  return std::make_shared<T>();
}

using P = Propiedad;
using T = TipoValor;

constexpr TDefinicionPropiedad kPropiedades[] = {
    {u"Nombre", T::Texto, false},
    {u"Ancho", T::Entero, false},
    {u"Alto", T::Entero, false},
    {u"Margen", T::Entero, false},
    {u"AnclaDerecha", T::Logico, false},
    {u"Alineacion", T::Entero, false},
    {u"Visible", T::Logico, true},
    {u"Fuente", T::Texto, false},
    {u"FuenteSize", T::Entero, false},
    {u"Negrita", T::Logico, false},
    {u"Italica", T::Logico, false},
    {u"Subrayado", T::Logico, false},
    {u"BordePlano", T::Logico, false},
    {u"Tabla", T::Texto, false},
    {u"Campo", T::Texto, false},
    {u"Longitud", T::Entero, false},
    {u"EventoID", T::Entero, false},
    {u"SoloLectura", T::Logico, false},
    {u"Requerido", T::Entero, false},
    {u"Referencia", T::Entero, false},
    {u"Descripcion", T::Texto, false},
    {u"Articulo", T::Logico, false},
    {u"Plural", T::Logico, false},
    {u"Acciones", T::Lista, false},
    {u"IgnorarPlantilla", T::Logico, false},
    {u"Titulo", T::Texto, false},
    {u"Punto", T::Entero, false},
    {u"Autollenado", T::Logico, false},
    {u"Calculado", T::Logico, false},
    {u"Items", T::Lista, false},
    {u"Valores", T::Lista, false},
    {u"Columnas", T::Entero, false},
    {u"Columnas", T::Lista, false},
    {u"Campos", T::Lista, false},
    {u"Titulos", T::Lista, false},
    {u"Medidas", T::Lista, false},
    {u"AutoAjustarColumnas", T::Logico, false},
    {u"TiposTotales", T::Lista, false},
    {u"Totales", T::Logico, false},
    {u"TablaABM", T::Lista, false},
    {u"CampoABM", T::Texto, false},
    {u"BotonModificar", T::Logico, true},
    {u"BotonAgregar", T::Logico, true},
    {u"BotonEliminar", T::Logico, true},
    {u"Edicion", T::Logico, false},
    {u"Transaccion", T::Logico, false},
    {u"Filas", T::Lista, false},
    {u"ColumnaAncho", T::Entero, false},
    {u"TituloColumnas", T::Entero, false},
    {u"TituloFilas", T::Entero, false},
    {u"EncabezadoAlto", T::Entero, false},
    {u"EncabezadoAncho", T::Entero, false},
    {u"FilasTotal", T::Lista, false},
    {u"ColumnasTotal", T::Lista, false},
    {u"FilasCalculadas", T::Lista, false},
    {u"ColumnasCalculadas", T::Lista, false},
    {u"FilaAlto", T::Entero, false},
    {u"TablaLookup", T::Texto, false},
    {u"CampoLookup", T::Texto, false},
    {u"CampoClave", T::Texto, false},
    {u"BotonTipo", T::Entero, false},
    {u"MostrarImagen", T::Logico, true},
    {u"Frame", T::Texto, false},
    {u"PostAlDesactivar", T::Logico, false},
    {u"CampoSeleccion", T::Texto, false},
    {u"TablaSeleccion", T::Texto, false},
    {u"MostrarPunto", T::Logico, false},
    {u"CampoOtro", T::Texto, false},
    {u"CampoAsignar", T::Texto, false},
    {u"CamposABM", T::Lista, false},
    {u"DescripcionABM", T::Lista, false},
    {u"MostrarABM", T::Logico, false},
    {u"EsCelda", T::Logico, false},
    {u"Marcado", T::Logico, false},
};
static_assert(std::size(kPropiedades) == size_t(P::Cantidad));

const char16_t* const kNombresTipos[kCantidadTipos] = {
    u"Titulo",     u"Cuadro",     u"Lista",           u"Casilla",     u"Opciones",
    u"Grilla",     u"tCuadro",    u"tLista",          u"tCasilla",    u"tOpciones",
    u"GrillaABM",  u"Compuesto",  u"GrillaComp",      u"Boton",       u"Separador",
    u"Contenedor", u"ListaClave", u"CuadroSeleccion", u"NavegadorABM"};

// Each property's index among the properties of its type.
constexpr auto kIndices = [] {
  std::array<unsigned char, size_t(P::Cantidad)> indices{};
  unsigned char siguiente[4] = {};
  for (size_t p = 0; p < indices.size(); ++p) indices[p] = siguiente[int(kPropiedades[p].tipo)]++;
  return indices;
}();

constexpr size_t CantidadDeTipo(T tipo) {
  size_t cantidad = 0;
  for (const auto& definicion : kPropiedades) cantidad += definicion.tipo == tipo;
  return cantidad;
}

// Properties stored in 8 bits.
bool EsOcteto(P p) {
  return p == P::Alineacion || p == P::Requerido || p == P::BotonTipo;
}

// The value a leaf property reads as on a composite without children.
QVariant ValorVacio(P p) {
  switch (plxDefinicion(p).tipo) {
    case T::Texto:
      return QString();
    case T::Entero:
      return 0;
    case T::Logico:
      return false;
    case T::Lista:
      return QStringList();
  }
  return {};
}

bool EsPropiedadEditor(int tipoEditor, P p) {
  switch (tipoEditor) {
    case tiCuadro:
      return p == P::Autollenado || p == P::Calculado;
    case tiLista:
      return p == P::Items;
    case tiOpciones:
      return p == P::Items || p == P::Valores || p == P::Columnas;
    default:
      return false;
  }
}

int TipoEditor(int tipoCompuesto) {
  switch (tipoCompuesto) {
    case tiTituloCuadro:
      return tiCuadro;
    case tiTituloLista:
      return tiLista;
    case tiTituloCasilla:
      return tiCasilla;
    default:
      return tiOpciones;
  }
}

bool EsPropiedadGrilla(P p) {
  return p == P::AutoAjustarColumnas || p == P::Campos || p == P::Medidas || p == P::TiposTotales ||
         p == P::Titulos || p == P::Totales;
}

bool Contiene(const QStringList& lista, int numero) {
  return lista.contains(QString::number(numero));
}

}  // namespace

const TDefinicionPropiedad& plxDefinicion(Propiedad propiedad) {
  return kPropiedades[size_t(propiedad)];
}

bool plxEsPropiedadHoja(Propiedad p) {
  return p >= P::Fuente && p <= P::IgnorarPlantilla;
}

QString plxNombreTipo(int tipo) {
  return tipo >= 0 && tipo < kCantidadTipos ? QString::fromUtf16(kNombresTipos[tipo]) : QString();
}

// ---- TItemPuntoComponente

TItemPuntoComponente::TItemPuntoComponente(int tipo) : tipo_(tipo) {
  Guardar(P::Alineacion, 1);
  Guardar(P::Alto, 21);
  Guardar(P::Ancho, 200);
  Guardar(P::Margen, 10);
  Guardar(P::Visible, true);
}

TItemPuntoComponente::~TItemPuntoComponente() = default;

QVariant TItemPuntoComponente::Leer(Propiedad propiedad) const {
  return Guardado(propiedad);
}

void TItemPuntoComponente::Escribir(Propiedad propiedad, const QVariant& valor) {
  Guardar(propiedad, valor);
}

template <typename V, int N>
void TValores::TEscasos<V, N>::Poner(unsigned char i, V valor) {
  for (qsizetype k = 0; k < valores_.size(); ++k) {
    if (valores_[k].first != i) continue;
    if (valor.isEmpty())
      valores_.remove(k);
    else
      valores_[k].second = std::move(valor);
    return;
  }
  if (!valor.isEmpty()) valores_.append({i, std::move(valor)});
}

void TValores::Poner(Propiedad p, int valor) {
  enteros_[kIndices[size_t(p)]] = EsOcteto(p) ? valor & 0xFF : valor;
}

void TValores::Poner(Propiedad p, bool valor) {
  logicos_[kIndices[size_t(p)]] = valor;
}

void TValores::Poner(Propiedad p, QString valor) {
  textos_.Poner(kIndices[size_t(p)], std::move(valor));
}

void TValores::Poner(Propiedad p, QStringList valor) {
  listas_.Poner(kIndices[size_t(p)], std::move(valor));
}

int TValores::Entero(Propiedad p) const {
  static_assert(CantidadDeTipo(T::Entero) == std::tuple_size_v<decltype(enteros_)>);
  static_assert(CantidadDeTipo(T::Logico) == std::tuple_size_v<decltype(logicos_)>);
  return enteros_[kIndices[size_t(p)]];
}

bool TValores::Logico(Propiedad p) const {
  return logicos_[kIndices[size_t(p)]];
}

QString TValores::Texto(Propiedad p) const {
  return textos_.Valor(kIndices[size_t(p)]);
}

QStringList TValores::Lista(Propiedad p) const {
  return listas_.Valor(kIndices[size_t(p)]);
}

void TItemPuntoComponente::Guardar(Propiedad p, const QVariant& valor) {
  switch (plxDefinicion(p).tipo) {
    case T::Texto:
      valores_.Poner(p, valor.toString());
      break;
    case T::Entero:
      valores_.Poner(p, valor.toInt());
      break;
    case T::Logico:
      valores_.Poner(p, valor.toBool());
      break;
    case T::Lista:
      valores_.Poner(p, valor.toStringList());
      break;
  }
}

QVariant TItemPuntoComponente::Guardado(Propiedad p) const {
  switch (plxDefinicion(p).tipo) {
    case T::Texto:
      return valores_.Texto(p);
    case T::Entero:
      return valores_.Entero(p);
    case T::Logico:
      return valores_.Logico(p);
    case T::Lista:
      return valores_.Lista(p);
  }
  return {};
}

void TItemPuntoComponente::GuardarValoresHoja() {
  Guardar(P::Articulo, true);
  Guardar(P::BordePlano, true);
  Guardar(P::Fuente, QStringLiteral("Tahoma"));
  Guardar(P::FuenteSize, 8);
}

void TItemPuntoComponente::PropagarID(bool aplicar) {
  if (aplicar) SetID(GetID());
}

// ---- leaves

TItemPuntoHoja::TItemPuntoHoja(int tipo) : TItemPuntoComponente(tipo) {
  GuardarValoresHoja();
}

void TItemPuntoHoja::Escribir(Propiedad propiedad, const QVariant& valor) {
  TItemPuntoComponente::Escribir(propiedad, valor);
  if (propiedad == P::Tabla && Texto(P::Descripcion).isEmpty())
    Guardar(P::Descripcion, valor.toString());
}

THojaTitulo::THojaTitulo() : TItemPuntoHoja(tiTitulo) {
  Guardar(P::Titulo, QStringLiteral("Título"));
}

THojaCuadro::THojaCuadro() : TItemPuntoHoja(tiCuadro) {}
THojaCuadro::THojaCuadro(int tipo) : TItemPuntoHoja(tipo) {}

THojaListaDesplegable::THojaListaDesplegable() : TItemPuntoHoja(tiLista) {}
THojaListaDesplegable::THojaListaDesplegable(int tipo) : TItemPuntoHoja(tipo) {}

THojaCasillaVerificacion::THojaCasillaVerificacion() : TItemPuntoHoja(tiCasilla) {
  Guardar(P::Ancho, 20);
  Guardar(P::Alto, 20);
}

THojaListaOpciones::THojaListaOpciones() : TItemPuntoHoja(tiOpciones) {
  Guardar(P::Columnas, 2);
  Guardar(P::Items, QStringList{QStringLiteral("Sí"), QStringLiteral("No")});
  Guardar(P::Valores, QStringList{QStringLiteral("True"), QStringLiteral("False")});
  Guardar(P::Alto, 26);
  Guardar(P::Ancho, 90);
}

THojaGrilla::THojaGrilla() : TItemPuntoHoja(tiGrilla) {
  Guardar(P::AutoAjustarColumnas, true);
  Guardar(P::Campos, QStringList{QStringLiteral("idTabla"), QStringLiteral("DescripcionTabla")});
  Guardar(P::Titulos, QStringList{QStringLiteral("Código"), QStringLiteral("Descripción")});
  Guardar(P::Medidas, QStringList{QStringLiteral("80"), QStringLiteral("220")});
  Guardar(P::TiposTotales, QStringList{QString(), QString()});
  Guardar(P::Ancho, 300);
  Guardar(P::Alto, 100);
}

TBoton::TBoton() : TItemPuntoHoja(tiBoton) {
  Guardar(P::MostrarImagen, true);
  Guardar(P::Ancho, 80);
  Guardar(P::Alto, 24);
}

QVariant TBoton::Leer(Propiedad propiedad) const {
  if (propiedad == P::TablaABM && Guardado(P::TablaABM).toStringList().isEmpty())
    return QStringList{QString()};
  return TItemPuntoHoja::Leer(propiedad);
}

void TBoton::Escribir(Propiedad propiedad, const QVariant& valor) {
  TItemPuntoHoja::Escribir(propiedad, valor);
  if ((propiedad == P::Tabla || propiedad == P::Punto) &&
      Guardado(P::TablaABM).toStringList().isEmpty())
    Guardar(P::TablaABM, QStringList{Texto(P::Tabla)});
}

TSeparador::TSeparador() : TItemPuntoHoja(tiSeparador) {
  Guardar(P::Alto, 2);
  Guardar(P::AnclaDerecha, true);
}

THojaContenedora::THojaContenedora() : TItemPuntoHoja(tiContenedor) {
  Guardar(P::AnclaDerecha, true);
}

THojaListaDesplegableLookup::THojaListaDesplegableLookup() : THojaListaDesplegable(tiListaClave) {
  Guardar(P::PostAlDesactivar, true);
}

THojaCuadroSeleccion::THojaCuadroSeleccion() : THojaCuadro(tiCuadroSeleccion) {
  Guardar(P::Autollenado, true);
  Guardar(P::MostrarPunto, true);
}

TNavegadorABM::TNavegadorABM() : TItemPuntoHoja(tiNavegadorABM) {
  Guardar(P::MostrarABM, true);
  Guardar(P::AnclaDerecha, true);
  Guardar(P::Alto, 30);
  Guardar(P::Margen, 0);
}

// ---- composites

TItemPuntoCompuesto::TItemPuntoCompuesto(int tipo) : TItemPuntoComponente(tipo) {}

TItemPuntoCompuesto::~TItemPuntoCompuesto() {
  for (const TItem& hijo : hijos_)
    if (hijo->GetPadre() == this) hijo->SetPadre(nullptr);
}

void TItemPuntoCompuesto::Incorporar(qsizetype posicion, const TItem& item) {
  TCambios cambios(Sujeto());
  if (item->GetPadre() == this) return;
  if (TItemPuntoCompuesto* anterior = item->GetPadre()) anterior->Eliminar(item);
  posicion = std::clamp<qsizetype>(posicion, 0, qsizetype(hijos_.size()));
  hijos_.insert(hijos_.begin() + posicion, item);
  item->SetPadre(this);
  if (!Sujeto().GetObservadores())
    Sujeto().SetObservadores(std::make_shared<std::vector<IObservadorModelo*>>());
  item->Sujeto().SetObservadores(Sujeto().GetObservadores());
}

void TItemPuntoCompuesto::Agregar(const TItem& item) {
  Incorporar(qsizetype(hijos_.size()), item);
}

void TItemPuntoCompuesto::Insertar(int indice, const TItem& item) {
  Incorporar(indice, item);
}

void TItemPuntoCompuesto::Eliminar(const TItem& item) {
  TCambios cambios(Sujeto());
  const TItem retenido = item;
  if (retenido->GetPadre() == this) retenido->SetPadre(nullptr);
  std::erase(hijos_, retenido);
}

void TItemPuntoCompuesto::Limpiar(bool anidado) {
  TCambios cambios(Sujeto());
  for (auto i = qsizetype(hijos_.size()) - 1; i >= 0; --i) {
    const TItem hijo = hijos_[size_t(i)];
    if (anidado)
      if (auto* compuesto = dynamic_cast<TItemPuntoCompuesto*>(hijo.get()))
        compuesto->Limpiar(true);
    Eliminar(hijo);
  }
}

TItem TItemPuntoCompuesto::Buscar(int id) const {
  for (const TItem& hijo : hijos_)
    if (hijo->GetID() == id) return hijo;
  return nullptr;
}

void TItemPuntoCompuesto::VaciarSinAviso() {
  for (const TItem& hijo : hijos_)
    if (hijo->GetPadre() == this) hijo->SetPadre(nullptr);
  hijos_.clear();
}

// ---- composites with fixed children

TComponenteCompuesto::TComponenteCompuesto(int tipo) : TItemPuntoCompuesto(tipo) {
  GuardarValoresHoja();
  Guardar(P::Ancho, 400);
}

QVariant TComponenteCompuesto::Leer(Propiedad propiedad) const {
  if (!plxEsPropiedadHoja(propiedad)) return TItemPuntoCompuesto::Leer(propiedad);
  const TItemPuntoComponente* primero = Hijo(0);
  return primero ? primero->Leer(propiedad) : ValorVacio(propiedad);
}

void TComponenteCompuesto::Escribir(Propiedad propiedad, const QVariant& valor) {
  if (plxEsPropiedadHoja(propiedad)) {
    Guardar(propiedad, valor);
    for (const TItem& hijo : GetItems()) hijo->Escribir(propiedad, valor);
    return;
  }
  TItemPuntoCompuesto::Escribir(propiedad, valor);
  if (propiedad == P::Alto && Cantidad() >= 2)
    for (int i = 0; i < 2; ++i) GetItem(i)->Escribir(P::Alto, valor);
}

void TComponenteCompuesto::SetID(int id) {
  TItemPuntoCompuesto::SetID(id);
  for (const TItem& hijo : GetItems()) hijo->SetID(id);
}

void TComponenteCompuesto::PropagarID(bool aplicar) {
  if (!aplicar) return;
  SetID(GetID());
  for (const TItem& hijo : GetItems()) hijo->PropagarID(true);
}

// ---- title composites

QVariant TTituloCompuesto::Leer(Propiedad propiedad) const {
  if ((propiedad == P::Titulo || propiedad == P::Punto) && Hijo(0)) return Hijo(0)->Leer(propiedad);
  if (EsPropiedadEditor(TipoEditor(Tipo()), propiedad) && Hijo(1)) return Hijo(1)->Leer(propiedad);
  return TComponenteCompuesto::Leer(propiedad);
}

void TTituloCompuesto::Escribir(Propiedad propiedad, const QVariant& valor) {
  if ((propiedad == P::Titulo || propiedad == P::Punto) && Hijo(0))
    Hijo(0)->Escribir(propiedad, valor);
  else if (EsPropiedadEditor(TipoEditor(Tipo()), propiedad) && Hijo(1))
    Hijo(1)->Escribir(propiedad, valor);
  else
    TComponenteCompuesto::Escribir(propiedad, valor);
}

void TTituloCompuesto::ConstruirHijos() {
  Agregar(Nuevo<THojaTitulo>());
  const TItem editor = plxCrearItem(TipoEditor(Tipo()));
  Agregar(editor);
  editor->Escribir(P::Alineacion, 0);
  for (const TItem& hijo : GetItems()) hijo->SetID(GetID());
}

// ---- record grid

TGrillaABMCompuesto::TGrillaABMCompuesto() : TComponenteCompuesto(tiGrillaABM) {
  Guardar(P::BotonAgregar, true);
  Guardar(P::BotonEliminar, true);
  Guardar(P::BotonModificar, true);
  Guardar(P::Ancho, 385);
  Guardar(P::Alto, 100);
}

QVariant TGrillaABMCompuesto::Leer(Propiedad propiedad) const {
  if (EsPropiedadGrilla(propiedad) && Hijo(0)) return Hijo(0)->Leer(propiedad);
  if ((propiedad == P::Punto || propiedad == P::TablaABM) && Hijo(1))
    return Hijo(1)->Leer(propiedad);
  return TComponenteCompuesto::Leer(propiedad);
}

void TGrillaABMCompuesto::Escribir(Propiedad propiedad, const QVariant& valor) {
  if (EsPropiedadGrilla(propiedad)) {
    if (Hijo(0)) Hijo(0)->Escribir(propiedad, valor);
    return;
  }
  if (propiedad == P::Punto) {
    if (Cantidad() > 2)
      for (int i : {1, 2, Cantidad() - 1}) GetItem(i)->Escribir(P::Punto, valor);
    return;
  }
  if (propiedad == P::TablaABM) {
    for (int i = 1; i < Cantidad(); ++i) GetItem(i)->Escribir(P::TablaABM, valor);
    return;
  }
  if (propiedad == P::Alto) {
    TItemPuntoCompuesto::Escribir(propiedad, valor);
    if (Hijo(0)) Hijo(0)->Escribir(P::Alto, valor);
    return;
  }
  if (propiedad == P::Ancho) {
    TItemPuntoCompuesto::Escribir(propiedad, valor);
    if (Cantidad() > 1)
      Hijo(0)->Escribir(P::Ancho,
                        Entero(P::Ancho) - Hijo(1)->Entero(P::Ancho) - Hijo(1)->Entero(P::Margen));
    return;
  }
  TComponenteCompuesto::Escribir(propiedad, valor);
}

void TGrillaABMCompuesto::ConstruirHijos() {
  Agregar(Nuevo<THojaGrilla>());
  const char16_t* const titulos[] = {u"&Agregar", u"&Modificar", u"&Eliminar"};
  for (int boton = 1; boton <= 3; ++boton) {
    auto nuevo = Nuevo<TBoton>();
    nuevo->Escribir(P::Alto, 24);
    nuevo->Escribir(P::Ancho, 80);
    nuevo->Escribir(P::Margen, 5);
    nuevo->Escribir(P::Alineacion, 2);
    nuevo->SetID(GetID());
    Agregar(nuevo);
    nuevo->Escribir(P::Titulo, QString::fromUtf16(titulos[boton - 1]));
    nuevo->Escribir(P::BotonTipo, boton);
  }
  GetItem(0)->SetID(GetID());
}

// ---- grid of components

TGrillaComponentes::TGrillaComponentes() : TComponenteCompuesto(tiGrillaComp) {
  Guardar(P::Filas, QStringList{QString(), QStringLiteral("Fila1"), QStringLiteral("Fila2"),
                                QStringLiteral("Total")});
  Guardar(P::ColumnasLista, QStringList{QStringLiteral("Columna1"), QStringLiteral("Columna2"),
                                        QStringLiteral("Total")});
  Guardar(P::Campos, QStringList(9, QString()));
  Guardar(P::FilasTotal, QStringList{QStringLiteral("3")});
  Guardar(P::ColumnasTotal, QStringList{QStringLiteral("3")});
  Guardar(P::ColumnaAncho, 80);
  Guardar(P::FilaAlto, 20);
  Guardar(P::EncabezadoAncho, 80);
  Guardar(P::EncabezadoAlto, 20);
  Guardar(P::TituloFilas, 1);
  Guardar(P::TituloColumnas, 1);
  Guardar(P::Ancho, 330);
  Guardar(P::Alto, 90);
}

void TGrillaComponentes::Escribir(Propiedad propiedad, const QVariant& valor) {
  if (propiedad == P::Alto || propiedad == P::Ancho)
    TItemPuntoCompuesto::Escribir(propiedad, valor);
  else
    TComponenteCompuesto::Escribir(propiedad, valor);
}

void TGrillaComponentes::GenerarCeldas() {
  std::vector<std::pair<Propiedad, QVariant>> hoja;
  for (auto p = size_t(P::Fuente); p <= size_t(P::IgnorarPlantilla); ++p)
    hoja.emplace_back(P(p), Guardado(P(p)));
  const int eventoBase = Valores().Entero(P::EventoID);
  VaciarSinAviso();
  if (!DimensionesValidas()) return;
  TCambios cambios(Sujeto());

  const QStringList filas = Lista(P::Filas);
  QStringList columnas = Lista(P::ColumnasLista);
  columnas.prepend(QString());
  QStringList campos = Lista(P::Campos);
  const int tituloFilas = Entero(P::TituloFilas);
  const int tituloColumnas = Entero(P::TituloColumnas);
  const int filasDatos = int(filas.size()) - tituloFilas;
  const int columnasDatos = int(columnas.size()) - tituloColumnas;
  while (campos.size() <= qsizetype(filasDatos) * columnasDatos + columnasDatos)
    campos.append(QString());
  Guardar(P::Campos, campos);

  for (int r = 0; r < filas.size(); ++r) {
    for (int c = 0; c < columnas.size(); ++c) {
      const bool encabezado = r < tituloFilas || c < tituloColumnas;
      TItem celda;
      QString campo;
      if (encabezado) {
        celda = Nuevo<THojaTitulo>();
        celda->Escribir(P::EsCelda, true);
      } else {
        campo = campos.at(columnasDatos * (r - tituloFilas) + (c - tituloColumnas));
        if (campo.toLower().contains(u"lookup$"))
          celda = Nuevo<THojaListaDesplegableLookup>();
        else
          celda = Nuevo<THojaCuadro>();
      }
      for (const auto& [propiedad, valor] : hoja) celda->Escribir(propiedad, valor);
      Agregar(celda);
      if (encabezado) celda->Escribir(P::Titulo, c > 0 ? columnas.at(c) : filas.at(r));
      celda->Escribir(P::EventoID, eventoBase);
      celda->Escribir(P::BordePlano, true);
      celda->Escribir(P::Tabla, Guardado(P::Tabla));
      if (!encabezado) {
        celda->Escribir(P::Campo, campo);
        if (celda->Tipo() == tiListaClave)
          for (P p : {P::TablaLookup, P::CampoLookup, P::CampoClave})
            celda->Escribir(p, Guardado(p));
      }
      celda->Escribir(P::Alto, Entero(P::FilaAlto));
      celda->Escribir(P::Ancho, Entero(P::ColumnaAncho));
      if (c < tituloColumnas) celda->Escribir(P::Ancho, Entero(P::EncabezadoAncho));
      if (r < tituloFilas) celda->Escribir(P::Alto, Entero(P::EncabezadoAlto));
      celda->Escribir(P::Margen, r == 0 && c == 0 ? Entero(P::Margen) : 0);
      celda->Escribir(P::Alineacion, c == 0 ? 1 : 0);
      if (encabezado || celda->Tipo() != tiCuadro) continue;
      if (Contiene(Lista(P::FilasTotal), r) || Contiene(Lista(P::ColumnasTotal), c))
        celda->Escribir(P::Autollenado, true);
      if (Contiene(Lista(P::FilasCalculadas), r) || Contiene(Lista(P::ColumnasCalculadas), c))
        celda->Escribir(P::Calculado, true);
    }
  }
}

bool TGrillaComponentes::DimensionesValidas() const {
  const qint64 filas = Lista(P::Filas).size();
  const qint64 columnas = Lista(P::ColumnasLista).size() + 1;
  const int tituloFilas = Entero(P::TituloFilas);
  const int tituloColumnas = Entero(P::TituloColumnas);
  return tituloFilas >= 0 && tituloFilas <= filas && tituloColumnas >= 0 &&
         tituloColumnas <= columnas && filas * columnas <= kMaximoCeldas;
}

TItem plxCrearItem(int tipo) {
  TItem item = plxCrearItemVacio(tipo);
  if (auto* compuesto = dynamic_cast<TComponenteCompuesto*>(item.get()))
    compuesto->ConstruirHijos();
  return item;
}

TItem plxCrearItemVacio(int tipo) {
  TItem item;
  switch (tipo) {
    case tiTitulo:
      item = Nuevo<THojaTitulo>();
      break;
    case tiCuadro:
      item = Nuevo<THojaCuadro>();
      break;
    case tiLista:
      item = Nuevo<THojaListaDesplegable>();
      break;
    case tiCasilla:
      item = Nuevo<THojaCasillaVerificacion>();
      break;
    case tiOpciones:
      item = Nuevo<THojaListaOpciones>();
      break;
    case tiGrilla:
      item = Nuevo<THojaGrilla>();
      break;
    case tiTituloCuadro:
      item = Nuevo<TTituloCuadroCompuesto>();
      break;
    case tiTituloLista:
      item = Nuevo<TTituloListaCompuesto>();
      break;
    case tiTituloCasilla:
      item = Nuevo<TTituloCasillaCompuesto>();
      break;
    case tiTituloOpciones:
      item = Nuevo<TTituloOpcionesCompuesto>();
      break;
    case tiGrillaABM:
      item = Nuevo<TGrillaABMCompuesto>();
      break;
    case tiCompuesto:
      item = Nuevo<TItemPuntoCompuesto>();
      break;
    case tiGrillaComp:
      item = Nuevo<TGrillaComponentes>();
      break;
    case tiBoton:
      item = Nuevo<TBoton>();
      break;
    case tiSeparador:
      item = Nuevo<TSeparador>();
      break;
    case tiContenedor:
      item = Nuevo<THojaContenedora>();
      break;
    case tiListaClave:
      item = Nuevo<THojaListaDesplegableLookup>();
      break;
    case tiCuadroSeleccion:
      item = Nuevo<THojaCuadroSeleccion>();
      break;
    case tiNavegadorABM:
      item = Nuevo<TNavegadorABM>();
      break;
    default:
      return nullptr;
  }
  return item;
}

}  // namespace plx
