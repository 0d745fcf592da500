// The values every new record of a query dataset starts with, by field name and type.
#include <gtest/gtest.h>

#include <QDate>

#include "platform/db/DB.h"
#include "session/qmtValoresIniciales.h"
#include "tests/core/Prueba.h"

namespace {

// One field to add: its name, type and size, and the value each new record must get.
struct Caso {
  const char* campo;
  TFieldType tipo;
  int tamanio;
  QVariant esperado;  // null: the field stays empty
};

TEST(ValoresIniciales, SiguenElNombreYElTipoDelCampo) {
  // The year is kept as text because the four-character string field receives it as text, while
  // the integer field receives it as a number.
  const QString anio = QString::number(QDate::currentDate().year());
  // The cases show the rules: a string named AnioInicio gets the year but ANIOS does not; names
  // starting with "id" in any case stay empty even when numeric; other numbers start at 0 and
  // booleans at false; and text and memo fields stay empty, except PaisNacimiento.
  const Caso casos[] = {
      {"AnioInicio", ftString, 4, anio},
      {"ANIOS", ftString, 10, QVariant()},
      {"PaisNacimiento", ftString, 40, "Argentina"},
      {"Nombre", ftString, 40, QVariant()},
      {"Cantidad", ftInteger, 0, 0},
      {"Horas", ftSmallint, 0, 0},
      {"Monto", ftCurrency, 0, 0.0},
      {"Total", ftLargeint, 0, 0},
      {"Promedio", ftFloat, 0, 0.0},
      {"idCarreras", ftInteger, 0, QVariant()},
      {"IDTipos", ftFloat, 0, QVariant()},
      {"anioDictado", ftInteger, 0, anio.toInt()},
      {"Vigente", ftBoolean, 0, false},
      {"Observaciones", ftMemo, 0, QVariant()},
  };
  TDataSet ds;
  for (const auto& c : casos) ds.AddField(c.campo, c.tipo, c.tamanio);
  // Besides the cases, a date-time field and a date field get the current moment and day, while a
  // calculated field and a read-only field stay empty.
  ds.AddField("Alta", ftDateTime);
  ds.AddField("Dia", ftDate);
  ds.AddField("Calculado", ftInteger, 0, fkCalculated);
  ds.AddField("Bloqueado", ftBoolean)->ReadOnly = true;
  ds.Open();
  // The second record takes its values from what the first found, and leaves alone a field made
  // read-only in between.
  qmt::TqmtValoresIniciales valores;
  for (const int registro : {1, 2}) {
    ds.Append();
    valores.Asignar(ds);
    for (const auto& c : casos) {
      const QVariant valor = ds.FieldByName(c.campo)->AsVariant();
      // On the second record Cantidad must stay empty because it was made read-only after the
      // first record was posted.
      const bool nulo =
          c.esperado.isNull() || (registro == 2 && QLatin1String(c.campo) == "Cantidad");
      EXPECT_EQ(valor.isNull(), nulo) << c.campo << " " << registro;
      if (!nulo) {
        EXPECT_EQ(valor.toString(), c.esperado.toString()) << c.campo << " " << registro;
      }
    }
    // Allows five seconds between the assigned moment and this check.
    EXPECT_LE(qAbs(ds.FieldByName("Alta")->AsDateTime().secsTo(QDateTime::currentDateTime())), 5);
    EXPECT_EQ(ds.FieldByName("Dia")->AsDateTime().date(), QDate::currentDate());
    EXPECT_TRUE(ds.FieldByName("Calculado")->IsNull());
    EXPECT_TRUE(ds.FieldByName("Bloqueado")->IsNull());
    ds.Post();
    // Set after the Post, so it affects only the second Asignar on the same TqmtValoresIniciales.
    ds.FieldByName("Cantidad")->ReadOnly = true;
  }
}

}  // namespace
