/*
 * Reads and writes a PLX file held in memory as a list of lines. Abrir loads the lines, Analizar
 * reads the "<Ficha" header on the second line and builds the tree of points from their start and
 * end tags, and LeerPunto and Volcar move the selected point's items between the model and the
 * lines. A point records only its first line and line count, so the tree and the lines must be
 * kept in step. EscribirEncabezados rewrites the header and point start lines, and Volcar writes
 * the whole file to disk only when no point is selected (index -1). Format faults throw
 * EplxFormato, and file access faults throw EplxError.
 */
#include "framework/plxClasses.h"

#include "core/qvMensaje.h"
#include "framework/plxFunciones.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <bit>
#include <optional>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plx {

namespace {

// %1 takes the file's name without its folder.
const QString kErrorAcceso = QStringLiteral(
    "No se pudo acceder al archivo de sistema %1. Si el problema persiste, contáctese con el "
    "administrador.");

[[noreturn]] void FallaFormato() {
  throw EplxFormato(plxMensajeFormato());
}

// The point tags that a line holds anywhere, as bits. A point's start is recognised in any case
// as a nested point's; a top-level one must also spell "<Punto " as it stands (exacto).
enum TEtiquetaPunto : unsigned { eInicio = 1, eInicioExacto = 2, eFin = 4 };
// The patterns are lower case because EmpiezaSinCaja folds only the text's letters. The trailing
// space means a bare "<punto>" is no start, while the end tag needs none.
constexpr std::u16string_view kInicioPunto = u"<punto ";
constexpr std::u16string_view kInicioPuntoExacto = u"<Punto ";
constexpr std::u16string_view kFinPunto = u"</punto>";

// The first '<' from p on, or fin; eight characters at a time where the processor allows.
const char16_t* ProximoMenor(const char16_t* p, const char16_t* fin) {
#if defined(__SSE2__)
  // Comparing 16-bit lanes sets both bytes of a matching lane in the mask. For example, '<' as the
  // fourth character sets bits 6 and 7; countr_zero gives 6, and halving gives index 3. Fewer than
  // eight remaining characters fall through to std::find.
  const __m128i menor = _mm_set1_epi16(short(u'<'));
  for (; fin - p >= 8; p += 8) {
    const __m128i bloque = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned mascara = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(bloque, menor)));
    if (mascara != 0) return p + std::countr_zero(mascara) / 2;
  }
#endif
  return std::find(p, fin, u'<');
}

// Whether the text starts with the pattern (lower case), its letters in either case.
bool EmpiezaSinCaja(std::u16string_view texto, std::u16string_view patron) {
  // Only ASCII A–Z are folded; other letters must match exactly.
  if (texto.size() < patron.size()) return false;
  for (size_t i = 0; i < patron.size(); ++i) {
    const char16_t c = texto[i];
    if ((c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c) != patron[i]) return false;
  }
  return true;
}

// Every '<' in the line is tested and its bits ORed together, so a line holding both a start and
// an end tag reports both, and Analizar's order of tests then decides.
unsigned EtiquetasPunto(QStringView linea) {
  unsigned etiquetas = 0;
  const char16_t* const fin = linea.utf16() + linea.size();
  for (const char16_t* p = ProximoMenor(linea.utf16(), fin); p != fin;
       p = ProximoMenor(p + 1, fin)) {
    const std::u16string_view resto(p, size_t(fin - p));
    if (EmpiezaSinCaja(resto, kInicioPunto))
      etiquetas |= resto.starts_with(kInicioPuntoExacto) ? eInicio | eInicioExacto : eInicio;
    else if (EmpiezaSinCaja(resto, kFinPunto))
      etiquetas |= eFin;
  }
  return etiquetas;
}

bool EsInicioPunto(QStringView linea) {
  return (EtiquetasPunto(linea) & eInicio) != 0;
}

// The attributes that a sheet's or a point's line gives, numbered as the bits that mark them read.
enum TCampo : unsigned {
  cNombre,
  cResumen,
  cTitulo,
  cDetalle,
  cCondicion,
  cOperadorOR,
  cVisible,
  cFondoEstatico,
  cSiempreActivado,
  cModulos,
};
constexpr std::u16string_view kCampos[] = {
    u"Nombre",     u"Resumen", u"Titulo",        u"Detalle",         u"Condicion",
    u"OperadorOR", u"Visible", u"FondoEstatico", u"SiempreActivado", u"Modulos"};

// The attribute that a name stands for; each of them has its own first letter.
std::optional<TCampo> CampoDe(QStringView nombre) {
  // The table entry with the same first letter is the only one compared; matching is
  // case-sensitive. For example, "Titulo" matches cTitulo, while "Tema" stops at that entry and
  // yields nothing.
  if (nombre.isEmpty()) return std::nullopt;
  const std::u16string_view buscado(nombre.utf16(), size_t(nombre.size()));
  for (unsigned campo = 0; campo < std::size(kCampos); ++campo)
    if (kCampos[campo].front() == buscado.front())
      return buscado == kCampos[campo] ? std::optional(TCampo(campo)) : std::nullopt;
  return std::nullopt;
}

// Calls f(campo, undecoded value) for the first pair of each of those attributes in the line.
template <typename F>
void ParaCadaCampo(const TAtributos& atributos, F&& f) {
  // A repeated attribute is ignored after its first occurrence; the bitmask records which
  // attributes have been read.
  unsigned leidos = 0;
  atributos.ParaCada([&](QStringView nombre, QStringView crudo, quint32) {
    const std::optional<TCampo> campo = CampoDe(nombre);
    if (!campo || (leidos & (1u << *campo)) != 0) return;
    leidos |= 1u << *campo;
    f(*campo, crudo);
  });
}

// A sheet takes only its four texts; any other attribute is ignored.
void LeerCampoFicha(TFicha& ficha, TCampo campo, QStringView crudo) {
  switch (campo) {
    case cNombre:
      ficha.Nombre = TAtributos::TextoDe(crudo);
      break;
    case cResumen:
      ficha.Resumen = TAtributos::TextoDe(crudo);
      break;
    case cTitulo:
      ficha.Titulo = TAtributos::TextoDe(crudo);
      break;
    case cDetalle:
      ficha.Detalle = TAtributos::TextoDe(crudo);
      break;
    default:
      break;
  }
}

// A missing attribute leaves the text empty.
void LeerFicha(TFicha& ficha, const TAtributos& atributos) {
  // Clearing first keeps texts from a previous read from surviving when an attribute is missing.
  ficha.Nombre.clear();
  ficha.Resumen.clear();
  ficha.Titulo.clear();
  ficha.Detalle.clear();
  ParaCadaCampo(atributos,
                [&ficha](TCampo campo, QStringView crudo) { LeerCampoFicha(ficha, campo, crudo); });
}

// Reads a point made for the purpose: a missing attribute leaves its texts and lists empty and
// its switches off.
void LeerEncabezadoPunto(TPunto& punto, const TAtributos& atributos) {
  punto.Visible = punto.VisibleArchivo = false;
  ParaCadaCampo(atributos, [&punto](TCampo campo, QStringView crudo) {
    switch (campo) {
      case cCondicion:
        punto.Condicion = TAtributos::TextoDe(crudo);
        break;
      case cOperadorOR:
        punto.OperadorOR = TAtributos::LogicoDe(crudo);
        break;
      case cVisible:
        // Both flags take the file's value, but only VisibleArchivo is written back by
        // EscribirPunto, so a change of Visible at run time does not reach the file.
        punto.Visible = punto.VisibleArchivo = TAtributos::LogicoDe(crudo);
        break;
      case cFondoEstatico:
        punto.FondoEstatico = TAtributos::LogicoDe(crudo);
        break;
      case cSiempreActivado:
        punto.SiempreActivado = TAtributos::LogicoDe(crudo);
        break;
      case cModulos:
        punto.Modulos = TAtributos::ListaDe(crudo);
        break;
      default:
        LeerCampoFicha(punto, campo, crudo);
        break;
    }
  });
}

void EscribirFicha(QString& linea, const TFicha& ficha) {
  plxEscribirAtributo(linea, u"Nombre", ficha.Nombre);
  plxEscribirAtributo(linea, u"Resumen", ficha.Resumen);
  plxEscribirAtributo(linea, u"Titulo", ficha.Titulo);
  plxEscribirAtributo(linea, u"Detalle", ficha.Detalle);
}

// The visibility of every point and sub-point, by position.
using Visibilidades = std::vector<std::pair<bool, std::vector<bool>>>;

// Visibility is kept by position so it can be laid back onto the new points that Analizar builds.
Visibilidades TomarVisibilidades(const TArchivoPLX& archivo) {
  Visibilidades resultado;
  for (int i = 0; i < archivo.CantidadPuntos(); ++i) {
    const TPunto& punto = *archivo.GetPunto(i);
    std::vector<bool> subPuntos;
    for (const auto& subPunto : punto.SubPuntos) subPuntos.push_back(subPunto->Visible);
    resultado.emplace_back(punto.Visible, std::move(subPuntos));
  }
  return resultado;
}

void RestaurarVisibilidades(TArchivoPLX& archivo, const Visibilidades& visibilidades) {
  // Positions present on only one side are skipped, so a changed number of points or sub-points is
  // tolerated.
  for (int i = 0; i < archivo.CantidadPuntos() && size_t(i) < visibilidades.size(); ++i) {
    TPunto& punto = *archivo.GetPunto(i);
    punto.Visible = visibilidades[size_t(i)].first;
    const auto& subPuntos = visibilidades[size_t(i)].second;
    for (size_t j = 0; j < punto.SubPuntos.size() && j < subPuntos.size(); ++j)
      punto.SubPuntos[j]->Visible = subPuntos[j];
  }
}

// Restores the current point on every way out.
class TPuntoRecordado {
 public:
  // Only the point index is saved and restored; the sub-point index is not.
  explicit TPuntoRecordado(TArchivoPLX& archivo)
      : archivo_(archivo), punto_(archivo.PuntoActual()) {}
  ~TPuntoRecordado() { archivo_.SetPuntoActual(punto_); }

 private:
  TArchivoPLX& archivo_;
  int punto_;
};

}  // namespace

// Shows the detail first when there is one, then the message, and always ends by throwing EAbort.
void plxMostrarFormato(const EplxFormato& falla) {
  const QString titulo = QStringLiteral("Error");
  if (!falla.Detalle.isEmpty())
    qv::qvCuadroMensaje(falla.Detalle, titulo, qv::MB_OK | qv::MB_ICONERROR);
  qv::qvCuadroMensaje(falla.Message(), titulo, qv::MB_OK | qv::MB_ICONERROR);
  throw qv::EAbort();
}

QString plxMensajeFormato() {
  return QStringLiteral("Error de formato PLX. El archivo no es válido o está corrupto.");
}

TPunto::~TPunto() {
  // Sub-points are moved into a work list, so freeing a deep tree does not nest one destructor
  // call per level. A sub-point still shared elsewhere keeps its own children, while a sub-point
  // held only here hands its children to the list before it is released.
  std::vector<std::shared_ptr<TPunto>> pendientes = std::move(SubPuntos);
  while (!pendientes.empty()) {
    const std::shared_ptr<TPunto> punto = std::move(pendientes.back());
    pendientes.pop_back();
    if (punto.use_count() > 1) continue;
    for (auto& subPunto : punto->SubPuntos) pendientes.push_back(std::move(subPunto));
    punto->SubPuntos.clear();
  }
}

int TPunto::FinPropio() const {
  return SubPuntos.empty() ? LineaInicial + CantidadLineas - 2
                           : SubPuntos.front()->LineaInicial - 1;
}

void TPunto::AgregarSubPunto(const std::shared_ptr<TPunto>& subPunto) {
  // The new sub-point sits on the parent's end-tag line. EscribirPunto finds no start tag there,
  // so it inserts a start and an end line above that tag.
  subPunto->LineaInicial = LineaInicial + CantidadLineas - 1;
  subPunto->CantidadLineas = 1;
  SubPuntos.push_back(subPunto);
  if (!Archivo) return;
  Archivo->SetSubPuntoActual(CantidadSubPuntos() - 1);
  Archivo->EscribirEncabezados();
}

TArchivoPLX::TArchivoPLX() : modelo_(std::make_shared<TItemPuntoCompuesto>()) {}

void TArchivoPLX::Abrir() {
  QFile archivo(plxResolverRuta(nombreArchivo_));
  if (!archivo.open(QIODevice::ReadOnly))
    throw EplxError(kErrorAcceso.arg(plxNombreSinCarpeta(nombreArchivo_)));
  lineas_ = plxLeerLineas(archivo.readAll());
  // Only the first analysis after Abrir reports an invalid declaration; Analizar clears the flag.
  reportarError_ = true;
}

void TArchivoPLX::Analizar() {
  if (plxDeclaracionValida(lineas_)) {
    // A valid declaration reads the sheet from the second line, or the first when the file has
    // only one.
    LeerFicha(ficha_, TAtributos(lineas_.at(1 < lineas_.size() ? 1 : 0)));
  } else if (reportarError_) {
    FallaFormato();
  }
  reportarError_ = false;
  // A missing "<Ficha" on the second line fails on every call, before the existing points are
  // touched.
  if (lineas_.size() < 2 || !lineas_.at(1).contains(u"<Ficha")) FallaFormato();

  std::vector<std::shared_ptr<TPunto>> anteriores;
  // The old points are kept aside, so a file left with unclosed points restores them before
  // failing.
  anteriores.swap(puntos_);
  // The points open at the current line, innermost last.
  std::vector<TPunto*> abiertos;
  // The points of a file are many, small and freed together.
  const TArenaItems arena;
  for (int i = 0; i < lineas_.size(); ++i) {
    const unsigned etiquetas = EtiquetasPunto(lineas_.at(i));
    if (abiertos.empty()) {
      // At the top level only the exact "<Punto " opens a point, while inside a point any-case
      // start nests. An end tag with nothing open is ignored.
      if (etiquetas & eInicioExacto) abiertos.push_back(NuevoPunto(i, nullptr));
    } else if (etiquetas & eInicio) {
      abiertos.push_back(NuevoPunto(i, abiertos.back()));
    } else if (etiquetas & eFin) {
      // The count includes both tag lines: a start at 10 and an end at 14 give 5.
      abiertos.back()->CantidadLineas = i - abiertos.back()->LineaInicial + 1;
      abiertos.pop_back();
    }
  }
  if (!abiertos.empty()) {
    puntos_.swap(anteriores);
    FallaFormato();
  }
}

// Creates the point that starts at the line and attaches it to its parent, or to the file.
TPunto* TArchivoPLX::NuevoPunto(int inicio, TPunto* padre) {
  auto punto = plxNuevo<TPunto>(this);
  punto->LineaInicial = inicio;
  // The point's attributes come from its own start line.
  LeerEncabezadoPunto(*punto, TAtributos(lineas_.at(inicio)));
  TPunto* const nuevo = punto.get();
  (padre ? padre->SubPuntos : puntos_).push_back(std::move(punto));
  return nuevo;
}

TPunto* TArchivoPLX::Elegido(int punto, int subPunto) const {
  // An index of -1 means no point. Any other index out of range is treated as a format fault, and
  // a sub-point index of -1 selects the point itself.
  if (punto == -1) return nullptr;
  if (punto < 0 || punto >= CantidadPuntos()) FallaFormato();
  TPunto* elegido = GetPunto(punto);
  if (subPunto == -1) return elegido;
  if (subPunto < 0 || subPunto >= elegido->CantidadSubPuntos()) FallaFormato();
  return elegido->GetSubPunto(subPunto);
}

void TArchivoPLX::LeerPunto() {
  const TPunto* punto = Elegido(puntoActual_, subPuntoActual_);
  plxLeerItems(*modelo_, *this, punto);
  deSubPuntos_.clear();
  if (!punto) return;
  // The model's last top-level item is taken as the point's group. Its items whose ID lies past
  // FinPropio are recorded as sub-points' items; with FinPropio 11, IDs from 12 on.
  const auto& grupo = static_cast<const TItemPuntoCompuesto&>(*modelo_->GetItems().back());
  for (const TItem& item : grupo.GetItems())
    if (item->GetID() > punto->FinPropio()) deSubPuntos_.push_back(item);
}

void TArchivoPLX::SeleccionarPunto(int punto, int subPunto) {
  puntoActual_ = punto;
  subPuntoActual_ = subPunto;
  // Selecting discards the modified mark before the point's items are read.
  modificado_ = false;
  LeerPunto();
}

void TArchivoPLX::LeerPuntoEn(TItemPuntoCompuesto& modelo, int punto) {
  // Analizar resets visibility to the file's values, so the run-time visibility is saved around
  // it.
  const Visibilidades visibilidades = TomarVisibilidades(*this);
  Analizar();
  RestaurarVisibilidades(*this, visibilidades);
  plxLeerItems(modelo, *this, Elegido(punto, -1));
}

bool TArchivoPLX::EsDeSubPunto(const TItemPuntoComponente& item) const {
  // Items are matched by address; an entry whose item is gone matches nothing.
  return std::any_of(deSubPuntos_.begin(), deSubPuntos_.end(),
                     [&item](const auto& leido) { return leido.lock().get() == &item; });
}

void TArchivoPLX::Volcar() {
  if (puntoActual_ == -1) {
    QFile archivo(plxResolverRuta(nombreArchivo_));
    // Opening, writing and flushing are all checked, and any failure raises the access error
    // naming the file.
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        archivo.write(plxEscribirLineas(lineas_)) < 0 || !archivo.flush())
      throw EplxError(kErrorAcceso.arg(plxNombreSinCarpeta(nombreArchivo_)));
    modificado_ = false;
    return;
  }
  // With a point selected, its items are written into the lines, skipping those of its sub-points;
  // nothing reaches the disk.
  if (!modelo_ || modelo_->Cantidad() == 0) return;
  const auto& grupo = static_cast<const TItemPuntoCompuesto&>(*modelo_->GetItem(0));
  plxEscribirItems(grupo, *this, *Elegido(puntoActual_, subPuntoActual_),
                   [this](const TItemPuntoComponente& item) { return EsDeSubPunto(item); });
}

void TArchivoPLX::EscribirEncabezados() {
  plxAsegurarDeclaracion(lineas_);
  // The declaration is ensured first; then the second line is replaced by a freshly built "<Ficha
  // ...>", or the header is inserted after a lone first line.
  QString linea = QStringLiteral("<Ficha");
  EscribirFicha(linea, ficha_);
  if (lineas_.size() > 1) lineas_.removeAt(1);
  lineas_.insert(1, linea + u'>');

  if (puntoActual_ == -1) {
    // Points are written from the last back, each followed by its sub-points. Rewriting an
    // existing start line removes one line and inserts one, so only a new point's two added lines
    // shift the lines after it.
    for (auto i = qsizetype(puntos_.size()) - 1; i >= 0; --i) {
      TPunto& punto = *puntos_[size_t(i)];
      EscribirPunto(punto);
      for (auto j = qsizetype(punto.SubPuntos.size()) - 1; j >= 0; --j)
        EscribirPunto(*punto.SubPuntos[size_t(j)]);
    }
  } else {
    EscribirPunto(*Elegido(puntoActual_, subPuntoActual_));
  }
}

void TArchivoPLX::EscribirPunto(TPunto& punto) {
  // A start beyond the lines is clamped to their end, so the point is appended.
  const int inicio = std::clamp(punto.LineaInicial, 0, int(lineas_.size()));
  // An existing start tag, in any case, is replaced. Otherwise the point is new, and it gets its
  // end tag with the start line above it, giving 2 lines.
  if (inicio < lineas_.size() && EsInicioPunto(lineas_.at(inicio))) {
    lineas_.removeAt(inicio);
  } else {
    lineas_.insert(inicio, QStringLiteral("</Punto>"));
    punto.CantidadLineas = 2;
  }
  QString linea = QStringLiteral("<Punto");
  EscribirFicha(linea, punto);
  plxEscribirAtributo(linea, u"FondoEstatico", punto.FondoEstatico);
  plxEscribirAtributo(linea, u"Visible", punto.VisibleArchivo);
  plxEscribirAtributo(linea, u"SiempreActivado", punto.SiempreActivado);
  plxEscribirAtributo(linea, u"Condicion", punto.Condicion);
  plxEscribirAtributo(linea, u"OperadorOR", punto.OperadorOR);
  lineas_.insert(inicio, linea + u'>');
}

void TArchivoPLX::Guardar() {
  // Items go into the lines before the headers are rewritten; with a point selected, both steps
  // change only the lines in memory.
  Volcar();
  EscribirEncabezados();
  modificado_ = false;
}

void TArchivoPLX::GuardarArchivo() {
  // The guard restores the selected point afterwards, also when Volcar throws.
  TPuntoRecordado recordado(*this);
  puntoActual_ = -1;
  EscribirEncabezados();
  Volcar();
}

void TArchivoPLX::AgregarPunto(const std::shared_ptr<TPunto>& punto) {
  TPuntoRecordado recordado(*this);
  puntoActual_ = -1;
  punto->Archivo = this;
  // The new point goes on the current last line: with 20 lines it is written at 19, its end tag
  // lands at 20, and the old last line moves to 21.
  punto->LineaInicial = int(lineas_.size()) - 1;
  punto->CantidadLineas = 1;
  puntos_.push_back(punto);
  EscribirEncabezados();
}

void TArchivoPLX::InsertarPunto(int antes, const std::shared_ptr<TPunto>& nuevo) {
  nuevo->Archivo = this;
  nuevo->LineaInicial = GetPunto(antes)->LineaInicial;
  nuevo->CantidadLineas = 1;
  // The new point takes index antes, so the points from antes on move up by one index.
  puntos_.insert(puntos_.begin() + antes, nuevo);
  EscribirEncabezados();
}

int TArchivoPLX::LineaError() const {
  return plxLineaError;
}

QString plxNombreSinCarpeta(const QString& ruta) {
  // Cuts after the last slash or backslash, so "a\b/c.plx" gives "c.plx". With no separator, the
  // index is -1 and the whole string is returned.
  const qsizetype corte = std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'));
  return ruta.mid(corte + 1);
}

QString plxResolverRuta(const QString& ruta) {
  const QString normal = QString(ruta).replace(u'\\', u'/');
  // A path that is empty or exists as written is returned with backslashes turned into slashes.
  if (normal.isEmpty() || QFileInfo::exists(normal)) return normal;
  QDir carpeta = normal.startsWith(u'/') ? QDir::root() : QDir::current();
  const QStringList partes = normal.split(u'/', Qt::SkipEmptyParts);
  for (qsizetype i = 0; i < partes.size(); ++i) {
    QString nombre = partes.at(i);
    // A part missing under its exact name is replaced by a folder entry equal to it ignoring case.
    // For example, "Datos/FICHA.plx" finds "datos/ficha.plx", built on the root for a leading
    // slash and on the current folder otherwise.
    if (!carpeta.exists(nombre)) {
      const QStringList entradas =
          carpeta.entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
      const auto igual = std::find_if(entradas.begin(), entradas.end(), [&](const QString& e) {
        return e.compare(nombre, Qt::CaseInsensitive) == 0;
      });
      // A part with no match, or a folder that cannot be entered, gives back the normalised path
      // unchanged.
      if (igual == entradas.end()) return normal;
      nombre = *igual;
    }
    if (i + 1 == partes.size()) return carpeta.filePath(nombre);
    if (!carpeta.cd(nombre)) return normal;
  }
  return normal;
}

}  // namespace plx
