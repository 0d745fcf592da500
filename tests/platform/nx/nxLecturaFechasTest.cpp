// Dates and times read from the server are the values Qt's own ISO reading gives for the server's
// text, whatever their precision, rounding or range.
#include <gtest/gtest.h>

#include <QDateTime>

#include "platform/nx/nxErrores.h"
#include "tests/platform/nx/ClientePrueba.h"

namespace {

using prueba::servidorCompartido;

// Each literal is read twice. The first read goes through the client's Ejecutar and gives the
// typed QVariant under test. The second goes through raw libpq with text results, and Qt parses
// that text to build the expected value.
TEST(NxLecturaFechas, AgreeWithQtsReadingOfTheServersText) {
  auto& s = servidorCompartido();
  s.grupo("LectoresFechas", "IniciarClientes");
  ClientePrueba cliente(s.usuario("fechas", "clave", "LectoresFechas"), "clave");
  cliente.sesion.Open();
  TnxConexion& c = cliente.sesion.Conexion();
  const struct {
    const char* literal;
    const char* tipo;
  } casos[] = {
      {"2024-02-29", "date"},
      {"0001-01-01", "date"},
      {"0044-03-15 BC", "date"},
      {"infinity", "date"},
      {"23:59:58", "time"},
      {"23:59:58.1", "time"},
      {"12:34:56.1235", "time"},
      {"12:34:56.9994", "time"},
      {"12:34:56.9995", "time"},
      {"23:59:59.9999", "time"},
      {"2024-02-29 23:59:58", "timestamp"},
      {"2024-02-29 23:59:58.125", "timestamp"},
      {"2024-02-29 23:59:58.123456", "timestamp"},
      {"2024-02-29 23:59:58.0005", "timestamp"},
      {"2024-02-29 23:59:59.9996", "timestamp"},
      {"2024-12-31 23:59:59.99951", "timestamp"},
      {"0044-03-15 12:00:00 BC", "timestamp"},
      {"2024-02-29 23:59:58.125+00", "timestamptz"},
      {"-infinity", "timestamp"},
  };
  for (const auto& caso : casos) {
    // The literal goes as a text parameter and the cast picks the server type, so the server alone
    // settles precision, rounding and range. For example, "12:34:56.9995" as time is whatever the
    // server makes of it.
    const QString sql = QStringLiteral("SELECT $1::%1").arg(QLatin1String(caso.tipo));
    const QVariant leido = nxValor(c.Ejecutar(sql, {QString::fromLatin1(caso.literal)}));
    const QByteArray consulta = sql.toUtf8();
    const char* valores[] = {caso.literal};
    // Result format 0 asks libpq for the server's text. The unique_ptr with PQclear frees the
    // result even when an expectation fails.
    std::unique_ptr<PGresult, decltype(&PQclear)> r(
        PQexecParams(c.pg(), consulta.constData(), 1, nullptr, valores, nullptr, nullptr, 0),
        &PQclear);
    QString texto = QString::fromLatin1(PQgetvalue(r.get(), 0, 0));
    QVariant esperado;
    if (std::string(caso.tipo) == "date") {
      esperado = QDate::fromString(texto, Qt::ISODate);
    } else if (std::string(caso.tipo) == "time") {
      esperado = QTime::fromString(texto, Qt::ISODateWithMs);
    } else {
      // The server writes a timestamptz with an hour-only offset such as "+00", and Qt's ISO
      // reading needs "+00:00". So "2024-02-29 23:59:58.125+00" becomes "2024-02-29
      // 23:59:58.125+00:00". Texts without that sign third from the end, such as "-infinity", are
      // left alone.
      if (texto.size() > 3 && (texto[texto.size() - 3] == '+' || texto[texto.size() - 3] == '-'))
        texto += QStringLiteral(":00");
      esperado = QDateTime::fromString(texto, Qt::ISODateWithMs);
    }
    EXPECT_EQ(leido, esperado) << caso.literal << " -> " << texto.toStdString();
    // QDateTime equality compares instants, so a UTC value and an equal local one pass the check
    // above. Comparing timeSpec as well tells them apart.
    if (leido.typeId() == QMetaType::QDateTime) {
      EXPECT_EQ(leido.toDateTime().timeSpec(), esperado.toDateTime().timeSpec()) << caso.literal;
    }
  }
}

}  // namespace
