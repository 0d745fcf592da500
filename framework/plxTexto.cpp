/*
 * Converts the definition files' text in both directions: windows-1252 bytes to lines and back,
 * plus numeric character references (&#n;) for the characters that would break a line or an
 * attribute. TAtributos reads a line's attributes as names with quoted values. It keeps views into
 * the line it parses, so that line must outlive it. Its typed readers decode references only when
 * the raw value holds an '&'. The file also expands the $A year macro and folds module and event
 * numbers into the range 0 to 255.
 */
#include "framework/plxTexto.h"

#include "core/qvFunciones.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <cstring>

namespace plx {

namespace {

// The year macro is "$A", optionally followed by a sign and digits.
const QStringView kMacroAnio = u"$A";

// The code page's 256 characters, built once from Qt's codec.
const std::array<QChar, 256>& TablaCaracteres() {
  // The decoder is fed bytes 0 to 255 in order, so character i of its output is the character of
  // byte i, with one character per byte.
  static const std::array<QChar, 256> tabla = [] {
    std::array<QChar, 256> t{};
    QByteArray bytes(256, '\0');
    for (int i = 0; i < 256; ++i) bytes[i] = char(i);
    QStringDecoder decodificador("windows-1252");
    const QString texto = decodificador(bytes);
    for (int i = 0; i < 256; ++i) t[i] = texto.at(i);
    return t;
  }();
  return tabla;
}

// Whether a byte of 0x80 to 0x9F is among the bytes: eight are looked at a time, a byte of
// the range being one whose top bit is set and whose next two are clear.
bool TieneBytesDe80A9F(const QByteArray& bytes) {
  constexpr quint64 kAltos = 0x8080808080808080u;
  const char* datos = bytes.constData();
  const qsizetype n = bytes.size();
  quint64 encontrados = 0;
  qsizetype i = 0;
  for (; i + 8 <= n; i += 8) {
    quint64 w;
    std::memcpy(&w, datos + i, 8);
    // w & ~(w<<1) & ~(w<<2) keeps a byte's bit 7 only when its bits 6 and 5 are clear: 0x85 keeps
    // it, while 0xA5 and 0xC5 lose it.
    encontrados |= w & ~(w << 1) & ~(w << 2) & kAltos;
  }
  // The bytes left after the last full group of eight are tested one at a time.
  for (; i < n; ++i) encontrados |= (uchar(datos[i]) & 0xE0) == 0x80;
  return encontrados != 0;
}

// The code page differs from Latin-1 only in bytes 0x80 to 0x9F: a text without them is read as
// Latin-1, at once; any other through the table.
QString Decodificar(const QByteArray& bytes) {
  if (!TieneBytesDe80A9F(bytes)) return QString::fromLatin1(bytes);
  const auto& tabla = TablaCaracteres();
  // Each byte gives exactly one character, so the text is sized once and filled in place.
  QString texto(bytes.size(), Qt::Uninitialized);
  QChar* destino = texto.data();
  for (const char c : bytes) *destino++ = tabla[uchar(c)];
  return texto;
}

bool EsCaracterEscapado(QChar c) {
  const char16_t u = c.unicode();
  // These six characters are written as &#n;, since they would otherwise end a line, an attribute
  // value or a tag.
  return u == '\r' || u == '\n' || u == '"' || u == '<' || u == '>' || u == '&';
}

// The text with every reference of plxDecodificarEntidades replaced; the characters between
// references are copied a run at a time.
QString Decodificado(QStringView texto) {
  QString resultado;
  resultado.reserve(texto.size());
  const qsizetype n = texto.size();
  qsizetype copiado = 0;
  for (qsizetype i = texto.indexOf(u'&'); i >= 0 && i + 1 < n; i = texto.indexOf(u'&', i + 1)) {
    // Only "&#" followed by at least one character before a ';' is a reference; a bare '&' or
    // "&#;" is copied as it stands.
    if (texto.at(i + 1) != u'#') continue;
    const qsizetype fin = texto.indexOf(u';', i + 2);
    if (fin <= i + 2) continue;
    int codigo = 0;
    // Only decimal digits up to 255 are accepted. Any other character, or a value past 255, sets
    // 256, so "&#300;" or "&#x4;" stays unchanged.
    for (qsizetype j = i + 2; j < fin && codigo <= 255; ++j) {
      const char16_t u = texto.at(j).unicode();
      codigo = u >= '0' && u <= '9' ? codigo * 10 + (u - '0') : 256;
    }
    if (codigo > 255) continue;
    // The text since the last reference is copied in one piece, then the decoded character is
    // added, and scanning resumes after the ';'.
    resultado.append(texto.sliced(copiado, i - copiado)).append(plxCaracterDeCodigo(codigo));
    copiado = fin + 1;
    i = fin;
  }
  return resultado.append(texto.sliced(copiado));
}

}  // namespace

QStringList plxLeerLineas(const QByteArray& bytes) {
  const QString texto = Decodificar(bytes);
  const qsizetype n = texto.size();
  QStringList lineas;
  qsizetype inicio = 0;
  // The next CR and the next LF at or after the line's start, n when there is none: each is looked
  // for again only once the lines have passed it.
  qsizetype cr = -1;
  // Both positions start at -1, so the first pass searches for each.
  qsizetype lf = -1;
  const auto siguiente = [&](qsizetype& posicion, QChar fin) {
    if (posicion >= inicio) return;
    posicion = texto.indexOf(fin, inicio);
    if (posicion < 0) posicion = n;
  };
  for (;;) {
    siguiente(cr, u'\r');
    siguiente(lf, u'\n');
    const qsizetype fin = std::min(cr, lf);
    // When neither break is left, the rest of the text is the last line.
    if (fin == n) break;
    lineas.append(texto.mid(inicio, fin - inicio));
    // A CR followed at once by an LF counts as one break, and a lone CR or LF counts as one too:
    // "a\r\nb\rc\n" gives a, b, c.
    inicio = fin + (fin == cr && lf == fin + 1 ? 2 : 1);
  }
  // A final line without a break is kept; a trailing break adds no empty line.
  if (inicio < n) lineas.append(texto.mid(inicio));
  return lineas;
}

QByteArray plxEscribirLineas(const QStringList& lineas) {
  // Each line is encoded in the code page and followed by CRLF, including the last one.
  QStringEncoder codificador("windows-1252");
  QByteArray bytes;
  for (const QString& linea : lineas) {
    bytes += codificador(linea);
    bytes += "\r\n";
  }
  return bytes;
}

QChar plxCaracterDeCodigo(int codigo) {
  // Only the low byte of the code is used, so 256 maps the same as 0.
  return TablaCaracteres()[codigo & 0xFF];
}

int plxCodigoDeCaracter(QChar caracter) {
  // Below 0x80 the code is the character's own; otherwise the table is searched, and a character
  // outside the code page gives -1.
  if (caracter.unicode() < 0x80) return caracter.unicode();
  const auto& tabla = TablaCaracteres();
  for (int i = 0x80; i < 256; ++i)
    if (tabla[i] == caracter) return i;
  return -1;
}

QString plxDecodificarEntidades(const QString& texto) {
  if (!texto.contains(u"&#")) return texto;
  return Decodificado(texto);
}

QString plxCodificarEntidades(const QString& texto) {
  QString resultado;
  resultado.reserve(texto.size());
  for (QChar c : texto) {
    if (EsCaracterEscapado(c))
      resultado.append(u"&#").append(QString::number(c.unicode())).append(u';');
    else
      resultado.append(c);
  }
  return resultado;
}

QString plxListaATexto(const QStringList& lista) {
  // The lines are joined with CRLF before encoding, so the breaks become references and the whole
  // list fits in one attribute.
  return plxCodificarEntidades(lista.join(QStringLiteral("\r\n")));
}

QStringList plxDividirLineas(const QString& texto) {
  // An empty text gives no lines rather than one empty line.
  if (texto.isEmpty()) return {};
  return plxDecodificarEntidades(texto).split(QStringLiteral("\r\n"));
}

// Accepts an optional sign followed only by ASCII digits; an empty text, a lone sign or any other
// character gives none. The value is built in 64 bits and capped at 2^31, so "-2147483648" fits
// while "2147483648" does not.
std::optional<int> plxEntero(QStringView texto) {
  qsizetype i = 0;
  bool negativo = false;
  if (!texto.isEmpty() && (texto.at(0) == u'-' || texto.at(0) == u'+')) {
    negativo = texto.at(0) == u'-';
    i = 1;
  }
  if (i == texto.size()) return std::nullopt;
  qint64 valor = 0;
  for (; i < texto.size(); ++i) {
    const char16_t u = texto.at(i).unicode();
    if (u < '0' || u > '9') return std::nullopt;
    valor = valor * 10 + (u - '0');
    // Parsing stops once the magnitude passes 2^31, so a long run of digits cannot overflow.
    if (valor > qint64(INT32_MAX) + 1) return std::nullopt;
  }
  if (negativo) valor = -valor;
  if (valor > INT32_MAX) return std::nullopt;
  return int(valor);
}

// A name starts after a space and runs up to '='. It counts only when it is not empty and is
// followed directly by '=' and '"'. The value runs to the next '"', so a quote inside a value must
// be written as a reference.
TAtributos::TAtributos(QStringView linea) {
  const char16_t* const datos = linea.utf16();
  const qsizetype n = linea.size();
  qsizetype i = 0;
  while (i < n) {
    if (datos[i] != u' ') {
      ++i;
      continue;
    }
    qsizetype j = i + 1;
    while (j < n && datos[j] != u'=' && datos[j] != u' ' && datos[j] != u'"') ++j;
    // In "<X a b=\"1\"", the space before a fails this test at the following space, and b is then
    // read with the value 1.
    if (j + 1 >= n || j == i + 1 || datos[j] != u'=' || datos[j + 1] != u'"') {
      i = j;
      continue;
    }
    const qsizetype inicioValor = j + 2;
    qsizetype finValor = inicioValor;
    while (finValor < n && datos[finValor] != u'"') ++finValor;
    // An unclosed value ends the parse; the pairs read before it are kept.
    if (finValor == n) break;
    const QStringView nombre(datos + i + 1, j - i - 1);
    pares_.append(
        Par{ClaveDe(nombre), nombre, QStringView(datos + inicioValor, finValor - inicioValor)});
    i = finValor + 1;
  }
}

const QStringView* TAtributos::Crudo(QStringView nombre) const {
  const quint32 clave = ClaveDe(nombre);
  // The keys are compared first, and MismoNombre runs only on a match; with duplicate names the
  // first pair wins.
  for (const Par& par : pares_)
    if (par.clave == clave && MismoNombre(par.nombre, nombre)) return &par.valor;
  return nullptr;
}

bool TAtributos::Tiene(QStringView nombre) const {
  return Crudo(nombre) != nullptr;
}

QString TAtributos::TextoDe(QStringView crudo) {
  return crudo.contains(u'&') ? Decodificado(crudo) : crudo.toString();
}

std::optional<int> TAtributos::EnteroDe(QStringView crudo) {
  // An attribute that is present but empty reads as 0.
  if (crudo.isEmpty()) return 0;
  // Most values are plain digits: only a value that fails is searched for references.
  if (const auto entero = plxEntero(crudo)) return entero;
  if (!crudo.contains(u'&')) return std::nullopt;
  return plxEntero(Decodificado(crudo));
}

bool TAtributos::LogicoDe(QStringView crudo) {
  // A one-character value is true only when it is "1"; a longer value is true only when it decodes
  // to "1".
  if (crudo.size() == 1) return crudo.front() == u'1';
  return crudo.contains(u'&') && Decodificado(crudo) == u"1";
}

QStringList TAtributos::ListaDe(QStringView crudo) {
  return plxDividirLineas(crudo.toString());
}

QString TAtributos::Texto(QStringView nombre) const {
  const QStringView* crudo = Crudo(nombre);
  return crudo ? TextoDe(*crudo) : QString();
}

std::optional<int> TAtributos::Entero(QStringView nombre) const {
  const QStringView* crudo = Crudo(nombre);
  // An absent attribute reads as 0, the same as an empty one.
  return crudo ? EnteroDe(*crudo) : 0;
}

bool TAtributos::Logico(QStringView nombre, bool porDefecto) const {
  const QStringView* crudo = Crudo(nombre);
  return crudo ? LogicoDe(*crudo) : porDefecto;
}

QStringList TAtributos::Lista(QStringView nombre) const {
  const QStringView* crudo = Crudo(nombre);
  return crudo ? ListaDe(*crudo) : QStringList();
}

void plxEscribirAtributo(QString& linea, QStringView nombre, const QString& texto) {
  // Text values are encoded so that quotes and breaks cannot end the attribute.
  linea.append(u' ').append(nombre).append(u"=\"").append(plxCodificarEntidades(texto));
  linea.append(u'"');
}

void plxEscribirAtributo(QString& linea, QStringView nombre, int valor) {
  linea.append(u' ').append(nombre).append(u"=\"").append(QString::number(valor)).append(u'"');
}

void plxEscribirAtributo(QString& linea, QStringView nombre, bool valor) {
  linea.append(u' ').append(nombre).append(valor ? u"=\"1\"" : u"=\"0\"");
}

void plxEscribirAtributo(QString& linea, QStringView nombre, const QStringList& lista) {
  linea.append(u' ').append(nombre).append(u"=\"").append(plxListaATexto(lista)).append(u'"');
}

QString plxExpandirAnio(const QString& texto, int anioBase) {
  // $A gives anioBase, and $A+n or $A-n add or subtract n: with a base of 100, "$A-1" gives 99. At
  // most nine digits are read, and a sign with no digits after it stays in the text.
  if (!texto.contains(kMacroAnio)) return texto;
  QString resultado;
  const qsizetype n = texto.size();
  qsizetype i = 0;
  while (i < n) {
    const qsizetype macro = texto.indexOf(kMacroAnio, i);
    if (macro < 0) break;
    resultado.append(QStringView(texto).mid(i, macro - i));
    qsizetype fin = macro + kMacroAnio.size();
    int anio = anioBase;
    if (fin < n && (texto.at(fin) == u'-' || texto.at(fin) == u'+')) {
      qsizetype digitos = fin + 1;
      while (digitos < n && digitos - fin <= 9 && texto.at(digitos).unicode() >= '0' &&
             texto.at(digitos).unicode() <= '9')
        ++digitos;
      if (digitos > fin + 1) {
        const int desplazamiento = QStringView(texto).mid(fin + 1, digitos - fin - 1).toInt();
        anio = texto.at(fin) == u'-' ? anioBase - desplazamiento : anioBase + desplazamiento;
        fin = digitos;
      }
    }
    resultado.append(QString::number(anio));
    i = fin;
  }
  resultado.append(QStringView(texto).mid(i));
  return resultado;
}

bool plxTituloEnlace(const QString& titulo) {
  // A title marks a link when it starts with '%' and has more after it; "%" alone is not a link.
  return titulo.size() > 1 && titulo.startsWith(QLatin1Char('%'));
}

QString plxExpandirAnio(const QString& texto) {
  // Reading the year reads the clock and the time zone: only for a text that asks for it.
  if (!texto.contains(kMacroAnio)) return texto;
  return plxExpandirAnio(texto, qv::qvAnioPresentacion());
}

int plxPlegarNumero(int numero) {
  // Numbers up to 255 stay as they are, negatives included. Larger numbers cycle through 1 to 255:
  // 256 gives 1, 510 gives 255 and 511 gives 1.
  if (numero <= 255) return numero;
  return (numero - 1) % 255 + 1;
}

std::set<int> plxLeerModulos(const QString& texto) {
  std::set<int> modulos;
  for (QStringView pieza : QStringView(texto).split(u' ')) {
    // The text is split on single spaces. Non-numbers and the empty pieces left by doubled spaces
    // become -1 and are dropped along with negatives.
    const int numero = plxPlegarNumero(plxEntero(pieza).value_or(-1));
    if (numero >= 0 && numero <= 255) modulos.insert(numero);
  }
  return modulos;
}

}  // namespace plx
