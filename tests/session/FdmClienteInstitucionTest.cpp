// The institution's general data of the session module: one row of the model database, written
// back through the data set with its defaults, and never a second row.
#include <gtest/gtest.h>

#include "core/qvMensaje.h"
#include "session/FdmCliente.h"
#include "session/qmtMemTable.h"
#include "tests/session/ClienteServidor.h"

namespace {

// Each test signs in as the administrator on the shared scratch server and then deletes every row
// of the institution table. Every test therefore starts with the table empty, whatever the
// previous test left behind.
class Institucion : public ::testing::Test {
 protected:
  void SetUp() override {
    cliente.Conectar(prueba::q(u->administrador), QStringLiteral("clave"), servidor().puerto(),
                     prueba::destinoServidor());
  }
  void TearDown() override { servidor().consultar("DELETE FROM sis_32.InstitucionDatosGenerales"); }
  static prueba::ServidorPrueba& servidor() { return prueba::servidorCompartido(); }
  // Joins every row as "institution:province:street", separated by spaces, with '-' for a null
  // street. On an empty table string_agg yields SQL null, which value_or turns into "".
  std::string filas() {
    return servidor()
        .consultar(
            "SELECT string_agg(idInstitucionesUniversitarias || ':' || idProvincias || ':' "
            "|| coalesce(Calle, '-'), ' ') FROM sis_32.InstitucionDatosGenerales")
        .at(0)
        .at(0)
        .value_or("");
  }

  // The comma operator runs prepararCliente before the users are read. Because u is declared
  // before cliente, this also happens before the module is constructed.
  const prueba::Usuarios* u = (prueba::prepararCliente(), &prueba::usuarios());
  TdmCliente cliente;
};

TEST_F(Institucion, LaFilaSeGuardaConSusValoresInicialesYSeModifica) {
  TnxMemQuery& datos = *cliente.nxqInstitucionDatosGenerales;
  datos.Open();
  EXPECT_TRUE(datos.IsEmpty());
  // Append alone fills both foreign keys with 1, before any field is set: the defaults the data
  // set gives a new row.
  datos.Append();
  EXPECT_EQ(datos.FieldByName(QStringLiteral("idInstitucionesUniversitarias"))->AsInteger(), 1);
  EXPECT_EQ(datos.FieldByName(QStringLiteral("idProvincias"))->AsInteger(), 1);
  datos.FieldByName(QStringLiteral("Calle"))->SetAsString(QStringLiteral("Corrientes"));
  datos.Post();
  // The key is set only by the server, so a filled key after Post shows the row really went
  // through.
  EXPECT_FALSE(datos.FieldByName(QStringLiteral("idInstitucionDatosGenerales"))->IsNull());
  EXPECT_EQ(filas(), "1:1:Corrientes");

  // Edit and Post rewrite the same row: filas still shows a single row, now with province 3.
  datos.Edit();
  datos.FieldByName(QStringLiteral("idProvincias"))->SetAsInteger(3);
  datos.Post();
  EXPECT_EQ(filas(), "1:3:Corrientes");
  // Closing and reopening reads the row back from the server instead of keeping the cached copy.
  datos.Close();
  datos.Open();
  EXPECT_EQ(datos.FieldByName(QStringLiteral("Calle"))->AsString(), QStringLiteral("Corrientes"));
}

// Two first starts at once: the second insert is refused by the server and writes nothing.
TEST_F(Institucion, ElServidorRechazaUnaSegundaFila) {
  TnxMemQuery& datos = *cliente.nxqInstitucionDatosGenerales;
  datos.Open();
  // The row is inserted behind the data set's back after it was opened empty, as a concurrent
  // first start would do.
  servidor().consultar(
      "INSERT INTO sis_32.InstitucionDatosGenerales (idInstitucionesUniversitarias, "
      "idProvincias, Calle) VALUES (2, 2, 'Primera')");
  datos.Append();
  datos.FieldByName(QStringLiteral("Calle"))->SetAsString(QStringLiteral("Segunda"));
  // The data set stays in insert state after the refused Post, so the typed values are not lost.
  EXPECT_ANY_THROW(datos.Post());
  EXPECT_EQ(datos.State(), dsInsert);
  datos.Cancel();
  EXPECT_EQ(filas(), "2:2:Primera");
  // The server also refuses a direct insert that gives only the street.
  EXPECT_THROW(servidor().consultar("INSERT INTO sis_32.InstitucionDatosGenerales (Calle) "
                                    "VALUES ('Tercera')"),
               std::runtime_error);
}

}  // namespace
