// plxTexto.h — text of definition files: Windows-1252 lines with CR LF, attribute pairs, numeric
// references, lists, integers, the year macro and the folding of event and module numbers.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>
#include <optional>
#include <set>
#include <vector>

namespace plx {

// Decodes Windows-1252 bytes into lines; a line ends at CR LF, a lone CR or a lone LF.
QStringList plxLeerLineas(const QByteArray& bytes);

// Encodes lines as Windows-1252, each followed by CR LF.
QByteArray plxEscribirLineas(const QStringList& lineas);

// The character that the byte of that code stands for in Windows-1252.
QChar plxCaracterDeCodigo(int codigo);

// The Windows-1252 byte of a character, or -1 when the code page has none for it.
int plxCodigoDeCaracter(QChar caracter);

// Replaces every reference "&#n;" with n from 0 to 255 by its character; a reference without
// ";", with other than digits or above 255 is left as it is.
QString plxDecodificarEntidades(const QString& texto);

// Replaces CR, LF, '"', '<', '>' and '&' by their references, so that decoding gives the text back.
QString plxCodificarEntidades(const QString& texto);

// The entries joined with CR LF and escaped.
QString plxListaATexto(const QStringList& lista);

// Decodes a list value and splits it at every CR LF; an empty text gives an empty list.
QStringList plxDividirLineas(const QString& texto);

// A strict decimal integer (optional sign, digits, 32 bits); nothing for anything else.
std::optional<int> plxEntero(QStringView texto);

// Whether the text starts with the prefix, case-sensitive. Inline, as the reader asks it of every
// line.
inline bool plxEmpiezaCon(QStringView texto, QStringView prefijo) {
  if (texto.size() < prefijo.size()) return false;
  const char16_t* a = texto.utf16();
  const char16_t* b = prefijo.utf16();
  for (qsizetype i = 0; i < prefijo.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The ` Name="value"` pairs of one element line, split from left to right. A value runs to the
// next double quote and is kept undecoded until asked for.
class TAtributos {
 public:
  explicit TAtributos(QStringView linea);

  // Whether the line carries its own pair for the name (names are case-sensitive).
  bool Tiene(QStringView nombre) const;
  // The decoded value, or an empty text when the pair is missing.
  QString Texto(QStringView nombre) const;
  // 0 when the pair is missing or empty; nothing when the value is not a decimal integer.
  std::optional<int> Entero(QStringView nombre) const;
  // Exactly "1" is true, any other value false, a missing pair the default.
  bool Logico(QStringView nombre, bool porDefecto) const;
  // The decoded value split at CR LF; an empty list when the pair is missing.
  QStringList Lista(QStringView nombre) const;

  // Calls f(name, undecoded value, ClaveDe(name)) for each pair in line order.
  template <typename F>
  void ParaCada(F&& f) const {
    for (const Par& par : pares_) f(par.nombre, par.valor, par.clave);
  }
  // A key of a name made of its length and end characters: equal names have equal keys.
  static quint32 ClaveDe(QStringView nombre) {
    if (nombre.isEmpty()) return 0;
    return quint32(nombre.size()) << 16 ^ quint32(nombre.front().unicode()) << 8 ^
           nombre.back().unicode();
  }
  // Whether two names of equal keys are the same name: compared inline, since a line's names are
  // looked up by the dozen.
  static bool MismoNombre(QStringView a, QStringView b) {
    return a.size() == b.size() && plxEmpiezaCon(a, b);
  }
  // The conversions of the accessors above, from an undecoded value.
  static QString TextoDe(QStringView crudo);
  static std::optional<int> EnteroDe(QStringView crudo);
  static bool LogicoDe(QStringView crudo);
  static QStringList ListaDe(QStringView crudo);

 private:
  const QStringView* Crudo(QStringView nombre) const;
  struct Par {
    quint32 clave;  // ClaveDe(nombre), compared before the name itself
    QStringView nombre;
    QStringView valor;
  };
  QVarLengthArray<Par, 64> pares_;
};

// Appends ` Name="value"` to a line under construction.
void plxEscribirAtributo(QString& linea, QStringView nombre, const QString& texto);
void plxEscribirAtributo(QString& linea, QStringView nombre, int valor);
void plxEscribirAtributo(QString& linea, QStringView nombre, bool valor);
void plxEscribirAtributo(QString& linea, QStringView nombre, const QStringList& lista);

// Expands every "$A", "$A-n" and "$A+n" of the text to the base year, less or plus n.
QString plxExpandirAnio(const QString& texto, int anioBase);
// The same with the open presentation's year, else the current year.
QString plxExpandirAnio(const QString& texto);

// Whether a title's caption makes it a link to a detail point: longer than one character and
// starting with "%" (the "%" itself is not shown). A link only serves the screen.
bool plxTituloEnlace(const QString& titulo);

// A number above 255 less 255 as often as needed to reach 255 or less: how an item's EventoID and
// the numbers of event and module lists are folded into 0 to 255.
int plxPlegarNumero(int numero);

// The numbers 0 to 255 of a text of blank-separated numbers (larger ones folded).
std::set<int> plxLeerModulos(const QString& texto);

}  // namespace plx
