#include "platform/report/rpMotor.h"
#include "platform/report/rpFormatos.h"
#include "platform/report/rpTexto.h"
#include <algorithm>
#include <cmath>
#include <deque>

namespace rp {

void TfrxReport::PrepareReport() {
  frxPrepararInforme(*this);
}

namespace {

constexpr double kHolgura = 0.01;

// A data band with its header, the group headers and footers around it and the detail bands
// under it.
struct NodoDatos {
  TfrxDataBand* banda = nullptr;
  TfrxHeader* cabecera = nullptr;
  std::vector<TfrxGroupHeader*> grupos;
  std::vector<TfrxGroupFooter*> pies;  // by group level, null when the level has none
  std::deque<NodoDatos> detalles;
};

struct Estructura {
  TfrxReportTitle* titulo = nullptr;
  TfrxPageHeader* cabecera = nullptr;
  TfrxPageFooter* pie = nullptr;
  std::deque<NodoDatos> maestros;
};

Estructura Analizar(const TfrxReportPage& pagina) {
  Estructura e;
  std::vector<TfrxGroupHeader*> pendientes;
  TfrxHeader* cabecera = nullptr;
  NodoDatos* maestro = nullptr;
  NodoDatos* detalle = nullptr;
  NodoDatos* ultimo = nullptr;
  const auto nuevoNodo = [&](std::deque<NodoDatos>& lista, TfrxBand* banda) {
    lista.push_back({static_cast<TfrxDataBand*>(banda), cabecera, pendientes, {}, {}});
    lista.back().pies.assign(pendientes.size(), nullptr);
    pendientes.clear();
    cabecera = nullptr;
    ultimo = &lista.back();
    return ultimo;
  };
  const auto sinDatos = [](const TfrxHeader* banda) {
    return EfrxError(
        QStringLiteral("El encabezado \"%1\" no tiene banda de datos.").arg(banda->Name));
  };
  const auto sinSuperior = [](const TfrxBand* banda) {
    return EfrxError(
        QStringLiteral("La banda \"%1\" no tiene una banda de datos superior.").arg(banda->Name));
  };
  for (const auto& b : pagina.Bands) {
    switch (b->Tipo) {
      case TipoBanda::ReportTitle:
        e.titulo = static_cast<TfrxReportTitle*>(b.get());
        break;
      case TipoBanda::PageHeader:
        e.cabecera = static_cast<TfrxPageHeader*>(b.get());
        break;
      case TipoBanda::PageFooter:
        e.pie = static_cast<TfrxPageFooter*>(b.get());
        break;
      case TipoBanda::Header:
        if (cabecera != nullptr) throw sinDatos(cabecera);
        cabecera = static_cast<TfrxHeader*>(b.get());
        break;
      case TipoBanda::GroupHeader:
        pendientes.push_back(static_cast<TfrxGroupHeader*>(b.get()));
        break;
      case TipoBanda::MasterData:
        maestro = nuevoNodo(e.maestros, b.get());
        detalle = nullptr;
        break;
      case TipoBanda::DetailData:
        if (maestro == nullptr) throw sinSuperior(b.get());
        detalle = nuevoNodo(maestro->detalles, b.get());
        break;
      case TipoBanda::SubdetailData:
        if (detalle == nullptr) throw sinSuperior(b.get());
        nuevoNodo(detalle->detalles, b.get());
        break;
      case TipoBanda::GroupFooter: {
        if (ultimo == nullptr) throw sinSuperior(b.get());
        auto libre = std::find(ultimo->pies.rbegin(), ultimo->pies.rend(), nullptr);
        if (libre == ultimo->pies.rend())
          throw EfrxError(
              QStringLiteral("El pie de grupo \"%1\" no tiene encabezado.").arg(b->Name));
        *libre = static_cast<TfrxGroupFooter*>(b.get());
        break;
      }
    }
  }
  if (cabecera != nullptr) throw sinDatos(cabecera);
  if (!pendientes.empty())
    throw EfrxError(QStringLiteral("El encabezado de grupo \"%1\" no tiene banda de datos.")
                        .arg(pendientes.front()->Name));
  return e;
}

// An object of a laid-out band and how it keeps to the band's bottom when the band splits.
struct Parte {
  TfrxObjetoPreparado objeto;
  bool alFondo = false;       // sits on the bottom: goes with the last piece
  bool hastaElFondo = false;  // reaches down to the bottom of every piece it is on
};

// A band laid out with the current data: its objects relative to its top left corner.
struct Pieza {
  double alto = 0;
  bool divisible = false;
  std::vector<Parte> partes;
};

struct Division {
  Pieza arriba, abajo;
  bool conContenido = false;  // more than empty boxes stays above
};

bool SeSolapan(const QRectF& a, const QRectF& b) {
  return a.left() < b.right() - kHolgura && b.left() < a.right() - kHolgura;
}

// Whether a cut object shows below the cut without any text: boxes with a frame or a background,
// and rules drawn down their height.
bool SeVeSinTexto(const TfrxObjetoPreparado& o) {
  if (o.Tipo == TipoObjeto::Linea) return o.Diagonal || o.Rect.height() > o.Rect.width();
  return o.Frame.Typ != 0 || o.Fondo.isValid();
}

// Splits a piece at height h: what fits above stays; a text crossing h continues below with its
// remaining lines, or whole when not one line fits, and so does a check box; any other object
// crossing h continues below as its empty remainder when it shows without text. What lay below
// moves up, all of it pushed down by the most that a continued object grew; objects on the
// bottom go with the lower piece, and those reaching down to it stretch to its height.
Division Dividir(const Pieza& pieza, double h) {
  Division d;
  Pieza& arriba = d.arriba;
  Pieza& abajo = d.abajo;
  arriba.alto = h;
  arriba.divisible = abajo.divisible = pieza.divisible;
  double empuje = 0;  // the most that a continued object grew
  std::vector<const Parte*> debajo, alFondo;
  for (const Parte& p : pieza.partes) {
    const TfrxObjetoPreparado& o = p.objeto;
    if (p.alFondo) {
      alFondo.push_back(&p);
      continue;
    }
    if (o.Rect.bottom() <= h + kHolgura) {
      arriba.partes.push_back(p);
      d.conContenido = true;
      continue;
    }
    if (o.Rect.top() >= h - kHolgura) {
      debajo.push_back(&p);
      continue;
    }
    // less room than the text's gap above its first line holds no line either
    const int caben =
        o.Tipo == TipoObjeto::Texto && o.AltoLinea > 0
            ? std::max(0, static_cast<int>(std::floor((h - o.Rect.top() - o.GapY) / o.AltoLinea +
                                                      kHolgura)))
            : 0;
    Parte resto = p;
    QRectF& r = resto.objeto.Rect;
    if (o.Tipo == TipoObjeto::Casilla || (caben == 0 && !o.Lineas.isEmpty())) {
      r.moveTop(0);
    } else {
      Parte parte = p;
      parte.objeto.Rect.setBottom(h);
      parte.objeto.Lineas = o.Lineas.mid(0, caben);
      d.conContenido = d.conContenido || !parte.objeto.Lineas.isEmpty();
      arriba.partes.push_back(std::move(parte));
      resto.objeto.Lineas = o.Lineas.mid(caben);
      if (resto.objeto.Lineas.isEmpty() && !SeVeSinTexto(o)) continue;
      const double altoResto =
          resto.objeto.Lineas.isEmpty() ? 0 : resto.objeto.Lineas.size() * o.AltoLinea + 2 * o.GapY;
      r = QRectF(o.Rect.left(), 0, o.Rect.width(), std::max(altoResto, o.Rect.bottom() - h));
    }
    empuje = std::max(empuje, r.bottom() - (o.Rect.bottom() - h));
    abajo.partes.push_back(std::move(resto));
  }
  // what lay below moves as one, so that the rows it holds stay on their lines
  for (const Parte* p : debajo) {
    Parte movido = *p;
    movido.objeto.Rect.translate(0, empuje - h);
    abajo.partes.push_back(std::move(movido));
  }
  for (const Parte& p : abajo.partes) abajo.alto = std::max(abajo.alto, p.objeto.Rect.bottom());
  for (const Parte* p : alFondo) abajo.alto = std::max(abajo.alto, p->objeto.Rect.height());
  for (Parte& p : abajo.partes)
    if (p.hastaElFondo) p.objeto.Rect.setBottom(std::max(p.objeto.Rect.bottom(), abajo.alto));
  for (const Parte* p : alFondo) {
    Parte bajado = *p;
    bajado.objeto.Rect.moveTop(abajo.alto - bajado.objeto.Rect.height());
    abajo.partes.push_back(std::move(bajado));
  }
  return d;
}

class Motor {
 public:
  explicit Motor(TfrxReport& informe) : informe_(informe), salida_(informe.PreparedPages) {}

  void Ejecutar() {
    salida_.Paginas.clear();
    fecha_ = informe_.Reloj();
    if (informe_.DataSet == nullptr) {
      ImprimirPaginas();
      return;
    }
    Recorrer(
        informe_.DataSet, [this] { ImprimirPaginas(); }, [] {});
  }

 private:
  void ImprimirPaginas() {
    for (const auto& diseno : informe_.Pages) {
      pagina_ = diseno.get();
      estructura_ = Analizar(*pagina_);
      AbrirPagina(true);
      for (const NodoDatos& maestro : estructura_.maestros) ImprimirDatos(maestro);
      CerrarPagina();
    }
  }

  // Walks a data set's range, calling porRegistro on each record and alFinal on the last one
  // walked; the data set is back on its record afterwards. At its end a data set stays on its
  // last record.
  template <class PorRegistro, class AlFinal>
  void Recorrer(TfrxDBDataset* ds, PorRegistro porRegistro, AlFinal alFinal) {
    TDataSet* datos = ds->Datos();
    if (datos == nullptr || !datos->Active() || datos->IsEmpty()) return;
    TfrxGuardaCursor guarda(datos);
    const TBookmark actual = datos->Bookmark();
    if (ds->RangeBegin == rbFirst) datos->First();
    for (;;) {
      porRegistro();
      const TBookmark ultimo = datos->Bookmark();
      if (ds->RangeEnd == reCurrent && ultimo == actual) break;
      datos->Next();
      if (datos->Eof()) break;
    }
    alFinal();
  }

  void ImprimirDatos(const NodoDatos& nodo) {
    TfrxDataBand* banda = nodo.banda;
    const bool sinRegistros =
        banda->DataSet == nullptr ? banda->RowCount <= 0 : banda->DataSet->SinRegistro();
    if (sinRegistros) {
      if (nodo.cabecera && nodo.cabecera->ImprimirSinRegistros) Colocar(*nodo.cabecera);
      return;
    }
    if (banda->DataSet == nullptr) {
      AbrirCabecera(nodo);
      for (int i = 0; i < banda->RowCount; ++i) ImprimirRegistro(nodo);
      CerrarCabecera(nodo);
      return;
    }
    TDataSet* datos = banda->DataSet->Datos();
    std::vector<QVariant> previos;
    TBookmark marcaPrevia = nullptr;
    bool primero = true;
    const auto valores = [&] {
      std::vector<QVariant> v;
      for (const TfrxGroupHeader* g : nodo.grupos) v.push_back(banda->DataSet->Valor(g->Condition));
      return v;
    };
    Recorrer(
        banda->DataSet,
        [&] {
          if (primero) AbrirCabecera(nodo);
          primero = false;
          const std::vector<QVariant> ahora = valores();
          size_t desde = 0;
          if (!previos.empty()) {
            while (desde < ahora.size() && ahora[desde] == previos[desde]) ++desde;
            if (desde < ahora.size()) {
              const TBookmark marca = datos->Bookmark();
              datos->GotoBookmark(marcaPrevia);
              CerrarGrupos(nodo, desde);
              datos->GotoBookmark(marca);
            }
          }
          for (size_t i = desde; i < ahora.size(); ++i)
            Abrir(*nodo.grupos[i], nodo.grupos[i]->ReprintOnNewPage);
          ImprimirRegistro(nodo);
          previos = ahora;
          marcaPrevia = datos->Bookmark();
        },
        [&] {
          CerrarGrupos(nodo, 0);
          CerrarCabecera(nodo);
        });
  }

  void AbrirCabecera(const NodoDatos& nodo) {
    if (nodo.cabecera) Abrir(*nodo.cabecera, nodo.cabecera->ReprintOnNewPage);
  }

  void CerrarCabecera(const NodoDatos& nodo) {
    if (nodo.cabecera) Cerrar();
  }

  // Opens a header: laid out now, it waits for the band that follows it to be printed.
  void Abrir(const TfrxBand& banda, bool repetir) {
    activos_.push_back({&banda, repetir, false, Maquetar(banda)});
  }

  // Closes the innermost header, printing what still waits.
  void Cerrar() {
    ImprimirPendientes();
    activos_.pop_back();
  }

  void ImprimirPendientes() {
    for (Abierto& a : activos_) {
      if (a.impreso) continue;
      Ubicar(a.pieza, false);
      a.impreso = true;
    }
  }

  void ImprimirRegistro(const NodoDatos& nodo) {
    if (!nodo.banda->PrintIfDetailEmpty && DetallesVacios(nodo)) return;
    Colocar(*nodo.banda);
    for (const NodoDatos& detalle : nodo.detalles) ImprimirDatos(detalle);
  }

  static bool DetallesVacios(const NodoDatos& nodo) {
    if (nodo.detalles.empty()) return false;
    for (const NodoDatos& d : nodo.detalles) {
      const TfrxDBDataset* ds = d.banda->DataSet;
      if (ds == nullptr ? d.banda->RowCount > 0 : !ds->SinRegistro()) return false;
    }
    return true;
  }

  // Prints the footers of the groups from level desde inward, innermost first.
  void CerrarGrupos(const NodoDatos& nodo, size_t desde) {
    for (size_t i = nodo.grupos.size(); i-- > desde;) {
      if (nodo.pies[i] != nullptr) Colocar(*nodo.pies[i]);
      Cerrar();
    }
  }

  void AbrirPagina(bool primera) {
    TfrxPaginaPreparada pagina;
    pagina.Numero = salida_.Count() + 1;
    pagina.Tamano = QSizeF(pagina_->AnchoPapel(), pagina_->AltoPapel()) * kUnidadesPorMm;
    salida_.Paginas.push_back(std::move(pagina));
    y_ = pagina_->TopMargin * kUnidadesPorMm;
    limite_ = (pagina_->AltoPapel() - pagina_->BottomMargin) * kUnidadesPorMm -
              (estructura_.pie ? estructura_.pie->Height : 0);
    hayContenido_ = false;
    if (primera && estructura_.titulo) Ubicar(Maquetar(*estructura_.titulo), true);
    if (estructura_.cabecera) Ubicar(Maquetar(*estructura_.cabecera), false);
    for (const Abierto& a : activos_)
      if (a.repetir && a.impreso) Ubicar(Maquetar(*a.banda), false);
  }

  void CerrarPagina() {
    if (estructura_.pie) Emitir(Maquetar(*estructura_.pie), limite_);
  }

  void NuevaPagina() {
    CerrarPagina();
    AbrirPagina(false);
  }

  // Prints a band of content under the headers waiting for it; they move on to the next page
  // with it when it does not start on this one below them.
  void Colocar(const TfrxBand& banda) {
    Pieza pieza = Maquetar(banda);
    double espera = 0;
    bool esperan = false;
    for (const Abierto& a : activos_) {
      if (a.impreso) continue;
      espera += a.pieza.alto;
      esperan = true;
    }
    if (esperan && hayContenido_ && !Empieza(pieza, Espacio() - espera)) NuevaPagina();
    ImprimirPendientes();
    Ubicar(std::move(pieza), true);
  }

  // Whether a piece, or its first part when it may split, fits in the room given.
  static bool Empieza(const Pieza& pieza, double espacio) {
    if (espacio < 0) return false;
    return pieza.alto <= espacio + kHolgura ||
           (pieza.divisible && Dividir(pieza, espacio).conContenido);
  }

  // Prints a piece where the page has got to; what does not fit goes on the next pages.
  void Ubicar(Pieza pieza, bool esContenido) {
    while (pieza.alto > Espacio() + kHolgura) {
      if (pieza.divisible || !hayContenido_) {
        Division division = Dividir(pieza, Espacio());
        // on an empty page, empty boxes alone are split too, as long as what is left shrinks
        const bool soloCajas = !hayContenido_ && !division.arriba.partes.empty() &&
                               division.abajo.alto < pieza.alto - kHolgura;
        if (division.conContenido || soloCajas) {
          Emitir(division.arriba, y_);
          NuevaPagina();
          pieza = std::move(division.abajo);
          continue;
        }
      }
      if (!hayContenido_) break;  // taller than a page: printed as it is
      NuevaPagina();
    }
    Emitir(pieza, y_);
    y_ += pieza.alto;
    hayContenido_ = hayContenido_ || esContenido;
  }

  double Espacio() const { return std::max(0.0, limite_ - y_); }

  void Emitir(const Pieza& pieza, double y) {
    const double izquierda = pagina_->LeftMargin * kUnidadesPorMm;
    auto& objetos = salida_.Paginas.back().Objetos;
    for (const Parte& p : pieza.partes) {
      objetos.push_back(p.objeto);
      objetos.back().Rect.translate(izquierda, y);
    }
  }

  QString Contenido(const TfrxMemoView& memo) const {
    if (!memo.DataField.isEmpty()) {
      if (memo.DataSet == nullptr) return {};
      return frxTextoValor(memo.DataSet->Valor(memo.DataField), memo.DisplayFormat, memo.Mapa);
    }
    if (!memo.Variables) return memo.Text;
    QString texto = memo.Text;
    texto.replace(QLatin1String("[Date]"), fecha_.toString(QStringLiteral("dd/MM/yyyy")));
    texto.replace(QLatin1String("[Time]"), fecha_.toString(QStringLiteral("HH:mm:ss")));
    texto.replace(QLatin1String("[Page#]"), QString::number(salida_.Count()));
    return texto;
  }

  struct Elemento {
    const TfrxView* vista;
    QRectF original;
    TfrxObjetoPreparado objeto;
  };

  Elemento Preparar(const TfrxView& vista, double anchoUtil, const TfrxBand& banda) const {
    const auto [izquierda, ancho] = vista.FranjaHorizontal(anchoUtil);
    QRectF r(izquierda, vista.Top, ancho, vista.Height);
    TfrxObjetoPreparado o;
    o.Nombre = vista.Name;
    o.Frame = vista.Frame;
    o.Fondo = vista.Color;
    Elemento e{&vista, r, {}};
    if (const auto* memo = dynamic_cast<const TfrxMemoView*>(&vista)) {
      o.Tipo = TipoObjeto::Texto;
      o.Fuente = memo->Font;
      o.ColorFuente = memo->FontColor;
      o.HAlign = memo->HAlign;
      o.VAlign = memo->VAlign;
      o.GapX = memo->GapX;
      o.GapY = memo->GapY;
      const QString texto = Contenido(*memo);
      TfrxTextoMedido medido;
      if (memo->AutoWidth) {
        medido = frxMedirTexto(texto, memo->Font, 0, false);
        if (!texto.isEmpty()) r.setWidth(medido.Ancho + 2 * memo->GapX);
      } else {
        medido = frxMedirTexto(texto, memo->Font, memo->WordWrap ? r.width() - 2 * memo->GapX : 0,
                               memo->WordBreak);
      }
      o.Lineas = medido.Lineas;
      o.AltoLinea = medido.AltoLinea;
      e.original = r;
      const double altoTexto = medido.Alto() + 2 * memo->GapY;
      if (banda.Stretched && memo->StretchMode == smActualHeight) r.setHeight(altoTexto);
      if (banda.Stretched && memo->StretchMode == smMaxHeight)
        r.setHeight(std::max(r.height(), altoTexto));
    } else if (const auto* linea = dynamic_cast<const TfrxLineView*>(&vista)) {
      o.Tipo = TipoObjeto::Linea;
      o.Diagonal = linea->Diagonal;
    } else if (const auto* casilla = dynamic_cast<const TfrxCheckBoxView*>(&vista)) {
      o.Tipo = TipoObjeto::Casilla;
      o.Estilo = casilla->CheckStyle;
      o.Marcado = casilla->Checked;
      if (!casilla->DataField.isEmpty())
        o.Marcado =
            casilla->DataSet != nullptr && casilla->DataSet->Valor(casilla->DataField).toBool();
    }
    o.Rect = r;
    e.objeto = std::move(o);
    return e;
  }

  Pieza Maquetar(const TfrxBand& banda) const {
    const double anchoUtil = pagina_->AnchoUtil();
    std::vector<Elemento> elementos;
    for (const auto& vista : banda.Objects) elementos.push_back(Preparar(*vista, anchoUtil, banda));
    if (banda.Stretched) Desplazar(elementos);
    double alto = banda.Height;
    if (banda.Stretched)
      for (const Elemento& e : elementos)
        if (e.vista->Align != baBottom && e.vista->Align != baClient)
          alto = std::max(alto, e.objeto.Rect.bottom());
    Pieza pieza;
    pieza.alto = alto;
    pieza.divisible = banda.AllowSplit;
    for (Elemento& e : elementos) {
      QRectF& r = e.objeto.Rect;
      const auto* memo = dynamic_cast<const TfrxMemoView*>(e.vista);
      const bool estirado = banda.Stretched && memo && memo->StretchMode == smMaxHeight;
      if (estirado && r.bottom() < alto) r.setBottom(alto);
      if (e.vista->Align == baBottom) r.moveTop(alto - r.height());
      if (e.vista->Align == baClient) r = QRectF(0, 0, anchoUtil, alto);
      pieza.partes.push_back({std::move(e.objeto), e.vista->Align == baBottom,
                              estirado || e.vista->Align == baClient});
    }
    return pieza;
  }

  // Moves each object down by what the objects above it grew, as its shift mode says.
  static void Desplazar(std::vector<Elemento>& elementos) {
    std::vector<size_t> orden(elementos.size());
    for (size_t i = 0; i < orden.size(); ++i) orden[i] = i;
    std::stable_sort(orden.begin(), orden.end(), [&](size_t a, size_t b) {
      return elementos[a].original.top() < elementos[b].original.top();
    });
    for (size_t k = 0; k < orden.size(); ++k) {
      Elemento& e = elementos[orden[k]];
      if (e.vista->ShiftMode == smDontShift) continue;
      double desplazamiento = 0;
      for (size_t j = 0; j < k; ++j) {
        const Elemento& arriba = elementos[orden[j]];
        if (arriba.original.bottom() > e.original.top() + kHolgura) continue;
        if (e.vista->ShiftMode == smWhenOverlapped && !SeSolapan(arriba.original, e.original))
          continue;
        desplazamiento =
            std::max(desplazamiento, arriba.objeto.Rect.bottom() - arriba.original.bottom());
      }
      e.objeto.Rect.moveTop(e.original.top() + desplazamiento);
    }
  }

  TfrxReport& informe_;
  TfrxPaginasPreparadas& salida_;
  TfrxReportPage* pagina_ = nullptr;
  Estructura estructura_;
  // A header whose band's records or group's records are being printed.
  struct Abierto {
    const TfrxBand* banda;
    bool repetir;
    bool impreso;  // else it waits for the band that follows it
    Pieza pieza;
  };

  QDateTime fecha_;
  std::vector<Abierto> activos_;  // outermost first
  double y_ = 0, limite_ = 0;
  bool hayContenido_ = false;
};

}  // namespace

void frxPrepararInforme(TfrxReport& informe) {
  Motor(informe).Ejecutar();
}

}  // namespace rp
