/*
 * Exercises the text helpers the PLX reader and writer share: decoding bytes into lines through a
 * one-byte code page and writing them back, numeric character references, lists joined by an
 * encoded CR LF, strict integer parsing, reading and writing attributes of a tag line, expanding
 * the "$A" year macro, and folding module numbers above 255. Each test feeds literal inputs and
 * compares against hand-computed results, so a case table can be extended without touching the
 * loops.
 */
#include "framework/plxTexto.h"

#include "core/qvFunciones.h"

#include <gtest/gtest.h>

using namespace plx;

// Bytes 0x20 to 0xFF come back at index byte minus 0x20 of the single line, so 0x80 is read at
// index 0x60. The trailing CR LF ends that line without adding an empty one, and writing the line
// back restores the CR LF byte for byte.
TEST(Codificacion, LosBytesAltosVanYVuelvenSinCambios) {
  QByteArray bytes;
  for (int i = 0x20; i < 0x100; ++i) bytes.append(char(i));
  bytes += "\r\n";
  const QStringList lineas = plxLeerLineas(bytes);
  ASSERT_EQ(lineas.size(), 1);
  EXPECT_EQ(lineas[0].at(0x80 - 0x20), QChar(0x20AC));  // the euro sign
  EXPECT_EQ(lineas[0].at(0xE1 - 0x20), QChar(0xE1));    // á
  EXPECT_EQ(plxEscribirLineas(lineas), bytes);
  // Every code from 0 to 255 must survive a trip through its character and back, so no two codes
  // share a character.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(plxCodigoDeCaracter(plxCaracterDeCodigo(i)), i) << i;
  // A last line with no terminator still counts as a line.
  EXPECT_EQ(plxLeerLineas("a\xE1\xFF"), QStringList{QStringLiteral(u"a\u00E1\u00FF")});  // no byte of 0x80 to 0x9F
}

TEST(Codificacion, UnByteDeLaPaginaSeLeeEnCualquierLugarDelTexto) {
  // Each of 0x80 and 0x9F is planted at several positions among eighteen 0xA0 bytes, covering the
  // ends and the middle. The byte must decode to its code page character wherever it sits, and a
  // neighbouring 0xA0 must still read as U+00A0. Index 1 is checked when the planted byte is at 0.
  for (const char byte : {'\x80', '\x9F'})
    for (const int lugar : {0, 6, 7, 8, 15, 16, 17}) {
      QByteArray bytes(18, '\xA0');
      bytes[lugar] = byte;
      const QStringList lineas = plxLeerLineas(bytes);
      ASSERT_EQ(lineas.size(), 1);
      EXPECT_EQ(lineas[0].at(lugar), plxCaracterDeCodigo(uchar(byte))) << lugar;
      EXPECT_EQ(lineas[0].at(lugar == 0 ? 1 : 0), QChar(0xA0)) << lugar;
    }
}

TEST(Codificacion, CortaLineasEnCrLfCrYLf) {
  // CR LF, a lone CR and a lone LF each end a line. A terminator after the last line adds no empty
  // line, but a blank line between two terminators is kept.
  EXPECT_EQ(plxLeerLineas("a\r\nb\rc\nd"), (QStringList{"a", "b", "c", "d"}));
  EXPECT_EQ(plxLeerLineas("a\r\n\r\n"), (QStringList{"a", ""}));
  EXPECT_EQ(plxLeerLineas(""), QStringList());
}

// A reference decodes only when it is "&#", at least one decimal digit and ";" with a value of at
// most 255. Anything else is kept verbatim. Leading zeros are allowed, 128 goes through the code
// page to the euro sign, and "&#38;#13;" yields "&#13;" rather than a CR because the output is not
// scanned again.
TEST(Entidades, DecodificaSoloReferenciasCompletasDeUnByte) {
  struct Caso {
    const char16_t* texto;
    const char16_t* esperado;
  };
  const Caso casos[] = {
      {u"a&#59;b", u"a;b"},
      {u"&#13;&#10;", u"\r\n"},
      {u"&#128;", u"\u20AC"},
      {u"x&#", u"x&#"},                         // the reference is cut short
      {u"&#12", u"&#12"},                       // no ";" follows
      {u"&#300;", u"&#300;"},                   // beyond one byte
      {u"&#1a;", u"&#1a;"},                     // not a number
      {u"&#0065;&#00000000000000066;", u"AB"},  // leading zeros
      {u"&#99999999999;", u"&#99999999999;"},
      {u"&#38;#13;", u"&#13;"},  // decoded once only
      {u"", u""},
      {u"&", u"&"},
      {u"&#;", u"&#;"},                    // no digits
      {u"&&#65;&#x;&#66;&", u"&A&#x;B&"},  // stray ampersands around references
  };
  // The failing input is streamed so a broken case is named in the report.
  for (const auto& c : casos)
    EXPECT_EQ(plxDecodificarEntidades(QString::fromUtf16(c.texto)), QString::fromUtf16(c.esperado))
        << QString::fromUtf16(c.texto).toStdString();
}

TEST(Entidades, LoQueSeCodificaSeDecodificaIgual) {
  const QString textos[] = {"a\"b<c>d", "línea 1\r\nlínea 2", "&#13; literal", "R&D", "€ ñ"};
  // Encoding must remove every quote, "<" and CR, and must also escape "&", or "&#13; literal"
  // would decode to a CR and the round trip would fail.
  for (const QString& texto : textos) {
    const QString codificado = plxCodificarEntidades(texto);
    EXPECT_FALSE(codificado.contains(u'"') || codificado.contains(u'<') ||
                 codificado.contains(u'\r'));
    EXPECT_EQ(plxDecodificarEntidades(codificado), texto);
  }
  // Each of the three characters becomes its decimal reference.
  EXPECT_EQ(plxCodificarEntidades("\"<>"), "&#34;&#60;&#62;");
}

TEST(Listas, SeUnenConCrLfYSeParten) {
  // Items are joined with the encoded CR LF "&#13;&#10;". A trailing separator yields a trailing
  // empty item, and empty text yields no items.
  EXPECT_EQ(plxDividirLineas("a&#13;&#10;b"), (QStringList{"a", "b"}));
  EXPECT_EQ(plxDividirLineas("a&#13;&#10;"), (QStringList{"a", ""}));
  EXPECT_EQ(plxDividirLineas(""), QStringList());
  EXPECT_EQ(plxListaATexto({"a", "b"}), "a&#13;&#10;b");
  EXPECT_EQ(plxListaATexto({}), "");
  const QStringList conReferencia{"&#13;", "x"};
  // An item holding a literal "&#13;" must come back unchanged, so joining has to encode what
  // splitting decodes.
  EXPECT_EQ(plxDividirLineas(plxListaATexto(conReferencia)), conReferencia);
}

// Only an optional sign followed by decimal digits that fit an int is accepted. Spaces, a decimal
// point, "$" hex, letters and 2147483648 (one past the maximum) all fail.
TEST(Enteros, ConversionDecimalEstricta) {
  EXPECT_EQ(plxEntero(u"42"), 42);
  EXPECT_EQ(plxEntero(u"-7"), -7);
  EXPECT_EQ(plxEntero(u"+7"), 7);
  EXPECT_EQ(plxEntero(u"2147483647"), 2147483647);
  // Written as -2147483647 - 1 because 2147483648 does not fit an int, so negating that literal
  // would not give an int.
  EXPECT_EQ(plxEntero(u"-2147483648"), -2147483647 - 1);
  for (const char16_t* malo : {u"", u"-", u"1.5", u" 1", u"1 ", u"$1F", u"abc", u"2147483648"})
    EXPECT_FALSE(plxEntero(malo)) << QString::fromUtf16(malo).toStdString();
}

TEST(Atributos, CadaParSeLeeDeIzquierdaADerecha) {
  // A name counts only as a whole name introduced by a space and followed directly by ="…".
  // "Punto" inside "MostrarPunto" or inside a quoted value does not match, so Logico falls back to
  // its default true for "Visible" and "BotonAgregar". A missing or empty attribute reads as ""
  // and 0, an empty one is false for Logico, and values are decoded, as with "a&#59;b" becoming
  // "a;b".
  const TAtributos a(
      uR"(<Item Tipo="17" MostrarPunto="1" Descripcion="Visible Punto=&#34;3&#34; BotonAgregar" Vacio="" Nombre="a&#59;b">)");
  EXPECT_TRUE(a.Tiene(u"MostrarPunto"));
  EXPECT_FALSE(a.Tiene(u"Punto"));  // only inside another name and a value
  EXPECT_EQ(a.Texto(u"Punto"), "");
  EXPECT_EQ(a.Entero(u"Punto"), 0);
  EXPECT_TRUE(a.Logico(u"Visible", true));  // its name occurs only inside a text
  EXPECT_TRUE(a.Logico(u"BotonAgregar", true));
  EXPECT_FALSE(a.Logico(u"Vacio", true));
  EXPECT_EQ(a.Entero(u"Vacio"), 0);
  EXPECT_EQ(a.Entero(u"Tipo"), 17);
  EXPECT_EQ(a.Texto(u"Descripcion"), "Visible Punto=\"3\" BotonAgregar");
  EXPECT_EQ(a.Texto(u"Nombre"), "a;b");
  EXPECT_EQ(a.Lista(u"Falta"), QStringList());
  // A value that is not a number makes Entero report failure instead of a number.
  EXPECT_FALSE(TAtributos(uR"(<Item Tipo="x">)").Entero(u"Tipo"));
}

TEST(Atributos, EnterosYLogicosEscritosConReferencias) {
  // References are decoded before parsing: "&#49;2" is "12", "-&#55;" is "-7", and "1&#" stays
  // unparseable. For Logico, "&#49;" is "1" and true, while "&#48;" ("0") and "1&#59;" ("1;") are
  // false.
  const TAtributos a(
      uR"(<Item Ancho="&#49;2" Alto="-&#55;" Margen="1&#" Visible="&#49;" Negrita="&#48;" Italica="1&#59;">)");
  EXPECT_EQ(a.Entero(u"Ancho"), 12);
  EXPECT_EQ(a.Entero(u"Alto"), -7);
  EXPECT_FALSE(a.Entero(u"Margen"));
  EXPECT_TRUE(a.Logico(u"Visible", false));
  EXPECT_FALSE(a.Logico(u"Negrita", true));
  EXPECT_FALSE(a.Logico(u"Italica", true));
}

TEST(Atributos, LineasMalFormadasNoDanParesFalsos) {
  // An unclosed quote drops that attribute but keeps the pairs read before it. A name glued to the
  // tag name, or a space after "=", gives no pair.
  const TAtributos sinCierre(uR"(<Item Tipo="3" Nombre="abierto>)");
  EXPECT_EQ(sinCierre.Entero(u"Tipo"), 3);
  EXPECT_FALSE(sinCierre.Tiene(u"Nombre"));
  EXPECT_FALSE(TAtributos(uR"(<ItemTipo="3">)").Tiene(u"ItemTipo"));
  EXPECT_FALSE(TAtributos(uR"(<Item Tipo= "3">)").Tiene(u"Tipo"));
}

TEST(AtributosEscritos, SeLeenIgual) {
  // Each overload appends one attribute to the line, covering text with a quote, "&" and "<", a
  // negative integer, a boolean and a list. The test closes the tag itself before reading back.
  QString linea = "<Item";
  plxEscribirAtributo(linea, u"Titulo", QString("Año \"2008\" & <más>"));
  plxEscribirAtributo(linea, u"Ancho", -12);
  plxEscribirAtributo(linea, u"Visible", false);
  plxEscribirAtributo(linea, u"Items", QStringList{"Sí", "No"});
  linea += '>';
  const TAtributos a(linea);
  EXPECT_EQ(a.Texto(u"Titulo"), "Año \"2008\" & <más>");
  EXPECT_EQ(a.Entero(u"Ancho"), -12);
  EXPECT_FALSE(a.Logico(u"Visible", true));
  EXPECT_EQ(a.Lista(u"Items"), (QStringList{"Sí", "No"}));
}

TEST(MacroAnio, ExpandeCadaAparicionConSuSignoYSusDigitos) {
  struct Caso {
    const char* texto;
    const char* esperado;
  };
  // With year 2008, "$A" is followed by an optional sign and digits: "$A-2" gives 2006 and "$A+3"
  // gives 2011. A sign with no digits stays literal, so "$A-" gives "2008-". Lowercase "$a" is not
  // a macro, and "$A+10$A" expands both as 2018 and 2008.
  const Caso casos[] = {
      {"Alumnos $A-2", "Alumnos 2006"},
      {"Alumnos $A-2 y $A-2", "Alumnos 2006 y 2006"},
      {"Ingresantes $A-2 por cohorte", "Ingresantes 2006 por cohorte"},
      {"$A-1, $A y $A+3", "2007, 2008 y 2011"},
      {"$A $A", "2008 2008"},
      {"Año $A-", "Año 2008-"},
      {"$A-0", "2008"},
      {"$a sin macro", "$a sin macro"},
      {"sin macro", "sin macro"},
      {"$A+10$A", "20182008"},
  };
  for (const auto& c : casos) EXPECT_EQ(plxExpandirAnio(c.texto, 2008), c.esperado) << c.texto;
}

TEST(MacroAnio, UsaElAnioDeLaPresentacionAbierta) {
  // Without a year argument the expansion asks the source installed here, so 1999 minus 1 gives
  // "1998".
  qv::qvFijarFuenteAnioPresentacion([] { return std::optional<int>(1999); });
  EXPECT_EQ(plxExpandirAnio("$A-1"), "1998");
  // Clears the source so later tests do not see 1999.
  qv::qvFijarFuenteAnioPresentacion({});
}

TEST(Numeros, SePlieganPorEncimaDe255) {
  // Values above 255 wrap into 1..255: 256 gives 1, 300 gives 45, 510 gives 255 and 511 gives 1.
  // Values up to 255, and negatives such as -3, pass through unchanged.
  const std::pair<int, int> casos[] = {{0, 0},     {255, 255}, {256, 1}, {300, 45},
                                       {510, 255}, {511, 1},   {-3, -3}};
  for (auto [numero, plegado] : casos) EXPECT_EQ(plxPlegarNumero(numero), plegado) << numero;
  // Module numbers are split on spaces, extra spaces are ignored, and 300 is folded to 45. Neither
  // "x" nor "-1" yields a module.
  EXPECT_EQ(plxLeerModulos("1  3 300"), (std::set<int>{1, 3, 45}));
  EXPECT_EQ(plxLeerModulos("x -1 "), std::set<int>());
}
