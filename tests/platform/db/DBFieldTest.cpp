// Typed fields: conversions on assignment and reading, sizes, nulls and change notifications.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>

#include "tests/platform/db/DBTestSupport.h"

namespace {

// One conversion case: a field of type tipo and size tamanio receives valor through an assignment,
// and texto is compared with AsString once the assignment is done.
struct Asignacion {
  TFieldType tipo;
  int tamanio;
  QVariant valor;
  const char* texto;  // AsString afterwards; nullptr when the assignment must fail to convert
};

// Worked cases: ftString of size 5 given "abcdefgh" keeps "abcde", while size 0 keeps any length.
// ftInteger given 3.6 reads "4", so a double is rounded, not cut. "3000000000" is refused by
// ftInteger, beyond 2147483647, yet taken by ftLargeint. A blank or empty text reads back as "",
// the null text, and not as zero.
const Asignacion kAsignaciones[] = {
    {ftString, 5, QString("abcdefgh"), "abcde"},
    // sizes count characters, as the server does: a surrogate pair is one and is never split
    {ftString, 3, QString("ñ😀é"), "ñ😀é"},
    {ftString, 3, QString("😀😀😀😀"), "😀😀😀"},
    {ftString, 2, QString("a😀b"), "a😀"},
    {ftString, 0, QString("sin límite de tamaño"), "sin límite de tamaño"},
    {ftString, 10, 42, "42"},
    {ftString, 10, true, "True"},
    {ftMemo, 0, QString("texto largo"), "texto largo"},
    {ftInteger, 0, QString(" 17 "), "17"},
    {ftInteger, 0, QString("17.5"), nullptr},
    {ftInteger, 0, QString("abc"), nullptr},
    {ftInteger, 0, QString(""), ""},
    {ftInteger, 0, 3.6, "4"},
    {ftInteger, 0, QString("3000000000"), nullptr},
    {ftSmallint, 0, 40000, nullptr},
    {ftSmallint, 0, -32768, "-32768"},
    {ftLargeint, 0, QString("3000000000"), "3000000000"},
    {ftLargeint, 0, QString("-9223372036854775808"), "-9223372036854775808"},
    {ftLargeint, 0, QString("9223372036854775808"), nullptr},
    {ftLargeint, 0, QString("-007"), "-7"},
    {ftLargeint, 0, QString("4-2"), nullptr},
    {ftFloat, 0, QString("2,5"), "2.5"},
    {ftFloat, 0, QString("2.25"), "2.25"},
    {ftFloat, 0, QString("dos"), nullptr},
    {ftFloat, 0, QString(" -0.125e2 "), "-12.5"},
    {ftFloat, 0, QString("+3"), "3"},
    {ftFloat, 0, QString("1,234.5"), "1234.5"},
    {ftFloat, 0, QString("1.5e"), nullptr},
    {ftFloat, 0, QString("1e400"), nullptr},
    {ftFloat, 0, QString("-0.05"), "-0.05"},
    {ftFloat, 0, QString(".5"), "0.5"},
    {ftFloat, 0, QString("1.2.3"), nullptr},
    {ftFloat, 0, QString("."), nullptr},
    {ftCurrency, 0, 1234.5, "1234.5"},
    {ftBoolean, 0, QString("true"), "True"},
    {ftBoolean, 0, QString("False"), "False"},
    {ftBoolean, 0, 0, "False"},
    {ftBoolean, 0, QString("quizás"), nullptr},
    // letters in any case and blanks around them; a word's start alone is no word
    {ftBoolean, 0, QString(" T "), "True"},
    {ftBoolean, 0, QString("0"), "False"},
    {ftBoolean, 0, QString("tru"), nullptr},
    {ftBoolean, 0, QString("falsea"), nullptr},
    {ftBoolean, 0, QString(" \t"), ""},
    // plain text read as it stands: each letter and word, and what is no number of the type
    {ftBoolean, 0, QString("f"), "False"},
    {ftBoolean, 0, QString("TRUE"), "True"},
    {ftBoolean, 0, QString("1"), "True"},
    {ftBoolean, 0, QString("2"), nullptr},
    {ftSmallint, 0, QString("40000"), nullptr},
    {ftSmallint, 0, QString("-12"), "-12"},
    {ftInteger, 0, QString("-"), nullptr},
    {ftInteger, 0, QString("2147483648"), nullptr},
    {ftFloat, 0, QString("-"), nullptr},
    {ftCurrency, 0, QString("12.75"), "12.75"},
    {ftLargeint, 0, QString(""), ""},
    {ftFloat, 0, QString("  "), ""},
    {ftDate, 0, QString("25/12/2020"), "25/12/2020"},
    {ftDate, 0, QString("2020-12-25"), "25/12/2020"},
    {ftDate, 0, QString("31/02/2020"), nullptr},
    {ftDateTime, 0, QString("25/12/2020 10:30:00"), "25/12/2020 10:30:00"},
    {ftDateTime, 0, QDate(2020, 12, 25), "25/12/2020"},
    {ftBlob, 0, QByteArray("\x01\x02", 2), "\x01\x02"},
};

// Each case by SetAsVariant and, for a text, by SetAsString, which reads plain texts on its own.
TEST(TField, ConvierteAlTipoDelCampoYRechazaLoQueNoEncaja) {
  // Each case runs once through SetAsVariant and, when its value is a text, once more through
  // SetAsString.
  for (const Asignacion& caso : kAsignaciones) {
    // Only a QString value gets the text pass, because SetAsString takes text and a non-text value
    // would first be turned into text by toString.
    const bool texto = caso.valor.typeId() == QMetaType::QString;
    for (const bool comoTexto : {false, true}) {
      if (comoTexto && !texto) continue;
      // A new data set for each pass, so a value written by the first pass cannot hide a refusal
      // in the second.
      TDataSet ds;
      TField* campo = ds.AddField("Campo", caso.tipo, caso.tamanio);
      ds.Open();
      // Append puts the data set where assignment is allowed; outside editing an assignment throws
      // EDatabaseError instead.
      ds.Append();
      // Failures are labelled with the value and, for the SetAsString pass, " (texto)".
      SCOPED_TRACE(caso.valor.toString().toStdString() + (comoTexto ? " (texto)" : ""));
      // One lambda serves both the throwing check and the plain assignment, so each runs the same
      // call.
      const auto asignar = [&] {
        if (comoTexto)
          campo->SetAsString(caso.valor.toString());
        else
          campo->SetAsVariant(caso.valor);
      };
      if (!caso.texto) {
        EXPECT_THROW(asignar(), EConvertError);
        // The field starts null after Append, so still being null shows the refused value wrote
        // nothing.
        EXPECT_TRUE(campo->IsNull()) << "a refused value leaves the field as it was";
        continue;
      }
      asignar();
      // The expected text is decoded as UTF-8 because the table holds non-ASCII characters such as
      // ñ and emoji.
      EXPECT_EQ(campo->AsString(), QString::fromUtf8(caso.texto));
    }
  }
}

// A decimal text is read to the same double as the C library reads it, to the last bit, whether
// its digits are few enough to be read as a whole number or not.
TEST(TField, UnNumeroEscritoSeLeeComoLoLeeLaBibliotecaDeC) {
  // "9007199254.740993" has sixteen significant digits, 9007199254740993 being 2^53 + 1, more than
  // a double holds exactly as a whole number. The short texts such as "0.1" fit one. "-0" checks
  // that the sign of zero is kept.
  const char* const textos[] = {"0.1",
                                "2.675",
                                "-98765.4321",
                                "0.3",
                                "123456789012345",
                                "0.000000000000001",
                                "9007199254.740993",
                                "999999999999999.9",
                                "-0"};
  TDataSet ds;
  TField* campo = ds.AddField("Campo", ftFloat);
  ds.Open();
  ds.Append();
  for (const char* texto : textos) {
    campo->SetAsString(QString::fromLatin1(texto));
    const double esperado = std::strtod(texto, nullptr);
    const double leido = campo->AsFloat();
    // memcmp compares the bit patterns, so the last bit must agree and -0 differs from +0, which
    // EXPECT_EQ on doubles would take as equal.
    EXPECT_EQ(std::memcmp(&leido, &esperado, sizeof leido), 0) << texto << " " << leido;
  }
}

// Each value is the type's longest text: -32768 is six characters, the lowest 64-bit integer
// twenty, and "False" is longer than "True".
TEST(TField, ElAnchoDeMuestraCabeElTextoMasLargoDelTipo) {
  const std::vector<std::pair<TFieldType, QVariant>> casos = {
      {ftSmallint, -32768},
      {ftInteger, std::numeric_limits<int>::min()},
      {ftLargeint, std::numeric_limits<qint64>::min()},
      {ftBoolean, false},
      {ftDate, QDate(2020, 12, 25)},
      {ftDateTime, QDateTime(QDate(2020, 12, 25), QTime(10, 30))},
  };
  for (const auto& [tipo, valor] : casos) {
    TDataSet ds;
    TField* campo = ds.AddField("Campo", tipo);
    ds.Open();
    ds.Append();
    campo->SetAsVariant(valor);
    // The width is compared with the text the field actually gives, so any format the field uses
    // counts.
    EXPECT_GE(campo->DisplayWidth(), campo->AsString().size()) << campo->AsString().toStdString();
  }
  TDataSet ds;
  TField* nombre = ds.AddField("Nombre", ftString, 35);
  // With no width set, a string field shows as wide as its size, here 35.
  EXPECT_EQ(nombre->DisplayWidth(), 35);
  nombre->SetDisplayWidth(12);
  EXPECT_EQ(nombre->DisplayWidth(), 12);
}

TEST(TField, LeeElValorEnCadaForma) {
  TDataSet ds;
  ds.AddField("Numero", ftInteger);
  ds.AddField("Texto", ftString, 20);
  ds.AddField("Fecha", ftDate);
  ds.Open();
  ds.Append();
  ds.FieldByName("Numero")->SetAsString("12");
  ds.FieldByName("Texto")->SetAsString("1");
  // 15:00 is given to a date field, and the read at the end shows it gone.
  ds.FieldByName("Fecha")->SetAsDateTime(QDateTime(QDate(2021, 3, 4), QTime(15, 0)));
  EXPECT_EQ(ds.FieldByName("Numero")->AsInteger(), 12);
  EXPECT_DOUBLE_EQ(ds.FieldByName("Numero")->AsFloat(), 12.0);
  // The integer field gives its variant as Int, not as the text "12" it was set from.
  EXPECT_EQ(ds.FieldByName("Numero")->AsVariant().typeId(), QMetaType::Int);
  // The text "1" is read as Boolean true and as integer 1, converted when read.
  EXPECT_TRUE(ds.FieldByName("Texto")->AsBoolean());
  EXPECT_EQ(ds.FieldByName("Texto")->AsInteger(), 1);
  EXPECT_EQ(ds.FieldByName("Fecha")->AsDateTime(), QDateTime(QDate(2021, 3, 4), QTime(0, 0)))
      << "a date field keeps no time";
  ds.FieldByName("Texto")->SetAsString("x");
  // Reading converts on demand, so a text that is no number throws only when asked for as an
  // integer.
  EXPECT_THROW(ds.FieldByName("Texto")->AsInteger(), EConvertError);
}

TEST(TField, NuloSeLeeComoVacioOCero) {
  TDataSet ds;
  DefinePersonas(ds);
  ds.Open();
  ds.Append();
  // Each field of the people set, of integer, string and Boolean type, reads null as "", 0 and
  // false.
  for (int i = 0; i < ds.FieldCount(); ++i) {
    TField* campo = ds.Fields(i);
    EXPECT_TRUE(campo->IsNull());
    EXPECT_EQ(campo->AsString(), "");
    EXPECT_EQ(campo->AsInteger(), 0);
    EXPECT_FALSE(campo->AsBoolean());
  }
  ds.FieldByName("Nombre")->SetAsString("Ana");
  // Clear takes a field that held a value back to null.
  ds.FieldByName("Nombre")->Clear();
  EXPECT_TRUE(ds.FieldByName("Nombre")->IsNull());
}

TEST(TField, NombresSinDistinguirMayusculas) {
  TDataSet ds;
  DefinePersonas(ds);
  ds.Open();
  EXPECT_EQ(ds.FindField("IDPERSONAS"), ds.Fields(0));
  EXPECT_EQ(ds.FieldByName("nombre"), ds.Fields(1));
  EXPECT_EQ(ds.FindField("Apellido"), nullptr);
  EXPECT_THROW(ds.FieldByName("Apellido"), EDatabaseError);
  // The definitions are searched without regard to case too; Activo is the third definition, index
  // 2.
  EXPECT_EQ(ds.FieldDefs().IndexOf("ACTIVO"), 2);

  // Fields added before the open are found then and after it, beside the ones made from the
  // definitions; of two definitions of one name, the first one's field.
  TDataSet otro;
  // Two definitions differ only in the case of Ñ, so the case folding must cover letters beyond
  // ASCII.
  otro.FieldDefs().Add("Año", ftInteger);
  otro.FieldDefs().Add("AÑO", ftString, 4);
  // A calculated field added before Open is searchable at once, before any field is made from the
  // definitions.
  TField* calculado = otro.AddField("cDescripción", ftString, 20, fkCalculated);
  EXPECT_EQ(otro.FindField("CDESCRIPCIÓN"), calculado);
  otro.Open();
  EXPECT_EQ(otro.FindField("cdescripción"), calculado);
  EXPECT_EQ(otro.FindField("año"), otro.Fields(0));
  // Case alone is ignored: "ano" without the tilde names no field.
  EXPECT_EQ(otro.FindField("ano"), nullptr);
  // A field added after a close is found on the next open, the others where they were.
  otro.Close();
  TField* total = otro.AddField("Total", ftInteger, 0, fkCalculated);
  otro.Open();
  EXPECT_EQ(otro.FindField("TOTAL"), total);
  // The field added after the close is placed last, after the fields built from the definitions.
  EXPECT_EQ(total->Index(), otro.FieldCount() - 1);
  EXPECT_EQ(otro.FindField("cdescripción"), calculado);
  EXPECT_EQ(otro.FindField("año"), otro.Fields(0));
}

TEST(TField, AsignarFueraDeEdicionFalla) {
  TDataSet ds;
  DefinePersonas(ds);
  ds.Open();
  AgregarPersona(ds, 1, "Ana");
  // The data set is browsing after AgregarPersona's Post, so the assignment throws and the name
  // stays.
  EXPECT_THROW(ds.FieldByName("Nombre")->SetAsString("Eva"), EDatabaseError);
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "Ana");
  // A read-only field refuses assignment even in edit state.
  ds.FieldByName("Nombre")->ReadOnly = true;
  ds.Edit();
  EXPECT_THROW(ds.FieldByName("Nombre")->SetAsString("Eva"), EDatabaseError);
}

TEST(TField, OnChangeSeDisparaTrasCadaCambio) {
  TDataSet ds;
  DefinePersonas(ds);
  ds.Open();
  QStringList vistos;
  ds.Append();
  // The handler is set after Append and reads the field inside the call, so each entry is the
  // value just written.
  ds.FieldByName("Nombre")->OnChange = [&](TField* f) { vistos << f->AsString(); };
  ds.FieldByName("Nombre")->SetAsString("Ana");
  ds.FieldByName("Nombre")->SetAsString("Eva");
  EXPECT_EQ(vistos, QStringList({"Ana", "Eva"}));
  // A failed conversion on another field must not call this field's handler: the count stays 2.
  EXPECT_THROW(ds.FieldByName("idPersonas")->SetAsString("x"), EConvertError);
  EXPECT_EQ(vistos.size(), 2);
}

}  // namespace
