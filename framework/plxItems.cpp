/*
 * Stores the properties of the items of a form layout and builds those items from a kind number
 * and a set of values. The items are plain leaves, composites, and composites whose children are
 * fixed. TValores holds each property in a slot found through per-type tables: integers in an
 * array, logicals as bits, and texts and lists either as slices of characters kept elsewhere or as
 * owned values. Composites pass reads and writes of some properties on to their children. Those
 * with fixed children build them either empty (ConstruirHijos) or from read values (ConstruirCon),
 * splitting the values among them. While a TArenaItems is alive on a thread, the child lists of
 * composites made on that thread take their memory from its arena, whose blocks are recycled
 * through a per-thread store.
 */
#include "framework/plxItems.h"

#include "framework/plxComandos.h"
#include "framework/plxTexto.h"

#include <algorithm>
#include <memory_resource>
#include <span>

namespace plx {

namespace {

// Where arenas take their blocks from: the blocks that the thread's earlier arenas released, up to
// a bound, else the heap. Reads follow one another, so the next read finds its memory mapped
// already instead of faulting every page in again; an arena asks for the same sizes each time.
// A block goes back to the releasing thread's store.
class TReservaBloques : public std::pmr::memory_resource {
 public:
  // The one resource every arena draws from; its kept blocks are per thread, so the shared object
  // itself holds no state.
  static TReservaBloques& Instancia() {
    static TReservaBloques reserva;
    return reserva;
  }
  // The bytes the calling thread keeps for its next arenas.
  static size_t Guardados() { return guardados_ ? guardados_->bytes : 0; }
  // Once a thread keeps 64 MiB, further released blocks go back to the heap.
  static constexpr size_t kMaximoGuardado = 64 * 1024 * 1024;

 private:
  // Each kept block is stored with the size it was reserved with, because the sized operator
  // delete in the destructor must be given that size back.
  struct TGuardados {
    std::vector<std::pair<void*, size_t>> bloques;
    size_t bytes = 0;
    ~TGuardados() {
      for (const auto& [bloque, tamanio] : bloques) ::operator delete(bloque, tamanio);
    }
  };
  // Frees the thread's store when the thread ends; later releases go to the heap.
  struct TFinHilo {
    // Once this runs, terminado_ stops Guardar from making a new store on this thread, so blocks
    // released later in thread exit are freed at once.
    ~TFinHilo() {
      delete guardados_;
      guardados_ = nullptr;
      terminado_ = true;
    }
  };
  // Blocks of larger alignment bypass the store and go straight to aligned new and delete.
  static bool Comun(size_t alineacion) { return alineacion <= __STDCPP_DEFAULT_NEW_ALIGNMENT__; }

  // Reuse needs an exact size match: a request of 65536 bytes takes the first kept block of
  // exactly 65536 bytes and lowers the kept count by that much; otherwise a fresh heap block is
  // made.
  void* do_allocate(size_t bytes, size_t alineacion) override {
    if (!Comun(alineacion)) return ::operator new(bytes, std::align_val_t(alineacion));
    if (guardados_) {
      auto& bloques = guardados_->bloques;
      for (auto it = bloques.begin(); it != bloques.end(); ++it) {
        if (it->second != bytes) continue;
        void* bloque = it->first;
        guardados_->bytes -= bytes;
        bloques.erase(it);
        return bloque;
      }
    }
    return ::operator new(bytes);
  }

  // Blocks of default alignment are offered to the thread's store first, and freed only when it
  // refuses them.
  void do_deallocate(void* bloque, size_t bytes, size_t alineacion) override {
    if (!Comun(alineacion))
      ::operator delete(bloque, bytes, std::align_val_t(alineacion));
    else if (!Guardar(bloque, bytes))
      ::operator delete(bloque, bytes);
  }

  // Compares by identity, so memory from this resource is given back only through this same
  // object.
  bool do_is_equal(const std::pmr::memory_resource& otro) const noexcept override {
    return this == &otro;
  }

  // The first use of finHilo on a thread constructs it, which makes its destructor run when that
  // thread ends.
  static bool Guardar(void* bloque, size_t bytes) {
    if (terminado_) return false;
    static thread_local TFinHilo finHilo;
    (void)&finHilo;
    if (!guardados_) guardados_ = new TGuardados;
    // Example: with 63 MiB kept, a 2 MiB block is refused and the caller frees it.
    if (guardados_->bytes + bytes > kMaximoGuardado) return false;
    guardados_->bloques.emplace_back(bloque, bytes);
    guardados_->bytes += bytes;
    return true;
  }

  // Made on a thread's first kept block; null before that and after the thread's end.
  static thread_local TGuardados* guardados_;
  static thread_local bool terminado_;
};

thread_local TReservaBloques::TGuardados* TReservaBloques::guardados_ = nullptr;
thread_local bool TReservaBloques::terminado_ = false;

}  // namespace

// The blocks of an arena: handed out in order, released together when its last holder lets go.
// Each block handed out holds the arena until it is given back.
class TBloquesArena {
 public:
  // Blocks come from a monotonic buffer: each request takes the next bytes, and nothing goes back
  // before the arena is destroyed.
  void* Reservar(size_t bytes, size_t alineacion) { return recurso_.allocate(bytes, alineacion); }
  // Where a composite made now keeps its list of children: the thread's innermost arena, else the
  // heap.
  static std::pmr::memory_resource* RecursoHijos() {
    TBloquesArena* arena = Actual();
    return arena ? &arena->recursoHijos_ : std::pmr::new_delete_resource();
  }
  // The holders are the TArenaItems that made the arena and each block its child resource has
  // handed out but not yet taken back.
  void Retener() { ++holders_; }
  // Kept out of line: inlined into a shared pointer's release, it makes the compiler see a use
  // after the last release that the count rules out.
  [[gnu::noinline]] void Soltar() {
    // The last holder deletes the arena, which hands all of its monotonic buffers back to
    // TReservaBloques at once.
    if (--holders_ == 0) delete this;
  }
  // The arena of the thread's innermost TArenaItems, or none.
  static TBloquesArena* Actual() { return actual_ ? actual_->bloques_ : nullptr; }
  // Each TArenaItems remembers the one it replaced, so on a thread they form a stack whose top is
  // here.
  static thread_local TArenaItems* actual_;
  // A copy of the lines given to TArenaItems, kept so Retiene can tell whether a list shares this
  // storage.
  QStringList lineas;

 private:
  // Allocations carve from the arena and add a hold on it. Releases only drop that hold, because
  // the monotonic buffer cannot free single blocks.
  class TRecursoHijos : public std::pmr::memory_resource {
   public:
    explicit TRecursoHijos(TBloquesArena* arena) : arena_(arena) {}

   private:
    void* do_allocate(size_t bytes, size_t alineacion) override {
      return plxReservarEnArena(arena_, bytes, alineacion);
    }
    void do_deallocate(void*, size_t, size_t) override { plxDevolverAArena(arena_); }
    bool do_is_equal(const std::pmr::memory_resource& otro) const noexcept override {
      return this == &otro;
    }
    TBloquesArena* arena_;
  };

  // Starts with a 64 KiB buffer and takes further buffers from the thread's block store.
  std::pmr::monotonic_buffer_resource recurso_{64 * 1024, &TReservaBloques::Instancia()};
  TRecursoHijos recursoHijos_{this};
  // Starts at zero; the TArenaItems constructor takes the first hold.
  size_t holders_ = 0;
};

thread_local TArenaItems* TBloquesArena::actual_ = nullptr;

// Takes the new arena's first hold and becomes the thread's innermost arena, remembering the one
// before.
TArenaItems::TArenaItems() : anterior_(TBloquesArena::actual_), bloques_(new TBloquesArena) {
  bloques_->Retener();
  TBloquesArena::actual_ = this;
}

// Delegates first, so lineas is set on the arena that has just become current.
TArenaItems::TArenaItems(const QStringList& lineas) : TArenaItems() {
  bloques_->lineas = lineas;
}

// Restores the previous arena, so TArenaItems objects must end in the reverse order of their
// making on a thread. The arena itself lives on while any composite's child list still holds
// blocks of it.
TArenaItems::~TArenaItems() {
  TBloquesArena::actual_ = anterior_;
  bloques_->Soltar();
}

TBloquesArena* TArenaItems::Actual() {
  return TBloquesArena::Actual();
}

// Each block handed out adds a hold, which plxDevolverAArena removes.
void* plxReservarEnArena(TBloquesArena* arena, size_t bytes, size_t alineacion) {
  void* bloque = arena->Reservar(bytes, alineacion);
  arena->Retener();
  return bloque;
}

void plxDevolverAArena(TBloquesArena* arena) {
  arena->Soltar();
}

// True only when a TArenaItems is current, the list is non-empty, and the list shares its element
// array with the lines the current arena keeps. Equal contents in separate storage give false.
bool TArenaItems::Retiene(const QStringList& lineas) {
  const TArenaItems* actual = TBloquesArena::actual_;
  return actual && !lineas.isEmpty() && actual->bloques_->lineas.constData() == lineas.constData();
}

namespace {

using P = Propiedad;
using T = TipoValor;

// One definition per Propiedad, in the enum's order, since plxDefinicion indexes this array by the
// property's number. "Columnas" appears twice, once as an integer and once as a list.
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
// Checks only the count; the order of the entries must still follow the enum.
static_assert(std::size(kPropiedades) == size_t(P::Cantidad));

// Indexed by kind number; plxNombreTipo checks the range before reading.
const char16_t* const kNombresTipos[kCantidadTipos] = {
    u"Titulo",     u"Cuadro",     u"Lista",           u"Casilla",     u"Opciones",
    u"Grilla",     u"tCuadro",    u"tLista",          u"tCasilla",    u"tOpciones",
    u"GrillaABM",  u"Compuesto",  u"GrillaComp",      u"Boton",       u"Separador",
    u"Contenedor", u"ListaClave", u"CuadroSeleccion", u"NavegadorABM"};

// For each property (and one past the last), how many properties of each type come before it:
// the slots of the properties of a type from p to q are those from its count at p to its count at
// q + 1.
constexpr auto kAnteriores = [] {
  // Row 0 is all zeros, and row p + 1 adds one to the column of property p's type. Example: Nombre
  // is a text and Ancho, Alto and Margen are integers, so the integer column reads 0, 0, 1, 2, 3
  // in rows 0 to 4.
  std::array<std::array<unsigned char, 4>, size_t(P::Cantidad) + 1> anteriores{};
  for (size_t p = 0; p < size_t(P::Cantidad); ++p) {
    anteriores[p + 1] = anteriores[p];
    ++anteriores[p + 1][size_t(kPropiedades[p].tipo)];
  }
  return anteriores;
}();

// Each property's index among the properties of its type.
constexpr auto kIndices = [] {
  // Example from those rows: Ancho, Alto and Margen get integer slots 0, 1 and 2, and AnclaDerecha
  // gets logical bit 0.
  std::array<unsigned char, size_t(P::Cantidad)> indices{};
  for (size_t p = 0; p < indices.size(); ++p)
    indices[p] = kAnteriores[p][size_t(kPropiedades[p].tipo)];
  return indices;
}();

// A compile-time count, used by the asserts that check the sizes of enteros_ and logicos_.
constexpr size_t CantidadDeTipo(T tipo) {
  size_t cantidad = 0;
  for (const auto& definicion : kPropiedades) cantidad += definicion.tipo == tipo;
  return cantidad;
}

// Properties stored in 8 bits.
bool EsOcteto(P p) {
  // Their values keep only the low 8 bits: 300 is stored as 44 and -1 as 255.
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

// The kind properties that the editor of a title composite keeps.
std::span<const P> PropiedadesEditor(int tipoEditor) {
  static constexpr P kCuadro[] = {P::Autollenado, P::Calculado};
  static constexpr P kLista[] = {P::Items};
  static constexpr P kOpciones[] = {P::Items, P::Valores, P::Columnas};
  // A check-box editor, like any kind not listed, keeps none.
  switch (tipoEditor) {
    case tiCuadro:
      return kCuadro;
    case tiLista:
      return kLista;
    case tiOpciones:
      return kOpciones;
    default:
      return {};
  }
}

bool EsPropiedadEditor(int tipoEditor, P p) {
  const std::span<const P> propias = PropiedadesEditor(tipoEditor);
  return std::find(propias.begin(), propias.end(), p) != propias.end();
}

// Any kind other than the three listed, tiTituloOpciones included, gives the option-list editor.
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

// The properties that the grid of a record grid keeps.
constexpr P kPropiedadesGrilla[] = {P::Campos,       P::Titulos, P::Medidas, P::AutoAjustarColumnas,
                                    P::TiposTotales, P::Totales};

bool EsPropiedadGrilla(P p) {
  return std::find(std::begin(kPropiedadesGrilla), std::end(kPropiedadesGrilla), p) !=
         std::end(kPropiedadesGrilla);
}

// What separates the entries of a list as the file writes it.
constexpr QStringView kSeparadorLista = u"&#13;&#10;";

// The entries of a list value: slices of the value's own characters when none needs decoding,
// else decoded texts.
class TEntradas {
 public:
  // Trozos fills trozos_ and returns true when the value is absent, or is a stored slice whose
  // only '&'s start separators. Otherwise the list is decoded into textos_, and trozos_ views
  // those texts.
  TEntradas(const TValores& valores, P p) : crudas_(valores.Trozos(p, trozos_)) {
    if (crudas_) return;
    textos_ = valores.Lista(p);
    for (const QString& texto : textos_) trozos_.append(texto);
  }
  // Copying is barred because trozos_ may view this object's own textos_, and a copy's views would
  // point into the original's texts.
  TEntradas(const TEntradas&) = delete;
  TEntradas& operator=(const TEntradas&) = delete;
  qsizetype size() const { return trozos_.size(); }
  QStringView at(qsizetype i) const { return trozos_[i]; }
  // The entries followed by empty ones up to cantidad, as the file writes a list.
  QString Escritas(qsizetype cantidad) const {
    QString texto;
    // Example: entries "a" and "b" with cantidad 4 give "a", "b" and two empty entries joined by
    // three separators.
    for (qsizetype i = 0; i < cantidad; ++i) {
      if (i > 0) texto.append(kSeparadorLista);
      if (i >= size()) continue;
      // Raw entries are already in written form; decoded ones are encoded back.
      if (crudas_)
        texto.append(at(i));
      else
        texto.append(plxCodificarEntidades(textos_[i]));
    }
    return texto;
  }
  // Gives p of the values the entry (none: an empty text).
  void Poner(TValores& hacia, P p, qsizetype i) const {
    // Raw entries keep pointing into the source value's characters, so that storage must outlive
    // the values given the entry.
    const QStringView entrada = i < size() ? at(i) : QStringView();
    if (crudas_)
      hacia.PonerCrudo(p, entrada);
    else
      hacia.Poner(p, entrada.toString());
  }

 private:
  // Views either into the property's stored slice or into textos_.
  QVarLengthArray<QStringView, 16> trozos_;
  QStringList textos_;
  bool crudas_;
};

// For each number from 0 to cantidad - 1, whether the list holds it as decimal text.
using TMarcas = QVarLengthArray<bool, 64>;

// Only plain decimals count: no sign, no leading zero apart from "0" itself, and at most nine
// digits, so the number cannot overflow. Example with cantidad 4: "3" marks 3, while "03", "x" and
// "10" mark nothing.
TMarcas Numeros(const TEntradas& lista, qsizetype cantidad) {
  TMarcas contiene(cantidad);
  std::fill(contiene.begin(), contiene.end(), false);
  for (qsizetype i = 0; i < lista.size(); ++i) {
    const QStringView entrada = lista.at(i);
    if (entrada.isEmpty() || entrada.size() > 9 || (entrada.size() > 1 && entrada.front() == u'0'))
      continue;
    qsizetype numero = 0;
    for (QChar c : entrada) {
      if (c < u'0' || c > u'9') {
        // A non-digit puts the number out of range, so the check below drops it.
        numero = cantidad;
        break;
      }
      numero = numero * 10 + (c.unicode() - u'0');
    }
    if (numero < cantidad) contiene[numero] = true;
  }
  return contiene;
}

// Whether a grid of components of that many rows and columns (the corner column included) has
// its heading rows and columns within them and at most kMaximoCeldas cells.
bool CeldasValidas(qint64 filas, qint64 columnas, int tituloFilas, int tituloColumnas) {
  // The product is taken in 64 bits, so large counts cannot wrap before they are compared with the
  // bound.
  return tituloFilas >= 0 && tituloFilas <= filas && tituloColumnas >= 0 &&
         tituloColumnas <= columnas && filas * columnas <= TGrillaComponentes::kMaximoCeldas;
}

// Gives the item the leaf properties of the values.
void CopiarHoja(const TValores& desde, TValores& hacia) {
  // Relies on the leaf properties forming one run of the enum from Fuente to IgnorarPlantilla, the
  // same run that plxEsPropiedadHoja tests.
  hacia.CopiarRango(desde, P::Fuente, P::IgnorarPlantilla);
}

// The values a new item of the kind starts from: those of every item, the leaf group's for every
// kind but the plain group, and the kind's own.
TValores ValoresDeTipo(int tipo) {
  // The raw defaults below are string literals, which live for the whole program, so the slices
  // PonerCrudo keeps stay valid in every copy.
  TValores v;
  v.Poner(P::Alineacion, 1);
  v.Poner(P::Alto, 21);
  v.Poner(P::Ancho, 200);
  v.Poner(P::Margen, 10);
  v.Poner(P::Visible, true);
  if (tipo == tiCompuesto) return v;
  v.Poner(P::Articulo, true);
  v.Poner(P::BordePlano, true);
  v.PonerCrudo(P::Fuente, u"Tahoma");
  v.Poner(P::FuenteSize, 8);
  switch (tipo) {
    case tiTitulo:
      v.PonerCrudo(P::Titulo, u"Título");
      break;
    case tiCasilla:
      v.Poner(P::Ancho, 20);
      v.Poner(P::Alto, 20);
      break;
    case tiOpciones:
      v.Poner(P::Columnas, 2);
      v.PonerCrudo(P::Items, u"Sí&#13;&#10;No");
      v.PonerCrudo(P::Valores, u"True&#13;&#10;False");
      v.Poner(P::Alto, 26);
      v.Poner(P::Ancho, 90);
      break;
    case tiGrilla:
      v.Poner(P::AutoAjustarColumnas, true);
      v.PonerCrudo(P::Campos, u"idTabla&#13;&#10;DescripcionTabla");
      v.PonerCrudo(P::Titulos, u"Código&#13;&#10;Descripción");
      v.PonerCrudo(P::Medidas, u"80&#13;&#10;220");
      v.PonerCrudo(P::TiposTotales, u"&#13;&#10;");
      v.Poner(P::Ancho, 300);
      v.Poner(P::Alto, 100);
      break;
    case tiTituloCuadro:
    case tiTituloLista:
    case tiTituloCasilla:
    case tiTituloOpciones:
      v.Poner(P::Ancho, 400);
      break;
    case tiGrillaABM:
      v.Poner(P::BotonAgregar, true);
      v.Poner(P::BotonEliminar, true);
      v.Poner(P::BotonModificar, true);
      v.Poner(P::Ancho, 385);
      v.Poner(P::Alto, 100);
      break;
    case tiGrillaComp:
      // Four rows, the first an empty heading, and three columns after the corner. With one
      // heading row and one heading column, that leaves three data rows and three data columns.
      v.PonerCrudo(P::Filas, u"&#13;&#10;Fila1&#13;&#10;Fila2&#13;&#10;Total");
      v.PonerCrudo(P::ColumnasLista, u"Columna1&#13;&#10;Columna2&#13;&#10;Total");
      // Nine empty entries; GenerarCeldas pads them to the 13 these dimensions need.
      v.PonerCrudo(
          P::Campos,
          u"&#13;&#10;&#13;&#10;&#13;&#10;&#13;&#10;&#13;&#10;&#13;&#10;&#13;&#10;&#13;&#10;");
      // Row 3 and column 3, the "Total" ones, make their plain data cells Autollenado.
      v.PonerCrudo(P::FilasTotal, u"3");
      v.PonerCrudo(P::ColumnasTotal, u"3");
      v.Poner(P::ColumnaAncho, 80);
      v.Poner(P::FilaAlto, 20);
      v.Poner(P::EncabezadoAncho, 80);
      v.Poner(P::EncabezadoAlto, 20);
      v.Poner(P::TituloFilas, 1);
      v.Poner(P::TituloColumnas, 1);
      v.Poner(P::Ancho, 330);
      v.Poner(P::Alto, 90);
      break;
    case tiBoton:
      v.Poner(P::MostrarImagen, true);
      v.Poner(P::Ancho, 80);
      v.Poner(P::Alto, 24);
      break;
    case tiSeparador:
      v.Poner(P::Alto, 2);
      v.Poner(P::AnclaDerecha, true);
      break;
    case tiContenedor:
      v.Poner(P::AnclaDerecha, true);
      break;
    case tiListaClave:
      v.Poner(P::PostAlDesactivar, true);
      break;
    case tiCuadroSeleccion:
      v.Poner(P::Autollenado, true);
      v.Poner(P::MostrarPunto, true);
      break;
    case tiNavegadorABM:
      v.Poner(P::MostrarABM, true);
      v.Poner(P::AnclaDerecha, true);
      v.Poner(P::Alto, 30);
      v.Poner(P::Margen, 0);
      break;
    default:
      break;
  }
  return v;
}

// ValoresDeTipo of each kind, made once.
const TValores& ValoresIniciales(int tipo) {
  // A function-local static is built once, on the first call, even when threads race; each new
  // item copies its kind's entry.
  static const auto iniciales = [] {
    std::array<TValores, kCantidadTipos> valores;
    for (int t = 0; t < kCantidadTipos; ++t) valores[size_t(t)] = ValoresDeTipo(t);
    return valores;
  }();
  // tipo must lie from 0 to kCantidadTipos - 1; nothing here checks it.
  return iniciales[size_t(tipo)];
}

}  // namespace

const TDefinicionPropiedad& plxDefinicion(Propiedad propiedad) {
  return kPropiedades[size_t(propiedad)];
}

bool plxEsPropiedadHoja(Propiedad p) {
  // A range test that depends on the enum's order.
  return p >= P::Fuente && p <= P::IgnorarPlantilla;
}

QString plxNombreTipo(int tipo) {
  return tipo >= 0 && tipo < kCantidadTipos ? QString::fromUtf16(kNombresTipos[tipo]) : QString();
}

// ---- TItemPuntoComponente

TItemPuntoComponente::TItemPuntoComponente(int tipo)
    : tipo_(tipo), valores_(ValoresIniciales(tipo)) {}

TItemPuntoComponente::~TItemPuntoComponente() = default;

QVariant TItemPuntoComponente::Leer(Propiedad propiedad) const {
  return Guardado(propiedad);
}

void TItemPuntoComponente::Escribir(Propiedad propiedad, const QVariant& valor) {
  Guardar(propiedad, valor);
}

// Scans only the slots in use; a property has at most one slot.
const TValores::TCadena* TValores::BuscarCadena(unsigned char indice) const {
  for (int k = 0; k < cantidadCadenas_; ++k)
    if (cadenas_[size_t(k)].indice == indice) return &cadenas_[size_t(k)];
  return nullptr;
}

// Owned values are copied deeply, while slices are copied as pointer and length, so both copies
// view the same characters.
TValores::TValores(const TValores& otros)
    : propios_(otros.propios_ ? std::make_unique<std::vector<TPropio>>(*otros.propios_) : nullptr),
      enteros_(otros.enteros_),
      logicos_(otros.logicos_),
      cantidadCadenas_(otros.cantidadCadenas_) {
  std::copy_n(otros.cadenas_.begin(), cantidadCadenas_, cadenas_.begin());
}

TValores& TValores::operator=(const TValores& otros) {
  // A full copy is built before anything is assigned, so a copy that throws leaves this object as
  // it was.
  if (this != &otros) *this = TValores(otros);
  return *this;
}

TValores::~TValores() = default;

// propios_ stays null until the first owned value is added.
const TValores::TPropio* TValores::BuscarPropio(unsigned char indice) const {
  if (!propios_) return nullptr;
  for (const TPropio& propio : *propios_)
    if (propio.indice == indice) return &propio;
  return nullptr;
}

void TValores::AgregarPropio(TPropio propio) {
  if (!propios_) propios_ = std::make_unique<std::vector<TPropio>>();
  propios_->push_back(std::move(propio));
}

// A property is kept either as a slice or as an owned value, never both, so finding a slice ends
// the search. Removal moves the last slot into the freed one, so slot order does not follow
// property order.
void TValores::Quitar(unsigned char indice) {
  for (int k = 0; k < cantidadCadenas_; ++k) {
    if (cadenas_[size_t(k)].indice != indice) continue;
    cadenas_[size_t(k)] = cadenas_[size_t(--cantidadCadenas_)];
    return;
  }
  if (propios_)
    std::erase_if(*propios_, [indice](const TPropio& propio) { return propio.indice == indice; });
}

void TValores::Poner(Propiedad p, int valor) {
  enteros_[kIndices[size_t(p)]] = EsOcteto(p) ? valor & 0xFF : valor;
}

void TValores::Poner(Propiedad p, bool valor) {
  // The bit's position is the property's index among the logical properties; the assert in Entero
  // ensures every such index fits in logicos_.
  const quint32 bit = quint32(1) << kIndices[size_t(p)];
  logicos_ = valor ? logicos_ | bit : logicos_ & ~bit;
}

void TValores::Poner(Propiedad p, QString valor) {
  // An empty text is stored as no value at all, and reads back the same as one never set.
  Quitar((unsigned char)p);
  if (!valor.isEmpty()) AgregarPropio({std::move(valor), {}, (unsigned char)p, false});
}

void TValores::Poner(Propiedad p, QStringList valor) {
  Quitar((unsigned char)p);
  if (!valor.isEmpty()) AgregarPropio({{}, std::move(valor), (unsigned char)p, false});
}

// When a slot is used, only the pointer and length are kept, so the characters must outlive these
// values and every copy of them.
void TValores::PonerCrudo(Propiedad p, QStringView crudo) {
  const auto indice = (unsigned char)p;
  // A slot's length field has 16 bits; longer raw texts are copied into an owned value.
  const bool cabe = crudo.size() <= qsizetype(UINT16_MAX);
  // The quick path skips Quitar, which holds only when there are no owned values; otherwise an
  // owned value of the property could survive beside the new slice.
  if (!crudo.isEmpty() && cabe && !propios_) {
    // Without values of its own, a slice replaces the property's slice or takes a free one.
    for (int k = 0; k < cantidadCadenas_; ++k) {
      if (cadenas_[size_t(k)].indice != indice) continue;
      cadenas_[size_t(k)] = {crudo.utf16(), quint16(crudo.size()), indice};
      return;
    }
    if (cantidadCadenas_ < kCadenas) {
      cadenas_[size_t(cantidadCadenas_++)] = {crudo.utf16(), quint16(crudo.size()), indice};
      return;
    }
  }
  // Reached with owned values present, with an empty text, or with every slot taken; removing
  // first frees the property's slot if it had one.
  Quitar(indice);
  if (crudo.isEmpty()) return;
  if (cabe && cantidadCadenas_ < kCadenas)
    cadenas_[size_t(cantidadCadenas_++)] = {crudo.utf16(), quint16(crudo.size()), indice};
  else
    AgregarPropio({crudo.toString(), {}, indice, true});
}

// Owned but marked raw, so reads decode it just as they decode a slice.
void TValores::PonerCrudo(Propiedad p, QString crudo) {
  Quitar((unsigned char)p);
  if (!crudo.isEmpty()) AgregarPropio({std::move(crudo), {}, (unsigned char)p, true});
}

// en must have the same type as p, because integers move from p's slot to en's. A slice is shared,
// not copied. Copying one property onto another of the same object works, as GenerarCeldas does
// with Tabla and Descripcion.
void TValores::Copiar(const TValores& otros, Propiedad p, Propiedad en) {
  const auto indice = (unsigned char)p;
  switch (plxDefinicion(p).tipo) {
    case T::Entero:
      // The integer is copied as stored, without the 8-bit mask that Poner applies.
      enteros_[kIndices[size_t(en)]] = otros.enteros_[kIndices[indice]];
      return;
    case T::Logico:
      Poner(en, otros.Logico(p));
      return;
    case T::Texto:
    case T::Lista:
      if (const TCadena* cadena = otros.BuscarCadena(indice)) {
        PonerCrudo(en, QStringView(cadena->datos, cadena->tamanio));
        return;
      }
      Quitar((unsigned char)en);
      if (const TPropio* propio = otros.BuscarPropio(indice)) {
        TPropio copia = *propio;
        copia.indice = (unsigned char)en;
        AgregarPropio(std::move(copia));
      }
      return;
  }
}

void TValores::CopiarRango(const TValores& otros, Propiedad desde, Propiedad hasta) {
  const auto primero = (unsigned char)desde, ultimo = (unsigned char)hasta;
  const auto enRango = [primero, ultimo](unsigned char indice) {
    return indice >= primero && indice <= ultimo;
  };
  // kIndices numbers each type's properties in enum order, so those in the range take one run of
  // slots per type: from the count before desde to the count after hasta.
  const auto& antes = kAnteriores[primero];
  const auto& despues = kAnteriores[ultimo + 1];
  std::copy(otros.enteros_.begin() + antes[size_t(T::Entero)],
            otros.enteros_.begin() + despues[size_t(T::Entero)],
            enteros_.begin() + antes[size_t(T::Entero)]);
  const int bits = despues[size_t(T::Logico)] - antes[size_t(T::Logico)];
  // Example: two logicals before the range and three inside it give the mask 0b11100. The 32-bit
  // case is handled apart because shifting a 32-bit value by 32 is undefined.
  const quint32 mascara = (bits >= 32 ? ~quint32(0) : (quint32(1) << bits) - 1)
                          << antes[size_t(T::Logico)];
  logicos_ = (logicos_ & ~mascara) | (otros.logicos_ & mascara);
  // This object's texts and lists in the range are dropped before the other's are taken, so each
  // property keeps one place. k advances only when nothing was moved into slot k.
  for (int k = 0; k < cantidadCadenas_;) {
    if (enRango(cadenas_[size_t(k)].indice))
      cadenas_[size_t(k)] = cadenas_[size_t(--cantidadCadenas_)];
    else
      ++k;
  }
  if (propios_)
    std::erase_if(*propios_, [&](const TPropio& propio) { return enRango(propio.indice); });
  for (int k = 0; k < otros.cantidadCadenas_; ++k) {
    const TCadena& cadena = otros.cadenas_[size_t(k)];
    if (!enRango(cadena.indice)) continue;
    // Once the slots run out, a slice is turned into an owned raw copy.
    if (cantidadCadenas_ < kCadenas)
      cadenas_[size_t(cantidadCadenas_++)] = cadena;
    else
      AgregarPropio(
          {QStringView(cadena.datos, cadena.tamanio).toString(), {}, cadena.indice, true});
  }
  if (otros.propios_)
    for (const TPropio& propio : *otros.propios_)
      if (enRango(propio.indice)) AgregarPropio(propio);
}

// Returns true with no pieces when the property has no value. Returns false when it is held as an
// owned value, which callers must read through Lista instead.
bool TValores::Trozos(Propiedad p, QVarLengthArray<QStringView, 16>& trozos) const {
  trozos.clear();
  const TCadena* cadena = BuscarCadena((unsigned char)p);
  if (!cadena) return !BuscarPropio((unsigned char)p);
  const QStringView texto(cadena->datos, cadena->tamanio);
  qsizetype inicio = 0;
  // Example: "a&#13;&#10;b" gives "a" and "b", and "&#13;&#10;" gives two empty entries. "a&amp;b"
  // returns false, since its '&' begins something other than a separator.
  for (qsizetype i = texto.indexOf(u'&'); i >= 0; i = texto.indexOf(u'&', i)) {
    if (!texto.sliced(i).startsWith(kSeparadorLista)) {
      trozos.clear();
      return false;
    }
    trozos.append(texto.sliced(inicio, i - inicio));
    i += kSeparadorLista.size();
    inicio = i;
  }
  trozos.append(texto.sliced(inicio));
  return true;
}

int TValores::Entero(Propiedad p) const {
  // These asserts tie the storage to the table: one integer slot per integer property, and every
  // logical within the bits of logicos_.
  static_assert(CantidadDeTipo(T::Entero) == std::tuple_size_v<decltype(enteros_)>);
  static_assert(CantidadDeTipo(T::Logico) <= 8 * sizeof(logicos_));
  return enteros_[kIndices[size_t(p)]];
}

bool TValores::Logico(Propiedad p) const {
  return logicos_ >> kIndices[size_t(p)] & 1;
}

QString TValores::Texto(Propiedad p) const {
  // Raw forms, sliced or owned, go through TAtributos::TextoDe; owned plain texts are returned as
  // stored.
  if (const TCadena* cadena = BuscarCadena((unsigned char)p))
    return TAtributos::TextoDe(QStringView(cadena->datos, cadena->tamanio));
  const TPropio* propio = BuscarPropio((unsigned char)p);
  if (!propio) return QString();
  return propio->crudo ? TAtributos::TextoDe(propio->texto) : propio->texto;
}

QStringList TValores::Lista(Propiedad p) const {
  if (const TCadena* cadena = BuscarCadena((unsigned char)p))
    return TAtributos::ListaDe(QStringView(cadena->datos, cadena->tamanio));
  const TPropio* propio = BuscarPropio((unsigned char)p);
  if (!propio) return QStringList();
  return propio->crudo ? TAtributos::ListaDe(propio->texto) : propio->lista;
}

// The variant is converted to the property's type. For example, a text written to an integer
// property goes through QVariant::toInt and becomes 0 if it is not a number.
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

void TItemPuntoComponente::PropagarID(bool aplicar) {
  // Re-applies the item's own id, so that an overriding SetID, as on composites, passes it on to
  // children.
  if (aplicar) SetID(GetID());
}

// ---- leaves

TItemPuntoHoja::TItemPuntoHoja(int tipo) : TItemPuntoComponente(tipo) {}

void TItemPuntoHoja::Escribir(Propiedad propiedad, const QVariant& valor) {
  TItemPuntoComponente::Escribir(propiedad, valor);
  // Writing a table also fills an empty description with the table's name; a description already
  // set is kept.
  if (propiedad == P::Tabla && Texto(P::Descripcion).isEmpty())
    Guardar(P::Descripcion, valor.toString());
}

THojaTitulo::THojaTitulo() : TItemPuntoHoja(tiTitulo) {}

THojaCuadro::THojaCuadro() : TItemPuntoHoja(tiCuadro) {}
THojaCuadro::THojaCuadro(int tipo) : TItemPuntoHoja(tipo) {}

THojaListaDesplegable::THojaListaDesplegable() : TItemPuntoHoja(tiLista) {}
THojaListaDesplegable::THojaListaDesplegable(int tipo) : TItemPuntoHoja(tipo) {}

THojaCasillaVerificacion::THojaCasillaVerificacion() : TItemPuntoHoja(tiCasilla) {}

THojaListaOpciones::THojaListaOpciones() : TItemPuntoHoja(tiOpciones) {}

THojaGrilla::THojaGrilla() : TItemPuntoHoja(tiGrilla) {}

TBoton::TBoton() : TItemPuntoHoja(tiBoton) {}

QVariant TBoton::Leer(Propiedad propiedad) const {
  // An empty table list reads as one empty entry rather than as no entries.
  if (propiedad == P::TablaABM && Valores().Lista(P::TablaABM).isEmpty())
    return QStringList{QString()};
  return TItemPuntoHoja::Leer(propiedad);
}

void TBoton::Escribir(Propiedad propiedad, const QVariant& valor) {
  TItemPuntoHoja::Escribir(propiedad, valor);
  // While TablaABM is empty, writing Tabla or Punto seeds it with a one-entry list holding the
  // current Tabla text.
  if ((propiedad == P::Tabla || propiedad == P::Punto) && Valores().Lista(P::TablaABM).isEmpty())
    Guardar(P::TablaABM, QStringList{Texto(P::Tabla)});
}

TSeparador::TSeparador() : TItemPuntoHoja(tiSeparador) {}

THojaContenedora::THojaContenedora() : TItemPuntoHoja(tiContenedor) {}

THojaListaDesplegableLookup::THojaListaDesplegableLookup() : THojaListaDesplegable(tiListaClave) {}

THojaCuadroSeleccion::THojaCuadroSeleccion() : THojaCuadro(tiCuadroSeleccion) {}

TNavegadorABM::TNavegadorABM() : TItemPuntoHoja(tiNavegadorABM) {}

void TItemPuntoComponente::Aceptar(TVisitante& visitante) {
  // Visitors of any other kind are ignored.
  if (auto* visitanteItems = dynamic_cast<TComponenteVisitante*>(&visitante))
    visitanteItems->VisitarComponente(shared_from_this());
}

// ---- composites

TItemPuntoCompuesto::TItemPuntoCompuesto(int tipo)
    : TItemPuntoComponente(tipo), hijos_(TBloquesArena::RecursoHijos()) {}

// After this body the child list itself is destroyed, and its memory goes back through the
// resource it was made with, which may drop the last hold on an arena.
TItemPuntoCompuesto::~TItemPuntoCompuesto() {
  // One pass: each child is let go of as soon as it no longer points here.
  for (TItem& hijo : hijos_) {
    if (hijo->GetPadre() == this) hijo->SetPadre(nullptr);
    hijo.reset();
  }
}

// Taking an item that already belongs here changes nothing, so a child never appears twice; an
// item of another composite is first removed from there.
void TItemPuntoCompuesto::Incorporar(qsizetype posicion, TItem item) {
  TCambios cambios(Sujeto());
  if (item->GetPadre() == this) return;
  if (TItemPuntoCompuesto* anterior = item->GetPadre()) anterior->Eliminar(item);
  item->SetPadre(this);
  // A parent and its children share one observer list: the parent makes it on first need, and each
  // incoming child adopts the same pointer.
  if (!Sujeto().GetObservadores())
    Sujeto().SetObservadores(plxNuevo<std::vector<IObservadorModelo*>>());
  item->Sujeto().SetObservadores(Sujeto().GetObservadores());
  // Example: with 2 children, position -3 inserts at 0 and position 99 appends at 2.
  posicion = std::clamp<qsizetype>(posicion, 0, qsizetype(hijos_.size()));
  hijos_.insert(hijos_.begin() + posicion, std::move(item));
}

void TItemPuntoCompuesto::Agregar(TItem item) {
  Incorporar(qsizetype(hijos_.size()), std::move(item));
}

void TItemPuntoCompuesto::Insertar(int indice, TItem item) {
  Incorporar(indice, std::move(item));
}

void TItemPuntoCompuesto::Eliminar(const TItem& item) {
  TCambios cambios(Sujeto());
  // The held copy keeps the item alive and the reference's target intact, even when item refers
  // into hijos_, which std::erase is about to shift.
  const TItem retenido = item;
  if (retenido->GetPadre() == this) retenido->SetPadre(nullptr);
  std::erase(hijos_, retenido);
}

void TItemPuntoCompuesto::Limpiar(bool anidado) {
  TCambios cambios(Sujeto());
  // Goes from the back, so each removal leaves the unvisited indices in place. With anidado set,
  // nested composites are emptied before they are removed.
  for (auto i = qsizetype(hijos_.size()) - 1; i >= 0; --i) {
    const TItem hijo = hijos_[size_t(i)];
    if (anidado)
      if (auto* compuesto = dynamic_cast<TItemPuntoCompuesto*>(hijo.get()))
        compuesto->Limpiar(true);
    Eliminar(hijo);
  }
}

// Searches direct children only; the first match wins, and nullptr means none.
TItem TItemPuntoCompuesto::Buscar(int id) const {
  for (const TItem& hijo : hijos_)
    if (hijo->GetID() == id) return hijo;
  return nullptr;
}

// Unlike Eliminar and Limpiar, this opens no TCambios for the removal; children that now belong
// elsewhere keep their parent.
void TItemPuntoCompuesto::VaciarSinAviso() {
  for (const TItem& hijo : hijos_)
    if (hijo->GetPadre() == this) hijo->SetPadre(nullptr);
  hijos_.clear();
}

// ---- composites with fixed children

TComponenteCompuesto::TComponenteCompuesto(int tipo) : TItemPuntoCompuesto(tipo) {}

QVariant TComponenteCompuesto::Leer(Propiedad propiedad) const {
  // Leaf properties have no source of their own here: they are read from the first child, or as an
  // empty value when there is none.
  if (!plxEsPropiedadHoja(propiedad)) return TItemPuntoCompuesto::Leer(propiedad);
  const TItemPuntoComponente* primero = Hijo(0);
  return primero ? primero->Leer(propiedad) : ValorVacio(propiedad);
}

void TComponenteCompuesto::Escribir(Propiedad propiedad, const QVariant& valor) {
  if (plxEsPropiedadHoja(propiedad)) {
    // Kept on the composite as well, then written to every child.
    Guardar(propiedad, valor);
    for (const TItem& hijo : GetItems()) hijo->Escribir(propiedad, valor);
    return;
  }
  TItemPuntoCompuesto::Escribir(propiedad, valor);
  // Height also reaches the first two children, and only once there are at least two.
  if (propiedad == P::Alto && Cantidad() >= 2)
    for (int i = 0; i < 2; ++i) GetItem(i)->Escribir(P::Alto, valor);
}

void TComponenteCompuesto::SetID(int id) {
  TItemPuntoCompuesto::SetID(id);
  // Every child takes the composite's id.
  for (const TItem& hijo : GetItems()) hijo->SetID(id);
}

void TComponenteCompuesto::PropagarID(bool aplicar) {
  if (!aplicar) return;
  SetID(GetID());
  // Children re-apply their ids after taking this one, so nested composites pass it further down.
  for (const TItem& hijo : GetItems()) hijo->PropagarID(true);
}

// ---- title composites

QVariant TTituloCompuesto::Leer(Propiedad propiedad) const {
  // Titulo and Punto belong to the title child (0), and the editor's kind properties to the editor
  // child (1). If that child is missing, the read falls back to the composite.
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
  // Room for exactly the title and the editor.
  Reservar(2);
  Agregar(plxNuevo<THojaTitulo>());
  TItem editor = plxCrearItemVacio(TipoEditor(Tipo()));
  // The editor's alignment is set to 0 directly on its values, bypassing Escribir.
  ValoresDe(*editor).Poner(P::Alineacion, 0);
  Agregar(std::move(editor));
  // Children take the composite's id as it is now; a later SetID passes a new one down.
  for (const TItem& hijo : GetItems()) hijo->SetID(GetID());
}

// The read values are split: height and leaf properties go to both children, title and editor
// properties to their own child, and the composite keeps the rest.
void TTituloCompuesto::ConstruirCon(TValores valores) {
  ConstruirHijos();
  const int tipoEditor = TipoEditor(Tipo());
  TValores& titulo = ValoresDe(*GetItem(0));
  TValores& editor = ValoresDe(*GetItem(1));
  for (TValores* hijo : {&titulo, &editor}) {
    hijo->Copiar(valores, P::Alto);
    CopiarHoja(valores, *hijo);
  }
  for (P p : {P::Titulo, P::Punto}) {
    titulo.Copiar(valores, p);
    // After handing the value to the child, the composite's copy is reset from its own starting
    // value, so the read value lives only in the child.
    valores.Copiar(Valores(), p);
  }
  for (P p : PropiedadesEditor(tipoEditor)) {
    editor.Copiar(valores, p);
    valores.Copiar(Valores(), p);
  }
  // Done last, since the loops above read the composite's starting values through Valores().
  ValoresDe(*this) = std::move(valores);
}

// ---- record grid

TGrillaABMCompuesto::TGrillaABMCompuesto() : TComponenteCompuesto(tiGrillaABM) {}

QVariant TGrillaABMCompuesto::Leer(Propiedad propiedad) const {
  // Grid properties live on the grid child (0); Punto and TablaABM are read from the first button
  // (1).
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
    // Punto goes to children 1 and 2 and to the last one, and only when there are more than two
    // children; with the four built children, that means the three buttons.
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
    // The grid fills what the first button and its margin leave: with a composite 385 wide, a
    // button 80 wide and a margin of 5, the grid is 300 wide.
    if (Cantidad() > 1)
      Hijo(0)->Escribir(P::Ancho,
                        Entero(P::Ancho) - Hijo(1)->Entero(P::Ancho) - Hijo(1)->Entero(P::Margen));
    return;
  }
  TComponenteCompuesto::Escribir(propiedad, valor);
}

void TGrillaABMCompuesto::ConstruirHijos() {
  Reservar(4);
  Agregar(plxNuevo<THojaGrilla>());
  // Captions in written form, where "&#38;" is the character reference for '&'.
  const char16_t* const titulos[] = {u"&#38;Agregar", u"&#38;Modificar", u"&#38;Eliminar"};
  for (int boton = 1; boton <= 3; ++boton) {
    auto nuevo = plxNuevo<TBoton>();
    TValores& suyos = ValoresDe(*nuevo);
    suyos.Poner(P::Alto, 24);
    suyos.Poner(P::Ancho, 80);
    suyos.Poner(P::Margen, 5);
    suyos.Poner(P::Alineacion, 2);
    suyos.PonerCrudo(P::Titulo, titulos[boton - 1]);
    // BotonTipo numbers the buttons 1 to 3, in the order of the captions above.
    suyos.Poner(P::BotonTipo, boton);
    nuevo->SetID(GetID());
    Agregar(nuevo);
  }
  GetItem(0)->SetID(GetID());
}

void TGrillaABMCompuesto::ConstruirCon(TValores valores) {
  ConstruirHijos();
  TValores& grilla = ValoresDe(*GetItem(0));
  const TValores& primerBoton = GetItem(1)->Valores();
  // Same split as in Escribir: the default width of 385 gives a grid 300 wide.
  grilla.Poner(P::Ancho, valores.Entero(P::Ancho) - primerBoton.Entero(P::Ancho) -
                             primerBoton.Entero(P::Margen));
  grilla.Copiar(valores, P::Alto);
  for (const TItem& hijo : GetItems()) CopiarHoja(valores, ValoresDe(*hijo));
  for (P p : kPropiedadesGrilla) {
    grilla.Copiar(valores, p);
    valores.Copiar(Valores(), p);
  }
  for (P p : {P::Punto, P::TablaABM}) {
    // Each button takes Punto and TablaABM, then the composite's copy is reset, as in
    // TTituloCompuesto::ConstruirCon.
    for (int boton = 1; boton <= 3; ++boton) ValoresDe(*GetItem(boton)).Copiar(valores, p);
    valores.Copiar(Valores(), p);
  }
  ValoresDe(*this) = std::move(valores);
}

// ---- grid of components

TGrillaComponentes::TGrillaComponentes() : TComponenteCompuesto(tiGrillaComp) {}

void TGrillaComponentes::Escribir(Propiedad propiedad, const QVariant& valor) {
  // Width and height stay on the grid itself; TComponenteCompuesto would also resize the first two
  // cells.
  if (propiedad == P::Alto || propiedad == P::Ancho)
    TItemPuntoCompuesto::Escribir(propiedad, valor);
  else
    TComponenteCompuesto::Escribir(propiedad, valor);
}

void TGrillaComponentes::ConstruirCon(TValores valores) {
  // The cells are built from the values just stored; GenerarCeldas may still pad Campos.
  ValoresDe(*this) = std::move(valores);
  GenerarCeldas();
}

void TGrillaComponentes::GenerarCeldas() {
  // Earlier cells are dropped before the check, so invalid dimensions leave the grid with no cells
  // while its values stay.
  VaciarSinAviso();
  const TValores& propios = Valores();
  const TEntradas filas(propios, P::Filas);
  const TEntradas columnas(propios, P::ColumnasLista);  // after the corner column
  const int tituloFilas = propios.Entero(P::TituloFilas);
  const int tituloColumnas = propios.Entero(P::TituloColumnas);
  // The corner column adds one: three column titles give four columns.
  const qsizetype cantidadColumnas = columnas.size() + 1;
  if (!CeldasValidas(filas.size(), cantidadColumnas, tituloFilas, tituloColumnas)) return;
  TCambios cambios(Sujeto());

  const TEntradas campos(propios, P::Campos);
  const int filasDatos = int(filas.size()) - tituloFilas;
  const int columnasDatos = int(cantidadColumnas) - tituloColumnas;
  // Example with a new grid's defaults: 4 rows and 4 columns, with one heading row and one heading
  // column, leave 3 by 3 data cells. That needs 3 × 3 + 3 + 1 = 13 entries, so the 9 given are
  // padded.
  const qsizetype camposNecesarios = qsizetype(filasDatos) * columnasDatos + columnasDatos + 1;
  if (campos.size() < camposNecesarios) {
    // Padded with empty entries. One empty entry has no written form apart from none.
    if (camposNecesarios == 1)
      Guardar(P::Campos, QStringList{QString()});
    else
      ValoresDe(*this).PonerCrudo(P::Campos, campos.Escritas(camposNecesarios));
  }
  // One cell per row and column, headings included.
  Reservar(size_t(filas.size() * cantidadColumnas));
  // Marks are indexed by full row and column numbers, heading ones included.
  const TMarcas filasTotal = Numeros(TEntradas(propios, P::FilasTotal), filas.size());
  const TMarcas columnasTotal = Numeros(TEntradas(propios, P::ColumnasTotal), cantidadColumnas);
  const TMarcas filasCalculadas = Numeros(TEntradas(propios, P::FilasCalculadas), filas.size());
  const TMarcas columnasCalculadas =
      Numeros(TEntradas(propios, P::ColumnasCalculadas), cantidadColumnas);

  // What every cell takes: the grid's leaf properties, with the grid's table written last.
  TValores hoja;
  CopiarHoja(propios, hoja);
  hoja.Poner(P::BordePlano, true);
  // The table is copied into the description on hoja itself, so the cells get a description even
  // when the grid has none.
  if (hoja.Texto(P::Descripcion).isEmpty()) hoja.Copiar(hoja, P::Tabla, P::Descripcion);

  for (int r = 0; r < filas.size(); ++r) {
    for (int c = 0; c < cantidadColumnas; ++c) {
      const bool encabezado = r < tituloFilas || c < tituloColumnas;
      // Example with one heading row, one heading column and 3 data columns: cell (1, 1) takes
      // entry 0, and cell (3, 3) takes entry 3 × 2 + 2 = 8. Heading cells get indices that are
      // never used.
      const qsizetype indiceCampo = columnasDatos * (r - tituloFilas) + (c - tituloColumnas);
      TItem celda;
      // A field name containing "lookup$", in any letter case, gives a lookup list; any other
      // gives a plain box.
      if (encabezado)
        celda = plxNuevo<THojaTitulo>();
      else if (indiceCampo < campos.size() &&
               campos.at(indiceCampo).contains(u"lookup$", Qt::CaseInsensitive))
        celda = plxNuevo<THojaListaDesplegableLookup>();
      else
        celda = plxNuevo<THojaCuadro>();
      TValores& suyos = ValoresDe(*celda);
      CopiarHoja(hoja, suyos);
      if (encabezado) {
        suyos.Poner(P::EsCelda, true);
        // Heading cells after the corner column take their column's title; those in the corner
        // column take their row's title.
        if (c > 0)
          columnas.Poner(suyos, P::Titulo, c - 1);
        else
          filas.Poner(suyos, P::Titulo, r);
      } else {
        // An entry past the end of the list gives an empty field.
        campos.Poner(suyos, P::Campo, indiceCampo);
        if (celda->Tipo() == tiListaClave)
          for (P p : {P::TablaLookup, P::CampoLookup, P::CampoClave}) suyos.Copiar(propios, p);
      }
      // Width depends only on whether the column is a heading, and height only on whether the row
      // is, so all cells of one column share a width.
      suyos.Poner(P::Ancho,
                  propios.Entero(c < tituloColumnas ? P::EncabezadoAncho : P::ColumnaAncho));
      suyos.Poner(P::Alto, propios.Entero(r < tituloFilas ? P::EncabezadoAlto : P::FilaAlto));
      // Only the top-left cell keeps the grid's margin; every other cell sits flush.
      suyos.Poner(P::Margen, r == 0 && c == 0 ? propios.Entero(P::Margen) : 0);
      suyos.Poner(P::Alineacion, c == 0 ? 1 : 0);
      // Only plain box data cells take the total and calculated flags; lookup and heading cells do
      // not.
      if (!encabezado && celda->Tipo() == tiCuadro) {
        if (filasTotal[r] || columnasTotal[c]) suyos.Poner(P::Autollenado, true);
        if (filasCalculadas[r] || columnasCalculadas[c]) suyos.Poner(P::Calculado, true);
      }
      Agregar(celda);
    }
  }
}

// Applies the same test as GenerarCeldas to the current values, without building any cells.
bool TGrillaComponentes::DimensionesValidas() const {
  return CeldasValidas(TEntradas(Valores(), P::Filas).size(),
                       TEntradas(Valores(), P::ColumnasLista).size() + 1, Entero(P::TituloFilas),
                       Entero(P::TituloColumnas));
}

// Unknown kinds give nullptr, which the cast passes over. Fixed children are built on the
// defaults, with the id the item has when it is made.
TItem plxCrearItem(int tipo) {
  TItem item = plxCrearItemVacio(tipo);
  if (auto* compuesto = dynamic_cast<TComponenteCompuesto*>(item.get()))
    compuesto->ConstruirHijos();
  return item;
}

TItem plxCrearItemLeido(int tipo, int id, TValores valores) {
  TItem item = plxCrearItemVacio(tipo);
  if (!item) return item;
  // The id is set before ConstruirCon, because the children take it from GetID while they are
  // being built.
  item->SetID(id);
  // The kinds from tiTituloCuadro to tiGrillaABM, plus tiGrillaComp, are fixed-children composites
  // and split the values. The rest, the plain composite included, keep the values whole.
  if ((tipo >= tiTituloCuadro && tipo <= tiGrillaABM) || tipo == tiGrillaComp)
    static_cast<TComponenteCompuesto&>(*item).ConstruirCon(std::move(valores));
  else
    item->valores_ = std::move(valores);
  return item;
}

// Only the kinds listed here are made, and no children are built; any other number gives nullptr.
TItem plxCrearItemVacio(int tipo) {
  TItem item;
  switch (tipo) {
    case tiTitulo:
      item = plxNuevo<THojaTitulo>();
      break;
    case tiCuadro:
      item = plxNuevo<THojaCuadro>();
      break;
    case tiLista:
      item = plxNuevo<THojaListaDesplegable>();
      break;
    case tiCasilla:
      item = plxNuevo<THojaCasillaVerificacion>();
      break;
    case tiOpciones:
      item = plxNuevo<THojaListaOpciones>();
      break;
    case tiGrilla:
      item = plxNuevo<THojaGrilla>();
      break;
    case tiTituloCuadro:
      item = plxNuevo<TTituloCuadroCompuesto>();
      break;
    case tiTituloLista:
      item = plxNuevo<TTituloListaCompuesto>();
      break;
    case tiTituloCasilla:
      item = plxNuevo<TTituloCasillaCompuesto>();
      break;
    case tiTituloOpciones:
      item = plxNuevo<TTituloOpcionesCompuesto>();
      break;
    case tiGrillaABM:
      item = plxNuevo<TGrillaABMCompuesto>();
      break;
    case tiCompuesto:
      item = plxNuevo<TItemPuntoCompuesto>();
      break;
    case tiGrillaComp:
      item = plxNuevo<TGrillaComponentes>();
      break;
    case tiBoton:
      item = plxNuevo<TBoton>();
      break;
    case tiSeparador:
      item = plxNuevo<TSeparador>();
      break;
    case tiContenedor:
      item = plxNuevo<THojaContenedora>();
      break;
    case tiListaClave:
      item = plxNuevo<THojaListaDesplegableLookup>();
      break;
    case tiCuadroSeleccion:
      item = plxNuevo<THojaCuadroSeleccion>();
      break;
    case tiNavegadorABM:
      item = plxNuevo<TNavegadorABM>();
      break;
    default:
      return nullptr;
  }
  return item;
}

}  // namespace plx
