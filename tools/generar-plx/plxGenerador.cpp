/*
 * Expands a parsed sheet source into the bytes of a definition file. Generar builds a skeleton
 * with one empty point per source point and fills in the sheet and point attributes. It then runs
 * Fila on each item row, which splits the Settings column into ajustes_, resolves the binding into
 * tabla_ and campo_, and adds items to that point's group through the kind builders. The builders
 * consume settings with Tomar, and a setting still unused when the row ends is an error. fila_,
 * linea_ and ajustes_ are per-row state shared by every builder.
 */
#include "tools/generar-plx/plxGenerador.h"

#include "framework/plxClasses.h"
#include "framework/plxFunciones.h"
#include "framework/plxItems.h"
#include "framework/plxTexto.h"

#include <QRegularExpression>
#include <functional>

namespace plx {

namespace {

using P = Propiedad;

// Geometry shared by every sheet: full width of a point, the two parts of a label with its editor,
// and the grids.
constexpr int kAnchoPunto = 640;
// A label plus its editor is as wide as a field. Par gives the title 200 of it and the editor 480
// − 200 = 280.
constexpr int kAnchoCampo = 480;
constexpr int kAnchoEtiqueta = 200;
constexpr int kAltoGrilla = 120;
constexpr int kAltoMemo = 60;
// A grid of components measures header + columns × column width + 2. With the defaults and 3
// columns that is 220 + 3 × 70 + 2 = 432.
constexpr int kColumnaAncho = 70;
constexpr int kFilaAlto = 20;
constexpr int kEncabezadoAncho = 220;
constexpr int kEncabezadoAlto = 34;

// One "name=value" (or bare name) of the Settings column.
struct TAjuste {
  QString clave;
  QString valor;
  // conValor tells a bare flag such as "Negrita" from "Negrita=0". usado is set once a builder or
  // Generales has consumed the setting.
  bool conValor = false;
  bool usado = false;
};

// Splits the Settings column at blanks outside brackets, parentheses and quotes.
std::vector<TAjuste> Ajustes(const QString& texto) {
  std::vector<TAjuste> ajustes;
  QStringList piezas;
  QString actual;
  int profundidad = 0;
  bool comillas = false;
  for (const QChar c : texto) {
    // The quote toggle comes first, so brackets inside quotes leave the depth alone. `cols=[A "T"
    // 60] Negrita` splits into `cols=[A "T" 60]` and `Negrita`.
    if (c == u'"') comillas = !comillas;
    if (!comillas && (c == u'[' || c == u'(')) ++profundidad;
    if (!comillas && (c == u']' || c == u')')) --profundidad;
    if (c.isSpace() && profundidad == 0 && !comillas) {
      if (!actual.isEmpty()) piezas.append(actual);
      actual.clear();
    } else {
      actual += c;
    }
  }
  if (!actual.isEmpty()) piezas.append(actual);
  for (qsizetype i = 0; i < piezas.size(); ++i) {
    const QString& pieza = piezas.at(i);
    TAjuste ajuste;
    const qsizetype igual = pieza.indexOf(u'=');
    const qsizetype abre = pieza.indexOf(u'(');
    // "Desc" takes the next piece as its value, so `Desc "la fecha"` stays one setting; the quotes
    // keep the text a single piece.
    if (pieza == u"Desc" && i + 1 < piezas.size()) {
      ajuste.clave = pieza;
      ajuste.valor = piezas.at(++i);
      ajuste.conValor = true;
    } else if (igual > 0 && (abre < 0 || igual < abre)) {
      ajuste.clave = pieza.left(igual);
      ajuste.valor = pieza.mid(igual + 1);
      ajuste.conValor = true;
    } else if (abre > 0 && pieza.endsWith(u')')) {
      ajuste.clave = pieza.left(abre);
      ajuste.valor = pieza.mid(abre + 1, pieza.size() - abre - 2);
      ajuste.conValor = true;
    } else {
      ajuste.clave = pieza;
    }
    ajustes.push_back(ajuste);
  }
  return ajustes;
}

QString SinComillas(QString texto) {
  texto = texto.trimmed();
  // One pair of quotes is stripped, and only when both ends have one; `"a` is returned as it is.
  if (texto.size() >= 2 && texto.startsWith(u'"') && texto.endsWith(u'"'))
    return texto.mid(1, texto.size() - 2);
  return texto;
}

// Splits at the separator outside quotes and brackets.
QStringList Partir(const QString& texto, QChar separador) {
  QStringList partes;
  QString actual;
  bool comillas = false;
  int profundidad = 0;
  for (const QChar c : texto) {
    if (c == u'"') comillas = !comillas;
    // Here the nesting is [] and {}, not parentheses. An empty text gives one empty part, and "a;
    // [b; c]" splits at ";" into "a" and "[b; c]".
    if (!comillas && (c == u'[' || c == u'{')) ++profundidad;
    if (!comillas && (c == u']' || c == u'}')) --profundidad;
    if (c == separador && !comillas && profundidad == 0) {
      partes.append(actual.trimmed());
      actual.clear();
    } else {
      actual += c;
    }
  }
  partes.append(actual.trimmed());
  return partes;
}

class TGenerador {
 public:
  explicit TGenerador(const TFuenteFicha& fuente) : fuente_(fuente) {}

  QByteArray Generar();

 private:
  [[noreturn]] void Falla(const QString& motivo) const {
    throw EplxFuente(fuente_.archivo, linea_, motivo);
  }

  // Rejects a text with a character that Windows-1252 lacks, naming the source line.
  const QString& Cp1252(const QString& texto) const {
    // A negative code means the character has no Windows-1252 byte. The message shows its code
    // point in upper-case hex padded to four digits.
    for (const QChar c : texto)
      if (plxCodigoDeCaracter(c) < 0)
        Falla(QStringLiteral("el carácter «%1» (U+%2) no existe en Windows-1252")
                  .arg(c)
                  .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0')));
    return texto;
  }

  void Poner(TItemPuntoComponente& item, P p, const QVariant& valor) const {
    // Only texts and text lists are checked; numbers and booleans go straight to the item.
    if (valor.typeId() == QMetaType::QString) Cp1252(valor.toString());
    if (valor.typeId() == QMetaType::QStringList)
      for (const QString& s : valor.toStringList()) Cp1252(s);
    item.Escribir(p, valor);
  }

  // The entries of a list value "[a; b]" (or "[a, b]" when no ";" separates them), or of a set
  // named alone; an entry that names a set stands for its entries.
  QStringList Lista(const QString& valor) const {
    QString interior = valor.trimmed();
    // A bare value that is not a set name is a single entry. With set S = "x; y", "[a; S]" gives
    // a, x, y, and "S" alone gives x, y.
    if (interior.startsWith(u'[') && interior.endsWith(u']'))
      interior = interior.mid(1, interior.size() - 2);
    else if (!fuente_.conjuntos.contains(interior))
      return {SinComillas(interior)};
    const QStringList porPuntoYComa = Partir(interior, u';');
    // The comma split is used only when ";" yields a single part, so "[a, b]" gives a and b, but
    // "[a; b, c]" gives a and "b, c".
    const QStringList partes = porPuntoYComa.size() > 1 ? porPuntoYComa : Partir(interior, u',');
    QStringList entradas;
    for (const QString& parte : partes) {
      if (fuente_.conjuntos.contains(parte)) {
        entradas += Lista(QLatin1Char('[') + fuente_.conjuntos.value(parte) + QLatin1Char(']'));
      } else if (!parte.isEmpty() || partes.size() > 1) {
        entradas.append(SinComillas(parte));
      }
    }
    return entradas;
  }

  int Entero(const QString& valor) const {
    const auto n = plxEntero(valor);
    if (!n) Falla(QStringLiteral("se esperaba un número: «%1»").arg(valor));
    return *n;
  }

  // The setting of that name (marked used), or none.
  TAjuste* Tomar(const QString& clave) {
    // The first unused setting with that key is marked. A key given twice is handed out on
    // successive calls, and a copy left untaken fails at the end of Fila.
    for (TAjuste& a : ajustes_)
      if (a.clave == clave && !a.usado) {
        a.usado = true;
        return &a;
      }
    return nullptr;
  }
  bool TomarMarca(const QString& clave) { return Tomar(clave) != nullptr; }

  void Fila(const TFilaItem& fila, TItemPuntoCompuesto& grupo);
  void Enlazar(TItemPuntoComponente& item);
  void Requerir(TItemPuntoComponente& item, const QString& etiqueta);
  void Generales(TItemPuntoComponente& item);
  void Columnas(TItemPuntoComponente& grilla, const QString& valor);
  TItem Titulo(const QString& texto, int ancho, bool anclaDerecha);
  TItem Compuesto(int tipo);
  TItem Grilla(int tipo);
  TItem GrillaComponentes();
  TItem Navegador();
  void Par(int tipo, TItemPuntoCompuesto& grupo);
  void Domicilio(bool conPais, TItemPuntoCompuesto& grupo);
  void Seleccion(TItemPuntoComponente& cuadro);
  void Lookup(TItemPuntoComponente& item, const QString& valor);
  QStringList Celdas(const QString& valor);

  const TFuenteFicha& fuente_;
  int linea_ = 0;
  QString tablaAnterior_;
  const TFilaItem* fila_ = nullptr;
  QString tabla_, campo_;
  std::vector<TAjuste> ajustes_;
};

// The description of a required item: Desc when given, else the label with a lower-case
// initial. Articulo and Plural from the R column's letters.
void TGenerador::Requerir(TItemPuntoComponente& item, const QString& etiqueta) {
  // The R column holds an optional level 0–3, then m or f, then p or pl. "2fp" gives Requerido 2,
  // Articulo false and Plural true. "" gives Requerido 0 and Plural false, and sets no Articulo.
  static const QRegularExpression forma(QStringLiteral("^([0-3])?\\s*([mf])?\\s*(pl|p)?$"));
  const auto m = forma.match(fila_->requerido);
  if (!m.hasMatch()) Falla(QStringLiteral("R no válido: «%1»").arg(fila_->requerido));
  Poner(item, P::Requerido, m.captured(1).isEmpty() ? 0 : m.captured(1).toInt());
  if (!m.captured(2).isEmpty()) Poner(item, P::Articulo, m.captured(2) == u"m");
  Poner(item, P::Plural, !m.captured(3).isEmpty());
  QString descripcion;
  if (TAjuste* desc = Tomar(QStringLiteral("Desc"))) {
    descripcion = SinComillas(desc->valor);
  } else {
    descripcion = etiqueta;
    for (qsizetype i = 0; i < descripcion.size(); ++i)
      if (descripcion.at(i).isLetter()) {
        // The first letter is lowered unless the next character is upper-case. "Número de DNI"
        // becomes "número de DNI", while "DNI" stays "DNI".
        if (i + 1 >= descripcion.size() || !descripcion.at(i + 1).isUpper())
          descripcion[i] = descripcion.at(i).toLower();
        break;
      }
  }
  Poner(item, P::Descripcion, descripcion);
}

// Tabla and Campo of the row (after Descripcion, which an empty one would take from Tabla).
void TGenerador::Enlazar(TItemPuntoComponente& item) {
  if (!campo_.isEmpty()) Poner(item, P::Campo, campo_);
  if (!tabla_.isEmpty()) Poner(item, P::Tabla, tabla_);
}

// Event number, actions and any attribute named as in the file ("Negrita", "Ancho=260").
void TGenerador::Generales(TItemPuntoComponente& item) {
  // E and Acc are taken before the name search, so they are not looked up as property names.
  if (TAjuste* e = Tomar(QStringLiteral("E"))) Poner(item, P::EventoID, Entero(e->valor));
  if (TAjuste* acc = Tomar(QStringLiteral("Acc"))) Poner(item, P::Acciones, Lista(acc->valor));
  for (TAjuste& a : ajustes_) {
    if (a.usado) continue;
    static const QRegularExpression alto(QStringLiteral("^H(\\d+)$"));
    // A bare "H80" sets Alto to 80. "H80=1" has a value and is not matched here.
    if (const auto m = alto.match(a.clave); m.hasMatch() && !a.conValor) {
      Poner(item, P::Alto, m.captured(1).toInt());
      a.usado = true;
      continue;
    }
    // Properties up to MostrarABM are searched by their file name. ColumnasLista is never matched
    // by name; on a grid of components, "Columnas" is sent to it instead.
    for (int i = 0; i <= int(P::MostrarABM); ++i) {
      P p = P(i);
      if (p == P::ColumnasLista || QStringView(plxDefinicion(p).nombre) != a.clave) continue;
      if (p == P::Columnas && item.Tipo() == tiGrillaComp) p = P::ColumnasLista;
      switch (plxDefinicion(p).tipo) {
        case TipoValor::Texto:
          Poner(item, p, SinComillas(a.valor));
          break;
        case TipoValor::Entero:
          Poner(item, p, Entero(a.valor));
          break;
        case TipoValor::Logico:
          // A bare flag means true, "=1" means true and "=0" means false; any other value fails
          // the row.
          if (a.conValor && a.valor != u"1" && a.valor != u"0")
            Falla(QStringLiteral("%1 es 1 o 0").arg(a.clave));
          Poner(item, p, !a.conValor || a.valor == u"1");
          break;
        case TipoValor::Lista:
          Poner(item, p, Lista(a.valor));
          break;
      }
      // Only a key that matched a property is marked. An unknown key stays unused and makes Fila
      // fail.
      a.usado = true;
      break;
    }
  }
}

TItem TGenerador::Titulo(const QString& texto, int ancho, bool anclaDerecha) {
  // Used for kind 0 headings, the title half of Par and the SelIU heading. The anclaDerecha
  // argument is true everywhere except a title that sits beside a non-memo editor.
  TItem titulo = plxCrearItem(tiTitulo);
  Poner(*titulo, P::Titulo, texto);
  Poner(*titulo, P::Alineacion, 1);
  Poner(*titulo, P::Ancho, ancho);
  Poner(*titulo, P::AnclaDerecha, anclaDerecha);
  return titulo;
}

// Kinds 6 to 9: the label and its editor, as wide as a field.
TItem TGenerador::Compuesto(int tipo) {
  TItem item = plxCrearItem(tipo);
  Requerir(*item, fila_->etiqueta);
  Poner(*item, P::Titulo, fila_->etiqueta);
  Poner(*item, P::Alineacion, 1);
  Poner(*item, P::Ancho, kAnchoCampo);
  Poner(*item, P::AnclaDerecha, true);
  if (tipo == tiTituloOpciones) {
    // "sn" gives Sí/No stored as True/False in 2 columns. "Items/Val=[a; b; c]" uses the same
    // texts for items and values, one column per option, so 3 here.
    if (TomarMarca(QStringLiteral("sn"))) {
      Poner(*item, P::Items, QStringList{QStringLiteral("Sí"), QStringLiteral("No")});
      Poner(*item, P::Valores, QStringList{QStringLiteral("True"), QStringLiteral("False")});
      Poner(*item, P::Columnas, 2);
    } else if (TAjuste* opciones = Tomar(QStringLiteral("Items/Val"))) {
      const QStringList textos = Lista(opciones->valor);
      Poner(*item, P::Items, textos);
      Poner(*item, P::Valores, textos);
      Poner(*item, P::Columnas, int(textos.size()));
    }
  }
  Enlazar(*item);
  return item;
}

// "cols=[Campo "Título" ancho; …]": Campos, Titulos and Medidas of a grid.
void TGenerador::Columnas(TItemPuntoComponente& grilla, const QString& valor) {
  // Each column is a field, an optional quoted title and a width. `Nombre "Apellido" 200` gives
  // field Nombre, title Apellido and width 200.
  static const QRegularExpression columna(
      QStringLiteral("^(\\S+)(?:\\s+\"([^\"]*)\")?\\s+(\\d+)$"));
  QStringList campos, titulos, medidas;
  for (const QString& entrada : Lista(valor)) {
    const auto m = columna.match(entrada);
    if (!m.hasMatch()) Falla(QStringLiteral("columna no válida: «%1»").arg(entrada));
    campos.append(m.captured(1));
    // An omitted title group is null, so `X 50` takes the field name as its title while `X "" 50`
    // keeps an empty one.
    titulos.append(m.captured(2).isNull() ? m.captured(1) : m.captured(2));
    medidas.append(m.captured(3));
  }
  Poner(grilla, P::Campos, campos);
  Poner(grilla, P::Titulos, titulos);
  Poner(grilla, P::Medidas, medidas);
  Poner(grilla, P::TiposTotales, QStringList());
}

// Kinds 5 and 10.
TItem TGenerador::Grilla(int tipo) {
  TItem item = plxCrearItem(tipo);
  Requerir(*item, fila_->etiqueta);
  Poner(*item, P::Alineacion, 1);
  Poner(*item, P::Ancho, kAnchoPunto);
  Poner(*item, P::Alto, kAltoGrilla);
  Poner(*item, P::AnclaDerecha, true);
  Poner(*item, P::AutoAjustarColumnas, true);
  Poner(*item, P::Totales, false);
  TAjuste* cols = Tomar(QStringLiteral("cols"));
  if (!cols) Falla(QStringLiteral("una grilla necesita cols=[…]"));
  Columnas(*item, cols->valor);
  Enlazar(*item);
  if (tipo == tiGrillaABM) {
    // TablaABM defaults to the row's bound table, and P=n is required. The three buttons are on
    // unless -A, -M or -E is given; Edicion and Transaccion are off unless Ed or Tx is given.
    TAjuste* abm = Tomar(QStringLiteral("ABM"));
    Poner(*item, P::TablaABM, abm ? Lista(abm->valor) : QStringList{tabla_});
    if (TAjuste* clave = Tomar(QStringLiteral("key"))) Poner(*item, P::CampoABM, clave->valor);
    TAjuste* punto = Tomar(QStringLiteral("P"));
    if (!punto) Falla(QStringLiteral("una grilla ABM necesita P=n"));
    Poner(*item, P::Punto, Entero(punto->valor));
    Poner(*item, P::BotonAgregar, !TomarMarca(QStringLiteral("-A")));
    Poner(*item, P::BotonModificar, !TomarMarca(QStringLiteral("-M")));
    Poner(*item, P::BotonEliminar, !TomarMarca(QStringLiteral("-E")));
    Poner(*item, P::Edicion, TomarMarca(QStringLiteral("Ed")));
    Poner(*item, P::Transaccion, TomarMarca(QStringLiteral("Tx")));
  }
  return item;
}

// "LK=Tabla:Campo/Clave": TablaLookup, CampoLookup and CampoClave.
void TGenerador::Lookup(TItemPuntoComponente& item, const QString& valor) {
  static const QRegularExpression forma(QStringLiteral("^(\\w+):(\\w+)/(\\w+)$"));
  const auto m = forma.match(valor);
  if (!m.hasMatch()) Falla(QStringLiteral("LK es Tabla:Campo/Clave: «%1»").arg(valor));
  Poner(item, P::TablaLookup, m.captured(1));
  Poner(item, P::CampoLookup, m.captured(2));
  Poner(item, P::CampoClave, m.captured(3));
}

// The cells of a grid of components, row after row: "X{a,b}Y" gives XaY, XbY ("{S}" the entries
// of the set S), "—" an unbound cell.
QStringList TGenerador::Celdas(const QString& valor) {
  // Only the first brace group of an entry expands. "Cant{A,B}" gives CantA and CantB, and
  // "—{a,b}" gives two unbound cells.
  static const QRegularExpression llaves(QStringLiteral("^([^{]*)\\{([^}]*)\\}(.*)$"));
  QStringList celdas;
  for (const QString& entrada : Lista(valor)) {
    const auto m = llaves.match(entrada);
    if (!m.hasMatch()) {
      celdas.append(entrada == u"—" ? QString() : entrada);
      continue;
    }
    const QString interior = m.captured(2).trimmed();
    // A set name inside the braces gives that set's entries, because Lista expands a set named
    // alone.
    const QStringList sufijos =
        fuente_.conjuntos.contains(interior) ? Lista(interior) : Partir(interior, u',');
    for (const QString& sufijo : sufijos)
      celdas.append(m.captured(1) == u"—" ? QString() : m.captured(1) + sufijo + m.captured(3));
  }
  return celdas;
}

TItem TGenerador::GrillaComponentes() {
  TItem item = plxCrearItem(tiGrillaComp);
  Requerir(*item, fila_->etiqueta);
  TAjuste* filas = Tomar(QStringLiteral("rows"));
  TAjuste* columnas = Tomar(QStringLiteral("cols"));
  TAjuste* celdas = Tomar(QStringLiteral("cells"));
  if (!filas || !columnas || !celdas)
    Falla(QStringLiteral("una grilla de componentes necesita rows=, cols= y cells="));
  const QStringList titulosFilas = Lista(filas->valor);
  const QStringList titulosColumnas = Lista(columnas->valor);
  const QStringList campos = Celdas(celdas->valor);
  // Cells fill row after row, so 2 rows × 3 columns need exactly 6 cells.
  const qsizetype esperadas = titulosFilas.size() * titulosColumnas.size();
  if (campos.size() != esperadas)
    Falla(QStringLiteral("%1 celdas para %2 filas por %3 columnas")
              .arg(campos.size())
              .arg(titulosFilas.size())
              .arg(titulosColumnas.size()));
  int encabezadoAncho = kEncabezadoAncho, columnaAncho = kColumnaAncho;
  // "hw="/"EA=" EncabezadoAncho, "cw="/"CA=" ColumnaAncho.
  for (const char* clave : {"hw", "EA"})
    if (TAjuste* a = Tomar(QLatin1String(clave))) encabezadoAncho = Entero(a->valor);
  for (const char* clave : {"cw", "CA"})
    if (TAjuste* a = Tomar(QLatin1String(clave))) columnaAncho = Entero(a->valor);
  if (TAjuste* lk = Tomar(QStringLiteral("LK"))) Lookup(*item, lk->valor);
  // Filas holds one entry more than there are rows: an empty one first.
  Poner(*item, P::Filas, QStringList{QString()} + titulosFilas);
  Poner(*item, P::ColumnasLista, titulosColumnas);
  Poner(*item, P::Campos, campos);
  Poner(*item, P::ColumnaAncho, columnaAncho);
  Poner(*item, P::FilaAlto, kFilaAlto);
  Poner(*item, P::EncabezadoAncho, encabezadoAncho);
  Poner(*item, P::EncabezadoAlto, kEncabezadoAlto);
  Poner(*item, P::TituloFilas, 1);
  Poner(*item, P::TituloColumnas, 1);
  for (P p : {P::FilasTotal, P::ColumnasTotal, P::FilasCalculadas, P::ColumnasCalculadas})
    Poner(*item, p, QStringList());
  Poner(*item, P::Alineacion, 1);
  Poner(*item, P::Ancho, encabezadoAncho + int(titulosColumnas.size()) * columnaAncho + 2);
  // The height is rows × 20 + 34 + 2, so 3 rows give 96.
  Poner(*item, P::Alto, int(titulosFilas.size()) * kFilaAlto + kEncabezadoAlto + 2);
  Enlazar(*item);
  return item;
}

TItem TGenerador::Navegador() {
  TItem item = plxCrearItem(tiNavegadorABM);
  Requerir(*item, fila_->etiqueta);
  Poner(*item, P::Alineacion, 1);
  Poner(*item, P::Ancho, kAnchoPunto);
  Poner(*item, P::MostrarABM, true);
  Enlazar(*item);
  return item;
}

// "SEL(Tabla,CampoSeleccion,CampoClave,CampoAsignar,[P=]Punto)" or "SEL-IU(Otro=X,P=n)".
void TGenerador::Seleccion(TItemPuntoComponente& cuadro) {
  Poner(cuadro, P::Autollenado, true);
  Poner(cuadro, P::MostrarPunto, true);
  if (TAjuste* iu = Tomar(QStringLiteral("SEL-IU"))) {
    Poner(cuadro, P::TablaSeleccion, QStringLiteral("ndsInstitucionesUniversitarias"));
    Poner(cuadro, P::CampoSeleccion, QStringLiteral("idInstitucionesUniversitarias"));
    Poner(cuadro, P::CampoClave, QStringLiteral("idInstitucionesUniversitarias"));
    Poner(cuadro, P::CampoAsignar, QStringLiteral("InstitucionUniversitaria"));
    for (const QString& parte : Partir(iu->valor, u',')) {
      const QString clave = parte.section(u'=', 0, 0), valor = parte.section(u'=', 1);
      if (clave == u"Otro")
        Poner(cuadro, P::CampoOtro, valor);
      else if (clave == u"P")
        Poner(cuadro, P::Punto, Entero(valor));
      else
        Falla(QStringLiteral("SEL-IU lleva Otro= y P=: «%1»").arg(parte));
    }
    return;
  }
  TAjuste* sel = Tomar(QStringLiteral("SEL"));
  if (!sel) Falla(QStringLiteral("un cuadro de selección necesita SEL(…) o SEL-IU(…)"));
  const QStringList partes = Partir(sel->valor, u',');
  if (partes.size() != 5)
    Falla(QStringLiteral("SEL lleva Tabla, CampoSeleccion, CampoClave, CampoAsignar y Punto"));
  Poner(cuadro, P::TablaSeleccion, partes.at(0));
  Poner(cuadro, P::CampoSeleccion, partes.at(1));
  Poner(cuadro, P::CampoClave, partes.at(2));
  Poner(cuadro, P::CampoAsignar, partes.at(3));
  Poner(cuadro, P::Punto, Entero(QString(partes.at(4)).remove(QStringLiteral("P="))));
}

// "0+1", "0+16", "0+17": a title and its editor as two items.
void TGenerador::Par(int tipo, TItemPuntoCompuesto& grupo) {
  const bool memo = tipo == tiCuadro;
  // Only a memo (kind 0+1) puts its title across the full point width, anchored right. For 0+16
  // and 0+17 the title takes 200 and the editor 280.
  TItem titulo = Titulo(fila_->etiqueta, memo ? kAnchoPunto : kAnchoEtiqueta, memo);
  TItem editor = plxCrearItem(tipo);
  Requerir(*editor, fila_->etiqueta);
  Poner(*editor, P::Alineacion, memo ? 1 : 0);
  Poner(*editor, P::Ancho, memo ? kAnchoPunto : kAnchoCampo - kAnchoEtiqueta);
  Poner(*editor, P::AnclaDerecha, true);
  if (memo) Poner(*editor, P::Alto, kAltoMemo);
  if (tipo == tiListaClave) {
    TAjuste* lk = Tomar(QStringLiteral("LK"));
    if (!lk) Falla(QStringLiteral("una lista de búsqueda necesita LK=Tabla:Campo/Clave"));
    Lookup(*editor, lk->valor);
  }
  if (tipo == tiCuadroSeleccion) Seleccion(*editor);
  Enlazar(*editor);
  // An E setting goes to both the title and the editor. It is taken here, so Generales does not
  // apply it a second time.
  if (TAjuste* e = Tomar(QStringLiteral("E"))) {
    Poner(*titulo, P::EventoID, Entero(e->valor));
    Poner(*editor, P::EventoID, Entero(e->valor));
  }
  Generales(*editor);
  grupo.Agregar(titulo);
  grupo.Agregar(editor);
}

// The address block over one data source; "R=0" leaves every item optional.
void TGenerador::Domicilio(bool conPais, TItemPuntoCompuesto& grupo) {
  struct TCampo {
    const char16_t* campo;
    const char16_t* etiqueta;
    const char16_t* requerido;
  };
  static const TCampo kCampos[] = {{u"Calle", u"Calle", u"1f"},
                                   {u"Numero", u"Número", u""},
                                   {u"Piso", u"Piso", u""},
                                   {u"Departamento", u"Departamento", u""},
                                   {u"Localidad", u"Localidad", u"1f"},
                                   {u"idProvincias", u"Provincia", u"1f"},
                                   {u"CodigoPostal", u"Código postal", u""},
                                   {u"Telefono", u"Teléfono", u""},
                                   {u"Fax", u"Fax", u""},
                                   {u"CorreoElectronico", u"Correo electrónico", u""},
                                   {u"Pais", u"País", u""}};
  // Any "R" setting, whatever its value, makes every field optional. The row's own R column is
  // replaced field by field.
  const bool opcional = Tomar(QStringLiteral("R")) != nullptr;
  // A copy is taken because fila_ is pointed at a local row for each field. It is cleared at the
  // end, since that local no longer exists.
  const TFilaItem original = *fila_;
  for (const TCampo& c : kCampos) {
    // kCampos has 11 fields: ADDR gives 10 of them and ADDR+P all 11.
    if (!conPais && QStringView(c.campo) == u"Pais") continue;
    TFilaItem fila = original;
    fila.etiqueta = QString::fromUtf16(c.etiqueta);
    fila.requerido = opcional ? QString() : QString::fromUtf16(c.requerido);
    campo_ = QString::fromUtf16(c.campo);
    fila_ = &fila;
    if (campo_ == u"idProvincias") {
      // The province is a lookup pair. This LK setting is pushed so that Par can take it like one
      // written in the row.
      ajustes_.push_back({QStringLiteral("LK"),
                          QStringLiteral("ndsProvincias:Provincia/idProvincias"), true, false});
      Par(tiListaClave, grupo);
    } else {
      grupo.Agregar(Compuesto(tiTituloCuadro));
    }
  }
  fila_ = nullptr;
}

void TGenerador::Fila(const TFilaItem& fila, TItemPuntoCompuesto& grupo) {
  linea_ = fila.linea;
  fila_ = &fila;
  // The settings are parsed again for each row, and linea_ makes every failure below name this
  // row's source line.
  ajustes_ = Ajustes(fila.ajustes);
  // Binding: "Tabla.Campo", ".Campo" (the source of the row above) or "Tabla".
  tabla_.clear();
  campo_.clear();
  // "T.C" gives table T and field C. ".C" takes the table of the last bound row, even one under an
  // earlier point. "T" gives a table with no field. An empty binding leaves both empty and keeps
  // tablaAnterior_.
  if (!fila.enlace.isEmpty()) {
    const qsizetype punto = fila.enlace.indexOf(u'.');
    tabla_ = punto < 0 ? fila.enlace : fila.enlace.left(punto);
    campo_ = punto < 0 ? QString() : fila.enlace.mid(punto + 1);
    if (tabla_.isEmpty()) tabla_ = tablaAnterior_;
    if (tabla_.isEmpty()) Falla(QStringLiteral("«.Campo» sin una tabla en las filas anteriores"));
    tablaAnterior_ = tabla_;
  }
  TFilaItem conTitulo = fila;
  // The label "⟨T⟩" stands for the title of the row's point.
  if (conTitulo.etiqueta == u"⟨T⟩")
    conTitulo.etiqueta = fuente_.puntos.at(size_t(fila.punto)).titulo;
  fila_ = &conTitulo;

  const QString& k = fila.tipo;
  TItem item;
  if (k == u"0" || k == u"0L") {
    const bool enlace = k == u"0L";
    // "0L" puts "%" before the title and needs P=n; for "0" P is optional.
    item =
        Titulo((enlace ? QStringLiteral("%") : QString()) + conTitulo.etiqueta, kAnchoPunto, true);
    if (TAjuste* p = Tomar(QStringLiteral("P")))
      Poner(*item, P::Punto, Entero(p->valor));
    else if (enlace)
      Falla(QStringLiteral("un título enlace necesita P=n"));
    Requerir(*item, QString());
    Enlazar(*item);
  } else if (k == u"1") {
    item = plxCrearItem(tiCuadro);
    Requerir(*item, conTitulo.etiqueta);
    Poner(*item, P::Alineacion, 1);
    Poner(*item, P::Ancho, kAnchoCampo);
    Poner(*item, P::AnclaDerecha, true);
    if (TomarMarca(QStringLiteral("M"))) Poner(*item, P::Alto, kAltoMemo);
    Enlazar(*item);
  } else if (k == u"0+1" || k == u"0+1ro") {
    // Par always lays out 0+1 as a memo, so an "M" here is consumed only to keep it from failing
    // the unused-settings check.
    TomarMarca(QStringLiteral("M"));
    Par(tiCuadro, grupo);
    // The last item in the group is the editor that Par has just added, so "ro" marks only the
    // editor as computed.
    if (k == u"0+1ro") Poner(*grupo.GetItem(grupo.Cantidad() - 1), P::Calculado, true);
  } else if (k == u"0+16") {
    Par(tiListaClave, grupo);
  } else if (k == u"0+17") {
    Par(tiCuadroSeleccion, grupo);
  } else if (k == u"5") {
    item = Grilla(tiGrilla);
  } else if (k == u"10") {
    item = Grilla(tiGrillaABM);
  } else if (k == u"6" || k == u"6ro") {
    item = Compuesto(tiTituloCuadro);
    if (k == u"6ro") Poner(*item, P::Calculado, true);
  } else if (k == u"7d") {
    item = Compuesto(tiTituloLista);
  } else if (k == u"8") {
    item = Compuesto(tiTituloCasilla);
  } else if (k == u"9") {
    item = Compuesto(tiTituloOpciones);
  } else if (k == u"12") {
    item = GrillaComponentes();
  } else if (k == u"13") {
    item = plxCrearItem(tiBoton);
    Requerir(*item, QString());
    Poner(*item, P::Titulo, conTitulo.etiqueta);
    Poner(*item, P::Alineacion, 1);
    if (TAjuste* p = Tomar(QStringLiteral("P"))) Poner(*item, P::Punto, Entero(p->valor));
    Enlazar(*item);
  } else if (k == u"14") {
    item = plxCrearItem(tiSeparador);
    Requerir(*item, QString());
    Poner(*item, P::Alineacion, 1);
    Poner(*item, P::Ancho, kAnchoPunto);
  } else if (k == u"18") {
    item = Navegador();
  } else if (k == u"ADDR" || k == u"ADDR+P") {
    // An address row is bound as "Tabla" alone; each field's name comes from kCampos.
    if (campo_.size()) Falla(QStringLiteral("un domicilio se enlaza a una tabla, sin campo"));
    Domicilio(k == u"ADDR+P", grupo);
  } else if (k == u"SelIU") {
    grupo.Agregar(Titulo(conTitulo.etiqueta, kAnchoPunto, true));
    // The fixed columns are pushed as a setting for Grilla to take. If the row gives its own cols,
    // that one is taken first and this one is left over, which fails the row.
    ajustes_.push_back(
        {QStringLiteral("cols"),
         QStringLiteral("[idInstitucionesUniversitarias \"Código\" 60; "
                        "InstitucionUniversitaria \"Institución universitaria\" 300]"),
         true, false});
    tabla_ = QStringLiteral("ndsInstitucionesUniversitarias");
    // Clearing the label leaves the grid's description empty, because the heading above already
    // shows the text.
    conTitulo.etiqueta.clear();
    item = Grilla(tiGrilla);
  } else {
    Falla(QStringLiteral("tipo de ítem desconocido: «%1»").arg(k));
  }
  // Par and Domicilio add their items to grupo themselves and leave item null, so Generales runs
  // here only for single items.
  if (item) {
    Generales(*item);
    if (item->Tipo() == tiGrillaComp) static_cast<TGrillaComponentes&>(*item).GenerarCeldas();
    grupo.Agregar(item);
  }
  // The check runs after every builder, so a misspelt key or a setting the kind ignores fails the
  // row and names the key.
  for (const TAjuste& a : ajustes_)
    if (!a.usado) Falla(QStringLiteral("ajuste desconocido o sin efecto: «%1»").arg(a.clave));
  fila_ = nullptr;
}

QByteArray TGenerador::Generar() {
  TArchivoPLX archivo;
  QStringList& lineas = archivo.Lineas();
  // The skeleton has the declaration, the Ficha tag and one empty Punto pair per source point.
  // Analizar parses it, so the points exist before they are filled.
  lineas = {QString::fromUtf16(kDeclaracion), QStringLiteral("<Ficha>")};
  for (size_t i = 0; i < fuente_.puntos.size(); ++i)
    lineas << QStringLiteral("<Punto >") << QStringLiteral("</Punto>");
  lineas << QStringLiteral("</Ficha>");
  archivo.Analizar();

  linea_ = fuente_.lineaFicha;
  TFicha& ficha = archivo.Ficha();
  ficha.Nombre = Cp1252(fuente_.nombre);
  ficha.Resumen = Cp1252(fuente_.resumen);
  ficha.Titulo = Cp1252(fuente_.titulo);
  ficha.Detalle = Cp1252(fuente_.detalle);
  for (size_t i = 0; i < fuente_.puntos.size(); ++i) {
    const TPuntoFuente& fuentePunto = fuente_.puntos[i];
    linea_ = fuentePunto.linea;
    TPunto& punto = *archivo.GetPunto(int(i));
    punto.Nombre = Cp1252(fuentePunto.nombre);
    // A point's Titulo, Resumen and Detalle all take the source title.
    punto.Titulo = punto.Resumen = punto.Detalle = Cp1252(fuentePunto.titulo);
    punto.Visible = punto.VisibleArchivo = fuentePunto.visible;
    punto.FondoEstatico = !fuentePunto.visible;
    punto.Condicion = Cp1252(fuentePunto.condicion);
  }
  archivo.SetPuntoActual(-1);
  archivo.EscribirEncabezados();

  std::vector<std::shared_ptr<TItemPuntoCompuesto>> grupos;
  for (size_t i = 0; i < fuente_.puntos.size(); ++i)
    grupos.push_back(std::make_shared<TItemPuntoCompuesto>());
  // fila.punto was already checked in range by the reader, so at() here matches each row to its
  // point's group.
  for (const TFilaItem& fila : fuente_.items) Fila(fila, *grupos.at(size_t(fila.punto)));
  // Last point first, so that the start lines of the points before it stay where they are.
  for (auto i = qsizetype(grupos.size()) - 1; i >= 0; --i)
    plxEscribirItems(*grupos[size_t(i)], archivo, *archivo.GetPunto(int(i)));
  // The lines of the file, now holding the written items, are encoded into the returned bytes.
  return plxEscribirLineas(lineas);
}

}  // namespace

QByteArray plxGenerarArchivo(const TFuenteFicha& fuente) {
  return TGenerador(fuente).Generar();
}

}  // namespace plx
