/*
 * Table-driven tests of the report formatting helpers: numbers and dates rendered through pattern
 * strings, and the text shown for a single value with an optional display format and map of
 * values. Each row pairs the input with the exact expected text, and a failure prints the input.
 */
#include "platform/report/rpFormatos.h"
#include "TablaPrueba.h"
#include <gtest/gtest.h>

using namespace rp;

namespace {

struct CasoNumero {
  double valor;
  const char* patron;
  const char* esperado;
};

// Patterns write a comma for grouping and a dot for decimals, while output uses a dot for grouping
// and a comma for decimals: 1234567.891 with "#,##0.00" gives 1.234.567,89. A negative value that
// rounds to zero loses its sign.
const CasoNumero kNumeros[] = {
    {3.14159, "#0.##", "3,14"},
    {3.1, "#0.##", "3,1"},
    {3, "#0.##", "3"},
    {0.5, "#.##", ",5"},
    {1234567.891, "#,##0.00", "1.234.567,89"},
    {-1234.5, "#,##0.00", "-1.234,50"},
    {-0.001, "0.00", "0,00"},
    {7, "000", "007"},
    {12.5, "$ #,##0.00", "$ 12,50"},
    {2.675, "0.0", "2,7"},
};

TEST(Formatos, NumerosSegunPatron) {
  for (const CasoNumero& c : kNumeros)
    EXPECT_EQ(frxFormatearNumero(c.valor, c.patron), QString::fromUtf8(c.esperado))
        << c.valor << " " << c.patron;
}

struct CasoFecha {
  const char* patron;
  const char* esperado;
};

// mm is the month, except right after hh, where it is minutes like nn. mmmm spells the month, and
// text in either kind of quote is copied as is.
const CasoFecha kFechas[] = {
    {"dd/mm/yyyy", "05/03/2024"},
    {"d/m/yy", "5/3/24"},
    {"dd/mm/yyyy hh:nn:ss", "05/03/2024 07:09:02"},
    {"hh:mm", "07:09"},
    {"dd \"de\" mmmm", "05 de marzo"},
    {"dd 'de' yyyy", "05 de 2024"},
};

TEST(Formatos, FechasSegunPatron) {
  const QDateTime momento(QDate(2024, 3, 5), QTime(7, 9, 2));
  for (const CasoFecha& c : kFechas)
    EXPECT_EQ(frxFormatearFecha(momento, c.patron), QString::fromUtf8(c.esperado)) << c.patron;
}

struct CasoValor {
  QVariant valor;
  TfrxDisplayFormat formato;
  const char* esperado;
};

// Without a format, a double keeps a decimal comma and no grouping, true reads Sí, and a null
// gives an empty text. A numeric format applied to a string leaves the string as it is.
TEST(Formatos, TextoDeUnValorSinMapa) {
  const CasoValor casos[] = {
      {QVariant(), {}, ""},
      {QVariant(QDate(2020, 1, 2)), {}, "02/01/2020"},
      {QVariant(QDateTime(QDate(2020, 1, 2), QTime(10, 5))), {}, "02/01/2020 10:05:00"},
      {QVariant(2.5), {}, "2,5"},
      {QVariant(1234.5), {}, "1234,5"},
      {QVariant(true), {}, "Sí"},
      {QVariant(42), {fkNumeric, "#,##0.00"}, "42,00"},
      {QVariant(QStringLiteral("12")), {fkNumeric, "0.00"}, "12"},
      {QVariant(QDate(2020, 1, 2)), {fkDateTime, "yyyy"}, "2020"},
  };
  for (const CasoValor& c : casos)
    EXPECT_EQ(frxTextoValor(c.valor, c.formato, {}), QString::fromUtf8(c.esperado))
        << c.valor.toString().toStdString();
}

// Map keys match the value's text with surrounding spaces ignored, so " 2 " matches 2. The
// optional default covers unmatched and null values; without it, the value's own text is shown.
TEST(Formatos, MapaDeValoresBooleanosYCodigos) {
  const TfrxMapaValores booleano{{{"True", "Sí, tiene"}}, QStringLiteral("No tiene")};
  EXPECT_EQ(frxTextoValor(true, {}, booleano), "Sí, tiene");
  EXPECT_EQ(frxTextoValor(false, {}, booleano), "No tiene");
  EXPECT_EQ(frxTextoValor(QVariant(), {}, booleano), "No tiene");

  const TfrxMapaValores codigos{{{"1", "Propio"}, {" 2 ", "Alquilado"}}, std::nullopt};
  EXPECT_EQ(frxTextoValor(1, {}, codigos), "Propio");
  EXPECT_EQ(frxTextoValor(2, {}, codigos), "Alquilado");
  EXPECT_EQ(frxTextoValor(3, {}, codigos), "3");
}

TEST(Formatos, UnTextoDeDatosNuncaSeExpande) {
  EXPECT_EQ(frxTextoValor(QStringLiteral("[Page#] [Date]"), {}, {}), "[Page#] [Date]");
}

}  // namespace
