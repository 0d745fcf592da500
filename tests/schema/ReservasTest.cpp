// ReservasTest.cpp — spare databases: one handed out for a new alias is the database the model's
// files lay out on request, and a spare laid out from files the server no longer has is never
// handed out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/schema/BasesPrueba.h"

namespace prueba {
namespace {

namespace fs = std::filesystem;

// The register row of an alias, without its key and schema name.
Filas registro(const std::string& alias) {
  return consultar(
      "SELECT idModelos, idTiposEsquemas, Plantilla, Ruta FROM sis_mirtel.Esquemas WHERE Esquema "
      "= '" +
      alias + "'");
}

int reservas(const std::string& modelo) {
  return std::stoi(
      *consultar("SELECT count(*) FROM veld.reservas WHERE modelo = '" + modelo + "'").at(0).at(0));
}

struct Caso {
  std::string modelo, prefijo;
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.modelo; }
};

class Reserva : public ::testing::TestWithParam<Caso> {};

TEST_P(Reserva, UnaReservaEntregadaEsLaBaseQueSeTrazaAlPedirla) {
  const auto& caso = GetParam();
  // The spares the database came with go as stale ones do, and one is laid out.
  consultar("UPDATE veld.reservas SET firma = 'otra'; SELECT veld.descartar_reservas()");
  std::string salida;
  ASSERT_EQ(servidorCompartido().veld({"reponer", "--reservas", "1"}, "", &salida), 0) << salida;
  ASSERT_EQ(reservas(caso.modelo), 1);
  const auto espera =
      *consultar("SELECT esquema FROM veld.reservas WHERE modelo = '" + caso.modelo + "'")
           .at(0)
           .at(0);

  const auto deReserva = crearBase(caso.prefijo + "Reserva");
  EXPECT_EQ(deReserva, espera);
  EXPECT_EQ(reservas(caso.modelo), 0);
  const auto nueva = crearBase(caso.prefijo + "Nueva");
  EXPECT_NE(nueva, espera);

  const auto descripcion = describirEsquema(deReserva);
  EXPECT_NE(descripcion.find("aplicado "), std::string::npos);
  EXPECT_EQ(descripcion, describirEsquema(nueva));
  EXPECT_EQ(registro(caso.prefijo + "Reserva"), registro(caso.prefijo + "Nueva"));
  EXPECT_EQ(consultar("SELECT EsquemaServidor = 'esq_' || idEsquemas FROM sis_mirtel.Esquemas "
                      "WHERE Esquema = '" +
                      caso.prefijo + "Reserva'"),
            (Filas{{"t"}}));
}

INSTANTIATE_TEST_SUITE_P(Modelos, Reserva,
                         ::testing::Values(Caso{"presentacion", "USR_32_"},
                                           Caso{"docentes", "TMP_0_"}));

// A server with a copy of the model's files, to change them as an upgrade does.
class ReservaVencida : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(copia_);
    fs::create_directories(copia_);
    fs::copy(VELD_FUENTE "/schema", copia_ / "schema", fs::copy_options::recursive);
    fs::copy_file(VELD_FUENTE "/veld.sql", copia_ / "veld.sql");
    fs::copy_file(VELD_FUENTE "/rutinas.sql", copia_ / "rutinas.sql");
    ASSERT_EQ(veld({"init"}), 0) << salida_;
    ASSERT_EQ(veld({"reponer", "--reservas", "1"}), 0) << salida_;
    reserva_ = *servidor_
                    .consultar(
                        "SELECT esquema FROM veld.reservas WHERE modelo = "
                        "'presentacion'")
                    .at(0)
                    .at(0);
  }
  void TearDown() override { fs::remove_all(copia_); }

  int veld(std::vector<std::string> argumentos) {
    argumentos.insert(argumentos.begin(), {"--esquemas", (copia_ / "schema").string()});
    return servidor_.veld(argumentos, "", &salida_);
  }
  // Adds a line to the server's own SQL, after the first line that begins with the text given.
  void agregarAlServidor(const std::string& despuesDe, const std::string& linea) {
    std::string texto;
    {
      std::ifstream in(copia_ / "veld.sql");
      texto.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto donde = texto.find(despuesDe);
    ASSERT_NE(donde, std::string::npos) << despuesDe;
    texto.insert(texto.find('\n', donde) + 1, linea + "\n");
    std::ofstream(copia_ / "veld.sql") << texto;
  }
  void agregarArchivo(const std::string& nombre, const std::string& texto) {
    std::ofstream(copia_ / "schema" / "presentacion" / nombre) << texto;
  }
  // The schema of a new presentation, and whether it has the table.
  std::pair<std::string, bool> nuevaCon(const std::string& tabla) {
    const auto fila = servidor_.consultar(
        "SELECT veld.agregar_alias('USR_32_Nueva', 'a'); SELECT E.EsquemaServidor, EXISTS (SELECT "
        "1 FROM pg_tables t WHERE t.schemaname = E.EsquemaServidor AND t.tablename = '" +
        tabla + "') FROM sis_mirtel.Esquemas E WHERE E.Esquema = 'USR_32_Nueva'");
    return {*fila.at(0).at(0), *fila.at(0).at(1) == "t"};
  }

  const fs::path copia_ = fs::temp_directory_path() / ("veld-reservas-" + std::to_string(getpid()));
  ServidorPrueba servidor_;
  std::string salida_, reserva_;
};

TEST_F(ReservaVencida, UnArchivoNuevoDelModeloDescartaLasReservasAlIniciar) {
  agregarArchivo("900-tres.sql", "CREATE TABLE Tres (idTres integer);\n");
  ASSERT_EQ(veld({"init"}), 0) << salida_;
  EXPECT_TRUE(servidor_.consultar("SELECT 1 FROM veld.reservas").empty());
  EXPECT_TRUE(servidor_
                  .consultar("SELECT 1 FROM pg_namespace WHERE nspname = '" + reserva_ +
                             "' UNION ALL SELECT 1 FROM veld.aplicados WHERE esquema = '" +
                             reserva_ + "'")
                  .empty());
  const auto [esquema, tiene] = nuevaCon("tres");
  EXPECT_NE(esquema, reserva_);
  EXPECT_TRUE(tiene);
}

// The rights a database gets are laid with it: a change of the routine that lays them, which is
// not among the model's files, leaves the spares stale as well.
TEST_F(ReservaVencida, UnCambioDeLosDerechosDescartaLasReservasAlIniciar) {
  agregarAlServidor("  IF p_modelo = 'presentacion' THEN",
                    "    EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I', p_esquema, v_grupo);");
  ASSERT_EQ(veld({"init"}), 0) << salida_;
  EXPECT_TRUE(servidor_.consultar("SELECT 1 FROM veld.reservas").empty());
  const auto nueva = servidor_.consultar(
      "SELECT veld.agregar_alias('USR_32_Nueva', 'a'); SELECT E.EsquemaServidor, "
      "has_schema_privilege((SELECT grupo FROM veld.servidor), E.EsquemaServidor, 'USAGE') "
      "FROM sis_mirtel.Esquemas E WHERE E.Esquema = 'USR_32_Nueva'");
  EXPECT_NE(*nueva.at(0).at(0), reserva_);
  EXPECT_EQ(nueva.at(0).at(1), "t");
}

// Files stored without going through init (or a spare committed while init ran) still never
// give a stale spare; the next refill replaces it.
TEST_F(ReservaVencida, UnaReservaDeOtrosArchivosNoSeEntrega) {
  servidor_.consultar(
      "INSERT INTO veld.plantillas (modelo, archivo, texto) VALUES ('presentacion', "
      "'901-cuatro.sql', 'CREATE TABLE Cuatro (idCuatro integer);')");
  const auto [esquema, tiene] = nuevaCon("cuatro");
  EXPECT_NE(esquema, reserva_);
  EXPECT_TRUE(tiene);
  ASSERT_EQ(veld({"reponer", "--reservas", "1"}), 0) << salida_;
  const auto vigentes = servidor_.consultar(
      "SELECT esquema <> '" + reserva_ +
      "', EXISTS (SELECT 1 FROM pg_tables t WHERE t.schemaname = esquema AND t.tablename = "
      "'cuatro') FROM veld.reservas WHERE modelo = 'presentacion'");
  EXPECT_EQ(vigentes, (Filas{{"t", "t"}}));
}

}  // namespace
}  // namespace prueba
