// plxItems.h — the item model: the nineteen kinds of screen items of a point, their properties
// with their defaults, and the composites that hold and build children.
#pragma once
#include "framework/plxObservador.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>
#include <QVariant>
#include <array>
#include <memory>
#include <memory_resource>
#include <vector>

namespace plx {

// Every property of every kind; the names are the definition-file attribute names.
// `Columnas` is the number of columns of an option list; `ColumnasLista` the column headings
// of a grid of components (both are written as "Columnas").
enum class Propiedad : unsigned char {
  // general
  Nombre,
  Ancho,
  Alto,
  Margen,
  AnclaDerecha,
  Alineacion,
  Visible,
  // leaf
  Fuente,
  FuenteSize,
  Negrita,
  Italica,
  Subrayado,
  BordePlano,
  Tabla,
  Campo,
  Longitud,
  EventoID,
  SoloLectura,
  Requerido,
  Referencia,
  Descripcion,
  Articulo,
  Plural,
  Acciones,
  IgnorarPlantilla,
  // kinds
  Titulo,
  Punto,
  Autollenado,
  Calculado,
  Items,
  Valores,
  Columnas,
  ColumnasLista,
  Campos,
  Titulos,
  Medidas,
  AutoAjustarColumnas,
  TiposTotales,
  Totales,
  TablaABM,
  CampoABM,
  BotonModificar,
  BotonAgregar,
  BotonEliminar,
  Edicion,
  Transaccion,
  Filas,
  ColumnaAncho,
  TituloColumnas,
  TituloFilas,
  EncabezadoAlto,
  EncabezadoAncho,
  FilasTotal,
  ColumnasTotal,
  FilasCalculadas,
  ColumnasCalculadas,
  FilaAlto,
  TablaLookup,
  CampoLookup,
  CampoClave,
  BotonTipo,
  MostrarImagen,
  Frame,
  PostAlDesactivar,
  CampoSeleccion,
  TablaSeleccion,
  MostrarPunto,
  CampoOtro,
  CampoAsignar,
  CamposABM,
  DescripcionABM,
  MostrarABM,
  // not in the file
  EsCelda,
  Marcado,
  Cantidad
};

enum class TipoValor { Texto, Entero, Logico, Lista };

struct TDefinicionPropiedad {
  const char16_t* nombre;
  TipoValor tipo;
  bool porDefectoEnArchivo;  // a Boolean's value when its attribute is missing from a line
};

const TDefinicionPropiedad& plxDefinicion(Propiedad propiedad);

// Whether the property belongs to the leaf group that composites forward to their children.
bool plxEsPropiedadHoja(Propiedad propiedad);

// Kind codes as in the file's `Tipo`.
enum TipoItem : int {
  tiTitulo,
  tiCuadro,
  tiLista,
  tiCasilla,
  tiOpciones,
  tiGrilla,
  tiTituloCuadro,
  tiTituloLista,
  tiTituloCasilla,
  tiTituloOpciones,
  tiGrillaABM,
  tiCompuesto,
  tiGrillaComp,
  tiBoton,
  tiSeparador,
  tiContenedor,
  tiListaClave,
  tiCuadroSeleccion,
  tiNavegadorABM
};
inline constexpr int kCantidadTipos = 19;

// The kind's name as the framework spells it ("Titulo", "Cuadro", ... "NavegadorABM").
QString plxNombreTipo(int tipo);

// The stored values of an item by type; setting one neither forwards it nor has side effects.
// Integers and Booleans have a slot each; texts and lists are mostly empty, so only the others are
// kept. A text or list may be kept as the file writes it (undecoded, in characters that must
// outlive the values: a line that the read's arena keeps, or a literal) and is decoded when read.
class TValores {
 public:
  TValores() = default;
  TValores(const TValores& otros);
  TValores(TValores&&) = default;
  TValores& operator=(const TValores& otros);
  TValores& operator=(TValores&&) = default;
  ~TValores();

  void Poner(Propiedad p, int valor);  // the 8-bit properties keep their low byte
  void Poner(Propiedad p, bool valor);
  void Poner(Propiedad p, QString valor);
  void Poner(Propiedad p, QStringList valor);
  void PonerCrudo(Propiedad p, QStringView crudo);
  // A text or list as the file writes it, in characters of the values' own.
  void PonerCrudo(Propiedad p, QString crudo);
  // Gives p the value that otros holds for it.
  void Copiar(const TValores& otros, Propiedad p) { Copiar(otros, p, p); }
  // Gives en the value that otros holds for p, a property of the same type.
  void Copiar(const TValores& otros, Propiedad p, Propiedad en);
  // Gives every property from desde to hasta the value that otros holds for it.
  void CopiarRango(const TValores& otros, Propiedad desde, Propiedad hasta);
  // The entries of a list kept as the file writes it, as slices of its characters (which live as
  // long as the value's), when no entry needs decoding: the only references are the CR LF
  // between entries. False otherwise.
  bool Trozos(Propiedad p, QVarLengthArray<QStringView, 16>& trozos) const;
  int Entero(Propiedad p) const;
  bool Logico(Propiedad p) const;
  QString Texto(Propiedad p) const;
  QStringList Lista(Propiedad p) const;

 private:
  // A text or list as the file writes it, in characters that outlive the values. Packed, so that
  // twelve take the room of eight: few items have more texts and lists than that.
  struct [[gnu::packed]] TCadena {
    const char16_t* datos;
    quint16 tamanio;
    unsigned char indice;
  };
  // A value of the item's own: a text or list, or one kept as the file writes it (crudo) when the
  // slices are full.
  struct TPropio {
    QString texto;
    QStringList lista;
    unsigned char indice;
    bool crudo;
  };
  static constexpr int kCadenas = 12;
  const TCadena* BuscarCadena(unsigned char indice) const;
  const TPropio* BuscarPropio(unsigned char indice) const;
  void Quitar(unsigned char indice);
  void AgregarPropio(TPropio propio);

  std::unique_ptr<std::vector<TPropio>> propios_;  // made on the first one
  std::array<int, 18> enteros_{};
  quint32 logicos_ = 0;
  int cantidadCadenas_ = 0;
  std::array<TCadena, kCadenas> cadenas_;
};

class TItemPuntoCompuesto;
using TItem = std::shared_ptr<class TItemPuntoComponente>;
// The children of a composite; those of a composite made while a read's arena lives are kept in
// it.
using TListaItems = std::pmr::vector<TItem>;

// Every item: the general properties, its parent and its identity number.
class TItemPuntoComponente : public TModeloMVP,
                             public std::enable_shared_from_this<TItemPuntoComponente> {
 public:
  // Starts from the kind's own values.
  explicit TItemPuntoComponente(int tipo);
  ~TItemPuntoComponente() override;

  // The kind code 0 to 18 (11 for a plain group).
  int Tipo() const { return tipo_; }
  // Whether the item carries the leaf properties (leaves and composites with fixed children).
  virtual bool TienePropiedadesHoja() const { return false; }

  virtual QVariant Leer(Propiedad propiedad) const;
  virtual void Escribir(Propiedad propiedad, const QVariant& valor);
  QString Texto(Propiedad p) const { return Leer(p).toString(); }
  int Entero(Propiedad p) const { return Leer(p).toInt(); }
  bool Logico(Propiedad p) const { return Leer(p).toBool(); }
  QStringList Lista(Propiedad p) const { return Leer(p).toStringList(); }

  TItemPuntoCompuesto* GetPadre() const { return padre_; }
  void SetPadre(TItemPuntoCompuesto* padre) { padre_ = padre; }
  int GetID() const { return id_; }
  virtual void SetID(int id) { id_ = id; }
  // With true, applies the item's own ID again (composites pass it on to their children).
  virtual void PropagarID(bool aplicar);

  // Hands the item to a visitor of items; other visitors pass it by.
  void Aceptar(TVisitante& visitante) override;

  // The values the item stores itself (the reader starts each item from its kind's values).
  const TValores& Valores() const { return valores_; }

 protected:
  // The item's own stored value, without forwarding; the typed forms take a value of the
  // property's own type.
  void Guardar(Propiedad p, const QVariant& valor);
  void Guardar(Propiedad p, QString valor) { valores_.Poner(p, std::move(valor)); }
  void Guardar(Propiedad p, QStringList valor) { valores_.Poner(p, std::move(valor)); }
  QVariant Guardado(Propiedad p) const;
  // The stored values of another item, for a composite that builds its children.
  static TValores& ValoresDe(TItemPuntoComponente& item) { return item.valores_; }

 private:
  int tipo_;
  int id_ = 0;
  TItemPuntoCompuesto* padre_ = nullptr;
  TValores valores_;
  friend TItem plxCrearItemLeido(int tipo, int id, TValores valores);
};

// Every leaf. Writing `Tabla` also fills an empty `Descripcion`.
class TItemPuntoHoja : public TItemPuntoComponente {
 public:
  explicit TItemPuntoHoja(int tipo);
  bool TienePropiedadesHoja() const override { return true; }
  void Escribir(Propiedad propiedad, const QVariant& valor) override;
};

class THojaTitulo : public TItemPuntoHoja {
 public:
  THojaTitulo();
};
class THojaCuadro : public TItemPuntoHoja {
 public:
  THojaCuadro();

 protected:
  explicit THojaCuadro(int tipo);
};
class THojaListaDesplegable : public TItemPuntoHoja {
 public:
  THojaListaDesplegable();

 protected:
  explicit THojaListaDesplegable(int tipo);
};
class THojaCasillaVerificacion : public TItemPuntoHoja {
 public:
  THojaCasillaVerificacion();
};
class THojaListaOpciones : public TItemPuntoHoja {
 public:
  THojaListaOpciones();
};
class THojaGrilla : public TItemPuntoHoja {
 public:
  THojaGrilla();
};
// `TablaABM` reads as one empty line while it is empty; writing `Tabla` or `Punto` puts the
// button's table into an empty `TablaABM`.
class TBoton : public TItemPuntoHoja {
 public:
  TBoton();
  QVariant Leer(Propiedad propiedad) const override;
  void Escribir(Propiedad propiedad, const QVariant& valor) override;
};
class TSeparador : public TItemPuntoHoja {
 public:
  TSeparador();
};
class THojaContenedora : public TItemPuntoHoja {
 public:
  THojaContenedora();
};
class THojaListaDesplegableLookup : public THojaListaDesplegable {
 public:
  THojaListaDesplegableLookup();
};
class THojaCuadroSeleccion : public THojaCuadro {
 public:
  THojaCuadroSeleccion();
};
class TNavegadorABM : public TItemPuntoHoja {
 public:
  TNavegadorABM();
};

// Every composite: a plain group (kind 11) and the root of a point.
class TItemPuntoCompuesto : public TItemPuntoComponente {
 public:
  TItemPuntoCompuesto() : TItemPuntoCompuesto(tiCompuesto) {}
  ~TItemPuntoCompuesto() override;

  // Appends the item (nothing when it is already a child), taking it from its former parent;
  // the child shares this composite's observers.
  void Agregar(TItem item);
  void Insertar(int indice, TItem item);
  void Eliminar(const TItem& item);
  // Removes every child, last first; with anidado, empties child composites first.
  void Limpiar(bool anidado);
  // The first child (not deeper) with that ID, or none.
  TItem Buscar(int id) const;
  int Cantidad() const { return int(hijos_.size()); }
  TItem GetItem(int indice) const { return hijos_.at(size_t(indice)); }
  const TListaItems& GetItems() const { return hijos_; }
  // Puts the item at the index without touching parents or observers.
  void Reemplazar(int indice, const TItem& item) { hijos_.at(size_t(indice)) = item; }
  // Makes room for that many children in all.
  void Reservar(size_t cantidad) { hijos_.reserve(cantidad); }

 protected:
  explicit TItemPuntoCompuesto(int tipo);
  void VaciarSinAviso();

 private:
  void Incorporar(qsizetype posicion, TItem item);
  TListaItems hijos_;
};

// Composites with fixed children (kinds 6 to 10 and 12): leaf properties are read from the first
// child and written to every child; the composite keeps what was written to it as well.
class TComponenteCompuesto : public TItemPuntoCompuesto {
 public:
  bool TienePropiedadesHoja() const override { return true; }
  QVariant Leer(Propiedad propiedad) const override;
  void Escribir(Propiedad propiedad, const QVariant& valor) override;
  void SetID(int id) override;
  void PropagarID(bool aplicar) override;
  // Builds the fixed children.
  virtual void ConstruirHijos() = 0;
  // Takes the values that a reader read for the composite (general, leaf and kind properties) and
  // builds the fixed children with them: the result of writing each one to the composite after
  // ConstruirHijos, without writing them one by one.
  virtual void ConstruirCon(TValores valores) = 0;

 protected:
  explicit TComponenteCompuesto(int tipo);
  TItemPuntoComponente* Hijo(int indice) const {
    return indice < Cantidad() ? GetItem(indice).get() : nullptr;
  }
};

// Kinds 6 to 9: a title and an editor; `Titulo` and `Punto` live on the title.
class TTituloCompuesto : public TComponenteCompuesto {
 public:
  QVariant Leer(Propiedad propiedad) const override;
  void Escribir(Propiedad propiedad, const QVariant& valor) override;
  void ConstruirHijos() override;
  void ConstruirCon(TValores valores) override;

 protected:
  explicit TTituloCompuesto(int tipo) : TComponenteCompuesto(tipo) {}
};
class TTituloCuadroCompuesto : public TTituloCompuesto {
 public:
  TTituloCuadroCompuesto() : TTituloCompuesto(tiTituloCuadro) {}
};
class TTituloListaCompuesto : public TTituloCompuesto {
 public:
  TTituloListaCompuesto() : TTituloCompuesto(tiTituloLista) {}
};
class TTituloCasillaCompuesto : public TTituloCompuesto {
 public:
  TTituloCasillaCompuesto() : TTituloCompuesto(tiTituloCasilla) {}
};
class TTituloOpcionesCompuesto : public TTituloCompuesto {
 public:
  TTituloOpcionesCompuesto() : TTituloCompuesto(tiTituloOpciones) {}
};

// Kind 10: a grid and the add, modify and delete buttons.
class TGrillaABMCompuesto : public TComponenteCompuesto {
 public:
  TGrillaABMCompuesto();
  QVariant Leer(Propiedad propiedad) const override;
  void Escribir(Propiedad propiedad, const QVariant& valor) override;
  void ConstruirHijos() override;
  void ConstruirCon(TValores valores) override;
};

// Kind 12: one cell per row and column, rebuilt from its properties by GenerarCeldas.
class TGrillaComponentes : public TComponenteCompuesto {
 public:
  TGrillaComponentes();
  void Escribir(Propiedad propiedad, const QVariant& valor) override;
  void ConstruirHijos() override { GenerarCeldas(); }
  // Keeps the values and generates the cells once.
  void ConstruirCon(TValores valores) override;
  // Rebuilds the cells; every cell takes the leaf properties written to the grid. A grid whose
  // dimensions are not valid gets no cells.
  void GenerarCeldas();
  // Whether the heading rows and columns lie within 0 and the number of rows and of columns
  // (the corner column included), and the grid has at most kMaximoCeldas cells.
  bool DimensionesValidas() const;
  static constexpr qint64 kMaximoCeldas = 10000;
};

// While one lives on a thread, the objects made there with plxNuevo (the items of a read, the
// points of a file) share one block arena instead of a heap block each; the arena lasts as long
// as any of them. Meant for a read that makes many objects at once. The objects of one arena are
// released on one thread at a time (its count of holders is not atomic), as the model's are.
class TArenaItems {
 public:
  TArenaItems();
  // The arena also keeps the lines, so that items can keep their values as slices of them.
  explicit TArenaItems(const QStringList& lineas);
  ~TArenaItems();
  // Whether the thread's innermost arena keeps these lines.
  static bool Retiene(const QStringList& lineas);
  // The thread's innermost arena, or none.
  static class TBloquesArena* Actual();
  TArenaItems(const TArenaItems&) = delete;
  TArenaItems& operator=(const TArenaItems&) = delete;

 private:
  TArenaItems* anterior_;
  TBloquesArena* bloques_;  // held by this object and by every block handed out
  friend class TBloquesArena;
};

// A block of an arena, which holds the arena until it is given back.
void* plxReservarEnArena(TBloquesArena* arena, size_t bytes, size_t alineacion);
void plxDevolverAArena(TBloquesArena* arena);

// Makes objects in an arena; each block holds the arena, so the allocator's copies need not count.
template <typename T>
struct TAsignadorArena {
  using value_type = T;
  explicit TAsignadorArena(TBloquesArena* arena) : arena(arena) {}
  template <typename U>
  TAsignadorArena(const TAsignadorArena<U>& otro) : arena(otro.arena) {}
  T* allocate(size_t n) {
    return static_cast<T*>(plxReservarEnArena(arena, n * sizeof(T), alignof(T)));
  }
  void deallocate(T*, size_t) { plxDevolverAArena(arena); }
  template <typename U>
  bool operator==(const TAsignadorArena<U>& otro) const {
    return arena == otro.arena;
  }
  TBloquesArena* arena;
};

// A new object in the thread's innermost arena when there is one, else on the heap.
template <typename T, typename... Argumentos>
std::shared_ptr<T> plxNuevo(Argumentos&&... argumentos) {
  if (TBloquesArena* arena = TArenaItems::Actual())
    return std::allocate_shared<T>(TAsignadorArena<T>(arena),
                                   std::forward<Argumentos>(argumentos)...);
  return std::make_shared<T>(std::forward<Argumentos>(argumentos)...);
}

// A new item of the kind, with a composite's fixed children built; none for codes outside 0 to 18.
TItem plxCrearItem(int tipo);
// The same without a composite's fixed children.
TItem plxCrearItemVacio(int tipo);
// A new item of the kind with its ID and the values that a reader read for it; a composite
// builds its fixed children with them (TComponenteCompuesto::ConstruirCon).
TItem plxCrearItemLeido(int tipo, int id, TValores valores);

}  // namespace plx
